// TFader: construction, stream, texts, the layers' fader channels and the reset.
#include "VAQPXData/Audio/Fader.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/Layer.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

std::atomic<bool> FaderOutsideDeviceLogged{false};

const TVAQClassID& FaderClassID() noexcept {
    static const TVAQClassID& ID = FindPXClassID("TFader") != nullptr ? *FindPXClassID("TFader") : EmptyClassID;
    return ID;
}

} // namespace

TFader::TFader(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 2),
      FLayers(new TPXObjectVec(&LayerClassID(), this, LayersChildID, u"LAYER", 0)),
      FProviders(new TAudioProviderList(this)) {
    SetClassInfo(&FaderClassID());
    IPXProject* Project = GetProject();
    const TObjectIDSchema* Schema = FindNamedIDScheme(u"PFader");
    if (GetDevice() != nullptr && Project != nullptr && Schema != nullptr) {
        FItemID.emplace(this, nullptr, Project->AsIR(), Schema, CachedCast<IIDSpace>(Parent), true);
        FItemID->Register();
    } else if (!FaderOutsideDeviceLogged.exchange(true)) {
        ::VAQLog(0x2003, u"TFader: made outside a device; its item id is not registered");
    }
    if (GetClassBroker()->FindClassByName(UnicodeString(u"PX5_MIXER")) != nullptr) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"MixerID", FMixer,
                       ttyp(UnicodeString(u"PX5_MIXER"), this, static_cast<IVAQPropertyManager*>(this))),
        };
        AddProperties(Props);
    } else {
        TVAQPropertyInfoTypesEx Props[] = {
            PropMember(u"MixerID", FMixer, ttypUInt8),
        };
        AddProperties(Props);
    }
    SetElemName(u"FADER");
}

TFader::~TFader() {
    if (FItemID)
        FItemID->Withdraw();
    FItemID.reset();
    delete FLayers;
    delete FProviders;
}

IVAQClass* TFader::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Fader = new TFader(Parent);
    ClassInfo = Fader->GetClassInfo();
    return static_cast<TPXObject*>(Fader);
}

int16_t TFader::DoIOObject(TBlockFilter* Filter) {
    TBlockFilter* Values = Filter;
    AttachIOJob(Values, GetValuesName(), 1, 0, static_cast<uint16_t>(-1), false);
    if (Values != nullptr && HasProperty(u"MixerID", false))
        StreamOneProperty(Values, *this, u"MixerID");
    FinishIOJob(Values);
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Child = FLayers;
        Filter->DoIONamedBO(u"&Layers", Child, 4);
    }
    return Filter->GetResult();
}

UnicodeString TFader::GetDisplayName(IVAQClass* Context) {
    UnicodeString Text = GetLabel();
    if (Context == nullptr)
        return Text;
    for (uint32_t Index = 0; Index < FLayers->Size(); ++Index) {
        auto* Layer = dynamic_cast<TLayer*>(FLayers->GetByIndex(Index));
        if (Layer == nullptr)
            continue;
        const auto Letter = static_cast<char16_t>(u'A' + Layer->GetID());
        if (Layer->HasProperty(u"InsertSource", false) && Layer->GetPropValue<IVAQClass*>(u"InsertSource") == Context)
            Text += Platform::Format(u" %s Fixed Insert", UnicodeString(1, Letter));
        else if (static_cast<IVAQClass*>(Layer) == Context)
            Text += Platform::Format(u" %s", UnicodeString(1, Letter));
    }
    return Text;
}

uint32_t TFader::GetItemID() {
    return FItemID ? FItemID->GetID() : GetID();
}

void TFader::ResetFader() {
    FProviders->ReleaseAll();
    while (FLayers->Size() > 0) {
        if (auto* Layer = dynamic_cast<TLayer*>(FLayers->GetByIndex(FLayers->Size() - 1)))
            Layer->ReleaseIDs();
        FLayers->Delete(InvalidIndex);
    }
    if (FItemID)
        FItemID->SetID(ResetItemID);
    else
        SetID(ResetItemID, 0);
}

