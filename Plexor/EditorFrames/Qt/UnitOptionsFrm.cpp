// The options frame of an I/O unit.
#include "Plexor/EditorFrames/Qt/UnitOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/OptionPanelWidgets.h"

#include "Components/Controls/Qt/Forms/VAQGCItems.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "Plexor/EditorFrames/Core/IOOptionsRules.h"
#include "Plexor/Windows/PXPropertyFrame.h"
#include "Plexor/Windows/PXXMLGUIFrame.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace Plexor_ns {

using Vaqforms_ns::ToQString;

namespace {

constexpr uint32_t LogUnitOptions = 0x20005;
// The question before a mode that drops channels with their output routings.
constexpr uint32_t ReduceChannelsQuestion = 0x6002005A;
constexpr const char16_t* ReduceChannelsText =
    u"There are output routings for the discarded channels!\nDo you want to reduce channels and remove the related "
    u"output routings?";
// The question before a type exchange.
constexpr uint32_t SubTypeQuestion = 0x20020000;
constexpr int AnswerYes = 6;
// The audio channels of both directions on all ports.
constexpr uint32_t AllChannelsFilter = 0xC0000001;

Bo_ns::IVAQPropertyManager* UnitManagerOf(Pxd_ns::IIOUnit* Unit) {
    Pxd_ns::IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Object != nullptr ? Object->AsPropertyManager() : nullptr;
}

int32_t UnitPropertyNumber(Bo_ns::IVAQPropertyManager* Manager, const UnicodeString& Name, int32_t Default) {
    if (Manager == nullptr || !Manager->HasProperty(Name))
        return Default;
    return Manager->GetPropValue<int32_t>(Name);
}

int32_t UnitConst(Pxd_ns::IIOUnit* Unit, const char16_t* Key, int32_t Default) {
    Pxd_ns::IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    return Object != nullptr ? static_cast<int32_t>(Object->GetConst(Key, nullptr, Default, 0)) : Default;
}

std::vector<UnicodeString> NamesOfList(const Bo_ns::TObjectsList& List) {
    std::vector<UnicodeString> Out;
    Out.reserve(List.size());
    for (const Bo_ns::TListObject& Entry : List)
        Out.push_back(Entry.GetName());
    return Out;
}

// The unit's channels whose I/O type is one of the list's values, in the unit's order.
std::vector<Pxd_ns::TIOChannel*> ChannelsOfTypes(Pxd_ns::TIOUnit* Unit, const Bo_ns::TObjectsList* Types,
                                                 std::vector<int32_t>& Values) {
    std::vector<Pxd_ns::TIOChannel*> Out;
    Values.clear();
    if (Unit == nullptr || Types == nullptr)
        return Out;
    for (const Bo_ns::TListObject& Type : *Types)
        Values.push_back(static_cast<int32_t>(Type.id));
    Bo_ns::TObjectsList Signals(nullptr, u"UOP_Channels");
    Unit->ListPortSignals(Pxd_ns::TUnitItemAddr(), AllChannelsFilter, &Signals, 0);
    for (const Bo_ns::TListObject& Entry : Signals) {
        Bo_ns::IVAQEditObject* Edit = Entry.GetEditObject();
        auto* Channel = Edit != nullptr ? dynamic_cast<Pxd_ns::TIOChannel*>(Edit) : nullptr;
        if (Channel != nullptr && std::find(Values.begin(), Values.end(), Channel->GetIOType()) != Values.end())
            Out.push_back(Channel);
    }
    return Out;
}

// Return in a name field runs the frame's handler after the field's own (which commits the label).
class TNameEnterFilter : public QObject {
public:
    TNameEnterFilter(QLineEdit* Edit, TUnitOptionsFrm* Frame) : QObject(Edit), FEdit(Edit), FFrame(Frame) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == FEdit && Event->type() == QEvent::KeyPress) {
            const int Key = static_cast<QKeyEvent*>(Event)->key();
            if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
                // The field's own handling first: its editing-finished commits the label.
                FEdit->event(Event);
                FFrame->EditNameEnter(FEdit);
                return true;
            }
        }
        return false;
    }

