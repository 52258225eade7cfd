// The XML-declared classes: declaration of the records' values, the SUBBLOCK and PROPERTY readers, the name index,
// streaming with the load patch, and the compilation into class definitions.
#include "HWDB/Classes/HWXMLClass.h"

#include "HWDB/Classes/HWXMLGUIDef.h"
#include "HWDB/Expr/HWExpressionNames.h"
#include "HWDB/Expr/HWXMLAttr.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <memory>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t LogClassDef = 0x2003;
constexpr uint32_t LogPatch = 0x2004;
constexpr uint32_t LogRefersTo = 0x2005;
// An integer attribute the XML does not give.
constexpr int32_t Missing = 0x7FFFFFFA;
// The widest storage a bit field can live in.
constexpr int32_t WidestStorageBits = 32;

// The name of a property may hold '$', '_', digits and letters only.
bool IsValidPropertyName(std::u16string_view Name) {
    return std::all_of(Name.begin(), Name.end(), [](char16_t C) {
        return C == u'$' || C == u'_' || (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') ||
               (C >= u'a' && C <= u'z');
    });
}

// The class families whose kind property decides the property set of an object.
struct TClassPatch {
    const char16_t* NamePart;
    const char16_t* Property;
};
constexpr TClassPatch ClassPatches[] = {
    {u"FILEITEM_TYPE.", u"FileType"},
    {u"KEYFUNCTION.", u"FunctionID"},
    {u"ENCODERTYPE.", u"Type"},
    {u"TFT_ELEMENT_TYPE.", u"ElemType"},
};

IHWInfoRoot* FindRootAbove(IBlockObject* Object) {
    for (IBlockObject* Up = Object != nullptr ? Object->GetParent() : nullptr; Up != nullptr; Up = Up->GetParent())
        if (auto* Root = dynamic_cast<IHWInfoRoot*>(Up))
            return Root;
    return nullptr;
}

} // namespace

UnicodeString XMLPropertyKey(std::u16string_view Name) {
    UnicodeString Key;
    Key.reserve(Name.size());
    for (char16_t C : Name) {
        if (C >= u'a' && C <= u'z')
            Key.push_back(static_cast<char16_t>(C - u'a' + u'A'));
        else if ((C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9'))
            Key.push_back(C);
    }
    return Key;
}

uint32_t MakeXMLPropertyUniqueID(uint32_t GroupID, uint32_t PropertyID, const UnicodeString& DataType,
                                 const UnicodeString& Name) {
    const UnicodeString Text = Platform::Format(u"%04u_%04u_%s_%s", GroupID, PropertyID, DataType, Name).UpperCase();
    return HashNormalisedName(Text);
}

TGlobalDefBuffer* THWXMLClassRegistry::GetClassDefBuffer() {
    IHWInfoDB* Database = GetHWInfoDBPtr();
    IHWInfoRoot* Root = Database != nullptr ? Database->GetActiveDataSet() : nullptr;
    return Root != nullptr ? Root->GetXMLClassDefs() : nullptr;
}

IVAQXMLDefinitionProvider* GetHWXMLClassRegistry() noexcept {
    static THWXMLClassRegistry Registry;
    return &Registry;
}

void ReportXMLClassWarning(const UnicodeString& Text, const Platform::TXmlNode& Node) {
    if (IHWInfoDB* Database = GetHWInfoDBPtr())
        Database->ReportImportWarning(Text, &Node);
    else
        VAQLog(LogClassDef, u"%s", Text);
}

// ---------------------------------------------------------------------------------------------
// TXMLProperty

TXMLProperty::TXMLProperty(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"UniqueID", ttypUInt32),       PropHeld(u"Name", ttypText127),
        PropHeld(u"Index", ttypUInt16),          PropHeld(u"DataType", ttypText127),
        PropHeld(u"Condition", ttypText32767),   PropHeld(u"BeforeChange", ttypText32767),
        PropHeld(u"AfterChange", ttypText32767), PropHeld(u"Storage", ttypText32767),
        PropHeld(u"Offset", ttypUInt8),          PropHeld(u"Size", ttypUInt8),
        PropHeld(u"Value", ttypText32767),       PropHeld(u"Filter", ttypText127),
        PropHeld(u"Flags", ttypUInt32),          PropHeld(u"AfterInit", ttypText32767),
    };
    AddProperties(Props);
}

