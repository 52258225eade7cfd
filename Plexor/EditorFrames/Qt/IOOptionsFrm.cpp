// The options frame of an I/O signal.
#include "Plexor/EditorFrames/Qt/IOOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/OptionPanelWidgets.h"

#include "Components/Controls/Qt/Forms/VAQGCItems.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "Platform/Format.h"
#include "Plexor/EditorFrames/Core/IOOptionsRules.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOLogic.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitBase.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/Mixer/CtrlFaderChs.h"
#include "VAQPXLogic/PX/EditControllerPropMan.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace Plexor_ns {

using Vaqforms_ns::ToQString;

namespace {

constexpr uint32_t LogIOOptions = 0x20005;
constexpr int32_t SignalActionRename = 8;

// The label the user gave the signal, or its hardware label while it has none (the hardware label is the channel's
// second label, which a rename leaves as it is).
UnicodeString ShownLabel(Pxd_ns::IPXObject* Object) {
    if (Object == nullptr)
        return UnicodeString();
    const Bo_ns::TBBaseStringIntf* Own = Object->GetLabelObjectConst();
    const UnicodeString Text = Own != nullptr ? const_cast<Bo_ns::TBBaseStringIntf*>(Own)->GetText() : UnicodeString();
    return Text.empty() ? Object->GetLabelText() : Text;
}

constexpr int32_t SignalActionSetSource = 175;
constexpr int32_t SignalActionStereo = 177;
constexpr int32_t SignalActionMuteLogic = 178;
constexpr int32_t SignalActionStream = 179;
// Bit 15 of the 16-bit number of a channel's audio id.
constexpr uint32_t HighAudioBit = 0x8000;

Bo_ns::IVAQPropertyManager* ManagerOf(Bo_ns::IVAQClass* Object) {
    return Object != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Object) : nullptr;
}

int32_t NumberOf(Bo_ns::IVAQPropertyManager* Manager, const char16_t* Name, int32_t Default) {
    if (Manager == nullptr || !Manager->HasProperty(Name))
        return Default;
    return Manager->GetPropValue<int32_t>(Name);
}

Bo_ns::IVAQPropertyManager* DeviceManager(Pxd_ns::IBaseDevice* Device) {
    return Device != nullptr ? ManagerOf(dynamic_cast<Bo_ns::IVAQClass*>(Device)) : nullptr;
}

Pxd_ns::IAudio* AudioOf(Pxd_ns::IBaseDevice* Device) {
    return Device != nullptr ? Device->GetDeviceAudio() : nullptr;
}

Bo_ns::IVAQEditObject* EditObjectOf(Pxd_ns::IFaderCh* Channel) {
    Pxd_ns::IPXObject* Object = Channel != nullptr ? Channel->AsPXObject() : nullptr;
    return Object != nullptr ? dynamic_cast<Bo_ns::IVAQEditObject*>(Object->AsBlockObject()) : nullptr;
}

// The value of a define named "$Namespace.Name"; none when undefined.
std::optional<int32_t> DefineValue(const UnicodeString& Key) {
    const std::u16string& Text = Key;
    const size_t Dot = Text.find(u'.');
    if (Text.empty() || Text[0] != u'$' || Dot == std::u16string::npos)
        return std::nullopt;
    const UnicodeString Namespace(Text.substr(1, Dot - 1));
    const UnicodeString Name(Text.substr(Dot + 1));
    Bo_ns::TObjectsList Defines(nullptr, u"IOOptFrm_Defines");
    Pxd_ns::GetHWDBQueries().FindDefines(Namespace, &Defines);
    for (const Bo_ns::TListObject& Entry : Defines)
        if (Entry.GetName().UpperCase() == Name.UpperCase())
            return static_cast<int32_t>(Entry.id);
    return std::nullopt;
}

std::vector<UnicodeString> KeyTermNames(const UnicodeString& Key) {
    Bo_ns::TObjectsList List(nullptr, u"IOOptFrm_List");
    Pxd_ns::GetHWDBQueries().KeyTerms(Key, &List);
    std::vector<UnicodeString> Out;
    for (const Bo_ns::TListObject& Entry : List)
        Out.push_back(Entry.GetName());
    return Out;
}

// The name of the key term of "IOType" with the value, or empty.
UnicodeString OptionTypeKey(int32_t Code) {
    Bo_ns::TObjectsList Types(nullptr, u"IOOptFrm_Types");
    Pxd_ns::GetHWDBQueries().KeyTerms(u"IOType", &Types);
    for (const Bo_ns::TListObject& Entry : Types)
        if (static_cast<int32_t>(Entry.id) == Code)
            return Entry.GetName();
    return {};
}

// A key term's name without its namespace ("IOTYPE.MIC" names the list "MIC").
UnicodeString WithoutNamespace(const UnicodeString& Name) {
    const size_t Dot = Name.rfind(u'.');
    return Dot == std::u16string::npos ? Name : UnicodeString(Name.substr(Dot + 1));
}

// An option combo's items: the key terms of the group, each with its value.
void InitComboBox(QComboBox* Box, const char16_t* Group) {
    VAQLog(LogIOOptions, u"%s CB=%s OptionGroup= %s", u"TIOOptionsFrm::InitComboBox",
           Vaqforms_ns::FromQString(Box->objectName()), Group);
    Bo_ns::TObjectsList Terms(nullptr, u"IOOptFrm_OptionList");
    Pxd_ns::GetHWDBQueries().KeyTerms(Group, &Terms);
    const QSignalBlocker Quiet(Box);
    Box->clear();
    for (const Bo_ns::TListObject& Term : Terms)
        Box->addItem(ToQString(HWDBDisplayText(Term.GetName())), static_cast<int32_t>(Term.id));
}

} // namespace

