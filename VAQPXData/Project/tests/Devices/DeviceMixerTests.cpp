// Tests of a device's virtual mixers, mixer snapshots and snapshot channels, its snapshot positions and channel
// set-ups, the headroom its levels give the I/O channels, its physical faders and its database-update step.
#include "VAQPXData/Project/tests/Devices/ConsoleNetTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/SnapshotType.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <gtest/gtest.h>

#include <climits>

namespace devicemixertests {

namespace {

using namespace consnettest;

class DeviceMixers : public ConsoleNetTest {
protected:
    IGlobalData* Global() { return dynamic_cast<IGlobalData*>(Root->GetGlobalData()); }
    IBOBaseVector* Types() { return Global()->GetSnapshotTypes(); }
    // How many records of the open undo step carry the caption.
    int CountCaption(std::u16string_view Caption) {
        int Count = 0;
        if (auto* Step = static_cast<TUndoStep*>(Root->GetUndoManager()->GetLastStep()))
            for (const auto& Record : Step->SavedObjects)
                Count += std::u16string(Record->Description).find(Caption) != std::u16string::npos ? 1 : 0;
        return Count;
    }
    static std::vector<uint32_t> IDs(TPXObjectVec& Vector) {
        std::vector<uint32_t> Out;
        for (uint32_t Index = 0; Index < Vector.Size(); ++Index)
            Out.push_back(Vector.GetByIndex(Index)->GetID());
        return Out;
    }
    // A router with the limits, and the device's constants read from it.
    void LoadWithRouter(std::initializer_list<std::pair<const char*, int64_t>> Limits) {
        Load(Limits);
        ASSERT_NE(Add(RouterType, 100), nullptr);
    }
};

TEST_F(DeviceMixers, MixersAreNumberedInSequenceAndTheSnapshotChannelsTold) {
    Load();
    Device->GetSnapshotChannels()->Add(InvalidIndex);
    Device->GetSnapshotChannels()->Add(InvalidIndex);
    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    for (int Count = 0; Count < 3; ++Count)
        ASSERT_NE(Device->AddVirtualMixer(), nullptr);
    EXPECT_EQ(CountCaption(u"Add VMixer"), 3);
    Undo->EndEdit(u"Mixers");
    EXPECT_EQ(IDs(*Device->GetVirtualMixers()), (std::vector<uint32_t>{0, 1, 2}));
    for (uint32_t Index = 0; Index < 2; ++Index)
        EXPECT_EQ(dynamic_cast<TConsNetSnapshotChannel*>(Device->GetSnapshotChannels()->GetByIndex(Index))->Mixers, 3u);
    EXPECT_EQ(Device->GetVirtualMixer(2), dynamic_cast<IVirtualMixer*>(Device->GetVirtualMixers()->GetByIndex(2)));
    EXPECT_EQ(Device->GetVirtualMixerCount(), 3u);

    // After a mixer in the middle went, the new one takes the free number instead of sharing one.
    Device->GetVirtualMixers()->DeleteByID(1);
    ASSERT_NE(Device->AddVirtualMixer(), nullptr);
    EXPECT_EQ(IDs(*Device->GetVirtualMixers()), (std::vector<uint32_t>{0, 2, 1}));

    // 255 mixers use every number: no further one.
    while (Device->GetVirtualMixerCount() < 255)
        ASSERT_NE(Device->AddVirtualMixer(), nullptr);
    EXPECT_EQ(Device->AddVirtualMixer(), nullptr);
    EXPECT_EQ(Device->GetVirtualMixerCount(), 255u);
}

TEST_F(DeviceMixers, InitialSnapshotStateGivesTypesPositionOneAndTheSnapshotLimit) {
    LoadWithRouter({{"MAX_MIXER_SNAPSHOTS", 8}, {"MAX_CHANNEL_SETUPS", 4}});
    // No types: the default one is made.
    Types()->Clear();
    for (int Count = 0; Count < 10; ++Count)
        Device->GetMixerSnapshots()->Add(InvalidIndex);
    std::vector<IBlockObject*> First;
    for (uint32_t Index = 0; Index < 8; ++Index)
        First.push_back(Device->GetMixerSnapshots()->GetByIndex(Index));
    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    Device->InitSnapshotPositions();
    EXPECT_EQ(CountCaption(u"Init SnapshotTypes"), 1);
    EXPECT_EQ(CountCaption(u"Init SnapshotChannelPos"), 1);
    Undo->EndEdit(u"Init");
    ASSERT_EQ(Types()->Size(), 1u);
    EXPECT_EQ(dynamic_cast<IPXObject*>(Types()->GetByIndex(0))->AsEditObject()->GetLabel(), u"(default)");
    auto* One = dynamic_cast<ISnapshotPosition*>(Device->GetSnapshotPositions()->GetByID(1));
    ASSERT_NE(One, nullptr);
    for (int Number : {0, 100, 255})
        EXPECT_TRUE(One->IsSetupAllowed(static_cast<uint8_t>(Number))) << Number;
    EXPECT_EQ(Device->GetChannelSetupMembers(3), u"(default)");
    EXPECT_EQ(Device->GetChannelSetupMembers(4), u"");
    EXPECT_EQ(IDs(*Device->GetMixerSnapshots()), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    for (uint32_t Index = 0; Index < 8; ++Index)
        EXPECT_EQ(Device->GetMixerSnapshots()->GetByIndex(Index), First[Index]);

    // Again: the types and position 1 stay as they are.
    ASSERT_TRUE(One->SetSetupAllowed(5, false));
    ASSERT_NE(AddSnapshotType(Types()), nullptr);
    Device->InitSnapshotPositions();
    EXPECT_EQ(Types()->Size(), 2u);
    EXPECT_FALSE(One->IsSetupAllowed(5));
    EXPECT_EQ(Device->GetSnapshotPositions()->Size(), 1u);
}

TEST_F(DeviceMixers, TheSnapshotLimitGrowsShrinksOrIsKeptWhenUndefined) {
    struct TCase {
        int64_t Limit; // 0: not defined
        uint32_t Before;
        uint32_t After;
    };
    const TCase Cases[] = {{3, 1, 3}, {-1, 4, 0}, {0, 5, 5}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Limit);
        if (Case.Limit == 0)
            LoadWithRouter({});
        else
            LoadWithRouter({{"MAX_MIXER_SNAPSHOTS", Case.Limit < 0 ? 0 : Case.Limit}});
        for (uint32_t Count = 0; Count < Case.Before; ++Count)
            Device->GetMixerSnapshots()->Add(InvalidIndex);
        vaqtest::TLogCapture Log;
        Device->InitSnapshotPositions();
        EXPECT_EQ(Device->GetMixerSnapshots()->Size(), Case.After);
        if (Case.After != 0 && Case.Limit != 0) {
            EXPECT_EQ(Device->GetMixerSnapshots()->GetByIndex(Case.After - 1)->GetID(), Case.After);
        }
        if (Case.Limit == 0) {
            EXPECT_EQ(Log.With(u"MAX_MIXER_SNAPSHOTS undefined").size(), 1u);
        }
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        SetHWDBPort(&HWDB);
        Hardware.reset();
    }
}

TEST_F(DeviceMixers, SetupLimitsAboveTheSetupRangeStopAt256) {
    for (int64_t Limit : {int64_t{0}, int64_t{256}, int64_t{300}, int64_t{100000}}) {
        SCOPED_TRACE(Limit);
        LoadWithRouter({{"MAX_CHANNEL_SETUPS", Limit}, {"MAX_MIXER_SNAPSHOTS", 1}});
        Device->InitSnapshotPositions();
        EXPECT_EQ(Device->GetChannelSetupMembers(255), Limit == 0 ? u"" : u"(default)");
        EXPECT_EQ(Device->GetChannelSetupMembers(0), Limit == 0 ? u"" : u"(default)");
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        SetHWDBPort(&HWDB);
        Hardware.reset();
    }
}

TEST_F(DeviceMixers, PositionsAreMadeOnRequestRemovedWhenEmptyAndRebuildTheirSetup) {
    LoadWithRouter({{"MAX_CHANNEL_SETUPS", 16}, {"MAX_MIXER_SNAPSHOTS", 1}});
    Device->InitSnapshotPositions();
    TSnapshotType* Studio = AddSnapshotType(Types());
    ASSERT_NE(Studio, nullptr);
    Studio->SetLabel(u"Studio");
    TSnapshotType* Stage = AddSnapshotType(Types());
    ASSERT_NE(Stage, nullptr);
    Stage->SetLabel(u"Stage");

    ISnapshotPosition* Made = Device->GetSnapshotPosition(Stage->GetID());
    ASSERT_NE(Made, nullptr);
    EXPECT_FALSE(Made->HasAnyAllowed());
    EXPECT_EQ(Device->GetSnapshotPosition(Stage->GetID()), Made);
    // Allowing a set-up rebuilds that set-up's members, in the order of the global data's types.
    ASSERT_TRUE(Made->SetSetupAllowed(7, true));
    ASSERT_TRUE(Device->GetSnapshotPosition(Studio->GetID())->SetSetupAllowed(7, true));
    EXPECT_EQ(Device->GetChannelSetupMembers(7), u"(default),Studio,Stage");
    EXPECT_EQ(Device->GetChannelSetupMembers(8), u"(default)");

    Device->RemoveEmptySnapshotPosition(Stage->GetID());
    EXPECT_NE(Device->GetSnapshotPositions()->GetByID(Stage->GetID()), nullptr);
    ASSERT_TRUE(Made->SetSetupAllowed(7, false));
    Device->RemoveEmptySnapshotPosition(Stage->GetID());
    EXPECT_EQ(Device->GetSnapshotPositions()->GetByID(Stage->GetID()), nullptr);
    Device->RemoveEmptySnapshotPosition(99);
    EXPECT_EQ(Device->GetChannelSetupMembers(7), u"(default),Studio");

    // A type deleted since the last rebuild is not named.
    Types()->Delete(Studio);
    EXPECT_EQ(Device->GetChannelSetupMembers(7), u"(default)");
}

// ---- headroom

// An I/O channel with what the level settings read and write.
class TConsNetChannel : public TPXObject {
public:
    TConsNetChannel(int32_t Type, int8_t Max) : TPXObject(nullptr, 0, false, 0), IOType(Type), MaxLevel(Max) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"IOType", IOType, ttypInt32),
            PropMember(u"MaxLevel", MaxLevel, ttyp(dtkInt8, int8_t{0}, -128, 127)),
            PropMember(u"Headroom", Headroom, ttyp(dtkInt8, int8_t{0}, -128, 127)),
        };
        AddProperties(Props);
        // The declaration gives the members their defaults: the values are set afterwards.
        IOType = Type;
        MaxLevel = Max;
        Headroom = 55;
    }
    int32_t IOType;
    int8_t MaxLevel;
    int8_t Headroom = 55;
};

