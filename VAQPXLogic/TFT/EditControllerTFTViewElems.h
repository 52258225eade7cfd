// TEditControllerTFTViewElems: the elements of one TFT page as rows; placing, moving and resizing them by mouse and
// keys, elements made from dragged element types, logic ids and key functions, the drawing order, fitting to the
// container type, the click order, the zoom of the page and the step to the neighbouring element.
#pragma once

#include "Platform/Graphics.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>
#include <memory>

namespace Bo_ns {
class IItemIDProvider;
}

namespace EC_ns {
class IVAQTFTPageView;
class TVAQTFTCtrlDragObject;
} // namespace EC_ns

namespace Pxd_ns {

class ILogicID;
class ITFTControl;
class ITFTView;
class IPXObject;
class TLogicID;

inline constexpr uint32_t TFTViewElemsControllerKind = 0x01120025;

// Action ids of the TFT view element controller.
enum : int32_t {
    ecaTFTZoomIn = 100,
    ecaTFTZoomOut = 101,
    ecaTFTZoomOriginal = 102,
    ecaTFTDrawOrder = 103,
    ecaTFTFitContainer = 104,
    ecaTFTClickOrder = 105,
};

// Messages to the controller's window: the drawing order (wParam "Mode", lParam "Index"), the fit to the container
// type (wParam, lParam passed on) and the opening of the page a container shows.
inline constexpr UINT VAQ_WM_EC_TFT_DRAW_ORDER = WM_USER + 0x137;
inline constexpr UINT VAQ_WM_EC_TFT_FIT_CONTAINER = WM_USER + 0x139;
inline constexpr UINT VAQ_WM_EC_TFT_OPEN_VIEW = WM_USER + 0x13A;

// Key codes of the arrow keys.
enum : uint16_t {
    VK_TFT_LEFT = 37,
    VK_TFT_UP = 38,
    VK_TFT_RIGHT = 39,
    VK_TFT_DOWN = 40,
};

class TEditControllerTFTViewElems : public TEditControllerPXBOBase, public EC_ns::IVAQLogicTreeDest {
public:
    TEditControllerTFTViewElems(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerTFTViewElems() override;

    uint32_t GetControllerKind() override { return TFTViewElemsControllerKind; }
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters = nullptr) override;
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    bool SleepsDuringAction(int32_t ActionID, uint8_t State, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;
    void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) override;
    // Every TFT control belongs here; its block object stands in for it.
    using TEditControllerPXBOBase::IsOwnObject;
    bool IsOwnObject(Bo_ns::IVAQEditObject* Object, Bo_ns::IVAQEditObject*& Own) override;
    // The rows are the elements of the view.
    Bo_ns::IBOBaseVector* GetEditedVector() override;

    // ---- own operations
    // The logic id handed to the logic-sources tree: none without a view; made again on the view's project object
    // when the view's "ViewTypeIntention" changed. Owned by the controller.
    virtual ILogicID* GetDestLogicID();
    virtual void ReleaseDestLogicID();
    ILogicID* GetLogicIDDest() override;
    virtual void HasSelection(bool& Selected);
    // The drop; the page visualizer stored the drop point (cells) in the drag object.
    virtual void OnDragDropTFT(EC_ns::TVAQEditCtrlDragObject* DragObject);
    // The drag-over test: sets the drag object's accepted flag.
    virtual void OnDragOverTFT(EC_ns::TVAQEditCtrlDragObject* DragObject);
    // Ctrl+arrow, Shift+arrow and an arrow alone on the page; whether anything changed.
    bool MoveSelectedElements(uint16_t Key);
    bool ResizeSelectedElements(uint16_t Key);
    bool SelectNeighbourElement(uint16_t Key);

    ITFTView* GetView() const noexcept { return FView; }
    uint32_t GetMaxElements() const noexcept { return FMaxElements; }
    bool IsClickOrderOn() const noexcept { return FClickOrderOn; }

protected:
    uint32_t GetOwnKind() override { return TFTViewElemsControllerKind; }
    void DoInitOptions() override;
    void RegisterActions() override;
    UnicodeString GetElementName() override { return u"TFT View Element"; }
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    bool CanPaste() override;
    // The framework's list, highest index in its parent first.
    void FillClipboardList(Bo_ns::TObjectsList& List) override;
    UnicodeString DoGetPropertyLabel(int32_t Row, const UnicodeString& PropertyName) override;
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;

private:
    EC_ns::IVAQTFTPageView* PageView();
    void Zoom(int32_t ActionID);
    void RefreshPage();
    // The controls of the entries (block objects or edit objects) of the list.
    std::vector<ITFTControl*> ControlsOf(const Bo_ns::TObjectsList& List);
    std::vector<ITFTControl*> SelectedControls();
    void SelectControl(ITFTControl* Control);
    bool ApplyRects(const std::vector<std::pair<ITFTControl*, Platform::TRect>>& Rects, const char16_t* Caption);
    bool StepSelected(uint16_t Key, bool Resize);
    void DragOverMove(EC_ns::TVAQTFTCtrlDragObject& Drag, bool Overlap);
    void DragOverResize(EC_ns::TVAQTFTCtrlDragObject& Drag, bool Overlap);
    void DragOverNewElement(EC_ns::TVAQTFTCtrlDragObject& Drag, bool Overlap);
    void DragOverDropped(EC_ns::TVAQEditCtrlDragObject& Drag);
    bool DropGeometry(EC_ns::TVAQTFTCtrlDragObject& Drag, bool Resize);
    void DropDropped(EC_ns::TVAQEditCtrlDragObject& Drag, int32_t Kind);
    // 1 a logic id, 2 a key function, 0 anything else; the one object of the drag object.
    int32_t DroppedKind(EC_ns::TVAQEditCtrlDragObject& Drag);
    // The element type of the kind in "PX5_TFT_CONTROLTYPE" of the view's project, or null.
    Bo_ns::IItemIDProvider* DroppedType(int32_t Kind);
    bool DoDrawOrder(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool DoFitContainer(EC_ns::TVAQEditCtrlDragObject* Parameters);
    bool DoClickOrder(EC_ns::TVAQEditCtrlDragObject* Parameters);
    void OpenLinkedView();
    uint8_t ViewIntention(IPXObject* Object);

    ITFTView* FView = nullptr;
    Bo_ns::IBOBaseVector* FElements = nullptr;
    // The element container as a block object, the parent of every element of the page.
    Bo_ns::IBlockObject* FElementsBlock = nullptr;
    bool FClickOrderOn = false;
    uint32_t FMaxElements = 0;
    std::unique_ptr<TLogicID> FDestLogicID;
    uint8_t FDestIntention = 255;
    IPXObject* FClickOrderObject = nullptr;
    uint8_t FClickOrderIntention = 0;
    // The element the last add made (for the drop that asked for it).
    Bo_ns::IBlockObject* FLastAdded = nullptr;
};

} // namespace Pxd_ns
