// The protocol maintenance form.
#include "Components/VAQClientControls/ProtocolForm.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Components/VAQClientControls/ProtocolBlockText.h"
#include "Platform/Registry.h"
#include "Shared/Services/VAQApp.h"
#include "VAQCSLib/CANBlock.h"
#include "VAQCSLib/UDPMsgV6.h"
#include "VAQClientComponent/DeviceConnection.h"
#include "VAQClientComponent/DeviceInfos.h"
#include "VAQUtil/VAQHighResTime.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQOptions.h"
#include "VAQUtil/VAQTextCodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

namespace VaqNetForms_ns {
using Vaqforms_ns::FromQString;
using Vaqforms_ns::ToQString;
using VaqNetDevice_ns::TVaqNetDeviceConnection;
using VaqNetDevice_ns::TVaqNetDeviceUdp;

namespace {
constexpr uint32_t kProtoCommFailedMsg = 0xA1010018;
constexpr uint32_t kProtoErrorMsg = 0xA1010019;
constexpr UINT_PTR kProtoMemoTimer = 1;
constexpr uint32_t kProtoLogReceived = 0x8005;
constexpr uint32_t kProtoLogHistory = 0x103;
constexpr const char16_t* kProtoOptionsName = u"VAQMaintenance";
constexpr const char16_t* kProtoHistoryPrefix = u"Item";
// The view counts as at its end within this many lines of it.
constexpr int kProtoEndSlack = 20;

QLabel* ProtoLabel(QWidget* Parent, const char* Name, const QString& Text, int X, int Y) {
    auto* Label = new QLabel(Text, Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->move(X, Y);
    Label->adjustSize();
    return Label;
}

QPushButton* ProtoButton(QWidget* Parent, const char* Name, const QString& Text, int X, int Y, int W) {
    auto* Button = new QPushButton(Text, Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setGeometry(X, Y, W, 25);
    Button->setAutoDefault(false);
    return Button;
}

// The index of a history value's name: "Item" and decimal digits only. Indexes of any length compare by their
// digits, so no name overflows.
bool ProtoHistoryIndex(const UnicodeString& Name, UnicodeString& Digits) {
    const size_t Prefix = std::char_traits<char16_t>::length(kProtoHistoryPrefix);
    if (Name.size() <= Prefix || Name.compare(0, Prefix, kProtoHistoryPrefix) != 0)
        return false;
    for (size_t I = Prefix; I < Name.size(); ++I)
        if (Name[I] < u'0' || Name[I] > u'9')
            return false;
    size_t First = Prefix;
    while (First + 1 < Name.size() && Name[First] == u'0')
        ++First;
    Digits = Name.substr(First);
    return true;
}

// The path of a history below the current user's root.
UnicodeString ProtoHistoryPath(const char16_t* SubKey) {
    return UnicodeString(u"Software\\VAQ\\") + kProtoOptionsName + u"\\" + SubKey;
}

// The stored history values (strings named "Item<index>") in the order of their indexes, and the names of every
// history value of any type.
struct TProtoStoredHistory {
    std::vector<UnicodeString> Ordered;
    std::vector<UnicodeString> AllNames;
};

TProtoStoredHistory ProtoReadHistoryNames(const char16_t* SubKey, bool Loading) {
    TProtoStoredHistory Stored;
    try {
        Platform::TRegistry Registry(Platform::TRegAccess::Read);
        Registry.SetRootKey(Platform::TRegRoot::CurrentUser);
        if (!Registry.OpenKeyReadOnly(ProtoHistoryPath(SubKey)))
            return Stored;
        std::vector<std::pair<UnicodeString, UnicodeString>> Indexed; // digits, name
        for (const UnicodeString& Name : Registry.GetValueNames()) {
            UnicodeString Digits;
            if (!ProtoHistoryIndex(Name, Digits))
                continue;
            Stored.AllNames.push_back(Name);
            if (!Loading)
                continue;
            if (Registry.GetDataType(Name) != Platform::rdString) {
                VAQLog(kProtoLogHistory, u"%s - history value %s is not a text, skipped",
                       u"TProtocolFrm::LoadHistories", Name);
                continue;
            }
            Indexed.emplace_back(std::move(Digits), Name);
        }
        // By the index's value (fewer digits first, then the digits), equal indexes by name.
        std::sort(Indexed.begin(), Indexed.end(), [](const auto& A, const auto& B) {
            if (A.first.size() != B.first.size())
                return A.first.size() < B.first.size();
            return A.first != B.first ? A.first < B.first : A.second < B.second;
        });
        for (auto& Entry : Indexed)
            Stored.Ordered.push_back(std::move(Entry.second));
    } catch (const std::exception& Error) {
        VAQLog(kProtoLogHistory, u"%s - history not read: %s", u"TProtocolFrm::LoadHistories",
               UnicodeString::FromUtf8(Error.what()));
    }
    return Stored;
}

QStringList ProtoComboItems(const QComboBox& Combo) {
    QStringList Items;
    for (int I = 0; I < Combo.count(); ++I)
        Items << Combo.itemText(I);
    return Items;
}

void ProtoFillCombo(QComboBox& Combo, const QStringList& Items) {
    const QSignalBlocker Blocker(&Combo);
    const QString Text = Combo.currentText();
    Combo.clear();
    Combo.addItems(Items);
    Combo.setCurrentIndex(-1);
    Combo.setEditText(Text);
}

} // namespace

TProtocolFrm::TProtocolFrm(QWidget* Owner, const std::optional<VaqNetDevice_ns::TDeviceUdpConfig>& Udp)
    : QWidget(Owner, Qt::Window),
      FData(std::make_unique<TProtocolFrmData>()),
      FHistoryTCP(std::make_unique<Vaqutil_ns::TVAQOptions>(Vaqutil_ns::TVAQRootKey::CurrentUser, kProtoOptionsName,
                                                            u"HistoryTCP")),
      FHistoryUDP(std::make_unique<Vaqutil_ns::TVAQOptions>(Vaqutil_ns::TVAQRootKey::CurrentUser, kProtoOptionsName,
                                                            u"HistoryUDP")) {
    FData->DiscoveryClient = std::make_unique<VaqNetDevice_ns::TVAQNet_DeviceInfosAppClient>();
    setObjectName(QStringLiteral("ProtocolFrm"));
    setWindowTitle(QStringLiteral("Protocol"));
    BuildForm();
    FUdp = Udp ? std::make_unique<TVaqNetDeviceUdp>(*Udp) : std::make_unique<TVaqNetDeviceUdp>();
    FUdp->OnNewMessage = [this](TVaqNetDeviceUdp*) { OnUDPMessage(); };
    FWindow =
        AllocateHWnd([this](HWND, UINT Msg, WPARAM WParam, LPARAM LParam) { return WndProc(Msg, WParam, LParam); });
    SetTimer(FWindow, kProtoMemoTimer, MemoUpdateMs);
    if (Vaqapp::IVAQApp* App = Vaqapp::GetHostVAQApp())
        App->SetMessageDispatching(VaqNetDevice_ns::VAQ_WM_DEVICES_CHANGED, FWindow, true, true);
    LoadHistories();
    UpdateSendButtons();
}

TProtocolFrm::~TProtocolFrm() {
    SaveHistories();
    if (Vaqapp::IVAQApp* App = Vaqapp::GetHostVAQApp())
        App->SetMessageDispatching(VaqNetDevice_ns::VAQ_WM_DEVICES_CHANGED, FWindow, false, false);
    // The endpoint and the link withdraw their queued calls; the window takes its timer and messages with it.
    FUdp.reset();
    FConnection.reset();
    DeallocateHWnd(FWindow);
    FWindow = 0;
    FData->DiscoveryClient.reset();
}

void TProtocolFrm::BuildForm() {
    QFont Font = font();
    Font.setPixelSize(11);
    setFont(Font);
    resize(ClientWidth, ClientHeight);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(PanelHeight);
    Layout->addWidget(Panel1);

    ProtoLabel(Panel1, "Label1", QStringLiteral("TCP Block:"), 8, 21);
    FTCPBlock = new QComboBox(Panel1);
    FTCPBlock->setObjectName(QStringLiteral("TCPBlock"));
    FTCPBlock->setEditable(true);
    FTCPBlock->setInsertPolicy(QComboBox::NoInsert);
    FTCPBlock->setGeometry(80, 17, 376, 21);
    FSendTCP = ProtoButton(Panel1, "SendTCP", QStringLiteral("Send"), 463, 13, 75);
    ProtoLabel(Panel1, "Label2", QStringLiteral("UDP Block:"), 8, 48);
    FUDPBlock = new QComboBox(Panel1);
    FUDPBlock->setObjectName(QStringLiteral("UDPBlock"));
    FUDPBlock->setEditable(true);
    FUDPBlock->setInsertPolicy(QComboBox::NoInsert);
    FUDPBlock->setGeometry(80, 44, 376, 21);
    FSendUDP = ProtoButton(Panel1, "SendUDP", QStringLiteral("Send"), 463, 43, 75);
    auto* Button1 = ProtoButton(Panel1, "Button1", QStringLiteral("Clear History"), 463, 74, 75);
    auto* Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::HLine);
    Panel2->setFrameShadow(QFrame::Sunken);
    Panel2->setGeometry(9, 106, 529, 2);
    auto* ClearWindow = ProtoButton(Panel1, "ClearWindow", QStringLiteral("Clear Window"), 8, 114, 81);
    FEnableProtocol = new QCheckBox(QStringLiteral("Enable Protocol"), Panel1);
    FEnableProtocol->setObjectName(QStringLiteral("EnableProtocol"));
    FEnableProtocol->setGeometry(96, 118, 120, 17);
    FFilterForeign = new QCheckBox(QStringLiteral("Filter foreign UDP blocks"), Panel1);
    FFilterForeign->setObjectName(QStringLiteral("FilterForeign"));
    FFilterForeign->setGeometry(224, 118, 170, 17);

    FProtocolMemo = new QPlainTextEdit(this);
    FProtocolMemo->setObjectName(QStringLiteral("ProtocolMemo"));
    FProtocolMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FProtocolMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FProtocolMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont Mono(QStringLiteral("DejaVu Sans Mono"));
    Mono.setStyleHint(QFont::Monospace);
    Mono.setPixelSize(11);
    FProtocolMemo->setFont(Mono);
    Layout->addWidget(FProtocolMemo, 1);

    // The Send buttons keep their distance to the right edge when the form is sized.
    struct TAnchorRight : QObject {
        TAnchorRight(QFrame* Panel, std::vector<QWidget*> Anchored) : QObject(Panel), FAnchored(std::move(Anchored)) {
            for (QWidget* W : FAnchored)
                FRight.push_back(ClientWidth - W->x());
            Panel->installEventFilter(this);
        }
        bool eventFilter(QObject* Watched, QEvent* Event) override {
            if (Event->type() == QEvent::Resize)
                for (size_t I = 0; I < FAnchored.size(); ++I)
                    FAnchored[I]->move(static_cast<QWidget*>(Watched)->width() - FRight[I], FAnchored[I]->y());
            return false;
        }
        std::vector<QWidget*> FAnchored;
        std::vector<int> FRight;
    };
    new TAnchorRight(Panel1, {FSendTCP, FSendUDP});

    connect(FSendTCP, &QPushButton::clicked, this, [this] { SendTCPClick(); });
    connect(FSendUDP, &QPushButton::clicked, this, [this] { SendUDPClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ClearWindow, &QPushButton::clicked, this, [this] { ClearWindowClick(); });
    connect(FEnableProtocol, &QCheckBox::clicked, this, [this] { EnableProtocolClick(); });
    connect(FTCPBlock, &QComboBox::editTextChanged, this, [this] { TCPBlockChange(); });
    connect(FUDPBlock, &QComboBox::editTextChanged, this, [this] { UDPBlockChange(); });
    // A text typed (or changed by hand) counts as new for the history; one picked from the list does not.
    connect(FTCPBlock->lineEdit(), &QLineEdit::textEdited, this, [this] { FTCPTyped = true; });
    connect(FUDPBlock->lineEdit(), &QLineEdit::textEdited, this, [this] { FUDPTyped = true; });
    connect(FTCPBlock, &QComboBox::activated, this, [this] { FTCPTyped = false; });
    connect(FUDPBlock, &QComboBox::activated, this, [this] { FUDPTyped = false; });
    connect(FProtocolMemo, &QPlainTextEdit::textChanged, this, [this] { ProtocolMemoChange(); });
}

LRESULT TProtocolFrm::WndProc(UINT Msg, WPARAM WParam, LPARAM) {
    if (Msg == WM_TIMER && WParam == kProtoMemoTimer) {
        MemoLogUpdateTimer();
        return 0;
    }
    if (Msg == VaqNetDevice_ns::VAQ_WM_DEVICES_CHANGED) {
        // Only the newest change counts; discovery's copy is read once for all of them.
        Platform::RemovePostedMessages(FWindow, VaqNetDevice_ns::VAQ_WM_DEVICES_CHANGED);
        if (WParam != 0) {
            FData->Names.clear();
            if (VaqNetDevice_ns::TVAQNet_DeviceInfos* Discovery = VaqNetDevice_ns::NetDeviceInfos(false))
                Discovery->GetDeviceInfos(FData->Names);
        }
        return 0;
    }
    return 0;
}

void TProtocolFrm::SetDevice(const VaqNetDevice_ns::TVAQDeviceInfo& Device) {
    FDevice = Device;
    FConnection.reset();
    if (FDevice.GetDeviceID() != 0) {
        uint32_t Address = 0;
        FDeviceIP4 = Vaqutil_ns::StrToIP4(std::u16string_view(FDevice.GetIPAddress()), Address) ? Address : 0;
        FConnection = std::make_unique<TVaqNetDeviceConnection>(uint32_t(FDevice.GetDeviceID()));
        FConnection->OnNewMessage = [this](TVaqNetDeviceConnection*) { OnCANBlockTcp(); };
        // The connect runs in the background; the timer enables SendTCP once it is made.
        FConnection->OpenAsync(FDevice.GetIPAddress(), DevicePort);
    }
    UpdateSendButtons();
}

void TProtocolFrm::UpdateSendButtons() {
    FShownConnected = FConnection && FConnection->IsConnected();
    FSendTCP->setEnabled(!FTCPBlock->currentText().isEmpty() && FShownConnected);
    FSendUDP->setEnabled(!FUDPBlock->currentText().isEmpty() && FConnection != nullptr);
}

void TProtocolFrm::TCPBlockChange() {
    UpdateSendButtons();
}

void TProtocolFrm::UDPBlockChange() {
    UpdateSendButtons();
}

void TProtocolFrm::RefuseLine(const UnicodeString& BadItem) {
    Vaqinfo_ns::InfoFormatter().ShowMessageID(kProtoErrorMsg, u"O", UnicodeString(u"Invalid block text: ") + BadItem);
}

void TProtocolFrm::SendTCPClick() {
    if (!FConnection || !FConnection->IsConnected()) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(kProtoErrorMsg, u"O", UnicodeString(u"Got not a connected Device"));
        return;
    }
    try {
        TProtocolBlockText Typed;
        UnicodeString BadItem;
        if (!ParseBlockText(FromQString(FTCPBlock->currentText()), Typed, BadItem)) {
            RefuseLine(BadItem);
            return;
        }
        Vaqcslib_ns::VAQCANBlock Block;
        Block.ID = Typed.ID;
        Block.Len = uint8_t(Typed.Data.size());
        if (!Typed.Data.empty())
            std::memcpy(Block.Data, Typed.Data.data(), Typed.Data.size());
        if (!FConnection->Send(Block))
            Vaqinfo_ns::InfoFormatter().ShowMessageID(kProtoCommFailedMsg, u"O");
        else if (FEnableProtocol->isChecked())
            AddLine(Vaqcslib_ns::CANBlockToText(Block), pcTCP, pdSent, FDevice.GetHardwareName());
    } catch (const std::exception& Error) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(kProtoErrorMsg, u"O", UnicodeString::FromUtf8(Error.what()));
        return;
    }
    AddToHistory(FTCPBlock, FTCPTyped);
}

void TProtocolFrm::SendUDPClick() {
    try {
        TProtocolBlockText Typed;
        UnicodeString BadItem;
        if (!ParseBlockText(FromQString(FUDPBlock->currentText()), Typed, BadItem)) {
            RefuseLine(BadItem);
            return;
        }
        Vaqcslib_ns::TUDPMsgV6 Message;
        Platform::TStream& Stream = *Message.GetStream();
        Vaqcslib_ns::WriteBE32(Stream, Typed.ID);
        for (const uint8_t Byte : Typed.Data)
            Vaqcslib_ns::WriteBE8(Stream, Byte);
        Message.FromIP = 0xFFFFFFFFu;
        const UnicodeString Destination = Vaqutil_ns::IP4ToStr(Message.FromIP);
        if (FUdp->SendMessageUdp(Destination, Message) != VaqNetDevice_ns::dssOK)
            Vaqinfo_ns::InfoFormatter().ShowMessageID(kProtoCommFailedMsg, u"O");
        else if (FEnableProtocol->isChecked())
            AddLine(Message.GetText(true), pcUDP, pdSent, Destination);
    } catch (const std::exception& Error) {
        Vaqinfo_ns::InfoFormatter().ShowMessageID(kProtoErrorMsg, u"O", UnicodeString::FromUtf8(Error.what()));
        return;
    }
    AddToHistory(FUDPBlock, FUDPTyped);
}

void TProtocolFrm::OnCANBlockTcp() {
    Vaqcslib_ns::VAQCANBlock Block;
    if (!FConnection || !FConnection->ReadMessage(Block))
        return;
    // The packed record's id is copied: the log takes its arguments by reference.
    const uint32_t ID = Block.ID;
    VAQLog(kProtoLogReceived, u"%s - msg- id(0x%08X) cmd(0x%08X) code(0x%08X) level(%i)",
           u"TProtocolFrm::OnCANBlockTcp", ID, Vaqcslib_ns::GetCANCommand(Block),
           uint32_t(Vaqcslib_ns::GetCANCode(Block)), Vaqcslib_ns::GetCANLevel(Block));
    if (FEnableProtocol->isChecked())
        AddLine(Vaqcslib_ns::CANBlockToText(Block), pcTCP, pdReceived, FDevice.GetHardwareName());
}

void TProtocolFrm::OnUDPMessage() {
    Vaqcslib_ns::TUDPMsgV6 Message;
    if (FUdp->ReadNextMessageV6(Message) != VaqNetDevice_ns::dssOK)
        return;
    if (!FEnableProtocol->isChecked())
        return;
    if (FFilterForeign->isChecked() && Message.FromIP != FDeviceIP4)
        return;
    AddLine(Message.GetText(true), pcUDP, pdReceived, GetDeviceNameByIP(Message.FromIP));
}

UnicodeString TProtocolFrm::GetDeviceNameByIP(uint32_t Address) const {
    const UnicodeString Dotted = Vaqutil_ns::IP4ToStr(Address);
    const auto Found = FData->Names.find(Dotted);
    return Found != FData->Names.end() ? Found->second.GetHardwareName() : Dotted;
}

void TProtocolFrm::AddLine(const UnicodeString& Text, int Channel, int Direction, const UnicodeString& Name) {
    FPendingLines << ToQString(FormatLogLine(Text, Channel, Direction, Name));
}

UnicodeString TProtocolFrm::FormatLogLine(const UnicodeString& Text, int Channel, int Direction,
                                          const UnicodeString& Name) {
    return FormatProtocolLine(Vaqutil_ns::THighResTime::NowText(), Text, Channel, Direction, Name);
}

bool TProtocolFrm::MemoAtEnd() const {
    const QScrollBar* Bar = FProtocolMemo->verticalScrollBar();
    return Bar->value() + Bar->pageStep() >= Bar->maximum() - kProtoEndSlack;
}

void TProtocolFrm::MemoLogUpdateTimer() {
    // A link opened in the background shows in SendTCP once it is made (or lost).
    if (FShownConnected != (FConnection && FConnection->IsConnected()))
        UpdateSendButtons();
    if (FPendingLines.isEmpty())
        return;
    const bool AtEnd = MemoAtEnd();
    const QString Lines = FPendingLines.join(QLatin1Char('\n'));
    FPendingLines.clear();
    FProtocolMemo->appendPlainText(Lines);
    if (AtEnd) {
        QScrollBar* Bar = FProtocolMemo->verticalScrollBar();
        Bar->setValue(Bar->maximum());
    }
}

void TProtocolFrm::ProtocolMemoChange() {
    QTextDocument* Document = FProtocolMemo->document();
    if (FTrimming || Document->blockCount() <= MemoLineLimit)
        return;
    FTrimming = true;
    const bool AtEnd = MemoAtEnd();
    // The text without the closing paragraph mark; its oldest 80 % go.
    const int Length = Document->characterCount() - 1;
    QTextCursor Cursor(Document);
    Cursor.beginEditBlock();
    Cursor.setPosition(0);
    Cursor.setPosition(int(int64_t(Length) * 8 / 10), QTextCursor::KeepAnchor);
    Cursor.removeSelectedText();
    Cursor.endEditBlock();
    if (AtEnd) {
        QScrollBar* Bar = FProtocolMemo->verticalScrollBar();
        Bar->setValue(Bar->maximum());
    }
    FTrimming = false;
}

void TProtocolFrm::ClearWindowClick() {
    FProtocolMemo->clear();
}

void TProtocolFrm::EnableProtocolClick() {}

void TProtocolFrm::AddToHistory(QComboBox* Combo, bool& Typed) {
    if (!Typed)
        return;
    const QString Text = Combo->currentText();
    const QSignalBlocker Blocker(Combo);
    while (Combo->count() >= HistoryLimit)
        Combo->removeItem(Combo->count() - 1);
    Combo->insertItem(0, Text);
    Combo->setCurrentIndex(0);
    Typed = false;
}

void TProtocolFrm::Button1Click() {
    for (QComboBox* Combo : {FTCPBlock, FUDPBlock})
        ProtoFillCombo(*Combo, {});
    // A text still in an edit is no entry of the emptied list any more.
    FTCPTyped = FUDPTyped = true;
    SaveHistories();
}

void TProtocolFrm::LoadHistories() {
    const std::pair<QComboBox*, Vaqutil_ns::TVAQOptions*> Histories[] = {{FTCPBlock, FHistoryTCP.get()},
                                                                         {FUDPBlock, FHistoryUDP.get()}};
    const char16_t* SubKeys[] = {u"HistoryTCP", u"HistoryUDP"};
    for (size_t H = 0; H < 2; ++H) {
        QStringList Items;
        for (const UnicodeString& Name : ProtoReadHistoryNames(SubKeys[H], true).Ordered) {
            if (Items.size() >= HistoryLimit)
                break;
            const UnicodeString Text = Histories[H].second->GetString(Name);
            if (Text.size() > HistoryTextLimit) {
                VAQLog(kProtoLogHistory, u"%s - history value %s longer than %d characters, skipped",
                       u"TProtocolFrm::LoadHistories", Name, int(HistoryTextLimit));
                continue;
            }
            Items << ToQString(Text);
        }
        ProtoFillCombo(*Histories[H].first, Items);
    }
}

void TProtocolFrm::SaveHistories() {
    const std::pair<QComboBox*, std::unique_ptr<Vaqutil_ns::TVAQOptions>*> Histories[] = {{FTCPBlock, &FHistoryTCP},
                                                                                          {FUDPBlock, &FHistoryUDP}};
    const char16_t* SubKeys[] = {u"HistoryTCP", u"HistoryUDP"};
    for (size_t H = 0; H < 2; ++H) {
        Vaqutil_ns::TVAQOptions& Options = **Histories[H].second;
        const QStringList Items = ProtoComboItems(*Histories[H].first);
        std::vector<UnicodeString> Texts;
        for (const QString& Item : Items)
            Texts.push_back(FromQString(Item));
        // History values the list does not write again go: the key is emptied once (one write of the store however
        // many there are) and every value that is no history entry is put back.
        bool Stale = false;
        for (const UnicodeString& Name : ProtoReadHistoryNames(SubKeys[H], false).AllNames) {
            UnicodeString Digits;
            ProtoHistoryIndex(Name, Digits);
            if (Name != UnicodeString(kProtoHistoryPrefix) + Digits || Digits.size() > 9 ||
                std::stoul(Digits.ToUtf8()) >= Texts.size())
                Stale = true;
        }
        if (Stale) {
            try {
                Platform::TRegistry Registry(Platform::TRegAccess::Full);
                Registry.SetRootKey(Platform::TRegRoot::CurrentUser);
                std::vector<std::pair<UnicodeString, Variant>> Kept;
                if (Registry.OpenKey(ProtoHistoryPath(SubKeys[H]), false)) {
                    for (const UnicodeString& Name : Registry.GetValueNames()) {
                        UnicodeString Digits;
                        if (ProtoHistoryIndex(Name, Digits))
                            continue;
                        if (Registry.GetDataType(Name) == Platform::rdString)
                            Kept.emplace_back(Name, Variant(Registry.ReadString(Name)));
                        else if (Registry.GetDataType(Name) == Platform::rdInteger)
                            Kept.emplace_back(Name, Variant(Registry.ReadInteger(Name)));
                    }
                    Registry.CloseKey();
                }
                if (Registry.OpenKey(UnicodeString(u"Software\\VAQ\\") + kProtoOptionsName, false))
                    Registry.DeleteKey(SubKeys[H]);
                Options.Read();
                for (const auto& [Name, Value] : Kept)
                    Options.SetValue(Name, Value);
            } catch (const std::exception& Error) {
                VAQLog(kProtoLogHistory, u"%s - history not cleaned: %s", u"TProtocolFrm::SaveHistories",
                       UnicodeString::FromUtf8(Error.what()));
            }
        }
        Options.SetStringList(kProtoHistoryPrefix, Texts);
        Options.Write();
    }
}

void TProtocolFrm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    FData->DiscoveryClient->Register();
    TCPBlockChange();
    UDPBlockChange();
}

void TProtocolFrm::keyPressEvent(QKeyEvent* Event) {
    // Esc that no control takes closes the form, which only hides it.
    if (Event->key() == Qt::Key_Escape) {
        Event->accept();
        hide();
        return;
    }
    QWidget::keyPressEvent(Event);
}

void TProtocolFrm::hideEvent(QHideEvent* Event) {
    QWidget::hideEvent(Event);
    FData->DiscoveryClient->Unregister();
}

} // namespace VaqNetForms_ns
