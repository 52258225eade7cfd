// The wizard's frames on the application started with the main window: a project of the carried wizard console
// (NewProject(107), device 64), the frames registered, and the host made and enabled as the main window does.
#pragma once

#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PXFrameHost.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Plexor/Windows/tests/MainWindowTestSupport.h"
#include "Plexor/WizardFrms/Qt/WizPXHardware.h"
#include "Plexor/WizardFrms/Qt/WizardFrm.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXLogic/Framework/ECPickerSeams.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace wizardtest {

using namespace Wizardfrms_ns;

struct TWizardFixture : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;

    // Runs the body on the started application with a project made by NewProject(Kind) (107: the wizard console at
    // device 64; 0: an empty project).
    void Started(const std::function<void(Plexor_ns::TPX5App&, Plexor_ns::TPXMainForm&)>& Body, int32_t Kind = 107) {
        RegisterWizardFrames();
        Plexor_ns::TPXMainForm Form;
        Plexor_ns::TPXFrameHost Host(Form);
        const int Code = mainwindowtest::WithStartedForm(Form, [&](Plexor_ns::TPX5App& App) {
            Form.FinishStart();
            auto* Manager = dynamic_cast<Pxd_ns::TPXProjectManager*>(App.GetProjManager());
            if (Manager == nullptr || !Manager->NewProject(Kind)) {
                ADD_FAILURE() << "no project of kind " << Kind;
                return 1;
            }
            Body(App, Form);
            return 0;
        });
        EXPECT_EQ(Code, 0);
    }
};

// A host made and enabled as the main window shows it; freed with the holder.
struct THost {
    TWizardFrm* Frame = TWizardFrm::Create(nullptr);
    THost() {
        Frame->resize(1000, 700);
        Frame->show();
        Frame->EnableFrame();
    }
    ~THost() { Plexor_ns::TBaseFrame::FreeFrame(Frame); }
    THost(const THost&) = delete;
    THost& operator=(const THost&) = delete;
    TWizardFrm* operator->() const { return Frame; }
    TWizPXHardwareFrm* Hardware() const { return dynamic_cast<TWizPXHardwareFrm*>(Frame->Pages().Current()); }
};

// Records how the pickers are pointed.
struct TLogicPicker : EC_ns::IVAQLogicPickerFrame {
    void SetLinkTarget(uint32_t Device, void* Target, bool Force, Pxd_ns::ILogicID* Destination) override {
        Calls.push_back({Device, Target, Force, Destination != nullptr ? Destination->GetValue() : 0xFFFFFFFFu});
    }
    void ShowHostForm() override { ++Shown; }
    struct TCall {
        uint32_t Device;
        void* Target;
        bool Force;
        uint32_t Destination;
    };
    std::vector<TCall> Calls;
    int Shown = 0;
};

struct TAudioPicker : EC_ns::IVAQAudioPickerFrame {
    void SetLinkTarget(uint32_t Device, EC_ns::IVAQAudioLinkField* Field, bool Force,
                       Pxd_ns::IAudioID* Destination) override {
        auto* ID = dynamic_cast<Pxd_ns::TAudioID*>(Destination);
        Calls.push_back({Device, Field, Force, ID != nullptr ? ID->GetValue() : 0xFFFFFFFFu});
    }
    void ShowHostForm() override { ++Shown; }
    void SetLinkField(EC_ns::IVAQAudioLinkField*) override {}
    struct TCall {
        uint32_t Device;
        EC_ns::IVAQAudioLinkField* Field;
        bool Force;
        uint32_t Destination;
    };
    std::vector<TCall> Calls;
    int Shown = 0;
};

// The two recording pickers are the process's while the holder lives.
struct TRecordingPickers {
    TLogicPicker Logic;
    TAudioPicker Audio;
    EC_ns::IVAQLogicPickerFrame* LogicBefore = EC_ns::GetLogicPickerFrame();
    EC_ns::IVAQAudioPickerFrame* AudioBefore = EC_ns::GetAudioPickerFrame();
    TRecordingPickers() {
        EC_ns::SetLogicPickerFrame(&Logic);
        EC_ns::SetAudioPickerFrame(&Audio);
    }
    ~TRecordingPickers() {
        EC_ns::SetLogicPickerFrame(LogicBefore);
        EC_ns::SetAudioPickerFrame(AudioBefore);
    }
    TRecordingPickers(const TRecordingPickers&) = delete;
    TRecordingPickers& operator=(const TRecordingPickers&) = delete;
};

} // namespace wizardtest
