// Writes the seed inputs of the project-object fuzz target (the filled tree, an empty tree, a few broken ones, objects
// of XML classes, the audio objects and I/O units with a child of every kind) into a folder.
#include "Platform/Streams.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "fuzz/IOUnitFuzz.h"
#include "fuzz/PXAudioFuzzTree.h"
#include "fuzz/PXFuzzTree.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Write(Pxd_ns::TPXObject& Root) {
    Platform::TMemoryStream Stream;
    Root.WriteToStream(&Stream, nullptr);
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
    const pxfuzz::TPXFuzzParts Parts;
    const std::filesystem::path Folder(argv[1]);
    std::filesystem::create_directories(Folder);
    pxfuzz::TFuzzRoot Filled;
    Filled.Fill();
    const std::vector<uint8_t> Valid = Write(Filled);
    Save(Folder, "valid-filled", Valid);
    pxfuzz::TFuzzRoot Empty;
    Save(Folder, "valid-empty", Write(Empty));
    Save(Folder, "bad-truncated", std::vector<uint8_t>(Valid.begin(), Valid.begin() + Valid.size() / 2));
    std::vector<uint8_t> Big = Valid;
    if (Big.size() > 8)
        Big[8] = 0x7F;
    Save(Folder, "bad-root-size", Big);
    std::vector<uint8_t> Flipped = Valid;
    for (size_t I = 12; I < Flipped.size(); I += 7)
        Flipped[I] ^= 0x5A;
    Save(Folder, "bad-flipped", Flipped);
    // Objects of the two classes of the XML-object tests and of a class no registry holds.
    const struct {
        const char* Name;
        const char16_t* Key;
    } XMLObjects[] = {{"xml-class-a", u"TEST_A"}, {"xml-class-b", u"TEST_B"}, {"xml-unknown", u"NO_SUCH_CLASS"}};
    for (const auto& Object : XMLObjects) {
        Pxd_ns::TPXXMLObject XML(nullptr, 1, Object.Key, false, Pxd_ns::TPXXMLObject::ClassKeyElemNameFlag);
        XML.GetOwnLabel().SetText(u"Object");
        Save(Folder, Object.Name, Write(XML));
    }
    // Plug-ins, channel defaults, a fader with layers and a downmix, and the same cut short.
    pxfuzz::RegisterPXAudioFuzzClasses();
    pxfuzz::TAudioFuzzRoot Audio;
    Audio.Fill();
    const std::vector<uint8_t> AudioBytes = Write(Audio);
    Save(Folder, "audio-objects", AudioBytes);
    Save(Folder, "audio-objects-truncated",
         std::vector<uint8_t>(AudioBytes.begin(), AudioBytes.begin() + AudioBytes.size() * 2 / 3));
    // A console's audio section with balance pot ids, and the same cut short.
    {
        Pxd_ns::TAudio Section(nullptr, 8);
        for (uint32_t Index = 0; Index < 4; ++Index)
            Section.GetBalancePotProvider(Index).SetPotBase(static_cast<uint16_t>(0x40 + Index));
        const std::vector<uint8_t> Bytes = Write(Section);
        Save(Folder, "audio-section", Bytes);
        Save(Folder, "audio-section-truncated", std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() / 2));
    }
    // I/O units: one with a child of every kind, the same of a part the database does not know, and
    // the filled one cut short.
    pxfuzz::StartIOUnitFuzz();
    {
        Pxd_ns::TIOUnit Unit(nullptr);
        pxfuzz::FillIOUnit(Unit);
        const std::vector<uint8_t> Bytes = Write(Unit);
        Save(Folder, "iounit-filled", Bytes);
        Save(Folder, "iounit-truncated", std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Bytes.size() * 2 / 3));
        Unit.SetTypeIDRaw(4242);
        Save(Folder, "iounit-unknown-part", Write(Unit));
    }
    return 0;
}
