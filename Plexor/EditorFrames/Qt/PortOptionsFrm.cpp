// TPortOptionsFrm: the name, the connection and the option boxes of one port of an I/O unit.
#include "Plexor/EditorFrames/Qt/PortOptionsFrm.h"
#include "Plexor/EditorFrames/Qt/OptionPanelWidgets.h"

#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInterfaceIntf.h"
#include "HWDB/Expr/StringParser.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWRelations.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitConnect.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace Plexor_ns {

namespace {

std::vector<UnicodeString> TermNames(const Bo_ns::TObjectsList& List) {
    std::vector<UnicodeString> Out;
    Out.reserve(List.size());
    for (const Bo_ns::TListObject& Entry : List)
        Out.push_back(Entry.name);
    return Out;
}

// The terms of a relation the port's record declares; empty without a record or such a relation.
std::vector<UnicodeString> PortList(Hwinfo_ns::IHWInterface* Port, const char16_t* Name) {
    Hwinfo_ns::THWInterface* Record = Port != nullptr ? Port->AsHWInterface() : nullptr;
    Hwinfo_ns::THWRelations* Values = Record != nullptr ? Record->GetKeyValues() : nullptr;
    if (Values == nullptr)
        return {};
    Bo_ns::TObjectsList List(nullptr, u"PortOptFrm_List");
    Values->GetKeyTerms(Name, &List);
    return TermNames(List);
}

QString Q(const UnicodeString& Text) {
    return QString::fromStdU16String(Text);
}

} // namespace

TPortOptionsFrm::TPortOptionsFrm(QWidget* Owner) : TBaseFrame(Owner, u"TPortOptionsFrm") {
    setObjectName("PortOptionsFrm");
    resize(325, 400);
    BuildPanels();
    FView = std::make_unique<Vaqtree_ns::TVAQTreeViewControl>(FTree);
    FInit = std::make_unique<Pxd_ns::TVAQEditCtrlInitIOUnitBase>(FView.get(), nullptr);
    FController = std::make_unique<Pxd_ns::TVAQEditCtrlOUnitConnect>(&Container(), FInit.get());
    Container().RegisterController(FController.get());
    FController->Initialize();
    FController->OnGUIUpdated = [this](EC_ns::TVAQEditControllerBase*) { UpdatePanels(false); };
    FController->OnSelectionChanged = [this](EC_ns::TVAQEditControllerBase*) { UpdateButtons(); };
    SetMode(poEditConnections);
    FDrag = std::make_unique<EC_ns::TVAQUnitDragCtrlObj>(FView.get(), FController.get());
    for (const char* Name : {"UPO_Name", "UPO_EditConnect", "UPO_ShowConnect", "UPO_CheckBox1", "UPO_CheckBox2"})
        RegisterOptionPanel(findChild<QWidget*>(Name));
    UpdatePanels(true);
}

TPortOptionsFrm::~TPortOptionsFrm() {
    BeforeDestruction();
    FController->OnGUIUpdated = nullptr;
    FController->OnSelectionChanged = nullptr;
    FController->SetRmtEC(nullptr);
    FDrag.reset();
    FController.reset();
}

TPortOptionsFrm* TPortOptionsFrm::Create(QWidget* Owner) {
    auto* Frame = new TPortOptionsFrm(Owner);
    Frame->AfterConstruction();
    return Frame;
}

QWidget* TPortOptionsFrm::MakePanel(const char* Name, int Height) {
    auto* Panel = new QFrame(FHost);
    Panel->setObjectName(Name);
    Panel->setGeometry(0, 0, 300, Height);
    return Panel;
}

