// The fader-channel list controller: 4,000 fader channels of a console spread over 4 mixers; one mixer's channels
// listed (UpdateObjectsList) with the four cell texts of every row, against a plain loop over the device's
// fader-channel vector that filters by mixer and reads the same texts. Target: within 2x; the median ratio of the
// rounds is printed with the machine's load. Second: the list the channel mapping offers for one cell with 1,000
// snapshot channels and a mixer of 1,000 channels, against building a hash set of the column's used ids and filtering
// the mixer's channels by it. Target: within 2x.
#include "Alternate.h"
#include "HWDB/Database/HWInfoDB.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/VAQDataInit.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Mixer/CtrlChMapping.h"
#include "VAQPXLogic/Mixer/CtrlFaderChs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint32_t kChannels = 4000;
constexpr uint32_t kMixers = 4;

// The running application the controllers of the project model ask for (they take a context only while it runs).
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

// Made once and left to the end of the process: a console with 4 mixers whose 4,000 labelled fader channels take
// turns, mixer by mixer. The channels go straight into the device's list (the mixer's own add makes each in time
// growing with the count, which is the model's and not measured here).
Pxd_ns::TBaseDevice* Console() {
    static Pxd_ns::TBaseDevice* Made = []() -> Pxd_ns::TBaseDevice* {
        static std::string Folder = (std::filesystem::temp_directory_path() / "bench_controllers_mixer").string();
        std::filesystem::create_directories(Folder);
        ::setenv("VAQ_DATA_DIR", Folder.c_str(), 1);
        Bo_ns::InitVAQData();
        Bo_ns::InitPropertyInfo();
        Pxd_ns::RegisterProjectClasses();
        if (Hwinfo_ns::IHWInfoDB* Db = Hwinfo_ns::CreateHWDB(u"HWInfo.vhi"))
            Db->Init({Hwinfo_ns::hisCompiledIn});
        Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
        auto* Root = new Pxd_ns::TPXProject(nullptr, 2, nullptr);
        EC_ns::SetECApplication(new TBenchApp);
        Pxd_ns::TPXDeviceVec* Consoles = Root->GetNetDevices();
        auto* Device = new Pxd_ns::TBaseDevice(Consoles);
        Consoles->InsertElem(Bo_ns::InvalidIndex, Device, false);
        Device->SetID(64, Bo_ns::sidNotify);
        Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Device, false);
        while (Device->GetVirtualMixerCount() < kMixers)
            if (Device->AddVirtualMixer() == nullptr)
                return nullptr;
        Pxd_ns::IAudio* Audio = Device->GetDeviceAudio();
        Bo_ns::IBOBaseVector* Channels = Audio != nullptr ? Audio->GetFaderChs() : nullptr;
        if (Channels == nullptr)
            return nullptr;
        for (uint32_t I = 1; I <= kChannels; ++I) {
            Bo_ns::IBlockObject* Channel = Channels->Add(Bo_ns::InvalidIndex);
            auto* Child = Channel != nullptr ? dynamic_cast<Pxd_ns::IVirtualMixerVirtualChild*>(Channel) : nullptr;
            if (Child == nullptr)
                return nullptr;
            Channel->SetID(I, 0);
            Child->SetMixerID(uint8_t(I % kMixers));
            dynamic_cast<Bo_ns::IVAQEditObject*>(Channel)->SetLabel(Platform::Format(u"Channel %u", I));
        }
        return Device;
    }();
    return Made;
}

// The source column's text of a channel, as the list shows it.
UnicodeString SourceText(Pxd_ns::IFaderCh* Channel) {
    Bo_ns::IVAQPropertyManager* Properties = Channel->AsPXObject()->AsPropertyManager();
    auto* Source = dynamic_cast<Pxd_ns::IAudioID*>(Properties->GetPropValue<Bo_ns::IVAQClass*>(u"Source"));
    if (Source == nullptr)
        return {};
    const bool Stereo = Properties->HasProperty(u"Stereo") && Properties->GetPropValue<bool>(u"Stereo");
    return Stereo ? Source->GetPairText(true, false, false) : Source->GetText(true, true, false, false);
}

void BM_FaderChannelListAndTexts(benchmark::State& State) {
    Pxd_ns::TBaseDevice* Device = Console();
    Pxd_ns::IVirtualMixer* Mixer = Device != nullptr ? Device->GetVirtualMixerAt(0) : nullptr;
    if (Mixer == nullptr || Mixer->GetFaderChannelRedirector() == nullptr) {
        State.SkipWithError("no mixer with fader channels");
        return;
    }
    Bo_ns::IBOBaseVector* Channels = Device->GetDeviceAudio()->GetFaderChs();
    const uint8_t Number = Mixer->GetMixerNumber();
    Pxd_ns::TEditControllerFaderChs Controller(nullptr, nullptr);
    Controller.Initialize();
    Controller.SetEditMode(EC_ns::cmEdit);
    Controller.SetContext(Mixer->GetFaderChannelRedirector()->AsBlockObject());
    size_t Rows = 0;
    BenchAlternate::Run(
        State, "fader channels of one mixer: listed with four texts / plain filtered loop", 0,
        [&] {
            Controller.UpdateObjectsList();
            size_t Sum = 0;
            for (int32_t Row = 0; Row < Controller.GetObjectCount(); ++Row) {
                Bo_ns::IVAQEditObject* Object = Controller.GetObjectAt(Row);
                for (int32_t Column = 0; Column < 4; ++Column)
                    Sum += Controller.GetCellText(Object, Column).size();
            }
            Rows = size_t(Controller.GetObjectCount());
            benchmark::DoNotOptimize(Sum);
        },
        [&] {
            size_t Sum = 0;
            for (uint32_t I = 0; I < Channels->Size(); ++I) {
                Bo_ns::IBlockObject* Element = Channels->GetByIndex(I);
                auto* Channel = dynamic_cast<Pxd_ns::IFaderCh*>(Element);
                if (Channel == nullptr || Channel->GetFaderMixerNumber() != Number)
                    continue;
                Sum += Platform::Format(u"%u", Element->GetID()).size();
                Sum += dynamic_cast<Bo_ns::IVAQEditObject*>(Element)->GetLabel().size();
                Sum += SourceText(Channel).size();
                Sum += Channel->GetColumnText(0).size();
            }
            benchmark::DoNotOptimize(Sum);
        },
        [] {});
    // The mixer's quarter of the channels and the drop row.
    if (Rows != kChannels / kMixers + 1)
        State.SkipWithError("the controller did not list the mixer's channels");
    Controller.SetContext(nullptr);
    Controller.SetEditMode(EC_ns::cmOff);
}
BENCHMARK(BM_FaderChannelListAndTexts)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

