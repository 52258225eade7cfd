#include "VAQPXData/Base/ValueFilters.h"

#include "Platform/Encoding.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/IDFilterHelpers.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <typeinfo>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

using IDFilterHelp::AsPX;
using IDFilterHelp::CandidateID;
using IDFilterHelp::DeviceOf;
using IDFilterHelp::ProvidingObject;
using IDFilterHelp::ReadNumber;
using IDFilterHelp::Safely;

bool IsKeyWithFunction(IBlockObject* Owner, int32_t Function) {
    int32_t Value = 0;
    return CachedCast<IKey>(Owner) != nullptr && ReadNumber(Owner, u"FunctionID", Value) && Value == Function;
}

// The first virtual-mixer child and the first virtual mixer met walking up from the object.
struct TMixerPlace {
    IVirtualMixerVirtualChild* Child = nullptr;
    IVirtualMixer* Mixer = nullptr;
};
TMixerPlace MixerPlaceOf(IBlockObject* Object) {
    TMixerPlace Place;
    int Guard = 0;
    for (IBlockObject* Up = Object; Up != nullptr && Guard < 1000; ++Guard) {
        if (Place.Child == nullptr)
            Place.Child = CachedCast<IVirtualMixerVirtualChild>(Up);
        if (Place.Mixer == nullptr)
            Place.Mixer = CachedCast<IVirtualMixer>(Up);
        if (Place.Child != nullptr && Place.Mixer != nullptr)
            break;
        IPXObject* PXO = AsPX(Up);
        Up = PXO != nullptr ? PXO->GetTreeParent() : nullptr;
    }
    return Place;
}

// The result code -5 of a refused value in a plain check of a project read from data before 8.99.0.0.
void MarkOldRefusal(IBlockObject* Owner, TIDFilterResult* Result) {
    if (Result == nullptr || Result->Mode != 0)
        return;
    IPXObject* PXO = AsPX(Owner);
    IPXProject* Project = PXO != nullptr ? PXO->GetProject() : nullptr;
    if (Project == nullptr)
        return;
    const uint32_t Version = Project->GetFileVersion() & ~0x40u;
    if (Version != 0 && Version < 0x08630000u)
        Result->Status = -5;
}

} // namespace

// ---- common tests

bool IsDefaultEntry(IItemIDProvider* Candidate, const TObjectIDSchema* Schema) {
    return TObjectIDFilter::IsUnassignedDefault(Candidate, Schema);
}

bool IsSameDevice(IBlockObject* Owner, IItemIDProvider* Candidate) {
    IPXObject* A = AsPX(Owner);
    IPXObject* B = AsPX(ProvidingObject(Candidate));
    if (A == nullptr || B == nullptr)
        return false;
    return A->GetDevice() == B->GetDevice();
}

bool IsSameMixer(IBlockObject* Owner, IItemIDProvider* Candidate) {
    if (!IsSameDevice(Owner, Candidate))
        return false;
    const TMixerPlace A = MixerPlaceOf(Owner);
    const TMixerPlace B = MixerPlaceOf(ProvidingObject(Candidate));
    if (A.Child != nullptr && B.Child != nullptr && A.Child->GetMixerID() == B.Child->GetMixerID())
        return true;
    if (A.Mixer != nullptr && A.Mixer == B.Mixer)
        return true;
    if (A.Mixer != nullptr && B.Child != nullptr && A.Mixer->GetMixerNumber() == B.Child->GetMixerID())
        return true;
    if (B.Mixer != nullptr && A.Child != nullptr && B.Mixer->GetMixerNumber() == A.Child->GetMixerID())
        return true;
    return false;
}

// ---- device and mixer

bool TDeviceObjFilter::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                              TIDFilterResult*) const {
    return Safely([&] { return IsDefaultEntry(Candidate, Schema) || IsSameDevice(Owner, Candidate); });
}
UnicodeString TDeviceObjFilter::Describe() const {
    return u"Filtering objects of different devices.";
}

bool TMixerObjFilter::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                             TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        if (CandidateID(Candidate) == 250)
            return IsKeyWithFunction(Owner, 2310);
        return IsSameMixer(Owner, Candidate);
    });
}
UnicodeString TMixerObjFilter::Describe() const {
    return u"Filtering objects of different mixers.";
}

bool TMixerSelect::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                          TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        if (CandidateID(Candidate) == 250) {
            if (IsKeyWithFunction(Owner, 2310))
                return true;
            ITFTControl* TFT = CachedCast<ITFTControl>(Owner);
            return TFT != nullptr && TFT->GetElemType() == 31;
        }
        return IsSameDevice(Owner, Candidate);
    });
}
UnicodeString TMixerSelect::Describe() const {
    return u"Filtering mixer IDs";
}

