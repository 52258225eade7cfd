// File dialogs without a toolkit: the file-kind table, PrepareFileDialog, filter conversion, factory and double.
#include "Components/Controls/Core/Forms/FileDialogs.h"

#include "VAQUtil/VAQInfoFormatter.h"

#include <mutex>

namespace Vaqforms_ns {

namespace {

// One row per file kind, index = kind number. The rows of kinds 7 and 15 carry a label without a pattern; the
// events row filters ".evs" and defaults to ".evt".
constexpr TFileDialogRow kFileDialogRows[FileKindCount] = {
    {u"UKN", u"All files (*.*)|*.*", u"All files (*.*)|*.*", u".*"},
    {u"VG6", u"VAQ Plexor Global Data (*.vg5)|*.vg5|All Files (*.*)|*.*", u"VAQ Plexor Global Data (*.vg5)|*.vg5",
     u".vg5"},
    {u"OSP", u"VAQOS (old) (*.dat)|*.dat|All Files (*.*)|*.*", u"VAQOS (old) (*.dat)|*.dat", u".dat"},
    {u"OSN", u"VAQOS (*.osp)|*.osp|All Files (*.*)|*.*", u"VAQOS (*.osp)|*.osp", u".osp"},
    {u"OS32", u"VAQOS (*.osp)|*.osp|All Files (*.*)|*.*", u"VAQOS (*.osp)|*.osp", u".osp"},
    {u"MRou", u"VAQ Audio Monitor 5 (*.am5)|*.am5|All Files (*.*)|*.*", u"VAQ Audio Monitor 5 (*.am5)|*.am5", u".am5"},
    {u"VPX",
     u"VAQ AudioID/LogicID Export (*.vpx)|*.vpx|Ext. VAQ AudioID/LogicID Export (*.vpx)|*.vpx|All Files (*.*)|*.*",
     u"Ext. VAQ AudioID/LogicID Export (*.vpx)|*.vpx|VAQ AudioID/LogicID Export (*.vpx)|*.vpx", u".vpx"},
    {u"VSF", u"VAQ Snapshot File (*.vs5)", u"VAQ Snapshot File (*.vs5)", u".vs5"},
    {u"VDB", u"VAQ Device Backup (*.vdb)|*.vdb", u"VAQ Device Backup (*.vdb)|*.vdb", u".vdb"},
    {u"HWI", u"VAQ HW Info DB (*.vhi)|*.vhi", u"VAQ HW Info DB (*.vhi)|*.vhi", u".vhi"},
    {u"VX9", u"VAQ Plexor 9 Device (*.vx9)|*.vx9|All Files (*.*)|*.*", u"VAQ Plexor 9 Device (*.vx9)|*.vx9", u".vx9"},
    {u"EVT", u"VAQ Events File (*.evs)|*.evs|All Files (*.*)|*.*", u"VAQ Events File (*.evs)|*.evs", u".evt"},
    {u"VRC8", u"VAQ Plexor V8.X Ressource Container (*.vc8)|*.vc8|All Files (*.*)|*.*",
     u"VAQ Plexor V8.X Ressource Container (*.vc8)|*.vc8", u".vc8"},
    {u"VP8A", u"VAQ Plexor 8 Project (*.vp8)|*.vp8|Plexor5 Project (*.vp5)|*.vp5|All Files (*.*)|*.*",
     u"VAQ Plexor 8 Project (*.vp8)|*.vp8", u".vp8"},
    {u"IST", u"VAQ Installer DB (*.ist)|*.ist|All Files (*.*)|*.*", u"VAQ Installer DB (*.ist)|*.ist", u".ist"},
    {u"RRI", u"VAQ Remote Routing Inputs (*.rri)", u"VAQ Remote Routing Inputs (*.rri)", u".rri"},
    {u"YIM", u"Yarrowline Didadiruze (*.yim)|*.yim|All Files (*.*)|*.*", u"Yarrowline Didadiruze (*.yim)|*.yim",
     u".yim"},
    {u"VP9", u"VAQ Plexor 9 Project (*.vp9)|*.vp9|VAQ Plexor 8 Project (*.vp8)|*.vp8|All Files (*.*)|*.*",
     u"VAQ Plexor 9 Project (*.vp9)|*.vp9", u".vp9"},
    {u"VV9", u"VAQ Plexor 9 TFT Views (*.vv9)|*.vv9|All Files (*.*)|*.*", u"VAQ Plexor TFT Export (*.vv9)|*.vv9",
     u".vv9"},
    {u"NA9", u"VAQ NA9-Config (*.na9)|*.na9|All Files (*.*)|*.*", u"VAQ Plexor 9 Project (*.na9)|*.na9", u".na9"},
    {u"VP10", u"VAQ Plexor 10 Project (*.vp10)|*.vp10|VAQ Plexor 9 Project (*.vp9)|*.vp9|All Files (*.*)|*.*",
     u"VAQ Plexor 10 Project (*.vp10)|*.vp10", u".vp10"},
    {u"VV10", u"VAQ Plexor 10 TFT Views (*.vv10)|*.vv10|All Files (*.*)|*.*", u"VAQ Plexor TFT Export (*.vv10)|*.vv10",
     u".vv10"},
    {u"NA10", u"VAQ NA10-Config (*.na10)|*.na10|All Files (*.*)|*.*", u"VAQ NA Wizard 10 Project (*.na10)|*.na10",
     u".na10"},
    {u"VX10", u"VAQ Plexor 10 Device (*.vx10)|*.vx10|All Files (*.*)|*.*", u"VAQ Plexor 10 Device (*.vx10)|*.vx10",
     u".vx10"},
    {u"VW10", u"VAQ NB10-Config (*.vw10)|*.vw10|All Files (*.*)|*.*", u"VAQ NB Wizard 10 Project(*.vw10)|*.vw10",
     u".vw10"},
};

std::mutex g_factoryLock;
TFileDialogFactory g_factory;

// A dialog that never confirms: what MakeFileDialog answers without a factory.
class TNoFileDialog final : public IVAQFileDialog {
public:
    using IVAQFileDialog::IVAQFileDialog;
    bool Execute() override { return false; }
};

bool EndsWith(const UnicodeString& Text, const UnicodeString& Tail) {
    return Text.size() >= Tail.size() && Text.compare(Text.size() - Tail.size(), Tail.size(), Tail) == 0;
}

} // namespace

const TFileDialogRow& FileDialogRow(int32_t FileKind) {
    if (FileKind < 0 || FileKind >= FileKindCount) {
        Vaqinfo_ns::InfoFormatter().Print(Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_LVL_WARN,
                                          u"File dialog: unknown file kind %d, the row of kind 0 is taken", FileKind);
        return kFileDialogRows[0];
    }
    return kFileDialogRows[FileKind];
}

bool HasExtension(const UnicodeString& Name) {
    const size_t Slash = Name.find_last_of(u"/\\");
    const size_t Start = Slash == UnicodeString::npos ? 0 : Slash + 1;
    const size_t Dot = Name.find(u'.', Start + 1);
    return Start < Name.size() && Dot != UnicodeString::npos;
}

void PrepareFileDialog(IVAQFileDialog& Dialog, int32_t FileKind, const UnicodeString& Name) {
    const TFileDialogRow& Row = FileDialogRow(FileKind);
    UnicodeString FileName = Name;
    if (!HasExtension(FileName))
        FileName += Row.DefaultExt;
    Dialog.Filter = Dialog.Kind() == TFileDialogKind::Open ? Row.OpenFilter : Row.SaveFilter;
    Dialog.DefaultExt = Row.DefaultExt;
    Dialog.FileName = FileName;
}

std::vector<TFilterPair> SplitFilter(const UnicodeString& Filter) {
    std::vector<TFilterPair> Pairs;
    if (Filter.empty())
        return Pairs;
    std::vector<UnicodeString> Parts;
    size_t Start = 0;
    for (;;) {
        const size_t Bar = Filter.find(u'|', Start);
        Parts.emplace_back(Filter.substr(Start, Bar == UnicodeString::npos ? UnicodeString::npos : Bar - Start));
        if (Bar == UnicodeString::npos)
            break;
        Start = Bar + 1;
    }
    for (size_t I = 0; I < Parts.size(); I += 2)
        Pairs.push_back({Parts[I], I + 1 < Parts.size() ? Parts[I + 1] : UnicodeString()});
    return Pairs;
}

std::vector<UnicodeString> NameFilters(const UnicodeString& Filter) {
    std::vector<UnicodeString> Out;
    for (const TFilterPair& Pair : SplitFilter(Filter)) {
        UnicodeString Pattern = Pair.Pattern.empty() ? UnicodeString(u"*") : Pair.Pattern;
        // A dialog's name filter separates its patterns by blanks.
        for (char16_t& C : Pattern)
            if (C == u';')
                C = u' ';
        if (!Pair.Pattern.empty() && EndsWith(Pair.Label, u"(" + Pair.Pattern + u")"))
            Out.push_back(Pair.Label);
        else if (Pair.Label.empty())
            Out.push_back(u"(" + Pattern + u")");
        else
            Out.push_back(Pair.Label + u" (" + Pattern + u")");
    }
    return Out;
}

int32_t NameFilterIndex(const std::vector<UnicodeString>& Filters, const UnicodeString& Chosen) {
    for (size_t I = 0; I < Filters.size(); ++I)
        if (Filters[I] == Chosen)
            return static_cast<int32_t>(I + 1);
    return 0;
}

UnicodeString DefaultSuffix(const UnicodeString& DefaultExt) {
    size_t Start = 0;
    if (Start < DefaultExt.size() && DefaultExt[Start] == u'*')
        ++Start;
    if (Start < DefaultExt.size() && DefaultExt[Start] == u'.')
        ++Start;
    UnicodeString Suffix(DefaultExt.substr(Start));
    if (Suffix.find_first_of(u"*?/\\") != UnicodeString::npos)
        return UnicodeString();
    return Suffix;
}

TFileDialogFactory SetFileDialogFactory(TFileDialogFactory Factory) {
    std::lock_guard<std::mutex> Guard(g_factoryLock);
    std::swap(g_factory, Factory);
    return Factory;
}

std::unique_ptr<IVAQFileDialog> MakeFileDialog(TFileDialogKind Kind) {
    TFileDialogFactory Factory;
    {
        std::lock_guard<std::mutex> Guard(g_factoryLock);
        Factory = g_factory;
    }
    std::unique_ptr<IVAQFileDialog> Dialog = Factory ? Factory(Kind) : nullptr;
    return Dialog ? std::move(Dialog) : std::make_unique<TNoFileDialog>(Kind);
}

bool TVAQScriptedFileDialog::Execute() {
    FScript->Given.push_back({Kind(), Filter, FilterIndex, DefaultExt, FileName, InitialDir, Title, Options});
    if (!FScript->Confirm)
        return false;
    FileName = FScript->FileName;
    FilterIndex = FScript->FilterIndex;
    return true;
}

} // namespace Vaqforms_ns
