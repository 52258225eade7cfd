// TVirtualKeysCarrier: its properties and stream, its one key with undo, its texts and its copy.
#include "VAQPXData/Keys/VirtualKeysCarrier.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <iterator>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t ValuesOnly = 0x800;
constexpr uint32_t LogicIDRegister = 1;

bool TypeRegistered(const char16_t* Name) {
    return GetClassBroker()->FindClassByName(UnicodeString(Name)) != nullptr;
}

} // namespace

TVirtualKeysCarrier::TVirtualKeysCarrier(IBlockObject* Parent, uint32_t ID)
    : TKeyCarrier(Parent, static_cast<uint8_t>(ID), ClassKeyElemNameFlag, XMLClassKey) {
    SetClassInfo(FindPXClassID("TVirtualKeysCarrier"));
    ReserveKeyAddress();
    DeclareProperties();
    SetElemName(u"VIRTUALKEY");
}

TVirtualKeysCarrier::~TVirtualKeysCarrier() = default;

IVAQClass* TVirtualKeysCarrier::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TVirtualKeysCarrier(Parent, 0);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

void TVirtualKeysCarrier::DeclareProperties() {
    auto* Manager = static_cast<IVAQPropertyManager*>(this);
    TVAQPropertyInfoTypesEx Mixer =
        TypeRegistered(u"PX5_MIXER")
            ? PropBits<0, 8>(u"MixerID", FMixerNumber, ttyp(UnicodeString(u"PX5_MIXER"), this, Manager))
            : PropBits<0, 8>(u"MixerID", FMixerNumber, ttypUInt8);
    void* Register = ProjectValueRegister(GetProject(), LogicIDRegister);
    TVAQPropertyInfoTypesEx Trigger =
        TypeRegistered(u"PX5_LOGICID")
            ? PropHeld(u"TriggerLogicID",
                       ttyp(UnicodeString(u"PX5_LOGICID"), this,
                            TVAQVarParam(TVAQPropertyData(Register), TVAQPropertyData(u"Trigger Logic"),
                                         TVAQPropertyData(uint32_t{2}))))
            : PropHeld(u"TriggerLogicID", ttypUInt32);
    TVAQPropertyInfoTypesEx Access =
        TypeRegistered(u"PX5_ACCESS_GROUP")
            ? PropHeld(u"AccessGroup", ttyp(UnicodeString(u"PX5_ACCESS_GROUP"), this, Manager))
            : PropHeld(u"AccessGroup", ttypUInt32);
    TVAQPropertyInfoTypesEx Props[] = {
        Mixer,
        Trigger,
        Access,
        PropObject(u"KeysProviderID", KeysProvider()),
    };
    AddProperties(Props);
}

void TVirtualKeysCarrier::ReserveKeyAddress() {
    if (TLogicProviderID* Provider = KeysProvider())
        Provider->SetCount(1, true, false);
}

int16_t TVirtualKeysCarrier::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO();
        if (PropertyIO == nullptr)
            return;
        for (const char16_t* Name : {u"TriggerLogicID", u"KeysProviderID", u"MixerID", u"AccessGroup"}) {
            TVAQPropertyRef Ref = FindProperty(Name, false);
            if (Ref.IsValid())
                PropertyIO->DoIOProperty(Ref.Get());
        }
    });
    ReserveKeyAddress();
    if ((Filter->GetFlags() & ValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Keys = GetKeys();
        Filter->DoIONamedBO(u"&Keys", Keys, 0);
    }
    return Filter->GetResult();
}

// ---- the key list

IKey* TVirtualKeysCarrier::GetKeyByID(uint32_t Number) {
    // The first key of the number in list order, also when a stored list holds two.
    return KeyOfElement(GetKeys()->SearchElemByID(Number));
}

IKey* TVirtualKeysCarrier::GetKeyByIndex(uint32_t Index) {
    return Index < GetKeys()->Size() ? KeyOfElement(GetKeys()->GetByIndex(Index)) : nullptr;
}

uint32_t TVirtualKeysCarrier::GetKeyCount() {
    return GetKeys()->Size();
}

