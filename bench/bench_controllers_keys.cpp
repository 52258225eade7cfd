// The keys controller: following a master that selects 1,000 keys of one unit (filter, fill, select all) against
// looking the same 1,000 ids up with GetKeyByID, and one function dropped on 500 keys against the keys' function
// setter in a loop, both in one undo step as the action runs. Targets: within 2x and 1.5x; the median ratios of the
// rounds are printed with the machine's load.
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Keys/KFCatalogue.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kKeys = 1000;
constexpr uint32_t kDropKeys = 500;
// A part of the compiled-in sample set whose keys the sample functions may take.
constexpr uint32_t kSamplePart = 201;

// The running application the controllers of the project model ask for (they take a context only while it runs);
// it keeps the messages sent to it.
class TBenchApp : public Vaqapp::IVAQApp {
public:
    TBenchApp() : FWnd(::AllocateHWnd([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; })) {}
    ~TBenchApp() { ::DeallocateHWnd(FWnd); }
    bool StartUp() override { return true; }
    bool StartUpComponent(const UnicodeString&) override { return true; }
    void ShutDown() override {}
    bool IsStopped() override { return false; }
    bool AddService(const Vaqapp::TVAQAppServiceInfo&) override { return false; }
    Vaqapp::IVAQAppService* QueryService(const Bo_ns::TVAQClassID*, bool) override { return nullptr; }
    bool ReleaseService(Vaqapp::IVAQAppService*, const Bo_ns::TVAQClassID*) override { return false; }
    HWND GetHandle() override { return FWnd; }
    LRESULT ProcessMessage() override { return 0; }
    bool SetMessageDispatching(uint32_t, HWND, bool, bool) override { return true; }
    IVAQEditorContainerProvider* GetEditorContainerProvider() override { return nullptr; }
    Bo_ns::TObjectTagManager* GetObjectTagManager() override { return nullptr; }
    long double GetDisplayScale() override { return 1; }
    uint32_t GetVersion() override { return 0; }
    UnicodeString GetLockFileName() override { return {}; }
    bool SetVAQMode(uint32_t) override { return true; }
    uint32_t GetVAQMode() override { return 0; }
    bool SetVersionProvider(Vaqapp::TVAQVersionProvider) override { return false; }
    int32_t GetCreateParam() override { return 0; }

private:
    HWND FWnd;
};

// A master that shows the unit's keys as rows and names the unit's key carrier when asked.
class TKeysMaster : public EC_ns::TVAQEditControllerBase {
public:
    TKeysMaster() : TVAQEditControllerBase(nullptr, nullptr) {}
    std::vector<Bo_ns::TListObject> Shown;
    Pxd_ns::IKeyCarrier* Carrier = nullptr;

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) override {
        if (Parent == nullptr)
            for (const Bo_ns::TListObject& Row : Shown)
                List.push_back(Row);
    }
    void DoHandleECMsg(EC_ns::TECMessage& Message) override {
        if (Message.Msg == Pxd_ns::VAQ_WM_EC_GET_KEY_CARRIER) {
            reinterpret_cast<Pxd_ns::TKeyCarrierQuery*>(Message.WParam)->Carrier = Carrier;
            Message.Result = 1;
            return;
        }
        TVAQEditControllerBase::DoHandleECMsg(Message);
    }
};

// Made once and left to the end of the process: a project with a device, one unit holding keys 1 to 1,000, the
// catalogue, and two functions the keys take.
struct TKeysWorld {
    Pxd_ns::TPXProject* Root = nullptr;
    Pxd_ns::TIOUnit* Unit = nullptr;
    Pxd_ns::TKeyCarrierUnit* Carrier = nullptr;
    std::vector<Pxd_ns::IKey*> Keys;
    uint16_t Functions[2] = {0, 0};
    Bo_ns::IItemIDProvider* Providers[2] = {nullptr, nullptr};
};

