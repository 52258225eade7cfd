// The hardware parts tree: rows from the database's key terms, the picture queue and its timer, the compatible-parts
// filter, the check actions and the part drags.
#include "VAQPXLogic/IOUnits/CtrlHWPartsTree.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/CustomAction.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXLogic/IOUnits/PartPictureMaker.h"
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <typeinfo>

namespace Pxd_ns {

using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::TVAQEditCtrlDragObject;
using EC_ns::TVAQUnitDragCtrlObj;
using Px_ctrls::TCtrlHWPartData;

namespace {

// Controller category: level 5 (details) and level 2 (warnings).
constexpr uint32_t kTreeDetail = 0x20005;
constexpr uint32_t kTreeWarn = 0x20002;

// Logs that no compatible parts are set; kept out of the row check, which the view makes for every row it shows.
[[gnu::noinline, gnu::cold]] void LogNoCompatibleParts() {
    VAQLog(kTreeDetail, u"TCtrlHWPartsTree -> NO Compat parts.");
}

// Whether the class is that of the rows when its record is another copy than this program's own: by name.
[[gnu::noinline]] bool IsPartDataClass(const std::type_info& Type) noexcept {
    return Type == typeid(TCtrlHWPartData);
}

} // namespace

// ---- the picture lists

const Platform::TBitmap* TPartsTreeImages::GetImage(int32_t Index) {
    return Index >= 0 && size_t(Index) < FImages.size() ? FImages[size_t(Index)].get() : nullptr;
}

int32_t TPartsTreeImages::Add(std::unique_ptr<Platform::TBitmap> Picture) {
    FImages.push_back(std::move(Picture));
    ++FStamp;
    return int32_t(FImages.size() - 1);
}

void TPartsTreeImages::Clear() {
    FImages.clear();
    ++FStamp;
}

// ---- the compatible parts' keys

uint64_t TCtrlHWPartsTree::TPartKeySet::NewStamp() noexcept {
    static std::atomic<uint64_t> Last{0};
    return ++Last;
}

void TCtrlHWPartsTree::TPartKeySet::Clear() noexcept {
    FKeys = 0;
    FStamp = NewStamp();
}

void TCtrlHWPartsTree::TPartKeySet::Assign(const TPartIDModeIDs& Parts) {
    if (Parts.empty()) {
        Clear();
        return;
    }
    unsigned Bits = 1;
    while ((size_t(1) << Bits) < Parts.size() + (Parts.size() + 1) / 2)
        ++Bits;
    const size_t Mask = (size_t(1) << Bits) - 1;
    // A table of the same size is used again, also after an empty set (the host's filter sends an empty set before
    // each result): its memory is mapped and cached already. A new one is made before anything changes, so that a
    // failure leaves the set as it was.
    if (FSlots.size() == Mask + 1) {
        std::fill(FSlots.begin(), FSlots.end(), TSlot{});
    } else {
        std::vector<TSlot> Fresh(Mask + 1);
        FSlots.swap(Fresh);
    }
    FShift = 64 - Bits;
    FKeys = 0;
    FStamp = NewStamp();
    for (const TPartIDModeID& Part : Parts) {
        const uint64_t Ids = IdsOf(Part.TypeID, Part.PFBs);
        const uintptr_t Address = reinterpret_cast<uintptr_t>(Part.PartInfo);
        size_t Slot = SlotOf(Ids, Address);
        while (FSlots[Slot].Record != FreeRecord && !(FSlots[Slot].Ids == Ids && FSlots[Slot].Record == Address))
            Slot = (Slot + 1) & Mask;
        if (FSlots[Slot].Record == FreeRecord) {
            FSlots[Slot] = {Ids, Address};
            ++FKeys;
        }
    }
}

// ---- life

TCtrlHWPartsTree::TCtrlHWPartsTree(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init)
    : TVAQEditControllerBlockObject(Container, Init), FPictures(IVAQPartPictureMaker::PictureBackground) {
    SetName(u"TCtrlHWPartsTree");
    if (auto* Own = dynamic_cast<TCtrlHWPartsTreeInit*>(Init))
        FRootKey = Own->RootKey;
    if (TPartPictureMakerFn Maker = GetPartPictureMaker())
        FPainter.reset(Maker());
    SetActionSet(EnabledActions(), {EC_ns::ecaDragOut, 100, 101, 102});
}

TCtrlHWPartsTree::~TCtrlHWPartsTree() {
    // The timer belongs to the controller's window, which the base removes with its timers; it stops here already so
    // that no turn reaches a controller half gone.
    SetTimer(false);
}

void TCtrlHWPartsTree::DoInitOptions() {
    SetOption(4);
    SetOption(EC_ns::ecoOwnReferences);
    SetOption(6);
}

void TCtrlHWPartsTree::RegisterActions() {
    AddAction(100, u"ECA_GRP_FLTR_SHOWALL", u"Show all");
    AddAction(101, u"ECA_GRP_FLTR_COMPAT", u"Show only connectable to context");
    AddAction(102, u"ECA_INCLD_DESCR_ONOFF", u"Show descriptions");
}

void* TCtrlHWPartsTree::GetInterface(const Bo_ns::TVAQClassID& InterfaceID) {
    if (Bo_ns::IsSameClassID(InterfaceID, EC_ns::IECImageSource::PicturesID))
        return static_cast<EC_ns::IECImageSource*>(&FPictures);
    if (Bo_ns::IsSameClassID(InterfaceID, EC_ns::IECImageSource::StatusImagesID))
        return static_cast<EC_ns::IECImageSource*>(&FStatusImages);
    return TVAQEditControllerBlockObject::GetInterface(InterfaceID);
}

// ---- context and rows

Hwinfo_ns::IHWDBQueries* TCtrlHWPartsTree::Queries() const {
    return FDatabase != nullptr ? FDatabase->GetQueries() : nullptr;
}

void TCtrlHWPartsTree::ForgetParts() {
    // Everything here holds part records of the database that goes (or a picture made from one).
    SetTimer(false);
    FData.Pictures.clear();
    FData.Pending.clear();
    FUndrawable.clear();
    FPictures.Clear();
    FShownParts.clear();
    FCompatibleParts.clear();
    FCompatibleSet.Clear();
    FDragImages.Picture = nullptr;
    FDragImages.Index = -1;
}

bool TCtrlHWPartsTree::InitContext(EC_ns::TVAQEditControllerBase*) {
    auto* Object = dynamic_cast<IPXObject*>(GetContext());
    Hwinfo_ns::IHWInfoDB* Database = Object != nullptr ? Object->GetHWInfoDB() : nullptr;
    if (Database == FDatabase)
        return false;
    ForgetParts();
    FDatabase = Database;
    if (FPainter)
        FPainter->SetDataBase(Database);
    return true;
}

inline TCtrlHWPartData* TCtrlHWPartsTree::NodeOf(IVAQEditObject* Row) {
    // Asked for every row the view draws or checks: the row's exact class is compared instead of a cross cast through
    // the node's two bases; the node class has no subclass. Defined before its callers, which inline it; the class
    // record is nearly always the program's own, which is answered without a call.
    if (Row == nullptr)
        return nullptr;
    const std::type_info& Type = typeid(*Row);
    return &Type == &typeid(TCtrlHWPartData) || IsPartDataClass(Type) ? static_cast<TCtrlHWPartData*>(Row) : nullptr;
}

TCtrlHWPartData* TCtrlHWPartsTree::NodeOfRow(int32_t Row) const {
    return NodeOf(GetObjectAt(Row));
}

void TCtrlHWPartsTree::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) {
    Hwinfo_ns::IHWDBQueries* Ask = Queries();
    if (Ask == nullptr)
        return;
    TCtrlHWPartData* ParentNode = Parent != nullptr ? NodeOf(Parent->GetEditObject()) : nullptr;
    if (Parent != nullptr && ParentNode == nullptr)
        return;
    const UnicodeString Key = ParentNode != nullptr ? ParentNode->PartKey : FRootKey;
    // A new listing's rows may ask again for the pictures that failed.
    if (Parent == nullptr)
        FUndrawable.clear();
    const uint32_t PathKey = GetRowPathKey(GetFillParentRow());
    TObjectsList Terms(nullptr, u"ECHWPTSTREE_TMP_L");
    Ask->KeyTerms(Key, &Terms);
    uint32_t Position = 0;
    for (const TListObject& Term : Terms) {
        // Made on the heap and handed to the list, which owns it from then on: clearing the rows frees it.
        auto Node = std::make_unique<TCtrlHWPartData>();
        Node->PathKey = PathKey;
        Node->PartKey = Term.name;
        int32_t PartID = 0;
        if (Ask->FindFctBlock(Term.name, PartID)) {
            Node->PartID = uint32_t(PartID);
            Node->PartInfo = Hwinfo_ns::AsPartInfo(Ask->GetPartInfo(PartID));
        }
        if (Node->PartInfo != nullptr) {
            // The record answers its default mode and item status together, and keeps them until the definitions
            // change: a listing asks again for every part it shows.
            const Hwinfo_ns::THWPartDefaultMode Mode = Node->PartInfo->GetDefaultModeStatus();
            Node->ModeID = Mode.FctBlockBits;
            const Hwinfo_ns::TKindedValue& Status = Mode.ItemStatus;
            Node->StatusIcon = Status.IsValid() && Status.Value > 0 ? uint32_t(Status.Value) : 0;
            Node->Caption = Node->PartInfo->GetName();
            FShownParts.push_back({Node->PartID, Node->ModeID, Node->PartInfo});
        } else {
            Node->Caption = FDatabase->GetLangString(Term.name);
        }
        Node->LabelValue.SetText(Node->Caption);
        TListObject Entry(Position++, Term.name, Node->PartID);
        Entry.TakeObject<IVAQEditObject>(std::move(Node));
        List.push_back(std::move(Entry));
    }
}

