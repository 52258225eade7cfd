// THWFctBlock: the readers of the elements of a function block in the XML hardware definitions.
#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Records/HWChangeMessage.h"
#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWDisplay.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWInterfaceRules.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPatchRouting.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Records/HWResource.h"
#include "HWDB/Records/HWSignal.h"
#include "Platform/Format.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <set>
#include <vector>

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {

// Level WARN, category 0x100.
constexpr uint32_t LogInterfaceWarning = 0x103;

template <class T>
T* AppendRecord(THWDBObjectVector* Container) {
    if (Container == nullptr)
        return nullptr;
    return Bo_ns::MemoCast<T>(Container->Add(InvalidIndex));
}

void ReportWarning(IHWInfo* Record, const UnicodeString& Text, const Platform::TXmlNode& Node) {
    IHWInfoDB* Database = Record != nullptr ? Record->GetHWInfoDB() : GetHWInfoDBPtr();
    if (Database != nullptr)
        Database->ReportImportWarning(Text, &Node);
}

// The record keeps the no-value id when its id attribute was missing; that is reported.
void RequireID(THWInfo* Record, const Platform::TXmlNode& Node, std::u16string_view Attribute) {
    if (Record->GetID() == static_cast<uint32_t>(HWAttrAbsent))
        ReportWarning(
            Record, Platform::Format(u"Element requires \"%s\"-attribute: %s", Attribute, Node.StartTag(XMLShownChars)),
            Node);
}

// The lowest id from 1 upward that no record of the container uses.
uint32_t LowestFreeID(THWDBObjectVector* Container) {
    std::set<uint32_t> Used;
    for (auto It = Container->GetCBegin(); It != Container->GetCEnd(); ++It)
        Used.insert((*It)->GetID());
    uint32_t ID = 1;
    while (Used.count(ID) != 0)
        ++ID;
    return ID;
}

// "Pos": with at least two items, "X" and "Y".
void ReadPosition(THWInfo* Record, const Platform::TXmlNode& Node) {
    std::vector<int32_t> Pos;
    if (GetIntListAttribute(Record, Node, u"Pos", Pos, u",", u"") >= 2) {
        Record->SetPropValue(u"X", Pos[0]);
        Record->SetPropValue(u"Y", Pos[1]);
    }
}

} // namespace

// The id from the attribute; in the default block a missing id is numbered.
static void ReadBlockID(THWFctBlock* Block, THWInfo* Record, THWDBObjectVector* Container,
                        const Platform::TXmlNode& Node, std::u16string_view Attribute, bool Lowest) {
    const int32_t ID = GetIntAttribute(Record, Node, Attribute, HWAttrAbsent, u"");
    Record->SetID(static_cast<uint32_t>(ID), sidNotify);
    if (ID == HWAttrAbsent && Block->GetID() == 0)
        Record->SetID(Lowest ? LowestFreeID(Container) : Container->Size(), sidNotify);
}

THWPartCombi* THWFctBlock::AddPartCombi(const Platform::TXmlNode& Node, std::u16string_view Container) {
    Vaqinfo_ns::TVAQFI Trace(u"THWFctBlock::AddPartCombi");
    THWDBObjectVector* Vector = Container == u"Component"     ? this->Container(csComponent)
                                : Container == u"RelatedPart" ? this->Container(csRelatedPart)
                                                              : this->Container(csSubPart);
    auto* Combi = AppendRecord<THWPartCombi>(Vector);
    if (Combi == nullptr)
        return nullptr;
    auto Int = [&](std::u16string_view Name, int32_t Default, std::u16string_view Namespace = u"") {
        return GetIntAttribute(Combi, Node, Name, Default, Namespace);
    };
    Combi->SetPropValue(u"TypeID", Int(u"type", 0, u"PartType"));
    Combi->SetID(static_cast<uint32_t>(Int(u"ID", HWAttrAbsent)), sidNotify);
    Combi->SetPropValue(u"ModeID", Int(u"mode", 0));
    // One side of a connection: without both its port and its other unit, the side is unused.
    auto ReadSide = [&](const char16_t* Port, const char16_t* Other, const char16_t* OtherPort,
                        const char16_t* PortProp, const char16_t* UnitProp, const char16_t* Port2Prop) {
        const int32_t PortID = Int(Port, 0);
        const int32_t Unit2 = Int(Other, HWAttrAbsent);
        const int32_t Port2 = Int(OtherPort, HWAttrAbsent);
        const bool Unused = PortID == HWAttrAbsent || Unit2 == HWAttrAbsent;
        Combi->SetPropValue(PortProp, Unused ? 0 : PortID);
        Combi->SetPropValue(UnitProp, Unused ? 0 : Unit2);
        Combi->SetPropValue(Port2Prop, Unused ? 0 : Port2);
    };
    ReadSide(u"PortID", u"OtherID", u"OtherPortID", u"PortID", u"Unit2ID", u"Port2ID");
    ReadSide(u"PortIDB", u"OtherIDB", u"OtherPortIDB", u"PortIDB", u"Unit2IDB", u"Port2IDB");
    Combi->SetPropValue(u"Label", GetStringAttribute(Combi, Node, u"Label", u""));
    Combi->SetPropValue(u"Options", Int(u"Options", HWAttrAbsent));
    RequireID(Combi, Node, u"ID");
    return Combi;
}

