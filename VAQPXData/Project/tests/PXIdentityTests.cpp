// Tests of the project's identity and diary (id numbers, id changes with devices and stream names, last edit, save
// entries), its pot-provider list and the table of project-data messages.
#include "PXRootTestSupport.h"

#include "Platform/Threads.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Intf/PXChangeCtrl.h"
#include "VAQPXData/Intf/PXIdentityIntf.h"
#include "VAQPXData/Project/PXProjectMessages.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQMsgForm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <thread>
#include <utility>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace pxidentitytests {

namespace {

using namespace pxtest;

// ---- doubles

// A stream name entered in the root's register of stream names.
class TStreamName : public IRegisteredValue, public IStreamNameID {
public:
    TStreamName(TValueRegister& Register, const char16_t* Text) : FRegister(Register), Text(Text) {
        FRegister.insert(this);
    }
    ~TStreamName() override { FRegister.erase(this); }
    IBlockObject* GetOwner() override { return nullptr; }
    int32_t GetIDInRegister() override { return FRegister.GetIDOf(this); }
    void Register() override { FRegister.insert(this); }
    void Unregister() override { FRegister.erase(this); }
    TValueRegister* GetRegister() override { return &FRegister; }
    IBlockObject* GetParent() override { return nullptr; }
    bool SetParent(IBlockObject*) override { return false; }
    UnicodeString GetStreamText() override { return Text; }
    int32_t SetStreamText(const UnicodeString& NewText) override {
        if (NewText == Text)
            return 0;
        Text = NewText;
        return 1;
    }

private:
    TValueRegister& FRegister;

public:
    UnicodeString Text;
};

class TPot : public IPotProviderID {
public:
    TPot(const char16_t* Name, int32_t Kind, uint32_t Number, IPXObject* Owner = nullptr, bool HasKind = true)
        : Name(Name), Kind(Kind), Number(Number), Owner(Owner), HasKind(HasKind) {}
    UnicodeString GetText(bool, bool) override { return Name; }
    bool GetPotKind(int32_t& Value) override {
        Value = Kind;
        return HasKind;
    }
    uint32_t GetPotID() override { return Number; }
    uint16_t GetPotAddr() override { return static_cast<uint16_t>(Number); }
    IPXObject* GetPotOwner() override { return Owner; }
    UnicodeString Name;
    int32_t Kind;
    uint32_t Number;
    IPXObject* Owner;
    bool HasKind;
};

// A console with a "ProjectID", AES67 streams and pot providers.
class TConsole : public TFakeDevice, public IDeviceObjectLists, public IPotProviderRegistry {
public:
    TConsole(uint32_t ID, int32_t DeviceKind, size_t StreamCount) : TFakeDevice(nullptr, ID), Streams(StreamCount) {
        Kind = DeviceKind;
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"ProjectID", ttypText127)};
        AddProperties(Props, 1, FixedPropGroup);
    }
    void ListObjects(uint32_t Selector, std::vector<IPXObject*>& Objects) override {
        ++ListCalls;
        if (Selector == SelAES67Streams)
            for (size_t Index = 0; Index < Streams; ++Index)
                Objects.push_back(this);
    }
    void WalkPotProviders(const std::function<void(IPotProviderID*)>& Visit) override {
        std::lock_guard Lock(Mutex);
        for (TPot* Pot : Pots)
            Visit(Pot);
    }
    size_t Streams;
    int ListCalls = 0;
    std::vector<TPot*> Pots;
    std::mutex Mutex;
};

// Answers every message with a fixed button and records the ids.
class TAnsweringHost : public Vaqinfo_ns::IVAQMsgFormHost {
public:
    struct TMeasure : Vaqinfo_ns::IVAQTextMeasure {
        int TextWidth(std::u16string_view Line) override { return static_cast<int>(Line.size()) * 6; }
        int LineHeight() override { return 13; }
    } Measure_;
    Vaqinfo_ns::IVAQTextMeasure& Measure() override { return Measure_; }
    Vaqinfo_ns::TVAQScreenMetrics Screen() override { return {}; }
    int ShowModal(Vaqinfo_ns::TVAQMsgForm&) override {
        ++Shown;
        return Answer;
    }
    int Answer = 7;
    int Shown = 0;
};

