// The aux bus renumbering of the data-version 10.3 upgrade: 16 aux buses behind 16 program buses with 20,000 item ids
// referring to them, against listing the same references alone (the least work a renumbering needs; target within 2x),
// and against that listing plus the notified change of every moving id in one undo step (the floor of the model).
#include "Alternate.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/Upgrade103.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXProject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Pxd_ns;
using namespace Bo_ns;

constexpr uint32_t AuxBuses = 16;
constexpr uint32_t References = 20000;

Bo_ns::ttyp BenchBusNumberType(TPXObject* Owner) {
    return Bo_ns::ttyp(UnicodeString(u"PX5_BUS_NUMBER"), Owner, static_cast<IVAQPropertyManager*>(Owner));
}

IItemIDRefBase* BenchBusNumber(IVAQPropertyManager* Object, const char16_t* Name) {
    IItemID* ID = Upgrade_10_3::GetItemIDProperty(Object, Name);
    return ID != nullptr ? ID->AsItemIDRefBase() : nullptr;
}

// The sum bus the project model does not have yet: its "BusType" and its "BusNumber".
class TBenchBus : public TPXObject, public ISumBus {
public:
    explicit TBenchBus(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(FindPXClassID("TSumBus"));
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"BusType", BusType, ttypInt32),
                                           PropHeld(u"BusNumber", BenchBusNumberType(this))};
        AddProperties(Props);
    }
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TBenchBus(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    int32_t GetBusType() override { return BusType; }
    IPXObject* GetBusPXObject() override { return this; }
    IItemID* GetBusNumberID() override { return Upgrade_10_3::GetItemIDProperty(this, u"BusNumber"); }
    int32_t BusType = 0;
};

// An object with one reference to a bus number; not streamed.
class TBenchUser : public TPXObject {
public:
    explicit TBenchUser(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 1) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Bus", BenchBusNumberType(this))};
        AddProperties(Props);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
};

// Made once and released at the end of the program.
struct TBenchUpgrade {
    TPXProject* Root = nullptr;
    TBaseDevice* Device = nullptr;
    std::vector<TBenchBus*> Aux;
    std::vector<TBenchUser*> Users;
    std::vector<std::unique_ptr<TItemIDProvider>> Numbers;

    // The users and providers first, then the project with its undo history.
    void Release() {
        for (TBenchUser* User : Users)
            delete User;
        Users.clear();
        Numbers.clear();
        delete Root;
        Root = nullptr;
    }
    // Every number back where it was before a renumbering.
    void Reset() {
        for (uint32_t Index = 0; Index < AuxBuses; ++Index)
            BenchBusNumber(Aux[Index], u"BusNumber")->SetValue(Index + 1, false);
        for (uint32_t Index = 0; Index < Users.size(); ++Index)
            BenchBusNumber(Users[Index], u"Bus")->SetValue(Index % AuxBuses + 1, false);
    }
};

TBenchUpgrade& Setting() {
    static TBenchUpgrade Made = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_upgrade103").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        RegisterProjectClasses();
        const TVAQClassID* BusClass = FindPXClassID("TSumBus");
        GetClassBroker()->Unregister(BusClass);
        GetClassBroker()->Register(BusClass, &TBenchBus::Create, "TBenchBus");
        TBenchUpgrade Setting;
        Setting.Root = new TPXProject(nullptr, 2, nullptr);
        TPXDeviceVec* List = Setting.Root->GetNetDevices();
        Setting.Device = new TBaseDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, Setting.Device, false);
        Setting.Device->SetID(64, Bo_ns::sidNotify);
        Setting.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Setting.Device, false);
        if (Setting.Device->GetAudio() == nullptr)
            Setting.Device->CreateConsoleChildren();
        auto* Audio = dynamic_cast<IAudio*>(Setting.Device->GetAudio());
        for (uint32_t Number = 0; Number <= 2 * AuxBuses; ++Number)
            Setting.Numbers.push_back(
                std::make_unique<TItemIDProvider>(Number, Setting.Root->AsIR(), FindNamedIDScheme(u"Bus Number")));
        // Program buses 0-15 give the offset 16; the aux buses 1-16 move to 17-32.
        for (uint32_t Index = 0; Index < 2 * AuxBuses; ++Index) {
            auto* Bus = dynamic_cast<TBenchBus*>(Audio->GetPgmBuses()->Add(Bo_ns::InvalidIndex));
            Bus->BusType = Index < AuxBuses ? 0 : 1;
            BenchBusNumber(Bus, u"BusNumber")->SetValue(Index < AuxBuses ? Index : Index - AuxBuses + 1, false);
            if (Index >= AuxBuses)
                Setting.Aux.push_back(Bus);
        }
        for (uint32_t Index = 0; Index < References; ++Index)
            Setting.Users.push_back(new TBenchUser(Setting.Device, 1000 + Index));
        Setting.Reset();
        return Setting;
    }();
    return Made;
}

