// Item ids of the audio objects of a device: the provider, the assignment within the scheme's range and the release.
#include "VAQPXData/Audio/AudioObjectIDs.h"

#include "VAQData/Containers/BOVector.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Values/HexNum.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The number of the owner's siblings of its own class that hold an id of the scheme's range.
uint32_t AudioObjectSiblingsInRange(TPXObject& Owner, const TObjectIDSchema& Schema) {
    IBlockObject* Parent = Owner.GetParent();
    auto* List = Parent != nullptr ? dynamic_cast<IBOBaseVector*>(Parent) : nullptr;
    if (List == nullptr)
        return 0;
    uint32_t Count = 0;
    for (uint32_t Index = 0; Index < List->Size(); ++Index) {
        IBlockObject* Element = List->GetByIndex(Index);
        if (Element == nullptr || Element == static_cast<IBlockObject*>(&Owner))
            continue;
        auto* Providing = dynamic_cast<IItemIDProviding*>(Element);
        IItemIDProvider* Other = Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
        if (Other == nullptr)
            continue;
        const uint32_t ID = Other->GetID();
        if (ID >= Schema.MinID && ID <= Schema.MaxID && ID != Schema.DefaultID)
            ++Count;
    }
    return Count;
}

} // namespace

ttyp AudioObjectTypeOf(TPXObject& Owner, const char16_t* TypeName, const ttyp& Plain) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) != nullptr)
        return ttyp(UnicodeString(TypeName), &Owner, static_cast<IVAQPropertyManager*>(&Owner));
    return Plain;
}

uint32_t AudioObjectNumberOf(const TVAQPropertyData& Value) {
    if (Value.GetKind() == pdkObject)
        if (const auto* Number = dynamic_cast<const THexNum<unsigned int>*>(Value.AsObject()))
            return Number->GetValue();
    return Value.AsUInt32();
}

void StreamAudioObjectProperty(TPXObject& Owner, TBlockFilter* Filter, std::u16string_view Name) {
    TVAQPropertyRef Ref = Owner.FindProperty(Name, false);
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    if (Ref.IsValid() && PropertyIO != nullptr)
        PropertyIO->DoIOProperty(Ref.Get());
}

TValueRegister* AudioObjectIDRegisterOf(TPXObject& Owner) {
    return ProjectValueRegister(Owner.GetProject(), AudioIDBits::AudioIDRegisterNumber);
}

void MakeAudioObjectItemID(std::optional<TItemIDProvider>& Provider, TPXObject& Owner, const char16_t* SchemeName) {
    const TObjectIDSchema* Schema = FindNamedIDScheme(SchemeName);
    if (Schema == nullptr)
        return;
    IPXProject* Project = Owner.GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    Provider.emplace(&Owner, nullptr, Register, Schema, CachedCast<IIDSpace>(Owner.GetParent()));
    if (Register != nullptr)
        Provider->Register();
}

bool AssignAudioObjectItemID(TItemIDProvider* Provider, TPXObject& Owner) {
    if (Provider == nullptr)
        return false;
    const TObjectIDSchema& Schema = *Provider->GetSchema();
    const uint32_t Room = Schema.MaxID - Schema.MinID + 1;
    if (AudioObjectSiblingsInRange(Owner, Schema) < Room) {
        Provider->AssignNewID();
        const uint32_t ID = Provider->GetID();
        if (ID >= Schema.MinID && ID <= Schema.MaxID)
            return true;
    }
    ::VAQLog(0x2003, u"%s: no free id of the scheme \"%s\" is left; the object has none", Owner.GetClassName(),
             UnicodeString(Schema.Name));
    Provider->SetID(Schema.DefaultID);
    return false;
}

void ReleaseAudioObjectItemID(TItemIDProvider* Provider) {
    if (Provider != nullptr)
        Provider->Release(nullptr);
}

} // namespace Pxd_ns
