// Tests of the unit's stored form: the values and their order, the children, reading unknown parts and old key
// carriers, the mode bits of a read unit, the after-load procedures and the round trips through every form.
#include "IOTestSupport.h"

#include "TestSupport/RecordingFilter.h"
#include "TestSupport/TestWatchdog.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace iounitstreamtests {

namespace {

using namespace iotest;

std::vector<std::u16string> Recorded(IBlockObject& Object, uint32_t Flags = 0) {
    vaqtest::TRecordingFilter Filter(bfsWriting, Flags);
    Object.DoIOObject(&Filter);
    return Filter.calls;
}

std::string Joined(const std::vector<std::u16string>& Calls) {
    std::string Text;
    for (const std::u16string& Call : Calls)
        Text += UnicodeString(Call.c_str()).ToUtf8() + "\n";
    return Text;
}

// A unit of the part with one child of every kind built so far.
void Fill(TIOUnit& Unit, uint32_t Type) {
    Unit.SetTypeIDRaw(Type);
    Unit.SetModeBitsRaw(1);
    Unit.GetOwnLabel().SetText(u"Unit \u00e9");
    Unit.GetLocation().SetText(u"B");
    Unit.SetPropValue(u"MaxLevelIn", -9);
    Unit.SetPropValue(u"ComponentID", 3);
    Unit.SetPropValue(u"FEBInternal", 1);
    Unit.GetKeyCarrier()->GetKeysProviderID()->SetBase(0x21, false, false);
    dynamic_cast<IIOUnitPortConnect*>(Unit.GetConnections()->Add(0xFFFFFFFF))->SetConnection(1, 4, 2);
    dynamic_cast<TPXObject*>(Unit.GetRoutings()->Add(0xFFFFFFFF))->SetPropValue(u"Count", 8);
    dynamic_cast<TPXObject*>(Unit.GetRoutingAddrs()->Add(0xFFFFFFFF))->SetPropValue(u"AudioID", 77);
    Unit.GetDisplays()->Add(0xFFFFFFFF);
    Unit.GetFaderEncoders()->Add(0xFFFFFFFF);
    dynamic_cast<TPXObject*>(Unit.GetGPIs()->Add(0xFFFFFFFF))->GetOwnLabel().SetText(u"In");
    dynamic_cast<TPXObject*>(Unit.GetGPOs()->Add(0xFFFFFFFF))->SetPropValue(u"SendTrap", 1);
    Unit.GetSubUnits()->Resize(2, 9);
    Unit.GetComponents()->Resize(1, 12);
    Unit.GetPropertyData()->Resize(3, 0xA5);
    TInterfaceName Name;
    Name.SetAsText(u"0x0003 Monitor");
    Unit.GetInterfaceNames()->Insert(0xFFFFFFFF, Name);
}

using IOUnitStream = IOUnitTest;

// The lines of the recording on the top level (children and values not indented further).
std::vector<std::u16string> TopLevel(const std::vector<std::u16string>& Calls) {
    std::vector<std::u16string> Out;
    int Depth = 0;
    for (const std::u16string& Call : Calls) {
        if (Call.rfind(u"BO ", 0) == 0 && Depth++ == 0)
            Out.push_back(Call);
        else if (Call == u"}")
            --Depth;
    }
    return Out;
}

std::vector<std::u16string> ValuesOf(const std::vector<std::u16string>& Calls) {
    std::vector<std::u16string> Out;
    for (const std::u16string& Call : Calls)
        if (Call.rfind(u"  ", 0) == 0)
            Out.push_back(Call.substr(2));
        else if (!Out.empty())
            break;
    return Out;
}

TEST_F(IOUnitStream, ValuesThenCarrierThenChildrenInOrder) {
    TIOUnit Unit(nullptr);
    Fill(Unit, FaderModuleType);
    const std::vector<std::u16string> Calls = Recorded(Unit);
    EXPECT_EQ(Calls.front(), u"Begin Values id=1 option=0 large=0");
    EXPECT_EQ(ValuesOf(Calls), (std::vector<std::u16string>{u"u32 TypeID=783",
                                                            u"u32 ModeBits=1",
                                                            u"u16 ChildId=0",
                                                            u"value Description",
                                                            u"value Location",
                                                            u"u8 MixerID=255",
                                                            u"u16 DefaultUnitId=0",
                                                            u"u8 PFaderOffset=252",
                                                            u"value AccessGroup",
                                                            u"u16 MetaUnitId=0",
                                                            u"u16 KeysProviderID=33",
                                                            u"u16 EncodersProviderID=0",
                                                            u"u16 KeysPerStrip=4",
                                                            u"u16 DisplaysPerStrip=2",
                                                            u"u16 EncodersPerStrip=2",
                                                            u"u16 MetaKeyOffset=0",
                                                            u"u16 MetaDisplayOffset=0",
                                                            u"u16 MetaEncoderOffset=0",
                                                            u"u8 FEBInternal=1",
                                                            u"u16 FMaxLevels=247",
                                                            u"u16 ComponentID=3",
                                                            u"u16 PackageID=0",
                                                            u"u8 Options=0",
                                                            u"value TFTGroup",
                                                            u"value AccessView",
                                                            u"value DefaultView",
                                                            u"value LocationID",
                                                            u"u8 KeyCarrierMode=0",
                                                            u"u16 FMaxLevels_3_4=0"}))
        << Joined(Calls);
    EXPECT_EQ(TopLevel(Calls),
              (std::vector<std::u16string>{
                  u"BO FKeyCarrier id=18 {", u"BO &APIDs id=0 {", u"BO &Channels id=0 {", u"BO &SubUnits id=0 {",
                  u"BO &Connects id=0 {", u"BO Keys id=0 {", u"BO &Routings id=0 {", u"BO &RoutingAddrs id=0 {",
                  u"BO &Displays id=0 {", u"BO &FaderEncoders id=0 {", u"BO &GPIs id=0 {", u"BO &GPOs id=0 {",
                  u"BO &InterfaceNames id=0 {", u"BO &PropertyData id=0 {", u"BO &Components id=0 {"}));
    // The children stream under their own block ids, the ACI pots never.
    const std::vector<std::pair<IBlockObject*, uint32_t>> IDs{{Unit.GetAudioProviders(), 128},
                                                              {Unit.GetChannels(), 4},
                                                              {Unit.GetSubUnits(), 5},
                                                              {Unit.GetConnections(), 6},
                                                              {Unit.GetKeyCarrier()->GetKeys(), 2},
                                                              {Unit.GetRoutings(), 7},
                                                              {Unit.GetRoutingAddrs(), 8},
                                                              {Unit.GetDisplays(), 9},
                                                              {Unit.GetFaderEncoders(), 10},
                                                              {Unit.GetGPIs(), 11},
                                                              {Unit.GetGPOs(), 12},
                                                              {Unit.GetInterfaceNames(), 13},
                                                              {Unit.GetPropertyData(), 14},
                                                              {Unit.GetComponents(), 15}};
    for (auto [Child, ID] : IDs)
        EXPECT_EQ(Child->GetID(), ID);
}

TEST_F(IOUnitStream, FilterFlagsLeaveOutStripCountsAndChildren) {
    TIOUnit Unit(nullptr);
    Fill(Unit, FaderModuleType);
    for (uint32_t Flags : {0x400u, 0x800u}) {
        SCOPED_TRACE(Flags);
        const std::vector<std::u16string> Calls = Recorded(Unit, Flags);
        const std::vector<std::u16string> Values = ValuesOf(Calls);
        for (const char16_t* Count : {u"u16 KeysPerStrip=0", u"u16 DisplaysPerStrip=0", u"u16 EncodersPerStrip=0"})
            EXPECT_NE(std::find(Values.begin(), Values.end(), Count), Values.end()) << Joined(Calls);
        EXPECT_EQ(TopLevel(Calls).size(), Flags == 0x800u ? 0u : 15u);
    }
}

TEST_F(IOUnitStream, AnUnknownPartStopsAfterItsValues) {
    TIOUnit Unit(nullptr);
    Fill(Unit, 4242);
    const std::vector<uint8_t> Bytes = WriteBinary(Unit);
    TIOUnit Copy(nullptr);
    EXPECT_EQ(ReadBinary(Copy, Bytes), 1011);
    EXPECT_EQ(Copy.GetTypeID(), 4242u);
    EXPECT_EQ(Copy.GetOwnLabel().GetText(), u"Unit \u00e9");
    EXPECT_EQ(Copy.GetPropValue<uint32_t>(u"ComponentID"), 3u);
    EXPECT_EQ(Copy.GetKeyCarrier()->GetKeysProviderID()->GetLogicBase(), 0x21);
    EXPECT_EQ(Copy.GetGPIs()->Size(), 0u);
    EXPECT_EQ(Copy.GetConnections()->Size(), 0u);
    EXPECT_EQ(Copy.GetSubUnits()->Size(), 0u);
}

TEST_F(IOUnitStream, ModeBitsZeroTakeTheDefaultModeBitWhenItCanBeShifted) {
    TIOUnit Unit(nullptr);
    Fill(Unit, IOCardType);
    Unit.SetModeBitsRaw(0);
    const std::vector<uint8_t> Bytes = WriteBinary(Unit);
    const struct {
        int32_t Bit;
        uint32_t ModeBits;
    } Cases[] = {{0, 1u}, {5, 32u}, {31, 0x80000000u}, {32, 0u}, {40, 0u}, {-1, 0u}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Bit);
        SetDefaultModeBit(C.Bit);
        TIOUnit Copy(nullptr);
        EXPECT_LT(ReadBinary(Copy, Bytes), bfrFirstError);
        EXPECT_EQ(Copy.GetModeBits(), C.ModeBits);
        // The children are read all the same.
        EXPECT_EQ(Copy.GetGPIs()->Size(), 1u);
    }
    // Stored mode bits stay.
    SetDefaultModeBit(3);
    Unit.SetModeBitsRaw(6);
    TIOUnit Copy(nullptr);
    ASSERT_LT(ReadBinary(Copy, WriteBinary(Unit)), bfrFirstError);
    EXPECT_EQ(Copy.GetModeBits(), 6u);
}

