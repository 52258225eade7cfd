// TOutputRouting: which signal feeds one physical output of a device and which mute logics mute it; its ID is the
// audio id of the output it serves.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>

namespace Pxd_ns {

// Lives in the audio section's list "&OutputRoutings". Its two properties, "Source" (an audio id) and "MuteLogics"
// (a set of the device's mute logics), are streamed by the property manager alone, without a "Values" group.
class TOutputRouting : public TPXObject, public IOutputRouting {
public:
    static constexpr const char* ClassName = "Pxd_ns::TOutputRouting";

    explicit TOutputRouting(Bo_ns::IBlockObject* Parent);
    ~TOutputRouting() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"OUT"; }
    // The text of the output channel it serves, with " L" or " R" by its ID when the channel's first audio id is
    // of kind 1; "Unknown: <source as 8 hex digits>" without such a channel.
    UnicodeString GetDisplayName() override;

    // ---- IOutputRouting
    IPXObject* GetRoutingPXObject() override { return this; }
    IAudioID* GetRoutingSource() override;
    IAudioID* GetRoutingSourceID() override;
    IPXObject* AsPXObject() override { return this; }
};

} // namespace Pxd_ns
