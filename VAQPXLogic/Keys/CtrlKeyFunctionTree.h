// TCtrlKeyFunctionTree: the part of the key-function catalogue that fits the key or carrier being edited, as a tree of
// groups and functions; picking a function ("Select", a double click) sets it on the keys the followed keys
// controller has selected.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>

namespace Keyfunctions_ns {
class TKFCatalogue;
class TKFStructInfo;
} // namespace Keyfunctions_ns

namespace Pxd_ns {

class IKey;
class IKeyCarrier;

// The kind of the tree; its frame makes it directly.
inline constexpr uint32_t KeyFunctionTreeControllerKind = 0x0112006B;

// The host's module-type override: none, the central list, the channel list.
enum : int32_t {
    kfmNone = 0,
    kfmCentral = 1,
    kfmChannel = 2,
};

// Action ids of the tree.
enum : int32_t {
    ecaKeyFunctionSelect = 100,
    ecaKeyFunctionsReload = 110,
};

class TCtrlKeyFunctionTree : public TEditControllerPXBOBase {
public:
    // Called after the followed keys controller changed (the host rebuilds its form).
    using TKeyChangedEvent = void (*)(void* UserData, TCtrlKeyFunctionTree* Sender);
    // The host's question for a count; kept for the host, the tree never asks it.
    using TCountQueryEvent = int32_t (*)(void* UserData, TCtrlKeyFunctionTree* Sender);

    // Registers the controller's window for the key-function broadcasts and the key-edit notices.
    TCtrlKeyFunctionTree(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TCtrlKeyFunctionTree() override;

    uint32_t GetControllerKind() override { return KeyFunctionTreeControllerKind; }
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters = nullptr) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    void GetEmptyTreeTexts(std::vector<UnicodeString>& Texts) override;
    bool SleepsDuringAction(int32_t ActionID, uint8_t State, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // A drag carries the catalogue's function records in place of the function nodes.
    void PrepareDragObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;

    // ---- what the host uses
    // The override (kfmNone, kfmCentral, kfmChannel); whether it changed.
    bool SetFilterMode(int32_t Mode);
    // The override; without one the key's module type is stored as the override first.
    int32_t GetFilterMode();
    // The module type the context gives: the carrier's, or the key's where the carrier's is 0 or 3 or missing.
    uint16_t GetCarrierFilterMode();
    // The one module type of the root above the key's function when the function has one node; else 0.
    uint16_t GetModuleFilterMode();
    void SetKeyChangedCallback(TKeyChangedEvent Event, void* UserData) noexcept {
        FKeyChanged = Event;
        FKeyChangedData = UserData;
    }
    void SetCountQueryCallback(TCountQueryEvent Event, void* UserData) noexcept {
        FCountQuery = Event;
        FCountQueryData = UserData;
    }

    IKey* GetKey() const noexcept { return FKey; }
    IKeyCarrier* GetCarrier() const noexcept { return FCarrier; }
    // The catalogue node the rows hang from, -1 when none.
    int32_t GetRootIndex() const noexcept { return FRootIndex; }
    uint16_t GetFilterModuleType() const noexcept { return FFilterModuleType; }
    int32_t GetFilterCarrierType() const noexcept { return FFilterCarrierType; }
    // Selects the row of the key's function under the root; whether there was one.
    bool SelectKeyFunctionRow();

protected:
    uint32_t GetOwnKind() override { return KeyFunctionTreeControllerKind; }
    void DoInitOptions() override;
    void RegisterActions() override;
    void GetDefaultContext(Bo_ns::IBlockObject*& Context) override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    bool GetContextFromMaster(EC_ns::TVAQEditControllerBase* Master, Bo_ns::IBlockObject*& Out) override;
    void DoAfterContextChanged() override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool HasChildren(const Bo_ns::TListObject& Row) override;
    bool FillsNestedLists() override { return true; }
    bool CanSelectObject(Bo_ns::IVAQEditObject* Object) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;

private:
    // The root for the filter: the module type and carrier type of the context, the override, the first root
    // node of the catalogue that accepts both.
    void ComputeRoot();
    bool SelectFunction();
    bool Reload();
    void Register(bool On);

    uint16_t FFilterModuleType = 0;
    int32_t FFilterCarrierType = 0;
    IKeyCarrier* FCarrier = nullptr;
    IKey* FKey = nullptr;
    UnicodeString FRootName = u"KFTreeRoot";
    int32_t FRootIndex = -1;
    TKeyChangedEvent FKeyChanged = nullptr;
    void* FKeyChangedData = nullptr;
    TCountQueryEvent FCountQuery = nullptr;
    void* FCountQueryData = nullptr;
    int32_t FOverride = kfmNone;
};

// The row object as a catalogue node, or null.
Keyfunctions_ns::TKFStructInfo* KeyFunctionNodeOf(Bo_ns::IVAQEditObject* Object);

} // namespace Pxd_ns
