// The root after loading: after-load procedures run in key order and stages, the move to the newest hardware
// database, the conversion of old location names, and the fitting and audio-id jobs with and without the worker pool.
#include "PXRootTestSupport.h"

#include "Shared/Services/VAQAppBase.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "Shared/Services/tests/ServiceLogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProjectJobs.h"
#include "VAQUtil/VAQProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace pxtest {
namespace {

// ---- doubles

// The hardware database with versions, selections and change notes.
class TVersionedHWDB : public TFakeHWDB {
public:
    uint32_t GetNewestVersion() override { return Newest; }
    uint32_t GetSelectedVersion() override { return Selected; }
    bool SelectVersion(uint32_t Version) override {
        Selections.push_back(Version);
        Selected = Version;
        return true;
    }
    std::vector<UnicodeString> GetChangeNotes(uint32_t From, uint32_t To) override {
        NotesAsked = {From, To};
        return Notes;
    }
    uint32_t Newest = 0;
    uint32_t Selected = 0;
    std::vector<uint32_t> Selections;
    std::vector<UnicodeString> Notes;
    std::pair<uint32_t, uint32_t> NotesAsked;
};

// Records the tasks the root starts on the progress monitor.
class TRecordingMonitor : public Vaqinfo_ns::IOPMProgressMonitor {
public:
    void BeginTask(const UnicodeString& Title, uint32_t Steps) override { Tasks.push_back({Title, Steps, 0, false}); }
    void SetStepCount(uint32_t) override {}
    void SetPosition(uint32_t Position) override { Tasks.back().Position = Position; }
    void SetTaskText(const UnicodeString&) override {}
    void SetTaskNote(const UnicodeString&) override {}
    void EndTask(bool) override { Tasks.back().Ended = true; }
    void Deactivate() override {}
    void Activate() override {}
    bool SetNotifyHandler(TNotifyHandler) override { return true; }
    void StepWithText(const UnicodeString&, uint32_t Steps) override { Tasks.back().Position += Steps; }
    void AddInfo(const UnicodeString&) override {}
    void AddWarning(const UnicodeString&) override {}
    void AddError(const UnicodeString&) override {}
    void Hide() override {}
    void Show() override {}

