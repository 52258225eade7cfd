// TPXProject: the root object of one project, with its device lists, project-wide data, diary, location names, undo
// manager, item register and value registers; TBaseDevices, the vector of the project's devices.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQData/Identifiers/ValueRegister.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/IndexedStrings.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/GlobalIDProvider.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Project/AfterLoadInbox.h"
#include "VAQPXData/Project/PXPotProviders.h"
#include "VAQPXData/Project/ProjectData.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <type_traits>

namespace Bo_ns {
class TBlockFilterRefExport;
class TObjectsList;
class TVAQResultInfos;
class IVAQResultInfos;
} // namespace Bo_ns

namespace Pxd_ns {

class TPXHistory;
class IPXProjectManager;

// The project's base devices; its readers are told that it holds devices.
class TBaseDevices : public TPXDeviceVec {
public:
    TBaseDevices(Bo_ns::IBlockObject* Parent, uint32_t ID, const char16_t* ElementName);
    bool QueryFlag() override { return true; }
    // A device is in the list once: a device enters the project's list of all devices when it is made, and an entry
    // asked for again is the one it has.
    Bo_ns::IBlockObject* InsertElem(uint32_t Index, Bo_ns::IBlockObject* Element, bool SetParent) override;
};

// Location names of an older file format: indexed texts of up to 32 characters.
using TOldLocationNames = Bo_ns::TBVVector<Bo_ns::TIBString<uint32_t, 32>>;

// Stage bits of the after-load procedures.
enum : uint32_t {
    plsFixing = 1,
    plsFinalize = 2,
};

// The key of the conversion of location names of older files, and the data version below which it
// runs.
inline constexpr uint32_t LocationNamesConversionKey = 0x07630000;

class TPXProject;

// A procedure that runs after loading: a plain function of the project, or a function bound to an
// object (Bind<&T::Member>(Object) calls Object->Member(Project)). Two are the same procedure when
// code and object are the same.
class TALProc {
public:
    using TPlainCode = void (*)(TPXProject* Project);
    using TBoundCode = void (*)(void* Object, TPXProject* Project);

    TALProc() = default;
    TALProc(TPlainCode Code) noexcept : FPlain(Code) {}
    TALProc(TBoundCode Code, void* Object) noexcept : FBound(Code), FObject(Object) {}
    template <auto Member, class T>
    static TALProc Bind(T* Object) noexcept {
        return TALProc(&CallMember<Member, T>, Object);
    }

    void operator()(TPXProject* Project) const {
        if (FBound != nullptr)
            FBound(FObject, Project);
        else if (FPlain != nullptr)
            FPlain(Project);
    }
    explicit operator bool() const noexcept { return FPlain != nullptr || FBound != nullptr; }
    bool operator==(const TALProc& Other) const noexcept = default;
    // The code's address and the object, for the log.
    const void* GetCode() const noexcept {
        return FBound != nullptr ? reinterpret_cast<const void*>(FBound) : reinterpret_cast<const void*>(FPlain);
    }
    void* GetObject() const noexcept { return FObject; }

private:
    template <auto Member, class T>
    static void CallMember(void* Object, TPXProject* Project) {
        if constexpr (std::is_invocable_v<decltype(Member), T*, TPXProject*>)
            (static_cast<T*>(Object)->*Member)(Project);
        else
            (static_cast<T*>(Object)->*Member)();
    }

