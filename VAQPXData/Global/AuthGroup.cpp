// User groups: the label, the stream form and the group's id.
#include "VAQPXData/Global/AuthGroup.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"

namespace Pxd_ns {

using namespace Bo_ns;

const TObjectIDSchema* AuthGroupSchema() {
    static const UnicodeString TypeName(u"PX5_AUTH");
    if (const TBaseVAQDataTypeDef* Def = GetClassBroker()->FindClassByName(TypeName))
        if (const auto* ItemDef = MemoCast<const IVAQItemIDDef>(Def); ItemDef != nullptr && ItemDef->GetSchema())
            return ItemDef->GetSchema();
    return FindNamedIDScheme(u"Auth group", 104);
}

TAuthGroup::TAuthGroup(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    if (const TVAQClassID* ID = FindPXClassID("TAuthGroup"))
        SetClassInfo(ID);
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
    IPXProject* Project = GetProject();
    auto* Space = CachedCast<IIDSpace>(Parent);
    FProvider.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr, AuthGroupSchema(), Space, true);
}

TAuthGroup::~TAuthGroup() {
    if (FProvider)
        FProvider->Withdraw();
    FProvider.reset();
}

IVAQClass* TAuthGroup::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Group = new TAuthGroup(Parent);
    ClassInfo = Group->GetClassInfo();
    return static_cast<TPXObject*>(Group);
}

int16_t TAuthGroup::DoIOObject(TBlockFilter* Filter) {
    Filter->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
    return Filter->GetResult();
}

bool TAuthGroup::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXObject::SetID(ID, Mode);
    if (FProvider && GetID() != Old)
        FProvider->OwnerIDChanged(GetID());
    return Changed;
}

UnicodeString TAuthGroup::GetLabel() {
    return GetOwnLabel().GetText();
}

bool TAuthGroup::HasLabel() {
    return !GetOwnLabel().GetText().empty();
}

void TAuthGroup::AfterAdd() {
    if (FProvider)
        FProvider->AssignNewID();
}

void TAuthGroup::Clear() {
    if (FProvider)
        FProvider->Release(nullptr);
}

IItemIDProvider* TAuthGroup::GetItemIDProvider() {
    return FProvider ? &*FProvider : nullptr;
}

} // namespace Pxd_ns
