// The contexts, captions and items the mixer's lists share.
#include "VAQPXLogic/Mixer/MixerLists.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/PX/ListControllerShape.h"

namespace Pxd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;
using Bo_ns::IItemIDProvider;

namespace {

IAudio* AudioOf(IBaseDevice* Device) {
    return Device != nullptr ? Device->GetDeviceAudio() : nullptr;
}

// The first element of the list whose key (its item id, or that item id's class identity) is the one given, as T.
template <class T, class K, class F>
T* FindByItem(IBOBaseVector* List, const K* Item, F KeyOf) {
    if (List == nullptr || Item == nullptr)
        return nullptr;
    for (uint32_t Index = 0; Index < List->Size(); ++Index) {
        IBlockObject* Element = List->GetByIndex(Index);
        auto* Object = Element != nullptr ? dynamic_cast<T*>(Element) : nullptr;
        if (Object != nullptr && KeyOf(*Object) == Item)
            return Object;
    }
    return nullptr;
}

const Bo_ns::IVAQClass* ClassOf(IItemIDProvider* Provider) {
    return Provider != nullptr ? Provider->AsClass() : nullptr;
}

IBOBaseVector* FaderChsOf(IBaseDevice* Device) {
    IAudio* Audio = AudioOf(Device);
    return Audio != nullptr ? Audio->GetFaderChs() : nullptr;
}

IBOBaseVector* FadersOf(IBaseDevice* Device) {
    IAudio* Audio = AudioOf(Device);
    return Audio != nullptr ? Audio->GetFaders() : nullptr;
}

} // namespace

IItemIDProvider* ItemIDOfEntry(const Bo_ns::TListObject& Entry) {
    if (Entry.IsType(typeid(IItemIDProvider)))
        return Entry.GetObject<IItemIDProvider>();
    Bo_ns::IVAQEditObject* Row = Entry.GetEditObject();
    if (auto* Fader = Row != nullptr ? dynamic_cast<IFader*>(Row) : nullptr)
        return Fader->GetItemIDProvider();
    if (auto* Channel = Row != nullptr ? dynamic_cast<IFaderCh*>(Row) : nullptr)
        return Channel->GetFaderChItemIDProvider();
    return nullptr;
}

IItemIDProvider* DraggedItemID(EC_ns::TVAQEditCtrlDragObject* Drag) {
    if (Drag == nullptr || Drag->GetDragSrcObjs().size() != 1)
        return nullptr;
    return ItemIDOfEntry(Drag->GetDragSrcObjs()[0]);
}

IFaderCh* FaderChOfItem(IBaseDevice* Device, const IItemIDProvider* Item) {
    return FindByItem<IFaderCh>(FaderChsOf(Device), Item,
                                [](IFaderCh& Channel) { return Channel.GetFaderChItemIDProvider(); });
}

IFaderCh* FaderChOfItem(IBaseDevice* Device, const Bo_ns::IVAQClass* Item) {
    return FindByItem<IFaderCh>(FaderChsOf(Device), Item,
                                [](IFaderCh& Channel) { return ClassOf(Channel.GetFaderChItemIDProvider()); });
}

IFader* FaderOfItem(IBaseDevice* Device, const IItemIDProvider* Item) {
    return FindByItem<IFader>(FadersOf(Device), Item, [](IFader& Fader) { return Fader.GetItemIDProvider(); });
}

IFader* FaderOfItem(IBaseDevice* Device, const Bo_ns::IVAQClass* Item) {
    return FindByItem<IFader>(FadersOf(Device), Item, [](IFader& Fader) { return ClassOf(Fader.GetItemIDProvider()); });
}

bool TakeMixerRedirector(IBlockObject* Context, IPXRedirector*& List, IVirtualMixer*& Mixer) {
    bool Changed = false;
    auto* Redirector = Context != nullptr ? dynamic_cast<IPXRedirector*>(Context) : nullptr;
    if (Redirector != List) {
        List = Redirector;
        Changed = true;
    }
    IBlockObject* Parent = List != nullptr ? List->AsBlockObject()->GetParent() : nullptr;
    auto* Owner = Parent != nullptr ? dynamic_cast<IVirtualMixer*>(Parent) : nullptr;
    if (Owner != Mixer) {
        Mixer = Owner;
        Changed = true;
    }
    return Changed;
}

IVirtualMixer* MixerOfAssignContext(IBlockObject* Context) {
    if (Context == nullptr)
        return nullptr;
    if (auto* Fader = dynamic_cast<IFader*>(Context)) {
        IVirtualMixerVirtualChild* Child = Fader->AsVirtualMixerChild();
        return Child != nullptr ? Child->GetVirtualMixer() : nullptr;
    }
    if (auto* Redirector = dynamic_cast<IPXRedirector*>(Context)) {
        IBlockObject* Parent = Redirector->AsBlockObject()->GetParent();
        return Parent != nullptr ? dynamic_cast<IVirtualMixer*>(Parent) : nullptr;
    }
    if (auto* Device = dynamic_cast<IBaseDevice*>(Context))
        return Device->GetVirtualMixerAt(0);
    return nullptr;
}

IBaseDevice* DeviceOfMixer(IVirtualMixer* Mixer) {
    IPXObject* Object = Mixer != nullptr ? Mixer->GetPXObject() : nullptr;
    return Object != nullptr ? Object->GetDevice() : nullptr;
}

UnicodeString FaderChannelCaption(IVirtualMixer* Mixer) {
    if (Mixer == nullptr)
        return u"Fader Channel Configuration (context object invalid)";
    return ListTypeCaption(Mixer->GetPXObject(), Mixer->GetMixerName() + u" Fader Channel Configuration");
}

UnicodeString FaderChName(IFaderCh* Channel) {
    IPXObject* Object = Channel != nullptr ? Channel->AsPXObject() : nullptr;
    auto* Edit = Object != nullptr ? dynamic_cast<Bo_ns::IVAQEditObject*>(Object->AsBlockObject()) : nullptr;
    return Edit != nullptr ? Edit->GetLabel() : UnicodeString();
}

IFader* FaderOfChannel(IFaderCh* Channel) {
    uint32_t Layer = 0;
    return Channel != nullptr ? Channel->FindFaderOfChannel(Layer) : nullptr;
}

} // namespace Pxd_ns
