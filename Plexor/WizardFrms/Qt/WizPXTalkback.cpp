// The wizard's "Buses" page.
#include "Plexor/WizardFrms/Qt/WizPXTalkback.h"

#include "Components/Controls/Qt/Forms/VAQGCItems.h"
#include "Components/Controls/Qt/VAQConfigControls.h"
#include "Components/Controls/Qt/VAQPotCtrl/VAQPotCtrl.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Plexor/PX5AppIntf.h"
#include "Plexor/WizardFrms/Core/BusRows.h"
#include "Shared/Services/VAQApp.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Wizardfrms_ns {

using Vaqobjecteditor_ns::TVAQAudioLink;
using Vaqobjecteditor_ns::TVAQLogicLink;

namespace {

// The row panels from top to bottom: the panel's name and the row it holds.
constexpr std::pair<int, int> RowPanels[] = {{0, 0}, {4, 4}, {1, 1}, {2, 2},  {3, 3},  {5, 5},
                                             {6, 6}, {7, 7}, {8, 8}, {10, 9}, {11, 10}};

QString RowName(const char* Format, int Row) {
    return QString::asprintf(Format, Row);
}

Bo_ns::IVAQPropertyManager* BusProperties(Pxd_ns::ISumBus* Bus) {
    Pxd_ns::IPXObject* Object = Bus != nullptr ? Bus->GetBusPXObject() : nullptr;
    return Object != nullptr ? Object->AsPropertyManager() : nullptr;
}

uint32_t BusNumber(Pxd_ns::ISumBus* Bus, std::u16string_view Name) {
    Bo_ns::IVAQPropertyManager* Properties = BusProperties(Bus);
    return Properties != nullptr && Properties->HasProperty(Name) ? Properties->GetPropValue<uint32_t>(Name) : 0u;
}

UnicodeString BusUID(Pxd_ns::ISumBus* Bus) {
    auto* Block = dynamic_cast<Bo_ns::IBlockObject*>(Bus);
    return Block != nullptr ? Bo_ns::TUID(nullptr, 0, Block).ToString() : UnicodeString();
}

// The bus's output audio id (its first provider's first channel), or null.
Pxd_ns::IAudioID* BusOutput(Pxd_ns::ISumBus* Bus) {
    Pxd_ns::ISignalProvidingObject* Signals = Bus != nullptr ? Bus->AsSignalProvidingObject() : nullptr;
    return Signals != nullptr ? Signals->GetAudioID(0, 0) : nullptr;
}

Pxd_ns::IAudio* DeviceAudio(Pxd_ns::IBaseDevice* Device) {
    return Device != nullptr ? Device->GetDeviceAudio() : nullptr;
}

// The selector source list with the id (the list's index in the page's and the controller's terms), or null.
Bo_ns::IBlockObject* SelSourceList(Pxd_ns::IBaseDevice* Device, uint32_t ID) {
    Pxd_ns::IAudio* Audio = DeviceAudio(Device);
    Bo_ns::IBOBaseVector* Lists = Audio != nullptr ? Audio->GetSelSourceLists() : nullptr;
    for (uint32_t I = 0; Lists != nullptr && I < Lists->Size(); ++I)
        if (Bo_ns::IBlockObject* List = Lists->GetByIndex(I); List != nullptr && List->GetID() == ID)
            return List;
    return nullptr;
}

bool ListHolds(Bo_ns::IBlockObject* List, Pxd_ns::IAudioID* ID) {
    auto* Sources = List != nullptr ? dynamic_cast<Pxd_ns::ISelSourceList*>(List) : nullptr;
    return Sources != nullptr && ID != nullptr && Sources->FindSourceOf(ID) != nullptr;
}

// A logic id of the project with the value: a field showing it names the source, and no device that an undo may free
// owns it.
Pxd_ns::TLogicID ProjectLogicID(uint32_t Value) {
    auto* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    Pxd_ns::IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    Pxd_ns::TLogicID ID = Root != nullptr ? Pxd_ns::TLogicID(Root->AsBlockObject()) : Pxd_ns::TLogicID(0u, 0u);
    ID.SetValue(Value);
    return ID;
}

Pxd_ns::IVirtualMixer* FirstMixer(Pxd_ns::IBaseDevice* Device) {
    return Device != nullptr ? Device->GetVirtualMixerAt(0) : nullptr;
}

// Sets the flag while it lives and puts back what it was.
class TRowsUpdating {
public:
    explicit TRowsUpdating(bool& Flag) : FFlag(Flag), FWas(Flag) { FFlag = true; }
    ~TRowsUpdating() { FFlag = FWas; }
    TRowsUpdating(const TRowsUpdating&) = delete;
    TRowsUpdating& operator=(const TRowsUpdating&) = delete;

private:
    bool& FFlag;
    bool FWas;
};

// Runs a bus command of the controller with the parameters the setter gives.
template <class TSetter>
void RunCommand(Pxd_ns::TEditControllerWizard* Controller, int32_t Command, TSetter&& Set) {
    if (Controller == nullptr)
        return;
    EC_ns::TVAQEditCtrlDragObject* Parameters = Controller->GetDragObject(Command);
    if (Parameters == nullptr)
        return;
    Set(*Parameters);
    Controller->ExecuteAction(Command, Parameters);
    Parameters->Reset();
}

QLabel* HeaderLabel(QWidget* Parent, const QString& Text) {
    auto* Label = new QLabel(Text, Parent);
    QFont Bold = Label->font();
    Bold.setBold(true);
    Label->setFont(Bold);
    Label->setAlignment(Qt::AlignCenter);
    return Label;
}

} // namespace

