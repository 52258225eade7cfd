// Tests of the project object vector, the redirector edit object, the kind-name tables, the static item-id providers
// and the stream name ids.
#include "TestSupport/PXTestDoubles.h"

#include "TestSupport/LogCapture.h"
#include "VAQDSPData/DSPPluginID.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXRedirector.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PXIDProvider.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/StreamNameID.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace pxtest {
const Bo_ns::TObjectIDSchema* ConsoleSchema();
}

namespace {

using namespace pxtest;

class PXParts : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        TVAQClassBroker& Broker = *GetClassBroker();
        if (!Broker.IsRegistered(&ClassID_TStreamNameID))
            Broker.Register(&ClassID_TStreamNameID, &TStreamNameID::Create, TStreamNameID::ClassName);
    }
};

std::vector<uint32_t> IDsOf(const TObjectsList& List) {
    std::vector<uint32_t> IDs;
    for (const TListObject& Entry : List)
        IDs.push_back(Entry.id);
    return IDs;
}

// ---- vector

TEST_F(PXParts, VectorListsItsElementsAsEditObjects) {
    TPXObjectVec Vector(&TCat::ClassID, nullptr, 1, u"Cat", 0);
    EXPECT_TRUE(IsSameClassID(*Vector.GetClassInfo()->GetClassID(), ClassID_TPXObjectVec));
    for (uint32_t ID : {10u, 11u, 12u, 13u, 14u})
        Vector.Add(InvalidIndex)->SetID(ID, sidQuiet);
    TObjectsList List;
    Vector.ListObjects(&List);
    EXPECT_EQ(IDsOf(List), (std::vector<uint32_t>{10, 11, 12, 13, 14}));
    ASSERT_NE(List[0].GetEditObject(), nullptr);
    List.Clear();
    Vector.ListObjectsCB(
        &List, [](IBlockObject*, uint32_t Index, uint32_t) { return Index % 2 == 0; }, 0);
    EXPECT_EQ(IDsOf(List), (std::vector<uint32_t>{10, 12, 14}));
    List.Clear();
    EXPECT_TRUE(Vector.ListObject(&List, 4));
    EXPECT_FALSE(Vector.ListObject(&List, 5));
    EXPECT_FALSE(Vector.ListObject(nullptr, 0));
    Vector.ListObjects(nullptr);
    EXPECT_EQ(IDsOf(List), (std::vector<uint32_t>{14}));

    EXPECT_EQ(Vector.GetLabel(), u"Cat");
    EXPECT_EQ(Vector.GetDisplayName(), u"Cat");
    EXPECT_FALSE(Vector.SetLabel(u"Dogs"));
    EXPECT_EQ(Vector.GetLabel(), u"Cat");
    EXPECT_TRUE(Vector.IsOwnEditObject(Vector.GetEditObject()));
    EXPECT_FALSE(Vector.IsOwnEditObject(List[0].GetEditObject()));
    EXPECT_EQ(Vector.GetProject(), nullptr);
    EXPECT_EQ(Vector.GetUndoManager(), nullptr);
}