bool TAMXGroupFilter::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                             TIDFilterResult*) const {
    return Safely([&] { return !IsDefaultEntry(Candidate, Schema) && IsSameMixer(Owner, Candidate); });
}
UnicodeString TAMXGroupFilter::Describe() const {
    return u"Filtering Automix Groups";
}

// ---- faders

UnicodeString TFaderChsOfDevice::Describe() const {
    return u"Filtering fader channels for those of being member of the same device as the context object.";
}

bool TFaderChsOfMixer::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                              TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        IFaderCh* Fader = CachedCast<IFaderCh>(ProvidingObject(Candidate));
        const TMixerPlace Place = MixerPlaceOf(Owner);
        return Fader != nullptr && Place.Child != nullptr && Fader->GetFaderMixerNumber() == Place.Child->GetMixerID();
    });
}
UnicodeString TFaderChsOfMixer::Describe() const {
    return u"Filtering fader channels for those of being member of the same mixer as the context object.";
}

bool TFaderSelect::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                          TIDFilterResult* Result) const {
    return Safely([&] {
        const bool Included = CandidateID(Candidate) < 252 && IsSameDevice(Owner, Candidate);
        if (!Included)
            MarkOldRefusal(Owner, Result);
        return Included;
    });
}
UnicodeString TFaderSelect::Describe() const {
    return u"Filtering PFader Values for those of specifiing a real PFader";
}

bool TUnitPFaderSelect::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                               TIDFilterResult* Result) const {
    return Safely([&] {
        const uint32_t ID = CandidateID(Candidate);
        bool Included = false;
        if (ID == 255) {
            IIOUnit* Unit = CachedCast<IIOUnit>(Owner);
            IPXHWDBPort* Port = GetHWDBPort();
            bool HasFader = true;
            if (Unit != nullptr && Port != nullptr &&
                Port->GetPartProperty(Unit->GetPartNumber(), Unit->GetPartMode(), u"HasFader", HasFader))
                Included = !HasFader;
        } else {
            Included = ID <= 251 && IsSameDevice(Owner, Candidate);
        }
        if (!Included)
            MarkOldRefusal(Owner, Result);
        return Included;
    });
}
UnicodeString TUnitPFaderSelect::Describe() const {
    return u"Filtering PFader Values for those of specifiing a real PFader or Control Mode";
}

// ---- buses

bool TFilterBusType::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                            TIDFilterResult*) const {
    return Safely([&] {
        ISumBus* Bus = CachedCast<ISumBus>(Owner);
        if (Bus == nullptr)
            return false;
        const uint32_t Type = CandidateID(Candidate);
        if (Type == 99)
            return false;
        return (Type == 3) == (Bus->GetBusType() == 3);
    });
}
UnicodeString TFilterBusType::Describe() const {
    return u"Filtering buses where Object and reference are both of CF or both of (AUX or PGM or PFL)";
}

bool TFilterBusTypeNoPGM::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                 TIDFilterResult* Result) const {
    return Safely(
        [&] { return CandidateID(Candidate) != 0 && TFilterBusType::Accept(Owner, Candidate, Schema, Result); });
}
UnicodeString TFilterBusTypeNoPGM::Describe() const {
    return u"Filtering buses where Object and reference are both of CF or both of (AUX or PFL) and NOT PGM";
}

bool TFilterBusNr::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                          TIDFilterResult*) const {
    return Safely([&] {
        IPXObject* PXO = AsPX(Owner);
        if (PXO == nullptr)
            return false;
        const char16_t* Limit = nullptr;
        if (ISumBus* Bus = CachedCast<ISumBus>(Owner)) {
            switch (Bus->GetBusType()) {
            case 0:
                Limit = u"RESOURCE.MAX_PGM_BUSES";
                break;
            case 1:
                Limit = u"RESOURCE.MAX_BUSES";
                break;
            case 2:
                Limit = u"RESOURCE.MAX_PFL_BUSES";
                break;
            case 3:
                Limit = u"RESOURCE.MAX_CLEANFEEDS";
                break;
            default:
                return false;
            }
        } else if (CachedCast<IKey>(Owner) != nullptr || CachedCast<ITFTControl>(Owner) != nullptr ||
                   PXO->GetTypeTag() == u"CLASS_PX5_ENCFCTNSET") {
            Limit = u"RESOURCE.MAX_BUSES";
        } else {
            return false;
        }
        const int32_t Max = PXO->GetConst(Limit, nullptr, 0, 0);
        return Max > 0 && CandidateID(Candidate) < uint32_t(Max);
    });
}
UnicodeString TFilterBusNr::Describe() const {
    return u"Filtering for valid bus numbers.";
}

