// TEditControllerCombiLogic: the list of a virtual mixer's combined logics, shown for their properties: no actions of
// its own (renaming and the property actions follow the selection).
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IAudio;

class TEditControllerCombiLogic : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x01120040;

    TEditControllerCombiLogic(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerCombiLogic() override;

    UnicodeString GetElementName() override { return u"Combind Logic"; }
    // Column 0 the row's position from 1, column 1 its label, every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    // The audio container that holds the list; null for a mixer's list.
    IAudio* GetAudio() const noexcept { return FAudio; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A mixer (or a mixer's combined-logic list) gives that mixer's list; nothing else.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The list and the audio container that holds it; whether either changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;

private:
    IAudio* FAudio = nullptr;                // not owned
    Bo_ns::IBOBaseVector* FVector = nullptr; // not owned
};

} // namespace Pxd_ns
