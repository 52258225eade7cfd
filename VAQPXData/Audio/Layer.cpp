// TLayer: construction with its typed properties, provider ids and plug-in ids, its stream, texts, edits and the
// pool updates of its plug-ins.
#include "VAQPXData/Audio/Layer.h"

#include "VAQDSPData/DSPFunctions.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t LayerWarning = 0x2003;
constexpr uint32_t LayerAudioRegister = 2;

TAudioIDCreationInfo LayerSignalInfo() {
    return TAudioIDCreationInfo(TLayer::SignalType, 1, 2, false);
}

ttyp LayerIDType(TPXObject& Owner, const char16_t* TypeName, uint32_t Register, const char16_t* Name) {
    void* Values = ProjectValueRegister(Owner.GetProject(), Register);
    return ttyp(UnicodeString(TypeName), &Owner,
                TVAQVarParam(TVAQPropertyData(Values), TVAQPropertyData(UnicodeString(Name)), TVAQPropertyData(0u)));
}

// Whether the broker knows the data type; logged when it does not.
bool LayerKnowsType(TPXObject& Owner, const char16_t* Name, const char16_t* TypeName) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) != nullptr)
        return true;
    ::VAQLog(LayerWarning, u"%s: the data type %s of property %s is not registered", Owner.GetClassName(),
             UnicodeString(TypeName), UnicodeString(Name));
    return false;
}

IAudio* LayerAudioOf(IBlockObject* From) {
    for (IBlockObject* Up = From; Up != nullptr; Up = Up->GetParent())
        if (auto* Audio = dynamic_cast<IAudio*>(Up))
            return Audio;
    return nullptr;
}

} // namespace

const TVAQClassID& LayerClassID() noexcept {
    static const TVAQClassID& ID = FindPXClassID("TLayer") != nullptr ? *FindPXClassID("TLayer") : EmptyClassID;
    return ID;
}

int16_t StreamOneProperty(TBlockFilter* Filter, IVAQPropertyManager& Properties, std::u16string_view Name) {
    TVAQPropertyRef Ref = Properties.FindProperty(Name, false);
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    if (Ref.IsValid() && PropertyIO != nullptr)
        PropertyIO->DoIOProperty(Ref.Get());
    return Filter->GetResult();
}

bool DeclareHeldOfType(TPXObject& Owner, const char16_t* Name, const char16_t* TypeName) {
    if (!LayerKnowsType(Owner, Name, TypeName))
        return false;
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(Name, ttyp(UnicodeString(TypeName), &Owner, static_cast<IVAQPropertyManager*>(&Owner))),
    };
    Owner.AddProperties(Props, std::size(Props), FixedPropGroup);
    return true;
}

TLayer::TLayer(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 2),
      TSignalProvidingObject(this, nullptr, 0),
      FDSPFcts(new Vaqdspinfo_ns::TDSPPluginIDs(this, DSPFctChildID, u"DSPFct", 0)),
      FBase(std::make_unique<TLogicProviderID>(this, FaderStartKind, LogicCount, 0, nullptr)),
      FFaderStart(std::make_unique<TLogicProviderID>(this, FaderStartKind, FBase->GetBaseStorage(), 0)),
      FPFL(std::make_unique<TLogicProviderID>(this, PFLKind, FBase->GetBaseStorage(), 1)),
      FFaderFct(std::make_unique<TLogicProviderID>(this, FaderFctKind, FBase->GetBaseStorage(), 2)),
      FPot(std::make_unique<TPotProviderID>(this, PotKind, 0, true, nullptr)) {
    SetClassInfo(&LayerClassID());
    SetElemName(u"LAYER");
    const tacc ReadOnly(1, 0);
    TVAQPropertyInfoTypesEx Providers[] = {
        PropObject(u"BaseLogicProviderID", FBase.get(), ReadOnly),
        PropObject(u"FS_ProviderID", FFaderStart.get(), ReadOnly),
        PropObject(u"PFLProviderID", FPFL.get(), ReadOnly),
        PropObject(u"FaderFctProviderID", FFaderFct.get(), ReadOnly),
    };
    AddProperties(Providers, std::size(Providers), FixedPropGroup);
    if (LayerKnowsType(*this, u"FaderChID", u"PX5_FADERCHS_VM")) {
        const tacc Access(TVAQPropEvent{}, PropEvent<&TLayer::OnFaderChannelChanged>(this));
        TVAQPropertyInfoTypesEx Props[] = {
            PropHeld(u"FaderChID",
                     ttyp(UnicodeString(u"PX5_FADERCHS_VM"), this, static_cast<IVAQPropertyManager*>(this)), Access),
        };
        AddProperties(Props, std::size(Props), FixedPropGroup);
    }
    if (LayerKnowsType(*this, u"InsertSource", u"PX5_AUDIOID")) {
        const tacc Access(TVAQPropEvent{}, PropEvent<&TLayer::OnInsertSourceChanged>(this));
        TVAQPropertyInfoTypesEx Props[] = {
            PropHeld(u"InsertSource", LayerIDType(*this, u"PX5_AUDIOID", LayerAudioRegister, u"Source"), Access),
        };
        AddProperties(Props, std::size(Props), FixedPropGroup);
    }
    TVAQPropertyInfoTypesEx Pot[] = {PropObject(u"PotProviderID", FPot.get(), ReadOnly)};
    AddProperties(Pot, std::size(Pot), FixedPropGroup);
}

