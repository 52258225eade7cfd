// Benchmark of the catalogue window: opening it on 10,000 items with pictures served by a fake web service, up to its
// painted first screen, against building the same first screen's rows straight from the model (each row's entry and
// picture, the picture decoded) and painting them into a QImage of the list's size (target: within 1.5x). Both sides
// start from a catalogue loaded from the same index text and fetch their pictures from the same service; the loading
// and the teardown of either side are left out of the times. Only the shown rows' pictures may be fetched: a run that
// fetched more fails. A second benchmark times the window over 0, 5 and 10,000 items, the parts of its floor.
// The floor printed after the ratios adds to the baseline the window's own form alone, built from plain Qt widgets of
// the same kinds, places and settings (dialog, two panels, label, list view, two buttons), empty, shown and painted
// once; it is timed in rounds of its own after the pair's, in turn with the window and the baseline.
#include "Alternate.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Platform/Threads.h"
#include "Plexor/Windows/CatalogForm.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "Shared/Web/VAQCatalogue.h"
#include "Shared/Web/VAQHttpClient.h"
#include "Shared/Web/VAQServiceWeb.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vaqsvc_web;

constexpr int kItems = 10000;
constexpr int kRowHeight = 64;

// Serves every picture URL with the same PNG and counts the requests.
class TPictureWeb : public IVAQServiceWeb {
public:
    IVAQAppService* GetAppService() override { return nullptr; }
    uint32_t GetText(const UnicodeString&, UnicodeString&, IVAQHttRequestCB*) override { return VAQHTTP_NOT_READY; }
    uint32_t GetStream(const UnicodeString&, Platform::TStream* Stream, IVAQHttRequestCB*) override {
        ++Asked;
        Stream->WriteBuffer(Picture.data(), static_cast<int64_t>(Picture.size()));
        return VAQHTTP_SUCCESS;
    }
    uint32_t ShowCatalogue(const UnicodeString&, TCatalogueItem&, const UnicodeString&) override {
        return VAQHTTP_CANCELED;
    }
    uint32_t PostStream(const UnicodeString&, TVAQMemoryStream*, const UnicodeString&, IVAQHttRequestCB*) override {
        return VAQHTTP_NOT_READY;
    }
    uint32_t Post2(const UnicodeString&, TVAQMemoryStream*, const UnicodeString&, IVAQHttRequestCB*) override {
        return VAQHTTP_NOT_READY;
    }
    uint32_t PostMultiVaq(const UnicodeString&, TVAQMemoryStream*, const UnicodeString&, const UnicodeString&,
                          IVAQHttRequestCB*) override {
        return VAQHTTP_NOT_READY;
    }
    bool IsHttpsAvailable(UnicodeString&) override { return true; }

    std::vector<uint8_t> Picture;
    int Asked = 0;
};

// A 56 x 56 picture with some structure, so that it does not compress to nothing.
std::vector<uint8_t> SamplePng() {
    QImage Image(56, 56, QImage::Format_ARGB32);
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            Image.setPixel(X, Y, qRgba(X * 4, Y * 4, (X ^ Y) * 4, 255));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return {Bytes.begin(), Bytes.end()};
}

// 10,000 character sets, each with a picture, a description and a licence.
UnicodeString SampleIndex() {
    std::string Text = "{\"meta\":{\"catalogName\":\"Fonts\",\"baseURL\":\"https://cdn.test\","
                       "\"catalogVersion\":\"1.0.0.0\"},\"items\":[";
    for (int I = 0; I < kItems; ++I) {
        const std::string N = std::to_string(I);
        if (I > 0)
            Text += ',';
        Text += "{\"type\":\"tftfont\",\"name\":\"Character set " + N + "\",\"url\":\"/f/" + N +
                ".ttf\",\"image\":\"/p/" + N +
                ".png\",\"description\":\"Latin, Greek and Cyrillic, 12 to 24 points, "
                "set " +
                N + "\",\"license\":\"Free for use on our consoles\",\"filesize\":5000,\"date\":\"305\"}";
    }
    Text += "]}";
    return UnicodeString::FromUtf8(Text);
}

