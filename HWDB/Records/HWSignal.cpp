// THWSignal: the signal word, streaming, channel coverage and the channels read from XML.
#include "HWDB/Records/HWSignal.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Expr/StringParser.h"
#include "HWDB/Records/HWChannel.h"
#include "Platform/Format.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQSync.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWSignal::THWSignal(IBlockObject* Parent) : THWInfo(Parent) {
    FChannels = new THWDBObjectVector(&THWChannel::ClassID, this, 2, u"HWChannel");
    const ttyp Range(dtkUInt16, uint16_t{0}, uint16_t{0}, uint16_t{0x3FFF});
    TVAQPropertyInfoTypesEx Props[] = {
        PropBits<0, 14>(u"Range", FSignalWord, Range),
        PropBits<14, 1>(u"StaticRange", FSignalWord, ttypBits1),
        PropBits<15, 1>(u"IOFlag", FSignalWord, ttypBits1),
        PropBits<16, 6>(u"Type", FSignalWord, ttypBits6),
    };
    AddProperties(Props);
}

THWSignal::~THWSignal() {
    delete FChannels;
}

UnicodeString THWSignal::GetDisplayName() {
    return Platform::Format(u"Signal Type %d Range %d", GetPropValue<int32_t>(u"Type"),
                            GetPropValue<int32_t>(u"Range"));
}

int16_t THWSignal::DoIOObject(TBlockFilter* Filter) {
    StreamNamedValues(Filter, {u"Range", u"StaticRange", u"IOFlag", u"Type"}, "THWSignal::DoIOObject");
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Channels = FChannels;
        Filter->DoIONamedBO(u"&Channels", Channels, 2);
    }
    return Filter->GetResult();
}

bool THWSignal::HasChannel(uint32_t Position) {
    if (Position >= GetPropValue<uint32_t>(u"Range"))
        return false;
    Vaqutil_ns::TBAutoLock Lock(FChannels->GetBlockObject(), 0, "THWSignal::HasChannel");
    for (auto It = FChannels->GetCBegin(); It != FChannels->GetCEnd(); ++It) {
        auto* Channel = dynamic_cast<THWChannel*>(*It);
        if (Channel == nullptr)
            continue;
        const uint64_t Start = Channel->GetPropValue<uint16_t>(u"Offset") & 0xFFFEu;
        const uint64_t Width = Channel->GetPropValue<uint16_t>(u"Range");
        if (Start <= Position && Position < Start + Width)
            return true;
    }
    return false;
}

THWChannel* THWSignal::AddChannel(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWSignal::AddChannel");
    const uint32_t ID = FChannels->GetHighestUniqueID(1, 0x7FFF);
    auto* Channel = dynamic_cast<THWChannel*>(FChannels->Add(InvalidIndex));
    if (Channel == nullptr)
        return nullptr;
    Channel->SetID(ID, sidNotify);

    IHWInfo* Context = Channel;
    auto Int = [&](std::u16string_view Name, int32_t Default, std::u16string_view Namespace = {}) {
        return GetIntAttribute(Context, Node, Name, Default, Namespace);
    };
    Channel->SetPropValue(u"Label", GetStringAttribute(Context, Node, u"Name", {}));
    Channel->SetPropValue(u"IOFlag", GetPropValue<uint32_t>(u"IOFlag"));
    Channel->SetPropValue(u"Offset", Int(u"Offset", HWAttrAbsent));
    Channel->SetPropValue(u"Format", Int(u"Format", HWAttrAbsent, u"AudioFormat"));
    Channel->SetPropValue(u"IOType", Int(u"Type", 0, u"IOType"));
    Channel->SetPropValue(u"Assoc", Int(u"Assoc", 0));
    Channel->SetPropValue(u"Range", Int(u"Range", 2));
    Channel->SetPropValue(u"Headroom", Int(u"Headroom", -9));
    Channel->SetPropValue(u"MaxLevel", Int(u"MaxLevel", 18));
    Channel->SetPropValue(u"ChGroup", Int(u"chgroup", 0));
    Channel->SetPropValue(u"DisplayOrder", Int(u"order", static_cast<int32_t>(ID)));

    // The options are evaluated as written: an expansion first would turn "$SRC:1" into "0:1".
    // They may set values of the channel only.
    const UnicodeString Options = ReadXMLTextAttribute(Node, u"Options", UnicodeString());
    if (!Options.empty())
        TStringParser::Evaluate(static_cast<IVAQClass*>(Channel), Options, UnicodeString(), spfAssignContextOnly);

    if (GetPropValue<uint32_t>(u"StaticRange") == 0) {
        const uint64_t Offset = Channel->GetPropValue<uint16_t>(u"Offset");
        const uint64_t Width = Channel->GetPropValue<uint16_t>(u"Range");
        // A channel without width says nothing about the signal's range.
        if (Width != 0)
            SetPropValue(u"Range", static_cast<uint32_t>((Offset + Width - Offset % Width) & 0xFFFFu));
    }
    return Channel;
}

} // namespace Hwinfo_ns
