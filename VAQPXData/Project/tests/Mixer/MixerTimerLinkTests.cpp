// Tests of mixer timers, control links with their conditions, and automix groups: their properties, streams, labels,
// copies and the mixer they belong to.
#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQPXData/Audio/DSPPlugin.h"
#include "VAQPXData/Devices/ControlLink.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Mixer/AutomixGroup.h"
#include "VAQPXData/Mixer/MixerTimer.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace mixertimerlinktests {

namespace {

using namespace devicetest;

// The four classes in the hardware database, each with one property of its own that must never be streamed.
const char* const TimerLinkClasses = "<HARDWARE><INFO Version=\"0x0A000000\"/>"
                                     "<XMLCLASS classname=\"MixerTimer\"><SUBBLOCK ID=\"1\" name=\"Values\">"
                                     "<PROPERTY name=\"TimerExtra\" type=\"UINT\" Value=\"7\"/></SUBBLOCK></XMLCLASS>"
                                     "<XMLCLASS classname=\"TAutomixGroup\"><SUBBLOCK ID=\"1\" name=\"Values\">"
                                     "<PROPERTY name=\"GroupExtra\" type=\"UINT\" Value=\"7\"/></SUBBLOCK></XMLCLASS>"
                                     "<XMLCLASS classname=\"TControlLink\"><SUBBLOCK ID=\"1\" name=\"Values\">"
                                     "<PROPERTY name=\"LinkExtra\" type=\"UINT\" Value=\"7\"/></SUBBLOCK></XMLCLASS>"
                                     "<XMLCLASS classname=\"TControlLinkCondition\"><SUBBLOCK ID=\"1\" name=\"Values\">"
                                     "<PROPERTY name=\"RemoteIP\" type=\"UINT\" Value=\"0\"/></SUBBLOCK></XMLCLASS>"
                                     "</HARDWARE>";

// A mixer with its lists of automix groups (child 26) and timers (numbered by their block ids).
class TAutomixMixer : public TPXObject, public IVirtualMixer {
public:
    explicit TAutomixMixer(IBlockObject* Parent)
        : TPXObject(Parent, 3, false, 0),
          Groups(FindPXClassID("TAutomixGroup"), this, 26, u"AMXGroup", 0),
          Timers(FindPXClassID("TMixerTimer"), this, 27, u"MixerTimer", 0x80) {}
    uint8_t GetMixerNumber() override { return static_cast<uint8_t>(GetID()); }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return this; }
    TPXObjectVec Groups;
    TPXObjectVec Timers;
};

// XML text of the written bytes (UTF-16 without the byte-order mark), narrowed.
std::string TimerLinkText(const std::vector<uint8_t>& Bytes) {
    std::string Narrow;
    for (size_t Index = 2; Index + 1 < Bytes.size(); Index += 2)
        Narrow.push_back(static_cast<char>(Bytes[Index]));
    return Narrow;
}

template <class TFilter>
std::vector<uint8_t> WriteTimerLinkVersion(IBlockObject& Object, uint32_t FileVersion, uint32_t Flags = 0) {
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Version.CurrentFileVersion.SetValue(FileVersion);
    Platform::TMemoryStream Stream;
    {
        TFilter Filter(&Stream, Flags | bffNoJobs | bffKeepWriteTime, &Version);
        EXPECT_LT(Filter.Write(u"TST", &Object), bfrFirstError);
    }
    return formattest::BytesOf(Stream);
}

