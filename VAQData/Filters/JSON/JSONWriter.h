// TJSONWriter: prints a JSON document member by member in the styled layout (three spaces per level, "name" : value).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Bo_ns {

// Prints the document while it is made, without a tree: objects and their members in the order
// given, members of one name kept as given. The values of a run of array elements of one name are
// held until the run ends, so that a short array of plain values goes on one line ("[ 1, 2 ]")
// when it fits 74 columns and has fewer than 25 elements; arrays of objects always take a line
// per element. Names and texts are given as UTF-8 and escaped here.
class TJSONWriter {
public:
    // Starts the top object.
    void Begin();
    // Ends every open object; the text ends with a line break.
    const std::string& Finish();

    // A member with a value given as JSON text (a number, true, false or a quoted string).
    void Member(std::string_view Name, std::string_view Json);
    // A member holding an object that stays open until EndObject.
    void BeginObject(std::string_view Name);
    void EndObject();
    // The next element of the array member of that name (a new array when the last member was
    // no array of that name).
    void Element(std::string_view Name, std::string_view Json);
    void BeginElementObject(std::string_view Name);

    // The quoted and escaped form of a UTF-8 text.
    static void AppendQuoted(std::string& Out, std::string_view Text);

    const std::string& Text() const noexcept { return FOut; }

private:
    struct TFrame {
        int Indent = 1;        // indent level of the members
        bool First = true;     // no member written yet
        std::string ArrayName; // the open array's name, empty when none
        bool ArrayOfObjects = false;
        bool ArrayFirst = true;
        std::vector<std::string> Plain; // held values of a plain array
    };
    void NewLine(int Indent);
    void Name(TFrame& Frame, std::string_view Name);
    void CloseArray(TFrame& Frame);

    std::string FOut;
    std::vector<TFrame> FFrames;
};

} // namespace Bo_ns