TWizPXTalkbackFrm::TWizPXTalkbackFrm(QWidget* Owner) : TPXWizardBase(Owner, TalkbackPageClassName) {
    resize(900, 600);
    FBaseEditors = new QWidget(this);
    FBaseEditors->hide();
    auto* Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    auto* Main = new QGroupBox(this);
    Main->setObjectName(QStringLiteral("MainPanel"));
    Outer->addWidget(Main);
    auto* MainLayout = new QVBoxLayout(Main);
    MainLayout->setContentsMargins(2, 2, 2, 2);
    auto* Scroll = new QScrollArea(Main);
    Scroll->setWidgetResizable(true);
    Scroll->setFrameShape(QFrame::NoFrame);
    MainLayout->addWidget(Scroll);
    auto* Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* Column = new QVBoxLayout(Panel1);
    Column->setContentsMargins(4, 4, 4, 4);
    Column->setSpacing(2);

    // The talk sources and the attenuation.
    auto* Sources = new QWidget(Panel1);
    Sources->setObjectName(QStringLiteral("PanelSources"));
    auto* SourcesLayout = new QGridLayout(Sources);
    auto AddSource = [&](int Line, const char* LabelName, const QString& Caption, const char* LinkName,
                         const char* ButtonName, TVAQAudioLink*& Field) {
        auto* Label = new QLabel(Caption, Sources);
        Label->setObjectName(QString::fromLatin1(LabelName));
        Field = new TVAQAudioLink(Sources);
        Field->setObjectName(QString::fromLatin1(LinkName));
        Field->setReadOnly(true);
        Field->setMinimumWidth(220);
        auto* Button = new QPushButton(QStringLiteral("..."), Sources);
        Button->setObjectName(QString::fromLatin1(ButtonName));
        Button->setFixedWidth(24);
        FButtonLinks[Button] = Field;
        QObject::connect(Button, &QPushButton::clicked, this, [this, Button] { SourceButtonClick(Button); });
        SourcesLayout->addWidget(Label, Line, 0);
        SourcesLayout->addWidget(Field, Line, 1);
        SourcesLayout->addWidget(Button, Line, 2);
    };
    AddSource(0, "Label1", QStringLiteral("Talk 1 Source"), "vaqTB1SrcLink", "btnTB1SrcSelect", FTB1Source);
    AddSource(1, "Label2", QStringLiteral("Talk 2 Source"), "vaqTB2SrcLink", "btnTB2SrcSelect", FTB2Source);
    FTB1Source->OnIDChange = [this](TVAQAudioLink* Sender) { vaqTB1SrcLinkIDChange(Sender); };
    FTB2Source->OnIDChange = [this](TVAQAudioLink* Sender) { vaqTB2SrcLinkIDChange(Sender); };
    FAttenuation = new Vaqpot_ns::TVAQPotCtrl(Sources);
    FAttenuation->setObjectName(QStringLiteral("TalkAttenuation"));
    FAttenuation->SetCaption(u"Talk Attenuation:");
    FAttenuation->SetUnits(u"dB");
    FAttenuation->SetMin(-TalkAttenuationOff);
    FAttenuation->SetMax(100);
    FAttenuation->setMinimumSize(90, 90);
    FAttenuation->OnChange = [this](Vaqpot_ns::TVAQPotCtrl*) { TalkAttenuationChange(); };
    FAttenuation->OnGetValueStr = [this](Vaqpot_ns::TVAQPotCtrl*, UnicodeString& Text) {
        TalkAttenuationGetValueStr(Text);
    };
    SourcesLayout->addWidget(FAttenuation, 0, 3, 2, 1);
    SourcesLayout->setColumnStretch(4, 1);
    Column->addWidget(Sources);

    auto AddBevel = [&] {
        auto* Bevel = new QFrame(Panel1);
        Bevel->setFrameShape(QFrame::HLine);
        Bevel->setFixedHeight(2);
        Column->addWidget(Bevel);
    };
    AddBevel();
    auto* Header = new QWidget(Panel1);
    Header->setObjectName(QStringLiteral("PanelHeader"));
    auto* HeaderLayout = new QHBoxLayout(Header);
    HeaderLayout->setContentsMargins(2, 0, 2, 0);
    const std::pair<const char*, int> Headings[] = {
        {"Bus-\nname", 70}, {"Talk 1 Condition", 190}, {"Talk 2 Condition", 190},
        {"Stereo", 40},     {"Limiter", 40},           {"Output", 70},
        {"CF Source", 120}, {"Use\nSelect", 40},       {"Add to\nSelector List\n1      2", 80}};
    for (const auto& [Text, Width] : Headings) {
        QLabel* Label = HeaderLabel(Header, QString::fromUtf8(Text));
        Label->setFixedWidth(Width);
        HeaderLayout->addWidget(Label);
    }
    HeaderLayout->addStretch(1);
    Column->addWidget(Header);
    for (const auto& [Panel, Row] : RowPanels) {
        AddBevel();
        auto* RowPanel = new QWidget(Panel1);
        RowPanel->setObjectName(QStringLiteral("BusPanel%1").arg(Panel));
        RowPanel->setFixedHeight(30);
        BuildRow(RowPanel, Row);
        Column->addWidget(RowPanel);
    }
    Column->addStretch(1);
    Scroll->setWidget(Panel1);
}

