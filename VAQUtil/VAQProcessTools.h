// Process tools: running instances of our components, closing a process, loaded modules, checked posts.
#pragma once

#include "Platform/Messages.h"
#include "Platform/Processes.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vaqutil_ns {

// One process found by the counts: its path or file name, and its process id.
struct TVAQProcessListItem {
    UnicodeString text;
    uint32_t processId = 0;
};
// Found processes; the counts append to it and never clear it.
using TVAQProcessList = std::vector<TVAQProcessListItem>;

class TVAQProcessInfo {
public:
    // Counts the running instances of one of our components, given by its path or, without a
    // folder, by its file name beside the own program. A process counts only when it belongs to
    // the own user and its executable resolves to that same file; with contains, any executable
    // in the component's folder whose file name contains the component's file name counts.
    // Matches are appended to list (resolved path and id). Answers -1 when the process list
    // cannot be read.
    static int32_t CountRunningInstances(const UnicodeString& name, TVAQProcessList* list, bool contains);

    // Counts again about every 100 ms until at most allowed instances run or timeoutMs (0: count
    // once) has passed; with pump, the calling thread's pending messages are processed between
    // the counts. Answers the last count.
    static int32_t WaitCountRunningInstances(const UnicodeString& name, int32_t allowed, uint32_t timeoutMs, bool pump);

    // Asks a process of the own user to close and waits up to timeoutMs (negative: no limit);
    // with terminate, a process that has not ended then is terminated and waited for once more.
    // Answers true when the process ended: without terminate only when it ended on the request.
    static bool Close(uint32_t processId, int32_t timeoutMs, bool terminate);

    // Counts the processes that have the file mapped (an executable or a loaded library);
    // appends their executable file names to list. A file that does not exist gives 0.
    static int32_t CountModuleLoaded(const UnicodeString& modulePath, TVAQProcessList* list);

    // The file an instance of the named component runs from (see CountRunningInstances); empty
    // for an empty name.
    static std::string ComponentPath(const UnicodeString& name);

    // The matching step of CountRunningInstances over a given process list: processes of user
    // uid whose executable is componentPath (or, with contains, lies in its folder and contains
    // its file name). name is only logged.
    static int32_t CountMatches(const std::vector<Platform::TProcessEntry>& processes, const UnicodeString& name,
                                const std::string& componentPath, uint32_t uid, bool contains, TVAQProcessList* list);
};

// Message counts by message id, and those counts by window, each in ascending order of its key.
using TMsgCntMap = std::map<uint32_t, uint32_t>;
using TWndMsgCntMap = std::map<HWND, TMsgCntMap>;

// Posts the message. A failure is logged with the caller text and the owner thread; while the
// owner's queue stays full only its first failed post is logged, and on the main thread that log
// is followed by a dump of the main thread's queue: its messages counted by window and message id
// (TWndMsgCntMap). Answers 1, or 0 on failure; the messages already queued are never touched.
int PostMessageChecked(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, const char16_t* caller);

// Names the calling thread for debuggers; a null name does nothing.
void SetThreadName(const char* name);

// 1 when the own process runs as the super-user (effective user id 0), else 0.
int TokenIsElevated();

// True when a variable of that name is set, also to the empty text; false for a null name.
bool EnvironmentVariableExists(const char16_t* name);

} // namespace Vaqutil_ns
