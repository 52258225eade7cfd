// The fuzz target of TFT view files: any bytes are read as a ".vv10" file onto a console of a fixed project, analysed
// and, when the analysis allows it, imported. The reader answers false or takes the file; a refused analysis leaves the
// project's bytes as they were.
#include "fuzz/TFTImportFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

struct TFixture {
    tftimportfuzz::TTFTImportSetting Setting;
    std::vector<uint8_t> Before;
    std::filesystem::path File =
        std::filesystem::temp_directory_path() / ("fuzz-tft-import-" + std::to_string(::getpid()) + ".vv10");

    TFixture() { Make(); }
    ~TFixture() {
        std::error_code Ec;
        std::filesystem::remove(File, Ec);
    }
    void Make() {
        if (!Setting.Make()) {
            std::fprintf(stderr, "the fixed project could not be made\n");
            std::abort();
        }
        Before = Setting.Setting.ProjectBytes();
    }
};

TFixture& Fixture() {
    static TFixture Kept;
    return Kept;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)Fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TFixture& Fixed = Fixture();
    {
        std::ofstream Out(Fixed.File, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    }
    bool Imported = false;
    try {
        Pxd_ns::TTFTImportExportControl Control;
        Pxd_ns::TTFTExportData Read(Fixed.Setting.Target);
        if (!Read.LoadFromFile(UnicodeString::FromUtf8(Fixed.File.string())))
            return 0;
        Read.InitControl(0, &Control);
        int32_t Excess = 0;
        if (Read.Analyse(&Control, &Excess) != 0) {
            if (Fixed.Setting.Setting.ProjectBytes() != Fixed.Before) {
                std::fprintf(stderr, "a refused import changed the project\n");
                std::abort();
            }
            return 0;
        }
        Imported = Read.Import(&Control) == 0;
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "the import threw: %s\n", Error.what());
        std::abort();
    }
    // The next input starts from the fixed project again.
    if (Imported)
        Fixed.Make();
    return 0;
}