// The rows of the first screen painted straight from the model: title bold and 2 px larger, description, licence
// italic and 2 px smaller at the bottom, the picture at the right, the grid line.
void PaintFirstScreen(TCatalogueModel& Model, QImage& Target, const QFont& Base, int Rows) {
    QPainter Painter(&Target);
    Painter.fillRect(Target.rect(), Qt::white);
    const int BaseSize = Base.pixelSize() > 0 ? Base.pixelSize() : QFontMetrics(Base).height();
    QFont Title = Base;
    Title.setBold(true);
    Title.setPixelSize(BaseSize + 2);
    QFont Regular = Base;
    Regular.setPixelSize(BaseSize);
    QFont Italic = Base;
    Italic.setItalic(true);
    Italic.setPixelSize(std::max(1, BaseSize - 2));
    for (int Index = 0; Index < Rows; ++Index) {
        const TCatalogueRow* Row = Model.GetRow(static_cast<size_t>(Index));
        if (Row == nullptr)
            break;
        const QRect Cell(0, Index * kRowHeight, Target.width(), kRowHeight);
        Painter.save();
        Painter.setClipRect(Cell);
        Painter.setPen(Qt::black);
        Painter.setFont(Title);
        const QFontMetrics TitleMetrics(Title);
        Painter.drawText(Cell.left() + 1, Cell.top() + 2 + TitleMetrics.ascent(),
                         QString::fromStdU16String(Model.GetRowTitle(static_cast<size_t>(Index))));
        Painter.setFont(Regular);
        Painter.drawText(Cell.left() + 1, Cell.top() + 3 + TitleMetrics.height() + QFontMetrics(Regular).ascent(),
                         QString::fromStdU16String(Model.GetRowDescription(static_cast<size_t>(Index))));
        Painter.setFont(Italic);
        Painter.drawText(Cell.left() + 1, Cell.bottom() - Italic.pixelSize() - 1 + QFontMetrics(Italic).ascent(),
                         QString::fromStdU16String(Model.GetRowLicense(static_cast<size_t>(Index))));
        const QImage Picture = Plexor_ns::DecodeCataloguePicture(Row->Picture);
        if (!Picture.isNull())
            Painter.drawPixmap(Cell.right() + 1 - Picture.width(), Cell.top() + 2, QPixmap::fromImage(Picture));
        Painter.setPen(Qt::gray);
        Painter.drawLine(Cell.left(), Cell.bottom(), Cell.right(), Cell.bottom());
        Painter.restore();
    }
}

// The window's form from plain Qt widgets, empty: the dialog of 645 x 346 with its caption, the upper panel with the
// label and the list (no header, uniform rows, no root decoration, whole rows selected one at a time), the lower panel
// with the default and disabled Select button and the Cancel button.
std::unique_ptr<QDialog> ShowPlainForm() {
    auto Form = std::make_unique<QDialog>();
    Form->setModal(true);
    Form->setFixedSize(645, 346);
    Form->setWindowTitle(QStringLiteral("Fonts"));
    auto* Upper = new QWidget(Form.get());
    Upper->setGeometry(0, 0, 645, 346 - 41);
    auto* Label = new QLabel(QStringLiteral("Available items:"), Upper);
    Label->setGeometry(0, 10, 645, 25);
    Label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* List = new QTreeView(Upper);
    List->setGeometry(3, 35 + 3, 645 - 6, Upper->height() - 35 - 6);
    List->setHeaderHidden(true);
    List->setUniformRowHeights(true);
    List->setRootIsDecorated(false);
    List->setIndentation(0);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* Lower = new QWidget(Form.get());
    Lower->setGeometry(0, 346 - 41, 645, 41);
    auto* Select = new QPushButton(QStringLiteral("Select"), Lower);
    Select->setGeometry(471, 6, 75, 25);
    Select->setDefault(true);
    Select->setEnabled(false);
    auto* Cancel = new QPushButton(QStringLiteral("Cancel"), Lower);
    Cancel->setGeometry(558, 6, 75, 25);
    QObject::connect(Cancel, &QPushButton::clicked, Form.get(), &QDialog::reject);
    Form->show();
    QApplication::processEvents();
    return Form;
}

