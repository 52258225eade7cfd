// The stored-files controller's begin hook against a loopback HTTPS content server with a pinned certificate: the
// endpoints by special mode, the file-info text, the stored font file and its undo, the failures and their messages,
// the picture chosen on disk.
#include "Plexor/Windows/FilesCatalogueDownload.h"

#include "Components/Controls/Core/Forms/FileDialogs.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "TestSupport/ControllerFixture.h"
#include "TestSupport/FontSamples.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/LoopbackHttpServer.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXLogic/Global/CtrlFiles.h"
#include "VAQPXLogic/Global/GlobalControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"
#include "VAQUtil/VAQChecksum.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

namespace filesdownloadtests {

using namespace ctrltest;
using Plexor_ns::TCatalogueSource;
using Vaqsvc_web::IVAQServiceWeb;
using Vaqsvc_web::TCatalogueModel;

// Takes the given row of the catalogue, or cancels with -1.
class TChoosingHost : public Vaqsvc_web::ICatalogueWindowHost {
public:
    bool ShowCatalogue(TCatalogueModel& Model) override {
        ++Shown;
        return Row >= 0 && Model.SelectRow(static_cast<size_t>(Row));
    }
    int Row = 0;
    int Shown = 0;
};

// The web service, whose text requests throw when told.
class TSwitchableWeb : public Vaqsvc_web::TVAQServiceWeb {
public:
    TSwitchableWeb() : TVAQServiceWeb(nullptr) {}
    uint32_t GetText(const UnicodeString& Url, UnicodeString& Text, Vaqsvc_web::IVAQHttRequestCB* Caller) override {
        if (Throw)
            throw std::runtime_error("broken pipe");
        return TVAQServiceWeb::GetText(Url, Text, Caller);
    }
    bool Throw = false;
};

class FilesDownloadTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterGlobalControllerClasses();
        Controller = Make<TEditControllerFiles>(TEditControllerFiles::Kind);
        ASSERT_NE(Controller, nullptr);
        Controller->SetContext(Console);
        Store = Controller->GetFileManager();
        ASSERT_NE(Store, nullptr);
        Base = Store->CountFiles();
        TestApp.AddService({u"VAQSvcWeb", &Web, IVAQServiceWeb::GetServiceID()});
        TestApp.StartUp();
        Font = fontsamples::TrueType();
        Server.Handle("/index.json", [this](const vaqtest::THttpTestRequest&) {
            vaqtest::THttpTestReply Reply = vaqtest::THttpTestReply::Make(200, "OK", Index(), "application/json");
            if (Stall) {
                // The header promises a body that never comes.
                Reply.Raw = "HTTP/1.1 200 OK\r\ncontent-length: 100\r\n\r\n{";
                Reply.HoldOpen = true;
            }
            return Reply;
        });
        Server.Handle("/index-internal.json", [](const vaqtest::THttpTestRequest&) {
            return vaqtest::THttpTestReply::Make(404, "Not Found", "");
        });
        Server.Handle("/f.ttf", [this](const vaqtest::THttpTestRequest&) {
            return vaqtest::THttpTestReply::Make(200, "OK", std::string(Font.begin(), Font.end()),
                                                 "application/octet-stream");
        });
        Source.App = &TestApp;
        Source.Server = UnicodeString(Server.Url16(""));
        Source.PinnedCertificate = Server.CertificatePem();
        Source.ConnectTimeoutMs = 5000;
        Source.TotalTimeoutMs = 10000;
        Controller->OnBeginAction = [this](EC_ns::TVAQEditControllerBase* C, int32_t ID,
                                           EC_ns::TVAQEditCtrlDragObject* P) {
            return Plexor_ns::FilesBeginElementAction(Source, C, ID, P);
        };
        Vaqsvc_web::SetCatalogueWindowHost(&Catalogue);
    }
    void TearDown() override {
        Vaqsvc_web::SetCatalogueWindowHost(nullptr);
        Controller.reset();
        TestApp.ShutDown();
        ControllerTest::TearDown();
    }
    std::string Index() {
        return "{\"meta\":{\"baseURL\":\"" + Server.Url("") + "\",\"catalogVersion\":\"1.0.0.0\"},\"items\":[" +
               "{\"type\":\"tftfont\",\"name\":\"" + ItemName +
               "\",\"url\":\"/f.ttf\",\"filesize\":" + std::to_string(Font.size()) + ",\"date\":\"305\"}]}";
    }
    std::vector<std::string> Asked() {
        std::vector<std::string> Paths;
        for (const vaqtest::THttpTestRequest& Request : Server.Requests())
            Paths.push_back(Request.Target);
        return Paths;
    }
    std::vector<uint32_t> MessageIDs() {
        std::vector<uint32_t> IDs;
        for (const auto& Each : Host.Shown)
            IDs.push_back(Each.ID);
        return IDs;
    }
    UnicodeString FontName() {
        return dynamic_cast<Bo_ns::IVAQPropertyManager*>(Store->GetFontInfo())
            ->ReadPropValue(u"FontFileName", false)
            .AsString();
    }

    vaqtest::TWatchdog Watchdog{std::chrono::seconds(120)};
    apptest::TJournal Journal;
    apptest::TTestApp TestApp{Journal};
    TSwitchableWeb Web;
    vaqtest::TLoopbackHttpServer Server{true};
    TCatalogueSource Source;
    TChoosingHost Catalogue;
    std::unique_ptr<TEditControllerFiles> Controller;
    TPXFileManager* Store = nullptr;
    uint32_t Base = 0;
    std::vector<uint8_t> Font;
    std::string ItemName = "Font1";
    bool Stall = false;
};

