// Resource routes of a device: FilterResourceRoutes then GetBestResourceRoute over 128 paths of 128 nodes against a
// loop that computes the same minima with the same fitter calls over a flat port array (target: within 2x, no heap
// allocation per node); and UpdateSignalRouting of a console of 64 units, timed alone. The ratio is printed.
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
#include "VAQPXData/Intf/FitterIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr uint32_t RouteUnits = 128;
constexpr uint32_t RouterType = 6801;
constexpr uint32_t PlainType = 6802;

// A unit of a chain: port 1 towards the lower, port 2 towards the higher id; or, on a star, one port per unit.
class TRouteBenchUnit : public TPXObject, public IIOUnit {
public:
    explicit TRouteBenchUnit(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TIOUnit"));
    }
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
        auto* Made = new TRouteBenchUnit(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return PartType; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    IPXObject* GetUnitPXObject() override { return this; }
    bool SetUnitType(uint32_t Part, int32_t, int32_t) override {
        PartType = Part;
        return true;
    }
    UnicodeString GetUnitName() override { return Name; }
    uint16_t GetPortOf(IIOUnit* Remote) override {
        const uint32_t Other = Remote->GetUnitBlockID();
        if (Star)
            return static_cast<uint16_t>(GetID() == 1 ? Other : 1);
        return static_cast<uint16_t>(Other < GetID() ? 1 : 2);
    }
    void ListDSPSignals(bool Outputs, std::vector<TUnitDSPSignal>& Signals) override {
        if (GetID() != 1)
            Signals.push_back({Outputs ? 0x8000u + GetID() : GetID(), 2});
    }
    uint32_t PartType = 0;
    bool Star = false;
    UnicodeString Name;
};

// Port values from a flat array by unit and port; conditions none.
class TRouteBenchFitter : public IHWFitter {
public:
    TRouteBenchFitter() { Values.fill(64); }
    TKindedValue GetPartValue(uint32_t, std::u16string_view Key, uint32_t) override {
        TKindedValue Value;
        if (Key == u"$MASTERUNITID")
            Value.Set(1, 4);
        return Value;
    }
    TKindedValue GetDataSetDefine(std::u16string_view) override { return {}; }
    uint32_t DoFit(bool) override { return 4; }
    TKindedValue GetConnectionCapacity(uint32_t UnitID, uint32_t Port, std::u16string_view) override {
        TKindedValue Value;
        Value.Set(Values[(UnitID & 0xFF) * 4 + (Port & 3)], 1);
        return Value;
    }
    TKindedValue GetConnectionDeliveredValue(uint32_t, uint32_t, std::u16string_view) override { return {}; }
    std::array<int32_t, 256 * 4> Values{};
};

class TRouteBenchPort final : public IPXHWDBPort {
public:
    explicit TRouteBenchPort(IPXHWDBPort* Inner) : FInner(Inner) {}
    uint32_t StrToHash(std::u16string_view Name) override { return FInner->StrToHash(Name); }
    TKindedValue GetDefine(std::u16string_view Name) override { return FInner->GetDefine(Name); }
    TKindedValue GetPartDefine(uint32_t Part, uint32_t Mode, std::u16string_view Name) override {
        return FInner->GetPartDefine(Part, Mode, Name);
    }
    UnicodeString GetTextSetting(std::u16string_view Name) override { return FInner->GetTextSetting(Name); }
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return FInner->GetXMLClassRegistry(); }
    void AddClient(IHWDBClient* Client) override { FInner->AddClient(Client); }
    void RemoveClient(IHWDBClient* Client) override { FInner->RemoveClient(Client); }
    Hwinfo_ns::IHWInfoDB* GetInfoDB() override { return FInner->GetInfoDB(); }
    bool HasDatabase() override { return FInner->HasDatabase(); }
    Hwinfo_ns::IHWDBQueries* GetQueries() override { return FInner->GetQueries(); }
    uint32_t GetSelectedVersion() override { return FInner->GetSelectedVersion(); }
    bool GetKeyTermNames(std::u16string_view List, std::vector<UnicodeString>& Names) override {
        return FInner->GetKeyTermNames(List, Names);
    }
    uint32_t CreateFitter(const UnicodeString& Name) override { return FInner->CreateFitter(Name); }
    bool DeleteFitter(uint32_t ID) override { return FInner->DeleteFitter(ID); }
    bool HasFitter(uint32_t ID) override { return FInner->HasFitter(ID); }
    IHWFitter* ResolveFitter(uint32_t ID) override { return FInner->HasFitter(ID) ? &Fitter : nullptr; }

