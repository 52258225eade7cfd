// TKeyCarrierAssistant: setup from the view assistant, pages and linked controls, the active view, assisted keys,
// encoders, the stream and leaving the unit.
#include "VAQPXData/Keys/KeyCarrierAssistant.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWViewAssistantIntf.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

#include <exception>

namespace Pxd_ns {

using namespace Bo_ns;
using Hwinfo_ns::IHWInfo;

namespace {

// The log code of a template listed twice among the pages.
constexpr uint32_t AssistantLogCode = 0x2003;
// A link id that is not set.
constexpr uint32_t UnsetLinkID = 0x7FFFFFFA;
constexpr uint32_t MaxListValue = 0xFFFF;
// The group of the unit's dynamic property "ActiveView".
constexpr char16_t UnitGroupName[] = u"TFTASSISTANT";
constexpr uint16_t UnitGroup = 1001;
// The rectangle a new control gets.
const Platform::TRect NewControlRect{1, 1, 10, 10};

uint32_t RecordNumber(IHWInfo* Record, std::u16string_view Name, uint32_t Default = 0) {
    IVAQPropertyManager* Values = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    if (Values == nullptr || !Values->HasProperty(Name, false))
        return Default;
    return Values->GetPropValue<uint32_t>(Name);
}

UnicodeString RecordText(IHWInfo* Record, std::u16string_view Name) {
    IVAQPropertyManager* Values = Record != nullptr ? Record->GetPropertyManagerIntf() : nullptr;
    if (Values == nullptr || !Values->HasProperty(Name, false))
        return UnicodeString();
    return Values->GetPropText(Name, nullptr, u"");
}

uint32_t RecordID(IHWInfo* Record) {
    IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
    return Block != nullptr ? Block->GetID() : 0;
}

IHWInfo* RecordOf(IBlockObject* Object) {
    return Object != nullptr ? dynamic_cast<IHWInfo*>(Object) : nullptr;
}

IHWInfo* RecordByID(IBOBaseVector* Vector, uint32_t ID) {
    return Vector != nullptr ? RecordOf(Vector->GetByID(ID)) : nullptr;
}

Hwinfo_ns::IHWViewTemplate* TemplateOf(IHWInfo* Record) {
    return Record != nullptr ? dynamic_cast<Hwinfo_ns::IHWViewTemplate*>(Record) : nullptr;
}

// The entries of a named list of the view assistant.
TObjectsList ListEntries(Hwinfo_ns::IHWViewAssistant* Definition, const UnicodeString& Name) {
    TObjectsList List(nullptr, u"KCA_LIST");
    if (Definition != nullptr)
        Definition->GetListTerms(Name, &List);
    return List;
}

// The integer values of a named list that lie in 0 to 65535, in order.
std::vector<uint32_t> ListValues(Hwinfo_ns::IHWViewAssistant* Definition, const UnicodeString& Name) {
    std::vector<uint32_t> Values;
    for (const TListObject& Entry : ListEntries(Definition, Name))
        if (static_cast<int32_t>(Entry.id) >= 0 && Entry.id <= MaxListValue)
            Values.push_back(Entry.id);
    return Values;
}

std::vector<UnicodeString> ListTexts(Hwinfo_ns::IHWViewAssistant* Definition, const UnicodeString& Name) {
    std::vector<UnicodeString> Texts;
    for (const TListObject& Entry : ListEntries(Definition, Name))
        Texts.push_back(Entry.name);
    return Texts;
}

// Runs an assignment text of the expression engine onto the object's properties; failed assignments are the
// engine's to log.
void RunAssignments(const UnicodeString& Text, IVAQClass* Target) {
    if (Text.empty() || Target == nullptr)
        return;
    if (IPXExpressionEngine* Engine = GetXMLExpressionEngine()) {
        TVAQPropertyData Value;
        Engine->Evaluate(Text, Target, Value);
    }
}

IVAQClass* ClassOf(IPXObject* Object) {
    return Object != nullptr ? dynamic_cast<IVAQClass*>(Object) : nullptr;
}

IBlockObject* KeyBlock(IKey* Key) {
    IPXObject* Object = Key != nullptr ? Key->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

IKey* KeyOf(IBlockObject* Object) {
    return Object != nullptr ? dynamic_cast<IKey*>(Object) : nullptr;
}

uint32_t ControlItemID(ITFTControl* Control) {
    IItemIDProviding* Providing = Control != nullptr ? Control->AsItemIDProviding() : nullptr;
    IItemIDProvider* Provider = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
    return Provider != nullptr ? Provider->GetID() : 0;
}

uint32_t ViewID(ITFTView* View) {
    IPXObject* Object = View != nullptr ? View->GetObject() : nullptr;
    return Object != nullptr ? Object->AsBlockObject()->GetID() : 0;
}

ITFTView* ViewOfProvider(IItemIDProvider* Provider) {
    IBlockObject* Owner = Provider != nullptr ? Provider->GetOwner() : nullptr;
    return Owner != nullptr ? dynamic_cast<ITFTView*>(Owner) : nullptr;
}

void DeleteControlOf(ITFTView* View, uint32_t ItemID) {
    ITFTControl* Control = View != nullptr ? View->FindControlByItemID(ItemID) : nullptr;
    IPXObject* Object = Control != nullptr ? Control->AsPXObject() : nullptr;
    if (Object != nullptr)
        View->DeleteControlByID(Object->AsBlockObject()->GetID());
}

// Whether the project knows a provider of the type for the number (a project without item register knows all).
bool KnownID(IPXObject* Context, const char16_t* TypeName, uint32_t Number, IItemIDProvider** Found = nullptr) {
    IPXProject* Project = Context != nullptr ? Context->GetProject() : nullptr;
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    if (Register == nullptr)
        return Found == nullptr;
    const unsigned Wanted = Number;
    IItemIDProvider* Item = Register->FindProviderIDByType(UnicodeString(TypeName), &Wanted);
    if (Found != nullptr)
        *Found = Item;
    return Item != nullptr;
}

} // namespace

// ---- construction

TKeyCarrierAssistant::TKeyCarrierAssistant(IBlockObject* Parent) : TKeyCarrierUnit(Parent) {
    SetClassInfo(&ClassID_TKeyCarrierAssistant);
    SetElemName(u"TFTASSISTANT");
    FPages = new TPXObjectVec(&ClassID_TKeyCarrierAssistantPage, this, PagesID, u"Page", 0);
    const ttyp ViewType =
        GetClassBroker()->FindClassByName(u"PX5_TFT_VIEW_ASSISTANT") != nullptr
            ? ttyp(UnicodeString(u"PX5_TFT_VIEW_ASSISTANT"), this, static_cast<IVAQPropertyManager*>(this))
            : ttyp(*ttypUInt32);
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"ActiveView", ViewType,
                 tacc(TVAQPropEvent{}, PropEvent<&TKeyCarrierAssistant::ActiveViewChanged>(this))),
    };
    AddProperties(Props);
    AddUnitActiveView();
}