private:
    QLineEdit* FEdit;
    TUnitOptionsFrm* FFrame;
};

} // namespace

TUnitOptionsFrm::TUnitOptionsFrm(QWidget* Owner) : TBaseFrame(Owner, u"TUnitOptionsFrm") {
    setObjectName("UnitOptionsFrm");
    resize(420, 440);
    BuildPanels();
    FPropertyFrame = new TPropertyFrm(findChild<QWidget*>("UOP_Props"));
    FPropertyFrame->move(0, 0);
    for (const char* Name : {"UOP_Info", "UOP_Name", "UOP_LinkName", "UOP_Location", "UOP_PowerInfo", "UOP_Mode",
                             "UOP_DigiLevel", "UOP_AnalogLevel", "UOP_Headroom250", "UOP_Headroom_1", "UOP_Headroom_2",
                             "UOP_Headroom_3", "UOP_Headroom_4", "UOP_Props", "UOP_SubTypes", "UOP_XMLOpt"})
        RegisterOptionPanel(findChild<QWidget*>(Name));
    FAdapter.OnUpdateSlot = [this](EC_ns::TVAQEdSlaveVclAdapter&, EC_ns::IVAQEditController* Master, uint32_t Reason) {
        SlaveUpdate(Master, Reason);
    };
    // The controller goes: the frame lets go of it (the adapter has already left it).
    FAdapter.OnGoneSlot = [this](EC_ns::TVAQEdSlaveVclAdapter&, EC_ns::IVAQEditController*) {
        FController = nullptr;
        FNameEditor.reset();
        FLinkNameEditor.reset();
        if (FXMLFrame != nullptr)
            FXMLFrame->GetEditorContainer()->SetMaster(nullptr);
        UpdatePanels(nullptr, true);
    };
    FAdapter.OnQuerySlot = [](EC_ns::TVAQEdSlaveVclAdapter&) { return 0u; };
    UpdatePanels(nullptr, true);
}

TUnitOptionsFrm::~TUnitOptionsFrm() {
    FNameEditor.reset();
    FLinkNameEditor.reset();
    FAdapter.SetController(nullptr);
    BeforeDestruction();
}

TUnitOptionsFrm* TUnitOptionsFrm::Create(QWidget* Owner) {
    auto* Frame = new TUnitOptionsFrm(Owner);
    Frame->AfterConstruction();
    return Frame;
}

QWidget* TUnitOptionsFrm::MakePanel(const char* Name, int Height) {
    auto* Panel = new QFrame(FHost);
    Panel->setObjectName(Name);
    Panel->setGeometry(0, 0, 380, Height);
    return Panel;
}

