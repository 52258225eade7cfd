// The signal list's worker jobs: rows completed early on the GUI thread, a reader waiting for a worker without
// handling messages, cancellation before every rebuild and at the end, units deleted under running jobs, and reads
// that throw.
#include "SignalsTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <thread>

namespace signalstest {

class IOUnitSignalsThreads : public SignalsTest {
protected:
    void TearDown() override {
        OpenGates();
        SignalsTest::TearDown();
    }
    // Holds both workers with jobs of a bundle of the test.
    void HoldWorkers() {
        GateBundle = App->Queue()->NewBundle();
        for (auto& Gate : Gates) {
            Gate = std::make_unique<TGateJob>();
            ASSERT_TRUE(App->Queue()->Push(Gate.get(), GateBundle));
        }
        for (auto& Gate : Gates)
            Gate->WaitStarted();
    }
    void OpenGates() {
        if (GateBundle == 0)
            return;
        for (auto& Gate : Gates)
            Gate->Release();
        App->Queue()->WaitForBundle(GateBundle, 1, nullptr);
        GateBundle = 0;
    }
    // More units of the signal card on the device.
    void AddUnits(uint32_t Count) {
        for (uint32_t Index = 0; Index < Count; ++Index)
            AddSignalUnit(20 + Index);
    }

