// TBaseDevice: the text exports of the device's ids, the names of its encoder buses, its fader encoders, the guard of
// "SendLogicControl", the compaction of its logic ids and the queries over its units and containers.
#include "VAQPXData/Devices/BaseDevice.h"

#include "Platform/Format.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQChecksum.h"

#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The text of an object's label: its label, or its default label when that is empty.
UnicodeString IdExportLabelOf(IPXObject* Object) {
    IVAQEditObject* Edit = Object != nullptr ? Object->AsEditObject() : nullptr;
    return Edit != nullptr ? Edit->GetLabel() : UnicodeString();
}

// The id the schema "FileItem" gives the project's file items that stand for all of them.
constexpr uint32_t IdExportAnyFileItem = 1000;
constexpr uint32_t IdExportFileItemSchema = 130;

} // namespace

// ---- exports

void TBaseDevice::ExportIDs(std::vector<UnicodeString>* Lines) {
    if (Lines == nullptr)
        return;
    if (TLogicProviderIDs* Logics = GetLogicProviderIDs())
        Logics->ExportIDs(*Lines, this);
    FAPIDRegister.WriteIDList(*Lines);
    if (TPotProviderIDs* Pots = GetPotProviderIDs())
        Pots->ExportIDs(*Lines, this);
}

void TBaseDevice::ExportIDs2(std::vector<UnicodeString>* Lines) {
    if (Lines == nullptr)
        return;
    if (TLogicProviderIDs* Logics = GetLogicProviderIDs())
        Logics->ExportIDs2(*Lines, this);
    FAPIDRegister.WriteIDDetails(*Lines);
    if (TPotProviderIDs* Pots = GetPotProviderIDs())
        Pots->ExportIDs2(*Lines, this);
    const UnicodeString DeviceName = GetName();
    for (uint32_t Index = 0, Count = FVirtualMixers.Size(); Index < Count; ++Index) {
        IBlockObject* Element = FVirtualMixers.GetByIndex(Index);
        auto* Mixer = Element != nullptr ? dynamic_cast<IVirtualMixer*>(Element) : nullptr;
        if (Mixer == nullptr)
            continue;
        Lines->push_back(u"\n\n[Channels." + DeviceName + u"." + IdExportLabelOf(dynamic_cast<IPXObject*>(Element)) +
                         u"]");
        Lines->push_back(u"; ID = Name; FaderStartLogic; PFL Logic; Input AudioID");
        for (uint32_t Channel = 0, Channels = Mixer->GetFaderChCount(); Channel < Channels; ++Channel) {
            IFaderCh* FaderCh = Mixer->GetFaderChAt(Channel);
            IPXObject* Object = FaderCh != nullptr ? FaderCh->GetFaderChPXObject() : nullptr;
            if (Object == nullptr)
                continue;
            IAudioID* Source = FaderCh->GetFaderChSource();
            Lines->push_back(Platform::Format(u"0x%04x=%s;0x%08x;0x%08x;0x%08x", Object->AsBlockObject()->GetID(),
                                              IdExportLabelOf(Object), FaderCh->GetFaderChLogicIDValue(0),
                                              FaderCh->GetFaderChLogicIDValue(1),
                                              Source != nullptr ? Source->GetAudioIDValue() : 0u));
        }
    }
}

// ---- encoder buses and fader encoders

UnicodeString TBaseDevice::GetEncoderBusName(uint32_t Bus) {
    if (Bus == 0)
        return u"(not selected)";
    auto It = FEncBusNames.GetIteratorByID(Bus);
    if (It != FEncBusNames.End())
        return It->GetText();
    return Platform::Format(u"Encoder bus %d", Bus);
}

bool TBaseDevice::SetEncoderBusName(uint32_t Bus, const UnicodeString& Text) {
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(&FEncBusNames, u"Edit Encoder Bus Name", u"", u"");
    auto It = FEncBusNames.GetIteratorByID(Bus);
    if (Text.empty()) {
        if (It != FEncBusNames.End())
            FEncBusNames.Delete(It);
    } else if (It != FEncBusNames.End()) {
        It->SetText(Text);
    } else {
        TIBString<uint32_t, 16> Entry(Text);
        Entry.SetIndex(Bus);
        FEncBusNames.Insert(InvalidIndex, Entry);
    }
    return true;
}

IEncoder* TBaseDevice::GetOrCreateFaderEncoder(uint32_t ID) {
    IBlockObject* Found = FaderEncoderElement(ID);
    return Found != nullptr ? dynamic_cast<IEncoder*>(Found) : nullptr;
}

// ---- logic ids

int32_t TBaseDevice::CompressLogicIDs(bool Flag) {
    const int32_t Maximum = GetConst(u"MAX_LOGIC_PROVIDER_IDS_PER_DEVICE", nullptr, 0, 0);
    TLogicProviderIDs* Logics = GetLogicAllocIDs();
    return Logics != nullptr ? Logics->CompressLogicIDs(static_cast<uint32_t>(Maximum), Flag ? 1 : 0) : 0;
}

