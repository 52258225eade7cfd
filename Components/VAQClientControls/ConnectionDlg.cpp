// The server connection dialogs: the common form with its server and device selection, the refresh every second on
// a dispatcher timer, and the two generations' lists and addresses.
#include "Components/VAQClientControls/ConnectionDlg.h"

#include "Platform/Format.h"
#include "VAQCSLib/CANBlock.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQCSLib/UDPMsgV6.h"
#include "VAQUtil/VAQCursors.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQTextCodes.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include <cstring>
#include <exception>

namespace VaqNetForms_ns {

using namespace VaqNetDevice_ns;
using namespace Vaqcslib_ns;

namespace {

constexpr UINT_PTR ConnectionDlgTimer = 1;
constexpr int ConnectionDlgIdentityRole = Qt::UserRole;

QString ConnQ(const UnicodeString& Text) {
    return QString::fromUtf16(Text.data(), qsizetype(Text.size()));
}

UnicodeString ConnU(const QString& Text) {
    return UnicodeString(reinterpret_cast<const char16_t*>(Text.utf16()), size_t(Text.size()));
}

uint32_t RecordLE32(const TUDPMsg& Record, size_t Offset) {
    const uint8_t* B = Record.Data + Offset;
    return uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 | uint32_t(B[3]) << 24;
}

bool RecordIsDevice(const TUDPMsg& Record) {
    return Record.Data[38] != 0 || Record.Data[39] != 0;
}

// The record's name: 8-bit characters up to the first zero, at most 10.
UnicodeString RecordName(const TUDPMsg& Record) {
    const char* Name = reinterpret_cast<const char*>(Record.Data + 28);
    return UnicodeString::FromAnsi(std::string_view(Name, strnlen(Name, 10)));
}

} // namespace

TVAQConnectionDlgBase::TVAQConnectionDlgBase(TVAQCommunicationClient* Owner, bool V6)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint),
      FOwner(Owner),
      FV6(V6) {}

TVAQConnectionDlgBase::~TVAQConnectionDlgBase() {
    if (FTimerWindow != 0) {
        ::KillTimer(FTimerWindow, ConnectionDlgTimer);
        ::DeallocateHWnd(FTimerWindow);
    }
}

void TVAQConnectionDlgBase::Initialise() {
    BuildForm();
    RefreshDeviceList();
    if (FOwner != nullptr) {
        FRemoteServerName->setText(ConnQ(FOwner->GetServerName()));
        (FOwner->GetServerName().empty() ? FLocalServer : FRemoteServer)->setChecked(true);
    }
    if (FCOMPortCombo != nullptr)
        FCOMPortCombo->setCurrentIndex(0);
    FTimerWindow = ::AllocateHWnd([this](HWND, UINT Msg, WPARAM WParam, LPARAM) -> LRESULT {
        if (Msg == WM_TIMER && WParam == ConnectionDlgTimer)
            BroadCastRefreshTimerTimer();
        return 0;
    });
    ::SetTimer(FTimerWindow, ConnectionDlgTimer, RefreshIntervalMs);
}

