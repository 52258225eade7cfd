// TStringParser: evaluation and expansion of expression texts, the operator table and the text helpers.
#include "HWDB/Expr/StringParser.h"

#include "HWDB/Core/HWLogCodes.h"
#include "HWDB/Expr/StringParserText.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Hwinfo_ns {

namespace StringParserDetail {

namespace {

constexpr bool IsDigit(char16_t C) noexcept {
    return C >= u'0' && C <= u'9';
}

} // namespace

size_t FindExpandable(std::u16string_view Text, size_t From) noexcept {
    size_t I = From;
#if defined(__SSE2__)
    // Eight units at a time.
    const __m128i Caret = _mm_set1_epi16(u'^'), Dollar = _mm_set1_epi16(u'$'), Bracket = _mm_set1_epi16(u'[');
    for (; I + 8 <= Text.size(); I += 8) {
        const __m128i Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text.data() + I));
        const __m128i Hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(Units, Caret), _mm_cmpeq_epi16(Units, Dollar)),
                                          _mm_cmpeq_epi16(Units, Bracket));
        if (_mm_movemask_epi8(Hits) != 0)
            break;
    }
#endif
    for (; I < Text.size(); ++I)
        if (Text[I] == u'^' || Text[I] == u'$' || Text[I] == u'[')
            return I;
    return std::u16string_view::npos;
}

size_t DecimalDigits(int64_t Value, char16_t* Buffer) noexcept {
    char16_t Reverse[24];
    size_t N = 0;
    uint64_t Magnitude = Value < 0 ? 0 - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
    do {
        Reverse[N++] = static_cast<char16_t>(u'0' + Magnitude % 10);
        Magnitude /= 10;
    } while (Magnitude != 0);
    size_t Length = 0;
    if (Value < 0)
        Buffer[Length++] = u'-';
    while (N > 0)
        Buffer[Length++] = Reverse[--N];
    return Length;
}

size_t HexDigits(uint32_t Value, char16_t* Buffer) noexcept {
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    Buffer[0] = u'0';
    Buffer[1] = u'x';
    for (int K = 0; K < 8; ++K)
        Buffer[2 + K] = Digits[(Value >> (28 - 4 * K)) & 0xF];
    return 10;
}

bool ConvertNumber(std::u16string_view Text, int32_t& Value) noexcept {
    size_t I = 0;
    while (I < Text.size() && Text[I] == u' ')
        ++I;
    bool Negative = false;
    if (I < Text.size() && (Text[I] == u'-' || Text[I] == u'+')) {
        Negative = Text[I] == u'-';
        ++I;
    }
    const std::u16string_view Rest = Text.substr(I);
    size_t HexStart = 0;
    if (!Rest.empty() && (Rest[0] == u'$' || Rest[0] == u'x' || Rest[0] == u'X'))
        HexStart = 1;
    else if (Rest.size() > 1 && Rest[0] == u'0' && (Rest[1] == u'x' || Rest[1] == u'X'))
        HexStart = 2;
    if (HexStart != 0) {
        const std::u16string_view Digits = Rest.substr(HexStart);
        if (Digits.empty() || Digits.size() > 8)
            return false;
        uint32_t Number = 0;
        for (char16_t C : Digits) {
            const int D = Platform::HexDigitValue(C);
            if (D < 0)
                return false;
            Number = (Number << 4) | static_cast<uint32_t>(D);
        }
        Value = static_cast<int32_t>(Negative ? 0u - Number : Number);
        return true;
    }
    if (Rest.empty())
        return false;
    uint64_t Number = 0;
    for (char16_t C : Rest) {
        if (!IsDigit(C))
            return false;
        Number = Number * 10 + static_cast<uint64_t>(C - u'0');
        if (Number > 0x80000000ull)
            return false;
    }
    if (!Negative && Number > 0x7FFFFFFFull)
        return false;
    Value = static_cast<int32_t>(Negative ? 0u - static_cast<uint32_t>(Number) : static_cast<uint32_t>(Number));
    return true;
}

