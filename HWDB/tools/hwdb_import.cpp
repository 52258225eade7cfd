// hwdb_import: imports the XML hardware definitions of a folder and writes the data set as a database file. Every
// import message is printed; any of them fails the run (exit 1, nothing written) unless --allow-warnings is given.
// With --reference <folder> it also writes the set's reference files (classdef_testing.json, Parts_testing.json)
// into that folder, with the checks and messages of the output. Folders are never created: the output's folder and
// the reference folder must exist.
#include "HWDB/Core/HWFiles.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQUtil/VAQSafeFile.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

using namespace Hwinfo_ns;

namespace {

constexpr const char* Usage =
    "usage: hwdb_import <definitions folder> <output file> [--reference <folder>] [--allow-warnings]\n";

// The folder that a file of that name goes to ("." for a bare name).
std::string FolderOf(const std::string& File) {
    const std::string Folder = std::filesystem::path(File).parent_path().string();
    return Folder.empty() ? std::string(".") : Folder;
}

bool IsFolder(const std::string& Path) {
    std::error_code Error;
    return std::filesystem::is_directory(Path, Error);
}

// The file of that name in the folder, shown as the folder was given.
std::string InFolder(const std::string& Folder, const std::string& Name) {
    return Folder.empty() || Folder.back() == '/' ? Folder + Name : Folder + "/" + Name;
}

// The reference files that --reference writes, by the names the import gives them.
constexpr const char* ReferenceNames[] = {"classdef_testing.json", "Parts_testing.json"};

// Why the set's master file cannot be read although something has its name: a folder, a FIFO, ...;
// empty when it is a regular file or missing (the import names a missing one).
std::string MasterProblem(const std::string& Folder) {
    struct stat St {};
    // A regular master_test.xml takes the place of master.xml.
    if (::stat(InFolder(Folder, "master_test.xml").c_str(), &St) == 0 && S_ISREG(St.st_mode))
        return {};
    const std::string Master = InFolder(Folder, "master.xml");
    if (::stat(Master.c_str(), &St) != 0 || S_ISREG(St.st_mode))
        return {};
    const char* Kind = S_ISDIR(St.st_mode)                          ? "a folder"
                       : S_ISFIFO(St.st_mode)                       ? "a FIFO"
                       : S_ISSOCK(St.st_mode)                       ? "a socket"
                       : S_ISCHR(St.st_mode) || S_ISBLK(St.st_mode) ? "a device"
                                                                    : "something";
    return "cannot read " + Master + ": it is " + Kind + ", not a regular file";
}

// The files of the definitions folder, which the output must never replace.
std::vector<std::string> InputFiles(const std::string& Folder) {
    std::vector<std::string> Files;
    std::error_code Error;
    for (std::filesystem::recursive_directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error))
        if (It->is_regular_file(Error))
            Files.push_back(It->path().string());
    return Files;
}

// The private temporary folder of the run, removed however the run ends.
struct TTemporaryFolder {
    std::string Path;
    ~TTemporaryFolder() {
        std::error_code Error;
        if (!Path.empty())
            std::filesystem::remove_all(Path, Error);
    }
};