    struct TTask {
        UnicodeString Title;
        uint32_t Steps;
        uint32_t Position;
        bool Ended;
    };
    std::vector<TTask> Tasks;
};

// A console whose fitting ends in the states of its script, one per run; "throw" is -1.
class TFittingDevice : public TFakeDevice {
public:
    TFittingDevice(uint32_t ID, std::vector<int32_t> Script, int32_t DeviceKind = 7)
        : TFakeDevice(nullptr, ID), FScript(std::move(Script)) {
        Kind = DeviceKind;
    }
    void ResetFittingState() override {
        if (FittingState == 3 || FittingState == 4)
            FittingState = 0;
    }
    uint32_t DoUpdateHWFitting(uint8_t Flags) override {
        Runs.fetch_add(1);
        EXPECT_EQ(Flags, 0);
        const int32_t Next = FRun < FScript.size() ? FScript[FRun] : 4;
        ++FRun;
        if (Next == -1)
            throw Platform::Exception(u"fitting failed");
        if (Next == -2)
            throw std::logic_error("another kind of failure");
        FittingState = Next;
        return static_cast<uint32_t>(Next);
    }
    std::atomic<int> Runs{0};

private:
    std::vector<int32_t> FScript;
    size_t FRun = 0;
};

// An audio id in the root's register that counts its refreshes.
class TCountingAudioID : public IRegisteredValue, public IAudioID {
public:
    explicit TCountingAudioID(TValueRegister* Register) : FRegister(Register) { FRegister->insert(this); }
    ~TCountingAudioID() override { FRegister->erase(this); }
    IBlockObject* GetOwner() override { return nullptr; }
    int32_t GetIDInRegister() override { return FRegister->GetIDOf(this); }
    void Register() override {}
    void Unregister() override {}
    TValueRegister* GetRegister() override { return FRegister; }
    IBlockObject* GetParent() override { return nullptr; }
    bool SetParent(IBlockObject*) override { return false; }
    IBaseDevice* GetAudioDevice() override { return nullptr; }
    bool IsSet() override { return false; }
    bool IsAudioIDEmpty() override { return true; }
    bool CanReferenceSource(IPXObject*) override { return true; }
    bool AcceptsKind(int32_t) override { return false; }
    int32_t GetKindLimit() override { return 0; }
    int32_t GetGroupLimit() override { return 0; }
    bool GetDistinguishingFlag() override { return false; }
    UnicodeString GetAudioIDText() override { return UnicodeString(); }
    void RefreshAudioID() override {
        Refreshes.fetch_add(1);
        OnOtherThread = std::this_thread::get_id() != MainThread;
    }
    std::atomic<int> Refreshes{0};
    bool OnOtherThread = false;
    static inline std::thread::id MainThread = std::this_thread::get_id();

private:
    TValueRegister* FRegister;
};

// An application object with a started threads service of the given number of workers.
class TFactsWithWorkers : public TRootFacts {
public:
    uint32_t ProcessorCount() override { return Workers; }
    uint32_t Workers = 2;
};

class TThreadsApp {
public:
    // The program starts the service with the application; here it is started by hand.
    TThreadsApp() {
        EXPECT_TRUE(Service.Init(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID()));
        App.AddService({u"Threads", &Service, Vaqsvc_threads::IVAQServiceThreads::GetServiceID()});
    }
    ~TThreadsApp() { Service.Shutdown(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID()); }
    Vaqsvc_threads::TVAQServiceThreads Service{nullptr};
    Vaqapp::TVAQAppBase App{0};
};

// ---- the fixture

class ProjectLoad : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        SetHWDBPort(&Versions);
        Calls.clear();
        Vaqinfo_ns::OPMSetMonitor(&Monitor);
        Vaqinfo_ns::OPMEnable();
        RegisterResultInfoClass(*GetClassBroker());
    }
    void TearDown() override {
        Vaqinfo_ns::OPMDisable();
        Vaqinfo_ns::OPMSetMonitor(nullptr);
        PXRootTest::TearDown();
    }

    static void Record(TPXProject*, const char* Name) { Calls.push_back(Name); }
    static void ProcA(TPXProject* P) { Record(P, "A"); }
    static void ProcB(TPXProject* P) { Record(P, "B"); }
    static void ProcC(TPXProject* P) { Record(P, "C"); }
    static void Throws(TPXProject* P) {
        Record(P, "throw");
        throw Platform::Exception(u"broken procedure");
    }
    static std::vector<UnicodeString> Messages(TPXProject& Root, bool WithHidden = true) {
        std::vector<UnicodeString> Texts;
        for (uint32_t Index = 0; Index < Root.GetHistory()->Size(); ++Index) {
            auto* Item = dynamic_cast<THistoryItem*>(Root.GetHistory()->GetByIndex(Index));
            if (WithHidden || Item->GetFlags() != THistoryItem::FlagHidden)
                Texts.push_back(Item->GetPropText(u"Message", nullptr, u""));
        }
        return Texts;
    }

    static inline std::vector<std::string> Calls;
    TVersionedHWDB Versions;
    TRecordingMonitor Monitor;
    vaqtest::TWatchdog Watchdog;
};

// ---- after-load procedures

TEST_F(ProjectLoad, ProceduresRunInKeyOrderAndStagesAndTheRegisterEmpties) {
    TPXProject Root(nullptr, 2, nullptr);
    Root.AddAfterLoadProc(0x80000000, &ProcB, plsFixing);
    Root.AddAfterLoadProc(0x07630000, &ProcA, plsFixing);
    Root.AddAfterLoadProc(0x07630000, &ProcC, plsFinalize);
    Root.AddAfterLoadProc(0x09000000, &ProcC, plsFixing | plsFinalize);
    Root.RunAfterLoadProcs(plsFixing);
    EXPECT_EQ(Calls, (std::vector<std::string>{"A", "C", "B"}));
    ASSERT_EQ(Root.CountAfterLoadProcs(), 1u);
    EXPECT_EQ(Root.GetAfterLoadProcs(0x07630000).size(), 1u);
    Calls.clear();
    Root.RunAfterLoadProcs(plsFinalize);
    EXPECT_EQ(Calls, (std::vector<std::string>{"C"}));
    EXPECT_EQ(Root.CountAfterLoadProcs(), 0u);
    ASSERT_EQ(Monitor.Tasks.size(), 2u);
    EXPECT_EQ(Monitor.Tasks[0].Title, u"Project check");
    EXPECT_EQ(Monitor.Tasks[0].Steps, 3u); // one step per key
    EXPECT_TRUE(Monitor.Tasks[0].Ended);
    EXPECT_EQ(Monitor.Tasks[1].Steps, 1u);
}

