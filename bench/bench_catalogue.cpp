// Benchmark of the catalogue window: opening it on 10,000 items with pictures served by a fake web service, up to its
// painted first screen, against building the same first screen's rows straight from the model (each row's entry and
// picture, the picture decoded) and painting them into a QImage of the list's size (target: within 1.5x). Both sides
// start from a catalogue loaded from the same index text and fetch their pictures from the same service; the loading
// and the teardown of either side are left out of the times. Only the shown rows' pictures may be fetched: a run that
// fetched more fails. A second benchmark times the window over 0, 5 and 10,000 items, the parts of its floor.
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
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdint>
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
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
