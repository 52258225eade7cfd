// THWDisplay and THWDisplayLine: properties, display names, streaming and the import of LINE elements.
#include "HWDB/Records/HWDisplay.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWDisplayLine::THWDisplayLine(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"DefaultMode", ttypUInt32),
        PropHeld(u"DefaultParams", ttypUInt32),
        PropHeld(u"DefaultOptions", ttypUInt32),
    };
    AddProperties(Props);
}

UnicodeString THWDisplayLine::GetDisplayName() {
    return Platform::Format(u"Line%d:  Mode= %d, Param= %d", static_cast<int32_t>(GetID()),
                            GetPropValue<int32_t>(u"DefaultMode"), GetPropValue<int32_t>(u"DefaultParams"));
}

int16_t THWDisplayLine::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter, {u"DefaultMode", u"DefaultParams", u"DefaultOptions"},
                             "THWDisplayLine::DoIOObject");
}

THWDisplay::THWDisplay(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Type", ttypUInt32),           PropHeld(u"X", ttypInt32),       PropHeld(u"Y", ttypInt32),
        PropHeld(u"Width", ttypUInt32),          PropHeld(u"Height", ttypUInt32), PropHeld(u"DefaultMode", ttypUInt32),
        PropHeld(u"DefaultOptions", ttypUInt32),
    };
    AddProperties(Props);
    FLines = new THWDBObjectVector(&THWDisplayLine::ClassID, this, 2, u"DisplayLine", 0);
}

THWDisplay::~THWDisplay() {
    delete FLines;
}

UnicodeString THWDisplay::GetDisplayName() {
    return Platform::Format(u"Display %d (Type=%d, Lines= %d)", static_cast<int32_t>(GetID()),
                            GetPropValue<int32_t>(u"Type"), static_cast<int32_t>(FLines->Size()));
}

int16_t THWDisplay::DoIOObject(TBlockFilter* Filter) {
    StreamNamedValues(Filter, {u"Type", u"X", u"Y", u"Width", u"Height", u"DefaultMode", u"DefaultOptions"},
                      "THWDisplay::DoIOObject");
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Lines = FLines;
        Filter->DoIONamedBO(u"&LineInfos", Lines, 2);
    }
    return Filter->GetResult();
}

THWDisplayLine* THWDisplay::AddLine(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWDisplay::AddLine");
    auto* Line = dynamic_cast<THWDisplayLine*>(FLines->Add(InvalidIndex));
    if (Line == nullptr)
        return nullptr;
    Line->SetID(static_cast<uint32_t>(ReadXMLIntAttribute(this, Node, u"ID", 0, u"")), sidNotify);
    Line->SetPropValue(u"DefaultMode",
                       static_cast<uint32_t>(ReadXMLIntAttribute(this, Node, u"mode", 0, u"DisplayLineMode")));
    Line->SetPropValue(u"DefaultParams", static_cast<uint32_t>(ReadXMLIntAttribute(this, Node, u"params", 0, u"")));
    Line->SetPropValue(u"DefaultOptions", static_cast<uint32_t>(ReadXMLIntAttribute(this, Node, u"options", 0, u"")));
    return Line;
}

} // namespace Hwinfo_ns
