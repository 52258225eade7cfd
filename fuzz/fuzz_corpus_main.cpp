// Runs the fuzz target over the files of the folders and files named on the command line, without libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VAQ_FUZZ_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VAQ_FUZZ_LEAK_CHECK)
#define VAQ_FUZZ_LEAK_CHECK 1
#endif
#ifdef VAQ_FUZZ_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace {

bool RunFile(const std::filesystem::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    if (!In) {
        std::fprintf(stderr, "cannot open %s\n", Path.string().c_str());
        return false;
    }
    const std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    std::printf("%s (%zu bytes)\n", Path.filename().string().c_str(), Bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(Bytes.data(), Bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder or file>...\n", argv[0]);
        return 2;
    }
    size_t Count = 0;
    for (int I = 1; I < argc; ++I) {
        const std::filesystem::path Arg(argv[I]);
        std::vector<std::filesystem::path> Files;
        if (std::filesystem::is_directory(Arg)) {
            for (const auto& Entry : std::filesystem::directory_iterator(Arg))
                if (Entry.is_regular_file())
                    Files.push_back(Entry.path());
        } else {
            Files.push_back(Arg);
        }
        std::sort(Files.begin(), Files.end());
        for (const auto& File : Files) {
            if (!RunFile(File))
                return 1;
            ++Count;
        }
    }
    if (Count == 0) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    std::printf("%zu inputs ran\n", Count);
#ifdef VAQ_FUZZ_LEAK_CHECK
    // Checked while what the target keeps for the whole run is still alive, as libFuzzer checks after an input: a
    // block that nothing the checker can see points to is a leak even when a destructor at exit would free it.
    // Without leak detection (ASAN_OPTIONS detect_leaks=0) the call finds nothing.
    std::fflush(stdout);
    if (__lsan_do_recoverable_leak_check() != 0) {
        std::fprintf(stderr, "memory leaked while the inputs ran\n");
        return 1;
    }
#endif
    return 0;
}
