// The TFT page's geometry: preview-group visibility, the hit map with z-levels, hit tests and the rubber band, the
// free-space and limit fitting, the editor's drop and move tests, and the cached rescale check.
#include "VAQPXData/TFT/TFTViewGeometry.h"

#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/TFT/TFTSupport.h"
#include "VAQPXData/TFT/TFTView.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;
using Platform::TPoint;
using Platform::TRect;

namespace {

// The rectangle cut to the page; empty when nothing of it lies on the page.
TRect ClipToPage(const TRect& Rect) {
    TRect Clipped{std::clamp(Rect.left, 0, TFTRasterSize), std::clamp(Rect.top, 0, TFTRasterSize),
                  std::clamp(Rect.right, 0, TFTRasterSize), std::clamp(Rect.bottom, 0, TFTRasterSize)};
    if (Clipped.right < Clipped.left)
        Clipped.right = Clipped.left;
    if (Clipped.bottom < Clipped.top)
        Clipped.bottom = Clipped.top;
    return Clipped;
}

bool Intersects(const TRect& A, const TRect& B) {
    return !Platform::IntersectRect(A, B).IsEmpty();
}

bool Contains(const TRect& Rect, int32_t X, int32_t Y) {
    return Rect.left <= X && X < Rect.right && Rect.top <= Y && Y < Rect.bottom;
}

bool InPage(const TRect& Rect) {
    return Rect.right <= TFTRasterSize && Rect.bottom <= TFTRasterSize && Rect.left >= 0 && Rect.top >= 0;
}

uint16_t Limit(IVAQPropertyManager* Record, const char16_t* Name, uint16_t Default) {
    return Record != nullptr && Record->HasProperty(Name) ? static_cast<uint16_t>(TFTNumber(Record, Name, Default))
                                                          : Default;
}

} // namespace

// ---- visibility and the hit map

uint32_t TTFTView::GroupMask() {
    IPXProject* Project = GetProject();
    IPXObject* Global = Project != nullptr ? Project->GetGlobalData() : nullptr;
    const uint32_t Group =
        TFTNumber(Global != nullptr ? Global->AsPropertyManager() : nullptr, u"TFTPreviewGroup", TFTNoViewType);
    return Group == 255 ? 0u : 1u << (Group % 32);
}

bool TTFTView::IsVisible(ITFTControl* Control, uint32_t Mask) {
    return Mask == 0 || (TFTNumber(TFTControlProps(Control), u"DisplayGroupFilter", 0) & Mask) == 0;
}

void TTFTView::CreateHitMap() {
    // A new map names no control until it is built.
    if (!FHitMap) {
        FHitMap = std::make_unique<uint16_t[]>(TFTHitMapCells);
        std::fill(FHitMap.get(), FHitMap.get() + TFTHitMapCells, TFTNoControl);
    }
}

const uint16_t* TTFTView::GetHitMap(bool Build) {
    if (!FHitMap) {
        CreateHitMap();
        if (Build)
            RebuildHitMap();
    }
    return FHitMap.get();
}

void TTFTView::RebuildHitMap() {
    const uint32_t Mask = GroupMask();
    InvalidatePreview();
    CreateHitMap();
    uint16_t* Cells = FHitMap.get();
    std::fill(Cells, Cells + TFTHitMapCells, TFTNoControl);
    // The z-levels given in this pass, by block ID: every filled cell names a control entered here.
    std::vector<int32_t> Levels(0x10000, -1);
    for (uint32_t Index = FControls->Size(); Index-- > 0;) {
        ITFTControl* Control = ControlAt(Index);
        if (Control == nullptr || Control->GetElemType() == 0 || !IsVisible(Control, Mask))
            continue;
        auto* Object = dynamic_cast<IBlockObject*>(Control);
        const auto ID = static_cast<uint16_t>(Object != nullptr ? Object->GetID() : TFTNoControl);
        const TRect Area = ClipToPage(Control->GetRect(0));
        int32_t Highest = -1;
        for (int32_t Y = Area.top; Y < Area.bottom; ++Y) {
            uint16_t* Row = Cells + Y * TFTRasterSize;
            for (int32_t X = Area.left; X < Area.right; ++X) {
                const uint16_t Below = Row[X];
                if (Below != TFTNoControl && Levels[Below] > Highest)
                    Highest = Levels[Below];
                Row[X] = ID;
            }
        }
        const int32_t Level = Highest + 1;
        if (ID != TFTNoControl)
            Levels[ID] = Level;
        if (IVAQPropertyManager* Props = TFTControlProps(Control))
            if (Props->HasProperty(u"ZLevel"))
                Props->SetPropValue<uint32_t>(u"ZLevel", static_cast<uint32_t>(Level));
    }
    FRescaleCheckCache.clear();
}

ITFTControl* TTFTView::GetControlAt(const TPoint& Point) {
    if (Point.x < 0 || Point.x >= TFTRasterSize || Point.y < 0 || Point.y >= TFTRasterSize)
        return nullptr;
    const uint16_t* Cells = GetHitMap(true);
    const uint16_t ID = Cells[Point.y * TFTRasterSize + Point.x];
    return ID == TFTNoControl ? nullptr : GetControlByID(ID);
}