TEST_F(ProjectLoad, DistinctRegistersOnceAndDeleteLeavesAnEmptyQueueForTheNextRun) {
    TPXProject Root(nullptr, 2, nullptr);
    Root.AddDistinctAfterLoadProc(5, &ProcA);
    Root.AddDistinctAfterLoadProc(5, &ProcA);
    Root.AddAfterLoadProc(6, &ProcB, plsFixing);
    Root.AddAfterLoadProc(6, &ProcB, plsFixing);
    EXPECT_EQ(Root.GetAfterLoadProcs(5).size(), 1u);
    EXPECT_EQ(Root.GetAfterLoadProcs(5)[0].Stages, uint32_t{plsFixing});
    // The same code bound to another object is another procedure.
    TPXProject Other(nullptr, 3, nullptr);
    Root.AddDistinctAfterLoadProc(7, TALProc::Bind<&TPXProject::ConvertLocationNames>(&Root));
    Root.AddDistinctAfterLoadProc(7, TALProc::Bind<&TPXProject::ConvertLocationNames>(&Other));
    Root.AddDistinctAfterLoadProc(7, TALProc::Bind<&TPXProject::ConvertLocationNames>(&Root));
    EXPECT_EQ(Root.GetAfterLoadProcs(7).size(), 2u);
    Root.DelAfterLoadProc(7, TALProc::Bind<&TPXProject::ConvertLocationNames>(&Other));
    Root.DelAfterLoadProc(7, TALProc::Bind<&TPXProject::ConvertLocationNames>(&Root));
    // Deleting under a key that has no queue leaves an empty one; the run visits and removes it.
    Root.DelAfterLoadProc(9, &ProcC);
    Root.RunAfterLoadProcs(plsFixing);
    EXPECT_EQ(Calls, (std::vector<std::string>{"A", "B", "B"}));
    ASSERT_EQ(Monitor.Tasks.size(), 1u);
    EXPECT_EQ(Monitor.Tasks[0].Steps, 4u);
    Root.RunAfterLoadProcs(plsFixing);
    EXPECT_EQ(Monitor.Tasks.back().Steps, 0u);
}

TEST_F(ProjectLoad, AProcedureMayRegisterOthersWhileTheRunGoesOn) {
    TPXProject Root(nullptr, 2, nullptr);
    struct TRegistering {
        void Run(TPXProject* P) {
            Record(P, "outer");
            P->AddAfterLoadProc(0x10, &ProcA, plsFixing);   // same key, same stage: this pass
            P->AddAfterLoadProc(0x20, &ProcB, plsFixing);   // later key: this pass
            P->AddAfterLoadProc(0x20, &ProcC, plsFinalize); // other stage: stays
            P->AddAfterLoadProc(0x01, &ProcC, plsFixing);   // lower key: the next run
        }
    } Registering;
    Root.AddAfterLoadProc(0x10, TALProc::Bind<&TRegistering::Run>(&Registering), plsFixing);
    Root.RunAfterLoadProcs(plsFixing);
    EXPECT_EQ(Calls, (std::vector<std::string>{"outer", "A", "B"}));
    EXPECT_EQ(Root.CountAfterLoadProcs(), 2u);
    Calls.clear();
    Root.RunAfterLoadProcs(plsFixing | plsFinalize);
    EXPECT_EQ(Calls, (std::vector<std::string>{"C", "C"}));
    EXPECT_EQ(Root.CountAfterLoadProcs(), 0u);
}

TEST_F(ProjectLoad, AThrowingProcedureEndsTheRunAndTheRecordsNotRunStay) {
    TPXProject Root(nullptr, 2, nullptr);
    Root.GetPendingHistoryText() = u"Pending note";
    const size_t Entries = Root.GetHistory()->Size();
    Root.AddAfterLoadProc(1, &ProcA, plsFixing);
    Root.AddAfterLoadProc(2, &ProcB, plsFixing);
    Root.AddAfterLoadProc(2, &Throws, plsFixing);
    Root.AddAfterLoadProc(2, &ProcC, plsFinalize);
    Root.AddAfterLoadProc(2, &ProcC, plsFixing);
    Root.AddAfterLoadProc(3, &ProcA, plsFixing);
    EXPECT_THROW(Root.RunAfterLoadProcs(plsFixing), Platform::Exception);
    EXPECT_EQ(Calls, (std::vector<std::string>{"A", "B", "throw"}));
    EXPECT_EQ(Root.GetHistory()->Size(), Entries); // the pending text waits for a complete run
    ASSERT_FALSE(Monitor.Tasks.empty());
    EXPECT_TRUE(Monitor.Tasks.back().Ended);
    // The thrower and the record after it are back in front, in order; the other stage's record
    // keeps its place behind them.
    const std::deque<TALProcInfo> Left = Root.GetAfterLoadProcs(2);
    ASSERT_EQ(Left.size(), 3u);
    EXPECT_TRUE(Left[0].Proc == TALProc(&Throws));
    EXPECT_TRUE(Left[1].Proc == TALProc(&ProcC));
    EXPECT_EQ(Left[1].Stages, uint32_t{plsFixing});
    EXPECT_EQ(Left[2].Stages, uint32_t{plsFinalize});
    EXPECT_EQ(Root.GetAfterLoadProcs(3).size(), 1u);

    Root.DelAfterLoadProc(2, &Throws);
    Calls.clear();
    Root.RunAfterLoadProcs(plsFixing);
    EXPECT_EQ(Calls, (std::vector<std::string>{"C", "A"}));
    const std::vector<UnicodeString> Texts = Messages(Root);
    ASSERT_EQ(Texts.size(), Entries + 1);
    EXPECT_EQ(Texts.back(), u"Pending note");
    EXPECT_EQ(Root.GetPendingHistoryText(), u"Pending note"); // not cleared
}

