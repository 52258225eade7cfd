// THWRelation and THWRelations: key hashes, terms, the import of RELATION elements, look-ups and streaming.
#include "HWDB/Records/HWRelations.h"

#include "HWDB/Core/HWNameRegister.h"
#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Expr/StringParser.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <bit>
#include <memory>
#include <mutex>
#include <vector>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {
constexpr uint32_t LogAddedKeyValue = 0x2006;
constexpr char16_t EmptyKeyOrTermWarning[] = u"XML Import Warning: Relation with empty key or term!";

void ReportWarning(const UnicodeString& Text) {
    if (IHWInfoDB* Database = GetHWInfoDBPtr())
        Database->ReportImportWarning(Text, nullptr);
}
} // namespace

namespace {
// Keys up to this length are upper-cased and hashed on the stack.
constexpr size_t ShortKey = 128;

} // namespace

uint32_t HWRelationUpperKeyHash(std::u16string_view Key) {
    if (Key.size() > ShortKey || std::endian::native != std::endian::little)
        return HWRelationKeyHash(UnicodeString(Key).UpperCase());
    char16_t Upper[ShortKey];
    for (size_t I = 0; I < Key.size(); ++I)
        Upper[I] = Platform::ToUpperChar(Key[I]);
    return Vaqutil_ns::Crc32Buffer(Upper, Key.size() * sizeof(char16_t));
}

uint32_t HWRelationKeyHash(std::u16string_view Key) {
    if (Key.empty())
        return 0;
    if constexpr (std::endian::native == std::endian::little)
        return Vaqutil_ns::Crc32Buffer(Key.data(), Key.size() * sizeof(char16_t));
    std::vector<uint8_t> Bytes(Key.size() * 2);
    for (size_t I = 0; I < Key.size(); ++I) {
        Bytes[2 * I] = static_cast<uint8_t>(Key[I] & 0xFF);
        Bytes[2 * I + 1] = static_cast<uint8_t>(Key[I] >> 8);
    }
    return Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
}

// ---------------------------------------------------------------------------------------------
// THWRelation

THWRelation::THWRelation(IBlockObject* Parent) : THWInfo(Parent) {
    FTerms = new THWRelationTerms(this, 2, u"Term");
    TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Keyword", ttypText127)};
    AddProperties(Props);
}

THWRelation::~THWRelation() {
    delete FTerms;
}

UnicodeString THWRelation::GetDisplayName() {
    UnicodeString Keyword;
    GetKeyword(Keyword);
    return Platform::Format(u"Relations to %s", Keyword);
}

int16_t THWRelation::DoIOObject(TBlockFilter* Filter) {
    StreamNamedValues(Filter, {u"Keyword"}, "THWRelation::DoIOObject");
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Terms = FTerms;
        Filter->DoIONamedBO(u"&Terms", Terms, 2);
    }
    return Filter->GetResult();
}

// The terms are walked without a lock: a table is filled while its data set is built and only
// read afterwards.
bool THWRelation::HasTerm(const UnicodeString& Term) {
    for (auto It = FTerms->Begin(); It != FTerms->End(); ++It)
        if (It->GetStringRef() == Term)
            return true;
    return false;
}

bool THWRelation::HasUpperTerm(std::u16string_view Term) {
    return HWListsUpperTerm(*FTerms, Term);
}

int32_t THWRelation::ListTerms(TObjectsList* List) {
    if (List == nullptr)
        return 0;
    // The terms are taken first: evaluating a term may read this record.
    std::vector<std::pair<THWRelationTerm*, UnicodeString>> Terms;
    {
        Vaqutil_ns::TBAutoLock Lock(FTerms, 0, "THWRelation::ListTerms");
        for (auto It = FTerms->Begin(); It != FTerms->End(); ++It)
            Terms.emplace_back(&*It, It->GetString());
    }
    IVAQClass* Context = static_cast<IVAQClass*>(this);
    for (auto& [Term, Text] : Terms) {
        int32_t ID = HWAttrAbsent;
        int32_t Tag = 0;
        if (TStringParser::GetValue(Text, ID, Context, 0, 0)) {
            if (!TStringParser::GetValue(Text, Tag, Context, 1, 0))
                Tag = 0;
        } else {
            ID = HWAttrAbsent;
        }
        List->push_back(
            TListObject(static_cast<IVAQClass*>(Term), static_cast<uint32_t>(ID), Text, static_cast<uint32_t>(Tag)));
    }
    return static_cast<int32_t>(List->size());
}

