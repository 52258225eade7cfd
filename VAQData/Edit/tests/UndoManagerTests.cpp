// Tests of the undo manager: nesting, notifications, restoring saved objects, history texts and the guards of open
// operations.
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "TestSupport/BlockTree.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Edit/UndoManager.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace undomanagertests {

using namespace Bo_ns;
using vaqtest::TLeaf;
using vaqtest::TLogCapture;
using vaqtest::TNode;

namespace {

constexpr uint32_t UndoLogFilter = 0x10000006;

using TNotices = std::vector<std::pair<uint16_t, std::u16string>>;

// A manager over a filled tree that records the notifications and restore calls it sends.
struct TUndoFixture {
    TNode Root;
    TUndoManager Manager{&Root};
    TNotices Notices;
    int Restores = 0;

    explicit TUndoFixture(unsigned Leaves = 3) {
        Root.Fill(Leaves);
        Manager.SetOnNotify([this](IUndoManager* Sender, const UnicodeString& Text, uint16_t Code) {
            EXPECT_EQ(Sender, &Manager);
            Notices.emplace_back(Code, Text);
        });
        Manager.SetOnRestore([this](IUndoManager*, const UnicodeString& Text, uint16_t Code) {
            EXPECT_TRUE(Text.empty());
            EXPECT_EQ(Code, 0);
            ++Restores;
        });
    }
    ~TUndoFixture() {
        Manager.SetOnNotify({});
        Manager.SetOnRestore({});
    }
    TUndoStep* LastStep() { return static_cast<TUndoStep*>(Manager.GetLastStep()); }
};

std::vector<uint8_t> Bytes(IBlockObject& Object) {
    Platform::TMemoryStream Stream;
    EXPECT_TRUE(Object.ToBinaryStream(&Stream, false, nullptr));
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

TLeaf* LeafAt(TNode& Root, uint32_t Index) {
    return dynamic_cast<TLeaf*>(Root.Leaves->GetByID((Index + 1) * 1000));
}

// A labelled object for the description texts.
class TLabelled : public TBlockObject, public TVAQEditObject {
public:
    explicit TLabelled(IBlockObject* Parent) : TBlockObject(Parent, 5) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    UnicodeString GetLabel() override { return u"Fader 1"; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(IVAQEditObject*) override { return 0; }
};

TEST(UndoManager, NestedOperationsFormOneStepNamedByTheOutermostEnd) {
    TUndoFixture F;
    TLogCapture Log(UndoLogFilter);
    F.Manager.BeginEdit();
    F.Manager.BeginEdit();
    F.Manager.SaveObject(LeafAt(F.Root, 0), u"Set", u"Number", u"5");
    F.Manager.EndEdit(u"A");
    EXPECT_FALSE(F.Manager.IsIdle());
    EXPECT_EQ(F.Manager.CountSavedObjects(false), 1u);
    F.Manager.EndEdit(u"B");
    EXPECT_TRUE(F.Manager.IsIdle());

    ASSERT_NE(F.LastStep(), nullptr);
    EXPECT_EQ(F.LastStep()->Name, u"B");
    EXPECT_EQ(F.Manager.CountSavedObjects(true), 1u);
    EXPECT_EQ(F.Notices, (TNotices{{1, u"Undo Step completed"}}));
    EXPECT_EQ(Log.With(u"Starting new edit operation (Recursion: 1)").size(), 1u);
    EXPECT_EQ(Log.With(u"Starting new edit operation (Recursion: 2)").size(), 1u);
    EXPECT_EQ(Log.With(u"Finished edit operation \"A\" (recursion: 1)").size(), 1u);
    EXPECT_EQ(Log.With(u"Finished edit operation \"B\" (recursion: 0), (saved 1 Objects in ").size(), 1u);

    // An operation that saved nothing leaves no step.
    F.Manager.BeginEdit();
    F.Manager.EndEdit(u"Nothing");
    EXPECT_EQ(F.Notices.back(), (std::pair<uint16_t, std::u16string>{2, u"Undo Step completed"}));
    EXPECT_EQ(F.LastStep()->Name, u"B");
    EXPECT_EQ(Log.With(u"Undo did nothing record. discarding last step").size(), 1u);

    // Without an open operation these do nothing.
    F.Manager.SaveObject(&F.Root, u"Set", u"", u"");
    F.Manager.EndEdit(u"X");
    F.Manager.DiscardLastObject();
    EXPECT_EQ(F.Manager.CountSavedObjects(true), 1u);
    EXPECT_EQ(F.Notices.size(), 2u);
}

TEST(UndoManager, RecordTextsAndIdentity) {
    TUndoFixture F;
    auto* Labelled = new TLabelled(&F.Root);
    struct TCase {
        IBlockObject* Object;
        const char16_t* Property;
        const char16_t* Value;
        std::u16string Expected;
    };
    const TCase Cases[] = {
        {Labelled, u"Label", u"Fader 2", u"Set 'Fader 1'.'Label'='Fader 2'"},
        {Labelled, u"Label", u"", u"Set 'Fader 1'"},
        {LeafAt(F.Root, 1), u"", u"7", u"Set"},
        {LeafAt(F.Root, 1), u"Number", u"7", u"Set.'Number'='7'"},
    };
    TLogCapture Log(UndoLogFilter);
    F.Manager.BeginEdit();
    for (const TCase& Case : Cases)
        F.Manager.SaveObject(Case.Object, u"Set", Case.Property, Case.Value);
    TUndoStep* Step = F.LastStep();
    ASSERT_EQ(Step->SavedObjects.size(), std::size(Cases));
    for (size_t I = 0; I < std::size(Cases); ++I) {
        SCOPED_TRACE(I);
        TUndoObject& Record = *Step->SavedObjects[I];
        EXPECT_EQ(Record.Description, Cases[I].Expected);
        EXPECT_EQ(Record.FullName, Cases[I].Object->GetFullUniqueName(nullptr, nullptr));
        EXPECT_EQ(Record.UID.GetID(), 0xBEEFu);
        EXPECT_EQ(Record.Depth, 1);
        TUID Path(nullptr, 0, Cases[I].Object);
        EXPECT_TRUE(Record.UID == Path);
        EXPECT_EQ(Log.With(u"Saving object " + Record.FullName + u" (" + Cases[I].Expected + u")").size(), 1u);
        // The first registration of an object carries its image, the repeat none.
        EXPECT_EQ(Record.Data != nullptr, I == 0 || I == 2);
    }
    EXPECT_EQ(F.Manager.CountSavedInCurrent(LeafAt(F.Root, 1)), 2u);
    EXPECT_EQ(Step->CountSaved(&F.Root), 0u);
    EXPECT_EQ(Step->CountRelated(&F.Root), 4u);           // descendants
    EXPECT_EQ(Step->CountRelated(LeafAt(F.Root, 1)), 2u); // itself
    EXPECT_EQ(Step->CountRelated(LeafAt(F.Root, 0)), 0u); // a sibling
    EXPECT_EQ(Step->CountSaved(nullptr), 0u);
    F.Manager.EndEdit(u"Texts");
    EXPECT_EQ(F.Manager.CountSavedInCurrent(LeafAt(F.Root, 1)), 0u);
}

// Each edit, after its objects were saved, is undone and the tree's bytes are those of before.
TEST(UndoManager, UndoRestoresValuesStringsAndVectorElements) {
    struct TCase {
        const char* Name;
        std::function<void(TNode&, IUndoManager&)> Edit;
    };
    const TCase Cases[] = {
        {"property",
         [](TNode& R, IUndoManager& M) {
             M.SaveObject(&R, u"Set", u"U32", u"1");
             R.U32 = 1;
         }},
        {"string",
         [](TNode& R, IUndoManager& M) {
             M.SaveObject(LeafAt(R, 2), u"Set", u"Text", u"changed");
             LeafAt(R, 2)->Text.SetText(u"changed Ω");
             M.SaveObject(&R, u"Set", u"Long", u"");
             R.Long.SetText(u"short");
         }},
        {"inserted element",
         [](TNode& R, IUndoManager& M) {
             M.SaveObject(R.Leaves, u"Insert", u"", u"");
             TLeaf* Leaf = R.Leaves->AddTyped();
             Leaf->SetID(9000, sidNotify);
             Leaf->Number = 9;
         }},
        {"deleted element",
         [](TNode& R, IUndoManager& M) {
             M.SaveObject(R.Leaves, u"Delete", u"", u"");
             R.Leaves->Delete(1u);
         }},
        {"element of a saved vector",
         [](TNode& R, IUndoManager& M) {
             M.SaveObject(R.Leaves, u"Set", u"", u"");
             M.SaveObject(LeafAt(R, 0), u"Set", u"Number", u"1");
             LeafAt(R, 0)->Number = 1;
             R.Leaves->Delete(2u);
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TUndoFixture F;
        const std::vector<uint8_t> Before = Bytes(F.Root);
        F.Manager.BeginEdit();
        Case.Edit(F.Root, F.Manager);
        F.Manager.EndEdit(u"Edit");
        ASSERT_NE(Bytes(F.Root), Before);
        EXPECT_GT(F.Manager.GetTotalBytes(), 0);

        EXPECT_TRUE(F.Manager.Undo());
        EXPECT_EQ(Bytes(F.Root), Before);
        EXPECT_EQ(F.Manager.GetLastStep(), nullptr);
        EXPECT_EQ(F.Manager.GetTotalBytes(), 0);
        EXPECT_EQ(F.Restores, 1);
        EXPECT_EQ(F.Notices, (TNotices{{1, u"Undo Step completed"}, {3, u"Edit"}, {5, u"Edit"}}));
    }
}

TEST(UndoManager, StepsAreUndoneNewestFirst) {
    TUndoFixture F;
    TLogCapture Log(UndoLogFilter);
    const std::vector<uint8_t> Original = Bytes(F.Root);
    std::vector<std::vector<uint8_t>> States;
    for (uint32_t Value : {1u, 2u, 3u}) {
        States.push_back(Bytes(F.Root));
        F.Manager.BeginEdit();
        F.Manager.SaveObject(LeafAt(F.Root, 0), u"Set", u"Number", u"");
        LeafAt(F.Root, 0)->Number = Value;
        F.Manager.EndEdit(u"Step " + UnicodeString(1, char16_t(u'0' + Value)));
    }
    IUndoStep* Second = F.Manager.GetLastStep();
    ASSERT_NE(Second, nullptr);
    for (int I = 2; I >= 0; --I) {
        SCOPED_TRACE(I);
        EXPECT_TRUE(F.Manager.Undo());
        EXPECT_EQ(Bytes(F.Root), States[static_cast<size_t>(I)]);
    }
    EXPECT_EQ(Bytes(F.Root), Original);
    EXPECT_EQ(F.Restores, 3);
    EXPECT_EQ(Log.With(u"Finished UNDO operation \"Step 3\", (restored 1 Objects in ").size(), 1u);
    EXPECT_EQ(Log.With(u"Starting rollback of edit operation\"Step 2\"").size(), 1u);
    EXPECT_EQ(Log.With(u"Finished rollback of edit operation\"Step 1\"").size(), 1u);
}

// The listeners hear of an undo before the project changes: in the order added, one added twice once, one that is
// gone not at all.
TEST(UndoManager, ListenersHearOfAnUndoBeforeItChangesAnything) {
    TUndoFixture F;
    std::vector<std::string> Heard;
    auto First = std::make_shared<std::function<void()>>(
        [&] { Heard.push_back("first, number " + std::to_string(LeafAt(F.Root, 0)->Number)); });
    auto Second = std::make_shared<std::function<void()>>([&] { Heard.push_back("second"); });
    auto Gone = std::make_shared<std::function<void()>>([&] { Heard.push_back("gone"); });
    F.Manager.AddBeforeUndoListener(First);
    F.Manager.AddBeforeUndoListener(Gone);
    F.Manager.AddBeforeUndoListener(Second);
    F.Manager.AddBeforeUndoListener(First);
    Gone.reset();
    F.Manager.BeginEdit();
    F.Manager.SaveObject(LeafAt(F.Root, 0), u"Set", u"Number", u"");
    LeafAt(F.Root, 0)->Number = 7;
    F.Manager.EndEdit(u"Step");
    const uint32_t Before = LeafAt(F.Root, 0)->Number;
    ASSERT_TRUE(F.Manager.Undo());
    EXPECT_EQ(Heard, (std::vector<std::string>{"first, number " + std::to_string(Before), "second"}));
    EXPECT_NE(LeafAt(F.Root, 0)->Number, Before);
}

TEST(UndoManager, UndoWithoutStepOrWhileOpenFailsAndChangesNothing) {
    TUndoFixture F;
    EXPECT_FALSE(F.Manager.Undo());
    EXPECT_EQ(F.Manager.GetLastError(), u"Invalid UndoStep");
    EXPECT_EQ(F.Notices, (TNotices{{3, u"No UndoStep found"}, {6, u"Invalid UndoStep/No UndoStep found"}}));

    // While an operation is open its step is still recorded: undo is refused.
    F.Notices.clear();
    F.Manager.BeginEdit();
    F.Manager.SaveObject(&F.Root, u"Set", u"U32", u"");
    F.Root.U32 = 5;
    EXPECT_FALSE(F.Manager.Undo());
    ASSERT_EQ(F.Notices.size(), 2u);
    EXPECT_EQ(F.Notices[1].first, 6);
    EXPECT_EQ(F.Notices[1].second, F.Manager.GetLastError() + u"/");
    EXPECT_FALSE(F.Manager.IsIdle());
    EXPECT_EQ(F.Manager.CountSavedObjects(false), 1u);
    F.Manager.EndEdit(u"Open");
    EXPECT_TRUE(F.Manager.Undo());
    EXPECT_EQ(F.Root.U32, 0xDEADBEEFu);
    EXPECT_EQ(F.Restores, 1);
}

TEST(UndoManager, UndoCurrentRollsTheOpenOperationBack) {
    TUndoFixture F;
    const std::vector<uint8_t> Before = Bytes(F.Root);
    F.Manager.BeginEdit();
    F.Manager.BeginEdit();
    F.Manager.SaveObject(F.Root.Leaves, u"Delete", u"", u"");
    F.Root.Leaves->Delete(0u);
    EXPECT_TRUE(F.Manager.UndoCurrent(u"Cancel"));
    EXPECT_TRUE(F.Manager.IsIdle());
    EXPECT_EQ(Bytes(F.Root), Before);
    EXPECT_EQ(F.Manager.GetLastStep(), nullptr);
    EXPECT_EQ(F.Manager.GetTotalBytes(), 0);
    // The callers' own ends find no operation any more.
    F.Manager.EndEdit(u"inner");
    F.Manager.EndEdit(u"outer");
    EXPECT_EQ(F.Notices, (TNotices{{4, u"Cancel"}, {5, u"Cancel"}}));

    EXPECT_FALSE(F.Manager.UndoCurrent(u"None"));
    EXPECT_EQ(F.Notices.back(), (std::pair<uint16_t, std::u16string>{6, u"Invalid UndoStep/None"}));
}

TEST(UndoManager, AnObjectThatCannotBeFoundFailsTheUndo) {
    TUndoFixture F;
    TLogCapture Log(UndoLogFilter);
    F.Manager.BeginEdit();
    F.Manager.SaveObject(LeafAt(F.Root, 0), u"Set", u"Number", u"");
    F.Manager.SaveObject(LeafAt(F.Root, 2), u"Delete", u"", u"");
    F.Root.Leaves->Delete(2u);
    F.Manager.EndEdit(u"Gone");
    LeafAt(F.Root, 0)->Number = 55;

    EXPECT_FALSE(F.Manager.Undo());
    EXPECT_EQ(Log.With(u"UNDO: Restore FAILED!").size(), 1u);
    EXPECT_NE(F.Manager.GetLastError().find(u"UNDO: Restore FAILED!"), std::u16string::npos);
    EXPECT_EQ(F.Notices.back().first, 6);
    EXPECT_EQ(F.Notices.back().second, F.Manager.GetLastError() + u"/Gone");
    EXPECT_EQ(F.Restores, 0);
    // The walk ended at the newest record: the older one was not restored, and the step is gone.
    EXPECT_EQ(LeafAt(F.Root, 0)->Number, 55u);
    EXPECT_EQ(F.Manager.GetLastStep(), nullptr);
    EXPECT_EQ(F.Manager.GetTotalBytes(), 0);
}

TEST(UndoManager, DiscardLastObjectKeepsRecordsOfOuterLevels) {
    TUndoFixture F;
    F.Manager.BeginEdit();
    F.Manager.SaveObject(LeafAt(F.Root, 0), u"Set", u"", u"");
    F.Manager.BeginEdit();
    F.Manager.DiscardLastObject();
    EXPECT_EQ(F.Manager.CountSavedObjects(false), 1u);
    F.Manager.SaveObject(LeafAt(F.Root, 1), u"Set", u"", u"");
    const int32_t BytesWithTwo = F.LastStep()->Bytes;
    TLogCapture Log(UndoLogFilter);
    F.Manager.DiscardLastObject();
    EXPECT_EQ(F.Manager.CountSavedObjects(false), 1u);
    EXPECT_LT(F.LastStep()->Bytes, BytesWithTwo);
    EXPECT_EQ(Log.With(u"Discarded Saved object ").size(), 1u);
    F.Manager.EndEdit(u"inner");
    F.Manager.DiscardLastObject();
    EXPECT_EQ(F.Manager.CountSavedObjects(false), 0u);
}

TEST(UndoManager, DeleteHistoryClosesAnOpenOperationFirst) {
    {
        TUndoFixture F;
        F.Manager.DeleteHistory();
        EXPECT_TRUE(F.Notices.empty());

        F.Manager.BeginEdit();
        F.Manager.SaveObject(&F.Root, u"Set", u"", u"");
        F.Manager.EndEdit(u"Kept");
        F.Manager.BeginEdit();
        F.Manager.BeginEdit();
        F.Manager.SaveObject(LeafAt(F.Root, 0), u"Set", u"", u"");
        F.Notices.clear();
        F.Manager.DeleteHistory();
        EXPECT_TRUE(F.Manager.IsIdle());
        EXPECT_EQ(F.Manager.GetLastStep(), nullptr);
        EXPECT_EQ(F.Manager.GetTotalBytes(), 0);
        EXPECT_EQ(F.Notices,
                  (TNotices{{7, u"Delete Undo History"}, {1, u"Undo Step completed"}, {8, u"Delete Undo History"}}));
        // The open operation's own ends and saves find nothing to use.
        F.Manager.SaveObject(&F.Root, u"Set", u"", u"");
        F.Manager.EndEdit(u"inner");
        EXPECT_FALSE(F.Manager.Undo());
    }
    // The destructor deletes the history and a still-set handler hears it.
    TNotices Notices;
    {
        TNode Root;
        TUndoManager Manager(&Root);
        Manager.SetOnNotify(
            [&](IUndoManager*, const UnicodeString& Text, uint16_t Code) { Notices.emplace_back(Code, Text); });
        Manager.BeginEdit();
        Manager.SaveObject(&Root, u"Set", u"", u"");
        Manager.EndEdit(u"Last");
    }
    EXPECT_EQ(Notices,
              (TNotices{{1, u"Undo Step completed"}, {7, u"Delete Undo History"}, {8, u"Delete Undo History"}}));
}

TEST(UndoManager, StatusTextCountsWholeKilobytes) {
    for (const auto& [Bytes, Expected] : {std::pair<int32_t, const char16_t*>{5000, u"Undo: 1 Steps, 4K memory used"},
                                          {1023, u"Undo: 1 Steps, 0K memory used"},
                                          {2048, u"Undo: 1 Steps, 2K memory used"}}) {
        SCOPED_TRACE(Bytes);
        TUndoFixture F;
        F.Manager.BeginEdit();
        F.Manager.SaveObject(LeafAt(F.Root, 0), u"Set", u"", u"");
        F.LastStep()->Bytes = Bytes;
        F.Manager.EndEdit(u"Sized");
        EXPECT_EQ(F.Manager.GetStatusText(), Expected);
    }
    TUndoFixture F;
    EXPECT_EQ(F.Manager.GetStatusText(), u"Undo: 0 Steps, 0K memory used");
}

TEST(UndoManager, HistoryTextsListEveryStepSinceATime) {
    TUndoFixture F;
    for (const char16_t* Name : {u"First", u"Second"}) {
        F.Manager.BeginEdit();
        F.Manager.SaveObject(LeafAt(F.Root, 0), u"Set", u"", u"");
        F.Manager.SaveObject(LeafAt(F.Root, 0), u"Set", u"", u"");
        F.Manager.EndEdit(Name);
    }
    F.Manager.BeginEdit(); // an open step is listed too
    // The C library's text of a step's time, which ends with a line break.
    auto When = [](IUndoStep* Step) {
        const time_t Time = static_cast<TUndoStep*>(Step)->Time;
        char Buffer[64];
        EXPECT_NE(ctime_r(&Time, Buffer), nullptr);
        return UnicodeString::FromAnsi(Buffer);
    };
    const UnicodeString Bytes = Platform::Format(u"%d", F.Manager.GetTotalBytes() / 2);

    std::vector<TUndoHistoryLine> Lines{{u"stale", nullptr}};
    F.Manager.ListHistory(Lines, 0);
    ASSERT_EQ(Lines.size(), 3u);
    EXPECT_EQ(Lines[0].Text, When(Lines[0].Step) + u" First (2 Objects, " + Bytes + u" bytes)");
    EXPECT_EQ(Lines[1].Text, When(Lines[1].Step) + u" Second (2 Objects, " + Bytes + u" bytes)");
    EXPECT_EQ(Lines[2].Text, When(Lines[2].Step) + u"  (0 Objects, 0 bytes)");
    EXPECT_EQ(Lines[2].Step, F.Manager.GetLastStep());

    UnicodeString Text(u"head\r\n");
    F.Manager.GetHistoryText(Text, 0);
    EXPECT_EQ(Text, u"head\r\n" + When(Lines[0].Step) + u" First: (2 Objects, " + Bytes + u" bytes)\r\n" +
                        When(Lines[1].Step) + u" Second: (2 Objects, " + Bytes + u" bytes)\r\n" + When(Lines[2].Step) +
                        u" : (0 Objects, 0 bytes)\r\n");

    // Steps made before the time are left out.
    F.Manager.ListHistory(Lines, F.LastStep()->Time + 1);
    EXPECT_TRUE(Lines.empty());
    F.Manager.EndEdit(u"Open");
}

// Saving one leaf keeps an image of the leaf, not of the tree around it.
TEST(UndoManager, SavingAnObjectImagesOnlyThatObject) {
    TUndoFixture F(200);
    const size_t TreeBytes = Bytes(F.Root).size();
    F.Manager.BeginEdit();
    F.Manager.SaveObject(LeafAt(F.Root, 0), u"Set", u"Number", u"1");
    F.Manager.EndEdit(u"One");
    EXPECT_GT(F.Manager.GetTotalBytes(), 0);
    EXPECT_LT(static_cast<size_t>(F.Manager.GetTotalBytes()) * 50, TreeBytes);
}

} // namespace

} // namespace undomanagertests
