// Writes the seed files of the project-file fuzz target: a project, and headers that give the version errors, a
// damaged checksum and a cut stream. Run by hand: fuzz_projectfile_seeds <folder>.
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXProject.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string ProjectBytes(const char16_t* Tag, const Bo_ns::TBlockFilterVersion& Version) {
    Pxd_ns::TPXProject Root(nullptr, 2, nullptr);
    Root.SetPropValue(u"Title", UnicodeString(u"Seed"));
    if (auto* Location = dynamic_cast<Pxd_ns::TLocationName*>(Root.GetLocationNames()->Add(Bo_ns::InvalidIndex)))
        Location->SetLabel(u"Studio");
    Root.AddHistoryMessage(u"Made as a seed", false);
    Bo_ns::TVAQMemoryStream Stream;
    Bo_ns::TBinaryFilter32 Filter(&Stream, 0x42 | Bo_ns::bffKeepWriteTime, &Version);
    Filter.GetWriteTime().SetValue(0x65000000);
    Filter.Write(Tag, &Root);
    return std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

void Write(const std::filesystem::path& Path, const std::string& Bytes) {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_projectfile_seeds <folder>\n");
        return 2;
    }
    Bo_ns::InitPropertyInfo();
    Bo_ns::TVAQClassBroker& Broker = *Bo_ns::GetClassBroker();
    if (!Broker.IsRegistered(&Bo_ns::ClassID_TBVarString2))
        Broker.Register(&Bo_ns::ClassID_TBVarString2, &Bo_ns::TBVarString2::Create, "Bo_ns::TBVarString2",
                        &Bo_ns::TBVarString2::TypeHook);
    if (!Broker.IsRegistered(&Bo_ns::ClassID_TObjectTag))
        Bo_ns::RegisterObjectTagClasses(Broker);
    Pxd_ns::RegisterProjectClasses();
    Pxd_ns::SetPXModelClock([]() -> int64_t { return 0x65000000; });
    const std::filesystem::path Folder = argv[1];
    std::filesystem::create_directories(Folder);
    const auto Version = [](uint32_t File, uint32_t Lowest) {
        return Bo_ns::TBlockFilterVersion(File, Lowest, 0x09640000, 0x08020400);
    };
    const std::string Valid = ProjectBytes(u"VP9", Version(0x0A020300, 0x09016400));
    Write(Folder / "valid-project", Valid);
    Write(Folder / "valid-na10", ProjectBytes(u"NA10", Version(0x0A020300, 0x09016400)));
    Write(Folder / "header-other-preview", ProjectBytes(u"VP9", Version(0x0A026300, 0x09016400)));
    Write(Folder / "header-software-too-old", ProjectBytes(u"VP9", Version(0x0A020300, 0x0B000000)));
    Write(Folder / "header-file-too-old", ProjectBytes(u"VP9", Version(0x08000000, 0x08000000)));
    std::string Flipped = Valid;
    Flipped[Flipped.size() / 2] ^= 0x20;
    Write(Folder / "bad-crc", Flipped);
    Write(Folder / "bad-truncated", Valid.substr(0, Valid.size() - 7));
    Write(Folder / "bad-header-only", Valid.substr(0, 31));
    Pxd_ns::UnregisterProjectClasses();
    Bo_ns::DeinitPropertyInfo();
    return 0;
}
