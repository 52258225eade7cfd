// Undo steps: saving an object of 1,000 children and undoing it against a plain copy of the object, and one property
// edit in a large project.
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "TestSupport/BlockTree.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Values/BVarString.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace Bo_ns;

constexpr uint32_t kChildren = 1000;
constexpr uint32_t kGroups = 64; // the large project: 64 x 1,000 leaves

using TLeaf = vaqtest::TChannelLeaf;

// A group of numbered channels.
class TGroup : public vaqtest::TChannelGroup {
public:
    explicit TGroup(IBlockObject* parent, uint32_t id) : vaqtest::TChannelGroup(parent, id) {
        for (uint32_t i = 1; i <= kChildren; ++i) {
            TLeaf* leaf = AddTyped();
            leaf->SetID(i, sidQuiet);
            leaf->Number = i;
            leaf->Gain = -static_cast<int32_t>(i);
            leaf->Text.SetText(Platform::Format(u"Channel %u", i));
        }
    }
};

class TProject : public TBlockObject {
public:
    explicit TProject(uint32_t groups) : TBlockObject(nullptr, 1) {
        for (uint32_t g = 0; g < groups; ++g)
            Groups.push_back(new TGroup(this, g + 1));
    }
    int16_t DoIOObject(TBlockFilter* filter) override {
        for (TGroup* group : Groups) {
            IBlockObject* child = group;
            filter->DoIONamedBO(u"Group", child, 0);
        }
        return filter->GetResult();
    }
    std::vector<TGroup*> Groups;
};

int64_t BytesOf(IBlockObject& object) {
    Platform::TMemoryStream stream;
    object.ToBinaryStream(&stream, false, nullptr);
    return stream.Size();
}

// Baseline: the object's copy operation (binary32 with wide strings, written and read back).
void BM_CopyGroupOf1000(benchmark::State& state) {
    TProject project(1);
    TGroup scratch(nullptr, 1);
    for (auto _ : state)
        IBlockObject::CopyFrom(&scratch, project.Groups[0], nullptr);
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_CopyGroupOf1000)->Unit(benchmark::kMicrosecond);

// One step that saves the group, deletes a child and is undone: about one copy of the group.
void BM_SaveAndUndoGroupOf1000(benchmark::State& state) {
    TProject project(1);
    TUndoManager manager(&project);
    TGroup* group = project.Groups[0];
    int64_t stepBytes = 0;
    for (auto _ : state) {
        manager.BeginEdit();
        manager.SaveObject(group, u"Delete", u"", u"");
        group->Delete(0u);
        manager.EndEdit(u"Delete channel");
        stepBytes = manager.GetTotalBytes();
        if (!manager.Undo())
            state.SkipWithError("undo failed");
    }
    state.counters["step_bytes"] = static_cast<double>(stepBytes);
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_SaveAndUndoGroupOf1000)->Unit(benchmark::kMicrosecond);

// One property of one leaf in a project of 64,000 leaves: the step keeps the leaf alone, so the
// time and the bytes stay far below those of the group above, and of the project.
void BM_EditOnePropertyOfALargeProject(benchmark::State& state) {
    TProject project(kGroups);
    TUndoManager manager(&project);
    TLeaf* leaf = static_cast<TLeaf*>(project.Groups[kGroups / 2]->GetByID(500));
    int64_t stepBytes = 0;
    for (auto _ : state) {
        manager.BeginEdit();
        manager.SaveObject(leaf, u"Set", u"Number", u"7");
        leaf->Number = 7;
        manager.EndEdit(u"Set Number");
        stepBytes = manager.GetTotalBytes();
        if (!manager.Undo())
            state.SkipWithError("undo failed");
    }
    state.counters["step_bytes"] = static_cast<double>(stepBytes);
    state.counters["project_bytes"] = static_cast<double>(BytesOf(project));
}
BENCHMARK(BM_EditOnePropertyOfALargeProject)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
