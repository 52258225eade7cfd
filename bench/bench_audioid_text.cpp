// Texts of audio ids: GetText (label preferred, no sub-channel, no device, with mixer) for every id of a console with
// 4,000 unit channels, alternated with its baseline: the least walk (each id's source object and label, no text) plus
// formatting the same texts from prepared strings. Target: within 1.5x of the baseline.
#include "Platform/Format.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/APIDRegister.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "bench/Alternate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Pxd_ns;

constexpr uint32_t kTextIDs = 4000;

class TTextBenchProject : public TPXObject, public IPXProject {
public:
    TTextBenchProject() : TPXObject(nullptr, 2, false, 0) {}
    IPXObject* AsPXO() override { return this; }
    Bo_ns::IUndoManager* GetProjectUndoManager() override { return nullptr; }
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override { return nullptr; }
    Bo_ns::IItemRegister* AsIR() override { return nullptr; }
    Bo_ns::IObjectTagManager* GetTagManager() override { return nullptr; }
    IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    Bo_ns::TValueRegister* GetValueRegister(uint32_t Number) override { return Number == 2 ? &AudioIDs : nullptr; }
    IBaseDevice* GetDeviceByID(uint32_t ID) override { return ID == 3 ? Device : nullptr; }
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }
    Bo_ns::TValueRegister AudioIDs;
    IBaseDevice* Device = nullptr;
};

// A unit: its channels' association names.
class TTextBenchUnit : public TPXObject, public IIOUnit {
public:
    explicit TTextBenchUnit(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 10, false, 0) { RefreshProject(); }
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }
    uint32_t GetUnitBlockID() override { return 10; }
    uint32_t GetPartNumber() override { return 0; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    IPXObject* GetUnitPXObject() override { return this; }
    UnicodeString GetUnitName() override { return u"Stagebox"; }
    UnicodeString GetAssocName(uint32_t Assoc) override { return Assoc == 0 ? UnicodeString() : u"Port A"; }
};

// A channel of the unit with one mono unit I/O range; every other channel has a label.
class TTextBenchChannel : public TPXObject, public IPXChannel, public ISignalProvidingObject {
public:
    TTextBenchChannel(Bo_ns::IBlockObject* Parent, uint32_t Number) : TPXObject(Parent, Number, false, 0) {
        RefreshProject();
        Providers = new TAudioIDProviders(this, 128, nullptr, 0);
        HWLabel = Platform::Format(u"In %u", Number + 1);
        if (Number % 2 == 0)
            GetOwnLabel().SetText(Platform::Format(u"Mic %u", Number + 1));
    }
    ~TTextBenchChannel() override { delete Providers; }
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }
    int32_t GetIOType() override { return 3; }
    UnicodeString GetHWLabelText() override { return HWLabel; }
    uint32_t GetChannelAssoc() override { return 1; }
    uint32_t GetAudioIDProviderCount() override { return Providers->GetProviderCount(); }
    IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) override { return Providers->GetProvider(Index); }
    TAudioIDProviders* Providers;
    UnicodeString HWLabel;
};

class TTextBenchDevice : public TPXObject, public IBaseDevice {
public:
    explicit TTextBenchDevice(TTextBenchProject* Project) : TPXObject(Project, 3, false, 0), Register(this) {
        RefreshProject();
        Project->Device = this;
        Roots = new TAudioIDProviders(this, 1, nullptr, 0);
        for (uint32_t Root = 0; Root < 2; ++Root) {
            RootRanges[Root] = new TAudioIDProvider(Roots, nullptr, 0);
            Roots->InsertElem(Bo_ns::InvalidIndex, RootRanges[Root], false);
            TAudioIDCreationInfo Info(0, 3, 0x8000, Root == 1);
            RootRanges[Root]->Init(Info, 64 + Root);
        }
        Unit = new TTextBenchUnit(this);
        for (uint32_t Number = 0; Number < kTextIDs; ++Number) {
            auto* Channel = new TTextBenchChannel(Unit, Number);
            TAudioIDCreationInfo Info(63, 0, 1, false);
            Channel->Providers->CreateProviders(&Info, 1, this);
            Channels.emplace_back(Channel);
        }
    }
    ~TTextBenchDevice() override {
        Channels.clear();
        delete Unit;
        delete Roots;
    }
    int32_t GetDeviceKind() override { return 7; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 0; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t Index) override { return RootRanges[Index == 1 ? 1 : 0]; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
    uint8_t GetDeviceID() override { return 3; }
    IAudioProviderIDs* GetAudioIDRegister() override { return &Register; }
    int16_t DoIOObject(Bo_ns::TBlockFilter*) override { return 0; }

    TAPIDRegister Register;
    TAudioIDProviders* Roots = nullptr;
    TAudioIDProvider* RootRanges[2] = {nullptr, nullptr};
    TTextBenchUnit* Unit = nullptr;
    std::vector<std::unique_ptr<TTextBenchChannel>> Channels;
};

struct TTextScene {
    TTextScene() {
        Device = std::make_unique<TTextBenchDevice>(&Project);
        for (auto& Channel : Device->Channels)
            IDs.push_back(
                std::make_unique<TAudioID>(&Project, Channel->Providers->GetProviderAt(0)->GetAudioID(0)->GetValue()));
        // The prepared strings: each id's label, else the parts of its long text.
        for (auto& Channel : Device->Channels) {
            Labels.push_back(Channel->GetOwnLabel().GetText());
            HWLabels.push_back(Channel->HWLabel);
        }
    }
    ~TTextScene() {
        IDs.clear();
        Device.reset();
    }
    TTextBenchProject Project;
    std::unique_ptr<TTextBenchDevice> Device;
    std::vector<std::unique_ptr<TAudioID>> IDs;
    std::vector<UnicodeString> Labels;
    std::vector<UnicodeString> HWLabels;
};

void BM_GetTextOfAConsolesIDs(benchmark::State& State) {
    TTextScene Scene;
    size_t Sum = 0;
    auto Measured = [&] {
        for (auto& ID : Scene.IDs)
            Sum += ID->GetText(true, false, false, true).size();
    };
    // The least walk: each id's source object and its label; then the texts made from prepared strings.
    auto Baseline = [&] {
        for (auto& ID : Scene.IDs) {
            auto* Object = dynamic_cast<IPXObject*>(ID->GetSourceObject());
            const Bo_ns::TBBaseStringIntf* Label = Object != nullptr ? Object->GetLabelObjectConst() : nullptr;
            Sum += Label != nullptr ? const_cast<Bo_ns::TBBaseStringIntf*>(Label)->GetText().size() : 0;
        }
        for (size_t Index = 0; Index < Scene.Labels.size(); ++Index)
            Sum += (Scene.Labels[Index].empty() ? Platform::Format(u"%s %s", u"IN", u"Port A") + u"." +
                                                      Scene.HWLabels[Index] + u" : " + Scene.HWLabels[Index]
                                                : Platform::Format(u"%s", Scene.Labels[Index]))
                       .size();
    };
    BenchAlternate::Run(State, "GetText/4000 ids", Measured, Baseline);
    benchmark::DoNotOptimize(Sum);
}
BENCHMARK(BM_GetTextOfAConsolesIDs)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    BenchAlternate::PrintRatios("GetText / (walk + prepared formatting), target 1.5x");
    benchmark::Shutdown();
    return 0;
}
