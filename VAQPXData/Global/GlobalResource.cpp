// Global resources and their subscribers: properties, names, streams, item ids and the subscribers' logic addresses in
// the master device.
#include "VAQPXData/Global/GlobalResource.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Global/GlobalLogic.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/DeviceIntf.h"

#include <optional>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint8_t SubscriberLogicKind = 22;

constexpr const char16_t* ResourceStateTextNames[TGlobalResource::StateTextCount] = {
    u"StateTextAvailable", u"StateTextOwned",   u"StateTextBusy",
    u"StateTextRequested", u"StateTextOffered", u"StateTextRequestOff"};

// A registered data type by name, else a plain unsigned number (before the types are registered).
TPropPart<ttyp> ResourceNamedOrNumber(std::optional<ttyp>& Holder, const char16_t* TypeName, IBlockObject* Context,
                                      IVAQPropertyManager* Source) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) == nullptr)
        return TPropPart<ttyp>(ttypUInt32);
    Holder.emplace(UnicodeString(TypeName), Context, Source);
    return TPropPart<ttyp>(*Holder);
}

void StreamResourceProperty(TPXObject& Object, TBlockFilter* Filter, std::u16string_view Name) {
    TVAQPropertyRef Ref = Object.FindProperty(Name, false);
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    if (Ref.IsValid() && PropertyIO != nullptr)
        PropertyIO->DoIOProperty(Ref.Get());
}

// The number a property holds: the value of an item-id reference, else the plain number.
uint32_t ResourcePropertyNumber(TPXObject& Object, std::u16string_view Name) {
    TVAQPropertyRef Ref = Object.FindProperty(Name, false);
    if (!Ref.IsValid())
        return 0;
    TVAQPropertyData Value;
    if (!Ref.Get()->GetValue(Value))
        return 0;
    if (auto* Class = Value.AsObject())
        if (auto* Reference = dynamic_cast<IItemIDRefBase*>(Class))
            return Reference->GetValue();
    return Value.AsUInt32();
}

} // namespace

// ---- resource

TGlobalResource::TGlobalResource(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(FindPXClassID("TGlobalResource"));
    const TVAQClassID* SubscriberID = FindPXClassID("TSubscriber");
    FSubscribers = std::make_unique<TPXObjectVec>(SubscriberID != nullptr ? SubscriberID : &ClassID_TPXObject, this, 2,
                                                  u"Subscriber", 0x80);
    if (const TObjectIDSchema* Schema = FindNamedIDScheme(u"Resource")) {
        IPXProject* Project = GetProject();
        FProvider.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr, Schema,
                          CachedCast<IIDSpace>(Parent), true);
        FProvider->Register();
    }
    std::optional<ttyp> OwnerType;
    std::optional<ttyp> MasterType;
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropHeld(u"DefaultOwner", ResourceNamedOrNumber(OwnerType, u"PX5_GLOBALRESSUB", this, this)),
        PropHeld(u"Master", ResourceNamedOrNumber(MasterType, u"PX5_DEVICES_GLOBALRES_CAPABLE", this, this),
                 tacc(TVAQPropEvent{}, PropEvent<&TGlobalResource::MasterAfterChange>(this))),
        PropBits<0, 2>(u"TakeOver", FFlags, ttypUInt8),
        PropBits<2, 1>(u"NoDefault", FFlags, ttypUInt8),
        PropBits<3, 1>(u"UseOffer", FFlags, ttypUInt8),
        PropBits<4, 1>(u"DirectAccess", FFlags, ttypUInt8),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

TGlobalResource::~TGlobalResource() {
    FSubscribers.reset();
    if (FProvider)
        FProvider->Withdraw();
    FProvider.reset();
}

IVAQClass* TGlobalResource::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TGlobalResource(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TGlobalResource::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    StreamValuesBlock(Filter, [this, Reading](TBlockFilter* Sub) {
        if (Reading && ReadsOldLabel(Sub)) {
            TBVarString<16> Old;
            Sub->DoIO(u"OldLabel", Old, nullptr);
            GetOwnLabel().SetText(Old.GetText());
        } else {
            StreamResourceProperty(*this, Sub, u"Label");
        }
        for (const char16_t* Name :
             {u"DefaultOwner", u"Master", u"TakeOver", u"NoDefault", u"UseOffer", u"DirectAccess"})
            StreamResourceProperty(*this, Sub, Name);
        for (uint32_t Index = 0; Index < StateTextCount; ++Index) {
            if (Reading)
                Sub->AllowBlockEnd();
            Sub->DoIO(ResourceStateTextNames[Index], FTexts[Index], nullptr);
        }
    });
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Target = FSubscribers.get();
        Filter->DoIONamedBO(u"&Subscribers", Target, 2);
    }
    return Filter->GetResult();
}

UnicodeString TGlobalResource::GetName(bool) {
    const UnicodeString Label = GetOwnLabel().GetText();
    return !Label.empty() ? Label : Platform::Format(u"Global Res. %d", static_cast<int32_t>(GetID()));
}

int32_t TGlobalResource::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = dynamic_cast<TGlobalResource*>(Source);
    if (Other == nullptr)
        return 0;
    GetOwnLabel().SetText(Other->GetOwnLabel().GetText());
    return 1;
}

void TGlobalResource::AfterAdd() {
    if (FProvider)
        FProvider->AssignNewID();
}

