// The I/O unit controller: the item rows of a unit and its sub-units, their objects, the highlight and the drag check
// of parts and ports, the key authorisation display and the view set-up of the init object.
#include "VAQPXLogic/IOUnits/EditControllerPXIOUnit.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWFctBlockKinds.h"
#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/CustomAction.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/IOClassIDs.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/IOUnits/UnitPainterView.h"
#include "VAQPXLogic/IOUnits/UnitPartsBrowse.h"
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::TVAQEditCtrlDragObject;
using EC_ns::TVAQUnitDragCtrlObj;

namespace {

constexpr uint32_t kIOUnitWarn = 0x203;
constexpr uint32_t kIOUnitDebug = 0x502;
constexpr int32_t kActionKeyAuth = 120;
// The painter mode that shows the key authorisation state.
constexpr uint32_t kKeyAuthMode = 0x800;

struct TItemVariant {
    uint32_t Kind;
    uint32_t Container;
    const char16_t* OffsetName;
    const char16_t* Step;
    // The item number of the record numbered 0: keys go by their own numbers, displays and encoders count from 1 (item
    // 0 would name the unit itself). The unit painter numbers the items it draws the same way, so that a picked item
    // names its row.
    int64_t Base;
};

constexpr TItemVariant kVariants[] = {
    {IOUnitItemKeys, Hwinfo_ns::hfcKeyInfo, u"KeyOffset", u"Filled Key Idents", 0},
    {IOUnitItemDisplays, Hwinfo_ns::hfcDisplayInfo, u"DisplayOffset", u"Filled Display Idents", 1},
    {IOUnitItemEncoders, Hwinfo_ns::hfcEncoderInfo, u"EncoderOffset", u"Filled Encoder Idents", 1},
};

const TItemVariant* VariantOf(uint32_t Kind) {
    for (const TItemVariant& Each : kVariants)
        if (Each.Kind == Kind)
            return &Each;
    return nullptr;
}

// The offset property of a carrier position record; 0 without record or value.
int64_t OffsetOf(Hwinfo_ns::IHWInfo* Record, const char16_t* Name) {
    auto* Properties = Record != nullptr ? dynamic_cast<Bo_ns::TVAQPropertyManager*>(Record) : nullptr;
    return Properties != nullptr ? Properties->GetPropValue<int32_t>(Name) : 0;
}

// The nearest object above the block object whose class is the given one; null when none.
Bo_ns::IBlockObject* FindAncestor(Bo_ns::IBlockObject* Object, const Bo_ns::TVAQClassID& ClassID) {
    for (Bo_ns::IBlockObject* Up = Object->GetParent(); Up != nullptr; Up = Up->GetParent()) {
        auto* Class = dynamic_cast<Bo_ns::IVAQClass*>(Up);
        Bo_ns::TVAQClassInfo* Info = Class != nullptr ? Class->GetClassInfo() : nullptr;
        if (Info != nullptr && Info->GetClassID() != nullptr && Bo_ns::IsSameClassID(*Info->GetClassID(), ClassID))
            return Up;
    }
    return nullptr;
}

} // namespace

// ---- the init object

void TVAQEditCtrlInitIOUnit::ApplyTo(IVAQUnitPainterView& View) const {
    View.SetSelectableTypes(ItemTypes);
    View.SetEnabledPainterModes(PainterModes | 0x830);
    View.SetActivePainterModes(PainterModes);
    View.SetCmdFlagBrushColor(0x1000000, 0xFF99CC66);
    View.SetCmdFlagPenColor(0x1000000, 0xFF999966);
    View.SetEditMode(1);
}

// ---- construction

TEditControllerPXIOUnit::TEditControllerPXIOUnit(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init)
    : TVAQEditCtrlOUnitBase(Container, Init) {
    SetName(u"TEditControllerPXIOUnit");
    SetActionSet(EnabledActions(), {kActionKeyAuth});
    if (auto* Own = dynamic_cast<TVAQEditCtrlInitIOUnit*>(Init)) {
        FItemTypes = Own->ItemTypes;
        FViewInit = *Own;
    }
}

