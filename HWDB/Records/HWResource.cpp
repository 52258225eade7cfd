// THWResource: values, streaming and the cached hash of the name.
#include "HWDB/Records/HWResource.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWResource::THWResource(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Name", ttypText127),       PropHeld(u"Value", ttypInt32),         PropHeld(u"Units", ttypText127),
        PropHeld(u"Condition", ttypText4096), PropHeld(u"Description", ttypText127), PropHeld(u"Hash", ttypInt32),
    };
    AddProperties(Props);
}

UnicodeString THWResource::GetDisplayName() {
    return GetPropText(u"Name", nullptr, u"");
}

int16_t THWResource::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter, {u"Name", u"Value", u"Units", u"Condition", u"Description", u"Hash"},
                             "THWResource::DoIOObject");
}

void THWResource::BeforeIO(TBlockFilter* Filter) {
    if (Filter != nullptr && Filter->GetState() == bfsWriting)
        GetHash();
}

bool THWResource::HasName(std::u16string_view Name) {
    if (IVAQPropertyIntern* Property = FindPropertyIntern(u"Name", false))
        if (const char16_t* Held = Property->GetHeldValue().AsText())
            return std::u16string_view(Held) == Name;
    return GetPropText(u"Name", nullptr, u"") == Name;
}

uint32_t THWResource::GetHash() {
    if (const uint32_t Cached = FHash.load(std::memory_order_acquire); Cached != 0)
        return Cached;
    std::lock_guard<std::mutex> Guard(FHashLock);
    uint32_t Hash = static_cast<uint32_t>(GetPropValue<int32_t>(u"Hash"));
    if (Hash == 0) {
        const UnicodeString Name = GetPropText(u"Name", nullptr, u"");
        IHWInfoDB* Database = GetHWInfoDB();
        Hash = Database != nullptr ? Database->StrToHash(Name) : HWStringHash(Name);
        SetPropValue(u"Hash", static_cast<int32_t>(Hash));
    }
    // A name hashing to 0 is hashed again at the next call.
    FHash.store(Hash, std::memory_order_release);
    return Hash;
}

} // namespace Hwinfo_ns
