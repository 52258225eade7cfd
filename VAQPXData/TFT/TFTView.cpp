// TTFTView: construction with its properties, the stream form, the view type and size, the click order, the preview
// picture, copying, the assistant and the conversions of older data.
#include "VAQPXData/TFT/TFTView.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/TFT/TFTControl.h"
#include "VAQPXData/TFT/TFTSupport.h"

#include <algorithm>
#include <map>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

IPXObject* PXOf(ITFTControl* Control) {
    if (Control == nullptr)
        return nullptr;
    IPXObject* Object = Control->AsPXObject();
    return Object != nullptr ? Object : dynamic_cast<IPXObject*>(Control);
}

constexpr char16_t ClickOrderName[] = u"ClickOrderID";

bool HasClickOrder(ITFTControl* Control) {
    IVAQPropertyManager* Props = TFTControlProps(Control);
    return Props != nullptr && Props->HasProperty(ClickOrderName, false);
}

uint8_t ClickNumber(ITFTControl* Control) {
    return static_cast<uint8_t>(TFTNumber(TFTControlProps(Control), ClickOrderName, 0));
}

void SetClickNumber(ITFTControl* Control, uint8_t Number) {
    IVAQPropertyManager* Props = TFTControlProps(Control);
    if (Props == nullptr)
        return;
    if (!Props->HasProperty(ClickOrderName, false)) {
        TVAQPropertyInfoTypesEx Info = PropHeld(ClickOrderName, ttypUInt8);
        Props->AddDynaProp(Info, FixedPropGroup);
    }
    Props->SetPropValue<uint32_t>(ClickOrderName, Number);
}

void RemoveClickNumber(ITFTControl* Control) {
    if (IVAQPropertyManager* Props = TFTControlProps(Control))
        if (Props->HasProperty(ClickOrderName, false))
            Props->DeleteDynaProp(ClickOrderName);
}

TTFTView* PageOf(void* Object) {
    return static_cast<TTFTView*>(static_cast<TPXObject*>(Object));
}

void ConvertViewTypeProc(void* Object, TPXProject*) {
    PageOf(Object)->ConvertViewType();
}

void ConvertFlexKeyPosProc(void* Object, TPXProject*) {
    PageOf(Object)->ConvertFlexKeyPositions();
}

void StreamViewProperty(TPXObject& Owner, TBlockFilter* Filter, std::u16string_view Name) {
    TVAQPropertyRef Ref = Owner.FindProperty(Name, false);
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    if (Ref.IsValid() && PropertyIO != nullptr)
        PropertyIO->DoIOProperty(Ref.Get());
}

} // namespace

// ---- the old form of the flexible key assignments

TPXFlexKeyPosButtonRefs::TPXFlexKeyPosButtonRefs(IBlockObject* Parent, uint32_t ID)
    : TPXXMLObject(Parent, ID, u"PXFlexKeyPosButtonRefs", false, 0) {}

// ---- construction

TTFTViewControlsHolder::TTFTViewControlsHolder()
    : FControls(std::make_unique<TPXObjectVec>(FindPXClassID("TTFTControl"), nullptr, TTFTView::ControlsID,
                                               u"TFTCONTROL", 0x80)) {}

TTFTView::TTFTView(IBlockObject* Parent)
    : TKeyCarrierCollector(Parent, FControls.get(), 0),
      FClickOrderElemIdx(this, ClickOrderID, u"CLICKORDER_IDX", 0),
      FFlexKeyPosItems(FindPXClassID("TTFTFlexKeyPosInfo"), this, FlexKeyPosID, u"FlexKeyPosInfo", 0x80) {
    FControls->SetParent(this);
    SetClassID(FindPXClassID("TTFTView"));
    SetElemName(u"TFTVIEW");
    FButtonRefs = std::make_unique<TPXFlexKeyPosButtonRefs>(this, ButtonRefsID);
    if (const TObjectIDSchema* Schema = FindNamedIDScheme(u"TFT View")) {
        IPXProject* Project = GetProject();
        IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
        IBaseDevice* Device = GetDevice();
        auto* DeviceProviding = Device != nullptr ? dynamic_cast<IItemIDProviding*>(Device) : nullptr;
        FViewIDProvider.emplace(this, DeviceProviding != nullptr ? DeviceProviding->GetItemIDProvider() : nullptr,
                                Register, Schema, CachedCast<IIDSpace>(GetParent()));
        if (Register != nullptr)
            FViewIDProvider->Register();
    }
    DeclareProperties();
}

