// The project's global data as the model calls it: the global data node, its hardware-database record, global
// resources, their subscribers, the extra data, the administration, user groups, categories, the colour palettes and
// the talkback system.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Bo_ns {
class TUID;
class IBlockObject;
class IBOBaseVector;
class IItemIDProvider;
class IItemIDProviding;
class IUIntIDsTagged;
class IVAQResultInfos;
class TBlockStream;
} // namespace Bo_ns

namespace Pxd_ns {

class IClipboard;
class IBaseDevice;
class IEncoder;
class IGlobalResource;
class IPXFileManager;
class ILogicIDProviding;
class ILogicProviderID;
class IPotProviderID;
class IPXObject;
class ISignalProvidingObject;
class TPXObjectVec;

// The label and the source of a global logic.
class IGlobalLogicBase {
protected:
    ~IGlobalLogicBase() = default;
};

// A project-wide logic: the element of the global-logic list with the block ID n is global logic n.
class IGlobalLogic {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual ILogicIDProviding* AsLogicIDProviding() = 0;

protected:
    ~IGlobalLogic() = default;
};

// A project-wide label that one device provides.
class IGlobalLabel {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual IPXObject* AsPXObject2() = 0;

protected:
    ~IGlobalLabel() = default;
};

// A subscriber of a global resource.
class ISubscriber {
public:
    // The global resource the subscriber belongs to, or null.
    virtual IGlobalResource* GetGlobalResource() = 0;
    virtual IPXObject* AsPXObject() { return nullptr; }
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() { return nullptr; }
    virtual ILogicIDProviding* AsLogicIDProviding() { return nullptr; }

protected:
    ~ISubscriber() = default;
};

// A global resource.
class IGlobalResource {
public:
    // The global resource id that the resource part reports.
    virtual uint32_t GetGlobalResourceID() = 0;
    virtual IPXObject* AsPXObject() { return nullptr; }
    virtual Bo_ns::IBOBaseVector* GetSubscribers() { return nullptr; }
    // The project's device whose block ID is the value of "Master", or null.
    virtual IBaseDevice* GetMaster() { return nullptr; }
    // The subscriber with the block ID, or null.
    virtual ISubscriber* GetSubscriber(uint32_t ID) { return nullptr; }
    // Index 0 to 5: available, owned, busy, requested, offered, request-off. Index 6 or more: 0 and
    // nothing changed; otherwise false when the text equals the stored one, else true.
    virtual int32_t SetStateText(uint32_t Index, const UnicodeString& Text) { return 0; }
    virtual UnicodeString GetStateText(uint32_t Index) { return UnicodeString(); }
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() { return nullptr; }

protected:
    ~IGlobalResource() = default;
};

// The project's extra data: its clipboard, stored result messages, objects index and resource-file
// manager.
class IExtraData {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The project's own clipboard, or null.
    virtual IClipboard* GetClipboard() { return nullptr; }
    // The stored result messages, or null.
    virtual Bo_ns::IVAQResultInfos* GetResultInfos() { return nullptr; }
    // The id list of the objects index that stands for the list object ListID of the device
    // (variant: a further byte of the caller's), made from the device's list when missing; null
    // when there is no such list.
    virtual Bo_ns::IUIntIDsTagged* GetObjectsIndexList(uint16_t ListID, uint8_t Device, uint8_t Variant) {
        return nullptr;
    }
    // Mode 1 appends the object id to the index lists of the device's list, mode 2 removes its
    // first occurrence from them; other modes do nothing.
    virtual void UpdateObjectsIndex(uint16_t ListID, uint8_t Device, uint16_t Mode, uint32_t ObjectID) {}
    // The resource-file manager, which provides the ids of the project's file items, or null.
    virtual Bo_ns::IItemIDProviding* GetFileManager() { return nullptr; }
    // Removes what the extra data keeps for the object with the UID (a device that goes).
    virtual void RemoveUIDEntries(const Bo_ns::TUID& UID) {}
    // Brings the index lists of the device's list in line with the objects the list holds.
    virtual void SyncObjectsIndex(uint16_t ListID, uint8_t Device) {}
    // Copies the index lists of one device for another.
    virtual void CopyObjectsIndexDevice(uint8_t From, uint8_t To) {}
    // The entry of kind 23: a device took a new number.
    virtual void SetNewDeviceNumber(uint32_t Number) {}
    // ---- what the console wizard asks
    // The project's store of resource files, or null.
    virtual IPXFileManager* GetResourceFileStore() { return nullptr; }

protected:
    ~IExtraData() = default;
};

// A group of console users: it holds no rights, it provides an id that users and restricted
// objects name.
class IAuthGroup {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    // Whether the label text is not empty.
    virtual bool HasLabel() = 0;

protected:
    ~IAuthGroup() = default;
};

// A category of the project, a named tag that other objects carry by its id.
class ICategory {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

protected:
    ~ICategory() = default;
};

// The talkback matrix: its members and one entry byte per ordered pair (source row, destination column). An entry's
// bits 0-5 hold the connection state (0 none, 1 made in the matrix, 2 in the matrix and by a talkback key, 3 by a
// key only), bit 6 the list entry, bit 7 the priority. A row or column past the members changes nothing.
class ITalkbackMatrix {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual Bo_ns::IBOBaseVector* GetMembers() = 0;
    // Brings the key states (2 and 3) in line with the project's talkback keys.
    virtual void SyncKeyConnections() = 0;
    virtual uint8_t GetEntry(uint32_t Row, uint32_t Column) = 0;
    // Each records one undo step when it changes the entry.
    virtual void ToggleConnection(uint32_t Row, uint32_t Column) = 0;
    virtual void TogglePriority(uint32_t Row, uint32_t Column) = 0;
    virtual void ToggleListEntry(uint32_t Row, uint32_t Column) = 0;
    // The list bits of a row; no undo steps.
    virtual void ClearListRow(uint32_t Row) = 0;
    virtual void SetListRow(uint32_t Row) = 0;
    virtual void ListKeyConnectionsRow(uint32_t Row) = 0;
    // Adds the other matrix's members missing here; members that differ are named in the report.
    virtual void ImportMatrix(ITalkbackMatrix* Other, UnicodeString& Report) = 0;

protected:
    ~ITalkbackMatrix() = default;
};

// The talkback system.
class ITalkbackSystem {
public:
    // Merges another project's talkback system; what does not match is appended to the report.
    virtual void ImportTalkback(ITalkbackSystem* Other, UnicodeString& Report) {}
    // The members as the DSP fitting reads them: their number and the ID of the member at the index.
    virtual uint32_t GetTalkbackMemberCount() { return 0; }
    virtual uint32_t GetTalkbackMemberID(uint32_t Index) { return 0; }
    virtual IPXObject* AsPXObject() { return nullptr; }
    // The device that hosts the matrix ("MatrixDeviceID"); null when unset or unresolved.
    virtual IBaseDevice* GetMatrixDevice() { return nullptr; }
    virtual ITalkbackMatrix* GetMatrix() { return nullptr; }
    // A talkback key colour entry packed in one byte: bits 0-6 the colour index, bit 7 flashing; 0 for an unknown
    // entry, which SetKeyColor leaves alone.
    virtual uint8_t GetKeyColor(uint32_t Entry) { return 0; }
    virtual void SetKeyColor(uint32_t Entry, uint8_t Packed) {}
    // The most members the matrix device takes.
    virtual uint32_t GetMaxTalkbackSize() { return 0; }
    // Re-attaches the ids read from a file to the matrix device; allocates nothing.
    virtual void Reinit() {}

protected:
    ~ITalkbackSystem() = default;
};

// A source or destination of the talkback system; its "Label" property names it.
class ITalkbackMember {
public:
    virtual ISignalProvidingObject* AsSignalProvidingObject() { return nullptr; }
    virtual IPXObject* AsPXObject() { return nullptr; }
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() { return nullptr; }
    virtual ILogicIDProviding* AsLogicIDProviding() { return nullptr; }
    // The talkback system's matrix device, which is the member's device.
    virtual IBaseDevice* GetMatrixDevice() { return nullptr; }

protected:
    ~ITalkbackMember() = default;
};

// A console user: a name, user groups, an access token and the hash of a password.
class IDeviceUser {
public:
    virtual IPXObject* AsPXObject() = 0;
    // Gives the user a fresh random token; false, with the token unchanged, when none could be drawn.
    virtual bool NewToken() = 0;

protected:
    ~IDeviceUser() = default;
};

// The administration of the console users.
class IAdministration {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The initialisation step the global data runs first after loading.
    virtual void InitNew() = 0;
    // Names every user group from the hardware database's texts.
    virtual void ResetAuthGroupNames() = 0;
    // The group's name; past the last group the text for no user logged in.
    virtual UnicodeString GetAuthGroupName(uint32_t Index) = 0;
    virtual Bo_ns::IBOBaseVector* GetUsers() = 0;
    virtual Bo_ns::IBOBaseVector* GetAuthGroups() = 0;

protected:
    ~IAdministration() = default;
};

// The list of colour palettes.
class IColorPalettes {
public:
    // Adds the built-in palettes that are missing.
    virtual void CreateDefaults() = 0;
    // The colour references follow the palette the provider stands for.
    virtual void RelinkColorRefs(Bo_ns::IItemIDProvider* Palette) = 0;

protected:
    ~IColorPalettes() = default;
};

// The project's hardware-database record: the version of the database the project was made with,
// the newer version the user declined, and the data set of its version that the project carries.
class IPXDataHWInfo {
public:
    virtual ~IPXDataHWInfo() = default;
    virtual IPXObject* AsPXObject() = 0;
    // The carried data set (the bytes as the database keeps them; empty when none is carried).
    virtual Bo_ns::TBlockStream* GetDataSetStream() = 0;
    virtual uint32_t GetProjectHWInfoVersion() = 0;
    // False, with nothing changed, for the version held; otherwise the held version becomes the
    // declined one, the record is marked changed and the answer is true.
    virtual bool SetProjectHWInfoVersion(uint32_t Version) = 0;
};

// The project's global data node.
class IGlobalData {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual ITalkbackSystem* GetTalkbackSystem() = 0;
    // Gives a project without snapshot types the default one.
    virtual void InitSnapshotTypes() = 0;
    virtual Bo_ns::IBOBaseVector* GetSnapshotTypes() = 0;
    // The providers of the project-wide logic and pot addresses; null when none could be made.
    virtual ILogicProviderID* GetGlobalLogicProvider() = 0;
    virtual IPotProviderID* GetGlobalPotProvider() = 0;
    // The list of device links.
    virtual Bo_ns::IBOBaseVector* GetDeviceLinks() = 0;
    virtual Bo_ns::IBOBaseVector* GetGlobalResources() = 0;
    virtual Bo_ns::IBOBaseVector* GetGlobalLogics() = 0;
    virtual Bo_ns::IBOBaseVector* GetGlobalPots() = 0;
    virtual Bo_ns::IBOBaseVector* GetGlobalLabels() = 0;
    // The colour palettes (null until their class exists).
    virtual IColorPalettes* GetColorPalettes() = 0;
    virtual Bo_ns::IBOBaseVector* GetFonts() = 0;
    virtual Bo_ns::IBOBaseVector* GetCategories() = 0;
    // The administration (null until its class exists).
    virtual IAdministration* GetAdministration() = 0;
    virtual IPXDataHWInfo* GetDataHWInfo() = 0;
    // Takes over the global logics of another project's global data (mode passed on).
    virtual void ImportGlobalLogics(IGlobalData* Other, int32_t Mode) = 0;
    // The initialisation after construction, after loading and after the value initialisation.
    virtual void InitAfterLoad() = 0;

