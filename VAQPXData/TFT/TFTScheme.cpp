// TTFTScheme: construction with its members and properties, the stream, views added and deleted with undo, container
// types found or added, the default container type of older data; TPXWeekdays; the free functions of the unit.
#include "VAQPXData/TFT/TFTScheme.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/TFT/TFTSupport.h"
#include "VAQPXData/TFT/TFTView.h"

#include <utility>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr const char16_t* DayNames[] = {u"sun", u"mon", u"tue", u"wed", u"thu", u"fri", u"sat"};
constexpr const char16_t* DayDefaults[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};

void StreamFound(TPXObject& Owner, TBlockFilter* Filter, std::u16string_view Name, bool Inherit) {
    TVAQPropertyRef Ref = Owner.FindProperty(Name, Inherit);
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    if (Ref.IsValid() && PropertyIO != nullptr)
        PropertyIO->DoIOProperty(Ref.Get());
}

void RemoveDefaultContainerTypeProc(void* Object, TPXProject*) {
    static_cast<TTFTScheme*>(static_cast<TPXObject*>(Object))->RemoveDefaultContainerType();
}

} // namespace

// ---- weekdays

TPXWeekdays::TPXWeekdays(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {}

int16_t TPXWeekdays::DoIOObject(TBlockFilter* Filter) {
    // The names are the scheme's properties, found through the parent.
    auto* Scheme = dynamic_cast<TPXObject*>(GetParent());
    if (Scheme == nullptr)
        return Filter->GetResult();
    for (const char16_t* Name : DayNames)
        StreamFound(*Scheme, Filter, Name, true);
    return Filter->GetResult();
}

// ---- the scheme

TTFTScheme::TTFTScheme(IBlockObject* Parent, uint8_t ID)
    : TPXXMLObject(Parent, ID, u"TTFTScheme", false, 0),
      FViews(FindPXClassID("TTFTView"), this, ViewsID, u"TFTVIEW", 0x80),
      FWeekdays(this, WeekdaysID),
      FContainerTypes(this, ContainerTypesID, u"View Container Type", 0x80) {
    SetClassID(FindPXClassID("TTFTScheme"));
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(DayNames[0], TFTNamedType(*this, u"PX5_STRING3", *ttypText127)),
        PropHeld(DayNames[1], TFTNamedType(*this, u"PX5_STRING3", *ttypText127)),
        PropHeld(DayNames[2], TFTNamedType(*this, u"PX5_STRING3", *ttypText127)),
        PropHeld(DayNames[3], TFTNamedType(*this, u"PX5_STRING3", *ttypText127)),
        PropHeld(DayNames[4], TFTNamedType(*this, u"PX5_STRING3", *ttypText127)),
        PropHeld(DayNames[5], TFTNamedType(*this, u"PX5_STRING3", *ttypText127)),
        PropHeld(DayNames[6], TFTNamedType(*this, u"PX5_STRING3", *ttypText127)),
    };
    AddProperties(Props);
    for (size_t Day = 0; Day < std::size(DayNames); ++Day)
        SetPropData(DayNames[Day], TVAQPropertyData(DayDefaults[Day]));
    // The formats are entries of the hardware database's lists; without entries there is no valid value, and the
    // scheme has no such property (the stream writes only the properties that exist).
    for (auto [Name, Type] :
         {std::pair{u"DATEFORMAT", u"PX5_CLOCKDATE_STYLE"}, std::pair{u"CLOCKFORMAT", u"PX5_CLOCKFORMAT"}}) {
        uint32_t First = 0;
        if (!TFTFirstID(*this, Type, First))
            continue;
        TVAQPropertyInfoTypesEx Format[] = {PropHeld(Name, TFTNamedType(*this, Type, *ttypUInt32))};
        AddProperties(Format);
        SetPropValue<uint32_t>(Name, First);
    }
}

TTFTScheme::~TTFTScheme() {
    if (FAfterLoadRegistered)
        if (IPXProject* Project = GetProject())
            Project->RemoveObjectAfterLoadProc(TFTContainerTypesVersion, &RemoveDefaultContainerTypeProc,
                                               static_cast<TPXObject*>(this));
    // The views go first: deleting a container type would delete the views that use it.
    FViews.DeleteAll();
    FContainerTypes.DeleteAll();
}

IVAQClass* TTFTScheme::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TTFTScheme(Parent, 0);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

bool TTFTScheme::BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) {
    HWInfoUpdateChilds(OldVersion, NewVersion);
    return true;
}

