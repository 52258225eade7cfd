// TBUnitItemIdent: the identifier of an item of an I/O unit (unit, port or other item) with a counted reference to the
// object it names and a readable name.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Intf/IOIntf.h"

#include <cstdint>

namespace Pxd_ns {

// The eight-byte key: device id, kind, unit id, port or item. Compared field by field; the pad
// byte is always 0.
struct TUnitItemKey {
    uint8_t DeviceID = 0;
    uint8_t Pad = 0;
    uint16_t Kind = 0;
    uint16_t UnitID = 0;
    uint16_t PortOrItem = 0;

    bool operator==(const TUnitItemKey& Other) const noexcept {
        return DeviceID == Other.DeviceID && Kind == Other.Kind && UnitID == Other.UnitID &&
               PortOrItem == Other.PortOrItem;
    }
};
static_assert(sizeof(TUnitItemKey) == 8);

// Kind 1 is a port (port 0: the unit itself); a kind with a bit of 0x0E set is an item of that kind.
class TBUnitItemIdent : public Bo_ns::IVAQClass, public Bo_ns::TVAQEditObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TBUnitItemIdent";
    static constexpr uint16_t KindPort = 1;
    static constexpr uint16_t ItemKindMask = 0x0E;

    TBUnitItemIdent();
    // The key from two 32-bit words: device id and kind in the first (kind in the high half), unit
    // id and port or item in the second (unit id in the high half).
    TBUnitItemIdent(uint32_t First, uint32_t Second);
    explicit TBUnitItemIdent(const TUnitItemKey& Key);
    TBUnitItemIdent(uint16_t UnitID, uint16_t PortOrItem, uint16_t Kind, Bo_ns::IVAQEditObject* Object,
                    uint8_t DeviceID, bool Edit);
    // Unit id in the high and port or item in the low 16 bits.
    TBUnitItemIdent(uint32_t UnitAndPort, uint8_t DeviceID, uint16_t Kind, Bo_ns::IVAQEditObject* Object, bool Edit);
    explicit TBUnitItemIdent(void* Object);
    ~TBUnitItemIdent() override;
    TBUnitItemIdent(const TBUnitItemIdent&) = delete;
    TBUnitItemIdent& operator=(const TBUnitItemIdent&) = delete;

    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- class identity
    bool Assign(Bo_ns::IVAQClass* Source) override;
    Bo_ns::IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    // ---- texts
    UnicodeString GetText();
    void SetText(const UnicodeString&) {}
    // The travelling text, copied by CopyFrom.
    const UnicodeString& GetTravelText() const noexcept { return FText; }
    void SetTravelText(const UnicodeString& Text) { FText = Text; }
    Bo_ns::TBVarString2& GetNameObject() {
        SettleName();
        return FName;
    }
    UnicodeString GetName() {
        SettleName();
        return FName.GetText();
    }
    // Replaces the name with a text of the caller's own; the built name is not made first.
    void SetName(const UnicodeString& Name);
    // Back to the state of a new ident (key zero, no reference, empty texts, a new serial), keeping the texts'
    // storage: for holders that make and drop many idents in turns.
    void Reset();

    // ---- edit object
    UnicodeString GetLabel() override { return GetText(); }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override;
    // Copies key, text, object pointer and reference of another ident; nothing for another class.
    void CopyFrom(Bo_ns::IVAQEditObject* Source);
    // Same key; reference and text do not count.
    bool IsEqual(Bo_ns::IVAQEditObject* Other) const;
    bool EditHook(void* Parent) override;
    uint32_t EditHookValue(void* Parent) override;

    // ---- key
    uint8_t GetDeviceID() const noexcept { return FKey.DeviceID; }
    uint16_t GetKind() const noexcept { return FKey.Kind; }
    uint16_t GetUnitID() const noexcept { return FKey.UnitID; }
    int16_t GetPortOrItem() const noexcept { return static_cast<int16_t>(FKey.PortOrItem); }
    const TUnitItemKey& GetKey() const noexcept { return FKey; }
    bool SetDeviceID(uint8_t DeviceID);
    bool SetKind(uint16_t Kind);
    // Both make the ident a port (kind 1); true when anything changed.
    bool SetPort(uint16_t Port);
    bool SetUnitID(uint16_t UnitID);
    void SetFromUnitAddr(const TUnitItemAddr& Addr);
    TUnitItemAddr ToUnitAddr() const noexcept { return TUnitItemAddr(FKey.DeviceID, FKey.UnitID, FKey.PortOrItem); }
    void SetKey(const TUnitItemKey& Key);

    bool IsPort() const noexcept { return FKey.Kind == KindPort && FKey.PortOrItem > 0 && FKey.UnitID > 0; }
    bool IsUnit() const noexcept { return FKey.Kind == KindPort && FKey.UnitID > 0; }
    bool IsItem() const noexcept {
        return (FKey.Kind & ItemKindMask) != 0 && static_cast<int16_t>(FKey.PortOrItem) > 0 && FKey.UnitID > 0;
    }

    // ---- reference
    void SetRefObject(Bo_ns::IVAQEditObject* Object);
    void SetRefFrom(const Bo_ns::TListObject& Entry);
    Bo_ns::IVAQEditObject* GetRefObject() const { return FRef.GetEditObject(); }
    // Whether a reference was held; it is released. Derived idents release what they hold beside it.
    virtual bool ReleaseRef();
    void* GetObjectPointer() const noexcept { return FObject; }
    // The process-wide serial number of the ident, given at construction.
    uint32_t GetSerial() const noexcept { return FSerial; }

    // Builds the name again; the parent's text names the parent ("<NO Parent>" without one).
    void BuildName(Bo_ns::IVAQEditObject* Parent = nullptr);

private:
    void Init();
    // The name of an ident without a reference or parent follows from its key and serial alone: it is built when first
    // asked. With either, it is built at once, so that it shows the reference's label of that moment.
    void NameChanged();
    void SettleName() {
        if (FNameStale)
            BuildName();
    }

    UnicodeString FText;
    TUnitItemKey FKey;
    void* FObject = nullptr;
    Bo_ns::TBVarString2 FName;
    Bo_ns::TListObject FRef;
    uint32_t FSerial = 0;
    uint32_t FRefSerial = 0;
    bool FNameStale = false;
};

} // namespace Pxd_ns