class PXIdentity : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Platform::SetMainThread();
        RegisterProjectManagerMessages();
        WasShowing = Vaqinfo_ns::InfoFormatter().MessageDisplay();
        Vaqinfo_ns::SetMsgFormHost(&Host);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    }
    void TearDown() override {
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(WasShowing);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        PXRootTest::TearDown();
    }
    static UnicodeString ID(TPXProject& Root) { return Root.GetPropText(u"ProjectID", nullptr, u""); }
    static UnicodeString Text(IVAQPropertyManager& Object, const char16_t* Name) {
        return Object.GetPropText(Name, nullptr, u"");
    }
    static THistoryItem* Entry(TPXProject& Root, uint32_t Index) {
        return dynamic_cast<THistoryItem*>(Root.GetHistory()->GetByIndex(Index));
    }

    TAnsweringHost Host;
    bool WasShowing = false;
};

// ---- id numbers

TEST_F(PXIdentity, IdNumbersReadTheFirstFourCodePageBytes) {
    TPXProject Root(nullptr, 2, nullptr);
    struct TCase {
        const char16_t* ID;
        uint32_t Number;
        uint32_t Raw;
    } Cases[] = {
        {u"ABCD", 0x41424344, 0x44434241},    {u"AB", 0x41420000, 0x00004241}, {u"", 0, 0},
        {u"\u20ACB", 0x80420000, 0x00004280}, // the euro sign is byte 0x80 of the code page
        {u"A\u4E2D", 0x413F0000, 0x00003F41}, // outside the code page: its replacement, nothing read past the text
    };
    for (const TCase& Case : Cases) {
        Root.SetPropValue(u"ProjectID", UnicodeString(Case.ID));
        ASSERT_EQ(ID(Root), Case.ID);
        EXPECT_EQ(Root.GetProjectIDNumber(), Case.Number) << UnicodeString(Case.ID).ToUtf8();
        EXPECT_EQ(Root.GetProjectIDRaw(), Case.Raw) << UnicodeString(Case.ID).ToUtf8();
    }
}

// ---- changing the id

TEST_F(PXIdentity, NewIdReachesDevicesAndStreamNamesWithoutAsking) {
    TPXProject Root(nullptr, 2, nullptr);
    Root.SetPropValue(u"ProjectID", UnicodeString(u"ABCD"));
    auto* First = new TConsole(1, 7, 0);
    auto* Second = new TConsole(2, 5, 3); // streams of a device of another kind do not count
    Root.GetAllDevices()->InsertElem(InvalidIndex, First, true);
    Root.GetAllDevices()->InsertElem(InvalidIndex, Second, true);
    TValueRegister& Names = *Root.GetValueRegister(4);
    TStreamName Renamed(Names, u"A@B.C.ABCD"), Kept(Names, u"A@B.C.ABCE"), EmptyHead(Names, u"@B.C.ABCD");

    Root.SetPropValue(u"ProjectID", UnicodeString(u"WXYZ"));
    EXPECT_EQ(Host.Shown, 0);
    EXPECT_EQ(ID(Root), u"WXYZ");
    EXPECT_EQ(Text(*First, u"ProjectID"), u"WXYZ");
    EXPECT_EQ(Text(*Second, u"ProjectID"), u"WXYZ");
    EXPECT_EQ(Renamed.Text, u"A@B.C.WXYZ");
    EXPECT_EQ(Kept.Text, u"A@B.C.ABCE");
    EXPECT_EQ(EmptyHead.Text, u"@B.C.WXYZ");
}

