// The encoder function-set controller: the bus rows from the key's entries and the template, the cell texts, and the
// function picks that add or remove a bus's entry inside the pick's own undo step.
#include "VAQPXLogic/Keys/EditControllerFEFunctionSet.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/ViewInterfaces.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

using namespace EC_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IVAQEditObject;
using Bo_ns::IVAQPropertyManager;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;
using Bo_ns::TVAQPropertyData;
using Bo_ns::TVAQPropertyRef;

namespace {

constexpr uint32_t FEFLog = 0x2003;
// The key's dynamic group of the entries.
constexpr std::u16string_view EntryGroupName = u"data";
constexpr const char16_t* AddCaption = u"Add Encoder Function Set";
constexpr const char16_t* DeleteCaption = u"Delete Encoder Function Set";

// The project the application has open, as the block object its root is; null without one.
IBlockObject* ActiveProjectRoot() {
    auto* App = dynamic_cast<IVAQPXAppBase*>(GetECApplication());
    IPXProject* Project = App != nullptr ? App->GetActiveProject() : nullptr;
    IPXObject* Root = Project != nullptr ? Project->AsPXO() : nullptr;
    return Root != nullptr ? Root->AsBlockObject() : nullptr;
}

// The id an identifier evaluates to against the project; 0, with a log line, when it gives none.
uint32_t EvaluateID(const UnicodeString& Identifier, IBlockObject* Project) {
    IPXExpressionEngine* Engine = GetXMLExpressionEngine();
    TVAQPropertyData Value;
    const uint8_t Code =
        Engine != nullptr ? Engine->Evaluate(Identifier, dynamic_cast<Bo_ns::IVAQClass*>(Project), Value) : 255;
    const uint32_t ID = Code == 1 ? Value.AsUInt32() : 0;
    if (ID == 0)
        VAQLog(FEFLog, u"Encoder function sets: the identifier %s gives no id", Identifier);
    return ID;
}

// The object that the named entry (a dynamic property of the group) holds.
Bo_ns::IVAQClass* EntryObject(IVAQPropertyManager* Owner, const UnicodeString& Name) {
    TVAQPropertyRef Ref = Owner != nullptr ? Owner->FindProperty(Name, false) : TVAQPropertyRef();
    TVAQPropertyData Value;
    if (!Ref.IsValid() || !Ref->ReadValue(Value, false))
        return nullptr;
    return Value.AsObject();
}

IVAQEditObject* EntryEditObject(IVAQPropertyManager* Owner, const UnicodeString& Name) {
    Bo_ns::IVAQClass* Object = EntryObject(Owner, Name);
    return Object != nullptr ? dynamic_cast<IVAQEditObject*>(Object) : nullptr;
}

// The entries of the owner's group by name, in list order: the names only, since a read of the owner (an undo)
// makes its entries anew.
void ListEntries(IVAQPropertyManager* Owner, TObjectsList& List) {
    TObjectsList Found;
    Owner->ListDynaProps(Found, EntryGroupName);
    for (const TListObject& Entry : Found)
        List.push_back(TListObject(Entry.id, Entry.name, Entry.tag));
}

IVAQPropertyManager* KeyProperties(IKey* Key) {
    return Key != nullptr ? dynamic_cast<IVAQPropertyManager*>(Key) : nullptr;
}

IBlockObject* KeyBlock(IKey* Key) {
    return Key != nullptr ? dynamic_cast<IBlockObject*>(Key) : nullptr;
}

// The function a pick writes: the full number of an integer value or of an item-id provider; none for anything else.
bool PickedFunction(TVAQEditCtrlDragObject* Parameters, uint32_t& Function) {
    TVAQPropertyData Value;
    if (!Parameters->GetParameterData(u"PropertyValue", Value))
        return false;
    switch (Value.GetKind()) {
    case Bo_ns::pdkInt8:
    case Bo_ns::pdkUInt8:
    case Bo_ns::pdkInt16:
    case Bo_ns::pdkUInt16:
    case Bo_ns::pdkInt32:
    case Bo_ns::pdkUInt32:
        Function = Value.AsUInt32();
        return true;
    default:
        break;
    }
    Bo_ns::IVAQClass* Object = Parameters->GetParameter<Bo_ns::IVAQClass*>(u"PropertyValue");
    auto* Provider = Object != nullptr ? dynamic_cast<Bo_ns::IItemIDProvider*>(Object) : nullptr;
    if (Provider == nullptr)
        return false;
    Function = Provider->GetID();
    return true;
}

} // namespace

