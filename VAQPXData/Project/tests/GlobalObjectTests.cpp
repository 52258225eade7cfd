// Tests of the numbered global objects of a project: global logics with their addresses, stream and accepted sources,
// global pots, the node's management of the lists with undo, the naming of global logics, the subscriber-id search and
// the import of another project's global logics.
#include "PXRootTestSupport.h"

#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/GlobalLogic.h"
#include "VAQPXData/Global/GlobalPot.h"
#include "VAQPXData/Global/GlobalResource.h"
#include "VAQPXData/Global/TalkbackSystem.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/PotProviderID.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace globalobjecttests {

namespace {

using namespace pxtest;

// A console with a logic address space of its own, its pulse functions at SystemBase + 0 to 2, and
// the limit of received global logics when one is given.
class TGlobalTestDevice : public TAllocProvider, public IBaseDevice {
public:
    TGlobalTestDevice(IBlockObject* Parent, uint32_t ID) : TAllocProvider(Parent, ID, 0) {}
    int32_t GetDeviceKind() override { return 7; }
    uint8_t GetDeviceID() override { return static_cast<uint8_t>(GetID()); }
    bool LookupOverride(uint32_t KeyCrc, int32_t& Value) override {
        if (Limit < 0 || KeyCrc != OverrideKeyOf(u"RESOURCE.MAX_DEVICE_GLOBAL_LOGICS_VAV"))
            return false;
        Value = Limit;
        return true;
    }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 4; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return true; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
    uint16_t GetSystemLogicAddress(uint32_t Number) override { return static_cast<uint16_t>(SystemBase + Number); }
    int32_t GetConst(std::u16string_view Key, IVAQClass* Context, int32_t Default, uint32_t Flags) override {
        if (Limit >= 0 && Key == u"RESOURCE.MAX_DEVICE_GLOBAL_LOGICS_VAV")
            return Limit;
        return TAllocProvider::GetConst(Key, Context, Default, Flags);
    }
    int32_t Limit = -1;
    uint16_t SystemBase = 100;
};

// A talkback system that records the reports it is handed.
class TTalkbackDouble : public TPXObject, public ITalkbackSystem {
public:
    explicit TTalkbackDouble(IBlockObject* Parent) : TPXObject(Parent, 3, false, 0) {
        SetClassInfo(&ClassID_TTalkbackSystem);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& Info) {
        auto* Made = new TTalkbackDouble(Parent);
        Info = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    void ImportTalkback(ITalkbackSystem* Other, UnicodeString& Report) override { Imports.push_back({Other, &Report}); }
    static inline std::vector<std::pair<ITalkbackSystem*, UnicodeString*>> Imports;
};

// The snapshot type the tests give the class id: a plain object with a label.
IVAQClass* CreateSnapshotTypeDouble(IBlockObject* Parent, TVAQClassInfo*& Info) {
    auto* Made = new TPXObject(Parent, 0, false, 0);
    Made->SetClassInfo(FindPXClassID("TSnapshotType"));
    Info = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

class GlobalObjects : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4096;
        SetHWDBPort(&HWDB);
        // The project's result messages (a cleared import source is one).
        if (!GetClassBroker()->IsRegistered(&ClassID_TVAQResultInfo)) {
            RegisterResultInfoClass(*GetClassBroker());
            Doubles.push_back(&ClassID_TVAQResultInfo);
        }
    }
    void TearDown() override {
        TTalkbackDouble::Imports.clear();
        for (const TVAQClassID* ID : Doubles)
            GetClassBroker()->Unregister(ID);
        for (auto& [ID, Restore] : Restores)
            GetClassBroker()->Register(ID, Restore.first, Restore.second);
        PXRootTest::TearDown();
    }
    void RegisterDouble(const TVAQClassID* ID, TVAQClassCreateFunc Create, const char* Name,
                        TVAQClassCreateFunc Original, const char* OriginalName) {
        if (GetClassBroker()->IsRegistered(ID)) {
            GetClassBroker()->Unregister(ID);
            if (Original != nullptr)
                Restores.emplace_back(ID, std::make_pair(Original, OriginalName));
        }
        GetClassBroker()->Register(ID, Create, Name);
        Doubles.push_back(ID);
    }
    static TGlobalData& Global(TPXProject& Root) { return *Root.GetGlobalDataObject(); }
    static TGlobalTestDevice* AddDevice(TPXProject& Root, uint32_t ID) {
        auto* Device = new TGlobalTestDevice(Root.GetAllDevices(), ID);
        Root.GetAllDevices()->InsertElem(InvalidIndex, Device, true);
        return Device;
    }
    static TGlobalLogic* Logic(TPXProject& Root, uint32_t Number) {
        return dynamic_cast<TGlobalLogic*>(Global(Root).GetGlobalLogics()->GetByID(Number));
    }
    static uint16_t LogicBase(TPXProject& Root) { return Global(Root).GetGlobalLogicProvider()->GetLogicBase(); }
    static std::vector<uint32_t> IDsOf(IBOBaseVector* List) {
        std::vector<uint32_t> IDs;
        for (uint32_t Index = 0; Index < List->Size(); ++Index)
            IDs.push_back(List->GetByIndex(Index)->GetID());
        return IDs;
    }
    // The undo records of one edit step around the call: their descriptions.
    template <class F>
    static std::vector<UnicodeString> Recorded(TPXProject& Root, F&& Call) {
        IUndoManager* Undo = Root.GetUndoManager();
        Undo->DeleteHistory();
        Undo->BeginEdit();
        Call();
        std::vector<UnicodeString> Texts;
        Undo->EndEdit(u"step");
        auto* Step = dynamic_cast<TUndoStep*>(Undo->GetLastStep());
        if (Step != nullptr)
            for (TUndoObject* Record : Step->SavedObjects)
                Texts.push_back(Record->Description);
        Undo->DeleteHistory();
        return Texts;
    }
    std::vector<const TVAQClassID*> Doubles;
    std::vector<std::pair<const TVAQClassID*, std::pair<TVAQClassCreateFunc, const char*>>> Restores;
};

// A logic id held by the global data node, entered in the project's register.
std::unique_ptr<TLogicID> RefTo(TPXProject& Root, uint32_t Value) {
    auto ID = std::make_unique<TLogicID>(Root.GetGlobalDataObject(), Root.GetValueRegister(1), u"Ref");
    static_cast<THexNum<unsigned int>*>(ID.get())->SetValue(Value);
    return ID;
}

// ---- global logics

TEST_F(GlobalObjects, GlobalLogicNHasTheBlockBasePlusNMinusOneOfKind24OnDevice0) {
    TPXProject Root(nullptr, 2, nullptr);
    const uint16_t Base = LogicBase(Root);
    ASSERT_NE(Base, 0);
    for (uint32_t Number : {1u, 7u, 200u}) {
        IGlobalLogic* Made = Global(Root).GetOrAddGlobalLogic(Number);
        ASSERT_NE(Made, nullptr);
        ILogicProviderID* Provider = Made->AsLogicIDProviding()->GetLogicProvider(3, 1);
        EXPECT_EQ(Provider->GetLogicKind(), 24);
        EXPECT_EQ(Provider->GetLogicID(), static_cast<uint32_t>(Base + Number - 1)) << Number;
        EXPECT_EQ(Made->AsLogicIDProviding()->GetLogicProviderCount(0), 1u);
    }
    // The address resolves to the global logic.
    auto Ref = RefTo(Root, Base + 6);
    EXPECT_EQ(Ref->GetKind(), 24);
    EXPECT_EQ(Ref->GetProvider(), &Logic(Root, 7)->GetProvider());
}

TEST_F(GlobalObjects, AnIDChangeMovesTheAddressAndClearsTheIdsOfTheOldOne) {
    TPXProject Root(nullptr, 2, nullptr);
    const uint16_t Base = LogicBase(Root);
    Global(Root).GetOrAddGlobalLogic(3);
    auto Old = RefTo(Root, Base + 2);
    auto Other = RefTo(Root, Base + 10);
    Logic(Root, 3)->SetID(5, 0);
    EXPECT_EQ(Logic(Root, 5)->GetProvider().GetLogicID(), static_cast<uint32_t>(Base + 4));
    EXPECT_EQ(Old->GetValue(), 0u);
    EXPECT_EQ(Other->GetValue(), static_cast<uint32_t>(Base + 10));
}

TEST_F(GlobalObjects, DeletingAGlobalLogicClearsEveryIdNamingIt) {
    TPXProject Root(nullptr, 2, nullptr);
    const uint16_t Base = LogicBase(Root);
    Global(Root).GetOrAddGlobalLogic(4);
    auto Ref = RefTo(Root, Base + 3);
    auto Flanked = RefTo(Root, (2u << 22) | (Base + 3));
    EXPECT_TRUE(Global(Root).DeleteGlobalLogic(4));
    EXPECT_EQ(Global(Root).GetGlobalLogics()->Size(), 0u);
    EXPECT_EQ(Ref->GetValue(), 0u);
    EXPECT_EQ(Flanked->GetValue(), 0u);
}

TEST_F(GlobalObjects, GlobalLogicStreamRoundTripsAndTheBaseStreamsNothing) {
    TPXProject Root(nullptr, 2, nullptr);
    AddDevice(Root, 1);
    auto* Made = dynamic_cast<TGlobalLogic*>(Global(Root).GetOrAddGlobalLogic(6));
    Made->SetLabel(u"Red light");
    static_cast<THexNum<unsigned int>&>(Made->GetSource()).SetValue(0x01000105);
    const std::vector<uint8_t> Bytes = WriteRoot(Root);

    TPXProject Copy(nullptr, 2, nullptr);
    AddDevice(Copy, 1);
    ASSERT_LT(ReadRoot(Copy, Bytes), bfrFirstError);
    TGlobalLogic* Read = Logic(Copy, 6);
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->GetOwnLabel().GetText(), u"Red light");
    EXPECT_EQ(Read->GetSource().GetValue(), 0x01000105u);
    EXPECT_EQ(Read->GetProvider().GetLogicID(), static_cast<uint32_t>(LogicBase(Copy) + 5));