class TimerLinks : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", TimerLinkClasses}}));
        SetHWDBPort(GetProcessHWDBPort());
        Device = AddDevice();
        Mixer = new TAutomixMixer(Device);
    }
    void TearDown() override {
        delete Mixer;
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    static TLogicID* LogicOf(TPXObject& Object, const char16_t* Name) {
        return TLogicID::GetLogicIDProperty(&Object, Name);
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TBaseDevice* Device = nullptr;
    TAutomixMixer* Mixer = nullptr;
};

// ---- timers

TEST_F(TimerLinks, TimerModeAndStopAtZeroAreBitsOfTheOptionsWord) {
    TMixerTimer Timer(Mixer);
    EXPECT_EQ(Timer.GetOptions(), 0u);
    Timer.SetPropValue(u"TimerMode", uint32_t{5});
    Timer.SetPropValue(u"StopAtZero", uint32_t{1});
    EXPECT_EQ(Timer.GetPropValue<uint32_t>(u"Options"), 13u);
    Timer.SetPropValue(u"Options", uint32_t{4});
    EXPECT_EQ(Timer.GetPropValue<uint32_t>(u"TimerMode"), 4u);
    EXPECT_EQ(Timer.GetPropValue<uint32_t>(u"StopAtZero"), 0u);
    Timer.SetPropValue(u"Options", uint32_t{0xFFFFFFF5});
    Timer.SetPropValue(u"StopAtZero", uint32_t{1});
    EXPECT_EQ(Timer.GetOptions(), 0xFFFFFFFDu) << "the other bits stay";
    auto* Listed = dynamic_cast<TMixerTimer*>(Mixer->Timers.Add(InvalidIndex));
    ASSERT_NE(Listed, nullptr);
    Listed->SetID(3, sidQuiet);
    EXPECT_EQ(Listed->GetLabel(), u"(Timer 3)");
    EXPECT_EQ(Timer.AsPXObject(), static_cast<IPXObject*>(&Timer));
}

TEST_F(TimerLinks, TimerStreamsItsFiveValuesOnlyAndRoundTrips) {
    TMixerTimer Timer(Mixer);
    ASSERT_TRUE(Timer.HasProperty(u"TimerExtra", false));
    Timer.SetPropValue(u"TimerExtra", uint32_t{99});
    Timer.SetPropValue(u"Options", uint32_t{0xFFFFFFF5});
    Timer.SetLabel(u"Clock");
    const uint32_t IDs[] = {0x40000010, 0x40000011, 0x40000012};
    const char16_t* Names[] = {u"Start", u"Stop", u"Reset"};
    for (int Index = 0; Index < 3; ++Index) {
        ASSERT_NE(LogicOf(Timer, Names[Index]), nullptr) << Index;
        LogicOf(Timer, Names[Index])->SetValue(IDs[Index]);
    }
    const std::string Text = TimerLinkText(WriteObject<TXMLFilter>(Timer));
    for (const char* Element : {"<Start>0x40000010", "<Stop>", "<Reset>", "<Label>Clock", "<Options>0xfffffff5"})
        EXPECT_NE(Text.find(Element), std::string::npos) << Element << Text;
    for (const char* Element : {"TimerExtra", "TimerMode", "StopAtZero", "XMLSchema"})
        EXPECT_EQ(Text.find(Element), std::string::npos) << Element << Text;
    TMixerTimer Copy(Mixer);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Copy, WriteObject<TBinaryFilter32>(Timer)), bfrFirstError);
    EXPECT_EQ(Copy.GetOptions(), 0xFFFFFFF5u);
    EXPECT_EQ(Copy.GetPropValue<uint32_t>(u"TimerMode"), 5u);
    EXPECT_EQ(Copy.GetPropValue<uint32_t>(u"TimerExtra"), 7u) << "the class's own default";
    EXPECT_EQ(Copy.GetLabel(), u"Clock");
    for (int Index = 0; Index < 3; ++Index)
        EXPECT_EQ(LogicOf(Copy, Names[Index])->GetValue(), IDs[Index]) << Index;
}

// ---- control links

TEST_F(TimerLinks, AnOldConditionCarriesItsAddressIntoTheHost) {
    TControlLinkCondition From(nullptr);
    ASSERT_EQ(From.SetPropValue(u"RemoteAddress", UnicodeString(u"10.0.0.5")), prTaken);
    From.SetPropValue(u"RemoteHost", UnicodeString(u"studio-b"));
    const struct {
        uint32_t Version;
        const char16_t* Host;
    } Cases[] = {{0x0A000000, u"10.0.0.5"},
                 {0x09640000, u"10.0.0.5"},
                 {0x0A010000, u"studio-b"},
                 {0x0A010040, u"studio-b"},
                 {0x0A020000, u"studio-b"}};
    for (const auto& Case : Cases) {
        TControlLinkCondition To(nullptr);
        ASSERT_LT(ReadObject<TBinaryFilter32>(To, WriteTimerLinkVersion<TBinaryFilter32>(From, Case.Version)),
                  bfrFirstError)
            << std::hex << Case.Version;
        EXPECT_EQ(To.GetPropText(u"RemoteHost", nullptr, u""), Case.Host) << std::hex << Case.Version;
        EXPECT_EQ(To.GetPropValue<uint32_t>(u"RemoteAddress"), 0x0A000005u);
    }
}

