// TEditControllerKeys: the keys selected in another controller (or the keys of its context carrier) as rows; the
// assignment of key functions, the colour and label actions, deleting keys, making unit keys independent and back,
// and the key-edit notices to the application window. Also the two helpers the display controller shares.
#pragma once

#include "VAQPXLogic/Keys/KeysControllerKind.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace Pxd_ns {

class IKey;
class IKeyCarrier;
class IIOUnit;

// The key-edit notice to the application window (VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT): wParam.
enum : uint32_t {
    eke_KeyEdit_Start = 1,
    eke_KeyEdit_Stop = 2,
};

// Asked on a remote controller's message window by a blocking send: wParam the address of a TKeyCarrierQuery,
// lParam 0; a non-zero answer means that the record's carrier was filled.
inline constexpr UINT VAQ_WM_EC_GET_KEY_CARRIER = WM_USER + 0x134;
// Received on the keys controller's own window: announce key editing as started.
inline constexpr UINT VAQ_WM_EC_KEY_EDIT_START = WM_USER + 0x132;
// The provider kind of the key-function ids that a drop carries.
inline constexpr uint32_t KeyFunctionProviderKind = 88;
// The kinds of the controllers whose unit mode and type changes put the keys controller to sleep.
inline constexpr uint32_t IOUnitControllerBaseKind = 0x01120058;
inline constexpr uint32_t ConsoleUnitControllerKind = 0x0112004F;

struct TKeyCarrierQuery {
    EC_ns::TVAQEditControllerBase* Asking = nullptr;
    IKeyCarrier* Carrier = nullptr;
};

// Action ids of the keys controller.
enum : int32_t {
    ecaKeySetFunction = 100,
    ecaKeyAddColor = 101,
    ecaKeyDeleteColor = 102,
    ecaKeyAddLabel = 103,
    ecaKeyDeleteLabel = 104,
    ecaKeyColorPrio = 105,
    ecaKeyLabelPrio = 106,
    ecaKeyColorLogic = 107,
    ecaKeyMakeIndependent = 108,
    ecaKeyMakeDefault = 109,
    // The unit mode and unit type actions of the unit controllers.
    ecaUnitSetMode = 109,
    ecaUnitSetType = 113,
};

// The carrier whose keys the remote controller shows: its context carrier when that has a carrier type, else the
// carrier the remote controller names when asked; null otherwise.
IKeyCarrier* GetKeyCarrierContextFromEC(EC_ns::TVAQEditControllerBase* Remote, EC_ns::TVAQEditControllerBase* Asking);
// Appends one entry per selected row of the remote controller that stands for a key, in selection order.
void ECKeys_FilterKeys(EC_ns::TVAQEditControllerBase* Remote, Bo_ns::TObjectsList& Keys);

class TEditControllerKeys : public TEditControllerPXBOBase {
public:
    TEditControllerKeys(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerKeys() override;

    uint32_t GetControllerKind() override { return KeysControllerKind; }
    UnicodeString GetTypeCaption() override { return u"KeyFunctions"; }
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters = nullptr) override;
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    bool SleepsDuringAction(int32_t ActionID, uint8_t State, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;

    // The carrier whose keys are shown (not owned) and the key ids listed, in row order.
    IKeyCarrier* GetKeyCarrier() const noexcept { return FKeyCarrier; }
    const Bo_ns::TObjectsList& GetKeyList() const noexcept { return FKeyList; }
    // The key function of a drag object: assigned, or only checked.
    bool DoSetKeyFunction(EC_ns::TVAQEditCtrlDragObject* DragObject, bool CheckOnly);

protected:
    uint32_t GetOwnKind() override { return KeysControllerKind; }
    void DoInitOptions() override;
    void RegisterActions() override;
    void GetDefaultContext(Bo_ns::IBlockObject*& Context) override { Context = nullptr; }
    UnicodeString GetElementName() override { return u"KeyFunctions"; }
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    bool GetContextFromMaster(EC_ns::TVAQEditControllerBase* Master, Bo_ns::IBlockObject*& Out) override;
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    void DoAfterContextChanged() override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool RemoveListObject(const Bo_ns::TListObject& Entry) override;
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    UnicodeString DoGetPropertyLabel(int32_t Row, const UnicodeString& PropertyName) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;

private:
    IKeyCarrier* ContextCarrier();
    void SendEditEvent(uint32_t Event);
    bool EachKey(EC_ns::TVAQEditCtrlDragObject* Parameters, int32_t ActionID);
    bool DoDeleteKeys(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool DoMakeKeyIndependent(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool DoMakeKeyDefault(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool DoSetKeyColorPrio(EC_ns::TVAQEditCtrlDragObject* Parameters);

    Bo_ns::TObjectsList FKeyList;
    Bo_ns::TObjectsList FPrevKeyList;
    IKeyCarrier* FKeyCarrier = nullptr;
    IKeyCarrier* FPrevKeyCarrier = nullptr;
    // The master and the keys of its selection when they differed from the listed ones, kept for the context set
    // that follows (so that the selection is filtered once per change).
    using TFollowed = std::optional<std::pair<EC_ns::TVAQEditControllerBase*, Bo_ns::TObjectsList>>;
    TFollowed FFollowed;
};

// The object as a key carrier: the carrier itself, or the key carrier of a unit; null otherwise.
IKeyCarrier* KeyCarrierOfObject(Bo_ns::IBlockObject* Object);
// The unit a carrier stands for: the carrier as a unit, or the unit its carrier side sits on; null otherwise.
IIOUnit* KeyCarrierUnit(IKeyCarrier* Carrier);

} // namespace Pxd_ns
