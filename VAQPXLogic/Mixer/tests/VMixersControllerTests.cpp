// Tests of the virtual mixer list controller: its contexts and actions, adds within the device's mixer limit and
// free logic addresses, the numbers new mixers take, the talk-source picker and the check boxes that follow a
// mixer-snapshot list.
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Mixer/CtrlChSnap.h"
#include "VAQPXLogic/Mixer/CtrlMxSnap.h"
#include "VAQPXLogic/Mixer/CtrlVMixers.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace vmixerscontrollertests {

using namespace ctrltest;
using Bo_ns::IVAQClass;

namespace {

class VMixersTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterMixerControllerClasses();
        Mixers = Console->GetVirtualMixerVector();
        ASSERT_NE(Mixers, nullptr);
        ASSERT_GE(Mixers->Size(), 1u);
    }
    // The mixers of the console as rows of the controller, with Count mixers in all.
    void MixersUpTo(uint32_t Count) {
        while (Mixers->Size() < Count)
            ASSERT_NE(Console->AddVirtualMixer(), nullptr);
    }
    static IVAQClass* ProviderOf(IVAQEditObject* Row) {
        auto* Providing = dynamic_cast<Bo_ns::IItemIDProviding*>(Row);
        return Providing != nullptr ? dynamic_cast<IVAQClass*>(Providing->GetItemIDProvider()) : nullptr;
    }
    IBOBaseVector* Mixers = nullptr;
};

std::vector<std::pair<int32_t, UnicodeString>> Actions(TVAQEditControllerBase& Controller) {
    std::vector<std::pair<int32_t, UnicodeString>> Listed;
    Platform::TActionList& List = Controller.GetActionList();
    for (uint32_t I = 0; I < List.Count(); ++I)
        Listed.emplace_back(static_cast<int32_t>(List.At(I)->Tag), List.At(I)->Name + u" " + List.At(I)->Caption);
    return Listed;
}

} // namespace

// A mixer, one of its buses or the device gives the device's mixers; the actions are Add, Remove and the four
// talk sources; nothing is ever pasted here.
TEST_F(VMixersTest, AMixerItsBusOrTheDeviceListsTheMixers) {
    auto Made = Make<TEditControllerVMixers>(TEditControllerVMixers::Kind);
    ASSERT_NE(Made, nullptr);
    TEditControllerVMixers& C = *Made;
    EXPECT_EQ(C.GetKind(), 0x01120020u);
    EXPECT_EQ(C.GetElementName(), u"Virtual Mixer");
    EXPECT_EQ(C.GetTypeCaption(), u"");
    const std::vector<std::pair<int32_t, UnicodeString>> Expected{{1, u"ECA_ADD Add"},
                                                                  {7, u"ECA_DEL Remove"},
                                                                  {100, u"ECA_TALK1SRC Select..."},
                                                                  {101, u"ECA_TALK2SRC Select..."},
                                                                  {102, u"ECA_TALK3SRC Select..."},
                                                                  {103, u"ECA_TALK4SRC Select..."}};
    EXPECT_EQ(Actions(C), Expected);

    auto* List = dynamic_cast<IBlockObject*>(Mixers);
    IVirtualMixer* First = Console->GetVirtualMixerAt(0);
    ISumBus* Bus = Console->GetDeviceAudio()->GetBusByIndex(0);
    ASSERT_NE(Bus, nullptr);
    for (IBlockObject* Offered :
         {First->AsMixerBlockObject(), dynamic_cast<IBlockObject*>(Bus), static_cast<IBlockObject*>(Console)}) {
        C.SetContext(nullptr);
        C.SetContext(Offered);
        EXPECT_EQ(C.GetContext(), List);
        EXPECT_EQ(C.GetDevice(), static_cast<IBaseDevice*>(Console));
    }
    // A fader channel is none of them.
    C.SetContext(nullptr);
    C.SetContext(Console->GetDeviceAudio()->GetFaderChs()->GetByIndex(0));
    EXPECT_EQ(C.GetContext(), nullptr);
    EXPECT_FALSE(C.IsActionEnabled(EC_ns::ecaAdd));
    EXPECT_FALSE(C.IsActionEnabled(102));

    C.SetContext(Console);
    ASSERT_EQ(C.GetObjectCount(), static_cast<int32_t>(Mixers->Size()));
    EXPECT_EQ(C.GetCellText(C.GetObjectAt(0), 0), u"1");
    EXPECT_EQ(C.GetCellText(C.GetObjectAt(0), 1), C.GetObjectAt(0)->GetLabel());
    EXPECT_EQ(C.GetCellText(C.GetObjectAt(0), 5), C.GetObjectAt(0)->GetLabel());
    // Paste never, whatever the clipboard holds: here a copied mixer.
    SelectRows(C, {0});
    C.ExecuteAction(EC_ns::ecaCopy, nullptr);
    EXPECT_FALSE(C.IsActionEnabled(EC_ns::ecaPaste));
    EXPECT_TRUE(C.IsActionEnabled(EC_ns::ecaDelete));
    EXPECT_TRUE(C.IsActionEnabled(100));
    EXPECT_TRUE(C.IsActionEnabled(103));
}