bool TCtrlHWPartsTree::HasChildren(const TListObject& Row) {
    const TCtrlHWPartData* Node = NodeOf(Row.GetEditObject());
    return Node != nullptr && Node->PartInfo == nullptr;
}

bool TCtrlHWPartsTree::SetRootKey(const UnicodeString& RootKey) {
    if (RootKey == FRootKey)
        return false;
    FRootKey = RootKey;
    if (GetEditMode() != EC_ns::cmOff)
        UpdateObjectsList();
    return true;
}

void TCtrlHWPartsTree::RefillWhenShown() {
    if (GetVisualizer() != nullptr && GetEditMode() != EC_ns::cmOff)
        UpdateObjectsList();
}

// ---- the compatible parts

void TCtrlHWPartsTree::SetCompatibleParts(const TPartIDModeIDs& Parts) {
    // Copied first: the caller's sequence may be this controller's own.
    TPartIDModeIDs Copy(Parts);
    FCompatibleSet.Assign(Copy);
    FCompatibleParts = std::move(Copy);
    if (GetEditMode() != EC_ns::cmOff)
        RefreshGUI(true);
}

inline bool TCtrlHWPartsTree::AskCompatible(TCtrlHWPartData& Node) {
    Node.Compatible = FCompatibleSet.Contains(Node.PartID, Node.ModeID, Node.PartInfo);
    Node.CompatibleStamp = FCompatibleSet.Stamp();
    return Node.Compatible;
}

