// TPXPlainProject: the least project root the manager can create, open and save (a label and two vectors of project
// objects that stream no values of their own), with the after-load procedures registered with it. The manager's
// tests use it; the program uses the project root through TPXManagedRoot.
#pragma once

#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"

#include <functional>
#include <map>

namespace Pxd_ns {

class TPXPlainProject : public TPXObject, public IPXProject, public IPXManagedProject {
public:
    static constexpr Bo_ns::TVAQClassID ClassID{
        0x7A61C0DE, 0x5E1F, 0x4C3A, {0x9B, 0x27, 0x40, 0x11, 0x6D, 0x2E, 0x88, 0x03}};

    explicit TPXPlainProject(uint32_t ID);
    ~TPXPlainProject() override;

    // Registers the classes the tree creates when it is read (once).
    static void RegisterClasses();
    // The factory of the manager.
    static TPXProjectFactory Factory();

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetLabel() override;

    // ---- IPXProject
    IPXObject* AsPXO() override { return this; }
    Bo_ns::IUndoManager* GetProjectUndoManager() override { return &FUndo; }
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override { return &FRecorder; }
    Bo_ns::IItemRegister* AsIR() override { return &FRegister; }
    Bo_ns::IObjectTagManager* GetTagManager() override { return nullptr; }
    IPXObject* GetProjectObject(uint32_t) override { return nullptr; }
    Bo_ns::TValueRegister* GetValueRegister(uint32_t Number) override { return Number == 4 ? &FStreamNames : nullptr; }
    uint32_t GetFileVersion() override { return FFileVersion; }

    // ---- IPXManagedProject
    IPXProject* AsProject() override { return this; }
    Bo_ns::IBlockObject* AsBO() override { return this; }
    void SetNoIDCheck(bool Off) override { FRegister.SetNoIDCheck(Off); }
    void SetLoadState(uint16_t State) override { FLoadState = State; }
    uint16_t GetLoadState() override { return FLoadState; }
    void SetFileDataVersion(uint32_t Version) override { FFileVersion = Version; }
    void EmptyUndoHistory() override { FUndo.DeleteHistory(); }
    uint32_t GetHWDBChange() override { return FHWDBChange; }
    void ClearHWDBChange() override { FHWDBChange = 0; }
    void AddOwnAfterLoadProc() override;
    void ReInitAfterLoad() override {}
    // Runs the procedures registered for the stage, in key order.
    void RunAfterLoadProcs(uint32_t Stage) override;
    void UpdateHWFitting() override {}
    bool ValidData() override { return TPXObject::ValidData(); }
    size_t CountResultInfos() override { return FResultInfos; }
    std::vector<UnicodeString> FixData() override;
    uint32_t GetDeclinedHWInfoVersion() override { return FDeclinedHWInfoVersion; }
    bool SetDeclinedHWInfoVersion(uint32_t Version) override;
    void SetFilesWithContent(bool On) override { FWithContent = On; }
    bool GetFilesWithContent() override { return FWithContent; }

    // Registers a procedure for the stages (bits 1 fixing, 2 finalizing) under the key; the first
    // registration of a key wins.
    void AddAfterLoadProc(uint32_t Key, uint32_t Stages, std::function<void()> Proc);
    void SetHWDBChange(uint32_t Version) noexcept { FHWDBChange = Version; }

    // Appends a location name or a history item with the label.
    IPXObject* AddLocation(const UnicodeString& Label) { return AddLabelled(FLocations, Label); }
    IPXObject* AddHistoryItem(const UnicodeString& Label) { return AddLabelled(FHistory, Label); }
    TPXObjectVec* Locations() noexcept { return FLocations; }
    TPXObjectVec* History() noexcept { return FHistory; }

private:
    static IPXObject* AddLabelled(TPXObjectVec* Vector, const UnicodeString& Label);

    struct TProc {
        uint32_t Stages;
        std::function<void()> Proc;
    };

    Bo_ns::TUndoManager FUndo;
    TPXUndoRecorder FRecorder;
    Bo_ns::TItemRegister FRegister;
    Bo_ns::TValueRegister FStreamNames;
    TPXObjectVec* FLocations = nullptr;
    TPXObjectVec* FHistory = nullptr;
    std::map<uint32_t, TProc> FProcs;
    uint16_t FLoadState = 0;
    uint32_t FFileVersion = 0;
    uint32_t FHWDBChange = 0;
    uint32_t FDeclinedHWInfoVersion = 1;
    size_t FResultInfos = 0;
    bool FWithContent = false;
};

} // namespace Pxd_ns