void TPortOptionsFrm::BuildPanels() {
    FHost = MakeOptionPanelsHost(this, QStringLiteral("Port Options"));

    QWidget* P = MakePanel("UPO_Name", 30);
    AddPanelLabel(P, "Label1", QStringLiteral("Port Name"), 4, 6);
    FEditName = AddPanelControl<QLineEdit>(P, "EditName", 100, 4, 190);
    FEditName->installEventFilter(this);

    P = MakePanel("UPO_EditConnect", 200);
    AddPanelLabel(P, "Label2", QStringLiteral("Compatible Ports"), 4, 6);
    FTree = new Vaqtree_ns::TVTFilterableStringTree(P, sizeof(void*));
    FTree->setObjectName(QStringLiteral("VSTCmpIdts"));
    FTree->setHeaderHidden(true);
    FTree->setGeometry(4, 26, 260, 168);
    FConnect = AddPanelControl<QToolButton>(P, "sbtnCon", 268, 26, 28);
    FConnect->setText(QStringLiteral("+"));
    FConnect->setToolTip(QStringLiteral("Connect selected port."));
    FDisconnect = AddPanelControl<QToolButton>(P, "sbtnDCon", 268, 52, 28);
    FDisconnect->setText(QStringLiteral("-"));
    FDisconnect->setToolTip(QStringLiteral("Disconnect selected port."));
    connect(FConnect, &QToolButton::clicked, this, [this] { sbtnConClick(); });
    connect(FDisconnect, &QToolButton::clicked, this, [this] { sbtnDConClick(); });

    P = MakePanel("UPO_ShowConnect", 30);
    AddPanelLabel(P, "Label3", QStringLiteral("Connected Port"), 4, 6);
    FConnectedText = AddPanelLabel(P, "TxtConPort", QStringLiteral("!!! NO INIT !!!"), 100, 6);

    for (int32_t N = 0; N < 2; ++N) {
        const QByteArray Suffix = QByteArray::number(N + 1);
        P = MakePanel((QByteArray("UPO_CheckBox") + Suffix).constData(), 50);
        FChecks[N] = AddPanelControl<QCheckBox>(P, (QByteArray("PO_CB") + Suffix).constData(), 4, 4, 290);
        FDebug[N][0] = AddPanelLabel(P, (QByteArray("CB") + Suffix + "Dbg1").constData(), QString(), 4, 26);
        FDebug[N][1] = AddPanelLabel(P, (QByteArray("CB") + Suffix + "Dbg2").constData(), QString(), 150, 26);
    }
}

bool TPortOptionsFrm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FEditName) {
        if (Event->type() == QEvent::FocusOut) {
            EditNameChange();
        } else if (Event->type() == QEvent::KeyPress) {
            const int Key = static_cast<QKeyEvent*>(Event)->key();
            if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
                EditNameChange();
                return true;
            }
        }
    }
    return TBaseFrame::eventFilter(Watched, Event);
}

void TPortOptionsFrm::SetMode(int32_t Mode) {
    if (Mode == FMode)
        return;
    FMode = Mode;
    if (Mode == poEditConnections)
        FController->SetListCandidates(true);
    else if (Mode == poShowConnection)
        FController->SetListCandidates(false);
    else
        FController->SetEditMode(EC_ns::cmOff);
}

Pxd_ns::TIOUnit* TPortOptionsFrm::PortUnit() const {
    if (FContext == nullptr || FUnitID == 0)
        return nullptr;
    return Pxd_ns::TIOUnit::AsIOUnit(FContext->GetIOUnitByID(FUnitID));
}

int32_t TPortOptionsFrm::PartnerIndex(bool& Connected) const {
    Connected = false;
    Pxd_ns::TIOUnit* Unit = PortUnit();
    if (Unit == nullptr || FPort == 0)
        return -1;
    uint16_t PartnerPort = 0;
    Pxd_ns::IIOUnit* Partner = Unit->GetConnectedUnitAndPort(FPort, PartnerPort);
    if (Partner != nullptr)
        Partner = Pxd_ns::TIOUnit::FindComponentUnit(Partner, PartnerPort);
    if (Partner == nullptr || PartnerPort == 0)
        return -1;
    Connected = true;
    const uint16_t PartnerID = Partner->GetUnitBlockID();
    for (int32_t Row = 0; Row < FController->GetObjectCount(); ++Row) {
        auto* Ident = dynamic_cast<Pxd_ns::TBUnitItemIdent*>(FController->GetObjectAt(Row));
        if (Ident != nullptr && Ident->GetUnitID() == PartnerID &&
            static_cast<uint16_t>(Ident->GetPortOrItem()) == PartnerPort)
            return Row;
    }
    return -1;
}

void TPortOptionsFrm::UpdatePanels(bool Force) {
    if (FUpdating)
        return;
    Pxd_ns::IBaseDevice* Context = FController->GetContextDevice();
    const std::unique_ptr<Pxd_ns::TBUnitItemIdent> Ident = FController->GetContextIdent();
    const bool HasPort = Ident != nullptr && Ident->IsUnit();
    const uint16_t UnitID = HasPort ? Ident->GetUnitID() : 0;
    const uint16_t Port = HasPort ? static_cast<uint16_t>(Ident->GetPortOrItem()) : 0;
    if (!Force && Context == FContext && UnitID == FUnitID && Port == FPort && HasPort == FHasPort)
        return;
    FContext = Context;
    FUnitID = UnitID;
    FPort = Port;
    FHasPort = HasPort;
    if (Force)
        for (auto& Labels : FDebug)
            for (QLabel* Label : Labels)
                Label->hide();

    Pxd_ns::TIOUnit* Unit = PortUnit();
    Hwinfo_ns::IHWInterface* Record = Unit != nullptr && FPort != 0 ? Unit->GetPortInterface(FPort) : nullptr;
    std::vector<UnicodeString> Listed, Defaults;
    if (Record != nullptr) {
        Listed = PortList(Record, u"PortOptions");
        if (Listed.empty()) {
            Bo_ns::TObjectsList List(nullptr, u"PortOptFrm_Default");
            Pxd_ns::GetHWDBQueries().KeyTerms(u"DefaultPortOptions", &List);
            Defaults = TermNames(List);
        }
    }
    const std::vector<UnicodeString> Panels =
        PortOptionPanels(FContext != nullptr, Record != nullptr, Listed, Defaults, FMode);
    FUpdating = true;
    ShowOptionPanels(Panels);
    FUpdating = false;
    UpdateButtons();
}