    TGlobalLogicBase Base(nullptr);
    Base.SetLabel(u"Unseen");
    Platform::TMemoryStream Stream;
    ASSERT_LT(Base.WriteToStream(&Stream, nullptr), bfrFirstError);
    Stream.SetPosition(0);
    TGlobalLogicBase Back(nullptr);
    ASSERT_LT(Back.ReadFromStream(&Stream, nullptr), bfrFirstError);
    EXPECT_EQ(Back.GetOwnLabel().GetText(), u"");
}

TEST_F(GlobalObjects, ClassAnswersOfTheTwoGlobalLogicClasses) {
    TPXProject Root(nullptr, 2, nullptr);
    TGlobalLogic* Made = dynamic_cast<TGlobalLogic*>(Global(Root).GetOrAddGlobalLogic(1));
    TGlobalLogicBase Base(nullptr);
    EXPECT_EQ(Made->GetTypeTag(), u"GL");
    EXPECT_EQ(Base.GetTypeTag(), u"GL");
    EXPECT_FALSE(Base.IsTaggableClass());
    EXPECT_EQ(Made->IsTaggableClass(), Made->TPXObject::IsTaggableClass());
    TObjectsList None;
    EXPECT_FALSE(Base.ListSearchProps(None));
    TObjectsList Names;
    EXPECT_TRUE(Made->ListSearchProps(Names));
    ASSERT_FALSE(Names.empty());
    EXPECT_EQ(Made->GetSource().GetFlags() & 8u, 8u);
}

