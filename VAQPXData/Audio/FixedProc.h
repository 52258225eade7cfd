// TFixedProc: a fixed processing chain of a device: one audio source through a chain of DSP functions, offered as two
// new signals.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Audio/SignalProvidingObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace Pxd_ns {

class TAudioID;
class TAudioIDCreationInfo;

// Lives in the audio section's list "FixedProc"; its further properties come from the XML class
// "TFixedProc". "Values" holds "Label" (up to 100 characters), "Source", "Stereo" and "Save" (bits 7
// and 6 of the flag byte), "MixerID", "SnapshotType" and "SnapshotNr"; then follow the functions
// ("&Fcts", elements TFixedProcFct) and the providers ("&APIDs"). "SpecialInfo" is computed on every
// read. AssignIDs gives the chain its two signals and its item id (scheme "Fixed Processing", its
// block id); ReleaseIDs takes them away. A change of "Stereo" marks the providers and sets the
// source's sub-channel filter.
class TFixedProc : public TPXXMLObject,
                   public TSignalProvidingObject,
                   public Bo_ns::IItemIDProviding,
                   public IFixedProc {
public:
    static constexpr const char* ClassName = "Pxd_ns::TFixedProc";
    static constexpr uint16_t LabelMaxLength = 100;
    static constexpr uint32_t FunctionsID = 2;
    static constexpr uint8_t StereoBit = 0x80;
    static constexpr uint8_t SaveBit = 0x40;
    // "SpecialInfo": the stereo pair of an output function's fourth channel, no snapshot position, a
    // position its snapshot type does not allow.
    static constexpr uint8_t SpecialPairBit = 0x01;
    static constexpr uint8_t SpecialNoSnapshotBit = 0x02;
    static constexpr uint8_t SpecialBadSnapshotBit = 0x04;

    explicit TFixedProc(Bo_ns::IBlockObject* Parent);
    ~TFixedProc() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override { return &FChainLabel; }
    Bo_ns::TBBaseStringIntf* GetLabelObject() override { return &FChainLabel; }
    UnicodeString GetTypeTag() override { return u"FP"; }
    // "FP <place in the list from 1> <label>".
    UnicodeString GetDisplayName() override;
    // From another chain: "Source" only within one device, then "Stereo", "Save", the label and a
    // deep copy of the functions; never the mixer and the snapshot settings. Any other object copies
    // nothing (0).
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;

    // The two signals (format 1), "Stereo" 1 and a fresh item id.
    virtual void AssignIDs();
    // Every provider gives back its ids and goes; the item id is given back.
    virtual void ReleaseIDs();
    // The two providers again from the creation infos, format 1 while "Stereo" is on, else 0.
    void UpdateAudioIDProviders() override;

    bool IsStereo() const noexcept { return (FFlags & StereoBit) != 0; }
    uint8_t GetSpecialInfo();
    // Whether the snapshot position n (0: none) suits the chain's snapshot type on its device.
    bool IsSnapshotNrAllowed(uint32_t Number);
    TAudioID& GetSource() noexcept { return *FSource; }
    TPXObjectVec& Functions() noexcept { return *FFunctions; }
    // Owner kind 13, format 1, two channels; the first without, the second with the flag.
    static std::array<TAudioIDCreationInfo, 2> CreationInfos();

    // ---- IFixedProc
    // The type of the first function; 0 for an empty chain.
    int32_t GetFixedProcFunction() override;
    UnicodeString GetFixedProcName() override { return GetLabel(); }
    ISignalProvidingObject* AsSignalProvider() override { return this; }
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBOBaseVector* GetFunctions() override { return FFunctions; }
    uint32_t CountFunctionsOfType(uint8_t Type) override;
    // True for a type the device's DSP generation has no function of, or when the chain holds a
    // function that the hardware's relation "ExclFixedProc<section name>" names.
    bool IsFunctionExcluded(uint8_t Type) override;

    // ---- IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

private:
    void OnSourceChanging(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData& OldValue,
                          const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    void OnStereoChanged(Bo_ns::IVAQProperty*, const Bo_ns::TVAQPropertyData& OldValue,
                         const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    bool ReadSpecialInfo(Bo_ns::TVAQPropertyData& Value);
    // The stereo marks of the providers and the source's sub-channel filter after "Stereo".
    void ApplyStereo(bool Stereo);
    // The source's providing object's place in its list, modulo the device's "RESOURCE.MIN_OF_COUNT",
    // is 3; false without a list or without that count.
    bool IsSourceOnFourthChannel();

    Bo_ns::TBVarString2 FChainLabel;
    uint8_t FFlags = StereoBit;
    std::unique_ptr<TAudioID> FSource;
    TPXObjectVec* FFunctions; // owned child
    std::optional<Bo_ns::TItemIDProvider> FItemID;
};

} // namespace Pxd_ns