// ---- DSP, levels, resources

bool TFilterDSPDelay::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                             TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        IFixedProc* Proc = CachedCast<IFixedProc>(ProvidingObject(Candidate));
        if (Proc == nullptr || !IsSameDevice(Owner, Candidate))
            return false;
        const int32_t Function = Proc->GetFixedProcFunction();
        return Function == 22 || Function == 23;
    });
}
UnicodeString TFilterDSPDelay::Describe() const {
    return u"Filtering FixedProc of type Delay.";
}

bool TFilterDSPDeviceNr::Accept(IBlockObject*, IItemIDProvider* Candidate, const TObjectIDSchema*,
                                TIDFilterResult*) const {
    return Safely([&] { return Candidate != nullptr && CandidateID(Candidate) == 0; });
}
UnicodeString TFilterDSPDeviceNr::Describe() const {
    return u"Filtering DSP Device number.";
}

bool TFilterDSPEQNr::Accept(IBlockObject*, IItemIDProvider* Candidate, const TObjectIDSchema*, TIDFilterResult*) const {
    return Safely([&] { return Candidate != nullptr && CandidateID(Candidate) < 4; });
}
UnicodeString TFilterDSPEQNr::Describe() const {
    return u"Filtering DSP EQ number.";
}

bool TFilterVCAAll::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                           TIDFilterResult*) const {
    return Safely([&] {
        if (Candidate == nullptr)
            return false;
        if (CandidateID(Candidate) != 255)
            return true;
        return CachedCast<IKey>(Owner) == nullptr || IsKeyWithFunction(Owner, 8973);
    });
}
UnicodeString TFilterVCAAll::Describe() const {
    return u"Filtering VCA All";
}

bool TFilterPNGResource::Accept(IBlockObject*, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                TIDFilterResult*) const {
    return Safely(
        [&] { return Candidate != nullptr && (IsDefaultEntry(Candidate, Schema) || CandidateID(Candidate) != 1000); });
}
UnicodeString TFilterPNGResource::Describe() const {
    return u"Filter non-PNGs";
}

bool TFilterLVFormat::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                             TIDFilterResult*) const {
    return Safely([&] {
        if (CachedCast<ILevelDetect>(Owner) == nullptr || Candidate == nullptr)
            return false;
        if (CandidateID(Candidate) <= 1)
            return true;
        int32_t Mode = 0;
        return ReadNumber(Owner, u"Mode", Mode) && Mode == 2;
    });
}
UnicodeString TFilterLVFormat::Describe() const {
    return UnicodeString();
}

bool TFilterFontTypes::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                              TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        if (Candidate == nullptr)
            return false;
        IKey* Key = CachedCast<IKey>(Owner);
        const int32_t KeyKind = Key != nullptr ? static_cast<int32_t>(Key->GetKeyType()) : -1;
        if (KeyKind == 11)
            return true;
        int32_t Intention = 0;
        if (!ReadNumber(ProvidingObject(Candidate), u"Intention", Intention))
            return false;
        const bool FaderFonts = CachedCast<ITFTControl>(Owner) != nullptr || KeyKind == 8;
        return Intention == (FaderFonts ? 0 : 1);
    });
}
UnicodeString TFilterFontTypes::Describe() const {
    return u"Filtering font types.";
}

bool TFilterCombinedLogicNr::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                    TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return CachedCast<IKey>(Owner) == nullptr || IsKeyWithFunction(Owner, 8970);
        IPXObject* Provider = AsPX(ProvidingObject(Candidate));
        if (Provider == nullptr)
            return false;
        const int32_t Max = Provider->GetConst(u"MAX_COMBINED_LOGICS", nullptr, 0, 0);
        return Max > 0 && Candidate->GetID() < uint32_t(Max);
    });
}
UnicodeString TFilterCombinedLogicNr::Describe() const {
    return u"Filtering Combined Logic Number.";
}

bool TDevicesCloneDraftCapable::Accept(IBlockObject*, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                       TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        IBlockObject* Provider = ProvidingObject(Candidate);
        if (Candidate == nullptr || (Provider == nullptr && Candidate->GetID() == 254))
            return false;
        IBaseDevice* Device = CachedCast<IBaseDevice>(Provider);
        return Device != nullptr && Device->GetDeviceKind() == 7;
    });
}
UnicodeString TDevicesCloneDraftCapable::Describe() const {
    return u"Filtering devices which are capable to act as Clone Draft.";
}

