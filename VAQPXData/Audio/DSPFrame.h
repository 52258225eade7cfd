// TDSPFrame: the clock, synchronisation and power-supply settings of a device's DSP frame and the sync sources that the
// units in the controller's domain offer.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>

namespace Pxd_ns {

// A device makes its frame as its member with the object ID 6; the class factory makes one with
// ID 0. Every setting is a byte or word streamed in the block "Values"; the twelve properties edit
// the two sync slots with their sources and the bits of the sync options.
class TDSPFrame : public TPXObject, public Bo_ns::TTreeObject, public IDSPFrame {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDSPFrame";
    // The answers of GetConst that mean "no such constant".
    static constexpr int32_t ConstNotFound = 0x7FFFFFFA;
    static constexpr int32_t ConstUndefined = 0x7FFFFFFF;

    TDSPFrame(Bo_ns::IBlockObject* Parent, uint32_t ID);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values": "DSPFrameType", "SyncOptions.Value", "SyncSlot1", "SyncSource1", "SyncSlot2",
    // "SyncSource2", "PowerSupply.Value", "PowerSupplyExtra.Value", "SyncOptions2.Value".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetName() override { return u"DSP Frame I/O"; }
    // "SyncSource1", "SyncSource2" and "Sync44kHz"; false.
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    // ---- IDSPFrame
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBlockObject* AsTreeObject() override { return this; }
    bool ListSyncSources(int32_t Kind, Bo_ns::TObjectsList& List) override;

    // ---- tree: the frame shows no child groups
    uint32_t GetTreeChildCount() override { return 0; }
    Bo_ns::IBlockObject* GetTreeChild(uint32_t) override { return nullptr; }

    // The stored settings.
    struct TValues {
        int32_t DSPFrameType = 0;
        // Bit 0 BNC1_WC_Phase0, 1 BNC2_WC_Phase0, 2 BNC1_WC_Termination, 3 BNC2_WC_Termination,
        // 4 VariSpeed, 5 DisableVCXO, 6 Slot10Out, 7 Sync44kHz.
        uint8_t SyncOptions = 0;
        uint8_t SyncSlot1 = 0;
        int32_t SyncSource1 = 0;
        uint8_t SyncSlot2 = 0;
        int32_t SyncSource2 = 0;
        uint8_t PowerSupply = 0;
        uint8_t PowerSupplyExtra = 0;
        uint8_t SyncOptions2 = 0;
    };
    const TValues& GetValues() const noexcept { return FValues; }
    TValues& GetValues() noexcept { return FValues; }
    uint8_t GetFlag() const noexcept { return FFlag; }

private:
    TValues FValues;
    uint8_t FFlag = 0;
};

} // namespace Pxd_ns
