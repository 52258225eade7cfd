// Tests of the table drawer on the recording printer at the scale of A4 at 600 dpi with offset 1: paging with the
// continuation note and caption, the break before a caption, the end line, the heading lines and unusable settings.
#include "Components/Controls/Core/Printers/VAQRecordingPrinter.h"
#include "Plexor/Printout/TableDrawer.h"
#include "Plexor/Printout/UnitIOLists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace tabledrawertests {

namespace {

UnicodeString Num(int64_t N) {
    return UnicodeString::FromUtf8(std::to_string(N));
}

using Plexor_ns::TPrintoutColumn;
using Plexor_ns::TTableDrawer;
using Vaqprint_ns::TPrintCall;
using Vaqprint_ns::TPrintCallKind;
using Vaqprint_ns::TVAQRecordingPrinter;

// The job's scale and table area on A4 at 600 dpi with offset 1 (origin (543, 189), area 4369 × 6425).
const float Scale = static_cast<float>(4960.0 / 2100.0 * 1.001);
constexpr int32_t X0 = 543, Y0 = 189, AreaW = 4369, AreaH = 6425;

// Objects are told apart by their address only; the drawer never looks into them.
Pxd_ns::IPXObject* Obj(intptr_t N) {
    return reinterpret_cast<Pxd_ns::IPXObject*>(N * 16);
}

struct TTable {
    TVAQRecordingPrinter Printer;
    TTableDrawer Drawer;
    std::map<Pxd_ns::IPXObject*, int32_t> Rows; // rows per object
    int32_t Pages = 0;

    TTable(const TPrintoutColumn* Columns, int32_t Count, int32_t Height = AreaH, int32_t Width = AreaW)
        : Drawer(&Printer.Canvas(), Scale, Width, Height, Columns, Count, u"Title") {
        Printer.BeginDoc();
        Drawer.OnCell = [this](Pxd_ns::IPXObject* Object, int32_t Row, const TPrintoutColumn*, UnicodeString& Text,
                               int32_t Column) {
            if (Column < 0) {
                Text = (Column == -2 ? u"Continued: U" : u"U") + Num(intptr_t(Object) / 16);
                return 0;
            }
            if (Row >= Rows[Object])
                return 1;
            Text = Num(Row + 1) + u"/" + Num(Column);
            return 0;
        };
        Drawer.OnNewPage = [this](const UnicodeString& Title) {
            EXPECT_EQ(Title, u"Title");
            ++Pages;
            Printer.NewPage();
        };
    }
    const std::vector<TPrintCall>& Page(size_t N) const { return Printer.Jobs().at(0).Pages.at(N); }
    size_t PageCount() const { return Printer.Jobs().at(0).Pages.size(); }
};

std::vector<TPrintCall> Of(const std::vector<TPrintCall>& Page, TPrintCallKind Kind) {
    std::vector<TPrintCall> Found;
    for (const TPrintCall& Call : Page)
        if (Call.Kind == Kind)
            Found.push_back(Call);
    return Found;
}

// The texts of the first column's cells (the row numbers) and of captions, in drawing order.
std::vector<std::u16string> Texts(const std::vector<TPrintCall>& Page) {
    std::vector<std::u16string> Found;
    for (const TPrintCall& Call : Page)
        if (Call.Kind == TPrintCallKind::TextOut || Call.Kind == TPrintCallKind::TextRect)
            Found.push_back(Call.Text);
    return Found;
}

int32_t Px(int32_t Units) {
    return static_cast<int32_t>(std::trunc(static_cast<float>(Units) * Scale));
}

constexpr TPrintoutColumn Two[] = {{100, u"A"}, {200, u"B"}};

TEST(TableDrawer, GeometryOfTheFourTablesAndTheirFonts) {
    struct TCase {
        const TPrintoutColumn* Columns;
        int32_t Count, Pixels;
    };
    const TCase Cases[] = {
        {Plexor_ns::NetworkColumns, 3, 2127},
        {Plexor_ns::AudioColumns, 10, 3901},
        {Plexor_ns::MadiColumns, 7, 3191},
        {Plexor_ns::GpioColumns, 4, 3026},
    };
    for (const TCase& Case : Cases) {
        TTable T(Case.Columns, Case.Count);
        T.Rows[Obj(1)] = 1;
        EXPECT_EQ(T.Drawer.DrawObject(Obj(1), X0, Y0), 1);
        const auto Rects = Of(T.Page(0), TPrintCallKind::TextRect);
        ASSERT_EQ(Rects.size(), size_t(1 + Case.Count * 2)) << Case.Count;
        // The caption spans the table; its font is the row height, regular.
        EXPECT_EQ(Rects[0].C, X0 + Case.Pixels);
        EXPECT_EQ(Rects[0].D - Rects[0].B, 70);
        EXPECT_EQ(Rects[0].Font.Height, 70);
        EXPECT_FALSE(Rects[0].Font.Bold);
        EXPECT_TRUE(Rects[1].Font.Bold);                       // heads bold
        EXPECT_FALSE(Rects[size_t(Case.Count) + 1].Font.Bold); // cells regular
        EXPECT_EQ(Rects.back().C, X0 + Case.Pixels);           // the last cell ends at the table's width
        EXPECT_EQ(Rects.back().B, Y0 + Px(60));                // the row below caption and heads
    }
}

TEST(TableDrawer, AHundredRowsBreakAfterRowEightyNineWithNoteCaptionAndHeads) {
    TTable T(Two, 2);
    T.Rows[Obj(7)] = 100;
    EXPECT_EQ(T.Drawer.DrawObject(Obj(7), X0, Y0), 1);
    ASSERT_EQ(T.PageCount(), 2u);
    EXPECT_EQ(T.Pages, 1);

    const auto First = Texts(T.Page(0));
    // Caption, two heads, 89 rows of two cells, the note.
    ASSERT_EQ(First.size(), 1u + 2u + 89u * 2u + 1u);
    EXPECT_EQ(First[0], u"U7");
    EXPECT_EQ(First[1 + 2 + 88 * 2], u"89/0");
    EXPECT_EQ(First.back(), u"Continued on next page...");
    const auto Rects = Of(T.Page(0), TPrintCallKind::TextRect);
    EXPECT_EQ(Rects.back().B, Y0 + 6383); // the top of row 89 at 2700 units: drawn
    const auto Note = Of(T.Page(0), TPrintCallKind::TextOut);
    ASSERT_EQ(Note.size(), 1u);
    EXPECT_EQ(Note[0].A, X0);
    EXPECT_EQ(Note[0].B, Y0 + 6454); // 2730 units: the row below the last

    const auto Second = Texts(T.Page(1));
    ASSERT_EQ(Second.size(), 1u + 2u + 11u * 2u);
    EXPECT_EQ(Second[0], u"Continued: U7");
    EXPECT_EQ(Second[1], u"A");
    EXPECT_EQ(Second[3], u"90/0");
    EXPECT_EQ(Second.back(), u"100/1");
    // The end line two rows below the last row's top.
    const auto Moves = Of(T.Page(1), TPrintCallKind::MoveTo);
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0].B, Y0 + Px(60 + 11 * 30 + 30));
    EXPECT_EQ(Of(T.Page(1), TPrintCallKind::LineTo).at(0).A, X0 + Px(300));
}

