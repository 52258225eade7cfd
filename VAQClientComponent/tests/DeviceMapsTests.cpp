// Tests of the device maps: the actions with their refusals and the look-ups by name (address first) and by ids.
#include "TestSupport/LogCapture.h"
#include "VAQClientComponent/DeviceMaps.h"
#include "VAQClientComponent/DeviceRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace DeviceMapsTests {
using namespace VaqNetDevice_ns;

TVAQDeviceInfo Device(const char16_t* Address, const char16_t* Host, int32_t DeviceID) {
    TVAQDeviceInfo Info;
    Info.SetHostName(Host);
    Info.SetIPAddress(Address);
    Info.SetProjectID(0x41424344);
    Info.SetDeviceID(DeviceID);
    return Info;
}

TEST(DeviceMaps, ActionsAndTheirRefusals) {
    vaqtest::TLogCapture Log(0x103);
    TDeviceInfoMap Map;
    TVAQDeviceInfo Failing = Device(u"10.0.0.1", u"dev1.local", 1);
    Failing.SetHttpErrorCount(3);
    ApplyAction({Failing, daAddOrUpdate}, Map);
    ASSERT_EQ(Map.size(), 1u);
    EXPECT_TRUE(Map.at(u"10.0.0.1").IsHttpErrorLimitReached());
    ApplyAction({Failing, daEnableScan}, Map);
    EXPECT_EQ(Map.at(u"10.0.0.1").GetHttpErrorCount(), 0u);

    const TVAQDeviceInfo Unknown = Device(u"10.0.0.9", u"", 9);
    ApplyAction({Unknown, daEnableScan}, Map);
    ApplyAction({Unknown, daRemoveDevice}, Map);
    ApplyAction({Unknown, 7}, Map);
    EXPECT_EQ(Log.With(u"UNKNOWN device(10.0.0.9), action \"EnableDeviceScan\" NOT applied").size(), 1u);
    EXPECT_EQ(Log.With(u"UNKNOWN device(10.0.0.9), action \"Remove UserDevice\" NOT applied").size(), 1u);
    EXPECT_EQ(Log.With(u"TVAQNet_DeviceInfos::ApplyAction - got UNKNOWN cache action ID(7)").size(), 1u);
    EXPECT_EQ(Map.size(), 1u);
    ApplyAction({Failing, daRemoveDevice}, Map);
    EXPECT_TRUE(Map.empty());
}

TEST(DeviceMaps, LookUpByAddressThenHostNameAndByIds) {
    TDeviceInfoMap Map;
    // A record whose host name is another record's address: the address wins.
    Map[u"10.0.0.1"] = Device(u"10.0.0.1", u"dev1.local", 1);
    Map[u"10.0.0.2"] = Device(u"10.0.0.2", u"10.0.0.1", 2);
    TVAQDeviceInfo Info;
    ASSERT_TRUE(FindDeviceInfo(Map, u"10.0.0.1", Info));
    EXPECT_EQ(Info.GetDeviceID(), 1);
    ASSERT_TRUE(FindDeviceInfo(Map, u"dev1.local", Info));
    EXPECT_EQ(Info.GetIPAddress(), u"10.0.0.1");
    EXPECT_FALSE(FindDeviceInfo(Map, u"DEV1.local", Info));
    ASSERT_TRUE(FindDeviceInfo(Map, 0x41424344, 2, Info));
    EXPECT_EQ(Info.GetIPAddress(), u"10.0.0.2");
    EXPECT_FALSE(FindDeviceInfo(Map, 0x41424344, 3, Info));
}

TEST(DeviceMaps, UserAddedListChangesOnlyWhenAFieldDiffers) {
    vaqtest::TLogCapture Log(0x102);
    TDeviceInfoMap List;
    TDeviceInfoAction_Data Action;
    TVAQDeviceInfo Desk = Device(u"10.0.0.1", u"", 1);
    Desk.SetUserAdded(true);
    ASSERT_EQ(SetUserAddedDevice(List, Desk, Action), TUserAddedChange::Changed);
    EXPECT_EQ(Action.Action, daAddOrUpdate);
    EXPECT_EQ(SetUserAddedDevice(List, Desk, Action), TUserAddedChange::Unchanged);
    // An update that changes one field is a change, and the list keeps it.
    Desk.SetSslVerifyPeer(false);
    ASSERT_EQ(SetUserAddedDevice(List, Desk, Action), TUserAddedChange::Changed);
    EXPECT_FALSE(List.at(u"10.0.0.1").GetSslVerifyPeer());

    TVAQDeviceInfo Garbage = Device(u"abc", u"", 2);
    Garbage.SetUserAdded(true);
    EXPECT_EQ(SetUserAddedDevice(List, Garbage, Action), TUserAddedChange::Refused);
    EXPECT_EQ(Log.With(u"address(abc) is no IPv4 address").size(), 1u);

    // The list is full at 100: the 101st device is refused, an update of one in the list is not.
    for (int Number = 2; List.size() < MaxUserAddedDevices; ++Number) {
        TVAQDeviceInfo More = Device(UnicodeString::FromUtf8("10.0.1." + std::to_string(Number)).c_str(), u"", 0);
        More.SetUserAdded(true);
        ASSERT_EQ(SetUserAddedDevice(List, More, Action), TUserAddedChange::Changed);
    }
    TVAQDeviceInfo Extra = Device(u"10.0.2.1", u"", 0);
    Extra.SetUserAdded(true);
    EXPECT_EQ(SetUserAddedDevice(List, Extra, Action), TUserAddedChange::Refused);
    EXPECT_EQ(Log.With(u"At most 100 devices can be added.").size(), 1u);
    Desk.SetSslVerifyPeer(true);
    EXPECT_EQ(SetUserAddedDevice(List, Desk, Action), TUserAddedChange::Changed);

    // A failing device scanned again; then removed, and a second removal changes nothing.
    List.at(u"10.0.0.1").SetHttpErrorCount(3);
    ASSERT_TRUE(EnableUserAddedScan(List, Desk, Action));
    EXPECT_EQ(Action.Action, daEnableScan);
    EXPECT_EQ(List.at(u"10.0.0.1").GetHttpErrorCount(), 0u);
    EXPECT_FALSE(EnableUserAddedScan(List, Extra, Action));
    Desk.SetUserAdded(false);
    EXPECT_FALSE(EnableUserAddedScan(List, Desk, Action));
    ASSERT_EQ(SetUserAddedDevice(List, Desk, Action), TUserAddedChange::Changed);
    EXPECT_EQ(Action.Action, daRemoveDevice);
    EXPECT_EQ(Action.GetIPAddress(), u"10.0.0.1");
    EXPECT_EQ(SetUserAddedDevice(List, Desk, Action), TUserAddedChange::Unchanged);
}

} // namespace DeviceMapsTests
