// The expression engine's interfaces: the element and arena interfaces, the parser's interface, the flags of
// evaluation and printing, the result codes and the element kinds.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQPropertyData.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Bo_ns {
class IVAQClass;
class TObjectsList;
} // namespace Bo_ns

namespace Vaqparser {

using Bo_ns::IVAQClass;
using Bo_ns::TObjectsList;
using Bo_ns::TVAQPropertyData;

// Flags of evaluation and printing (callers pass 0 unless they need one).
constexpr uint32_t vpfStringMode = 0x01000000; // identifiers give their text, string literals and other text themselves
constexpr uint32_t vpfPrintCalls = 0x20000000; // every function prints as a call: name, "(", argument, ")"
constexpr uint32_t vpfPrintNames = 0x00800000; // identifiers print as "$" and their name instead of their value

// Result codes of an evaluation; every code but vprSuccess means false or no value.
constexpr uint8_t vprSuccess = 1;
constexpr uint8_t vprImported = 250;      // success of a function whose row carries this code
constexpr uint8_t vprOperandFailed = 251; // an operand of an operator failed
constexpr uint8_t vprUnresolved = 255;    // an identifier was not resolved; also: no tree

// Kinds of the elements; a kind mask holds bit (1 << kind).
enum : uint8_t {
    vekParser = 0,
    vekGroup = 1, // bracketed group
    vekExpression = 2,
    vekOperator = 3,
    vekFunction = 4,
    vekIdentifier = 5,
    vekLiteral = 6,
    vekWhitespace = 7, // other text
    vekReference = 8,
    vekStringLiteral = 9,
};

// The value EvaluateInt answers for no value, and the start value of an identifier.
constexpr int32_t VAQParserNoValue = 0x7FFFFFFF;

// Bytes of a parser's arena (every element of its tree lies there), characters of its print buffer with the
// terminating zero, and the longest text it parses.
constexpr size_t VAQParserArenaSize = 128 * 1024;
constexpr size_t VAQParserPrintChars = 4096;
constexpr size_t VAQParserMaxText = 65535;
// Parsers that elements may open inside each other on one thread.
constexpr int32_t VAQParserMaxNesting = 16;

class IVAQParserAlloc;

// Every element of a tree, and the parser as the owner of its root.
class IVAQParserBase {
public:
    virtual ~IVAQParserBase() = default;
    virtual uint8_t GetKind() const = 0;
    // Where the element's text begins in the parsed text, and its characters.
    virtual const char16_t* GetText() const = 0;
    virtual int32_t GetLength() const = 0;
    // Evaluates the element into the value; Text is an object name that identifiers use instead of their object
    // part (empty: none).
    virtual uint8_t Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) = 0;
    // Appends an entry for each identifier, literal, other text or string literal whose kind bit is in the mask.
    virtual void Collect(TObjectsList& List, uint32_t KindMask) = 0;
    virtual IVAQClass* ResolveContext(IVAQClass* Context, std::u16string_view ObjectText) = 0;
    virtual IVAQParserBase* GetOwner() const = 0;
    virtual int32_t CountChildren(uint32_t KindMask) const = 0;
    virtual IVAQParserBase* ChildAt(int32_t Index, uint32_t KindMask) const = 0;
    virtual int32_t GetDepth() const = 0;
    // Appends the element's printed form to Out and answers the characters appended.
    virtual int32_t Print(UnicodeString& Out, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) = 0;
    virtual IVAQParserAlloc* GetAllocator() const = 0;
};

// The arena of one parser. Alloc answers null, and the arena counts as exhausted, when a block does not fit;
// the tree being built then stops growing and Parse fails.
class IVAQParserAlloc {
public:
    virtual void* Alloc(size_t Size) = 0;
    virtual bool Exhausted() const = 0;

protected:
    ~IVAQParserAlloc() = default;
};

// The parser's primary interface.
class IVAQParser {
public:
    // Prints into the parser's buffer (at most VAQParserPrintChars - 1 characters) and answers it.
    virtual const char16_t* PrintToBuffer(IVAQClass* Context, std::u16string_view Text, uint32_t Flags) = 0;
    // The integer of a successful evaluation, else VAQParserNoValue.
    virtual int32_t EvaluateInt(IVAQClass* Context, std::u16string_view Text, uint32_t Flags) = 0;
    virtual ~IVAQParser() = default;
    virtual int32_t Reserved3() const = 0;
    virtual void CollectNames(TObjectsList* List, uint32_t KindMask) = 0;
    virtual IVAQClass* ResolveContext(IVAQClass* Context, std::u16string_view ObjectText) = 0;
    virtual uint8_t ParseAndEvaluate(const char16_t* Text, IVAQClass* Context) = 0;
    virtual uint8_t Evaluate(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) = 0;
    virtual int32_t Print(UnicodeString& Out, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) = 0;
    // Replaces the tree by one of the text (zero-terminated; it must outlive the tree).
    virtual bool Parse(const char16_t* Text) = 0;
    virtual const char16_t* GetName() const = 0;
    virtual int32_t GetNameLength() const = 0;
    virtual int32_t GetDepth() const = 0;
    virtual IVAQParserAlloc* GetAllocator() const = 0;
    virtual int32_t Reserved15() const = 0;
    virtual int32_t Reserved16() const = 0;
    virtual IVAQParserBase* GetRoot() const = 0;
    virtual void* Alloc(size_t Size) = 0;
};

} // namespace Vaqparser
