// Property descriptions: the type, storage, access and presentation parts, the description, its static parts and the
// declaration checks.
#include "VAQData/Properties/VAQPropertyInfo.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <unordered_set>

namespace Bo_ns {

namespace {

// Class id of the edit-object dummy class, the class of ttypEditObject.
constexpr TVAQClassID ClassID_EditObjectDummy{
    0x05234141, 0xC277, 0x4DD7, {0xAE, 0x4C, 0xAC, 0x43, 0xCC, 0xC9, 0x5E, 0xEE}};

// Log code of the sharing of a type's class info (category 0x2000, level 5).
constexpr uint32_t LogSetShared = 0x2005;

std::atomic<int32_t> PropertyInfoCount{0};

// A value of the kind with a zero number: the typed zero of the number kinds, a null object, a
// null pointer, an empty text; an empty value for kinds that have no such form.
TVAQPropertyData ZeroOfKind(int32_t Kind) {
    switch (Kind) {
    case pdkInt16:
        return TVAQPropertyData(short{0});
    case pdkInt32:
        return TVAQPropertyData(0);
    case pdkFloat:
        return TVAQPropertyData(0.0f);
    case pdkDouble:
        return TVAQPropertyData(0.0);
    case pdkBool:
        return TVAQPropertyData(false);
    case pdkInt8:
        return TVAQPropertyData(static_cast<signed char>(0));
    case pdkUInt8:
        return TVAQPropertyData(static_cast<unsigned char>(0));
    case pdkUInt16:
        return TVAQPropertyData(static_cast<unsigned short>(0));
    case pdkUInt32:
        return TVAQPropertyData(0u);
    case pdkPointer:
        return TVAQPropertyData(static_cast<void*>(nullptr));
    case pdkObject:
        return TVAQPropertyData(static_cast<IVAQClass*>(nullptr));
    case pdkText:
        return TVAQPropertyData(u"");
    default:
        return TVAQPropertyData();
    }
}

// A 32-bit number as a value of one of the integer kinds.
TVAQPropertyData NumberOfKind(int32_t Kind, uint32_t Number) {
    switch (Kind) {
    case pdkInt16:
        return TVAQPropertyData(static_cast<short>(Number));
    case pdkBool:
        return TVAQPropertyData(Number != 0);
    case pdkInt8:
        return TVAQPropertyData(static_cast<signed char>(Number));
    case pdkUInt8:
        return TVAQPropertyData(static_cast<unsigned char>(Number));
    case pdkUInt16:
        return TVAQPropertyData(static_cast<unsigned short>(Number));
    case pdkUInt32:
        return TVAQPropertyData(Number);
    default:
        return TVAQPropertyData(static_cast<int>(Number));
    }
}

bool IsNativeKind(int32_t Kind) noexcept {
    switch (Kind) {
    case dtkInt16:
    case dtkInt32:
    case dtkBool:
    case dtkInt8:
    case dtkUInt8:
    case dtkUInt16:
    case dtkUInt32:
        return true;
    default:
        return false;
    }
}

// The default that a property source gives under "Value": an object's text evaluated as an
// expression against the context (through the string value's expression path, which reads a
// plain integer without the engine), or the number of a plain value.
int32_t DefaultFromSource(IBlockObject* Context, IVAQPropertyManager* Source) {
    TVAQPropertyData Value;
    if (Source == nullptr || !Source->GetPropData(PropertyValueKey, Value))
        return 0;
    if (Value.GetKind() == pdkObject) {
        UnicodeString Text;
        if (auto* Block = dynamic_cast<IBlockValue*>(Value.AsObject()))
            Block->GetAsText(Text, false);
        if (Text.empty())
            Text = u"0";
        TBVarString2 Expression(Text, 32767, 0);
        Expression.SetOwner(Context);
        return Expression.GetAsNumber();
    }
    if (Value.GetKind() != pdkEmpty)
        return Value.AsInt32();
    return 0;
}

template <class T>
T* CheckedPart(T* Part, const UnicodeString& Name, const char16_t* What) {
    if (Part == nullptr)
        throw Platform::Exception(Platform::Format(
            u"TVAQPropertyInfoTypesEx: no %s part for property '%s' (are the static property parts built?)", What,
            Name));
    return Part;
}

} // namespace

int32_t GetPropertyInfoCount() noexcept {
    return PropertyInfoCount.load(std::memory_order_relaxed);
}

namespace PropInfo_detail {
// A shared copy lives for the process: it no longer counts as live.
void UncountSharedCopy() noexcept {
    PropertyInfoCount.fetch_sub(1, std::memory_order_relaxed);
}
} // namespace PropInfo_detail

// ---- ttyp ----

// Without parameters the type uses the class's constant class info, which nobody frees.
ttyp::ttyp(const TVAQClassID* ClassID, const TVAQVarParam& Params)
    : FClassInfo(Params.Count() == 0 ? GetConstantClassInfo(ClassID) : nullptr),
      FKind(dtkObject),
      FFlags(ttfOwner | ttfUnique) {
    if (FClassInfo == nullptr)
        FClassInfo = new TVAQClassInfo(ClassID, Params);
}

ttyp::ttyp(int32_t Kind, uint32_t Default, uint32_t Min, uint32_t Max)
    : FDefault(Default), FMin(static_cast<int32_t>(Min)), FMax(static_cast<int32_t>(Max)), FKind(Kind), FHasRange(1) {}

ttyp::ttyp(int32_t Kind, int32_t Default, int32_t Min, int32_t Max)
    : FDefault(Default), FMin(Min), FMax(Max), FKind(Kind), FHasRange(1) {}

ttyp::ttyp(int32_t Kind, uint16_t Default, uint16_t Min, uint16_t Max)
    : FDefault(static_cast<unsigned short>(Default)), FMin(Min), FMax(Max), FKind(Kind), FHasRange(1) {}

ttyp::ttyp(int32_t Kind, int16_t Default, int32_t Min, int32_t Max)
    : FDefault(static_cast<short>(Default)), FMin(Min), FMax(Max), FKind(Kind), FHasRange(1) {}

ttyp::ttyp(int32_t Kind, uint8_t Default, uint8_t Min, uint8_t Max)
    : FDefault(static_cast<unsigned char>(Default)), FMin(Min), FMax(Max), FKind(Kind), FHasRange(1) {}

ttyp::ttyp(int32_t Kind, int8_t Default, int32_t Min, int32_t Max)
    : FDefault(static_cast<signed char>(Default)), FMin(Min), FMax(Max), FKind(Kind), FHasRange(1) {}

ttyp::ttyp(int32_t Kind, double Default) : FDefault(Default), FKind(Kind) {}

ttyp::ttyp(int32_t Kind) : FDefault(ZeroOfKind(Kind)), FMin(0), FMax(-1), FKind(Kind) {}

ttyp::ttyp(const UnicodeString& TypeName, IBlockObject* Context, IVAQPropertyManager* Source) {
    const TBaseVAQDataTypeDef* Definition = GetClassBroker()->FindClassByName(TypeName);
    if (Definition == nullptr)
        throw Platform::Exception(Platform::Format(u"ttyp: no data type named '%s'", TypeName));
    InitFromTypeDef(Definition, Context, Source, TVAQVarParam());
}

ttyp::ttyp(const TBaseVAQDataTypeDef* Definition, IBlockObject* Context, IVAQPropertyManager* Source) {
    if (Definition == nullptr)
        throw Platform::Exception(u"ttyp: no data-type definition");
    InitFromTypeDef(Definition, Context, Source, TVAQVarParam());
}

ttyp::ttyp(const UnicodeString& TypeName, IBlockObject* Context, const TVAQVarParam& Params) {
    const TBaseVAQDataTypeDef* Definition = GetClassBroker()->FindClassByName(TypeName);
    if (Definition == nullptr)
        throw Platform::Exception(Platform::Format(u"ttyp: no data type named '%s'", TypeName));
    InitFromTypeDef(Definition, Context, nullptr, Params);
}

ttyp::ttyp(const ttyp& Other)
    : FMax(Other.FMax), FUpgrade(Other.FUpgrade), FKind(Other.FKind), FHasRange(Other.FHasRange) {
    FDefault.Assign(Other.FDefault, false);
    if (Other.FKind == dtkObject) {
        FClassInfo = CopyClassInfo(Other.FClassInfo);
        FFlags.store(ttfOwner | ttfUnique, std::memory_order_relaxed);
    } else {
        FMin = Other.FMin;
    }
}

ttyp::~ttyp() {
    ReleaseClassInfo(false);
}

ttyp& ttyp::operator=(const ttyp& Other) {
    if (&Other == this)
        return *this;
    // Copy what may fail first, so a failure leaves this part as it was.
    TVAQClassInfo* Info = nullptr;
    if (Other.FKind == dtkObject)
        Info = CopyClassInfo(Other.FClassInfo);
    FDefault.Assign(Other.FDefault, false);
    FKind = Other.FKind;
    FHasRange = Other.FHasRange;
    FMax = Other.FMax;
    FUpgrade = Other.FUpgrade;
    ReleaseClassInfo(false);
    if (Other.FKind == dtkObject) {
        FClassInfo = Info;
        SetFlag(ttfOwner | ttfUnique, true);
    } else {
        FMin = Other.FMin;
        SetFlag(ttfOwner | ttfUnique, false);
    }
    return *this;
}

void ttyp::ReleaseClassInfo(bool OwnerAlone) noexcept {
    if (FClassInfo == nullptr)
        return;
    const uint8_t Flags = GetFlags();
    const bool Frees =
        OwnerAlone ? (Flags & ttfOwner) != 0 : (Flags & (ttfOwner | ttfUnique)) == (ttfOwner | ttfUnique);
    if (Frees && !FClassInfo->IsConstant())
        delete FClassInfo;
    FClassInfo = nullptr;
}

TVAQClassInfo* ttyp::CopyClassInfo(TVAQClassInfo* Info) {
    if (Info == nullptr || Info->IsConstant())
        return Info;
    return new TVAQClassInfo(*Info);
}

void ttyp::SetFlag(uint8_t Mask, bool On) noexcept {
    if (On)
        FFlags.fetch_or(Mask, std::memory_order_acq_rel);
    else
        FFlags.fetch_and(static_cast<uint8_t>(~Mask), std::memory_order_acq_rel);
}

void ttyp::SetUnique(bool Unique) {
    // True when no class info is left to mark shared.
    const auto NothingToMark = [this] {
        return FKind != dtkObject || FClassInfo == nullptr || FClassInfo->TestFlag(cifShared);
    };
    // Every description made with a shared part asks again; once the part is shared, with its
    // class info marked, there is nothing left to do.
    if (!Unique && !IsUnique() && NothingToMark())
        return;
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "ttyp::SetUnique");
    SetFlag(ttfUnique, Unique);
    if (Unique || NothingToMark())
        return;
    if ((Vaqinfo_ns::InfoFormatter().GetMessageFilter() & 0x2005) != 0)
        Vaqinfo_ns::InfoFormatter().Print(LogSetShared, u"PropDesc/ttype -> set shared ClsInfo: %s ",
                                          ClassIDToString(*FClassInfo->GetClassID()));
    FClassInfo->SetFlag(cifShared, true);
}

