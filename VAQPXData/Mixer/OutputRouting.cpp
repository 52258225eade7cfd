// TOutputRouting: construction with its two properties, the stream and the name.
#include "VAQPXData/Mixer/OutputRouting.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Mixer/OutputFctParts.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t RoutingAudioFlags = 255;
// The audio-id kind whose channels name their routings by side.
constexpr int32_t RoutingSidedKind = 1;

} // namespace

TOutputRouting::TOutputRouting(IBlockObject* Parent) : TPXObject(Parent, 0, true, 0) {
    SetClassInfo(FindPXClassID("TOutputRouting"));
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Source", OFIDType(*this, u"PX5_AUDIOID", OFAudioRegister, u"Source", RoutingAudioFlags),
                 taccReadWrite, PresAudioID()),
        PropHeld(u"MuteLogics", AudioObjectTypeOf(*this, u"PX5_MUTELOGICBITS", *ttypUInt32)),
    };
    AddProperties(Props);
}

TOutputRouting::~TOutputRouting() = default;

IVAQClass* TOutputRouting::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TOutputRouting(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TOutputRouting::DoIOObject(TBlockFilter* Filter) {
    if (Filter->GetPropertyIO() == nullptr)
        return Filter->GetResult();
    IOProperties(Filter, pgFixed, true);
    return Filter->GetResult();
}

IAudioID* TOutputRouting::GetRoutingSourceID() {
    IVAQClass* Held = OFHeldObject(*this, u"Source");
    return Held != nullptr ? dynamic_cast<IAudioID*>(Held) : nullptr;
}

IAudioID* TOutputRouting::GetRoutingSource() {
    IAudioID* Source = GetRoutingSourceID();
    return Source != nullptr && Source->IsSet() ? Source : nullptr;
}

UnicodeString TOutputRouting::GetDisplayName() {
    IBaseDevice* Device = GetDevice();
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    ITBChannel* Channel = Audio != nullptr ? Audio->GetOutputRoutingChannel(this, 0) : nullptr;
    IPXObject* ChannelObject = Channel != nullptr ? Channel->GetChannelPXObject() : nullptr;
    if (ChannelObject == nullptr) {
        IAudioID* Source = GetRoutingSourceID();
        const uint32_t Value = Source != nullptr ? Source->GetAudioIDValue() : 0;
        return Platform::Format(u"Unknown: %08X", Value);
    }
    UnicodeString Text = ChannelObject->GetDisplayName();
    ISignalProvidingObject* Signals = Channel->GetChannelSignals();
    IAudioID* First = Signals != nullptr ? Signals->GetAudioID(0, 0) : nullptr;
    if (First != nullptr && First->GetType() == RoutingSidedKind)
        Text += GetID() % 2 == 0 ? u" L" : u" R";
    return Text;
}

} // namespace Pxd_ns
