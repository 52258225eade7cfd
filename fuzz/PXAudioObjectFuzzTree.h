// The chains, pools, switchable inserts and limit overrides of the project-object fuzz target and its seed writer: a
// device of its own that holds the four lists and answers its constants from its overrides.
#pragma once

#include "VAQPXData/Audio/FixedProc.h"
#include "VAQPXData/Audio/FixedProcFct.h"
#include "VAQPXData/Audio/InputPool.h"
#include "VAQPXData/Audio/OverrideValue.h"
#include "VAQPXData/Audio/SwitchInsert.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <cstdint>
#include <string>

namespace pxfuzz {

using namespace Bo_ns;
using namespace Pxd_ns;

// A console outside any project with chains (19), pools (4), switchable inserts (16) and overrides
// (33). Its constant look-ups see the overrides as a device's do.
class TAudioObjectFuzzDevice : public TPXObject, public IBaseDevice {
public:
    TAudioObjectFuzzDevice() : TPXObject(nullptr, 64, false, 0) {
        Chains = new TPXObjectVec(FindPXClassID("TFixedProc"), this, 19, u"FixedProc", 0);
        Pools = new TPXObjectVec(FindPXClassID("TInputPool"), this, 4, u"InputPool", 0x80);
        Inserts = new TPXObjectVec(FindPXClassID("TSwitchInsert"), this, 16, u"SwitchInsert", 0);
        Overrides = new TPXObjectVec(FindPXClassID("TOverrideValue"), this, 33, u"OverrideValue", 0);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* Child = Chains;
        Filter->DoIONamedBO(u"&FixedProcs", Child, 19);
        Child = Pools;
        Filter->DoIONamedBO(u"&InputPools", Child, 4);
        Child = Inserts;
        Filter->DoIONamedBO(u"&SwitchInserts", Child, 16);
        Child = Overrides;
        Filter->DoIONamedBO(u"&OverrideValues", Child, 33);
        return Filter->GetResult();
    }

    // ---- IBaseDevice
    int32_t GetDeviceKind() override { return 7; }
    bool LookupOverride(uint32_t KeyCrc, int32_t& Value) override {
        auto* Found = dynamic_cast<TOverrideValue*>(Overrides->GetByIDFast(KeyCrc));
        if (Found == nullptr)
            return false;
        Value = Found->GetValue();
        return true;
    }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 0; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }

    // Two chains (an EQ, a limiter and a loudness AGC; a function of an unknown type), two pools,
    // an insert and overrides, among them two whose labels differ only in case and one of 127
    // characters.
    void Fill() {
        for (int Index = 0; Index < 2; ++Index) {
            auto* Chain = dynamic_cast<TFixedProc*>(Chains->Add(InvalidIndex));
            if (Chain == nullptr)
                return;
            Chain->SetLabel(Index == 0 ? UnicodeString(100, u'c') : UnicodeString(u"Mix"));
            Chain->SetPropValue(u"Stereo", static_cast<uint8_t>(Index));
            Chain->SetPropValue(u"SnapshotNr", uint32_t{250});
            for (uint8_t Type : {uint8_t{10}, uint8_t{12}, uint8_t{47}, uint8_t{255}})
                if (auto* Function = dynamic_cast<TFixedProcFct*>(Chain->Functions().Add(InvalidIndex))) {
                    Function->SetPropValue(u"Type", Type);
                    Function->Params().Insert(InvalidIndex, 0x000F8000u);
                }
        }
        for (const char16_t* Label : {u"Strings", u"Brass"})
            if (auto* Pool = dynamic_cast<TInputPool*>(Pools->Add(InvalidIndex)))
                Pool->SetLabel(Label);
        if (auto* Insert = dynamic_cast<TSwitchInsert*>(Inserts->Add(InvalidIndex))) {
            Insert->SetLabel(u"Comp");
            Insert->SetPropValue(u"SelectorID", uint32_t{2});
        }
        const UnicodeString Labels[] = {u"RESOURCE.MAX_FADER_CHS", u"resource.max_fader_chs",
                                        u"RESOURCE.MAX_FIXEDPROC_FKT", UnicodeString(127, u'L'), u"r\u00e9sum\u00e9"};
        int32_t Value = 1;
        for (const UnicodeString& Label : Labels)
            if (auto* Override = dynamic_cast<TOverrideValue*>(Overrides->Add(InvalidIndex))) {
                Override->SetPropValue(u"Label", Label);
                Override->SetPropValue(u"Value", Value++);
            }
    }

    TPXObjectVec* Chains = nullptr;
    TPXObjectVec* Pools = nullptr;
    TPXObjectVec* Inserts = nullptr;
    TPXObjectVec* Overrides = nullptr;
};

} // namespace pxfuzz
