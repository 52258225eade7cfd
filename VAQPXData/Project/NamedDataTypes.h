// The named data types of the project model: every type name a project property may be declared with, entered into
// the class broker's registry in a fixed order from one table.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"

#include <cstddef>
#include <string_view>

namespace Bo_ns {
class TVAQClassBroker;
class TObjectIDFilter;
} // namespace Bo_ns

namespace Pxd_ns {

// Enters every named data type into the process's class broker, gives the file database the file
// items' scheme (unless it has one), then adds the value filters that cache hardware-database lists
// as clients of the hardware database (when its port is set). A
// second call finds the types entered and changes nothing. Reports nothing.
void RegisterNamedDataTypes();
// The same with a broker of the caller's; only the first call for a broker enters the types and
// adds the clients.
void RegisterNamedDataTypes(Bo_ns::TVAQClassBroker& Broker);

// The names of the table, in the order they are entered.
size_t GetNamedDataTypeCount() noexcept;
std::u16string_view GetNamedDataTypeName(size_t Index) noexcept;

// The class registration sets the function that fills the construction parameters of the TFT
// container's id provider ("PX5_TFT_CONTAINER_IDPROVIDER"); until then the provider gets none.
void SetTFTContainerProviderParamBuilder(Bo_ns::TItemIDProviderParamBuilder Builder) noexcept;
Bo_ns::TItemIDProviderParamBuilder GetTFTContainerProviderParamBuilder() noexcept;

} // namespace Pxd_ns
