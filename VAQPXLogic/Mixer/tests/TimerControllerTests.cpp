// Tests of the timer list controller of a virtual mixer: its kind and element, the context a timer or its mixer gives,
// the columns, and that it offers no action.
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Mixer/CtrlTimer.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace timercontrollertests {

using namespace ctrltest;

namespace {

class TimerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterMixerControllerClasses();
        Mixer = Console->GetVirtualMixerAt(0);
        ASSERT_NE(Mixer, nullptr);
        Timers = Mixer->GetTimers();
        ASSERT_NE(Timers, nullptr);
        Controller = Make<TEditControllerTimer>(TEditControllerTimer::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Controller.reset();
        ControllerTest::TearDown();
    }
    IVirtualMixer* Mixer = nullptr;
    IBOBaseVector* Timers = nullptr;
    std::unique_ptr<TEditControllerTimer> Controller;
};

} // namespace

// A timer and its mixer both show the mixer's timers; anything else is refused; rows show their position and text.
TEST_F(TimerTest, ATimerOrItsMixerListsTheMixersTimers) {
    EXPECT_EQ(Controller->GetKind(), 0x01120042u);
    EXPECT_EQ(Controller->GetElementName(), u"Timer");
    EXPECT_EQ(Controller->GetActionList().Count(), 0u);
    Timers->Clear();
    Fill(*Timers, 2, u"Timer");
    IBlockObject* List = dynamic_cast<IBlockObject*>(Timers);
    Controller->SetContext(Timers->GetByIndex(1));
    EXPECT_EQ(Controller->GetContext(), List);
    EXPECT_EQ(Controller->GetMixer(), Mixer);
    Controller->SetContext(nullptr);
    Controller->SetContext(Mixer->AsMixerBlockObject());
    EXPECT_EQ(Controller->GetContext(), List);
    ASSERT_EQ(Controller->GetObjectCount(), 2);
    IVAQEditObject* Second = Controller->GetObjectAt(1);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(0), 0), u"1");
    EXPECT_EQ(Controller->GetCellText(Second, 0), u"2");
    EXPECT_EQ(Controller->GetCellText(Second, 1), u"Timer 2");
    EXPECT_EQ(Controller->GetCellText(Second, 2), u"");

    // A fader channel is no timer: refused, the list stays.
    IBOBaseVector* Channels = Console->GetDeviceAudio()->GetFaderChs();
    ASSERT_GT(Channels->Size(), 0u);
    Controller->SetContext(Channels->GetByIndex(0));
    EXPECT_EQ(Controller->GetContext(), List);
    Controller->SetContext(nullptr);
    Controller->SetContext(Channels->GetByIndex(0));
    EXPECT_EQ(Controller->GetContext(), nullptr);
}

} // namespace timercontrollertests
