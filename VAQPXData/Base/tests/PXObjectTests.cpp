// Tests of the project object base: labels, constants, hardware-database updates, tags, passes, copies, logic
// references, provided ids, fader-selection repair and change records.
#include "TestSupport/PXTestDoubles.h"

#include "Platform/Streams.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQUtil/VAQChecksum.h"

#include <gtest/gtest.h>

#include <stdexcept>

// This file's own names, apart from those of the other test files built with it.
namespace pxobjecttests {

namespace {

using namespace pxtest;

class PXObject : public PXTest {};

// ---- labels

TEST_F(PXObject, DefaultLabelAndDisplayNameFollowTheShownNumber) {
    for (bool Numbered : {true, false}) {
        SCOPED_TRACE(Numbered);
        TPXObjectVec Vector(&TCat::ClassID, nullptr, 1, u"Cat", Numbered ? 0x80 : 0);
        auto* Cat = new TCat(&Vector, 3);
        Vector.InsertElem(InvalidIndex, Cat, false);
        EXPECT_EQ(Cat->GetLabel(), Numbered ? u"(Cat 3)" : u"(Cat 4)");
        EXPECT_EQ(Cat->GetDisplayName(), Numbered ? u"Cat 3 " : u"Cat 4 ");
        EXPECT_EQ(Cat->GetName(), Cat->GetDisplayName());
        Cat->GetOwnLabel().SetText(u"Tabby");
        EXPECT_EQ(Cat->GetLabel(), u"Tabby");
    }
    TCat Loose(nullptr, 3);
    EXPECT_EQ(Loose.GetDefaultLabel(), u"(Cat 4)");
}

TEST_F(PXObject, SetLabelRecordsInAnOpenStepOnlyWithAProject) {
    TTestProject Project;
    Roots.Root = &Project;
    auto* Cat = new TCat(&Project, 5);
    Project.Undo.BeginEdit();
    EXPECT_TRUE(Cat->SetLabel(u"Tom"));
    EXPECT_EQ(Project.Undo.CountSavedInCurrent(Cat), 1u);
    auto* Step = static_cast<TUndoStep*>(Project.Undo.GetLastStep());
    ASSERT_EQ(Step->SavedObjects.size(), 1u);
    EXPECT_EQ(Step->SavedObjects[0]->Description, u"Set '(Cat 6)'.'Label'='Tom'");
    Project.Undo.EndEdit(u"Rename");

    TCat Loose(nullptr, 1);
    EXPECT_EQ(Loose.GetUndoManager(), nullptr);
    EXPECT_TRUE(Loose.SetLabel(u"Felix"));
    EXPECT_EQ(Loose.GetLabel(), u"Felix");
    Roots.Root = nullptr;
}

// ---- constants

struct TConstCase {
    const char* Name;
    std::function<void(TFakeDevice&, TFakeUnit&, TFakeFitter&, TFakeHWDB&, TFakeTable&)> Setup;
    uint32_t Flags;
    int32_t Default;
    int32_t Expected;
};

TEST_F(PXObject, GetConstTakesTheFirstSourceThatAnswers) {
    const std::u16string Key = u"RESOURCE.MAX_FADER_CHS";
    const uint32_t Crc = OverrideKeyOf(Key);
    EXPECT_EQ(Crc, 0xDEFA4786u);
    std::u16string Text;
    for (int Length = 0; Length < 40; ++Length, Text.push_back(char16_t(0x41 + Length * 977)))
        EXPECT_EQ(OverrideKeyOf(Text), Vaqutil_ns::Crc32Buffer(Text.data(), Text.size() * 2)) << Length;
    auto All = [&](TFakeDevice& D, TFakeUnit&, TFakeFitter& F, TFakeHWDB& H, TFakeTable& T) {
        D.Overrides[Crc] = 1;
        F.Resources[Key] = {2, 4};
        H.PartDefines[Key] = {3, 4};
        F.Globals[Key] = {4, 1};
        H.Defines[Key] = {5, 4};
        T.Values[Key] = 6;
    };
    const TConstCase Cases[] = {
        {"override first", All, 0, 9, 1},
        {"flag 2 skips the override", All, gcfNoOverride, 9, 2},
        {"part resource only at fitting state 4",
         [&](auto& D, auto& U, auto& F, auto& H, auto& T) {
             All(D, U, F, H, T);
             D.Overrides.clear();
             D.FittingState = 3;
         },
         0, 9, 3},
        {"flag 1 asks the part resource at any state",
         [&](auto& D, auto& U, auto& F, auto& H, auto& T) {
             All(D, U, F, H, T);
             D.Overrides.clear();
             D.FittingState = 3;
         },
         gcfAnyFittingState, 9, 2},
        {"no part resource while the unit initialises",
         [&](auto& D, auto& U, auto& F, auto& H, auto& T) {
             All(D, U, F, H, T);
             D.Overrides.clear();
             U.Initialising = true;
         },
         gcfAnyFittingState, 9, 3},
        {"undefined part resource is skipped",
         [&](auto& D, auto& U, auto& F, auto& H, auto& T) {
             All(D, U, F, H, T);
             D.Overrides.clear();
             F.Resources[Key] = {0x7FFFFFFF, 4};
         },
         0, 9, 3},
        {"part sources only on consoles",
         [&](auto& D, auto& U, auto& F, auto& H, auto& T) {
             All(D, U, F, H, T);
             D.Overrides.clear();
             D.Kind = 4;
         },
         0, 9, 4},
        {"part define of kind 1 does not count",
         [&](auto& D, auto& U, auto& F, auto& H, auto& T) {
             All(D, U, F, H, T);
             D.Overrides.clear();
             F.Resources.clear();
             H.PartDefines[Key] = {3, 1};
         },
         0, 9, 4},
        {"global constant of any kind but 0",
         [&](auto& D, auto& U, auto& F, auto& H, auto& T) {
             All(D, U, F, H, T);
             D.Kind = 4;
             D.Overrides.clear();
             F.Globals[Key] = {0, 3};
         },
         0, 9, 0},
        {"hardware define of kind 4",
         [&](auto& D, auto& U, auto& F, auto& H, auto& T) {
             All(D, U, F, H, T);
             D.Kind = 4;
             D.Overrides.clear();
             F.Globals.clear();
         },
         0, 9, 5},
        {"hardware define of another kind falls through",
         [&](auto& D, auto& U, auto& F, auto& H, auto& T) {
             All(D, U, F, H, T);
             D.Kind = 4;
             D.Overrides.clear();
             F.Globals.clear();
             H.Defines[Key] = {5, 1};
         },
         0, 9, 6},
        {"table 0 with default 5 gives 5", [](auto&, auto&, auto&, auto&, auto&) {}, 0, 5, 5},
        {"table 0 with default 0 gives 0", [](auto&, auto&, auto&, auto&, auto&) {}, 0, 0, 0},
    };
    for (const TConstCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TFakeHWDB Hwdb;
        TFakeTable ConstTable;
        SetHWDBPort(&Hwdb);
        SetConstantsTable(&ConstTable);
        TFakeFitter Fitter;
        TFakeDevice Device(nullptr);
        Device.Fitter = &Fitter;
        auto* Unit = new TFakeUnit(&Device, 12);
        auto* Cat = new TCat(Unit, 1);
        Case.Setup(Device, *Unit, Fitter, Hwdb, ConstTable);
        EXPECT_EQ(Cat->GetConst(u"resource.max_fader_chs", nullptr, Case.Default, Case.Flags), Case.Expected);
    }
    SetHWDBPort(&HWDB);
    SetConstantsTable(&Table);
}

TEST_F(PXObject, GetConstWithoutDeviceGoesToTheDefineAndTheTable) {
    TCat Cat(nullptr, 1);
    HWDB.Defines[u"RESOURCE.X"] = {11, 4};
    EXPECT_EQ(Cat.GetConst(u"Resource.X", nullptr, 0, 0), 11);
    Table.Values[u"RESOURCE.Y"] = 12;
    EXPECT_EQ(Cat.GetConst(u"resource.y", nullptr, 3, 0), 12);
    EXPECT_EQ(Table.LastKey, u"RESOURCE.Y");
    EXPECT_EQ(Table.LastContext, static_cast<IPXObject*>(&Cat));
    // Keys of every shape are answered without a throw.
    const std::u16string Keys[] = {u"", u"NODOT", std::u16string(4096, u'k'), u"RESOURCE.Ω€ß", u"ümlaut.key"};
    for (const std::u16string& Key : Keys)
        EXPECT_NO_THROW(EXPECT_EQ(Cat.GetConst(Key, nullptr, 7, 0), 7));
}

TEST_F(PXObject, GetConstLogsItsSourceOnlyAtLevelSix) {
    const std::u16string Key = u"RESOURCE.A";
    for (uint32_t Level : {5u, 6u}) {
        vaqtest::TLogCapture Log(0x2000 | Level);
        TFakeFitter Fitter;
        TFakeDevice Device(nullptr);
        Device.Fitter = &Fitter;
        auto* Unit = new TFakeUnit(&Device, 12);
        auto* Cat = new TCat(Unit, 1);
        const std::pair<TKindedValue, const char16_t*> Values[] = {
            {{0x7FFFFFFA, 4}, u"value=/"}, {{0x7FFFFFFE, 1}, u"value=*"}, {{42, 4}, u"value=42"}};
        for (const auto& [Value, Text] : Values) {
            Fitter.Resources[Key] = Value;
            Cat->GetConst(Key, nullptr, 0, 0);
            EXPECT_EQ(Log.With(Text).size(), Level == 6 ? 1u : 0u) << Level;
        }
        Fitter.Resources.clear();
        Device.Kind = 4;
        Fitter.Globals[Key] = {0, 0};
        HWDB.Defines[Key] = {0, 0};
        Cat->GetConst(Key, nullptr, 0, 0);
        EXPECT_EQ(Log.With(u"GetConst: <RESOURCE.A> source=PART_RESOURCE value=42").size(), Level == 6 ? 1u : 0u);
        EXPECT_TRUE(Log.With(u"value=?").empty());
        HWDB.Defines.clear();
    }
}

// ---- hardware database update

TEST_F(PXObject, HWInfoUpdateVisitsChildrenAndVectorElements) {
    vaqtest::TLogCapture Log(0x2005);
    TCat Root(nullptr, 1, true);
    Root.VisitChildren = true;
    auto* Child = new TCat(&Root, 2);
    auto* Element = dynamic_cast<TCat*>(Root.Items->Add(InvalidIndex));
    ASSERT_NE(Element, nullptr);
    Element->SetID(4, sidQuiet);
    EXPECT_TRUE(Root.HWInfoUpdate(1, 2));
    EXPECT_EQ(Child->Updates, 1);
    EXPECT_EQ(Element->Updates, 1);
    EXPECT_EQ(Log.With(u"Updated object: Cat 3 ").size(), 1u);
    EXPECT_EQ(Log.With(u"Updated object: Cat 5 ").size(), 1u);

    Child->AcceptUpdate = false;
    EXPECT_FALSE(Child->HWInfoUpdate(1, 2));
}

// ---- tags

TEST_F(PXObject, TagsOnlyForTaggableClassesInAProject) {
    TTestProject Project;
    Roots.Root = &Project;
    auto* Key = new TCat(&Project, 5);
    Key->SetClassInfo(FindPXClassID("TKey"));
    EXPECT_TRUE(Key->IsTaggableClass());

    EXPECT_EQ(Key->GetObjectTag(false), nullptr);
    EXPECT_EQ(Project.Undo.GetLastStep(), nullptr);
    IObjectTag* Tag = Key->GetObjectTag(true);
    ASSERT_NE(Tag, nullptr);
    ASSERT_NE(Project.Undo.GetLastStep(), nullptr);
    UnicodeString History;
    Project.Undo.GetHistoryText(History, 0);
    EXPECT_NE(History.find(u"Add new object tag"), UnicodeString::npos) << History.ToUtf8();
    auto* Step = static_cast<TUndoStep*>(Project.Undo.GetLastStep());
    ASSERT_FALSE(Step->SavedObjects.empty());
    EXPECT_EQ(Step->SavedObjects.back()->Description, u"Assign new object tag '(Cat 6)'");
    EXPECT_EQ(Key->GetObjectTag(false), Tag);

    // An empty tag: kept by ClearTag, deleted by DeleteTagIfEmpty.
    EXPECT_FALSE(Key->HasTag());
    EXPECT_FALSE(Key->ClearTag());
    EXPECT_TRUE(Key->DeleteTagIfEmpty());
    EXPECT_EQ(Key->GetObjectTag(false), nullptr);
    // A described tag: the reverse.
    Key->GetObjectTag(true)->GetDescription()->SetText(u"desk");
    EXPECT_TRUE(Key->HasTag());
    EXPECT_FALSE(Key->DeleteTagIfEmpty());
    EXPECT_TRUE(Key->ClearTag());
    EXPECT_EQ(Key->GetObjectTag(false), nullptr);

    auto* Plain = new TCat(&Project, 6);
    EXPECT_FALSE(Plain->IsTaggableClass());
    EXPECT_EQ(Plain->GetObjectTag(true), nullptr);
    static constexpr TVAQClassID Extra{0xE62A527D, 0x7F7D, 0x4E6D, {0x8D, 0x7C, 0x45, 0xB1, 0x3F, 0xB7, 0xBE, 0x9E}};
    Plain->SetClassInfo(&Extra);
    EXPECT_TRUE(Plain->IsTaggableClass());

    TCat Loose(nullptr, 1);
    Loose.SetClassInfo(FindPXClassID("TKey"));
    EXPECT_EQ(Loose.GetObjectTag(true), nullptr);
    EXPECT_FALSE(Loose.HasTag());
    Roots.Root = nullptr;
}

TEST_F(PXObject, TheTaggableSetHasItsFortyClasses) {
    size_t Count = 0;
    TCat Cat(nullptr, 1);
    for (const TPXClassEntry& Entry : GetPXClassTable()) {
        Cat.SetClassInfo(&Entry.ID);
        Count += Cat.IsTaggableClass() ? 1 : 0;
    }
    EXPECT_EQ(GetPXClassTable().size(), 136u);
    EXPECT_EQ(Count, 39u);
}

// ---- search properties

TEST_F(PXObject, SearchPropertiesLeaveOutTheExcludedNamesWhateverTheirCase) {
    // The text is read once per process: this is the only test that asks for it.
    HWDB.Texts[u"ExcludeSearchProps"] = u"level;pFaderSel";
    TCat Cat(nullptr, 1);
    TObjectsList List;
    EXPECT_TRUE(Cat.ListSearchProps(List));
    std::vector<std::u16string> Names;
    for (const TListObject& Entry : List)
        Names.push_back(Entry.GetName());
    EXPECT_EQ(Names, (std::vector<std::u16string>{u"Label", u"Mode"}));
}

// ---- tree parent

// A virtual mixer that shows the elements of some containers under nodes of its own.
class TFakeMixer : public IVirtualMixer {
public:
    uint8_t GetMixerNumber() override { return 3; }
    IBlockObject* GetContainerNode(IBlockObject* Container) override {
        auto It = Nodes.find(Container);
        return It != Nodes.end() ? It->second : nullptr;
    }
    IBlockObject* GetUnitNode() override { return UnitNode; }
    IBlockObject* AsMixerBlockObject() override { return &Self; }
    TCat Self{nullptr, 90};
    std::map<IBlockObject*, IBlockObject*> Nodes;
    IBlockObject* UnitNode = nullptr;
};

template <class TBase>
class TVirtual : public TBase, public IVirtualMixerVirtualChild {
public:
    TVirtual(IBlockObject* Parent, uint8_t MixerNumber) : TBase(Parent, 1), Number(MixerNumber) {}
    uint8_t GetMixerID() override { return Number; }
    uint8_t Number;
};

TEST_F(PXObject, TreeParentIsTheVirtualMixersNodeOfTheObject) {
    TFakeMixer Mixer;
    TCat ContainerNode(nullptr, 80), UnitNode(nullptr, 81);
    TVirtual<TCat> Outside(nullptr, 3);
    TFakeDevice Device(nullptr); // owns the objects made below
    Device.Mixers[3] = &Mixer;
    Device.Mixers[255] = &Mixer; // 255 names no mixer, whatever the device answers
    auto* Container = new TCat(&Device, 2);
    auto* OtherContainer = new TCat(&Device, 3);
    Mixer.Nodes[Container] = &ContainerNode;
    auto* Plain = new TCat(Container, 1);
    auto* Shown = new TVirtual<TCat>(Container, 3);
    auto* Elsewhere = new TVirtual<TCat>(OtherContainer, 3);
    auto* NoMixer = new TVirtual<TCat>(Container, 4);
    auto* None = new TVirtual<TCat>(Container, 255);
    auto* Unit = new TVirtual<TFakeUnit>(OtherContainer, 3);
    auto* UnitInContainer = new TVirtual<TFakeUnit>(Container, 3);

    EXPECT_EQ(Plain->GetTreeParent(), Container);
    EXPECT_EQ(Shown->GetTreeParent(), &ContainerNode);
    EXPECT_EQ(UnitInContainer->GetTreeParent(), &ContainerNode); // the element container first
    EXPECT_EQ(Elsewhere->GetTreeParent(), &Mixer.Self);
    EXPECT_EQ(Unit->GetTreeParent(), &Mixer.Self); // the mixer shows no unit node
    Mixer.UnitNode = &UnitNode;
    EXPECT_EQ(Unit->GetTreeParent(), &UnitNode);
    EXPECT_EQ(Elsewhere->GetTreeParent(), &Mixer.Self);
    EXPECT_EQ(NoMixer->GetTreeParent(), Container);
    EXPECT_EQ(None->GetTreeParent(), Container);
    EXPECT_EQ(Outside.GetTreeParent(), nullptr);
}

// ---- passes

TEST_F(PXObject, PassesRunWithIDChecksOffAndRestoreThemAlsoOnThrow) {
    TTestProject Project;
    auto* Cat = new TCat(&Project, 5);
    const int32_t Before = Project.Register.GetNoIDCheckCount();
    int32_t During = -1;
    Passes.Hook = [&] { During = Project.Register.GetNoIDCheckCount(); };
    EXPECT_TRUE(Cat->ValidData());
    EXPECT_EQ(During, Before + 1);
    Passes.Count = 2;
    EXPECT_FALSE(Cat->ValidData());
    Cat->LocalizeIDs(true);
    EXPECT_FALSE(Cat->FixData(nullptr));
    EXPECT_EQ(Passes.Calls, (std::vector<std::u16string>{u"validate Project", u"validate Project",
                                                         u"localize PXObject 1", u"fix Project"}));
    EXPECT_EQ(Project.Register.GetNoIDCheckCount(), Before);

    Passes.Hook = [] { throw std::runtime_error("pass failed"); };
    EXPECT_THROW(Cat->ValidData(), std::runtime_error);
    EXPECT_THROW(Cat->FixData(nullptr), std::runtime_error);
    EXPECT_THROW(Cat->LocalizeIDs(false), std::runtime_error);
    EXPECT_EQ(Project.Register.GetNoIDCheckCount(), Before);
}

TEST_F(PXObject, FixDataDropsLoadableToMessagesOfSnapshots) {
    TCat Cat(nullptr, 1);
    Passes.Messages = {{&ClassID_TMixerSnapshot, u"LoadableTo", u"dropped"},
                       {&ClassID_TMixerSnapshot, u"Name", u"kept 1"},
                       {&TCat::ClassID, u"LoadableTo", u"kept 2"}};
    std::vector<TPXResultMessage> Results;
    EXPECT_TRUE(Cat.FixData(&Results));
    ASSERT_EQ(Results.size(), 2u);
    EXPECT_EQ(Results[0].Text, u"kept 1");
    EXPECT_EQ(Results[1].Text, u"kept 2");
    SetModelPasses(nullptr);
    EXPECT_TRUE(Cat.ValidData());
    EXPECT_FALSE(Cat.FixData(&Results));
}

// ---- copies

TEST_F(PXObject, CopyFromTakesTheDataAndKeepsIDAndFlags) {
    TCat Source(nullptr, 4, true);
    Source.Level = -17;
    Source.GetOwnLabel().SetText(u"Ω Tabby €");
    for (uint32_t ID : {1u, 9u}) {
        auto* Item = dynamic_cast<TCat*>(Source.Items->Add(InvalidIndex));
        Item->SetID(ID, sidQuiet);
        Item->Level = static_cast<int32_t>(ID);
    }
    TCat Destination(nullptr, 8, true);
    Destination.SetBlockFlags(0x200);
    EXPECT_LT(Destination.CopyFromObject(&Source, nullptr), bfrFirstError);
    EXPECT_EQ(Destination.GetID(), 8u);
    EXPECT_EQ(Destination.GetOwnLabel().GetText(), u"Ω Tabby €");
    EXPECT_EQ(Destination.Items->Size(), 2u);
    Destination.SetID(4, sidQuiet);
    EXPECT_EQ(BytesOf(Destination), BytesOf(Source));
    EXPECT_EQ(Destination.GetBlockFlags(), 0x200);
    EXPECT_EQ(Source.GetBlockFlags(), 0);
    EXPECT_EQ(ProjectFileVersion.FileVersionRead.GetValue(), 0u);

    EXPECT_GE(Destination.CopyFromObject(nullptr, nullptr), bfrFirstError);
    EXPECT_GE(Destination.ReadFromStream(nullptr, nullptr), bfrFirstError);
}

TEST_F(PXObject, BadStreamsLeaveTheObjectAsItWas) {
    TCat Source(nullptr, 4, true);
    Source.Level = 99;
    Source.GetOwnLabel().SetText(u"Source label");
    for (uint32_t ID : {1u, 2u})
        Source.Items->Add(InvalidIndex)->SetID(ID, sidQuiet);
    Platform::TMemoryStream Good;
    ASSERT_LT(Source.WriteToStream(&Good, nullptr), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Good.Memory());
    const std::vector<uint8_t> Valid(Data, Data + Good.Size());

    TCat Destination(nullptr, 8, true);
    Destination.Level = 5;
    Destination.GetOwnLabel().SetText(u"Mine");
    Destination.Items->Add(InvalidIndex)->SetID(3, sidQuiet);
    const std::vector<uint8_t> Before = BytesOf(Destination);

    auto Check = [&](const std::vector<uint8_t>& Bytes, const std::string& Name) {
        SCOPED_TRACE(Name);
        Platform::TMemoryStream Stream;
        Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        EXPECT_GE(Destination.ReadFromStream(&Stream, nullptr), bfrFirstError);
        EXPECT_EQ(BytesOf(Destination), Before);
        EXPECT_EQ(Destination.GetBlockFlags(), 0);
    };
    for (size_t Length = 0; Length < Valid.size(); ++Length)
        Check(std::vector<uint8_t>(Valid.begin(), Valid.begin() + static_cast<std::ptrdiff_t>(Length)),
              "truncated at " + std::to_string(Length));
    std::vector<uint8_t> BigSize = Valid;
    BigSize[8] = 0x7F; // the root block's size
    Check(BigSize, "block size beyond the end");

    // An element whose class was never registered.
    TCat Stranger(nullptr, 4, true);
    static constexpr TVAQClassID Unknown{0x0BADC1A5, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 9}};
    auto* Odd = new TPXObjectVec(&Unknown, &Stranger, 7, u"Cat", 0);
    Stranger.Items->SetParent(nullptr);
    delete Stranger.Items;
    Stranger.Items = Odd;
    Odd->InsertElem(InvalidIndex, new TCat(Odd, 1), false);
    Platform::TMemoryStream Other;
    ASSERT_LT(Stranger.WriteToStream(&Other, nullptr), bfrFirstError);
    TCat Receiver(nullptr, 8, false);
    Receiver.Items = new TPXObjectVec(&Unknown, &Receiver, 7, u"Cat", 0);
    const std::vector<uint8_t> ReceiverBefore = BytesOf(Receiver);
    EXPECT_GE(Receiver.ReadFromStream(&Other, nullptr), bfrFirstError);
    EXPECT_EQ(BytesOf(Receiver), ReceiverBefore);
}

// ---- references and provided ids

class TFakeLogicID : public ILogicID {
public:
    bool RefersToAnything() override { return Refers; }
    IBaseDevice* GetOwnerDevice() override { return Owner; }
    IBaseDevice* GetTargetDevice() override { return Target; }
    bool IsSelfCompatible() override { return SelfCompatible; }
    bool ReachLogicFor(IBaseDevice*, uint8_t& Number) override {
        Number = Reached;
        return Reaches;
    }
    uint8_t GetProviderNumber() override { return Provider; }
    bool Refers = true;
    IBaseDevice* Owner = nullptr;
    IBaseDevice* Target = nullptr;
    bool SelfCompatible = false;
    bool Reaches = true;
    uint8_t Reached = 1;
    uint8_t Provider = 1;
};

TEST_F(PXObject, CanReferenceFollowsItsSixSteps) {
    TFakeDevice Own(nullptr, 1), Other(nullptr, 2);
    auto* InDevice = new TCat(&Own, 3);
    TCat Outside(nullptr, 4);
    struct TCase {
        const char* Name;
        bool NullB, Refers;
        IBaseDevice *OwnerA, *TargetB;
        bool InsideDevice, OwnReceives, OtherSends;
        bool Expected;
    };
    const TCase Cases[] = {
        {"null referenced value", true, true, &Own, &Other, true, true, true, false},
        {"refers to nothing", false, false, &Own, &Other, true, false, false, true},
        {"same device", false, true, &Own, &Own, true, false, false, true},
        {"target without device", false, true, &Own, nullptr, true, false, false, true},
        {"outside a device, target sends", false, true, &Own, &Other, false, false, true, true},
        {"outside a device, target does not send", false, true, &Own, &Other, false, true, false, false},
        {"receiver and sender", false, true, &Own, &Other, true, true, true, true},
        {"receiver only", false, true, &Own, &Other, true, true, false, false},
        {"sender only", false, true, &Own, &Other, true, false, true, false},
        {"no device of a", false, true, nullptr, &Other, true, true, true, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TFakeLogicID A, B;
        A.Owner = Case.OwnerA;
        B.Refers = Case.Refers;
        B.Target = Case.TargetB;
        Own.Receives = Case.OwnReceives;
        Other.Sends = Case.OtherSends;
        TPXObject& Asker = Case.InsideDevice ? static_cast<TPXObject&>(*InDevice) : Outside;
        EXPECT_EQ(Asker.CanReference(&A, Case.NullB ? nullptr : &B), Case.Expected);
    }
    TFakeLogicID A, B;
    EXPECT_TRUE(Outside.IsCompatibleRef(nullptr, &B));
    EXPECT_TRUE(Outside.IsCompatibleRef(&A, &B));
    B.Provider = 2;
    EXPECT_FALSE(Outside.IsCompatibleRef(&A, &B));
    A.Reaches = false;
    EXPECT_FALSE(Outside.IsCompatibleRef(&A, &B));
    B.SelfCompatible = true;
    EXPECT_TRUE(Outside.IsCompatibleRef(&A, &B));
    EXPECT_EQ(Outside.GetItemIDRef(u"Missing"), nullptr);
    EXPECT_EQ(Outside.GetItemIDRef(u"Level"), nullptr);
    EXPECT_EQ(Outside.GetReferencedObject(u"Missing"), nullptr);
    EXPECT_EQ(InDevice->GetDevice(), static_cast<IBaseDevice*>(&Own));
    EXPECT_EQ(InDevice->GetAllocProvider(), static_cast<IAllocProvider*>(&Own));
    EXPECT_EQ(Own.GetDevice(), nullptr);
}

struct TProvider : public ILogicProviderID, public IPotProviderID, public IAudioIDProvider {
    explicit TProvider(std::u16string Text, bool Second = false) : Text(std::move(Text)), Second(Second) {}
    IPXObject* GetOwner() override { return nullptr; }
    UnicodeString GetProviderText() override { return Text; }
    using ILogicProviderID::GetText;
    UnicodeString GetText(bool, bool) override { return Text; }
    bool IsSecondProvider() override { return Second; }
    std::u16string Text;
    bool Second;
};

class TProviding : public TCat, public ILogicIDProviding, public IPotIDProviding, public ISignalProvidingObject {
public:
    TProviding(IBlockObject* Parent, uint32_t ID, bool WithItems, std::u16string Tag)
        : TCat(Parent, ID, WithItems),
          Logic(Tag + u"L"),
          Pot(Tag + u"P"),
          Audio1(Tag + u"A1"),
          Audio2(Tag + u"A2", true) {}
    uint32_t GetLogicProviderCount(uint32_t Selector) override { return Selector; }
    ILogicProviderID* GetLogicProvider(uint32_t, uint32_t) override { return &Logic; }
    uint32_t GetPotProviderCount(uint32_t) override { return 1; }
    IPotProviderID* GetPotProvider(uint32_t, uint32_t) override { return &Pot; }
    uint32_t GetAudioIDProviderCount() override { return 2; }
    IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) override { return Index == 0 ? &Audio2 : &Audio1; }
    TProvider Logic, Pot, Audio1, Audio2;
};

TEST_F(PXObject, ListProvidedIDsInOrderAndIntoChildrenAndElements) {
    TProviding Root(nullptr, 1, true, u"r");
    new TProviding(&Root, 2, false, u"c");
    auto* Element = new TProviding(Root.Items, 3, false, u"e");
    Root.Items->InsertElem(InvalidIndex, Element, false);
    TObjectsList List;
    Root.ListProvidedIDs(&List, 1, false);
    std::vector<std::pair<std::u16string, uint32_t>> Got;
    for (const TListObject& Entry : List)
        Got.emplace_back(Entry.GetName(), Entry.tag);
    EXPECT_EQ(Got,
              (std::vector<std::pair<std::u16string, uint32_t>>{{u"rL", 3}, {u"rP", 4}, {u"rA2", 2}, {u"rA1", 1}}));
    List.Clear();
    Root.ListProvidedIDs(&List, 0, true);
    Got.clear();
    for (const TListObject& Entry : List)
        Got.emplace_back(Entry.GetName(), Entry.tag);
    EXPECT_EQ(Got, (std::vector<std::pair<std::u16string, uint32_t>>{{u"rP", 4},
                                                                     {u"rA2", 2},
                                                                     {u"rA1", 1},
                                                                     {u"eP", 4},
                                                                     {u"eA2", 2},
                                                                     {u"eA1", 1},
                                                                     {u"cP", 4},
                                                                     {u"cA2", 2},
                                                                     {u"cA1", 1}}));
    TCat Plain(nullptr, 1);
    TObjectsList Empty;
    Plain.ListProvidedIDs(&Empty, 1, false);
    EXPECT_TRUE(Empty.empty());
    Plain.ListProvidedIDs(nullptr, 1, true);
}

// ---- fader selection

TEST_F(PXObject, FixPFaderSelRepairsByKindAndDevice) {
    struct TCase {
        uint16_t Value;
        bool WithDevice;
        uint16_t Expected;
        uint8_t Mode;
    };
    const TCase Cases[] = {
        {0x00FD, true, 0x40FC, 0},  {0x00FD, false, 0x40FC, 0}, {0x0005, true, 0x0005, 0}, {0x0006, true, 0x40FC, 0},
        {0x0006, false, 0x0006, 0}, {0x4012, true, 0x4012, 0},  {0x8007, true, 0x8007, 0}, {0x8005, true, 0x40FC, 0},
        {0x8005, false, 0x8005, 0}, {0xC0FF, true, 0xC0FF, 1},  {0xC0FE, true, 0xC0FE, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Value);
        TFakeDevice Device(nullptr);
        Device.FirstList = {5};
        Device.SecondList = {7};
        TCat Loose(nullptr, 1);
        TCat* Key = Case.WithDevice ? new TCat(&Device, 2) : &Loose;
        Key->PFaderSel = Case.Value;
        FixPFaderSel(Key);
        EXPECT_EQ(Key->PFaderSel, Case.Expected);
        EXPECT_EQ(Key->Mode, Case.Mode);
    }
    FixPFaderSel(nullptr);
}

// ---- change records through the property system

TEST_F(PXObject, PropertyChangesInAnEditOperationAreUndone) {
    TTestProject Project;
    Roots.Root = &Project;
    auto* Cat = new TCat(&Project, 5);
    Cat->Level = 3;
    EXPECT_EQ(Cat->GetChangeRecorder(), static_cast<IVAQChangeRecorder*>(&Project.Recorder));
    const std::vector<uint8_t> Before = BytesOf(*Cat);

    Cat->SetPropValue(u"Level", int32_t(8));
    EXPECT_EQ(Cat->Level, 8);
    EXPECT_EQ(Project.Undo.GetLastStep(), nullptr);
    Cat->SetPropValue(u"Level", int32_t(3));

    Project.Undo.BeginEdit();
    Cat->SetPropValue(u"Level", int32_t(9));
    Project.Undo.EndEdit(u"Edit level");
    EXPECT_EQ(Cat->Level, 9);
    ASSERT_TRUE(Project.Undo.Undo()) << Project.Undo.GetLastError().ToUtf8();
    EXPECT_EQ(BytesOf(*Cat), Before);
    Roots.Root = nullptr;

    TCat Loose(nullptr, 1);
    EXPECT_EQ(Loose.GetChangeRecorder(), nullptr);
}

} // namespace

} // namespace pxobjecttests
