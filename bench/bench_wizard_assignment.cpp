// The console wizard's channel assignment on a wizard console with 6 Multi-IO boxes of 64 inputs (384 fader channels
// in input pool 1, each on a layer of one of 96 faders), asked through the helper the audio section calls, against a
// loop over the same channels setting the same three properties ("Pool", "Source", "Label") through the property
// system. Target: within 2x; the ratio is printed with the machine's load.
#include "Alternate.h"
#include "BenchDefinitions.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Wizard/WizardsConfigHelper.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr uint32_t Boxes = 6;
constexpr uint32_t InputsPerBox = 64;
constexpr uint32_t Faders = 96;
constexpr uint32_t CoreType = 7501;
constexpr uint32_t BoxType = 7502;

// The device's limits: room for every channel and for the units' logic ids.
class TBenchConstants : public IConstantsTable {
public:
    int32_t Lookup(std::u16string_view Key, IPXObject*) override {
        if (Key == u"RESOURCE.MAX_FADER_CHS")
            return 1000;
        if (Key == u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE")
            return 4000;
        return 0;
    }
};

std::string Definitions() {
    std::string Core = "<PART typeid=\"7501\" name=\"Bench Core\" defaultlabel=\"Core\" class=\"1\"><PARTMODE ID=\"0\" "
                       "NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"B\">";
    for (uint32_t Port = 1; Port <= Boxes; ++Port)
        Core += "<INTERFACE PortID=\"" + std::to_string(20 + Port) + "\" Name=\"IO " + std::to_string(Port) +
                "\" Type=\"BWLINK\"/>";
    Core += "</FUNCTIONBLOCK></PART>";
    std::string Box = "<PART typeid=\"7502\" name=\"Bench Multi-IO\" defaultlabel=\"MIO\" class=\"4\"><PARTMODE "
                      "ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"B\"><INTERFACE "
                      "PortID=\"1\" Name=\"Core\" Type=\"BWPORT\"/><SIGNAL SignalID=\"1\" Type=\"$BWAnalog\" "
                      "Output=\"$BWInput\">";
    for (uint32_t Input = 0; Input < InputsPerBox; ++Input)
        Box += "<CHANNEL Name=\"In " + std::to_string(Input + 1) + "\" Offset=\"" + std::to_string(Input) +
               "\" Range=\"1\" Type=\"$BWMic\" Format=\"$BWMono\" Assoc=\"1\"/>";
    Box += "</SIGNAL></FUNCTIONBLOCK></PART>";
    return "<HARDWARE><DEFINES><DEFINE type=\"PartType\" Name=\"BWCore\" Value=\"7501\"/><DEFINE type=\"PartType\" "
           "Name=\"BWBox\" Value=\"7502\"/><DEFINE type=\"AudioType\" Name=\"BWAnalog\" Value=\"1\"/><DEFINE "
           "type=\"IOFlag\" Name=\"BWInput\" Value=\"0\"/><DEFINE type=\"AudioFormat\" Name=\"BWMono\" Value=\"0\"/>"
           "<DEFINE type=\"IOType\" Name=\"BWMic\" Value=\"1\"/></DEFINES><RELATIONS><RELATION key=\"BWLINK\" "
           "terms=\"BWPORT\"/><RELATION key=\"BWPORT\" terms=\"BWLINK\"/></RELATIONS><PARTLIST>" +
           Core + Box + "</PARTLIST></HARDWARE>";
}

TBenchConstants Constants;

void Start() {
    static const bool Started = [] {
        namespace fs = std::filesystem;
        static std::string Folder = (fs::temp_directory_path() / "bench_wizard_assignment").string();
        fs::create_directories(Folder + "/defs");
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        std::ofstream(Folder + "/defs/master.xml")
            << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
        std::ofstream(Folder + "/defs/parts.xml") << Definitions();
        BenchDefinitions::Import(Folder);
        SetHWDBPort(GetProcessHWDBPort());
        SetConstantsTable(&Constants);
        RegisterProjectClasses();
        return true;
    }();
    (void)Started;
}

struct TConsole {
    TPXProject* Root = nullptr;
    TBaseDevice* Device = nullptr;
    IAudio* Audio = nullptr;
};

// A wizard console: the core, the boxes at its ports, one fader channel per input (input pool 1, as the wizard adds
// them) and every channel on a layer of a fader.
TConsole MakeConsole() {
    Start();
    TConsole Made;
    Made.Root = new TPXProject(nullptr, 2, nullptr);
    TPXDeviceVec* List = Made.Root->GetNetDevices();
    Made.Device = new TBaseDevice(List);
    List->InsertElem(Bo_ns::InvalidIndex, Made.Device, false);
    Made.Device->SetID(64, Bo_ns::sidNotify);
    Made.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Made.Device, false);
    Made.Device->SetPropData(u"WizMode", Bo_ns::TVAQPropertyData(uint8_t{1}));
    Made.Audio = Made.Device->GetDeviceAudio();
    TIOUnit* Core = TIOUnit::AsIOUnit(Made.Device->InsertIOUnit(CoreType, 1, 0, 0, nullptr, nullptr, nullptr));
    for (uint32_t Box = 0; Box < Boxes && Core != nullptr; ++Box) {
        TIOUnit* Unit = TIOUnit::AsIOUnit(Made.Device->InsertIOUnit(BoxType, 0, 0, 0, nullptr, nullptr, nullptr));
        if (Unit == nullptr)
            break;
        Unit->ConnectPort(1, Core, static_cast<uint16_t>(21 + Box), false);
        TWizardsConfigHelper::AddAllChannelsToInputPool1(Unit);
    }
    Bo_ns::IBOBaseVector* FaderList = Made.Audio != nullptr ? Made.Audio->GetFaders() : nullptr;
    Bo_ns::IBOBaseVector* Channels = Made.Audio != nullptr ? Made.Audio->GetFaderChs() : nullptr;
    for (uint32_t Index = 0; FaderList != nullptr && Index < Faders; ++Index)
        FaderList->Add(Bo_ns::InvalidIndex);
    const uint32_t Count = Channels != nullptr ? Channels->Size() : 0;
    for (uint32_t Index = 0; Index < Count; ++Index) {
        auto* Channel = dynamic_cast<IFaderCh*>(Channels->GetByIndex(Index));
        auto* Fader = dynamic_cast<IFader*>(FaderList->GetByIndex(Index % Faders));
        if (Channel != nullptr && Fader != nullptr)
            Fader->SetLayerFaderChannel(Index / Faders, Channel, nullptr);
    }
    if (Count != Boxes * InputsPerBox)
        std::fprintf(stderr, "%u fader channels instead of %u: the figures measure less\n", Count,
                     Boxes * InputsPerBox);
    return Made;
}

