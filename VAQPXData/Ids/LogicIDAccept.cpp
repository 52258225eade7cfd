// TLogicID: whether the place of an id may reference a candidate, and the status and validation of an id.
#include "VAQPXData/Ids/LogicID.h"

#include "Platform/Format.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/IDChecks.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

namespace {

constexpr uint32_t LogicValidationLog = 0x2002;
constexpr uint32_t KeyCarrierTypeTFT = 8;

bool IsBelow(Bo_ns::IBlockObject* Object, Bo_ns::IBlockObject* Container) {
    if (Container == nullptr)
        return false;
    for (Bo_ns::IBlockObject* Up = Object; Up != nullptr; Up = Up->GetParent())
        if (Up == Container)
            return true;
    return false;
}

// The clipboard of the project, known by its class.
bool IsClipboardObject(Bo_ns::IBlockObject* Object) {
    if (Object == nullptr)
        return false;
    const UnicodeString Name = Object->GetClassName();
    const std::u16string_view Text(Name);
    return Text == u"TClipboard" || (Text.size() > 12 && Text.substr(Text.size() - 12) == u"::TClipboard");
}

// The address of a mixer's function: the base of the mixer's logic block plus the number.
uint32_t MixerFunctionAddress(IVirtualMixer* Mixer, uint32_t Number) {
    ILogicProviderID* First = Mixer != nullptr ? Mixer->GetFirstLogicProvider() : nullptr;
    return First != nullptr ? static_cast<uint16_t>(First->GetLogicBase() + Number) : 0;
}

int32_t GlobalLogicLimit(IBaseDevice* Device) {
    auto* Object = dynamic_cast<IPXObject*>(Device);
    return Object != nullptr ? Object->GetConst(u"RESOURCE.MAX_DEVICE_GLOBAL_LOGICS_VAV", nullptr, 0, 0) : 0;
}

} // namespace

IPXObject* TLogicID::FindPlace() {
    Bo_ns::IBlockObject* Owner = GetParent();
    if (Owner == nullptr)
        return nullptr;
    if (auto* Place = dynamic_cast<IPXObject*>(Owner))
        return Place;
    Bo_ns::IBlockObject* Up = Owner->GetParent();
    return Up != nullptr ? dynamic_cast<IPXObject*>(Up) : nullptr;
}

bool TLogicID::IsGlobalPlace() {
    Bo_ns::IBlockObject* Owner = GetParent();
    if (IsGlobalLogicObject(Owner))
        return true;
    IPXProject* Project = GetProject();
    if (Project == nullptr)
        return false;
    Bo_ns::IBlockObject* First = nullptr;
    Bo_ns::IBlockObject* Second = nullptr;
    Project->GetGlobalContainers(First, Second);
    return IsBelow(Owner, First) || IsBelow(Owner, Second);
}

bool TLogicID::IsAccepted(ILogicID* Candidate, bool Flag) {
    if (Candidate == nullptr)
        return false;
    TLogicAcceptContext Context;
    Context.Flag = Flag;
    const uint8_t Kind = Candidate->GetKind();
    if (Kind != 0 && Kind != 24) {
        Context.Device = Candidate->GetDevice();
        Context.Mixer = Candidate->GetVirtualMixer(nullptr);
    }
    return IsAcceptedBy(Candidate, Context);
}