void TPortOptionsFrm::InitOptionPanel(QWidget* Panel) {
    const QString Name = Panel->objectName();
    Pxd_ns::TIOUnit* Unit = PortUnit();
    if (Name == QLatin1String("UPO_Name")) {
        const QSignalBlocker Block(FEditName);
        FEditName->setText(Unit != nullptr && FPort != 0 ? Q(Unit->GetInterfaceText(FPort)) : QString());
    } else if (Name == QLatin1String("UPO_EditConnect")) {
        bool Connected = false;
        FConnectedIndex = PartnerIndex(Connected);
    } else if (Name == QLatin1String("UPO_ShowConnect")) {
        uint16_t PartnerPort = 0;
        Pxd_ns::IIOUnit* Partner =
            Unit != nullptr && FPort != 0 ? Unit->GetConnectedUnitAndPort(FPort, PartnerPort) : nullptr;
        auto* Own = Pxd_ns::TIOUnit::AsIOUnit(Partner);
        FConnectedText->setText(Q(PortConnectedText(
            Own != nullptr && PartnerPort != 0, Own != nullptr ? Own->GetName(false) : UnicodeString(),
            Own != nullptr ? Own->GetInterfaceText(PartnerPort) : UnicodeString())));
    } else if (Name == QLatin1String("UPO_CheckBox1")) {
        InitCheckBox(0);
    } else if (Name == QLatin1String("UPO_CheckBox2")) {
        InitCheckBox(1);
    }
}

void TPortOptionsFrm::InitCheckBox(int32_t Index) {
    QCheckBox* Box = FChecks[Index];
    Box->disconnect(this);
    FBoxes[Index].reset();
    Pxd_ns::TIOUnit* Unit = PortUnit();
    Hwinfo_ns::IHWInterface* Record = Unit != nullptr && FPort != 0 ? Unit->GetPortInterface(FPort) : nullptr;
    const auto Def = PortOptionBoxOf(PortList(Record, Index == 0 ? u"CHECKBOX1" : u"CHECKBOX2"));
    if (!Def)
        return;
    Pxd_ns::IPXHWDBPort* Db = Pxd_ns::GetHWDBPort();
    Box->setText(Q(Db != nullptr ? Db->GetDisplayText(Def->Caption) : Def->Caption));
    auto* Context = dynamic_cast<Bo_ns::IVAQClass*>(Unit);
    // The box's expressions only read the unit: one that assigns must not change it while the panel is shown.
    const auto Enabled = static_cast<uint32_t>(
        Hwinfo_ns::TStringParser::Evaluate(Context, Def->EnabledExpr, UnicodeString(), Hwinfo_ns::spfNoAssign));
    const auto Checked = static_cast<uint32_t>(
        Hwinfo_ns::TStringParser::Evaluate(Context, Def->CheckedExpr, UnicodeString(), Hwinfo_ns::spfNoAssign));
    {
        const QSignalBlocker Block(Box);
        Box->setEnabled(Enabled == 1);
        Box->setChecked(Checked == 1);
    }
    FDebug[Index][0]->setText(Q(PortOptionDebugText(true, Def->EnabledExpr, Enabled)));
    FDebug[Index][1]->setText(Q(PortOptionDebugText(false, Def->CheckedExpr, Checked)));
    FBoxes[Index] = Def;
    connect(Box, &QCheckBox::clicked, this, [this, Index] { PO_CBClick(Index); });
}

void TPortOptionsFrm::UpdateButtons() {
    std::vector<int32_t> Selected;
    FController->GetSelectionIndices(Selected);
    bool Connected = false;
    const int32_t Partner = PartnerIndex(Connected);
    const std::unique_ptr<Pxd_ns::TBUnitItemIdent> Ident = FController->GetContextIdent();
    const auto Item = Ident != nullptr ? static_cast<uint16_t>(Ident->GetPortOrItem()) : uint16_t{0};
    const TPortButtons Buttons = PortButtonStates(Selected, Partner, Connected, Item);
    if (Selected.size() == 1)
        FConnectedIndex = Partner;
    FConnect->setEnabled(Buttons.Connect);
    FDisconnect->setEnabled(Buttons.Disconnect);
}

