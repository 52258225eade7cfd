// The fuzz target of the hardware database file: reads any bytes as the database's image, which must either load or
// leave the database exactly as it was.
#include "HWDB/Database/HWInfoDB.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

Hwinfo_ns::THWInfoDBImpl* Database() {
    static Hwinfo_ns::THWInfoDBImpl* Db = [] {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        // Everything goes again when the run ends, so the leak check sees only the inputs' effects.
        std::atexit([] {
            Hwinfo_ns::DestroyHWDB();
            Bo_ns::DeinitPropertyInfo();
            Bo_ns::DeinitVAQData();
        });
        return static_cast<Hwinfo_ns::THWInfoDBImpl*>(Hwinfo_ns::CreateHWDB(u"HWInfo.vhi")->AsHWInfo());
    }();
    return Db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    Hwinfo_ns::THWInfoDBImpl* Db = Database();
    const uint32_t SetsBefore = Db->GetDataSets()->Size();
    const uint32_t ListsBefore = Db->GetStringLists()->Size();
    const uint32_t ActiveBefore = Db->GetActiveVersion();
    Hwinfo_ns::SetCompiledInHWImageForTesting(Data, Size);
    const bool Loaded = Db->InitInternal();
    Hwinfo_ns::SetCompiledInHWImageForTesting(nullptr, 0);
    if (!Loaded && (Db->GetDataSets()->Size() != SetsBefore || Db->GetStringLists()->Size() != ListsBefore ||
                    Db->GetActiveVersion() != ActiveBefore)) {
        std::fprintf(stderr, "a failed load changed the database\n");
        std::abort();
    }
    if (Loaded && Db->GetDataSets()->Size() > Hwinfo_ns::MaxDataSets) {
        std::fprintf(stderr, "a load took more than %u data sets\n", Hwinfo_ns::MaxDataSets);
        std::abort();
    }
    return 0;
}
