// The GUI frames of an XML-declared class and their controls: records, import of GUIFRAME and EDITOR elements, and the
// hashes that identify them.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "Platform/XmlDocument.h"

#include <cstdint>

namespace Hwinfo_ns {

class TXMLGUIControlDef;

inline constexpr TVAQClassID TXMLGUIFrameDefClassID{
    0x8FC7D88A, 0x9758, 0x42AA, {0xA2, 0x8C, 0x16, 0xC2, 0x23, 0xD9, 0x45, 0x47}};
inline constexpr TVAQClassID TXMLGUIControlDefClassID{
    0x73DD8567, 0x34EC, 0x4451, {0xA9, 0xB0, 0x04, 0x65, 0xC6, 0xA9, 0x0B, 0xEB}};

// The highest block id of a control in its frame.
inline constexpr uint32_t XMLMaxControlID = 65535;

// The code of an alignment name ("alNone" 0 ... "alClient" 5, ignoring case); 1 for an empty or
// unknown name.
int8_t XMLAlignCode(std::u16string_view Name);
// The declaration hash of a control: CRC-32 of the UTF-16LE text "%s_%s_%s_%s_%s_%s".
uint32_t MakeXMLControlHash(const UnicodeString& Label, const UnicodeString& Control, const UnicodeString& Data,
                            const UnicodeString& Visible, const UnicodeString& Enabled, const UnicodeString& Options);
// The identity of a control: CRC-32 of the UTF-16LE text "%x_%x_%x" (hash, frame id, child id).
uint32_t MakeXMLControlUniqueID(uint32_t EDHash, uint32_t FrameID, uint32_t ChildID);

// One control of a frame; nesting is kept in "Parent" only.
class TXMLGUIControlDef : public THWInfo {
public:
    static constexpr TVAQClassID ClassID = TXMLGUIControlDefClassID;

    explicit TXMLGUIControlDef(IBlockObject* Parent);
    int16_t DoIOObject(TBlockFilter* Filter) override;
};

// One named frame of a class (block id: string hash of the upper-case name) with its controls in
// document order.
class TXMLGUIFrameDef : public THWInfo {
public:
    static constexpr TVAQClassID ClassID = TXMLGUIFrameDefClassID;

    explicit TXMLGUIFrameDef(IBlockObject* Parent);
    ~TXMLGUIFrameDef() override;
    int16_t DoIOObject(TBlockFilter* Filter) override;
    // The layout hash as the property hash of the frame.
    uint32_t GetPropertiesHash(uint32_t Flags) override { return GetEDHash(); }

    // Reads an EDITOR element into a new control under the parent control (null: top level). Null,
    // with a report, when the frame already holds a control under every id.
    TXMLGUIControlDef* AddXMLControl(const Platform::TXmlNode& Node, TXMLGUIControlDef* ParentControl);
    // The layout hash, computed on first use once the frame has a control.
    uint32_t& GetEDHash();
    THWDBObjectVector* GetControls() noexcept { return FControls; }

private:
    // The id for a new control: one above the highest in use, else the lowest free one; 0 when
    // every id is taken.
    uint32_t NextControlID();

    uint32_t FEDHash = 0;
    // The highest control id and the count it was taken at, so that a long run of new controls
    // does not walk the container each time.
    uint32_t FHighestID = 0;
    uint32_t FHighestAtSize = UINT32_MAX;
    THWDBObjectVector* FControls;
};

} // namespace Hwinfo_ns
