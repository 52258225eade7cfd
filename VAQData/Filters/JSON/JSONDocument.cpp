// TJSONDocument: a parsed JSON text that keeps every member of an object, duplicates included, in document order.
#include "VAQData/Filters/JSON/JSONDocument.h"

#include "Platform/Encoding.h"

#include <algorithm>

namespace Bo_ns {

namespace {

void AppendUtf8(std::string& Out, uint32_t C) {
    if (C < 0x80) {
        Out += static_cast<char>(C);
    } else if (C < 0x800) {
        Out += static_cast<char>(0xC0 | (C >> 6));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Out += static_cast<char>(0xE0 | (C >> 12));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (C >> 18));
        Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (C & 0x3F));
    }
}

} // namespace

bool TJSONDocument::Fail(const char* What) {
    if (!FError.empty())
        return false;
    const size_t At = std::min(FPos, FText.size());
    size_t Line = 1, Column = 1;
    for (size_t I = 0; I < At; ++I) {
        if (FText[I] == '\n') {
            ++Line;
            Column = 1;
        } else {
            ++Column;
        }
    }
    FError = "* Line " + std::to_string(Line) + ", Column " + std::to_string(Column) + "\n  " + What + "\n";
    return false;
}

void TJSONDocument::SkipSpace() {
    while (FPos < FText.size()) {
        const char C = FText[FPos];
        if (C == ' ' || C == '\t' || C == '\n' || C == '\r') {
            ++FPos;
        } else if (C == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '/') {
            const size_t End = FText.find('\n', FPos);
            FPos = End == std::string_view::npos ? FText.size() : End + 1;
        } else if (C == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '*') {
            const size_t End = FText.find("*/", FPos + 2);
            if (End == std::string_view::npos)
                return; // the value parser reports the '/'
            FPos = End + 2;
        } else {
            return;
        }
    }
}

bool TJSONDocument::ParseString(std::string_view& Out) {
    // FPos is at the opening quote.
    const size_t Start = ++FPos;
    size_t Scan = Start;
    while (Scan < FText.size() && FText[Scan] != '"' && FText[Scan] != '\\') {
        if (static_cast<unsigned char>(FText[Scan]) < 0x20) {
            FPos = Scan;
            return Fail("Control character in a string");
        }
        ++Scan;
    }
    if (Scan < FText.size() && FText[Scan] == '"') {
        Out = FText.substr(Start, Scan - Start);
        FPos = Scan + 1;
        return true;
    }
    std::string Decoded(FText.substr(Start, Scan - Start));
    FPos = Scan;
    while (FPos < FText.size()) {
        const char C = FText[FPos];
        if (C == '"') {
            ++FPos;
            Out = FStore.emplace_back(std::move(Decoded));
            return true;
        }
        if (static_cast<unsigned char>(C) < 0x20)
            return Fail("Control character in a string");
        if (C != '\\') {
            Decoded += C;
            ++FPos;
            continue;
        }
        if (++FPos >= FText.size())
            break;
        const char E = FText[FPos++];
        switch (E) {
        case '"':
            Decoded += '"';
            break;
        case '\\':
            Decoded += '\\';
            break;
        case '/':
            Decoded += '/';
            break;
        case 'b':
            Decoded += '\b';
            break;
        case 'f':
            Decoded += '\f';
            break;
        case 'n':
            Decoded += '\n';
            break;
        case 'r':
            Decoded += '\r';
            break;
        case 't':
            Decoded += '\t';
            break;
        case 'u': {
            auto Hex4 = [&](uint32_t& Value) {
                if (FPos + 4 > FText.size())
                    return false;
                Value = 0;
                for (int K = 0; K < 4; ++K) {
                    const int V = Platform::HexDigitValue(FText[FPos + K]);
                    if (V < 0)
                        return false;
                    Value = Value << 4 | static_cast<uint32_t>(V);
                }
                FPos += 4;
                return true;
            };
            uint32_t Code = 0;
            if (!Hex4(Code))
                return Fail("Bad unicode escape sequence in string");
            if (Code >= 0xD800 && Code <= 0xDBFF) {
                uint32_t Low = 0;
                if (FPos + 2 > FText.size() || FText[FPos] != '\\' || FText[FPos + 1] != 'u')
                    return Fail("A unicode surrogate pair lacks its second half");
                FPos += 2;
                if (!Hex4(Low) || Low < 0xDC00 || Low > 0xDFFF)
                    return Fail("A unicode surrogate pair lacks its second half");
                Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
            } else if (Code >= 0xDC00 && Code <= 0xDFFF) {
                return Fail("A unicode surrogate pair lacks its first half");
            }
            AppendUtf8(Decoded, Code);
            break;
        }
        default:
            --FPos;
            return Fail("Bad escape sequence in string");
        }
    }
    return Fail("Missing '\"' at the end of a string");
}