bool FindBracketPair(std::u16string_view Text, size_t From, char16_t Open, char16_t Close, size_t& OpenAt,
                     size_t& CloseAt) noexcept {
    const size_t First = Text.find(Open, From);
    if (First == std::u16string_view::npos)
        return false;
    size_t Depth = 0;
    for (size_t I = First; I < Text.size(); ++I) {
        const char16_t C = Text[I];
        if (C == Close && I != First) {
            if (--Depth == 0) {
                OpenAt = First;
                CloseAt = I;
                return true;
            }
        } else if (C == Open) {
            ++Depth;
        }
    }
    return false;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Operators

enum TOpIndex : uint8_t {
    opNOP,
    opMul,
    opDiv,
    opAdd,
    opSub,
    opEq,
    opEQ,
    opNE,
    opGT,
    opLT,
    opAND,
    opOR,
    opBAND,
    opBOR,
    opMAX,
    opMIN,
    opALIGNUP,
    opALIGNDOWN,
    opSQR,
    opPOW,
    opCaret,
    opAssign,
    opSequence,
    opGE,
    opLE,
    opMOD,
};

struct TOpInfo {
    const char16_t* Name;
    uint8_t Priority;
    TOpIndex Index;
};

// The rows in table order; the higher the priority, the weaker the binding.
constexpr TOpInfo OperatorTable[26] = {
    {u"NOP", 0, opNOP},   {u"*", 4, opMul},           {u"/", 4, opDiv},
    {u"+", 5, opAdd},     {u"-", 5, opSub},           {u"=", 3, opEq},
    {u"EQ", 3, opEQ},     {u"NE", 3, opNE},           {u"GT", 3, opGT},
    {u"LT", 3, opLT},     {u"AND", 5, opAND},         {u"OR", 5, opOR},
    {u"BAND", 6, opBAND}, {u"BOR", 6, opBOR},         {u"MAX", 7, opMAX},
    {u"MIN", 7, opMIN},   {u"ALIGNUP", 7, opALIGNUP}, {u"ALIGNDOWN", 7, opALIGNDOWN},
    {u"SQR", 3, opSQR},   {u"POW", 3, opPOW},         {u"^", 5, opCaret},
    {u":", 9, opAssign},  {u",", 10, opSequence},     {u"GE", 3, opGE},
    {u"LE", 3, opLE},     {u"MOD", 3, opMOD},
};

// Every row under its upper-case and its lower-case name: a token matches a name exactly, so
// "and" and "AND" are found and "And" is not. Built once, never changed, so any thread may read it.
class TOperatorMap {
public:
    TOperatorMap() {
        for (const TOpInfo& Row : OperatorTable) {
            const std::u16string_view Name(Row.Name);
            if (Name.size() == 1)
                FSingle[Name[0]] = &Row;
            else
                FWords.push_back(&Row);
        }
    }
    const TOpInfo* Find(std::u16string_view Token) const noexcept {
        if (Token.size() == 1)
            return Token[0] < 128 ? FSingle[Token[0]] : nullptr;
        for (const TOpInfo* Row : FWords) {
            const std::u16string_view Name(Row->Name);
            if (Name.size() == Token.size() && (Token == Name || IsLowerCaseOf(Token, Name)))
                return Row;
        }
        return nullptr;
    }

private:
    static bool IsLowerCaseOf(std::u16string_view Token, std::u16string_view Upper) noexcept {
        for (size_t K = 0; K < Token.size(); ++K)
            if (Token[K] != static_cast<char16_t>(Upper[K] - u'A' + u'a'))
                return false;
        return true;
    }

    const TOpInfo* FSingle[128] = {};
    std::vector<const TOpInfo*> FWords; // the names of two letters or more, all upper case
};

const TOperatorMap& OperatorMap() {
    static const TOperatorMap Map;
    return Map;
}

// Walks the text's operator and word runs and hands each one the operator table knows to Visit
// with its start and end; Visit returns false to stop.
template <class F>
void ForEachOperatorRow(std::u16string_view Text, F&& Visit) {
    const TOperatorMap& Map = OperatorMap();
    size_t J = 0;
    while (J < Text.size()) {
        size_t End = RunEnd(Text, J, ccOperator);
        if (End == J)
            End = RunEnd(Text, J, ccWord);
        if (End == J) {
            ++J;
            continue;
        }
        if (const TOpInfo* Row = Map.Find(Text.substr(J, End - J)); Row != nullptr && !Visit(*Row, J, End))
            return;
        J = End;
    }
}

} // namespace