TKeyCarrierAssistant::~TKeyCarrierAssistant() {
    // A unit that holds no carrier any more is being destroyed: it is left alone.
    IIOUnit* Unit = GetIOUnit();
    if (Unit != nullptr && Unit->GetUnitKeyCarrier() == nullptr) {
        FDetached = true;
        FLinkedUnit = nullptr;
    }
    if (!FDetached)
        Detach();
    FActiveViewLink.Detach();
    delete FPages;
    FPages = nullptr;
}

IVAQClass* TKeyCarrierAssistant::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TKeyCarrierAssistant(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

void TKeyCarrierAssistant::Destroy() {
    delete static_cast<TPXObject*>(this);
}

UnicodeString TKeyCarrierAssistant::GetLabel() {
    IBlockObject* Parent = GetParent();
    auto* Unit = Parent != nullptr ? dynamic_cast<IPXObject*>(Parent) : nullptr;
    return Unit != nullptr ? Unit->AsEditObject()->GetLabel() : UnicodeString();
}

bool TKeyCarrierAssistant::UnitHoldsThis() {
    IIOUnit* Unit = GetIOUnit();
    return Unit != nullptr && Unit->GetUnitKeyCarrier() == static_cast<IKeyCarrier*>(this);
}

void TKeyCarrierAssistant::AddUnitActiveView() {
    IBlockObject* Parent = GetParent();
    auto* Unit = Parent != nullptr ? dynamic_cast<IPXObject*>(Parent) : nullptr;
    IVAQPropertyManager* Manager = Unit != nullptr ? Unit->AsPropertyManager() : nullptr;
    // Another assistant of the unit still owns the property until it leaves.
    if (Manager == nullptr || Manager->HasProperty(u"ActiveView", false))
        return;
    const ttyp ViewType =
        GetClassBroker()->FindClassByName(u"PX5_TFT_VIEW_ASSISTANT") != nullptr
            ? ttyp(UnicodeString(u"PX5_TFT_VIEW_ASSISTANT"), this, static_cast<IVAQPropertyManager*>(this))
            : ttyp(*ttypUInt32);
    TVAQPropertyInfoTypesEx Info =
        PropFunc<&TKeyCarrierAssistant::ReadActiveView, &TKeyCarrierAssistant::WriteActiveView>(u"ActiveView", this,
                                                                                                ViewType);
    FActiveViewLink = Manager->AddDynaProp(Info, Manager->AddDynaPropGroup(UnitGroupName, UnitGroup), false);
    FLinkedUnit = Unit;
}

bool TKeyCarrierAssistant::ReadActiveView(TVAQPropertyData& Value) {
    return GetPropData(u"ActiveView", Value);
}

bool TKeyCarrierAssistant::WriteActiveView(const TVAQPropertyData& Value) {
    return SetPropData(u"ActiveView", Value) >= 0;
}

void TKeyCarrierAssistant::Detach() {
    FDetached = true;
    if (FActiveViewLink.Get() != nullptr && FLinkedUnit != nullptr)
        FLinkedUnit->AsPropertyManager()->DeleteDynaProp(FActiveViewLink);
    FActiveViewLink.Detach();
    FLinkedUnit = nullptr;
    SetElemName(u"TFTASSISTANT_OLD");
    SetUniqueName();
}

ITFTScheme* TKeyCarrierAssistant::GetScheme() {
    IBaseDevice* Device = GetDevice();
    auto* Object = Device != nullptr ? dynamic_cast<IBlockObject*>(Device) : nullptr;
    if (Object == nullptr)
        return nullptr;
    TObjectsList Children(nullptr, u"KCA_SCHEME");
    Object->ListChilds(&Children, false, nullptr);
    for (const TListObject& Entry : Children) {
        auto* Child = Entry.GetObject<IBlockObject>();
        if (auto* Scheme = Child != nullptr ? dynamic_cast<ITFTScheme*>(Child) : nullptr)
            return Scheme;
    }
    return nullptr;
}

// ---- stream

int16_t TKeyCarrierAssistant::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        Sub->DoIO(u"AssistantID", FAssistantID);
        Sub->DoIO(u"ActiveViewIndex", FActiveViewIndex);
        // The stored index stands: the reference read after it (before the pages) does not move it.
        FStreaming = true;
        TVAQPropertyRef Ref = FindProperty(u"ActiveView", false);
        if (Ref.IsValid())
            if (IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO())
                PropertyIO->DoIOProperty(Ref.Get());
        FStreaming = false;
    });
    if (Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    if ((Filter->GetFlags() & NoPagesOption) == 0) {
        IBlockObject* Pages = FPages;
        Filter->DoIONamedBO(u"&Pages", Pages, PagesID);
    }
    // A stored index beyond the pages read back points at the first page; -1 stays.
    if (Reading && FActiveViewIndex >= static_cast<int32_t>(FPages->Size()))
        SetActiveViewIndex(0);
    return Filter->GetResult();
}

void TKeyCarrierAssistant::AfterReadHook(TBlockFilter*) {
    ResetActiveView(false);
}

// ---- pages and the active view

Hwinfo_ns::IHWViewAssistant* TKeyCarrierAssistant::GetViewAssistant() {
    if (FAssistantID == 0 || FAssistantID > 0x7FFFFFFF)
        return nullptr;
    return GetHWDBQueries().GetViewAssistant(static_cast<int32_t>(FAssistantID));
}