void TTFTView::DeclareProperties() {
    const tacc TypeAccess(TVAQPropEvent{}, PropEvent<&TTFTView::AfterTypeChange>(this));
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"viewtype", TFTNamedType(*this, u"PX5_TFT_VIEWTYPE", *ttypUInt8), TypeAccess),
        PropBits<0, 8>(u"GroupID", FOptions, ttypUInt8),
        PropHeld(u"DesignType", TFTNamedType(*this, u"PX5_TFT_PREVIEW", *ttypUInt8), TypeAccess),
        PropHeld(u"BGPosition", ttypUInt16),
        PropHeld(u"BGImage", TFTNamedType(*this, u"PX5_RES_PICTURE", *ttypUInt32)),
        PropMember(u"CountElements", FCountElements, ttypUInt16),
        PropFunc<&TTFTView::ReadViewTypeIntention>(u"ViewTypeIntention", this, ttypUInt8),
        PropMember(u"ConvertMode", FConvertMode, ttypUInt16),
    };
    AddProperties(Props);
}

TTFTView::~TTFTView() {
    if (FConversionsRegistered)
        if (IPXProject* Project = GetProject()) {
            void* Self = static_cast<TPXObject*>(this);
            Project->RemoveObjectAfterLoadProc(TFTContainerTypesVersion, &ConvertViewTypeProc, Self);
            Project->RemoveObjectAfterLoadProc(TFTFlexKeyPosVersion, &ConvertFlexKeyPosProc, Self);
        }
    InvalidatePreview();
    FHitMap.reset();
    for (uint32_t Index = 0, Count = FControls->Size(); Index < Count; ++Index)
        if (IVAQPropertyManager* Props = TFTControlProps(ControlAt(Index)))
            if (Props->HasProperty(u"ZLevel"))
                Props->SetPropValue<uint32_t>(u"ZLevel", 0);
    FButtonRefs.reset();
    if (FViewIDProvider)
        FViewIDProvider->Withdraw();
    // The controls go while the page still stands; the vector then leaves the page, which its bases outlive.
    FControls->DeleteAll();
    FControls->SetParent(nullptr);
}

IVAQClass* TTFTView::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TTFTView(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

IItemIDProvider* TTFTView::GetItemIDProvider() {
    return FViewIDProvider ? &*FViewIDProvider : nullptr;
}

void TTFTView::AfterAdd() {
    TKeyCarrierCollector::AfterAdd();
    if (FViewIDProvider)
        FViewIDProvider->AssignNewID();
}

void TTFTView::Clear() {
    FControls->DeleteAll();
    if (FViewIDProvider)
        FViewIDProvider->SetID(0);
}

bool TTFTView::BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) {
    HWInfoUpdateChilds(OldVersion, NewVersion);
    return true;
}

// ---- the stream form

void TTFTView::RegisterConversions(TBlockFilter* Filter) {
    IPXProject* Project = GetProject();
    void* Self = static_cast<TPXObject*>(this);
    if (Filter->IsFileVersionLess(TFTContainerTypesVersion)) {
        FConvertMode = 1;
        if (Project != nullptr)
            FConversionsRegistered |=
                Project->AddObjectAfterLoadProc(TFTContainerTypesVersion, &ConvertViewTypeProc, Self);
    }
    if (Filter->IsFileVersionLess(TFTFlexKeyPosVersion) && Project != nullptr)
        FConversionsRegistered |= Project->AddObjectAfterLoadProc(TFTFlexKeyPosVersion, &ConvertFlexKeyPosProc, Self);
}