TEST_F(PXIdentity, StreamsAskBeforeTheIdChangesAndNoKeepsEverything) {
    TPXProject Root(nullptr, 2, nullptr);
    Root.SetPropValue(u"ProjectID", UnicodeString(u""));
    auto* Console = new TConsole(1, 7, 1);
    Root.GetAllDevices()->InsertElem(InvalidIndex, Console, true);
    TStreamName Name(*Root.GetValueRegister(4), u"A@B.C.ABCD");

    // From an empty id: no question.
    Root.SetPropValue(u"ProjectID", UnicodeString(u"ABCD"));
    EXPECT_EQ(Host.Shown, 0);
    EXPECT_EQ(ID(Root), u"ABCD");

    Host.Answer = 7; // No
    Root.SetPropValue(u"ProjectID", UnicodeString(u"WXYZ"));
    EXPECT_EQ(Host.Shown, 1);
    EXPECT_EQ(ID(Root), u"ABCD");
    EXPECT_EQ(Text(*Console, u"ProjectID"), u"ABCD");
    EXPECT_EQ(Name.Text, u"A@B.C.ABCD");

    Host.Answer = 6; // Yes
    Root.SetPropValue(u"ProjectID", UnicodeString(u"WXYZ"));
    EXPECT_EQ(Host.Shown, 2);
    EXPECT_EQ(ID(Root), u"WXYZ");
    EXPECT_EQ(Text(*Console, u"ProjectID"), u"WXYZ");
    EXPECT_EQ(Name.Text, u"A@B.C.WXYZ");
}

TEST_F(PXIdentity, StreamNamesAreRenamedSegmentBySegment) {
    TPXProject Root(nullptr, 2, nullptr);
    TValueRegister& Names = *Root.GetValueRegister(4);
    struct TCase {
        const char16_t* Name;
        const char16_t* Old;
        int32_t Segment;
        const char16_t* After;
        bool Result;
    } Cases[] = {
        {u"A@B.C.OLD", u"OLD", 0, u"A@B.C.NEW", true},
        {u"A@B.OLD.D", u"OLD", 1, u"A@B.NEW.D", true},
        {u"A@OLD.C.D", u"OLD", 2, u"A@NEW.C.D", true},
        {u"OLD@B.C.D", u"OLD", 3, u"NEW@B.C.D", true},
        {u"A@B.C.OLD", u"OLD", 1, u"A@B.C.OLD", false},
        {u"ABC.OLD", u"OLD", 0, u"ABC.OLD", false},        // no "@"
        {u"A@OLD", u"OLD", 2, u"A@OLD", false},            // no "." : never the built form
        {u"A@B.OLD", u"OLD", 1, u"A@B.OLD", false},        // one "."
        {u"A@B.C.D.OLD", u"D.OLD", 0, u"A@B.C.NEW", true}, // the rest after the second "."
        {u"@", u"", 3, u"@", false},
        {u"@..", u"", 0, u"@..NEW", true},
        {u"@@..", u"", 0, u"@@..NEW", true}, // segment 2 holds the second "@"
        {u"a@b", u"", 1, u"a@b", false},
        {u"A@B.C.OLD", u"OLD", 4, u"A@B.C.OLD", false},
        {u"A@B.C.OLD", u"OLD", -1, u"A@B.C.OLD", false},
    };
    for (const TCase& Case : Cases) {
        TStreamName Name(Names, Case.Name);
        EXPECT_EQ(Root.ReplaceInStreamNames(Case.Old, u"NEW", Case.Segment), Case.Result) << Name.Text.ToUtf8();
        EXPECT_EQ(Name.Text, Case.After);
    }
    // Long names and many of them: the result is that of the last rename.
    const UnicodeString Long = UnicodeString(std::u16string(4096, u'x')) + u"@b.c.OLD";
    TStreamName First(Names, Long.c_str()), Second(Names, u"a@b.c.OLD"), Third(Names, u"a@b.c.NEW");
    EXPECT_TRUE(Root.ReplaceInStreamNames(u"OLD", u"NEW", 0));
    EXPECT_EQ(First.Text, UnicodeString(std::u16string(4096, u'x')) + u"@b.c.NEW");
    EXPECT_EQ(Second.Text, u"a@b.c.NEW");
}

// ---- last edit