bool TFilterTFTViewStrips::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                                  TIDFilterResult*) const {
    return Safely([&] {
        if (Candidate == nullptr)
            return false;
        if (Candidate->GetID() == 4)
            return true;
        IPXObject* PXO = AsPX(Owner);
        if (CachedCast<IIOUnit>(Owner) == nullptr || PXO == nullptr)
            return false;
        IBaseDevice* Device = PXO->GetDevice();
        IIOUnit* Controller = Device != nullptr ? Device->GetUnitForResource(u"CONTROLLER") : nullptr;
        auto* ControllerPX = Controller != nullptr ? dynamic_cast<IPXObject*>(Controller) : nullptr;
        return ControllerPX != nullptr &&
               ControllerPX->GetConst(u"RESOURCE.ENABLE_VARIABLE_TFT_FADER_STRIPS", nullptr, 0, 0) == 1;
    });
}
UnicodeString TFilterTFTViewStrips::Describe() const {
    return u"Filter number of Filterstrips by device core type.";
}

bool TFilterActOn::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                          TIDFilterResult* Result) const {
    return Safely([&] {
        if (Candidate == nullptr)
            return false;
        if (CachedCast<IKey>(Owner) == nullptr && CachedCast<ITFTControl>(Owner) == nullptr)
            return true;
        const uint32_t ID = Candidate->GetID();
        bool Included = ID == 1 || ID > 2;
        if (!Included) {
            IPXObject* PXO = AsPX(Owner);
            IBaseDevice* Device = PXO != nullptr ? PXO->GetDevice() : nullptr;
            Included = Device != nullptr && Device->CountSumBuses(ID == 0 ? 0 : 3) > 0;
        }
        if (!Included)
            MarkOldRefusal(Owner, Result);
        return Included;
    });
}
UnicodeString TFilterActOn::Describe() const {
    return u"Filtering ActOn options (Keys/TFT elements)";
}

// ---- devices

namespace {

// The device that provides the candidate; null for the static entries and other objects.
IBaseDevice* CandidateDevice(IItemIDProvider* Candidate) {
    return CachedCast<IBaseDevice>(ProvidingObject(Candidate));
}

bool IsStaticEntry(IItemIDProvider* Candidate, uint32_t ID) {
    return Candidate != nullptr && ProvidingObject(Candidate) == nullptr && Candidate->GetID() == ID;
}

int32_t DeviceConst(IBaseDevice* Device, const char16_t* Name) {
    auto* PXO = dynamic_cast<IPXObject*>(Device);
    return PXO != nullptr ? PXO->GetConst(Name, nullptr, 0, 0) : 0;
}

} // namespace

bool TDevicesTalkMatrixCapable::AllowsInNetwork(IBaseDevice* Device) const {
    return Device->AllowTalkbackMatrix();
}
bool TDevicesGlobalResMasterCapable::AllowsInNetwork(IBaseDevice* Device) const {
    return Device->AllowResource();
}

bool TDevicesTalkMatrixCapable::Accept(IBlockObject*, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                       TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        IBaseDevice* Device = CandidateDevice(Candidate);
        if (Device == nullptr || Device->GetDeviceKind() == 4)
            return false;
        return Device->IsInConsoleNetwork() ? AllowsInNetwork(Device) : DeviceConst(Device, ConstantName()) != 0;
    });
}
UnicodeString TDevicesTalkMatrixCapable::Describe() const {
    return u"Filtering devices which are capable to act as Talkback Matrix Controller.";
}
UnicodeString TDevicesGlobalResMasterCapable::Describe() const {
    return u"Filtering devices which are capable to act as Global resource controller.";
}

bool TDevicesGlobalLabelEmberSrc::Accept(IBlockObject*, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                         TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        IBaseDevice* Device = CandidateDevice(Candidate);
        return Device != nullptr && Device->GetDeviceKind() != 4 && Device->CountUnitsOfType(0x1F3F) > 0;
    });
}
UnicodeString TDevicesGlobalLabelEmberSrc::Describe() const {
    return u"Filtering devices which are capable to act as controller for Global labels with Ember-source.";
}

