// The project's global data as the model calls it: the global data node, its hardware-database record, global
// resources, their subscribers, the extra data, the administration, user groups, categories, the colour palettes and
// the talkback system.
#pragma once

#include <cstdint>

namespace Bo_ns {
class TUID;
class IBOBaseVector;
class IItemIDProvider;
class IItemIDProviding;
class IUIntIDsTagged;
class IVAQResultInfos;
class TBlockStream;
} // namespace Bo_ns

namespace Pxd_ns {

class IClipboard;
class IGlobalResource;
class ILogicProviderID;
class IPotProviderID;
class IPXObject;

// A subscriber of a global resource.
class ISubscriber {
public:
    // The global resource the subscriber belongs to, or null.
    virtual IGlobalResource* GetGlobalResource() = 0;

protected:
    ~ISubscriber() = default;
};

// A global resource.
class IGlobalResource {
public:
    // The global resource id that the resource part reports.
    virtual uint32_t GetGlobalResourceID() = 0;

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

// The talkback system, told apart by its kind alone.
class ITalkbackSystem {
protected:
    ~ITalkbackSystem() = default;
};

// A source or destination of the talkback system; its "Label" property names it.
class ITalkbackMember {
protected:
    ~ITalkbackMember() = default;
};

// The administration of the console users.
class IAdministration {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The initialisation step the global data runs first after loading.
    virtual void InitNew() = 0;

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

protected:
    ~IGlobalData() = default;
};

} // namespace Pxd_ns