TEditControllerPXIOUnit::~TEditControllerPXIOUnit() {
    OnHighlightChanged = nullptr;
    OnItemTypesChanged = nullptr;
}

// ---- painter settings

IVAQUnitPainterView* TEditControllerPXIOUnit::PainterView() {
    EC_ns::TVisualizerBase* Visualizer = GetVisualizer();
    return Visualizer != nullptr
               ? static_cast<IVAQUnitPainterView*>(Visualizer->GetViewInterface(IVAQUnitPainterView::InterfaceID))
               : nullptr;
}

void TEditControllerPXIOUnit::OnVisualizerSet() {
    TVAQEditCtrlOUnitBase::OnVisualizerSet();
    if (!FViewInit)
        return;
    if (IVAQUnitPainterView* View = PainterView()) {
        FViewInit->ApplyTo(*View);
        FViewInit.reset();
    }
}

void TEditControllerPXIOUnit::SetKeyAuthShown(bool Shown) {
    if (Shown == FKeyAuthShown)
        return;
    FKeyAuthShown = Shown;
    if (IVAQUnitPainterView* View = PainterView()) {
        const uint32_t Modes = View->GetActivePainterModes();
        View->SetActivePainterModes(Shown ? Modes | kKeyAuthMode : Modes & ~kKeyAuthMode);
    }
}

void TEditControllerPXIOUnit::SetItemTypes(uint32_t Types) {
    if (Types == FItemTypes)
        return;
    FItemTypes = Types;
    UpdateObjectsList();
    if (OnItemTypesChanged)
        OnItemTypesChanged();
}

// ---- highlight

void TEditControllerPXIOUnit::SetHighlightUnits(const std::vector<TUnitItemAddr>& Units) {
    if (Units == FHighlightUnits)
        return;
    FHighlightUnits = Units;
    if (OnHighlightChanged)
        OnHighlightChanged();
}

void TEditControllerPXIOUnit::HighlightMountTargets(uint32_t PartID, uint32_t ModeID, const UnicodeString& Text) {
    std::vector<TUnitItemAddr> Units;
    if (IVAQUnitEditControl* Edit = GetUnitEditCtrl(true))
        Edit->ListCompatibleUnitsForPart(PartID, ModeID, Units);
    VAQLog(kIOUnitDebug, u"EC(%s): %s targets of part %u: %u", GetName(), Text, PartID,
           static_cast<uint32_t>(Units.size()));
    FHighlightUnits = std::move(Units);
    if (OnHighlightChanged)
        OnHighlightChanged();
}

void TEditControllerPXIOUnit::HighlightCompatibleUnits(const TUnitItemAddr& Addr) {
    std::vector<TUnitItemAddr> Units;
    if (IVAQUnitEditControl* Edit = GetUnitEditCtrl(true))
        Edit->ListCompatibleUnits(Addr, Units);
    FHighlightUnits = std::move(Units);
    if (OnHighlightChanged)
        OnHighlightChanged();
}

void TEditControllerPXIOUnit::ClearHighlight() {
    FHighlightUnits.clear();
    if (OnHighlightChanged)
        OnHighlightChanged();
}

// ---- rows

void TEditControllerPXIOUnit::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    if (Parent != nullptr)
        return;
    FItemRows.clear();
    if (IIOUnit* Unit = GetContextUnit()) {
        FRowList = &List;
        FillIdentObjectsList(&List, Unit, false);
        FRowList = nullptr;
    }
}

