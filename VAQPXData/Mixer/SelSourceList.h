// TSelSourceList and TSelSource: a device's list of the sources a selector switches between, numbered in the scheme
// "Selector Source List", and one entry of it with its left and right source, label and page break.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Pxd_ns {

// One entry: "Label", "SourceLeft", "SourceRight" and "Pagebreak" (bit 0 of its options). The first
// source given to an empty entry fills in the right source and the label (see OnSourceLeftChanged).
class TSelSource : public TPXXMLObject, public ISelectorSource {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSelSource";
    static constexpr const char16_t* XMLClassKey = u"TSelSourceItem";

    explicit TSelSource(Bo_ns::IBlockObject* Parent);
    ~TSelSource() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with the four properties, each skipped when absent.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"RI"; }
    uint32_t GetEditFlags() override { return 1; }
    // "<list's display name>.<label>"; the label alone outside a list.
    UnicodeString GetDisplayName() override;
    // From another entry: the label and both sources; never the page break.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    virtual void EntryHook() {}

    // ---- ISelectorSource
    void SetSelSourceValues(uint32_t Left, uint32_t Right) override;
    uint32_t GetSourceLeftValue() override { return FLeft.GetAudioIDValue(); }
    uint32_t GetSourceRightValue() override { return FRight.GetAudioIDValue(); }
    IPXObject* AsPXObject() override { return this; }

    TAudioID& GetSourceLeft() noexcept { return FLeft; }
    TAudioID& GetSourceRight() noexcept { return FRight; }
    bool IsPagebreak() const noexcept { return (FOptions & 1) != 0; }

private:
    void BeforeSourceLeftChange(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData&, const Bo_ns::TVAQPropertyData&,
                                int32_t Event);
    void OnSourceLeftChanged(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData&, const Bo_ns::TVAQPropertyData&,
                             int32_t Event);

    TAudioID FLeft;
    TAudioID FRight;
    uint8_t FOptions = 0;
    // Whether the left source was empty before the write now under way.
    bool FLeftWasEmpty = true;
};

// The value of an audio id's right channel: the id's range base plus 1, keeping device, direction and
// format bits; the id itself unless it is stereo (format 1).
uint32_t SelRightChannelValue(IAudioID& ID);

// A list in the audio section's list "SelList"; its block id is its number (1-20). Its entries
// ("&SelSources", id 2) are TSelSource; they are not renumbered when read.
class TSelSourceList : public TPXObject, public ISelSourceList, public Bo_ns::IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSelSourceList";
    static constexpr uint32_t EntriesID = 2;

    explicit TSelSourceList(Bo_ns::IBlockObject* Parent);
    ~TSelSourceList() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"RS"; }
    uint32_t GetEditFlags() override { return 1; }
    // From another list: its label, then a copy of each of its entries appended behind the own ones.
    // The entries are those the source had when the copy began, so a list copied onto itself doubles.
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // A fresh number by the scheme (the block id), and its release.
    virtual void InitProvidedIDs();
    virtual void ReleaseProvidedIDs();

    // ---- ISelSourceList, IItemIDProviding
    IPXObject* GetSelSourceListPXObject() override { return this; }
    Bo_ns::IBOBaseVector* GetSelSources() override { return FEntries; }
    Bo_ns::IBlockObject* FindSourceOf(IAudioID* ID) override;
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    IPXObject* FindEntryForSource(IAudioID* ID) override;
    IPXObject* FindEntryForPair(IAudioID* Left, IAudioID* Right) override;
    Bo_ns::IBOBaseVector* GetEntries() override { return FEntries; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    TPXObjectVec& Entries() noexcept { return *FEntries; }

private:
    TSelSource* EntryAt(uint32_t Index);

    std::optional<Bo_ns::TItemIDProvider> FItemID;
    TPXObjectVec* FEntries; // owned child
};

} // namespace Pxd_ns
