// Tests of the project manager: new projects, the two-step open and its failures, saves, events, handlers, the
// hardware data set after an open, file kinds and imports.
#include "ProjectManagerSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/Project/PXProjectManagerImpl.h"
#include "VAQUtil/VAQChecksum.h"

#include <random>
#include <sys/stat.h>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace projectmanagertests {

namespace {

using namespace pmtest;

TEST_F(ManagerTest, NewProjectSavesTheWritersStreamAndReopensToTheSameBytes) {
    RecordEvents();
    Events.clear();
    ASSERT_TRUE(Manager->NewProject(0));
    EXPECT_EQ(Events, (std::vector<int32_t>{5, 1, 2, 3, 4, 6}));
    EXPECT_EQ(Manager->GetProjectFileKind(), 20);
    EXPECT_EQ(Manager->GetActiveProject()->AsBO()->GetID(), BID_Project);
    EXPECT_FALSE(Manager->IsModified());
    EXPECT_TRUE(Manager->IsProjectActive());
    EXPECT_TRUE(Manager->IsProjectReady());
    Active()->GetOwnLabel().SetText(u"Studio");
    Active()->AddLocation(u"Hall");

    ASSERT_TRUE(Manager->SaveProject(Path("a.vp10"), false, true, false, nullptr));
    const std::string First = ReadBytes(Dir / "a.vp10");
    ASSERT_GT(First.size(), 36u);
    EXPECT_EQ(First.substr(0, 4), std::string("VP9\0", 4));
    EXPECT_EQ(BigEndianAt(First, 4), WriteVersion);
    EXPECT_EQ(BigEndianAt(First, 8), FixedWriteTime);
    EXPECT_EQ(BigEndianAt(First, 12), 0x09016400u);
    EXPECT_EQ(BigEndianAt(First, 16), 0x09640000u);
    EXPECT_EQ(BigEndianAt(First, 20), 2u);
    EXPECT_EQ(BigEndianAt(First, 24), (*Active()->GetIOParamPtr() & 0xFFFF) | 2u);
    EXPECT_EQ(BigEndianAt(First, First.size() - 4), Vaqutil_ns::Crc32Buffer(First.data(), First.size() - 4));
    EXPECT_EQ(Manager->GetProjectFileName(), Path("a.vp10"));

    ASSERT_TRUE(Open("a.vp10"));
    EXPECT_EQ(Active()->GetLabel(), u"Studio");
    ASSERT_TRUE(Manager->SaveProject(Path("b.vp10"), false, true, false, nullptr));
    EXPECT_EQ(ReadBytes(Dir / "b.vp10"), First);
}

TEST_F(ManagerTest, ProjectSavesStreamTheProjectForASaveOnly) {
    ASSERT_TRUE(Manager->NewProject(0));
    Hooks.WritePurposes.clear();
    ASSERT_TRUE(Manager->SaveProject(Path("p.vp10"), false, true, false, nullptr));
    ASSERT_TRUE(Manager->SaveProjectJSON(Path("p.json"), false, true, false, nullptr));
    Hooks.FailWrite = true;
    EXPECT_FALSE(Manager->SaveProject(Path("q.vp10"), false, true, false, nullptr));
    Hooks.FailWrite = false;
    EXPECT_EQ(Hooks.WritePurposes, (std::vector<uint16_t>{2, 2, 2}));
    // Afterwards, also after a failed save, the project streams for nothing in particular.
    EXPECT_EQ(Manager->GetActiveProject()->GetStreamPurpose(), 0u);
}

TEST_F(ManagerTest, Vp9FileOpensIntoTheTemporaryIdAndIsSavedUnderVp10) {
    WriteBytes(Dir / "old.vp9", MakeProjectBytes(u"VP9", ManagerVersion()));
    ASSERT_TRUE(Manager->BeginOpenProject(Path("old.vp9"), nullptr));
    EXPECT_EQ(Manager->GetTempProject()->AsBO()->GetID(), BID_Project_Temp);
    // Nothing of the open shows before the project is active.
    EXPECT_NE(Manager->GetProjectFileName(), Path("old.vp10"));
    Manager->FinishOpenProject(0);
    EXPECT_EQ(Manager->GetProjectFileKind(), 20);
    EXPECT_EQ(Manager->GetProjectFileName(), Path("old.vp10"));
    ASSERT_TRUE(Manager->SaveProject(Manager->GetProjectFileName(), false, false, false, nullptr));
    EXPECT_EQ(ReadBytes(Dir / "old.vp10").substr(0, 4), std::string("VP9\0", 4));
}

TEST_F(ManagerTest, WizardFilesReadIntoId2WhileTheActiveProjectWaitsUnderId3) {
    Manager->NewProject(0);
    IPXManagedProject* Before = Manager->GetActiveProject();
    for (const char16_t* Tag : {u"NA10", u"VW10", u"YIM"}) {
        WriteBytes(Dir / "w.bin", MakeProjectBytes(Tag, ManagerVersion()));
        ASSERT_TRUE(Manager->BeginOpenProject(Path("w.bin"), nullptr)) << std::string(UnicodeString(Tag).ToUtf8());
        EXPECT_EQ(Before->AsBO()->GetID(), BID_Project_Temp);
        EXPECT_EQ(Manager->GetTempProject()->AsBO()->GetID(), BID_Project);
        Manager->DiscardOpenProject();
        EXPECT_EQ(Before->AsBO()->GetID(), BID_Project);
        EXPECT_EQ(Manager->GetActiveProject(), Before);
    }
}

TEST_F(ManagerTest, SaveByFileKindAndConfirmationOfWizardKinds) {
    // A YIM project is not saved at all.
    WriteBytes(Dir / "y.yim", MakeProjectBytes(u"YIM", ManagerVersion()));
    ASSERT_TRUE(Open("y.yim"));
    EXPECT_EQ(Manager->GetProjectFileKind(), 16);
    EXPECT_FALSE(Manager->SaveProject(Path("y2.vp10"), false, true, false, nullptr));
    EXPECT_FALSE(fs::exists(Dir / "y2.vp10"));

    // An NA10 project saves under its own tag until the user changes the kind.
    WriteBytes(Dir / "n.na10", MakeProjectBytes(u"NA10", ManagerVersion()));
    ASSERT_TRUE(Open("n.na10"));
    EXPECT_EQ(Manager->GetProjectFileKind(), 22);
    ASSERT_TRUE(Manager->SaveProject(Path("n2.na10"), false, true, false, nullptr));
    EXPECT_EQ(ReadBytes(Dir / "n2.na10").substr(0, 4), "NA10");

    struct TCase {
        uint32_t Mode;
        int Answer;
        bool Result;
        int32_t Kind;
        uint32_t Message;
    };
    for (const TCase& C :
         {TCase{0, 7, false, 22, 0xa102002d}, TCase{1, 7, true, 22, 0x61020041}, TCase{0, 6, true, 20, 0xa102002d}}) {
        ASSERT_TRUE(Open("n.na10"));
        Mode = C.Mode;
        Answer = C.Answer;
        Shown.clear();
        EXPECT_EQ(Manager->ConfirmFileKindForSave(), C.Result);
        EXPECT_EQ(Manager->GetProjectFileKind(), C.Kind);
        EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{C.Message});
        Mode = 0;
    }
    Shown.clear();
    EXPECT_TRUE(Manager->ConfirmFileKindForSave());
    EXPECT_TRUE(Shown.empty());
}

