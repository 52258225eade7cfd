// The parameter preparers of object-typed properties: run by the class broker when a property whose value is an id or
// an object of the project model is declared, they give the value's constructor its register, provider and options.
#pragma once

#include <cstdint>

namespace Bo_ns {
class IBlockObject;
class IVAQPropertyManager;
class TBaseVAQDataTypeDef;
class TVAQClassInfo;
} // namespace Bo_ns

namespace Pxd_ns {

// Every preparer takes (definition of the property's named type, the object that declares the
// property, the record that declares it when the class comes from XML or null, the value's class
// info) and replaces the class info's parameters. All answer true and report nothing: a register or
// provider that cannot be found is left empty.

// Audio ids: with no record the given parameters stay; otherwise [audio-id register (kind 2) of the
// owner's project, "Relation", "SubChannel" (8 bits, else 0), "Options" (else given parameter 3 when
// four were given, else 1)].
bool PrepareAudioIDParams(const Bo_ns::TBaseVAQDataTypeDef* Definition, Bo_ns::IBlockObject* Owner,
                          Bo_ns::IVAQPropertyManager* Source, Bo_ns::TVAQClassInfo* ClassInfo);
// Logic ids: [logic-id register (kind 1), "Relation", "Options" (else given parameter 2 when three
// were given, else the type's default options)].
bool PrepareLogicIDParams(const Bo_ns::TBaseVAQDataTypeDef* Definition, Bo_ns::IBlockObject* Owner,
                          Bo_ns::IVAQPropertyManager* Source, Bo_ns::TVAQClassInfo* ClassInfo);
// Pot ids: [pot-id register (kind 3), "Relation", the type's pot description (a pointer)].
bool PreparePotIDParams(const Bo_ns::TBaseVAQDataTypeDef* Definition, Bo_ns::IBlockObject* Owner,
                        Bo_ns::IVAQPropertyManager* Source, Bo_ns::TVAQClassInfo* ClassInfo);
// Logic provider ids: [the definition (a pointer)].
bool PrepareLogicProviderIDParams(const Bo_ns::TBaseVAQDataTypeDef* Definition, Bo_ns::IBlockObject* Owner,
                                  Bo_ns::IVAQPropertyManager* Source, Bo_ns::TVAQClassInfo* ClassInfo);
// Pot provider ids: [the type's first number, its second number].
bool PreparePotProviderIDParams(const Bo_ns::TBaseVAQDataTypeDef* Definition, Bo_ns::IBlockObject* Owner,
                                Bo_ns::IVAQPropertyManager* Source, Bo_ns::TVAQClassInfo* ClassInfo);
// Item ids and item-id bit sets: [item register, the definition, the provider the scheme number
// chooses (or empty), the initial id].
bool PrepareItemIDParams(const Bo_ns::TBaseVAQDataTypeDef* Definition, Bo_ns::IBlockObject* Owner,
                         Bo_ns::IVAQPropertyManager* Source, Bo_ns::TVAQClassInfo* ClassInfo);
// XML objects and colour references: [the definition (a pointer), "Value" text, "Index" text].
bool PrepareValueIndexParams(const Bo_ns::TBaseVAQDataTypeDef* Definition, Bo_ns::IBlockObject* Owner,
                             Bo_ns::IVAQPropertyManager* Source, Bo_ns::TVAQClassInfo* ClassInfo);
// The item-id provider of a TFT container: for an owner that is a TFT control the eight parameters
// of a provider of the scheme "Device TFT Container"; any other owner leaves the parameters as they
// are.
void PrepareTFTContainerProviderParams(Bo_ns::IBlockObject* Owner, Bo_ns::IVAQPropertyManager* Source,
                                       Bo_ns::TVAQClassInfo* ClassInfo);

// The scheme numbers whose providers PrepareItemIDParams looks for.
inline constexpr uint32_t HWFitterSchemeNumber = 4097;

} // namespace Pxd_ns
