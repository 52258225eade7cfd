// The settings store on a file of 1,000,000 values: opening a key while the parsed file is kept,
// and after the file changed, each against a plain read of the same file's bytes in the same run.
#include "Platform/FileIO.h"
#include "Platform/Registry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

constexpr int kKeys = 1000;
constexpr int kValuesPerKey = 1000; // 1,000,000 values, about 15 MB

std::string Name(int n) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string s;
    do {
        s += digits[n % 62];
        n /= 62;
    } while (n);
    return s;
}

// A settings folder of the run with the big user file, last changed an hour ago (a file changed
// just now is read again on every open until its times settle).
const std::string& SettingsFile() {
    // Kept alive until the folder is removed at exit.
    static const std::string* file = [] {
        const char* base = std::getenv("TMPDIR");
        std::string dir = std::string(base && *base ? base : "/tmp") + "/vaqbench-XXXXXX";
        if (!mkdtemp(dir.data()))
            std::abort();
        ::setenv("VAQ_SETTINGS_DIR", dir.c_str(), 1);
        std::filesystem::create_directories(dir + "/user");
        const std::string path = Platform::RegistryRootFile(Platform::TRegRoot::CurrentUser);
        std::string text;
        for (int k = 0; k < kKeys; ++k) {
            text += "[\"Software\\\\VAQ\\\\Key" + std::to_string(k) + "\"]\n";
            for (int v = 0; v < kValuesPerKey; ++v)
                text += "\"" + Name(v) + "\"=dword:" + std::to_string(v % 10) + "\n";
        }
        std::ofstream(path, std::ios::binary) << text;
        timespec times[2]{};
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::path(SettingsFile()).parent_path().parent_path(), ec);
        });
        return new std::string(path);
    }();
    return *file;
}

double SecondsOf(const std::chrono::steady_clock::duration& d) {
    return std::chrono::duration<double>(d).count();
}

// The baseline: the file's bytes read whole, as every open did before the parsed file was kept.
double ReadFileSeconds() {
    const auto t0 = std::chrono::steady_clock::now();
    std::string bytes;
    Platform::TFileReadError error;
    Platform::ReadRegularFile(SettingsFile(), 16u << 20, bytes, error);
    benchmark::DoNotOptimize(bytes.data());
    return SecondsOf(std::chrono::steady_clock::now() - t0);
}

void BM_OpenKey(benchmark::State& state) {
    SettingsFile();
    Platform::TRegistry reg;
    if (!reg.OpenKey(u"\\Software\\VAQ\\Key0", false))
        state.SkipWithError("the key is missing");
    double opens = 0, reads = 0;
    int k = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = reg.OpenKey(u"\\Software\\VAQ\\Key" + IntToStr(k++ % kKeys), false);
        benchmark::DoNotOptimize(ok);
        opens += SecondsOf(std::chrono::steady_clock::now() - t0);
        state.PauseTiming();
        reads += ReadFileSeconds();
        state.ResumeTiming();
    }
    state.counters["open_to_file_read"] = opens / reads;
    state.counters["open_ms"] = opens * 1000 / static_cast<double>(state.iterations());
}

// The file's times change before each open (as another program's write would change them), so
// every open reads and parses the whole file again.
void BM_OpenKeyOfChangedFile(benchmark::State& state) {
    SettingsFile();
    Platform::TRegistry reg;
    double opens = 0, reads = 0;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        timespec times[2]{};
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600 + k;
        times[1] = times[0];
        ::utimensat(AT_FDCWD, SettingsFile().c_str(), times, 0);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = reg.OpenKey(u"\\Software\\VAQ\\Key" + IntToStr(k++ % kKeys), false);
        benchmark::DoNotOptimize(ok);
        opens += SecondsOf(std::chrono::steady_clock::now() - t0);
        state.PauseTiming();
        reads += ReadFileSeconds();
        state.ResumeTiming();
    }
    state.counters["open_to_file_read"] = opens / reads;
    state.counters["open_ms"] = opens * 1000 / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_OpenKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenKeyOfChangedFile)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
