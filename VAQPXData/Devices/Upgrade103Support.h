// What the data-version 10.3 check and repairs share: the device's audio section and mixers, the owners of ids, the
// result lists and the bus numbers.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Identifiers/ResultInfo.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IItemIDProvider;
} // namespace Bo_ns

namespace Pxd_ns {

class IAudio;
class IBaseDevice;
class IPXObject;
class IPXProject;
class ISumBus;
class IVirtualMixer;
class TBaseDevice;

namespace Upgrade_10_3::Support {

// Log codes: the diagnostic lines at level DEBUG, failures at level ERROR.
inline constexpr uint32_t DebugLogCode = 0x2005;
inline constexpr uint32_t ErrorLogCode = 0x2002;

// The device as console with an audio section; null for any other device.
TBaseDevice* ConsoleOf(IBaseDevice* Device);
IAudio* AudioOf(IBaseDevice* Device);
// The device's virtual mixers in index order.
std::vector<IVirtualMixer*> MixersOf(IBaseDevice* Device);
IPXProject* ProjectOf(IBaseDevice* Device);
// The object itself or its nearest ancestor that is a project object; null when there is none.
IPXObject* NearestPXObject(Bo_ns::IBlockObject* Object);
// The display name of a project object, empty for none.
UnicodeString NameOf(IPXObject* Object);
// The given list, else the project's own.
Bo_ns::TVAQResultInfos* ResultsOrProject(Bo_ns::TVAQResultInfos* Results, IPXProject* Project);
// The result list of the project's extra data, else the project's own; null when neither exists.
Bo_ns::TVAQResultInfos* ExtraDataResults(IPXProject* Project);
// Appends a message about the object (none: no path) to the list; nothing without a list.
void AddMessage(Bo_ns::TVAQResultInfos* Results, int32_t DataOpType, uint8_t Severity, Bo_ns::IBlockObject* About,
                const UnicodeString& Text);
// The provider that the bus's "BusNumber" refers to, or null.
Bo_ns::IItemIDProvider* BusNumberProvider(ISumBus* Bus);
// The bus as project object (its name, its path), or null.
IPXObject* BusObject(ISumBus* Bus, Bo_ns::IBlockObject* Element);
// The sum buses of the bus type in vector order, each with its vector element.
std::vector<std::pair<ISumBus*, Bo_ns::IBlockObject*>> BusesOfType(IAudio* Audio, int32_t BusType);

// Runs the work inside one undo step of the device's project under the caption, the device saved first; without an
// undo manager the work runs alone. The step is closed also when the work throws.
void InDeviceUndoStep(TBaseDevice* Device, const char16_t* Caption, const std::function<void()>& Work);

} // namespace Upgrade_10_3::Support

} // namespace Pxd_ns
