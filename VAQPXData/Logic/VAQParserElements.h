// The elements of an expression tree (expression, operator, function, identifier, literal, other text, reference,
// string literal), the operator and function tables, the named constants and the scanners of the tokenizer.
#pragma once

#include "VAQPXData/Logic/VAQParserIntf.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

namespace Vaqparser {

// An inline vector of element pointers; an element past the capacity is not added.
template <size_t N>
class TStackVector {
public:
    bool Add(IVAQParserBase* Element) noexcept {
        if (FCount >= N)
            return false;
        FItems[FCount++] = Element;
        return true;
    }
    int32_t Count() const noexcept { return static_cast<int32_t>(FCount); }
    bool Full() const noexcept { return FCount >= N; }
    IVAQParserBase* operator[](size_t Index) const noexcept { return FItems[Index]; }
    IVAQParserBase* const* begin() const noexcept { return FItems; }
    IVAQParserBase* const* end() const noexcept { return FItems + FCount; }

private:
    IVAQParserBase* FItems[N];
    uint32_t FCount = 0;
};

// Children of one expression, elements of one operator.
constexpr size_t VAQParserMaxChildren = 96;
constexpr size_t VAQParserMaxOperands = 4;
// Kinds an operator's reference may stand for: groups, expressions, operators, functions, identifiers, literals
// and references.
constexpr uint32_t VAQParserValueMask = 0x17E;

// Places an element in the arena; null when it does not fit. Elements are never freed one by one: their owner
// runs their destructors.
template <class T, class... A>
T* MakeElement(IVAQParserAlloc* Allocator, A&&... Args) {
    static_assert(alignof(T) <= 8, "the arena hands out blocks on 8-byte boundaries");
    void* Block = Allocator ? Allocator->Alloc(sizeof(T)) : nullptr;
    return Block ? new (Block) T(static_cast<A&&>(Args)...) : nullptr;
}

inline void DestroyElement(IVAQParserBase* Element) noexcept {
    if (Element)
        Element->~IVAQParserBase();
}

// ---- scanners; Limit is the number of characters left to the end of the element's text ----

// Past one character: a backslash and the character after it count as one step (one character when the text ends
// after the backslash); never past End or a terminating zero.
inline const char16_t* SkipChar(const char16_t* At, const char16_t* End) noexcept {
    if (At >= End || *At == 0)
        return At;
    if (*At == u'\\' && At + 1 < End && At[1] != 0)
        return At + 2;
    return At + 1;
}

// Bracket counters keyed by the opening character: "(" ")" and "[" "]" count up and down, the quote toggles. A
// counter that reaches 0 is gone; a negative one stays and makes the count fail.
struct TVAQBracketCounts {
    int32_t Paren = 0;
    int32_t Square = 0;
    int32_t Quote = 0;
    bool Empty() const noexcept { return Paren == 0 && Square == 0 && Quote == 0; }
    bool CountParen(char16_t C) noexcept {
        if (C == u'(')
            ++Paren;
        else if (C == u')')
            --Paren;
        return Paren >= 0;
    }
    bool CountSquare(char16_t C) noexcept {
        if (C == u'[')
            ++Square;
        else if (C == u']')
            --Square;
        return Square >= 0;
    }
    void ToggleQuote(char16_t C) noexcept {
        if (C == u'\'')
            Quote = Quote == 0 ? 1 : 0;
    }
};

// Character sets of the tokenizer (characters below 128 only).
namespace ParserChars {
enum : uint8_t {
    Operator = 0x01,
    Word = 0x02,
    FunctionName = 0x04,
    Identifier = 0x08,
    StringLiteral = 0x10,
    Separator = 0x20,
};
struct TTable {
    uint8_t Bits[128] = {};
    constexpr void Add(const char* Chars, uint8_t Bit) {
        for (; *Chars; ++Chars)
            Bits[static_cast<unsigned char>(*Chars)] |= Bit;
    }
    constexpr TTable() {
        constexpr const char* Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        constexpr const char* Digits = "0123456789";
        Add("+-*/=^:_", Operator);
        Add(Letters, Operator);
        Add(Digits, Word);
        Add(Letters, Word);
        Add("_.", Word);
        Add("$_", FunctionName);
        Add(Letters, FunctionName);
        Add("$_.[](){}", Identifier);
        Add(Letters, Identifier);
        Add(Digits, Identifier);
        Add("_.~!?(')", StringLiteral);
        Add(Letters, StringLiteral);
        Add(Digits, StringLiteral);
        Add(" \t\n[],;+-*/=^:$'", Separator);
    }
};
inline constexpr TTable Table;
inline bool Has(char16_t C, uint8_t Bit) noexcept {
    return C < 128 && (Table.Bits[C] & Bit) != 0;
}
} // namespace ParserChars

inline bool IsOperatorChar(char16_t C) noexcept {
    return ParserChars::Has(C, ParserChars::Operator);
}
inline bool IsWordChar(char16_t C) noexcept {
    return ParserChars::Has(C, ParserChars::Word);
}
inline bool IsFunctionNameChar(char16_t C) noexcept {
    return ParserChars::Has(C, ParserChars::FunctionName);
}
inline bool IsIdentifierChar(char16_t C) noexcept {
    return ParserChars::Has(C, ParserChars::Identifier);
}
inline bool IsStringLiteralChar(char16_t C) noexcept {
    return ParserChars::Has(C, ParserChars::StringLiteral);
}
inline bool IsOtherTextSeparator(char16_t C) noexcept {
    return ParserChars::Has(C, ParserChars::Separator);
}

// What a scan that found no operator leaves for later starts in the same text: where it began (null: nothing kept),
// the first position before which a bracket, quote or backslash was met, and where it stopped.
struct TVAQFailedScan {
    const char16_t* From = nullptr;
    const char16_t* Clean = nullptr;
    const char16_t* Stop = nullptr;
};

// The weakest-binding, rightmost operator outside brackets and quotes before a top-level "," or ";": its row, its
// offset and the characters scanned. False when there is none. With a memo the tokenizer keeps for one text, a start
// that an earlier failed scan covers is answered from its first two positions alone, with the same result.
// Where an operator scan stood when it entered the run of operator characters of the row it took. A scan of the left
// operand's text (the same start, ending at the operator) sees the same up to there and goes on from it.
struct TVAQScanHint {
    const char16_t* At = nullptr;
    TVAQBracketCounts Counts;
    int32_t Chosen = 0;
    size_t ChosenOffset = 0;
    bool WordStart = true;
    bool First = true;
};

bool FindOperator(const char16_t* Text, size_t Limit, int32_t& Row, size_t& Offset, size_t& Scanned,
                  TVAQFailedScan* Memo = nullptr, TVAQScanHint* LeftHint = nullptr) noexcept;
// FindOperator over the left operand's text of an operator that a scan from the same start found, from its hint.
bool ResumeOperatorScan(const char16_t* Text, size_t Limit, const TVAQScanHint& Hint, int32_t& Row, size_t& Offset,
                        size_t& Scanned, TVAQScanHint* LeftHint = nullptr) noexcept;
// A function name of the table at Text and its bracketed argument: the row, the name's length, the offset of the
// name and the characters taken in all.
bool ScanFunctionName(const char16_t* Text, size_t Limit, int32_t& Row, size_t& NameStart, size_t& NameLength,
                      size_t& Taken) noexcept;
// The name after the "$" at Text: its start offset and length (0: no name) and the characters taken with the "$".
void ScanIdentifierName(const char16_t* Text, size_t Limit, size_t& NameStart, size_t& NameLength,
                        size_t& Taken) noexcept;
// A number as the C library reads a long with base 0 (leading white space, sign, "0x" hexadecimal, leading "0"
// octal), 32 bits wide: a value out of range gives 0x7FFFFFFF or 0x80000000. Answers the characters taken (0: no
// number).
size_t ScanNumber(const char16_t* Text, size_t Limit, int32_t& Value) noexcept;

// What every element holds: where its text begins, its length and depth, and the code of a reported syntax error.
class TExpressionBase : public IVAQParserBase {
public:
    // The depth is the owner's plus one (saturating at 255), 0 without an owner.
    TExpressionBase(const IVAQParserBase* Owner, const char16_t* Text, size_t Length) noexcept;

