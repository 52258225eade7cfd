// The device login dialog.
#include "Components/VAQClientControls/AuthHttpDlg.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Platform/Format.h"
#include "Shared/Services/VAQApp.h"
#include "VAQClientComponent/DeviceInfos.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <list>

namespace VaqNetForms_ns {
using Vaqforms_ns::FromQString;
using Vaqforms_ns::ToQString;
using VaqNetDevice_ns::TVAQDeviceInfo;
using VaqNetDevice_ns::TVAQHostAuthInfo;
using VaqNetDevice_ns::TVAQNet_AuthInfo;

namespace {
constexpr uint32_t kAuthFailedMsg = 0xA1010014;
constexpr uint32_t kCertificateMsg = 0xA1010015;
constexpr uint32_t kLogDataError = 0x102;
constexpr int kButtonYes = 6;
constexpr int kPanelHeight = 41;
constexpr int kPadding = 3;

QLabel* AuthDlgLabel(QWidget* Parent, const char* Name, const QString& Text, int X, int Y, int W = 0) {
    auto* Label = new QLabel(Text, Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    if (W > 0)
        Label->setGeometry(X, Y, W, 17);
    else {
        Label->move(X, Y);
        Label->adjustSize();
    }
    return Label;
}
} // namespace

TVAQAuthHttpDlg::TVAQAuthHttpDlg(QWidget* Owner, VaqNetDevice_ns::TVAQNet_DeviceInfos& Discovery, Vaqapp::IVAQApp* App)
    : QDialog(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FDiscovery(Discovery) {
    setObjectName(QStringLiteral("VAQAuthHttpDlg"));
    setWindowTitle(QStringLiteral("VAQ Device User Authentication"));
    BuildForm(App != nullptr && App->GetVAQMode() > 0);
    SetHostAndUser(UnicodeString(), UnicodeString());
}

TVAQAuthHttpDlg::~TVAQAuthHttpDlg() = default;

void TVAQAuthHttpDlg::BuildForm(bool SpecialMode) {
    QFont Font = font();
    Font.setPixelSize(11);
    setFont(Font);
    // The result group of the special modes sits between the credentials and the buttons: the form grows by it.
    const int Height = ClientHeight + (SpecialMode ? ResultGroupHeight : 0);
    setFixedSize(ClientWidth, Height);
    const int Width = ClientWidth - 2 * kPadding;

    auto* Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(kPadding, 0, Width, ClientHeight - kPanelHeight);
    auto* Group = new QGroupBox(QStringLiteral("Credentials"), Panel2);
    Group->setObjectName(QStringLiteral("GroupBox1"));
    Group->setGeometry(5, 5, Width - 10, ClientHeight - kPanelHeight - 10);

    AuthDlgLabel(Group, "StaticText1", QStringLiteral("Username"), 16, 32);
    FEdUser = new QComboBox(Group);
    FEdUser->setObjectName(QStringLiteral("EdUser"));
    FEdUser->setEditable(true);
    FEdUser->setInsertPolicy(QComboBox::NoInsert);
    FEdUser->setGeometry(93, 28, 330, 21);
    AuthDlgLabel(Group, "StaticText2", QStringLiteral("Password"), 16, 72);
    FEdPassword = new QLineEdit(Group);
    FEdPassword->setObjectName(QStringLiteral("EdPassword"));
    FEdPassword->setEchoMode(QLineEdit::Password);
    FEdPassword->setGeometry(93, 68, 330, 21);

    FImgWarnSsl = new QLabel(Group);
    FImgWarnSsl->setObjectName(QStringLiteral("ImgWarnSsl"));
    FImgWarnSsl->setGeometry(93, 110, 16, 16);
    FImgWarnSsl->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    FImgWarnSsl->setVisible(false);
    FTxtSslVerifyPeerOffHint =
        AuthDlgLabel(Group, "TxtSslVerifyPeerOffHint", QStringLiteral("Certificatcheck disabled !"), 128, 110);
    FTxtSslVerifyPeerOffHint->setVisible(false);
    FTxtPwdTransportInsecureHint =
        AuthDlgLabel(Group, "TxtPwdTransportInsecureHint", QStringLiteral("Connection is not secure."), 128, 110);
    FStaticText3 =
        AuthDlgLabel(Group, "StaticText3", QStringLiteral("Passwords will be transferred unencrypted."), 128, 126);

    FGrpAuthResult = new QGroupBox(QStringLiteral("VAQ Mode: Authentication Result"), this);
    FGrpAuthResult->setObjectName(QStringLiteral("GrpAuthResult"));
    FGrpAuthResult->setGeometry(kPadding + 5, ClientHeight - kPanelHeight, Width - 10, ResultGroupHeight);
    FGrpAuthResult->setVisible(SpecialMode);
    AuthDlgLabel(FGrpAuthResult, "StaticText4", QStringLiteral("Usergroups"), 16, 24);
    AuthDlgLabel(FGrpAuthResult, "StaticText6", QStringLiteral("ObjectID"), 16, 50);
    AuthDlgLabel(FGrpAuthResult, "StaticText5", QStringLiteral("Token"), 16, 78);
    const auto Value = [this](const char* Name, int Y) {
        QLabel* Label = AuthDlgLabel(FGrpAuthResult, Name, QStringLiteral("<GROUPS>"), 93, Y, 120);
        Label->setAlignment(Qt::AlignCenter);
        Label->setFrameShape(QFrame::Panel);
        return Label;
    };
    FTxtUserGroups = Value("TxtUserGroups", 22);
    FTxtObjectID = Value("TxtObjectID", 48);
    FTxtObjectID->setText(QStringLiteral("<OBJECTID>"));
    FTxtToken = new QLineEdit(QStringLiteral("<TOKEN>"), FGrpAuthResult);
    FTxtToken->setObjectName(QStringLiteral("TxtToken"));
    FTxtToken->setReadOnly(true);
    FTxtToken->setGeometry(93, 74, 330, 21);

    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(kPadding, Height - kPanelHeight, Width, kPanelHeight);
    FAuthBtn = new QPushButton(QStringLiteral("Authenticate"), Panel1);
    FAuthBtn->setObjectName(QStringLiteral("AuthBtn"));
    FAuthBtn->setGeometry(8, 8, 90, 25);
    FAuthBtn->setAutoDefault(false);
    FAuthBtn->setVisible(false);
    FOkBtn = new QPushButton(QStringLiteral("OK"), Panel1);
    FOkBtn->setObjectName(QStringLiteral("OkBtn"));
    FOkBtn->setGeometry(Width - 170, 8, 75, 25);
    FOkBtn->setDefault(true);
    FCancelBtn = new QPushButton(QStringLiteral("Cancel"), Panel1);
    FCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    FCancelBtn->setGeometry(Width - 85, 8, 75, 25);
    FCancelBtn->setAutoDefault(false);

    connect(FOkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(FCancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(FEdUser, &QComboBox::editTextChanged, this, [this] { EdUserChange(); });
    connect(FEdPassword, &QLineEdit::textChanged, this, [this] { EdPasswordChange(); });
}

void TVAQAuthHttpDlg::SetHostAndUser(const UnicodeString& Host, const UnicodeString& UserName) {
    setWindowTitle(ToQString(Platform::Format(u"VAQ Device User Authentication - %s", Host)));
    FData.Host = Host;
    {
        const QSignalBlocker Blocker(FEdUser);
        FEdUser->setEditText(ToQString(UserName));
    }
    FOkBtn->setEnabled(true);
    FAuthBtn->setEnabled(!Host.empty());
    LoadStoredUsers();
    if (Host.empty())
        ClearResult();
}

void TVAQAuthHttpDlg::LoadStoredUsers() {
    const QString Typed = FEdUser->currentText();
    {
        const QSignalBlocker Blocker(FEdUser);
        FEdUser->clear();
        TVAQHostAuthInfo Stored;
        if (!FData.Host.empty() && FDiscovery.GetHostAuthInfo(FData.Host, Stored))
            for (const TVAQNet_AuthInfo& Login : Stored.AuthInfos)
                FEdUser->addItem(ToQString(Login.GetUserName()));
        FEdUser->setCurrentIndex(-1);
        FEdUser->setEditText(Typed);
    }
    FImgWarnSsl->setVisible(false);
    FTxtSslVerifyPeerOffHint->setVisible(false);
    TVAQDeviceInfo Device;
    if (!FData.Host.empty() && FDiscovery.GetDeviceInfo(FData.Host, Device)) {
        const bool Insecure = !Device.FindService(VaqNetDevice_ns::dsHttps);
        FImgWarnSsl->setVisible(Insecure);
        FTxtPwdTransportInsecureHint->setVisible(Insecure);
        FStaticText3->setVisible(Insecure);
    }
}

void TVAQAuthHttpDlg::EdUserChange() {
    const UnicodeString UserName = FromQString(FEdUser->currentText());
    std::list<TVAQNet_AuthInfo> Found;
    const bool Known = !UserName.empty() && FDiscovery.GetAuthInfos(FData.Host, Found, UserName) && !Found.empty();
    FAuthBtn->setEnabled(!Known);
    if (!Known) {
        ClearResult();
        return;
    }
    const TVAQNet_AuthInfo& Login = Found.front();
    FTxtUserGroups->setText(QString::number(Login.GetUserGroups()));
    FTxtObjectID->setText(QString::number(Login.GetObjectID()));
    FTxtToken->setText(ToQString(Login.GetToken()));
}

void TVAQAuthHttpDlg::EdPasswordChange() {
    FAuthBtn->setEnabled(true);
}

void TVAQAuthHttpDlg::ClearResult() {
    FTxtUserGroups->clear();
    FTxtObjectID->clear();
    FTxtToken->clear();
}

void TVAQAuthHttpDlg::SetBusy(bool Busy) {
    FOkBtn->setEnabled(!Busy);
    FCancelBtn->setEnabled(!Busy);
    if (Busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool TVAQAuthHttpDlg::Authenticate() {
    const UnicodeString UserName = FromQString(FEdUser->currentText());
    const UnicodeString Password = FromQString(FEdPassword->text());
    TVAQNet_AuthInfo Login;
    bool Trusted = false;
    bool Result = false;
    for (;;) {
        SetBusy(true);
        const bool Passed = FDiscovery.AuthenticateUser(FData.Host, UserName, Password, Login);
        SetBusy(false);
        bool Retry = false;
        if (Passed) {
            FData.UserName = Login.GetUserName();
            FData.Token = Login.GetToken();
            FData.UserGroups = Login.GetUserGroups();
            FData.ObjectID = Login.GetObjectID();
            FTxtUserGroups->setText(ToQString(Platform::Format(u"0x%08x", uint32_t(FData.UserGroups))));
            FTxtObjectID->setText(ToQString(Platform::Format(u"%i", FData.ObjectID)));
            FTxtToken->setText(ToQString(FData.Token));
            FDiscovery.SetCurrentUser(FData.Host, UserName);
            FOkBtn->setEnabled(true);
            Result = true;
        } else if (Login.GetStatus() == VaqNetDevice_ns::asReplyNotJson) {
            Vaqinfo_ns::InfoFormatter().Output(kLogDataError, Login.GetErrorText());
            Vaqinfo_ns::InfoFormatter().ShowMessageID(
                kAuthFailedMsg, u"O",
                Platform::Format(u"Authentication response data-error!\n%s", Login.GetErrorText()));
        } else if (Login.GetStatus() == VaqNetDevice_ns::asCertificateFailed && !Trusted) {
            // The certificate is trusted only on the user's word, and the login is repeated with the check on.
            const UnicodeString Fingerprint = UnicodeString::FromUtf8(Login.GetPeerFingerprint());
            if (Vaqinfo_ns::InfoFormatter().ShowMessageID(kCertificateMsg, u"YN", Fingerprint) == kButtonYes &&
                FDiscovery.TrustHostCertificate(FData.Host, Login.GetPeerCertificate())) {
                Trusted = true;
                Retry = true;
            }
        } else {
            Vaqinfo_ns::InfoFormatter().ShowMessageID(kAuthFailedMsg, u"O", Login.GetErrorText());
        }
        {
            const QSignalBlocker Blocker(FEdPassword);
            FEdPassword->clear();
        }
        LoadStoredUsers();
        if (!Retry)
            break;
    }
    if (!Result) {
        FData.Token.clear();
        ClearResult();
    }
    return Result;
}

void TVAQAuthHttpDlg::OkBtnClick() {
    if (Authenticate())
        done(ModalResultOK);
}

void TVAQAuthHttpDlg::reject() {
    done(ModalResultCancel);
}

void TVAQAuthHttpDlg::showEvent(QShowEvent* Event) {
    SetHostAndUser(FData.Host, UnicodeString());
    QDialog::showEvent(Event);
}

} // namespace VaqNetForms_ns
