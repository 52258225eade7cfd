// The check of one logic script.
#include "VAQPXLogic/Scripts/ScriptCheck.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"

#include <algorithm>

namespace Pxd_ns {

namespace {

struct TOutputKey {
    const char16_t* Word; // upper case
    int32_t Level;
};

const TOutputKey OutputKeys[] = {
    {u"PARSE ERROR", scrErrors},
    {u"FATAL ERROR", scrErrors},
    {u"WARNING", scrWarnings},
    {u"CONTENT-TYPE: TEXT/HTML", scrOK},
    {u"OK", scrOK},
};

} // namespace

std::string MakeScriptTestProgram(const UnicodeString& Text) {
    const UnicodeString Program =
        u"<?php\nfunction vaq_test_function()\n{\n" + Text + u"\n error_log(\"OK\", 0);\n}\n?>";
    std::string Bytes = Program.ToAnsi();
    std::replace(Bytes.begin(), Bytes.end(), '\r', ' ');
    return Bytes;
}

int32_t ClassifyCheckOutput(const UnicodeString& Output) {
    std::u16string Upper(Output);
    Platform::ToUpperInPlace(Upper);
    int32_t Level = -1;
    for (const TOutputKey& Key : OutputKeys)
        if (Upper.find(Key.Word) != std::u16string::npos)
            Level = std::max(Level, Key.Level);
    // Output that says nothing we know is no proof the script passed.
    return Level < 0 ? scrNotChecked : Level;
}

int32_t CheckScriptText(const std::optional<UnicodeString>& Text, int32_t LengthLimit, const TScriptChecker& Checker,
                        UnicodeString& Status) {
    if (!Text)
        return scrNotChecked;
    if (static_cast<int64_t>(Text->size()) >= static_cast<int64_t>(LengthLimit)) {
        Status = Platform::Format(u"Script exeeds maximum size of %d bytes!", LengthLimit);
        return scrTooLong;
    }
    if (!Checker)
        return scrNotChecked;
    UnicodeString Output;
    Checker(MakeScriptTestProgram(*Text), Output);
    Status = Output;
    return ClassifyCheckOutput(Status);
}

} // namespace Pxd_ns