bool TDevicesGlobalLabelCapable::Accept(IBlockObject*, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                        TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema) || IsStaticEntry(Candidate, 254))
            return true;
        IBaseDevice* Device = CandidateDevice(Candidate);
        return Device != nullptr &&
               Device->CountGlobalLabels() < DeviceConst(Device, u"Resource.MAX_DEVICE_GLOBAL_LABELS");
    });
}
UnicodeString TDevicesGlobalLabelCapable::Describe() const {
    return UnicodeString();
}

// ---- global resources

bool TFilterSubscriberOwner::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                    TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        int32_t OwnerResource = 0;
        if (CachedCast<IKey>(Owner) != nullptr) {
            if (!ReadNumber(Owner, u"GlobalResID", OwnerResource))
                return false;
        } else if (IGlobalResource* Resource = CachedCast<IGlobalResource>(Owner)) {
            OwnerResource = int32_t(Resource->GetGlobalResourceID());
        }
        if (OwnerResource == 0)
            return false;
        ISubscriber* Subscriber = CachedCast<ISubscriber>(ProvidingObject(Candidate));
        IGlobalResource* Resource = Subscriber != nullptr ? Subscriber->GetGlobalResource() : nullptr;
        return Resource != nullptr && Resource->GetGlobalResourceID() == uint32_t(OwnerResource);
    });
}
UnicodeString TFilterSubscriberOwner::Describe() const {
    return u"Filtering global resource subscribers.";
}

// ---- buses, continued

bool TFaderChsCFCapable::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                                TIDFilterResult*) const {
    return Safely([&] {
        if (IsDefaultEntry(Candidate, Schema))
            return true;
        ISumBus* Bus = CachedCast<ISumBus>(Owner);
        IBlockObject* Provider = ProvidingObject(Candidate);
        IFaderCh* Fader = CachedCast<IFaderCh>(Provider);
        if (Bus == nullptr || Fader == nullptr)
            return false;
        IVirtualMixer* Mixer = Bus->GetBusMixer();
        if (Mixer != nullptr && IsSameDevice(Owner, Candidate) &&
            Mixer->GetMixerNumber() == Fader->GetFaderMixerNumber() && Mixer->AdmitsCleanFeedSource(AsPX(Provider)))
            return true;
        int32_t Current = 0;
        return ReadNumber(Owner, u"CFSource", Current) && uint32_t(Current) == Candidate->GetID();
    });
}
UnicodeString TFaderChsCFCapable::Describe() const {
    return u"Filtering fader channels for those of being capable to act as cleanfeed.";
}

bool TBusSignalTypesAllowed::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                                    TIDFilterResult*) const {
    return Safely([&] {
        if (Candidate == nullptr || CachedCast<ISumBus>(Owner) == nullptr)
            return false;
        const uint32_t ID = Candidate->GetID();
        IBaseDevice* Device = DeviceOf(Owner);
        if (Device != nullptr && Device->IsBusTypeAllowed(int32_t(ID)))
            return true;
        int32_t Current = 0;
        return ReadNumber(Owner, u"SignalType", Current) && uint32_t(Current) == ID;
    });
}
UnicodeString TBusSignalTypesAllowed::Describe() const {
    return u"Filtering bus signal types for those of being allowed for the device and the bus type.";
}

bool TFilterPgmBusNr::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                             TIDFilterResult*) const {
    return Safely([&] {
        IPXObject* PXO = AsPX(Owner);
        if (Candidate == nullptr || PXO == nullptr)
            return false;
        if (CachedCast<IKey>(Owner) == nullptr && CachedCast<ITFTControl>(Owner) == nullptr &&
            PXO->GetTypeTag() != u"CLASS_PX5_ENCFCTNSET")
            return false;
        IBaseDevice* Device = PXO->GetDevice();
        IIOUnit* Router = Device != nullptr ? Device->GetUnitForResource(u"ROUTER") : nullptr;
        const int32_t Fallback = Router != nullptr ? Router->GetPGMBusCount() : 0;
        const int32_t Max = PXO->GetConst(u"RESOURCE.MAX_PGM_BUSES", nullptr, Fallback, 0);
        return Max > 0 && Candidate->GetID() < uint32_t(Max);
    });
}
UnicodeString TFilterPgmBusNr::Describe() const {
    return u"Filtering for valid bus numbers.";
}

bool TFilterBusFormat::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                              TIDFilterResult*) const {
    return Safely([&] {
        ISumBus* Bus = CachedCast<ISumBus>(Owner);
        IBaseDevice* Device = DeviceOf(Owner);
        return Candidate != nullptr && Bus != nullptr && Device != nullptr &&
               Device->IsBusFormatAllowed(int32_t(Candidate->GetID()), Bus->GetBusType());
    });
}
UnicodeString TFilterBusFormat::Describe() const {
    return u"Filtering bus format types.";
}

