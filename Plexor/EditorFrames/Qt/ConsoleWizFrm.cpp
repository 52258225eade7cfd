// The console frame of the console wizard.
#include "Plexor/EditorFrames/Qt/ConsoleWizFrm.h"

#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/UPVisualizer.h"
#include "Components/VAQPXControls/Qt/VAQUnitPainter/VAQUnitPainter.h"
#include "Plexor/EditorFrames/Qt/DisplayFrm.h"
#include "Plexor/EditorFrames/Qt/PanelOptionsFrmNet.h"
#include "Plexor/PX5AppIntf.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/IOUnits/UnitEditControl.h"
#include "VAQPXLogic/Keys/EditControllerDisplay.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QGroupBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <vector>

namespace Plexor_ns {

namespace {

// The kinds of a selected console item that choose the option panel.
constexpr uint16_t ModuleKind = 1;
constexpr uint16_t KeyKind = 2;
constexpr uint16_t DisplayKind = 4;

IVaqPX5App* WizFrmApp() {
    return dynamic_cast<IVaqPX5App*>(EC_ns::GetECApplication());
}

// The drag of a part row that a parts browser started (a unit drag object carrying a hardware part); null for every
// other drag. The parts tree hands its drag object out under the unit painter's kind, other views under the
// controllers' kind: both carry a controller's drag object.
EC_ns::TVAQUnitDragCtrlObj* PartDragOf(void* Source) {
    const auto* Data = static_cast<const Basecontrol::TVAQDragData*>(Source);
    if (Data == nullptr || Data->Object == nullptr ||
        (Data->Kind != Basecontrol::dkEditCtrlDragObject && Data->Kind != Basecontrol::dkUnitPainter))
        return nullptr;
    auto* Drag = dynamic_cast<EC_ns::TVAQUnitDragCtrlObj*>(static_cast<EC_ns::TVAQEditCtrlDragObject*>(Data->Object));
    if (Drag == nullptr || Drag->Part == nullptr || Drag->GetDragSrcObjs().size() != 1)
        return nullptr;
    Bo_ns::IVAQEditObject* Row = Drag->GetDragSrcObjs()[0].GetEditObject();
    return dynamic_cast<Px_ctrls::TCtrlHWPartData*>(Row) != nullptr ? Drag : nullptr;
}

// The part row the drag carries (PartDragOf made sure there is one).
const Px_ctrls::TCtrlHWPartData& PartRowOf(EC_ns::TVAQUnitDragCtrlObj& Drag) {
    return *dynamic_cast<Px_ctrls::TCtrlHWPartData*>(Drag.GetDragSrcObjs()[0].GetEditObject());
}

// The action of the console unit controller that adds a unit of a part and connects it.
constexpr int32_t AddConnectAction = 106;

QVBoxLayout* PlainLayout(QWidget* Widget, int Border) {
    auto* Layout = new QVBoxLayout(Widget);
    Layout->setContentsMargins(Border, Border, Border, Border);
    Layout->setSpacing(0);
    return Layout;
}

} // namespace

TConsoleWizFrm::TConsoleWizFrm(QWidget* Owner) : TBaseFrame(Owner, u"TConsoleWizFrm") {
    setObjectName(QStringLiteral("ConsoleWizFrm"));
    FPainterModes = ConsoleWizPainterModes;
    BuildForm();

    FPainter = new Pxd_ns::TVAQUnitPainter(FPanelView);
    FPainter->setObjectName(QStringLiteral("Painter"));
    FView = std::make_unique<Pxd_ns::TUPViewControl>(FPainter);
    FInit = std::make_unique<Pxd_ns::TVAQEditCtrlInitConsUnit>(FView.get(), nullptr, ConsoleWizSelectableTypes, nullptr,
                                                               nullptr);
    FInit->PainterModes = FPainterModes;
    FConsoleEC = std::make_unique<Pxd_ns::TEditControllerConsoleUnit>(&Container(), FInit.get());
    FKeysEC = std::make_unique<Pxd_ns::TEditControllerKeys>(&Container(), nullptr);
    Container().RegisterController(FConsoleEC.get());
    Container().RegisterController(FKeysEC.get());
    FConsoleEC->Initialize();
    FKeysEC->Initialize();
    WirePartDrops();
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    FEditors = std::make_unique<Vaqobjecteditor_ns::TVAQEditorContainer>(
        Vaqobjecteditor_ns::EditorContainerControllerKind, FPanelOptions, nullptr,
        App != nullptr ? App->GetEditorContainerProvider() : nullptr);
    if (QWidget* Frame = FEditors->GetFrameControl()) {
        FPanelOptions->layout()->addWidget(Frame);
        Frame->hide();
    }

    FDisplayFrame = TDisplayFrm::Create(FPanelOptions);
    FPanelOptions->layout()->addWidget(FDisplayFrame);
    FDisplayFrame->hide();
    FDisplayFrame->GetDisplayController()->SetRmtEC(FConsoleEC.get());

    FConsoleEC->OnSelectionChanged = [this](EC_ns::TVAQEditControllerBase* Sender) {
        ECConsole_OnSelectChanged(Sender->GetSelectedList());
    };
    FKeysEC->SetRmtEC(FConsoleEC.get());

    auto* ViewLayout = PlainLayout(FPanelView, 0);
    ViewLayout->addWidget(FPainter);
    FPainter->SetBackgroundColor(ConsoleWizBackground);
    FPainter->SetZoom(ConsoleWizZoom);
    FPainter->SetScreenScale(ConsoleWizScreenScale);
    FPainter->show();
    FPainter->SetSelectableTypes(ConsoleWizSelectableTypes);
    FPainter->SetEnabledPainterModes(ConsoleWizEnabledModes);
    FPainter->SetActivePainterModes(FPainterModes);
    FPainter->SetCmdFlagBrushColor(0x1000000, 0xFF99CC66);
    FPainter->SetCmdFlagPenColor(0x1000000, 0xFF999966);
    // The centred view is an active mode of the painter: set after the active modes, which would clear it.
    FPainter->SetCenterViewOn(true);

    FPanelOptionsFrame = new TPanelOptionsFrmNet(FPanelOptions);
    FPanelOptionsFrame->AfterConstruction();
    FPanelOptions->layout()->addWidget(FPanelOptionsFrame);
    FPanelOptionsFrame->hide();
    FPanelOptionsFrame->SetController(FConsoleEC.get());
    // Qt's widgets are drawn double buffered: the console layout panel needs nothing for it.
}

TConsoleWizFrm::~TConsoleWizFrm() {
    // The painter's render pass reads the painter and the unit it shows: it ends before anything it reads goes.
    if (Basecontrol::IVAQBaseControlRender* Renderer = FPainter->GetRenderer())
        FPainter->FreeRenderer(Renderer);
    BeforeDestruction();
    FConsoleEC->OnSelectionChanged = nullptr;
    FSelectedAddr.reset();
    delete FDisplayFrame;
    FDisplayFrame = nullptr;
    delete FPanelOptionsFrame;
    FPanelOptionsFrame = nullptr;
    FEditors.reset();
    FKeysEC->SetRmtEC(nullptr);
    FKeysEC.reset();
    FConsoleEC.reset();
}

TConsoleWizFrm* TConsoleWizFrm::Create(QWidget* Owner) {
    auto* Frame = new TConsoleWizFrm(Owner);
    Frame->AfterConstruction();
    return Frame;
}

void TConsoleWizFrm::BuildForm() {
    resize(1093, 749);
    QFont Look = font();
    Look.setFamily(QStringLiteral("MS Sans Serif"));
    Look.setPixelSize(11);
    setFont(Look);
    auto* Root = PlainLayout(this, 0);

    FXmlPanel = new QWidget(this);
    FXmlPanel->setObjectName(QStringLiteral("pnlXml"));
    FXmlPanel->setFixedHeight(169);
    PlainLayout(FXmlPanel, 0);
    Root->addWidget(FXmlPanel);

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("SplitterRight"));
    FSplitter->setHandleWidth(5);
    FSplitter->setChildrenCollapsible(false);
    FSplitter->setOpaqueResize(true);
    Root->addWidget(FSplitter, 1);