void ttyp::SetOwner(bool Owner) {
    if (IsOwner() == Owner)
        return;
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "ttyp::SetOwner");
    SetFlag(ttfOwner, Owner);
}

void ttyp::InitFromTypeDef(const TBaseVAQDataTypeDef* Definition, IBlockObject* Context, IVAQPropertyManager* Source,
                           const TVAQVarParam& Params) {
    const int32_t Kind = Definition->GetKind();
    if (IsNativeKind(Kind)) {
        // Only a native definition gives the range; any other leaves the type unset.
        const auto* Native = dynamic_cast<const IVAQNativeTypeDef*>(Definition);
        if (Native == nullptr)
            return;
        const int32_t Default = Source != nullptr ? DefaultFromSource(Context, Source) : 0;
        FKind = Kind;
        FHasRange = 1;
        FDefault = NumberOfKind(Kind, static_cast<uint32_t>(Default));
        FMin = Native->GetMinimum();
        FMax = Native->GetMaximum();
        FUpgrade = Native->GetUpgradeHandler();
        return;
    }
    if (Kind == dtkObject) {
        auto Info = std::make_unique<TVAQClassInfo>(Definition->GetClassID(), Params);
        if (!GetClassBroker()->PrepareClassInfo(Definition, Context, Source, Info.get()))
            return;
        FClassInfo = Info.release();
        FFlags.store(ttfOwner | ttfUnique, std::memory_order_release);
        FKind = dtkObject;
    }
}