// ---- failed opens

TEST_F(ManagerTest, FailedOpensShowTheirMessageAndChangeNothing) {
    Manager->NewProject(0);
    Active()->GetOwnLabel().SetText(u"Keep");
    ASSERT_TRUE(Manager->SaveProject(Path("keep.vp10"), false, true, false, nullptr));
    Manager->MarkModified();
    IPXManagedProject* Before = Manager->GetActiveProject();
    const UnicodeString Name = Manager->GetProjectFileName();
    const uint32_t Version = Manager->GetFileDataVersion();

    const std::string Good = MakeProjectBytes(u"VP9", ManagerVersion());
    std::string BadCRC = Good;
    BadCRC[40] ^= 0x55;
    // "VP\09" is told as kind VP9, but the reader finds another file id; the trailer is renewed.
    std::string OtherID = Good;
    OtherID.replace(0, 4, std::string("VP\09", 4));
    const auto RenewTrailer = [](std::string& Bytes) {
        const uint32_t Crc = Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size() - 4);
        for (int I = 0; I < 4; ++I)
            Bytes[Bytes.size() - 4 + I] = static_cast<char>(Crc >> (24 - 8 * I));
    };
    RenewTrailer(OtherID);
    struct TCase {
        const char* Name;
        std::string Bytes;
        uint32_t Message;
        std::u16string Text;
        const char16_t* Reason; // the few words for a user, where they are fixed
    };
    const TCase Cases[] = {
        {"short", Good.substr(0, 17), 0xa1020006, u"Could not open project because of CRC error!", u"truncated"},
        {"bad crc", BadCRC, 0xa1020006, u"Could not open project because of CRC error!", u"damaged (checksum)"},
        {"text", "Just a text file, not a project at all.\n", 0xa1020006, u"CRC error", u"not a project file"},
        {"empty", "", 0xa1020006, u"CRC error", u"not a project file"},
        {"other preview", MakeProjectBytes(u"VP9", ManagerVersion(0x0A026300)), 0xa102004f, u"10.2.99.0", nullptr},
        {"software too old", MakeProjectBytes(u"VP9", TBlockFilterVersion(WriteVersion, 0x0B016400, 0, 0)), 0xa1020007,
         u"At least version 11.1.100.0", u"it needs program version 11.1.100.0 or newer"},
        {"file too old", MakeProjectBytes(u"VP9", ManagerVersion(0x08000000)), 0xa1020005, u"8.0.0.0",
         u"data version 8.0.0.0 is too old for this program"},
        {"wrong file id", OtherID, 0xa102000c, u"Wrong file type", u"not a project file"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteBytes(Dir / "bad.vp10", C.Bytes);
        Shown.clear();
        EXPECT_FALSE(Manager->BeginOpenProject(Path("bad.vp10"), nullptr));
        ASSERT_EQ(ShownIDs(), std::vector<uint32_t>{C.Message});
        EXPECT_NE(Shown[0].Text.find(C.Text), std::u16string::npos);
        if (C.Reason != nullptr) {
            EXPECT_EQ(Manager->GetLastOpenReason(), C.Reason);
        }
        EXPECT_FALSE(Manager->FinishOpenProject(0));
        Manager->DiscardOpenProject();
        EXPECT_EQ(Manager->GetActiveProject(), Before);
        EXPECT_EQ(Before->AsBO()->GetID(), BID_Project);
        EXPECT_EQ(Manager->GetProjectFileName(), Name);
        EXPECT_EQ(Manager->GetProjectFileKind(), 20);
        EXPECT_EQ(Manager->GetFileDataVersion(), Version);
        EXPECT_TRUE(Manager->IsModified());
        EXPECT_FALSE(Manager->IsOpenInProgress());
        EXPECT_EQ(ReadBytes(Dir / "bad.vp10"), C.Bytes);
    }
    EXPECT_EQ(PXVersionText(0x09016400), u"9.1.100.0");
}