bool TCtrlHWPartsTree::CanSelectObject(IVAQEditObject* Object) {
    if (!FCompatibleOnly)
        return true;
    if (FCompatibleParts.empty()) {
        LogNoCompatibleParts();
        return false;
    }
    TCtrlHWPartData* Node = NodeOf(Object);
    if (Node == nullptr || Node->PartInfo == nullptr)
        return true;
    // The view asks again for every row at each repaint: the row keeps the answer until the compatible parts change.
    if (Node->CompatibleStamp == FCompatibleSet.Stamp())
        return Node->Compatible;
    return AskCompatible(*Node);
}

// ---- presentation

UnicodeString TCtrlHWPartsTree::GetCellText(IVAQEditObject* Row, int32_t Column) {
    if (const TCtrlHWPartData* Node = NodeOf(Row))
        return Node->Caption;
    return TVAQEditControllerBlockObject::GetCellText(Row, Column);
}

int32_t TCtrlHWPartsTree::PictureOf(uint32_t PartID, bool Queue) {
    const auto Found = FData.Pictures.find(PartID);
    if (Found != FData.Pictures.end())
        return Found->second;
    if (Queue && FUndrawable.count(PartID) == 0 && FData.Pending.insert(PartID).second)
        SetTimer(true);
    return -1;
}