uint32_t TJSONDocument::ParseValue(uint32_t Depth) {
    if (Depth > FMaxDepth) {
        Fail("Exceeded the nesting limit");
        return None;
    }
    SkipSpace();
    if (FPos >= FText.size()) {
        Fail("A value was expected");
        return None;
    }
    const uint32_t Index = static_cast<uint32_t>(FNodes.size());
    FNodes.emplace_back();
    const char C = FText[FPos];
    if (C == '{' || C == '[') {
        const bool IsObject = C == '{';
        FNodes[Index].Type = IsObject ? TJSONType::Object : TJSONType::Array;
        ++FPos;
        SkipSpace();
        const char Close = IsObject ? '}' : ']';
        if (FPos < FText.size() && FText[FPos] == Close) {
            ++FPos;
            return Index;
        }
        uint32_t Last = None;
        uint32_t Count = 0;
        for (;;) {
            std::string_view Name;
            if (IsObject) {
                SkipSpace();
                if (FPos >= FText.size() || FText[FPos] != '"') {
                    Fail("A member name was expected");
                    return None;
                }
                if (!ParseString(Name))
                    return None;
                SkipSpace();
                if (FPos >= FText.size() || FText[FPos] != ':') {
                    Fail("Missing ':' after an object member name");
                    return None;
                }
                ++FPos;
            }
            const uint32_t Child = ParseValue(Depth + 1);
            if (Child == None)
                return None;
            FNodes[Child].Name = Name;
            if (Last == None)
                FNodes[Index].FirstChild = Child;
            else
                FNodes[Last].NextSibling = Child;
            Last = Child;
            ++Count;
            SkipSpace();
            if (FPos < FText.size() && FText[FPos] == ',') {
                ++FPos;
                continue;
            }
            if (FPos < FText.size() && FText[FPos] == Close) {
                ++FPos;
                break;
            }
            Fail(IsObject ? "Missing ',' or '}' in an object" : "Missing ',' or ']' in an array");
            return None;
        }
        FNodes[Index].Count = Count;
        return Index;
    }
    if (C == '"') {
        std::string_view Value;
        if (!ParseString(Value))
            return None;
        FNodes[Index].Type = TJSONType::String;
        FNodes[Index].Text = Value;
        return Index;
    }
    for (const auto& [Word, Type] :
         {std::pair{std::string_view("true"), TJSONType::True}, std::pair{std::string_view("false"), TJSONType::False},
          std::pair{std::string_view("null"), TJSONType::Null}}) {
        if (FText.substr(FPos, Word.size()) == Word) {
            FPos += Word.size();
            FNodes[Index].Type = Type;
            return Index;
        }
    }
    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    const size_t Start = FPos;
    auto Digits = [&] {
        const size_t From = FPos;
        while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9')
            ++FPos;
        return FPos - From;
    };
    if (FPos < FText.size() && FText[FPos] == '-')
        ++FPos;
    const size_t IntStart = FPos;
    const size_t IntDigits = Digits();
    bool Integral = true;
    bool Ok = IntDigits > 0 && !(IntDigits > 1 && FText[IntStart] == '0');
    if (Ok && FPos < FText.size() && FText[FPos] == '.') {
        ++FPos;
        Integral = false;
        Ok = Digits() > 0;
    }
    if (Ok && FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
        ++FPos;
        Integral = false;
        if (FPos < FText.size() && (FText[FPos] == '+' || FText[FPos] == '-'))
            ++FPos;
        Ok = Digits() > 0;
    }
    if (!Ok) {
        FPos = Start;
        Fail("Syntax error: value, object or array expected");
        return None;
    }
    FNodes[Index].Type = TJSONType::Number;
    FNodes[Index].Integral = Integral;
    FNodes[Index].Text = FText.substr(Start, FPos - Start);
    return Index;
}

bool TJSONDocument::Parse(std::string_view Text, uint32_t MaxDepth) {
    FText = Text;
    FPos = 0;
    FMaxDepth = MaxDepth;
    FNodes.clear();
    FStore.clear();
    FError.clear();
    FNodes.reserve(Text.size() / 16 + 4);
    if (ParseValue(0) == None) {
        FNodes.clear();
        return false;
    }
    SkipSpace();
    if (FPos != FText.size()) {
        Fail("Extra non-whitespace after the JSON value");
        FNodes.clear();
        return false;
    }
    return true;
}

uint32_t TJSONDocument::Find(uint32_t Object, std::string_view Name) const noexcept {
    if (Object == None || FNodes[Object].Type != TJSONType::Object)
        return None;
    for (uint32_t Child = FNodes[Object].FirstChild; Child != None; Child = FNodes[Child].NextSibling)
        if (FNodes[Child].Name == Name)
            return Child;
    return None;
}

} // namespace Bo_ns
