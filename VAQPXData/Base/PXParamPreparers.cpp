// The parameter preparers of object-typed properties: registers, providers, relations and options of ids, and the
// construction parameters of XML objects and TFT container providers.
#include "VAQPXData/Base/PXParamPreparers.h"

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <charconv>
#include <string>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t PreparerWarning = 0x2003;
// Value registers of the project by kind.
constexpr uint32_t LogicIDRegister = 1;
constexpr uint32_t AudioIDRegister = 2;
constexpr uint32_t PotIDRegister = 3;
// The number a property manager answers for a property it does not have.
constexpr int32_t NoNumber = 0x7FFFFFFF;

// Scheme numbers that choose a provider.
enum : uint32_t {
    snFaderChannel = 10,
    snSelector = 11,
    snLevelDetect = 12,
    sn15 = 15,
    snTFTViewType = 27,
    snTFTView = 30,
    snMuteLogic = 34,
    snCombinedLogic = 35,
    snColorCode = 37,
    snTFTElements = 50,
    snSubscriber = 91,
    snSelectorSourceList = 92,
    snMixer = 93,
    snPool = 94,
    snPGMRouting = 95,
    snAutomixGroup = 96,
    snPFader = 100,
    snDeviceTFTContainer = 113,
    snSwitchableInserts = 124,
    snFixedProcessing = 125,
    snFileItem = 130,
};

IPXObject* ProjectObjectOf(IBlockObject* Owner) {
    return Owner != nullptr ? dynamic_cast<IPXObject*>(Owner) : nullptr;
}

IPXProject* ProjectOf(IBlockObject* Owner) {
    IPXObject* Object = ProjectObjectOf(Owner);
    return Object != nullptr ? Object->GetProject() : nullptr;
}

// The owner project's value register of the kind as a parameter; empty without project.
TVAQPropertyData RegisterParam(IBlockObject* Owner, uint32_t Kind) {
    IPXProject* Project = ProjectOf(Owner);
    return TVAQPropertyData(static_cast<void*>(ProjectValueRegister(Project, Kind)));
}

UnicodeString Relation(IVAQPropertyManager* Source) {
    return Source != nullptr ? Source->GetPropText(u"Relation", nullptr, u"") : UnicodeString();
}

// The attribute as a number: a text is read as a decimal or "0x" hexadecimal number; NoNumber when
// it is none.
int32_t NumberOf(IVAQPropertyManager* Source, const char16_t* Name) {
    const TVAQPropertyRef Ref = Source->FindProperty(Name, true, "PrepareParams");
    TVAQPropertyData Value;
    if (!Ref.IsValid() || !Ref->ReadValue(Value, false))
        return NoNumber;
    // A text, held or in a string object, is read from its text form.
    if (Value.GetKind() != pdkText && Value.GetKind() != pdkObject)
        return Source->GetPropValue<int32_t>(Name);
    const std::string Text = Source->GetPropText(Name, nullptr, u"").ToUtf8();
    const bool Hex = Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X');
    const char* First = Text.data() + (Hex ? 2 : 0);
    const char* Last = Text.data() + Text.size();
    int64_t Number = 0;
    const auto [End, Error] = std::from_chars(First, Last, Number, Hex ? 16 : 10);
    if (Error != std::errc() || End != Last || First == Last || Number < INT32_MIN || Number > INT32_MAX)
        return NoNumber;
    return static_cast<int32_t>(Number);
}

// An integer attribute of the declaration record; a value outside [Min, Max], or one that is no
// number, gives the default and one warning, never a cut number.
int64_t Attribute(IVAQPropertyManager* Source, IBlockObject* Owner, const char16_t* Name, int64_t Min, int64_t Max,
                  int64_t Default) {
    const int32_t Value = NumberOf(Source, Name);
    if (Value != NoNumber && Value >= Min && Value <= Max)
        return Value;
    ::VAQLog(PreparerWarning, u"%s, property '%s': attribute %s (%d) is out of range, %d taken",
             Owner != nullptr ? Owner->GetClassName() : UnicodeString(), Source->GetPropText(u"Name", nullptr, u""),
             Name, Value, static_cast<int32_t>(Default));
    return Default;
}