TEST(CatalogueItemText, CarriesTheItemOrRefusesIt) {
    Vaqsvc_web::TCatalogueItem Item;
    Item.Name = u"Font1";
    Item.URL = u"u";
    Item.Version = 0x305;
    Item.FileSize = 5000;
    EXPECT_EQ(Plexor_ns::FormatCatalogueItem(Item), u"$Name:'Font1'; $URL:'u', $Version:0x305, $Filesize:5000");
    Item.Name = u"a';$URL:'x";
    EXPECT_EQ(Plexor_ns::FormatCatalogueItem(Item), u"");
}

// Mode 0 reads only the public index; the chosen item is downloaded, handed over and stored in one undo step.
TEST_F(FilesDownloadTest, TheChosenCharacterSetIsDownloadedAndStored) {
    vaqtest::TLogCapture Log(0xFFFFFFFF);
    Host.Answers = {1};
    const size_t Steps = UndoSteps();
    ASSERT_TRUE(Controller->ExecuteAction(101, nullptr));
    EXPECT_EQ(Asked(), (std::vector<std::string>{"/index.json", "/f.ttf"}));
    EXPECT_EQ(MessageIDs(), (std::vector<uint32_t>{Plexor_ns::MsgCatalogueNeedsInternet}));
    EXPECT_EQ(Host.Shown.front().Letters, u"OC");
    EXPECT_EQ(Catalogue.Shown, 1);
    EXPECT_FALSE(Log.With(u"Catalog URL(" + Server.Url16("/index.json") + u") load result(0)").empty());
    EXPECT_EQ(Store->CountFiles(), Base + 1);
    EXPECT_EQ(FontName(), u"Font1");
    // The stored bytes are the downloaded font, one that the TFT preview's font database takes.
    const std::vector<IPXFileRessourceInfo*> Stored =
        Store->FindFilesByHash(Vaqutil_ns::Crc32Buffer(Font.data(), Font.size()));
    ASSERT_EQ(Stored.size(), 1u);
    EXPECT_EQ(Stored.front()->GetFileLabel(), u"User Font File");
    EXPECT_EQ(Stored.front()->GetFileType(), ResFileTypeTrueType);
    const int Added = QFontDatabase::addApplicationFontFromData(
        QByteArray(reinterpret_cast<const char*>(Font.data()), static_cast<qsizetype>(Font.size())));
    ASSERT_GE(Added, 0);
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(Added), QStringList{QStringLiteral("Plexor Test")});
    QFontDatabase::removeApplicationFont(Added);
    EXPECT_EQ(UndoSteps(), Steps + 1);
    ASSERT_TRUE(Undo());
    Store =
        dynamic_cast<TPXFileManager*>(dynamic_cast<IExtraData*>(Root()->GetProjectExtraData())->GetResourceFileStore());
    EXPECT_EQ(Store->CountFiles(), Base);
    EXPECT_EQ(FontName(), u"");
}

// In the special mode the internal index comes first; the public one only after it failed.
TEST_F(FilesDownloadTest, TheSpecialModeTriesTheInternalIndexFirst) {
    vaqtest::TLogCapture Log(0xFFFFFFFF);
    ASSERT_TRUE(TestApp.SetVAQMode(1));
    Host.Answers = {1};
    EXPECT_TRUE(Plexor_ns::FilesBeginElementAction(Source, Controller.get(), 101, nullptr));
    EXPECT_EQ(Asked(), (std::vector<std::string>{"/index-internal.json", "/index.json", "/f.ttf"}));
    EXPECT_EQ(Log.With(u"Catalog URL(").size(), 2u);
    EXPECT_EQ(Controller->ActionFiles().size(), 1u);
    TestApp.SetVAQMode(0);
}

