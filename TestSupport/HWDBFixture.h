// Test support of everything that reads the hardware database: a database of the test's own in a temporary data folder,
// filled from XML hardware definitions through the real import (from a folder or from texts given inline), and the
// process's earlier database, hooks and data folder put back afterwards.
//
//   vaqtest::THWDBSandbox hw;
//   ASSERT_TRUE(hw.Import({{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"/>"
//                                         "<include>parts.xml</include></HARDWARE>"},
//                          {"parts.xml", "<PART typeid=\"5\" name=\"P\"/>"}}));
//   Hwinfo_ns::THWInfoRoot* set = hw.DataSet(); // the process's active data set until hw goes
#pragma once

#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/Records/HWInterfaceRules.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "HWDB/XMLParser/HWXMLPartReaders.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vaqtest {

// Definition files by their path below the definitions folder ("master.xml", "parts/fader.xml"); the
// import starts at master.xml.
using THWDefinitions = std::map<std::string, std::string>;

// One run of the XML import.
struct THWImportRun {
    int32_t State = Hwinfo_ns::hisGeneralFailure;
    Hwinfo_ns::THWInfoRoot* DataSet = nullptr;
    // The messages the run added to the database, in order.
    std::vector<std::string> Messages;

    bool Clean() const { return (State == Hwinfo_ns::hisOk || State >= 102) && Messages.empty(); }
    // The messages one after the other, as the database words them.
    std::string Text() const {
        std::string text;
        for (const std::string& message : Messages)
            text += message;
        return text;
    }
};

