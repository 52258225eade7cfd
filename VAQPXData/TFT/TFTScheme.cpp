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

#include <algorithm>
#include <utility>
#include <vector>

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

// ---- view import

namespace {

// Keeps the project's item register from rebuilding its cache until the import is done.
class TImportBracket {
public:
    explicit TImportBracket(TPXObject& Object) {
        IPXProject* Project = Object.GetProject();
        FRegister = Project != nullptr ? Project->AsIR() : nullptr;
        if (FRegister != nullptr)
            FRegister->SetNoIDCheck(true);
    }
    ~TImportBracket() {
        if (FRegister != nullptr)
            FRegister->SetNoIDCheck(false);
    }
    TImportBracket(const TImportBracket&) = delete;
    TImportBracket& operator=(const TImportBracket&) = delete;

private:
    IItemRegister* FRegister;
};

// The intention of the source page's container type on a new page while its controls are made (they read the page's
// "ViewTypeIntention" before the page's type reference is fixed up); gone again on every exit.
class TIntentionWhileMade {
public:
    TIntentionWhileMade(TTFTView& View, ITFTContainerType* SourceType) : FView(View) {
        if (SourceType == nullptr)
            return;
        TVAQPropertyInfoTypesEx Info = PropHeld(ViewTypeIntentionTmp, ttypUInt8);
        if (!FView.AddDynaProp(Info, FixedPropGroup).IsValid())
            return;
        FAdded = true;
        FView.SetPropValue<uint8_t>(
            ViewTypeIntentionTmp,
            static_cast<uint8_t>(TFTNumber(SourceType->GetObject()->AsPropertyManager(), u"Intention", 1)));
    }
    ~TIntentionWhileMade() {
        if (FAdded)
            FView.DeleteDynaProp(std::u16string_view(ViewTypeIntentionTmp));
    }
    TIntentionWhileMade(const TIntentionWhileMade&) = delete;
    TIntentionWhileMade& operator=(const TIntentionWhileMade&) = delete;

private:
    static constexpr const char16_t* ViewTypeIntentionTmp = u"ViewTypeIntention_Tmp";
    TTFTView& FView;
    bool FAdded = false;
};

} // namespace

