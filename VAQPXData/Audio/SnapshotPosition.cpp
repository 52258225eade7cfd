// TSnapshotPosition: the allowed set-up numbers of a device for one channel snapshot type, with undo steps.
#include "VAQPXData/Audio/SnapshotPosition.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Intf/DeviceIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

const TVAQClassID& SnapshotPositionClassID() noexcept {
    static const TVAQClassID& ID =
        FindPXClassID("TSnapshotPosition") != nullptr ? *FindPXClassID("TSnapshotPosition") : EmptyClassID;
    return ID;
}

} // namespace

TSnapshotPosition::TSnapshotPosition(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 0), FSetupNumbers(this, SetupNumbersChildID, u"SetupNumber", 0) {
    SetClassInfo(&SnapshotPositionClassID());
    FSetupNumbers.Resize(SetupWords, 0);
}

IVAQClass* TSnapshotPosition::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Position = new TSnapshotPosition(Parent);
    ClassInfo = Position->GetClassInfo();
    return static_cast<TPXObject*>(Position);
}

int16_t TSnapshotPosition::DoIOObject(TBlockFilter* Filter) {
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Child = &FSetupNumbers;
        Filter->DoIONamedBO(u"&SetupNumbers", Child, static_cast<int32_t>(SetupNumbersChildID));
    }
    return Filter->GetResult();
}

void TSnapshotPosition::OnIDChange(uint32_t OldID, uint32_t* NewID) {
    if (NewID != nullptr && *NewID == 1)
        AllowAll();
}

uint32_t TSnapshotPosition::WordAt(uint32_t Index) {
    const uint32_t Missing = 0;
    return FSetupNumbers.Get(Index, Missing);
}

void TSnapshotPosition::FillWords() {
    if (FSetupNumbers.Size() < SetupWords)
        FSetupNumbers.Resize(SetupWords, 0);
}

void TSnapshotPosition::RecordStep(const UnicodeString& Property, const UnicodeString& Value) {
    if (GetProject() == nullptr)
        return;
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(&FSetupNumbers, u"Set", Property, Value);
}

void TSnapshotPosition::AllowAll() {
    RecordStep(u"AllowSnapshotPos", u"All");
    FillWords();
    const uint32_t Count = FSetupNumbers.Size();
    for (uint32_t Index = 0; Index < Count; ++Index)
        FSetupNumbers.Update(Index, 0xFFFFFFFFu);
}

bool TSnapshotPosition::IsSetupAllowed(uint8_t Number) {
    return (WordAt(Number >> 5) & (1u << (Number & 31))) != 0;
}

bool TSnapshotPosition::HasAnyAllowed() {
    for (uint32_t Index = 0; Index < SetupWords; ++Index)
        if (WordAt(Index) != 0)
            return true;
    return false;
}

bool TSnapshotPosition::SetSetupAllowed(uint8_t Number, bool Allow) {
    const uint32_t Index = Number >> 5;
    const uint32_t Mask = 1u << (Number & 31);
    const uint32_t Old = WordAt(Index);
    const uint32_t New = Allow ? Old | Mask : Old & ~Mask;
    if (New == Old)
        return false;
    RecordStep(Platform::Format(u"AllowSnapshotPos%d", static_cast<int32_t>(Number)), Allow ? u"Yes" : u"No");
    FillWords();
    FSetupNumbers.Update(Index, New);
    if (IBaseDevice* Device = GetDevice())
        Device->RebuildChannelSetup(Number);
    return true;
}

} // namespace Pxd_ns
