// TVAQUnitDragCtrlObj: the drag object of hardware parts, I/O units and ports dragged between the views of a device's
// hardware, and at the same time the command record handed to a unit edit controller (edit type, addresses, answer).
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

#include <cstdint>

namespace Hwinfo_ns {
class IHWPartInfo;
}
namespace Pxd_ns {
class IBaseDevice;
}

namespace EC_ns {

// What a unit edit controller is asked to do (stored as a 32-bit number; values above 14 have no name).
enum TUnitEditType : int32_t {
    uet_Unkown = 0,
    uet_AddPartAccept = 1,
    uet_AddPart = 2,
    uet_AddConnectPartAccept = 3,
    uet_AddConnectPart = 4,
    uet_ConnectUnitAccept = 5,
    uet_ConnectUnit = 6,
    uet_DisconnectUnitAccept = 7,
    uet_DisconnectUnit = 8,
    uet_AreUnitsConnected = 9,
    uet_IsPortConnected = 10,
    uet_ReConnectUnitAccept = 11,
    uet_ReConnectUnit = 12,
    uet_SwapUnitsAccept = 13,
    uet_SwapUnits = 14,
};

// What the controller answered (13 and 14 have no name: edit type 20 without a handler, an address naming port 0).
enum TUnitEditResult : int32_t {
    uer_UnknownResult = 0,
    uer_Accepted = 1,
    uer_NotAccepted = 2,
    uer_Success = 3,
    uer_Failed = 4,
    uer_NoImpl = 5,
    uer_InvalidSrc = 6,
    uer_UnitsNotConnctd = 7,
    uer_UnitsConnctd = 8,
    uer_ErrUnitUnkown = 9,
    uer_ErrUnkownUnitID = 10,
    uer_PortNotConnected = 11,
    uer_PortConnected = 12,
};
inline constexpr int32_t uerNoHandler = 13;
inline constexpr int32_t uerPortZero = 14;

// The enumeration texts; an empty text for a value without a name.
UnicodeString UnitEditTypeName(int32_t Type);
UnicodeString UnitEditResultName(int32_t Result);

// The drag cursors: accepted and no-drop.
inline constexpr int32_t UnitDragCursorAccepted = -12;
inline constexpr int32_t UnitDragCursorNoDrop = -13;

// The images of a drag. This layer draws none; it keeps whether they are shown.
class TUnitDragImages {
public:
    virtual ~TUnitDragImages() = default;
    virtual void ShowDragImage() { FVisible = true; }
    virtual void HideDragImage() { FVisible = false; }
    bool IsVisible() const noexcept { return FVisible; }

private:
    bool FVisible = false;
};

class TVAQUnitDragCtrlObj : public TVAQEditCtrlDragObject {
public:
    TVAQUnitDragCtrlObj(TVAQViewControl* Control, TVAQEditControllerBase* Source);
    ~TVAQUnitDragCtrlObj() override;

    int32_t GetDragCursor(bool Accepted, int32_t X, int32_t Y) const noexcept;
    // The own images when set, else the object's default images.
    TUnitDragImages* GetDragImages() noexcept { return DragImages != nullptr ? DragImages : &FBaseImages; }
    void ShowDragImage() { GetDragImages()->ShowDragImage(); }
    // Hides the default images only; own images are left as they are.
    void HideDragImage();
    void SetDragImages(TUnitDragImages* Images) noexcept { DragImages = Images; }

    // The drag object's reset, then every field of the unit command to its start value (the device ids stay).
    void Reset();
    // Copies the command (the addresses by value); Tag2 stays.
    void Assign(const TVAQUnitDragCtrlObj& Other);

    void SetSrcAddr(const Pxd_ns::TUnitItemAddr& Addr) noexcept { SrcAddr = Addr; }
    void SetDstAddr(const Pxd_ns::TUnitItemAddr& Addr) noexcept { DstAddr = Addr; }
    Pxd_ns::TUnitItemAddr& GetSrcAddr() noexcept { return SrcAddr; }
    Pxd_ns::TUnitItemAddr& GetDstAddr() noexcept { return DstAddr; }
    void SetReConnectAccept(const Pxd_ns::TUnitItemAddr& Dst, const Pxd_ns::TUnitItemAddr& Src);
    void SetDisconnectAccept(const Pxd_ns::TUnitItemAddr& Dst, const Pxd_ns::TUnitItemAddr& Src);

    // uer_UnitsConnctd when the source unit has a port leading to the destination unit, uer_UnitsNotConnctd when
    // not, uer_ErrUnkownUnitID when either unit is unknown.
    static int32_t AreUnitsConnected(Pxd_ns::IBaseDevice* Device, const Pxd_ns::TUnitItemAddr& Src,
                                     const Pxd_ns::TUnitItemAddr& Dst);
    // uer_Accepted when the port has a partner, uer_PortNotConnected when not; uer_ErrUnkownUnitID for an unknown
    // unit, uerPortZero for port 0 and uer_UnknownResult for a unit not in the device's unit list.
    static int32_t IsPortConnected(Pxd_ns::IBaseDevice* Device, const Pxd_ns::TUnitItemAddr& Addr);

    // The drag object as a unit drag object; null (and a log line naming the caller) for another class.
    static TVAQUnitDragCtrlObj* FromDragObject(TVAQEditCtrlDragObject* Object, const char* Caller);

    TUnitDragImages* DragImages = nullptr;  // not owned
    Hwinfo_ns::IHWPartInfo* Part = nullptr; // not owned
    uint32_t PartMode = 0;
    Pxd_ns::TUnitItemAddr SrcAddr;
    Pxd_ns::TUnitItemAddr DstAddr;
    int32_t SrcKind = 0;
    int32_t DstKind = 0;
    int32_t ModeMask = -1;
    int32_t EditType = uet_Unkown;
    int32_t EditResult = uer_UnknownResult;
    uint8_t TagFlag = 0;
    int32_t Tag2 = 0;

private:
    void ResetUnitFields() noexcept;

    TUnitDragImages FBaseImages;
};

} // namespace EC_ns
