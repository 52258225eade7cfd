// TVAQEditCtrlIOUnitBrowse: construction, the setters of the frame, the rows of the browse modes, their texts and the
// view layout.
#include "VAQPXLogic/IOUnits/EditCtrlIOUnitBrowse.h"

#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using EC_ns::TVAQEditControllerBase;
using EC_ns::TVAQEditCtrlDragObject;
using Px_ctrls::TCtrlIOUnitBrowseData;

namespace {

constexpr uint32_t kBrowseTrace = 0x400004;
constexpr const char16_t* kNoObject = u"<NO DataObject>";

// Asks for every cache line of the row (64 bytes each, the last one too when the row does not start on a line).
void PrefetchRow(const TCtrlIOUnitBrowseData* Row) {
    const char* Bytes = reinterpret_cast<const char*>(Row);
    for (size_t Offset = 0; Offset < sizeof(TCtrlIOUnitBrowseData); Offset += 64)
        __builtin_prefetch(Bytes + Offset, 1);
    __builtin_prefetch(Bytes + sizeof(TCtrlIOUnitBrowseData) - 1, 1);
}

IPXObject* BrowsePX(IVAQEditObject* Object) {
    return Bo_ns::MemoCast<IPXObject>(Object);
}

IPXObject* BrowsePX(IBaseDevice* Device) {
    return Bo_ns::MemoCast<IPXObject>(Device);
}

uint8_t BrowseDeviceID(IBaseDevice* Device) {
    IPXObject* Object = BrowsePX(Device);
    IBlockObject* Block = Object != nullptr ? Object->AsBlockObject() : nullptr;
    // The low 8 bits of the device's id, as unit addresses carry it.
    return Block != nullptr ? static_cast<uint8_t>(Block->GetID() & 0xFF) : 0;
}

uint16_t BrowseUnitID(IIOUnit* Unit) {
    return Unit != nullptr ? static_cast<uint16_t>(Unit->GetUnitBlockID()) : 0;
}

// The unit's label, with its details (the units it belongs to) when asked.
// Own: the unit as the model's unit class, when the caller has it at hand (null: the unit's interface answers).
UnicodeString BrowseUnitLabel(IIOUnit* Unit, bool Details, TIOUnit* Own) {
    if (Own != nullptr)
        return Own->GetName(Details);
    return Unit != nullptr ? Unit->GetUnitName() : UnicodeString();
}

UnicodeString BrowseUnitLabel(IIOUnit* Unit, bool Details) {
    return BrowseUnitLabel(Unit, Details, TIOUnit::AsIOUnit(Unit));
}

UnicodeString BrowsePortName(IIOUnit* Unit, uint16_t Port) {
    TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
    return Own != nullptr ? Own->GetPortName(Port) : UnicodeString();
}

// The label of a row's object: a unit's own label, else the object's label text.
UnicodeString BrowseObjectLabel(IPXObject& Object) {
    if (auto* Unit = dynamic_cast<IIOUnit*>(&Object))
        return BrowseUnitLabel(Unit, false);
    return Object.GetLabelText();
}

// "%s: %s" of an item's name and label.
UnicodeString BrowseItemText(IPXObject& Item) {
    return Platform::Format(u"%s: %s", Item.GetName(), Item.GetLabelText());
}

// The text form of a part-type list.
UnicodeString BrowseListText(const TObjectsList& List) {
    TObjectsList Copy(List);
    return UnicodeString(Copy.ToText(u","));
}

} // namespace

TVAQEditCtrlIOUnitBrowse::TVAQEditCtrlIOUnitBrowse(EC_ns::IVAQEC_Container* Container,
                                                   EC_ns::TVAQEditCtrlBaseInit* Init)
    : TVAQEditCtrlOUnitBase(Container, Init),
      FFltrObjs(std::make_unique<TObjectsList>(nullptr, u"FltrObjs")),
      FVisObjs(std::make_unique<TObjectsList>(nullptr, u"VisObjs")) {
    // A unit renamed from its row is a step of the project's history.
    SetActionSet(UndoActions(), {EC_ns::ecaRename});
    if (auto* Own = dynamic_cast<TVAQEditCtrlInitIOUnitBrowse*>(Init)) {
        FItemMask = Own->ItemMask;
        FBrowseMode = Own->BrowseMode <= MaxBrowseMode ? Own->BrowseMode : 0;
    }
}