// Mixers are numbered 0, 1, 2 as they come, the lowest free number after a removal; the limit is read at each test;
// a mixer needs its block of logic addresses, else the warning and no mixer.
TEST_F(VMixersTest, AddsFollowTheLimitAndTheFreeLogicAddresses) {
    auto Made = Make<TEditControllerVMixers>(TEditControllerVMixers::Kind);
    TEditControllerVMixers& C = *Made;
    while (Mixers->Size() > 0)
        Mixers->Delete(Mixers->GetByIndex(Mixers->Size() - 1));
    SetDeviceLimit(*Console, u"RESOURCE.MAX_MIXERS", 3);
    C.SetContext(Console);
    ASSERT_EQ(C.GetObjectCount(), 0);
    for (int I = 0; I < 3; ++I) {
        ASSERT_TRUE(ActionEnabled(C, EC_ns::ecaAdd)) << I;
        RunAction(C, EC_ns::ecaAdd);
    }
    ASSERT_EQ(Mixers->Size(), 3u);
    for (uint32_t I = 0; I < 3; ++I) {
        EXPECT_EQ(Mixers->GetByIndex(I)->GetID(), I);
        EXPECT_EQ(C.GetCellText(C.GetObjectAt(int32_t(I)), 0), UnicodeString::FromUtf8(std::to_string(I + 1)));
    }
    EXPECT_FALSE(ActionEnabled(C, EC_ns::ecaAdd));
    // The limit is read anew at each test.
    SetDeviceLimit(*Console, u"RESOURCE.MAX_MIXERS", 4);
    EXPECT_TRUE(ActionEnabled(C, EC_ns::ecaAdd));
    SetDeviceLimit(*Console, u"RESOURCE.MAX_MIXERS", 3);

    SelectRows(C, {1});
    RunAction(C, EC_ns::ecaDelete);
    ASSERT_EQ(Mixers->Size(), 2u);
    EXPECT_TRUE(ActionEnabled(C, EC_ns::ecaAdd));
    RunAction(C, EC_ns::ecaAdd);
    ASSERT_EQ(Mixers->Size(), 3u);
    EXPECT_NE(Mixers->GetByID(1), nullptr);

    // More addresses than are free: the warning with one OK button, no mixer.
    RunAction(C, EC_ns::ecaDelete);
    ASSERT_EQ(Mixers->Size(), 2u);
    Host.Shown.clear();
    SetDeviceLimit(*Console, u"MIXER_PROVIDERID_COUNT", 0xFFFF);
    RunAction(C, EC_ns::ecaAdd);
    EXPECT_EQ(Mixers->Size(), 2u);
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, TEditControllerVMixers::MsgNoLogicAddress);
    EXPECT_EQ(Host.Shown[0].Letters, u"O");
}

// Talk source 3 of the selected mixer aims the picker at the third field with the mixer's value; without a
// picker or a selection nothing happens.
TEST_F(VMixersTest, TalkSourcesAimThePicker) {
    TRecordingAudioPicker Picker;
    std::array<TRecordingLinkField, 4> Fields;
    EC_ns::TVAQEditCtrlInitVM Init(nullptr, &Picker, {&Fields[0], &Fields[1], &Fields[2], &Fields[3]});
    auto Made = Make<TEditControllerVMixers>(TEditControllerVMixers::Kind, &Init);
    TEditControllerVMixers& C = *Made;
    C.SetContext(Console);
    RunAction(C, 102);
    EXPECT_TRUE(Picker.Targets.empty()) << "no mixer selected";

    SelectRows(C, {0});
    RunAction(C, 102);
    ASSERT_EQ(Picker.Targets.size(), 1u);
    auto* Mixer = dynamic_cast<IPXObject*>(C.GetObjectAt(0));
    ASSERT_NE(Mixer, nullptr);
    auto* Talk3 = Mixer->AsPropertyManager()->GetPropValue<IVAQClass*>(u"TalkSource3");
    EXPECT_EQ(Picker.Targets[0].DeviceID, Console->GetDeviceID());
    EXPECT_EQ(Picker.Targets[0].Field, &Fields[2]);
    EXPECT_FALSE(Picker.Targets[0].Force);
    EXPECT_EQ(Picker.Targets[0].Destination, Talk3 != nullptr ? dynamic_cast<IAudioID*>(Talk3) : nullptr);
    EXPECT_EQ(Picker.Shown, 1);

    // Made without an init object of the mixer kind: no picker, nothing happens.
    auto Bare = Make<TEditControllerVMixers>(TEditControllerVMixers::Kind);
    Bare->SetContext(Console);
    SelectRows(*Bare, {0});
    RunAction(*Bare, 102);
    EXPECT_EQ(Picker.Targets.size(), 1u);
}

