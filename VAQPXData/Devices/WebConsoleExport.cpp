// The web console description: the walk over the units with a work list, the JSON tree and its styled text, and the
// device's units as the walk reads them.
#include "VAQPXData/Devices/WebConsoleExport.h"

#include "Platform/Encoding.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"

#include <json/json.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <unordered_set>

namespace Pxd_ns {

namespace {

// The fewest characters one described unit adds to the styled text ("ID", "Name" and "TypeID"
// with their braces, and its port entry): a walk that passes the limit by this count alone stops
// before its tree grows deeper.
constexpr size_t WebExportMinCharsPerUnit = 32;

// One unit being described: its object and the links still to follow.
struct TWebExportFrame {
    IIOUnit* Unit = nullptr;
    uint16_t Port = 0;
    Json::Value Object{Json::objectValue};
    std::vector<TWebExportLink> Links;
    size_t Next = 0;
};

Json::Value WebExportString(const UnicodeString& Text) {
    return Json::Value(Platform::Utf16ToUtf8(Text));
}

} // namespace

TWebExportResult BuildWebConsoleExport(IIOUnit* Console, const std::vector<uint32_t>& EnabledTypes,
                                       const std::vector<UnicodeString>& IgnoredPorts, IWebExportSource& Source,
                                       UnicodeString& Text) {
    if (Console == nullptr)
        return TWebExportResult::NoUnit;
    std::unordered_set<uint32_t> Visited;
    std::vector<TWebExportFrame> Stack;
    size_t Described = 0;
    bool TooLong = false;
    // Describes the unit into a new frame; false when it adds nothing (none, seen, or not enabled).
    auto Open = [&](IIOUnit* Unit, uint16_t Port) {
        if (Unit == nullptr || !Visited.insert(Source.GetUnitID(Unit)).second)
            return false;
        const uint32_t Type = Source.GetTypeID(Unit);
        if (!EnabledTypes.empty() && std::find(EnabledTypes.begin(), EnabledTypes.end(), Type) == EnabledTypes.end())
            return false;
        if (++Described * WebExportMinCharsPerUnit > WebExportMaxLength) {
            TooLong = true;
            return false;
        }
        TWebExportFrame Frame;
        Frame.Unit = Unit;
        Frame.Port = Port;
        Frame.Object["Name"] = WebExportString(Source.GetLabel(Unit));
        Frame.Object["TypeID"] = Json::UInt(Type);
        Frame.Object["ID"] = Json::UInt(Source.GetUnitID(Unit));
        std::vector<TWebExportKey> Keys;
        Source.ListKeys(Unit, Keys);
        for (const TWebExportKey& Key : Keys) {
            Json::Value Entry(Json::objectValue);
            Entry["ID"] = Json::UInt(Key.Number);
            Entry["Label"] = WebExportString(Key.Label);
            Frame.Object["Keys"].append(std::move(Entry));
        }
        Source.ListConnected(Unit, IgnoredPorts, Frame.Links);
        Stack.push_back(std::move(Frame));
        return true;
    };

    Json::Value Root(Json::objectValue);
    if (Open(Console, 0)) {
        while (!Stack.empty() && !TooLong) {
            TWebExportFrame& Top = Stack.back();
            if (Top.Next < Top.Links.size()) {
                const TWebExportLink Link = Top.Links[Top.Next++];
                Open(Link.Unit, Link.Port); // Top is not used after this: the stack may have grown
                continue;
            }
            TWebExportFrame Done = std::move(Stack.back());
            Stack.pop_back();
            if (Stack.empty()) {
                Root = std::move(Done.Object);
                break;
            }
            Json::Value PortEntry(Json::objectValue);
            PortEntry["PortID"] = Json::UInt(Done.Port);
            PortEntry["ModuleID"] = Json::UInt(Source.GetUnitID(Done.Unit));
            Json::Value& Holder = Stack.back().Object;
            Holder["Modules"].append(std::move(Done.Object));
            Holder["Ports"].append(std::move(PortEntry));
        }
    }
    if (TooLong)
        return TWebExportResult::TooLong;
    Root["MixerID"] = Json::UInt(Source.GetMixerNumber(Console));

    Json::StreamWriterBuilder Builder;
    Builder["indentation"] = "   ";
    Builder["commentStyle"] = "None";
    Builder["emitUTF8"] = true;
    const std::string Utf8 = Json::writeString(Builder, Root);
    std::u16string Decoded;
    if (!Platform::Utf8ToUtf16(Utf8, Decoded) || Decoded.size() > WebExportMaxLength)
        return TWebExportResult::TooLong;
    Text = UnicodeString(Decoded);
    return TWebExportResult::Built;
}

// ---- the device's units

uint32_t TDeviceWebExportSource::GetUnitID(IIOUnit* Unit) {
    return Unit->GetUnitBlockID();
}

uint32_t TDeviceWebExportSource::GetTypeID(IIOUnit* Unit) {
    return Unit->GetPartNumber();
}

UnicodeString TDeviceWebExportSource::GetLabel(IIOUnit* Unit) {
    IPXObject* Object = Unit->GetUnitPXObject();
    return Object != nullptr ? Object->AsEditObject()->GetLabel() : UnicodeString();
}

uint8_t TDeviceWebExportSource::GetMixerNumber(IIOUnit* Unit) {
    if (auto* Child = dynamic_cast<IVirtualMixerVirtualChild*>(Unit))
        return Child->GetMixerID();
    return Unit->GetUnitMixer();
}

void TDeviceWebExportSource::ListKeys(IIOUnit* Unit, std::vector<TWebExportKey>& Keys) {
    for (uint32_t Number = 1, Count = Unit->GetKeyDescriptionCount(); Number <= Count; ++Number) {
        IPXObject* Key = Unit->GetKeyByNumber(Number);
        if (Key != nullptr && Unit->HasKeyDescription(Number))
            Keys.push_back({Number, Key->AsEditObject()->GetLabel()});
    }
}

void TDeviceWebExportSource::ListConnected(IIOUnit* Unit, const std::vector<UnicodeString>& IgnoredPorts,
                                           std::vector<TWebExportLink>& Links) {
    Bo_ns::TObjectsList Excluded;
    for (const UnicodeString& Name : IgnoredPorts)
        Excluded.push_back(Bo_ns::TListObject(Name));
    Bo_ns::TObjectsList Connected;
    TIOUnit::ListConnectedUnits(Unit, Connected, &Excluded);
    for (const Bo_ns::TListObject& Entry : Connected)
        if (auto* Other = dynamic_cast<IIOUnit*>(Entry.GetEditObject()))
            Links.push_back({static_cast<uint16_t>(Entry.tag), Other});
}

} // namespace Pxd_ns
