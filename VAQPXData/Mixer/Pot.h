// TPot, TSoftPot and TExtPotInfo: the pot of a device for one pot address, the software pot that owns an address and
// shows its device pot's label and range, and the description of where a pot control's pot sits.
#pragma once

#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <cstdint>
#include <memory>

namespace Pxd_ns {

class TPotID;
class TPotProviderID;

// Lives in the device's pot list; its block ID is its pot address, whose provider it finds in the
// registry of its allocation owner. Its properties ("Label", "Type", "Min", "Max", "Default") come
// from the XML class the list "EncoderType" names for its "Type" ("EncoderType.etNone" at first).
class TPot : public TPXXMLObject, public IEncoder {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPot";
    static constexpr const char16_t* NoTypeClassKey = u"EncoderType.etNone";

    explicit TPot(Bo_ns::IBlockObject* Parent);
    ~TPot() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // Writing the big-binary form for a device, an older pot's "LocalNumber" is turned into its
    // control's type and dropped; then the XML-defined properties.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return FShortName; }
    UnicodeString GetLabel() override { return GetText(false); }
    // A left balance pot (kinds 16, 17) labels its right pot (the next address, kinds 18, 19) first;
    // "Label" takes the text. Whether the label changed.
    bool SetLabel(const UnicodeString& Text) override;
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // The property that selects the XML class.
    UnicodeString GetClassSelectorName() { return u"Type"; }

    // "Type" and the level range from the provider's kind; nothing without provider.
    virtual void ApplyProviderKind();
    // The XML class of "Type" (the list "EncoderType"), its short name the tag; a type whose class
    // the hardware definitions lack keeps the class.
    virtual void UpdateXMLClassFromFunction();
    // The provider whose pot address is the block ID, or null.
    IPotProviderID* GetPotProvider();

    // ---- IEncoder
    // "Label", else the provider's kind text; with the side "L"/"R" of a balance pot.
    UnicodeString GetText(bool WithSide) override;
    IPXObject* GetEncoderObject() override { return this; }
    uint16_t GetLocalIndex() override;
    IPotProviderID* GetEncoderPotProvider() override { return GetPotProvider(); }
    // 0 for type 0 or an owner that is no unit; else the unit's answer for its control.
    int32_t ApplyControlType(int32_t Type) override;
    Bo_ns::IBlockObject* GetControlOwner(bool Outer) override;
    int32_t GetEncoderKind() override;
    uint32_t GetPotIDValue() override { return GetID(); }
    void SetPotIDValue(uint32_t Value) override;
    uint32_t GetPotProviderValue() override;

private:
    UnicodeString FShortName;
};

// A project object that owns one pot address (kind 6), makes sure the device has its pot and shows
// that pot's "Label", "Min", "Max" and "Default" as its own properties while it is attached.
class TSoftPot : public TPXXMLObject, public IEncoder, public IPotIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TSoftPot";
    static constexpr const char16_t* ClassKey = u"EncoderType.etSoftwareProvider";
    static constexpr uint8_t PotKind = 6;

    explicit TSoftPot(Bo_ns::IBlockObject* Parent);
    ~TSoftPot() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "PotProviderID", "MixerID", "Store"; read, the block ID follows the pot address.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Soft Pot."; }
    // The device pot's text; empty without one.
    UnicodeString GetLabel() override;
    // Labels the device pot; false without one.
    bool SetLabel(const UnicodeString& Text) override;

    // Block ID = pot address, the device pot made ("Soft Pot.") and its properties shown.
    virtual void Attach();
    // The shown properties go, the pot ids of the address are cleared and the device pot deleted.
    virtual void Detach();
    // Shows the pot's "Label", "Min", "Max" and "Default" (those it has) as the soft pot's.
    void InitPropertyMapping(IEncoder* Pot);

    // ---- IEncoder
    UnicodeString GetText(bool) override { return GetLabel(); }
    IPXObject* GetEncoderObject() override { return this; }
    IPotProviderID* GetEncoderPotProvider() override;
    int32_t GetEncoderKind() override { return PotKind; }
    uint32_t GetPotIDValue() override { return GetID(); }
    uint32_t GetPotProviderValue() override;

    // ---- IPotIDProviding
    uint32_t GetPotProviderCount(uint32_t) override { return 1; }
    IPotProviderID* GetPotProvider(uint32_t Index, uint32_t) override;
    TPotProviderID& GetProvider() noexcept { return *FProvider; }

private:
    template <int N>
    bool GetMapped(Bo_ns::TVAQPropertyData& Value);
    template <int N>
    bool SetMapped(const Bo_ns::TVAQPropertyData& Value);
    void RemoveMapping();
    // The device pot's object, or null.
    IPXObject* GetPotObject();

    std::unique_ptr<TPotProviderID> FProvider;
};

// Where the pot of a pot control sits: its kind ("Type"), for a channel pot (3) the channel's block
// ID, for a layer's fader pot (25) the layer's position among its mixer's layers and the mixer.
class TExtPotInfo : public TPXObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TExtPotInfo";

    TExtPotInfo(Bo_ns::IBlockObject* Parent, uint32_t ID, TPotID* Pot);
    explicit TExtPotInfo(Bo_ns::IBlockObject* Parent) : TExtPotInfo(Parent, 0, nullptr) {}
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);
    // The maker the pot controls call when they write (see SetExtPotInfoCreator).
    static Bo_ns::IBlockObject* Make(Bo_ns::IBlockObject* Parent, uint32_t ID, TPotID* Pot);

    // Type 3: "Values" with "Type" (4 bytes) and "ChannelID" (2); type 25: "Type", "LFaderID" (2),
    // "MixerID" (1); nothing for any other type.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }

    uint8_t GetPotType() const noexcept { return static_cast<uint8_t>(FType & 0xFF); }
    uint16_t GetChannelID() const noexcept { return FChannelID; }
    uint16_t GetLayerFaderID() const noexcept { return FLayerFaderID; }
    uint8_t GetMixerNumber() const noexcept { return FMixerID; }

private:
    void Describe(TPotID& Pot);

    uint32_t FType = 0;
    uint16_t FChannelID = 0;
    uint16_t FLayerFaderID = 0;
    uint8_t FMixerID = 0;
};

} // namespace Pxd_ns
