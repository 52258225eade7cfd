// The wizard's "Monitoring" page.
#include "Plexor/WizardFrms/Qt/WizPXMonitoring.h"

#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Platform/Format.h"
#include "Plexor/WizardFrms/Core/WizardPageRules.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Wizardfrms_ns {

using Vaqobjecteditor_ns::TVAQAudioLink;
using Vaqobjecteditor_ns::TVAQLogicLink;

namespace {

QString Q(const UnicodeString& Text) {
    return QString::fromStdU16String(Text);
}

QString Hint(const char16_t* Key) {
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    return Port != nullptr ? Q(Port->GetTextSetting(Key)) : QString();
}

// The "..." button that picks for the field, named from the button table.
QPushButton* SourceButton(QWidget* Parent, const UnicodeString& FieldName, const char16_t* HintKey) {
    for (const auto& [Button, Link] : MonitoringButtonLinks())
        if (Link == FieldName) {
            auto* Made = new QPushButton(QStringLiteral("..."), Parent);
            Made->setObjectName(Q(Button));
            Made->setFixedWidth(22);
            Made->setToolTip(Hint(HintKey));
            return Made;
        }
    return nullptr;
}

template <class T>
T* Named(QWidget* Parent, const UnicodeString& Name, const char16_t* HintKey) {
    auto* Control = new T(Parent);
    Control->setObjectName(Q(Name));
    Control->setToolTip(Hint(HintKey));
    return Control;
}

QCheckBox* Box(QWidget* Parent, const UnicodeString& Name, const QString& Caption, const char16_t* HintKey) {
    auto* Made = Named<QCheckBox>(Parent, Name, HintKey);
    Made->setText(Caption);
    return Made;
}

// A link field with its "..." button in a row of the grid.
template <class T>
void AddLink(QGridLayout* Grid, int Row, int Column, const UnicodeString& Name, const char16_t* FieldHint,
             const char16_t* ButtonHint) {
    QWidget* Parent = Grid->parentWidget();
    auto* Field = Named<T>(Parent, Name, FieldHint);
    Field->setMinimumWidth(120);
    Grid->addWidget(Field, Row, Column);
    if (QPushButton* Button = SourceButton(Parent, Name, ButtonHint))
        Grid->addWidget(Button, Row, Column + 1);
}

// The outputs of the talkback table: the data's name and the caption of its row.
struct TOutput {
    const char16_t* Name;
    const char* Caption;
};
constexpr TOutput Outputs[] = {{u"HP1", "MON1 HP"},  {u"SPK1", "MON1 SPK"}, {u"HP2", "MON2 HP"}, {u"SPK2", "MON2 SPK"},
                               {u"TBSPK", "TB SPK"}, {u"MON3", "MON3"},     {u"MON4", "MON4"}};

QWidget* MakeMainOptions(QWidget* Parent) {
    auto* Panel = new QWidget(Parent);
    Panel->setObjectName(QStringLiteral("PanelMainOptions"));
    auto* Outer = new QVBoxLayout(Panel);
    Outer->setContentsMargins(4, 4, 4, 4);
    auto* Header = new QWidget(Panel);
    auto* HeaderGrid = new QGridLayout(Header);
    HeaderGrid->setContentsMargins(0, 0, 0, 0);
    HeaderGrid->addWidget(new QLabel(QStringLiteral("Incoming Talkback 1"), Header), 0, 1);
    HeaderGrid->addWidget(new QLabel(QStringLiteral("Incoming Talkback 2"), Header), 0, 2);
    Outer->addWidget(Header);
    for (const TOutput& Output : Outputs) {
        auto* Row = new QWidget(Panel);
        Row->setObjectName(Q(Platform::Format(u"Panel_%s", UnicodeString(Output.Name))));
        auto* Grid = new QGridLayout(Row);
        Grid->setContentsMargins(0, 2, 0, 2);
        Grid->addWidget(new QLabel(QString::fromLatin1(Output.Caption), Row), 0, 0, 2, 1);
        for (int Talk = 1; Talk <= 2; ++Talk) {
            const int Column = 1 + (Talk - 1) * 5;
            const UnicodeString Base(Output.Name);
            Grid->addWidget(new QLabel(QStringLiteral("Source"), Row), 0, Column);
            AddLink<TVAQAudioLink>(Grid, 0, Column + 1, Platform::Format(u"%s_SOURCE%d", Base, Talk),
                                   u"STR_MON_SPK_SOURCE", u"STR_MON_SOURCE_SELECT");
            Grid->addWidget(new QLabel(QStringLiteral("Condition"), Row), 1, Column);
            AddLink<TVAQLogicLink>(Grid, 1, Column + 1, Platform::Format(u"%s_COND%d", Base, Talk), u"STR_MON_COND",
                                   u"STR_MON_COND_SELECT");
            Grid->addWidget(
                Box(Row, Platform::Format(u"%s_TALK%d_DIM1", Base, Talk), QStringLiteral("MON1 DIM"), u"STR_MON_DIM1"),
                0, Column + 3);
            Grid->addWidget(
                Box(Row, Platform::Format(u"%s_TALK%d_DIM2", Base, Talk), QStringLiteral("MON2 DIM"), u"STR_MON_DIM2"),
                1, Column + 3);
        }
        Outer->addWidget(Row);
    }
    Outer->addStretch(1);
    return Panel;
}

// A panel of the name with a grid and its captions, each at its row and column.
struct TCaption {
    const char* Text;
    int Row, Column;
};
QGridLayout* CaptionedGrid(QWidget* Parent, const char* Name, std::initializer_list<TCaption> Captions) {
    auto* Panel = new QWidget(Parent);
    Panel->setObjectName(QString::fromLatin1(Name));
    auto* Grid = new QGridLayout(Panel);
    Grid->setContentsMargins(4, 4, 4, 4);
    for (const TCaption& Caption : Captions)
        Grid->addWidget(new QLabel(QString::fromLatin1(Caption.Text), Panel), Caption.Row, Caption.Column);
    return Grid;
}

QWidget* MakeCueOptions(QWidget* Parent) {
    QGridLayout* Grid = CaptionedGrid(Parent, "PanelCueOptions", {{"Cue", 0, 0}, {"Split", 0, 1}, {"Add", 0, 2}});
    QWidget* Panel = Grid->parentWidget();
    const std::pair<const char16_t*, const char*> CueRows[] = {
        {u"SPK1", "MON1 SPK"}, {u"HP1", "MON1 HP"}, {u"TBSPK", "TB SPK"}};
    int Row = 1;
    for (const auto& [Name, Caption] : CueRows) {
        const UnicodeString Base(Name);
        Grid->addWidget(new QLabel(QString::fromLatin1(Caption), Panel), Row, 0);
        if (Base != u"TBSPK")
            Grid->addWidget(Box(Panel, Base + u"_CUESPLIT", QString(), u"STR_MON_CUESPLIT"), Row, 1);
        Grid->addWidget(Box(Panel, Base + u"_CUETO", QString(), u"STR_MON_CUEADD"), Row, 2);
        ++Row;
    }
    Grid->addWidget(new QLabel(QStringLiteral("DIM Conditions"), Panel), Row, 0);
    {
        auto* Links = new QWidget(Panel);
        auto* LinkGrid = new QGridLayout(Links);
        LinkGrid->setContentsMargins(0, 0, 0, 0);
        AddLink<TVAQLogicLink>(LinkGrid, 0, 0, u"SPK1_DIM", u"STR_MON_SPK_DIM_COND", u"STR_MON_SPK_DIM_COND_SELECT");
        AddLink<TVAQLogicLink>(LinkGrid, 0, 2, u"SPK2_DIM", u"STR_MON_SPK_DIM_COND", u"STR_MON_SPK_DIM_COND_SELECT");
        Grid->addWidget(Links, Row++, 1, 1, 3);
    }
    Grid->addWidget(new QLabel(QStringLiteral("MUTE Condition"), Panel), Row, 0);
    {
        auto* Links = new QWidget(Panel);
        auto* LinkGrid = new QGridLayout(Links);
        LinkGrid->setContentsMargins(0, 0, 0, 0);
        AddLink<TVAQLogicLink>(LinkGrid, 0, 0, u"SPK1_MUTE", u"STR_MON_SPK_MUTE_COND", u"STR_MON_SPK_MUTE_COND_SELECT");
        Grid->addWidget(Links, Row++, 1, 1, 3);
    }
    for (const char16_t* Name : {u"SPK1_BUS1_DIM1", u"SPK1_BUS2_DIM1", u"SPK2_BUS1_DIM2", u"SPK2_BUS2_DIM2"}) {
        const UnicodeString Text(Name);
        const QString Caption = Text.find(u"BUS1") != UnicodeString::npos ? QStringLiteral("Talk 1 to Bus active")
                                                                          : QStringLiteral("Talk 2 to Bus active");
        Grid->addWidget(Box(Panel, Text, Caption, u"STR_MON_DIM1"), Row++, 0, 1, 3);
    }
    return Panel;
}

QWidget* MakeMonoOptions(QWidget* Parent) {
    QGridLayout* Grid = CaptionedGrid(Parent, "PanelMono", {{"Monitor", 0, 0}, {"is", 1, 0}, {"Mono", 2, 0}});
    QWidget* Panel = Grid->parentWidget();
    for (int Number = 1; Number <= 4; ++Number) {
        Grid->addWidget(new QLabel(QStringLiteral("MON%1").arg(Number), Panel), 0, Number);
        Grid->addWidget(Box(Panel, Platform::Format(u"MON%d_MONO", Number), QString(), u"STR_MON_STEREO"), 2, Number);
    }
    return Panel;
}

// The page's control of the name and kind, or null (the link fields have no meta object of their own: the kind is
// checked by the language).
template <class T>
T* ControlNamed(const QWidget& Page, const UnicodeString& Name) {
    return dynamic_cast<T*>(Page.findChild<QWidget*>(Q(Name)));
}

template <class T>
std::vector<T*> ControlsOf(const QWidget& Page) {
    std::vector<T*> Found;
    for (QWidget* Each : Page.findChildren<QWidget*>())
        if (auto* Control = dynamic_cast<T*>(Each))
            Found.push_back(Control);
    return Found;
}

bool HasAudio(TVAQAudioLink* Field) {
    return Field != nullptr && Field->GetLink() != nullptr && Field->GetLink()->IsSet();
}

bool HasLogic(TVAQLogicLink* Field) {
    return Field != nullptr && Field->GetLogicID() != nullptr && Field->GetLogicID()->IsAssigned();
}

void ShowColour(QWidget& Field, bool Missing) {
    QPalette Palette = Field.palette();
    Palette.setColor(QPalette::Base, TPXWizardBase::LinkColour(!Missing));
    Field.setPalette(Palette);
}

} // namespace

