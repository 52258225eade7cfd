// The operator table of the expression engine, the handlers of its rows and the operator scan of the tokenizer.
// Operands combine as 32-bit signed numbers computed in 64 bits and wrapped to 32; a zero divisor counts as 1.
#include "VAQPXData/Logic/VAQParserElements.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

constexpr TVAQOperatorRow VAQOperatorTable[VAQOperatorCount] = {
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

namespace {

// For each character below 128, the rows whose text begins with it; word rows, and the symbol rows.
struct TFirstCharRows {
    uint32_t Rows[128] = {};
    uint32_t SymbolRows = 0;
    constexpr TFirstCharRows() {
        for (int32_t Index = 1; Index < VAQOperatorCount; ++Index) {
            const char16_t First = VAQOperatorTable[Index].Text[0];
            if (First < 128)
                Rows[First] |= 1u << Index;
            if (VAQOperatorTable[Index].Word == 0)
                SymbolRows |= 1u << Index;
        }
    }
};

constexpr TFirstCharRows FirstCharRows;

// The longest row text: in a run of operator characters, a word row of two characters or more matches only where the
// run's rest is as long as its text.
constexpr size_t LongestRow = 9;
static_assert([] {
    for (const TVAQOperatorRow& Entry : VAQOperatorTable)
        if (Entry.Length < 1 || static_cast<size_t>(Entry.Length) > LongestRow)
            return false;
    return true;
}());

// One operator scan over a text: each position counts its brackets and quote, stops at a top-level "," or ";", and
// takes the last row accepted at the weakest precedence. For the left operand's scan it remembers where it stood at
// the run of operator characters of the row it took, at most LongestRow positions before the row: before that, a
// run that ends at the row (as it does in the left operand's text) matches what it matches here.
class TOperatorScan {
public:
    TOperatorScan(const char16_t* Text, const char16_t* End) noexcept : FText(Text), FEnd(End), FRunEnd(Text) {}
    // Goes on from where a scan of the same text stood.
    TOperatorScan(const char16_t* Text, const char16_t* End, const TVAQScanHint& Hint) noexcept
        : FText(Text),
          FEnd(End),
          FRunEnd(Hint.At),
          FCounts(Hint.Counts),
          FChosen(Hint.Chosen),
          FChosenOffset(Hint.ChosenOffset),
          FWordStart(Hint.WordStart),
          FFirst(Hint.First) {}

    // Looks at one position; false when the scan stops here.
    bool Step(const char16_t* P) noexcept {
        const char16_t C = *P;
        const bool OperatorChar = IsOperatorChar(C);
        if (OperatorChar) {
            if (!FInRun)
                FRunStart = P;
            TRecent& Point = FRecent[static_cast<size_t>(P - FText) % (LongestRow + 1)];
            Point.At = P;
            Point.Paren = FCounts.Paren;
            Point.Square = FCounts.Square;
            Point.Quote = FCounts.Quote;
            Point.Chosen = FChosen;
            Point.ChosenOffset = FChosenOffset;
            Point.WordStart = FWordStart;
            Point.First = FFirst;
        }
        FInRun = OperatorChar;
        FCounts.CountParen(C);
        FCounts.ToggleQuote(C);
        const bool Empty = FCounts.Empty();
        if (Empty && (C == u',' || C == u';'))
            return false;
        if (Empty && OperatorChar) {
            uint32_t Candidates = FirstCharRows.Rows[C];
            if (!FWordStart)
                Candidates &= FirstCharRows.SymbolRows;
            if (Candidates != 0)
                Match(P, Candidates);
        }
        const char16_t Next = P + 1 < FEnd ? P[1] : u'\0';
        FWordStart = (FFirst ? !OperatorChar : !IsWordChar(C)) && IsWordChar(Next);
        FFirst = false;
        return true;
    }
    bool Empty() const noexcept { return FCounts.Empty(); }
    int32_t Chosen() const noexcept { return FChosen; }
    size_t ChosenOffset() const noexcept { return FChosenOffset; }
    const TVAQScanHint& ChosenRun() const noexcept { return FChosenRun; }

private:
    void Match(const char16_t* P, uint32_t Candidates) noexcept {
        if (FRunEnd <= P) {
            FRunEnd = P;
            while (FRunEnd < FEnd && IsOperatorChar(*FRunEnd))
                ++FRunEnd;
        }
        const size_t Span = static_cast<size_t>(FRunEnd - P);
        for (int32_t Index = 1; Index < VAQOperatorCount; ++Index) {
            if ((Candidates & (1u << Index)) == 0)
                continue;
            const TVAQOperatorRow& Entry = VAQOperatorTable[Index];
            const size_t CompareLength = Entry.Length < 2 ? 1 : Span;
            if (VAQOperatorTable[FChosen].Precedence <= Entry.Precedence &&
                CompareLength == static_cast<size_t>(Entry.Length) && Span >= CompareLength &&
                std::memcmp(P, Entry.Text, CompareLength * sizeof(char16_t)) == 0) {
                FChosen = Index;
                FChosenOffset = static_cast<size_t>(P - FText);
                const char16_t* From = P - FRunStart > static_cast<ptrdiff_t>(LongestRow) ? P - LongestRow : FRunStart;
                const TRecent& Point = FRecent[static_cast<size_t>(From - FText) % (LongestRow + 1)];
                FChosenRun.At = Point.At;
                FChosenRun.Counts.Paren = Point.Paren;
                FChosenRun.Counts.Square = Point.Square;
                FChosenRun.Counts.Quote = Point.Quote;
                FChosenRun.Chosen = Point.Chosen;
                FChosenRun.ChosenOffset = Point.ChosenOffset;
                FChosenRun.WordStart = Point.WordStart;
                FChosenRun.First = Point.First;
            }
        }
    }

    const char16_t* FText;
    const char16_t* FEnd;
    const char16_t* FRunEnd; // end of the run of operator characters around the current position
    TVAQBracketCounts FCounts;
    int32_t FChosen = VAQOperatorNone;
    size_t FChosenOffset = 0;
    bool FWordStart = true;
    bool FFirst = true;
    bool FInRun = false;
    const char16_t* FRunStart = nullptr;
    // Where the scan stood at the last positions of the current run, by position; written before it is read, so it
    // is left uninitialised (a scan is made for every position the tokenizer tries).
    struct TRecent {
        const char16_t* At;
        int32_t Paren, Square, Quote, Chosen;
        size_t ChosenOffset;
        bool WordStart, First;
    };
    TRecent FRecent[LongestRow + 1];
    TVAQScanHint FChosenRun;
};

bool Answer(const TOperatorScan& Scan, int32_t& Row, size_t& Offset, TVAQScanHint* LeftHint) noexcept {
    if (Scan.Chosen() == VAQOperatorNone)
        return false;
    Row = Scan.Chosen();
    Offset = Scan.ChosenOffset();
    if (LeftHint)
        *LeftHint = Scan.ChosenRun();
    return true;
}

} // namespace

bool FindOperator(const char16_t* Text, size_t Limit, int32_t& Row, size_t& Offset, size_t& Scanned,
                  TVAQFailedScan* Memo, TVAQScanHint* LeftHint) noexcept {
    const char16_t* const End = Text + Limit;
    if (Memo && Memo->From && Text > Memo->From && Text < Memo->Clean && Text < Memo->Stop && Memo->Stop <= End) {
        // An earlier scan over this text found nothing and had no bracket, quote or backslash before this start:
        // from here on it saw what a new scan sees, but for the word starts of the first two positions.
        TOperatorScan Near(Text, End);
        for (const char16_t* P = Text; P < Memo->Stop && P < Text + 2; ++P)
            Near.Step(P);
        Scanned = static_cast<size_t>(Memo->Stop - Text);
        if (Near.Chosen() != VAQOperatorNone)
            Memo->From = nullptr;
        return Answer(Near, Row, Offset, LeftHint);
    }
    const char16_t* P = Text;
    if (P < End && *P == u'\\')
        P = SkipChar(P, End);
    TOperatorScan Scan(Text, End);
    // Starts after Text and before Clean see the same brackets and positions as this scan.
    const char16_t* Clean = P == Text ? End : Text;
    while (P < End && *P != 0) {
        if (*P == u'\\' && Clean > P)
            Clean = P;
        if (!Scan.Step(P))
            break;
        if (!Scan.Empty() && Clean > P + 1)
            Clean = P + 1;
        P = SkipChar(P, End);
    }
    Scanned = static_cast<size_t>(P - Text);
    if (Memo)
        *Memo = TVAQFailedScan{Scan.Chosen() == VAQOperatorNone ? Text : nullptr, Clean, P};
    return Answer(Scan, Row, Offset, LeftHint);
}

bool ResumeOperatorScan(const char16_t* Text, size_t Limit, const TVAQScanHint& Hint, int32_t& Row, size_t& Offset,
                        size_t& Scanned, TVAQScanHint* LeftHint) noexcept {
    const char16_t* const End = Text + Limit;
    TOperatorScan Scan(Text, End, Hint);
    const char16_t* P = Hint.At;
    while (P < End && *P != 0 && Scan.Step(P))
        P = SkipChar(P, End);
    Scanned = static_cast<size_t>(P - Text);
    return Answer(Scan, Row, Offset, LeftHint);
}

} // namespace Vaqparser
