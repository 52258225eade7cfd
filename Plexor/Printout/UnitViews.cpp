// The unit view printouts: the consoles layout (a landscape page per console), the modules layout (a page per module
// type, in a portrait and a landscape document) and the pin descriptions of the listed I/O units; the main window's
// printout notices; the routine table's entries of the device printouts.
#include "Plexor/Printout/DevicePrintouts.h"

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPartViewBuilder.h"
#include "Plexor/Printout/Printout.h"
#include "Plexor/Printout/UnitIOLists.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <vector>

namespace Plexor_ns {

using Pxd_ns::IIOUnit;

namespace {

constexpr LRESULT NoticeOn = 100;
constexpr LRESULT NoticeOff = 101;

TPrintUnitPainterFactory& PainterFactory() {
    static TPrintUnitPainterFactory Factory;
    return Factory;
}

HWND& NoticeWindow() {
    static HWND Window = 0;
    return Window;
}

std::unique_ptr<IPrintUnitPainter> MakePainter() {
    return PainterFactory() ? PainterFactory()() : nullptr;
}

UnicodeString NameOf(IIOUnit* Unit) {
    Pxd_ns::IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Object != nullptr ? Object->GetName() : UnicodeString();
}

// The console nets of the device, in its order.
std::vector<Pxd_ns::IConsoleNet*> ConsolesOf(Pxd_ns::IBaseDevice* Device) {
    std::vector<Pxd_ns::IConsoleNet*> Consoles;
    Pxd_ns::IConsoleNets* Nets = Device != nullptr ? Device->GetConsoleNetList() : nullptr;
    Bo_ns::IBOBaseVector* Vector = Nets != nullptr ? Nets->AsObjectVector() : nullptr;
    if (Vector == nullptr)
        return Consoles;
    for (uint32_t Index = 0, Count = Vector->Size(); Index < Count; ++Index)
        if (auto* Net = dynamic_cast<Pxd_ns::IConsoleNet*>(Vector->GetByIndex(Index)))
            Consoles.push_back(Net);
    return Consoles;
}

UnicodeString ConsoleName(Pxd_ns::IConsoleNet* Console) {
    Pxd_ns::IPXObject* Object = Console->AsProjectObject();
    if (Object != nullptr)
        return Object->GetName();
    return NameOf(Console->GetConsoleUnit());
}

// The layout area: W − 150 units by H − 500 units, centred on the page.
Platform::TRect LayoutArea(TPrintout& Job) {
    const int32_t W = Job.Printer().PageWidth();
    const int32_t H = Job.Printer().PageHeight();
    const int32_t AW = W - Job.Units(150);
    const int32_t AH = H - Job.Units(500);
    const int32_t Left = W / 2 - AW / 2;
    const int32_t Top = H / 2 - AH / 2;
    return {Left, Top, Left + AW, Top + AH};
}

// Runs one step of the painter; what it throws is logged once with the call and the routine, and the page goes on.
template <class F>
void CallGuard(const char16_t* Function, const char16_t* Call, F&& Step) {
    try {
        Step();
    } catch (const std::exception& Error) {
        VAQLog(0x402, u"%s - %s: exception: %s", Function, Call, UnicodeString::FromUtf8(Error.what()));
    } catch (...) {
        VAQLog(0x402, u"%s - %s: exception", Function, Call);
    }
}

// Sends notice 3 when it goes, also when a page throws.
class TNoticeBracket {
public:
    TNoticeBracket() { SendPrintoutNotice(1); }
    ~TNoticeBracket() {
        try {
            SendPrintoutNotice(3);
        } catch (...) {
            // The main window's answer changes nothing of the printout.
        }
    }
    TNoticeBracket(const TNoticeBracket&) = delete;
    TNoticeBracket& operator=(const TNoticeBracket&) = delete;
};

// One module of the modules layout.
struct TPrintInfo {
    IIOUnit* Unit = nullptr;
    bool Landscape = false;
    float Width = 0;
    float Height = 0;
};

// The size of view 1 of the unit's part; false without that view.
bool LayoutViewSize(IIOUnit* Unit, float& Width, float& Height) {
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    Hwinfo_ns::IHWInfoDB* DB = Port != nullptr ? Port->GetInfoDB() : nullptr;
    Hwinfo_ns::IHWInfo* Part = Pxd_ns::UPPartRecord(DB, static_cast<int32_t>(PrintPartType(Unit)));
    Hwinfo_ns::IHWInfo* View = Pxd_ns::UPPartView(DB, Part, 1);
    if (View == nullptr)
        return false;
    Width = static_cast<float>(Pxd_ns::UPIntProp(View, u"BBoxWidth", 0));
    Height = static_cast<float>(Pxd_ns::UPIntProp(View, u"BBoxHeight", 0));
    return true;
}

std::vector<TPrintInfo> CollectModules(Pxd_ns::IBaseDevice* Device) {
    std::vector<TPrintInfo> Modules;
    std::set<uint32_t> DefaultTypes;
    for (Pxd_ns::IConsoleNet* Console : ConsolesOf(Device)) {
        IIOUnit* ConsoleUnit = Console->GetConsoleUnit();
        if (ConsoleUnit == nullptr)
            continue;
        Bo_ns::TObjectsList Units;
        Console->CollectMountedUnits(ConsoleUnit, Units, false);
        for (const Bo_ns::TListObject& Entry : Units) {
            auto* Unit = dynamic_cast<IIOUnit*>(Entry.GetObject<Pxd_ns::IPXObject>());
            if (Unit == nullptr)
                continue;
            const int32_t Kind = Unit->GetUnitKind();
            if ((Kind != 1 && Kind != 2 && Kind != 14) || Unit->GetParentUnit() != nullptr)
                continue;
            if (IIOUnit* Default = Unit->GetUnitDefaultUnit()) {
                if (!DefaultTypes.insert(PrintPartType(Unit)).second)
                    continue;
                Unit = Default;
            }
            TPrintInfo Info;
            Info.Unit = Unit;
            if (!LayoutViewSize(Unit, Info.Width, Info.Height))
                continue;
            Info.Landscape = Info.Width > Info.Height;
            Modules.push_back(Info);
        }
    }
    return Modules;
}

} // namespace

void SetPrintUnitPainterFactory(TPrintUnitPainterFactory Factory) {
    PainterFactory() = std::move(Factory);
}

void SetPrintoutNoticeWindow(HWND Window) {
    NoticeWindow() = Window;
}

LRESULT SendPrintoutNotice(WPARAM Code) {
    const HWND Window = NoticeWindow();
    if (Window == 0 || !::IsWindow(Window))
        return NoticeOff;
    return ::SendMessage(Window, Vaqapp::VAQ_WM_PX5MAIN_PRINTOUT, Code, 0);
}

Platform::TRect FitViewRect(const Platform::TRect& View, const Platform::TRect& Dest) {
    if (View.IsEmpty() || Dest.IsEmpty())
        return {};
    const double K = std::min(double(Dest.Width()) / View.Width(), double(Dest.Height()) / View.Height());
    const auto Width = static_cast<int32_t>(std::min<double>(Dest.Width(), std::trunc(View.Width() * K)));
    const auto Height = static_cast<int32_t>(std::min<double>(Dest.Height(), std::trunc(View.Height() * K)));
    const int32_t Left = Dest.left + (Dest.Width() - Width) / 2;
    const int32_t Top = Dest.top + (Dest.Height() - Height) / 2;
    return {Left, Top, Left + Width, Top + Height};
}

bool PrintPainterPartViewAsDIB(TPrintout& Job, IPrintUnitPainter& Painter, IIOUnit* Unit, int32_t Dpi,
                               const Platform::TRect& Dest) {
    const Vaqprint_ns::TPrinterMetrics Metrics = Job.Printer().Metrics();
    // The printable area less 7.5 mm left and right and 25 mm top and bottom, at the bitmap's resolution.
    const auto BW = static_cast<int32_t>(std::max(0.0, (Metrics.HorzSize - 2 * 7.5) / 25.4 * Dpi));
    const auto BH = static_cast<int32_t>(std::max(0.0, (Metrics.VertSize - 2 * 25.0) / 25.4 * Dpi));
    Painter.SetBounds(BW, BH);
    CallGuard(u"TPrintout::PrintPainterPartViewAsDIB", u"Painter->SetPartView(Unit, NULL, 1)",
              [&] { Painter.SetPartView(Unit, 1); });
    Platform::TBitmap Picture;
    Platform::TRect View;
    bool Rendered = false;
    CallGuard(u"TPrintout::PrintPainterPartViewAsDIB", u"Painter->PaintViewTo", [&] {
        View = Painter.GetViewPaintRect();
        Rendered = Painter.RenderView(Picture);
    });
    const Platform::TRect Source{0, 0, Picture.Width(), Picture.Height()};
    const Platform::TRect Target = FitViewRect(Source, Dest);
    if (!Rendered || !Job.Canvas().StretchImage(Picture, Source, Target)) {
        Vaqinfo_ns::InfoFormatter().PrintWin32Error(
            0x402, u"TPrintout::PrintPainterPartViewAsDIB copy+stretch image to printer failed!", EIO);
        return false;
    }
    return true;
}

void PrintConsolesLayout(TPrintout& Job) {
    const TNoticeBracket Notices;
    const bool PrintFlag = SendPrintoutNotice(2) == NoticeOn;
    const std::vector<Pxd_ns::IConsoleNet*> Consoles = ConsolesOf(Job.Device());
    if (Consoles.empty())
        return;
    std::unique_ptr<IPrintUnitPainter> Painter = MakePainter();
    for (size_t Index = 0; Index < Consoles.size(); ++Index) {
        Job.BeginDoc(true, UnicodeString());
        Job.PrintPageFrame(u"Layout " + ConsoleName(Consoles[Index]));
        if (Painter) {
            Painter->Prepare(PrintFlag);
            PrintPainterPartViewAsDIB(Job, *Painter, Consoles[Index]->GetConsoleUnit(), 300, LayoutArea(Job));
        }
        if (Index + 1 < Consoles.size())
            Job.Printer().NewPage();
    }
    Job.EndDoc();
}

void PrintModulesLayout(TPrintout& Job) {
    const std::vector<TPrintInfo> Modules = CollectModules(Job.Device());
    for (const bool Landscape : {false, true}) {
        std::vector<const TPrintInfo*> Pages;
        for (const TPrintInfo& Module : Modules)
            if (Module.Landscape == Landscape)
                Pages.push_back(&Module);
        if (Pages.empty())
            continue;
        Job.BeginDoc(Landscape, Landscape ? u"Modules Layout 2" : u"Modules Layout 1");
        std::unique_ptr<IPrintUnitPainter> Painter = MakePainter();
        for (size_t Index = 0; Index < Pages.size(); ++Index) {
            Job.PrintPageFrame(u"Modul " + NameOf(Pages[Index]->Unit));
            if (Painter) {
                Painter->Prepare(false);
                PrintPainterPartViewAsDIB(Job, *Painter, Pages[Index]->Unit, 300, LayoutArea(Job));
            }
            if (Index + 1 < Pages.size())
                Job.Printer().NewPage();
        }
        Job.EndDoc();
    }
}

void PrintNetDevPins(TPrintout& Job) {
    if (!Job.SelectPrintUnits(false))
        return;
    std::unique_ptr<IPrintUnitPainter> Painter = MakePainter();
    const std::deque<IIOUnit*> Units = Job.Data().Units;
    for (size_t Index = 0; Index < Units.size(); ++Index) {
        if (Index == 0)
            Job.BeginDoc(false, UnicodeString());
        else
            Job.Printer().NewPage();
        Job.PrintPageFrame(u"Pinout " + NameOf(Units[Index]));
        if (!Painter)
            continue;
        Painter->Prepare(false);
        Painter->SetBounds(Job.Printer().PageWidth(), Job.Printer().PageHeight());
        CallGuard(u"TPrintout::PrintNetDevPins", u"Painter->SetPartView(Unit, NULL, 150)",
                  [&] { Painter->SetPartView(Units[Index], 150); });
        IPrintUnitPainter* Drawing = Painter.get();
        Job.Canvas().HandOff(u"PaintViewTo", [Drawing](void* DevicePainter) {
            CallGuard(u"TPrintout::PrintNetDevPins", u"Painter->PaintViewTo", [&] { Drawing->PaintTo(DevicePainter); });
        });
    }
    Job.EndDoc();
}

void RegisterDevicePrintouts() {
    SetPrintoutRoutine(pkConsolesLayout, PrintConsolesLayout);
    SetPrintoutRoutine(pkModulesLayout, PrintModulesLayout);
    SetPrintoutRoutine(pkKeyLabels, PrintKeyLabels);
    SetPrintoutRoutine(pkPinDescription, PrintNetDevPins);
    SetPrintoutRoutine(pkTalkbackMatrix, PrintTalkbackMatrix);
}

} // namespace Plexor_ns
