// Fuzz target: a whole install container read by the install database; a damaged one must end in its error with an
// empty set.
#include "VAQInstaller/InstallerDB.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    Inst_ns::TVAQInstallerDB Db;
    try {
        Db.LoadFromBytes(Data, Size);
    } catch (const Inst_ns::EVAQInstallerErr&) {
        if (Db.DataSet()->GetFiles()->Size() != 0)
            std::abort();
        return 0;
    }
    // What loaded has data that matches its CRC.
    auto* Files = Db.DataSet()->GetFiles();
    for (uint32_t I = 0; I < Files->Size(); ++I) {
        Inst_ns::TVAQInstallItem* Item = (*Files)[I];
        if (Item != nullptr && Item->ComputeCRC() != Item->GetCRC())
            std::abort();
        if (Item != nullptr)
            (void)Item->GetDestination(false);
    }
    return 0;
}
