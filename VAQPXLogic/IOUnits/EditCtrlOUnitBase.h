// TVAQEditCtrlOUnitBase: the base of the controllers that show a device's I/O units beside a unit painter: the context
// of device, unit and port, the unit edit control kept in step with the selection, and the unit actions 100 to 124.
#pragma once

#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/IOUnits/UnitEditControl.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <functional>
#include <memory>

namespace EC_ns {
class TVAQUnitDragCtrlObj;
}

namespace Pxd_ns {

class IBaseDevice;
class IIOUnit;
class IPXObject;
class IPXProject;
class ILogicID;
class TLogicID;

// The kind the family answers besides its own.
inline constexpr uint32_t EditCtrlOUnitBaseKind = 0x01120058;

// The init object of the family: the painter link handed on to the unit edit control (opaque, not owned).
class TVAQEditCtrlInitIOUnitBase : public EC_ns::TVAQEditCtrlBaseInit {
public:
    TVAQEditCtrlInitIOUnitBase(EC_ns::TVAQViewControl* ViewControl, void* PainterLink)
        : TVAQEditCtrlBaseInit(ViewControl), PainterLink(PainterLink) {}
    void* PainterLink;
};

// The digital and analog signal type names and the unit item identifiers of the context.
struct TECCtrlOUnitBaseData {
    std::unique_ptr<Bo_ns::TObjectsList> DigiList;
    std::unique_ptr<Bo_ns::TObjectsList> AnalogList;
    std::unique_ptr<Bo_ns::TObjectsList> UnitCtxtIdents;
};

class TVAQEditCtrlOUnitBase : public TEditControllerPXBOBase, public EC_ns::IVAQLogicTreeDest {
public:
    TVAQEditCtrlOUnitBase(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TVAQEditCtrlOUnitBase() override;

    // ---- the family
    uint32_t GetControllerKind() override { return EditCtrlOUnitBaseKind; }
    bool IsControllerKind(uint32_t Kind) override {
        return Kind == EditCtrlOUnitBaseKind || TEditControllerPXBOBase::IsControllerKind(Kind);
    }
    void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) override;

    // ---- context
    IBaseDevice* GetContextDevice() const noexcept { return FContextDevice; }
    IIOUnit* GetContextUnit() const noexcept { return FContextUnit; }
    uint16_t GetContextPort() const noexcept { return FContextPort; }
    const TBUnitItemIdent& GetContextRemoteIdent() const noexcept { return *FContextRemoteIdent; }
    const Bo_ns::TObjectsList& GetUnitCtxtIdents() const noexcept { return *FData->UnitCtxtIdents; }
    // Each answers whether anything changed; with Update a change rebuilds the rows.
    bool SetContextDevice(IBaseDevice* Device, bool Update);
    virtual bool SetContextUnit(IIOUnit* Unit, bool Update);
    bool SetContextPort(uint16_t Port, bool Update);
    // The far end of the painter's selected port; whether it changed.
    bool UpdateContextRemoteIdent();
    // {device, unit, port}; the device id only with a unit.
    std::unique_ptr<TBUnitItemIdent> GetContextIdent();
    bool SetItemFilter(uint32_t Filter);
    uint32_t GetItemFilter() const noexcept { return FItemFilter; }

    // ---- the unit edit control
    virtual IVAQUnitEditControl* GetUnitEditCtrl(bool Create);
    virtual IIOUnit* GetSelectedUnit();
    virtual bool HasPainterPortSelection();
    // The project object an edit object stands for (an identifier resolved); null when none.
    IPXObject* EditObjectToPXObject(Bo_ns::IVAQEditObject* Object) override;

    // ---- the logic destination
    virtual ILogicID* GetDestLogicID();
    ILogicID* GetLogicIDDest() override { return GetDestLogicID(); }

    // ---- unit operations (each runs its action)
    bool SetUnitMode(IIOUnit* Unit, uint32_t Bits, uint32_t Filter);
    bool AddConnectUnit(uint32_t PartID, const uint32_t* Mode = nullptr, const TBUnitItemIdent* Target = nullptr,
                        TBUnitItemIdent* Out = nullptr);
    bool SetUnitTypeAndMode(uint32_t TypeID, const uint32_t* ModeID = nullptr,
                            EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr);
    bool SetChannelGroupAudioGroup(uint32_t Group, uint8_t AudioGroup);
    bool SetChannelGroupSource(uint32_t Group, bool On);
    bool SetDigitalLevel(int32_t Level);
    bool SetAnalogLevel(int32_t Level);
    Bo_ns::TObjectsList* GetDigitalSignalTypes();
    Bo_ns::TObjectsList* GetAnalogSignalTypes();
    // The selectable modes of the selected unit's part (3 on success).
    int32_t FilterUnitModes(Bo_ns::TObjectsList* Modes);
    // The drag check: none passes; only action 103 with sources is asked.
    bool CheckDrag(EC_ns::TVAQEditCtrlDragObject* DragObject);

