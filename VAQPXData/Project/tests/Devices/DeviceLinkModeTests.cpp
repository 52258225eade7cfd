// A unit's mode switch over a device link of a project: the partner at the link's other end follows, and the link's
// ends answer their units and their MADI modes.
#include "VAQPXData/Project/tests/Devices/DeviceLinkTestSupport.h"
#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "VAQPXData/Intf/GlobalIntf.h"

namespace devicelinkmodetests {

namespace {

using devicetest::DeviceTest;
using namespace Pxd_ns;

// The link parts switch their modes together over a link.
const char* const ModeSwitchTerms = "<HARDWARE><RELATIONS><RELATION key=\"DEVICELINK_PARTTYPES_MODESWITCH\" "
                                    "terms=\"5201, 5202\"/></RELATIONS></HARDWARE>";

class DeviceLinkModes : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(devicelinktest::LinkDefinitions(ModeSwitchTerms)));
        SetHWDBPort(GetProcessHWDBPort());
        Near = AddDevice(13, 64);
        Far = AddDevice(13, 65);
        Near->InitNewDevice();
        Far->InitNewDevice();
        Links = dynamic_cast<TDeviceLinks*>(Root->GetGlobalDataIntf()->GetDeviceLinks());
        ASSERT_NE(Links, nullptr);
    }
    void TearDown() override {
        Prepared.reset();
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }

    static TPXPartMode ModeOf(uint32_t Part, uint32_t ModeID) {
        std::vector<TPXPartMode> Modes;
        GetHWDBPort()->ListPartModes(Part, Modes);
        for (const TPXPartMode& Mode : Modes)
            if (Mode.ID == ModeID)
                return Mode;
        return {};
    }
    static bool SwitchMode(TIOUnit* Unit, uint32_t ModeID) {
        const TPXPartMode Mode = ModeOf(Unit->GetTypeID(), ModeID);
        return Unit->SetModeBits(Mode.ActiveFctBlockBits, Mode.BitFilter);
    }
    // A unit of the part in its default mode with its channels built.
    static TIOUnit* Add(TBaseDevice* Device, uint32_t Part, uint32_t ID) {
        TIOUnit* Unit = TIOUnit::AsIOUnit(Device->InsertIOUnit(Part, ID, 0, 0, nullptr, nullptr, nullptr));
        if (Unit != nullptr)
            Unit->InitAudio(Unit->GetPartInfo(), 0, 0);
        return Unit;
    }
    // The unit's first channel of the side, and its first audio id.
    static TIOChannel* First(TIOUnit* Unit, bool Output) {
        const uint32_t Filter = Output ? TDeviceLinks::OutputsFilter : TDeviceLinks::InputsFilter;
        if (Unit->BuildChannelList(Filter) == 0)
            return nullptr;
        return dynamic_cast<TIOChannel*>(Unit->GetChannels()->GetByIndex(Unit->GetChannelListEntry(0, Filter)));
    }
    static TAudioID* FirstID(TIOUnit* Unit, bool Output) {
        TIOChannel* Channel = First(Unit, Output);
        return Channel != nullptr ? dynamic_cast<TAudioID*>(Channel->GetAudioID(0)) : nullptr;
    }
    // A link of the type from the first unit's output port to the second's input port, added to the project's list.
    TDeviceLink* Link(TIOUnit* From, TIOUnit* To, int32_t Type) {
        Prepared = std::make_unique<TDeviceLink>(Links);
        Prepared->GetSource().SetValue(FirstID(From, true)->GetValue());
        Prepared->GetTarget().SetValue(FirstID(To, false)->GetValue());
        Prepared->SetLinkType(Type);
        if (!Links->AddLink(Prepared.get()))
            return nullptr;
        return dynamic_cast<TDeviceLink*>(Links->GetByIndex(Links->Size() - 1));
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TBaseDevice* Near = nullptr;
    TBaseDevice* Far = nullptr;
    TDeviceLinks* Links = nullptr;
    std::unique_ptr<TDeviceLink> Prepared;
};

