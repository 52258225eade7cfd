// The drag and action-parameter object of the edit controllers.
#include "VAQPXLogic/Framework/ECDragObject.h"

#include "Platform/Encoding.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace EC_ns {

using namespace Bo_ns;

namespace {

// The group number of the action parameters within the parameter manager.
constexpr uint16_t ActionParamsGroupNumber = 1;

UnicodeString ParamKey(std::u16string_view Name) {
    // Upper-cased in place: one string made per key, not two.
    UnicodeString Key(Name);
    Platform::ToUpperInPlace(Key);
    return Key;
}

// Whether the object is the given one or lies below it in the block tree.
bool IsAtOrBelow(IBlockObject* Candidate, IBlockObject* Object) {
    for (IBlockObject* Node = Candidate; Node != nullptr; Node = Node->GetParent())
        if (Node == Object)
            return true;
    return false;
}

IBlockObject* EntryBlockObject(const TListObject& Entry) {
    if (Entry.IsType(typeid(IBlockObject)))
        return Entry.GetObject<IBlockObject>();
    if (IVAQEditObject* Edit = Entry.GetEditObject())
        return dynamic_cast<IBlockObject*>(Edit);
    return nullptr;
}

} // namespace

void DropListReferencesBelow(TObjectsList& List, IBlockObject* Object) {
    for (auto It = List.begin(); It != List.end();) {
        IBlockObject* Block = (It->GetFlags() & lofClassCopy) ? nullptr : EntryBlockObject(*It);
        if (Block && IsAtOrBelow(Block, Object))
            It = List.Erase(It);
        else
            ++It;
    }
}

TVAQEditCtrlDragObject::TVAQEditCtrlDragObject(TVAQViewControl* Control, TVAQEditControllerBase* Source)
    : Control(Control), SourceController(Source) {
    RegisterActionParamTypes();
}

TVAQEditCtrlDragObject::~TVAQEditCtrlDragObject() {
    FSrcObjs.FreeObjects();
}

bool TVAQEditCtrlDragObject::SetData(std::u16string_view Name, std::type_index Type, const TVAQPropertyData& Value) {
    if (Name.empty())
        return false;
    const TParamDesc4Type* Desc = FindActionParamType(Type);
    if (!Desc || !Desc->PropertyType || !Desc->PropertyType())
        return false;
    const UnicodeString Key = ParamKey(Name);
    if (!FPointers.empty())
        FPointers.erase(Key);
    if (FParams.GetDynaPropGroup(ActionParamsGroup) == pgNone)
        FParams.AddDynaPropGroup(ActionParamsGroup, ActionParamsGroupNumber);
    TVAQPropertyRef Ref = FParams.FindProperty(Key, false);
    if (Ref.IsValid() && Ref->GetDescription().GetType() != Desc->PropertyType()) {
        FParams.DeleteDynaProp(Ref);
        Ref.Detach();
    }
    if (!Ref.IsValid()) {
        TVAQPropertyInfoTypesEx Info = PropHeld(Key, Desc->PropertyType());
        Ref = FParams.AddDynaProp(Info, ActionParamsGroup);
        if (!Ref.IsValid())
            return false;
    }
    return Ref->SetValue(Value) >= 0;
}

bool TVAQEditCtrlDragObject::SetPointer(std::u16string_view Name, std::type_index Type, void* Value) {
    if (Name.empty() || !FindActionParamType(Type))
        return false;
    const UnicodeString Key = ParamKey(Name);
    FParams.DeleteDynaProp(std::u16string_view(Key));
    FPointers[Key] = Value;
    return true;
}

bool TVAQEditCtrlDragObject::GetParameterData(std::u16string_view Name, TVAQPropertyData& Value) {
    TVAQPropertyRef Ref = FParams.FindProperty(ParamKey(Name), false);
    return Ref.IsValid() && Ref->GetValue(Value);
}

int64_t TVAQEditCtrlDragObject::GetNumber(std::u16string_view Name) {
    TVAQPropertyData Value;
    if (!GetParameterData(Name, Value))
        return 0;
    // By the value's kind, so narrow and signed parameters read as stored.
    return static_cast<int64_t>(Value.AsDouble());
}

UnicodeString TVAQEditCtrlDragObject::GetText(std::u16string_view Name) {
    TVAQPropertyRef Ref = FParams.FindProperty(ParamKey(Name), false);
    UnicodeString Text;
    if (Ref.IsValid())
        Ref->GetText(Text);
    return Text;
}

void* TVAQEditCtrlDragObject::GetPointer(std::u16string_view Name) {
    auto It = FPointers.find(ParamKey(Name));
    return It == FPointers.end() ? nullptr : It->second;
}

bool TVAQEditCtrlDragObject::HasProperty(std::u16string_view Name) {
    const UnicodeString Key = ParamKey(Name);
    return (!FPointers.empty() && FPointers.count(Key) != 0) || FParams.HasProperty(Key, false);
}

size_t TVAQEditCtrlDragObject::GetParameterCount() {
    const int32_t Held =
        FParams.GetDynaPropGroup(ActionParamsGroup) == pgNone ? 0 : FParams.GetDynaPropCount(ActionParamsGroup);
    return size_t(Held) + FPointers.size();
}

void TVAQEditCtrlDragObject::ClearParameters() {
    FParams.DeleteDynaPropGroup(ActionParamsGroup);
    FPointers.clear();
}

void TVAQEditCtrlDragObject::AddDragSrcObj(IVAQEditObject* Object) {
    if (!Object)
        return;
    TListObject Entry(Object, nullptr, (FFlags & edfOwnSources) != 0);
    FSrcObjs.push_back(std::move(Entry));
}

void TVAQEditCtrlDragObject::ClearDragSrcObjs() {
    FSrcObjs.FreeObjects();
}

void TVAQEditCtrlDragObject::Reset() {
    ClearDragSrcObjs();
    ClearDragHitObjs();
    ClearParameters();
    ActionID = 0;
    Result = false;
    Accepted = false;
    DropRow = -1;
    DropColumn = 0;
    DropMode = 0;
    DropX = DropY = 0;
    Index = 0;
    TargetController = nullptr;
    TargetControl = nullptr;
    SenderAction = nullptr;
    FFlags &= ~edfDragStarted;
}

void TVAQEditCtrlDragObject::Finished() {
    if (FFlags & edfClearSourcesOnly)
        ClearDragSrcObjs();
    else
        Reset();
}

void TVAQEditCtrlDragObject::DropReferencesBelow(IBlockObject* Object) {
    if (!Object)
        return;
    DropListReferencesBelow(FSrcObjs, Object);
    DropListReferencesBelow(FHitObjs, Object);
}

} // namespace EC_ns
