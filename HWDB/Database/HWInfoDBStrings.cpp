// THWInfoDBImpl: the two-way register of string hashes, the string lists and the language switch.
#include "HWDB/Database/HWInfoDB.h"

#include "HWDB/Core/HWLogCodes.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {
constexpr uint32_t MaxStringListID = 255;
} // namespace

// ---------------------------------------------------------------------------------------------
// String hashes

uint32_t THWInfoDBImpl::StrToHash(const UnicodeString& Name) {
    // Registered names are answered without a lock; the register keeps their hashes.
    uint32_t Hash = 0;
    if (FTextToHash.Find(Name, Hash))
        return Hash;
    return RegisterName(Name);
}

uint32_t THWInfoDBImpl::RegisterName(const UnicodeString& Name) {
    uint32_t Hash = 0;
    std::u16string Normalised;
    const uint64_t TableHash = THWNameRegister::Normalise(Name, Normalised);
    TBAutoLock Lock(&FDBLock, 1, "THWInfoDBImpl::StrToHash");
    if (FTextToHash.FindNormalised(Normalised, TableHash, Hash))
        return Hash;
    Hash = HashNormalisedName(Normalised);
    FTextToHash.Set(Normalised, Hash);
    FHashToText[Hash] = UnicodeString(Normalised);
    return Hash;
}

UnicodeString THWInfoDBImpl::HashToStr(uint32_t Hash) {
    {
        TBAutoLock Lock(&FDBLock, 0, "THWInfoDBImpl::HashToStr");
        const auto Found = FHashToText.find(Hash);
        if (Found != FHashToText.end())
            return Found->second;
    }
    return Platform::Format(u"Unknown String Hash: %08X", Hash);
}

void THWInfoDBImpl::HashStrRegister(uint32_t Hash, const UnicodeString& Name) {
    std::u16string Normalised;
    THWNameRegister::Normalise(Name, Normalised);
    TBAutoLock Lock(&FDBLock, 1, "THWInfoDBImpl::HashStrRegister");
    FHashToText[Hash] = UnicodeString(Normalised);
    FTextToHash.Set(Normalised, Hash);
}

// ---------------------------------------------------------------------------------------------
// String lists and languages

THWStringList* THWInfoDBImpl::FindStringList(const UnicodeString& Language) {
    const UnicodeString Wanted = Language.UpperCase();
    const uint32_t Count = FStringLists->Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        auto* List = dynamic_cast<THWStringList*>(FStringLists->GetByIndex(Index));
        if (List != nullptr && List->GetLanguage().UpperCase() == Wanted)
            return List;
    }
    return nullptr;
}

THWStringList* THWInfoDBImpl::AddStringList(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWInfoDBImpl::AddStringList");
    return AddStringList(ReadXMLTextAttribute(Node, u"NAME", UnicodeString()));
}

THWStringList* THWInfoDBImpl::AddStringList(const UnicodeString& Language) {
    if (THWStringList* Existing = FindStringList(Language))
        return Existing;
    if (FStringLists->Size() >= MaxStringListID)
        return nullptr;
    const uint32_t ID = FStringLists->GetHighestUniqueID(1, MaxStringListID);
    auto* List = dynamic_cast<THWStringList*>(FStringLists->Add(InvalidIndex));
    if (List == nullptr)
        return nullptr;
    List->SetID(ID, sidNotify);
    List->SetLanguage(Language);
    return List;
}

bool THWInfoDBImpl::SwitchLanguage(const UnicodeString& Language) {
    THWStringList* Current = FindStringList(Language);
    bool Success = true;
    if (Current == nullptr && FStringLists->Size() != 0) {
        Current = dynamic_cast<THWStringList*>(FStringLists->GetByIndex(0));
        Success = false;
    }
    FCurrentStringList = Current;
    VAQLog(LogInfo, u"HWDB Switching Language to '%s', Result: '%s' Success(%d)",
           Language.empty() ? UnicodeString(u"(Default)") : Language,
           Current != nullptr ? Current->GetLanguage() : UnicodeString(u"(NULL - no table)"), Success ? 1 : 0);
    return Success;
}

THWStringList* THWInfoDBImpl::CurrentList() {
    if (FCurrentStringList == nullptr)
        SwitchLanguage(UnicodeString());
    return FCurrentStringList;
}

bool THWInfoDBImpl::HasString(uint32_t Hash) {
    THWStringList* List = CurrentList();
    return List != nullptr && List->HasString(Hash);
}

UnicodeString THWInfoDBImpl::GetLangString(const UnicodeString& Text) {
    THWStringList* List = CurrentList();
    return List != nullptr ? List->GetString(Text) : Text;
}

UnicodeString THWInfoDBImpl::GetStringByID(uint32_t Hash) {
    THWStringList* List = CurrentList();
    return List != nullptr ? List->GetStringByHash(Hash) : HashToStr(Hash);
}

UnicodeString THWInfoDBImpl::TranslateText(const UnicodeString& Text, const UnicodeString& VariablePart) {
    const UnicodeString Translated = GetLangString(Text);
    if (Translated != Text)
        return Translated;
    if (!VariablePart.empty()) {
        const size_t At = Text.find(VariablePart);
        if (At != UnicodeString::npos) {
            UnicodeString Pattern = Text;
            Pattern.replace(At, VariablePart.size(), u"*");
            const UnicodeString PatternText = GetLangString(Pattern);
            if (PatternText != Pattern)
                return PatternText;
        }
    }
    return Text;
}

} // namespace Hwinfo_ns
