// The importer's built-in reader of part and function-block elements: the readers of THWPartInfo and THWFctBlock.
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
#include "HWDB/XMLParser/HWXMLPartReaders.h"
#include "VAQData/Core/CastMemo.h"

namespace Hwinfo_ns {

namespace {

template <class T>
IHWInfo* Info(T* Record) {
    return Record != nullptr ? static_cast<IHWInfo*>(Record) : nullptr;
}

IHWInfo* ReadBlockElement(THWFctBlock* Block, const UnicodeString& Keyword, const Platform::TXmlNode& Node,
                          bool& Handled) {
    Handled = true;
    if (Keyword == u"SUBPART")
        return Info(Block->AddPartCombi(Node, u"SubPart"));
    if (Keyword == u"RELATEDPART")
        return Info(Block->AddPartCombi(Node, u"RelatedPart"));
    if (Keyword == u"COMPONENT")
        return Info(Block->AddPartCombi(Node, u"Component"));
    if (Keyword == u"RULE")
        return Info(Block->AddRule(Node));
    if (Keyword == u"CONST")
        return Info(Block->AddConst(Node));
    if (Keyword == u"RESOURCE")
        return Info(Block->AddResource(Node));
    if (Keyword == u"INTERFACE")
        return Info(Block->AddInterface(Node));
    if (Keyword == u"KEY")
        return Info(Block->AddKey(Node));
    if (Keyword == u"DISPLAY")
        return Info(Block->AddDisplay(Node));
    if (Keyword == u"ENCODER")
        return Info(Block->AddEncoder(Node));
    if (Keyword == u"SIGNAL")
        return Info(Block->AddSignal(Node));
    if (Keyword == u"LOGIC")
        return Info(Block->AddLogic(Node));
    if (Keyword == u"STATICROUTING")
        return Info(Block->AddRouting(Node));
    if (Keyword == u"MESSAGE")
        return Info(Block->AddMessage(Node));
    if (Keyword == u"AUTOCONNECT") {
        Block->AddAutoConnect(Node);
        return Block;
    }
    if (Keyword == u"RELATION") {
        Block->AddKeyValue(Node);
        return Block;
    }
    Handled = false;
    return nullptr;
}

IHWInfo* ReadPartElement(THWPartInfo* Part, const UnicodeString& Keyword, const Platform::TXmlNode& Node,
                         bool& Handled) {
    Handled = true;
    if (Keyword == u"PARTMODE")
        return Info(Part->AddPartMode(Node));
    if (Keyword == u"FUNCTIONBLOCK")
        return Info(Part->AddPartFctBlock(Node));
    if (Keyword == u"PATCH")
        return Info(Part->AddPatch(Node));
    if (Keyword == u"VIEW")
        return Info(Part->AddView(Node));
    if (Keyword == u"CONFIG")
        return Info(Part->AddConfig(Node));
    if (Keyword == u"PROPERTY")
        return Info(Part->AddProperty(Node));
    if (Keyword == u"SUBPART")
        return Info(Part->AddSubPart(Node));
    if (Keyword == u"RELATEDPART")
        return Info(Part->AddRelatedPart(Node));
    if (Keyword == u"COMPONENT")
        return Info(Part->AddComponent(Node));
    if (Keyword == u"RULE")
        return Info(Part->AddRule(Node));
    if (Keyword == u"CONST")
        return Info(Part->AddConst(Node));
    if (Keyword == u"RESOURCE")
        return Info(Part->AddResource(Node));
    if (Keyword == u"INTERFACE")
        return Info(Part->AddInterface(Node));
    if (Keyword == u"KEY")
        return Info(Part->AddKey(Node));
    if (Keyword == u"DISPLAY")
        return Info(Part->AddDisplay(Node));
    if (Keyword == u"ENCODER")
        return Info(Part->AddEncoder(Node));
    if (Keyword == u"SIGNAL")
        return Info(Part->AddSignal(Node));
    if (Keyword == u"LOGIC")
        return Info(Part->AddLogic(Node));
    if (Keyword == u"STATICROUTING")
        return Info(Part->AddRouting(Node));
    if (Keyword == u"MESSAGE")
        return Info(Part->AddMessage(Node));
    if (Keyword == u"AUTOCONNECT") {
        Part->AddAutoConnect(Node);
        return Part;
    }
    if (Keyword == u"RELATION") {
        Part->AddKeyValue(Node);
        return Part;
    }
    Handled = false;
    return nullptr;
}

} // namespace

IHWInfo* ReadBuiltInPartElement(IHWInfo* Context, const UnicodeString& Keyword, const Platform::TXmlNode& Node,
                                bool& Handled) {
    Handled = false;
    if (auto* Block = Bo_ns::MemoCast<THWFctBlock>(Context))
        return ReadBlockElement(Block, Keyword, Node, Handled);
    if (auto* Part = Bo_ns::MemoCast<THWPartInfo>(Context))
        return ReadPartElement(Part, Keyword, Node, Handled);
    return nullptr;
}

void FinishBuiltInPart(THWPartInfo* Part) {
    Part->FinishImport();
}

} // namespace Hwinfo_ns
