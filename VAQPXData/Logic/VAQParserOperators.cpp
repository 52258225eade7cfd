// The operator table of the expression engine, the handlers of its rows and the operator scan of the tokenizer.
// Operands combine as 32-bit signed numbers computed in 64 bits and wrapped to 32; a zero divisor counts as 1.
#include "VAQPXData/Logic/VAQParserElements.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vaqparser {

// The assignment ":" (handler in the identifier unit).
uint8_t AssignOperator(TVAQPropertyData& Value, const TVAQOperands& Operands);

namespace {

// The start value of every operator result.
constexpr int32_t OperatorStartValue = 0x7FFFFFFA;

using TCombine = int64_t (*)(int64_t A, int64_t B);

int32_t Wrap32(int64_t Number) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(Number));
}

// A floating-point result truncated toward zero into the 32-bit range; not a number gives 0.
int64_t ClampToInt32(double Number) noexcept {
    if (std::isnan(Number))
        return 0;
    if (Number >= 2147483647.0)
        return INT32_MAX;
    if (Number <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int64_t>(std::trunc(Number));
}

int64_t NonZero(int64_t Divisor) noexcept {
    return Divisor == 0 ? 1 : Divisor;
}

int64_t Multiply(int64_t A, int64_t B) {
    return A * B;
}
int64_t Divide(int64_t A, int64_t B) {
    return A / NonZero(B);
}
int64_t Remainder(int64_t A, int64_t B) {
    return A % NonZero(B);
}
int64_t SquareRoot(int64_t, int64_t B) {
    return ClampToInt32(std::sqrt(static_cast<double>(B)));
}
int64_t Power(int64_t A, int64_t B) {
    return ClampToInt32(std::pow(static_cast<double>(A), static_cast<double>(B)));
}
int64_t Add(int64_t A, int64_t B) {
    return A + B;
}
int64_t Subtract(int64_t A, int64_t B) {
    return A - B;
}
int64_t Equal(int64_t A, int64_t B) {
    return A == B ? 1 : 0;
}
int64_t NotEqual(int64_t A, int64_t B) {
    return A != B ? 1 : 0;
}
int64_t Greater(int64_t A, int64_t B) {
    return A > B ? 1 : 0;
}
int64_t Less(int64_t A, int64_t B) {
    return A < B ? 1 : 0;
}
int64_t GreaterEqual(int64_t A, int64_t B) {
    return A >= B ? 1 : 0;
}
int64_t LessEqual(int64_t A, int64_t B) {
    return A <= B ? 1 : 0;
}
int64_t BitAnd(int64_t A, int64_t B) {
    return A & B;
}
int64_t BitOr(int64_t A, int64_t B) {
    return A | B;
}
int64_t Larger(int64_t A, int64_t B) {
    return std::max(A, B);
}
int64_t Smaller(int64_t A, int64_t B) {
    return std::min(A, B);
}
int64_t AlignUp(int64_t A, int64_t B) {
    return A - A % NonZero(B) + NonZero(B);
}
int64_t AlignDown(int64_t A, int64_t B) {
    return A - A % NonZero(B);
}

uint8_t NoOperator(TVAQPropertyData&, const TVAQOperands&) {
    return vprSuccess;
}

// Both operands evaluated (a failure answers vprOperandFailed), their numbers combined into the value.
template <TCombine Combine>
uint8_t TwoOperands(TVAQPropertyData& Value, const TVAQOperands& Operands) {
    SetInt32(Value, OperatorStartValue);
    if (Operands.Left->Get(Value, Operands.Context, Operands.Text, Operands.Flags) != vprSuccess)
        return vprOperandFailed;
    TVAQPropertyData Right;
    if (Operands.Right->Get(Right, Operands.Context, Operands.Text, Operands.Flags) != vprSuccess)
        return vprOperandFailed;
    StoreOperatorResult(Value, Wrap32(Combine(OperandNumber(Value), OperandNumber(Right))));
    return vprSuccess;
}

// "AND" and "OR" evaluate their right operand only when the left does not decide: "AND" answers vprOperandFailed
// ("false" is the code) for a left 0, "OR" succeeds with a left value other than 0.
template <bool IsAnd>
uint8_t Logical(TVAQPropertyData& Value, const TVAQOperands& Operands) {
    SetInt32(Value, OperatorStartValue);
    if (Operands.Left->Get(Value, Operands.Context, Operands.Text, Operands.Flags) != vprSuccess)
        return vprOperandFailed;
    const bool LeftTrue = OperandNumber(Value) != 0;
    if (IsAnd && !LeftTrue)
        return vprOperandFailed;
    if (!IsAnd && LeftTrue)
        return vprSuccess;
    TVAQPropertyData Right;
    if (Operands.Right->Get(Right, Operands.Context, Operands.Text, Operands.Flags) != vprSuccess)
        return vprOperandFailed;
    StoreOperatorResult(Value, OperandNumber(Right));
    return vprSuccess;
}

constexpr uint32_t ValueMask = VAQParserValueMask;

} // namespace

