// Upgrade_10_3: the check of a project for data version 10.3 (input pools, PGM 1 logic, Master AUX sources) and the
// repairs of a device (aux bus numbers behind the program buses, PGM1 logic off, channel defaults moved).
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <string_view>

namespace Bo_ns {
class IItemID;
class IVAQPropertyManager;
class TVAQResultInfos;
} // namespace Bo_ns

namespace Pxd_ns {

class IBaseDevice;
class IPXProject;
class TAudioID;
class TLogicID;

// Free functions without state. A check answers true when it found no problem and reports every problem as a result
// message (data operation 4, severity 2) in the given list, or in the project's list when none is given. A null or
// non-console device passes every check and is left as it is by every repair.
namespace Upgrade_10_3 {

// The data operation of the check messages; the project check deletes them before it runs.
inline constexpr int32_t CheckDataOpType = 4;
// The undo captions of the three repairs.
inline constexpr const char16_t* AuxBusNrCaption = u"AUX-BusNr Move after PGM";
inline constexpr const char16_t* DeactivatePGM1Caption = u"Channel -> Deactivate PGM1 Logic";
inline constexpr const char16_t* MoveDefaultsCaption = u"PX103_Ch_MoveDfltParams";

// Runs the three device checks on every device of the project, all of them also after a failure.
bool CheckProject(IPXProject* Project, Bo_ns::TVAQResultInfos* Results);
// False when a fader channel refers to an input pool numbered above 1.
bool CheckInputPools(IBaseDevice* Device, Bo_ns::TVAQResultInfos* Results);
// False when anything refers to the "PGM 1" logic of one of the device's mixers.
bool CheckPGM1Logic(IBaseDevice* Device, Bo_ns::TVAQResultInfos* Results);
// False when anything refers to the device's Master AUX signals.
bool CheckAuxMasterSources(IBaseDevice* Device, Bo_ns::TVAQResultInfos* Results);

// The bus-number offset S: one more than the highest number of the device's program buses, 1 without any.
uint32_t GetBusNumberOffset(IBaseDevice* Device);
// Moves every aux bus number n to n + S (the references to it too) in one undo step; writes S. A bus whose new
// number would not fit into 8 bits keeps its number and is reported in the extra data's result list.
void AuxBusNrIncrement(IBaseDevice* Device, uint32_t& Offset);
// Sets "PGM1" of every fader channel to 0 in one undo step; false when an error stopped it (its text is logged).
bool DeactivatePGM1Logic(IBaseDevice* Device);
// Moves each mixer's channel defaults of the Aux/Bus control n to n + S in one undo step; what would pass 125 is
// lost and reported, and a default whose copy failed stays where it was and is reported.
void MoveChannelDefaultParams(IBaseDevice* Device);

// The main window's project check: deletes the check messages from the project's result list, checks the project
// into that list and keeps the answer in the project's "Ready_10_3".
bool RunProjectCheck(IPXProject* Project);

// The value object of the named property as item id, logic id or audio id; null when the property is missing or
// holds no such value.
Bo_ns::IItemID* GetItemIDProperty(Bo_ns::IVAQPropertyManager* Manager, std::u16string_view Name);
TLogicID* GetLogicIDProperty(Bo_ns::IVAQPropertyManager* Manager, std::u16string_view Name);
TAudioID* GetAudioIDProperty(Bo_ns::IVAQPropertyManager* Manager, std::u16string_view Name);

} // namespace Upgrade_10_3

} // namespace Pxd_ns
