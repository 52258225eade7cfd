// The TFT view element controller on the page: drags over it and drops on it (moves, resizes, new elements, logic
// ids and key functions), the arrow keys that move, resize and step to the neighbouring element.
#include "VAQPXLogic/TFT/EditControllerTFTViewElems.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/TFT/TFTSupport.h"
#include "VAQPXData/TFT/TFTViewGeometry.h"
#include "VAQPXLogic/TFT/TFTCtrlDragObject.h"

#include <algorithm>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::IVAQPropertyManager;
using Bo_ns::TListObject;
using Platform::TPoint;
using Platform::TRect;

namespace {

constexpr int32_t kDragPageSize = 500;
// The shift bit of the keyboard state a drag object carries.
constexpr uint16_t kShiftBit = 0x1;
// The provider kind of the key-function catalogue's items.
constexpr uint32_t kKeyFunctionKind = 88;
// The item kind of a key in a unit item identifier.
constexpr uint16_t kKeyItemKind = 2;
// The action that sets a key function; this controller leaves it to the linked key controller.
constexpr int32_t kSetKeyFunction = 100;
// Default sizes beyond the page are cut here, so that no rectangle arithmetic can overflow.
constexpr int64_t kMaxDefaultSize = 0xFFFF;

constexpr const char16_t* kMoveCaption = u"Move TFT View Element";
constexpr const char16_t* kResizeCaption = u"Resize TFT View Element";

int32_t Clamp32(int64_t Value) {
    return static_cast<int32_t>(std::clamp<int64_t>(Value, INT32_MIN / 4, INT32_MAX / 4));
}

TRect Offset(const TRect& Rect, int64_t DX, int64_t DY) {
    return {Clamp32(Rect.left + DX), Clamp32(Rect.top + DY), Clamp32(Rect.right + DX), Clamp32(Rect.bottom + DY)};
}

IVAQPropertyManager* RecordProps(IBlockObject* Record) {
    return Record != nullptr ? dynamic_cast<IVAQPropertyManager*>(Record) : nullptr;
}

int64_t DefaultSize(IVAQPropertyManager* Record, const char16_t* Name) {
    return std::min<int64_t>(TFTNumber(Record, Name, 0), kMaxDefaultSize);
}

IBlockObject* ControlBlock(ITFTControl* Control) {
    IPXObject* Object = Control != nullptr ? Control->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

bool HasArea(const TRect& Rect) {
    return Rect.Width() >= 1 && Rect.Height() >= 1;
}

// The drop rectangle parameters: declared when missing, written from a rectangle.
void DeclareDropRect(TVAQEditCtrlDragObject& Drag) {
    if (Drag.HasProperty(u"DROPRECT_W"))
        return;
    for (const char16_t* Name : {u"DROPRECT_X", u"DROPRECT_Y", u"DROPRECT_W", u"DROPRECT_H"})
        Drag.SetParameter<int32_t>(Name, 0);
}

void SetDropRect(TVAQEditCtrlDragObject& Drag, const TRect& Rect) {
    Drag.SetParameter<int32_t>(u"DROPRECT_X", Rect.left);
    Drag.SetParameter<int32_t>(u"DROPRECT_Y", Rect.top);
    Drag.SetParameter<int32_t>(u"DROPRECT_W", Rect.Width());
    Drag.SetParameter<int32_t>(u"DROPRECT_H", Rect.Height());
}

} // namespace

// ---- drag over

void TEditControllerTFTViewElems::OnDragOverTFT(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    DragObject->Accepted = false;
    if (FView == nullptr)
        return;
    DeclareDropRect(*DragObject);
    const bool Overlap = (DragObject->ShiftState & kShiftBit) != 0;
    auto* Drag = dynamic_cast<TVAQTFTCtrlDragObject*>(DragObject);
    switch (Drag != nullptr ? Drag->DragKind : tdkNone) {
    case tdkMove:
        DragOverMove(*Drag, Overlap);
        break;
    case tdkResize:
        DragOverResize(*Drag, Overlap);
        break;
    case tdkNewElement:
        DragOverNewElement(*Drag, Overlap);
        break;
    default:
        DragOverDropped(*DragObject);
        break;
    }
}

void TEditControllerTFTViewElems::DragOverMove(TVAQTFTCtrlDragObject& Drag, bool Overlap) {
    if (Drag.DragControl == nullptr)
        return;
    const TRect Grabbed = Drag.DragControl->GetRect(2);
    const int64_t DX = int64_t(Drag.DropX) - Drag.DragOffset.x - Grabbed.left;
    const int64_t DY = int64_t(Drag.DropY) - Drag.DragOffset.y - Grabbed.top;
    const std::vector<ITFTControl*> Controls = ControlsOf(Drag.GetDragSrcObjs());
    std::vector<std::pair<ITFTControl*, TRect>> Moved;
    Moved.reserve(Controls.size());
    for (ITFTControl* Control : Controls) {
        TRect Rect = Offset(Control->GetRect(2), DX, DY);
        if (!TestAction(FView, Control, nullptr, 4, Rect, Overlap))
            return;
        Moved.emplace_back(Control, Rect);
    }
    if (Moved.empty())
        return;
    Drag.Accepted = true;
    Drag.SetParameter<int32_t>(u"DROPRECT_X", Clamp32(DX));
    Drag.SetParameter<int32_t>(u"DROPRECT_Y", Clamp32(DY));
    for (const auto& [Control, Rect] : Moved)
        Control->SetStoredRect(Rect.left, Rect.top, Rect.right, Rect.bottom);
}

void TEditControllerTFTViewElems::DragOverResize(TVAQTFTCtrlDragObject& Drag, bool Overlap) {
    if (Drag.DragControl == nullptr)
        return;
    const TRect Grabbed = Drag.DragControl->GetRect(0);
    int64_t DX = int64_t(Drag.DropX) - Grabbed.right + 1;
    int64_t DY = int64_t(Drag.DropY) - Grabbed.bottom + 1;
    const std::vector<ITFTControl*> Controls = ControlsOf(Drag.GetDragSrcObjs());
    if (Controls.empty())
        return;
    for (ITFTControl* Control : Controls) {
        const TRect Current = Control->GetRect(0);
        TRect Rect{Current.left, Current.top, Clamp32(Current.right + DX), Clamp32(Current.bottom + DY)};
        if (!TestAction(FView, Control, nullptr, 5, Rect, Overlap))
            return;
        // A correction the test made carries over to the elements that follow.
        DX = int64_t(Rect.right) - Current.right;
        DY = int64_t(Rect.bottom) - Current.bottom;
    }
    Drag.Accepted = true;
    Drag.SetParameter<int32_t>(u"DROPRECT_W", Clamp32(DX));
    Drag.SetParameter<int32_t>(u"DROPRECT_H", Clamp32(DY));
}

void TEditControllerTFTViewElems::DragOverNewElement(TVAQTFTCtrlDragObject& Drag, bool Overlap) {
    if (FElements == nullptr || FElements->Size() >= FMaxElements)
        return;
    const int64_t Width = std::clamp<int64_t>(Drag.DefaultWidth, 0, kMaxDefaultSize);
    const int64_t Height = std::clamp<int64_t>(Drag.DefaultHeight, 0, kMaxDefaultSize);
    const int64_t HalfW = Width / 2;
    const int64_t HalfH = Height / 2;
    Drag.DragOffset = {static_cast<int32_t>(HalfW), static_cast<int32_t>(HalfH)};
    const int64_t Left = int64_t(Drag.DropX) - HalfW;
    const int64_t Top = int64_t(Drag.DropY) - HalfH;
    TRect Rect{Clamp32(Left), Clamp32(Top), Clamp32(Left + Width), Clamp32(Top + Height)};
    TTFTDraggedType Dragged;
    Dragged.Record = RecordProps(Drag.NewElementType);
    for (const TListObject& Entry : Drag.GetDragSrcObjs())
        if (Entry.IsType(typeid(Bo_ns::IItemIDProvider)))
            if (auto* Provider = Entry.GetObject<Bo_ns::IItemIDProvider>())
                if (Provider->GetOwner() == Drag.NewElementType)
                    Dragged.Value = static_cast<uint16_t>(Provider->GetID());
    // A type without a size makes no element.
    Drag.Accepted = TestAction(FView, Drag.DragControl, &Dragged, 1, Rect, Overlap) && HasArea(Rect);
    SetDropRect(Drag, Rect);
}

int32_t TEditControllerTFTViewElems::DroppedKind(TVAQEditCtrlDragObject& Drag) {
    if (Drag.GetDragSrcObjs().size() != 1)
        return 0;
    const TListObject& Entry = Drag.GetDragSrcObjs()[0];
    if (Entry.IsType(typeid(Bo_ns::IItemIDProvider))) {
        auto* Provider = Entry.GetObject<Bo_ns::IItemIDProvider>();
        const Bo_ns::TObjectIDSchema* Schema = Provider != nullptr ? Provider->GetSchema() : nullptr;
        return Schema != nullptr && Schema->SchemaID == kKeyFunctionKind ? 2 : 0;
    }
    IVAQEditObject* Edit = Entry.GetEditObject();
    return Edit != nullptr && dynamic_cast<ILogicID*>(Edit) != nullptr ? 1 : 0;
}

Bo_ns::IItemIDProvider* TEditControllerTFTViewElems::DroppedType(int32_t Kind) {
    IPXObject* Object = FView != nullptr ? FView->GetObject() : nullptr;
    IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr;
    Bo_ns::IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    if (Register == nullptr || Kind <= 0)
        return nullptr;
    const unsigned Wanted = static_cast<unsigned>(Kind);
    return Register->FindProviderIDByType(u"PX5_TFT_CONTROLTYPE", &Wanted);
}

void TEditControllerTFTViewElems::DragOverDropped(TVAQEditCtrlDragObject& Drag) {
    const int32_t Kind = DroppedKind(Drag);
    Bo_ns::IItemIDProvider* Type = DroppedType(Kind);
    if (Type == nullptr)
        return;
    IVAQPropertyManager* Record = Type->GetOwnerPropertyManager();
    const int64_t Width = DefaultSize(Record, u"DefaultWidth");
    const int64_t Height = DefaultSize(Record, u"DefaultHeight");
    const int64_t Left = int64_t(Drag.DropX) - Width / 2;
    const int64_t Top = int64_t(Drag.DropY) - Height / 2;
    TRect Rect{Clamp32(Left), Clamp32(Top), Clamp32(Left + Width), Clamp32(Top + Height)};
    SetDropRect(Drag, Rect);
    TTFTDraggedType Dragged{static_cast<uint16_t>(Kind), Record};
    Drag.Accepted = TestAction(FView, nullptr, &Dragged, Kind == 1 ? 1 : 6, Rect, false) && HasArea(Rect);
    SetDropRect(Drag, Rect);
}

// ---- drop

void TEditControllerTFTViewElems::OnDragDropTFT(TVAQEditCtrlDragObject* DragObject) {
    if (DragObject == nullptr)
        return;
    DragObject->Accepted = false;
    if (FView == nullptr)
        return;
    auto* Drag = dynamic_cast<TVAQTFTCtrlDragObject*>(DragObject);
    switch (Drag != nullptr ? Drag->DragKind : tdkNone) {
    case tdkMove:
    case tdkResize:
        DropGeometry(*Drag, Drag->DragKind == tdkResize);
        break;
    case tdkNewElement:
        ExecuteAction(ecaAdd, Drag);
        break;
    default:
        if (const int32_t Kind = DroppedKind(*DragObject); Kind != 0)
            DropDropped(*DragObject, Kind);
        break;
    }
}

bool TEditControllerTFTViewElems::ApplyRects(const std::vector<std::pair<ITFTControl*, TRect>>& Rects,
                                             const char16_t* Caption) {
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Changed = false;
    try {
        for (const auto& [Control, Rect] : Rects) {
            if (Undo != nullptr)
                Undo->SaveObject(ControlBlock(Control), Caption, {}, {});
            Changed = Control->SetRect(Rect) || Changed;
        }
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        throw;
    }
    CloseEditStep(Undo, Caption, Changed);
    if (Changed)
        FView->RebuildHitMap();
    return Changed;
}

bool TEditControllerTFTViewElems::DropGeometry(TVAQTFTCtrlDragObject& Drag, bool Resize) {
    if (IsGUILocked())
        return false;
    const int64_t DW = Drag.GetParameter<int32_t>(u"DROPRECT_W");
    const int64_t DH = Drag.GetParameter<int32_t>(u"DROPRECT_H");
    std::vector<std::pair<ITFTControl*, TRect>> Rects;
    for (ITFTControl* Control : ControlsOf(Drag.GetDragSrcObjs())) {
        TRect Rect = Control->GetRect(Resize ? 0 : 1);
        if (Resize) {
            Rect.right = Clamp32(Rect.right + DW);
            Rect.bottom = Clamp32(Rect.bottom + DH);
            // Only a size the placement test allows is taken.
            if (!TestAction(FView, Control, nullptr, 5, Rect, false))
                continue;
        }
        Rects.emplace_back(Control, Rect);
    }
    const bool Changed = ApplyRects(Rects, Resize ? kResizeCaption : kMoveCaption);
    for (const auto& Entry : Rects)
        Entry.first->ClearStoredRect();
    if (Changed) {
        Drag.ClearDragSrcObjs();
        Drag.DragKind = tdkNone;
        RefreshPage();
    }
    return Changed;
}

void TEditControllerTFTViewElems::DropDropped(TVAQEditCtrlDragObject& Drag, int32_t Kind) {
    Bo_ns::IItemIDProvider* Type = DroppedType(Kind);
    if (Type == nullptr)
        return;
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    // The whole drop is one undo step: the element it adds and the values it writes.
    LockGUI();
    if (Undo != nullptr)
        Undo->BeginEdit();
    bool Added = false;
    bool Written = false;
    UnicodeString Caption = u"Change Property";
    ITFTControl* Element = nullptr;
    try {
        Element = FView->GetControlAt(TPoint{Drag.DropX, Drag.DropY});
        if (Element == nullptr || (Element->GetElemType() & 0xFFFF) != Kind) {
            Element = nullptr;
            IVAQPropertyManager* Record = Type->GetOwnerPropertyManager();
            const int32_t X = Drag.GetParameter<int32_t>(u"DROPRECT_X");
            const int32_t Y = Drag.GetParameter<int32_t>(u"DROPRECT_Y");
            TRect Rect{X, Y, Clamp32(int64_t(X) + DefaultSize(Record, u"DefaultWidth")),
                       Clamp32(int64_t(Y) + DefaultSize(Record, u"DefaultHeight"))};
            TTFTDraggedType Dragged{static_cast<uint16_t>(Kind), Record};
            if (TestAction(FView, nullptr, &Dragged, 1, Rect, false)) {
                TVAQEditCtrlDragObject Add(nullptr, this);
                Add.ActionID = ecaAdd;
                // The type as a class object when it is one, else by its id.
                if (Bo_ns::IVAQClass* TypeClass = Type->AsClass())
                    Add.SetParameter<Bo_ns::IVAQClass*>(u"ElemType", TypeClass);
                else
                    Add.SetParameter<uint32_t>(u"ElemType", Type->GetID());
                Add.SetParameter<int32_t>(u"Top", Rect.top);
                Add.SetParameter<int32_t>(u"Left", Rect.left);
                Add.SetParameter<int32_t>(u"Right", Rect.right);
                Add.SetParameter<int32_t>(u"Bottom", Rect.bottom);
                FLastAdded = nullptr;
                if (ExecuteAction(ecaAdd, &Add) && FLastAdded != nullptr) {
                    // The element just made, even where an earlier one lies over the drop point.
                    Element = dynamic_cast<ITFTControl*>(FLastAdded);
                    Added = true;
                    Caption = GetActionTypeName(ecaAdd);
                }
            }
        }
        if (Element != nullptr) {
            IPXObject* Object = Element->AsPXObject();
            IVAQPropertyManager* Props = Object != nullptr ? Object->AsPropertyManager() : nullptr;
            if (Kind == 1 && Props != nullptr) {
                IVAQEditObject* Edit = Drag.GetDragSrcObjs()[0].GetEditObject();
                auto* Logic = dynamic_cast<ILogicID*>(Edit);
                if (Undo != nullptr)
                    Undo->SaveObject(Object->AsBlockObject(), u"Set", u"logic1", {});
                if (Props->HasProperty(u"logic1", true))
                    Written = Props->SetPropData(u"logic1", Bo_ns::TVAQPropertyData(Logic->GetValue())) > 0 || Written;
                if (Props->HasProperty(u"Label", true) && Props->ReadPropValue(u"Label", true).AsString().empty())
                    Written = Props->SetPropData(u"Label",
                                                 Bo_ns::TVAQPropertyData(std::u16string_view(Edit->GetLabel()))) > 0 ||
                              Written;
            } else if (Kind == 2) {
                // The key function goes to the key of this element through the linked key controller.
                IBlockObject* Block = ControlBlock(Element);
                TBUnitItemIdent Hit(0, static_cast<uint16_t>(Block != nullptr ? Block->GetID() : 0), kKeyItemKind,
                                    nullptr, 0, false);
                Drag.ClearDragHitObjs();
                Drag.GetDragHitObjs().push_back(
                    TListObject(static_cast<IVAQEditObject*>(&Hit), Hit.GetKey().PortOrItem));
                Written = ExecuteAction(kSetKeyFunction, &Drag);
                // The identifier lives here only.
                Drag.ClearDragHitObjs();
            }
            UpdateObjectsList();
        }
    } catch (...) {
        CloseEditStep(Undo, Caption, false);
        UnlockGUI();
        throw;
    }
    CloseEditStep(Undo, Caption, Added || Written);
    UnlockGUI();
    if (Element != nullptr)
        SelectControl(Element);
    Drag.Accepted = Added || Written;
}

// ---- keys

namespace {

bool StepOf(uint16_t Key, int32_t& DX, int32_t& DY) {
    DX = DY = 0;
    switch (Key) {
    case VK_TFT_LEFT:
        DX = -1;
        return true;
    case VK_TFT_UP:
        DY = -1;
        return true;
    case VK_TFT_RIGHT:
        DX = 1;
        return true;
    case VK_TFT_DOWN:
        DY = 1;
        return true;
    default:
        return false;
    }
}

} // namespace

bool TEditControllerTFTViewElems::StepSelected(uint16_t Key, bool Resize) {
    int32_t DX = 0, DY = 0;
    if (FView == nullptr || !StepOf(Key, DX, DY) || IsGUILocked())
        return false;
    std::vector<std::pair<ITFTControl*, TRect>> Rects;
    for (ITFTControl* Control : SelectedControls()) {
        const TRect Current = Control->GetRect(0);
        TRect Rect = Resize ? TRect{Current.left, Current.top, Clamp32(int64_t(Current.right) + DX),
                                    Clamp32(int64_t(Current.bottom) + DY)}
                            : Offset(Current, DX, DY);
        // A resize never shrinks an element to nothing.
        if (!TestAction(FView, Control, nullptr, Resize ? 8 : 7, Rect, false) || (Resize && !HasArea(Rect)))
            return false;
        Rects.emplace_back(Control, Rect);
    }
    if (Rects.empty())
        return false;
    const bool Changed = ApplyRects(Rects, Resize ? kResizeCaption : kMoveCaption);
    if (Changed && GetSelectedCount() == 1)
        RefreshPage();
    return Changed;
}

bool TEditControllerTFTViewElems::MoveSelectedElements(uint16_t Key) {
    return StepSelected(Key, false);
}

bool TEditControllerTFTViewElems::ResizeSelectedElements(uint16_t Key) {
    return StepSelected(Key, true);
}

bool TEditControllerTFTViewElems::SelectNeighbourElement(uint16_t Key) {
    int32_t DX = 0, DY = 0;
    if (FView == nullptr || !StepOf(Key, DX, DY))
        return false;
    const std::vector<ITFTControl*> Selected = SelectedControls();
    if (Selected.empty())
        return false;
    ITFTControl* Current = Selected[0];
    const TRect Rect = Current->GetRect(0);
    const int32_t CX = Rect.left + Rect.Width() / 2;
    const int32_t CY = Rect.top + Rect.Height() / 2;
    const bool Vertical = DY != 0;
    ITFTControl* Hit = FView->GetControlAt(TPoint{CX, CY});
    // The rays by their lateral offset in the order a widening spread first meets them (-1, 0, +1, -2, +2, ...):
    // a ray that found nothing finds nothing again at a wider spread, so each is walked once.
    auto Walk = [&](int32_t Lateral) {
        for (int32_t Distance = 2; Distance <= kDragPageSize && (Hit == nullptr || Hit == Current); ++Distance) {
            const TPoint Probe = Vertical ? TPoint{CX + Distance * DX + Lateral, CY + Distance * DY}
                                          : TPoint{CX + Distance * DX, CY + Distance * DY + Lateral};
            Hit = FView->GetControlAt(Probe);
        }
        return Hit != nullptr && Hit != Current;
    };
    bool Found = Hit != nullptr && Hit != Current;
    for (int32_t Lateral = -1; !Found && Lateral <= 1; ++Lateral)
        Found = Walk(Lateral);
    for (int32_t Spread = 2; !Found && Spread < kDragPageSize; ++Spread)
        Found = Walk(-Spread) || Walk(Spread);
    if (!Found)
        return false;
    SelectControl(Hit);
    return true;
}

} // namespace Pxd_ns
