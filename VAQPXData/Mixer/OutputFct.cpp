// TOutputFct and TOFCondition: construction with their properties, the streams, the texts, the copies, the
// right-channel twin and the provided signal.
#include "VAQPXData/Mixer/OutputFct.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXSharedTypes.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Mixer/OutputFctParts.h"

#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint16_t OFObjectBlockFlags = 2;
constexpr uint16_t OFConditionListFlags = 0;

constexpr const char16_t* ConditionNames[] = {u"Condition", u"Source1", u"Source2", u"Level1",
                                              u"Level2",    u"Pot1",    u"Pot2"};

} // namespace

// ---- shared parts

UnicodeString RightChannelLabel(const UnicodeString& Left) {
    UnicodeString Text = Left;
    if (!Text.empty() && Text.back() == u'L')
        Text.back() = u'R';
    return Text;
}

void MakeRightChannel(IAudioID* ID) {
    if (ID != nullptr && ID->IsSet() && ID->GetFormat() == 1 && ID->GetSubChannel() == 0)
        ID->SetSubChannel(1);
}

ttyp OFIDType(TPXObject& Owner, const char16_t* TypeName, uint32_t Register, const char16_t* Name, uint32_t Third) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) == nullptr)
        return ttyp(*ttypUInt32);
    void* Values = ProjectValueRegister(Owner.GetProject(), Register);
    return ttyp(UnicodeString(TypeName), &Owner,
                TVAQVarParam(TVAQPropertyData(Values), TVAQPropertyData(UnicodeString(Name)), TVAQPropertyData(Third)));
}

IVAQClass* OFHeldObject(TPXObject& Owner, std::u16string_view Name) {
    TVAQPropertyData Value;
    if (!Owner.HasProperty(Name, false) || !Owner.GetPropData(Name, Value) || Value.GetKind() != pdkObject)
        return nullptr;
    return Value.AsObject();
}

IBlockObject* OFGrandParent(IBlockObject& Object, uint32_t Steps) {
    IBlockObject* Up = &Object;
    for (uint32_t Step = 0; Step < Steps && Up != nullptr; ++Step)
        Up = Up->GetParent();
    return Up;
}

void OFCopyIDValues(TPXObject& Target, TPXObject& Source, std::u16string_view Name) {
    IVAQClass* Mine = OFHeldObject(Target, Name);
    IVAQClass* Theirs = OFHeldObject(Source, Name);
    if (Mine == nullptr || Theirs == nullptr)
        return;
    if (auto* Audio = dynamic_cast<TAudioID*>(Mine))
        if (auto* Other = dynamic_cast<TAudioID*>(Theirs)) {
            Audio->AssignValue(*Other);
            return;
        }
    if (auto* Logic = dynamic_cast<TLogicID*>(Mine))
        if (auto* Other = dynamic_cast<TLogicID*>(Theirs)) {
            Logic->SetValue(Other->GetValue());
            return;
        }
    if (auto* Pot = dynamic_cast<TPotID*>(Mine))
        if (auto* Other = dynamic_cast<TPotID*>(Theirs))
            Pot->SetValue(Other->GetValue());
}

ttyp* OFLabelType() {
    return PXSharedTypesBuilt() ? PXSharedTypes().Text16A : ttypText127;
}

void OFDeleteAll(TPXObjectVec& List) {
    while (List.Size() > 0) {
        IBlockObject* Element = List.GetByIndex(List.Size() - 1);
        if (Element == nullptr)
            break;
        List.Delete(Element);
    }
}

// ---- TOFCondition

TOFCondition::TOFCondition(IBlockObject* Parent) : TPXXMLObject(Parent, 0, XMLClassKey, false, OFObjectBlockFlags) {
    SetClassInfo(FindPXClassID("TOFCondition"));
    SetElemName(u"OFCONDITION");
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Condition", OFIDType(*this, u"PX5_LOGICID", OFLogicRegister, u"Condition", OFLogicFlags),
                 taccReadWrite, PresLogicID()),
        PropHeld(u"Source1", OFIDType(*this, u"PX5_AUDIOID", OFAudioRegister, u"Source1", OFNoSubChannel),
                 taccReadWrite, PresAudioID()),
        PropHeld(u"Source2", OFIDType(*this, u"PX5_AUDIOID", OFAudioRegister, u"Source2", OFNoSubChannel),
                 taccReadWrite, PresAudioID()),
        PropMember(u"Level1", FLevel1, ttypInt8),
        PropMember(u"Level2", FLevel2, ttypInt8),
        PropHeld(u"Pot1", AudioObjectTypeOf(*this, u"PX5_POTENTIOMETER", *ttypUInt32), taccReadWrite, PresPotID()),
        PropHeld(u"Pot2", AudioObjectTypeOf(*this, u"PX5_POTENTIOMETER", *ttypUInt32), taccReadWrite, PresPotID()),
    };
    AddProperties(Props);
    FLevel1 = 0;
    FLevel2 = 0;
}