    // ---- the project manager's view of the hardware-database record
    // The hardware-database version the project was made for, and the version the user declined.
    virtual uint32_t GetHWInfoVersion() = 0;
    virtual void SetHWInfoVersion(uint32_t Version) = 0;
    virtual uint32_t GetDeclinedHWInfoVersion() = 0;
    // The property values of a new project.
    virtual void SetDefaults() = 0;

    // ---- global objects by their numbers: global logics 1 to 200, global pots 1 to 20, global
    // labels 1 to 100. A number outside its range gives null and changes nothing.
    virtual IGlobalLogic* GetOrAddGlobalLogic(uint32_t Number) = 0;
    virtual bool CanDeleteGlobalLogic(uint32_t Number) = 0;
    // True when deleted; false, with nothing changed, while the object is in use.
    virtual bool DeleteGlobalLogic(uint32_t Number) = 0;
    virtual IEncoder* GetOrAddGlobalPot(uint32_t Number) = 0;
    virtual bool CanDeleteGlobalPot(uint32_t Number) = 0;
    virtual bool DeleteGlobalPot(uint32_t Number) = 0;
    virtual IGlobalLabel* GetOrAddGlobalLabel(uint32_t Number) = 0;
    virtual bool DeleteGlobalLabel(uint32_t Number) = 0;
    virtual bool CanDeleteGlobalLabel(uint32_t Number) = 0;
    // A subscriber id in [Lowest, Highest] that no subscriber of the project uses: 0 without global
    // resources, 0xFFFFFFFF when the range is used up.
    virtual uint32_t FindFreeSubscriberID(uint32_t Lowest, uint32_t Highest) = 0;
    // Merges the other node's global logics into this one; mismatches are appended to the report.
    virtual void ImportGlobalLogics(IGlobalData* Other, UnicodeString& Report) = 0;

protected:
    ~IGlobalData() = default;
};

// The makers of the global data node's members whose classes live with the devices: the list of device links (list
// 7) and the administration of console users (child 10). The devices' folder sets them when the program loads; a node
// made without them has neither member.
struct TGlobalDataDeviceMakers {
    TPXObjectVec* (*DeviceLinks)(Bo_ns::IBlockObject* Parent) = nullptr;
    Bo_ns::IBlockObject* (*Administration)(Bo_ns::IBlockObject* Parent, uint32_t ID) = nullptr;
};
void SetGlobalDataDeviceMakers(const TGlobalDataDeviceMakers& Makers) noexcept;
TGlobalDataDeviceMakers GetGlobalDataDeviceMakers() noexcept;

// A font of the project's font list: the font as a project object and as the provider of its item id, and its
// identity (fonts of equal hash are the same font).
class IFontInfo {
public:
    virtual IPXObject* GetFontObject() = 0;
    virtual Bo_ns::IItemIDProviding* GetFontIDProviding() = 0;
    // The CRC-32 of the font's points, face, bold, italic and flags.
    virtual uint32_t GetFontHash() = 0;

protected:
    ~IFontInfo() = default;
};

} // namespace Pxd_ns
