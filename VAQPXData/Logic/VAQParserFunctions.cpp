// The function table of the expression engine with its handlers, the named constants, and the scanners of function
// and identifier names.
#include "VAQPXData/Logic/VAQParserElements.h"

namespace Vaqparser {

// The handlers that open nested parsers or reach the hardware database (in the identifier unit).
TVAQPropertyData CalcFunction(const TVAQPropertyData& Input, TFunction& Element, IVAQClass* Context,
                              std::u16string_view Text, uint32_t Flags);
TVAQPropertyData StrToIdFunction(const TVAQPropertyData& Input, TFunction& Element, IVAQClass* Context,
                                 std::u16string_view Text, uint32_t Flags);
TVAQPropertyData IdToStrFunction(const TVAQPropertyData& Input, TFunction& Element, IVAQClass* Context,
                                 std::u16string_view Text, uint32_t Flags);

namespace {

TVAQPropertyData AbsFunction(const TVAQPropertyData& Input, TFunction&, IVAQClass*, std::u16string_view, uint32_t) {
    return Input;
}

// A kind-8 text in upper or lower case; any other input unchanged.
template <bool Upper>
TVAQPropertyData CaseFunction(const TVAQPropertyData& Input, TFunction&, IVAQClass*, std::u16string_view, uint32_t) {
    const char16_t* Text = Input.AsText();
    if (Input.GetKind() != Bo_ns::pdkString || !Text)
        return Input;
    const UnicodeString Cased = Upper ? UnicodeString(Text).UpperCase() : UnicodeString(Text).LowerCase();
    TVAQPropertyData Result;
    Result.AssignString(Cased.data(), Cased.size());
    return Result;
}

} // namespace

const TVAQFunctionRow VAQFunctionTable[VAQFunctionCount] = {
    {4, u"$ABS", 0, &AbsFunction, vprSuccess, true},
    {5, u"$CALC", 0, &CalcFunction, vprSuccess, false},
    {8, u"$STRTOID", 0, &StrToIdFunction, vprSuccess, true},
    {8, u"$IDTOSTR", 0, &IdToStrFunction, vprSuccess, true},
    {7, u"$UPCASE", 0, &CaseFunction<true>, vprSuccess, false},
    {7, u"$LOCASE", 0, &CaseFunction<false>, vprSuccess, false},
    {9, u"$IMPORTED", 0, &CaseFunction<true>, vprImported, true},
};

const TVAQNamedConstant VAQNamedConstants[VAQConstantCount] = {
    {7, u"DEFINED", 0x7FFFFFFE},
    {9, u"UNDEFINED", 0x7FFFFFFA},
};

const TVAQNamedConstant* FindConstant(std::u16string_view Name) noexcept {
    for (const TVAQNamedConstant& Constant : VAQNamedConstants)
        if (Name == std::u16string_view(Constant.Name, static_cast<size_t>(Constant.Length)))
            return &Constant;
    return nullptr;
}

bool ScanFunctionName(const char16_t* Text, size_t Limit, int32_t& Row, size_t& NameStart, size_t& NameLength,
                      size_t& Taken) noexcept {
    const char16_t* const End = Text + Limit;
    const char16_t* Name = Text;
    if (Name < End && *Name == u'\\')
        Name = SkipChar(Name, End);
    if (Name >= End || !IsFunctionNameChar(*Name))
        return false;
    const char16_t* P = Name;
    while (P < End && IsFunctionNameChar(*P))
        ++P;
    const std::u16string_view Found(Name, static_cast<size_t>(P - Name));
    int32_t Match = -1;
    for (int32_t Index = 0; Index < VAQFunctionCount && Match < 0; ++Index)
        if (Found == std::u16string_view(VAQFunctionTable[Index].Name, VAQFunctionTable[Index].Length))
            Match = Index;
    if (Match < 0)
        return false;
    // The bracketed argument, counted until the brackets close; a name without "(" takes one character.
    TVAQBracketCounts Counts;
    while (P < End && *P != 0) {
        Counts.CountParen(*P);
        P = SkipChar(P, End);
        if (Counts.Empty())
            break;
    }
    Row = Match;
    NameStart = static_cast<size_t>(Name - Text);
    NameLength = Found.size();
    Taken = static_cast<size_t>(P - Text);
    return true;
}

void ScanIdentifierName(const char16_t* Text, size_t Limit, size_t& NameStart, size_t& NameLength,
                        size_t& Taken) noexcept {
    const char16_t* const End = Text + Limit;
    const char16_t* P = Text + (Limit > 0 ? 1 : 0); // past the "$"
    if (P < End && *P == u'\\')
        P = SkipChar(P, End);
    const char16_t* const Name = P;
    // A name that opens with "{" runs to the "}" that closes it.
    const bool Braced = P < End && *P == u'{';
    int32_t Braces = 0;
    TVAQBracketCounts Counts;
    while (P < End && *P != 0) {
        const char16_t C = *P;
        if (Counts.Empty() && !IsIdentifierChar(C))
            break;
        // An unmatched closing bracket ends the name before it.
        if (!Counts.CountSquare(C) || !Counts.CountParen(C))
            break;
        if (Braced && C == u'{') {
            ++Braces;
        } else if (Braced && C == u'}' && --Braces == 0) {
            ++P;
            break;
        }
        P = SkipChar(P, End);
    }
    NameStart = static_cast<size_t>(Name - Text);
    NameLength = static_cast<size_t>(P - Name);
    Taken = static_cast<size_t>(P - Text);
}

} // namespace Vaqparser