TVAQEditCtrlIOUnitBrowse::~TVAQEditCtrlIOUnitBrowse() {
    // The framework's rows refer to the row objects: they go first.
    ClearObjectLists();
    FFltrObjs.reset();
    FVisObjs.reset();
}

// ---- the frame's setters

void TVAQEditCtrlIOUnitBrowse::Rebuild() {
    if (GetEditMode() != EC_ns::cmOff)
        UpdateObjectsList();
}

bool TVAQEditCtrlIOUnitBrowse::SetBrowseMode(uint32_t Mode) {
    if (Mode > MaxBrowseMode)
        return false;
    if (Mode == FBrowseMode)
        return true;
    NavigateOnDblClick = Mode != 4 && Mode != 6;
    FBrowseMode = Mode;
    Rebuild();
    return true;
}

void TVAQEditCtrlIOUnitBrowse::SetItemMask(uint32_t Mask) {
    if (Mask == FItemMask)
        return;
    FItemMask = Mask;
    Rebuild();
}

void TVAQEditCtrlIOUnitBrowse::SetFilterObjects(const TObjectsList& List) {
    if (BrowseListText(List) == BrowseListText(*FFltrObjs))
        return;
    FFltrObjs->Assign(List);
    Rebuild();
}

void TVAQEditCtrlIOUnitBrowse::SetVisibleObjects(const TObjectsList& List) {
    if (BrowseListText(List) == BrowseListText(*FVisObjs))
        return;
    FVisObjs->Assign(List);
    Rebuild();
}

bool TVAQEditCtrlIOUnitBrowse::SetProject(IPXProject* Project, bool Update) {
    if (Project == FProject)
        return false;
    FProject = Project;
    if (Update)
        Rebuild();
    return true;
}

bool TVAQEditCtrlIOUnitBrowse::IsListedType(uint32_t PartType) const {
    for (const TObjectsList* List : {FFltrObjs.get(), FVisObjs.get()})
        for (const TListObject& Entry : *List)
            if (Entry.id == PartType)
                return true;
    return false;
}

// ---- view layout

EC_ns::TECTreeLayout TVAQEditCtrlIOUnitBrowse::ViewLayout(uint32_t Mode) {
    EC_ns::TECTreeLayout Layout;
    Layout.ShowRoot = true;
    Layout.TreeLines = true;
    if (Mode == 6) {
        for (const auto& [Caption, Width] :
             {std::pair<const char16_t*, int32_t>{u"Port", 100}, {u"Connected to", 200}}) {
            EC_ns::TECTreeColumn Column;
            Column.Caption = Caption;
            Column.Width = Width;
            Column.OptionsEnabled = true;
            Column.Resizable = true;
            Column.Visible = true;
            Layout.Columns.push_back(std::move(Column));
        }
        Layout.HeaderVisible = true;
    } else {
        Layout.HeaderVisible = false;
    }
    if (Mode == 6 || Mode == 7) {
        // Flat lists.
        Layout.FullRowSelect = true;
        Layout.ShowRoot = false;
        Layout.TreeLines = false;
    } else {
        Layout.FullRowSelect = false;
    }
    return Layout;
}

void TVAQEditCtrlIOUnitBrowse::ApplyLayout(const EC_ns::TECTreeLayout& Layout) {
    EC_ns::TVisualizerBase* View = GetVisualizer();
    void* Found = View != nullptr ? View->GetViewInterface(EC_ns::IVAQTreeViewLayout::InterfaceID) : nullptr;
    if (Found != nullptr)
        static_cast<EC_ns::IVAQTreeViewLayout*>(Found)->ApplyLayout(Layout);
}

void TVAQEditCtrlIOUnitBrowse::UpdateViewLayout() {
    ApplyLayout(ViewLayout(FBrowseMode));
}

// ---- context

bool TVAQEditCtrlIOUnitBrowse::InitContext(TVAQEditControllerBase* Remote) {
    const bool Changed = TVAQEditCtrlOUnitBase::InitContext(Remote);
    IBlockObject* Context = GetContext();
    IPXProject* Project = Context != nullptr ? dynamic_cast<IPXProject*>(Context) : nullptr;
    // A device or unit as context keeps the project it belongs to, so that the other devices can be listed.
    if (Project == nullptr)
        Project = ContextProject();
    const bool ProjectChanged = SetProject(Project, false);
    if (Changed || ProjectChanged)
        UpdateViewLayout();
    return Changed || ProjectChanged;
}