uint32_t TEditControllerPXIOUnit::FillIdentObjectsList(TObjectsList* List, IIOUnit* Unit, bool CountOnly) {
    const UnicodeString TraceName =
        Platform::Format(u"%s - %s", u"TEditControllerPXIOUnit::FillIdentObjectsList", GetName());
    Vaqinfo_ns::TVAQFI Trace(TraceName.c_str());
    TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
    if (Own == nullptr)
        return 0;
    // The unit, then its sub-units in the order of its list: each once, the unit itself and missing ones left out.
    std::vector<TIOUnit*> Units{Own};
    std::vector<uint32_t> IDs;
    Own->ListSubUnitIDs(IDs);
    IBaseDevice* Device = Own->GetDevice();
    for (uint32_t ID : IDs) {
        IIOUnit* Found = Device != nullptr && ID <= 0xFFFF ? Device->GetIOUnitByID(static_cast<uint16_t>(ID)) : nullptr;
        TIOUnit* Sub = TIOUnit::AsIOUnit(Found);
        if (Sub != nullptr && std::find(Units.begin(), Units.end(), Sub) == Units.end())
            Units.push_back(Sub);
    }
    uint32_t Total = 0;
    for (const TItemVariant& Variant : kVariants) {
        if ((FItemTypes & Variant.Kind) == 0)
            continue;
        for (TIOUnit* Each : Units)
            Total += FillItems(List, Each, Variant.Kind, CountOnly);
        VAQLog(kIOUnitDebug, u"%s: %s", TraceName, Variant.Step);
    }
    return Total;
}

bool TEditControllerPXIOUnit::ListUnitItems(TIOUnit* Unit, uint32_t Kind, TObjectsList& Items) {
    const TItemVariant* Variant = VariantOf(Kind);
    Hwinfo_ns::IHWInfo* Part = Unit != nullptr ? Unit->GetPartInfo() : nullptr;
    if (Variant == nullptr || Part == nullptr)
        return false;
    GetHWDBQueries().ListItemsOfKind(Part, Variant->Container, Unit->GetModeBits(), &Items);
    return true;
}

TIOUnit* TEditControllerPXIOUnit::ItemOwner(TIOUnit* Unit, uint32_t Kind, int64_t& Offset) {
    Offset = 0;
    const TItemVariant* Variant = VariantOf(Kind);
    // A unit carried by another lists its items on the carrier, shifted by its carrier position's offset.
    TIOUnit* Carrier = Unit->GetChildId() != 0 ? Unit->GetMetaUnit() : nullptr;
    if (Carrier == nullptr || Carrier == Unit)
        return Unit;
    if (Hwinfo_ns::IHWInfo* CarrierPart = Carrier->GetPartInfo(); CarrierPart != nullptr && Variant != nullptr)
        Offset = OffsetOf(GetHWDBQueries().GetSubPart(CarrierPart, Unit->GetChildId(), Carrier->GetModeBits()),
                          Variant->OffsetName);
    return Carrier;
}

int64_t TEditControllerPXIOUnit::ItemIndex(TIOUnit* Owner, uint32_t Kind, uint32_t Item) {
    const TItemVariant* Variant = VariantOf(Kind);
    if (Variant == nullptr)
        return -1;
    // The owner and the units it carries, as the rows list them; the item is the record it was numbered from, and the
    // object is the one at that record's place among the owner's objects of the kind (a part may number its records
    // from any value).
    std::vector<TIOUnit*> Units{Owner};
    std::vector<uint32_t> IDs;
    Owner->ListSubUnitIDs(IDs);
    IBaseDevice* Device = Owner->GetDevice();
    for (uint32_t ID : IDs)
        if (TIOUnit* Sub = TIOUnit::AsIOUnit(
                Device != nullptr && ID <= 0xFFFF ? Device->GetIOUnitByID(static_cast<uint16_t>(ID)) : nullptr))
            Units.push_back(Sub);
    for (TIOUnit* Each : Units) {
        int64_t Offset = 0;
        TObjectsList Items(nullptr, u"IOUC_ITEMS_L");
        if (ItemOwner(Each, Kind, Offset) != Owner || !ListUnitItems(Each, Kind, Items))
            continue;
        for (size_t Place = 0; Place < Items.size(); ++Place)
            if (static_cast<int64_t>(Items[Place].id) + Variant->Base + Offset == Item)
                return Offset + static_cast<int64_t>(Place);
    }
    return -1;
}

