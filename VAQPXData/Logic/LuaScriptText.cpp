// Lexical helpers for device scripts: a small scanner that skips Lua comments, strings and long brackets.
#include "VAQPXData/Logic/LuaScriptText.h"

#include <array>

namespace Pxd_ns {

namespace {

bool IsNameStart(char16_t C) noexcept {
    return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C == u'_';
}

bool IsNameChar(char16_t C) noexcept {
    return IsNameStart(C) || (C >= u'0' && C <= u'9');
}

bool IsBlank(char16_t C) noexcept {
    return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n' || C == u'\f' || C == u'\v';
}

// At "[" of a long bracket "[==[": its level (count of "="), or -1 when it is none.
int LongBracketLevel(std::u16string_view S, size_t At) {
    if (At >= S.size() || S[At] != u'[')
        return -1;
    size_t Pos = At + 1;
    int Level = 0;
    while (Pos < S.size() && S[Pos] == u'=') {
        ++Level;
        ++Pos;
    }
    return Pos < S.size() && S[Pos] == u'[' ? Level : -1;
}

// The position after the long bracket that opens at At with the level; the end of the text when it
// is not closed.
size_t SkipLongBracket(std::u16string_view S, size_t At, int Level) {
    std::u16string Close = u"]";
    Close.append(static_cast<size_t>(Level), u'=');
    Close += u']';
    const size_t Found = S.find(Close, At + static_cast<size_t>(Level) + 2);
    return Found == std::u16string_view::npos ? S.size() : Found + Close.size();
}

// If a comment, string or long string starts at Pos, the position after it; else Pos.
size_t SkipNonCode(std::u16string_view S, size_t Pos) {
    const char16_t C = S[Pos];
    if (C == u'-' && Pos + 1 < S.size() && S[Pos + 1] == u'-') {
        const int Level = LongBracketLevel(S, Pos + 2);
        if (Level >= 0)
            return SkipLongBracket(S, Pos + 2, Level);
        const size_t Line = S.find(u'\n', Pos);
        return Line == std::u16string_view::npos ? S.size() : Line + 1;
    }
    if (C == u'"' || C == u'\'') {
        size_t End = Pos + 1;
        while (End < S.size() && S[End] != C && S[End] != u'\n') {
            if (S[End] == u'\\' && End + 1 < S.size())
                ++End;
            ++End;
        }
        return End < S.size() ? End + 1 : End;
    }
    if (C == u'[') {
        const int Level = LongBracketLevel(S, Pos);
        if (Level >= 0)
            return SkipLongBracket(S, Pos, Level);
    }
    return Pos;
}

bool MatchesTriggerWord(std::u16string_view S, size_t Pos) {
    static constexpr std::u16string_view Word = u"trigger";
    if (Pos + Word.size() > S.size())
        return false;
    for (size_t Index = 0; Index < Word.size(); ++Index) {
        char16_t C = S[Pos + Index];
        if (C >= u'A' && C <= u'Z')
            C = static_cast<char16_t>(C - u'A' + u'a');
        if (C != Word[Index])
            return false;
    }
    if (Pos + Word.size() < S.size() && IsNameChar(S[Pos + Word.size()]))
        return false;
    if (Pos == 0)
        return true;
    const char16_t Before = S[Pos - 1];
    return !IsNameChar(Before) && Before != u'.' && Before != u':';
}

// The end of the table constructor that opens at Open ("{"), or npos when it is not closed.
size_t TableEnd(std::u16string_view S, size_t Open) {
    size_t Depth = 0;
    size_t Pos = Open;
    while (Pos < S.size()) {
        const size_t Skipped = SkipNonCode(S, Pos);
        if (Skipped != Pos) {
            Pos = Skipped;
            continue;
        }
        if (S[Pos] == u'{') {
            ++Depth;
        } else if (S[Pos] == u'}') {
            if (--Depth == 0)
                return Pos + 1;
        }
        ++Pos;
    }
    return std::u16string_view::npos;
}

} // namespace

TTriggerTableFind FindTriggerTable(std::u16string_view S, size_t& Begin, size_t& End) {
    size_t Pos = 0;
    while (Pos < S.size()) {
        const size_t Skipped = SkipNonCode(S, Pos);
        if (Skipped != Pos) {
            Pos = Skipped;
            continue;
        }
        if (!MatchesTriggerWord(S, Pos)) {
            // Skip a whole name, so that "mytrigger" is not matched at its "t".
            if (IsNameChar(S[Pos]))
                while (Pos < S.size() && IsNameChar(S[Pos]))
                    ++Pos;
            else
                ++Pos;
            continue;
        }
        size_t After = Pos + 7;
        while (After < S.size() && IsBlank(S[After]))
            ++After;
        if (After >= S.size() || S[After] != u'=' || (After + 1 < S.size() && S[After + 1] == u'=')) {
            Pos += 7;
            continue;
        }
        ++After;
        while (After < S.size() && IsBlank(S[After]))
            ++After;
        if (After >= S.size() || S[After] != u'{')
            return TTriggerTableFind::NoTable;
        const size_t Close = TableEnd(S, After);
        if (Close == std::u16string_view::npos)
            return TTriggerTableFind::NoTable;
        Begin = After;
        End = Close;
        return TTriggerTableFind::Found;
    }
    return TTriggerTableFind::NoMarker;
}

UnicodeString QuoteLuaString(std::u16string_view Text) {
    UnicodeString Out;
    Out.reserve(Text.size() + 2);
    Out += u'"';
    for (size_t Index = 0; Index < Text.size(); ++Index) {
        const char16_t C = Text[Index];
        switch (C) {
        case u'\\':
            Out += u"\\\\";
            break;
        case u'"':
            Out += u"\\\"";
            break;
        case u'\n':
            Out += u"\\n";
            break;
        case u'\r':
            Out += u"\\r";
            break;
        case u'\0':
            // "\0" before a digit would read as a longer escape.
            Out += Index + 1 < Text.size() && Text[Index + 1] >= u'0' && Text[Index + 1] <= u'9' ? u"\\000" : u"\\0";
            break;
        default:
            if (C < 0x20 || C == 0x7F) {
                const std::array<char16_t, 4> Escape = {u'\\', static_cast<char16_t>(u'0' + C / 100),
                                                        static_cast<char16_t>(u'0' + C / 10 % 10),
                                                        static_cast<char16_t>(u'0' + C % 10)};
                Out.append(Escape.data(), Escape.size());
            } else {
                Out += C;
            }
        }
    }
    Out += u'"';
    return Out;
}

bool IsLuaFunctionName(std::u16string_view Text) {
    static constexpr std::u16string_view Reserved[] = {
        u"and", u"break", u"do",  u"else", u"elseif", u"end",    u"false",  u"for",  u"function", u"goto",  u"if",
        u"in",  u"local", u"nil", u"not",  u"or",     u"repeat", u"return", u"then", u"true",     u"until", u"while",
    };
    size_t Start = 0;
    while (true) {
        size_t Dot = Text.find(u'.', Start);
        const std::u16string_view Name = Text.substr(Start, Dot == std::u16string_view::npos ? Text.npos : Dot - Start);
        if (Name.empty() || !IsNameStart(Name[0]))
            return false;
        for (char16_t C : Name)
            if (!IsNameChar(C))
                return false;
        for (std::u16string_view Word : Reserved)
            if (Name == Word)
                return false;
        if (Dot == std::u16string_view::npos)
            return true;
        Start = Dot + 1;
    }
}

} // namespace Pxd_ns
