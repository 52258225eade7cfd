// TDownmix: a 5.1 downmix of a device's audio part: one DSP plug-in of type 58, one audio source per surround channel
// and two provided signals (stereo and surround), edited through dynamic properties.
#pragma once

#include "VAQPXData/Audio/AudioProviderList.h"
#include "VAQPXData/Audio/DSPPlugin.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/ProjectContainers.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>

namespace Pxd_ns {

// The plug-in list (child id 2) holds one plug-in of type 58 once the downmix is set up; the
// sources (child id 3, "MCSource") are audio ids in the project's audio-id register. The property
// groups "MC_SOURCES" (one source property per source) and "PARAMS" (one property per parameter of
// type 58) are rebuilt as a whole whenever the sources or the plug-in change. A parameter property
// reads and writes its bit field through the plug-in's word accessors at the time of use: a word the
// plug-in lacks reads 0 and is not written.
class TDownmix : public TPXObject, public ISignalProvidingObject, public IDownmix {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDownmix";
    static constexpr uint32_t PluginsChildID = 2;
    static constexpr uint32_t SourcesChildID = 3;
    // The plug-in type of a downmix and the number of sources of a new one.
    static constexpr uint16_t DownmixPluginType = 58;
    static constexpr uint32_t SurroundChannels = 6;

    explicit TDownmix(Bo_ns::IBlockObject* Parent);
    ~TDownmix() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with the label, then, unless the filter streams values only, "&Plugins", "&MCSources"
    // and "&APIDs".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // A downmix read without a plug-in gets the one a new downmix gets (logged); then the properties
    // are rebuilt.
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"DMX"; }
    // From another downmix: the label and the plug-ins, and the sources too when both belong to the
    // same device. The provided ids are never copied. Any other object copies nothing (0).
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    // A new downmix in its container: one plug-in of type 58 with its defaults, six named sources,
    // the two providers and the properties. Outside a device no providers are made.
    void AfterAdd() override;
    // Before its container deletes it: the provided ids are released; nothing else is visited.
    void Clear() override;

    // Names the sources and rebuilds the groups "MC_SOURCES" and "PARAMS".
    void RebuildProperties();

    // ---- IDownmix and the provided signals
    ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBOBaseVector* GetPlugins() override { return FPlugins; }
    Bo_ns::IBVBaseVector* GetMCSources() override { return FSources; }
    uint32_t GetAudioIDProviderCount() override { return FProviders->GetProviderCount(); }
    IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) override { return FProviders->GetProviderAt(Index); }

    TDSPPluginVec& Plugins() noexcept { return *FPlugins; }
    Bo_ns::TBVIVector<TAudioID>& Sources() noexcept { return *FSources; }
    TAudioProviderList& Providers() noexcept { return *FProviders; }
    // Element 0 of the plug-ins, or null when there is none.
    IDSPPlugin* FirstPlugin();

    // The creation records of the two providers: stereo and surround, owner type 20 ("Downmix").
    static const TAudioIDOwnerRecord ProviderRecords[2];

private:
    // Gives the plug-in list its one plug-in of type 58 with default words.
    void AddDownmixPlugin();
    bool GetParamValue(Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    bool SetParamValue(const Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);

    TDSPPluginVec* FPlugins;               // owned child
    Bo_ns::TBVIVector<TAudioID>* FSources; // owned child
    TAudioProviderList* FProviders;        // owned child
};

} // namespace Pxd_ns
