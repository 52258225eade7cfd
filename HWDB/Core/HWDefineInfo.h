// Defines of the hardware definitions: THWDefine (a named integer constant) and THWDefines with its namespace index.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "VAQData/Values/BVarString2.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string_view>

namespace Hwinfo_ns {

// One define: its full name (NAMESPACE.NAME or NAME, without leading '$', upper-cased) and its
// value. Its block id is the string hash of the full name.
class THWDefine : public THWInfo, public IHWDefine {
public:
    static constexpr TVAQClassID ClassID{0x9E8CB84C, 0xD8FF, 0x4711, {0x91, 0x40, 0x1A, 0x00, 0x12, 0xD8, 0x44, 0xF4}};

    explicit THWDefine(IBlockObject* Parent);

    // "%s: %d" with the full name and the value.
    UnicodeString GetDisplayName() override;
    // The block "Values" with "ValName" and "Value".
    int16_t DoIOObject(TBlockFilter* Filter) override;

    IHWInfo* GetHWInfo() override { return this; }
    // The text before the first '.' equals the namespace upper-cased; without '.', the namespace
    // is empty.
    bool IsInNamespace(const UnicodeString& Namespace) override;
    // As IsInNamespace with the namespace already upper-cased (a query over all defines upper-cases it once).
    bool IsInUpperNamespace(std::u16string_view UpperNamespace) const noexcept;

    // Sets the full name (normalised here) and the value, and gives the define the hash of the
    // name as its id.
    void SetDefine(const UnicodeString& Name, int32_t Value);
    UnicodeString GetName() { return FValName.GetText(); }
    int32_t GetValue() const noexcept { return FValue; }
    void SetValue(int32_t Value) noexcept { FValue = Value; }

private:
    int32_t FValue = HWUndefined;
    Bo_ns::TBVarString2 FValName;
};

// The defines of a data set ("Const") with the index from namespace to value to name.
class THWDefines : public THWDBObjectVector, public IHWDefines {
public:
    // Value to name, ascending by value.
    using TNamespace = std::map<uint32_t, UnicodeString>;

    THWDefines(IBlockObject* Parent, uint32_t ID, const char16_t* Name);

    // IHWDefines
    Bo_ns::IBaseObjectVector* GetBaseObjectVector() override { return this; }
    Bo_ns::IBaseObjectVector* GetBaseObjectVector2() override { return this; }
    // Enters an unknown namespace into the index (with no values).
    bool IsValueInNamespace(const UnicodeString& Namespace, uint32_t Value) override;
    void DumpNamespaces(std::ostream& Out) override;
    // A name beginning with '*' counts as present; otherwise a define of the name, whatever its value.
    bool HasDefine(const UnicodeString& Name) override;
    // As HasDefine, and the value is not 0x7FFFFFFF.
    bool IsDefined(const UnicodeString& Name) override;
    // The value of the define (also 0x7FFFFFFF); an unknown name is logged and gives 0.
    int32_t GetConstValue(const UnicodeString& Name) override;
    // The name stored for the value in the upper-cased namespace, or "ID_UNDEFINED"; enters an
    // unknown namespace into the index.
    UnicodeString GetValueName(const UnicodeString& Namespace, uint32_t Value) override;

    // The define of the name, or null.
    THWDefine* FindDefine(const UnicodeString& Name);
    // Appends a define of that name and value.
    THWDefine* AddDefine(const UnicodeString& Name, int32_t Value);
    // Enters every define into the namespace index and the database's hash register.
    void RebuildNamespaces();
    // After loading: RebuildNamespaces.
    void UpgradeAfterRead(TBlockFilter* Filter) override { RebuildNamespaces(); }

private:
    // Guards the index: lookups insert namespaces while other threads read it.
    std::mutex FIndexLock;
    std::map<UnicodeString, TNamespace> FNamespaces;
};

} // namespace Hwinfo_ns
