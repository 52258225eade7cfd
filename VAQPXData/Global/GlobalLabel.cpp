// Global labels: the shown name, the providing device, the item id and the actions of the "Device" reference.
#include "VAQPXData/Global/GlobalLabel.h"

#include "VAQData/Core/CastMemo.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Intf/DeviceIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The id kind of the scheme "Subscriber", whose global item the selector takes.
constexpr uint32_t GlobalLabelSelectorKind = 91;

bool IsGlobalLabelAction(const UnicodeString& Action, std::u16string_view Name) {
    return Action.UpperCase() == UnicodeString(Name).UpperCase();
}

// The item-id reference that the property holds, or null.
IItemIDRefBase* GlobalLabelRef(TPXObject& Object, std::u16string_view Name) {
    if (!Object.HasProperty(Name))
        return nullptr;
    IVAQClass* Value = Object.GetPropValue<IVAQClass*>(Name);
    return Value != nullptr ? dynamic_cast<IItemIDRefBase*>(Value) : nullptr;
}

} // namespace

TGlobalLabelBase::TGlobalLabelBase(IBlockObject* Parent) : TPXXMLObject(Parent, 0, u"GlobalLabel", false, 0) {
    SetClassInfo(FindPXClassID("TGlobalLabelBase"));
}

IVAQClass* TGlobalLabelBase::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TGlobalLabelBase(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

TGlobalLabel::TGlobalLabel(IBlockObject* Parent) : TGlobalLabelBase(Parent) {
    SetClassInfo(FindPXClassID("TGlobalLabel"));
    if (const TObjectIDSchema* Schema = FindNamedIDScheme(u"Label ID")) {
        IPXProject* Project = GetProject();
        auto* Space = CachedCast<IIDSpace>(Parent);
        FProvider.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr, Schema, Space, true);
        FProvider->Register();
    }
}

TGlobalLabel::~TGlobalLabel() {
    if (FProvider)
        FProvider->Withdraw();
    FProvider.reset();
}

IVAQClass* TGlobalLabel::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TGlobalLabel(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

UnicodeString TGlobalLabel::GetLabel() {
    if (HasProperty(u"Name")) {
        const UnicodeString Name = GetPropText(u"Name", nullptr, u"");
        if (!Name.empty())
            return Name;
    }
    return TPXObject::GetLabel();
}

IBaseDevice* TGlobalLabel::GetDevice() {
    IPXObject* Master = GetReferencedObject(u"MasterDevice");
    return Master != nullptr ? dynamic_cast<IBaseDevice*>(Master) : nullptr;
}

bool TGlobalLabel::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TGlobalLabelBase::SetID(ID, Mode);
    if (FProvider && GetID() != Old)
        FProvider->OwnerIDChanged(GetID());
    return Changed;
}

void TGlobalLabel::AfterAdd() {
    if (FProvider)
        FProvider->AssignNewID();
}

void TGlobalLabel::Clear() {
    if (FProvider)
        FProvider->Release(nullptr); // the item ids naming the object fall back to their default
}

IItemIDProvider* TGlobalLabel::GetItemIDProvider() {
    return FProvider ? &*FProvider : nullptr;
}

bool TGlobalLabel::OnXMLPropertyEvent(IVAQProperty* Property, int32_t, const UnicodeString& Action) {
    if (Property == nullptr || Action.empty())
        return false;
    if (Property->GetDescription().GetName().UpperCase() != u"DEVICE")
        return false;
    if (IsGlobalLabelAction(Action, u"ResetSelector")) {
        IItemIDRefBase* Device = GlobalLabelRef(*this, u"Device");
        IItemIDRefBase* Selector = GlobalLabelRef(*this, u"Selector");
        if (Device != nullptr && Device->GetValue() != 0 && Selector != nullptr) {
            IPXProject* Project = GetProject();
            IItemIDProvider* Item = Project != nullptr ? Project->GetGlobalIDItem(GlobalLabelSelectorKind) : nullptr;
            Selector->SetValue(Item != nullptr ? Item->GetID() : 0, true);
            TVAQPropertyRef Ref = FindProperty(u"Selector", false);
            if (Ref.IsValid())
                Ref.Get()->Update();
        }
        return true;
    }
    if (IsGlobalLabelAction(Action, u"UpdateSelectorParent") && HasProperty(u"Selector")) {
        IItemIDRefBase* Device = GlobalLabelRef(*this, u"Device");
        IItemIDRefBase* Selector = GlobalLabelRef(*this, u"Selector");
        if (Selector != nullptr)
            Selector->SetScope(Device != nullptr ? Device->AsClass() : nullptr);
        return true;
    }
    return false;
}

} // namespace Pxd_ns
