// Device links: the check codes, the repairs by a unit's mode, adding a link with its settings pushed to the peers,
// the lookup under a port's first channel, peers and ports, and links and ids from damaged input.
#include "VAQPXData/Project/tests/Devices/DeviceLinkTestSupport.h"

#include "TestSupport/LogCapture.h"

namespace devicelinktests {

using namespace devicelinktest;
using namespace DeviceLinkStatus;

class DeviceLinks : public DeviceLinkTest {
protected:
    void SetUp() override {
        DeviceLinkTest::SetUp();
        // The Interlink units first: the narrow ones then have room to grow in place when their mode widens.
        IlkOut = AddLinkUnit(*Device, 11, LinkInterlinkType, 0);
        IlkIn = AddLinkUnit(*Far, 21, LinkInterlinkType, 1);
        WideOut = AddLinkUnit(*Device, 10, LinkMadiType, 0);
        NarrowIn = AddLinkUnit(*Far, 20, LinkMadiType, 1);
    }
    TIOUnit* WideOut = nullptr;
    TIOUnit* NarrowIn = nullptr;
    TIOUnit* IlkOut = nullptr;
    TIOUnit* IlkIn = nullptr;
};

TEST_F(DeviceLinks, TheFixturePartsListTheirChannelsPerMode) {
    EXPECT_EQ(WideOut->BuildChannelList(TDeviceLinks::OutputsFilter), 32u);
    EXPECT_EQ(NarrowIn->BuildChannelList(TDeviceLinks::InputsFilter), 28u);
    EXPECT_EQ(Nth(WideOut, 0, true)->GetIOType(), 13);
    EXPECT_EQ(Nth(WideOut, 0, false)->GetIOType(), 14);
    EXPECT_EQ(Nth(IlkIn, 0, false)->GetIOType(), 15);
    EXPECT_TRUE(FirstID(Nth(WideOut, 0, true))->HasIOType13Or14());
    EXPECT_EQ(Links->GetLinkParts(), (std::vector<uint32_t>{LinkMadiType, LinkInterlinkType}));
}

TEST_F(DeviceLinks, CheckCodesOfEmptyEndsAndValidateChangesNothing) {
    struct TCase {
        bool Source;
        bool Target;
        int32_t Code;
    } Cases[] = {{false, false, BothEmpty}, {true, false, TargetEmpty}, {false, true, SourceEmpty}};
    for (const TCase& Case : Cases) {
        TDeviceLink* Link = Prepare(Case.Source ? WideOut : nullptr, Case.Target ? NarrowIn : nullptr, 2);
        EXPECT_EQ(Link->GetStatus(), NotExamined);
        EXPECT_EQ(Links->CheckLink(Link), Case.Code);
        const uint32_t Mode = NarrowIn->GetModeBits();
        EXPECT_FALSE(Links->ValidateLink(Link));
        EXPECT_EQ(Link->GetStatus(), Case.Code);
        EXPECT_EQ(NarrowIn->GetModeBits(), Mode);
        EXPECT_FALSE(Links->AddLink(Link));
    }
    EXPECT_EQ(Links->Size(), 0u);
}

TEST_F(DeviceLinks, MadiModesDifferAndTheTargetTakesTheSourcesMode) {
    EXPECT_TRUE(Links->IsMADI64(Nth(WideOut, 0, true)));
    EXPECT_FALSE(Links->IsMADI64(Nth(NarrowIn, 0, false)));
    EXPECT_EQ(Links->CheckLink(Prepare(WideOut, NarrowIn, 2)), SourceWideOnly);
    // The other way round: narrow source, wide target.
    TIOUnit* WideIn = AddLinkUnit(*Far, 22, LinkMadiType, 0);
    TIOUnit* NarrowOut = AddLinkUnit(*Device, 12, LinkMadiType, 1);
    EXPECT_EQ(Links->CheckLink(Prepare(NarrowOut, WideIn, 2)), TargetWideOnly);

    TDeviceLink* Link = Prepare(WideOut, NarrowIn, 2);
    Proj().Steps.Captions.clear();
    EXPECT_TRUE(Links->ValidateLink(Link));
    EXPECT_EQ(Proj().Steps.Count(u"Set"), 1u) << "one mode step";
    EXPECT_EQ(NarrowIn->GetModeBits(), ModeBitsOf(LinkMadiType, 0));
    EXPECT_EQ(NarrowIn->BuildChannelList(TDeviceLinks::InputsFilter), 32u);
    EXPECT_EQ(Links->CheckLink(Link), Valid);
    // Asking for the mode a unit is in already changes nothing.
    EXPECT_FALSE(Links->SetMADIMode(Nth(NarrowIn, 0, false), true));
}

TEST_F(DeviceLinks, InterlinkCountsUnequalTakeTheSourcesModeWord) {
    TDeviceLink* Link = Prepare(IlkOut, IlkIn, 3);
    EXPECT_EQ(Links->CheckLink(Link), CountMismatch);
    EXPECT_TRUE(Links->ValidateLink(Link));
    EXPECT_EQ(IlkIn->GetModeBits(), IlkOut->GetModeBits());
    EXPECT_EQ(IlkIn->BuildChannelList(TDeviceLinks::InputsFilter), 8u);
    EXPECT_EQ(Links->CheckLink(Link), Valid);
}

TEST_F(DeviceLinks, ALinkIsExaminedAgainAfterAUnitsModeChanged) {
    TDeviceLink* Link = Prepare(IlkOut, IlkIn, 3);
    ASSERT_TRUE(Links->ValidateLink(Link));
    // The status keeps the first examination of the validation; stored again, it is valid.
    EXPECT_EQ(Link->GetStatus(), CountMismatch);
    Link->UpdateStatus(Links.get());
    ASSERT_EQ(Link->GetStatus(), Valid);
    // An edit after the check: the target goes back to the narrow mode.
    IlkIn->ApplyModeBits(ModeBitsOf(LinkInterlinkType, 1), 0);
    IlkIn->InitAudio(IlkIn->GetPartInfo(), 0, 0);
    IlkIn->InvalidateChannelLists();
    EXPECT_EQ(Links->CheckLink(Link), CountMismatch);
}

TEST_F(DeviceLinks, ValidateFailsWithoutTheSourceDevice) {
    TDeviceLink* Link = Prepare(IlkOut, IlkIn, 3);
    LinkProj().Devices.erase(2);
    EXPECT_FALSE(Links->ValidateLink(Link));
    EXPECT_NE(IlkIn->GetModeBits(), IlkOut->GetModeBits()) << "nothing repaired";
}

TEST_F(DeviceLinks, MadiQuestionsOfNoMadiChannelFailWithTheirMessage) {
    const std::string Message =
        "Failed to check number of MADI channels! Got invalid parameter, \"Channel\" is NULL or "
        "not a MADI channel!";
    for (IPXChannel* Channel : {static_cast<IPXChannel*>(nullptr), static_cast<IPXChannel*>(Nth(IlkOut, 0, true))}) {
        try {
            Links->IsMADI64(Channel);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& Error) {
            EXPECT_EQ(std::string(Error.what()), Message);
        }
        EXPECT_THROW(Links->SetMADIMode(Channel, true), std::invalid_argument);
    }
    // A MADI link whose ends are Interlink channels: the check fails, validation and adding answer false.
    TDeviceLink* Link = Prepare(IlkOut, IlkIn, 2);
    EXPECT_THROW(Links->CheckLink(Link), std::invalid_argument);
    vaqtest::TLogCapture Log(0x2004);
    EXPECT_FALSE(Links->ValidateLink(Link));
    EXPECT_FALSE(Links->AddLink(Link));
    EXPECT_EQ(Links->Size(), 0u);
    EXPECT_FALSE(Log.With(u"Failed to check number of MADI channels").empty());
}

TEST_F(DeviceLinks, AddLinkAppendsOneLinkAndPushesTheSettingsToThePeers) {
    TDeviceLink* Link = Prepare(WideOut, NarrowIn, 2);
    Nth(WideOut, 3, true)->SetLabel(u"Commentary", false);
    Proj().Steps.Captions.clear();
    ASSERT_TRUE(Links->AddLink(Link));
    ASSERT_EQ(Links->Size(), 1u);
    auto* Added = dynamic_cast<TDeviceLink*>(Links->GetByIndex(0));
    EXPECT_EQ(Added->GetID(), 1u);
    EXPECT_EQ(Proj().Steps.Count(u"Add DeviceLink"), 1u);
    EXPECT_EQ(Added->GetSource().GetValue(), Link->GetSource().GetValue());
    EXPECT_EQ(Added->GetTarget().GetValue(), Link->GetTarget().GetValue());
    EXPECT_EQ(Added->GetLinkType(), 2);
    EXPECT_EQ(Added->GetTypeTag(), u"DL");
    EXPECT_FALSE(Added->IsTwoWay());
    // Channel 3 of the sending port gave its label to channel 3 of the receiving port.
    EXPECT_EQ(Nth(NarrowIn, 3, false)->GetLabel(), u"Commentary");

    ASSERT_TRUE(Links->AddLink(Prepare(IlkOut, IlkIn, 3)));
    EXPECT_EQ(Links->GetByIndex(1)->GetID(), 2u);
}

TEST_F(DeviceLinks, AnyChannelOfAPortFindsTheLinkOfItsFirstChannel) {
    ASSERT_TRUE(Links->AddLink(Prepare(WideOut, NarrowIn, 2)));
    IDeviceLink* Link = Links->FindLinkBySource(FirstID(Nth(WideOut, 0, true)));
    ASSERT_NE(Link, nullptr);
    for (uint32_t Index : {1u, 17u, 31u}) {
        EXPECT_EQ(Links->FindLinkBySource(FirstID(Nth(WideOut, Index, true))), Link) << Index;
        EXPECT_EQ(Links->FindLinkByTarget(FirstID(Nth(NarrowIn, Index, false))), Link) << Index;
        EXPECT_TRUE(Links->IsChannelLinked(Nth(WideOut, Index, true)));
    }
    // Other ports, other directions, empty ids and an empty list find nothing.
    EXPECT_EQ(Links->FindLinkBySource(FirstID(Nth(IlkOut, 0, true))), nullptr);
    EXPECT_EQ(Links->FindLinkByTarget(FirstID(Nth(WideOut, 0, true))), nullptr);
    TAudioID Empty(0u, 0u);
    EXPECT_EQ(Links->FindLinkBySource(&Empty), nullptr);
    EXPECT_EQ(Links->FindLinkBySource(nullptr), nullptr);
    TDeviceLinks Fresh(Project.get());
    EXPECT_EQ(Fresh.FindLinkBySource(FirstID(Nth(WideOut, 0, true))), nullptr);
}

TEST_F(DeviceLinks, PeersMapChannelsByIndexAndUnitsByLink) {
    ASSERT_TRUE(Links->AddLink(Prepare(IlkOut, IlkIn, 3)));
    EXPECT_EQ(Links->GetPeerChannel(Nth(IlkOut, 5, true)), Nth(IlkIn, 5, false));
    EXPECT_EQ(Links->GetPeerChannel(Nth(IlkIn, 2, false)), Nth(IlkOut, 2, true));
    EXPECT_EQ(Links->GetPeerChannel(Nth(WideOut, 0, true)), nullptr) << "not linked";
    EXPECT_EQ(Links->GetPeerChannel(nullptr), nullptr);

    TAudioID Return = Links->PeerAudioID(*FirstID(Nth(IlkOut, 2, true)));
    EXPECT_EQ(Return.GetValue(), FirstID(Nth(IlkOut, 2, false))->GetValue());
    TAudioID Empty(0u, 0u);
    EXPECT_FALSE(Links->PeerAudioID(Empty).IsSet());

    IDeviceLink* Out = nullptr;
    IDeviceLink* In = nullptr;
    EXPECT_TRUE(Links->GetUnitLinks(IlkOut, Out, In));
    EXPECT_NE(Out, nullptr);
    EXPECT_EQ(In, nullptr);
    EXPECT_FALSE(Links->GetUnitLinks(WideOut, Out, In));
    EXPECT_EQ(Links->GetPeerUnit(Out, IlkOut), static_cast<IIOUnit*>(IlkIn));
    EXPECT_EQ(Links->GetPeerUnit(Out, IlkIn), static_cast<IIOUnit*>(IlkOut));
    EXPECT_EQ(Links->GetPeerUnit(Out, nullptr), nullptr);
    EXPECT_EQ(Links->GetHighestRoutedIndex(Out), -1) << "no routings";
    EXPECT_EQ(Links->GetHighestRoutedIndex(nullptr), -1);
}

TEST_F(DeviceLinks, TheLinkCounterpartIsThePortsIdOfTheOtherDirection) {
    // Any channel of a port answers with the port's first id of the other direction (where the links of the port
    // are kept), not with the channel of its own index there.
    struct TCase {
        TIOUnit* Unit;
        uint32_t Index;
        bool Output;
    };
    for (const TCase& Case : {TCase{IlkOut, 0, true}, TCase{IlkOut, 5, true}, TCase{IlkOut, 2, false},
                              TCase{WideOut, 31, true}, TCase{NarrowIn, 27, false}}) {
        TAudioID Counterpart = GetLinkCounterpartID(*FirstID(Nth(Case.Unit, Case.Index, Case.Output)));
        EXPECT_EQ(Counterpart.GetValue(), FirstID(Nth(Case.Unit, 0, !Case.Output))->GetValue())
            << Case.Index << " " << Case.Output;
        EXPECT_EQ(Counterpart.IsOutput(), !Case.Output);
    }
    // Nothing set, or an id that names no channel of this project: the empty id.
    TAudioID Empty(0u, 0u);
    EXPECT_EQ(GetLinkCounterpartID(Empty).GetValue(), 0u);
    TAudioID Stray(0x7F00FFFFu, 0u);
    EXPECT_EQ(GetLinkCounterpartID(Stray).GetValue(), 0u);
}

TEST_F(DeviceLinks, RemoveUnitLinksDeletesTheLinksOfALinkPartUnit) {
    ASSERT_TRUE(Links->AddLink(Prepare(WideOut, NarrowIn, 2)));
    ASSERT_TRUE(Links->AddLink(Prepare(IlkOut, IlkIn, 3)));
    EXPECT_FALSE(Links->RemoveUnitLinks(nullptr));
    EXPECT_TRUE(Links->RemoveUnitLinks(NarrowIn));
    EXPECT_EQ(Links->Size(), 1u);
    EXPECT_FALSE(Links->RemoveUnitLinks(NarrowIn));
    EXPECT_TRUE(Links->RemoveUnitLinks(IlkOut));
    EXPECT_EQ(Links->Size(), 0u);
}

TEST_F(DeviceLinks, PortsNodeKindsAndUnitNames) {
    struct TCase {
        TIOUnit* Unit;
        bool Input;
        int32_t Kind;
        const char16_t* Name;
    } Cases[] = {{WideOut, true, 2, u"MADIsub in"},
                 {WideOut, false, 2, u"MADIsub out"},
                 {IlkIn, true, 3, u"Interlink in"},
                 {IlkIn, false, 3, u"Interlink out"}};
    for (const TCase& Case : Cases) {
        TDLPort Port = Links->GetPort(Case.Unit, Case.Input);
        EXPECT_EQ(Port.Kind, Case.Kind);
        EXPECT_EQ(Port.Name, Case.Name);
        EXPECT_EQ(Port.AudioID, FirstID(Nth(Case.Unit, 0, !Case.Input))->GetValue());
    }
    TDLPort None = Links->GetPort(nullptr, true);
    EXPECT_EQ(None.Kind, 98);
    EXPECT_EQ(None.IDName, u"Port unknown");
    EXPECT_TRUE(None.Name.empty());
    EXPECT_EQ(None.AudioID, 0u);

    EXPECT_EQ(Links->GetNodeKind(WideOut), 2);
    EXPECT_EQ(Links->GetNodeKind(Nth(WideOut, 0, true)), 0);
    EXPECT_EQ(Links->GetNodeKind(nullptr), 0);
    UnicodeString Text = u"kept";
    EXPECT_FALSE(Links->GetUnitName(Nth(WideOut, 0, true), Text));
    EXPECT_EQ(Text, u"kept");
    EXPECT_TRUE(Links->GetUnitName(WideOut, Text));
    EXPECT_EQ(Text, WideOut->GetName());
}

TEST_F(DeviceLinks, LinkableUnitsNeedALinkPartAndAudioNetworkUnitsAreGated) {
    TObjectsList List;
    List.push_back(TListObject(u"first"));
    // The test console allows no audio network: the Interlink part is left out.
    EXPECT_EQ(Links->ListLinkableUnits(Device, List), 1u);
    ASSERT_EQ(List.size(), 2u);
    EXPECT_EQ((List.begin() + 1)->tag, 10u);
    TLinkDevice Empty(Project.get(), 3);
    EXPECT_EQ(Links->ListLinkableUnits(&Empty, List), 0u);
    EXPECT_EQ(List.size(), 2u);
}

TEST_F(DeviceLinks, CanLinkStepsInOrder) {
    IAudioID* Out = FirstID(Nth(IlkOut, 0, true));
    IAudioID* In = FirstID(Nth(IlkIn, 0, false));
    IAudioID* OtherOut = FirstID(Nth(WideOut, 0, true));
    TAudioID Empty(0u, 0u);
    TAudioID Loose(0x01008005u, 0u);
    struct TCase {
        IAudioID* A;
        int32_t KindA;
        IAudioID* B;
        int32_t KindB;
        bool Answer;
    } Cases[] = {
        {Out, 3, In, 2, false},       // unequal kinds
        {&Empty, 3, In, 3, false},    // an empty end
        {Out, 3, OtherOut, 3, false}, // two outputs
        {Out, 3, In, 3, false},       // both have channels: the device decides (the test device is no console)
        {&Loose, 3, In, 3, true},     // an end without channel
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Links->CanLink(Case.A, Case.KindA, Case.B, Case.KindB), Case.Answer);
}

TEST_F(DeviceLinks, StreamedLinksReadBackWithTheirIdsAndStartUnexamined) {
    ASSERT_TRUE(Links->AddLink(Prepare(WideOut, NarrowIn, 2)));
    const std::vector<uint8_t> Bytes = LinkWrite<TXMLFilter>(*Links);
    const std::u16string Text(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2);
    for (const char16_t* Name : {u"Source", u"Target", u"LinkType"})
        EXPECT_NE(Text.find(Name), std::u16string::npos);
    TDeviceLinks Read(Project.get());
    ASSERT_LT(LinkRead<TXMLFilter>(Read, Bytes), bfrFirstError);
    ASSERT_EQ(Read.Size(), 1u);
    auto* Link = dynamic_cast<TDeviceLink*>(Read.GetByIndex(0));
    ASSERT_NE(Link, nullptr);
    EXPECT_EQ(Link->GetStatus(), NotExamined);
    EXPECT_EQ(Link->GetSource().GetValue(), FirstID(Nth(WideOut, 0, true))->GetValue());
    EXPECT_EQ(Link->GetSource().GetSourceObject(), static_cast<IBlockObject*>(Nth(WideOut, 0, true)));
    EXPECT_EQ(Read.CheckLink(Link), Valid);
}

TEST_F(DeviceLinks, LinksFromDamagedInputNeverCrashOrGetLost) {
    // Ids of missing devices, unknown link types, two links on one port.
    struct TCase {
        uint32_t Source;
        uint32_t Target;
        int32_t Type;
    } Cases[] = {{0x09000001u, 0x09008001u, 2},
                 {FirstID(Nth(WideOut, 0, true))->GetValue(), 0x09000001u, 3},
                 {FirstID(Nth(IlkOut, 0, true))->GetValue(), FirstID(Nth(IlkIn, 0, false))->GetValue(), 0},
                 {FirstID(Nth(IlkOut, 0, true))->GetValue(), FirstID(Nth(IlkIn, 0, false))->GetValue(), 7},
                 {FirstID(Nth(IlkOut, 0, true))->GetValue(), FirstID(Nth(IlkIn, 0, false))->GetValue(), -1}};
    for (const TCase& Case : Cases) {
        auto* Link = dynamic_cast<TDeviceLink*>(Links->Add(InvalidIndex));
        Link->GetSource().SetValue(Case.Source);
        Link->GetTarget().SetValue(Case.Target);
        Link->SetLinkType(Case.Type);
        Links->ValidateLink(Link);
        Links->GetHighestRoutedIndex(Link);
        Links->GetPeerUnit(Link, IlkOut);
    }
    EXPECT_EQ(Links->Size(), 5u) << "no link is lost";
    EXPECT_NE(Links->FindLinkBySource(FirstID(Nth(IlkOut, 3, true))), nullptr);
    Links->GetPeerChannel(Nth(IlkOut, 1, true));
    Links->PushSettingsToPeer(Nth(IlkOut, 1, true));
    Links->RemoveUnitLinks(IlkOut);

    // Many links: the lookup still answers.
    for (uint32_t Index = 0; Index < 10000; ++Index) {
        auto* Link = dynamic_cast<TDeviceLink*>(Links->Add(InvalidIndex));
        Link->SetLinkType(static_cast<int32_t>(Index % 5));
    }
    EXPECT_EQ(Links->FindLinkByTarget(FirstID(Nth(WideOut, 0, false))), nullptr);
}

} // namespace devicelinktests
