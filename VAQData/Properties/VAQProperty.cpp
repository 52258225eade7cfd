// Property objects: reading and writing a property's value through its storage or functions, with change check, change
// record, callbacks and log.
#include "VAQData/Properties/VAQProperty.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyLocks.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Properties/VAQPropertySide.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Values/HexNum.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQStringHelpers.h"

#include <atomic>
#include <mutex>
#include <new>
#include <stdexcept>

namespace Bo_ns {

namespace {

// Log code of the change line (category 0x2000, level 6).
constexpr uint32_t LogPropertySet = 0x2006;

std::atomic<int32_t> PropertyObjectCount{0};

bool IsIntegerKind(int32_t Kind) noexcept {
    switch (Kind) {
    case pdkInt16:
    case pdkInt32:
    case pdkBool:
    case pdkInt8:
    case pdkUInt8:
    case pdkUInt16:
    case pdkUInt32:
        return true;
    default:
        return false;
    }
}

// The number kinds a held value stores (integers and the two floating kinds).
bool IsHeldNumberKind(int32_t Kind) noexcept {
    return IsIntegerKind(Kind) || Kind == pdkFloat || Kind == pdkDouble;
}

// The value as a value of the kind, read the way that kind reads its payload (the low bytes of
// an integer, a floating number by its value).
TVAQPropertyData CastToKind(int32_t Kind, const TVAQPropertyData& Value) {
    switch (Kind) {
    case pdkInt16:
        return TVAQPropertyData(static_cast<short>(Value.AsInt16()));
    case pdkInt32:
        return TVAQPropertyData(static_cast<int>(Value.AsInt32()));
    case pdkFloat:
        return TVAQPropertyData(static_cast<float>(Value.AsDouble()));
    case pdkDouble:
        return TVAQPropertyData(Value.AsDouble());
    case pdkBool:
        return TVAQPropertyData(Value.AsBool());
    case pdkInt8:
        return TVAQPropertyData(static_cast<signed char>(Value.AsInt8()));
    case pdkUInt8:
        return TVAQPropertyData(static_cast<unsigned char>(Value.AsUInt8()));
    case pdkUInt16:
        return TVAQPropertyData(static_cast<unsigned short>(Value.AsUInt16()));
    case pdkUInt32:
        return TVAQPropertyData(static_cast<unsigned int>(Value.AsUInt32()));
    default:
        return Value;
    }
}

// Stores a value into the held value without losing the held value's flags.
void StoreHeld(TVAQPropertyData& Held, const TVAQPropertyData& Value) {
    const uint16_t Flags = Held.GetFlags();
    Held.Assign(Value, false);
    Held.SetFlags(Flags, true);
}

// The member of a bit storage, widened to 32 bits.
uint32_t ReadMember(const tstor& Storage) noexcept {
    const uint32_t Width = Storage.GetMemberBits();
    if (Width == 8)
        return *static_cast<const uint8_t*>(Storage.GetAddress());
    if (Width == 16)
        return *static_cast<const uint16_t*>(Storage.GetAddress());
    return *static_cast<const uint32_t*>(Storage.GetAddress());
}

// The field value of a member: (member AND mask) shifted right by the offset.
uint32_t FieldOf(uint32_t Member, const tstor& Storage) noexcept {
    const uint32_t Offset = Storage.GetOffset();
    return Offset >= 32 ? 0 : (Member & Storage.GetMask()) >> Offset;
}

// Sign-extends a field of Count bits.
uint32_t SignExtend(uint32_t Field, uint32_t Count) noexcept {
    if (Count == 0 || Count >= 32)
        return Field;
    if (Field & (1u << (Count - 1)))
        Field |= ~((1u << Count) - 1);
    return Field;
}

// A field value as the integer type kind reads it from a member of Width bits; false for a type
// that the member cannot give.
bool FieldToValue(int32_t TypeKind, uint32_t Field, const tstor& Storage, uint32_t Width, TVAQPropertyData& Out) {
    const uint32_t Count = Storage.GetCount();
    switch (TypeKind) {
    case pdkBool:
        Out = Field != 0;
        return true;
    case pdkInt8:
        Out = static_cast<signed char>(SignExtend(Field, Count));
        return true;
    case pdkUInt8:
        Out = static_cast<unsigned char>(Field);
        return true;
    case pdkInt16:
        if (Width < 16)
            return false;
        Out = static_cast<short>(SignExtend(Field, Count));
        return true;
    case pdkUInt16:
        if (Width < 16)
            return false;
        Out = static_cast<unsigned short>(Field);
        return true;
    case pdkInt32:
        if (Width < 32)
            return false;
        Out = static_cast<int>(SignExtend(Field, Count));
        return true;
    case pdkUInt32:
        if (Width < 32)
            return false;
        Out = static_cast<unsigned int>(Field);
        return true;
    default:
        return false;
    }
}

// The number an integer value stands for: signed for the signed kinds (int8, int16, int32), else
// unsigned; a Boolean is 0 or 1; an object gives the number of a 32-bit hexadecimal number value,
// else its own 32-bit reading.
int64_t NumberOf(const TVAQPropertyData& Value) noexcept {
    switch (Value.GetKind()) {
    case pdkInt8:
        return Value.AsInt8();
    case pdkInt16:
        return Value.AsInt16();
    case pdkInt32:
        return Value.AsInt32();
    case pdkBool:
        return Value.AsBool() ? 1 : 0;
    case pdkUInt8:
        return Value.AsUInt8();
    case pdkUInt16:
        return Value.AsUInt16();
    case pdkObject:
        if (const auto* Hex = dynamic_cast<const THexNum<unsigned int>*>(Value.AsObject()))
            return Hex->GetValue();
        return Value.AsUInt32();
    default:
        return Value.AsUInt32();
    }
}

// Merges Number into the field of a member of Width bits. The field takes the number when its
// bits can hold it, as an unsigned number or as a negative number in two's complement; the mask
// and the shift are computed in 64 bits. A number the field cannot hold, or a field that does not
// lie inside the member, answers prNoFit and leaves the member as it was. Otherwise prUnchanged
// when the field already held the number, else prTaken with Member updated.
int32_t MergeField(uint32_t& Member, int64_t Number, const tstor& Storage, uint32_t Width) noexcept {
    const uint64_t WidthMask = (uint64_t{1} << Width) - 1;
    const uint64_t Mask = uint64_t{Storage.GetMask()} & WidthMask;
    const uint32_t Count = Storage.GetCount();
    const uint32_t Offset = Storage.GetOffset();
    uint64_t Bits = static_cast<uint64_t>(Number);
    if (Count < 64) {
        const int64_t Limit = int64_t{1} << Count; // Count is at most 63 here
        const int64_t Lowest = Count == 0 ? 0 : -(Limit >> 1);
        if (Number >= Limit || Number < Lowest)
            return prNoFit;
        Bits &= static_cast<uint64_t>(Limit - 1);
    }
    if (Bits != 0 && Offset >= Width)
        return prNoFit;
    const uint64_t Shifted = Offset >= Width ? 0 : Bits << Offset;
    if ((Shifted & ~Mask) != 0)
        return prNoFit;
    const uint32_t Merged = static_cast<uint32_t>((uint64_t{Member} & ~Mask) | Shifted);
    if (Merged == Member)
        return prUnchanged;
    Member = Merged;
    return prTaken;
}

// The owner's child vector of 32-bit numbers of a kind-6 storage, or null.
TBVVector<unsigned int>* ChildVector(IBlockObject* Owner, const tstor& Storage) {
    if (Owner == nullptr)
        return nullptr;
    return dynamic_cast<TBVVector<unsigned int>*>(Owner->GetChildByID(Storage.GetChildID()));
}

} // namespace

int32_t GetPropertyObjectCount() noexcept {
    return PropertyObjectCount.load(std::memory_order_relaxed);
}

// ---- TVAQPropertyBase ----

void TVAQPropertyBase::CheckDescription(const TVAQPropertyInfoTypesEx& Info) {
    if (Info.GetType() == nullptr || Info.GetStorage() == nullptr || Info.GetAccess() == nullptr ||
        Info.GetPresentation() == nullptr)
        throw Platform::Exception(
            Platform::Format(u"TVAQPropertyBase: the description of '%s' lacks a part", Info.GetName()));
}

const TVAQPropertyInfoTypesEx* TVAQPropertyBase::Adopt(TVAQPropertyInfoTypesEx& Info, bool Temporary, uint16_t& Place) {
    CheckDescription(Info);
    if (const TVAQPropertyInfoTypesEx* Shared = TVAQPropertyInfoTypesEx::Share(Info)) {
        Place = NoSlot | PlaceInfoShared;
        return Shared;
    }
    Place = NoSlot | PlaceInfoHeap;
    return Temporary ? new TVAQPropertyInfoTypesEx(std::move(Info)) : new TVAQPropertyInfoTypesEx(Info);
}

TVAQPropertyBase::TVAQPropertyBase(IVAQPropertyManagerIntern* Owner, TVAQPropertyInfoTypesEx& Info) : FInfo(nullptr) {
    uint16_t Place = NoSlot;
    FInfo = Adopt(Info, false, Place);
    FPlace = Place | PlaceOwnerApart;
    PlaceOwner(Owner);
    PropertyObjectCount.fetch_add(1, std::memory_order_relaxed);
}

TVAQPropertyBase::TVAQPropertyBase(IVAQPropertyManagerIntern* Owner, TVAQPropertyInfoTypesEx&& Info) : FInfo(nullptr) {
    uint16_t Place = NoSlot;
    FInfo = Adopt(Info, true, Place);
    FPlace = Place | PlaceOwnerApart;
    PlaceOwner(Owner);
    PropertyObjectCount.fetch_add(1, std::memory_order_relaxed);
}

TVAQPropertyBase::TVAQPropertyBase(IVAQPropertyManagerIntern* Owner, TPlaced Placed)
    : FInfo(Placed.Info),
      FPlace(static_cast<uint16_t>((Placed.Slot & PlaceSlotMask) |
                                   (Placed.InBlock ? PlaceInfoInBlock : PlaceInfoShared) |
                                   (Placed.OwnerApart ? PlaceOwnerApart : 0))) {
    if (Placed.OwnerApart)
        PlaceOwner(Owner);
    PropertyObjectCount.fetch_add(1, std::memory_order_relaxed);
}

TVAQPropertyBase::~TVAQPropertyBase() {
    ReleaseDescription();
    if (PlaceFlags() & (PlaceOwnerApart | PlaceTagApart))
        PropertySide::Forget(this);
    PropertyObjectCount.fetch_sub(1, std::memory_order_relaxed);
}

IVAQPropertyManagerIntern* TVAQPropertyBase::OwnerOf() const noexcept {
    const uint16_t Place = PlaceFlags();
    if (Place & PlaceOwnerApart)
        return PropertySide::Owner(this);
    return TPropertyBlock::Of(const_cast<TVAQPropertyBase*>(this), Place & PlaceSlotMask)->GetOwner();
}

void TVAQPropertyBase::PlaceOwner(IVAQPropertyManagerIntern* Owner) {
    const uint16_t Slot = PlaceFlags() & PlaceSlotMask;
    if (Slot != NoSlot && TPropertyBlock::Of(this, Slot)->GetOwner() == Owner) {
        if (PlaceFlags() & PlaceOwnerApart) {
            PropertySide::SetOwner(this, nullptr);
            SetPlaceFlag(PlaceOwnerApart, false);
        }
        return;
    }
    PropertySide::SetOwner(this, Owner);
    SetPlaceFlag(PlaceOwnerApart, true);
}

IVAQPropertyManagerIntern* TVAQPropertyBase::GetOwnerIntern() const {
    return OwnerOf();
}

uintptr_t TVAQPropertyBase::GetTag() const {
    return (PlaceFlags() & PlaceTagApart) ? PropertySide::Tag(this) : 0;
}

void TVAQPropertyBase::SetTag(uintptr_t Tag) {
    if (Tag == 0 && (PlaceFlags() & PlaceTagApart) == 0)
        return;
    PropertySide::SetTag(this, Tag);
    SetPlaceFlag(PlaceTagApart, Tag != 0);
}

void TVAQPropertyBase::ReleaseDescription() noexcept {
    switch (PlaceFlags() & PlaceInfoMask) {
    case PlaceInfoHeap:
        delete FInfo;
        break;
    case PlaceInfoInBlock:
        FInfo->~TVAQPropertyInfoTypesEx();
        break;
    default:
        break;
    }
}

uint16_t TVAQPropertyBase::PlaceFlags() const noexcept {
    return std::atomic_ref<uint16_t>(const_cast<uint16_t&>(FPlace)).load(std::memory_order_acquire);
}

void TVAQPropertyBase::SetPlaceFlag(uint16_t Flag, bool On) noexcept {
    std::atomic_ref<uint16_t> Place(FPlace);
    if (On)
        Place.fetch_or(Flag, std::memory_order_release);
    else
        Place.fetch_and(static_cast<uint16_t>(~Flag), std::memory_order_release);
}

void TVAQPropertyBase::LockShared(const char*) {
    PropertyLocks::LockShared(this);
}

void TVAQPropertyBase::UnlockShared() {
    PropertyLocks::UnlockShared(this);
}

void TVAQPropertyBase::LockExclusive(const char*) {
    PropertyLocks::LockExclusive(this);
}

void TVAQPropertyBase::UnlockExclusive() {
    PropertyLocks::UnlockExclusive(this);
}

void TVAQPropertyBase::Destroy() {
    const uint16_t Slot = PlaceFlags() & PlaceSlotMask;
    if (Slot == NoSlot) {
        delete this;
        return;
    }
    TPropertyBlock* Block = TPropertyBlock::Of(this, Slot);
    this->~TVAQPropertyBase();
    Block->Release();
}

IVAQPropertyManager* TVAQPropertyBase::GetOwner() const {
    return OwnerOf();
}

bool TVAQPropertyBase::SetOwner(IVAQPropertyManagerIntern* Owner) {
    if (Owner == OwnerOf())
        return false;
    // A storage kept relative to the manager that declared the property would point into the new
    // owner: the property takes the places as addresses first.
    if (const tstor* Storage = FInfo->GetStorage(); Storage != nullptr && Storage->IsRelative())
        OwnAbsoluteStorage();
    PlaceOwner(Owner);
    return true;
}

void TVAQPropertyBase::OwnAbsoluteStorage() {
    const tstor Absolute = FInfo->GetStorage()->Resolve(static_cast<const IVAQPropertyManager*>(OwnerOf()));
    if ((PlaceFlags() & PlaceInfoMask) == PlaceInfoShared) {
        // The shared copy stays as it is; the property gets a copy of its own on the heap, which
        // shares the other parts.
        auto Own = std::make_unique<TVAQPropertyInfoTypesEx>(TVAQPropertyInfoTypesEx::Clone(*FInfo));
        Own->OwnStorage(Absolute);
        FInfo = Own.release();
        SetPlaceFlag(PlaceInfoMask, false);
        SetPlaceFlag(PlaceInfoHeap, true);
        return;
    }
    const_cast<TVAQPropertyInfoTypesEx*>(FInfo)->OwnStorage(Absolute);
}

const tstor& ResolveStorage(const IVAQProperty& Property, tstor& Scratch) noexcept {
    const tstor& Storage = *Property.GetDescription().GetStorage();
    if (!Storage.IsRelative())
        return Storage;
    Scratch = Storage.Resolve(static_cast<const IVAQPropertyManager*>(Property.GetOwner()));
    return Scratch;
}

// Asked for every held value object that is made, of owners of a few kinds.
IBlockObject* TVAQPropertyBase::GetOwnerObject() const {
    return MemoCast<IBlockObject>(OwnerOf());
}

void TVAQPropertyBase::SetOrder(uint16_t Order) {
    if (Order == FOrder)
        return;
    FOrder = Order;
    if (IVAQPropertyManagerIntern* Owner = OwnerOf())
        Owner->OrderChangedIntern(this);
}

uint32_t TVAQPropertyBase::GetHash(uint32_t Flags) {
    if (PlaceFlags() & PlaceHashDone)
        return FHash;
    UnicodeString Text = GetName();
    if (Flags & phfKind)
        Text += Platform::Format(u"_%i", FInfo->GetType()->GetKind());
    if (Flags & phfText) {
        UnicodeString ValueText;
        GetText(ValueText, nullptr);
        Text += u"_";
        Text += ValueText;
    }
    AnsiString Narrow;
    Vaqutil_ns::StrToAnsi1252(Narrow, Text);
    FHash = Vaqutil_ns::Crc32Buffer(Narrow.data(), Narrow.size());
    SetPlaceFlag(PlaceHashDone, true);
    return FHash;
}

void TVAQPropertyBase::UpgradeData(IDataUpgradeInfo* Info) {
    if (IVAQPropertyUpgrade* Handler = FInfo->GetType()->GetUpgradeHandler())
        Handler->UpgradeProperty(Info, this);
}

// ---- TVAQMProperty: life ----

TVAQMProperty::TVAQMProperty(IVAQPropertyManagerIntern* Owner, TVAQPropertyInfoTypesEx& Info)
    : TVAQPropertyBase(Owner, Info) {
    InitValue();
}

TVAQMProperty::TVAQMProperty(IVAQPropertyManagerIntern* Owner, TVAQPropertyInfoTypesEx&& Info)
    : TVAQPropertyBase(Owner, std::move(Info)) {
    InitValue();
}

TVAQMProperty::TVAQMProperty(IVAQPropertyManagerIntern* Owner, TPlaced Placed) : TVAQPropertyBase(Owner, Placed) {
    InitValue();
}

TVAQMProperty* TVAQMProperty::Make(IVAQPropertyManagerIntern* Owner, TVAQPropertyInfoTypesEx&& Info) {
    CheckDescription(Info);
    TPropertyBlock* Block = TPropertyBlock::Make(1, TVAQPropertyInfoTypesEx::Share(Info) != nullptr ? 0 : 1);
    TVAQMProperty* Property = nullptr;
    try {
        Property = Block->Emplace(Owner, std::move(Info));
    } catch (...) {
        Block->Release();
        throw;
    }
    Block->Release();
    return Property;
}

TVAQMProperty::~TVAQMProperty() {
    ReleaseValue();
}

void TVAQMProperty::ReleaseValue() noexcept {
    FValue.Clear();
}

void TVAQMProperty::InitValue() {
    // The flag silences the change hooks while the value is set up; assignments clear it, so it
    // is set again after each one.
    struct TInitialising {
        TVAQPropertyData& Value;
        ~TInitialising() { Value.SetFlags(pdfInitialising, false); }
    } Guard{FValue};
    FValue.SetFlags(pdfInitialising, true);

    const ttyp& Type = *FInfo->GetType();
    const int32_t Kind = Type.GetKind();
    switch (FInfo->GetStorage()->GetKind()) {
    case tskCache:
    case tskHeld:
        if (IsHeldNumberKind(Kind)) {
            StoreHeld(FValue, CastToKind(Kind, Type.GetDefault()));
        } else if (Kind == dtkObject && FInfo->GetStorage()->GetKind() == tskHeld && IsLazyText(Type)) {
            SetPlaceFlag(PlaceValuePending, true);
        } else if (Kind == dtkObject) {
            CreateHeldObject(true);
            TellObjectProperty();
        }
        break;
    case tskBits8:
    case tskBits16:
    case tskBits32:
    case tskVector:
        if (Kind == dtkObject) {
            CreateHeldObject(false);
            Update();
            TellObjectProperty();
        } else {
            StoreHeld(FValue, CastToKind(Kind, Type.GetDefault()));
            Store(Type.GetDefault());
        }
        break;
    case tskObject:
        if (Kind == dtkObject) {
            tstor Scratch;
            FValue = ResolveStorage(*this, Scratch).GetObject();
            FValue.SetFlags(pdfInitialising, true);
        }
        break;
    default:
        break;
    }
}

bool TVAQMProperty::IsLazyText(const ttyp& Type) noexcept {
    const TVAQClassInfo* Info = Type.GetClassInfo();
    if (Info == nullptr || Type.IsUnique() || !IsSameClassID(*Info->GetClassID(), ClassID_TBVarString2))
        return false;
    // A text that announces its changes is made at once, as it always was.
    const TVAQPropertyData& Flags = Info->GetParams()[2];
    return Flags.GetKind() == pdkEmpty || (Flags.AsUInt32() & vsfNotifyOnChange) == 0;
}

namespace {
// Guards the making of pending text objects; held only while one is made.
std::mutex PendingValueMutex;
} // namespace

void TVAQMProperty::MakePendingValue() const {
    std::lock_guard Lock(PendingValueMutex);
    if (!IsValuePending())
        return;
    auto* Self = const_cast<TVAQMProperty*>(this);
    // A text read while the object was pending goes into the object.
    UnicodeString Kept;
    const bool HasKept = FValue.GetKind() == pdkText;
    if (HasKept)
        Kept = FValue.AsString();
    struct TInitialising {
        TVAQPropertyData& Value;
        ~TInitialising() { Value.SetFlags(pdfInitialising, false); }
    } Guard{Self->FValue};
    Self->FValue.SetFlags(pdfInitialising, true);
    Self->CreateHeldObject(true);
    if (HasKept)
        if (auto* Text = dynamic_cast<TBVarString2*>(Self->FValue.AsObject()))
            Text->GetStringRef() = std::move(Kept);
    Self->TellObjectProperty();
    Self->SetPlaceFlag(PlaceValuePending, false);
}

bool TVAQMProperty::KeepPendingText(const UnicodeString& Text) {
    if (Text.find(char16_t(0)) != std::u16string::npos)
        return false;
    std::lock_guard Lock(PendingValueMutex);
    if (!IsValuePending())
        return false;
    // One copy of the text, made in place.
    const uint16_t Flags = FValue.GetFlags();
    FValue = std::u16string_view(Text);
    FValue.SetFlags(Flags, true);
    return true;
}

void TVAQMProperty::DropPendingText() noexcept {
    std::lock_guard Lock(PendingValueMutex);
    if (IsValuePending() && FValue.GetKind() == pdkText) {
        const uint16_t Flags = FValue.GetFlags();
        FValue.Clear();
        FValue.SetFlags(Flags, true);
    }
}

bool TVAQMProperty::GetPendingText(UnicodeString& Text) const {
    std::lock_guard Lock(PendingValueMutex);
    if (!IsValuePending())
        return false;
    if (FValue.GetKind() == pdkText)
        Text = FValue.AsString();
    return true;
}

TVAQPropertyData& TVAQMProperty::GetHeldValue() {
    EnsureValue();
    return FValue;
}

const TVAQPropertyData& TVAQMProperty::GetHeldValue() const {
    EnsureValue();
    return FValue;
}

void TVAQMProperty::CreateHeldObject(bool TestCloneable) {
    ttyp& Type = *FInfo->GetType();
    TVAQClassInfo* Info = Type.GetClassInfo();
    if (Info == nullptr)
        throw Platform::Exception(Platform::Format(u"TVAQMProperty: the object type of '%s' has no class", GetName()));
    TVAQClassInfo* Given = Info;
    IVAQClass* Object = GetClassBroker()->Create(Info->GetClassID(), GetOwnerObject(), Given);
    FValue = Object;
    FValue.SetFlags(pdfOwnsObject | pdfInitialising, true);
    if (Object == nullptr)
        return;
    if (TestCloneable && Object->IsCloneable())
        FValue.SetFlags(pdfCloneable, true);
    // A unique type hands its class info to the object; a shared type keeps it.
    if (Object->GetClassInfo() == Info)
        Type.SetOwner(!Type.IsUnique());
}

void TVAQMProperty::TellObjectProperty() {
    // Asked for every held value object that is made, of a few kinds.
    if (auto* Cache = MemoCast<IVAQPropertyCache>(FValue.AsObject()))
        Cache->SetProperty(this);
}

// ---- TVAQMProperty: reading ----

bool TVAQMProperty::GetValue(TVAQPropertyData& Value) {
    return ReadValue(Value, false) && Value.GetKind() != pdkEmpty;
}

bool TVAQMProperty::ReadValue(TVAQPropertyData& Value, bool Clone) {
    EnsureValue();
    try {
        switch (FInfo->GetAccess()->GetReadMode()) {
        case tamDirect:
            return ReadDirect(Value, Clone);
        case tamFunction:
            return ReadFunction(Value, Clone);
        default:
            return false;
        }
    } catch (const EVAQPropDataTypeErr&) {
        // The output's kind is fixed to another kind; it keeps what it held.
        return false;
    }
}

bool TVAQMProperty::ReadDirect(TVAQPropertyData& Value, bool Clone) {
    tstor Scratch;
    const tstor& Storage = ResolveStorage(*this, Scratch);
    const ttyp& Type = *FInfo->GetType();
    const int32_t Kind = Type.GetKind();
    switch (Storage.GetKind()) {
    case tskCache:
    case tskHeld:
        if (!IsHeldNumberKind(Kind) && Kind != dtkObject)
            return false;
        Value.Assign(FValue, Clone);
        return true;
    case tskBits8:
    case tskBits16:
    case tskBits32: {
        if (Kind == dtkObject) {
            Value.Assign(FValue, Clone);
            return true;
        }
        return FieldToValue(Kind, FieldOf(ReadMember(Storage), Storage), Storage, Storage.GetMemberBits(), Value);
    }
    case tskObject: {
        if (Kind != dtkObject)
            return false;
        const TVAQPropertyData Ref(Storage.GetObject());
        Value.Assign(Ref, Clone);
        return true;
    }
    case tskVector: {
        TBVVector<unsigned int>* Vector = ChildVector(GetOwnerObject(), Storage);
        const unsigned int Missing = 0;
        const unsigned int* Element = nullptr;
        if (Vector != nullptr) {
            const unsigned int& Got = std::as_const(*Vector).Get(Storage.GetIndex(), Missing);
            if (&Got != &Missing)
                Element = &Got;
        }
        if (Element == nullptr) {
            Value.Assign(Type.GetDefault(), false);
            return true;
        }
        return FieldToValue(Kind, FieldOf(*Element, Storage), Storage, 32, Value);
    }
    default:
        return false;
    }
}

bool TVAQMProperty::ReadFunction(TVAQPropertyData& Value, bool Clone) {
    const tacc& Access = *FInfo->GetAccess();
    if (!Access.HasGetter())
        return true;
    TVAQPropertyData Got;
    if (!Access.CallGetter(Got))
        return false;
    if (FInfo->GetType()->GetKind() != dtkObject) {
        Value.Assign(Got, false);
        return true;
    }
    switch (Got.GetKind()) {
    case pdkText: {
        auto* Block = dynamic_cast<IBlockValue*>(FValue.AsObject());
        if (Block == nullptr)
            return false;
        Block->SetAsText(Got.AsString());
        Value.Assign(FValue, Clone);
        return true;
    }
    case pdkObject:
        Value.Assign(Got, Clone);
        return true;
    default:
        // Numbers go into the id reference of an item-id value; other objects cannot take them.
        return false;
    }
}

bool TVAQMProperty::GetText(UnicodeString& Text, const TVAQPropertyData* Value) {
    TVAQPropertyData Current;
    if (Value == nullptr) {
        ReadValue(Current, false);
        Value = &Current;
    }
    return FInfo->GetPresentation()->FormatValue(GetOwner(), *Value, Text);
}

void TVAQMProperty::Update() {
    switch (FInfo->GetStorage()->GetKind()) {
    case tskBits8:
    case tskBits16:
    case tskBits32:
        if (FInfo->GetType()->GetKind() == dtkObject)
            UpdateHeldNumber();
        else
            ReadValue(FValue, false);
        break;
    case tskCache:
        if (FInfo->GetAccess()->HasGetter())
            ReadValue(FValue, false);
        break;
    default:
        break;
    }
}

void TVAQMProperty::UpdateHeldNumber() {
    // A number object kept over bits of a member (an item id in a flag word): another property's
    // write to the member changes the field, and the held object follows it.
    EnsureValue();
    auto* Number = dynamic_cast<THexNum<unsigned int>*>(FValue.AsObject());
    if (Number == nullptr)
        return;
    tstor Scratch;
    const tstor& Storage = ResolveStorage(*this, Scratch);
    const uint32_t Field = FieldOf(ReadMember(Storage), Storage);
    if (Number->GetValue() != Field)
        Number->SetValue(Field);
}

// ---- TVAQMProperty: writing ----

int32_t TVAQMProperty::SetValue(const TVAQPropertyData& Value) {
    TVAQPropertyData Converted;
    if (!FInfo->GetPresentation()->ConvertInput(GetOwner(), Value, Converted))
        return prUnchanged; // refused input: nothing stored
    return Set(Converted);
}

namespace {
// The property whose Set is storing into its held value object on this thread: the object's own
// change steps (BeforeChange, AfterChange) are then the Set's, which runs them once itself.
thread_local const TVAQMProperty* StoringProperty = nullptr;

// Whether the property's name says that it holds a secret (a password, its hash, a token, a PIN): the trace never
// shows such a value.
bool NamesASecret(const UnicodeString& Name) {
    const UnicodeString Upper = Name.UpperCase();
    for (const char16_t* Word : {u"PASSWORD", u"PASSWD", u"TOKEN", u"SECRET", u"HASH"})
        if (Upper.find(Word) != UnicodeString::npos)
            return true;
    return Upper.rfind(u"PIN", 0) == 0;
}

// A value as the change trace shows it: a text (or a held string value) as its text, anything else as its number; the
// value of a secret as "(hidden)".
UnicodeString TraceText(const UnicodeString& Name, const TVAQPropertyData& Value) {
    if (NamesASecret(Name))
        return u"(hidden)";
    if (const char16_t* Text = Value.AsText())
        return UnicodeString(Text);
    if (Value.GetKind() == pdkText || Value.GetKind() == pdkString)
        return {};
    return Platform::Format(u"%d", Value.AsInt32());
}

class TStoringScope {
public:
    explicit TStoringScope(const TVAQMProperty* Property) noexcept : FPrevious(StoringProperty) {
        StoringProperty = Property;
    }
    ~TStoringScope() { StoringProperty = FPrevious; }
    TStoringScope(const TStoringScope&) = delete;
    TStoringScope& operator=(const TStoringScope&) = delete;

private:
    const TVAQMProperty* FPrevious;
};
} // namespace

int32_t TVAQMProperty::Set(const TVAQPropertyData& Value) {
    EnsureValue();
    const uint8_t StorageKind = FInfo->GetStorage()->GetKind();
    const bool HandedBack = Value.GetKind() == pdkObject && Value.AsObject() == FValue.AsObject() &&
                            (StorageKind == tskBits8 || StorageKind == tskBits16 || StorageKind == tskBits32);
    TVAQPropertyData OldValue;
    OldValue.SetFlags(pdfDeepClone, true);
    if (HandedBack)
        OldValue.Assign(Value, false);
    else
        ReadValue(OldValue, true);

    const tacc& Access = *FInfo->GetAccess();
    const bool Events = (Value.GetFlags() & pdfNoEvents) == 0;
    if (Events) {
        if (TVAQPropEvent Before = Access.GetBeforeChange())
            Before.Function(Before.Object, this, OldValue, Value, tevBeforeChange);
    }

    // A write hook applies its own rule to values that do not fit the storage.
    int32_t Code = prUnchanged;
    if (HandedBack || !(Value == OldValue))
        Code = Access.GetWriteHook() || FInfo->GetStorage()->Fits(Value) ? prTaken : prNoFit;
    if (Code == prTaken) {
        // The write access is tested before anything is recorded.
        const uint8_t WriteMode = Access.GetWriteMode();
        if (WriteMode == tamNone)
            return prNoWrite;
        if (WriteMode > tamFunction)
            return prUnsupported;
        RecordChange(OldValue);
        TStoringScope Storing(this);
        Code = Store(Value);
    }
    if (Code == prTaken) {
        if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() > 5) {
            if (OldValue.GetKind() == pdkEmpty)
                Vaqinfo_ns::InfoFormatter().Print(LogPropertySet, u"%S(%s): (init)->(%s)", "TVAQMProperty::Set",
                                                  GetName(), TraceText(GetName(), Value));
            else
                Vaqinfo_ns::InfoFormatter().Print(LogPropertySet, u"%S(%s): (%s)->(%s)", "TVAQMProperty::Set",
                                                  GetName(), TraceText(GetName(), OldValue),
                                                  TraceText(GetName(), Value));
        }
        if (Events) {
            if (TVAQPropEvent After = Access.GetAfterChange())
                After.Function(After.Object, this, OldValue, Value, tevAfterChange);
        }
    }
    return Code;
}

