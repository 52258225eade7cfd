// The transfers as a user works them against a device this test serves on the loopback: load to device, a device
// that takes the request and never answers, and load from device with a cut and a complete answer.
#include "FlowDriver.h"
#include "FlowRun.h"

#include "TestSupport/LoopbackHttpServer.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace transferflows {

using flows::TDialogAnswer;
using flows::TFlowDriver;
using flows::TFlowResult;
using flows::TFlowSession;
using vaqtest::THttpTestReply;
using vaqtest::THttpTestRequest;

// What the served console says about itself: a console of device type 8 with a wizard console's controller type
// (7101), whose checksums are unknown (all zero), whose firmware needs no version match and which holds the resources
// of version 1 (another version than the project's).
const char* const ConsoleInfo = R"({"CtrlType": 7101, "FWVersion": 2, "CRC1": 0, "CRC2": 0, "CRC3": 0, "TSConfig": 0,
 "ProjectID": 0, "DeviceID": 1, "TSResources": 1, "DeviceType": 8, "HardwareName": "NA2", "DeviceName": "Studio"})";

THttpTestReply Json(const std::string& Body) {
    return THttpTestReply::Make(200, "OK", Body, "application/json");
}

// A device on the loopback that describes itself as a console and takes transfers.
struct TServedConsole {
    vaqtest::TLoopbackHttpServer Server{false};
    TServedConsole() {
        Server.Handle("/state/devicecfginfo.json", [](const THttpTestRequest&) { return Json(ConsoleInfo); });
        Server.Handle("/state/versions.json", [](const THttpTestRequest&) { return Json("{}"); });
    }
    std::vector<THttpTestRequest> Posts(const std::string& Path) {
        std::vector<THttpTestRequest> Found;
        for (THttpTestRequest& Request : Server.Requests())
            if (Request.Method == "POST" && Request.Target.rfind(Path, 0) == 0)
                Found.push_back(std::move(Request));
        return Found;
    }
};

// The bytes of a multipart post's part sent under the file name (empty when the body holds no such part).
std::string PartOf(const std::string& Body, const std::string& Name) {
    const size_t LineEnd = Body.find("\r\n");
    const size_t Named = Body.find("filename=\"" + Name + "\"");
    if (LineEnd == std::string::npos || Named == std::string::npos)
        return {};
    const size_t Start = Body.find("\r\n\r\n", Named);
    if (Start == std::string::npos)
        return {};
    const size_t End = Body.find("\r\n" + Body.substr(0, LineEnd), Start + 4);
    return End == std::string::npos ? std::string() : Body.substr(Start + 4, End - Start - 4);
}

// Lets the program run until the condition holds, at most Ms milliseconds.
bool Await(const std::function<bool()>& Condition, int Ms) {
    QEventLoop Loop;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, &Loop, [&] {
        if (Condition())
            Loop.quit();
    });
    QTimer::singleShot(Ms, &Loop, &QEventLoop::quit);
    Poll.start(10);
    if (!Condition())
        Loop.exec();
    return Condition();
}

QTreeView& DeviceList(QWidget& Dialog) {
    auto* Tree = Dialog.findChild<QTreeView*>(QStringLiteral("VSTDevices"));
    if (Tree == nullptr)
        throw std::runtime_error("the device choice shows no device list");
    return *Tree;
}

// The row of the list whose cells hold the text (-1: none).
int RowHolding(QTreeView& Tree, const QString& Text) {
    QAbstractItemModel* Model = Tree.model();
    for (int Row = 0; Model != nullptr && Row < Model->rowCount(); ++Row)
        for (int Column = 0; Column < Model->columnCount(); ++Column)
            if (Model->index(Row, Column).data().toString().contains(Text))
                return Row;
    return -1;
}

QStringList Rows(QTreeView& Tree) {
    QStringList Texts;
    QAbstractItemModel* Model = Tree.model();
    for (int Row = 0; Model != nullptr && Row < Model->rowCount(); ++Row)
        Texts << Model->index(Row, 0).data().toString();
    return Texts;
}

// The device list's add row double-clicked as a user does, once this answer is over (the add dialog is modal
// itself: the answer after this one fills it).
void DoubleClickAddRow(QWidget& Dialog) {
    QTreeView& Tree = DeviceList(Dialog);
    if (!Await([&] { return RowHolding(Tree, QStringLiteral("add Device")) >= 0; }, 5000))
        throw std::runtime_error("the device list has no add row");
    const QRect Cell = Tree.visualRect(Tree.model()->index(RowHolding(Tree, QStringLiteral("add Device")), 0));
    QTimer::singleShot(0, &Tree,
                       [&Tree, Cell] { QTest::mouseDClick(Tree.viewport(), Qt::LeftButton, {}, Cell.center()); });
}

