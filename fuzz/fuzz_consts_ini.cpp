// Fuzz target of the constants table: the input is the "Consts.ini" of the program folder; the table is read and
// asked a fixed set of lookups, with and without a device of a controller type.
#include "VAQPXData/Ids/Constants.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A folder of this process that stands for the program folder, removed at exit.
const std::string& ProgramFolder() {
    static const std::string* folder = [] {
        const char* base = std::getenv("TMPDIR");
        auto* pattern = new std::string(std::string(base && *base ? base : "/tmp") + "/vaqconsts-XXXXXX");
        if (!mkdtemp(pattern->data()))
            std::abort();
        Vaqutil_ns::SetIniFileFolder(*pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ProgramFolder(), ec);
        });
        return pattern;
    }();
    return *folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(ProgramFolder() + "/Consts.ini", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const Pxd_ns::TConstants table;
    static const char16_t* const keys[] = {
        u"RESOURCE.MAX_FADERS",     u"MAX_FADERS", u"A.B.MAX_FADERS", u"", u".", u"RESOURCE.MAX_DEVICE_CONFIG_SIZE",
        u"RESOURCE.DSP_PLUGIN_MASK"};
    uint64_t sum = 0;
    for (const char16_t* key : keys)
        sum += table.GetConst(key, nullptr);
    for (const std::u16string& section : table.GetSectionNames())
        sum += table.GetKeyCount(section) + table.Find(section, u"MAX_FADERS").value_or(0);
    return sum == 0xFFFFFFFFFFFFFFFFull ? 1 : 0;
}
