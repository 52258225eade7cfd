// TStringParser: names in expressions: their values, texts and contexts, the assignment operator and value lists.
#include "HWDB/Expr/StringParser.h"

#include "HWDB/Core/HWConfigControlActionIntf.h"
#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Expr/StringParserText.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/UniqueNames.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <vector>

namespace Hwinfo_ns {

using namespace StringParserDetail;

namespace {

std::atomic<THWConfigPartConstFunc> ConfigPartLookup{nullptr};

constexpr std::u16string_view ContextMarker = u"$CONTEXT";

bool StartsWithContextMarker(std::u16string_view Name) {
    if (Name.size() < ContextMarker.size())
        return false;
    return UnicodeString(Name.substr(0, ContextMarker.size())).UpperCase() == ContextMarker;
}

UnicodeString Stripped(const UnicodeString& Name) {
    return UnicodeString(StripDollars(Name));
}

// Rebuilds a dotted name whose parts index child vectors (NAME[N]) into the unique names of the
// elements they select.
UnicodeString ResolveIndexedParts(const UnicodeString& ContextName) {
    UnicodeString Path;
    size_t Start = 0;
    while (true) {
        const size_t Dot = ContextName.find(u'.', Start);
        UnicodeString Part = ContextName.substr(Start, Dot == UnicodeString::npos ? UnicodeString::npos : Dot - Start);
        const size_t Bracket = Part.find(u'[');
        if (Bracket != UnicodeString::npos) {
            const UnicodeString Name = Part.substr(0, Bracket);
            int32_t Index = HWUndefined;
            const size_t NumberEnd = RunEnd(Part, Bracket + 1, ccNumber);
            if (!ConvertNumber(std::u16string_view(Part).substr(Bracket + 1, NumberEnd - Bracket - 1), Index))
                Index = HWUndefined;
            Part = Name;
            IBlockObject* Owner = Path.empty() ? nullptr : Bo_ns::GetBlockObjectByUniqueName(Path);
            Bo_ns::IBOBaseVector* Vector = Owner != nullptr ? Owner->GetChildByElemName(Name) : nullptr;
            if (Vector != nullptr && static_cast<uint32_t>(Index) < Vector->Size()) {
                if (IBlockObject* Element = Vector->GetByIndex(static_cast<uint32_t>(Index))) {
                    const UnicodeString Full = Element->GetFullUniqueName(nullptr, nullptr);
                    const size_t LastDot = Full.rfind(u'.');
                    Path = LastDot == UnicodeString::npos ? UnicodeString() : Full.substr(0, LastDot);
                    Part = Element->GetUniqueName(nullptr, nullptr);
                } else {
                    Part = Name + IntToStr(static_cast<uint32_t>(Index));
                }
            }
        }
        Path = Path.empty() ? Part : Path + u"." + Part;
        if (Dot == UnicodeString::npos)
            break;
        Start = Dot + 1;
    }
    return Path;
}

// ResolveContext, answering false for a "$CONTEXT" name without a block-object context.
bool ResolveNameContext(UnicodeString& Name, IVAQClass*& Context, UnicodeString& ContextName) {
    if (StartsWithContextMarker(Name)) {
        auto* Block = dynamic_cast<IBlockObject*>(Context);
        Context = nullptr;
        if (Block == nullptr) {
            // Without an object of its own the rest of the name would be read from the root of
            // the unique names: some other object.
            ContextName.clear();
            Name.clear();
            return false;
        }
        ContextName.erase(0, std::min<size_t>(ContextName.size(), ContextMarker.size() + 1));
        const UnicodeString Full = Block->GetFullUniqueName(nullptr, nullptr);
        if (!Full.empty())
            ContextName = Full + u"." + ContextName;
    }
    if (ContextName.find(u'[') != UnicodeString::npos)
        ContextName = ResolveIndexedParts(ContextName);
    const size_t Dots = static_cast<size_t>(std::count(ContextName.begin(), ContextName.end(), u'.'));
    ContextName = Stripped(ContextName);
    if (ContextName.find(u'.') != UnicodeString::npos) {
        ContextName.erase(ContextName.rfind(u'.'));
        const size_t NameDot = Name.rfind(u'.');
        if (NameDot != UnicodeString::npos)
            Name.erase(0, NameDot + 1);
        for (size_t K = 0; K < Dots; ++K) {
            if (IBlockObject* Found = Bo_ns::GetBlockObjectByUniqueName(ContextName)) {
                Context = dynamic_cast<IVAQClass*>(Found);
                ContextName.clear();
                break;
            }
            const size_t Last = ContextName.rfind(u'.');
            if (Last == UnicodeString::npos)
                break; // nothing left to move: the same look-up again would answer the same
            Name = ContextName.substr(Last + 1) + u"." + Name;
            ContextName.erase(Last);
        }
    } else if (ContextName.find(u'[') == UnicodeString::npos) {
        ContextName.clear();
    }
    return true;
}

// The record's define of the key (HWUndefined when it has none) into Value, with the trace line
// that names the text as passed.
int32_t RecordDefine(IHWInfo* Record, const UnicodeString& Key, const UnicodeString& Passed, int32_t& Value) {
    IHWInfoDB* Database = GetHWInfoDBPtr();
    const uint32_t Hash = Database != nullptr ? Database->StrToHash(Key) : HWStringHash(Key);
    const TKindedValue Found = Record->GetDefineByHash2(Hash);
    Value = Found.Kind != hkvNone ? Found.Value : HWUndefined;
    VAQLog(LogValueTrace, u"Get: Object Resource = %d (0x%08x) (Resource: %s)", Value, static_cast<uint32_t>(Value),
           Passed);
    return Value;
}

// The text of a record for the failure lines of Assign: the action's record text, else "(NULL)".
UnicodeString RecordTextOf(IHWConfigControlAction* Action) {
    if (Action != nullptr)
        if (IHWInfo* Record = Action->GetHWInfo())
            return Record->GetDisplayName();
    return u"(NULL)";
}

} // namespace

UnicodeString StringParserDetail::ClassNameOf(IVAQClass* Object) {
    if (Object == nullptr)
        return u"(NULL)";
    if (auto* Block = dynamic_cast<IBlockObject*>(Object))
        return Block->GetClassName();
    const char* Mangled = typeid(*Object).name();
    int Status = 0;
    std::unique_ptr<char, void (*)(void*)> Demangled(abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status),
                                                     std::free);
    return UnicodeString::FromAnsi(Status == 0 && Demangled ? Demangled.get() : Mangled);
}