// The add dialog filled with the loopback address and the port, over HTTP.
TDialogAnswer FillAddDialog(uint16_t Port) {
    return TDialogAnswer::With(QStringLiteral("the add-device dialog"), [Port](QWidget& Add) {
        auto* Address = Add.findChild<QLineEdit*>(QStringLiteral("EdIP"));
        auto* PortField = Add.findChild<QLineEdit*>(QStringLiteral("EdPort"));
        auto* Https = Add.findChild<QCheckBox*>(QStringLiteral("ChckHttpsON"));
        auto* OK = Add.findChild<QPushButton*>(QStringLiteral("BtnOK"));
        if (Address == nullptr || PortField == nullptr || Https == nullptr || OK == nullptr)
            throw std::runtime_error("the add-device dialog lacks its address, port, HTTPS or OK");
        Address->clear();
        QTest::keyClicks(Address, QStringLiteral("127.0.0.1"));
        Https->setChecked(false);
        PortField->clear();
        QTest::keyClicks(PortField, QString::number(Port));
        OK->click();
    });
}

// The device list shows the loopback device (within a few seconds: discovery reads it first).
QTreeView& ListedDevice(QWidget& Dialog) {
    QTreeView& Tree = DeviceList(Dialog);
    if (!Await([&] { return RowHolding(Tree, QStringLiteral("127.0.0.1")) >= 0; }, 10000))
        throw std::runtime_error("the device is not in the device list: " +
                                 Rows(Tree).join(QStringLiteral(", ")).toStdString());
    return Tree;
}

// View > Maintenance: the served device added there, listed, the view closed.
void AddInMaintenance(TFlowDriver& Driver, uint16_t Port) {
    Driver.Expect(TDialogAnswer::With(QStringLiteral("the maintenance view, to add a device"), DoubleClickAddRow));
    Driver.Expect(FillAddDialog(Port));
    Driver.Expect(
        TDialogAnswer::With(QStringLiteral("the maintenance view with the device"), [&Driver](QWidget& Dialog) {
            Driver.Keep("maintenance rows", Rows(ListedDevice(Dialog)));
            qobject_cast<QDialog*>(&Dialog)->reject();
        }));
    Driver.Choose({QStringLiteral("View"), QStringLiteral("Maintenance")});
    Driver.AllDialogsCame("the maintenance view");
}

// The device choice of a transfer: its title kept, the known device clicked, OK.
void ChooseKnownDevice(TFlowDriver& Driver) {
    Driver.Expect(TDialogAnswer::With(QStringLiteral("the device choice"), [&Driver](QWidget& Dialog) {
        Driver.Keep("choice title", Dialog.windowTitle());
        QTreeView& Tree = ListedDevice(Dialog);
        Driver.Keep("choice rows", Rows(Tree));
        const int Row = RowHolding(Tree, QStringLiteral("127.0.0.1"));
        QTest::mouseClick(Tree.viewport(), Qt::LeftButton, {}, Tree.visualRect(Tree.model()->index(Row, 1)).center());
        auto* OK = Dialog.findChild<QPushButton*>(QStringLiteral("BtnOK"));
        if (OK == nullptr || !Await([OK] { return OK->isEnabled(); }, 5000))
            throw std::runtime_error("the device choice's OK stays greyed with the device selected");
        OK->click();
    }));
}

// The read warning of a load: its Yes is usable only after its wait.
void AnswerReadWarning(TFlowDriver& Driver) {
    Driver.Expect(TDialogAnswer::With(QStringLiteral("the read warning, Yes"), [](QWidget& Dialog) {
        auto* Yes = Dialog.findChild<QPushButton*>(QStringLiteral("ButtonY"));
        if (Yes == nullptr || !Await([Yes] { return Yes->isEnabled(); }, 15000))
            throw std::runtime_error("the read warning has no usable Yes");
        Yes->click();
    }));
}

// The login at the device: user and password typed, OK (which logs in).
void AnswerLogin(TFlowDriver& Driver) {
    Driver.Expect(TDialogAnswer::With(QStringLiteral("the login"), [](QWidget& Dialog) {
        auto* User = Dialog.findChild<QComboBox*>(QStringLiteral("EdUser"));
        auto* Password = Dialog.findChild<QLineEdit*>(QStringLiteral("EdPassword"));
        auto* OK = Dialog.findChild<QPushButton*>(QStringLiteral("OkBtn"));
        if (User == nullptr || Password == nullptr || OK == nullptr)
            throw std::runtime_error("the login dialog lacks its user, password or OK");
        User->setEditText(QStringLiteral("admin"));
        QTest::keyClicks(Password, QStringLiteral("secret"));
        OK->click();
    }));
}

