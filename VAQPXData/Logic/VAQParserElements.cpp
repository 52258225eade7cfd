// The elements of an expression tree: construction, the tokenizer with its recognisers, evaluation, printing and
// name collection; the character sets, the number scanner and the value helpers.
#include "VAQPXData/Logic/VAQParserElements.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Logic/VAQParserMessages.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cstring>

namespace Vaqparser {

using Bo_ns::TListObject;

namespace {

bool IsSpaceForNumber(char16_t C) noexcept {
    return C == u' ' || (C >= u'\t' && C <= u'\r');
}

int DigitValue(char16_t C) noexcept {
    if (C >= u'0' && C <= u'9')
        return C - u'0';
    if (C >= u'a' && C <= u'z')
        return C - u'a' + 10;
    if (C >= u'A' && C <= u'Z')
        return C - u'A' + 10;
    return 99;
}

// Longest text of a syntax message's second argument: a log line holds no more.
constexpr size_t MaxMessageText = 4095;

} // namespace

size_t ScanNumber(const char16_t* Text, size_t Limit, int32_t& Value) noexcept {
    const char16_t* End = Text + Limit;
    const char16_t* P = Text;
    while (P < End && IsSpaceForNumber(*P))
        ++P;
    bool Negative = false;
    if (P < End && (*P == u'+' || *P == u'-')) {
        Negative = *P == u'-';
        ++P;
    }
    int Base = 10;
    if (P < End && *P == u'0') {
        if (P + 2 < End && (P[1] == u'x' || P[1] == u'X') && DigitValue(P[2]) < 16) {
            Base = 16;
            P += 2;
        } else {
            Base = 8;
        }
    }
    const char16_t* Digits = P;
    uint64_t Magnitude = 0;
    constexpr uint64_t Cap = uint64_t(1) << 32; // beyond every 32-bit result
    while (P < End && DigitValue(*P) < Base) {
        if (Magnitude < Cap)
            Magnitude = Magnitude * static_cast<uint64_t>(Base) + static_cast<uint64_t>(DigitValue(*P));
        ++P;
    }
    if (P == Digits)
        return 0;
    if (Negative)
        Value = Magnitude > 0x80000000u ? INT32_MIN : static_cast<int32_t>(-static_cast<int64_t>(Magnitude));
    else
        Value = Magnitude > 0x7FFFFFFFu ? INT32_MAX : static_cast<int32_t>(Magnitude);
    return static_cast<size_t>(P - Text);
}

// ---- values ----

bool IntegerValue(const TVAQPropertyData& Value, int32_t& Number) noexcept {
    switch (Value.GetKind()) {
    case Bo_ns::pdkInt16:
        Number = Value.AsInt16();
        return true;
    case Bo_ns::pdkInt32:
        Number = Value.AsInt32();
        return true;
    case Bo_ns::pdkInt8:
        Number = Value.AsInt8();
        return true;
    case Bo_ns::pdkUInt8:
        Number = Value.AsUInt8();
        return true;
    case Bo_ns::pdkUInt16:
        Number = Value.AsUInt16();
        return true;
    case Bo_ns::pdkUInt32:
        Number = static_cast<int32_t>(Value.AsUInt32());
        return true;
    default:
        return false;
    }
}

int32_t OperandNumber(const TVAQPropertyData& Value) noexcept {
    int32_t Number = 0;
    if (IntegerValue(Value, Number))
        return Number;
    switch (Value.GetKind()) {
    case Bo_ns::pdkEmpty:
    case Bo_ns::pdkPointer:
        return 0;
    case Bo_ns::pdkString:
    case Bo_ns::pdkText: {
        const char16_t* Text = Value.AsText();
        if (!Text)
            return 0;
        size_t Length = 0;
        while (Length < VAQParserMaxText && Text[Length] != 0)
            ++Length;
        return ScanNumber(Text, Length, Number) > 0 ? Number : 0;
    }
    case Bo_ns::pdkObject:
        return Value.GetValue<int32_t>(0);
    default:
        // Other kinds hold no text or object: their payload's low bits.
        return Value.AsInt32();
    }
}

void SetInt32(TVAQPropertyData& Value, int32_t Number) noexcept {
    // Cleared first: a value of a fixed other kind takes the number instead of refusing it.
    Value.Clear();
    Value = Number;
}

void StoreOperatorResult(TVAQPropertyData& Value, int32_t Result) noexcept {
    if (Value.GetKind() == Bo_ns::pdkUInt32) {
        Value = static_cast<uint32_t>(Result);
        return;
    }
    SetInt32(Value, Result);
}

void SetWideText(TVAQPropertyData& Value, std::u16string_view Text) {
    Value.Clear();
    Value = Text;
}

// ---- TExpressionBase ----

TExpressionBase::TExpressionBase(const IVAQParserBase* Owner, const char16_t* Text, size_t Length) noexcept
    : FText(Text),
      FLength(static_cast<uint16_t>(std::min<size_t>(Length, VAQParserMaxText))),
      FDepth(Owner ? static_cast<uint8_t>(std::min<int32_t>(std::max<int32_t>(Owner->GetDepth(), 0) + 1, 255)) : 0) {}

IVAQClass* TExpressionBase::ResolveContext(IVAQClass* Context, std::u16string_view ObjectText) {
    return ResolveObjectText(Context, ObjectText);
}

int32_t TExpressionBase::PrintOwnText(UnicodeString& Out) const {
    Out.append(FText, FLength);
    return FLength;
}

void TExpressionBase::ReportSyntaxError(int32_t Code, const char16_t* Position) {
    FResult = static_cast<uint8_t>(Code);
    size_t Length = 0;
    while (Length < MaxMessageText && Position[Length] != 0)
        ++Length;
    const UnicodeString Blanks(FDepth, u' ');
    Vaqinfo_ns::InfoFormatter().ShowMessageID(ParserMessageID(Code), u"", Blanks,
                                              std::u16string_view(Position, Length));
}

// ---- TExpression ----

TExpression::TExpression(IVAQParserBase* Owner, const char16_t* Text, size_t Length, uint8_t Mode,
                         const TVAQScanHint* Hint)
    : TExpressionBase(Owner, Text, Length),
      FOwner(Owner),
      FAllocator(Owner ? Owner->GetAllocator() : nullptr),
      FMode(Mode) {
    if ((FMode == vekGroup || FMode == vekExpression) && FAllocator)
        Tokenize(Hint);
}

TExpression::~TExpression() {
    for (IVAQParserBase* Child : FChildren)
        DestroyElement(Child);
}

void TExpression::Tokenize(const TVAQScanHint* Hint) {
    const char16_t* At = FText;
    const char16_t* const End = FText + FLength;
    TVAQFailedScan Memo;
    while (At < End && *At != 0 && !FChildren.Full() && !FAllocator->Exhausted()) {
        const size_t Limit = static_cast<size_t>(End - At);
        size_t Taken = 0;
        IVAQParserBase* Child = nullptr;
        if (*At == u'(')
            Child = TakeGroup(At, Limit, Taken);
        if (!Child && *At == u'$')
            Child = TakeFunction(At, Limit, Taken);
        if (!Child)
            Child = TakeOperator(At, Limit, Taken, Memo, At == FText ? Hint : nullptr);
        if (!Child && *At == u'$')
            Child = TakeIdentifier(At, Limit, Taken);
        if (!Child)
            Child = TakeNumber(At, Limit, Taken);
        if (!Child)
            Child = TakeStringLiteral(At, Limit, Taken);
        if (!Child)
            Child = TakeOtherText(At, Limit, Taken);
        if (!Child) {
            At = SkipChar(At, End);
            continue;
        }
        FChildren.Add(Child);
        At += std::clamp<size_t>(Taken, 1, Limit);
    }
}

IVAQParserBase* TExpression::TakeGroup(const char16_t* At, size_t Limit, size_t& Taken) {
    const char16_t* const End = At + Limit;
    TVAQBracketCounts Counts;
    const char16_t* P = At;
    for (;;) {
        const bool Counted = Counts.CountParen(*P);
        // The quote is toggled one character ahead.
        Counts.ToggleQuote(P + 1 < End ? P[1] : u'\0');
        P = SkipChar(P, End);
        if (!Counted || Counts.Empty() || P >= End || *P == 0)
            break;
    }
    if (!Counts.Empty()) {
        ReportSyntaxError(-2, At);
        return nullptr;
    }
    Taken = static_cast<size_t>(P - At);
    return MakeElement<TExpression>(FAllocator, this, At + 1, Taken - 2, vekGroup);
}

IVAQParserBase* TExpression::TakeFunction(const char16_t* At, size_t Limit, size_t& Taken) {
    int32_t Row = 0;
    size_t NameStart = 0, NameLength = 0, Scanned = 0;
    if (!ScanFunctionName(At, Limit, Row, NameStart, NameLength, Scanned))
        return nullptr;
    // The argument lies between the name's "(" and the last character taken.
    const size_t ArgumentStart = std::min(NameStart + NameLength + 1, Scanned);
    const size_t ArgumentLength = Scanned >= NameStart + NameLength + 2 ? Scanned - NameStart - NameLength - 2 : 0;
    Taken = Scanned;
    return MakeElement<TFunction>(FAllocator, this, At + ArgumentStart, ArgumentLength, Row);
}

IVAQParserBase* TExpression::TakeOperator(const char16_t* At, size_t Limit, size_t& Taken, TVAQFailedScan& Memo,
                                          const TVAQScanHint* Hint) {
    int32_t Row = 0;
    size_t Offset = 0, Scanned = 0;
    TVAQScanHint LeftHint;
    const bool Found = Hint && Hint->At ? ResumeOperatorScan(At, Limit, *Hint, Row, Offset, Scanned, &LeftHint)
                                        : FindOperator(At, Limit, Row, Offset, Scanned, &Memo, &LeftHint);
    if (!Found)
        return nullptr;
    Taken = Scanned;
    return MakeElement<TOperator>(FAllocator, this, At, Scanned, Row, Offset, &LeftHint);
}

IVAQParserBase* TExpression::TakeIdentifier(const char16_t* At, size_t Limit, size_t& Taken) {
    size_t NameStart = 0, NameLength = 0;
    ScanIdentifierName(At, Limit, NameStart, NameLength, Taken);
    if (NameLength == 0) {
        ReportSyntaxError(-4, At);
        return nullptr;
    }
    if (const TVAQNamedConstant* Constant = FindConstant(std::u16string_view(At + NameStart, NameLength)))
        return MakeElement<TLiteral>(FAllocator, this, At, Taken, Constant->Value);
    return MakeElement<TIdentifier>(FAllocator, this, At + NameStart, NameLength);
}

IVAQParserBase* TExpression::TakeNumber(const char16_t* At, size_t Limit, size_t& Taken) {
    int32_t Value = 0;
    Taken = ScanNumber(At, Limit, Value);
    return Taken > 0 ? MakeElement<TLiteral>(FAllocator, this, At, Taken, Value) : nullptr;
}

IVAQParserBase* TExpression::TakeStringLiteral(const char16_t* At, size_t Limit, size_t& Taken) {
    const char16_t* const End = At + Limit;
    const char16_t* P = At;
    bool QuoteOpen = false;
    while (P < End && *P != 0) {
        if (*P == u'\'')
            QuoteOpen = !QuoteOpen;
        if (!QuoteOpen && !IsStringLiteralChar(*P))
            break;
        P = SkipChar(P, End);
    }
    Taken = static_cast<size_t>(P - At);
    return Taken > 0 ? MakeElement<TStringLiteral>(FAllocator, this, At, Taken) : nullptr;
}

IVAQParserBase* TExpression::TakeOtherText(const char16_t* At, size_t Limit, size_t& Taken) {
    const char16_t* const End = At + Limit;
    const char16_t* P = At;
    while (P < End && *P != 0) {
        const char16_t C = *P;
        P = SkipChar(P, End);
        if (IsOtherTextSeparator(C))
            break;
    }
    Taken = static_cast<size_t>(P - At);
    return Taken > 0 ? MakeElement<TWhitespace>(FAllocator, this, At, Taken) : nullptr;
}

uint8_t TExpression::Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    uint8_t Code = vprSuccess;
    for (IVAQParserBase* Child : FChildren) {
        if (Code != vprSuccess)
            break;
        switch (Child->GetKind()) {
        case vekLiteral:
            // A literal ends the evaluation: ‘5 $X’ is 5.
            Child->Get(Value, Context, Text, Flags);
            return vprSuccess;
        case vekWhitespace:
        case vekStringLiteral:
            if ((Flags & vpfStringMode) != 0) {
                Child->Get(Value, Context, Text, Flags);
                return vprSuccess;
            }
            break;
        default:
            Code = Child->Get(Value, Context, Text, Flags);
            break;
        }
    }
    return Code;
}