TEST_F(PXParts, PasteTakesOverElementsOfTheSameID) {
    TTestProject Project;
    Roots.Root = &Project;
    auto* Owner = new TCat(&Project, 3);
    auto* Target = new TPXObjectVec(&TCat::ClassID, Owner, 1, u"Cat", 0);
    for (uint32_t ID : {2u, 3u, 5u})
        dynamic_cast<TCat*>(Target->Add(InvalidIndex))->SetID(ID, sidQuiet);
    TPXObjectVec Source(&TCat::ClassID, nullptr, 1, u"Cat", 0);
    for (uint32_t ID : {1u, 2u, 5u}) {
        auto* Cat = dynamic_cast<TCat*>(Source.Add(InvalidIndex));
        Cat->SetID(ID, sidQuiet);
        Cat->Level = static_cast<int32_t>(100 + ID);
    }
    EXPECT_EQ(Target->GetProject(), static_cast<IPXProject*>(&Project));
    Project.Undo.BeginEdit();
    EXPECT_EQ(Target->CopyPropertiesFrom(&Source), 2);
    auto* Step = static_cast<TUndoStep*>(Project.Undo.GetLastStep());
    ASSERT_EQ(Step->SavedObjects.size(), 1u);
    EXPECT_EQ(Step->SavedObjects[0]->Description.substr(0, 5), u"Paste");
    Project.Undo.EndEdit(u"Paste");
    std::vector<int32_t> Levels;
    for (uint32_t I = 0; I < Target->Size(); ++I)
        Levels.push_back(dynamic_cast<TCat*>(Target->GetByIndex(I))->Level);
    EXPECT_EQ(Levels, (std::vector<int32_t>{102, 0, 105}));
    EXPECT_EQ(Target->Size(), 3u);
    EXPECT_EQ(Target->Paste(nullptr), 0);
    // Outside a project the paste goes without a record.
    TPXObjectVec Loose(&TCat::ClassID, nullptr, 1, u"Cat", 0);
    Loose.Add(InvalidIndex)->SetID(5, sidQuiet);
    EXPECT_EQ(Loose.Paste(&Source), 1);
    Roots.Root = nullptr;
}

// ---- redirector

class TKey : public TCat {
public:
    using TCat::TCat;
};

TEST_F(PXParts, RedirectorEditObjectNamesTheRedirectedClass) {
    TPXObjRedir Empty(nullptr, 0, static_cast<IBlockObject*>(nullptr));
    TVAQEditObjectIPXRD Edit(&Empty);
    EXPECT_EQ(Edit.GetLabel(), u"const TVAQEditObjectIPXRD * - NO Mapped BO");
    TKey Key(nullptr, 1);
    Key.GetOwnLabel().SetText(u"Key 1");
    TPXObjRedir Redirector(nullptr, 0, &Key);
    TVAQEditObjectIPXRD Named(&Redirector);
    EXPECT_EQ(Named.GetLabel(), u"const TVAQEditObjectIPXRD * - \"TKey\"");
    EXPECT_FALSE(Named.SetLabel(u"other"));
    EXPECT_EQ(Key.GetLabel(), u"Key 1");
    EXPECT_EQ(Named.CopyPropertiesFrom(&Key), 0);
    TVAQEditObjectIPXRD Nothing(nullptr);
    EXPECT_EQ(Nothing.GetLabel(), u"const TVAQEditObjectIPXRD * - NO Mapped BO");
}

// ---- kind names

TEST(KindNames, SignalKinds) {
    const std::u16string Expected[] = {u"",           u"PFL", u"PGM",        u"AUX",      u"(obsolete)", u"(obsolete)",
                                       u"(obsolete)", u"OF",  u"CF",         u"SOF",      u"MIDI",       u"Master Pgm",
                                       u"Master Aux", u"FP",  u"(obsolete)", u"PreFader", u"SEL",        u"TALK",
                                       u"SI",         u"VCA", u"DMX"};
    for (int32_t Kind = 0; Kind < 21; ++Kind)
        EXPECT_EQ(GetSignalKindShortName(Kind), Expected[Kind]) << Kind;
    EXPECT_EQ(std::u16string(GetSignalKindShortName(63)), u"CIO");
    for (int32_t Kind : {21, 62, 64, -1, INT32_MIN, INT32_MAX})
        EXPECT_EQ(std::u16string(GetSignalKindShortName(Kind)), u"") << Kind;
}

class TLevelProvider : public ILogicProviderID {
public:
    IPXObject* GetOwner() override { return Owner; }
    UnicodeString GetProviderText() override { return u"LV"; }
    IPXObject* Owner = nullptr;
};

