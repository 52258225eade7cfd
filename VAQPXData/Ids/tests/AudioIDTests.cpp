// Audio ids: the name tables, the bit layout, values with their undo steps and change log, validation, acceptance,
// the source predicates and the life of an id.
#include "AudioIDTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "VAQPXData/Base/KindNames.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace audioidtests {

namespace {

using namespace audioidtest;

class AudioIDs : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        Project = std::make_unique<TAudioProject>();
        Desk = std::make_unique<TAudioDevice>(Project.get(), 3);
        Signals = Desk->Make<TSignalOwner>(20);
        Stereo = Signals->Add(TAudioIDCreationInfo(2, 1, 2, false), Desk.get());
        Refs = Desk->Make<TRefOwner>(30);
    }
    void TearDown() override {
        Desk.reset();
        Project.reset();
        PXTest::TearDown();
    }
    std::unique_ptr<TAudioProject> Project;
    std::unique_ptr<TAudioDevice> Desk;
    TSignalOwner* Signals = nullptr;
    TAudioIDProvider* Stereo = nullptr;
    TRefOwner* Refs = nullptr;
};

// ---- tables

TEST(AudioIDTables, NamesFormatsChannelsAndFixedBases) {
    const char16_t* Long[] = {
        u"Unassigned",      u"PFL",       u"PgmBus",     u"AuxBus",         u"MonitorBus", u"RotMonSel",
        u"SingleRotMonSel", u"OutputFct", u"CleanFeed",  u"SuperOutputFct", u"MIDI",       u"Master Pgm",
        u"Master Aux",      u"FixedProc", u"GlobalPool", u"PreFader",       u"Selector",   u"Talkback Output",
        u"SwitchInsert",    u"VCAFader",  u"Downmix"};
    for (int32_t Kind = 0; Kind <= 20; ++Kind)
        EXPECT_EQ(std::u16string(GetSignalKindLongName(Kind)), Long[Kind]) << Kind;
    EXPECT_EQ(std::u16string(GetSignalKindLongName(63)), u"Unit I/O");
    for (int32_t Kind : {21, 62, 64, 255, -1})
        EXPECT_EQ(std::u16string(GetSignalKindLongName(Kind)), u"(unknown)") << Kind;
    EXPECT_EQ(std::u16string(GetSignalKindShortName(63)), u"CIO");
    EXPECT_EQ(std::u16string(GetSignalKindShortName(21)), u"");

    EXPECT_EQ(std::u16string(GetAudioFormatName(0)), u"Mono");
    EXPECT_EQ(std::u16string(GetAudioFormatName(2)), u"Surround 5.1");
    EXPECT_EQ(std::u16string(GetAudioFormatName(3)), u"BaseAddrRange");
    EXPECT_EQ(std::u16string(GetAudioFormatName(4)), u"");
    EXPECT_EQ(GetAudioFormatChannels(0, 9), 1u);
    EXPECT_EQ(GetAudioFormatChannels(1, 9), 2u);
    EXPECT_EQ(GetAudioFormatChannels(2, 9), 6u);
    EXPECT_EQ(GetAudioFormatChannels(3, 9), 9u);
    const char16_t* Channels[] = {u"L", u"R", u"C", u"LFE", u"Ls", u"Rs", u"Lc", u"Rc"};
    for (uint32_t Position = 0; Position < 8; ++Position)
        EXPECT_EQ(std::u16string(GetAudioChannelName(Position, false)), Channels[Position]);
    EXPECT_EQ(std::u16string(GetAudioChannelName(4, true)), u"Left Surround");
    EXPECT_EQ(std::u16string(GetAudioChannelName(8, false)), u"");

    EXPECT_EQ(GetSignalKindFixedBase(10), 0x7F00u);
    EXPECT_EQ(GetSignalKindFixedBase(11), 0x7E00u);
    EXPECT_EQ(GetSignalKindFixedBase(12), 0x7D00u);
    EXPECT_EQ(GetSignalKindFixedBase(19), 0x7C00u);
    EXPECT_EQ(GetSignalKindFixedBase(2), 0u);
}

// ---- bit layout