void TUnitOptionsFrm::BuildPanels() {
    FHost = MakeOptionPanelsHost(this, QStringLiteral("Unit Options"));

    QWidget* P = MakePanel("UOP_Info", 58);
    FTypeLine = AddPanelLabel(P, "Label6", QString(), 4, 6);
    FDescriptionLine = AddPanelLabel(P, "Label7", QString(), 4, 30);

    P = MakePanel("UOP_Name", 30);
    AddPanelLabel(P, "Label1", QStringLiteral("Module Name"), 4, 6);
    FEditName = AddPanelControl<QLineEdit>(P, "EditName", 120, 4, 250);
    FEditName->setMaxLength(16);
    FEditName->installEventFilter(new TNameEnterFilter(FEditName, this));

    P = MakePanel("UOP_LinkName", 30);
    AddPanelLabel(P, "Label8", QStringLiteral("Link Name"), 4, 6);
    FLinkName = AddPanelControl<QLineEdit>(P, "LinkName", 120, 4, 250);
    FLinkName->setMaxLength(16);
    FLinkName->installEventFilter(new TNameEnterFilter(FLinkName, this));

    P = MakePanel("UOP_Location", 30);
    AddPanelLabel(P, "Label2", QStringLiteral("Mounting Location"), 4, 6);
    FLocation = AddPanelControl<QComboBox>(P, "cbLocation", 120, 4, 250);
    connect(FLocation, &QComboBox::activated, this, [this] { CBLocationSelect(); });

    P = MakePanel("UOP_Mode", 30);
    AddPanelLabel(P, "Label3", QStringLiteral("Operation Mode"), 4, 6);
    FModesBox = AddPanelControl<QComboBox>(P, "cbModes", 120, 4, 250);
    connect(FModesBox, &QComboBox::activated, this, [this] { CBModesSelect(); });

    P = MakePanel("UOP_DigiLevel", 70);
    AddPanelLabel(P, "Label4", QStringLiteral("Digital Level Adjust"), 4, 6);
    FDigiLevel = AddPanelControl<QComboBox>(P, "cbDigiLevel", 120, 4, 250);
    connect(FDigiLevel, &QComboBox::activated, this, [this] { CBDigiLevelSelect(); });
    FDigiNote = AddPanelLabel(
        P, "LblInfo2050",
        QStringLiteral("Sample Rate Converter is forced to 'off' because more than 256 channels are used."), 4, 30);
    FDigiNote->setWordWrap(true);
    FDigiNote->setFixedWidth(370);

    P = MakePanel("UOP_AnalogLevel", 30);
    AddPanelLabel(P, "Label5", QStringLiteral("Analog Level Adjust"), 4, 6);
    FAnalogLevel = AddPanelControl<QComboBox>(P, "cbAnalogLevel", 120, 4, 250);
    connect(FAnalogLevel, &QComboBox::activated, this, [this] { CBAnalogLevelSelect(); });

    MakePanel("UOP_Props", 142);

    for (int32_t N = 0; N < 4; ++N) {
        const QByteArray Panel = QByteArray("UOP_Headroom_") + QByteArray::number(N + 1);
        const QByteArray Label = QByteArray("lblUOP_Headroom_") + QByteArray::number(N + 1);
        const QByteArray Box = QByteArray("cbUOP_Headroom_") + QByteArray::number(N + 1);
        P = MakePanel(Panel.constData(), 30);
        FHeadroomLabels[N] = AddPanelLabel(P, Label.constData(), QStringLiteral("Headroom"), 4, 6);
        FHeadroomBoxes[N] = AddPanelControl<QComboBox>(P, Box.constData(), 120, 4, 250);
        connect(FHeadroomBoxes[N], &QComboBox::activated, this, [this, N] { CBHeadroomNSelect(N); });
    }

    P = MakePanel("UOP_Headroom250", 30);
    AddPanelLabel(P, "Label9", QStringLiteral("Mic Headroom"), 4, 6);
    FHeadroom250 = AddPanelControl<QComboBox>(P, "cbHeadroom250", 120, 4, 250);
    connect(FHeadroom250, &QComboBox::activated, this, [this] { CBHeadroom250Select(); });

    P = MakePanel("UOP_SubTypes", 30);
    AddPanelLabel(P, "Label10", QStringLiteral("Change Type:"), 4, 6);
    FSubTypes = AddPanelControl<QComboBox>(P, "cbSubTypes", 120, 4, 250);
    connect(FSubTypes, &QComboBox::activated, this, [this] { CBSubTypesSelect(); });

    P = MakePanel("UOP_PowerInfo", 30);
    FPowerInfo = AddPanelLabel(P, "lblPowerInfo", QString(), 4, 6);

    MakePanel("UOP_XMLOpt", 146)->resize(734, 146);
}

// ---- controller and unit

void TUnitOptionsFrm::SetController(Pxd_ns::TVAQEditCtrlOUnitBase* Controller) {
    if (Controller == FController)
        return;
    FNameEditor.reset();
    FLinkNameEditor.reset();
    FAdapter.SetController(nullptr);
    FController = Controller;
    if (FXMLFrame != nullptr)
        FXMLFrame->GetEditorContainer()->SetMaster(Controller);
    if (Controller != nullptr) {
        FNameEditor = std::make_unique<Vaqforms_ns::TECLabelEditGUIProvider>(FEditName, Controller);
        FLinkNameEditor = std::make_unique<Vaqforms_ns::TECLabelEditGUIProvider>(FLinkName, Controller);
        FAdapter.SetController(Controller);
    }
    UpdatePanels(SelectedUnit(), false);
}

