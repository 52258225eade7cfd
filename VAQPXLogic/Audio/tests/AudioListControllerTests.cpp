// Tests of the list controllers of a device's fixed processings, switchable inserts, 5.1 downmixes, input pools,
// rotary selectors and selector source lists: their values as one table, the limits and pastes, the source picker of
// a chain or an insert, and what the selector lists add.
#include "VAQPXLogic/Audio/CtrlDownmix.h"
#include "VAQPXLogic/Audio/CtrlFixedProc.h"
#include "VAQPXLogic/Audio/CtrlInputPool.h"
#include "VAQPXLogic/Audio/CtrlSelSrcList.h"
#include "VAQPXLogic/Audio/CtrlSelector.h"
#include "VAQPXLogic/Audio/CtrlSwInserts.h"
#include "VAQPXLogic/Audio/tests/AudioControllerTestSupport.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/EditClipboard.h"

namespace audiolistcontrollertests {

using namespace audiotest;
using EC_ns::ecaAdd;
using EC_ns::ecaCopy;
using EC_ns::ecaCut;
using EC_ns::ecaDelete;
using EC_ns::ecaPaste;

namespace {

struct TListRow {
    const char* Name;
    uint32_t Kind;
    IBOBaseVector* (IAudio::*Vector)();
    const char16_t* LimitKey;
    const char16_t* Element;
    const char16_t* Plural; // null: the framework's caption
    bool Moves;             // 53 holds without a selection
    bool DragsOut;          // 54 holds without a drag object
    const char16_t* Prefix;
    const char16_t* AddCaption;
    bool Separator;
    int32_t SourceAction;
    const char16_t* SourceCaption;
    bool RenumbersFrom1;
    bool CutComesBack;
    const char16_t* Column2; // of an element without more
};

const std::vector<TListRow>& ListRows() {
    static const std::vector<TListRow> Rows = {
        {"fixed processings", 0x0112002D, &IAudio::GetFixedProcs, u"RESOURCE.MAX_FIXED_PROCESSINGS",
         u"Fixed Processing", u"Fixed Processings", true, true, u"ECA_", u"Add", true, 100, u"Source...", false, false,
         u""},
        {"switchable inserts", 0x0112002C, &IAudio::GetSwitchInserts, u"RESOURCE.MAX_SWITCHABLE_INSERTS",
         u"Switchable Inserts", nullptr, true, true, u"ECA_SRC", u"Add...", true, 101, u"Source ...", false, true, u""},
        {"downmixes", 0x01120052, &IAudio::GetDownmixes, u"RESOURCE.MAX_DOWNMIXES_ENH", u"5.1 Downmix", u"5.1 Downmix",
         true, true, u"ECA_", u"Add", true, 0, nullptr, true, false, u""},
        {"input pools", 0x01120030, &IAudio::GetInputPools, u"RESOURCE.MAX_INPUTPOOLS", u"Input Pool", nullptr, false,
         false, u"ECA_", u"Add", false, 0, nullptr, false, false, u""},
        {"rotary selectors", 0x01120031, &IAudio::GetSelectors, u"RESOURCE.MAX_ROTARY_SELECTORS", u"Selector", nullptr,
         true, false, u"ECA_SRC", u"Add...", false, 0, nullptr, false, true, u""},
        {"selector source lists", 0x0112001E, &IAudio::GetSelSourceLists, u"RESOURCE.MAX_SEL_SOURCE_LISTS",
         u"Selector Source List", nullptr, false, true, u"ECA_", u"Add", true, 0, nullptr, false, true, u"0 Entries"},
    };
    return Rows;
}

class AudioListTest : public AudioControllerTest {
protected:
    IBOBaseVector* VectorOf(const TListRow& Row) { return (Audio->*Row.Vector)(); }
    // The row's controller over its vector, emptied and filled with Count labelled elements, under the limit.
    std::unique_ptr<TEditControllerAudioList> ListOf(const TListRow& Row, uint32_t Count, int32_t Limit,
                                                     EC_ns::TVAQEditCtrlBaseInit* Init = nullptr) {
        SetDeviceLimit(*Console, Row.LimitKey, Limit);
        IBOBaseVector* Vector = VectorOf(Row);
        Vector->Clear();
        Fill(*Vector, Count, u"Element");
        auto Controller = Make<TEditControllerAudioList>(Row.Kind, Init);
        if (Controller != nullptr)
            Controller->SetContext(Block(Vector));
        return Controller;
    }
};

} // namespace

// Each list by its table: the factory's kind, the element name, the caption (the plural word, else the framework's),
// the limit read from its constant, the action list with names, captions and shortcuts, the options, the
// permissions and the columns.
TEST_F(AudioListTest, EachListByItsTable) {
    for (const TListRow& Row : ListRows()) {
        SCOPED_TRACE(Row.Name);
        auto Controller = ListOf(Row, 2, 7);
        ASSERT_NE(Controller, nullptr);
        EXPECT_EQ(Controller->GetKind(), Row.Kind);
        EXPECT_EQ(Controller->GetElementName(), Row.Element);
        if (Row.Plural != nullptr)
            EXPECT_EQ(Controller->GetTypeCaption(),
                      u"74/NA2 \"" + Console->GetDisplayName() + u"\", " + UnicodeString(Row.Plural));
        else
            EXPECT_EQ(Controller->GetTypeCaption(), Controller->GetCaption());
        EXPECT_EQ(Controller->GetLimit(), 7u);
        EXPECT_EQ(Controller->GetAudio(), Audio);

        struct TAction {
            int32_t ID;
            UnicodeString Name;
            UnicodeString Caption;
            uint32_t ShortCut;
        };
        const UnicodeString Prefix = Row.Prefix;
        std::vector<TAction> Expected = {{1, Prefix + u"ADD", Row.AddCaption, 0}, {7, Prefix + u"DEL", u"Remove", 0}};
        if (Row.Separator)
            Expected.push_back({0, Prefix + u"DUMMMY", u"-", 0});
        Expected.push_back({5, Prefix + u"CUT", u"Cut", 0x4058});
        Expected.push_back({3, Prefix + u"COPY", u"Copy", 0x4043});
        Expected.push_back({4, Prefix + u"PASTE", u"Paste", 0x4056});
        if (Row.SourceAction != 0)
            Expected.push_back({Row.SourceAction, u"ECA_SOURCE_SEL", Row.SourceCaption, 0});
        Platform::TActionList& List = Controller->GetActionList();
        ASSERT_EQ(List.Count(), Expected.size());
        for (size_t I = 0; I < Expected.size(); ++I) {
            EXPECT_EQ(List.At(I)->Tag, Expected[I].ID) << I;
            EXPECT_EQ(List.At(I)->Name, Expected[I].Name) << I;
            EXPECT_EQ(List.At(I)->Caption, Expected[I].Caption) << I;
            EXPECT_EQ(List.At(I)->ShortCut, Expected[I].ShortCut) << I;
            EXPECT_EQ(List.At(I)->Hint, u"") << I;
        }
        EXPECT_EQ(Controller->GetOption(EC_ns::ecoRenumberFrom1), Row.RenumbersFrom1);
        for (int32_t ID = 50; ID <= 55; ++ID)
            EXPECT_EQ(Controller->IsActionEnabled(ID),
                      ID == 50 || ID == 52 || (Row.Moves && ID == 53) || (Row.DragsOut && ID == 54))
                << ID;

        ASSERT_EQ(Controller->GetObjectCount(), 2);
        IVAQEditObject* Second = Controller->GetObjectAt(1);
        EXPECT_EQ(Controller->GetCellText(Second, 0), u"2");
        EXPECT_EQ(Controller->GetCellText(Second, 1), u"Element 2");
        EXPECT_EQ(Controller->GetCellText(Second, 2), Row.Column2);
    }
}

// Add and Paste against the limit: off at it, on one below, never without a limit; a cut does not paste back into
// its own list except for switchable inserts, selectors and source lists, where it comes back in one step.
TEST_F(AudioListTest, LimitsAndPastes) {
    for (const TListRow& Row : ListRows()) {
        SCOPED_TRACE(Row.Name);
        auto Controller = ListOf(Row, 3, 3);
        ASSERT_NE(Controller, nullptr);
        SelectRows(*Controller, {0});
        RunAction(*Controller, ecaCopy);
        EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd)) << "at the limit";
        EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste)) << "at the limit";
        SelectRows(*Controller, {2});
        RunAction(*Controller, ecaDelete);
        ASSERT_EQ(VectorOf(Row)->Size(), 2u);
        EXPECT_TRUE(ActionEnabled(*Controller, ecaAdd)) << "one below";
        EXPECT_TRUE(ActionEnabled(*Controller, ecaPaste)) << "one below";

        SelectRows(*Controller, {1});
        RunAction(*Controller, ecaCut);
        EXPECT_EQ(ActionEnabled(*Controller, ecaPaste), Row.CutComesBack);
        if (Row.CutComesBack) {
            RunAction(*Controller, ecaPaste);
            EXPECT_EQ(VectorOf(Row)->Size(), 2u);
            EXPECT_EQ(LastUndoCaption(), u"Cut/Paste ");
        }

        // A limit of 0 (as a missing constant gives) never allows one.
        SetDeviceLimit(*Console, Row.LimitKey, 0);
        Controller->SetContext(nullptr);
        Controller->SetContext(Block(VectorOf(Row)));
        SelectRows(*Controller, {0});
        RunAction(*Controller, ecaCopy);
        EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
        EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
    }
}