TEST_F(GlobalObjects, SourcesAGlobalLogicAccepts) {
    TPXProject Root(nullptr, 2, nullptr);
    TGlobalTestDevice* Console = AddDevice(Root, 1);
    Console->Limit = 8;
    AddDevice(Root, 2); // no limit defined
    TGlobalLogic* Eight = dynamic_cast<TGlobalLogic*>(Global(Root).GetOrAddGlobalLogic(8));
    TGlobalLogic* Nine = dynamic_cast<TGlobalLogic*>(Global(Root).GetOrAddGlobalLogic(9));
    const uint16_t Base = LogicBase(Root);
    struct TCase {
        const char* Name;
        uint32_t Value;
        bool EightAccepts;
        bool NineAccepts;
    };
    const TCase Cases[] = {
        {"another global logic", Base + 8u, false, false},
        {"Pulse 1", 0x01000000u | 100u, false, false},
        {"Pulse 2", 0x01000000u | 101u, false, false},
        {"Pulse 3", 0x01000000u | 102u, false, false},
        {"after Pulse 3", 0x01000000u | 103u, true, false},
        {"a device without the limit", 0x02000000u | 103u, false, false},
    };
    for (const TCase& Case : Cases) {
        auto Candidate = RefTo(Root, Case.Value);
        EXPECT_EQ(Eight->CanReference(&Eight->GetSource(), Candidate.get()), Case.EightAccepts) << Case.Name;
        EXPECT_EQ(Nine->CanReference(&Nine->GetSource(), Candidate.get()), Case.NineAccepts) << Case.Name;
    }
    EXPECT_FALSE(Eight->CanReference(&Eight->GetSource(), nullptr));
}