uint32_t TEditControllerPXIOUnit::FillItems(TObjectsList* List, IIOUnit* Unit, uint32_t Kind, bool CountOnly) {
    const TItemVariant* Variant = VariantOf(Kind);
    TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
    TObjectsList Items(nullptr, u"IOUC_ITEMS_L");
    if (Variant == nullptr || !ListUnitItems(Own, Kind, Items))
        return 0;
    const auto Found = static_cast<uint32_t>(Items.size());
    if (CountOnly || Found == 0 || List == nullptr)
        return Found;
    int64_t Offset = 0;
    TIOUnit* Owner = ItemOwner(Own, Kind, Offset);
    IBaseDevice* Device = Owner->GetDevice();
    const uint8_t DeviceID = Device != nullptr ? Device->GetDeviceID() : 0;
    const auto OwnerID = static_cast<uint16_t>(Owner->GetUnitBlockID());
    uint32_t Skipped = 0;
    for (size_t Place = 0; Place < Items.size(); ++Place) {
        const TListObject& Item = Items[Place];
        const int64_t Number = static_cast<int64_t>(Item.id) + Variant->Base + Offset;
        // A number outside the item range would name another item (or the unit itself): left out.
        if (Number <= 0 || Number > 0xFFFF) {
            ++Skipped;
            continue;
        }
        TUnitItemKey Key;
        Key.DeviceID = DeviceID;
        Key.Kind = static_cast<uint16_t>(Kind);
        Key.UnitID = OwnerID;
        Key.PortOrItem = static_cast<uint16_t>(Number);
        // The row's id is the one the unit keeps the item's object under: a key its number, a display or an encoder
        // its place among the owner's (a controller that follows the row asks the unit by it).
        const auto RowID =
            static_cast<uint32_t>(Kind == IOUnitItemKeys ? Number : Offset + static_cast<int64_t>(Place));
        if (List == FRowList) {
            FItemRows.push_back(std::make_unique<TBUnitItemIdent>(Key));
            List->push_back(TListObject(static_cast<IVAQEditObject*>(FItemRows.back().get()), RowID, UnicodeString(),
                                        static_cast<uint32_t>(Number)));
        } else {
            // Another list owns its identifiers: they outlive the controller's next rebuild.
            TListObject Entry(RowID, UnicodeString(), static_cast<uint32_t>(Number));
            Entry.TakeObject<IVAQEditObject>(std::make_unique<TBUnitItemIdent>(Key));
            List->push_back(std::move(Entry));
        }
    }
    if (Skipped != 0)
        VAQLog(kIOUnitWarn, u"EC(%s): unit %u: %u items of kind %u with offset %lld lie outside 1..65535, left out",
               GetName(), static_cast<uint32_t>(Own->GetUnitBlockID()), Skipped, Kind, static_cast<long long>(Offset));
    return Found;
}

Bo_ns::IVAQEditObject* TEditControllerPXIOUnit::FindListObject(const TBUnitItemIdent& Ident, int32_t& Index,
                                                               int32_t* Count) {
    Index = -1;
    Bo_ns::IVAQEditObject* Found = nullptr;
    int32_t Matches = 0;
    const TUnitItemKey& Key = Ident.GetKey();
    for (int32_t Row = 0; Row < GetObjectCount(); ++Row) {
        auto* Item = dynamic_cast<TBUnitItemIdent*>(GetObjectAt(Row));
        if (Item == nullptr)
            continue;
        const TUnitItemKey& Other = Item->GetKey();
        const bool SameDevice = Key.DeviceID == 0 || Other.DeviceID == 0 || Key.DeviceID == Other.DeviceID;
        if (!SameDevice || Key.Kind != Other.Kind || Key.UnitID != Other.UnitID || Key.PortOrItem != Other.PortOrItem)
            continue;
        if (Matches++ == 0) {
            Found = Item;
            Index = Row;
        }
    }
    if (Count != nullptr)
        *Count = Matches;
    return Found;
}

