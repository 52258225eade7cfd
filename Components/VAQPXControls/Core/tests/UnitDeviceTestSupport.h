// Test support of the painter's tests that need real units: a device of the project whose units are the program's own
// I/O units, made from parts imported from XML (a master file including "parts.xml").
#pragma once

#include "VAQData/VAQDataInit.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include <memory>
#include <string>

namespace paintertest {

inline const char* const UnitDeviceMaster =
    "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";

class TUnitDeviceTest : public devicetest::DeviceTest {
protected:
    explicit TUnitDeviceTest(std::string Parts) : FParts(std::move(Parts)) {}

    void SetUp() override {
        // The data core first: the project classes the device tests register join its class broker.
        Bo_ns::InitVAQData();
        DeviceTest::SetUp();
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &Pxd_ns::TIOUnit::Create, Pxd_ns::TIOUnit::ClassName);
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", UnitDeviceMaster}, {"parts.xml", FParts}}));
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        Device = AddDevice();
    }
    void TearDown() override {
        Root.reset();
        Pxd_ns::SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    // A unit of the part with the id; a component of the package when both are given.
    Pxd_ns::TIOUnit* AddUnit(uint32_t Type, uint32_t ID, uint16_t* Component = nullptr, uint16_t* Package = nullptr) {
        return Pxd_ns::TIOUnit::AsIOUnit(Device->InsertIOUnit(Type, ID, 0, 0, Component, nullptr, Package));
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    Pxd_ns::TBaseDevice* Device = nullptr;

private:
    std::string FParts;
};

} // namespace paintertest