TWizPXMonitoringFrm::TWizPXMonitoringFrm(QWidget* Owner) : TPXWizardBase(Owner, MonitoringPageClassName) {
    resize(900, 700);
    auto* Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    auto* Scroll = new QScrollArea(this);
    Scroll->setObjectName(QStringLiteral("ScrollBox1"));
    Scroll->setWidgetResizable(true);
    Scroll->setFrameShape(QFrame::NoFrame);
    Outer->addWidget(Scroll);
    // The content is placed by hand: the main options' height comes from the data, the additional options below.
    FContent = new QWidget;
    FContent->setObjectName(QStringLiteral("MonitoringContent"));
    auto* Talkback = new QGroupBox(QStringLiteral("Talkback Options"), FContent);
    Talkback->setObjectName(QStringLiteral("GroupBoxTalkback"));
    auto* TalkbackLayout = new QVBoxLayout(Talkback);
    FMainOptions = MakeMainOptions(Talkback);
    TalkbackLayout->addWidget(FMainOptions);
    Talkback->move(4, 4);
    QWidget* Cue = MakeCueOptions(FContent);
    QWidget* Mono = MakeMonoOptions(FContent);

    FAdditional = new QGroupBox(QStringLiteral(" Additional Options "), FContent);
    FAdditional->setObjectName(QStringLiteral("GroupBox3"));
    auto* Row = new QHBoxLayout(FAdditional);
    Row->addWidget(new QLabel(QStringLiteral("Potentiometer Default Value: "), FAdditional));
    FEditDefault = new QLineEdit(QStringLiteral("0"), FAdditional);
    FEditDefault->setObjectName(QStringLiteral("EditDefault"));
    FEditDefault->setMaxLength(4);
    FEditDefault->setFixedWidth(48);
    Row->addWidget(FEditDefault);
    FUpDown = new QSpinBox(FAdditional);
    FUpDown->setObjectName(QStringLiteral("UDDefault"));
    FUpDown->setRange(CueSplitMinimum, CueSplitMaximum);
    FUpDown->setValue(0);
    FUpDown->setFixedWidth(18);
    FUpDown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    Row->addWidget(FUpDown);
    Row->addWidget(new QLabel(QStringLiteral("(-101...0dB)"), FAdditional));
    Row->addWidget(new QLabel(QStringLiteral("MON1 CUESPLIT"), FAdditional));
    Row->addStretch(1);
    // The up-down steps the edit; the edit's text is what is written.
    QObject::connect(FUpDown, &QSpinBox::valueChanged, this, [this](int Value) {
        if (FEditDefault->text() != QString::number(Value))
            FEditDefault->setText(QString::number(Value));
    });
    QObject::connect(FEditDefault, &QLineEdit::textChanged, this, [this] { EditDefaultChange(); });

    // Talkback options on the left, the cue and mono panels beside it.
    Talkback->adjustSize();
    FMainOptions->setFixedHeight(DesignMainOptionsHeight);
    Talkback->adjustSize();
    Cue->adjustSize();
    Mono->adjustSize();
    Cue->move(Talkback->x() + Talkback->width() + 8, 4);
    Mono->move(Cue->x(), Cue->y() + Cue->height() + 8);
    PlaceAdditionalOptions();
    Scroll->setWidget(FContent);
}

