// The fuzz target of device files: any bytes are read over the console of a fixed project without a question. A
// refused file leaves the project's bytes as they were; a taken one gives a project that saves and opens again.
#include "fuzz/DeviceFileFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <unistd.h>

namespace {

// The classes, the manager and the fixed project with its bytes, kept for the whole process; an input that the
// console takes changes the project, which is then made again before the next input.
struct TFixture {
    devicefilefuzz::TDeviceFileSetting Setting;
    Pxd_ns::TBaseDevice* Console = nullptr;
    std::vector<uint8_t> Before;

    TFixture() { Make(); }
    void Make() {
        Console = Setting.NewProjectWithConsole(u"Fuzz Desk");
        if (Console == nullptr) {
            std::fprintf(stderr, "the fixed project could not be made\n");
            std::abort();
        }
        Before = Setting.ProjectBytes();
    }
};

TFixture& Fixture() {
    static TFixture Kept;
    return Kept;
}

} // namespace

// libFuzzer sets up before the first input, so that its leak check of an input sees none of the set-up.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)Fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TFixture& Fixed = Fixture();
    devicefilefuzz::TDeviceFileSetting& Setting = Fixed.Setting;
    Platform::TMemoryStream Stream;
    if (Size > 0)
        Stream.Write(Data, static_cast<int64_t>(Size));
    Stream.SetPosition(0);
    bool Replaced = false;
    try {
        Replaced = Setting.Manager->ReplaceDevice(Stream, Fixed.Console, false, UnicodeString(), 0, false);
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "the replacement threw: %s\n", Error.what());
        std::abort();
    }
    if (Setting.Manager->IsOpenInProgress() || Setting.Manager->GetTempProject() != nullptr) {
        std::fprintf(stderr, "the replacement left an open in progress\n");
        std::abort();
    }
    if (!Replaced) {
        if (Setting.ProjectBytes() != Fixed.Before) {
            std::fprintf(stderr, "a refused device file changed the project\n");
            std::abort();
        }
        return 0;
    }
    const std::filesystem::path File =
        std::filesystem::temp_directory_path() / ("fuzz-device-file-" + std::to_string(::getpid()) + ".vp10");
    const UnicodeString Name = UnicodeString::FromUtf8(File.string());
    const bool Saved = Setting.Manager->SaveProject(Name, true, true, false, nullptr);
    const bool Opened = Saved && Setting.Manager->BeginOpenProject(Name, nullptr);
    if (Opened)
        Setting.Manager->FinishOpenProject(0);
    else
        Setting.Manager->DiscardOpenProject();
    std::error_code Ec;
    std::filesystem::remove(File, Ec);
    if (!Saved || !Opened) {
        std::fprintf(stderr, "a project that took the device file does not save and open again\n");
        std::abort();
    }
    // The next input starts from the fixed project again.
    Fixed.Make();
    return 0;
}
