// The console of the project-object fuzz target and its seed writer: a device double of kind 7 with its own logic
// address space and a logic container, filled with logic functions, level detectors, a selector logic and scripts, or
// with delays, clock logics and pot controls.
#pragma once

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Logic/ClockLogic.h"
#include "VAQPXData/Logic/LevelDetect.h"
#include "VAQPXData/Logic/Logic.h"
#include "VAQPXData/Logic/LogicDelay.h"
#include "VAQPXData/Logic/LogicFct.h"
#include "VAQPXData/Logic/PotControl.h"
#include "VAQPXData/Logic/Script.h"
#include "VAQPXData/Logic/ScriptLUA.h"
#include "VAQPXData/Logic/SelectorLogic.h"

#include <cstdint>

namespace pxfuzz {

// Needs the project classes registered (the containers make their elements through the class broker).
class TLogicFuzzConsole : public Pxd_ns::TAllocProvider, public Pxd_ns::IBaseDevice {
public:
    TLogicFuzzConsole() : TAllocProvider(nullptr, 64, 0) { Logic = new Pxd_ns::TLogic(this); }
    ~TLogicFuzzConsole() override { delete Logic; }

    int32_t GetDeviceKind() override { return 7; }
    uint8_t GetDeviceID() override { return 64; }
    Pxd_ns::IBaseDevice* GetDevice() override { return this; }
    uint32_t GetMaxLogicProviderIDs() override { return 4000; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    Pxd_ns::IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 0; }
    Pxd_ns::IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    Pxd_ns::IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    Pxd_ns::IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override {
        Bo_ns::IBlockObject* Child = Logic;
        Filter->DoIONamedBO(u"Logic", Child, static_cast<int32_t>(Pxd_ns::TLogic::ChildID));
        return Filter->GetResult();
    }

    // Two functions (one with sources and "And"), a mono, a stereo left/right and a six-channel detector,
    // the Lua script, a selector logic and a script.
    void Fill() {
        using namespace Pxd_ns;
        auto* First = dynamic_cast<TLogicFct*>(Logic->GetLogicFcts()->Add(Bo_ns::InvalidIndex));
        if (First != nullptr) {
            First->Sources().Resize(3, First->Sources().CreateElement());
            First->SetSource(0, 0x40000002);
            First->SetSource(2, 0x40000020);
            First->SetPropValue(u"And", uint8_t{1});
        }
        if (auto* Second = dynamic_cast<TLogicFct*>(Logic->GetLogicFcts()->Add(Bo_ns::InvalidIndex)))
            Second->SetLabel(u"Gate");
        for (uint8_t Format : {0, 1, 2})
            if (auto* Detector = dynamic_cast<TLevelDetect*>(Logic->GetLevelDetects()->Add(Bo_ns::InvalidIndex))) {
                Detector->InitNewDetector();
                if (Format == 2)
                    Detector->SetPropValue(u"Mode", uint8_t{2});
                Detector->SetFormat(Format);
                Detector->SetPropValue(u"LRMode", uint8_t{Format == 1 ? uint8_t{1} : uint8_t{0}});
                Detector->SetPropValue(u"Hold", uint16_t{25});
            }
        Logic->GetScript().SetScript(u"return 1");
        // A selector logic and a script that names it.
        auto* Selector = dynamic_cast<TSelectorLogic*>(Logic->GetSelectorLogics()->Add(Bo_ns::InvalidIndex));
        if (Selector != nullptr) {
            Selector->GetLeft().SetValue(0x40400010);
            Selector->GetRight().SetValue(0x40400011);
            Selector->SetLabel(u"Sel");
        }
        if (auto* Script = dynamic_cast<TScript*>(Logic->GetScripts()->Add(Bo_ns::InvalidIndex))) {
            Script->SetLabel(u"Gain up+1");
            Script->SetPropValue(u"Script", UnicodeString(u"return $level + 1;"));
            Script->SetPropValue(u"Status", UnicodeString(u"OK"));
            Script->SetPropValue(u"Tested", uint8_t{1});
            if (Selector != nullptr && Script->GetSource() != nullptr)
                Script->GetSource()->SetValue(Selector->GetProvider().GetLogicID());
        }
    }

    // A function, two delays (one triggered by the function), two clock logics, two pot controls.
    void FillTimed() {
        using namespace Pxd_ns;
        auto* Function = dynamic_cast<TLogicFct*>(Logic->GetLogicFcts()->Add(Bo_ns::InvalidIndex));
        for (uint16_t Tenths : {uint16_t{0}, uint16_t{10000}})
            if (auto* Delay = dynamic_cast<TLogicDelay*>(Logic->GetLogicDelays()->Add(Bo_ns::InvalidIndex))) {
                Delay->SetPropValue(u"TriggerDelay", Tenths);
                Delay->SetPropValue(u"AndWithSource", uint8_t{1});
                if (Function != nullptr && Delay->GetSource() != nullptr)
                    Delay->GetSource()->SetValue(Function->GetProvider().GetLogicID());
            }
        for (uint32_t Days : {uint32_t{0}, uint32_t{127}})
            if (auto* Clock = dynamic_cast<TClockLogic*>(Logic->GetClockLogics()->Add(Bo_ns::InvalidIndex))) {
                Clock->SetPropValue(u"StartTime", uint32_t{86399});
                Clock->SetPropValue(u"StartDays", Days);
                Clock->SetPropValue(u"StopDays", uint32_t{1});
            }
        for (int8_t Level : {int8_t{-128}, int8_t{127}})
            if (auto* Control = dynamic_cast<TPotControl*>(Logic->GetPotControls()->Add(Bo_ns::InvalidIndex))) {
                Control->SetPropValue(u"TargetLevel", Level);
                Control->SetPropValue(u"BlendTime2", uint16_t{65535});
                Control->SetLabel(u"Fade");
            }
    }

    // Whether every detector holds as many sources as its format names.
    bool SourcesFollowFormats() {
        using namespace Pxd_ns;
        for (uint32_t Index = 0; Index < Logic->GetLevelDetects()->Size(); ++Index) {
            auto* Detector = dynamic_cast<TLevelDetect*>(Logic->GetLevelDetects()->GetByIndex(Index));
            if (Detector != nullptr &&
                Detector->Sources().Size() != TLevelDetect::ChannelsOfFormat(Detector->GetFormat()))
                return false;
        }
        return true;
    }

    Pxd_ns::TLogic* Logic;
};

} // namespace pxfuzz
