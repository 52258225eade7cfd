// TTFTContainerType: construction with its properties and view-type id, the views that use it, the intention guard,
// the preview size and raster rules, the stream and deletion with its views; TTFTContainerTypes.
#include "VAQPXData/TFT/TFTContainerType.h"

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
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/TFT/TFTSupport.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

void Refuse(const TVAQPropertyData& Old, const TVAQPropertyData& New) {
    const_cast<TVAQPropertyData&>(New).Assign(Old, true);
}

// Sets the item-id property to the id of the number in its data type, or to the number itself when the project does
// not know it.
void SetNumberedID(TPXObject& Object, const char16_t* Property, const char16_t* TypeName, uint32_t Number) {
    uint32_t ID = Number;
    TFTKnownID(Object, TypeName, Number, ID);
    Object.SetPropValue<uint32_t>(Property, ID);
}

bool IsOfClass(IBlockObject* Object, const char* Name) {
    auto* Class = Object != nullptr ? dynamic_cast<IVAQClass*>(Object) : nullptr;
    const TVAQClassID* Wanted = FindPXClassID(Name);
    TVAQClassInfo* Info = Class != nullptr ? Class->GetClassInfo() : nullptr;
    return Wanted != nullptr && Info != nullptr && Info->GetClassID() != nullptr &&
           IsSameClassID(*Info->GetClassID(), *Wanted);
}

} // namespace

TTFTContainerTypes::TTFTContainerTypes(IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName,
                                       uint16_t BlockFlags)
    : TPXObjectVec(FindPXClassID("TTFTContainerType"), Parent, ID, ContainerName, BlockFlags) {}

TTFTContainerType::TTFTContainerType(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, u"TTFTContainerType", false, ClassKeyElemNameFlag),
      FLabelText(this, LabelMaxLength, UnicodeString(), 100, nullptr) {
    SetClassID(FindPXClassID("TTFTContainerType"));
    SetElemName(u"TFTCONTAINERTYPE");
    if (const TObjectIDSchema* Schema = FindNamedIDScheme(u"TFT View Type")) {
        IPXProject* Project = GetProject();
        IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
        IBaseDevice* Device = GetDevice();
        auto* DeviceProviding = Device != nullptr ? dynamic_cast<IItemIDProviding*>(Device) : nullptr;
        FViewTypeProvider.emplace(this, DeviceProviding != nullptr ? DeviceProviding->GetItemIDProvider() : nullptr,
                                  Register, Schema, CachedCast<IIDSpace>(GetParent()));
        if (Register != nullptr)
            FViewTypeProvider->Register();
    }
    const tacc IntentionAccess(PropEvent<&TTFTContainerType::CheckIntentionChange>(this),
                               PropEvent<&TTFTContainerType::AfterIntentionChange>(this));
    const tacc SizeAccess(TVAQPropEvent{}, PropEvent<&TTFTContainerType::AfterSizeChange>(this));
    const tacc RasterAccess(TVAQPropEvent{}, PropEvent<&TTFTContainerType::AfterRasterChange>(this));
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Intention", TFTNamedType(*this, u"PX5_TFT_CONTAINER_INTENTION", *ttypUInt8), IntentionAccess),
        PropHeld(u"Size", TFTNamedType(*this, u"PX5_TFT_PREVIEW", *ttypUInt8), SizeAccess),
        PropObject(u"Label", &FLabelText),
        PropHeld(u"Width", TFTNamedType(*this, u"PX5_TFT_RASTER_X", *ttypUInt16), RasterAccess),
        PropHeld(u"Height", TFTNamedType(*this, u"PX5_TFT_RASTER_Y", *ttypUInt16), RasterAccess),
        PropFunc<&TTFTContainerType::ReadSubviews>(u"CntSubviews", this, ttypUInt8),
    };
    AddProperties(Props);
    SetPropValue<uint32_t>(u"Width", 250);
    SetPropValue<uint32_t>(u"Height", 250);
    uint32_t Intention = 0;
    if (TFTKnownID(*this, u"PX5_TFT_CONTAINER_INTENTION", 1, Intention))
        SetPropValue<uint32_t>(u"Intention", Intention);
}

TTFTContainerType::~TTFTContainerType() {
    if (FViewTypeProvider)
        FViewTypeProvider->Withdraw();
}

IVAQClass* TTFTContainerType::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TTFTContainerType(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

IItemIDProvider* TTFTContainerType::GetItemIDProvider() {
    return FViewTypeProvider ? &*FViewTypeProvider : nullptr;
}

TBBaseStringIntf* TTFTContainerType::GetLabelObject() {
    return &FLabelText;
}

ITFTScheme* TTFTContainerType::GetScheme() {
    IBlockObject* Vector = GetParent();
    IBlockObject* Scheme = Vector != nullptr ? Vector->GetParent() : nullptr;
    return Scheme != nullptr ? dynamic_cast<ITFTScheme*>(Scheme) : nullptr;
}

int16_t TTFTContainerType::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Values) { Values->DoIOPropertyManager(this); });
}

int32_t TTFTContainerType::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TTFTContainerType*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    for (const char16_t* Name : {u"Intention", u"Size", u"Width", u"Height"})
        SetPropValue<uint32_t>(Name, TFTNumber(Other, Name, 0));
    FLabelText.Assign(&Other->FLabelText);
    return 1;
}

// ---- the views that use the type

std::vector<ITFTView*> TTFTContainerType::UsingViews() {
    std::vector<ITFTView*> Views;
    if (!FViewTypeProvider)
        return Views;
    TValueRegister References;
    FViewTypeProvider->ListReferences(&References, nullptr);
    for (IRegisteredValue* Value : References) {
        IBlockObject* Holder = Value != nullptr ? Value->GetOwner() : nullptr;
        auto* View = Holder != nullptr ? dynamic_cast<ITFTView*>(Holder) : nullptr;
        if (View != nullptr && std::find(Views.begin(), Views.end(), View) == Views.end())
            Views.push_back(View);
    }
    return Views;
}

