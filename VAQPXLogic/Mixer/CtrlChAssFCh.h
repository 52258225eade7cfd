// TEditControllerChAssFCh: the fader channels of a virtual mixer offered for the fader assignment; those on no fader
// layer are chosen and dragged onto the fader list, those dragged back from it are taken off their layer.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <functional>

namespace Pxd_ns {

class IPXRedirector;
class IVirtualMixer;

class TEditControllerChAssFCh : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x0112004A;

    TEditControllerChAssFCh(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerChAssFCh() override;

    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return u"Ch Assignment Source"; }
    // 54: the first dragged object is a channel that may be selected; the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // 0 the channel's ID, 1 its name, 2 its pool text.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Runs the assign callback.
    void OnCellDblClick(int32_t Row, int32_t Column) override;
    // The first selected channel is dragged as its item id.
    void PrepareDragObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    // A channel that sits on a fader layer, or a fader of the fader list that holds one, dragged back here.
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

    // Selects the row after the first selected one, else row 0, else nothing.
    void SelectNextFaderCh();

    // Set by the host: the fader list's Assign (a double click) and Unassign (a drop here).
    std::function<void()> OnAssign;
    std::function<void()> OnUnassign;

    IVirtualMixer* GetMixer() const noexcept { return FMixer; }
    IPXRedirector* GetFaderChList() const noexcept { return FList; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    // A fader, a redirector of a mixer or a device (its first mixer) gives that mixer's fader-channel redirector.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    // The redirector and its mixer; whether either changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    // Only a fader channel that sits on no fader layer.
    bool CanSelectObject(Bo_ns::IVAQEditObject* Object) override;
    // Runs the unassign callback for an accepted drag.
    bool DropObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;

private:
    bool AcceptsDrop(EC_ns::TVAQEditCtrlDragObject* DragObject);

    IVirtualMixer* FMixer = nullptr; // not owned
    IPXRedirector* FList = nullptr;  // the context, not owned
};

} // namespace Pxd_ns