THWKeyInfo* THWFctBlock::AddKey(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWFctBlock::AddKey");
    auto* Key = AppendRecord<THWKeyInfo>(Container(csKeyInfo));
    if (Key == nullptr)
        return nullptr;
    ReadBlockID(this, Key, Container(csKeyInfo), Node, u"ID", false);
    Key->SetPropValue(u"Type", GetIntAttribute(Key, Node, u"type", 0, u"PanelKeyType"));
    const int32_t StripMapID = GetIntAttribute(Key, Node, u"StripMapID", HWAttrAbsent, u"");
    Key->SetPropValue(u"StripMapID", StripMapID);
    Key->SetPropValue(u"DefaultText", GetStringAttribute(Key, Node, u"text", u""));
    Key->SetPropValue(u"Name", GetStringAttribute(Key, Node, u"name", u""));
    Key->SetPropValue(u"DefaultFct", GetIntAttribute(Key, Node, u"DefaultFct", HWAttrAbsent, u""));
    int32_t Flags = GetIntAttribute(Key, Node, u"Flags", 0, u"");
    Key->SetPropValue(u"ConfigLocked", GetIntAttribute(Key, Node, u"ConfigLocked", 0, u""));
    Key->SetPropValue(u"ConfigStr", GetStringAttribute(Key, Node, u"Config", u""));
    const UnicodeString Link = GetStringAttribute(Key, Node, u"FctListLink", u"");
    Key->SetPropValue(u"KeyFctListLink", UnicodeString(StripDollars(Link)));
    ReadPosition(Key, Node);
    if (StripMapID != HWAttrAbsent)
        Flags |= 1;
    Key->SetPropValue(u"Flags", Flags);
    RequireID(Key, Node, u"ID");
    return Key;
}

THWDisplay* THWFctBlock::AddDisplay(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWFctBlock::AddDisplay");
    auto* Display = AppendRecord<THWDisplay>(Container(csDisplayInfo));
    if (Display == nullptr)
        return nullptr;
    ReadBlockID(this, Display, Container(csDisplayInfo), Node, u"DisplayID", false);
    Display->SetPropValue(u"Type", GetIntAttribute(Display, Node, u"type", 0, u"PanelDisplayType"));
    Display->SetPropValue(u"DefaultMode", GetIntAttribute(Display, Node, u"mode", 0, u"PanelDisplayMode"));
    Display->SetPropValue(u"DefaultOptions", GetIntAttribute(Display, Node, u"options", 0, u"PanelDisplayOption"));
    ReadPosition(Display, Node);
    Display->SetPropValue(u"Width", GetIntAttribute(Display, Node, u"Cols", HWAttrAbsent, u""));
    Display->SetPropValue(u"Height", GetIntAttribute(Display, Node, u"Rows", HWAttrAbsent, u""));
    RequireID(Display, Node, u"ID");
    return Display;
}

