// Definitions of the named data types of the logic system, audio ids and XML-declared classes.
#include "VAQPXData/Base/NamedTypeDefs.h"

#include "VAQPXData/Base/PXClassIDs.h"

namespace Pxd_ns {

using Bo_ns::dtkObject;

TVAQLogicIDDef::TVAQLogicIDDef(uint32_t Param) noexcept
    : TBaseVAQDataTypeDef(&ClassID_TLogicID, dtkObject), FParam(Param) {}
TVAQLogicIDDef::~TVAQLogicIDDef() = default;

TVAQLogicProviderIDDef::TVAQLogicProviderIDDef(uint32_t DeviceScope, uint8_t Kind, uint16_t AddressCount,
                                               uint8_t Flag) noexcept
    : TBaseVAQDataTypeDef(&ClassID_TLogicProviderID, dtkObject),
      FDeviceScope(DeviceScope),
      FKind(Kind),
      FAddressCount(AddressCount),
      FFlag(Flag) {}
TVAQLogicProviderIDDef::~TVAQLogicProviderIDDef() = default;

TVAQPotIDDef::TVAQPotIDDef(uint32_t Kinds, const Bo_ns::IItemIDConverter* Converter) noexcept
    : TBaseVAQDataTypeDef(&ClassID_TPotID, dtkObject), FPotKinds(Kinds & ((1u << 26) - 1u)), FConverter(Converter) {}
TVAQPotIDDef::~TVAQPotIDDef() = default;

TVAQPotProviderIDDef::TVAQPotProviderIDDef(uint32_t Param1, uint32_t Param2) noexcept
    : TBaseVAQDataTypeDef(&ClassID_TPotProviderID, dtkObject), FParam1(Param1), FParam2(Param2) {}
TVAQPotProviderIDDef::~TVAQPotProviderIDDef() = default;

TVAQAudioIDDef::TVAQAudioIDDef() noexcept : TBaseVAQDataTypeDef(&ClassID_TAudioID, dtkObject) {}
TVAQAudioIDDef::~TVAQAudioIDDef() = default;

TVAQXMLObjectDef::TVAQXMLObjectDef(const Bo_ns::TVAQClassID* ClassID, const char16_t* ClassKey) noexcept
    : TBaseVAQDataTypeDef(ClassID, dtkObject), FClassKey(ClassKey) {}
TVAQXMLObjectDef::~TVAQXMLObjectDef() = default;

} // namespace Pxd_ns
