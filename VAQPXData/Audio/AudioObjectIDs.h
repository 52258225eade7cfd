// What a device's pools, switchable inserts and fixed processing chains share: their item ids (made in the owner's
// list, taken within the scheme's range and given back) and their typed properties.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Properties/VAQPropertyInfo.h"

#include <cstdint>
#include <string_view>

#include <optional>

namespace Bo_ns {
class TBlockFilter;
class TValueRegister;
class TVAQPropertyData;
} // namespace Bo_ns

namespace Pxd_ns {

class TPXObject;

// The named data type bound to the owner when it is registered, else the plain type (a bare model).
Bo_ns::ttyp AudioObjectTypeOf(TPXObject& Owner, const char16_t* TypeName, const Bo_ns::ttyp& Plain);
// The number a property value stands for: an integer, or the number of an id value.
uint32_t AudioObjectNumberOf(const Bo_ns::TVAQPropertyData& Value);
// Streams the one named property of the owner through the filter; nothing when it has none.
void StreamAudioObjectProperty(TPXObject& Owner, Bo_ns::TBlockFilter* Filter, std::u16string_view Name);
// The register of the audio ids of the owner's project; null without a project.
Bo_ns::TValueRegister* AudioObjectIDRegisterOf(TPXObject& Owner);

// Makes the owner's provider of its block id in the named scheme, the list that holds the owner being
// the space the id is chosen in; none when the scheme is not known. Active when the owner has a
// project with an item register.
void MakeAudioObjectItemID(std::optional<Bo_ns::TItemIDProvider>& Provider, TPXObject& Owner,
                           const char16_t* SchemeName);
// A fresh id of the scheme. When the owner's list leaves no id of the scheme's range free, the owner
// gets none (the scheme's default) and false is answered, with a log line.
bool AssignAudioObjectItemID(Bo_ns::TItemIDProvider* Provider, TPXObject& Owner);
// Gives the id back: the references to it take the scheme's default.
void ReleaseAudioObjectItemID(Bo_ns::TItemIDProvider* Provider);

} // namespace Pxd_ns