void TVAQConnectionDlgBase::BuildForm() {
    setObjectName(FV6 ? "VAQConnectionDlgV6" : "VAQConnectionDlg");
    setWindowTitle("VAQ Connection Dialog");
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPixelSize(11);
    setFont(Font);
    resize(FV6 ? 591 : 552, 401);
    setMinimumSize(552, 401);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    FPanelServer = new QWidget(this);
    FPanelServer->setObjectName("PanelServer");
    FPanelServer->setFixedHeight(81);
    auto* ServerLayout = new QVBoxLayout(FPanelServer);
    ServerLayout->setContentsMargins(6, 6, 6, 6);
    FGBServer = new QGroupBox("VAQ Communication Server", FPanelServer);
    FGBServer->setObjectName("GBServer");
    ServerLayout->addWidget(FGBServer);
    auto* ServerRow = new QHBoxLayout(FGBServer);
    FLocalServer = new QRadioButton("Local", FGBServer);
    FLocalServer->setObjectName("LocalServer");
    FLocalServer->setChecked(true);
    FRemoteServer = new QRadioButton("Remote:", FGBServer);
    FRemoteServer->setObjectName("RemoteServer");
    FRemoteServerName = new QLineEdit(FGBServer);
    FRemoteServerName->setObjectName("RemoteServerName");
    FConnectBtn = new QPushButton("Connect", FGBServer);
    FConnectBtn->setObjectName("ConnectBtn");
    FConnectBtn->setAutoDefault(false);
    ServerRow->addWidget(FLocalServer);
    ServerRow->addWidget(FRemoteServer);
    ServerRow->addWidget(FRemoteServerName, 1);
    ServerRow->addWidget(FConnectBtn);
    Layout->addWidget(FPanelServer);

    FPanelDevice = new QWidget(this);
    FPanelDevice->setObjectName("PanelDevice");
    auto* DeviceLayout = new QVBoxLayout(FPanelDevice);
    DeviceLayout->setContentsMargins(6, 6, 6, 6);
    FGBDevice = new QGroupBox("Device Selection", FPanelDevice);
    FGBDevice->setObjectName("GBDevice");
    DeviceLayout->addWidget(FGBDevice, 1);
    auto* Grid = new QGridLayout(FGBDevice);
    FSelectionRadio = new QRadioButton("Select:", FGBDevice);
    FSelectionRadio->setObjectName("SelectionRadio");
    FSelectionRadio->setChecked(true);
    Grid->addWidget(FSelectionRadio, 0, 0, 1, 2);

    FDeviceList = new QTreeWidget(FGBDevice);
    FDeviceList->setObjectName("DeviceList");
    FDeviceList->setRootIsDecorated(false);
    FDeviceList->setItemsExpandable(false);
    FDeviceList->setUniformRowHeights(true);
    FDeviceList->setSelectionMode(QAbstractItemView::SingleSelection);
    FDeviceList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FDeviceList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDeviceList->header()->setSectionsClickable(false);
    FDeviceList->header()->setStretchLastSection(false);
    const std::vector<std::pair<const char*, int>> Columns =
        FV6 ? std::vector<std::pair<const char*, int>>{{"Project ID", 60},  {"Device ID", 60}, {"Hardware Name", 90},
                                                       {"Device Name", 90}, {"IP Addr", 90},   {"Serial No", 60}}
            : std::vector<std::pair<const char*, int>>{{"Project ID", 70},
                                                       {"Device ID", 70},
                                                       {"Device Name", 85},
                                                       {"IP Addr/COM Port", 110},
                                                       {"Serial No", 80}};
    QStringList Labels;
    for (const auto& Column : Columns)
        Labels << Column.first;
    FDeviceList->setHeaderLabels(Labels);
    // A column is at least as wide as its caption needs in the list's font.
    for (int I = 0; I < int(Columns.size()); ++I)
        FDeviceList->setColumnWidth(I, std::max(Columns[size_t(I)].second, FDeviceList->header()->sectionSizeHint(I)));
    Grid->addWidget(FDeviceList, 1, 0, 1, 2);

    FFixedIPRadio = new QRadioButton("Fixed IP:", FGBDevice);
    FFixedIPRadio->setObjectName("FixedIPRadio");
    FIPEdit = new QLineEdit(FGBDevice);
    FIPEdit->setObjectName("IPEdit");
    Grid->addWidget(FFixedIPRadio, 2, 0);
    Grid->addWidget(FIPEdit, 2, 1);
    if (!FV6) {
        FCOMPortRadio = new QRadioButton("COM Port:", FGBDevice);
        FCOMPortRadio->setObjectName("COMPortRadio");
        FCOMPortCombo = new QComboBox(FGBDevice);
        FCOMPortCombo->setObjectName("COMPortCombo");
        for (int Port = 1; Port <= 8; ++Port)
            FCOMPortCombo->addItem(QString("COM%1").arg(Port));
        Grid->addWidget(FCOMPortRadio, 3, 0);
        Grid->addWidget(FCOMPortCombo, 3, 1);
    }
    Grid->setColumnStretch(1, 1);

    auto* Buttons = new QHBoxLayout();
    Buttons->addStretch(1);
    FOkBtn = new QPushButton("OK", FPanelDevice);
    FOkBtn->setObjectName("OkBtn");
    FOkBtn->setDefault(true);
    FCancelBtn = new QPushButton("Cancel", FPanelDevice);
    FCancelBtn->setObjectName("CancelBtn");
    FCancelBtn->setAutoDefault(false);
    Buttons->addWidget(FOkBtn);
    Buttons->addWidget(FCancelBtn);
    DeviceLayout->addLayout(Buttons);
    Layout->addWidget(FPanelDevice, 1);

    connect(FOkBtn, &QPushButton::clicked, this, [this] { done(ModalResultOK); });
    connect(FCancelBtn, &QPushButton::clicked, this, [this] { done(ModalResultCancel); });
    connect(FDeviceList, &QTreeWidget::itemClicked, this, [this] { DeviceListClick(); });
    connect(FDeviceList, &QTreeWidget::itemDoubleClicked, this, [this] { done(ModalResultOK); });
    connect(FFixedIPRadio, &QRadioButton::clicked, this, [this] { IPEditChange(); });
    connect(FIPEdit, &QLineEdit::textChanged, this, [this] { IPEditChange(); });
    connect(FLocalServer, &QRadioButton::clicked, this, [this] { LocalServerClick(); });
    connect(FConnectBtn, &QPushButton::clicked, this, [this] { ConnectBtnClick(); });
    FIPEdit->installEventFilter(this);
    FRemoteServerName->installEventFilter(this);
    if (FCOMPortCombo != nullptr) {
        connect(FCOMPortRadio, &QRadioButton::clicked, this, [this] { COMPortComboClick(); });
        connect(FCOMPortCombo, &QComboBox::activated, this, [this] { COMPortComboClick(); });
        FCOMPortCombo->installEventFilter(this);
    }
}

