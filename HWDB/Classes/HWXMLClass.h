// The XML-declared classes of a data set: the class, its property groups and property declarations, their import and
// their compilation into class definitions.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Properties/XMLClassDef.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Bo_ns {

class TObjectsList;

// An XML-declared class as the editor and the class definitions see it.
class IXMLClass {
public:
    // One entry per control of the frame (the control, its block id, no name); nothing when the
    // frame is unknown or there is no list.
    virtual void ListGUIControls(const UnicodeString& FrameName, TObjectsList* List) = 0;
    // The layout hash of the frame; 0 when the class has no such frame.
    virtual uint32_t GetGUIFrameHash(const UnicodeString& FrameName) = 0;
    // Compiles the class into the class definitions of its data set.
    virtual void BuildClassDef() = 0;
    // The frame's label; "0" when the class has no such frame.
    virtual UnicodeString GetGUIFrameLabel(const UnicodeString& FrameName) = 0;
    // The first property declaration (groups and properties in order) whose name equals the name
    // ignoring case, as its property manager; null when there is none.
    virtual IVAQPropertyManager* FindPropertyDef(const UnicodeString& Name) = 0;

protected:
    ~IXMLClass() = default;
};

} // namespace Bo_ns

namespace Hwinfo_ns {

inline constexpr TVAQClassID TXMLClassClassID{
    0xA953D19D, 0x2412, 0x417D, {0xA1, 0x75, 0x42, 0x3F, 0xBA, 0xD0, 0x81, 0xCB}};

class TXMLClass;
class TXMLGUIFrameDef;

inline constexpr TVAQClassID TXMLPropertyClassID{
    0xD71DB892, 0x65C1, 0x4C45, {0x97, 0x22, 0x5C, 0x37, 0xAF, 0x76, 0x11, 0x7A}};
inline constexpr TVAQClassID TXMLPropertyGroupClassID{
    0x89BE98ED, 0xA369, 0x4229, {0x89, 0x1E, 0x3B, 0x1F, 0xBB, 0x59, 0xCD, 0x67}};

// Limits of the declarations.
inline constexpr uint32_t XMLMaxGroupID = 255;
inline constexpr int32_t XMLMaxPropertiesPerGroup = 128;

// The key of a property name in a class's name index: upper case, letters and digits only.
UnicodeString XMLPropertyKey(std::u16string_view Name);
// The identity of a property: CRC-32 of the UTF-16LE text "%04u_%04u_%s_%s" (group id, property
// id, data type, name), upper-cased.
uint32_t MakeXMLPropertyUniqueID(uint32_t GroupID, uint32_t PropertyID, const UnicodeString& DataType,
                                 const UnicodeString& Name);

// One property declaration. Its index, offset and size remember whether the XML gave them.
class TXMLProperty : public THWInfo {
public:
    static constexpr TVAQClassID ClassID = TXMLPropertyClassID;

    explicit TXMLProperty(IBlockObject* Parent);
    int16_t DoIOObject(TBlockFilter* Filter) override;

    UnicodeString GetName() { return GetPropText(u"Name", nullptr, u""); }
    uint32_t GetFlags() { return GetPropValue<uint32_t>(u"Flags"); }
    void OrFlags(uint32_t Bits) { SetPropValue<uint32_t>(u"Flags", GetFlags() | Bits); }
    bool IsIndexGiven() const noexcept { return FIndexGiven; }
    bool IsOffsetGiven() const noexcept { return FOffsetGiven; }
    bool IsSizeGiven() const noexcept { return FSizeGiven; }

private:
    friend class TXMLPropertyGroup;
    bool FIndexGiven = false;
    bool FOffsetGiven = false;
    bool FSizeGiven = false;
};

// One numbered group of property declarations.
class TXMLPropertyGroup : public THWInfo {
public:
    static constexpr TVAQClassID ClassID = TXMLPropertyGroupClassID;

