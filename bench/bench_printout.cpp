// The printout job's page frame: 200 frames with their title blocks drawn by the job on the recording printer, against
// recording the same primitives directly; and into a PDF file at 600 dpi through the PDF printer (its file written
// through the safe writer at the job's end), against a bare QPdfWriter writing a file with the same primitives. The
// audio list of 64 units of 64 channels (and one unit of 20,000) drawn by the table drawer on the recording printer,
// against calling the same cell and colour callbacks for every cell and recording the same primitives directly. All
// on the thread's CPU clock, the sides in turn in every round (Qt off-screen).
#include "Alternate.h"

#include "Components/Controls/Core/Printers/VAQRecordingPrinter.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/Printers/VAQQtPrinters.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWUnitPortManager.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "Plexor/Printout/Printout.h"
#include "Plexor/Printout/UnitIOLists.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Vaqprint_ns;

constexpr int Pages = 200;

// The title block's address and date.
Plexor_ns::TPrintoutTitleInfo TitleInfo() {
    Plexor_ns::TPrintoutTitleInfo Info;
    Info.Address = {u"VAQ Audio", u"Street 1", u"12345 Town", u"", u"Phone", u"Mail"};
    Info.Clock = [] { return Platform::EncodeDateTime({2026, 1, 2}); };
    return Info;
}

// Frames on the printer, one job of 200 pages.
void PrintFrames(IVAQPrinter& Printer) {
    Plexor_ns::TPrintout Job(Printer, nullptr, {Plexor_ns::TestPageDef()});
    Job.SetTitleInfo(TitleInfo());
    Job.BeginDoc(false, u"Frames");
    for (int Page = 0; Page < Pages; ++Page) {
        if (Page > 0)
            Printer.NewPage();
        Job.PrintPageFrame(u"DSP Core");
    }
    Job.EndDoc();
}

// One frame's calls as the recording printer keeps them.
std::vector<TPrintCall> OneFrame() {
    TVAQRecordingPrinter Printer;
    Plexor_ns::TPrintout Job(Printer, nullptr, {Plexor_ns::TestPageDef()});
    Job.SetTitleInfo(TitleInfo());
    Job.BeginDoc(false, u"Frames");
    Job.PrintPageFrame(u"DSP Core");
    Job.EndDoc();
    return Printer.Jobs()[0].Pages[0];
}

// The calls made again on a canvas.
void Replay(IVAQPrintCanvas& Canvas, const std::vector<TPrintCall>& Calls) {
    for (const TPrintCall& C : Calls)
        switch (C.Kind) {
        case TPrintCallKind::Pen:
            Canvas.SetPen(C.A, C.B);
            break;
        case TPrintCallKind::Brush:
            Canvas.SetBrush(C.A, C.B != 0);
            break;
        case TPrintCallKind::Font:
            Canvas.SetFont(C.Font);
            break;
        case TPrintCallKind::Background:
            Canvas.SetBackgroundMode(C.A != 0 ? TBackgroundMode::Transparent : TBackgroundMode::Opaque);
            break;
        case TPrintCallKind::Rectangle:
            Canvas.Rectangle(C.A, C.B, C.C, C.D);
            break;
        case TPrintCallKind::MoveTo:
            Canvas.MoveTo(C.A, C.B);
            break;
        case TPrintCallKind::LineTo:
            Canvas.LineTo(C.A, C.B);
            break;
        case TPrintCallKind::TextOut:
            Canvas.TextOut(C.A, C.B, C.Text);
            break;
        default:
            break;
        }
}

