// The program's command line: switches, their values and the usage text.
#include "CommandLine.h"

#include "Platform/Format.h"

#include <optional>

namespace Plexor_ns {

namespace {

bool StartsWithNoCase(std::u16string_view Text, std::u16string_view Start) {
    if (Text.size() < Start.size())
        return false;
    return UnicodeString(Text.substr(0, Start.size())).LowerCase() == UnicodeString(Start);
}

// A value as the log engine reads it: a 32-bit number, decimal or hexadecimal ("0x" or "$"), optionally signed.
bool IsEngineNumber(std::u16string_view Text) {
    int Value = 0;
    return TryStrToInt(Text, Value);
}

// A decimal number from Low to High without sign or prefix, as the threads service reads the worker count.
bool IsDecimalInRange(std::u16string_view Text, int Low, int High) {
    if (Text.empty() || Text.size() > 9)
        return false;
    for (const char16_t C : Text)
        if (C < u'0' || C > u'9')
            return false;
    int Value = 0;
    return TryStrToInt(Text, Value) && Value >= Low && Value <= High;
}

bool IsBatchOrHelpName(const UnicodeString& Name) {
    return Name == u"help" || Name == u"h" || Name == u"?" || Name == u"dsp-dump" || Name == u"load" || Name == u"out";
}

// The name of a switch without its leading character and without a ":value" part, in lower case.
UnicodeString SwitchName(const UnicodeString& Arg) {
    std::u16string_view Name = std::u16string_view(Arg).substr(1);
    if (const size_t Colon = Name.find(u':'); Colon != std::u16string_view::npos)
        Name = Name.substr(0, Colon);
    return UnicodeString(Name).LowerCase();
}

bool IsSlashSwitch(const UnicodeString& Arg) {
    if (Arg.size() < 2 || Arg[0] != u'/')
        return false;
    const UnicodeString Name = SwitchName(Arg);
    return Name == u"version" || Name == u"console" || Name == u"memlog" || StartsWithNoCase(Name, u"cpu") ||
           IsBatchOrHelpName(Name);
}

} // namespace

TStartCommand ParseStartCommand(const std::vector<UnicodeString>& Args) {
    TStartCommand Command;
    auto Refuse = [&Command](const UnicodeString& Text) {
        if (Command.Error.empty())
            Command.Error = Text;
    };
    bool Options = true;
    for (size_t I = 0; I < Args.size() && Command.Error.empty(); ++I) {
        const UnicodeString& Arg = Args[I];
        if (Options && Arg == u"--") {
            Options = false;
            continue;
        }
        const bool Switch = Options && ((Arg.size() > 1 && Arg[0] == u'-') || IsSlashSwitch(Arg));
        if (!Switch) {
            // An empty name names no file: it would create a new project without a word.
            if (Arg.empty())
                Refuse(u"A project file name cannot be empty");
            Command.Paths.push_back(Arg);
            continue;
        }
        const std::u16string_view Body = std::u16string_view(Arg).substr(1);
        const UnicodeString Lower = UnicodeString(Body).LowerCase();
        // The next argument as a switch's value: one that is there and is no switch.
        auto NextValue = [&]() -> std::optional<UnicodeString> {
            if (I + 1 < Args.size() && !Args[I + 1].empty() && Args[I + 1][0] != u'-' && !IsSlashSwitch(Args[I + 1]))
                return Args[++I];
            return std::nullopt;
        };
        if (Arg == u"--help" || Lower == u"h" || Lower == u"help" || Lower == u"?") {
            Command.Help = true;
        } else if (StartsWithNoCase(Body, u"debug:")) {
            if (!IsEngineNumber(Body.substr(6)))
                Refuse(Platform::Format(u"Option '%s' needs a 32-bit number, decimal or 0x hexadecimal "
                                        u"(for example -debug:0x105)",
                                        Arg));
        } else if (StartsWithNoCase(Body, u"csdepth:")) {
            if (int Depth = 0; !TryStrToInt(Body.substr(8), Depth) || Depth < 0 || Depth > 255)
                Refuse(Platform::Format(u"Option '%s' needs a number from 0 to 255", Arg));
        } else if (Arg == u"--headless") {
            Command.Headless = true;
        } else if (Lower == u"debughelp") {
            Command.DebugHelp = true;
        } else if (StartsWithNoCase(Body, u"file:") || Lower == u"version" || Lower == u"console" ||
                   Lower == u"memlog") {
            // The log engine and the application read these.
        } else if (StartsWithNoCase(Body, u"cpu")) {
            std::u16string_view Value = Body.substr(3);
            std::optional<UnicodeString> Next;
            if (!Value.empty() && Value.front() == u':')
                Value.remove_prefix(1);
            else if (Value.empty() && (Next = NextValue()))
                Value = *Next;
            if (!IsDecimalInRange(Value, 2, 31))
                Refuse(Platform::Format(u"Option '%s' needs a number of worker threads from 2 to 31 "
                                        u"(-cpu 4 or -cpu:4)",
                                        Next ? UnicodeString(Arg + u" " + *Next) : Arg));
        } else if (Arg[0] == u'/' && (Lower == u"load" || Lower == u"out")) {
            Command.Batch = true;
            if (std::optional<UnicodeString> File = NextValue()) {
                (Lower == u"load" ? Command.LoadFile : Command.OutFile) = *File;
            } else if (Command.Error.empty()) {
                Refuse(Platform::Format(u"Option '%s' needs a file name", Arg));
                Command.ErrorExit = 1;
            }
        } else if (Arg[0] == u'/' && Lower == u"dsp-dump") {
            Command.Batch = true;
            Command.DSPDump = true;
        } else {
            Refuse(Platform::Format(u"Unknown option '%s'", Arg));
        }
    }
    return Command;
}

std::string UsageText() {
    return "Usage: Plexor [options] [--] [<project file>]\n"
           "Opens the project file, or creates a new project when none is named; on a display (QT_QPA_PLATFORM,\n"
           "WAYLAND_DISPLAY or DISPLAY set) it shows the main window with it.\n"
           "\n"
           "Options:\n"
           "  -debug:<flags>      log filter, a 32-bit number (decimal or 0x hexadecimal), e.g. -debug:0x105\n"
           "  -csdepth:<depth>    traced calls kept per thread, 0 to 255 (default 50)\n"
           "  -file:<base>        write the log to <base>-<date>-<nr>-<pid>.log in the log folder\n"
           "  -debughelp          show the log options and end\n"
           "  -cpu <n>, -cpu:<n>  worker threads of the job manager, 2 to 31\n"
           "  /version            print the version report and end\n"
           "  /console            print the version report and go on\n"
           "  --headless          work without a window, also when a display is named\n"
           "  -h, --help          show this text and end (also /help, /h, /?)\n"
           "  --                  end of the options: what follows is a file name\n"
           "\n"
           "Batch mode:\n"
           "  /dsp-dump /load <file> [/out <file>]   write the DSP report of a project\n";
}

} // namespace Plexor_ns
