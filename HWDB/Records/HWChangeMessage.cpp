// THWChangeMessage: properties, streaming and the import of a "MESSAGE" element.
#include "HWDB/Records/HWChangeMessage.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWChangeMessage::THWChangeMessage(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropFunc<&THWChangeMessage::GetChangeID>(u"ChangeID", this, ttypUInt32),
        PropHeld(u"Message", ttypText4096),
        PropHeld(u"Action", ttypUInt32),
        PropHeld(u"Severity", ttypUInt32),
    };
    AddProperties(Props);
}

bool THWChangeMessage::GetChangeID(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetID());
    return true;
}

int16_t THWChangeMessage::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter, {u"Message", u"Action", u"Severity"}, "THWChangeMessage::DoIOObject");
}

void THWChangeMessage::ReadXML(const Platform::TXmlNode& Node) {
    SetID(static_cast<uint32_t>(ReadXMLIntAttribute(this, Node, u"Version", HWAttrAbsent, u"")), sidNotify);
    SetPropValue(u"Message", Node.Text());
    SetPropValue(u"Action", static_cast<uint32_t>(ReadXMLIntAttribute(this, Node, u"Action", HWAttrAbsent, u"")));
    SetPropValue(u"Severity", static_cast<uint32_t>(ReadXMLIntAttribute(this, Node, u"Severity", 4, u"")));
}

} // namespace Hwinfo_ns
