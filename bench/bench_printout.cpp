// The printout job's page frame: 200 frames with their title blocks drawn by the job on the recording printer, against
// recording the same primitives directly; and into a PDF file at 600 dpi through the PDF printer (its file written
// through the safe writer at the job's end), against a bare QPdfWriter writing a file with the same primitives. The
// audio list of 64 units of 64 channels (and one unit of 20,000) drawn by the table drawer on the recording printer,
// against calling the same cell and colour callbacks for every cell and recording the same primitives directly. The
// key labels of 2,000 keys on the recording printer, against measuring the same keys (shape, label, font) and
// recording the same primitives directly (target: within 1.3x). All on the thread's CPU clock, the sides in turn in
// every round (Qt off-screen). With the program's printout painter: the consoles layout of a 16-module console into
// PDF at 600 dpi, against rendering the same view into a 3330 x 1889 QImage with the same unit painter and drawing it
// into a bare QPdfWriter (target: within 1.2x).
#include "Alternate.h"
#include "BenchDefinitions.h"

#include "Components/Controls/Core/Printers/VAQRecordingPrinter.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/Printers/VAQQtPrinters.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/KeyDrawInfo.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWUnitPortManager.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "Plexor/Printout/DevicePrintouts.h"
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
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQUtil/VAQInfoFormatter.h"
#ifdef BENCH_PRINTOUT_PAINTER
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "Plexor/Windows/PXPrintoutPainters.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#endif

#include <QApplication>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A recorded call made again on a canvas; a hand-off under the same name draws nothing.
void ReplayCall(IVAQPrintCanvas& Canvas, const TPrintCall& C) {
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
    case TPrintCallKind::FrameRectF:
        Canvas.FrameRectF(static_cast<float>(C.A) / 1000, static_cast<float>(C.B) / 1000,
                          static_cast<float>(C.C) / 1000, static_cast<float>(C.D) / 1000);
        break;
    case TPrintCallKind::HandOff:
        Canvas.HandOff(C.Text, [](void*) {});
        break;
    default:
        break;
    }
}