THWEncoder* THWFctBlock::AddEncoder(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWFctBlock::AddEncoder");
    auto* Encoder = AppendRecord<THWEncoder>(Container(csEncoderInfo));
    if (Encoder == nullptr)
        return nullptr;
    ReadBlockID(this, Encoder, Container(csEncoderInfo), Node, u"EncoderID", false);
    const int32_t Type = GetIntAttribute(Encoder, Node, u"type", 0, u"EncoderType");
    Encoder->SetPropValue(u"Type", Type);
    Encoder->SetPropValue(u"Assoc", GetIntAttribute(Encoder, Node, u"assoc", 0, u"Assoc"));
    Encoder->SetPropValue(u"Label", GetStringAttribute(Encoder, Node, u"label", u""));
    Encoder->SetPropValue(u"FixLabel", GetStringAttribute(Encoder, Node, u"text", u""));
    ReadPosition(Encoder, Node);
    Encoder->SetPropValue(u"Style", GetIntAttribute(Encoder, Node, u"Style", 0, u"EncoderStyle"));
    // Its position among the block's encoders of its type.
    int32_t OfType = 0;
    for (auto It = Container(csEncoderInfo)->GetCBegin(); It != Container(csEncoderInfo)->GetCEnd(); ++It)
        if (auto* Other = Bo_ns::MemoCast<THWEncoder>(*It);
            Other != nullptr && Other->GetPropValue<int32_t>(u"Type") == Type)
            ++OfType;
    Encoder->SetPropValue(u"IDOfType", OfType - 1);
    RequireID(Encoder, Node, u"ID");
    return Encoder;
}

THWSignal* THWFctBlock::AddSignal(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWFctBlock::AddSignal");
    auto* Signal = AppendRecord<THWSignal>(Container(csSignal));
    if (Signal == nullptr)
        return nullptr;
    ReadBlockID(this, Signal, Container(csSignal), Node, u"SignalID", true);
    Signal->SetPropValue(u"Type", GetIntAttribute(Signal, Node, u"Type", HWAttrAbsent, u"AudioType"));
    Signal->SetPropValue(u"IOFlag", GetIntAttribute(Signal, Node, u"Output", HWAttrAbsent, u"IOFlag"));
    const int32_t Range = GetIntAttribute(Signal, Node, u"StaticRange", HWAttrAbsent, u"");
    if (Range != HWAttrAbsent) {
        Signal->SetPropValue(u"Range", static_cast<int32_t>(static_cast<uint32_t>(Range) & 0xFFFFu));
        Signal->SetPropValue(u"StaticRange", 1);
    }
    RequireID(Signal, Node, u"SignalID");
    return Signal;
}

THWLogic* THWFctBlock::AddLogic(const Platform::TXmlNode& Node) {
    auto* Logic = AppendRecord<THWLogic>(Container(csLogic));
    if (Logic == nullptr)
        return nullptr;
    ReadBlockID(this, Logic, Container(csLogic), Node, u"LogicID", true);
    Logic->SetPropValue(u"Type", GetIntAttribute(Logic, Node, u"Type", 0, u"LogicType"));
    Logic->SetPropValue(u"Assoc", GetIntAttribute(Logic, Node, u"Assoc", 0, u""));
    Logic->SetPropValue(u"Label", GetStringAttribute(Logic, Node, u"name", u""));
    RequireID(Logic, Node, u"ID");
    return Logic;
}

THWInterface* THWFctBlock::AddInterface(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWFctBlock::AddInterface");
    auto* Interface = AppendRecord<THWInterface>(Container(csInterface));
    if (Interface == nullptr)
        return nullptr;
    Interface->SetID(static_cast<uint32_t>(GetIntAttribute(Interface, Node, u"PortID", HWAttrAbsent, u"")), sidNotify);
    const UnicodeString Name = GetStringAttribute(Interface, Node, u"Name", u"");
    Interface->SetPropValue(u"Name", Name);
    Interface->SetIFType(GetStringAttribute(Interface, Node, u"Type", u"").UpperCase());
    Interface->SetPropValue(u"Group", GetIntAttribute(Interface, Node, u"Group", 0, u""));
    std::vector<int32_t> Map;
    const int32_t MapCount = GetIntListAttribute(Interface, Node, u"MapPortID", Map, u".", u"");
    if (MapCount >= 2) {
        Interface->SetPropValue(u"MapUnit", static_cast<int32_t>(Map[0]));
        Interface->SetPropValue(u"MapPort", static_cast<int32_t>(Map[1]));
    } else if (MapCount == 1) {
        VAQLog(LogInterfaceWarning, u"Interface %s: PortMapping: too few arguments", Name);
    }
    std::vector<int32_t> Params;
    if (GetIntListAttribute(Interface, Node, u"params", Params, u",", u"") > 0) {
        for (int32_t Value : Params)
            Interface->AddParam(static_cast<uint32_t>(Value));
    } else if (const THWInterfaceRule* Rule = Interface->GetRule()) {
        for (int32_t Index = 0; Index < Rule->GetDefaultParamCount(); ++Index)
            Interface->AddParam(Rule->GetDefaultParam(Interface->GetID(), static_cast<uint32_t>(Index)));
    }
    RequireID(Interface, Node, u"ID");
    return Interface;
}

