// THWRelation and THWRelations: key hashes, terms, the import of RELATION elements, look-ups and streaming.
#include "HWDB/HWRelations.h"

#include "HWDB/HWXMLAttr.h"
#include "HWDB/StringParser.h"
#include "Platform/Format.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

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

uint32_t HWRelationKeyHash(std::u16string_view Key) {
    if (Key.empty())
        return 0;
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

THWRelation::~THWRelation() { delete FTerms; }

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

bool THWRelation::HasTerm(const UnicodeString& Term) {
    Vaqutil_ns::TBAutoLock Lock(FTerms, 0, "THWRelation::HasTerm");
    for (auto It = FTerms->Begin(); It != FTerms->End(); ++It)
        if (It->GetString() == Term)
            return true;
    return false;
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
        List->push_back(TListObject(static_cast<IVAQClass*>(Term), static_cast<uint32_t>(ID), Text,
                                    static_cast<uint32_t>(Tag)));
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

void THWRelation::SetKeyword(const UnicodeString& Keyword) { SetPropValue(u"Keyword", Keyword); }

void THWRelation::AddTermText(const UnicodeString& Term) { FTerms->Insert(InvalidIndex, THWRelationTerm(Term)); }

UnicodeString THWRelation::GetTermText(uint32_t Index) {
    Vaqutil_ns::TBAutoLock Lock(FTerms, 0, "THWRelation::GetTermText");
    return Index < FTerms->SizeNoLock() ? FTerms->At(Index).GetString() : UnicodeString();
}

// ---------------------------------------------------------------------------------------------
// THWRelations

THWRelations::~THWRelations() { UnRegisterObject(); }

void THWRelations::AddRelation(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWRelations::AddRelation");
    auto* Owner = dynamic_cast<IHWInfo*>(GetParent());
    IVAQClass* Context = Owner != nullptr ? Owner->GetSelf() : nullptr;
    const UnicodeString Namespace =
        TStringParser::ExpandVariables(Context, ReadXMLTextAttribute(Node, u"namespace", UnicodeString()));
    const UnicodeString Key = TStringParser::ExpandVariables(Context, ReadXMLTextAttribute(Node, u"key", UnicodeString()));
    const UnicodeString Terms = TStringParser::ExpandVariables(Context, ReadXMLTextAttribute(Node, u"terms", UnicodeString()),
                                                               UnicodeString(), spfNoFunctions);
    AddTerms(Key.UpperCase(), Namespace.UpperCase(), Terms.UpperCase());
}

void THWRelations::AddTerms(const UnicodeString& Key, const UnicodeString& Namespace, const UnicodeString& Terms) {
    const std::u16string_view Text(Terms);
    size_t Start = 0;
    while (Start < Text.size()) {
        const size_t Comma = Text.find(u',', Start);
        const size_t End = Comma == std::u16string_view::npos ? Text.size() : Comma;
        UnicodeString Piece = Trim(Text.substr(Start, End - Start));
        size_t Dollars = 0;
        while (Dollars < Piece.size() && Piece[Dollars] == u'$') ++Dollars;
        Piece.erase(0, Dollars);
        AddTerm(Key, Namespace.empty() ? Piece : Namespace + u"." + Piece);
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
            ReportWarning(Platform::Format(u"XML Import Warning: Relation key longer than %d characters is stored cut: %s",
                                           static_cast<int32_t>(HWRelationKeywordMax), Key));
        Relation->SetKeyword(Key);
    }
    VAQLog(LogAddedKeyValue, u"Added KeyValue %s term=%s", Key, Term);
    Relation->AddTermText(Term);
    return Relation;
}

THWRelation* THWRelations::GetRelation(uint32_t Hash) {
    IBlockObject* Found = GetByIDFast(Hash);
    return Found != nullptr ? dynamic_cast<THWRelation*>(Found) : nullptr;
}

bool THWRelations::HasKeyTerm(const UnicodeString& Key, const UnicodeString& Term) {
    THWRelation* Relation = GetRelation(HWRelationKeyHash(Key.UpperCase()));
    return Relation != nullptr && Relation->HasTerm(THWRelationTerm(Term.UpperCase()).GetString());
}

UnicodeString THWRelations::GetKeyTerm(const UnicodeString& Key) {
    THWRelation* Relation = GetRelation(HWRelationKeyHash(Key.UpperCase()));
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
    return GetKeyTermsByHash(HWRelationKeyHash(Key.UpperCase()), List);
}

} // namespace Hwinfo_ns