TEditControllerFEFunctionSet::TEditControllerFEFunctionSet(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"EncoderFunctionSet");
    FKeyEntries.SetName(u"KeyFEFs");
    FBusRows.SetName(u"DummyFEFs");
    // A pick and its write are one undo step.
    SetActionSet(UndoActions(), {ecaSetProperty});
    IBlockObject* Project = ActiveProjectRoot();
    FSetID = EvaluateID(u"$KeyFunction.EncFctSet", Project);
    FFaderSetID = EvaluateID(u"$KeyFunction.FaderEncFctSet", Project);
    FDontChangeID = EvaluateID(u"$FEF.DontChange", Project);
    if (Project == nullptr)
        return;
    // The template hangs below the project without being one of its children: nothing stored changes.
    FTemplate = std::make_unique<TPXXMLObject>(Project, 0, u"KeyFunction.EncFctSet", false, Bo_ns::bofNoAutoAdd);
    FTemplate->FillPropertyGroup(EncoderEntryGroup, EncoderBusCount);
    IVAQPropertyManager* Properties = FTemplate->AsPropertyManager();
    if (Properties == nullptr || Properties->GetDynaPropGroup(EntryGroupName) == Bo_ns::pgNone)
        return;
    ListEntries(Properties, FBusRows);
    // The rows in bus order, the order the group was filled in.
    std::stable_sort(FBusRows.begin(), FBusRows.end(),
                     [](const TListObject& A, const TListObject& B) { return A.tag < B.tag; });
    for (size_t Row = 0; Row < FBusRows.size(); ++Row) {
        FBusRows[Row].tag = NoEncoderEntry;
        Properties->SetPropData(FBusRows[Row].name + u".EncBusIdx", TVAQPropertyData(uint32_t(Row + 1)));
    }
}

TEditControllerFEFunctionSet::~TEditControllerFEFunctionSet() {
    // The rows' objects belong to the key and the template: the rows go first, then the lists, then the template.
    ClearObjectLists();
    FKeyEntries.Clear();
    FBusRows.Clear();
    FTemplate.reset();
}

bool TEditControllerFEFunctionSet::IsSetFunction(uint32_t Function) const noexcept {
    // An identifier that gave no id names no function.
    return (FSetID != 0 && Function == FSetID) || (FFaderSetID != 0 && Function == FFaderSetID);
}

bool TEditControllerFEFunctionSet::GetContextFromMaster(TVAQEditControllerBase* Master, IBlockObject*& Out) {
    if (Master == nullptr || Master->GetSelectedCount() != 1)
        return false;
    const TListObject& Entry = Master->GetSelectedList()[0];
    IBlockObject* Object = Master->CastToBlockObject(&Entry, 0);
    IKey* Key = Object != nullptr ? dynamic_cast<IKey*>(Object) : nullptr;
    if (Key == nullptr && Entry.GetEditObject() != nullptr)
        Key = dynamic_cast<IKey*>(Entry.GetEditObject());
    IVAQPropertyManager* Properties = KeyProperties(Key);
    if (Properties == nullptr || !Properties->HasProperty(u"FunctionID", false) || !IsSetFunction(Key->GetFunctionID()))
        return false;
    Out = KeyBlock(Key);
    return Out != nullptr;
}

bool TEditControllerFEFunctionSet::InitContext(TVAQEditControllerBase*) {
    IBlockObject* Context = GetContext();
    IKey* Key = Context != nullptr ? dynamic_cast<IKey*>(Context) : nullptr;
    const bool Changed = Key != FKey;
    FKey = Key;
    // The same key is read again too: an undo makes its entries anew.
    RebuildBusRows();
    return Changed;
}