    TRouteBenchFitter Fitter;

private:
    IPXHWDBPort* FInner;
};

// A device whose unit network is a star around unit 1.
class TRouteBenchDevice : public TBaseDevice {
public:
    using TBaseDevice::TBaseDevice;

protected:
    void BuildUnitNetwork(const TInterfaceTypeFilter&, TUnitNeighborMap& Neighbors) override {
        for (uint32_t Index = 0; Index < GetIOUnitCount(); ++Index) {
            const uint32_t ID = GetIOUnitAt(Index)->GetUnitBlockID();
            if (ID != 1) {
                Neighbors[1].insert(ID);
                Neighbors[ID].insert(1);
            }
        }
    }
};

struct TRouteBench {
    TPXProject* Root = nullptr;
    TBaseDevice* Chain = nullptr;
    TBaseDevice* Star = nullptr;
    TRouteBenchPort* Port = nullptr;
};

TBaseDevice* AddRouteBenchDevice(TPXProject& Root, uint32_t ID, uint32_t Units, bool Star) {
    TPXDeviceVec* List = Root.GetNetDevices();
    auto* Device = new TRouteBenchDevice(List);
    List->InsertElem(Bo_ns::InvalidIndex, Device, false);
    Device->SetID(ID, Bo_ns::sidNotify);
    Root.GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
    for (uint32_t Unit = 1; Unit <= Units; ++Unit) {
        auto* Made = dynamic_cast<TRouteBenchUnit*>(
            Device->InsertIOUnit(Unit == 1 ? RouterType : PlainType, Unit, 0, 0, nullptr, nullptr, nullptr));
        if (Made == nullptr) {
            std::fprintf(stderr, "unit %u was not made: the figures measure less\n", Unit);
            continue;
        }
        Made->Star = Star;
        Made->Name = UnicodeString::FromUtf8("U" + std::to_string(1000 - Unit));
    }
    return Device;
}

// Made once and left to the end of the process.
TRouteBench& RouteBench() {
    static TRouteBench Made = [] {
        namespace fs = std::filesystem;
        static std::string Folder = (fs::temp_directory_path() / "bench_resource_routes").string();
        fs::create_directories(Folder + "/defs");
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        std::ofstream(Folder + "/defs/master.xml")
            << "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>";
        std::ofstream(Folder + "/defs/parts.xml")
            << "<HARDWARE><DEFINES><DEFINE type=\"resource\" Name=\"ROUTER_PRIORITY\" Value=\"1\"/>"
               "<DEFINE type=\"PartType\" Name=\"PRouter\" Value=\"6801\"/>"
               "<DEFINE type=\"PartType\" Name=\"PPlain\" Value=\"6802\"/></DEFINES><PARTLIST>"
               "<PART typeid=\"6801\" name=\"R\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
               "<FUNCTIONBLOCK ID=\"0\" NAME=\"B\"><DEFINES><RESOURCE Name=\"ROUTER_PRIORITY\" Value=\"1\"/>"
               "</DEFINES></FUNCTIONBLOCK></PART>"
               "<PART typeid=\"6802\" name=\"P\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/>"
               "<FUNCTIONBLOCK ID=\"0\" NAME=\"B\"/></PART></PARTLIST></HARDWARE>";
        BenchDefinitions::Import(Folder);
        TRouteBench Made;
        Made.Port = new TRouteBenchPort(GetProcessHWDBPort());
        SetHWDBPort(Made.Port);
        RegisterProjectClasses();
        const Bo_ns::TVAQClassID* UnitClass = FindPXClassID("TIOUnit");
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &TRouteBenchUnit::Create, "TRouteBenchUnit");
        Made.Root = new TPXProject(nullptr, 2, nullptr);
        Made.Chain = AddRouteBenchDevice(*Made.Root, 64, RouteUnits, false);
        Made.Star = AddRouteBenchDevice(*Made.Root, 65, 64, true);
        return Made;
    }();
    return Made;
}

