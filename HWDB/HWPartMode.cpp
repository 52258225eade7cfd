// THWPartMode: values and streaming.
#include "HWDB/HWPartMode.h"

#include "VAQData/Properties/VAQPropertyDecl.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWPartMode::THWPartMode(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Name", ttypText127),          PropHeld(u"Description", ttypText127),
        PropHeld(u"ActiveFctBlockBits", ttypUInt32), PropHeld(u"Condition", ttypText127),
        PropHeld(u"BitFilter", ttypUInt32),
    };
    AddProperties(Props);
    SetPropValue(u"ActiveFctBlockBits", 1u);
    SetPropValue(u"BitFilter", 0xFFFFFFFFu);
}

UnicodeString THWPartMode::GetDisplayName() { return GetPropText(u"Name", nullptr, u""); }

int16_t THWPartMode::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter, {u"Name", u"Description", u"ActiveFctBlockBits", u"Condition", u"BitFilter"},
                             "THWPartMode::DoIOObject");
}

} // namespace Hwinfo_ns
