// Tests of the window services' toolkit-free rules: the file-dialog table and PrepareFileDialog, filters as name
// filters and back, the scripted file dialog, hint parts and shortcut codes.
#include "Components/Controls/Core/Forms/ActionTexts.h"
#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Components/Controls/Core/Forms/Screens.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace formsrulestests {

namespace {

using namespace Vaqforms_ns;

std::unique_ptr<TVAQScriptedFileDialog> Scripted(TFileDialogKind Kind) {
    return std::make_unique<TVAQScriptedFileDialog>(Kind, std::make_shared<TVAQScriptedFileDialog::TScript>());
}

TEST(FileDialogRules, PrepareFillsNameFilterAndExtensionFromTheKind) {
    struct Case {
        TFileDialogKind kind;
        int32_t fileKind;
        const char16_t* name;
        const char16_t* fileName;
        const char16_t* firstNameFilter;
        const char16_t* suffix;
    };
    const Case cases[] = {
        {TFileDialogKind::Save, 20, u"show", u"show.vp10", u"VAQ Plexor 10 Project (*.vp10)", u"vp10"},
        {TFileDialogKind::Save, 20, u"show.x", u"show.x", u"VAQ Plexor 10 Project (*.vp10)", u"vp10"},
        {TFileDialogKind::Save, 20, u".hidden", u".hidden.vp10", u"VAQ Plexor 10 Project (*.vp10)", u"vp10"},
        {TFileDialogKind::Save, 20, u"dir.d/show", u"dir.d/show.vp10", u"VAQ Plexor 10 Project (*.vp10)", u"vp10"},
        {TFileDialogKind::Save, 20, u"show.", u"show.", u"VAQ Plexor 10 Project (*.vp10)", u"vp10"},
        {TFileDialogKind::Open, 21, u"views", u"views.vv10", u"VAQ Plexor 10 TFT Views (*.vv10)", u"vv10"},
        {TFileDialogKind::Open, 22, u"a", u"a.na10", u"VAQ NA10-Config (*.na10)", u"na10"},
        {TFileDialogKind::Save, 22, u"a", u"a.na10", u"VAQ NA Wizard 10 Project (*.na10)", u"na10"},
        {TFileDialogKind::Save, 6, u"ids", u"ids.vpx", u"Ext. VAQ AudioID/LogicID Export (*.vpx)", u"vpx"},
        {TFileDialogKind::Open, 6, u"ids", u"ids.vpx", u"VAQ AudioID/LogicID Export (*.vpx)", u"vpx"},
        {TFileDialogKind::Save, 0, u"any", u"any.*", u"All files (*.*)", u""},
        {TFileDialogKind::Save, 11, u"ev", u"ev.evt", u"VAQ Events File (*.evs)", u"evt"},
        {TFileDialogKind::Save, 24, u"nb", u"nb.vw10", u"VAQ NB Wizard 10 Project(*.vw10)", u"vw10"},
        {TFileDialogKind::Folder, 19, u"n", u"n.na9", u"VAQ Plexor 9 Project (*.na9)", u"na9"},
    };
    for (const Case& c : cases) {
        auto dialog = Scripted(c.kind);
        PrepareFileDialog(*dialog, c.fileKind, c.name);
        EXPECT_EQ(dialog->FileName, c.fileName) << c.fileKind << " " << UnicodeString(c.name).ToUtf8();
        const std::vector<UnicodeString> filters = NameFilters(dialog->Filter);
        ASSERT_FALSE(filters.empty()) << c.fileKind;
        EXPECT_EQ(filters.front(), c.firstNameFilter) << c.fileKind;
        EXPECT_EQ(DefaultSuffix(dialog->DefaultExt), c.suffix) << c.fileKind;
    }
    // The open filter only for a dialog made as an open dialog; the rows of kinds 7 and 15 are a label alone.
    auto open = Scripted(TFileDialogKind::Open);
    PrepareFileDialog(*open, 7, u"snap");
    EXPECT_EQ(open->Filter, u"VAQ Snapshot File (*.vs5)");
    EXPECT_EQ(NameFilters(open->Filter), std::vector<UnicodeString>{u"VAQ Snapshot File (*.vs5) (*)"});
    EXPECT_EQ(open->DefaultExt, u".vs5");
    PrepareFileDialog(*open, 20, u"p");
    EXPECT_EQ(open->Filter,
              u"VAQ Plexor 10 Project (*.vp10)|*.vp10|VAQ Plexor 9 Project (*.vp9)|*.vp9|All Files (*.*)|*.*");
}

TEST(FileDialogRules, EveryRowsNameFiltersMapBackToTheirIndex) {
    for (int32_t kind = 0; kind < FileKindCount; ++kind) {
        const TFileDialogRow& row = FileDialogRow(kind);
        for (const char16_t* filter : {row.OpenFilter, row.SaveFilter}) {
            const std::vector<TFilterPair> pairs = SplitFilter(filter);
            const std::vector<UnicodeString> names = NameFilters(filter);
            ASSERT_EQ(names.size(), pairs.size()) << kind;
            for (size_t i = 0; i < names.size(); ++i) {
                EXPECT_EQ(NameFilterIndex(names, names[i]), static_cast<int32_t>(i + 1)) << kind << " " << i;
                // Every name filter names the pattern of its pair in its last parentheses.
                const UnicodeString pattern = pairs[i].Pattern.empty() ? UnicodeString(u"*") : pairs[i].Pattern;
                EXPECT_TRUE(names[i].ends_with(u"(" + pattern + u")")) << names[i].ToUtf8();
            }
        }
        EXPECT_EQ(UnicodeString(row.DefaultExt).substr(0, 1), u".") << kind;
    }
    EXPECT_EQ(NameFilterIndex(NameFilters(FileDialogRow(20).OpenFilter), u"Other (*.x)"), 0);
}

TEST(FileDialogRules, FiltersArePairedFromTheLeft) {
    struct Case {
        const char16_t* filter;
        std::vector<UnicodeString> names;
    };
    const Case cases[] = {
        {u"", {}},
        {u"|", {u"(*)"}},
        {u"a|", {u"a (*)"}},
        {u"a||b", {u"a (*)", u"b (*)"}},
        {u"a|*.a|b", {u"a (*.a)", u"b (*)"}},
        {u"Both|*.a;*.b", {u"Both (*.a *.b)"}},
        {u"Done (*.d)|*.d|Rest|*", {u"Done (*.d)", u"Rest (*)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameFilters(c.filter), c.names) << UnicodeString(c.filter).ToUtf8();
    EXPECT_EQ(DefaultSuffix(u".*"), u"");
    EXPECT_EQ(DefaultSuffix(u""), u"");
    EXPECT_EQ(DefaultSuffix(u"*.vpf"), u"vpf");
    EXPECT_EQ(DefaultSuffix(u"vp10"), u"vp10");
}

TEST(FileDialogRules, KindsOutsideTheTableTakeRowZeroWithALogLine) {
    vaqtest::TLogCapture log(0x00020006);
    for (int32_t kind : {-1, 25, 1000}) {
        auto dialog = Scripted(TFileDialogKind::Save);
        PrepareFileDialog(*dialog, kind, u"x");
        EXPECT_EQ(dialog->Filter, u"All files (*.*)|*.*") << kind;
        EXPECT_EQ(dialog->DefaultExt, u".*");
    }
    Vaqinfo_ns::InfoFormatter().Flush();
    EXPECT_EQ(log.With(u"unknown file kind").size(), 3u);
}

TEST(FileDialogRules, OddNamesAreExtendedOnlyByTheRule) {
    const UnicodeString big(64 * 1024, u'n');
    const UnicodeString controls = u"a\x01\x1F\tb";
    struct Case {
        UnicodeString name;
        UnicodeString want;
    };
    const Case cases[] = {
        {big, big + u".vp10"}, {big + u".x", big + u".x"},        {controls, controls + u".vp10"},
        {u"end.", u"end."},    {u"a\\b.c\\d", u"a\\b.c\\d.vp10"}, {u"", u".vp10"},
    };
    for (const Case& c : cases) {
        auto dialog = Scripted(TFileDialogKind::Save);
        PrepareFileDialog(*dialog, 20, c.name);
        EXPECT_EQ(dialog->FileName, c.want);
    }
}

TEST(FileDialogRules, TheScriptedDialogAnswersAndRecords) {
    auto script = std::make_shared<TVAQScriptedFileDialog::TScript>();
    script->FileName = u"/x/chosen.vpx";
    script->FilterIndex = 2;
    const TFileDialogFactory before = SetFileDialogFactory(
        [script](TFileDialogKind kind) { return std::make_unique<TVAQScriptedFileDialog>(kind, script); });
    std::unique_ptr<IVAQFileDialog> dialog = MakeFileDialog(TFileDialogKind::Save);
    PrepareFileDialog(*dialog, 6, u"ids");
    dialog->Options = SaveDialogOptions;
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName, u"/x/chosen.vpx");
    EXPECT_EQ(dialog->FilterIndex, 2);
    ASSERT_EQ(script->Given.size(), 1u);
    EXPECT_EQ(script->Given[0].FileName, u"ids.vpx");
    EXPECT_EQ(script->Given[0].Options, SaveDialogOptions);
    EXPECT_EQ(script->Given[0].Kind, TFileDialogKind::Save);
    script->Confirm = false;
    dialog->FileName = u"kept";
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName, u"kept");
    SetFileDialogFactory(nullptr);
    EXPECT_FALSE(MakeFileDialog(TFileDialogKind::Open)->Execute()) << "without a factory nothing is chosen";
    SetFileDialogFactory(before);
}

TEST(ActionTexts, HintPartsAndShortCutCodes) {
    struct Case {
        const char16_t* hint;
        const char16_t* shortPart;
        const char16_t* longPart;
    };
    const Case cases[] = {
        {u"Open Project", u"Open Project", u"Open Project"},
        {u"a|/x/y.na10", u"a", u"/x/y.na10"},
        {u"a|b|c", u"a", u"b|c"},
        {u"|long", u"", u"long"},
        {u"short|", u"short", u""},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HintShortPart(c.hint), c.shortPart);
        EXPECT_EQ(HintLongPart(c.hint), c.longPart);
    }
    EXPECT_EQ(MakeShortCut('O', scCtrl), 0x404Fu);
    EXPECT_EQ(ShortCutKey(0xA041), 0x41u);
    EXPECT_EQ(ShortCutModifiers(0xA041), scShift | scAlt);
}

TEST(Screens, TheFakeAnswersItsRectangles) {
    const TVAQFakeScreens screens({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}, 1, 120);
    EXPECT_EQ(screens.Count(), 2);
    EXPECT_EQ(screens.Rect(1).Width(), 1280);
    EXPECT_TRUE(screens.Rect(2).IsEmpty());
    EXPECT_EQ(screens.PrimaryIndex(), 1);
    EXPECT_EQ(screens.PixelsPerInch(), 120);
}

} // namespace

} // namespace formsrulestests