TEST_F(AudioIDs, ChannelIdsCarryDeviceFormatAndAddress) {
    EXPECT_EQ(Stereo->GetAddr(), 0u);
    // Place a second stereo range at 0x10 by hand through the parent's search start.
    TAudioIDCreationInfo At10(2, 1, 2, false, 0x10, 0x10, 1);
    TAudioIDProvider* Bus = Signals->Add(At10, Desk.get());
    ASSERT_EQ(Bus->GetAddr(), 0x10u);
    EXPECT_EQ(Bus->GetAudioID(1)->GetValue(), 0x03400011u);
    // An index beyond the channel count is taken as 0.
    EXPECT_EQ(Bus->GetAudioID(5)->GetValue(), 0x03400010u);

    TAudioDevice Other(Project.get(), 5);
    auto* Midi = Other.Make<TSignalOwner>(21)->Add(TAudioIDCreationInfo(10, 3, 16, false), &Other);
    EXPECT_EQ(Midi->GetAddr(), 0x7F00u);
    EXPECT_EQ(Midi->GetAudioID(2)->GetValue(), 0x05C07F02u);
    // The other fixed bases.
    for (auto [Type, Base] : {std::pair{11u, 0x7E00u}, {12u, 0x7D00u}, {19u, 0x7C00u}})
        EXPECT_EQ(Other.Make<TSignalOwner>(22 + Type)->Add(TAudioIDCreationInfo(Type, 3, 4, false), &Other)->GetAddr(),
                  Base);
}

// ---- values

TEST_F(AudioIDs, PhaseBitSurvivesANonZeroReplacementAndSameValueIsNoStep) {
    TAudioID* Ref = Refs->AddRef(0x03400000);
    ASSERT_TRUE(Ref->SetPhase(true));
    EXPECT_TRUE(Ref->SetValue(0x03400001));
    EXPECT_EQ(Ref->GetValue(), 0x03410001u);
    Project->Recording.Records.clear();
    EXPECT_FALSE(Ref->SetValue(0x03410001));
    EXPECT_TRUE(Project->Recording.Records.empty());
    EXPECT_TRUE(Ref->SetValue(0));
    EXPECT_EQ(Ref->GetValue(), 0u);
    // From 0 the new value's own phase stands.
    EXPECT_TRUE(Ref->SetValue(0x03410002));
    EXPECT_EQ(Ref->GetValue(), 0x03410002u);
    // The unbound value saves its owner with its name and the old value as eight hex digits.
    ASSERT_EQ(Project->Recording.Records.size(), 2u);
    EXPECT_EQ(Project->Recording.Records[0],
              (std::vector<UnicodeString>{u"AudioID BeforeUpdate", u"Src", u"03410001"}));
}

TEST_F(AudioIDs, AssignValueTakesTheFlagWordUnlessTheSourceIsSilent) {
    TAudioID* Ref = Refs->AddRef(0);
    TAudioID Loud(0x03400000u, 0x21);
    EXPECT_TRUE(Ref->AssignValue(Loud));
    EXPECT_EQ(Ref->GetFlags(), 0x21u);
    TAudioID Silent(0x03400001u, 0x08);
    EXPECT_TRUE(Ref->AssignValue(Silent));
    EXPECT_EQ(Ref->GetFlags(), 0x21u);
    EXPECT_FALSE(Ref->AssignValue(Silent));
}

TEST_F(AudioIDs, ChangeLogLineOnlyFromLevelFive) {
    {
        vaqtest::TLogCapture Log(0x20000004);
        Refs->AddRef(0)->SetValue(0x03400000);
        EXPECT_TRUE(Log.With(u"changed to").empty());
    }
    vaqtest::TLogCapture Log(0x20000005);
    Refs->AddRef(0, u"In")->SetValue(0x03400001);
    EXPECT_EQ(Log.With(u"AudioID 'Owner.In' changed to 03400001 ((unknown))").size(), 1u);
    TAudioID Temp(Project.get(), 0u);
    Temp.SetValue(0x03400000);
    EXPECT_EQ(Log.With(u"AudioID '(TEMPVALUE).' changed to 03400000").size(), 1u);
}

