// Writes the sample project through the project manager: a new project with a title, location names and a diary
// entry, saved with a fixed model clock.
#include "Plexor/PlexorPorts.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Project/LocationName.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQUtil/VAQSafeFile.h"
#include "VAQUtil/VAQVersionData.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_project <file>\n");
        return 2;
    }
    // Only a regular file's name, or a new one: the save would put its files beside anything else
    // (a device such as /dev/null gets a ".vp9" file, a lock file and a backup folder next to it).
    if (const std::string Problem = Vaqutil_ns::CheckOutputTarget(argv[1], {}); !Problem.empty()) {
        std::fprintf(stderr, "The sample project could not be written to \"%s\": %s\n", argv[1], Problem.c_str());
        return 1;
    }
    Bo_ns::InitPropertyInfo();
    Pxd_ns::RegisterProjectClasses();
    // The model's ports as the program sets them.
    Plexor_ns::SetModelPorts();
    // The string values and the object tags of the documentation data.
    Bo_ns::TVAQClassBroker& Broker = *Bo_ns::GetClassBroker();
    if (!Broker.IsRegistered(&Bo_ns::ClassID_TBVarString2))
        Broker.Register(&Bo_ns::ClassID_TBVarString2, &Bo_ns::TBVarString2::Create, "Bo_ns::TBVarString2",
                        &Bo_ns::TBVarString2::TypeHook);
    if (!Broker.IsRegistered(&Bo_ns::ClassID_TObjectTag))
        Bo_ns::RegisterObjectTagClasses(Broker);
    Pxd_ns::SetPXModelClock([]() -> int64_t { return 0x65000000; });
    int Result = 0;
    {
        Pxd_ns::TPXProjectManager Manager(Pxd_ns::TPXManagedRoot::Factory());
        // The data version the program writes: its own version.
        Vaqutil_ns::TFixedFileInfo Info{};
        if (!Vaqutil_ns::QueryFixedFileInfo(Vaqutil_ns::ProgramVersionData(), Info))
            return 1;
        Manager.SetWriteDataVersion(Vaqutil_ns::PackFileVersion(Info));
        Manager.SetMessageHandler([](uint32_t, const UnicodeString& Text, std::u16string_view) {
            std::fprintf(stderr, "%s\n", Text.ToUtf8().c_str());
            return 0;
        });
        // The file the command names is this tool's output: an older sample there is replaced.
        Manager.SetReplaceConfirmation([](const UnicodeString&) { return true; });
        Manager.NewProject(0);
        Pxd_ns::TPXProject* Project = dynamic_cast<Pxd_ns::TPXManagedRoot*>(Manager.GetActiveProject())->Root();
        Project->SetPropValue(u"Title", UnicodeString(u"Sample"));
        for (const char16_t* Name : {u"Studio 1", u"Studio 2", u"Control Room", u"Outside Broadcast"})
            if (auto* Location =
                    dynamic_cast<Pxd_ns::TLocationName*>(Project->GetLocationNames()->Add(Bo_ns::InvalidIndex)))
                Location->SetLabel(Name);
        Project->AddHistoryMessage(u"Created as the sample project", false);
        if (!Manager.SaveProject(UnicodeString::FromUtf8(argv[1]), false, true, false, nullptr)) {
            std::fprintf(stderr, "The sample project could not be written: %s\n",
                         Manager.GetLastError().ToUtf8().c_str());
            Result = 1;
        }
    }
    Plexor_ns::ClearModelPorts();
    Pxd_ns::UnregisterProjectClasses();
    Bo_ns::DeinitPropertyInfo();
    return Result;
}
