// The project root after loading: the register of after-load procedures and its runs in stages, the move of the
// configuration to the newest hardware database and the conversion of old location names.
#include "VAQPXData/Project/PXProject.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProgress.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t LogAfterLoadProc = 0x2005;
constexpr uint32_t LogLoadError = 0x2002;

// A version as major.minor.release: top byte, second byte, low 16 bits.
UnicodeString VersionText(uint32_t Version) {
    return Platform::Format(u"%d.%d.%d", static_cast<int>(Version >> 24), static_cast<int>((Version >> 16) & 0xFF),
                            static_cast<int>(Version & 0xFFFF));
}

// Ends a progress task when its scope ends; success only when the scope says so.
class TTaskScope {
public:
    TTaskScope(const UnicodeString& Title, uint32_t Steps) { FTask.Start(Title, Steps); }
    ~TTaskScope() { FTask.Finish(FSuccess); }
    TTaskScope(const TTaskScope&) = delete;
    TTaskScope& operator=(const TTaskScope&) = delete;
    void Step() { FTask.Step(1); }
    void Succeeded() noexcept { FSuccess = true; }

private:
    Vaqinfo_ns::TOPMRunable FTask;
    bool FSuccess = false;
};

} // namespace

// ---- the register

void TPXProject::AddAfterLoadProc(uint32_t Key, TALProc Proc, uint32_t Stages) {
    // Without the register's lock: many threads register at once while a project loads.
    FAfterLoadInbox.Post(Key, {Proc, Stages});
}

void TPXProject::AddDistinctAfterLoadProc(uint32_t Key, TALProc Proc) {
    Vaqutil_ns::TBAutoLock Lock(&FAfterLoadLock, 1, "TPXProject::AddDistinctAfterLoadProc");
    FAfterLoadInbox.DrainInto(FAfterLoadProcs.get());
    if (!FAfterLoadProcs)
        return;
    std::deque<TALProcInfo>& Queue = (*FAfterLoadProcs)[Key];
    for (const TALProcInfo& Info : Queue)
        if (Info.Proc == Proc)
            return;
    Queue.push_back({Proc, plsFixing});
}

void TPXProject::DelAfterLoadProc(uint32_t Key, TALProc Proc) {
    Vaqutil_ns::TBAutoLock Lock(&FAfterLoadLock, 1, "TPXProject::DelAfterLoadProc");
    FAfterLoadInbox.DrainInto(FAfterLoadProcs.get());
    if (!FAfterLoadProcs)
        return;
    std::deque<TALProcInfo>& Queue = (*FAfterLoadProcs)[Key];
    // From the back: objects mostly go in the reverse order of their registration (a list deletes its last
    // element first), so that the removals of a whole tree stay linear.
    for (auto It = Queue.rbegin(); It != Queue.rend(); ++It)
        if (It->Proc == Proc) {
            Queue.erase(std::next(It).base());
            return;
        }
}

// ---- the run

void TPXProject::RunAfterLoadProcs(uint32_t Stages) {
    size_t KeyCount = 0;
    {
        Vaqutil_ns::TBAutoLock Lock(&FAfterLoadLock, 1, "TPXProject::RunAfterLoadProcs");
        FAfterLoadInbox.DrainInto(FAfterLoadProcs.get());
        if (!FAfterLoadProcs)
            return;
        KeyCount = FAfterLoadProcs->size();
    }
    TTaskScope Task(u"Project check", static_cast<uint32_t>(KeyCount));
    // The keys from Next up are still to be visited. Under the lock the runnable records of the
    // lowest such key are taken out; they run without the lock, so that a procedure may register
    // others: one under the current key or above, with a matching stage, runs in this pass.
    uint64_t Next = 0;
    std::deque<TALProcInfo> Batch;
    while (Next <= 0xFFFFFFFFull) {
        uint32_t Key = 0;
        Batch.clear();
        {
            Vaqutil_ns::TBAutoLock Lock(&FAfterLoadLock, 1, "TPXProject::RunAfterLoadProcs");
            FAfterLoadInbox.DrainInto(FAfterLoadProcs.get());
            auto It = FAfterLoadProcs->lower_bound(static_cast<uint32_t>(Next));
            if (It == FAfterLoadProcs->end())
                break;
            Key = It->first;
            std::deque<TALProcInfo>& Queue = It->second;
            std::deque<TALProcInfo> Rest;
            if (std::all_of(Queue.begin(), Queue.end(),
                            [Stages](const TALProcInfo& Info) { return (Info.Stages & Stages) != 0; })) {
                Batch.swap(Queue); // the usual case: the whole queue runs, taken without a copy
            } else {
                for (TALProcInfo& Info : Queue)
                    if ((Info.Stages & Stages) != 0)
                        Batch.push_back(Info);
                    else
                        Rest.push_back(Info);
            }
            if (Batch.empty()) {
                if (Queue.empty())
                    FAfterLoadProcs->erase(It);
                Next = uint64_t{Key} + 1;
                Task.Step();
                continue;
            }
            Queue = std::move(Rest);
        }
        for (size_t Index = 0; Index < Batch.size(); ++Index) {
            const TALProcInfo& Info = Batch[Index];
            VAQLog(LogAfterLoadProc, u"AfterLoadProc %p, Obj %08x, V%08x", Info.Proc.GetCode(),
                   static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Info.Proc.GetObject())), Key);
            try {
                Info.Proc(this);
            } catch (...) {
                // The record that threw and those not yet run go back to the front of their
                // queue, in order.
                Vaqutil_ns::TBAutoLock Lock(&FAfterLoadLock, 1, "TPXProject::RunAfterLoadProcs");
                std::deque<TALProcInfo>& Queue = (*FAfterLoadProcs)[Key];
                Queue.insert(Queue.begin(), Batch.begin() + static_cast<std::ptrdiff_t>(Index), Batch.end());
                throw;
            }
        }
        Next = Key;
    }
    {
        Vaqutil_ns::TBAutoLock Lock(&FAfterLoadLock, 1, "TPXProject::RunAfterLoadProcs");
        FAfterLoadInbox.DrainInto(FAfterLoadProcs.get());
        bool Remaining = false;
        for (const auto& [Key, Queue] : *FAfterLoadProcs)
            Remaining = Remaining || !Queue.empty();
        if (!Remaining)
            FAfterLoadProcs->clear();
    }
    if (!FPendingHistoryText.IsEmpty())
        AddHistoryMessage(FPendingHistoryText, true);
    Task.Succeeded();
}

