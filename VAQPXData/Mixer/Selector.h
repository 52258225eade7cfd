// TSelector: a selector of a device, which switches between the entries of a selector source list and offers two
// stereo signals of its own; numbered in the scheme "Selector".
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Audio/SignalProvidingObject.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Pxd_ns {

class TAudioIDCreationInfo;

// Lives in the audio section's list "Selector"; its block id is its number (1-300). "Values" holds
// its nine properties in order, then follow its providers ("&APIDs", id 128). "Store" and
// "AcceptExternal" are bits 0 and 1 of one flag byte.
class TSelector : public TPXXMLObject, public TSignalProvidingObject, public ISelector, public Bo_ns::IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSelector";
    static constexpr const char16_t* XMLClassKey = u"TSelector";
    // Audio-id kind of the selector's signals.
    static constexpr uint32_t SignalKind = 16;

    explicit TSelector(Bo_ns::IBlockObject* Parent);
    ~TSelector() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Sel"; }
    uint32_t GetEditFlags() override { return 1; }
    // "Sel <place in the list from 1, 0 outside a list> <label>".
    UnicodeString GetDisplayName() override;
    using TPXObject::GetName;
    // With the device: "<device>.<name>".
    UnicodeString GetName(bool WithDevice);
    // From another selector: label, sources, lock logic, list, mixer, label id and flags; never its
    // number or its signals.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // A fresh number and the two signals (the provider list is replaced); their release.
    virtual void InitProvidedIDs();
    virtual void ReleaseProvidedIDs();
    // Kind 16, format 1, two channels; the first without, the second with the flag.
    static std::array<TAudioIDCreationInfo, 2> CreationInfos();

    // ---- ISelector, IItemIDProviding
    ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    uint8_t GetFlags() const noexcept { return FFlags; }
    TAudioID& GetLeftSource() noexcept { return FLeft; }
    TAudioID& GetRightSource() noexcept { return FRight; }
    TLogicID& GetLockLogic() noexcept { return FLockLogic; }

private:
    TAudioID FLeft;
    TAudioID FRight;
    TLogicID FLockLogic;
    std::optional<Bo_ns::TItemIDProvider> FItemID;
    uint8_t FFlags = 0;
};

} // namespace Pxd_ns
