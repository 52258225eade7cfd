// The TFT view visualizer: the page and selection kept in step with the controller, the drags, drops and keys of
// the page passed to the TFT view element controller, and its registration for the control's view control.
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTViewVisualizer.h"

#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTViewControl.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"
#include "VAQPXLogic/TFT/EditControllerTFTViewElems.h"

#include <QGuiApplication>

namespace Pxd_ns {

namespace {

constexpr uint16_t kPageKeyA = 'A';

Basecontrol::TShiftState PageKeyboardShift() {
    const Qt::KeyboardModifiers Keys = QGuiApplication::queryKeyboardModifiers();
    Basecontrol::TShiftState Shift = 0;
    if ((Keys & Qt::ShiftModifier) != 0)
        Shift |= Basecontrol::ssShift;
    if ((Keys & Qt::ControlModifier) != 0)
        Shift |= Basecontrol::ssCtrl;
    if ((Keys & Qt::AltModifier) != 0)
        Shift |= Basecontrol::ssAlt;
    return Shift;
}

Bo_ns::IVAQEditObject* PageEditOf(ITFTControl* Control) {
    IPXObject* Object = Control != nullptr ? Control->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsEditObject() : nullptr;
}

} // namespace

TTFTViewVisualizer::TTFTViewVisualizer(EC_ns::TVAQEditControllerBase* Controller, TTFTConfigCtrl* Control,
                                       EC_ns::TVAQViewControl* Wrapper)
    : TVisualizerBase(Controller, Wrapper),
      FControl(Control),
      FElements(dynamic_cast<TEditControllerTFTViewElems*>(Controller)) {
    BindControl(true);
    ShowController();
}

TTFTViewVisualizer::~TTFTViewVisualizer() {
    BindControl(false);
}

void* TTFTViewVisualizer::GetViewInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, EC_ns::IVAQTFTPageView::InterfaceID))
        return static_cast<EC_ns::IVAQTFTPageView*>(this);
    return TVisualizerBase::GetViewInterface(InterfaceID);
}

void TTFTViewVisualizer::DetachController() {
    BindControl(false);
    if (FControl)
        FControl->SetTFTView(nullptr);
    FElements = nullptr;
    TVisualizerBase::DetachController();
}

void TTFTViewVisualizer::BindControl(bool On) {
    TTFTConfigCtrl* Control = FControl.data();
    if (Control == nullptr)
        return;
    if (!On) {
        Control->OnChange = nullptr;
        Control->OnKeyDown = nullptr;
        Control->OnDragAllowed = nullptr;
        Control->OnDragOver = nullptr;
        Control->OnDragDrop = nullptr;
        Control->OnEndDrag = nullptr;
        Control->OnEnter = nullptr;
        return;
    }
    Control->OnChange = [this](TTFTConfigCtrl*) { HandleChange(); };
    Control->OnKeyDown = [this](TTFTConfigCtrl*, uint16_t& Key, Basecontrol::TShiftState Shift) {
        HandleKeyDown(Key, Shift);
    };
    Control->OnDragAllowed = [this](TTFTConfigCtrl*, bool& Allow) { HandleDragAllowed(Allow); };
    Control->OnDragOver = [this](TTFTConfigCtrl*, EC_ns::TVAQEditCtrlDragObject* Drag, Platform::TPoint Cell,
                                 Basecontrol::TDragState State,
                                 bool& Accept) { HandleDragOver(Drag, Cell, State, Accept); };
    Control->OnDragDrop = [this](TTFTConfigCtrl*, EC_ns::TVAQEditCtrlDragObject* Drag, Platform::TPoint Cell) {
        HandleDragDrop(Drag, Cell);
    };
    Control->OnEndDrag = [this](TTFTConfigCtrl*, QWidget*, int32_t, int32_t) { RefreshPage(); };
    Control->OnEnter = [this](TTFTConfigCtrl*) { ShowController(); };
}

void TTFTViewVisualizer::DoEndUpdateView() {
    ShowController();
}

void TTFTViewVisualizer::ShowController() {
    TTFTConfigCtrl* Control = FControl.data();
    if (Control == nullptr || FElements == nullptr || GetController() == nullptr)
        return;
    FShowing = true;
    ITFTView* View = FElements->GetView();
    if (Control->GetTFTView() != View)
        Control->SetTFTView(View);
    // The selection is set silently: the control does not report back what it was given.
    Control->Select(nullptr, false, true);
    for (const Bo_ns::TListObject& Entry : FElements->GetSelectedList()) {
        Bo_ns::IBlockObject* Block = EC_ns::TVAQEditControllerBase::ToBlockObject(&Entry);
        if (auto* Element = Block != nullptr ? dynamic_cast<ITFTControl*>(Block) : nullptr)
            Control->Select(Element, true, true);
    }
    FShowing = false;
    Control->DoRepaint();
}

