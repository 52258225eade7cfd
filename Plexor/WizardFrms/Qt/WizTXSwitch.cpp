// The wizard's "On Air Switch" page.
#include "Plexor/WizardFrms/Qt/WizTXSwitch.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/WizardFrms/Core/WizardPageRules.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QBitmap>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The resources of a static library are registered by hand, outside any namespace.
static void InitWizardPageResources() {
    Q_INIT_RESOURCE(wizardpages);
}

namespace Wizardfrms_ns {

using Vaqobjecteditor_ns::TVAQAudioLink;
using Vaqobjecteditor_ns::TVAQLogicLink;

namespace {

QString TxText(const UnicodeString& Text) {
    return QString::fromStdU16String(Text);
}

QString TxHint(const UnicodeString& Key) {
    Pxd_ns::IPXHWDBPort* Port = Pxd_ns::GetHWDBPort();
    return Port != nullptr ? TxText(Port->GetTextSetting(Key)) : QString();
}

// A field of the diagram: its name, its caption's label and the place of the caption (the field and its button sit
// below it).
struct TSwitchField {
    const char16_t* Name;
    const char* Label;
    const char* Caption;
    QPoint At;
};
constexpr int FieldWidth = 150;
const TSwitchField SwitchFields[] = {
    {u"SOURCE1L", "Label5", "Source 1 L", {24, 4}},   {u"SOURCE1R", "Label8", "Source 1 R", {24, 34}},
    {u"SOURCE2L", "Label6", "Source 2 L", {24, 104}}, {u"SOURCE2R", "Label7", "Source 2 R", {24, 134}},
    {u"SOURCE3L", "Label9", "Source 3 L", {24, 204}}, {u"SOURCE3R", "Label10", "Source 3 R", {24, 234}},
    {u"SOURCE2Cond", nullptr, nullptr, {300, 98}},    {u"SOURCE3Cond", nullptr, nullptr, {420, 148}},
};

} // namespace

QPixmap TxSwitchDiagram() {
    InitWizardPageResources();
    QPixmap Picture(QStringLiteral(":/wizard/onair_switch.png"));
    // The diagram's white shows the page's background.
    if (!Picture.isNull())
        Picture.setMask(Picture.createMaskFromColor(QColor(0xFF, 0xFF, 0xFF), Qt::MaskInColor));
    return Picture;
}

TWizTXSwitchFrm::TWizTXSwitchFrm(QWidget* Owner) : TPXWizardBase(Owner, TxSwitchPageClassName) {
    resize(803, 644);
    auto* Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(448);
    auto* Panel1Layout = new QVBoxLayout(Panel1);
    Panel1Layout->setContentsMargins(5, 5, 5, 5);
    auto* Group = new QGroupBox(Panel1);
    Group->setObjectName(QStringLiteral("GroupBox1"));
    auto* GroupLayout = new QVBoxLayout(Group);
    auto* Scroll = new QScrollArea(Group);
    Scroll->setObjectName(QStringLiteral("ScrollBox1"));
    Scroll->setFrameShape(QFrame::NoFrame);
    GroupLayout->addWidget(Scroll);
    Panel1Layout->addWidget(Group);
    Outer->addWidget(Panel1);

    auto* Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedSize(761, 409);
    auto* Title = new QLabel(QStringLiteral("On Air Switch"), Panel2);
    Title->setObjectName(QStringLiteral("Label11"));
    Title->move(540, 60);
    FImage = new QLabel(Panel2);
    FImage->setObjectName(QStringLiteral("Image1"));
    FImage->setGeometry(46, 60, 669, 300);
    FImage->setScaledContents(false);
    FImage->setAttribute(Qt::WA_TranslucentBackground);
    FImage->setPixmap(TxSwitchDiagram());
    for (const TSwitchField& Field : SwitchFields) {
        const UnicodeString Name(Field.Name);
        const bool IsCondition = Name.ends_with(u"Cond");
        QWidget* Link = IsCondition ? static_cast<QWidget*>(new TVAQLogicLink(Panel2))
                                    : static_cast<QWidget*>(new TVAQAudioLink(Panel2));
        Link->setObjectName(TxText(Name));
        const UnicodeString HintKey = IsCondition ? u"STR_TXSWITCH_COND" + Name.substr(6, 1) : u"STR_TXSWITCH_" + Name;
        Link->setToolTip(TxHint(HintKey));
        const QPoint At = Field.At + QPoint(FImage->x(), FImage->y());
        if (Field.Label != nullptr) {
            auto* Label = new QLabel(QString::fromLatin1(Field.Caption), Panel2);
            Label->setObjectName(QString::fromLatin1(Field.Label));
            Label->move(At.x() - 68, At.y() + 4);
        }
        Link->setGeometry(At.x(), At.y(), FieldWidth, 22);
        auto* Button = new QPushButton(QStringLiteral("..."), Panel2);
        Button->setObjectName(QStringLiteral("btn_") + TxText(Name));
        Button->setGeometry(At.x() + FieldWidth + 2, At.y(), 22, 22);
        Button->setToolTip(Link->toolTip());
    }
    // The condition values drawn at the switches.
    const std::pair<const char*, QPoint> Values[] = {
        {"= 1 :", {380, 150}}, {"= 1 :", {500, 200}}, {"= 0", {380, 186}}, {"= 0", {500, 236}}};
    int Number = 3;
    for (const auto& [Text, At] : Values) {
        auto* Label = new QLabel(QString::fromLatin1(Text), Panel2);
        Label->setObjectName(QStringLiteral("Label%1").arg(Number == 5 ? 1 : Number == 6 ? 2 : Number));
        Label->move(At);
        ++Number;
    }
    Scroll->setWidget(Panel2);

    FPanel3 = new QWidget(this);
    FPanel3->setObjectName(QStringLiteral("Panel3"));
    FPanel3->setMinimumHeight(190);
    auto* Panel3Layout = new QVBoxLayout(FPanel3);
    Panel3Layout->setContentsMargins(5, 5, 5, 5);
    Outer->addWidget(FPanel3, 1);
    FUnusedEditors = new QWidget(this);
    FUnusedEditors->setObjectName(QStringLiteral("UnusedEditors"));
    FUnusedEditors->hide();

    // The page's own controller and editors, both the page's.
    FOwnController = std::make_unique<Pxd_ns::TEditControllerWizard>(&Container(), &FInit);
    Container().RegisterController(FOwnController.get());
    FOwnController->Initialize();
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    FOwnEditors = std::make_unique<Vaqobjecteditor_ns::TVAQEditorContainer>(
        Vaqobjecteditor_ns::EditorContainerControllerKind, FPanel3, FOwnController.get(),
        App != nullptr ? App->GetEditorContainerProvider() : nullptr);
    FOwnEditors->SetGUIFrameName(TxSwitchEditorDefinition);
    if (QWidget* Frame = FOwnEditors->GetFrameControl())
        Panel3Layout->addWidget(Frame);
}

TWizTXSwitchFrm::~TWizTXSwitchFrm() {
    BeforeDestruction();
    // The editors and the controller go before the page, and no container keeps the controller to tell it anything
    // after them.
    FOwnEditors->SetActive(false);
    FOwnEditors->SetMaster(nullptr);
    FOwnEditors.reset();
    FOwnController->SetEditMode(EC_ns::cmOff);
    Container().ForgetController(FOwnController.get());
    FOwnController->SetContext(nullptr);
    FOwnController.reset();
}

QWidget* TWizTXSwitchFrm::GetLinkOfButton(QAbstractButton* Button) {
    if (Button == nullptr)
        return nullptr;
    const UnicodeString Link = TxSwitchLinkOfButton(UnicodeString(Button->objectName().toStdU16String()));
    return Link.empty() ? nullptr : findChild<QWidget*>(TxText(Link));
}

void TWizTXSwitchFrm::DoEnable() {
    FImage->setPixmap(TxSwitchDiagram());
    FetchWizardDevice();
    LoadSwitchControls();
}

void TWizTXSwitchFrm::LoadSwitchControls() {
    BindSourceButtons();
    LoadLogicLinks();
    LoadAudioLinks();
    AfterLoadControls();
    // The page's own controller shows the wizard data's one row to its editors.
    FOwnController->SetContext(dynamic_cast<Bo_ns::IBlockObject*>(WizardDevice()));
    FOwnController->SetEditMode(EC_ns::cmEdit);
    if (FOwnController->GetObjectCount() > 0)
        FOwnController->SetSelectionIndices({0}, {}, true);
    FOwnEditors->SetActive(WizardDevice() != nullptr);
}

} // namespace Wizardfrms_ns