TEST_F(ManagerTest, OpenRefusesMissingFilesFoldersAndFifosWithoutWaiting) {
    vaqtest::TWatchdog Watchdog;
    vaqtest::TLogCapture Log;
    EXPECT_FALSE(Manager->BeginOpenProject(Path("missing.vp10"), nullptr));
    EXPECT_EQ(Log.With(u"Files does not exist!").size(), 1u);
    // The reason in the words of the others: without a capital.
    EXPECT_EQ(Manager->GetLastOpenReason(), u"no such file");
    EXPECT_FALSE(Manager->IsOpenInProgress());

    fs::create_directory(Dir / "folder.vp10");
    ASSERT_EQ(::mkfifo((Dir / "fifo.vp10").c_str(), 0600), 0);
    for (const char* Name : {"folder.vp10", "fifo.vp10"}) {
        Shown.clear();
        EXPECT_FALSE(Manager->BeginOpenProject(Path(Name), nullptr));
        EXPECT_NE(Manager->GetLastError().ToUtf8().find("not a regular file"), std::string::npos);
        Manager->DiscardOpenProject();
    }
    if (fs::exists("/dev/null")) {
        EXPECT_FALSE(Manager->BeginOpenProject(u"/dev/null", nullptr));
        Manager->DiscardOpenProject();
    }
}

