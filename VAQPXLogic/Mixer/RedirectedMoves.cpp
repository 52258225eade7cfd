// Moving rows of a mixer's view of a device list.
#include "VAQPXLogic/Mixer/RedirectedMoves.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXRedirEdit.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <algorithm>

namespace Pxd_ns {

int32_t MoveRedirectedRows(EC_ns::TVAQEditControllerBase& Controller, IPXRedirector& View, Bo_ns::IBlockObject* Real,
                           int32_t Index, const Bo_ns::TObjectsList& Rows,
                           const std::function<void(bool Keep)>& CloseStep) {
    if (Rows.empty())
        return 0;
    if (Bo_ns::IUndoManager* Undo = Controller.GetUndoManager()) {
        Undo->BeginEdit();
        Undo->SaveObject(Real, u"Move", {}, {});
    }
    int32_t Moved = 0;
    try {
        const uint32_t Count = View.Count();
        uint32_t Target = Index < 0 || uint32_t(Index) >= Count ? Count : uint32_t(Index);
        for (const Bo_ns::TListObject& Entry : Rows) {
            const int32_t From = View.IndexOf(Entry.GetEditObject());
            if (From < 0)
                continue;
            uint32_t To = uint32_t(From) < Target ? Target - 1 : Target;
            To = std::min(To, Count - 1);
            if (uint32_t(From) != To && View.Move(uint32_t(From), To, 1))
                ++Moved;
            Target = To + 1;
        }
    } catch (...) {
        CloseStep(false);
        Controller.ClearObjectLists();
        throw;
    }
    CloseStep(Moved > 0);
    Controller.UpdateObjectsList();
    return Moved;
}

} // namespace Pxd_ns