ttyp_u::ttyp_u(const TVAQClassID* ClassID, const TVAQVarParam& Params) : ttyp(ClassID, Params) {
    SetFlag(ttfKeeper, true);
}

ttyp_u::~ttyp_u() {
    ReleaseClassInfo(true);
}

// ---- tstor ----

uint32_t tstor::MakeMask(uint32_t Width, uint32_t Offset, uint32_t Count) noexcept {
    if (Count >= Width)
        return 0xFFFFFFFFu;
    // In 64 bits, so neither the field nor the shift is ever undefined; bits past 32 drop.
    const uint64_t Field = (uint64_t{1} << Count) - 1;
    return Offset >= 64 ? 0 : static_cast<uint32_t>(Field << Offset);
}

tstor::tstor(uint8_t* Member, uint16_t Offset, uint16_t Count) noexcept
    : FAddress(Member), FMask(MakeMask(8, Offset, Count)), FOffset(Offset), FCount(Count), FKind(tskBits8) {}

tstor::tstor(uint16_t* Member, uint16_t Offset, uint16_t Count) noexcept
    : FAddress(Member), FMask(MakeMask(16, Offset, Count)), FOffset(Offset), FCount(Count), FKind(tskBits16) {}

tstor::tstor(uint32_t* Member, uint16_t Offset, uint16_t Count) noexcept
    : FAddress(Member), FMask(MakeMask(32, Offset, Count)), FOffset(Offset), FCount(Count), FKind(tskBits32) {}

tstor::tstor(IBlockValue* Value) noexcept
    : FAddress(Value), FObject(dynamic_cast<IVAQClass*>(Value)), FValue(Value), FKind(tskObject) {}

tstor::tstor(IVAQClass* Object) noexcept
    : FAddress(Object), FObject(Object), FValue(dynamic_cast<IBlockValue*>(Object)), FKind(tskObject) {}

tstor::tstor(uint32_t ChildID, uint32_t Index, uint16_t Offset, uint16_t Count) noexcept
    : FChildID(ChildID),
      FIndex(Index & 0xFFFF),
      FMask(MakeMask(32, Offset, Count)),
      FOffset(Offset),
      FCount(Count),
      FKind(tskVector) {}

uint32_t tstor::GetMemberBits() const noexcept {
    switch (FKind) {
    case tskBits8:
        return 8;
    case tskBits16:
        return 16;
    case tskBits32:
    case tskVector:
        return 32;
    default:
        return 0;
    }
}

bool tstor::Fits(const TVAQPropertyData& Value) const noexcept {
    const uint32_t Width = GetMemberBits();
    if (Width != 0) {
        switch (Value.GetKind()) {
        case pdkInt16:
        case pdkInt32:
        case pdkBool:
        case pdkInt8:
        case pdkUInt8:
        case pdkUInt16:
        case pdkUInt32:
            return uint32_t{FOffset} + FCount <= Width && FMask != 0;
        default:
            break;
        }
    }
    if (Value.GetKind() == pdkFloat)
        return FCount == 0;
    if (Value.GetKind() == pdkDouble)
        return FCount <= 1;
    return true;
}

// ---- tacc ----

tacc::tacc(uint8_t ReadMode, uint8_t WriteMode, TVAQPropEvent BeforeChange, TVAQPropEvent AfterChange)
    : FModes(static_cast<uint8_t>((ReadMode & 0x0F) | ((WriteMode & 0x0F) << 4))) {
    if (BeforeChange || AfterChange) {
        FEvents = std::make_unique<taccevents>();
        FEvents->BeforeChange = BeforeChange;
        FEvents->AfterChange = AfterChange;
    }
}

