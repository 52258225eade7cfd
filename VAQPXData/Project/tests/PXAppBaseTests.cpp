// Tests of the project-data application object: registration order, the start of the project manager, the lookup by id
// path, start options, the service's class registrations and the destruction of every service once.
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/Processes.h"
#include "Shared/Services/VAQServiceHWDB.h"
#include "Shared/Services/VAQStringParser.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQData/Core/DataObjectsIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Global/FileDB.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXPlainProject.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace pxappbasetests {

namespace {

using namespace Pxd_ns;

std::vector<std::string> calls_;

// A stand-in for a service of a library that is not here yet.
class TDoubleService : public Vaqapp::TVAQAppServiceBase {
public:
    explicit TDoubleService(std::string name) : name_(std::move(name)) {}
    ~TDoubleService() override { calls_.push_back("destroy:" + name_); }
    bool Init(IVAQApp*, const TVAQClassID*) override {
        calls_.push_back("init:" + name_);
        return true;
    }
    bool Shutdown(IVAQApp*, const TVAQClassID*) override {
        calls_.push_back("shutdown:" + name_);
        return true;
    }

private:
    std::string name_;
};

int destroyedParser = 0, destroyedHWDB = 0;

class TDoubleManager : public IPXAppProjectManager {
public:
    ~TDoubleManager() override { calls_.push_back("manager:gone"); }
    void LoadMasterConfigs() override { calls_.push_back("manager:masters"); }
    void SetWriteDataVersion(uint32_t version) override {
        calls_.push_back("manager:version=" + std::to_string(version));
    }
    bool HasActiveProject() override { return active; }
    Bo_ns::IBlockObject* FindActiveObjectByUID(Bo_ns::TUID* uid) override { return uid == knownUID ? found : nullptr; }

