// THWPartInfo: the readers of the elements of a part definition in the XML hardware definitions.
#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Records/HWChangeMessage.h"
#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWDisplay.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "HWDB/Records/HWPatchRouting.h"
#include "HWDB/Records/HWProperty.h"
#include "HWDB/Records/HWResource.h"
#include "HWDB/Records/HWSignal.h"
#include "HWDB/Views/HWDrawing.h"
#include "Platform/Format.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <vector>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

constexpr int32_t MaxPropertyDWords = 16;
constexpr uint32_t MaxFctBlockID = 254;

void Report(IHWInfo* Record, const UnicodeString& Text, const Platform::TXmlNode& Node) {
    if (IHWInfoDB* Database = Record->GetHWInfoDB())
        Database->ReportImportWarning(Text, &Node);
}

// The bits of the listed function blocks (ids taken modulo 32, negative ones too).
uint32_t BitsOf(const std::vector<int32_t>& Values) {
    uint32_t Bits = 0;
    for (int32_t Value : Values)
        Bits |= FctBlockBit(Value);
    return Bits;
}

} // namespace

THWPartMode* THWPartInfo::AddPartMode(const Platform::TXmlNode& Node) {
    int32_t ID = GetIntAttribute(this, Node, u"ID", HWAttrAbsent, u"");
    if (ID == HWAttrAbsent)
        ID = 0;
    auto* Mode = Bo_ns::MemoCast<THWPartMode>(FPartModes->GetByIDFast(static_cast<uint32_t>(ID)));
    if (Mode == nullptr) {
        Mode = Bo_ns::MemoCast<THWPartMode>(FPartModes->Add(InvalidIndex));
        if (Mode == nullptr)
            return nullptr;
        Mode->SetID(static_cast<uint32_t>(ID), sidNotify);
        Mode->SetPropValue(u"Name", UnicodeString(u"(default)"));
        Mode->SetPropValue(u"BitFilter", 0xFFFFFFFFu);
    }
    Mode->SetPropValue(u"Name", GetStringAttribute(Mode, Node, u"NAME", u""));
    std::vector<int32_t> Values;
    GetIntListAttribute(Mode, Node, u"ACTIVEFCTBLOCKS", Values, u",", u"");
    Mode->SetPropValue(u"ActiveFctBlockBits", BitsOf(Values));
    if (Mode->GetActiveFctBlockBits() == 0)
        Report(this,
               Platform::Format(u"Part %s Mode %s has no Function Block enabled!", FName.GetText(),
                                Mode->GetPropText(u"Name", nullptr, u"")),
               Node);
    const int32_t Filters = GetIntListAttribute(Mode, Node, u"FILTER", Values, u",", u"");
    Mode->SetPropValue(u"BitFilter", Filters > 0 ? BitsOf(Values) : 0xFFFFFFFFu);
    Mode->SetPropValue(u"Condition", GetStringAttribute(Mode, Node, u"CONDITION", u"").UpperCase());
    return Mode;
}

THWFctBlock* THWPartInfo::AddPartFctBlock(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddPartFctBlock");
    int32_t ID = GetIntAttribute(this, Node, u"ID", HWAttrAbsent, u"");
    if (ID == HWAttrAbsent)
        ID = 0;
    auto* Block = Bo_ns::MemoCast<THWFctBlock>(FFctBlocks->GetByIDFast(static_cast<uint32_t>(ID)));
    if (Block == nullptr) {
        Block = Bo_ns::MemoCast<THWFctBlock>(FFctBlocks->Add(InvalidIndex));
        if (Block == nullptr)
            return nullptr;
        Block->SetID(static_cast<uint32_t>(ID), sidNotify);
    }
    Block->SetName(GetStringAttribute(Block, Node, u"NAME", u""));
    // A resource id holds the block id plus 1 in eight bits.
    if (static_cast<uint32_t>(ID) > MaxFctBlockID)
        Report(this, Platform::Format(u"XML Import warning: Part %s FctBlock %d: id above 254", FName.GetText(), ID),
               Node);
    return Block;
}