// Beside a mixer-snapshot list with option 8, the rows are ticked where the selected snapshot may be loaded;
// unticking runs the snapshot list's 226; without that list or the option there is no box and a toggle does nothing.
TEST_F(VMixersTest, CheckBoxesFollowTheSelectedSnapshot) {
    MixersUpTo(3);
    auto Snaps = Make<TEditControllerMxSnap>(TEditControllerMxSnap::Kind);
    auto Made = Make<TEditControllerVMixers>(TEditControllerVMixers::Kind);
    TEditControllerVMixers& C = *Made;
    C.SetContext(Console);
    Snaps->SetContext(Console);
    ASSERT_GE(Snaps->GetObjectCount(), 1);
    ASSERT_EQ(C.GetObjectCount(), 3);

    // The snapshot may be loaded to mixers 0 and 2 only.
    for (int32_t Row = 0; Row < 3; ++Row) {
        TVAQEditCtrlDragObject* Set = Snaps->GetDragObject(EC_ns::ecaSetLoadable);
        Set->ClearDragSrcObjs();
        Set->AddDragSrcObj(Snaps->GetObjectAt(0));
        Set->SetParameter(u"Provider", ProviderOf(C.GetObjectAt(Row)));
        Set->SetParameter(u"Value", Row != 1);
        Snaps->ExecuteAction(EC_ns::ecaSetLoadable, Set);
    }
    SelectRows(*Snaps, {0});

    // No remote: no box, a toggle changes nothing.
    C.SetOption(TEditControllerVMixers::OptionCheckBoxes);
    EXPECT_EQ(C.GetCheckType(0), 0);
    const UnicodeString Before = Snaps->GetCellText(Snaps->GetObjectAt(0), 3);
    SelectRows(C, {2});
    C.OnCheckStateChanged(2, 0);
    EXPECT_EQ(Snaps->GetCellText(Snaps->GetObjectAt(0), 3), Before);

    C.SetRmtEC(Snaps.get());
    C.SetContext(Console);
    ASSERT_EQ(C.GetContext(), dynamic_cast<IBlockObject*>(Mixers));
    EXPECT_EQ(C.GetCheckType(0), 2);
    EXPECT_EQ(C.GetCheckState(0), 2);
    EXPECT_EQ(C.GetCheckState(1), 0);
    EXPECT_EQ(C.GetCheckState(2), 2);

    // Without the option: no box, and a toggle does nothing.
    C.SetOption(TEditControllerVMixers::OptionCheckBoxes, false);
    EXPECT_EQ(C.GetCheckType(2), 0);
    C.OnCheckStateChanged(2, 0);
    EXPECT_EQ(C.GetCheckState(2), 2);
    C.SetOption(TEditControllerVMixers::OptionCheckBoxes);

    SelectRows(C, {2});
    C.OnCheckStateChanged(2, 0);
    EXPECT_EQ(C.GetCheckState(0), 2);
    EXPECT_EQ(C.GetCheckState(2), 0);
    EXPECT_EQ(LastUndoCaption(), u"Set Loadable to");
    C.OnCheckStateChanged(2, 2);
    EXPECT_EQ(C.GetCheckState(2), 2);

    // A remote whose selected object carries no mixer set: nothing ticked.
    auto Other = Make<TEditControllerChSnap>(TEditControllerChSnap::Kind);
    Other->SetContext(Console);
    SelectRows(*Other, {0});
    C.SetRmtEC(Other.get());
    C.SetContext(Console);
    EXPECT_EQ(C.GetCheckState(0), 0);
    C.OnCheckStateChanged(0, 2);
    C.SetRmtEC(nullptr);
}

} // namespace vmixerscontrollertests
