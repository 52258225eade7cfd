// The device login dialog against fake devices: its set-up, the stored users, typing, the transport hints, the
// login's outcomes (success, refusal, unreadable reply, certificate trusted or not, cancel) and its pixels.
#include "Components/VAQClientControls/AuthHttpDlg.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQClientControls/tests/FormsTestSupport.h"
#include "Shared/Services/VAQApp.h"
#include "TestSupport/LogCapture.h"
#include "VAQClientComponent/tests/DiscoveryTestSupport.h"
#include "VAQUtil/VAQMsgForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace AuthHttpDlgTests {
using namespace DiscoveryTestSupport;
using VaqNetForms_ns::TVAQAuthHttpDlg;

// The run's mode and nothing else.
class TModeApp : public Vaqapp::IVAQApp {
public:
    explicit TModeApp(uint32_t Mode) : FMode(Mode) {}
    bool StartUp() override { return true; }
    bool StartUpComponent(const UnicodeString&) override { return true; }
    void ShutDown() override {}
    bool IsStopped() override { return false; }
    bool AddService(const Vaqapp::TVAQAppServiceInfo&) override { return false; }
    Vaqapp::IVAQAppService* QueryService(const Bo_ns::TVAQClassID*, bool) override { return nullptr; }
    bool ReleaseService(Vaqapp::IVAQAppService*, const Bo_ns::TVAQClassID*) override { return false; }
    HWND GetHandle() override { return 0; }
    LRESULT ProcessMessage() override { return 0; }
    bool SetMessageDispatching(uint32_t, HWND, bool, bool) override { return false; }
    ::IVAQEditorContainerProvider* GetEditorContainerProvider() override { return nullptr; }
    Bo_ns::TObjectTagManager* GetObjectTagManager() override { return nullptr; }
    long double GetDisplayScale() override { return 1.0L; }
    uint32_t GetVersion() override { return 0; }
    UnicodeString GetLockFileName() override { return UnicodeString(); }
    bool SetVAQMode(uint32_t) override { return false; }
    uint32_t GetVAQMode() override { return FMode; }
    bool SetVersionProvider(Vaqapp::TVAQVersionProvider) override { return false; }
    int32_t GetCreateParam() override { return 0; }

private:
    uint32_t FMode;
};

using FormsTestSupport::GLog;
using FormsTestSupport::TAnswers;

THttpTestReply LoginReply(const std::string& User) {
    return THttpTestReply::Make(200, "OK",
                                R"({"Body":{"UserName":")" + User + R"(","Token":"T","UserGroups":5,"ObjectID":7}})",
                                "application/json");
}

class AuthDlg : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        Discovery = MakeDiscovery();
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
    }
    void TearDown() override {
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        Discovery.reset();
        DiscoveryTest::TearDown();
    }
    std::unique_ptr<TVAQAuthHttpDlg> Open(const char16_t* Host, uint32_t Mode = 0) {
        TModeApp App(Mode);
        auto Dlg = std::make_unique<TVAQAuthHttpDlg>(nullptr, *Discovery, &App);
        Dlg->SetHostAndUser(Host, u"");
        Dlg->show();
        return Dlg;
    }
    template <class T>
    static T* Child(TVAQAuthHttpDlg& Dlg, const char* Name) {
        T* Found = Dlg.findChild<T*>(QString::fromLatin1(Name));
        EXPECT_NE(Found, nullptr) << Name;
        return Found;
    }
    static QStringList Result(TVAQAuthHttpDlg& Dlg) {
        return {Child<QLabel>(Dlg, "TxtUserGroups")->text(), Child<QLabel>(Dlg, "TxtObjectID")->text(),
                Child<QLineEdit>(Dlg, "TxtToken")->text()};
    }
    static void Login(TVAQAuthHttpDlg& Dlg, const QString& User, const QString& Password) {
        QComboBox* EdUser = Child<QComboBox>(Dlg, "EdUser");
        EdUser->clearEditText();
        QTest::keyClicks(EdUser->lineEdit(), User);
        QTest::keyClicks(Child<QLineEdit>(Dlg, "EdPassword"), Password);
        QTest::mouseClick(Child<QPushButton>(Dlg, "OkBtn"), Qt::LeftButton);
    }
    // A fake HTTP device at the address, known to discovery.
    void AddDevice(TLoopbackHttpServer& Fake, int32_t Kind, const char* HostName = "") {
        TVAQDeviceInfo Device = UserDevice(Fake.Address(), Kind, Fake.Port());
        Device.SetHostName(Utf(HostName));
        Discovery->CacheAction({Device, daAddOrUpdate});
    }

    std::unique_ptr<TVAQNet_DeviceInfos> Discovery;
    TAnswers Messages;
};