bool ChoosesOperator(std::u16string_view Text) noexcept {
    bool Found = false;
    ForEachOperatorRow(Text, [&](const TOpInfo& Row, size_t, size_t) {
        Found = Row.Index != opNOP;
        return !Found;
    });
    return Found;
}

namespace {

// Integer helpers that never overflow: the arithmetic keeps the low 32 bits.
int32_t Wrap(uint32_t V) noexcept {
    return static_cast<int32_t>(V);
}

int32_t Apply(TOpIndex Op, int32_t A, int32_t B) {
    const uint32_t UA = static_cast<uint32_t>(A);
    const uint32_t UB = static_cast<uint32_t>(B);
    // The divisions trap on 0 and on INT_MIN by -1; those give undefined.
    const bool BadDivisor = B == 0 || (A == std::numeric_limits<int32_t>::min() && B == -1);
    switch (Op) {
    case opMul:
        return Wrap(UA * UB);
    case opDiv:
        return BadDivisor ? HWUndefined : A / B;
    case opAdd:
        return Wrap(UA + UB);
    case opSub:
        return Wrap(UA - UB);
    case opEq:
    case opEQ:
        return A == B ? 1 : 0;
    case opNE:
        return A != B ? 1 : 0;
    case opGT:
        return A > B ? 1 : 0;
    case opLT:
        return A < B ? 1 : 0;
    case opGE:
        return A >= B ? 1 : 0;
    case opLE:
        return A <= B ? 1 : 0;
    case opAND:
        return (A != 0 && B != 0) ? 1 : 0;
    case opOR:
        return (A != 0 || B != 0) ? 1 : 0;
    case opBAND:
        return Wrap(UA & UB);
    case opBOR:
        return Wrap(UA | UB);
    case opMAX:
        return A > B ? A : B;
    case opMIN:
        return A < B ? A : B;
    case opALIGNUP:
        return BadDivisor ? HWUndefined : Wrap(UA - static_cast<uint32_t>(A % B) + UB);
    case opALIGNDOWN:
        return BadDivisor ? HWUndefined : Wrap(UA - static_cast<uint32_t>(A % B));
    case opMOD:
        return BadDivisor ? HWUndefined : A % B;
    case opSQR:
        return B < 0 ? HWUndefined : static_cast<int32_t>(std::sqrt(static_cast<double>(B)));
    case opPOW: {
        const double R = std::trunc(std::pow(static_cast<double>(A), static_cast<double>(B)));
        if (!std::isfinite(R) || R < -2147483648.0 || R > 2147483647.0)
            return HWUndefined;
        return static_cast<int32_t>(R);
    }
    default:
        return HWUndefined; // "^" has no operation
    }
}

UnicodeString HexText(uint32_t Value) {
    char16_t Buffer[12];
    return UnicodeString(Buffer, HexDigits(Value, Buffer));
}

// A value put back into the text of an expression. Negative values go back as their 32-bit
// pattern: as decimal text their '-' would meet the operator before it ("2*-3" reads as 2).
size_t ValueDigits(int32_t Value, char16_t* Buffer) {
    return Value < 0 ? HexDigits(static_cast<uint32_t>(Value), Buffer) : DecimalDigits(Value, Buffer);
}

void ReportNotClosed(std::u16string_view Text) {
    VAQLog(LogFailure, u"TStringParser: Expression not closed <%s>", Text);
}

bool DepthExceeded(int Depth, std::u16string_view Text) {
    if (Depth <= StringParserMaxDepth)
        return false;
    VAQLog(LogFailure, u"TStringParser: expression nested deeper than %d levels <%s>", StringParserMaxDepth, Text);
    return true;
}

bool Is(std::u16string_view A, std::u16string_view B) noexcept {
    return A == B;
}

// The value of a text with no operator: its first number, or the first '$'-name, or 0.
int32_t ValuePath(IVAQClass* Context, std::u16string_view Text, const UnicodeString& Namespace, uint32_t Flags) {
    for (size_t K = 0; K < Text.size(); ++K) {
        const char16_t C = Text[K];
        if (IsNumberChar(C)) {
            int32_t Value = HWUndefined;
            const std::u16string_view Number = Text.substr(K, RunEnd(Text, K, ccNumber) - K);
            if (ConvertNumber(Number, Value))
                return Value;
            TUndefinedOperandWatch::Note(Text);
            return HWUndefined;
        }
        if (C == u'$') {
            const std::u16string_view Written = Text.substr(K, RunEnd(Text, K, ccName) - K);
            UnicodeString Name(Written);
            if (!Namespace.empty())
                Name.insert(1, Namespace + u".");
            int32_t Value = HWUndefined;
            if (TStringParser::GetValue(std::move(Name), Value, Context, 0, Flags))
                return Value;
            TUndefinedOperandWatch::Note(Written);
            return HWUndefined;
        }
    }
    return 0;
}

// Phase 2: the operator applied last splits the text; without one the text is a value.
int32_t EvaluatePlain(IVAQClass* Context, std::u16string_view Text, const UnicodeString& Namespace, uint32_t Flags,
                      int Depth) {
    const TOpInfo* Chosen = &OperatorTable[0];
    size_t OpStart = 0, OpEnd = 0;
    ForEachOperatorRow(Text, [&](const TOpInfo& Row, size_t Start, size_t End) {
        if (Row.Priority >= Chosen->Priority) {
            Chosen = &Row;
            OpStart = Start;
            OpEnd = End;
        }
        return true;
    });
    if (Chosen->Index == opNOP)
        return ValuePath(Context, Text, Namespace, Flags);

    const std::u16string_view Left = Text.substr(0, OpStart);
    const std::u16string_view Right = Text.substr(OpEnd);
    switch (Chosen->Index) {
    case opAssign: {
        if ((Flags & spfNoAssign) != 0) {
            VAQLog(LogFailure, u"TStringParser: assignment not allowed here <%s>", Text);
            return HWUndefined;
        }
        const int32_t Value = EvaluatePlain(Context, Right, Namespace, Flags, Depth);
        if (Value == HWUndefined) {
            // Writing the undefined marker would turn a typing error into a stored value.
            VAQLog(LogWarning, u"TStringParser: %s not assigned, <%s> has no value", Trim(Left), Trim(Right));
            return -1;
        }
        return TStringParser::Assign(Trim(Left), Value, Context, Flags);
    }
    case opSequence:
        EvaluatePlain(Context, Left, Namespace, Flags, Depth);
        return EvaluatePlain(Context, Right, Namespace, Flags, Depth);
    case opCaret:
        // "^" has no operation; applied last it leaves the expression undefined.
        return HWUndefined;
    default: {
        const int32_t A = EvaluatePlain(Context, Left, Namespace, Flags, Depth);
        const int32_t B = EvaluatePlain(Context, Right, Namespace, Flags, Depth);
        if (A == HWUndefined || B == HWUndefined)
            return HWUndefined;
        return Apply(Chosen->Index, A, B);
    }
    }
}

} // namespace

