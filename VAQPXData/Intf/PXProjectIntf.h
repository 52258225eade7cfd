// What the project model asks of a project root: its undo manager, registers, tag manager, objects and devices.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Identifiers/ItemIDIntf.h"

#include <cstdint>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IBVBaseVector;
class IItemRegister;
class IObjectTagManager;
class IUndoManager;
class IVAQChangeRecorder;
class TValueRegister;
class TVAQResultInfos;
} // namespace Bo_ns

namespace Pxd_ns {

class IPXObject;
class IBaseDevice;
class IExtraData;
class TPXProject;
class IPXProjectManager;

// The project's own clipboard of logic, audio and pot ids: values in its vectors are taken as they
// come.
class IClipboard {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The value vectors of the three kinds of ids.
    virtual Bo_ns::IBVBaseVector* GetLogicIDs() = 0;
    virtual Bo_ns::IBVBaseVector* GetAudioIDs() = 0;
    virtual Bo_ns::IBVBaseVector* GetPotIDs() = 0;
    // Whether the vector holds exactly that 32-bit value.
    virtual bool ContainsAudioID(uint32_t Value) = 0;
    virtual bool ContainsLogicID(uint32_t Value) = 0;
    // Deletes the logic ids without address and the audio and pot ids of value 0.
    virtual void RemoveUnassignedIDs() = 0;

protected:
    ~IClipboard() = default;
};

// The producer of the device files of the project's clone devices.
class ICloneDeviceFinalizer {
public:
    virtual ~ICloneDeviceFinalizer() = default;
    // Empties the set of pending clones.
    virtual void Clear() = 0;
    // Adds (true when the id names a clone device of the project) or removes (true when it was
    // pending) the clone's id.
    virtual bool SetPending(uint32_t CloneID, bool Add) = 0;
    // Produces the device file of every pending clone that is not current; the number of clones done.
    virtual uint32_t FinalizeClones(bool Rewrite) = 0;
};

// The project an object belongs to (the project root).
class IPXProject {
public:
    // The project root as project object.
    virtual IPXObject* AsPXO() = 0;
    // The project's undo manager; null when it has none.
    virtual Bo_ns::IUndoManager* GetProjectUndoManager() = 0;
    // The receiver of the property system's change records (it saves the object into the open edit
    // operation of the undo manager); null when the project records nothing.
    virtual Bo_ns::IVAQChangeRecorder* GetChangeRecorder() = 0;
    // The project's item register.
    virtual Bo_ns::IItemRegister* AsIR() = 0;
    // The project's object-tag manager, or null.
    virtual Bo_ns::IObjectTagManager* GetTagManager() = 0;
    // The object named by a device number and an object number, or null.
    virtual IPXObject* GetProjectObject(uint32_t Reference) = 0;
    // One of the project's value registers (4: the stream names), or null.
    virtual Bo_ns::TValueRegister* GetValueRegister(uint32_t Number) = 0;
    // The version of the file the project was read from; 0 for a new project.
    virtual uint32_t GetFileVersion() { return 0; }
    // The object that holds the project's global data, or null.
    virtual IPXObject* GetGlobalData() { return nullptr; }
    // The hardware key type that the provider of the named data type "VAQ_HW_KEYTYPE" reports for
    // the carrier type in the project's item register; false when there is no such provider.
    virtual bool FindHWKeyType(uint32_t CarrierType, int32_t& KeyType) { return false; }
    // The project's device whose block ID is the number, or null.
    virtual IBaseDevice* GetDeviceByID(uint32_t ID) { return nullptr; }
    // The project's list of colour palettes (a vector of project objects), or null.
    virtual Bo_ns::IBlockObject* GetColorPalettes() { return nullptr; }
    // The project's extra data, or null.
    virtual IExtraData* GetProjectExtraData() { return nullptr; }
    // Tells the application window of a change (5: an audio id went away, the parameter its
    // IAudioID; 6, 7, 8: an audio-id provider was initialised, cleared, renumbered).
    virtual void NotifyChangeCtrl(int32_t Code, intptr_t Param) {}
    // The project's list of result messages, or null.
    virtual Bo_ns::TVAQResultInfos* GetResultInfoList() { return nullptr; }
    // An after-load procedure of an object for the data version Key (the code is called with the
    // object and the project); the removal of one such registration, when the object goes first.
    // False when the project runs none.
    virtual bool AddObjectAfterLoadProc(uint32_t Key, void (*Code)(void* Object, TPXProject* Project), void* Object) {
        return false;
    }
    virtual void RemoveObjectAfterLoadProc(uint32_t Key, void (*Code)(void* Object, TPXProject* Project),
                                           void* Object) {}
    // Changes of the logic address space: code 1 a logic id goes away (the object is the id), 2 a
    // logic provider was registered, 3 one was unregistered (the object is the provider).
    virtual void NotifyIDChange(int32_t Code, void* Object) {}
    // The two containers of project-wide data: an object below either is a global place for logic
    // ids. Either may be null.
    virtual void GetGlobalContainers(Bo_ns::IBlockObject*& First, Bo_ns::IBlockObject*& Second) {
        First = Second = nullptr;
    }
    // ---- what devices ask of their project
    // The list of all the project's devices, or null.
    virtual Bo_ns::IBOBaseVector* GetAllDeviceList() { return nullptr; }
    // Renames the stream names whose segment (mode) carries the old text; false when none was renamed.
    virtual bool RenameStreamNames(const UnicodeString& OldText, const UnicodeString& NewText, int32_t Mode) {
        return false;
    }
    // The automatic labelling pass of the name over the project; false when it failed.
    virtual bool RunLabelPass(const char16_t* Name) { return true; }
    // The index in the file-kind table under which the device is written as a device file.
    virtual int32_t GetDeviceFileKind(IPXObject* Device) { return 0; }
    // One undo step on the object before a change: the caption, an empty property name and value.
    virtual void RecordUndoStep(Bo_ns::IBlockObject* Object, const char16_t* Caption) {}
    // The item id that the project's global id provider holds for the id kind, or null.
    virtual Bo_ns::IItemIDProvider* GetGlobalIDItem(uint32_t SchemaNumber) { return nullptr; }
    // The ordering service: the ids of the owner's objects of the order kind (23: a device's units)
    // in the user's order; false when the project keeps no order for them (list order then holds).
    virtual bool GetObjectOrder(IPXObject* Owner, uint32_t Kind, std::vector<uint32_t>& IDs) { return false; }
    // ---- what a device's id upkeep asks of its project
    // "MAX_LOGIC_SENDERS" minus the consoles that send logic control (negative when more send).
    virtual int32_t GetFreeLogicSenders() { return 0; }
    // An entry of the project's diary (hidden or visible), in an undo step of its own.
    virtual void AddHistoryMessage(const UnicodeString& Message, bool Hidden) {}
    // The file the project was last opened from or saved to; empty while it has none.
    virtual UnicodeString GetProjectFileName() { return UnicodeString(); }
    // ---- clones and the report of a loading run
    // The project's producer of clone device files, or null.
    virtual ICloneDeviceFinalizer* GetCloneFinalizer() { return nullptr; }
    // Appends to the text the project keeps for the messages of the loading run.
    virtual void AppendReportText(const UnicodeString& Text) {}
    // ---- what the global data node asks of its project
    // An after-load procedure of an object for the data version Key that runs in the finishing stage,
    // after the fixing ones; false when the project runs none.
    virtual bool AddObjectFinalizeProc(uint32_t Key, void (*Code)(void* Object, TPXProject* Project), void* Object) {
        return false;
    }
    // The project's key list, or null.
    virtual Bo_ns::IBOBaseVector* GetProjectKeys() { return nullptr; }
    // What the project streams for (2: a save); 0 when it tells none.
    virtual uint16_t GetProjectStreamPurpose() { return 0; }
    // Rebuilds the providers of the project's global id provider, after the hardware database changed.
    virtual void UpdateGlobalIDProviders() {}
    // The hardware database's active data set is now NewID (the user chose it, or it was imported anew): the project
    // keeps it as its own data set. Nothing by default.
    virtual void HWInfoDataSetChanged(uint32_t NewID) {}
    // ---- the project's list of all keys: a key enters it when it is made and leaves it (not deleted) when it goes
    virtual void EnterProjectKey(Bo_ns::IBlockObject* Key) {}
    virtual void LeaveProjectKey(Bo_ns::IBlockObject* Key) {}
    // ---- whether the project is being loaded (brought up to date after its stream was read)
    virtual bool IsProjectLoading() { return false; }
    // ---- whether the project is being destroyed (its objects go with it, and with them every reference to them)
    virtual bool IsProjectTearingDown() { return false; }
    // ---- the project's 16-bit load-state word (1 while loaded data are brought up to date, 2 while data stream out)
    virtual uint16_t GetLoadStateWord() { return 0; }
    virtual void SetLoadStateWord(uint16_t State) {}
    // The project manager that owns the project (none for a project of its own).
    virtual IPXProjectManager* GetProjectManager() { return nullptr; }

protected:
    ~IPXProject() = default;
};

// One of the project's value registers; null while there is no project.
inline Bo_ns::TValueRegister* ProjectValueRegister(IPXProject* Project, uint32_t Number) {
    return Project != nullptr ? Project->GetValueRegister(Number) : nullptr;
}

// Objects that have an item-id provider: the data layer's interface, so that its passes find
// the providers of project objects.
using Bo_ns::IItemIDProviding;

} // namespace Pxd_ns
