// TEditControllerChSnap: the channel snapshot types of the project's global data, added, removed, copied and pasted
// within the global limit, with the user groups that may use them.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IGlobalData;

class TEditControllerChSnap : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112003C;

    TEditControllerChSnap(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    UnicodeString GetElementName() override { return u"Ch Snapshot Type"; }
    // 1: below the limit; 4: below the limit, the clipboard fits and holds no cut of this list; 3 and 201: a
    // selection; 7: a selection without the type with id 1; 50, 52: always; 53 only in cmEdit (0); the rest (Cut
    // among them) as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the row's position from 1, column 1 its label, every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // The lowest id from 2 upwards no type uses: 1 is the first type's.
    uint32_t GetNewElementID() override;

    IGlobalData* GetGlobalData() const noexcept { return FGlobal; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A device gives its project's snapshot types, the global data its own; anything else is refused.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The type list, the global data that holds it and its limit "RESOURCE.MAX_CHANNEL_SETUP_TYPES"; whether any
    // changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // 201 is one undo step for all the types it changes.
    void DoInitOptions() override;
    // Add, Remove, Cut, Copy, Paste; no separator.
    void RegisterActions() override;
    // The clipboard's first object is a snapshot type.
    bool CanPaste() override;

private:
    Bo_ns::IBOBaseVector* FVector = nullptr; // the context, not owned
    IGlobalData* FGlobal = nullptr;          // not owned
    uint32_t FLimit = 0;
};

} // namespace Pxd_ns
