// Benchmarks of the I/O configuration frame: opening its parts menu on a device whose hardware database offers 2,000
// parts (the menu built from the device's unit types, each entry's condition, placement and item status asked, then
// shown), against building a plain QMenu with the same 2,000 entries straight from the same part list (each part looked
// up for its caption, the entry named and connected) and showing it (target: within 1.5x). The floor printed after it
// adds to the plain menu what the frame must ask others for each entry. Qt runs off-screen.
#include "Alternate.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UnitEditController.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "Plexor/EditorFrames/Qt/IOConfigFrm.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitBrowse.h"
#include "VAQPXLogic/IOUnits/tests/OUnitTestSupport.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace Pxd_ns;

constexpr uint32_t FirstPart = 10000;
constexpr uint32_t PartCount = 2000;

// 2,000 parts of one mode each, all of them the device's unit types, and one part the device's units are made of.
vaqtest::THWDefinitions PartDefinitions() {
    std::string Defines, Parts, Types;
    for (uint32_t Type = FirstPart; Type < FirstPart + PartCount; ++Type) {
        const std::string Number = std::to_string(Type);
        Defines += "<DEFINE type=\"PartType\" Name=\"P" + Number + "\" Value=\"" + Number + "\"/>";
        Parts += "<PART typeid=\"$P" + Number + "\" name=\"Module " + Number + "\" defaultlabel=\"M" + Number +
                 "\"><PARTMODE ID=\"0\" NAME=\"Main\" ACTIVEFCTBLOCKS=\"0\"/>"
                 "<FUNCTIONBLOCK ID=\"0\" NAME=\"B\"></FUNCTIONBLOCK></PART>";
        Types += (Type == FirstPart ? "" : ", ") + Number;
    }
    const std::string Xml = "<HARDWARE><DEFINES>" + Defines +
                            "</DEFINES><RELATIONS><RELATION key=\"IO_UNITS\" terms=\"" + Types +
                            "\"/></RELATIONS><PARTLIST>" + Parts + "</PARTLIST></HARDWARE>";
    return {{"master.xml", ounittest::OUnitMaster}, {"parts.xml", Xml}};
}

