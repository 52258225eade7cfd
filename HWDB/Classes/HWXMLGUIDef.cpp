// The GUI frames and controls of XML-declared classes: values, the EDITOR reader, control ids, the declaration and
// layout hashes, and streaming.
#include "HWDB/Classes/HWXMLGUIDef.h"

#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/Expr/HWXMLAttr.h"
#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <vector>

namespace Hwinfo_ns {

using namespace Bo_ns;

int8_t XMLAlignCode(std::u16string_view Name) {
    static constexpr const char16_t* Names[] = {u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient"};
    for (int8_t Code = 0; Code < static_cast<int8_t>(std::size(Names)); ++Code)
        if (Platform::SameTextInvariant(Name, Names[Code]))
            return Code;
    return 1;
}

uint32_t MakeXMLControlHash(const UnicodeString& Label, const UnicodeString& Control, const UnicodeString& Data,
                            const UnicodeString& Visible, const UnicodeString& Enabled, const UnicodeString& Options) {
    return HashNormalisedName(Platform::Format(u"%s_%s_%s_%s_%s_%s", Label, Control, Data, Visible, Enabled, Options));
}

uint32_t MakeXMLControlUniqueID(uint32_t EDHash, uint32_t FrameID, uint32_t ChildID) {
    return HashNormalisedName(Platform::Format(u"%x_%x_%x", EDHash, FrameID, ChildID));
}

// ---------------------------------------------------------------------------------------------
// TXMLGUIControlDef

TXMLGUIControlDef::TXMLGUIControlDef(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Parent", ttypUInt32),     PropHeld(u"Label", ttypText127),     PropHeld(u"Control", ttypText127),
        PropHeld(u"Property", ttypText127),  PropHeld(u"EDHash", ttypUInt32),     PropHeld(u"Visible", ttypText32767),
        PropHeld(u"Enabled", ttypText32767), PropHeld(u"Options", ttypText32767), PropHeld(u"Align", ttypInt8),
        PropHeld(u"Margins", ttypText32767), PropHeld(u"ChildID", ttypUInt32),    PropHeld(u"UniqueID", ttypUInt32),
    };
    AddProperties(Props);
}

int16_t TXMLGUIControlDef::DoIOObject(TBlockFilter* Filter) {
    return StreamNamedValues(Filter,
                             {u"Parent", u"Label", u"Control", u"Property", u"EDHash", u"Visible", u"Enabled",
                              u"Options", u"Align", u"Margins", u"ChildID", u"UniqueID"},
                             "TXMLGUIControlDef::DoIOObject");
}

// ---------------------------------------------------------------------------------------------
// TXMLGUIFrameDef

TXMLGUIFrameDef::TXMLGUIFrameDef(IBlockObject* Parent) : THWInfo(Parent) {
    TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Label", ttypText127)};
    AddProperties(Props);
    FControls = new THWDBObjectVector(&TXMLGUIControlDef::ClassID, this, 2, u"XMLGUICntrlDef");
}

TXMLGUIFrameDef::~TXMLGUIFrameDef() {
    delete FControls;
}

int16_t TXMLGUIFrameDef::DoIOObject(TBlockFilter* Filter) {
    StreamNamedValues(Filter, {u"Label"}, "TXMLGUIFrameDef::DoIOObject");
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Container = FControls;
        Filter->DoIONamedBO(u"&Controls", Container, static_cast<int32_t>(FControls->GetID()));
    }
    return Filter->GetResult();
}

uint32_t TXMLGUIFrameDef::NextControlID() {
    const uint32_t Count = FControls->Size();
    if (Count >= XMLMaxControlID)
        return 0;
    if (FHighestAtSize != Count) {
        FHighestID = 0;
        for (auto It = FControls->GetCBegin(); It != FControls->GetCEnd(); ++It)
            FHighestID = std::max(FHighestID, (*It)->GetID());
    }
    if (FHighestID < XMLMaxControlID)
        return FHighestID + 1;
    std::vector<bool> Used(XMLMaxControlID + 1, false);
    for (auto It = FControls->GetCBegin(); It != FControls->GetCEnd(); ++It)
        if ((*It)->GetID() <= XMLMaxControlID)
            Used[(*It)->GetID()] = true;
    for (uint32_t ID = 1; ID <= XMLMaxControlID; ++ID)
        if (!Used[ID])
            return ID;
    return 0;
}