TWizPXMonitoringFrm::~TWizPXMonitoringFrm() {
    BeforeDestruction();
}

QWidget* TWizPXMonitoringFrm::GetLinkOfButton(QAbstractButton* Button) {
    if (Button == nullptr)
        return nullptr;
    const UnicodeString Link = MonitoringLinkOfButton(UnicodeString(Button->objectName().toStdU16String()));
    return Link.empty() ? nullptr : findChild<QWidget*>(Q(Link));
}

void TWizPXMonitoringFrm::PlaceAdditionalOptions() {
    // The group sits 10 pixels below the main options, in the content's coordinates.
    const QPoint Below = FMainOptions->mapTo(FContent, QPoint(0, FMainOptions->height()));
    FAdditional->adjustSize();
    FAdditional->move(4, Below.y() + 10);
    int Right = 0, Bottom = 0;
    for (QWidget* Child : FContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        Right = std::max(Right, Child->geometry().right());
        Bottom = std::max(Bottom, Child->geometry().bottom());
    }
    FContent->setMinimumSize(Right + 8, Bottom + 8);
}

void TWizPXMonitoringFrm::ApplyHideList(uint8_t WizMode) {
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    std::vector<UnicodeString> Names;
    if (Port == nullptr || !Port->GetKeyTermNames(Platform::Format(u"WIZMODE%d_HIDE_MONITOR_CONTROLS", WizMode), Names))
        return;
    // Names are matched without regard to case, as the database keeps them; only the page's own controls are
    // hidden: the page itself, or a name that matches nothing, is left alone.
    const QList<QWidget*> Controls = findChildren<QWidget*>();
    for (const UnicodeString& Name : Names) {
        if (Name.empty())
            continue;
        const QString Wanted = Q(Name);
        for (QWidget* Control : Controls)
            if (Control->objectName().compare(Wanted, Qt::CaseInsensitive) == 0)
                Control->hide();
    }
}

