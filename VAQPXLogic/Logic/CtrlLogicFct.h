// TEditControllerLogicFct: the list controller of a console's logic functions, with their combination and interlock
// bus, and the destination it offers the logic-sources window.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <memory>

namespace Pxd_ns {

class ILogic;
class TLogicID;

class TEditControllerLogicFct : public TEditControllerPXBOBase, public EC_ns::IVAQLogicTreeDest {
public:
    static constexpr uint32_t Kind = 0x0112001A;
    // Shown when the device has no free logic address, and when the limit is reached.
    static constexpr uint32_t MsgNoLogicAddress = 0x21020025;
    static constexpr uint32_t MsgLimitReached = 0xa0020018;

    TEditControllerLogicFct(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerLogicFct() override;

    // IVAQLogicTreeDest under its id, else the framework's answer.
    void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) override;
    // `<type name> "<display name>", Logic Functions`; "<NO Logic Context!>" without logic container.
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"Logic Function"; }
    // 1: below the limit; 4: below the limit, the clipboard fits and holds no cut of this list; 3, 5, 7: a selection;
    // 50, 52, 53, 54: always; the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the position from 1, 1 the label, 2 "AND" or "OR", 3 the interlock bus while interlocked; else "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Only this controller's own drags (a move inside the list).
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // The Add action's handler: no free logic address or the limit reached is told and adds nothing; else action 1.
    void OnAddExecute(Platform::TCustomAction* Sender);

    // The placeholder offered as destination (owned by the list, flag word 4), made on the first call after a
    // context change; null without vector.
    ILogicID* GetLogicIDDest() override;
    void ReleaseLogicIDDest();

    // The interlock column: the bus number's low 8 bits while interlocked (any value but 0), else "".
    static UnicodeString InterlockText(uint32_t InterlockOn, uint32_t InterlockBus);

    ILogic* GetLogic() const noexcept { return FLogic; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A logic function stands for its vector; only a vector held by a logic container is taken.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The placeholder goes; the vector, its logic container and the limit "RESOURCE.MAX_LOGIC_FUNCTIONS_ENH".
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // Renumbers the vector from 1 before elements are inserted, pasted or moved.
    void DoInitOptions() override;
    // The standard edit actions.
    void RegisterActions() override;
    // The clipboard's first object is a logic function.
    bool CanPaste() override;

private:
    std::unique_ptr<TLogicID> FDest;         // the placeholder, owned
    ILogic* FLogic = nullptr;                // the vector's owner, not owned
    Bo_ns::IBOBaseVector* FVector = nullptr; // the context as a vector, not owned
    uint32_t FLimit = 0;                     // 0: none read
};

// The flag word of a placeholder logic id.
inline constexpr uint32_t PlaceholderLogicIDFlags = 4;
// Frees a placeholder logic id without asking its owner, which may be going away, for its project.
void FreePlaceholderLogicID(std::unique_ptr<TLogicID>& Placeholder);

} // namespace Pxd_ns
