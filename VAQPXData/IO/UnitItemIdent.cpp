// The identifier of an item of an I/O unit.
#include "VAQPXData/IO/UnitItemIdent.h"

#include "Platform/Format.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQPXData/IO/IOClassIDs.h"

#include <atomic>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The serial numbers printed in names: reproducible from run to run, unlike addresses.
std::atomic<uint32_t> NextIdentSerial{1};

uint32_t NewSerial() noexcept {
    return NextIdentSerial.fetch_add(1, std::memory_order_relaxed);
}

constexpr uint16_t IdentNameMaxLength = 1024;
constexpr uint16_t IdentNameFlags = 16;

} // namespace

TBUnitItemIdent::TBUnitItemIdent()
    : IVAQClass(&ClassID_TBUnitItemIdent),
      FName(nullptr, IdentNameMaxLength, UnicodeString(), IdentNameFlags, nullptr),
      FSerial(NewSerial()) {
    Init();
}

TBUnitItemIdent::TBUnitItemIdent(uint32_t First, uint32_t Second) : TBUnitItemIdent() {
    FKey.DeviceID = static_cast<uint8_t>(First & 0xFF);
    FKey.Kind = static_cast<uint16_t>(First >> 16);
    FKey.UnitID = static_cast<uint16_t>(Second >> 16);
    FKey.PortOrItem = static_cast<uint16_t>(Second & 0xFFFF);
    NameChanged();
}

TBUnitItemIdent::TBUnitItemIdent(const TUnitItemKey& Key) : TBUnitItemIdent() {
    FKey = Key;
    FKey.Pad = 0;
    NameChanged();
}

TBUnitItemIdent::TBUnitItemIdent(uint16_t UnitID, uint16_t PortOrItem, uint16_t Kind, IVAQEditObject* Object,
                                 uint8_t DeviceID, bool)
    : TBUnitItemIdent() {
    FKey.DeviceID = DeviceID;
    FKey.Kind = Kind;
    FKey.UnitID = UnitID;
    FKey.PortOrItem = PortOrItem;
    FObject = Object;
    if (Object != nullptr)
        SetRefObject(Object);
    else
        NameChanged();
}

TBUnitItemIdent::TBUnitItemIdent(uint32_t UnitAndPort, uint8_t DeviceID, uint16_t Kind, IVAQEditObject* Object,
                                 bool Edit)
    : TBUnitItemIdent(static_cast<uint16_t>(UnitAndPort >> 16), static_cast<uint16_t>(UnitAndPort & 0xFFFF), Kind,
                      Object, DeviceID, Edit) {}

TBUnitItemIdent::TBUnitItemIdent(void* Object) : TBUnitItemIdent() {
    FObject = Object;
}

TBUnitItemIdent::~TBUnitItemIdent() = default;

void TBUnitItemIdent::Init() {
    FKey = TUnitItemKey{};
    NameChanged();
}

IVAQClass* TBUnitItemIdent::Create(IBlockObject*, TVAQClassInfo*& ClassInfo) {
    auto* Ident = new TBUnitItemIdent();
    ClassInfo = Ident->GetClassInfo();
    return Ident;
}

bool TBUnitItemIdent::Assign(IVAQClass* Source) {
    auto* Other = dynamic_cast<TBUnitItemIdent*>(Source);
    if (Other == nullptr)
        return false;
    CopyFrom(Other);
    return true;
}

IVAQClass* TBUnitItemIdent::Clone(uint8_t) {
    TVAQClassInfo* Info = nullptr;
    IVAQClass* Made = GetClassBroker()->IsRegistered(&ClassID_TBUnitItemIdent)
                          ? GetClassBroker()->Create(&ClassID_TBUnitItemIdent, nullptr, Info, 0)
                          : Create(nullptr, Info);
    if (Made != nullptr)
        Made->Assign(this);
    return Made;
}

UnicodeString TBUnitItemIdent::GetText() {
    SettleName();
    UnicodeString Text = FName.GetText();
    if (IVAQEditObject* Ref = GetRefObject())
        Text += u"/" + FRef.GetName() + u" -> " + Ref->GetLabel();
    return Text;
}

int32_t TBUnitItemIdent::CopyPropertiesFrom(IVAQEditObject* Source) {
    if (dynamic_cast<TBUnitItemIdent*>(Source) == nullptr)
        return 0;
    CopyFrom(Source);
    return 1;
}

void TBUnitItemIdent::CopyFrom(IVAQEditObject* Source) {
    auto* Other = dynamic_cast<TBUnitItemIdent*>(Source);
    if (Other == nullptr || Other == this)
        return;
    FKey = Other->FKey;
    FText = Other->FText;
    FObject = Other->FObject;
    FRef = Other->FRef;
    FRefSerial = Other->FRefSerial;
    NameChanged();
}

bool TBUnitItemIdent::IsEqual(IVAQEditObject* Other) const {
    const auto* Ident = dynamic_cast<const TBUnitItemIdent*>(Other);
    return Ident != nullptr && Ident->FKey == FKey;
}

