// Tests of a unit's port connections and routing records: creation by class id, stored values, the bits of a
// connection's options, its change notice and duplicate connections in stored data.
#include "IOTestSupport.h"

#include "TestSupport/RecordingFilter.h"

namespace iounitrecordtests {

namespace {

using namespace iotest;

template <class T>
std::unique_ptr<T> Make(const TVAQClassID& ID) {
    TVAQClassInfo* Info = nullptr;
    IVAQClass* Made = GetClassBroker()->Create(&ID, nullptr, Info, 0);
    return std::unique_ptr<T>(dynamic_cast<T*>(Made));
}

std::vector<std::u16string> Recorded(IBlockObject& Object, int32_t State = bfsWriting,
                                     std::initializer_list<int64_t> Feed = {}) {
    vaqtest::TRecordingFilter Filter(State);
    Filter.feed.assign(Feed.begin(), Feed.end());
    Object.DoIOObject(&Filter);
    return Filter.calls;
}

using IORecords = IOUnitTest;

TEST_F(IORecords, ConnectionStreamsTwoWordsAndReadsTheFarEnd) {
    auto Connect = Make<TIOUnitPortConnect>(ClassID_TIOUnitPortConnect);
    ASSERT_NE(Connect, nullptr);
    EXPECT_EQ(Recorded(*Connect),
              (std::vector<std::u16string>{u"Begin Values id=1 option=0 large=0", u"  u32 Ident.Ident=0",
                                           u"  u32 Options=0", u"End option=0"}));
    Recorded(*Connect, bfsReading, {0x00050003, 0x80000007});
    EXPECT_EQ(Connect->GetRemoteUnitID(), 5);
    EXPECT_EQ(Connect->GetRemoteAddress(), TUnitItemAddr(5, 3));
    EXPECT_EQ(Connect->GetPropValue<uint32_t>(u"MappedPort"), 7u);
    EXPECT_EQ(Connect->GetPropValue<uint32_t>(u"Redundant"), 1u);
}

TEST_F(IORecords, OptionBitsTouchOnlyTheirOwnBits) {
    auto Connect = Make<TIOUnitPortConnect>(ClassID_TIOUnitPortConnect);
    Connect->SetPropValue(u"MappedPort", 0x1234);
    Connect->SetPropValue(u"Redundant", 1);
    EXPECT_EQ(Connect->GetOptions(), 0x80001234u);
    Connect->SetPropValue(u"AutoConnected", 1);
    Connect->SetPropValue(u"Extended", 1);
    EXPECT_EQ(Connect->GetOptions(), 0xE0001234u);
    Connect->SetPropValue(u"Redundant", 0);
    EXPECT_EQ(Connect->GetOptions(), 0x60001234u);
}

TEST_F(IORecords, SetConnectionTakesTheLocalPortAsIdAndTellsTheDevice) {
    TTestDevice Device(nullptr);
    TIOUnit* Unit = Device.AddUnit(2, IOCardType);
    auto* Connect = dynamic_cast<TIOUnitPortConnect*>(Unit->GetConnections()->Add(0xFFFFFFFF));
    ASSERT_NE(Connect, nullptr);
    Connect->SetConnection(1, 5, 3);
    Connect->SetConnection(4, 6, 2);
    EXPECT_EQ(Connect->GetID(), 4u);
    ASSERT_EQ(Device.Notices.size(), 2u);
    EXPECT_EQ(Device.Notices[1].Unit, static_cast<IIOUnit*>(Unit));
    EXPECT_EQ(Device.Notices[1].Old, TUnitItemAddr(5, 3));
    EXPECT_EQ(Device.Notices[1].New, TUnitItemAddr(6, 2));
    EXPECT_TRUE(TConnectsToUnit{6}(Connect));
    EXPECT_FALSE(TConnectsToUnit{5}(Connect));
}

TEST_F(IORecords, DuplicateConnectionIdsLoadAndTheFirstAnswers) {
    TIOUnit Unit(nullptr);
    Unit.SetTypeIDRaw(IOCardType);
    for (uint16_t Remote : {7, 8}) {
        auto* Connect = dynamic_cast<TIOUnitPortConnect*>(Unit.GetConnections()->Add(0xFFFFFFFF));
        Connect->SetConnection(1, Remote, 1);
    }
    // The second is stored with the first one's id, as a damaged or older file holds it.
    Unit.GetConnections()->GetByIndex(1)->SetID(1, 1);
    const std::vector<uint8_t> Bytes = WriteBinary(Unit);
    TIOUnit Copy(nullptr);
    EXPECT_LT(ReadBinary(Copy, Bytes), bfrFirstError);
    EXPECT_EQ(Copy.GetConnections()->Size(), 2u);
    ASSERT_NE(Copy.GetPortConnectionDirect(1), nullptr);
    EXPECT_EQ(Copy.GetPortConnectionDirect(1)->GetRemoteUnitID(), 7);
    EXPECT_EQ(Copy.GetPortConnectionDirect(2), nullptr);
}

TEST_F(IORecords, RoutingRecordsStreamTheirPropertiesInOrderAllZero) {
    auto Routing = Make<TIOUnitRouting>(ClassID_TIOUnitRouting);
    auto Addr = Make<TIOUnitRoutingAddr>(ClassID_TIOUnitRoutingAddr);
    ASSERT_NE(Routing, nullptr);
    ASSERT_NE(Addr, nullptr);
    auto Names = [](TPXObject& Object) {
        std::vector<std::u16string> Out;
        TObjectsList List;
        Object.ListProperties(List, false);
        for (const TListObject& Entry : List)
            Out.push_back(std::u16string(Entry.GetName().c_str()) + u"=" +
                          Object.GetPropText(std::u16string_view(Entry.GetName().c_str()), nullptr, u"").c_str());
        return Out;
    };
    EXPECT_EQ(Names(*Routing),
              (std::vector<std::u16string>{u"Count=0", u"AddrIn=0", u"AddrOut=0", u"PortIn=0", u"PortOut=0"}));
    EXPECT_EQ(Names(*Addr), (std::vector<std::u16string>{u"Count=0", u"Addr=0", u"AudioID=0", u"Port=0"}));

    Routing->SetPropValue(u"AddrOut", 0x1234);
    Addr->SetPropValue(u"AudioID", 0x12345678u);
    TIOUnit Unit(nullptr);
    Unit.SetTypeIDRaw(IOCardType);
    auto* Stored = dynamic_cast<TPXObject*>(Unit.GetRoutings()->Add(0xFFFFFFFF));
    auto* StoredAddr = dynamic_cast<TPXObject*>(Unit.GetRoutingAddrs()->Add(0xFFFFFFFF));
    Stored->SetPropValue(u"AddrOut", 0x1234);
    StoredAddr->SetPropValue(u"AudioID", 0x12345678u);
    TIOUnit Copy(nullptr);
    ASSERT_LT(ReadBinary(Copy, WriteBinary(Unit)), bfrFirstError);
    EXPECT_EQ(dynamic_cast<TPXObject*>(Copy.GetRoutings()->GetByIndex(0))->GetPropValue<uint32_t>(u"AddrOut"), 0x1234u);
    EXPECT_EQ(dynamic_cast<TPXObject*>(Copy.GetRoutingAddrs()->GetByIndex(0))->GetPropValue<uint32_t>(u"AudioID"),
              0x12345678u);
}

} // namespace

} // namespace iounitrecordtests
