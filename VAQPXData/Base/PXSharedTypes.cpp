// The shared string property types of the project classes.
#include "VAQPXData/Base/PXSharedTypes.h"

#include "Platform/Exception.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQData/Values/Password.h"

#include <mutex>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

std::mutex TypesMutex;
int TypesCount = 0;
TPXSharedTypes Types;
std::atomic<bool> Built{false};

ttyp_u* MakeText(const char16_t* Text, int32_t MaxLength, int32_t Flags, ICharFilter* Filter) {
    auto* Type = new ttyp_u(&ClassID_TBVarString2,
                            TVAQVarParam(TVAQPropertyData(std::u16string_view(Text)), TVAQPropertyData(MaxLength),
                                         TVAQPropertyData(Flags), TVAQPropertyData(static_cast<void*>(Filter))));
    Type->SetUnique(false);
    return Type;
}

} // namespace

void InitPXSharedTypes() {
    std::lock_guard Lock(TypesMutex);
    if (TypesCount++ > 0)
        return;
    ICharFilter* Standard = CharFilterAllValid;
    Types.Text100 = MakeText(u"", 100, 16, Standard);
    Types.Text16A = MakeText(u"", 16, 64, Standard);
    Types.Text16B = MakeText(u"", 16, 64, Standard);
    Types.Text30 = MakeText(u"", 30, 0, Standard);
    Types.DeviceName = MakeText(u"Device", 16, 44, CharFilterFWCompliant);
    Types.Password = new ttyp_u(&ClassID_TPassword);
    Types.Password->SetUnique(false);
    Types.LongText = MakeText(u"", 0x8000, 80, Standard);
    Built.store(true, std::memory_order_release);
}

void DeinitPXSharedTypes() {
    std::lock_guard Lock(TypesMutex);
    if (TypesCount == 0 || --TypesCount > 0)
        return;
    Built.store(false, std::memory_order_release);
    for (ttyp_u** Type : {&Types.Text100, &Types.Text16A, &Types.Text16B, &Types.Text30, &Types.DeviceName,
                          &Types.Password, &Types.LongText}) {
        delete *Type;
        *Type = nullptr;
    }
}

bool PXSharedTypesBuilt() noexcept {
    return Built.load(std::memory_order_acquire);
}

const TPXSharedTypes& PXSharedTypes() {
    if (!PXSharedTypesBuilt())
        throw Platform::Exception(u"The shared property types of the project classes are not built");
    return Types;
}

} // namespace Pxd_ns
