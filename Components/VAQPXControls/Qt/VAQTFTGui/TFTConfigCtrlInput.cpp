// The TFT configuration control's input: clicks, the rubber band, the resize grip, drags out and in, keys, the wheel
// and the control list popup.
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTConfigCtrl.h"

#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Platform/UnicodeString.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace Pxd_ns {

namespace {

using Basecontrol::ssAlt;
using Basecontrol::ssCtrl;
using Basecontrol::ssLeft;
using Basecontrol::ssShift;

constexpr uint16_t kVKShift = 0x10;
constexpr uint32_t kIDSchemaTFTElementType = 31;

int32_t RndI(double Value) {
    return static_cast<int32_t>(std::lround(std::clamp(Value, -2147483648.0, 2147483647.0)));
}

Bo_ns::IBlockObject* BlockOf(ITFTControl* Control) {
    IPXObject* Object = Control != nullptr ? Control->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

bool Contains(const Platform::TRect& Rect, Platform::TPoint Point) {
    return Point.x >= Rect.left && Point.x < Rect.right && Point.y >= Rect.top && Point.y < Rect.bottom;
}

Basecontrol::TShiftState KeyboardShift() {
    const Qt::KeyboardModifiers Keys = QGuiApplication::queryKeyboardModifiers();
    Basecontrol::TShiftState Shift = 0;
    if ((Keys & Qt::ShiftModifier) != 0)
        Shift |= ssShift;
    if ((Keys & Qt::ControlModifier) != 0)
        Shift |= ssCtrl;
    if ((Keys & Qt::AltModifier) != 0)
        Shift |= ssAlt;
    return Shift;
}

// The item-id provider a list entry holds, or null.
Bo_ns::IItemIDProvider* ProviderOf(const Bo_ns::TListObject& Entry) {
    if (Entry.IsType(typeid(Bo_ns::IItemIDProvider)))
        return Entry.GetObject<Bo_ns::IItemIDProvider>();
    if (Entry.IsType(typeid(Bo_ns::IBlockObject))) {
        auto* Block = Entry.GetObject<Bo_ns::IBlockObject>();
        return Block != nullptr ? dynamic_cast<Bo_ns::IItemIDProvider*>(Block) : nullptr;
    }
    if (Bo_ns::IVAQEditObject* Edit = Entry.GetEditObject())
        return dynamic_cast<Bo_ns::IItemIDProvider*>(Edit);
    return nullptr;
}

} // namespace

std::vector<ITFTControl*> TTFTConfigCtrl::ControlsAt(Platform::TPoint Cell) {
    std::vector<ITFTControl*> Controls;
    if (FView == nullptr)
        return Controls;
    Bo_ns::TObjectsList List;
    FView->ListControlsAt(Cell, List);
    for (const Bo_ns::TListObject& Entry : List)
        if (Entry.IsType(typeid(ITFTControl)))
            if (ITFTControl* Control = Entry.GetObject<ITFTControl>())
                Controls.push_back(Control);
    return Controls;
}

bool TTFTConfigCtrl::IsOnGrip(ITFTControl* Control, int32_t X, int32_t Y) {
    if (Control == nullptr || !Control->IsResizable())
        return false;
    const Platform::TRect Rect = Control->GetRect(0);
    if (!Contains(Rect, PixelToCell(X, Y)))
        return false;
    const double ScaleX = double(FCellWidth) * FZoom, ScaleY = double(FCellHeight) * FZoom;
    const int64_t R = RndI(Rect.right * ScaleX), B = RndI(Rect.bottom * ScaleY);
    const int64_t GX = RndI(R - FGripSize * ScaleX), GY = RndI(B - FGripSize * ScaleY);
    const int64_t Sum = int64_t{X} + Y;
    return GX + GY < Sum && Sum < R + B;
}

void TTFTConfigCtrl::DoHandleMouseMove(Basecontrol::TShiftState Shift, int32_t X, int32_t Y) {
    FMousePos = {X, Y};
    if (GetTFTView() == nullptr)
        return;
    if (FBandActive) {
        UpdateRubberBand(PixelToCell(X, Y), (Shift & ssShift) != 0);
        return;
    }
    bool Grip = false;
    if ((FEditMode & 6) == 0) {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::DoHandleMouseMove");
        for (ITFTControl* Control : ControlsAt(PixelToCell(X, Y)))
            if ((Grip = IsOnGrip(Control, X, Y)))
                break;
    }
    if (Grip)
        setCursor(Qt::SizeFDiagCursor);
    else
        unsetCursor();
}

void TTFTConfigCtrl::DoHandleMouseDown(Basecontrol::TMouseButton Button, Basecontrol::TShiftState Shift, int32_t X,
                                       int32_t Y) {
    if (GetTFTView() == nullptr)
        return;
    // Qt gives a control the focus of a click before the press arrives: that press only focuses.
    const bool Focusing = !hasFocus() || FFocusByClick;
    FFocusByClick = false;
    if (Focusing) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    std::vector<ITFTControl*> List;
    {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::DoHandleMouseDown");
        FClickList = ControlsAt(PixelToCell(X, Y));
        List = FClickList;
    }
    if (Button == Basecontrol::TMouseButton::mbLeft) {
        if ((FEditMode & 6) != 0)
            return;
        ITFTControl* Candidate = List.empty() ? nullptr : List.front();
        // On a stack of controls the click keeps working on the selected one.
        if (List.size() > 1)
            for (ITFTControl* Control : List)
                if (IsSelected(Control))
                    Candidate = Control;
        ClickControl(Shift, X, Y, Candidate);
    } else if (Button == Basecontrol::TMouseButton::mbRight) {
        if (SelectedCount() > 0 && (Shift & (ssShift | ssAlt | ssCtrl)) == 0) {
            ClearPopupItems();
            Select(nullptr, false, false);
            SetRenderFlag(kRenderFlagSelection);
            Invalidate();
        } else {
            ShowControlList(X, Y);
        }
    }
}

void TTFTConfigCtrl::ClickControl(Basecontrol::TShiftState Shift, int32_t X, int32_t Y, ITFTControl* Control) {
    const Platform::TPoint Cell = PixelToCell(X, Y);
    if (Control == nullptr) {
        Select(nullptr, false, false);
        {
            Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::ClickControl");
            FBandList.Clear();
            // A band starts only on the page.
            FBandActive = Cell.x >= 0 && Cell.y >= 0 && Cell.x <= FViewWidth && Cell.y <= FViewHeight;
            FBand = {Cell.x, Cell.y, Cell.x, Cell.y};
        }
        SetRenderFlag(kRenderFlagSelection);
        Invalidate();
        return;
    }
    const bool Changed = Select(Control, (Shift & ssCtrl) != 0, false);
    if ((Shift & ssShift) != 0)
        SelectSameType(Control);
    int32_t Kind = EC_ns::tdkNone;
    Platform::TPoint Offset{};
    if (!Changed || SelectedCount() == 1) {
        if (IsOnGrip(Control, X, Y)) {
            Kind = EC_ns::tdkResize;
        } else {
            const Platform::TRect Rect = Control->GetRect(0);
            Kind = EC_ns::tdkMove;
            Offset = {Cell.x - Rect.left, Cell.y - Rect.top};
        }
    }
    SetRenderFlag(kRenderFlagSelection);
    Invalidate();
    if (Kind == EC_ns::tdkNone || (Shift & ssLeft) == 0)
        return;
    // The owner is asked without the view lock: it may run a loop of its own.
    bool Allow = false;
    if (OnDragAllowed)
        OnDragAllowed(this, Allow);
    if (Allow)
        StartDrag(Kind, Offset, Control, X, Y);
}

void TTFTConfigCtrl::StartDrag(int32_t Kind, Platform::TPoint Offset, ITFTControl* Control, int32_t X, int32_t Y) {
    Basecontrol::TVAQDragManager& Manager = Basecontrol::TVAQDragManager::Instance();
    if (Manager.IsActive())
        return;
    {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::StartDrag");
        std::lock_guard<std::mutex> DragHold(FDragLock);
        EC_ns::TVAQTFTCtrlDragObject& Drag = FDragObject;
        Drag.ClearDragSrcObjs();
        Drag.NewElementType = nullptr;
        Drag.DragControl = Control;
        for (ITFTControl* Other : ViewControls())
            if (FSelection.count(BlockOf(Other) != nullptr ? BlockOf(Other)->GetID() : 0) != 0)
                if (Bo_ns::IBlockObject* Block = BlockOf(Other))
                    Drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(Block));
        if (!Drag.HasProperty(u"DROPRECT_X"))
            Drag.SetParameter<int32_t>(u"DROPRECT_X", 0);
        if (!Drag.HasProperty(u"DROPRECT_Y"))
            Drag.SetParameter<int32_t>(u"DROPRECT_Y", 0);
        if (!Drag.HasProperty(u"DROPRECT_W"))
            Drag.SetParameter<uint32_t>(u"DROPRECT_W", 0);
        if (!Drag.HasProperty(u"DROPRECT_H"))
            Drag.SetParameter<uint32_t>(u"DROPRECT_H", 0);
        const Platform::TRect Rect = Control->GetRect(0);
        Drag.DropX = Rect.left;
        Drag.DropY = Rect.top;
        if (Kind == EC_ns::tdkMove) {
            Drag.SetParameter<int32_t>(u"DROPRECT_X", 0);
            Drag.SetParameter<int32_t>(u"DROPRECT_Y", 0);
        } else {
            Drag.SetParameter<uint32_t>(u"DROPRECT_W", static_cast<uint32_t>(Rect.right - Rect.left));
            Drag.SetParameter<uint32_t>(u"DROPRECT_H", static_cast<uint32_t>(Rect.bottom - Rect.top));
        }
        Drag.DragKind = Kind;
        Drag.DragOffset = Offset;
    }
    if (!Manager.HasHooks(this)) {
        Basecontrol::TVAQDragHooks Hooks;
        Hooks.Start = [](const Basecontrol::TVAQDragData&) {};
        Hooks.End = [this](QWidget* Target, int32_t EndX, int32_t EndY) { EndOwnDrag(Target, EndX, EndY); };
        Manager.SetHooks(this, std::move(Hooks));
    }
    // Started with no lock held: the manager's handlers may draw.
    FDragSource = Manager.BeginDragAt(this, {Basecontrol::dkEditCtrlDragObject, &FDragObject}, false, 5,
                                      mapToGlobal(QPoint(X, Y)));
}