TXMLGUIControlDef* TXMLGUIFrameDef::AddXMLControl(const Platform::TXmlNode& Node, TXMLGUIControlDef* ParentControl) {
    Vaqinfo_ns::TVAQFI Trace(u"TXMLGUIFrameDef::AddXMLControl");
    const uint32_t ID = NextControlID();
    if (ID == 0) {
        ReportXMLClassWarning(
            Platform::Format(u"XML GUI frame: no free control id left (at most %u controls per frame)",
                             XMLMaxControlID),
            Node);
        return nullptr;
    }
    auto* Control = dynamic_cast<TXMLGUIControlDef*>(FControls->Add(InvalidIndex));
    if (Control == nullptr)
        return nullptr;
    Control->SetID(ID, sidNotify);
    FHighestID = std::max(FHighestID, ID);
    FHighestAtSize = FControls->Size();
    const uint32_t ParentID = ParentControl != nullptr ? ParentControl->GetID() : 0;
    Control->SetPropValue<uint32_t>(u"Parent", ParentID);

    auto Text = [&Node](const char16_t* Name) { return ReadXMLTextAttribute(Node, Name, UnicodeString()); };
    const UnicodeString Label = Text(u"Label");
    const UnicodeString Kind = Text(u"Control");
    const UnicodeString Data = Text(u"Data");
    const UnicodeString Visible = Text(u"Visible").UpperCase();
    const UnicodeString Enabled = Text(u"Enabled").UpperCase();
    const UnicodeString Options = Text(u"Options");
    const int8_t Align = XMLAlignCode(Text(u"Align"));
    const UnicodeString Margins = Text(u"Margins");
    Control->SetPropValue(u"Label", Label);
    Control->SetPropValue(u"Control", Kind);
    Control->SetPropValue(u"Property", Data);
    Control->SetPropValue(u"Visible", Visible);
    Control->SetPropValue(u"Enabled", Enabled);
    Control->SetPropValue(u"Options", Options);
    Control->SetPropValue<int8_t>(u"Align", Align);
    Control->SetPropValue(u"Margins", Margins);

    const uint32_t ChildID = ParentControl != nullptr ? ID - ParentID : FControls->Size();
    Control->SetPropValue<uint32_t>(u"ChildID", ChildID);
    const uint32_t EDHash = MakeXMLControlHash(Label, Kind, Data, Visible, Enabled, Options);
    Control->SetPropValue<uint32_t>(u"EDHash", EDHash);
    Control->SetPropValue<uint32_t>(u"UniqueID", MakeXMLControlUniqueID(EDHash, GetID(), ChildID));
    return Control;
}

uint32_t& TXMLGUIFrameDef::GetEDHash() {
    if (FEDHash != 0 || FControls->Size() == 0)
        return FEDHash;
    UnicodeString ClassName;
    bool Found = false;
    for (IBlockObject* Up = GetParent(); Up != nullptr; Up = Up->GetParent()) {
        if (auto* Record = dynamic_cast<IHWInfo*>(Up)) {
            ClassName = Record->GetPropertyManagerIntf()->GetPropText(u"ClassName", nullptr, u"");
            Found = true;
            break;
        }
    }
    AnsiString Text = AnsiString::FromUnicode(Found ? ClassName : UnicodeString(u"<NO ClassName>"));
    Text += "_";
    for (auto It = FControls->GetCBegin(); It != FControls->GetCEnd(); ++It) {
        auto* Control = dynamic_cast<TXMLGUIControlDef*>(*It);
        if (Control == nullptr)
            continue;
        Text += "_" + std::to_string(Control->GetPropertiesHash(2)) + "_";
    }
    FEDHash = Vaqutil_ns::Crc32Buffer(Text.data(), Text.size());
    return FEDHash;
}

} // namespace Hwinfo_ns