TOFCondition::~TOFCondition() = default;

IVAQClass* TOFCondition::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TOFCondition(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TOFCondition::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        for (const char16_t* Name : ConditionNames)
            StreamAudioObjectProperty(*this, Values, Name);
    });
}

bool TOFCondition::CanReference(ILogicID* A, ILogicID* B) {
    return GetID() != 0 && TPXXMLObject::CanReference(A, B);
}

UnicodeString TOFCondition::GetTypeTag() {
    IBlockObject* Up = OFGrandParent(*this, 2);
    auto* Owner = Up != nullptr ? dynamic_cast<IPXObject*>(Up) : nullptr;
    return Owner != nullptr ? Owner->GetTypeTag() : UnicodeString(u"OFCond");
}

UnicodeString TOFCondition::GetDisplayName() {
    IBlockObject* Up = OFGrandParent(*this, 2);
    auto* Owner = Up != nullptr ? dynamic_cast<TPXObject*>(Up) : nullptr;
    if (Owner == nullptr)
        return u"unknown OF";
    return Owner->GetDisplayName() + Platform::Format(u" Cond %d", static_cast<int32_t>(GetID()) + 1);
}

int32_t TOFCondition::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TOFCondition*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    for (const char16_t* Name : {u"Condition", u"Source1", u"Source2", u"Pot1", u"Pot2"})
        OFCopyIDValues(*this, *Other, Name);
    if (GetID() == 0)
        if (TLogicID* Condition = GetCondition(); Condition != nullptr && Condition->GetValue() != 0)
            Condition->SetValue(0);
    SetPropValue<int8_t>(u"Level1", Other->GetLevel(1));
    SetPropValue<int8_t>(u"Level2", Other->GetLevel(2));
    return 1;
}

UnicodeString TOFCondition::GetPropText(const TVAQPropertyRef& Ref, const TVAQPropertyData* Value,
                                        std::u16string_view Default) {
    if (GetID() == 0 && Ref.IsValid() && Ref.Get() == FindProperty(u"Condition", false).Get())
        return u"Default";
    return TPXXMLObject::GetPropText(Ref, Value, Default);
}

IOutputFct* TOFCondition::GetOutputFct() {
    IBlockObject* Up = OFGrandParent(*this, 2);
    return Up != nullptr ? dynamic_cast<IOutputFct*>(Up) : nullptr;
}

TLogicID* TOFCondition::GetCondition() {
    IVAQClass* Held = OFHeldObject(*this, u"Condition");
    return Held != nullptr ? dynamic_cast<TLogicID*>(Held) : nullptr;
}

IAudioID* TOFCondition::GetSource(uint32_t Number) {
    IVAQClass* Held = OFHeldObject(*this, Number == 2 ? u"Source2" : u"Source1");
    return Held != nullptr ? dynamic_cast<IAudioID*>(Held) : nullptr;
}

TPotID* TOFCondition::GetPot(uint32_t Number) {
    IVAQClass* Held = OFHeldObject(*this, Number == 2 ? u"Pot2" : u"Pot1");
    return Held != nullptr ? dynamic_cast<TPotID*>(Held) : nullptr;
}

// ---- TOutputFct

bool TOutputFct::GetLabelProp(TVAQPropertyData& Out) {
    Out = TVAQPropertyData(std::u16string_view(GetOwnLabel().GetText()));
    return true;
}

bool TOutputFct::SetLabelProp(const TVAQPropertyData& In) {
    UnicodeString Text = In.AsString();
    if (Text.size() > LabelLength)
        Text.resize(LabelLength);
    return GetOwnLabel().SetText(Text);
}

TAudioIDCreationInfo TOutputFct::CreationInfo() {
    return TAudioIDCreationInfo(SignalType, 0, 1, false);
}