bool THWRelation::GetKeyword(UnicodeString& Keyword) {
    Keyword = GetPropText(u"Keyword", nullptr, u"");
    return true;
}

bool THWRelation::GetKeywordNumber(int32_t& Value) {
    UnicodeString Keyword;
    GetKeyword(Keyword);
    int Number = 0;
    if (!TryStrToInt(Keyword, Number))
        return false;
    Value = Number;
    return true;
}

void THWRelation::SetKeyword(const UnicodeString& Keyword) {
    SetPropValue(u"Keyword", Keyword);
}

void THWRelation::AddTermText(const UnicodeString& Term) {
    FTerms->Insert(InvalidIndex, THWRelationTerm(Term));
}

UnicodeString THWRelation::GetTermText(uint32_t Index) {
    Vaqutil_ns::TBAutoLock Lock(FTerms, 0, "THWRelation::GetTermText");
    return Index < FTerms->SizeNoLock() ? FTerms->At(Index).GetString() : UnicodeString();
}

// ---------------------------------------------------------------------------------------------
// THWRelations

// The copies of a table, made on first need, and the count of lookups that found the current
// copy out of date.
struct THWRelations::TIndexStore {
    std::mutex Lock;
    std::vector<std::unique_ptr<TIndex>> Copies;
    std::atomic<uint64_t> StaleLookups{0};
};

THWRelations::~THWRelations() {
    UnRegisterObject();
    delete FIndexStore.load(std::memory_order_acquire);
}

void THWRelations::RebuildIndex(TIndexStore& Store) {
    std::lock_guard<std::mutex> Guard(Store.Lock);
    auto Index = std::make_unique<TIndex>();
    {
        Vaqutil_ns::TBAutoLock Lock(this, 0, "THWRelations::RebuildIndex");
        Index->Changes = FIDIndex.Changes();
        size_t Capacity = 8;
        while (Capacity < FIDIndex.size() * 2)
            Capacity *= 2;
        Index->Mask = Capacity - 1;
        Index->Slots = std::make_unique<TIndex::TSlot[]>(Capacity);
        // Exactly the entries of the id index: the element it holds for each id.
        for (IBlockObject* Element : FElements) {
            const uint32_t ID = Element->GetID();
            if (ID == 0 || FIDIndex.Find(ID) != Element)
                continue;
            size_t Slot = (ID * 0x9E3779B97F4A7C15ull >> 20) & Index->Mask;
            while (Index->Slots[Slot].ID != 0 && Index->Slots[Slot].ID != ID)
                Slot = (Slot + 1) & Index->Mask;
            if (Index->Slots[Slot].ID == 0)
                ++Index->Entries;
            auto* Relation = dynamic_cast<THWRelation*>(Element);
            Index->Slots[Slot] = {ID, Relation, Relation != nullptr ? Relation->GetTerms() : nullptr, Index->Changes};
        }
        Index->Complete = FIDIndex.size() == FElements.size() && Index->Entries == FIDIndex.size();
    }
    Store.StaleLookups.store(0, std::memory_order_relaxed);
    FIndex.store(Index.get(), std::memory_order_release);
    Store.Copies.push_back(std::move(Index));
}

void THWRelations::AddRelation(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWRelations::AddRelation");
    // The record above the table is the context of the expansion.
    IHWInfo* Owner = dynamic_cast<IHWInfo*>(GetParent());
    const UnicodeString Namespace = GetStringAttribute(Owner, Node, u"namespace", {});
    const UnicodeString Key = GetStringAttribute(Owner, Node, u"key", {});
    const UnicodeString Terms = GetStringAttribute(Owner, Node, u"terms", {}, spfNoFunctions);
    AddTerms(Key.UpperCase(), Namespace.UpperCase(), Terms.UpperCase());
}

void THWRelations::AddTerms(const UnicodeString& Key, const UnicodeString& Namespace, const UnicodeString& Terms) {
    const std::u16string_view Text(Terms);
    size_t Start = 0;
    while (Start < Text.size()) {
        const size_t Comma = Text.find(u',', Start);
        const size_t End = Comma == std::u16string_view::npos ? Text.size() : Comma;
        const UnicodeString Trimmed = Trim(Text.substr(Start, End - Start));
        const UnicodeString Piece(FKeepsDollars ? std::u16string_view(Trimmed) : StripDollars(Trimmed));
        AddTerm(Key, Namespace.empty() ? Piece : UnicodeString(Namespace + u"." + Piece));
        Start = Comma == std::u16string_view::npos ? Text.size() : Comma + 1;
    }
}

