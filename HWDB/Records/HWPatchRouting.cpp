// THWPatch and THWRouting: values, texts, streaming and the patch element.
#include "HWDB/Records/HWPatchRouting.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "Platform/Format.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWPatch::THWPatch(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Type", ttypUInt32),     PropHeld(u"OldValue", ttypUInt32), PropHeld(u"NewValue", ttypUInt32),
        PropHeld(u"FromRev", ttypUInt32),  PropHeld(u"ToRev", ttypUInt32),    PropHeld(u"PatchTime", ttypUInt32),
        PropHeld(u"BufferID", ttypUInt32),
    };
    AddProperties(Props);
}

UnicodeString THWPatch::GetDisplayName() {
    return Platform::Format(u"Patch from %08X - %08X", GetPropValue<uint32_t>(u"FromRev"),
                            GetPropValue<uint32_t>(u"ToRev"));
}

int16_t THWPatch::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter,
                             {u"Type", u"OldValue", u"NewValue", u"FromRev", u"ToRev", u"PatchTime", u"BufferID"},
                             "THWPatch::DoIOObject");
}

void THWPatch::ReadElement(const Platform::TXmlNode& Node) {
    const struct {
        const char16_t* Value;
        const char16_t* Attribute;
        int32_t Default;
    } Fields[] = {
        {u"Type", u"type", HWAttrAbsent},         {u"OldValue", u"OldValue", HWAttrAbsent},
        {u"NewValue", u"NewValue", HWAttrAbsent}, {u"FromRev", u"FromRev", HWAttrAbsent},
        {u"ToRev", u"ToRev", HWAttrAbsent},       {u"PatchTime", u"Time", 0},
        {u"BufferID", u"BufferID", HWAttrAbsent},
    };
    for (const auto& Field : Fields)
        SetPropValue(Field.Value,
                     static_cast<uint32_t>(ReadXMLIntAttribute(this, Node, Field.Attribute, Field.Default, u"")));
}

THWRouting::THWRouting(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Offset", ttypUInt32), PropHeld(u"Count", ttypUInt32)};
    AddProperties(Props);
}

int16_t THWRouting::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter, {u"Offset", u"Count"}, "THWRouting::DoIOObject");
}

} // namespace Hwinfo_ns