THWResource* THWFctBlock::AddResource(const Platform::TXmlNode& Node) {
    const UnicodeString Parent = Node.Parent() ? Node.Parent().NodeName().UpperCase() : UnicodeString();
    THWResource* Resource = AddResourceRecord(hfcResource);
    if (Resource == nullptr)
        return nullptr;
    Resource->SetPropValue(u"Name", GetStringAttribute(Resource, Node, u"Name", u"resource").UpperCase());
    Resource->SetPropValue(u"Condition", GetStringAttribute(Resource, Node, u"Condition", u"").UpperCase());
    Resource->SetPropValue(u"Value", HWAttrAbsent);
    const int32_t Value = GetIntAttribute(Resource, Node, u"Value", HWAttrAbsent, u"");
    if (Parent == u"PROVIDES")
        Resource->SetPropValue(u"Value", Value);
    else if (Parent == u"REQUIRES" && Value != HWAttrAbsent && Value != HWAttrAny)
        Resource->SetPropValue(u"Value", static_cast<int32_t>(0u - static_cast<uint32_t>(Value)));
    return Resource;
}

THWResource* THWFctBlock::AddRule(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWFctBlock::AddRule");
    THWResource* Rule = AddResourceRecord(hfcRules);
    if (Rule == nullptr)
        return nullptr;
    Rule->SetPropValue(u"Name", GetStringAttribute(Rule, Node, u"Name", u"").UpperCase());
    Rule->SetPropValue(u"Condition", GetStringAttribute(Rule, Node, u"Condition", u"").UpperCase());
    Rule->SetPropValue(u"Value", GetIntAttribute(Rule, Node, u"Value", HWAttrAny, u""));
    Rule->SetPropValue(u"Description", GetStringAttribute(Rule, Node, u"Description", u""));
    return Rule;
}

THWResource* THWFctBlock::AddConst(const Platform::TXmlNode& Node) {
    const UnicodeString Name = GetStringAttribute(this, Node, u"Name", u"resource").UpperCase();
    if (THWResource* Existing = FindConst(Name)) {
        // The first definition of a name in the block stays.
        VAQLog(0x2003, u"PartFctBlock \"%s\" const \"%s\" does already exist!", FName.GetText(), Name);
        return Existing;
    }
    THWResource* Const = AddResourceRecord(hfcConsts);
    if (Const == nullptr)
        return nullptr;
    Const->SetPropValue(u"Name", GetStringAttribute(Const, Node, u"Name", u"resource").UpperCase());
    Const->SetPropValue(u"Condition", GetStringAttribute(Const, Node, u"Condition", u"").UpperCase());
    Const->SetPropValue(u"Value", GetIntAttribute(Const, Node, u"Value", HWAttrAbsent, u""));
    Const->SetPropValue(u"Description", GetStringAttribute(Const, Node, u"Description", u""));
    return Const;
}

THWRouting* THWFctBlock::AddRouting(const Platform::TXmlNode& Node) {
    auto* Routing = AppendRecord<THWRouting>(Container(csRoutingTable));
    if (Routing == nullptr)
        return nullptr;
    const auto In = static_cast<uint32_t>(GetIntAttribute(Routing, Node, u"PortIn", HWAttrAbsent, u""));
    const auto Out = static_cast<uint32_t>(GetIntAttribute(Routing, Node, u"PortOut", HWAttrAbsent, u""));
    Routing->SetID(THWRouting::RoutingID(In, Out), sidNotify);
    Routing->SetPropValue(u"Offset", GetIntAttribute(Routing, Node, u"Offset", HWAttrAbsent, u""));
    Routing->SetPropValue(u"Count", GetIntAttribute(Routing, Node, u"Count", HWAttrAbsent, u""));
    return Routing;
}

THWChangeMessage* THWFctBlock::AddMessage(const Platform::TXmlNode& Node) {
    auto* Message = AppendRecord<THWChangeMessage>(Container(csMessage));
    if (Message == nullptr)
        return nullptr;
    Message->ReadXML(Node);
    return Message;
}

void THWFctBlock::AddAutoConnect(const Platform::TXmlNode& Node) {
    GetAutoConnects()->AddRelation(Node);
}

void THWFctBlock::AddKeyValue(const Platform::TXmlNode& Node) {
    GetKeyValues()->AddRelation(Node);
}

} // namespace Hwinfo_ns
