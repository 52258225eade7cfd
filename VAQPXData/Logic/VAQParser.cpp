// The parser object with its arena and print buffer, the nesting count of nested parsers, and the free functions.
#include "VAQPXData/Logic/VAQParser.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Logic/VAQParserElements.h"
#include "VAQPXData/Logic/VAQParserMessages.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstring>

namespace Vaqparser {

namespace {

// The engine's log category; its DEBUG line shows conditions that are true by their code only.
constexpr uint32_t ParserDebugCode = 0x08000005;
constexpr uint32_t ParserWarnCode = 0x2003;

thread_local int32_t NestedParsers = 0;

bool IsHighSurrogate(char16_t C) noexcept {
    return C >= 0xD800 && C <= 0xDBFF;
}

} // namespace

// ---- TVAQParser ----

TVAQParser::TVAQParser(const char16_t* Text, int32_t Depth)
    : FDepth(Depth), FBlock(new std::byte[VAQParserArenaSize + VAQParserPrintChars * sizeof(char16_t)]) {
    if (Text)
        Parse(Text);
}

TVAQParser::~TVAQParser() {
    DestroyRoot();
}

void TVAQParser::DestroyRoot() noexcept {
    if (FRoot) {
        FRoot->~TExpression();
        FRoot = nullptr;
    }
}

void* TVAQParser::Alloc(size_t Size) {
    if (FExhausted)
        return nullptr;
    const size_t Start = (FFill + 7) & ~size_t(7);
    if (Start > VAQParserArenaSize || Size > VAQParserArenaSize - Start) {
        FExhausted = true;
        return nullptr;
    }
    FFill = Start + Size;
    return FBlock.get() + Start;
}

bool TVAQParser::Parse(const char16_t* Text) {
    // The old tree's space is free again once its destructors ran.
    DestroyRoot();
    FFill = 0;
    FExhausted = false;
    if (!Text)
        return false;
    size_t Length = 0;
    while (Length <= VAQParserMaxText && Text[Length] != 0)
        ++Length;
    TExpression* Root = nullptr;
    if (Length <= VAQParserMaxText)
        Root = MakeElement<TExpression>(this, static_cast<IVAQParserBase*>(this), Text, Length, vekExpression);
    if (!Root || FExhausted) {
        // Longer than an element can hold, or more elements than the arena holds: no tree.
        if (Root)
            Root->~TExpression();
        FFill = 0;
        Vaqinfo_ns::InfoFormatter().ShowMessageID(VAQParserMsgUnhandled, u"");
        return false;
    }
    FRoot = Root;
    return true;
}

IVAQParserBase* TVAQParser::GetRoot() const {
    return FRoot;
}

uint8_t TVAQParser::Evaluate(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    return FRoot ? FRoot->Get(Value, Context, Text, Flags) : vprUnresolved;
}

uint8_t TVAQParser::Get(TVAQPropertyData& Value, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    return Evaluate(Value, Context, Text, Flags);
}

uint8_t TVAQParser::ParseAndEvaluate(const char16_t* Text, IVAQClass* Context) {
    Parse(Text);
    TVAQPropertyData Value;
    return Evaluate(Value, Context, {}, 0);
}

int32_t TVAQParser::EvaluateInt(IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    TVAQPropertyData Value;
    if (Evaluate(Value, Context, Text, Flags) != vprSuccess)
        return VAQParserNoValue;
    int32_t Number = 0;
    return IntegerValue(Value, Number) ? Number : VAQParserNoValue;
}

int32_t TVAQParser::Print(UnicodeString& Out, IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    if (!FRoot) {
        Out += u"<empty>";
        return 7;
    }
    return FRoot->Print(Out, Context, Text, Flags);
}

const char16_t* TVAQParser::PrintToBuffer(IVAQClass* Context, std::u16string_view Text, uint32_t Flags) {
    UnicodeString Printed;
    Print(Printed, Context, Text, Flags);
    size_t Length = Printed.size();
    if (Length > VAQParserPrintChars - 1) {
        Length = VAQParserPrintChars - 1;
        if (IsHighSurrogate(Printed[Length - 1]))
            --Length;
        VAQLog(ParserWarnCode, u"PrintToBuffer: the printed text of %d characters was cut to %d",
               static_cast<int32_t>(Printed.size()), static_cast<int32_t>(Length));
    }
    auto* Buffer = reinterpret_cast<char16_t*>(FBlock.get() + VAQParserArenaSize);
    if (Length)
        std::memcpy(Buffer, Printed.data(), Length * sizeof(char16_t));
    Buffer[Length] = 0;
    return Buffer;
}

void TVAQParser::CollectNames(TObjectsList* List, uint32_t KindMask) {
    if (List && FRoot)
        FRoot->Collect(*List, KindMask);
}

void TVAQParser::Collect(TObjectsList& List, uint32_t KindMask) {
    CollectNames(&List, KindMask);
}

IVAQClass* TVAQParser::ResolveContext(IVAQClass* Context, std::u16string_view ObjectText) {
    return FRoot ? FRoot->ResolveContext(Context, ObjectText) : nullptr;
}

// ---- TVAQParserNesting ----

TVAQParserNesting::TVAQParserNesting() : FEntered(++NestedParsers <= VAQParserMaxNesting) {
    if (!FEntered)
        VAQLog(ParserWarnCode, u"Expression parsers nested deeper than %d levels: the nested step is skipped",
               VAQParserMaxNesting);
}

TVAQParserNesting::~TVAQParserNesting() {
    --NestedParsers;
}

int32_t TVAQParserNesting::Level() noexcept {
    return NestedParsers;
}

// ---- free functions ----

bool EvaluateExpressionIsTrue(const UnicodeString& Text, IVAQClass* Context) {
    TVAQParser Parser(Text.c_str());
    TVAQPropertyData Value;
    const uint8_t Code = Parser.Evaluate(Value, Context, {}, 0);
    int32_t Number = 0;
    if (Code == vprSuccess && IntegerValue(Value, Number) && Number == 0)
        VAQLog(ParserDebugCode, u"EvaluateExpressionIsTrue: '%s' is true by its result code with the value 0", Text);
    return Code == vprSuccess;
}

bool EvaluateExpression(const UnicodeString& Text, TVAQPropertyData& Value, IVAQClass* Context,
                        std::u16string_view ObjectText, uint32_t Flags) {
    TVAQParser Parser(Text.c_str());
    return Parser.Evaluate(Value, Context, ObjectText, Flags) == vprSuccess;
}

UnicodeString PrintExpression(const UnicodeString& Text, IVAQClass* Context, std::u16string_view ObjectText,
                              uint32_t Flags) {
    TVAQParser Parser(Text.c_str());
    return UnicodeString(Parser.PrintToBuffer(Context, ObjectText, Flags));
}

int32_t EvaluateExpressionInt(const UnicodeString& Text, IVAQClass* Context, std::u16string_view ObjectText,
                              uint32_t Flags) {
    TVAQParser Parser(Text.c_str());
    return Parser.EvaluateInt(Context, ObjectText, Flags);
}

} // namespace Vaqparser