bool TFilterDSPVarNr::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                             TIDFilterResult*) const {
    return Safely([&] {
        IPXXMLObject* XML = CachedCast<IPXXMLObject>(Owner);
        if (Candidate == nullptr || XML == nullptr)
            return false;
        const uint32_t ID = Candidate->GetID();
        if (ID <= 1)
            return true;
        return ID == 255 && Platform::SameTextInvariant(XML->GetXMLObjectClassName(), u"KeyFunction.OOVarLPHP");
    });
}
UnicodeString TFilterDSPVarNr::Describe() const {
    return u"Filtering DSP VarFilter number.";
}

// ---- palettes and colours

bool TPaletteFilter::Accept(IBlockObject*, IItemIDProvider* Candidate, const TObjectIDSchema* Schema,
                            TIDFilterResult* Result) const {
    return Safely([&] {
        const bool Included = Candidate != nullptr && Schema != nullptr && Candidate->GetID() != Schema->DefaultID;
        if (Result != nullptr)
            Result->Status = Included ? 1 : -6;
        return Included;
    });
}
UnicodeString TPaletteFilter::Describe() const {
    return u"Filter Color palettes";
}

namespace {

void LoadKeyTerms(std::u16string_view ListName, std::unordered_set<uint32_t>& IDs) {
    IDs.clear();
    IPXHWDBPort* Port = GetHWDBPort();
    std::vector<uint32_t> Terms;
    if (Port != nullptr && Port->GetKeyTerms(ListName, Terms))
        IDs.insert(Terms.begin(), Terms.end());
}

} // namespace

bool TFilterDSPMenu::Accept(IBlockObject*, IItemIDProvider* Candidate, const TObjectIDSchema*, TIDFilterResult*) const {
    return Safely([&] {
        if (Candidate == nullptr)
            return false;
        const uint32_t ID = Candidate->GetID();
        Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TFilterDSPMenu::Accept");
        if (!FLoaded) {
            LoadKeyTerms(FListName, FIDs);
            FLoaded = true;
        }
        return FIDs.count(ID) != 0;
    });
}
UnicodeString TFilterDSPMenu::Describe() const {
    return u"Filtering DSP menus for those of being listet in constructor provided 'ListName'";
}
void TFilterDSPMenu::Reset() {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TFilterDSPMenu::Reset");
    FIDs.clear();
    FLoaded = false;
}

UnicodeString TFilterAssistantTFTEncControls::Describe() const {
    return u"Filtering tft controls for those usable as TFT assistant encoder control";
}

const TColorCodeFilter::TCodeList* TColorCodeFilter::FindList(std::u16string_view ListName) const {
    {
        Vaqutil_ns::TBAutoLock Read(&FLock, 0, "TColorCodeFilter::Include");
        auto It = FLists.find(ListName);
        if (It != FLists.end())
            return It->second;
    }
    Vaqutil_ns::TBAutoLock Write(&FLock, 1, "TColorCodeFilter::Include");
    auto It = FLists.find(ListName);
    if (It == FLists.end()) {
        auto List = std::make_unique<TCodeList>();
        std::unordered_set<uint32_t> IDs;
        LoadKeyTerms(ListName, IDs);
        for (uint32_t ID : IDs) {
            if (ID < 256)
                List->Low.set(ID);
            else
                List->High.insert(ID);
        }
        FLoaded.push_back(std::move(List));
        It = FLists.emplace(std::u16string(ListName), FLoaded.back().get()).first;
    }
    return It->second;
}

bool TColorCodeFilter::InList(std::u16string_view ListName, uint32_t ID) const {
    return FindList(ListName)->Has(ID);
}

bool TColorCodeFilter::InList(std::atomic<const TCodeList*>& Fixed, std::u16string_view ListName, uint32_t ID) const {
    const TCodeList* List = Fixed.load(std::memory_order_acquire);
    if (List == nullptr) {
        // Remembered only while no reset came in between, so a list of the old database never
        // replaces the forgetting.
        List = FindList(ListName);
        Vaqutil_ns::TBAutoLock Read(&FLock, 0, "TColorCodeFilter::Include");
        auto It = FLists.find(ListName);
        if (It != FLists.end() && It->second == List)
            Fixed.store(List, std::memory_order_release);
    }
    return List->Has(ID);
}