bool TTFTScheme::ImportViews(ITFTScheme* Source, ITFTImportExportControl* Control) {
    IBOBaseVector* SourceViews = Source != nullptr ? Source->GetViews() : nullptr;
    if (SourceViews == nullptr || Control == nullptr)
        return true;
    TImportBracket Bracket(*this);
    const bool Importing = Control->GetMode() == 1;
    // A refused import changes nothing: the weekday names are taken over in the import pass only.
    if (Importing)
        if (IPXObject* Weekdays = Source->GetWeekdays())
            FWeekdays.CopyFrom(Weekdays->AsBlockObject(), nullptr);
    std::vector<ITFTContainerType*> Created;
    for (uint32_t Index = 0, Count = SourceViews->Size(); Index < Count; ++Index) {
        IBlockObject* Element = SourceViews->GetByIndex(Index);
        auto* View = Element != nullptr ? dynamic_cast<TTFTView*>(Element) : nullptr;
        if (View == nullptr)
            continue;
        const uint32_t ViewID = View->GetID();
        uint32_t State = 0;
        if (!Control->GetElem(0, ViewID, State))
            continue;
        if (State == 4) {
            IBlockObject* Own = FViews.GetByID(ViewID);
            auto* OwnView = Own != nullptr ? dynamic_cast<TTFTView*>(Own) : nullptr;
            Control->SetResult(0, ViewID, 4, OwnView);
            continue;
        }
        if (State != 2)
            continue;
        const auto ViewType = static_cast<uint8_t>(TFTNumber(View, u"viewtype", 1));
        ITFTContainerType* SourceType = ViewType != TFTNoViewType ? View->GetContainerType() : nullptr;
        ITFTContainerType* Match = nullptr;
        if (ViewType != TFTNoViewType && SourceType != nullptr) {
            int32_t Hits = 0;
            for (uint32_t TypeIndex = 0, Types = FContainerTypes.Size(); TypeIndex < Types; ++TypeIndex)
                if (IBlockObject* Own = FContainerTypes.GetByIndex(TypeIndex); IsSameContainerType(Own, SourceType)) {
                    ++Hits;
                    Match = dynamic_cast<ITFTContainerType*>(Own);
                }
            if (Hits != 1)
                Match = nullptr;
        }
        ITFTContainerType* Made = nullptr;
        TTFTView* NewView = nullptr;
        if (Importing) {
            if (Match == nullptr && SourceType != nullptr) {
                IVAQPropertyManager* From = SourceType->GetObject()->AsPropertyManager();
                Made = FindOrAddContainerType(static_cast<uint8_t>(TFTNumber(From, u"Size", 1)),
                                              static_cast<uint8_t>(TFTNumber(From, u"Intention", 1)), true);
                if (auto* Type = Made != nullptr ? dynamic_cast<TTFTContainerType*>(Made) : nullptr) {
                    for (const char16_t* Name : {u"Width", u"Height"})
                        Type->SetPropValue<uint16_t>(Name, static_cast<uint16_t>(TFTNumber(From, Name, 1)));
                    Type->SetPropData(u"Label", TVAQPropertyData(From->GetPropText(u"Label", nullptr, u"")));
                    Created.push_back(Made);
                }
            } else if (Match != nullptr && std::find(Created.begin(), Created.end(), Match) != Created.end()) {
                Made = Match;
                Match = nullptr;
            }
            ITFTView* Added = AddView();
            NewView = Added != nullptr ? dynamic_cast<TTFTView*>(Added) : nullptr;
            if (NewView != nullptr) {
                // Both a created and a matched type are written as the source's id: the reference fix-up after the
                // import maps it to the type the result names.
                const uint32_t SourceTypeID =
                    SourceType != nullptr ? SourceType->GetObject()->AsBlockObject()->GetID() : TFTNoViewType;
                NewView->SetPropValue<uint8_t>(u"viewtype", SourceType != nullptr ? static_cast<uint8_t>(SourceTypeID)
                                                                                  : TFTNoViewType);
                for (const char16_t* Name : {u"DesignType", u"BGImage", u"GroupID"})
                    NewView->SetPropValue<uint8_t>(Name, static_cast<uint8_t>(TFTNumber(View, Name, 1)));
                NewView->SetLabel(View->GetLabelObject() != nullptr ? UnicodeString(View->GetLabelObject()->GetText())
                                                                    : UnicodeString());
                if (View->GetFlexKeyPosButtonRefs() != nullptr && NewView->GetFlexKeyPosButtonRefs() != nullptr)
                    NewView->GetFlexKeyPosButtonRefs()->CopyFrom(View->GetFlexKeyPosButtonRefs(), nullptr);
                TIntentionWhileMade Intention(*NewView, SourceType);
                IBOBaseVector* Controls = View->GetControls();
                for (uint32_t At = 0, Size = Controls->Size(); At < Size; ++At) {
                    IBlockObject* ControlElement = Controls->GetByIndex(At);
                    auto* From = ControlElement != nullptr ? dynamic_cast<ITFTControl*>(ControlElement) : nullptr;
                    if (From == nullptr)
                        continue;
                    ITFTControl* To = NewView->AddControlToCopyInto(From->GetElemType(), From->GetRect(0), -1);
                    if (To == nullptr)
                        continue;
                    if (IPXObject* ToObject = To->AsPXObject())
                        ToObject->AsBlockObject()->SetID(ControlElement->GetID(), sidQuiet);
                    To->MapProvidedIDs(From, Control);
                }
            }
        } else {
            IBOBaseVector* Controls = View->GetControls();
            for (uint32_t At = 0, Size = Controls->Size(); At < Size; ++At)
                if (IBlockObject* ControlElement = Controls->GetByIndex(At))
                    if (auto* From = dynamic_cast<ITFTControl*>(ControlElement))
                        From->MapProvidedIDs(From, Control);
        }
        Control->SetResult(0, ViewID, 2, NewView);
        if (ViewType != TFTNoViewType && SourceType != nullptr) {
            ITFTContainerType* Result = Match != nullptr ? Match : Made;
            Control->SetResult(7, SourceType->GetObject()->AsBlockObject()->GetID(), Match != nullptr ? 3 : 2,
                               Result != nullptr ? Result->GetObject() : nullptr);
        }
    }
    return true;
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