tacc::tacc(TVAQPropEvent BeforeChange, TVAQPropEvent AfterChange)
    : tacc(tamDirect, tamDirect, BeforeChange, AfterChange) {}

tacc tacc::WithWriteHook(TVAQPropWriteHook WriteHook, TVAQPropEvent BeforeChange, TVAQPropEvent AfterChange) {
    tacc Access(tamDirect, tamDirect, BeforeChange, AfterChange);
    if (WriteHook) {
        if (!Access.FEvents)
            Access.FEvents = std::make_unique<taccevents>();
        Access.FEvents->WriteHook = WriteHook;
    }
    return Access;
}

tacc::tacc(TVAQPropGetter Getter, const TVAQVarParam& GetterParams, TVAQPropSetter Setter,
           const TVAQVarParam& SetterParams, TVAQPropEvent BeforeChange, TVAQPropEvent AfterChange)
    : tacc(Getter ? tamFunction : tamNone, Setter ? tamFunction : tamNone, BeforeChange, AfterChange) {
    if (Setter && !Getter)
        throw Platform::Exception(u"tacc: an access part with a setter needs a getter");
    if (!Getter)
        return;
    FFunctionCount = Setter ? 2 : 1;
    FFunctions = std::make_unique<taccfct[]>(FFunctionCount);
    FFunctions[0].Getter = Getter.Function;
    FFunctions[0].Object = Getter.Object;
    FFunctions[0].Params = GetterParams;
    if (Setter) {
        FFunctions[1].Setter = Setter.Function;
        FFunctions[1].Object = Setter.Object;
        FFunctions[1].Params = SetterParams;
    }
}

tacc::tacc(const tacc& Other) : FModes(Other.FModes), FFunctionCount(Other.FFunctionCount) {
    if (Other.FEvents)
        FEvents = std::make_unique<taccevents>(*Other.FEvents);
    if (Other.FFunctions) {
        FFunctions = std::make_unique<taccfct[]>(FFunctionCount);
        for (uint8_t I = 0; I < FFunctionCount; ++I)
            FFunctions[I] = Other.FFunctions[I];
    }
}

tacc::~tacc() = default;

bool tacc::CallGetter(TVAQPropertyData& Value) const {
    if (!FFunctions || FFunctions[0].Getter == nullptr)
        return false;
    return FFunctions[0].Getter(FFunctions[0].Object, Value, FFunctions[0].Params);
}

bool tacc::CallSetter(const TVAQPropertyData& Value) const {
    if (!FFunctions || FFunctionCount < 2 || FFunctions[1].Setter == nullptr)
        return false;
    return FFunctions[1].Setter(FFunctions[1].Object, Value, FFunctions[1].Params);
}

bool tacc::operator==(const tacc& Other) const noexcept {
    if (&Other == this)
        return true;
    if (GetReadMode() != Other.GetReadMode())
        return false;
    if ((FFunctions != nullptr) != (Other.FFunctions != nullptr))
        return false;
    if (HasGetter() != Other.HasGetter() || HasSetter() != Other.HasSetter())
        return false;
    if (HasGetter() &&
        (FFunctions[0].Getter != Other.FFunctions[0].Getter || FFunctions[0].Object != Other.FFunctions[0].Object))
        return false;
    if (HasSetter() &&
        (FFunctions[1].Setter != Other.FFunctions[1].Setter || FFunctions[1].Object != Other.FFunctions[1].Object))
        return false;
    return true;
}

// ---- tpres ----

tpres::tpres(uint8_t OutputMode, const TVAQVarParam& List0)
    : FModes(static_cast<uint8_t>((OutputMode & 0x0F) << 4)), FList0(List0) {}

tpres::tpres(uint8_t OutputMode, const TVAQVarParam& List0, uint8_t InputMode, const TVAQVarParam& List1)
    : FModes(static_cast<uint8_t>(((OutputMode & 0x0F) << 4) | (InputMode & 0x0F))), FList0(List0), FList1(List1) {}

tpres::tpres(TVAQPropObjectFormatter Formatter)
    : FModes(2 << 4), FObjectFormatter(true), FList0(TVAQPropertyData(reinterpret_cast<void*>(Formatter))) {}

TVAQPropertyData tpres::FormatterParam(TVAQPropFormatter Formatter) noexcept {
    return TVAQPropertyData(reinterpret_cast<void*>(Formatter));
}

TVAQPropertyData tpres::ConverterParam(TVAQPropConverter Converter) noexcept {
    return TVAQPropertyData(reinterpret_cast<void*>(Converter));
}

bool tpres::ConvertInput(IVAQPropertyManager* Owner, const TVAQPropertyData& In, TVAQPropertyData& Out) const {
    switch (GetInputMode()) {
    case 0:
        Out.Assign(In, false);
        return true;
    case 2: {
        auto Converter = reinterpret_cast<TVAQPropConverter>(FList1[0].AsPointer());
        return Converter != nullptr && Converter(Owner, In, Out);
    }
    default:
        return false;
    }
}

