// Writes the seed inputs of the older-data fuzz target: keys in the widths of older data under data versions before and
// on the thresholds, keys in today's widths under today's versions, and a few broken ones.
#include "Platform/Streams.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "fuzz/OldDataFuzzTree.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace olddatafuzz;

namespace {

std::vector<uint8_t> Write(TOldDataTypes& Types, uint32_t DataVersion, uint32_t Seed) {
    TOldDataKey Key(Types);
    Key.Fill(Seed);
    const TBlockFilterVersion Version(DataVersion, 0, 0, 0);
    Platform::TMemoryStream Stream;
    {
        TBinaryFilter32 Filter(&Stream, bffCRC, &Version);
        if (Filter.Write(u"TST", &Key) >= bfrFirstError) {
            std::fprintf(stderr, "writing failed\n");
            std::exit(1);
        }
    }
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

void Save(const std::filesystem::path& Folder, const char* Name, const std::vector<uint8_t>& Bytes) {
    std::ofstream Out(Folder / Name, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const TOldDataFuzzParts Parts;
    TOldDataTypes Today(false), Old(true);
    const std::filesystem::path Folder(argv[1]);
    std::filesystem::create_directories(Folder);
    Save(Folder, "old-7.50", Write(Old, 0x07320000, 1));
    Save(Folder, "old-7.50-bit40", Write(Old, 0x07320040, 2));
    Save(Folder, "old-just-below", Write(Old, 0x07620100, 3));
    Save(Folder, "today-on-threshold", Write(Today, 0x07630000, 4));
    Save(Folder, "today-on-threshold-bit40", Write(Today, 0x07630040, 5));
    Save(Folder, "today-8.99", Write(Today, 0x08630000, 6));
    Save(Folder, "today-9.100", Write(Today, 0x09640000, 7));
    // A preview version (its third byte 0x63 or more) of another build: the header refuses it.
    Save(Folder, "bad-preview-highest", Write(Today, 0xFFFFFFFF, 8));
    // Today's widths under an old data version: the last value runs past the block's end.
    Save(Folder, "bad-today-read-as-old", Write(Today, 0x07320000, 9));
    std::vector<uint8_t> Cut = Write(Old, 0x07320000, 10);
    Cut.resize(Cut.size() - 6);
    Save(Folder, "bad-old-cut", Cut);
    return 0;
}