TIOOptionsFrm::TIOOptionsFrm(QWidget* Owner) : TBaseFrame(Owner, u"TIOOptionsFrm") {
    setObjectName("IOOptionsFrm");
    resize(420, 440);
    BuildPanels();
    for (const char* Name :
         {"IOP_None",        "IOP_Info",        "IOP_Label",        "IOP_Format",         "IOP_NoOptions",
          "IOP_Source",      "IOP_SRC",         "IOP_SDI_SRC",      "IOP_SDI_AudioGroup", "IOP_DigiMode",
          "IOP_DigiOutMode", "IOP_Dither",      "IOP_PullUp",       "IOP_MuteLogic",      "IOP_GPOSource",
          "IOP_Headroom",    "IOP_Headroom250", "IOP_FaderChannel", "IOP_DirectACI",      "IOP_WizardView",
          "IOP_Mic4060",     "IOP_FIXEDAES67",  "IOP_ABONNEMENT",   "IOP_GPO_SENDTRAP"})
        RegisterOptionPanel(findChild<QWidget*>(Name));
    FProps = std::make_unique<Pxd_ns::TEditControllerPropMan>(&Container(), &FPropsInit);
    FUnits = std::make_unique<Pxd_ns::TVAQEditCtrlOUnitBase>(&Container(), &FUnitsInit);
    FFaderChs = std::make_unique<Pxd_ns::TEditControllerFaderChs>(&Container(), &FFaderChsInit);
    Container().RegisterController(FProps.get());
    Container().RegisterController(FUnits.get());
    Container().RegisterController(FFaderChs.get());
    FProps->Initialize();
    FUnits->Initialize();
    FFaderChs->Initialize();
    FUnits->SetRmtEC(FProps.get());
    // The master's rows are its own nodes: the master names the signal that its selected row stands for.
    FProps->OnGetContext = [this](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*, Bo_ns::IBlockObject*& Out) {
        EC_ns::TVAQEditControllerBase* Master = FProps->GetRmtEC();
        if (Master == nullptr)
            return false;
        const Bo_ns::TListObject* First = Master->GetFirstSelectedEntry();
        Out = First != nullptr ? Master->CastToBlockObject(First, 0) : nullptr;
        return true;
    };
    // The fader-channel list of the selected input's mixer; its fader channel selected.
    FFaderChs->OnGetContext = [this](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*, Bo_ns::IBlockObject*& Out) {
        Out = FaderChannelContext();
        return true;
    };
    FFaderChs->SetRmtEC(FProps.get());
    Vaqapp::IVAQApp* App = EC_ns::GetECApplication();
    FFaderEditors = std::make_unique<Vaqobjecteditor_ns::TVAQEditorContainer>(
        Vaqobjecteditor_ns::EditorContainerControllerKind, FPanelFaderCh, FFaderChs.get(),
        App != nullptr ? App->GetEditorContainerProvider() : nullptr);
    FFaderEditors->SetGUIFrameName(u"SHORT_FRAME");
    if (QWidget* Editors = FFaderEditors->GetFrameControl())
        Editors->setGeometry(0, 0, FPanelFaderCh->width(), 0);
    // The unit controller works on the device of the selected channel's unit.
    FUnits->OnGetContext = [this](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*, Bo_ns::IBlockObject*& Out) {
        Out = FDevice != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(FDevice) : nullptr;
        return true;
    };
    FProps->OnSelectionChanged = [this](EC_ns::TVAQEditControllerBase*) {
        SetObject(FProps->GetEditedObject(), false);
    };
    FProps->OnActionState = [this](EC_ns::TVAQEditControllerBase* Sender, EC_ns::TVAQEditCtrlDragObject* Parameters,
                                   uint8_t State, int32_t ActionID) { OnPropertyActionState(Sender, State, ActionID); };
    FLabelEditor = std::make_unique<Vaqforms_ns::TECLabelEditGUIProvider>(
        // A rename of a pooled channel renames its fader channel with it.
        FLabelEdit, FProps.get(), [this](EC_ns::TVAQEditCtrlDragObject& Parameters) {
            Parameters.SetParameter(u"ChangeFaderChannelName", FAddInputPool->isChecked());
        });
    InitComboBox(FSrc, u"IOP_SRCOptions");
    InitComboBox(FSDISrc, u"IOP_SRCOptions");
    InitComboBox(FDigiMode, u"IOP_DMOptions");
    InitComboBox(FDigiOutMode, u"IOP_OMOptions");
    InitComboBox(FDither, u"IOP_DitherOptions");
    InitComboBox(FPullUp, u"IOP_GPIOptions");
    InitComboBox(FSDIGroup, u"IOP_SDIAudiogroupOptions");
    SetObject(nullptr, true);
}

TIOOptionsFrm::~TIOOptionsFrm() {
    FLabelEditor.reset();
    BeforeDestruction();
    FFaderEditors.reset();
    FFaderChs->OnGetContext = nullptr;
    FFaderChs->SetRmtEC(nullptr);
    FUnits->SetRmtEC(nullptr);
    FProps->SetRmtEC(nullptr);
    FFaderChs.reset();
    FUnits.reset();
    FProps.reset();
}

TIOOptionsFrm* TIOOptionsFrm::Create(QWidget* Owner) {
    auto* Frame = new TIOOptionsFrm(Owner);
    Frame->AfterConstruction();
    return Frame;
}

QWidget* TIOOptionsFrm::MakePanel(const char* Name, int Height) {
    auto* Panel = new QFrame(FHost);
    Panel->setObjectName(Name);
    Panel->setGeometry(0, 0, 385, Height);
    return Panel;
}

QComboBox* TIOOptionsFrm::OptionCombo(QWidget* Panel, const char* Name, const QString& Caption, const char16_t* Group,
                                      const char16_t* Property) {
    AddPanelLabel(Panel, (QByteArray(Name) + "Label").constData(), Caption, 4, 6);
    auto* Box = AddPanelControl<QComboBox>(Panel, Name, 150, 4, 225);
    (void)Group;
    connect(Box, &QComboBox::activated, this, [this, Box, Property] { WriteChoice(Box, Property); });
    return Box;
}

QCheckBox* TIOOptionsFrm::OptionCheck(QWidget* Panel, const char* Name, const QString& Caption,
                                      const char16_t* Property) {
    auto* Box = new QCheckBox(Caption, Panel);
    Box->setObjectName(Name);
    Box->setGeometry(4, 1, 370, 17);
    connect(Box, &QCheckBox::clicked, this, [this, Box, Property] { WriteCheck(Box, Property); });
    return Box;
}