void TVAQEditCtrlIOUnitBrowse::DoInitOptions() {
    TVAQEditCtrlOUnitBase::DoInitOptions();
    SetOption(EC_ns::ecoOwnReferences, true);
    if (FBrowseMode != 6 && FBrowseMode != 7)
        SetOption(4, true);
}

// ---- rows

TCtrlIOUnitBrowseData* TVAQEditCtrlIOUnitBrowse::NewRow(int32_t Kind, uint8_t DeviceID, uint16_t UnitID,
                                                        uint16_t PortOrItem, const UnicodeString& Name) {
    TCtrlIOUnitBrowseData* Row;
    if (!FSpare.empty()) {
        Row = FSpare.back();
        FSpare.pop_back();
        // The row after it is brought into the cache while this one is filled: a long list's spare rows are far
        // more than the cache holds, and each is written all over when it is taken.
        if (!FSpare.empty())
            PrefetchRow(FSpare.back());
        // Emptied as it is taken, while it is about to be written anyway, rather than in a pass of its own.
        Row->Recycle();
    } else {
        Row = MakeRow();
    }
    TUnitItemKey Key;
    Key.DeviceID = DeviceID;
    Key.Kind = Kind == rkItem ? 0 : TBUnitItemIdent::KindPort;
    Key.UnitID = UnitID;
    Key.PortOrItem = PortOrItem;
    Row->SetKey(Key);
    Row->RowKind = Kind;
    Row->SetName(Name);
    FRows.push_back(Row);
    return Row;
}

TCtrlIOUnitBrowseData* TVAQEditCtrlIOUnitBrowse::MakeRow() {
    if (FRowBlocks.empty() || FRowBlockUsed == FRowBlockSize) {
        // Blocks grow with the lists, from a few rows for a single unit's tree to 64 for long lists (a block stays well
        // below the size that the allocator maps on its own).
        FRowBlockSize = FRowBlocks.empty() ? 8 : std::min<size_t>(FRowBlockSize * 2, 64);
        FRowBlocks.push_back(std::make_unique<TCtrlIOUnitBrowseData[]>(FRowBlockSize));
        FRowBlockUsed = 0;
    }
    return &FRowBlocks.back()[FRowBlockUsed++];
}

void TVAQEditCtrlIOUnitBrowse::Push(TObjectsList& List, TCtrlIOUnitBrowseData* Row, uint32_t Tag) {
    // The entry's name is copied straight from the row's, without a copy in between.
    List.push_back(TListObject(static_cast<IVAQEditObject*>(Row), 0, Row->GetNameObject().GetStringRef(), Tag));
}

void TVAQEditCtrlIOUnitBrowse::Push(TObjectsList& List, TCtrlIOUnitBrowseData* Row, uint32_t Tag,
                                    UnicodeString&& Name) {
    // The entry is named as the row is: the text the row was named with is taken over when the row holds it as it
    // stands (a name too long for the row holds less of it).
    const UnicodeString& Held = Row->GetNameObject().GetStringRef();
    TListObject Entry(static_cast<IVAQEditObject*>(Row), 0, {}, Tag);
    if (Name == Held)
        Entry.name = std::move(Name);
    else
        Entry.name = Held;
    List.push_back(std::move(Entry));
}

TCtrlIOUnitBrowseData* TVAQEditCtrlIOUnitBrowse::BrowseRowAt(int32_t Row) const {
    IVAQEditObject* Object = GetObjectAt(Row);
    return Object != nullptr ? dynamic_cast<TCtrlIOUnitBrowseData*>(Object) : nullptr;
}

void TVAQEditCtrlIOUnitBrowse::RetireRows() {
    if (!IsGUILocked()) {
        // Rows of the fill before last: no list or drag names them any more. They are taken again in their order
        // (the last spare is taken first), so that a fill of the same objects finds each row's name already set.
        FSpare.insert(FSpare.end(), FRetired.rbegin(), FRetired.rend());
        FRetired.clear();
    }
    FRetired.insert(FRetired.end(), FRows.begin(), FRows.end());
    FRows.clear();
}