// The calls made again on a canvas.
void Replay(IVAQPrintCanvas& Canvas, const std::vector<TPrintCall>& Calls) {
    for (const TPrintCall& C : Calls)
        ReplayCall(Canvas, C);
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

// ---- the key labels

// A key type's record: its face size in units.
class TKeyType : public Pxd_ns::TPXObject {
public:
    TKeyType(int32_t Width, int32_t Height) : TPXObject(nullptr, 0, false, 0) {
        Bo_ns::TVAQPropertyInfoTypesEx Props[] = {Bo_ns::PropHeld(u"PKWidth", Bo_ns::ttypInt32),
                                                  Bo_ns::PropHeld(u"PKHeight", Bo_ns::ttypInt32)};
        AddProperties(Props);
        SetPropValue(u"PKWidth", Width);
        SetPropValue(u"PKHeight", Height);
    }
};

class TLabelKey : public Pxd_ns::TPXObject, public Pxd_ns::IKey {
public:
    TLabelKey(uint32_t Type, TKeyType* Record, const UnicodeString& Label)
        : TPXObject(nullptr, 0, false, 0), Type(Type), Record(Record) {
        Bo_ns::TVAQPropertyInfoTypesEx Props[] = {Bo_ns::PropObject(u"Label", &GetOwnLabel())};
        AddProperties(Props);
        SetLabel(Label);
    }
    Pxd_ns::IPXObject* AsPXObject() override { return this; }
    uint16_t GetFunctionID() override { return 0; }
    uint32_t GetKeyType() override { return Type; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    Bo_ns::IBlockObject* GetKeyTypeRecord() override { return Record; }
    int32_t GetUnitType() override { return 0; }
    uint32_t Type;
    TKeyType* Record;
};

// A key panel: a unit of kind 1 that carries its keys.
class TKeyPanel : public TUnit, public Pxd_ns::IKeyCarrier {
public:
    using TUnit::TUnit;
    int32_t GetUnitKind() override { return 1; }
    Pxd_ns::IKeyCarrier* GetUnitKeyCarrier() override { return this; }
    uint32_t GetKeyCount() override { return static_cast<uint32_t>(Keys.size()); }
    Pxd_ns::IKey* GetKeyByIndex(uint32_t Index) override { return Index < Keys.size() ? Keys[Index].get() : nullptr; }
    Bo_ns::IBlockObject* GetBlockObjectPart() override { return static_cast<Pxd_ns::TPXObject*>(this); }
    std::vector<std::unique_ptr<TLabelKey>> Keys;
};

// 20 panels of 100 keys of four types (faces of 190 x 190 up to 400 x 190 units), labels of two lines.
class TKeyDevice : public TDevice {
public:
    TKeyDevice() : TDevice(0, 0) {
        SetLabel(u"Desk");
        for (int32_t Size : {190, 250, 300, 400})
            Types.push_back(std::make_unique<TKeyType>(Size, 190));
        for (uint32_t Panel = 0; Panel < 20; ++Panel) {
            Panels.push_back(std::make_unique<TKeyPanel>(Panel + 10, 0));
            for (uint32_t Key = 0; Key < 100; ++Key) {
                const uint32_t Type = (Panel + Key) % 4;
                const UnicodeString Number = UnicodeString::FromUtf8(std::to_string(Panel * 100 + Key));
                Panels.back()->Keys.push_back(
                    std::make_unique<TLabelKey>(Type + 1, Types[Type].get(), u"TALK\\STUDIO " + Number));
            }
        }
    }
    uint32_t GetIOUnitCount() override { return static_cast<uint32_t>(Panels.size()); }
    Pxd_ns::IIOUnit* GetIOUnitAt(uint32_t Index) override { return Panels.at(Index).get(); }
    std::vector<std::unique_ptr<TKeyType>> Types;
    std::vector<std::unique_ptr<TKeyPanel>> Panels;
};

void PrintKeyLabelsOf(TKeyDevice& Device, IVAQPrinter& Printer) {
    std::vector<Bo_ns::IBlockObject*> Devices{static_cast<Pxd_ns::TPXObject*>(&Device)};
    Plexor_ns::TPrintout Job(Printer, nullptr, &Devices,
                             {{u"Key Labels", Plexor_ns::pkKeyLabels, true, nullptr, false, nullptr, 0, u""}});
    Job.SetScaleOffset(1);
    Job.Print();
}

void BM_KeyLabelsRecording(benchmark::State& State) {
    TListPort Port;
    Pxd_ns::SetHWDBPort(&Port);
    Plexor_ns::RegisterDevicePrintouts();
    {
        TKeyDevice Device;
        std::vector<std::vector<TPrintCall>> Pages;
        {
            TVAQRecordingPrinter Printer;
            PrintKeyLabelsOf(Device, Printer);
            Pages = Printer.Jobs().at(0).Pages;
        }
        size_t Lines = 0;
        BenchAlternate::Run(
            State, "key labels of 2,000 keys, recording printer",
            [&] {
                TVAQRecordingPrinter Printer;
                PrintKeyLabelsOf(Device, Printer);
                benchmark::DoNotOptimize(Printer.Jobs().size());
            },
            [&] {
                Lines = 0;
                Pxd_ns::TKeyDrawInfo Info;
                for (const auto& Panel : Device.Panels)
                    for (const auto& Key : Panel->Keys) {
                        Pxd_ns::ReadKeyTypeShape(static_cast<Pxd_ns::IKey*>(Key.get()), Info);
                        Pxd_ns::ReadKeyLabel(Key->AsPropertyManager(), Info.Text);
                        Pxd_ns::ReadKeyFontOptions(Key.get(), Info, u"FontOptions");
                        Lines += Info.Text.Count();
                    }
                TVAQRecordingPrinter Printer;
                Printer.BeginDoc();
                for (size_t Page = 0; Page < Pages.size(); ++Page) {
                    if (Page > 0)
                        Printer.NewPage();
                    Replay(Printer.Canvas(), Pages[Page]);
                }
                Printer.EndDoc();
                benchmark::DoNotOptimize(Printer.Jobs().size());
            });
        State.counters["pages"] = static_cast<double>(Pages.size());
        State.counters["lines"] = static_cast<double>(Lines);
    }
    Plexor_ns::SetPrintoutRoutine(Plexor_ns::pkKeyLabels, nullptr);
    Pxd_ns::SetHWDBPort(nullptr);
}
BENCHMARK(BM_KeyLabelsRecording)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

#ifdef BENCH_PRINTOUT_PAINTER
// ---- the consoles layout

// A console of 16 modules in two rows of eight: the console's view has a place per module, each module's view a
// panel with six fader slots, screws, a port and its name.
void WriteConsoleDefinitions(const std::filesystem::path& Folder) {
    std::filesystem::create_directories(Folder / "defs");
    std::filesystem::copy_file(BENCH_PAINT_DEFINES, Folder / "defs" / "paint_defines.xml",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(Folder / "defs" / "master.xml")
        << "<HARDWARE><INFO Version=\"0x01000000\"/><include>paint_defines.xml</include><include>parts.xml</include>"
           "</HARDWARE>";
    std::string Console = "<PART typeid=\"9901\" name=\"Console\"><PARTMODE ID=\"0\" NAME=\"M\" "
                          "ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"F\">";
    std::string Places;
    for (int Module = 0; Module < 16; ++Module) {
        const std::string Port = std::to_string(Module + 1);
        const std::string X = std::to_string(100 + (Module % 8) * 1000);
        const std::string Y = std::to_string(100 + (Module / 8) * 800);
        Console += "<INTERFACE PortID=\"" + Port + "\" Name=\"Slot " + Port + "\" Type=\"ModulePort\"/>";
        Places += "<DRAW Type=\"$Rect\" X1=\"" + X + "\" Y1=\"" + Y +
                  "\" X2=\"980\" Y2=\"760\" pcolor=\"$Black\" bcolor=\"$DarkGrey\"/>"
                  "<DRAW Type=\"$Sens\" X1=\"" +
                  X + "\" Y1=\"" + Y + "\" X2=\"980\" Y2=\"760\" PortID=\"" + Port +
                  "\" embed=\"1\" pcolor=\"$Black\" bcolor=\"$Black\"/>";
    }
    Console += "</FUNCTIONBLOCK><VIEW ID=\"1\" NAME=\"Front\" boundingbox=\"8100;1700\">"
               "<DRAW Type=\"$Rect\" X1=\"0\" Y1=\"0\" X2=\"8100\" Y2=\"1700\" pcolor=\"$Black\" bcolor=\"$Silver\"/>" +
               Places + "</VIEW></PART>";
    std::string Module = "<PART typeid=\"9902\" name=\"Fader module\"><PARTMODE ID=\"0\" NAME=\"M\" "
                         "ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"F\"><INTERFACE PortID=\"1\" "
                         "Name=\"Link\" Type=\"ModulePort\"/></FUNCTIONBLOCK><VIEW ID=\"1\" NAME=\"Front\" "
                         "boundingbox=\"980;760\"><DRAW Type=\"$Rect\" X1=\"0\" Y1=\"0\" X2=\"980\" Y2=\"760\" "
                         "pcolor=\"$Black\" bcolor=\"$Grey\"/>";
    for (int Fader = 0; Fader < 6; ++Fader)
        Module += "<DRAW Type=\"$Rect\" X1=\"" + std::to_string(60 + Fader * 150) +
                  "\" Y1=\"80\" X2=\"40\" Y2=\"500\" pcolor=\"$Black\" bcolor=\"$Black\"/>";
    for (const char* Corner :
         {"X1=\"30\" Y1=\"30\"", "X1=\"950\" Y1=\"30\"", "X1=\"30\" Y1=\"730\"", "X1=\"950\" Y1=\"730\""})
        Module += std::string("<DRAW Type=\"$Screw\" ") + Corner + " X2=\"20\" pcolor=\"$Black\" bcolor=\"$Grey\"/>";
    Module += "<DRAW Type=\"$RJ45\" X1=\"800\" Y1=\"600\" PortID=\"1\" pcolor=\"$Black\" bcolor=\"$PortGreen\"/>"
              "<DRAW Type=\"14\" X1=\"10\" Y1=\"700\" X2=\"700\" Y2=\"40\" text=\"Faders\" bcolor=\"$Black\"/>"
              "</VIEW></PART>";
    std::ofstream(Folder / "defs" / "parts.xml")
        << "<HARDWARE><PARTLIST>" << Console << Module << "</PARTLIST></HARDWARE>";
}

// A unit of the console: its part, and the units its ports are linked with.
class TLinkedUnit : public TUnit {
public:
    TLinkedUnit(uint32_t ID, uint32_t Part) : TUnit(ID, 0), Part(Part) {}
    uint32_t GetPartNumber() override { return Part; }
    int32_t GetUnitTypeID() override { return static_cast<int32_t>(Part); }
    int32_t GetUnitKind() override { return Part == 9901 ? 5 : 1; }
    uint16_t GetPortOf(Pxd_ns::IIOUnit* Remote) override {
        for (size_t Port = 0; Port < Links.size(); ++Port)
            if (Links[Port] == Remote)
                return static_cast<uint16_t>(Port + 1);
        return 0;
    }
    Pxd_ns::IIOUnit* GetConnectedUnit(uint16_t Port) override {
        return Port >= 1 && Port <= Links.size() ? Links[Port - 1] : nullptr;
    }
    uint32_t Part;
    std::vector<Pxd_ns::IIOUnit*> Links;
};

class TConsoleNet : public Pxd_ns::TPXObject, public Pxd_ns::IConsoleNet {
public:
    explicit TConsoleNet(TLinkedUnit* Unit) : TPXObject(nullptr, 0, false, 0), Unit(Unit) { SetLabel(u"Desk"); }
    UnicodeString GetName() override { return GetLabel(); }
    Pxd_ns::IIOUnit* GetConsoleUnit() override { return Unit; }
    uint32_t CollectMountedUnits(Pxd_ns::IIOUnit*, Bo_ns::TObjectsList&, bool) override { return 0; }
    Pxd_ns::IPXObject* AsProjectObject() override { return this; }
    TLinkedUnit* Unit;
};

class TConsoleDevice : public TDevice, public Pxd_ns::IConsoleNets {
public:
    TConsoleDevice()
        : TDevice(0, 0), Nets(&Pxd_ns::ClassID_TPXObject, static_cast<Pxd_ns::TPXObject*>(this), 9, u"N", 0) {
        SetLabel(u"Studio");
        Console = std::make_unique<TLinkedUnit>(10, 9901);
        for (uint32_t Module = 0; Module < 16; ++Module) {
            Modules.push_back(std::make_unique<TLinkedUnit>(11 + Module, 9902));
            Modules.back()->Links.push_back(Console.get());
            Console->Links.push_back(Modules.back().get());
        }
        Nets.InsertElem(Bo_ns::InvalidIndex, static_cast<Pxd_ns::TPXObject*>(new TConsoleNet(Console.get())), true);
    }
    Pxd_ns::IConsoleNets* GetConsoleNetList() override { return this; }
    Bo_ns::IBOBaseVector* AsObjectVector() override { return &Nets; }
    Pxd_ns::IConsoleNet* FindNetOfUnit(Pxd_ns::IIOUnit*) override { return nullptr; }
    void BuildNets(Pxd_ns::IIOUnit*) override {}
    void RemoveNetWithMountedUnits(Pxd_ns::IIOUnit*) override {}
    void RemoveNetOfUnit(Pxd_ns::IIOUnit*) override {}
    void UnitCategoryChanged(Pxd_ns::IIOUnit*, int32_t, int32_t) override {}
    void SetUnitMixer(Pxd_ns::IIOUnit*, uint8_t) override {}
    bool ChangeNetID(uint32_t, uint32_t) override { return false; }
    std::unique_ptr<TLinkedUnit> Console;
    std::vector<std::unique_ptr<TLinkedUnit>> Modules;
    Pxd_ns::TPXObjectVec Nets;
};

void BM_ConsolesLayoutPdf(benchmark::State& State) {
    QTemporaryDir Folder;
    const std::filesystem::path Out = Folder.path().toStdString();
    WriteConsoleDefinitions(Out);
    BenchDefinitions::Import(Out.string());
    Pxd_ns::SetHWDBPort(Pxd_ns::GetProcessHWDBPort());
    Plexor_ns::RegisterDevicePrintouts();
    Plexor_ns::SetPrintUnitPainterFactory([] { return std::make_unique<Plexor_ns::TPXPrintUnitPainter>(); });
    {
        TConsoleDevice Device;
        std::vector<Bo_ns::IBlockObject*> Devices{static_cast<Pxd_ns::TPXObject*>(&Device)};
        const Plexor_ns::TPrintoutDef Entry{
            u"Consoles Layout", Plexor_ns::pkConsolesLayout, true, nullptr, true, nullptr, 0, u""};
        // The view's rectangle in the picture, and where the printout stretches it to (as the recording printer
        // keeps it).
        Platform::TRect View, Target;
        {
            Plexor_ns::TPXPrintUnitPainter Painter;
            Painter.Prepare(false);
            Painter.SetBounds(3330, 1889);
            Painter.SetPartView(Device.Console.get(), 1);
            View = Painter.GetViewPaintRect();
            TVAQRecordingPrinter Printer;
            Plexor_ns::TPrintout Job(Printer, nullptr, &Devices, {Entry});
            Job.SetScaleOffset(1);
            Job.Print();
            for (const TPrintCall& C : Printer.Jobs().at(0).Pages.at(0))
                if (C.Kind == TPrintCallKind::StretchImage)
                    Target = {C.A, C.B, C.C, C.D};
            if (Target.IsEmpty())
                std::fprintf(stderr, "the consoles layout drew no view: the figures measure nothing\n");
        }
        BenchAlternate::Run(
            State, "consoles layout of 16 modules, PDF at 600 dpi",
            [&] {
                TVAQPdfPrinter Printer;
                Printer.SetFolder(Out);
                Plexor_ns::TPrintout Job(Printer, nullptr, &Devices, {Entry});
                Job.SetScaleOffset(1);
                Job.Print();
                std::filesystem::remove(Printer.LastFile());
            },
            [&] {
                Plexor_ns::TPXPrintUnitPainter Painter;
                Painter.Prepare(false);
                Painter.SetBounds(3330, 1889);
                Painter.SetPartView(Device.Console.get(), 1);
                QImage Image(3330, 1889, QImage::Format_ARGB32);
                Image.fill(Qt::transparent);
                {
                    QPainter On(&Image);
                    Painter.Painter().PaintTo(On, 0, 0);
                }
                const QString File = QString::fromStdString((Out / "bare.pdf").string());
                QPdfWriter Writer(File);
                Writer.setResolution(600);
                Writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
                QPainter On(&Writer);
                On.drawImage(QRect(Target.left, Target.top, Target.Width(), Target.Height()), Image,
                             QRect(View.left, View.top, View.Width(), View.Height()));
                On.end();
                std::filesystem::remove(Out / "bare.pdf");
            });
        State.counters["view width"] = View.Width();
        State.counters["view height"] = View.Height();
    }
    Plexor_ns::SetPrintUnitPainterFactory(nullptr);
    Plexor_ns::SetPrintoutRoutine(Plexor_ns::pkConsolesLayout, nullptr);
    Pxd_ns::SetHWDBPort(nullptr);
}
BENCHMARK(BM_ConsolesLayoutPdf)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
#endif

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
    BenchAlternate::PrintRatios("The printout's page frame, the audio list, the key labels and the consoles layout");
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