TEST_F(GlobalObjects, NumbersReadOutsideTheirRangesKeepTheObjectUnplacedWithAWarning) {
    TPXProject Root(nullptr, 2, nullptr);
    Global(Root).GetGlobalLogics()->Add(InvalidIndex)->SetID(201, 0);
    Global(Root).GetGlobalPots()->Add(InvalidIndex)->SetID(21, 0);
    EXPECT_EQ(Logic(Root, 201)->GetProvider().GetLogicOffset(), TLogicProviderID::Unplaced);
    const std::vector<uint8_t> Bytes = WriteRoot(Root);

    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadRoot(Copy, Bytes), bfrFirstError);
    ASSERT_NE(Logic(Copy, 201), nullptr);
    EXPECT_EQ(Logic(Copy, 201)->GetProvider().GetLogicOffset(), TLogicProviderID::Unplaced);
    auto* Pot = dynamic_cast<TGlobalPot*>(Global(Copy).GetGlobalPots()->GetByID(21));
    ASSERT_NE(Pot, nullptr);
    EXPECT_EQ(Pot->GetProvider().GetOffset(), TPotProviderID::Unplaced);
    const UnicodeString Messages = Copy.GetResultInfos()->GetAllText();
    EXPECT_NE(Messages.find(u"Global Logic GL 201"), UnicodeString::npos) << Messages.ToUtf8();
    EXPECT_NE(Messages.find(u"Global Pot 21"), UnicodeString::npos) << Messages.ToUtf8();
    // Saved with its messages and read again, the project holds each warning once.
    const uint32_t Count = Copy.GetResultInfoList()->Size();
    TPXProject Again(nullptr, 2, nullptr);
    ASSERT_LT(ReadRoot(Again, WriteRoot(Copy)), bfrFirstError);
    EXPECT_EQ(Again.GetResultInfoList()->Size(), Count) << Again.GetResultInfos()->GetAllText().ToUtf8();
}

// ---- global pots

