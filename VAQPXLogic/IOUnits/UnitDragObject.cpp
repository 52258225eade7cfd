// TVAQUnitDragCtrlObj: the names of the edit types and results, reset and copy, and the connection answers.
#include "VAQPXLogic/IOUnits/UnitDragObject.h"

#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <array>
#include <typeinfo>

namespace EC_ns {

namespace {

constexpr uint32_t kUnitDragWarn = 0x403;

constexpr std::array<const char16_t*, 15> kUnitEditTypeNames = {
    u"uet_Unkown",         u"uet_AddPartAccept",     u"uet_AddPart",         u"uet_AddConnectPartAccept",
    u"uet_AddConnectPart", u"uet_ConnectUnitAccept", u"uet_ConnectUnit",     u"uet_DisconnectUnitAccept",
    u"uet_DisconnectUnit", u"uet_AreUnitsConnected", u"uet_IsPortConnected", u"uet_ReConnectUnitAccept",
    u"uet_ReConnectUnit",  u"uet_SwapUnitsAccept",   u"uet_SwapUnits",
};

constexpr std::array<const char16_t*, 13> kUnitEditResultNames = {
    u"uer_UnknownResult",   u"uer_Accepted",         u"uer_NotAccepted",     u"uer_Success",      u"uer_Failed",
    u"uer_NoImpl",          u"uer_InvalidSrc",       u"uer_UnitsNotConnctd", u"uer_UnitsConnctd", u"uer_ErrUnitUnkown",
    u"uer_ErrUnkownUnitID", u"uer_PortNotConnected", u"uer_PortConnected",
};

template <size_t N>
UnicodeString UnitDragNameOf(const std::array<const char16_t*, N>& Names, int32_t Value) {
    if (Value < 0 || static_cast<size_t>(Value) >= N)
        return UnicodeString();
    return UnicodeString(Names[static_cast<size_t>(Value)]);
}

// Whether the unit is one of the device's listed units.
bool UnitDragIsListed(Pxd_ns::IBaseDevice* Device, Pxd_ns::IIOUnit* Unit) {
    const uint32_t Count = Device->GetIOUnitCount();
    for (uint32_t Index = 0; Index < Count; ++Index)
        if (Device->GetIOUnitAt(Index) == Unit)
            return true;
    return false;
}

} // namespace

UnicodeString UnitEditTypeName(int32_t Type) {
    return UnitDragNameOf(kUnitEditTypeNames, Type);
}
UnicodeString UnitEditResultName(int32_t Result) {
    return UnitDragNameOf(kUnitEditResultNames, Result);
}

TVAQUnitDragCtrlObj::TVAQUnitDragCtrlObj(TVAQViewControl* Control, TVAQEditControllerBase* Source)
    : TVAQEditCtrlDragObject(Control, Source) {}

TVAQUnitDragCtrlObj::~TVAQUnitDragCtrlObj() {
    Part = nullptr;
}

int32_t TVAQUnitDragCtrlObj::GetDragCursor(bool Accepted, int32_t, int32_t) const noexcept {
    return Accepted ? UnitDragCursorAccepted : UnitDragCursorNoDrop;
}

void TVAQUnitDragCtrlObj::HideDragImage() {
    if (DragImages == nullptr)
        FBaseImages.HideDragImage();
}

void TVAQUnitDragCtrlObj::ResetUnitFields() noexcept {
    Part = nullptr;
    PartMode = 0;
    SrcAddr = Pxd_ns::TUnitItemAddr(SrcAddr.DeviceID, 0, 0);
    DstAddr = Pxd_ns::TUnitItemAddr(DstAddr.DeviceID, 0, 0);
    SrcKind = 0;
    DstKind = 0;
    ModeMask = -1;
    EditType = uet_Unkown;
    EditResult = uer_UnknownResult;
    TagFlag = 0;
    Tag2 = 0;
}

void TVAQUnitDragCtrlObj::Reset() {
    TVAQEditCtrlDragObject::Reset();
    ResetUnitFields();
}

void TVAQUnitDragCtrlObj::Assign(const TVAQUnitDragCtrlObj& Other) {
    if (&Other == this)
        return;
    Part = Other.Part;
    PartMode = Other.PartMode;
    SrcAddr = Other.SrcAddr;
    DstAddr = Other.DstAddr;
    SrcKind = Other.SrcKind;
    DstKind = Other.DstKind;
    ModeMask = Other.ModeMask;
    EditType = Other.EditType;
    EditResult = Other.EditResult;
    TagFlag = Other.TagFlag;
}

void TVAQUnitDragCtrlObj::SetReConnectAccept(const Pxd_ns::TUnitItemAddr& Dst, const Pxd_ns::TUnitItemAddr& Src) {
    EditResult = uer_UnknownResult;
    DstAddr = Dst;
    SrcAddr = Src;
    EditType = uet_ReConnectUnitAccept;
}

void TVAQUnitDragCtrlObj::SetDisconnectAccept(const Pxd_ns::TUnitItemAddr& Dst, const Pxd_ns::TUnitItemAddr& Src) {
    EditResult = uer_UnknownResult;
    DstAddr = Dst;
    SrcAddr = Src;
    EditType = uet_DisconnectUnitAccept;
}

int32_t TVAQUnitDragCtrlObj::AreUnitsConnected(Pxd_ns::IBaseDevice* Device, const Pxd_ns::TUnitItemAddr& Src,
                                               const Pxd_ns::TUnitItemAddr& Dst) {
    Pxd_ns::IIOUnit* Source = Device != nullptr ? Device->GetIOUnitByID(Src.UnitID) : nullptr;
    Pxd_ns::IIOUnit* Dest = Device != nullptr ? Device->GetIOUnitByID(Dst.UnitID) : nullptr;
    if (Source == nullptr || Dest == nullptr)
        return uer_ErrUnkownUnitID;
    return Source->GetPortOf(Dest) != 0 ? uer_UnitsConnctd : uer_UnitsNotConnctd;
}

int32_t TVAQUnitDragCtrlObj::IsPortConnected(Pxd_ns::IBaseDevice* Device, const Pxd_ns::TUnitItemAddr& Addr) {
    Pxd_ns::IIOUnit* Unit = Device != nullptr ? Device->GetIOUnitByID(Addr.UnitID) : nullptr;
    if (Unit == nullptr)
        return uer_ErrUnkownUnitID;
    if (Addr.PortOrItem == 0)
        return uerPortZero;
    if (!UnitDragIsListed(Device, Unit))
        return uer_UnknownResult;
    uint16_t PartnerPort = 0;
    Pxd_ns::IIOUnit* Partner = nullptr;
    if (auto* Own = dynamic_cast<Pxd_ns::TIOUnit*>(Unit))
        Partner = Own->GetConnectedUnitAndPort(Addr.PortOrItem, PartnerPort);
    else
        Partner = Unit->GetConnectedUnit(Addr.PortOrItem);
    if (Partner != nullptr)
        Partner = Pxd_ns::TIOUnit::FindComponentUnit(Partner, PartnerPort);
    return Partner != nullptr ? uer_Accepted : uer_PortNotConnected;
}

TVAQUnitDragCtrlObj* TVAQUnitDragCtrlObj::FromDragObject(TVAQEditCtrlDragObject* Object, const char* Caller) {
    if (Object == nullptr)
        return nullptr;
    auto* Unit = dynamic_cast<TVAQUnitDragCtrlObj*>(Object);
    if (Unit == nullptr)
        VAQLog(kUnitDragWarn, u"%s - refused a drag object of class %s, a unit drag object expected",
               UnicodeString::FromUtf8(Caller != nullptr ? Caller : ""),
               UnicodeString::FromUtf8(typeid(*Object).name()));
    return Unit;
}

} // namespace EC_ns
