// TCtrlPotSourceTree: every pot source of the project in one tree ("(None)", the global pots, the device groups and
// the mixers' groups with their pots), one target that asked for a pot, following its current pot and assigning the
// chosen pot to its link.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"
#include "VAQPXLogic/Pots/PotNodeInfo.h"
#include "VAQPXLogic/Pots/PotsControllerKinds.h"

#include <cstdint>
#include <initializer_list>

namespace Vaqapp {
struct TPX5UnlinkRecord;
}

namespace Pxd_ns {

class IBaseDevice;
class IPotID;
class IPXObject;
class IVirtualMixer;
class TPXProject;

class TCtrlPotSourceTree : public TEditControllerPXBOBase {
public:
    TCtrlPotSourceTree(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TCtrlPotSourceTree() override;

    UnicodeString GetTypeCaption() override { return u"Potentiometers/Encoders"; }
    // 100 for a leaf as the first selected node, 54 for a leaf as the first element of the parameters, 101 always.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters = nullptr) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // The assignment; a double click without a position (-1) does nothing.
    void DoRowDblClick(int32_t Row, int32_t Column) override;
    // Drag start: the sources are the pot id of the first selected leaf.
    void PrepareDragObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // 1142: 2 hibernates, 6 wakes up; 0x434 code 5 for the target or an object above it forgets the target.
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;

    // The target that asks for a pot: its object, the link that receives the assignment and its current pot id (none
    // of them owned). Ignored outside cmEdit and cmOff.
    void SetLinkTarget(IPXObject* Object, IVAQPotDropTarget* Link, IPotID* Current);
    // The same with a requesting controller's action parameter object as the link: its source controller receives
    // the assignment as a drop, with the object's "DropProperty".
    void SetLinkTarget(IPXObject* Object, EC_ns::TVAQEditCtrlDragObject* Request, IPotID* Current);
    void ResetLinkTarget();
    // An object lets go of its link: true when the record's target was the tree's target (forgotten); a record naming
    // the tree's link makes it forget the target too, answering false.
    bool ReleaseLinkTarget(const Vaqapp::TPX5UnlinkRecord* Record);
    // The assignment (action 100).
    bool Assign();

    IPXObject* GetTarget() const noexcept { return FTarget; }
    IVAQPotDropTarget* GetLink() const noexcept { return FLink; }
    IPotID* GetCurrentPotID() const noexcept { return FCurrent; }
    EC_ns::TVAQEditControllerBase* GetRequestingController() const noexcept { return FRequesting; }
    const UnicodeString& GetDropProperty() const noexcept { return FDropProperty; }
    bool GetAutoFollow() const noexcept { return FAutoFollow; }
    // The node of a row, or null.
    TPotNodeInfo* NodeAt(int32_t Row) const;

protected:
    uint32_t GetOwnKind() override { return PotSourceTreeKind; }
    void DoInitOptions() override;
    void RegisterActions() override;
    void GetDefaultContext(Bo_ns::IBlockObject*& Context) override;
    bool GetContextFromMaster(EC_ns::TVAQEditControllerBase* Master, Bo_ns::IBlockObject*& Out) override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool HasChildren(const Bo_ns::TListObject& Row) override;
    bool FillsNestedLists() override { return true; }
    bool CanSelectObject(Bo_ns::IVAQEditObject* Object) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;

private:
    void SetTarget(IPXObject* Object, IVAQPotDropTarget* Link, EC_ns::TVAQEditCtrlDragObject* Request, IPotID* Current);
    void ForgetTarget();
    // Selects the first listed leaf with the current pot id's value.
    void FollowCurrent();
    TPXProject* Project();
    IBaseDevice* TargetDevice();
    // The device of a node's object; the target's device, else the project's first, when it has none.
    IBaseDevice* DeviceOf(IPXObject* Object);
    void AddNode(Bo_ns::TObjectsList& List, int32_t Kind, IPXObject* Object, const UnicodeString& Label);
    void AddDeviceGroups(Bo_ns::TObjectsList& List, IPXObject* Object, IBaseDevice* Device);
    void AddDeviceNodes(Bo_ns::TObjectsList& List);
    void AddMixers(Bo_ns::TObjectsList& List, IBaseDevice* Device);
    void AddMixerNodes(Bo_ns::TObjectsList& List, IPXObject* Mixer);
    // The pots of the types on the node object's device; Owner 0xFF keeps all, else those of the mixer of that number.
    void AddPots(Bo_ns::TObjectsList& List, IPXObject* Object, std::initializer_list<int32_t> Types, uint32_t Owner);
    void SetRegistered(bool On);

    IPXObject* FTarget = nullptr;
    IVAQPotDropTarget* FLink = nullptr;
    EC_ns::TVAQEditControllerBase* FRequesting = nullptr;
    UnicodeString FDropProperty;
    IPotID* FCurrent = nullptr;
    bool FTargetHasDevice = false;
    bool FAutoFollow = true;
    bool FRegistered = false;
};

} // namespace Pxd_ns