Pxd_ns::IIOUnit* TUnitOptionsFrm::SelectedUnit() const {
    return FController != nullptr ? FController->GetSelectedUnit() : nullptr;
}

void TUnitOptionsFrm::SlaveUpdate(EC_ns::IVAQEditController* Master, uint32_t Reason) {
    VAQLog(LogUnitOptions, u"%s(%s)", u"TUnitOptionsFrm::DSSlave_Handle_OnUpdate",
           EC_ns::SlaveUpdateTraceText(GetClassName(), Reason, Master));
    if (!EC_ns::SlaveUpdateShowsAgain(Reason))
        return;
    if (auto* Units = dynamic_cast<Pxd_ns::TVAQEditCtrlOUnitBase*>(Master))
        UpdatePanels(Units->GetSelectedUnit(), false);
}

void TUnitOptionsFrm::UpdatePanels(Pxd_ns::IIOUnit* Unit, bool Force) {
    if (!Force && Unit == FUnit)
        return;
    FUnit = Unit;
    std::vector<UnicodeString> Listed;
    if (Unit != nullptr) {
        Bo_ns::TObjectsList Options(nullptr, u"UOP_List");
        Pxd_ns::TIOUnit::ListUnitPartOptions(Unit, u"UnitOptions", &Options);
        Listed = NamesOfList(Options);
    }
    ShowOptionPanels(UnitOptionPanels(Listed));
}

void TUnitOptionsFrm::DoEnable() {
    FPropertyFrame->move(0, 0);
    UpdatePanels(SelectedUnit(), true);
}

void TUnitOptionsFrm::DoDisable() {
    if (FXMLFrame != nullptr)
        FXMLFrame->DisableFrame();
    FUnit = nullptr;
}

void TUnitOptionsFrm::ShowXMLOptions(QWidget* Panel) {
    if (FXMLFrame == nullptr) {
        FXMLFrame = new TXMLGUIFrm(Panel, u"UnitXMLOptions", FController);
        FXMLFrame->SetGUIFrameName(u"GUI_FRAME_UNITOPTIONS");
        // The panel takes the height of the options it shows.
        FXMLFrame->GetEditorContainer()->OnAfterUpdate = [this,
                                                          Panel](Vaqobjecteditor_ns::TVAQEditorContainer* Editors) {
            const int32_t Content = Editors->GetContentHeight();
            const int32_t Height = Content > 0 ? Content + 10 : Content;
            if (Height >= 0 && Height != Panel->height()) {
                Panel->resize(Panel->width(), Height);
                FXMLFrame->resize(Panel->width(), Height);
                RestackOptionPanels();
            }
        };
    }
    FXMLFrame->setGeometry(0, 0, Panel->width(), Panel->height());
    FXMLFrame->show();
}

void TUnitOptionsFrm::OptionPanelShown(QWidget* Panel, bool Shown) {
    if (FXMLFrame == nullptr || Panel->objectName() != "UOP_XMLOpt")
        return;
    Vaqobjecteditor_ns::TVAQEditorContainer* Editors = FXMLFrame->GetEditorContainer();
    if (Shown) {
        Editors->SetMaster(FController);
        FXMLFrame->EnableFrame();
    } else {
        Editors->SetMaster(nullptr);
        FXMLFrame->DisableFrame();
    }
}

// ---- the panels

