// TGlobalResource and TSubscriber: a resource that several devices share under the arbitration of one master device,
// with its subscribers, each a logic source in the master's logic address space.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Values/BVarString.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace Pxd_ns {

class TLogicProviderID;
class TPXObjectVec;

// A state text: at most 16 characters when set; a text read in the wide form is kept as stored
// (up to 127 characters) until it is set again.
class TResourceStateText : public Bo_ns::TBVarString<16> {
public:
    const UnicodeString& Stored() const noexcept { return FText; }
    // The text cut as a set cuts it: at its first NUL within 16 characters, else to 16.
    void Store(const UnicodeString& Text) {
        FText = Text;
        Bo_ns::TBBaseString<16, 0>::Truncate(false);
    }
};

class TGlobalResource : public TPXObject, public IGlobalResource, public IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TGlobalResource";
    static constexpr uint32_t StateTextCount = 6;

    explicit TGlobalResource(Bo_ns::IBlockObject* Parent);
    ~TGlobalResource() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" (the label, or "OldLabel" below 9.0.100; the flags; the six state texts), then
    // "&Subscribers".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"GRES"; }
    // The label, or "Global Res. <ID>".
    UnicodeString GetName(bool WithParent);
    UnicodeString GetName() override { return GetName(false); }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    void AfterAdd() override;
    void Clear() override;
    bool SetID(uint32_t ID, int Mode) override;

    // ---- IGlobalResource
    uint32_t GetGlobalResourceID() override { return GetID(); }
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBOBaseVector* GetSubscribers() override;
    IBaseDevice* GetMaster() override;
    ISubscriber* GetSubscriber(uint32_t ID) override;
    int32_t SetStateText(uint32_t Index, const UnicodeString& Text) override;
    UnicodeString GetStateText(uint32_t Index) override;
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    TPXObjectVec& GetSubscriberList() noexcept { return *FSubscribers; }
    uint8_t GetFlagByte() const noexcept { return FFlags; }
    // The master device's value (its block ID).
    uint32_t GetMasterNumber();

private:
    void MasterAfterChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                           const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);

    std::unique_ptr<TPXObjectVec> FSubscribers;
    std::optional<Bo_ns::TItemIDProvider> FProvider;
    uint8_t FFlags = 0;
    std::array<TResourceStateText, StateTextCount> FTexts;
};

class TSubscriber : public TPXObject, public ISubscriber, public IItemIDProviding, public ILogicIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSubscriber";

    explicit TSubscriber(Bo_ns::IBlockObject* Parent);
    ~TSubscriber() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "SubscriberProviderID->AsBV()" (the provider's base), then "ObjectLabel"; no "Values" block.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"SUB"; }
    // The label; with the parent, "<resource name>.Subscriber<label>".
    UnicodeString GetName(bool WithParent);
    UnicodeString GetName() override { return GetName(false); }
    // The master of the resource, or null.
    IBaseDevice* GetDevice() override;
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    void AfterAdd() override;
    void Clear() override;
    bool SetID(uint32_t ID, int Mode) override;

    // The provider allocates in the master's logic space, or in none without a master (or with a
    // master that has no logic space).
    void FollowMaster();

    // ---- ISubscriber
    IGlobalResource* GetGlobalResource() override;
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;
    uint32_t GetLogicProviderCount(uint32_t) override { return 1; }
    ILogicProviderID* GetLogicProvider(uint32_t, uint32_t) override;

    TLogicProviderID& GetProvider() noexcept { return *FLogicProvider; }

private:
    std::optional<Bo_ns::TItemIDProvider> FItemProvider;
    std::unique_ptr<TLogicProviderID> FLogicProvider;
};

} // namespace Pxd_ns
