// The fixture of the controller tests of the logic and mixing side: a project made by the manager's NewProject(107)
// (the carried wizard console at device id 64), device limits set as the device's overrides, the application double
// that records every message, a scripted message host, recording picker frames and link fields, a recording test
// controller of any kind, and helpers for the selection, the actions, drags, undo captions and streamed bytes.
#pragma once

#include "Platform/Threads.h"
#include "TestSupport/CarriedWizardSetup.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Audio/OverrideValue.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQMsgForm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace ctrltest {

using namespace Pxd_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;
using Bo_ns::IVAQEditObject;
using EC_ns::TVAQEditControllerBase;
using EC_ns::TVAQEditCtrlDragObject;

// Shows nothing: records each message (id, button letters as the form shows them, text) and answers from a queue,
// else as a message shown nowhere.
class TScriptedMessageHost : public Vaqinfo_ns::IVAQMsgFormHost {
public:
    struct TShown {
        uint32_t ID;
        std::u16string Letters;
        std::u16string Text;
    };
    struct TMeasure : Vaqinfo_ns::IVAQTextMeasure {
        int TextWidth(std::u16string_view Line) override { return static_cast<int>(Line.size()); }
        int LineHeight() override { return 13; }
    } Measure_;
    Vaqinfo_ns::IVAQTextMeasure& Measure() override { return Measure_; }
    Vaqinfo_ns::TVAQScreenMetrics Screen() override { return {}; }
    int ShowModal(Vaqinfo_ns::TVAQMsgForm& Form) override {
        TShown Each{static_cast<uint32_t>(std::stoul(Form.Hint().ToUtf8(), nullptr, 16)), {}, Form.LabelText()};
        for (const Vaqinfo_ns::TVAQMsgButton& Button : Form.Buttons())
            Each.Letters.push_back(Button.letter);
        Shown.push_back(Each);
        if (Answers.empty())
            return Vaqinfo_ns::QuietMessageResult(Each.Letters);
        const int Answer = Answers.front();
        Answers.pop_front();
        return Answer;
    }
    std::vector<TShown> Shown;
    std::deque<int> Answers;
};

// A link field that records what it was shown; Choose raises its change callback as a pick does.
class TRecordingLinkField : public EC_ns::IVAQAudioLinkField {
public:
    void SetAudioID(IAudioID* ID) override { Shown.push_back(ID); }
    void SetAudioIDChange(TAudioIDChange Change) override { FChange = std::move(Change); }
    void Choose(IAudioID* ID) {
        if (FChange)
            FChange(this, ID);
    }
    std::vector<IAudioID*> Shown;

private:
    TAudioIDChange FChange;
};

// The audio picker frame as the controllers point it.
class TRecordingAudioPicker : public EC_ns::IVAQAudioPickerFrame {
public:
    struct TTarget {
        uint32_t DeviceID;
        EC_ns::IVAQAudioLinkField* Field;
        bool Force;
        IAudioID* Destination;
    };
    void SetLinkTarget(uint32_t DeviceID, EC_ns::IVAQAudioLinkField* Field, bool Force,
                       IAudioID* Destination) override {
        Targets.push_back({DeviceID, Field, Force, Destination});
    }
    void ShowHostForm() override { ++Shown; }
    void SetLinkField(EC_ns::IVAQAudioLinkField* Field) override { Fields.push_back(Field); }
    std::vector<TTarget> Targets;
    std::vector<EC_ns::IVAQAudioLinkField*> Fields;
    int Shown = 0;
};

// The logic picker frame as the controllers point it.
class TRecordingLogicPicker : public EC_ns::IVAQLogicPickerFrame {
public:
    struct TTarget {
        uint32_t DeviceID;
        void* Target;
        bool Force;
        ILogicID* Destination;
    };
    void SetLinkTarget(uint32_t DeviceID, void* Target, bool Force, ILogicID* Destination) override {
        Targets.push_back({DeviceID, Target, Force, Destination});
    }
    void ShowHostForm() override { ++Shown; }
    std::vector<TTarget> Targets;
    int Shown = 0;
};

// A project-object controller of any kind over any vector: records the actions it runs and leaves them to the
// framework.
class TRecordingController : public TEditControllerPXBOBase {
public:
    explicit TRecordingController(uint32_t Kind, EC_ns::TVAQEditCtrlBaseInit* Init = nullptr)
        : TEditControllerPXBOBase(nullptr, Init), FKind(Kind) {}
    std::vector<int32_t> Actions;

protected:
    uint32_t GetOwnKind() override { return FKind; }
    bool DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject*, bool& Handled, bool&) override {
        Actions.push_back(ActionID);
        Handled = false;
        return false;
    }