void TUnitOptionsFrm::InitOptionPanel(QWidget* Panel) {
    const QString Name = Panel->objectName();
    const bool Was = std::exchange(FFilling, true);
    Pxd_ns::TIOUnit* Own = Pxd_ns::TIOUnit::AsIOUnit(FUnit);
    Bo_ns::IVAQPropertyManager* Manager = UnitManagerOf(FUnit);
    if (Name == "UOP_Info") {
        UnicodeString TypeName;
        UnicodeString Description;
        if (Hwinfo_ns::IHWPartInfo* Part = Own != nullptr ? Hwinfo_ns::AsPartInfo(Own->GetPartInfo()) : nullptr) {
            TypeName = Part->GetName();
            Description = Part->GetDescription();
        }
        const auto [First, Second] = UnitInfoLines(FUnit != nullptr, TypeName, Description);
        FTypeLine->setText(ToQString(First));
        FDescriptionLine->setText(ToQString(Second));
        FTypeLine->adjustSize();
        FDescriptionLine->adjustSize();
        const int Right = FDescriptionLine->geometry().right() + 4;
        if (Right > Panel->width())
            Panel->resize(Right, Panel->height());
    } else if (Name == "UOP_Name" || Name == "UOP_LinkName") {
        QLineEdit* Edit = Name == "UOP_Name" ? FEditName : FLinkName;
        Vaqforms_ns::TECLabelEditGUIProvider* Editor = Name == "UOP_Name" ? FNameEditor.get() : FLinkNameEditor.get();
        // The label the unit was named with, as the unit browser's rows show it.
        const UnicodeString Label = Own != nullptr ? Own->GetName(false) : UnicodeString();
        if (Editor != nullptr)
            Editor->ShowLabel(Label);
        else
            Edit->setText(ToQString(Label));
    } else if (Name == "UOP_Location") {
        const QSignalBlocker Quiet(FLocation);
        Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
        if (FUnit != nullptr)
            Vaqforms_ns::FillGC_Items(FLocation, Manager, App != nullptr ? App->GetEditorContainerProvider() : nullptr,
                                      u"LocationID");
        else
            FLocation->clear();
    } else if (Name == "UOP_Mode") {
        FillModes();
    } else if (Name == "UOP_SubTypes") {
        FillSubTypes();
    } else if (Name == "UOP_DigiLevel") {
        FillLevelBox(FDigiLevel, true);
    } else if (Name == "UOP_AnalogLevel") {
        FillLevelBox(FAnalogLevel, false);
    } else if (Name == "UOP_Headroom250") {
        const QSignalBlocker Quiet(FHeadroom250);
        FHeadroom250->clear();
        if (FUnit != nullptr) {
            for (int32_t Value : MicHeadroomValues(UnitConst(FUnit, u"RESOURCE.CARD_HEADROOM_MAX", 0)))
                FHeadroom250->addItem(ToQString(Platform::Format(u"%d dB", Value)), Value);
            FHeadroom250->setCurrentIndex(
                FHeadroom250->findData(static_cast<int8_t>(UnitPropertyNumber(Manager, u"MaxLevelIn", 0))));
        }
    } else if (Name.startsWith("UOP_Headroom_")) {
        FillHeadroomN(Name.mid(13).toInt() - 1);
    } else if (Name == "UOP_XMLOpt") {
        ShowXMLOptions(Panel);
    } else if (Name == "UOP_Props") {
        Bo_ns::TObjectsList Properties;
        if (Own != nullptr)
            Pxd_ns::GetHWDBQueries().ListPartProperties(Own->GetPartInfo(), &Properties);
        FPropertyFrame->SetData(nullptr, &Properties);
        Panel->resize(Panel->width(), FPropertyFrame->RequiredHeight() + 5);
    } else if (Name == "UOP_PowerInfo") {
        std::optional<TPowerFigures> Figures;
        int32_t Rest = 0;
        int32_t Use = 0;
        int32_t Capacity = 0;
        if (Own != nullptr && Own->GetPower48VInfo(Rest, Use, Capacity))
            Figures = TPowerFigures{Capacity, Use, Rest};
        FPowerInfo->setText(ToQString(PowerInfoText(FUnit != nullptr, Figures)));
        FPowerInfo->adjustSize();
    }
    FFilling = Was;
}

