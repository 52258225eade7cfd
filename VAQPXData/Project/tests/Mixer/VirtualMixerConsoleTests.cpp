// Tests of a virtual mixer's consoles on a device whose hardware has a console dummy part: adding one (the unit named
// after its place in the device's list), deleting one by the mixer's index, and emptying the mixer.
#include "VAQPXData/Project/tests/Devices/ConsoleNetTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Mixer/VirtualMixer.h"

#include <gtest/gtest.h>

#include <memory>

namespace virtualmixerconsoletests {

namespace {

using namespace consnettest;

class MixerConsoles : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        GetClassBroker()->Unregister(UnitClass);
        GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(ConsNetHardware(ConsNetRouterDefines({}))));
        SetHWDBPort(GetProcessHWDBPort());
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Device = AddDevice();
        for (int Index = 0; Index < 3; ++Index)
            ASSERT_NE(Device->AddVirtualMixer(), nullptr);
    }
    void TearDown() override {
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    TVirtualMixer* Mixer(uint8_t Number) { return dynamic_cast<TVirtualMixer*>(Device->GetVirtualMixer(Number)); }
    static IPXObject* UnitOf(IConsoleNet* Net) {
        IIOUnit* Unit = Net != nullptr ? Net->GetConsoleUnit() : nullptr;
        return Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TBaseDevice* Device = nullptr;
};

TEST_F(MixerConsoles, AddConsoleMakesConsoleAndUnitMembersNamedByThePlace) {
    ASSERT_NE(Mixer(0)->AddConsole(), nullptr);
    ASSERT_NE(Mixer(1)->AddConsole(), nullptr);
    IConsoleNet* Third = Mixer(2)->AddConsole();
    ASSERT_NE(Third, nullptr);
    EXPECT_EQ(Mixer(2)->GetConsoleCount(), 1u);
    EXPECT_EQ(Mixer(2)->GetConsole(0), Third);
    EXPECT_EQ(Third->GetMixerChild()->GetMixerID(), 2);
    IPXObject* Unit = UnitOf(Third);
    ASSERT_NE(Unit, nullptr);
    EXPECT_EQ(Unit->AsEditObject()->GetLabel(), u"Console 3");
    EXPECT_EQ(Third->GetConsoleUnit()->GetUnitMixer(), 2);
    EXPECT_EQ(Mixer(0)->GetConsoleCount(), 1u);
}

TEST_F(MixerConsoles, DeleteConsoleTakesTheMixersConsoleAtTheIndex) {
    ASSERT_NE(Mixer(1)->AddConsole(), nullptr);
    ASSERT_NE(Mixer(2)->AddConsole(), nullptr);
    ASSERT_NE(Mixer(2)->AddConsole(), nullptr);
    IUndoManager* Undo = Root->GetProjectUndoManager();
    ASSERT_NE(Undo, nullptr);
    // No such member: nothing happens.
    Undo->BeginEdit();
    const uint32_t Saved = Undo->CountSavedObjects(true);
    EXPECT_FALSE(Mixer(2)->DeleteConsole(2));
    EXPECT_FALSE(Mixer(0)->DeleteConsole(0));
    EXPECT_EQ(Undo->CountSavedObjects(true), Saved);
    EXPECT_EQ(Device->GetConsoleNetList()->AsObjectVector()->Size(), 3u);
    // The second console of mixer 2 goes, the device's third.
    IConsoleNet* Second = Mixer(2)->GetConsole(1);
    IConsoleNet* First = Mixer(2)->GetConsole(0);
    EXPECT_TRUE(Mixer(2)->DeleteConsole(1));
    EXPECT_GT(Undo->CountSavedObjects(true), Saved);
    Undo->EndEdit(u"Delete ConsoleNet");
    EXPECT_EQ(Mixer(2)->GetConsoleCount(), 1u);
    EXPECT_EQ(Mixer(2)->GetConsole(0), First);
    EXPECT_NE(Mixer(2)->GetConsole(0), Second);
    EXPECT_EQ(Mixer(1)->GetConsoleCount(), 1u);
}

TEST_F(MixerConsoles, DeleteContentsLeavesNoConsoleOfTheMixer) {
    ASSERT_NE(Mixer(0)->AddConsole(), nullptr);
    ASSERT_NE(Mixer(1)->AddConsole(), nullptr);
    ASSERT_NE(Mixer(1)->AddConsole(), nullptr);
    Mixer(1)->DeleteContents();
    EXPECT_EQ(Mixer(1)->GetConsoleCount(), 0u);
    EXPECT_EQ(Mixer(1)->GetSumBusRedirector()->Count(), 0u);
    EXPECT_EQ(Mixer(0)->GetConsoleCount(), 1u);
    EXPECT_EQ(Device->GetConsoleNetList()->AsObjectVector()->Size(), 1u);
}

} // namespace

} // namespace virtualmixerconsoletests