TEST_F(AuthDlg, SetUpNamesTheHostAndPlacesTheResultGroupByMode) {
    for (const uint32_t Mode : {0u, 1u}) {
        auto Dlg = Open(u"127.0.0.5", Mode);
        EXPECT_EQ(Dlg->windowTitle(), "VAQ Device User Authentication - 127.0.0.5");
        EXPECT_TRUE(Child<QPushButton>(*Dlg, "AuthBtn")->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(*Dlg, "EdPassword")->echoMode(), QLineEdit::Password);
        QGroupBox* Group = Child<QGroupBox>(*Dlg, "GrpAuthResult");
        EXPECT_EQ(Group->title(), "VAQ Mode: Authentication Result");
        EXPECT_EQ(Group->isVisible(), Mode > 0) << Mode;
        const int Grown = Mode > 0 ? TVAQAuthHttpDlg::ResultGroupHeight : 0;
        EXPECT_EQ(Dlg->size(), QSize(464, 225 + Grown)) << Mode;
        if (Mode > 0) {
            EXPECT_TRUE(Dlg->rect().contains(Group->geometry()));
            EXPECT_FALSE(Group->geometry().intersects(Child<QWidget>(*Dlg, "Panel1")->geometry()));
        }
        Dlg->SetHostAndUser(u"", u"");
        EXPECT_FALSE(Child<QPushButton>(*Dlg, "AuthBtn")->isEnabled());
        EXPECT_EQ(Result(*Dlg), QStringList({"", "", ""}));
    }
}