bool tpres::FormatValue(IVAQPropertyManager* Owner, const TVAQPropertyData& Value, UnicodeString& Text) const {
    const uint8_t Mode = GetOutputMode();
    if (Mode > 2)
        return false;
    if (Mode == 2 && FObjectFormatter) {
        auto Formatter = reinterpret_cast<TVAQPropObjectFormatter>(FList0[0].AsPointer());
        if (Value.GetKind() == pdkObject && Formatter != nullptr)
            Text = Formatter(Owner, Value.AsObject(), FList0);
        return true;
    }
    if (Mode == 2) {
        auto Formatter = reinterpret_cast<TVAQPropFormatter>(FList0[0].AsPointer());
        int32_t Number = 0;
        switch (Value.GetKind()) {
        case pdkInt16:
        case pdkBool:
            Number = Value.AsInt16();
            break;
        case pdkInt8:
            Number = Value.AsInt8();
            break;
        case pdkUInt8:
            Number = Value.AsUInt8();
            break;
        case pdkUInt16:
            Number = Value.AsUInt16();
            break;
        case pdkInt32:
        case pdkUInt32:
        case pdkObject:
            Number = Value.AsInt32();
            break;
        default:
            return true;
        }
        if (Formatter != nullptr)
            Text = Formatter(Owner, Number, FList0);
        return true;
    }
    const TVAQPropertyData& SuffixValue = FList0[0];
    const char16_t* SuffixText = SuffixValue.AsText();
    const UnicodeString Suffix = SuffixText != nullptr ? UnicodeString(SuffixText) : UnicodeString();
    switch (Value.GetKind()) {
    case pdkInt16:
        Text = Platform::Format(u"%d%s", int32_t{Value.AsInt16()}, Suffix);
        break;
    case pdkInt32:
        Text = Platform::Format(u"%d%s", Value.AsInt32(), Suffix);
        break;
    case pdkFloat:
    case pdkDouble:
        Text = Platform::Format(u"%5.3f%s", Value.AsDouble(), Suffix);
        break;
    case pdkBool:
    case pdkInt8:
        Text = Platform::Format(u"%d%s", int32_t{static_cast<int8_t>(Value.AsUInt8())}, Suffix);
        break;
    case pdkUInt8:
        Text = Platform::Format(u"%d%s", int32_t{Value.AsUInt8()}, Suffix);
        break;
    case pdkUInt16:
        Text = Platform::Format(u"%d%s", int32_t{Value.AsUInt16()}, Suffix);
        break;
    case pdkUInt32:
        Text = Platform::Format(u"%u%s", Value.AsUInt32(), Suffix);
        break;
    case pdkObject: {
        IVAQClass* Object = Value.AsObject();
        if (auto* Block = dynamic_cast<IBlockValue*>(Object))
            Block->GetAsText(Text, false);
        else if (auto* Manager = dynamic_cast<IVAQPropertyManager*>(Object))
            Text = Manager->Dump();
        break;
    }
    case pdkText:
        Text = Value.AsString();
        break;
    default:
        break;
    }
    return true;
}

// ---- TPropName ----

namespace {

struct TSharedNameHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view Text) const noexcept { return std::hash<std::u16string_view>()(Text); }
};

// The names declared in the program's source, one copy each. Never freed: descriptions of every
// thread refer to them until the process ends, and their number is bounded by the source.
struct TSharedNames {
    std::shared_mutex Lock;
    std::unordered_set<UnicodeString, TSharedNameHash, std::equal_to<>> Names;
};

TSharedNames& SharedNames() {
    static TSharedNames* Names = new TSharedNames;
    return *Names;
}

// The last names this thread asked for, by the address of their text; a hit is confirmed by the
// text itself, so an address reused for another text is never mistaken.
struct TRecentName {
    const char16_t* Text = nullptr;
    const UnicodeString* Name = nullptr;
};
constexpr size_t RecentNameSlots = 64;
thread_local TRecentName RecentNames[RecentNameSlots];

} // namespace

const UnicodeString& TPropName::EmptyName() noexcept {
    static const UnicodeString* Empty = new UnicodeString();
    return *Empty;
}

const UnicodeString& TPropName::SharedName(const char16_t* Text, size_t Length) {
    const std::u16string_view View(Text, Length);
    TRecentName& Slot = RecentNames[(reinterpret_cast<uintptr_t>(Text) >> 1) % RecentNameSlots];
    if (Slot.Text == Text && std::u16string_view(*Slot.Name) == View)
        return *Slot.Name;
    TSharedNames& Pool = SharedNames();
    const UnicodeString* Found = nullptr;
    {
        std::shared_lock Lock(Pool.Lock);
        auto It = Pool.Names.find(View);
        if (It != Pool.Names.end())
            Found = &*It;
    }
    if (Found == nullptr) {
        std::unique_lock Lock(Pool.Lock);
        Found = &*Pool.Names.emplace(View).first;
    }
    Slot.Text = Text;
    Slot.Name = Found;
    return *Found;
}

// ---- TVAQPropertyInfoTypesEx ----

TVAQPropertyInfoTypesEx::TVAQPropertyInfoTypesEx(TPropName Name, TPropPart<ttyp> Type, TPropPart<tstor> Storage,
                                                 TPropPart<tacc> Access, TPropPart<tpres> Presentation)
    : FName(std::move(Name)) {
    try {
        if (Type.IsCopied()) {
            FType = new ttyp(Type.Copied());
            FOwned |= pioType;
        } else {
            FType = CheckedPart(Type.Shared(), GetName(), u"type");
        }
        TakeParts(Storage, Access, Presentation);
        if (!(FOwned & pioType))
            FType->SetUnique(false);
    } catch (...) {
        DeleteOwnedParts();
        throw;
    }
    PropertyInfoCount.fetch_add(1, std::memory_order_relaxed);
}

