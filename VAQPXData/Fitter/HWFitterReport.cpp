// THWFitter's outputs for people: the text of a fit result (with the shortage amount in the database's format) and the
// device graph, written for the outside layout tool and rendered by it.
#include "VAQPXData/Fitter/HWFitter.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Encoding.h"
#include "Platform/FileIO.h"
#include "Platform/Format.h"
#include "Platform/Processes.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace Hwinfo_ns {

namespace {

// The graph's log lines pass the log's own level filter, without category.
constexpr uint32_t GraphLogCode = 4;
constexpr const char* GraphFileName = "DeviceTree.txt";

// The amount format of a resource as the database gives it, split around its one floating conversion.
struct TAmountFormat {
    std::u16string Before;
    std::string Conversion; // empty: the text has no conversion
    std::u16string After;
};

// Accepts literal text, "%%" and at most one floating conversion (%f, %e, %g and their upper-case forms) with
// flags, a width and a precision of up to three digits each. Anything else is refused.
bool ParseAmountFormat(std::u16string_view Format, TAmountFormat& Out) {
    std::u16string* Side = &Out.Before;
    for (size_t At = 0; At < Format.size(); ++At) {
        const char16_t C = Format[At];
        if (C != u'%') {
            Side->push_back(C);
            continue;
        }
        if (++At >= Format.size())
            return false;
        if (Format[At] == u'%') {
            Side->push_back(u'%');
            continue;
        }
        if (!Out.Conversion.empty())
            return false;
        std::string Spec = "%";
        while (At < Format.size() && std::u16string_view(u"-+ #0").find(Format[At]) != std::u16string_view::npos)
            Spec.push_back(static_cast<char>(Format[At++]));
        const auto Digits = [&] {
            size_t Count = 0;
            while (At < Format.size() && Format[At] >= u'0' && Format[At] <= u'9') {
                if (++Count > 3)
                    return false;
                Spec.push_back(static_cast<char>(Format[At++]));
            }
            return true;
        };
        if (!Digits())
            return false;
        if (At < Format.size() && Format[At] == u'.') {
            Spec.push_back('.');
            ++At;
            if (!Digits())
                return false;
        }
        if (At >= Format.size() || std::u16string_view(u"feEgGF").find(Format[At]) == std::u16string_view::npos)
            return false;
        Spec.push_back(static_cast<char>(Format[At]));
        Out.Conversion = std::move(Spec);
        Side = &Out.After;
    }
    return true;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::u16string FormatAmount(const std::string& Conversion, double Amount) {
    const int Size = std::snprintf(nullptr, 0, Conversion.c_str(), Amount);
    if (Size <= 0)
        return {};
    std::string Text(static_cast<size_t>(Size) + 1, '\0');
    std::snprintf(Text.data(), Text.size(), Conversion.c_str(), Amount);
    Text.resize(static_cast<size_t>(Size));
    return std::u16string(Text.begin(), Text.end());
}
#pragma GCC diagnostic pop

// The divisor of a shortage amount: a decimal number with "." whatever the locale; 1 for anything that is not a
// finite number other than 0.
float ParseFactor(std::u16string_view Text) {
    std::string Ascii;
    for (char16_t C : Text) {
        if (C > 0x7F)
            return 1.0f;
        Ascii.push_back(static_cast<char>(C));
    }
    const size_t First = Ascii.find_first_not_of(' ');
    if (First == std::string::npos)
        return 1.0f;
    const size_t Last = Ascii.find_last_not_of(' ');
    double Value = 0;
    const char* Begin = Ascii.data() + First;
    const char* End = Ascii.data() + Last + 1;
    const auto [Ptr, Error] = std::from_chars(Begin, End, Value);
    if (Error != std::errc() || Ptr != End)
        return 1.0f;
    const auto Factor = static_cast<float>(Value);
    return std::isfinite(Factor) && Factor != 0.0f ? Factor : 1.0f;
}

int64_t ShortageAmount(int32_t Value) {
    return Value < 0 ? -static_cast<int64_t>(Value) : Value;
}

// A text as it goes inside a quoted DOT string: backslash and quote escaped, control characters blank.
UnicodeString DotQuoted(std::u16string_view Text) {
    UnicodeString Out;
    Out.reserve(Text.size());
    for (char16_t C : Text) {
        if (C == u'\\' || C == u'"') {
            Out.push_back(u'\\');
            Out.push_back(C);
        } else if (C < 0x20 || C == 0x7F || (C >= 0x80 && C < 0xA0)) {
            Out.push_back(u' ');
        } else {
            Out.push_back(C);
        }
    }
    return Out;
}

// The text of a resource value: "?" unset, "/" no value yet, "*" unlimited, else its digits.
UnicodeString ResourceValueText(const TResourceValue& Value) {
    if (Value.IsUnset())
        return u"?";
    if (Value.Value == Pxd_ns::ResourceNoValueYet)
        return u"/";
    if (Value.Value == Pxd_ns::ResourceUnlimited)
        return u"*";
    return Platform::Format(u"%d", Value.Value);
}

// Latin-1 bytes; a character without a Latin-1 code (a surrogate pair counts as one) becomes "?".
std::string ToLatin1(std::u16string_view Text) {
    std::string Bytes;
    Bytes.reserve(Text.size());
    for (size_t At = 0; At < Text.size(); ++At) {
        const char16_t C = Text[At];
        if (C <= 0xFF) {
            Bytes.push_back(static_cast<char>(C));
            continue;
        }
        if (Platform::IsHighSurrogate(C) && At + 1 < Text.size() && Platform::IsLowSurrogate(Text[At + 1]))
            ++At;
        Bytes.push_back('?');
    }
    return Bytes;
}

void GraphLog(const UnicodeString& Text) {
    Vaqinfo_ns::InfoFormatter().Print(GraphLogCode, u"%s", Text);
}

// A folder of the own user that is no link, made (0700) when missing.
bool OwnFolder(const std::string& Path) {
    if (::mkdir(Path.c_str(), 0700) != 0 && errno != EEXIST) {
        GraphLog(Platform::Format(u"Graph folder %s cannot be made (error %d)", UnicodeString::FromUtf8(Path), errno));
        return false;
    }
    struct stat Info {};
    if (::lstat(Path.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode) || Info.st_uid != ::getuid()) {
        GraphLog(
            Platform::Format(u"Graph folder %s refused: no folder of the own user", UnicodeString::FromUtf8(Path)));
        return false;
    }
    return true;
}

// The layout tool "dot" in one of PATH's absolute folders, or empty.
std::string FindDot() {
    const char* Path = std::getenv("PATH");
    std::string_view Rest = Path != nullptr ? Path : "";
    while (!Rest.empty()) {
        const size_t Colon = Rest.find(':');
        const std::string_view Folder = Rest.substr(0, Colon);
        Rest = Colon == std::string_view::npos ? std::string_view() : Rest.substr(Colon + 1);
        if (Folder.empty() || Folder.front() != '/')
            continue;
        const std::string Candidate = std::string(Folder) + "/dot";
        struct stat Info {};
        if (::stat(Candidate.c_str(), &Info) == 0 && S_ISREG(Info.st_mode) && ::access(Candidate.c_str(), X_OK) == 0)
            return Candidate;
    }
    return {};
}

bool IsRegularFile(const std::string& Path) {
    struct stat Info {};
    return ::lstat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

} // namespace

// ---- result texts

UnicodeString THWFitter::PortName(uint32_t PartID, uint32_t Port) {
    THWFitPart* Part = FindPart(PartID);
    if (Part == nullptr)
        return u"(unknown)";
    IHWPartInfo* Definition = Part->GetPartInfo();
    IHWInfoDB* Database = GetHWInfoDBPtr();
    IHWDBQueries* Queries = Database != nullptr ? Database->GetQueries() : nullptr;
    IHWInfo* Record =
        Definition != nullptr && Queries != nullptr
            ? Queries->GetInterface(Definition->GetPartRecord(), static_cast<int32_t>(Port), Part->GetFctBlockMask())
            : nullptr;
    return GetInterfaceName(Record != nullptr ? dynamic_cast<IHWInterface*>(Record) : nullptr);
}

UnicodeString THWFitter::ShortageText(const TIOUnitFitResult& Result, IHWInfoDB* Database) {
    THWFitPart* Part = FindPart(Result.Reference);
    const UnicodeString Name = Part != nullptr ? Part->GetInfoName() : UnicodeString(u"(unknown)");
    const UnicodeString Key = Database->GetStringByID(Result.Resource);
    const UnicodeString Display = Database->GetLangString(Key + u"_NAME");
    const UnicodeString Units = Database->GetLangString(Key + u"_UNITS");
    const UnicodeString Format = Database->GetLangString(Key + u"_FORMAT");
    TAmountFormat Amount;
    // The format is the database's data: only a plain floating conversion is applied.
    if (!Format.empty() && ParseAmountFormat(Format, Amount)) {
        UnicodeString Text = Platform::Format(u"Module %s : ", Name);
        Text += Amount.Before;
        if (!Amount.Conversion.empty()) {
            const float Factor = ParseFactor(Database->GetLangString(Key + u"_FORMAT_FACTOR"));
            Text += FormatAmount(Amount.Conversion, std::fabs(static_cast<double>(Result.Value) / Factor));
        }
        Text += Amount.After;
        return Text;
    }
    return Platform::Format(u"Module %s : shortage in %s (%lld %s)", Name, Display,
                            static_cast<long long>(ShortageAmount(Result.Value)), Units);
}

UnicodeString THWFitter::GetResultText(const TIOUnitFitResult& Result, bool WithCode) {
    IHWInfoDB* Database = GetHWInfoDBPtr();
    if (Database == nullptr)
        return u"Error in database. Please restart application!";
    if (Result.Kind == 0)
        return u"OK";
    const UnicodeString Prefix = Result.Kind < 10 ? u"W" : u"E";
    const UnicodeString Text =
        WithCode ? Platform::Format(u"%s%04X ", Prefix, static_cast<uint32_t>(Result.Kind)) : UnicodeString();
    const auto PartName = [&](uint32_t ID) {
        THWFitPart* Part = FindPart(ID);
        return Part != nullptr ? Part->GetInfoName() : UnicodeString(u"(unknown)");
    };
    switch (Result.Kind) {
    case 1:
        return Text + Result.Text;
    case 10:
    case 11:
        return Text + Platform::Format(u"Module %s : %s", PartName(Result.Reference), Result.Text);
    case 12:
        return Text + ShortageText(Result, Database);
    case 13:
        return Text + Platform::Format(u"Module %s : %s", PartName(Result.Reference),
                                       Database->GetStringByID(Result.Resource));
    case 15: {
        const uint32_t First = Result.Reference >> 16;
        const uint32_t Second = Result.Reference2 >> 16;
        const UnicodeString Display = Database->GetLangString(Database->GetStringByID(Result.Resource) + u"_NAME");
        return Text + Platform::Format(u"Connection %s.%s <-> %s.%s does not provide enough %s", PartName(First),
                                       PortName(First, Result.Reference & 0xFFFFu), PartName(Second),
                                       PortName(Second, Result.Reference2 & 0xFFFFu), Display);
    }
    default:
        return Platform::Format(u"Reference %d Resource %s Value %d (Text: %s)", static_cast<int32_t>(Result.Reference),
                                Database->GetStringByID(Result.Resource), Result.Value, Result.Text);
    }
}

// ---- the device graph

UnicodeString THWFitter::BuildDeviceGraph(bool Detailed) {
    IHWInfoDB* Database = GetHWInfoDBPtr();
    const auto Key = [&](uint32_t ID) {
        return DotQuoted(Database != nullptr ? Database->GetStringByID(ID) : Platform::Format(u"%08X", ID));
    };
    UnicodeString Text = u"digraph { headlabel=\"Connection and resource distribution chart\"\n"
                         u"splines=\"ortho\"\n"
                         u"remincross=\"true\"\n"
                         u"overlap=vpsc\n"
                         u"ranksep=\"2.5\"\n";
    std::set<uint32_t> Clusters;
    for (THWFitPart* Part : FOrder)
        if (Part->GetHWNumber() == 0)
            Clusters.insert(Part->GetID());
    for (uint32_t Cluster : Clusters) {
        THWFitPart* Head = FindPart(Cluster);
        Text += Platform::Format(u"subgraph cluster%u { color=lightgrey; style=filled; label=\"%s\"\n", Cluster,
                                 DotQuoted(Head != nullptr ? Head->GetDebugText() : UnicodeString()));
        for (THWFitPart* Part : FOrder) {
            if ((Part->GetID() != Cluster && Part->GetHWNumber() != Cluster) || !IsUnitLogged(Part->GetID()))
                continue;
            UnicodeString Details;
            if (Detailed) {
                Details = u"------\\n";
                THWValueMap Values;
                Part->CollectResolvedValues(Values);
                for (const auto& [ID, Value] : Values)
                    if (!IsResourceIgnored(ID) && IsResourceLogged(ID))
                        Details += Key(ID) + u"=" + ResourceValueText(Value) + u"\\n";
            }
            Text += Platform::Format(u"%u [label=\"\\nUnit%u\\n%s\\n%s\" shape=\"box\"];\n", Part->GetID(),
                                     Part->GetID(), DotQuoted(Part->GetDebugText()), Details);
        }
        Text += u"}\n";
    }
    Text += u"\n";
    for (THWFitConnect* Connect : FConnectOrder) {
        THWFitPart* End0 = Connect->GetEnd(0);
        THWFitPart* End1 = Connect->GetEnd(1);
        if (End0 == nullptr || End1 == nullptr || (!IsUnitLogged(End0->GetID()) && !IsUnitLogged(End1->GetID())))
            continue;
        UnicodeString Details;
        if (Detailed)
            for (uint32_t ID : Connect->ListInterfaceIds()) {
                const TResourceValue Capacity = Connect->GetCapacity(ID);
                if (Capacity.Kind == 3 && IsResourceLogged(ID))
                    Details += Key(ID) + u"=" + ResourceValueText(Connect->GetDeliveredValue(ID, nullptr)) + u"/" +
                               ResourceValueText(Capacity) + u"\\n";
            }
        const UnicodeString Name = Connect->GetInfoName();
        Text += Platform::Format(u"  %s [taillabel=\"%s (%u)\" headlabel=\"%s (%u)\"\n label=\"%s\n--\n%s\" "
                                 u"color=\"%s\" dir=\"none\" style=\"%s\"];\n",
                                 Name, DotQuoted(Connect->GetEndName(0, false)), Connect->GetPort(0),
                                 DotQuoted(Connect->GetEndName(1, false)), Connect->GetPort(1), Name, Details,
                                 u"#000000", Connect->IsStandby() ? u"dotted" : u"solid");
    }
    Text += u"}\n";
    return Text;
}

std::string THWFitter::GraphFolder() {
    if (!FGraph.Folder.empty())
        return OwnFolder(FGraph.Folder) ? FGraph.Folder : std::string();
    std::string Cache;
    const char* Xdg = std::getenv("XDG_CACHE_HOME");
    if (Xdg != nullptr && Xdg[0] == '/') {
        Cache = Xdg;
    } else {
        const char* Home = std::getenv("HOME");
        if (Home == nullptr || Home[0] != '/') {
            GraphLog(u"Graph folder: no cache folder of the user");
            return {};
        }
        Cache = std::string(Home) + "/.cache";
    }
    for (const std::string& Folder : {Cache, Cache + "/vaq", Cache + "/vaq/graph"})
        if (!OwnFolder(Folder))
            return {};
    return Cache + "/vaq/graph";
}

bool THWFitter::RenderGraph(const std::string& Folder, int32_t Round) {
    const std::string Output = Folder + "/tree" + std::to_string(Round) + ".svg";
    // A picture of an earlier call is never taken for this one's.
    if (::unlink(Output.c_str()) != 0 && errno != ENOENT) {
        GraphLog(Platform::Format(u"could not remove %s (error %d)", UnicodeString::FromUtf8(Output), errno));
        return false;
    }
    const std::vector<UnicodeString> Parameters{u"DeviceTree.txt", u"-Gcharset=latin1", u"-Tsvg",
                                                Platform::Format(u"-otree%d.svg", Round)};
    GraphLog(
        Platform::Format(u"DOT tool calling: dot.exe %s",
                         Platform::Format(u"%s %s %s %s", Parameters[0], Parameters[1], Parameters[2], Parameters[3])));
    const std::string Dot = FGraph.Dot.empty() ? FindDot() : FGraph.Dot;
    if (Dot.empty()) {
        GraphLog(u"DOT tool not found in PATH: no picture of the device graph");
        return false;
    }
    Vaqutil_ns::TVaqShellExecute Call(u"open", UnicodeString::FromUtf8(Dot), Parameters);
    Call.UseShellExecuteEx = true;
    Call.WaitForProcess = true;
    Call.EndOnTimeOut = true;
    Call.TimeOutMs = FGraph.TimeOutMs;
    Call.WorkingDirectory = UnicodeString::FromUtf8(Folder);
    if (FGraph.Starter)
        Call.Starter = FGraph.Starter;
    Call.Call();
    if (Call.State != Vaqutil_ns::TShellExecState::Ended) {
        GraphLog(Platform::Format(u"DOT tool did not end: state %d", static_cast<int32_t>(Call.State)));
        return false;
    }
    GraphLog(Platform::Format(u"DOT tool result: %u", Call.ProcessExitCode));
    return Call.ProcessExitCode == 0 && IsRegularFile(Output);
}

bool THWFitter::WriteDeviceGraph(bool Detailed, int32_t Round, bool Show) {
    const std::string Folder = GraphFolder();
    if (Folder.empty())
        return false;
    const std::string Bytes = ToLatin1(BuildDeviceGraph(Detailed));
    const std::string Path = Folder + "/" + GraphFileName;
    const int File = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool Written = File >= 0 && Platform::WriteAll(File, Bytes);
    const int Error = errno;
    if (File >= 0 && ::close(File) != 0)
        Written = false;
    if (!Written) {
        GraphLog(Platform::Format(u"could not write %s (error %d)", UnicodeString::FromUtf8(Path), Error));
        return false;
    }
    if (!RenderGraph(Folder, Round))
        return false;
    if (!Show)
        return true;
    GraphLog(u"Showing SVG ...");
    const std::string Picture = Folder + "/tree" + std::to_string(Round) + ".svg";
    Vaqutil_ns::TVaqShellExecute Viewer(u"open", UnicodeString::FromUtf8(Vaqutil_ns::TVaqShellExecute::kUrlOpener),
                                        {UnicodeString::FromUtf8(Picture)});
    Viewer.UseShellExecuteEx = false;
    if (FGraph.Starter)
        Viewer.Starter = FGraph.Starter;
    const bool Shown = Viewer.Call();
    GraphLog(Platform::Format(u"Showing SVG Result :%u", Shown ? 0u : 1u));
    return true;
}

} // namespace Hwinfo_ns