TEST_F(PXParts, LogicProviderKinds) {
    const std::pair<std::u16string, std::u16string> Expected[] = {{u"Unassigned", u"Unassigned"},
                                                                  {u"Key", u"Key"},
                                                                  {u"Card GPI", u"GPI"},
                                                                  {u"FaderStart (Ch)", u"FS (Ch)"},
                                                                  {u"FaderFct (Ch)", u"FF (Ch)"},
                                                                  {u"PFL (Ch)", u"PFL (Ch)"},
                                                                  {u"LogicFct", u"LF"},
                                                                  {u"PFL (Fader)", u"PFL (Fader)"},
                                                                  {u"FaderFct (Fader)", u"FF (Fader)"},
                                                                  {u"SystemFct", u"Sys Fct"},
                                                                  {u"MixerFct", u"MX Fct"},
                                                                  {u"CorrelDetect", u"LC"},
                                                                  {u"LogicDelay", u"LD"},
                                                                  {u"LevelDetect", u"LV"},
                                                                  {u"CFPrep", u"CFPrep"},
                                                                  {u"CFTalk", u"CFTalk"},
                                                                  {u"CFOff", u"CFOff"},
                                                                  {u"CFOutputSel", u"CF Out Sel"},
                                                                  {u"RotSelSource", u"RotSelSource"},
                                                                  {u"FaderStart (Fader)", u"FS (Fader)"},
                                                                  {u"TalkbackSrc", u"TB Src"},
                                                                  {u"TalkbackDest", u"TB Dest"},
                                                                  {u"GlobalResourceSubscriber", u"GR Sub"},
                                                                  {u"FaderFct2 (Ch)", u"FF2 (Ch)"},
                                                                  {u"GlobalLogic", u"GL"},
                                                                  {u"FaderChOff", u"FaderChOff"},
                                                                  {u"Selector", u"SL "},
                                                                  {u"Module GPI", u"GPI"},
                                                                  {u"Clock Logic", u"CL"},
                                                                  {u"State Logic", u"State"},
                                                                  {u"Logic Port", u"(unknown)"},
                                                                  {u"(unknown)", u"?"}};
    for (uint32_t Kind = 0; Kind < 256; ++Kind) {
        const auto& [Long, Short] =
            Kind < 32 ? Expected[Kind] : std::pair<std::u16string, std::u16string>{u"Unknown", u"?"};
        EXPECT_EQ(GetLogicProviderKindName(static_cast<uint8_t>(Kind), nullptr), Long) << Kind;
        EXPECT_EQ(GetLogicProviderKindShortName(static_cast<uint8_t>(Kind), nullptr), Short) << Kind;
    }
    TTestProject Project;
    auto* Owner = new TCat(&Project, 1);
    TVAQPropertyInfoTypesEx Info = PropHeld(u"LRMode", ttypInt32);
    Owner->AddDynaProp(Info, FixedPropGroup);
    TLevelProvider Provider;
    EXPECT_EQ(std::u16string(GetLogicProviderKindName(13, &Provider)), u"LevelDetect");
    Provider.Owner = Owner;
    for (int32_t Mode : {0, 1, 2}) {
        Owner->SetPropValue(u"LRMode", Mode);
        EXPECT_EQ(std::u16string(GetLogicProviderKindName(13, &Provider)), Mode == 1 ? u"Left" : u"LevelDetect");
        EXPECT_EQ(std::u16string(GetLogicProviderKindShortName(13, &Provider)), Mode == 1 ? u"LV L" : u"LV");
        EXPECT_EQ(std::u16string(GetLogicProviderKindName(11, &Provider)), Mode == 1 ? u"Right" : u"CorrelDetect");
        EXPECT_EQ(std::u16string(GetLogicProviderKindShortName(11, &Provider)), Mode == 1 ? u"LV R" : u"LC");
        EXPECT_EQ(std::u16string(GetLogicProviderKindName(12, &Provider)), u"LogicDelay");
    }
}

// ---- id providers

TEST_F(PXParts, IDProviderOfTheCreatorHasNoOwner) {
    IVAQClass* Made = nullptr;
    {
        TVAQClassInfo* Info = nullptr;
        Made = TPXIDProvider::Create(nullptr, Info);
    }
    auto* Provider = dynamic_cast<TPXIDProvider*>(Made);
    ASSERT_NE(Provider, nullptr);
    EXPECT_TRUE(IsSameClassID(*Provider->GetClassInfo()->GetClassID(), ClassID_TPXIDProvider));
    EXPECT_EQ(Provider->GetDevice(), nullptr);
    EXPECT_EQ(Provider->GetUndoManager(), nullptr);
    EXPECT_NE(Provider->GetItemIDProvider(), nullptr);
    EXPECT_EQ(Provider->AsPXObject(), static_cast<IPXObject*>(Provider));
    TObjectsList List;
    EXPECT_FALSE(Provider->ListSearchProps(List));
    EXPECT_TRUE(List.empty());
    delete Provider;
}