int32_t TVAQMProperty::Store(const TVAQPropertyData& Value) {
    EnsureValue();
    const tacc& Access = *FInfo->GetAccess();
    int32_t Code = prUnsupported;
    switch (Access.GetWriteMode()) {
    case tamNone:
        Code = prNoWrite;
        break;
    case tamFunction:
        Code = Access.HasSetter() ? (Access.CallSetter(Value) ? prTaken : prUnchanged) : prTaken;
        break;
    case tamDirect:
        if (TVAQPropWriteHook Hook = Access.GetWriteHook())
            Code = Hook.Function(Hook.Object, this, Value);
        else
            Code = StoreDirect(Value);
        break;
    default:
        break;
    }
    if ((FPropFlags & ppfUpdateOwner) != 0)
        if (IVAQPropertyManagerIntern* Owner = OwnerOf())
            Owner->UpdatePropertiesUnlocked();
    return Code;
}

int32_t TVAQMProperty::StoreDirect(const TVAQPropertyData& Value) {
    const int32_t Kind = FInfo->GetType()->GetKind();
    switch (FInfo->GetStorage()->GetKind()) {
    case tskCache:
    case tskHeld: {
        if (IsHeldNumberKind(Kind)) {
            const TVAQPropertyData Number = CastToKind(Kind, Value);
            if (Number == FValue)
                return prUnchanged;
            StoreHeld(FValue, Number);
            return prTaken;
        }
        if (Kind != dtkObject)
            return prUnsupported;
        IVAQClass* Object = FValue.AsObject();
        if (IsIntegerKind(Value.GetKind())) {
            auto* Number = dynamic_cast<THexNum<unsigned int>*>(Object);
            if (Number == nullptr)
                return prNoInterface;
            return Number->SetValue(Value.AsUInt32()) ? prTaken : prUnchanged;
        }
        if (Value.GetKind() == pdkText) {
            auto* Block = dynamic_cast<IBlockValue*>(Object);
            if (Block == nullptr)
                return prNoInterface;
            return Block->SetAsText(Value.AsString()) ? prTaken : prUnchanged;
        }
        if (Value.GetKind() == pdkObject) {
            if (Object == nullptr)
                return prNoInterface;
            return Object->Assign(Value.AsObject()) ? prTaken : prUnchanged;
        }
        return prTaken;
    }
    case tskBits8:
    case tskBits16:
    case tskBits32:
        return StoreBits(Value);
    case tskObject:
        return StoreObject(Value);
    case tskVector:
        return StoreVector(Value);
    default:
        return prUnsupported;
    }
}