// Downmixes: a selected downmix shows its list, and a fixed processing on the clipboard does not paste there; the
// console's own definitions give no downmix limit, so Add stays off until one is set.
TEST_F(AudioListTest, DownmixesShowTheirListAndTakeOnlyDownmixes) {
    IBOBaseVector* Downmixes = Audio->GetDownmixes();
    Fill(*Downmixes, 2, u"Downmix");
    auto Controller = Make<TEditControllerDownmix>(TEditControllerDownmix::Kind);
    ASSERT_NE(Controller, nullptr);
    Controller->SetContext(Downmixes->GetByIndex(1));
    EXPECT_EQ(Controller->GetContext(), Block(Downmixes));
    EXPECT_EQ(Controller->GetObjectCount(), 2);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd)) << "no constant";

    SetDeviceLimit(*Console, u"RESOURCE.MAX_DOWNMIXES_ENH", 5);
    Controller->SetContext(nullptr);
    Controller->SetContext(Block(Downmixes));
    EXPECT_TRUE(ActionEnabled(*Controller, ecaAdd));
    SetDeviceLimit(*Console, u"RESOURCE.MAX_FIXED_PROCESSINGS", 5);
    auto Chains = Make<TEditControllerFixedProc>(TEditControllerFixedProc::Kind);
    Chains->SetContext(Block(Audio->GetFixedProcs()));
    SelectRows(*Chains, {0});
    RunAction(*Chains, ecaCopy);
    ASSERT_TRUE(ActionEnabled(*Chains, ecaPaste));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaCopy);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaPaste)) << "a downmix copied";
}

