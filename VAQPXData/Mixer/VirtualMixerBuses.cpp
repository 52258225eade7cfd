// TVirtualMixer: inserting and deleting its sum buses and clean feeds in the device's lists.
#include "VAQPXData/Mixer/VirtualMixer.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t MixerBusWarning = 0x2003;
// The bus type a delete by ID takes from the clean-feed list; types below it are the sum-bus list's.
constexpr int32_t CleanFeedType = 3;
// The bus format of a new bus, and those of a new clean feed.
constexpr int32_t StereoFormat = 1;
constexpr int32_t MonoFormat = 0;

} // namespace

// Adds a new element to the list under the list's lowest free ID; null when the list makes none.
IBlockObject* MixerAddWithFreeID(IBOBaseVector& List) {
    IIDSpace* Space = List.GetIDSpaceIntf();
    const uint32_t Free = Space != nullptr ? Space->GetLowestUniqueID(0) : List.Size();
    IBlockObject* Element = List.Add(InvalidIndex);
    if (Element == nullptr)
        return nullptr;
    Element->ClearID();
    Element->SetID(Free, sidNotify);
    return Element;
}

namespace {

// Makes the new bus a member of the mixer, lets its signal provider follow and gives it the format.
void AdoptBus(ISumBus& Bus, uint8_t Mixer, int32_t Format) {
    if (IVirtualMixerVirtualChild* Child = Bus.AsVirtualMixerVirtualChild())
        Child->SetMixerID(Mixer);
    if (ISignalProvidingObject* Signals = Bus.AsSignalProvidingObject())
        Signals->UpdateAudioIDProviders();
    Bus.SetBusFormat(Format);
}

} // namespace

IBOBaseVector* TVirtualMixer::GetDeviceBusList(bool CleanFeeds) {
    IBaseDevice* Device = GetDevice();
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    if (Audio == nullptr)
        return nullptr;
    return CleanFeeds ? Audio->GetCleanFeeds() : Audio->GetPgmBuses();
}

void TVirtualMixer::RecordBusStep(IBOBaseVector& List, const char16_t* Caption) {
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(List.GetBlockObjectIntf2(), Caption, u"", u"");
}

ISumBus* TVirtualMixer::InsertBus() {
    IBOBaseVector* List = GetDeviceBusList(false);
    if (List == nullptr)
        return nullptr;
    RecordBusStep(*List, u"Insert PFL/PGM/AUX Bus");
    IBlockObject* Element = MixerAddWithFreeID(*List);
    auto* Bus = Element != nullptr ? dynamic_cast<ISumBus*>(Element) : nullptr;
    if (Bus == nullptr) {
        VAQLog(MixerBusWarning, u"TVirtualMixer %s: the sum-bus list made no bus", GetLabel());
        return nullptr;
    }
    // The bus takes the last position's number; a list read with gaps may have given that number to another bus
    // already, and then the free number stays, so that no two buses share one.
    const uint32_t Last = List->Size() - 1;
    if (Element->GetID() != Last) {
        IIDSpace* Space = List->GetIDSpaceIntf();
        if (Space != nullptr && Space->HasID(Last))
            VAQLog(MixerBusWarning, u"TVirtualMixer %s: bus ID %u is taken; the new bus keeps ID %u", GetLabel(), Last,
                   Element->GetID());
        else
            Element->SetID(Last, sidNotify);
    }
    AdoptBus(*Bus, GetMixerNumber(), StereoFormat);
    return Bus;
}

ICleanFeedBus* TVirtualMixer::InsertCleanFeed(bool Stereo, IFaderCh* Channel) {
    IBOBaseVector* List = GetDeviceBusList(true);
    if (List == nullptr)
        return nullptr;
    RecordBusStep(*List, u"Insert N-1");
    IBlockObject* Element = MixerAddWithFreeID(*List);
    auto* Feed = Element != nullptr ? dynamic_cast<ICleanFeedBus*>(Element) : nullptr;
    ISumBus* Bus = Feed != nullptr ? Feed->AsSumBus() : nullptr;
    if (Bus == nullptr) {
        VAQLog(MixerBusWarning, u"TVirtualMixer %s: the clean-feed list made no clean feed", GetLabel());
        return nullptr;
    }
    List->RecalcIDs(0);
    AdoptBus(*Bus, GetMixerNumber(), Stereo ? StereoFormat : MonoFormat);
    // Without a channel the source is the empty reference.
    Feed->SetCFSource(Channel != nullptr ? Channel->GetFaderChItemIDProvider() : nullptr);
    return Feed;
}

int32_t TVirtualMixer::DeleteBus(int32_t ID, int32_t Type) {
    if (ID < 0 || Type < 0 || Type > CleanFeedType)
        return 0;
    const bool CleanFeed = Type == CleanFeedType;
    IBOBaseVector* List = GetDeviceBusList(CleanFeed);
    IBlockObject* Element = List != nullptr ? List->GetByID(static_cast<uint32_t>(ID)) : nullptr;
    if (Element == nullptr)
        return 0;
    RecordBusStep(*List, CleanFeed ? u"Delete CF Bus" : u"Delete PFL/PGM/AUX Bus");
    if (CleanFeed)
        if (auto* Feed = dynamic_cast<ICleanFeedBus*>(Element))
            Feed->SetCFSource(nullptr);
    List->Delete(Element);
    List->RecalcIDs(0);
    return 1;
}

} // namespace Pxd_ns
