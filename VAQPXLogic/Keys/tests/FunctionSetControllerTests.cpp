// Tests of the encoder function-set controller over real keys of the sample definitions: the key a master selects,
// the 28 bus rows from the key's entries and the template, the cell texts, and the picks that store or remove a
// bus's entry in one undo step each.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"

#include "VAQData/Properties/VAQProperty.h"

#include "VAQPXData/Logic/VAQParserSeams.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/Keys/EditControllerFEFunctionSet.h"
#include "VAQPXLogic/Keys/KeysControllerClasses.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include <gmock/gmock.h>

#include <numeric>

namespace functionsettests {

namespace {

using namespace keystest;
using Pxd_ns::TEditControllerFEFunctionSet;

constexpr uint32_t EncFctSet = 40980;
constexpr uint32_t FaderEncFctSet = 40981;
constexpr uint32_t EQGain = 1;
constexpr uint32_t VarFilterFreq = 2;
constexpr uint32_t AuxLevel = 3;
constexpr uint32_t DontChange = 65535;

// The application as the controllers see it: its window and messages, and the project it has open.
class TProjectApp : public ectest::TAppDouble, public Pxd_ns::IVAQPXAppBase {
public:
    IVAQApp* AsAppAPI() override { return this; }
    Pxd_ns::IPXAppProjectManager* GetProjManager() override { return nullptr; }
    Pxd_ns::IPXProject* GetActiveProject() override { return Project; }
    uint32_t GetProjectVersion() override { return 0; }
    Bo_ns::IItemRegister* GetActiveItemRegister() override { return nullptr; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return nullptr; }
    void* GetConfig() override { return nullptr; }
    void SetHWDBStartOption(uint32_t, bool) override {}
    Pxd_ns::IPXProject* Project = nullptr;
};

// A master: the rows a test gives it.
class TMaster : public ectest::TTestController {
public:
    TMaster() : TTestController(nullptr, nullptr, 0x0112006A) {}
    std::vector<Bo_ns::TListObject> Rows;
    void Show(std::vector<Bo_ns::TListObject> NewRows, std::vector<int32_t> Selected) {
        Rows = std::move(NewRows);
        UpdateObjectsList();
        ClearSelection(false);
        SetSelectionIndices(Selected, {}, true);
    }

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) override {
        if (Parent == nullptr)
            for (const Bo_ns::TListObject& Row : Rows)
                List.push_back(Row);
    }
};

class FunctionSetController : public KeysTest {
protected:
    void SetUp() override {
        KeysTest::SetUp();
        ASSERT_TRUE(Hardware->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
        Root->UpdateGlobalIDProviders();
        PreviousEngine = SetXMLExpressionEngine(Vaqparser::GetProcessExpressionEngine());
        App = std::make_unique<TProjectApp>();
        App->Project = Root.get();
        Unit = AddUnit(5, 0, 1);
        Unit->Mixer = 0;
        Master = std::make_unique<TMaster>();
        Master->Initialize();
        Master->SetEditMode(EC_ns::cmEdit);
    }
    void TearDown() override {
        Ctl.reset();
        Master.reset();
        RemoveUnits();
        Unit.reset();
        App.reset();
        SetXMLExpressionEngine(PreviousEngine);
        KeysTest::TearDown();
    }
    void Make() {
        Ctl = std::make_unique<TEditControllerFEFunctionSet>(nullptr, nullptr);
        Ctl->Initialize();
        Ctl->SetEditMode(EC_ns::cmEdit);
    }
    // A key of the unit with the function.
    TKey* SetKey(uint32_t Number, uint32_t Function) {
        TKey* Key = Unit->Side->AddKey(Number);
        EXPECT_NE(Key, nullptr);
        if (Key != nullptr)
            Key->SetPropValue(u"FunctionID", Function);
        return Key;
    }
    // The master selects the key; the controller follows it.
    void Follow(TKey* Key) {
        Master->Show({Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Key), 1)}, {0});
        Ctl->SetRmtEC(Master.get());
    }
    UnicodeString Cell(int32_t Row, int32_t Column) { return Ctl->GetCellText(Ctl->GetObjectAt(Row), Column); }
    size_t Steps() {
        std::vector<TUndoHistoryLine> Lines;
        dynamic_cast<TUndoManager*>(Undo)->ListHistory(Lines, 0);
        return Lines.size();
    }

