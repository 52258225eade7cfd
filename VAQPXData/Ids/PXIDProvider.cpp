// TPXIDProvider: construction, the "LABEL" property and the owner's device.
#include "VAQPXData/Ids/PXIDProvider.h"

#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr char16_t LabelPropertyName[] = u"LABEL";
constexpr uint16_t LabelPropertyLength = 250;
// A declared text of a list entry refused by its field (category 0x2000, warning).
constexpr uint32_t LogEntryTextRefused = 0x2003;

IItemRegister* RegisterOf(TPXObject& Object) {
    IPXProject* Project = Object.GetProject();
    return Project != nullptr ? Project->AsIR() : nullptr;
}

} // namespace

const TObjectIDSchema* TPXIDProvider::DefaultSchema() {
    static const TObjectIDSchema Schema(u"!!!INVALID ID SCHEMA !!!", 0, 0, 255, 0, u"(None)", 0xFFFFFFFF, iamKeep,
                                        &ByteIDConverter(), nullptr);
    return &Schema;
}

void TPXIDProvider::MakeXMLDefined() {
    if (TPXXMLDefinedFactory Factory = GetXMLDefinedFactory())
        FXMLDefined.reset(Factory(this));
}

TPXIDProvider::TPXIDProvider(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    SetClassInfo(&ClassID_TPXIDProvider);
    MakeXMLDefined();
    FProvider = std::make_unique<TItemIDProvider>(nullptr, nullptr, nullptr, DefaultSchema(), nullptr);
}

TPXIDProvider::TPXIDProvider(IBlockObject* Parent, const UnicodeString& DefinitionName, uint32_t ID,
                             const TObjectIDSchema* Schema, IPXObject* Owner)
    : TPXObject(Parent, ID, false, 0), FOwner(Owner) {
    SetClassInfo(&ClassID_TPXIDProvider);
    MakeXMLDefined();
    FProvider = std::make_unique<TItemIDProvider>(this, nullptr, RegisterOf(*this),
                                                  Schema != nullptr ? Schema : DefaultSchema(), nullptr);
    AddLabelProperty();
    if (FXMLDefined != nullptr)
        FXMLDefined->SetXMLClass(DefinitionName);
    if (IPXHWDBPort* Port = GetHWDBPort())
        GetOwnLabel().SetText(Port->GetTextSetting(DefinitionName));
    FProvider->Register();
}

TPXIDProvider::TPXIDProvider(IBlockObject* Parent, uint32_t ID, const TObjectIDSchema* Schema, IPXObject* Owner,
                             const UnicodeString& Label)
    : TPXObject(Parent, ID, false, 0), FOwner(Owner) {
    SetClassInfo(&ClassID_TPXIDProvider);
    MakeXMLDefined();
    FProvider = std::make_unique<TItemIDProvider>(this, nullptr, RegisterOf(*this),
                                                  Schema != nullptr ? Schema : DefaultSchema(), nullptr);
    AddLabelProperty();
    GetOwnLabel().SetText(Label);
    FProvider->Register();
}

TPXIDProvider::~TPXIDProvider() {
    if (FProvider != nullptr)
        FProvider->Unregister();
    FProvider.reset();
    FClassKey.clear();
    FXMLDefined.reset();
}

IVAQClass* TPXIDProvider::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Object = new TPXIDProvider(Parent);
    ClassInfo = Object->GetClassInfo();
    return static_cast<TPXObject*>(Object);
}

void TPXIDProvider::AddLabelProperty() {
    TVAQPropertyInfoTypesEx Info = PropHeld(
        LabelPropertyName, ttyp(&ClassID_TBVarString2,
                                TVAQVarParam(TVAQPropertyData(u""), TVAQPropertyData(int32_t{LabelPropertyLength}))));
    AddDynaProp(Info, FixedPropGroup);
}

