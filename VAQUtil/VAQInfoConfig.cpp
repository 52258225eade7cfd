// The log engine's configuration: command-line options, settings-store values, the host, start banners.
#include "Platform/DebugOutput.h"
#include "Platform/Encoding.h"
#include "Platform/Messages.h"
#include "Platform/Processes.h"
#include "VAQUtil/VAQFileVersion.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQOptions.h"
#include "VAQUtil/VAQVersionData.h"
#include "VAQUtil/VaqInfoFmtrShared.h"

#include <cstdio>
#include <unistd.h>

namespace Vaqinfo_ns {

namespace {

bool Contains(const UnicodeString& s, std::u16string_view what) {
    return s.find(what) != std::u16string::npos;
}

// "/name" or "-name" in any case.
bool IsSwitch(const UnicodeString& arg, std::u16string_view name) {
    if (arg.size() != name.size() + 1 || (arg[0] != u'/' && arg[0] != u'-'))
        return false;
    return Platform::SameTextInvariant(std::u16string_view(arg).substr(1), name);
}

UnicodeString FromCharacter(const UnicodeString& arg, size_t index) {
    return index < arg.size() ? UnicodeString(arg.substr(index)) : UnicodeString();
}

UnicodeString WithoutExtension(const UnicodeString& fileName) {
    const size_t slash = fileName.find_last_of(u"/");
    UnicodeString name = slash == std::u16string::npos ? fileName : UnicodeString(fileName.substr(slash + 1));
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos || dot == 0 ? name : UnicodeString(name.substr(0, dot));
}

} // namespace

UnicodeString SafeLogFileBase(std::u16string_view base) {
    UnicodeString out(base);
    for (auto& c : out)
        if (kSafeLogBaseChars.find(c) == std::u16string_view::npos)
            c = u'_';
    return out;
}

TVAQCommandSwitches TVAQInfoFormatter::ParseCommandLine(const std::vector<UnicodeString>& args,
                                                        TVAQInfoSettings& settings) {
    // The shell has expanded environment variables already: the arguments are taken as they are.
    TVAQCommandSwitches sw;
    bool fileGiven = false;
    for (const UnicodeString& arg : args) {
        if (Contains(arg, u"-debug:")) {
            int value = 0;
            if (TryStrToInt(FromCharacter(arg, 7), value)) {
                settings.filter = static_cast<uint32_t>(value);
            } else {
                // No number (or one beyond 32 bits) gives 0, but leaves the log of an earlier -file:.
                settings.filter = fileGiven ? VAQ_CAT_GENERAL : 0;
                sw.warnings.push_back(Platform::Format(
                    u"Warning: %s: the log filter is no 32-bit number; 0x%08X is used", arg, settings.filter));
            }
        } else if (Contains(arg, u"-debughelp")) {
            sw.debugHelp = true;
        } else if (Contains(arg, u"-csdepth:")) {
            int value = 0;
            const bool number = TryStrToInt(FromCharacter(arg, 9), value);
            settings.maxDepth = static_cast<uint32_t>(number ? value : 0);
            if (!number || value < 0 || value > 255)
                sw.warnings.push_back(Platform::Format(u"Warning: %s: the call stack depth must be 0-255; %d is used",
                                                       arg, static_cast<int>(settings.maxDepth & 0xFF)));
        } else if (Contains(arg, u"-file:")) {
            settings.logFileBase = SafeLogFileBase(FromCharacter(arg, 6));
            settings.filter |= VAQ_CAT_GENERAL;
            fileGiven = !settings.logFileBase.empty();
            if (!fileGiven)
                sw.warnings.push_back(Platform::Format(u"Warning: %s names no file; no log file is written", arg));
        } else if (IsSwitch(arg, u"version")) {
            sw.version = true;
        } else if (IsSwitch(arg, u"console")) {
            sw.console = true;
        }
    }
    settings.maxDepth &= 0xFF;
    return sw;
}

void TVAQInfoFormatter::InitByRegistry(UnicodeString name, TVAQInfoSettings& settings) {
    using Vaqutil_ns::TVAQOptions;
    try {
        const bool knownLocal = TVAQOptions::IsKnownVAQApp(name, Vaqutil_ns::TVAQRootKey::LocalMachine);
        const bool knownUser = TVAQOptions::IsKnownVAQApp(name, Vaqutil_ns::TVAQRootKey::CurrentUser);
        if (!knownLocal && !knownUser)
            name = WithoutExtension(UnicodeString::FromUtf8(Platform::GetCurrentImagePath()));
        UnicodeString subKey;
        if (Contains(name.UpperCase(), u"SNMP")) {
            name = u"VAQOS";
            subKey = u"SNMP";
        }
        const auto root = TVAQOptions::IsKnownVAQApp(name, Vaqutil_ns::TVAQRootKey::LocalMachine)
                              ? Vaqutil_ns::TVAQRootKey::LocalMachine
                              : Vaqutil_ns::TVAQRootKey::CurrentUser;
        if (!TVAQOptions::IsKnownVAQApp(name, root))
            return;
        TVAQOptions options(root, name, subKey);
        const int level = options.GetInteger(u"debuglevel");
        const UnicodeString file = options.GetString(u"debugfilename");
        if (level != 0)
            settings.filter = static_cast<uint32_t>(level);
        // A stored name gets the same character check as one from the command line, so a
        // setting can never point the log outside its folder.
        if (!file.empty())
            settings.logFileBase = SafeLogFileBase(file);
    } catch (const std::exception& e) {
        Platform::OutputDebugString(Platform::Format(u"InitByRegistry - !!! Exception !!!!. MSG(%s)", e.what()));
    } catch (...) {
        Platform::OutputDebugString(u"InitByRegistry - !!! UnKnown Exception !!!!.");
    }
}

int TVAQInfoFormatter::Construct(const TVAQStartInfo& info) {
    TVAQInfoSettings s;
    s.logDirectory = info.logDirectory;
    const TVAQCommandSwitches sw = ParseCommandLine(info.args, s);
    for (const UnicodeString& warning : sw.warnings) {
        const std::string line = warning.ToUtf8() + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (sw.debugHelp) {
        RegisterBuiltInMessages();
        ShowMessageID(0x81000004, u"O");
        return 0;
    }
    if (info.inModule || Platform::EnvironmentVariableExists("VAQ_INFOFMTR_USEREG")) {
        const UnicodeString fileName = info.moduleFileName.empty()
                                           ? UnicodeString::FromUtf8(Platform::GetCurrentImagePath())
                                           : info.moduleFileName;
        const size_t slash = fileName.find_last_of(u'/');
        const UnicodeString shortName =
            slash == std::u16string::npos ? fileName : UnicodeString(fileName.substr(slash + 1));
        s.moduleName = shortName + u":";
        const UnicodeString name = WithoutExtension(shortName);
        InitByRegistry(name, s);
        if (info.inModule && !s.logFileBase.empty())
            s.logFileBase += u"_" + name;
        if (info.inModule && IsHostLogAvailable()) {
            s.forwardToHost = true;
            s.filter = GetHostMsgFilter();
        }
    } else {
        s.watchdog = info.watchdog && !Platform::IsDebuggerPresent();
        if (s.logFileBase.empty())
            InitByRegistry(info.productName, s);
    }
    s.maxDepth &= 0xFF;
    Start(s);
    hiddenWindow_ = AllocateHWnd([this](HWND, UINT msg, WPARAM w, LPARAM l) { return WndProc(msg, w, l); });

    if (GetMessageFilter() != 0) {
        const uint32_t code = VAQ_CAT_GENERAL;
        Print(code, u"RUNTIME PROTOCOL STARTET");
        Print(code, u"PROGRAM = %s, VERSION = %s, Is-Elevated = %s", info.productName, info.versionText,
              Platform::IsElevated() ? u"YES" : u"NO");
        Print(code, u"MessageLevel = <%08X>", GetMessageFilter());
        Print(code, u"VAQInfo timechanged-wnd(0x%08X)", hiddenWindow_);
        char cwd[4096] = {};
        Print(code, u"Current directory: \"%s\"", UnicodeString::FromUtf8(getcwd(cwd, sizeof cwd) ? cwd : ""));
        if (!logFileBase_.empty())
            Print(code, u"Logging to file: %s", logFileBase_);
    }
    if (GetMessageFilter() & VAQ_CAT_CALLSTACK) {
        Print(VAQ_CAT_CALLSTACK, u"Trace calls enabled.");
        Print(VAQ_CAT_CALLSTACK, u"Timer accuracy = %3.3f \u00b5s",
              1000000.0 / static_cast<double>(Clock().Frequency()));
        Print(VAQ_CAT_CALLSTACK, u"Max. depth: %d", maxDepth_);
    }
    if (sw.version) {
        if (PrintVersion())
            return 0;
        // A report that was asked for and not written fails the run.
        std::fputs("Could not write the version report to standard output\n", stderr);
        return 1;
    }
    if (sw.console && WriteLn())
        Vaqutil_ns::PrintVersionInfo(Vaqutil_ns::ProgramFilePath());
    return -1;
}

} // namespace Vaqinfo_ns
