// TSwitchInsert: a switchable insertion point of a device's audio, switched by a selector, offering one signal.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Audio/SignalProvidingObject.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Pxd_ns {

class TAudioID;
class TAudioIDCreationInfo;

// Lives in the audio section's list "SwitchInsert"; its further properties come from the XML class
// "TSwitchInsert". "Label" (up to 100 characters), "Source" and "SelectorID" stream in "Values", the
// providers as "&APIDs". Its one signal is made by AssignIDs and given back by ReleaseIDs; its item id
// (scheme "Switchable Inserts") is its block id.
class TSwitchInsert : public TPXXMLObject,
                      public TSignalProvidingObject,
                      public ISwitchInsert,
                      public Bo_ns::IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSwitchInsert";
    static constexpr uint16_t LabelMaxLength = 100;

    explicit TSwitchInsert(Bo_ns::IBlockObject* Parent);
    ~TSwitchInsert() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override { return &FInsertLabel; }
    Bo_ns::TBBaseStringIntf* GetLabelObject() override { return &FInsertLabel; }
    UnicodeString GetTypeTag() override { return u"SI"; }
    // From another insert, also of another device: label, "Source" and "SelectorID"; any other object
    // copies nothing (0).
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;

    // A fresh item id, then provider 0 from the insert's creation info.
    virtual void AssignIDs();
    // Every provider gives back its ids and goes; the item id is given back.
    virtual void ReleaseIDs();

    TAudioID& GetSource() noexcept { return *FSource; }
    // Owner kind 18, format 1, two channels, the first flag.
    static TAudioIDCreationInfo CreationInfo();

    // ---- interfaces
    ISignalProvidingObject* AsSignalProvider() override { return this; }
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

private:
    Bo_ns::TBVarString2 FInsertLabel;
    std::unique_ptr<TAudioID> FSource;
    std::optional<Bo_ns::TItemIDProvider> FItemID;
};

} // namespace Pxd_ns
