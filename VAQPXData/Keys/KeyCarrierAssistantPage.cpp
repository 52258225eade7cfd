// TKeyCarrierAssistantPage: a page's properties, labels, stream, view making and the forwarding of its changes to
// the assistant.
#include "VAQPXData/Keys/KeyCarrierAssistant.h"

#include "HWDB/Core/HWViewAssistantIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr const char16_t* PageValueNamesInOrder[] = {u"PageLabel",       u"PageColor",    u"PageView",
                                                     u"ContainerTypeID", u"CenterView",   u"Encoder1Type",
                                                     u"Encoder1Elem",    u"Encoder2Type", u"Encoder2Elem"};

// A registered data type by name with the owner as context; the fallback where it is not registered.
ttyp PageDataType(TPXObject* Owner, const char16_t* Name, const ttyp& Fallback) {
    if (GetClassBroker()->FindClassByName(UnicodeString(Name)) == nullptr)
        return ttyp(Fallback);
    return ttyp(UnicodeString(Name), Owner, static_cast<IVAQPropertyManager*>(Owner));
}

ITFTView* PageViewOfProvider(IItemIDProvider* Provider) {
    IBlockObject* Owner = Provider != nullptr ? Provider->GetOwner() : nullptr;
    return Owner != nullptr ? dynamic_cast<ITFTView*>(Owner) : nullptr;
}

} // namespace

TKeyCarrierAssistantPage::TKeyCarrierAssistantPage(IBlockObject* Parent, uint16_t BlockFlags)
    : TPXXMLObject(Parent, 0, u"TFT_ASSISTANT_PAGE", true, static_cast<uint16_t>(BlockFlags | 2)) {
    SetClassInfo(&ClassID_TKeyCarrierAssistantPage);
    SetElemName(u"PAGE");
    auto After = [](TVAQPropEvent Event) { return tacc(TVAQPropEvent{}, Event); };
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"PageLabel", &GetOwnLabel(), After(PropEvent<&TKeyCarrierAssistantPage::LabelChanged>(this))),
        PropHeld(u"PageColor", PageDataType(this, u"PX5_COLOR", *ttypUInt32)),
        PropHeld(u"PageView", PageDataType(this, u"PX5_TFT_VIEW_ASSISTANT", *ttypUInt32),
                 After(PropEvent<&TKeyCarrierAssistantPage::ViewChanged>(this))),
        PropHeld(u"ContainerTypeID", PageDataType(this, u"PX5_TFT_VIEWTYPE", *ttypUInt32),
                 After(PropEvent<&TKeyCarrierAssistantPage::ContainerTypeChanged>(this))),
        PropHeld(u"CenterView", PageDataType(this, u"PX5_TFT_VIEW_CONTAINER", *ttypUInt32),
                 After(PropEvent<&TKeyCarrierAssistantPage::CenterChanged>(this))),
        PropHeld(u"Encoder1Type", PageDataType(this, u"PX5_TFT_ASSISTANT_ENC_TYPE", *ttypUInt32),
                 After(PropEvent<&TKeyCarrierAssistantPage::EncoderChanged>(this))),
        PropFunc<&TKeyCarrierAssistantPage::GetEncoder1Elem>(u"Encoder1Elem", this,
                                                             PageDataType(this, u"PX5_TFT_ELEM", *ttypUInt32)),
        PropHeld(u"Encoder2Type", PageDataType(this, u"PX5_TFT_ASSISTANT_ENC_TYPE", *ttypUInt32),
                 After(PropEvent<&TKeyCarrierAssistantPage::EncoderChanged>(this))),
        PropFunc<&TKeyCarrierAssistantPage::GetEncoder2Elem>(u"Encoder2Elem", this,
                                                             PageDataType(this, u"PX5_TFT_ELEM", *ttypUInt32)),
    };
    AddProperties(Props);
}

IVAQClass* TKeyCarrierAssistantPage::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TKeyCarrierAssistantPage(Parent, 0);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TKeyCarrierAssistantPage::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        if (IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO())
            for (const char16_t* Name : PageValueNamesInOrder) {
                TVAQPropertyRef Ref = FindProperty(Name, false);
                if (Ref.IsValid())
                    PropertyIO->DoIOProperty(Ref.Get());
            }
    });
}