TEST(TableDrawer, ACaptionWithoutRoomForHeadsAndFourRowsBreaksBeforeIt) {
    TTable T(Two, 2);
    // The first object leaves 2700 + 30 + end line: the second's caption, heads and four rows no longer fit.
    T.Rows[Obj(1)] = 85;
    T.Rows[Obj(2)] = 3;
    EXPECT_EQ(T.Drawer.DrawObject(Obj(1), X0, Y0), 1);
    EXPECT_EQ(T.Drawer.DrawObject(Obj(2), X0, Y0), 1);
    ASSERT_EQ(T.PageCount(), 2u);
    const auto Second = Texts(T.Page(1));
    ASSERT_FALSE(Second.empty());
    EXPECT_EQ(Second[0], u"Continued: U2");
    EXPECT_EQ(Texts(T.Page(0)).back(), u"Continued on next page...");
}

TEST(TableDrawer, TheEndLineOnlyWhenTwoMoreRowsFit) {
    // 10 rows of 30 units: 150 units of area hold caption, heads and rows up to a position of 120.
    struct TCase {
        int32_t Height; // area in pixels
        int32_t Rows;
        bool Line;
        int32_t Next; // where the next object's caption starts (units)
    };
    const TCase Cases[] = {
        {Px(300) + 1, 4, true, 240}, // 180 + 60 < 300: drawn, the next starts two rows lower
        {Px(240), 4, false, 180},    // 180 + 60 = 240 is not smaller: none, the next starts right below
    };
    for (const TCase& Case : Cases) {
        TTable T(Two, 2, Case.Height);
        T.Rows[Obj(1)] = Case.Rows;
        EXPECT_EQ(T.Drawer.DrawObject(Obj(1), X0, Y0), 1);
        EXPECT_EQ(Of(T.Page(0), TPrintCallKind::LineTo).size(), Case.Line ? 1u : 0u) << Case.Height;
        EXPECT_EQ(T.Drawer.Position(), Case.Next) << Case.Height;
    }
}

