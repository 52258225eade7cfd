// TSnapshotType: construction, stream, copy, the id a new type takes, the clean-up before deletion, and the add of a
// type.
#include "VAQPXData/Audio/SnapshotType.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

const TVAQClassID& SnapshotTypeClassID() noexcept {
    static const TVAQClassID& ID =
        FindPXClassID("TSnapshotType") != nullptr ? *FindPXClassID("TSnapshotType") : EmptyClassID;
    return ID;
}

// The ids that the elements of the vector other than the one left out hold.
std::vector<uint32_t> SnapshotTypeIDsIn(IBOBaseVector* Types, IBlockObject* LeftOut) {
    std::vector<uint32_t> IDs;
    if (Types == nullptr)
        return IDs;
    for (uint32_t Index = 0; Index < Types->Size(); ++Index) {
        IBlockObject* Element = Types->GetByIndex(Index);
        if (Element != nullptr && Element != LeftOut)
            IDs.push_back(Element->GetID());
    }
    return IDs;
}

uint32_t NextSnapshotTypeID(const std::vector<uint32_t>& IDs) {
    uint32_t Highest = 0;
    for (uint32_t ID : IDs)
        Highest = std::max(Highest, ID);
    if (Highest < TSnapshotType::LastTypeID)
        return Highest + 1;
    uint32_t Candidate = TSnapshotType::FirstTypeID;
    while (std::find(IDs.begin(), IDs.end(), Candidate) != IDs.end())
        ++Candidate;
    return Candidate;
}

// The vector that holds the object, when its parent is one.
IBOBaseVector* SnapshotTypeVectorOf(IBlockObject* Object) {
    IBlockObject* Parent = Object != nullptr ? Object->GetParent() : nullptr;
    return Parent != nullptr ? dynamic_cast<IBOBaseVector*>(Parent) : nullptr;
}

} // namespace

TSnapshotType::TSnapshotType(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(&SnapshotTypeClassID());
    IPXProject* Project = GetProject();
    if (const TObjectIDSchema* Schema = FindNamedIDScheme(u"Ch Snapshot type")) {
        FItemID.emplace(this, nullptr, Project != nullptr ? Project->AsIR() : nullptr, Schema,
                        CachedCast<IIDSpace>(Parent));
        if (Project != nullptr && Project->AsIR() != nullptr)
            FItemID->Register();
    }
    // "AuthGroup" holds user-group bits of the named type; without the named types (a bare model)
    // it is a plain word.
    const bool NamedAuthBits = GetClassBroker()->FindClassByName(UnicodeString(u"PX5_AUTHBITS")) != nullptr;
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        NamedAuthBits ? PropHeld(u"AuthGroup",
                                 ttyp(UnicodeString(u"PX5_AUTHBITS"), this, static_cast<IVAQPropertyManager*>(this)))
                      : PropHeld(u"AuthGroup", ttypUInt32),
    };
    AddProperties(Props);
}

TSnapshotType::~TSnapshotType() {
    if (FItemID)
        FItemID->Withdraw();
    FItemID.reset();
}

IVAQClass* TSnapshotType::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Type = new TSnapshotType(Parent);
    ClassInfo = Type->GetClassInfo();
    return static_cast<TPXObject*>(Type);
}

int16_t TSnapshotType::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Values) { Values->DoIOPropertyManager(this); });
}

int32_t TSnapshotType::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TSnapshotType*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    SetLabel(Other->GetOwnLabel().GetText());
    if (Other->HasProperty(u"AuthGroup", false))
        WritePropValue(u"AuthGroup", Other->ReadPropValue(u"AuthGroup", false));
    return 1;
}

uint32_t TSnapshotType::NextFreeID(IBOBaseVector* Types) {
    return NextSnapshotTypeID(SnapshotTypeIDsIn(Types, nullptr));
}

void TSnapshotType::AfterAdd() {
    const uint32_t ID = NextSnapshotTypeID(SnapshotTypeIDsIn(SnapshotTypeVectorOf(this), this));
    if (ID > LastTypeID) {
        // Only the add of an editor refuses a 21st type; one pasted in stays without an id.
        ::VAQLog(0x2003, u"TSnapshotType: ids %u to %u are all in use; the new type keeps id 0", uint32_t{FirstTypeID},
                 uint32_t{LastTypeID});
        return;
    }
    if (FItemID)
        FItemID->SetID(ID);
    else
        SetID(ID, 0);
}

void TSnapshotType::Clear() {
    const uint32_t ID = GetID();
    IPXProject* Project = GetProject();
    IBOBaseVector* Devices = Project != nullptr ? Project->GetAllDeviceList() : nullptr;
    if (Devices != nullptr) {
        const int32_t Constant = GetConst(u"RESOURCE.MAX_CHANNEL_SETUPS", nullptr, 0, 0);
        const int32_t Count = std::clamp(Constant, 0, MaxSetupNumbers);
        IUndoManager* Undo = GetUndoManager();
        for (uint32_t Index = 0; Index < Devices->Size(); ++Index) {
            IBlockObject* Element = Devices->GetByIndex(Index);
            auto* Device = Element != nullptr ? dynamic_cast<IBaseDevice*>(Element) : nullptr;
            if (Device == nullptr)
                continue;
            if (IBOBaseVector* Positions = Device->GetSnapshotPositionVector())
                if (IBlockObject* Position = Positions->GetByID(ID)) {
                    // Saved first, so that undoing the deletion brings the type's set-ups back.
                    if (Undo != nullptr)
                        Undo->SaveObject(Positions->GetBlockObjectIntf2(), u"Delete SnapshotChannelPos", u"", u"");
                    Positions->Delete(Position);
                }
            for (int32_t Number = 0; Number < Count; ++Number)
                Device->RebuildChannelSetup(static_cast<uint8_t>(Number));
        }
    }
    if (FItemID)
        FItemID->Release(nullptr);
    TPXObject::Clear();
}

IItemIDProvider* TSnapshotType::GetItemIDProvider() {
    return FItemID ? &*FItemID : nullptr;
}

TSnapshotType* AddSnapshotType(IBOBaseVector* Types) {
    if (Types == nullptr || TSnapshotType::NextFreeID(Types) > TSnapshotType::LastTypeID)
        return nullptr;
    IBlockObject* Holder = Types->GetBlockObjectIntf2();
    IPXProject* Project = nullptr;
    for (IBlockObject* Up = Holder; Up != nullptr && Project == nullptr; Up = Up->GetParent())
        if (auto* Object = dynamic_cast<IPXObject*>(Up))
            Project = Object->GetProject();
    if (IUndoManager* Undo = Project != nullptr ? Project->GetProjectUndoManager() : nullptr)
        Undo->SaveObject(Holder, u"Add SnapshotType", u"", u"");
    IBlockObject* Made = Types->Add(InvalidIndex);
    return Made != nullptr ? dynamic_cast<TSnapshotType*>(Made) : nullptr;
}

} // namespace Pxd_ns
