// TEditControllerVirtualKey: the virtual-keys carriers of one mixer of a device (each the carrier of one key that only
// logic switches) as rows, added, removed, cut, copied and pasted within the device's limit.
#pragma once

#include "VAQPXLogic/Keys/KeysControllerKind.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>

namespace Pxd_ns {

class IKeyCarrierCollector;

// The log engine's message shown when the device has no logic address left for one more virtual key.
inline constexpr uint32_t NoVirtualKeyMessage = 553779237;

class TEditControllerVirtualKey : public TEditControllerPXBOBase {
public:
    TEditControllerVirtualKey(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // "<model> "<device>", <mixer> Virtual Keys"; "Virtual Keys (context object invalid)" for a collector of no mixer.
    UnicodeString GetTypeCaption() override;
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters = nullptr) override;
    // 1 "Add VKey", 7 "Delete VKey", else the base's captions.
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    // Columns: the carrier's block id, its text.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // The device's list of virtual-keys carriers, which rows leave and pasted carriers join.
    Bo_ns::IBOBaseVector* GetEditedVector() override;
    // A collector stays; a key of a virtual-keys carrier gives the collector of the carrier's mixer; anything else
    // gives none.
    void GetDefaultContext(Bo_ns::IBlockObject*& Context) override;
    // A virtual-keys carrier, or a key of one, stands for that carrier; anything else for nothing.
    bool LocateObject(Bo_ns::IVAQEditObject*& Object) override;
    // The execute handler of Add: asks the device's logic allocation first; refused, it shows the message and adds
    // nothing.
    void AddVirtualKey();

    IKeyCarrierCollector* GetCollector() const noexcept { return FCollector; }
    uint32_t GetMaxVirtualKeys() const noexcept { return FMaxVirtualKeys; }

protected:
    uint32_t GetOwnKind() override { return VirtualKeyControllerKind; }
    UnicodeString GetElementName() override { return u"Virtual Key"; }
    void RegisterActions() override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // The collector's carriers, those of its mixer.
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    // Keys, TFT key-function controls and virtual-keys carriers.
    bool CanPaste() override;
    // Each object becomes a new carrier of the collector (its settings, or its key's, copied); a cut carrier of this
    // list stays. Refused when the objects would take the list past its limit.
    int32_t PasteObjects(const Bo_ns::TObjectsList& Objects, bool Cut,
                         std::vector<Bo_ns::IVAQEditObject*>& Pasted) override;
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // An Add the collector refused after recording its undo step had that step rolled back, which brings the saved
    // list back as new objects: the rows are listed again.
    void DoAfterExecuteAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool Succeeded) override;
    // A key controller's assignment (100) or label change (58 with "PropertyName" "Label") refreshes the rows of the
    // keys' carriers.
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;

private:
    // The context went away under the controller: what was taken from it goes too.
    void DropStaleContext();
    uint32_t CarrierCount();
    bool BelowLimit();
    bool CanAllocateKey();

    IKeyCarrierCollector* FCollector = nullptr;
    uint32_t FMaxVirtualKeys = 0;
    bool FRefillRows = false;
};

} // namespace Pxd_ns
