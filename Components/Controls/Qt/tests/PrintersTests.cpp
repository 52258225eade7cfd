// Tests of the Qt printers: the canvas's font by cell height and its text anchor, the PDF printer's pages, files and
// file names (read back with poppler's pdfinfo and pdftotext), the image printer and the provider's list.
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/Printers/VAQQtPrinters.h"

#include <QFontMetricsF>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace printerstests {

namespace {

namespace fs = std::filesystem;
using namespace Vaqprint_ns;

// The standard output of a poppler tool run on the file; empty when it could not run.
QString Poppler(const QString& Tool, const QStringList& Arguments) {
    QProcess Run;
    Run.start(Tool, Arguments);
    if (!Run.waitForFinished(20000) || Run.exitCode() != 0)
        return {};
    return QString::fromUtf8(Run.readAllStandardOutput());
}

QString PageSize(const fs::path& File) {
    for (const QString& Line : Poppler(QStringLiteral("pdfinfo"), {QString::fromStdString(File.string())}).split('\n'))
        if (Line.startsWith(QStringLiteral("Page size:")))
            return Line.mid(10).trimmed();
    return {};
}

std::vector<std::string> FilesIn(const fs::path& Folder) {
    std::vector<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(Folder))
        Names.push_back(Entry.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

// One job of one page with a line of text.
void PrintJob(IVAQPrinter& Printer, const UnicodeString& Title, TPrintOrientation Orientation, bool Finish = true) {
    Printer.SetOrientation(Orientation);
    Printer.SetTitle(Title);
    Printer.BeginDoc();
    TPrintFont Font;
    Font.Height = 100;
    Printer.Canvas().SetFont(Font);
    Printer.Canvas().TextOut(236, 177, u"Anchor text");
    if (Finish)
        Printer.EndDoc();
    else
        Printer.Abort();
}

TEST(QtPrintCanvas, FontHeightIsTheCellHeightAndTextHangsFromItsTopLeft) {
    for (int32_t Height : {12, 42, 72, 82, 200}) {
        TPrintFont Font;
        Font.Height = Height;
        const QFontMetricsF Metrics(CellHeightFont(Font));
        EXPECT_NEAR(Metrics.ascent() + Metrics.descent(), Height, 1.0) << Height;
    }
    TVAQImagePrinter Printer(100);
    Printer.BeginDoc();
    TPrintFont Font;
    Font.Height = 60;
    Printer.Canvas().SetFont(Font);
    Printer.Canvas().SetBackgroundMode(TBackgroundMode::Transparent);
    Printer.Canvas().TextOut(100, 200, u"HH");
    Printer.EndDoc();
    ASSERT_EQ(Printer.Pages().size(), 1u);
    const QImage& Page = Printer.Pages()[0];
    EXPECT_EQ(Page.size(), QSize(826, 1169)); // A4 (595 x 842 points) at 100 dpi
    int Top = -1, Bottom = -1;
    for (int Y = 150; Y < 300; ++Y)
        for (int X = 95; X < 200; ++X)
            if (qGray(Page.pixel(X, Y)) < 128) {
                Top = Top < 0 ? Y : Top;
                Bottom = Y;
            }
    // The capitals stand inside the cell: below its top, their feet on the base line above the descent.
    EXPECT_GE(Top, 200);
    EXPECT_LE(Top, 215);
    EXPECT_GT(Bottom, 240);
    EXPECT_LT(Bottom, 260);
}

TEST(QtPrintCanvas, DrawsBitmapsAndClippedTextAndLendsItsPainter) {
    TVAQImagePrinter Printer(100);
    Printer.BeginDoc();
    IVAQPrintCanvas& Canvas = Printer.Canvas();
    Platform::TBitmap Red;
    Red.SetSize(2, 2);
    for (int32_t Y = 0; Y < 2; ++Y)
        for (int32_t X = 0; X < 2; ++X)
            Red.ScanLine(Y)[X] = 0xFFFF0000u;
    EXPECT_TRUE(Canvas.StretchImage(Red, {0, 0, 2, 2}, {10, 10, 50, 50}));
    Platform::TBitmap Empty;
    EXPECT_FALSE(Canvas.StretchImage(Empty, {0, 0, 2, 2}, {60, 10, 100, 50}));
    EXPECT_FALSE(Canvas.StretchImage(Red, {5, 5, 9, 9}, {60, 10, 100, 50})); // a source outside the bitmap
    // TextRect fills its rectangle with the brush and keeps the text inside it.
    Canvas.SetBrush(Platform::clYellow, false);
    TPrintFont Font;
    Font.Height = 40;
    Canvas.SetFont(Font);
    Canvas.TextRect({100, 100, 130, 140}, 100, 120, u"WWWWWWWW");
    void* Lent = nullptr;
    Canvas.HandOff(u"drawer", [&](void* Painter) { Lent = Painter; });
    Printer.EndDoc();
    EXPECT_NE(Lent, nullptr);
    const QImage& Page = Printer.Pages().at(0);
    EXPECT_EQ(Page.pixel(30, 30), qRgb(255, 0, 0));
    EXPECT_EQ(Page.pixel(80, 30), qRgb(255, 255, 255));
    EXPECT_EQ(Page.pixel(129, 105), qRgb(255, 255, 0)); // the brush above the text's cell
    for (int Y = 100; Y < 140; ++Y)
        EXPECT_EQ(Page.pixel(135, Y), qRgb(255, 255, 255)) << Y; // nothing beyond the clip
}

TEST(PdfPrinter, WritesEachJobAsAnA4FileNamedByItsTitle) {
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const fs::path Out = Folder.path().toStdString();
    TVAQPdfPrinter Printer;
    Printer.SetFolder(Out);
    const TPrinterMetrics M = Printer.Metrics();
    EXPECT_EQ(M.PhysicalWidth, M.HorzRes);
    EXPECT_EQ(M.PhysicalOffsetX, 0);
    EXPECT_EQ(M.PhysicalWidth, 4958);  // 595 points
    EXPECT_EQ(M.PhysicalHeight, 7017); // 842 points
    EXPECT_EQ(M.VertSize, 297);
    EXPECT_EQ(M.DpiY, 600);

    PrintJob(Printer, u"Studio - Left - DSP Core", TPrintOrientation::Portrait);
    PrintJob(Printer, u"Studio - Left - DSP Core", TPrintOrientation::Landscape);
    PrintJob(Printer, u"Studio - Aborted", TPrintOrientation::Portrait, false);
    EXPECT_EQ(FilesIn(Out),
              (std::vector<std::string>{"Studio - Left - DSP Core (2).pdf", "Studio - Left - DSP Core.pdf"}));
    EXPECT_EQ(PageSize(Out / "Studio - Left - DSP Core.pdf"), QStringLiteral("595 x 842 pts (A4)"));
    EXPECT_EQ(PageSize(Out / "Studio - Left - DSP Core (2).pdf"), QStringLiteral("842 x 595 pts (A4)"));
    EXPECT_EQ(Printer.LastFile(), Out / "Studio - Left - DSP Core (2).pdf");
    // The text where it was drawn: 236 and 177 pixels at 600 dpi are 10 and 7.5 mm, its cell 100 pixels high.
    const QString Boxes =
        Poppler(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QString::fromStdString((Out / "Studio - Left - DSP Core.pdf").string()),
                 QStringLiteral("-")});
    const qsizetype At = Boxes.indexOf(QStringLiteral(">Anchor<"));
    ASSERT_GE(At, 0) << Boxes.toStdString();
    const QString Word =
        Boxes.mid(Boxes.lastIndexOf(QStringLiteral("<word"), At), At - Boxes.lastIndexOf(QStringLiteral("<word"), At));
    auto Value = [&](const QString& Name) {
        const qsizetype From = Word.indexOf(Name + QStringLiteral("=\"")) + Name.size() + 2;
        return Word.mid(From, Word.indexOf('"', From) - From).toDouble();
    };
    const double PointsPerMm = 72.0 / 25.4;
    EXPECT_NEAR(Value(QStringLiteral("xMin")) / PointsPerMm, 10.0, 1.0) << Word.toStdString();
    EXPECT_NEAR(Value(QStringLiteral("yMin")) / PointsPerMm, 7.5, 1.0) << Word.toStdString();
}

TEST(PdfPrinter, JobTitlesNeverNameAPlaceOutsideTheFolder) {
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const fs::path Out = Folder.path().toStdString();
    TVAQPdfPrinter Printer;
    Printer.SetFolder(Out);
    const UnicodeString Long(64 * 1024, u'x');
    UnicodeString Lone = u"lone ";
    Lone.push_back(char16_t(0xD800));
    struct TCase {
        UnicodeString Title;
        std::string File;
    };
    const TCase Cases[] = {
        {u"../../escape", ".._.._escape.pdf"}, {u"a\\b/c\x01\x1f\x7f", "a_b_c___.pdf"}, {u"..", "_...pdf"},
        {Lone, "lone \xEF\xBF\xBD.pdf"},       {Long, std::string(200, 'x') + ".pdf"},
    };
    for (const TCase& Case : Cases) {
        PrintJob(Printer, Case.Title, TPrintOrientation::Portrait);
        EXPECT_EQ(Printer.LastFile(), Out / Case.File);
        EXPECT_TRUE(fs::is_regular_file(Out / Case.File)) << Case.File;
    }
    EXPECT_EQ(FilesIn(Out).size(), std::size(Cases));
    // A link planted under the name is no free name: the job takes the next one and the link's target stays.
    fs::create_symlink(Out / "elsewhere", Out / "Planted.pdf");
    PrintJob(Printer, u"Planted", TPrintOrientation::Portrait);
    EXPECT_EQ(Printer.LastFile(), Out / "Planted (2).pdf");
    EXPECT_FALSE(fs::exists(Out / "elsewhere"));
}

TEST(QtPrinterProvider, ListsPdfLastAndHandsOutAPrinterForTheCurrentOne) {
    TVAQQtPrinterProvider Provider;
    const std::vector<UnicodeString> Names = Provider.PrinterNames();
    ASSERT_FALSE(Names.empty());
    EXPECT_EQ(Names.back(), PdfPrinterName);
    Provider.SetPrinterIndex(static_cast<int32_t>(Names.size()) - 1);
    QTemporaryDir Folder;
    Provider.SetOutputFolder(Vaqforms_ns::FromQString(Folder.path()));
    IVAQPrinter& Printer = Provider.Printer();
    Printer.SetCopies(3);
    PrintJob(Printer, u"From the provider", TPrintOrientation::Portrait);
    EXPECT_TRUE(fs::is_regular_file(fs::path(Folder.path().toStdString()) / "From the provider.pdf"));
    Provider.SetPrinterIndex(99); // out of range: unchanged
    EXPECT_EQ(&Provider.Printer(), &Printer);
}

} // namespace

} // namespace printerstests
