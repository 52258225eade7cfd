// TJSONWriter: prints a JSON document member by member in the styled layout (three spaces per level, "name" : value).
#include "VAQData/Filters/JSON/JSONWriter.h"

namespace Bo_ns {

namespace {
constexpr size_t RightMargin = 74;
}

void TJSONWriter::AppendQuoted(std::string& Out, std::string_view Text) {
    static const char Hex[] = "0123456789abcdef";
    Out += '"';
    for (char C : Text) {
        switch (C) {
        case '"':
            Out += "\\\"";
            break;
        case '\\':
            Out += "\\\\";
            break;
        case '\b':
            Out += "\\b";
            break;
        case '\f':
            Out += "\\f";
            break;
        case '\n':
            Out += "\\n";
            break;
        case '\r':
            Out += "\\r";
            break;
        case '\t':
            Out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(C) < 0x20) {
                Out += "\\u00";
                Out += Hex[(C >> 4) & 0xF];
                Out += Hex[C & 0xF];
            } else {
                Out += C;
            }
        }
    }
    Out += '"';
}

void TJSONWriter::NewLine(int Indent) {
    FOut += '\n';
    FOut.append(static_cast<size_t>(Indent) * 3, ' ');
}

void TJSONWriter::Begin() {
    FOut.clear();
    FFrames.clear();
    FOut += '{';
    FFrames.emplace_back();
}

const std::string& TJSONWriter::Finish() {
    while (!FFrames.empty())
        EndObject();
    FOut += '\n';
    return FOut;
}

void TJSONWriter::Name(TFrame& Frame, std::string_view Name) {
    if (!Frame.First)
        FOut += ',';
    Frame.First = false;
    NewLine(Frame.Indent);
    AppendQuoted(FOut, Name);
    FOut += " : ";
}

void TJSONWriter::CloseArray(TFrame& Frame) {
    if (Frame.ArrayName.empty())
        return;
    const std::string ArrayName = std::move(Frame.ArrayName);
    Frame.ArrayName.clear();
    if (Frame.ArrayOfObjects) {
        NewLine(Frame.Indent);
        FOut += ']';
        Frame.ArrayOfObjects = false;
        return;
    }
    Name(Frame, ArrayName);
    const size_t Count = Frame.Plain.size();
    size_t Length = 4 + (Count - 1) * 2;
    for (const std::string& Value : Frame.Plain)
        Length += Value.size();
    if (Count * 3 < RightMargin && Length < RightMargin) {
        FOut += "[ ";
        for (size_t I = 0; I < Count; ++I) {
            if (I != 0)
                FOut += ", ";
            FOut += Frame.Plain[I];
        }
        FOut += " ]";
    } else {
        FOut += '[';
        for (size_t I = 0; I < Count; ++I) {
            if (I != 0)
                FOut += ',';
            NewLine(Frame.Indent + 1);
            FOut += Frame.Plain[I];
        }
        NewLine(Frame.Indent);
        FOut += ']';
    }
    Frame.Plain.clear();
}

void TJSONWriter::Member(std::string_view MemberName, std::string_view Json) {
    TFrame& Frame = FFrames.back();
    CloseArray(Frame);
    Name(Frame, MemberName);
    FOut += Json;
}

void TJSONWriter::BeginObject(std::string_view MemberName) {
    TFrame& Frame = FFrames.back();
    CloseArray(Frame);
    Name(Frame, MemberName);
    FOut += '{';
    const int Indent = Frame.Indent + 1;
    FFrames.emplace_back().Indent = Indent;
}

void TJSONWriter::EndObject() {
    TFrame& Frame = FFrames.back();
    CloseArray(Frame);
    const bool Empty = Frame.First;
    const int Indent = Frame.Indent - 1;
    FFrames.pop_back();
    if (Empty) {
        FOut += '}';
        return;
    }
    NewLine(Indent);
    FOut += '}';
}

void TJSONWriter::Element(std::string_view ArrayName, std::string_view Json) {
    TFrame& Frame = FFrames.back();
    if (Frame.ArrayName != ArrayName || Frame.ArrayOfObjects) {
        CloseArray(Frame);
        Frame.ArrayName = ArrayName;
        Frame.ArrayOfObjects = false;
    }
    Frame.Plain.emplace_back(Json);
}

void TJSONWriter::BeginElementObject(std::string_view ArrayName) {
    TFrame& Frame = FFrames.back();
    if (Frame.ArrayName != ArrayName || !Frame.ArrayOfObjects) {
        CloseArray(Frame);
        Name(Frame, ArrayName);
        FOut += '[';
        Frame.ArrayName = ArrayName;
        Frame.ArrayOfObjects = true;
        Frame.ArrayFirst = true;
    }
    if (!Frame.ArrayFirst)
        FOut += ',';
    Frame.ArrayFirst = false;
    NewLine(Frame.Indent + 1);
    FOut += '{';
    const int Indent = Frame.Indent + 2;
    FFrames.emplace_back().Indent = Indent;
}

} // namespace Bo_ns
