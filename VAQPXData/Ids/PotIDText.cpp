// TPotID: the texts of a pot id by the kind of its provider, and the level text of output functions.
#include "VAQPXData/Ids/PotID.h"

#include "Platform/Format.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

namespace Pxd_ns {

namespace {

const char16_t* const PotNoneText = u"(none)";
const char16_t* const PotUnknownText = u"(unknown)";

template <class T>
T* PotAs(IPXObject* Object) {
    return Object != nullptr ? dynamic_cast<T*>(Object) : nullptr;
}

// The edit text of the mixer the owner belongs to and ".", or empty.
UnicodeString PotMixerPrefix(IPXObject* Owner) {
    auto* Child = PotAs<IVirtualMixerVirtualChild>(Owner);
    IVirtualMixer* Mixer = Child != nullptr ? Child->GetVirtualMixer() : nullptr;
    Bo_ns::IBlockObject* Block = Mixer != nullptr ? Mixer->AsMixerBlockObject() : nullptr;
    auto* Edit = Block != nullptr ? dynamic_cast<Bo_ns::IVAQEditObject*>(Block) : nullptr;
    return Edit != nullptr ? Edit->GetLabel() + u"." : UnicodeString();
}

// The hardware label of the unit's control at the address, or "(none)".
UnicodeString PotControlLabel(IPXObject* Owner, uint16_t Address) {
    auto* Unit = PotAs<IIOUnit>(Owner);
    UnicodeString Label;
    if (Unit == nullptr || !Unit->GetPotControlLabel(Address, Label))
        return PotNoneText;
    return Label;
}

UnicodeString PotUnitName(IPXObject* Owner) {
    auto* Unit = PotAs<IIOUnit>(Owner);
    return Unit != nullptr ? Unit->GetUnitName() : UnicodeString();
}

// The label as stored (empty when none was given).
UnicodeString PotStoredLabel(IPXObject* Owner) {
    auto* Label = const_cast<Bo_ns::TBBaseStringIntf*>(Owner->GetLabelObjectConst());
    return Label != nullptr ? Label->GetText() : UnicodeString();
}

UnicodeString PotFaderChannelText(IPXObject* Owner) {
    if (PotAs<IFaderCh>(Owner) == nullptr)
        return PotNoneText;
    const UnicodeString Label = PotStoredLabel(Owner);
    if (!Label.empty())
        return u"Ch Pot. " + Label;
    Bo_ns::IBlockObject* Block = Owner->AsBlockObject();
    return Platform::Format(u"Ch Pot. %u", Block != nullptr ? Block->GetID() : 0u);
}

} // namespace

UnicodeString TPotID::GetKindText(bool WithSide) {
    if (!IsSet())
        return PotNoneText;
    IPXObject* Owner = GetProviderObject();
    const int32_t Kind = GetKind();
    switch (Kind) {
    case 1:
        return PotAs<IIOUnit>(Owner) != nullptr ? PotMixerPrefix(Owner) + PotControlLabel(Owner, GetAddress())
                                                : PotNoneText;
    case 2:
        return PotControlLabel(Owner, GetAddress());
    case 3:
        return PotAs<IFaderCh>(Owner) != nullptr ? PotMixerPrefix(Owner) + PotFaderChannelText(Owner) : PotNoneText;
    case 4:
        return PotAs<ICleanFeedBus>(Owner) != nullptr ? PotMixerPrefix(Owner) + u"CF Pot. " + PotStoredLabel(Owner)
                                                      : PotNoneText;
    case 5:
        return Platform::Format(u"Global Pot. %d", static_cast<int32_t>(GetAddress()));
    case 6:
        return u"Soft Pot.";
    case 16:
    case 18:
        return UnicodeString(u"Balance 1") + (WithSide ? (Kind == 16 ? u" L" : u" R") : u"");
    case 17:
    case 19:
        return UnicodeString(u"Balance 2") + (WithSide ? (Kind == 17 ? u" L" : u" R") : u"");
    case 20:
        return PotMixerPrefix(Owner) + u"Main Encoder";
    case 21:
        return PotMixerPrefix(Owner) + u"OB Encoder";
    case 22:
        return u"Fader Enc.";
    case 23:
        return u"TFT Up down";
    case 25: {
        auto* Layer = PotAs<ILayer>(Owner);
        IPXObject* Object = Layer != nullptr ? Layer->AsPXObject() : nullptr;
        return Object != nullptr ? PotMixerPrefix(Owner) + Object->GetDisplayName() : PotNoneText;
    }
    default:
        return PotNoneText;
    }
}

UnicodeString TPotID::GetPlainText(bool WithSide, IBaseDevice* Device) {
    UnicodeString Text = GetKindText(WithSide);
    const int32_t Kind = GetKind();
    IPXObject* Owner = GetProviderObject();
    IEncoder* Encoder = GetEncoder();
    const UnicodeString EncoderText = Encoder != nullptr ? Encoder->GetText(WithSide) : UnicodeString(PotUnknownText);
    if (Kind == 1 || Kind == 20 || Kind == 21) {
        if (Device != nullptr) {
            auto* Unit = PotAs<IIOUnit>(Owner);
            Text = Platform::Format(u"%s%s %s", PotMixerPrefix(Owner),
                                    Unit != nullptr ? Unit->GetUnitName() : UnicodeString(PotUnknownText), EncoderText);
        }
    } else if (Kind == 5) {
        if (auto* Own = PotAs<IEncoder>(Owner))
            Text = Own->GetText(WithSide);
    } else if (Device != nullptr) {
        Text = EncoderText;
    }
    return Text;
}

UnicodeString TPotID::GetText(bool WithSide, bool WithDevice) {
    if (!IsSet())
        return PotNoneText;
    IBaseDevice* Device = GetDevice();
    UnicodeString Text = GetPlainText(WithSide, Device);
    if (Device != nullptr && WithDevice)
        if (auto* Object = dynamic_cast<IPXObject*>(Device))
            Text = Object->GetName() + u"." + Text;
    return Text;
}

UnicodeString TPotID::GetUnitText() {
    const int32_t Kind = GetKind();
    if (Kind != 1 && Kind != 20 && Kind != 21)
        return {};
    return PotUnitName(GetProviderObject());
}

UnicodeString TPotID::GetSourceText() {
    const int32_t Kind = GetKind();
    if (Kind == 0 || Kind >= 5)
        return u"Internal";
    IPXObject* Owner = GetProviderObject();
    switch (Kind) {
    case 1: {
        auto* Unit = PotAs<IIOUnit>(Owner);
        return Unit != nullptr ? Unit->GetModuleText() : UnicodeString(PotUnknownText);
    }
    case 2: {
        auto* Unit = PotAs<IIOUnit>(Owner);
        return Unit != nullptr ? Unit->GetUnitName() : UnicodeString(PotUnknownText);
    }
    case 3:
        return PotAs<IFaderCh>(Owner) != nullptr ? Owner->GetDisplayName() : UnicodeString(PotUnknownText);
    default: {
        if (PotAs<ICleanFeedBus>(Owner) == nullptr)
            return PotUnknownText;
        IPXObject* Source = Owner->GetReferencedObject(u"CFSource");
        return Source != nullptr ? Source->GetDisplayName() : UnicodeString(PotUnknownText);
    }
    }
}

UnicodeString TPotID::GetOwnerName() {
    for (Bo_ns::IBlockObject* Up = GetParent(); Up != nullptr; Up = Up->GetParent())
        if (auto* Object = dynamic_cast<IPXObject*>(Up))
            return Object->GetDisplayName();
    return {};
}

UnicodeString TPotID::GetDataText() {
    IPotProviderID* Provider = GetProvider();
    return Provider != nullptr ? Provider->GetText(true, true) : UnicodeString(u"None");
}

UnicodeString TPotID::GetLabel() {
    return GetText(false, false);
}

UnicodeString GetLevelText(TPotID& Pot, int8_t Level) {
    if (Level == -101)
        return u"Off";
    UnicodeString Text = Platform::Format(u"%d dB", static_cast<int32_t>(Level));
    if (Pot.IsSet())
        Text += u" + " + Pot.GetText(true, false);
    return Text;
}

} // namespace Pxd_ns
