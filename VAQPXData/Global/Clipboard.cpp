// The project's clipboard of ids: its vectors, stream form, lookups and the removal of unassigned ids.
#include "VAQPXData/Global/Clipboard.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQUtil/VAQSync.h"

#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

TValueRegister* ClipboardRegister(IPXProject* Project, uint32_t Kind) {
    return ProjectValueRegister(Project, Kind);
}

// Whether an element equals the value, under the vector's shared lock.
template <class T>
bool ClipboardVectorHolds(TBVIVector<T>& Vector, uint32_t Value) {
    Vaqutil_ns::TBAutoLock Lock(&Vector, 0, "TClipboard::Contains");
    for (auto It = Vector.Begin(); It != Vector.End(); ++It)
        if (It->GetValue() == Value)
            return true;
    return false;
}

// Deletes the elements the test picks, from the last to the first, each deletion under the
// vector's exclusive lock; the positions are taken first under the shared lock.
template <class T, class F>
void ClipboardRemoveWhere(TBVIVector<T>& Vector, F&& Unassigned) {
    std::vector<uint32_t> Positions;
    {
        Vaqutil_ns::TBAutoLock Lock(&Vector, 0, "TClipboard::RemoveUnassignedIDs");
        uint32_t Index = 0;
        for (auto It = Vector.Begin(); It != Vector.End(); ++It, ++Index)
            if (Unassigned(*It))
                Positions.push_back(Index);
    }
    for (auto It = Positions.rbegin(); It != Positions.rend(); ++It)
        Vector.Delete(*It);
}

// One vector as a named child: written only when it holds ids; read only when the stream holds it,
// else emptied.
template <class V>
void StreamClipboardVector(TBlockFilter* Filter, const char16_t* Name, V& Vector, int32_t ID) {
    if (Filter->GetResult() >= bfrFirstError)
        return;
    const int32_t State = Filter->GetState();
    if (State == bfsWriting && Vector.Size() == 0)
        return;
    if (State == bfsReading && Filter->PeekNextBlockID() != ID) {
        Vector.Clear();
        return;
    }
    IBlockObject* Child = static_cast<TBlockObject*>(&Vector);
    Filter->DoIONamedBO(Name, Child, ID);
}

} // namespace

TClipboardData::TClipboardData(IBlockObject* Owner, IPXProject* Project)
    : LogicIDs(Owner, ClipboardRegister(Project, 1), 2, u"LogicID"),
      AudioIDs(Owner, ClipboardRegister(Project, 2), 3, u"AudioID"),
      PotIDs(Owner, ClipboardRegister(Project, 3), 4, u"PotID") {}

TClipboard::TClipboard(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {
    FData = std::make_unique<TClipboardData>(this, GetProject());
}

TClipboard::~TClipboard() {
    FData->LogicIDs.Clear();
    FData->AudioIDs.Clear();
    FData->PotIDs.Clear();
    FData.reset();
}

int16_t TClipboard::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [](TBlockFilter*) {});
    if ((Filter->GetFlags() & bffValuesOnly) != 0)
        return Filter->GetResult();
    StreamClipboardVector(Filter, u"&(FData->LogicIDs)", FData->LogicIDs, 2);
    StreamClipboardVector(Filter, u"&(FData->AudioIDs)", FData->AudioIDs, 3);
    StreamClipboardVector(Filter, u"&(FData->PotIDs)", FData->PotIDs, 4);
    return Filter->GetResult();
}

bool TClipboard::ContainsAudioID(uint32_t Value) {
    return ClipboardVectorHolds(FData->AudioIDs, Value);
}

bool TClipboard::ContainsLogicID(uint32_t Value) {
    return ClipboardVectorHolds(FData->LogicIDs, Value);
}

bool TClipboard::ContainsPotID(uint32_t Value) {
    return ClipboardVectorHolds(FData->PotIDs, Value);
}

void TClipboard::RemoveUnassignedIDs() {
    ClipboardRemoveWhere(FData->LogicIDs, [](TLogicID& ID) { return (ID.GetValue() & 0xFFFF) == 0; });
    ClipboardRemoveWhere(FData->AudioIDs, [](TAudioID& ID) { return ID.GetValue() == 0; });
    ClipboardRemoveWhere(FData->PotIDs, [](TPotID& ID) { return ID.GetValue() == 0; });
}

} // namespace Pxd_ns
