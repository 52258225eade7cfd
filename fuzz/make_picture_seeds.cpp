// Writes the seed inputs of the picture fuzz target (PNG and JPEG pictures, damaged ones and a metafile header) into a
// folder.
#include "TestSupport/PictureSamples.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void Write(const std::filesystem::path& Folder, const char* Name, const picturesamples::TBytes& Bytes) {
    std::ofstream Out(Folder / Name, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    using namespace picturesamples;
    const std::filesystem::path Folder = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(Folder);
    const TBytes Png = EncodePng(24, 16);
    const TBytes Jpeg = EncodeJpeg(24, 16);
    Write(Folder, "quadrants.png", Png);
    Write(Folder, "quadrants.jpg", Jpeg);
    Write(Folder, "tiny.png", EncodePng(1, 1));
    Write(Folder, "odd.jpg", EncodeJpeg(17, 9, 50));
    Write(Folder, "huge-claim.png", PngClaiming(Png, 100000, 100000));
    Write(Folder, "huge-claim.jpg", JpegClaiming(Jpeg, 60000, 60000));
    Write(Folder, "bad-huffman.jpg", JpegBadHuffman(Jpeg));
    Write(Folder, "cut.png", TBytes(Png.begin(), Png.begin() + Png.size() / 2));
    Write(Folder, "cut.jpg", TBytes(Jpeg.begin(), Jpeg.begin() + Jpeg.size() / 2));
    Write(Folder, "header.wmf", WmfHeader());
    return 0;
}
