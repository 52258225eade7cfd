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
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <gtest/gtest.h>

#include <functional>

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

} // namespace wizardtest
