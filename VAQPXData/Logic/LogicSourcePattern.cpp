// TLogicSourcePattern and TLogicAcceptSpec: the pattern of a logic source, the accept record of a place and their
// match.
#include "VAQPXData/Logic/LogicSourcePattern.h"

#include "Platform/Format.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Logic/LevelDetect.h"

namespace Pxd_ns {

namespace {

constexpr uint32_t PatternKeyCarrierTFT = 8;
constexpr uint8_t PatternCorrelationMode = 2;

IPXObject* PatternDeviceObject(IBaseDevice* Device) {
    return Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
}

uint16_t PatternDeviceID(IBaseDevice* Device) {
    IPXObject* Object = PatternDeviceObject(Device);
    return Object != nullptr ? static_cast<uint16_t>(Object->AsBlockObject()->GetID()) : 0;
}

int32_t PatternDeviceConst(IBaseDevice* Device, std::u16string_view Key) {
    IPXObject* Object = PatternDeviceObject(Device);
    return Object != nullptr ? Object->GetConst(Key, nullptr, 0, 0) : 0;
}

bool IsBelowObject(Bo_ns::IBlockObject* Object, Bo_ns::IBlockObject* Container) {
    if (Container == nullptr)
        return false;
    for (Bo_ns::IBlockObject* Up = Object; Up != nullptr; Up = Up->GetParent())
        if (Up == Container)
            return true;
    return false;
}

// The level detector's mode: its own field, else its "Mode" property.
uint32_t DetectorModeOf(IPXObject* Source) {
    if (auto* Detector = dynamic_cast<TLevelDetect*>(Source))
        return Detector->GetMode();
    Bo_ns::IVAQPropertyManager* Properties = Source->AsPropertyManager();
    if (Properties == nullptr || !Properties->HasProperty(u"Mode", false))
        return 0;
    return Properties->GetPropValue<uint32_t>(u"Mode");
}

constexpr const char16_t* CapabilityNames[] = {
    u"GenericAccept_",        u"GlobalLogic_",         u"SnapshotLogicCapable_", u"", u"", u"",
    u"LogicExchangeCapable_", u"GenericLogicCapable_", u"FaderChOffCapable_",
};

} // namespace

TLogicSourcePattern::TLogicSourcePattern(ILogicID* Source) {
    if (Source == nullptr) {
        Pattern = u"T00_";
        return;
    }
    Kind = Source->GetKind();
    IBaseDevice* Device = Kind != 0 ? Source->GetDevice() : nullptr;
    this->Device = PatternDeviceID(Device);
    SendLimit = static_cast<int16_t>(PatternDeviceConst(Device, u"RESOURCE.MAX_DEVICE_SEND_GLOBAL_LOGICS_VAV"));
    Pattern = Platform::Format(u"T%02d_", static_cast<int32_t>(Kind));
    if (Device != nullptr) {
        if (!Device->IsLogicFree(Source->GetValue())) {
            Flags |= NotOffered;
            Pattern += u"!";
        }
        if (Device->AllowsLogicExchange(true)) {
            Flags |= LogicExchange;
            Pattern += u"X";
        }
    }
    ILogicProviderID* Provider = Source->GetProvider();
    const uint32_t DeviceNumber = this->Device;
    switch (Kind) {
    case 9:
        Number = Provider != nullptr ? Provider->GetLogicOffset() : 0;
        if (Number == 22) {
            Flags |= NotOffered;
            Pattern += u"!";
        } else if ((Number >= 6 && Number <= 16) || Number == 28) {
            Flags |= GenericSystem;
            Pattern += Platform::Format(u"%u_O%04x_GENERIC_LOGICS", DeviceNumber, Number);
        } else if (Number <= 2) {
            Flags |= Pulse;
            Pattern += Platform::Format(u"%u_O%04x_PULSE", DeviceNumber, Number);
        }
        break;
    case 10:
        Number = Provider != nullptr ? Provider->GetLogicOffset() : 0;
        Flags |= MixerFunction;
        Pattern += Platform::Format(u"O%04x_MXFCT", Number);
        break;
    case 24:
        Number = Provider != nullptr ? Provider->GetAddress() : Source->GetAddress();
        Flags = GlobalLogic;
        Pattern += Platform::Format(u"GL_A%08x_", Number);
        break;
    case 1: {
        IPXObject* Object = Source->GetSourceObject(nullptr);
        auto* Key = Object != nullptr ? dynamic_cast<IKey*>(Object) : nullptr;
        if (Key == nullptr)
            break;
        if (Key->GetKeyType() == PatternKeyCarrierTFT) {
            IPXObject* Carrier = Key->GetCarrierTFTControl();
            auto* Control = Carrier != nullptr ? dynamic_cast<ITFTControl*>(Carrier) : nullptr;
            if (Control != nullptr && Control->HasEntryList() && Device != nullptr &&
                !Device->AcceptsTFTEntry(Control->GetEntryNumber())) {
                Flags |= NotOffered;
                Pattern += u"!";
            }
        }
        if (Key->HasFunction(u"UserDefined")) {
            Flags |= SnapshotUsable;
            Pattern += u"SL";
        }
        break;
    }
    case 8:
    case 4:
        Flags |= SnapshotUsable;
        Pattern += u"SL";
        if (Kind == 8 && Device != nullptr && Device->IsWizType1()) {
            Flags |= NotOffered;
            Pattern += u"!";
        }
        break;
    case 23:
        Flags |= SnapshotUsable;
        if (Device != nullptr && Device->IsWizType1()) {
            Flags |= NotOffered;
            Pattern += u"!";
        }
        break;
    case 25:
        Flags |= ChannelOff;
        Pattern += Platform::Format(u"%u_ChOff", DeviceNumber);
        break;
    case 11: {
        IPXObject* Object = Source->GetSourceObject(nullptr);
        if (Object != nullptr && DetectorModeOf(Object) == PatternCorrelationMode) {
            Flags |= NotOffered;
            Pattern += u"!Correl";
        }
        break;
    }
    case 0:
        Flags |= SnapshotUsable;
        break;
    default:
        break;
    }
}

UnicodeString TLogicAcceptSpec::GetDebugText() const {
    UnicodeString Text =
        Platform::Format(u"Dev(%02x)_MaxGL(%u)_Flags(%u)_DOID(%08x)", static_cast<uint32_t>(Device),
                         static_cast<uint32_t>(GlobalLogicLimit), Options, static_cast<uint32_t>(GlobalLogicOwner));
    for (size_t Bit = 0; Bit < std::size(CapabilityNames); ++Bit)
        if ((Capabilities & (1u << Bit)) != 0)
            Text += CapabilityNames[Bit];
    return Text;
}

TLogicAcceptSpec BuildAcceptSpec(TLogicID* Place, bool WithoutDevice) {
    TLogicAcceptSpec Spec;
    if (Place == nullptr) {
        Spec.Capabilities = TLogicAcceptSpec::LogicExchangeCapable;
        return Spec;
    }
    Bo_ns::IBlockObject* Holder = Place->GetParent();
    IPXObject* Owner = Holder != nullptr ? dynamic_cast<IPXObject*>(Holder) : nullptr;
    if (Owner == nullptr && Holder != nullptr && Holder->GetParent() != nullptr)
        Owner = dynamic_cast<IPXObject*>(Holder->GetParent());
    if (Owner == nullptr) {
        Spec.Capabilities = TLogicAcceptSpec::GenericAccept;
    } else {
        // Project-wide data takes any source and nothing further is asked.
        if (IPXProject* Project = Owner->GetProject(); Project != nullptr) {
            Bo_ns::IBlockObject* First = nullptr;
            Bo_ns::IBlockObject* Second = nullptr;
            Project->GetGlobalContainers(First, Second);
            if (IsBelowObject(Owner->AsBlockObject(), First) || IsBelowObject(Owner->AsBlockObject(), Second)) {
                Spec.Capabilities = TLogicAcceptSpec::GenericAccept;
                return Spec;
            }
        }
        if (!dynamic_cast<IPXObject*>(Holder) && Holder->GetParent() != nullptr &&
            dynamic_cast<IClipboard*>(Holder->GetParent()) != nullptr)
            Spec.Capabilities = TLogicAcceptSpec::GenericAccept;
    }
    Bo_ns::IBlockObject* OwnerBlock = Owner != nullptr ? Owner->AsBlockObject() : nullptr;
    const uint32_t OwnerID = OwnerBlock != nullptr ? OwnerBlock->GetID() : 0;
    if (Owner != nullptr && (TLogicID::IsGlobalLogicObject(OwnerBlock) || dynamic_cast<IGlobalLogic*>(Owner))) {
        Spec.Capabilities |= TLogicAcceptSpec::GlobalLogicPlace | TLogicAcceptSpec::LogicExchangeCapable;
        Spec.GlobalLogicOwner = static_cast<uint16_t>(OwnerID);
    } else if (Owner != nullptr && dynamic_cast<ISnapshotLogic*>(Owner) != nullptr) {
        Spec.Capabilities = TLogicAcceptSpec::SnapshotLogicCapable | TLogicAcceptSpec::LogicExchangeCapable;
    } else if (Owner != nullptr &&
               (dynamic_cast<IOFCondition*>(Owner) != nullptr || dynamic_cast<ISOFSource*>(Owner) != nullptr)) {
        if (OwnerID != 0)
            Spec.Capabilities = TLogicAcceptSpec::LogicExchangeCapable;
    } else if (auto* Control = Owner != nullptr ? dynamic_cast<ITFTControl*>(Owner) : nullptr) {
        constexpr uint32_t Both = TLogicAcceptSpec::LogicExchangeCapable | TLogicAcceptSpec::GenericLogicCapable;
        if (Control->GetControlKind() == 1 && TLogicID::GetLogicIDProperty(Owner, u"LOGIC1") == Place)
            Spec.Capabilities |= Both;
        if (TLogicID::GetLogicIDProperty(Owner, u"ShowCondition") == Place)
            Spec.Capabilities |= Both;
    } else if (Owner != nullptr && dynamic_cast<IKey*>(Owner) != nullptr) {
        Spec.Capabilities |= TLogicAcceptSpec::LogicExchangeCapable;
    } else if (Owner != nullptr && dynamic_cast<IFaderCh*>(Owner) != nullptr) {
        Spec.Capabilities |= TLogicAcceptSpec::LogicExchangeCapable;
        if (TLogicID::GetLogicIDProperty(Owner, u"ReadySignal") == Place)
            Spec.Capabilities |= TLogicAcceptSpec::FaderChOffCapable;
    } else {
        Spec.Capabilities = TLogicAcceptSpec::LogicExchangeCapable;
    }
    if (IBaseDevice* Device = Place->FindOwnerDevice(); Device != nullptr && !WithoutDevice) {
        Spec.Device = PatternDeviceID(Device);
        Spec.GlobalLogicLimit =
            static_cast<uint16_t>(PatternDeviceConst(Device, u"RESOURCE.MAX_DEVICE_GLOBAL_LOGICS_VAV"));
    }
    return Spec;
}

bool MatchPattern(const TLogicSourcePattern& Pattern, const TLogicAcceptSpec& Spec) noexcept {
    using P = TLogicSourcePattern;
    using S = TLogicAcceptSpec;
    const auto Has = [](uint32_t Bits, uint32_t Bit) { return (Bits & Bit) != 0; };
    if (Pattern.Kind == 0)
        return true;
    bool Result = Has(Spec.Capabilities, S::GenericAccept) || Has(Spec.Capabilities, S::GlobalLogicPlace) ||
                  Spec.Device == Pattern.Device ||
                  (Has(Spec.Capabilities, S::LogicExchangeCapable) && Has(Pattern.Flags, P::LogicExchange)) ||
                  Has(Pattern.Flags, P::GlobalLogic);
    if (Has(Spec.Capabilities, S::GlobalLogicPlace))
        Result = Result && static_cast<int32_t>(Pattern.SendLimit) >= static_cast<int32_t>(Spec.GlobalLogicOwner) &&
                 !Has(Pattern.Flags, P::GlobalLogic) && !Has(Pattern.Flags, P::Pulse);
    if (Has(Spec.Capabilities, S::SnapshotLogicCapable))
        Result = Result && Has(Pattern.Flags, P::SnapshotUsable);
    if (Has(Pattern.Flags, P::ChannelOff))
        Result = Result && Has(Spec.Capabilities, S::FaderChOffCapable) && Spec.Device == Pattern.Device;
    if (Has(Pattern.Flags, P::NotOffered))
        Result = false;
    if (Has(Pattern.Flags, P::GenericSystem))
        Result = Result && Has(Spec.Capabilities, S::GenericLogicCapable);
    if (Has(Pattern.Flags, P::GlobalLogic))
        Result = Result && Spec.GlobalLogicLimit >= Pattern.Number;
    if (!Has(Pattern.Flags, P::MixerFunction))
        return Result;
    if (!Result)
        return false;
    return !(Spec.Device != 0 && Has(Spec.Options, S::NoMixerFunctions12And13) &&
             (Pattern.Number == 12 || Pattern.Number == 13));
}

} // namespace Pxd_ns
