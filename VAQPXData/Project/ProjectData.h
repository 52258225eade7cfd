// The project-wide data objects that the project root owns: the global data (its own header), the extra data with the
// clipboard, result messages and objects index, the documentation data with the project's tag manager, the general data
// node of the project tree, the logic monitor with its sets, and the clone-device finaliser the root hands out.
#pragma once

#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/Clipboard.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace Platform {
class TMemoryStream;
class TStream;
} // namespace Platform

namespace Bo_ns {
class TObjectTagManager;
class IUndoManager;
} // namespace Bo_ns

namespace Pxd_ns {

class IDocuData {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual Bo_ns::IObjectTagManager* GetTagManager() = 0;

protected:
    ~IDocuData() = default;
};

class IGeneralData {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IGeneralData() = default;
};

inline constexpr Bo_ns::TVAQClassID ClassID_TGeneralData{
    0x0C601171, 0x1DB5, 0x4A6E, {0x8D, 0xD8, 0x4D, 0x4F, 0x1D, 0xA7, 0x80, 0xE7}};

// The extra data's record of result messages (block ID 4, elements "ResultInfo").
struct TExtraDataData {
    explicit TExtraDataData(Bo_ns::IBlockObject* Owner) : FResultInfos(Owner, 4, u"ResultInfo") {}
    Bo_ns::TVAQResultInfos FResultInfos;
};

// Extra data (block ID 7): the clipboard (2), the stored result messages (4), the objects index (5)
// and the resource-file manager (6). An element of the objects index is the id list of one list
// object of one device: its tag is the list object's block ID, its block ID the device number times
// 256 plus a variant byte of the caller's, its values the block IDs of the list's objects.
class TExtraData : public TPXObject, public IExtraData {
public:
    static constexpr const char* ClassName = "Pxd_ns::TExtraData";
    explicit TExtraData(Bo_ns::IBlockObject* Parent, uint32_t ID = 7);
    ~TExtraData() override;
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"ExtraData"; }

    // ---- IExtraData
    IPXObject* AsPXObject() override { return this; }
    IClipboard* GetClipboard() override { return &FClipboard; }
    Bo_ns::IVAQResultInfos* GetResultInfos() override { return &FData->FResultInfos; }
    // An element of that block ID that stands for another list is not handed out (a warning is
    // logged).
    Bo_ns::IUIntIDsTagged* GetObjectsIndexList(uint16_t ListID, uint8_t Device, uint8_t Variant) override;
    // Nothing while the device or its list is missing.
    void UpdateObjectsIndex(uint16_t ListID, uint8_t Device, uint16_t Mode, uint32_t ObjectID) override;
    Bo_ns::IItemIDProviding* GetFileManager() override;
    IPXFileManager* GetResourceFileStore() override;
    // Each matching element keeps the last occurrence of every id that the device list holds, in
    // its order, and gains the ids it lacks in ascending order; the others go. Nothing while the
    // device or its list is missing.
    void SyncObjectsIndex(uint16_t ListID, uint8_t Device) override;
    // Adds for each element of the device From a copy (tag and ids) with the device To; the
    // elements present at the start are copied once. Nothing when the two are equal.
    void CopyObjectsIndexDevice(uint8_t From, uint8_t To) override;
    // Keeps the number a device took last (not stored).
    void SetNewDeviceNumber(uint32_t Number) override { FNewDeviceNumber = Number; }
    uint32_t GetNewDeviceNumber() const noexcept { return FNewDeviceNumber; }

    TClipboard& Clipboard() noexcept { return FClipboard; }
    Bo_ns::TVAQResultInfos& ResultInfos() noexcept { return FData->FResultInfos; }
    TPXObjectVec& ObjectsIndex() noexcept { return *FObjectsIndex; }
    // The resource-file manager as block object; null while its class makes none.
    Bo_ns::IBlockObject* GetFileManagerObject() noexcept { return FFileManager; }

private:
    // The list object of the device, or null when the device, the object or its being an object
    // vector is missing.
    Bo_ns::IBOBaseVector* FindDeviceList(uint16_t ListID, uint8_t Device);

    TClipboard FClipboard;
    std::unique_ptr<TExtraDataData> FData;
    std::unique_ptr<TPXObjectVec> FObjectsIndex;
    Bo_ns::IBlockObject* FFileManager = nullptr; // made by its class id; owned
    uint32_t FNewDeviceNumber = 0;
};

