// hwdb_import: imports the XML hardware definitions of a folder and writes the data set as a database file; any import
// message fails the run. With --reference <folder> it also writes the set's reference files (classdef_testing.json,
// Parts_testing.json) into that folder.
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace Hwinfo_ns;

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--reference")) {
        std::fprintf(stderr, "usage: hwdb_import <definitions folder> <output file> [--reference <folder>]\n");
        return 2;
    }
    std::error_code Error;
    const std::string ReferenceFolder = argc == 5 ? std::filesystem::absolute(argv[4], Error).string() : std::string();
    const std::string Folder = std::filesystem::absolute(argv[1], Error).string() + "/";
    const std::string Output = std::filesystem::absolute(argv[2], Error).string();
    // The database's own files go to a private temporary folder, never to the user's data folder.
    char Template[] = "/tmp/hwdb_import-XXXXXX";
    if (::mkdtemp(Template) == nullptr) {
        std::perror("hwdb_import: temporary folder");
        return 1;
    }
    ::setenv("VAQ_DATA_DIR", Template, 1);
    Bo_ns::InitVAQData();
    Bo_ns::InitPropertyInfo();
    RegisterHWInfoTypes();
    int Result = 0;
    {
        auto* Database = dynamic_cast<THWInfoDBImpl*>(CreateHWDB(u"HWInfo.vhi"));
        if (Database == nullptr) {
            std::fprintf(stderr, "hwdb_import: no database\n");
            Result = 1;
        } else {
            int32_t State = hisGeneralFailure;
            SetHWXMLImporterFactory([&] {
                struct TRecording : TXMLImport {
                    using TXMLImport::TXMLImport;
                    int32_t* Out = nullptr;
                    int32_t Import(IHWInfoRoot* DataSet) override { return *Out = TXMLImport::Import(DataSet); }
                };
                auto Importer = std::make_unique<TRecording>(UnicodeString::FromUtf8(Folder));
                Importer->Out = &State;
                if (!ReferenceFolder.empty())
                    Importer->SetReference({UnicodeString::FromUtf8(ReferenceFolder), {}, nullptr});
                return std::unique_ptr<IHWXMLImporter>(std::move(Importer));
            });
            const bool Imported = Database->Init({hisXML});
            TObjectsList Messages;
            Database->GetMessages(&Messages);
            for (const auto& Message : Messages)
                std::fprintf(stderr, "%s", Message.GetName().ToUtf8().c_str());
            if (!Imported || State != hisOk || !Messages.empty()) {
                std::fprintf(stderr, "hwdb_import: import of %s ended in state %d (%s) with %zu message(s)\n",
                             Folder.c_str(), State, GetHWInfoStateName(State).ToUtf8().c_str(), Messages.size());
                Result = 1;
            } else if (!Database->WriteHWI(UnicodeString::FromUtf8(Output), false)) {
                std::fprintf(stderr, "hwdb_import: could not write %s\n", Output.c_str());
                Result = 1;
            }
            SetHWXMLImporterFactory(nullptr);
        }
        DestroyHWDB();
    }
    Bo_ns::DeinitPropertyInfo();
    std::filesystem::remove_all(Template, Error);
    return Result;
}