int32_t TCtrlHWPartsTree::GetIndexHook(IVAQEditObject* Row, int32_t Column) {
    const TCtrlHWPartData* Node = NodeOf(Row);
    if (Column != 0 || Node == nullptr || Node->PartInfo == nullptr)
        return -1;
    return PictureOf(Node->PartID, true);
}

int32_t TCtrlHWPartsTree::GetRowHeight(int32_t Row, int32_t) {
    const TCtrlHWPartData* Node = NodeOfRow(Row);
    if (Node == nullptr || Node->PartInfo == nullptr)
        return PlainRowHeight;
    if (FData.Pictures.count(Node->PartID) != 0 || FData.Pending.count(Node->PartID) != 0)
        return PictureHeight;
    return FShowDescriptions ? DescribedRowHeight : PlainRowHeight;
}

bool TCtrlHWPartsTree::GetRowPaint(int32_t Row, bool Selected, EC_ns::TECRowPaint& Paint) {
    const TCtrlHWPartData* Node = NodeOfRow(Row);
    if (!FShowDescriptions || Node == nullptr || Node->PartInfo == nullptr)
        return false;
    Paint.Lines.clear();
    Paint.Lines.push_back({Node->Caption, false, Selected ? Platform::TColor(0xFFFFFF) : Platform::clWindowText});
    Paint.Lines.push_back({Node->PartInfo->GetDescription(), true, Platform::TColor(Selected ? 0xC0C0C0 : 0x808080)});
    Paint.IconIndex = Node->StatusIcon > 0 ? int32_t(Node->StatusIcon) : -1;
    Paint.IconLine = StatusIconLine;
    return true;
}

// ---- the picture timer

void TCtrlHWPartsTree::SetTimer(bool On) {
    if (On == FTimerOn || GetMessageWindow() == 0)
        return;
    FTimerOn = On;
    if (On)
        ::SetTimer(GetMessageWindow(), PictureTimerID, PictureTimerMs);
    else
        ::KillTimer(GetMessageWindow(), PictureTimerID);
}

void TCtrlHWPartsTree::DoHandleECMsg(EC_ns::TECMessage& Message) {
    if (Message.Msg == WM_TIMER && Message.WParam == PictureTimerID) {
        DrawNextPicture();
        return;
    }
    TVAQEditControllerBlockObject::DoHandleECMsg(Message);
}

void TCtrlHWPartsTree::DrawNextPicture() {
    Hwinfo_ns::IHWDBQueries* Ask = Queries();
    if (Ask == nullptr || FData.Pending.empty()) {
        SetTimer(false);
        return;
    }
    const uint32_t PartID = *FData.Pending.begin();
    // The id leaves the queue whatever the drawing gives: a part that cannot be drawn is queued again only when a
    // row asks for it.
    FData.Pending.erase(FData.Pending.begin());
    std::unique_ptr<Platform::TBitmap> Picture;
    if (FPainter) {
        try {
            Picture = FPainter->MakePicture(Ask->GetPartInfo(int32_t(PartID)));
        } catch (const std::exception& Error) {
            VAQLog(kTreeWarn, u"TCtrlHWPartsTree: the picture of part %u failed (%s)", PartID,
                   UnicodeString::FromUtf8(Error.what()));
            Picture.reset();
        }
    }
    if (Picture)
        FData.Pictures[PartID] = FPictures.Add(std::move(Picture));
    else
        FUndrawable.insert(PartID);
    if (FData.Pending.empty())
        SetTimer(false);
    RefreshGUI(false);
}

// ---- actions

bool TCtrlHWPartsTree::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID >= 100 && ActionID <= 102)
        return true;
    if (ActionID == EC_ns::ecaDragOut) {
        const TObjectsList& Sources = DragObject != nullptr ? DragObject->GetDragSrcObjs() : GetSelectedList();
        const TCtrlHWPartData* First = Sources.empty() ? nullptr : NodeOf(Sources[0].GetEditObject());
        if (First == nullptr || First->PartInfo == nullptr)
            return false;
    }
    return TVAQEditControllerBlockObject::IsActionEnabled(ActionID, DragObject);
}

