// Id schemes, their text getters, converters, filters and sort orders, and the fixed-size id bitmap.
#include "VAQData/Identifiers/IDScheme.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Identifiers/ItemIDIntf.h"

#include <cstring>
#include <typeinfo>

namespace Bo_ns {

// ---- TIDBitmap ----

TIDBitmap::TIDBitmap(uint16_t MaxID)
    : FWords(new uint32_t[MaxID / 32u + 1u]), FMaxID(MaxID), FList(std::make_unique<TObjectsList>()) {
    Clear();
}

TIDBitmap::~TIDBitmap() = default;

bool TIDBitmap::Set(uint16_t ID) {
    if (ID >= FMaxID)
        return false;
    uint32_t& Word = FWords[ID / 32u];
    const uint32_t Mask = 1u << (ID % 32u);
    const uint32_t Old = Word;
    Word = Old | Mask;
    if ((Old & Mask) != 0)
        return false;
    ++FCount;
    FList->push_back(TListObject(ID, UnicodeString(), 0));
    return true;
}

bool TIDBitmap::Reset(uint16_t ID) {
    if (FCount == 0 || ID >= FMaxID)
        return false;
    uint32_t& Word = FWords[ID / 32u];
    const uint32_t Mask = 1u << (ID % 32u);
    const uint32_t Old = Word;
    Word = Old & ~Mask;
    if ((Old & Mask) == 0)
        return false;
    --FCount;
    const int32_t Index = FList->IndexOfID(ID);
    if (Index >= 0)
        FList->Erase(FList->begin() + Index);
    return true;
}

bool TIDBitmap::IsSet(uint16_t ID) const {
    if (FCount == 0 || ID >= FMaxID)
        return false;
    return (FWords[ID / 32u] & (1u << (ID % 32u))) != 0;
}

void TIDBitmap::ListIDs(TObjectsList& List) const {
    List.Assign(*FList);
}

void TIDBitmap::Clear() {
    std::memset(FWords.get(), 0, GetWordCount() * sizeof(uint32_t));
    FCount = 0;
    FList->Clear();
}

// ---- TGetObjectIDText ----

UnicodeString TGetObjectIDText::GetText(uint32_t, IItemIDProvider*, IBlockObject*) const {
    return FText != nullptr ? UnicodeString(FText) : UnicodeString();
}

bool TGetObjectIDText::HasText(uint32_t, IItemIDProvider*, IBlockObject*) const {
    return false;
}

// ---- TItemIDConverter ----

uint32_t TItemIDConverter::StorageSizeOfKind(uint8_t Kind) {
    static constexpr uint32_t Sizes[5] = {4, 1, 2, 4, 0};
    if (Kind >= 5)
        throw Platform::Exception(Platform::Format(u"TItemIDConverter: unknown storage kind %u", unsigned(Kind)));
    return Sizes[Kind];
}

TItemIDConverter::TItemIDConverter(uint8_t Kind) : FKind(Kind) {
    StorageSizeOfKind(Kind);
}

uint8_t TItemIDConverter::GetStorageKind(TBlockFilter*, IBlockObject*) const {
    return FKind;
}

uint32_t TItemIDConverter::GetStorageSize(TBlockFilter* Filter, IBlockObject* Object) const {
    return StorageSizeOfKind(GetStorageKind(Filter, Object));
}

uint32_t TItemIDConverter::ConvertValue(TBlockFilter*, IBlockObject*, uint32_t Value) const {
    return Value;
}

void TItemIDConverter::UpgradeValue(IDataUpgradeInfo*, IVAQPropertyIntern*) const {}

UnicodeString TItemIDConverter::Describe(int32_t Aspect) const {
    switch (Aspect) {
    case 0:
    case 1:
        return Platform::Format(u"%u", GetStorageSize(nullptr, nullptr));
    case 2:
        return u"No modification";
    case 3:
        return u"No transformation";
    default:
        return UnicodeString();
    }
}

const TItemIDConverter& ByteIDConverter() {
    static const TItemIDConverter Converter(1);
    return Converter;
}

const TItemIDConverter& WordIDConverter() {
    static const TItemIDConverter Converter(2);
    return Converter;
}

const TItemIDConverter& UIntIDConverter() {
    static const TItemIDConverter Converter(3);
    return Converter;
}

// ---- TObjectIDSchema ----

TObjectIDSchema::TObjectIDSchema(const char16_t* Name, uint32_t SchemaID, uint32_t MinID, uint32_t MaxID,
                                 uint32_t DefaultID, const char16_t* Text, uint32_t SpecialID, int32_t AllocMode,
                                 const IItemIDConverter* Converter, ICustomIDGenerator* IDGenerator)
    : Name(Name),
      SchemaID(SchemaID),
      MinID(MinID),
      MaxID(MaxID),
      DefaultID(DefaultID),
      TextGetter(new TGetObjectIDText(Text)),
      SpecialID(SpecialID),
      AllocMode(AllocMode),
      IDGenerator(IDGenerator),
      Converter(Converter),
      Flags(1) {}

TObjectIDSchema::TObjectIDSchema(const char16_t* Name, uint32_t SchemaID, uint32_t MinID, uint32_t MaxID,
                                 uint32_t DefaultID, const TGetObjectIDText* TextGetter, uint32_t SpecialID,
                                 int32_t AllocMode, const IItemIDConverter* Converter, ICustomIDGenerator* IDGenerator)
    : Name(Name),
      SchemaID(SchemaID),
      MinID(MinID),
      MaxID(MaxID),
      DefaultID(DefaultID),
      TextGetter(TextGetter),
      SpecialID(SpecialID),
      AllocMode(AllocMode),
      IDGenerator(IDGenerator),
      Converter(Converter),
      Flags(0) {}

TObjectIDSchema::~TObjectIDSchema() {
    if ((Flags & 1) != 0)
        delete TextGetter;
}

void TObjectIDSchema::Lock() const {
    FLock.LockExclusive("TObjectIDSchema::Lock");
}

void TObjectIDSchema::Unlock() const {
    FLock.UnlockExclusive();
}

// ---- filters ----

uint32_t TObjectIDFilter::GetDefaultID(IItemIDRefBase* Reference) const {
    const IVAQItemIDDef* Definition = Reference != nullptr ? Reference->GetItemIDDef() : nullptr;
    const TObjectIDSchema* Schema = Definition != nullptr ? Definition->GetSchema() : nullptr;
    if (Schema == nullptr)
        throw Platform::Exception(u"TObjectIDFilter::GetDefaultID: the reference has no id scheme");
    return Schema->DefaultID;
}

bool TObjectIDFilter::IsUnassignedDefault(IItemIDProvider* Provider, const TObjectIDSchema* Schema) {
    return Provider != nullptr && Schema != nullptr && Provider->GetOwner() == nullptr &&
           Provider->GetID() == Schema->DefaultID;
}

bool TNoFilter::Accept(IBlockObject*, IItemIDProvider*, const TObjectIDSchema*, TIDFilterResult*) const {
    return true;
}

UnicodeString TNoFilter::Describe() const {
    return u"Accepts all values";
}

bool TFilterNoDefault::Accept(IBlockObject*, IItemIDProvider* Provider, const TObjectIDSchema* Schema,
                              TIDFilterResult* Result) const {
    if (Result != nullptr)
        Result->Status = 1;
    if (Provider->GetID() != Schema->DefaultID)
        return true;
    if (Result != nullptr)
        Result->Status = -6;
    return false;
}

UnicodeString TFilterNoDefault::Describe() const {
    return u"Accepts all values except the IDScheme Default";
}

// ---- sort orders ----

int32_t TObjectIDSortBase::Compare(IItemIDProvider* A, IItemIDProvider* B, IBlockObject*) const {
    const int32_t KeyA = A->GetSortKey();
    const int32_t KeyB = B->GetSortKey();
    return KeyA < KeyB ? -1 : (KeyA > KeyB ? 1 : 0);
}

bool TObjectIDSortPred::operator()(const TListObject& A, const TListObject& B) const {
    if (Sort != nullptr && A.IsType(typeid(IItemIDProvider)) && B.IsType(typeid(IItemIDProvider))) {
        IItemIDProvider* PA = A.GetObject<IItemIDProvider>();
        IItemIDProvider* PB = B.GetObject<IItemIDProvider>();
        if (PA != nullptr && PB != nullptr)
            return Sort->Compare(PA, PB, Context) < 0;
    }
    return A.id < B.id;
}

} // namespace Bo_ns
