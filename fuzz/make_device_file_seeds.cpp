// Writes the seed inputs of the device-file fuzz target into a folder: a console exported as a device file (whole,
// cut and damaged), one with a unit record, and a base configuration (a project file, which is no device file).
#include "fuzz/DeviceFileFuzz.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

void SaveSeed(const std::filesystem::path& Folder, const char* Name, const std::vector<uint8_t>& Bytes) {
    std::ofstream Out(Folder / Name, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

std::vector<uint8_t> BytesOf(Platform::TMemoryStream& Stream) {
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path Folder(argv[1]);
    std::filesystem::create_directories(Folder);
    devicefilefuzz::TDeviceFileSetting Setting;
    Pxd_ns::TBaseDevice* Console = Setting.NewProjectWithConsole(u"Seed Desk");
    if (Console == nullptr)
        return 1;
    Platform::TMemoryStream Exported;
    if (!Setting.Manager->ExportDevice(Console, Exported))
        return 1;
    const std::vector<uint8_t> Valid = BytesOf(Exported);
    SaveSeed(Folder, "valid-console", Valid);
    SaveSeed(Folder, "bad-truncated", std::vector<uint8_t>(Valid.begin(), Valid.begin() + Valid.size() / 2));
    std::vector<uint8_t> Flipped = Valid;
    Flipped[Flipped.size() / 2] ^= 0x5A;
    SaveSeed(Folder, "bad-flipped", Flipped);
    Console->SetPropValue(u"ProjectID", UnicodeString(u"OTHR"));
    Console->AsEditObject()->SetLabel(u"Other Desk");
    Platform::TMemoryStream Other;
    if (Setting.Manager->ExportDevice(Console, Other))
        SaveSeed(Folder, "valid-other-project", BytesOf(Other));
    // The base configuration is saved in a folder of its own, where the save may keep its backups.
    const std::filesystem::path Scratch = std::filesystem::temp_directory_path() / "device-file-seeds";
    std::filesystem::create_directories(Scratch);
    const std::filesystem::path Base = Scratch / "base-config.vp9";
    if (Setting.Manager->DoSaveBaseConfig(UnicodeString::FromUtf8(Base.string()), true, true, false, nullptr))
        std::filesystem::copy_file(Base, Folder / "base-config", std::filesystem::copy_options::overwrite_existing);
    std::error_code Ec;
    std::filesystem::remove_all(Scratch, Ec);
    return 0;
}