void TVAQEditCtrlIOUnitBrowse::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t Level) {
    if (Parent == nullptr) {
        RetireRows();
        FillRootRows(List);
        return;
    }
    IVAQEditObject* Edit = Parent->GetEditObject();
    auto* Row = Edit != nullptr ? dynamic_cast<TCtrlIOUnitBrowseData*>(Edit) : nullptr;
    if (Row == nullptr)
        return;
    switch (Row->RowKind) {
    case rkDevice: {
        if (FBrowseMode == 5)
            return;
        IBaseDevice* Device = DeviceOfRow(*Row);
        if (Device == nullptr)
            return;
        TObjectsList Units(nullptr, u"TmpObjs");
        Device->ListIOUnitItems(FItemMask, Units);
        const uint8_t DeviceID = BrowseDeviceID(Device);
        for (const TListObject& Entry : Units)
            if (IPXObject* Object = BrowsePX(Entry.GetEditObject()))
                AddUnitRow(List, Object->GetIOUnit(), DeviceID, true);
        return;
    }
    case rkUnit: {
        IIOUnit* Unit = dynamic_cast<IIOUnit*>(BrowsePX(Row->GetShownObject()));
        IPXObject* Object = BrowsePX(Row->GetShownObject());
        IBaseDevice* Device = Object != nullptr ? Object->GetDevice() : GetContextDevice();
        if (Unit == nullptr || Device == nullptr)
            return;
        AddPortRows(List, Device, Unit, false);
        return;
    }
    case rkPort: {
        // Items only in the unit view, below a port of the unit row.
        const EC_ns::TECRow* Above = GetRow(GetFillParentRow());
        const EC_ns::TECRow* Unit = Above != nullptr ? GetRow(Above->Parent) : nullptr;
        IVAQEditObject* UnitEdit = Unit != nullptr ? Unit->Entry.GetEditObject() : nullptr;
        auto* UnitRow = UnitEdit != nullptr ? dynamic_cast<TCtrlIOUnitBrowseData*>(UnitEdit) : nullptr;
        if (FBrowseMode != 3 || UnitRow == nullptr || UnitRow->RowKind != rkUnit || GetContextDevice() == nullptr)
            return;
        AddItemRows(List, GetContextDevice(), Row->ToUnitAddr());
        return;
    }
    default:
        return;
    }
}

void TVAQEditCtrlIOUnitBrowse::FillRootRows(TObjectsList& List) {
    IBaseDevice* Device = GetContextDevice();
    IIOUnit* Unit = GetContextUnit();
    const uint8_t DeviceID = BrowseDeviceID(Device);
    switch (FBrowseMode) {
    case 1:
        AddDeviceRows(List);
        return;
    case 2:
    case 5:
        if (Device != nullptr) {
            TCtrlIOUnitBrowseData* Row = NewRow(rkDevice, DeviceID, 0, 0, u"All Units");
            Row->SetRefObject(BrowsePX(Device));
            Push(List, Row, 0);
        }
        return;
    case 3:
        if (Device != nullptr && Unit != nullptr)
            AddUnitRow(List, Unit, DeviceID, false);
        return;
    case 4:
        if (Device != nullptr && Unit != nullptr) {
            const uint16_t Port = GetContextPort();
            TCtrlIOUnitBrowseData* Row = NewRow(rkPort, DeviceID, BrowseUnitID(Unit), Port, BrowsePortName(Unit, Port));
            Push(List, Row, Port);
        }
        return;
    case 6:
        if (Device != nullptr && Unit != nullptr)
            AddPortRows(List, Device, Unit, true);
        return;
    case 7:
        if (Device != nullptr)
            for (uint32_t Index = 0, Count = Device->GetIOUnitCount(); Index < Count; ++Index)
                if (IIOUnit* Each = Device->GetIOUnitAt(Index))
                    AddUnitRow(List, Each, DeviceID, false);
        return;
    default:
        return;
    }
}