UnicodeString TKeyCarrierAssistantPage::GetLabel() {
    const UnicodeString Text = const_cast<TBVarString2&>(GetOwnLabel()).GetText();
    return Text.empty() ? GetDefaultLabel() : UnicodeString(u"TFT Assistant " + Text);
}

UnicodeString TKeyCarrierAssistantPage::GetDefaultLabel() {
    IBlockObject* Vector = GetParent();
    const bool Plain = Vector != nullptr && (Vector->GetBlockFlags() & 0x80) != 0;
    const int64_t Number = static_cast<int64_t>(GetID()) + (Plain ? 0 : 1);
    return Platform::Format(u"(%s %d)", GetTypeTag(), static_cast<int32_t>(Number));
}

IKeyCarrierAssistant* TKeyCarrierAssistantPage::GetAssistant() {
    IBlockObject* Vector = GetParent();
    IBlockObject* Owner = Vector != nullptr ? Vector->GetParent() : nullptr;
    return Owner != nullptr ? dynamic_cast<IKeyCarrierAssistant*>(Owner) : nullptr;
}

void TKeyCarrierAssistantPage::OnPropertyEvent(IVAQProperty* Property, int32_t Kind) {
    if (Property != nullptr && Kind == pevChanged &&
        UnicodeString(Property->GetDescription().GetName()).UpperCase() == u"__COLOR_IDX")
        if (IKeyCarrierAssistant* Assistant = GetAssistant())
            Assistant->SetPageColor(GetID(), GetPropValue<uint32_t>(u"PageColor.__Color_idx"));
    TPXXMLObject::OnPropertyEvent(Property, Kind);
}

IItemIDProvider* TKeyCarrierAssistantPage::Referenced(std::u16string_view Name) {
    if (IItemIDProvider* Target = GetItemIDRef(Name))
        return Target;
    if (!HasProperty(Name, false))
        return nullptr;
    IVAQClass* Object = GetPropValue<IVAQClass*>(Name);
    return Object != nullptr ? dynamic_cast<IItemIDProvider*>(Object) : nullptr;
}

ITFTView* TKeyCarrierAssistantPage::ReferencedView(std::u16string_view Name) {
    if (ITFTView* View = PageViewOfProvider(GetItemIDRef(Name)))
        return View;
    // Without the named type the value is the view's ID in the device's scheme.
    IBaseDevice* Device = GetDevice();
    const uint32_t ID = GetPropValue<uint32_t>(Name);
    IPXObject* Object = Device != nullptr && ID != 0 ? Device->GetTFTView(ID) : nullptr;
    return Object != nullptr ? dynamic_cast<ITFTView*>(Object) : nullptr;
}

ITFTView* TKeyCarrierAssistantPage::GetPageView() {
    return ReferencedView(u"PageView");
}

ITFTView* TKeyCarrierAssistantPage::GetCenterView() {
    return ReferencedView(u"CenterView");
}

void TKeyCarrierAssistantPage::LabelChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t) {
    if (IKeyCarrierAssistant* Assistant = GetAssistant())
        Assistant->SetPageLabel(GetID(), const_cast<TBVarString2&>(GetOwnLabel()).GetText());
}

void TKeyCarrierAssistantPage::ViewChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t) {
    if (IKeyCarrierAssistant* Assistant = GetAssistant())
        Assistant->SetPageView(GetID(), Referenced(u"PageView"));
}

void TKeyCarrierAssistantPage::CenterChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t) {
    if (IKeyCarrierAssistant* Assistant = GetAssistant())
        Assistant->SetCenterView(GetID(), Referenced(u"CenterView"));
}

void TKeyCarrierAssistantPage::ContainerTypeChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&,
                                                    int32_t) {
    if (IKeyCarrierAssistant* Assistant = GetAssistant())
        Assistant->SetContainerType(GetID(), Referenced(u"ContainerTypeID"));
}