TEST_F(ManagerTest, ReadErrorsAndTruncationsFailCleanly) {
    Manager->NewProject(0);
    IPXManagedProject* Before = Manager->GetActiveProject();
    const std::string Good = MakeProjectBytes(u"VP9", ManagerVersion());
    // Every prefix fails its checksum or its header and leaves the active project alone.
    for (size_t Length = 0; Length < Good.size(); ++Length) {
        WriteBytes(Dir / "cut.vp10", Good.substr(0, Length));
        EXPECT_FALSE(Manager->BeginOpenProject(Path("cut.vp10"), nullptr)) << Length;
        Manager->DiscardOpenProject();
    }
    EXPECT_EQ(Manager->GetActiveProject(), Before);

    WriteBytes(Dir / "good.vp10", Good);
    Hooks.ThrowOnRead = true;
    Shown.clear();
    EXPECT_FALSE(Manager->BeginOpenProject(Path("good.vp10"), nullptr));
    ASSERT_EQ(ShownIDs(), std::vector<uint32_t>{0xa1020006});
    EXPECT_NE(Shown[0].Text.find(u"read error injected"), std::u16string::npos)
        << UnicodeString(Shown[0].Text).ToUtf8();
    // The reader's own text is the error for the log; the user's reason is in words.
    EXPECT_EQ(Manager->GetLastOpenReason(), u"damaged (unreadable content)");
    EXPECT_NE(Manager->GetLastError().find(u"read error injected"), std::u16string::npos);
    Manager->DiscardOpenProject();
    Hooks.ThrowOnRead = false;
    EXPECT_TRUE(Open("good.vp10"));
}

TEST_F(ManagerTest, AnUnknownClassInTheFileFailsTheOpenWithItsID) {
    Hooks.ExtraItems = true;
    Manager->NewProject(0);
    ASSERT_TRUE(Manager->SaveProject(Path("extra.vp10"), false, true, false, nullptr));
    IPXManagedProject* Before = Manager->GetActiveProject();
    Hooks.ExtraItems = false;
    Hooks.ExtraUnknown = true;
    Shown.clear();
    EXPECT_FALSE(Manager->BeginOpenProject(Path("extra.vp10"), nullptr));
    ASSERT_EQ(ShownIDs(), std::vector<uint32_t>{0xa1020006});
    EXPECT_NE(UnicodeString(Shown[0].Text).UpperCase().find(u"DEADBEEF"), std::u16string::npos)
        << UnicodeString(Shown[0].Text).ToUtf8();
    EXPECT_EQ(Manager->GetLastOpenReason(), u"damaged (unreadable content)");
    Manager->DiscardOpenProject();
    EXPECT_EQ(Manager->GetActiveProject(), Before);
}

TEST_F(ManagerTest, FinishWithoutAReadProjectActivatesNothing) {
    Manager->NewProject(0);
    IPXManagedProject* Before = Manager->GetActiveProject();
    EXPECT_FALSE(Manager->FinishOpenProject(0));
    WriteBytes(Dir / "bad.vp10", "garbage that is not a project file at all........");
    EXPECT_FALSE(Manager->BeginOpenProject(Path("bad.vp10"), nullptr));
    EXPECT_FALSE(Manager->FinishOpenProject(0));
    EXPECT_EQ(Manager->GetActiveProject(), Before);
    Manager->DiscardOpenProject();
    EXPECT_EQ(Before->AsBO()->GetID(), BID_Project);
}

