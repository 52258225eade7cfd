// The attribute readers of the XML hardware definitions that the records of the database use: integer and text attributes.
#pragma once

#include "HWDB/HWInfoIntf.h"
#include "Platform/XmlDocument.h"

#include <cstdint>
#include <string_view>

namespace Hwinfo_ns {

// The attribute of that name, found without regard to case; a null attribute when there is none.
Platform::TXmlAttribute FindXMLAttribute(const Platform::TXmlNode& Node, std::u16string_view Name);

// An integer attribute: absent gives the default, "*" 0x7FFFFFFE, "/" 0x7FFFFFFA, a decimal or
// "0x" hexadecimal number its value. A name is looked up as a define of the namespace
// ("NAMESPACE.NAME") in the record's data set; anything else gives 0x7FFFFFFF.
int32_t ReadXMLIntAttribute(IHWInfo* Context, const Platform::TXmlNode& Node, std::u16string_view Name,
                            int32_t Default, std::u16string_view Namespace);

// A text attribute, or the default when it is absent.
UnicodeString ReadXMLTextAttribute(const Platform::TXmlNode& Node, std::u16string_view Name,
                                   const UnicodeString& Default);

// A plain integer text: optional sign and decimal digits, or "0x" and hexadecimal digits, within
// 32 bits (hexadecimal up to 0xFFFFFFFF). False for anything else.
bool ParseXMLInteger(std::u16string_view Text, int32_t& Value);

} // namespace Hwinfo_ns
