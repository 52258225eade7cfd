// Location names of the project.
#include "VAQPXData/Project/LocationName.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/SlotStore.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"

namespace Pxd_ns {

using namespace Bo_ns;

const TObjectIDSchema* LocationSchema() {
    static const UnicodeString TypeName(u"PX5_LOCATION"); // asked for each location made
    if (const TBaseVAQDataTypeDef* Def = GetClassBroker()->FindClassByName(TypeName))
        if (const auto* ItemDef = MemoCast<const IVAQItemIDDef>(Def); ItemDef != nullptr && ItemDef->GetSchema())
            return ItemDef->GetSchema();
    static const TObjectIDSchema Own(u"Location", 118, 1, 65533, 0, u"(None)", 65534, iamLowestFree, &WordIDConverter(),
                                     nullptr);
    return &Own;
}

namespace {

// Never destroyed: a location freed while the process ends still finds it.
TSlotStore& LocationStore() {
    static auto* Store = new TSlotStore(sizeof(TLocationName));
    return *Store;
}

} // namespace

void* TLocationName::operator new(size_t Size) {
    return LocationStore().Allocate(Size);
}

void TLocationName::operator delete(void* Block, size_t Size) noexcept {
    LocationStore().Free(Block, Size);
}

TLocationName::TLocationName(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 0),
      FProvider(this, nullptr, DeclareLocation(), LocationSchema(), CachedCast<IIDSpace>(Parent), true) {
    FProvider.Register();
}

IItemRegister* TLocationName::DeclareLocation() {
    SetClassInfo(&ClassID_TLocationName);
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
    IPXProject* Project = GetProject();
    return Project != nullptr ? Project->AsIR() : nullptr;
}

TLocationName::~TLocationName() {
    FProvider.Withdraw();
}

IVAQClass* TLocationName::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Location = new TLocationName(Parent);
    ClassInfo = Location->GetClassInfo();
    return static_cast<TPXObject*>(Location);
}

int16_t TLocationName::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) { Sub->DoIOPropertyManager(this); });
}

bool TLocationName::SetID(uint32_t ID, int Mode) {
    const uint32_t Old = GetID();
    const bool Changed = TPXObject::SetID(ID, Mode);
    if (GetID() != Old)
        FProvider.OwnerIDChanged(GetID());
    return Changed;
}

void TLocationName::AfterAdd() {
    FProvider.AssignNewID();
}

void TLocationName::Clear() {
    // The item ids naming the object fall back to their default; when the whole project goes, they go
    // with it, and the provider leaves the register in the destructor.
    IPXProject* Project = GetProject();
    if (Project != nullptr && Project->IsProjectTearingDown())
        return;
    FProvider.Release(nullptr);
}

IItemIDProvider* TLocationName::GetItemIDProvider() {
    return &FProvider;
}

} // namespace Pxd_ns