// While it lives, the process's hardware database is one of its own (external file "HWInfo.vhi")
// in a temporary data folder (VAQ_DATA_DIR), with the built-in import and no test image or
// factories. Its end destroys that database and puts back the earlier database pointer, data
// folder, compiled-in image, importer and filter factories and part readers. The data core must be
// started (THWDataCoreTest does that).
class THWDBSandbox {
public:
    THWDBSandbox() : THWDBSandbox(u"HWInfo.vhi") {}
    explicit THWDBSandbox(const UnicodeString& externalFile) {
        if (const char* dir = std::getenv("VAQ_DATA_DIR"))
            oldDataDir_ = dir;
        oldDatabase_ = Hwinfo_ns::GetHWInfoDBPtr();
        oldImage_ = Hwinfo_ns::GetCompiledInHWImage();
        oldImporterFactory_ = Hwinfo_ns::GetHWXMLImporterFactory();
        oldFilterFactory_ = Hwinfo_ns::GetHWXMLFilterFactory();
        oldPartReader_ = Hwinfo_ns::GetPartXMLReader();
        oldPartFinisher_ = Hwinfo_ns::GetPartFinisher();
        Hwinfo_ns::SetHWXMLImporterFactory(nullptr);
        Hwinfo_ns::SetHWXMLFilterFactory(nullptr);
        Hwinfo_ns::SetPartXMLReader(nullptr);
        Hwinfo_ns::SetPartFinisher(nullptr);

        char pattern[] = "/tmp/hwdbtest-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            ADD_FAILURE() << "no temporary data folder";
            return;
        }
        folder_ = pattern;
        ::setenv("VAQ_DATA_DIR", folder_.c_str(), 1);
        Hwinfo_ns::SetHWInfoDBPtr(nullptr);
        database_ = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Hwinfo_ns::CreateHWDB(externalFile));
        EXPECT_NE(database_, nullptr) << "the hardware database was not created";
    }

    ~THWDBSandbox() {
        // The database of the process now, which a test may have made again in place of the first.
        Hwinfo_ns::IHWInfoDB* current = Hwinfo_ns::GetHWInfoDBPtr();
        if (current != nullptr && current != oldDatabase_) {
            if (oldDatabase_ == nullptr) {
                Hwinfo_ns::DestroyHWDB();
            } else {
                // The earlier database keeps the record classes and the interface rules it uses.
                delete dynamic_cast<Hwinfo_ns::THWInfo*>(current->AsHWInfo());
                Hwinfo_ns::RegisterHWInterfaceRules();
            }
        }
        database_ = nullptr;
        Hwinfo_ns::SetHWInfoDBPtr(oldDatabase_);
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
        if (oldDataDir_)
            ::setenv("VAQ_DATA_DIR", oldDataDir_->c_str(), 1);
        else
            ::unsetenv("VAQ_DATA_DIR");
        Hwinfo_ns::SetCompiledInHWImageForTesting(oldImage_.Data, oldImage_.Size);
        Hwinfo_ns::SetHWXMLImporterFactory(std::move(oldImporterFactory_));
        Hwinfo_ns::SetHWXMLFilterFactory(std::move(oldFilterFactory_));
        Hwinfo_ns::SetPartXMLReader(std::move(oldPartReader_));
        Hwinfo_ns::SetPartFinisher(std::move(oldPartFinisher_));
    }

    THWDBSandbox(const THWDBSandbox&) = delete;
    THWDBSandbox& operator=(const THWDBSandbox&) = delete;

    // The database made at the start (a test that makes another one keeps it itself).
    Hwinfo_ns::THWInfoDBImpl* Database() const noexcept { return database_; }
    // The data set of the last import, or null.
    Hwinfo_ns::THWInfoRoot* DataSet() const noexcept { return dataSet_; }
    // Whether the last import was read back from a kept database file.
    bool WasReadBack() const noexcept { return readBack_; }
    // The temporary data folder (no slash at the end); it goes with the sandbox.
    const std::string& Folder() const noexcept { return folder_; }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

    // Imports the definitions (written to a fresh folder of the data folder) into a new data set,
    // which becomes the active one. Fails, naming the state and the import's messages, unless the
    // import is clean.
    ::testing::AssertionResult Import(const THWDefinitions& files) { return Checked(Run(WriteDefinitions(files))); }
    // The same with the definitions of a folder (master.xml and what it includes).
    ::testing::AssertionResult ImportFolder(const std::string& definitions) { return Checked(Run(definitions)); }
    // The same for a folder whose definitions stay as they are while the process runs (the program's
    // sample definitions). The first clean import of the folder into an empty database keeps the
    // database file it gives; a later sandbox whose database is still empty reads that file back
    // through the database's own load instead of reading the XML again. Its data set is its own and
    // it answers as the import did: the same state, no messages, the data set active with the
    // import's data source, and the clients told of the switch. With data sets, messages or part
    // hooks of the test's own the XML is imported.
    ::testing::AssertionResult ImportUnchangedFolder(const std::string& definitions) {
        std::filesystem::path key = std::filesystem::path(definitions).lexically_normal();
        if (!key.has_filename())
            key = key.parent_path();
        TKeptImport& kept = KeptImports()[key.string()];
        const bool empty = Empty();
        if (empty && !kept.Bytes.empty())
            return Checked(ReadKept(kept));
        const THWImportRun run = Run(definitions);
        if (empty && run.Clean() && run.DataSet != nullptr && database_->GetActiveDataSet() == run.DataSet)
            Keep(kept, run);
        return Checked(run);
    }

    // Writes the definition files into a fresh folder of the data folder; answers its path (with a
    // slash at the end).
    std::string WriteDefinitions(const THWDefinitions& files) {
        const std::string target = PathOf("definitions-" + std::to_string(++written_)) + "/";
        for (const auto& [name, text] : files) {
            const std::filesystem::path path = target + name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << text;
        }
        return target;
    }

    // Imports the folder into a new data set, first dropping any data set of the version given,
    // and answers the state, the set and the messages of this run, clean or not.
    THWImportRun Run(const std::string& definitions, const Hwinfo_ns::TXMLImportReference* reference = nullptr,
                     uint32_t replacesVersion = 0) {
        THWImportRun run;
        readBack_ = false;
        if (database_ == nullptr)
            return run;
        if (replacesVersion != 0)
            database_->DeleteDataSet(replacesVersion);
        run.DataSet = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(database_->AddDataSet());
        Hwinfo_ns::TXMLImport importer(UnicodeString::FromUtf8(definitions));
        if (reference != nullptr)
            importer.SetReference(*reference);
        run.State = importer.Import(run.DataSet);
        run.Messages = NewMessages();
        dataSet_ = run.DataSet;
        return run;
    }

    // The database's messages added since the last call (or the last import).
    std::vector<std::string> NewMessages() {
        std::vector<std::string> found;
        Bo_ns::TObjectsList list(nullptr, u"HWDBSandboxMessages");
        if (database_ != nullptr)
            database_->GetMessages(&list);
        for (size_t i = seenMessages_; i < list.size(); ++i)
            found.push_back(list[i].GetName().ToUtf8());
        seenMessages_ = list.size();
        return found;
    }