TEST_F(ManagerTest, AnExceptionWhileFinishingEndsTheOpenSoThatTheNextOneWorks) {
    RecordEvents();
    WriteBytes(Dir / "p.vp10", MakeProjectBytes(u"VP9", ManagerVersion()));
    Hooks.AfterLoad = [](uint32_t Stage) {
        if (Stage == LoadStageFixing)
            throw std::runtime_error("after-load procedure failed");
    };
    ASSERT_TRUE(Manager->BeginOpenProject(Path("p.vp10"), [](TBlockFilter*, int64_t, int64_t) {}));
    Events.clear();
    Shown.clear();
    EXPECT_FALSE(Manager->FinishOpenProject(0));
    EXPECT_FALSE(Manager->IsOpenInProgress());
    EXPECT_EQ(Events.back(), 6);
    EXPECT_TRUE(Manager->IsProjectReady());
    EXPECT_EQ(Manager->GetActiveProject()->GetLoadState(), 0);
    ASSERT_EQ(ShownIDs(), std::vector<uint32_t>{0xa1020006});
    EXPECT_NE(Shown[0].Text.find(u"after-load procedure failed"), std::u16string::npos);

    Hooks.AfterLoad = nullptr;
    Events.clear();
    EXPECT_TRUE(Open("p.vp10"));
    EXPECT_EQ(Events, (std::vector<int32_t>{8, 9, 5, 1, 2, 3, 4, 6}));
}

TEST_F(ManagerTest, OpeningClearsTheOldFlagsAndSetsThemForCorrectedOrOlderData) {
    WriteBytes(Dir / "same.vp10", MakeProjectBytes(u"VP9", ManagerVersion()));
    WriteBytes(Dir / "older.vp10", MakeProjectBytes(u"VP9", ManagerVersion(0x0A010000)));
    Manager->NewProject(0);
    Manager->MarkModified();
    ASSERT_TRUE(Open("same.vp10"));
    EXPECT_FALSE(Manager->IsModified());
    EXPECT_FALSE(Manager->AutoSave(2));

    ASSERT_TRUE(Open("older.vp10"));
    EXPECT_TRUE(Manager->IsModified());

    Hooks.Valid = false;
    Hooks.FixAdds = 2;
    Shown.clear();
    ASSERT_TRUE(Open("same.vp10"));
    EXPECT_TRUE(Manager->IsModified());
    EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{0x21020032});
}

// The warning after an open that corrected the project names the corrections below its text: the first ten, then
// how many more, and where the rest is.
TEST_F(ManagerTest, TheCorrectionWarningListsWhatTheDataFixChanged) {
    WriteBytes(Dir / "same.vp10", MakeProjectBytes(u"VP9", ManagerVersion()));
    Hooks.Valid = false;
    struct TCase {
        size_t Lines;
        const char16_t* Tail;
    };
    for (const TCase& Case : {TCase{1, nullptr}, TCase{10, nullptr}, TCase{13, u"... and 3 more\n"}}) {
        SCOPED_TRACE(Case.Lines);
        Hooks.FixAdds = Case.Lines;
        Hooks.FixLines.clear();
        for (size_t Index = 1; Index <= Case.Lines; ++Index)
            Hooks.FixLines.push_back(
                Platform::Format(u"LogoID: File %u does not (longer) exist. (Cleared)", static_cast<uint32_t>(Index)));
        Shown.clear();
        ASSERT_TRUE(Open("same.vp10"));
        ASSERT_EQ(ShownIDs(), std::vector<uint32_t>{0x21020032});
        const UnicodeString Text = Shown[0].Text;
        EXPECT_EQ(Text.find(u"Plexor corrected some configuration issues during the file load process."), 0u);
        EXPECT_NE(Text.find(u"See the message log below"), UnicodeString::npos);
        const size_t Listed = std::min<size_t>(Case.Lines, 10);
        for (size_t Index = 0; Index < Case.Lines; ++Index)
            EXPECT_EQ(Text.find(Hooks.FixLines[Index] + u"\n") != UnicodeString::npos, Index < Listed)
                << Hooks.FixLines[Index].ToUtf8();
        EXPECT_EQ(Text.find(u"more\n") != UnicodeString::npos, Case.Tail != nullptr);
        if (Case.Tail != nullptr) {
            EXPECT_NE(Text.find(Case.Tail), UnicodeString::npos);
        }
        EXPECT_NE(Text.find(u"\"Data fix: ...\""), UnicodeString::npos);
        EXPECT_TRUE(Manager->IsModified());
    }
    // A fix that answers no line (a note of the hardware data, say) still warns, with the text alone.
    Hooks.FixLines.clear();
    Hooks.FixAdds = 1;
    Shown.clear();
    ASSERT_TRUE(Open("same.vp10"));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(UnicodeString(Shown[0].Text), UnicodeString(Vaqinfo_ns::InfoFormatter().FindMessage(0x21020032)));
}

