// TEditControllerCategory: the categories of the current project's global data, within the limit "MAX_CATEGORIES".
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class TEditControllerCategory : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112007E;

    TEditControllerCategory(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // 1 below the limit; 3, 5, 7 with a selection; 4 below the limit with categories on the clipboard that were not
    // cut from this list; 50 and 52; every other id the framework's.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the category's block id, column 1 its label, every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    UnicodeString GetElementName() override { return u"Category"; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // Whatever is offered: the categories of the application's current project; refused when that is the context
    // already or there is none.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The vector and the limit its owner reads; whether either changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    bool CanPaste() override;
    // Add, Remove, Cut, Copy, Paste, without separator.
    void RegisterActions() override;

private:
    Bo_ns::IBOBaseVector* FVector = nullptr; // not owned
    uint32_t FLimit = 0;
};

} // namespace Pxd_ns