TEST_F(ProjectLoad, EachProcedureIsLoggedAtDebugLevelOnly) {
    for (uint32_t Filter : {0xFFFFFFF5u, 0xFFFFFFF4u}) {
        svctest::TTextLogCapture Log(Filter, true);
        TPXProject Root(nullptr, 2, nullptr);
        Root.AddAfterLoadProc(0x07630000, TALProc::Bind<&TPXProject::ConvertLocationNames>(&Root), plsFixing);
        Root.RunAfterLoadProcs(plsFixing);
        const UnicodeString Object =
            Platform::Format(u", Obj %08x, V07630000", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&Root)));
        EXPECT_EQ(Log.Count(u"AfterLoadProc "), (Filter & 0xF) == 5 ? 1u : 0u) << Platform::Utf16ToUtf8(Log.Text());
        EXPECT_EQ(Log.Contains(Object), (Filter & 0xF) == 5) << Platform::Utf16ToUtf8(Log.Text());
    }
}

TEST_F(ProjectLoad, RegistrationsFromEightThreadsAreAllKept) {
    TPXProject Root(nullptr, 2, nullptr);
    std::vector<std::thread> Threads;
    for (uint32_t T = 0; T < 8; ++T)
        Threads.emplace_back([&Root, T] {
            for (uint32_t I = 0; I < 500; ++I)
                Root.AddAfterLoadProc(I % 50, &ProcA, (T % 2) != 0 ? plsFixing : plsFinalize);
        });
    for (std::thread& T : Threads)
        T.join();
    EXPECT_EQ(Root.CountAfterLoadProcs(), 4000u);
    Root.RunAfterLoadProcs(plsFixing);
    EXPECT_EQ(Calls.size(), 2000u);
    EXPECT_EQ(Root.CountAfterLoadProcs(), 2000u);
}

// Registrations that overlap in time keep each thread's own order within a key, and one that
// happened after another (here: after the join) runs after it; Del and Distinct see them all.
TEST_F(ProjectLoad, RegistrationsFromThreadsKeepTheirOrder) {
    struct TTag {
        uint32_t Thread = 0, Index = 0;
        std::vector<std::pair<uint32_t, uint32_t>>* Runs = nullptr;
        void Run() { Runs->emplace_back(Thread, Index); }
    };
    constexpr uint32_t Threads = 8, PerThread = 300, Keys = 7;
    std::vector<std::pair<uint32_t, uint32_t>> Runs;
    std::vector<TTag> Tags(Threads * PerThread + 1);
    TPXProject Root(nullptr, 2, nullptr);
    std::vector<std::thread> Workers;
    for (uint32_t T = 0; T < Threads; ++T)
        Workers.emplace_back([&, T] {
            for (uint32_t I = 0; I < PerThread; ++I) {
                TTag& Tag = Tags[T * PerThread + I];
                Tag = {T, I, &Runs};
                Root.AddAfterLoadProc(I % Keys, TALProc::Bind<&TTag::Run>(&Tag), plsFixing);
            }
        });
    for (std::thread& T : Workers)
        T.join();
    TTag& Last = Tags.back();
    Last = {Threads, 0, &Runs};
    Root.AddAfterLoadProc(0, TALProc::Bind<&TTag::Run>(&Last), plsFixing);
    // Distinct finds a posted record; Del takes one out.
    Root.AddDistinctAfterLoadProc(0, TALProc::Bind<&TTag::Run>(&Tags[0]));
    Root.DelAfterLoadProc(1, TALProc::Bind<&TTag::Run>(&Tags[1]));
    EXPECT_EQ(Root.CountAfterLoadProcs(), size_t{Threads * PerThread});

    Root.RunAfterLoadProcs(plsFixing);
    ASSERT_EQ(Runs.size(), size_t{Threads * PerThread});
    const size_t LastAt = size_t(std::find(Runs.begin(), Runs.end(), std::make_pair(Threads, 0u)) - Runs.begin());
    std::vector<int64_t> Previous(size_t{Threads} * Keys, -1);
    uint32_t Key = 0;
    for (size_t At = 0; At < Runs.size(); ++At) {
        if (At == LastAt)
            continue;
        const auto [T, I] = Runs[At];
        ASSERT_GE(I % Keys, Key) << "key order";
        Key = I % Keys;
        EXPECT_EQ(Key == 0, At < LastAt) << "the record registered after the join runs last in its key";
        int64_t& Before = Previous[size_t{T} * Keys + Key];
        EXPECT_LT(Before, int64_t{I}) << "thread " << T << " key " << Key;
        Before = I;
    }
    EXPECT_EQ(Root.CountAfterLoadProcs(), 0u);
}

