// Putting the communication server in place: what the client asks of the computer to write, register, count and
// stop the server program, the errors of the install and update sequence, and the provisioner of this system,
// which does none of it.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {
class TStream;
}

namespace VaqNetDevice_ns {

// File name of the server program.
inline constexpr const char16_t* CSExecutableName = u"VAQCS.exe";

// Where the server program may be written, tried in this order; -1 as a fallback: none.
enum CSPathToInstallType : int32_t {
    csi_RegLocalSeverV4 = 0,
    csi_AppDirectory = 1,
    csi_EnvTempDir = 2,
};
UnicodeString CSPathToInstallTypeName(int32_t Method);

// One running instance of the server program.
struct TCSInstance {
    UnicodeString Path;
    uint32_t ProcessID = 0;
};

// Answers of ReadRegisteredPath.
enum : int32_t {
    csrRead = 0,     // the registration was read (its value may be empty)
    csrUnopened = 1, // it exists but cannot be opened for reading
    csrMissing = 2,  // there is none
};

// What the install and update sequence asks of the computer. A provisioner writes the server program only into a
// folder that belongs to the program's own installation and that the user cannot write, never into the temporary
// folder; it starts nothing elevated.
class ICSProvisioner {
public:
    virtual ~ICSProvisioner() = default;
    // Writes the content (from its position to its end) as the program file at the path; false with a reason.
    virtual bool WriteExecutable(const UnicodeString& Path, Platform::TStream& Content, UnicodeString& Error) = 0;
    // Registers the program at the path as the server ("/regserver") and waits until that has ended.
    virtual bool RegisterServer(const UnicodeString& Path) = 0;
    // The running instances of the server program; with a list, each instance's path and process id appended.
    virtual int32_t CountRunningInstances(std::vector<TCSInstance>* List) = 0;
    // Asks the instance to close, waits up to the time-out and, with terminate, ends it; true when it ended.
    virtual bool CloseInstance(uint32_t ProcessID, int32_t TimeoutMs, bool Terminate) = 0;
    // The path under which the server is registered (csrRead, csrUnopened, csrMissing).
    virtual int32_t ReadRegisteredPath(UnicodeString& Value) = 0;
    // Whether a file may be written into the folder of the path.
    virtual bool CanWriteDirectory(const UnicodeString& Path) = 0;
    // The program's own file and the temporary folder (with its trailing separator).
    virtual UnicodeString GetProgramFileName() = 0;
    virtual UnicodeString GetTempDirectory() = 0;
};

// The provisioner of this system: the server program is not carried, so nothing is written, registered, counted,
// started or closed, and no folder counts as writable.
class TCSUnsupportedProvisioner : public ICSProvisioner {
public:
    bool WriteExecutable(const UnicodeString& Path, Platform::TStream& Content, UnicodeString& Error) override;
    bool RegisterServer(const UnicodeString& Path) override;
    int32_t CountRunningInstances(std::vector<TCSInstance>* List) override;
    bool CloseInstance(uint32_t ProcessID, int32_t TimeoutMs, bool Terminate) override;
    int32_t ReadRegisteredPath(UnicodeString& Value) override;
    bool CanWriteDirectory(const UnicodeString& Path) override;
    UnicodeString GetProgramFileName() override;
    UnicodeString GetTempDirectory() override;
};

// Errors of the install and update sequence.
class EVAQCSError : public std::runtime_error {
public:
    explicit EVAQCSError(const std::string& Message) : std::runtime_error(Message) {}
};
// Use of a server interface failed.
class EVAQCSErrCom : public EVAQCSError {
public:
    using EVAQCSError::EVAQCSError;
};
// The update failed.
class EVAQCSUpdateErr : public EVAQCSError {
public:
    using EVAQCSError::EVAQCSError;
};
// The server is still too old after an update.
class EVAQCSUpdateVersionErr : public EVAQCSError {
public:
    using EVAQCSError::EVAQCSError;
};
// There is no installer service to take the server program from.
class EVAQCSUpdateErrInstRunnig : public EVAQCSError {
public:
    using EVAQCSError::EVAQCSError;
};

} // namespace VaqNetDevice_ns
