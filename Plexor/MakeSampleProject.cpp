// Writes the sample project through the project manager: a new project with a label, location names and history
// items, saved with a fixed write time so that every build writes the same bytes.
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQPXData/PXPlainProject.h"
#include "VAQPXData/PXProjectManager.h"
#include "VAQUtil/VAQVersionData.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_project <file>\n");
        return 2;
    }
    Bo_ns::InitPropertyInfo();
    int Result = 0;
    {
        Pxd_ns::TPXProjectManager Manager(Pxd_ns::TPXPlainProject::Factory());
        // The data version the program writes: its own version.
        Vaqutil_ns::TFixedFileInfo Info{};
        if (!Vaqutil_ns::QueryFixedFileInfo(Vaqutil_ns::ProgramVersionData(), Info))
            return 1;
        Manager.SetWriteDataVersion(Vaqutil_ns::PackFileVersion(Info));
        Manager.SetWriteTimeSource([] { return 0x65000000u; });
        Manager.SetMessageHandler([](uint32_t, const UnicodeString& Text, std::u16string_view) {
            std::fprintf(stderr, "%s\n", Text.ToUtf8().c_str());
            return 0;
        });
        Manager.NewProject(0);
        auto* Project = dynamic_cast<Pxd_ns::TPXPlainProject*>(Manager.GetActiveProject());
        Project->GetOwnLabel().SetText(u"Sample");
        for (const char16_t* Name : {u"Studio 1", u"Studio 2", u"Control Room", u"Outside Broadcast"})
            Project->AddLocation(Name);
        Project->AddHistoryItem(u"Created as the sample project");
        if (!Manager.SaveProject(UnicodeString::FromUtf8(argv[1]), false, true, false, nullptr)) {
            std::fprintf(stderr, "The sample project could not be written: %s\n", Manager.GetLastError().ToUtf8().c_str());
            Result = 1;
        }
    }
    Bo_ns::DeinitPropertyInfo();
    return Result;
}
