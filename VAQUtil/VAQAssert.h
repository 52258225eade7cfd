// The shared assertion handler.
#pragma once

namespace Vaqinfo_ns {

// Modes of ReportAssertionFailure.
enum : int {
    VAQ_ASSERT_REPORT = 0, // report only
    VAQ_ASSERT_BREAK = 1,  // report, then break into an attached debugger or throw
    VAQ_ASSERT_SHOW = 2,   // report with the stack, then show it on the main thread or act as mode 1
};

// Builds the report "\n\nAssertion failed:\n", "\nMessage: %s\n\n" when a message is given, then
// "File: %s\n", "Function: %s\n", "Line: %d\n" and "Condition: %s\n\n", writes it to the debugger
// output and appends it to the dump text file. Mode 0 (and any mode other than 1 and 2) returns.
// Mode 1 raises SIGTRAP when a debugger is attached and returns; otherwise it throws
// Platform::Exception with the report as its message. Mode 2 adds "Stack: \n\n%s\n" with the
// calling thread's stack dump; on the main thread it shows the report through the message
// presenter and returns, on any other thread it goes on as mode 1.
void ReportAssertionFailure(const char* file, const char* function, int line, const char16_t* condition,
                            const char16_t* message, int mode);

} // namespace Vaqinfo_ns