TEST_F(PXParts, IDProviderShowsItsLabelPropertyAndLeavesTheRegisterWhenDeleted) {
    TTestProject Project;
    TFakeDevice* Device = new TFakeDevice(&Project, 3);
    auto* Owner = new TCat(Device, 4);
    const TObjectIDSchema& Schema = *ConsoleSchema();
    auto* Provider = new TPXIDProvider(&Project, 12, &Schema, Owner, u"Static");
    EXPECT_EQ(Provider->GetDevice(), static_cast<IBaseDevice*>(Device));
    EXPECT_EQ(Provider->GetUndoManager(), nullptr);
    ASSERT_TRUE(Provider->HasProperty(u"LABEL"));
    // The empty "LABEL" every provider starts with leaves the label it was made with in view.
    EXPECT_EQ(Provider->GetLabel(), u"Static");
    EXPECT_EQ(Provider->GetItemIDProvider()->GetName(nullptr), u"Static");
    Provider->SetPropValue(u"LABEL", std::u16string(u"Studio ids"));
    EXPECT_EQ(Provider->GetLabel(), u"Studio ids");
    EXPECT_EQ(Provider->GetOwnLabel().GetText(), u"Static");
    Provider->SetPropValue(u"LABEL", std::u16string());
    EXPECT_EQ(Provider->GetLabel(), u"Static");
    Provider->GetOwnLabel().Clear();
    EXPECT_EQ(Provider->GetLabel(), u"( 13)");

    TObjectsList Found;
    EXPECT_EQ(Project.Register.ListProviderIDs(&Schema, &Found), 1u);
    delete Provider;
    Found.Clear();
    EXPECT_EQ(Project.Register.ListProviderIDs(&Schema, &Found), 0u);

    HWDB.Texts[u"PX_CONSOLE"] = u"Console ids";
    TPXIDProvider Named(nullptr, u"PX_CONSOLE", 5, &Schema, nullptr);
    EXPECT_EQ(Named.GetOwnLabel().GetText(), u"Console ids");
}

// The XML-defined part of id providers, as a double that records what it is asked.
class TRecordingXMLDefined : public IPXXMLDefined {
public:
    explicit TRecordingXMLDefined(IPXXMLDefinedOwner* Owner) : Owner(Owner) { Calls.push_back(u"made"); }
    ~TRecordingXMLDefined() override { Calls.push_back(u"freed"); }
    bool SetXMLClass(const UnicodeString& Name) override {
        Calls.push_back(u"class " + Name);
        return true;
    }
    bool ReloadXMLClass(bool Force) override {
        Calls.push_back(Force ? u"reload forced" : u"reload");
        return Reload;
    }
    void InitXMLProperties(bool Numbered) override { Calls.push_back(Numbered ? u"init numbered" : u"init group 0"); }

    static IPXXMLDefined* Make(IPXXMLDefinedOwner* Owner) {
        Last = new TRecordingXMLDefined(Owner);
        return Last;
    }
    IPXXMLDefinedOwner* Owner;
    static inline std::vector<std::u16string> Calls;
    static inline bool Reload = false;
    static inline TRecordingXMLDefined* Last = nullptr;
};

struct PXXMLParts : PXParts {
    void SetUp() override {
        PXParts::SetUp();
        TRecordingXMLDefined::Calls.clear();
        TRecordingXMLDefined::Reload = false;
        SetXMLDefinedFactory(&TRecordingXMLDefined::Make);
    }
    void TearDown() override {
        SetXMLDefinedFactory(nullptr);
        PXParts::TearDown();
    }
    static std::vector<std::u16string> Take() { return std::exchange(TRecordingXMLDefined::Calls, {}); }
};

