// The folder of the log files: where it lies, and the checks that keep it out of other users' hands.
#pragma once

#include <string>
#include <sys/types.h>

namespace Vaqinfo_ns {

// Where the log files go, from the values of $VAQ_LOG_DIR, $XDG_STATE_HOME, the home folder and
// $XDG_RUNTIME_DIR (null or empty when unknown): the log folder; else <state>/vaq when the state
// folder is absolute (a relative one is ignored, as the XDG rules say); else
// <home>/.local/state/vaq; with no home known, <runtime>/vaq when absolute; else /tmp/vaq-<uid>,
// a folder of this user's own, never one shared by all.
std::string LogDirectoryFrom(const char* logDir, const char* stateHome, const char* home, const char* runtimeDir,
                             uid_t uid);
// The same from the environment; the home folder is $HOME, else the user's entry in the system.
std::string DefaultLogDirectory();

// Makes the folder with the missing folders above it (mode 0700) and checks that it is a folder
// (a link of the user's own to one counts) owned by the user and not writable by others. Empty when
// it may hold the logs, else the reason ("not a folder", "a link of another user", "writable by
// other users", the system's text without a capital, ...).
std::string PrepareLogFolder(const std::string& dir);

// The system's text of an error ("no such file or directory"), without the capital that would set it
// apart from the other reasons.
std::string SystemReason(int error);

// Opens a log or dump file for appending without following a link at its name: an existing file
// is used only when it is a regular file of the user's own; a new one is created exclusively
// (mode 0600) and starts with the UTF-8 byte-order mark. -1 with errno set on failure (ELOOP for a
// link, EPERM for a file of another user, EINVAL for what is no regular file). Signal-safe.
int OpenLogFileForAppend(const char* path) noexcept;

} // namespace Vaqinfo_ns
