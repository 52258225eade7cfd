// Tests of the hardware-database service: start creates the database, stop destroys it, a failed start is reported.
#include "Shared/Services/VAQServiceHWDB.h"
#include "Shared/Services/tests/ServiceLogCapture.h"

#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/Records/HWChannel.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace hwdbservicetests {

using namespace Vaqsvc_hwdb;

namespace {

class HWDBServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
    }
    void TearDown() override {
        Hwinfo_ns::DestroyHWDB();
        Bo_ns::DeinitPropertyInfo();
    }
};

Bo_ns::IVAQClass* CreateNothing(Bo_ns::IBlockObject*, Bo_ns::TVAQClassInfo*&) {
    return nullptr;
}

} // namespace

TEST_F(HWDBServiceTest, StartCreatesTheDatabaseAndStopDestroysIt) {
    IVAQAppService* service = IVAQServiceHWDB::Create(nullptr);
    ASSERT_NE(service, nullptr);
    auto* hwdb = dynamic_cast<IVAQServiceHWDB*>(service);
    ASSERT_NE(hwdb, nullptr);
    EXPECT_EQ(hwdb->GetHWDB(), nullptr);
    EXPECT_FALSE(service->SupportsServiceID(IVAQServiceHWDB::GetServiceID()));

    ASSERT_TRUE(service->Init(nullptr, IVAQServiceHWDB::GetServiceID()));
    Hwinfo_ns::IHWInfoDB* db = hwdb->GetHWDB();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db, Hwinfo_ns::GetHWInfoDBPtr());
    EXPECT_TRUE(service->SupportsServiceID(IVAQServiceHWDB::GetServiceID()));
    EXPECT_EQ(db->GetActiveVersion(), 0u);
    EXPECT_EQ(db->GetNewestDataSet(), 0u);
    EXPECT_EQ(static_cast<Hwinfo_ns::THWInfoDBImpl*>(db->AsHWInfo())->GetExternalFile(), u"HWInfo.vhi");
    // A second start keeps the database.
    ASSERT_TRUE(service->Init(nullptr, IVAQServiceHWDB::GetServiceID()));
    EXPECT_EQ(hwdb->GetHWDB(), db);

    EXPECT_TRUE(service->Shutdown(nullptr, IVAQServiceHWDB::GetServiceID()));
    EXPECT_EQ(hwdb->GetHWDB(), nullptr);
    EXPECT_EQ(Hwinfo_ns::GetHWInfoDBPtr(), nullptr);
    EXPECT_TRUE(IVAQServiceHWDB::Delete(service));
    EXPECT_TRUE(IVAQServiceHWDB::Delete(nullptr));
}

TEST_F(HWDBServiceTest, StoppingANeverStartedServiceDestroysNothing) {
    Hwinfo_ns::IHWInfoDB* other = Hwinfo_ns::CreateHWDB(u"other.vhi");
    IVAQAppService* service = IVAQServiceHWDB::Create(nullptr);
    EXPECT_TRUE(service->Shutdown(nullptr, IVAQServiceHWDB::GetServiceID()));
    EXPECT_EQ(Hwinfo_ns::GetHWInfoDBPtr(), other);
    EXPECT_TRUE(IVAQServiceHWDB::Delete(service));
    EXPECT_EQ(Hwinfo_ns::GetHWInfoDBPtr(), other);
}

TEST_F(HWDBServiceTest, AFailedStartIsReportedAndLeavesNoDatabase) {
    // Another class under a record class's id makes the catalogue's registration fail.
    Bo_ns::TVAQClassBroker* broker = Bo_ns::GetClassBroker();
    broker->Register(&Hwinfo_ns::THWEncoder::ClassID, &CreateNothing, "Test::TIntruder");
    IVAQAppService* service = IVAQServiceHWDB::Create(nullptr);
    // The guard of the creation writes its report into the dump file of the log folder.
    char folder[] = "/tmp/hwdbsvc-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    ::setenv("VAQ_LOG_DIR", folder, 1);
    {
        svctest::TTextLogCapture log(0x2107, true);
        EXPECT_FALSE(service->Init(nullptr, IVAQServiceHWDB::GetServiceID()));
        EXPECT_NE(log.Text().find(u"Could not start TVAQServiceHWDB: "), std::u16string::npos);
        EXPECT_NE(log.Text().find(u"CreateHWDB"), std::u16string::npos);
    }
    ::unsetenv("VAQ_LOG_DIR");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(dynamic_cast<IVAQServiceHWDB*>(service)->GetHWDB(), nullptr);
    EXPECT_EQ(Hwinfo_ns::GetHWInfoDBPtr(), nullptr);
    EXPECT_FALSE(broker->IsRegistered(&Hwinfo_ns::THWChannel::ClassID));
    broker->Unregister(&Hwinfo_ns::THWEncoder::ClassID);
    // Once the id is free again the service starts.
    EXPECT_TRUE(service->Init(nullptr, IVAQServiceHWDB::GetServiceID()));
    EXPECT_TRUE(service->Shutdown(nullptr, IVAQServiceHWDB::GetServiceID()));
    IVAQServiceHWDB::Delete(service);
}

} // namespace hwdbservicetests