int16_t TTFTView::DoIOObject(TBlockFilter* Filter) {
    const int32_t State = Filter->GetState();
    if (State == bfsWriting) {
        // Set in place: a write also runs while an undo step saves the page, where a recorded change would recurse.
        FCountElements = static_cast<uint16_t>(std::min<uint32_t>(FControls->Size(), 0xFFFF));
        RebuildClickOrderPositions();
    } else if (State == bfsReading) {
        RegisterConversions(Filter);
    }
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        Values->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
        StreamViewProperty(*this, Values, u"ViewType");
        Values->DoIO(u"KeysProviderIDDummy", FKeysProviderIDDummy);
        Values->DoIO(u"MaxKeys", FMaxKeys);
        Values->DoIO(u"Options", FOptions);
        for (const char16_t* Name : {u"DesignType", u"BGPosition", u"BGImage", u"CountElements"})
            StreamViewProperty(*this, Values, Name);
    });
    const bool Children = (Filter->GetFlags() & bffValuesOnly) == 0;
    if (Children && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Keys = GetKeys();
        Filter->DoIONamedBO(u"&Keys", Keys, 2);
        IBlockObject* Controls = FControls.get();
        Filter->DoIONamedBO(u"&Controls", Controls, static_cast<int32_t>(ControlsID));
        if (State == bfsReading && Filter->IsFileVersionLess(TFTFlexKeyPosVersion)) {
            IBlockObject* Refs = FButtonRefs.get();
            Filter->DoIONamedBO(u"FlexKeyPosButtonRefs", Refs, 0);
        }
        IBlockObject* Clicks = &FClickOrderElemIdx;
        Filter->DoIONamedBO(u"&ClickOrderElemIdx", Clicks, 0);
        IBlockObject* Infos = &FFlexKeyPosItems;
        Filter->DoIONamedBO(u"&FlexKeyPosItems", Infos, 0);
    }
    if (State == bfsReading) {
        NumberClickOrderAfterRead();
        UpdateSize();
    }
    return Filter->GetResult();
}

// ---- view type, container type, scheme and size

uint8_t TTFTView::GetViewType() {
    return static_cast<uint8_t>(TFTNumber(this, u"viewtype", 1));
}

ITFTScheme* TTFTView::GetScheme() {
    IBlockObject* Vector = GetParent();
    IBlockObject* Scheme = Vector != nullptr ? Vector->GetParent() : nullptr;
    return Scheme != nullptr ? dynamic_cast<ITFTScheme*>(Scheme) : nullptr;
}

const ITFTScheme* TTFTView::GetScheme() const {
    return const_cast<TTFTView*>(this)->GetScheme();
}

ITFTContainerType* TTFTView::GetContainerType() {
    ITFTScheme* Scheme = GetScheme();
    IBOBaseVector* Types = Scheme != nullptr ? Scheme->GetContainerTypes() : nullptr;
    IBlockObject* Type = Types != nullptr ? Types->GetByID(GetViewType()) : nullptr;
    return Type != nullptr ? dynamic_cast<ITFTContainerType*>(Type) : nullptr;
}

const ITFTContainerType* TTFTView::GetContainerType() const {
    return const_cast<TTFTView*>(this)->GetContainerType();
}

void TTFTView::UpdateSize() {
    IVAQPropertyManager* Source = nullptr;
    if (GetViewType() == TFTNoViewType) {
        Source = TFTReferencedRecord(*this, u"designtype");
    } else if (ITFTContainerType* Type = GetContainerType()) {
        IPXObject* TypeObject = Type->GetObject();
        Source = TypeObject != nullptr ? TypeObject->AsPropertyManager() : nullptr;
        if (Source != nullptr)
            SetPropValue<uint32_t>(u"designtype", TFTNumber(Source, u"Size", 0));
    }
    if (Source != nullptr && Source->HasProperty(u"Width") && Source->HasProperty(u"Height")) {
        FWidth = static_cast<uint16_t>(TFTNumber(Source, u"Width", TFTRasterSize));
        FHeight = static_cast<uint16_t>(TFTNumber(Source, u"Height", TFTRasterSize));
    }
    if (FHitMap)
        RebuildHitMap();
}

void TTFTView::AfterTypeChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t Event) {
    if (Event == 2)
        UpdateSize();
}

uint8_t TTFTView::GetViewTypeIntention() {
    ITFTContainerType* Type = GetContainerType();
    IPXObject* TypeObject = Type != nullptr ? Type->GetObject() : nullptr;
    IVAQPropertyManager* TypeProps = TypeObject != nullptr ? TypeObject->AsPropertyManager() : nullptr;
    if (FConvertMode != 0)
        return static_cast<uint8_t>(TFTNumber(TypeProps, u"Intention", 0));
    if (HasProperty(u"ViewTypeIntention_Tmp", false))
        return static_cast<uint8_t>(TFTNumber(this, u"ViewTypeIntention_Tmp", 0));
    return static_cast<uint8_t>(TFTNumber(TypeProps, u"Intention", 1));
}

