// TEditControllerChSnapPos: one row per channel snapshot storage position of a device, each with a check box that
// allows or forbids storing there; rows stand for positions whether or not the device keeps a record of them.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <memory>

namespace Pxd_ns {

class IBaseDevice;
class TPXObjectVec;

class TEditControllerChSnapPos : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112003D;
    // Rows address their position by one byte: no more positions than that can be shown.
    static constexpr uint32_t MaxPositions = 256;
    static constexpr uint32_t LogWarn = 0x20003;

    TEditControllerChSnapPos(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerChSnapPos() override;

    UnicodeString GetElementName() override { return u"Ch Snapshot Type"; }
    // 52 always; the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the row's position from 1, 2 the labels of what the device keeps at the position joined by ", ",
    // every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    int32_t GetCheckType(int32_t Row) override { return 2; }
    // Ticked (2) when the device's record 0 allows the row's position, else 0.
    int32_t GetCheckState(int32_t Row) override;
    // Sets the record's allow flag of every selected row's position to (State = 2), making the record when
    // missing and dropping it once it allows nothing; one undo step. Nothing while the option flag is set.
    void OnCheckStateChanged(int32_t Row, int32_t State) override;

    IBaseDevice* GetDevice() const noexcept { return FDevice; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // Only a device.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The device and its "RESOURCE.MAX_CHANNEL_SETUPS" (at most 256); on a change the placeholders are made anew.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // One row per placeholder: the device's record of that id, else the placeholder.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;

private:
    // Sets the allow flags; whether any changed.
    bool SetAllowed(bool Allowed);

    std::unique_ptr<TPXObjectVec> FPlaceholders;
    IBaseDevice* FDevice = nullptr; // not owned
    uint32_t FLimit = 0;
    // The record whose allow flags the boxes show.
    const uint32_t FRecordID = 0;
};

} // namespace Pxd_ns