void TExpression::Collect(TObjectsList& List, uint32_t KindMask) {
    for (IVAQParserBase* Child : FChildren)
        Child->Collect(List, KindMask);
}

int32_t TExpression::CountChildren(uint32_t KindMask) const {
    int32_t Count = 0;
    for (IVAQParserBase* Child : FChildren)
        if ((KindMask & (1u << Child->GetKind())) != 0)
            ++Count;
    return Count;
}

IVAQParserBase* TExpression::ChildAt(int32_t Index, uint32_t KindMask) const {
    for (IVAQParserBase* Child : FChildren)
        if ((KindMask & (1u << Child->GetKind())) != 0 && Index-- == 0)
            return Child;
    return nullptr;
}

int32_t TExpression::Print(UnicodeString& Out, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    int32_t Written = 0;
    if (FMode == vekGroup) {
        Out.push_back(u'(');
        ++Written;
    }
    for (IVAQParserBase* Child : FChildren)
        Written += Child->Print(Out, Context, Text, Flags);
    if (FMode == vekGroup) {
        Out.push_back(u')');
        ++Written;
    }
    return Written;
}

// ---- TOperator ----

TOperator::TOperator(IVAQParserBase* Owner, const char16_t* Text, size_t Length, int32_t Row, size_t Offset,
                     const TVAQScanHint* LeftHint)
    : TExpressionBase(Owner, Text, Length),
      FOwner(Owner),
      FAllocator(Owner ? Owner->GetAllocator() : nullptr),
      FRow(Row) {
    const TVAQOperatorRow& Entry = VAQOperatorTable[FRow];
    // A missing operand stands for the owner's element before the operator.
    IVAQParserBase* Target = nullptr;
    if (FOwner)
        if (const int32_t Count = FOwner->CountChildren(VAQParserValueMask); Count > 0)
            Target = FOwner->ChildAt(Count - 1, VAQParserValueMask);
    Offset = std::min(Offset, Length);
    FLeft = Offset == 0 ? AddReference(Target) : AddOperand(Text, Offset, Entry.LeftMask, Target, LeftHint);
    const size_t RightStart = std::min(Offset + static_cast<size_t>(Entry.Length), Length);
    FRight = AddOperand(Text + RightStart, Length - RightStart, Entry.RightMask, Target, nullptr);
}