bool TTFTView::ReadViewTypeIntention(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(static_cast<uint32_t>(GetViewTypeIntention()));
    return true;
}

// ---- controls

// Hit tests and the click order look controls up many times over: the casts are remembered per kind.
ITFTControl* TTFTView::ControlAt(uint32_t Index) {
    return CachedCast<ITFTControl>(FControls->GetByIndex(Index));
}

ITFTControl* TTFTView::GetControlByID(uint32_t ID) {
    return CachedCast<ITFTControl>(FControls->GetByID(ID));
}

bool TTFTView::DeleteControlByID(uint32_t ID) {
    IBlockObject* Element = FControls->GetByID(ID);
    if (Element == nullptr)
        return false;
    FControls->Delete(Element);
    return true;
}

ITFTControl* TTFTView::FindControlByItemID(uint32_t ItemID) {
    for (uint32_t Index = 0, Count = FControls->Size(); Index < Count; ++Index) {
        ITFTControl* Control = ControlAt(Index);
        IItemIDProviding* Providing = Control != nullptr ? Control->AsItemIDProviding() : nullptr;
        IItemIDProvider* Provider = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
        if (Provider != nullptr && Provider->GetID() == ItemID)
            return Control;
    }
    return nullptr;
}

ITFTControl* TTFTView::AddControl(uint16_t ElemType, const Platform::TRect& Rect, std::optional<int32_t> Position) {
    return MakeControl(ElemType, Rect, Position, true);
}

ITFTControl* TTFTView::AddControlToCopyInto(uint16_t ElemType, const Platform::TRect& Rect,
                                            std::optional<int32_t> Position) {
    return MakeControl(ElemType, Rect, Position, false);
}

ITFTControl* TTFTView::MakeControl(uint16_t ElemType, const Platform::TRect& Rect, std::optional<int32_t> Position,
                                   bool InClass) {
    TFTRecordUndo(*this, FControls.get(), u"Add TFT Control");
    const uint32_t At = !Position ? 0u : (*Position < 0 ? InvalidIndex : static_cast<uint32_t>(*Position));
    const uint32_t Index = std::min<uint32_t>(At, At == InvalidIndex ? At : FControls->Size());
    IBlockObject* Element = nullptr;
    if (InClass) {
        // The element's class is built once, in place of the generic class the control would start with.
        TTFTControl::TMadeWithoutClass Without;
        Element = FControls->Add(Index);
    } else {
        Element = FControls->Add(Index);
    }
    auto* Control = Element != nullptr ? dynamic_cast<ITFTControl*>(Element) : nullptr;
    if (Control == nullptr)
        return nullptr;
    if (InClass)
        if (auto* Made = dynamic_cast<TTFTControl*>(Control))
            Made->SelectClassOf(ElemType);
    if (IVAQPropertyManager* Props = TFTControlProps(Control))
        if (Props->HasProperty(u"ElemType"))
            Props->SetPropValue<uint32_t>(u"ElemType", ElemType);
    Control->SetPosition(Rect.left, Rect.top);
    Control->SetSize(Rect.Width(), Rect.Height());
    return Control;
}

int32_t TTFTView::CountControlsOfType(int16_t Type) {
    int32_t Count = 0;
    for (uint32_t Index = 0, Size = FControls->Size(); Index < Size; ++Index)
        if (ITFTControl* Control = ControlAt(Index))
            if (Control->GetElemType() == static_cast<uint16_t>(Type))
                ++Count;
    return Count;
}

uint8_t TTFTView::MapTypeCode(uint8_t Code) {
    switch (Code) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 3;
    case 15:
        return 4;
    case 5:
        return 5;
    default:
        return 0;
    }
}

bool TTFTView::RescaleControls(int32_t OldWidth, int32_t NewWidth, int32_t OldHeight, int32_t NewHeight, bool& CanMove,
                               bool& CanResize) {
    bool Changed = false;
    for (uint32_t Index = 0, Count = FControls->Size(); Index < Count; ++Index)
        if (ITFTControl* Control = ControlAt(Index))
            Changed |= Control->ScaleGeometry(OldWidth, NewWidth, OldHeight, NewHeight, CanMove, CanResize);
    return Changed;
}

// ---- click order