    explicit TXMLPropertyGroup(IBlockObject* Parent);
    ~TXMLPropertyGroup() override;
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // Reads a PROPERTY element into a new declaration of the group; always the new record, also
    // after a reported problem.
    TXMLProperty* AddXMLProperty(const Platform::TXmlNode& Node);
    // The class that holds the group, or null.
    TXMLClass* GetOwnerClass();
    THWDBObjectVector* GetProperties() noexcept { return FProperties; }
    uint32_t GetOptions() const noexcept { return FOptions; }
    void SetOptions(uint32_t Options) noexcept { FOptions = Options; }

private:
    // Reports the text for the element to the import messages.
    void Report(const UnicodeString& Text, const Platform::TXmlNode& Node);

    uint32_t FOptions = 0;
    THWDBObjectVector* FProperties;
};

// One XML-declared class: its groups, its GUI frames and the index of its property names.
class TXMLClass : public THWInfo, public Bo_ns::IXMLClass {
public:
    static constexpr TVAQClassID ClassID = TXMLClassClassID;

    explicit TXMLClass(IBlockObject* Parent);
    ~TXMLClass() override;
    // "Values", then unless the filter's flags hold 0x800 "&Groups" and "&GUIFrames"; a read
    // patches the class flags of the known class-kind properties.
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // Reads a SUBBLOCK element into a new group; null when the element is rejected.
    TXMLPropertyGroup* AddXMLPropGroup(const Platform::TXmlNode& Node);
    // Reads a GUIFRAME element into a new frame.
    TXMLGUIFrameDef* AddXMLGUIFrame(const Platform::TXmlNode& Node);
    // Enters the property into the name index under the key (once).
    void RegisterPropertyName(TXMLProperty* Property, const UnicodeString& Key);
    // ORs the bits into the flags of every property under the key.
    void MarkProperties(const UnicodeString& Key, uint32_t Bits);

    UnicodeString GetClassName() { return GetPropText(u"ClassName", nullptr, u""); }
    THWDBObjectVector* GetGroups() noexcept { return FGroups; }
    THWDBObjectVector* GetGUIFrames() noexcept { return FGUIFrames; }
    // The frame whose block id is the string hash of the name, or null.
    TXMLGUIFrameDef* FindGUIFrame(const UnicodeString& FrameName);

    // IXMLClass
    void ListGUIControls(const UnicodeString& FrameName, Bo_ns::TObjectsList* List) override;
    uint32_t GetGUIFrameHash(const UnicodeString& FrameName) override;
    void BuildClassDef() override;
    UnicodeString GetGUIFrameLabel(const UnicodeString& FrameName) override;
    IVAQPropertyManager* FindPropertyDef(const UnicodeString& Name) override;

private:
    // After a read: sets 0x01 on the property that names the kind of a known class family.
    void PatchClassFlags();

    THWDBObjectVector* FGroups;
    THWDBObjectVector* FGUIFrames;
    std::map<UnicodeString, std::vector<TXMLProperty*>> FNameIndex;
};

// An XMLCLASS element at the data-set root: a new class ("classname" upper-cased and hashed into
// its id, "blockfilterflags", "Searchable" as plain text), or the class already there under that
// name with a report; null without "classname".
TXMLClass* AddXMLClassToRoot(IHWInfoRoot* Root, const Platform::TXmlNode& Node);

// The class definitions of the database's active data set, as project objects look their class
// keys up; null without database or data set.
class THWXMLClassRegistry final : public Bo_ns::IVAQXMLDefinitionProvider {
public:
    Bo_ns::TGlobalDefBuffer* GetClassDefBuffer() override;
};
// The one registry of the process (what the hardware-database port hands the project model).
Bo_ns::IVAQXMLDefinitionProvider* GetHWXMLClassRegistry() noexcept;

// Reports the text, with the element, to the database's import messages (the log without a
// database).
void ReportXMLClassWarning(const UnicodeString& Text, const Platform::TXmlNode& Node);

// Registers and unregisters the record classes of this unit with the class broker.
void RegisterXMLClassTypes();
void UnregisterXMLClassTypes();

} // namespace Hwinfo_ns