void TIOOptionsFrm::BuildPanels() {
    FHost = MakeOptionPanelsHost(this, QStringLiteral("I/O Options"));

    QWidget* P = MakePanel("IOP_None", 30);
    AddPanelLabel(P, "Label2", QStringLiteral("Please select a port, an audio or a logic signal"), 4, 6);
    P = MakePanel("IOP_NoOptions", 30);
    AddPanelLabel(P, "Label4", QStringLiteral("This item has no options"), 4, 6);

    P = MakePanel("IOP_Info", 34);
    AddPanelLabel(P, "Label13", QStringLiteral("Type of Signal"), 4, 6);
    FInfo = AddPanelLabel(P, "InfoLabel", QString(), 150, 6);

    P = MakePanel("IOP_Label", 30);
    AddPanelLabel(P, "Label1", QStringLiteral("Enter label:"), 4, 6);
    FLabelEdit = AddPanelControl<QLineEdit>(P, "LabelEdit", 150, 4, 225);
    FLabelEdit->setMaxLength(16);

    P = MakePanel("IOP_Format", 30);
    AddPanelLabel(P, "Label3", QStringLiteral("Select M/S:"), 4, 6);
    FFormat = AddPanelControl<QComboBox>(P, "cbFormat", 150, 4, 225);
    FFormat->addItems({QStringLiteral("Mono"), QStringLiteral("Stereo")});
    connect(FFormat, &QComboBox::activated, this, [this] { CBFormatSelect(); });

    P = MakePanel("IOP_Source", 60);
    FLeftCaption = AddPanelLabel(P, "Label5", QStringLiteral("Left Source"), 4, 6);
    FLeftSource = AddPanelControl<Vaqobjecteditor_ns::TVAQAudioLink>(P, "ASourceL", 150, 4, 150);
    FLeftSource->OnIDChange = [this](Vaqobjecteditor_ns::TVAQAudioLink*) { SourceChanged(false); };
    auto* LeftButton = AddPanelControl<QPushButton>(P, "Button1", 305, 3, 70);
    LeftButton->setText(QStringLiteral("Source..."));
    connect(LeftButton, &QPushButton::clicked, this, [this] { PickAudioSource(FLeftSource); });
    FRightCaption = AddPanelLabel(P, "Label14", QStringLiteral("Right Source"), 4, 36);
    FRightSource = AddPanelControl<Vaqobjecteditor_ns::TVAQAudioLink>(P, "ASourceR", 150, 34, 150);
    FRightSource->OnIDChange = [this](Vaqobjecteditor_ns::TVAQAudioLink*) { SourceChanged(true); };
    FRightButton = AddPanelControl<QPushButton>(P, "Button3", 305, 33, 70);
    FRightButton->setText(QStringLiteral("Source..."));
    connect(FRightButton, &QPushButton::clicked, this, [this] { PickAudioSource(FRightSource); });

    P = MakePanel("IOP_SRC", 30);
    FSrc = OptionCombo(P, "cbSrc", QStringLiteral("Sample Rate Converter"), u"IOP_SRCOptions", u"SRC");

    P = MakePanel("IOP_SDI_SRC", 70);
    FSDISrcCaption = AddPanelLabel(P, "Label20", QStringLiteral("Sample Rate Converter"), 4, 6);
    FSDISrc = AddPanelControl<QComboBox>(P, "cbSDISrc", 150, 4, 225);
    connect(FSDISrc, &QComboBox::activated, this, [this] { CBSDISrcSelect(); });
    FSDINote = AddPanelLabel(P, "LblInfo2050", QString(), 4, 30);
    FSDINote->setWordWrap(true);
    FSDINote->setFixedWidth(370);

    P = MakePanel("IOP_SDI_AudioGroup", 30);
    FSDIGroupCaption = AddPanelLabel(P, "Label21", QStringLiteral("Deembedder Audiogroup"), 4, 6);
    FSDIGroup = AddPanelControl<QComboBox>(P, "cbSDIAudiogroup", 150, 4, 225);
    connect(FSDIGroup, &QComboBox::activated, this, [this] { CBSDIAudioGroupSelect(); });

    P = MakePanel("IOP_DigiMode", 30);
    FDigiMode = OptionCombo(P, "cbDigiMode", QStringLiteral("Digital Mode"), u"IOP_DMOptions", u"AES");
    P = MakePanel("IOP_DigiOutMode", 30);
    FDigiOutMode = OptionCombo(P, "cbDigiOutMode", QStringLiteral("Digital Out Mode"), u"IOP_OMOptions", u"OutputMode");
    P = MakePanel("IOP_Dither", 30);
    FDither = OptionCombo(P, "cbDither", QStringLiteral("Dithering"), u"IOP_DitherOptions", u"Dither");
    P = MakePanel("IOP_PullUp", 30);
    FPullUp = OptionCombo(P, "cbGPI", QStringLiteral("GPI Pullup"), u"IOP_GPIOptions", u"PullUp");

    P = MakePanel("IOP_MuteLogic", 72);
    for (int32_t I = 0; I < MaxMuteLogicBoxes; ++I) {
        auto* Box = new QCheckBox(P);
        Box->setObjectName(QStringLiteral("ML%1").arg(I + 1));
        Box->setGeometry(4 + (I % 3) * 125, 4 + (I / 3) * 22, 120, 17);
        connect(Box, &QCheckBox::clicked, this, [this, I] { MuteLogicClick(I); });
        FMuteLogics[static_cast<size_t>(I)] = Box;
    }

    P = MakePanel("IOP_GPOSource", 32);
    AddPanelLabel(P, "Label11", QStringLiteral("Select Source:"), 4, 6);
    FGPOSource = AddPanelControl<Vaqobjecteditor_ns::TVAQLogicLink>(P, "GPOSource", 150, 4, 150);
    FGPOSource->OnIDChange = [this](Vaqobjecteditor_ns::TVAQLogicLink*) { GPOSourceChanged(); };
    auto* LogicButton = AddPanelControl<QPushButton>(P, "Button2", 305, 3, 70);
    LogicButton->setText(QStringLiteral("Source..."));
    connect(LogicButton, &QPushButton::clicked, this, [this] { PickLogicSource(); });

    P = MakePanel("IOP_WizardView", 33);
    for (int32_t Tag = 0; Tag < 2; ++Tag) {
        auto* Box = new QCheckBox(QStringLiteral("Selector List %1").arg(Tag + 1), P);
        Box->setObjectName(QStringLiteral("ckbAddToSelectorList%1").arg(Tag + 1));
        Box->setGeometry(4 + Tag * 185, 8, 180, 17);
        connect(Box, &QCheckBox::clicked, this, [this, Tag] { SelectorListClick(Tag); });
        FSelectorLists[static_cast<size_t>(Tag)] = Box;
    }

    P = MakePanel("IOP_ABONNEMENT", 41);
    AddPanelLabel(P, "Label15", QStringLiteral("Default Source Stream"), 4, 6);
    FSubscription = AddPanelControl<Vaqobjecteditor_ns::TVAQAudioLink>(P, "ALSubscription", 150, 4, 150);
    FSubscription->OnIDChange = [this](Vaqobjecteditor_ns::TVAQAudioLink*) { StreamSourceChanged(); };
    auto* StreamButton = AddPanelControl<QPushButton>(P, "Button4", 305, 3, 70);
    StreamButton->setText(QStringLiteral("..."));
    connect(StreamButton, &QPushButton::clicked, this, [this] { PickAudioSource(FSubscription); });

    P = MakePanel("IOP_Headroom", 30);
    FHeadroom = OptionCombo(P, "cbHeadroom", QStringLiteral("Level Adjust"), nullptr, u"Headroom");
    P = MakePanel("IOP_Headroom250", 30);
    AddPanelLabel(P, "Label19", QStringLiteral("Level Adjust"), 4, 6);
    FHeadroom250 = AddPanelControl<QComboBox>(P, "cbHeadroom250", 150, 4, 225);
    connect(FHeadroom250, &QComboBox::activated, this, [this] { CBHeadroom250Select(); });

    P = MakePanel("IOP_DirectACI", 19);
    FDirectACI = OptionCheck(P, "ckDirectACI", QStringLiteral("Direct ACI"), u"DirectACI");
    P = MakePanel("IOP_Mic4060", 29);
    FP48V = OptionCheck(P, "cb4060_48V", QStringLiteral("P48V"), u"P48V");
    P = MakePanel("IOP_FIXEDAES67", 79);
    FFixed = OptionCheck(P, "cbChFixed", QStringLiteral("Locked via Plexor"), u"FixedCh");
    auto* Note = AddPanelLabel(
        P, "Label16",
        QStringLiteral("When locked, all stream parameters are set to VAQ defaults and can not be changed."), 4, 24);
    Note->setWordWrap(true);
    Note->setFixedWidth(370);
    P = MakePanel("IOP_GPO_SENDTRAP", 29);
    FSendTrap = OptionCheck(P, "cbSendTrap", QStringLiteral("Send Trap"), u"SendTrap");

    FFaderPanel = MakePanel("IOP_FaderChannel", 550);
    FFaderPanel->resize(457, FFaderPanel->height());
    auto* Bevel = new QFrame(FFaderPanel);
    Bevel->setObjectName("Bevel1");
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setGeometry(0, 0, 457, 2);
    FAddInputPool = new QCheckBox(QStringLiteral("Add to InputPool"), FFaderPanel);
    FAddInputPool->setObjectName("ckbAddInputPool");
    FAddInputPool->setGeometry(13, 4, 360, 17);
    connect(FAddInputPool, &QCheckBox::clicked, this, [this] { AddInputPoolClick(); });
    FPanelFaderCh = new QWidget(FFaderPanel);
    FPanelFaderCh->setObjectName("PanelFaderCh");
    FPanelFaderCh->setGeometry(0, 4 + FAddInputPool->height(), 457, 0);
}