TEST_F(DeviceMixers, TheHeadroomFollowsTheLevelByTheChannelsIOTypeClass) {
    Load();
    TIOUnit* Limited = Add(LimitedInType, 1);
    ASSERT_NE(Limited, nullptr);
    Limited->SetPropValue(u"MaxLevelIn", int8_t{20});
    struct TCase {
        int32_t Type;
        int8_t Max;
        int8_t Level;
        int8_t Headroom;
        bool Changed;
    };
    const TCase Cases[] = {
        {3, 24, 6, -18, true},      {38, 24, 30, 0, true},   {17, 1, 6, 4, true},      {17, 1, -10, -6, true},
        {1, 1, -9, -9, true},       {51, 1, 55, 55, false},  {255, 24, 6, 55, false},  {8, 24, 6, 55, false},
        {3, 127, -128, -128, true}, {4, -128, 127, 0, true}, {2, 0, -128, -128, true}, {-1, 0, 6, 55, false},
    };
    for (const TCase& Case : Cases) {
        TConsNetChannel Channel(Case.Type, Case.Max);
        EXPECT_EQ(Device->ApplyChannelLevel(&Channel, Case.Level, Limited), Case.Changed)
            << Case.Type << " " << int{Case.Level};
        EXPECT_EQ(Channel.Headroom, Case.Headroom) << Case.Type << " " << int{Case.Level};
    }
    // The extremes of the unit's values stay in range.
    Limited->SetPropValue(u"MaxLevelIn", int8_t{-128});
    TConsNetChannel Channel(17, 0);
    EXPECT_TRUE(Device->ApplyChannelLevel(&Channel, 127, Limited));
    EXPECT_EQ(Channel.Headroom, 127);
    // Without a unit of its own a channel gets nothing.
    EXPECT_FALSE(Device->ApplyChannelLevel(&Channel, 1, nullptr));
    EXPECT_FALSE(Device->ApplyChannelLevel(nullptr, 1, Limited));

    // The device's own level of the class.
    Device->SetPropValue(u"LevelAnlg", int8_t{10});
    Device->SetPropValue(u"LevelDigt", int8_t{-3});
    TConsNetChannel Analogue(5, 12);
    TConsNetChannel Digital(13, 0);
    TConsNetChannel None(8, 0);
    EXPECT_TRUE(Device->ApplyDeviceLevel(&Analogue, Limited));
    EXPECT_TRUE(Device->ApplyDeviceLevel(&Digital, Limited));
    EXPECT_FALSE(Device->ApplyDeviceLevel(&None, Limited));
    EXPECT_EQ(Analogue.Headroom, -2);
    EXPECT_EQ(Digital.Headroom, -3);
}

} // namespace

} // namespace devicemixertests
