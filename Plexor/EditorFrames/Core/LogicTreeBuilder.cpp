// The logic tree builder's run: the snapshot, the walk on the worker and the hand-over.
#include "Plexor/EditorFrames/Core/LogicTreeBuilder.h"

namespace Editorframes_ns {

namespace {

size_t CountLeaves(const std::vector<TLSNode>& Nodes) {
    size_t Count = 0;
    for (const TLSNode& Node : Nodes)
        Count += Node.IsLeaf() ? 1 : CountLeaves(Node.Children);
    return Count;
}

} // namespace

TVAQLogicTreeBuilder::TVAQLogicTreeBuilder(ILogicTreeHost& Host)
    : TVAQAsyncTaskBase(1, nullptr, u"AT_LOGICTREE"), FHost(Host) {
    SetInterval(StartDelayMs);
}

void TVAQLogicTreeBuilder::DoBeginTask() {
    FTarget = FHost.LogicTarget();
    FWalked.store(false);
    FRoots.clear();
    if (!FTarget.Stale)
        return;
    FCache.Clear();
    FRebuilding = true;
    FHost.BeginTreeRebuild();
    FRequirement = Pxd_ns::GetSourceRequirement(FTarget.Destination, (FTarget.Flags & LogicFrmAllDevices) != 0);
    // The worker sees only this copy: no project object, no widget.
    FTarget.Destination = nullptr;
    FRoots = ExtractLogicSources(FHost.LogicProject(), FTarget);
    FLeaves = 0;
}

void TVAQLogicTreeBuilder::TaskRunLoop() {
    if (!FTarget.Stale)
        return;
    FLeaves = CountLeaves(FRoots);
    const bool Done = FilterLogicTree(
        FRoots, FRequirement, FTarget.HideUnlabeled, FCache, [this] { return IsCancelled(); },
        [this](uint32_t Percent) { FHost.PostProgress(Percent); });
    FWalked.store(Done);
}

void TVAQLogicTreeBuilder::DoEndTask() {
    if (FRebuilding) {
        FRebuilding = false;
        if (FWalked.load()) {
            FHost.LogicTarget().Stale = false;
            FHost.EndTreeRebuild(&FRoots);
        } else {
            FHost.EndTreeRebuild(nullptr);
        }
    }
    FRoots.clear();
    FHost.FinishDisplay();
}

void TVAQLogicTreeBuilder::DoCancelTask() {
    // The tree keeps what it showed and the target stays stale, so that the next run builds anew.
    if (!FRebuilding)
        return;
    FRebuilding = false;
    FRoots.clear();
    FHost.EndTreeRebuild(nullptr);
}

} // namespace Editorframes_ns
