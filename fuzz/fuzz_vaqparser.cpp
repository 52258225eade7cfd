// The fuzz target of the logic system's expression engine: the first byte picks the options, the rest is a UTF-16LE
// text that is parsed, evaluated plainly and in string mode, printed with and without calls, and its names collected.
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Logic/VAQParser.h"
#include "VAQPXData/Logic/VAQParserElements.h"
#include "VAQPXData/Logic/VAQParserMessages.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace Vaqparser;

void Fail(const char* What) {
    std::fprintf(stderr, "%s\n", What);
    std::abort();
}

bool KnownCode(uint8_t Code) {
    return Code == vprSuccess || Code == vprImported || Code == vprOperandFailed || Code == vprUnresolved;
}

// Evaluates and checks what EvaluateInt answers for the same evaluation.
uint8_t EvaluateChecked(TVAQParser& Parser, std::u16string_view ObjectText, uint32_t Flags) {
    TVAQPropertyData Value;
    const uint8_t Code = Parser.Evaluate(Value, nullptr, ObjectText, Flags);
    if (!KnownCode(Code))
        Fail("an evaluation answered an unknown code");
    int32_t Number = 0;
    const int32_t Expected = Code == vprSuccess && IntegerValue(Value, Number) ? Number : VAQParserNoValue;
    if (Parser.EvaluateInt(nullptr, ObjectText, Flags) != Expected)
        Fail("EvaluateInt differs from the evaluation");
    return Code;
}

UnicodeString PrintChecked(TVAQParser& Parser, std::u16string_view ObjectText, uint32_t Flags) {
    UnicodeString Out;
    if (Parser.Print(Out, nullptr, ObjectText, Flags) != static_cast<int32_t>(Out.size()))
        Fail("Print answered another length than it wrote");
    const UnicodeString Buffer(Parser.PrintToBuffer(nullptr, ObjectText, Flags));
    if (Buffer.size() > VAQParserPrintChars - 1 || Out.compare(0, Buffer.size(), Buffer) != 0)
        Fail("the print buffer is no prefix of the printed text within its size");
    return Out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static const bool Ready = [] {
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
        RegisterParserMessages();
        return true;
    }();
    (void)Ready;
    if (Size == 0)
        return 0;
    const uint8_t Pick = Data[0];
    UnicodeString Text;
    for (size_t I = 1; I + 1 < Size; I += 2)
        Text.push_back(static_cast<char16_t>(Data[I] | (Data[I + 1] << 8)));
    // Bit 0: an object text for the identifiers; bit 1: a parser nested as deep as an element can be.
    const std::u16string_view ObjectText = (Pick & 1) != 0 ? u"Obj" : u"";
    TVAQParser Parser(nullptr, (Pick & 2) != 0 ? 255 : 0);
    const bool Parsed = Parser.Parse(Text.c_str());
    if (Parsed != (Parser.GetRoot() != nullptr) || Parser.ArenaFill() > VAQParserArenaSize)
        Fail("Parse left the parser in another state than it answered");

    const uint8_t Plain = EvaluateChecked(Parser, ObjectText, 0);
    EvaluateChecked(Parser, ObjectText, vpfStringMode);
    const UnicodeString Printed = PrintChecked(Parser, ObjectText, 0);
    PrintChecked(Parser, ObjectText, vpfPrintCalls);
    Bo_ns::TObjectsList Names;
    Parser.CollectNames(&Names, 0x3FF);
    if (!Parsed && (Plain != vprUnresolved || Printed != u"<empty>" || Names.size() != 0))
        Fail("a parser without a tree answered as if it had one");

    // The arena is reused: the same text again gives the same tree.
    if (Parser.Parse(Text.c_str()) != Parsed || EvaluateChecked(Parser, ObjectText, 0) != Plain ||
        PrintChecked(Parser, ObjectText, 0) != Printed)
        Fail("parsing the text again gave another tree");
    return 0;
}
