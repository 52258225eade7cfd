// TAudioID: construction, copies and the edit-object label of an audio id.
#include "VAQPXData/Ids/AudioID.h"

#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"

namespace Pxd_ns {

TAudioID::TAudioID(Bo_ns::IBlockObject* Parent, Bo_ns::TValueRegister* Register, const UnicodeString& Name,
                   uint32_t Flags)
    : THexNumRegistered<unsigned int>(0, Parent, Register), IVAQClass(&ClassID_TAudioID), FName(Name), FFlags(Flags) {}

TAudioID::TAudioID(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo)
    : THexNumRegistered<unsigned int>(0, Parent, nullptr), IVAQClass(ClassInfo) {
    if (ClassInfo == nullptr)
        SetClassInfo(&ClassID_TAudioID);
}

Bo_ns::IVAQClass* TAudioID::Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Value = new TAudioID(Parent, ClassInfo);
    ClassInfo = Value->GetClassInfo();
    return static_cast<Bo_ns::IVAQClass*>(Value);
}

TAudioID::TAudioID(const TAudioID& Other)
    : THexNumRegistered<unsigned int>(Other),
      IVAQClass(Other),
      TVAQEditObject(Other),
      FName(Other.FName),
      FFlags(Other.FFlags),
      FProviderInfo(Other.FProviderInfo),
      FProviderAddr(Other.FProviderAddr),
      FSourceDeviceKind(Other.FSourceDeviceKind) {}

TAudioID& TAudioID::operator=(const TAudioID& Other) {
    Bo_ns::THexNum<unsigned int>::operator=(Other);
    FName = Other.FName;
    FFlags = Other.FFlags;
    FProviderInfo = Other.FProviderInfo;
    FProviderAddr = Other.FProviderAddr;
    FSourceDeviceKind = Other.FSourceDeviceKind;
    return *this;
}

TAudioID::~TAudioID() = default;

IBaseDevice* TAudioID::GetAudioDevice() {
    for (Bo_ns::IBlockObject* Up = GetParent(); Up != nullptr; Up = Up->GetParent()) {
        if (auto* Device = dynamic_cast<IBaseDevice*>(Up))
            return Device;
        if (auto* Object = dynamic_cast<IPXObject*>(Up))
            return Object->GetDevice();
    }
    return nullptr;
}

UnicodeString TAudioID::GetLabel() {
    UnicodeString Text;
    GetAsText(Text, false);
    return Text;
}

} // namespace Pxd_ns