TWizPXTalkbackFrm::~TWizPXTalkbackFrm() {
    BeforeDestruction();
}

void TWizPXTalkbackFrm::BuildRow(QWidget* Parent, int Row) {
    auto* Layout = new QHBoxLayout(Parent);
    Layout->setContentsMargins(2, 2, 2, 2);
    auto Tagged = [Row](QWidget* Control, const char* Format) {
        Control->setObjectName(RowName(Format, Row));
        Control->setProperty("Tag", Row);
        return Control;
    };
    auto* Label = new QLabel(Row < 4 ? QStringLiteral("PGM 1") : QStringLiteral("CF 1"), Parent);
    Tagged(Label, "BusLabel%d");
    QFont Bold = Label->font();
    Bold.setBold(true);
    Label->setFont(Bold);
    Label->setFixedWidth(70);
    Layout->addWidget(Label);
    auto AddLogic = [&](const char* Format, void (TWizPXTalkbackFrm::*Handler)(TVAQLogicLink*)) {
        auto* Field = new TVAQLogicLink(Parent);
        Tagged(Field, Format);
        Field->setReadOnly(true);
        Field->setFixedWidth(160);
        Field->OnIDChange = [this, Handler](TVAQLogicLink* Sender) { (this->*Handler)(Sender); };
        auto* Button = new QPushButton(QStringLiteral("..."), Parent);
        Tagged(Button, Format[5] == '1' ? "btnTB1Condition%d" : "btnTB2Condition%d");
        Button->setFixedWidth(24);
        FButtonLinks[Button] = Field;
        QObject::connect(Button, &QPushButton::clicked, this, [this, Button] { SourceButtonClick(Button); });
        Layout->addWidget(Field);
        Layout->addWidget(Button);
    };
    AddLogic("vaqTB1Logic%d", &TWizPXTalkbackFrm::vaqTB1LogicChange);
    AddLogic("vaqTB2Logic%d", &TWizPXTalkbackFrm::vaqTB2LogicChange);
    auto AddBox = [&](const char* Format, const QString& Text, void (TWizPXTalkbackFrm::*Handler)(QCheckBox*)) {
        auto* Box = new Vaqconfig_ns::TVAQCheckBox(Parent);
        Tagged(Box, Format);
        Box->setText(Text);
        Box->setFixedWidth(Text.isEmpty() ? 40 : 44);
        QObject::connect(Box, &QCheckBox::clicked, this, [this, Box, Handler] { (this->*Handler)(Box); });
        Layout->addWidget(Box);
        return Box;
    };
    AddBox("ckbStereo%d", {}, &TWizPXTalkbackFrm::ckbSetAudioFormat);
    AddBox("ckbEnableLimiter%d", QStringLiteral("On"), &TWizPXTalkbackFrm::ckbEnableBusLimiter);
    auto* Limiter = new Vaqconfig_ns::TVAQComboBox(Parent);
    Tagged(Limiter, "cbLimiterValue%d");
    Limiter->setFixedWidth(70);
    QObject::connect(Limiter, &QComboBox::activated, this, [this, Limiter] { cbBusLimiterValueChange(Limiter); });
    Layout->addWidget(Limiter);
    if (RowHasCleanFeedControls(Row)) {
        auto* Source = new Vaqconfig_ns::TVAQComboBox(Parent);
        Tagged(Source, "cbCFSource%d");
        Source->setFixedWidth(120);
        QObject::connect(Source, &QComboBox::activated, this, [this, Source] { cbCFSourceChange(Source); });
        Layout->addWidget(Source);
        AddBox("ckbSelSourceBus%d", {}, &TWizPXTalkbackFrm::ckbSelSourceBusClick);
    } else {
        Layout->addSpacing(126 + 46);
    }
    AddBox("ckbSelSrcList1Bus%d", {}, &TWizPXTalkbackFrm::ckbSelSrcList1Click);
    AddBox("ckbSelSrcList2Bus%d", {}, &TWizPXTalkbackFrm::ckbSelSrcList2Click);
    Layout->addStretch(1);
}