// ---- lists and the rubber band

void TTFTView::ListControlsAt(const TPoint& Point, TObjectsList& List) {
    const uint32_t Mask = GroupMask();
    for (uint32_t Index = 0, Count = FControls->Size(); Index < Count; ++Index) {
        ITFTControl* Control = ControlAt(Index);
        if (Control != nullptr && IsVisible(Control, Mask) && Contains(Control->GetRect(0), Point.x, Point.y))
            List.push_back(TListObject(Control));
    }
}

bool TTFTView::SelectControlsInRect(const TRect& Rect, TObjectsList& List, bool EnclosedOnly) {
    const TRect Band = NormalizedRect(Rect);
    const uint32_t Mask = GroupMask();
    bool Changed = false;
    for (uint32_t Index = 0, Count = FControls->Size(); Index < Count; ++Index) {
        ITFTControl* Control = ControlAt(Index);
        if (Control == nullptr || !IsVisible(Control, Mask))
            continue;
        const bool Hit = EnclosedOnly ? Control->IsInsideRect(Band) : Control->IntersectsRect(Band);
        const bool Listed = List.FindObject(Control);
        if (Hit && !Listed) {
            List.push_back(TListObject(Control));
            Changed = true;
        } else if (!Hit && Listed) {
            for (auto It = List.begin(); It != List.end(); ++It)
                if (It->GetObject<ITFTControl>() == Control) {
                    List.Erase(It);
                    break;
                }
            Changed = true;
        }
    }
    return Changed;
}

uint8_t TTFTView::FindControlInRect(const TRect& Rect, ITFTControl*& Found) {
    uint32_t Count = 0;
    ITFTControl* Last = nullptr;
    for (uint32_t Index = 0, Size = FControls->Size(); Index < Size; ++Index) {
        ITFTControl* Control = ControlAt(Index);
        if (Control != nullptr && Intersects(Control->GetRect(0), Rect)) {
            ++Count;
            Last = Control;
        }
    }
    Found = Count == 1 ? Last : nullptr;
    return static_cast<uint8_t>(std::min<uint32_t>(Count, 255));
}

// ---- fitting

bool TTFTView::FitRectToFreeSpace(TRect& Rect, ITFTControl* Ignore) {
    const uint32_t Mask = GroupMask();
    bool Ok = true;
    for (uint32_t Index = 0, Count = FControls->Size(); Index < Count && Ok; ++Index) {
        ITFTControl* Control = ControlAt(Index);
        if (Control == nullptr || Control == Ignore || !IsVisible(Control, Mask))
            continue;
        const TRect Other = Control->GetRect(0);
        const TRect Common = Platform::IntersectRect(Rect, Other);
        if (!Common.IsEmpty()) {
            if (Common == Rect) {
                Rect = TRect{Rect.left, Rect.top, Rect.left, Rect.top};
                Ok = false;
            } else if (Common.top == Rect.top && Common.bottom == Rect.bottom) {
                if (Common.left == Rect.left)
                    Rect.left = Common.right;
                else if (Common.right == Rect.right)
                    Rect.right = Common.left;
            } else if (Common.left == Rect.left && Common.right == Rect.right) {
                if (Common.top == Rect.top)
                    Rect.top = Common.bottom;
                else if (Common.bottom == Rect.bottom)
                    Rect.bottom = Common.top;
            }
        }
        if (Ok)
            for (const TPoint Corner :
                 {TPoint{Other.left, Other.top}, TPoint{Other.right - 1, Other.top},
                  TPoint{Other.left, Other.bottom - 1}, TPoint{Other.right - 1, Other.bottom - 1}})
                if (Contains(Rect, Corner.x, Corner.y))
                    Ok = false;
    }
    return Ok && Rect.Width() >= 1 && Rect.Height() >= 1;
}

TRect NormalizedRect(const TRect& Rect) {
    return TRect{std::min(Rect.left, Rect.right), std::min(Rect.top, Rect.bottom), std::max(Rect.left, Rect.right),
                 std::max(Rect.top, Rect.bottom)};
}

bool FitRect(ITFTView* View, ITFTControl* Control, TRect& Rect, IVAQPropertyManager* ElemType, bool CheckFree) {
    const uint16_t MinWidth = Limit(ElemType, u"MinWidth", 0);
    const uint16_t MinHeight = Limit(ElemType, u"MinHeight", 0);
    const uint16_t MaxWidth = Limit(ElemType, u"MaxWidth", TFTRasterSize);
    const uint16_t MaxHeight = Limit(ElemType, u"MaxHeight", TFTRasterSize);
    auto SizeAndBounds = [&] { return Rect.Width() >= MinWidth && Rect.Height() >= MinHeight && InPage(Rect); };
    bool Ok = CheckFree && View != nullptr ? View->FitRectToFreeSpace(Rect, Control) : true;
    Ok = Ok && SizeAndBounds();
    if (Rect.left < 0) {
        Rect.right -= Rect.left;
        Rect.left = 0;
    }
    if (Rect.top < 0) {
        Rect.bottom -= Rect.top;
        Rect.top = 0;
    }
    Rect.right = std::min(Rect.right, TFTRasterSize);
    Rect.bottom = std::min(Rect.bottom, TFTRasterSize);
    if (Rect.Width() < MinWidth)
        Rect.right = Rect.left + MinWidth;
    if (Rect.Height() < MinHeight)
        Rect.bottom = Rect.top + MinHeight;
    if (Rect.Width() > MaxWidth)
        Rect.right = Rect.left + MaxWidth;
    if (Rect.Height() > MaxHeight)
        Rect.bottom = Rect.top + MaxHeight;
    Ok = CheckFree && View != nullptr ? View->FitRectToFreeSpace(Rect, Control) : Ok;
    return Ok && SizeAndBounds();
}

