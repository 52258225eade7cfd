// Test support of the hardware database: a database in a temporary data folder with a log capture, and data-set
// helpers.
#pragma once

#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/HWInfoDB.h"
#include "Platform/Streams.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace hwdbtest {

// Writes the record through binary32 (write time kept, so two writes compare equal) and reads it
// into the copy; answers the read's code.
inline int16_t RoundTrip(Bo_ns::IBlockObject& record, Bo_ns::IBlockObject& copy, uint32_t flags = 0,
                         Bo_ns::TBlockFilterVersion* version = &Bo_ns::HWInfoFileVersion) {
    Platform::TMemoryStream stream;
    {
        Bo_ns::TBinaryFilter32 writer(&stream, flags | Bo_ns::bffKeepWriteTime, version);
        EXPECT_LE(writer.Write(u"BO", &record), 0);
    }
    stream.SetPosition(0);
    Bo_ns::TBinaryFilter32 reader(&stream, flags, version);
    return reader.Read(u"BO", &copy, false);
}

using namespace Hwinfo_ns;

// Starts the data core and the static property parts once for each test.
class TDataCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterHWInfoTypes();
    }
    void TearDown() override { Bo_ns::DeinitPropertyInfo(); }
};

// A database (external file "HWInfo.vhi") in a temporary data folder; the log of the hardware
// database and of the constants is captured.
class THWDBTest : public TDataCoreTest {
protected:
    void SetUp() override {
        TDataCoreTest::SetUp();
        char Template[] = "/tmp/hwdbtest-XXXXXX";
        ASSERT_NE(::mkdtemp(Template), nullptr);
        folder = Template;
        ::setenv("VAQ_DATA_DIR", folder.c_str(), 1);
        log = std::make_unique<vaqtest::TLogCapture>(0x3107);
        db = dynamic_cast<THWInfoDBImpl*>(CreateHWDB(u"HWInfo.vhi"));
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override {
        DestroyHWDB();
        log.reset();
        std::error_code Ignored;
        std::filesystem::remove_all(folder, Ignored);
        ::unsetenv("VAQ_DATA_DIR");
        SetCompiledInHWImageForTesting(nullptr, 0);
        SetHWXMLImporterFactory(nullptr);
        TDataCoreTest::TearDown();
    }

    // A data set with that version, data source and comment.
    THWInfoRoot* AddSet(uint32_t version, uint32_t source = hdsXMLImport, const UnicodeString& comment = u"") {
        auto* root = dynamic_cast<THWInfoRoot*>(db->AddDataSet());
        EXPECT_NE(root, nullptr);
        if (root == nullptr)
            return nullptr;
        THWInfoRootInfo info;
        info.Version = version;
        info.DataSource = source;
        info.Comment.SetText(comment);
        root->SetRootInfo(info);
        return root;
    }
    std::string PathOf(const std::string& name) const { return folder + "/" + name; }
    size_t LogCount(std::u16string_view text) { return log->With(text).size(); }

    std::string folder;
    std::unique_ptr<vaqtest::TLogCapture> log;
    THWInfoDBImpl* db = nullptr;
};

} // namespace hwdbtest