TEST_F(IOUnitStream, AfterLoadProceduresOnlyForData10120UpTo102) {
    TIOUnit Unit(nullptr);
    Fill(Unit, FaderModuleType);
    const struct {
        uint32_t Version;
        size_t Procs;
    } Cases[] = {{0x0A010100, 0}, {0x0A010200, 2}, {0x0A010500, 2}, {0x0A020000, 0}, {0x0A01FFFF, 0}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Version);
        const TBlockFilterVersion Version(C.Version, 0x08020400, 0x08020400, 0x08020400);
        const std::vector<uint8_t> Bytes = WriteBinary(Unit, 0, &Version);
        TIOTestProject Project;
        auto* Copy = new TIOUnit(&Project);
        // A version of another preview is refused and registers nothing either.
        const int16_t Code = ReadBinary(*Copy, Bytes);
        EXPECT_EQ(Code >= bfrFirstError, C.Version == 0x0A01FFFF) << Code;
        EXPECT_EQ(Project.Procs.size(), C.Procs);
        for (const TIOTestProject::TProc& Proc : Project.Procs) {
            EXPECT_EQ(Proc.Key, 0x0A020000u);
            EXPECT_EQ(Proc.Object, static_cast<void*>(Copy));
            Proc.Code(Proc.Object, nullptr);
        }
        // A procedure of a unit that went before the run does nothing.
        delete Copy;
        for (const TIOTestProject::TProc& Proc : Project.Procs)
            Proc.Code(Proc.Object, nullptr);
    }
}