    Pxd_ns::IPXExpressionEngine* PreviousEngine = nullptr;
    std::unique_ptr<TProjectApp> App;
    std::unique_ptr<TKeyUnit> Unit;
    std::unique_ptr<TMaster> Master;
    std::unique_ptr<TEditControllerFEFunctionSet> Ctl;
};

// An object that stands for a key without being XML-defined: its "FunctionID" only.
class TPlainKey : public ectest::TChannel, public IKey {
public:
    TPlainKey() : TChannel(nullptr, 77) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"FunctionID", Function, ttypUInt32)};
        AddProperties(Props);
        Function = EncFctSet;
    }
    uint16_t GetFunctionID() override { return static_cast<uint16_t>(Function); }
    uint32_t GetKeyType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    int32_t GetUnitType() override { return 0; }
    uint32_t Function = 0;
};

// The key's stored entry of a bus, named as the test says.
Bo_ns::IVAQPropertyManager* AddEntry(TKey* Key, const UnicodeString& Name, uint32_t Bus, uint32_t Function = EQGain) {
    Bo_ns::TVAQPropertyRef Ref = Key->AddVectorGroupItem(Pxd_ns::EncoderEntryGroup, Name);
    EXPECT_TRUE(Ref.IsValid()) << Name.ToUtf8();
    Bo_ns::TVAQPropertyData Value;
    Bo_ns::IVAQClass* Object = Ref.IsValid() && Ref->ReadValue(Value, false) ? Value.AsObject() : nullptr;
    auto* Entry = Object != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object) : nullptr;
    if (Entry != nullptr) {
        Entry->SetPropData(u"EncBusIdx", Bo_ns::TVAQPropertyData(Bus));
        Entry->SetPropData(u"function", Bo_ns::TVAQPropertyData(Function));
    }
    return Entry;
}

std::vector<UnicodeString> EntryNames(TKey* Key) {
    Bo_ns::TObjectsList List;
    Key->ListDynaProps(List, u"data");
    std::vector<UnicodeString> Names;
    for (const Bo_ns::TListObject& Entry : List)
        Names.push_back(Entry.name);
    return Names;
}

// A property of the key's entry of the bus (the key renames its entries when it is read back), or 0xDEAD.
uint32_t OfBus(TKey* Key, uint32_t Bus, std::u16string_view Name) {
    for (const UnicodeString& Entry : EntryNames(Key))
        if (Key->ReadPropValue(Entry + u".EncBusIdx", false).AsUInt32() == Bus)
            return Key->ReadPropValue(Entry + u"." + UnicodeString(Name), false).AsUInt32();
    return 0xDEAD;
}

uint32_t Number(Bo_ns::IVAQEditObject* Object, std::u16string_view Name) {
    auto* Properties = Object != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object) : nullptr;
    return Properties != nullptr ? Properties->ReadPropValue(Name, false).AsUInt32() : 0xDEAD;
}

// ---- the context and the rows

TEST_F(FunctionSetController, TheMastersOneSelectedKeyOfASetFunctionIsTheContext) {
    Make();
    EXPECT_EQ(Ctl->GetSetID(), EncFctSet);
    EXPECT_EQ(Ctl->GetFaderSetID(), FaderEncFctSet);
    EXPECT_EQ(Ctl->GetDontChangeID(), DontChange);
    TKey* Set = SetKey(3, EncFctSet);
    TKey* Fader = SetKey(4, FaderEncFctSet);
    TKey* Other = SetKey(5, 0);
    ectest::TChannel NoKey(nullptr, 9);
    Follow(Set);
    EXPECT_EQ(Ctl->GetKey(), static_cast<IKey*>(Set));
    Master->Show({Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Fader), 1)}, {0});
    EXPECT_EQ(Ctl->GetKey(), static_cast<IKey*>(Fader));
    // Two rows, a row that is no key, a key of another function: the context stays.
    const std::vector<std::pair<const char*, std::vector<Bo_ns::TListObject>>> Cases = {
        {"two keys",
         {Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Set), 1),
          Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Fader), 2)}},
        {"no key", {Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&NoKey), 1)}},
        {"other function", {Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Other), 1)}}};
    for (const auto& [Name, Rows] : Cases) {
        std::vector<int32_t> All(Rows.size());
        std::iota(All.begin(), All.end(), 0);
        Master->Show(Rows, All);
        EXPECT_EQ(Ctl->GetKey(), static_cast<IKey*>(Fader)) << Name;
        EXPECT_EQ(Ctl->GetObjectCount(), 28) << Name;
    }
}

