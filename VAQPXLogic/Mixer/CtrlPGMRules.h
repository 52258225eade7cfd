// TEditControllerPGMRules: the PGM routing rules of a virtual mixer, within the mixer's limit
// "RESOURCE.MAX_PGM_ROUTINGRULES".
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class TEditControllerPGMRules : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120032;

    TEditControllerPGMRules(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // 1 below the limit; 3, 5, 7 with a selection; 4 below the limit with rules on the clipboard that were not cut
    // from this list; 50 and 52; every other id the framework's.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the position from 1, column 1 the rule's label, every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    UnicodeString GetElementName() override { return u"PGM Routing Rule"; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // Only a virtual mixer is taken, as its PGM-rule list; anything else (the list itself too) is refused.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The list and the limit of its mixer (0 without one); whether either changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    bool CanPaste() override;
    // Add, Remove, Cut, Copy, Paste: the standard edit actions without the separator.
    void RegisterActions() override;

private:
    Bo_ns::IBOBaseVector* FVector = nullptr; // not owned
    uint32_t FLimit = 0;
};

} // namespace Pxd_ns