// A new project with a wizard console, selected.
bool NewConsole(TFlowDriver& Driver) {
    if (!Driver.PopupChoose(QStringLiteral("Add"), QStringLiteral("Add NA2 Wizard Config")))
        return false;
    if (!Driver.WaitFor([&] { return !Driver.TreeRows().isEmpty(); }, 20000, "the wizard console was not added"))
        return false;
    return Driver.ClickRow(Driver.TreeRows().front());
}

// Load to Device on a new wizard console: the device is added in the device choice, the differing identity is
// confirmed, and the resources and the console's configuration reach the device.
TEST(TransferFlows, LoadToDeviceSendsTheConsolesConfigurationToTheChosenDevice) {
    TServedConsole Device;
    for (const char* Path : {"/action/resource", "/action/config"})
        Device.Server.Handle(Path, [](const THttpTestRequest&) { return Json("{}"); });
    TFlowSession Session("load-to-device");
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        if (!NewConsole(Driver))
            return Driver.CloseWindow();
        Driver.Expect(TDialogAnswer::File(Session.Files() / "Project"));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save as")});
        Driver.AllDialogsCame("save as");
        Driver.Expect(TDialogAnswer::With(QStringLiteral("the device choice, to add the device"), DoubleClickAddRow));
        Driver.Expect(FillAddDialog(Device.Server.Port()));
        ChooseKnownDevice(Driver);
        Driver.Expect(TDialogAnswer::Message('Y', QStringLiteral("Save data to device?")));
        Driver.Choose({QStringLiteral("Transfer"), QStringLiteral("Load to Device")});
        Driver.AllDialogsCame("load to device");
        Driver.Keep("messages", Driver.MessagesShown());
        Driver.Check(Driver.Status(1).isEmpty(), "sending the console to a device marked the project modified");
        Driver.Screenshot();
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Run.Failures.empty()) << Run.Describe();
    EXPECT_EQ(Run.Value("choice title"), "Select destination device");
    const std::vector<THttpTestRequest> Configs = Device.Posts("/action/config");
    ASSERT_EQ(Configs.size(), 1u) << Run.Describe();
    EXPECT_EQ(Device.Posts("/action/resource").size(), 1u);
    EXPECT_GT(PartOf(Configs.front().Body, "CONFIG").size(), 1000u) << "the device received no configuration";
}

