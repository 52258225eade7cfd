// Tests of the user-added devices in the settings store: a round trip with services, the connection kind written,
// the erasing of stale device keys beside other settings, the cap on devices and values that are missing, out of range
// or of another type.
#include "Platform/Registry.h"
#include "TestSupport/LogCapture.h"
#include "VAQClientComponent/DeviceRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace DeviceRegistryTests {
using namespace VaqNetDevice_ns;
using Platform::TRegistry;
namespace fs = std::filesystem;

// The settings store in a fresh temporary folder.
class DeviceRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        const char* Base = std::getenv("TMPDIR");
        Dir = std::string(Base && *Base ? Base : "/tmp") + "/vaqdevreg-XXXXXX";
        ASSERT_NE(::mkdtemp(Dir.data()), nullptr);
        if (const char* Old = std::getenv("VAQ_SETTINGS_DIR"))
            OldDir = Old, HadDir = true;
        ::setenv("VAQ_SETTINGS_DIR", Dir.c_str(), 1);
    }
    void TearDown() override {
        if (HadDir)
            ::setenv("VAQ_SETTINGS_DIR", OldDir.c_str(), 1);
        else
            ::unsetenv("VAQ_SETTINGS_DIR");
        std::error_code Error;
        fs::remove_all(Dir, Error);
    }
    // Writes the user's settings file with the keys, as a store of earlier runs may hold them.
    static void WriteStore(const std::vector<Platform::TRegistryKeyValues>& Keys) {
        const std::string File = Platform::RegistryRootFile(Platform::TRegRoot::CurrentUser);
        fs::create_directories(fs::path(File).parent_path());
        std::ofstream(File, std::ios::binary) << Platform::FormatSettingsText(Keys);
    }
    static TRegistry::TValue Text(const char16_t* Value) {
        TRegistry::TValue Result;
        Result.kind = TRegistry::TValue::Sz;
        Result.text = Value;
        return Result;
    }
    static TRegistry::TValue Integer(int64_t Value) {
        TRegistry::TValue Result;
        Result.kind = TRegistry::TValue::Dword;
        Result.number = uint64_t(uint32_t(Value));
        return Result;
    }
    static UnicodeString Key(int Number) {
        return UnicodeString(UserAddedDevicesKey) + u"\\DeviceInfo" + UnicodeString::FromUtf8(std::to_string(Number));
    }
    static UnicodeString Address(int Number) {
        return UnicodeString::FromUtf8("10.0." + std::to_string(Number / 256) + "." + std::to_string(Number % 256));
    }

    std::string Dir, OldDir;
    bool HadDir = false;
};

TEST_F(DeviceRegistry, RoundTripWritesTheKindOfAnAddedAddress) {
    TVAQDeviceInfo Info;
    Info.SetUserAdded(true);
    Info.SetConnectionKind(Vaqcslib_ns::dckMDNS); // the device also answers multicast DNS
    Info.SetIPAddress(u"192.168.1.20");
    Info.SetService(dsHttp, 80, true);
    Info.SetService(dsHttps, 8443, true);
    Info.SetSslVerifyPeer(false);
    Info.SetHttpErrorCount(3);
    RegSave_UserAddedDeviceInfos({{Info.GetIPAddress(), Info}});

    TRegistry Registry(Platform::TRegAccess::Read);
    ASSERT_TRUE(Registry.OpenKeyReadOnly(Key(0)));
    EXPECT_EQ(Registry.ReadInteger(u"ConnectionKind"), Vaqcslib_ns::dckFixedIP);
    EXPECT_TRUE(Registry.KeyExists(u"ServiceInfo1"));

    TUserAddedDeviceMap Loaded;
    RegLoad_UserAddedDeviceInfos(Loaded);
    ASSERT_EQ(Loaded.size(), 1u);
    const TVAQDeviceInfo& Back = Loaded.begin()->second;
    EXPECT_EQ(Back.GetIPAddress(), u"192.168.1.20");
    EXPECT_EQ(Back.GetConnectionKind(), Vaqcslib_ns::dckFixedIP);
    EXPECT_TRUE(Back.GetUserAdded());
    EXPECT_EQ(Back.GetServices(), Info.GetServices());
    EXPECT_FALSE(Back.GetSslVerifyPeer());
    // A device that failed three times stays off the reads after a restart.
    EXPECT_TRUE(Back.IsHttpErrorLimitReached());
}