int16_t TXMLProperty::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter,
                             {u"UniqueID", u"Name", u"Index", u"DataType", u"Condition", u"BeforeChange",
                              u"AfterChange", u"Storage", u"Offset", u"Size", u"Value", u"Filter", u"Flags",
                              u"AfterInit"},
                             "TXMLProperty::DoIOObject");
}

// ---------------------------------------------------------------------------------------------
// TXMLPropertyGroup

TXMLPropertyGroup::TXMLPropertyGroup(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Name", ttypText127),
        PropMember(u"Options", FOptions, ttypUInt32),
        PropHeld(u"ElemClass", ttypText127),
        PropHeld(u"ElemName", ttypText127),
    };
    AddProperties(Props);
    FProperties = new THWDBObjectVector(&TXMLProperty::ClassID, this, 2, u"XMLProperties");
}

TXMLPropertyGroup::~TXMLPropertyGroup() {
    delete FProperties;
}

int16_t TXMLPropertyGroup::DoIOObject(TBlockFilter* Filter) {
    StreamNamedValues(Filter, {u"Name", u"Options", u"ElemClass", u"ElemName"}, "TXMLPropertyGroup::DoIOObject");
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Container = FProperties;
        Filter->DoIONamedBO(u"&Properties", Container, static_cast<int32_t>(FProperties->GetID()));
    }
    return Filter->GetResult();
}

TXMLClass* TXMLPropertyGroup::GetOwnerClass() {
    IBlockObject* Container = GetParent();
    return Container != nullptr ? dynamic_cast<TXMLClass*>(Container->GetParent()) : nullptr;
}

void TXMLPropertyGroup::Report(const UnicodeString& Text, const Platform::TXmlNode& Node) {
    ReportXMLClassWarning(Text, Node);
}