void BM_AuxBusNrIncrement(benchmark::State& State) {
    TBenchUpgrade& Bench = Setting();
    size_t Listed = 0;
    BenchAlternate::Run(
        State, "AuxBusNrIncrement", 0,
        [&] {
            uint32_t Offset = 0;
            Upgrade_10_3::AuxBusNrIncrement(Bench.Device, Offset);
            benchmark::DoNotOptimize(Offset);
        },
        [&] {
            // The same references where the renumbering left them: one listing per aux bus.
            TValueRegister Found;
            Listed = 0;
            for (TBenchBus* Bus : Bench.Aux) {
                IItemIDProvider* Provider = BenchBusNumber(Bus, u"BusNumber")->GetProvider(0);
                if (Provider != nullptr) {
                    Provider->ListReferences(&Found, nullptr);
                    Listed += Found.size();
                }
            }
            benchmark::DoNotOptimize(Listed);
        },
        [&] { Bench.Reset(); });
    State.counters["listed"] = static_cast<double>(Listed);
}
BENCHMARK(BM_AuxBusNrIncrement)->UseManualTime()->Iterations(10);

// The floor of any renumbering in this model: the same listing plus the notified change of every listed id that
// moves, in one undo step (each change records its owner and updates the register's cache).
void BM_AuxBusNrIncrementOverNotifiedChanges(benchmark::State& State) {
    TBenchUpgrade& Bench = Setting();
    IUndoManager* Undo = Bench.Root->GetUndoManager();
    BenchAlternate::Run(
        State, "over notified changes", 0,
        [&] {
            uint32_t Offset = 0;
            Upgrade_10_3::AuxBusNrIncrement(Bench.Device, Offset);
            benchmark::DoNotOptimize(Offset);
        },
        [&] {
            Bench.Reset();
            Undo->BeginEdit();
            Undo->SaveObject(Bench.Device, u"floor", UnicodeString(), UnicodeString());
            TValueRegister Found;
            for (uint32_t Index = 0; Index < AuxBuses; ++Index) {
                IItemIDProvider* Provider = Bench.Numbers[Index + 1].get();
                Provider->ListReferences(&Found, nullptr);
                std::vector<IItemIDRefBase*> Moving;
                for (IRegisteredValue* Value : Found) {
                    auto* Bus = dynamic_cast<ISumBus*>(Value->GetOwner());
                    if (Bus == nullptr || Bus->GetBusType() == 1)
                        if (auto* Reference = dynamic_cast<IItemIDRefBase*>(Value))
                            Moving.push_back(Reference);
                }
                for (IItemIDRefBase* Reference : Moving)
                    Reference->SetValue(Index + 1 + AuxBuses, true);
            }
            Undo->EndEdit(u"floor");
        },
        [&] { Bench.Reset(); });
}
BENCHMARK(BM_AuxBusNrIncrementOverNotifiedChanges)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("aux bus renumbering over listing its references (target 2x)");
    Setting().Release();
    UnregisterProjectClasses();
    return 0;
}