// The device, added in View > Maintenance, takes the console by Load to Device and is offered by Load from Device;
// a cut answer leaves the console and the project as they were and says why; the whole answer replaces the console.
TEST(TransferFlows, LoadFromDeviceListsTheKnownDeviceAndReplacesOnlyAfterAWholeAnswer) {
    TFlowSession Session("load-from-device");
    const std::filesystem::path Project = Session.Files() / "Project";
    TServedConsole Device;
    std::mutex Lock;
    std::string Stored;
    int Loads = 0;
    // The device keeps the configuration it was sent and gives it back: cut short the first time, whole after (the
    // script runs in the program's process: the device counts itself).
    Device.Server.Handle("/action/resource", [](const THttpTestRequest&) { return Json("{}"); });
    Device.Server.Handle("/action/config", [&](const THttpTestRequest& Request) {
        std::lock_guard<std::mutex> Guard(Lock);
        if (Request.Method == "POST") {
            Stored = PartOf(Request.Body, "CONFIG");
            return Json("{}");
        }
        THttpTestReply Answer;
        const std::string Sent = Loads++ > 0 ? Stored : Stored.substr(0, Stored.size() / 2);
        Answer.Raw = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                     std::to_string(Stored.size()) + "\r\nConnection: close\r\n\r\n" + Sent;
        return Answer;
    });
    Device.Server.Handle("/action/authenticate", [](const THttpTestRequest&) {
        return Json(
            R"({"Header": {}, "Body": {"UserName": "admin", "Token": "tok1", "UserGroups": 1, "ObjectID": 7}})");
    });
    const TFlowResult Run = Session.Run({}, [&](TFlowDriver& Driver) {
        if (!NewConsole(Driver))
            return Driver.CloseWindow();
        const QString Console = Driver.TreeRows().front();
        Driver.Expect(TDialogAnswer::File(Project));
        Driver.Choose({QStringLiteral("Project"), QStringLiteral("Save as")});
        Driver.AllDialogsCame("save as");
        AddInMaintenance(Driver, Device.Server.Port());
        Driver.ClickRow(Console);
        // The device takes the console first.
        ChooseKnownDevice(Driver);
        Driver.Expect(TDialogAnswer::Message('Y', QStringLiteral("Save data to device?")));
        Driver.Choose({QStringLiteral("Transfer"), QStringLiteral("Load to Device")});
        Driver.AllDialogsCame("load to device");
        // Cut short: the reason, Cancel, the project as it was.
        AnswerReadWarning(Driver);
        ChooseKnownDevice(Driver);
        AnswerLogin(Driver);
        Driver.Expect(TDialogAnswer::Message('C', QStringLiteral("Config Download Failed")));
        Driver.Choose({QStringLiteral("Transfer"), QStringLiteral("Load from Device")});
        Driver.AllDialogsCame("load from device, a cut answer");
        Driver.Check(Driver.Status(1).isEmpty(), "a failed load marked the project modified");
        Driver.Check(Driver.TreeRows() == QStringList{Console}, "a failed load changed the tree");
        Driver.Screenshot(QStringLiteral("cut"));
        // Whole: the console replaced (the login is stored now).
        AnswerReadWarning(Driver);
        ChooseKnownDevice(Driver);
        // The device holds this console (same project and device id): no question, the console is replaced.
        Driver.Choose({QStringLiteral("Transfer"), QStringLiteral("Load from Device")});
        Driver.AllDialogsCame("load from device, a whole answer");
        Driver.Keep("messages", Driver.MessagesShown());
        Driver.Check(!Driver.Status(1).isEmpty(), "the load did not change the project");
        Driver.Check(Driver.TreeRows().size() == 1, "the load did not keep one console: " +
                                                        Driver.TreeRows().join(QStringLiteral(", ")).toStdString());
        Driver.Screenshot();
        Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
        Driver.CloseWindow();
    });
    EXPECT_TRUE(Run.Failures.empty()) << Run.Describe();
    EXPECT_EQ(Run.Value("choice title"), "Select destination device");
    int Gets = 0;
    for (const THttpTestRequest& Request : Device.Server.Requests())
        if (Request.Method == "GET" && Request.Target.rfind("/action/config", 0) == 0) {
            ++Gets;
            EXPECT_NE(Request.Target.find("Token=tok1"), std::string::npos) << Request.Target;
        }
    EXPECT_EQ(Gets, 2);
}

// A device that takes the request and never answers: the load ends with its time-out said, within the program's own
// limit of a minute.
TEST(TransferFlows, ADeviceThatNeverAnswersEndsInTheTimeOutMessage) {
    TServedConsole Device;
    std::mutex Lock;
    std::condition_variable Released;
    bool Over = false;
    // The answer waits until the flow is over (at most 300 s): the device holds the connection without a byte.
    Device.Server.Handle("/action/config", [&](const THttpTestRequest&) {
        std::unique_lock<std::mutex> Guard(Lock);
        Released.wait_for(Guard, std::chrono::seconds(300), [&] { return Over; });
        return THttpTestReply();
    });
    Device.Server.Handle("/action/authenticate", [](const THttpTestRequest&) {
        return Json(
            R"({"Header": {}, "Body": {"UserName": "admin", "Token": "tok1", "UserGroups": 1, "ObjectID": 7}})");
    });
    TFlowSession Session("transfer-time-out");
    // The program's own limit is a minute; the watchdog leaves room for a slow (sanitizer) build on a busy machine.
    const TFlowResult Run = Session.Run(
        {},
        [&](TFlowDriver& Driver) {
            if (!NewConsole(Driver))
                return Driver.CloseWindow();
            AnswerReadWarning(Driver);
            Driver.Expect(
                TDialogAnswer::With(QStringLiteral("the device choice, to add the device"), DoubleClickAddRow));
            Driver.Expect(FillAddDialog(Device.Server.Port()));
            ChooseKnownDevice(Driver);
            AnswerLogin(Driver);
            Driver.Expect(TDialogAnswer::Message('C', QStringLiteral("timed out")));
            Driver.Choose({QStringLiteral("Transfer"), QStringLiteral("Load from Device")});
            Driver.AllDialogsCame("load from a silent device");
            Driver.Keep("messages", Driver.MessagesShown());
            Driver.Screenshot();
            Driver.Expect(TDialogAnswer::Message('N', QStringLiteral("Save changes")));
            Driver.CloseWindow();
        },
        300);
    {
        std::lock_guard<std::mutex> Guard(Lock);
        Over = true;
    }
    Released.notify_all();
    EXPECT_TRUE(Run.Failures.empty()) << Run.Describe();
}

} // namespace transferflows
