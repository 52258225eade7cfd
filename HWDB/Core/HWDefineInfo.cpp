// THWDefine and THWDefines: defines, their lookups by name and the namespace index.
#include "HWDB/Core/HWDefineInfo.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <ostream>
#include <string_view>
#include <vector>

namespace Hwinfo_ns {

namespace {
constexpr uint32_t LogConstNotDefined = 0x1000;

// The text before the first '.', or empty when there is none.
UnicodeString NamespaceOf(const UnicodeString& FullName) {
    const size_t Dot = FullName.find(u'.');
    return Dot == UnicodeString::npos ? UnicodeString() : UnicodeString(FullName.substr(0, Dot));
}
} // namespace

// ---------------------------------------------------------------------------------------------
// THWDefine

THWDefine::THWDefine(IBlockObject* Parent) : THWInfo(Parent), FValName(this) {}

UnicodeString THWDefine::GetDisplayName() {
    return Platform::Format(u"%s: %d", FValName.GetText(), FValue);
}

int16_t THWDefine::DoIOObject(TBlockFilter* Filter) {
    AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"ValName", FValName, nullptr);
    uint32_t Value = static_cast<uint32_t>(FValue);
    Filter->DoIO(u"Value", Value);
    FValue = static_cast<int32_t>(Value);
    FinishIOJob(Filter);
    return Filter->GetResult();
}

bool THWDefine::IsInNamespace(const UnicodeString& Namespace) {
    return IsInUpperNamespace(Namespace.UpperCase());
}

bool THWDefine::IsInUpperNamespace(std::u16string_view UpperNamespace) const noexcept {
    // Compared in place: the namespace queries walk every define of a data set.
    const std::u16string_view Name(FValName.c_str(), static_cast<size_t>(FValName.Length()));
    if (UpperNamespace.empty())
        return Name.substr(0, Name.find(u'\0')).find(u'.') == std::u16string_view::npos;
    // The namespace and a '.' begin the name: only the namespace's length of the name is read. That '.' is the
    // name's first unless the namespace holds one (or a zero, before which the name's text ends).
    if (Name.size() <= UpperNamespace.size() || Name[UpperNamespace.size()] != u'.' ||
        Name.compare(0, UpperNamespace.size(), UpperNamespace) != 0)
        return false;
    return UpperNamespace.find_first_of(std::u16string_view(u".\0", 2)) == std::u16string_view::npos;
}

void THWDefine::SetDefine(const UnicodeString& Name, int32_t Value) {
    const UnicodeString Normalised = NormaliseHWName(Name);
    FValName.SetText(Normalised);
    FValue = Value;
    SetID(HashNormalisedName(Normalised), Bo_ns::sidNotify);
}

// ---------------------------------------------------------------------------------------------
// THWDefines

THWDefines::THWDefines(IBlockObject* Parent, uint32_t ID, const char16_t* Name)
    : THWDBObjectVector(&THWDefine::ClassID, Parent, ID, Name, 0) {}

THWDefine* THWDefines::FindDefine(const UnicodeString& Name) {
    IBlockObject* Found = GetByIDFast(HWStringHash(Name));
    return Found != nullptr ? dynamic_cast<THWDefine*>(Found) : nullptr;
}

THWDefine* THWDefines::AddDefine(const UnicodeString& Name, int32_t Value) {
    auto* Define = dynamic_cast<THWDefine*>(Add(Bo_ns::InvalidIndex));
    if (Define == nullptr)
        return nullptr;
    Define->SetDefine(Name, Value);
    // A new define enters the value table of its namespace at once, as a loaded one does.
    const UnicodeString FullName = Define->GetName();
    const UnicodeString Namespace = NamespaceOf(FullName);
    if (!Namespace.empty()) {
        std::lock_guard<std::mutex> Guard(FIndexLock);
        FNamespaces[Namespace].emplace(static_cast<uint32_t>(Value), FullName);
    }
    if (IHWInfoDB* Database = Define->GetHWInfoDB())
        Database->HashStrRegister(Define->GetID(), FullName);
    return Define;
}

bool THWDefines::HasDefine(const UnicodeString& Name) {
    if (!Name.empty() && Name[0] == u'*')
        return true;
    return FindDefine(Name) != nullptr;
}

bool THWDefines::IsDefined(const UnicodeString& Name) {
    if (!Name.empty() && Name[0] == u'*')
        return true;
    THWDefine* Define = FindDefine(Name);
    return Define != nullptr && Define->GetValue() != HWUndefined;
}

int32_t THWDefines::GetConstValue(const UnicodeString& Name) {
    if (THWDefine* Define = FindDefine(Name))
        return Define->GetValue();
    VAQLog(LogConstNotDefined, u"CONST \"%s\" not defined!\n", UnicodeString(StripDollars(Name)));
    return 0;
}

bool THWDefines::IsValueInNamespace(const UnicodeString& Namespace, uint32_t Value) {
    std::lock_guard<std::mutex> Guard(FIndexLock);
    const TNamespace& Entry = FNamespaces[Namespace.UpperCase()];
    return Entry.count(Value) != 0;
}

UnicodeString THWDefines::GetValueName(const UnicodeString& Namespace, uint32_t Value) {
    std::lock_guard<std::mutex> Guard(FIndexLock);
    const TNamespace& Entry = FNamespaces[Namespace.UpperCase()];
    const auto Found = Entry.find(Value);
    return Found != Entry.end() ? Found->second : UnicodeString(u"ID_UNDEFINED");
}

void THWDefines::DumpNamespaces(std::ostream& Out) {
    std::lock_guard<std::mutex> Guard(FIndexLock);
    Out << "\nKnown constants, related to namespaces:\n";
    for (const auto& [Name, Values] : FNamespaces) {
        Out << Platform::Format(u"\"%s\" : (%d) = ", Name, static_cast<int32_t>(Values.size())).ToUtf8();
        for (const auto& [Value, FullName] : Values)
            Out << Platform::Format(u"%s = %d, ", FullName, static_cast<int32_t>(Value)).ToUtf8();
        Out << "\n";
    }
}

void THWDefines::RebuildNamespaces() {
    std::vector<THWDefine*> Defines;
    {
        Vaqutil_ns::TBAutoLock Lock(this, 0, "THWDefines::RebuildNamespaces");
        for (IBlockObject* Element : FElements)
            if (auto* Define = dynamic_cast<THWDefine*>(Element))
                Defines.push_back(Define);
    }
    if (Defines.empty())
        return;
    IHWInfoDB* Database = Defines.front()->GetHWInfoDB();
    for (THWDefine* Define : Defines) {
        const UnicodeString FullName = Define->GetName();
        const UnicodeString Namespace = NamespaceOf(FullName);
        if (!Namespace.empty()) {
            std::lock_guard<std::mutex> Guard(FIndexLock);
            FNamespaces[Namespace][static_cast<uint32_t>(Define->GetValue())] = FullName;
        }
        if (Database != nullptr)
            Database->HashStrRegister(Define->GetID(), FullName);
    }
}

} // namespace Hwinfo_ns