bool TCtrlHWPartsTree::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                  bool& UpdateView) {
    if (ActionID < 100 || ActionID > 102)
        return TVAQEditControllerBlockObject::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    // Check actions: only a menu action's tick says what to do; anything else goes on to the slaves.
    Platform::TCustomAction* Menu = Parameters != nullptr ? Parameters->SenderAction : nullptr;
    if (Menu == nullptr)
        return false;
    Handled = true;
    if (ActionID == 102) {
        FShowDescriptions = Menu->Checked;
        RefreshGUI(true);
        return true;
    }
    const bool CompatibleOnly = ActionID == 101 ? Menu->Checked : !Menu->Checked;
    if (CompatibleOnly != FCompatibleOnly) {
        FCompatibleOnly = CompatibleOnly;
        RefillWhenShown();
    }
    return true;
}

// ---- drags

EC_ns::TVAQEditCtrlDragObject* TCtrlHWPartsTree::CreateDragObject(EC_ns::TVAQViewControl* Sender) {
    return new TVAQUnitDragCtrlObj(Sender, this);
}

void TCtrlHWPartsTree::PrepareDragObjects(TVAQEditCtrlDragObject* DragObject) {
    auto* Drag = dynamic_cast<TVAQUnitDragCtrlObj*>(DragObject);
    if (Drag == nullptr)
        return;
    const TCtrlHWPartData* Part = nullptr;
    for (const TListObject& Entry : GetSelectedList())
        if (const TCtrlHWPartData* Node = NodeOf(Entry.GetEditObject()); Node != nullptr && Node->PartInfo != nullptr) {
            Part = Node;
            break;
        }
    if (Part == nullptr)
        return;
    Drag->Part = Part->PartInfo;
    Drag->PartMode = Part->ModeID;
    Drag->DropX = 0;
    Drag->DropY = 0;
    Drag->SrcKind = 0;
    Drag->Index = 0;
    Drag->DropRow = -1;
    FDragImages.Index = PictureOf(Part->PartID, false);
    FDragImages.Picture = FPictures.GetImage(FDragImages.Index);
    Drag->SetDragImages(FDragImages.Picture != nullptr ? &FDragImages : nullptr);
}

void TCtrlHWPartsTree::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    auto* Drag = dynamic_cast<TVAQUnitDragCtrlObj*>(DragObject);
    if (Drag != nullptr && Drag->SourceController == this && Drag->ActionID == EC_ns::ecaDragOut) {
        // The drag leaves the tree: action 100 goes on to the slave that handles part drags.
        Drag->ActionID = 100;
        LockGUI();
        try {
            ExecuteAction(100, Drag);
        } catch (...) {
            UnlockGUI();
            throw;
        }
        UnlockGUI();
        return;
    }
    if (Drag != nullptr && Drag->SourceController != this && !Drag->GetDragSrcObjs().empty()) {
        IVAQEditObject* First = Drag->GetDragSrcObjs()[0].GetEditObject();
        auto* Ident = First != nullptr ? dynamic_cast<TBUnitItemIdent*>(First) : nullptr;
        if (Ident != nullptr && Ident->IsUnit()) {
            Drag->ActionID = 103;
            Drag->DstAddr = TUnitItemAddr(Ident->GetDeviceID(), Ident->GetUnitID(), uint16_t(Ident->GetPortOrItem()));
            return;
        }
    }
    TVAQEditControllerBlockObject::AcceptDrop(DragObject);
}

void TCtrlHWPartsTree::DoEndDrag(TVAQEditCtrlDragObject* DragObject, bool Dropped) {
    if (auto* Drag = dynamic_cast<TVAQUnitDragCtrlObj*>(DragObject)) {
        if (Drag->TagFlag != 0)
            ExecuteAction(Dropped ? 101 : 102, Drag);
        else if (Drag->GetDragSrcObjs().size() == 1)
            ExecuteAction(Drag->ActionID, Drag);
        Drag->SetDragImages(nullptr);
    }
    TVAQEditControllerBlockObject::DoEndDrag(DragObject, Dropped);
}

} // namespace Pxd_ns