void BM_FrameRecording(benchmark::State& State) {
    const std::vector<TPrintCall> Calls = OneFrame();
    BenchAlternate::Run(
        State, "200 frames, recording printer",
        [] {
            TVAQRecordingPrinter Printer;
            PrintFrames(Printer);
            benchmark::DoNotOptimize(Printer.Jobs().size());
        },
        [&] {
            TVAQRecordingPrinter Printer;
            Printer.BeginDoc();
            for (int Page = 0; Page < Pages; ++Page) {
                if (Page > 0)
                    Printer.NewPage();
                Replay(Printer.Canvas(), Calls);
            }
            Printer.EndDoc();
            benchmark::DoNotOptimize(Printer.Jobs().size());
        });
}
BENCHMARK(BM_FrameRecording)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_FramePdf(benchmark::State& State) {
    const std::vector<TPrintCall> Calls = OneFrame();
    QTemporaryDir Folder;
    const std::filesystem::path Out = Folder.path().toStdString();
    // The fonts as the canvas makes them, ready before the rounds as the canvas keeps them.
    std::vector<std::pair<TPrintFont, QFont>> Fonts;
    for (const TPrintCall& C : Calls)
        if (C.Kind == TPrintCallKind::Font)
            Fonts.emplace_back(C.Font, CellHeightFont(C.Font));
    BenchAlternate::Run(
        State, "200 frames, PDF at 600 dpi",
        [&] {
            TVAQPdfPrinter Printer;
            Printer.SetFolder(Out);
            PrintFrames(Printer);
            std::filesystem::remove(Printer.LastFile());
        },
        [&] {
            const QString File = QString::fromStdString((Out / "bare.pdf").string());
            QPdfWriter Writer(File);
            Writer.setResolution(600);
            Writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter Painter(&Writer);
            Painter.setPen(QPen(Qt::black, 1));
            Painter.setBrush(Qt::white);
            QPoint At;
            QFont Font = Fonts.empty() ? QFont() : Fonts[0].second;
            int Ascent = QFontMetrics(Font, &Writer).ascent();
            for (int Page = 0; Page < Pages; ++Page) {
                if (Page > 0)
                    Writer.newPage();
                for (const TPrintCall& C : Calls)
                    switch (C.Kind) {
                    case TPrintCallKind::Font:
                        for (const auto& [Key, Made] : Fonts)
                            if (Key == C.Font)
                                Font = Made;
                        Painter.setFont(Font);
                        Ascent = QFontMetrics(Font, &Writer).ascent();
                        break;
                    case TPrintCallKind::Rectangle:
                        Painter.drawRect(QRect(C.A, C.B, C.C - C.A - 1, C.D - C.B - 1));
                        break;
                    case TPrintCallKind::MoveTo:
                        At = QPoint(C.A, C.B);
                        break;
                    case TPrintCallKind::LineTo:
                        Painter.drawLine(At, QPoint(C.A, C.B));
                        At = QPoint(C.A, C.B);
                        break;
                    case TPrintCallKind::TextOut:
                        Painter.drawText(QPoint(C.A, C.B + Ascent), Vaqforms_ns::ToQString(C.Text));
                        break;
                    default:
                        break;
                    }
            }
            Painter.end();
            std::filesystem::remove(Out / "bare.pdf");
        });
}
BENCHMARK(BM_FramePdf)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// ---- the audio list

// The hardware database as far as the list asks: part type 401 is printed.
class TListQueries : public Hwinfo_ns::IHWDBQueries {
public:
    int32_t KeyTerms(const UnicodeString& Key, Bo_ns::TObjectsList* List, Hwinfo_ns::IHWInfoRoot*) override {
        if (List != nullptr && Key == u"PRINT_UNITS_AUDIO")
            List->push_back(Bo_ns::TListObject(401, u"PARTTYPE.MIC", 0));
        return List != nullptr ? static_cast<int32_t>(List->size()) : 0;
    }
};