bool TestAction(ITFTView* View, ITFTControl* Control, const TTFTDraggedType* Dragged, int32_t Kind, TRect& Rect,
                bool CheckFree) {
    if (View == nullptr)
        return false;
    IVAQPropertyManager* Record = nullptr;
    if (Control != nullptr) {
        IBlockObject* Definition = Control->GetElemTypeRecord();
        Record = Definition != nullptr ? dynamic_cast<IVAQPropertyManager*>(Definition) : nullptr;
    } else if (Dragged != nullptr) {
        Record = Dragged->Record;
    }
    const bool DraggedButton = Dragged != nullptr && Dragged->Value == 2;
    uint8_t HitCount = 0;
    ITFTControl* HitControl = nullptr;
    bool Result = false;
    switch (Kind) {
    case 1: {
        Result = FitRect(View, Control, Rect, Record, CheckFree);
        if (Result && DraggedButton) {
            IPXObject* Object = View->GetObject();
            IAllocProvider* Alloc = Object != nullptr ? Object->GetAllocProvider() : nullptr;
            Result = Alloc != nullptr && Alloc->CanAllocLogicProviderIDs(1, 1);
        }
        break;
    }
    case 4: {
        const bool Placed = Rect.left >= 0 && Rect.top >= 0;
        Result = FitRect(View, Control, Rect, Record, CheckFree) && Placed;
        break;
    }
    case 5:
        Result = FitRect(View, Control, Rect, Record, CheckFree);
        break;
    case 6: {
        if (!DraggedButton)
            break;
        ITFTControl* Under = View->GetControlAt(TPoint{Rect.left, Rect.top});
        Result = (Under != nullptr && Under->GetElemType() == 2) || FitRect(View, Control, Rect, Record, CheckFree);
        if (Under == nullptr)
            Result = Result && TestAction(View, Control, Dragged, 1, Rect, CheckFree);
        break;
    }
    case 7:
    case 8:
        HitCount = View->FindControlInRect(Rect, HitControl);
        Result = Rect.left >= 0 && Rect.top >= 0 && Rect.left < TFTRasterSize && Rect.top < TFTRasterSize &&
                 Rect.right <= TFTRasterSize && Rect.bottom <= TFTRasterSize;
        break;
    default:
        break;
    }
    if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() > 5)
        ::VAQLog(0x20006, u"%s Action: %d DropRect: (%d, %d) (%d, %d) HitCount: %d HitElem: %p Elem: %p Result: %d",
                 u"TestAction", Kind, Rect.left, Rect.top, Rect.right, Rect.bottom, static_cast<int32_t>(HitCount),
                 static_cast<void*>(HitControl), static_cast<void*>(Control), static_cast<int32_t>(Result));
    return Result;
}

// ---- the rescale check

uint32_t RescaleCacheKey(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight) {
    const UnicodeString Text = Platform::Format(u"%d_%d_%d_%d", OldWidth, NewWidth, OldHeight, NewHeight);
    std::vector<uint8_t> Bytes;
    Bytes.reserve(Text.size() * 2);
    for (const char16_t Unit : Text) {
        Bytes.push_back(static_cast<uint8_t>(Unit & 0xFF));
        Bytes.push_back(static_cast<uint8_t>(Unit >> 8));
    }
    return Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size());
}

bool TTFTView::CanRescaleControls(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight,
                                  bool& CanMove, bool& CanResize) {
    const uint32_t Key = RescaleCacheKey(OldWidth, NewWidth, OldHeight, NewHeight);
    if (auto It = FRescaleCheckCache.find(Key); It != FRescaleCheckCache.end())
        return It->second;
    bool Answer = true;
    bool Move = CanMove;
    bool Resize = CanResize;
    for (uint32_t Index = 0, Count = FControls->Size(); Index < Count && Answer; ++Index) {
        ITFTControl* Control = ControlAt(Index);
        if (Control == nullptr)
            continue;
        Answer = Control->CanScale(OldWidth, NewWidth, OldHeight, NewHeight, Move, Resize) && Answer;
        CanMove = CanMove && Move;
        CanResize = CanResize && Resize;
    }
    FRescaleCheckCache[Key] = Answer;
    return Answer;
}

} // namespace Pxd_ns