TEST_F(FunctionSetController, TheBusesShowTheKeysEntriesAndTheTemplateElsewhere) {
    Make();
    TKey* Key = SetKey(3, EncFctSet);
    AddEntry(Key, u"FEF4", 5);
    // Stored under another name, as a file may hold it.
    AddEntry(Key, u"Saved", 28, AuxLevel);
    Follow(Key);
    ASSERT_EQ(Ctl->GetObjectCount(), 28);
    for (int32_t Row = 0; Row < 28; ++Row) {
        SCOPED_TRACE(Row);
        EXPECT_EQ(Cell(Row, 0), Platform::Format(u"Encoder bus %d", Row + 1));
        const bool Stored = Row == 4 || Row == 27;
        EXPECT_EQ(Ctl->GetRow(Row)->Entry.tag != Pxd_ns::NoEncoderEntry, Stored);
        EXPECT_EQ(Cell(Row, 1), Stored ? (Row == 4 ? u"1" : u"3") : u"65535");
    }
    EXPECT_EQ(Ctl->GetRow(27)->Entry.tag, 1u);

    // Without a project there is no template and no row.
    App->Project = nullptr;
    Ctl = std::make_unique<TEditControllerFEFunctionSet>(nullptr, nullptr);
    Ctl->Initialize();
    Ctl->SetEditMode(EC_ns::cmEdit);
    Ctl->SetRmtEC(Master.get());
    EXPECT_EQ(Ctl->GetTemplate(), nullptr);
    EXPECT_EQ(Ctl->GetObjectCount(), 0);
}

TEST_F(FunctionSetController, TheParameterCellNamesWhatTheFunctionTakes) {
    Make();
    TKey* Key = SetKey(3, EncFctSet);
    struct TCase {
        uint32_t Function;
        uint32_t Parameter;
        const char16_t* Text;
    };
    const TCase Cases[] = {{EQGain, 0, u"EQ #1"},
                           {VarFilterFreq, 2, u"VarFilter #3"},
                           {AuxLevel, 1, u"Aux Bus #2"},
                           {0, 4, u""},
                           {EQGain, 255, u"EQ #0"}};
    for (size_t Index = 0; Index < std::size(Cases); ++Index) {
        Bo_ns::IVAQPropertyManager* Entry =
            AddEntry(Key, Platform::Format(u"FEF%u", uint32_t(Index)), uint32_t(Index + 1), Cases[Index].Function);
        ASSERT_NE(Entry, nullptr);
        Entry->SetPropData(u"Parameter", Bo_ns::TVAQPropertyData(Cases[Index].Parameter));
    }
    Follow(Key);
    for (size_t Index = 0; Index < std::size(Cases); ++Index)
        EXPECT_EQ(Cell(int32_t(Index), 2), Cases[Index].Text) << Index;
    Bo_ns::TVAQEditObjectDummy NoProperties(u"hint", 0, 0);
    EXPECT_EQ(Ctl->GetCellText(&NoProperties, 0), u"<NO properties>");
    EXPECT_EQ(Ctl->GetCellText(nullptr, 2), u"<NO properties>");
}

// ---- the picks

TEST_F(FunctionSetController, APickOnABusWithoutEntryStoresItInOneUndoStep) {
    Make();
    TKey* Key = SetKey(3, EncFctSet);
    Follow(Key);
    ASSERT_TRUE(Ctl->SelectIndex(4));
    const size_t Before = Steps();
    ASSERT_TRUE(TEditControllerFEFunctionSet::SetProperty(Ctl.get(), uint32_t(VarFilterFreq), u"function"));
    EXPECT_EQ(EntryNames(Key), std::vector<UnicodeString>{u"FEF4"});
    EXPECT_EQ(Key->ReadPropValue(u"FEF4.EncBusIdx", false).AsUInt32(), 5u);
    EXPECT_EQ(Key->ReadPropValue(u"FEF4.function", false).AsUInt32(), VarFilterFreq) << "the write went to the entry";
    EXPECT_EQ(Ctl->GetTemplate()->ReadPropValue(u"FEF4.function", false).AsUInt32(), 65535u)
        << "the template kept its value";
    EXPECT_EQ(Ctl->GetSelectedIndex(), 4);
    EXPECT_EQ(Ctl->GetRow(4)->Entry.tag, 0u);
    EXPECT_EQ(Cell(4, 1), u"2");
    EXPECT_EQ(Steps(), Before + 1);
    std::vector<TUndoHistoryLine> Lines;
    dynamic_cast<TUndoManager*>(Undo)->ListHistory(Lines, 0);
    EXPECT_THAT(Lines.back().Text.ToUtf8(), ::testing::HasSubstr("Add Encoder Function Set"));
    // One undo takes the entry and its value back.
    ASSERT_TRUE(Undo->Undo()) << Undo->GetStatusText().ToUtf8();
    EXPECT_TRUE(EntryNames(Key).empty());
}