TEST_F(ManagerTest, CloseProjectsDuringAnOpenDoesNothing) {
    RecordEvents();
    Manager->NewProject(0);
    WriteBytes(Dir / "p.vp10", MakeProjectBytes(u"VP9", ManagerVersion()));
    ASSERT_TRUE(Manager->BeginOpenProject(Path("p.vp10"), nullptr));
    Events.clear();
    Manager->CloseProjects();
    EXPECT_TRUE(Events.empty());
    EXPECT_NE(Manager->GetActiveProject(), nullptr);
    EXPECT_TRUE(Manager->FinishOpenProject(0) || Manager->GetActiveProject() != nullptr);
    Events.clear();
    Manager->CloseProjects();
    EXPECT_EQ(Events, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Manager->GetActiveProject(), nullptr);
    EXPECT_FALSE(Manager->IsProjectActive());
}

TEST_F(ManagerTest, AfterLoadWorkOnOtherThreadsNeverWaitsForTheManagersLock) {
    vaqtest::TWatchdog Watchdog;
    WriteBytes(Dir / "p.vp10", MakeProjectBytes(u"VP9", ManagerVersion()));
    std::atomic<int> Seen{0};
    Hooks.AfterLoad = [&](uint32_t) {
        std::thread A([&] { Seen += Manager->IsOpenInProgress() ? 1 : 0; });
        std::thread B([&] { Seen += Manager->GetFilterVersion().CurrentFileVersion.GetValue() == WriteVersion; });
        A.join();
        B.join();
    };
    EXPECT_TRUE(Open("p.vp10"));
    EXPECT_EQ(Seen.load(), 4);
}

// ---- events, handlers and flags

TEST_F(ManagerTest, HandlersHearTheirReplacementAndInstallationOnce) {
    std::vector<std::pair<int, int32_t>> Heard;
    struct THandler {
        std::vector<std::pair<int, int32_t>>* Heard;
        int Number;
        static void Call(void* Object, IPXProjectManager*, int32_t Code) {
            auto* H = static_cast<THandler*>(Object);
            H->Heard->push_back({H->Number, Code});
        }
    } One{&Heard, 1}, Two{&Heard, 2};
    Manager->SetOnProjectChange({&THandler::Call, &One});
    Manager->SetOnProjectChange({&THandler::Call, &One});
    Manager->SetOnProjectChange({&THandler::Call, &Two});
    EXPECT_EQ(Heard, (std::vector<std::pair<int, int32_t>>{{1, 7}, {1, 10}, {2, 7}}));

    std::vector<std::tuple<int, int32_t, int32_t>> Fitting;
    struct TFit {
        std::vector<std::tuple<int, int32_t, int32_t>>* Heard;
        int Number;
        static void Call(void* Object, IPXObject* Device, int32_t Code, int32_t Value) {
            auto* F = static_cast<TFit*>(Object);
            F->Heard->push_back({F->Number * 10 + (Device != nullptr), Code, Value});
        }
    } FitOne{&Fitting, 1}, FitTwo{&Fitting, 2};
    Manager->SetFittingCallback({&TFit::Call, &FitOne});
    Manager->SetFittingCallback({&TFit::Call, &FitOne});
    Manager->SetFittingCallback({&TFit::Call, &FitTwo});
    EXPECT_EQ(Fitting, (std::vector<std::tuple<int, int32_t, int32_t>>{{10, 1, -1}, {10, 2, -1}, {20, 1, -1}}));
    EXPECT_TRUE(Manager->GetFittingCallback() == (TPXFittingHandler{&TFit::Call, &FitTwo}));

    Manager->SetBackupCount(25);
    EXPECT_EQ(Manager->GetBackupCount(), 20);
    Manager->SetBackupCount(3);
    EXPECT_EQ(Manager->GetBackupCount(), 3);
}