TEST_F(IOUnitStream, RoundTripsThroughEveryFormByteForByte) {
    TTestDevice Device(nullptr);
    TIOUnit* Unit = Device.AddUnit(4, FaderModuleType);
    Fill(*Unit, FaderModuleType);
    const std::vector<uint8_t> Bytes = WriteBinary(*Unit);
    TIOUnit FromBinary(nullptr);
    ASSERT_LT(ReadBinary(FromBinary, Bytes), bfrFirstError);
    EXPECT_EQ(WriteBinary(FromBinary), Bytes);

    TIOUnit FromXML(nullptr);
    ASSERT_LT(ThroughText<TXMLFilter>(FromBinary, FromXML), bfrFirstError);
    EXPECT_EQ(WriteBinary(FromXML), Bytes);
    TIOUnit FromJSON(nullptr);
    ASSERT_LT(ThroughText<TJSONFilter>(FromBinary, FromJSON), bfrFirstError);
    EXPECT_EQ(WriteBinary(FromJSON), Bytes);
    EXPECT_EQ(FromJSON.GetKeyCarrier()->GetKeysProviderID()->GetLogicBase(), 0x21);
    EXPECT_EQ(FromJSON.GetInterfaceNames()->Size(), 1u);
}

TEST_F(IOUnitStream, TextFormsReadACarrierStoredUnderTheOldId) {
    TIOUnit Unit(nullptr);
    Fill(Unit, FaderModuleType);
    InitProjectFileVersion();
    TBlockFilterVersion Version = ProjectFileVersion;
    Platform::TMemoryStream Text;
    {
        TXMLFilter Writer(&Text, bffNoJobs, &Version);
        ASSERT_LT(Writer.Write(u"IOUNIT", &Unit), bfrFirstError);
    }
    // The carrier's block id 18 becomes 17, as older versions stored it.
    std::u16string Xml(static_cast<const char16_t*>(Text.Memory()), static_cast<size_t>(Text.Size()) / 2);
    const size_t Carrier = Xml.find(u"<FKeyCarrier>");
    ASSERT_NE(Carrier, std::u16string::npos);
    const size_t ID = Xml.find(u"0x00000012", Carrier);
    ASSERT_NE(ID, std::u16string::npos);
    Xml.replace(ID, 10, u"0x00000011");
    Platform::TMemoryStream Old;
    Old.Write(Xml.data(), static_cast<int64_t>(Xml.size() * 2));
    Old.SetPosition(0);
    TIOUnit Copy(nullptr);
    Copy.GetKeyCarrier()->GetKeysProviderID()->SetBase(0, false, false);
    TXMLFilter Reader(&Old, bffNoJobs, &Version);
    ASSERT_LT(Reader.Read(u"IOUNIT", &Copy, false), bfrFirstError);
    ASSERT_NE(Copy.GetKeyCarrier(), nullptr);
    EXPECT_EQ(Copy.GetKeyCarrier()->GetID(), 18u);
    EXPECT_EQ(Copy.GetKeyCarrier()->GetKeysProviderID()->GetLogicBase(), 0x21);
    EXPECT_EQ(WriteBinary(Copy), WriteBinary(Unit));
}