TEST_F(PXIdentity, LastEditorIsTheDisplayNameUpToItsCommaCutTo30) {
    TPXProject Root(nullptr, 2, nullptr);
    struct TFacts : TRootFacts {
        UnicodeString UserName() override { return Login; }
        UnicodeString Login = u"tester";
    } Named;
    Vaqapp::SetProgramFacts(&Named);
    struct TCase {
        const char16_t* Display;
        const char16_t* Login;
        const char16_t* Editor;
    } Cases[] = {
        {u"Test User,Room 1", u"tester", u"Test User"},
        {u"", u"tester", u"tester"},
        {u",Room", u"tester", u"tester"},
        {u"", u"", u"(unknown)"},
        {u"A Very Long Display Name Of Somebody", u"x", u"A Very Long Display Name Of So"},
    };
    for (const TCase& Case : Cases) {
        Named.Display = Case.Display;
        Named.Login = Case.Login;
        RootTestNow += 10;
        Root.UpdateLastEdit();
        EXPECT_EQ(Text(Root, u"LastEditor"), Case.Editor);
        EXPECT_EQ(Root.GetPropValue<uint32_t>(u"LastChange"), static_cast<uint32_t>(RootTestNow));
    }
    Vaqapp::SetProgramFacts(&Facts);
}

TEST_F(PXIdentity, WritingAndReadingStampTheLastEditUnlessTheOptionsSayNot) {
    TPXProject Root(nullptr, 2, nullptr);
    for (uint32_t Option : {0x400u, 0x800u, 0x1000u}) {
        Root.SetPropValue(u"LastEditor", UnicodeString(u"Anna"));
        WriteRoot(Root, Option);
        EXPECT_EQ(Text(Root, u"LastEditor"), u"Anna") << Option;
    }
    Root.SetPropValue(u"LastEditor", UnicodeString(u"Anna"));
    RootTestNow = 1000000;
    const auto Image = WriteRoot(Root);
    EXPECT_EQ(Text(Root, u"LastEditor"), u"Test User");
    EXPECT_EQ(Root.GetPropValue<uint32_t>(u"LastChange"), 1000000u);

    TPXProject Copy(nullptr, 2, nullptr);
    Facts.Display = u"Reader";
    RootTestNow = 2000000;
    ASSERT_LT(ReadRoot(Copy, Image), bfrFirstError);
    EXPECT_EQ(Text(Copy, u"LastEditor"), u"Reader");
    EXPECT_EQ(Copy.GetPropValue<uint32_t>(u"LastChange"), 2000000u);
}

// ---- diary

TEST_F(PXIdentity, HistoryMessagesAreUndoSteps) {
    TPXProject Root(nullptr, 2, nullptr);
    const uint32_t Before = Root.GetHistory()->Size();
    Root.AddHistoryMessage(u"Converted 3 Location names", true);
    ASSERT_EQ(Root.GetHistory()->Size(), Before + 1);
    UnicodeString Steps;
    Root.GetUndoManager()->GetHistoryText(Steps, 0);
    EXPECT_NE(Steps.find(u"Add history message"), UnicodeString::npos) << Steps.ToUtf8();
}