TOperator::~TOperator() {
    for (IVAQParserBase* Element : FElements)
        DestroyElement(Element);
}

IVAQParserBase* TOperator::AddReference(IVAQParserBase* Target) {
    auto* Reference = MakeElement<TReference>(FAllocator, this, Target, Target == nullptr);
    if (!Reference)
        return nullptr;
    if (!FElements.Add(Reference)) {
        DestroyElement(Reference);
        return nullptr;
    }
    return Reference;
}

IVAQParserBase* TOperator::AddOperand(const char16_t* Text, size_t Length, uint32_t KindMask, IVAQParserBase* Target,
                                      const TVAQScanHint* Hint) {
    auto* Operand = MakeElement<TExpression>(FAllocator, this, Text, Length, vekExpression, Hint);
    if (!Operand)
        return nullptr;
    if (!FElements.Add(Operand)) {
        DestroyElement(Operand);
        return nullptr;
    }
    if (Operand->CountChildren(KindMask) == 0)
        return AddReference(Target);
    return Operand;
}

uint8_t TOperator::Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    if (!FLeft || !FRight)
        return vprOperandFailed;
    return VAQOperatorTable[FRow].Handler(Value, TVAQOperands{FLeft, FRight, Context, Text, Flags});
}

void TOperator::Collect(TObjectsList& List, uint32_t KindMask) {
    for (IVAQParserBase* Element : FElements)
        Element->Collect(List, KindMask);
}