TEST(TableDrawer, EdgeObjects) {
    {
        // No rows: caption, heads and the end line.
        TTable T(Two, 2);
        EXPECT_EQ(T.Drawer.DrawObject(Obj(3), X0, Y0), 1);
        EXPECT_EQ(Texts(T.Page(0)), (std::vector<std::u16string>{u"U3", u"A", u"B"}));
        EXPECT_EQ(Of(T.Page(0), TPrintCallKind::LineTo).size(), 1u);
    }
    {
        // Wider than the area: no caption, heads and rows drawn.
        TTable T(Two, 2, AreaH, Px(300) - 1);
        T.Rows[Obj(1)] = 1;
        EXPECT_EQ(T.Drawer.DrawCaption(Obj(1), -1), 102);
        EXPECT_EQ(T.Drawer.DrawObject(Obj(1), X0, Y0), 1);
        EXPECT_EQ(Texts(T.Page(0)), (std::vector<std::u16string>{u"A", u"B", u"1/0", u"1/1"}));
    }
    {
        // Two underscores: three heading lines, each in its column, the block three rows high.
        constexpr TPrintoutColumn Heads[] = {{100, u"Level_Adjust_dB"}, {100, u"X"}};
        TTable T(Heads, 2);
        EXPECT_EQ(T.Drawer.HeadLines(), 3);
        EXPECT_EQ(T.Drawer.DrawObject(Obj(1), X0, Y0), 1);
        const auto Rects = Of(T.Page(0), TPrintCallKind::TextRect);
        ASSERT_EQ(Rects.size(), 5u);
        EXPECT_EQ(Rects[1].Text, u"Level");
        EXPECT_EQ(Rects[3].Text, u"dB");
        EXPECT_EQ(Rects[3].B, Y0 + Px(90));
        EXPECT_EQ(Rects[3].D, Y0 + Px(120)); // clipped to the block's bottom
        EXPECT_EQ(T.Drawer.Position(), 120 + 60);
    }
    {
        // More than five lines: the rest stays in the fifth.
        constexpr TPrintoutColumn Many[] = {{100, u"a_b_c_d_e_f_g"}};
        TTable T(Many, 1);
        EXPECT_EQ(T.Drawer.Head(0).LineCount, 5);
        EXPECT_EQ(T.Drawer.Head(0).Lines[4], u"e_f_g");
    }
    {
        // Without a page callback the object stops at the page's end.
        TTable T(Two, 2);
        T.Drawer.OnNewPage = nullptr;
        T.Rows[Obj(1)] = 100;
        EXPECT_EQ(T.Drawer.DrawObject(Obj(1), X0, Y0), 102);
        EXPECT_EQ(T.PageCount(), 1u);
        EXPECT_EQ(Texts(T.Page(0)).back(), u"89/1");
    }
    {
        // Without a cell callback: no caption and no rows, no endless loop.
        TTable T(Two, 2);
        T.Drawer.OnCell = nullptr;
        EXPECT_EQ(T.Drawer.DrawObject(Obj(1), X0, Y0), 1);
        EXPECT_EQ(Texts(T.Page(0)), (std::vector<std::u16string>{u"A", u"B"}));
    }
}

TEST(TableDrawer, UnusableSettingsDrawNothing) {
    TPrintoutColumn TwentyOne[21];
    for (TPrintoutColumn& Column : TwentyOne)
        Column = {10, u"C"};
    TVAQRecordingPrinter Printer;
    struct TCase {
        Vaqprint_ns::IVAQPrintCanvas* Canvas;
        float Scale;
        int32_t Width, Height;
        const TPrintoutColumn* Columns;
        int32_t Count;
    };
    const TCase Cases[] = {
        {&Printer.Canvas(), Scale, AreaW, AreaH, TwentyOne, 21},
        {&Printer.Canvas(), Scale, AreaW, AreaH, Two, 0},
        {&Printer.Canvas(), Scale, AreaW, AreaH, Two, -1},
        {&Printer.Canvas(), Scale, AreaW, AreaH, nullptr, 2},
        {nullptr, Scale, AreaW, AreaH, Two, 2},
        {&Printer.Canvas(), 0, AreaW, AreaH, Two, 2},
        {&Printer.Canvas(), NAN, AreaW, AreaH, Two, 2},
        {&Printer.Canvas(), Scale, 0, AreaH, Two, 2},
        {&Printer.Canvas(), Scale, AreaW, -5, Two, 2},
    };
    Printer.BeginDoc();
    for (const TCase& Case : Cases) {
        TTableDrawer Drawer(Case.Canvas, Case.Scale, Case.Width, Case.Height, Case.Columns, Case.Count, u"T");
        int32_t Asked = 0;
        Drawer.OnCell = [&](Pxd_ns::IPXObject*, int32_t, const TPrintoutColumn*, UnicodeString&, int32_t) {
            ++Asked;
            return 0;
        };
        EXPECT_EQ(Drawer.Validate(), 100) << Case.Count;
        EXPECT_EQ(Drawer.DrawObject(Obj(1), X0, Y0), 100) << Case.Count;
        EXPECT_EQ(Asked, 0);
    }
    EXPECT_TRUE(Printer.Jobs().at(0).Pages.at(0).empty());
}

} // namespace

} // namespace tabledrawertests
