// Writes the seed inputs of the TFT view import fuzz target into a folder: the exported pages of a console (whole, cut
// and damaged) and a file of another kind.
#include "fuzz/TFTImportFuzz.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

void SaveSeed(const std::filesystem::path& Folder, const char* Name, const std::string& Bytes) {
    std::ofstream Out(Folder / Name, std::ios::binary);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path Folder(argv[1]);
    std::filesystem::create_directories(Folder);
    tftimportfuzz::TTFTImportSetting Setting;
    if (!Setting.Make())
        return 1;
    const std::filesystem::path Scratch = std::filesystem::temp_directory_path() / "tft-import-seed.vv10";
    const std::string Valid = Setting.ExportedBytes(Scratch.string());
    std::error_code Ec;
    std::filesystem::remove(Scratch, Ec);
    if (Valid.empty())
        return 1;
    SaveSeed(Folder, "valid-pages", Valid);
    SaveSeed(Folder, "bad-truncated", Valid.substr(0, Valid.size() / 2));
    std::string Flipped = Valid;
    Flipped[Flipped.size() / 2] = static_cast<char>(Flipped[Flipped.size() / 2] ^ 0x5A);
    SaveSeed(Folder, "bad-flipped", Flipped);
    std::string OtherKind = Valid;
    if (OtherKind.compare(0, 4, "VV10") == 0)
        OtherKind[1] = 'P'; // "VP10"
    SaveSeed(Folder, "bad-other-kind", OtherKind);
    return 0;
}
