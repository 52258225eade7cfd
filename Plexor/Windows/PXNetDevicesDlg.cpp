// The network device list dialog: its form, the devices frame it hosts, the actions of the frame's pop-up menu with
// their enabling, the connection to the selected device and its commands, the add-device steps; and the application's
// network-device port.
#include "PXNetDevicesDlg.h"

#include "PXNetDevicesFrame.h"

#include "Components/Controls/Qt/Forms/VAQActionBinding.h"
#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/VAQClientControls/AuthHttpDlg.h"
#include "Components/VAQClientControls/ProtocolForm.h"
#include "Platform/DebugOutput.h"
#include "Shared/Services/VAQServiceDialogs.h"
#include "VAQClientComponent/DeviceConnection.h"
#include "VAQClientComponent/DeviceInfos.h"
#include "VAQClientComponent/DeviceLogins.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/NetDevices/EditControllerNetDeviceInfos.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace Plexor_ns {

namespace {

constexpr const char16_t* NetDevDlgFrameKey = u"{2AD7C9CD-18FA-42EC-90CF-E6597C94A803}";
constexpr const char16_t* NetDevDlgSendFailed = u"Could not send command. Please check connection to device.";
const Vaqinfo_ns::TVAQMessageRow NetDevDlgMessages[] = {{Pxd_ns::NetDevicesErrorMessage, u"Error: %s"}};

void NetDevDlgShowError(const UnicodeString& Text) {
    // Discovery's message, entered when shown: discovery may not have been made yet.
    Vaqinfo_ns::InfoFormatter().RegisterMessages(NetDevDlgMessages, 1);
    Vaqinfo_ns::InfoFormatter().ShowMessageID(Pxd_ns::NetDevicesErrorMessage, u"O", Text);
}

VaqNetDevice_ns::TVAQNet_DeviceInfos* NetDevDlgDiscovery() {
    return VaqNetDevice_ns::NetDeviceInfos(false);
}

} // namespace

struct TNetDevicesDlgData {
    Vaqcslib_ns::TDeviceAddr Requested;
    bool AutoSelectPending = false;
    bool AutoSelectRunning = false;
    // The protocol window, made on first use.
    std::unique_ptr<VaqNetForms_ns::TProtocolFrm> ProtocolForm;
    std::unique_ptr<VaqNetDevice_ns::TVaqNetDeviceConnection> Connection;
    // Connections left behind whose open may still wait for their device.
    std::vector<std::unique_ptr<VaqNetDevice_ns::TVaqNetDeviceConnection>> Retired;
    uint32_t ConnectTimeoutMs = VaqNetDevice_ns::TVaqNetDeviceConnection::DefaultConnectTimeoutMs;
    // The device types a transfer goes to; 0 stands for a device whose information was not read yet (one the user
    // just added, or one that did not answer yet): it stays in the choice, and the transfer's own check reads it.
    const std::set<int32_t> DeviceTypeFilter{0, 8, 10, 13, 14, 15, 20, 21, 26, 28};
};

TNetDevicesDlg::TNetDevicesDlg(QWidget* Owner, IVaqPX5App* App)
    : QDialog(Owner), FData(std::make_unique<TNetDevicesDlgData>()) {
    BuildForm();
    BuildActions();
    CreateFrame(App);
}

TNetDevicesDlg::~TNetDevicesDlg() {
    Vaqforms_ns::WindowActionBinding().UnregisterList(&FActions);
    // The protocol window and the connections go before the frame whose selection they follow.
    FData->ProtocolForm.reset();
    FData->Connection.reset();
    FData->Retired.clear();
    if (FFrame != nullptr) {
        TVAQNetDevicesFrame* Frame = FFrame;
        FFrame = nullptr;
        TBaseFrame::FreeFrame(Frame);
    }
}