uint32_t TKeyCarrierAssistant::GetPageCount() {
    return FPages->Size();
}

IPXObjectVec* TKeyCarrierAssistant::GetPagesVector() {
    return FPages;
}

const IPXObjectVec* TKeyCarrierAssistant::GetPagesVectorConst() const {
    return FPages;
}

TKeyCarrierAssistantPage* TKeyCarrierAssistant::PageAt(uint32_t Index) {
    IBlockObject* Element = Index < FPages->Size() ? FPages->GetByIndex(Index) : nullptr;
    return Element != nullptr ? dynamic_cast<TKeyCarrierAssistantPage*>(Element) : nullptr;
}

TKeyCarrierAssistantPage* TKeyCarrierAssistant::FindPage(uint32_t PageID) {
    IBlockObject* Element = FPages->GetByID(PageID);
    return Element != nullptr ? dynamic_cast<TKeyCarrierAssistantPage*>(Element) : nullptr;
}

int32_t TKeyCarrierAssistant::IndexOfView(ITFTView* View) {
    if (View == nullptr)
        return -1;
    for (uint32_t Index = 0, Count = FPages->Size(); Index < Count; ++Index)
        if (TKeyCarrierAssistantPage* Page = PageAt(Index))
            if (Page->GetPageView() == View)
                return static_cast<int32_t>(Index);
    return -1;
}

bool TKeyCarrierAssistant::SetActiveViewIndex(int32_t Index) {
    if (Index == FActiveViewIndex)
        return false;
    FActiveViewIndex = Index;
    return true;
}

ITFTView* TKeyCarrierAssistant::GetActiveView() {
    if (FActiveViewIndex < 0)
        return nullptr;
    TKeyCarrierAssistantPage* Page = PageAt(static_cast<uint32_t>(FActiveViewIndex));
    return Page != nullptr ? Page->GetPageView() : nullptr;
}

UnicodeString TKeyCarrierAssistant::GetPageLabel(int32_t Index) {
    TKeyCarrierAssistantPage* Page = Index >= 0 ? PageAt(static_cast<uint32_t>(Index)) : nullptr;
    return Page != nullptr ? Page->GetLabel() : UnicodeString();
}

UnicodeString TKeyCarrierAssistant::GetActiveViewText() {
    return GetPageLabel(FActiveViewIndex);
}

bool TKeyCarrierAssistant::IsAssistantEmpty() {
    return FPages->Size() == 0;
}

bool TKeyCarrierAssistant::UsesTFTView(uint32_t ID) {
    for (uint32_t Index = 0, Count = FPages->Size(); Index < Count; ++Index)
        if (TKeyCarrierAssistantPage* Page = PageAt(Index)) {
            ITFTView* View = Page->GetPageView();
            ITFTView* Centre = Page->GetCenterView();
            if ((View != nullptr && ViewID(View) == ID) || (Centre != nullptr && ViewID(Centre) == ID))
                return true;
        }
    return false;
}

ITFTView* TKeyCarrierAssistant::ResolveView(const TVAQPropertyData& Value) {
    if (ITFTView* View = ViewOfProvider(GetItemIDRef(u"ActiveView")))
        return View;
    if (Value.GetKind() == pdkObject) {
        IVAQClass* Object = Value.AsObject();
        auto* Provider = Object != nullptr ? dynamic_cast<IItemIDProvider*>(Object) : nullptr;
        return ViewOfProvider(Provider);
    }
    IBaseDevice* Device = GetDevice();
    const uint32_t ID = GetPropValue<uint32_t>(u"ActiveView");
    IPXObject* Found = Device != nullptr && ID != 0 ? Device->GetTFTView(ID) : nullptr;
    return Found != nullptr ? dynamic_cast<ITFTView*>(Found) : nullptr;
}

void TKeyCarrierAssistant::ActiveViewChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData& New,
                                             int32_t) {
    if (!FStreaming)
        SetActiveViewIndex(IndexOfView(ResolveView(New)));
}

void TKeyCarrierAssistant::ResetActiveView(bool FromPages) {
    IBlockObject* Parent = GetParent();
    auto* Unit = Parent != nullptr ? dynamic_cast<IPXObject*>(Parent) : nullptr;
    IVAQPropertyManager* Values = Unit != nullptr ? Unit->AsPropertyManager() : nullptr;
    if (FPages->Size() > 0) {
        if (!FromPages)
            return;
        TKeyCarrierAssistantPage* First = PageAt(0);
        const uint32_t View = First != nullptr ? First->GetPropValue<uint32_t>(u"PageView") : 0;
        if (Values != nullptr) {
            if (Values->HasProperty(u"DefaultView", false))
                Values->SetPropValue<uint32_t>(u"DefaultView", View);
            if (Values->HasProperty(u"ActiveView", false))
                Values->SetPropValue<uint32_t>(u"ActiveView", View);
        } else {
            SetPropValue<uint32_t>(u"ActiveView", View);
        }
        SetActiveViewIndex(0);
        return;
    }
    if (Values != nullptr && Values->HasProperty(u"DefaultView", false))
        Values->SetPropValue<uint32_t>(u"DefaultView", 0);
    SetActiveViewIndex(-1);
}

// ---- linked controls

void TKeyCarrierAssistant::ApplyToLinkedControls(const UnicodeString& ListName, const TVAQPropertyData& Value) {
    Hwinfo_ns::IHWViewAssistant* Definition = GetViewAssistant();
    if (Definition == nullptr)
        return;
    for (const UnicodeString& Text : ListTexts(Definition, ListName)) {
        const std::u16string_view All(Text);
        size_t Start = 0;
        while (Start <= All.size()) {
            const size_t End = std::min(All.find(u';', Start), All.size());
            const std::u16string_view Entry = All.substr(Start, End - Start);
            Start = End + 1;
            const size_t First = Entry.find(u'.');
            const size_t Second = First == std::u16string_view::npos ? First : Entry.find(u'.', First + 1);
            if (Second == std::u16string_view::npos)
                continue;
            const UnicodeString PageName(Entry.substr(0, First));
            const UnicodeString ControlName(Entry.substr(First + 1, Second - First - 1));
            const UnicodeString Path(Entry.substr(Second + 1));
            if (PageName.empty() || ControlName.empty() || Path.empty())
                continue;
            TKeyCarrierAssistantPage* Page = PageNamed(PageName);
            ITFTView* View = Page != nullptr ? Page->GetPageView() : nullptr;
            IPXObject* Control = View != nullptr ? ControlNamed(View, ControlName) : nullptr;
            if (Control == nullptr)
                continue;
            if (Control->AsPropertyManager()->SetPropData(Path, Value) >= 0)
                View->NotifyChange();
        }
    }
}

