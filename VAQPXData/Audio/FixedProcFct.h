// TFixedProcFct: one DSP function of a fixed processing chain, its type and its 32-bit parameter words.
#pragma once

#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>

namespace Pxd_ns {

// "Type" is the DSP function id (10 EQ, 12 limiter, 47 loudness AGC, ...), shown as the function's label
// for the device's DSP generation. A change of the type refills the parameter words from the defaults
// of the function table (the set of the function's instance number in its chain); a type the table
// does not hold leaves none. The words stream as "&Params"; reading data older than 0x09000400
// converts the quality field of an EQ's first word.
class TFixedProcFct : public TPXObject, public IFixedProcFct {
public:
    static constexpr const char* ClassName = "Pxd_ns::TFixedProcFct";
    static constexpr uint32_t ParamsID = 2;
    static constexpr uint8_t EQType = 10;
    static constexpr uint8_t LoudnessType = 47;
    // The data version from which an EQ's quality field is stored in its present form.
    static constexpr int64_t EQQualityVersion = 0x09000400;

    explicit TFixedProcFct(Bo_ns::IBlockObject* Parent);
    ~TFixedProcFct() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"DSP Proc"; }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    uint8_t GetType();
    // Sets "Type" to 0 (with the refill that follows).
    void ResetType();
    // The number of functions of the same type before this one in its chain; 0 outside a chain.
    uint32_t GetInstanceNumber();
    // The device's DSP generation as its fitting processor holds it; 0 without device or fitter.
    int32_t GetDSPPluginMask();

    Bo_ns::TBVVector<unsigned int>& Params() noexcept { return *FParams; }

    // The quality field (bits 15..19) of an EQ's first word of older data, converted.
    static uint32_t ConvertOldEQWord(uint32_t Word) noexcept;

    // ---- IFixedProcFct
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBVBaseVector* GetParams() override;

private:
    void OnTypeChanged(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData&, const Bo_ns::TVAQPropertyData&,
                       int32_t Event);
    // Refills the words from the function table for the current type.
    void RefillParams();
    // Loudness AGC on a console: the device's "LevelR128" (6 bits) into bits 16..21 of word 0.
    void ApplyLoudnessLevel();

    Bo_ns::TBVVector<unsigned int>* FParams; // owned child
};

} // namespace Pxd_ns