// The floor's figures of the last run, printed after the ratios.
struct TFloor {
    double Baseline = 0, PlainForm = 0, Window = 0, FloorRatio = 0, OverFloor = 0;
};
TFloor& Floor() {
    static TFloor Figures;
    return Figures;
}

void BM_OpenCatalogueWindowOnTenThousandItems(benchmark::State& State) {
    const UnicodeString Index = SampleIndex();
    TPictureWeb WindowWeb, DirectWeb;
    WindowWeb.Picture = DirectWeb.Picture = SamplePng();
    std::unique_ptr<TCatalogueModel> WindowModel, DirectModel;
    std::unique_ptr<Plexor_ns::TCatalogFrm> Form;
    // The list's size and the rows that fit on its first screen, from a window opened once.
    QSize ListSize;
    QFont ListFont;
    {
        TCatalogueModel Model(&WindowWeb);
        Model.LoadCatalogue(Index);
        Plexor_ns::TCatalogFrm Probe(nullptr, Model);
        Probe.show();
        QApplication::processEvents();
        ListSize = Probe.VSTItems->viewport()->size();
        ListFont = Probe.VSTItems->font();
    }
    const int Rows = (ListSize.height() + kRowHeight - 1) / kRowHeight;
    QImage Target(ListSize, QImage::Format_ARGB32_Premultiplied);
    int MostFetched = 0;
    size_t LeastPictures = SIZE_MAX;
    BenchAlternate::Run(
        State, "catalogue first screen / model rows to QImage", 0,
        [&] {
            // Shown and every event that follows handled: the window, its list and the list's rows painted.
            Form = std::make_unique<Plexor_ns::TCatalogFrm>(nullptr, *WindowModel);
            Form->show();
            QApplication::processEvents();
        },
        [&] { PaintFirstScreen(*DirectModel, Target, ListFont, Rows); },
        [&] {
            MostFetched = std::max({MostFetched, WindowWeb.Asked, DirectWeb.Asked});
            if (Form != nullptr)
                LeastPictures = std::min(LeastPictures, Form->LivePictures());
            Form.reset();
            WindowWeb.Asked = DirectWeb.Asked = 0;
            WindowModel = std::make_unique<TCatalogueModel>(&WindowWeb);
            WindowModel->LoadCatalogue(Index);
            DirectModel = std::make_unique<TCatalogueModel>(&DirectWeb);
            DirectModel->LoadCatalogue(Index);
        });
    MostFetched = std::max({MostFetched, WindowWeb.Asked, DirectWeb.Asked});
    State.counters["rows on screen"] = Rows;
    State.counters["pictures fetched"] = MostFetched;
    if (Form != nullptr)
        LeastPictures = std::min(LeastPictures, Form->LivePictures());
    State.counters["least pictures painted"] = static_cast<double>(LeastPictures);
    if (LeastPictures == 0 || LeastPictures == SIZE_MAX)
        State.SkipWithError("a window painted no picture");
    else if (MostFetched > Rows)
        State.SkipWithError("more pictures fetched than rows shown");
    Form.reset();
    // The floor: the window, the baseline and the plain form in turn, each round from freshly loaded catalogues, the
    // order turned every round so that each side runs as often first, second and third; everything made in a round
    // goes after its three sides.
    std::vector<double> Windows, Baselines, PlainForms, FloorRatios, OverFloor;
    for (int Round = 0; Round < 30; ++Round) {
        WindowModel = std::make_unique<TCatalogueModel>(&WindowWeb);
        WindowModel->LoadCatalogue(Index);
        DirectModel = std::make_unique<TCatalogueModel>(&DirectWeb);
        DirectModel->LoadCatalogue(Index);
        std::unique_ptr<QDialog> Plain;
        double Window = 0, Baseline = 0, PlainForm = 0;
        for (int Side = 0; Side < 3; ++Side)
            switch ((Round + Side) % 3) {
            case 0:
                Window = BenchAlternate::Seconds([&] {
                    Form = std::make_unique<Plexor_ns::TCatalogFrm>(nullptr, *WindowModel);
                    Form->show();
                    QApplication::processEvents();
                });
                break;
            case 1:
                Baseline = BenchAlternate::Seconds([&] { PaintFirstScreen(*DirectModel, Target, ListFont, Rows); });
                break;
            default:
                PlainForm = BenchAlternate::Seconds([&] { Plain = ShowPlainForm(); });
                break;
            }
        Form.reset();
        Plain.reset();
        Windows.push_back(Window);
        Baselines.push_back(Baseline);
        PlainForms.push_back(PlainForm);
        if (Baseline > 0) {
            FloorRatios.push_back((Baseline + PlainForm) / Baseline);
            OverFloor.push_back(Window / (Baseline + PlainForm));
        }
    }
    Floor() = {BenchAlternate::Median(Baselines), BenchAlternate::Median(PlainForms), BenchAlternate::Median(Windows),
               BenchAlternate::Median(FloorRatios), BenchAlternate::Median(OverFloor)};
}
BENCHMARK(BM_OpenCatalogueWindowOnTenThousandItems)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// Where the window's time goes: the window shown and painted over a catalogue of 0 items (the dialog, its list and
// buttons alone), of 5 items (the first screen's rows, each with its picture) and of 10,000 items (the list laid out
// over all of them); the median of each is printed, the teardown left out.
void BM_WindowByItemCount(benchmark::State& State) {
    std::string Text = "{\"meta\":{\"baseURL\":\"https://cdn.test\"},\"items\":[";
    for (int64_t I = 0; I < State.range(0); ++I)
        Text += std::string(I > 0 ? "," : "") +
                "{\"type\":\"tftfont\",\"name\":\"Character set\",\"url\":\"/f.ttf\",\"image\":\"/p.png\","
                "\"description\":\"Latin, Greek and Cyrillic\",\"license\":\"Free\"}";
    Text += "]}";
    TPictureWeb Web;
    Web.Picture = SamplePng();
    std::vector<double> Times;
    for (auto _ : State) {
        TCatalogueModel Model(&Web);
        Model.LoadCatalogue(UnicodeString::FromUtf8(Text));
        std::unique_ptr<Plexor_ns::TCatalogFrm> Form;
        Times.push_back(BenchAlternate::Seconds([&] {
            Form = std::make_unique<Plexor_ns::TCatalogFrm>(nullptr, Model);
            Form->show();
            QApplication::processEvents();
        }));
        State.SetIterationTime(Times.back());
        Form.reset();
    }
    State.counters["median ms"] = BenchAlternate::Median(Times) * 1e3;
}
BENCHMARK(BM_WindowByItemCount)->Arg(0)->Arg(5)->Arg(10000)->Iterations(60)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings Settings;
    Settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(Settings);
    QApplication App(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("Catalogue window, measured over baseline");
    if (Floor().FloorRatio > 0)
        std::printf("  per opening (medians): window %.3f ms; baseline %.3f ms; the window's form alone in plain Qt "
                    "widgets, empty, shown and painted %.3f ms\n"
                    "  floor: (baseline + that form) / baseline %.2fx; window / that floor %.2fx\n",
                    Floor().Window * 1e3, Floor().Baseline * 1e3, Floor().PlainForm * 1e3, Floor().FloorRatio,
                    Floor().OverFloor);
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