TVAQPropertyInfoTypesEx::TVAQPropertyInfoTypesEx(TPropName Name, std::unique_ptr<ttyp> OwnType,
                                                 TPropPart<tstor> Storage, TPropPart<tacc> Access,
                                                 TPropPart<tpres> Presentation)
    : FName(std::move(Name)) {
    try {
        TakeParts(Storage, Access, Presentation);
    } catch (...) {
        DeleteOwnedParts();
        throw;
    }
    FType = OwnType.release();
    FOwned |= pioType;
    PropertyInfoCount.fetch_add(1, std::memory_order_relaxed);
}

void TVAQPropertyInfoTypesEx::TakeParts(TPropPart<tstor> Storage, TPropPart<tacc> Access,
                                        TPropPart<tpres> Presentation) {
    if (Storage.IsCopied()) {
        FStorage = new tstor(Storage.Copied());
        FOwned |= pioStorage;
    } else {
        FStorage = CheckedPart(Storage.Shared(), GetName(), u"storage");
    }
    if (Access.IsCopied()) {
        FAccess = new tacc(Access.Copied());
        FOwned |= pioAccess;
    } else {
        FAccess = CheckedPart(Access.Shared(), GetName(), u"access");
    }
    if (Presentation.IsCopied()) {
        FPresentation = new tpres(Presentation.Copied());
        FOwned |= pioPresentation;
    } else {
        FPresentation = CheckedPart(Presentation.Shared(), GetName(), u"presentation");
    }
}

TVAQPropertyInfoTypesEx::TVAQPropertyInfoTypesEx(TPropName Name, TPropPart<ttyp> Type, TPropPart<tstor> Storage,
                                                 TPropPart<tacc> Access)
    : TVAQPropertyInfoTypesEx(std::move(Name), Type, Storage, Access, tpresDefault) {}

TVAQPropertyInfoTypesEx::TVAQPropertyInfoTypesEx(TVAQPropertyInfoTypesEx& Source) noexcept
    : FName(Source.FName),
      FType(Source.FType),
      FStorage(Source.FStorage),
      FAccess(Source.FAccess),
      FPresentation(Source.FPresentation),
      FOwned(Source.FOwned) {
    Source.ReleaseParts();
    PropertyInfoCount.fetch_add(1, std::memory_order_relaxed);
}

TVAQPropertyInfoTypesEx::TVAQPropertyInfoTypesEx(TVAQPropertyInfoTypesEx&& Source) noexcept
    : FName(std::move(Source.FName)),
      FType(Source.FType),
      FStorage(Source.FStorage),
      FAccess(Source.FAccess),
      FPresentation(Source.FPresentation),
      FOwned(Source.FOwned) {
    Source.ReleaseParts();
    PropertyInfoCount.fetch_add(1, std::memory_order_relaxed);
}

TVAQPropertyInfoTypesEx::~TVAQPropertyInfoTypesEx() {
    DeleteOwnedParts();
    PropertyInfoCount.fetch_sub(1, std::memory_order_relaxed);
}

void TVAQPropertyInfoTypesEx::ReleaseParts() noexcept {
    // A description that owns nothing is left untouched (a shared copy is read by many threads).
    if (FOwned == 0)
        return;
    CheckChangeable("ReleaseParts");
    if (FOwned & pioType)
        FType = nullptr;
    if (FOwned & pioStorage)
        FStorage = nullptr;
    if (FOwned & pioAccess)
        FAccess = nullptr;
    if (FOwned & pioPresentation)
        FPresentation = nullptr;
    FOwned = 0;
}

void TVAQPropertyInfoTypesEx::DeleteOwnedParts() noexcept {
    if (FOwned & pioStorage)
        delete FStorage;
    if (FOwned & pioAccess)
        delete FAccess;
    if (FOwned & pioType)
        delete FType;
    if (FOwned & pioPresentation)
        delete FPresentation;
    ReleaseParts();
}

TVAQPropertyInfoTypesEx TVAQPropertyInfoTypesEx::Clone(const TVAQPropertyInfoTypesEx& Source) {
    if (Source.FOwned != 0)
        return TVAQPropertyInfoTypesEx(Source.FName, *Source.FType, *Source.FStorage, *Source.FAccess,
                                       *Source.FPresentation);
    return TVAQPropertyInfoTypesEx(Source.FName, Source.FType, Source.FStorage, Source.FAccess, Source.FPresentation);
}

bool TVAQPropertyInfoTypesEx::operator==(const TVAQPropertyInfoTypesEx& Other) const noexcept {
    if (&Other == this)
        return true;
    if (FType == nullptr || Other.FType == nullptr || FStorage == nullptr || Other.FStorage == nullptr ||
        FAccess == nullptr || Other.FAccess == nullptr)
        return FType == Other.FType && FStorage == Other.FStorage && FAccess == Other.FAccess;
    const ttyp& A = *FType;
    const ttyp& B = *Other.FType;
    if (A.GetKind() != B.GetKind())
        return false;
    if (A.GetKind() == dtkObject) {
        const TVAQClassInfo* InfoA = A.GetClassInfo();
        const TVAQClassInfo* InfoB = B.GetClassInfo();
        if (InfoA != InfoB && (InfoA == nullptr || InfoB == nullptr || !(*InfoA == *InfoB)))
            return false;
    } else if (A.HasRange() != B.HasRange() || A.GetMin() != B.GetMin() || A.GetMax() != B.GetMax()) {
        return false;
    }
    const tstor& S = *FStorage;
    const tstor& T = *Other.FStorage;
    if (S.GetKind() != T.GetKind() || S.GetMask() != T.GetMask() || S.GetOffset() != T.GetOffset() ||
        S.GetCount() != T.GetCount())
        return false;
    return *FAccess == *Other.FAccess;
}