// A save erases the stored device keys beyond those it writes, and nothing else beside them: neither a value of the
// parent key nor another key below it, however many device keys go.
TEST_F(DeviceRegistry, ASaveErasesTheStaleDeviceKeysOnly) {
    const struct {
        int Stored;   // device keys 0 to Stored - 1
        int Kept;     // devices saved again
        int Settings; // 0: none beside the devices, 1: a value of the parent key, 2: also a key of other settings
    } Cases[] = {{121, 1, 0}, {5, 1, 1}, {5, 1, 2}, {3, 2, 2}, {4, 0, 2}};
    for (const auto& Case : Cases) {
        std::vector<Platform::TRegistryKeyValues> Keys;
        if (Case.Settings >= 1)
            Keys.push_back({UserAddedDevicesKey, {{u"Other", Text(u"kept")}}});
        if (Case.Settings >= 2) {
            Keys.push_back({UnicodeString(UserAddedDevicesKey) + u"\\Layout", {{u"Width", Integer(640)}}});
            // A device key's name with a leading zero is no key a save writes.
            Keys.push_back({UnicodeString(UserAddedDevicesKey) + u"\\DeviceInfo01", {{u"Address", Text(u"10.9.9.9")}}});
        }
        for (int Number = 0; Number < Case.Stored; ++Number)
            Keys.push_back(
                {Key(Number), {{u"Address", Text(Address(Number).c_str())}, {u"ConnectionKind", Integer(2)}}});
        WriteStore(Keys);
        TUserAddedDeviceMap Loaded;
        RegLoad_UserAddedDeviceInfos(Loaded);
        EXPECT_EQ(Loaded.size(), std::min<size_t>(size_t(Case.Stored), MaxUserAddedDevices));
        EXPECT_EQ(Loaded.count(Address(100)), 0u);

        TUserAddedDeviceMap Saved;
        for (int Number = 0; Number < Case.Kept; ++Number)
            Saved.emplace(Address(Number), Loaded.at(Address(Number)));
        RegSave_UserAddedDeviceInfos(Saved);
        TRegistry Registry(Platform::TRegAccess::Read);
        for (int Number = 0; Number < Case.Stored; ++Number)
            EXPECT_EQ(Registry.KeyExists(Key(Number)), Number < Case.Kept) << Case.Stored << " " << Number;
        if (Case.Settings >= 1) {
            ASSERT_TRUE(Registry.OpenKeyReadOnly(u"\\" + UnicodeString(UserAddedDevicesKey))) << Case.Stored;
            EXPECT_EQ(Registry.ReadString(u"Other"), u"kept") << Case.Stored;
        }
        if (Case.Settings >= 2) {
            EXPECT_TRUE(Registry.KeyExists(u"\\" + UnicodeString(UserAddedDevicesKey) + u"\\DeviceInfo01"));
            ASSERT_TRUE(Registry.OpenKeyReadOnly(u"\\" + UnicodeString(UserAddedDevicesKey) + u"\\Layout"))
                << Case.Stored;
            EXPECT_EQ(Registry.ReadInteger(u"Width"), 640) << Case.Stored;
        }
    }
}

TEST_F(DeviceRegistry, BadValuesAreSkippedWithALine) {
    vaqtest::TLogCapture Log(0x102);
    const auto Service = [](int Device, int Index, int64_t Kind, int64_t Port) {
        return Platform::TRegistryKeyValues{Key(Device) + u"\\ServiceInfo" +
                                                UnicodeString::FromUtf8(std::to_string(Index)),
                                            {{u"ServiceType", Integer(Kind)}, {u"Port", Integer(Port)}}};
    };
    WriteStore({
        {Key(0), {{u"ConnectionKind", Integer(2)}}},                                  // no address
        {Key(1), {{u"Address", Text(u"abc")}}},                                       // no IPv4 address
        {Key(2), {{u"Address", Integer(5)}}},                                         // address of another type
        {Key(3), {{u"Address", Text(u"10.0.0.3")}, {u"ConnectionKind", Text(u"x")}}}, // kind of another type
        Service(3, 0, dsHttp, -1),
        Service(3, 1, dsHttp, 0),
        Service(3, 2, dsHttps, 65536),
        Service(3, 3, dsHttps, 443),
    });
    TUserAddedDeviceMap Loaded;
    RegLoad_UserAddedDeviceInfos(Loaded);
    ASSERT_EQ(Loaded.size(), 1u);
    const TVAQDeviceInfo& Info = Loaded.at(u"10.0.0.3");
    EXPECT_EQ(Info.GetConnectionKind(), 0);
    EXPECT_EQ(Info.GetServices(), (std::vector<TVAQDeviceServiceInfo>{{dsHttps, 443}}));
    EXPECT_EQ(Log.With(u"no IPv4 address").size(), 3u);
    EXPECT_EQ(Log.With(u"skipped service with port").size(), 3u);

    // An unreadable store leaves the map as it was.
    std::ofstream(Platform::RegistryRootFile(Platform::TRegRoot::CurrentUser), std::ios::binary) << "[unclosed\n";
    RegLoad_UserAddedDeviceInfos(Loaded);
    EXPECT_EQ(Loaded.size(), 1u);
    EXPECT_EQ(Log.With(u"settings not read").size(), 1u);
}

} // namespace DeviceRegistryTests