TXMLProperty* TXMLPropertyGroup::AddXMLProperty(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"TXMLPropertyGroup::AddXMLProperty");
    const int32_t Count = static_cast<int32_t>(FProperties->Size());
    if (Count > XMLMaxPropertiesPerGroup) {
        // One declaration past the limit stays in the group; further ones are only reported, so a
        // group cannot grow without end.
        Report(Platform::Format(u"This XML class has too many properties per group: Limit is %d.",
                                XMLMaxPropertiesPerGroup),
               Node);
        return nullptr;
    }
    auto* Property = dynamic_cast<TXMLProperty*>(FProperties->Add(InvalidIndex));
    if (Property == nullptr)
        return nullptr;
    const int32_t ID = ReadXMLIntAttribute(this, Node, u"ID", Missing, u"");
    const uint32_t PropertyID = ID == Missing ? static_cast<uint32_t>(Count) : static_cast<uint32_t>(ID);
    Property->SetID(PropertyID, sidNotify);
    const UnicodeString Name = ReadXMLTextAttribute(Node, u"name", UnicodeString());
    if (Count + 1 > XMLMaxPropertiesPerGroup) {
        Report(Platform::Format(u"This XML class has too many properties per group: Limit is %d.",
                                XMLMaxPropertiesPerGroup),
               Node);
        return Property;
    }
    if (!IsValidPropertyName(Name) || Name.size() > 127) {
        Report(Platform::Format(u"XML class Def property name '%s' is invalid.", Name), Node);
        return Property;
    }
    TXMLClass* Owner = GetOwnerClass();
    if (Owner != nullptr && GetID() > 0)
        Owner->RegisterPropertyName(Property, XMLPropertyKey(Name));
    Property->SetPropValue(u"Name", Name);
    if (Name.empty()) {
        Report(u"XML Class Def Property 'name' is mandantory!", Node);
        return Property;
    }

    uint32_t Flags = static_cast<uint32_t>(ReadXMLIntAttribute(this, Node, u"Flags", 0, u""));
    const UnicodeString Condition = ReadXMLTextAttribute(Node, u"Condition", UnicodeString()).UpperCase();
    const int32_t Index = ReadXMLIntAttribute(this, Node, u"index", Missing, u"");
    const UnicodeString DataType = ReadXMLTextAttribute(Node, u"type", UnicodeString());
    const UnicodeString BeforeChange = ReadXMLTextAttribute(Node, u"beforechange", UnicodeString()).UpperCase();
    const UnicodeString AfterChange = ReadXMLTextAttribute(Node, u"afterchange", UnicodeString()).UpperCase();
    const UnicodeString AfterInit = ReadXMLTextAttribute(Node, u"afterinit", UnicodeString()).UpperCase();
    const UnicodeString Filter = ReadXMLTextAttribute(Node, u"Filter", UnicodeString());
    const int32_t Offset = ReadXMLIntAttribute(this, Node, u"offset", Missing, u"");
    const int32_t Size = ReadXMLIntAttribute(this, Node, u"size", Missing, u"");
    const UnicodeString Value = ReadXMLTextAttribute(Node, u"Value", UnicodeString());
    UnicodeString Storage = ReadXMLTextAttribute(Node, u"storage", UnicodeString()).UpperCase();

    // Texts the declaration cannot hold are refused, never cut.
    const struct {
        const char16_t* Attribute;
        const UnicodeString& Text;
        size_t Limit;
    } Texts[] = {{u"Condition", Condition, 32767},
                 {u"type", DataType, 127},
                 {u"beforechange", BeforeChange, 32767},
                 {u"afterchange", AfterChange, 32767},
                 {u"afterinit", AfterInit, 32767},
                 {u"Filter", Filter, 127},
                 {u"Value", Value, 32767},
                 {u"storage", Storage, 32767}};
    for (const auto& Text : Texts) {
        if (Text.Text.size() > Text.Limit) {
            Report(Platform::Format(u"XML Class Def Property %s: attribute '%s' is longer than %d characters", Name,
                                    Text.Attribute, static_cast<int32_t>(Text.Limit)),
                   Node);
            return Property;
        }
    }

    Property->FIndexGiven = Index != Missing;
    Property->FOffsetGiven = Offset != Missing;
    Property->FSizeGiven = Size != Missing;
    // Index, offset and size are 16- and 8-bit values; a missing one keeps the marker's low bits.
    Property->SetPropValue<uint16_t>(u"Index", static_cast<uint16_t>(Index));
    Property->SetPropValue(u"DataType", DataType);
    Property->SetPropValue(u"Condition", Condition);
    Property->SetPropValue(u"BeforeChange", BeforeChange);
    Property->SetPropValue(u"AfterChange", AfterChange);
    Property->SetPropValue(u"AfterInit", AfterInit);
    Property->SetPropValue(u"Filter", Filter);
    auto ByteOf = [](int32_t V, bool Given) -> uint8_t {
        if (!Given)
            return static_cast<uint8_t>(V);
        return static_cast<uint8_t>(std::clamp(V, 0, 255));
    };
    Property->SetPropValue<uint8_t>(u"Offset", ByteOf(Offset, Property->FOffsetGiven));
    Property->SetPropValue<uint8_t>(u"Size", ByteOf(Size, Property->FSizeGiven));
    Property->SetPropValue(u"Value", Value);

    if (Storage.empty()) {
        if (Property->FOffsetGiven || Property->FSizeGiven)
            Report(Platform::Format(u"XML Class Def Property %s: 'offset' and/or 'size' is specified but no foreign "
                                    u"storage property was given!",
                                    Name),
                   Node);
    } else {
        if (!Property->FOffsetGiven || !Property->FSizeGiven)
            Report(Platform::Format(u"XML Class Def Property %s: 'offset' and 'size' (in number of bits) must be "
                                    u"specified if 'storage' is given",
                                    Name),
                   Node);
        else if (Offset < 0 || Size <= 0 || static_cast<int64_t>(Offset) + Size > WidestStorageBits)
            Report(Platform::Format(u"XML Class Def Property %s: 'offset' %d and 'size' %d do not fit a storage of at "
                                    u"most %d bits",
                                    Name, Offset, Size, WidestStorageBits),
                   Node);
        IVAQPropertyManager* Host = Owner != nullptr ? Owner->FindPropertyDef(Storage) : nullptr;
        if (Host == nullptr || Host == static_cast<IVAQPropertyManager*>(Property)) {
            // The storage must be a property declared before this one.
            Report(Platform::Format(u"XML Class Def Property %s: storage property %s not found", Name, Storage), Node);
            Storage.clear();
        } else {
            Host->SetPropValue<uint32_t>(u"Flags", Host->GetPropValue<uint32_t>(u"Flags") | xpfStorageHost);
        }
    }
    Property->SetPropValue(u"Storage", Storage);

    if (!Condition.empty()) {
        std::vector<UnicodeString> Names;
        GetExpressionNameLister()->ListNames(Condition, Names);
        UnicodeString Listed;
        for (const UnicodeString& Referred : Names) {
            if (!Listed.empty())
                Listed += u", ";
            Listed += Referred;
        }
        VAQLog(LogRefersTo, u"%s refers to %s", Platform::Format(u"%04u_%04u_%s", GetID(), PropertyID, Name), Listed);
        if ((Flags & xpfMarksCondition) != 0 && Owner != nullptr)
            for (const UnicodeString& Referred : Names)
                Owner->MarkProperties(XMLPropertyKey(Referred), xpfClassProperty | xpfNamedInCondition);
    }
    Property->SetPropValue<uint32_t>(u"UniqueID", MakeXMLPropertyUniqueID(GetID(), PropertyID, DataType, Name));
    if (!AfterInit.empty() || !BeforeChange.empty() || !AfterChange.empty())
        Flags |= xpfOwnAccess;
    // Bits the marking of later conditions set on this property meanwhile stay.
    Property->SetPropValue<uint32_t>(u"Flags", Flags | Property->GetFlags());
    return Property;
}

