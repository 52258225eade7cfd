// TLayer: one layer of a physical fader: the fader channel it carries, its insert source, its plug-in ids and the
// logic, pot and audio ids it provides.
#pragma once

#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQPXData/Audio/SignalProvidingObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <memory>

namespace Pxd_ns {

class TLogicProviderID;
class TPotProviderID;

// The layer with ID n is the fader's layer n (shown as the letter 'A' + n). "FaderChID" is the item
// id of a fader channel of the fader's mixer ("PX5_FADERCHS_VM"), "InsertSource" an audio id
// ("PX5_AUDIOID"); the plug-in types the layer controls are the list "DSPFct" (child id 2). A type
// whose data type the class broker does not know is left out, and that is logged.
// Its ids: a block of three logic addresses (fader start, PFL, fader function at base + 0, 1, 2),
// one pot address of the fader pot (kind 25) and one stereo pre-fader signal. A layer belongs to
// its fader's mixer.
class TLayer : public TPXObject,
               public TSignalProvidingObject,
               public ILayer,
               public IVirtualMixerVirtualChild,
               public ILogicIDProviding,
               public IPotIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TLayer";
    static constexpr uint32_t DSPFctChildID = 2;
    // Logic-id kinds of the fader start (also the base block), PFL and fader function; the pot kind.
    static constexpr uint8_t FaderStartKind = 19;
    static constexpr uint8_t PFLKind = 7;
    static constexpr uint8_t FaderFctKind = 8;
    static constexpr uint8_t PotKind = 25;
    static constexpr uint16_t LogicCount = 3;
    // The audio-id type of its signal (pre-fader), stereo, two channels.
    static constexpr uint32_t SignalType = 15;
    // The id type of the input pools, whose global provider stands for "no pool".
    static constexpr uint32_t PoolIDType = 94;

    explicit TLayer(Bo_ns::IBlockObject* Parent);
    ~TLayer() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with "BaseLogicProviderID", "FaderChID", "InsertSource", "PotProviderID", then, unless
    // the filter streams values only, the plug-in ids as "DSPFcts" and the signal providers as
    // "&APIDs". After reading, the pot provider holds one address again.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Layer"; }
    // The label, or the display name when it is empty.
    UnicodeString GetLabel() override;
    // The fader's display name and the layer's letter: "Fader 3B" for layer 1.
    UnicodeString GetDisplayName() override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    // A new layer's signal provider, "InsertSource" on its own first audio id, and the fader pot
    // (one address, labelled with the display name).
    virtual void InitLayer();
    // The logic ids that refer to its providers are told, its signals are given back and its pot
    // address is released.
    virtual void ReleaseIDs();
    // "InsertSource" back on its own first audio id and the fader pot labelled again.
    virtual void RefreshLayer();

    // ---- mixer membership: its fader's
    uint8_t GetMixerID() override;
    bool SetMixerID(uint8_t) override { return false; }
    IVirtualMixer* GetVirtualMixer() override;

    // ---- ILayer
    IPXObject* AsPXObject() override { return this; }
    ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    IPotIDProviding* AsPotIDProviding() override { return this; }
    uint32_t CountDSPPlugins(uint8_t Number) override;
    Vaqdspinfo_ns::TDSPPluginID* AppendDSPPlugin(const Vaqdspinfo_ns::TDSPPluginID& ID) override;
    bool RemoveDSPPluginID(const Vaqdspinfo_ns::TDSPPluginID& ID) override;
    void UpdatePoolProcessings(ILayer* Other) override;
    Vaqdspinfo_ns::TDSPPluginIDs* GetDSPPluginIDs() override { return FDSPFcts; }
    bool IsDSPPluginExcluded(uint8_t Number) override;
    bool InsertDSPPlugin(uint32_t Position, const Vaqdspinfo_ns::TDSPPluginID& ID) override;
    bool RemoveDSPPlugin(uint32_t Position) override;
    bool SortDSPPlugins(uint32_t From, uint32_t To) override;
    IFader* GetFader() override;
    // The fader channel "FaderChID" names, or null.
    IFaderCh* GetFaderChannel();
    // The plug-in number at the index; false (and logged) past the end.
    bool GetDSPPluginAt(uint32_t Index, uint8_t& Number);

    // ---- provided ids: with a selector the base provider alone
    uint32_t GetLogicProviderCount(uint32_t Selector) override { return Selector != 0 ? 1 : LogicCount; }
    ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) override;
    uint32_t GetPotProviderCount(uint32_t) override { return 1; }
    IPotProviderID* GetPotProvider(uint32_t Index, uint32_t) override;
    TPotProviderID& GetFaderPotProvider() noexcept { return *FPot; }
    TLogicProviderID& GetBaseProvider() noexcept { return *FBase; }

private:
    void OnFaderChannelChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                               const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void OnInsertSourceChanged(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                               const Bo_ns::TVAQPropertyData& New, int32_t Event);
    // The value object of "InsertSource", or null.
    IAudioID* GetInsertSource();
    void AssignOwnFirstAudioID();
    void LabelFaderPot();
    // After an edit of the plug-ins: the other layers of the channel's input pool follow.
    void UpdatePool();
    // Whether the channel's input pool is the project's "no pool".
    bool HasGlobalPool(IFaderCh& Channel);
    void RecordStep(Bo_ns::IBlockObject* Object, const char16_t* Caption);

    Vaqdspinfo_ns::TDSPPluginIDs* FDSPFcts; // owned child
    std::unique_ptr<TLogicProviderID> FBase;
    std::unique_ptr<TLogicProviderID> FFaderStart;
    std::unique_ptr<TLogicProviderID> FPFL;
    std::unique_ptr<TLogicProviderID> FFaderFct;
    std::unique_ptr<TPotProviderID> FPot;
};

// The class id of the layers.
const Bo_ns::TVAQClassID& LayerClassID() noexcept;

// Streams the named property of the object's manager through the filter's property path, when the
// object has it; the filter's result.
int16_t StreamOneProperty(Bo_ns::TBlockFilter* Filter, Bo_ns::IVAQPropertyManager& Properties,
                          std::u16string_view Name);
// A property declaration of the named data type, held by the property; false (and logged) when the
// class broker does not know the type.
bool DeclareHeldOfType(TPXObject& Owner, const char16_t* Name, const char16_t* TypeName);

} // namespace Pxd_ns