IItemIDProviding* ProvidingOf(IPXObject* Object) {
    return Object != nullptr ? dynamic_cast<IItemIDProviding*>(Object) : nullptr;
}

// The palette the global data's "TFTPreviewPalette" refers to, else the project's first palette.
IItemIDProviding* PaletteProviding(IPXProject* Project) {
    if (Project == nullptr)
        return nullptr;
    if (IPXObject* Global = Project->GetGlobalData())
        if (IItemIDProviding* Palette = ProvidingOf(Global->GetReferencedObject(u"TFTPreviewPalette")))
            return Palette;
    IBlockObject* Palettes = Project->GetColorPalettes();
    auto* Vector = Palettes != nullptr ? dynamic_cast<IBOBaseVector*>(Palettes) : nullptr;
    if (Vector == nullptr || Vector->Size() == 0)
        return nullptr;
    IBlockObject* First = Vector->GetByIndex(0);
    return First != nullptr ? dynamic_cast<IItemIDProviding*>(First) : nullptr;
}

// The provider of the TFT view an element of the owner belongs to.
IItemIDProviding* TFTElementsProviding(IPXObject* Owner) {
    if (auto* Control = dynamic_cast<ITFTControl*>(Owner))
        return ProvidingOf(Control->GetView() != nullptr ? Control->GetView()->GetObject() : nullptr);
    if (auto* Wizard = dynamic_cast<IWizardData*>(Owner))
        if (IPXObject* View = Wizard->GetMainView())
            return ProvidingOf(View);
    const TVAQClassID* ViewClass = FindPXClassID("TTFTView");
    IPXObject* Ancestor = ViewClass != nullptr ? FindAncestorByClass(Owner, ViewClass) : nullptr;
    return Ancestor != nullptr && dynamic_cast<ITFTView*>(Ancestor) != nullptr ? ProvidingOf(Ancestor) : nullptr;
}

// The item-id provider the scheme number chooses for the owner, or null.
IItemIDProvider* ChooseProvider(uint32_t SchemeNumber, IPXObject* Owner) {
    if (Owner == nullptr)
        return nullptr;
    IItemIDProviding* Providing = nullptr;
    switch (SchemeNumber) {
    case snFaderChannel:
    case snSelector:
    case snLevelDetect:
    case sn15:
    case snTFTViewType:
    case snTFTView:
    case snMuteLogic:
    case snSelectorSourceList:
    case snMixer:
    case snPool:
    case snPFader:
    case snDeviceTFTContainer:
    case snSwitchableInserts:
    case snFixedProcessing:
        if (IBaseDevice* Device = Owner->GetDevice())
            Providing = dynamic_cast<IItemIDProviding*>(Device);
        break;
    case snCombinedLogic:
    case snPGMRouting:
    case snAutomixGroup:
        if (auto* Child = dynamic_cast<IVirtualMixerVirtualChild*>(Owner))
            if (IBaseDevice* Device = Owner->GetDevice())
                if (IVirtualMixer* Mixer = Device->GetVirtualMixer(Child->GetMixerID()))
                    Providing = dynamic_cast<IItemIDProviding*>(Mixer);
        break;
    case snColorCode:
        Providing = PaletteProviding(Owner->GetProject());
        break;
    case snTFTElements:
        Providing = TFTElementsProviding(Owner);
        break;
    case snSubscriber:
        // A key subscribes through the global resource its "GlobalResID" refers to.
        if (dynamic_cast<IKey*>(Owner) != nullptr)
            return Owner->GetItemIDRef(u"GlobalResID");
        Providing = ProvidingOf(Owner);
        break;
    case snFileItem:
        if (IPXProject* Project = Owner->GetProject())
            if (IExtraData* Extra = Project->GetProjectExtraData())
                Providing = Extra->GetFileManager();
        break;
    default:
        break;
    }
    return Providing != nullptr ? Providing->GetItemIDProvider() : nullptr;
}