TEST_F(PXXMLParts, IDProviderTakesItsClassFromTheDefinitionName) {
    const TObjectIDSchema& Schema = *ConsoleSchema();
    {
        TPXIDProvider Named(nullptr, u"px_console", 5, &Schema, nullptr);
        EXPECT_EQ(Take(), (std::vector<std::u16string>{u"made", u"class px_console"}));
        ASSERT_EQ(Named.GetXMLDefined(), TRecordingXMLDefined::Last);
        // What the part asks its owner.
        IPXXMLDefinedOwner* Owner = TRecordingXMLDefined::Last->Owner;
        ASSERT_EQ(Owner, static_cast<IPXXMLDefinedOwner*>(&Named));
        EXPECT_EQ(Owner->GetXMLClassRegistry(), HWDB.GetXMLClassRegistry());
        EXPECT_TRUE(Owner->EvaluateCondition(u"PX_MODE=2"));
        EXPECT_EQ(Owner->GetPropertyManager(), Named.AsPropertyManager());
        EXPECT_EQ(Owner->GetProjectService(), nullptr);
        TPXIDProvider Unnamed(nullptr, 6, &Schema, nullptr, u"Static");
        TVAQClassInfo* Info = nullptr;
        std::unique_ptr<IVAQClass> Made(TPXIDProvider::Create(nullptr, Info));
        EXPECT_EQ(Take(), (std::vector<std::u16string>{u"made", u"made"})); // no class without a name
    }
    EXPECT_EQ(Take(), (std::vector<std::u16string>{u"freed", u"freed", u"freed"}));
    SetHWDBPort(nullptr);
    TPXIDProvider Creator(nullptr);
    EXPECT_EQ(TRecordingXMLDefined::Last->Owner->GetXMLClassRegistry(), nullptr);
}

TEST_F(PXXMLParts, IDProviderTakesUpItsClassAgainWhenThePartAsks) {
    TPXIDProvider Provider(nullptr, u"PX_CONSOLE", 5, ConsoleSchema(), nullptr);
    Take();
    // Before a hardware-database update the definition is looked up in any case.
    EXPECT_TRUE(Provider.BeforeHWInfoUpdate(1, 2));
    EXPECT_EQ(Take(), (std::vector<std::u16string>{u"reload forced"}));
    TakeUpXMLClass(&Provider);
    EXPECT_EQ(Take(), (std::vector<std::u16string>{u"reload"}));
    TRecordingXMLDefined::Reload = true;
    EXPECT_TRUE(Provider.BeforeHWInfoUpdate(1, 2));
    TakeUpXMLClass(&Provider);
    EXPECT_EQ(Take(), (std::vector<std::u16string>{u"reload forced", u"init group 0", u"reload", u"init group 0"}));
    TakeUpXMLClass(nullptr);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PXParts, IDProviderWithoutXMLDefinedPart) {
    ASSERT_EQ(GetXMLDefinedFactory(), nullptr);
    TPXIDProvider Provider(nullptr, u"PX_CONSOLE", 5, ConsoleSchema(), nullptr);
    EXPECT_EQ(Provider.GetXMLDefined(), nullptr);
    EXPECT_TRUE(Provider.BeforeHWInfoUpdate(1, 2));
    TakeUpXMLClass(&Provider);
}

// ---- stream names

class TStreamOwner : public TCat {
public:
    explicit TStreamOwner(IBlockObject* Parent) : TCat(Parent, 1) {
        GetOwnLabel().SetText(u"Input 1");
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(
            u"Stream", ttyp(&ClassID_TStreamNameID, TVAQVarParam(TVAQPropertyData(u""), TVAQPropertyData(int32_t{127}),
                                                                 TVAQPropertyData(int32_t{0x40}))))};
        AddProperties(Props);
    }
    TStreamNameID* Stream() { return dynamic_cast<TStreamNameID*>(GetPropValue<IVAQClass*>(u"Stream")); }
};