TEST_F(PXIdentity, SavesAddOneEntryUntilTheNextEdit) {
    TPXProject Root(nullptr, 2, nullptr);
    const uint32_t Start = Root.GetHistory()->Size();
    const uint32_t V = PXProgramVersion();
    const UnicodeString Saved = Platform::Format(u"Saved with Plexor V%d.%d.%d.%d as ''", static_cast<int>(V >> 24),
                                                 static_cast<int>((V >> 16) & 0xFF), static_cast<int>((V >> 8) & 0xFF),
                                                 static_cast<int>(V & 0xFF));
    Root.GetUndoManager()->DeleteHistory();
    RootTestNow = 500000;
    WriteRoot(Root);
    ASSERT_EQ(Root.GetHistory()->Size(), Start + 1);
    THistoryItem* Item = Entry(Root, Start);
    EXPECT_EQ(Text(*Item, u"Message"), Saved);
    EXPECT_EQ(Item->GetFlags() & THistoryItem::FlagHidden, THistoryItem::FlagHidden);
    EXPECT_EQ(Item->GetVersion(), V);
    EXPECT_EQ(Root.GetLastSaveTime(), 500000u);

    WriteRoot(Root);
    EXPECT_EQ(Root.GetHistory()->Size(), Start + 1);

    // Options that leave the diary out add nothing.
    RootTestNow += 100;
    Root.GetUndoManager()->BeginEdit();
    Root.GetUndoManager()->SaveObject(&Root, u"Edit title", u"", u"");
    Root.SetPropValue(u"Title", UnicodeString(u"Edited"));
    Root.GetUndoManager()->EndEdit(u"Edit title");
    for (uint32_t Option : {0x400u, 0x1000u}) {
        WriteRoot(Root, Option);
        EXPECT_EQ(Root.GetHistory()->Size(), Start + 1) << Option;
    }
    // An edit since the last save is named in the next entry.
    WriteRoot(Root);
    ASSERT_EQ(Root.GetHistory()->Size(), Start + 2);
    const UnicodeString Message = Text(*Entry(Root, Start + 1), u"Message");
    EXPECT_EQ(Message.rfind(u"Recorded edit operations:\r\n\r\n", 0), 0u) << Message.ToUtf8();
    EXPECT_NE(Message.find(u"Edit title"), UnicodeString::npos) << Message.ToUtf8();
    EXPECT_NE(Message.find(u"\n\n" + Saved), UnicodeString::npos) << Message.ToUtf8();
}

// ---- change notification

TEST_F(PXIdentity, ARootWithoutOwnerSendsNoChangeControl) {
    vaqtest::TTempDir Settings;
    setenv("VAQ_SETTINGS_DIR", Settings.path.c_str(), 1);
    std::vector<std::pair<WPARAM, LPARAM>> Received;
    apptest::TWindow Window([&](HWND, UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
        if (Msg == WM_PXCHANGECTRL)
            Received.emplace_back(W, L);
        return 0;
    });
    TPXProject Root(nullptr, 2, nullptr);
    {
        Vaqapp::TVAQAppBase App(0);
        App.StartUp();
        ASSERT_EQ(GetProcessVAQApp(), &App);
        ASSERT_TRUE(App.SetMessageDispatching(WM_PXCHANGECTRL, Window.handle, true, true));
        for (int32_t Code : {1, 3, 4, 7, 8})
            Root.NotifyChangeCtrl(Code, 5);
        EXPECT_TRUE(Received.empty());
        // The window does get the message when it is sent: the silence above is the root's.
        SendMessage(App.GetHandle(), WM_PXCHANGECTRL, 9, 5);
        EXPECT_EQ(Received, (std::vector<std::pair<WPARAM, LPARAM>>{{9, 5}}));
        App.ShutDown();
    }
    unsetenv("VAQ_SETTINGS_DIR");
    // Without an application there is nothing to reach and nothing to wait for.
    ASSERT_EQ(GetProcessVAQApp(), nullptr);
    for (int32_t Code : {1, 3, 4, 7, 8})
        Root.NotifyChangeCtrl(Code, 5);
    EXPECT_EQ(Received.size(), 1u);
}

// ---- pot providers