// ---------------------------------------------------------------------------------------------
// TXMLClass

TXMLClass::TXMLClass(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"ClassName", ttypText32767),    PropHeld(u"Description", ttypText32767),
        PropHeld(u"DefaultLabel", ttypText32767), PropHeld(u"BlockFilterFlags", ttypUInt32),
        PropHeld(u"Searchable", ttypText32767),
    };
    AddProperties(Props);
    FGroups = new THWDBObjectVector(&TXMLPropertyGroup::ClassID, this, 2, u"XMLPropGroup");
    FGUIFrames = new THWDBObjectVector(&TXMLGUIFrameDef::ClassID, this, 4, u"XMLGUIFrame");
}

TXMLClass::~TXMLClass() {
    FNameIndex.clear();
    delete FGUIFrames;
    delete FGroups;
}

int16_t TXMLClass::DoIOObject(TBlockFilter* Filter) {
    StreamNamedValues(Filter, {u"ClassName", u"Description", u"DefaultLabel", u"BlockFilterFlags", u"Searchable"},
                      "TXMLClass::DoIOObject");
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Groups = FGroups;
        Filter->DoIONamedBO(u"&Groups", Groups, static_cast<int32_t>(FGroups->GetID()));
        IBlockObject* Frames = FGUIFrames;
        Filter->DoIONamedBO(u"&GUIFrames", Frames, static_cast<int32_t>(FGUIFrames->GetID()));
    }
    if (Filter->GetState() == bfsReading)
        PatchClassFlags();
    return Filter->GetResult();
}

void TXMLClass::PatchClassFlags() {
    const UnicodeString Name = GetClassName().UpperCase();
    for (const TClassPatch& Patch : ClassPatches) {
        if (Name.find(Patch.NamePart) == UnicodeString::npos)
            continue;
        if (IVAQPropertyManager* Property = FindPropertyDef(Patch.Property)) {
            Property->SetPropValue<uint32_t>(u"Flags", Property->GetPropValue<uint32_t>(u"Flags") | xpfClassProperty);
            VAQLog(LogPatch, u"Patched HWDB XMLClass %s.%s flag", Name, Property->GetPropText(u"Name", nullptr, u""));
        }
        return;
    }
}