void TStringParser::SetConfigPartLookup(THWConfigPartConstFunc Lookup) noexcept {
    ConfigPartLookup.store(Lookup);
}

THWConfigPartConstFunc TStringParser::GetConfigPartLookup() noexcept {
    return ConfigPartLookup.load();
}

void TStringParser::ResolveContext(UnicodeString& Name, IVAQClass*& Context, UnicodeString& ContextName) {
    ResolveNameContext(Name, Context, ContextName);
}

bool TStringParser::GetValue(UnicodeString Name, int32_t& Value, IVAQClass* Context, int Alternative, uint32_t Flags) {
    if (!SelectAlternative(Name, Alternative))
        return false;
    const UnicodeString Passed = Name;
    if (int32_t Number = 0; ConvertNumber(Name, Number)) {
        Value = Number;
        VAQLog(LogValueTrace, u"Get: Native Number = %d (0x%08x)", Value, static_cast<uint32_t>(Value));
        return true;
    }
    UnicodeString ContextName = Name;
    if (!ResolveNameContext(Name, Context, ContextName))
        return false;
    if (Name == u"OBJECTID" && !ContextName.empty()) {
        // The named object was not found: the context is not that object, and it has no id.
        Value = HWUndefined;
        VAQLog(LogValueTrace, u"Get: ObjectID = %d (0x%08x) (Object: %s)", Value, static_cast<uint32_t>(Value),
               ContextName);
        return false;
    }
    if (Context != nullptr && Name == u"OBJECTID") {
        Value = HWUndefined;
        if (auto* Block = dynamic_cast<IBlockObject*>(Context)) {
            Value = static_cast<int32_t>(Block->GetID());
            VAQLog(LogValueTrace, u"Get: ObjectID = %d (0x%08x)", Value, static_cast<uint32_t>(Value));
        }
        return true;
    }
    if (Name == u"OBJECTEXISTS") {
        // A name left in ContextName is an object that was not found; the context is not that object.
        Value = Context != nullptr && ContextName.empty() ? 1 : 0;
        VAQLog(LogValueTrace, u"Get: ObjectExists = %d (0x%08x) (Object: %s)", Value, static_cast<uint32_t>(Value),
               ContextName);
        return true;
    }
    Name = Stripped(Name);
    if (auto* Properties = dynamic_cast<IVAQPropertyManager*>(Context)) {
        for (const UnicodeString& Candidate : {Name, Stripped(Passed)}) {
            if (!Candidate.empty() && Properties->HasProperty(Candidate, true)) {
                Value = Properties->GetPropValue<int32_t>(Candidate);
                VAQLog(LogValueTrace, u"Get: Property Value = %d (0x%08x) (Property: %s)", Value,
                       static_cast<uint32_t>(Value), Passed);
                return true;
            }
        }
    }
    if (auto* Record = dynamic_cast<IHWInfo*>(Context)) {
        UnicodeString Key;
        if (!ContextName.empty()) {
            Key = ContextName + u"." + Name;
        } else {
            IHWInfoRoot* Root = Record->GetDSRoot();
            Key = (Root != nullptr && Root->HasConst(Name)) ? Name : UnicodeString(u"RESOURCE." + Name);
        }
        return RecordDefine(Record, Key, Passed, Value) != HWUndefined;
    }
    if (THWConfigPartConstFunc Lookup = ConfigPartLookup.load(); Lookup != nullptr && Context != nullptr) {
        const UnicodeString Key = ContextName.empty() ? Name : UnicodeString(ContextName + u"." + Name);
        int32_t Const = HWUndefined;
        if (Lookup(Context, Key, Const)) {
            Value = Const;
            VAQLog(LogValueTrace, u"Get: PartInfo Const = %d (0x%08x) (Resource: %s)", Value,
                   static_cast<uint32_t>(Value), Passed);
            return true;
        }
    }
    return false;
}

