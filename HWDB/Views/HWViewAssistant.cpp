// View assistants, view templates, view elements and assisted keys: values, streaming, searches and the readers of
// their XML elements.
#include "HWDB/Views/HWViewAssistant.h"

#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Views/HWDrawing.h"
#include "Platform/Format.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

void Report(IHWInfo* Context, const UnicodeString& Text, const Platform::TXmlNode& Node) {
    if (IHWInfoDB* Database = Context != nullptr ? Context->GetHWInfoDB() : GetHWInfoDBPtr())
        Database->ReportImportWarning(Text, &Node);
}

uint32_t ReadUInt(IHWInfo* Context, const Platform::TXmlNode& Node, std::u16string_view Name, int32_t Default) {
    return static_cast<uint32_t>(ReadXMLIntAttribute(Context, Node, Name, Default, u""));
}

// The first element whose unsigned values match.
class TFindKey final : public TBOVSearch {
public:
    explicit TFindKey(uint32_t LinkID) : FLinkID(LinkID) {}
    bool Accept(IBlockObject* Element) override {
        auto* Record = dynamic_cast<THWInfo*>(Element);
        return Record != nullptr && Record->GetPropValue<uint32_t>(u"LinkID") == FLinkID;
    }

private:
    uint32_t FLinkID;
};

class TFindElem final : public TBOVSearch {
public:
    TFindElem(uint32_t LinkID, uint32_t ElemType) : FLinkID(LinkID), FElemType(ElemType) {}
    bool Accept(IBlockObject* Element) override {
        auto* Record = dynamic_cast<THWInfo*>(Element);
        return Record != nullptr && Record->GetPropValue<uint32_t>(u"LinkID") == FLinkID &&
               Record->GetPropValue<uint32_t>(u"elemtype") == FElemType;
    }

private:
    uint32_t FLinkID;
    uint32_t FElemType;
};

// Adds a record to the vector with the id.
template <class T>
T* AddRecord(THWDBObjectVector* Vector, uint32_t ID) {
    auto* Record = dynamic_cast<T*>(Vector->Add(InvalidIndex));
    if (Record != nullptr)
        Record->SetID(ID, sidNotify);
    return Record;
}

} // namespace

// ---- THWViewElem ----

THWViewElem::THWViewElem(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"elemtype", ttypUInt32),
        PropHeld(u"linkid", ttypUInt32),
        PropHeld(u"options", ttypUInt32),
        PropHeld(u"configstr", ttypText4096),
    };
    AddProperties(Props);
}

int16_t THWViewElem::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter, {u"elemtype", u"linkid", u"options", u"configstr"}, "THWViewElem::DoIOObject");
}

IHWInfo* THWViewElem::Add(IHWInfo* Parent, const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"IHWViewElem::Add");
    auto* Template = dynamic_cast<THWViewTemplate*>(Parent);
    if (Template == nullptr)
        return nullptr;
    THWDBObjectVector* Elements = Template->GetElementVector();
    const uint32_t Count = Elements->Size();
    if (Count >= MaxViewElements) {
        Report(Parent,
               Platform::Format(u"ViewTemplate of ID(%u) has max number of elements (%u) reached!", Template->GetID(),
                                MaxViewElements),
               Node);
        return nullptr;
    }
    const uint32_t ID = Count + 1;
    const uint32_t Type = ReadUInt(Parent, Node, u"type", HWAttrAbsent);
    if (Type == static_cast<uint32_t>(HWAttrAbsent)) {
        Report(Parent, Platform::Format(u"ViewTemplate invalid element type for ID%u!", ID), Node);
        return nullptr;
    }
    const uint32_t LinkID = ReadUInt(Parent, Node, u"linkid", HWAttrAbsent);
    const UnicodeString Config = GetStringAttribute(Parent, Node, u"config", u"");
    const uint32_t AutoAdd = ReadUInt(Parent, Node, u"autoadd", 0);
    if (IHWInfo* Existing = Elements->GetRecord(ID)) {
        Report(Parent,
               Platform::Format(u"ViewElement of ID(%u) does already exist in Template (%s)!", ID,
                                Template->GetPropText(u"viewname", nullptr, u"")),
               Node);
        return Existing;
    }
    auto* Element = AddRecord<THWViewElem>(Elements, ID);
    if (Element == nullptr)
        return nullptr;
    Element->SetPropValue(u"elemtype", Type);
    Element->SetPropValue(u"LinkID", LinkID);
    Element->SetPropValue(u"Options", AutoAdd);
    Element->SetPropValue(u"configstr", Config);
    return Element;
}