void TNetDevicesDlg::BuildForm() {
    setObjectName(QStringLiteral("NetDevicesDlg"));
    setWindowTitle(QStringLiteral("NetDevicesDlg"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(640, 480);
    resize(816, 450);
    auto* Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    auto* Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Outer->addWidget(Panel3);
    auto* Layout = new QVBoxLayout(Panel3);
    Layout->setContentsMargins(4, 4, 4, 4);
    Layout->setSpacing(0);
    // Esc closes with Cancel also when the buttons are hidden: a cancel button lies beneath the device panel.
    auto* Hidden = new QPushButton(QStringLiteral("cancel-hidden"), Panel3);
    Hidden->setObjectName(QStringLiteral("Button1"));
    Hidden->setGeometry(20, 20, 89, 25);
    connect(Hidden, &QPushButton::clicked, this, [this] { done(ModalResultCancel); });
    // The tree takes Esc as a key of its own: the dialog's Esc comes first, unless the tree is searching.
    auto* Escape = new QAction(this);
    Escape->setShortcut(Qt::Key_Escape);
    Escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Escape);
    connect(Escape, &QAction::triggered, this, [this] {
        if (FFrame != nullptr && FFrame->Tree()->IsSearchModeActive())
            FFrame->Tree()->StopSearchMode();
        else
            done(ModalResultCancel);
    });
    FPanel1 = new QWidget(Panel3);
    FPanel1->setObjectName(QStringLiteral("Panel1"));
    FPanel1->setAutoFillBackground(true);
    QPalette Gradient = FPanel1->palette();
    Gradient.setColor(QPalette::Window, QColor(0xB9, 0xD1, 0xEA));
    FPanel1->setPalette(Gradient);
    auto* FrameLayout = new QVBoxLayout(FPanel1);
    FrameLayout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FPanel1, 1);
    Hidden->lower();
    FPanel2 = new QWidget(Panel3);
    FPanel2->setObjectName(QStringLiteral("Panel2"));
    FPanel2->setFixedHeight(52);
    auto* Buttons = new QHBoxLayout(FPanel2);
    Buttons->addStretch(1);
    FBtnOK = new QPushButton(QStringLiteral("OK"), FPanel2);
    FBtnOK->setObjectName(QStringLiteral("BtnOK"));
    FBtnOK->setFixedSize(89, 25);
    FBtnOK->setDefault(true);
    FBtnCancel = new QPushButton(QStringLiteral("Cancel"), FPanel2);
    FBtnCancel->setObjectName(QStringLiteral("BtnCnlc"));
    FBtnCancel->setFixedSize(89, 25);
    Buttons->addWidget(FBtnOK);
    Buttons->addWidget(FBtnCancel);
    Layout->addWidget(FPanel2);
    connect(FBtnOK, &QPushButton::clicked, this, [this] { done(ModalResultOK); });
    connect(FBtnCancel, &QPushButton::clicked, this, [this] { done(ModalResultCancel); });
}

