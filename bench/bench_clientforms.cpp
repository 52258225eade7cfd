// Benchmarks of the device dialogs (Qt off-screen), each against a baseline doing the same work, interleaved round by
// round on the thread's CPU clock:
// - the protocol maintenance form flushing 10,000 collected lines into its memo against appendPlainText of the same
//   lines inside one edit block of a plain memo (target: within 1.5x).
#include "Alternate.h"
#include "Components/Controls/Qt/BaseControl/VAQControlsStart.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQCSLib/CSTypesReg.h"
#include "VAQClientComponent/Qt/ProtocolBlockText.h"
#include "VAQClientComponent/Qt/ProtocolForm.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QApplication>
#include <QFont>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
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
