// TPXDeviceOperations: the project manager's operations on devices (new devices by kind, clones, duplicates, device
// files written, read and replaced, a device's wizard configuration as a project file, the text lists of ids and
// channels), one object the manager owns and calls.
#pragma once

#include "Platform/Streams.h"
#include "Platform/UnicodeString.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"

#include <cstdint>
#include <vector>

namespace Pxd_ns {

class IBaseDevice;
class TPXProjectManager;

// Each operation works on the manager's projects under the manager's lock, as the manager's function of the same
// name describes it (PXProjectManager.h).
class TPXDeviceOperations {
public:
    explicit TPXDeviceOperations(TPXProjectManager& Manager) noexcept : FManager(Manager) {}
    TPXDeviceOperations(const TPXDeviceOperations&) = delete;
    TPXDeviceOperations& operator=(const TPXDeviceOperations&) = delete;

    IBaseDevice* NewDevice(int32_t Kind, IPXManagedProject* Project = nullptr, TPXProgressCallback Progress = {});
    bool CanMakeDevice(int32_t Kind);
    IBaseDevice* DuplicateDevice(IBaseDevice* Device);
    bool AddCloneDevices(IBaseDevice* Draft, uint32_t Count);
    bool QueryDevices();
    bool ExportDevice(IBaseDevice* Device, Platform::TStream& Stream);
    bool ExportDevice(IBaseDevice* Device, const UnicodeString& FileName);
    bool ImportDevice(IBaseDevice* Device, const UnicodeString& FileName);
    bool ReplaceDevice(Platform::TStream& Stream, IBaseDevice* Device, bool Ask, const UnicodeString& Source,
                       int32_t Reserved, bool Uncompressed);
    bool ExportNAConfig(IBaseDevice* Device, const UnicodeString& FileName, uint8_t WizardMode);
    bool ExportDeviceIDs(const UnicodeString& FileName, bool Extended);
    bool ExportChannelList(const UnicodeString& FileName);

private:
    // Writes the bytes beside the file and renames them over it through the safe writer (a link,
    // folder, device, FIFO or read-only file at the name is refused); false with the reason logged.
    bool WriteFileAtomically(const UnicodeString& FileName, Platform::TMemoryStream& Data);
    // The lines as a text file (UTF-8, CR LF).
    bool WriteTextList(const UnicodeString& FileName, const std::vector<UnicodeString>& Lines);

    TPXProjectManager& FManager;
};

} // namespace Pxd_ns