THWPartView* THWPartInfo::AddView(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddView");
    auto* View = Bo_ns::MemoCast<THWPartView>(GetViews()->Add(InvalidIndex));
    if (View == nullptr)
        return nullptr;
    View->SetID(static_cast<uint32_t>(GetIntAttribute(View, Node, u"ID", HWAttrAbsent, u"")), sidNotify);
    View->SetPropValue(u"Name", GetStringAttribute(View, Node, u"NAME", u""));
    View->SetPropValue(u"Options", GetIntAttribute(View, Node, u"Options", 0, u"PartViewOption"));
    View->SetPropValue(u"Scale", GetIntAttribute(View, Node, u"Scale", 100, u"PartViewOption") * 0.01);
    View->SetPropValue(u"RemoteElemType", GetIntAttribute(View, Node, u"remoteElemType", 0, u"RemoteControl"));
    std::vector<int32_t> Box;
    if (GetIntListAttribute(View, Node, u"boundingbox", Box, u";", u"") >= 2) {
        View->SetPropValue(u"BBoxWidth", Box[0]);
        View->SetPropValue(u"BBoxHeight", Box[1]);
    } else {
        Report(this,
               Platform::Format(u"%s View %s: BoundingBox: missing parameter", FName.GetText(), View->GetDisplayName()),
               Node);
    }
    if (View->GetID() == static_cast<uint32_t>(HWAttrAbsent))
        Report(this, u"View " + View->GetDisplayName() + u" has no ID", Node);
    return View;
}

THWPatch* THWPartInfo::AddPatch(const Platform::TXmlNode& Node) {
    auto* Patch = Bo_ns::MemoCast<THWPatch>(GetPatches()->Add(InvalidIndex));
    if (Patch == nullptr)
        return nullptr;
    Patch->SetID(static_cast<uint32_t>(GetIntAttribute(Patch, Node, u"ID", HWAttrAbsent, u"")), sidNotify);
    Patch->ReadElement(Node);
    return Patch;
}

THWPartInfo* THWPartInfo::AddConfig(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddConfig");
    FStripCount = GetIntAttribute(this, Node, u"strips", 1, u"");
    FStripWidth = GetIntAttribute(this, Node, u"stripwidth", 399, u"");
    return this;
}

THWProperty* THWPartInfo::AddProperty(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddProperty");
    auto* Property = Bo_ns::MemoCast<THWProperty>(GetProperties()->Add(InvalidIndex));
    if (Property == nullptr)
        return nullptr;
    Property->SetID(GetProperties()->Size() - 1, sidNotify);
    Property->SetPropValue(u"Type", GetIntAttribute(Property, Node, u"type", 0, u"PropertyControlType"));
    Property->SetPropValue(u"PropDefault", GetIntAttribute(Property, Node, u"PropDefault", 0, u""));
    // The place of the value: each number has a field of five bits in the record (a width of 32 is stored as 0).
    const struct {
        const char16_t* Name;
        int32_t Value;
        int32_t Highest;
    } Place[] = {{u"DWIndex", GetIntAttribute(Property, Node, u"DWIndex", 0, u""), 31},
                 {u"BitOfs", GetIntAttribute(Property, Node, u"BitOfs", 0, u""), 31},
                 {u"BitSize", GetIntAttribute(Property, Node, u"BitSize", 0, u""), 32}};
    Property->SetPropValue(u"DWIndex", Place[0].Value);
    Property->SetPropValue(u"BitOfs", Place[1].Value);
    Property->SetBitSize(static_cast<uint32_t>(Place[2].Value));
    Property->SetPropValue(u"DWCount", static_cast<int32_t>(1 + Property->GetPropValue<uint32_t>(u"BitSize") / 32));
    Property->SetPropValue(u"DataSource", GetStringAttribute(Property, Node, u"Datasource", u""));
    Property->SetPropValue(u"PropText", GetStringAttribute(Property, Node, u"name", u""));
    Property->SetPropValue(u"GroupName", GetStringAttribute(Property, Node, u"Group", u""));
    Property->SetPropValue(u"GroupText", GetStringAttribute(Property, Node, u"Groupname", u""));
    Property->SetPropValue(u"LinkCaName", GetStringAttribute(Property, Node, u"linkca", u""));
    const UnicodeString Text = Property->GetPropText(u"PropText", nullptr, u"");
    if (!FindXMLAttribute(Node, u"BitSize"))
        Report(this,
               Platform::Format(u"%s Property %s: no BitSize given, the value is 32 bits wide", FName.GetText(), Text),
               Node);
    // A number outside its field would leave only its low bits and so name another word or bits: such a property
    // gets no control (type 0) rather than one that reads and writes the wrong place.
    for (const auto& Field : Place)
        if (Field.Value < 0 || Field.Value > Field.Highest) {
            Report(this,
                   Platform::Format(u"%s Property %s: %s %d lies outside 0 to %d, the property gets no control",
                                    FName.GetText(), Text, Field.Name, Field.Value, Field.Highest),
                   Node);
            Property->SetPropValue(u"Type", 0);
        }
    const uint32_t Needed = Property->GetPropValue<uint32_t>(u"DWIndex") + Property->GetPropValue<uint32_t>(u"DWCount");
    if (static_cast<uint32_t>(FMaxDataDWords) < Needed)
        FMaxDataDWords = static_cast<int32_t>(Needed);
    if (static_cast<uint32_t>(FMaxDataDWords) > static_cast<uint32_t>(MaxPropertyDWords)) {
        FMaxDataDWords = MaxPropertyDWords;
        Report(this,
               Platform::Format(u"%s Property %s: DWORD count is limited to %d", FName.GetText(),
                                Property->GetPropText(u"PropText", nullptr, u""), MaxPropertyDWords),
               Node);
    }
    Property->ReadBlocks(Node);
    return Property;
}

