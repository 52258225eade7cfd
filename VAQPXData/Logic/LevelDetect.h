// TLevelDetect: a level detector of a console, which watches one to six audio signals and offers a level and a
// correlation output (or a left and a right one) as logic sources.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Pxd_ns {

class TLogicProviderID;

// The two outputs lie on a two-address block of the device's logic space: the level output (kind 13) at
// the base, the correlation output (kind 11) at base + 1. The flag byte holds "Format" (bits 0-1), "Mode"
// (bits 5-6) and "LRMode" (bit 7). The sources (child id 2, "MCSource") follow "Format": 0 one, 1 two,
// 2 six (only in mode 2), 3 none; each is named by its position and carries it as its channel index, and
// is edited through the dynamic property "MCSOURCE_<n>" of the group "MC_SOURCES".
class TLevelDetect : public TPXXMLObject,
                     public ILevelDetect,
                     public Bo_ns::IItemIDProviding,
                     public ILogicIDProviding,
                     public ILogicSourceName {
public:
    static constexpr const char* ClassName = "Pxd_ns::TLevelDetect";
    static constexpr uint32_t SourcesChildID = 2;
    static constexpr uint8_t LevelKind = 13;
    static constexpr uint8_t CorrelationKind = 11;
    // Streams of data versions below this one know no left/right mode.
    static constexpr uint32_t LRModeDataVersion = 0x0A010000;
    // The mode that measures loudness: six channels allowed, the correlation taken from the device.
    static constexpr uint8_t LoudnessMode = 2;

    explicit TLevelDetect(Bo_ns::IBlockObject* Parent);
    ~TLevelDetect() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values": "Label", "BaseLogicProviderID", "OldSource", "Level", "LRMode" (the flag byte), "Hold",
    // "Correlation", "Attack", "Release", "Format", "Mode"; then "&MCSources" unless the filter streams
    // values only. A stream without "Format" takes it from the number of sources read. Reading data older
    // than LRModeDataVersion clears "LRMode"; the sources always follow the format afterwards.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    bool SetID(uint32_t ID, int Mode) override;
    UnicodeString GetTypeTag() override { return u"LV"; }
    uint32_t GetEditFlags() override { return 1; }
    // From another detector only: label, "Format", "Mode", the times and levels, and the sources (their
    // values only within one device); "LRMode" and "OldSource" stay.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    // A detector the user adds: a new item id, "Format" 1, "Release" 70.
    void InitNewDetector();
    // Removes every logic id naming an output and every reference to the item id.
    void ClearProvidedReferences();
    // Writes "Format" through its property (and so its check); whether the write was taken.
    bool SetFormat(uint8_t Format);
    // Sizes, names and numbers the sources by "Format" and makes their properties anew.
    void RebuildMCSources();

    uint8_t GetFormat() const noexcept { return FFlags & 0x03; }
    uint8_t GetMode() const noexcept { return (FFlags >> 5) & 0x03; }
    uint32_t GetLevelDetectMode() override { return GetMode(); }
    bool IsLRMode() const noexcept { return (FFlags & 0x80) != 0; }
    uint8_t GetFlagByte() const noexcept { return FFlags; }
    // The number of sources of a format (0: 1, 1: 2, 2: 6, 3: 0).
    static uint32_t ChannelsOfFormat(uint8_t Format) noexcept;

    // ---- ILevelDetect, IItemIDProviding
    IPXObject* AsPXObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    Bo_ns::IBVBaseVector* GetMCSources() override { return FSources; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // ---- ILogicIDProviding: the base with a selector, else 0 the level and 1 the correlation output
    uint32_t GetLogicProviderCount(uint32_t Selector) override { return Selector != 0 ? 1 : 2; }
    ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t Selector) override;

    // ---- ILogicSourceName: "<short kind name> <position in the container + 1>", then the label
    UnicodeString GetLogicSourceName(ILogicProviderID* Provider, ILogicID* ID) override;

    Bo_ns::TBVIVector<TAudioID>& Sources() noexcept { return *FSources; }
    TLogicProviderID& GetBaseProvider() noexcept { return *FBase; }
    TLogicProviderID& GetLevelProvider() noexcept { return *FLevel; }
    TLogicProviderID& GetCorrelationProvider() noexcept { return *FCorrelation; }

private:
    void FormatBeforeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                            const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    void FormatAfterChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                           const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    void ModeAfterChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                         const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    // The format a stream without "Format" had, by the number of sources it held.
    void InferFormatFromSources(uint32_t Count);

    Bo_ns::TBVIVector<TAudioID>* FSources; // owned child
    std::unique_ptr<TLogicProviderID> FBase;
    std::unique_ptr<TLogicProviderID> FLevel;
    std::unique_ptr<TLogicProviderID> FCorrelation;
    std::optional<Bo_ns::TItemIDProvider> FItemProvider;
    uint8_t FFlags = 0;
};

} // namespace Pxd_ns