bool TVAQPropertyInfoTypesEx::SetValueObject(IVAQClass* Object) {
    CheckChangeable("SetValueObject");
    if (FStorage == nullptr || FStorage->GetKind() != tskObject)
        return false;
    if (Object == FStorage->GetObject())
        return false;
    if (Object == nullptr)
        throw Platform::Exception(
            Platform::Format(u"TVAQPropertyInfoTypesEx::SetValueObject: no object for '%s'", GetName()));
    // The type may be the shared one of the object's class (PropObject); the storage is always
    // the description's own.
    const TVAQClassInfo* TypeClass = FType != nullptr ? FType->GetClassInfo() : nullptr;
    const bool TypeTaken =
        (FOwned & pioType) != 0 || (TypeClass != nullptr && FType == SharedObjectTypeOf(TypeClass->GetClassID()));
    if ((FOwned & pioStorage) == 0 || !TypeTaken)
        throw Platform::Exception(Platform::Format(
            u"TVAQPropertyInfoTypesEx::SetValueObject: '%s' does not own its type and storage parts", GetName()));
    auto Type = std::make_unique<ttyp>(Object->GetClassInfo()->GetClassID());
    auto Storage = std::make_unique<tstor>(Object);
    if (FOwned & pioType)
        delete FType;
    delete FStorage;
    FType = Type.release();
    FStorage = Storage.release();
    FOwned |= pioType;
    return true;
}

// ---- Declaration checks ----

namespace PropDecl_detail {

const ttyp* TypeOf(const TPropPart<ttyp>& Type) noexcept {
    return Type.IsCopied() ? &Type.Copied() : Type.Shared();
}

void CheckBitsType(const UnicodeString& Name, const ttyp* Type, uint32_t Width, bool AllowObject) {
    if (Type == nullptr)
        throw Platform::Exception(
            Platform::Format(u"Property '%s': no type part (are the static property parts built?)", Name));
    bool Readable = false;
    switch (Type->GetKind()) {
    case dtkBool:
    case dtkInt8:
    case dtkUInt8:
        Readable = true;
        break;
    case dtkObject:
        Readable = AllowObject;
        break;
    case dtkInt16:
    case dtkUInt16:
        Readable = Width >= 16;
        break;
    case dtkInt32:
    case dtkUInt32:
        Readable = Width >= 32;
        break;
    default:
        break;
    }
    if (!Readable)
        throw Platform::Exception(Platform::Format(u"Property '%s': a type of kind %d cannot be stored in %u bits",
                                                   Name, Type->GetKind(), Width));
}

} // namespace PropDecl_detail

TVAQPropertyInfoTypesEx PropObject(TPropName Name, IVAQClass* Object, TPropPart<tacc> Access,
                                   TPropPart<tpres> Presentation) {
    if (Object == nullptr)
        throw Platform::Exception(Platform::Format(u"Property '%s': no value object", Name.Get()));
    // The type of a class without parameters is the class's one shared type; any other is made
    // for this description alone (as a copy of a temporary type would be).
    const TVAQClassID* ClassID = Object->GetClassInfo()->GetClassID();
    if (ttyp* Shared = SharedObjectTypeOf(ClassID))
        return TVAQPropertyInfoTypesEx(std::move(Name), Shared, tstor(Object), Access, Presentation);
    return TVAQPropertyInfoTypesEx(std::move(Name), std::make_unique<ttyp>(ClassID), tstor(Object), Access,
                                   Presentation);
}

// ---- Static parts ----

const char16_t* const PropertyValueKey = u"Value";

tstor* tstorCache = nullptr;
tstor* tstorHeld = nullptr;
tacc* taccNone = nullptr;
tacc* taccReadWrite = nullptr;
tpres* tpresDefault = nullptr;
ttyp* ttypUInt8 = nullptr;
ttyp* ttypBits1 = nullptr;
ttyp* ttypBits2 = nullptr;
ttyp* ttypBits3 = nullptr;
ttyp* ttypBits4 = nullptr;
ttyp* ttypBits6 = nullptr;
ttyp* ttypBits7 = nullptr;
ttyp* ttypBool = nullptr;
ttyp* ttypInt8 = nullptr;
ttyp* ttypUInt16 = nullptr;
ttyp* ttypInt16 = nullptr;
ttyp* ttypUInt32 = nullptr;
ttyp* ttypInt32 = nullptr;
ttyp* ttypFloat = nullptr;
ttyp* ttypDouble = nullptr;
ttyp_u* ttypText127 = nullptr;
ttyp_u* ttypText4096 = nullptr;
ttyp_u* ttypText32767 = nullptr;
ttyp_u* ttypTextTest = nullptr;
ttyp_u* ttypEditObject = nullptr;
ttyp_u* ttypDigits4 = nullptr;
ttyp_u* ttypIP4Address = nullptr;
ttyp_u* ttypHostAddress = nullptr;
TVAQPropertyInfoTypesEx* PropertyInfoEmpty = nullptr;