TLayer::~TLayer() {
    delete FDSPFcts;
    FDSPFcts = nullptr;
    FPot.reset();
    FFaderFct.reset();
    FPFL.reset();
    FFaderStart.reset();
    FBase.reset();
}

IVAQClass* TLayer::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Layer = new TLayer(Parent);
    ClassInfo = Layer->GetClassInfo();
    return static_cast<TPXObject*>(Layer);
}

// ---- stream

int16_t TLayer::DoIOObject(TBlockFilter* Filter) {
    TBlockFilter* Values = Filter;
    AttachIOJob(Values, GetValuesName(), 1, 0, static_cast<uint16_t>(-1), false);
    if (Values != nullptr)
        for (const char16_t* Name : {u"BaseLogicProviderID", u"FaderChID", u"InsertSource", u"PotProviderID"})
            StreamOneProperty(Values, *this, Name);
    FinishIOJob(Values);
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = FDSPFcts;
        Filter->DoIONamedBO(u"DSPFcts", Child, 2);
        if (Filter->GetResult() < bfrFirstError) {
            IBlockObject* Providers = GetProviderList();
            Filter->DoIONamedBO(u"&APIDs", Providers, static_cast<int32_t>(ProvidersID));
        }
    }
    if (Filter->GetState() == bfsReading)
        FPot->SetAddrRange(1);
    return Filter->GetResult();
}

// ---- texts

UnicodeString TLayer::GetLabel() {
    const UnicodeString Own = GetOwnLabel().GetText();
    return !Own.IsEmpty() ? Own : GetDisplayName();
}

UnicodeString TLayer::GetDisplayName() {
    IFader* Fader = GetFader();
    IPXObject* Object = Fader != nullptr ? Fader->AsPXObject() : nullptr;
    const UnicodeString Name = Object != nullptr ? Object->GetDisplayName() : UnicodeString();
    return Platform::Format(u"%s%c", Name, static_cast<int32_t>(u'A' + GetID()));
}

bool TLayer::ListSearchProps(TObjectsList& List) {
    List.FromCommaText(u"FaderChID, InsertSource");
    return true;
}

// ---- ids

void TLayer::InitLayer() {
    TAudioIDCreationInfo Info = LayerSignalInfo();
    if (GetProviderList()->Size() > 1)
        GetProviderList()->ClearAll();
    GetProviderList()->CreateProviders(&Info, 1, GetDevice());
    AssignOwnFirstAudioID();
    FPot->SetAddrRange(1);
    FPot->GetOrInsertEncoder(GetDisplayName(), false);
}

void TLayer::RefreshLayer() {
    if (GetAudioIDProviderCount() == 0)
        return;
    AssignOwnFirstAudioID();
    LabelFaderPot();
}

void TLayer::ReleaseIDs() {
    for (TLogicProviderID* Provider : {FFaderStart.get(), FPFL.get(), FFaderFct.get()})
        Provider->NotifyReferences();
    GetProviderList()->ClearAll();
    FPot->SetAddrRange(0);
}

void TLayer::AssignOwnFirstAudioID() {
    IAudioID* Own = GetAudioID(0, 0);
    auto* Source = GetInsertSource();
    auto* Target = Source != nullptr ? dynamic_cast<IVAQClass*>(Source) : nullptr;
    auto* Value = Own != nullptr ? dynamic_cast<IVAQClass*>(Own) : nullptr;
    if (Target != nullptr && Value != nullptr)
        Target->Assign(Value);
}