void TWizPXMonitoringFrm::ApplyMainOptionsHeight(uint8_t WizMode) {
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(WizardDevice());
    const int32_t Constant =
        Object != nullptr ? Object->GetConst(Platform::Format(u"$WizardType.WIZMODE%d_MainOptions_Height", WizMode),
                                             nullptr, NoConstValue, 0)
                          : NoConstValue;
    FMainOptions->setFixedHeight(MainOptionsHeight(Constant, DesignMainOptionsHeight));
    if (QWidget* Group = FMainOptions->parentWidget())
        Group->adjustSize();
    PlaceAdditionalOptions();
}

void TWizPXMonitoringFrm::DoEnable() {
    FetchWizardDevice();
    Pxd_ns::IBaseDevice* Device = WizardDevice();
    if (Device == nullptr)
        return;
    uint8_t WizMode = 1;
    if (auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(Device)) {
        Bo_ns::TVAQPropertyData Value;
        if (Object->AsPropertyManager()->GetPropData(u"WizMode", Value))
            WizMode = uint8_t(Value.AsInt32());
    }
    ApplyHideList(WizMode);
    ApplyMainOptionsHeight(WizMode);
    LoadBoundControls();
    FLoading = true;
    EditDefaultChange();
    FLoading = false;
}

int32_t TWizPXMonitoringFrm::StoredCueSplit() const {
    Pxd_ns::IWizardData* Data = WizardData();
    Pxd_ns::IPXObject* Object = Data != nullptr ? Data->GetPXObject() : nullptr;
    int32_t Stored = 1;
    Bo_ns::TVAQPropertyData Value;
    if (Object != nullptr && Object->AsPropertyManager()->GetPropData(u"CUESPLIT_POT_VALUE", Value))
        Stored = int8_t(uint8_t(Value.AsInt32() & 0xFF));
    return ShownCueSplit(Stored);
}