void TTFTViewVisualizer::HandleChange() {
    TTFTConfigCtrl* Control = FControl.data();
    ITFTView* View = FElements != nullptr ? FElements->GetView() : nullptr;
    if (FShowing || Control == nullptr || View == nullptr || View->GetControls() == nullptr)
        return;
    std::vector<int32_t> Rows;
    Bo_ns::IBOBaseVector* Elements = View->GetControls();
    for (uint32_t Index = 0, Count = Elements->Size(); Index < Count; ++Index) {
        Bo_ns::IBlockObject* Block = Elements->GetByIndex(Index);
        auto* Element = Block != nullptr ? dynamic_cast<ITFTControl*>(Block) : nullptr;
        if (Element != nullptr && Control->IsSelected(Element))
            if (const int32_t Row = FElements->IndexOfObject(PageEditOf(Element)); Row >= 0)
                Rows.push_back(Row);
    }
    std::vector<int32_t> Old;
    FElements->GetSelectionIndices(Old);
    FElements->SetSelectionIndices(Rows, Old, true);
}

void TTFTViewVisualizer::HandleKeyDown(uint16_t& Key, Basecontrol::TShiftState Shift) {
    if (FElements == nullptr)
        return;
    const bool Ctrl = (Shift & Basecontrol::ssCtrl) != 0;
    const bool WithShift = (Shift & Basecontrol::ssShift) != 0;
    if (Key >= VK_TFT_LEFT && Key <= VK_TFT_DOWN) {
        if (Ctrl) {
            // The key counts as handled only when the elements moved.
            if (FElements->MoveSelectedElements(Key))
                Key = 0;
        } else if (WithShift) {
            FElements->ResizeSelectedElements(Key);
            Key = 0;
        } else {
            FElements->SelectNeighbourElement(Key);
            Key = 0;
        }
        RefreshPage();
        return;
    }
    if (Ctrl && Key == kPageKeyA) {
        if (TTFTConfigCtrl* Control = FControl.data())
            Control->SelectAll();
        Key = 0;
        return;
    }
    if (TVisualizerBase::HandleKeyDown(FControl.data(), Key, static_cast<uint16_t>(Shift)))
        Key = 0;
}

void TTFTViewVisualizer::HandleDragAllowed(bool& Allow) {
    EC_ns::TVAQEditControllerBase* Controller = GetController();
    if (Controller == nullptr)
        return;
    // Asked with the selection as the parameter object's objects.
    EC_ns::TVAQEditCtrlDragObject* Parameters = Controller->GetDragObject(54, GetViewControl());
    Allow = Controller->IsActionEnabled(54, Parameters);
    if (Parameters != nullptr)
        Parameters->Reset();
}

void TTFTViewVisualizer::HandleDragOver(EC_ns::TVAQEditCtrlDragObject* Drag, Platform::TPoint Cell,
                                        Basecontrol::TDragState State, bool& Accept) {
    Accept = false;
    if (Drag == nullptr || FElements == nullptr)
        return;
    if (State == Basecontrol::TDragState::dsDragEnter) {
        Drag->ClearDragHitObjs();
        Drag->ShiftState = static_cast<uint16_t>(PageKeyboardShift());
    }
    Drag->DropX = Cell.x;
    Drag->DropY = Cell.y;
    FElements->OnDragOverTFT(Drag);
    Accept = Drag->Accepted;
}

void TTFTViewVisualizer::HandleDragDrop(EC_ns::TVAQEditCtrlDragObject* Drag, Platform::TPoint Cell) {
    if (Drag == nullptr || FElements == nullptr)
        return;
    Drag->DropX = Cell.x;
    Drag->DropY = Cell.y;
    FElements->OnDragDropTFT(Drag);
    RefreshPage();
}

// ---- IVAQTFTPageView

double TTFTViewVisualizer::GetZoom() {
    return FControl ? FControl->GetZoom() : 1.0;
}

void TTFTViewVisualizer::SetZoom(double Zoom) {
    if (FControl)
        FControl->SetZoom(Zoom);
}

void TTFTViewVisualizer::SetClickOrderMode(uint32_t Mode) {
    if (FControl)
        FControl->SetEditMode(Mode);
}

void TTFTViewVisualizer::RefreshPage() {
    ShowController();
}

int32_t TTFTViewVisualizer::GetPixelsPerInch() {
    return FControl ? FControl->logicalDpiX() : 96;
}

void RegisterTFTViewVisualizer(bool Register) {
    if (!Register) {
        EC_ns::UnregisterVisualizerCreator(typeid(TTFTViewControl));
        return;
    }
    EC_ns::RegisterVisualizerCreator(
        typeid(TTFTViewControl),
        [](EC_ns::TVAQEditControllerBase* Controller, EC_ns::TVAQViewControl* Control) -> EC_ns::TVisualizerBase* {
            auto* View = dynamic_cast<TTFTViewControl*>(Control);
            return View != nullptr && View->Control() != nullptr
                       ? new TTFTViewVisualizer(Controller, View->Control(), View)
                       : nullptr;
        });
}

} // namespace Pxd_ns
