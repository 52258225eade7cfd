// The options frame of a console module.
#include "Plexor/EditorFrames/Qt/PanelOptionsFrmNet.h"
#include "Plexor/EditorFrames/Qt/OptionPanelWidgets.h"

#include "Components/Controls/Qt/Forms/VAQGCItems.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "Plexor/EditorFrames/Core/PanelOptionsRules.h"
#include "Plexor/Windows/PXGenericPages.h"
#include "Plexor/Windows/PXPropertyFrame.h"
#include "Plexor/Windows/PXXMLGUIFrame.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXLogic/Consoles/EditControllerConsoleUnit.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <exception>

namespace Plexor_ns {

using Vaqapp::VAQ_WM_PX5APP_CREATE_WINDOW;
using Vaqforms_ns::FromQString;
using Vaqforms_ns::ToQString;

namespace {

// The log level of errors.
constexpr uint32_t LogPanelOptionsError = 0x8002;
constexpr uint32_t LogPanelOptionsWarning = 0x4002;
// The GUI definition of the XML options, in the unit's class.
constexpr char16_t XMLOptionsFrameName[] = u"GUI_FRAME_UNITOPTIONS";
constexpr int32_t ActionSetController = 117;
constexpr int32_t ActionEncoderBusName = 118;
constexpr int32_t ActionMuteLogic = 119;
// The controller kind of the TFT Assistant's pages.
constexpr uint32_t AssistantPagesKind = 0x01120005;

Bo_ns::IVAQPropertyManager* ManagerOf(Pxd_ns::IIOUnit* Unit) {
    Pxd_ns::IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Object != nullptr ? Object->AsPropertyManager() : nullptr;
}

UnicodeString PropertyText(Bo_ns::IVAQPropertyManager* Manager, const char16_t* Name) {
    UnicodeString Text;
    if (Manager == nullptr)
        return Text;
    Bo_ns::TVAQPropertyRef Ref = Manager->FindProperty(Name);
    if (Ref.IsValid())
        Ref->GetText(Text);
    return Text;
}

// A number property; the default when it is missing.
int32_t PropertyNumber(Bo_ns::IVAQPropertyManager* Manager, const char16_t* Name, int32_t Default) {
    if (Manager == nullptr || !Manager->HasProperty(Name))
        return Default;
    return Manager->GetPropValue<int32_t>(Name);
}

// A fader setting of the unit's mixer (0 when it has none).
int32_t MixerSetting(Pxd_ns::IIOUnit* Unit, const char16_t* Name) {
    Pxd_ns::IVirtualMixer* Mixer = Unit != nullptr ? Unit->GetUnitVirtualMixer() : nullptr;
    if (Mixer == nullptr)
        return 0;
    uint8_t Value = 0;
    if (Mixer->GetMixerFaderSetting(Name, Value))
        return Value;
    auto* Manager = dynamic_cast<Bo_ns::IVAQPropertyManager*>(Mixer->AsMixerBlockObject());
    return PropertyNumber(Manager, Name, 0);
}

std::vector<UnicodeString> Names(const Bo_ns::TObjectsList& List) {
    std::vector<UnicodeString> Out;
    Out.reserve(List.size());
    for (const Bo_ns::TListObject& Entry : List)
        Out.push_back(Entry.GetName());
    return Out;
}

std::vector<UnicodeString> KeyTerms(const char16_t* Key) {
    Bo_ns::TObjectsList List;
    Pxd_ns::GetHWDBQueries().KeyTerms(Key, &List);
    return Names(List);
}

} // namespace

TPanelOptionsFrmNet::TPanelOptionsFrmNet(QWidget* Owner) : TBaseFrame(Owner, u"TPanelOptionsFrmNet") {
    setObjectName("PanelOptionsFrmNet");
    BuildPanels();
    FPropertyFrame = new TPropertyFrm(findChild<QWidget*>("OP_Props"));
    FPropertyFrame->move(0, 0);
    for (const char* Name : {"OP_Common",      "OP_Description",  "OP_Location",       "OP_Mode",
                             "OP_FaderInvert", "OP_FaderZeroTop", "OP_FaderSpeed",     "OP_NoMixer",
                             "OP_NoPanel",     "OP_NoOptions",    "OP_MuteCondition",  "OP_EncoderBus",
                             "OP_DefaultView", "OP_TFTGroup",     "OP_Props",          "OP_ControllerConnect",
                             "OP_XMLOpt",      "OP_ModID",        "OP_AccessGroup_RO", "OP_FaderOffset"})
        RegisterOptionPanel(findChild<QWidget*>(Name));
    FApp = EC_ns::GetECApplication();
    if (FApp != nullptr)
        FApp->SetMessageDispatching(VAQ_WM_PX5APP_CREATE_WINDOW, GetMessageWindow(), true, true);
    SetObject(nullptr);
}

TPanelOptionsFrmNet::~TPanelOptionsFrmNet() {
    // Unregistered first: the application never reaches a frame that is going.
    if (FApp != nullptr)
        FApp->SetMessageDispatching(VAQ_WM_PX5APP_CREATE_WINDOW, GetMessageWindow(), false, false);
    FLabelEditor.reset();
    BeforeDestruction();
}

QWidget* TPanelOptionsFrmNet::MakePanel(const char* Name, int Height) {
    auto* Panel = new QFrame(FHost);
    Panel->setObjectName(Name);
    Panel->setGeometry(0, 0, 398, Height);
    return Panel;
}

void TPanelOptionsFrmNet::BuildPanels() {
    FHost = MakeOptionPanelsHost(this, QStringLiteral("Module Options"));

    QWidget* P = MakePanel("OP_Common", 80);
    AddPanelLabel(P, "Label1", QStringLiteral("Module Type"), 4, 6);
    FModuleType = AddPanelControl<QLineEdit>(P, "ModuleType", 120, 4, 260);
    FModuleType->setReadOnly(true);
    AddPanelLabel(P, "Label3", QStringLiteral("Fader ID"), 4, 30);
    FModuleID = AddPanelControl<QLineEdit>(P, "ModuleID", 120, 28, 260);
    FModuleID->setReadOnly(true);
    AddPanelLabel(P, "Label2", QStringLiteral("Access Group:"), 4, 54);
    FAccessGroup = AddPanelControl<QComboBox>(P, "cbAccessGroup", 120, 52, 260);
    connect(FAccessGroup, &QComboBox::activated, this, [this] { WriteChoice(FAccessGroup, u"AccessGroup"); });

    P = MakePanel("OP_Description", 30);
    AddPanelLabel(P, "Label5", QStringLiteral("Description:"), 4, 6);
    FDescription = AddPanelControl<QLineEdit>(P, "Description", 120, 4, 260);
    FDescription->setMaxLength(16);
    FDescription->setToolTip(QStringLiteral("Mauauha"));

    P = MakePanel("OP_EncoderBus", 30);
    AddPanelLabel(P, "Label8", QStringLiteral("Encoder bus range"), 4, 6);
    FEncoderBus = AddPanelControl<QComboBox>(P, "CBEncoderBus", 120, 4, 150);
    FEncBusRange = AddPanelLabel(P, "LblEncBusRange", QStringLiteral("xxxxx"), 276, 6);
    FRenameEncBus = AddPanelControl<QPushButton>(P, "BtnRenameEncBus", 350, 3, 30);
    FRenameEncBus->setText(QStringLiteral("..."));
    connect(FEncoderBus, &QComboBox::activated, this, [this] { CBEncoderBusSelect(); });
    connect(FRenameEncBus, &QPushButton::clicked, this, [this] { BtnRenameEncBusClick(); });

    P = MakePanel("OP_FaderInvert", 25);
    FInvertFader = AddLeftTextCheck(P, "InvertFader", QStringLiteral("Invert fader scale (affects whole mixer)"), 2);
    connect(FInvertFader, &QCheckBox::clicked, this, [this] { InvertFaderClick(); });

    P = MakePanel("OP_FaderSpeed", 30);
    AddPanelLabel(P, "Label15", QStringLiteral("Fader Speed:"), 4, 6);
    AddPanelLabel(P, "Label16", QStringLiteral("slow"), 120, 6);
    FFaderSpeed = new QSlider(Qt::Horizontal, P);
    FFaderSpeed->setObjectName("FaderSpeed");
    FFaderSpeed->setRange(0, 1);
    FFaderSpeed->setGeometry(160, 4, 80, 21);
    AddPanelLabel(P, "Label22", QStringLiteral("fast"), 246, 6);
    connect(FFaderSpeed, &QSlider::valueChanged, this, [this] { FaderSpeedChange(); });

    P = MakePanel("OP_FaderZeroTop", 25);
    FZeroDbAtTop =
        AddLeftTextCheck(P, "ZeroDbAtTop", QStringLiteral("0 dB at fader max position (affects whole mixer)"), 2);
    connect(FZeroDbAtTop, &QCheckBox::clicked, this, [this] { ZeroDbAtTopClick(); });

    P = MakePanel("OP_NoMixer", 30);
    AddPanelLabel(P, "Label4",
                  QStringLiteral("Unit options can be changed after assigning the unit to a virtual mixer"), 4, 6);
    P = MakePanel("OP_NoOptions", 30);
    AddPanelLabel(P, "Label7", QStringLiteral("This unit has no options"), 4, 6);
    P = MakePanel("OP_NoPanel", 30);
    AddPanelLabel(P, "Label6", QStringLiteral("Please select a unit"), 4, 6);

    P = MakePanel("OP_DefaultView", 55);
    AddPanelLabel(P, "Label20", QStringLiteral("Default View"), 4, 6);
    FDefaultView = AddPanelControl<QComboBox>(P, "DefaultViewBox", 120, 4, 260);
    FDefaultFaderViewNotice = AddPanelControl<QLineEdit>(P, "DefaultFaderViewNotice", 120, 4, 260);
    FDefaultFaderViewNotice->setText(QStringLiteral("(Depends on Fader Channel)"));
    FDefaultFaderViewNotice->setEnabled(false);
    FAccessViewLabel = AddPanelLabel(P, "Label21", QStringLiteral("Access View"), 4, 30);
    FAccessView = AddPanelControl<QComboBox>(P, "AccessViewBox", 120, 28, 260);
    connect(FDefaultView, &QComboBox::activated, this, [this] { WriteChoice(FDefaultView, u"DefaultView"); });
    connect(FAccessView, &QComboBox::activated, this, [this] { WriteChoice(FAccessView, u"AccessView"); });

    P = MakePanel("OP_TFTGroup", 30);
    AddPanelLabel(P, "Label9", QStringLiteral("Display Group"), 4, 6);
    FTFTGroup = AddPanelControl<QComboBox>(P, "TFTGroupBox", 120, 4, 260);
    connect(FTFTGroup, &QComboBox::activated, this, [this] { WriteChoice(FTFTGroup, u"TFTGroup"); });

    MakePanel("OP_Props", 30);

    P = MakePanel("OP_ControllerConnect", 30);
    AddPanelLabel(P, "Label10", QStringLiteral("Controller Unit"), 4, 6);
    FCtrlrSelect = AddPanelControl<QComboBox>(P, "CtrlrSelectBox", 120, 4, 260);
    connect(FCtrlrSelect, &QComboBox::activated, this, [this] { CtrlrSelectBoxChange(); });

    P = MakePanel("OP_Mode", 30);
    AddPanelLabel(P, "Label11", QStringLiteral("Select Variant"), 4, 6);
    FModes = AddPanelControl<QComboBox>(P, "cbModes", 120, 4, 260);
    connect(FModes, &QComboBox::activated, this, [this] { CBModesSelect(); });

    P = MakePanel("OP_MuteCondition", 30);
    FMuteLabel = AddPanelLabel(P, "Label14", QStringLiteral("Mute Condition"), 4, 6);
    FMuteCondition = new Vaqobjecteditor_ns::TVAQLogicLink(P);
    FMuteCondition->setObjectName("MuteCondition2");
    FMuteCondition->setGeometry(120, 4, 180, 21);
    FMuteCondition->OnIDChange = [this](Vaqobjecteditor_ns::TVAQLogicLink*) { MuteCondition2IDChange(); };
    FSelectMute = AddPanelControl<QPushButton>(P, "Button1", 306, 3, 74);
    FSelectMute->setText(QStringLiteral("Select ..."));
    connect(FSelectMute, &QPushButton::clicked, this, [this] { Button1Click(); });

    P = MakePanel("OP_Location", 30);
    AddPanelLabel(P, "Label12", QStringLiteral("Mounting Location"), 4, 6);
    FLocation = AddPanelControl<QComboBox>(P, "cbLocation", 120, 4, 260);
    connect(FLocation, &QComboBox::activated, this, [this] {
        if (FUnit != nullptr)
            WriteChoice(FLocation, u"LocationID");
    });

    MakePanel("OP_XMLOpt", 30);

    P = MakePanel("OP_ModID", 30);
    AddPanelLabel(P, "Label13", QStringLiteral("ModID"), 4, 6);
    FUnitModID = AddPanelControl<QLineEdit>(P, "UnitModID", 120, 4, 260);
    FUnitModID->setReadOnly(true);

    P = MakePanel("OP_AccessGroup_RO", 30);
    AddPanelLabel(P, "Label18", QStringLiteral("Access Group"), 4, 6);
    FAccessGroupRO = AddPanelControl<QLineEdit>(P, "TxtAccessGroupRO", 120, 4, 260);
    FAccessGroupRO->setReadOnly(true);

    P = MakePanel("OP_FaderOffset", 30);
    AddPanelLabel(P, "Label17", QStringLiteral("Fader Offset"), 4, 6);
    FFaderOffset = AddPanelControl<QComboBox>(P, "FaderOffsetBox", 120, 4, 260);
    connect(FFaderOffset, &QComboBox::activated, this, [this] { WriteChoice(FFaderOffset, u"PFader"); });
}

// ---- controller, device and unit

Pxd_ns::TEditControllerConsoleUnit* TPanelOptionsFrmNet::ConsoleController() const {
    return dynamic_cast<Pxd_ns::TEditControllerConsoleUnit*>(FController);
}

void TPanelOptionsFrmNet::SetController(EC_ns::TVAQEditControllerBase* Controller) {
    if (Controller == FController)
        return;
    FController = Controller;
    FLabelEditor.reset();
    if (Controller != nullptr)
        FLabelEditor = std::make_unique<Vaqforms_ns::TECLabelEditGUIProvider>(FDescription, Controller);
}

void TPanelOptionsFrmNet::SetDevice(Pxd_ns::IBaseDevice* Device) {
    FDevice = Device;
    if (Device == nullptr)
        FDefaultView->clear();
}

void TPanelOptionsFrmNet::SetObject(Pxd_ns::IIOUnit* Unit) {
    FUnit = Unit;
    if (Unit != nullptr) {
        Pxd_ns::IPXObject* Object = Unit->GetUnitPXObject();
        SetDevice(Object != nullptr ? Object->GetDevice() : nullptr);
        Bo_ns::IVAQPropertyManager* Manager = ManagerOf(Unit);
        FModuleType->setText(ToQString(PropertyText(Manager, u"Type")));
        FUnitModID->setText(ToQString(ModuleIDText(Unit->GetUnitBlockID())));
        FModuleID->setText(ToQString(Unit->GetFaderIDText()));
        FAccessGroupRO->setText(ToQString(PropertyText(Manager, u"AccessGroup")));
        FillTypeBox(FAccessGroup, u"AccessGroup");
    }
    UpdatePanels();
}

void TPanelOptionsFrmNet::UpdatePanels() {
    TPanelChoice Choice;
    Choice.HasUnit = FUnit != nullptr;
    if (FUnit != nullptr) {
        Choice.InMixer = FUnit->GetUnitVirtualMixer() != nullptr;
        if (Choice.InMixer) {
            Bo_ns::TObjectsList Panels;
            Pxd_ns::TIOUnit::ListUnitPartOptions(FUnit, u"PanelOptions", &Panels);
            Choice.PartPanels = Names(Panels);
        }
        Choice.CarrierKind = static_cast<int32_t>(FUnit->GetKeyCarrierType());
        Choice.ControlPanels = KeyTerms(u"UNIT_OPTION_PANELS_CONTROL");
        Choice.FaderPanels = KeyTerms(u"UNIT_OPTION_PANELS_FADER");
        // A device says it was made by the wizard; one that does not say counts as such.
        Choice.Wizard =
            PropertyNumber(dynamic_cast<Bo_ns::IVAQPropertyManager*>(FDevice), u"WizType", 1) == 1 && FDevice;
        if (Choice.Wizard)
            Choice.WizardPanels = KeyTerms(u"WIZARD_PANELOPTIONS");
    }
    ShowOptionPanels(ChooseOptionPanels(Choice));
}

void TPanelOptionsFrmNet::DoEnable() {
    FPropertyFrame->move(0, 0);
    SetObject(FUnit);
}

void TPanelOptionsFrmNet::DoDisable() {
    if (FXMLFrame != nullptr)
        FXMLFrame->DisableFrame();
}

void TPanelOptionsFrmNet::FillTypeBox(QComboBox* Box, const char16_t* TypeName) {
    const QSignalBlocker Quiet(Box);
    const bool Was = std::exchange(FFilling, true);
    Vaqforms_ns::FillGC_Items(Box, ManagerOf(FUnit), TypeName);
    FFilling = Was;
}

// ---- the panels

void TPanelOptionsFrmNet::InitOptionPanel(QWidget* Panel) {
    const QString Name = Panel->objectName();
    Bo_ns::IVAQPropertyManager* Manager = ManagerOf(FUnit);
    const bool Was = std::exchange(FFilling, true);
    if (Name == "OP_Description") {
        // The label the unit was named with (a unit's label text, read by the model for other objects, is empty).
        Pxd_ns::TIOUnit* Own = Pxd_ns::TIOUnit::AsIOUnit(FUnit);
        const UnicodeString Label = Own != nullptr ? Own->GetName(false) : UnicodeString();
        if (FLabelEditor)
            FLabelEditor->ShowLabel(Label);
        else
            FDescription->setText(ToQString(Label));
    } else if (Name == "OP_Location") {
        // The location is a reference: its definition's choices, a broken one standing as "(unknown_ref)".
        if (FUnit != nullptr) {
            const QSignalBlocker Quiet(FLocation);
            Vaqforms_ns::FillGC_Items(FLocation, Manager,
                                      FApp != nullptr ? FApp->GetEditorContainerProvider() : nullptr, u"LocationID");
        } else {
            FLocation->setCurrentIndex(-1);
        }
    } else if (Name == "OP_Mode") {
        FillModeList();
        auto* Own = Pxd_ns::TIOUnit::AsIOUnit(FUnit);
        const uint32_t Bits = Own != nullptr ? Own->GetModeBits() : 0;
        const QSignalBlocker Quiet(FModes);
        FModes->setCurrentIndex(FUnit != nullptr ? FModes->findData(QVariant::fromValue(Bits)) : -1);
    } else if (Name == "OP_FaderZeroTop") {
        const QSignalBlocker Quiet(FZeroDbAtTop);
        FZeroDbAtTop->setChecked(MixerSetting(FUnit, u"ZerodBTop") != 0);
    } else if (Name == "OP_FaderInvert") {
        const QSignalBlocker Quiet(FInvertFader);
        FInvertFader->setChecked(MixerSetting(FUnit, u"InvertFader") != 0);
        FInvertFader->setEnabled(MixerSetting(FUnit, u"EnableBackPress") == 0);
    } else if (Name == "OP_FaderSpeed") {
        const QSignalBlocker Quiet(FFaderSpeed);
        FFaderSpeed->setValue(FaderSpeedPosition(MixerSetting(FUnit, u"FaderSpeed")));
    } else if (Name == "OP_EncoderBus") {
        FillEncoderBusList(static_cast<uint32_t>(PropertyNumber(Manager, u"FaderEncoderBus", 0)));
    } else if (Name == "OP_MuteCondition") {
        // The unit's first mute condition; a unit whose class declares none shows an unassigned id.
        auto* Own = Pxd_ns::TIOUnit::AsIOUnit(FUnit);
        const Pxd_ns::TLogicID Unassigned(0u, 0u);
        const Pxd_ns::TLogicID* Present = Own != nullptr ? Own->GetMuteConditionID(0) : nullptr;
        FMuteCondition->SetLogicID(Present != nullptr ? Present : FUnit != nullptr ? &Unassigned : nullptr);
        FMuteLabel->setText(ToQString(MuteConditionCaption(FUnit != nullptr ? FUnit->GetPartNumber() : 0)));
    } else if (Name == "OP_DefaultView") {
        FillTypeBox(FDefaultView, u"DefaultView");
        FillTypeBox(FAccessView, u"AccessView");
        FDefaultFaderViewNotice->hide();
        FDefaultView->show();
        FAccessView->setEnabled(true);
        const bool Offered =
            FUnit != nullptr && OffersAccessView(FUnit->GetPartNumber(), PropertyNumber(Manager, u"WizType", 0));
        FAccessView->setVisible(Offered);
        FAccessViewLabel->setVisible(Offered);
    } else if (Name == "OP_TFTGroup") {
        FillTypeBox(FTFTGroup, u"TFTGroup");
    } else if (Name == "OP_FaderOffset") {
        FillTypeBox(FFaderOffset, u"PFader");
    } else if (Name == "OP_Props") {
        Bo_ns::TObjectsList Properties;
        if (FUnit != nullptr)
            if (auto* Own = Pxd_ns::TIOUnit::AsIOUnit(FUnit))
                Pxd_ns::GetHWDBQueries().ListPartProperties(Own->GetPartInfo(), &Properties);
        FPropertyFrame->SetData(nullptr, &Properties);
        Panel->resize(Panel->width(), FPropertyFrame->RequiredHeight() + 5);
    } else if (Name == "OP_ControllerConnect") {
        FillControllerList();
    } else if (Name == "OP_XMLOpt") {
        if (FXMLFrame == nullptr) {
            FXMLFrame = new TXMLGUIFrm(Panel, u"XMLOptions", nullptr);
            FXMLFrame->SetGUIFrameName(XMLOptionsFrameName);
            if (Vaqobjecteditor_ns::TVAQEditorContainer* Container = FXMLFrame->GetEditorContainer())
                Container->OnAfterUpdate = [this](Vaqobjecteditor_ns::TVAQEditorContainer*) { OnXMLOptionsResize(); };
        }
        ReportMissingXMLOptions();
        FXMLFrame->move(0, 0);
        FXMLFrame->show();
    }
    FFilling = Was;
}

void TPanelOptionsFrmNet::ReportMissingXMLOptions() {
    auto* Defined = FUnit != nullptr ? dynamic_cast<Pxd_ns::IPXXMLDefined*>(FUnit->GetUnitPXObject()) : nullptr;
    const UnicodeString ClassName = Defined != nullptr ? Defined->GetXMLClassName(false) : UnicodeString();
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    Bo_ns::IVAQXMLDefinitionProvider* Definitions = Port != nullptr ? Port->GetXMLClassRegistry() : nullptr;
    if (ClassName.empty() || Definitions == nullptr || Definitions->GetGUIFrame(ClassName, XMLOptionsFrameName) != 0) {
        FMissingXMLOptions.clear();
        return;
    }
    // Once for a class, however often its units are shown.
    if (ClassName == FMissingXMLOptions)
        return;
    FMissingXMLOptions = ClassName;
    VAQLog(LogPanelOptionsWarning, u"TPanelOptionsFrmNet: class %s has no GUI definition \"%s\"", ClassName,
           UnicodeString(XMLOptionsFrameName));
}

void TPanelOptionsFrmNet::OptionPanelShown(QWidget* Panel, bool Shown) {
    if (FXMLFrame == nullptr || Panel->objectName() != "OP_XMLOpt")
        return;
    Vaqobjecteditor_ns::TVAQEditorContainer* Container = FXMLFrame->GetEditorContainer();
    if (Shown) {
        if (Container != nullptr)
            Container->SetMaster(FController);
        FXMLFrame->EnableFrame();
        Panel->resize(Panel->width(), (Container != nullptr ? Container->GetContentHeight() : 0) + 10);
    } else {
        if (Container != nullptr)
            Container->SetMaster(nullptr);
        FXMLFrame->DisableFrame();
    }
}

void TPanelOptionsFrmNet::OnXMLOptionsResize() {
    QWidget* Panel = findChild<QWidget*>("OP_XMLOpt");
    Vaqobjecteditor_ns::TVAQEditorContainer* Container =
        FXMLFrame != nullptr ? FXMLFrame->GetEditorContainer() : nullptr;
    if (Panel == nullptr || Container == nullptr)
        return;
    const int Height = Container->GetContentHeight();
    if (Height > 0)
        Panel->resize(Panel->width(), Height + 10);
    RestackOptionPanels();
}

void TPanelOptionsFrmNet::OnControllerUpdate(uint32_t Flags) {
    if (FXMLFrame != nullptr && (Flags & 2) != 0)
        if (Vaqobjecteditor_ns::TVAQEditorContainer* Container = FXMLFrame->GetEditorContainer())
            Container->SetMaster(nullptr);
}

// ---- writes

template <class T>
void TPanelOptionsFrmNet::WriteProperty(const char16_t* Name, T Value) {
    if (FFilling || FController == nullptr)
        return;
    EC_ns::TVAQEditControllerBase::SetProperty<T>(FController, Value, Name, nullptr, UnicodeString());
}

void TPanelOptionsFrmNet::WriteChoice(QComboBox* Box, const char16_t* Name) {
    WriteProperty<Bo_ns::IVAQClass*>(Name, Vaqforms_ns::GC_ItemObject(Box, Box->currentIndex()));
}

void TPanelOptionsFrmNet::InvertFaderClick() {
    WriteProperty<uint8_t>(u"InvertFader", FInvertFader->isChecked() ? 1 : 0);
}

void TPanelOptionsFrmNet::ZeroDbAtTopClick() {
    WriteProperty<uint8_t>(u"ZerodBTop", FZeroDbAtTop->isChecked() ? 1 : 0);
}

void TPanelOptionsFrmNet::FaderSpeedChange() {
    WriteProperty<uint8_t>(u"FaderSpeed", FaderSpeedValue(FFaderSpeed->value()));
}

void TPanelOptionsFrmNet::CBEncoderBusSelect() {
    const int Index = FEncoderBus->currentIndex();
    if (Index >= 0)
        WriteProperty<uint8_t>(u"FaderEncoderBus", static_cast<uint8_t>(FEncoderBus->itemData(Index).toUInt()));
    UpdateEncoderBusRange();
}

void TPanelOptionsFrmNet::CBModesSelect() {
    Pxd_ns::TEditControllerConsoleUnit* Console = ConsoleController();
    const int Index = FModes->currentIndex();
    if (FFilling || FUnit == nullptr || Console == nullptr || Index < 0)
        return;
    Console->SetUnitMode(FUnit, FModes->itemData(Index).toUInt(), 0xFFFFFFFFu);
}

// ---- encoder bus

int32_t TPanelOptionsFrmNet::EncoderBusWidth() const {
    auto* Own = Pxd_ns::TIOUnit::AsIOUnit(FUnit);
    Hwinfo_ns::IHWPartInfo* Part = Own != nullptr ? Hwinfo_ns::AsPartInfo(Own->GetPartInfo()) : nullptr;
    return Part != nullptr ? Part->GetStripCount() : 0;
}

void TPanelOptionsFrmNet::FillEncoderBusList(uint32_t Bus) {
    const QSignalBlocker Quiet(FEncoderBus);
    FEncoderBus->clear();
    Pxd_ns::IPXObject* Object = FUnit != nullptr ? FUnit->GetUnitPXObject() : nullptr;
    const int32_t Max = Object != nullptr
                            ? Object->GetConst(u"RESOURCE.MaxEncoderBuses", nullptr, EncoderBusConstMissing, 0)
                            : EncoderBusConstMissing;
    const int32_t Top = EncoderBusTop(Max, EncoderBusWidth());
    auto* Device = dynamic_cast<Pxd_ns::TBaseDevice*>(FDevice);
    for (int32_t Item = 0; Item <= Top; ++Item)
        FEncoderBus->addItem(ToQString(Device != nullptr ? Device->GetEncoderBusName(static_cast<uint32_t>(Item))
                                                         : Platform::Format(u"%d", Item)),
                             QVariant::fromValue(static_cast<uint32_t>(Item)));
    if (Bus < static_cast<uint32_t>(FEncoderBus->count()))
        FEncoderBus->setCurrentIndex(static_cast<int>(Bus));
    UpdateEncoderBusRange();
}

void TPanelOptionsFrmNet::UpdateEncoderBusRange() {
    const auto Bus = static_cast<uint32_t>(PropertyNumber(ManagerOf(FUnit), u"FaderEncoderBus", 0));
    FEncBusRange->setText(ToQString(EncoderBusRangeText(Bus, EncoderBusWidth())));
    FRenameEncBus->setEnabled(Bus != 0);
}

void TPanelOptionsFrmNet::BtnRenameEncBusClick() {
    auto* Device = dynamic_cast<Pxd_ns::TBaseDevice*>(FDevice);
    if (FController == nullptr || FUnit == nullptr)
        return;
    const auto Bus = static_cast<uint32_t>(PropertyNumber(ManagerOf(FUnit), u"FaderEncoderBus", 0));
    const UnicodeString Present = Device != nullptr ? Device->GetEncoderBusName(Bus) : UnicodeString();
    bool Confirmed = false;
    const QString Text =
        QInputDialog::getText(this, QStringLiteral("Enter new label or leave blank for default"),
                              QStringLiteral("Bus Label:"), QLineEdit::Normal, ToQString(Present), &Confirmed);
    if (!Confirmed)
        return;
    EC_ns::TVAQEditCtrlDragObject* Parameters = FController->GetDragObject(ActionEncoderBusName);
    if (Parameters == nullptr)
        return;
    Parameters->SetParameter(u"EncBusID", static_cast<uint8_t>(Bus));
    Parameters->SetParameter(u"EncBusName", FromQString(Text));
    const bool Done = FController->ExecuteAction(ActionEncoderBusName, Parameters);
    Parameters->Reset();
    if (Done)
        FillEncoderBusList(Bus);
}

// ---- controller connection

void TPanelOptionsFrmNet::FillControllerList() {
    const QSignalBlocker Quiet(FCtrlrSelect);
    FCtrlrSelect->clear();
    FCtrlrTag = 0;
    Pxd_ns::TEditControllerConsoleUnit* Console = ConsoleController();
    if (Console == nullptr)
        return;
    FCtrlrSelect->addItem(QStringLiteral("(none)"), QVariant::fromValue(0u));
    std::vector<Pxd_ns::TConsoleControllerPort> Ports;
    Console->ListControllerUnits(Ports);
    uint32_t Present = 0;
    for (const Pxd_ns::TConsoleControllerPort& Port : Ports) {
        const uint32_t UnitID = Port.ControllerUnit != nullptr ? Port.ControllerUnit->GetUnitBlockID() : 0;
        const uint32_t Value = ControllerItemValue(UnitID, Port.Port);
        FCtrlrSelect->addItem(ToQString(Port.Name), QVariant::fromValue(Value));
        if (Port.Connected) {
            Present = Value;
            FCtrlrTag = Port.Port;
        }
    }
    FCtrlrSelect->setCurrentIndex(std::max(FCtrlrSelect->findData(QVariant::fromValue(Present)), 0));
}

void TPanelOptionsFrmNet::CtrlrSelectBoxChange() {
    const int Index = FCtrlrSelect->currentIndex();
    if (FFilling || FController == nullptr || Index < 0)
        return;
    const uint32_t Value = FCtrlrSelect->itemData(Index).toUInt();
    if (EC_ns::TVAQEditCtrlDragObject* Parameters = FController->GetDragObject(ActionSetController)) {
        Parameters->SetParameter(u"PortCurrent", static_cast<uint16_t>(FCtrlrTag));
        Parameters->SetParameter(u"PortNew", ControllerItemPort(Value));
        Parameters->SetParameter(u"ControllerID", static_cast<uint32_t>(ControllerItemUnit(Value)));
        FController->ExecuteAction(ActionSetController, Parameters);
        Parameters->Reset();
    }
    FillControllerList();
}

// ---- modes and mute condition

void TPanelOptionsFrmNet::FillModeList() {
    const QSignalBlocker Quiet(FModes);
    FModes->clear();
    Pxd_ns::TEditControllerConsoleUnit* Console = ConsoleController();
    auto* Own = Pxd_ns::TIOUnit::AsIOUnit(FUnit);
    if (Console == nullptr || Own == nullptr)
        return;
    Bo_ns::TObjectsList Modes;
    Pxd_ns::GetHWDBQueries().ListPartModes(Own->GetPartInfo(), &Modes);
    Console->FilterPartModes(FUnit, Modes);
    for (const Bo_ns::TListObject& Mode : Modes) {
        auto* Record = Mode.GetObject<Bo_ns::IVAQPropertyManager>();
        const auto Bits = static_cast<uint32_t>(PropertyNumber(Record, u"ActiveFctBlockBits", 0));
        const UnicodeString Text = Mode.GetName().empty() ? Platform::Format(u"%u", Bits) : Mode.GetName();
        FModes->addItem(ToQString(Text), QVariant::fromValue(Bits));
    }
}

void TPanelOptionsFrmNet::MuteCondition2IDChange() {
    Pxd_ns::TLogicID* Logic = FMuteCondition->GetReceivedID();
    if (FFilling || FController == nullptr || Logic == nullptr)
        return;
    if (EC_ns::TVAQEditCtrlDragObject* Parameters = FController->GetDragObject(ActionMuteLogic)) {
        Parameters->SetParameter(u"LogicIndex", uint8_t{0});
        Parameters->SetParameter(u"LogicID", static_cast<const Pxd_ns::TLogicID*>(Logic));
        FController->ExecuteAction(ActionMuteLogic, Parameters);
        Parameters->Reset();
    }
}

void TPanelOptionsFrmNet::Button1Click() {
    EC_ns::IVAQLogicPickerFrame* Picker = EC_ns::GetLogicPickerFrame();
    if (Picker == nullptr)
        return;
    Picker->SetLinkTarget(FDevice != nullptr ? FDevice->GetDeviceID() : 0, FMuteCondition, false,
                          FMuteCondition->GetLogicID());
    Picker->ShowHostForm();
}

// ---- the TFT Assistant

LRESULT TPanelOptionsFrmNet::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg != VAQ_WM_PX5APP_CREATE_WINDOW)
        return TBaseFrame::WindowProc(Msg, WParam, LParam);
    if (WParam == 1)
        OpenTFTAssistant();
    return 1;
}

