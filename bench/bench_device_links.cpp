// Device links: AddLink of a 64-channel MADI link (validation, insertion and the settings pushed to the 64 peers) into
// a project's list that holds 1,000 links already; the added link is taken out again, untimed, after each run.
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/DeviceLinks.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace Pxd_ns;

constexpr uint32_t LinkedChannels = 64;
constexpr uint32_t ListedLinks = 1000;
constexpr uint32_t MadiPart = 5301;

// One MADI card: 64 channels each way (I/O type 14 in, 13 out) and the key term of the linkable parts.
std::string MadiDefinitions() {
    std::string Channels[2];
    for (uint32_t Index = 0; Index < LinkedChannels; ++Index)
        for (int Side = 0; Side < 2; ++Side)
            Channels[Side] += "<CHANNEL Name=\"" + std::string(Side == 0 ? "In " : "Out ") + std::to_string(Index + 1) +
                              "\" Offset=\"" + std::to_string(Index) + "\" Range=\"1\" Type=\"" +
                              (Side == 0 ? "14" : "13") + "\" Format=\"0\" Assoc=\"1\"/>";
    return "<HARDWARE><DEFINES><DEFINE type=\"PartType\" Name=\"BenchMadi\" Value=\"" + std::to_string(MadiPart) +
           "\"/><DEFINE type=\"UnitClassType\" Name=\"IOCard\" Value=\"5\"/></DEFINES><RELATIONS><RELATION "
           "key=\"DEVICELINK_PARTTYPES\" terms=\"" +
           std::to_string(MadiPart) +
           "\"/></RELATIONS><PARTLIST><PART typeid=\"$BenchMadi\" name=\"MADI\" defaultlabel=\"MADI\" "
           "class=\"$IOCard\"><PARTMODE ID=\"0\" NAME=\"All\" ACTIVEFCTBLOCKS=\"1\"/><FUNCTIONBLOCK ID=\"1\" "
           "NAME=\"B1\"><SIGNAL SignalID=\"1\" Type=\"63\" Output=\"0\">" +
           Channels[0] + "</SIGNAL><SIGNAL SignalID=\"2\" Type=\"63\" Output=\"1\">" + Channels[1] +
           "</SIGNAL></FUNCTIONBLOCK></PART></PARTLIST></HARDWARE>";
}

struct TLinkScene {
    TPXProject* Root = nullptr;
    TDeviceLinks* Links = nullptr;
    TIOUnit* Sender = nullptr;
    TIOUnit* Receiver = nullptr;
    TDeviceLink* Prepared = nullptr;
    bool Ready = false;
};

TBaseDevice* AddConsole(TPXProject& Root, uint32_t ID) {
    TPXDeviceVec* List = Root.GetNetDevices();
    auto* Device = new TBaseDevice(List);
    List->InsertElem(Bo_ns::InvalidIndex, Device, false);
    Device->SetID(ID, Bo_ns::sidNotify);
    Root.GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
    Device->InitNewDevice();
    return Device;
}

// A MADI card with its channels built.
TIOUnit* AddMadiUnit(TBaseDevice& Device) {
    TIOUnit* Unit = TIOUnit::AsIOUnit(Device.InsertIOUnit(MadiPart, 0, 0, 0, nullptr, nullptr, nullptr));
    if (Unit != nullptr)
        Unit->InitAudio(Unit->GetPartInfo(), 0, 0);
    return Unit;
}

TAudioID* FirstID(TIOUnit* Unit, bool Output) {
    const uint32_t Filter = Output ? TDeviceLinks::OutputsFilter : TDeviceLinks::InputsFilter;
    if (Unit == nullptr || Unit->BuildChannelList(Filter) == 0)
        return nullptr;
    auto* Channel = dynamic_cast<TIOChannel*>(Unit->GetChannels()->GetByIndex(Unit->GetChannelListEntry(0, Filter)));
    IAudioID* ID = Channel != nullptr ? Channel->GetAudioID(0) : nullptr;
    return ID != nullptr ? dynamic_cast<TAudioID*>(ID) : nullptr;
}