void TUnitOptionsFrm::FillModes() {
    const QSignalBlocker Quiet(FModesBox);
    FModesBox->clear();
    FModes.clear();
    Pxd_ns::TIOUnit* Own = Pxd_ns::TIOUnit::AsIOUnit(FUnit);
    if (Own == nullptr || FController == nullptr)
        return;
    // The controller lists the modes the unit may take.
    Bo_ns::TObjectsList Modes(nullptr, u"FModesList");
    FController->FilterUnitModes(&Modes);
    int Selected = -1;
    for (const Bo_ns::TListObject& Mode : Modes) {
        Hwinfo_ns::IHWPartMode* Record = Hwinfo_ns::AsPartMode(Mode.GetObject<Hwinfo_ns::IHWInfo>());
        // The controller's list flags a mode that reduces channels in the entry's tag.
        const bool Reduces = Mode.tag != 0;
        if (Record != nullptr &&
            (Record->GetActiveFctBlockBits() & Record->GetBitFilter()) == (Own->GetModeBits() & Record->GetBitFilter()))
            Selected = static_cast<int>(FModes.size());
        FModes.emplace_back(Record, Reduces);
        // The entry's name, else its record's.
        UnicodeString Name = Mode.GetName();
        Bo_ns::IVAQPropertyManager* Properties = Mode.GetObject<Hwinfo_ns::IHWInfo>() != nullptr
                                                     ? Mode.GetObject<Hwinfo_ns::IHWInfo>()->GetPropertyManagerIntf()
                                                     : nullptr;
        if (Name.empty() && Properties != nullptr)
            Name = Properties->GetPropText(u"Name", nullptr, u"");
        FModesBox->addItem(ToQString(UnitModeText(Name, Reduces)));
    }
    FModesBox->setCurrentIndex(Selected);
}

void TUnitOptionsFrm::FillSubTypes() {
    const QSignalBlocker Quiet(FSubTypes);
    FSubTypes->clear();
    FTypes.clear();
    Pxd_ns::TIOUnit* Own = Pxd_ns::TIOUnit::AsIOUnit(FUnit);
    if (Own == nullptr)
        return;
    Hwinfo_ns::IHWDBQueries& Queries = Pxd_ns::GetHWDBQueries();
    Bo_ns::TObjectsList Replacements(nullptr, u"UOP_Types");
    Pxd_ns::TIOUnit::ListUnitPartOptions(FUnit, u"ReplacableBy", &Replacements);
    // The item filter the controller applies to its parts (the application's "ItemFilter").
    Queries.FilterByItemStatus(&Replacements, FController != nullptr ? FController->GetItemFilter() : 1);
    for (const Bo_ns::TListObject& Entry : Replacements)
        FTypes.emplace_back(static_cast<int32_t>(Entry.id), static_cast<int32_t>(Entry.tag));
    Hwinfo_ns::IHWPartInfo* OwnPart = Hwinfo_ns::AsPartInfo(Own->GetPartInfo());
    const int32_t OwnType = static_cast<int32_t>(Own->GetPartNumber());
    int32_t BaseMode = UnitConst(FUnit, u"Resource.TypeBaseMode", Pxd_ns::TIOUnit::UndefinedConstant);
    if (BaseMode == Pxd_ns::TIOUnit::UndefinedConstant)
        BaseMode = OwnPart != nullptr ? OwnPart->GetDefaultMode() : 0;
    const std::pair<int32_t, int32_t> OwnPair{OwnType, BaseMode};
    if (std::find(FTypes.begin(), FTypes.end(), OwnPair) == FTypes.end())
        FTypes.push_back(OwnPair);
    int Selected = -1;
    for (const auto& [Type, Mode] : FTypes) {
        Hwinfo_ns::IHWPartInfo* Part = Hwinfo_ns::AsPartInfo(Queries.GetPartInfo(Type));
        const UnicodeString Name = Part != nullptr ? Part->GetName() : Platform::Format(u"%d", Type);
        const UnicodeString Description = Part != nullptr ? Part->GetDescription() : UnicodeString();
        if (std::pair{Type, Mode} == OwnPair)
            Selected = FSubTypes->count();
        FSubTypes->addItem(ToQString(UnitSubTypeText(Name, Description)));
    }
    FSubTypes->setCurrentIndex(Selected);
    int Widest = FSubTypes->width();
    for (int I = 0; I < FSubTypes->count(); ++I)
        Widest = std::max(Widest, FSubTypes->fontMetrics().horizontalAdvance(FSubTypes->itemText(I)) + 30);
    FSubTypes->view()->setMinimumWidth(Widest);
}

