// THWPartMode: values and streaming.
#include "HWDB/Records/HWPartMode.h"

#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWPartInfo.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWPartMode::THWPartMode(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Name", ttypText127),
        PropHeld(u"Description", ttypText127),
        PropHeld(u"ActiveFctBlockBits", ttypUInt32),
        PropHeld(u"Condition", ttypText127),
        PropHeld(u"BitFilter", ttypUInt32),
    };
    AddProperties(Props);
    SetPropValue(u"ActiveFctBlockBits", 1u);
    SetPropValue(u"BitFilter", 0xFFFFFFFFu);
}

UnicodeString THWPartMode::GetDisplayName() {
    return GetPropText(u"Name", nullptr, u"");
}

int16_t THWPartMode::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter, {u"Name", u"Description", u"ActiveFctBlockBits", u"Condition", u"BitFilter"},
                             "THWPartMode::DoIOObject");
}

bool THWPartMode::GetAltText(const char16_t* Property, UnicodeString& Text) {
    const uint32_t Bits = GetActiveFctBlockBits();
    IBlockObject* Vector = GetParent();
    auto* Part = Vector != nullptr ? dynamic_cast<THWPartInfo*>(Vector->GetParent()) : nullptr;
    if (Part == nullptr)
        return false;
    for (uint32_t N = 0; N < 32; ++N) {
        if ((Bits & (1u << N)) == 0)
            continue;
        auto* Block = dynamic_cast<THWFctBlock*>(Part->GetFctBlocks()->GetByIDFast(N));
        if (Block == nullptr)
            continue;
        Text = Block->GetPropText(Property, nullptr, u"");
        if (!Text.empty())
            return true;
    }
    return false;
}

} // namespace Hwinfo_ns