    FConsolePanel = new QWidget(FSplitter);
    FConsolePanel->setObjectName(QStringLiteral("ConsolePanel"));
    auto* ConsoleLayout = PlainLayout(FConsolePanel, 3);
    FLayoutBox = new QGroupBox(QStringLiteral("Console View"), FConsolePanel);
    FLayoutBox->setObjectName(QStringLiteral("GroupBoxConsoleLayout"));
    auto* BoxLayout = PlainLayout(FLayoutBox, 4);
    ConsoleLayout->addWidget(FLayoutBox);
    FPanelConsoleLayout = new QWidget(FLayoutBox);
    FPanelConsoleLayout->setObjectName(QStringLiteral("PanelConsoleLayout"));
    auto* InnerLayout = PlainLayout(FPanelConsoleLayout, 3);
    BoxLayout->addWidget(FPanelConsoleLayout);
    auto* View = new QFrame(FPanelConsoleLayout);
    View->setFrameShape(QFrame::Panel);
    View->setFrameShadow(QFrame::Sunken);
    FPanelView = View;
    FPanelView->setObjectName(QStringLiteral("PanelView"));
    InnerLayout->addWidget(FPanelView);

    FPanelOptions = new QWidget(FSplitter);
    FPanelOptions->setObjectName(QStringLiteral("PanelOptions"));
    auto* OptionsLayout = PlainLayout(FPanelOptions, 3);
    OptionsLayout->setAlignment(Qt::AlignTop);
    FSplitter->addWidget(FConsolePanel);
    FSplitter->addWidget(FPanelOptions);
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setStretchFactor(1, 0);
    FSplitter->setSizes({1093 - ConsoleWizOptionsWidth - 5, ConsoleWizOptionsWidth});
    connect(FSplitter, &QSplitter::splitterMoved, this, [this] { FSplitMoved = true; });
}