template <class T>
T* TWizPXTalkbackFrm::RowControl(const char* Format, int Row) const {
    return findChild<T*>(RowName(Format, Row));
}

int TWizPXTalkbackFrm::RowOf(const QObject* Sender) const {
    const QVariant Tag = Sender != nullptr ? Sender->property("Tag") : QVariant();
    return Tag.isValid() ? Tag.toInt() : -1;
}

QWidget* TWizPXTalkbackFrm::GetLinkOfButton(QAbstractButton* Button) {
    const auto Found = FButtonLinks.find(Button);
    return Found != FButtonLinks.end() ? Found->second : nullptr;
}

void TWizPXTalkbackFrm::DoEnable() {
    FetchWizardDevice();
    std::vector<Pxd_ns::ISumBus*> SumBuses;
    std::vector<Pxd_ns::ISumBus*> CleanFeeds;
    if (Pxd_ns::IVirtualMixer* Mixer = FirstMixer(WizardDevice())) {
        Mixer->ListMixerSumBuses(SumBuses);
        Mixer->ListMixerCleanFeeds(CleanFeeds);
    }
    FCleanFeedRows = static_cast<int>(CleanFeeds.size());
    FSumRows = SumBuses.empty() ? 0 : static_cast<int>(SumBuses.size()) - 1;
    for (int Row = 0; Row < BusPageRows; ++Row)
        if (auto* Box = RowControl<QComboBox>("cbLimiterValue%d", Row)) {
            const QSignalBlocker Quiet(Box);
            Box->clear();
            for (const TLimiterItem& Item : LimiterItems())
                Box->addItem(QString::fromStdU16String(Item.Text), QVariant::fromValue<uint32_t>(Item.Value));
        }
    UpdateFrame();
    FAttenuation->SetMax(0);
}

