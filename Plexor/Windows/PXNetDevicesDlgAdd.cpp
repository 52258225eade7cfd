// The add-device dialog: the address, the HTTPS choice with its state from the web service, and the record it fills.
#include "PXNetDevicesDlg.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "VAQClientComponent/DeviceInfo.h"
#include "VAQClientComponent/DeviceLogins.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Plexor_ns {

namespace {

QLabel* AddDevLabel(const char* Name, const QString& Text, QWidget* Parent, int X, int Y) {
    auto* Label = new QLabel(Text, Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->move(X, Y);
    return Label;
}

} // namespace

TVAQNet_DlgAddUserDeviceForm::TVAQNet_DlgAddUserDeviceForm(QWidget* Owner) : QDialog(Owner) {
    setObjectName(QStringLiteral("VAQNet_DlgAddUserDeviceForm"));
    setWindowTitle(QStringLiteral("Add Device"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(545, 152);

    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(3, 3, 539, 110);
    auto* Group = new QGroupBox(QStringLiteral("Device Parameter"), Panel1);
    Group->setObjectName(QStringLiteral("GroupBox1"));
    Group->setGeometry(5, 5, 529, 100);
    AddDevLabel("StaticText1", QStringLiteral("Address"), Group, 24, 40);
    FEdIP = new QLineEdit(Group);
    FEdIP->setObjectName(QStringLiteral("EdIP"));
    FEdIP->setGeometry(104, 36, 281, 21);
    FChckHttpsON = new QCheckBox(Group);
    FChckHttpsON->setObjectName(QStringLiteral("ChckHttpsON"));
    FChckHttpsON->move(104, 66);
    AddDevLabel("StaticText2", QStringLiteral("Use TLS secured connection (HTTP/S)"), Group, 127, 66);
    // The port and the certificate check keep their defaults: they are not shown.
    AddDevLabel("StaticText3", QStringLiteral("Port"), Group, 400, 40)->hide();
    FEdPort = new QLineEdit(Group);
    FEdPort->setObjectName(QStringLiteral("EdPort"));
    FEdPort->setGeometry(430, 36, 60, 21);
    FEdPort->hide();
    AddDevLabel("StaticText4", QStringLiteral("Verify Certificate"), Group, 400, 66)->hide();
    FChkSslVerifyOn = new QCheckBox(Group);
    FChkSslVerifyOn->setObjectName(QStringLiteral("ChkSslVerifyOn"));
    FChkSslVerifyOn->move(380, 66);
    FChkSslVerifyOn->setChecked(true);
    FChkSslVerifyOn->hide();

    FBtnOK = new QPushButton(QStringLiteral("OK"), this);
    FBtnOK->setObjectName(QStringLiteral("BtnOK"));
    FBtnOK->setGeometry(383, 121, 75, 25);
    FBtnOK->setDefault(true);
    auto* Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Button2"));
    Cancel->setGeometry(464, 121, 75, 25);

    connect(FBtnOK, &QPushButton::clicked, this, [this] {
        if (FBtnOK->isEnabled())
            done(ModalResultOK);
    });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(ModalResultCancel); });
    connect(FEdIP, &QLineEdit::textChanged, this, [this] { EdIPChange(); });
    connect(FEdPort, &QLineEdit::textChanged, this, [this] { EdIPChange(); });
    connect(FChckHttpsON, &QCheckBox::clicked, this, [this] { UpdateHttpsControls(); });
    EdIPChange();
}

void TVAQNet_DlgAddUserDeviceForm::SetWebServiceState(bool Available, const UnicodeString& StatusText) {
    FWebServiceAvailable = Available;
    FWebServiceText = StatusText;
}

std::optional<int32_t> TVAQNet_DlgAddUserDeviceForm::Port() const {
    const QString Text = FEdPort->text().trimmed();
    bool Ok = false;
    const int Value = Text.toInt(&Ok);
    if (!Ok || Value < 1 || Value > 65535)
        return std::nullopt;
    return Value;
}

void TVAQNet_DlgAddUserDeviceForm::EdIPChange() {
    // A dotted IPv4 address and, when a port is typed, a port: any other text would be sent as a host.
    const bool Address = VaqNetDevice_ns::IsDottedIPv4(Vaqforms_ns::FromQString(FEdIP->text().trimmed()));
    const bool PortOk = FEdPort->text().trimmed().isEmpty() || Port().has_value();
    FBtnOK->setEnabled(Address && PortOk);
}

void TVAQNet_DlgAddUserDeviceForm::UpdateHttpsControls() {
    FChckHttpsON->setEnabled(FWebServiceAvailable);
    FChckHttpsON->setToolTip(QString());
    if (!FChckHttpsON->isEnabled()) {
        FChckHttpsON->setToolTip(Vaqforms_ns::ToQString(FWebServiceText));
        FChckHttpsON->setChecked(false);
    }
    FChkSslVerifyOn->setEnabled(FChckHttpsON->isChecked());
}

void TVAQNet_DlgAddUserDeviceForm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    EdIPChange();
    UpdateHttpsControls();
}

bool TVAQNet_DlgAddUserDeviceForm::event(QEvent* Event) {
    if (Event->type() == QEvent::WindowActivate)
        UpdateHttpsControls();
    return QDialog::event(Event);
}

bool TVAQNet_DlgAddUserDeviceForm::FillDeviceInfo(VaqNetDevice_ns::TVAQDeviceInfo& Info) {
    Info.SetIPAddress(Vaqforms_ns::FromQString(FEdIP->text().trimmed()));
    if (FChckHttpsON->isChecked()) {
        Info.SetService(VaqNetDevice_ns::dsHttps, Port().value_or(443), true);
        Info.SetSslVerifyPeer(FChkSslVerifyOn->isChecked());
    } else {
        Info.SetService(VaqNetDevice_ns::dsHttp, Port().value_or(80), true);
    }
    return true;
}

} // namespace Plexor_ns
