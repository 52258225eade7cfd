// Tests of the pots of a console's I/O unit: the unit's block of pot addresses in the device's space, the providers
// of its controls sharing it in the unit's own registry and in the device's, the pot ids that resolve to them, and
// what is left when the unit goes; a project saved as XML and as JSON keeps every pot number.
#include "VAQPXData/Project/tests/Devices/ConsoleNetTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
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
constexpr uint32_t InterfaceCardType = 6503;

// A card (I/O class 4) with two module pots and a main encoder, a card without any, and a card whose first and last
// encoders are of kind 2.
inline vaqtest::THWDefinitions UnitPotHardware() {
    const std::string Set = R"(<HARDWARE><DEFINES>
    <DEFINE type="PartType" Name="PotCard" Value="6501"/>
    <DEFINE type="PartType" Name="QuietCard" Value="6502"/>
    <DEFINE type="UnitClassType" Name="UPClass4" Value="4"/>
    <DEFINE type="EncoderType" Name="UPModule" Value="1"/>
    <DEFINE type="EncoderType" Name="UPMain" Value="20"/>
    <DEFINE type="PartType" Name="InterfaceCard" Value="6503"/>
    <DEFINE type="EncoderType" Name="UPInterface" Value="2"/>
  </DEFINES><PARTLIST>
    <PART typeid="6501" name="Pot Card" defaultlabel="PC" class="4"><PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="B">
        <ENCODER EncoderID="1" type="$UPModule" label="Gain"/>
        <ENCODER EncoderID="2" type="$UPMain" label="Main"/>
        <ENCODER EncoderID="3" type="$UPModule" text="Trim"/>
      </FUNCTIONBLOCK></PART>
    <PART typeid="6502" name="Quiet Card" defaultlabel="QC" class="4"><PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="B"/></PART>
    <PART typeid="6503" name="Interface Card" defaultlabel="IC" class="4"><PARTMODE ID="0" NAME="M" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="B">
        <ENCODER EncoderID="1" type="$UPInterface" label="Left"/>
        <ENCODER EncoderID="2" type="$UPModule" label="Gain"/>
        <ENCODER EncoderID="3" type="$UPInterface" label="Right"/>
      </FUNCTIONBLOCK></PART>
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

// ---- the list "ACI": the pots of the unit's providers of kind 2

namespace {

// The pot the device holds for the unit's encoder at the offset, made when there is none yet.
IBlockObject* PotOfEncoder(TIOUnit* Unit, uint32_t Offset) {
    IPotProviderID* Provider = Unit->GetEncoderPot(Offset);
    IEncoder* Pot = Provider != nullptr ? Provider->GetOrInsertEncoder(u"", true) : nullptr;
    return Pot != nullptr ? dynamic_cast<IBlockObject*>(Pot) : nullptr;
}

} // namespace

TEST_F(UnitPots, TheACIListShowsThePotsOfTheKindTwoProvidersAndHoldsNone) {
    if (Device->GetAudio() == nullptr)
        Device->CreateConsoleChildren();
    TIOUnit* Unit = Add(InterfaceCardType, 5, u"Desk");
    ASSERT_NE(Unit, nullptr);
    TBOVecWrapACIPots* View = Unit->GetACIPots();
    EXPECT_EQ(View->GetID(), 16u);
    EXPECT_EQ(View->Size(), 0u);
    EXPECT_EQ(View->GetByIndex(0), nullptr);
    Repair(Unit);
    ASSERT_EQ(Unit->GetEncoderAddressCount(), 3u);
    EXPECT_EQ(View->Size(), 2u);
    EXPECT_EQ(View->GetByIndex(0), nullptr) << "no pot at the address yet";

    IBlockObject* Left = PotOfEncoder(Unit, 0);
    IBlockObject* Gain = PotOfEncoder(Unit, 1);
    IBlockObject* Right = PotOfEncoder(Unit, 2);
    ASSERT_NE(Left, nullptr);
    ASSERT_NE(Gain, nullptr);
    ASSERT_NE(Right, nullptr);
    struct TCase {
        const char* Name;
        IBlockObject* Got;
        IBlockObject* Expected;
    };
    const TCase Cases[] = {
        {"index 0", View->GetByIndex(0), Left},
        {"index 1: the next of kind 2", View->GetByIndex(1), Right},
        {"index past the kind", View->GetByIndex(2), nullptr},
        {"index past int32", View->GetByIndex(0x80000000u), nullptr},
        {"typed", (*View)[1] != nullptr ? (*View)[1]->AsBlockObject() : nullptr, Right},
        {"id: the encoder at the offset, of any kind", View->GetByID(1), Gain},
        {"id 2", View->GetByID(2), Right},
        {"id past the encoders", View->GetByID(3), nullptr},
        {"id past the offsets", View->GetByID(0x10000), nullptr},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Case.Got, Case.Expected) << Case.Name;
    EXPECT_EQ(View->GetIndexOf(Right), 1);
    EXPECT_EQ(View->GetIndexOf(Gain), -1);
    EXPECT_EQ(View->GetIndexByID(0), 0);

    // Nothing goes in or out through the view; the pots stay with the device.
    IBOBaseVector* Pots = Device->GetDeviceAudio()->GetPots();
    EXPECT_EQ(View->Add(InvalidIndex), nullptr);
    View->Delete(Left);
    View->Delete(0u);
    View->DeleteByID(2);
    View->Resize(0);
    EXPECT_EQ(View->Size(), 2u);
    EXPECT_EQ(Pots->GetByID(Unit->GetEncoderPot(0)->GetPotAddr()), Left);
    EXPECT_EQ(View->GetByIndex(1), Right);

    // The unit's encoder update takes providers out and brings them back.
    Unit->RemoveEncoder(0);
    EXPECT_EQ(View->Size(), 1u);
    EXPECT_EQ(View->GetByIndex(0), Right);
    EXPECT_EQ(View->GetByID(0), nullptr);
    Unit->UpdateEncoder(Unit->GetPartInfo(), 0, 0);
    EXPECT_EQ(View->Size(), 2u);
    EXPECT_EQ(View->GetByIndex(0), Left) << "the device's pot at the address again";

    // The unit goes first: the pots it showed are still the device's.
    const uint32_t PotCount = Pots->Size();
    Unit->BeforeDelete();
    ASSERT_TRUE(Device->DeleteIOUnit(5));
    EXPECT_EQ(Pots->Size(), PotCount);
}

// The view stores what an empty list stores: a unit showing pots writes, reads and writes again the same bytes in
// every format, the read brings no pots into the view, and a stored list read into the view is dropped.
TEST_F(UnitPots, TheACIListLeavesTheStoredBytesAsTheyWere) {
    if (Device->GetAudio() == nullptr)
        Device->CreateConsoleChildren();
    TIOUnit* Unit = Add(InterfaceCardType, 5, u"Desk");
    ASSERT_NE(Unit, nullptr);
    Repair(Unit);
    IBlockObject* Left = PotOfEncoder(Unit, 0);
    ASSERT_NE(Left, nullptr);
    ASSERT_NE(PotOfEncoder(Unit, 2), nullptr);
    ASSERT_EQ(Unit->GetACIPots()->GetByIndex(0), Left);

    enum class TFormat { Binary32, XML, JSON };
    auto Write = [](TFormat Format, IBlockObject& Object) {
        switch (Format) {
        case TFormat::Binary32:
            return WriteObject<TBinaryFilter32>(Object);
        case TFormat::XML:
            return WriteObject<TXMLFilter>(Object);
        default:
            return WriteObject<TJSONFilter>(Object);
        }
    };
    auto Read = [](TFormat Format, IBlockObject& Object, const std::vector<uint8_t>& Image) {
        switch (Format) {
        case TFormat::Binary32:
            return ReadObject<TBinaryFilter32>(Object, Image);
        case TFormat::XML:
            return ReadObject<TXMLFilter>(Object, Image);
        default:
            return ReadObject<TJSONFilter>(Object, Image);
        }
    };
    uint32_t UnitID = 5;
    for (TFormat Format : {TFormat::Binary32, TFormat::XML, TFormat::JSON}) {
        SCOPED_TRACE(static_cast<int>(Format));
        const std::vector<uint8_t> Image = Write(Format, *Unit);
        if (Format != TFormat::Binary32) {
            const std::string Text(Image.begin(), Image.end());
            EXPECT_EQ(Text.find("ACI"), std::string::npos);
        }
        Unit->BeforeDelete();
        ASSERT_TRUE(Device->DeleteIOUnit(UnitID));
        auto* Back = dynamic_cast<TIOUnit*>(Device->GetIOUnits()->Add(InvalidIndex));
        ASSERT_NE(Back, nullptr);
        ASSERT_LT(Read(Format, *Back, Image), bfrFirstError);
        EXPECT_EQ(Back->GetACIPots()->Size(), 0u) << "providers come with the encoder repair, not from the stream";
        Repair(Back);
        EXPECT_EQ(Back->GetACIPots()->Size(), 2u);
        EXPECT_EQ(Back->GetACIPots()->GetByIndex(0), Left);
        EXPECT_EQ(Write(Format, *Back), Image);
        Unit = Back;
        UnitID = Back->GetID();
    }

    // A stored list of one pot, read into the view: the pot is dropped, the view still shows the providers'.
    TPXObjectVec Stored(FindPXClassID("TPot"), Device, 16, u"ACI", 0);
    const std::vector<uint8_t> EmptyImage = WriteObject<TBinaryFilter32>(Stored);
    ASSERT_NE(Stored.Add(InvalidIndex), nullptr);
    const std::vector<uint8_t> StoredImage = WriteObject<TBinaryFilter32>(Stored);
    ASSERT_NE(StoredImage, EmptyImage);
    ASSERT_LT(ReadObject<TBinaryFilter32>(*Unit->GetACIPots(), StoredImage), bfrFirstError);
    EXPECT_EQ(Unit->GetACIPots()->Size(), 2u);
    EXPECT_EQ(Unit->GetACIPots()->GetByIndex(0), Left);
    EXPECT_EQ(WriteObject<TBinaryFilter32>(*Unit->GetACIPots()), EmptyImage);
}

TEST_F(UnitPots, TheACIListFollowsAnUndoneEncoderChange) {
    if (Device->GetAudio() == nullptr)
        Device->CreateConsoleChildren();
    TIOUnit* Unit = Add(InterfaceCardType, 5, u"Desk");
    ASSERT_NE(Unit, nullptr);
    Repair(Unit);
    TBOVecWrapACIPots* View = Unit->GetACIPots();
    IUndoManager* Undo = Root->GetUndoManager();
    Undo->BeginEdit();
    IBlockObject* Right = PotOfEncoder(Unit, 2);
    Undo->EndEdit(u"Insert Pot");
    ASSERT_NE(Right, nullptr);
    ASSERT_EQ(View->GetByIndex(1), Right);
    ASSERT_TRUE(Undo->Undo());
    EXPECT_EQ(View->Size(), 2u);
    EXPECT_EQ(View->GetByIndex(1), nullptr) << "the pot the undo took away is not shown";
    EXPECT_EQ(View->GetByID(2), nullptr);
}

} // namespace unitpottests
