// THWFctBlock: one function block of a hardware part with its keys, displays, encoders, interfaces, signals, logic
// functions, part combinations, resources, rules, constants, relations, routings and change messages.
#pragma once

#include "HWDB/Core/HWFctBlockKinds.h"
#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Records/HWRecordContainers.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Values/BVarString2.h"

namespace Hwinfo_ns {

class THWRelations;
class THWResource;
class THWPartCombi;
class THWKeyInfo;
class THWDisplay;
class THWEncoder;
class THWInterface;
class THWSignal;
class THWLogic;
class THWRouting;
class THWChangeMessage;

// Element class ids of function-block containers whose record classes are built elsewhere.
inline constexpr TVAQClassID THWInterfaceClassID{
    0x88D90FA8, 0xE89F, 0x4421, {0xAD, 0x22, 0x70, 0x19, 0x9F, 0xCE, 0xA3, 0x0E}};
inline constexpr TVAQClassID THWSignalClassID{
    0x6A116EF0, 0xAF55, 0x46AF, {0x84, 0x4C, 0x4C, 0x7F, 0x26, 0x3B, 0x64, 0x87}};
inline constexpr TVAQClassID THWPartCombiClassID{
    0x9F4480DD, 0x3655, 0x4EDF, {0x8F, 0x35, 0x20, 0xBA, 0xAC, 0x94, 0x87, 0x52}};
inline constexpr TVAQClassID THWLogicClassID{
    0x359D0B19, 0x2937, 0x498C, {0xB5, 0xB4, 0x9F, 0xD5, 0xC4, 0x31, 0x06, 0x6A}};
inline constexpr TVAQClassID THWKeyInfoClassID{
    0x46305C6F, 0x6858, 0x4976, {0x9D, 0xB5, 0xC7, 0x13, 0x97, 0xD8, 0xE1, 0x1D}};
inline constexpr TVAQClassID THWRoutingClassID{
    0xEC70C34D, 0xDE9E, 0x4DF7, {0x96, 0xA8, 0xDE, 0x34, 0x02, 0xC3, 0xDF, 0x85}};

class IHWFctBlock {
public:
    virtual IHWInfo* GetHWInfo() = 0;
    virtual IHWDBMessageProvider* GetMessageProvider() = 0;
    // The record of the "SubPart" / "Component" container with that block id, or null.
    virtual IHWInfo* GetSubPart(int32_t ID) = 0;
    virtual IHWInfo* GetComponent(int32_t ID) = 0;

protected:
    ~IHWFctBlock() = default;
};

class THWFctBlock : public THWInfo, public IHWFctBlock, public IHWDBMessageProvider, public IHWArticleBlock {
public:
    static constexpr TVAQClassID ClassID{0x8A1D3F3E, 0x40B2, 0x431F, {0x80, 0xDA, 0x47, 0xD9, 0x03, 0x59, 0x21, 0xC2}};

    explicit THWFctBlock(IBlockObject* Parent);
    ~THWFctBlock() override;

    // The Name text.
    UnicodeString GetDisplayName() override { return FName.GetText(); }
    // "Name", "Excludes", "Options", "altdescription" and "altname" in "Values", then the
    // containers (each unless the filter's flags hold 0x800) in their stream order.
    int16_t DoIOObject(TBlockFilter* Filter) override;
    // After loading: the messages are sorted.
    void UpgradeAfterRead(TBlockFilter* Filter) override { SortMessages(); }

    // The block's own constant of exactly that name: {its value, 4}, else {0x7FFFFFFF, 0}.
    TKindedValue GetConst(const UnicodeString& Name);
    // The first constant whose "Name" equals the name exactly, or null.
    THWResource* FindConst(const UnicodeString& Name);
    void SortMessages();

    // IHWFctBlock
    IHWInfo* GetHWInfo() override { return this; }
    IHWDBMessageProvider* GetMessageProvider() override { return this; }
    IHWInfo* GetSubPart(int32_t ID) override;
    IHWInfo* GetComponent(int32_t ID) override;