TEST_F(GlobalObjects, GlobalPotsTakeTheirAddressesAndDropIdsNamingThemOnDelete) {
    TPXProject Root(nullptr, 2, nullptr);
    Global(Root).GetPotProvider()->SetBase(300, false);
    IEncoder* First = Global(Root).GetOrAddGlobalPot(1);
    IEncoder* Last = Global(Root).GetOrAddGlobalPot(20);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Last, nullptr);
    EXPECT_EQ(First->GetEncoderPotProvider()->GetPotBase(), 300);
    EXPECT_EQ(Last->GetEncoderPotProvider()->GetPotAddr(), 319);
    // The encoder slots: label, object, no unit, the provider, no item, no number, kind 5.
    auto* Pot = dynamic_cast<TGlobalPot*>(First);
    Pot->SetLabel(u"Jog");
    EXPECT_EQ(First->GetText(false), u"Jog");
    EXPECT_EQ(First->GetEncoderObject(), static_cast<IPXObject*>(Pot));
    EXPECT_EQ(First->GetEncoderUnit(), nullptr);
    EXPECT_EQ(First->GetEncoderPotProvider(), static_cast<IPotProviderID*>(&Pot->GetProvider()));
    EXPECT_EQ(First->GetEncoderUnitItem(), nullptr);
    EXPECT_EQ(First->GetEncoderHWNumber(), 0u);
    EXPECT_EQ(First->GetEncoderKind(), 5);
    // "PotProviderID" is read only.
    EXPECT_EQ(Pot->GetPropValue<uint32_t>(u"PotProviderID"), 300u);
    Pot->SetPropValue(u"PotProviderID", uint32_t{7});
    EXPECT_EQ(Pot->GetProvider().GetPotBase(), 300);

    TPotID Naming(Root.GetGlobalDataObject(), Root.GetValueRegister(3));
    Naming.SetValue(319);
    TPotID Elsewhere(Root.GetGlobalDataObject(), Root.GetValueRegister(3));
    Elsewhere.SetValue(305);
    EXPECT_TRUE(Global(Root).DeleteGlobalPot(20));
    EXPECT_EQ(Naming.GetValue(), 0u);
    EXPECT_EQ(Elsewhere.GetValue(), 305u);
}

TEST_F(GlobalObjects, GlobalPotStreamWritesDummy0AndIgnoresWhatIsStored) {
    TPXProject Root(nullptr, 2, nullptr);
    Global(Root).GetPotProvider()->SetBase(40, false);
    auto* Pot = dynamic_cast<TGlobalPot*>(Global(Root).GetOrAddGlobalPot(3));
    Pot->SetLabel(u"Fader");
    Pot->GetSourcePot().SetValue(0x01000009);
    const std::vector<uint8_t> Bytes = WriteRoot(Root);

    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadRoot(Copy, Bytes), bfrFirstError);
    auto* Read = dynamic_cast<TGlobalPot*>(Global(Copy).GetGlobalPots()->GetByID(3));
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->GetOwnLabel().GetText(), u"Fader");
    EXPECT_EQ(Read->GetSourcePot().GetValue(), 0x01000009u);
    EXPECT_EQ(Read->GetProvider().GetOffset(), 2);
}

// ---- management

TEST_F(GlobalObjects, GetOrAddMakesOnceWithOneUndoStepAndKeepsTheListOrders) {
    TPXProject Root(nullptr, 2, nullptr);
    ASSERT_EQ(Global(Root).GetGlobalLogics()->Size(), 0u);
    IGlobalLogic* Five = nullptr;
    EXPECT_EQ(Recorded(Root, [&] { Five = Global(Root).GetOrAddGlobalLogic(5); }).size(), 1u);
    EXPECT_EQ(IDsOf(Global(Root).GetGlobalLogics()), std::vector<uint32_t>{5});
    EXPECT_TRUE(Recorded(Root, [&] { EXPECT_EQ(Global(Root).GetOrAddGlobalLogic(5), Five); }).empty());

    Global(Root).GetOrAddGlobalLogic(7);
    Global(Root).GetOrAddGlobalLogic(3);
    EXPECT_EQ(IDsOf(Global(Root).GetGlobalLogics()), (std::vector<uint32_t>{3, 5, 7}));
    Global(Root).GetOrAddGlobalPot(7);
    Global(Root).GetOrAddGlobalPot(3);
    EXPECT_EQ(IDsOf(Global(Root).GetGlobalPots()), (std::vector<uint32_t>{7, 3}));
}

