// The worker count of the threads service: the cpu switch of the command line and the processor count.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Vaqsvc_threads {

// The fewest workers the service keeps; the most is kMaxWorkers (31).
constexpr uint32_t kMinWorkers = 2;

// The worker count for the program's arguments (without the program path): the value of the
// switch cpu ("-cpu 4", "-cpu:4", "-cpu4", "/CPU:4"; any case) read as a signed decimal 32-bit
// number, 1 when the value is missing or not such a number; without the switch the processor
// count. The result is taken as unsigned and clamped to 2..31, so a negative value gives 31.
uint32_t WorkerCountFromCommandLine(const std::vector<UnicodeString>& args, uint32_t processorCount);

// The program's arguments without the program path, as the service reads them: the process's
// own command line unless tests have installed others (nullopt: the process's own again).
std::vector<UnicodeString> ServiceCommandLine();
void SetServiceCommandLine(std::optional<std::vector<UnicodeString>> args);

} // namespace Vaqsvc_threads