void TKeyCarrierAssistantPage::EncoderChanged(IVAQProperty* Property, const TVAQPropertyData&, const TVAQPropertyData&,
                                              int32_t) {
    IKeyCarrierAssistant* Assistant = GetAssistant();
    if (Assistant == nullptr || Property == nullptr)
        return;
    const bool Second = UnicodeString(Property->GetDescription().GetName()).UpperCase() == u"ENCODER2TYPE";
    Assistant->SetEncoder(GetID(), Second ? 1 : 0, Referenced(Second ? u"Encoder2Type" : u"Encoder1Type"));
}

bool TKeyCarrierAssistantPage::GetEncoder1Elem(TVAQPropertyData& Value) {
    IKeyCarrierAssistant* Assistant = GetAssistant();
    Value = TVAQPropertyData(static_cast<IVAQClass*>(
        Assistant != nullptr ? dynamic_cast<IVAQClass*>(Assistant->GetEncoderElem(GetID(), 0)) : nullptr));
    return true;
}

bool TKeyCarrierAssistantPage::GetEncoder2Elem(TVAQPropertyData& Value) {
    IKeyCarrierAssistant* Assistant = GetAssistant();
    Value = TVAQPropertyData(static_cast<IVAQClass*>(
        Assistant != nullptr ? dynamic_cast<IVAQClass*>(Assistant->GetEncoderElem(GetID(), 1)) : nullptr));
    return true;
}

void TKeyCarrierAssistantPage::CreateViewFromTemplate() {
    IKeyCarrierAssistant* Owner = GetAssistant();
    auto* Assistant = Owner != nullptr ? dynamic_cast<TKeyCarrierAssistant*>(Owner) : nullptr;
    Hwinfo_ns::IHWViewAssistant* Definition = Assistant != nullptr ? Assistant->GetViewAssistant() : nullptr;
    IBOBaseVector* Templates = Definition != nullptr ? Definition->GetViewTemplates() : nullptr;
    IBlockObject* Found = Templates != nullptr ? Templates->GetByID(GetID()) : nullptr;
    auto* Template = Found != nullptr ? dynamic_cast<Hwinfo_ns::IHWViewTemplate*>(Found) : nullptr;
    ITFTScheme* Scheme = Template != nullptr ? Assistant->GetScheme() : nullptr;
    ITFTView* View = Scheme != nullptr ? Scheme->AddView() : nullptr;
    if (View == nullptr)
        return;
    IPXObject* Object = View->GetObject();
    if (Object != nullptr)
        SetPropValue<uint32_t>(u"PageView", Object->AsBlockObject()->GetID());
    TKeyCarrierAssistant::FillViewFromTemplate(View, Template, Assistant);
}

ITFTView* TKeyCarrierAssistantPage::DeleteViews() {
    ITFTView* PageView = GetPageView();
    ITFTView* Centre = GetCenterView();
    const int32_t PageID = PageView != nullptr && PageView->GetObject() != nullptr
                               ? static_cast<int32_t>(PageView->GetObject()->AsBlockObject()->GetID())
                               : -1;
    const int32_t CentreID = Centre != nullptr && Centre->GetObject() != nullptr
                                 ? static_cast<int32_t>(Centre->GetObject()->AsBlockObject()->GetID())
                                 : -1;
    if (PageID >= 0)
        if (ITFTScheme* Scheme = PageView->GetScheme())
            Scheme->DeleteView(PageID);
    if (CentreID < 0)
        return nullptr;
    // The page's view may have been its centre view too.
    IBaseDevice* Device = GetDevice();
    IPXObject* Still = Device != nullptr ? Device->GetTFTView(static_cast<uint32_t>(CentreID)) : nullptr;
    auto* StillView = Still != nullptr ? dynamic_cast<ITFTView*>(Still) : nullptr;
    if (StillView != nullptr)
        if (ITFTScheme* Scheme = StillView->GetScheme())
            Scheme->DeleteView(CentreID);
    // The scheme answers nothing for a deletion, and the view is gone.
    return nullptr;
}

} // namespace Pxd_ns