    static inline bool active = true;
    static inline Bo_ns::TUID* knownUID = nullptr;
    static inline Bo_ns::IBlockObject* found = nullptr;
};

TPXAppParts DoubleParts() {
    TPXAppParts parts;
    parts.createParser = [](IVAQApp*) -> IVAQAppService* { return new TDoubleService("parser"); };
    parts.deleteParser = [](IVAQAppService* s) {
        ++destroyedParser;
        delete s;
        return true;
    };
    parts.createHWDB = [](IVAQApp*) -> IVAQAppService* { return new TDoubleService("hwdb"); };
    parts.deleteHWDB = [](IVAQAppService* s) {
        ++destroyedHWDB;
        delete s;
        return true;
    };
    parts.initHWDB = [](uint8_t options) { calls_.push_back("hwdb:options=" + std::to_string(options)); };
    parts.createProjectManager = [] { return std::unique_ptr<IPXAppProjectManager>(new TDoubleManager()); };
    return parts;
}

struct PXAppBaseTest : apptest::TAppFixture {
    void SetUp() override {
        TAppFixture::SetUp();
        calls_.clear();
        destroyedParser = destroyedHWDB = 0;
    }
};

TEST_F(PXAppBaseTest, RegistersTheServicesInOrder) {
    TPXAppBase app(0, DoubleParts());
    std::vector<std::u16string> names;
    for (const auto& info : app.GetServiceInfos())
        names.push_back(info.Name);
    const std::vector<std::u16string> want = {u"VAQApp",  u"VAQSvcParser", u"Threads",  u"VAQInstaller",
                                              u"VAQHWDB", u"VAQPXData",    u"VAQPXApp", u"VAQSvcCrypto"};
    EXPECT_EQ(names, want);
    for (const auto& info : app.GetServiceInfos()) {
        ASSERT_NE(info.Service, nullptr) << UnicodeString(info.Name).ToUtf8();
        const bool onDemand = (info.Service->GetServiceFlags() & Vaqapp::VAQ_SVC_FLAG_ONDEMAND) != 0;
        EXPECT_EQ(onDemand, std::u16string(info.Name) == u"VAQSvcCrypto") << UnicodeString(info.Name).ToUtf8();
    }
}

// With the data layer's classes and property parts, as the program has them.
struct PXAppDataTest : PXAppBaseTest {
    void SetUp() override {
        PXAppBaseTest::SetUp();
        Bo_ns::TVAQClassBroker& broker = *Bo_ns::GetClassBroker();
        if (!broker.IsRegistered(&Bo_ns::ClassID_TBVarString2))
            broker.Register(&Bo_ns::ClassID_TBVarString2, &Bo_ns::TBVarString2::Create, "Bo_ns::TBVarString2",
                            &Bo_ns::TBVarString2::TypeHook);
        if (!broker.IsRegistered(&Bo_ns::ClassID_TObjectTag))
            Bo_ns::RegisterObjectTagClasses(broker);
        Bo_ns::InitPropertyInfo();
    }
    void TearDown() override {
        Bo_ns::DeinitPropertyInfo();
        PXAppBaseTest::TearDown();
    }
};

TEST_F(PXAppDataTest, EveryEntryHasItsServiceWithoutParts) {
    TPXAppBase app(0);
    for (const auto& info : app.GetServiceInfos()) {
        const std::u16string name = info.Name;
        EXPECT_NE(info.Service, nullptr) << UnicodeString(name).ToUtf8();
    }
    // The string parser is the program's own, and it evaluates.
    auto* parser = dynamic_cast<Vaqsvc_parser::IVAQStringParser*>(app.QueryService(&kParserServiceID, false));
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->Evaluate(nullptr, u"1+2*3", u"", 0), 7);
    EXPECT_NE(Pxd_ns::GetXMLDefinedFactory(), nullptr);
    // The program's own hardware-database service is there, started with the application.
    IVAQAppService* hwdb = app.QueryService(Vaqsvc_hwdb::IVAQServiceHWDB::GetServiceID(), false);
    ASSERT_NE(dynamic_cast<Vaqsvc_hwdb::IVAQServiceHWDB*>(hwdb), nullptr);
    // With the database the program carries, the model reaches it through its port.
    app.SetHWDBStartOption(1, true);
    ASSERT_EQ(GetHWDBPort(), nullptr);
    ASSERT_TRUE(app.StartUp());
    Hwinfo_ns::IHWInfoDB* db = dynamic_cast<Vaqsvc_hwdb::IVAQServiceHWDB*>(hwdb)->GetHWDB();
    EXPECT_NE(db, nullptr);
    EXPECT_EQ(app.GetHWInfoDB(), db);
    EXPECT_EQ(app.GetProjManager(), nullptr);
    ASSERT_EQ(GetHWDBPort(), GetProcessHWDBPort());
    EXPECT_EQ(GetHWDBPort()->GetInfoDB(), static_cast<void*>(db));
    EXPECT_EQ(GetHWDBPort()->GetNewestVersion(), 0x01000000u);
    EXPECT_EQ(GetHWDBPort()->GetDefine(u"PartType.SampleCore").Value, 100);
    app.ShutDown();
    EXPECT_EQ(GetHWDBPort(), nullptr);
    EXPECT_EQ(app.GetHWInfoDB(), nullptr);
    EXPECT_TRUE(app.ReleaseService(hwdb, Vaqsvc_hwdb::IVAQServiceHWDB::GetServiceID()));
}

TEST_F(PXAppBaseTest, AnotherPortSetBeforeTheStartIsKept) {
    class TOtherPort : public IPXHWDBPort {
    public:
        uint32_t StrToHash(std::u16string_view) override { return 1; }
        TKindedValue GetDefine(std::u16string_view) override { return {}; }
        TKindedValue GetPartDefine(uint32_t, uint32_t, std::u16string_view) override { return {}; }
        UnicodeString GetTextSetting(std::u16string_view) override { return {}; }
        Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return nullptr; }
        void AddClient(IHWDBClient*) override {}
        void RemoveClient(IHWDBClient*) override {}
        Hwinfo_ns::IHWInfoDB* GetInfoDB() override { return nullptr; }
    } other;
    SetHWDBPort(&other);
    {
        TPXAppBase app(0, DoubleParts());
        ASSERT_TRUE(app.StartUp());
        EXPECT_EQ(GetHWDBPort(), &other);
        app.ShutDown();
        EXPECT_EQ(GetHWDBPort(), &other);
    }
    SetHWDBPort(nullptr);
}

// A plain project root with an object-tag manager of its own.
class TTaggedRoot : public TPXPlainProject {
public:
    explicit TTaggedRoot(uint32_t id) : TPXPlainProject(id), tags_(nullptr, 1, nullptr) {}
    Bo_ns::IObjectTagManager* GetTagManager() override { return &tags_; }

private:
    Bo_ns::TObjectTagManager tags_;
};