TEST_F(IOUnitStream, TruncationAtEveryOffsetEndsInACode) {
    vaqtest::TWatchdog Watchdog(std::chrono::seconds(120));
    TIOUnit Unit(nullptr);
    Fill(Unit, FaderModuleType);
    const std::vector<uint8_t> Bytes = WriteBinary(Unit);
    for (size_t Size = 0; Size < Bytes.size(); ++Size) {
        TIOUnit Copy(nullptr);
        const int16_t Code = ReadBinary(Copy, std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Size));
        EXPECT_GE(Code, bfrFirstError) << "cut at " << Size;
    }
}

TEST_F(IOUnitStream, OddValuesLoadAsStated) {
    TIOUnit Unit(nullptr);
    Fill(Unit, IOCardType);
    Unit.SetID(6, 0);
    // Far ends naming a missing unit, unit 0 and the unit itself; a second connection of port 1.
    for (auto [Port, Remote] : {std::pair{1, 99}, std::pair{2, 0}, std::pair{3, 6}, std::pair{1, 5}})
        dynamic_cast<IIOUnitPortConnect*>(Unit.GetConnections()->Add(0xFFFFFFFF))
            ->SetConnection(static_cast<uint16_t>(Port), static_cast<uint16_t>(Remote), 1);
    TInterfaceName Long;
    Long.SetAsText(u"0x0004 Seventeen characters!");
    Unit.GetInterfaceNames()->Insert(0xFFFFFFFF, Long);
    Unit.GetLocation().SetText(u"CD");
    dynamic_cast<TPXObject*>(Unit.GetGPOs()->GetByIndex(0))
        ->SetPropData(u"Source", TVAQPropertyData(UnicodeString(u"0x7FFF1234")));
    TIOUnit Copy(nullptr);
    ASSERT_LT(ReadBinary(Copy, WriteBinary(Unit)), bfrFirstError);
    EXPECT_EQ(Copy.GetConnections()->Size(), 5u);
    EXPECT_EQ(Copy.GetPortConnectionDirect(2)->GetRemoteUnitID(), 0);
    EXPECT_EQ(Copy.GetPortConnectionDirect(3)->GetRemoteUnitID(), 6);
    EXPECT_EQ(Copy.GetLocation().GetText(), u"C");
    ASSERT_EQ(Copy.GetInterfaceNames()->Size(), 2u);
    EXPECT_EQ((*Copy.GetInterfaceNames())[1].GetText().Length(), 16);
}

TEST_F(IOUnitStream, AChildOfAnUnregisteredClassEndsInACode) {
    TIOUnit Unit(nullptr);
    Fill(Unit, IOCardType);
    const std::vector<uint8_t> Bytes = WriteBinary(Unit);
    GetClassBroker()->Unregister(&ClassID_TDisplay);
    TIOUnit Copy(nullptr);
    const int16_t Code = ReadBinary(Copy, Bytes);
    GetClassBroker()->Register(&ClassID_TDisplay, &TDisplay::Create, TDisplay::ClassName);
    EXPECT_TRUE(Code >= bfrFirstError || Copy.GetDisplays()->Size() == 0u) << Code;
    EXPECT_EQ(Copy.GetTypeID(), IOCardType);
}

} // namespace

} // namespace iounitstreamtests