void TVAQEditCtrlIOUnitBrowse::AddDeviceRows(TObjectsList& List) {
    Bo_ns::IBOBaseVector* All = FProject != nullptr ? FProject->GetAllDeviceList() : nullptr;
    IBaseDevice* Context = GetContextDevice();
    const size_t Before = List.size();
    for (uint32_t Index = 0, Count = All != nullptr ? All->Size() : 0; Index < Count; ++Index) {
        IBlockObject* Block = All->GetByIndex(Index);
        auto* Device = Block != nullptr ? dynamic_cast<IBaseDevice*>(Block) : nullptr;
        IPXObject* Object = BrowsePX(Device);
        if (Object == nullptr || Device == Context)
            continue;
        TCtrlIOUnitBrowseData* Row = NewRow(rkDevice, BrowseDeviceID(Device), 0, 0, Object->GetLabelText());
        Row->SetRefObject(Object);
        Push(List, Row, Block->GetID());
    }
    if (List.size() == Before)
        Push(List, NewRow(rkPlaceholder, 0, 0, 0, u"(no other devices present)"), 0);
}

void TVAQEditCtrlIOUnitBrowse::AddUnitRow(TObjectsList& List, IIOUnit* Unit, uint8_t DeviceID, bool Details) {
    IPXObject* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    if (Object == nullptr)
        return;
    const uint16_t UnitID = BrowseUnitID(Unit);
    // From the project object already at hand, without a second look-up of the unit.
    UnicodeString Label = BrowseUnitLabel(Unit, Details, Bo_ns::MemoCast<TIOUnit>(Object));
    TCtrlIOUnitBrowseData* Row = NewRow(rkUnit, DeviceID, UnitID, 0, Label);
    Row->SetRefObject(Object);
    Push(List, Row, UnitID, std::move(Label));
}

void TVAQEditCtrlIOUnitBrowse::AddPortRows(TObjectsList& List, IBaseDevice* Device, IIOUnit* Unit, bool Partners) {
    const uint8_t DeviceID = BrowseDeviceID(Device);
    const uint16_t UnitID = BrowseUnitID(Unit);
    TObjectsList Ports(nullptr, u"TmpObjs");
    Device->ListUnitPortItems(TUnitItemAddr(DeviceID, UnitID, 0), FItemMask, Ports);
    TIOUnit* Own = TIOUnit::AsIOUnit(Unit);
    for (const TListObject& Entry : Ports) {
        const auto Port = static_cast<uint16_t>(Entry.id);
        TCtrlIOUnitBrowseData* Row = NewRow(rkPort, DeviceID, UnitID, Port, Entry.name);
        if (Partners && Own != nullptr) {
            uint16_t FarPort = 0;
            IIOUnit* Far = Own->GetConnectedUnitAndPort(Port, FarPort);
            // The component unit that holds the far port.
            Far = Far != nullptr ? TIOUnit::FindComponentUnit(Far, FarPort) : nullptr;
            if (TIOUnit* Partner = TIOUnit::AsIOUnit(Far)) {
                Row->SetRefObject(Partner);
                Row->ItemAddr = TUnitItemAddr(DeviceID, BrowseUnitID(Partner), FarPort);
                UnicodeString Text = Partner->GetName(false) + u"." + Partner->GetPortName(FarPort);
                // The location's name; none while the unit has no location.
                const UnicodeString Location = Partner->GetPropValue<uint32_t>(u"LocationID") != 0
                                                   ? Partner->GetPropText(u"LocationID", nullptr, u"")
                                                   : UnicodeString();
                if (!Location.IsEmpty())
                    Text += u" (" + Location + u")";
                Row->Texts[BrowseConnectedText] = Text;
            }
        }
        Push(List, Row, Entry.id);
    }
}

void TVAQEditCtrlIOUnitBrowse::AddItemRows(TObjectsList& List, IBaseDevice* Device, const TUnitItemAddr& Port) {
    TObjectsList Items(nullptr, u"TmpObjs");
    Device->ListPortItems(Port, FItemMask, Items);
    for (const TListObject& Entry : Items) {
        IPXObject* Item = BrowsePX(Entry.GetEditObject());
        if (Item == nullptr)
            continue;
        const auto Number = static_cast<uint16_t>(Entry.id);
        TCtrlIOUnitBrowseData* Row = NewRow(rkItem, Port.DeviceID, Port.UnitID, Number, BrowseItemText(*Item));
        Row->SetRefObject(Item);
        Row->ItemAddr = TUnitItemAddr(0, 0, Number);
        Push(List, Row, Entry.id);
    }
}