bool TVAQConnectionDlgBase::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::MouseButtonPress) {
        if (Watched == FIPEdit)
            IPEditChange();
        else if (Watched == FRemoteServerName)
            FRemoteServer->setChecked(true);
        else if (FCOMPortCombo != nullptr && Watched == FCOMPortCombo)
            COMPortComboClick();
    }
    return QDialog::eventFilter(Watched, Event);
}

void TVAQConnectionDlgBase::SetCaption(const UnicodeString& Caption) {
    setWindowTitle(ConnQ(Caption));
}

int32_t TVAQConnectionDlgBase::Execute() {
    return int32_t(exec());
}

void TVAQConnectionDlgBase::showEvent(QShowEvent* Event) {
    FPanelServer->setVisible(FOwner != nullptr && FOwner->Options.count(dcoRemoteServerAllowed) > 0);
    if (!FSelectionRadio->isChecked())
        FDeviceList->clearSelection();
    QDialog::showEvent(Event);
}

void TVAQConnectionDlgBase::BroadCastRefreshTimerTimer() {
    try {
        RefreshDeviceList();
    } catch (const std::exception& Error) {
        VAQLog(0x103, u"TVAQConnectionDlg - refresh dropped: %s", UnicodeString::FromUtf8(Error.what()));
    } catch (...) {
        VAQLog(0x103, u"TVAQConnectionDlg - refresh dropped");
    }
}

int TVAQConnectionDlgBase::SelectedRow() const {
    const QList<QTreeWidgetItem*> Selected = FDeviceList->selectedItems();
    return Selected.isEmpty() ? -1 : FDeviceList->indexOfTopLevelItem(Selected.front());
}

int64_t TVAQConnectionDlgBase::SelectedIdentity() const {
    const QList<QTreeWidgetItem*> Selected = FDeviceList->selectedItems();
    return Selected.isEmpty() ? -1 : Selected.front()->data(0, ConnectionDlgIdentityRole).toLongLong();
}