void TTFTConfigCtrl::EndOwnDrag(QWidget* Target, int32_t X, int32_t Y) {
    FDragSource = false;
    SetCurrentDragObject(nullptr);
    {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::EndOwnDrag");
        std::lock_guard<std::mutex> DragHold(FDragLock);
        FDragObject.Reset();
    }
    if (OnEndDrag)
        OnEndDrag(this, Target, X, Y);
    Invalidate();
}

void TTFTConfigCtrl::CancelOwnDrag() {
    if (!FDragSource)
        return;
    FDragSource = false;
    Basecontrol::TVAQDragManager::Instance().CancelDrag();
}

void TTFTConfigCtrl::DoHandleDragOver(void* Source, int32_t X, int32_t Y, Basecontrol::TDragState State, bool& Accept) {
    Accept = false;
    if (!OnDragOver)
        return;
    const auto* Data = static_cast<const Basecontrol::TVAQDragData*>(Source);
    // Only drags of edit-controller drag objects are taken.
    auto* Drag = Data != nullptr && Data->Kind == Basecontrol::dkEditCtrlDragObject
                     ? static_cast<EC_ns::TVAQEditCtrlDragObject*>(Data->Object)
                     : nullptr;
    if (Drag == nullptr) {
        SetCurrentDragObject(nullptr);
        return;
    }
    const Platform::TPoint Cell = PixelToCell(X, Y);
    auto* TFTDrag = dynamic_cast<EC_ns::TVAQTFTCtrlDragObject*>(Drag);
    if (State == Basecontrol::TDragState::dsDragEnter && TFTDrag != nullptr && !TFTDrag->GetDragSrcObjs().empty() &&
        TFTDrag->HasProperty(u"IDSchemaType") &&
        TFTDrag->GetParameter<uint32_t>(u"IDSchemaType") == kIDSchemaTFTElementType) {
        if (Bo_ns::IItemIDProvider* Provider = ProviderOf(TFTDrag->GetDragSrcObjs()[0])) {
            std::lock_guard<std::mutex> DragHold(FDragLock);
            TFTDrag->DragKind = EC_ns::tdkNewElement;
            TFTDrag->SetSizeLimits(Provider->GetOwner());
        }
    }
    SetCurrentDragObject(Drag);
    OnDragOver(this, Drag, Cell, State, Accept);
    if (State == Basecontrol::TDragState::dsDragLeave)
        SetCurrentDragObject(nullptr);
    Invalidate();
}

