// TCombinedLogic: construction with its item-id provider, the stream and the mixer it belongs to.
#include "VAQPXData/Audio/CombinedLogic.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <atomic>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

std::atomic<bool> CombinedLogicOutsideMixerLogged{false};

const TVAQClassID& CombinedLogicClassID() noexcept {
    static const TVAQClassID& ID =
        FindPXClassID("TCombinedLogic") != nullptr ? *FindPXClassID("TCombinedLogic") : EmptyClassID;
    return ID;
}

// The parent of the parent as a project object that is a mixer; null otherwise.
IPXObject* CombinedLogicMixerOf(IBlockObject* Parent) {
    IBlockObject* Mixer = Parent != nullptr ? Parent->GetParent() : nullptr;
    if (Mixer == nullptr || dynamic_cast<IVirtualMixer*>(Mixer) == nullptr)
        return nullptr;
    return dynamic_cast<IPXObject*>(Mixer);
}

} // namespace

TCombinedLogic::TCombinedLogic(IBlockObject* Parent) : TPXObject(Parent, 0, false, 2) {
    SetClassInfo(&CombinedLogicClassID());
    IPXProject* Project = GetProject();
    const TObjectIDSchema* Schema = FindNamedIDScheme(u"Combined Logic");
    if (IPXObject* Mixer = CombinedLogicMixerOf(Parent); Mixer != nullptr && Schema != nullptr) {
        // The mixer's own number provider, when it has one, is the parent of the logic's; the list
        // that holds the logics is the space its number is chosen in.
        auto* Providing = dynamic_cast<IItemIDProviding*>(Mixer);
        FItemID.emplace(this, Providing != nullptr ? Providing->GetItemIDProvider() : nullptr,
                        Project != nullptr ? Project->AsIR() : nullptr, Schema, CachedCast<IIDSpace>(Parent), true);
        FItemID->Register();
    } else if (!CombinedLogicOutsideMixerLogged.exchange(true)) {
        ::VAQLog(0x2003, u"TCombinedLogic: made outside a mixer's list; it has no mixer and no item id");
    }
    TVAQPropertyInfoTypesEx Props[] = {PropObject(u"Label", &GetOwnLabel())};
    AddProperties(Props);
    SetElemName(u"COMBINEDLOGIC");
}

TCombinedLogic::~TCombinedLogic() {
    if (FItemID)
        FItemID->Withdraw();
    FItemID.reset();
}

IVAQClass* TCombinedLogic::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Logic = new TCombinedLogic(Parent);
    ClassInfo = Logic->GetClassInfo();
    return static_cast<TPXObject*>(Logic);
}

int16_t TCombinedLogic::DoIOObject(TBlockFilter* Filter) {
    Filter->DoIOPropertyManager(this);
    return Filter->GetResult();
}

uint32_t TCombinedLogic::GetItemID() {
    return FItemID ? FItemID->GetID() : GetID();
}

void TCombinedLogic::SetNoItemID() {
    if (FItemID)
        FItemID->SetID(FItemID->GetSchema()->DefaultID);
}

IPXObject* TCombinedLogic::MixerObject() {
    return CombinedLogicMixerOf(GetParent());
}

IVirtualMixer* TCombinedLogic::GetVirtualMixer() {
    IPXObject* Mixer = MixerObject();
    return Mixer != nullptr ? dynamic_cast<IVirtualMixer*>(Mixer) : nullptr;
}

uint8_t TCombinedLogic::GetMixer() {
    IPXObject* Mixer = MixerObject();
    return Mixer != nullptr ? static_cast<uint8_t>(Mixer->AsBlockObject()->GetID()) : NoMixer;
}

IItemIDProvider* TCombinedLogic::GetItemIDProvider() {
    return FItemID ? &*FItemID : nullptr;
}

} // namespace Pxd_ns