namespace {

// The owner kinds the colour-code check tells apart, found once per dynamic type (one run-time
// cast per kind the first time, a table look-up after).
struct TColorOwner {
    IPXObject* PXO = nullptr;
    IColorRef* Ref = nullptr;
    IKey* Key = nullptr;
    bool AllCodes = false; // TFT controls, fader channels, wizard data, assistant pages
};

TColorOwner ColorOwnerOf(IBlockObject* Object) {
    TColorOwner Owner;
    if (Object == nullptr)
        return Owner;
    struct TEntry {
        const std::type_info* Type = nullptr;
        std::ptrdiff_t PXO = -1, Ref = -1, Key = -1;
        bool AllCodes = false;
    };
    thread_local std::array<TEntry, 32> Cache{};
    const std::type_info& Type = typeid(*Object);
    TEntry& E = Cache[(reinterpret_cast<std::uintptr_t>(&Type) >> 4) % Cache.size()];
    char* Whole = static_cast<char*>(dynamic_cast<void*>(Object));
    if (E.Type != &Type) {
        auto Offset = [&](auto* Cast) -> std::ptrdiff_t {
            return Cast != nullptr ? reinterpret_cast<char*>(Cast) - Whole : -1;
        };
        E.PXO = Offset(dynamic_cast<IPXObject*>(Object));
        E.Ref = Offset(dynamic_cast<IColorRef*>(Object));
        E.Key = Offset(dynamic_cast<IKey*>(Object));
        E.AllCodes = dynamic_cast<ITFTControl*>(Object) != nullptr || dynamic_cast<IFaderCh*>(Object) != nullptr ||
                     dynamic_cast<IWizardData*>(Object) != nullptr ||
                     dynamic_cast<IKeyCarrierAssistantPage*>(Object) != nullptr;
        E.Type = &Type;
    }
    if (E.PXO >= 0)
        Owner.PXO = reinterpret_cast<IPXObject*>(Whole + E.PXO);
    if (E.Ref >= 0)
        Owner.Ref = reinterpret_cast<IColorRef*>(Whole + E.Ref);
    if (E.Key >= 0)
        Owner.Key = reinterpret_cast<IKey*>(Whole + E.Key);
    Owner.AllCodes = E.AllCodes;
    return Owner;
}

} // namespace

bool TColorCodeFilter::Accept(IBlockObject* Owner, IItemIDProvider* Candidate, const TObjectIDSchema*,
                              TIDFilterResult*) const {
    return Safely([&] {
        if (Candidate == nullptr)
            return false;
        const uint32_t ID = Candidate->GetID();
        TColorOwner Kind = ColorOwnerOf(Owner);
        if (Kind.PXO == nullptr)
            return InList(FColorCodes, u"COLOR_CODES", ID);
        IPXObject* PXO = Kind.PXO;
        if (Kind.Ref != nullptr) {
            PXO = Kind.Ref->GetColorParent();
            if (PXO == nullptr)
                return false;
            Kind = ColorOwnerOf(PXO->AsBlockObject());
        }
        if (Kind.AllCodes)
            return true;
        if (IKey* Key = Kind.Key) {
            const UnicodeString TypeName = Key->GetPanelKeyTypeName();
            if (TypeName.IsEmpty())
                return InList(FKeyColors, u"KEY_COLORS", ID);
            IPXHWDBPort* Port = GetHWDBPort();
            bool UserColours = false;
            if (Port != nullptr && Port->GetKeyInfoProperty(TypeName, u"AllowUserdefColors", UserColours) &&
                UserColours)
                return true;
            thread_local std::u16string ListName;
            ListName.assign(TypeName).append(u".SupportedColors");
            return InList(ListName, ID);
        }
        IPXProject* Project = PXO->GetProject();
        return Project != nullptr && Project->GetGlobalData() == PXO;
    });
}
UnicodeString TColorCodeFilter::Describe() const {
    return u"Filtering color codes by config element.";
}

uint32_t TColorCodeFilter::GetDefaultID(IItemIDRefBase* Reference) const {
    try {
        IRegisteredValue* Value = Reference != nullptr ? Reference->AsRegisteredValue() : nullptr;
        IBlockObject* Holder = Value != nullptr ? Value->GetParent() : nullptr;
        if (CachedCast<ITFTControl>(Holder) != nullptr) {
            IPXHWDBPort* Port = GetHWDBPort();
            int32_t Value = 0;
            if (Port != nullptr && Port->Evaluate(u"$KeyColorCode.kcYellow", AsPX(Holder), Value))
                return uint32_t(Value);
        }
        return TObjectIDFilter::GetDefaultID(Reference);
    } catch (...) {
        return 0;
    }
}