TEST_F(GlobalObjects, NumbersOutsideTheirRangesGiveNothingAndRecordNothing) {
    TPXProject Root(nullptr, 2, nullptr);
    const auto Step = Recorded(Root, [&] {
        EXPECT_EQ(Global(Root).GetOrAddGlobalLogic(0), nullptr);
        EXPECT_EQ(Global(Root).GetOrAddGlobalLogic(201), nullptr);
        EXPECT_EQ(Global(Root).GetOrAddGlobalPot(0), nullptr);
        EXPECT_EQ(Global(Root).GetOrAddGlobalPot(21), nullptr);
        EXPECT_EQ(Global(Root).GetOrAddGlobalLabel(101), nullptr);
        EXPECT_FALSE(Global(Root).DeleteGlobalLogic(3));
    });
    EXPECT_TRUE(Step.empty());
    EXPECT_EQ(Global(Root).GetGlobalLogics()->Size(), 0u);
    EXPECT_EQ(Global(Root).GetGlobalPots()->Size(), 0u);
    EXPECT_EQ(Global(Root).GetGlobalLabels()->Size(), 0u);
}

TEST_F(GlobalObjects, AGlobalLogicInUseIsNotDeleted) {
    TPXProject Root(nullptr, 2, nullptr);
    AddDevice(Root, 1);
    auto* Made = dynamic_cast<TGlobalLogic*>(Global(Root).GetOrAddGlobalLogic(2));
    auto& Source = static_cast<THexNum<unsigned int>&>(Made->GetSource());
    Made->SetLabel(u"Busy");
    Source.SetValue(0x01000020);
    ASSERT_TRUE(Made->GetSource().IsAssigned());
    // A tag counts too, where the class takes tags.
    if (IObjectTag* Tag = Made->GetObjectTag(true))
        Tag->GetDescription()->SetText(u"note");
    const int Uses = Made->HasTag() ? 3 : 2;
    for (int Use = 0; Use < Uses; ++Use) {
        EXPECT_FALSE(Global(Root).CanDeleteGlobalLogic(2));
        EXPECT_TRUE(Recorded(Root, [&] { EXPECT_FALSE(Global(Root).DeleteGlobalLogic(2)); }).empty());
        ASSERT_EQ(Global(Root).GetGlobalLogics()->Size(), 1u);
        if (Use == 0)
            Made->SetLabel(u"");
        else if (Use == 1)
            Source.SetValue(0);
        else
            Made->ClearTag();
    }
    EXPECT_EQ(Recorded(Root, [&] { EXPECT_TRUE(Global(Root).DeleteGlobalLogic(2)); }).size(), 1u);
    EXPECT_EQ(Global(Root).GetGlobalLogics()->Size(), 0u);
}

TEST_F(GlobalObjects, AGlobalPotInUseIsNotDeleted) {
    TPXProject Root(nullptr, 2, nullptr);
    auto* Pot = dynamic_cast<TGlobalPot*>(Global(Root).GetOrAddGlobalPot(4));
    Pot->SetLabel(u"P");
    EXPECT_FALSE(Global(Root).DeleteGlobalPot(4));
    Pot->SetLabel(u"");
    Pot->GetSourcePot().SetValue(0x01000003);
    EXPECT_FALSE(Global(Root).DeleteGlobalPot(4));
    Pot->GetSourcePot().SetValue(0);
    EXPECT_TRUE(Global(Root).DeleteGlobalPot(4));
}