// ---- the move to the newest hardware database

// A device whose update sees the root's update flag, may register an after-load procedure (as a
// copy of a device does) and may fail.
class TUpdatingDevice : public TFakeDevice {
public:
    TUpdatingDevice(TPXProject* Root, uint32_t ID) : TFakeDevice(nullptr, ID), FRoot(Root) { Kind = 5; }
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override {
        FlagSeen = FRoot->IsHWInfoUpdateRunning();
        Versions = {OldVersion, NewVersion};
        if (Register)
            FRoot->AddAfterLoadProc(0x80000000, &ProjectLoad_ProcFromUpdate, plsFixing);
        if (Fail)
            throw Platform::Exception(u"module update failed");
        return true;
    }
    static void ProjectLoad_ProcFromUpdate(TPXProject*) { ++FromUpdate; }
    static inline int FromUpdate = 0;
    uint32_t FlagSeen = 0;
    std::pair<int32_t, int32_t> Versions;
    bool Register = false;
    bool Fail = false;

private:
    TPXProject* FRoot;
};

TEST_F(ProjectLoad, DatabaseUpdateOnlyForAnOlderKnownVersion) {
    Versions.Newest = 0x09010005;
    for (uint32_t Version : {0u, 0x09010005u, 0x0A000000u}) {
        SCOPED_TRACE(Version);
        TPXProject Root(nullptr, 2, nullptr);
        auto* Record = dynamic_cast<TGlobalData*>(Root.GetGlobalDataIntf())->GetHWInfo();
        Record->FVersion = Version;
        const size_t Entries = Root.GetHistory()->Size();
        Versions.Selections.clear();
        Root.HWInfoUpdateConfig();
        EXPECT_EQ(Record->FVersion, Version);
        EXPECT_EQ(Root.GetPrevHWInfoVersion(), 0u);
        EXPECT_EQ(Root.GetHistory()->Size(), Entries);
        EXPECT_TRUE(Versions.Selections.empty());
    }
}

TEST_F(ProjectLoad, DatabaseUpdateMovesTheConfigurationThroughTheManagersRun) {
    Versions.Newest = 0x09010005;
    Versions.Selected = 0x08630000;
    Versions.Notes = {u"Module A changed", UnicodeString(4096, u'n')};
    TPXManagedRoot Managed(2, nullptr);
    TPXProject& Root = *Managed.Root();
    auto* Record = dynamic_cast<TGlobalData*>(Root.GetGlobalDataIntf())->GetHWInfo();
    Record->FVersion = 0x08630000;
    Record->FDeclinedVersion = 0x09000000;
    auto* Device = new TUpdatingDevice(&Root, 1);
    Device->Register = true; // registers under the running key: no dead lock, runs in this pass
    Root.GetAllDevices()->InsertElem(InvalidIndex, Device, true);
    TUpdatingDevice::FromUpdate = 0;
    Managed.AddOwnAfterLoadProc();
    Managed.RunAfterLoadProcs(LoadStageFixing);

    EXPECT_EQ(Device->FlagSeen, 1u);
    EXPECT_EQ(Device->Versions, (std::pair<int32_t, int32_t>{0x08630000, 0x09010005}));
    EXPECT_EQ(TUpdatingDevice::FromUpdate, 1);
    EXPECT_EQ(Root.IsHWInfoUpdateRunning(), 0u);
    EXPECT_EQ(Root.GetPrevHWInfoVersion(), 0x08630000u);
    EXPECT_EQ(Managed.GetHWDBChange(), 0x08630000u);
    EXPECT_EQ(Record->FVersion, 0x09010005u);
    EXPECT_EQ(Record->FDeclinedVersion, 0x09000000u);
    EXPECT_EQ(Versions.Selections, std::vector<uint32_t>{0x09010005});
    EXPECT_EQ(Versions.NotesAsked, (std::pair<uint32_t, uint32_t>{0x08630000, 0x09010005}));
    auto* Results = dynamic_cast<TVAQResultInfos*>(Root.GetResultInfos());
    ASSERT_EQ(Results->Size(), 2u);
    for (uint32_t Index = 0; Index < 2; ++Index) {
        EXPECT_EQ(Results->GetMessage(Index)->GetSeverity(), 1);
        // A note longer than a message holds is cut, not lost.
        const UnicodeString Text = Results->GetMessage(Index)->GetText(nullptr);
        EXPECT_NE(Text.find(Versions.Notes[Index].substr(0, 16)), UnicodeString::npos) << Index;
    }
    const std::vector<UnicodeString> Texts = Messages(Root);
    EXPECT_EQ(Texts.back(), u"Updated Config HWDB from 8.99.0 to 9.1.5");
    EXPECT_EQ(Messages(Root, false).size(), 0u); // hidden
    EXPECT_EQ(Root.CountAfterLoadProcs(), 0u);
}