// ---- THWAssistedKey ----

THWAssistedKey::THWAssistedKey(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"linkid", ttypUInt32),
        PropHeld(u"keydata", ttypText4096),
        PropHeld(u"ConfigLocked", ttypUInt32),
    };
    AddProperties(Props);
}

int16_t THWAssistedKey::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter, {u"linkid", u"keydata", u"ConfigLocked"}, "THWAssistedKey::DoIOObject");
}

IHWInfo* THWAssistedKey::Add(IHWInfo* Parent, const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"IHWAssistedKey::Add");
    auto* Assistant = dynamic_cast<THWViewAssistant*>(Parent);
    if (Assistant == nullptr)
        return nullptr;
    const uint32_t ID = ReadUInt(Parent, Node, u"ID", HWAttrAbsent);
    const uint32_t LinkID = ReadUInt(Parent, Node, u"linkid", HWAttrAbsent);
    const uint32_t Locked = ReadUInt(Parent, Node, u"configlocked", 0);
    const UnicodeString Config = GetStringAttribute(Parent, Node, u"config", u"");
    THWDBObjectVector* Keys = Assistant->GetKeyVector();
    if (IHWInfo* Existing = Keys->GetRecord(ID)) {
        Report(Parent,
               Platform::Format(u"AssistedKey of ID(%u) does already exist in Assistant (%s)!", ID,
                                Assistant->GetPropText(u"Name", nullptr, u"")),
               Node);
        return Existing;
    }
    auto* Key = AddRecord<THWAssistedKey>(Keys, ID);
    if (Key == nullptr)
        return nullptr;
    Key->SetPropValue(u"LinkID", LinkID);
    Key->SetPropValue(u"keydata", Config);
    Key->SetPropValue(u"ConfigLocked", Locked);
    return Key;
}

// ---- THWViewTemplate ----

THWViewTemplate::THWViewTemplate(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"viewname", ttypText127), PropHeld(u"viewtype", ttypUInt32),   PropHeld(u"designtype", ttypUInt32),
        PropHeld(u"color", ttypUInt32),     PropHeld(u"centerview", ttypUInt32),
    };
    AddProperties(Props);
    FElements = new THWDBObjectVector(&THWViewElemClassID, this, 2, u"Elements");
}

THWViewTemplate::~THWViewTemplate() {
    delete FElements;
}

int16_t THWViewTemplate::DoIOObject(TBlockFilter* Filter) {
    StreamNamedValues(Filter, {u"viewname", u"viewtype", u"designtype", u"color", u"centerview"},
                      "THWViewTemplate::DoIOObject");
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Elements = FElements;
        Filter->DoIONamedBO(u"&Elements", Elements, 2);
    }
    return Filter->GetResult();
}

IHWViewElem* THWViewTemplate::GetElemByLinkID(uint32_t ElemType, uint32_t LinkID) {
    TFindElem Search(LinkID, ElemType);
    Vaqutil_ns::TBAutoLock Lock(FElements, 0, "THWViewTemplate::GetElemByLinkID");
    return dynamic_cast<THWViewElem*>(FElements->FindFirst(&Search));
}

IHWInfo* THWViewTemplate::Add(IHWInfo* Parent, const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"IHWViewTemplate::Add");
    auto* Assistant = dynamic_cast<THWViewAssistant*>(Parent);
    if (Assistant == nullptr)
        return nullptr;
    const UnicodeString AssistantName = Assistant->GetPropText(u"Name", nullptr, u"");
    THWDBObjectVector* Templates = Assistant->GetTemplateVector();
    const uint32_t Count = Templates->Size();
    if (Count >= MaxViewTemplates) {
        Report(Parent, Platform::Format(u"Max number of view templates reached in Assistant(%s)!", AssistantName),
               Node);
        return nullptr;
    }
    const uint32_t ID = Count + 1;
    const UnicodeString ViewName = GetStringAttribute(Parent, Node, u"viewname", u"");
    const uint32_t ViewType = ReadUInt(Parent, Node, u"viewtype", HWAttrAbsent);
    const uint32_t Colour = ReadUInt(Parent, Node, u"color", 0);
    const uint32_t Centre = ReadUInt(Parent, Node, u"CenterView", 0);
    if (ViewType == static_cast<uint32_t>(HWAttrAbsent)) {
        Report(Parent, Platform::Format(u"Invalid TFT View Assistant view type in Assistant(%s)!", AssistantName),
               Node);
        return nullptr;
    }
    const uint32_t DesignType = ReadUInt(Parent, Node, u"designtype", HWAttrAbsent);
    if (IHWInfo* Existing = Templates->GetRecord(ID)) {
        Report(Parent,
               Platform::Format(u"ViewTemplate of ID(%u) does already exist in Assistant (%s)!", ID, AssistantName),
               Node);
        return Existing;
    }
    auto* Template = AddRecord<THWViewTemplate>(Templates, ID);
    if (Template == nullptr)
        return nullptr;
    Template->SetPropValue(u"viewname", ViewName);
    Template->SetPropValue(u"viewtype", ViewType);
    Template->SetPropValue(u"designtype", DesignType);
    Template->SetPropValue(u"color", Colour);
    Template->SetPropValue(u"centerview", Centre);
    return Template;
}