TEST_F(GlobalObjects, UndoCaptionsOfTheListOperations) {
    RegisterDouble(FindPXClassID("TSnapshotType"), &CreateSnapshotTypeDouble, "SnapshotTypeDouble", nullptr, nullptr);
    TPXProject Root(nullptr, 2, nullptr);
    Global(Root).GetSnapshotTypes()->DeleteAll();
    struct TCase {
        const char16_t* Caption;
        std::function<void()> Call;
    };
    const TCase Cases[] = {
        {u"Add Global Logic", [&] { Global(Root).GetOrAddGlobalLogic(1); }},
        {u"Delete Global Logic", [&] { Global(Root).DeleteGlobalLogic(1); }},
        {u"Add Global Potentiometer", [&] { Global(Root).GetOrAddGlobalPot(1); }},
        {u"Delete Global Pot", [&] { Global(Root).DeleteGlobalPot(1); }},
        {u"Add Label", [&] { Global(Root).GetOrAddGlobalLabel(1); }},
        {u"Delete Label", [&] { Global(Root).DeleteGlobalLabel(1); }},
        {u"Init SnapshotTypes", [&] { Global(Root).InitSnapshotTypes(); }},
    };
    for (const TCase& Case : Cases) {
        const auto Texts = Recorded(Root, Case.Call);
        // The snapshot type's label is a change of its own after the list's step.
        ASSERT_EQ(Texts.size(), Case.Caption == std::u16string_view(u"Init SnapshotTypes") ? 2u : 1u)
            << UnicodeString(Case.Caption).ToUtf8();
        EXPECT_EQ(Texts[0].substr(0, std::u16string_view(Case.Caption).size()), Case.Caption);
    }
    // A node outside a project has nowhere to record a step: the operations work all the same.
    TGlobalData Loose(nullptr);
    EXPECT_NE(Loose.GetOrAddGlobalLogic(2), nullptr);
    EXPECT_NE(Loose.GetOrAddGlobalPot(2), nullptr);
    EXPECT_TRUE(Loose.DeleteGlobalLogic(2));
    EXPECT_TRUE(Loose.DeleteGlobalPot(2));
}

TEST_F(GlobalObjects, InitSnapshotTypesAddsTheDefaultOnlyToAnEmptyList) {
    RegisterDouble(FindPXClassID("TSnapshotType"), &CreateSnapshotTypeDouble, "SnapshotTypeDouble", nullptr, nullptr);
    TPXProject Root(nullptr, 2, nullptr);
    IBOBaseVector* Types = Global(Root).GetSnapshotTypes();
    ASSERT_EQ(Types->Size(), 1u);
    EXPECT_EQ(dynamic_cast<TPXObject*>(Types->GetByIndex(0))->GetOwnLabel().GetText(), u"(default)");
    Global(Root).InitSnapshotTypes();
    EXPECT_EQ(Types->Size(), 1u);
}

TEST_F(GlobalObjects, NameGlobalLogicsMakesAndNamesTheAutomationRange) {
    Table.Values[u"AUTOMATION_GLOBALLOGIC_RANGE"] = 4;
    HWDB.Texts[u"STR_PLAYOUTSYSTEM"] = u"Playout";
    TPXProject Root(nullptr, 2, nullptr);
    EXPECT_EQ(IDsOf(Global(Root).GetGlobalLogics()), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Logic(Root, 1)->GetOwnLabel().GetText(), u"Playout 1");
    EXPECT_EQ(Logic(Root, 4)->GetOwnLabel().GetText(), u"Playout 4");
    Logic(Root, 2)->SetLabel(u"Mine");
    Logic(Root, 3)->SetLabel(u"");
    Global(Root).NameGlobalLogics();
    EXPECT_EQ(Logic(Root, 2)->GetOwnLabel().GetText(), u"Mine");
    EXPECT_EQ(Logic(Root, 3)->GetOwnLabel().GetText(), u"Playout 3");
    // A range past the block stops at its end.
    Table.Values[u"AUTOMATION_GLOBALLOGIC_RANGE"] = 100000;
    Global(Root).NameGlobalLogics();
    EXPECT_EQ(Global(Root).GetGlobalLogics()->Size(), 200u);
}

// ---- subscriber search

