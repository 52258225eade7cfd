// Tests of the virtual mixer: membership of the device's objects, the redirector views of the device lists, the
// mixer's children, properties, logic ids, item id and tree.
#include "VAQPXData/Project/tests/Mixer/VirtualMixerTestSupport.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQPXData/Audio/Fader.h"
#include "VAQPXData/Base/PXRedirector.h"
#include "VAQPXData/Base/VirtualMixerChild.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Mixer/VirtualMixer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace virtualmixertests {

namespace {

using namespace devicetest;
using namespace mixertest;

using VirtualMixers = mixertest::VirtualMixerTest;

// ---- membership

TEST_F(VirtualMixers, MembershipByNumberAndTheSearchUpward) {
    TFader Loose(nullptr);
    EXPECT_EQ(Loose.GetMixerID(), 255);
    EXPECT_EQ(Loose.GetVirtualMixer(), nullptr);
    TFader* Zero = AddFader(0);
    ASSERT_NE(Zero, nullptr);
    EXPECT_EQ(Zero->GetVirtualMixer(), Device->GetVirtualMixer(0));
    TFader* Nowhere = AddFader(9);
    EXPECT_EQ(Nowhere->GetVirtualMixer(), nullptr);
    // No mixer of number 9: the search walks on up through the list and the audio section to the device.
    IVirtualMixer* Found = nullptr;
    EXPECT_FALSE(FindVirtualMixer(Nowhere, Found));
    EXPECT_EQ(Found, nullptr);
    EXPECT_TRUE(FindVirtualMixer(Zero, Found));
    EXPECT_EQ(Found, Device->GetVirtualMixer(0));
    EXPECT_TRUE(FindVirtualMixer(Mixer(2), Found));
    EXPECT_EQ(Found, static_cast<IVirtualMixer*>(Mixer(2)));
    // A mixer's own child finds it as an ancestor.
    EXPECT_TRUE(FindVirtualMixer(Mixer(1)->GetTimers()->GetBlockObjectIntf2(), Found));
    EXPECT_EQ(Found, static_cast<IVirtualMixer*>(Mixer(1)));
    EXPECT_FALSE(FindVirtualMixer(nullptr, Found));
}

TEST_F(VirtualMixers, FaderAndUnitSetTheirNumberThroughMixerID) {
    TFader* Fader = AddFader(255);
    ASSERT_NE(Fader, nullptr);
    IUndoManager* Undo = Root->GetProjectUndoManager();
    ASSERT_NE(Undo, nullptr);
    Undo->BeginEdit();
    EXPECT_TRUE(Fader->SetMixerID(1));
    EXPECT_EQ(Undo->CountSavedInCurrent(Fader), 1u);
    Undo->EndEdit(u"Mixer");
    EXPECT_EQ(Fader->GetMixerID(), 1);
    EXPECT_EQ(Fader->GetPropValue<uint32_t>(u"MixerID"), 1u);
    EXPECT_FALSE(Fader->SetMixerID(1)) << "nothing to change";
    EXPECT_TRUE(Undo->Undo());
    auto* Restored = dynamic_cast<TFader*>(Faders()->GetByIndex(0));
    ASSERT_NE(Restored, nullptr);
    EXPECT_EQ(Restored->GetMixerID(), 255);

    TIOUnit Unit(nullptr);
    EXPECT_EQ(Unit.GetMixerID(), 255);
    EXPECT_TRUE(Unit.SetMixerID(2));
    EXPECT_EQ(Unit.GetMixerID(), 2);
    EXPECT_FALSE(Unit.SetMixerID(2));
    EXPECT_EQ(Unit.SetPropValue<uint32_t>(u"MixerID", 256), prNoFit);
    EXPECT_EQ(Unit.GetMixerID(), 2);
    EXPECT_EQ(Unit.GetVirtualMixer(), nullptr) << "outside a device";
}

// ---- redirector lists

TEST_F(VirtualMixers, RedirectorShowsTheMembersInListOrder) {
    const uint8_t Numbers[] = {0, 1, 0, 2, 0};
    std::vector<TFader*> Made;
    for (uint8_t Number : Numbers)
        Made.push_back(AddFader(Number));
    // An element without a membership never counts.
    TPXObject Plain(nullptr, 77, false, 0);
    Faders()->InsertElem(2, &Plain, false);
    IPXRedirector* Redirector = Mixer(0)->GetFaderRedirector();
    ASSERT_NE(Redirector, nullptr);
    EXPECT_EQ(Redirector->Count(), 3u);
    EXPECT_EQ(Redirector->GetAt(0), static_cast<IVAQEditObject*>(Made[0]));
    EXPECT_EQ(Redirector->GetAt(1), static_cast<IVAQEditObject*>(Made[2]));
    EXPECT_EQ(Redirector->GetAt(2), static_cast<IVAQEditObject*>(Made[4]));
    EXPECT_EQ(Redirector->GetAt(3), nullptr);
    EXPECT_EQ(Redirector->GetAt(-1), nullptr);
    EXPECT_EQ(Redirector->GetEditObjectAt(1), Redirector->GetAt(1));
    EXPECT_EQ(Redirector->GetUnderlyingIndex(2), 5) << "the plain element stands before it";
    EXPECT_EQ(Redirector->GetUnderlyingIndex(3), -1);
    TObjectsList Listed(nullptr, u"Members");
    Redirector->ListObjects(&Listed);
    ASSERT_EQ(Listed.size(), 3u);
    for (uint32_t Index = 0; Index < 3; ++Index) {
        EXPECT_EQ(Listed[Index].GetEditObject(), Redirector->GetAt(static_cast<int32_t>(Index)));
        EXPECT_EQ(Listed[Index].id, Made[Index * 2]->GetID());
        EXPECT_EQ(Listed[Index].name, u"");
        EXPECT_EQ(Listed[Index].tag, 0u);
    }
    Redirector->ListObjects(nullptr);
    EXPECT_EQ(Redirector->IndexOf(Made[2]), 1);
    EXPECT_EQ(Redirector->IndexOf(Made[0]), 0);
    EXPECT_EQ(Redirector->IndexOf(Made[1]), -1) << "a member of another mixer";
    EXPECT_EQ(Redirector->IndexOf(&Plain), -1);
    EXPECT_EQ(Redirector->IndexOf(nullptr), -1);
    EXPECT_EQ(Mixer(1)->GetFaderRedirector()->Count(), 1u);
    EXPECT_EQ(Mixer(2)->GetFaderRedirector()->GetAt(0), static_cast<IVAQEditObject*>(Made[3]));
    EXPECT_EQ(Mixer(0)->GetContainerNode(Faders()->GetBlockObjectIntf2()), Redirector->AsBlockObject());
    Faders()->Remove(2);
}

TEST_F(VirtualMixers, MoveAndSortActOnTheRealList) {
    TFader* Other = AddFader(1, u"x");
    TFader* B = AddFader(0, u"b");
    TFader* UpperA = AddFader(0, u"A");
    TFader* Second = AddFader(1, u"y");
    TFader* LowerA = AddFader(0, u"a");
    IPXRedirector& Redirector = *Mixer(0)->GetFaderRedirector();
    Redirector.Sort(0);
    Redirector.Sort(1);
    Redirector.Sort(4);
    EXPECT_EQ(Labels(Redirector), (std::vector<UnicodeString>{u"b", u"A", u"a"}));
    Redirector.Sort(2);
    EXPECT_EQ(Labels(Redirector), (std::vector<UnicodeString>{u"A", u"a", u"b"}));
    // The non-members keep their order among themselves.
    EXPECT_LT(Faders()->GetIndexOf(Other), Faders()->GetIndexOf(Second));
    Redirector.Sort(3);
    EXPECT_EQ(Labels(Redirector), (std::vector<UnicodeString>{u"b", u"a", u"A"}));
    // Equal texts keep their order.
    LowerA->SetLabel(u"b");
    const IVAQEditObject* FirstB = Redirector.GetAt(0);
    Redirector.Sort(3);
    EXPECT_EQ(Redirector.GetAt(0), FirstB);
    // Move takes the members' places in the real list.
    const int32_t From = Redirector.GetUnderlyingIndex(2);
    const int32_t To = Redirector.GetUnderlyingIndex(0);
    IBlockObject* Moved = Faders()->GetByIndex(static_cast<uint32_t>(From));
    EXPECT_TRUE(Redirector.Move(2, 0, 1));
    EXPECT_EQ(Faders()->GetByIndex(static_cast<uint32_t>(To)), Moved);
    EXPECT_FALSE(Redirector.Move(5, 0, 1)) << "no member at 5";
    EXPECT_FALSE(Redirector.Move(0, 0, 1)) << "the list's own answer";
    (void)B;
    (void)UpperA;
}

TEST_F(VirtualMixers, AudioRedirectorAndTheRedirectorsIdentity) {
    TPXRedirector<IAudio>* Audio = Mixer(1)->GetAudioRedirector();
    ASSERT_NE(Audio, nullptr);
    IBlockObject* AudioObject = Device->GetDeviceAudio()->GetPXObject()->AsBlockObject();
    EXPECT_EQ(Audio->GetRedirectedObject(), AudioObject);
    EXPECT_EQ(Audio->Count(), 0u);
    EXPECT_EQ(Audio->GetAt(5), dynamic_cast<IVAQEditObject*>(AudioObject));
    EXPECT_EQ(Audio->IndexOf(dynamic_cast<IVAQEditObject*>(AudioObject)), -1);
    EXPECT_EQ(Audio->GetUnderlyingIndex(0), 0);
    EXPECT_FALSE(Audio->Move(0, 1, 1));
    EXPECT_FALSE(Audio->SetMixerID(3));
    EXPECT_EQ(Audio->GetMixerID(), 1);
    EXPECT_EQ(Audio->GetVirtualMixer(), static_cast<IVirtualMixer*>(Mixer(1)));
    EXPECT_EQ(Audio->GetLabel(), u"const TVAQEditObjectIPXRD * - \"" + AudioObject->GetClassName() + u"\"");
    EXPECT_TRUE(Audio->IsSame(Audio));
    EXPECT_FALSE(Audio->IsSame(dynamic_cast<IVAQEditObject*>(AudioObject)));
    EXPECT_EQ(Audio->GetEditFlags(), 0u);
    EXPECT_FALSE(Audio->SetLabel(u"other"));
    // The number is the mixer's block ID, read afresh.
    TVirtualMixer* Renumbered = Mixer(2);
    Renumbered->SetID(7, sidNotify);
    EXPECT_EQ(Renumbered->GetFaderRedirector()->AsVirtualMixerVirtualChild()->GetMixerID(), 7);
    TPXObjRedir Empty(nullptr, 0, static_cast<IBlockObject*>(nullptr));
    EXPECT_EQ(Empty.GetLabel(), u"const TVAQEditObjectIPXRD * - NO Mapped BO");
    EXPECT_EQ(Empty.GetMixerID(), 255);
    EXPECT_EQ(Empty.Count(), 0u);
    EXPECT_EQ(Empty.GetAt(0), nullptr);
}

TEST_F(VirtualMixers, ARedirectorWithoutItsDeviceAnswersEmpty) {
    AddFader(0);
    AddFader(1);
    {
        TVirtualMixer Detached(nullptr);
        EXPECT_EQ(Detached.GetFaderRedirector()->GetRedirectedObject(), nullptr);
        EXPECT_EQ(Detached.GetFaderRedirector()->Count(), 0u);
        EXPECT_EQ(Detached.GetAudioRedirector()->GetAt(0), nullptr);
    }
    // A mixer taken out of its device reaches none of the device's lists.
    IBOBaseVector* Mixers = Device->GetVirtualMixers();
    auto* Taken = dynamic_cast<TVirtualMixer*>(Mixers->GetByIndex(0));
    ASSERT_NE(Taken, nullptr);
    ASSERT_EQ(Taken->GetFaderRedirector()->Count(), 1u);
    Mixers->Remove(0);
    Taken->SetParent(nullptr);
    IPXRedirector* Faders = Taken->GetFaderRedirector();
    EXPECT_EQ(Faders->Count(), 0u);
    EXPECT_EQ(Faders->GetAt(0), nullptr);
    EXPECT_EQ(Faders->GetUnderlyingIndex(0), 0);
    TObjectsList Listed(nullptr, u"None");
    Faders->ListObjects(&Listed);
    EXPECT_EQ(Listed.size(), 0u);
    EXPECT_EQ(Taken->GetConsoleCount(), 0u);
    delete Taken;
    // The device goes with its mixers, members and lists (the sanitizer build watches the order).
    EXPECT_EQ(Mixer(1)->GetFaderRedirector()->Count(), 1u);
    Root.reset();
}

// ---- the mixer object

TEST_F(VirtualMixers, TheMixerObjectAndItsChildren) {
    TVirtualMixer Loose(nullptr);
    EXPECT_EQ(Loose.GetID(), 255u);
    EXPECT_EQ(Loose.GetBlockFlags(), 2);
    EXPECT_EQ(std::u16string_view(Loose.GetElemName()), u"MIXER");
    TVirtualMixer* One = Mixer(1);
    EXPECT_EQ(One->GetTypeTag(), u"Mixer");
    // A mixer added to its device takes the new mixer's label; the default label is the number's.
    EXPECT_EQ(One->GetLabel(), u"Mixer 2");
    EXPECT_EQ(One->GetDefaultLabel(), u"(Mixer 1)");
    EXPECT_EQ(One->GetMixerNumber(), 1);
    EXPECT_EQ(One->GetClassName(), u"TVirtualMixer");
    struct TChildRow {
        uint32_t ID;
        const char16_t* Name; // null: a redirector, which has no element name of its own
    };
    const TChildRow Expected[] = {{15, u"Vector"},
                                  {2, u"Timer"},
                                  {17, u"PGMRules"},
                                  {19, u"COMBINEDLOGIC"},
                                  {26, u"AMXGroup"},
                                  {20, nullptr},
                                  {21, nullptr},
                                  {22, nullptr},
                                  {23, nullptr},
                                  {24, nullptr},
                                  {25, nullptr},
                                  {0, u""},     // the key-carrier collector
                                  {0, nullptr}, // its redirector
                                  {14, u"SnapshotOption"},
                                  {18, u"UserRestriction"},
                                  {16, u"SnapshotLogic"}};
    std::vector<IBlockObject*> Children;
    for (IBlockObject* Child : *One->GetChildList())
        Children.push_back(Child);
    ASSERT_FALSE(Children.empty());
    ASSERT_EQ(Children.size(), std::size(Expected));
    for (size_t Index = 0; Index < Children.size(); ++Index) {
        EXPECT_EQ(Children[Index]->GetID(), Expected[Index].ID) << Index;
        auto* Container = dynamic_cast<IBBaseContainer*>(Children[Index]);
        const char16_t* Name = Container != nullptr ? Container->GetContainerName() : Children[Index]->GetElemName();
        if (Expected[Index].Name != nullptr)
            EXPECT_EQ(std::u16string_view(Name != nullptr ? Name : u""), Expected[Index].Name) << Index;
        else
            EXPECT_NE(dynamic_cast<IPXRedirector*>(Children[Index]), nullptr) << Index;
    }
    EXPECT_EQ(One->GetConsoleRedirector()->AsBlockObject()->GetID(), 21u);
    EXPECT_EQ(One->GetCleanFeedRedirector()->AsBlockObject()->GetID(), 25u);
    EXPECT_EQ(One->GetChannelDefaults()->GetBlockObjectIntf2()->GetID(), 15u);
    // The redirectors are never written.
    One->SetLabel(u"Studio");
    const std::string Text = WriteText(*One);
    EXPECT_NE(Text.find("Studio"), std::string::npos) << Text;
    EXPECT_EQ(Text.find("TPXObjRedir"), std::string::npos) << Text;
    EXPECT_EQ(Text.find("TRDConsoleNets"), std::string::npos) << Text;
}

// ---- properties

TEST_F(VirtualMixers, ThePropertiesInRegistrationOrder) {
    const std::vector<std::u16string> Names = {u"MixerFctsProviderID",
                                               u"TalkAttenuation",
                                               u"TalkSource1",
                                               u"TalkSource2",
                                               u"TalkSource3",
                                               u"TalkSource4",
                                               u"TalkbackMemberID",
                                               u"ExtendChOn",
                                               u"AuthLogic1",
                                               u"AuthLogic2",
                                               u"OptPrepReset",
                                               u"ZerodBTop",
                                               u"InvertFader",
                                               u"OptPGM2Follows",
                                               u"FaderStartBlocksOffAirOff",
                                               u"PFL1Mix",
                                               u"PFL1Reset",
                                               u"PFL1ResetCh",
                                               u"PFL1Return",
                                               u"AFL1FaderOn",
                                               u"PFL1_AFL",
                                               u"PFL1_DJ_PFL",
                                               u"PFL2Mix",
                                               u"PFL2Reset",
                                               u"PFL2ResetCh",
                                               u"PFL2Return",
                                               u"AFL2FaderOn",
                                               u"PFL2_AFL",
                                               u"DJ_PFL",
                                               u"FaderSpeed",
                                               u"OffAirOffMovesFaderDown",
                                               u"AutoMixOn",
                                               u"OffAirIgnoreFSOn",
                                               u"SharedChannels",
                                               u"FlashOnReady",
                                               u"AutoDim",
                                               u"DefaultDimLevel",
                                               u"LowestDimLevel",
                                               u"DimTime1",
                                               u"DimTime2",
                                               u"DefaultPalette",
                                               u"ACCSelector",
                                               u"DefaultFaderViewType",
                                               u"SnapshotGroup",
                                               u"ssopChParamMixer",
                                               u"ssopChAssignMixer",
                                               u"ssopBusRouteMixer",
                                               u"ssopFaderValuesMixer",
                                               u"ssopSelectorsMixer",
                                               u"ssopFixedProcMixer",
                                               u"ssopPFLOptionsMixer",
                                               u"ssopVoiceMusicAssign",
                                               u"ssopChParamCh",
                                               u"ssopBusRouteCh",
                                               u"ssopLoadMode",
                                               u"ssopChannelName",
                                               u"ssopVCAAssignment",
                                               u"ssopSoftPot",
                                               u"ssopSnapshotLogic",
                                               u"ssopCombinedLogic",
                                               u"ssopSelIgnoreForeignAIDs",
                                               u"ssopZerodbTop",
                                               u"ssopBrightnessAuto",
                                               u"ssopZeroLatch",
                                               u"ssopBackpress",
                                               u"ssopGeneralAutomix",
                                               u"ssopAltSource",
                                               u"ssopChOnFader0dB",
                                               u"ssopMxMuteGrp",
                                               u"ssopChMuteGrp",
                                               u"FaderTimerMode",
                                               u"FaderTimerStopAtZero",
                                               u"EnableBackpress",
                                               u"EnableZerodBLatch",
                                               u"UseSensor",
                                               u"WakeOnAny",
                                               u"ChOnFader0dB"};
    ASSERT_EQ(Names.size(), 77u);
    TObjectsList Listed(nullptr, u"Props");
    Mixer(0)->ListProperties(Listed, false);
    std::vector<std::u16string> Got;
    for (const TListObject& Entry : Listed)
        Got.push_back(Entry.GetName());
    EXPECT_EQ(Got, Names);
    TObjectsList Search(nullptr, u"Search");
    ASSERT_TRUE(Mixer(0)->ListSearchProps(Search));
    std::vector<std::u16string> Searched;
    for (const TListObject& Entry : Search)
        Searched.push_back(Entry.GetName());
    EXPECT_EQ(Searched, (std::vector<std::u16string>{u"TalkSource1", u"TalkSource2", u"TalkSource3", u"TalkSource4",
                                                     u"ExtendChOn", u"AuthLogic1", u"AuthLogic2"}));
}

TEST_F(VirtualMixers, BitFieldsTouchOnlyTheirBits) {
    // A mixer as made, before a device gives it the new mixer's defaults.
    TVirtualMixer M(nullptr);
    EXPECT_EQ(M.GetFaderOptions(), 0x0400);
    EXPECT_EQ(M.GetPropValue<uint32_t>(u"DefaultDimLevel"), 1u);
    EXPECT_EQ(M.SetPropValue<uint32_t>(u"DJ_PFL", 1), prTaken);
    EXPECT_EQ(M.GetOptionsPFL2(), 0x40u);
    EXPECT_EQ(M.GetOptionsPFL1(), 0u);
    M.SetPropValue<uint32_t>(u"ssopLoadMode", 2);
    EXPECT_EQ(M.SetPropValue<uint32_t>(u"ssopLoadMode", 5), prTaken);
    EXPECT_EQ(M.GetSnapshotOptionWord() & 0x7000u, 0x5000u);
    EXPECT_EQ(M.SetPropValue<uint32_t>(u"ssopChMuteGrp", 1), prTaken);
    EXPECT_EQ(M.GetSnapshotOptionWord(), 0x20005000u);
    EXPECT_EQ(M.GetPropText(u"FaderSpeed", nullptr, u""), u"Low");
    for (uint32_t Speed : {1u, 7u, 15u}) {
        M.SetPropValue<uint32_t>(u"FaderSpeed", Speed);
        EXPECT_EQ(M.GetPropText(u"FaderSpeed", nullptr, u""), u"High") << Speed;
    }
    EXPECT_EQ(M.GetFaderOptions() & 0xFFF0u, 0x0400u);
    // "FlashOnReady" shows bit 8 and takes no write.
    EXPECT_EQ(M.GetPropValue<uint32_t>(u"FlashOnReady"), 0u);
    EXPECT_EQ(M.SetPropValue<uint32_t>(u"FlashOnReady", 1), prUnchanged);
    EXPECT_EQ(M.GetFaderOptions() & 0x100u, 0u);
    EXPECT_EQ(M.SetPropValue(u"SnapshotGroup", UnicodeString(u"0123456789ABCDEF")), prTaken);
    EXPECT_NE(M.SetPropValue(u"SnapshotGroup", UnicodeString(u"0123456789ABCDEFG")), prTaken);
    EXPECT_EQ(M.GetPropText(u"SnapshotGroup", nullptr, u""), u"0123456789ABCDEF");
    EXPECT_TRUE(M.IsAutomixOn() == false);
    M.SetPropValue<uint32_t>(u"AutoMixOn", 1);
    EXPECT_TRUE(M.IsAutomixOn());
    uint8_t Value = 0;
    EXPECT_TRUE(M.SetMixerFaderSetting(u"zerodbtop", 1));
    EXPECT_TRUE(M.GetMixerFaderSetting(u"ZerodbTop", Value));
    EXPECT_EQ(Value, 1);
    EXPECT_FALSE(M.GetMixerFaderSetting(u"DJ_PFL", Value));
}

// Writes by name with values that do not fit: each answers the manager's code and changes nothing outside the field.
TEST_F(VirtualMixers, BadWritesChangeNothingOutsideTheirField) {
    TVirtualMixer& M = *Mixer(0);
    // The whole byte is the field of "TalkAttenuation": what the manager makes of -1 stays inside it.
    constexpr int32_t AnyCode = INT32_MIN;
    struct TCase {
        const char16_t* Name;
        TVAQPropertyData Value;
        int32_t Code;
    };
    const TCase Cases[] = {
        {u"DJ_PFL", TVAQPropertyData(uint32_t{0xFFFFFFFF}), prNoFit},
        {u"FaderSpeed", TVAQPropertyData(uint32_t{0xFFFFFFFF}), prNoFit},
        {u"ssopLoadMode", TVAQPropertyData(uint32_t{0xFFFFFFFF}), prNoFit},
        {u"EnableBackpress", TVAQPropertyData(uint32_t{0xFFFFFFFF}), prNoFit},
        {u"TalkAttenuation", TVAQPropertyData(int32_t{-1}), AnyCode},
        {u"TalkAttenuation", TVAQPropertyData(int32_t{256}), prNoFit},
        {u"SnapshotGroup", TVAQPropertyData(UnicodeString(10000, u'x')), prTaken},
        {u"SnapshotGroup", TVAQPropertyData(UnicodeString(u"ab\0cd", 5)), prTaken},
        {u"NoSuchProperty", TVAQPropertyData(uint32_t{1}), prNoProperty},
    };
    for (const TCase& Case : Cases) {
        const uint32_t Words[] = {M.GetOptions(),     M.GetOptions2(),    M.GetFaderOptions(), M.GetOptions4(),
                                  M.GetOptionsPFL1(), M.GetOptionsPFL2(), M.GetOptions5(),     M.GetTalkAttenuation()};
        const uint32_t Snapshot = M.GetSnapshotOptionWord();
        const int32_t Code = M.SetPropData(Case.Name, Case.Value);
        if (Case.Code != AnyCode) {
            EXPECT_EQ(Code, Case.Code) << UnicodeString(Case.Name).ToUtf8();
        }
        EXPECT_LE(M.GetPropText(u"SnapshotGroup", nullptr, u"").size(), 16u);
        const uint32_t After[] = {M.GetOptions(),     M.GetOptions2(),    M.GetFaderOptions(), M.GetOptions4(),
                                  M.GetOptionsPFL1(), M.GetOptionsPFL2(), M.GetOptions5(),     M.GetTalkAttenuation()};
        for (size_t Word = 0; Word < std::size(Words); ++Word) {
            const uint32_t Mask = Word == 7 && Case.Code == AnyCode ? 0u : ~0u;
            EXPECT_EQ(After[Word] & Mask, Words[Word] & Mask) << UnicodeString(Case.Name).ToUtf8() << " " << Word;
        }
        EXPECT_EQ(M.GetSnapshotOptionWord(), Snapshot) << UnicodeString(Case.Name).ToUtf8();
    }
    EXPECT_EQ(M.GetPropText(u"SnapshotGroup", nullptr, u"").substr(0, 2), u"ab");
}

// ---- ids and tree

TEST_F(VirtualMixers, LogicIdsShareOneBlockOfThirty) {
    TVirtualMixer& M = *Mixer(0);
    TLogicProviderID* Base = M.GetBaseLogicProvider();
    ASSERT_NE(Base, nullptr);
    EXPECT_EQ(Base->GetLogicKind(), 10);
    EXPECT_EQ(Base->GetLogicCount(), 30);
    EXPECT_EQ(M.GetLogicProviderCount(1), 1u);
    EXPECT_EQ(M.GetLogicProviderCount(0), 18u);
    for (uint32_t Offset = 0; Offset < 18; ++Offset) {
        ILogicProviderID* Sub = M.GetLogicProvider(Offset, 0);
        ASSERT_NE(Sub, nullptr) << Offset;
        EXPECT_EQ(Sub->GetLogicOffset(), Offset);
        EXPECT_EQ(Sub->GetLogicKind(), 10);
        EXPECT_EQ(Sub->GetLogicBase(), Base->GetLogicBase());
    }
    EXPECT_EQ(M.GetLogicProvider(18, 0), nullptr);
    EXPECT_EQ(M.GetLogicProvider(99, 1), Base);
    EXPECT_EQ(M.GetFirstLogicProvider(), Base);
    EXPECT_EQ(M.GetMixerLogicProvider(3, false), M.GetLogicProvider(3, 0));
    EXPECT_EQ(M.GetMixerLogicProvider(3, true), Base);
    EXPECT_EQ(M.GetPropValue<IVAQClass*>(u"MixerFctsProviderID"), static_cast<IVAQClass*>(Base));
    const uint16_t Moved = static_cast<uint16_t>(Base->GetLogicBase() + 100);
    Base->SetBase(Moved, false, false);
    for (uint32_t Offset = 0; Offset < 18; ++Offset)
        EXPECT_EQ(M.GetLogicProvider(Offset, 0)->GetLogicBase(), Moved) << Offset;
    EXPECT_NE(Mixer(1)->GetBaseLogicProvider()->GetLogicBase(), Moved);
}

TEST_F(VirtualMixers, ItemIdAndTreeChildren) {
    TVirtualMixer& M = *Mixer(1);
    IItemIDProvider* Item = M.GetItemIDProvider();
    ASSERT_NE(Item, nullptr);
    ASSERT_NE(Item->GetSchema(), nullptr);
    EXPECT_EQ(std::u16string_view(Item->GetSchema()->Name), u"Mixer");
    EXPECT_EQ(Item->GetOwner(), static_cast<IBlockObject*>(&M));
    EXPECT_EQ(M.GetMixerItemIDProvider(), Item);
    ASSERT_EQ(M.GetTreeChildCount(), 4u);
    EXPECT_EQ(M.GetTreeChild(0), M.GetConsoleRedirector()->AsBlockObject());
    EXPECT_EQ(M.GetTreeChild(1), M.GetFaderChannelRedirector()->AsBlockObject());
    EXPECT_EQ(M.GetTreeChild(2), M.GetFaderRedirector()->AsBlockObject());
    ASSERT_NE(M.GetMixerKeyCarrier(), nullptr);
    EXPECT_EQ(M.GetTreeChild(3), M.GetMixerKeyCarrier()->AsPXObject()->AsBlockObject());
    EXPECT_EQ(M.GetTreeChild(5), nullptr);
    // A device of another kind shows no consoles.
    TBaseDevice* Other = AddDevice(10, 65);
    TVirtualMixer Elsewhere(Other->GetVirtualMixers());
    ASSERT_EQ(Elsewhere.GetTreeChildCount(), 5u);
    EXPECT_EQ(Elsewhere.GetTreeChild(0), nullptr);
    EXPECT_EQ(Elsewhere.GetTreeChild(1), nullptr);
    EXPECT_EQ(Elsewhere.GetTreeChild(2), Elsewhere.GetFaderChannelRedirector()->AsBlockObject());
    EXPECT_EQ(Elsewhere.GetTreeChild(3), Elsewhere.GetFaderRedirector()->AsBlockObject());
    ASSERT_NE(Elsewhere.GetMixerKeyCarrier(), nullptr);
    EXPECT_EQ(Elsewhere.GetTreeChild(4), Elsewhere.GetMixerKeyCarrier()->AsPXObject()->AsBlockObject());
    EXPECT_EQ(Elsewhere.GetTreeChild(5), nullptr);
}

} // namespace

} // namespace virtualmixertests
