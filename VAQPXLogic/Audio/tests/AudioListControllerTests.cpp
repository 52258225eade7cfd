// Tests of the list controllers of a device's fixed processings, switchable inserts, 5.1 downmixes and input pools:
// their values as one table, the limits and pastes, and the source picker of a chain or an insert.
#include "VAQPXLogic/Audio/CtrlDownmix.h"
#include "VAQPXLogic/Audio/CtrlFixedProc.h"
#include "VAQPXLogic/Audio/CtrlInputPool.h"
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
    bool Drags;             // 53 and 54 hold besides 50 and 52
    const char16_t* Prefix;
    const char16_t* AddCaption;
    bool Separator;
    int32_t SourceAction;
    const char16_t* SourceCaption;
    bool RenumbersFrom1;
    bool CutComesBack;
};

const std::vector<TListRow>& ListRows() {
    static const std::vector<TListRow> Rows = {
        {"fixed processings", 0x0112002D, &IAudio::GetFixedProcs, u"RESOURCE.MAX_FIXED_PROCESSINGS",
         u"Fixed Processing", u"Fixed Processings", true, u"ECA_", u"Add", true, 100, u"Source...", false, false},
        {"switchable inserts", 0x0112002C, &IAudio::GetSwitchInserts, u"RESOURCE.MAX_SWITCHABLE_INSERTS",
         u"Switchable Inserts", nullptr, true, u"ECA_SRC", u"Add...", true, 101, u"Source ...", false, true},
        {"downmixes", 0x01120052, &IAudio::GetDownmixes, u"RESOURCE.MAX_DOWNMIXES_ENH", u"5.1 Downmix", u"5.1 Downmix",
         true, u"ECA_", u"Add", true, 0, nullptr, true, false},
        {"input pools", 0x01120030, &IAudio::GetInputPools, u"RESOURCE.MAX_INPUTPOOLS", u"Input Pool", nullptr, false,
         u"ECA_", u"Add", false, 0, nullptr, false, false},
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
TEST_F(AudioListTest, TheFourListsByTheirTable) {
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
            EXPECT_EQ(Controller->IsActionEnabled(ID), ID == 50 || ID == 52 || (Row.Drags && (ID == 53 || ID == 54)))
                << ID;

        ASSERT_EQ(Controller->GetObjectCount(), 2);
        IVAQEditObject* Second = Controller->GetObjectAt(1);
        EXPECT_EQ(Controller->GetCellText(Second, 0), u"2");
        EXPECT_EQ(Controller->GetCellText(Second, 1), u"Element 2");
        EXPECT_EQ(Controller->GetCellText(Second, 2), u"");
    }
}

// Add and Paste against the limit: off at it, on one below, never without a limit; a cut does not paste back into
// its own list except for switchable inserts, where it comes back in one step.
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

} // namespace audiolistcontrollertests