TEST_F(AudioIDs, SettersRecordTheirCaptionOnlyWhenTheBitsChange) {
    TAudioID* Ref = Refs->AddRef(0x03408001);
    auto& Undo = Project->Recording;
    Undo.Records.clear();
    EXPECT_FALSE(Ref->SetDeviceID(3));
    EXPECT_FALSE(Ref->SetPhase(false));
    EXPECT_FALSE(Ref->SetAddr(1));
    EXPECT_TRUE(Undo.Records.empty());
    EXPECT_TRUE(Ref->SetDeviceID(4));
    EXPECT_TRUE(Ref->SetPhase(true));
    EXPECT_TRUE(Ref->SetAddr(2));
    EXPECT_EQ(Ref->GetValue(), 0x04418002u);
    EXPECT_EQ(Undo.Count(u"Set AID DeviceID"), 1u);
    EXPECT_EQ(Undo.Count(u"Set AID Phase"), 1u);
    EXPECT_EQ(Undo.Count(u"Set AID Addr"), 1u);
    // The sub-channel is set from the cached base and always recorded; the output bit stays.
    Ref->SetSubChannel(1);
    Ref->SetSubChannel(1);
    EXPECT_EQ(Undo.Count(u"Set AID SubChannel"), 2u);
    EXPECT_TRUE(Ref->IsOutput());
    EXPECT_EQ(Ref->GetAddr(), 1u);
}

// ---- validation

TEST_F(AudioIDs, ValidateAnswersOneCodePerFault) {
    TAudioDevice Unsupported(Project.get(), 6, 11);
    TFaderOwner* Fader = Desk->Make<TFaderOwner>(31);
    (void)Fader;
    const uint32_t Good = Stereo->GetAudioID(0)->GetValue();
    struct TCase {
        uint32_t Value;
        int32_t Code;
    } Cases[] = {
        {0, 1},
        {0x00000010, 1},  // device id 0 and no provider
        {0x05000010, -4}, // no device 5
        {0x06000010, -1}, // a device the program does not support
        {0x03000300, -2}, // no range holds the address
        {Good | 0x8000, -2},
        {Good, 1},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Refs->AddRef(Case.Value)->Validate(), Case.Code) << std::hex << Case.Value;
    // A MIDI id refused by an owner that is no fader channel.
    auto* Midi = Desk->Make<TSignalOwner>(23)->Add(TAudioIDCreationInfo(10, 3, 8, false), Desk.get());
    EXPECT_EQ(Refs->AddRef(Midi->GetAudioID(1)->GetValue())->Validate(), -3);
}

TEST_F(AudioIDs, ValidateAndClearReportsClearsAndAnswers) {
    TAudioDevice Unsupported(Project.get(), 6, 11);
    Unsupported.Name = u"Old";
    auto* Midi = Desk->Make<TSignalOwner>(23)->Add(TAudioIDCreationInfo(10, 3, 8, false), Desk.get());
    struct TCase {
        uint32_t Value;
        const char16_t* Text;
        int32_t Answer;
    } Cases[] = {
        {0x05000010, u"AudioID (unknown) (05000010) refers to an unknown device with ID 5 (Cleared)", 1},
        {Midi->GetAudioID(1)->GetValue(), u"AudioID (unknown) (03c07f01) is not accepted here (Cleared)", 1},
        {0x03000300, u"AudioID (unknown) (03000300) does not exist (Cleared)", 1},
        {0x06000010, u"AudioID (unknown) (06000010) was provided by Old and is not longer valid (Cleared)", 2},
    };
    vaqtest::TLogCapture Log(0x2006);
    for (const TCase& Case : Cases) {
        TAudioID* Ref = Refs->AddRef(Case.Value);
        Project->Notices.clear();
        const uint32_t Before = Project->Results.Size();
        EXPECT_EQ(Ref->ValidateAndClear(&Project->Results, 0), Case.Answer) << std::hex << Case.Value;
        EXPECT_EQ(Ref->GetValue(), 0u);
        EXPECT_EQ(Ref->GetType(), 0);
        EXPECT_TRUE(Project->Notices.empty());
        ASSERT_EQ(Project->Results.Size(), Before + 1);
        IVAQResultInfo* Message = Project->Results.GetMessage(Before);
        EXPECT_EQ(Message->GetText(nullptr), Case.Text);
        EXPECT_EQ(Message->GetSeverity(), 3);
        EXPECT_EQ(Log.With(Case.Text).size(), 1u);
    }
    // A valid value stays and nothing is reported.
    TAudioID* Valid = Refs->AddRef(Stereo->GetAudioID(1)->GetValue());
    EXPECT_EQ(Valid->ValidateAndClear(&Project->Results, 0), 0);
    EXPECT_NE(Valid->GetValue(), 0u);
}