void TConsoleWizFrm::resizeEvent(QResizeEvent* Event) {
    TBaseFrame::resizeEvent(Event);
    PlaceOptions();
}

void TConsoleWizFrm::PlaceOptions() {
    // A splitter that lays its panels out while still hidden at its first small size (as on the page of a reopened
    // project) squeezes the options to their least width, and every later growth went to the console, which takes
    // the splitter's stretch.
    const int Console = FSplitter->width() - ConsoleWizOptionsWidth - FSplitter->handleWidth();
    if (FSplitMoved || Console <= 0)
        return;
    FSplitter->setSizes({Console, ConsoleWizOptionsWidth});
}

void TConsoleWizFrm::WirePartDrops() {
    // The visualizer bound the painter when the controller was initialised: its handlers take the other drags.
    auto Over = FPainter->OnDragOver;
    auto Drop = FPainter->OnDragDrop;
    FPainter->OnDragOver = [this, Over](Pxd_ns::TVAQUnitPainter* Sender, void* Source, bool& Accept, uint16_t Shift,
                                        uint8_t State) {
        if (EC_ns::TVAQUnitDragCtrlObj* Part = PartDragOf(Source))
            PartDragOver(*Part, State, Accept);
        else if (Over)
            Over(Sender, Source, Accept, Shift, State);
    };
    FPainter->OnDragDrop = [this, Drop](Pxd_ns::TVAQUnitPainter* Sender, void* Source, int32_t X, int32_t Y) {
        if (EC_ns::TVAQUnitDragCtrlObj* Part = PartDragOf(Source))
            PartDragDrop(*Part);
        else if (Drop)
            Drop(Sender, Source, X, Y);
    };
}

Pxd_ns::TUnitItemAddr TConsoleWizFrm::FreePlaceFor(EC_ns::TVAQUnitDragCtrlObj& Drag) {
    Pxd_ns::IIOUnit* Console = FConsoleEC->GetContextUnit();
    Pxd_ns::IVAQUnitEditControl* Edit = FConsoleEC->GetUnitEditCtrl(true);
    const Pxd_ns::TPaintCmd* Target = FPainter->GetDestDragged();
    if (Console == nullptr || Edit == nullptr || Target == nullptr)
        return {};
    const Pxd_ns::TUnitItemAddr Place = Target->PortInfo;
    if (Place.PortOrItem == 0 || Place.UnitID != Console->GetUnitBlockID())
        return {};
    // The unit edit control's answer: the part may be connected to the console at all.
    Drag.SetSrcAddr(Place);
    Drag.SetDstAddr({});
    Drag.EditType = EC_ns::uet_AddConnectPartAccept;
    Edit->PerformDrop(&Drag);
    if (Drag.EditResult != EC_ns::uer_Accepted)
        return {};
    // That place itself: one of the free ports that a unit of the part can be wired to.
    std::vector<Pxd_ns::TUnitItemAddr> Free;
    Edit->ListCompatibleUnitsForPart(PartRowOf(Drag).PartID, Drag.PartMode, Free);
    for (const Pxd_ns::TUnitItemAddr& Each : Free)
        if (Each.UnitID == Place.UnitID && Each.PortOrItem == Place.PortOrItem)
            return Place;
    Drag.EditResult = EC_ns::uer_NotAccepted;
    return {};
}

void TConsoleWizFrm::PartDragOver(EC_ns::TVAQUnitDragCtrlObj& Drag, uint8_t State, bool& Accept) {
    // Asked again only when the drag enters or the place under the pointer changes.
    if (State == static_cast<uint8_t>(Basecontrol::TDragState::dsDragEnter) || FPainter->DragDestCmdChanged()) {
        Drag.DragState = State;
        Drag.TargetControl = FView.get();
        Drag.Accepted = FreePlaceFor(Drag).UnitID != 0;
    }
    Accept = Drag.Accepted;
}