// The three properties the wizard gives each fader channel, written again through the property system.
void SetChannelProperties(IAudio& Audio) {
    Bo_ns::IBOBaseVector* Channels = Audio.GetFaderChs();
    for (uint32_t Index = 0, Count = Channels->Size(); Index < Count; ++Index) {
        auto* Channel = dynamic_cast<IFaderCh*>(Channels->GetByIndex(Index));
        Bo_ns::IVAQPropertyManager* Props = Channel->GetFaderChPXObject()->AsPropertyManager();
        IAudioID* Source = Channel->GetFaderChSource();
        Props->SetPropData(u"Pool", Bo_ns::TVAQPropertyData(uint32_t{1}));
        Props->SetPropData(u"Source", Bo_ns::TVAQPropertyData(Source != nullptr ? Source->GetAudioIDValue() : 0));
        Props->SetPropData(u"Label", Bo_ns::TVAQPropertyData(UnicodeString(u"In")));
    }
}

void BM_UpdateChannelAssignment(benchmark::State& State) {
    TConsole Console = MakeConsole();
    IWizardsConfigHelper* Helper = GetProcessWizardsConfigHelper();
    if (Console.Audio == nullptr) {
        State.SkipWithError("no audio section");
        delete Console.Root;
        return;
    }
    BenchAlternate::Run(
        State, "UpdateChannelAssignment (384 channels)", [&] { Helper->UpdateChannelAssignment(Console.Device); },
        [&] { SetChannelProperties(*Console.Audio); });
    delete Console.Root;
}
BENCHMARK(BM_UpdateChannelAssignment)->UseManualTime()->Iterations(51);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("the wizard's channel assignment over setting three properties of each channel "
                                "(target 2x)");
    return 0;
}
