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
    // The temporary data folder (no slash at the end); it goes with the sandbox.
    const std::string& Folder() const noexcept { return folder_; }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

    // Imports the definitions (written to a fresh folder of the data folder) into a new data set,
    // which becomes the active one. Fails, naming the state and the import's messages, unless the
    // import is clean.
    ::testing::AssertionResult Import(const THWDefinitions& files) { return Checked(Run(WriteDefinitions(files))); }
    // The same with the definitions of a folder (master.xml and what it includes).
    ::testing::AssertionResult ImportFolder(const std::string& definitions) { return Checked(Run(definitions)); }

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