TKeysWorld& KeysWorld() {
    static TKeysWorld Made = [] {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_controllers").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        // The named data types the definitions' classes name, before the definitions are read.
        Pxd_ns::RegisterProjectClasses();
        if (Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"))
            Db->Init({Hwinfo_ns::hisCompiledIn});
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        // The records of the database's value lists (the key-function groups among them) with their classes'
        // properties, as the program makes them.
        Pxd_ns::SetXMLDefinedFactory(&Pxd_ns::MakeVAQXMLDefined);
        TKeysWorld World;
        World.Root = new Pxd_ns::TPXProject(nullptr, 2, nullptr);
        World.Root->UpdateGlobalIDProviders();
        EC_ns::SetECApplication(new TBenchApp);
        auto* Catalogue = new Keyfunctions_ns::TKFCatalogue(nullptr, World.Root->AsIR());
        Catalogue->LoadKeyFunctionsConfig(false);
        Pxd_ns::SetKeyFunctionCatalogue(Catalogue);
        Pxd_ns::TPXDeviceVec* Consoles = World.Root->GetNetDevices();
        auto* Device = new Pxd_ns::TBaseDevice(Consoles);
        Consoles->InsertElem(Bo_ns::InvalidIndex, Device, false);
        Device->SetID(64, Bo_ns::sidNotify);
        World.Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
        Device->AddVirtualMixer();
        World.Unit = dynamic_cast<Pxd_ns::TIOUnit*>(Device->GetIOUnits()->Add(Bo_ns::InvalidIndex));
        if (World.Unit == nullptr)
            return World;
        World.Unit->SetID(1, 0);
        World.Unit->SetTypeIDRaw(kSamplePart);
        World.Unit->SetModeBitsRaw(1);
        World.Unit->SetMixerIDRaw(0);
        World.Carrier = World.Unit->GetKeyCarrier();
        if (World.Carrier == nullptr)
            return World;
        // 1,000 keys; a number the part's definitions map elsewhere is passed over.
        for (uint32_t Number = 1; Number <= 2 * kKeys && World.Keys.size() < kKeys; ++Number)
            if (Pxd_ns::IKey* Key = World.Carrier->GetOrInsertKey(Number, 1))
                if (Key->GetKeyNumber() == static_cast<int32_t>(Number))
                    World.Keys.push_back(Key);
        // The first two functions the first key takes.
        size_t Found = 0;
        for (unsigned Function = 2; Function < 0x400 && Found < 2 && !World.Keys.empty(); ++Function) {
            Bo_ns::IItemIDProvider* Provider = World.Root->AsIR()->FindProviderIDByType(u"PX5_KEY_FUNCTION", &Function);
            if (Provider != nullptr && World.Keys[0]->SetFunction(static_cast<int32_t>(Function))) {
                World.Functions[Found] = static_cast<uint16_t>(Function);
                World.Providers[Found++] = Provider;
            }
        }
        World.Keys[0]->SetFunction(0);
        return World;
    }();
    return Made;
}

Bo_ns::IVAQEditObject* EditObjectOf(Pxd_ns::IKey* Key) {
    return dynamic_cast<Bo_ns::IVAQEditObject*>(Key);
}

// Each round the master selects its 1,000 key rows, in the other order than the round before, and the keys
// controller follows (the filter, the fill and the selection of all rows), against GetKeyByID of the same 1,000 ids.
void BM_KeysFollowAMastersThousandKeys(benchmark::State& State) {
    TKeysWorld& World = KeysWorld();
    if (World.Keys.size() != kKeys) {
        State.SkipWithError("the unit holds no 1,000 keys");
        return;
    }
    TKeysMaster Master;
    Master.Carrier = World.Carrier;
    for (Pxd_ns::IKey* Key : World.Keys)
        Master.Shown.push_back(Bo_ns::TListObject(EditObjectOf(Key), static_cast<uint32_t>(Key->GetKeyNumber())));
    Master.Initialize();
    Master.SetEditMode(EC_ns::cmEdit);
    Master.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(World.Carrier));
    Pxd_ns::TEditControllerKeys Keys(nullptr, nullptr);
    Keys.Initialize();
    Keys.SetEditMode(EC_ns::cmEdit);
    Keys.SetRmtEC(&Master);
    std::vector<int32_t> Forward(kKeys), Backward(kKeys);
    for (int32_t I = 0; I < static_cast<int32_t>(kKeys); ++I) {
        Forward[static_cast<size_t>(I)] = I;
        Backward[static_cast<size_t>(I)] = static_cast<int32_t>(kKeys) - 1 - I;
    }
    bool Turn = false;
    BenchAlternate::Run(
        State, "keys: follow 1,000 selected / GetKeyByID", 0,
        [&] { Master.SetSelectionIndices(Turn ? Forward : Backward, {}, true); },
        [&] {
            uintptr_t Sum = 0;
            for (const Bo_ns::TListObject& Row : Master.Shown)
                Sum += reinterpret_cast<uintptr_t>(World.Carrier->GetKeyByID(Row.id));
            benchmark::DoNotOptimize(Sum);
        },
        [&] {
            Master.ClearSelection(false);
            Turn = !Turn;
        });
    if (World.Carrier->GetKeyCount() != kKeys)
        State.SkipWithError("keys were deleted on the way");
    if (Keys.GetSelectedCount() != static_cast<int32_t>(kKeys)) {
        std::fprintf(stderr, "keys controller: carrier %p, %zu keys listed, %d of %d rows selected\n",
                     static_cast<void*>(Keys.GetKeyCarrier()), Keys.GetKeyList().size(), Keys.GetSelectedCount(),
                     Keys.GetObjectCount());
        State.SkipWithError("the keys controller did not select the 1,000 keys");
    }
    // Outside the edit mode the keys no longer shown are only forgotten, not deleted.
    Keys.SetEditMode(EC_ns::cmOff);
    Keys.SetRmtEC(nullptr);
}
BENCHMARK(BM_KeysFollowAMastersThousandKeys)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Each round one function goes to 500 keys by one drop (action 100 with its undo step) against the keys' setter in a
// loop inside one undo step; each side gives the keys the function they do not have.
void BM_KeysTakeOneFunctionInOneDrop(benchmark::State& State) {
    TKeysWorld& World = KeysWorld();
    if (World.Keys.size() != kKeys || World.Carrier->GetKeyCount() < kKeys || World.Providers[1] == nullptr) {
        // The compiled-in catalogue gives the sample unit's keys no function so far.
        State.SkipWithError("no keys or no two functions the keys take");
        return;
    }
    Bo_ns::IUndoManager* Undo = World.Root->GetProjectUndoManager();
    Pxd_ns::TEditControllerKeys Keys(nullptr, nullptr);
    Keys.Initialize();
    Keys.SetUndoManager(Undo);
    Keys.SetEditMode(EC_ns::cmEdit);
    Keys.SetContext(World.Unit);
    auto Other = [&] { return World.Keys[0]->GetFunctionID() == World.Functions[0] ? 1 : 0; };
    bool Failed = false;
    BenchAlternate::Run(
        State, "keys: one drop on 500 / setter loop", 0,
        [&] {
            EC_ns::TVAQEditCtrlDragObject Drop(nullptr, nullptr);
            Drop.GetDragSrcObjs().push_back(Bo_ns::TListObject(World.Providers[Other()]));
            for (uint32_t I = 0; I < kDropKeys; ++I)
                Drop.GetDragHitObjs().push_back(Bo_ns::TListObject(EditObjectOf(World.Keys[I])));
            Failed = !Keys.ExecuteAction(Pxd_ns::ecaKeySetFunction, &Drop) || Failed;
        },
        [&] {
            const uint16_t Function = World.Functions[Other()];
            Undo->BeginEdit();
            bool All = true;
            for (uint32_t I = 0; I < kDropKeys; ++I)
                All = World.Keys[I]->SetFunction(Function) && All;
            Undo->EndEdit(u"Set Key FunctionID");
            Failed = !All || Failed;
        },
        [] {});
    if (Failed)
        State.SkipWithError("a key refused the function");
    Undo->DeleteHistory();
}
BENCHMARK(BM_KeysTakeOneFunctionInOneDrop)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios(
        "keys controller: following 1,000 selected keys (target: within 2x); one function dropped "
        "on 500 keys (target: within 1.5x)");
    benchmark::Shutdown();
    return 0;
}