void TVAQConnectionDlgBase::ResizeRows(int Count) {
    const int Columns = FDeviceList->columnCount();
    QList<QTreeWidgetItem*> Added;
    for (int Row = FDeviceList->topLevelItemCount(); Row < Count; ++Row) {
        auto* Item = new QTreeWidgetItem();
        for (int Column = 0; Column < Columns; ++Column)
            Item->setText(Column, QString());
        Added.append(Item);
    }
    if (!Added.isEmpty())
        FDeviceList->addTopLevelItems(Added);
    while (FDeviceList->topLevelItemCount() > Count)
        delete FDeviceList->takeTopLevelItem(FDeviceList->topLevelItemCount() - 1);
    FRowKeys.resize(size_t(Count));
}

bool TVAQConnectionDlgBase::RowIsCurrent(int Row, std::string&& Key) {
    std::string& Stored = FRowKeys[size_t(Row)];
    if (Stored == Key)
        return true;
    Stored = std::move(Key);
    return false;
}

void TVAQConnectionDlgBase::SetRow(int Row, int64_t Identity, const std::vector<UnicodeString>& Texts) {
    QTreeWidgetItem* Item = FDeviceList->topLevelItem(Row);
    const QVariant Stored = Item->data(0, ConnectionDlgIdentityRole);
    if (!Stored.isValid() || Stored.toLongLong() != Identity)
        Item->setData(0, ConnectionDlgIdentityRole, qlonglong(Identity));
    for (size_t Column = 0; Column < Texts.size(); ++Column) {
        const QString Text = ConnQ(Texts[Column]);
        if (Item->text(int(Column)) != Text)
            Item->setText(int(Column), Text);
    }
}

void TVAQConnectionDlgBase::SelectRow(int Row) {
    QTreeWidgetItem* Item = Row >= 0 ? FDeviceList->topLevelItem(Row) : nullptr;
    if (Item == nullptr) {
        FDeviceList->clearSelection();
        return;
    }
    FDeviceList->setCurrentItem(Item);
    Item->setSelected(true);
}

void TVAQConnectionDlgBase::RestoreSelection(int64_t Identity) {
    int Found = -1;
    if (Identity >= 0)
        for (int Row = 0; Row < FDeviceList->topLevelItemCount() && Found < 0; ++Row)
            if (FDeviceList->topLevelItem(Row)->data(0, ConnectionDlgIdentityRole).toLongLong() == Identity)
                Found = Row;
    // A device that is gone leaves no selection behind on the row that took its place.
    if (Found != SelectedRow())
        SelectRow(Found);
    FDeviceList->viewport()->update();
}

uint32_t TVAQConnectionDlgBase::TypedIP() const {
    uint32_t IP = 0;
    const UnicodeString Text = ConnU(FIPEdit->text());
    if (!Vaqutil_ns::StrToIP4(Text, IP)) {
        VAQLog(0x103, u"TVAQConnectionDlg - no IPv4 address typed (%u characters)", unsigned(Text.size()));
        return 0;
    }
    return IP;
}

bool TVAQConnectionDlgBase::ShowFixedIP(const TDeviceAddr& Address) {
    FFixedIPRadio->setChecked(true);
    FIPEdit->setText(ConnQ(Vaqutil_ns::IP4ToStr(Address.IP)));
    return true;
}

void TVAQConnectionDlgBase::ReadFixedIP(TDeviceAddr& Address) const {
    Address.CK = dckFixedIP;
    Address.IP = TypedIP();
}

void TVAQConnectionDlgBase::DeviceListClick() {
    FSelectionRadio->setChecked(true);
}

void TVAQConnectionDlgBase::IPEditChange() {
    FFixedIPRadio->setChecked(true);
    FDeviceList->clearSelection();
}

void TVAQConnectionDlgBase::COMPortComboClick() {
    if (FCOMPortRadio != nullptr)
        FCOMPortRadio->setChecked(true);
    FDeviceList->clearSelection();
}

void TVAQConnectionDlgBase::LocalServerClick() {
    if (FOwner != nullptr)
        FOwner->SetServerName(UnicodeString());
}