// The model's registrations and ports with the parts above imported, a device with two units, and the program's unit
// edit control, for the time of one benchmark.
struct TFrameWorld : devicetest::DeviceTest {
    TFrameWorld() { SetUp(); }
    ~TFrameWorld() override { TearDown(); }
    void TestBody() override {}
    void SetUp() override {
        Bo_ns::InitVAQData();
        DeviceTest::SetUp();
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        Px_ctrls::RegisterControllerNodeClasses();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        if (!Hardware->Import(PartDefinitions()))
            std::abort();
        SetHWDBPort(GetProcessHWDBPort());
        PreviousMaker = GetUnitEditControlMaker();
        SetUnitEditControlMaker(&TVAQUnitEditController::MakeUnitEditControl);
        App = std::make_unique<ectest::TAppDouble>();
        Device = AddDevice(13, 64);
        for (uint32_t ID = 1; ID <= 2; ++ID)
            Device->InsertIOUnit(FirstPart + ID, ID, 0, 0, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        App.reset();
        SetUnitEditControlMaker(PreviousMaker);
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<ectest::TAppDouble> App;
    TUnitEditControlMaker PreviousMaker = nullptr;
    TBaseDevice* Device = nullptr;
};

// Shows the menu where the frame would, lets it paint and closes it again.
void ShowAndClose(QMenu& Menu) {
    Menu.popup(QPoint(10, 10));
    Menu.repaint();
    Menu.hide();
}

void BM_OpenThePartsMenuOf2000Parts(benchmark::State& State) {
    TFrameWorld World;
    {
        std::unique_ptr<Plexor_ns::TIOConfigFrm> Frame(Plexor_ns::TIOConfigFrm::Create(nullptr));
        Frame->resize(1026, 604);
        Frame->show();
        Frame->EnableFrame();
        Frame->SetDevice(World.Device);
        QMenu& Parts = *Frame->GetAddMenu();

        // The device's part list as the frame takes it, for the plain menu.
        std::vector<uint32_t> Types;
        for (uint32_t Type = FirstPart; Type < FirstPart + PartCount; ++Type)
            Types.push_back(Type);
        QMenu Plain;
        Plain.setObjectName("PopupAdd");
        Hwinfo_ns::IHWDBQueries& Queries = GetHWDBQueries();
        int Chosen = 0;
        auto BuildPlain = [&] {
            Plain.clear();
            for (uint32_t Type : Types) {
                Hwinfo_ns::IHWPartInfo* Part = Hwinfo_ns::AsPartInfo(Queries.GetPartInfo(static_cast<int32_t>(Type)));
                if (Part == nullptr)
                    continue;
                QAction* Entry = Plain.addAction(
                    QString::fromStdU16String(Platform::Format(u"%s %s", Part->GetName(), Part->GetDescription())));
                Entry->setObjectName(QString::fromStdU16String(Platform::Format(u"PopupAdd%X", Type)));
                Entry->setEnabled(true);
                QObject::connect(Entry, &QAction::triggered, &Plain, [&Chosen, Type] { Chosen = int(Type); });
            }
        };
        qsizetype Entries = 0, PlainEntries = 0;
        BenchAlternate::Run(
            State, "parts menu of 2,000 parts: frame / plain QMenu",
            [&] {
                ShowAndClose(Parts);
                Entries = Parts.actions().size();
            },
            [&] {
                BuildPlain();
                ShowAndClose(Plain);
                PlainEntries = Plain.actions().size();
            });
        State.counters["entries"] = static_cast<double>(Entries);
        State.counters["plain entries"] = static_cast<double>(PlainEntries);
        // What the menu cannot go below: the plain menu, and what each entry must ask besides its caption, by
        // others than the frame: the browser's part list (the item-status filter and the entries), the unit edit
        // control's placement, the mode's condition text and the part's item status.
        TVAQEditCtrlIOUnitBrowse& Browse = *Frame->GetBrowseController();
        double PlainMenu = 0, List = 0, Placement = 0, Texts = 0, Whole = 0;
        for (int Round = 0; Round < 5; ++Round) {
            PlainMenu += BenchAlternate::Seconds([&] {
                BuildPlain();
                ShowAndClose(Plain);
            });
            List += BenchAlternate::Seconds([&] {
                Vaqforms_ns::TVAQMenuItemDef Parent;
                Platform::TActionList Actions;
                Browse.BuildTreeMenu(Parent, Actions, nullptr, nullptr, nullptr, nullptr, nullptr);
            });
            Placement += BenchAlternate::Seconds([&] {
                for (uint32_t Type : Types)
                    benchmark::DoNotOptimize(Browse.CanAddPart(Type, 0));
            });
            Texts += BenchAlternate::Seconds([&] {
                for (uint32_t Type : Types) {
                    Hwinfo_ns::IHWPartInfo* Part =
                        Hwinfo_ns::AsPartInfo(Queries.GetPartInfo(static_cast<int32_t>(Type)));
                    Hwinfo_ns::IHWInfo* Mode = Queries.GetPartMode(Part->GetPartRecord(), 0);
                    benchmark::DoNotOptimize(Mode->GetPropertyManagerIntf()->GetPropText(u"Condition", nullptr, u""));
                    benchmark::DoNotOptimize(Part->GetDefaultModeStatus().ItemStatus);
                }
            });
            Whole += BenchAlternate::Seconds([&] { ShowAndClose(Parts); });
        }
        std::printf("per menu (5 rounds): frame %.2f ms; plain QMenu %.2f ms; the browser's part list %.2f ms, "
                    "placement %.2f ms, condition texts and item states %.2f ms\n",
                    Whole / 5 * 1e3, PlainMenu / 5 * 1e3, List / 5 * 1e3, Placement / 5 * 1e3, Texts / 5 * 1e3);
        std::printf("floor (plain QMenu + what others answer) / plain QMenu: %.2fx; frame / that floor: %.2fx\n",
                    (PlainMenu + List + Placement + Texts) / PlainMenu, Whole / (PlainMenu + List + Placement + Texts));
        const QList<QAction*> Made = Parts.actions();
        State.counters["enabled"] = static_cast<double>(
            std::count_if(Made.begin(), Made.end(), [](const QAction* Entry) { return Entry->isEnabled(); }));
    }
}
BENCHMARK(BM_OpenThePartsMenuOf2000Parts)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings settings;
    settings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(settings);
    QApplication app(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("I/O configuration frame, measured over baseline");
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    return 0;
}