    TPlainCode FPlain = nullptr;
    TBoundCode FBound = nullptr;
    void* FObject = nullptr;
};

struct TALProcInfo {
    TALProc Proc;
    uint32_t Stages = 0;
};

class TPXProject : public TPXObject,
                   public Bo_ns::TTreeObject,
                   public Bo_ns::TItemRegister,
                   public IPXProject,
                   public IPXXMLDefinedOwner {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXProject";
    // Project flag bit 0: a save adds an entry to the diary.
    static constexpr uint8_t FlagRecordSave = 0x01;

    TPXProject(Bo_ns::IBlockObject* Parent, uint32_t ID, IPXProjectManager* Owner);
    ~TPXProject() override;

    // The class broker's form: parent, ID 2, no owner.
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- block object and project object
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    Bo_ns::IUndoManager* GetUndoManager() override { return &FUndo; }
    IPXObject* GetProjectObject(uint32_t Reference) override;
    UnicodeString GetTypeTag() override { return u"Project"; }
    UnicodeString GetDefaultLabel() override;
    UnicodeString GetName() override;
    const Bo_ns::TBBaseStringIntf* GetLabelObjectConst() override;
    Bo_ns::TBBaseStringIntf* GetLabelObject() override;

    // ---- IPXProject
    IPXObject* AsPXO() override { return this; }
    Bo_ns::IUndoManager* GetProjectUndoManager() override { return &FUndo; }
    Bo_ns::IVAQChangeRecorder* GetChangeRecorder() override { return &FRecorder; }
    Bo_ns::IItemRegister* AsIR() override { return this; }
    Bo_ns::IObjectTagManager* GetTagManager() override;
    Bo_ns::TValueRegister* GetValueRegister(uint32_t Kind) override;
    uint32_t GetFileVersion() override { return FFileVersion; }
    IPXObject* GetGlobalData() override { return FGlobalData; }
    // The global data node (with the global logics) and the general data node.
    void GetGlobalContainers(Bo_ns::IBlockObject*& First, Bo_ns::IBlockObject*& Second) override;
    // The extra data's stored result messages.
    Bo_ns::TVAQResultInfos* GetResultInfoList() override;

    // ---- tree
    uint32_t GetTreeChildCount() override;
    Bo_ns::IBlockObject* GetTreeChild(uint32_t Index) override;

    // ---- XML-defined part's owner
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override;
    bool EvaluateCondition(const UnicodeString& Condition) override;
    Bo_ns::IVAQPropertyManager* GetPropertyManager() override { return this; }
    void* GetProjectService() override { return nullptr; }

    // ---- identity, history and change notification
    // The first four characters of "ProjectID" as code page 1252 bytes, the first the lowest byte;
    // missing characters count as 0.
    uint32_t GetProjectIDRaw();
    // The same bytes, the first the highest byte.
    uint32_t GetProjectIDNumber();
    // "LastEditor" from the user's display name, "LastChange" from the model's clock.
    void UpdateLastEdit();
    // The diary's save entry (the edits recorded since the last save and the program and file).
    void RecordSaveInHistory();
    // Renames the stream names whose segment (0-3) equals the old text; the success of the last
    // rename, false when none was made.
    bool ReplaceInStreamNames(const UnicodeString& OldText, const UnicodeString& NewText, int32_t Segment);
    bool RenameStreamNames(const UnicodeString& OldText, const UnicodeString& NewText, int32_t Mode) override {
        return ReplaceInStreamNames(OldText, NewText, Mode);
    }
    Bo_ns::IBOBaseVector* GetAllDeviceList() override { return &FAllDevices; }
    // The automatic labelling pass over the project under the root name; false when it failed.
    bool RunLabelPass(const char16_t* Name) override;
    // 23 ("VX10") for a console, 0 (no device file) for any other device.
    int32_t GetDeviceFileKind(IPXObject* Device) override;
    // Forwards a change-control code to the application window.
    void NotifyChangeCtrl(int32_t Code, intptr_t Param) override;
    // Forwards a change of the logic address space as the same message, so that a window holding a logic id drops
    // it before it goes. Only on the main thread (a worker's copies are nobody's destination) and never while the
    // project itself is going.
    void NotifyIDChange(int32_t Code, void* Object) override;
    void BeforeIO(Bo_ns::TBlockFilter* Filter) override;
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;

    // ---- pot providers
    // Refills the project's pot-provider list for the device and the kinds; its length.
    size_t ListPotProviders(uint8_t DeviceID, TPotKindSet Kinds);
    // The provider at the index of the refilled list, or null.
    IPotProviderID* GetPotProvider(uint8_t DeviceID, TPotKindSet Kinds, size_t Index);
    // Its number, or 0.
    uint32_t GetPotProviderNumber(uint8_t DeviceID, TPotKindSet Kinds, size_t Index);
    // Appends the refilled list's entries to the list; the list's length afterwards.
    size_t ListPotProviderObjects(uint8_t DeviceID, TPotKindSet Kinds, Bo_ns::TObjectsList& List);

    // ---- reference export
    // The project's item providers by data type, the audio ids of the project ("Global") and of
    // each device, then the values of the whole tree under "Project".
    void ExportReferences(Bo_ns::TBlockFilterRefExport& Export);
    // The same written to the file; 0 or the system's error number.
    int ExportReferences(const UnicodeString& FileName);

    // ---- queries
    // The device with the block id in "AllDevices", or null.
    IBaseDevice* GetDeviceByID(uint32_t ID) override;
    IAllocProvider* GetAllocProvider() override { return FAllocProvider.get(); }
    IPXProjectManager* GetOwner() const noexcept { return FOwner; }
    IGlobalData* GetGlobalDataIntf() noexcept { return FGlobalData; }
    TGlobalData* GetGlobalDataObject() noexcept { return FGlobalData; }
    IExtraData* GetExtraData() noexcept { return FExtraData; }
    IExtraData* GetProjectExtraData() override { return FExtraData; }
    // While the root is destroyed its procedures never run: objects that go with it neither add nor
    // remove any (the inbox and its lock may be gone before the device lists).
    bool AddObjectAfterLoadProc(uint32_t Key, void (*Code)(void*, TPXProject*), void* Object) override {
        if (FTearingDown)
            return false;
        AddAfterLoadProc(Key, TALProc(Code, Object), plsFixing);
        return true;
    }
    void RemoveObjectAfterLoadProc(uint32_t Key, void (*Code)(void*, TPXProject*), void* Object) override {
        if (!FTearingDown)
            DelAfterLoadProc(Key, TALProc(Code, Object));
    }
    bool AddObjectFinalizeProc(uint32_t Key, void (*Code)(void*, TPXProject*), void* Object) override {
        AddAfterLoadProc(Key, TALProc(Code, Object), plsFinalize);
        return true;
    }
    Bo_ns::IBOBaseVector* GetProjectKeys() override { return &FKeys; }
    // Keys are entered without becoming the list's own; a key leaves from the back, where the last made ones are.
    void EnterProjectKey(Bo_ns::IBlockObject* Key) override;
    void LeaveProjectKey(Bo_ns::IBlockObject* Key) override;
    uint16_t GetProjectStreamPurpose() override { return FStreamPurpose; }
    void UpdateGlobalIDProviders() override {
        if (FGlobalIDProvider != nullptr)
            FGlobalIDProvider->UpdateProviders();
    }
    IPXLogicMonitor* GetLogicMonitor() noexcept { return FLogicMonitor; }
    IDocuData* GetDocuData() noexcept { return FDocuData; }
    IGeneralData* GetGeneralData() noexcept { return FGeneralData; }
    ICloneDeviceFinalizer* GetCloneDeviceFinalizer() noexcept { return FCloneFinalizer.get(); }
    ICloneDeviceFinalizer* GetCloneFinalizer() override { return FCloneFinalizer.get(); }
    // The text of the messages of the loading run.
    void AppendReportText(const UnicodeString& Text) override { FReportText += Text; }
    const UnicodeString& GetReportText() const noexcept { return FReportText; }
    void ClearReportText() { FReportText = UnicodeString(); }
    TGlobalIDProvider* GetGlobalIDProvider() noexcept { return FGlobalIDProvider.get(); }
    TAllocProvider* GetProjectAllocProvider() noexcept { return FAllocProvider.get(); }
    Bo_ns::IVAQResultInfos* GetResultInfos() noexcept;
    // "MAX_LOGIC_SENDERS" minus the devices of kind 7 that send logic control.
    int32_t GetFreeLogicSenders() override;
    // The project manager's file name; empty without manager.
    UnicodeString GetProjectFileName() override;
    // Stores the id as the project's "ProjectHWInfoVersion" (the project marked modified when it changed) and lets
    // the global id provider rebuild its providers.
    void HWInfoDataSetChanged(uint32_t NewID) override;
    UnicodeString& GetPendingHistoryText() noexcept { return FPendingHistoryText; }
    TPXObjectVec* GetKeyVector() noexcept { return &FKeys; }
    TBaseDevices* GetAllDevices() noexcept { return &FAllDevices; }
    TBaseDevices* GetBaseDevices() noexcept { return &FBaseDevices; }
    TPXDeviceVec* GetNetDevices() noexcept { return &FNetDevices; }
    TPXDeviceVec* GetCloneDevices() noexcept { return &FCloneDevices; }
    TPXDeviceVec* GetThirdPartyDevices() noexcept { return &FThirdPartyDevices; }
    TPXDeviceVec* GetQL6100Devices() noexcept { return &FQL6100Devices; }
    TPXDeviceVec* GetKHDevices() noexcept { return &FKHDevices; }
    TPXDeviceVec* GetStageBoxDevices() noexcept { return &FStageBoxDevices; }
    TPXHistory* GetHistory() noexcept { return FHistory; }
    TPXObjectVec* GetLocationNames() noexcept { return &FLocationNames; }
    TOldLocationNames* GetOldLocationNames() noexcept { return &FOldLocationNames; }
    uint32_t IsHWInfoUpdateRunning() const noexcept { return FHWInfoUpdateRunning; }
    uint16_t& GetLoadState() noexcept { return FLoadState; }
    bool IsProjectLoading() override { return FLoadState == 1; }
    bool IsProjectTearingDown() override { return FTearingDown; }
    uint16_t GetLoadStateWord() override { return FLoadState; }
    void SetLoadStateWord(uint16_t State) override { FLoadState = State; }
    IPXProjectManager* GetProjectManager() override { return FOwner; }
    // What the project is streamed for: 2 while the project manager saves it (file, JSON, wizard
    // project); other exports and views use other numbers; 0 otherwise.
    uint16_t GetStreamPurpose() const noexcept { return FStreamPurpose; }
    void SetStreamPurpose(uint16_t Purpose) noexcept { FStreamPurpose = Purpose; }
    void SetFileVersion(uint32_t Version) noexcept { FFileVersion = Version; }
    uint32_t GetPrevHWInfoVersion() const noexcept { return FPrevHWInfoVersion; }
    void ClearPrevHWInfoVersion() noexcept { FPrevHWInfoVersion = 0; }
    uint8_t GetProjectFlags() const noexcept { return FFlags; }
    uint32_t GetProjectOptions() const noexcept { return FOptions; }
    uint32_t GetLastSaveTime() const noexcept { return FLastSaveTime; }

    // ---- diary
    // Appends an entry with the message (hidden or visible), stamped now, with the program's version.
    void AddHistoryMessage(const UnicodeString& Message, bool Hidden) override;

    // ---- undo
    // One undo step on the object before a change (caption, empty property name and value), through
    // the project's change recorder; nothing outside an edit operation.
    void RecordUndoStep(Bo_ns::IBlockObject* Object, const char16_t* Caption) override;
    Bo_ns::IItemIDProvider* GetGlobalIDItem(uint32_t SchemaNumber) override {
        return FGlobalIDProvider ? FGlobalIDProvider->GetGlobalProvider(SchemaNumber) : nullptr;
    }

    // ---- after-load procedures and load stages
    // Registration may come from any thread; the runs and the procedures of the root itself run
    // on the main thread.
    void AddAfterLoadProc(uint32_t Key, TALProc Proc, uint32_t Stages);
    // Registers with the stage plsFixing unless the key's queue already holds the procedure.
    void AddDistinctAfterLoadProc(uint32_t Key, TALProc Proc);
    // Removes the last record of the procedure; the key's queue stays (maybe empty) until a run.
    void DelAfterLoadProc(uint32_t Key, TALProc Proc);
    // Runs the procedures whose stages share a bit with the mask, in ascending key order, the
    // queue of one key front to back. The register's lock is not held while a procedure runs,
    // so a procedure may register others. A procedure that throws ends the run: it and the
    // records not run stay registered, and the exception passes on.
    void RunAfterLoadProcs(uint32_t Stages);
    // Lets the global data re-initialise itself, then refreshes the audio ids.
    void ReInitAfterLoad();
    // Moves the configuration to the newest hardware database (key 0x80000000, plsFixing).
    void HWInfoUpdateConfig();
    // Turns the location names of an older file into location objects.
    void ConvertLocationNames();
    // ---- jobs on the worker pool (on the calling thread when there is no threads service)
    // Fits every console (device kind 7); false when any console did not end fitted (state 4).
    bool UpdateHWFitting();
    // Refreshes every registered audio id.
    void InitAudioIDs();
    Bo_ns::TValueRegister* GetAudioIDRegister() noexcept { return &FAudioIDs; }
    // The registered procedures of the key (empty when none).
    std::deque<TALProcInfo> GetAfterLoadProcs(uint32_t Key);
    size_t CountAfterLoadProcs();

    // Takes over the global logics of the other project's global data.
    void ImportGlobalData(TPXProject* Other, int32_t Mode);

    // The four characters of a new project id, each from 'A' to 'Y'.
    static UnicodeString DrawProjectID();

private:
    bool GetVAQMode(Bo_ns::TVAQPropertyData& Value);
    void DeclareProperties();
    Bo_ns::TBBaseStringIntf* TitleObject();
    void ProjectIDBeforeChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                               const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    void ProjectIDAfterChange(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& OldValue,
                              const Bo_ns::TVAQPropertyData& NewValue, int32_t Event);
    // Refills the pot-provider list; the caller holds FPotLock.
    size_t FillPotProviders(uint8_t DeviceID, TPotKindSet Kinds);

    Bo_ns::TUndoManager FUndo;
    TPXUndoRecorder FRecorder;
    // Made once the root knows its project; they go before the rest of the root.
    std::unique_ptr<TGlobalIDProvider> FGlobalIDProvider;
    uint8_t FFlags = 0;
    // Set first in the destructor; declared before every list of objects, so it outlives them.
    bool FTearingDown = false;
    uint32_t FPrevHWInfoVersion = 0;
    uint32_t FHWInfoUpdateRunning = 0;
    TPXObjectVec FKeys;
    Bo_ns::TValueRegister FLogicIDs;
    Bo_ns::TValueRegister FAudioIDs;
    Bo_ns::TValueRegister FPotIDs;
    Bo_ns::TValueRegister FStreamNames;
    TBaseDevices FAllDevices;
    uint16_t FLoadState = 0;
    uint16_t FStreamPurpose = 0;
    uint32_t FLastSaveTime = 0;
    TBaseDevices FBaseDevices;
    TPXDeviceVec FThirdPartyDevices;
    TPXDeviceVec FQL6100Devices;
    TPXDeviceVec FKHDevices;
    TPXDeviceVec FStageBoxDevices;
    TPXDeviceVec FNetDevices;
    TPXHistory* FHistory = nullptr;
    TPXObjectVec FLocationNames;
    TPXDeviceVec FCloneDevices;
    TOldLocationNames FOldLocationNames;
    std::unique_ptr<TAllocProvider> FAllocProvider;
    Vaqutil_ns::TSRWLock FAfterLoadLock;
    std::unique_ptr<std::map<uint32_t, std::deque<TALProcInfo>>> FAfterLoadProcs;
    // AddAfterLoadProc posts here; whoever takes FAfterLoadLock exclusively moves the posts over first.
    TAfterLoadInbox<TALProcInfo> FAfterLoadInbox;
    std::deque<IPotProviderID*> FPotProviders;
    // One call's refill and read of the pot-provider list.
    std::mutex FPotLock;
    UnicodeString FPendingHistoryText;
    uint32_t FFileVersion = 0;
    IPXProjectManager* FOwner = nullptr;
    TDocuData* FDocuData = nullptr;
    TPXLogicMonitor* FLogicMonitor = nullptr;
    TGlobalData* FGlobalData = nullptr;
    TExtraData* FExtraData = nullptr;
    TGeneralData* FGeneralData = nullptr;
    std::unique_ptr<TCloneDeviceFinalizer> FCloneFinalizer;
    UnicodeString FReportText;
    uint32_t FOptions = 0;
    std::unique_ptr<IPXXMLDefined> FXMLDefined;
    // The five global-data properties listed here by reference.
    std::vector<Bo_ns::TVAQPropertyRef> FGlobalRefs;
};

} // namespace Pxd_ns