TXMLPropertyGroup* TXMLClass::AddXMLPropGroup(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"TXMLClass::AddXMLPropGroup");
    const int32_t ID = ReadXMLIntAttribute(this, Node, u"ID", Missing, u"");
    if (ID == Missing) {
        StopAttributeReading(Node);
        ReportXMLClassWarning(u"XML Class Def Property Group: XML attribute 'ID' is mandatory", Node);
        return nullptr;
    }
    const uint32_t GroupID = static_cast<uint32_t>(ID);
    if (GroupID > XMLMaxGroupID) {
        ReportXMLClassWarning(Platform::Format(u"XML Class Def Property Group: ID is out of range (%u)", GroupID),
                              Node);
        return nullptr;
    }
    if (FGroups->GetByIDFast(GroupID) != nullptr) {
        ReportXMLClassWarning(u"XML Class Def Property Group: XML attribute 'ID' : value is not unique", Node);
        return nullptr;
    }
    auto* Group = dynamic_cast<TXMLPropertyGroup*>(FGroups->Add(InvalidIndex));
    if (Group == nullptr)
        return nullptr;
    Group->SetID(GroupID, sidNotify);
    UnicodeString Name = ReadXMLTextAttribute(Node, u"name", UnicodeString());
    if (Name.empty())
        Name = Platform::Format(u"PROPGROUP_%u", GroupID);
    const UnicodeString ElemClass = ReadXMLTextAttribute(Node, u"ElemClass", UnicodeString()).UpperCase();
    const UnicodeString ElemName = ReadXMLTextAttribute(Node, u"elemname", UnicodeString());
    Group->SetPropValue(u"Name", Name.substr(0, 127));
    Group->SetPropValue(u"ElemClass", ElemClass.substr(0, 127));
    Group->SetPropValue(u"ElemName", ElemName.substr(0, 127));
    uint32_t Options = static_cast<uint32_t>(ReadXMLIntAttribute(this, Node, u"Options", 0, u""));
    if (!ElemClass.empty())
        Options |= xgoVector;
    Group->SetOptions(Options);
    return Group;
}

void TXMLClass::RegisterPropertyName(TXMLProperty* Property, const UnicodeString& Key) {
    std::vector<TXMLProperty*>& Set = FNameIndex[Key];
    if (std::find(Set.begin(), Set.end(), Property) == Set.end())
        Set.push_back(Property);
}

void TXMLClass::MarkProperties(const UnicodeString& Key, uint32_t Bits) {
    auto It = FNameIndex.find(Key);
    if (It == FNameIndex.end())
        return;
    for (TXMLProperty* Property : It->second)
        Property->OrFlags(Bits);
}

IVAQPropertyManager* TXMLClass::FindPropertyDef(const UnicodeString& Name) {
    for (auto G = FGroups->GetCBegin(); G != FGroups->GetCEnd(); ++G) {
        auto* Group = dynamic_cast<TXMLPropertyGroup*>(*G);
        if (Group == nullptr)
            continue;
        THWDBObjectVector* Properties = Group->GetProperties();
        for (auto P = Properties->GetCBegin(); P != Properties->GetCEnd(); ++P) {
            auto* Property = dynamic_cast<TXMLProperty*>(*P);
            if (Property != nullptr && Platform::SameTextInvariant(Property->GetName(), Name))
                return Property;
        }
    }
    return nullptr;
}