void TVAQConnectionDlgBase::ConnectBtnClick() {
    FRemoteServer->setChecked(true);
    if (FOwner == nullptr)
        return;
    {
        Vaqutil_ns::TWaitCursor Wait;
        FOwner->SetServerName(ConnU(FRemoteServerName->text()));
    }
    if (FOwner->GetServerName().empty()) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(0xA1010002, u"O");
        FLocalServer->setChecked(true);
    }
}

// The older generation.

TVAQConnectionDlg::TVAQConnectionDlg(TVAQCommunicationClient* Owner) : TVAQConnectionDlgBase(Owner, false) {
    Initialise();
}

void TVAQConnectionDlg::RefreshDeviceList() {
    if (FOwner == nullptr)
        return;
    const int64_t Selected = SelectedIdentity();
    std::vector<TUDPMsg> Scratch;
    FOwner->ReadUDPBroadCasts(Scratch);
    FRecords.clear();
    for (const TUDPMsg& Record : Scratch)
        if (RecordIsDevice(Record))
            FRecords.push_back(Record);
    FDeviceList->setUpdatesEnabled(false);
    ResizeRows(int(FRecords.size()));
    for (size_t I = 0; I < FRecords.size(); ++I) {
        const TUDPMsg& Record = FRecords[I];
        if (RowIsCurrent(int(I), std::string(reinterpret_cast<const char*>(Record.Data), TUDPMsg::Size)))
            continue;
        const uint32_t MacCom = RecordLE32(Record, 12);
        const bool Network = MacCom >= 255;
        SetRow(int(I), MacCom,
               {PIDToText(RecordLE32(Record, 20)), Platform::Format(u"%08X", RecordLE32(Record, 16)),
                RecordName(Record),
                Network ? Vaqutil_ns::IP4ToStr(RecordLE32(Record, 0)) : Platform::Format(u"COM%u", MacCom),
                Network ? Platform::Format(u"%06X", MacCom & 0xFFFFFFu) : UnicodeString()});
    }
    FDeviceList->setUpdatesEnabled(true);
    RestoreSelection(Selected);
}

bool TVAQConnectionDlg::SetDeviceAddr(TDeviceAddr& Address) {
    switch (Address.CK) {
    case dckBroadcast: {
        FSelectionRadio->setChecked(true);
        if (FOwner == nullptr)
            return false;
        for (size_t I = 0; I < FRecords.size(); ++I) {
            const TUDPMsg& Record = FRecords[I];
            if (RecordLE32(Record, 20) == Address.PID && RecordLE32(Record, 16) == Address.DID &&
                (Address.MAC == 0 || (RecordLE32(Record, 12) & 0xFFFFFFu) == (Address.MAC & 0xFFFFFFu))) {
                SelectRow(int(I));
                return true;
            }
        }
        FDeviceList->clearSelection();
        return false;
    }
    case dckFixedIP:
        return ShowFixedIP(Address);
    case dckCOMPort:
        FCOMPortRadio->setChecked(true);
        FCOMPortCombo->setCurrentIndex(int(Address.GetCOMPortNumber()) - 1);
        return true;
    default:
        return false;
    }
}

void TVAQConnectionDlg::GetDeviceAddr(TDeviceAddr& Address) {
    if (FSelectionRadio->isChecked()) {
        const int Row = SelectedRow();
        if (FOwner == nullptr || Row < 0 || size_t(Row) >= FRecords.size())
            return;
        const TUDPMsg& Record = FRecords[size_t(Row)];
        Address.CK = dckBroadcast;
        Address.PID = RecordLE32(Record, 20);
        Address.DID = RecordLE32(Record, 16);
        Address.IP = RecordLE32(Record, 0);
        Address.MAC = RecordLE32(Record, 12);
        Address.Name().SetText(RecordName(Record));
    } else if (FFixedIPRadio->isChecked()) {
        ReadFixedIP(Address);
    } else if (FCOMPortRadio->isChecked()) {
        Address.CK = dckCOMPort;
        Address.SetCOMPort(uint8_t(FCOMPortCombo->currentIndex() + 1));
    }
}