void TGlobalResource::Clear() {
    if (FProvider)
        FProvider->ValidateReferences();
    TPXObject::Clear();
}

bool TGlobalResource::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXObject::SetID(ID, Mode);
    if (FProvider && GetID() != Old)
        FProvider->OwnerIDChanged(GetID());
    return Changed;
}

IBOBaseVector* TGlobalResource::GetSubscribers() {
    return FSubscribers.get();
}

uint32_t TGlobalResource::GetMasterNumber() {
    return ResourcePropertyNumber(*this, u"Master");
}

IBaseDevice* TGlobalResource::GetMaster() {
    const uint32_t Number = GetMasterNumber();
    IPXProject* Project = GetProject();
    return Number != 0 && Project != nullptr ? Project->GetDeviceByID(Number) : nullptr;
}

ISubscriber* TGlobalResource::GetSubscriber(uint32_t ID) {
    IBlockObject* Found = FSubscribers->GetByID(ID);
    return Found != nullptr ? dynamic_cast<ISubscriber*>(Found) : nullptr;
}

int32_t TGlobalResource::SetStateText(uint32_t Index, const UnicodeString& Text) {
    if (Index >= StateTextCount)
        return 0;
    if (IPXProject* Project = GetProject())
        Project->RecordUndoStep(this, u"Set Resource Text");
    TResourceStateText& Stored = FTexts[Index];
    if (Text == Stored.Stored())
        return 0;
    Stored.Store(Text);
    return 1;
}

UnicodeString TGlobalResource::GetStateText(uint32_t Index) {
    return Index < StateTextCount ? FTexts[Index].Stored() : UnicodeString();
}

IItemIDProvider* TGlobalResource::GetItemIDProvider() {
    return FProvider ? &*FProvider : nullptr;
}

void TGlobalResource::MasterAfterChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&,
                                        int32_t Event) {
    if (Event != 2)
        return;
    for (uint32_t Index = 0; Index < FSubscribers->Size(); ++Index)
        if (auto* Subscriber = dynamic_cast<TSubscriber*>(FSubscribers->GetByIndex(Index)))
            Subscriber->FollowMaster();
}

// ---- subscriber

TSubscriber::TSubscriber(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(FindPXClassID("TSubscriber"));
    if (const TObjectIDSchema* Schema = FindNamedIDScheme(u"Subscriber")) {
        IPXProject* Project = GetProject();
        FItemProvider.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr, Schema,
                              CachedCast<IIDSpace>(Parent), true);
        FItemProvider->Register();
    }
    // No allocation provider yet: the address comes with the master.
    FLogicProvider = std::make_unique<TLogicProviderID>(this, SubscriberLogicKind, 0, 1, nullptr);
    FLogicProvider->SetCount(1, false, false);
}

TSubscriber::~TSubscriber() {
    FLogicProvider.reset();
    if (FItemProvider)
        FItemProvider->Withdraw();
    FItemProvider.reset();
}

IVAQClass* TSubscriber::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSubscriber(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TSubscriber::DoIOObject(TBlockFilter* Filter) {
    Filter->DoIO(u"SubscriberProviderID->AsBV()", *FLogicProvider, nullptr);
    Filter->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
    return Filter->GetResult();
}

IGlobalResource* TSubscriber::GetGlobalResource() {
    IBlockObject* List = GetParent();
    IBlockObject* Owner = List != nullptr ? List->GetParent() : nullptr;
    return Owner != nullptr ? dynamic_cast<IGlobalResource*>(Owner) : nullptr;
}

UnicodeString TSubscriber::GetName(bool WithParent) {
    const UnicodeString Label = GetLabel();
    if (!WithParent)
        return Label;
    auto* Resource = dynamic_cast<TGlobalResource*>(GetGlobalResource());
    return Resource != nullptr ? UnicodeString(Resource->GetName(true) + u".Subscriber" + Label) : Label;
}

IBaseDevice* TSubscriber::GetDevice() {
    IGlobalResource* Resource = GetGlobalResource();
    return Resource != nullptr ? Resource->GetMaster() : nullptr;
}

int32_t TSubscriber::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = dynamic_cast<TSubscriber*>(Source);
    if (Other == nullptr)
        return 0;
    GetOwnLabel().SetText(Other->GetOwnLabel().GetText());
    return 1;
}

void TSubscriber::FollowMaster() {
    IBaseDevice* Master = GetDevice();
    FLogicProvider->ChangeAllocProvider(Master != nullptr ? dynamic_cast<IAllocProvider*>(Master) : nullptr);
}

void TSubscriber::AfterAdd() {
    if (FItemProvider)
        FItemProvider->AssignNewID();
    FollowMaster();
}

void TSubscriber::Clear() {
    FLogicProvider->ClearReferences();
    if (FItemProvider)
        FItemProvider->ValidateReferences();
    TPXObject::Clear();
}

bool TSubscriber::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXObject::SetID(ID, Mode);
    if (FItemProvider && GetID() != Old)
        FItemProvider->OwnerIDChanged(GetID());
    return Changed;
}

IItemIDProvider* TSubscriber::GetItemIDProvider() {
    return FItemProvider ? &*FItemProvider : nullptr;
}

ILogicProviderID* TSubscriber::GetLogicProvider(uint32_t, uint32_t) {
    return FLogicProvider.get();
}

} // namespace Pxd_ns
