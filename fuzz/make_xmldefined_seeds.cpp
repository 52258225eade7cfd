// Writes the seed inputs of the XML-defined fuzz target (a filled owner, a bare one and a cut one) into a folder.
#include "fuzz/XMLDefinedFuzzOwner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {
void Save(const std::filesystem::path& Folder, const char* Name, const std::vector<uint8_t>& Bytes) {
    std::ofstream Out(Folder / Name, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}
} // namespace

int main(int argc, char** argv) {
    using namespace xmldefinedfuzz;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path Folder(argv[1]);
    std::filesystem::create_directories(Folder);
    TOwner Filled;
    Filled.Fill();
    const std::vector<uint8_t> Valid = Write(Filled);
    Save(Folder, "valid-filled", Valid);
    TOwner Bare;
    Save(Folder, "valid-bare", Write(Bare));
    Save(Folder, "cut-half", std::vector<uint8_t>(Valid.begin(), Valid.begin() + Valid.size() / 2));
    return 0;
}