// 128 copies of the chain 1..128.
std::unique_ptr<TNodePaths> ChainPaths() {
    auto Paths = std::make_unique<TNodePaths>();
    TNodePath Path;
    for (uint32_t ID = 1; ID <= RouteUnits; ++ID)
        Path.Add(ID);
    for (uint32_t Copy = 0; Copy < 128; ++Copy)
        Paths->Add(Path);
    return Paths;
}

// The same minima with the same fitter calls, the ports taken from a flat array: the bottleneck of each path
// (two port values per link) and its route value (two port values and two conditions per link).
int64_t FlatMinima(IHWFitter& Fitter, const std::vector<std::array<uint16_t, 2>>& Ports) {
    int64_t Sum = 0;
    for (uint32_t Copy = 0; Copy < 128; ++Copy) {
        int32_t Bottleneck = TKindedValue::MinimumStart;
        for (uint32_t Link = 0; Link + 1 < RouteUnits; ++Link) {
            const TKindedValue B = Fitter.GetConnectionCapacity(Link + 1, Ports[Link][0], u"RESOURCE.DAIN");
            const TKindedValue C = Fitter.GetConnectionCapacity(Link + 2, Ports[Link][1], u"RESOURCE.DAIN");
            Bottleneck = std::min({Bottleneck, B.Value, C.Value});
        }
        Sum += Bottleneck;
    }
    // The filter leaves one path of the equal copies: the choice walks that one.
    for (uint32_t Copy = 0; Copy < 1; ++Copy) {
        int32_t Value = TKindedValue::MinimumStart;
        for (uint32_t Link = 0; Link + 1 < RouteUnits; ++Link) {
            TKindedValue A = Fitter.GetConnectionCapacity(Link + 1, Ports[Link][0], u"RESOURCE.DAIN");
            TKindedValue B = Fitter.GetConnectionCapacity(Link + 2, Ports[Link][1], u"RESOURCE.DAIN");
            const TKindedValue CA = Fitter.GetConnectionDeliveredValue(Link + 1, Ports[Link][0], u"RESOURCE.DAIN");
            const TKindedValue CB = Fitter.GetConnectionDeliveredValue(Link + 2, Ports[Link][1], u"RESOURCE.DAIN");
            if (CA.IsSum())
                A.Add(CA);
            if (CB.IsSum())
                B.Add(CB);
            Value = std::min({Value, A.Value, B.Value});
        }
        Sum += Value;
    }
    return Sum;
}

void BM_FilterAndBestRoute(benchmark::State& State) {
    TRouteBench& Bench = RouteBench();
    TBaseDevice& Device = *Bench.Chain;
    const std::unique_ptr<TNodePaths> Template = ChainPaths();
    auto Paths = std::make_unique<TNodePaths>();
    std::vector<std::array<uint16_t, 2>> Ports(RouteUnits, {2, 1});
    int32_t Best = 0;
    BenchAlternate::Run(
        State, "FilterResourceRoutes+GetBestResourceRoute", 0,
        [&] {
            benchmark::DoNotOptimize(Device.FilterResourceRoutes(*Paths, u"RESOURCE.DAin", 2));
            benchmark::DoNotOptimize(Device.GetBestResourceRoute(*Paths, u"RESOURCE.DAin", Best));
        },
        [&] { benchmark::DoNotOptimize(FlatMinima(Bench.Port->Fitter, Ports)); }, [&] { *Paths = *Template; });
}
BENCHMARK(BM_FilterAndBestRoute)->UseManualTime()->Iterations(40);

void BM_UpdateSignalRouting64(benchmark::State& State) {
    TBaseDevice& Device = *RouteBench().Star;
    for (auto _ : State)
        benchmark::DoNotOptimize(Device.UpdateSignalRouting(nullptr));
}
BENCHMARK(BM_UpdateSignalRouting64)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("route filter and choice over the flat minima loop (target 2x)");
    // The project goes before the process ends, with its devices and their fitter records.
    TRouteBench& Bench = RouteBench();
    delete Bench.Root;
    SetHWDBPort(nullptr);
    delete Bench.Port;
    return 0;
}