void TTFTConfigCtrl::DoHandleDragDrop(void* Source, int32_t X, int32_t Y) {
    if (!OnDragDrop)
        return;
    EC_ns::TVAQEditCtrlDragObject* Drag = nullptr;
    {
        std::lock_guard<std::mutex> DragHold(FDragLock);
        Drag = FCurrentDrag;
    }
    if (Drag == nullptr) {
        const auto* Data = static_cast<const Basecontrol::TVAQDragData*>(Source);
        if (Data != nullptr && Data->Kind == Basecontrol::dkEditCtrlDragObject)
            Drag = static_cast<EC_ns::TVAQEditCtrlDragObject*>(Data->Object);
    }
    OnDragDrop(this, Drag, PixelToCell(X, Y));
    SetCurrentDragObject(nullptr);
    Invalidate();
}

void TTFTConfigCtrl::DoHandleDragCanceled() {
    SetCurrentDragObject(nullptr);
    Invalidate();
}

void TTFTConfigCtrl::DoHandleMouseUp(Basecontrol::TMouseButton, Basecontrol::TShiftState, int32_t X, int32_t Y) {
    if (FDragSource && !Basecontrol::TVAQDragManager::Instance().IsActive()) {
        // The press never became a drag: its object lets go of the controls it listed.
        FDragSource = false;
        SetCurrentDragObject(nullptr);
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::DoHandleMouseUp");
        std::lock_guard<std::mutex> DragHold(FDragLock);
        FDragObject.Reset();
    }
    ITFTView* View = GetTFTView();
    if (View == nullptr)
        return;
    if (FEditMode == kClickOrderMode) {
        bool Toggled = false;
        {
            Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::DoHandleMouseUp");
            ITFTControl* Control = FView != nullptr ? FView->GetControlAt(PixelToCell(X, Y)) : nullptr;
            Bo_ns::IBlockObject* Record = Control != nullptr ? Control->GetElemTypeRecord() : nullptr;
            auto* Props = Record != nullptr ? dynamic_cast<Bo_ns::IVAQPropertyManager*>(Record) : nullptr;
            if (Props != nullptr && Props->HasProperty(u"ClickOrderAllowed")) {
                FView->ToggleClickOrder(Control);
                Toggled = true;
            }
        }
        if (Toggled)
            Invalidate();
    }
    bool Ended = false;
    {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::DoHandleMouseUp");
        Ended = FBandActive;
        FBandActive = false;
        FBandList.Clear();
    }
    if (Ended) {
        FireChange();
        Invalidate();
    }
}

