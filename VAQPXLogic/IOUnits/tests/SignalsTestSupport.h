// Test support of the signal list: a console device whose unit is a real I/O unit built from a card with mono,
// stereo and stream channels and two logic ports, its audio section with routings, the device's I/O overview, a
// started threads service of two workers behind an application double, and a view that records its layout and the
// cells it was asked to edit.
#pragma once

#include "VAQPXData/Project/tests/IO/IOUnitAudioTestSupport.h"

#include "Platform/Threads.h"
#include "Shared/Services/VAQServiceThreads.h"
#include "Shared/Services/VAQServiceThreadsCount.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/IO/IOConfig.h"
#include "VAQPXData/IO/IOLogic.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitSignals.h"

#include <memory>
#include <vector>

namespace signalstest {

using namespace iounitaudiotest;
using Px_ctrls::TCtrlIOUnitBrowseData;

inline constexpr uint32_t SignalCardType = 5106;
// Audio and logic signals, inputs and outputs.
inline constexpr uint32_t AllSignals = 0xC0000003;

inline const char* const SignalMaster =
    "<HARDWARE><INFO Version=\"0x0A020000\"/><include>io.xml</include><include>iochan.xml</include>"
    "<include>iounitaudio.xml</include><include>signals.xml</include></HARDWARE>";

// Inputs: a microphone at 0 and a stream receiver at 1. Outputs: mono 0 and 1 (a pair that can become stereo),
// stereo 2-3. A GPI and a GPO. The routed outputs' I/O type offers the mono/stereo choice.
inline const char* const SignalParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="TestSignalCard" Value="5106"/>
    <DEFINE type="IO_OPTIONS" Name="IOP_FORMAT" Value="1"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="IOTYPE_OPTIONS_Routed" terms="IO_OPTIONS.IOP_FORMAT"/>
  </RELATIONS>
  <PARTLIST>
    <PART typeid="$TestSignalCard" name="Test Signal Card" defaultlabel="SG" class="$IOCard">
      <PARTMODE ID="0" NAME="Card" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="IO">
        <INTERFACE PortID="1" Name="Port A" Type="CardPort"/>
        <SIGNAL SignalID="1" Type="$Analog" Output="$Input">
          <CHANNEL Name="Mic 1" Offset="0" Range="1" Type="$Three" Format="$Mono" Assoc="1"/>
          <CHANNEL Name="Stream In" Offset="1" Range="1" Type="$StreamRx" Format="$Mono" Assoc="1"/>
        </SIGNAL>
        <SIGNAL SignalID="2" Type="$UnitIO" Output="$Output">
          <CHANNEL Name="Out 1" Offset="0" Range="1" Type="$Routed" Format="$Mono" Assoc="1"/>
          <CHANNEL Name="Out 2" Offset="1" Range="1" Type="$Routed" Format="$Mono" Assoc="1"/>
          <CHANNEL Name="Out 3-4" Offset="2" Range="2" Type="$Routed" Format="$Stereo" Assoc="1"/>
        </SIGNAL>
        <LOGIC LogicID="1" Type="$In" name="Door"/>
        <LOGIC LogicID="2" Type="$Out" name="Lamp"/>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

// The audio console whose unit list is guarded by its lock, as the program's devices are.
class TSignalDevice : public TAudioDevice {
public:
    using TAudioDevice::TAudioDevice;
    Vaqutil_ns::IVAQSyncObject* GetIOUnitListLock() override { return Units->GetBlockObject(); }
};

// The application with a started threads service of two workers.
class TThreadsAppDouble : public ectest::TAppDouble {
public:
    TThreadsAppDouble() {
        Vaqsvc_threads::SetServiceCommandLine(std::vector<UnicodeString>{u"-cpu", u"2"});
        Started = Service.Init(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID());
        Vaqsvc_threads::SetServiceCommandLine(std::nullopt);
    }
    ~TThreadsAppDouble() { Service.Shutdown(nullptr, Vaqsvc_threads::IVAQServiceThreads::GetServiceID()); }
    Vaqapp::IVAQAppService* QueryService(const TVAQClassID* ID, bool) override {
        if (ID == nullptr || !Bo_ns::IsSameClassID(*ID, *Vaqsvc_threads::IVAQServiceThreads::GetServiceID()))
            return nullptr;
        ++Queried;
        return &Service;
    }
    bool ReleaseService(Vaqapp::IVAQAppService* Released, const TVAQClassID*) override {
        Released == &Service ? ++ReleasedCount : 0;
        return true;
    }
    Vaqsvc_threads::IJobQueue* Queue() { return Service.GetJobQueue(); }