void TLayer::LabelFaderPot() {
    IEncoder* Encoder = FPot->GetEncoder();
    IPXObject* Object = Encoder != nullptr ? Encoder->GetEncoderObject() : nullptr;
    if (Object == nullptr)
        return;
    RecordStep(Object->AsBlockObject(), u"Update Fader Pot. Label");
    Object->AsEditObject()->SetLabel(GetDisplayName());
}

ILogicProviderID* TLayer::GetLogicProvider(uint32_t Index, uint32_t Selector) {
    if (Selector != 0)
        return FBase.get();
    switch (Index) {
    case 0:
        return FFaderStart.get();
    case 1:
        return FPFL.get();
    case 2:
        return FFaderFct.get();
    default:
        return nullptr;
    }
}

IPotProviderID* TLayer::GetPotProvider(uint32_t Index, uint32_t) {
    return Index == 0 ? FPot.get() : nullptr;
}

// ---- fader and mixer

IFader* TLayer::GetFader() {
    IBlockObject* List = GetParent();
    IBlockObject* Up = List != nullptr ? List->GetParent() : nullptr;
    return Up != nullptr ? dynamic_cast<IFader*>(Up) : nullptr;
}

uint8_t TLayer::GetMixerID() {
    IFader* Fader = GetFader();
    IVirtualMixerVirtualChild* Child = Fader != nullptr ? Fader->AsVirtualMixerChild() : nullptr;
    return Child != nullptr ? Child->GetMixerID() : 255;
}

IVirtualMixer* TLayer::GetVirtualMixer() {
    IFader* Fader = GetFader();
    IVirtualMixerVirtualChild* Child = Fader != nullptr ? Fader->AsVirtualMixerChild() : nullptr;
    return Child != nullptr ? Child->GetVirtualMixer() : nullptr;
}

IFaderCh* TLayer::GetFaderChannel() {
    if (!HasProperty(u"FaderChID", false))
        return nullptr;
    IPXObject* Object = GetReferencedObject(u"FaderChID");
    return Object != nullptr ? dynamic_cast<IFaderCh*>(Object) : nullptr;
}

IAudioID* TLayer::GetInsertSource() {
    TVAQPropertyData Value;
    if (!HasProperty(u"InsertSource", false) || !GetPropData(u"InsertSource", Value) || Value.GetKind() != pdkObject)
        return nullptr;
    IVAQClass* Object = Value.AsObject();
    return Object != nullptr ? dynamic_cast<IAudioID*>(Object) : nullptr;
}

// ---- plug-ins

bool TLayer::GetDSPPluginAt(uint32_t Index, uint8_t& Number) {
    Number = 0;
    if (Index >= FDSPFcts->Size()) {
        ::VAQLog(LayerWarning, u"Index out of range while accessing %s (Class: %s)", GetName(), GetClassName());
        return false;
    }
    Number = FDSPFcts->At(Index).GetValue();
    return true;
}

uint32_t TLayer::CountDSPPlugins(uint8_t Number) {
    uint32_t Count = 0;
    for (uint32_t Index = 0, Size = FDSPFcts->Size(); Index < Size; ++Index)
        if (FDSPFcts->At(Index).GetValue() == Number)
            ++Count;
    return Count;
}

Vaqdspinfo_ns::TDSPPluginID* TLayer::AppendDSPPlugin(const Vaqdspinfo_ns::TDSPPluginID& ID) {
    return &FDSPFcts->Insert(InvalidIndex, Vaqdspinfo_ns::TDSPPluginID(ID.GetValue()));
}

bool TLayer::RemoveDSPPluginID(const Vaqdspinfo_ns::TDSPPluginID& ID) {
    for (uint32_t Index = 0, Size = FDSPFcts->Size(); Index < Size; ++Index)
        if (FDSPFcts->At(Index).GetValue() == ID.GetValue()) {
            FDSPFcts->Delete(Index);
            return true;
        }
    return false;
}

void TLayer::UpdatePoolProcessings(ILayer* Other) {
    auto* Layer = Other != nullptr ? dynamic_cast<TLayer*>(Other) : nullptr;
    if (Layer == nullptr || Layer == this)
        return;
    RecordStep(FDSPFcts, u"UpdatePoolProcessings");
    FDSPFcts->CopyFrom(Layer->FDSPFcts);
}