IKey* TVirtualKeysCarrier::GetOrInsertKey(uint32_t Number, uint8_t Force) {
    if (IKey* Found = GetKeyByID(Number))
        return Found;
    return InsertVKey();
}

IKey* TVirtualKeysCarrier::InsertVKey() {
    if (GetKeys()->Size() != 0)
        return nullptr;
    if (IPXProject* Project = GetProject())
        Project->RecordUndoStep(GetKeys(), u"Insert VKey");
    IBlockObject* Made = GetKeys()->Add(InvalidIndex);
    if (Made == nullptr)
        return nullptr;
    Made->SetID(KeyID, sidNotify);
    return KeyOfElement(Made);
}

int32_t TVirtualKeysCarrier::DeleteKey(IKey*& Key) {
    IBlockObject* Object = KeyObject(Key);
    if (Object == nullptr || GetKeys()->GetIndexOf(Object) < 0)
        return 0;
    if (IPXProject* Project = GetProject())
        Project->RecordUndoStep(GetKeys(), u"Delete VKey");
    GetKeys()->Delete(Object);
    Key = nullptr;
    return 1;
}

bool TVirtualKeysCarrier::DeleteFirstKey() {
    IKey* First = GetKeyByID(KeyID);
    return First != nullptr && DeleteKey(First) != 0;
}

bool TVirtualKeysCarrier::KeyFunctionAllowed(uint8_t Number, uint16_t Function) {
    if (Number == 0)
        return false;
    if (Function == 0)
        return true;
    if (IKey* Found = GetKeyByID(Number))
        return Found->IsFunctionAllowed(Function);
    if (GetKeys()->Size() != 0)
        return false;
    // A probe key, made and removed again without an undo step.
    IBlockObject* Probe = GetKeys()->Add(InvalidIndex);
    IKey* Key = KeyOfElement(Probe);
    if (Key == nullptr) {
        if (Probe != nullptr)
            GetKeys()->Delete(Probe);
        return false;
    }
    Probe->SetID(KeyID, sidQuiet);
    const bool Allowed = Key->IsFunctionAllowed(Function);
    GetKeys()->Delete(Probe);
    return Allowed;
}

// ---- texts and copy

UnicodeString TVirtualKeysCarrier::GetLabel() {
    IKey* Key = GetKeyByID(KeyID);
    return Key != nullptr ? Key->GetKeyText() : UnicodeString();
}

UnicodeString TVirtualKeysCarrier::GetDisplayName() {
    UnicodeString Text;
    IBaseDevice* Device = GetDevice();
    IVirtualMixer* Mixer = Device != nullptr ? GetVirtualMixer() : nullptr;
    if (Mixer != nullptr && Device->GetVirtualMixerCount() >= 2)
        if (auto* Object = dynamic_cast<IPXObject*>(Mixer->AsMixerBlockObject()))
            Text = Object->GetName() + u".";
    IBlockObject* Parent = GetParent();
    IBBaseContainer* List = Parent != nullptr ? Parent->GetBlockContainer() : nullptr;
    auto* Vector = List != nullptr ? dynamic_cast<IBOBaseVector*>(List) : nullptr;
    const int32_t Index = Vector != nullptr ? Vector->GetIndexOf(this) : -1;
    Text += Platform::Format(u"VKey %d: ", Index + 1);
    if (IKey* Key = GetKeyByID(KeyID))
        Text += Key->GetKeyText();
    return Text;
}

int32_t TVirtualKeysCarrier::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TVirtualKeysCarrier*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    for (const char16_t* Name : {u"TriggerLogicID", u"AccessGroup"})
        if (HasProperty(Name, false) && Other->HasProperty(Name, false))
            WritePropValue(Name, Other->ReadPropValue(Name, false));
    IKey* Own = GetKeyByID(KeyID);
    IKey* Theirs = Other->GetKeyByID(KeyID);
    if (Own != nullptr && Theirs != nullptr)
        Own->AsPXObject()->AsEditObject()->CopyPropertiesFrom(Theirs->AsPXObject()->AsEditObject());
    return 1;
}

} // namespace Pxd_ns