bool TLogicID::IsAcceptedBy(ILogicID* Candidate, const TLogicAcceptContext& Context) {
    if (Candidate == nullptr)
        return false;
    IPXObject* Place = FindPlace();
    if (Place == nullptr)
        return true;
    Bo_ns::IBlockObject* Owner = GetParent();
    // A value vector of the clipboard holds whatever was copied.
    if (dynamic_cast<IPXObject*>(Owner) == nullptr && IsClipboardObject(Owner->GetParent()))
        return true;
    const bool Global = IsGlobalPlace();
    IBaseDevice* OwnerDevice = Global ? nullptr : FindOwnerDevice();
    const bool First = Place->CanReference(this, Candidate);
    const uint32_t Address = Candidate->GetAddress();
    switch (Candidate->GetKind()) {
    case 24:
        return First &&
               (Global || (OwnerDevice != nullptr && static_cast<int64_t>(Address) <= GlobalLogicLimit(OwnerDevice)));
    case 25: {
        if (!First)
            return false;
        auto* OwnerObject = dynamic_cast<IPXObject*>(Owner);
        return OwnerObject != nullptr && GetLogicIDProperty(OwnerObject, u"ReadySignal") == this;
    }
    case 9: {
        if (!First)
            return false;
        IBaseDevice* Device = Context.Device;
        const auto SystemAddress = [Device](uint32_t Number) -> uint32_t {
            return Device != nullptr ? Device->GetSystemLogicAddress(Number) : 0;
        };
        if (SystemAddress(22) != 0 && Address == SystemAddress(22))
            return false;
        bool TFTPlace = dynamic_cast<ITFTControl*>(Owner) != nullptr;
        if (auto* Key = dynamic_cast<IKey*>(Owner))
            TFTPlace = TFTPlace || Key->GetCarrierTFTControl() != nullptr;
        if (TFTPlace)
            return true;
        const uint32_t Low = SystemAddress(10);
        const uint32_t High = SystemAddress(16);
        if (Low != 0 && Address >= Low && Address <= High && Address != SystemAddress(28))
            return false;
        return true;
    }
    case 10: {
        if (!First)
            return false;
        ILogicProviderID* Provider = Candidate->GetProvider();
        const uint32_t Function = Provider != nullptr ? Provider->GetLogicOffset() : 0;
        if (!Global && (OwnerDevice == nullptr || !OwnerDevice->IsLogicFree(Function)))
            return false;
        if (OwnerDevice != nullptr && OwnerDevice->IsWizType1()) {
            const uint32_t Low = MixerFunctionAddress(Context.Mixer, 12);
            const uint32_t High = MixerFunctionAddress(Context.Mixer, 13);
            if (Low != 0 && Address >= Low && Address <= High)
                return false;
        }
        return true;
    }
    case 8:
    case 23:
        if (Context.Flag)
            return First;
        return First && (Global || (OwnerDevice != nullptr && !OwnerDevice->IsWizType1()));
    case 4:
        if (Context.Flag)
            return First;
        return First && (Global || OwnerDevice != nullptr);
    case 1: {
        if (Context.Flag || !First || OwnerDevice == nullptr || !OwnerDevice->IsWizType1())
            return First;
        IPXObject* Source = Candidate->GetSourceObject(nullptr);
        auto* Key = Source != nullptr ? dynamic_cast<IKey*>(Source) : nullptr;
        if (Key == nullptr || Key->GetKeyType() != KeyCarrierTypeTFT)
            return First;
        IPXObject* Carrier = Key->GetCarrierTFTControl();
        auto* Control = Carrier != nullptr ? dynamic_cast<ITFTControl*>(Carrier) : nullptr;
        return Control != nullptr && Control->HasEntryList() && OwnerDevice->AcceptsTFTEntry(Control->GetEntryNumber());
    }
    default:
        return First;
    }
}

// ---- status and validation

int32_t TLogicID::GetStatus() {
    return IDStatus(*this, GetDeviceNumber(), [this] { return IsAccepted(this, true); });
}

int32_t TLogicID::Validate(Bo_ns::TVAQResultInfo* Sink, int32_t Status) {
    if (Status == 0)
        Status = GetStatus();
    const uint32_t Value = GetValue();
    const UnicodeString Text = GetText(false, false, nullptr);
    if (Status == -1) {
        auto* Device = dynamic_cast<Bo_ns::IVAQEditObject*>(GetDevice());
        const UnicodeString Label = Device != nullptr ? Device->GetLabel() : UnicodeString(u"(unknown)");
        Vaqinfo_ns::InfoFormatter().Print(
            LogicValidationLog, u"%s",
            Platform::Format(u"LogicID %s (%08x) was provided by %s and is not longer valid (Cleared)", Text, Value,
                             Label));
        Remove();
        return 2;
    }
    const UnicodeString Message = ClearedIDMessage(u"LogicID", Status, Text, Value, GetDeviceNumber());
    if (Message.IsEmpty())
        return 0;
    LogClearedID(Sink, Message);
    Remove();
    return 1;
}

} // namespace Pxd_ns