bool TFader::SetMixer(uint8_t Number) {
    return SetPropValue<uint8_t>(u"MixerID", Number) == prTaken;
}

IVirtualMixer* TFader::GetVirtualMixer() {
    IBaseDevice* Device = FMixer != 255 ? GetDevice() : nullptr;
    return Device != nullptr ? Device->GetVirtualMixer(FMixer) : nullptr;
}

IItemIDProvider* TFader::GetItemIDProvider() {
    return FItemID ? &*FItemID : nullptr;
}

TLayer* TFader::FindLayer(uint32_t LayerID) {
    IBlockObject* Found = FLayers->SearchElemByID(LayerID);
    return Found != nullptr ? dynamic_cast<TLayer*>(Found) : nullptr;
}

IFaderCh* TFader::GetLayerFaderChannel(uint32_t LayerID) {
    TLayer* Layer = FindLayer(LayerID);
    if (Layer == nullptr)
        return nullptr;
    IPXObject* Channel = Layer->GetReferencedObject(u"FaderChID");
    return Channel != nullptr ? dynamic_cast<IFaderCh*>(Channel) : nullptr;
}

bool TFader::SetLayerFaderChannel(uint32_t LayerID, IFaderCh* Channel, IBlockObject* DSPFctSource) {
    bool Changed = false;
    IUndoManager* Undo = GetUndoManager();
    if (Channel != nullptr) {
        uint32_t OldLayer = 0;
        if (IFader* Old = Channel->FindFaderOfChannel(OldLayer))
            Changed = Old->SetLayerFaderChannel(OldLayer, nullptr, nullptr);
        TLayer* Layer = FindLayer(LayerID);
        if (Layer == nullptr) {
            if (Undo != nullptr)
                Undo->SaveObject(FLayers, u"Insert Layer", u"", u"");
            IBlockObject* Made = FLayers->Add(InvalidIndex);
            Layer = Made != nullptr ? dynamic_cast<TLayer*>(Made) : nullptr;
            if (Layer == nullptr)
                return Changed;
            Layer->SetID(LayerID, 0);
            Layer->InitLayer();
        }
        if (DSPFctSource != nullptr) {
            auto* Source = dynamic_cast<Vaqdspinfo_ns::TDSPPluginIDs*>(DSPFctSource);
            if (Source == nullptr)
                if (auto* SourceLayer = dynamic_cast<ILayer*>(DSPFctSource))
                    Source = SourceLayer->GetDSPPluginIDs();
            if (Source != nullptr && Source != Layer->GetDSPPluginIDs())
                Layer->GetDSPPluginIDs()->CopyFrom(Source);
            else if (Source == nullptr)
                ::VAQLog(0x2003, u"TFader: the DSP function source %s holds no plug-in ids; nothing copied",
                         DSPFctSource->GetClassName());
        }
        IItemIDProvider* Provider = Channel->GetFaderChItemIDProvider();
        if (Layer->SetPropValue<IVAQClass*>(u"FaderChID", Provider != nullptr ? Provider->AsClass() : nullptr) != 0)
            Changed = true;
    } else {
        if (TLayer* Layer = FindLayer(LayerID)) {
            if (Undo != nullptr)
                Undo->SaveObject(FLayers, u"Delete Layer", u"", u"");
            Layer->ReleaseIDs();
            FLayers->Delete(static_cast<IBlockObject*>(Layer));
        }
        Changed = true;
    }
    if (Changed)
        UpdateWizard();
    return Changed;
}

void TFader::UpdateWizard() {
    IBaseDevice* Device = GetDevice();
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    if (DeviceObject == nullptr)
        return;
    const int32_t Mode = DeviceObject->AsPropertyManager()->GetPropValue<int32_t>(u"WizMode");
    if ((Mode & 0xFF) == 0)
        return;
    if (IWizardsConfigHelper* Helper = GetWizardsConfigHelper())
        Helper->UpdateChannelAssignment(Device);
}

} // namespace Pxd_ns
