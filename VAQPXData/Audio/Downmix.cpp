// TDownmix: construction, stream, set-up, copies, release and the dynamic properties of sources and parameters.
#include "VAQPXData/Audio/Downmix.h"

#include "Platform/Format.h"
#include "VAQDSPData/DSPParamInfo.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/Layer.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <iterator>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The value register of audio ids among the project's registers.
constexpr uint32_t AudioIDRegister = 2;
// The owner type "Downmix" of the audio-owner table.
constexpr uint8_t DownmixOwnerType = 20;

// The long names of the surround channels, in channel order.
constexpr const char16_t* ChannelNames[] = {u"Left",          u"Right",          u"Center",      u"LFE",
                                            u"Left Surround", u"Right Surround", u"Left center", u"Right center"};

std::atomic<bool> DownmixOutsideDeviceLogged{false};

const TVAQClassID& DownmixClassID() noexcept {
    static const TVAQClassID& ID = FindPXClassID("TDownmix") != nullptr ? *FindPXClassID("TDownmix") : EmptyClassID;
    return ID;
}

TValueRegister* AudioRegisterOf(TPXObject& Object) {
    return ProjectValueRegister(Object.GetProject(), AudioIDRegister);
}

// Gives the audio id the name; number, parent and register stay.
void NameAudioID(TAudioID& ID, const UnicodeString& Name) {
    if (ID.GetName() == Name)
        return;
    TAudioID Named(nullptr, nullptr, Name, ID.GetFlags());
    Named.SetValue(ID.GetValue());
    ID = Named;
}

} // namespace

const TAudioIDOwnerRecord TDownmix::ProviderRecords[2] = {
    {DownmixOwnerType, 1, 2, false},
    {DownmixOwnerType, 2, 8, true},
};

TDownmix::TDownmix(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 2),
      FPlugins(new TDSPPluginVec(&DSPPluginClassID(), this, PluginsChildID, u"Vector", 0)),
      FSources(new TBVIVector<TAudioID>(this, AudioRegisterOf(*this), SourcesChildID, u"MCSource", 0)),
      FProviders(new TAudioProviderList(this)) {
    SetClassInfo(&DownmixClassID());
    SetElemName(u"DOWNMIX");
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
    };
    AddProperties(Props);
}

TDownmix::~TDownmix() {
    DeleteDynaPropGroup(u"MC_SOURCES");
    DeleteDynaPropGroup(u"PARAMS");
    delete FSources;
    delete FPlugins;
    delete FProviders;
}

IVAQClass* TDownmix::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Downmix = new TDownmix(Parent);
    ClassInfo = Downmix->GetClassInfo();
    return static_cast<TPXObject*>(Downmix);
}

int16_t TDownmix::DoIOObject(TBlockFilter* Filter) {
    TBlockFilter* Values = Filter;
    AttachIOJob(Values, GetValuesName(), 1, 0, static_cast<uint16_t>(-1), false);
    if (Values != nullptr)
        StreamOneProperty(Values, *this, u"LABEL");
    FinishIOJob(Values);
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Child = FPlugins;
        Filter->DoIONamedBO(u"&Plugins", Child, static_cast<int32_t>(PluginsChildID));
    }
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        // The source properties hold the sources themselves: a read replaces them, so the properties
        // go first and come back with the read's end (AfterReadHook), not left behind by a failed read.
        const int32_t State = Filter->GetState();
        if (State == bfsReading || State == bfsInitValues)
            DeleteDynaPropGroup(u"MC_SOURCES");
        IBlockObject* Child = FSources;
        Filter->DoIONamedBO(u"&MCSources", Child, static_cast<int32_t>(SourcesChildID));
    }
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Child = FProviders;
        Filter->DoIONamedBO(u"&APIDs", Child, static_cast<int32_t>(TAudioProviderList::ChildID));
    }
    return Filter->GetResult();
}

void TDownmix::AfterReadHook(TBlockFilter* Filter) {
    TPXObject::AfterReadHook(Filter);
    if (FPlugins->Size() == 0) {
        ::VAQLog(0x2003, u"%s: read without its plug-in; a downmix plug-in with default parameters is added",
                 GetLabel());
        AddDownmixPlugin();
    }
    RebuildProperties();
}

void TDownmix::AddDownmixPlugin() {
    if (FPlugins->Size() == 0)
        FPlugins->Resize(1);
    if (IDSPPlugin* Plugin = FirstPlugin())
        Plugin->SetPluginType(DownmixPluginType, 0);
}

IDSPPlugin* TDownmix::FirstPlugin() {
    return FPlugins->Size() > 0 ? (*FPlugins)[0] : nullptr;
}

void TDownmix::AfterAdd() {
    AddDownmixPlugin();
    FSources->Resize(SurroundChannels, TAudioID(FSources, AudioRegisterOf(*this), UnicodeString()));
    if (GetDevice() != nullptr)
        FProviders->SetProviders(ProviderRecords, static_cast<uint32_t>(std::size(ProviderRecords)));
    else if (!DownmixOutsideDeviceLogged.exchange(true))
        ::VAQLog(0x2003, u"TDownmix: set up outside a device; it provides no audio ids");
    RebuildProperties();
}

void TDownmix::Clear() {
    FProviders->ReleaseAll();
}