    Vaqsvc_threads::TVAQServiceThreads Service{nullptr};
    bool Started = false;
    int Queried = 0;
    int ReleasedCount = 0;
};

// The view: records the layouts applied and the cells whose editor was asked for.
class TSignalsView : public EC_ns::TVAQViewControl {};
class TSignalsVisualizer : public EC_ns::TVisualizerBase,
                           public EC_ns::IVAQTreeViewLayout,
                           public EC_ns::IVAQTreeViewEditor {
public:
    using TVisualizerBase::TVisualizerBase;
    void* GetViewInterface(const Bo_ns::TVAQClassID& ID) override {
        if (Bo_ns::IsSameClassID(ID, EC_ns::IVAQTreeViewLayout::InterfaceID))
            return static_cast<EC_ns::IVAQTreeViewLayout*>(this);
        if (Bo_ns::IsSameClassID(ID, EC_ns::IVAQTreeViewEditor::InterfaceID))
            return static_cast<EC_ns::IVAQTreeViewEditor*>(this);
        return nullptr;
    }
    void ApplyLayout(const EC_ns::TECTreeLayout& Layout) override { Layouts.push_back(Layout); }
    bool EditCell(int32_t Row, int32_t Column) override {
        Edits.emplace_back(Row, Column);
        return true;
    }
    static inline std::vector<EC_ns::TECTreeLayout> Layouts;
    static inline std::vector<std::pair<int32_t, int32_t>> Edits;
};

// A job that holds the worker until the test lets it go.
class TGateJob : public Vaqsvc_threads::IThreadedJob {
public:
    void DoTheWork() override {
        Started.store(true);
        Started.notify_all();
        Open.wait(false);
    }
    void Free() override { delete this; }
    bool AutoFree() override { return false; }
    void WaitStarted() { Started.wait(false); }
    void Release() {
        Open.store(true);
        Open.notify_all();
    }
    std::atomic<bool> Started{false};
    std::atomic<bool> Open{false};
};

class SignalsTest : public IOUnitAudioTest {
protected:
    void SetUp() override {
        Bo_ns::InitVAQData();
        Platform::SetMainThread();
        IOUnitAudioTest::SetUp();
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", SignalMaster},
                                      {"io.xml", iotest::IOParts},
                                      {"iochan.xml", ChannelParts},
                                      {"iounitaudio.xml", AudioParts},
                                      {"signals.xml", SignalParts}}));
        SetHWDBPort(GetProcessHWDBPort());
        delete Device;
        Device = new TSignalDevice(Project.get());
        Config = new TIOConfig(Device);
        App = std::make_unique<TThreadsAppDouble>();
        ASSERT_TRUE(App->Started);
        EC_ns::RegisterVisualizerCreator(
            typeid(TSignalsView),
            [](EC_ns::TVAQEditControllerBase* C, EC_ns::TVAQViewControl* V) { return new TSignalsVisualizer(C, V); });
        TSignalsVisualizer::Layouts.clear();
        TSignalsVisualizer::Edits.clear();
        Unit = AddSignalUnit(10);
        Source = AddAudioUnit(11);
    }
    void TearDown() override {
        Ctrl.reset();
        EC_ns::UnregisterVisualizerCreator(typeid(TSignalsView));
        App.reset();
        IOUnitAudioTest::TearDown();
    }
    TIOUnit* AddSignalUnit(uint32_t ID) {
        TIOUnit* Made = Device->AddUnit(ID, SignalCardType);
        Made->SetModeBitsRaw(1);
        Made->InitAudio(Made->GetPartInfo(), 0, 0);
        Made->InitLogic(Made->GetPartInfo(), 0);
        return Made;
    }
    // The controller on the unit (or the device), in edit mode, bound to the recording view.
    TVAQEditCtrlIOUnitSignals& Make(IBlockObject* Context = nullptr) {
        Ctrl = std::make_unique<TVAQEditCtrlIOUnitSignals>(nullptr, nullptr);
        Ctrl->SetName(u"Signals");
        Ctrl->Initialize();
        Ctrl->SetViewControl(&View);
        Ctrl->SetSignalFilter(AllSignals);
        Ctrl->SetEditMode(EC_ns::cmEdit);
        Ctrl->SetContext(Context != nullptr ? Context : static_cast<IBlockObject*>(Unit));
        Ctrl->UpdateObjectsList();
        return *Ctrl;
    }
    // Waits until the jobs of the last fill have run.
    void WaitJobs() {
        if (const uint32_t Bundle = Ctrl->GetInitBundle())
            App->Queue()->WaitForBundle(Bundle, 1, nullptr);
    }
    // The row whose original label ends with the name.
    int32_t RowOf(const UnicodeString& Name) {
        for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row)
            if (const UnicodeString Text = Ctrl->GetCellText(Ctrl->GetObjectAt(Row), 1);
                Text.size() >= Name.size() && Text.substr(Text.size() - Name.size()) == Name)
                return Row;
        return -1;
    }
    TIOChannel* Channel(const char16_t* Name) {
        for (uint32_t Index = 0; Index < Unit->GetChannels()->Size(); ++Index)
            if (auto* Found = dynamic_cast<TIOChannel*>(Unit->GetChannels()->GetByIndex(Index));
                Found != nullptr && Found->GetLabelText(false) == Name)
                return Found;
        return nullptr;
    }
    TOutputLogic* Lamp() { return dynamic_cast<TOutputLogic*>(Unit->GetGPOs()->GetByIndex(0)); }
    TInputLogic* Door() { return dynamic_cast<TInputLogic*>(Unit->GetGPIs()->GetByIndex(0)); }
    // The audio id of the source unit's input at the offset.
    IAudioID* SourceID(uint32_t Offset, uint32_t Sub = 0) {
        return ChannelWithID(Source, BaseOf(Source, false) + Offset)->GetAudioID(Sub);
    }
    EC_ns::TVAQEditCtrlDragObject& Drag(int32_t Action) { return *Ctrl->GetDragObject(Action); }

    std::unique_ptr<TThreadsAppDouble> App;
    TIOConfig* Config = nullptr;
    TSignalsView View;
    TIOUnit* Unit = nullptr;
    TIOUnit* Source = nullptr;
    std::unique_ptr<TVAQEditCtrlIOUnitSignals> Ctrl;
};

} // namespace signalstest