// The project, its two consoles with one MADI card each, and 1,000 links between other ports of the consoles; made
// once and left to the end of the process.
TLinkScene& Scene() {
    static TLinkScene Made = [] {
        TLinkScene Scene;
        const std::filesystem::path Folder = std::filesystem::temp_directory_path() / "bench_device_links";
        std::filesystem::create_directories(Folder / "definitions");
        std::ofstream(Folder / "definitions" / "master.xml")
            << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>madi.xml</include></HARDWARE>";
        std::ofstream(Folder / "definitions" / "madi.xml") << MadiDefinitions();
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi");
        if (Db == nullptr)
            return Scene;
        Hwinfo_ns::TXMLImport Importer(UnicodeString::FromUtf8((Folder / "definitions").string()));
        if (const int32_t State = Importer.Import(Db->AddDataSet()); State != Hwinfo_ns::hisOk && State < 102) {
            Bo_ns::TObjectsList Messages(nullptr, u"BenchImportMessages");
            Db->GetMessages(&Messages);
            std::fprintf(stderr, "the MADI definitions ended the import in state %d\n", State);
            for (const Bo_ns::TListObject& Message : Messages)
                std::fprintf(stderr, "  %s\n", Message.GetName().ToUtf8().c_str());
        }
        SetHWDBPort(GetProcessHWDBPort());
        RegisterProjectClasses();
        Scene.Root = new TPXProject(nullptr, 2, nullptr);
        TBaseDevice* Near = AddConsole(*Scene.Root, 64);
        TBaseDevice* Far = AddConsole(*Scene.Root, 65);
        Scene.Sender = AddMadiUnit(*Near);
        Scene.Receiver = AddMadiUnit(*Far);
        IGlobalData* Global = Scene.Root->GetGlobalDataIntf();
        Scene.Links = Global != nullptr ? dynamic_cast<TDeviceLinks*>(Global->GetDeviceLinks()) : nullptr;
        TAudioID* From = FirstID(Scene.Sender, true);
        TAudioID* To = FirstID(Scene.Receiver, false);
        if (Scene.Links == nullptr || From == nullptr || To == nullptr) {
            std::fprintf(stderr, "no links or no MADI ports (%u and %u channels)\n",
                         Scene.Sender != nullptr ? Scene.Sender->GetChannels()->Size() : 0u,
                         Scene.Receiver != nullptr ? Scene.Receiver->GetChannels()->Size() : 0u);
            return Scene;
        }
        // The listed links join ports of the same two consoles that no unit provides.
        for (uint32_t Index = 0; Index < ListedLinks; ++Index)
            if (auto* Link = dynamic_cast<TDeviceLink*>(Scene.Links->Add(Bo_ns::InvalidIndex))) {
                Link->GetSource().SetValue(0x40008000u + 0x100u + Index);
                Link->GetTarget().SetValue(0x41000000u + 0x100u + Index);
                Link->SetLinkType(TDeviceLink::MADILink);
            }
        Scene.Prepared = new TDeviceLink(Scene.Links);
        Scene.Prepared->GetSource().SetValue(From->GetValue());
        Scene.Prepared->GetTarget().SetValue(To->GetValue());
        Scene.Prepared->SetLinkType(TDeviceLink::MADILink);
        Scene.Ready = Scene.Links->Size() == ListedLinks;
        return Scene;
    }();
    return Made;
}

void BM_AddLinkInto1000(benchmark::State& State) {
    TLinkScene& Links = Scene();
    if (!Links.Ready) {
        State.SkipWithError("no scene");
        return;
    }
    uint32_t Added = 0;
    for (auto _ : State) {
        const double Took = BenchAlternate::Seconds([&] { Added += Links.Links->AddLink(Links.Prepared) ? 1 : 0; });
        State.SetIterationTime(Took);
        State.PauseTiming();
        if (Links.Links->Size() > ListedLinks)
            Links.Links->Delete(Links.Links->Size() - 1);
        State.ResumeTiming();
    }
    if (Added != State.iterations())
        State.SkipWithError("a link was refused");
}
BENCHMARK(BM_AddLinkInto1000)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchAlternate::PrintLoadLine("AddLink of a 64-channel MADI link into 1,000 links");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