TEST_F(PXParts, BoundStreamNameChangesAndLogs) {
    vaqtest::TLogCapture Log(0x20000005);
    TTestProject Project;
    auto* Owner = new TStreamOwner(&Project);
    TStreamNameID* Stream = Owner->Stream();
    ASSERT_NE(Stream, nullptr);
    ASSERT_TRUE(Stream->IsBound());
    EXPECT_EQ(Project.StreamNames.size(), 1u);
    EXPECT_EQ(Stream->GetRegister(), &Project.StreamNames);
    EXPECT_EQ(Stream->SetStreamText(u"Studio A"), 1);
    EXPECT_EQ(Stream->GetText(), u"Studio A");
    EXPECT_EQ(Log.With(u"StreamID Input 1 changed to Studio A").size(), 1u);
    EXPECT_EQ(Stream->SetStreamText(u"Studio A"), 0);
    EXPECT_EQ(Log.With(u"changed to Studio A").size(), 1u);
    EXPECT_TRUE(Stream->IsSet());
    EXPECT_FALSE(Stream->IsAudioIDEmpty());
    delete Owner;
    EXPECT_EQ(Project.StreamNames.size(), 0u);
}

TEST_F(PXParts, UnboundStreamNameRecordsForUndoAndKeepsItsText) {
    vaqtest::TLogCapture Log(0x20000005);
    TTestProject Project;
    Roots.Root = &Project;
    auto* Owner = new TCat(&Project, 4);
    TStreamNameID Stream(Owner, 127, 0x40, nullptr);
    EXPECT_EQ(Project.StreamNames.size(), 1u);
    Project.Undo.BeginEdit();
    EXPECT_EQ(Stream.SetStreamText(u"Studio B"), 0);
    auto* Step = static_cast<TUndoStep*>(Project.Undo.GetLastStep());
    ASSERT_EQ(Step->SavedObjects.size(), 1u);
    EXPECT_EQ(Step->SavedObjects[0]->Description, u"TStreamNameID BeforeUpdate '(Cat 5)'");
    Project.Undo.EndEdit(u"Stream");
    EXPECT_EQ(Stream.GetText(), u"");
    EXPECT_TRUE(Log.With(u"StreamID").empty());
    EXPECT_FALSE(Stream.IsSet());
    EXPECT_TRUE(Stream.IsAudioIDEmpty());
    Roots.Root = nullptr;

    TStreamNameID Loose(nullptr, 32, 0x40, nullptr);
    EXPECT_EQ(Loose.GetRegister(), nullptr);
    EXPECT_EQ(Loose.SetStreamText(u"x"), 0);
}

TEST_F(PXParts, StreamNameClonesAndAudioAnswers) {
    TFakeDevice Device(nullptr);
    auto* Owner = new TCat(&Device, 4);
    TStreamNameID Stream(Owner, 127, 0x40 | 0x10 | 0x20, CharFilterFWCompliant);
    Stream.TBVarString2::SetText(u"Stü A");
    std::unique_ptr<IVAQClass> Copy(Stream.Clone());
    auto* Clone = dynamic_cast<TStreamNameID*>(Copy.get());
    ASSERT_NE(Clone, nullptr);
    EXPECT_EQ(Clone->GetMaxLength(), 127);
    EXPECT_EQ(Clone->GetFlags(), 0x50);
    EXPECT_EQ(Clone->GetFilter(), Stream.GetFilter());
    EXPECT_EQ(Clone->GetText(), u"Stü A");
    EXPECT_EQ(Clone->TBVarString2::GetOwner(), static_cast<IBlockObject*>(Owner));
    EXPECT_TRUE(IsSameClassID(*Clone->GetClassInfo()->GetClassID(), ClassID_TStreamNameID));

    for (int32_t Kind = -1; Kind < 70; ++Kind)
        EXPECT_EQ(Stream.AcceptsKind(Kind), Kind == 4 || Kind == 16) << Kind;
    EXPECT_EQ(Stream.GetKindLimit(), 63);
    EXPECT_EQ(Stream.GetGroupLimit(), 20);
    EXPECT_EQ(Stream.GetAudioDevice(), static_cast<IBaseDevice*>(&Device));
    EXPECT_FALSE(Stream.GetDistinguishingFlag());
    EXPECT_FALSE(Stream.SetLabel(u"x"));

    TVAQStreamNameIDDef Subscription(127, 0x40, nullptr);
    EXPECT_EQ(Subscription.GetKind(), 29);
    EXPECT_TRUE(IsSameClassID(*Subscription.GetClassID(), ClassID_TStreamNameID));
}