int32_t TVAQMProperty::StoreBits(const TVAQPropertyData& Value) {
    tstor Scratch;
    const tstor& Storage = ResolveStorage(*this, Scratch);
    const int32_t Kind = Value.GetKind();
    if (!IsIntegerKind(Kind) && Kind != pdkObject)
        return prUnsupported;
    const uint32_t Width = Storage.GetMemberBits();
    uint32_t Member = ReadMember(Storage);
    const int32_t Code = MergeField(Member, NumberOf(Value), Storage, Width);
    if (Code != prTaken)
        return Code;
    if (Width == 8)
        *static_cast<uint8_t*>(Storage.GetAddress()) = static_cast<uint8_t>(Member);
    else if (Width == 16)
        *static_cast<uint16_t*>(Storage.GetAddress()) = static_cast<uint16_t>(Member);
    else
        *static_cast<uint32_t*>(Storage.GetAddress()) = Member;
    if (IVAQPropertyManagerIntern* Owner = OwnerOf())
        Owner->UpdatePropertiesUnlocked();
    return prTaken;
}

int32_t TVAQMProperty::StoreObject(const TVAQPropertyData& Value) {
    if (FInfo->GetType()->GetKind() != dtkObject)
        return prTaken;
    tstor Scratch;
    const tstor& Storage = ResolveStorage(*this, Scratch);
    IVAQClass* Object = Storage.GetObject();
    const int32_t Kind = Value.GetKind();
    if (IsIntegerKind(Kind)) {
        if (auto* Text = dynamic_cast<TBVarString2*>(Object))
            return Text->SetText(Platform::Format(u"%i", Value.AsInt32())) ? prTaken : prUnchanged;
        if (auto* Number = dynamic_cast<THexNum<unsigned int>*>(Storage.GetBlockValue()))
            return Number->SetValue(Value.AsUInt32()) ? prTaken : prUnchanged;
        return prNoInterface;
    }
    if (Kind == pdkText) {
        auto* Text = dynamic_cast<TBVarString2*>(Object);
        if (Text == nullptr)
            return prNoInterface;
        return Text->SetText(Value.AsString()) ? prTaken : prUnchanged;
    }
    if (Kind == pdkObject) {
        if (Object == nullptr)
            return prNoInterface;
        return Object->Assign(Value.AsObject()) ? prTaken : prUnchanged;
    }
    return prTaken;
}

