// TTalkbackMember: one source and destination of the talkback matrix, with its member number, its two logic
// addresses and its audio id in the matrix device.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Pxd_ns {

class TAudioIDProviders;
class TLogicProviderID;
class TTalkbackMatrix;

// A member sits in the matrix's member list; its block ID is its member number, by which keys ("TBSrc", "TBDest")
// and mixers ("TalkbackMemberID") name it. Its device is not an ancestor but the system's matrix device, where its
// ids live while one is set: a destination (kind 21) and a source (kind 20) logic address and one audio-id provider
// {17, mono, 1 channel} streamed as "&APIDs".
class TTalkbackMember : public TPXObject,
                        public ISignalProvidingObject,
                        public ITalkbackMember,
                        public Bo_ns::IItemIDProviding,
                        public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TTalkbackMember";
    static constexpr uint8_t DestKind = 21;
    static constexpr uint8_t SourceKind = 20;
    static constexpr uint32_t AudioKind = 17;
    static constexpr uint32_t ProvidersID = 128;
    // Labels of files older than 9.0.100 were two texts of this many characters.
    static constexpr uint32_t OldLabelLength = 8;

    explicit TTalkbackMember(Bo_ns::IBlockObject* Parent);
    ~TTalkbackMember() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values": "Source", the label ("OldLabel1"/"OldLabel2" below 9.0.100), "DestLogicProviderID",
    // "SrcLogicProviderID", "RedLightLogic"; then "&APIDs" unless the filter streams values only.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Talk\\back\\"; }
    IBaseDevice* GetDevice() override;
    bool SetID(uint32_t ID, int Mode) override;
    // The list's insert and delete hooks.
    void AfterAdd() override { AttachToMatrix(); }
    void Clear() override;

    // A row and a column for the new member, the lowest free number of the list, and ids in the matrix device.
    void AttachToMatrix();
    // Before the list deletes the member: mixers and keys that name it name no member, its row and column go, its
    // ids are given back.
    void DetachFromMatrix();
    // With a device and Renew: new ids there; with a device only: the ids it has re-attached to it; without a device:
    // its ids given back.
    void UpdateMemberIDs(bool Renew, IBaseDevice* Device);
    // The member number (the block ID).
    uint32_t GetNumber() { return GetID(); }
    // The value of the audio id in "Source" (0 when none).
    uint32_t GetSourceValue();

    // ---- ISignalProvidingObject
    uint32_t GetAudioIDProviderCount() override;
    IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) override;
    IAudioIDProviders* GetAudioIDProviders() override;

    // ---- ITalkbackMember
    ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    IBaseDevice* GetMatrixDevice() override;

    // ---- provided ids: 0 the destination, 1 the source, both only while there is a matrix device
    uint32_t GetLogicProviderCount(uint32_t) override;
    ILogicProviderID* GetLogicProvider(uint32_t Index, uint32_t) override;
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    TLogicProviderID& GetDestProvider() noexcept { return *FDest; }
    TLogicProviderID& GetSourceProvider() noexcept { return *FSource; }

private:
    TTalkbackMatrix* GetMatrixObject();

    std::optional<Bo_ns::TItemIDProvider> FMemberID;
    std::unique_ptr<TLogicProviderID> FDest;
    std::unique_ptr<TLogicProviderID> FSource;
    TAudioIDProviders* FProviders = nullptr; // a child of the member, owned
    bool FDetached = false;
};

} // namespace Pxd_ns