bool TLayer::IsDSPPluginExcluded(uint8_t Number) {
    const int32_t Mask = GetConst(u"RESOURCE.DSP_PLUGIN_MASK", nullptr, 0, 0);
    const Dspfunctions_ns::TDSPFunctionPtr Function = Dspfunctions_ns::TDSPFunctionsInfo::FindFunction(Number, Mask);
    if (Function == nullptr)
        return true;
    std::vector<uint32_t> Excluding;
    std::u16string List = u"ExclFaderProc";
    List += Function->Name;
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr || !Port->GetKeyTerms(List, Excluding))
        return false;
    return std::any_of(Excluding.begin(), Excluding.end(), [this](uint32_t Plugin) {
        return Plugin <= 0xFF && CountDSPPlugins(static_cast<uint8_t>(Plugin)) != 0;
    });
}

bool TLayer::InsertDSPPlugin(uint32_t Position, const Vaqdspinfo_ns::TDSPPluginID& ID) {
    if (Position > FDSPFcts->Size())
        return false;
    RecordStep(this, u"Insert DSP Plugin");
    FDSPFcts->Insert(Position, Vaqdspinfo_ns::TDSPPluginID(ID.GetValue()));
    UpdatePool();
    return true;
}

bool TLayer::RemoveDSPPlugin(uint32_t Position) {
    if (Position >= FDSPFcts->Size())
        return false;
    RecordStep(this, u"Remove DSP Plugin");
    FDSPFcts->Delete(Position);
    UpdatePool();
    return true;
}

bool TLayer::SortDSPPlugins(uint32_t From, uint32_t To) {
    const uint32_t Size = FDSPFcts->Size();
    if (From >= Size || To >= Size)
        return false;
    RecordStep(this, u"Sort DSP Plugins");
    FDSPFcts->Move(From, To, 1);
    UpdatePool();
    return true;
}

// ---- pools

bool TLayer::HasGlobalPool(IFaderCh& Channel) {
    IPXObject* Object = Channel.GetFaderChPXObject();
    IItemIDProvider* Pool = Object != nullptr ? Object->GetItemIDRef(u"Pool") : nullptr;
    IPXProject* Project = GetProject();
    return Project != nullptr && Pool == Project->GetGlobalIDItem(PoolIDType);
}

void TLayer::UpdatePool() {
    IFaderCh* Channel = GetFaderChannel();
    if (Channel == nullptr || HasGlobalPool(*Channel))
        return;
    if (IAudio* Audio = LayerAudioOf(this))
        Audio->UpdatePoolProcessings(Channel);
}

void TLayer::OnFaderChannelChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    IFaderCh* Channel = GetFaderChannel();
    if (Channel == nullptr) {
        FDSPFcts->Clear();
        return;
    }
    if (HasGlobalPool(*Channel))
        return;
    IPXObject* ChannelObject = Channel->GetFaderChPXObject();
    IItemIDProvider* Pool = ChannelObject != nullptr ? ChannelObject->GetItemIDRef(u"Pool") : nullptr;
    IVirtualMixerVirtualChild* Member = Channel->AsVirtualMixerChild();
    IVirtualMixer* Mixer = Member != nullptr ? Member->GetVirtualMixer() : nullptr;
    IAudio* Audio = LayerAudioOf(this);
    if (Mixer == nullptr || Audio == nullptr)
        return;
    std::vector<IFader*> Faders;
    Mixer->ListMixerFaders(Faders);
    const uint8_t MixerNumber = Channel->GetFaderMixerNumber();
    for (IFader* Fader : Faders) {
        IBOBaseVector* Layers = Fader != nullptr ? Fader->GetLayers() : nullptr;
        for (uint32_t Index = 0, Count = Layers != nullptr ? Layers->Size() : 0; Index < Count; ++Index) {
            IBlockObject* Element = Layers->GetByIndex(Index);
            auto* Layer = Element != nullptr ? dynamic_cast<TLayer*>(Element) : nullptr;
            IFaderCh* Other = Layer != nullptr ? Layer->GetFaderChannel() : nullptr;
            if (Other == nullptr || Other == Channel || Other->GetFaderMixerNumber() != MixerNumber)
                continue;
            IPXObject* OtherObject = Other->GetFaderChPXObject();
            if (OtherObject == nullptr || OtherObject->GetItemIDRef(u"Pool") != Pool)
                continue;
            Audio->UpdatePoolProcessings(Other);
            return;
        }
    }
}

void TLayer::OnInsertSourceChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    if (IAudioID* Source = GetInsertSource())
        Source->SetSubChannel(0);
}

void TLayer::RecordStep(IBlockObject* Object, const char16_t* Caption) {
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(Object, Caption, u"", u"");
}

} // namespace Pxd_ns
