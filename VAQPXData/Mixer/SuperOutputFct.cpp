// TSuperOutputFct, TSOFInputs, TSOFSources and TSOFSource: construction, the streams, the names and level texts, the
// copies and pastes, the right-channel twin and the provided signal.
#include "VAQPXData/Mixer/SuperOutputFct.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Mixer/OutputFct.h"
#include "VAQPXData/Mixer/OutputFctParts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint16_t SOFObjectBlockFlags = 2;
constexpr uint16_t SOFListBlockFlags = 2;
constexpr uint32_t SOFWarningCode = 0x2003;

constexpr const char16_t* SourceNames[] = {u"SourceID", u"Level", u"PotID", u"ConditionID"};

} // namespace

// ---- TSOFSource

TSOFSource::TSOFSource(IBlockObject* Parent) : TPXXMLObject(Parent, 0, XMLClassKey, false, SOFObjectBlockFlags) {
    SetClassInfo(FindPXClassID("TSOFSource"));
    SetElemName(u"SOFSOURCE");
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"SourceID", OFIDType(*this, u"PX5_AUDIOID", OFAudioRegister, u"Source", OFNoSubChannel),
                 taccReadWrite, PresAudioID()),
        PropMember(u"Level", FLevel, ttypInt8),
        PropHeld(u"PotID", AudioObjectTypeOf(*this, u"PX5_POTENTIOMETER", *ttypUInt32), taccReadWrite, PresPotID()),
        PropHeld(u"ConditionID", OFIDType(*this, u"PX5_LOGICID", OFLogicRegister, u"Condition", OFLogicFlags),
                 taccReadWrite, PresLogicID()),
    };
    AddProperties(Props);
    FLevel = 0;
}

TSOFSource::~TSOFSource() = default;

IVAQClass* TSOFSource::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSOFSource(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TSOFSource::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        for (const char16_t* Name : SourceNames)
            StreamAudioObjectProperty(*this, Values, Name);
    });
}

bool TSOFSource::CanReference(ILogicID* A, ILogicID* B) {
    return GetID() != 0 && TPXXMLObject::CanReference(A, B);
}

UnicodeString TSOFSource::GetTypeTag() {
    IBlockObject* Up = OFGrandParent(*this, 3);
    auto* Owner = Up != nullptr ? dynamic_cast<IPXObject*>(Up) : nullptr;
    return Owner != nullptr ? Owner->GetTypeTag() : UnicodeString(u"OFCond");
}

UnicodeString TSOFSource::GetDisplayName() {
    IBlockObject* Up = OFGrandParent(*this, 3);
    if (auto* Super = Up != nullptr ? dynamic_cast<TSuperOutputFct*>(Up) : nullptr)
        return Super->GetDisplayName(this);
    if (auto* Owner = Up != nullptr ? dynamic_cast<TPXObject*>(Up) : nullptr)
        return Owner->GetDisplayName();
    return u"unknown SOF";
}

int32_t TSOFSource::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TSOFSource*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    for (const char16_t* Name : {u"ConditionID", u"SourceID", u"PotID"})
        OFCopyIDValues(*this, *Other, Name);
    SetPropValue<int8_t>(u"Level", Other->GetLevel());
    return 1;
}

UnicodeString TSOFSource::GetPropText(const TVAQPropertyRef& Ref, const TVAQPropertyData* Value,
                                      std::u16string_view Default) {
    if (GetID() == 0 && Ref.IsValid() && Ref.Get() == FindProperty(u"ConditionID", false).Get())
        return u"Default";
    return TPXXMLObject::GetPropText(Ref, Value, Default);
}

UnicodeString TSOFSource::GetLevelText() {
    if (TPotID* Pot = GetPotID())
        return Pxd_ns::GetLevelText(*Pot, FLevel);
    if (FLevel == TOFCondition::LevelOff)
        return u"Off";
    return Platform::Format(u"%d dB", static_cast<int32_t>(FLevel));
}

ISuperOutputFct* TSOFSource::GetSuperOutputFct() {
    IBlockObject* Up = OFGrandParent(*this, 3);
    return Up != nullptr ? dynamic_cast<ISuperOutputFct*>(Up) : nullptr;
}

