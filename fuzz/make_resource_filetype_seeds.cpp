// Writes the seed inputs of the resource-file check target into a folder: PNG headers with every interlace method,
// too wide, truncated at every length below 40, "IHDR" at 255 and 256, and other data holding "IHDR".
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

TBytes SeedPng(uint32_t Width, uint32_t Height, uint8_t Interlace) {
    TBytes Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t Value : {Width, Height})
        for (int Shift = 24; Shift >= 0; Shift -= 8)
            Bytes.push_back(static_cast<uint8_t>(Value >> Shift));
    Bytes.insert(Bytes.end(), {8, 6, 0, 0, Interlace, 0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0, 'I', 'E', 'N', 'D'});
    return Bytes;
}

TBytes IHDRAt(size_t Offset) {
    TBytes Bytes(Offset, 0x41);
    Bytes.insert(Bytes.end(), {'I', 'H', 'D', 'R', 0, 0, 0, 8, 0, 0, 0, 8, 8, 6, 0, 0, 0, 0, 0, 0, 0});
    return Bytes;
}

void SeedWrite(const std::filesystem::path& Folder, const std::string& Name, const TBytes& Bytes) {
    std::ofstream Out(Folder / Name, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path Folder = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(Folder);
    for (uint8_t Interlace = 0; Interlace < 3; ++Interlace)
        SeedWrite(Folder, "interlace" + std::to_string(Interlace) + ".png", SeedPng(32, 24, Interlace));
    SeedWrite(Folder, "too-wide.png", SeedPng(4000, 24, 0));
    SeedWrite(Folder, "zero-height.png", SeedPng(32, 0, 0));
    const TBytes Good = SeedPng(32, 24, 0);
    for (size_t Length = 0; Length < 40 && Length < Good.size(); ++Length)
        SeedWrite(Folder, "cut" + std::to_string(Length) + ".png", TBytes(Good.begin(), Good.begin() + Length));
    SeedWrite(Folder, "ihdr255.bin", IHDRAt(255));
    SeedWrite(Folder, "ihdr256.bin", IHDRAt(256));
    TBytes Gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 'I', 'H', 'D', 'R', 0, 0, 0, 0, 0, 0};
    SeedWrite(Folder, "gif-with-ihdr.gif", Gif);
    return 0;
}
