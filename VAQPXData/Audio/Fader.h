// TFader: a physical fader of a device, assigned to a virtual mixer, with its item id in the scheme "PFader" and its
// layers, on which fader channels are put and taken off with undo steps.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Audio/AudioProviderList.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <optional>

namespace Pxd_ns {

class TLayer;

// The layers are a list of TLayer (child id 4, element name "LAYER"); the layer with ID n carries
// the fader channel of layer n. Outside a device (a copy buffer, a clipboard tree) the fader has no
// item-id provider: nothing is registered, and that is logged once per process.
class TFader : public TPXObject,
               public IVirtualMixerVirtualChild,
               public ISignalProvidingObject,
               public IFader,
               public Bo_ns::IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TFader";
    static constexpr uint32_t LayersChildID = 4;
    // The item id of a fader that has been reset.
    static constexpr uint32_t ResetItemID = 252;

    explicit TFader(Bo_ns::IBlockObject* Parent);
    ~TFader() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with "MixerID", then, unless the filter streams values only, the layers as "&Layers".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"#F"; }
    uint32_t GetEditFlags() override { return 1; }
    // The label, then for each layer in list order " <letter> Fixed Insert" when the layer's
    // "InsertSource" is the context, " <letter>" when the layer itself is; the letter is 'A' + the
    // layer's ID.
    UnicodeString GetDisplayName(Bo_ns::IVAQClass* Context);
    UnicodeString GetDisplayName() override { return GetDisplayName(nullptr); }
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }

    // The current id of its item-id provider (its block ID without one).
    virtual uint32_t GetItemID();
    // Releases and deletes its audio-id providers, deletes every layer from the last to the first and
    // sets its item id to 252.
    virtual void ResetFader();
    virtual void FaderHookA() {}
    virtual void FaderHookB() {}
    // Sets "MixerID" through the property manager; true when the manager took the value.
    virtual bool SetMixer(uint8_t Number);

    // ---- IFader
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return this; }
    ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
    Bo_ns::IBOBaseVector* GetLayers() override { return FLayers; }
    IFaderCh* GetLayerFaderChannel(uint32_t LayerID) override;
    bool SetLayerFaderChannel(uint32_t LayerID, IFaderCh* Channel, Bo_ns::IBlockObject* DSPFctSource) override;
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // ---- mixer child and provided signals
    uint8_t GetMixerID() override { return FMixer; }
    bool SetMixerID(uint8_t Number) override { return SetMixer(Number); }
    // The mixer of the number on the fader's device; null for 255 or outside a device.
    IVirtualMixer* GetVirtualMixer() override;
    uint32_t GetAudioIDProviderCount() override { return FProviders->GetProviderCount(); }
    IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) override { return FProviders->GetProviderAt(Index); }

    // The first layer with the ID in list order, or null.
    TLayer* FindLayer(uint32_t LayerID);

private:
    // Tells the wizard configuration after a change of the layers when the device's "WizMode" asks
    // for it (a device without the property reads 0x7FFFFFFF).
    void UpdateWizard();

    uint8_t FMixer = 255;
    TPXObjectVec* FLayers;          // owned child
    TAudioProviderList* FProviders; // owned child
    std::optional<Bo_ns::TItemIDProvider> FItemID;
};

} // namespace Pxd_ns
