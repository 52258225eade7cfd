// TPot, TSoftPot and TExtPotInfo: texts, kinds, ranges and classes of a device's pots, the soft pot's attachment and
// shown properties, and the pot descriptions with their streams.
#include "VAQPXData/Mixer/Pot.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <array>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t PotWarning = 0x2003;
constexpr int32_t BigBinaryFilter = 3;
constexpr uint32_t KeepReferencesFlag = 0x400;
constexpr int32_t ChannelPotKind = 3;
constexpr int32_t LayerPotKind = 25;
constexpr uint8_t NoMixer = 255;
constexpr std::array<const char16_t*, 4> MappedNames = {u"Label", u"Min", u"Max", u"Default"};

int32_t KindOf(IPotProviderID* Provider) {
    int32_t Kind = 0;
    return Provider != nullptr && Provider->GetPotKind(Kind) ? Kind : 0;
}

// The number a property holds: an item reference's value, else the integer.
bool PropertyNumber(IVAQPropertyManager& Properties, std::u16string_view Name, int32_t& Number) {
    TVAQPropertyData Value;
    if (!Properties.GetPropData(Name, Value))
        return false;
    if (Value.GetKind() == pdkObject) {
        auto* Reference = Value.AsObject() != nullptr ? dynamic_cast<IItemIDRefBase*>(Value.AsObject()) : nullptr;
        Number = Reference != nullptr ? static_cast<int32_t>(Reference->GetValue()) : 0;
        return true;
    }
    Number = Value.AsInt32();
    return true;
}

} // namespace

// ---- TPot

TPot::TPot(IBlockObject* Parent) : TPXXMLObject(Parent, 0, NoTypeClassKey, false, 0) {
    SetClassInfo(FindPXClassID("TPot"));
    SetElemName(u"POT");
}

TPot::~TPot() = default;