// ---- THWViewAssistant ----

THWViewAssistant::THWViewAssistant(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Name", ttypText127),
        PropHeld(u"Replaces", ttypUInt32),
    };
    AddProperties(Props);
    FTemplates = new THWDBObjectVector(&THWViewTemplateClassID, this, 2, u"ViewTemplate");
    FKeys = new THWDBObjectVector(&THWAssistedKeyClassID, this, 3, u"Keys");
    FLists = new THWRelations(this, 4, u"Lists");
    // The lists hold assignment texts such as "$Width: 250", whose '$' marks the property.
    FLists->SetKeepsDollars(true);
}

THWViewAssistant::~THWViewAssistant() {
    delete FLists;
    delete FKeys;
    delete FTemplates;
}

int16_t THWViewAssistant::DoIOObject(TBlockFilter* Filter) {
    StreamNamedValues(Filter, {u"Name", u"Replaces"}, "THWViewAssistant::DoIOObject");
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Templates = FTemplates;
        IBlockObject* Keys = FKeys;
        IBlockObject* Lists = FLists;
        Filter->DoIONamedBO(u"&ViewTemplates", Templates, 2);
        Filter->DoIONamedBO(u"&Keys", Keys, 3);
        Filter->DoIONamedBO(u"&Lists", Lists, 4);
    }
    return Filter->GetResult();
}

IHWAssistedKey* THWViewAssistant::GetKeyByLinkID(uint32_t LinkID) {
    TFindKey Search(LinkID);
    Vaqutil_ns::TBAutoLock Lock(FKeys, 0, "THWViewAssistant::GetKeyByLinkID");
    return dynamic_cast<THWAssistedKey*>(FKeys->FindFirst(&Search));
}

int32_t THWViewAssistant::GetListTerms(const UnicodeString& Key, TObjectsList* List) {
    return FLists->GetKeyTerms(Key, List);
}

void THWViewAssistant::AddList(const Platform::TXmlNode& Node) {
    FLists->AddRelation(Node);
}

IHWInfo* THWViewAssistant::Add(IHWInfo* Parent, const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"IHWViewAssistant::Add");
    if (Parent == nullptr)
        return nullptr;
    const uint32_t ID = ReadUInt(Parent, Node, u"id", HWAttrAbsent);
    const uint32_t Replaces = ReadUInt(Parent, Node, u"replaces", 0);
    const UnicodeString Name = GetStringAttribute(Parent, Node, u"name", u"");
    if (ID == static_cast<uint32_t>(HWAttrAbsent)) {
        StopAttributeReading(Node);
        Report(Parent, Platform::Format(u"ViewAssistant Name(%s): ID attribute(UINT) is mandatory!", Name), Node);
        return nullptr;
    }
    IHWInfoRoot* Root = Parent->GetDSRoot();
    if (Root == nullptr)
        return nullptr;
    THWDBObjectVector* Assistants = Root->GetViewAssistants();
    if (IHWInfo* Existing = Assistants->GetRecord(ID)) {
        Report(Parent, Platform::Format(u"ViewAssistant of ID(%u) does already exist!", ID), Node);
        return Existing;
    }
    auto* Assistant = AddRecord<THWViewAssistant>(Assistants, ID);
    if (Assistant == nullptr)
        return nullptr;
    Assistant->SetPropValue(u"Name", Name.UpperCase());
    Assistant->SetPropValue(u"Replaces", Replaces);
    return Assistant;
}

} // namespace Hwinfo_ns
