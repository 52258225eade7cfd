// Fuzz target of the settings-file reader: a file it accepts is written back, by the store's own
// writer and by a change through the store, and must read back with the same keys and values.
#include "Platform/Registry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace Platform;

namespace {

[[noreturn]] void Mismatch(const char* what) {
    std::fprintf(stderr, "settings round trip differs: %s\n", what);
    std::abort();
}

// A folder of this process for the store's files, removed at exit (kept alive until then).
const std::string& SettingsFolder() {
    static const std::string* folder = [] {
        const char* base = std::getenv("TMPDIR");
        auto* pattern = new std::string(std::string(base && *base ? base : "/tmp") + "/vaqfuzz-XXXXXX");
        if (!mkdtemp(pattern->data()))
            std::abort();
        ::setenv("VAQ_SETTINGS_DIR", pattern->c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(SettingsFolder(), ec);
        });
        return pattern;
    }();
    return *folder;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<TRegistryKeyValues> keys;
    try {
        keys = ParseSettingsText(bytes, "input");
    } catch (const ESettingsFileError&) {
        return 0; // refused with a message: fine
    }
    // The store's own form of what it read reads back the same.
    if (ParseSettingsText(FormatSettingsText(keys), "written") != keys)
        Mismatch("written form");

    // A change through the store keeps every other key and value.
    const std::string dir = SettingsFolder();
    const std::string file = RegistryRootFile(TRegRoot::CurrentUser);
    std::filesystem::create_directories(dir + "/user");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    TRegistry reg;
    const UnicodeString path = keys.back().path;
    if (!reg.OpenKey(u"\\" + path, false))
        Mismatch("key not found");
    reg.WriteInteger(u"\x01"
                     u"fuzz",
                     1);
    TRegistry::TValue added;
    added.kind = TRegistry::TValue::Dword;
    added.number = 1;
    keys.back().values[UnicodeString(u"\x01"
                                     u"fuzz")] = added;
    if (ParseSettingsText(ReadAll(file), "changed") != keys)
        Mismatch("changed file");
    return 0;
}