TBBaseStringIntf* TPXIDProvider::LabelProperty() {
    if (!HasProperty(LabelPropertyName, false))
        return nullptr;
    IVAQClass* Value = GetPropValue<IVAQClass*>(LabelPropertyName);
    return Value != nullptr ? dynamic_cast<TBBaseStringIntf*>(Value) : nullptr;
}

// The "LABEL" property is shown while it holds a text; an empty one (the value every provider starts with) leaves
// the label the provider was made with, the list entry's text, in view.
const TBBaseStringIntf* TPXIDProvider::GetLabelObjectConst() {
    if (TBBaseStringIntf* Label = LabelProperty(); Label != nullptr && !Label->GetString().empty())
        return Label;
    return TPXObject::GetLabelObjectConst();
}

TBBaseStringIntf* TPXIDProvider::GetLabelObject() {
    if (TBBaseStringIntf* Label = LabelProperty())
        return Label;
    return TPXObject::GetLabelObject();
}

IBaseDevice* TPXIDProvider::GetDevice() {
    return FOwner != nullptr ? FOwner->GetDevice() : nullptr;
}

Bo_ns::IVAQXMLDefinitionProvider* TPXIDProvider::GetXMLClassRegistry() {
    IPXHWDBPort* Port = GetHWDBPort();
    return Port != nullptr ? Port->GetXMLClassRegistry() : nullptr;
}

// Id providers build group 0 of their class only, never the numbered groups.
bool TPXIDProvider::BeforeHWInfoUpdate(int32_t, int32_t) {
    if (FXMLDefined != nullptr && FXMLDefined->ReloadXMLClass(true))
        FXMLDefined->InitXMLProperties(false);
    return true;
}

void TPXIDProvider::TakeEntryClass(const UnicodeString& ListName, const UnicodeString& EntryName) {
    if (FXMLDefined == nullptr || EntryName.empty())
        return;
    const UnicodeString Prefix = ListName.UpperCase() + u".";
    const bool InList = EntryName.size() > Prefix.size() && EntryName.UpperCase().rfind(Prefix, 0) == 0;
    FXMLDefined->SetXMLClass(InList ? UnicodeString(EntryName.substr(Prefix.size())) : EntryName);
    const TXMLClassDef* Def = FXMLDefined->GetXMLClassDef();
    if (Def == nullptr) {
        FXMLDefined->ClearXMLClass();
        return;
    }
    // Texts take no default from their declaration when they are built; the entry's texts are its data, so the
    // declared values are set here.
    for (const auto& [Number, Group] : Def->GetGroups()) {
        if (Number != 0)
            continue;
        for (const auto& Prop : Group->Definitions) {
            TVAQPropertyData Value;
            if (Prop->Record == nullptr || !GetPropData(Prop->Name, Value) || Value.GetKind() != pdkObject)
                continue;
            const UnicodeString Text = Prop->Record->GetPropText(u"Value", nullptr, u"");
            if (Text.empty())
                continue;
            // A declared text longer than its field is refused whole, never cut to a part of its list: the entry
            // names what it left out.
            const auto* Field = dynamic_cast<const TBVarString2*>(Value.AsObject());
            if (Field != nullptr && !Field->Holds(Text)) {
                VAQLog(LogEntryTextRefused,
                       u"List entry %s: its %s of %u characters is longer than its field of %u and is left out",
                       EntryName, Prop->Name, static_cast<uint32_t>(Text.size()),
                       static_cast<uint32_t>(Field->GetMaxLength()));
                continue;
            }
            SetPropData(Prop->Name, TVAQPropertyData(std::u16string_view(Text)));
        }
    }
}

void TakeUpXMLClass(TPXIDProvider* Provider) {
    IPXXMLDefined* Part = Provider != nullptr ? Provider->GetXMLDefined() : nullptr;
    if (Part != nullptr && Part->ReloadXMLClass(false))
        Part->InitXMLProperties(false);
}

int16_t TPXIDProvider::DoIOObject(TBlockFilter* Filter) {
    return Filter->DoIOPropertyManager(this);
}

} // namespace Pxd_ns