// ---- selection

void TIOOptionsFrm::SetMaster(EC_ns::TVAQEditControllerBase* Master) {
    FProps->SetRmtEC(Master);
}

bool TIOOptionsFrm::WizardDevice() const {
    // A device the wizard did not make has no wizard type: 0.
    return NumberOf(ManagerOf(dynamic_cast<Bo_ns::IVAQClass*>(FDevice)), u"WizType", 0) != 0;
}

int32_t TIOOptionsFrm::DeviceConst(const char16_t* Key, int32_t Default) const {
    auto* Object = FDevice != nullptr ? dynamic_cast<Pxd_ns::IPXObject*>(FDevice) : nullptr;
    return Object != nullptr ? static_cast<int32_t>(Object->GetConst(Key, nullptr, Default, 0)) : Default;
}

int32_t TIOOptionsFrm::RecordNumber(const char16_t* Name, int32_t Default) const {
    if (FChannel != nullptr)
        return NumberOf(FChannel->AsPropertyManager(), Name, Default);
    if (FLogic != nullptr)
        return NumberOf(FLogic->AsPropertyManager(), Name, Default);
    return Default;
}

void TIOOptionsFrm::SetObject(Pxd_ns::IPXObject* Object, bool Force) {
    const bool Other = Object != FObject;
    FObject = Object;
    FDevice = Object != nullptr ? Object->GetDevice() : nullptr;
    if (FDevice != nullptr)
        FAddInputPool->setText(ToQString(FaderChannelCaption(WizardDevice())));
    UpdatePanels(Force || Other);
}

void TIOOptionsFrm::OnEnterGUIUpdate(EC_ns::TVAQEditControllerBase* Controller) {
    if (Controller != nullptr && Controller == FProps->GetRmtEC())
        ++FHeldUpdates;
}

void TIOOptionsFrm::OnEndGUIUpdate(EC_ns::TVAQEditControllerBase* Controller) {
    if (Controller == nullptr || Controller != FProps->GetRmtEC() || FHeldUpdates == 0)
        return;
    --FHeldUpdates;
    UpdatePanels(true);
}

void TIOOptionsFrm::UpdatePanels(bool Force) {
    if (FHeldUpdates > 0 || FUpdating)
        return;
    const bool Was = std::exchange(FUpdating, true);
    FChannel = FObject != nullptr ? dynamic_cast<Pxd_ns::TIOChannel*>(FObject) : nullptr;
    FLogic = FObject != nullptr ? dynamic_cast<Pxd_ns::TIOLogic*>(FObject) : nullptr;
    TIOSignalKind Kind = TIOSignalKind::None;
    int32_t IOType = 0;
    bool Direction = true;
    int32_t LogicType = 0;
    FFaderCh = FindFaderChannel();
    if (FChannel != nullptr) {
        Kind = TIOSignalKind::Channel;
        IOType = FChannel->GetIOType();
    } else if (FLogic != nullptr) {
        Kind = TIOSignalKind::Logic;
        auto* Record = dynamic_cast<Bo_ns::IVAQPropertyManager*>(FLogic->GetHWLogicInfo());
        Direction = NumberOf(Record, u"Direction", 1) != 0;
        LogicType = NumberOf(Record, u"Type", 0);
    }
    if (auto* Box = findChild<QGroupBox*>("GroupBox1"))
        Box->setTitle(FObject != nullptr ? ToQString(FObject->GetDisplayName()) : QStringLiteral("Item Options"));
    const int32_t Code = IOOptionTypeCode(Kind, IOType, Direction, LogicType);
    if (Code != FOptionType || Force) {
        FOptionType = Code;
        std::vector<UnicodeString> Panels;
        if (FObject == nullptr) {
            Panels = {u"IOP_None"};
        } else {
            const UnicodeString Key = OptionTypeKey(Code);
            Panels = IOOptionPanels(Key.empty() ? std::vector<UnicodeString>{} : KeyTermNames(WithoutNamespace(Key)),
                                    KeyTermNames(u"WIZARD_EXCLUSIVE_IOCONFIGOPTIONS"), WizardDevice());
        }
        ++FPanelBuilds;
        FollowFaderChannel();
        ShowOptionPanels(Panels);
    }
    FUpdating = Was;
}

// ---- the panels

void TIOOptionsFrm::ShowChoice(QComboBox* Box, int32_t Value) {
    const QSignalBlocker Quiet(Box);
    Box->setCurrentIndex(Box->findData(Value));
}