TOutputFct::TOutputFct(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, OFObjectBlockFlags),
      TSignalProvidingObject(this, nullptr, 0),
      FConditions(
          new TPXObjectVec(FindPXClassID("TOFCondition"), this, ConditionsID, u"OFCONDITION", OFConditionListFlags)) {
    SetClassInfo(FindPXClassID("TOutputFct"));
    TVAQPropertyInfoTypesEx Props[] = {
        PropFunc<&TOutputFct::GetLabelProp, &TOutputFct::SetLabelProp>(u"Label", this, OFLabelType()),
        PropBits<0, 1>(u"Priority", FOptions, AudioObjectTypeOf(*this, u"PX5_OF_PRIO", *ttypUInt8)),
    };
    AddProperties(Props);
    FOptions = 0;
    SetElemName(u"OF");
    FConditions->Resize(1);
}

TOutputFct::~TOutputFct() {
    delete FConditions;
    FConditions = nullptr;
}

IVAQClass* TOutputFct::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TOutputFct(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TOutputFct::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        Values->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
        Values->DoIO(u"Options", FOptions);
    });
    if ((Filter->GetFlags() & bffValuesOnly) != 0 || Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    IBlockObject* Child = FConditions;
    Filter->DoIONamedBO(u"&OFConditions", Child, static_cast<int32_t>(ConditionsID));
    if (Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    Child = GetProviderList();
    Filter->DoIONamedBO(u"&APIDs", Child, static_cast<int32_t>(ProvidersID));
    if (Filter->GetState() == bfsReading) {
        FConditions->RecalcIDs(0);
        RefreshPriority();
    }
    return Filter->GetResult();
}

void TOutputFct::CopyConditionsFrom(TOutputFct& Other, bool RightChannel) {
    // The other's conditions as they are now: what this copy appends is never walked.
    std::vector<TOFCondition*> Originals;
    for (uint32_t Index = 0; Index < Other.FConditions->Size(); ++Index)
        if (auto* Condition = dynamic_cast<TOFCondition*>(Other.FConditions->GetByIndex(Index)))
            Originals.push_back(Condition);
    OFDeleteAll(*FConditions);
    for (TOFCondition* Original : Originals) {
        IBlockObject* Made = FConditions->Add(InvalidIndex);
        FConditions->RecalcIDs(0);
        auto* Copy = Made != nullptr ? dynamic_cast<TOFCondition*>(Made) : nullptr;
        if (Copy == nullptr)
            continue;
        Copy->CopyPropertiesFrom(Original);
        if (RightChannel) {
            MakeRightChannel(Copy->GetSource(1));
            MakeRightChannel(Copy->GetSource(2));
        }
    }
}

int32_t TOutputFct::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TOutputFct*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    GetOwnLabel().AssignFrom(&Other->GetOwnLabel());
    FOptions = (FOptions & ~1u) | Other->GetPriority();
    RefreshPriority();
    CopyConditionsFrom(*Other, false);
    return 1;
}

void TOutputFct::RefreshPriority() {
    // The property holds its value as an object: a write of the options word reaches it only through an update.
    if (TVAQPropertyRef Ref = FindProperty(u"Priority", false); Ref.IsValid())
        Ref->Update();
}

void TOutputFct::TakeRFromL(IOutputFct* OtherFct) {
    auto* Other = OtherFct != nullptr ? dynamic_cast<TOutputFct*>(OtherFct) : nullptr;
    if (Other == nullptr || Other == this)
        return;
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(this, u"TakeRFromL", u"", u"");
    GetOwnLabel().SetText(RightChannelLabel(Other->GetOwnLabel().GetText()));
    FOptions = (FOptions & ~1u) | Other->GetPriority();
    RefreshPriority();
    CopyConditionsFrom(*Other, true);
}

void TOutputFct::InitProvidedIDs() {
    TAudioIDCreationInfo Info = CreationInfo();
    // The list is replaced: a second call leaves one provider.
    if (GetProviderList()->Size() > 1)
        GetProviderList()->ClearAll();
    GetProviderList()->CreateProviders(&Info, 1, GetDevice());
    IBaseDevice* Device = GetDevice();
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    if (Audio == nullptr)
        return;
    int32_t Maximum = 0;
    int32_t Used = 0;
    int32_t Prioritisation = 0;
    uint8_t AnyPriority = 0;
    Audio->GetOutputFctCapacity(Maximum, Used, Prioritisation, AnyPriority);
    if (Prioritisation == 1 && AnyPriority != 0 && static_cast<int64_t>(Used) == static_cast<int64_t>(Maximum) + 1) {
        FOptions |= 1u;
        RefreshPriority();
    }
}

void TOutputFct::ReleaseProvidedIDs() {
    GetProviderList()->ClearAll();
}

} // namespace Pxd_ns