// The source pickers: the chains' with two rows selected point the picker at the first chain's "Source" on the
// console, the inserts' only with one row, at the insert's own device; without picker nothing happens.
TEST_F(AudioListTest, TheSourcePickerGetsTheFirstOrTheOneSelectedElement) {
    TRecordingAudioPicker Picker;
    TRecordingLinkField Field;
    EC_ns::TVAQEditCtrlInitTypeSingleSource Init(nullptr, &Picker, &Field);
    auto SourceOf = [](IBlockObject* Element) {
        auto* Props = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Element);
        return dynamic_cast<IAudioID*>(Props->GetPropValue<Bo_ns::IVAQClass*>(u"Source"));
    };
    const uint32_t ConsoleID = Console->GetID();

    auto Chains = ListOf(ListRows()[0], 3, 5, &Init);
    ASSERT_NE(Chains, nullptr);
    EXPECT_FALSE(ActionEnabled(*Chains, 100)) << "no selection";
    SelectRows(*Chains, {1, 2});
    ASSERT_TRUE(ActionEnabled(*Chains, 100));
    RunAction(*Chains, 100);
    ASSERT_EQ(Picker.Targets.size(), 1u);
    EXPECT_EQ(Picker.Targets[0].DeviceID, ConsoleID);
    EXPECT_EQ(Picker.Targets[0].Field, &Field);
    EXPECT_FALSE(Picker.Targets[0].Force);
    ASSERT_NE(SourceOf(Audio->GetFixedProcs()->GetByIndex(1)), nullptr);
    EXPECT_EQ(Picker.Targets[0].Destination, SourceOf(Audio->GetFixedProcs()->GetByIndex(1)));
    EXPECT_EQ(Picker.Shown, 1);

    auto Inserts = ListOf(ListRows()[1], 2, 5, &Init);
    ASSERT_NE(Inserts, nullptr);
    SelectRows(*Inserts, {0, 1});
    EXPECT_FALSE(ActionEnabled(*Inserts, 101));
    RunAction(*Inserts, 101);
    EXPECT_EQ(Picker.Targets.size(), 1u) << "two inserts selected";
    SelectRows(*Inserts, {1});
    ASSERT_TRUE(ActionEnabled(*Inserts, 101));
    RunAction(*Inserts, 101);
    ASSERT_EQ(Picker.Targets.size(), 2u);
    EXPECT_EQ(Picker.Targets[1].DeviceID, ConsoleID);
    EXPECT_EQ(Picker.Targets[1].Destination, SourceOf(Audio->GetSwitchInserts()->GetByIndex(1)));
    EXPECT_EQ(Picker.Shown, 2);

    // Without an init object that carries a picker, the action changes and shows nothing.
    auto Plain = ListOf(ListRows()[0], 1, 5);
    SelectRows(*Plain, {0});
    RunAction(*Plain, 100);
    EXPECT_EQ(Picker.Targets.size(), 2u);
    EXPECT_EQ(Picker.Shown, 2);
}

