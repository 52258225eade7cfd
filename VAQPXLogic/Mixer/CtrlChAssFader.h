// TEditControllerChAssFader: the faders of a virtual mixer with the fader channel each holds on the layer being edited;
// a chosen fader channel is assigned to the selected fader, two faders switch their channels, a layer is emptied,
// within the device's fader-layer limit and the layer rules.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>

namespace Bo_ns {
class IItemIDProvider;
}

namespace Pxd_ns {

class IBaseDevice;
class IFader;
class IFaderCh;
class IPXRedirector;
class IVirtualMixer;

class TEditControllerChAssFader : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112004B;
    // Assign the chosen fader channel to the selected fader; switch the channels of the selected fader and the fader
    // of the parameter "FaderID" (a drop only); empty the selected fader's layer.
    enum : int32_t {
        ecaAssign = 100,
        ecaSwitch = 101,
        ecaUnassign = 102,
    };
    // The bits of an assignment state.
    enum : uint32_t {
        asAssign = 0x1,
        asUnassign = 0x2,
    };
    static constexpr int32_t LayerCount = 4;

    TEditControllerChAssFader(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerChAssFader() override;

    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"Ch Assignment Dest"; }
    // 54: the first dragged object is a fader holding a channel on the edit layer; 100 and 102: the assignment state
    // of the selected fader and the chosen channel, computed now; 101: a selected fader and the parameter "FaderID".
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // 0 "<row + 1> (#F<fader ID + 1>)", 1 the name and 2 the pool text of the channel on the edit layer ("" without).
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // 100 "Assign Fader Channel", 101 "Switch Fader Channel Assignment", 102 "Unassign Fader Channel".
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    // Unassigns while 102 is enabled.
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // A single fader with a channel on the edit layer is dragged as its item id.
    void PrepareDragObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // On a fader row: a fader channel the fader can take; another fader when neither layer is empty of both, the
    // target can take the dragged fader's channel (or give its own up) and the dragged fader the target's.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

    // The layer shown and edited (0 to 3); another index is refused. Refreshes unless the controller is off.
    bool SetEditLayer(int32_t Layer);
    int32_t GetEditLayer() const noexcept { return FEditLayer; }
    // The fader channel chosen in the companion list (its item id; null: none). Refreshes unless the controller is off.
    void SetChosenFaderCh(Bo_ns::IItemIDProvider* Channel);
    Bo_ns::IItemIDProvider* GetChosenFaderCh() const noexcept { return FChosen; }

    // Bit 0: the channel can be put on the fader's edit layer; bit 1: that layer can be emptied.
    uint32_t GetAssignState(IFader* Fader, IFaderCh* Channel);
    // The state of the selected fader and the chosen channel, computed again (the hint of 100 and 102 with it).
    uint32_t UpdateAssignState();
    // The state as it is now (computed again); the selected fader as of the last computation.
    uint32_t GetState() { return UpdateAssignState(); }
    IFader* GetSelectedFader() const noexcept { return FSelectedFader; }
    // The device's fader layers that hold a fader channel, over all its mixers.
    uint32_t CountOccupiedLayers();

    // The handlers of Assign and Unassign, which the companion list's callbacks run too.
    void OnAssignExecute(Platform::TCustomAction* Sender);
    void OnUnassignExecute(Platform::TCustomAction* Sender);

    IVirtualMixer* GetMixer() const noexcept { return FMixer; }
    IPXRedirector* GetFaderList() const noexcept { return FList; }
    uint32_t GetMaximum() const noexcept { return FMaximum; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A fader, a redirector of a mixer or a device (its first mixer) gives that mixer's fader redirector.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The redirector, its mixer and the mixer's "RESOURCE.MAX_FADERS"; always a change.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    void RegisterActions() override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // A fader channel dropped on a fader is assigned to it, a fader switches with it.
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // The state is computed again for a new context and a new selection.
    void DoAfterContextChanged() override;
    void DoOnSelectChange() override;

private:
    IBaseDevice* GetDevice();
    // The fader channel on the fader's edit layer, or null.
    IFaderCh* ChannelOnLayer(IFader* Fader);
    // The fader of the row, of the drop row, and the fader or channel a drag carries.
    static IFader* FaderOf(Bo_ns::IVAQEditObject* Row);
    IFader* DropTarget(EC_ns::TVAQEditCtrlDragObject* DragObject);
    bool AcceptsDrop(EC_ns::TVAQEditCtrlDragObject* DragObject);
    // Assign, Switch and Unassign on the selected fader's edit layer, as one undo step of the running action.
    bool DoAssign(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters);
    // Selects the row and keeps it selected through the view lock.
    void SelectRowKept(int32_t Row);

    IPXRedirector* FList = nullptr;            // the context, not owned
    IVirtualMixer* FMixer = nullptr;           // the redirector's mixer, not owned
    int32_t FEditLayer = 0;                    // 0 to 3
    uint32_t FMaximum = 0;                     // "RESOURCE.MAX_FADERS" of the mixer
    uint32_t FOccupied = 0;                    // as of the last state computation
    Bo_ns::IItemIDProvider* FChosen = nullptr; // compared with the live channels only, never followed
    IFader* FSelectedFader = nullptr;          // as of the last state computation
    uint32_t FState = 0;
};

} // namespace Pxd_ns