TEST_F(DeviceLinkModes, AModeSwitchAtEitherEndReachesThePartner) {
    struct TCase {
        uint32_t Part;
        int32_t Type;
    } Cases[] = {{devicelinktest::LinkMadiType, TDeviceLink::MADILink},
                 {devicelinktest::LinkInterlinkType, TDeviceLink::InterlinkLink}};
    uint32_t NextID = 10;
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Type);
        TIOUnit* Sender = Add(Near, Case.Part, NextID++);
        TIOUnit* Receiver = Add(Far, Case.Part, NextID++);
        ASSERT_NE(Sender, nullptr);
        ASSERT_NE(Receiver, nullptr);
        ASSERT_NE(FirstID(Sender, true), nullptr);
        ASSERT_NE(FirstID(Receiver, false), nullptr);
        TDeviceLink* Added = Link(Sender, Receiver, Case.Type);
        ASSERT_NE(Added, nullptr);
        EXPECT_EQ(Added->GetLinkEndUnit(false), static_cast<IIOUnit*>(Sender));
        EXPECT_EQ(Added->GetLinkEndUnit(true), static_cast<IIOUnit*>(Receiver));

        // The sender narrows: the receiver follows; then the receiver widens and the sender follows.
        ASSERT_TRUE(SwitchMode(Sender, 1));
        EXPECT_EQ(Receiver->GetModeBits(), Sender->GetModeBits());
        EXPECT_EQ(Receiver->GetModeBits(), ModeOf(Case.Part, 1).ActiveFctBlockBits);
        EXPECT_EQ(Links->CheckLink(Added), DeviceLinkStatus::Valid);
        ASSERT_TRUE(SwitchMode(Receiver, 0));
        EXPECT_EQ(Sender->GetModeBits(), ModeOf(Case.Part, 0).ActiveFctBlockBits);
        EXPECT_EQ(Links->CheckLink(Added), DeviceLinkStatus::Valid);
        // The link still joins the two units, found from either of them.
        EXPECT_EQ(Links->GetPeerUnit(Added, Sender), static_cast<IIOUnit*>(Receiver));
        EXPECT_EQ(Links->FindLinkForChannel(First(Receiver, false)), static_cast<IDeviceLink*>(Added));
    }
    EXPECT_EQ(Links->Size(), 2u);
}

TEST_F(DeviceLinkModes, EndValuesAreTheMadiModesOfAMadiLinksUnits) {
    TIOUnit* Sender = Add(Near, devicelinktest::LinkMadiType, 10);
    TIOUnit* Receiver = Add(Far, devicelinktest::LinkMadiType, 20);
    TIOUnit* IlkOut = Add(Near, devicelinktest::LinkInterlinkType, 11);
    TIOUnit* IlkIn = Add(Far, devicelinktest::LinkInterlinkType, 21);
    TDeviceLink* Madi = Link(Sender, Receiver, TDeviceLink::MADILink);
    TDeviceLink* Interlink = Link(IlkOut, IlkIn, TDeviceLink::InterlinkLink);
    ASSERT_NE(Madi, nullptr);
    ASSERT_NE(Interlink, nullptr);
    EXPECT_EQ(Madi->GetLinkEndValue(false), 1);
    EXPECT_EQ(Madi->GetLinkEndValue(true), 1);
    // Setting the target's value switches its unit, whose own mode switch then hands its value to the source.
    Madi->SetLinkEndValue(true, 0);
    EXPECT_EQ(Madi->GetLinkEndValue(true), 0);
    EXPECT_EQ(Receiver->BuildChannelList(TDeviceLinks::InputsFilter), 28u);
    EXPECT_EQ(Madi->GetLinkEndValue(false), 0);
    // Values that are no mode, and links of another type, change nothing.
    for (int32_t Value : {-1, 2, 32}) {
        Madi->SetLinkEndValue(true, Value);
        EXPECT_EQ(Madi->GetLinkEndValue(true), 0) << Value;
    }
    const uint32_t Mode = IlkIn->GetModeBits();
    Interlink->SetLinkEndValue(true, 0);
    EXPECT_EQ(IlkIn->GetModeBits(), Mode);
    EXPECT_EQ(Interlink->GetLinkEndValue(false), -1);
    EXPECT_EQ(Interlink->GetLinkType(), TDeviceLink::InterlinkLink);
    // A link outside a list, and an end without a channel, have no value.
    TDeviceLink Loose(Root.get());
    Loose.SetLinkType(TDeviceLink::MADILink);
    EXPECT_EQ(Loose.GetLinkEndValue(false), -1);
    EXPECT_EQ(Loose.GetLinkEndUnit(true), nullptr);
}

} // namespace

} // namespace devicelinkmodetests
