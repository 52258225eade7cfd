// The ports through which the project model reaches the hardware database, the block-filter passes of the model, the
// constants table and the wizard configuration's helper, each set once by its owner.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/FitterIntf.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {
class TStream;
}

namespace Bo_ns {
class IBlockObject;
class IItemRegister;
class IVAQClass;
class IVAQXMLDefinitionProvider;
struct TVAQClassID;
} // namespace Bo_ns

namespace Hwinfo_ns {
class IHWDBQueries;
class IHWInfoDB;
} // namespace Hwinfo_ns

class IVAQConfigurableControl;

namespace Keyfunctions_ns {
class TKFCatalogue;
} // namespace Keyfunctions_ns

namespace Pxd_ns {

class IWizardsConfigHelper;
class IWizardMaker;

// Notified by the hardware database around a change of the database; empties its cached lists.
class IHWDBClient {
public:
    virtual void HWDBChanging() = 0;
    virtual void HWDBChanged() = 0;

protected:
    ~IHWDBClient() = default;
};

// One item of a value list of the hardware database.
struct TPXListItem {
    int32_t ID = 0;
    UnicodeString Name;
};

// One mode of a hardware part: its id, "ActiveFctBlockBits" and "BitFilter".
struct TPXPartMode {
    uint32_t ID = 0;
    uint32_t ActiveFctBlockBits = 0;
    uint32_t BitFilter = 0xFFFFFFFF;
};

// The one narrow view of the hardware database that the project model uses. The hardware
// database's adapter implements it; the model holds no database of its own.
class IPXHWDBPort {
public:
    virtual uint32_t StrToHash(std::u16string_view Name) = 0;
    // A define of the current data set; the undefined marker when it does not exist.
    virtual TKindedValue GetDefine(std::u16string_view Name) = 0;
    // A define of a hardware part: its number and a unit's mode word (the function-block bits the
    // unit's mode record is found by; 0 for the default mode), as every PartMode argument below.
    virtual TKindedValue GetPartDefine(uint32_t PartNumber, uint32_t PartMode, std::u16string_view Name) = 0;
    // A text setting by name ("ExcludeSearchProps", definition names).
    virtual UnicodeString GetTextSetting(std::u16string_view Name) = 0;
    // The registry of XML class definitions; null without a database.
    virtual Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() = 0;
    virtual void AddClient(IHWDBClient* Client) = 0;
    virtual void RemoveClient(IHWDBClient* Client) = 0;
    // The database object itself; null without one.
    virtual Hwinfo_ns::IHWInfoDB* GetInfoDB() = 0;
    // Whether there is a database to ask.
    virtual bool HasDatabase() { return GetInfoDB() != nullptr; }
    // The database's questions about parts and their elements, options, key terms and defines; null without a
    // database (GetHWDBQueries answers for every caller).
    virtual Hwinfo_ns::IHWDBQueries* GetQueries() { return nullptr; }
    // The database's own item register (the ids of its records), or null.
    virtual Bo_ns::IItemRegister* GetItemRegister() { return nullptr; }
    // The text that StrToHash remembered for the hash (the database's own answer for one it never
    // saw); empty without a database.
    virtual UnicodeString HashToStr(uint32_t) { return {}; }
    // The ids that the key terms of the list name; false when the list does not exist.
    virtual bool GetKeyTerms(std::u16string_view ListName, std::vector<uint32_t>& IDs) { return false; }
    // The names of the key terms of the list; false when the list does not exist.
    virtual bool GetKeyTermNames(std::u16string_view ListName, std::vector<UnicodeString>& Names) { return false; }
    // Value lists of the presentations: the text of a value in the named list of the current data
    // set (false when it has none); the items of a list, of a hardware part when PartNumber is not 0
    // (false when the list yields nothing); the text the database shows for one of its texts; the
    // name of the DSP plug-in function with the number (false when there is none).
    virtual bool GetListText(std::u16string_view ListName, int32_t Value, UnicodeString& Text) { return false; }
    virtual bool GetListItems(std::u16string_view ListName, uint32_t PartNumber, uint32_t PartMode,
                              std::vector<TPXListItem>& Items) {
        return false;
    }
    virtual UnicodeString GetDisplayText(const UnicodeString& Text) { return Text; }
    virtual bool GetDSPPluginFunctionName(int32_t Number, UnicodeString& Name) { return false; }
    // A Boolean property of a hardware part (number and mode); false when absent.
    virtual bool GetPartProperty(uint32_t PartNumber, uint32_t PartMode, std::u16string_view Name, bool& Value) {
        return false;
    }
    // A Boolean property of the hardware key information of the type name; false when absent.
    virtual bool GetKeyInfoProperty(std::u16string_view KeyTypeName, std::u16string_view Name, bool& Value) {
        return false;
    }
    // The text of a property of the TFT element type's record ("ViewTypes"); false when the record
    // or the property is absent.
    virtual bool GetTFTElementTypeText(uint32_t ElementType, std::u16string_view Name, UnicodeString& Text) {
        return false;
    }
    // Whether the database knows a hardware part with the number.
    virtual bool HasPart(uint32_t PartNumber) { return false; }
    // Evaluates an expression in the context of the object; false when it fails.
    virtual bool Evaluate(std::u16string_view Expression, IPXObject* Context, int32_t& Value) { return false; }
    // The newest version of the hardware database (a new project's database version); 0 when unknown.
    virtual uint32_t GetNewestVersion() { return 0; }
    // The version of the selected data set (0 when unknown) and the selection of a data set by
    // its version (false when it is not there).
    virtual uint32_t GetSelectedVersion() { return 0; }
    virtual bool SelectVersion(uint32_t Version) { return false; }
    // The names of the change notes between two versions, oldest first.
    virtual std::vector<UnicodeString> GetChangeNotes(uint32_t FromVersion, uint32_t ToVersion) { return {}; }
    // Data sets by version: whether the database holds the version; a data set carried by a
    // project added from its bytes (the database's binary32 stream of one data set), taken only
    // when it reads cleanly and is the version expected while the database lacks that version,
    // then marked as taken from a project; the result code of the read (1012 when the database
    // is full; 999 or more for a set that was not taken, the database then as it was); the removal
    // of a version; the bytes a held data set was read from (false when it has none); the data
    // set object of a version (null when it is not held).
    virtual bool HasVersion(uint32_t Version) { return false; }
    virtual int16_t AddDataSetFromBytes(Platform::TStream& Bytes, uint32_t Version) { return 1012; }
    virtual bool DeleteDataSet(uint32_t Version) { return false; }
    virtual bool GetDataSetBytes(uint32_t Version, Platform::TStream& Target) { return false; }
    virtual Bo_ns::IBlockObject* GetDataSetObject(uint32_t Version) { return nullptr; }
    // Appends the names of the hardware part's items (number and mode) of the kind (an element
    // container id of a part); false when the part is unknown.
    virtual bool ListPartItemNames(uint32_t PartNumber, uint32_t PartMode, int32_t Kind,
                                   std::vector<UnicodeString>& Names) {
        return false;
    }
    // ---- the fitter records of the devices
    // Appends a new fitter record of the name; its id (0 when there is no database).
    virtual uint32_t CreateFitter(const UnicodeString& Name) { return 0; }
    // Deletes the record with the id; false when there is none.
    virtual bool DeleteFitter(uint32_t ID) { return false; }
    // Whether a record of the id exists, and its fitter (null while the record is no full fitter).
    virtual bool HasFitter(uint32_t ID) { return false; }
    virtual IHWFitter* ResolveFitter(uint32_t ID) { return nullptr; }
    // The names of the fitter records in their order.
    virtual std::vector<UnicodeString> ListFitterNames() { return {}; }
    // The port numbers of the interfaces of a hardware part (number and mode) in the database's
    // order: all, or those of the resource when one is named; false when the part is unknown.
    virtual bool ListPartInterfaces(uint32_t PartNumber, uint32_t PartMode, std::u16string_view Resource,
                                    std::vector<uint16_t>& Ports) {
        return false;
    }
    // ---- channels and modes of a part
    // The number of the part's channels in the function blocks of the mask (bit n: block n modulo 32)
    // whose signal has one of the audio types and whose channel one of the I/O types (an empty list:
    // any); -1 when the part is unknown.
    virtual int32_t CountPartChannels(uint32_t PartNumber, uint32_t FctBlockBits,
                                      const std::vector<uint32_t>& AudioTypes, const std::vector<uint8_t>& IOTypes) {
        return -1;
    }
    // The part's modes in list order; false when the part is unknown.
    virtual bool ListPartModes(uint32_t PartNumber, std::vector<TPXPartMode>& Modes) { return false; }