TEST_F(FunctionSetController, AnotherFunctionOnAStoredBusStartsFromTheFirstParameter) {
    Make();
    TKey* Key = SetKey(3, EncFctSet);
    AddEntry(Key, u"FEF2", 3, EQGain)->SetPropData(u"Parameter", Bo_ns::TVAQPropertyData(uint32_t(6)));
    Follow(Key);
    ASSERT_TRUE(Ctl->SelectIndex(2));
    const size_t Before = Steps();
    ASSERT_TRUE(TEditControllerFEFunctionSet::SetProperty(Ctl.get(), uint32_t(AuxLevel), u"function"));
    EXPECT_EQ(EntryNames(Key), std::vector<UnicodeString>{u"FEF2"});
    EXPECT_EQ(Key->ReadPropValue(u"FEF2.function", false).AsUInt32(), AuxLevel);
    EXPECT_EQ(Key->ReadPropValue(u"FEF2.Parameter", false).AsUInt32(), 0u);
    EXPECT_EQ(Steps(), Before + 1);
    ASSERT_TRUE(Undo->Undo()) << Undo->GetStatusText().ToUtf8();
    EXPECT_EQ(OfBus(Key, 3, u"function"), EQGain);
    EXPECT_EQ(OfBus(Key, 3, u"Parameter"), 6u) << "the reset is part of the step";
}

TEST_F(FunctionSetController, TheDontChangeFunctionRemovesTheBusesEntryWhateverItsName) {
    Make();
    TKey* Key = SetKey(3, EncFctSet);
    AddEntry(Key, u"Stored", 5, EQGain);
    AddEntry(Key, u"FEF9", 10, AuxLevel);
    Follow(Key);
    ASSERT_TRUE(Ctl->SelectIndex(4));
    const size_t Before = Steps();
    TEditControllerFEFunctionSet::SetProperty(Ctl.get(), uint32_t(DontChange), u"function");
    EXPECT_EQ(EntryNames(Key), std::vector<UnicodeString>{u"FEF9"});
    EXPECT_EQ(Ctl->GetRow(4)->Entry.tag, Pxd_ns::NoEncoderEntry) << "the template is shown again";
    EXPECT_EQ(Cell(4, 1), u"65535");
    EXPECT_EQ(Ctl->GetSelectedIndex(), 3);
    EXPECT_EQ(Steps(), Before + 1);
    std::vector<TUndoHistoryLine> Lines;
    dynamic_cast<TUndoManager*>(Undo)->ListHistory(Lines, 0);
    EXPECT_THAT(Lines.back().Text.ToUtf8(), ::testing::HasSubstr("Delete Encoder Function Set"));
    ASSERT_TRUE(Undo->Undo()) << Undo->GetStatusText().ToUtf8();
    EXPECT_EQ(EntryNames(Key).size(), 2u);
    EXPECT_EQ(OfBus(Key, 5, u"function"), EQGain);

    // Row 0 stays the row selected after its entry goes.
    Ctl->SetRmtEC(nullptr);
    Ctl = nullptr;
    Make();
    AddEntry(Key, u"First", 1);
    Follow(Key);
    ASSERT_TRUE(Ctl->SelectIndex(0));
    TEditControllerFEFunctionSet::SetProperty(Ctl.get(), uint32_t(DontChange), u"function");
    EXPECT_EQ(Ctl->GetSelectedIndex(), 0);
    EXPECT_EQ(Ctl->GetRow(0)->Entry.tag, Pxd_ns::NoEncoderEntry);
}

