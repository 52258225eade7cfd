// The log engine's message table: registration, texts, and showing messages on the main thread.
#include "Platform/DebugOutput.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQMsgForm.h"

#include <cstring>
#include <vector>

namespace Vaqinfo_ns {

namespace {

const char16_t kHelpText[] = u"Help on integrated debug message output engine\n"
                             u"\n"
                             u"Usage:\t <appname> -debug:<flags> [-csdepth:<depth>] [-file:<file>]\n"
                             u"\n"
                             u"<appname>:\t path and name of executable file\n"
                             u"<flags>:\t combination of flags and message level\n"
                             u"<depth>:\t max. call stack depth to display, 0-255\n"
                             u"\t if not available the message level will be used\n"
                             u"<file>:\t Save output to file <file>-<date>-<nr>-<pid>.log\n"
                             u"\n"
                             u"Available flags:\n"
                             u"0x00000200\t enable call stack tracing\n"
                             u"0x00000400\t enable controls paint tracing\n"
                             u"0x00000800\t enable controls node/item selection tracing\n"
                             u"0x00001000\t enable data layer type cast debug messages\n"
                             u"0x00002000\t enable message generator debug messages \n"
                             u"\n"
                             u"0x00004000\t enable QL6100 device message translator tracing \n"
                             u"\n"
                             u"0x00008000\t enable communication tracing \n"
                             u"\n"
                             u"0x00010000\t enable thread management tracing\n"
                             u"\n"
                             u"0x00020000\t enable GUI tracing \n"
                             u"\n"
                             u"0x00040000\t enable plugin tracing\n"
                             u"\n"
                             u"0x00080000\t enable plugin external device extension tracing\n"
                             u"\n"
                             u"0x00100000\t enable script tracing \n"
                             u"\n"
                             u"0x00200000\t enable snmp tracing \n"
                             u"\n"
                             u"0x00400000\t enable profiling\n"
                             u"\n"
                             u"0x00800000\t enable print tracing \n"
                             u"\n"
                             u"0x01000000\t enable HWDB fitter tracing \n"
                             u"\n"
                             u"Message level range : 0-6, 0 = only most serious messages, 6 = all messages\n"
                             u"\n";

const TVAQMessageRow kBuiltInMessages[] = {
    {0xa1000006, u"Could not create the message form."},
    {0xa1000005, u"An empty message list was assigned."},
    {0x81000002, u"Severity: %u\nType: %u\nModule: %u\nCode: %u"},
    {0xa1000007, u"Duplicate message %x:\n\nold text: %s\n\nnew text: %s"},
    {0x81000004, kHelpText},
    {0x41000003, nullptr},
    {0x81000008,
     u"VAQ INTERNAL MESSAGE\n\nIn dieser Anwendung wurden w\u00e4hrend des ausf\u00fchrens Fehler registriert. "
     u"Diese wurden in der Datei\n\n%s\n\nprotokoliert. Bitte informieren Sie den Kundendienst des Herstellers "
     u"und senden Sie ihm diese Datei.\n\nDiese Datei ersetzt die bisherigen ASSERT-Meldungen."},
    {0xa1000009, u"An exception occurred in the application.\nPlease restart %s.\n"
                 u"A dump file was created in the start folder of the application."},
};

const TVAQMessageRow kBuiltInFormats[] = {
    {0x43000001, u"%s +"},
    {0x43000002, u"%s -"},
    {0xa1000001, u"%s"},
};

bool SameText(const char16_t* a, const char16_t* b) {
    if (a == b)
        return true;
    return std::u16string_view(a ? a : u"") == std::u16string_view(b ? b : u"");
}

} // namespace

const char16_t* DebugHelpText() noexcept {
    return kHelpText;
}

void TVAQInfoFormatter::RegisterBuiltInMessages() {
    RegisterMessages(kBuiltInMessages, static_cast<int>(std::size(kBuiltInMessages)));
    RegisterMessages(kBuiltInFormats, static_cast<int>(std::size(kBuiltInFormats)));
}

bool TVAQInfoFormatter::RegisterMessages(const TVAQMessageRow* rows, int count) {
    if (!rows || count <= 0) {
        ShowMessageID(0xa1000005, u"");
        return false;
    }
    struct TDuplicate {
        uint32_t id;
        const char16_t* oldText;
        const char16_t* newText;
    };
    std::vector<TDuplicate> duplicates;
    {
        TVAQInfoCS guard(lineLock_, "RegisterMessages");
        for (int i = 0; i < count; ++i) {
            auto it = messages_.find(rows[i].id);
            if (it != messages_.end() && !SameText(it->second, rows[i].text))
                duplicates.push_back({rows[i].id, it->second, rows[i].text});
            messages_[rows[i].id] = rows[i].text;
        }
    }
    // Shown after the lock is left, so that a registration on a worker thread never waits for the
    // main thread while holding it.
    for (const auto& d : duplicates)
        ShowMessageID(0xa1000007, u"", d.id, d.oldText ? d.oldText : u"", d.newText ? d.newText : u"");
    return true;
}

const char16_t* TVAQInfoFormatter::FindMessage(uint32_t id) {
    TVAQInfoCS guard(lineLock_, "FindMessage");
    auto it = messages_.find(id);
    return it == messages_.end() ? nullptr : (it->second ? it->second : u"");
}

UnicodeString TVAQInfoFormatter::MessageTextArgs(uint32_t id, Platform::TFormatArgs args) {
    const char16_t* text = FindMessage(id);
    if (!text)
        return u"Unknown error";
    // The registered texts are the program's own; the arguments are never used as a format.
    return Platform::FormatArgs(text, args);
}

int TVAQInfoFormatter::LogMessageOnly(uint32_t id, const UnicodeString& text, std::u16string_view buttons) {
    const int result = QuietMessageResult(buttons);
    Print(VAQ_CAT_GUI | VAQ_LVL_INFO, u"Displayed message: \"%s\" Result: %d", text, result);
    return result;
}

int TVAQInfoFormatter::DisplayMessage(uint32_t id, const UnicodeString& text, std::u16string_view buttons) {
    if (quiet_.load())
        return LogMessageOnly(id, text, buttons);
    const UnicodeString buttonText(buttons);
    int result = 0;
    auto show = [&] {
        TVAQMsgForm form(GetMsgFormHost());
        result = form.Execute(id >> 29, text, id, buttonText);
    };
    try {
        if (Platform::IsMainThread()) {
            show();
        } else {
            try {
                Platform::Synchronize(show);
            } catch (...) {
                Platform::OutputDebugString(u"TVAQMsgFormSynch::DisplaySynch - FAILED to show TVAQMsgForm!");
                throw;
            }
        }
    } catch (...) {
        Platform::OutputDebugString(GetMessageText(0xa1000006));
        return 0;
    }
    return result;
}

} // namespace Vaqinfo_ns