IBlockObject* TTFTScheme::GetTreeChild(uint32_t Index) {
    return Index < FContainerTypes.Size() ? FContainerTypes.GetByIndex(Index) : nullptr;
}

int16_t TTFTScheme::DoIOObject(TBlockFilter* Filter) {
    const int32_t State = Filter->GetState();
    uint8_t Count = State == bfsWriting ? static_cast<uint8_t>(FViews.Size() & 0xFF) : 0;
    StreamValuesBlock(Filter, [&](TBlockFilter* Values) {
        Values->DoIO(u"ViewCount", Count);
        StreamFound(*this, Values, u"DATEFORMAT", false);
        StreamFound(*this, Values, u"CLOCKFORMAT", false);
    });
    const bool Older = State == bfsReading && Filter->IsFileVersionLess(TFTContainerTypesVersion);
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        if (State == bfsWriting || (State == bfsReading && !Older) || State == bfsInitValues) {
            IBlockObject* Types = &FContainerTypes;
            Filter->DoIONamedBO(u"&ContainerTypes", Types, 0);
        }
        IBlockObject* Views = &FViews;
        Filter->DoIONamedBO(u"&Views", Views, static_cast<int32_t>(ViewsID));
        // Only the binary readers can tell the next block's ID; the text readers never read the weekdays.
        const int32_t Kind = Filter->GetFilterType();
        const bool Binary = Kind >= 2 && Kind <= 4;
        if (State == bfsWriting ||
            (State == bfsReading && Binary && Filter->PeekNextBlockID() == static_cast<int32_t>(WeekdaysID))) {
            IBlockObject* Days = &FWeekdays;
            Filter->DoIONamedBO(u"&PXWeekdays", Days, 0);
        }
    }
    if (Older && !FAfterLoadRegistered)
        if (IPXProject* Project = GetProject())
            FAfterLoadRegistered = Project->AddObjectAfterLoadProc(
                TFTContainerTypesVersion, &RemoveDefaultContainerTypeProc, static_cast<TPXObject*>(this));
    return Filter->GetResult();
}

void TTFTScheme::BeforeIO(TBlockFilter* Filter) {
    TPXXMLObject::BeforeIO(Filter);
    if (Filter == nullptr || Filter->GetState() != bfsReading || !Filter->IsFileVersionLess(TFTContainerTypesVersion))
        return;
    if (FContainerTypes.GetByID(1) != nullptr)
        return;
    auto* Type = dynamic_cast<TPXObject*>(FContainerTypes.Add(InvalidIndex));
    if (Type == nullptr)
        return;
    Type->ClearID();
    Type->SetID(1, 0);
    uint32_t Intention = 0;
    if (TFTKnownID(*this, u"PX5_TFT_CONTAINER_INTENTION", 1, Intention))
        Type->SetPropValue<uint32_t>(u"Intention", Intention);
}

void TTFTScheme::RemoveDefaultContainerType() {
    FAfterLoadRegistered = false;
    IBlockObject* Type = FContainerTypes.GetByID(1);
    auto* Providing = Type != nullptr ? dynamic_cast<IItemIDProviding*>(Type) : nullptr;
    IItemIDProvider* Provider = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
    if (Provider == nullptr)
        return;
    TValueRegister References;
    Provider->ListReferences(&References, nullptr);
    if (References.empty())
        FContainerTypes.Delete(Type);
}

// ---- views

ITFTView* TTFTScheme::AddView() {
    TFTRecordUndo(*this, &FViews, u"Add TFT View");
    IBlockObject* Made = FViews.Add(InvalidIndex);
    return Made != nullptr ? dynamic_cast<ITFTView*>(Made) : nullptr;
}

void TTFTScheme::DeleteView(int32_t ID) {
    if (ID < 0)
        return;
    IBlockObject* Element = FViews.GetByID(static_cast<uint32_t>(ID));
    if (Element == nullptr || dynamic_cast<TTFTView*>(Element) == nullptr)
        return;
    TFTRecordUndo(*this, &FViews, u"Delete TFT View");
    FViews.Delete(Element);
}

ITFTView* TTFTScheme::GetView(uint32_t Index) {
    IBlockObject* Element = Index < FViews.Size() ? FViews.GetByIndex(Index) : nullptr;
    return Element != nullptr ? dynamic_cast<ITFTView*>(Element) : nullptr;
}