void TWizPXTalkbackFrm::UpdateFrame() {
    const TRowsUpdating Updating(FUpdating);
    Pxd_ns::IBaseDevice* Device = WizardDevice();
    Pxd_ns::IWizardData* Data = WizardData();
    auto* DataObject = Device != nullptr ? Device->GetWizardData() : nullptr;
    Bo_ns::IVAQPropertyManager* Settings = DataObject != nullptr ? DataObject->AsPropertyManager() : nullptr;
    Plexor_ns::IVaqPX5App* App = dynamic_cast<Plexor_ns::IVaqPX5App*>(EC_ns::GetECApplication());
    Pxd_ns::IPXProject* Project = App != nullptr ? App->GetCurrentProject() : nullptr;
    for (const auto& [Field, Name] : {std::pair{FTB1Source, u"TalkSource1"}, std::pair{FTB2Source, u"TalkSource2"}}) {
        Pxd_ns::TAudioID ID(Project, Settings != nullptr ? Settings->GetPropValue<uint32_t>(Name) : 0u);
        Field->SetLink(&ID);
    }
    FAttenuation->SetPosition(
        TalkAttenuationPosition(Settings != nullptr ? Settings->GetPropValue<uint32_t>(u"TalkAttenuation") : 0u));
    (void)Data;

    // The row → bus table is made as the rows are filled: a row writes to the bus it shows.
    std::vector<Pxd_ns::ISumBus*> SumBuses;
    std::vector<Pxd_ns::ISumBus*> CleanFeeds;
    if (Pxd_ns::IVirtualMixer* Mixer = FirstMixer(Device)) {
        Mixer->ListMixerSumBuses(SumBuses);
        Mixer->ListMixerCleanFeeds(CleanFeeds);
    }
    std::vector<TSumBusEntry> Entries;
    for (Pxd_ns::ISumBus* Bus : SumBuses) {
        auto* Block = dynamic_cast<Bo_ns::IBlockObject*>(Bus);
        Entries.push_back({Block != nullptr ? Block->GetID() : 0xFFFFFFFFu, Bus->GetBusType()});
    }
    const std::vector<TBusRow> Rows = BuildBusRows(Entries, static_cast<uint32_t>(CleanFeeds.size()));
    FRowBuses.fill(nullptr);
    for (int Row = 0; Row < BusPageRows; ++Row) {
        Pxd_ns::ISumBus* Bus = nullptr;
        if (Row < static_cast<int>(Rows.size()))
            switch (Rows[Row].Kind) {
            case TBusRow::Sum:
                Bus = SumBuses[Rows[Row].Index];
                break;
            case TBusRow::CleanFeed:
                Bus = CleanFeeds[Rows[Row].Index];
                break;
            default:
                break;
            }
        FRowBuses[Row] = Bus;
        UpdateBusRow(Bus, Row);
    }
}

void TWizPXTalkbackFrm::UpdateBusRow(Pxd_ns::ISumBus* Bus, int Row) {
    const bool With = Bus != nullptr;
    if (auto* Label = RowControl<QLabel>("BusLabel%d", Row)) {
        Label->setEnabled(With);
        Label->setText(With ? QString::fromStdU16String(Bus->GetBusName()) : QString());
    }
    // The ids the fields show are the project's, tied to no bus or device: the page is read anew after an undo that
    // replaces the objects.
    for (const auto& [Format, Name] : {std::pair{"vaqTB1Logic%d", u"Talk1"}, std::pair{"vaqTB2Logic%d", u"Talk2"}})
        if (auto* Field = RowControl<TVAQLogicLink>(Format, Row)) {
            Field->setEnabled(With);
            const Pxd_ns::TLogicID ID = ProjectLogicID(BusNumber(Bus, Name));
            Field->SetLogicID(&ID);
        }
    const bool LimiterOn = BusNumber(Bus, u"LimiterOn") != 0;
    if (auto* Box = RowControl<QCheckBox>("ckbEnableLimiter%d", Row)) {
        Box->setEnabled(With);
        Box->setChecked(LimiterOn);
    }
    if (auto* List = RowControl<QComboBox>("cbLimiterValue%d", Row)) {
        const QSignalBlocker Quiet(List);
        List->setCurrentIndex(With ? LimiterItemIndex(static_cast<uint8_t>(BusNumber(Bus, u"Threshold")), LimiterOn)
                                   : -1);
        List->setEnabled(With && LimiterOn);
    }
    if (auto* Box = RowControl<QCheckBox>("ckbStereo%d", Row)) {
        Box->setEnabled(With);
        Box->setChecked(With && Bus->GetBusFormat() == 1);
    }
    Pxd_ns::IAudioID* Output = BusOutput(Bus);
    for (uint32_t List : {0u, 1u})
        if (auto* Box = RowControl<QCheckBox>(List == 0 ? "ckbSelSrcList1Bus%d" : "ckbSelSrcList2Bus%d", Row)) {
            Box->setEnabled(With);
            Box->setChecked(With && ListHolds(SelSourceList(WizardDevice(), List), Output));
        }
    // The clean-feed controls: shown for a clean feed only, hidden for a sum bus and for a row without a bus.
    const bool CleanFeed = With && Bus->GetBusType() == CleanFeedBusKind;
    if (auto* Box = RowControl<QCheckBox>("ckbSelSourceBus%d", Row)) {
        Box->setVisible(CleanFeed);
        Box->setEnabled(CleanFeed);
        Box->setChecked(CleanFeed && BusNumber(Bus, u"SelectorList") == 2);
    }
    if (auto* List = RowControl<QComboBox>("cbCFSource%d", Row)) {
        List->setVisible(CleanFeed);
        List->setEnabled(CleanFeed);
        const QSignalBlocker Quiet(List);
        List->clear();
        if (CleanFeed) {
            Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
            Vaqforms_ns::FillGC_Items(List, BusProperties(Bus),
                                      App != nullptr ? App->GetEditorContainerProvider() : nullptr, u"CFSource");
        }
    }
}

