// The global data node's initialisation after construction and loading, its after-read step and the upgrade of the
// keys' view containers from older hardware databases.
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint16_t KeyFctCentralViews = 0xA001;
constexpr uint16_t KeyFctView = 0xA003;
constexpr uint16_t KeyFctFaderViews = 0xA007;
constexpr uint32_t PreviewPaletteID = 1;
constexpr uint32_t PreviewGroupID = 255;

// The id of the item the project's item register holds under the data type with the id; false
// when it holds none.
bool FindItem(IPXObject* Object, std::u16string_view TypeName, uint32_t ID, uint32_t& Found) {
    IPXProject* Project = Object->GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    const unsigned Wanted = ID;
    IItemIDProvider* Provider =
        Register != nullptr ? Register->FindProviderIDByType(UnicodeString(TypeName), &Wanted) : nullptr;
    if (Provider == nullptr)
        return false;
    Found = Provider->GetID();
    return true;
}

// The number a property holds: the value of an item reference, else the number itself.
uint32_t ReferenceValue(IPXObject* Object, std::u16string_view Name) {
    IVAQPropertyManager* Properties = Object->AsPropertyManager();
    if (!Properties->HasProperty(Name))
        return 0;
    TVAQPropertyData Value;
    if (!Properties->GetPropData(Name, Value))
        return 0;
    if (IVAQClass* Held = Value.AsObject())
        if (auto* Reference = dynamic_cast<IItemIDRefBase*>(Held))
            return Reference->GetValue();
    return Value.AsUInt32();
}

// Writes the number into the property: the value of an item reference, else the number itself.
void SetReferenceValue(IPXObject* Object, std::u16string_view Name, uint32_t Number) {
    IVAQPropertyManager* Properties = Object->AsPropertyManager();
    if (!Properties->HasProperty(Name))
        return;
    TVAQPropertyData Value;
    if (Properties->GetPropData(Name, Value))
        if (IVAQClass* Held = Value.AsObject())
            if (auto* Reference = dynamic_cast<IItemIDRefBase*>(Held)) {
                Reference->SetValue(Number, true);
                return;
            }
    Properties->SetPropValue(Name, Number);
}

// The TFT view the key's reference names, or null.
ITFTView* ViewOf(IPXObject* Key, std::u16string_view Name) {
    IPXObject* Target = Key->GetReferencedObject(Name);
    return Target != nullptr ? dynamic_cast<ITFTView*>(Target) : nullptr;
}

} // namespace

void TGlobalData::InitAfterLoad() {
    if (IAdministration* Administration = GetAdministration())
        Administration->InitNew();
    if (IColorPalettes* Palettes = GetColorPalettes())
        Palettes->CreateDefaults();
    InitFonts();
    EnsureTalkbackSystem();
    // The member ids read from a file are re-attached to the matrix device before anything uses them.
    if (ITalkbackSystem* Talkback = GetTalkbackSystem())
        Talkback->Reinit();
    NameGlobalLogics();
    InitSnapshotTypes();
    // Both previews are set again on every run, whatever they held.
    uint32_t Palette = 0;
    if (!FindItem(this, u"PX5_PALETTE2", PreviewPaletteID, Palette))
        FindItem(this, u"PX5_PALETTE2", 0, Palette);
    SetReferenceValue(this, u"TFTPreviewPalette", Palette);
    uint32_t Group = 0;
    FindItem(this, u"PX5_TFT_VIEWGROUP_PREVIEW", PreviewGroupID, Group);
    SetReferenceValue(this, u"TFTPreviewGroup", Group);
}

void TGlobalData::InitValues() {
    TPXObject::InitValues();
    InitAfterLoad();
}

void TGlobalData::AfterReadHook(TBlockFilter*) {
    NameGlobalLogics();
    ReregisterSubscriberProviders();
    if (IColorPalettes* Palettes = GetColorPalettes())
        Palettes->CreateDefaults();
}

bool TGlobalData::BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) {
    HWInfoUpdateChilds(OldVersion, NewVersion);
    if (static_cast<uint32_t>(OldVersion) < GlobalKeyViewContainersVersion)
        UpgradeKeyViewContainers();
    return true;
}

void TGlobalData::UpgradeKeyViewContainers() {
    IPXProject* Root = GetProject();
    Bo_ns::IBOBaseVector* Keys = Root != nullptr ? Root->GetProjectKeys() : nullptr;
    if (Keys == nullptr)
        return;
    uint32_t Container = 0;
    if (const TObjectIDSchema* Scheme = FindNamedIDScheme(u"Device TFT Container"))
        FindItem(this, u"PX5_TFT_CONTAINER", Scheme->DefaultID, Container);
    for (uint32_t Index = 0; Index < Keys->Size(); ++Index) {
        IBlockObject* Element = Keys->GetByIndex(Index);
        auto* Key = dynamic_cast<IKey*>(Element);
        auto* Object = dynamic_cast<IPXObject*>(Element);
        if (Key == nullptr || Object == nullptr)
            continue;
        const uint16_t Function = Key->GetFunctionID();
        if (Function == KeyFctView || Function == KeyFctFaderViews) {
            const char16_t* Name = Function == KeyFctView ? u"View" : u"FaderViews";
            ITFTView* View = ViewOf(Object, Name);
            auto* ViewObject = View != nullptr ? dynamic_cast<IPXObject*>(View) : nullptr;
            if (ViewObject == nullptr)
                continue;
            SetReferenceValue(Object, u"ContainerTypeID", ReferenceValue(ViewObject, u"ViewType"));
            SetReferenceValue(Object, Name, ReferenceValue(Object, Name));
        } else if (Function == KeyFctCentralViews) {
            if (ViewOf(Object, u"CentralViews") == nullptr)
                continue;
            SetReferenceValue(Object, u"ViewContainer", Container);
            SetReferenceValue(Object, u"CentralViews", ReferenceValue(Object, u"CentralViews"));
        }
    }
}

} // namespace Pxd_ns
