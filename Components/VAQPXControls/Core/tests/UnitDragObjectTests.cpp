// Tests of the unit drag object: cursors and images, reset and assign, the connection checks and the name tables.
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace unitdragobjecttests {

using namespace EC_ns;
using Pxd_ns::IIOUnit;
using Pxd_ns::TUnitItemAddr;

namespace {

// A unit whose wires are a map from its port to the far unit.
class TWiredUnit : public IIOUnit {
public:
    explicit TWiredUnit(uint32_t ID) : FID(ID) {}
    uint32_t GetUnitBlockID() override { return FID; }
    uint32_t GetPartNumber() override { return 5; }
    uint32_t GetPartMode() override { return 1; }
    bool IsInitialising() override { return false; }
    uint16_t GetPortOf(IIOUnit* Remote) override {
        for (const auto& [Port, Unit] : Wires)
            if (Unit == Remote)
                return Port;
        return 0;
    }
    IIOUnit* GetConnectedUnit(uint16_t LocalPort) override {
        auto It = Wires.find(LocalPort);
        return It != Wires.end() ? It->second : nullptr;
    }
    std::map<uint16_t, IIOUnit*> Wires;

private:
    uint32_t FID;
};

// Units 1-3 listed; unit 4 is found by its id but is not in the list.
class TWiredDevice : public pxtest::TFakeDevice {
public:
    TWiredDevice() : TFakeDevice(nullptr) {
        A.Wires[3] = &B;
        B.Wires[1] = &A;
    }
    IIOUnit* GetIOUnitByID(uint32_t ID) override {
        for (TWiredUnit* Unit : {&A, &B, &C, &D})
            if (Unit->GetUnitBlockID() == ID)
                return Unit;
        return nullptr;
    }
    uint32_t GetIOUnitCount() override { return 3; }
    IIOUnit* GetIOUnitAt(uint32_t Index) override {
        const std::vector<IIOUnit*> Listed{&A, &B, &C};
        return Index < Listed.size() ? Listed[Index] : nullptr;
    }
    TWiredUnit A{1}, B{2}, C{3}, D{4};
};

} // namespace

TEST(UnitDragObject, CursorAndImages) {
    TVAQUnitDragCtrlObj Obj(nullptr, nullptr);
    EXPECT_EQ(Obj.GetDragCursor(true, 0, 0), -12);
    EXPECT_EQ(Obj.GetDragCursor(false, 5, 5), -13);
    // Without own images the object's default ones are shown and hidden.
    TUnitDragImages* Base = Obj.GetDragImages();
    Obj.ShowDragImage();
    EXPECT_TRUE(Base->IsVisible());
    Obj.HideDragImage();
    EXPECT_FALSE(Base->IsVisible());
    // With own images hiding leaves them shown.
    TUnitDragImages Own;
    Obj.SetDragImages(&Own);
    EXPECT_EQ(Obj.GetDragImages(), &Own);
    Obj.ShowDragImage();
    Obj.HideDragImage();
    EXPECT_TRUE(Own.IsVisible());
    EXPECT_FALSE(Base->IsVisible());
}

TEST(UnitDragObject, AssignCopiesByValueAndResetKeepsDeviceIds) {
    TVAQUnitDragCtrlObj Src(nullptr, nullptr), Copy(nullptr, nullptr);
    EXPECT_EQ(Src.ModeMask, -1);
    EXPECT_EQ(Src.SrcAddr, TUnitItemAddr());
    Src.SetSrcAddr({7, 10, 3});
    Src.SetDstAddr({7, 11, 4});
    Src.PartMode = 2;
    Src.SrcKind = 1;
    Src.DstKind = 1;
    Src.ModeMask = 0xF0;
    Src.EditType = uet_ConnectUnit;
    Src.EditResult = uer_Success;
    Src.TagFlag = 1;
    Src.Tag2 = 99;
    Copy.Assign(Src);
    Src.GetSrcAddr().UnitID = 55;
    Src.SetDstAddr({});
    EXPECT_EQ(Copy.SrcAddr, TUnitItemAddr(7, 10, 3));
    EXPECT_EQ(Copy.DstAddr, TUnitItemAddr(7, 11, 4));
    EXPECT_EQ(Copy.PartMode, 2u);
    EXPECT_EQ(Copy.ModeMask, 0xF0);
    EXPECT_EQ(Copy.EditType, uet_ConnectUnit);
    EXPECT_EQ(Copy.EditResult, uer_Success);
    EXPECT_EQ(Copy.TagFlag, 1);
    EXPECT_EQ(Copy.Tag2, 0) << "Tag2 is not copied";

    Copy.Tag2 = 3;
    Copy.AddDragSrcObj(nullptr);
    Copy.Reset();
    EXPECT_EQ(Copy.SrcAddr, TUnitItemAddr(7, 0, 0));
    EXPECT_EQ(Copy.DstAddr, TUnitItemAddr(7, 0, 0));
    EXPECT_EQ(Copy.ModeMask, -1);
    EXPECT_EQ(Copy.EditType, 0);
    EXPECT_EQ(Copy.EditResult, 0);
    EXPECT_EQ(Copy.PartMode, 0u);
    EXPECT_EQ(Copy.SrcKind + Copy.DstKind + Copy.TagFlag + Copy.Tag2, 0);
    EXPECT_EQ(Copy.Part, nullptr);

    Copy.EditResult = uer_Failed;
    Copy.SetReConnectAccept({1, 2, 3}, {1, 4, 5});
    EXPECT_EQ(Copy.EditType, uet_ReConnectUnitAccept);
    EXPECT_EQ(Copy.EditResult, uer_UnknownResult);
    EXPECT_EQ(Copy.DstAddr, TUnitItemAddr(1, 2, 3));
    EXPECT_EQ(Copy.SrcAddr, TUnitItemAddr(1, 4, 5));
    Copy.SetDisconnectAccept({1, 4, 5}, {1, 2, 3});
    EXPECT_EQ(Copy.EditType, uet_DisconnectUnitAccept);
    EXPECT_EQ(Copy.DstAddr, TUnitItemAddr(1, 4, 5));
}

TEST(UnitDragObject, ConnectionChecks) {
    TWiredDevice Device;
    struct TPortCase {
        TUnitItemAddr Addr;
        int32_t Result;
    };
    const TPortCase PortCases[] = {
        {{1, 0}, uerPortZero},         // port 0, the unit exists
        {{9, 1}, uer_ErrUnkownUnitID}, // no unit 9
        {{4, 1}, uer_UnknownResult},   // unit 4 is not in the list
        {{1, 3}, uer_Accepted},        // partner B
        {{1, 4}, uer_PortNotConnected}, {{0xFFFF, 0xFFFF}, uer_ErrUnkownUnitID},
    };
    for (const TPortCase& Case : PortCases)
        EXPECT_EQ(TVAQUnitDragCtrlObj::IsPortConnected(&Device, Case.Addr), Case.Result)
            << Case.Addr.UnitID << "," << Case.Addr.PortOrItem;
    EXPECT_EQ(TVAQUnitDragCtrlObj::IsPortConnected(nullptr, {1, 3}), uer_ErrUnkownUnitID);

    EXPECT_EQ(TVAQUnitDragCtrlObj::AreUnitsConnected(&Device, {1, 0}, {2, 0}), uer_UnitsConnctd);
    EXPECT_EQ(TVAQUnitDragCtrlObj::AreUnitsConnected(&Device, {1, 0}, {3, 0}), uer_UnitsNotConnctd);
    EXPECT_EQ(TVAQUnitDragCtrlObj::AreUnitsConnected(&Device, {1, 0}, {9, 0}), uer_ErrUnkownUnitID);
    EXPECT_EQ(TVAQUnitDragCtrlObj::AreUnitsConnected(&Device, {9, 0}, {1, 0}), uer_ErrUnkownUnitID);
}

TEST(UnitDragObject, NamesAndAForeignDragObject) {
    const char16_t* Types[] = {
        u"uet_Unkown",         u"uet_AddPartAccept",     u"uet_AddPart",         u"uet_AddConnectPartAccept",
        u"uet_AddConnectPart", u"uet_ConnectUnitAccept", u"uet_ConnectUnit",     u"uet_DisconnectUnitAccept",
        u"uet_DisconnectUnit", u"uet_AreUnitsConnected", u"uet_IsPortConnected", u"uet_ReConnectUnitAccept",
        u"uet_ReConnectUnit",  u"uet_SwapUnitsAccept",   u"uet_SwapUnits"};
    for (int32_t Value = 0; Value < 15; ++Value)
        EXPECT_EQ(UnitEditTypeName(Value), Types[Value]);
    const char16_t* Results[] = {u"uer_UnknownResult", u"uer_Accepted",        u"uer_NotAccepted",
                                 u"uer_Success",       u"uer_Failed",          u"uer_NoImpl",
                                 u"uer_InvalidSrc",    u"uer_UnitsNotConnctd", u"uer_UnitsConnctd",
                                 u"uer_ErrUnitUnkown", u"uer_ErrUnkownUnitID", u"uer_PortNotConnected",
                                 u"uer_PortConnected"};
    for (int32_t Value = 0; Value < 13; ++Value)
        EXPECT_EQ(UnitEditResultName(Value), Results[Value]);
    for (int32_t Unnamed : {-1, 15, 20, 24})
        EXPECT_EQ(UnitEditTypeName(Unnamed), u"");
    for (int32_t Unnamed : {-1, 13, 14})
        EXPECT_EQ(UnitEditResultName(Unnamed), u"");

    // A drag object of another class is refused with a line, not cast.
    vaqtest::TLogCapture Log{0x3504};
    TVAQEditCtrlDragObject Plain(nullptr, nullptr);
    TVAQUnitDragCtrlObj Unit(nullptr, nullptr);
    EXPECT_EQ(TVAQUnitDragCtrlObj::FromDragObject(&Plain, "Drop"), nullptr);
    EXPECT_EQ(TVAQUnitDragCtrlObj::FromDragObject(&Unit, "Drop"), &Unit);
    EXPECT_EQ(TVAQUnitDragCtrlObj::FromDragObject(nullptr, "Drop"), nullptr);
    EXPECT_EQ(Log.With(u"Drop - refused a drag object").size(), 1u);
}

} // namespace unitdragobjecttests
