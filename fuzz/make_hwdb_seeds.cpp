// Writes the seed inputs of the hardware database fuzz target (a database file with data sets, defines and string
// lists, compressed and plain) into a folder.
#include "HWDB/Database/HWInfoDB.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path Folder = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(Folder);
    Bo_ns::InitVAQData();
    Bo_ns::InitPropertyInfo();
    auto* Db = static_cast<Hwinfo_ns::THWInfoDBImpl*>(Hwinfo_ns::CreateHWDB(u"HWInfo.vhi")->AsHWInfo());
    for (uint32_t Version : {0x07300000u, 0x08000102u}) {
        auto* Root = static_cast<Hwinfo_ns::THWInfoRoot*>(Db->AddDataSet());
        Hwinfo_ns::THWInfoRootInfo Info;
        Info.Version = Version;
        Info.DataSource = Hwinfo_ns::hdsXMLImport;
        Info.Comment.SetText(u"seed");
        Root->SetRootInfo(Info);
        Root->AddDefine(u"PartType", u"Core", 0x11);
        Root->AddDefine(u"", u"Gain", -20);
    }
    Db->AddStringList(u"ENGLISH")->SetString(u"Fader", u"Fader");
    Db->AddStringList(u"DEUTSCH")->SetString(u"Fader", u"Regler");
    Db->SelectDataSet(0x08000102);
    const bool Ok = Db->WriteHWI(UnicodeString::FromUtf8((Folder / "valid-hwi-compressed").string()), true) &&
                    Db->WriteHWI(UnicodeString::FromUtf8((Folder / "valid-hwi-plain").string()), false);
    Hwinfo_ns::DestroyHWDB();
    if (!Ok)
        return 1;
    // A truncated file and one with a broken checksum.
    std::ifstream In(Folder / "valid-hwi-compressed", std::ios::binary);
    const std::vector<char> Good((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    std::ofstream(Folder / "bad-hwi-truncated", std::ios::binary)
        .write(Good.data(), static_cast<std::streamsize>(Good.size() / 2));
    std::vector<char> Broken = Good;
    Broken[Broken.size() / 2] ^= 0x5A;
    std::ofstream(Folder / "bad-hwi-checksum", std::ios::binary)
        .write(Broken.data(), static_cast<std::streamsize>(Broken.size()));
    return 0;
}
