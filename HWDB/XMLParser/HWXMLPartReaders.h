// The hook through which the importer hands the elements of a part definition and of its function blocks to their
// readers.
#pragma once

#include "HWDB/Core/HWInfoIntf.h"
#include "Platform/XmlDocument.h"

#include <functional>

namespace Hwinfo_ns {

// Reads one element whose context is a part (THWPartInfo) or a function block (THWFctBlock).
// Keyword is the upper-case element name; a RESOURCE element is passed as "RULE" below a
// "conflicts" element and as "CONST" below a "defines" element. Answers the record that becomes
// the context of the element's children (null: none). Handled false says the reader does not
// know the keyword in that context.
using THWPartXMLReader = std::function<IHWInfo*(IHWInfo* Context, const UnicodeString& Keyword,
                                                const Platform::TXmlNode& Node, bool& Handled)>;

// Installs a reader in place of the built-in one (the readers of THWPartInfo and THWFctBlock);
// an empty one restores the built-in reader. An element that the reader does not handle is
// skipped with "XML Import warning: <%s> is not supported yet\n".
void SetPartXMLReader(THWPartXMLReader Reader);
THWPartXMLReader GetPartXMLReader();

class THWPartInfo;

// The built-in reader and finisher.
IHWInfo* ReadBuiltInPartElement(IHWInfo* Context, const UnicodeString& Keyword, const Platform::TXmlNode& Node,
                                bool& Handled);
void FinishBuiltInPart(THWPartInfo* Part);

// Validates and finishes one part after all documents are read; run for every part in order.
using THWPartFinisher = std::function<void(THWPartInfo* Part)>;
// An empty finisher restores the built-in one (THWPartInfo::FinishImport).
void SetPartFinisher(THWPartFinisher Finisher);
THWPartFinisher GetPartFinisher();

} // namespace Hwinfo_ns
