// The compiled definitions of XML-declared classes: property definitions, groups, class definitions, the map of a data
// set and the provider that hands it out.
#pragma once

#include "Platform/UnicodeString.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Bo_ns {

class IVAQPropertyManager;
class TObjectsList;
class TBaseVAQDataTypeDef;

// Flag bits of an XML-declared property.
enum : uint16_t {
    xpfClassProperty = 0x01,   // the property set of its object depends on it
    xpfStorageHost = 0x02,     // holds bit fields of other properties
    xpfOwnAccess = 0x10,       // runs change scripts
    xpfMarksCondition = 0x20,  // its condition marks the properties it names; re-evaluated after a load
    xpfNamedInCondition = 0x40 // named in a marked condition
};

// Option bits of an XML-declared property group.
enum : uint32_t {
    xgoNoSubBlock = 0x1, // streamed without a sub-block of its own
    xgoVector = 0x2,     // a vector of repeated items of ElemClass named ElemName<n>
    xgoNotStreamed = 0x4,
};

// One property definition, made from a property declaration of the hardware database.
class TXMLPropDef {
public:
    TXMLPropDef() noexcept;
    TXMLPropDef(const TXMLPropDef&) = delete;
    TXMLPropDef& operator=(const TXMLPropDef&) = delete;
    virtual ~TXMLPropDef();

    // Sets StorageEmpty, ConditionEmpty and HasScripts from the texts and the record's flags
    // (RecordFlags: the declaration's full flag word).
    void SetDerivedFlags(uint32_t RecordFlags) noexcept;

    uint8_t StorageEmpty = 1;
    uint8_t ConditionEmpty = 1;
    uint8_t HasScripts = 0;
    UnicodeString Name;      // upper case; the property's name on the object
    UnicodeString Condition; // upper case
    UnicodeString Storage;   // upper case; empty when the value is stored by itself
    UnicodeString AfterInit;
    UnicodeString BeforeChange;
    UnicodeString AfterChange;
    // The declaration record: the source of the default ("Value"); not owned.
    IVAQPropertyManager* Record = nullptr;
    // The registered data type of the value, null when no data type has the name.
    const TBaseVAQDataTypeDef* ClassInfo = nullptr;
    uint32_t UniqueID = 0;
    int32_t Size = 0;   // bits of the field inside Storage; 0 without Storage
    int32_t Offset = 0; // first bit of the field inside Storage; 0 without Storage
    uint16_t Flags = 0;
    uint16_t Index = 0;
};

// The number of live property definitions.
int32_t GetXMLPropDefCount() noexcept;

// One group of property definitions, in declaration order.
class TXMLPropGroup {
public:
    TXMLPropGroup() = default;
    TXMLPropGroup(const TXMLPropGroup&) = delete;
    TXMLPropGroup& operator=(const TXMLPropGroup&) = delete;

    bool IsVector() const noexcept { return (Options & xgoVector) != 0; }
    // Whether an object built from A still holds the same kind of group under B: both or neither
    // are vector groups and, for vector groups, ElemClass and ElemName are equal ignoring case.
    static bool IsSameElemKind(const TXMLPropGroup* A, const TXMLPropGroup* B) noexcept;

    std::vector<std::unique_ptr<TXMLPropDef>> Definitions;
    uint32_t Options = 0;
    UnicodeString Name;
    UnicodeString ElemClass; // upper case
    UnicodeString ElemName;
    uint16_t Id = 0;
};

// Groups are shared: an object keeps the groups it was built from while a rebuild of the class
// hands out new ones, and a group is freed when neither uses it any more.
using TXMLPropGroupPtr = std::shared_ptr<const TXMLPropGroup>;
using TXMLPropGroupList = std::vector<std::pair<uint32_t, TXMLPropGroupPtr>>;

// The compiled definition of one class: its groups in declaration order, its block filter flags
// and its searchable property names. Filled in place, never copied.
class TXMLClassDef {
public:
    TXMLClassDef() = default;
    TXMLClassDef(const TXMLClassDef&) = delete;
    TXMLClassDef& operator=(const TXMLClassDef&) = delete;

    void SetFlags(uint32_t Flags) noexcept { FFlags = Flags; }
    uint32_t& GetFlags() noexcept { return FFlags; }
    uint32_t GetFlags() const noexcept { return FFlags; }
    void SetSearchable(const UnicodeString& Text) { FSearchable = Text; }
    const UnicodeString& GetSearchable() const noexcept { return FSearchable; }
    // Empties the list; objects that still use a group keep it alive.
    void ClearGroups() noexcept { FGroups.clear(); }
    void AddGroup(uint32_t GroupID, TXMLPropGroupPtr Group) { FGroups.emplace_back(GroupID, std::move(Group)); }
    const TXMLPropGroupList& GetGroups() const noexcept { return FGroups; }
    // The group with that number, or null.
    const TXMLPropGroup* FindGroup(uint32_t GroupID) const noexcept;

private:
    TXMLPropGroupList FGroups;
    uint32_t FFlags = 0;
    UnicodeString FSearchable;
};

// The class definitions of one data set by upper-case class name (exact text).
class TGlobalDefBuffer {
public:
    TGlobalDefBuffer() = default;
    TGlobalDefBuffer(const TGlobalDefBuffer&) = delete;
    TGlobalDefBuffer& operator=(const TGlobalDefBuffer&) = delete;

    // The definition under the name, inserted empty when absent.
    TXMLClassDef& GetOrAdd(const UnicodeString& ClassName) { return FDefs[ClassName]; }
    // The definition under exactly that name, or null.
    TXMLClassDef* Find(const UnicodeString& ClassName) noexcept;
    size_t Size() const noexcept { return FDefs.size(); }
    void Clear() noexcept { FDefs.clear(); }

private:
    std::map<UnicodeString, TXMLClassDef> FDefs;
};

// Hands out the class definitions of the current data set; the hardware database answers it.
class IVAQXMLDefinitionProvider {
public:
    // Null when there is no data set.
    virtual TGlobalDefBuffer* GetClassDefBuffer() = 0;
    // The GUI control definitions of the class's frame (definition elements, each with its id) appended to the list;
    // answers the list's count. None without the class or the frame.
    virtual int32_t ListGUIFrameControls(const UnicodeString& ClassName, const UnicodeString& FrameName,
                                         TObjectsList* List) {
        return 0;
    }
    // The id of the class's frame, 0 without the class or the frame.
    virtual uint32_t GetGUIFrame(const UnicodeString& ClassName, const UnicodeString& FrameName) { return 0; }
    // The class's label of the frame (a tab's caption); the frame name itself when none is known.
    virtual UnicodeString GetGUIFrameLabel(const UnicodeString& ClassName, const UnicodeString& FrameName) {
        return FrameName;
    }

protected:
    ~IVAQXMLDefinitionProvider() = default;
};

} // namespace Bo_ns