void TTFTConfigCtrl::UpdateRubberBand(Platform::TPoint Cell, bool Shift) {
    bool Changed = false;
    size_t Count = 0;
    {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::UpdateRubberBand");
        if (!FBandActive || FView == nullptr)
            return;
        if (Cell.x >= 0) {
            // The corner stays on the page.
            Cell.x = std::clamp(Cell.x, 0, FViewWidth);
            Cell.y = std::clamp(Cell.y, 0, FViewHeight);
            if (Cell.x == FBand.right && Cell.y == FBand.bottom)
                return;
            FBand.right = Cell.x;
            FBand.bottom = Cell.y;
        }
        Changed = FView->SelectControlsInRect(FBand, FBandList, !Shift);
        FSelection.clear();
        for (const Bo_ns::TListObject& Entry : FBandList)
            if (Entry.IsType(typeid(ITFTControl)))
                if (Bo_ns::IBlockObject* Block = BlockOf(Entry.GetObject<ITFTControl>()))
                    FSelection.insert(Block->GetID());
        Count = FSelection.size();
    }
    if (Changed && Count < 2)
        FireChange();
    SetRenderFlag(kRenderFlagSelection);
    Invalidate();
}

void TTFTConfigCtrl::DoHandleKeyDown(uint16_t& Key, Basecontrol::TShiftState Shift) {
    ClearPopupItems();
    const uint16_t Pressed = Key;
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    UpdateRubberBand({-1, -1}, Pressed == kVKShift || (Shift & ssShift) != 0);
}