Pxd_ns::ISumBus* TWizPXTalkbackFrm::GetBusByTag(int Tag) const {
    return Tag >= 0 && Tag < BusPageRows ? FRowBuses[Tag] : nullptr;
}

bool TWizPXTalkbackFrm::CanWrite() const {
    return !FUpdating && WizardController() != nullptr;
}

void TWizPXTalkbackFrm::vaqTB1LogicChange(TVAQLogicLink* Sender) {
    BusLogicChange(Sender, u"Talk1");
}

void TWizPXTalkbackFrm::vaqTB2LogicChange(TVAQLogicLink* Sender) {
    BusLogicChange(Sender, u"Talk2");
}

void TWizPXTalkbackFrm::BusLogicChange(TVAQLogicLink* Sender, const char16_t* Name) {
    const int Row = RowOf(Sender);
    Pxd_ns::ISumBus* Bus = GetBusByTag(Row);
    if (!CanWrite() || Bus == nullptr)
        return;
    const THandlerScope Scope(*this);
    const Pxd_ns::TLogicID Received(*Sender->GetReceivedID());
    RunCommand(WizardController(), Pxd_ns::TEditControllerWizard::CmdBusLogic, [&](auto& P) {
        P.SetParameter(u"StrBusUID", BusUID(Bus));
        P.SetParameter(u"LogicID", static_cast<Bo_ns::IVAQClass*>(const_cast<Pxd_ns::TLogicID*>(&Received)));
        P.SetParameter(u"PName", UnicodeString(Name));
        P.SetParameter(u"PTagID", static_cast<uint32_t>(Row));
    });
    // The field keeps the value in an id of the project: a dropped id may belong to the console, which an undo frees.
    const Pxd_ns::TLogicID Own = ProjectLogicID(Received.GetValue());
    Sender->SetLogicID(&Own);
}

void TWizPXTalkbackFrm::ckbSetAudioFormat(QCheckBox* Sender) {
    Pxd_ns::ISumBus* Bus = GetBusByTag(RowOf(Sender));
    if (!CanWrite() || Bus == nullptr)
        return;
    const THandlerScope Scope(*this);
    RunCommand(WizardController(), Pxd_ns::TEditControllerWizard::CmdBusStereo, [&](auto& P) {
        P.SetParameter(u"StrBusUID", BusUID(Bus));
        P.SetParameter(u"Value", Sender->isChecked());
    });
}

void TWizPXTalkbackFrm::ckbEnableBusLimiter(QCheckBox* Sender) {
    const int Row = RowOf(Sender);
    Pxd_ns::ISumBus* Bus = GetBusByTag(Row);
    if (!CanWrite() || Bus == nullptr)
        return;
    const THandlerScope Scope(*this);
    RunCommand(WizardController(), Pxd_ns::TEditControllerWizard::CmdBusValue, [&](auto& P) {
        P.SetParameter(u"StrBusUID", BusUID(Bus));
        P.SetParameter(u"PName", UnicodeString(u"LimiterOn"));
        P.SetParameter(u"Value", static_cast<uint8_t>(Sender->isChecked() ? 1 : 0));
    });
    if (auto* List = RowControl<QComboBox>("cbLimiterValue%d", Row))
        List->setEnabled(Sender->isChecked());
}