int32_t TVAQMProperty::StoreVector(const TVAQPropertyData& Value) {
    const tstor& Storage = *FInfo->GetStorage();
    TBVVector<unsigned int>* Vector = ChildVector(GetOwnerObject(), Storage);
    if (Vector == nullptr)
        return prUnsupported; // the vector is grown, never created
    if (!IsIntegerKind(FInfo->GetType()->GetKind()))
        return prTaken;
    if (!IsIntegerKind(Value.GetKind()) && Value.GetKind() != pdkObject)
        return prUnsupported;
    const uint32_t Index = Storage.GetIndex();
    if (Vector->Size() <= Index)
        Vector->Resize(Index + 1, 0);
    const unsigned int Missing = 0;
    uint32_t Element = std::as_const(*Vector).Get(Index, Missing);
    const int32_t Code = MergeField(Element, NumberOf(Value), Storage, 32);
    if (Code == prTaken)
        Vector->Update(Index, Element);
    return Code;
}

// ---- TVAQMProperty: change hooks ----

void TVAQMProperty::RecordChange(const TVAQPropertyData& OldValue) {
    IVAQPropertyManagerIntern* Owner = OwnerOf();
    if (Owner == nullptr)
        return;
    IVAQChangeRecorder* Recorder = Owner->GetChangeRecorder();
    IBlockObject* Object = GetOwnerObject();
    if (Recorder == nullptr || Object == nullptr || !Recorder->IsRecording())
        return;
    UnicodeString OldText;
    GetText(OldText, &OldValue);
    Recorder->RecordChange(Object, u"Set", GetName(), OldText);
}