TEST_F(PXIdentity, PotProvidersAreListedByKind) {
    TPXProject Root(nullptr, 2, nullptr);
    auto* Console = new TConsole(3, 7, 0);
    Root.GetAllDevices()->InsertElem(InvalidIndex, Console, true);
    TPot Fader(u"Fader 1", 2, 20, Console), Encoder(u"Encoder", 4, 10), NoKind(u"Bare", 2, 5, nullptr, false),
        Outside(u"Far", 30, 7);
    Console->Pots = {&Fader, &Encoder, &NoKind, &Outside};

    EXPECT_EQ(Root.ListPotProviders(3, TPotKindSet{2, 4}), 2u);
    EXPECT_EQ(Root.GetPotProvider(3, TPotKindSet{2, 4}, 0), &Fader); // by the rank of the kind first
    EXPECT_EQ(Root.GetPotProvider(3, TPotKindSet{2, 4}, 1), &Encoder);
    EXPECT_EQ(Root.GetPotProvider(3, TPotKindSet{2, 4}, 2), nullptr);
    EXPECT_EQ(Root.GetPotProviderNumber(3, TPotKindSet{2}, 0), 20u);
    EXPECT_EQ(Root.GetPotProviderNumber(3, TPotKindSet{2}, 1), 0u);
    EXPECT_EQ(Root.ListPotProviders(3, TPotKindSet{30, -1, 26}), 0u);
    const TPotKindSet OutOfRange{30, -1, 26};
    EXPECT_FALSE(OutOfRange.Contains(30));
    EXPECT_FALSE(OutOfRange.Contains(-1));
    EXPECT_EQ(OutOfRange.Bits(), 0u);
    // A device id that no device has, kind 5: the global data's pots only (none here).
    EXPECT_EQ(Root.ListPotProviders(9, TPotKindSet{5, 2}), 0u);

    TObjectsList List;
    EXPECT_EQ(Root.ListPotProviderObjects(3, TPotKindSet{2, 4}, List), 2u);
    EXPECT_EQ(List[0].name, u"Fader 1 (" + Console->GetName() + u")");
    EXPECT_EQ(List[0].tag, 20u);
    EXPECT_EQ(List[1].name, u"Encoder");
    EXPECT_EQ(List[1].tag, 10u);
}

TEST_F(PXIdentity, TwoCallersNeverReadEachOthersPotList) {
    vaqtest::TWatchdog Watchdog;
    TPXProject Root(nullptr, 2, nullptr);
    auto* Console = new TConsole(3, 7, 0);
    Root.GetAllDevices()->InsertElem(InvalidIndex, Console, true);
    TPot Low(u"Low", 1, 1), High(u"High", 2, 2);
    Console->Pots = {&Low, &High};
    std::atomic<int> Wrong{0};
    auto Run = [&](int32_t Kind, IPotProviderID* Expected) {
        for (int Round = 0; Round < 2000; ++Round)
            if (Root.GetPotProvider(3, TPotKindSet{Kind}, 0) != Expected)
                ++Wrong;
    };
    std::thread A(Run, 1, &Low), B(Run, 2, &High);
    A.join();
    B.join();
    EXPECT_EQ(Wrong.load(), 0);
}

// ---- messages

TEST(PXProjectDataMessages, OneTableOf79RowsByKindAndGroup) {
    const auto Rows = GetProjectDataMessages();
    ASSERT_EQ(Rows.size(), 79u);
    std::set<uint32_t> Ids;
    for (const auto& Row : Rows) {
        const uint32_t Kind = Row.id >> 29;
        EXPECT_TRUE(Kind == 1 || Kind == 3 || Kind == 4 || Kind == 5) << std::hex << Row.id;
        EXPECT_EQ(Row.id & 0x1FFFFF00u, 0x01020000u) << std::hex << Row.id;
        EXPECT_TRUE(Ids.insert(Row.id).second) << std::hex << Row.id;
        ASSERT_NE(Row.text, nullptr);
    }
    RegisterProjectManagerMessages();
    RegisterProjectManagerMessages(); // again: the same texts, nothing changes
    auto& Log = Vaqinfo_ns::InfoFormatter();
    EXPECT_EQ(UnicodeString(Log.FindMessage(0x8102001e)), u"Operation done OK.");
    EXPECT_EQ(UnicodeString(Log.FindMessage(0xa1020009)), u"Couldn't write file.");
    EXPECT_EQ(UnicodeString(Log.FindMessage(0xa1020051)), u"Authentication failed");
    EXPECT_EQ(UnicodeString(Log.FindMessage(0xa1020045)), UnicodeString(Log.FindMessage(0xa1020046)));
    EXPECT_EQ(UnicodeString(Log.FindMessage(0xa1020031)),
              u"Failed to import Hardware Database from \"%s\"!\nError message/s:\n%s");
    for (const auto& Row : Rows)
        EXPECT_EQ(UnicodeString(Log.FindMessage(Row.id)), UnicodeString(Row.text)) << std::hex << Row.id;
}

} // namespace

} // namespace pxidentitytests