void TWizPXTalkbackFrm::cbBusLimiterValueChange(QComboBox* Sender) {
    Pxd_ns::ISumBus* Bus = GetBusByTag(RowOf(Sender));
    if (!CanWrite() || Bus == nullptr || Sender->currentIndex() < 0)
        return;
    const THandlerScope Scope(*this);
    const auto Value = static_cast<uint8_t>(Sender->currentData().toUInt());
    RunCommand(WizardController(), Pxd_ns::TEditControllerWizard::CmdBusValue, [&](auto& P) {
        P.SetParameter(u"StrBusUID", BusUID(Bus));
        P.SetParameter(u"PName", UnicodeString(u"Threshold"));
        P.SetParameter(u"Value", Value);
    });
}

void TWizPXTalkbackFrm::cbCFSourceChange(QComboBox* Sender) {
    Pxd_ns::ISumBus* Bus = GetBusByTag(RowOf(Sender));
    if (!CanWrite() || Bus == nullptr || Bus->GetBusType() != CleanFeedBusKind)
        return;
    const THandlerScope Scope(*this);
    Bo_ns::IVAQClass* Value = Vaqforms_ns::GC_ItemObject(Sender, Sender->currentIndex());
    RunCommand(WizardController(), Pxd_ns::TEditControllerWizard::CmdBusObject, [&](auto& P) {
        P.SetParameter(u"StrBusUID", BusUID(Bus));
        P.SetParameter(u"PName", UnicodeString(u"CFSource"));
        P.SetParameter(u"Value", Value);
    });
    // A new source renames the clean feed and may move it: the page is read anew.
    DoEnable();
}

void TWizPXTalkbackFrm::ckbSelSourceBusClick(QCheckBox* Sender) {
    Pxd_ns::ISumBus* Bus = GetBusByTag(RowOf(Sender));
    Bo_ns::IVAQPropertyManager* Properties = BusProperties(Bus);
    if (!CanWrite() || Properties == nullptr || !Properties->HasProperty(u"SelectorList"))
        return;
    const THandlerScope Scope(*this);
    // The list the reference names: 2 to use the selector, 0 not to.
    Bo_ns::IBlockObject* List = SelSourceList(WizardDevice(), Sender->isChecked() ? 2u : 0u);
    Bo_ns::IVAQClass* Value = List != nullptr ? dynamic_cast<Bo_ns::IVAQClass*>(List) : nullptr;
    RunCommand(WizardController(), Pxd_ns::TEditControllerWizard::CmdBusObject, [&](auto& P) {
        P.SetParameter(u"StrBusUID", BusUID(Bus));
        P.SetParameter(u"PName", UnicodeString(u"SelectorList"));
        P.SetParameter(u"Value", Value);
    });
}

void TWizPXTalkbackFrm::SelSrcListClick(QCheckBox* Sender, uint32_t List) {
    Pxd_ns::ISumBus* Bus = GetBusByTag(RowOf(Sender));
    if (!CanWrite() || Bus == nullptr)
        return;
    const THandlerScope Scope(*this);
    Pxd_ns::IAudioID* Output = BusOutput(Bus);
    RunCommand(WizardController(), Pxd_ns::TEditControllerWizard::CmdSourceList, [&](auto& P) {
        P.SetParameter(u"Add", Sender->isChecked());
        P.SetParameter(u"AudioID", Output != nullptr ? dynamic_cast<Bo_ns::IVAQClass*>(Output) : nullptr);
        P.SetParameter(u"IdxSrcList", List);
    });
}

void TWizPXTalkbackFrm::TalkSourceChange(TVAQAudioLink* Sender, const char16_t* Name) {
    // The talk sources are written while the page fills too: the field only tells of a received source.
    if (WizardController() == nullptr || Sender == nullptr || Sender->GetReceivedID() == nullptr)
        return;
    const THandlerScope Scope(*this);
    EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(WizardController(), Sender->GetReceivedID()->GetAudioIDValue(),
                                                         Name);
}

void TWizPXTalkbackFrm::TalkAttenuationChange() {
    if (!CanWrite())
        return;
    const THandlerScope Scope(*this);
    EC_ns::TVAQEditControllerBase::SetProperty<uint8_t>(
        WizardController(), TalkAttenuationOfPosition(FAttenuation->Position()), u"TalkAttenuation");
}

void TWizPXTalkbackFrm::TalkAttenuationGetValueStr(UnicodeString& Text) {
    if (FAttenuation->Position() <= -TalkAttenuationOff)
        Text = u"Off";
}

void TWizPXTalkbackFrm::FocusPage() {
    if (isVisible() && isEnabled())
        setFocus();
}

} // namespace Wizardfrms_ns