void TXMLClass::BuildClassDef() {
    Vaqinfo_ns::TVAQFI Trace(u"TXMLClass::BuildClassDef");
    const UnicodeString Name = GetClassName().UpperCase();
    IHWInfoRoot* Root = FindRootAbove(this);
    TGlobalDefBuffer* Buffer = Root != nullptr ? Root->GetXMLClassDefs() : nullptr;
    if (Buffer == nullptr) {
        VAQLog(LogClassDef, u"XML class %s lies in no data set; no class definition built", Name);
        return;
    }
    TXMLClassDef& Def = Buffer->GetOrAdd(Name);
    Def.SetFlags(GetPropValue<uint32_t>(u"BlockFilterFlags"));
    Def.SetSearchable(GetPropText(u"Searchable", nullptr, u"").UpperCase());
    Def.ClearGroups();
    TVAQClassBroker* Broker = GetClassBroker();
    for (auto G = FGroups->GetCBegin(); G != FGroups->GetCEnd(); ++G) {
        auto* Record = dynamic_cast<TXMLPropertyGroup*>(*G);
        if (Record == nullptr)
            continue;
        const uint32_t GroupID = Record->GetID();
        if (GroupID > XMLMaxGroupID) {
            // Objects keep one mark per group number 0 to 255.
            VAQLog(LogClassDef, u"XML class %s: property group %u is out of range and left out", Name, GroupID);
            continue;
        }
        auto Group = std::make_shared<TXMLPropGroup>();
        Group->Options = Record->GetOptions();
        Group->Name = Record->GetPropText(u"Name", nullptr, u"");
        Group->ElemClass = Record->GetPropText(u"ElemClass", nullptr, u"");
        Group->ElemName = Record->GetPropText(u"ElemName", nullptr, u"");
        Group->Id = static_cast<uint16_t>(GroupID);
        THWDBObjectVector* Properties = Record->GetProperties();
        Group->Definitions.reserve(Properties->Size());
        for (auto P = Properties->GetCBegin(); P != Properties->GetCEnd(); ++P) {
            auto* Property = dynamic_cast<TXMLProperty*>(*P);
            if (Property == nullptr)
                continue;
            auto Def = std::make_unique<TXMLPropDef>();
            Def->Name = Property->GetName().UpperCase();
            Def->Condition = Property->GetPropText(u"Condition", nullptr, u"").UpperCase();
            Def->Storage = Property->GetPropText(u"Storage", nullptr, u"").UpperCase();
            Def->AfterInit = Property->GetPropText(u"AfterInit", nullptr, u"");
            Def->BeforeChange = Property->GetPropText(u"BeforeChange", nullptr, u"");
            Def->AfterChange = Property->GetPropText(u"AfterChange", nullptr, u"");
            Def->Record = Property;
            const UnicodeString DataType = Property->GetPropText(u"DataType", nullptr, u"").UpperCase();
            Def->ClassInfo = Broker != nullptr && !DataType.empty() ? Broker->FindClassByName(DataType) : nullptr;
            Def->UniqueID = Property->GetPropValue<uint32_t>(u"UniqueID");
            const uint32_t Flags = Property->GetFlags();
            Def->Flags = static_cast<uint16_t>(Flags & 0xFFFF);
            Def->Index = Property->GetPropValue<uint16_t>(u"Index");
            if (!Def->Storage.empty()) {
                Def->Offset = Property->GetPropValue<uint8_t>(u"Offset");
                Def->Size = Property->GetPropValue<uint8_t>(u"Size");
            }
            Def->SetDerivedFlags(Flags);
            Group->Definitions.push_back(std::move(Def));
        }
        Def.AddGroup(GroupID, std::move(Group));
    }
}

TXMLGUIFrameDef* TXMLClass::FindGUIFrame(const UnicodeString& FrameName) {
    const uint32_t Hash = HWStringHash(FrameName);
    for (auto It = FGUIFrames->GetCBegin(); It != FGUIFrames->GetCEnd(); ++It)
        if ((*It)->GetID() == Hash)
            if (auto* Frame = dynamic_cast<TXMLGUIFrameDef*>(*It))
                return Frame;
    return nullptr;
}

void TXMLClass::ListGUIControls(const UnicodeString& FrameName, TObjectsList* List) {
    TXMLGUIFrameDef* Frame = FindGUIFrame(FrameName);
    if (Frame == nullptr || List == nullptr)
        return;
    THWDBObjectVector* Controls = Frame->GetControls();
    for (auto It = Controls->GetCBegin(); It != Controls->GetCEnd(); ++It)
        if (auto* Control = dynamic_cast<IHWInfo*>(*It))
            List->push_back(TListObject(Control->GetSelf(), (*It)->GetID(), UnicodeString()));
}

uint32_t TXMLClass::GetGUIFrameHash(const UnicodeString& FrameName) {
    TXMLGUIFrameDef* Frame = FindGUIFrame(FrameName);
    return Frame != nullptr ? Frame->GetEDHash() : 0;
}

UnicodeString TXMLClass::GetGUIFrameLabel(const UnicodeString& FrameName) {
    TXMLGUIFrameDef* Frame = FindGUIFrame(FrameName);
    return Frame != nullptr ? Frame->GetPropText(u"Label", nullptr, u"") : UnicodeString(u"0");
}