THWRelation* THWRelations::AddTerm(const UnicodeString& Key, const UnicodeString& Term) {
    if (Key.empty() || Term.empty())
        ReportWarning(EmptyKeyOrTermWarning);
    const uint32_t Hash = HWRelationKeyHash(Key);
    THWRelation* Relation = GetRelation(Hash);
    if (Relation == nullptr) {
        Relation = dynamic_cast<THWRelation*>(Add(InvalidIndex));
        if (Relation == nullptr)
            return nullptr;
        Relation->SetID(Hash, sidNotify);
        // The record is found by the hash of the whole key; only the stored text is cut.
        if (Key.size() > HWRelationKeywordMax)
            ReportWarning(
                Platform::Format(u"XML Import Warning: Relation key longer than %d characters is stored cut: %s",
                                 static_cast<int32_t>(HWRelationKeywordMax), Key));
        Relation->SetKeyword(Key);
    }
    VAQLog(LogAddedKeyValue, u"Added KeyValue %s term=%s", Key, Term);
    Relation->AddTermText(Term);
    return Relation;
}

THWRelation* THWRelations::GetRelationLocked(uint32_t Hash) {
    IBlockObject* Found = GetByIDFast(Hash);
    return Found != nullptr ? dynamic_cast<THWRelation*>(Found) : nullptr;
}

THWRelation* THWRelations::GetRelation(uint32_t Hash) {
    return FindRelation(Hash).Relation;
}

THWRelations::TFound THWRelations::FindRelationLocked(uint32_t Hash, const TIndex* Index) {
    // The copy is out of date (or missing) unless it was a miss in an incomplete one; the hash 0
    // never goes through the copy.
    if (Hash != 0 && (Index == nullptr || Index->Changes != FIDIndex.Changes()))
        CountStaleLookup(Index);
    THWRelation* Relation = GetRelationLocked(Hash);
    return {Relation, Relation != nullptr ? Relation->GetTerms() : nullptr};
}

void THWRelations::CountStaleLookup(const TIndex* Index) {
    // Out of date or never made: a new copy once the lookups since the last one have
    // outnumbered its entries, so copies are made at most once per such run of lookups.
    TIndexStore* Store = FIndexStore.load(std::memory_order_acquire);
    if (Store == nullptr) {
        auto Created = std::make_unique<TIndexStore>();
        TIndexStore* Expected = nullptr;
        if (FIndexStore.compare_exchange_strong(Expected, Created.get(), std::memory_order_acq_rel))
            Store = Created.release();
        else
            Store = Expected;
    }
    const uint64_t Threshold = 16 + (Index != nullptr ? Index->Entries : 0);
    if (Store->StaleLookups.fetch_add(1, std::memory_order_relaxed) + 1 >= Threshold)
        RebuildIndex(*Store);
}

bool THWRelations::HasKeyTerm(const UnicodeString& Key, const UnicodeString& Term) {
    return HasKeyTermByHash(HWRelationUpperKeyHash(Key), Term);
}

bool THWRelations::HasLongUpperTerm(THWRelation* Relation, std::u16string_view Term) {
    return Relation->HasTerm(THWRelationTerm(UnicodeString(Term).UpperCase()).GetString());
}

UnicodeString THWRelations::GetKeyTerm(const UnicodeString& Key) {
    THWRelation* Relation = GetRelation(HWRelationUpperKeyHash(Key));
    return Relation != nullptr ? Relation->GetTermText(0) : UnicodeString();
}

int32_t THWRelations::GetKeyTermsByHash(uint32_t Hash, TObjectsList* List) {
    THWRelation* Relation = GetRelation(Hash);
    if (Relation == nullptr)
        return 0;
    if (List == nullptr)
        return static_cast<int32_t>(Relation->GetTermCount());
    return Relation->ListTerms(List);
}

int32_t THWRelations::GetKeyTerms(const UnicodeString& Key, TObjectsList* List) {
    return GetKeyTermsByHash(HWRelationUpperKeyHash(Key), List);
}

} // namespace Hwinfo_ns