// Source lists show their number of entries; at the limit Add is off and its handler, run anyway, says so and adds
// nothing; moving rows needs a selection, dragging them out does not.
TEST_F(AudioListTest, SourceListsCountTheirEntriesAndTellTheLimit) {
    auto Controller = ListOf(ListRows()[5], 3, 2);
    ASSERT_NE(Controller, nullptr);
    auto* Lists = dynamic_cast<TEditControllerSelSrcList*>(Controller.get());
    ASSERT_NE(Lists, nullptr);
    IBOBaseVector* All = Audio->GetSelSourceLists();
    for (const auto& [Index, Count] : {std::pair{0u, 1u}, std::pair{1u, 0u}, std::pair{2u, 12u}})
        Fill(*dynamic_cast<ISelSourceList*>(All->GetByIndex(Index))->GetSelSources(), Count, u"");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(0), 2), u"1 Entry");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 2), u"0 Entries");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(2), 2), u"12 Entries");

    SelectRows(*Controller, {2});
    RunAction(*Controller, EC_ns::ecaDelete);
    ASSERT_EQ(All->Size(), 2u);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    RunAction(*Controller, ecaAdd);
    EXPECT_EQ(All->Size(), 2u);
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, 0xa0020057u);
    EXPECT_EQ(Host.Shown[0].Text,
              u"The maximum number of selector sources has already been reached. Source was not added.");
    SetDeviceLimit(*Console, u"RESOURCE.MAX_SEL_SOURCE_LISTS", 3);
    Controller->SetContext(nullptr);
    Controller->SetContext(Block(All));
    RunAction(*Controller, ecaAdd);
    EXPECT_EQ(All->Size(), 3u);
    EXPECT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(LastUndoCaption(), u"Add");

    Controller->ClearSelection();
    EXPECT_FALSE(Controller->IsActionEnabled(53));
    EXPECT_TRUE(Controller->IsActionEnabled(54));
    SelectRows(*Controller, {0});
    EXPECT_TRUE(Controller->IsActionEnabled(53));
}

// Rotary selectors move by dragging without a selection and are dragged out only while the drag holds objects; a
// selector copied pastes while below the limit, source lists on the clipboard do not.
TEST_F(AudioListTest, SelectorsDragOutWithObjectsAndPasteSelectorsOnly) {
    auto Controller = ListOf(ListRows()[4], 2, 3);
    ASSERT_NE(Controller, nullptr);
    EXPECT_TRUE(Controller->IsActionEnabled(53));
    EC_ns::TVAQEditCtrlDragObject Drag(nullptr, nullptr);
    EXPECT_FALSE(Controller->IsActionEnabled(54, &Drag));
    Drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(Controller->GetObjectAt(0)));
    EXPECT_TRUE(Controller->IsActionEnabled(54, &Drag));

    auto Lists = ListOf(ListRows()[5], 1, 5);
    SelectRows(*Lists, {0});
    RunAction(*Lists, ecaCopy);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste)) << "a source list is no selector";
    SelectRows(*Controller, {1});
    RunAction(*Controller, ecaCopy);
    ASSERT_TRUE(ActionEnabled(*Controller, ecaPaste));
    RunAction(*Controller, ecaPaste);
    EXPECT_EQ(Audio->GetSelectors()->Size(), 3u);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste)) << "at the limit";
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(2), 1), u"Element 2") << "the copy's label";

    // A context that is no vector: no rows, every count-based action off.
    Controller->SetContext(Console);
    EXPECT_EQ(Controller->GetObjectCount(), 0);
    for (int32_t ID :
         {int32_t(ecaAdd), int32_t(ecaPaste), int32_t(ecaCopy), int32_t(ecaCut), int32_t(EC_ns::ecaDelete)})
        EXPECT_FALSE(Controller->IsActionEnabled(ID)) << ID;
}

} // namespace audiolistcontrollertests