int32_t TOperator::Print(UnicodeString& Out, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    const TVAQOperatorRow& Entry = VAQOperatorTable[FRow];
    int32_t Written = 0;
    for (IVAQParserBase* Element : FElements) {
        Written += Element->Print(Out, Context, Text, Flags | Entry.PrintFlags);
        if (Element == FLeft) {
            Out.append(Entry.Text, static_cast<size_t>(Entry.Length));
            Written += Entry.Length;
        }
    }
    return Written;
}

// ---- TFunction ----

uint8_t TFunction::Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    const TVAQFunctionRow& Entry = VAQFunctionTable[FRow];
    const TVAQPropertyData Result = Entry.Handler(Value, *this, Context, Text, Flags);
    Value.Assign(Result);
    return Entry.Code;
}

int32_t TFunction::Print(UnicodeString& Out, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    const TVAQFunctionRow& Entry = VAQFunctionTable[FRow];
    if (Entry.PrintAsCall || (Flags & vpfPrintCalls) != 0) {
        Out.append(Entry.Name, static_cast<size_t>(Entry.Length));
        Out.push_back(u'(');
        Out.append(FText, FLength);
        Out.push_back(u')');
        return Entry.Length + FLength + 2;
    }
    TVAQPropertyData Argument;
    Argument.AssignString(FText, FLength);
    const TVAQPropertyData Result = Entry.Handler(Argument, *this, Context, Text, Flags);
    const size_t Before = Out.size();
    int32_t Number = 0;
    if (Result.GetKind() == Bo_ns::pdkInt32)
        Out += Platform::Format(u"%d", Result.AsInt32());
    else if (const char16_t* Printed = Result.AsText())
        Out += Printed;
    else if (Result.GetKind() == Bo_ns::pdkUInt32)
        Out += Platform::Format(u"%u", Result.AsUInt32()); // an id such as $OBJECTID's
    else if (IntegerValue(Result, Number))
        Out += Platform::Format(u"%d", Number);
    return static_cast<int32_t>(Out.size() - Before);
}