IAudioID* TSOFSource::GetSourceID() {
    IVAQClass* Held = OFHeldObject(*this, u"SourceID");
    return Held != nullptr ? dynamic_cast<IAudioID*>(Held) : nullptr;
}

TPotID* TSOFSource::GetPotID() {
    IVAQClass* Held = OFHeldObject(*this, u"PotID");
    return Held != nullptr ? dynamic_cast<TPotID*>(Held) : nullptr;
}

TLogicID* TSOFSource::GetConditionID() {
    IVAQClass* Held = OFHeldObject(*this, u"ConditionID");
    return Held != nullptr ? dynamic_cast<TLogicID*>(Held) : nullptr;
}

// ---- TSOFSources

TSOFSources::TSOFSources(IBlockObject* Parent)
    : TPXObjectVec(FindPXClassID("TSOFSource"), Parent, 0, u"SOURCE", SOFListBlockFlags) {
    SetClassInfo(FindPXClassID("TSOFSources"));
    SetElemName(u"INPUT");
}

TSOFSources::~TSOFSources() = default;

IVAQClass* TSOFSources::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSOFSources(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<IVAQClass*>(static_cast<TPXObjectVec*>(Made));
}

UnicodeString TSOFSources::GetLabel() {
    return Platform::Format(u"Input %d", static_cast<int32_t>(GetID()) + 1);
}

TSOFSource* TSOFSources::SourceAt(uint32_t Index) {
    IBlockObject* Element = GetByIndex(Index);
    return Element != nullptr ? dynamic_cast<TSOFSource*>(Element) : nullptr;
}

int32_t TSOFSources::Paste(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TSOFSources*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    // The other's sources as they are now.
    std::vector<TSOFSource*> Originals;
    for (uint32_t Index = 0; Index < Other->Size(); ++Index)
        if (TSOFSource* Original = Other->SourceAt(Index))
            Originals.push_back(Original);
    OFDeleteAll(*this);
    for (TSOFSource* Original : Originals) {
        IBlockObject* Made = Add(InvalidIndex);
        RecalcIDs(0);
        if (auto* Copy = Made != nullptr ? dynamic_cast<TSOFSource*>(Made) : nullptr)
            Copy->CopyPropertiesFrom(Original);
    }
    return 1;
}

void TSOFSources::EnsureOneSource() {
    if (Size() == 0)
        Resize(1);
    RecalcIDs(0);
}

// ---- TSOFInputs

TSOFInputs::TSOFInputs(IBlockObject* Parent, uint32_t ID, const char16_t* ElementName)
    : TPXObjectVec(FindPXClassID("TSOFSources"), Parent, ID, ElementName, SOFListBlockFlags) {
    SetClassInfo(FindPXClassID("TSOFInputs"));
}

TSOFInputs::~TSOFInputs() = default;

IVAQClass* TSOFInputs::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSOFInputs(Parent, 0, u"INPUT");
    ClassInfo = Made->GetClassInfo();
    return static_cast<IVAQClass*>(static_cast<TPXObjectVec*>(Made));
}

TSOFSources* TSOFInputs::InputAt(uint32_t Index) {
    IBlockObject* Element = GetByIndex(Index);
    return Element != nullptr ? dynamic_cast<TSOFSources*>(Element) : nullptr;
}

// ---- TSuperOutputFct

TAudioIDCreationInfo TSuperOutputFct::CreationInfo() {
    return TAudioIDCreationInfo(SignalType, 0, 1, false);
}

TSuperOutputFct::TSuperOutputFct(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, SOFObjectBlockFlags),
      TSignalProvidingObject(this, nullptr, 0),
      FInputs(new TSOFInputs(this, InputsID, u"Input")) {
    SetClassInfo(FindPXClassID("TSuperOutputFct"));
    SetElemName(u"SOF");
    int32_t Count = GetConst(u"RESOURCE.SOF_INPUTS_DIVIDER", nullptr, 0, 0);
    if (Count < 0)
        Count = 0;
    if (Count > MaxInputs) {
        ::VAQLog(SOFWarningCode, u"TSuperOutputFct: RESOURCE.SOF_INPUTS_DIVIDER %d taken as %d", Count, MaxInputs);
        Count = MaxInputs;
    }
    FInputs->Resize(static_cast<uint32_t>(Count));
    FInputs->RecalcIDs(0);
}