    // The context changed by an action of this controller (the far end of the selected port was renewed).
    std::function<void(TVAQEditCtrlOUnitBase* Sender)> OnContextChanged;

    // ---- framework
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // The family offers no sort or move of its rows: none.
    Bo_ns::IBOBaseVector* GetSortableContainerOf(const Bo_ns::TListObject& Row) override { return nullptr; }
    UnicodeString GetElementName() override;

protected:
    // A hook for the item picked in the painter; nothing here.
    virtual int32_t OnPainterIdentPicked(TBUnitItemIdent& Ident) { return 0; }
    virtual void CreateUnitEditCtrl();
    // Makes the unit edit control when there is none (the process's maker by default); null when none can be made.
    virtual IVAQUnitEditControl* MakeUnitEditCtrl();
    // Action 113.
    virtual bool SetUnitType(EC_ns::TVAQEditCtrlDragObject* DragObject);

    EC_ns::TVAQEditCtrlDragObject* CreateDragObject(EC_ns::TVAQViewControl* Sender) override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    bool GetContextFromMaster(EC_ns::TVAQEditControllerBase* Master, Bo_ns::IBlockObject*& Out) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool RemoveListObject(const Bo_ns::TListObject& Entry) override;
    void DoOnSelectChange() override;
    void OnEditModeChange(int8_t NewMode, int8_t OldMode) override;
    bool DoLabelEdit(Bo_ns::IVAQEditObject* Row, const UnicodeString& Text,
                     EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    void RegisterActions() override;
    void DoInitOptions() override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    void DoAfterExecuteAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool Succeeded) override;
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;

    // The unit a unit item identifier names: its resolved object, else the unit found under its address.
    IIOUnit* ResolveUnit(const TBUnitItemIdent& Ident);
    // The project above the object; the project of the context (else of the remote controller's context).
    static IPXProject* ProjectOf(Bo_ns::IBlockObject* Object);
    IPXProject* ContextProject();
    // The identifier of the first selected row, or null.
    TBUnitItemIdent* FirstSelectedIdent();
    // The row whose identifier has the key; -1 for none.
    int32_t FindIdentRow(const TUnitItemKey& Key);

private:
    // Action handlers (EditCtrlOUnitBaseActions.cpp).
    bool Handle_OnDoSetUnitMode(EC_ns::TVAQEditCtrlDragObject* DragObject, IIOUnit* Unit, uint32_t Bits,
                                uint32_t Filter);
    bool DoPartAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoDropCheck(EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoUnitDrop(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoSetUnitMode(EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoChannelGroup(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoLevels(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoEncoderBusName(EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoMuteLogic(EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoInterfaceLabels(EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoTFTAssistant(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool DoDeleteUnit(EC_ns::TVAQEditCtrlDragObject* DragObject, bool& Handled, bool& UpdateView);
    // The changed rows are announced and shown again.
    void AnnounceRows(int32_t ActionID, const std::vector<Bo_ns::IVAQEditObject*>& Changed);
    // The unit of a drag list entry: the entry as unit, or the unit its identifier names.
    IIOUnit* UnitOfEntry(const Bo_ns::TListObject& Entry);
    // Runs the action on the drag object when one is given, else on the controller's own with the selection.
    bool RunOn(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject,
               const std::function<void(EC_ns::TVAQEditCtrlDragObject&)>& Prepare);
    // Whether the controller may make its edit control (not while off or asleep).
    bool IsAwake();
    void FreeDestLogicID();
    void FreeUnitEditCtrl();
    Bo_ns::TObjectsList* SignalTypes(std::unique_ptr<Bo_ns::TObjectsList>& List, const char16_t* Name,
                                     const char16_t* Source);

    std::unique_ptr<TECCtrlOUnitBaseData> FData;
    void* FPainterLink = nullptr;
    IBaseDevice* FContextDevice = nullptr;
    IIOUnit* FContextUnit = nullptr;
    uint16_t FContextPort = 0;
    std::unique_ptr<IVAQUnitEditControl> FUnitEditCtrl;
    uint32_t FItemFilter = 1;
    std::unique_ptr<TBUnitItemIdent> FContextRemoteIdent;
    std::unique_ptr<TLogicID> FDestLogicID;
    // A number of this controller for the log (in place of an address).
    uint32_t FSerial = 0;
};

} // namespace Pxd_ns