bool TTFTView::ToggleClickOrder(ITFTControl* Control) {
    if (TFTControlProps(Control) == nullptr)
        return false;
    if (!HasClickOrder(Control))
        SetClickNumber(Control, 0);
    const uint8_t Number = ClickNumber(Control);
    if (FClickCount >= 1 && Number == FClickCount) {
        --FClickCount;
        RemoveClickNumber(Control);
    } else if (Number == 0 && FClickCount < 255) {
        FClickCount = static_cast<int16_t>(FClickCount < 0 ? 1 : FClickCount + 1);
        SetClickNumber(Control, static_cast<uint8_t>(FClickCount));
    }
    RebuildClickOrderPositions();
    return true;
}

void TTFTView::ClearClickOrder() {
    FClickCount = 0;
    for (uint32_t Index = 0, Count = FControls->Size(); Index < Count; ++Index)
        RemoveClickNumber(ControlAt(Index));
}

void TTFTView::RebuildClickOrderPositions() {
    FClickOrderElemIdx.Clear();
    if (FClickCount <= 0)
        return;
    std::map<uint8_t, uint16_t> Order;
    for (uint32_t Index = 0, Count = std::min<uint32_t>(FControls->Size(), 0xFFFF); Index < Count; ++Index) {
        ITFTControl* Control = ControlAt(Index);
        if (HasClickOrder(Control))
            Order[ClickNumber(Control)] = static_cast<uint16_t>(Index);
    }
    for (const auto& [Number, Position] : Order)
        FClickOrderElemIdx.Insert(FClickOrderElemIdx.Size(), Position);
}

void TTFTView::NumberClickOrderAfterRead() {
    FClickCount = 0;
    for (uint32_t Index = 0, Count = FClickOrderElemIdx.Size(); Index < Count; ++Index) {
        if (FClickCount < 255)
            ++FClickCount;
        if (ITFTControl* Control = ControlAt(FClickOrderElemIdx.At(Index)))
            SetClickNumber(Control, static_cast<uint8_t>(FClickCount));
    }
}

std::vector<uint16_t> TTFTView::GetClickOrderPositions() {
    std::vector<uint16_t> Positions;
    for (uint32_t Index = 0, Count = FClickOrderElemIdx.Size(); Index < Count; ++Index)
        Positions.push_back(FClickOrderElemIdx.At(Index));
    return Positions;
}

// ---- preview picture

void TTFTView::InvalidatePreview() {
    std::vector<TTFTView*> Visited;
    InvalidatePreviewOnce(Visited);
}

void TTFTView::InvalidatePreviewOnce(std::vector<TTFTView*>& Visited) {
    if (std::find(Visited.begin(), Visited.end(), this) != Visited.end())
        return;
    Visited.push_back(this);
    FPreview.Exchange(nullptr);
    if (!FViewIDProvider)
        return;
    TValueRegister References;
    FViewIDProvider->ListReferences(&References, nullptr);
    std::vector<TTFTView*> Showing;
    for (IRegisteredValue* Value : References) {
        IBlockObject* Holder = Value != nullptr ? Value->GetOwner() : nullptr;
        auto* Control = Holder != nullptr ? dynamic_cast<ITFTControl*>(Holder) : nullptr;
        if (Control == nullptr || Control->GetElemType() != TFTContainerElemType)
            continue;
        ITFTView* View = Control->GetView();
        auto* Page = View != nullptr ? dynamic_cast<TTFTView*>(View) : nullptr;
        if (Page != nullptr && Page != this)
            Showing.push_back(Page);
    }
    for (TTFTView* Page : Showing)
        Page->InvalidatePreviewOnce(Visited);
}

std::shared_ptr<const Platform::TBitmap> TTFTView::GetPreviewBitmap() {
    std::shared_ptr<const Platform::TBitmap> Current = FPreview.Load();
    if (Current != nullptr)
        return Current;
    auto Made = std::make_shared<Platform::TBitmap>();
    Made->SetSize(std::clamp(FWidth, 0, TFTRasterSize), std::clamp(FHeight, 0, TFTRasterSize));
    // The loser of a race drops its own picture and hands out the one installed first.
    return FPreview.InstallIfEmpty(std::move(Made));
}

// ---- flexible key positions

bool TTFTView::CanDeleteFlexKeyPosInfo(uint32_t Position) {
    IBlockObject* Info = FFlexKeyPosItems.GetByID(Position);
    auto* Object = Info != nullptr ? dynamic_cast<TPXObject*>(Info) : nullptr;
    if (Object == nullptr || Object->GetItemIDRef(u"TftElemID") == nullptr)
        return false;
    return TFTNumber(Object, u"TftElemID", 0) == 0;
}