// The V6 generation.

TVAQConnectionDlgV6::TVAQConnectionDlgV6(TVAQCommunicationClient* Owner)
    : TVAQConnectionDlgBase(Owner, true), FVector(std::make_unique<TUDPMsgsV6>()) {
    Initialise();
}

TVAQConnectionDlgV6::~TVAQConnectionDlgV6() = default;

void TVAQConnectionDlgV6::RefreshDeviceList() {
    if (FOwner == nullptr)
        return;
    const int64_t Selected = SelectedIdentity();
    FVector->Clear();
    FOwner->ReadUDPBroadCastsV6(*FVector);
    for (uint32_t I = FVector->Size(); I-- > 0;) {
        TUDPMsgV6* Msg = (*FVector)[I];
        IBCDevice* Device = Msg != nullptr ? Msg->GetBCDevice() : nullptr;
        if (Device == nullptr || FOwner->IsDeviceTypeExcluded(Device->GetDeviceType()))
            FVector->Delete(I);
    }
    const uint32_t Count = FVector->Size();
    FDeviceList->setUpdatesEnabled(false);
    ResizeRows(int(Count));
    for (uint32_t I = 0; I < Count; ++I) {
        TUDPMsgV6* Msg = (*FVector)[I];
        // A row whose datagram and sender are unchanged keeps its texts.
        Bo_ns::TVAQMemoryStream* Datagram = Msg->GetStream();
        std::string Key(reinterpret_cast<const char*>(Datagram->Memory()), size_t(Datagram->Size()));
        const uint32_t From = Msg->GetFromIP();
        Key.append(reinterpret_cast<const char*>(&From), sizeof From);
        if (RowIsCurrent(int(I), std::move(Key)))
            continue;
        IBCDevice* Device = Msg->GetBCDevice();
        SetRow(int(I), Device->GetMAC24(),
               {Device->GetPIDText(), Platform::Format(u"%u", unsigned(Device->GetDID())), Device->GetHardwareName(),
                Device->GetDeviceName(), Vaqutil_ns::IP4ToStr(Msg->GetFromIP()),
                Platform::Format(u"%06X", Device->GetMAC24())});
    }
    FDeviceList->setUpdatesEnabled(true);
    RestoreSelection(Selected);
}

bool TVAQConnectionDlgV6::SetDeviceAddr(TDeviceAddr& Address) {
    switch (Address.CK) {
    case dckBroadcast: {
        FSelectionRadio->setChecked(true);
        if (FOwner == nullptr)
            return false;
        for (uint32_t I = 0; I < FVector->Size(); ++I) {
            IBCDevice* Device = (*FVector)[I]->GetBCDevice();
            if (Device->GetPID() == Address.PID && Device->GetDID() == Address.DID &&
                (Address.MAC == 0 || Device->GetMAC24() == (Address.MAC & 0xFFFFFFu))) {
                SelectRow(int(I));
                return true;
            }
        }
        FDeviceList->clearSelection();
        return false;
    }
    case dckFixedIP:
        return ShowFixedIP(Address);
    default:
        return false;
    }
}

void TVAQConnectionDlgV6::GetDeviceAddr(TDeviceAddr& Address) {
    if (FSelectionRadio->isChecked()) {
        const int Row = SelectedRow();
        if (FOwner == nullptr || Row < 0 || uint32_t(Row) >= FVector->Size())
            return;
        TDeviceAddr Chosen(*(*FVector)[uint32_t(Row)], UnicodeString());
        Address.Assign(Chosen);
    } else if (FFixedIPRadio->isChecked()) {
        ReadFixedIP(Address);
    }
}

std::unique_ptr<ICSConnectionDialog> MakeConnectionDialog(TVAQCommunicationClient& Owner, bool V6) {
    if (V6)
        return std::make_unique<TVAQConnectionDlgV6>(&Owner);
    return std::make_unique<TVAQConnectionDlg>(&Owner);
}

} // namespace VaqNetForms_ns