// ---- leaves ----

void TIdentifier::Collect(TObjectsList& List, uint32_t KindMask) {
    if ((KindMask & (1u << vekIdentifier)) != 0)
        List.push_back(TListObject(0, FName, vekIdentifier));
}

TIdentifier::TIdentifier(const IVAQParserBase* Owner, const char16_t* Name, size_t Length)
    : TExpressionBase(Owner, Name, Length) {
    const std::u16string_view Whole = OwnText();
    const size_t Dot = Whole.rfind(u'.');
    if (Dot == std::u16string_view::npos) {
        FName.assign(Whole);
    } else {
        FObjectPart.assign(Whole.substr(0, Dot));
        FName.assign(Whole.substr(Dot + 1));
    }
    if (const size_t Open = Whole.find(u'{'); Open != std::u16string_view::npos) {
        const size_t Close = Whole.rfind(u'}');
        if (Close != std::u16string_view::npos && Close > Open)
            FName.assign(Whole.substr(Open + 1, Close - Open - 1));
    }
}

uint8_t TLiteral::Get(TVAQPropertyData& Value, IVAQClass*, std::u16string_view, uint32_t) {
    SetInt32(Value, FValue);
    return vprSuccess;
}

void TLiteral::Collect(TObjectsList& List, uint32_t KindMask) {
    if ((KindMask & (1u << vekLiteral)) != 0)
        List.push_back(TListObject(static_cast<uint32_t>(FValue), UnicodeString(OwnText()), vekLiteral));
}

uint8_t TWhitespace::Get(TVAQPropertyData& Value, IVAQClass*, std::u16string_view, uint32_t Flags) {
    if ((Flags & vpfStringMode) != 0)
        SetWideText(Value, OwnText());
    return vprSuccess;
}

void TWhitespace::Collect(TObjectsList& List, uint32_t KindMask) {
    if ((KindMask & (1u << vekWhitespace)) != 0)
        List.push_back(TListObject(0, UnicodeString(OwnText()), vekWhitespace));
}

TReference::TReference(const IVAQParserBase* Owner, IVAQParserBase* Target, bool OwnsTarget) noexcept
    : TExpressionBase(Owner, nullptr, 0), FTarget(Target), FOwnsTarget(0) {
    if (!OwnsTarget)
        return;
    // Nothing before the operator: the reference stands for a 0 of its own, placed beside it in the arena.
    if (IVAQParserAlloc* Allocator = Owner ? Owner->GetAllocator() : nullptr) {
        FTarget = MakeElement<TLiteral>(Allocator, this, Owner->GetText(), 0, 0);
        FOwnsTarget = FTarget ? 1 : 0;
    }
    FText = Owner ? Owner->GetText() : nullptr;
}

TReference::~TReference() {
    if (FOwnsTarget)
        DestroyElement(FTarget);
}

uint8_t TReference::Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    return FTarget ? FTarget->Get(Value, Context, Text, Flags) : vprOperandFailed;
}

IVAQParserBase* TReference::ChildAt(int32_t Index, uint32_t KindMask) const {
    return FTarget ? FTarget->ChildAt(Index, KindMask) : nullptr;
}

uint8_t TStringLiteral::Get(TVAQPropertyData& Value, IVAQClass*, std::u16string_view, uint32_t Flags) {
    if ((Flags & vpfStringMode) != 0)
        SetWideText(Value, FCopy);
    return vprSuccess;
}

void TStringLiteral::Collect(TObjectsList& List, uint32_t KindMask) {
    if ((KindMask & (1u << vekStringLiteral)) != 0)
        List.push_back(TListObject(0, FCopy, vekLiteral));
}

} // namespace Vaqparser