TKeyCarrierAssistantPage* TKeyCarrierAssistant::PageNamed(const UnicodeString& Name) {
    const UnicodeString Wanted = Name.UpperCase();
    for (uint32_t Index = 0, Count = FPages->Size(); Index < Count; ++Index)
        if (TKeyCarrierAssistantPage* Page = PageAt(Index))
            if (Page->GetUniqueName(nullptr, nullptr).UpperCase() == Wanted)
                return Page;
    return nullptr;
}

IPXObject* TKeyCarrierAssistant::ControlNamed(ITFTView* View, const UnicodeString& Name) {
    IBOBaseVector* Controls = View->GetControls();
    const UnicodeString Wanted = Name.UpperCase();
    for (uint32_t Index = 0, Count = Controls != nullptr ? Controls->Size() : 0; Index < Count; ++Index) {
        IBlockObject* Element = Controls->GetByIndex(Index);
        if (Element != nullptr && Element->GetUniqueName(nullptr, nullptr).UpperCase() == Wanted)
            return dynamic_cast<IPXObject*>(Element);
    }
    return nullptr;
}

void TKeyCarrierAssistant::SetPageColor(uint32_t PageID, uint32_t ColorIndex) {
    ApplyToLinkedControls(Platform::Format(u"PAGE%u_CONTROL_COLORS", PageID), TVAQPropertyData(ColorIndex));
}

void TKeyCarrierAssistant::SetPageLabel(uint32_t PageID, const UnicodeString& Text) {
    ApplyToLinkedControls(Platform::Format(u"PAGE%u_CONTROL_LABEL", PageID), TVAQPropertyData(Text));
}

void TKeyCarrierAssistant::SetPageView(uint32_t PageID, IItemIDProvider* View) {
    ApplyToLinkedControls(Platform::Format(u"PAGE%u_CONTROL_VIEWS", PageID),
                          TVAQPropertyData(View != nullptr ? View->AsClass() : nullptr));
}

void TKeyCarrierAssistant::SetCenterView(uint32_t PageID, IItemIDProvider* View) {
    ApplyToLinkedControls(Platform::Format(u"PAGE%u_CONTROL_CONTAINER_VIEW", PageID),
                          TVAQPropertyData(View != nullptr ? View->AsClass() : nullptr));
}

void TKeyCarrierAssistant::SetContainerType(uint32_t PageID, IItemIDProvider* ContainerType) {
    ApplyToLinkedControls(Platform::Format(u"PAGE%u_CONTROL_CONTAINER_VIEWTYPE", PageID),
                          TVAQPropertyData(ContainerType != nullptr ? ContainerType->AsClass() : nullptr));
}

// ---- setup from the view assistant

int32_t TKeyCarrierAssistant::SetupFromViewAssistant(Hwinfo_ns::IHWViewAssistant* Definition) {
    try {
        IHWInfo* Record = Definition != nullptr ? Definition->GetHWInfo() : nullptr;
        FAssistantID = RecordID(Record);
        ITFTScheme* Scheme = GetScheme();
        // The container type of the container views, with the list "container_viewtype" as its settings.
        ITFTContainerType* ContainerType =
            Scheme != nullptr && Definition != nullptr ? Scheme->FindOrAddContainerType(0, 0, true) : nullptr;
        uint32_t ContainerTypeID = 0;
        if (ContainerType != nullptr) {
            UnicodeString Joined;
            for (const UnicodeString& Text : ListTexts(Definition, u"container_viewtype"))
                Joined += Joined.empty() ? Text : UnicodeString(u", " + Text);
            RunAssignments(Joined, ClassOf(ContainerType->GetObject()));
            IItemIDProviding* Providing = ContainerType->GetItemIDProviding();
            IItemIDProvider* Provider = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
            ContainerTypeID = Provider != nullptr ? Provider->GetID() : 0;
        }
        IBOBaseVector* Templates = Definition != nullptr ? Definition->GetViewTemplates() : nullptr;
        ITFTView* ContainerView = nullptr;
        for (uint32_t ID : ListValues(Definition, u"container_templates")) {
            Hwinfo_ns::IHWViewTemplate* Template = TemplateOf(RecordByID(Templates, ID));
            ITFTView* View = Template != nullptr && Scheme != nullptr ? Scheme->AddView() : nullptr;
            if (View == nullptr)
                continue;
            FillViewFromTemplate(View, Template, this);
            if (ContainerType != nullptr)
                if (IPXObject* Object = View->GetObject())
                    Object->AsPropertyManager()->SetPropValue<uint32_t>(u"viewtype", ContainerTypeID);
            ContainerView = View;
        }
        for (uint32_t ID : ListValues(Definition, u"page_templates")) {
            if (FPages->GetByID(ID) != nullptr) {
                Vaqinfo_ns::InfoFormatter().Print(AssistantLogCode,
                                                  u"TFT assistant: template %u is listed twice as a page; skipped", ID);
                continue;
            }
            IBlockObject* Made = FPages->Add(InvalidIndex);
            if (Made != nullptr)
                Made->SetID(ID, sidQuiet);
            if (auto* Page = Made != nullptr ? dynamic_cast<TKeyCarrierAssistantPage*>(Made) : nullptr)
                Page->CreateViewFromTemplate();
        }
        for (uint32_t Index = 0, Count = FPages->Size(); Index < Count; ++Index) {
            TKeyCarrierAssistantPage* Page = PageAt(Index);
            if (Page == nullptr)
                continue;
            const uint32_t PageID = Page->GetID();
            SetPageView(PageID, Page->GetItemIDRef(u"PageView"));
            IHWInfo* Template = RecordByID(Templates, PageID);
            Page->SetPropData(u"PageLabel", TVAQPropertyData(RecordText(Template, u"viewname")));
            Page->SetPropValue<uint32_t>(u"PageColor.__Color_idx", RecordNumber(Template, u"Color"));
            if (ContainerType != nullptr)
                Page->SetPropValue<uint32_t>(u"ContainerTypeID", ContainerTypeID);
            if (ContainerView != nullptr)
                Page->SetPropValue<uint32_t>(u"CenterView", ViewID(ContainerView));
        }
        ResetActiveView(true);
    } catch (const std::exception& Error) {
        VAQLog(AssistantLogCode, u"TFT assistant: setup stopped: %s", UnicodeString::FromUtf8(Error.what()));
    }
    return 1;
}