class TListPort : public Pxd_ns::IPXHWDBPort {
public:
    uint32_t StrToHash(std::u16string_view) override { return 0; }
    Pxd_ns::TKindedValue GetDefine(std::u16string_view) override { return {}; }
    Pxd_ns::TKindedValue GetPartDefine(uint32_t, uint32_t, std::u16string_view) override { return {}; }
    UnicodeString GetTextSetting(std::u16string_view) override { return {}; }
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return nullptr; }
    void AddClient(Pxd_ns::IHWDBClient*) override {}
    void RemoveClient(Pxd_ns::IHWDBClient*) override {}
    Hwinfo_ns::IHWInfoDB* GetInfoDB() override { return nullptr; }
    Hwinfo_ns::IHWDBQueries* GetQueries() override { return &Queries; }
    TListQueries Queries;
};

class TProvider : public Pxd_ns::IAudioIDProvider {
public:
    explicit TProvider(uint32_t Addr) : Addr(Addr) {}
    bool IsSecondProvider() override { return false; }
    UnicodeString GetProviderText() override { return {}; }
    uint32_t GetAddrRecord() override { return Addr; }
    uint32_t Addr;
};

class TChannel : public Pxd_ns::TPXObject, public Pxd_ns::IPXChannel, public Pxd_ns::ISignalProvidingObject {
public:
    TChannel(int32_t Number) : TPXObject(nullptr, 0, false, 0), Provider(Number % 2 ? 0x8000u : 0u) {
        Bo_ns::TVAQPropertyInfoTypesEx Props[] = {
            Bo_ns::PropObject(u"Label", &GetOwnLabel()), Bo_ns::PropObject(u"Format", &Format),
            Bo_ns::PropObject(u"Source", &Source), Bo_ns::PropMember(u"Headroom", Headroom, Bo_ns::ttypUInt8)};
        AddProperties(Props);
        const UnicodeString Text = UnicodeString::FromUtf8(std::to_string(Number));
        SetLabel(u"Channel " + Text);
        HW = u"In " + Text;
        Format.SetText(u"Mono");
        Source.SetText(u"Bus " + Text);
    }
    int32_t GetIOType() override { return 1; }
    UnicodeString GetHWLabelText() override { return HW; }
    UnicodeString GetLabelText() override { return HW; }
    uint32_t GetAudioIDProviderCount() override { return 1; }
    Pxd_ns::IAudioIDProvider* GetAudioIDProviderAt(uint32_t Index) override { return Index == 0 ? &Provider : nullptr; }
    UnicodeString HW;
    TProvider Provider;
    Bo_ns::TBVarString2 Format{this};
    Bo_ns::TBVarString2 Source{this};
    uint8_t Headroom = 1;
};

