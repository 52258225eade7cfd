// What the device-file fuzz target and its seed writer share: the data layer and the project classes once per
// process, a project manager over real project roots, a fixed project with one console, and the project's bytes.
#pragma once

#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace devicefilefuzz {

// The project classes and a manager that shows no message boxes, for the life of one run.
class TDeviceFileSetting {
public:
    TDeviceFileSetting() {
        static const bool Started = (Bo_ns::InitVAQData(), Bo_ns::InitPropertyInfo(), true);
        (void)Started;
        Pxd_ns::RegisterProjectClasses();
        PreviousClock = Pxd_ns::SetPXModelClock(+[]() -> int64_t { return 0x5F000000; });
        Manager = std::make_unique<Pxd_ns::TPXProjectManager>(Pxd_ns::TPXManagedRoot::Factory());
        Manager->SetWriteDataVersion(0x0A020300);
        Manager->SetWriteTimeSource([] { return 0x5F000000u; });
        Manager->SetModeProvider([] { return 0u; });
        Manager->SetMessageHandler([](uint32_t, const UnicodeString&, std::u16string_view) { return 6; });
        // The saved file of the last input is this run's own: it is replaced.
        Manager->SetReplaceConfirmation([](const UnicodeString&) { return true; });
    }
    ~TDeviceFileSetting() {
        Manager.reset();
        Pxd_ns::SetPXModelClock(PreviousClock);
        Pxd_ns::UnregisterProjectClasses();
    }
    TDeviceFileSetting(const TDeviceFileSetting&) = delete;
    TDeviceFileSetting& operator=(const TDeviceFileSetting&) = delete;

    // A new project with one console of the label; null when it could not be made.
    Pxd_ns::TBaseDevice* NewProjectWithConsole(const char16_t* Label) {
        if (!Manager->NewProject(0))
            return nullptr;
        Root()->SetPropValue(u"ProjectID", UnicodeString(u"FUZZ"));
        auto* Console = dynamic_cast<Pxd_ns::TBaseDevice*>(Manager->NewDevice(7));
        if (Console != nullptr)
            Console->AsEditObject()->SetLabel(Label);
        return Console;
    }
    Pxd_ns::TPXProject* Root() {
        auto* Managed = dynamic_cast<Pxd_ns::TPXManagedRoot*>(Manager->GetActiveProject());
        return Managed != nullptr ? Managed->Root() : nullptr;
    }
    // The active project's tree as binary32 bytes with a fixed write time.
    std::vector<uint8_t> ProjectBytes() {
        Pxd_ns::InitProjectFileVersion();
        Bo_ns::TBlockFilterVersion Version = Bo_ns::ProjectFileVersion;
        Platform::TMemoryStream Stream;
        Bo_ns::TBinaryFilter32 Filter(&Stream, Bo_ns::bffNoJobs | Bo_ns::bffKeepWriteTime, &Version);
        Filter.GetWriteTime().SetValue(0x5F000000);
        Filter.Write(u"PROJECT", Root());
        const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
        return std::vector<uint8_t>(Data, Data + Stream.Size());
    }

    std::unique_ptr<Pxd_ns::TPXProjectManager> Manager;

private:
    Pxd_ns::TPXClock PreviousClock = nullptr;
};

} // namespace devicefilefuzz
