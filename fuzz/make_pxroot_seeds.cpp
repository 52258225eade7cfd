// Writes the seed inputs of the project-root fuzz target into a folder: an empty root and a root with location names
// and diary entries.
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXHistory.h"
#include "fuzz/PXRootFuzz.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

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
    const pxrootfuzz::TRootClasses Classes;
    const std::filesystem::path Folder(argv[1]);
    std::filesystem::create_directories(Folder);
    {
        Pxd_ns::TPXProject Empty(nullptr, 3, nullptr);
        Empty.SetPropValue(u"ProjectID", UnicodeString(u"SEED"));
        Save(Folder, "valid-empty", pxrootfuzz::WriteFile(Empty));
    }
    Pxd_ns::TPXProject Filled(nullptr, 3, nullptr);
    Filled.SetPropValue(u"ProjectID", UnicodeString(u"FILL"));
    Filled.SetPropValue(u"Title", UnicodeString(u"Seed project"));
    Filled.SetPropValue(u"UserNote", UnicodeString(u"a note"));
    for (const char16_t* Name : {u"Studio A", u"Studio B", u"Rack 1"})
        if (auto* Location = dynamic_cast<Pxd_ns::TLocationName*>(Filled.GetLocationNames()->Add(Bo_ns::InvalidIndex)))
            Location->SetLabel(Name);
    Filled.AddHistoryMessage(u"Added the studios", false);
    Filled.AddHistoryMessage(u"Automatic fix", true);
    const std::vector<uint8_t> Valid = pxrootfuzz::WriteFile(Filled);
    Save(Folder, "valid-names-history", Valid);
    Save(Folder, "bad-truncated", std::vector<uint8_t>(Valid.begin(), Valid.begin() + Valid.size() / 2));
    std::vector<uint8_t> Flipped = Valid;
    for (size_t I = 40; I < Flipped.size(); I += 13)
        Flipped[I] ^= 0x5A;
    Save(Folder, "bad-flipped", Flipped);
    return 0;
}