void TEditControllerFEFunctionSet::RebuildBusRows() {
    FKeyEntries.Clear();
    for (TListObject& Row : FBusRows)
        Row.tag = NoEncoderEntry;
    IVAQPropertyManager* Properties = KeyProperties(FKey);
    if (Properties == nullptr || !Properties->HasProperty(u"FunctionID", false) ||
        !IsSetFunction(FKey->GetFunctionID()))
        return;
    if (Properties->GetDynaPropGroup(EntryGroupName) == Bo_ns::pgNone)
        return;
    ListEntries(Properties, FKeyEntries);
    for (size_t Index = 0; Index < FKeyEntries.size(); ++Index) {
        const UnicodeString& Name = FKeyEntries[Index].name;
        const uint32_t Bus = Properties->ReadPropValue(Name + u".EncBusIdx", false).AsUInt32();
        if (Bus < 1 || Bus > FBusRows.size()) {
            VAQLog(FEFLog, u"Encoder function set: the entry %s of bus %u is outside the buses and is not shown", Name,
                   Bus);
            continue;
        }
        TListObject& Row = FBusRows[Bus - 1];
        if (Row.tag != NoEncoderEntry)
            VAQLog(FEFLog, u"Encoder function set: bus %u has two entries; %s is shown", Bus, Name);
        Row.tag = static_cast<uint32_t>(Index);
    }
}

IVAQEditObject* TEditControllerFEFunctionSet::RowObject(size_t Row) {
    const TListObject& Bus = FBusRows[Row];
    if (Bus.tag != NoEncoderEntry && Bus.tag < FKeyEntries.size())
        return EntryEditObject(KeyProperties(FKey), FKeyEntries[Bus.tag].name);
    return EntryEditObject(FTemplate != nullptr ? FTemplate->AsPropertyManager() : nullptr, Bus.name);
}

void TEditControllerFEFunctionSet::FillObjectList(TObjectsList& List, const TListObject* Parent, uint16_t) {
    if (FKey == nullptr || Parent != nullptr)
        return;
    for (size_t Row = 0; Row < FBusRows.size(); ++Row)
        if (IVAQEditObject* Object = RowObject(Row))
            List.push_back(TListObject(Object, 0, FBusRows[Row].name, FBusRows[Row].tag));
}

IVAQEditObject* TEditControllerFEFunctionSet::SetOneProperty(const TListObject& Row, const UnicodeString& Name,
                                                             const TVAQPropertyData& Value,
                                                             const UnicodeString& ValueText) {
    IVAQEditObject* Object = Row.GetEditObject();
    auto* Properties = Object != nullptr ? dynamic_cast<IVAQPropertyManager*>(Object) : nullptr;
    if (Properties == nullptr)
        return nullptr;
    TVAQPropertyRef Ref = Properties->FindProperty(Name, false);
    if (!Ref.IsValid())
        return nullptr;
    // A row of the key's own entries (the rows of a pick's new entry among them) changes the key.
    const int32_t Index = IndexOfObject(Object);
    const bool OfKey = Index >= 0 && GetRow(Index)->Entry.tag != NoEncoderEntry;
    Bo_ns::IUndoManager* Undo = OfKey ? GetUndoManager() : nullptr;
    if (Undo != nullptr)
        Undo->SaveObject(KeyBlock(FKey), u"Set", Name, ValueText);
    if (Ref->SetValue(Value) > 0)
        return Object;
    if (Undo != nullptr)
        Undo->DiscardLastObject();
    return nullptr;
}

UnicodeString TEditControllerFEFunctionSet::GetCellText(IVAQEditObject* Row, int32_t Column) {
    auto* Properties = Row != nullptr ? dynamic_cast<IVAQPropertyManager*>(Row) : nullptr;
    if (Properties == nullptr)
        return u"<NO properties>";
    switch (Column) {
    case 0:
        return Platform::Format(u"Encoder bus %u", Properties->ReadPropValue(u"EncBusIdx", false).AsUInt32());
    case 1:
        return Properties->GetPropText(u"function", nullptr, u"");
    case 2: {
        // The parameter counts from 0 and is shown from 1, as an 8-bit number.
        const auto Shown =
            static_cast<uint32_t>(static_cast<uint8_t>(Properties->ReadPropValue(u"Parameter", false).AsUInt32() + 1));
        if (Properties->HasProperty(u"EQNumber", false))
            return Platform::Format(u"EQ #%u", Shown);
        if (Properties->HasProperty(u"VFFNumber", false))
            return Platform::Format(u"VarFilter #%u", Shown);
        if (Properties->HasProperty(u"AuxBusNr", false))
            return Platform::Format(u"Aux Bus #%u", Shown);
        return {};
    }
    default:
        return {};
    }
}