namespace {

std::mutex StaticPartsLock;
int StaticPartsStarted = 0;
std::atomic<uint64_t> StaticPartsGeneration{0};

TVAQVarParam TextParams(const char16_t* Default, int32_t MaxLength) {
    return TVAQVarParam(TVAQPropertyData(Default), TVAQPropertyData(MaxLength));
}

TVAQVarParam TextParams(const char16_t* Default, int32_t MaxLength, int32_t Options) {
    return TVAQVarParam(TVAQPropertyData(Default), TVAQPropertyData(MaxLength), TVAQPropertyData(Options));
}

TVAQVarParam TextParams(const char16_t* Default, int32_t MaxLength, int32_t Options, ICharFilter* Filter) {
    return TVAQVarParam(TVAQPropertyData(Default), TVAQPropertyData(MaxLength), TVAQPropertyData(Options),
                        TVAQPropertyData(static_cast<void*>(Filter)));
}

// A static object type, shared from the start: the value objects made with it never free its
// class info, and no description has to mark it while other threads may use it.
ttyp_u* SharedObjectType(const TVAQClassID* ClassID, const TVAQVarParam& Params = TVAQVarParam()) {
    // The type lives until DeinitPropertyInfo; the leak checker sees the texts its parameters hold
    // through the unaligned words it reads in sanitizer builds.
    auto* Type = new ttyp_u(ClassID, Params);
    Type->SetUnique(false);
    return Type;
}

template <class T>
void Free(T*& Part) noexcept {
    delete Part;
    Part = nullptr;
}

} // namespace

void InitPropertyInfo() {
    std::lock_guard Guard(StaticPartsLock);
    if (StaticPartsStarted++ > 0)
        return;
    StaticPartsGeneration.fetch_add(1, std::memory_order_acq_rel);
    InitCharFilters();
    tstorCache = new tstor(tskCache);
    tstorHeld = new tstor(tskHeld);
    taccNone = new tacc(tamNone, tamNone);
    taccReadWrite = new tacc(tamDirect, tamDirect);
    tpresDefault = new tpres(1, TVAQVarParam(), 0, TVAQVarParam());
    ttypUInt8 = new ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{255});
    ttypBits1 = new ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{1});
    ttypBits2 = new ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{3});
    ttypBits3 = new ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{7});
    ttypBits4 = new ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{15});
    ttypBits6 = new ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{63});
    ttypBits7 = new ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{127});
    ttypBool = new ttyp(dtkBool, uint8_t{0}, uint8_t{0}, uint8_t{255});
    ttypInt8 = new ttyp(dtkInt8, int8_t{0}, -128, 127);
    ttypUInt16 = new ttyp(dtkUInt16, uint16_t{0}, uint16_t{0}, uint16_t{65535});
    ttypInt16 = new ttyp(dtkInt16, int16_t{0}, -32768, 32767);
    ttypUInt32 = new ttyp(dtkUInt32, 0u, 0u, 0xFFFFFFFFu);
    ttypInt32 = new ttyp(dtkInt32, 0, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    ttypFloat = new ttyp(pdkFloat, 0.0);
    ttypDouble = new ttyp(pdkDouble, 0.0);
    ttypText127 = SharedObjectType(&ClassID_TBVarString2, TextParams(u"", 127));
    ttypText4096 = SharedObjectType(&ClassID_TBVarString2, TextParams(u"", 4096, 16));
    ttypText32767 = SharedObjectType(&ClassID_TBVarString2, TextParams(u"", 32767, 16));
    ttypTextTest = SharedObjectType(&ClassID_TBVarString2, TextParams(u"TEST_TTYPE", 32767, 16));
    ttypEditObject = SharedObjectType(&ClassID_EditObjectDummy);
    ttypDigits4 = SharedObjectType(&ClassID_TBVarString2, TextParams(u"", 4, 0, CharFilterNumbers));
    ttypIP4Address = SharedObjectType(&ClassID_TBVarString2, TextParams(u"0.0.0.0", 15, 0, CharFilterDecimal));
    ttypHostAddress = SharedObjectType(&ClassID_TBVarString2, TextParams(u"", 255, 64, CharFilterHostOrIP4));
    PropertyInfoEmpty = new TVAQPropertyInfoTypesEx(u"<EMPTY>", ttyp(dtkBool), tstorCache, taccNone, tpresDefault);
}

uint64_t GetStaticPartsGeneration() noexcept {
    return StaticPartsGeneration.load(std::memory_order_acquire);
}

void DeinitPropertyInfo() {
    std::lock_guard Guard(StaticPartsLock);
    if (StaticPartsStarted == 0 || --StaticPartsStarted > 0)
        return;
    Free(PropertyInfoEmpty);
    Free(ttypHostAddress);
    Free(ttypIP4Address);
    Free(ttypDigits4);
    Free(ttypEditObject);
    Free(ttypTextTest);
    Free(ttypText32767);
    Free(ttypText4096);
    Free(ttypText127);
    Free(ttypDouble);
    Free(ttypFloat);
    Free(ttypInt32);
    Free(ttypUInt32);
    Free(ttypInt16);
    Free(ttypUInt16);
    Free(ttypInt8);
    Free(ttypBool);
    Free(ttypBits7);
    Free(ttypBits6);
    Free(ttypBits4);
    Free(ttypBits3);
    Free(ttypBits2);
    Free(ttypBits1);
    Free(ttypUInt8);
    Free(tpresDefault);
    Free(taccReadWrite);
    Free(taccNone);
    Free(tstorHeld);
    Free(tstorCache);
    DeinitCharFilters();
}

} // namespace Bo_ns