int32_t TDownmix::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TDownmix*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    if (GetDevice() == Other->GetDevice()) {
        DeleteDynaPropGroup(u"MC_SOURCES");
        static_cast<IBlockObject*>(FSources)->CopyFrom(Other->FSources, nullptr);
    }
    GetOwnLabel().SetText(Other->GetOwnLabel().GetText());
    static_cast<IBlockObject*>(FPlugins)->CopyFrom(Other->FPlugins, nullptr);
    RebuildProperties();
    return 1;
}

void TDownmix::RebuildProperties() {
    const uint32_t Count = FSources->Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        UnicodeString Name;
        if (Count == 1)
            Name = u"Mono Source";
        else if (Index < std::size(ChannelNames))
            Name = ChannelNames[Index];
        else
            Name = Platform::Format(u"Source %d", static_cast<int32_t>(Index + 1));
        NameAudioID((*FSources)[Index], Name);
    }

    DeleteDynaPropGroup(u"MC_SOURCES");
    const uint16_t SourceGroup = AddDynaPropGroup(u"MC_SOURCES", 3);
    for (uint32_t Index = 0; Index < Count; ++Index) {
        TVAQPropertyInfoTypesEx Info =
            PropObject(Platform::Format(u"MCSOURCE_%d", static_cast<int32_t>(Index)), &(*FSources)[Index]);
        AddDynaProp(Info, SourceGroup, true);
    }

    DeleteDynaPropGroup(u"PARAMS");
    const uint16_t ParamGroup = AddDynaPropGroup(u"PARAMS", 5);
    if (const Vaqdspinfo_ns::TDSPPluginInfo* Row = Vaqdspinfo_ns::GetDSPPluginInfo(DownmixPluginType)) {
        for (uint32_t Index = 0; Index < Row->ParamCount; ++Index) {
            const Vaqdspinfo_ns::TDSPParamInfo& Param = Row->Params[Index];
            const TVAQVarParam Which{TVAQPropertyData(static_cast<unsigned int>(Index))};
            TVAQPropertyInfoTypesEx Info =
                Param.Min < 0
                    ? PropFunc<&TDownmix::GetParamValue, &TDownmix::SetParamValue>(
                          Param.Name, this, ttyp(dtkInt32, Param.Default, Param.Min, Param.Max), {}, {}, Which)
                    : PropFunc<&TDownmix::GetParamValue, &TDownmix::SetParamValue>(
                          Param.Name, this,
                          ttyp(dtkUInt32, static_cast<uint32_t>(Param.Default), static_cast<uint32_t>(Param.Min),
                               static_cast<uint32_t>(Param.Max)),
                          {}, {}, Which);
            AddDynaProp(Info, ParamGroup, true);
        }
    }
    UpdateProperties();
}

namespace {

// The parameter of type 58 that a parameter property stands for, or null.
const Vaqdspinfo_ns::TDSPParamInfo* DownmixParam(const TVAQVarParam& Params) {
    const Vaqdspinfo_ns::TDSPPluginInfo* Row = Vaqdspinfo_ns::GetDSPPluginInfo(TDownmix::DownmixPluginType);
    if (Row == nullptr || Params.Count() == 0)
        return nullptr;
    const uint32_t Index = Params.Get(0).AsUInt32();
    return Index < Row->ParamCount ? &Row->Params[Index] : nullptr;
}

uint32_t FieldMask(const Vaqdspinfo_ns::TDSPParamInfo& Param) {
    return Param.Bits >= 32 ? 0xFFFFFFFFu : ((1u << Param.Bits) - 1u);
}

} // namespace

bool TDownmix::GetParamValue(TVAQPropertyData& Value, const TVAQVarParam& Params) {
    const Vaqdspinfo_ns::TDSPParamInfo* Param = DownmixParam(Params);
    IDSPPlugin* Plugin = FirstPlugin();
    uint32_t Field = 0;
    if (Param != nullptr && Plugin != nullptr && Param->Word >= 0)
        Field = (*Plugin->GetParmWord(static_cast<uint32_t>(Param->Word)) >> Param->Shift) & FieldMask(*Param);
    if (Param != nullptr && Param->Min < 0) {
        int32_t Signed = static_cast<int32_t>(Field);
        if (Param->Bits < 32 && (Field & (1u << (Param->Bits - 1))) != 0)
            Signed = static_cast<int32_t>(Field | ~FieldMask(*Param));
        Value = TVAQPropertyData(Signed);
    } else {
        Value = TVAQPropertyData(static_cast<unsigned int>(Field));
    }
    return true;
}

bool TDownmix::SetParamValue(const TVAQPropertyData& Value, const TVAQVarParam& Params) {
    const Vaqdspinfo_ns::TDSPParamInfo* Param = DownmixParam(Params);
    IDSPPlugin* Plugin = FirstPlugin();
    if (Param == nullptr || Plugin == nullptr || Param->Word < 0)
        return false;
    const auto Word = static_cast<uint32_t>(Param->Word);
    // A word the plug-in lacks is not written.
    auto* Base = dynamic_cast<Vaqdspinfo_ns::TBaseDSPPlugin*>(Plugin);
    if (Base == nullptr || Word >= Base->GetParmWords()->Size())
        return false;
    const uint32_t Mask = FieldMask(*Param) << Param->Shift;
    const uint32_t Field = (Value.AsUInt32() & FieldMask(*Param)) << Param->Shift;
    const uint32_t Old = *Plugin->GetParmWord(Word);
    Plugin->SetParmWord(Word, (Old & ~Mask) | Field);
    return true;
}

} // namespace Pxd_ns
