// TMuteLogic: construction with its item-id provider, the numbering in its list and the stream.
#include "VAQPXData/Logic/MuteLogic.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

TMuteLogic::TMuteLogic(IBlockObject* Parent) : TPXObject(Parent, 0, false, 2) {
    SetClassInfo(FindPXClassID("TMuteLogic"));
    SetElemName(u"MUTELOGIC");
    if (const TObjectIDSchema* Schema = FindNamedIDScheme(u"Mute Logic"); Schema != nullptr) {
        IPXProject* Project = GetProject();
        FItemProvider.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr, Schema,
                              CachedCast<IIDSpace>(Parent), true);
        FItemProvider->Register();
    }
}

TMuteLogic::~TMuteLogic() {
    if (FItemProvider)
        FItemProvider->Withdraw();
    FItemProvider.reset();
}

IVAQClass* TMuteLogic::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TMuteLogic(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

IItemIDProvider* TMuteLogic::GetItemIDProvider() {
    return FItemProvider ? &*FItemProvider : nullptr;
}

bool TMuteLogic::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXObject::SetID(ID, Mode);
    if (FItemProvider && GetID() != Old)
        FItemProvider->OwnerIDChanged(GetID());
    return Changed;
}

void TMuteLogic::AfterAdd() {
    TakeNewItemID();
}

void TMuteLogic::TakeNewItemID() {
    if (!FItemProvider)
        return;
    FItemProvider->AssignNewID();
    // The list is numbered from the scheme's first id on; past its last there is no number to give,
    // and a number above the range would be read back as another mute logic's.
    const TObjectIDSchema* Schema = FItemProvider->GetSchema();
    auto* List = CachedCast<IBOBaseVector>(GetParent());
    std::vector<TMuteLogic*> Beyond;
    if (List != nullptr) {
        const uint32_t Count = List->Size();
        for (uint32_t Index = 0; Index < Count; ++Index) {
            IBlockObject* Element = List->GetByIndex(Index);
            auto* Logic = Element != nullptr ? dynamic_cast<TMuteLogic*>(Element) : nullptr;
            if (Logic != nullptr && Logic->GetID() > Schema->MaxID)
                Beyond.push_back(Logic);
        }
    } else if (GetID() > Schema->MaxID) {
        Beyond.push_back(this);
    }
    for (TMuteLogic* Logic : Beyond)
        if (Logic->FItemProvider && Logic->GetID() != Schema->DefaultID)
            Logic->FItemProvider->SetID(Schema->DefaultID);
}

void TMuteLogic::ClearProvidedReferences() {
    if (FItemProvider)
        FItemProvider->Release(nullptr);
}

int16_t TMuteLogic::DoIOObject(TBlockFilter* Filter) {
    Filter->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
    return Filter->GetResult();
}

} // namespace Pxd_ns