int32_t TTFTContainerType::ListUsingViews(TObjectsList* List) {
    const std::vector<ITFTView*> Views = UsingViews();
    if (List != nullptr)
        for (ITFTView* View : Views) {
            IPXObject* Object = View->GetObject();
            if (Object != nullptr)
                List->push_back(
                    TListObject(Object->AsEditObject(), Object->AsBlockObject()->GetID(), Object->GetName(), 0));
        }
    return static_cast<int32_t>(Views.size());
}

ITFTView* TTFTContainerType::GetFirstUsingView() {
    std::vector<ITFTView*> Views = UsingViews();
    auto IndexOf = [](ITFTView* View) {
        IPXObject* Object = View->GetObject();
        return Object != nullptr ? Object->AsBlockObject()->GetIndexInParent() : -1;
    };
    std::stable_sort(Views.begin(), Views.end(), [&](ITFTView* A, ITFTView* B) { return IndexOf(A) < IndexOf(B); });
    return Views.empty() ? nullptr : Views.front();
}

bool TTFTContainerType::ReadSubviews(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(static_cast<uint32_t>(static_cast<uint8_t>(ListUsingViews(nullptr))));
    return true;
}

bool TTFTContainerType::IsInUse() {
    if (!FViewTypeProvider)
        return false;
    TValueRegister References;
    FViewTypeProvider->ListReferences(&References, nullptr);
    for (IRegisteredValue* Value : References) {
        IBlockObject* Holder = Value != nullptr ? Value->GetOwner() : nullptr;
        for (const char* Name : {"TTFTView", "TVirtualMixer", "TKeyCarrierAssistantPage", "TTFTControl", "TKey"})
            if (IsOfClass(Holder, Name))
                return true;
    }
    return false;
}

// ---- vector hooks

void TTFTContainerType::AfterAdd() {
    TPXXMLObject::AfterAdd();
    IIDSpace* Space = CachedCast<IIDSpace>(GetParent());
    if (FViewTypeProvider && Space != nullptr) {
        const uint32_t Lowest = 1;
        FViewTypeProvider->SetID(Space->GetLowestUniqueID(Lowest));
    }
}

void TTFTContainerType::Clear() {
    TObjectsList Views(nullptr, u"CT_SubViews_Del");
    if (ListUsingViews(&Views) != 0) {
        IBaseDevice* Device = GetDevice();
        ITFTScheme* Scheme = GetScheme();
        for (const TListObject& Entry : Views) {
            if (Device == nullptr || Scheme == nullptr)
                break;
            Scheme->DeleteView(static_cast<int32_t>(Entry.id));
        }
    }
    if (FViewTypeProvider)
        FViewTypeProvider->SetID(0);
}

// ---- property rules

void TTFTContainerType::CheckIntentionChange(IVAQProperty*, const TVAQPropertyData& Old, const TVAQPropertyData& New,
                                             int32_t Event) {
    if (Event == tevBeforeChange && IsInUse())
        Refuse(Old, New);
}

void TTFTContainerType::AfterIntentionChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&,
                                             int32_t Event) {
    if (Event == tevAfterChange)
        SetNumberedID(*this, u"Size", u"PX5_TFT_PREVIEW", NoPreviewSize);
}

void TTFTContainerType::AfterSizeChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&,
                                        int32_t Event) {
    if (Event != tevAfterChange || FRasterUpdate)
        return;
    IVAQPropertyManager* Record = TFTReferencedRecord(*this, u"Size");
    if (Record == nullptr || !Record->HasProperty(u"Width") || !Record->HasProperty(u"Height"))
        return;
    const uint32_t Width = TFTNumber(Record, u"Width", 1);
    const uint32_t Height = TFTNumber(Record, u"Height", 1);
    if (Width == TFTNumber(this, u"Width", 1) && Height == TFTNumber(this, u"Height", 1))
        return;
    FQuietRaster = true;
    SetPropValue<uint32_t>(u"Width", Width);
    FQuietRaster = false;
    SetPropValue<uint32_t>(u"Height", Height);
}

void TTFTContainerType::AfterRasterChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&,
                                          int32_t Event) {
    if (Event != tevAfterChange || FQuietRaster)
        return;
    const uint32_t Size = TFTNumber(this, u"Size", 0);
    for (ITFTView* View : UsingViews()) {
        if (IPXObject* Object = View->GetObject())
            Object->AsPropertyManager()->SetPropValue<uint32_t>(u"designtype", Size);
        View->UpdateSize();
    }
    const uint32_t Width = TFTNumber(this, u"Width", 1);
    const uint32_t Height = TFTNumber(this, u"Height", 1);
    IVAQPropertyManager* Record = TFTReferencedRecord(*this, u"Size");
    // A missing record reads as "no record": the size stays.
    if (Record == nullptr || (TFTNumber(Record, u"Width", 1) == Width && TFTNumber(Record, u"Height", 1) == Height))
        return;
    FRasterUpdate = true;
    SetNumberedID(*this, u"Size", u"PX5_TFT_PREVIEW", NoPreviewSize);
    IVAQPropertyManager* None = TFTReferencedRecord(*this, u"Size");
    if (None != nullptr && (TFTNumber(None, u"Width", 1) < Width || TFTNumber(None, u"Height", 1) < Height))
        SetNumberedID(*this, u"Size", u"PX5_TFT_PREVIEW", LargePreviewSize);
    FRasterUpdate = false;
}

} // namespace Pxd_ns