TVAQPropertyData ProviderObject(IItemIDProvider* Provider) {
    return TVAQPropertyData(Provider != nullptr ? Provider->AsClass() : static_cast<IVAQClass*>(nullptr));
}

} // namespace

bool PrepareAudioIDParams(const TBaseVAQDataTypeDef*, IBlockObject* Owner, IVAQPropertyManager* Source,
                          TVAQClassInfo* ClassInfo) {
    if (Source == nullptr || ClassInfo == nullptr)
        return true;
    const TVAQVarParam& Given = ClassInfo->GetParams();
    const int64_t SubChannel =
        Source->HasProperty(u"SubChannel", true) ? Attribute(Source, Owner, u"SubChannel", 0, 255, 0) : 0;
    int64_t Options = Given.Count() >= 4 ? Given.Get(3).AsInt32() : 1;
    if (Source->HasProperty(u"Options", true))
        Options = Attribute(Source, Owner, u"Options", 0, INT32_MAX, Options);
    ClassInfo->SetParams(TVAQVarParam(RegisterParam(Owner, AudioIDRegister), TVAQPropertyData(Relation(Source)),
                                      TVAQPropertyData(static_cast<uint8_t>(SubChannel)),
                                      TVAQPropertyData(static_cast<uint32_t>(Options))));
    return true;
}

bool PrepareLogicIDParams(const TBaseVAQDataTypeDef* Definition, IBlockObject* Owner, IVAQPropertyManager* Source,
                          TVAQClassInfo* ClassInfo) {
    if (ClassInfo == nullptr)
        return true;
    const TVAQVarParam& Given = ClassInfo->GetParams();
    const auto* Def = dynamic_cast<const TVAQLogicIDDef*>(Definition);
    int64_t Options = Given.Count() >= 3 ? Given.Get(2).AsUInt32() : (Def != nullptr ? Def->GetParam() : 0);
    if (Source != nullptr && Source->HasProperty(u"Options", false))
        Options = Attribute(Source, Owner, u"Options", 0, INT32_MAX, Options);
    ClassInfo->SetParams(TVAQVarParam(RegisterParam(Owner, LogicIDRegister), TVAQPropertyData(Relation(Source)),
                                      TVAQPropertyData(static_cast<uint32_t>(Options))));
    return true;
}

bool PreparePotIDParams(const TBaseVAQDataTypeDef* Definition, IBlockObject* Owner, IVAQPropertyManager* Source,
                        TVAQClassInfo* ClassInfo) {
    if (ClassInfo == nullptr)
        return true;
    const auto* Def = dynamic_cast<const TVAQPotIDDef*>(Definition);
    const uint32_t* Description = Def != nullptr ? Def->GetPotDescription() : nullptr;
    ClassInfo->SetParams(TVAQVarParam(RegisterParam(Owner, PotIDRegister), TVAQPropertyData(Relation(Source)),
                                      TVAQPropertyData(static_cast<void*>(const_cast<uint32_t*>(Description)))));
    return true;
}

bool PrepareLogicProviderIDParams(const TBaseVAQDataTypeDef* Definition, IBlockObject*, IVAQPropertyManager*,
                                  TVAQClassInfo* ClassInfo) {
    if (ClassInfo != nullptr)
        ClassInfo->SetParams(
            TVAQVarParam(TVAQPropertyData(static_cast<void*>(const_cast<TBaseVAQDataTypeDef*>(Definition)))));
    return true;
}

bool PreparePotProviderIDParams(const TBaseVAQDataTypeDef* Definition, IBlockObject*, IVAQPropertyManager*,
                                TVAQClassInfo* ClassInfo) {
    const auto* Def = dynamic_cast<const TVAQPotProviderIDDef*>(Definition);
    if (ClassInfo != nullptr && Def != nullptr)
        ClassInfo->SetParams(TVAQVarParam(TVAQPropertyData(Def->GetParam1()), TVAQPropertyData(Def->GetParam2())));
    return true;
}