int Run(const std::string& Folder, const std::string& Output, const std::string& ReferenceFolder, bool AllowWarnings,
        const std::string& Template, const std::vector<std::string>& Inputs);

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> Positional;
    std::string ReferenceFolder;
    bool HasReference = false;
    bool AllowWarnings = false;
    for (int I = 1; I < argc; ++I) {
        const std::string_view Argument = argv[I];
        if (Argument == "--help" || Argument == "-h") {
            // Asked for: the usage goes to standard output.
            std::fputs(Usage, stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        if (Argument == "--allow-warnings") {
            AllowWarnings = true;
        } else if (Argument == "--reference" && I + 1 < argc && !HasReference && argv[I + 1][0] != '\0') {
            HasReference = true;
            ReferenceFolder = argv[++I];
        } else if (Argument.starts_with("--") || Positional.size() == 2) {
            std::fputs(Usage, stderr);
            return 2;
        } else {
            Positional.emplace_back(Argument);
        }
    }
    if (Positional.size() != 2 || Positional[0].empty() || Positional[1].empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // Paths are used and shown as given.
    const std::string& Folder = Positional[0];
    const std::string& Output = Positional[1];
    const std::string OutputFolder = FolderOf(Output);
    if (!IsFolder(OutputFolder)) {
        std::fprintf(stderr, "hwdb_import: the folder of the output file does not exist: %s\n", OutputFolder.c_str());
        return 1;
    }
    if (!ReferenceFolder.empty() && !IsFolder(ReferenceFolder)) {
        std::fprintf(stderr, "hwdb_import: the reference folder does not exist: %s\n", ReferenceFolder.c_str());
        return 1;
    }
    if (const std::string Problem = MasterProblem(Folder); !Problem.empty()) {
        std::fprintf(stderr, "hwdb_import: %s\n", Problem.c_str());
        return 1;
    }
    const std::vector<std::string> Inputs = InputFiles(Folder);
    std::vector<std::string> Targets{Output};
    if (!ReferenceFolder.empty())
        for (const char* Name : ReferenceNames)
            Targets.push_back(InFolder(ReferenceFolder, Name));
    for (const std::string& Target : Targets)
        if (const std::string Problem = Vaqutil_ns::CheckOutputTarget(Target, Inputs); !Problem.empty()) {
            std::fprintf(stderr, "hwdb_import: could not write %s: %s\n", Target.c_str(), Problem.c_str());
            return 1;
        }
    // The database's own files go to a private temporary folder, never to the user's data folder.
    std::error_code NoTemp;
    std::string Template = (std::filesystem::temp_directory_path(NoTemp) / "hwdb_import-XXXXXX").string();
    if (NoTemp || ::mkdtemp(Template.data()) == nullptr) {
        std::perror("hwdb_import: temporary folder");
        return 1;
    }
    const TTemporaryFolder Temporary{Template};
    ::setenv("VAQ_DATA_DIR", Template.c_str(), 1);
    try {
        return Run(Folder, Output, ReferenceFolder, AllowWarnings, Template, Inputs);
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "hwdb_import: the import of %s failed: %s\n", Folder.c_str(), Error.what());
    } catch (...) {
        std::fprintf(stderr, "hwdb_import: the import of %s failed\n", Folder.c_str());
    }
    return 1;
}

namespace {

int Run(const std::string& Folder, const std::string& Output, const std::string& ReferenceFolder, bool AllowWarnings,
        const std::string& Template, const std::vector<std::string>& Inputs) {
    Bo_ns::InitVAQData();
    Bo_ns::InitPropertyInfo();
    RegisterHWInfoTypes();
    int Result = 0;
    std::map<std::string, std::string> ReferenceTexts; // by the path the import gave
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
                // The reference texts are kept here and saved like the output, once it is written.
                if (!ReferenceFolder.empty())
                    Importer->SetReference(
                        {UnicodeString::FromUtf8(ReferenceFolder),
                         {},
                         nullptr,
                         [&](const std::string& Path, const void* Data, size_t Size, UnicodeString&) {
                             ReferenceTexts[Path].assign(static_cast<const char*>(Data), Size);
                             return true;
                         }});
                return std::unique_ptr<IHWXMLImporter>(std::move(Importer));
            });
            const bool Imported = Database->Init({hisXML});
            TObjectsList Messages;
            Database->GetMessages(&Messages);
            for (const auto& Message : Messages) {
                std::string Text = Message.GetName().ToUtf8();
                while (!Text.empty() && (Text.back() == '\n' || Text.back() == '\r'))
                    Text.pop_back();
                std::fprintf(stderr, "%s\n", Text.c_str());
            }
            if (!Imported || State != hisOk) {
                std::fprintf(stderr, "hwdb_import: the import of %s ended in state %d (%s) with %zu message(s)\n",
                             Folder.c_str(), State, GetHWInfoStateName(State).ToUtf8().c_str(), Messages.size());
                Result = 1;
            } else if (!Messages.empty() && !AllowWarnings) {
                std::fprintf(stderr,
                             "hwdb_import: the import of %s gave %zu message(s); %s not written "
                             "(--allow-warnings writes it all the same)\n",
                             Folder.c_str(), Messages.size(), Output.c_str());
                Result = 1;
            } else {
                // The database writes into the private folder; the file is then saved at the
                // output's place, whose folder exists.
                const std::string Written = Template + "/HWInfo.vhi";
                std::vector<uint8_t> Bytes;
                UnicodeString Error = u"the database could not be written";
                std::string OutputError;
                if (!Database->WriteHWI(UnicodeString::FromUtf8(Written), false) ||
                    ReadRegularFile(Written, uint64_t{1} << 32, Bytes, Error) != THWFileRead::OK) {
                    OutputError = Error.ToUtf8();
                } else {
                    Vaqutil_ns::WriteOutputFile(Output, Bytes.data(), Bytes.size(), Inputs, OutputError);
                }
                if (!OutputError.empty()) {
                    std::fprintf(stderr, "hwdb_import: could not write %s: %s\n", Output.c_str(), OutputError.c_str());
                    Result = 1;
                }
                for (const char* Name : ReferenceNames) {
                    if (Result != 0 || ReferenceFolder.empty())
                        break;
                    const std::string Target = InFolder(ReferenceFolder, Name);
                    const auto Text = ReferenceTexts.find(Target);
                    std::string WriteError;
                    if (Text == ReferenceTexts.end())
                        WriteError = "the import made no text for it";
                    else
                        Vaqutil_ns::WriteOutputFile(Target, Text->second.data(), Text->second.size(), Inputs,
                                                    WriteError);
                    if (!WriteError.empty()) {
                        std::fprintf(stderr, "hwdb_import: could not write %s: %s\n", Target.c_str(),
                                     WriteError.c_str());
                        Result = 1;
                    }
                }
            }
            SetHWXMLImporterFactory(nullptr);
        }
        DestroyHWDB();
    }
    Bo_ns::DeinitPropertyInfo();
    return Result;
}

} // namespace