TEST_F(ManagerTest, UnofficialDatabaseRestrictsOutsideTheHiddenModes) {
    HWDB.Newest = HWDB.Selected = 0x0901FFFF;
    Manager->NewProject(0);
    EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{0x21020035});
    EXPECT_TRUE(Manager->IsRestricted());
    EXPECT_FALSE(Manager->IsUnrestricted());

    Manager->SetRestricted(false);
    Mode = 1;
    Shown.clear();
    Manager->NewProject(0);
    EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{0x21020034});
    EXPECT_FALSE(Manager->IsRestricted());
}

TEST_F(ManagerTest, FinishAppliesANewerDataSetByItsMode) {
    WriteBytes(Dir / "p.vp10", MakeProjectBytes(u"VP9", ManagerVersion()));
    struct TCase {
        int32_t Mode;
        int Answer;
        bool Refuse;
        uint32_t Selected;
        uint32_t Declined;
        std::vector<uint32_t> Messages;
    };
    const TCase Cases[] = {
        {0, 7, false, 0x09020000, 0, {}},
        {1, 6, false, 0x09020000, 0, {0x61020014}},
        {1, 7, false, 0x09010000, 0x09020000, {0x61020014}},
        {2, 6, false, 0x09020000, 0, {0x61020014, 0x81020015}},
        {2, 6, true, 0x09010000, 1, {0x61020014, 0xa1020016}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Mode * 10 + C.Answer);
        HWDB.Selected = 0x09010000;
        HWDB.Newest = 0x09020000;
        HWDB.Refuse = C.Refuse;
        Answer = C.Answer;
        ASSERT_TRUE(Manager->BeginOpenProject(Path("p.vp10"), nullptr));
        Shown.clear();
        const bool Result = Manager->FinishOpenProject(C.Mode);
        EXPECT_EQ(HWDB.Selected, C.Selected);
        EXPECT_EQ(Manager->GetActiveProject()->GetDeclinedHWInfoVersion(), C.Declined);
        EXPECT_EQ(ShownIDs(), C.Messages);
        EXPECT_EQ(Result, !C.Refuse);
    }
    // A declined version is not offered again.
    Answer = 6;
    Shown.clear();
    ASSERT_TRUE(Manager->BeginOpenProject(Path("p.vp10"), nullptr));
    Manager->GetTempProject()->SetDeclinedHWInfoVersion(0x09020000);
    HWDB.Selected = 0x09010000;
    HWDB.Refuse = false;
    Manager->FinishOpenProject(2);
    EXPECT_TRUE(Shown.empty());
}