TEST_F(GlobalObjects, FindFreeSubscriberIDOverAllResources) {
    TPXProject Root(nullptr, 2, nullptr);
    EXPECT_EQ(Global(Root).FindFreeSubscriberID(1, 20), 0u);
    IBOBaseVector* Resources = Global(Root).GetGlobalResources();
    auto* First = dynamic_cast<TGlobalResource*>(Resources->Add(InvalidIndex));
    auto* Second = dynamic_cast<TGlobalResource*>(Resources->Add(InvalidIndex));
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    auto Add = [](TGlobalResource* Resource, uint32_t ID) {
        Resource->GetSubscriberList().Add(InvalidIndex)->SetID(ID, 0);
    };
    Add(First, 5);
    Add(Second, 6);
    Add(Second, 9);
    EXPECT_EQ(Global(Root).FindFreeSubscriberID(1, 20), 10u);
    EXPECT_EQ(Global(Root).FindFreeSubscriberID(1, 9), 1u);
    for (uint32_t ID : {1u, 2u, 3u, 4u, 7u, 8u})
        Add(First, ID);
    EXPECT_EQ(Global(Root).FindFreeSubscriberID(1, 9), 0xFFFFFFFFu);
    // Ids at the end of the 32-bit range end the search too.
    Add(First, 0xFFFFFFFE);
    Add(Second, 0xFFFFFFFF);
    EXPECT_EQ(Global(Root).FindFreeSubscriberID(0xFFFFFFFE, 0xFFFFFFFF), 0xFFFFFFFFu);
}

// ---- import

TEST_F(GlobalObjects, ImportAddsMissingLogicsReportsMismatchesAndLocalisesSources) {
    RegisterDouble(&ClassID_TTalkbackSystem, &TTalkbackDouble::Create, "TalkbackDouble", &TTalkbackSystem::Create,
                   TTalkbackSystem::ClassName);
    TPXProject Here(nullptr, 2, nullptr);
    AddDevice(Here, 1);
    TPXProject There(nullptr, 2, nullptr);
    Global(Here).GetOrAddGlobalLogic(2);
    Logic(Here, 2)->SetLabel(u"Mine");
    Global(Here).GetOrAddGlobalLogic(9);
    Global(There).GetOrAddGlobalLogic(2);
    Logic(There, 2)->SetLabel(u"Theirs");
    for (uint32_t Number : {8u, 4u})
        Global(There).GetOrAddGlobalLogic(Number);
    Logic(There, 8)->SetLabel(u"Eight");
    static_cast<THexNum<unsigned int>&>(Logic(There, 8)->GetSource()).SetValue(0x01000040); // device 1 is here
    static_cast<THexNum<unsigned int>&>(Logic(There, 4)->GetSource()).SetValue(0x07000040); // device 7 is not

    UnicodeString Report;
    Global(Here).ImportGlobalLogics(&Global(There), Report);
    EXPECT_EQ(Report, u"Global Logic GL 2: Existent and imported data don't match.\n");
    EXPECT_EQ(Logic(Here, 2)->GetOwnLabel().GetText(), u"Mine");
    EXPECT_EQ(IDsOf(Global(Here).GetGlobalLogics()), (std::vector<uint32_t>{2, 4, 8, 9}));
    EXPECT_EQ(Logic(Here, 8)->GetOwnLabel().GetText(), u"Eight");
    EXPECT_EQ(Logic(Here, 8)->GetSource().GetValue(), 0x01000040u);
    EXPECT_EQ(Logic(Here, 8)->GetProvider().GetLogicID(), static_cast<uint32_t>(LogicBase(Here) + 7));
    EXPECT_EQ(Logic(Here, 4)->GetSource().GetValue(), 0u);
    EXPECT_NE(Here.GetResultInfos()->GetAllText().find(u"GL 4"), UnicodeString::npos);
    ASSERT_EQ(TTalkbackDouble::Imports.size(), 1u);
    EXPECT_EQ(TTalkbackDouble::Imports[0].first, Global(There).GetTalkbackSystem());
    EXPECT_EQ(TTalkbackDouble::Imports[0].second, &Report);
}

} // namespace

} // namespace globalobjecttests