TSuperOutputFct::~TSuperOutputFct() {
    delete FInputs;
    FInputs = nullptr;
}

IVAQClass* TSuperOutputFct::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSuperOutputFct(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TSuperOutputFct::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        Values->DoIO(u"Options", FOptions);
        Values->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
    });
    if ((Filter->GetFlags() & bffValuesOnly) != 0 || Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    IBlockObject* Child = FInputs;
    // Block ID 0: the list's own, 2.
    Filter->DoIONamedBO(u"&Inputs", Child, 0);
    if (Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    Child = GetProviderList();
    Filter->DoIONamedBO(u"&APIDs", Child, static_cast<int32_t>(ProvidersID));
    if (Filter->GetState() == bfsReading) {
        FInputs->RecalcIDs(0);
        for (uint32_t Index = 0; Index < FInputs->Size(); ++Index)
            if (TSOFSources* Input = FInputs->InputAt(Index))
                Input->RecalcIDs(0);
    }
    return Filter->GetResult();
}

UnicodeString TSuperOutputFct::GetDisplayName(IBlockObject* Child) {
    if (Child != nullptr)
        for (uint32_t Input = 0; Input < FInputs->Size(); ++Input) {
            TSOFSources* Sources = FInputs->InputAt(Input);
            if (Sources == nullptr)
                continue;
            if (static_cast<IBlockObject*>(Sources) == Child)
                return Platform::Format(u"%s.Input %d", GetOwnLabel().GetText(), static_cast<int32_t>(Input) + 1);
            for (uint32_t Source = 0; Source < Sources->Size(); ++Source)
                if (Sources->GetByIndex(Source) == Child)
                    return Platform::Format(u"%s.Input %d - Source %d", GetLabel(), static_cast<int32_t>(Input) + 1,
                                            static_cast<int32_t>(Source) + 1);
        }
    return TPXObject::GetDisplayName();
}

void TSuperOutputFct::CopyInputsFrom(TSuperOutputFct& Other, bool RightChannel) {
    // The other's inputs as they are now.
    std::vector<TSOFSources*> Originals;
    for (uint32_t Index = 0; Index < Other.FInputs->Size(); ++Index)
        if (TSOFSources* Input = Other.FInputs->InputAt(Index))
            Originals.push_back(Input);
    OFDeleteAll(*FInputs);
    for (TSOFSources* Original : Originals) {
        IBlockObject* Made = FInputs->Add(InvalidIndex);
        auto* Copy = Made != nullptr ? dynamic_cast<TSOFSources*>(Made) : nullptr;
        if (Copy == nullptr)
            continue;
        if (!RightChannel)
            Copy->SetID(Original->GetID(), sidQuiet);
        Copy->Paste(Original);
        if (!RightChannel)
            continue;
        FInputs->RecalcIDs(0);
        for (uint32_t Index = 0; Index < Copy->Size(); ++Index)
            if (TSOFSource* Source = Copy->SourceAt(Index))
                MakeRightChannel(Source->GetSourceID());
    }
}

int32_t TSuperOutputFct::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TSuperOutputFct*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    GetOwnLabel().AssignFrom(&Other->GetOwnLabel());
    CopyInputsFrom(*Other, false);
    return 1;
}

void TSuperOutputFct::TakeRFromL(ISuperOutputFct* OtherFct) {
    auto* Other = OtherFct != nullptr ? dynamic_cast<TSuperOutputFct*>(OtherFct) : nullptr;
    if (Other == nullptr || Other == this)
        return;
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(this, u"TakeRFromL", u"", u"");
    GetOwnLabel().SetText(RightChannelLabel(Other->GetOwnLabel().GetText()));
    CopyInputsFrom(*Other, true);
}

void TSuperOutputFct::InitProvidedIDs() {
    TAudioIDCreationInfo Info = CreationInfo();
    if (GetProviderList()->Size() > 1)
        GetProviderList()->ClearAll();
    GetProviderList()->CreateProviders(&Info, 1, GetDevice());
}

void TSuperOutputFct::ReleaseProvidedIDs() {
    GetProviderList()->ClearAll();
}

} // namespace Pxd_ns
