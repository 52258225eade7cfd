// The texts of audio ids: the empty id, other devices, the audio section's numbered signals, I/O channels with and
// without labels, sub-channel names, stream senders, pair texts, partners and the texts of who refers.
#include "VAQPXData/Project/tests/Devices/DeviceLinkTestSupport.h"

namespace audioidtexttests {

using namespace devicelinktest;

class AudioIDTexts : public DeviceLinkTest {
protected:
    void SetUp() override {
        DeviceLinkTest::SetUp();
        Madi = AddLinkUnit(*Device, 10, LinkMadiType, 0);
        Stream = AddLinkUnit(*Device, 12, LinkStreamType, 0);
        Card = AddAudioUnit(13);
    }
    static size_t Occurrences(const UnicodeString& Text, const UnicodeString& Part) {
        size_t Count = 0;
        for (size_t At = Text.find(Part); At != UnicodeString::npos; At = Text.find(Part, At + 1))
            ++Count;
        return Count;
    }
    TLinkDevice& Near() { return *static_cast<TLinkDevice*>(Device); }
    TIOUnit* Madi = nullptr;
    TIOUnit* Stream = nullptr;
    TIOUnit* Card = nullptr;
};

TEST_F(AudioIDTexts, EmptyAndForeignIdsShowTheirPlaceholders) {
    TAudioID Empty(0u, 0u);
    EXPECT_EQ(Empty.GetText(true, true, true, true), u"(not assigned)");
    EXPECT_EQ(Empty.GetSourceUnitText(), u"(none)");
    EXPECT_EQ(Empty.GetIOUnitText(), u"");
    TAudioID* In = FirstID(Nth(Madi, 0, false));
    Near().Kind = 6;
    EXPECT_EQ(In->GetText(true, true, true, true), u"(unknown)");
    EXPECT_EQ(In->GetSourceUnitText(), u"(unknown)");
    LinkProj().Devices.erase(1);
    EXPECT_EQ(In->GetText(false, false, false, false), u"(unknown)");
    // A plain value without project names nothing, and fails nowhere.
    TAudioID Loose(0x01000003u, 0u);
    EXPECT_EQ(Loose.GetText(true, true, true, true), u"(unknown)");
    EXPECT_EQ(Loose.GetReferenceText(), u"(unknown)");
    TAudioID Partner(0u, 0u);
    EXPECT_FALSE(Loose.FindPartner(Partner));
}

TEST_F(AudioIDTexts, TheSectionsSignalsShowTheirNumbers) {
    struct TCase {
        uint32_t Range;
        uint32_t Offset;
        const char16_t* Text;
    } Cases[] = {{0, 4, u"MIDI 5"}, {1, 0, u"VCA 1"}, {2, 63, u"Master PGM 64"}, {3, 1, u"Master AUX 2"}};
    for (const TCase& Case : Cases) {
        IAudioIDProvider* Provider = Device->Section->GetAudioIDProviderAt(Case.Range);
        ASSERT_NE(Provider, nullptr);
        TAudioID ID(Project.get(), Provider, 1);
        ID.Reattach(Provider, 0x01000000u | (Provider->GetAddr() + Case.Offset));
        EXPECT_EQ(ID.GetText(false, false, false, false), Case.Text);
        EXPECT_EQ(ID.GetText(false, false, true, false), u"Truck." + UnicodeString(Case.Text));
    }
}

TEST_F(AudioIDTexts, ChannelsShowLabelsAssociationsAndHardwareLabels) {
    TIOChannel* Channel = Nth(Madi, 2, false);
    TAudioID* ID = FirstID(Channel);
    const UnicodeString HW = Channel->GetHWLabelText();
    ASSERT_FALSE(HW.empty());
    const UnicodeString Assoc = Madi->GetInterfaceText(Channel->GetAssoc());
    // Without a label the hardware label is the channel's name.
    Channel->GetOwnLabel().SetText(u"");
    EXPECT_EQ(ID->GetText(true, false, false, false), u"IN " + Assoc + u"." + HW + u" : " + HW);
    Channel->GetOwnLabel().SetText(u"Host");
    EXPECT_EQ(ID->GetText(true, false, false, false), u"Host");
    EXPECT_EQ(ID->GetText(false, false, false, false), u"IN " + Assoc + u"." + HW + u" : Host");
    EXPECT_EQ(ID->GetText(true, false, true, false), u"Truck.Host");
    EXPECT_EQ(ID->GetEditText(), u"Host");
    EXPECT_EQ(ID->GetIOUnitText(), Madi->GetName());
    EXPECT_EQ(ID->GetSourceUnitText(), Madi->GetName());
    TAudioID* Out = FirstID(Nth(Madi, 0, true));
    EXPECT_EQ(Out->GetText(false, false, false, false).substr(0, 4), u"OUT ");
}

TEST_F(AudioIDTexts, StereoChannelsNameTheirSubChannels) {
    TIOChannel* Stereo = nullptr;
    // The card's outputs are unit I/O signals; "Out 3-4" is a stereo channel.
    for (uint32_t Index = 0; Stereo == nullptr && Index < Card->GetChannels()->Size(); ++Index)
        if (auto* Channel = dynamic_cast<TIOChannel*>(Card->GetChannels()->GetByIndex(Index));
            Channel != nullptr && Channel->IsOutputChannel() && Channel->GetAudioFormat() == 1)
            Stereo = Channel;
    ASSERT_NE(Stereo, nullptr);
    Stereo->GetOwnLabel().SetText(u"Pair");
    const UnicodeString Left = FirstID(Stereo)->GetText(true, true, false, false);
    const UnicodeString Right = dynamic_cast<TAudioID*>(Stereo->GetAudioID(1))->GetText(true, true, false, false);
    EXPECT_EQ(Left, u"Pair L");
    EXPECT_EQ(Right, u"Pair R");
    EXPECT_EQ(FirstID(Stereo)->GetText(true, false, false, false), u"Pair");

    const UnicodeString Pair = FirstID(Stereo)->GetPairText(true, true, false);
    EXPECT_EQ(Pair, u"Truck.Pair (Stereo)");
    EXPECT_EQ(Occurrences(Pair, u"Truck."), 1u);
}

TEST_F(AudioIDTexts, StreamSendersShowTheirAddressAndNeverASubChannel) {
    TIOChannel* Sender = nullptr;
    for (uint32_t Index = 0; Sender == nullptr && Index < Stream->GetChannels()->Size(); ++Index)
        if (auto* Channel = dynamic_cast<TIOChannel*>(Stream->GetChannels()->GetByIndex(Index));
            Channel != nullptr && Channel->GetIOType() == 37)
            Sender = Channel;
    ASSERT_NE(Sender, nullptr);
    Sender->GetOwnLabel().SetText(u"Feed");
    Device->GetOwnLabel().SetText(u"Truck");
    const UnicodeString Text = FirstID(Sender)->GetText(false, true, false, false);
    const UnicodeString UnitLabel = Stream->GetLabelObject()->GetText();
    EXPECT_EQ(Text, u"Feed@" + UnitLabel + u".Truck.");
}

TEST_F(AudioIDTexts, PartnersOnAConsoleAreTheNextElementsFirstId) {
    TAudioID* First = FirstID(Nth(Madi, 4, false));
    TAudioID Partner(0u, 0u);
    EXPECT_TRUE(First->FindPartner(Partner));
    // The next element of the unit's channel list is the channel with the next block id.
    auto* Next = dynamic_cast<TIOChannel*>(Madi->GetChannels()->GetByID(Nth(Madi, 4, false)->GetID() + 1));
    ASSERT_NE(Next, nullptr);
    EXPECT_EQ(Partner.GetValue(), FirstID(Next)->GetValue());
    const UnicodeString Pair = First->GetPairText(true, false, false);
    EXPECT_EQ(Pair,
              First->GetText(true, false, false, false) + u" + " + FirstID(Next)->GetText(true, false, false, false));

    // The last channel has no next element: the partner is cleared and shown as unknown.
    TIOChannel* Last = Nth(Madi, 31, false);
    TAudioID Cleared(5u, 0u);
    if (Madi->GetChannels()->GetByID(Last->GetID() + 1) == nullptr) {
        EXPECT_TRUE(FirstID(Last)->FindPartner(Cleared));
        EXPECT_FALSE(Cleared.IsSet());
        EXPECT_EQ(FirstID(Last)->GetPairText(true, false, false),
                  FirstID(Last)->GetText(true, false, false, false) + u" + (unknown)");
    }
    // Off a console the partner is the next value and the search answers false.
    Near().Kind = 6;
    TAudioID Off(0u, 0u);
    EXPECT_FALSE(First->FindPartner(Off));
    EXPECT_EQ(Off.GetValue(), First->GetValue() + 1);
}

TEST_F(AudioIDTexts, OffAConsoleAPairNamesThisAddressAndTheNext) {
    TAudioID* First = FirstID(Nth(Madi, 4, false));
    Near().Kind = 6;
    Near().Name = u"Rack";
    // Both halves are texts of an id off a console; the device stands once in front.
    EXPECT_EQ(First->GetPairText(true, false, false), u"(unknown) + (unknown)");
    const UnicodeString WithDevice = First->GetPairText(true, true, false);
    EXPECT_EQ(WithDevice, u"Rack.(unknown) + (unknown)");
    EXPECT_EQ(Occurrences(WithDevice, u"Rack."), 1u);
}

TEST_F(AudioIDTexts, TheSourceNameIsTheTextOfTheProvidersFirstId) {
    TIOChannel* Channel = Nth(Madi, 1, false);
    Channel->GetOwnLabel().SetText(u"Host");
    TAudioID* ID = FirstID(Channel);
    // A copy of the value names the same provider; its first id is the channel's.
    TAudioID Copy(Project.get(), ID->GetValue());
    EXPECT_EQ(Copy.GetDescription(), u"Host");
    Channel->GetOwnLabel().SetText(u"");
    EXPECT_EQ(Copy.GetDescription(), ID->GetText(true, false, false, false));
    // Without a provider there is no source name.
    TAudioID Empty(0u, 0u);
    EXPECT_EQ(Empty.GetDescription(), u"");
    LinkProj().Devices.erase(1);
    EXPECT_EQ(Copy.GetDescription(), u"");
}

TEST_F(AudioIDTexts, ReferenceTextNamesTheOwnerAndTheValue) {
    auto* Link = new TDeviceLink(Links.get());
    Prepared.emplace_back(Link);
    Link->SetLabel(u"Feed");
    EXPECT_EQ(Link->GetSource().GetReferenceText(), Link->GetDisplayName() + u".Source");
    EXPECT_EQ(Link->GetTarget().GetReferenceText(), Link->GetDisplayName() + u".Target");
}

} // namespace audioidtexttests
