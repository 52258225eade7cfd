// TStringParser: the expression language of the hardware definitions, the XML-declared classes and
// the project objects. Values are 32-bit signed integers; 0x7FFFFFFF is undefined. Names are looked
// up in a context object (properties, hardware records, part constants, objects by unique name).
#pragma once

#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/UnicodeString.h"

#include <cstddef>
#include <cstdint>

namespace Hwinfo_ns {

// Makes ExpandVariables leave its '$'-functions alone.
inline constexpr uint32_t spfNoFunctions = 0x20000000;
// Added by "IMPORTED" to the flags of its argument's evaluation.
inline constexpr uint32_t spfImported = 0x80000000;
// Assignments may write the context object only ("P", "$CONTEXT.P"); "Obj.P" is refused with -1.
inline constexpr uint32_t spfAssignContextOnly = 0x40000000;
// No assignment at all: ":" is not applied and yields 0x7FFFFFFF. The attribute readers of the XML
// import and every condition evaluate with it.
inline constexpr uint32_t spfNoAssign = 0x10000000;

// Limits of one evaluation: the nesting of brackets, "$IMPORTED" and expansions, and the length of
// a caller's text (longer texts give 0x7FFFFFFF or come back unexpanded).
inline constexpr int StringParserMaxDepth = 64;
inline constexpr size_t StringParserMaxTextLength = 4096;

// What BuildValueList asks of a provider: the object a (key, value) pair names, or null.
class IHWValueListProvider {
public:
    virtual IVAQClass* LookupValueObject(const UnicodeString& Key, int32_t Value) = 0;

protected:
    ~IHWValueListProvider() = default;
};

using THWValueListKeyFunc = UnicodeString (*)(const UnicodeString& Key);
using THWValueListQualifierFunc = bool (*)(const UnicodeString& Prefix);

// How names reach a project object that configures a hardware part: when the context is one, its
// constant of the key (GetConst with the default 0x7FFFFFFF and flags 0) goes into Value and the
// answer is true; otherwise false. The project model sets it; without it no context is such an object.
using THWConfigPartConstFunc = bool (*)(IVAQClass* Context, const UnicodeString& Key, int32_t& Value);

// While it is open, keeps the first operand that an evaluation on this thread could not read: a
// '$'-name that names nothing, or a number that does not convert. Such an operand makes the value
// 0x7FFFFFFF; the attribute readers of the import report it. Watches nest; the innermost hears.
class TUndefinedOperandWatch {
public:
    TUndefinedOperandWatch() noexcept;
    ~TUndefinedOperandWatch();
    TUndefinedOperandWatch(const TUndefinedOperandWatch&) = delete;
    TUndefinedOperandWatch& operator=(const TUndefinedOperandWatch&) = delete;

    bool Met() const noexcept { return FMet; }
    // The first operand met, as the expression wrote it.
    const UnicodeString& First() const noexcept { return FFirst; }
    // Called by the evaluator; nothing happens without an open watch.
    static void Note(std::u16string_view Operand);

private:
    TUndefinedOperandWatch* FOuter;
    UnicodeString FFirst;
    bool FMet = false;
};

class TStringParser {
public:
    TStringParser() = default;
    ~TStringParser();

    // The value of the expression, or 0x7FFFFFFF.
    static int32_t Evaluate(IVAQClass* Context, const UnicodeString& Text,
                            const UnicodeString& Namespace = UnicodeString(), uint32_t Flags = 0);
    // The text with its functions, index brackets and variables expanded.
    static UnicodeString ExpandVariables(IVAQClass* Context, const UnicodeString& Text,
                                         const UnicodeString& Namespace = UnicodeString(), uint32_t Flags = 0);
    // The numeric value of one name; Alternative selects a part of a '~'-separated name.
    static bool GetValue(UnicodeString Name, int32_t& Value, IVAQClass* Context, int Alternative = 0,
                         uint32_t Flags = 0);
    // The text value of the property one name names.
    static bool Get(UnicodeString Name, UnicodeString& Text, IVAQClass* Context, int Alternative = 0,
                    uint32_t Flags = 0);
    // The ":" operator: writes the value to the named property; answers the status of the write.
    static int32_t Assign(UnicodeString Target, int32_t Value, IVAQClass* Context);
    // The same under evaluation flags: spfAssignContextOnly refuses other objects (-1),
    // spfNoAssign every write (0x7FFFFFFF).
    static int32_t Assign(UnicodeString Target, int32_t Value, IVAQClass* Context, uint32_t Flags);
    // Splits a dotted name into the object it names (by unique name, "$CONTEXT" for the context)
    // and the rest. A "$CONTEXT" name without a block-object context leaves Context null and
    // Name empty.
    static void ResolveContext(UnicodeString& Name, IVAQClass*& Context, UnicodeString& ContextName);
    static bool SelectAlternative(UnicodeString& Name, int N);
    // Positions are 1-based, as in the texts they index.
    static UnicodeString ExtractRun(const UnicodeString& Text, int& Position, const char16_t* Set);
    static UnicodeString ExtractBracketed(const UnicodeString& Text, int& Position, char16_t Open, char16_t Close);
    static bool IsUndefined(const TKindedValue& Value) noexcept { return Value.Value == HWUndefined; }
    // One list entry per name of a delimited list; answers the number of entries.
    static int32_t BuildValueList(const UnicodeString& Text, TObjectsList* List, IVAQClass* Context, char16_t Delimiter,
                                  const UnicodeString& Prefix, bool Sorted, IHWValueListProvider* Provider = nullptr,
                                  THWValueListKeyFunc KeyFunc = nullptr,
                                  THWValueListQualifierFunc QualifierFunc = nullptr);
    // The operator table is built once and never released; kept for callers that release it.
    static void ReleaseOperatorMap();

    static void SetConfigPartLookup(THWConfigPartConstFunc Lookup) noexcept;
    static THWConfigPartConstFunc GetConfigPartLookup() noexcept;
};

} // namespace Hwinfo_ns