    const char16_t* GetText() const override { return FText; }
    int32_t GetLength() const override { return FLength; }
    int32_t GetDepth() const override { return FDepth; }
    void Collect(TObjectsList&, uint32_t) override {}
    IVAQClass* ResolveContext(IVAQClass* Context, std::u16string_view ObjectText) override;
    IVAQParserBase* GetOwner() const override { return nullptr; }
    int32_t CountChildren(uint32_t) const override { return 0; }
    IVAQParserBase* ChildAt(int32_t, uint32_t) const override { return nullptr; }
    IVAQParserAlloc* GetAllocator() const override { return nullptr; }
    // The element's own characters.
    std::u16string_view OwnText() const noexcept { return {FText, FLength}; }
    // The code of the syntax error reported for the element, 0 when none.
    uint8_t GetResult() const noexcept { return FResult; }

    // Shows the registered message of the code (-2 bracket never closed, -3 never opened, -4 invalid identifier
    // name, -5 operand missing, -7 string delimiter, any other the unhandled state) with as many blanks as the
    // element's depth and the parsed text from Position to its end.
    void ReportSyntaxError(int32_t Code, const char16_t* Position);

protected:
    // Appends the element's own characters.
    int32_t PrintOwnText(UnicodeString& Out) const;

    const char16_t* FText;
    uint16_t FLength;
    uint8_t FDepth;
    uint8_t FResult = 0;
};

// A bracketed group (mode 1, without its parentheses) or a plain expression (mode 2): its children are the
// elements its text tokenizes into, at most VAQParserMaxChildren; tokenizing stops when they are full, so the
// text after them is neither kept nor scanned again.
class TExpression final : public TExpressionBase {
public:
    // A hint tells how a scan of the owner operator's text stood at the run of its operator: this expression is that
    // operator's left operand and its first operator scan goes on from there.
    TExpression(IVAQParserBase* Owner, const char16_t* Text, size_t Length, uint8_t Mode,
                const TVAQScanHint* Hint = nullptr);
    ~TExpression() override;

