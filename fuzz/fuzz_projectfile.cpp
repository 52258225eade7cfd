// The fuzz target of project files: any bytes, as a file, are opened through the project manager (begin, then finish
// or discard) with the model's own passes, once as they are and once with a matching checksum. A project that opens
// is saved into a temporary folder and must open again.
#include "Plexor/PlexorPorts.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQChecksum.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// A folder of this process for the saves, removed when the process ends.
const std::filesystem::path& SaveFolder() {
    static const std::filesystem::path Folder = [] {
        char Template[] = "/tmp/vaq-fuzz-projectfile-XXXXXX";
        if (::mkdtemp(Template) == nullptr)
            std::abort();
        return std::filesystem::path(Template);
    }();
    static const struct TRemove {
        ~TRemove() {
            std::error_code Ec;
            std::filesystem::remove_all(SaveFolder(), Ec);
        }
    } Remove;
    return Folder;
}

struct TParts {
    TParts() {
        Bo_ns::InitPropertyInfo();
        Bo_ns::TVAQClassBroker& Broker = *Bo_ns::GetClassBroker();
        if (!Broker.IsRegistered(&Bo_ns::ClassID_TBVarString2))
            Broker.Register(&Bo_ns::ClassID_TBVarString2, &Bo_ns::TBVarString2::Create, "Bo_ns::TBVarString2",
                            &Bo_ns::TBVarString2::TypeHook);
        if (!Broker.IsRegistered(&Bo_ns::ClassID_TObjectTag))
            Bo_ns::RegisterObjectTagClasses(Broker);
        Pxd_ns::RegisterProjectClasses();
        // The model's ports as the program sets them: the open validates, fixes and resolves for real.
        Plexor_ns::SetModelPorts();
        Pxd_ns::SetPXModelClock([]() -> int64_t { return 0x65000000; });
    }
    ~TParts() {
        Plexor_ns::ClearModelPorts();
        Pxd_ns::UnregisterProjectClasses();
        Bo_ns::DeinitPropertyInfo();
    }
};

// The project classes once per process: registering and dropping them for every input cost more than most opens.
void SetUpOnce() {
    static const TParts Parts;
}

std::unique_ptr<Pxd_ns::TPXProjectManager> MakeManager() {
    auto Manager = std::make_unique<Pxd_ns::TPXProjectManager>(Pxd_ns::TPXManagedRoot::Factory());
    Manager->SetWriteDataVersion(0x0A020300);
    Manager->SetMessageHandler([](uint32_t, const UnicodeString&, std::u16string_view) { return 0; });
    // The saved file of the last input is this run's own: it is replaced.
    Manager->SetReplaceConfirmation([](const UnicodeString&) { return true; });
    Manager->SetModeProvider([] { return 0u; });
    Manager->SetRecoveryFolder(UnicodeString::FromUtf8((SaveFolder() / "recovery").string()));
    return Manager;
}

bool OpenFile(Pxd_ns::TPXProjectManager& Manager, const UnicodeString& Path) {
    if (!Manager.BeginOpenProject(Path, nullptr)) {
        Manager.DiscardOpenProject();
        return false;
    }
    Manager.FinishOpenProject(0);
    return Manager.GetLastError().empty() && !Manager.IsOpenInProgress() && Manager.GetActiveProject() != nullptr;
}

// Opens the bytes as a project file through a memory file.
void OpenBytes(const uint8_t* Data, size_t Size) {
    const int Fd = ::memfd_create("project", MFD_CLOEXEC);
    if (Fd < 0)
        return;
    size_t Done = 0;
    while (Done < Size) {
        const ssize_t Written = ::write(Fd, Data + Done, Size - Done);
        if (Written <= 0) {
            ::close(Fd);
            return;
        }
        Done += static_cast<size_t>(Written);
    }
    const UnicodeString Path = UnicodeString::FromUtf8("/proc/self/fd/" + std::to_string(Fd));
    {
        auto Manager = MakeManager();
        if (OpenFile(*Manager, Path)) {
            const UnicodeString Saved = UnicodeString::FromUtf8((SaveFolder() / "saved.vp10").string());
            if (!Manager->SaveProject(Saved, false, true, false, nullptr)) {
                std::fprintf(stderr, "an opened project could not be saved: %s\n",
                             Manager->GetLastError().ToUtf8().c_str());
                std::abort();
            }
            auto Again = MakeManager();
            if (!OpenFile(*Again, Saved)) {
                std::fprintf(stderr, "a saved project does not open again: %s\n",
                             Again->GetLastError().ToUtf8().c_str());
                std::abort();
            }
        }
    }
    ::close(Fd);
}

} // namespace

// libFuzzer sets up before the first input, so that its leak check of an input sees none of the set-up.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpOnce();
    (void)SaveFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    SetUpOnce();
    (void)SaveFolder();
    OpenBytes(Data, Size);
    // The same bytes with a matching checksum trailer, so that changes reach the reader; bytes whose trailer
    // already matches were opened just now, and each open costs a new project root.
    if (Size >= 36) {
        std::vector<uint8_t> Fixed(Data, Data + Size);
        const uint32_t Crc = Vaqutil_ns::Crc32Buffer(Fixed.data(), Size - 4);
        for (int I = 0; I < 4; ++I)
            Fixed[Size - 4 + I] = static_cast<uint8_t>(Crc >> (24 - 8 * I));
        if (!std::equal(Fixed.begin(), Fixed.end(), Data))
            OpenBytes(Fixed.data(), Fixed.size());
    }
    return 0;
}