IVAQClass* TPot::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TPot(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

IPotProviderID* TPot::GetPotProvider() {
    const uint32_t Address = GetID();
    if (Address == 0 || Address > 0xFFFF)
        return nullptr;
    IAllocProvider* Alloc = GetAllocProvider();
    return Alloc != nullptr ? Alloc->GetPPIDByAddr(static_cast<uint16_t>(Address)) : nullptr;
}

UnicodeString TPot::GetText(bool WithSide) {
    UnicodeString Text = HasProperty(u"Label", false) ? GetPropText(u"Label", nullptr, u"") : UnicodeString();
    IPotProviderID* Provider = GetPotProvider();
    if (Provider == nullptr)
        return Text;
    if (Text.IsEmpty())
        Text = Provider->GetKindText(false);
    if (WithSide) {
        const int32_t Kind = KindOf(Provider);
        if (Kind == 16 || Kind == 17)
            Text += u"L";
        else if (Kind == 18 || Kind == 19)
            Text += u"R";
    }
    return Text;
}

uint16_t TPot::GetLocalIndex() {
    IPotProviderID* Provider = GetPotProvider();
    return Provider != nullptr ? Provider->GetOffset() : 0;
}

int32_t TPot::GetEncoderKind() {
    return KindOf(GetPotProvider());
}

void TPot::SetPotIDValue(uint32_t Value) {
    SetID(Value & 0xFFFF, 0);
}

uint32_t TPot::GetPotProviderValue() {
    IPotProviderID* Provider = GetPotProvider();
    return Provider != nullptr ? Provider->GetPotID() : 0;
}

IBlockObject* TPot::GetControlOwner(bool Outer) {
    IPotProviderID* Provider = GetPotProvider();
    IPXObject* Owner = Provider != nullptr ? Provider->GetPotOwner() : nullptr;
    if (Owner == nullptr)
        return nullptr;
    IBlockObject* Result = Owner->AsBlockObject();
    auto* Unit = Outer && Result != nullptr ? dynamic_cast<IIOUnit*>(Owner) : nullptr;
    if (Unit == nullptr)
        return Result;
    // The outer owner: the unit's meta unit when it has one, then its package unit when it has one.
    auto BlockOf = [](IIOUnit* Other) -> IBlockObject* {
        IPXObject* Object = Other != nullptr ? Other->GetUnitPXObject() : nullptr;
        return Object != nullptr ? Object->AsBlockObject() : nullptr;
    };
    if (IBlockObject* Meta = BlockOf(Unit->GetMetaUnitRef()))
        Result = Meta;
    if (IBlockObject* Package = BlockOf(Unit->GetPackageUnitRef()))
        Result = Package;
    return Result;
}

int32_t TPot::ApplyControlType(int32_t Type) {
    IBlockObject* Owner = GetControlOwner(false);
    auto* Unit = Type != 0 && Owner != nullptr ? dynamic_cast<IIOUnit*>(Owner) : nullptr;
    return Unit != nullptr ? Unit->SetControlType(GetLocalIndex(), Type) : 0;
}

void TPot::ApplyProviderKind() {
    IPotProviderID* Provider = GetPotProvider();
    if (Provider == nullptr)
        return;
    const int32_t Kind = KindOf(Provider);
    IPXProject* Project = GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    const unsigned Wanted = static_cast<unsigned>(Kind);
    IItemIDProvider* Item =
        Register != nullptr ? Register->FindProviderIDByType(UnicodeString(u"PX5_POTTYPE"), &Wanted) : nullptr;
    if (Item != nullptr && HasProperty(u"Type", false))
        SetPropValue<uint32_t>(u"Type", Item->GetID());
    int32_t Range[3] = {0, 0, 0};
    switch (Kind) {
    case 1:
    case 2:
    case 6:
        Range[0] = -101, Range[1] = 0, Range[2] = 0;
        break;
    case 3:
    case 25:
        Range[0] = -101, Range[1] = 10, Range[2] = 0;
        break;
    case 4:
        Range[0] = -30, Range[1] = 10, Range[2] = 0;
        break;
    default:
        return;
    }
    const char16_t* Names[] = {u"Min", u"Max", u"Default"};
    for (size_t Index = 0; Index < 3; ++Index)
        if (HasProperty(Names[Index], false))
            SetPropValue<int32_t>(Names[Index], Range[Index]);
}

void TPot::UpdateXMLClassFromFunction() {
    FShortName.clear();
    // The pot type's item tells the short name (its "ShortName", declared by the item's class in the hardware
    // database); none without item or declaration.
    if (IItemIDProvider* Item = GetItemIDRef(GetClassSelectorName())) {
        IVAQPropertyManager* Values = Item->GetOwnerPropertyManager();
        if (Values == nullptr)
            if (IBlockObject* Owner = Item->GetOwner())
                Values = dynamic_cast<IVAQPropertyManager*>(Owner);
        if (Values != nullptr && Values->HasProperty(u"ShortName", false))
            FShortName = Values->GetPropText(u"ShortName", nullptr, u"");
    }
    int32_t Type = 0;
    UnicodeString Key = NoTypeClassKey;
    if (PropertyNumber(*this, GetClassSelectorName(), Type)) {
        UnicodeString Name;
        IPXHWDBPort* Port = GetHWDBPort();
        if (Port == nullptr || !Port->GetListText(u"EncoderType", Type, Name) || Name.IsEmpty())
            return;
        Key = Name.UpperCase().rfind(u"ENCODERTYPE.", 0) == 0 ? Name : UnicodeString(u"EncoderType.") + Name;
    }
    const UnicodeString Current = GetXMLClassName(false);
    if (Key.UpperCase() == Current.UpperCase())
        return;
    // The values both classes have stay.
    std::vector<std::pair<UnicodeString, TVAQPropertyData>> Kept;
    for (const char16_t* Name : {u"Label", u"Type", u"Min", u"Max", u"Default"}) {
        TVAQPropertyData Value;
        if (GetPropData(Name, Value) && Value.GetKind() != pdkPointer) {
            if (Value.GetKind() == pdkObject)
                Value = TVAQPropertyData(std::u16string_view(GetPropText(Name, nullptr, u"")));
            Kept.emplace_back(Name, Value);
        }
    }
    SetXMLClass(Key);
    if (GetXMLClassDef() == nullptr) {
        ::VAQLog(PotWarning, u"Pot %u: no class %s for its type; it keeps class %s", GetID(), Key, Current);
        SetXMLClass(Current);
    }
    for (const auto& [Name, Value] : Kept)
        if (HasProperty(Name, false))
            SetPropData(Name, Value);
}

bool TPot::SetLabel(const UnicodeString& Text) {
    const int32_t Kind = GetEncoderKind();
    if (Kind == 16 || Kind == 17)
        if (IBlockObject* List = GetParent(); List != nullptr)
            if (auto* Vector = dynamic_cast<IBOBaseVector*>(List))
                if (IBlockObject* Next = Vector->GetByID(GetID() + 1))
                    if (auto* Right = dynamic_cast<TPot*>(Next);
                        Right != nullptr && Right->GetEncoderKind() == Kind + 2)
                        Right->SetLabel(Text);
    const bool Changed = TPXObject::SetLabel(Text);
    if (Changed && HasProperty(u"Label", false))
        SetPropData(u"Label", TVAQPropertyData(std::u16string_view(GetOwnLabel().GetText())));
    return Changed;
}

bool TPot::ListSearchProps(TObjectsList& List) {
    List.Clear();
    return true;
}

int16_t TPot::DoIOObject(TBlockFilter* Filter) {
    if (Filter->GetState() == bfsWriting && Filter->GetFilterType() == BigBinaryFilter &&
        (Filter->GetFlags() & (KeepReferencesFlag | bffValuesOnly)) == 0 && HasProperty(u"LocalNumber", false)) {
        int32_t Type = 0;
        if (PropertyNumber(*this, u"Type", Type))
            ApplyControlType(Type);
        DeleteDynaProp(u"LocalNumber");
    }
    return TPXXMLObject::DoIOObject(Filter);
}

// ---- TSoftPot

TSoftPot::TSoftPot(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, ClassKey, false, 0),
      FProvider(std::make_unique<TPotProviderID>(this, PotKind, 1, true, nullptr)) {
    SetClassInfo(FindPXClassID("TSoftPot"));
    SetElemName(u"SOFTPOT");
    const tacc ReadOnly(1, 0);
    TVAQPropertyInfoTypesEx Provider[] = {PropObject(u"PotProviderID", FProvider.get(), ReadOnly)};
    AddProperties(Provider, std::size(Provider), FixedPropGroup);
    if (GetClassBroker()->FindClassByName(UnicodeString(u"PX5_MIXER")) != nullptr) {
        TVAQPropertyInfoTypesEx Mixer[] = {
            PropHeld(u"MixerID", ttyp(UnicodeString(u"PX5_MIXER"), this, static_cast<IVAQPropertyManager*>(this)))};
        AddProperties(Mixer, std::size(Mixer), FixedPropGroup);
    }
    TVAQPropertyInfoTypesEx Store[] = {
        PropHeld(u"Store", ttyp(ttypUInt8->GetKind(), uint8_t{0}, uint8_t{0}, uint8_t{255}))};
    AddProperties(Store, std::size(Store), FixedPropGroup);
    // The class's own range and label stand for the device pot's only while attached.
    RemoveMapping();
}

TSoftPot::~TSoftPot() {
    FProvider.reset();
}

IVAQClass* TSoftPot::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSoftPot(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

IPotProviderID* TSoftPot::GetEncoderPotProvider() {
    return FProvider.get();
}

IPotProviderID* TSoftPot::GetPotProvider(uint32_t Index, uint32_t) {
    return Index == 0 ? FProvider.get() : nullptr;
}

uint32_t TSoftPot::GetPotProviderValue() {
    return FProvider->GetPotAddr();
}

IPXObject* TSoftPot::GetPotObject() {
    IEncoder* Pot = FProvider->GetEncoder();
    return Pot != nullptr ? Pot->GetEncoderObject() : nullptr;
}

UnicodeString TSoftPot::GetLabel() {
    IEncoder* Pot = FProvider->GetEncoder();
    return Pot != nullptr ? Pot->GetText(false) : UnicodeString();
}

bool TSoftPot::SetLabel(const UnicodeString& Text) {
    IPXObject* Pot = GetPotObject();
    return Pot != nullptr && Pot->AsEditObject()->SetLabel(Text);
}

void TSoftPot::Attach() {
    SetID(FProvider->GetPotAddr(), 0);
    if (IEncoder* Pot = FProvider->GetOrInsertEncoder(u"Soft Pot.", false))
        InitPropertyMapping(Pot);
}

void TSoftPot::Detach() {
    RemoveMapping();
    FProvider->RemoveFromPotIDs();
}

void TSoftPot::RemoveMapping() {
    for (const char16_t* Name : MappedNames)
        if (HasProperty(Name, false))
            DeleteDynaProp(Name);
}

template <int N>
bool TSoftPot::GetMapped(TVAQPropertyData& Value) {
    IPXObject* Pot = GetPotObject();
    return Pot != nullptr && Pot->AsPropertyManager()->GetPropData(MappedNames[N], Value);
}

template <int N>
bool TSoftPot::SetMapped(const TVAQPropertyData& Value) {
    IPXObject* Pot = GetPotObject();
    return Pot != nullptr && Pot->AsPropertyManager()->SetPropData(MappedNames[N], Value) == prTaken;
}

void TSoftPot::InitPropertyMapping(IEncoder* Pot) {
    RemoveMapping();
    IPXObject* Object = Pot != nullptr ? Pot->GetEncoderObject() : nullptr;
    if (Object == nullptr)
        return;
    IVAQPropertyManager* Properties = Object->AsPropertyManager();
    auto Map = [&](const char16_t* Name, auto Getter, auto Setter) {
        TVAQPropertyRef Ref = Properties->FindProperty(Name, false);
        if (!Ref.IsValid() || Ref.Get()->GetDescription().GetType() == nullptr)
            return;
        TVAQPropertyInfoTypesEx Props[] = {
            TVAQPropertyInfoTypesEx(Name, ttyp(*Ref.Get()->GetDescription().GetType()), tstorCache,
                                    tacc(Getter, TVAQVarParam(), Setter, TVAQVarParam(), {}, {}))};
        AddProperties(Props, std::size(Props), FixedPropGroup);
    };
    Map(MappedNames[0], PropGetter<&TSoftPot::GetMapped<0>>(this), PropSetter<&TSoftPot::SetMapped<0>>(this));
    Map(MappedNames[1], PropGetter<&TSoftPot::GetMapped<1>>(this), PropSetter<&TSoftPot::SetMapped<1>>(this));
    Map(MappedNames[2], PropGetter<&TSoftPot::GetMapped<2>>(this), PropSetter<&TSoftPot::SetMapped<2>>(this));
    Map(MappedNames[3], PropGetter<&TSoftPot::GetMapped<3>>(this), PropSetter<&TSoftPot::SetMapped<3>>(this));
}

int16_t TSoftPot::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        IPropertyIOFilter* PropertyIO = Values->GetPropertyIO();
        for (const char16_t* Name : {u"PotProviderID", u"MixerID", u"Store"}) {
            TVAQPropertyRef Ref = FindProperty(Name, false);
            if (Ref.IsValid() && PropertyIO != nullptr)
                PropertyIO->DoIOProperty(Ref.Get());
        }
    });
    if (Filter->GetState() == bfsReading && Filter->GetResult() < bfrFirstError)
        SetID(FProvider->GetPotAddr(), 0);
    return Filter->GetResult();
}

