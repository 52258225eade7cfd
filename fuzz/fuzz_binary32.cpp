// The fuzz target of the binary32 reader: reads any bytes into a small block-object tree with a result-message list
// (and with DSP plug-ins, or plug-ins and a DSP fitting processor, when the selector asks) on one thread and with read
// jobs on a small pool, which must agree and never crash.
#include "Shared/Services/VAQDataJobsAdapter.h"
#include "Shared/Services/VAQJobManager.h"
#include "Shared/Services/VAQJobQueue.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "fuzz/FitterFuzzTree.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace fuzztree;

// A job pool of the program's own kind with one or two workers, made on first use and kept for
// the whole run.
class TFuzzPool {
public:
    explicit TFuzzPool(uint32_t Workers)
        : FManager(new Vaqsvc_threads::TJobManager(Workers)),
          FQueue(new Vaqsvc_threads::TJobQueue(FManager)),
          FAdapter(FQueue) {}
    IDataJobQueue* Jobs() { return &FAdapter; }

private:
    Vaqsvc_threads::TJobManager* FManager;
    Vaqsvc_threads::TJobQueue* FQueue;
    Vaqsvc_threads::TDataJobsAdapter FAdapter;
};

IDataJobQueue* PoolFor(uint8_t Selector) {
    static TFuzzPool One(1);
    static TFuzzPool Two(2);
    return (Selector & 0x4) != 0 ? Two.Jobs() : One.Jobs();
}

struct TOutcome {
    bool Threw = false;
    int16_t Code = bfrOK;
    std::vector<uint8_t> Tree; // the tree written again, when the read succeeded
};

// Reads the stream into a tree whose children ask for read jobs; with Jobs null everything is read
// on this thread.
TOutcome ReadOnce(const uint8_t* Data, size_t Size, uint32_t Flags, bool Plugins, bool Fitter, IDataJobQueue* Jobs) {
    TOutcome Outcome;
    Platform::TMemoryStream Stream;
    if (Size > 0)
        Stream.Write(Data, static_cast<int64_t>(Size));
    Stream.SetPosition(0);
    TFuzzFitterRoot FitterRoot(nullptr, 0);
    TFuzzPluginRoot PluginRoot(nullptr, 0);
    TFuzzRoot PlainRoot(nullptr, 0);
    TFuzzRoot& Root = Fitter ? FitterRoot : Plugins ? static_cast<TFuzzRoot&>(PluginRoot) : PlainRoot;
    Root.SetChildFlags(TBinaryFilter32::BlockFlagReadJob);
    SetDataJobQueue(Jobs);
    try {
        TBinaryFilter32 Filter(&Stream, Jobs != nullptr ? Flags : Flags | bffNoJobs, &FuzzVersion);
        Outcome.Code = Filter.Read(u"TST", &Root, true);
        UnicodeString Report;
        Filter.GetMessagesText(Report);
    } catch (const std::exception&) {
        // A library failure throws with a message; that is a result, not a crash.
        Outcome.Threw = true;
    }
    SetDataJobQueue(nullptr);
    if (Outcome.Threw || Outcome.Code >= bfrFirstError)
        return Outcome;
    if (Plugins && !Fitter && PluginRoot.TextLength() == 0)
        std::abort(); // every plug-in has a text
    if (Fitter && (FitterRoot.TextLength() == 0 || FitterRoot.Fitter.GetID() != Pxd_ns::TFittingProcessor::ProcessorID))
        std::abort(); // the processor keeps its object ID whatever it read
    Platform::TMemoryStream Out;
    TBinaryFilter32 Writer(&Out, (Flags & ~uint32_t(bffContinued)) | bffKeepWriteTime, &FuzzVersion);
    Writer.Write(u"TST", &Root);
    const auto* Bytes = static_cast<const uint8_t*>(Out.Memory());
    Outcome.Tree.assign(Bytes, Bytes + Out.Size());
    return Outcome;
}

[[noreturn]] void Disagree(const char* What, const TOutcome& Single, const TOutcome& Threaded) {
    std::fprintf(stderr, "threaded read disagrees (%s): single %d%s, threaded %d%s\n", What, Single.Code,
                 Single.Threw ? " (threw)" : "", Threaded.Code, Threaded.Threw ? " (threw)" : "");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0)
        return 0;
    const uint32_t Flags = FlagsForSelector(Data[0]);
    const bool Plugins = SelectsPlugins(Data[0]);
    const bool Fitter = SelectsFitter(Data[0]);
    const TOutcome Single = ReadOnce(Data + 1, Size - 1, Flags, Plugins, Fitter, nullptr);
    const TOutcome Threaded = ReadOnce(Data + 1, Size - 1, Flags, Plugins, Fitter, PoolFor(Data[0]));
    const bool SingleFailed = Single.Threw || Single.Code >= bfrFirstError;
    const bool ThreadedFailed = Threaded.Threw || Threaded.Code >= bfrFirstError;
    if (SingleFailed != ThreadedFailed)
        Disagree("one failed, the other did not", Single, Threaded);
    if (!SingleFailed && Single.Tree != Threaded.Tree)
        Disagree("different trees", Single, Threaded);
    return 0;
}
