// Test support for the application object: fake services, a test application, fake program facts, a log capture and a
// watchdog.
#pragma once

#include "Platform/DebugOutput.h"
#include "Platform/Messages.h"
#include "Shared/Services/VAQAppBase.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "Shared/Services/tests/ServiceLogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace apptest {

using namespace std::chrono_literals;
using Bo_ns::ClassIDFromText;
using Vaqapp::IVAQApp;
using Vaqapp::IVAQAppService;
using Vaqapp::TVAQAppServiceBase;
using Vaqapp::TVAQClassID;

// The ids the program registers its services under, and one of a service that fails to start.
inline constexpr TVAQClassID kParserID = ClassIDFromText("{66C46C7F-E160-4A39-933A-6794D46958AA}");
inline constexpr TVAQClassID kThreadsID = ClassIDFromText("{2E974EC1-59A3-4A8E-9907-803F1D419646}");
inline constexpr TVAQClassID kHWDBID = ClassIDFromText("{7FBD6686-85CC-408B-8624-F30A25AF0FC1}");
inline constexpr TVAQClassID kPXAppID = ClassIDFromText("{2E34488A-9B18-437B-A1F4-88AC9001C808}");
inline constexpr TVAQClassID kCryptoID = ClassIDFromText("{621231B6-09E7-4A31-938A-15EEBA0755E1}");
inline constexpr TVAQClassID kBrokenID = ClassIDFromText("{0B0B0B0B-0000-4000-8000-000000000001}");
inline constexpr TVAQClassID kFailingID = ClassIDFromText("{0B0B0B0B-0000-4000-8000-000000000002}");

using vaqtest::TWatchdog;

// What the services and the application did, in order.
class TJournal {
public:
    void Add(const std::string& line) {
        std::lock_guard<std::mutex> g(lock_);
        lines_.push_back(line);
    }
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> g(lock_);
        std::vector<std::string> out;
        out.swap(lines_);
        return out;
    }

private:
    std::mutex lock_;
    std::vector<std::string> lines_;
};

// A service that writes "init:<name>" and "shutdown:<name>" into the journal and counts the calls.
class TFakeService : public TVAQAppServiceBase {
public:
    TFakeService(TJournal& journal, std::string name, bool onDemand = false, bool initOk = true)
        : initResult(initOk), journal_(journal), name_(std::move(name)) {
        if (onDemand)
            SetServiceFlags(Vaqapp::VAQ_SVC_FLAG_ONDEMAND, true);
    }
    bool Init(IVAQApp*, const TVAQClassID*) override {
        inits.fetch_add(1);
        journal_.Add("init:" + name_);
        return initResult.load();
    }
    bool Shutdown(IVAQApp*, const TVAQClassID*) override {
        shutdowns.fetch_add(1);
        journal_.Add("shutdown:" + name_);
        return true;
    }

    std::atomic<int> inits{0};
    std::atomic<int> shutdowns{0};
    std::atomic<bool> initResult;

private:
    TJournal& journal_;
    std::string name_;
};

// A small program application: the services of the program's order, a second level of its own
// ("VAQPXApp"), an on-demand service, a service whose creator failed and one that does not start.
class TTestApp : public Vaqapp::TVAQAppBase {
public:
    // A message id that the application's own hook answers with 77.
    static constexpr UINT kHookedMsg = WM_USER + 0x50;

    explicit TTestApp(TJournal& journal)
        : TVAQAppBase(0),
          journal_(journal),
          parser(journal, "VAQSvcParser"),
          threads(journal, "Threads"),
          hwdb(journal, "VAQHWDB"),
          crypto(journal, "VAQSvcCrypto", true),
          failing(journal, "VAQFailing", false, false) {
        AddService({u"VAQSvcParser", &parser, &kParserID});
        AddService({u"Threads", &threads, &kThreadsID});
        AddService({u"VAQHWDB", &hwdb, &kHWDBID});
        AddService({u"VAQPXApp", static_cast<IVAQAppService*>(this), &kPXAppID});
        AddService({u"VAQSvcCrypto", &crypto, &kCryptoID});
        AddService({u"VAQBroken", nullptr, &kBrokenID});
        AddService({u"VAQFailing", &failing, &kFailingID});
    }

    bool Init(IVAQApp* app, const TVAQClassID* id) override {
        const bool inherited = TVAQAppBase::Init(app, id);
        if (Bo_ns::IsSameClassID(*id, *IVAQApp::GetServiceID()))
            journal_.Add("init:VAQApp");
        if (!Bo_ns::IsSameClassID(*id, kPXAppID))
            return inherited;
        journal_.Add("init:VAQPXApp");
        return true;
    }
    bool Shutdown(IVAQApp* app, const TVAQClassID* id) override {
        const bool inherited = TVAQAppBase::Shutdown(app, id);
        if (Bo_ns::IsSameClassID(*id, *IVAQApp::GetServiceID()))
            journal_.Add("shutdown:VAQApp");
        if (!Bo_ns::IsSameClassID(*id, kPXAppID))
            return inherited;
        journal_.Add("shutdown:VAQPXApp");
        return true;
    }
    bool HandleAppMessage(Vaqapp::TVAQAppMessage& message) override {
        if (message.Msg != kHookedMsg)
            return false;
        message.Result = 77;
        return true;
    }
    void HandleException(const void* sender, std::u16string_view senderName, std::exception_ptr exception) override {
        exceptions.fetch_add(1);
        TVAQAppBase::HandleException(sender, senderName, exception);
    }

    TJournal& journal_;
    TFakeService parser, threads, hwdb, crypto, failing;
    std::atomic<int> exceptions{0};
};

// Program facts the test sets.
class TFakeFacts : public Vaqapp::IVAQProgramFacts {
public:
    std::string ProgramPath() override { return path; }
    UnicodeString UserName() override { return user; }
    UnicodeString HostName() override { return host; }
    uint32_t ProcessId() override { return pid; }
    uint32_t ProcessorCount() override { return processors; }

    std::string path;
    UnicodeString user = u"tester";
    UnicodeString host = u"testhost";
    uint32_t pid = 0x1a;
    uint32_t processors = 4;
};

// Starts the process log engine with the application's lines (general, GUI and dispatch, up to
// DEBUG) and collects the debugger output while it lives, one piece a line.
class TLogCapture : public svctest::TTextLogCapture {
public:
    TLogCapture()
        : TTextLogCapture(Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_CAT_GUI | Vaqinfo_ns::VAQ_CAT_QL6100 |
                              Vaqinfo_ns::VAQ_LVL_DEBUG,
                          true) {}
};

// The setting every application test runs in: settings and program file in a temporary folder,
// fake program facts, the log captured, message boxes only logged.
struct TAppFixture : ::testing::Test {
    vaqtest::TTempDir dir;
    TFakeFacts facts;
    TLogCapture log;
    TJournal journal;

    void SetUp() override {
        setenv("VAQ_SETTINGS_DIR", dir.path.c_str(), 1);
        facts.path = dir / "Plexor";
        Vaqapp::SetProgramFacts(&facts);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
    }
    void TearDown() override {
        Vaqapp::SetProgramFacts(nullptr);
        Vaqapp::SetVAQDataHooks(nullptr, nullptr);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
        unsetenv("VAQ_SETTINGS_DIR");
    }
};

// A message window of the calling thread, freed with the object.
struct TWindow {
    HWND handle;
    explicit TWindow(TWndMethod proc) : handle(::AllocateHWnd(std::move(proc))) {}
    ~TWindow() { ::DeallocateHWnd(handle); }
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;
};

} // namespace apptest