// Documentation data (block ID 15): holds the project's object-tag manager ("TagManager", block ID 3).
class TDocuData : public TPXObject, public IDocuData {
public:
    static constexpr const char* ClassName = "Pxd_ns::TDocuData";
    TDocuData(Bo_ns::IBlockObject* Parent, Bo_ns::IUndoManager* Undo, uint32_t ID = 15);
    ~TDocuData() override;
    // Reading drops the tags of the id path 3.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"DocuData"; }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IObjectTagManager* GetTagManager() override;

private:
    Bo_ns::TObjectTagManager* FTags = nullptr; // child, owned
};

// Logic monitor (block ID 12): the user's sets of watched logic ids ("&MonitorSets", child 2, elements
// "LMS").
class TPXLogicMonitor : public TPXObject, public IPXLogicMonitor {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXLogicMonitor";
    static constexpr uint32_t MonitorSetsID = 2;
    explicit TPXLogicMonitor(Bo_ns::IBlockObject* Parent, uint32_t ID = 12);
    // An empty "Values", then "&MonitorSets" unless the filter streams values only.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"LogicMonitor"; }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBOBaseVector* GetMonitorSets() override { return &FMonitorSets; }
    TPXObjectVec& MonitorSets() noexcept { return FMonitorSets; }

private:
    TPXObjectVec FMonitorSets;
};

// General data ("General", block ID 0): a node of the project tree that shows the documentation data, the
// font list and the colour-palette list, all looked up through the project at each call. It holds
// nothing of its own; the root does not stream it.
class TGeneralData : public TPXObject, public Bo_ns::TTreeObject, public IGeneralData {
public:
    static constexpr const char* ClassName = "Pxd_ns::TGeneralData";
    explicit TGeneralData(Bo_ns::IBlockObject* Parent, uint32_t ID = 0);
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"General"; }
    UnicodeString GetName() override { return u"General"; }
    bool ListSearchProps(Bo_ns::TObjectsList& List) override { return false; }
    IPXObject* AsPXObject() override { return this; }

    // ---- tree: no children by count; kinds 0 the documentation data, 1 the font list, 2 the
    // colour-palette list
    uint32_t GetTreeChildCount() override { return 0; }
    Bo_ns::IBlockObject* GetTreeChild(uint32_t Kind) override;
};

class TBaseDevice;

// A draft's serialised configuration as the finalizer keeps it: the draft's change (time stamp and
// in-memory count) last written into the stream and the one a clone was last produced from.
struct TMemoryStreamObject {
    TMemoryStreamObject();
    TMemoryStreamObject(const TMemoryStreamObject& Other);
    TMemoryStreamObject& operator=(const TMemoryStreamObject&) = delete;
    ~TMemoryStreamObject();

    std::unique_ptr<Platform::TMemoryStream> Stream;
    bool Written = false;
    uint32_t ExportedChange = 0;
    uint64_t ExportedCount = 0;
    uint32_t AppliedChange = 0;
    uint64_t AppliedCount = 0;
    bool Applied = false;
};

struct TCloneFinalizerData {
    std::map<uint32_t, TMemoryStreamObject> Cache;
    std::set<uint32_t> Pending;
};

// The producer of clone device files: reads the draft's configuration into a working console of the
// project, gives it the clone's label and id and writes it into the clone's settings.
class TCloneDeviceFinalizer : public ICloneDeviceFinalizer {
public:
    // The item-id provider ids of the working device and of a clone being rebuilt.
    static constexpr uint32_t WorkingDeviceID = 125;
    static constexpr uint32_t RebuildingCloneID = 126;

    explicit TCloneDeviceFinalizer(IPXProject* Project);
    ~TCloneDeviceFinalizer() override;
    IPXProject* GetFinalizerProject() noexcept { return FProject; }

    void Clear() override;
    bool SetPending(uint32_t CloneID, bool Add) override;
    uint32_t FinalizeClones(bool Rewrite) override;

    const TCloneFinalizerData& GetData() const noexcept { return *FData; }

protected:
    // Writes the draft into the cache entry's stream (a seam for counting).
    virtual void SerializeDraft(TBaseDevice& Draft, Platform::TMemoryStream& Stream);
    // Reads the cached draft into the working device (a seam for failing reads).
    virtual int16_t ReadDraftInto(TBaseDevice& Working, Platform::TMemoryStream& Stream);
    // Writes the working device as the clone's device file (a seam for looking at the working device).
    virtual bool ExportWorking(TBaseDevice& Working, Platform::TStream& Target, bool Rewrite);

private:
    // Produces the clone's device file through the working device; true when it was written.
    bool Rebuild(TBaseDevice& Clone, TBaseDevice& Draft, TBaseDevice& Working, TMemoryStreamObject& Entry,
                 bool Rewrite);

    IPXProject* FProject;
    std::unique_ptr<TCloneFinalizerData> FData;
};

} // namespace Pxd_ns