    uint8_t GetKind() const override { return FMode; }
    uint8_t Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    void Collect(TObjectsList& List, uint32_t KindMask) override;
    IVAQParserBase* GetOwner() const override { return FOwner; }
    int32_t CountChildren(uint32_t KindMask) const override;
    IVAQParserBase* ChildAt(int32_t Index, uint32_t KindMask) const override;
    int32_t Print(UnicodeString& Out, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    IVAQParserAlloc* GetAllocator() const override { return FAllocator; }

private:
    void Tokenize(const TVAQScanHint* Hint);
    // The recognisers: each answers the child it made (null when it did not apply) and the characters it took.
    IVAQParserBase* TakeGroup(const char16_t* At, size_t Limit, size_t& Taken);
    IVAQParserBase* TakeFunction(const char16_t* At, size_t Limit, size_t& Taken);
    IVAQParserBase* TakeOperator(const char16_t* At, size_t Limit, size_t& Taken, TVAQFailedScan& Memo,
                                 const TVAQScanHint* Hint);
    IVAQParserBase* TakeIdentifier(const char16_t* At, size_t Limit, size_t& Taken);
    IVAQParserBase* TakeNumber(const char16_t* At, size_t Limit, size_t& Taken);
    IVAQParserBase* TakeStringLiteral(const char16_t* At, size_t Limit, size_t& Taken);
    IVAQParserBase* TakeOtherText(const char16_t* At, size_t Limit, size_t& Taken);

    TStackVector<VAQParserMaxChildren> FChildren;
    IVAQParserBase* FOwner;
    IVAQParserAlloc* FAllocator;
    uint8_t FMode;
};

// What an operator hands its row's handler.
struct TVAQOperands {
    IVAQParserBase* Left;
    IVAQParserBase* Right;
    IVAQClass* Context;
    std::u16string_view Text;
    uint32_t Flags;
};

using TVAQOperatorHandler = uint8_t (*)(TVAQPropertyData& Value, const TVAQOperands& Operands);

// One row of the operator table. Rows are visited in table order; a higher precedence number binds more weakly.
struct TVAQOperatorRow {
    int32_t Length;
    int32_t Word; // 1: matched only where a word may start
    const char16_t* Text;
    int32_t Precedence;
    TVAQOperatorHandler Handler;
    uint32_t LeftMask;
    uint32_t RightMask;
    uint32_t PrintFlags;
    int32_t Reserved;
};

constexpr int32_t VAQOperatorCount = 24;
extern const TVAQOperatorRow VAQOperatorTable[VAQOperatorCount];
// Row numbers the engine names.
constexpr int32_t VAQOperatorNone = 0;
constexpr int32_t VAQOperatorAssign = 23;

// An operator over its scanned text: its left operand (the text before the operator, or a reference to the
// owner's element before it) and its right operand (the text after it, or such a reference).
class TOperator final : public TExpressionBase {
public:
    // The hint is where the scan that found the operator stood at its run (for the left operand).
    TOperator(IVAQParserBase* Owner, const char16_t* Text, size_t Length, int32_t Row, size_t Offset,
              const TVAQScanHint* LeftHint = nullptr);
    ~TOperator() override;