void TKeyCarrierAssistant::FillViewFromTemplate(ITFTView* View, Hwinfo_ns::IHWViewTemplate* Template,
                                                TKeyCarrierAssistant* Assistant) {
    IHWInfo* Record = Template != nullptr ? Template->GetHWInfo() : nullptr;
    IPXObject* ViewObject = View != nullptr ? View->GetObject() : nullptr;
    if (Record == nullptr || ViewObject == nullptr)
        return;
    const uint32_t ViewType = RecordNumber(Record, u"viewtype");
    const uint32_t DesignType = RecordNumber(Record, u"designtype");
    IItemIDProvider* TypeValue = nullptr;
    if (!KnownID(ViewObject, u"PX5_TFT_VIEWTYPE", ViewType, &TypeValue) || TypeValue == nullptr)
        return;
    IVAQPropertyManager* Values = ViewObject->AsPropertyManager();
    Values->SetPropValue<uint32_t>(u"viewtype", TypeValue->GetID());
    IItemIDProvider* Design = nullptr;
    if (KnownID(ViewObject, u"PX5_TFT_PREVIEW", DesignType, &Design) && Design != nullptr)
        Values->SetPropValue<uint32_t>(u"DesignType", Design->GetID());
    ViewObject->AsEditObject()->SetLabel(RecordText(Record, u"viewname"));
    TVAQPropertyData Group(uint32_t{0});
    if (Assistant != nullptr) {
        IBlockObject* Parent = Assistant->GetParent();
        auto* Unit = Parent != nullptr ? dynamic_cast<IPXObject*>(Parent) : nullptr;
        if (Unit != nullptr && Unit->AsPropertyManager()->HasProperty(u"TFTGroup", false))
            Unit->AsPropertyManager()->GetPropData(u"TFTGroup", Group);
    }
    IBOBaseVector* Elements = Template->GetElements();
    const uint32_t Count = Elements != nullptr ? Elements->Size() : 0;
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IHWInfo* Element = RecordOf(Elements->GetByIndex(Index));
        if (Element == nullptr || (RecordNumber(Element, u"options") & 1u) == 0)
            continue;
        const uint32_t Type = RecordNumber(Element, u"elemtype");
        const uint32_t LinkID = RecordNumber(Element, u"LinkID", UnsetLinkID);
        // An unset link id links to no assisted key.
        if (Type == KeyElement && Assistant != nullptr && LinkID != UnsetLinkID) {
            Hwinfo_ns::IHWViewAssistant* Definition = Assistant->GetViewAssistant();
            Hwinfo_ns::IHWAssistedKey* Assisted = Definition != nullptr ? Definition->GetKeyByLinkID(LinkID) : nullptr;
            IHWInfo* AssistedRecord = Assisted != nullptr ? Assisted->GetHWInfo() : nullptr;
            if (AssistedRecord != nullptr)
                if (IKey* Key = Assistant->MakeAssistedKey(RecordID(AssistedRecord), AssistedRecord, nullptr))
                    if (IPXObject* KeyObject = Key->AsPXObject())
                        if (KeyObject->AsPropertyManager()->HasProperty(u"TFTGroup", false))
                            KeyObject->AsPropertyManager()->SetPropData(u"TFTGroup", Group);
        }
        ITFTControl* Control = AddElementControl(View, Element, Type);
        if (Control == nullptr)
            continue;
        if (Type == ContainerElement) {
            IPXObject* ControlObject = Control->AsPXObject();
            IVAQPropertyManager* ControlValues =
                ControlObject != nullptr ? ControlObject->AsPropertyManager() : nullptr;
            if (ControlValues != nullptr && ControlValues->HasProperty(u"ContainerIDProvider", false)) {
                IVAQClass* Range = ControlValues->GetPropValue<IVAQClass*>(u"ContainerIDProvider");
                if (auto* Provider = Range != nullptr ? dynamic_cast<IItemIDProvider*>(Range) : nullptr)
                    Provider->SetIDEx((ViewID(View) << 16) | RecordID(Element), true);
            }
        }
        if (Type == KeyElement)
            SetFlexKeyPosition(View, LinkID, Control);
        RunAssignments(RecordText(Element, u"configstr"), ClassOf(Control->AsPXObject()));
    }
}

ITFTControl* TKeyCarrierAssistant::AddElementControl(ITFTView* View, IHWInfo* Element, uint32_t ElemType) {
    IPXObject* ViewObject = View != nullptr ? View->GetObject() : nullptr;
    if (ViewObject == nullptr || ElemType > 0xFFFF || !KnownID(ViewObject, u"PX5_TFT_CONTROLTYPE", ElemType))
        return nullptr;
    ITFTControl* Control = View->AddControl(static_cast<uint16_t>(ElemType), NewControlRect, -1);
    if (Control == nullptr)
        return nullptr;
    Control->SetElemType(static_cast<uint16_t>(ElemType));
    Control->SetRect(NewControlRect);
    IItemIDProviding* Providing = Control->AsItemIDProviding();
    if (IItemIDProvider* Provider = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr)
        Provider->SetIDEx(RecordID(Element), true);
    return Control;
}