void TTFTConfigCtrl::DoHandleKeyUp(uint16_t& Key, Basecontrol::TShiftState Shift) {
    UpdateRubberBand({-1, -1}, Key != kVKShift && (Shift & ssShift) != 0);
}

void TTFTConfigCtrl::DoHandleMouseWheel(Basecontrol::TVAQWheelMessage& Message) {
    SetZoom(FZoom * (Message.WheelDelta > 0 ? 1.05 : 0.95));
}

void TTFTConfigCtrl::ClearPopupItems() {
    if (QMenu* Menu = PopupMenu())
        Menu->clear();
}

void TTFTConfigCtrl::ShowControlList(int32_t X, int32_t Y) {
    QMenu* Menu = PopupMenu();
    if (Menu == nullptr)
        return;
    Menu->clear();
    FPopupPoint = {X, Y};
    std::vector<ITFTControl*> List;
    {
        Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::ShowControlList");
        List = FClickList;
    }
    for (ITFTControl* Control : List) {
        IPXObject* Object = Control->AsPXObject();
        Bo_ns::IVAQPropertyManager* Props = Object != nullptr ? Object->AsPropertyManager() : nullptr;
        const uint32_t Level =
            Props != nullptr && Props->HasProperty(u"ZLevel") ? Props->GetPropValue<uint32_t>(u"ZLevel") : 0;
        const UnicodeString Caption = Platform::Format(
            u"Z%u %s %s", Level, Object != nullptr ? Object->GetTypeTag() : UnicodeString(), Control->GetName());
        QAction* Item = Menu->addAction(QString::fromUtf16(Caption.c_str(), static_cast<qsizetype>(Caption.size())));
        // The item finds its control again in the list under the click; a list rebuilt since leaves it alone.
        QObject::connect(Item, &QAction::triggered, this, [this, Control] {
            bool Listed = false;
            {
                Vaqutil_ns::TBAutoLock Hold(&FViewLock, 1, "TTFTConfigCtrl::PopupItem");
                Listed = std::find(FClickList.begin(), FClickList.end(), Control) != FClickList.end();
            }
            if (Listed)
                ClickControl(KeyboardShift(), FPopupPoint.x, FPopupPoint.y, Control);
        });
    }
    if (!Menu->isEmpty())
        Menu->popup(mapToGlobal(QPoint(X, Y)));
}

} // namespace Pxd_ns