TEST_F(ProjectLoad, AFailedDatabaseUpdateResetsTheFlagAndTheSelection) {
    Versions.Newest = 0x09010005;
    Versions.Selected = 0x08630000;
    TPXProject Root(nullptr, 2, nullptr);
    auto* Record = dynamic_cast<TGlobalData*>(Root.GetGlobalDataIntf())->GetHWInfo();
    Record->FVersion = 0x08630000;
    auto* Device = new TUpdatingDevice(&Root, 1);
    Device->Fail = true;
    Root.GetAllDevices()->InsertElem(InvalidIndex, Device, true);
    const size_t Entries = Root.GetHistory()->Size();
    EXPECT_THROW(Root.HWInfoUpdateConfig(), Platform::Exception);
    EXPECT_EQ(Device->FlagSeen, 1u);
    EXPECT_EQ(Root.IsHWInfoUpdateRunning(), 0u);
    EXPECT_EQ(Versions.Selections, (std::vector<uint32_t>{0x09010005, 0x08630000}));
    EXPECT_EQ(Versions.Selected, 0x08630000u);
    EXPECT_EQ(Record->FVersion, 0x08630000u);
    EXPECT_EQ(Root.GetHistory()->Size(), Entries);
}

// ---- old location names

TEST_F(ProjectLoad, OldLocationNamesBecomeLocationObjects) {
    const UnicodeString Long32(32, u'x');
    TPXProject Root(nullptr, 2, nullptr);
    auto& Old = *Root.GetOldLocationNames();
    for (auto [Index, Name] : {std::pair<uint32_t, UnicodeString>{7, u"Control Room"}, {9, Long32}, {12, u"Booth"}}) {
        TIBString<uint32_t, 32> Entry{Name};
        Entry.SetIndex(Index);
        Old.Insert(InvalidIndex, Entry);
    }
    const size_t Entries = Root.GetHistory()->Size();
    Root.ConvertLocationNames();
    ASSERT_EQ(Root.GetLocationNames()->Size(), 3u);
    const std::pair<uint32_t, UnicodeString> Expected[] = {{7, u"Control Room"}, {9, Long32}, {12, u"Booth"}};
    for (uint32_t Index = 0; Index < 3; ++Index) {
        auto* Location = dynamic_cast<TLocationName*>(Root.GetLocationNames()->GetByIndex(Index));
        ASSERT_NE(Location, nullptr);
        EXPECT_EQ(Location->GetID(), Expected[Index].first);
        EXPECT_EQ(Location->GetLabel(), Expected[Index].second);
    }
    EXPECT_EQ(Old.Size(), 0u);
    EXPECT_EQ(Messages(Root).back(), u"Converted 3 Location names");
    EXPECT_EQ(Root.GetHistory()->Size(), Entries + 1);
    // Nothing left: no entry.
    Root.ConvertLocationNames();
    EXPECT_EQ(Root.GetHistory()->Size(), Entries + 1);
}