bool PrepareItemIDParams(const TBaseVAQDataTypeDef* Definition, IBlockObject* Owner, IVAQPropertyManager* Source,
                         TVAQClassInfo* ClassInfo) {
    auto* Def = dynamic_cast<IVAQItemIDDef*>(const_cast<TBaseVAQDataTypeDef*>(Definition));
    if (ClassInfo == nullptr || Def == nullptr || Def->GetSchema() == nullptr)
        return true;
    const TObjectIDSchema* Schema = Def->GetSchema();
    IPXObject* Object = ProjectObjectOf(Owner);
    IItemIDProvider* Provider = ChooseProvider(Schema->SchemaID, Object);
    IItemRegister* Register = nullptr;
    if (Schema->SchemaID == HWFitterSchemeNumber) {
        if (IPXHWDBPort* Port = GetHWDBPort())
            Register = Port->GetItemRegister();
    } else if (IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr) {
        Register = Project->AsIR();
    }
    const TVAQVarParam& Given = ClassInfo->GetParams();
    TVAQPropertyData Initial = Given.Count() > 0 ? TVAQPropertyData(Given.Get(0).AsUInt16())
                                                 : TVAQPropertyData(static_cast<uint16_t>(Schema->DefaultID));
    if (Source != nullptr)
        if (const TVAQPropertyRef Value = Source->FindProperty(u"Value", true, "ConstructItemID"); Value.IsValid()) {
            TVAQPropertyData Copied;
            if (Value->ReadValue(Copied, false))
                Initial = Copied;
        }
    ClassInfo->SetParams(TVAQVarParam(TVAQPropertyData(static_cast<void*>(Register)),
                                      TVAQPropertyData(static_cast<void*>(Def)), ProviderObject(Provider), Initial));
    return true;
}

bool PrepareValueIndexParams(const TBaseVAQDataTypeDef* Definition, IBlockObject*, IVAQPropertyManager* Source,
                             TVAQClassInfo* ClassInfo) {
    if (ClassInfo == nullptr)
        return true;
    const UnicodeString Value = Source != nullptr ? Source->GetPropText(u"Value", nullptr, u"") : UnicodeString();
    const UnicodeString Index = Source != nullptr ? Source->GetPropText(u"Index", nullptr, u"") : UnicodeString();
    ClassInfo->SetParams(
        TVAQVarParam(TVAQPropertyData(static_cast<void*>(const_cast<TBaseVAQDataTypeDef*>(Definition))),
                     TVAQPropertyData(Value), TVAQPropertyData(Index)));
    return true;
}

void PrepareTFTContainerProviderParams(IBlockObject* Owner, IVAQPropertyManager*, TVAQClassInfo* ClassInfo) {
    IPXObject* Object = ProjectObjectOf(Owner);
    auto* Control = dynamic_cast<ITFTControl*>(Object);
    if (Control == nullptr || ClassInfo == nullptr)
        return;
    IPXProject* Project = Object->GetProject();
    auto ProviderOf = [](auto* Providing) -> IItemIDProvider* {
        auto* Found = Providing != nullptr ? dynamic_cast<IItemIDProviding*>(Providing) : nullptr;
        return Found != nullptr ? Found->GetItemIDProvider() : nullptr;
    };
    IItemIDProvider* DeviceProvider = ProviderOf(Object->GetDevice());
    IItemIDProvider* OwnProvider = ProviderOf(Object);
    IItemIDProvider* ViewProvider =
        ProviderOf(Control->GetView() != nullptr ? Control->GetView()->GetObject() : nullptr);
    const TObjectIDSchema* Schema = FindNamedIDScheme(u"Device TFT Container", snDeviceTFTContainer);
    const TVAQPropertyData Params[8] = {
        TVAQPropertyData(static_cast<void*>(Project != nullptr ? Project->AsIR() : nullptr)),
        TVAQPropertyData(),
        TVAQPropertyData(static_cast<void*>(const_cast<TObjectIDSchema*>(Schema))),
        TVAQPropertyData(static_cast<void*>(DeviceProvider)),
        TVAQPropertyData(uint32_t{2}),
        TVAQPropertyData(uint8_t{2}),
        ProviderObject(OwnProvider),
        ProviderObject(ViewProvider)};
    ClassInfo->SetParams(TVAQVarParam(Params, 8));
}

} // namespace Pxd_ns
