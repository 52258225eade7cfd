// IVAQProgramFacts: where the application layer reads the program path, user, host, process id and processor count.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <string>

namespace Vaqapp {

// Facts about the running program. The system's answers come from /proc/self/exe, the user
// database (by the real user id, never the environment), the host name, the process id and the
// processors this process may run on. Tests install their own answers.
class IVAQProgramFacts {
public:
    virtual ~IVAQProgramFacts() = default;
    // Full path of the program file (UTF-8); empty when it cannot be read.
    virtual std::string ProgramPath() = 0;
    // Login name of the real user; the user id in decimal when the user database has no entry.
    virtual UnicodeString UserName() = 0;
    virtual UnicodeString HostName() = 0;
    virtual uint32_t ProcessId() = 0;
    // At least 1.
    virtual uint32_t ProcessorCount() = 0;
    // The real user's display name: the user database's full-name field up to its first comma,
    // else the login name; empty when the user database has no entry.
    virtual UnicodeString DisplayName() { return UnicodeString(); }

    // How the look-up of the display name ended.
    enum class TLookup : uint8_t {
        Found,   // Name holds the display name
        TooLong, // the entry did not fit the largest buffer the look-up tries (1 MiB)
        NoEntry, // the user database has no entry for the real user id
        Failed,  // the look-up failed; Error holds the system's error number
    };
    struct TDisplayNameLookup {
        TLookup Outcome = TLookup::NoEntry;
        UnicodeString Name;
        int Error = 0;
    };
    // The display name with the look-up's outcome; by default built from DisplayName (found when
    // not empty).
    virtual TDisplayNameLookup LookupDisplayName() {
        TDisplayNameLookup Answer;
        Answer.Name = DisplayName();
        Answer.Outcome = Answer.Name.empty() ? TLookup::NoEntry : TLookup::Found;
        return Answer;
    }
};

// The display name of a user-database entry: the full-name field up to its first comma when that
// is not empty, else the login name; empty without either. A byte that does not belong to a valid
// UTF-8 sequence becomes U+FFFD.
UnicodeString DisplayNameOf(const char* fullName, const char* loginName);

// The facts now in use: the installed ones, else the system's.
IVAQProgramFacts& ProgramFacts();
// Installs facts (null: the system's again) and answers the ones installed before (null for the
// system's). The caller keeps the object alive while it is installed.
IVAQProgramFacts* SetProgramFacts(IVAQProgramFacts* facts) noexcept;

} // namespace Vaqapp