void TEditControllerFEFunctionSet::OnVisualizerSet() {
    TVisualizerBase* Visualizer = GetVisualizer();
    auto* Layout = Visualizer != nullptr
                       ? static_cast<IVAQTreeViewLayout*>(Visualizer->GetViewInterface(IVAQTreeViewLayout::InterfaceID))
                       : nullptr;
    if (Layout == nullptr)
        return;
    TECTreeLayout Header;
    Header.HeaderVisible = true;
    for (const auto& [Caption, Width] :
         {std::pair<const char16_t*, int32_t>{u"Encoder", 120}, {u"Function", 120}, {u"Parameter", 100}}) {
        TECTreeColumn Column;
        Column.Caption = Caption;
        Column.Width = Width;
        Header.Columns.push_back(Column);
    }
    Layout->ApplyLayout(Header);
}

bool TEditControllerFEFunctionSet::SleepsDuringAction(int32_t ActionID, uint8_t State, TVAQEditCtrlDragObject*) {
    if (ActionID != 100)
        return false;
    return (State == eatActionEnter && GetEditMode() == cmEdit) || (State == eatActionDone && GetEditMode() == cmSleep);
}

void TEditControllerFEFunctionSet::DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID,
                                                         uint8_t State, TVAQEditCtrlDragObject* Parameters) {
    if (Sender == this && ActionID == ecaSetProperty && Parameters != nullptr) {
        if (State == eatActionBegin && Parameters->GetDragSrcObjs().size() == 1 &&
            Parameters->GetParameter<UnicodeString>(u"PropertyName").UpperCase() == u"FUNCTION")
            BeginPick(Parameters);
        else if (State == eatActionDone)
            EndPick(Parameters);
    }
    TEditControllerPXBOBase::DoOnNotifyActionState(Sender, ActionID, State, Parameters);
}

void TEditControllerFEFunctionSet::BeginPick(TVAQEditCtrlDragObject* Parameters) {
    const int32_t Row = IndexOfObject(Parameters->GetDragSrcObjs()[0].GetEditObject());
    if (Row < 0 || static_cast<size_t>(Row) >= FBusRows.size() || FPick != TPick::None)
        return;
    uint32_t Function = 0;
    const bool DontChange = PickedFunction(Parameters, Function) && FDontChangeID != 0 && Function == FDontChangeID;
    // The whole pick is one edit operation: the entry made or deleted and the write undo together.
    FPickUndo = GetUndoManager();
    if (FPickUndo != nullptr)
        FPickUndo->BeginEdit();
    FPick = TPick::Plain;
    FPickRow = Row;
    const bool HasEntry = FBusRows[static_cast<size_t>(Row)].tag != NoEncoderEntry;
    if (!HasEntry && !DontChange) {
        if (KeyFunctionFEFS_AddEncoderBus(Row) == nullptr)
            return;
        FPick = TPick::Added;
        LockGUI();
        ClearSelection(false);
        RebuildBusRows();
        UpdateObjectsList();
        // The running write goes to the new entry.
        Parameters->ClearDragSrcObjs();
        if (IVAQEditObject* Entry = GetObjectAt(Row))
            Parameters->AddDragSrcObj(Entry);
        UnlockGUI();
        // Selected once the lock's own reselection is over.
        SelectIndex(Row);
        return;
    }
    if (DontChange && HasEntry)
        FPick = TPick::Delete;
    // Another function starts from the first parameter.
    IVAQEditObject* Object = Parameters->GetDragSrcObjs()[0].GetEditObject();
    auto* Properties = Object != nullptr ? dynamic_cast<IVAQPropertyManager*>(Object) : nullptr;
    if (Properties == nullptr || !Properties->HasProperty(u"Parameter", false))
        return;
    if (HasEntry && FPickUndo != nullptr)
        FPickUndo->SaveObject(KeyBlock(FKey), u"Set", u"Parameter", u"0");
    Properties->SetPropData(u"Parameter", TVAQPropertyData(uint32_t(0)));
}