// Bad input from older files: texts over 32 characters, duplicate numbers and a vector of a
// large vector convert without a lost entry.
TEST_F(ProjectLoad, OldLocationNamesFromBadFilesConvertWhole) {
    struct TCase {
        const char* Name;
        std::vector<std::pair<uint32_t, UnicodeString>> Entries;
    };
    const TCase Cases[] = {
        {"over 32 characters", {{1, UnicodeString(33, u'y')}, {2, UnicodeString(4096, u'z')}}},
        {"duplicate numbers", {{4, u"First"}, {4, u"Second"}, {5, u"Third"}}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TPXProject Root(nullptr, 2, nullptr);
        for (const auto& [Index, Name] : Case.Entries) {
            TIBString<uint32_t, 32> Entry{Name};
            Entry.SetIndex(Index);
            Root.GetOldLocationNames()->Insert(InvalidIndex, Entry);
        }
        Root.ConvertLocationNames();
        ASSERT_EQ(Root.GetLocationNames()->Size(), Case.Entries.size());
        for (uint32_t Index = 0; Index < Case.Entries.size(); ++Index) {
            auto* Location = dynamic_cast<TLocationName*>(Root.GetLocationNames()->GetByIndex(Index));
            EXPECT_EQ(Location->GetLabel(), Case.Entries[Index].second.substr(0, 32));
        }
    }
    TPXProject Root(nullptr, 2, nullptr);
    // Each new location object costs about 0.1 ms in a debug build: a large vector, kept within the
    // watchdog under the sanitizers.
    constexpr uint32_t Many = 50000;
    for (uint32_t Index = 1; Index <= Many; ++Index) {
        TIBString<uint32_t, 32> Entry{UnicodeString(u"L")};
        Entry.SetIndex(Index);
        Root.GetOldLocationNames()->Insert(InvalidIndex, Entry);
    }
    Root.ConvertLocationNames();
    EXPECT_EQ(Root.GetLocationNames()->Size(), Many);
    EXPECT_EQ(Root.GetOldLocationNames()->Size(), 0u);
    EXPECT_EQ(Messages(Root).back(), Platform::Format(u"Converted %d Location names", static_cast<int>(Many)));
}

// ---- fitting and audio ids

struct TFitCase {
    const char* Name;
    std::vector<std::vector<int32_t>> Scripts; // one per console
    bool Expected;
};

const TFitCase FitCases[] = {
    {"all fitted", {{4}, {4}}, true},
    {"one ends in 3", {{4}, {3}, {4}}, false},
    {"exception then 4", {{-1, 4}, {4}}, true},
    {"exception then 3", {{-1, 3}, {4}}, false},
    {"exception then 0", {{4}, {-1, 0}}, false},
    {"two exceptions", {{-1, -1}}, false},
    {"another exception class then 4", {{-2, 4}}, true},
    {"another exception class twice", {{-2, -2}, {4}}, false},
};

void CheckFitting(TPXProject& Root, const TFitCase& Case) {
    std::vector<TFittingDevice*> Devices;
    uint32_t ID = 1;
    for (const auto& Script : Case.Scripts) {
        Devices.push_back(new TFittingDevice(ID++, Script));
        Root.GetAllDevices()->InsertElem(InvalidIndex, Devices.back(), true);
    }
    auto* Other = new TFittingDevice(ID, {3}, 5);
    Root.GetAllDevices()->InsertElem(InvalidIndex, Other, true);
    EXPECT_EQ(Root.UpdateHWFitting(), Case.Expected);
    for (size_t Index = 0; Index < Devices.size(); ++Index)
        EXPECT_EQ(Devices[Index]->Runs.load(), Case.Scripts[Index][0] < 0 ? 2 : 1) << Index;
    EXPECT_EQ(Other->Runs.load(), 0); // not a console
}

TEST_F(ProjectLoad, FittingFailsWhenAnyConsoleDidNotEndFittedOnTheCallingThread) {
    for (const TFitCase& Case : FitCases) {
        SCOPED_TRACE(Case.Name);
        TPXProject Root(nullptr, 2, nullptr);
        CheckFitting(Root, Case);
    }
    TPXProject Empty(nullptr, 2, nullptr);
    EXPECT_TRUE(Empty.UpdateHWFitting());
}

TEST(ProjectJobChunks, ChunksOfSizeByWorkersPlusOne) {
    for (size_t Workers : {1u, 2u, 8u}) {
        for (size_t Count : {size_t{0}, size_t{1}, Workers - 1, Workers, size_t{10000}}) {
            SCOPED_TRACE(testing::Message() << Count << " on " << Workers);
            const auto Chunks = AudioIDChunks(Count, Workers);
            const size_t Size = Count / Workers + 1;
            ASSERT_FALSE(Chunks.empty());
            size_t Next = 0;
            for (size_t Index = 0; Index < Chunks.size(); ++Index) {
                EXPECT_EQ(Chunks[Index].first, Next);
                if (Index + 1 < Chunks.size())
                    EXPECT_EQ(Chunks[Index].second - Chunks[Index].first, Size);
                else
                    EXPECT_LE(Chunks[Index].second - Chunks[Index].first, Size);
                Next = Chunks[Index].second;
            }
            EXPECT_EQ(Next, Count);
            EXPECT_LE(Chunks.size(), Workers + 1);
        }
    }
    EXPECT_EQ(AudioIDChunks(0, 4), (std::vector<std::pair<size_t, size_t>>{{0, 0}}));
}

// Answers how many ids were refreshed on another thread than the caller's.
size_t CheckAudioIDs(TPXProject& Root, size_t Count) {
    std::vector<std::unique_ptr<TCountingAudioID>> IDs;
    for (size_t Index = 0; Index < Count; ++Index)
        IDs.push_back(std::make_unique<TCountingAudioID>(Root.GetAudioIDRegister()));
    TCountingAudioID::MainThread = std::this_thread::get_id();
    Root.InitAudioIDs();
    size_t Elsewhere = 0;
    for (const auto& ID : IDs) {
        EXPECT_EQ(ID->Refreshes.load(), 1);
        Elsewhere += ID->OnOtherThread ? 1 : 0;
    }
    return Elsewhere;
}

TEST_F(ProjectLoad, EveryAudioIDIsRefreshedOnceOnTheCallingThread) {
    for (size_t Count : {0u, 1u, 10000u}) {
        TPXProject Root(nullptr, 2, nullptr);
        EXPECT_EQ(CheckAudioIDs(Root, Count), 0u);
    }
}

// ---- on the worker pool (also run under ThreadSanitizer)

class ProjectJobsThreads : public ProjectLoad {
protected:
    void SetUp() override {
        ProjectLoad::SetUp();
        Vaqapp::SetProgramFacts(&WorkerFacts);
    }
    TFactsWithWorkers WorkerFacts;
};

TEST_F(ProjectJobsThreads, FittingOnTheWorkers) {
    WorkerFacts.Workers = 4;
    TThreadsApp Threads;
    for (const TFitCase& Case : FitCases) {
        SCOPED_TRACE(Case.Name);
        TPXProject Root(nullptr, 2, nullptr);
        CheckFitting(Root, Case);
    }
}

TEST_F(ProjectJobsThreads, AudioIDsOnTheWorkers) {
    for (uint32_t Workers : {2u, 8u}) {
        WorkerFacts.Workers = Workers;
        TThreadsApp Threads;
        for (size_t Count : {size_t{0}, size_t{1}, size_t{Workers - 1}, size_t{Workers}, size_t{10000}}) {
            SCOPED_TRACE(testing::Message() << Count << " on " << Workers);
            TPXProject Root(nullptr, 2, nullptr);
            const size_t Elsewhere = CheckAudioIDs(Root, Count);
            if (Count == 10000) {
                EXPECT_GT(Elsewhere, 0u); // the workers took part
            }
        }
    }
}

// The jobs run while the after-load run is in a procedure, as after loading: no job needs the
// after-load lock.
TEST_F(ProjectJobsThreads, JobsInsideAnAfterLoadRun) {
    WorkerFacts.Workers = 4;
    TThreadsApp Threads;
    TPXProject Root(nullptr, 2, nullptr);
    std::vector<std::unique_ptr<TCountingAudioID>> IDs;
    for (int Index = 0; Index < 1000; ++Index)
        IDs.push_back(std::make_unique<TCountingAudioID>(Root.GetAudioIDRegister()));
    for (uint32_t ID = 1; ID <= 6; ++ID)
        Root.GetAllDevices()->InsertElem(InvalidIndex, new TFittingDevice(ID, {ID == 3 ? 3 : 4}), true);
    static bool Fitted = true;
    struct TLoad {
        static void Run(TPXProject* P) {
            P->ReInitAfterLoad();
            Fitted = P->UpdateHWFitting();
            P->AddAfterLoadProc(0x80000000, &ProcA, plsFixing);
        }
    };
    Root.AddAfterLoadProc(0x07630000, &TLoad::Run, plsFixing);
    Root.RunAfterLoadProcs(plsFixing);
    EXPECT_FALSE(Fitted);
    for (const auto& ID : IDs)
        ASSERT_EQ(ID->Refreshes.load(), 1);
    EXPECT_EQ(Calls, std::vector<std::string>{"A"});
    EXPECT_EQ(Root.CountAfterLoadProcs(), 0u);
}

} // namespace
} // namespace pxtest