uint32_t TBaseDevice::GetLogicProviderCount(uint32_t Selector) {
    auto* Logic = FLogic != nullptr ? dynamic_cast<ILogic*>(FLogic) : nullptr;
    ILogicIDProviding* Providing = Logic != nullptr ? Logic->AsLogicIDProviding() : nullptr;
    return Providing != nullptr ? Providing->GetLogicProviderCount(Selector) : 0;
}

ILogicProviderID* TBaseDevice::GetLogicProvider(uint32_t Index, uint32_t Selector) {
    auto* Logic = FLogic != nullptr ? dynamic_cast<ILogic*>(FLogic) : nullptr;
    ILogicIDProviding* Providing = Logic != nullptr ? Logic->AsLogicIDProviding() : nullptr;
    return Providing != nullptr ? Providing->GetLogicProvider(Index, Selector) : nullptr;
}

uint32_t TBaseDevice::GetProvidedLogicID(uint32_t Kind, uint32_t Index) {
    // The logic section's provider operation takes the pair unchanged, as the device's own forward does.
    ILogicProviderID* Provider = GetLogicProvider(Kind, Index);
    const uint32_t Value = Provider != nullptr ? Provider->GetLogicID() : 0;
    // Without an address the value names nothing.
    return (Value & 0xFFFF) != 0 ? Value : 0;
}

// ---- queries over the units and containers

bool TBaseDevice::UsesWidescreenUnit() {
    if (FWidescreen == WidescreenUnknown) {
        uint32_t Found = 0;
        for (uint32_t Index = 0, Count = FIOUnits.Size(); Index < Count; ++Index) {
            IIOUnit* Unit = GetIOUnitAt(Index);
            IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
            if (Object != nullptr && Object->GetConst(u"RESOURCE.WIDESCREEN", nullptr, 0, 0) == 1) {
                Found = 1;
                break;
            }
        }
        FWidescreen = Found;
    }
    return FWidescreen == 1;
}

bool TBaseDevice::UsesFileResources() {
    IPXProject* Project = GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    const TObjectIDSchema* Schema = FindNamedIDScheme(u"FileItem", IdExportFileItemSchema);
    if (Register == nullptr || Schema == nullptr)
        return false;
    TObjectsList Providers(nullptr, u"BDUsesResLO");
    Register->ListProviderIDs(Schema, &Providers);
    if (Providers.HasID(IdExportAnyFileItem))
        return true;
    IItemIDProvider* Global = Project->GetGlobalIDItem(IdExportFileItemSchema);
    for (const TListObject& Entry : Providers) {
        auto* Provider = Entry.GetObject<IItemIDProvider>();
        if (Provider == nullptr || Provider == Global)
            continue;
        TValueRegister References;
        Provider->ListReferences(&References, nullptr);
        for (IRegisteredValue* Value : References) {
            // A reference without a holding object has no device: it is passed over.
            IBlockObject* Holder = Value != nullptr ? Value->GetOwner() : nullptr;
            auto* Object = Holder != nullptr ? dynamic_cast<IPXObject*>(Holder) : nullptr;
            if (Object != nullptr && Object->GetDevice() == static_cast<IBaseDevice*>(this))
                return true;
        }
    }
    return false;
}

uint32_t TBaseDevice::CountUnitResources(uint32_t Selector, TObjectsList* List) {
    uint32_t Sum = 0;
    for (uint32_t Index = 0, Count = FIOUnits.Size(); Index < Count; ++Index)
        if (IIOUnit* Unit = GetIOUnitAt(Index))
            Sum += Unit->CountUnitResources(Selector, 0, 3, List);
    return Sum;
}

void TBaseDevice::ListUnitsWithLabels(IBaseDevice* Device, TObjectsList& List) {
    if (Device == nullptr)
        return;
    const uint32_t Count = Device->GetIOUnitCount();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IIOUnit* Unit = Device->GetIOUnitAt(Index);
        IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
        if (Object == nullptr)
            continue;
        List.push_back(TListObject(Object->AsEditObject(), Object->AsBlockObject()->GetID(), IdExportLabelOf(Object),
                                   Unit->GetPartNumber()));
    }
}

bool TBaseDevice::GetOverrideValue(const UnicodeString& Name, int32_t& Value) {
    // The UTF-16 code units low byte first, whatever the machine's byte order.
    std::vector<uint8_t> Bytes;
    Bytes.reserve(Name.size() * 2);
    for (char16_t Unit : std::u16string_view(Name.c_str(), Name.size())) {
        Bytes.push_back(static_cast<uint8_t>(Unit & 0xFF));
        Bytes.push_back(static_cast<uint8_t>(Unit >> 8));
    }
    const uint32_t Key = Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
    IBlockObject* Found = FOverrideValues.GetByIDFast(Key);
    auto* Override = Found != nullptr ? dynamic_cast<IOverrideValue*>(Found) : nullptr;
    auto* Properties = Found != nullptr ? dynamic_cast<IVAQPropertyManager*>(Found) : nullptr;
    if (Override == nullptr || Properties == nullptr)
        return false;
    Value = Properties->GetPropValue<int32_t>(u"Value");
    return true;
}

} // namespace Pxd_ns