// ---------------------------------------------------------------------------------------------
// Root entry

TXMLClass* AddXMLClassToRoot(IHWInfoRoot* Root, const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"THWInfoRoot::AddXMLClass");
    if (Root == nullptr)
        return nullptr;
    const UnicodeString Name = ReadXMLTextAttribute(Node, u"classname", UnicodeString()).UpperCase();
    if (Name.empty()) {
        StopAttributeReading(Node);
        ReportXMLClassWarning(u"XML Class definition requires the attribute 'classname'", Node);
        return nullptr;
    }
    const uint32_t Hash = HWStringHash(Name);
    THWDBObjectVector* Classes = Root->GetXMLClasses();
    if (IBlockObject* Existing = Classes->GetByIDFast(Hash)) {
        ReportXMLClassWarning(Platform::Format(u"XML Definition of class <%s> does already exists!", Name), Node);
        return dynamic_cast<TXMLClass*>(Existing);
    }
    auto* Class = dynamic_cast<TXMLClass*>(Classes->Add(InvalidIndex));
    if (Class == nullptr)
        return nullptr;
    Class->SetID(Hash, sidNotify);
    Class->SetPropValue(u"ClassName", Name);
    Class->SetPropValue<uint32_t>(u"BlockFilterFlags", static_cast<uint32_t>(ReadXMLIntAttribute(
                                                           Root->GetHWInfo(), Node, u"blockfilterflags", 0, u"")));
    // The comma list of the property names the editor searches, as written.
    Class->SetPropValue(u"Searchable", ReadXMLTextAttribute(Node, u"Searchable", UnicodeString()));
    return Class;
}

} // namespace Hwinfo_ns

namespace Hwinfo_ns {

TXMLGUIFrameDef* TXMLClass::AddXMLGUIFrame(const Platform::TXmlNode& Node) {
    Vaqinfo_ns::TVAQFI Trace(u"TXMLClass::AddXMLGUIFrame");
    const UnicodeString Name = ReadXMLTextAttribute(Node, u"name", UnicodeString()).UpperCase();
    const UnicodeString Label = ReadXMLTextAttribute(Node, u"label", UnicodeString());
    auto* Frame = dynamic_cast<TXMLGUIFrameDef*>(FGUIFrames->Add(Bo_ns::InvalidIndex));
    if (Frame == nullptr)
        return nullptr;
    Frame->SetID(HWStringHash(Name), Bo_ns::sidNotify);
    Frame->SetPropValue(u"Label", Label.substr(0, 127));
    return Frame;
}

namespace {
struct TXMLRecordClass {
    const TVAQClassID* ClassID;
    Bo_ns::TVAQClassCreateFunc Create;
    const char* Name;
};
const TXMLRecordClass XMLRecordClasses[] = {
    {&TXMLProperty::ClassID, &CreateHWRecord<TXMLProperty>, "Hwinfo_ns::TXMLProperty"},
    {&TXMLPropertyGroup::ClassID, &CreateHWRecord<TXMLPropertyGroup>, "Hwinfo_ns::TXMLPropertyGroup"},
    {&TXMLGUIFrameDef::ClassID, &CreateHWRecord<TXMLGUIFrameDef>, "Hwinfo_ns::TXMLGUIFrameDef"},
    {&TXMLGUIControlDef::ClassID, &CreateHWRecord<TXMLGUIControlDef>, "Hwinfo_ns::TXMLGUIControlDef"},
    {&TXMLClass::ClassID, &CreateHWRecord<TXMLClass>, "Hwinfo_ns::TXMLClass"},
};
} // namespace

void RegisterXMLClassTypes() {
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    if (Broker == nullptr)
        return;
    for (const TXMLRecordClass& Class : XMLRecordClasses)
        if (!Broker->IsRegistered(Class.ClassID))
            Broker->Register(Class.ClassID, Class.Create, Class.Name);
}

void UnregisterXMLClassTypes() {
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    if (Broker == nullptr)
        return;
    for (const TXMLRecordClass& Class : XMLRecordClasses)
        Broker->Unregister(Class.ClassID);
}

} // namespace Hwinfo_ns
