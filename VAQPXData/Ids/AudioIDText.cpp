// TAudioID: the texts that name the signal an audio id refers to (buses, layers, the audio section's own signals,
// I/O units and channels), the texts of two-channel references and of who refers.
#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"

namespace Pxd_ns {

namespace {

using namespace AudioIDBits;

constexpr const char16_t* TextUnknown = u"(unknown)";

int32_t TextCachedType(uint32_t ProviderInfo) noexcept {
    return static_cast<int32_t>((ProviderInfo >> InfoTypeShift) & 0xFF);
}

// The same answer as a dynamic_cast, remembered per kind of object: texts are made for thousands of ids of a few
// kinds of source at a time.
template <class I>
I* TextAs(Bo_ns::IBlockObject* Object) {
    return CachedCast<I>(Object);
}

// The object's label as stored (maybe empty).
UnicodeString TextOwnLabel(IPXObject* Object) {
    const Bo_ns::TBBaseStringIntf* Label = Object != nullptr ? Object->GetLabelObjectConst() : nullptr;
    return Label != nullptr ? const_cast<Bo_ns::TBBaseStringIntf*>(Label)->GetText() : UnicodeString();
}

UnicodeString TextNameOf(IBaseDevice* Device) {
    auto* Object = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    return Object != nullptr ? Object->GetName() : UnicodeString();
}

bool TextIsConsole(IBaseDevice* Device) {
    return Device != nullptr && Device->GetDeviceKind() == ConsoleKind;
}

bool TextIsPairType(int32_t Type) noexcept {
    return Type == 7 || Type == 9 || Type == UnitIOType;
}

// The unit of a channel: its name, label, device label and project id.
struct TTextUnit {
    IIOUnit* Unit = nullptr;
    IPXObject* Object = nullptr;
};

TTextUnit TextUnitOf(IPXObject* Channel) {
    TTextUnit Result;
    Result.Unit = Channel != nullptr ? Channel->GetIOUnit() : nullptr;
    Result.Object = Result.Unit != nullptr ? Result.Unit->GetUnitPXObject() : nullptr;
    return Result;
}

UnicodeString TextProjectID(IPXObject* Object) {
    IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr;
    IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    return Root != nullptr ? Root->AsPropertyManager()->GetPropText(u"ProjectID", nullptr, u"") : UnicodeString();
}

} // namespace

UnicodeString TAudioID::GetText(bool PreferLabel, bool WithSubChannel, bool WithDevice, bool WithMixer) {
    if (GetValue() == 0) {
        IPXHWDBPort* Port = GetHWDBPort();
        return Port != nullptr ? Port->GetTextSetting(u"STR_UNASSIGNED") : UnicodeString();
    }
    IBaseDevice* Device = GetSourceDevice();
    if (!TextIsConsole(Device))
        return TextUnknown;
    UnicodeString Text = TextUnknown;
    bool ChannelNameSuffix = true;
    const int32_t Type = TextCachedType(FProviderInfo);
    switch (Type) {
    case 1:
    case 2:
    case 3:
    case 8:
        if (auto* Bus = TextAs<ISumBus>(FSourceObject)) {
            Text = Bus->GetBusName();
            IVirtualMixer* Mixer = WithMixer && Device->GetVirtualMixerCount() == 1
                                       ? Device->GetVirtualMixer(Bus->GetBusMixerNumber())
                                       : nullptr;
            if (Mixer != nullptr)
                Text = Mixer->GetMixerName() + u"." + Text;
        }
        break;
    case 7:
    case 9:
    case 13:
    case 16:
    case 17:
    case 18:
    case 20:
        if (auto* Object = TextAs<IPXObject>(FSourceObject))
            Text = Object->GetDisplayName();
        break;
    case 10:
    case 11:
    case 12:
    case 19:
        if (auto* Audio = TextAs<IAudio>(FSourceObject)) {
            const uint32_t Kind = Type == 10 ? 0 : Type == 19 ? 1 : Type == 11 ? 2 : 3;
            const char16_t* Pattern = Type == 10   ? u"MIDI %d"
                                      : Type == 11 ? u"Master PGM %d"
                                      : Type == 12 ? u"Master AUX %d"
                                                   : u"VCA %d";
            Text = Platform::Format(Pattern, Audio->GetSignalNumber(GetAddr(), Kind));
        }
        break;
    case 15:
        if (auto* Layer = TextAs<ILayer>(FSourceObject)) {
            IFader* Fader = Layer->GetFader();
            IPXObject* FaderObject = Fader != nullptr ? Fader->AsPXObject() : nullptr;
            const int32_t Number =
                FaderObject != nullptr ? static_cast<int32_t>(FaderObject->AsBlockObject()->GetID()) : 0;
            IPXObject* LayerObject = Layer->AsPXObject();
            const uint32_t Index = LayerObject != nullptr ? LayerObject->AsBlockObject()->GetID() : 0;
            Text = Platform::Format(u"%s %d %c", GetSignalKindShortName(Type), Number + 1,
                                    static_cast<char16_t>(u'A' + (Index & 0x1F)));
            IVirtualMixer* Mixer = WithMixer || Device->GetVirtualMixerCount() > 1 ? GetSourceMixer() : nullptr;
            if (Mixer != nullptr)
                Text = Mixer->GetMixerName() + u"." + Text;
        }
        break;
    case UnitIOType:
        if (auto* Unit = TextAs<IIOUnit>(FSourceObject)) {
            Text = Platform::Format(u"%s %s", Unit->GetUnitName(), IsOutput() ? u"OUT" : u"IN");
            if (WithSubChannel)
                Text += Platform::Format(u" %d", static_cast<int32_t>(GetSubChannel()));
        } else if (auto* Channel = TextAs<IPXChannel>(FSourceObject)) {
            auto* ChannelObject = TextAs<IPXObject>(FSourceObject);
            UnicodeString Label = TextOwnLabel(ChannelObject);
            const bool Sender = Channel->GetIOType() == 37;
            if (!Sender && PreferLabel && !Label.empty()) {
                Text = std::move(Label);
                break;
            }
            const UnicodeString HWLabel = Channel->GetHWLabelText();
            const UnicodeString& Name = Label.empty() ? HWLabel : Label;
            const TTextUnit Unit = TextUnitOf(ChannelObject);
            if (Sender) {
                IBaseDevice* UnitDevice = Unit.Object != nullptr ? Unit.Object->GetDevice() : nullptr;
                auto* DeviceObject = UnitDevice != nullptr ? dynamic_cast<IPXObject*>(UnitDevice) : nullptr;
                Text = Platform::Format(u"%s@%s.%s.%s", Name, TextOwnLabel(Unit.Object), TextOwnLabel(DeviceObject),
                                        TextProjectID(Unit.Object));
                ChannelNameSuffix = false;
                break;
            }
            Text = IsOutput() ? u"OUT " : u"IN ";
            if (Unit.Unit != nullptr)
                Text += Unit.Unit->GetAssocName(Channel->GetChannelAssoc());
            if (HasHardwareIOType()) {
                Text += u'.';
                Text += HWLabel;
            }
            if (WithSubChannel && GetFormat() != 0)
                Text += GetSubChannel() == 1 ? u" R" : u" L";
            Text += u" : ";
            Text += Name;
        }
        break;
    default:
        break;
    }
    const uint32_t Size = FProviderInfo & InfoSizeMask;
    const uint32_t Format = GetFormat();
    if (ChannelNameSuffix && WithSubChannel && Size != 0 && (Format == 1 || Format == 2)) {
        const uint32_t Position = ((GetAddr() - (FProviderAddr & AddrMask)) & AddrMask) % Size;
        const UnicodeString Short = GetAudioChannelName(Position, false);
        if (!Short.empty())
            Text += u" " + Short;
    }
    if (WithDevice)
        Text = TextNameOf(Device) + u"." + Text;
    return Text;
}

UnicodeString TAudioID::GetPairText(bool PreferLabel, bool WithDevice, bool WithMixer) {
    IBaseDevice* Device = GetSourceDevice();
    const bool Console = TextIsConsole(Device);
    const int32_t Type = GetType();
    // A copy of this id with another address; it names what this one's neighbours name.
    auto Shifted = [this](uint32_t Addr) {
        TAudioID Copy(FValue, FFlags);
        Copy.CopyFields(*this);
        Copy.FValue = (FValue & ~AddrMask) | (Addr & AddrMask);
        return Copy;
    };
    auto NextTexts = [&]() {
        TAudioID Next = Shifted(GetAddr() + 1);
        return Platform::Format(u"%s + %s", GetText(PreferLabel, false, false, false),
                                Next.GetText(PreferLabel, false, false, false));
    };
    UnicodeString Text;
    if (GetValue() != 0 && GetFormat() == 1) {
        Text = GetText(PreferLabel, false, false, WithMixer) + u" (Stereo)";
    } else if (TextIsPairType(Type)) {
        if (Console) {
            TAudioID Partner(0u, 0u);
            FindPartner(Partner);
            Text = Partner.IsSet()
                       ? Platform::Format(u"%s + %s", GetText(PreferLabel, WithDevice, false, false),
                                          Partner.GetText(PreferLabel, WithDevice, false, false))
                       : Platform::Format(u"%s + (unknown)", GetText(PreferLabel, WithDevice, false, false));
        } else {
            Text = NextTexts();
        }
    } else if (Type == 13) {
        if (Console) {
            auto* Chain = TextAs<IFixedProc>(FSourceObject);
            Text = Chain != nullptr ? Chain->GetFixedProcName() : UnicodeString(TextUnknown);
        } else {
            Text = NextTexts();
        }
    } else if (GetValue() == 0) {
        Text = GetText(PreferLabel, false, false, false);
    } else {
        const uint32_t Base = FProviderAddr & AddrMask;
        TAudioID First = Shifted(Base);
        TAudioID Second = Shifted(Base + 1);
        Text = Platform::Format(u"%s + %s", First.GetText(PreferLabel, false, false, WithMixer),
                                Second.GetText(PreferLabel, false, false, WithMixer));
    }
    if (WithDevice && Device != nullptr)
        Text = TextNameOf(Device) + u"." + Text;
    return Text;
}

bool TAudioID::FindPartner(TAudioID& Partner) {
    const int32_t Type = GetType();
    if (!TextIsPairType(Type))
        return false;
    if (!TextIsConsole(GetSourceDevice())) {
        Partner.CopyFields(*this);
        Partner.FValue = FValue + 1;
        return false;
    }
    Bo_ns::IBlockObject* Source = FSourceObject;
    auto* List = Source != nullptr ? TextAs<Bo_ns::IBOBaseVector>(Source->GetParent()) : nullptr;
    Bo_ns::IBlockObject* Next = List != nullptr ? List->GetByID(Source->GetID() + 1) : nullptr;
    auto* Signals = TextAs<ISignalProvidingObject>(Next);
    IAudioIDProvider* Provider =
        Signals != nullptr && Signals->GetAudioIDProviderCount() > 0 ? Signals->GetAudioIDProviderAt(0) : nullptr;
    IAudioID* First = Provider != nullptr ? Provider->GetAudioIDAt(0) : nullptr;
    if (auto* Value = First != nullptr ? dynamic_cast<TAudioID*>(First) : nullptr)
        Partner.CopyFields(*Value);
    else
        Partner.ClearValue();
    return true;
}

UnicodeString TAudioID::GetIOUnitText() {
    if (GetType() != UnitIOType)
        return UnicodeString();
    if (auto* Unit = TextAs<IIOUnit>(FSourceObject))
        return Unit->GetUnitName();
    const TTextUnit Unit = TextUnitOf(TextAs<IPXObject>(FSourceObject));
    return Unit.Unit != nullptr ? Unit.Unit->GetUnitName() : UnicodeString();
}

UnicodeString TAudioID::GetReferenceText() {
    IPXObject* Owner = nullptr;
    for (Bo_ns::IBlockObject* Up = GetParent(); Up != nullptr && Owner == nullptr; Up = Up->GetParent())
        Owner = dynamic_cast<IPXObject*>(Up);
    UnicodeString Text = Owner != nullptr ? Owner->GetDisplayName() : UnicodeString(TextUnknown);
    if (!FName.empty())
        Text += u"." + FName;
    return Text;
}

UnicodeString TAudioID::GetSourceUnitText() {
    if (GetValue() == 0)
        return u"(none)";
    if (TextIsConsole(GetSourceDevice()) && TextAs<IPXChannel>(FSourceObject) != nullptr) {
        const TTextUnit Unit = TextUnitOf(TextAs<IPXObject>(FSourceObject));
        if (Unit.Unit != nullptr)
            return Unit.Unit->GetUnitName();
    }
    return TextUnknown;
}

} // namespace Pxd_ns