void TVAQMProperty::BeforeChange(const TVAQPropertyData* Value, TVAQPropertyData& OldValue) {
    if (StoringProperty == this)
        return;
    EnsureValue();
    if (Value != nullptr && (Value->GetFlags() & pdfInitialising) != 0)
        return;
    ReadValue(OldValue, true);
    RecordChange(OldValue);
}

bool TVAQMProperty::AfterChange(const TVAQPropertyData& OldValue) {
    if (StoringProperty == this)
        return false;
    EnsureValue();
    const uint8_t StorageKind = FInfo->GetStorage()->GetKind();
    if (FInfo->GetType()->GetKind() == dtkObject &&
        (StorageKind == tskBits8 || StorageKind == tskBits16 || StorageKind == tskBits32 || StorageKind == tskVector))
        Store(FValue);
    const TVAQPropEvent After = FInfo->GetAccess()->GetAfterChange();
    if (!After || (FValue.GetFlags() & pdfInitialising) != 0)
        return false;
    return After.Function(After.Object, this, OldValue, FValue, tevAfterChange);
}

// ---- TPropertyBlock ----

void* TPropertyBlock::Slot(uint32_t Index) noexcept {
    return reinterpret_cast<char*>(this) + SlotsOffset() + size_t{Index} * sizeof(TVAQMProperty);
}

