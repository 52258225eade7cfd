// Benchmarks of the transfers of a device's configuration, each against a baseline doing the same work in the same
// run, interleaved, on the main thread's CPU clock (the web client runs there; the loopback server's thread is not
// counted on either side): an 8 MiB
// configuration sent through the HTTP transfer to the loopback server (device information read, checks, one post)
// against a plain multipart post of the same bytes through the web service (target: within 1.1x); the web service's
// post alone against the same form posted by bare libcurl, the part read from memory (target: within 1.2x); the three
// checksums of a large console against writing the same three objects and Crc32Buffer over their bytes (target:
// within 1.2x). Three runs each; the medians are printed.
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/PXTransfer.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "Shared/Web/VAQServiceWeb.h"
#include "TestSupport/LoopbackHttpServer.h"
#include "VAQCSLib/DeviceAddr.h"
#include "VAQClientComponent/DeviceInfo.h"
#include "VAQClientComponent/DeviceLogins.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Filters/BigBinaryFilter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace Plexor_ns;

constexpr size_t kConfigBytes = 8u << 20;
constexpr int kRuns = 3;
constexpr int kPostRounds = 8;
constexpr int kChecksumRounds = 8;
constexpr uint32_t kLargeCount = 3000;

double CpuSeconds() {
    timespec Now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return double(Now.tv_sec) + double(Now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

// The device list of one device served by the loopback server, with a stored login.
class TBenchDevices final : public IPXNetDevices {
public:
    int32_t SelectNetDevice(const UnicodeString&, Vaqcslib_ns::TDeviceAddr& Address, int32_t, int32_t) override {
        Address.IP = 0x0A010203;
        return 1;
    }
    bool GetDeviceInfo(const UnicodeString&, VaqNetDevice_ns::TVAQDeviceInfo& Info) override {
        Info = Listed;
        return true;
    }
    bool IsWebServiceAvailable() override { return true; }
    UnicodeString GetDeviceProxy(const UnicodeString&) override { return Host; }
    bool GetAuthInfo(const UnicodeString&, VaqNetDevice_ns::TVAQNet_AuthInfo& Login) override {
        Login.SetToken(u"bench-token");
        return true;
    }
    int32_t Authenticate(const UnicodeString&, const UnicodeString&, UnicodeString&) override { return 2; }

    VaqNetDevice_ns::TVAQDeviceInfo Listed;
    UnicodeString Host;
};

// The device limit of the configuration raised to the size the benchmark sends; every other constant as before.
class TBenchLimits final : public Pxd_ns::IConstantsTable {
public:
    explicit TBenchLimits(Pxd_ns::IConstantsTable* Old) : FOld(Old) {}
    int32_t Lookup(std::u16string_view Key, Pxd_ns::IPXObject* Object) override {
        if (Key == u"RESOURCE.MAX_DEVICE_CONFIG_SIZE")
            return 16 << 20;
        return FOld != nullptr ? FOld->Lookup(Key, Object) : 0;
    }
    Pxd_ns::IConstantsTable* Old() const noexcept { return FOld; }

private:
    Pxd_ns::IConstantsTable* FOld;
};

// The baseline of the web service's post: the same form through bare libcurl, the part read from the caller's memory.
struct TBarePart {
    const std::string* Bytes;
    size_t Position;
};

size_t ReadBarePart(char* Buffer, size_t Size, size_t Count, void* User) {
    auto* Part = static_cast<TBarePart*>(User);
    const size_t Length = std::min(Size * Count, Part->Bytes->size() - Part->Position);
    std::memcpy(Buffer, Part->Bytes->data() + Part->Position, Length);
    Part->Position += Length;
    return Length;
}

size_t DropAnswer(char*, size_t Size, size_t Count, void*) {
    return Size * Count;
}

bool BarePost(const std::string& Url, const std::string& Bytes, const char* Text) {
    CURL* Easy = curl_easy_init();
    if (Easy == nullptr)
        return false;
    curl_mime* Mime = curl_mime_init(Easy);
    curl_mimepart* Part = curl_mime_addpart(Mime);
    curl_mime_name(Part, "file");
    TBarePart Source{&Bytes, 0};
    curl_mime_data_cb(Part, curl_off_t(Bytes.size()), &ReadBarePart, nullptr, nullptr, &Source);
    curl_mime_filename(Part, "CONFIG");
    curl_mime_type(Part, "application/octet-stream");
    Part = curl_mime_addpart(Mime);
    curl_mime_name(Part, "data");
    curl_mime_data(Part, Text, CURL_ZERO_TERMINATED);
    curl_easy_setopt(Easy, CURLOPT_URL, Url.c_str());
    curl_easy_setopt(Easy, CURLOPT_MIMEPOST, Mime);
    curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &DropAnswer);
    curl_easy_setopt(Easy, CURLOPT_NOPROXY, "*");
    const bool Done = curl_easy_perform(Easy) == CURLE_OK;
    curl_easy_cleanup(Easy);
    curl_mime_free(Mime);
    return Done;
}

// The baseline of the checksums: the three objects written the same way, Crc32Buffer over each from offset 6.
uint32_t WrittenCrcs(Pxd_ns::IBaseDevice* Device) {
    auto* Base = dynamic_cast<Pxd_ns::TBaseDevice*>(Device);
    Pxd_ns::IAudio* Audio = Device->GetDeviceAudio();
    Bo_ns::IBlockObject* Objects[3] = {Base->GetFittingProcessor(), Audio->GetFaders()->GetBlockObjectIntf(),
                                       Audio->GetFixedProcs()->GetBlockObjectIntf()};
    uint32_t Sum = 0;
    Bo_ns::TVAQMemoryStream Stream(1 << 16);
    Stream.SetCapacity(0x800000);
    for (Bo_ns::IBlockObject* Object : Objects) {
        Stream.SetSize(0);
        Bo_ns::TBlockFilterVersion Version = Bo_ns::ProjectFileVersion;
        {
            Bo_ns::TBigBinaryFilter Filter(&Stream, 6, &Version);
            Filter.Write(u"", Object);
        }
        Sum ^= Vaqutil_ns::Crc32Buffer(static_cast<const uint8_t*>(Stream.Memory()) + 6, size_t(Stream.Size() - 6));
    }
    return Sum;
}

int RunBench(TPX5App& App, TPXMainForm& Form) {
    auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
    Pxd_ns::IBaseDevice* Console = Manager != nullptr ? Manager->NewDevice(7) : nullptr;
    if (Console == nullptr) {
        std::fprintf(stderr, "no console\n");
        return 1;
    }
    // A large console: many faders and fixed processings.
    Pxd_ns::IAudio* Audio = Console->GetDeviceAudio();
    for (uint32_t Index = 0; Index < kLargeCount; ++Index) {
        Audio->GetFaders()->Add(Bo_ns::InvalidIndex);
        Audio->GetFixedProcs()->Add(Bo_ns::InvalidIndex);
    }
    Form.Hooks().SelectedObject = [Console] { return dynamic_cast<Bo_ns::IBlockObject*>(Console); };

    vaqtest::TLoopbackHttpServer Server(false);
    auto* Store =
        dynamic_cast<Pxd_ns::TPXFileManager*>(App.GetCurrentProject()->GetProjectExtraData()->GetResourceFileStore());
    const UnicodeString ProjectID =
        App.GetCurrentProject()->AsPXO()->AsPropertyManager()->GetPropText(u"ProjectID", nullptr, u"");
    // The device reports the console's own controller, so that the check passes.
    const int32_t Controller = Console->GetControllerType() != 0 ? int32_t(Console->GetControllerType()) : 1;
    const std::string Info =
        Platform::Format("{\"CtrlType\":%d,\"FWVersion\":%d,\"CRC1\":0,\"CRC2\":0,\"CRC3\":0,"
                         "\"TSConfig\":1,\"ProjectID\":%d,\"DeviceID\":%d,\"TSResources\":%d,"
                         "\"DeviceType\":20,\"HardwareName\":\"HW\",\"DeviceName\":\"D\"}",
                         Controller, int32_t(App.GetVersion() & 0xFFFF0000u), int32_t(PackProjectID(ProjectID)),
                         int32_t(Console->GetDeviceID()), Store != nullptr ? int32_t(Store->GetContainerVersion()) : 1)
            .c_str();
    Server.Handle("/state/devicecfginfo.json",
                  [&Info](const vaqtest::THttpTestRequest&) { return vaqtest::THttpTestReply::Make(200, "OK", Info); });
    Server.Handle("/action/config",
                  [](const vaqtest::THttpTestRequest&) { return vaqtest::THttpTestReply::Make(200, "OK", "{}"); });
    TBenchDevices Devices;
    Devices.Host = UnicodeString::FromUtf8(Server.Address() + ":" + std::to_string(Server.Port()));
    Devices.Listed.SetIPAddress(u"10.1.2.3");
    Devices.Listed.SetHostName(Devices.Host);
    Devices.Listed.SetService(VaqNetDevice_ns::dsHttp, int32_t(Server.Port()), true);
    App.SetNetDevices(&Devices);
    TBenchLimits Limits(Pxd_ns::GetConstantsTable());
    Pxd_ns::SetConstantsTable(&Limits);

    const std::string Config(kConfigBytes, 'c');
    TPXTransfers Transfers(Form);
    Transfers.SetConfigWriter(
        [&Config](Pxd_ns::IBaseDevice*, Platform::TStream& Stream, const std::function<void(int64_t, int64_t)>&, bool) {
            Stream.SetSize(0);
            Stream.WriteBuffer(Config.data(), int64_t(Config.size()));
            return true;
        });
    auto* WebService = App.QueryService(Vaqsvc_web::IVAQServiceWeb::GetServiceID(), true);
    auto* Web = dynamic_cast<Vaqsvc_web::IVAQServiceWeb*>(WebService);
    const UnicodeString Url = UnicodeString::FromUtf8(Server.Url("/action/config"));
    const std::string BareUrl = Server.Url("/action/config");
    // The plain post fills its stream as the transfer does; PostSeconds, when given, gets the post alone.
    const auto PlainPost = [&](double* PostSeconds = nullptr) {
        Bo_ns::TVAQMemoryStream Copy(1 << 16);
        Copy.SetCapacity(int64_t(Config.size()));
        Copy.WriteBuffer(Config.data(), int64_t(Config.size()));
        http_ns::TVAQHttpRequestCallerBase Caller;
        Caller.SetLimits({3000, 60000, 16u << 20, true});
        const double Start = CpuSeconds();
        const uint32_t Code = Web->PostMultiVaq(
            Url, &Copy, u"CONFIG", u"{  \"Header\" : {}, \"Body\" : { \"Token\" : \"bench-token\"  }}", &Caller);
        if (PostSeconds != nullptr)
            *PostSeconds += CpuSeconds() - Start;
        return Code;
    };

    // One of each before the runs: the first request opens what later ones reuse, the first write of the new
    // objects gives them their ids.
    Transfers.TransferToDeviceHttp(false);
    PlainPost();
    BarePost(BareUrl, Config, "{}");
    std::array<uint32_t, 3> First{};
    ConfigChecksums(Console, First);
    WrittenCrcs(Console);
    std::vector<double> PostRatios, BareRatios, CrcRatios;
    size_t Posts = 0;
    for (int Run = 0; Run < kRuns; ++Run) {
        double Ours = 0, Base = 0, InfoRead = 0, Bare = 0, PostOnly = 0;
        for (int Round = 0; Round < kPostRounds; ++Round) {
            const double T0 = CpuSeconds();
            Transfers.TransferToDeviceHttp(false);
            const double T1 = CpuSeconds();
            PlainPost(&PostOnly);
            const double T2 = CpuSeconds();
            // The device information read alone, as the transfer's check does it before the post.
            VaqNetDevice_ns::TVAQDeviceInfo Read;
            Read.SetIPAddress(u"10.1.2.3");
            Transfers.ReadDeviceInfo(Console, Read, true);
            const double T3 = CpuSeconds();
            BarePost(BareUrl, Config, "{}");
            const double T4 = CpuSeconds();
            Ours += T1 - T0;
            Base += T2 - T1;
            InfoRead += T3 - T2;
            Bare += T4 - T3;
        }
        PostRatios.push_back(Ours / Base);
        BareRatios.push_back(PostOnly / Bare);
        std::printf("run %d: 8 MiB through the transfer %.2f ms, plain post %.2f ms, ratio %.3f; the device "
                    "information read alone %.2f ms, the transfer without it %.3fx\n",
                    Run + 1, 1000 * Ours / kPostRounds, 1000 * Base / kPostRounds, Ours / Base,
                    1000 * InfoRead / kPostRounds, (Ours - InfoRead) / Base);
        std::printf("run %d: the web service's post alone %.2f ms, bare libcurl %.2f ms, ratio %.3f\n", Run + 1,
                    1000 * PostOnly / kPostRounds, 1000 * Bare / kPostRounds, PostOnly / Bare);
    }
    for (const vaqtest::THttpTestRequest& Request : Server.Requests())
        Posts += Request.Method == "POST" && Request.Body.size() >= kConfigBytes;
    if (Posts != size_t(3 * kRuns * kPostRounds + 3)) {
        std::fprintf(stderr, "expected %d posts of the configuration, got %zu\n", 3 * kRuns * kPostRounds + 3, Posts);
        return 1;
    }
    for (int Run = 0; Run < kRuns; ++Run) {
        double Ours = 0, Base = 0;
        uint32_t Keep = 0;
        int Differing = 0;
        for (int Round = 0; Round < kChecksumRounds; ++Round) {
            std::array<uint32_t, 3> CRCs{};
            const double T0 = CpuSeconds();
            ConfigChecksums(Console, CRCs);
            const double T1 = CpuSeconds();
            const uint32_t Reference = WrittenCrcs(Console);
            const double T2 = CpuSeconds();
            if ((CRCs[0] ^ CRCs[1] ^ CRCs[2]) != Reference)
                ++Differing;
            Keep ^= Reference;
            Ours += T1 - T0;
            Base += T2 - T1;
        }
        CrcRatios.push_back(Ours / Base);
        std::printf("run %d: three checksums %.3f ms, written + Crc32Buffer %.3f ms, ratio %.3f (%08x, %d differing)\n",
                    Run + 1, 1000 * Ours / kChecksumRounds, 1000 * Base / kChecksumRounds, Ours / Base, Keep,
                    Differing);
    }
    std::printf(
        "median: post %.3f (target 1.1), web service post to bare libcurl %.3f (target 1.2), checksums %.3f (target "
        "1.2)\n",
        Median(PostRatios), Median(BareRatios), Median(CrcRatios));
    App.ReleaseService(WebService, Vaqsvc_web::IVAQServiceWeb::GetServiceID());
    App.SetNetDevices(nullptr);
    Pxd_ns::SetConstantsTable(Limits.Old());
    Form.Hooks().SelectedObject = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Platform::SetMainThread();
    QApplication Qt(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    Vaqinfo_ns::InfoFormatter().SetMessageDisplay(false);
    int Code = 0;
    {
        TPXMainForm Form;
        TApplicationHooks Hooks;
        Hooks.TerminalMessages = false;
        Hooks.BeforeStart = [&Form](TPX5App& App) { Form.StartPlexor(App); };
        Hooks.BeforeShutdown = [&Form](TPX5App&) { Form.CleanUp(); };
        Code = WithApplication(
            UnicodeString(), [&Form](TPX5App& App) { return RunBench(App, Form); }, false, Hooks);
    }
    Basecontrol::StopWindowLayer();
    return Code;
}