void TUnitOptionsFrm::FillLevelBox(QComboBox* Box, bool Digital) {
    const QSignalBlocker Quiet(Box);
    Box->clear();
    Pxd_ns::TIOUnit* Own = Pxd_ns::TIOUnit::AsIOUnit(FUnit);
    std::vector<int32_t> Types;
    const std::vector<Pxd_ns::TIOChannel*> Channels = ChannelsOfTypes(Own,
                                                                      FController == nullptr ? nullptr
                                                                      : Digital ? FController->GetDigitalSignalTypes()
                                                                                : FController->GetAnalogSignalTypes(),
                                                                      Types);
    if (Digital) {
        const bool Note = !Channels.empty() && (Channels[0]->GetIOType() == 49 || Channels[0]->GetIOType() == 50);
        FDigiNote->setVisible(Note);
        Box->parentWidget()->resize(Box->parentWidget()->width(), Note ? 70 : 30);
    }
    if (Channels.empty()) {
        Box->setEditable(true);
        Box->setEditText(QStringLiteral("(no such channel)"));
        Box->lineEdit()->setReadOnly(true);
        return;
    }
    Box->setEditable(false);
    Pxd_ns::TIOChannel* First = Channels[0];
    const TUnitLevelList List = UnitLevelList(Own->IsHeadroomMixed(Types), First->GetPropValue<int8_t>(u"Headroom"));
    for (int32_t Value : List.Values)
        Box->addItem(Value == VariousLevel ? QStringLiteral("(various)")
                                           : ToQString(Own->GetLevelText(First, Value, nullptr, nullptr)),
                     Value);
    Box->setCurrentIndex(Box->findData(List.Selected));
}

void TUnitOptionsFrm::FillHeadroomN(int32_t Index) {
    if (Index < 0 || Index >= 4 || FUnit == nullptr)
        return;
    Bo_ns::TObjectsList Entries(nullptr, u"UOP_Headroom");
    Pxd_ns::TIOUnit::ListUnitPartOptions(FUnit, Platform::Format(u"UNIT_PROP_HEADROOM_%d", Index + 1).c_str(),
                                         &Entries);
    const std::optional<TUnitHeadroomSpec> Spec = ParseUnitHeadroom(NamesOfList(Entries));
    // A list too short to say what to show leaves the panel as it is.
    if (!Spec)
        return;
    // The label, unit and property name are the database's texts of the keys the list names.
    FHeadroomNames[Index] = HWDBDisplayText(Spec->PropertyKey);
    FHeadroomLabels[Index]->setText(ToQString(HWDBDisplayText(Spec->LabelKey)));
    QComboBox* Box = FHeadroomBoxes[Index];
    const QSignalBlocker Quiet(Box);
    Box->clear();
    if (Spec->ValueListKind == 1 || Spec->ValueListKind == 2) {
        Bo_ns::TObjectsList Values(nullptr, u"UOP_HeadroomValues");
        if (Spec->ValueListKind == 1)
            Pxd_ns::GetHWDBQueries().KeyTerms(Spec->ValueList, &Values);
        else
            Pxd_ns::TIOUnit::ListUnitPartOptions(FUnit, Spec->ValueList.c_str(), &Values);
        for (const Bo_ns::TListObject& Value : Values)
            Box->addItem(ToQString(HWDBDisplayText(Value.GetName())), static_cast<int32_t>(Value.id));
    } else {
        const UnicodeString Unit = HWDBDisplayText(Spec->UnitKey);
        for (int32_t Value : LevelValues(Spec->Lowest, Spec->Highest))
            Box->addItem(ToQString(Platform::Format(u"%d %s", Value, Unit)), Value);
    }
    Bo_ns::IVAQPropertyManager* Manager = UnitManagerOf(FUnit);
    const UnicodeString& Property = FHeadroomNames[Index];
    const int32_t Present =
        Manager != nullptr && Manager->HasProperty(Property) ? Manager->GetPropValue<int8_t>(Property) : 1;
    Box->setCurrentIndex(Box->findData(Present));
}