void TNetDevicesDlg::BuildActions() {
    struct TDef {
        const char16_t* Name;
        const char16_t* Caption;
        void (TNetDevicesDlg::*Execute)();
    };
    const TDef Defs[] = {
        {u"ActAddUserDevice", u"Add Device", &TNetDevicesDlg::ActAddUserDeviceExecute},
        {u"ActRemoveUserDevice", u"Remove Device", &TNetDevicesDlg::ActRemoveUserDeviceExecute},
        {u"ActAuthenticateUser", u"Authenticate User", &TNetDevicesDlg::ActAuthenticateUserExecute},
        {u"ActSetDeviceProxy", u"Set Device Proxy", &TNetDevicesDlg::ActSetDeviceProxyExecute},
        {u"ActDeleteDeviceProxy", u"Delete Device Proxy", &TNetDevicesDlg::ActDeleteDeviceProxyExecute},
        {u"ActShowProtocolWindow", u"Show &Protocol Window", &TNetDevicesDlg::ActShowProtocolWindowExecute},
        {u"ActResetHourMeter", u"Reset Hour Meter", &TNetDevicesDlg::ActResetHourMeterExecute},
        {u"ActFactoryTest", u"Factory Test", &TNetDevicesDlg::ActFactoryTestExecute},
        {u"ActEnableUserDevice", u"Enable Device", &TNetDevicesDlg::ActEnableUserDeviceExecute},
    };
    for (const TDef& Def : Defs) {
        auto Action = std::make_unique<Platform::TCustomAction>();
        Action->Name = Def.Name;
        Action->Caption = Def.Caption;
        Action->OnExecute = [this, Execute = Def.Execute](Platform::TCustomAction*) { (this->*Execute)(); };
        FActions.Add(std::move(Action));
    }
    Action(u"ActFactoryTest")->ShortCut = 0x7B; // F12

    const auto Connected = [this](Platform::TCustomAction* Act) {
        Act->Enabled = Selected().has_value() && IsConnected();
    };
    const auto AnySelected = [this](Platform::TCustomAction* Act) { Act->Enabled = Selected().has_value(); };
    FUpdates[Action(u"ActRemoveUserDevice")] = [this](Platform::TCustomAction* Act) {
        const auto Device = Selected();
        Act->Enabled = Device && Device->GetUserAdded();
    };
    FUpdates[Action(u"ActAuthenticateUser")] = AnySelected;
    FUpdates[Action(u"ActSetDeviceProxy")] = AnySelected;
    FUpdates[Action(u"ActDeleteDeviceProxy")] = [this](Platform::TCustomAction* Act) {
        const auto Device = Selected();
        if (!Device) {
            Act->Enabled = false;
            return;
        }
        VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery();
        const UnicodeString Proxy =
            Discovery != nullptr ? Discovery->GetDeviceProxy(Device->GetIPAddress()) : UnicodeString();
        Act->Enabled = !Proxy.empty();
        Act->Caption = u"Delete Device Proxy \"" + Proxy + u"\"";
    };
    FUpdates[Action(u"ActShowProtocolWindow")] = Connected;
    FUpdates[Action(u"ActResetHourMeter")] = Connected;
    FUpdates[Action(u"ActFactoryTest")] = Connected;
    FUpdates[Action(u"ActEnableUserDevice")] = [this](Platform::TCustomAction* Act) {
        const auto Device = Selected();
        Act->Enabled = Device && Device->GetUserAdded() && Device->IsHttpErrorLimitReached();
    };
    FActions.OnUpdate = [this](Platform::TCustomAction* Act) {
        const auto Found = FUpdates.find(Act);
        if (Found != FUpdates.end())
            Found->second(Act);
    };
    Vaqforms_ns::WindowActionBinding().RegisterList(&FActions);
}

Platform::TCustomAction* TNetDevicesDlg::Action(const char16_t* Name) const {
    for (size_t I = 0; I < FActions.Count(); ++I)
        if (FActions.At(I)->Name == Name)
            return FActions.At(I);
    return nullptr;
}

void TNetDevicesDlg::CreateFrame(IVaqPX5App* App) {
    if (App == nullptr)
        return;
    TPXFrameInfo Info;
    if (!App->GetGUIEditorInfo(NetDevDlgFrameKey, Info) || Info.frameClass == nullptr)
        return;
    const auto* Class = static_cast<const TPXFrameClass*>(Info.frameClass);
    FFrame = Class->Create ? dynamic_cast<TVAQNetDevicesFrame*>(Class->Create(nullptr)) : nullptr;
    if (FFrame == nullptr)
        return;
    // The frame's pop-up menu gets the dialog's items; the hour meter and the factory test only in a special mode.
    FSpecialItems = EC_ns::GetECAppHiddenMode() > 0;
    QMenu* Menu = FFrame->PopupMenu();
    auto& Binding = Vaqforms_ns::WindowActionBinding();
    const auto Item = [&](const char16_t* Name) {
        QAction* Entry = Menu->addAction(QString());
        Entry->setObjectName(Vaqforms_ns::ToQString(Name).replace(QStringLiteral("Act"), QStringLiteral("MI")));
        Binding.Attach(Action(Name), Entry);
        return Entry;
    };
    Item(u"ActSetDeviceProxy");
    Item(u"ActDeleteDeviceProxy");
    Menu->addSeparator();
    Item(u"ActAuthenticateUser");
    Menu->addSeparator();
    Item(u"ActRemoveUserDevice");
    Item(u"ActEnableUserDevice");
    Item(u"ActShowProtocolWindow");
    if (FSpecialItems) {
        Item(u"ActResetHourMeter");
        // Its shortcut works in the dialog too.
        addAction(Item(u"ActFactoryTest"));
    }
    FFrame->setParent(FPanel1);
    FPanel1->layout()->addWidget(FFrame);
    FFrame->OnSelectionChanged = [this](Pxd_ns::TEditControllerNetDeviceInfos* C) { Handle_OnSelectionChanged(C); };
    FFrame->OnDeviceDblClick = [this](Pxd_ns::TEditControllerNetDeviceInfos* C) { Handle_OnDeviceDblClick(C); };
    FFrame->OnDeviceInfosUpdate = [this](Pxd_ns::TEditControllerNetDeviceInfos* C) {
        Handle_OnVaqNetDeviceInfosUpdate(C);
    };
    FFrame->OnAddDeviceParams = [this](EC_ns::TVAQEditCtrlDragObject* P) { return Handle_OnAddDeviceParams(P); };
    FFrame->show();
    FFrame->EnableFrame();
}

