// Benchmarks of the device dialogs (Qt off-screen), each against a baseline doing the same work, interleaved round by
// round on the thread's CPU clock:
// - the protocol maintenance form flushing 10,000 collected lines into its memo against appendPlainText of the same
//   lines inside one edit block of a plain memo (target: within 1.5x);
// - the communication server's V6 connection dialog refreshing its list of 1,000 broadcasts from a server in the
//   process against decoding the same list alone (target: within 1.5x).
#include "Alternate.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Components/VAQClientControls/ConnectionDlg.h"
#include "Components/VAQClientControls/ProtocolBlockText.h"
#include "Components/VAQClientControls/ProtocolForm.h"
#include "Platform/Format.h"
#include "Platform/Threads.h"
#include "Plexor/Windows/PXNetDevicesFrame.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQCSLib/CSTypesReg.h"
#include "VAQClientComponent/tests/CSFakeServer.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXLogic/NetDevices/EditControllerNetDeviceInfos.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QFont>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kProtocolLines = 10000;
// The text of a received status block as the form lists it.
const char16_t* const kBlockText = u"0xFE000002   600 02 00 00 01 2C       {.....,}";

void BM_ProtocolMemoFlush(benchmark::State& State) {
    // The form's endpoint on a loopback port of its own; nothing is received during the rounds.
    VaqNetForms_ns::TProtocolFrm Form(nullptr, VaqNetDevice_ns::TDeviceUdpConfig{0x7F000001, 0, 0x7F000002});
    Form.resize(VaqNetForms_ns::TProtocolFrm::ClientWidth, VaqNetForms_ns::TProtocolFrm::ClientHeight);
    Form.show();
    auto* Memo = Form.findChild<QPlainTextEdit*>(QStringLiteral("ProtocolMemo"));

    // The baseline's memo as the form's: no wrap, the mono font, the same size.
    QPlainTextEdit Plain;
    Plain.setLineWrapMode(QPlainTextEdit::NoWrap);
    Plain.setFont(Memo->font());
    Plain.resize(Memo->size());
    Plain.show();
    QStringList Lines;
    for (int I = 0; I < kProtocolLines; ++I)
        Lines << QString::fromStdU16String(VaqNetForms_ns::FormatProtocolLine(
            u"2026-12-16 02:11:17.123", kBlockText, VaqNetForms_ns::pcTCP, VaqNetForms_ns::pdReceived, u"Desk-7"));

    BenchAlternate::Run(
        State, "protocol memo: flush 10,000 lines / appendPlainText", 0, [&] { Form.MemoLogUpdateTimer(); },
        [&] {
            QTextCursor Cursor(Plain.document());
            Cursor.beginEditBlock();
            for (const QString& Line : Lines)
                Plain.appendPlainText(Line);
            Cursor.endEditBlock();
        },
        [&] {
            Form.ClearWindowClick();
            Plain.clear();
            for (int I = 0; I < kProtocolLines; ++I)
                Form.AddLine(kBlockText, VaqNetForms_ns::pcTCP, VaqNetForms_ns::pdReceived, u"Desk-7");
        });
    if (Memo->document()->blockCount() != kProtocolLines || Plain.document()->blockCount() != kProtocolLines)
        State.SkipWithError("the memos do not hold the lines");
}
BENCHMARK(BM_ProtocolMemoFlush)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kBroadcasts = 1000;

void BM_ConnectionDlgV6Refresh(benchmark::State& State) {
    // 1,000 device announcements (different MACs and senders) as the server hands them over.
    std::vector<std::pair<CSFake::TBytes, uint32_t>> Announcements;
    for (int I = 0; I < kBroadcasts; ++I) {
        const uint32_t MAC = 0x100000u + uint32_t(I);
        CSFake::TBytes Datagram = {0x06,
                                   0x06,
                                   0x19,
                                   0x99,
                                   0,
                                   uint8_t(MAC >> 16),
                                   uint8_t(MAC >> 8),
                                   uint8_t(MAC),
                                   0,
                                   0,
                                   0,
                                   uint8_t(I % 250),
                                   'A',
                                   'B',
                                   'C',
                                   'D',
                                   0,
                                   0,
                                   0,
                                   0x10,
                                   'D',
                                   'e',
                                   'v',
                                   'i',
                                   'c',
                                   'e',
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0};
        Announcements.emplace_back(std::move(Datagram), 0x0A000000u + uint32_t(I));
    }
    const CSFake::TBytes Bytes = CSFake::V6ListBytes(Announcements);
    auto Script = std::make_shared<CSFake::TServerScript>();
    Script->Replies["BroadCastsV6"] = CSFake::Data(Bytes);
    Script->Replies["Command"] = CSFake::Text(u"bench");
    VaqNetDevice_ns::TVAQCommunicationClient Client(std::make_shared<CSFake::TFakeFactory>(Script),
                                                    std::make_shared<CSFake::TFakeProvisioner>());
    Client.SetLockDirectory(std::filesystem::temp_directory_path().string());
    Client.ConnectServer();
    VaqNetForms_ns::TVAQConnectionDlgV6 Dlg(&Client);
    Dlg.show();

    BenchAlternate::Run(
        State, "V6 connection dialog: refresh 1,000 broadcasts / decode", 0, [&] { Dlg.RefreshDeviceList(); },
        [&] {
            Vaqcslib_ns::TUDPMsgsV6 List;
            Platform::TMemoryStream Stream;
            Stream.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
            Stream.SetPosition(0);
            List.DoStreamIO(&Stream, false, &Bo_ns::DeviceDataVersion, 0);
            for (uint32_t I = 0; I < List.Size(); ++I)
                benchmark::DoNotOptimize(List[I]->GetBCDevice());
        },
        [] {});
    if (Dlg.DeviceList()->topLevelItemCount() != kBroadcasts)
        State.SkipWithError("the dialog does not list the devices");
}
BENCHMARK(BM_ConnectionDlgV6Refresh)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
constexpr int kDevices = 1000;

