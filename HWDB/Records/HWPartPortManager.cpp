// THWPartInfo as a port manager: the answers of a part that is placed in no unit, and its interfaces by id.
#include "HWDB/Records/HWPartInfo.h"

#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"

namespace Hwinfo_ns {

UnicodeString THWPartInfo::GetPortIFType(uint32_t) {
    return UnicodeString(HWPortTypeNone);
}

UnicodeString THWPartInfo::GetConnectedIFType(uint32_t) {
    return UnicodeString(HWPortTypeNone);
}

int32_t THWPartInfo::GetConstValue(const UnicodeString& Name, uint32_t) {
    return GetFctBlockConst(GetDefaultModeFctBlockBits(), Name).Value;
}

int64_t THWPartInfo::ListInterfacesOfType(const UnicodeString&, int32_t, int32_t) {
    // The database's listing of interfaces by type is not there yet; a part lists none.
    return 0;
}

IHWInterface* THWPartInfo::GetInterface(int32_t ID, uint32_t FctBlockBits) {
    Bo_ns::TListObject Entry;
    if (!GetUniqueElement(hfcInterface, FctBlockBits, ID, Entry))
        return nullptr;
    IHWInfo* Record = Entry.GetObject<IHWInfo>();
    return Record != nullptr ? dynamic_cast<IHWInterface*>(Record) : nullptr;
}

} // namespace Hwinfo_ns
