// The sub-projects of the project manager: complete projects read from a stream and kept until the caller discards
// them.
#include "VAQPXData/Project/PXProjectManagerImpl.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQUtil/VAQFileKinds.h"

namespace Pxd_ns {

using namespace Bo_ns;

uint32_t TPXProjectManager::NextSubProjectID() {
    uint32_t Candidate = BID_SubProject_First;
    if (FSubProjects.empty())
        return Candidate;
    for (IPXManagedProject* Sub : FSubProjects) {
        const uint32_t ID = Sub->AsBO()->GetID();
        if (ID > Candidate)
            return Candidate;
        Candidate = ID + 1;
    }
    return Candidate + 1;
}

IPXManagedProject* TPXProjectManager::CreateSubProject() {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TPXProjectManager::CreateSubProject");
    std::unique_ptr<IPXManagedProject> Project = FFactory(NextSubProjectID(), this);
    if (!Project)
        return nullptr;
    IPXManagedProject* Raw = Project.release();
    FSubProjects.insert(Raw);
    return Raw;
}

void TPXProjectManager::DiscardOpenSubProject(IPXManagedProject*& Project) {
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TPXProjectManager::DiscardOpenSubProject");
    if (Project == nullptr)
        return;
    // The set is ordered by id: a foreign project with the same id must not stand for the one held.
    auto It = FSubProjects.find(Project);
    if (It == FSubProjects.end() || *It != Project)
        return;
    FSubProjects.erase(It);
    delete Project;
    Project = nullptr;
}

IPXManagedProject* TPXProjectManager::OpenSubProject(Platform::TStream* Stream, TPXProgressCallback Progress) {
    if (Stream == nullptr)
        return nullptr;
    const int32_t Kind = Vaqutil_ns::GetFileKindOfStream(*Stream);
    if (Kind != 17) {
        VAQLog(LogWarning, u"Failed to open project from a given datastream. The TYPE(%s) is not supported!",
               Vaqutil_ns::Vaqfiletypes[Kind]);
        return nullptr;
    }
    Vaqutil_ns::TBAutoLock Lock(&FLock, 1, "TPXProjectManager::OpenSubProject");
    // An outer open goes on after this one: its flag is restored, not cleared.
    const bool OuterOpen = FOpenInProgress;
    FOpenInProgress = true;
    IPXManagedProject* Sub = nullptr;
    const uint32_t Selected = FHWDB != nullptr ? FHWDB->GetSelectedVersion() : 0;
    IPXManagedProject* Result = nullptr;
    try {
        Sub = CreateSubProject();
        if (Sub != nullptr) {
            // The caller's stream is read into memory: its header is rewritten for the sub-project's id.
            const int64_t Size = Stream->Size();
            if (Size < 0 || Size > MaxProjectFileSize)
                throw Platform::Exception(u"The stream is too large");
            TVAQMemoryStream Copy(0x10000);
            Copy.SetSizeForOverwrite(Size); // read whole below, or dropped with the exception
            const int64_t Position = Stream->Position();
            Stream->SetPosition(0);
            Stream->ReadBuffer(Copy.Memory(), Size);
            Stream->SetPosition(Position);
            Copy.SetPosition(0);
            TOpenRead Read;
            Sub->SetNoIDCheck(true);
            ReadProjectStream(Copy, Sub, u"VP9", 0x42, OuterOpen ? FOpenProgress : Progress, Read);
            if (Read.Result == bfrCRCFailed && Read.VersionText.empty()) {
                DiscardOpenSubProject(Sub);
            } else if (Read.Result < bfrFirstError) {
                if (Read.Result == bfrMissing)
                    Show(0xa1020002, u"");
                Result = Sub;
            } else {
                Show(0xa1020001, u"", Read.VersionText);
                ReportOpenError(Read.Result, Read.FileVersion, Read.LowestSoftwareVersion, Read.ErrorText);
                VAQLog(LogWarning, u"Failed to load project from stream, type(%s) IOError: %s", u"VP9", Read.ErrorText);
                DiscardOpenSubProject(Sub);
            }
        }
    } catch (...) {
        VAQLog(LogError, u"Any exception occured on subproject read!");
        if (Sub != nullptr)
            DiscardOpenSubProject(Sub);
        Result = nullptr;
    }
    if (FHWDB != nullptr && FHWDB->GetSelectedVersion() != Selected)
        FHWDB->SelectVersion(Selected);
    FOpenInProgress = OuterOpen;
    return Result;
}

} // namespace Pxd_ns
