// TPXManagedRoot: the project root TPXProject as the project manager sees it, and the factory that makes it.
#pragma once

#include "VAQPXData/Intf/PXProjectManagerIntf.h"

#include <functional>
#include <memory>

namespace Pxd_ns {

class TPXProject;

class TPXManagedRoot : public IPXManagedProject {
public:
    // Runs the root's after-load procedures of a stage (1 fixing, 2 finalizing) in place of the
    // root's own run; without it the root runs them.
    using TStageRunner = std::function<void(TPXProject* Project, uint32_t Stage)>;

    TPXManagedRoot(uint32_t ID, IPXProjectManager* Manager, TStageRunner Runner = {});
    ~TPXManagedRoot() override;

    // The factory of the manager. The project classes must be registered (RegisterProjectClasses) while
    // projects are read.
    static TPXProjectFactory Factory(TStageRunner Runner = {});

    TPXProject* Root() noexcept { return FRoot.get(); }

    IPXProject* AsProject() override;
    Bo_ns::IBlockObject* AsBO() override;
    void SetNoIDCheck(bool Off) override;
    UnicodeString GetLabel() override;
    void SetLoadState(uint16_t State) override;
    uint16_t GetLoadState() override;
    void SetFileDataVersion(uint32_t Version) override;
    void SetStreamPurpose(uint16_t Purpose) override;
    uint16_t GetStreamPurpose() override;
    void EmptyUndoHistory() override;
    void SetUpNewProject() override;
    uint32_t GetHWDBChange() override;
    void ClearHWDBChange() override;
    void AddOwnAfterLoadProc() override;
    void ReInitAfterLoad() override;
    void RunAfterLoadProcs(uint32_t Stage) override;
    void UpdateHWFitting() override;
    bool ValidData() override;
    size_t CountResultInfos() override;
    std::vector<UnicodeString> FixData() override;
    uint32_t GetDeclinedHWInfoVersion() override;
    bool SetDeclinedHWInfoVersion(uint32_t Version) override;
    // The extra data has no resource-file manager yet: the flag is kept here.
    void SetFilesWithContent(bool On) override { FWithContent = On; }
    bool GetFilesWithContent() override { return FWithContent; }

private:
    std::unique_ptr<TPXProject> FRoot;
    TStageRunner FRunner;
    size_t FFixes = 0;
    bool FWithContent = false;
};

} // namespace Pxd_ns
