// Physical faders of a device with 8 consoles of 64 mounted panels of one fader strip each and 4 of the program's
// virtual mixers: AssignPhysicalFaders on a fresh device each round against building the same net map alone (each
// console's mounted units collected into the map under its key). Target: within 3x; the ratio and the time per unit are
// printed. The growth from 32 to 512 units of inserting the units and of numbering their faders is printed as a ratio
// of the sizes.
#include "Alternate.h"
#include "BenchDefinitions.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using namespace Pxd_ns;

constexpr uint32_t Consoles = 8;
constexpr uint32_t PanelsPerConsole = 8;
constexpr uint32_t BelowPerPanel = 7; // 8 panels with 7 units below each: 64 per console
constexpr uint32_t Mixers = 4;
constexpr uint32_t ConsoleType = 6401;
constexpr uint32_t PanelType = 6402;

// A panel (Link set) has one fader strip.
std::string BenchPart(uint32_t Type, int Category, bool Link) {
    std::string Text = "<PART typeid=\"" + std::to_string(Type) + "\" name=\"P" + std::to_string(Type) + "\" class=\"" +
                       std::to_string(Category) + "\">" + (Link ? "<CONFIG strips=\"1\" stripwidth=\"40\"/>" : "") +
                       "<PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"B\">";
    if (Link)
        Text += R"(<INTERFACE PortID="1" Name="Link" Type="BNLINK"><RESOURCE Name="MOUNT"/></INTERFACE>)"
                R"(<DEFINES><RESOURCE Name="HasFader" Value="1"/></DEFINES>)";
    for (int Port = 2; Port <= 9; ++Port)
        Text += "<INTERFACE PortID=\"" + std::to_string(Port) + "\" Name=\"Mount" + std::to_string(Port) +
                "\" Type=\"BNMOUNT\"><RESOURCE Name=\"MOUNT\"/></INTERFACE>";
    return Text + "</FUNCTIONBLOCK></PART>";
}

struct TBenchDevice {
    TPXProject* Root = nullptr;
    TBaseDevice* Device = nullptr;
};

// The hardware definitions and the classes, set up once for the process.
void Start() {
    static const bool Started = [] {
        namespace fs = std::filesystem;
        static std::string Folder = (fs::temp_directory_path() / "bench_consolenets").string();
        fs::create_directories(Folder + "/defs");
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        std::ofstream(Folder + "/defs/master.xml")
            << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
        std::ofstream(Folder + "/defs/parts.xml")
            << "<HARDWARE><DEFINES><DEFINE type=\"resource\" Name=\"MOUNT\" Value=\"101\"/>"
               "<DEFINE type=\"resource\" Name=\"HasFader\"/></DEFINES><RELATIONS>"
               "<RELATION key=\"BNMOUNT\" terms=\"BNLINK\"/><RELATION key=\"BNLINK\" terms=\"BNMOUNT\"/></RELATIONS>"
               "<PARTLIST>"
            << BenchPart(ConsoleType, 5, false) << BenchPart(PanelType, 1, true) << "</PARTLIST></HARDWARE>";
        BenchDefinitions::Import(Folder);
        SetHWDBPort(GetProcessHWDBPort());
        RegisterProjectClasses();
        return true;
    }();
    (void)Started;
}

// A fresh device of its own project: AssignPhysicalFaders changes nothing on a device it has numbered once.
TBenchDevice MakeConsoleDevice(uint32_t ConsoleCount = Consoles, uint32_t PanelCount = PanelsPerConsole) {
    Start();
    TBenchDevice Made;
    Made.Root = new TPXProject(nullptr, 2, nullptr);
    TPXDeviceVec* List = Made.Root->GetNetDevices();
    Made.Device = new TBaseDevice(List);
    List->InsertElem(Bo_ns::InvalidIndex, Made.Device, false);
    Made.Device->SetID(64, Bo_ns::sidNotify);
    Made.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Made.Device, false);
    TBaseDevice& Device = *Made.Device;
    for (uint32_t M = 0; M < Mixers; ++M)
        Device.AddVirtualMixer();
    auto Insert = [&](uint32_t Type) {
        return TIOUnit::AsIOUnit(Device.InsertIOUnit(Type, 0, 0, 0, nullptr, nullptr, nullptr));
    };
    uint32_t Connected = 0;
    for (uint32_t C = 0; C < ConsoleCount; ++C) {
        TIOUnit* Console = Insert(ConsoleType);
        Console->SetMixerID(static_cast<uint8_t>(C % Mixers));
        for (uint32_t P = 0; P < PanelCount; ++P) {
            TIOUnit* Panel = Insert(PanelType);
            Connected += Console->ConnectPort(static_cast<uint16_t>(2 + P), Panel, 1, false) ? 1 : 0;
            for (uint32_t B = 0; B < BelowPerPanel; ++B)
                Connected += Panel->ConnectPort(static_cast<uint16_t>(2 + B), Insert(PanelType), 1, false) ? 1 : 0;
        }
    }
    if (Connected != ConsoleCount * PanelCount * (BelowPerPanel + 1))
        std::fprintf(stderr, "only %u units mounted: the figures measure less\n", Connected);
    // Each mixer holds a fader object for every strip of the panels on its consoles.
    const uint32_t PerMixer = (ConsoleCount + Mixers - 1) / Mixers * PanelCount * (BelowPerPanel + 1);
    for (uint32_t M = 0; M < Mixers; ++M)
        if (IVirtualMixer* Mixer = Device.GetVirtualMixer(static_cast<uint8_t>(M)))
            if (Mixer->GetFaderObjectCount() < PerMixer)
                Mixer->SetFaderObjectCount(PerMixer);
    Device.GetConsoleNetVector()->EnsureBuilt();
    return Made;
}