void TIOOptionsFrm::InitOptionPanel(QWidget* Panel) {
    const QString Name = Panel->objectName();
    const bool Was = std::exchange(FUpdating, true);
    Pxd_ns::TIOUnit* Unit = FChannel != nullptr ? FChannel->GetOwnerUnit() : nullptr;
    if (Name == "IOP_Info") {
        const UnicodeString Key = OptionTypeKey(FOptionType);
        FInfo->setText(Key.empty() ? QString() : ToQString(HWDBDisplayText(Key)));
    } else if (Name == "IOP_Label") {
        FLabelEditor->ShowLabel(ShownLabel(FObject));
    } else if (Name == "IOP_Format") {
        const QSignalBlocker Quiet(FFormat);
        FFormat->setCurrentIndex(FChannel != nullptr && FChannel->GetAudioFormat() == 1 ? 1 : 0);
        SetEnabledWithParents(Panel, FChannel != nullptr);
    } else if (Name == "IOP_Source") {
        const TSourcePanel Shape = SourcePanel(FChannel != nullptr && FChannel->GetSubChannelCount() == 2);
        Panel->resize(Panel->width(), Shape.Height);
        FLeftCaption->setText(ToQString(Shape.LeftCaption));
        for (QWidget* Right : {static_cast<QWidget*>(FRightCaption), static_cast<QWidget*>(FRightSource),
                               static_cast<QWidget*>(FRightButton)})
            Right->setVisible(Shape.HasRight);
        FLeftSource->SetLink(FChannel != nullptr ? FChannel->GetSubChannelSource(0) : nullptr);
        FRightSource->SetLink(FChannel != nullptr && Shape.HasRight ? FChannel->GetSubChannelSource(1) : nullptr);
    } else if (Name == "IOP_GPOSource") {
        Pxd_ns::TLogicID* Source =
            FLogic != nullptr ? Pxd_ns::TLogicID::GetLogicIDProperty(FLogic, u"Source") : nullptr;
        FGPOSource->SetLogicID(Source);
    } else if (Name == "IOP_ABONNEMENT") {
        Pxd_ns::IAES67StreamConfig* Stream = FChannel != nullptr ? FChannel->GetAES67StreamConfig(0) : nullptr;
        Pxd_ns::IPXObject* Config = Stream != nullptr ? Stream->GetPXObject() : nullptr;
        Bo_ns::IVAQPropertyManager* Record = Config != nullptr ? Config->AsPropertyManager() : nullptr;
        Bo_ns::IVAQClass* Source = Record != nullptr && Record->HasProperty(u"Source")
                                       ? Record->GetPropValue<Bo_ns::IVAQClass*>(u"Source")
                                       : nullptr;
        FSubscription->SetLink(Source != nullptr ? dynamic_cast<Pxd_ns::IAudioID*>(Source) : nullptr);
    } else if (Name == "IOP_WizardView") {
        for (int32_t Tag = 0; Tag < 2; ++Tag) {
            Pxd_ns::ISelSourceList* List = SelectorList(static_cast<uint32_t>(Tag));
            Pxd_ns::IAudioID* Own = FChannel != nullptr ? FChannel->GetAudioID(0) : nullptr;
            QCheckBox* Box = FSelectorLists[static_cast<size_t>(Tag)];
            const QSignalBlocker Quiet(Box);
            Box->setChecked(List != nullptr && Own != nullptr && List->FindSourceOf(Own) != nullptr);
        }
    } else if (Name == "IOP_FaderChannel") {
        SetFaderChannel(FFaderCh);
    } else if (Name == "IOP_SRC") {
        ShowChoice(FSrc, RecordNumber(u"SRC", 1));
    } else if (Name == "IOP_DigiMode") {
        ShowChoice(FDigiMode, RecordNumber(u"AES", 1));
    } else if (Name == "IOP_DigiOutMode") {
        ShowChoice(FDigiOutMode, RecordNumber(u"OutputMode", 1));
    } else if (Name == "IOP_Dither") {
        ShowChoice(FDither, RecordNumber(u"Dither", 1));
    } else if (Name == "IOP_PullUp") {
        ShowChoice(FPullUp, RecordNumber(u"PullUp", 1));
    } else if (Name == "IOP_DirectACI" || Name == "IOP_Mic4060" || Name == "IOP_FIXEDAES67" ||
               Name == "IOP_GPO_SENDTRAP") {
        QCheckBox* Box = Name == "IOP_DirectACI"    ? FDirectACI
                         : Name == "IOP_Mic4060"    ? FP48V
                         : Name == "IOP_FIXEDAES67" ? FFixed
                                                    : FSendTrap;
        const char16_t* Property = Name == "IOP_DirectACI"    ? u"DirectACI"
                                   : Name == "IOP_Mic4060"    ? u"P48V"
                                   : Name == "IOP_FIXEDAES67" ? u"FixedCh"
                                                              : u"SendTrap";
        const QSignalBlocker Quiet(Box);
        Box->setChecked(RecordNumber(Property, 1) != 0);
    } else if (Name == "IOP_SDI_SRC") {
        const int32_t IOType = RecordNumber(u"IOType", 0);
        const bool On = RecordNumber(u"SRC", 1) == 1;
        Pxd_ns::IPXObject* UnitObject = Unit;
        const bool PortSrc =
            UnitObject != nullptr && UnitObject->GetConst(u"RESOURCE.SUPPORTMADISRC", nullptr, 0, 0) == ResourceMarker;
        const TSDISrcPanel Shape = SDISrcPanel(IOType, On, PortSrc);
        ShowChoice(FSDISrc, On ? 1 : 0);
        FSDISrc->setEnabled(Shape.Enabled);
        FSDISrcCaption->setEnabled(Shape.Enabled);
        FSDINote->setText(ToQString(Shape.Note));
        FSDINote->setVisible(!Shape.Note.empty());
        Panel->resize(Panel->width(), Shape.Height);
    } else if (Name == "IOP_SDI_AudioGroup") {
        FSDIGroupCaption->setText(ToQString(SDIAudioGroupCaption(FChannel != nullptr && FChannel->IsOutputChannel())));
        ShowChoice(FSDIGroup, RecordNumber(u"AudioGroup", 1));
    } else if (Name == "IOP_MuteLogic") {
        bool SourceSet = false;
        const uint32_t Mask = FChannel != nullptr ? FChannel->GetMuteLogics(SourceSet) : 0;
        std::optional<int32_t> WizardNumber;
        if (WizardDevice())
            WizardNumber = DefineValue(WizardMuteLogicsKey(NumberOf(DeviceManager(FDevice), u"WizMode", 0)));
        const std::vector<TMuteLogicBox> Boxes =
            MuteLogicBoxes(DeviceConst(u"RESOURCE.MAX_MUTE_LOGICS", 0), WizardNumber, Mask, SourceSet);
        Pxd_ns::IAudio* Audio = AudioOf(FDevice);
        Bo_ns::IBOBaseVector* Names = Audio != nullptr ? Audio->GetMuteLogics() : nullptr;
        for (size_t I = 0; I < FMuteLogics.size(); ++I) {
            QCheckBox* Box = FMuteLogics[I];
            const QSignalBlocker Quiet(Box);
            const bool Known = I < Boxes.size();
            Bo_ns::IBlockObject* Logic =
                Names != nullptr && I < Names->Size() ? Names->GetByIndex(static_cast<uint32_t>(I)) : nullptr;
            auto* Named = Logic != nullptr ? dynamic_cast<Bo_ns::IVAQEditObject*>(Logic) : nullptr;
            Box->setText(Named != nullptr ? ToQString(Named->GetLabel()) : QStringLiteral("Mute Logic %1").arg(I + 1));
            Box->setVisible(Known && Boxes[I].Visible);
            Box->setEnabled(Known && Boxes[I].Enabled);
            Box->setChecked(Known && Boxes[I].Checked);
        }
    } else if (Name == "IOP_Headroom" || Name == "IOP_Headroom250") {
        QComboBox* Box = Name == "IOP_Headroom" ? FHeadroom : FHeadroom250;
        std::vector<int32_t> Values = LevelValues(-30, 0);
        if (Name == "IOP_Headroom250" && Unit != nullptr && FChannel != nullptr) {
            const auto Part = static_cast<uint32_t>(Unit->GetPartNumber());
            Bo_ns::IVAQPropertyManager* UnitRecord = Unit->AsPropertyManager();
            const int32_t Level =
                NumberOf(UnitRecord, Headroom250UsesMaxLevel3(Part) ? u"MaxLevel3" : u"MaxLevelIn", 0);
            auto* Audio = dynamic_cast<Pxd_ns::TAudioID*>(FChannel->GetAudioID(0));
            const bool High = Audio != nullptr && (Audio->GetValue() & HighAudioBit) != 0;
            const THeadroom250Range Range = Headroom250Range(
                Part, High, Level, static_cast<int32_t>(Unit->GetConst(u"RESOURCE.MAX_DBU", nullptr, 0, 0)));
            Values = LevelValues(Range.Min, Range.Max);
        }
        const QSignalBlocker Quiet(Box);
        Box->clear();
        for (int32_t Value : Values)
            Box->addItem(Unit != nullptr ? ToQString(Unit->GetLevelText(FChannel, Value, nullptr, nullptr))
                                         : QString::number(Value),
                         Value);
        Box->setCurrentIndex(Box->findData(static_cast<int32_t>(static_cast<int8_t>(RecordNumber(u"Headroom", 0)))));
    }
    FUpdating = Was;
}