int32_t TTFTScheme::CountViewsOfType(uint8_t Type) {
    int32_t Count = 0;
    for (uint32_t Index = 0, Size = FViews.Size(); Index < Size; ++Index) {
        auto* View = dynamic_cast<IVAQPropertyManager*>(FViews.GetByIndex(Index));
        if (View != nullptr && static_cast<uint8_t>(TFTNumber(View, u"Viewtype", 1)) == Type)
            ++Count;
    }
    return Count;
}

ITFTContainerType* TTFTScheme::FindOrAddContainerType(uint8_t Size, uint8_t Intention, bool ForceNew) {
    uint32_t SizeID = Size;
    const bool SizeKnown = TFTKnownID(*this, u"PX5_TFT_PREVIEW", Size, SizeID);
    uint32_t IntentionID = Intention;
    const bool IntentionKnown = TFTKnownID(*this, u"PX5_TFT_CONTAINER_INTENTION", Intention, IntentionID);
    if (!ForceNew)
        for (uint32_t Index = 0, Count = FContainerTypes.Size(); Index < Count; ++Index) {
            auto* Type = dynamic_cast<TTFTContainerType*>(FContainerTypes.GetByIndex(Index));
            if (Type != nullptr && static_cast<uint8_t>(TFTNumber(Type, u"Size", 1)) == static_cast<uint8_t>(SizeID) &&
                static_cast<uint8_t>(TFTNumber(Type, u"Intention", 1)) == static_cast<uint8_t>(IntentionID))
                return Type;
        }
    auto* Type = dynamic_cast<TTFTContainerType*>(FContainerTypes.Add(InvalidIndex));
    if (Type == nullptr)
        return nullptr;
    Type->ClearID();
    const uint32_t Lowest = 1;
    const uint32_t ID = FContainerTypes.GetLowestUniqueID(Lowest);
    Type->SetID(ID, 0);
    if (IntentionKnown)
        Type->SetPropValue<uint32_t>(u"Intention", IntentionID);
    if (SizeKnown)
        Type->SetPropValue<uint32_t>(u"Size", SizeID);
    Type->SetPropData(u"Label", TVAQPropertyData(Type->GetPropText(u"Size", nullptr, u"")));
    return Type;
}

// ---- free functions

bool IsSameContainerType(IBlockObject* Object, ITFTContainerType* Other) {
    auto* Type = Object != nullptr ? dynamic_cast<TTFTContainerType*>(Object) : nullptr;
    IPXObject* OtherObject = Other != nullptr ? Other->GetObject() : nullptr;
    if (Type == nullptr || OtherObject == nullptr)
        return false;
    IVAQPropertyManager* OtherProps = OtherObject->AsPropertyManager();
    for (const char16_t* Name : {u"Intention", u"Size"})
        if (TFTNumber(Type, Name, 0) != TFTNumber(OtherProps, Name, 0))
            return false;
    for (const char16_t* Name : {u"Width", u"Height"})
        if (static_cast<uint16_t>(TFTNumber(Type, Name, 1)) != static_cast<uint16_t>(TFTNumber(OtherProps, Name, 1)))
            return false;
    return Type->GetPropText(u"Label", nullptr, u"") == OtherProps->GetPropText(u"Label", nullptr, u"");
}

bool IsViewOfType(IBlockObject* Object, uint8_t Type) {
    auto* View = Object != nullptr ? dynamic_cast<ITFTView*>(Object) : nullptr;
    return View != nullptr && View->GetViewType() == Type;
}

int32_t ListViewControlsOfType(ITFTView* View, uint16_t Type, TObjectsList* List) {
    IBOBaseVector* Controls = View != nullptr ? View->GetControls() : nullptr;
    if (Controls == nullptr)
        return 0;
    int32_t Count = 0;
    for (uint32_t Index = 0, Size = Controls->Size(); Index < Size; ++Index) {
        IBlockObject* Element = Controls->GetByIndex(Index);
        auto* Control = Element != nullptr ? dynamic_cast<ITFTControl*>(Element) : nullptr;
        if (Control == nullptr || Control->GetElemType() != Type)
            continue;
        ++Count;
        if (List != nullptr) {
            auto* Edit = dynamic_cast<IVAQEditObject*>(Element);
            List->push_back(
                TListObject(Element, Element->GetID(), Edit != nullptr ? Edit->GetLabel() : UnicodeString(), 0));
        }
    }
    return Count;
}

} // namespace Pxd_ns