void TKeyCarrierAssistant::SetFlexKeyPosition(ITFTView* View, uint32_t LinkID, ITFTControl* Control) {
    IBOBaseVector* Positions = View != nullptr ? View->GetFlexKeyPosInfos() : nullptr;
    if (Positions == nullptr || LinkID > 0xFFFF)
        return;
    IBlockObject* Position = Positions->GetByID(LinkID);
    if (Position == nullptr) {
        Position = Positions->Add(InvalidIndex);
        if (Position == nullptr)
            return;
        Position->SetID(LinkID, sidQuiet);
    }
    if (auto* Values = dynamic_cast<IVAQPropertyManager*>(Position))
        if (Values->HasProperty(u"TftElemID", false))
            Values->SetPropValue<uint32_t>(u"TftElemID", ControlItemID(Control));
}

// ---- assisted keys

void TKeyCarrierAssistant::RecordKeysUndo(const char16_t* Caption) {
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(GetKeys(), Caption, u"", u"");
}

IKey* TKeyCarrierAssistant::MakeAssistedKey(uint32_t KeyID, IHWInfo* AssistedKey, const char16_t* Caption) {
    if (IKey* Present = KeyOf(GetKeys()->GetByID(KeyID)))
        return Present;
    if (Caption != nullptr)
        RecordKeysUndo(Caption);
    IBlockObject* Made = GetKeys()->Add(InvalidIndex);
    if (Made == nullptr)
        return nullptr;
    Made->SetID(KeyID, sidNotify);
    IKey* Key = KeyOf(Made);
    if (Key != nullptr)
        RunAssignments(RecordText(AssistedKey, u"keydata"), ClassOf(Key->AsPXObject()));
    return Key;
}

IHWInfo* TKeyCarrierAssistant::ActiveTemplate() {
    if (FActiveViewIndex < 0)
        return nullptr;
    TKeyCarrierAssistantPage* Page = PageAt(static_cast<uint32_t>(FActiveViewIndex));
    Hwinfo_ns::IHWViewAssistant* Definition = Page != nullptr ? GetViewAssistant() : nullptr;
    return Definition != nullptr ? RecordByID(Definition->GetViewTemplates(), Page->GetID()) : nullptr;
}

TKeyCarrierAssistant::TAssisted TKeyCarrierAssistant::ResolveAssisted(uint32_t KeyID) {
    TAssisted Found;
    IHWInfo* Template = ActiveTemplate();
    Hwinfo_ns::IHWViewAssistant* Definition = Template != nullptr ? GetViewAssistant() : nullptr;
    Found.Key = Definition != nullptr ? RecordByID(Definition->GetKeys(), KeyID) : nullptr;
    if (Found.Key == nullptr)
        return Found;
    const uint32_t LinkID = RecordNumber(Found.Key, u"LinkID", UnsetLinkID);
    Hwinfo_ns::IHWViewElem* Element =
        LinkID != UnsetLinkID ? TemplateOf(Template)->GetElemByLinkID(KeyElement, LinkID) : nullptr;
    Found.Element = Element != nullptr ? Element->GetHWInfo() : nullptr;
    return Found;
}

ITFTControl* TKeyCarrierAssistant::LinkedControl(IHWInfo* Element) {
    ITFTView* View = Element != nullptr ? GetActiveView() : nullptr;
    return View != nullptr ? View->FindControlByItemID(RecordID(Element)) : nullptr;
}

IKey* TKeyCarrierAssistant::GetKeyByID(uint32_t Number) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TKeyCarrierAssistant::GetKeyByID");
    const TAssisted Assisted = ResolveAssisted(Number);
    if (Assisted.Key != nullptr) {
        if (KeyOf(GetKeys()->GetByID(Number)) == nullptr)
            return nullptr;
        ITFTControl* Control = LinkedControl(Assisted.Element);
        return Control != nullptr ? Control->GetKey() : nullptr;
    }
    return KeyOf(GetKeys()->GetByID(Number));
}

IKey* TKeyCarrierAssistant::GetKeyByIndex(uint32_t Index) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TKeyCarrierAssistant::GetKeyByIndex");
    IKey* Key = Index < GetKeys()->Size() ? KeyOf(GetKeys()->GetByIndex(Index)) : nullptr;
    if (Key == nullptr || GetActiveView() == nullptr || Key->GetKeyNumber() <= 0)
        return Key;
    const TAssisted Assisted = ResolveAssisted(static_cast<uint32_t>(Key->GetKeyNumber()));
    ITFTControl* Control = Assisted.Key != nullptr ? LinkedControl(Assisted.Element) : nullptr;
    IKey* Shown = Control != nullptr ? Control->GetKey() : nullptr;
    return Shown != nullptr ? Shown : Key;
}

int32_t TKeyCarrierAssistant::GetIndexOfKey(IKey* Key) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TKeyCarrierAssistant::GetIndexOfKey");
    IBlockObject* Object = KeyBlock(Key);
    return Object != nullptr ? GetKeys()->GetIndexOf(Object) : -1;
}

IKey* TKeyCarrierAssistant::GetOrInsertKey(uint32_t Number, uint8_t) {
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TKeyCarrierAssistant::GetOrInsertKey");
    return GetOrInsertKeyUnlocked(Number);
}

IKey* TKeyCarrierAssistant::GetOrInsertKeyUnlocked(uint32_t Number) {
    const TAssisted Assisted = ResolveAssisted(Number);
    if (Assisted.Key != nullptr && Assisted.Element != nullptr) {
        IKey* Key = MakeAssistedKey(Number, Assisted.Key, u"Insert Assisted Key");
        IBlockObject* Parent = GetParent();
        auto* Unit = Parent != nullptr ? dynamic_cast<IPXObject*>(Parent) : nullptr;
        IPXObject* KeyObject = Key != nullptr ? Key->AsPXObject() : nullptr;
        if (Unit != nullptr && KeyObject != nullptr && Unit->AsPropertyManager()->HasProperty(u"TFTGroup", false) &&
            KeyObject->AsPropertyManager()->HasProperty(u"TFTGroup", false)) {
            TVAQPropertyData Group;
            Unit->AsPropertyManager()->GetPropData(u"TFTGroup", Group);
            KeyObject->AsPropertyManager()->SetPropData(u"TFTGroup", Group);
        }
        return GetOrCreateControl(Assisted.Element);
    }
    if (IKey* Present = KeyOf(GetKeys()->GetByID(Number)))
        return Present;
    RecordKeysUndo(u"Insert UnitKey");
    IBlockObject* Made = GetKeys()->Add(InvalidIndex);
    if (Made == nullptr)
        return nullptr;
    Made->SetID(Number, sidNotify);
    return KeyOf(Made);
}