constexpr uint32_t kSnapshotRows = 1000;

// The entry list of a snapshot channel.
Bo_ns::TBVVector<unsigned short>* EntriesOf(Bo_ns::IBlockObject* Row) {
    auto* Channel = dynamic_cast<Pxd_ns::IMixerSnapshotChannel*>(Row);
    return Channel != nullptr ? dynamic_cast<Bo_ns::TBVVector<unsigned short>*>(Channel->GetChannelIDs()) : nullptr;
}

void BM_ChannelMappingCellList(benchmark::State& State) {
    Pxd_ns::TBaseDevice* Device = Console();
    Pxd_ns::IVirtualMixer* Mixer = Device != nullptr ? Device->GetVirtualMixerAt(0) : nullptr;
    Bo_ns::IBOBaseVector* Rows = Device != nullptr ? Device->GetSnapshotChannelVector() : nullptr;
    if (Mixer == nullptr || Rows == nullptr || Mixer->GetFaderChCount() != kChannels / kMixers) {
        State.SkipWithError("no mixer of 1,000 fader channels");
        return;
    }
    // 1,000 snapshot channels (in place of any the device made); every second one stands for a channel of mixer 0.
    while (Rows->Size() > 0)
        Rows->Delete(Rows->GetByIndex(Rows->Size() - 1));
    for (uint32_t I = 0; I < kSnapshotRows; ++I) {
        Bo_ns::IBlockObject* Row = Rows->Add(Bo_ns::InvalidIndex);
        Bo_ns::TBVVector<unsigned short>* Entries = Row != nullptr ? EntriesOf(Row) : nullptr;
        if (Entries == nullptr) {
            State.SkipWithError("no snapshot channel");
            return;
        }
        Row->SetID(I + 1, 0);
        Entries->Resize(kMixers, 0);
        if (I % 2 == 0)
            Entries->Update(
                0, static_cast<unsigned short>(Mixer->GetFaderChAt(I)->AsPXObject()->AsBlockObject()->GetID()));
    }
    Pxd_ns::TEditControllerChMapping Controller(nullptr, nullptr);
    Controller.Initialize();
    Controller.SetEditMode(EC_ns::cmEdit);
    Controller.SetContext(Device);
    size_t Offered = 0;
    size_t Filtered = 0;
    BenchAlternate::Run(
        State, "mapping cell list, 1,000 rows, 1,000 channels / hash set of the column and a filtered loop", 0,
        [&] {
            const EC_ns::TECInplaceEditor Editor = Controller.DoCreateEditor(1, 2);
            Offered = Editor.Items.size();
            benchmark::DoNotOptimize(Editor.Items.data());
        },
        [&] {
            std::unordered_set<uint16_t> Used;
            for (uint32_t I = 0; I < Rows->Size(); ++I)
                if (I != 1)
                    if (const unsigned short ID = EntriesOf(Rows->GetByIndex(I))->Get(0, 0); ID != 0)
                        Used.insert(ID);
            std::vector<EC_ns::TECInplaceItem> Items{{u"(none)", 0}};
            for (uint32_t I = 0, Count = Mixer->GetFaderChCount(); I < Count; ++I) {
                Pxd_ns::IPXObject* Channel = Mixer->GetFaderChAt(I)->AsPXObject();
                const uint32_t ID = Channel->AsBlockObject()->GetID();
                if (Used.count(static_cast<uint16_t>(ID)) == 0)
                    Items.push_back({Channel->AsEditObject()->GetLabel(), static_cast<int32_t>(ID)});
            }
            Filtered = Items.size();
            benchmark::DoNotOptimize(Items.data());
        },
        [] {});
    if (Offered != Filtered || Offered != kChannels / kMixers / 2 + 1)
        State.SkipWithError(("the controller and the loop offer different lists: " + std::to_string(Offered) + " " +
                             std::to_string(Filtered))
                                .c_str());
    Controller.SetContext(nullptr);
    Controller.SetEditMode(EC_ns::cmOff);
}
BENCHMARK(BM_ChannelMappingCellList)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("fader-channel list: one of 4 mixers' 1,000 of 4,000 channels listed with four cell "
                                "texts; channel mapping: the "
                                "list of one cell, 1,000 rows, a mixer of 1,000 channels (targets: within 2x)");
    benchmark::Shutdown();
    return 0;
}