private:
    uint32_t FKind;
};

// Every logic address of a device taken by one block, while it lives.
class TFilledLogicSpace : public ILogicProviderID {
public:
    explicit TFilledLogicSpace(TBaseDevice& Device) : FDevice(Device) {
        FCount = static_cast<uint16_t>(Device.GetMaxLogicProviderIDs());
        if (TLogicProviderIDs* Table = Device.GetLogicAllocIDs())
            Table->RegisterAlloc(this);
    }
    ~TFilledLogicSpace() {
        if (TLogicProviderIDs* Table = FDevice.GetLogicAllocIDs())
            Table->UnregisterAlloc(this);
    }
    IPXObject* GetOwner() override { return &FDevice; }
    UnicodeString GetProviderText() override { return u"filled"; }
    uint16_t GetLogicBase() override { return 1; }
    uint16_t GetLogicCount() override { return FCount; }

private:
    TBaseDevice& FDevice;
    uint16_t FCount = 0;
};

// Every pot address of a device taken by one block, while it lives.
class TFilledPotSpace : public IPotProviderID {
public:
    explicit TFilledPotSpace(TBaseDevice& Device) : FDevice(Device) {
        if (TPotProviderIDs* Table = Device.GetPotAllocIDs())
            Table->RegisterAlloc(this);
    }
    ~TFilledPotSpace() override {
        if (TPotProviderIDs* Table = FDevice.GetPotAllocIDs())
            Table->UnregisterAlloc(this);
    }
    IBaseDevice* GetDevice() override { return &FDevice; }
    uint16_t GetPotBase() override { return 1; }
    uint16_t GetPotCount() override { return static_cast<uint16_t>(FDevice.GetMaxPotProviderIDs()); }

private:
    TBaseDevice& FDevice;
};