// Phase 1 rewrites functions and bracket pairs into their values, then phase 2 evaluates the text.
// The operands of phase 2 hold no brackets and no functions any more, so they go straight to it.
int32_t EvaluateAt(IVAQClass* Context, std::u16string_view Text, const UnicodeString& Namespace, uint32_t Flags,
                   int Depth) {
    if (DepthExceeded(Depth, Text))
        return HWUndefined;
    size_t I = 0;
    while (I < Text.size() && Text[I] != u'(' && !(Text[I] == u'$' && Context != nullptr))
        ++I;
    if (I == Text.size())
        return EvaluatePlain(Context, Text, Namespace, Flags, Depth);

    UnicodeString Work(Text);
    while (I < Work.size()) {
        const char16_t C = Work[I];
        if (C == u'$' && Context != nullptr) {
            const size_t NameEnd = RunEnd(Work, I + 1, ccFunction);
            const std::u16string_view Name = std::u16string_view(Work).substr(I + 1, NameEnd - I - 1);
            const bool Imported = Is(Name, u"IMPORTED"), Abs = Is(Name, u"ABS"), StrToId = Is(Name, u"STRTOID");
            if (Imported || Abs || StrToId) {
                IHWInfoDB* Database = StrToId ? GetHWInfoDBPtr() : nullptr;
                if (StrToId && Database == nullptr) {
                    ++I;
                    continue;
                }
                size_t OpenAt = 0, CloseAt = 0;
                if (!FindBracketPair(Work, NameEnd, u'(', u')', OpenAt, CloseAt)) {
                    ReportNotClosed(Work);
                    return HWUndefined;
                }
                const std::u16string_view Argument = std::u16string_view(Work).substr(OpenAt + 1, CloseAt - OpenAt - 1);
                if (Imported)
                    return EvaluateAt(Context, Argument, Namespace, Flags | spfImported, Depth + 1);
                UnicodeString Inserted;
                if (Abs) {
                    const int32_t Value = EvaluateAt(Context, Argument, Namespace, Flags, Depth + 1);
                    const uint32_t Magnitude =
                        Value < 0 ? 0u - static_cast<uint32_t>(Value) : static_cast<uint32_t>(Value);
                    Inserted = HexText(Magnitude);
                } else {
                    Inserted = HexText(Database->StrToHash(ExpandAt(Context, Argument, Namespace, Flags, Depth + 1)));
                }
                Work.replace(I, CloseAt + 1 - I, Inserted);
                I += Inserted.size();
                continue;
            }
            if (Is(Name, u"OBJECTID")) {
                UnicodeString Inserted = u"0";
                if (auto* Block = dynamic_cast<IBlockObject*>(Context)) {
                    const uint32_t ID = Block->GetID();
                    // As a bracket's value: an id above 0x7FFFFFFF goes back as its 32-bit pattern.
                    char16_t Digits[24];
                    Inserted.assign(Digits, ValueDigits(static_cast<int32_t>(ID), Digits));
                    VAQLog(LogValueTrace, u"Get: ObjectID = %d (0x%08x)", static_cast<int32_t>(ID), ID);
                }
                Work.replace(I, 9, Inserted);
                I += Inserted.size();
                continue;
            }
            ++I;
            continue;
        }
        if (C == u'(') {
            size_t OpenAt = 0, CloseAt = 0;
            if (!FindBracketPair(Work, I, u'(', u')', OpenAt, CloseAt)) {
                ReportNotClosed(Work);
                return HWUndefined;
            }
            const int32_t Value =
                EvaluateAt(Context, std::u16string_view(Work).substr(OpenAt + 1, CloseAt - OpenAt - 1), Namespace,
                           Flags, Depth + 1);
            char16_t Digits[24];
            Work.replace(OpenAt, CloseAt + 1 - OpenAt, Digits, ValueDigits(Value, Digits));
            // The rewritten text is read again from its start, as a new evaluation of it would.
            I = 0;
            continue;
        }
        ++I;
    }
    return EvaluatePlain(Context, Work, Namespace, Flags, Depth);
}