class TUnit : public Pxd_ns::TPXObject, public Pxd_ns::IIOUnit, public Hwinfo_ns::IUnitPortManager {
public:
    TUnit(uint32_t ID, int32_t Channels) : TPXObject(nullptr, ID, false, 0) {
        SetLabel(u"Unit " + UnicodeString::FromUtf8(std::to_string(ID)));
        // Channels beyond the first 64 are the 64 again: a big unit costs no more memory.
        for (int32_t Index = 0; Index < std::min(Channels, 64); ++Index)
            FChannels.push_back(std::make_unique<TChannel>(Index));
        FCount = static_cast<uint32_t>(Channels);
    }
    UnicodeString GetName() override { return GetLabel(); }
    uint32_t GetUnitBlockID() override { return GetID(); }
    uint32_t GetPartNumber() override { return 401; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    Pxd_ns::IPXObject* GetUnitPXObject() override { return this; }
    Hwinfo_ns::IUnitPortManager* GetUnitPortManager() override { return this; }
    Pxd_ns::IPXChannel* GetFilteredChannel(uint32_t Index, uint32_t) override {
        return Index < FCount ? FChannels[Index % FChannels.size()].get() : nullptr;
    }
    UnicodeString GetLevelAdjustText(Pxd_ns::IPXChannel*, bool) override { return u"0dBFS = 0dBint"; }
    UnicodeString GetPortIFType(uint32_t) override { return {}; }
    UnicodeString GetConnectedIFType(uint32_t) override { return {}; }
    bool HasGaps() override { return false; }
    int32_t GetConstValue(const UnicodeString&, uint32_t) override { return 0; }
    int32_t GetUnitTypeID() override { return 401; }
    uint32_t GetUnitModeBits() override { return 0; }
    int32_t GetModeID() override { return 0; }
    Bo_ns::IBlockObject* GetBlockObjectPart() override { return this; }
    Hwinfo_ns::IHWInterface* MapInterface(Hwinfo_ns::IHWInterface* I) override { return I; }
    Hwinfo_ns::IUnitPortManager* GetSubUnitPortManager(int32_t) override { return nullptr; }
    int64_t ListInterfacesOfType(const UnicodeString&, int32_t, int32_t) override { return 0; }
    const void* GetDeviceUnit() override { return nullptr; }
    bool CheckSpecialRule(const UnicodeString&, IUnitPortManager*, uint32_t) override { return true; }

private:
    std::vector<std::unique_ptr<TChannel>> FChannels;
    uint32_t FCount = 0;
};

class TDevice : public Pxd_ns::TPXObject, public Pxd_ns::IBaseDevice {
public:
    TDevice(int32_t Units, int32_t Channels) : TPXObject(nullptr, 1, false, 0) {
        for (int32_t Index = 0; Index < Units; ++Index)
            FUnits.push_back(std::make_unique<TUnit>(static_cast<uint32_t>(Index + 10), Channels));
    }
    int32_t GetDeviceKind() override { return 7; }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    Pxd_ns::IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 0; }
    Pxd_ns::IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return false; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    Pxd_ns::IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    Pxd_ns::IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
    uint32_t GetIOUnitCount() override { return static_cast<uint32_t>(FUnits.size()); }
    Pxd_ns::IIOUnit* GetIOUnitAt(uint32_t Index) override { return FUnits.at(Index).get(); }

private:
    std::vector<std::unique_ptr<TUnit>> FUnits;
};

Plexor_ns::TPrintoutDef AudioList() {
    return Plexor_ns::PrintoutList().Children[0].Children[2];
}

// The job's audio list of the device on the printer.
void PrintList(TDevice& Device, IVAQPrinter& Printer) {
    Plexor_ns::RegisterUnitIOLists();
    std::vector<Bo_ns::IBlockObject*> Devices{&Device};
    Plexor_ns::TPrintout Job(Printer, nullptr, &Devices, {AudioList()});
    Job.SetTitleInfo(TitleInfo());
    Job.SetScaleOffset(1);
    Job.Print();
}

