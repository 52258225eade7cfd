// The display options frame of a console module.
#include "Plexor/EditorFrames/Qt/DisplayFrm.h"
#include "Plexor/EditorFrames/Qt/OptionPanelWidgets.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQConfigControls.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/Keys/EditControllerDisplay.h"
#include "VAQPXLogic/Keys/EditControllerDisplayLine.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>

namespace Plexor_ns {

using Vaqforms_ns::ToQString;

namespace {

// The log level of a missing configuration action.
constexpr uint32_t LogDisplayFrmWarning = 0x4002;
// The display controller's own action: the independence of a display.
constexpr int32_t ActionSwitchIndependent = 100;

Pxd_ns::IIOUnit* UnitOf(Bo_ns::IBlockObject* Context) {
    return Context != nullptr ? dynamic_cast<Pxd_ns::IIOUnit*>(Context) : nullptr;
}

Pxd_ns::IDisplay* FirstDisplay(EC_ns::TVAQEditControllerBase* Controller) {
    Bo_ns::IVAQEditObject* Selected = Controller != nullptr ? Controller->GetFirstSelected() : nullptr;
    return Selected != nullptr ? dynamic_cast<Pxd_ns::IDisplay*>(Selected) : nullptr;
}

} // namespace

TDisplayFrm::TDisplayFrm(QWidget* Owner) : TBaseFrame(Owner, u"TDisplayFrm") {
    setObjectName("DisplayFrm");
    resize(471, 440);
    BuildPanels();
    FLineView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FLineTree);
    FLineInit.ViewControl = FLineView.get();
    FDisplays = std::make_unique<Pxd_ns::TEditControllerDisplay>(&Container(), &FDisplayInit);
    FLines = std::make_unique<Pxd_ns::TEditControllerDisplayLine>(&Container(), &FLineInit);
    Container().RegisterController(FDisplays.get());
    Container().RegisterController(FLines.get());
    FDisplays->Initialize();
    FLines->Initialize();
    for (const char* Name : {"DOP_DisplayInfo", "DOP_FaderDisplay", "DOP_CentralDisplay"})
        RegisterOptionPanel(findChild<QWidget*>(Name));
    SetActionLinkName(u"FRAME_DISPLAY_EDIT");
    FDisplayMode->SetActionLinkName(u"PDM_DISPLAY_MODE");
    FDisplayMode->SetActionProperty(u"DISPLAYMODE");
    FDisplays->OnSelectionChanged = [this](EC_ns::TVAQEditControllerBase*) { DisplaySelected(); };
    FLines->SetRmtEC(FDisplays.get());
    // The lines are those of the display the display controller has selected.
    FLines->OnGetContext = [this](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*, Bo_ns::IBlockObject*& Out) {
        Pxd_ns::IDisplay* Display = FirstDisplay(FDisplays.get());
        Pxd_ns::IPXObjectVec* Lines = Display != nullptr ? Display->GetLines() : nullptr;
        Out = Lines != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Lines->GetBaseObjectVector()) : nullptr;
        return true;
    };
}

TDisplayFrm::~TDisplayFrm() {
    FDisplayMode->ReleaseConfigAction();
    BeforeDestruction();
    FLines->SetRmtEC(nullptr);
    FLines->SetViewControl(nullptr);
    FLines.reset();
    FDisplays.reset();
}

TDisplayFrm* TDisplayFrm::Create(QWidget* Owner) {
    auto* Frame = new TDisplayFrm(Owner);
    Frame->AfterConstruction();
    return Frame;
}

void TDisplayFrm::BuildPanels() {
    QWidget* Host = MakeOptionPanelsHost(this, QStringLiteral("Display Options"));

    auto* Info = new QFrame(Host);
    Info->setObjectName("DOP_DisplayInfo");
    Info->setGeometry(0, 0, 398, 30);
    FInfo = new QLabel(Info);
    FInfo->setObjectName("lblDisplayInfo");
    FInfo->setGeometry(4, 6, 390, 18);

    auto* Fader = new QFrame(Host);
    Fader->setObjectName("DOP_FaderDisplay");
    Fader->setGeometry(0, 0, 398, 185);
    FLineTree = new Vaqtree_ns::TVTFilterableStringTree(Fader);
    FLineTree->setObjectName("VSTLineMode");
    FLineTree->setGeometry(4, 4, 390, 150);
    FLineTree->SetColumns({{u"Line", 40}, {u"Display Content", 130}, {u"Parameter", 80}, {u"Follow Layer", 75}});
    FLineTree->SetFullRowSelect(true);
    FLineTree->header()->setStretchLastSection(false);
    FIndependent =
        AddLeftTextCheck(Fader, "CBIndepDisplay", QStringLiteral("Independent Display (may differ from default)"), 160);
    connect(FIndependent, &QCheckBox::clicked, this, [this] { CBIndepDisplayClick(); });

    auto* Central = new QFrame(Host);
    Central->setObjectName("DOP_CentralDisplay");
    Central->setGeometry(0, 0, 398, 55);
    auto* Mode = new QLabel(QStringLiteral("Display mode"), Central);
    Mode->setObjectName("Label1");
    Mode->move(4, 32);
    FFollowMenu = AddLeftTextCheck(Central, "FollowMenuBox", QStringLiteral("Display follows menu"), 4);
    connect(FFollowMenu, &QCheckBox::clicked, this, [this] { FollowMenuBoxClick(); });
    FDisplayMode = new Vaqconfig_ns::TVAQComboBox(Central);
    FDisplayMode->setObjectName("DisplayModeBox");
    FDisplayMode->setGeometry(120, 30, 260, 21);
}