UnicodeString ExpandAt(IVAQClass* Context, std::u16string_view Text, const UnicodeString& Namespace, uint32_t Flags,
                       int Depth) {
    UnicodeString Work(Text);
    if (DepthExceeded(Depth, Text))
        return Work;
    // Replacements re-examine what they insert; a name text can hold functions again, so their
    // number is bounded as well.
    size_t Budget = StringParserMaxTextLength;
    const bool Functions = Context != nullptr && (Flags & spfNoFunctions) == 0;
    // The name functions evaluate their argument without the caller's flags, but never with fewer
    // guards on assignments.
    const uint32_t Guards = Flags & (spfNoAssign | spfAssignContextOnly);
    // Only '^', '$' and '[' mean anything here; a text without them comes back as it is.
    bool Names = false;
    size_t I = 0;
    while ((I = FindExpandable(Work, I)) != UnicodeString::npos) {
        const char16_t C = Work[I];
        Names = true;
        if (C == u'^') {
            Work.erase(I, 1);
            ++I;
            continue;
        }
        if (C == u'$' && Functions) {
            const size_t NameEnd = RunEnd(Work, I + 1, ccFunction);
            const std::u16string_view Name = std::u16string_view(Work).substr(I + 1, NameEnd - I - 1);
            const bool Calc = Is(Name, u"CALC"), StrToId = Is(Name, u"STRTOID"), IdToStr = Is(Name, u"IDTOSTR");
            IHWInfoDB* Database = (StrToId || IdToStr) ? GetHWInfoDBPtr() : nullptr;
            if (Calc || Database != nullptr) {
                size_t OpenAt = 0, CloseAt = 0;
                if (!FindBracketPair(Work, NameEnd, u'(', u')', OpenAt, CloseAt)) {
                    ReportNotClosed(Work);
                    ++I;
                    continue;
                }
                if (Budget-- == 0) {
                    VAQLog(LogFailure, u"TStringParser: too many replacements, expansion stopped <%s>", Text);
                    break;
                }
                const UnicodeString Argument(std::u16string_view(Work).substr(OpenAt + 1, CloseAt - OpenAt - 1));
                UnicodeString Inserted;
                if (Calc)
                    Inserted = IntToStr(EvaluateAt(Context, ExpandAt(Context, Argument, Namespace, Flags, Depth + 1),
                                                   Namespace, Flags, Depth + 1));
                else if (StrToId)
                    Inserted =
                        HexText(Database->StrToHash(ExpandAt(Context, Argument, UnicodeString(), Guards, Depth + 1)));
                else
                    Inserted = Database->HashToStr(
                        static_cast<uint32_t>(EvaluateAt(Context, Argument, UnicodeString(), Guards, Depth + 1)));
                Work.replace(I, CloseAt + 1 - I, Inserted);
                // The inserted text is examined again, except its first character.
                if (!Inserted.empty())
                    ++I;
                continue;
            }
            ++I;
            continue;
        }
        if (C == u'[') {
            size_t OpenAt = 0, CloseAt = 0;
            if (!FindBracketPair(Work, I, u'[', u']', OpenAt, CloseAt)) {
                ++I;
                continue;
            }
            const UnicodeString Inner =
                ExpandAt(Context, std::u16string_view(Work).substr(OpenAt + 1, CloseAt - OpenAt - 1), Namespace, Flags,
                         Depth + 1);
            Work.replace(OpenAt + 1, CloseAt - OpenAt - 1, Inner);
            I = OpenAt + 1 + Inner.size() + 1;
            continue;
        }
        ++I;
    }

    // Phase 2: '$'-names replaced by the texts of the properties they name.
    size_t P = Names ? Work.find(u'$') : UnicodeString::npos;
    while (P != UnicodeString::npos) {
        const size_t End = RunEnd(Work, P, ccName);
        UnicodeString Value;
        if (TStringParser::Get(Work.substr(P, End - P), Value, Context, 0, Flags)) {
            Work.replace(P, End - P, Value);
            P = Work.find(u'$', P + Value.size());
        } else {
            P = Work.find(u'$', End);
        }
    }
    return Work;
}

} // namespace StringParserDetail

