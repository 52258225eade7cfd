// The compatible-parts filter: item status and connectability (or the mount resource) of each part of the browser's
// list, checked in the background with a cancel check after every part.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitPartsFilter.h"

#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <utility>
#include <vector>

namespace Pxd_ns {

namespace {

constexpr uint32_t kUECFilterInfo = Vaqinfo_ns::VAQ_CAT_PAINT | Vaqinfo_ns::VAQ_LVL_INFO;

uint64_t UECPartKey(const TPartIDModeID& Part) {
    return static_cast<uint64_t>(Part.TypeID) << 32 | Part.PFBs;
}

// The parts one run has decided, by key: an open-addressing table of the keys themselves, at least twice the list's
// length, so that a list of thousands of parts costs no allocation per part. All ones marks a free slot; that key has
// a flag of its own.
class TDecidedParts {
public:
    explicit TDecidedParts(size_t Count) {
        size_t Size = 64;
        while (Size < Count * 2)
            Size *= 2;
        FSlots.assign(Size, kFree);
    }
    // True the first time the key comes.
    bool Insert(uint64_t Key) {
        if (Key == kFree)
            return !std::exchange(FFreeKeySeen, true);
        const size_t Mask = FSlots.size() - 1;
        const uint64_t Mixed = (Key ^ Key >> 31) * 0x9E3779B97F4A7C15ull;
        for (size_t Slot = static_cast<size_t>(Mixed >> 32) & Mask;; Slot = (Slot + 1) & Mask) {
            if (FSlots[Slot] == Key)
                return false;
            if (FSlots[Slot] == kFree) {
                FSlots[Slot] = Key;
                return true;
            }
        }
    }

private:
    static constexpr uint64_t kFree = ~uint64_t{0};
    std::vector<uint64_t> FSlots;
    bool FFreeKeySeen = false;
};

} // namespace

TUECFilterCompat::TUECFilterCompat(TVAQUnitEditController* Owner) : TUECAsyncTaskBase(Owner, u"AT_UEC_FCP") {}

TUECFilterCompat::TUECFilterCompat(TVAQUnitEditController* Owner, const UnicodeString& Name)
    : TUECAsyncTaskBase(Owner, Name) {}

TUECFilterCompat::~TUECFilterCompat() {
    // The base would wait only after this task's queues are gone; a run still reads them.
    Detach();
}

void TUECFilterCompat::TakeOwnerState() {
    FDevice = nullptr;
    FFilterUnitID = 0;
    FItemStatusMask = 0;
    TVAQUnitEditController* Owner = GetOwner();
    if (Owner == nullptr)
        return;
    FDevice = Owner->GetDevice();
    FItemStatusMask = Owner->GetItemStatusMask();
    IIOUnit* Unit = Owner->GetSelectedUnit();
    if (FDevice != nullptr && Unit != nullptr)
        FFilterUnitID = static_cast<uint16_t>(Unit->GetUnitBlockID());
}

void TUECFilterCompat::Prepare() {
    FInput.clear();
    FOutput.clear();
    TakeOwnerState();
    TVAQUnitEditController* Owner = GetOwner();
    if (TVAQPartsBrowseViewInterf* View = Owner != nullptr ? Owner->GetPartsBrowseView() : nullptr) {
        View->SetCompatibleParts(FOutput);
        FInput = View->GetParts();
    }
}

bool TUECFilterCompat::ProcessResult() {
    TVAQUnitEditController* Owner = GetOwner();
    if (TVAQPartsBrowseViewInterf* View = Owner != nullptr ? Owner->GetPartsBrowseView() : nullptr)
        View->SetCompatibleParts(FOutput);
    return true;
}

void TUECFilterCompat::RunOn(const TPartIDModeIDs& In, TPartIDModeIDs& Out) {
    TakeOwnerState();
    FInput = In;
    FOutput.clear();
    TaskRunLoop();
    Out = FOutput;
}

bool TUECFilterCompat::PartPasses(IBaseDevice* Device, uint16_t UnitID, uint32_t ItemStatusMask,
                                  const TPartIDModeID& Part, Hwinfo_ns::IHWPartInfo* Record, bool& UnitGone) {
    UnitGone = false;
    if (Device == nullptr || UnitID == 0)
        return Record != nullptr && Record->GetFctBlockConst(Part.PFBs, u"RESOURCE.MOUNT").IsValid();
    if (Record != nullptr && ItemStatusMask != 0xFFFFFFFF) {
        // A part without a status passes whatever the mask; one with a status needs its bit (modulo 32), which a
        // mask of every bit always has.
        static const UnicodeString kItemStatus = u"RESOURCE.ITEMSTATUS";
        const Hwinfo_ns::TKindedValue Status = Record->GetFctBlockConst(Part.PFBs, kItemStatus);
        if (Status.IsValid() && (ItemStatusMask & (1u << (static_cast<uint32_t>(Status.Value) & 31u))) == 0)
            return false;
    }
    // The unit list may not change while the unit is asked: the unit is found again under its lock.
    Vaqutil_ns::TBAutoLock Lock(Device->GetIOUnitListLock(), 0, "UECFltrCmpt::Loop");
    IIOUnit* Unit = Device->GetIOUnitByID(UnitID);
    if (Unit == nullptr) {
        UnitGone = true;
        return false;
    }
    return Device->Connectable(Unit, Part.TypeID, Part.PFBs);
}

void TUECFilterCompat::TaskRunLoop() {
    if (IsCancelled()) {
        VAQLog(kUECFilterInfo, u"UECFltrCmpt::Loop canceled before start.");
        return;
    }
    // Parts already decided: a repeated part is not asked again.
    TDecidedParts Decided(FInput.size());
    // The record of the part type asked last: a browser lists the modes of a part one after the other.
    uint32_t RecordType = 0;
    Hwinfo_ns::IHWPartInfo* Record = nullptr;
    for (const TPartIDModeID& Part : FInput) {
        if (Decided.Insert(UECPartKey(Part))) {
            if (Record == nullptr || Part.TypeID != RecordType) {
                RecordType = Part.TypeID;
                Record = Hwinfo_ns::AsPartInfo(GetHWDBQueries().GetPartInfo(static_cast<int32_t>(Part.TypeID)));
            }
            bool UnitGone = false;
            if (PartPasses(FDevice, FFilterUnitID, FItemStatusMask, Part, Record, UnitGone))
                FOutput.push_back(Part);
            if (UnitGone)
                break;
        }
        if (IsCancelled()) {
            VAQLog(kUECFilterInfo, u"UECFltrCmpt::Loop canceled.");
            return;
        }
    }
    VAQLog(kUECFilterInfo, u"UECFltrCmpt::Loop device(%u) unit(%hu) part/mode-filter count(%u)",
           FDevice != nullptr ? static_cast<uint32_t>(FDevice->GetDeviceID()) : 0u, FFilterUnitID,
           static_cast<uint32_t>(FOutput.size()));
}

} // namespace Pxd_ns
