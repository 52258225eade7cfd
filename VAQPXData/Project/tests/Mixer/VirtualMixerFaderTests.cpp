// Tests of a mixer's faders, fader layers, fader channels and units: inserting and deleting fader objects, the mapping
// onto the units' physical faders, the layer counts and positions, new fader channels, units assigned while and after
// loading, and the default units.
#include "VAQPXData/Project/tests/Mixer/BusTestSupport.h"

#include "Platform/DebugOutput.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Audio/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mixerfadertests {

namespace {

using namespace bustest;

// A unit of the device with the number of faders its part gives, its "HasFader" and "ChildId", and its mixer.
class TFaderUnit : public TTestUnit, public IVirtualMixerVirtualChild {
public:
    explicit TFaderUnit(IBlockObject* Parent) : TTestUnit(Parent) {
        TVAQPropertyInfoTypesEx Props[] = {PropFunc<&TFaderUnit::ReadHasFader>(u"HasFader", this, ttypBool)};
        AddProperties(Props);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TFaderUnit(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    uint32_t GetUnitFaderCount() override { return Faders; }
    UnicodeString GetName() override { return GetUnitName(); }
    uint8_t GetMixerID() override { return Mixer; }
    bool SetMixerID(uint8_t Number) override {
        if (Mixer == Number)
            return false;
        Mixer = Number;
        return true;
    }
    bool ReadHasFader(TVAQPropertyData& Value) {
        Value = TVAQPropertyData(HasFader);
        return true;
    }
    uint32_t Faders = 0;
    bool HasFader = true;
};

class MixerFaders : public BusTest {
protected:
    void SetUp() override {
        BusTest::SetUp();
        GetClassBroker()->Unregister(UnitClass);
        GetClassBroker()->Register(UnitClass, &TFaderUnit::Create, "mixerfadertests::TFaderUnit");
        AddMixers(2);
        First = dynamic_cast<TVirtualMixer*>(Device->GetVirtualMixer(0));
        Second = dynamic_cast<TVirtualMixer*>(Device->GetVirtualMixer(1));
        ASSERT_TRUE(First != nullptr && Second != nullptr);
    }
    IUndoManager* Undo() { return Root->GetProjectUndoManager(); }
    template <class F>
    std::u16string Captions(F&& Action) {
        Undo()->BeginEdit();
        Action();
        std::u16string Text;
        if (auto* Step = static_cast<TUndoStep*>(Undo()->GetLastStep()))
            for (const auto& Saved : Step->SavedObjects)
                Text += std::u16string(Saved->Description) + u"|";
        Undo()->EndEdit(u"test");
        return Text;
    }
    TFaderUnit* AddUnit(uint32_t ID, uint32_t Part, uint32_t Faders) {
        auto* Unit = dynamic_cast<TFaderUnit*>(Device->InsertIOUnit(Part, ID, 0, 0, nullptr, nullptr, nullptr));
        if (Unit != nullptr)
            Unit->Faders = Faders;
        return Unit;
    }
    static TObjectsList UnitList(std::initializer_list<TFaderUnit*> Units) {
        TObjectsList List(nullptr, u"test");
        for (TFaderUnit* Unit : Units)
            List.push_back(TListObject(static_cast<IPXObject*>(Unit)));
        return List;
    }
    // The fader's layers in the slots, each on a new channel of the fader's mixer.
    void AddLayers(IFader& Fader, std::initializer_list<uint32_t> Slots) {
        for (uint32_t Slot : Slots)
            ASSERT_TRUE(
                Fader.SetLayerFaderChannel(Slot, AddChannel(Fader.AsVirtualMixerChild()->GetMixerID()), nullptr));
    }
    TVirtualMixer* First = nullptr;
    TVirtualMixer* Second = nullptr;
};

// ---- fader objects

TEST_F(MixerFaders, InsertFadersAddsMembersInOneStepAndAnswersTheFirst) {
    EXPECT_EQ(Captions([&] { EXPECT_EQ(First->InsertFaders(0), nullptr); }).find(u"Insert Faders"), 0u);
    IFader* Made = nullptr;
    const std::u16string Steps = Captions([&] { Made = First->InsertFaders(3); });
    EXPECT_EQ(Steps.find(u"Insert Faders"), 0u);
    EXPECT_EQ(Steps.find(u"Insert Faders", 1), std::u16string::npos) << "one step for all";
    ASSERT_NE(Made, nullptr);
    std::vector<IFader*> Faders;
    First->ListMixerFaders(Faders);
    ASSERT_EQ(Faders.size(), 3u);
    EXPECT_EQ(Faders.front(), Made);
    EXPECT_EQ(First->GetFaderObjectCount(), 3u);
    EXPECT_EQ(Second->GetFaderObjectCount(), 0u);
}

TEST_F(MixerFaders, SetFaderObjectCountDeletesInOneStepAndLeavesOtherMixersAlone) {
    First->InsertFaders(4);
    Second->InsertFaders(2);
    const std::u16string Steps = Captions([&] { First->SetFaderObjectCount(0); });
    EXPECT_EQ(Steps.find(u"Fix Amount of PFaders"), 0u);
    EXPECT_EQ(Steps.find(u"Fix Amount of PFaders", 1), std::u16string::npos);
    EXPECT_EQ(First->GetFaderObjectCount(), 0u);
    EXPECT_EQ(Second->GetFaderObjectCount(), 2u);
    First->SetFaderObjectCount(3);
    EXPECT_EQ(First->GetFaderObjectCount(), 3u);
    EXPECT_EQ(Captions([&] { First->SetFaderObjectCount(3); }), u"") << "nothing to change";
}

TEST_F(MixerFaders, DeleteFaderWithUnitOnlyWhenTheMixerHasTheUnitsFaders) {
    First->InsertFaders(4);
    TFaderUnit* Small = AddUnit(10, 700, 3);
    TFaderUnit* Big = AddUnit(11, 700, 8);
    ASSERT_TRUE(Small != nullptr && Big != nullptr);
    First->DeleteFaderWithUnit(Big);
    EXPECT_EQ(First->GetFaderObjectCount(), 4u);
    EXPECT_EQ(Captions([&] { First->DeleteFaderWithUnit(Small); }).find(u"Delete Fader with Unit"), 0u);
    EXPECT_EQ(First->GetFaderObjectCount(), 1u);
    First->DeleteFaderWithUnit(nullptr);
}

// ---- physical faders

TEST_F(MixerFaders, PhysicalFadersMapFromTheFirstIndexOnTheUnitsInOrder) {
    First->InsertFaders(12);
    TFaderUnit* Four = AddUnit(10, 700, 4);
    TFaderUnit* Eight = AddUnit(11, 701, 8);
    ASSERT_TRUE(Four != nullptr && Eight != nullptr);
    std::vector<std::u16string> Lines;
    Platform::SetDebugOutputCapture([&](std::u16string_view Text) { Lines.emplace_back(Text); });
    TObjectsList Units = UnitList({Four, Eight});
    TObjectsList Out(nullptr, u"out");
    uint32_t Position = 0;
    EXPECT_EQ(First->NumberPhysicalFaders(4, Position, Units, Out, nullptr), 12u);
    Platform::SetDebugOutputOff();
    EXPECT_EQ(Position, 12u);
    ASSERT_EQ(Out.size(), 1u);
    EXPECT_EQ(Out[0].GetObject<IPXObject>(), static_cast<IPXObject*>(Eight));
    EXPECT_EQ(Out[0].id, 4u);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_NE(Lines[0].find(u"PF #5 FO "), std::u16string::npos);
    EXPECT_NE(Lines[0].find(u"Unit assigned: Unit 11"), std::u16string::npos);
}

TEST_F(MixerFaders, TooFewFaderObjectsStopTheMapping) {
    First->InsertFaders(6);
    TFaderUnit* A = AddUnit(10, 700, 4);
    TFaderUnit* B = AddUnit(11, 700, 4);
    TFaderUnit* C = AddUnit(12, 700, 4);
    ASSERT_TRUE(A != nullptr && B != nullptr && C != nullptr);
    std::vector<std::u16string> Lines;
    Platform::SetDebugOutputCapture([&](std::u16string_view Text) { Lines.emplace_back(Text); });
    TObjectsList Units = UnitList({A, B, C});
    TObjectsList Out(nullptr, u"out");
    uint32_t Position = 0;
    First->NumberPhysicalFaders(0, Position, Units, Out, nullptr);
    Platform::SetDebugOutputOff();
    ASSERT_EQ(Out.size(), 2u);
    EXPECT_EQ(Out[0].id, 0u);
    EXPECT_EQ(Out[1].id, 4u);
    ASSERT_FALSE(Lines.empty());
    EXPECT_EQ(Lines[0], u"Missing PFader Objects!");
    EXPECT_EQ(Lines.size(), 3u) << "one line per entry after the warning";
}

TEST_F(MixerFaders, UnitsWithoutFaderDefaultUnitsAndSubUnitsTakeNoPositions) {
    First->InsertFaders(8);
    TFaderUnit* NoFader = AddUnit(10, 700, 4);
    TFaderUnit* Default = AddUnit(0xFFF0, 700, 4);
    TFaderUnit* Child = AddUnit(12, 700, 4);
    TFaderUnit* Plain = AddUnit(13, 700, 4);
    ASSERT_TRUE(NoFader != nullptr && Default != nullptr && Child != nullptr && Plain != nullptr);
    NoFader->HasFader = false;
    Child->ChildID = 3;
    TObjectsList Units = UnitList({NoFader, Default, Child, Plain});
    TObjectsList Out(nullptr, u"out");
    uint32_t Position = 0;
    EXPECT_EQ(First->NumberPhysicalFaders(0, Position, Units, Out, nullptr), 4u);
    EXPECT_EQ(Position, 4u);
    ASSERT_EQ(Out.size(), 1u);
    EXPECT_EQ(Out[0].GetObject<IPXObject>(), static_cast<IPXObject*>(Plain));
    // The unit left out takes nothing either.
    TObjectsList Again(nullptr, u"out");
    Position = 0;
    EXPECT_EQ(First->NumberPhysicalFaders(0, Position, Units, Again, Plain), 0u);
    EXPECT_TRUE(Again.empty());
}

// ---- layer counts

TEST_F(MixerFaders, LayerCountsSlotsAndPositionsWalkFadersThenSlots) {
    First->InsertFaders(3);
    std::vector<IFader*> Faders;
    First->ListMixerFaders(Faders);
    ASSERT_EQ(Faders.size(), 3u);
    AddLayers(*Faders[0], {2});
    AddLayers(*Faders[1], {0, 1, 3});
    AddLayers(*Faders[2], {1, 5});
    EXPECT_EQ(First->CountAssignedFaderLayers(), 5) << "slot 5 lies past the default 4 slots";
    uint32_t Slot = 99;
    EXPECT_EQ(First->GetFaderOfLayerSlot(0, Slot), Faders[0]);
    EXPECT_EQ(Slot, 2u);
    EXPECT_EQ(First->GetFaderOfLayerSlot(3, Slot), Faders[1]);
    EXPECT_EQ(Slot, 3u);
    EXPECT_EQ(First->GetFaderOfLayerSlot(4, Slot), Faders[2]);
    EXPECT_EQ(Slot, 1u);
    EXPECT_EQ(First->GetFaderOfLayerSlot(5, Slot), nullptr);
    TObjectsList Layers(nullptr, u"layers");
    EXPECT_EQ(First->ListFaderLayers(Layers), 6u);
    auto* Last = dynamic_cast<TFader*>(Faders[2])->FindLayer(5);
    ASSERT_NE(Last, nullptr);
    EXPECT_EQ(First->GetLayerPosition(Last), 5u);
    EXPECT_EQ(First->GetLayerPosition(dynamic_cast<TFader*>(Faders[1])->FindLayer(0)), 1u);
    EXPECT_EQ(First->GetLayerPosition(nullptr), 6u) << "a null layer: the total";
    Table.Values[u"RESOURCE.MAX_DEVICE_FADER_LAYERS"] = 6;
    EXPECT_EQ(First->CountAssignedFaderLayers(), 6);
}

// ---- fader channels

TEST_F(MixerFaders, AddFaderChannelMakesAMemberOrAnswersNone) {
    Table.Values[u"RESOURCE.MAX_FADER_CHS"] = 1;
    IFaderCh* Made = First->AddFaderChannel(40);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->GetFaderMixerNumber(), 0);
    EXPECT_EQ(First->GetFaderChCount(), 1u);
    EXPECT_EQ(First->AddFaderChannel(41), nullptr) << "the device gives none at its limit";
    dynamic_cast<TFaderCh*>(Made)->SetPropValue<bool>(u"MultiChannel", true);
    EXPECT_EQ(First->CountMixerMultiChannelChs(), 1);
    First->DeleteFaderChannel(40);
    EXPECT_EQ(First->GetFaderChCount(), 0u);
}

// ---- units

TEST_F(MixerFaders, PendingUnitsAreAssignedOnceInQueueOrderAndGoneOnesSkipped) {
    TFaderUnit* A = AddUnit(10, 700, 0);
    TFaderUnit* B = AddUnit(11, 700, 0);
    TFaderUnit* Gone = AddUnit(12, 700, 0);
    ASSERT_TRUE(A != nullptr && B != nullptr && Gone != nullptr);
    Root->GetLoadState() = 1;
    EXPECT_FALSE(First->AssignUnitWithMounted(B));
    EXPECT_FALSE(First->AssignUnitWithMounted(Gone));
    EXPECT_FALSE(First->AssignUnitWithMounted(A));
    First->QueuePendingUnit(B);
    EXPECT_EQ(B->Mixer, 255) << "nothing changes while loading";
    Root->GetLoadState() = 0;
    ASSERT_TRUE(Device->DeleteIOUnit(12));
    First->AssignPendingUnits();
    EXPECT_EQ(A->Mixer, 0);
    EXPECT_EQ(B->Mixer, 0);
    B->Mixer = 255;
    First->AssignPendingUnits();
    EXPECT_EQ(B->Mixer, 255) << "the queue is empty afterwards";
    EXPECT_TRUE(Second->AssignUnitWithMounted(B));
    EXPECT_EQ(B->Mixer, 1);
}

TEST_F(MixerFaders, DefaultUnitTakesTheHighestFreeIDAndIsFoundAgain) {
    TFaderUnit* Other = AddUnit(0xFFFF, 700, 0);
    TFaderUnit* Taken = AddUnit(0xFFFE, 700, 0);
    ASSERT_TRUE(Other != nullptr && Taken != nullptr);
    Other->Mixer = 1;
    Taken->Mixer = 1;
    EXPECT_EQ(First->GetDefaultUnit(700, false), nullptr);
    // The mixer's lock is held for the whole run; nothing it calls takes it again (checked builds would throw).
    IIOUnit* Made = nullptr;
    EXPECT_NO_THROW(Made = First->GetDefaultUnit(700, true));
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->GetUnitBlockID(), 0xFFFDu);
    EXPECT_EQ(Made->GetUnitMixer(), 0);
    EXPECT_EQ(First->GetDefaultUnit(700, true), Made) << "found again, not made twice";
    EXPECT_EQ(Second->GetDefaultUnit(700, false), static_cast<IIOUnit*>(Other));
}

TEST_F(MixerFaders, NoDefaultUnitIsMadeWhenEveryDefaultIDIsTaken) {
    for (uint32_t ID = 0xFF01; ID <= 0xFFFF; ++ID) {
        TFaderUnit* Unit = AddUnit(ID, 701, 0);
        ASSERT_NE(Unit, nullptr) << ID;
        Unit->Mixer = 1;
    }
    const uint32_t Units = Device->GetIOUnitCount();
    EXPECT_EQ(First->GetDefaultUnit(700, true), nullptr);
    EXPECT_EQ(Device->GetIOUnitCount(), Units) << "the device is not asked for a unit with ID 0";
}

TEST_F(MixerFaders, DeleteDefaultUnitKeepsItWhileAPeerOfThePartTypeRemains) {
    TFaderUnit* Strip = AddUnit(10, 700, 4);
    TFaderUnit* Peer = AddUnit(11, 700, 4);
    ASSERT_TRUE(Strip != nullptr && Peer != nullptr);
    Strip->Mixer = Peer->Mixer = 0;
    IIOUnit* Default = First->GetDefaultUnit(700, true);
    ASSERT_NE(Default, nullptr);
    First->DeleteDefaultUnit(Strip);
    EXPECT_EQ(Device->GetIOUnitByID(0xFFFF), Default);
    Peer->Mixer = 1;
    EXPECT_EQ(Captions([&] { First->DeleteDefaultUnit(Strip); }).find(u"Delete DefaultUnit"), 0u);
    EXPECT_EQ(Device->GetIOUnitByID(0xFFFF), nullptr);
}

} // namespace

} // namespace mixerfadertests