// The hook alone: what it hands the controller in each case, the messages and the requests.
TEST_F(FilesDownloadTest, FailuresShowTheirMessageAndHandOverNothing) {
    struct TCase {
        const char* what;
        std::function<void()> arrange;
        bool answer;
        std::vector<uint32_t> messages;
        size_t requests;
    };
    const uint32_t Ask = Plexor_ns::MsgCatalogueNeedsInternet;
    const uint32_t Failed = Plexor_ns::MsgCatalogueDownloadFailed;
    const TCase Cases[] = {
        {"cancel at the first question", [&] { Host.Answers = {2}; }, true, {Ask}, 0},
        {"no application, no web service", [&] { Source.App = nullptr; }, true, {Ask}, 0},
        {"catalogue cancelled", [&] { Catalogue.Row = -1; }, true, {Ask}, 1},
        {"server down", [&] { Source.Server = u"https://127.0.0.1:1"; }, true, {Ask, Failed}, 0},
        {"file missing",
         [&] {
             Server.Handle("/f.ttf", [](const vaqtest::THttpTestRequest&) {
                 return vaqtest::THttpTestReply::Make(404, "Not Found", "");
             });
         },
         false,
         {Ask, Failed},
         2},
        {"file too large", [&] { Font.resize(20u << 20); }, false, {Ask, Failed}, 2},
        {"name that would set another value", [&] { ItemName = "a';$URL:'x"; }, true, {Ask, Failed}, 1},
        {"stalling server",
         [&] {
             Stall = true;
             Source.TotalTimeoutMs = 300;
         },
         true,
         {Ask, Failed},
         1},
        {"throwing service", [&] { Web.Throw = true; }, true, {Ask, Plexor_ns::MsgCatalogueDownloadCritical}, 0},
    };
    const TCatalogueSource Kept = Source;
    const std::vector<uint8_t> KeptFont = Font;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.what);
        Source = Kept;
        Font = KeptFont;
        ItemName = "Font1";
        Stall = false;
        Catalogue.Row = 0;
        Host.Shown.clear();
        Host.Answers = {1};
        const size_t Before = Server.Requests().size();
        vaqtest::TLogCapture Log(0xFFFFFFFF);
        Case.arrange();
        Controller->ActionFiles() = {{u"stale", nullptr}};
        EXPECT_EQ(Plexor_ns::FilesBeginElementAction(Source, Controller.get(), 101, nullptr), Case.answer);
        EXPECT_TRUE(Controller->ActionFiles().empty());
        EXPECT_EQ(MessageIDs(), Case.messages);
        EXPECT_EQ(Server.Requests().size() - Before, Case.requests);
        if (std::string(Case.what) == "throwing service") {
            EXPECT_FALSE(Log.With(u"Exception while loading Font catalogue, Message: broken pipe").empty());
            Web.Throw = false;
        }
    }
    EXPECT_EQ(Store->CountFiles(), Base);
}

TEST_F(FilesDownloadTest, PicturesAreChosenOnDiskOneAtATime) {
    auto Script = std::make_shared<Vaqforms_ns::TVAQScriptedFileDialog::TScript>();
    Script->FileName = u"/tmp/picture.png";
    auto Before = Vaqforms_ns::SetFileDialogFactory([Script](Vaqforms_ns::TFileDialogKind Kind) {
        return std::make_unique<Vaqforms_ns::TVAQScriptedFileDialog>(Kind, Script);
    });
    EXPECT_TRUE(Plexor_ns::FilesBeginElementAction(Source, Controller.get(), 102, nullptr));
    ASSERT_EQ(Controller->ActionFiles().size(), 1u);
    EXPECT_EQ(Controller->ActionFiles().front().Name, u"/tmp/picture.png");
    EXPECT_EQ(Controller->ActionFiles().front().Content, nullptr);
    ASSERT_EQ(Script->Given.size(), 1u);
    EXPECT_EQ(Script->Given.front().Filter, u"Portable Network Graphics (*.png)|*.png");
    Script->Confirm = false;
    EXPECT_TRUE(Plexor_ns::FilesBeginElementAction(Source, Controller.get(), 102, nullptr));
    EXPECT_TRUE(Controller->ActionFiles().empty());
    Controller->ActionFiles() = {{u"x", nullptr}};
    EXPECT_TRUE(Plexor_ns::FilesBeginElementAction(Source, Controller.get(), 103, nullptr));
    EXPECT_TRUE(Controller->ActionFiles().empty());
    Vaqforms_ns::SetFileDialogFactory(std::move(Before));
    EXPECT_TRUE(Server.Requests().empty());
}

} // namespace filesdownloadtests