IBaseDevice* TVAQEditCtrlIOUnitBrowse::DeviceOfRow(TCtrlIOUnitBrowseData& Row) {
    IVAQEditObject* Shown = Row.GetShownObject();
    auto* Device = Shown != nullptr ? dynamic_cast<IBaseDevice*>(Shown) : nullptr;
    return Device != nullptr ? Device : GetContextDevice();
}

IIOUnit* TVAQEditCtrlIOUnitBrowse::PortUnitOf(TCtrlIOUnitBrowseData& Row) {
    IBaseDevice* Device = GetContextDevice();
    return Device != nullptr ? Device->GetIOUnitByID(Row.GetUnitID()) : nullptr;
}

bool TVAQEditCtrlIOUnitBrowse::HasChildren(const TListObject& Entry) {
    IVAQEditObject* Edit = Entry.GetEditObject();
    auto* Row = Edit != nullptr ? dynamic_cast<TCtrlIOUnitBrowseData*>(Edit) : nullptr;
    switch (FBrowseMode) {
    case 2:
        return (Row != nullptr && Row->RowKind == rkDevice) || TVAQEditCtrlOUnitBase::HasChildren(Entry);
    case 3:
        // The unit view is the one tree of ports and items: its unit and port rows open.
        return (Row != nullptr && (Row->RowKind == rkUnit || Row->RowKind == rkPort)) ||
               TVAQEditCtrlOUnitBase::HasChildren(Entry);
    default:
        return true;
    }
}

bool TVAQEditCtrlIOUnitBrowse::CanSelectObject(IVAQEditObject* Object) {
    auto* Row = Object != nullptr ? dynamic_cast<TCtrlIOUnitBrowseData*>(Object) : nullptr;
    if (Row == nullptr)
        return false;
    if (FBrowseMode != 7)
        return true;
    IPXObject* Shown = BrowsePX(Row->GetShownObject());
    IIOUnit* Unit = Shown != nullptr ? Shown->GetIOUnit() : nullptr;
    return Unit != nullptr && IsListedType(Unit->GetPartNumber());
}

IPXObject* TVAQEditCtrlIOUnitBrowse::EditObjectToPXObject(IVAQEditObject* Object) {
    auto* Row = Object != nullptr ? dynamic_cast<TCtrlIOUnitBrowseData*>(Object) : nullptr;
    if (Row == nullptr)
        return nullptr;
    switch (Row->RowKind) {
    case rkDevice:
    case rkUnit:
    case rkItem:
        return FBrowseMode == 5 ? BrowsePX(GetContextDevice()) : BrowsePX(Row->GetShownObject());
    case rkPort: {
        IIOUnit* Unit = PortUnitOf(*Row);
        return Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
    }
    default:
        return nullptr;
    }
}

// ---- texts

UnicodeString TVAQEditCtrlIOUnitBrowse::GetCellText(IVAQEditObject* Row, int32_t Column) {
    auto* Own = Row != nullptr ? dynamic_cast<TCtrlIOUnitBrowseData*>(Row) : nullptr;
    if (Own == nullptr)
        return u"dataobject invalid";
    return Column == 1 ? Own->Texts[BrowseConnectedText] : Own->GetName();
}

uint32_t TVAQEditCtrlIOUnitBrowse::GetObjectTag(IVAQEditObject* Row, int32_t Column) {
    auto* Own = Row != nullptr ? dynamic_cast<TCtrlIOUnitBrowseData*>(Row) : nullptr;
    if (Own == nullptr || Own->RowKind != rkUnit || (Column != 0 && Column != -1))
        return 0;
    if (!Own->IsTaggableClass() || !Own->HasTag())
        return 0;
    Bo_ns::IObjectTag* Tag = Own->GetObjectTag(false);
    return Tag != nullptr ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Tag)) : 0;
}

