// Writes the seed inputs of the binary32 fuzz target (valid trees in each form and for each job pool, with and without
// DSP plug-ins, one with a DSP fitting processor, plus a few broken ones) into a folder.
#include "VAQData/Filters/Binary32Filter.h"
#include "fuzz/FitterFuzzTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace fuzztree;

namespace {

std::vector<uint8_t> WriteTree(uint8_t Selector, unsigned LeafCount, unsigned MessageCount = 0) {
    TFuzzFitterRoot FitterRoot;
    TFuzzPluginRoot PluginRoot;
    TFuzzRoot PlainRoot;
    const bool Fitter = SelectsFitter(Selector);
    TFuzzPluginRoot& WithPlugins = Fitter ? FitterRoot : PluginRoot;
    TFuzzRoot& Root = Fitter || SelectsPlugins(Selector) ? static_cast<TFuzzRoot&>(WithPlugins) : PlainRoot;
    if (Fitter || SelectsPlugins(Selector))
        WithPlugins.FillPlugins();
    if (Fitter)
        FitterRoot.FillFitter();
    Root.Fill(LeafCount);
    Root.FillResults(MessageCount);
    Platform::TMemoryStream Stream;
    {
        TBinaryFilter32 Filter(&Stream, FlagsForSelector(Selector) | bffKeepWriteTime, &FuzzVersion);
        if (Filter.Write(u"TST", &Root) != 0) {
            std::fprintf(stderr, "writing failed\n");
            std::exit(1);
        }
    }
    std::vector<uint8_t> Bytes(1, Selector);
    const auto* Memory = static_cast<const uint8_t*>(Stream.Memory());
    Bytes.insert(Bytes.end(), Memory, Memory + Stream.Size());
    return Bytes;
}

void Save(const std::filesystem::path& Folder, const std::string& Name, const std::vector<uint8_t>& Bytes) {
    std::ofstream Out(Folder / Name, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path Folder(argv[1]);
    std::filesystem::create_directories(Folder);
    Save(Folder, "valid-crc", WriteTree(0, 3));
    Save(Folder, "valid-plain", WriteTree(1, 1));
    Save(Folder, "valid-noheader", WriteTree(2, 2));
    Save(Folder, "valid-wide-crc", WriteTree(3, 3));
    Save(Folder, "valid-noleaves", WriteTree(2, 0));
    // Selectors 4 to 7 read the threaded copy on the pool of two workers.
    Save(Folder, "valid-crc-two-workers", WriteTree(4, 3));
    Save(Folder, "valid-wide-crc-two-workers", WriteTree(7, 3));
    Save(Folder, "valid-results", WriteTree(2, 1, 4));
    Save(Folder, "valid-wide-results-two-workers", WriteTree(7, 1, 3));
    // Selectors 8 to 15 read into the root with DSP plug-ins.
    Save(Folder, "valid-dsp-plugins", WriteTree(8, 1));
    Save(Folder, "valid-dsp-plugins-wide-two-workers", WriteTree(15, 2, 1));
    // Selectors from 16 read into the root with plug-ins and a DSP fitting processor.
    Save(Folder, "valid-dsp-fitter", WriteTree(16 + 2, 1));

    // Broken copies of the header-less tree, whose root block header starts right after the selector.
    const std::vector<uint8_t> Good = WriteTree(2, 2);
    std::vector<uint8_t> Bytes = Good;
    Bytes.resize(Bytes.size() / 2);
    Save(Folder, "bad-truncated", Bytes);
    Bytes = Good;
    std::memset(&Bytes[9], 0x80, 1); // root size 2 GiB and more
    Save(Folder, "bad-root-size", Bytes);
    Bytes = Good;
    std::memset(&Bytes[9], 0, 4); // root size zero
    Save(Folder, "bad-zero-size", Bytes);
    Bytes = WriteTree(0, 3);
    Bytes[Bytes.size() - 1] ^= 0xFF; // checksum mismatch
    Save(Folder, "bad-checksum", Bytes);
    // The compressed child: its zlib stream broken in the middle.
    Bytes = Good;
    for (size_t I = 1; I + 8 <= Bytes.size(); ++I)
        if (Bytes[I] == 0 && Bytes[I + 1] == 0 && Bytes[I + 2] == 3 && Bytes[I + 3] == 3 && Bytes[I + 7] == 2) {
            for (size_t J = I + 18; J < I + 26 && J < Bytes.size(); ++J)
                Bytes[J] ^= 0x5A;
            break;
        }
    Save(Folder, "bad-zlib", Bytes);
    Save(Folder, "bad-empty-stream", std::vector<uint8_t>{0});
    return 0;
}