TEST_F(TimerLinks, ConditionAddressAndHostInput) {
    TControlLinkCondition Condition(nullptr);
    EXPECT_EQ(Condition.SetPropValue(u"RemoteAddress", UnicodeString(u"192.168.1.30")), prTaken);
    EXPECT_EQ(Condition.GetPropValue<uint32_t>(u"RemoteAddress"), 0xC0A8011Eu);
    EXPECT_EQ(Condition.GetPropText(u"RemoteAddress", nullptr, u""), u"192.168.1.30");
    EXPECT_NE(Condition.SetPropValue(u"RemoteAddress", UnicodeString(u"192.168.1.300")), prTaken);
    EXPECT_EQ(Condition.GetPropValue<uint32_t>(u"RemoteAddress"), 0xC0A8011Eu);
    // The host never takes more than its limit.
    EXPECT_EQ(Condition.SetPropValue(u"RemoteHost", UnicodeString(u"desk-2.studio")), prTaken);
    Condition.SetPropValue(u"RemoteHost", UnicodeString(std::u16string(400, u'a')));
    EXPECT_LE(Condition.GetPropText(u"RemoteHost", nullptr, u"").size(), 255u);
}

TEST_F(TimerLinks, LinkStreamsConditionsUnlessOnlyValuesAndCopiesAppend) {
    auto* Logic = dynamic_cast<ILogic*>(Device->GetLogic());
    IBOBaseVector* Links = Logic != nullptr ? Logic->GetControlLinks() : nullptr;
    ASSERT_NE(Links, nullptr);
    auto* Listed = dynamic_cast<TControlLink*>(Links->Add(InvalidIndex));
    ASSERT_NE(Listed, nullptr);
    Listed->SetID(5, sidQuiet);
    EXPECT_EQ(Listed->GetLabel(), u"(CTL 5)");
    TControlLink Link(nullptr);
    EXPECT_EQ(UnicodeString(Link.GetElemName()), u"CTL");
    EXPECT_EQ(UnicodeString(TControlLinkCondition(nullptr).GetElemName()), u"CTLC");
    auto* First = dynamic_cast<TControlLinkCondition*>(Link.GetConditions()->Add(InvalidIndex));
    ASSERT_NE(First, nullptr);
    First->SetPropValue(u"RemoteModuleID", uint32_t{12});
    First->SetPropValue(u"RemoteHost", UnicodeString(u"10.1.1.1"));
    Link.SetPropValue(u"LocalModuleID", uint32_t{4});
    EXPECT_NE(TimerLinkText(WriteObject<TXMLFilter>(Link)).find("Conditions>"), std::string::npos)
        << TimerLinkText(WriteObject<TXMLFilter>(Link));
    EXPECT_EQ(TimerLinkText(WriteObject<TXMLFilter>(Link, bffValuesOnly)).find("Conditions>"), std::string::npos);
    TControlLink Read(nullptr);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Read, WriteObject<TBinaryFilter32>(Link)), bfrFirstError);
    ASSERT_EQ(Read.GetConditions()->Size(), 1u);
    EXPECT_EQ(Read.GetPropValue<uint32_t>(u"LocalModuleID"), 4u);

    // A link with two conditions copied into one with a condition leaves three.
    TControlLink Target(nullptr);
    Target.GetConditions()->Add(InvalidIndex);
    Link.GetConditions()->Add(InvalidIndex);
    Link.SetLabel(u"Studio");
    EXPECT_EQ(Target.CopyPropertiesFrom(&Link), 1);
    EXPECT_EQ(Target.GetConditions()->Size(), 3u);
    EXPECT_EQ(Target.GetLabel(), u"Studio");
    EXPECT_EQ(Target.GetPropValue<uint32_t>(u"LocalModuleID"), 4u);
    auto* Copied = dynamic_cast<TControlLinkCondition*>(Target.GetConditions()->GetByIndex(1));
    ASSERT_NE(Copied, nullptr);
    EXPECT_EQ(Copied->GetPropValue<uint32_t>(u"RemoteModuleID"), 12u);
    // The condition's name follows its link; "RemoteIP" is the hardware class's and empty here.
    EXPECT_EQ(Copied->GetDisplayName(), Target.GetDisplayName() + u".0");
    EXPECT_NE(Target.GetDisplayName().find(u"Studio"), std::u16string::npos);
    TControlLinkCondition Loose(nullptr);
    EXPECT_EQ(Loose.GetDisplayName(), u".0");
    EXPECT_EQ(Target.CopyPropertiesFrom(First), 0) << "a condition is no link";
}

TEST_F(TimerLinks, ConditionCopyTakesHostTriggerAndModuleButNotTheAddress) {
    TControlLinkCondition From(Mixer), To(Mixer);
    ASSERT_EQ(From.SetPropValue(u"RemoteAddress", UnicodeString(u"10.0.0.5")), prTaken);
    From.SetPropValue(u"RemoteHost", UnicodeString(u"desk"));
    From.SetPropValue(u"RemoteModuleID", uint32_t{0xFFFF});
    ASSERT_NE(LogicOf(From, u"Trigger"), nullptr);
    LogicOf(From, u"Trigger")->SetValue(0x40000020);
    EXPECT_EQ(To.CopyPropertiesFrom(&From), 1);
    EXPECT_EQ(To.GetPropText(u"RemoteHost", nullptr, u""), u"desk");
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"RemoteModuleID"), 0xFFFFu);
    EXPECT_EQ(LogicOf(To, u"Trigger")->GetValue(), 0x40000020u);
    EXPECT_EQ(To.GetPropValue<uint32_t>(u"RemoteAddress"), 0u);
    TMixerTimer Other(Mixer);
    EXPECT_EQ(To.CopyPropertiesFrom(&Other), 0);
}