IKey* TKeyCarrierAssistant::GetOrCreateControl(IHWInfo* Element) {
    try {
        ITFTView* View = GetActiveView();
        if (View == nullptr || Element == nullptr)
            return nullptr;
        if (ITFTControl* Present = View->FindControlByItemID(RecordID(Element)))
            return Present->GetKey();
        ITFTControl* Control = AddElementControl(View, Element, RecordNumber(Element, u"elemtype"));
        if (Control == nullptr)
            return nullptr;
        SetFlexKeyPosition(View, RecordNumber(Element, u"LinkID", UnsetLinkID), Control);
        RunAssignments(RecordText(Element, u"configstr"), ClassOf(Control->AsPXObject()));
        return Control->GetKey();
    } catch (const std::exception& Error) {
        VAQLog(AssistantLogCode, u"TFT assistant: no control made: %s", UnicodeString::FromUtf8(Error.what()));
        return nullptr;
    }
}

void TKeyCarrierAssistant::DeleteControl(IHWInfo* Element) {
    if (Element != nullptr)
        DeleteControlOf(GetActiveView(), RecordID(Element));
}

bool TKeyCarrierAssistant::CanDeleteKey(IKey* Key) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TKeyCarrierAssistant::CanDeleteKey");
    return CanDeleteKeyUnlocked(Key);
}

bool TKeyCarrierAssistant::CanDeleteKeyUnlocked(IKey* Key) {
    // The unit carrier's test; the assistant owns no key in its sense, so the default-unit rule never refuses.
    return TKeyCarrierUnit::CanDeleteKey(Key);
}

int32_t TKeyCarrierAssistant::DeleteKey(IKey*& Key) {
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TKeyCarrierAssistant::DeleteKey");
    return DeleteKeyUnlocked(Key);
}

int32_t TKeyCarrierAssistant::DeleteKeyUnlocked(IKey*& Key) {
    if (!CanDeleteKeyUnlocked(Key))
        return 0;
    IBlockObject* Object = KeyBlock(Key);
    IBlockObject* Parent = Object != nullptr ? Object->GetParent() : nullptr;
    if (Parent != nullptr && dynamic_cast<ITFTControl*>(Parent) != nullptr) {
        // The key's number, or the assisted key its control's element links to when the control gives none.
        const uint32_t Number = Key->GetKeyNumber() > 0 ? static_cast<uint32_t>(Key->GetKeyNumber()) : GetKeyID(Key);
        const TAssisted Assisted = ResolveAssisted(Number);
        if (Assisted.Key == nullptr || Assisted.Element == nullptr)
            return 1;
        const uint32_t KeyID = RecordID(Assisted.Key);
        DeleteControl(Assisted.Element);
        Key = KeyOf(GetKeys()->GetByID(KeyID));
        if (Key != nullptr) {
            RecordKeysUndo(u"Delete UnitKey");
            GetKeys()->Delete(KeyBlock(Key));
            Key = nullptr;
        }
        return 1;
    }
    if (GetKeys()->GetIndexOf(Object) < 0)
        return 0;
    RecordKeysUndo(u"Delete UnitKey");
    GetKeys()->Delete(Object);
    Key = nullptr;
    return 1;
}

bool TKeyCarrierAssistant::KeyFunctionAllowed(uint8_t Number, uint16_t Function) {
    if (Number == 0)
        return false;
    if (Function == 0)
        return true;
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TKeyCarrierAssistant::KeyFunctionAllowed");
    if (IKey* Present = KeyOf(GetKeys()->GetByID(Number)))
        return Present->IsFunctionAllowed(Function);
    // The probe key is made without undo step, with the assisted key's data when there is one, and removed again:
    // the project is left as it was found.
    IBlockObject* Probe = GetKeys()->Add(InvalidIndex);
    IKey* ProbeKey = KeyOf(Probe);
    if (ProbeKey == nullptr) {
        if (Probe != nullptr)
            GetKeys()->Delete(Probe);
        return false;
    }
    Probe->SetID(Number, sidQuiet);
    if (Hwinfo_ns::IHWViewAssistant* Definition = GetViewAssistant())
        if (IHWInfo* Assisted = RecordByID(Definition->GetKeys(), Number))
            RunAssignments(RecordText(Assisted, u"keydata"), ClassOf(ProbeKey->AsPXObject()));
    const bool Allowed = ProbeKey->IsFunctionAllowed(Function);
    GetKeys()->Delete(Probe);
    return Allowed;
}

UnicodeString TKeyCarrierAssistant::GetKeyIDStr(IKey* Key, uint8_t Flag) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TKeyCarrierAssistant::GetKeyIDStr");
    return TKeyCarrierUnit::GetKeyIDStr(Key, Flag);
}

uint32_t TKeyCarrierAssistant::GetKeyConfigLockState(uint32_t Number) {
    Vaqutil_ns::TBAutoLock Lock(this, 0, "TKeyCarrierAssistant::GetKeyConfigLockState");
    uint32_t State = TKeyCarrierUnit::GetKeyConfigLockState(Number);
    if (ActiveTemplate() != nullptr)
        if (Hwinfo_ns::IHWViewAssistant* Definition = GetViewAssistant())
            if (IHWInfo* Assisted = RecordByID(Definition->GetKeys(), Number))
                State = RecordNumber(Assisted, u"ConfigLocked");
    return State;
}

