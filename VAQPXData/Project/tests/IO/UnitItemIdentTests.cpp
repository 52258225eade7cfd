// Tests of the unit item address: the packed form, the ident's key, name, setters, comparison and copy.
#include "IOTestSupport.h"

namespace unititemidenttests {

namespace {

using namespace iotest;

TEST(UnitItemAddr, IsFivePackedBytesInFieldOrder) {
    const TUnitItemAddr Addr(9, 0x1234, 0x5678);
    const auto* Bytes = reinterpret_cast<const uint8_t*>(&Addr);
    EXPECT_EQ(Bytes[0], 0x78);
    EXPECT_EQ(Bytes[1], 0x56);
    EXPECT_EQ(Bytes[2], 0x34);
    EXPECT_EQ(Bytes[3], 0x12);
    EXPECT_EQ(Bytes[4], 9);
    EXPECT_EQ(TUnitItemAddr(5, 3).DeviceID, 0);
    EXPECT_EQ(TUnitItemAddr(5, 3).UnitAndPort(), 0x00050003u);
}

TEST(UnitItemIdent, NewIdentHasKeyZeroAndTheGenericName) {
    TBUnitItemIdent Ident;
    EXPECT_EQ(Ident.GetKey(), TUnitItemKey{});
    EXPECT_EQ(Ident.GetName(),
              Platform::Format(u"U(0) P/I(0) T(0) TBUID(0x%08x) RefCnt(1) parent(<NO Parent>)", Ident.GetSerial()));
}

TEST(UnitItemIdent, NamesPortsUnitsAndItemsWithDeviceAndReference) {
    TBUnitItemIdent Port(4, 2, 1, nullptr, 0, false);
    EXPECT_EQ(Port.GetName(),
              Platform::Format(u"U(4) P(2) TBUID(0x%08x) RefCnt(1) parent(<NO Parent>)", Port.GetSerial()));
    TBUnitItemIdent Unit(0x00040000u, 3, 1, nullptr, false);
    EXPECT_EQ(Unit.GetName(),
              Platform::Format(u"U(4) Dev(3) TBUID(0x%08x) RefCnt(1) parent(<NO Parent>)", Unit.GetSerial()));
    TBUnitItemIdent Item(4, 7, 4, nullptr, 0, false);
    EXPECT_EQ(Item.GetName(),
              Platform::Format(u"U(4) I(7) T(4) TBUID(0x%08x) RefCnt(1) parent(<NO Parent>)", Item.GetSerial()));

    Bo_ns::TVAQEditObjectDummy Parent(u"Card", 0, 0);
    Item.EditHook(static_cast<IVAQEditObject*>(&Parent));
    EXPECT_NE(Item.GetName().Pos(u"parent(Card)"), 0);
}

TEST(UnitItemIdent, TruthTableOfPortUnitAndItem) {
    struct TCase {
        uint16_t Unit, Port, Kind;
        bool IsPort, IsUnit, IsItem;
    } Cases[] = {
        {0, 0, 1, false, false, false}, {3, 0, 1, false, true, false},       {3, 2, 1, true, true, false},
        {0, 2, 1, false, false, false}, {3, 2, 2, false, false, true},       {3, 2, 8, false, false, true},
        {3, 0, 4, false, false, false}, {3, 0x8001, 4, false, false, false}, {3, 2, 16, false, false, false},
    };
    for (const TCase& C : Cases) {
        TBUnitItemIdent Ident(C.Unit, C.Port, C.Kind, nullptr, 0, false);
        SCOPED_TRACE(Ident.GetName().ToUtf8());
        EXPECT_EQ(Ident.IsPort(), C.IsPort);
        EXPECT_EQ(Ident.IsUnit(), C.IsUnit);
        EXPECT_EQ(Ident.IsItem(), C.IsItem);
    }
}

TEST(UnitItemIdent, SettersReportChangesAndKeepTheNameWhenNothingChanged) {
    TBUnitItemIdent Ident(4, 2, 5, nullptr, 0, false);
    // A port that was equal already still makes the ident a port.
    EXPECT_TRUE(Ident.SetPort(2));
    EXPECT_EQ(Ident.GetKind(), 1);
    EXPECT_FALSE(Ident.SetPort(2));

    const UnicodeString Before = Ident.GetName();
    EXPECT_FALSE(Ident.SetDeviceID(0));
    EXPECT_EQ(Ident.GetName(), Before);
    EXPECT_TRUE(Ident.SetDeviceID(7));
    EXPECT_NE(Ident.GetName(), Before);
    EXPECT_FALSE(Ident.SetKind(1));
    EXPECT_TRUE(Ident.SetUnitID(9));

    Ident.SetFromUnitAddr(TUnitItemAddr(2, 11, 12));
    EXPECT_EQ(Ident.GetKind(), 1);
    EXPECT_EQ(Ident.ToUnitAddr(), TUnitItemAddr(2, 11, 12));
}

TEST(UnitItemIdent, EqualityIgnoresReferenceAndTextAndCopyTakesEverything) {
    Bo_ns::TVAQEditObjectDummy Target(u"Lamp", 0, 0);
    TBUnitItemIdent A(4, 2, 1, &Target, 0, false);
    A.SetTravelText(u"text");
    TBUnitItemIdent B(4, 2, 1, nullptr, 0, false);
    EXPECT_TRUE(A.IsEqual(&B));
    EXPECT_TRUE(B.IsEqual(&A));
    EXPECT_EQ(A.GetRefObject(), &Target);
    EXPECT_NE(A.GetName().Pos(u"RefTBO/Cnt("), 0);
    EXPECT_NE(A.GetText().Pos(u" -> Lamp"), 0);

    B.CopyFrom(&A);
    EXPECT_EQ(B.GetRefObject(), &Target);
    EXPECT_EQ(B.GetTravelText(), u"text");
    EXPECT_TRUE(B.ReleaseRef());
    EXPECT_FALSE(B.ReleaseRef());
    B.SetKey(TUnitItemKey{0, 0, 1, 5, 6});
    EXPECT_FALSE(B.IsEqual(&A));

    // Another class copies nothing and is never equal.
    Bo_ns::TVAQEditObjectDummy Other(u"Other", 0, 0);
    TBUnitItemIdent C(1, 1, 1, nullptr, 0, false);
    const UnicodeString Name = C.GetName();
    C.CopyFrom(&Other);
    EXPECT_EQ(C.GetName(), Name);
    EXPECT_FALSE(C.IsEqual(&Other));
}

// The name is made when first asked, but from what held when the ident changed: a reference's label of that moment,
// a key set later, a name of the caller's own until the next change.
TEST(UnitItemIdent, TheNameShowsTheStateOfItsLastChange) {
    Bo_ns::TVAQEditObjectDummy Target(u"Lamp", 0, 0);
    TBUnitItemIdent Ident(4, 2, 1, &Target, 0, false);
    Target.SetLabel(u"Renamed");
    EXPECT_NE(Ident.GetName().Pos(u" - Lamp)"), 0);
    EXPECT_EQ(Ident.GetName().Pos(u"Renamed"), 0);

    Ident.SetKey(TUnitItemKey{5, 0, 1, 6, 0});
    const UnicodeString Keyed =
        Platform::Format(u"U(6) Dev(5) TBUID(0x%08x) RefCnt(1) parent(<NO Parent>)", Ident.GetSerial());
    EXPECT_EQ(Ident.GetNameObject().GetText(), Keyed);

    Ident.SetName(u"Own");
    EXPECT_EQ(Ident.GetName(), u"Own");
    EXPECT_EQ(Ident.GetText(), u"Own");
    EXPECT_TRUE(Ident.SetPort(3));
    EXPECT_EQ(Ident.GetText(),
              Platform::Format(u"U(6) P(3) Dev(5) TBUID(0x%08x) RefCnt(1) parent(<NO Parent>)", Ident.GetSerial()));
}

TEST(UnitItemIdent, KeyFromTwoWordsAndTheCloneThroughTheBroker) {
    TBUnitItemIdent Ident(0x00010003u, 0x00040002u);
    EXPECT_EQ(Ident.GetDeviceID(), 3);
    EXPECT_EQ(Ident.GetKind(), 1);
    EXPECT_EQ(Ident.GetUnitID(), 4);
    EXPECT_EQ(Ident.GetPortOrItem(), 2);
    std::unique_ptr<IVAQClass> Copy(Ident.Clone());
    auto* Clone = dynamic_cast<TBUnitItemIdent*>(Copy.get());
    ASSERT_NE(Clone, nullptr);
    EXPECT_TRUE(Clone->IsEqual(&Ident));
    EXPECT_NE(Clone->GetSerial(), Ident.GetSerial());
}

} // namespace

} // namespace unititemidenttests