TEST_F(PXAppDataTest, ProjectOperationsAnswerFromTheActiveProject) {
    TPXPlainProject::RegisterClasses();
    TPXAppParts parts = DoubleParts();
    parts.createProjectManager = [] {
        return std::unique_ptr<IPXAppProjectManager>(new TPXProjectManager([](uint32_t id, IPXProjectManager*) {
            return std::unique_ptr<IPXManagedProject>(std::make_unique<TTaggedRoot>(id));
        }));
    };
    TPXAppBase app(0, std::move(parts));
    // Before "VAQPXApp" has started there is no manager: nothing to answer.
    EXPECT_EQ(app.GetActiveProject(), nullptr);
    EXPECT_EQ(app.GetProjectVersion(), 0u);
    EXPECT_EQ(app.GetActiveItemRegister(), nullptr);
    EXPECT_EQ(app.GetObjectTagManager(), nullptr);
    ASSERT_TRUE(app.StartUp());
    auto* manager = dynamic_cast<TPXProjectManager*>(app.GetProjManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(app.GetActiveProject(), nullptr);
    ASSERT_TRUE(manager->NewProject(0));
    auto* root = dynamic_cast<TTaggedRoot*>(manager->GetActiveProject());
    ASSERT_NE(root, nullptr);
    root->SetFileDataVersion(0x0A020300);
    EXPECT_EQ(app.GetActiveProject(), static_cast<IPXProject*>(root));
    EXPECT_EQ(app.GetProjectVersion(), 0x0A020300u);
    EXPECT_EQ(app.GetActiveItemRegister(), root->AsIR());
    ASSERT_NE(app.GetObjectTagManager(), nullptr);
    EXPECT_EQ(static_cast<Bo_ns::IObjectTagManager*>(app.GetObjectTagManager()), root->GetTagManager());
    // The application interface answers the same.
    EXPECT_EQ(static_cast<Vaqapp::IVAQApp*>(&app)->GetObjectTagManager(), app.GetObjectTagManager());
    app.ShutDown();
    EXPECT_EQ(app.GetActiveProject(), nullptr);
    EXPECT_EQ(app.GetObjectTagManager(), nullptr);
}

// A plain project root that counts its destructions.
int destroyedRoots = 0;
class TCountedRoot : public TPXPlainProject {
public:
    explicit TCountedRoot(uint32_t id) : TPXPlainProject(id) {}
    ~TCountedRoot() override { ++destroyedRoots; }
};

std::unique_ptr<IPXAppProjectManager> CountingManager() {
    return std::unique_ptr<IPXAppProjectManager>(new TPXProjectManager([](uint32_t id, IPXProjectManager*) {
        return std::unique_ptr<IPXManagedProject>(std::make_unique<TCountedRoot>(id));
    }));
}

// When the process ends with the program's run, the project still held when the application stops is left to the
// process's end; a manager that goes while the application runs frees its project all the same, and so does the
// stop of an application whose process goes on.
TEST_F(PXAppDataTest, OnlyTheStopAtAProgramsEndLeavesTheProjectToTheProcess) {
    TPXPlainProject::RegisterClasses();
    struct TReset {
        ~TReset() { Platform::SetProcessEndsWithRun(false); }
    } reset;
    for (const bool endsWithRun : {false, true}) {
        Platform::SetProcessEndsWithRun(endsWithRun);
        destroyedRoots = 0;
        TPXAppParts parts = DoubleParts();
        parts.createProjectManager = CountingManager;
        {
            TPXAppBase app(0, std::move(parts));
            ASSERT_TRUE(app.StartUp());
            ASSERT_TRUE(dynamic_cast<TPXProjectManager*>(app.GetProjManager())->NewProject(0));
            {
                std::unique_ptr<IPXAppProjectManager> other = CountingManager();
                ASSERT_TRUE(dynamic_cast<TPXProjectManager*>(other.get())->NewProject(0));
            }
            EXPECT_EQ(destroyedRoots, 1) << "ends with the run: " << endsWithRun;
            app.ShutDown();
            EXPECT_EQ(app.GetProjManager(), nullptr);
        }
        EXPECT_EQ(destroyedRoots, endsWithRun ? 1 : 2) << "ends with the run: " << endsWithRun;
    }
}

TEST_F(PXAppBaseTest, StartsTheManagerAndStopsIt) {
    apptest::TWatchdog watchdog;
    {
        TPXAppBase app(0, DoubleParts());
        app.SetHWDBStartOption(1, true);
        app.SetHWDBStartOption(3, true);
        app.SetHWDBStartOption(5, true);
        app.SetHWDBStartOption(0xFFFFFFFF, true);
        EXPECT_EQ(app.GetHWDBStartOptions(), 0x0Au);
        app.SetHWDBStartOption(3, false);
        EXPECT_EQ(app.GetHWDBStartOptions(), 0x02u);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
        ASSERT_TRUE(app.StartUp());
        EXPECT_FALSE(Vaqinfo_ns::InfoFormatter().MessageDisplay());
        ASSERT_NE(app.GetProjManager(), nullptr);
        EXPECT_EQ(app.AsAppAPI(), static_cast<IVAQApp*>(&app));
        EXPECT_EQ(app.GetConfig(), nullptr);
        const std::vector<std::string> started = {"init:parser", "init:hwdb", "hwdb:options=2", "manager:masters",
                                                  "manager:version=" + std::to_string(app.GetVersion())};
        EXPECT_EQ(calls_, started);
        calls_.clear();
        app.ShutDown();
        EXPECT_EQ(app.GetProjManager(), nullptr);
        const std::vector<std::string> stopped = {"manager:gone", "shutdown:hwdb", "shutdown:parser"};
        EXPECT_EQ(calls_, stopped);
        calls_.clear();
    }
    // Every service once, in reverse order of registration.
    EXPECT_EQ(destroyedParser, 1);
    EXPECT_EQ(destroyedHWDB, 1);
    const std::vector<std::string> destroyed = {"destroy:hwdb", "destroy:parser"};
    EXPECT_EQ(calls_, destroyed);
}

TEST_F(PXAppBaseTest, LookupByIdPathIsAnsweredFromTheActiveProject) {
    TPXAppBase app(0, DoubleParts());
    int uidStorage = 0, objectStorage = 0;
    auto* uid = reinterpret_cast<Bo_ns::TUID*>(&uidStorage);
    auto* object = reinterpret_cast<Bo_ns::IBlockObject*>(&objectStorage);
    TDoubleManager::knownUID = uid;
    TDoubleManager::found = object;
    Bo_ns::TVAQObjectByUIDRequest request;
    request.UID = uid;
    Vaqapp::TVAQAppMessage message;
    message.Msg = Bo_ns::WM_VAQ_GETOBJECTBYUID;
    message.WParam = reinterpret_cast<WPARAM>(&request);
    // No manager yet: passed on.
    EXPECT_FALSE(app.HandleAppMessage(message));
    ASSERT_TRUE(app.StartUp());
    TDoubleManager::active = true;
    EXPECT_TRUE(app.HandleAppMessage(message));
    EXPECT_EQ(request.Result, object);
    EXPECT_EQ(message.Result, 1);
    // An id path the project does not hold, or no active project: passed on.
    int otherStorage = 0;
    Bo_ns::TVAQObjectByUIDRequest other;
    other.UID = reinterpret_cast<Bo_ns::TUID*>(&otherStorage);
    Vaqapp::TVAQAppMessage second;
    second.Msg = Bo_ns::WM_VAQ_GETOBJECTBYUID;
    second.WParam = reinterpret_cast<WPARAM>(&other);
    EXPECT_FALSE(app.HandleAppMessage(second));
    EXPECT_EQ(other.Result, nullptr);
    TDoubleManager::active = false;
    EXPECT_FALSE(app.HandleAppMessage(message));
    TDoubleManager::active = true;
    app.ShutDown();
}

TEST_F(PXAppBaseTest, ProjectDataServiceRegistersAndRemovesClasses) {
    static std::vector<std::string> calls;
    calls.clear();
    const auto classes = Vaqsvc_pxd::SetProjectClassesRegistration([](bool add) {
        calls.push_back(std::string(add ? "classes+" : "classes-") +
                        (Bo_ns::GetClassBroker()->IsRegistered(&Filedb::TVAQFileDBManager::ClassID) ? " filedb" : ""));
    });
    {
        TPXAppBase app(0, DoubleParts());
        ASSERT_TRUE(app.StartUp());
        app.ShutDown();
    }
    Vaqsvc_pxd::SetProjectClassesRegistration(classes);
    // The file database's class is there before the project classes and stays.
    const std::vector<std::string> want = {"classes+ filedb", "classes- filedb"};
    EXPECT_EQ(calls, want);
}

} // namespace

} // namespace pxappbasetests