using namespace StringParserDetail;

namespace {
thread_local TUndefinedOperandWatch* OpenOperandWatch = nullptr;
} // namespace

TUndefinedOperandWatch::TUndefinedOperandWatch() noexcept : FOuter(OpenOperandWatch) {
    OpenOperandWatch = this;
}

TUndefinedOperandWatch::~TUndefinedOperandWatch() {
    OpenOperandWatch = FOuter;
}

void TUndefinedOperandWatch::Note(std::u16string_view Operand) {
    TUndefinedOperandWatch* const Watch = OpenOperandWatch;
    if (Watch == nullptr || Watch->FMet)
        return;
    Watch->FMet = true;
    Watch->FFirst = UnicodeString(Operand);
}

TStringParser::~TStringParser() {
    ReleaseOperatorMap();
}

void TStringParser::ReleaseOperatorMap() {}

int32_t TStringParser::Evaluate(IVAQClass* Context, const UnicodeString& Text, const UnicodeString& Namespace,
                                uint32_t Flags) {
    if (Text.size() > StringParserMaxTextLength) {
        VAQLog(LogFailure, u"TStringParser: expression of %d characters not evaluated (at most %d)",
               static_cast<int32_t>(Text.size()), static_cast<int32_t>(StringParserMaxTextLength));
        return HWUndefined;
    }
    return EvaluateAt(Context, Text, Namespace, Flags, 0);
}

