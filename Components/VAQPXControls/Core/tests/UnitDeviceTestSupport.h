// Test support of the painter's tests that need real units: a device of the project whose units are the program's own
// I/O units, made from parts imported from XML (a master file including "parts.xml").
#pragma once

#include "VAQData/VAQDataInit.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace paintertest {

inline const char* const UnitDeviceMaster =
    "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";

// A port of a test part: its interface id, name and type; further attributes of the interface (a port map) and its
// content (resources).
struct TTestPort {
    uint16_t ID = 0;
    std::string Name;
    std::string Type;
    std::string Attributes = {};
    std::string Content = {};
};

// A part of the test hardware with one mode and one function block of its ports. Block is further content of the
// function block (components, signals), Views the part's views. The part's type is defined as "$P<type id>", the
// name a component's type refers to.
struct TTestPart {
    uint32_t Type = 0;
    std::string Name;
    std::string Label;
    std::vector<TTestPort> Ports;
    std::string Block = {};
    std::string Views = {};
};

// The parts file of the parts with the interface relations (key, terms); Defines are further definitions.
inline std::string UnitPartsXml(std::initializer_list<std::pair<const char*, const char*>> Relations,
                                std::initializer_list<TTestPart> Parts, const std::string& Defines = {}) {
    std::string Xml = "<HARDWARE>\n  <DEFINES>\n";
    for (const TTestPart& Part : Parts)
        Xml += "    <DEFINE type=\"PartType\" Name=\"P" + std::to_string(Part.Type) + "\" Value=\"" +
               std::to_string(Part.Type) + "\"/>\n";
    Xml += Defines + "  </DEFINES>\n  <RELATIONS>\n";
    for (const auto& [Key, Terms] : Relations)
        Xml += std::string("    <RELATION key=\"") + Key + "\" terms=\"" + Terms + "\"/>\n";
    Xml += "  </RELATIONS>\n  <PARTLIST>\n";
    for (const TTestPart& Part : Parts) {
        Xml += "    <PART typeid=\"$P" + std::to_string(Part.Type) + "\" name=\"" + Part.Name + "\" defaultlabel=\"" +
               Part.Label + "\">\n      <PARTMODE ID=\"0\" NAME=\"" + Part.Label +
               "\" ACTIVEFCTBLOCKS=\"0\"/>\n      <FUNCTIONBLOCK ID=\"0\" NAME=\"Ports\">\n";
        for (const TTestPort& Port : Part.Ports)
            Xml += "        <INTERFACE PortID=\"" + std::to_string(Port.ID) + "\" Name=\"" + Port.Name + "\" Type=\"" +
                   Port.Type + "\"" + (Port.Attributes.empty() ? "" : " " + Port.Attributes) + ">" + Port.Content +
                   "</INTERFACE>\n";
        Xml += Part.Block + "      </FUNCTIONBLOCK>\n" + Part.Views + "    </PART>\n";
    }
    return Xml + "  </PARTLIST>\n</HARDWARE>";
}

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