// The net map as the device builds it: each console's mounted units under (mixer << 16) + net index.
size_t BuildNetMapAlone(TBaseDevice& Device) {
    std::map<uint32_t, Bo_ns::TObjectsList> Map;
    TConsoleNets& Nets = *Device.GetConsoleNetVector();
    size_t Units = 0;
    for (uint32_t Index = 0; Index < Nets.Size(); ++Index) {
        TConsoleNet* Net = Nets.NetAt(Index);
        IIOUnit* Console = Net != nullptr ? Net->GetConsoleUnit() : nullptr;
        if (Console == nullptr)
            continue;
        Bo_ns::TObjectsList& List = Map[uint32_t{Console->GetUnitMixer()} * 65536 + Index];
        Units += Net->CollectMountedUnits(Console, List, false);
    }
    benchmark::DoNotOptimize(Map);
    return Units;
}

size_t MountedUnits = 0;
size_t NumberedUnits = 0;

// Each round numbers the faders of a device made fresh (untimed) for it, and builds the same device's net map.
void BM_AssignPhysicalFaders(benchmark::State& State) {
    TBenchDevice Fresh;
    BenchAlternate::Run(
        State, "AssignPhysicalFaders", 0, [&] { Fresh.Device->AssignPhysicalFaders(nullptr); },
        [&] { MountedUnits = BuildNetMapAlone(*Fresh.Device); },
        [&] {
            delete Fresh.Root;
            Fresh = MakeConsoleDevice();
        });
    // The mixers numbered the panels: a unit without its fader number means the figures measure less.
    for (uint32_t Index = 0, Count = Fresh.Device->GetIOUnitCount(); Index < Count; ++Index)
        if (TIOUnit* Unit = TIOUnit::AsIOUnit(Fresh.Device->GetIOUnitAt(Index)))
            NumberedUnits += Unit->GetPFaderOffset() < TIOUnit::NewPFaderOffset ? 1 : 0;
    delete Fresh.Root;
}
BENCHMARK(BM_AssignPhysicalFaders)->UseManualTime()->Iterations(11);

// Growth with the number of units: a device of 32 mounted units (one console of 4 panels) against one of 512 (8
// consoles of 8 panels), 16 times the units, each round making both (InsertIOUnit for every unit, then the nets) and
// numbering their faders, the two sizes in turn.
void BM_Growth(benchmark::State& State) {
    BenchAlternate::TGrowth Insert{"inserting units (InsertIOUnit)", 32, Consoles * PanelsPerConsole * 8};
    BenchAlternate::TGrowth Assign{"AssignPhysicalFaders on a fresh device", 32, Consoles * PanelsPerConsole * 8};
    bool SmallFirst = true;
    for (auto _ : State) {
        double Times[2][2] = {};
        auto Side = [&](int Large) {
            TBenchDevice Made;
            Times[Large][0] =
                BenchAlternate::Seconds([&] { Made = Large != 0 ? MakeConsoleDevice() : MakeConsoleDevice(1, 4); });
            Times[Large][1] = BenchAlternate::Seconds([&] { Made.Device->AssignPhysicalFaders(nullptr); });
            delete Made.Root;
        };
        BenchAlternate::InTurn(
            SmallFirst, [&] { Side(0); }, [&] { Side(1); });
        Insert.Add(Times[0][0], Times[1][0]);
        Assign.Add(Times[0][1], Times[1][1]);
        State.SetIterationTime(Times[1][0] + Times[1][1]);
    }
    BenchAlternate::Keep(Insert);
    BenchAlternate::Keep(Assign);
}
BENCHMARK(BM_Growth)->UseManualTime()->Iterations(7);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("physical faders over building the net map alone (target 3x)");
    const auto& Pair = BenchAlternate::Pairs()["AssignPhysicalFaders"];
    if (Pair.Rounds > 0 && MountedUnits > 0)
        std::printf("  %zu mounted units: %.3f us per unit (median), %.3f us per unit for the map alone\n",
                    MountedUnits, BenchAlternate::Median(Pair.MeasuredRounds) / static_cast<double>(MountedUnits) * 1e6,
                    BenchAlternate::Median(Pair.BaselineRounds) / static_cast<double>(MountedUnits) * 1e6);
    std::printf("  %zu units numbered by the mixers in the last round\n", NumberedUnits);
    BenchAlternate::PrintGrowths("growth with the number of units (target: 16x the units within 20x the time)");
    return 0;
}