private:
    // A clean import of an unchanged folder: its database file, state and data source.
    struct TKeptImport {
        std::vector<char> Bytes;
        int32_t State = Hwinfo_ns::hisGeneralFailure;
        uint32_t DataSource = 0;
        std::vector<uint32_t> PropertyFlags;
    };
    // The properties of the set's XML classes, in order.
    static std::vector<Hwinfo_ns::TXMLProperty*> ClassProperties(Hwinfo_ns::THWInfoRoot& set) {
        std::vector<Hwinfo_ns::TXMLProperty*> found;
        Hwinfo_ns::THWDBObjectVector* classes = set.GetXMLClasses();
        for (uint32_t c = 0; classes != nullptr && c < classes->Size(); ++c) {
            auto* each = dynamic_cast<Hwinfo_ns::TXMLClass*>(classes->GetByIndex(c));
            for (uint32_t g = 0; each != nullptr && g < each->GetGroups()->Size(); ++g) {
                auto* group = dynamic_cast<Hwinfo_ns::TXMLPropertyGroup*>(each->GetGroups()->GetByIndex(g));
                for (uint32_t p = 0; group != nullptr && p < group->GetProperties()->Size(); ++p)
                    if (auto* property = dynamic_cast<Hwinfo_ns::TXMLProperty*>(group->GetProperties()->GetByIndex(p)))
                        found.push_back(property);
            }
        }
        return found;
    }
    static std::map<std::string, TKeptImport>& KeptImports() {
        static std::map<std::string, TKeptImport> kept;
        return kept;
    }
    static constexpr const char* KeptFileName = "kept-import.hwi";

    template <class Hook, class Function>
    static bool IsBuiltIn(const Hook& hook, Function* builtIn) {
        Function* const* target = hook.template target<Function*>();
        return target != nullptr && *target == builtIn;
    }
    // No data sets, string lists or messages yet, and the built-in part readers, which the import uses.
    bool Empty() {
        if (database_ == nullptr || database_->GetDataSets()->Size() != 0 || database_->GetStringLists()->Size() != 0 ||
            !IsBuiltIn(Hwinfo_ns::GetPartXMLReader(), &Hwinfo_ns::ReadBuiltInPartElement) ||
            !IsBuiltIn(Hwinfo_ns::GetPartFinisher(), &Hwinfo_ns::FinishBuiltInPart))
            return false;
        Bo_ns::TObjectsList list(nullptr, u"HWDBSandboxMessages");
        database_->GetMessages(&list);
        return list.empty();
    }

    void Keep(TKeptImport& kept, const THWImportRun& run) {
        // Writing sets the database's compression flag; it is put back.
        const uint16_t ioParam = static_cast<uint16_t>(*database_->GetIOParamPtr());
        const std::string path = PathOf(KeptFileName);
        const bool written = database_->WriteHWI(UnicodeString::FromUtf8(path), false);
        database_->SetIOParam(&ioParam);
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        if (!written || !in || bytes.empty())
            return;
        kept.Bytes = std::move(bytes);
        kept.State = run.State;
        kept.DataSource = run.DataSet->GetDataSource();
        kept.PropertyFlags.clear();
        for (Hwinfo_ns::TXMLProperty* property : ClassProperties(*run.DataSet))
            kept.PropertyFlags.push_back(property->GetFlags());
    }

    THWImportRun ReadKept(const TKeptImport& kept) {
        THWImportRun run;
        readBack_ = true;
        const std::string path = PathOf(KeptFileName);
        std::ofstream(path, std::ios::binary).write(kept.Bytes.data(), static_cast<std::streamsize>(kept.Bytes.size()));
        const bool loaded = database_->LoadExternal(UnicodeString::FromUtf8(path));
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        if (loaded) {
            run.DataSet = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(database_->GetActiveDataSet());
            // The read of a stored database marks the properties that choose some classes as class
            // properties, which the import leaves as the definitions say: the flags become the import's.
            const std::vector<Hwinfo_ns::TXMLProperty*> properties =
                run.DataSet != nullptr ? ClassProperties(*run.DataSet) : std::vector<Hwinfo_ns::TXMLProperty*>{};
            if (properties.size() != kept.PropertyFlags.size())
                run.DataSet = nullptr;
            for (size_t i = 0; run.DataSet != nullptr && i < properties.size(); ++i)
                if (properties[i]->GetFlags() != kept.PropertyFlags[i])
                    properties[i]->SetPropValue<uint32_t>(u"Flags", kept.PropertyFlags[i]);
            if (run.DataSet != nullptr) {
                run.DataSet->SetDataSource(kept.DataSource);
                run.State = kept.State;
                // As the import's selection of its set tells them.
                const uint32_t version = run.DataSet->GetID();
                database_->NotifyClients(0, version);
                database_->NotifyClients(version, version);
            }
        }
        run.Messages = NewMessages();
        dataSet_ = run.DataSet;
        return run;
    }

    ::testing::AssertionResult Checked(const THWImportRun& run) {
        if (run.Clean() && run.DataSet != nullptr && database_->GetActiveDataSet() == run.DataSet)
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "the import ended in state " << run.State << " ("
                << Hwinfo_ns::GetHWInfoStateName(run.State).ToUtf8() << ") with " << run.Messages.size()
                << " message(s)";
        if (run.DataSet != nullptr && database_->GetActiveDataSet() != run.DataSet)
            failure << "; its data set is not the active one";
        for (const std::string& message : run.Messages)
            failure << "\n  " << message;
        return failure;
    }

    std::string folder_;
    Hwinfo_ns::THWInfoDBImpl* database_ = nullptr;
    Hwinfo_ns::THWInfoRoot* dataSet_ = nullptr;
    size_t seenMessages_ = 0;
    int written_ = 0;
    bool readBack_ = false;

    std::optional<std::string> oldDataDir_;
    Hwinfo_ns::IHWInfoDB* oldDatabase_ = nullptr;
    Hwinfo_ns::THWImage oldImage_;
    Hwinfo_ns::THWXMLImporterFactory oldImporterFactory_;
    Hwinfo_ns::THWXMLFilterFactory oldFilterFactory_;
    Hwinfo_ns::THWPartXMLReader oldPartReader_;
    Hwinfo_ns::THWPartFinisher oldPartFinisher_;
};

