// Tests of the pots of a console's I/O unit: the unit's block of pot addresses in the device's space, the providers
// of its controls sharing it in the unit's own registry and in the device's, the pot ids that resolve to them, and
// what is left when the unit goes; a project saved as XML and as JSON keeps every pot number.
#include "VAQPXData/Project/tests/Devices/ConsoleNetTestSupport.h"

#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Logic/Logic.h"
#include "VAQPXData/Logic/PotControl.h"

#include <gtest/gtest.h>

namespace unitpottests {

namespace {

using namespace consnettest;

constexpr uint32_t PotCardType = 6501;
constexpr uint32_t QuietCardType = 6502;

// A card (I/O class 4) with two module pots and a main encoder, and a card without any.
inline vaqtest::THWDefinitions UnitPotHardware() {
    const std::string Set = R"(<HARDWARE><DEFINES>
    <DEFINE type="PartType" Name="PotCard" Value="6501"/>
    <DEFINE type="PartType" Name="QuietCard" Value="6502"/>
    <DEFINE type="UnitClassType" Name="UPClass4" Value="4"/>
    <DEFINE type="EncoderType" Name="UPModule" Value="1"/>
    <DEFINE type="EncoderType" Name="UPMain" Value="20"/>
  </DEFINES><PARTLIST>
    <PART typeid="6501" name="Pot Card" defaultlabel="PC" class="4"><PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="B">
        <ENCODER EncoderID="1" type="$UPModule" label="Gain"/>
        <ENCODER EncoderID="2" type="$UPMain" label="Main"/>
        <ENCODER EncoderID="3" type="$UPModule" text="Trim"/>
      </FUNCTIONBLOCK></PART>
    <PART typeid="6502" name="Quiet Card" defaultlabel="QC" class="4"><PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="B"/></PART>
  </PARTLIST></HARDWARE>)";
    return {{"master.xml", "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include></HARDWARE>"},
            {"parts.xml", Set}};
}

// The key until its class lands: the text formats make an element of a unit's key list before they
// find the list's end, so reading a unit needs the class even when the unit has no keys.
class TKeyStandIn : public TPXObject {
public:
    explicit TKeyStandIn(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
        auto* Made = new TKeyStandIn(Parent);
        ClassInfo = Made->GetClassInfo();
        return static_cast<TPXObject*>(Made);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
};

class UnitPots : public ConsoleNetTest {
protected:
    void SetUp() override {
        ConsoleNetTest::SetUp();
        Load(UnitPotHardware());
        const TVAQClassID* Key = FindPXClassID("TKey");
        if (Key != nullptr && !GetClassBroker()->IsRegistered(Key)) {
            GetClassBroker()->Register(Key, &TKeyStandIn::Create, "unitpottests::TKeyStandIn");
            KeyStandIn = Key;
        }
    }
    void TearDown() override {
        Root.reset();
        if (KeyStandIn != nullptr)
            GetClassBroker()->Unregister(KeyStandIn);
        ConsoleNetTest::TearDown();
    }
    const TVAQClassID* KeyStandIn = nullptr;
    // The encoder repair of the unit: its encoders brought up to its part.
    static void Repair(TIOUnit* Unit) { static_cast<IFixEncoders*>(Unit)->HardwareHookA(); }
    // A pot id held by the device, pointing at the address of the device's space.
    std::unique_ptr<TPotID> IDAt(uint16_t Address) {
        auto ID = std::make_unique<TPotID>(static_cast<IBlockObject*>(Device), Root->GetValueRegister(3));
        ID->SetAcceptedKinds(0x3FFFFFF);
        ID->TakeValue(uint32_t{Device->GetDeviceID()} << 24 | Address);
        return ID;
    }
};

} // namespace

TEST_F(UnitPots, ControlsShareTheUnitsBlockAndResolveThroughTheDevice) {
    TIOUnit* Quiet = Add(QuietCardType, 2);
    ASSERT_NE(Quiet, nullptr);
    EXPECT_EQ(Quiet->GetEncoderAddressCount(), 0u);
    EXPECT_EQ(Quiet->GetEncodersProvider().GetPotBase(), 0);

    TPotProviderIDs* Table = Device->GetPotProviderIDs();
    TPotProviderIDs* Blocks = Device->GetPotAllocIDs();
    const size_t Listed = Table->size();
    const size_t Held = Blocks->size();
    TIOUnit* Unit = Add(PotCardType, 3, u"Desk");
    ASSERT_NE(Unit, nullptr);
    EXPECT_EQ(Unit->GetEncoderAddressCount(), 0u) << "the part's encoders come with the encoder repair";
    Repair(Unit);
    ASSERT_EQ(Unit->GetEncoderAddressCount(), 3u);
    // The holder of the block (kind 0) is allocated but never listed: a pot id finds the control.
    TPotProviderID& Holder = Unit->GetEncodersProvider();
    const uint16_t Base = Holder.GetPotBase();
    ASSERT_NE(Base, 0);
    EXPECT_EQ(Holder.GetKind(), 0);
    EXPECT_EQ(Holder.GetPotCount(), 3);
    EXPECT_TRUE(Blocks->Holds(&Holder));
    EXPECT_FALSE(Table->Holds(&Holder));
    EXPECT_EQ(Blocks->size(), Held + 1);
    EXPECT_EQ(Table->size(), Listed + 3);

    TPotProviderIDs& Own = Unit->GetUnitPotProviders();
    ASSERT_EQ(Own.size(), 3u);
    const int32_t Kinds[] = {1, 20, 1};
    for (uint16_t Index = 0; Index < 3; ++Index) {
        IPotProviderID* Control = Unit->GetEncoderPot(Index);
        ASSERT_NE(Control, nullptr) << Index;
        int32_t Kind = -1;
        EXPECT_TRUE(Control->GetPotKind(Kind));
        EXPECT_EQ(Kind, Kinds[Index]) << Index;
        EXPECT_EQ(Control->GetPotAddr(), Base + Index) << Index;
        EXPECT_EQ(Control->GetPotOwner(), static_cast<IPXObject*>(Unit));
        EXPECT_EQ(Table->GetPPIDByAddr(static_cast<uint16_t>(Base + Index)), Control) << Index;
        EXPECT_EQ(Own.GetPPIDByAddrOffset(Index), Control) << Index;
    }
    EXPECT_EQ(Own.CountKind(1), 2);
    EXPECT_EQ(Own.CountKind(20), 1);
    EXPECT_EQ(Own.IndexInKind(2, 1), 1);
    EXPECT_EQ(Own.IndexInKind(1, 20), 0);
    EXPECT_EQ(Own.GetNthOfKind(1, 1), Unit->GetEncoderPot(2));
    EXPECT_EQ(Own.GetNthOfKind(20, 1), nullptr);

    // Pot ids of the device reach the controls with the unit's texts.
    std::unique_ptr<TPotID> Trim = IDAt(static_cast<uint16_t>(Base + 2));
    EXPECT_EQ(Trim->GetKind(), 1);
    EXPECT_EQ(Trim->GetProviderObject(), static_cast<IPXObject*>(Unit));
    EXPECT_EQ(Trim->GetKindText(false), u"Trim");
    EXPECT_EQ(Trim->GetUnitText(), Unit->GetUnitName());
    EXPECT_TRUE(Trim->IsHardwarePot());
    EXPECT_EQ(Trim->ValidateDataResult(), 1);
    std::unique_ptr<TPotID> Main = IDAt(static_cast<uint16_t>(Base + 1));
    EXPECT_EQ(Main->GetKind(), 20);
    EXPECT_EQ(Main->GetKindText(false), u"Main Encoder");
    // The device's export names the unit in the controls' lines.
    std::vector<UnicodeString> Lines;
    Table->ExportIDs2(Lines, Device);
    const UnicodeString TrimLine = Platform::Format(u"0x%08x=", Trim->GetValue());
    size_t Found = 0;
    for (const UnicodeString& Line : Lines)
        if (Line.substr(0, TrimLine.size()) == TrimLine) {
            EXPECT_EQ(Line.substr(Line.size() - Unit->GetUnitName().size()), Unit->GetUnitName());
            ++Found;
        }
    EXPECT_EQ(Found, 1u);

    // The encoder repair keeps what is there.
    Repair(Unit);
    EXPECT_EQ(Holder.GetPotBase(), Base);
    EXPECT_EQ(Own.size(), 3u);
    EXPECT_EQ(Table->GetPPIDByAddr(static_cast<uint16_t>(Base + 2)), Unit->GetEncoderPot(2));

    // The unit goes with its controls and its block: the ids that pointed there no longer resolve.
    const uint32_t Live = CountLivePotProviderIDs();
    Unit->BeforeDelete();
    ASSERT_TRUE(Device->DeleteIOUnit(3));
    EXPECT_EQ(CountLivePotProviderIDs(), Live - 4);
    EXPECT_EQ(Table->size(), Listed);
    EXPECT_EQ(Blocks->size(), Held);
    EXPECT_EQ(Table->GetPPIDByAddr(static_cast<uint16_t>(Base + 2)), nullptr);
    EXPECT_EQ(Trim->ValidateDataResult(), -2);
}

TEST_F(UnitPots, TheStoredBlockBaseIsWhereTheControlsComeBack) {
    TIOUnit* Unit = Add(PotCardType, 3, u"Desk");
    ASSERT_NE(Unit, nullptr);
    Repair(Unit);
    const uint16_t Base = Unit->GetEncodersProvider().GetPotBase();
    ASSERT_NE(Base, 0);
    const std::vector<uint8_t> Image = WriteObject<TBinaryFilter32>(*Unit);
    // A second unit of the part takes the next block; read over, it keeps the block it stored.
    TIOUnit* Other = Add(PotCardType, 4, u"Other");
    ASSERT_NE(Other, nullptr);
    Repair(Other);
    const uint16_t OtherBase = Other->GetEncodersProvider().GetPotBase();
    EXPECT_EQ(OtherBase, Base + 3);
    Unit->BeforeDelete();
    ASSERT_TRUE(Device->DeleteIOUnit(3));
    auto* Read = dynamic_cast<TIOUnit*>(Device->GetIOUnits()->Add(InvalidIndex));
    ASSERT_NE(Read, nullptr);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Read, Image), bfrFirstError);
    EXPECT_EQ(Read->GetEncodersProvider().GetPotBase(), Base);
    EXPECT_EQ(Read->GetEncoderAddressCount(), 0u);
    // Brought up to its part again, the controls stand at the stored addresses.
    Repair(Read);
    ASSERT_EQ(Read->GetEncoderAddressCount(), 3u);
    EXPECT_EQ(Read->GetEncodersProvider().GetPotBase(), Base);
    for (uint16_t Index = 0; Index < 3; ++Index)
        EXPECT_EQ(Device->GetPotProviderIDs()->GetPPIDByAddr(static_cast<uint16_t>(Base + Index)),
                  Read->GetEncoderPot(Index))
            << Index;
    EXPECT_EQ(Other->GetEncodersProvider().GetPotBase(), OtherBase);
}