bool TNetDevicesDlg::SetDialogFlags(int32_t Flags) {
    const bool Changed = Flags != FFlags;
    FFlags = Flags;
    const bool View = (Flags & dfView) != 0;
    FPanel2->setVisible(!View);
    FBtnOK->setVisible(!View);
    FBtnCancel->setVisible(!View);
    const bool Special = EC_ns::GetECAppHiddenMode() > 0;
    Action(u"ActSetDeviceProxy")->Visible = Special;
    Action(u"ActDeleteDeviceProxy")->Visible = Special;
    Vaqforms_ns::WindowActionBinding().SyncItems();
    if (FFrame != nullptr) {
        if ((Flags & dfTransferTypes) != 0)
            FFrame->SetDeviceTypeFilter(true, &FData->DeviceTypeFilter);
        else
            FFrame->SetDeviceTypeFilter(false, nullptr);
        FFrame->RefreshDeviceList();
    }
    return Changed;
}

bool TNetDevicesDlg::SelectDeviceAddr(const Vaqcslib_ns::TDeviceAddr& Address) {
    if (&Address != &FData->Requested)
        FData->Requested.Assign(Address);
    const bool Found = FFrame != nullptr && FFrame->SelectDeviceAddr(FData->Requested);
    FData->AutoSelectPending = !Found;
    return Found;
}

bool TNetDevicesDlg::GetSelectedDeviceAddr(Vaqcslib_ns::TDeviceAddr& Address) {
    return FFrame != nullptr && FFrame->GetSelectedDeviceAddr(Address);
}

VaqNetDevice_ns::TVaqNetDeviceConnection* TNetDevicesDlg::Connection() const {
    return FData->Connection.get();
}

size_t TNetDevicesDlg::RetiredConnectionCount() const {
    return FData->Retired.size();
}

void TNetDevicesDlg::SetConnectTimeout(uint32_t Milliseconds) {
    FData->ConnectTimeoutMs = Milliseconds;
}

std::optional<VaqNetDevice_ns::TVAQDeviceInfo> TNetDevicesDlg::Selected() const {
    return FFrame != nullptr ? FFrame->GetSelectedDeviceInfo() : std::nullopt;
}

bool TNetDevicesDlg::IsConnected() const {
    return FData->Connection != nullptr && FData->Connection->IsConnected();
}

void TNetDevicesDlg::UpdateActions() {
    auto& Binding = Vaqforms_ns::WindowActionBinding();
    Binding.UpdateActionsNow();
}

void TNetDevicesDlg::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    if (FFrame != nullptr)
        FFrame->EnableFrame();
    SelectDeviceAddr(FData->Requested);
}

void TNetDevicesDlg::hideEvent(QHideEvent* Event) {
    if (FFrame != nullptr)
        FFrame->DisableFrame();
    QDialog::hideEvent(Event);
}