TEST_F(AuthDlg, OffersStoredUsersAndShowsTheirLoginWhileTyped) {
    TLoopbackHttpServer Fake(false, "127.0.0.5");
    std::string User = "admin";
    Fake.Handle("/action/authenticate", [&](const THttpTestRequest&) { return LoginReply(User); });
    AddDevice(Fake, dsHttp);
    EXPECT_EQ(Open(u"127.0.0.5")->findChild<QComboBox*>("EdUser")->count(), 0);

    TVAQNet_AuthInfo Info;
    ASSERT_TRUE(Discovery->AuthenticateUser(u"127.0.0.5", u"admin", u"pw", Info));
    User = "op";
    ASSERT_TRUE(Discovery->AuthenticateUser(u"127.0.0.5", u"op", u"pw", Info));
    TVAQHostAuthInfo Stored;
    ASSERT_TRUE(Discovery->GetHostAuthInfo(u"127.0.0.5", Stored));
    QStringList Order;
    for (const auto& Login : Stored.AuthInfos)
        Order << QString::fromStdString(Login.GetUserName().ToUtf8());

    auto Dlg = Open(u"127.0.0.5");
    QComboBox* EdUser = Child<QComboBox>(*Dlg, "EdUser");
    QStringList Listed;
    for (int I = 0; I < EdUser->count(); ++I)
        Listed << EdUser->itemText(I);
    EXPECT_EQ(Listed, Order);
    EXPECT_EQ(Listed.size(), 2);

    QPushButton* AuthBtn = Child<QPushButton>(*Dlg, "AuthBtn");
    QTest::keyClicks(EdUser->lineEdit(), "admin");
    EXPECT_EQ(Result(*Dlg), QStringList({"5", "7", "T"}));
    EXPECT_FALSE(AuthBtn->isEnabled());
    QTest::keyClick(EdUser->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(Result(*Dlg), QStringList({"", "", ""}));
    EXPECT_TRUE(AuthBtn->isEnabled());
    QTest::keyClick(EdUser->lineEdit(), 'n');
    EXPECT_FALSE(AuthBtn->isEnabled());
    QTest::keyClicks(Child<QLineEdit>(*Dlg, "EdPassword"), "x");
    EXPECT_TRUE(AuthBtn->isEnabled());
}

TEST_F(AuthDlg, WarnsOfPlainTransportOnlyWhereTheDeviceHasNoHttps) {
    TLoopbackHttpServer Plain(false, "127.0.0.5");
    TLoopbackHttpServer Secure(true, "127.0.0.6");
    AddDevice(Plain, dsHttp);
    AddDevice(Secure, dsHttps);
    struct TCase {
        const char16_t* Host;
        bool Warned;
    };
    for (const TCase& Case : {TCase{u"127.0.0.5", true}, TCase{u"127.0.0.6", false}, TCase{u"127.0.0.77", true}}) {
        // A host discovery does not know leaves the texts as they were; the icon shows only for a known device.
        auto Dlg = Open(Case.Host);
        EXPECT_EQ(Child<QLabel>(*Dlg, "ImgWarnSsl")->isVisible(),
                  Case.Warned && Case.Host != std::u16string(u"127.0.0.77"));
        for (const char* Name : {"TxtPwdTransportInsecureHint", "StaticText3"})
            EXPECT_EQ(Child<QLabel>(*Dlg, Name)->isVisible(), Case.Warned) << Name;
        EXPECT_FALSE(Child<QLabel>(*Dlg, "TxtSslVerifyPeerOffHint")->isVisible());
    }
}

TEST_F(AuthDlg, LoginSucceedsOrFailsWithClearedResultAndToken) {
    enum { Ok, Refused, NotJson } Mode = Ok;
    TLoopbackHttpServer Fake(false, "127.0.0.5");
    Fake.Handle("/action/authenticate", [&](const THttpTestRequest&) {
        if (Mode == Refused)
            return THttpTestReply::Make(401, "Unauthorized", "");
        if (Mode == NotJson)
            return THttpTestReply::Make(200, "OK", "<html>", "application/json");
        return LoginReply("admin");
    });
    AddDevice(Fake, dsHttp);

    auto Dlg = Open(u"127.0.0.5", 1);
    Login(*Dlg, "admin", "pw");
    EXPECT_EQ(Dlg->result(), TVAQAuthHttpDlg::ModalResultOK);
    EXPECT_FALSE(Dlg->isVisible());
    EXPECT_EQ(Result(*Dlg), QStringList({"0x00000005", "7", "T"}));
    EXPECT_EQ(Dlg->GetToken(), u"T");
    EXPECT_TRUE(Messages.Ids.empty());
    TVAQHostAuthInfo Stored;
    ASSERT_TRUE(Discovery->GetHostAuthInfo(u"127.0.0.5", Stored));
    EXPECT_EQ(Stored.CurrentUser, u"admin");
    EXPECT_TRUE(Child<QLineEdit>(*Dlg, "EdPassword")->text().isEmpty());

    // A refusal after a success: the token goes with the shown result, the dialog stays open.
    Dlg->show();
    Dlg->setResult(0);
    Mode = Refused;
    Login(*Dlg, "admin", "bad");
    ASSERT_EQ(Messages.Ids, std::vector<uint32_t>({0xA1010014}));
    EXPECT_EQ(Messages.Texts[0].rfind("Authentication failed!\nHTTP 401 Unauthorized", 0), 0u) << Messages.Texts[0];
    EXPECT_TRUE(Dlg->isVisible());
    EXPECT_EQ(Dlg->result(), 0);
    EXPECT_EQ(Result(*Dlg), QStringList({"", "", ""}));
    EXPECT_EQ(Dlg->GetToken(), u"");
    EXPECT_TRUE(Child<QLineEdit>(*Dlg, "EdPassword")->text().isEmpty());

    Mode = NotJson;
    const size_t Logged = GLog->With(u"ERROR  * Line 1, Column 1").size();
    Login(*Dlg, "admin", "pw");
    ASSERT_EQ(Messages.Ids.size(), 2u);
    EXPECT_EQ(Messages.Ids[1], 0xA1010014u);
    EXPECT_EQ(Messages.Texts[1].rfind("Authentication failed!\nAuthentication response data-error!\n", 0), 0u)
        << Messages.Texts[1];
    // The parser's text is logged once as it stands, beside the message.
    EXPECT_EQ(GLog->With(u"ERROR  * Line 1, Column 1").size(), Logged + 1);
    EXPECT_TRUE(Dlg->isVisible());
}

TEST_F(AuthDlg, UntrustedCertificateIsTrustedOnlyOnTheUsersWordAndCheckedAgain) {
    if (!Discovery->IsWebServiceAvailable())
        GTEST_SKIP() << "no TLS in the HTTP library";
    TLoopbackHttpServer Fake(true, "127.0.0.25", "dev1.local");
    Fake.Handle("/action/authenticate", [](const THttpTestRequest&) { return LoginReply("admin"); });
    AddDevice(Fake, dsHttps, "dev1.local");
    const std::string Fingerprint = Vaqsvc_web::CertificateFingerprint(Fake.CertificatePem());

    // No: nothing was sent, the dialog stays open with an empty result.
    Messages.Answers[0xA1010015] = 7;
    auto Dlg = Open(u"dev1.local", 1);
    Login(*Dlg, "admin", "pw");
    ASSERT_EQ(Messages.Ids, std::vector<uint32_t>({0xA1010015}));
    EXPECT_NE(Messages.Texts[0].find(Fingerprint), std::string::npos) << Messages.Texts[0];
    EXPECT_TRUE(Fake.Requests().empty());
    EXPECT_TRUE(Dlg->isVisible());
    EXPECT_EQ(Result(*Dlg), QStringList({"", "", ""}));

    // Yes: that certificate is trusted and the second attempt, with the check on, passes.
    Messages.Answers[0xA1010015] = 6;
    Login(*Dlg, "admin", "pw");
    EXPECT_EQ(Messages.Ids.size(), 2u);
    EXPECT_EQ(Fake.Requests().size(), 1u);
    EXPECT_EQ(Dlg->result(), TVAQAuthHttpDlg::ModalResultOK);
    EXPECT_EQ(Dlg->GetToken(), u"T");
    TVAQNet_AuthInfo Stored;
    ASSERT_TRUE(Discovery->GetAuthInfo(u"dev1.local", Stored));
    EXPECT_TRUE(Stored.GetSslVerifyOn());
    EXPECT_EQ(Stored.GetTrustedKey(), Fake.CertificatePem());

    // The device changes its key while the user answers: the repeated login fails again and ends without a second
    // question.
    TLoopbackHttpServer Other(true, "127.0.0.26", "dev1.local");
    Other.Handle("/action/authenticate", [](const THttpTestRequest&) { return LoginReply("admin"); });
    TLoopbackHttpServer Third(true, "127.0.0.27", "dev1.local");
    Third.Handle("/action/authenticate", [](const THttpTestRequest&) { return LoginReply("admin"); });
    Discovery->CacheAction({UserDevice("127.0.0.25", dsHttps, Fake.Port()), daRemoveDevice});
    AddDevice(Other, dsHttps, "dev1.local");
    Messages.OnShow = [&](uint32_t) {
        Discovery->CacheAction({UserDevice("127.0.0.26", dsHttps, Other.Port()), daRemoveDevice});
        AddDevice(Third, dsHttps, "dev1.local");
    };
    Messages.Ids.clear();
    Messages.Texts.clear();
    Dlg->show();
    Login(*Dlg, "admin", "pw");
    EXPECT_EQ(Messages.Ids, std::vector<uint32_t>({0xA1010015, 0xA1010014}));
    EXPECT_TRUE(Other.Requests().empty());
    EXPECT_TRUE(Third.Requests().empty());
    EXPECT_TRUE(Dlg->isVisible());
    EXPECT_EQ(Dlg->GetToken(), u"");
}

TEST_F(AuthDlg, OddTextsReachTheDeviceEscapedAndOddHostsNoDevice) {
    TLoopbackHttpServer Fake(false, "127.0.0.5");
    Fake.Handle("/action/authenticate", [](const THttpTestRequest&) { return LoginReply("admin"); });
    AddDevice(Fake, dsHttp);
    const QString Odd = QString::fromUtf8("q\"b\\c\x01\t\xF0\x9F\x8E\x9A");
    const QString Long = Odd.repeated(64 * 1024 / Odd.size());
    for (const QString& Text : {QString(), Odd, Long}) {
        auto Dlg = Open(u"127.0.0.5");
        Child<QComboBox>(*Dlg, "EdUser")->setEditText(Text);
        Child<QLineEdit>(*Dlg, "EdPassword")->setText(Text);
        Dlg->Authenticate();
        EXPECT_TRUE(Child<QLineEdit>(*Dlg, "EdPassword")->text().isEmpty());
    }
    const auto Requests = Fake.Requests();
    ASSERT_FALSE(Requests.empty());
    EXPECT_NE(Requests.back().Body.find(R"("UserName" : "q\"b\\c\u0001\u0009)"), std::string::npos);

    const size_t Before = Fake.Requests().size();
    for (const std::u16string& Host : {std::u16string(), std::u16string(u"a b"), std::u16string(4096, u'a')}) {
        auto Dlg = Open(Host.c_str());
        Login(*Dlg, "admin", "pw");
        EXPECT_EQ(Dlg->GetToken(), u"");
        EXPECT_TRUE(Dlg->isVisible());
    }
    EXPECT_EQ(Fake.Requests().size(), Before);
}

// How many pixels of the rectangle (in the image) the test accepts.
int AuthDlgPixelsIn(const QImage& Image, const QRect& Rect, const std::function<bool(QColor)>& Accept) {
    int Count = 0;
    for (int Y = Rect.top(); Y <= Rect.bottom(); ++Y)
        for (int X = Rect.left(); X <= Rect.right(); ++X)
            Count += Image.rect().contains(X, Y) && Accept(Image.pixelColor(X, Y)) ? 1 : 0;
    return Count;
}

TEST_F(AuthDlg, PixelsShowTheWarningIconAndTheResultGroupInside) {
    TLoopbackHttpServer Fake(false, "127.0.0.5");
    Fake.Handle("/action/authenticate", [](const THttpTestRequest&) { return LoginReply("admin"); });
    AddDevice(Fake, dsHttp);
    auto Dlg = Open(u"127.0.0.5", 1);
    Login(*Dlg, "admin", "pw");
    ASSERT_EQ(Dlg->result(), TVAQAuthHttpDlg::ModalResultOK);
    Dlg->show();
    const QImage Image = Dlg->grab().toImage();

    QLabel* Icon = Child<QLabel>(*Dlg, "ImgWarnSsl");
    const QRect IconRect(Icon->mapTo(Dlg.get(), QPoint(0, 0)), QSize(16, 16));
    EXPECT_GT(
        AuthDlgPixelsIn(Image, IconRect, [](QColor C) { return C.red() > 180 && C.green() > 140 && C.blue() < 100; }),
        10);
    // The caption row of the result group: dark text pixels inside the dialog's image.
    QGroupBox* Group = Child<QGroupBox>(*Dlg, "GrpAuthResult");
    const QRect Caption(Group->mapTo(Dlg.get(), QPoint(0, 0)), QSize(Group->width(), 14));
    EXPECT_TRUE(Image.rect().contains(Caption));
    EXPECT_GT(AuthDlgPixelsIn(Image, Caption, [](QColor C) { return C.lightness() < 90; }), 20);
    EXPECT_FALSE(qttest::SaveScreenshot(*Dlg, "login-dialog").isEmpty());
}

TEST_F(AuthDlg, CancelClosesWithTwo) {
    auto Dlg = Open(u"127.0.0.5");
    QTest::mouseClick(Child<QPushButton>(*Dlg, "CancelBtn"), Qt::LeftButton);
    EXPECT_EQ(Dlg->result(), TVAQAuthHttpDlg::ModalResultCancel);
    EXPECT_FALSE(Dlg->isVisible());
}

} // namespace AuthHttpDlgTests