TEST_F(ManagerTest, RunImportReportsTheCheckOrImports) {
    RecordEvents();
    Manager->NewProject(0);
    TFakeImporter Importer;
    Events.clear();
    EXPECT_TRUE(Manager->RunImport(nullptr, &Importer));
    EXPECT_EQ(Importer.Imports, 1);
    EXPECT_EQ(Events, (std::vector<int32_t>{5, 6}));
    Importer.ImportCode = 1;
    EXPECT_FALSE(Manager->RunImport(nullptr, &Importer));

    Importer.CheckCode = 2;
    Importer.CheckCount = 4;
    Events.clear();
    Shown.clear();
    EXPECT_FALSE(Manager->RunImport(nullptr, &Importer));
    ASSERT_EQ(ShownIDs(), std::vector<uint32_t>{0xa1020036});
    EXPECT_NE(Shown[0].Text.find(u"Please remove 4 Views"), std::u16string::npos)
        << UnicodeString(Shown[0].Text).ToUtf8();
    EXPECT_EQ(Events, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(Importer.Imports, 2);
    // Every refusal is shown: the view types' text, and the logic-address text for 1 and kinds without one.
    for (const auto& [Code, ID] : {std::pair<int32_t, uint32_t>{10, 0xa102004e}, {1, 0xa102002c}, {42, 0xa102002c}}) {
        Importer.CheckCode = Code;
        Shown.clear();
        EXPECT_FALSE(Manager->RunImport(nullptr, &Importer));
        EXPECT_EQ(ShownIDs(), std::vector<uint32_t>{ID}) << Code;
    }
    EXPECT_EQ(Importer.Imports, 2);
}

TEST_F(ManagerTest, NewWizardProjectsNeedTheirDevice) {
    Manager->NewProject(0);
    IPXManagedProject* Before = Manager->GetActiveProject();
    // Mode 3 is not carried: refused before anything changes.
    EXPECT_FALSE(Manager->NewProject(108));
    EXPECT_EQ(Manager->GetActiveProject(), Before);
    EXPECT_EQ(Manager->GetProjectFileKind(), 20);
    // Mode 1 without the installer's base configuration: a new project without the console, and the failure said.
    {
        vaqtest::TLogCapture Log;
        EXPECT_FALSE(Manager->NewProject(107));
        EXPECT_FALSE(Log.With(u"the wizard console of kind 107 could not be made").empty());
    }
    EXPECT_NE(Manager->GetActiveProject(), Before);
    EXPECT_EQ(Manager->GetProjectFileKind(), 22);
    EXPECT_FALSE(Manager->IsModified());
    // Kind 13 makes no device: a "YIM" project without devices.
    Before = Manager->GetActiveProject();
    EXPECT_TRUE(Manager->NewProject(13));
    EXPECT_NE(Manager->GetActiveProject(), Before);
    EXPECT_EQ(Manager->GetProjectFileKind(), 16);
}

TEST_F(ManagerTest, JsonSaveWritesTheTreeAndKeepsTheName) {
    Manager->NewProject(0);
    const UnicodeString Name = Manager->GetProjectFileName();
    ASSERT_TRUE(Manager->SaveProjectJSON(Path("p.json"), false, true, false, nullptr));
    const std::string Text = ReadBytes(Dir / "p.json");
    EXPECT_NE(Text.find("VP9"), std::string::npos);
    EXPECT_EQ(Manager->GetProjectFileName(), Name);
}

// The root id put into a checked stream with the trailer mended arithmetically gives the bytes the
// plain rewrite of the header gives, for streams of many lengths and ids.
TEST(StoredRootID, MendsTheTrailerAsARewriteOfTheHeaderWould) {
    std::mt19937 Random(11);
    for (int Round = 0; Round < 200; ++Round) {
        const size_t Body = Round < 8 ? size_t(Round) : size_t(Random() % 5000);
        std::vector<uint8_t> Bytes(BigBinStreamHeaderSize + Body);
        for (uint8_t& Byte : Bytes)
            Byte = static_cast<uint8_t>(Random());
        const uint32_t Crc = Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
        for (int Shift : {24, 16, 8, 0})
            Bytes.push_back(static_cast<uint8_t>(Crc >> Shift));
        const uint32_t RootID = Round % 3 == 0 ? Random() : 2 + Random() % 2;

        Bo_ns::TVAQMemoryStream Plain, Mended;
        Plain.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        Mended.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        Plain.SetPosition(7);
        Mended.SetPosition(7);
        Bo_ns::TBigBinStreamHeader Header, Other;
        ASSERT_TRUE(Bo_ns::ReadStreamHeader(Header, &Plain));
        ASSERT_TRUE(Bo_ns::ReadStreamHeader(Other, &Mended));
        Header.RootID = RootID;
        ASSERT_TRUE(Bo_ns::WriteStreamHeader(Header, &Plain));
        SetStoredRootID(Mended, Other, RootID);

        SCOPED_TRACE(Round);
        EXPECT_EQ(Other.RootID, RootID);
        EXPECT_EQ(Mended.Position(), 7);
        ASSERT_EQ(Mended.Size(), Plain.Size());
        EXPECT_EQ(std::memcmp(Mended.Memory(), Plain.Memory(), static_cast<size_t>(Plain.Size())), 0);
        EXPECT_TRUE(Bo_ns::ReadStreamHeader(Other, &Mended));
    }
}

} // namespace

} // namespace projectmanagertests