// Pot ids of every place (a unit's controls, a balance pot, a global pot) held by pot controls, and the stored base
// of the unit's block, read back from XML and from JSON: the same numbers, resolving to the same kinds.
TEST_F(UnitPots, XMLAndJSONKeepEveryPotNumber) {
    if (Device->GetAudio() == nullptr)
        Device->CreateConsoleChildren();
    auto* Audio = dynamic_cast<TAudio*>(Device->GetAudio());
    ASSERT_NE(Audio, nullptr);
    auto* Logic = dynamic_cast<TLogic*>(Device->GetLogic());
    ASSERT_NE(Logic, nullptr);
    TIOUnit* Unit = Add(PotCardType, 3, u"Desk");
    ASSERT_NE(Unit, nullptr);
    Repair(Unit);
    IEncoder* Global = Root->GetGlobalDataObject()->GetOrAddGlobalPot(2);
    ASSERT_NE(Global, nullptr);
    ASSERT_NE(Global->GetEncoderPotProvider(), nullptr);

    const uint32_t DeviceBits = uint32_t{Device->GetDeviceID()} << 24;
    const uint16_t Base = Unit->GetEncodersProvider().GetPotBase();
    ASSERT_NE(Base, 0);
    const std::pair<uint32_t, int32_t> Pots[] = {{DeviceBits | Base, 1},
                                                 {DeviceBits | (Base + 1u), 20},
                                                 {DeviceBits | Audio->GetBalancePotProvider(3).GetPotAddr(), 19},
                                                 {Global->GetEncoderPotProvider()->GetPotID(), 5}};
    std::vector<TPotControl*> Controls;
    for (const auto& [Value, Kind] : Pots) {
        Controls.push_back(dynamic_cast<TPotControl*>(Logic->GetPotControls()->Add(InvalidIndex)));
        ASSERT_NE(Controls.back(), nullptr);
        Controls.back()->GetPot()->SetValue(Value);
        ASSERT_EQ(Controls.back()->GetPot()->GetKind(), Kind) << std::hex << Value;
    }

    uint32_t UnitID = 3;
    for (bool XML : {true, false}) {
        SCOPED_TRACE(XML ? "XML" : "JSON");
        const std::vector<uint8_t> UnitImage = XML ? WriteObject<TXMLFilter>(*Unit) : WriteObject<TJSONFilter>(*Unit);
        std::vector<std::vector<uint8_t>> Images;
        for (TPotControl* Control : Controls)
            Images.push_back(XML ? WriteObject<TXMLFilter>(*Control) : WriteObject<TJSONFilter>(*Control));
        // The unit goes: its controls' ids point nowhere until the unit read back brings them again.
        Unit->BeforeDelete();
        ASSERT_TRUE(Device->DeleteIOUnit(UnitID));
        EXPECT_EQ(Controls[0]->GetPot()->GetKind(), 0);
        auto* Read = dynamic_cast<TIOUnit*>(Device->GetIOUnits()->Add(InvalidIndex));
        ASSERT_NE(Read, nullptr);
        ASSERT_LT(XML ? ReadObject<TXMLFilter>(*Read, UnitImage) : ReadObject<TJSONFilter>(*Read, UnitImage),
                  bfrFirstError);
        EXPECT_EQ(Read->GetEncodersProvider().GetPotBase(), Base);
        Repair(Read);
        Unit = Read;
        UnitID = Read->GetID();
        Controls.clear();
        for (uint32_t Index = 0; Index < std::size(Pots); ++Index) {
            auto* Control = dynamic_cast<TPotControl*>(Logic->GetPotControls()->Add(InvalidIndex));
            ASSERT_NE(Control, nullptr);
            ASSERT_LT(XML ? ReadObject<TXMLFilter>(*Control, Images[Index])
                          : ReadObject<TJSONFilter>(*Control, Images[Index]),
                      bfrFirstError);
            EXPECT_EQ(Control->GetPot()->GetValue(), Pots[Index].first) << Index;
            EXPECT_EQ(Control->GetPot()->GetKind(), Pots[Index].second) << Index;
            Controls.push_back(Control);
        }
    }
}

} // namespace unitpottests