TEST_F(PXParts, StreamNameUtf8RoundTrips) {
    TStreamOwner Source(nullptr);
    Source.Stream()->SetStreamText(u"Stüdio Ω €");
    TStreamOwner Destination(nullptr);
    EXPECT_LT(Destination.CopyFromObject(&Source, nullptr), bfrFirstError);
    EXPECT_EQ(Destination.Stream()->GetText(), u"Stüdio Ω €");
}

// ---- id values

// An object with one property of each id value.
class TIDHolder : public TCat {
public:
    explicit TIDHolder(IBlockObject* Parent) : TCat(Parent, 1) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropHeld(u"Audio", ttyp(&ClassID_TAudioID)),
            PropHeld(u"Logic", ttyp(&ClassID_TLogicID)),
            PropHeld(u"Pot", ttyp(&ClassID_TPotID)),
            PropHeld(u"Plugin", ttyp(&Vaqdspinfo_ns::ClassID_TDSPPluginID)),
        };
        AddProperties(Props);
    }
    IBlockValue* Value(const char16_t* Name) { return dynamic_cast<IBlockValue*>(GetPropValue<IVAQClass*>(Name)); }
};

TEST_F(PXParts, IDValuesHaveTheirClassesAndRoundTripAsPropertyValues) {
    TVAQClassBroker& Broker = *GetClassBroker();
    const std::pair<const TVAQClassID*, TVAQClassCreateFunc> Classes[] = {
        {&ClassID_TAudioID, &TAudioID::Create},
        {&ClassID_TLogicID, &TLogicID::Create},
        {&ClassID_TPotID, &TPotID::Create},
        {&Vaqdspinfo_ns::ClassID_TDSPPluginID, &Vaqdspinfo_ns::TDSPPluginID::Create}};
    for (const auto& [ID, Create] : Classes)
        if (!Broker.IsRegistered(ID))
            Broker.Register(ID, Create, "id value");
    TValueRegister Register;
    TAudioID Audio(nullptr, &Register, u"a");
    TLogicID Logic(nullptr, &Register, u"l");
    TPotID Pot(nullptr, &Register);
    EXPECT_TRUE(IsSameClassID(*Audio.GetClassInfo()->GetClassID(), *FindPXClassID("TAudioID")));
    EXPECT_TRUE(IsSameClassID(*Logic.GetClassInfo()->GetClassID(), *FindPXClassID("TLogicID")));
    EXPECT_TRUE(IsSameClassID(*Pot.GetClassInfo()->GetClassID(), *FindPXClassID("TPotID")));
    EXPECT_TRUE(IsSameClassID(*TAudioID(Audio).GetClassInfo()->GetClassID(), ClassID_TAudioID));
    EXPECT_FALSE(Audio.IsSet());
    EXPECT_FALSE(Logic.RefersToAnything());

    TIDHolder Source(nullptr);
    const std::pair<const char16_t*, const char16_t*> Texts[] = {
        {u"Audio", u"0x00012345"}, {u"Logic", u"0x00000077"}, {u"Pot", u"0x00ABCDEF"}, {u"Plugin", u"0x2A"}};
    for (const auto& [Name, Text] : Texts) {
        ASSERT_NE(Source.Value(Name), nullptr) << Platform::Format(u"%s", Name).ToUtf8();
        Source.Value(Name)->SetAsText(Text);
    }
    TIDHolder Destination(nullptr);
    EXPECT_LT(Destination.CopyFromObject(&Source, nullptr), bfrFirstError);
    for (const auto& [Name, Text] : Texts) {
        UnicodeString Got, Want;
        Destination.Value(Name)->GetAsText(Got, false);
        Source.Value(Name)->GetAsText(Want, false);
        EXPECT_EQ(Got, Want) << UnicodeString(Name).ToUtf8();
        EXPECT_EQ(Got, Text) << UnicodeString(Name).ToUtf8();
    }
    EXPECT_EQ(BytesOf(Destination), BytesOf(Source));
}

} // namespace
