// TLogicID: the display text of a logic id by the kind of its source, and its owner, provider and I/O unit texts.
#include "VAQPXData/Ids/LogicID.h"

#include "Platform/Format.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"

#include <array>

namespace Pxd_ns {

namespace {

constexpr std::array<const char16_t*, 29> SystemFunctionTexts = {u"Pulse 1",
                                                                 u"Pulse 2",
                                                                 u"Pulse 3",
                                                                 u"Device Running",
                                                                 u"Core A State",
                                                                 u"Core B State",
                                                                 u"Fader Touched",
                                                                 u"Err/Ovl",
                                                                 u"EQ On",
                                                                 u"Dyn On",
                                                                 u"Fader Start Channel",
                                                                 u"Fader Start Fader",
                                                                 u"PFL Channel",
                                                                 u"PFL Fader",
                                                                 u"Fader Function 1 Channel",
                                                                 u"Fader Function 2 Channel",
                                                                 u"Fader Function Fader",
                                                                 u"Sync1",
                                                                 u"Sync2",
                                                                 u"44.1 kHz",
                                                                 u"48 kHz",
                                                                 u"Power Fail",
                                                                 u"Power Fail Slave",
                                                                 u"Wetness Alert",
                                                                 u"Temperature Alert",
                                                                 u"Core A Master",
                                                                 u"Core B Master",
                                                                 u"Slave Ready",
                                                                 u"AUX send on fader active"};

// Numbers 10-13 are the combined logics, named by the mixer.
constexpr std::array<const char16_t*, 18> MixerFunctionTexts = {u"PFL1 On",
                                                                u"Off Air",
                                                                u"Voice",
                                                                u"PGM 1",
                                                                u"PFL2 On",
                                                                u"Timer Running",
                                                                u"Timer Reset",
                                                                u"Solo In Place",
                                                                u"Access On",
                                                                u"User Logged In",
                                                                nullptr,
                                                                nullptr,
                                                                nullptr,
                                                                nullptr,
                                                                u"Load Ch Snapshot",
                                                                u"Save Ch Snapshot",
                                                                u"Load Mixer Snapshot",
                                                                u"Save Mixer Snapshot"};

IPXObject* TextObjectOf(Bo_ns::IBlockObject* Block) {
    return Block != nullptr ? dynamic_cast<IPXObject*>(Block) : nullptr;
}

Bo_ns::IBlockObject* BlockOf(IPXObject* Object) {
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

// The object's label as it is stored (maybe empty).
UnicodeString OwnLabel(IPXObject* Object) {
    const Bo_ns::TBBaseStringIntf* Label = Object != nullptr ? Object->GetLabelObjectConst() : nullptr;
    return Label != nullptr ? const_cast<Bo_ns::TBBaseStringIntf*>(Label)->GetText() : UnicodeString();
}

// The label, or the default label when it is empty.
UnicodeString ShownLabel(IPXObject* Object) {
    if (Object == nullptr)
        return {};
    if (Bo_ns::IVAQEditObject* Edit = Object->AsEditObject())
        return Edit->GetLabel();
    return OwnLabel(Object);
}

UnicodeString ShownLabelOf(Bo_ns::IBlockObject* Block) {
    return ShownLabel(TextObjectOf(Block));
}

int32_t BlockIDOf(IPXObject* Object) {
    Bo_ns::IBlockObject* Block = BlockOf(Object);
    return Block != nullptr ? static_cast<int32_t>(Block->GetID()) : 0;
}

// The display name the object shows for the provider (or the id).
UnicodeString DisplayNameFor(IPXObject* Object, ILogicProviderID* Provider, ILogicID* ID) {
    if (Object == nullptr)
        return {};
    if (auto* Named = dynamic_cast<ILogicSourceName*>(Object))
        return Named->GetLogicSourceName(Provider, ID);
    return Object->GetDisplayName();
}

Bo_ns::IBlockObject* GrandParentOf(IPXObject* Object) {
    Bo_ns::IBlockObject* Block = BlockOf(Object);
    Bo_ns::IBlockObject* Parent = Block != nullptr ? Block->GetParent() : nullptr;
    return Parent != nullptr ? Parent->GetParent() : nullptr;
}

} // namespace

UnicodeString TLogicID::GetText(bool WithDevice, bool WithMixer, ILogicProviderID* Provider) {
    if (!IsAssigned())
        return u"(not assigned)";
    IBaseDevice* Device = GetDevice();
    IVirtualMixer* Mixer = GetVirtualMixer(Provider);
    UnicodeString MixerPrefix;
    if (Device != nullptr && Mixer != nullptr && (WithMixer || Device->GetVirtualMixerCount() > 1))
        MixerPrefix = ShownLabelOf(Mixer->AsMixerBlockObject()) + u".";
    UnicodeString DevicePrefix;
    if (Device != nullptr && WithDevice)
        DevicePrefix = ShownLabel(dynamic_cast<IPXObject*>(Device)) + u".";

    ILogicProviderID* Own = Provider != nullptr ? Provider : GetProvider();
    const uint8_t Kind = Provider != nullptr ? Provider->GetLogicKind() : GetKind();
    IPXObject* Source = Own != nullptr ? Own->GetOwner() : nullptr;
    const char16_t* Short = GetLogicProviderKindShortName(Kind, Own);
    const uint32_t Number = Own != nullptr ? Own->GetLogicOffset() : 0;

    UnicodeString Text = DevicePrefix;
    UnicodeString Added;
    switch (Kind) {
    case 1:
        if (auto* Key = dynamic_cast<IKey*>(Source)) {
            Added = Key->GetKeyPositionText();
            const UnicodeString KeyText = Key->GetKeyText();
            if (!KeyText.empty())
                Added += u": " + KeyText;
        }
        break;
    case 2:
        if (auto* Input = dynamic_cast<IInputLogic*>(Source)) {
            Added = Input->GetLogicText(false);
            if (!OwnLabel(Source).empty())
                Added += u": " + Input->GetInputName(WithDevice);
        }
        break;
    case 29:
    case 30:
        if (auto* Input = dynamic_cast<IInputLogic*>(Source))
            Added = Input->GetLogicText(true);
        break;
    case 6:
    case 11:
    case 12:
    case 13:
    case 26:
    case 28:
        Added = DisplayNameFor(Source, Own, nullptr);
        break;
    case 25:
        Added = u"Channel OFF";
        break;
    case 24:
        // A global logic shows without the device prefix.
        if (Source != nullptr && IsGlobalLogicObject(BlockOf(Source)))
            return Platform::Format(u"%s %d: %s", Short, BlockIDOf(Source), OwnLabel(Source));
        return Platform::Format(u"%s %d", Short, static_cast<int32_t>(GetAddress()));
    case 3:
    case 4:
    case 5:
    case 23:
        if (dynamic_cast<IFaderCh*>(Source) != nullptr) {
            Added = MixerPrefix + Platform::Format(u"%s Ch %d", Short, BlockIDOf(Source));
            const UnicodeString Label = OwnLabel(Source);
            if (!Label.empty())
                Added += u": " + Label;
        }
        break;
    case 22:
        if (dynamic_cast<ISubscriber*>(Source) != nullptr) {
            IPXObject* Resource = TextObjectOf(GrandParentOf(Source));
            Added = Platform::Format(u"%s %s.%s", Short, Resource != nullptr ? Resource->GetName() : UnicodeString(),
                                     Source->GetName());
        }
        break;
    case 20:
    case 21:
        if (dynamic_cast<ITalkbackMember*>(Source) != nullptr) {
            Added = Platform::Format(u"%s %d", Short, BlockIDOf(Source));
            Bo_ns::IVAQPropertyManager* Properties = Source->AsPropertyManager();
            Bo_ns::TVAQPropertyData Label;
            if (Properties != nullptr && Properties->GetPropData(u"Label", Label) && !Label.AsString().empty())
                Added += u": " + Label.AsString();
        }
        break;
    case 7:
    case 8:
    case 19:
        if (dynamic_cast<ILayer*>(Source) != nullptr) {
            Bo_ns::IBlockObject* Fader = GrandParentOf(Source);
            if (Fader != nullptr && dynamic_cast<IFader*>(Fader) != nullptr)
                Added = MixerPrefix + Platform::Format(u"%s Fader %d %c", Short, Fader->GetIndexInParent() + 1,
                                                       static_cast<char16_t>(u'A' + BlockIDOf(Source)));
        }
        break;
    case 18:
        if (dynamic_cast<ISelectorSource*>(Source) != nullptr)
            Added = Platform::Format(u"%s.%s", ShownLabelOf(GrandParentOf(Source)), ShownLabel(Source));
        break;
    case 14:
    case 15:
    case 16:
    case 17:
        if (dynamic_cast<ISumBus*>(Source) != nullptr)
            Added = Platform::Format(u"%s %s", Source->GetDisplayName(), Short);
        break;
    case 10:
        if (Number >= 10 && Number <= 13) {
            IPXObject* Combined = Mixer != nullptr ? Mixer->GetCombinedLogic(Number - 10) : nullptr;
            const UnicodeString Label = OwnLabel(Combined);
            Added = MixerPrefix;
            Added += Label.empty() ? Platform::Format(u"CBL %d", static_cast<int32_t>(Number - 9)) : Label;
        } else if (Number < MixerFunctionTexts.size()) {
            Added = MixerPrefix + MixerFunctionTexts[Number];
        }
        break;
    case 9:
        if (Number < SystemFunctionTexts.size())
            Added = SystemFunctionTexts[Number];
        break;
    default: // 0, 27 and an id without a provider
        break;
    }
    Text += Added;
    if (Text == DevicePrefix)
        Text += u" (unknown)";
    return Text;
}

UnicodeString TLogicID::GetOwnerText() {
    for (Bo_ns::IBlockObject* Up = GetParent(); Up != nullptr; Up = Up->GetParent()) {
        IPXObject* Object = TextObjectOf(Up);
        if (Object == nullptr)
            continue;
        const UnicodeString Name = DisplayNameFor(Object, nullptr, this);
        if (FName.empty())
            return Name;
        return Name + u"." + FName;
    }
    return {};
}

UnicodeString TLogicID::GetProviderText() {
    ILogicProviderID* Provider = GetProvider();
    return Provider != nullptr ? Provider->GetText(true) : UnicodeString(u"None");
}

UnicodeString TLogicID::GetIOUnitText() {
    const uint8_t Kind = GetKind();
    if (Kind != 2 && Kind != 29 && Kind != 30)
        return {};
    IPXObject* Source = GetSourceObject(nullptr);
    if (dynamic_cast<IInputLogic*>(Source) == nullptr)
        return {};
    IIOUnit* Unit = Source->GetIOUnit();
    IPXObject* UnitObject = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return UnitObject != nullptr ? UnitObject->GetName() : UnicodeString();
}

} // namespace Pxd_ns