void TPanelOptionsFrmNet::OpenTFTAssistant() {
    TGenericPagesFrame* Pages = nullptr;
    try {
        Pages = TGenericPagesFrame::Create(this, u"TFT Assistant", AssistantPagesKind);
        Pxd_ns::IKeyCarrierAssistant* Assistant = FUnit != nullptr ? FUnit->GetKeyCarrierAssistant() : nullptr;
        auto ContextOf = [Assistant]() -> Bo_ns::IBlockObject* {
            Pxd_ns::IPXObjectVec* Vector = Assistant != nullptr ? Assistant->GetPagesVector() : nullptr;
            return Vector != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Vector->GetBaseObjectVector()) : nullptr;
        };
        if (EC_ns::TVAQEditControllerBase* Controller = Pages->GetController()) {
            Controller->SetContext(ContextOf());
            if (Assistant != nullptr)
                Controller->SelectIndex(Assistant->GetActiveViewIndex());
            Controller->RefreshGUI(true);
            Controller->OnGetContext = [ContextOf](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*,
                                                   Bo_ns::IBlockObject*& Result) {
                Result = ContextOf();
                return Result != nullptr;
            };
        }
        Pages->ShowPopup(QStringLiteral("!O"), false);
    } catch (const std::exception& Error) {
        VAQLog(LogPanelOptionsError, u"Exception while handling VAQ_WM_PX5APP_CREATE_WINDOW message: %s",
               U(Error.what()));
    }
    TBaseFrame::FreeFrame(Pages);
    if (FController != nullptr)
        FController->RefreshGUI(true);
}

} // namespace Plexor_ns