// ---- the handlers

void TIOOptionsFrm::WriteChoice(QComboBox* Box, const char16_t* Property) {
    if (FUpdating || FObject == nullptr || Box->currentIndex() < 0)
        return;
    EC_ns::TVAQEditControllerBase::SetProperty<int8_t>(FProps.get(), static_cast<int8_t>(Box->currentData().toInt()),
                                                       Property, nullptr, UnicodeString());
}

void TIOOptionsFrm::WriteCheck(QCheckBox* Box, const char16_t* Property) {
    if (FUpdating || FObject == nullptr)
        return;
    EC_ns::TVAQEditControllerBase::SetProperty<uint8_t>(FProps.get(), Box->isChecked() ? 1 : 0, Property, nullptr,
                                                        UnicodeString());
}

template <class F>
bool TIOOptionsFrm::RunMasterAction(int32_t ActionID, F&& Prepare) {
    EC_ns::TVAQEditControllerBase* Master = FProps->GetRmtEC();
    if (Master == nullptr || FObject == nullptr)
        return false;
    EC_ns::TVAQEditCtrlDragObject* Parameters = Master->GetDragObject(ActionID);
    if (Parameters == nullptr)
        return false;
    Prepare(*Parameters);
    const bool Done = Master->ExecuteAction(ActionID, Parameters);
    Parameters->Reset();
    return Done;
}

void TIOOptionsFrm::CBFormatSelect() {
    if (FUpdating || FChannel == nullptr)
        return;
    const bool Stereo = FFormat->currentIndex() == 1;
    if (Stereo == (FChannel->GetAudioFormat() == 1))
        return;
    EC_ns::TVAQEditControllerBase* Master = FProps->GetRmtEC();
    if (Master == nullptr)
        return;
    Master->LockGUI();
    RunMasterAction(SignalActionStereo, [&](EC_ns::TVAQEditCtrlDragObject& P) { P.SetParameter(u"StereoON", Stereo); });
    Master->UnlockGUI();
}

void TIOOptionsFrm::MuteLogicClick(int32_t Index) {
    if (FUpdating || FChannel == nullptr)
        return;
    const bool On = FMuteLogics[static_cast<size_t>(Index)]->isChecked();
    RunMasterAction(SignalActionMuteLogic, [&](EC_ns::TVAQEditCtrlDragObject& P) {
        P.Index = Index;
        if (auto* Unit = dynamic_cast<EC_ns::TVAQUnitDragCtrlObj*>(&P))
            Unit->TagFlag = On ? 1 : 0;
    });
}

void TIOOptionsFrm::CBHeadroom250Select() {
    if (FUpdating || FChannel == nullptr || FHeadroom250->currentIndex() < 0)
        return;
    Pxd_ns::TIOUnit* Unit = FChannel->GetOwnerUnit();
    int32_t Value = FHeadroom250->currentData().toInt();
    if (Unit != nullptr) {
        const int32_t Level = NumberOf(Unit->AsPropertyManager(), u"MaxLevelIn", 0);
        Value =
            Headroom250Write(Value, Level, static_cast<int32_t>(Unit->GetConst(u"RESOURCE.MAX_DBU", nullptr, 0, 0)));
    }
    EC_ns::TVAQEditControllerBase::SetProperty<int8_t>(FProps.get(), static_cast<int8_t>(Value), u"Headroom", nullptr,
                                                       UnicodeString());
}

void TIOOptionsFrm::CBSDISrcSelect() {
    if (FUpdating || FChannel == nullptr || FSDISrc->currentIndex() < 0)
        return;
    FUnits->SetChannelGroupSource(static_cast<uint32_t>(RecordNumber(u"ChGroup", 0)),
                                  FSDISrc->currentData().toInt() != 0);
}

void TIOOptionsFrm::CBSDIAudioGroupSelect() {
    if (FUpdating || FChannel == nullptr || FSDIGroup->currentIndex() < 0)
        return;
    FUnits->SetChannelGroupAudioGroup(static_cast<uint32_t>(RecordNumber(u"ChGroup", 0)),
                                      static_cast<uint8_t>(FSDIGroup->currentData().toInt()));
}

void TIOOptionsFrm::OnPropertyActionState(EC_ns::TVAQEditControllerBase* Sender, uint8_t State, int32_t ActionID) {
    if (Sender == FProps.get())
        return;
    const bool Watched =
        ActionID == SignalActionRename || (ActionID >= SignalActionSetSource && ActionID <= SignalActionMuteLogic);
    if (State == EC_ns::eatActionStopped && Watched)
        UpdatePanels(true);
}

void TIOOptionsFrm::SourceChanged(bool Right) {
    Vaqobjecteditor_ns::TVAQAudioLink* Field = Right ? FRightSource : FLeftSource;
    if (FUpdating || FChannel == nullptr)
        return;
    auto* Chosen = dynamic_cast<Bo_ns::IVAQEditObject*>(Field->GetReceivedID());
    RunMasterAction(SignalActionSetSource, [&](EC_ns::TVAQEditCtrlDragObject& P) {
        P.SetParameter(u"RIGHTSOURCE", Right);
        P.SetParameter(u"LEFTSOURCE", !Right);
        P.ClearDragSrcObjs();
        if (Chosen != nullptr)
            P.AddDragSrcObj(Chosen);
    });
}

void TIOOptionsFrm::StreamSourceChanged() {
    if (FUpdating || FChannel == nullptr)
        return;
    // The text of the source the field received (what it shows once taken); none clears the subscription.
    Pxd_ns::TAudioID* Chosen = FSubscription->GetReceivedID();
    const UnicodeString Text =
        Chosen != nullptr && !Chosen->IsAudioIDEmpty() ? Chosen->GetAudioIDText() : UnicodeString();
    RunMasterAction(SignalActionStream, [&](EC_ns::TVAQEditCtrlDragObject& P) {
        P.ClearDragSrcObjs();
        P.SetParameter(u"STREAM_SOURCE", Text);
    });
}

void TIOOptionsFrm::GPOSourceChanged() {
    if (FUpdating || FLogic == nullptr || FProps->GetRmtEC() == nullptr)
        return;
    Pxd_ns::TLogicID* Chosen = FGPOSource->GetReceivedID();
    if (Chosen == nullptr)
        return;
    EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(
        FProps->GetRmtEC(), dynamic_cast<Bo_ns::IVAQClass*>(Chosen), u"Source", nullptr, UnicodeString());
}