void TVAQEditCtrlIOUnitBrowse::UpdateRowText(int32_t Index) {
    TCtrlIOUnitBrowseData* Row = BrowseRowAt(Index);
    const EC_ns::TECRow* Entry = GetRow(Index);
    if (Row == nullptr || Entry == nullptr)
        return;
    IPXObject* Shown = BrowsePX(Row->GetShownObject());
    UnicodeString Name;
    bool Missing = false;
    auto PortText = [&]() {
        IIOUnit* Unit = PortUnitOf(*Row);
        Missing = Unit == nullptr;
        if (Unit != nullptr)
            Name = BrowsePortName(Unit, static_cast<uint16_t>(Row->GetPortOrItem()));
    };
    if (Entry->Parent < 0 && (FBrowseMode == 1 || FBrowseMode == 3 || FBrowseMode == 7)) {
        Missing = Shown == nullptr;
        if (Shown != nullptr)
            Name = BrowseObjectLabel(*Shown);
    } else if (Entry->Parent < 0 && (FBrowseMode == 4 || FBrowseMode == 6)) {
        PortText();
    } else if (Entry->Parent < 0) {
        // The other root rows ("All Units", the placeholder) keep their texts.
        return;
    } else {
        switch (Row->RowKind) {
        case rkDevice:
            Missing = Shown == nullptr;
            if (Shown != nullptr)
                Name = BrowseObjectLabel(*Shown);
            break;
        case rkUnit:
            Missing = Shown == nullptr || Shown->GetIOUnit() == nullptr;
            if (!Missing)
                Name = BrowseUnitLabel(Shown->GetIOUnit(), true);
            break;
        case rkPort:
            PortText();
            break;
        case rkItem:
            Missing = Shown == nullptr;
            if (Shown != nullptr)
                Name = BrowseItemText(*Shown);
            break;
        default:
            return;
        }
    }
    Row->SetName(Missing ? UnicodeString(kNoObject) : Name);
    QueueObjectGUIUpdate({Index});
}

void TVAQEditCtrlIOUnitBrowse::DoMultiSelect(IVAQEditObject* Row) {
    std::vector<int32_t> Selected;
    GetSelectionIndices(Selected);
    if (Row != nullptr && !Selected.empty() && GetObjectAt(Selected.front()) == Row && OnMultiSelect)
        OnMultiSelect(this, GetSelectedList());
}

void TVAQEditCtrlIOUnitBrowse::NotifyObjectsChanged(int32_t ActionID, const TObjectsList& Rows) {
    if (ActionID == EC_ns::ecaRename || ActionID == 121)
        for (const TListObject& Entry : Rows) {
            const int32_t Index = IndexOfObject(Entry.GetEditObject());
            if (Index >= 0)
                UpdateRowText(Index);
        }
    TVAQEditCtrlOUnitBase::NotifyObjectsChanged(ActionID, Rows);
}

// ---- the parts menu and the frame's unit operations

uint32_t TVAQEditCtrlIOUnitBrowse::BuildTreeMenu(Vaqforms_ns::TVAQMenuItemDef& Parent, Platform::TActionList& Actions,
                                                 TVAQPartsMenuEvent Event, void* EventData,
                                                 TVAQPartsMenuCallback CallBack, void* CallbackData,
                                                 const TObjectsList* TypeList) {
    Vaqinfo_ns::TVAQFI Trace(u"TVAQEditCtrlIOUnitBrowse::BuildTreeMenu");
    const TObjectsList& Given = TypeList != nullptr ? *TypeList : *FFltrObjs;
    VAQLog(kBrowseTrace, u"%s - ListSize(%u)", GetName(), static_cast<uint32_t>(Given.size()));
    TObjectsList Types(Given);
    VAQLog(kBrowseTrace, u"HWInfoDBPtr->FilterPartByState(TypeList, ItemStatusFilter)");
    GetHWDBQueries().FilterByItemStatus(&Types, GetItemFilter());
    VAQLog(kBrowseTrace, u"::VAQBuildPartsMenu(ParentItem, Event, CallBack, &TypeList)");
    return VAQBuildPartsMenu(Parent, Actions, std::move(Event), EventData, std::move(CallBack), CallbackData, Types);
}

bool TVAQEditCtrlIOUnitBrowse::CanAddPart(uint32_t PartID, uint32_t Mode) {
    Hwinfo_ns::IHWPartInfo* Part = Hwinfo_ns::AsPartInfo(GetHWDBQueries().GetPartInfo(static_cast<int32_t>(PartID)));
    IVAQUnitEditControl* Edit = Part != nullptr ? GetUnitEditCtrl(true) : nullptr;
    return Edit != nullptr && Edit->IsPartPlaceable(Part, Mode);
}

} // namespace Pxd_ns