// Starts the data core and the static property parts for each test, with the record classes of
// the hardware database registered.
class THWDataCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Hwinfo_ns::RegisterHWInfoTypes();
    }
    void TearDown() override { Bo_ns::DeinitPropertyInfo(); }
};

// A test with a sandboxed database (hw, db, folder) and the log of the hardware database and of
// the constants captured from before the database is made.
class THWDBTest : public THWDataCoreTest {
protected:
    void SetUp() override {
        THWDataCoreTest::SetUp();
        log = std::make_unique<TLogCapture>(0x3107);
        hw = std::make_unique<THWDBSandbox>();
        db = hw->Database();
        folder = hw->Folder();
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override {
        hw.reset();
        db = nullptr;
        log.reset();
        THWDataCoreTest::TearDown();
    }

    // A data set with that version, data source and comment.
    Hwinfo_ns::THWInfoRoot* AddSet(uint32_t version, uint32_t source = Hwinfo_ns::hdsXMLImport,
                                   const UnicodeString& comment = u"") {
        auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
        EXPECT_NE(root, nullptr);
        if (root == nullptr)
            return nullptr;
        Hwinfo_ns::THWInfoRootInfo info;
        info.Version = version;
        info.DataSource = source;
        info.Comment.SetText(comment);
        root->SetRootInfo(info);
        return root;
    }
    std::string PathOf(const std::string& name) const { return hw->PathOf(name); }
    size_t LogCount(std::u16string_view text) { return log->With(text).size(); }

    std::unique_ptr<TLogCapture> log;
    std::unique_ptr<THWDBSandbox> hw;
    std::string folder;
    Hwinfo_ns::THWInfoDBImpl* db = nullptr;
};

} // namespace vaqtest