    // IHWDBMessageProvider: the messages with a version in (From, To] and that action; a list gets
    // one entry each (version, "Message" text, tag "Severity").
    int32_t ListChangeMessages(uint32_t To, uint32_t From, uint32_t Action, TObjectsList* List) override;

    // IHWArticleBlock
    // Sets "Value" of the constant with the upper-cased name, adding the constant when missing.
    void SetConstValue(const UnicodeString& Name, int32_t Value) override;
    // Appends a resource with the upper-cased name and the value (even when one of that name exists).
    void SetResourceEntry(const UnicodeString& Name, int32_t Value) override { SetResourceValue(Name, Value); }
    void SetResourceValue(const UnicodeString& Name, int32_t Value);

    void SetName(const UnicodeString& Name) { FName.SetText(Name); }
    UnicodeString GetName() { return FName.GetText(); }
    uint32_t GetExcludes() const noexcept { return FExcludes; }
    uint32_t GetOptions() const noexcept { return FOptions; }
    // The container with that block id (made now when it was never asked for), or null for an
    // id that names none.
    THWDBObjectVector* GetContainer(uint32_t ID);
    // The container with that block id when it has been made; null when it was never asked for
    // (it is then empty) or the id names none. Reading asks nothing to be made.
    THWDBObjectVector* FindContainer(uint32_t ID) const noexcept;
    THWRelations* GetAutoConnects();
    THWRelations* GetKeyValues();

    // Appends a resource, rule or constant to the container with the next resource id:
    // ((block id + 1) << 24) | the container's next id.
    THWResource* AddResourceRecord(uint32_t Container);

    // ---- readers of the XML definitions (HWFctBlockReaders.cpp). Each appends the element's
    // record to its container and answers it; problems go to the import messages.
    // SUBPART, COMPONENT or RELATEDPART into the container of that name.
    THWPartCombi* AddPartCombi(const Platform::TXmlNode& Node, std::u16string_view Container);
    THWKeyInfo* AddKey(const Platform::TXmlNode& Node);
    THWDisplay* AddDisplay(const Platform::TXmlNode& Node);
    THWEncoder* AddEncoder(const Platform::TXmlNode& Node);
    THWSignal* AddSignal(const Platform::TXmlNode& Node);
    THWLogic* AddLogic(const Platform::TXmlNode& Node);
    THWInterface* AddInterface(const Platform::TXmlNode& Node);
    // RESOURCE inside PROVIDES, REQUIRES or another element (not CONFLICTS or DEFINES).
    THWResource* AddResource(const Platform::TXmlNode& Node);
    // RESOURCE inside CONFLICTS.
    THWResource* AddRule(const Platform::TXmlNode& Node);
    // RESOURCE inside DEFINES; the first definition of a name stays.
    THWResource* AddConst(const Platform::TXmlNode& Node);
    THWRouting* AddRouting(const Platform::TXmlNode& Node);
    THWChangeMessage* AddMessage(const Platform::TXmlNode& Node);
    void AddAutoConnect(const Platform::TXmlNode& Node);
    void AddKeyValue(const Platform::TXmlNode& Node);

private:
    // The containers, numbered in the order the block used to make them; deleted in reverse.
    enum TSlot : size_t {
        csResource,
        csRules,
        csConsts,
        csInterface,
        csSubPart,
        csComponent,
        csRelatedPart,
        csSignal,
        csLogic,
        csEncoderInfo,
        csDisplayInfo,
        csKeyInfo,
        csAutoConnect,
        csKeyValue,
        csRoutingTable,
        csMessage,
        csCount
    };
    static const std::array<THWContainerDef, csCount> ContainerDefs;
    THWDBObjectVector* Container(TSlot Slot) { return FContainers.Get(Slot, this); }

    THWRecordContainers<csCount> FContainers{ContainerDefs};
    Bo_ns::TBVarString2 FName;
    uint32_t FExcludes = 0;
    uint32_t FOptions = 0;
};

} // namespace Hwinfo_ns