bool StringParserDetail::EvaluateDollarName(IVAQClass* Context, std::u16string_view Text,
                                            const UnicodeString& Namespace, int32_t& Value) {
    constexpr size_t MaxName = 64;
    if (Context == nullptr || Namespace.empty() || Text.size() < 2 || Text.size() > MaxName || Text[0] != u'$')
        return false;
    const auto Letter = [](char16_t C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_'; };
    const auto Digit = [](char16_t C) { return C >= u'0' && C <= u'9'; };
    const std::u16string_view Name = Text.substr(1);
    if (!Letter(Name[0]) || !std::all_of(Name.begin(), Name.end(), [&](char16_t C) { return Letter(C) || Digit(C); }))
        return false;
    if (!std::all_of(Namespace.begin(), Namespace.end(),
                     [&](char16_t C) { return (C >= u'A' && C <= u'Z') || C == u'_' || Digit(C); }))
        return false;
    // Names that expansion or evaluation treat as functions or as values of their own.
    const std::u16string_view Function = Name.substr(0, RunEnd(Name, 0, ccFunction));
    for (std::u16string_view Special : {u"CALC", u"STRTOID", u"IDTOSTR", u"IMPORTED", u"ABS", u"OBJECTID"})
        if (Function == Special)
            return false;
    if (Name == u"OBJECTEXISTS")
        return false;
    int32_t Number = 0;
    if (ConvertNumber(Text, Number) || ChoosesOperator(Text))
        return false;
    const UnicodeString Passed = u"$" + Namespace + u"." + UnicodeString(Name);
    // Both are ASCII here: the marker is compared without making upper-case copies.
    const auto Marked = [](std::u16string_view Candidate) {
        if (Candidate.size() < ContextMarker.size())
            return false;
        for (size_t K = 0; K < ContextMarker.size(); ++K) {
            const char16_t C = Candidate[K];
            if ((C >= u'a' && C <= u'z' ? static_cast<char16_t>(C - u'a' + u'A') : C) != ContextMarker[K])
                return false;
        }
        return true;
    };
    if (Marked(Passed) || Marked(Text))
        return false;
    auto* Properties = Bo_ns::MemoCast<IVAQPropertyManager>(Context);
    auto* Record = Bo_ns::MemoCast<IHWInfo>(Context);
    if (Properties == nullptr || Record == nullptr || Properties->HasProperty(Name, true))
        return false;
    if (Bo_ns::GetBlockObjectByUniqueName(Namespace) != nullptr)
        return false;
    // "<namespace>.Name" is a property only through a property named like the namespace, looked
    // for in the same managers: without one, the dotted name is not asked for at every level.
    const UnicodeString Key = Passed.substr(1);
    if (Properties->HasProperty(Namespace, true) && Properties->HasProperty(Key, true))
        return false;
    if (RecordDefine(Record, Key, Passed, Value) == HWUndefined)
        TUndefinedOperandWatch::Note(Text);
    return true;
}

bool TStringParser::Get(UnicodeString Name, UnicodeString& Text, IVAQClass* Context, int Alternative, uint32_t) {
    if (!SelectAlternative(Name, Alternative))
        return false;
    const UnicodeString Passed = Name;
    UnicodeString ContextName = Name;
    if (!ResolveNameContext(Name, Context, ContextName))
        return false;
    Name = Stripped(Name);
    auto* Properties = dynamic_cast<IVAQPropertyManager*>(Context);
    if (Name.empty() || Properties == nullptr || !Properties->HasProperty(Name, true))
        return false;
    Text = Properties->GetPropText(Name, nullptr, u"");
    VAQLog(LogTextTrace, u"%s <%s>(Property) = <%s>", u"TStringParser::Get", Passed, Text);
    return true;
}

int32_t TStringParser::Assign(UnicodeString Target, int32_t Value, IVAQClass* Context) {
    return Assign(std::move(Target), Value, Context, 0);
}

int32_t TStringParser::Assign(UnicodeString Target, int32_t Value, IVAQClass* Context, uint32_t Flags) {
    if ((Flags & spfNoAssign) != 0) {
        VAQLog(LogFailure, u"TStringParser: assignment to %s not allowed here", Target);
        return HWUndefined;
    }
    UnicodeString Property;
    if (StartsWithContextMarker(Target)) {
        const size_t Dot = Target.find(u'.');
        Property = Dot == UnicodeString::npos ? UnicodeString() : Target.substr(Dot + 1);
    } else if (const size_t Dot = Target.rfind(u'.'); Dot != UnicodeString::npos) {
        const UnicodeString ObjectName = Target.substr(0, Dot);
        Property = Target.substr(Dot + 1);
        if ((Flags & spfAssignContextOnly) != 0) {
            VAQLog(LogFailure, u"Error: Cannot assign (%d) to (%s): only the context object may be written here", Value,
                   Target);
            return -1;
        }
        IBlockObject* Found = Bo_ns::GetBlockObjectByUniqueName(ObjectName);
        Context = Found != nullptr ? dynamic_cast<IVAQClass*>(Found) : nullptr;
        if (Found == nullptr) {
            VAQLog(LogFailure, u"No Context found with name: %s", ObjectName);
            return -1;
        }
    } else {
        Property = Target;
    }

    int32_t Status = 0;
    auto* Properties = dynamic_cast<IVAQPropertyManager*>(Context);
    auto* Action = dynamic_cast<IHWConfigControlAction*>(Context);
    if (Properties != nullptr) {
        if (Action != nullptr) {
            Status = Action->SetControlProperty(Property, &Value);
        } else {
            Property = Stripped(Property);
            Status = Properties->SetPropValue<int32_t>(Property, Value);
        }
        const UnicodeString ClassName = ClassNameOf(Context);
        switch (Status) {
        case -3:
            VAQLog(LogFailure, u"Error: Cannot assign (%d) to (%s.%s). Property is read only!", Value, ClassName,
                   Property);
            break;
        case -2:
            VAQLog(LogFailure, u"Error: %d is out of range for '%s' in '%s' [class: %s]", Value, Target,
                   RecordTextOf(Action), ClassName);
            break;
        case -1: {
            UnicodeString Line = Platform::Format(u"Error: '%s' is not a field of '%s' [class: %s]. Fields are: ",
                                                  Target, RecordTextOf(Action), ClassName);
            Properties->ListProperties(Line);
            VAQLog(LogFailure, u"%s", Line);
            break;
        }
        default:
            break;
        }
    }
    VAQLog(LogValueTrace, u"Set: Value = %d (0x%08x) (Identifier: %s)", Value, static_cast<uint32_t>(Value), Property);
    return Status;
}

int32_t TStringParser::BuildValueList(const UnicodeString& Text, TObjectsList* List, IVAQClass* Context,
                                      char16_t Delimiter, const UnicodeString& Prefix, bool Sorted,
                                      IHWValueListProvider* Provider, THWValueListKeyFunc KeyFunc,
                                      THWValueListQualifierFunc QualifierFunc) {
    // The items of a delimited text: an item ends at the delimiter or at a blank or control
    // character; blanks between items are skipped.
    std::vector<UnicodeString> Items;
    {
        const auto IsSpace = [](char16_t C) { return C <= u' '; };
        size_t P = 0;
        while (P < Text.size() && IsSpace(Text[P]))
            ++P;
        while (P < Text.size()) {
            const size_t Start = P;
            while (P < Text.size() && !IsSpace(Text[P]) && Text[P] != Delimiter)
                ++P;
            Items.emplace_back(Text.substr(Start, P - Start));
            while (P < Text.size() && IsSpace(Text[P]))
                ++P;
            if (P < Text.size() && Text[P] == Delimiter) {
                if (P + 1 == Text.size())
                    Items.emplace_back();
                do
                    ++P;
                while (P < Text.size() && IsSpace(Text[P]));
            }
        }
    }
    if (Sorted)
        std::stable_sort(Items.begin(), Items.end(),
                         [](const UnicodeString& A, const UnicodeString& B) { return A.UpperCase() < B.UpperCase(); });

    const UnicodeString Dotted = Prefix.empty() ? Prefix : UnicodeString(Prefix + u".");
    if (List != nullptr)
        List->SetMode(64);
    int32_t Count = 0;
    for (const UnicodeString& Raw : Items) {
        UnicodeString Item = Stripped(Raw.Trim());
        if (Item.empty())
            continue;
        ++Count;
        const size_t Dot = Item.find(u'.');
        const bool Qualified =
            Dot != UnicodeString::npos && (QualifierFunc == nullptr || QualifierFunc(Item.substr(0, Dot)));
        if (!Qualified)
            Item = Dotted + Item;

        int32_t ID = HWAttrAbsent;
        int32_t Tag = 0;
        IVAQClass* Object = nullptr;
        if (GetValue(Item, ID, Context, 0, 0)) {
            if (!GetValue(Item, Tag, Context, 1, 0))
                Tag = 0;
            if (Provider != nullptr) {
                const size_t KeyDot = Item.find(u'.');
                UnicodeString Key = KeyDot == UnicodeString::npos ? UnicodeString() : Item.substr(0, KeyDot);
                if (KeyFunc != nullptr && KeyDot != UnicodeString::npos)
                    Key = KeyFunc(Key);
                Object = Provider->LookupValueObject(Key, ID);
            }
        } else {
            ID = HWAttrAbsent;
        }
        if (List != nullptr)
            List->push_back(
                Object != nullptr
                    ? Bo_ns::TListObject(Object, static_cast<uint32_t>(ID), Item, static_cast<uint32_t>(Tag))
                    : Bo_ns::TListObject(static_cast<uint32_t>(ID), Item, static_cast<uint32_t>(Tag)));
    }
    return Count;
}

} // namespace Hwinfo_ns