void TColorCodeFilter::Reset() {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TColorCodeFilter::Reset");
    FLists.clear();
    FColorCodes.store(nullptr, std::memory_order_release);
    FKeyColors.store(nullptr, std::memory_order_release);
}

// ---- the process-wide filters and their registration

TDeviceObjFilter& DeviceObjFilter() {
    static TDeviceObjFilter F;
    return F;
}
TMixerObjFilter& MixerObjFilter() {
    static TMixerObjFilter F;
    return F;
}
TMixerSelect& MixerSelectFilter() {
    static TMixerSelect F;
    return F;
}
TAMXGroupFilter& AMXGroupFilter() {
    static TAMXGroupFilter F;
    return F;
}
TFaderSelect& FaderSelectFilter() {
    static TFaderSelect F;
    return F;
}
TUnitPFaderSelect& UnitPFaderSelectFilter() {
    static TUnitPFaderSelect F;
    return F;
}
TPaletteFilter& PaletteFilter() {
    static TPaletteFilter F;
    return F;
}
TColorCodeFilter& ColorCodeFilter() {
    static TColorCodeFilter F;
    return F;
}
TFilterDSPMenu& DSPMenuFaderFilter() {
    static TFilterDSPMenu F(u"DSP_MENUS_FADER");
    return F;
}
TFilterDSPMenu& DSPMenuFaderPanelFilter() {
    static TFilterDSPMenu F(u"DSP_MENUS_FP");
    return F;
}
TFilterDSPMenu& DSPMenuAuxFilter() {
    static TFilterDSPMenu F(u"DSP_MENUS_AUX");
    return F;
}

namespace {
Vaqutil_ns::TSRWLock ClientsLock;
TFilterClients Clients;
} // namespace

namespace {
std::atomic<IHWDBClient*> ViewListClient{nullptr};
std::atomic<void (*)()> ViewListReset{nullptr};
} // namespace

void SetViewListFilters(const TViewListFilters& Filters) noexcept {
    ViewListClient.store(Filters.Client, std::memory_order_release);
    ViewListReset.store(Filters.Reset, std::memory_order_release);
}

TViewListFilters GetViewListFilters() noexcept {
    return {ViewListClient.load(std::memory_order_acquire), ViewListReset.load(std::memory_order_acquire)};
}

void SetFurtherFilterClients(const TFilterClients& NewClients) noexcept {
    Vaqutil_ns::TBAutoLock Lock(&ClientsLock, 1, "SetFurtherFilterClients");
    Clients = NewClients;
}

TFilterClients GetFurtherFilterClients() noexcept {
    Vaqutil_ns::TBAutoLock Lock(&ClientsLock, 0, "GetFurtherFilterClients");
    return Clients;
}

void ConnectFiltersToHWDB() {
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr)
        return;
    TFilterClients Further;
    {
        Vaqutil_ns::TBAutoLock Lock(&ClientsLock, 0, "ConnectFiltersToHWDB");
        Further = Clients;
    }
    Port->AddClient(&ColorCodeFilter());
    Port->AddClient(&DSPMenuFaderFilter());
    Port->AddClient(&DSPMenuFaderPanelFilter());
    Port->AddClient(&DSPMenuAuxFilter());
    for (IHWDBClient* Client : Further.WizardParts)
        if (Client != nullptr)
            Port->AddClient(Client);
    if (Further.ViewLists != nullptr)
        Port->AddClient(Further.ViewLists);
}

void DisconnectFiltersFromHWDB() {
    TFilterClients Further;
    {
        Vaqutil_ns::TBAutoLock Lock(&ClientsLock, 0, "DisconnectFiltersFromHWDB");
        Further = Clients;
    }
    if (IPXHWDBPort* Port = GetHWDBPort()) {
        for (IHWDBClient* Client : Further.WizardParts)
            if (Client != nullptr)
                Port->RemoveClient(Client);
        Port->RemoveClient(&ColorCodeFilter());
        Port->RemoveClient(&DSPMenuFaderFilter());
        Port->RemoveClient(&DSPMenuFaderPanelFilter());
        Port->RemoveClient(&DSPMenuAuxFilter());
        if (Further.ViewLists != nullptr)
            Port->RemoveClient(Further.ViewLists);
    }
    if (Further.ResetViewFilters != nullptr)
        Further.ResetViewFilters();
}

namespace {
// The filters exist from program start.
[[maybe_unused]] const bool FiltersCreated = (ColorCodeFilter(), DSPMenuAuxFilter(), true);
} // namespace

} // namespace Pxd_ns