uint32_t TKeyCarrierAssistant::GetKeyID(IKey* Key) {
    IBlockObject* Object = KeyBlock(Key);
    if (Object == nullptr)
        return 0;
    IBlockObject* Parent = Object->GetParent();
    auto* Control = Parent != nullptr ? dynamic_cast<ITFTControl*>(Parent) : nullptr;
    IHWInfo* Template = Control != nullptr ? ActiveTemplate() : nullptr;
    IHWInfo* Element =
        Template != nullptr ? RecordByID(TemplateOf(Template)->GetElements(), ControlItemID(Control)) : nullptr;
    const uint32_t LinkID = RecordNumber(Element, u"LinkID", UnsetLinkID);
    Hwinfo_ns::IHWViewAssistant* Definition = Element != nullptr ? GetViewAssistant() : nullptr;
    if (Definition != nullptr && LinkID != UnsetLinkID)
        if (Hwinfo_ns::IHWAssistedKey* Assisted = Definition->GetKeyByLinkID(LinkID))
            return RecordID(Assisted->GetHWInfo());
    return Object->GetID();
}

void TKeyCarrierAssistant::ClearAssistedKeys() {
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TKeyCarrierAssistant::ClearKeys");
    if (Hwinfo_ns::IHWViewAssistant* Definition = GetViewAssistant()) {
        IBOBaseVector* Keys = Definition->GetKeys();
        for (uint32_t Index = 0, Count = Keys != nullptr ? Keys->Size() : 0; Index < Count; ++Index)
            if (IBlockObject* Assisted = Keys->GetByIndex(Index))
                if (IBlockObject* Key = GetKeys()->GetByID(Assisted->GetID()))
                    GetKeys()->Delete(Key);
    }
    FPages->DeleteAll();
}

void TKeyCarrierAssistant::ClearKeys() {
    ClearAssistedKeys();
}

void TKeyCarrierAssistant::TakeOverKeys(IKeyCarrierImpl* Previous) {
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TKeyCarrierAssistant::TakeOverKeys");
    TKeyCarrierUnit::TakeOverKeys(Previous);
}

uint32_t TKeyCarrierAssistant::SetTFTGroup(uint32_t Value) {
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TKeyCarrierAssistant::SetTFTGroup");
    Hwinfo_ns::IHWViewAssistant* Definition = GetViewAssistant();
    IBOBaseVector* Keys = Definition != nullptr ? Definition->GetKeys() : nullptr;
    const uint32_t Count = Keys != nullptr ? Keys->Size() : 0;
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IBlockObject* Assisted = Keys->GetByIndex(Index);
        auto* Key = Assisted != nullptr ? dynamic_cast<IPXObject*>(GetKeys()->GetByID(Assisted->GetID())) : nullptr;
        if (Key != nullptr && Key->AsPropertyManager()->HasProperty(u"TFTGroup", false))
            Key->AsPropertyManager()->SetPropValue<uint32_t>(u"TFTGroup", Value);
    }
    return Count;
}

// ---- encoders

IHWInfo* TKeyCarrierAssistant::EncoderElement(uint32_t PageID, uint32_t Encoder, ITFTView*& View) {
    TKeyCarrierAssistantPage* Page = FindPage(PageID);
    View = Page != nullptr ? Page->GetPageView() : nullptr;
    Hwinfo_ns::IHWViewAssistant* Definition = View != nullptr ? GetViewAssistant() : nullptr;
    Hwinfo_ns::IHWViewTemplate* Template =
        Definition != nullptr ? TemplateOf(RecordByID(Definition->GetViewTemplates(), PageID)) : nullptr;
    Hwinfo_ns::IHWViewElem* Element =
        Template != nullptr ? Template->GetElemByLinkID(EncoderElementType, Encoder) : nullptr;
    return Element != nullptr ? Element->GetHWInfo() : nullptr;
}

void TKeyCarrierAssistant::SetEncoder(uint32_t PageID, uint32_t Encoder, IItemIDProvider* ElemType) {
    // The value object's own set test: a type other than its schema's "none".
    const TObjectIDSchema* Schema = ElemType != nullptr ? ElemType->GetSchema() : nullptr;
    if (ElemType != nullptr && (Schema == nullptr || ElemType->GetID() != Schema->DefaultID))
        InsertEncoder(PageID, Encoder, ElemType->GetID());
    else
        DeleteEncoder(PageID, Encoder);
}

IBlockObject* TKeyCarrierAssistant::InsertEncoder(uint32_t PageID, uint32_t Encoder, uint32_t ElemType) {
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TKeyCarrierAssistant::InsertEncoder");
    try {
        ITFTView* View = nullptr;
        IHWInfo* Element = EncoderElement(PageID, Encoder, View);
        if (Element == nullptr)
            return nullptr;
        DeleteControlOf(View, RecordID(Element));
        ITFTControl* Control = AddElementControl(View, Element, ElemType);
        if (Control == nullptr)
            return nullptr;
        RunAssignments(RecordText(Element, u"configstr"), ClassOf(Control->AsPXObject()));
        IPXObject* Object = Control->AsPXObject();
        return Object != nullptr ? Object->AsBlockObject() : nullptr;
    } catch (const std::exception& Error) {
        VAQLog(AssistantLogCode, u"TFT assistant: no encoder control made: %s", UnicodeString::FromUtf8(Error.what()));
        return nullptr;
    }
}

void TKeyCarrierAssistant::DeleteEncoder(uint32_t PageID, uint32_t Encoder) {
    Vaqutil_ns::TBAutoLock Lock(this, 1, "TKeyCarrierAssistant::DeleteEncoder");
    ITFTView* View = nullptr;
    if (IHWInfo* Element = EncoderElement(PageID, Encoder, View))
        DeleteControlOf(View, RecordID(Element));
}

IBlockObject* TKeyCarrierAssistant::GetEncoderElem(uint32_t PageID, uint32_t Encoder) {
    ITFTView* View = nullptr;
    IHWInfo* Element = EncoderElement(PageID, Encoder, View);
    ITFTControl* Control = Element != nullptr ? View->FindControlByItemID(RecordID(Element)) : nullptr;
    IPXObject* Object = Control != nullptr ? Control->AsPXObject() : nullptr;
    return Object != nullptr ? Object->AsBlockObject() : nullptr;
}

} // namespace Pxd_ns