UnicodeString TStringParser::ExpandVariables(IVAQClass* Context, const UnicodeString& Text,
                                             const UnicodeString& Namespace, uint32_t Flags) {
    if (Text.size() > StringParserMaxTextLength) {
        VAQLog(LogFailure, u"TStringParser: text of %d characters not expanded (at most %d)",
               static_cast<int32_t>(Text.size()), static_cast<int32_t>(StringParserMaxTextLength));
        return Text;
    }
    return ExpandAt(Context, Text, Namespace, Flags, 0);
}

UnicodeString TStringParser::ExtractRun(const UnicodeString& Text, int& Position, const char16_t* Set) {
    if (Set == nullptr || Position < 1 || Position > Text.Length())
        return UnicodeString();
    const std::u16string_view Chars(Set);
    const size_t Start = static_cast<size_t>(Position - 1);
    const size_t End = RunEndIf(Text, Start, [&](char16_t C) { return Chars.find(C) != std::u16string_view::npos; });
    Position += static_cast<int>(End - Start);
    return Text.substr(Start, End - Start);
}

UnicodeString TStringParser::ExtractBracketed(const UnicodeString& Text, int& Position, char16_t Open, char16_t Close) {
    size_t OpenAt = 0, CloseAt = 0;
    const size_t From = Position < 1 ? 0 : static_cast<size_t>(Position - 1);
    if (From >= Text.size() || !FindBracketPair(Text, From, Open, Close, OpenAt, CloseAt))
        return Text;
    Position += static_cast<int>(CloseAt - OpenAt);
    return Text.substr(OpenAt + 1, CloseAt - OpenAt - 1);
}

bool TStringParser::SelectAlternative(UnicodeString& Name, int N) {
    if (N <= 0) {
        const size_t Tilde = Name.find(u'~');
        if (Tilde != UnicodeString::npos)
            Name.erase(Tilde);
        return true;
    }
    for (int K = 0; K < N; ++K) {
        const size_t Tilde = Name.find(u'~');
        if (Tilde == UnicodeString::npos)
            return false;
        Name.erase(0, Tilde + 1);
    }
    return true;
}

} // namespace Hwinfo_ns