    // ---- configuration control actions
    // Links the control with the action its "ActionLinkName" names, in the context; false when there is none.
    virtual bool LinkConfigControl(::IVAQConfigurableControl* Control, Bo_ns::IVAQClass* Context) { return false; }

protected:
    ~IPXHWDBPort() = default;
};

// One result message of a data-fix pass: the class of the object it is about, the property and
// its text.
struct TPXResultMessage {
    const Bo_ns::TVAQClassID* ObjectClass = nullptr;
    UnicodeString PropertyName;
    UnicodeString Text;
};

// The block-filter passes the model runs over a subtree, all with mode 2.
class IPXModelPasses {
public:
    // Validation under the root name; the messages' text into Text; answers the message count.
    virtual uint32_t Validate(const char16_t* RootName, Bo_ns::IBlockObject* Object, UnicodeString& Text) = 0;
    // Data fix under the root name: whether the pass ran, its messages, their text; answers the
    // message count.
    virtual uint32_t FixData(const char16_t* RootName, Bo_ns::IBlockObject* Object, bool& Ran,
                             std::vector<TPXResultMessage>& Messages, UnicodeString& Text) = 0;
    // Id localisation with the flag.
    virtual void LocalizeIDs(const char16_t* RootName, Bo_ns::IBlockObject* Object, bool Flag) = 0;
    // The reference system (0x10, 1): resolves the references of a tree again, as after a copy.
    virtual int16_t ResolveReferences(const char16_t* RootName, Bo_ns::IBlockObject* Object) = 0;

protected:
    ~IPXModelPasses() = default;
};

// The process's ports; null until their owners set them. Setting replaces the previous one; the
// owner clears its port (null) before it goes.
void SetHWDBPort(IPXHWDBPort* Port) noexcept;
IPXHWDBPort* GetHWDBPort() noexcept;
// The questions of the port's database; while there is no port or no database, questions that answer as a database
// without a data set does (nothing found).
Hwinfo_ns::IHWDBQueries& GetHWDBQueries();
void SetModelPasses(IPXModelPasses* Passes) noexcept;
IPXModelPasses* GetModelPasses() noexcept;
void SetConstantsTable(IConstantsTable* Table) noexcept;
IConstantsTable* GetConstantsTable() noexcept;
void SetWizardsConfigHelper(IWizardsConfigHelper* Helper) noexcept;
IWizardsConfigHelper* GetWizardsConfigHelper() noexcept;
void SetWizardMaker(IWizardMaker* Maker) noexcept;
IWizardMaker* GetWizardMaker() noexcept;
// The process's key-function catalogue, which keys ask whether a function may be theirs.
void SetKeyFunctionCatalogue(Keyfunctions_ns::TKFCatalogue* Catalogue) noexcept;
Keyfunctions_ns::TKFCatalogue* GetKeyFunctionCatalogue() noexcept;

} // namespace Pxd_ns
