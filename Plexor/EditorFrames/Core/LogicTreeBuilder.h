// TVAQLogicTreeBuilder: the background task that builds and filters the logic source tree: the node model is taken
// from the project on the main thread, filtered on the executor's worker and handed back to the main thread whole.
#pragma once

#include "Components/Controls/Core/VAQAsynch/VAQAsyncTask.h"
#include "Plexor/EditorFrames/Core/LSNodeData.h"

#include <atomic>

namespace Editorframes_ns {

// What the builder asks of the picker that owns it; every call comes on the main thread except PostProgress.
class ILogicTreeHost {
public:
    virtual TLogicTargetRecord& LogicTarget() = 0;
    virtual Pxd_ns::IPXProject* LogicProject() = 0;
    // A run that rebuilds begins: drags from the picker end, the tree holds still, the caption says so.
    virtual void BeginTreeRebuild() = 0;
    // The filtered model of a finished rebuild (none: the tree stays as it was) and the end of the run.
    virtual void EndTreeRebuild(std::vector<TLSNode>* Roots) = 0;
    // Reselects, recaptions and shows the panels after every finished run.
    virtual void FinishDisplay() = 0;
    // The whole percentage of the walk done; called on the worker.
    virtual void PostProgress(uint32_t Percent) = 0;

protected:
    ~ILogicTreeHost() = default;
};

class TVAQLogicTreeBuilder : public Vaqasync_ns::TVAQAsyncTaskBase {
public:
    static constexpr int32_t StartDelayMs = 200;

    explicit TVAQLogicTreeBuilder(ILogicTreeHost& Host);

    void Prepare() override { DoBeginTask(); }
    void Execute() override { TaskRunLoop(); }
    bool ProcessResult() override {
        DoEndTask();
        return true;
    }
    void ResetOnCancel() override { DoCancelTask(); }

    void DoBeginTask();
    void TaskRunLoop();
    void DoEndTask();
    void DoCancelTask();

    // Acceptance tests of the last walk (patterns not found in the cache), and the leaves it saw.
    size_t AcceptTests() const noexcept { return FCache.Tests(); }
    size_t LeafCount() const noexcept { return FLeaves; }

private:
    ILogicTreeHost& FHost;
    TLogicTargetRecord FTarget;
    Pxd_ns::TLogicSourceRequirement FRequirement;
    std::vector<TLSNode> FRoots;
    TLogicAcceptCache FCache;
    size_t FLeaves = 0;
    // A rebuild began and has not ended; the walk finished without a cancel.
    bool FRebuilding = false;
    std::atomic<bool> FWalked{false};
};

} // namespace Editorframes_ns
