// The shared assertion handler: the report, the dump file, and the break, throw or show that follows.
#include "VAQUtil/VAQAssert.h"

#include "Platform/DebugOutput.h"
#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/ProgramInfo.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQDumpText.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <csignal>
#include <string_view>

namespace Vaqinfo_ns {

namespace {

// The message id under which the report is shown: kind 1, a warning.
constexpr uint32_t kAssertionMessageId = 0x20000000;
constexpr uint32_t kDisplayedMessageCode = 0x20004;

UnicodeString CompilerText(const char* text) {
    return text ? UnicodeString(Platform::OutsideTextToUtf16(text)) : UnicodeString(u"(null)");
}

void BreakOrThrow(const UnicodeString& report) {
    if (Platform::IsDebuggerPresent()) {
        std::raise(SIGTRAP);
        return;
    }
    throw Platform::Exception(report);
}

// Shows the report on the main thread as the warning message 0x20000000 with an OK button, through
// the message display of the log engine (which also logs it).
void ShowReport(const UnicodeString& report) {
    InfoFormatter().DisplayMessage(kAssertionMessageId, report, u"O");
}

} // namespace

void ReportAssertionFailure(const char* file, const char* function, int line, const char16_t* condition,
                            const char16_t* message, int mode) {
    UnicodeString report(u"\n\nAssertion failed:\n");
    if (message)
        report += Platform::Format(u"\nMessage: %s\n\n", message);
    report += Platform::Format(u"File: %s\n", CompilerText(file));
    report += Platform::Format(u"Function: %s\n", CompilerText(function));
    report += Platform::Format(u"Line: %d\n", line);
    report += Platform::Format(u"Condition: %s\n\n",
                               condition ? std::u16string_view(condition) : std::u16string_view(u"(null)"));

    Platform::OutputDebugString(report);
    AppendDumpText(report);

    if (mode == VAQ_ASSERT_BREAK) {
        BreakOrThrow(report);
    } else if (mode == VAQ_ASSERT_SHOW) {
        report += Platform::Format(u"Stack: \n\n%s\n", VAQDebug_GetStackDump(0, true));
        if (Platform::IsMainThread())
            ShowReport(report);
        else
            BreakOrThrow(report);
    }
}

} // namespace Vaqinfo_ns