void TPXProject::ReInitAfterLoad() {
    if (FGlobalData != nullptr)
        static_cast<IGlobalData*>(FGlobalData)->InitAfterLoad();
    InitAudioIDs();
}

// ---- the root's own procedures

void TPXProject::HWInfoUpdateConfig() {
    TPXDataHWInfo* Record = FGlobalData != nullptr ? FGlobalData->GetHWInfo() : nullptr;
    IPXHWDBPort* Port = GetHWDBPort();
    if (Record == nullptr || Port == nullptr)
        return;
    const uint32_t Current = Record->FVersion;
    const uint32_t Newest = Port->GetNewestVersion();
    if (Current == 0 || Current >= Newest)
        return;
    FPrevHWInfoVersion = Current;
    TTaskScope Task(u"Check modules HWInfo", Vaqinfo_ns::OPMGetMonitor() != nullptr ? CountChildUnits() : 0);
    const uint32_t Selected = Port->GetSelectedVersion();
    // The flag goes back to 0 however the update ends; on an exception the data set that was
    // selected before is selected again, as the record still holds the old version.
    struct TUpdateScope {
        uint32_t& Flag;
        IPXHWDBPort* Port;
        uint32_t Previous;
        bool Done = false;
        ~TUpdateScope() {
            Flag = 0;
            if (!Done && Previous != 0)
                Port->SelectVersion(Previous);
        }
    } Scope{FHWInfoUpdateRunning, Port, Selected};
    FHWInfoUpdateRunning = 1;
    Port->SelectVersion(Newest);
    if (auto* Results = dynamic_cast<TVAQResultInfos*>(GetResultInfos()); Results != nullptr)
        for (const UnicodeString& Note : Port->GetChangeNotes(Current, Newest))
            if (IVAQResultInfo* Message = Results->AppendMessage(); Message != nullptr)
                Message->SetMessage(1, Note);
    try {
        HWInfoUpdateChilds(static_cast<int32_t>(Current), static_cast<int32_t>(Newest));
    } catch (const std::exception& Error) {
        VAQLog(LogLoadError, u"%s(%d): HWInfoUpdateChilds(CurrVer, NewVer): %s", UnicodeString::FromUtf8(__FILE__),
               __LINE__, UnicodeString::FromUtf8(Error.what()));
        throw;
    }
    AddHistoryMessage(Platform::Format(u"Updated Config HWDB from %s to %s", VersionText(Current), VersionText(Newest)),
                      true);
    Scope.Done = true;
    FHWInfoUpdateRunning = 0;
    Record->FVersion = Newest;
    Task.Succeeded();
}

void TPXProject::ConvertLocationNames() {
    TOldLocationNames& Old = FOldLocationNames;
    const uint32_t Count = Old.Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        auto& Entry = Old[Index];
        IBlockObject* Element = FLocationNames.CreateElement();
        if (Element == nullptr)
            throw Platform::Exception(u"TPXProject::ConvertLocationNames: no location object could be made");
        Element->SetID(Entry.GetIndex(), sidQuiet);
        FLocationNames.InsertElem(InvalidIndex, Element, false);
        if (auto* Location = dynamic_cast<TLocationName*>(Element))
            Location->SetLabel(Entry.GetText());
    }
    Old.DeleteAll();
    if (Count != 0)
        AddHistoryMessage(Platform::Format(u"Converted %d Location names", static_cast<int>(Count)), true);
}

} // namespace Pxd_ns