void TConsoleWizFrm::PartDragDrop(EC_ns::TVAQUnitDragCtrlObj& Drag) {
    const Pxd_ns::TUnitItemAddr Place = FreePlaceFor(Drag);
    Drag.Accepted = false;
    if (Place.UnitID == 0)
        return;
    // The place is the drag's source address already (the unit the new module is connected to).
    Drag.EditType = EC_ns::uet_AddConnectPart;
    Drag.ActionID = AddConnectAction;
    FConsoleEC->ExecuteAction(AddConnectAction, &Drag);
}

void TConsoleWizFrm::ShowActiveConsole() {
    // The device's first console (the wizard builds one); a device without one is shown as the device.
    Pxd_ns::IBaseDevice* Device = FActiveDevice;
    Pxd_ns::IConsoleNets* Nets = Device != nullptr ? Device->GetConsoleNetList() : nullptr;
    Bo_ns::IBOBaseVector* Vector = Nets != nullptr ? Nets->AsObjectVector() : nullptr;
    Pxd_ns::IIOUnit* Unit = nullptr;
    for (uint32_t Index = 0, Count = Vector != nullptr ? Vector->Size() : 0; Index < Count && Unit == nullptr; ++Index)
        if (auto* Net = dynamic_cast<Pxd_ns::IConsoleNet*>(Vector->GetByIndex(Index)))
            Unit = Net->GetConsoleUnit();
    Bo_ns::IBlockObject* Context = Unit != nullptr     ? dynamic_cast<Bo_ns::IBlockObject*>(Unit)
                                   : Device != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Device)
                                                       : nullptr;
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    FPainter->SetDataBase(Port != nullptr ? Port->GetInfoDB() : nullptr);
    FConsoleEC->SetContext(Context);
    // The console is shown whole: the painter's zoom alone draws a console wider than the view in part.
    FPainter->FitAndCenterView();
}

void TConsoleWizFrm::DoEnable() {
    // The display frame may have been moved while the frame was off.
    if (FDisplayFrame->parentWidget() != FPanelOptions) {
        FDisplayFrame->setParent(FPanelOptions);
        FPanelOptions->layout()->addWidget(FDisplayFrame);
    }
    IVaqPX5App* App = WizFrmApp();
    FActiveDevice = App != nullptr ? App->GetActiveDevice() : nullptr;
    ShowActiveConsole();
    FPanelOptionsFrame->EnableFrame();
    FPanelOptionsFrame->SetDevice(FActiveDevice);
}

void TConsoleWizFrm::DoDisable() {
    FEditors->Clear();
    // The wizard switches its page off and on around an undo, which makes the console's units anew: switched off, the
    // console controller has let go of the console but would take it again when switched on, before the frame gives
    // it the console of now; the display controller, which follows the selection, still holds the display it showed.
    // Both let go of them here.
    FConsoleEC->ForgetRememberedContext();
    FDisplayFrame->GetDisplayController()->SetContext(nullptr);
}

void TConsoleWizFrm::ECConsole_OnSelectChanged(const Bo_ns::TObjectsList& Selection) {
    Vaqinfo_ns::TVAQFI Trace(u"TConsoleWizFrm::ECConsole_OnSelectChanged");
    FSelected = nullptr;
    uint16_t Kind = 0;
    if (!Selection.empty()) {
        Bo_ns::IVAQEditObject* Edit = Selection[0].GetEditObject();
        auto* Ident = Edit != nullptr ? dynamic_cast<Pxd_ns::TBUnitItemIdent*>(Edit) : nullptr;
        // An entry that is no console item chooses no panel.
        if (Ident != nullptr) {
            Kind = Ident->GetKind();
            FSelected = Edit;
            FSelectedAddr = std::make_unique<Pxd_ns::TUnitItemAddr>(Ident->ToUnitAddr());
            switch (Kind) {
            case ModuleKind:
                FPanelOptionsFrame->SetObject(FConsoleEC->GetSelectedUnit());
                FEditors->SetMaster(nullptr);
                break;
            case KeyKind:
                FEditors->SetMaster(FKeysEC.get());
                break;
            default:
                break;
            }
        }
    }
    if (FSelected == nullptr)
        FPanelOptionsFrame->SetObject(nullptr);
    FDisplayFrame->setVisible(Kind == DisplayKind);
    FPanelOptionsFrame->setVisible(Kind == ModuleKind && FSelected != nullptr);
    if (Kind != KeyKind && Kind != ModuleKind)
        FEditors->SetMaster(nullptr);
    if (QWidget* Frame = FEditors->GetFrameControl()) {
        Frame->setEnabled(FEditors->GetMaster() != nullptr);
        Frame->setVisible(FEditors->GetMaster() != nullptr && FEditors->GetContentHeight() > 0);
    }
}

} // namespace Plexor_ns