void TNetDevicesDlg::changeEvent(QEvent* Event) {
    QDialog::changeEvent(Event);
    if (Event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (FFrame != nullptr)
        FFrame->Tree()->setFocus();
    SelectDeviceAddr(FData->Requested);
}

void TNetDevicesDlg::Handle_OnSelectionChanged(Pxd_ns::TEditControllerNetDeviceInfos* Controller) {
    FBtnOK->setEnabled(Controller != nullptr && Controller->GetSelectedCount() > 0);
    // The old device's connection is closed before the new one is opened. An open that still waits for its device
    // would hold the dialog up until its wait ends, so the object goes only once that wait is surely over.
    if (FData->Connection) {
        FData->Connection->Close();
        VaqNetDevice_ns::TVaqNetDeviceConnection* Old = FData->Connection.get();
        FData->Retired.push_back(std::move(FData->Connection));
        QTimer::singleShot(int(FData->ConnectTimeoutMs) + 500, this, [this, Old] {
            std::erase_if(FData->Retired, [Old](const auto& Each) { return Each.get() == Old; });
        });
    }
    if (const auto Device = Selected()) {
        Vaqcslib_ns::TDeviceAddr Address;
        GetSelectedDeviceAddr(Address);
        SelectDeviceAddr(Address);
        FData->Connection = std::make_unique<VaqNetDevice_ns::TVaqNetDeviceConnection>(uint32_t(Device->GetDeviceID()));
        FData->Connection->SetConnectTimeout(FData->ConnectTimeoutMs);
        // The connection opens on a worker: the dialog does not wait for the device.
        FData->Connection->OpenAsync(Device->GetIPAddress(), DevicePort);
    }
    // An open protocol window follows the selection.
    if (FData->ProtocolForm && FData->ProtocolForm->isVisible())
        FData->ProtocolForm->SetDevice(Selected().value_or(VaqNetDevice_ns::TVAQDeviceInfo()));
    if (OnSelectDevice)
        OnSelectDevice(Controller);
}

void TNetDevicesDlg::Handle_OnDeviceDblClick(Pxd_ns::TEditControllerNetDeviceInfos* Controller) {
    if (Controller != nullptr && Controller->GetSelectedCount() > 0)
        FBtnOK->click();
}

void TNetDevicesDlg::Handle_OnVaqNetDeviceInfosUpdate(Pxd_ns::TEditControllerNetDeviceInfos*) {
    if (!FData->AutoSelectPending || FData->AutoSelectRunning)
        return;
    FData->AutoSelectRunning = true;
    try {
        if (SelectDeviceAddr(FData->Requested))
            Platform::OutputDebugString(u"Handle_OnVaqNetDeviceInfosUpdate - AutoSelect - Success");
    } catch (...) {
        FData->AutoSelectRunning = false;
        throw;
    }
    FData->AutoSelectRunning = false;
}

std::optional<VaqNetDevice_ns::TVAQDeviceInfo> TNetDevicesDlg::AskNewDevice() {
    if (FAddForm == nullptr)
        FAddForm = new TVAQNet_DlgAddUserDeviceForm(this);
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery();
    FAddForm->SetWebServiceState(Discovery != nullptr && Discovery->IsWebServiceAvailable(),
                                 Discovery != nullptr ? Discovery->GetWebServiceStatusText() : UnicodeString());
    if (FAddForm->exec() != TVAQNet_DlgAddUserDeviceForm::ModalResultOK)
        return std::nullopt;
    VaqNetDevice_ns::TVAQDeviceInfo Info;
    Info.SetUserAdded(true);
    Info.SetConnectionKind(Vaqcslib_ns::dckFixedIP);
    FAddForm->FillDeviceInfo(Info);
    return Info;
}

bool TNetDevicesDlg::Handle_OnAddDeviceParams(EC_ns::TVAQEditCtrlDragObject* Parameters) {
    if (Parameters == nullptr)
        return false;
    const auto Info = AskNewDevice();
    if (!Info)
        return false;
    VaqNetDevice_ns::TVAQDeviceServiceInfo Service;
    const bool Https = Info->FindService(VaqNetDevice_ns::dsHttps, &Service);
    if (!Https)
        Info->FindService(VaqNetDevice_ns::dsHttp, &Service);
    Parameters->SetParameter(u"Address", Info->GetIPAddress());
    Parameters->SetParameter(u"HttpsOn", Https);
    Parameters->SetParameter(u"Port", Service.Port);
    Parameters->SetParameter(u"SslVerifyOn", Info->GetSslVerifyPeer());
    return true;
}

void TNetDevicesDlg::ActAddUserDeviceExecute() {
    const auto Info = AskNewDevice();
    if (Info)
        if (VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery())
            Discovery->SetUserAddedDeviceInfo(*Info);
}

void TNetDevicesDlg::ActRemoveUserDeviceExecute() {
    auto Device = Selected();
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery();
    if (!Device || Discovery == nullptr)
        return;
    Device->SetUserAdded(false);
    Discovery->SetUserAddedDeviceInfo(*Device);
}

void TNetDevicesDlg::ActEnableUserDeviceExecute() {
    auto Device = Selected();
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery();
    if (!Device || Discovery == nullptr)
        return;
    Device->ResetHttpErrorCount();
    Discovery->EnableUserAddedDeviceScan(*Device);
}

void TNetDevicesDlg::ActAuthenticateUserExecute() {
    const auto Device = Selected();
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery();
    if (!Device || Discovery == nullptr)
        return;
    VaqNetForms_ns::TVAQAuthHttpDlg Login(nullptr, *Discovery, EC_ns::GetECApplication());
    Login.SetHostAndUser(Device->GetIPAddress(), UnicodeString());
    Login.exec();
}

void TNetDevicesDlg::ActSetDeviceProxyExecute() {
    const auto Device = Selected();
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery();
    if (!Device || Discovery == nullptr)
        return;
    const UnicodeString Host = Device->GetIPAddress();
    bool Confirmed = false;
    const QString Typed = QInputDialog::getText(this, Vaqforms_ns::ToQString(u"Edit Proxy for \"" + Host + u"\""),
                                                QStringLiteral("Proxy"), QLineEdit::Normal,
                                                Vaqforms_ns::ToQString(Discovery->GetDeviceProxy(Host)), &Confirmed);
    if (!Confirmed)
        return;
    const UnicodeString Proxy = Vaqforms_ns::FromQString(Typed.trimmed());
    if (Proxy.empty()) {
        Discovery->SetDeviceProxy(Host, UnicodeString(), false);
        return;
    }
    // The proxy takes the device's place in its URLs: only an address or a host name.
    if (!VaqNetDevice_ns::IsDottedIPv4(Proxy) && !VaqNetDevice_ns::IsDeviceHostName(Proxy)) {
        NetDevDlgShowError(u"Invalid proxy address: " + Vaqforms_ns::FromQString(Typed));
        return;
    }
    Discovery->SetDeviceProxy(Host, Proxy, true);
}

void TNetDevicesDlg::ActDeleteDeviceProxyExecute() {
    const auto Device = Selected();
    if (VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery(); Device && Discovery != nullptr)
        Discovery->SetDeviceProxy(Device->GetIPAddress(), UnicodeString(), false);
}

void TNetDevicesDlg::ActShowProtocolWindowExecute() {
    if (!FData->ProtocolForm)
        FData->ProtocolForm = std::make_unique<VaqNetForms_ns::TProtocolFrm>(this);
    if (const auto Device = Selected())
        FData->ProtocolForm->SetDevice(*Device);
    FData->ProtocolForm->show();
}

VaqNetForms_ns::TProtocolFrm* TNetDevicesDlg::ProtocolForm() const {
    return FData->ProtocolForm.get();
}

bool TNetDevicesDlg::SendCommand(uint32_t ID, const uint8_t* Data, uint8_t Length) {
    Vaqcslib_ns::VAQCANBlock Block;
    Block.ID = ID;
    Block.Len = Length;
    Block.Header = 0;
    for (uint8_t I = 0; I < Length; ++I)
        Block.Data[I] = Data[I];
    return FData->Connection->Send(Block);
}

void TNetDevicesDlg::ActResetHourMeterExecute() {
    if (IsConnected())
        SendCommand(HourMeterResetCommand, nullptr, 0);
}

void TNetDevicesDlg::ActFactoryTestExecute() {
    if (!IsConnected())
        return;
    // The checked state is the dialog's only record of the mode.
    Platform::TCustomAction* Act = Action(u"ActFactoryTest");
    Act->Checked = !Act->Checked;
    const uint8_t On = Act->Checked ? 1 : 0;
    if (!SendCommand(FactoryTestCommand, &On, 1))
        NetDevDlgShowError(NetDevDlgSendFailed);
}

// ---- the application's port

TPXNetDevices::~TPXNetDevices() {
    Release();
}

void TPXNetDevices::Release() {
    FDialog.reset();
}

TNetDevicesDlg& TPXNetDevices::Dialog() {
    if (!FDialog) {
        // The dialog's controller reads discovery: it is made first.
        if (FApp != nullptr)
            FApp->GetDeviceInfos(false);
        FDialog = std::make_unique<TNetDevicesDlg>(nullptr, FApp);
    }
    return *FDialog;
}

int32_t TPXNetDevices::SelectNetDevice(const UnicodeString& Caption, Vaqcslib_ns::TDeviceAddr& Address,
                                       int32_t FallBack, int32_t Flags) {
    TNetDevicesDlg& Dlg = Dialog();
    Dlg.SetDialogFlags(Flags);
    Dlg.setWindowTitle(Vaqforms_ns::ToQString(Caption));
    Dlg.OnSelectDevice = [this, &Dlg](Pxd_ns::TEditControllerNetDeviceInfos*) {
        Vaqcslib_ns::TDeviceAddr Selected;
        if (Dlg.GetSelectedDeviceAddr(Selected))
            FLastDevice.Assign(Selected);
    };
    if (!Dlg.SelectDeviceAddr(Address) && FallBack != 0) {
        Vaqcslib_ns::TDeviceAddr Last;
        Last.Assign(FLastDevice);
        Dlg.SelectDeviceAddr(Last);
    }
    const int32_t Result = Dlg.exec();
    if (Result == TNetDevicesDlg::ModalResultOK)
        Address.Assign(FLastDevice);
    Dlg.OnSelectDevice = nullptr;
    return Result;
}

bool TPXNetDevices::GetDeviceInfo(const UnicodeString& AddressText, VaqNetDevice_ns::TVAQDeviceInfo& Info) {
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery();
    return Discovery != nullptr && Discovery->GetDeviceInfo(AddressText, Info);
}

bool TPXNetDevices::IsWebServiceAvailable() {
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery();
    return Discovery != nullptr && Discovery->IsWebServiceAvailable();
}

UnicodeString TPXNetDevices::GetDeviceProxy(const UnicodeString& AddressText) {
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery();
    return Discovery != nullptr ? Discovery->GetDeviceProxy(AddressText) : UnicodeString();
}

bool TPXNetDevices::GetAuthInfo(const UnicodeString& AddressText, VaqNetDevice_ns::TVAQNet_AuthInfo& Login) {
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery();
    return Discovery != nullptr && Discovery->GetAuthInfo(AddressText, Login);
}

int32_t TPXNetDevices::Authenticate(const UnicodeString& AddressText, const UnicodeString& UserName,
                                    UnicodeString& Token) {
    VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = NetDevDlgDiscovery();
    if (Discovery == nullptr)
        return TNetDevicesDlg::ModalResultCancel;
    VaqNetForms_ns::TVAQAuthHttpDlg Login(nullptr, *Discovery, EC_ns::GetECApplication());
    Login.SetHostAndUser(AddressText, UserName);
    const int32_t Result = Login.exec();
    Token = Login.GetToken();
    return Result;
}

} // namespace Plexor_ns
