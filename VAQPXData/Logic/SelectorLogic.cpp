// TSelectorLogic: construction with its own logic source, the stream, copies and the choice of the first selector.
#include "VAQPXData/Logic/SelectorLogic.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Logic/LogicObjectParts.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t SelectorLogicWarning = 0x2003;

// The selector reference is of its named data type when that is registered, else a plain number.
ttyp SelectorLogicSelectorType(TPXObject* Owner) {
    if (GetClassBroker()->FindClassByName(UnicodeString(u"PX5_SELECTORS_ALL")) != nullptr)
        return ttyp(UnicodeString(u"PX5_SELECTORS_ALL"), Owner, static_cast<IVAQPropertyManager*>(Owner));
    return ttyp(dtkUInt16, uint16_t{0}, uint16_t{0}, uint16_t{65535});
}

TValueRegister* SelectorLogicAudioRegister(TPXObject& Owner) {
    return ProjectValueRegister(Owner.GetProject(), AudioIDBits::AudioIDRegisterNumber);
}

} // namespace

TSelectorLogic::TSelectorLogic(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 2),
      FProvider(std::make_unique<TLogicProviderID>(this, SelectorLogicKind, 1, 1, nullptr)),
      FLabel(this, ShortLabelLength, UnicodeString(), ShortLabelFlags, nullptr),
      FLeft(std::make_unique<TAudioID>(this, SelectorLogicAudioRegister(*this), u"Left Source", 1, 0)),
      FRight(std::make_unique<TAudioID>(this, SelectorLogicAudioRegister(*this), u"Right Source", 1, 1)) {
    SetClassInfo(FindPXClassID("TSelectorLogic"));
    SetElemName(u"SL");
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"LogicProviderID", FProvider.get(), tacc(1, 0)),
        PropObject(u"Left", FLeft.get(), taccReadWrite, PresAudioID()),
        PropObject(u"Right", FRight.get(), taccReadWrite, PresAudioID()),
        PropHeld(u"SelectorID", SelectorLogicSelectorType(this)),
        PropObject(u"Label", &FLabel),
    };
    AddProperties(Props);
}

TSelectorLogic::~TSelectorLogic() {
    FProvider.reset();
}

IVAQClass* TSelectorLogic::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSelectorLogic(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

UnicodeString TSelectorLogic::GetTypeTag() {
    return UnicodeString(GetLogicProviderKindShortName(SelectorLogicKind, nullptr));
}

ILogicProviderID* TSelectorLogic::GetLogicProvider(uint32_t, uint32_t) {
    return FProvider.get();
}

IItemIDRefBase* TSelectorLogic::GetSelectorRef() {
    TVAQPropertyData Value;
    if (!GetPropData(u"SelectorID", Value) || Value.GetKind() != pdkObject || Value.AsObject() == nullptr)
        return nullptr;
    return dynamic_cast<IItemIDRefBase*>(Value.AsObject());
}

int16_t TSelectorLogic::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        if (Sub->GetPropertyIO() != nullptr)
            Sub->DoIOPropertyManager(this);
    });
}

int32_t TSelectorLogic::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TSelectorLogic*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    if (GetDevice() == Other->GetDevice()) {
        FLeft->AssignValue(*Other->FLeft);
        FRight->AssignValue(*Other->FRight);
    }
    FLabel.AssignFrom(&Other->FLabel);
    IItemIDRefBase* Mine = GetSelectorRef();
    IItemIDRefBase* Theirs = Other->GetSelectorRef();
    if (Mine != nullptr && Theirs != nullptr)
        Mine->SetValue(Theirs->GetValue(), true);
    else
        WritePropValue(u"SelectorID", Other->ReadPropValue(u"SelectorID", false));
    UpdateProperties();
    return 1;
}

bool TSelectorLogic::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(u"Label, Left, Right, SelectorID, Label");
    return true;
}

void TSelectorLogic::UpdateLogicIDReferences() {
    FProvider->NotifyReferences();
}

void TSelectorLogic::ClearProvidedReferences() {
    FProvider->ClearReferences();
}

bool TSelectorLogic::SelectFirstSelector() {
    IBaseDevice* Device = GetDevice();
    IAudio* Audio = Device != nullptr ? Device->GetDeviceAudio() : nullptr;
    IBOBaseVector* Selectors = Audio != nullptr ? Audio->GetSelectors() : nullptr;
    if (Selectors == nullptr || Selectors->Size() == 0)
        return false;
    IBlockObject* First = Selectors->GetByIndex(0);
    IItemIDRefBase* Reference = GetSelectorRef();
    if (First == nullptr || Reference == nullptr)
        return false;
    const unsigned Number = First->GetID();
    IItemRegister* Register = Reference->GetItemRegister();
    const IVAQItemIDDef* Definition = Reference->GetItemIDDef();
    const TObjectIDSchema* Schema = Definition != nullptr ? Definition->GetSchema() : nullptr;
    IItemIDProvider* Item =
        Register != nullptr && Schema != nullptr ? Register->FindProviderID(Schema, Reference, &Number) : nullptr;
    // A number without item would leave an empty reference behind: the selector stays as it is.
    if (Item == nullptr) {
        VAQLog(SelectorLogicWarning, u"%s: selector %u has no item in the register; the selector stays %u", GetLabel(),
               static_cast<uint32_t>(Number), Reference->GetValue());
        return false;
    }
    Reference->SetValue(Item->GetID(), true);
    UpdateProperties();
    return true;
}

} // namespace Pxd_ns
