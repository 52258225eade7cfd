// The I/O unit's answers to its device: the exchange of its part type, its package members, its input logics and the
// check of a port before units are listed for it.
#include "HWDB/Database/HWInfoDBQueries.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "VAQPXData/IO/IOLogic.h"
#include "VAQPXData/IO/IOUnit.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The "ActiveFctBlockBits" of the part's mode record with the id; false when the part has none.
bool ModeBitsOfModeID(Hwinfo_ns::IHWInfo* Part, int32_t ModeID, uint32_t& Bits) {
    Hwinfo_ns::THWInfoDBQueries Queries;
    Hwinfo_ns::IHWInfo* Record = Queries.GetPartMode(Part, ModeID);
    auto* Mode = Record != nullptr ? dynamic_cast<Hwinfo_ns::THWPartMode*>(Record) : nullptr;
    if (Mode == nullptr)
        return false;
    Bits = Mode->GetActiveFctBlockBits();
    return true;
}

} // namespace

bool TIOUnit::SetUnitType(uint32_t PartType, int32_t ModeID, int32_t ModeBits) {
    const auto Bits = static_cast<uint32_t>(ModeBits);
    if (PartType == FTypeID) {
        // Only the mode can change: by the mode id, else by the bits; without either nothing.
        uint32_t NewBits = Bits;
        if (ModeID != 0 && !ModeBitsOfModeID(GetPartInfo(), ModeID, NewBits))
            return false;
        if (NewBits == 0 || NewBits == FModeBits)
            return false;
        RecordUndo(this, u"Set");
        ApplyModeBits(NewBits, 0);
        return true;
    }
    RecordUndo(this, u"Set");
    ApplyType(PartType);
    auto* Part = dynamic_cast<Hwinfo_ns::THWPartInfo*>(GetPartInfo());
    if (Part == nullptr)
        return false;
    uint32_t NewBits = Part->GetDefaultModeFctBlockBits();
    if (ModeID != 0 && ModeID != Part->GetDefaultMode() && !ModeBitsOfModeID(Part, ModeID, NewBits))
        return false;
    if (Bits != 0)
        NewBits = Bits;
    ApplyModeBits(NewBits, 0);
    return true;
}

void TIOUnit::AddPackageMember(IIOUnit* Unit, bool AsComponent) {
    if (Unit == nullptr || Unit == static_cast<IIOUnit*>(this))
        return;
    if (AsComponent)
        AddComponentID(Unit->GetUnitBlockID());
    else
        AddSubUnitID(Unit->GetUnitBlockID());
}

void TIOUnit::ListInputLogicSources(std::vector<IPXObject*>& Sources) {
    // The input that owns the first logic source stands for it in the device's list.
    for (uint32_t Index = 0, Count = FGPIs.Size(); Index < Count; ++Index) {
        auto* Input = dynamic_cast<TInputLogic*>(FGPIs.GetByIndex(Index));
        if (Input != nullptr && Input->GetLogicProviderCount(0) != 0)
            Sources.push_back(Input);
    }
}

int32_t TIOUnit::CheckPort(uint16_t LocalPort) {
    return GetConnectedUnit(LocalPort) != nullptr ? PortWiredError : 0;
}

} // namespace Pxd_ns
