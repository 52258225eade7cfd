// The fuzz target of the XML import of the hardware definitions: any bytes as master.xml, beside one fixed included
// file, end in an import state; a clean import writes and reads back through binary32.
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "Platform/Streams.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Folder;

Hwinfo_ns::THWInfoDBImpl* Database() {
    static Hwinfo_ns::THWInfoDBImpl* Db = [] {
        char Template[] = "/tmp/fuzz_hwdb_import-XXXXXX";
        if (::mkdtemp(Template) == nullptr)
            std::abort();
        Folder = Template;
        ::setenv("VAQ_DATA_DIR", Template, 1);
        std::filesystem::create_directories(Folder + "/xml");
        std::ofstream(Folder + "/xml/included.xml")
            << "<CONSTANTS><DEFINE type=\"PartType\" Name=\"Included\" Value=\"$FB+1\"/>"
               "<KEY ID=\"$FB\" name=\"$FBNAME\"/></CONSTANTS>";
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Hwinfo_ns::RegisterHWInfoTypes();
        std::atexit([] {
            Hwinfo_ns::DestroyHWDB();
            Hwinfo_ns::UnregisterHWInfoTypes();
            Bo_ns::DeinitPropertyInfo();
            Bo_ns::DeinitVAQData();
            std::error_code Ignored;
            std::filesystem::remove_all(Folder, Ignored);
        });
        return static_cast<Hwinfo_ns::THWInfoDBImpl*>(Hwinfo_ns::CreateHWDB(u"HWInfo.vhi")->AsHWInfo());
    }();
    return Db;
}

int16_t Read(Platform::TMemoryStream& Stream, Hwinfo_ns::THWInfoRoot& Root) {
    Stream.SetPosition(0);
    Bo_ns::TBinaryFilter32 Reader(&Stream, Bo_ns::bffNoJobs, &Bo_ns::HWInfoFileVersion);
    return Reader.Read(u"BO", &Root, false);
}

void RoundTrip(Hwinfo_ns::THWInfoRoot& Root) {
    Platform::TMemoryStream Written;
    {
        Bo_ns::TBinaryFilter32 Writer(&Written, Bo_ns::bffNoJobs, &Bo_ns::HWInfoFileVersion);
        if (Writer.Write(u"BO", &Root) >= Bo_ns::bfrFirstError) {
            std::fprintf(stderr, "an imported data set could not be written\n");
            std::abort();
        }
    }
    Hwinfo_ns::THWInfoRoot Copy(nullptr);
    if (Read(Written, Copy) >= Bo_ns::bfrFirstError) {
        std::fprintf(stderr, "an imported data set does not read back\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace Hwinfo_ns;
    THWInfoDBImpl* Db = Database();
    {
        std::ofstream Master(Folder + "/xml/master.xml", std::ios::binary | std::ios::trunc);
        Master.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
    }
    auto* Root = dynamic_cast<THWInfoRoot*>(Db->AddDataSet());
    if (Root == nullptr)
        return 0;
    TXMLImport Importer(UnicodeString::FromUtf8(Folder + "/xml/"));
    const int32_t State = Importer.Import(Root);
    switch (State) {
    case hisFileMissing:
    case hisXMLStructError:
    case hisVersionInfoRequired:
    case hisPreloadFailed:
    case hisOk:
    case hisAlreadyImported:
        break;
    default:
        std::fprintf(stderr, "the import ended in state %d\n", State);
        std::abort();
    }
    if (State == hisOk)
        RoundTrip(*Root);
    Db->GetDataSets()->Delete(Root->GetHWInfo()->GetBlockObjectIntf());
    return 0;
}