class TBenchDevices : public Pxd_ns::INetDeviceSource {
public:
    int32_t GetDeviceInfos(VaqNetDevice_ns::TDeviceInfoMap& Out) override {
        Out = Devices;
        return int32_t(Out.size());
    }
    bool IsWebServiceAvailable() override { return true; }
    UnicodeString GetWebServiceStatusText() override { return u"OK"; }
    bool SetUserAddedDeviceInfo(const VaqNetDevice_ns::TVAQDeviceInfo&) override { return false; }
    VaqNetDevice_ns::TDeviceInfoMap Devices;
};

QString BenchText(const UnicodeString& Text) {
    return QString::fromStdU16String(Text);
}

// The network devices frame: one refresh of 1,000 devices (the map copied, the rows made, the view updated) against
// copying the same map and setting the same 8,000 cell texts into a plain QStandardItemModel (target: within 2x).
void BM_NetDevicesRefresh(benchmark::State& State) {
    Bo_ns::InitPropertyInfo();
    TBenchDevices Source;
    for (int I = 0; I < kDevices; ++I) {
        VaqNetDevice_ns::TVAQDeviceInfo Info;
        const UnicodeString Address =
            UnicodeString::FromUtf8("10.1." + std::to_string(I / 250) + "." + std::to_string(I % 250));
        Info.SetConnectionKind(5);
        Info.SetIPAddress(Address);
        Info.SetProjectID(0x41424344 + I);
        Info.SetDeviceID(I);
        Info.SetHardwareName(u"NA2 Console");
        Info.SetDeviceName(u"Studio " + UnicodeString::FromUtf8(std::to_string(I)));
        Info.SetSerialNumber(UnicodeString::FromUtf8(std::to_string(100000 + I)));
        Info.SetDeviceType(20);
        Info.SetFirmwareVersion(0x05060708);
        Info.SetService(VaqNetDevice_ns::dsHttps, 443, true);
        Info.UpdateChangeSignature();
        Source.Devices[Address] = Info;
    }
    auto* Frame = Plexor_ns::TVAQNetDevicesFrame::Create(nullptr);
    Frame->Controller().SetDeviceSource(&Source);
    Frame->resize(800, 600);
    Frame->show();
    Frame->EnableFrame();
    QCoreApplication::processEvents();
    size_t Sum = 0;
    auto Measured = [&] {
        ::SendMessage(Frame->Controller().GetMessageWindow(), Pxd_ns::VAQ_WM_NETDEVICES_CHANGED,
                      reinterpret_cast<WPARAM>(&Source), 0);
        Sum += size_t(Frame->Controller().GetObjectCount());
    };
    auto Baseline = [&] {
        VaqNetDevice_ns::TDeviceInfoMap Copy;
        Source.GetDeviceInfos(Copy);
        QStandardItemModel Model(int(Copy.size()), 8);
        int Row = 0;
        for (const auto& [Key, Info] : Copy) {
            const uint32_t V = Info.GetFirmwareVersion();
            const UnicodeString Texts[8] = {
                Info.GetProjectIDText(),
                Info.GetHardwareName(),
                Info.GetDeviceName(),
                Info.GetSerialNumber(),
                Info.GetDeviceTypeName(),
                Platform::Format(u"%u.%u.%u.%u", V >> 24, (V >> 16) & 0xFF, (V >> 8) & 0xFF, V & 0xFF),
                UnicodeString(),
                Info.GetIPAddress()};
            for (int Column = 0; Column < 8; ++Column)
                Model.setItem(Row, Column, new QStandardItem(BenchText(Texts[Column])));
            ++Row;
        }
        Sum += size_t(Model.rowCount());
    };
    BenchAlternate::Run(State, "Network devices frame refresh 1,000 devices/copy + 8,000 texts in a QStandardItemModel",
                        Measured, Baseline);
    benchmark::DoNotOptimize(Sum);
    Plexor_ns::TBaseFrame::FreeFrame(Frame);
    Bo_ns::DeinitPropertyInfo();
}
BENCHMARK(BM_NetDevicesRefresh)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The forms' settings (histories) go to a folder of the run, not the user's.
    const std::filesystem::path Settings = std::filesystem::temp_directory_path() / "bench_clientforms_settings";
    std::filesystem::create_directories(Settings);
    setenv("VAQ_SETTINGS_DIR", Settings.c_str(), 1);
    Platform::SetMainThread();
    Vaqinfo_ns::TVAQInfoSettings LogSettings;
    LogSettings.filter = 0;
    Vaqinfo_ns::InfoFormatter().Start(LogSettings);
    Vaqcslib_ns::RegisterCSTypes();
    QApplication App(argc, argv);
    Basecontrol::StartWindowLayer(Vaqapp::ProgramFacts().ProcessorCount());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchAlternate::PrintRatios("Device dialogs, measured over baseline");
    Basecontrol::StopWindowLayer();
    Vaqinfo_ns::InfoFormatter().Stop();
    std::error_code Ignored;
    std::filesystem::remove_all(Settings, Ignored);
    return 0;
}