void TPortOptionsFrm::RequestConnection(Bo_ns::IVAQEditObject* Target) {
    if (Target == nullptr || !FHasPort || FPort == 0)
        return;
    const THandlerScope Scope(*this);
    const int32_t TargetIndex = FController->IndexOfObject(Target);
    bool Connected = false;
    const int32_t Partner = PartnerIndex(Connected);
    const TPortConnectRequest Request = PortConnectRequest(TargetIndex, Partner, Connected);
    Pxd_ns::TUnitItemAddr TargetAddr;
    if (TargetIndex >= 0)
        if (auto* Ident = dynamic_cast<Pxd_ns::TBUnitItemIdent*>(Target))
            TargetAddr = Ident->ToUnitAddr();
    const std::unique_ptr<Pxd_ns::TBUnitItemIdent> Source = FController->GetContextIdent();
    FDrag->ActionID = PortActionCheck;
    FDrag->SetSrcAddr(Source->ToUnitAddr());
    FDrag->SrcKind = Source->GetKind();
    FDrag->SetDstAddr(TargetAddr);
    FDrag->EditType = Request.CheckKind;
    FDrag->EditResult = EC_ns::uer_UnknownResult;
    FController->ExecuteAction(PortActionCheck, FDrag.get());
    if (FDrag->EditResult != PortCheckPassed)
        return;
    FDrag->ActionID = Request.ActionID;
    FDrag->EditType = Request.ExecuteKind;
    FController->ExecuteAction(Request.ActionID, FDrag.get());
    if (FDrag->EditResult == PortConnectDone && OnConnectionChanged)
        OnConnectionChanged(this);
}

void TPortOptionsFrm::sbtnConClick() {
    RequestConnection(FController->GetFirstSelected());
}

void TPortOptionsFrm::sbtnDConClick() {
    bool Connected = false;
    const int32_t Partner = PartnerIndex(Connected);
    RequestConnection(Connected && Partner >= 0 ? FController->GetObjectAt(Partner) : nullptr);
}

void TPortOptionsFrm::EditNameChange() {
    if (FUpdating || IsArrangingPanels() || FController->GetEditMode() != EC_ns::cmEdit || PortUnit() == nullptr ||
        FPort == 0)
        return;
    const THandlerScope Scope(*this);
    // The label goes to the current port: its identifier is the action's only object.
    const std::unique_ptr<Pxd_ns::TBUnitItemIdent> Port = FController->GetContextIdent();
    EC_ns::TVAQEditCtrlDragObject* Parameters = FController->GetDragObject(PortActionLabel);
    if (Parameters == nullptr || Port == nullptr)
        return;
    Parameters->GetDragSrcObjs().Clear();
    Parameters->GetDragSrcObjs().push_back(
        Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Port.get()), 0, UnicodeString(), 0));
    Parameters->SetParameter(u"NewLabel", UnicodeString(FEditName->text().toStdU16String()));
    FController->ExecuteAction(PortActionLabel, Parameters);
    Parameters->GetDragSrcObjs().Clear();
}

void TPortOptionsFrm::PO_CBClick(int32_t Index) {
    Pxd_ns::TIOUnit* Unit = PortUnit();
    if (Index < 0 || Index > 1 || Unit == nullptr || !FBoxes[Index] || FController->IsExecutingAction())
        return;
    const TPortOptionBox& Box = *FBoxes[Index];
    // Both names are needed: a list that names neither value nor mask writes nothing.
    if (!PortOptionBoxWrites(Box))
        return;
    const THandlerScope Scope(*this);
    auto* Context = dynamic_cast<Bo_ns::IVAQClass*>(Unit);
    const auto Value = static_cast<uint32_t>(
        Hwinfo_ns::TStringParser::Evaluate(Context, Box.ValueName, UnicodeString(), Hwinfo_ns::spfNoAssign));
    const auto Mask = static_cast<uint32_t>(
        Hwinfo_ns::TStringParser::Evaluate(Context, Box.MaskName, UnicodeString(), Hwinfo_ns::spfNoAssign));
    // A name that does not evaluate gives the undefined value, which is no mode to write.
    if (Value == static_cast<uint32_t>(Hwinfo_ns::HWUndefined) || Mask == static_cast<uint32_t>(Hwinfo_ns::HWUndefined))
        return;
    FController->LockGUI();
    FController->SetUnitMode(Unit, PortOptionValue(FChecks[Index]->isChecked(), Value), Mask);
    FController->UnlockGUI();
    if (OnOptionChanged)
        OnOptionChanged(this);
}

} // namespace Plexor_ns
