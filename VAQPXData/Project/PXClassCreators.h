// The start and stop of the project classes: each model folder's creator rows (Register<Folder>Classes) entered into
// the class broker, and the listing of all rows.
#pragma once

#include "VAQData/Core/VAQClassInfo.h"
#include "VAQPXData/Base/PXClassRegistry.h"

#include <cstddef>
#include <span>

namespace Pxd_ns {

class TAudioID;
class TLogicID;
class TPotID;

// All rows of every folder, in the order of the class-id table.
std::span<const TPXCreatorRow> GetPXCreatorTable();

// The start of the project classes: builds the shared string types, registers the named data types,
// enters every built creator with its parameter preparer into the class broker under its class id (a
// class that another part registered before is left as it is), makes the process-wide empty ids and
// enters the project's interface rules. Counted: only the first call registers. A start that throws
// (a class id entered twice, an empty id, no create function) takes out what it entered, releases the
// types, leaves the count as it was and passes the exception on.
void RegisterProjectClasses();
// The stop: the last matching call releases the empty ids, removes what RegisterProjectClasses entered,
// frees the shared types and disconnects the value filters from the hardware database.
void UnregisterProjectClasses();
// Both in the form of the project-data service's class registration.
void PXClassesRegistration(bool Add);
bool ArePXClassesRegistered();

// The process-wide empty ids for editors and pickers, between the start and the stop (null outside):
// four logic ids of value 0 with the options 1, 7, 3 and 9 (index 0 to 3), one audio id of value 0
// with the flag word 2 and one pot id of value 0, none of them in a project.
TLogicID* GetEmptyLogicID(size_t Index) noexcept;
TAudioID* GetEmptyAudioID() noexcept;
TPotID* GetEmptyPotID() noexcept;

// Tests only: a row entered after the table by the next start (null: none).
void SetExtraPXCreatorRowForTesting(const TPXCreatorRow* Row, const Bo_ns::TVAQClassID* ID);

} // namespace Pxd_ns