// ---- the handlers

template <class T>
void TUnitOptionsFrm::WriteProperty(const UnicodeString& Name, T Value) {
    if (FFilling || FUnit == nullptr || FController == nullptr)
        return;
    EC_ns::TVAQEditControllerBase::SetProperty<T>(FController, Value, Name, nullptr, UnicodeString());
}

void TUnitOptionsFrm::CBLocationSelect() {
    if (FUnit == nullptr)
        return;
    WriteProperty<Bo_ns::IVAQClass*>(u"LocationID", Vaqforms_ns::GC_ItemObject(FLocation, FLocation->currentIndex()));
}

void TUnitOptionsFrm::CBHeadroom250Select() {
    if (FHeadroom250->currentIndex() < 0)
        return;
    WriteProperty<int8_t>(u"MaxLevelIn", static_cast<int8_t>(FHeadroom250->currentData().toInt()));
}

void TUnitOptionsFrm::CBHeadroomNSelect(int32_t Index) {
    QComboBox* Box = FHeadroomBoxes[Index];
    if (Box->currentIndex() < 0 || FHeadroomNames[Index].empty())
        return;
    WriteProperty<int8_t>(FHeadroomNames[Index], static_cast<int8_t>(Box->currentData().toInt()));
}

void TUnitOptionsFrm::CBDigiLevelSelect() {
    if (FFilling || FUnit == nullptr || FController == nullptr || FDigiLevel->currentIndex() < 0)
        return;
    FController->SetDigitalLevel(FDigiLevel->currentData().toInt());
}

void TUnitOptionsFrm::CBAnalogLevelSelect() {
    if (FFilling || FUnit == nullptr || FController == nullptr || FAnalogLevel->currentIndex() < 0)
        return;
    FController->SetAnalogLevel(FAnalogLevel->currentData().toInt());
}

void TUnitOptionsFrm::CBModesSelect() {
    const int Index = FModesBox->currentIndex();
    if (FFilling || FUnit == nullptr || FController == nullptr || Index < 0 || Index >= static_cast<int>(FModes.size()))
        return;
    const auto [Record, Reduces] = FModes[static_cast<size_t>(Index)];
    if (Reduces &&
        Vaqinfo_ns::InfoFormatter().DisplayMessage(ReduceChannelsQuestion, ReduceChannelsText, u"YN") != AnswerYes) {
        // Declined: the unit stays, and so does the shown mode.
        FillModes();
        return;
    }
    FController->SetUnitMode(FUnit, Record != nullptr ? Record->GetActiveFctBlockBits() : 1,
                             Record != nullptr ? Record->GetBitFilter() : 1);
}

void TUnitOptionsFrm::CBSubTypesSelect() {
    const int Index = FSubTypes->currentIndex();
    if (FFilling || FUnit == nullptr || FController == nullptr || Index < 0 || Index >= static_cast<int>(FTypes.size()))
        return;
    const auto [Type, Mode] = FTypes[static_cast<size_t>(Index)];
    Bo_ns::TObjectsList Text;
    Pxd_ns::GetHWDBQueries().KeyTerms(u"MSGID_WARN_SUBTYPECHANGE", &Text);
    const UnicodeString Question = Text.empty() ? UnicodeString(u"MSGID_WARN_SUBTYPECHANGE") : Text.begin()->GetName();
    if (Vaqinfo_ns::InfoFormatter().DisplayMessage(SubTypeQuestion, Question, u"YN") != AnswerYes) {
        FillSubTypes();
        return;
    }
    const auto ModeID = static_cast<uint32_t>(Mode);
    if (FController->SetUnitTypeAndMode(static_cast<uint32_t>(Type), &ModeID))
        FController->RefreshGUI();
}

void TUnitOptionsFrm::EditNameEnter(QLineEdit* Edit) {
    Edit->selectAll();
}

} // namespace Plexor_ns
