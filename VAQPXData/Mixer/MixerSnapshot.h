// TMixerSnapshot and TMixerSnapshotChannel: a device's mixer snapshot (the user groups that may use it and the mixers
// it may be loaded into) and a snapshot channel (the fader channel it stands for in each mixer).
#pragma once

#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>

namespace Pxd_ns {

// An element of the device's list "MXSnap". Its label is never kept: it is emptied before and after streaming.
class TMixerSnapshot : public TPXObject, public IMixerSnapshot {
public:
    static constexpr const char* ClassName = "Pxd_ns::TMixerSnapshot";

    explicit TMixerSnapshot(Bo_ns::IBlockObject* Parent);
    ~TMixerSnapshot() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with an empty "ObjectLabel", "AuthGroup" and "LoadableTo".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Snap"; }

    IPXObject* AsPXObject() override { return this; }
};

// An element of the device's list "SnapshotChannel": entry m of its channel ids is its fader channel's id in mixer m
// (0: none). The normal operation leaves at most one entry set.
class TMixerSnapshotChannel : public TPXObject, public IMixerSnapshotChannel {
public:
    static constexpr const char* ClassName = "Pxd_ns::TMixerSnapshotChannel";
    static constexpr uint32_t ChannelIDsID = 2;

    explicit TMixerSnapshotChannel(Bo_ns::IBlockObject* Parent);
    ~TMixerSnapshotChannel() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with "ObjectLabel", then "&MixersChannelID" unless the filter streams values only.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"MAP CH"; }

    // ---- IMixerSnapshotChannel
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBVBaseVector* GetChannelIDs() override { return &FChannelIDs; }
    // New entries 0.
    void ResizeChannelIDs(uint32_t Count) override;
    // Every entry equal to the id becomes 0; one undo step "Update SnapshotChannels" even when none matches.
    void ClearChannelID(uint32_t ChannelID) override;
    // True as soon as an entry is neither 0 nor the id.
    bool HasOtherChannelID(uint32_t ChannelID) override;
    // Every entry 0, the list at least Mixer + 1 long, entry Mixer the id; one undo step "Update SnapshotChannels".
    // An id past 16 bits or a mixer past 255 changes nothing (logged).
    void SetChannelID(uint32_t Mixer, uint32_t ChannelID) override;
    bool IsOfFaderChannel(uint32_t ChannelID) override;

    // Sized to the device's "RESOURCE.MAX_MIXERS" (0 when it has none), new entries 0.
    void SizeToDevice();
    uint32_t GetChannelIDCount() { return FChannelIDs.Size(); }
    uint16_t GetChannelIDAt(uint32_t Mixer);

private:
    void SaveUndo();

    Bo_ns::TBVVector<unsigned short> FChannelIDs;
};

} // namespace Pxd_ns
