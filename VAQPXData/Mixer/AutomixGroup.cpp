// TAutomixGroup: construction with its item-id provider and plug-in, the stream, the label and the mixer it belongs to.
#include "VAQPXData/Mixer/AutomixGroup.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Audio/DSPPlugin.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint16_t AutomixGroupBlockFlags = 2;

// The parent of the list that holds the group, when it is a virtual mixer; null otherwise.
IBlockObject* AutomixGroupMixerOf(IBlockObject* Parent) {
    IBlockObject* Mixer = Parent != nullptr ? Parent->GetParent() : nullptr;
    return Mixer != nullptr && dynamic_cast<IVirtualMixer*>(Mixer) != nullptr ? Mixer : nullptr;
}

} // namespace

TAutomixGroup::TAutomixGroup(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, XMLClassKey, false, AutomixGroupBlockFlags) {
    if (const TVAQClassID* ID = FindPXClassID("TAutomixGroup"))
        SetClassInfo(ID);
    // The mixer's own number provider, when it has one, is the scope of the group's item id; the list
    // is the space it is chosen in.
    const TObjectIDSchema* Schema = FindNamedIDScheme(u"AutomixGrp");
    if (IBlockObject* Mixer = AutomixGroupMixerOf(Parent); Mixer != nullptr && Schema != nullptr) {
        IPXProject* Project = GetProject();
        auto* Providing = dynamic_cast<IItemIDProviding*>(Mixer);
        FItemID.emplace(this, Providing != nullptr ? Providing->GetItemIDProvider() : nullptr,
                        Project != nullptr ? Project->AsIR() : nullptr, Schema, CachedCast<IIDSpace>(Parent), true);
        FItemID->Register();
    }
    TVAQPropertyInfoTypesEx Props[] = {PropObject(u"Label", &GetOwnLabel())};
    AddProperties(Props);
    SetElemName(u"AMXGroup");
    FPlugin = std::make_unique<TDSPPlugin>(this);
    FPlugin->SetPluginType(PluginType, 0);
}

TAutomixGroup::~TAutomixGroup() {
    FPlugin.reset();
    if (FItemID)
        FItemID->Withdraw();
    FItemID.reset();
}

IVAQClass* TAutomixGroup::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Group = new TAutomixGroup(Parent);
    ClassInfo = Group->GetClassInfo();
    return static_cast<TPXObject*>(Group);
}

int16_t TAutomixGroup::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) { Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr); });
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError && FPlugin) {
        IBlockObject* Child = FPlugin.get();
        Filter->DoIONamedBO(u"Plugin", Child, 0);
    }
    return Filter->GetResult();
}

UnicodeString TAutomixGroup::GetDefaultLabel() {
    const uint32_t ID = GetID();
    const char16_t Letter = ID < 26 ? static_cast<char16_t>(u'A' + ID) : u'?';
    return Platform::Format(u"(%s %s)", GetTypeTag(), UnicodeString(1, Letter));
}

int32_t TAutomixGroup::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TAutomixGroup*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    GetOwnLabel().AssignFrom(&Other->GetOwnLabel());
    return 1;
}

void TAutomixGroup::AssignItemID() {
    if (FItemID && AutomixGroupMixerOf(GetParent()) != nullptr)
        FItemID->AssignNewID();
}

void TAutomixGroup::RefreshItemIDReferences() {
    if (FItemID)
        FItemID->Release(nullptr);
}

void TAutomixGroup::UpdatePluginGroupNumber() {
    SetPluginGroupNumber(static_cast<int32_t>(GetID()));
}

void TAutomixGroup::SetPluginGroupNumber(int32_t Number) {
    if (FPlugin)
        FPlugin->SetParm(GroupNumberParam, Number, false);
}

uint8_t TAutomixGroup::GetMixerID() {
    IBlockObject* Mixer = AutomixGroupMixerOf(GetParent());
    return Mixer != nullptr ? static_cast<uint8_t>(Mixer->GetID()) : NoMixer;
}

IVirtualMixer* TAutomixGroup::GetVirtualMixer() {
    IBlockObject* Mixer = AutomixGroupMixerOf(GetParent());
    return Mixer != nullptr ? dynamic_cast<IVirtualMixer*>(Mixer) : nullptr;
}

IDSPPlugin* TAutomixGroup::GetPlugin() {
    return FPlugin.get();
}

IItemIDProvider* TAutomixGroup::GetItemIDProvider() {
    return FItemID ? &*FItemID : nullptr;
}

} // namespace Pxd_ns
