// TThirdPartyUnit: a unit of a device of another maker: named input and output channels with ids from two ranges
// of unit I/O audio ids.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Audio/SignalProvidingObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <cstdint>
#include <optional>

namespace Pxd_ns {

class TIOChannel;

// Element of a device's unit list 31 ("ThirdPartyUnit"). "Values" holds "Label" and "AssignedUnit" (up
// to 127 characters); then follow, unless the filter streams values only, the providers ("&APIDs", 128)
// and the channels ("&Channels", 2, elements "Channel" of the I/O channel class). The unit keeps the
// selector's class id and answers the tag "Sel", so that class questions see a selector; copies are
// therefore made as units of this class, never through the class id the unit reports.
class TThirdPartyUnit : public TPXXMLObject,
                        public TSignalProvidingObject,
                        public Bo_ns::IItemIDProviding,
                        public IThirdPartyUnit {
public:
    static constexpr const char* ClassName = "Pxd_ns::TThirdPartyUnit";
    static constexpr uint32_t ChannelsID = 2;
    static constexpr uint16_t AssignedUnitMaxLength = 127;
    // The source type and range format of the unit's two ranges.
    static constexpr uint32_t UnitIOType = 63;
    static constexpr uint32_t BaseAddrRangeFormat = 3;

    explicit TThirdPartyUnit(Bo_ns::IBlockObject* Parent);
    ~TThirdPartyUnit() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Sel"; }
    uint32_t GetEditFlags() override { return 1; }
    // Short: the unit's label; long: "<device name>.<label>".
    UnicodeString GetName(bool Long);
    UnicodeString GetName() override { return GetName(false); }
    // A unit of this class under the same parent with this unit's bytes.
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    // ---- IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // ---- IThirdPartyUnit
    Bo_ns::IItemIDProvider* GetUnitItemIDProvider() override { return GetItemIDProvider(); }
    void ResetIDs() override;
    ISignalProvidingObject* GetSignalProvider() override { return this; }
    IPXObject* AsProjectObject() override { return this; }
    Bo_ns::IItemIDProviding* GetItemProviding() override { return this; }
    void CreateAudioIDRanges(uint32_t Inputs, uint32_t Outputs) override;
    UnicodeString GetAssignedUnit() override { return FAssignedUnit.GetText(); }
    bool SetAssignedUnit(const UnicodeString& Text) override;
    IPXChannel* AddChannel(uint32_t Index, uint8_t Direction, const UnicodeString& Name) override;
    IPXChannel* GetChannel(uint32_t Index, uint8_t Direction) override;
    bool DeleteChannel(uint32_t Index, uint8_t Direction) override;
    uint32_t CountChannels(uint8_t Direction) override;

    TIOChannel* ChannelAt(uint32_t Index, uint8_t Direction);
    TPXObjectVec& Channels() noexcept { return *FChannels; }

private:
    // The provider of the direction's range (the first range of that direction), or null.
    IAudioIDProvider* RangeOf(bool Output);

    std::optional<Bo_ns::TItemIDProvider> FItemID;
    TPXObjectVec* FChannels; // owned
    Bo_ns::TBVarString2 FAssignedUnit;
};

} // namespace Pxd_ns