// ---- automix groups

TEST_F(TimerLinks, AutomixGroupInItsMixersList) {
    auto* Group = dynamic_cast<TAutomixGroup*>(Mixer->Groups.Add(InvalidIndex));
    ASSERT_NE(Group, nullptr);
    Group->SetID(2, sidQuiet);
    EXPECT_EQ(Group->GetLabel(), u"(AMX Group C)");
    Group->SetID(30, sidQuiet);
    EXPECT_EQ(Group->GetLabel(), u"(AMX Group ?)");
    Group->SetID(2, sidQuiet);
    ASSERT_NE(Group->GetPlugin(), nullptr);
    EXPECT_EQ(Group->GetPlugin()->GetPluginType(), 61u);
    EXPECT_EQ(dynamic_cast<TDSPPlugin*>(Group->GetPlugin())->GetID(), 0x3D00u);
    Group->UpdatePluginGroupNumber();
    EXPECT_EQ(Group->GetPlugin()->GetParm(TAutomixGroup::GroupNumberParam), 2);
    EXPECT_FALSE(Group->SetMixerID(1));
    EXPECT_EQ(Group->GetVirtualMixer(), static_cast<IVirtualMixer*>(Mixer));
    EXPECT_EQ(Group->GetMixerID(), 3u);
    ASSERT_NE(Group->GetItemIDProvider(), nullptr);
    EXPECT_EQ(UnicodeString(Group->GetItemIDProvider()->GetSchema()->Name), u"AutomixGrp");
    EXPECT_EQ(UnicodeString(TAutomixGroup(nullptr).GetElemName()), u"AMXGroup");

    // Outside a mixer's list: no mixer, no item id, and assigning one does nothing.
    TAutomixGroup Loose(Device);
    EXPECT_EQ(Loose.GetVirtualMixer(), nullptr);
    EXPECT_EQ(Loose.GetMixerID(), 255u);
    EXPECT_EQ(Loose.GetItemIDProvider(), nullptr);
    EXPECT_NO_THROW(Loose.AssignItemID());
}

TEST_F(TimerLinks, AutomixGroupStreamsLabelAndPluginOnly) {
    auto* Group = dynamic_cast<TAutomixGroup*>(Mixer->Groups.Add(InvalidIndex));
    ASSERT_NE(Group, nullptr);
    Group->SetLabel(u"Panel");
    Group->SetPropValue(u"GroupExtra", uint32_t{99});
    Group->SetPluginGroupNumber(1);
    const std::string Text = TimerLinkText(WriteObject<TXMLFilter>(*Group));
    EXPECT_NE(Text.find("<ObjectLabel>Panel</ObjectLabel>"), std::string::npos) << Text;
    EXPECT_NE(Text.find("<Plugin"), std::string::npos) << Text;
    EXPECT_EQ(Text.find("GROUPEXTRA"), std::string::npos) << Text;
    EXPECT_EQ(TimerLinkText(WriteObject<TXMLFilter>(*Group, bffValuesOnly)).find("<Plugin"), std::string::npos);
    auto* Read = dynamic_cast<TAutomixGroup*>(Mixer->Groups.Add(InvalidIndex));
    ASSERT_NE(Read, nullptr);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Read, WriteObject<TBinaryFilter32>(*Group)), bfrFirstError);
    EXPECT_EQ(Read->GetLabel(), u"Panel");
    EXPECT_EQ(Read->GetPlugin()->GetParm(TAutomixGroup::GroupNumberParam), 1);
    EXPECT_EQ(Read->GetPropValue<uint32_t>(u"GroupExtra"), 7u);
    // Copies come only from another group.
    TMixerTimer Timer(Mixer);
    Timer.SetLabel(u"Timer label");
    EXPECT_EQ(Read->CopyPropertiesFrom(&Timer), 0);
    EXPECT_EQ(Read->GetLabel(), u"Panel");
    Group->SetLabel(u"Other");
    EXPECT_EQ(Read->CopyPropertiesFrom(Group), 1);
    EXPECT_EQ(Read->GetLabel(), u"Other");
}

} // namespace

} // namespace mixertimerlinktests