void TEditControllerFEFunctionSet::EndPick(TVAQEditCtrlDragObject* Parameters) {
    if (FPick == TPick::None)
        return;
    const TPick Pick = FPick;
    const int32_t Row = FPickRow;
    Bo_ns::IUndoManager* Undo = FPickUndo;
    FPick = TPick::None;
    FPickRow = -1;
    FPickUndo = nullptr;
    UnicodeString Caption = GetActionTypeName(ecaSetProperty);
    if (Pick == TPick::Added)
        Caption = AddCaption;
    if (Pick == TPick::Delete && static_cast<size_t>(Row) < FBusRows.size() &&
        FBusRows[static_cast<size_t>(Row)].tag != NoEncoderEntry) {
        LockGUI();
        ClearSelection(false);
        ClearObjectLists();
        Parameters->ClearDragSrcObjs();
        if (DeleteEntry(Row))
            Caption = DeleteCaption;
        RebuildBusRows();
        UpdateObjectsList();
        UnlockGUI();
        SelectIndex(std::max(Row - 1, 0));
    } else if (Pick == TPick::Added) {
        // A write that failed took the new entry back with it: the rows follow the key as it is now.
        LockGUI();
        ClearSelection(false);
        RebuildBusRows();
        UpdateObjectsList();
        UnlockGUI();
        SelectIndex(Row);
    }
    if (Undo != nullptr)
        Undo->EndEdit(Caption);
}

IVAQPropertyManager* TEditControllerFEFunctionSet::KeyFunctionFEFS_AddEncoderBus(int32_t Row) {
    auto* Defined = FKey != nullptr ? dynamic_cast<TVAQXMLDefined*>(FKey) : nullptr;
    IVAQPropertyManager* Properties = KeyProperties(FKey);
    if (Defined == nullptr || Properties == nullptr)
        return nullptr;
    const UnicodeString Prefix = Defined->GetGroupElemName(EncoderEntryGroup);
    UnicodeString Name = Platform::Format(u"%s%i", Prefix, Row);
    // A stored entry of another bus may hold the name already: the new entry never takes it over.
    for (uint32_t Suffix = 1; Properties->HasProperty(Name, false); ++Suffix)
        Name = Platform::Format(u"%s%i_%u", Prefix, Row, Suffix);
    if (Bo_ns::IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(KeyBlock(FKey), AddCaption, u"", u"");
    TVAQPropertyRef Ref = Defined->AddVectorGroupItem(EncoderEntryGroup, Name);
    if (!Ref.IsValid())
        return nullptr;
    TVAQPropertyData Value;
    Bo_ns::IVAQClass* Object = Ref->ReadValue(Value, false) ? Value.AsObject() : nullptr;
    auto* Entry = Object != nullptr ? dynamic_cast<IVAQPropertyManager*>(Object) : nullptr;
    if (Entry == nullptr)
        return nullptr;
    Entry->SetPropData(u"EncBusIdx", TVAQPropertyData(uint32_t(Row + 1)));
    return Entry;
}

bool TEditControllerFEFunctionSet::DeleteEntry(int32_t Row) {
    auto* Defined = FKey != nullptr ? dynamic_cast<TVAQXMLDefined*>(FKey) : nullptr;
    const uint32_t Tag = FBusRows[static_cast<size_t>(Row)].tag;
    if (Defined == nullptr || Tag >= FKeyEntries.size())
        return false;
    // The entry the row shows, whatever its stored name.
    const UnicodeString Name = FKeyEntries[Tag].name;
    if (Bo_ns::IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(KeyBlock(FKey), DeleteCaption, u"", u"");
    FKeyEntries.Clear();
    return Defined->DeleteVectorGroupItem(EncoderEntryGroup, Name);
}

} // namespace Pxd_ns