IPXObject* TEditControllerPXIOUnit::EditObjectToPXObject(IVAQEditObject* Object) {
    auto* Ident = Object != nullptr ? dynamic_cast<TBUnitItemIdent*>(Object) : nullptr;
    TIOUnit* Unit = Ident != nullptr && Ident->IsItem() ? TIOUnit::AsIOUnit(ResolveUnit(*Ident)) : nullptr;
    if (Unit != nullptr) {
        const auto Item = static_cast<uint32_t>(Ident->GetPortOrItem());
        IPXObject* Found = nullptr;
        switch (Ident->GetKind()) {
        case IOUnitItemKeys:
            if (IKeyCarrier* Carrier = Unit->GetUnitKeyCarrier())
                if (IKey* Key = Carrier->GetKeyByID(Item))
                    Found = Key->AsPXObject();
            break;
        case IOUnitItemDisplays:
            if (const int64_t Index = ItemIndex(Unit, IOUnitItemDisplays, Item); Index >= 0)
                Found = Unit->GetDisplay(static_cast<uint32_t>(Index));
            break;
        case IOUnitItemEncoders: {
            const int64_t Index = ItemIndex(Unit, IOUnitItemEncoders, Item);
            switch (Index >= 0 ? Unit->GetKeyCarrierType() : 0) {
            case 1:
            case 3:
                if (IPotProviderID* Provider = Unit->GetEncoderPot(static_cast<uint32_t>(Index)))
                    if (IEncoder* Encoder = Provider->GetEncoder())
                        Found = dynamic_cast<IPXObject*>(Encoder);
                break;
            case 2:
                Found = Unit->GetFaderEncoder(static_cast<uint32_t>(Index));
                break;
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
        if (Found != nullptr)
            return Found;
    }
    return TVAQEditCtrlOUnitBase::EditObjectToPXObject(Object);
}

bool TEditControllerPXIOUnit::LocateObject(IVAQEditObject*& Object) {
    if (Object == nullptr)
        return false;
    if (dynamic_cast<IKey*>(Object) != nullptr || dynamic_cast<IIOUnit*>(Object) != nullptr)
        return true;
    auto* Block = dynamic_cast<Bo_ns::IBlockObject*>(Object);
    if (Block == nullptr)
        return false;
    Bo_ns::IBlockObject* Found = FindAncestor(Block, ClassID_TKey);
    if (Found == nullptr)
        Found = FindAncestor(Block, ClassID_TIOUnit);
    auto* Edit = Found != nullptr ? dynamic_cast<IVAQEditObject*>(Found) : nullptr;
    if (Edit == nullptr)
        return false;
    Object = Edit;
    return true;
}

// ---- the unit edit control

void TEditControllerPXIOUnit::CreateUnitEditCtrl() {
    TVAQEditCtrlOUnitBase::CreateUnitEditCtrl();
    IVAQUnitEditControl* Edit = GetUnitEditCtrl(false);
    if (Edit == nullptr)
        return;
    Edit->SetItemFilter(GetItemFilter());
    Edit->InstallEditStopHandler([this](int32_t Kind, int32_t Result) { UEC_HandelEditStop(Kind, Result); });
    if (auto* Browser = FPartsBrowser != nullptr ? dynamic_cast<TVAQPartsBrowseViewInterf*>(FPartsBrowser) : nullptr)
        Edit->SetPartsBrowseView(Browser);
}

void TEditControllerPXIOUnit::UEC_HandelEditStop(int32_t Kind, int32_t Result) {
    Vaqinfo_ns::TVAQFI Trace(u"TEditControllerPXIOUnit::UEC_HandelEditStop");
    VAQLog(kIOUnitDebug, u"EC(%s): edit stop kind %d result %d", GetName(), Kind, Result);
    if (Result != EC_ns::uer_Success)
        return;
    switch (Kind) {
    case 4:
    case 12:
    case 16:
    case 21:
    case 22:
    case 23:
    case 24:
        VAQLog(kIOUnitDebug, u"TEditControllerPXIOUnit::UEC_HandelEditStop: UpdateObjectsList()");
        UpdateObjectsList();
        break;
    default:
        break;
    }
}

// ---- actions

void TEditControllerPXIOUnit::RegisterActions() {
    // The family's own delete is not registered here: this one carries the controller's caption.
    TEditControllerPXBOBase::RegisterActions();
    AddAction(EC_ns::ecaDelete, u"ECA_IOUNIT_DELETE", u"Delete selected IOUnit");
    // The menu's tick travels with the action's parameters: the handler reads it there.
    Platform::TCustomAction* Check = AddAction(kActionKeyAuth, u"ECA_CHK_KEY_AUTH_STATE", u"Show Key authorization",
                                               [this](Platform::TCustomAction* Sender) {
                                                   TVAQEditCtrlDragObject* Parameters = GetDragObject(kActionKeyAuth);
                                                   if (Parameters == nullptr)
                                                       return;
                                                   Parameters->SenderAction = Sender;
                                                   struct TForget {
                                                       TVAQEditCtrlDragObject* Parameters;
                                                       ~TForget() { Parameters->SenderAction = nullptr; }
                                                   } Forget{Parameters};
                                                   LockGUI();
                                                   struct TUnlock {
                                                       TEditControllerPXIOUnit* Controller;
                                                       ~TUnlock() { Controller->UnlockGUI(); }
                                                   } Unlock{this};
                                                   ExecuteAction(kActionKeyAuth, Parameters);
                                               });
    if (Check != nullptr) {
        Check->AutoCheck = true;
        Check->Checked = FKeyAuthShown;
    }
}

UnicodeString TEditControllerPXIOUnit::GetActionTypeName(int32_t ActionID) {
    if (ActionID == kActionKeyAuth)
        return u"Show Key authorization";
    return TVAQEditCtrlOUnitBase::GetActionTypeName(ActionID);
}

void TEditControllerPXIOUnit::DoInitOptions() {
    TVAQEditCtrlOUnitBase::DoInitOptions();
    SetOption(EC_ns::ecoOwnReferences);
    SetActionSet(OfferedActions(), {100, 105});
}

bool TEditControllerPXIOUnit::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                         bool& UpdateView) {
    if (ActionID != kActionKeyAuth)
        return TVAQEditCtrlOUnitBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    Platform::TCustomAction* Sender = Parameters != nullptr ? Parameters->SenderAction : nullptr;
    if (Sender == nullptr)
        return false;
    Handled = true;
    SetKeyAuthShown(Sender->Checked);
    return true;
}

void TEditControllerPXIOUnit::DoAfterExecuteAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters,
                                                   bool Succeeded) {
    if (ActionID == 101 || ActionID == 102)
        ClearHighlight();
    TVAQEditCtrlOUnitBase::DoAfterExecuteAction(ActionID, Parameters, Succeeded);
}

void TEditControllerPXIOUnit::OnSlaveRemoved(EC_ns::IVAQEditControllerSlave* Slave) {
    TVAQEditCtrlOUnitBase::OnSlaveRemoved(Slave);
    if (Slave != nullptr && GetRmtEC() != nullptr && Slave == static_cast<EC_ns::IVAQEditControllerSlave*>(GetRmtEC()))
        SetRmtEC(nullptr);
}

// ---- drag and drop

bool TEditControllerPXIOUnit::DropObjects(TVAQEditCtrlDragObject* DragObject) {
    auto* Drag = DragObject != nullptr ? dynamic_cast<TVAQUnitDragCtrlObj*>(DragObject) : nullptr;
    if (Drag == nullptr || Drag->GetDragSrcObjs().size() != 1)
        return false;
    return ExecuteAction(Drag->ActionID, Drag);
}

void TEditControllerPXIOUnit::AcceptDrop(TVAQEditCtrlDragObject* DragObject) {
    auto* Drag = DragObject != nullptr ? dynamic_cast<TVAQUnitDragCtrlObj*>(DragObject) : nullptr;
    if (Drag != nullptr && CheckUnitDrag(*Drag))
        return;
    TVAQEditCtrlOUnitBase::AcceptDrop(DragObject);
}

int32_t TEditControllerPXIOUnit::CheckDrop(TVAQUnitDragCtrlObj& Drag, int32_t EditType) {
    Drag.ActionID = 105;
    Drag.EditType = EditType;
    ExecuteAction(105, &Drag);
    return Drag.EditResult;
}

bool TEditControllerPXIOUnit::CheckUnitDrag(TVAQUnitDragCtrlObj& Drag) {
    Drag.Accepted = false;
    const TObjectsList& Sources = Drag.GetDragSrcObjs();
    if (Sources.size() > 1)
        return true;
    if (Sources.empty())
        return false;
    IVAQEditObject* Source = Sources[0].GetEditObject();
    auto* Part = Source != nullptr ? dynamic_cast<Px_ctrls::TCtrlHWPartData*>(Source) : nullptr;
    auto* Src = Source != nullptr ? dynamic_cast<TBUnitItemIdent*>(Source) : nullptr;
    const TObjectsList& Hits = Drag.GetDragHitObjs();
    IVAQEditObject* HitObject = Hits.empty() ? nullptr : Hits[0].GetEditObject();
    auto* Hit = HitObject != nullptr ? dynamic_cast<TBUnitItemIdent*>(HitObject) : nullptr;
    Drag.EditResult = EC_ns::uer_UnknownResult;
    bool Checked = false;
    if (Part != nullptr && Hit != nullptr) {
        // A part over a unit or port: added and connected there when the edit control agrees.
        Drag.SetSrcAddr({});
        Drag.SetDstAddr(Hit->ToUnitAddr());
        Drag.DstKind = Hit->GetKind();
        Checked = true;
        if (CheckDrop(Drag, EC_ns::uet_AddConnectPartAccept) == EC_ns::uer_Accepted) {
            Drag.EditType = EC_ns::uet_AddConnectPart;
            Drag.ActionID = 106;
        } else {
            Drag.EditType = EC_ns::uet_AddConnectPartAccept;
            Drag.ActionID = 105;
        }
        HighlightMountTargets(Part->PartID, Part->ModeID, u"MOUNT");
    } else if (Part != nullptr) {
        HighlightMountTargets(Part->PartID, Part->ModeID, u"MOUNT");
    } else {
        if (Src == nullptr || Hit == nullptr)
            return false;
        if (Src->GetPortOrItem() != 0) {
            const TUnitItemAddr SrcAddr = Src->ToUnitAddr();
            Drag.SetSrcAddr(SrcAddr);
            Drag.SrcKind = Src->GetKind();
            Drag.SetDstAddr({});
            Checked = true;
            CheckDrop(Drag, EC_ns::uet_IsPortConnected);
            if (Drag.EditResult == EC_ns::uer_PortConnected) {
                HighlightCompatibleUnits(SrcAddr);
                if (Hit->IsPort()) {
                    // A connected port over another port: reconnected there.
                    Drag.EditResult = EC_ns::uer_UnknownResult;
                    Drag.SetSrcAddr(SrcAddr);
                    Drag.SetDstAddr(Hit->ToUnitAddr());
                    if (CheckDrop(Drag, EC_ns::uet_ReConnectUnitAccept) == EC_ns::uer_Accepted) {
                        Drag.EditType = EC_ns::uet_ReConnectUnit;
                        Drag.ActionID = 107;
                    } else {
                        Drag.EditType = EC_ns::uet_ConnectUnitAccept;
                        Drag.ActionID = 105;
                    }
                }
            }
            if (Drag.EditResult == EC_ns::uer_PortConnected && !Hit->IsPort()) {
                // A connected port over a unit: disconnected.
                Drag.EditResult = EC_ns::uer_UnknownResult;
                Drag.SetSrcAddr(SrcAddr);
                Drag.SetDstAddr(Hit->ToUnitAddr());
                if (CheckDrop(Drag, EC_ns::uet_DisconnectUnitAccept) == EC_ns::uer_Accepted) {
                    Drag.EditType = EC_ns::uet_DisconnectUnit;
                    Drag.ActionID = 108;
                    HighlightCompatibleUnits(SrcAddr);
                } else {
                    Drag.EditType = EC_ns::uet_DisconnectUnitAccept;
                    Drag.ActionID = 105;
                }
            }
        }
    }
    Drag.Accepted = Checked && Drag.EditResult == EC_ns::uer_Accepted;
    return true;
}

} // namespace Pxd_ns