class ControllerTest : public pxtest::PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        Platform::SetMainThread();
        Bo_ns::GetClassBroker()->Unregister(&ClassID_TPXObject);
        RegisterProjectClasses();
        Setup.SetXMLDefined();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
        SetHWDBPort(GetProcessHWDBPort());
        char Template[] = "/tmp/vaq-controllers-XXXXXX";
        ASSERT_NE(::mkdtemp(Template), nullptr);
        Dir = Template;
        Manager = std::make_unique<TPXProjectManager>(TPXManagedRoot::Factory());
        // The data version of the program that carries the console's base configuration.
        Manager->SetWriteDataVersion(0x0A020300);
        Manager->SetModeProvider([] { return 0u; });
        Manager->SetRecoveryFolder(UnicodeString::FromUtf8((Dir / "state").string()));
        Manager->SetMessageHandler([this](uint32_t ID, const UnicodeString& Text, std::u16string_view Buttons) {
            ManagerMessages.push_back(ID);
            return 1;
        });
        ASSERT_TRUE(Setup.Install(*Manager));
        ASSERT_TRUE(Manager->NewProject(107));
        Console = dynamic_cast<TBaseDevice*>(Root()->GetDeviceByID(64));
        ASSERT_NE(Console, nullptr);
        WasShowing = Vaqinfo_ns::InfoFormatter().MessageDisplay();
        Vaqinfo_ns::SetMsgFormHost(&Host);
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(true);
        App = std::make_unique<ectest::TAppDouble>();
    }
    void TearDown() override {
        if (EC_ns::TVAQEditClipboard* Clipboard = EC_ns::GetEditClipboard(false))
            Clipboard->Clear();
        App.reset();
        Vaqinfo_ns::InfoFormatter().SetMessageDisplay(WasShowing);
        Vaqinfo_ns::SetMsgFormHost(nullptr);
        Setup.Uninstall(&Table);
        Manager.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        std::error_code Ec;
        std::filesystem::remove_all(Dir, Ec);
        Setup.Restore();
        UnregisterProjectClasses();
        if (!Bo_ns::GetClassBroker()->IsRegistered(&ClassID_TPXObject))
            Bo_ns::GetClassBroker()->Register(&ClassID_TPXObject, &TPXObject::Create, TPXObject::ClassName);
        PXTest::TearDown();
    }

    TPXProject* Root() { return dynamic_cast<TPXManagedRoot*>(Manager->GetActiveProject())->Root(); }
    // The console's logic container.
    ILogic* Logic() { return Console != nullptr ? dynamic_cast<ILogic*>(Console->GetLogic()) : nullptr; }
    // A device limit as the device's override of the constant (the override there is, else a new one).
    void SetDeviceLimit(TBaseDevice& Device, const char16_t* Key, int32_t Value) {
        TPXObjectVec* Overrides = Device.GetOverrideValues();
        TOverrideValue* Override = nullptr;
        for (uint32_t I = 0; I < Overrides->Size() && Override == nullptr; ++I) {
            auto* Each = dynamic_cast<TOverrideValue*>(Overrides->GetByIndex(I));
            if (Each != nullptr && Each->GetLabelText() == UnicodeString(Key))
                Override = Each;
        }
        if (Override == nullptr)
            Override = dynamic_cast<TOverrideValue*>(Overrides->Add(Bo_ns::InvalidIndex));
        ASSERT_NE(Override, nullptr);
        Override->SetPropValue(u"Label", UnicodeString(Key));
        Override->SetPropValue(u"Value", Value);
    }
    // A controller the program's factory makes for the kind, in edit mode.
    template <class T>
    std::unique_ptr<T> Make(uint32_t Kind, EC_ns::TVAQEditCtrlBaseInit* Init = nullptr) {
        auto* Made = TPXCtrlFactory::Instance().Create(nullptr, Kind, Init);
        std::unique_ptr<T> Typed(dynamic_cast<T*>(Made));
        if (Typed == nullptr && Made != nullptr)
            delete Made;
        if (Typed != nullptr)
            Typed->SetEditMode(EC_ns::cmEdit);
        return Typed;
    }
    // Appends n elements to the vector, labelled "<Prefix> 1", "<Prefix> 2", ... (an empty prefix leaves them
    // unlabelled).
    static void Fill(IBOBaseVector& Vector, uint32_t Count, const UnicodeString& Prefix) {
        for (uint32_t I = 0; I < Count; ++I) {
            IBlockObject* Element = Vector.Add(Bo_ns::InvalidIndex);
            ASSERT_NE(Element, nullptr);
            Element->SetID(Vector.Size(), 0);
            if (!Prefix.empty())
                dynamic_cast<IVAQEditObject*>(Element)->SetLabel(
                    Prefix + u" " + UnicodeString::FromUtf8(std::to_string(Vector.Size())));
        }
    }
    // Selects exactly the rows.
    static void SelectRows(TVAQEditControllerBase& Controller, std::initializer_list<int32_t> Rows) {
        std::vector<int32_t> Old;
        Controller.GetSelectionIndices(Old);
        Controller.SetSelectionIndices(std::vector<int32_t>(Rows), Old, true);
    }
    // The action's enabled state as the action list shows it.
    static bool ActionEnabled(TVAQEditControllerBase& Controller, int32_t ID) {
        Controller.UpdateActions();
        Platform::TCustomAction* Action = Controller.FindAction(ID);
        return Action != nullptr && Action->Enabled;
    }
    // Runs the action as the user does: through its entry in the action list, whatever its enabled state.
    static void RunAction(TVAQEditControllerBase& Controller, int32_t ID) {
        Platform::TCustomAction* Action = Controller.FindAction(ID);
        ASSERT_NE(Action, nullptr) << ID;
        Action->OnExecute(Action);
    }
    // Drags the rows within the controller's own view and drops them on the row.
    static bool DragRows(TVAQEditControllerBase& Controller, std::initializer_list<int32_t> Rows, int32_t DropRow) {
        SelectRows(Controller, Rows);
        TVAQEditCtrlDragObject* Drag = Controller.GetDragObject(0);
        Drag->DropRow = DropRow;
        Controller.InitDragObject(Drag);
        return Drag->Accepted && Controller.DoDrop(Drag);
    }
    // The caption of the last undo step of the project.
    UnicodeString LastUndoCaption() {
        auto* Step = static_cast<Bo_ns::TUndoStep*>(Root()->GetUndoManager()->GetLastStep());
        return Step != nullptr ? Step->Name : UnicodeString(u"<none>");
    }
    size_t UndoSteps() {
        std::vector<Bo_ns::TUndoHistoryLine> Lines;
        Root()->GetUndoManager()->ListHistory(Lines, 0);
        return Lines.size();
    }
    bool Undo() { return Root()->GetUndoManager()->Undo(); }
    // The object's streamed bytes.
    static std::vector<uint8_t> Bytes(IPXObject& Object) { return pxtest::BytesOf(Object); }

    vaqtest::TCarriedWizardSetup Setup;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::filesystem::path Dir;
    std::unique_ptr<TPXProjectManager> Manager;
    std::vector<uint32_t> ManagerMessages;
    TBaseDevice* Console = nullptr;
    TScriptedMessageHost Host;
    bool WasShowing = false;
    std::unique_ptr<ectest::TAppDouble> App;
};

} // namespace ctrltest