void TDisplayFrm::DisplaySelected() {
    Pxd_ns::IIOUnit* Unit = UnitOf(FDisplays->GetContext());
    ReleaseActionBehavior();
    auto* Context = Unit != nullptr ? dynamic_cast<Bo_ns::IVAQClass*>(Unit) : nullptr;
    const bool Linked = Pxd_ns::GetHWDBQueries().LinkConfigControl(this, Context);
    if (!Linked && Unit != nullptr)
        VAQLog(LogDisplayFrmWarning, u"TDisplayFrm: no configuration action \"%s\"", GetActionLinkName());
    if (Unit == nullptr || !Linked) {
        ShowOptionPanels({});
        return;
    }
    ApplyActionBehavior();
}

void TDisplayFrm::SetActionItems(Bo_ns::TObjectsList* Items) {
    std::vector<UnicodeString> Names;
    if (Items != nullptr)
        for (const Bo_ns::TListObject& Entry : *Items)
            Names.push_back(Entry.GetName());
    ShowOptionPanels(Names);
}

void TDisplayFrm::InitOptionPanel(QWidget* Panel) {
    Pxd_ns::IDisplay* Display = FirstDisplay(FDisplays.get());
    Pxd_ns::IIOUnit* Unit = UnitOf(FDisplays->GetContext());
    Pxd_ns::IPXObject* DisplayObject = Display != nullptr ? Display->AsPXObject() : nullptr;
    const QString Name = Panel->objectName();
    if (Name == "DOP_DisplayInfo") {
        FInfo->setText(DisplayObject != nullptr ? ToQString(DisplayObject->GetName()) : QStringLiteral("<NODATA>"));
    } else if (Name == "DOP_FaderDisplay") {
        auto* Own = Pxd_ns::TIOUnit::AsIOUnit(Unit);
        const QSignalBlocker Quiet(FIndependent);
        FIndependent->setChecked(Own != nullptr && DisplayObject != nullptr && Own->IsOwnDisplay(DisplayObject));
        Pxd_ns::IPXObject* UnitObject = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
        Pxd_ns::IBaseDevice* Device = UnitObject != nullptr ? UnitObject->GetDevice() : nullptr;
        auto* Properties = Device != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Device) : nullptr;
        // A device that does not say counts as made by the wizard.
        const bool Wizard = Properties != nullptr && (!Properties->HasProperty(u"WizType") ||
                                                      Properties->GetPropValue<int32_t>(u"WizType") == 1);
        FIndependent->setVisible(!Wizard);
        FIndependent->setEnabled(Display != nullptr);
        FLineTree->setEnabled(Display != nullptr);
    } else if (Name == "DOP_CentralDisplay") {
        if (DisplayObject != nullptr) {
            const QSignalBlocker Quiet(FFollowMenu);
            Bo_ns::IVAQPropertyManager* Properties = DisplayObject->AsPropertyManager();
            FFollowMenu->setChecked(Properties != nullptr && Properties->HasProperty(u"FollowsMenu") &&
                                    Properties->GetPropValue<int32_t>(u"FollowsMenu") != 0);
            FDisplayMode->ReleaseConfigAction();
            if (!Pxd_ns::GetHWDBQueries().LinkConfigControl(FDisplayMode, DisplayObject->AsClass()))
                VAQLog(LogDisplayFrmWarning, u"TDisplayFrm: no configuration action \"%s\"",
                       FDisplayMode->GetActionLinkName());
            FDisplayMode->RefreshFromAction();
        }
        FFollowMenu->setEnabled(Display != nullptr);
        FDisplayMode->setEnabled(Display != nullptr);
    }
}

void TDisplayFrm::CBIndepDisplayClick() {
    // The controller's own refresh sets the box: that starts no second action.
    if (FDisplays->IsExecutingAction(ActionSwitchIndependent))
        return;
    FDisplays->SetDisplayIndependent(FIndependent->isChecked());
}

void TDisplayFrm::FollowMenuBoxClick() {
    EC_ns::TVAQEditControllerBase::SetProperty<bool>(FDisplays.get(), FFollowMenu->isChecked(), u"FollowsMenu", nullptr,
                                                     UnicodeString());
}

} // namespace Plexor_ns