    uint8_t GetKind() const override { return vekOperator; }
    uint8_t Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    void Collect(TObjectsList& List, uint32_t KindMask) override;
    IVAQParserBase* GetOwner() const override { return FOwner; }
    int32_t Print(UnicodeString& Out, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    IVAQParserAlloc* GetAllocator() const override { return FAllocator; }

    int32_t GetRow() const noexcept { return FRow; }
    IVAQParserBase* GetLeft() const noexcept { return FLeft; }
    IVAQParserBase* GetRight() const noexcept { return FRight; }

private:
    // Appends an expression over the text and, when none of its children is of a kind in the mask, a reference
    // after it; answers the element appended last.
    IVAQParserBase* AddOperand(const char16_t* Text, size_t Length, uint32_t KindMask, IVAQParserBase* Target,
                               const TVAQScanHint* Hint);
    IVAQParserBase* AddReference(IVAQParserBase* Target);

    TStackVector<VAQParserMaxOperands> FElements;
    IVAQParserBase* FOwner;
    IVAQParserAlloc* FAllocator;
    int32_t FRow;
    IVAQParserBase* FLeft = nullptr;
    IVAQParserBase* FRight = nullptr;
};

class TFunction;

// The handler of a function row: the result from the value passed to the element.
using TVAQFunctionHandler = TVAQPropertyData (*)(const TVAQPropertyData& Input, TFunction& Element, IVAQClass* Context,
                                                 std::u16string_view Text, uint32_t Flags);

struct TVAQFunctionRow {
    int32_t Length;
    const char16_t* Name; // with its "$"
    int32_t Reserved;
    TVAQFunctionHandler Handler;
    uint8_t Code;     // what the element's Get answers
    bool PrintAsCall; // always printed as name, "(", argument, ")"
};

constexpr int32_t VAQFunctionCount = 7;
extern const TVAQFunctionRow VAQFunctionTable[VAQFunctionCount];

// A function call; its text is the argument between the parentheses, which evaluation never reads.
class TFunction final : public TExpressionBase {
public:
    TFunction(const IVAQParserBase* Owner, const char16_t* Argument, size_t Length, int32_t Row) noexcept
        : TExpressionBase(Owner, Argument, Length), FRow(Row) {}
    uint8_t GetKind() const override { return vekFunction; }
    uint8_t Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    int32_t Print(UnicodeString& Out, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    int32_t GetRow() const noexcept { return FRow; }

private:
    int32_t FRow;
};

// "$" and a name: the object part is the text before the last "." (empty without one), the name the rest; a name
// with "{" and a later "}" is the text between them.
class TIdentifier final : public TExpressionBase {
public:
    TIdentifier(const IVAQParserBase* Owner, const char16_t* Name, size_t Length);
    uint8_t GetKind() const override { return vekIdentifier; }
    uint8_t Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    void Collect(TObjectsList& List, uint32_t KindMask) override;
    int32_t Print(UnicodeString& Out, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    const UnicodeString& GetObjectPart() const noexcept { return FObjectPart; }
    const UnicodeString& GetName() const noexcept { return FName; }

private:
    UnicodeString FObjectPart;
    UnicodeString FName;
};

class TLiteral final : public TExpressionBase {
public:
    TLiteral(const IVAQParserBase* Owner, const char16_t* Text, size_t Length, int32_t Value) noexcept
        : TExpressionBase(Owner, Text, Length), FValue(Value) {}
    uint8_t GetKind() const override { return vekLiteral; }
    uint8_t Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    void Collect(TObjectsList& List, uint32_t KindMask) override;
    int32_t Print(UnicodeString& Out, IVAQClass*, std::u16string_view, uint32_t) override { return PrintOwnText(Out); }
    int32_t GetValue() const noexcept { return FValue; }

private:
    int32_t FValue;
};

// Other text: a run up to and with a separator.
class TWhitespace final : public TExpressionBase {
public:
    TWhitespace(const IVAQParserBase* Owner, const char16_t* Text, size_t Length) noexcept
        : TExpressionBase(Owner, Text, Length) {}
    uint8_t GetKind() const override { return vekWhitespace; }
    uint8_t Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    void Collect(TObjectsList& List, uint32_t KindMask) override;
    int32_t Print(UnicodeString& Out, IVAQClass*, std::u16string_view, uint32_t) override { return PrintOwnText(Out); }
};

// Stands for another element (the owner's element before an operator) or for a literal 0 that it owns; it prints
// and collects nothing.
class TReference final : public TExpressionBase {
public:
    TReference(const IVAQParserBase* Owner, IVAQParserBase* Target, bool OwnsTarget) noexcept;
    ~TReference() override;
    uint8_t GetKind() const override { return vekReference; }
    const char16_t* GetText() const override { return FTarget ? FTarget->GetText() : FText; }
    int32_t GetLength() const override { return FTarget ? FTarget->GetLength() : 0; }
    uint8_t Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    IVAQParserBase* ChildAt(int32_t Index, uint32_t KindMask) const override;
    int32_t Print(UnicodeString&, IVAQClass*, std::u16string_view, uint32_t) override { return 0; }
    IVAQParserBase* GetTarget() const noexcept { return FTarget; }

private:
    IVAQParserBase* FTarget;
    uint8_t FOwnsTarget;
};

class TStringLiteral final : public TExpressionBase {
public:
    TStringLiteral(const IVAQParserBase* Owner, const char16_t* Text, size_t Length)
        : TExpressionBase(Owner, Text, Length), FCopy(Text, Length) {}
    uint8_t GetKind() const override { return vekStringLiteral; }
    uint8_t Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) override;
    void Collect(TObjectsList& List, uint32_t KindMask) override;
    int32_t Print(UnicodeString& Out, IVAQClass*, std::u16string_view, uint32_t) override { return PrintOwnText(Out); }

private:
    UnicodeString FCopy;
};

// Named constants: identifiers that become literals.
struct TVAQNamedConstant {
    int32_t Length;
    const char16_t* Name;
    int32_t Value;
};
constexpr int32_t VAQConstantCount = 2;
extern const TVAQNamedConstant VAQNamedConstants[VAQConstantCount];
const TVAQNamedConstant* FindConstant(std::u16string_view Name) noexcept;

// ---- values ----

// The number of a value of an integer kind (2, 3, 16 to 19); false for every other kind.
bool IntegerValue(const TVAQPropertyData& Value, int32_t& Number) noexcept;
// The 32-bit number of an operand: integers their value, texts (kinds 8 and 31) the number they read as (0 when
// none), an empty value 0, an object its number value (else 0), other kinds their payload's low 32 bits.
int32_t OperandNumber(const TVAQPropertyData& Value) noexcept;
// Sets the value to an integer: kind 19 stays kind 19, every other kind becomes kind 3.
void StoreOperatorResult(TVAQPropertyData& Value, int32_t Result) noexcept;
// Sets the value to kind 3 with the number, whatever the value held.
void SetInt32(TVAQPropertyData& Value, int32_t Number) noexcept;
// Sets the value to a kind-31 copy of the text, whatever the value held.
void SetWideText(TVAQPropertyData& Value, std::u16string_view Text);

// The object a text names from the context; the context itself for every text so far.
IVAQClass* ResolveObjectText(IVAQClass* Context, std::u16string_view ObjectText);

} // namespace Vaqparser
