// The fader-channel console of the project-object fuzz target, its seed writer and its benchmark: a device double of
// kind 7 with its own logic and pot address spaces, a logic container and a list of fader channels ("&FaderChs"),
// filled with channels whose settings, sources and ids differ from one to the next.
#pragma once

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Audio/FaderCh.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Logic/Logic.h"

#include <cstdint>

namespace pxfuzz {

// Needs the project classes registered (the list makes its channels through the class broker).
class TFaderChFuzzConsole : public Pxd_ns::TAllocProvider, public Pxd_ns::IBaseDevice {
public:
    static constexpr uint32_t FaderChsID = 9;

    TFaderChFuzzConsole() : TAllocProvider(nullptr, 65, 0) {
        Logic = new Pxd_ns::TLogic(this);
        Channels = new Pxd_ns::TPXObjectVec(Pxd_ns::FindPXClassID("TFaderCh"), this, FaderChsID, u"FaderCh", 0x80);
    }
    ~TFaderChFuzzConsole() override {
        delete Channels;
        delete Logic;
    }

    int32_t GetDeviceKind() override { return 7; }
    uint8_t GetDeviceID() override { return 65; }
    Pxd_ns::IBaseDevice* GetDevice() override { return this; }
    uint32_t GetMaxLogicProviderIDs() override { return 4000; }
    uint32_t GetMaxPotProviderIDs() override { return 4000; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    Pxd_ns::IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 0; }
    Pxd_ns::IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    Pxd_ns::IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    Pxd_ns::IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override {
        Bo_ns::IBlockObject* Child = Channels;
        Filter->DoIONamedBO(u"&FaderChs", Child, static_cast<int32_t>(FaderChsID));
        return Filter->GetResult();
    }

    // Count channels: labels, options, gains, automix settings, sources and logic ids vary with the index;
    // every fifth is a multichannel channel with its six sources.
    void Fill(uint32_t Count) {
        using namespace Pxd_ns;
        for (uint32_t Index = 0; Index < Count; ++Index) {
            auto* Channel = dynamic_cast<TFaderCh*>(Channels->Add(Bo_ns::InvalidIndex));
            if (Channel == nullptr)
                continue;
            Channel->SetID(Index + 1, Bo_ns::sidQuiet);
            Channel->SetLabel(Platform::Format(u"Ch %u", Index + 1));
            Channel->SetPropData(u"AltLabel", Bo_ns::TVAQPropertyData(Platform::Format(u"Alt %u", Index)));
            Channel->SetPropData(u"Stereo", Bo_ns::TVAQPropertyData(static_cast<unsigned int>(Index & 1)));
            Channel->SetPropData(u"AutoOn", Bo_ns::TVAQPropertyData(static_cast<unsigned int>((Index >> 1) & 1)));
            Channel->SetPropData(u"Voice", Bo_ns::TVAQPropertyData(static_cast<unsigned int>((Index >> 2) & 1)));
            Channel->SetPropData(u"PhantomPower", Bo_ns::TVAQPropertyData(static_cast<unsigned int>(Index % 3 == 0)));
            Channel->SetPropData(u"FaderStart", Bo_ns::TVAQPropertyData(static_cast<unsigned int>(Index % 7)));
            Channel->SetPropValue(u"DefaultAnalogGain", static_cast<int8_t>(static_cast<int32_t>(Index % 96) - 20));
            Channel->SetPropValue(u"AMXWeight", static_cast<int8_t>(static_cast<int32_t>(Index % 61) - 30));
            Channel->SetPropData(u"AMXOn", Bo_ns::TVAQPropertyData(static_cast<unsigned int>(Index & 1)));
            Channel->GetSource().Reattach(nullptr, 0x41000000u | (0x100 + Index));
            Channel->GetRemoteSource().Reattach(nullptr, 0x41000000u | (0x300 + Index));
            Channel->SetPropData(u"MuteCondition",
                                 Bo_ns::TVAQPropertyData(static_cast<unsigned int>(0x41000020 + Index)));
            if (Index % 5 == 4)
                Channel->SetPropData(u"MultiChannel", Bo_ns::TVAQPropertyData(1u));
        }
    }

    // Whether every channel holds six multichannel sources when "MultiChannel" is set and none otherwise.
    bool SourcesFollowMultiChannel() {
        for (uint32_t Index = 0; Index < Channels->Size(); ++Index) {
            auto* Channel = dynamic_cast<Pxd_ns::TFaderCh*>(Channels->GetByIndex(Index));
            if (Channel != nullptr &&
                Channel->MCSources().Size() != (Channel->IsMultiChannel() ? Pxd_ns::TFaderCh::MCSourceCount : 0))
                return false;
        }
        return true;
    }

    Pxd_ns::TLogic* Logic;
    Pxd_ns::TPXObjectVec* Channels;
};

} // namespace pxfuzz