void TIOOptionsFrm::PickAudioSource(Vaqobjecteditor_ns::TVAQAudioLink* Field) {
    EC_ns::IVAQAudioPickerFrame* Picker = EC_ns::GetAudioPickerFrame();
    if (Picker == nullptr || FObject == nullptr)
        return;
    // The picker opens on the device of the present source, else on the signal's own.
    Pxd_ns::TAudioID* Present = Field->GetLink();
    Pxd_ns::IBaseDevice* Device = Present != nullptr ? Present->GetSourceDevice() : nullptr;
    if (Device == nullptr)
        Device = FDevice;
    auto* Block = Device != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Device) : nullptr;
    Field->SetPicker(Picker);
    Picker->SetLinkTarget(Block != nullptr ? Block->GetID() : 0, Field, false, Present);
    Picker->ShowHostForm();
}

void TIOOptionsFrm::PickLogicSource() {
    EC_ns::IVAQLogicPickerFrame* Picker = EC_ns::GetLogicPickerFrame();
    if (Picker == nullptr || FLogic == nullptr)
        return;
    Pxd_ns::TLogicID* Present = FGPOSource->GetLogicID();
    Pxd_ns::IBaseDevice* Device = Present != nullptr && Present->IsAssigned() ? Present->GetDevice() : nullptr;
    if (Device == nullptr)
        Device = FDevice;
    auto* Block = Device != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Device) : nullptr;
    Picker->SetLinkTarget(Block != nullptr ? Block->GetID() : 0, FGPOSource, false, Present);
    Picker->ShowHostForm();
}

Pxd_ns::ISelSourceList* TIOOptionsFrm::SelectorList(uint32_t Tag) const {
    Pxd_ns::IAudio* Audio = AudioOf(FDevice);
    Bo_ns::IBOBaseVector* Lists = Audio != nullptr ? Audio->GetSelSourceLists() : nullptr;
    Bo_ns::IBlockObject* List = Lists != nullptr && Tag < Lists->Size() ? Lists->GetByIndex(Tag) : nullptr;
    return List != nullptr ? dynamic_cast<Pxd_ns::ISelSourceList*>(List) : nullptr;
}

void TIOOptionsFrm::SelectorListClick(int32_t Tag) {
    if (FUpdating || FChannel == nullptr)
        return;
    Pxd_ns::IAudio* Audio = AudioOf(FDevice);
    Pxd_ns::IAudioID* Own = FChannel->GetAudioID(0);
    Pxd_ns::ISelSourceList* List = SelectorList(static_cast<uint32_t>(Tag));
    if (Own == nullptr || List == nullptr)
        return;
    const auto Index = static_cast<uint32_t>(Tag);
    const bool On = FSelectorLists[static_cast<size_t>(Tag)]->isChecked();
    // One undo step with the list as it was.
    Bo_ns::IUndoManager* Undo = FProps->GetUndoManager();
    auto* Sources = dynamic_cast<Bo_ns::IBlockObject*>(List->GetSelSources());
    const UnicodeString Caption = On ? u"Add to Selector List" : u"Remove from Selector List";
    if (Undo != nullptr) {
        Undo->BeginEdit();
        if (Sources != nullptr)
            Undo->SaveObject(Sources, Caption, {}, {});
    }
    if (On)
        Audio->AddAudioIDToSelectorSourceList(Own, Index);
    else
        Audio->RemoveAudioIDFromSelectorSourceList(Own, Index);
    if (Undo != nullptr)
        Undo->EndEdit(Caption);
    UpdatePanels(true);
}

// ---- the fader channel

bool TIOOptionsFrm::WizardMode() const {
    return (NumberOf(DeviceManager(FDevice), u"WizMode", 0) & 0xFF) != 0;
}

Pxd_ns::IFaderCh* TIOOptionsFrm::FindFaderChannel() const {
    auto* Channel = FObject != nullptr ? dynamic_cast<Pxd_ns::TIOChannel*>(FObject) : nullptr;
    if (Channel == nullptr || Channel->IsOutputChannel())
        return nullptr;
    Pxd_ns::IAudio* Audio = AudioOf(FDevice);
    return Audio != nullptr ? Audio->FindFaderChannelBySource(Channel) : nullptr;
}

Bo_ns::IBlockObject* TIOOptionsFrm::FaderChannelContext() const {
    if (FDevice == nullptr || FChannel == nullptr || FChannel->IsOutputChannel())
        return nullptr;
    // Looked up again: the controller may ask after an undo took the remembered channel away.
    Pxd_ns::IFaderCh* Own = FindFaderChannel();
    Pxd_ns::IVirtualMixer* Mixer =
        Own != nullptr ? FDevice->GetVirtualMixer(Own->GetFaderMixerNumber()) : FDevice->GetVirtualMixerAt(0);
    Pxd_ns::IPXRedirector* List = Mixer != nullptr ? Mixer->GetFaderChannelRedirector() : nullptr;
    return List != nullptr ? List->AsBlockObject() : nullptr;
}

void TIOOptionsFrm::FollowFaderChannel() {
    if (FFaderChs->IsExecutingAction())
        return;
    FFaderChs->UpdateContext();
    if (Bo_ns::IVAQEditObject* Own = EditObjectOf(FFaderCh)) {
        if (!FFaderChs->IsSelected(Own)) {
            FFaderChs->ClearSelection(false);
            FFaderChs->Select(Own);
        }
    } else {
        FFaderChs->ClearSelection();
    }
}

void TIOOptionsFrm::SetFaderChannel(Pxd_ns::IFaderCh* Channel) {
    if (FFaderChs->IsExecutingAction())
        return;
    FFaderCh = Channel;
    Pxd_ns::IAudio* Audio = AudioOf(FDevice);
    Bo_ns::IBOBaseVector* Channels = Audio != nullptr ? Audio->GetFaderChs() : nullptr;
    const int64_t Room = FDevice != nullptr && Channels != nullptr
                             ? int64_t{DeviceConst(u"RESOURCE.MAX_FADER_CHS", 0)} - int64_t{Channels->Size()}
                             : 0;
    const TFaderChannelBox Box = FaderChannelBox(Channel != nullptr, Room, Channel == nullptr || Channel->CanDelete());
    {
        const QSignalBlocker Quiet(FAddInputPool);
        FAddInputPool->setChecked(Box.Checked);
    }
    FAddInputPool->setEnabled(Box.Enabled);
    const bool Editors = Channel != nullptr && FFaderChs->GetEditMode() == EC_ns::cmEdit;
    FFaderEditors->SetActive(Editors);
    if (!Editors)
        FFaderEditors->Clear();
    const TFaderChannelHeights Heights =
        FaderChannelHeights(Editors ? FFaderEditors->GetContentHeight() : 0, FAddInputPool->height());
    FPanelFaderCh->resize(FPanelFaderCh->width(), Heights.Editors);
    if (QWidget* Control = FFaderEditors->GetFrameControl())
        Control->resize(FPanelFaderCh->width(), Heights.Editors);
    FFaderPanel->resize(FFaderPanel->width(), Heights.Panel);
}

