// Fake consoles for the logic monitor tests: a listener on a loopback address that accepts the monitor's connection,
// reads its requests and writes CAN-block frames back, and the live fixture with discovery, a job pool, the message
// clock, the wall clock and the beep.
#pragma once

#include "Platform/Beep.h"
#include "Platform/Messages.h"
#include "Shared/Services/VAQJobQueue.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQClientComponent/DeviceInfo.h"
#include "VAQClientComponent/DeviceInfos.h"
#include "VAQPXLogic/Logic/tests/LogicMonitorTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

namespace logicmonitortest {

using TWire = std::vector<uint8_t>;

// Far beyond what a loaded machine needs; every wait ends as soon as its event comes.
constexpr int WaitCapMs = 60000;

// A device on the address (host order) at the port (0: one the system chooses).
struct TFakeConsole {
    TFakeConsole(uint32_t IP, uint16_t WantedPort) {
        Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int On = 1;
        ::setsockopt(Listener, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On);
        sockaddr_in A{};
        A.sin_family = AF_INET;
        A.sin_addr.s_addr = htonl(IP);
        A.sin_port = htons(WantedPort);
        Bound = ::bind(Listener, reinterpret_cast<const sockaddr*>(&A), sizeof A) == 0 && ::listen(Listener, 4) == 0;
        socklen_t Size = sizeof A;
        ::getsockname(Listener, reinterpret_cast<sockaddr*>(&A), &Size);
        Port = ntohs(A.sin_port);
    }
    ~TFakeConsole() {
        ClosePeer();
        ::close(Listener);
    }
    // Waits for the monitor's connection.
    bool Accept(int Ms = WaitCapMs) {
        pollfd P{Listener, POLLIN, 0};
        if (::poll(&P, 1, Ms) != 1)
            return false;
        Peer = ::accept(Listener, nullptr, nullptr);
        return Peer >= 0;
    }
    // Whether a connection waits at the listener (no wait).
    bool Pending() const {
        pollfd P{Listener, POLLIN, 0};
        return ::poll(&P, 1, 0) == 1;
    }
    void ClosePeer() {
        if (Peer >= 0)
            ::close(Peer);
        Peer = -1;
    }
    bool Write(const TWire& Data) const {
        size_t Done = 0;
        while (Done < Data.size()) {
            const ssize_t N = ::send(Peer, Data.data() + Done, Data.size() - Done, MSG_NOSIGNAL);
            if (N <= 0)
                return false;
            Done += size_t(N);
        }
        return true;
    }
    // Reads exactly Count bytes, or what came before the wait cap.
    TWire Read(size_t Count) const {
        TWire Got(Count);
        size_t Have = 0;
        while (Have < Count) {
            pollfd P{Peer, POLLIN, 0};
            if (::poll(&P, 1, WaitCapMs) != 1)
                break;
            const ssize_t N = ::recv(Peer, Got.data() + Have, Count - Have, 0);
            if (N <= 0)
                break;
            Have += size_t(N);
        }
        Got.resize(Have);
        return Got;
    }
    int Listener = -1;
    int Peer = -1;
    uint16_t Port = 0;
    bool Bound = false;
};

// A frame of a device: sync word, n, header, id big-endian, data.
inline TWire Frame(uint32_t ID, const TWire& Data, uint8_t Header = 0) {
    TWire F = {0x02,
               0xA3,
               0x57,
               0xEF,
               uint8_t(Data.size()),
               Header,
               uint8_t(ID >> 24),
               uint8_t(ID >> 16),
               uint8_t(ID >> 8),
               uint8_t(ID)};
    F.insert(F.end(), Data.begin(), Data.end());
    return F;
}

constexpr uint32_t Local1 = 0x7F000001;
constexpr uint32_t Local2 = 0x7F000002;

class LogicMonitorLive : public LogicMonitorTest {
protected:
    void SetUp() override {
        LogicMonitorTest::SetUp();
        Root()->SetPropValue(u"ProjectID", UnicodeString(u"PLX1"));
        ProjectID = VaqNetDevice_ns::PackProjectID(u"PLX1");
        Discovery = std::make_unique<VaqNetDevice_ns::TVAQNet_DeviceInfos>(nullptr, nullptr, nullptr);
        VaqNetDevice_ns::SetNetDeviceInfosAccessor([this](bool) { return Discovery.get(); });
        Manager = new Vaqsvc_threads::TJobManager(2);
        Queue = new Vaqsvc_threads::TJobQueue(Manager);
        MonitorSet->SetJobQueue(Queue);
        MonitorSet->SetWallClock([] { return Platform::EncodeDateTime({2026, 5, 4, 3, 2, 1, 9}); });
        MonitorSet->OnLogText = [this](void*, const UnicodeString& Text) { Lines.push_back(Text); };
        OldBeep = Platform::SetBeepBackend([this](uint32_t Type) { Beeps.push_back(Type); });
        Platform::SetMessageClock([this] { return ClockMs.load(); });
    }
    void TearDown() override {
        MonitorSet.reset();
        Platform::SetMessageClock({});
        Platform::SetBeepBackend(OldBeep);
        VaqNetDevice_ns::SetNetDeviceInfosAccessor({});
        Discovery.reset();
        Queue->Free();
        Manager->Free();
        LogicMonitorTest::TearDown();
    }
    // Discovery lists the devices (device id, address text) of the project.
    void Discover(const std::vector<std::pair<int32_t, const char16_t*>>& Devices) {
        VaqNetDevice_ns::TDeviceInfoMap Map;
        for (const auto& [ID, Address] : Devices) {
            VaqNetDevice_ns::TVAQDeviceInfo Info;
            Info.SetIPAddress(Address);
            Info.SetDeviceID(ID);
            Info.SetProjectID(int32_t(ProjectID));
            Map[UnicodeString(Address)] = Info;
        }
        Discovery->SetDeviceInfos(Map);
    }
    // Discovery's change message as the application dispatches it.
    void DevicesChangedMessage(WPARAM WParam = 1) {
        ::SendMessage(App->GetHandle(), Vaqapp::VAQ_WM_PX5APP_DEVICES_CHANGED, WParam, 0);
    }
    // Handles the main thread's messages until the condition holds.
    static bool PumpUntil(const std::function<bool()>& Done) {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitCapMs);
        while (!Done()) {
            if (std::chrono::steady_clock::now() > Deadline)
                return false;
            Platform::WaitMessage(20);
            Platform::ProcessMessages();
        }
        return true;
    }
    // Every open the monitor started has told its outcome.
    bool Settled() {
        return PumpUntil([this] { return MonitorSet->GetData().Opening.empty(); });
    }
    size_t Connections() const { return MonitorSet->GetData().Connections.size(); }

    std::unique_ptr<VaqNetDevice_ns::TVAQNet_DeviceInfos> Discovery;
    Vaqsvc_threads::TJobManager* Manager = nullptr;
    Vaqsvc_threads::TJobQueue* Queue = nullptr;
    uint32_t ProjectID = 0;
    std::vector<UnicodeString> Lines;
    std::vector<uint32_t> Beeps;
    Platform::TBeepBackend OldBeep;
    std::atomic<int64_t> ClockMs{1000};
    vaqtest::TWatchdog Watchdog;
};

} // namespace logicmonitortest