bool TBUnitItemIdent::EditHook(void* Parent) {
    const bool Result = TVAQEditObject::EditHook(Parent);
    BuildName(static_cast<IVAQEditObject*>(Parent));
    return Result;
}

uint32_t TBUnitItemIdent::EditHookValue(void* Parent) {
    const uint32_t Result = TVAQEditObject::EditHookValue(Parent);
    BuildName(static_cast<IVAQEditObject*>(Parent));
    return Result;
}

bool TBUnitItemIdent::SetDeviceID(uint8_t DeviceID) {
    if (FKey.DeviceID == DeviceID)
        return false;
    FKey.DeviceID = DeviceID;
    NameChanged();
    return true;
}

bool TBUnitItemIdent::SetKind(uint16_t Kind) {
    if (FKey.Kind == Kind)
        return false;
    FKey.Kind = Kind;
    NameChanged();
    return true;
}

bool TBUnitItemIdent::SetPort(uint16_t Port) {
    bool Changed = FKey.PortOrItem != Port || FKey.Kind != KindPort;
    FKey.PortOrItem = Port;
    FKey.Kind = KindPort;
    if (Changed)
        NameChanged();
    return Changed;
}

bool TBUnitItemIdent::SetUnitID(uint16_t UnitID) {
    bool Changed = FKey.UnitID != UnitID || FKey.Kind != KindPort;
    FKey.UnitID = UnitID;
    FKey.Kind = KindPort;
    if (Changed)
        NameChanged();
    return Changed;
}

void TBUnitItemIdent::SetFromUnitAddr(const TUnitItemAddr& Addr) {
    FKey.DeviceID = Addr.DeviceID;
    FKey.UnitID = Addr.UnitID;
    FKey.PortOrItem = Addr.PortOrItem;
    NameChanged();
}

void TBUnitItemIdent::SetKey(const TUnitItemKey& Key) {
    FKey = Key;
    FKey.Pad = 0;
    FRef = TListObject();
    NameChanged();
}

void TBUnitItemIdent::SetRefObject(IVAQEditObject* Object) {
    FRef.SetObject(Object, false);
    FRefSerial = Object != nullptr ? NewSerial() : 0;
    NameChanged();
}

void TBUnitItemIdent::SetRefFrom(const TListObject& Entry) {
    FRef = Entry;
    FRefSerial = FRef.GetEditObject() != nullptr ? NewSerial() : 0;
    NameChanged();
}

bool TBUnitItemIdent::ReleaseRef() {
    const bool Held = FRef.GetEditObject() != nullptr;
    FRef = TListObject();
    FRefSerial = 0;
    if (Held)
        NameChanged();
    return Held;
}

void TBUnitItemIdent::SetName(const UnicodeString& Name) {
    FNameStale = false;
    FName.SetText(Name);
}

void TBUnitItemIdent::Reset() {
    FText.clear();
    FKey = TUnitItemKey{};
    FObject = nullptr;
    FRef = TListObject();
    FRefSerial = 0;
    FSerial = NewSerial();
    NameChanged();
}

void TBUnitItemIdent::NameChanged() {
    if (GetRefObject() != nullptr)
        BuildName();
    else
        FNameStale = true;
}

void TBUnitItemIdent::BuildName(IVAQEditObject* Parent) {
    FNameStale = false;
    UnicodeString Detail;
    if (FKey.DeviceID != 0)
        Detail += Platform::Format(u" Dev(%hhu)", FKey.DeviceID);
    Detail += Platform::Format(u" TBUID(0x%08x) RefCnt(%u)", FSerial, 1u);
    if (IVAQEditObject* Ref = GetRefObject())
        Detail += Platform::Format(u" RefTBO/Cnt(0x%08x/%i - %s)", FRefSerial, 1, Ref->GetLabel());
    const UnicodeString ParentText = Parent != nullptr ? Parent->GetLabel() : UnicodeString(u"<NO Parent>");
    UnicodeString Name;
    if (IsPort())
        Name = Platform::Format(u"U(%hu) P(%hu)%s parent(%s)", FKey.UnitID, FKey.PortOrItem, Detail, ParentText);
    else if (IsUnit())
        Name = Platform::Format(u"U(%hu)%s parent(%s)", FKey.UnitID, Detail, ParentText);
    else if (IsItem())
        Name = Platform::Format(u"U(%hu) I(%hu) T(%i)%s parent(%s)", FKey.UnitID, FKey.PortOrItem,
                                static_cast<int>(FKey.Kind), Detail, ParentText);
    else
        Name = Platform::Format(u"U(%hu) P/I(%hu) T(%i)%s parent(%s)", FKey.UnitID, FKey.PortOrItem,
                                static_cast<int>(FKey.Kind), Detail, ParentText);
    FName.SetText(Name);
}

} // namespace Pxd_ns