// ---- forwarders to the default function block

namespace {

template <class Reader>
auto ForwardToDefaultBlock(THWPartInfo* Part, const Platform::TXmlNode& Node, Reader Read)
    -> decltype(Read(static_cast<THWFctBlock*>(nullptr))) {
    if (THWFctBlock* Block = Part->GetDefaultFctBlock(0))
        return Read(Block);
    Report(Part,
           Platform::Format(u"An element refers to an undefined Function block: %s", Node.StartTag(XMLShownChars)),
           Node);
    if constexpr (!std::is_void_v<decltype(Read(static_cast<THWFctBlock*>(nullptr)))>)
        return nullptr;
}

} // namespace

THWPartCombi* THWPartInfo::AddSubPart(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddSubPart");
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddPartCombi(Node, u"SubPart"); });
}
THWPartCombi* THWPartInfo::AddComponent(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddComponent");
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddPartCombi(Node, u"Component"); });
}
THWPartCombi* THWPartInfo::AddRelatedPart(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddRelatedPart");
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddPartCombi(Node, u"RelatedPart"); });
}
THWKeyInfo* THWPartInfo::AddKey(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddKey");
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddKey(Node); });
}
THWDisplay* THWPartInfo::AddDisplay(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddDisplay");
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddDisplay(Node); });
}
THWEncoder* THWPartInfo::AddEncoder(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddEncoder");
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddEncoder(Node); });
}
void THWPartInfo::AddAutoConnect(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddAutoConnect");
    ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { B->AddAutoConnect(Node); });
}
THWInterface* THWPartInfo::AddInterface(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddInterface");
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddInterface(Node); });
}
THWResource* THWPartInfo::AddResource(const Platform::TXmlNode& Node) {
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddResource(Node); });
}
THWResource* THWPartInfo::AddRule(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddRule");
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddRule(Node); });
}
THWResource* THWPartInfo::AddConst(const Platform::TXmlNode& Node) {
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddConst(Node); });
}
THWSignal* THWPartInfo::AddSignal(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddSignal");
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddSignal(Node); });
}
THWLogic* THWPartInfo::AddLogic(const Platform::TXmlNode& Node) {
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddLogic(Node); });
}
void THWPartInfo::AddKeyValue(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWPartInfo::AddKeyValue");
    ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { B->AddKeyValue(Node); });
}
THWRouting* THWPartInfo::AddRouting(const Platform::TXmlNode& Node) {
    return ForwardToDefaultBlock(this, Node, [&](THWFctBlock* B) { return B->AddRouting(Node); });
}
THWChangeMessage* THWPartInfo::AddMessage(const Platform::TXmlNode& Node) {
    // A message without a block is dropped silently.
    THWFctBlock* Block = GetDefaultFctBlock(0);
    return Block != nullptr ? Block->AddMessage(Node) : nullptr;
}

} // namespace Hwinfo_ns
