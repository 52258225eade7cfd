// Writes the seed inputs of the project-root fuzz target into a folder: an empty root, a root with location names and
// diary entries, a root whose extra data holds clipboard ids, result messages and an objects index, and a project saved
// with the data set of its hardware-database version (whole, cut and damaged).
#include "HWDB/Database/HWInfoDB.h"
#include "VAQData/Containers/HexUintIDs.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/ProjectData.h"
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

    // The extra data with its children filled.
    {
        Pxd_ns::TPXProject Extra(nullptr, 3, nullptr);
        Extra.SetPropValue(u"ProjectID", UnicodeString(u"XTRA"));
        auto* Data = dynamic_cast<Pxd_ns::TExtraData*>(Extra.GetExtraData());
        Pxd_ns::TClipboardData& Clip = Data->Clipboard().Data();
        for (uint32_t Value : {0x01000005u, 0x01400000u})
            if (auto* ID = dynamic_cast<Pxd_ns::TLogicID*>(Clip.LogicIDs.AddNew(Bo_ns::InvalidIndex)))
                ID->SetValue(Value);
        if (auto* ID = dynamic_cast<Pxd_ns::TAudioID*>(Clip.AudioIDs.AddNew(Bo_ns::InvalidIndex)))
            ID->SetValue(0x03000011u);
        if (auto* ID = dynamic_cast<Pxd_ns::TPotID*>(Clip.PotIDs.AddNew(Bo_ns::InvalidIndex)))
            ID->SetValue(0x00050002u);
        for (uint32_t PathID : {3u, 4u})
            if (Bo_ns::IVAQResultInfo* Message = Data->ResultInfos().AppendMessage()) {
                Bo_ns::TUID Path;
                Path.Append(-1, &PathID);
                Message->SetUID(&Path);
                Message->SetMessage(3, u"a stored check result");
            }
        if (auto* Element = dynamic_cast<Bo_ns::THexUintIDs*>(Data->ObjectsIndex().Add(Bo_ns::InvalidIndex))) {
            Element->SetID(2 * 256 + 1, Bo_ns::sidQuiet);
            Element->SetTag(7);
            for (uint32_t Value : {4u, 5u, 4u})
                Element->IDs().Insert(Bo_ns::InvalidIndex, Bo_ns::THexNum<unsigned int>(Value));
        }
        Save(Folder, "valid-extradata", pxrootfuzz::WriteFile(Extra));
    }

    // A project save while the database holds the project's version carries that data set.
    if (Hwinfo_ns::IHWInfoDB* Database = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi");
        Database != nullptr && Database->Init({1})) {
        Pxd_ns::InstallProcessHWDBPort();
        Pxd_ns::TPXProject Carrying(nullptr, 3, nullptr);
        Carrying.SetPropValue(u"ProjectID", UnicodeString(u"CARY"));
        Carrying.GetGlobalDataObject()->SetHWInfoVersion(Database->GetNewestDataSet());
        Carrying.SetStreamPurpose(2);
        const std::vector<uint8_t> WithSet = pxrootfuzz::WriteFile(Carrying);
        Save(Folder, "valid-carried-dataset", WithSet);
        Save(Folder, "bad-carried-truncated",
             std::vector<uint8_t>(WithSet.begin(), WithSet.begin() + WithSet.size() * 3 / 4));
        std::vector<uint8_t> Damaged = WithSet;
        for (size_t I = Damaged.size() / 2; I < Damaged.size(); I += 97)
            Damaged[I] ^= 0x33;
        Save(Folder, "bad-carried-flipped", Damaged);
        Pxd_ns::RemoveProcessHWDBPort();
        Hwinfo_ns::DestroyHWDB();
    } else {
        std::fprintf(stderr, "no hardware database: the seeds with a carried data set are not written\n");
        return 1;
    }
    return 0;
}