bool TIOOptionsFrm::WritePool(Pxd_ns::IFaderCh* Channel) {
    Pxd_ns::IAudio* Audio = AudioOf(FDevice);
    Bo_ns::IBOBaseVector* Pools = Audio != nullptr ? Audio->GetInputPools() : nullptr;
    Bo_ns::IBlockObject* First = Pools != nullptr && Pools->Size() > 0 ? Pools->GetByIndex(0) : nullptr;
    auto* Pool = First != nullptr ? dynamic_cast<Pxd_ns::IInputPool*>(First) : nullptr;
    Bo_ns::IItemIDProviding* Providing = Pool != nullptr ? Pool->AsItemIDProviding() : nullptr;
    Bo_ns::IItemIDProvider* Item = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
    Pxd_ns::IPXObject* Object = Channel != nullptr ? Channel->AsPXObject() : nullptr;
    if (Item == nullptr || Object == nullptr ||
        static_cast<uint32_t>(NumberOf(Object->AsPropertyManager(), u"Pool", -1)) == Item->GetID())
        return true;
    return EC_ns::TVAQEditControllerBase::SetProperty<uint32_t>(FFaderChs.get(), Item->GetID(), u"Pool", nullptr,
                                                                UnicodeString());
}

bool TIOOptionsFrm::WriteFaderChannelSource(Pxd_ns::IFaderCh* Channel, Pxd_ns::IAudioID* Source) {
    Pxd_ns::IAudioID* Present = Channel->GetFaderChSource();
    const uint32_t Now = Present != nullptr ? Present->GetAudioIDValue() : 0;
    if (Now == Source->GetAudioIDValue())
        return true;
    EC_ns::TVAQEditCtrlDragObject* P = FFaderChs->GetDragObject(Pxd_ns::TEditControllerFaderChs::ecaSetSource);
    if (P == nullptr)
        return false;
    P->ClearDragSrcObjs();
    P->AddDragSrcObj(EditObjectOf(Channel));
    P->SetParameter(u"Value", dynamic_cast<Bo_ns::IVAQClass*>(Source));
    const bool Done = FFaderChs->ExecuteAction(Pxd_ns::TEditControllerFaderChs::ecaSetSource, P);
    P->Reset();
    return Done;
}

bool TIOOptionsFrm::WriteFaderChannelLabel(Pxd_ns::IFaderCh* Channel, const UnicodeString& Label) {
    Bo_ns::IVAQEditObject* Object = EditObjectOf(Channel);
    if (Object == nullptr || Object->GetLabel() == Label)
        return true;
    return EC_ns::TVAQEditControllerBase::SetProperty<UnicodeString>(FFaderChs.get(), Label, u"Label", nullptr,
                                                                     UnicodeString());
}

void TIOOptionsFrm::UpdateWizardAssignment() {
    if (!WizardMode())
        return;
    // The process's helper, as the audio section itself asks it; else the device's own.
    Pxd_ns::IWizardsConfigHelper* Helper = Pxd_ns::GetWizardsConfigHelper();
    if (Helper == nullptr)
        Helper = FDevice->GetWizardsHelper();
    if (Helper != nullptr)
        Helper->UpdateChannelAssignment(FDevice);
}

void TIOOptionsFrm::CompleteNewFaderChannel(Pxd_ns::IFaderCh* Channel) {
    // Each write happens only when it changes something: a write that fails undoes the whole step.
    FFaderChs->ClearSelection(false);
    FFaderChs->Select(EditObjectOf(Channel), false);
    Pxd_ns::IAudioID* Source = FChannel->GetAudioID(0);
    if (WritePool(Channel) && (Source == nullptr || WriteFaderChannelSource(Channel, Source)) &&
        WriteFaderChannelLabel(Channel, FChannel->GetLabelText()))
        UpdateWizardAssignment();
}

bool TIOOptionsFrm::KeepsFaderChannel(Pxd_ns::IFaderCh* Channel) const {
    if (!WizardMode() || Channel == nullptr)
        return false;
    // How many fader layers hold the channel.
    Pxd_ns::IAudio* Audio = AudioOf(FDevice);
    uint32_t Uses = 0;
    uint32_t LayerID = 0;
    for (uint32_t I = 0; Audio != nullptr; ++I) {
        Pxd_ns::IFader* Fader = Audio->GetLayerByIndex(I, LayerID);
        if (Fader == nullptr)
            break;
        if (Fader->GetLayerFaderChannel(LayerID) == Channel)
            ++Uses;
    }
    return Uses <= 1;
}

void TIOOptionsFrm::ClearFaderChannel(Pxd_ns::IFaderCh* Channel) {
    FFaderChs->ClearSelection(false);
    FFaderChs->Select(EditObjectOf(Channel), false);
    if (WriteFaderChannelSource(Channel, Pxd_ns::GetEmptyAudioID()))
        if (WriteFaderChannelLabel(Channel, UnicodeString()))
            WritePool(Channel);
}

void TIOOptionsFrm::AddInputPoolClick() {
    if (FUpdating || FFaderChs->IsExecutingAction())
        return;
    const bool Was = std::exchange(FUpdating, true);
    FFaderCh = FindFaderChannel();
    // The add with its follow-up writes, or the delete (or what the wizard does instead), is one undo step.
    Bo_ns::IUndoManager* Undo = FFaderChs->GetUndoManager();
    const bool Add = FAddInputPool->isChecked();
    const UnicodeString Caption = Add ? Vaqforms_ns::FromQString(FAddInputPool->text()) : u"Remove Fader Channel";
    if (FFaderChs->GetContext() != nullptr && (Add ? FChannel != nullptr : FFaderCh != nullptr)) {
        if (Undo != nullptr)
            Undo->BeginEdit();
        if (Add) {
            EC_ns::TVAQEditCtrlDragObject* P = FFaderChs->GetDragObject(EC_ns::ecaAdd);
            if (P != nullptr) {
                P->ClearDragSrcObjs();
                if (auto* Source = dynamic_cast<Bo_ns::IVAQEditObject*>(FChannel->GetAudioID(0)))
                    P->AddDragSrcObj(Source);
            }
            const bool Done = FFaderChs->ExecuteAction(EC_ns::ecaAdd, P);
            if (P != nullptr)
                P->Reset();
            if (Pxd_ns::IFaderCh* Made = Done ? FindFaderChannel() : nullptr)
                CompleteNewFaderChannel(Made);
        } else if (KeepsFaderChannel(FFaderCh)) {
            ClearFaderChannel(FFaderCh);
        } else {
            FFaderChs->ClearSelection(false);
            FFaderChs->Select(EditObjectOf(FFaderCh), false);
            if (FFaderChs->ExecuteAction(EC_ns::ecaDelete, nullptr))
                UpdateWizardAssignment();
        }
        if (Undo != nullptr)
            Undo->EndEdit(Caption);
    }
    FUpdating = Was;
    FFaderCh = FindFaderChannel();
    SetFaderChannel(FFaderCh);
    UpdatePanels(true);
}

} // namespace Plexor_ns