// The same list without the drawer: each unit's caption, heads and rows, every cell asked from the same callbacks and
// drawn into the cell's rectangle with its colour, a new page with its frame after every 89 rows.
void PrintCellsDirectly(TDevice& Device, IVAQPrinter& Printer) {
    Plexor_ns::SetPrintoutRoutine(Plexor_ns::pkAudio, [](Plexor_ns::TPrintout& Job) {
        if (!Job.SelectPrintUnits(false))
            return;
        const Plexor_ns::TPrintoutDef& Entry = *Job.Printout();
        Job.BeginDoc(false, Entry.Name);
        Job.PrintPageFrame(Entry.Name);
        Job.BeginIOTables();
        IVAQPrintCanvas& Canvas = Job.Canvas();
        const float S = static_cast<float>(Job.PrintScale());
        auto Px = [S](int32_t Units) { return static_cast<int32_t>(std::trunc(static_cast<float>(Units) * S)); };
        const int32_t X = Job.Units(230), Y = Job.Units(80);
        std::vector<int32_t> Left;
        int32_t Total = 0;
        for (int32_t Column = 0; Column < Entry.ColumnCount; ++Column) {
            Left.push_back(Total);
            Total += Entry.Columns[Column].Width;
        }
        int32_t Position = 0;
        UnicodeString Text;
        for (Pxd_ns::IIOUnit* Unit : Job.Data().Units) {
            Pxd_ns::IPXObject* Object = Unit->GetUnitPXObject();
            Text.clear();
            Job.GetIOTableCell(Object, 0, Entry.Columns, Text, -1);
            Canvas.TextRect({X, Y + Px(Position), X + Px(Total), Y + Px(Position + 30)}, X, Y + Px(Position), Text);
            Position += 30;
            for (int32_t Column = 0; Column < Entry.ColumnCount; ++Column)
                Canvas.TextRect({X + Px(Left[Column]), Y + Px(Position),
                                 X + Px(Left[Column] + Entry.Columns[Column].Width), Y + Px(Position + 30)},
                                X + Px(Left[Column]), Y + Px(Position), Entry.Columns[Column].Caption);
            Position += 30;
            for (int32_t Row = 0;; ++Row) {
                Text.clear();
                if (Job.GetIOTableCell(Object, Row, Entry.Columns, Text, 0) != 0)
                    break;
                if (Position > 2700) {
                    Job.OnIOTableNewPage(Entry.Name);
                    Position = 60;
                }
                for (int32_t Column = 0; Column < Entry.ColumnCount; ++Column) {
                    Text.clear();
                    Job.GetIOTableCell(Object, Row, Entry.Columns, Text, Column);
                    Platform::TColor Color = Platform::clWhite;
                    Job.GetIOTableCellColor(Object, Row, Entry.Columns, Color, Column);
                    Canvas.SetBrush(Color, false);
                    Canvas.TextRect({X + Px(Left[Column]), Y + Px(Position),
                                     X + Px(Left[Column] + Entry.Columns[Column].Width), Y + Px(Position + 30)},
                                    X + Px(Left[Column]), Y + Px(Position), Text);
                    Canvas.SetBrush(Platform::clWhite, false);
                }
                Position += 30;
            }
            Position += 60;
        }
        Job.EndIOTables();
        Job.EndDoc();
    });
    std::vector<Bo_ns::IBlockObject*> Devices{&Device};
    Plexor_ns::TPrintout Job(Printer, nullptr, &Devices, {AudioList()});
    Job.SetTitleInfo(TitleInfo());
    Job.SetScaleOffset(1);
    Job.Print();
}

void ListRounds(benchmark::State& State, const char* Name, int32_t Units, int32_t Channels) {
    TListPort Port;
    Pxd_ns::SetHWDBPort(&Port);
    {
        TDevice Device(Units, Channels);
        BenchAlternate::Run(
            State, Name,
            [&] {
                TVAQRecordingPrinter Printer;
                PrintList(Device, Printer);
                benchmark::DoNotOptimize(Printer.Jobs().size());
            },
            [&] {
                TVAQRecordingPrinter Printer;
                PrintCellsDirectly(Device, Printer);
                benchmark::DoNotOptimize(Printer.Jobs().size());
            });
    }
    Pxd_ns::SetHWDBPort(nullptr);
}

void BM_AudioListRecording(benchmark::State& State) {
    ListRounds(State, "audio list 64 x 64 channels, recording printer", 64, 64);
}
BENCHMARK(BM_AudioListRecording)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_AudioListBigUnit(benchmark::State& State) {
    ListRounds(State, "audio list of a unit of 20,000 channels, recording printer", 1, 20000);
}
BENCHMARK(BM_AudioListBigUnit)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings Settings;
    Settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(Settings);
    QApplication App(argc, argv);
    // The project objects of the audio list: their label texts and property parts.
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    if (!Broker->IsRegistered(&Bo_ns::ClassID_TBVarString2))
        Broker->Register(&Bo_ns::ClassID_TBVarString2, &Bo_ns::TBVarString2::Create, "Bo_ns::TBVarString2",
                         &Bo_ns::TBVarString2::TypeHook);
    Bo_ns::InitPropertyInfo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("The printout's page frame and the audio list");
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
