// What the mixer's lists share: the context of a mixer's redirector, the fader-channel configuration caption, and for
// the two fader-assignment lists the faders and fader channels they hand each other as item ids, found again among the
// live objects of a device.
#pragma once

#include "Platform/UnicodeString.h"

namespace Bo_ns {
class IBlockObject;
class IItemIDProvider;
class IVAQClass;
class TListObject;
} // namespace Bo_ns

namespace EC_ns {
class TVAQEditCtrlDragObject;
}

namespace Pxd_ns {

class IBaseDevice;
class IFader;
class IFaderCh;
class IPXRedirector;
class IVirtualMixer;

// The item id an entry carries: an item id as it is, a fader or fader channel row by its own item id; else null.
Bo_ns::IItemIDProvider* ItemIDOfEntry(const Bo_ns::TListObject& Entry);
// The item id of the drag's single object; null for none or several objects.
Bo_ns::IItemIDProvider* DraggedItemID(EC_ns::TVAQEditCtrlDragObject* Drag);
// The device's fader channel or fader whose item id is the one given (as the provider, or as its class identity, the
// form an action parameter keeps), or null. The given pointer is only compared with those of the live objects, never
// followed, so an item id of a deleted object finds nothing.
IFaderCh* FaderChOfItem(IBaseDevice* Device, const Bo_ns::IItemIDProvider* Item);
IFaderCh* FaderChOfItem(IBaseDevice* Device, const Bo_ns::IVAQClass* Item);
IFader* FaderOfItem(IBaseDevice* Device, const Bo_ns::IItemIDProvider* Item);
IFader* FaderOfItem(IBaseDevice* Device, const Bo_ns::IVAQClass* Item);

// The context as a mixer's redirector, and that redirector's mixer (each null when it is none); whether either changed.
bool TakeMixerRedirector(Bo_ns::IBlockObject* Context, IPXRedirector*& List, IVirtualMixer*& Mixer);
// The mixer an offered context leads to: a fader's mixer, a redirector's parent mixer, a device's first mixer; null
// for anything else.
IVirtualMixer* MixerOfAssignContext(Bo_ns::IBlockObject* Context);
// The mixer's device, or null.
IBaseDevice* DeviceOfMixer(IVirtualMixer* Mixer);
// `<type name> "<display name>", <mixer name> Fader Channel Configuration`; without a mixer "Fader Channel
// Configuration (context object invalid)".
UnicodeString FaderChannelCaption(IVirtualMixer* Mixer);
// The fader channel's name (its label, or the default one).
UnicodeString FaderChName(IFaderCh* Channel);
// The fader channel's layer: the fader that holds it, or null.
IFader* FaderOfChannel(IFaderCh* Channel);

} // namespace Pxd_ns