    std::unique_ptr<TGateJob> Gates[2];
    uint32_t GateBundle = 0;
};

TEST_F(IOUnitSignalsThreads, ACellReadBeforeItsJobRanIsCompletedAtOnceAndTheJobThenDoesNothing) {
    HoldWorkers();
    Make();
    TCtrlIOUnitBrowseData* Node = Ctrl->NodeAt(RowOf(u"Out 3-4"));
    ASSERT_NE(Node, nullptr);
    EXPECT_EQ(TVAQEditCtrlIOUnitSignals::NodeState(*Node), uint32_t(sigDone)); // RowOf read it
    TCtrlIOUnitBrowseData* Unread = Ctrl->NodeAt(Ctrl->GetObjectCount() - 1);
    EXPECT_EQ(TVAQEditCtrlIOUnitSignals::NodeState(*Unread), uint32_t(sigQueued));
    EXPECT_EQ(Ctrl->GetCellText(Ctrl->GetObjectAt(RowOf(u"Out 3-4")), 3), u"Stereo");
    const UnicodeString Before = Node->Texts[2];
    OpenGates();
    WaitJobs();
    EXPECT_EQ(Node->Texts[2], Before);
    EXPECT_EQ(TVAQEditCtrlIOUnitSignals::NodeState(*Unread), uint32_t(sigDone));
}

// A worker reads no output routing (they live in the device's audio, which the GUI thread changes without the lock a
// worker holds): a row a worker filled reads its source and mute state on the GUI thread, as they are then. Nor does
// it read a logic's "Label", whose read writes the text into the property's own value (two threads reading it at
// once both wrote it).
TEST_F(IOUnitSignalsThreads, AWorkerLeavesTheRoutingsSourceMuteAndALogicsLabelToTheGUIThread) {
    TIOChannel* Out = Channel(u"Out 1");
    ASSERT_TRUE(Out->SetSubChannelSource(SourceID(0), 0));
    ASSERT_TRUE(Out->SetMuteLogic(3, true));
    Make();
    WaitJobs();
    TCtrlIOUnitBrowseData* Node = Ctrl->NodeAt(RowOf(u"Out 1"));
    ASSERT_NE(Node, nullptr);
    ASSERT_EQ(TVAQEditCtrlIOUnitSignals::NodeState(*Node), uint32_t(sigDone));
    // The routing goes after the worker filled the row, before the row is read.
    TAudioID Unset(0u, AudioIDBits::FlagSilent);
    ASSERT_TRUE(Out->SetSubChannelSource(&Unset, 0));
    ASSERT_EQ(Out->GetOutputRouting(0), nullptr);
    IVAQEditObject* Row = Ctrl->GetObjectAt(RowOf(u"Out 1"));
    EXPECT_EQ(Ctrl->GetCellText(Row, 6), u"") << "no routing, no mute logics";
    EXPECT_EQ(Ctrl->GetCellText(Row, 5), Out->AsPropertyManager()->GetPropText(u"Source", nullptr, u""));

    TCtrlIOUnitBrowseData* DoorNode = Ctrl->NodeAt(RowOf(u"Door"));
    ASSERT_NE(DoorNode, nullptr);
    ASSERT_EQ(TVAQEditCtrlIOUnitSignals::NodeState(*DoorNode), uint32_t(sigDone));
    Door()->GetOwnLabel().SetText(u"Front door");
    EXPECT_EQ(Ctrl->GetCellText(Ctrl->GetObjectAt(RowOf(u"Door")), 2), u"Front door");
}

TEST_F(IOUnitSignalsThreads, AReaderWaitsForTheWorkerFillingTheRowWithoutHandlingMessages) {
    HoldWorkers();
    Make();
    TCtrlIOUnitBrowseData* Node = Ctrl->NodeAt(0);
    // The unit list held exclusively: the worker that takes the first job stops inside the fill.
    Vaqutil_ns::IVAQSyncObject* Lock = Device->GetIOUnitListLock();
    std::atomic<bool> Reading{false};
    std::thread Holder([&] {
        Lock->LockExclusive("test");
        OpenGates();
        std::atomic_ref<uint32_t> State(Node->CallbackData);
        for (uint32_t Now = State.load(); Now != sigFilling && Now != sigDone; Now = State.load())
            State.wait(Now);
        Reading.wait(false);
        Lock->UnlockExclusive();
    });
    bool Handled = false;
    HWND Window = ::AllocateHWnd([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        Handled = true;
        return 0;
    });
    ::PostMessage(Window, WM_USER + 1, 0, 0);
    std::atomic_ref<uint32_t>(Node->CallbackData).wait(sigQueued);
    Reading.store(true);
    Reading.notify_all();
    const UnicodeString Text = Ctrl->GetCellText(Ctrl->GetObjectAt(0), 2);
    EXPECT_EQ(TVAQEditCtrlIOUnitSignals::NodeState(*Node), uint32_t(sigDone));
    EXPECT_EQ(Text, u"Mic 1");
    EXPECT_FALSE(Handled);
    Holder.join();
    Platform::ProcessMessages();
    EXPECT_TRUE(Handled);
    ::DeallocateHWnd(Window);
}

TEST_F(IOUnitSignalsThreads, RebuildsCancelTheQueuedJobsFirst) {
    AddUnits(10);
    struct TCase {
        const char* Name;
        std::function<void()> Run;
    };
    const TCase Cases[] = {
        {"filter", [this] { Ctrl->SetSignalFilter(0xC0000001); }},
        {"context", [this] { Ctrl->SetContext(Unit); }},
        {"rebuild", [this] { Ctrl->UpdateObjectsList(); }},
        {"off", [this] { Ctrl->SetEditMode(EC_ns::cmOff); }},
    };
    for (const TCase& Case : Cases) {
        HoldWorkers();
        Make(Device);
        const uint32_t Bundle = Ctrl->GetInitBundle();
        EXPECT_GT(App->Queue()->Size(Bundle), 70) << Case.Name;
        Case.Run();
        // The old bundle is empty at once: nothing of it runs after its rows went.
        EXPECT_EQ(App->Queue()->Size(Bundle), 0) << Case.Name;
        OpenGates();
        WaitJobs();
        Ctrl.reset();
    }
}

TEST_F(IOUnitSignalsThreads, TheEndWith500JobsQueuedLeavesNoneToRun) {
    AddUnits(70);
    HoldWorkers();
    Make(Device);
    ASSERT_GT(Ctrl->GetObjectCount(), 490);
    const uint32_t Bundle = Ctrl->GetInitBundle();
    EXPECT_GT(App->Queue()->Size(Bundle), 490);
    Ctrl.reset();
    EXPECT_EQ(App->Queue()->Size(Bundle), 0);
    // The workers go on after the rows went: they find nothing of them (ASan and TSan watch it).
    OpenGates();
}

TEST_F(IOUnitSignalsThreads, AUnitDeletedWhileItsRowsAreReadGivesEmptyDoneRows) {
    AddUnits(20);
    Make(Device);
    const int32_t Count = Ctrl->GetObjectCount();
    // A signal unit in the middle goes while the workers read: it leaves the unit list under the list's lock, then
    // it is cleared and freed (the container's own delete clears an element before it takes the lock).
    IBlockObject* Leaving = Device->Units->GetByID(25);
    ASSERT_NE(Leaving, nullptr);
    Device->Units->Remove(Leaving);
    Bo_ns::ClearForDeletion(Leaving);
    delete Leaving;
    WaitJobs();
    int32_t Gone = 0;
    for (int32_t Row = 0; Row < Count; ++Row) {
        TCtrlIOUnitBrowseData* Node = Ctrl->NodeAt(Row);
        Ctrl->GetCellText(Ctrl->GetObjectAt(Row), 1);
        EXPECT_EQ(TVAQEditCtrlIOUnitSignals::NodeState(*Node), uint32_t(sigDone));
        if (Node->ItemAddr.UnitID == 25) {
            ++Gone;
            EXPECT_EQ(Ctrl->FindSignal(*Node), nullptr);
        }
    }
    EXPECT_EQ(Gone, 7);
    // A row of the gone unit read only now is empty.
    Ctrl->UpdateRowText(Count - 1);
    WaitJobs();
}

// The project's services of the units, whose device link of a channel (which a worker reads for a row) cannot be read
// while Failure is set: 1 a standard exception, 2 another one.
class TFailingServices : public IUnitProjectServices {
public:
    bool CheckInterfaceRule(const UnicodeString&, IIOUnit*, Hwinfo_ns::IUnitPortManager*, uint32_t) override {
        return true;
    }
    bool RemoveUnitLinks(IIOUnit*) override { return false; }
    IDeviceLink* GetChannelDeviceLink(IPXChannel*) override {
        if (Failure.load() == 1)
            throw std::runtime_error("link gone");
        if (Failure.load() == 2)
            throw 42;
        return nullptr;
    }
    std::atomic<int> Failure{0};
};

TEST_F(IOUnitSignalsThreads, AReadThatThrowsAnyExceptionIsLoggedOnceAndLeavesTheRowDone) {
    TFailingServices Services;
    // The program's services again at the end, whatever fails; the controller goes first.
    struct TRestore {
        std::unique_ptr<TVAQEditCtrlIOUnitSignals>& Ctrl;
        IUnitProjectServices* Before = GetUnitProjectServices();
        ~TRestore() {
            Ctrl.reset();
            SetUnitProjectServices(Before);
        }
    } Restore{Ctrl};
    SetUnitProjectServices(&Services);
    Make();
    WaitJobs();
    const int32_t Row = RowOf(u"Out 1");
    TCtrlIOUnitBrowseData* Node = Ctrl->NodeAt(Row);
    for (const auto& [Failure, Text] : {std::pair<int, const char16_t*>{1, u"link gone"}, {2, u"unknown exception"}}) {
        vaqtest::TLogCapture Log(0x2006);
        Services.Failure.store(Failure);
        // The row read again by a job.
        Ctrl->UpdateRowText(Row);
        WaitJobs();
        Services.Failure.store(0);
        EXPECT_EQ(TVAQEditCtrlIOUnitSignals::NodeState(*Node), uint32_t(sigDone)) << Failure;
        EXPECT_EQ(Node->Texts[3], u"Mono") << Failure; // filled before the failure
        const auto Lines = Log.With(u"TInitNodeJob::LateInitObject error");
        ASSERT_EQ(Lines.size(), 1u) << Failure;
        EXPECT_NE(Lines[0].find(Text), std::u16string::npos) << Failure;
    }
}

} // namespace signalstest
