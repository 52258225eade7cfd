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
    const std::filesystem::path Base = Folder / "base-config.tmp";
    if (Setting.Manager->DoSaveBaseConfig(UnicodeString::FromUtf8(Base.string()), true, true, false, nullptr)) {
        std::filesystem::rename(Base, Folder / "base-config");
    }
    return 0;
}