void TSoftPot::AfterReadHook(TBlockFilter* Filter) {
    TPXXMLObject::AfterReadHook(Filter);
    InitPropertyMapping(FProvider->GetEncoder());
}

// ---- TExtPotInfo

TExtPotInfo::TExtPotInfo(IBlockObject* Parent, uint32_t ID, TPotID* Pot) : TPXObject(Parent, ID, false, 0) {
    SetClassInfo(FindPXClassID("TExtPotInfo"));
    TVAQPropertyInfoTypesEx Props[] = {
        PropBits<0, 8>(u"Type", FType, ttypUInt8),
        PropMember(u"ChannelID", FChannelID, ttypUInt16),
        PropMember(u"LFaderID", FLayerFaderID, ttypUInt16),
        PropMember(u"MixerID", FMixerID, ttypUInt8),
    };
    AddProperties(Props);
    if (Pot != nullptr)
        Describe(*Pot);
}

IVAQClass* TExtPotInfo::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TExtPotInfo(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

IBlockObject* TExtPotInfo::Make(IBlockObject* Parent, uint32_t ID, TPotID* Pot) {
    return new TExtPotInfo(Parent, ID, Pot);
}

void TExtPotInfo::Describe(TPotID& Pot) {
    FType = static_cast<uint32_t>(Pot.GetKind()) & 0xFF;
    IPotProviderID* Provider = Pot.GetProvider();
    IPXObject* Owner = Provider != nullptr ? Provider->GetPotOwner() : nullptr;
    if (FType == ChannelPotKind) {
        if (Owner != nullptr && dynamic_cast<IFaderCh*>(Owner) != nullptr)
            FChannelID = static_cast<uint16_t>(Owner->AsBlockObject()->GetID());
        return;
    }
    if (FType != LayerPotKind)
        return;
    FMixerID = NoMixer;
    FLayerFaderID = 0;
    IBaseDevice* Device = GetDevice();
    auto* Layer = Owner != nullptr ? dynamic_cast<ILayer*>(Owner) : nullptr;
    if (Device == nullptr || Layer == nullptr)
        return;
    IPXObject* LayerObject = Layer->AsPXObject();
    IPXObject* Channel = LayerObject != nullptr ? LayerObject->GetReferencedObject(u"FaderChID") : nullptr;
    auto* FaderChannel = Channel != nullptr ? dynamic_cast<IFaderCh*>(Channel) : nullptr;
    if (FaderChannel == nullptr)
        return;
    FMixerID = FaderChannel->GetFaderMixerNumber();
    IVirtualMixer* Mixer = Device->GetVirtualMixer(FMixerID);
    FLayerFaderID = Mixer != nullptr ? static_cast<uint16_t>(Mixer->GetLayerPosition(Layer)) : 0;
}

int16_t TExtPotInfo::DoIOObject(TBlockFilter* Filter) {
    const uint8_t Type = GetPotType();
    if (Filter->GetState() != bfsReading && Type != ChannelPotKind && Type != LayerPotKind)
        return Filter->GetResult();
    // Read, the stored type tells which values follow it.
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        Values->DoIO(u"Type", FType);
        if (GetPotType() == ChannelPotKind) {
            Values->DoIO(u"ChannelID", FChannelID);
        } else if (GetPotType() == LayerPotKind) {
            Values->DoIO(u"LFaderID", FLayerFaderID);
            Values->DoIO(u"MixerID", FMixerID);
        }
    });
    return Filter->GetResult();
}

} // namespace Pxd_ns