const TVAQOperatorRow VAQOperatorTable[VAQOperatorCount] = {
    {3, 1, u"NOP", 0, &NoOperator, ValueMask, ValueMask, 0, 0},
    {1, 0, u"*", 1, &TwoOperands<&Multiply>, ValueMask, ValueMask, 0, 0},
    {1, 0, u"/", 1, &TwoOperands<&Divide>, ValueMask, ValueMask, 0, 0},
    {3, 1, u"MOD", 1, &TwoOperands<&Remainder>, ValueMask, ValueMask, 0, 0},
    {3, 1, u"SQR", 1, &TwoOperands<&SquareRoot>, ValueMask, ValueMask, 0, 0},
    {3, 1, u"POW", 1, &TwoOperands<&Power>, ValueMask, ValueMask, 0, 0},
    {1, 0, u"+", 2, &TwoOperands<&Add>, ValueMask, ValueMask, 0, 0},
    {1, 0, u"-", 2, &TwoOperands<&Subtract>, ValueMask, ValueMask, 0, 0},
    {1, 1, u"=", 3, &TwoOperands<&Equal>, ValueMask, ValueMask, 0, 0},
    {2, 1, u"EQ", 3, &TwoOperands<&Equal>, ValueMask, ValueMask, 0, 0},
    {2, 1, u"NE", 3, &TwoOperands<&NotEqual>, ValueMask, ValueMask, 0, 0},
    {2, 1, u"GT", 3, &TwoOperands<&Greater>, ValueMask, ValueMask, 0, 0},
    {2, 1, u"LT", 3, &TwoOperands<&Less>, ValueMask, ValueMask, 0, 0},
    {2, 1, u"GE", 3, &TwoOperands<&GreaterEqual>, ValueMask, ValueMask, 0, 0},
    {2, 1, u"LE", 3, &TwoOperands<&LessEqual>, ValueMask, ValueMask, 0, 0},
    {4, 1, u"BAND", 4, &TwoOperands<&BitAnd>, ValueMask, ValueMask, 0, 0},
    {3, 1, u"BOR", 4, &TwoOperands<&BitOr>, ValueMask, ValueMask, 0, 0},
    {3, 1, u"AND", 5, &Logical<true>, ValueMask, ValueMask, 0, 0},
    {2, 1, u"OR", 5, &Logical<false>, ValueMask, ValueMask, 0, 0},
    {3, 1, u"MAX", 6, &TwoOperands<&Larger>, ValueMask, ValueMask, 0, 0},
    {3, 1, u"MIN", 6, &TwoOperands<&Smaller>, ValueMask, ValueMask, 0, 0},
    {7, 1, u"ALIGNUP", 7, &TwoOperands<&AlignUp>, ValueMask, ValueMask, 0, 0},
    {9, 1, u"ALIGNDOWN", 7, &TwoOperands<&AlignDown>, ValueMask, ValueMask, 0, 0},
    {1, 0, u":", 7, &AssignOperator, 0x120, 0x37E, vpfPrintNames, 0},
};

bool FindOperator(const char16_t* Text, size_t Limit, int32_t& Row, size_t& Offset, size_t& Scanned) noexcept {
    const char16_t* const End = Text + Limit;
    const char16_t* P = Text;
    if (P < End && *P == u'\\')
        P = SkipChar(P, End);
    int32_t Chosen = VAQOperatorNone;
    size_t ChosenOffset = 0;
    bool WordStart = true;
    bool First = true;
    TVAQBracketCounts Counts;
    // End of the run of operator characters that the current position lies in.
    const char16_t* RunEnd = P;
    while (P < End && *P != 0) {
        const char16_t C = *P;
        Counts.CountParen(C);
        Counts.ToggleQuote(C);
        if (Counts.Empty() && (C == u',' || C == u';'))
            break;
        if (Counts.Empty() && IsOperatorChar(C)) {
            if (RunEnd <= P) {
                RunEnd = P;
                while (RunEnd < End && IsOperatorChar(*RunEnd))
                    ++RunEnd;
            }
            const size_t Span = static_cast<size_t>(RunEnd - P);
            // Row 0 stands for no operator and is never taken.
            for (int32_t Index = 1; Index < VAQOperatorCount; ++Index) {
                const TVAQOperatorRow& Entry = VAQOperatorTable[Index];
                const size_t CompareLength = Entry.Length < 2 ? 1 : Span;
                if ((Entry.Word == 0 || WordStart) && VAQOperatorTable[Chosen].Precedence <= Entry.Precedence &&
                    CompareLength == static_cast<size_t>(Entry.Length) && Span >= CompareLength &&
                    std::memcmp(P, Entry.Text, CompareLength * sizeof(char16_t)) == 0) {
                    Chosen = Index;
                    ChosenOffset = static_cast<size_t>(P - Text);
                }
            }
        }
        const char16_t Next = P + 1 < End ? P[1] : u'\0';
        WordStart = (First ? !IsOperatorChar(C) : !IsWordChar(C)) && IsWordChar(Next);
        First = false;
        P = SkipChar(P, End);
    }
    Scanned = static_cast<size_t>(P - Text);
    if (Chosen == VAQOperatorNone)
        return false;
    Row = Chosen;
    Offset = ChosenOffset;
    return true;
}

} // namespace Vaqparser