TEST_F(FunctionSetController, OnlyTheWholeDontChangeIdRemovesAnEntry) {
    Make();
    TKey* Key = SetKey(3, EncFctSet);
    AddEntry(Key, u"FEF1", 2);
    Follow(Key);
    ASSERT_TRUE(Ctl->SelectIndex(1));
    // The same low eight bits as the don't-change id: another function.
    TEditControllerFEFunctionSet::SetProperty(Ctl.get(), uint32_t(0x01FF), u"function");
    EXPECT_EQ(EntryNames(Key), std::vector<UnicodeString>{u"FEF1"});
    EXPECT_EQ(Key->ReadPropValue(u"FEF1.function", false).AsUInt32(), 0x01FFu);
    // The don't-change function on a bus without entry stores nothing.
    ASSERT_TRUE(Ctl->SelectIndex(6));
    TEditControllerFEFunctionSet::SetProperty(Ctl.get(), uint32_t(DontChange), u"function");
    EXPECT_EQ(EntryNames(Key), std::vector<UnicodeString>{u"FEF1"});
    // A value that is no id: no crash, no entry.
    ASSERT_TRUE(Ctl->SelectIndex(7));
    TEditControllerFEFunctionSet::SetProperty(Ctl.get(), UnicodeString(u"text"), u"function");
    EXPECT_EQ(Ctl->GetObjectCount(), 28);
}

TEST_F(FunctionSetController, AKeyThatIsNotXMLDefinedTakesNoEntryAndTheWriteGoesToTheTemplate) {
    Make();
    TPlainKey Plain;
    Master->Show({Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&Plain), 1)}, {0});
    Ctl->SetRmtEC(Master.get());
    ASSERT_EQ(Ctl->GetKey(), static_cast<IKey*>(&Plain));
    ASSERT_EQ(Ctl->GetObjectCount(), 28);
    ASSERT_TRUE(Ctl->SelectIndex(2));
    TEditControllerFEFunctionSet::SetProperty(Ctl.get(), uint32_t(EQGain), u"function");
    EXPECT_EQ(Ctl->GetRow(2)->Entry.tag, Pxd_ns::NoEncoderEntry);
    EXPECT_EQ(Number(Ctl->GetObjectAt(2), u"function"), EQGain);
    EXPECT_FALSE(Plain.HasProperty(u"data", false));
    Ctl->SetRmtEC(nullptr);
}

// ---- sleeping and bad input

TEST_F(FunctionSetController, SleepsWhileALinkedControllerRunsAction100) {
    Make();
    Follow(SetKey(3, EncFctSet));
    std::vector<int8_t> Modes;
    Master->OnState = [&](int32_t ActionID, uint8_t State) {
        if (ActionID == 100 && State > EC_ns::eatActionEnter && State < EC_ns::eatActionDone)
            Modes.push_back(Ctl->GetEditMode());
    };
    Master->ExecuteAction(100, nullptr);
    ASSERT_FALSE(Modes.empty());
    for (int8_t Mode : Modes)
        EXPECT_EQ(Mode, EC_ns::cmSleep);
    EXPECT_EQ(Ctl->GetEditMode(), EC_ns::cmEdit);
    Master->ExecuteAction(101, nullptr);
    EXPECT_EQ(Ctl->GetEditMode(), EC_ns::cmEdit);
}

TEST_F(FunctionSetController, StoredEntriesOutsideTheBusesOrTwiceForOneBusKeepTheRowsWhole) {
    Make();
    TKey* Key = SetKey(3, EncFctSet);
    for (uint32_t Index = 0; Index < 100; ++Index)
        AddEntry(Key, Platform::Format(u"E%u", Index), Index % 30);
    for (uint32_t Bus : {0u, 29u, 255u})
        AddEntry(Key, Platform::Format(u"Bad%u", Bus), Bus);
    Follow(Key);
    ASSERT_EQ(Ctl->GetObjectCount(), 28);
    for (int32_t Row = 0; Row < 28; ++Row) {
        // The later of the entries of a bus shows: E<bus> first, E<bus + 30>, E<bus + 60>, E<bus + 90> later.
        const uint32_t Bus = uint32_t(Row + 1);
        const uint32_t Last = Bus + 90 < 100 ? Bus + 90 : Bus + 60;
        EXPECT_EQ(Ctl->GetRow(Row)->Entry.tag, Last) << Row;
        EXPECT_EQ(Number(Ctl->GetObjectAt(Row), u"EncBusIdx"), Bus);
    }
}

} // namespace

} // namespace functionsettests