bool TTFTView::DeleteFlexKeyPosInfo(uint32_t Position) {
    if (!CanDeleteFlexKeyPosInfo(Position))
        return false;
    TFTRecordUndo(*this, &FFlexKeyPosItems, u"Delete Flexible Key Pos Info");
    FFlexKeyPosItems.Delete(FFlexKeyPosItems.GetByID(Position));
    return true;
}

// ---- copy, label and assistant

int32_t TTFTView::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TTFTView*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    GetOwnLabel().Assign(&Other->GetOwnLabel());
    SetPropValue<uint32_t>(u"designtype", TFTNumber(Other, u"designtype", 0));
    SetPropValue<uint32_t>(u"BGImage", TFTNumber(Other, u"BGImage", 0));
    const bool SkipContainers = GetViewType() != TFTNoViewType && Other->GetViewType() == TFTNoViewType;
    FOptions = (FOptions & ~0xFFu) | (Other->FOptions & 0xFFu);
    for (uint32_t Index = 0, Count = Other->FControls->Size(); Index < Count; ++Index) {
        ITFTControl* Control = Other->ControlAt(Index);
        if (Control == nullptr || (SkipContainers && Control->GetElemType() == TFTContainerElemType))
            continue;
        ITFTControl* Copy = AddControlToCopyInto(Control->GetElemType(), Control->GetRect(0), -1);
        IPXObject* From = PXOf(Control);
        IPXObject* To = PXOf(Copy);
        if (From != nullptr && To != nullptr)
            To->AsEditObject()->CopyPropertiesFrom(From->AsEditObject());
        if (Copy != nullptr && HasClickOrder(Control))
            SetClickNumber(Copy, ClickNumber(Control));
    }
    FFlexKeyPosItems.CopyFrom(&Other->FFlexKeyPosItems, nullptr);
    RebuildClickOrderPositions();
    RebuildHitMap();
    return 1;
}

IKeyCarrierAssistant* TTFTView::GetAssistant(Hwinfo_ns::IHWViewTemplate** Template, int32_t* PageIndex) {
    if (Template != nullptr)
        *Template = nullptr;
    if (PageIndex != nullptr)
        *PageIndex = -1;
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr)
        return nullptr;
    const uint32_t ID = GetID();
    for (uint32_t Index = 0, Count = Device->GetIOUnitCount(); Index < Count; ++Index) {
        IIOUnit* Unit = Device->GetIOUnitAt(Index);
        IKeyCarrierAssistant* Assistant = Unit != nullptr ? Unit->GetKeyCarrierAssistant() : nullptr;
        if (Assistant != nullptr && Assistant->UsesTFTView(ID))
            return Assistant;
    }
    return nullptr;
}

UnicodeString TTFTView::GetLabel() {
    return TKeyCarrierCollector::GetLabel();
}

// ---- conversions of older data

void TTFTView::ConvertViewType() {
    const uint8_t Type = GetViewType();
    ITFTScheme* Scheme = GetScheme();
    if (Type == 1 || TFTNumber(this, u"DesignType", 0) == 0 || FControls->Size() == 0) {
        IBOBaseVector* Types = Scheme != nullptr ? Scheme->GetContainerTypes() : nullptr;
        IBlockObject* Found = Types != nullptr ? Types->GetByID(255) : nullptr;
        auto* Providing = Found != nullptr ? dynamic_cast<IItemIDProviding*>(Found) : nullptr;
        IItemIDProvider* Provider = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
        SetPropValue<uint32_t>(u"viewtype", Provider != nullptr ? Provider->GetID() : TFTNoViewType);
    } else if (Type == 0 && Scheme != nullptr) {
        const auto Design = static_cast<uint8_t>(TFTNumber(this, u"DesignType", 0));
        if (ITFTContainerType* Made = Scheme->FindOrAddContainerType(Design, 0, false))
            if (IItemIDProviding* Providing = Made->GetItemIDProviding())
                if (IItemIDProvider* Provider = Providing->GetItemIDProvider())
                    SetPropValue<uint32_t>(u"viewtype", Provider->GetID());
    }
    FConvertMode = 0;
}

} // namespace Pxd_ns