void TWizPXMonitoringFrm::EditDefaultChange() {
    Pxd_ns::TEditControllerWizard* Controller = WizardController();
    if (Controller == nullptr || Controller->GetEditMode() != EC_ns::cmEdit)
        return;
    const THandlerScope Scope(*this);
    if (FLoading) {
        const int32_t Shown = StoredCueSplit();
        const QSignalBlocker QuietEdit(FEditDefault);
        const QSignalBlocker QuietUpDown(FUpDown);
        FEditDefault->setText(QString::number(Shown));
        FUpDown->setValue(Shown);
        return;
    }
    const int32_t Value = CueSplitOfText(UnicodeString(FEditDefault->text().toStdU16String()));
    {
        const QSignalBlocker QuietUpDown(FUpDown);
        FUpDown->setValue(Value);
    }
    // A keystroke that changes nothing leaves no undo step.
    if (Value == StoredCueSplit())
        return;
    EC_ns::TVAQEditControllerBase::SetProperty<int32_t>(Controller, Value, u"CUESPLIT_POT_VALUE");
}

void TWizPXMonitoringFrm::AfterLoadControls() {
    for (TVAQAudioLink* Field : ControlsOf<TVAQAudioLink>(*this))
        AfterAudioLinkChange(Field);
    for (TVAQLogicLink* Field : ControlsOf<TVAQLogicLink>(*this))
        AfterLogicLinkChange(Field);
}

void TWizPXMonitoringFrm::AfterAudioLinkChange(TVAQAudioLink* Field) {
    if (Field == nullptr)
        return;
    const UnicodeString PartnerName = ConditionOfSource(UnicodeString(Field->objectName().toStdU16String()));
    if (PartnerName.empty())
        return;
    if (auto* Condition = ControlNamed<TVAQLogicLink>(*this, PartnerName))
        ShowColour(*Condition, PartnerMissing(HasAudio(Field), HasLogic(Condition)));
}

void TWizPXMonitoringFrm::AfterLogicLinkChange(TVAQLogicLink* Field) {
    if (Field == nullptr)
        return;
    const UnicodeString Name(Field->objectName().toStdU16String());
    const UnicodeString PartnerName = SourceOfCondition(Name);
    if (PartnerName.empty())
        return;
    const bool Valid = HasLogic(Field);
    if (auto* Source = ControlNamed<TVAQAudioLink>(*this, PartnerName))
        ShowColour(*Source, PartnerMissing(Valid, HasAudio(Source)));
    const std::vector<UnicodeString> Dims = DimResetNames(Name);
    if (Dims.size() != 2)
        return;
    auto* Dim1 = ControlNamed<QCheckBox>(*this, Dims[0]);
    auto* Dim2 = ControlNamed<QCheckBox>(*this, Dims[1]);
    if (Dim1 != nullptr && Dim2 != nullptr) {
        Dim1->setEnabled(Valid);
        Dim2->setEnabled(Valid);
    }
}

} // namespace Wizardfrms_ns