// ---- acceptance

TEST_F(AudioIDs, AcceptanceByOwner) {
    auto* Out = Signals->Add(TAudioIDCreationInfo(2, 1, 2, true), Desk.get());
    auto* Midi = Desk->Make<TSignalOwner>(23)->Add(TAudioIDCreationInfo(10, 3, 8, false), Desk.get());
    TLinkOwner* Link = Desk->Make<TLinkOwner>(32);
    TFaderOwner* Fader = Desk->Make<TFaderOwner>(33);
    TAudioID* Plain = Refs->AddRef(0);
    TAudioID* OfLink = Link->AddRef(0);
    TAudioID* OfFader = Fader->AddRef(0);
    TAudioID* OutID = Out->GetAudioID(0);
    TAudioID* MidiID = Midi->GetAudioID(0);
    TAudioID* InID = Stereo->GetAudioID(0);

    EXPECT_FALSE(Plain->IsAcceptedHere(OutID));
    EXPECT_TRUE(OfLink->IsAcceptedHere(OutID));
    EXPECT_FALSE(Plain->IsAcceptedHere(MidiID));
    EXPECT_FALSE(OfLink->IsAcceptedHere(MidiID));
    EXPECT_TRUE(OfFader->IsAcceptedHere(MidiID));
    EXPECT_TRUE(Plain->IsAcceptedHere(InID));
    // Another device's id is refused by the base rule; an assignment leaves the value.
    TAudioDevice Other(Project.get(), 4);
    TAudioIDProvider* Foreign = Other.Make<TSignalOwner>(24)->Add(TAudioIDCreationInfo(2, 1, 2, false), &Other);
    EXPECT_FALSE(Plain->Assign(Foreign->GetAudioID(0)));
    EXPECT_EQ(Plain->GetValue(), 0u);
    EXPECT_TRUE(Plain->Assign(InID));
    EXPECT_EQ(Plain->GetValue(), InID->GetValue());

    // Without a deciding object only the direction counts.
    TAudioID Loose(nullptr, &Project->AudioIDs, u"Loose");
    EXPECT_TRUE(Loose.IsAcceptedHere(MidiID));
    EXPECT_FALSE(Loose.IsAcceptedHere(OutID));
}

// A value vector in the clipboard accepts what its owner would refuse.
class TClip : public TPXObject, public IClipboard {
public:
    explicit TClip(IBlockObject* Parent) : TPXObject(Parent, 50, false, 0) {}
    IPXObject* AsPXObject() override { return this; }
    IBVBaseVector* GetLogicIDs() override { return nullptr; }
    IBVBaseVector* GetAudioIDs() override { return nullptr; }
    IBVBaseVector* GetPotIDs() override { return nullptr; }
    bool ContainsAudioID(uint32_t) override { return false; }
    bool ContainsLogicID(uint32_t) override { return false; }
    void RemoveUnassignedIDs() override {}
};

TEST_F(AudioIDs, ClipboardVectorsAccept) {
    auto* Midi = Desk->Make<TSignalOwner>(23)->Add(TAudioIDCreationInfo(10, 3, 8, false), Desk.get());
    TClip* Clip = Desk->Make<TClip>();
    auto* Vector = new TBVIVector<TAudioID>(Clip, &Project->AudioIDs, 1, u"Clip");
    auto* Value = dynamic_cast<TAudioID*>(Vector->AddNew(0));
    ASSERT_NE(Value, nullptr);
    EXPECT_TRUE(Value->IsAcceptedHere(Midi->GetAudioID(0)));
}