void* TPropertyBlock::InfoSlot(uint32_t Index) noexcept {
    static_assert(sizeof(TVAQMProperty) % alignof(TVAQPropertyInfoTypesEx) == 0);
    return reinterpret_cast<char*>(this) + SlotsOffset() + size_t{FCount} * sizeof(TVAQMProperty) +
           size_t{Index} * sizeof(TVAQPropertyInfoTypesEx);
}

TPropertyBlock* TPropertyBlock::Of(TVAQPropertyBase* Property, uint16_t Slot) noexcept {
    // Every slot holds a TVAQMProperty, the only class made in blocks.
    auto* Made = static_cast<TVAQMProperty*>(Property);
    return reinterpret_cast<TPropertyBlock*>(reinterpret_cast<char*>(Made) - SlotsOffset() -
                                             size_t{Slot} * sizeof(TVAQMProperty));
}

TPropertyBlock* TPropertyBlock::Make(size_t Count, size_t OwnCount) {
    if (Count == 0 || Count > MaxCount || OwnCount > Count)
        throw std::length_error("TPropertyBlock: unsupported property count");
    static_assert(alignof(TVAQMProperty) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static_assert(MaxCount < (1u << 10) - 1 && sizeof(TPropertyBlock) == 16,
                  "the counts and references of a block fit its head");
    void* Memory =
        ::operator new(SlotsOffset() + Count * sizeof(TVAQMProperty) + OwnCount * sizeof(TVAQPropertyInfoTypesEx));
    return new (Memory) TPropertyBlock(static_cast<uint16_t>(Count), static_cast<uint16_t>(OwnCount));
}

TVAQMProperty* TPropertyBlock::Emplace(IVAQPropertyManagerIntern* Owner, TVAQPropertyInfoTypesEx&& Info) {
    if (FUsed == FCount)
        return nullptr;
    TVAQPropertyBase::CheckDescription(Info);
    const uint16_t Index = static_cast<uint16_t>(FUsed);
    if (FUsed == 0 && FOwner == nullptr)
        FOwner = Owner;
    TVAQPropertyBase::TPlaced Placed{TVAQPropertyInfoTypesEx::Share(Info), false, Index, Owner != FOwner};
    if (Placed.Info == nullptr) {
        if (FOwnUsed == FOwnCount)
            return nullptr;
        Placed.Info = new (InfoSlot(FOwnUsed)) TVAQPropertyInfoTypesEx(std::move(Info));
        Placed.InBlock = true;
        // The room is spent even when the property fails to start: its end destroys the copy.
        ++FOwnUsed;
    }
    // Counted before the property starts: a failing start destroys it, and Destroy gives the
    // reference back.
    ++FUsed;
    FRefs.fetch_add(1, std::memory_order_relaxed);
    try {
        return new (Slot(Index)) TVAQMProperty(Owner, Placed);
    } catch (...) {
        Release();
        throw;
    }
}

TPropertyBlock* TPropertyBlock::MakeDeclared(IVAQPropertyManagerIntern* Owner,
                                             const TVAQPropertyInfoTypesEx* const* Shared, size_t Count,
                                             uint16_t Group) {
    TPropertyBlock* Block = Make(Count, 0);
    size_t Made = 0;
    try {
        for (; Made < Count; ++Made) {
            // A shared copy is referred to as it is, never taken over (see Emplace).
            TVAQMProperty* Property =
                Block->Emplace(Owner, std::move(const_cast<TVAQPropertyInfoTypesEx&>(*Shared[Made])));
            if (Property == nullptr)
                throw std::logic_error("TPropertyBlock: a declared description is not shared");
            Property->FGroupID = Group;
            Property->FOrder = static_cast<uint16_t>(Made);
        }
    } catch (...) {
        Block->Discard(Made);
        throw;
    }
    return Block;
}

void TPropertyBlock::Discard(size_t Made) noexcept {
    for (size_t Index = 0; Index < Made; ++Index)
        static_cast<TVAQMProperty*>(PropertyOfSlot(static_cast<uint32_t>(Index)))->Destroy();
    Release();
}

void TPropertyBlock::Release() noexcept {
    if (FRefs.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    this->~TPropertyBlock();
    ::operator delete(static_cast<void*>(this));
}

} // namespace Bo_ns
