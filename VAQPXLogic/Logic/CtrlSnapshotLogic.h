// TEditControllerSnapshotLogic: the list controller of a virtual mixer's snapshot logics, edited with the standard
// edit actions up to the mixer's limit; a new one takes the next free ID within the limit.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class TEditControllerSnapshotLogic : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120045;

    TEditControllerSnapshotLogic(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerSnapshotLogic() override;

    // 1: below the limit; 4: below the limit, the clipboard fits and holds no cut of this list; 3, 5, 7: a
    // selection; 50, 52: always; the rest (53 and 54 among them) as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the row's position from 1, column 1 its label, every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // One above the highest ID in use while that stays within the limit, else the lowest free ID from 1.
    uint32_t GetNewElementID() override;
    // Any snapshot logic.
    bool IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) override;
    using TEditControllerPXBOBase::IsOwnObject;

    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A mixer, a snapshot logic of a mixer or a mixer's snapshot-logic list gives that mixer's list; nothing else.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The list and its mixer's "RESOURCE.MAX_SNAPSHOT_LOGICS" (0 outside a mixer); whether either changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // The standard edit actions with the framework's handlers.
    void RegisterActions() override;
    // The clipboard's first object is a snapshot logic.
    bool CanPaste() override;

private:
    Bo_ns::IBOBaseVector* FVector = nullptr; // not owned
    uint32_t FLimit = 0;
};

} // namespace Pxd_ns