// ---- predicates

TEST_F(AudioIDs, SameSourceAndSameChannel) {
    auto* Mono = Signals->Add(TAudioIDCreationInfo(2, 0, 1, false), Desk.get());
    TAudioID* L = Refs->AddRef(Stereo->GetAudioID(0)->GetValue());
    TAudioID* R = Refs->AddRef(Stereo->GetAudioID(1)->GetValue());
    TAudioID* M = Refs->AddRef(Mono->GetAudioID(0)->GetValue());
    EXPECT_TRUE(TAudioID::IsSameSource(*L, *R));
    EXPECT_FALSE(TAudioID::IsSameSource(*L, *M));
    // Two channels of a Stereo range overlap; two Mono ids must match.
    EXPECT_TRUE(TAudioID::IsSameChannel(*L, *R));
    TAudioID* M2 = Refs->AddRef(Mono->GetAudioID(0)->GetValue());
    EXPECT_TRUE(TAudioID::IsSameChannel(*M, *M2));
    EXPECT_EQ(L->GetFormat(), 1u);
    EXPECT_EQ(M->GetFormat(), 0u);
}

TEST_F(AudioIDs, IOTypeTestsOfTheSourceChannel) {
    auto MakeChannel = [&](uint32_t ID, int32_t IOType, bool Output) {
        auto* Channel = Desk->Make<TChannelOwner>(ID, IOType);
        return Refs->AddRef(
            Channel->Add(TAudioIDCreationInfo(63, 0, 1, Output), Desk.get())->GetAudioID(0)->GetValue());
    };
    EXPECT_TRUE(MakeChannel(40, 17, false)->IsIOTypeSetA());
    EXPECT_FALSE(MakeChannel(41, 18, false)->IsIOTypeSetA());
    EXPECT_FALSE(MakeChannel(42, 17, true)->IsIOTypeSetA());
    EXPECT_TRUE(MakeChannel(43, 40, false)->IsIOTypeSetA());
    EXPECT_FALSE(MakeChannel(44, 40, false)->IsIOTypeSetB());
    EXPECT_TRUE(MakeChannel(45, 37, false)->HasHardwareIOType());
    EXPECT_TRUE(MakeChannel(46, 37, false)->IsConsoleIOType37());
    TAudioID* NotHardware = MakeChannel(47, 40, false);
    EXPECT_FALSE(NotHardware->HasHardwareIOType());
    EXPECT_EQ(NotHardware->GetHWLabel(), u"");
    EXPECT_EQ(MakeChannel(48, 13, false)->HasIOType13Or14(), true);
    EXPECT_EQ(MakeChannel(49, 16, false)->HasIOType15Or16(), true);
    EXPECT_EQ(MakeChannel(50, 5, false)->GetHWLabel(), u"HW1");
    // A bus is no unit I/O.
    EXPECT_FALSE(Refs->AddRef(Stereo->GetAudioID(0)->GetValue())->IsIOTypeSetA());
    // A unit-I/O id of a device that is no console.
    TAudioDevice Remote(Project.get(), 8, 3);
    auto* Channel = Remote.Make<TChannelOwner>(51, 18);
    auto* Range = Channel->Add(TAudioIDCreationInfo(63, 0, 1, false), &Remote);
    TAudioID Foreign(Project.get(), (8u << 24) | Range->GetAddr());
    EXPECT_TRUE(Foreign.IsIOTypeSetA());
}

// ---- life

TEST_F(AudioIDs, DestructionTellsTheProjectUnlessSilent) {
    const int64_t Before = TAudioID::GetInstanceCount();
    {
        TAudioID Told(Project.get(), 0x03400000u);
        TAudioID Quiet(Project.get(), Stereo, 8);
        EXPECT_EQ(TAudioID::GetInstanceCount(), Before + 2);
        Project->Notices.clear();
    }
    ASSERT_EQ(Project->CountNotices(5), 1u);
    EXPECT_EQ(TAudioID::GetInstanceCount(), Before);
}

} // namespace

} // namespace audioidtests
