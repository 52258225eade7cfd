// TPXObject: construction, project and relatives, labels, references, hardware-database updates, tags, search
// properties, provided ids and the after-load repair of fader selections.
#include "VAQPXData/Base/PXObject.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Base/PXCast.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t HWUpdateLogCode = 0x2005;

uint32_t IDFromClassInfo(TVAQClassInfo* ClassInfo) {
    if (ClassInfo == nullptr || ClassInfo->GetParams().Count() <= 2)
        return 0;
    const UnicodeString Text = ClassInfo->GetParams().Get(2).AsString();
    if (Text.empty() || Text.size() > 10)
        return 0;
    uint64_t Value = 0;
    for (char16_t C : Text) {
        if (C < u'0' || C > u'9')
            return 0;
        Value = Value * 10 + static_cast<uint64_t>(C - u'0');
    }
    return Value > 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(Value);
}

// The children of an object, taken under its child-list lock.
std::vector<IBlockObject*> ChildrenOf(IBlockObject* Object) {
    std::vector<IBlockObject*> Children;
    auto* Block = dynamic_cast<TBlockObject*>(Object);
    if (Block == nullptr || !Block->HasChilds())
        return Children;
    TChildListLock::TGuard Lock(Block->GetChildListLock(), 0, "TPXObject children");
    if (TBlockObjectList* List = Block->GetChildList())
        Children.assign(List->begin(), List->end());
    return Children;
}

std::vector<IBlockObject*> ElementsOf(TBOBaseVector* Vector) {
    std::vector<IBlockObject*> Elements;
    for (uint32_t I = 0, N = Vector->Size(); I < N; ++I)
        Elements.push_back(Vector->GetByIndex(I));
    return Elements;
}

bool CarriesSomething(IObjectTag* Tag) {
    return Tag != nullptr && !Tag->IsEmpty();
}

} // namespace

// ---- construction

TPXObject::TPXObject(IBlockObject* Parent, uint32_t ID, bool Notify, uint16_t BlockFlags)
    : IVAQClass(&ClassID_TPXObject),
      TBlockObject(Parent, ID, Notify, BlockFlags),
      TVAQPropertyManager(Parent),
      FLabel(this, LabelMaxLength, UnicodeString(), vsfIsObjectLabel, nullptr) {
    SetBlockHeaderType(1);
    RefreshProject();
}

TPXObject::TPXObject(IBlockObject* Parent, TVAQClassInfo* ClassInfo)
    : IVAQClass(ClassInfo),
      TBlockObject(Parent, 0, false, 0),
      TVAQPropertyManager(Parent),
      FLabel(this, LabelMaxLength, UnicodeString(), vsfIsObjectLabel, nullptr) {
    SetBlockHeaderType(1);
    if (const uint32_t ID = IDFromClassInfo(GetClassInfo()); ID != 0)
        SetID(ID, sidQuiet);
    RefreshProject();
}

TPXObject::~TPXObject() = default;

IVAQClass* TPXObject::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Object = new TPXObject(Parent, ClassInfo);
    ClassInfo = Object->GetClassInfo();
    return static_cast<IVAQClass*>(Object);
}

void TPXObject::RefreshProject() {
    // Asked for every object made, so by the remembered casts of the dynamic types.
    if (auto* Self = CachedCast<IPXProject>(static_cast<IBlockObject*>(this))) {
        FProject = Self;
        return;
    }
    FProject = CachedCast<IPXProject>(GetRoot());
}

bool TPXObject::Assign(IVAQClass* Source) {
    CopyPropertiesFrom(Source != nullptr ? dynamic_cast<IVAQEditObject*>(Source) : nullptr);
    return true;
}

bool TPXObject::SetParent(IBlockObject* NewParent) {
    if (!TBlockObject::SetParent(NewParent))
        return false;
    RefreshProject();
    return true;
}

int16_t TPXObject::DoIOObject(TBlockFilter* Filter) {
    return Filter->GetResult();
}

IVAQChangeRecorder* TPXObject::GetChangeRecorder() {
    return FProject != nullptr ? FProject->GetChangeRecorder() : nullptr;
}

// ---- project and relatives

IUndoManager* TPXObject::GetUndoManager() {
    return FProject != nullptr ? FProject->GetProjectUndoManager() : nullptr;
}

IBaseDevice* TPXObject::GetDevice() {
    for (IBlockObject* Up = GetParent(); Up != nullptr; Up = Up->GetParent())
        if (auto* Device = CachedCast<IBaseDevice>(Up))
            return Device;
    return nullptr;
}

IAllocProvider* TPXObject::GetAllocProvider() {
    IBaseDevice* Device = GetDevice();
    return Device != nullptr ? dynamic_cast<IAllocProvider*>(Device) : nullptr;
}

IIOUnit* TPXObject::GetIOUnit() {
    for (IBlockObject* Up = this; Up != nullptr; Up = Up->GetParent())
        if (auto* Unit = CachedCast<IIOUnit>(Up))
            return Unit;
    return nullptr;
}

IPXObject* TPXObject::GetProjectObject(uint32_t Reference) {
    return FProject != nullptr ? FProject->GetProjectObject(Reference) : nullptr;
}

IBlockObject* TPXObject::GetTreeParent() {
    auto* Virtual = dynamic_cast<IVirtualMixerVirtualChild*>(this);
    if (Virtual != nullptr) {
        const uint8_t Number = Virtual->GetMixerID();
        IBaseDevice* Device = Number != 255 ? GetDevice() : nullptr;
        IVirtualMixer* Mixer = Device != nullptr ? Device->GetVirtualMixer(Number) : nullptr;
        if (Mixer != nullptr) {
            if (IBlockObject* Node = Mixer->GetContainerNode(GetParent()))
                return Node;
            if (dynamic_cast<IIOUnit*>(this) != nullptr)
                if (IBlockObject* Node = Mixer->GetUnitNode())
                    return Node;
            return Mixer->AsMixerBlockObject();
        }
    }
    return GetParent();
}

IAudioIDProvider* TPXObject::GetAudioIDProvider(IAudioID* ID) {
    IBaseDevice* Device = GetDevice();
    if (Device == nullptr)
        return nullptr;
    return Device->GetDeviceAudioIDProvider(ID != nullptr && ID->GetDistinguishingFlag() ? 1 : 0);
}

bool IPXObject::CanReferenceAudio(IAudioID*, IAudioID* ID, const TAudioIDContext&) {
    if (ID == nullptr || ID->IsAudioIDEmpty())
        return true;
    IBaseDevice* Device = GetDevice();
    return ID->GetDeviceID() == (Device != nullptr ? Device->GetDeviceID() : 0);
}

// ---- references between logic objects

bool TPXObject::CanReference(ILogicID* A, ILogicID* B) {
    if (B == nullptr)
        return false;
    if (!B->RefersToAnything())
        return true;
    IBaseDevice* OwnDevice = A != nullptr ? A->GetOwnerDevice() : nullptr;
    IBaseDevice* TargetDevice = B->GetTargetDevice();
    if (TargetDevice == nullptr || OwnDevice == TargetDevice)
        return true;
    if (GetDevice() == nullptr)
        return TargetDevice->AllowsLogicExchange(true);
    if (OwnDevice != nullptr && OwnDevice->AllowsLogicExchange(false) && TargetDevice->AllowsLogicExchange(true))
        return true;
    return false;
}

bool TPXObject::IsCompatibleRef(ILogicID* A, ILogicID* B) {
    if (A == nullptr || B == nullptr || B->IsSelfCompatible())
        return true;
    uint8_t Number = 0;
    if (!A->ReachLogicFor(B->GetOwnerDevice(), Number))
        return false;
    return Number == B->GetProviderNumber();
}

// ---- labels

uint32_t TPXObject::GetShownNumber() {
    const uint32_t ID = GetID();
    IBlockObject* Parent = GetParent();
    auto* Vector = Parent != nullptr ? dynamic_cast<TBOBaseVector*>(Parent) : nullptr;
    if (Vector != nullptr && IsSameClassID(*Vector->GetClassInfo()->GetClassID(), ClassID_TPXObjectVec) &&
        (Vector->GetBlockFlags() & 0x80) != 0)
        return ID;
    return ID + 1;
}

const TBBaseStringIntf* TPXObject::GetLabelObjectConst() {
    return &FLabel;
}

TBBaseStringIntf* TPXObject::GetLabelObject() {
    return &FLabel;
}

UnicodeString TPXObject::GetDefaultLabel() {
    return Platform::Format(u"(%s %d)", GetTypeTag(), static_cast<int32_t>(GetShownNumber()));
}

UnicodeString TPXObject::GetLabel() {
    const TBBaseStringIntf* Label = GetLabelObjectConst();
    UnicodeString Text = Label != nullptr ? const_cast<TBBaseStringIntf*>(Label)->GetText() : UnicodeString();
    return Text.empty() ? GetDefaultLabel() : Text;
}

UnicodeString TPXObject::GetDisplayName() {
    const TBBaseStringIntf* Label = GetLabelObjectConst();
    return Platform::Format(u"%s %d %s", GetTypeTag(), static_cast<int32_t>(GetShownNumber()),
                            Label != nullptr ? const_cast<TBBaseStringIntf*>(Label)->GetText() : UnicodeString());
}

bool TPXObject::SetLabel(const UnicodeString& Text) {
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(this, u"Set", u"Label", Text);
    TBBaseStringIntf* Label = GetLabelObject();
    return Label != nullptr && Label->SetText(Text);
}

// ---- hardware database

bool TPXObject::HWInfoUpdate(int32_t OldVersion, int32_t NewVersion) {
    if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5)
        Vaqinfo_ns::InfoFormatter().Print(HWUpdateLogCode, u"HWInfoUpdate %s", GetLabel());
    if (!BeforeHWInfoUpdate(OldVersion, NewVersion))
        return false;
    return UpgradeProperties(OldVersion, NewVersion);
}

void TPXObject::HWInfoUpdateChilds(int32_t OldVersion, int32_t NewVersion) {
    auto Updated = [](const UnicodeString& Name) {
        if (Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= 5)
            Vaqinfo_ns::InfoFormatter().Print(HWUpdateLogCode, u"Updated object: %s", Name);
    };
    for (IBlockObject* Child : ChildrenOf(this)) {
        if (auto* Vector = dynamic_cast<TBOBaseVector*>(Child)) {
            // A vector takes no update as a whole: its elements are updated one by one.
            for (IBlockObject* Element : ElementsOf(Vector)) {
                auto* Object = Element != nullptr ? dynamic_cast<TPXObject*>(Element) : nullptr;
                if (Object != nullptr && Object->HWInfoUpdate(OldVersion, NewVersion))
                    Updated(Object->GetDisplayName());
            }
            continue;
        }
        auto* Object = dynamic_cast<IPXObject*>(Child);
        if (Object != nullptr && Object->HWInfoUpdate(OldVersion, NewVersion))
            Updated(Object->GetDisplayName());
    }
}

uint32_t TPXObject::CountChildUnits() {
    uint32_t Count = 0;
    for (IBlockObject* Child : ChildrenOf(this)) {
        if (auto* Vector = dynamic_cast<TBOBaseVector*>(Child)) {
            for (IBlockObject* Element : ElementsOf(Vector))
                if (auto* Object = Element != nullptr ? dynamic_cast<TPXObject*>(Element) : nullptr)
                    Count += Object->CountUnits();
        } else if (auto* Object = dynamic_cast<TPXObject*>(Child)) {
            Count += Object->CountUnits();
        }
    }
    return Count;
}

bool TPXObject::UpgradeProperties(int32_t OldVersion, int32_t NewVersion) {
    UpgradePropertiesHardwareChanged(this, OldVersion, NewVersion);
    return true;
}

void TPXObject::UpgradeAfterRead(TBlockFilter* Filter) {
    if (Filter != nullptr) {
        TBlockFilterVersion* Version = Filter->GetVersion();
        if (Version != nullptr)
            UpgradePropertiesAfterRead(this, static_cast<int32_t>(Version->CurrentFileVersion.GetValue()),
                                       static_cast<int32_t>(Version->LowestSoftwareVersionRead.GetValue()));
    }
    AfterReadHook(Filter);
}

Hwinfo_ns::IHWInfoDB* TPXObject::GetHWInfoDB() {
    IPXHWDBPort* Port = GetHWDBPort();
    return Port != nullptr ? Port->GetInfoDB() : nullptr;
}

// ---- tags

IObjectTagManager* TPXObject::TagManagerIfTaggable() {
    if (FProject == nullptr || !IsTaggableClass())
        return nullptr;
    return FProject->GetTagManager();
}

bool TPXObject::IsTaggableClass() {
    static const std::vector<const TVAQClassID*> Taggable = [] {
        static constexpr std::array Names = {"TDeviceUser",
                                             "TAuthGroup",
                                             "TLogicFct",
                                             "TLogicDelay",
                                             "TClockLogic",
                                             "TLevelDetect",
                                             "TScript",
                                             "TPotControl",
                                             "TFaderCh",
                                             "TOutputFct",
                                             "TSuperOutputFct",
                                             "TSwitchInsert",
                                             "TGlobalLogic",
                                             "TGlobalPot",
                                             "TInputLogic",
                                             "TOutputLogic",
                                             "TIOChannel",
                                             "TSelSource",
                                             "TSelSourceList",
                                             "TVirtualMixer",
                                             "TVirtualKeysCarrier",
                                             "TSelector",
                                             "TSelectorLogic",
                                             "TMixerSnapshot",
                                             "TMixerTimer",
                                             "TTFTView",
                                             "TDownmix",
                                             "TSnapshotLogic",
                                             "TFixedProc",
                                             "TSumBus",
                                             "TCleanFeedBus",
                                             "TKey",
                                             "TPGMRoutingRule",
                                             "TCombinedLogic",
                                             "TGlobalLabel",
                                             "TTFTContainerType",
                                             "TGlobalResource",
                                             "TSubscriber",
                                             "TControlLink"};
        static constexpr TVAQClassID Extra{
            0xE62A527D, 0x7F7D, 0x4E6D, {0x8D, 0x7C, 0x45, 0xB1, 0x3F, 0xB7, 0xBE, 0x9E}};
        std::vector<const TVAQClassID*> Set;
        for (const char* Name : Names)
            Set.push_back(FindPXClassID(Name));
        Set.push_back(&Extra);
        return Set;
    }();
    const TVAQClassID* Own = GetClassInfo()->GetClassID();
    return std::any_of(Taggable.begin(), Taggable.end(),
                       [Own](const TVAQClassID* ID) { return ID != nullptr && IsSameClassID(*ID, *Own); });
}

IObjectTag* TPXObject::GetObjectTag(bool Create) {
    IObjectTagManager* Manager = TagManagerIfTaggable();
    if (Manager == nullptr)
        return nullptr;
    IObjectTag* Tag = Manager->GetTag(this);
    if (Tag != nullptr || !Create)
        return Tag;
    IUndoManager* Undo = GetUndoManager();
    struct TStep {
        IUndoManager* Undo;
        ~TStep() {
            if (Undo != nullptr)
                Undo->EndEdit(u"Add new object tag");
        }
    };
    if (Undo != nullptr)
        Undo->BeginEdit();
    TStep Step{Undo};
    Tag = Manager->AddTag(this);
    if (Tag != nullptr && Undo != nullptr)
        Undo->SaveObject(this, u"Assign new object tag", u"", u"");
    return Tag;
}

bool TPXObject::DeleteTagIfEmpty() {
    IObjectTagManager* Manager = TagManagerIfTaggable();
    if (Manager == nullptr)
        return false;
    IObjectTag* Tag = Manager->GetTag(this);
    return Tag != nullptr && !CarriesSomething(Tag) && Manager->DeleteTag(this);
}

bool TPXObject::HasTag() {
    IObjectTagManager* Manager = TagManagerIfTaggable();
    return Manager != nullptr && CarriesSomething(Manager->GetTag(this));
}

bool TPXObject::ClearTag() {
    IObjectTagManager* Manager = TagManagerIfTaggable();
    return Manager != nullptr && CarriesSomething(Manager->GetTag(this)) && Manager->DeleteTag(this);
}

// ---- search, references and provided ids

bool TPXObject::ListSearchProps(TObjectsList& List) {
    ListProperties(List, false);
    ExcludeSearchProps(List);
    return true;
}

namespace {

// The names the hardware database excludes from searches, fetched by the first caller.
struct TSearchExclusion {
    std::once_flag Once;
    UnicodeString Text;
};
std::atomic<TSearchExclusion*> SearchExclusion{new TSearchExclusion};

} // namespace

void ResetSearchExclusionForTesting() {
    delete SearchExclusion.exchange(new TSearchExclusion);
}

void TPXObject::ExcludeSearchProps(TObjectsList& List) {
    TSearchExclusion& Exclusion = *SearchExclusion.load(std::memory_order_acquire);
    std::call_once(Exclusion.Once, [&Exclusion] {
        if (IPXHWDBPort* Port = GetHWDBPort())
            Exclusion.Text = Port->GetTextSetting(u"ExcludeSearchProps").UpperCase();
    });
    const UnicodeString& Excluded = Exclusion.Text;
    if (Excluded.empty())
        return;
    for (auto It = List.begin(); It != List.end();) {
        const UnicodeString Name = It->GetName().UpperCase();
        if (!Name.empty() && Excluded.find(Name) != UnicodeString::npos)
            It = List.Erase(It);
        else
            ++It;
    }
}

IItemIDProvider* TPXObject::GetItemIDRef(std::u16string_view Name) {
    if (!HasProperty(Name))
        return nullptr;
    IVAQClass* Value = GetPropValue<IVAQClass*>(Name);
    auto* Reference = Value != nullptr ? dynamic_cast<IItemIDRefBase*>(Value) : nullptr;
    return Reference != nullptr ? Reference->GetProvider(0) : nullptr;
}

IPXObject* TPXObject::GetReferencedObject(std::u16string_view Name) {
    IItemIDProvider* Target = GetItemIDRef(Name);
    IBlockObject* Owner = Target != nullptr ? Target->GetOwner() : nullptr;
    return Owner != nullptr ? dynamic_cast<IPXObject*>(Owner) : nullptr;
}

void TPXObject::ListProvidedIDs(TObjectsList* List, uint32_t Selector, bool Recursive) {
    if (List == nullptr)
        return;
    if (auto* Providing = dynamic_cast<IItemIDProviding*>(this))
        if (IItemIDProvider* Provider = Providing->GetItemIDProvider())
            List->push_back(TListObject(Provider, 0, Provider->GetName(this), pidItemID));
    if (auto* Logic = dynamic_cast<ILogicIDProviding*>(this))
        for (uint32_t I = 0, N = Logic->GetLogicProviderCount(Selector); I < N; ++I)
            if (ILogicProviderID* Provider = Logic->GetLogicProvider(I, Selector))
                List->push_back(TListObject(Provider, 0, Provider->GetProviderText(), pidLogic));
    if (auto* Pots = dynamic_cast<IPotIDProviding*>(this))
        for (uint32_t I = 0, N = Pots->GetPotProviderCount(Selector); I < N; ++I)
            if (IPotProviderID* Provider = Pots->GetPotProvider(I, Selector))
                List->push_back(TListObject(Provider, 0, Provider->GetText(false, false), pidPot));
    if (auto* Signals = dynamic_cast<ISignalProvidingObject*>(this))
        for (uint32_t I = 0, N = Signals->GetAudioIDProviderCount(); I < N; ++I)
            if (IAudioIDProvider* Provider = Signals->GetAudioIDProviderAt(I))
                List->push_back(TListObject(Provider, 0, Provider->GetProviderText(),
                                            Provider->IsSecondProvider() ? pidAudioSecond : pidAudioFirst));
    if (!Recursive)
        return;
    for (IBlockObject* Child : ChildrenOf(this)) {
        if (auto* Object = dynamic_cast<TPXObject*>(Child)) {
            Object->ListProvidedIDs(List, Selector, Recursive);
        } else if (auto* Vector = dynamic_cast<TBOBaseVector*>(Child)) {
            for (IBlockObject* Element : ElementsOf(Vector))
                if (auto* Object = Element != nullptr ? dynamic_cast<IPXObject*>(Element) : nullptr)
                    Object->ListProvidedIDs(List, Selector, Recursive);
        }
    }
}

// ---- free functions

void TPXUndoRecorder::RecordChange(IBlockObject* Object, const char16_t* Action, const UnicodeString& PropertyName,
                                   const UnicodeString& OldText) {
    if (FUndo != nullptr && Object != nullptr)
        FUndo->SaveObject(Object, Action != nullptr ? UnicodeString(Action) : UnicodeString(), PropertyName, OldText);
}

bool TPXUndoRecorder::IsRecording() {
    return FUndo != nullptr && !FUndo->IsIdle();
}

IPXObject* FindAncestorByClass(IPXObject* Object, const TVAQClassID* ClassID) {
    if (Object == nullptr || ClassID == nullptr)
        return nullptr;
    for (IBlockObject* Up = Object->AsBlockObject()->GetParent(); Up != nullptr; Up = Up->GetParent()) {
        auto* Class = dynamic_cast<IVAQClass*>(Up);
        if (Class != nullptr && IsSameClassID(*Class->GetClassInfo()->GetClassID(), *ClassID))
            return dynamic_cast<IPXObject*>(Up);
    }
    return nullptr;
}

void FixPFaderSel(IPXObject* Object) {
    IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    if (Properties == nullptr || !Properties->HasProperty(u"PFaderSel"))
        return;
    const uint16_t Value = Properties->GetPropValue<uint16_t>(u"PFaderSel");
    const uint32_t Kind = Value >> 14;
    const uint32_t Number = Value & 0xFF;
    constexpr uint16_t NoSelection = 0x40FC;
    IBaseDevice* Device = Object->GetDevice();
    uint16_t New = Value;
    switch (Kind) {
    case 0:
        if (Number >= 0xFC)
            New = NoSelection;
        else if (Device != nullptr && !Device->HasFaderListEntry(1, Number))
            New = NoSelection;
        break;
    case 2:
        if (Device != nullptr && !Device->HasFaderListEntry(2, Number))
            New = NoSelection;
        break;
    case 3:
        if (Number == 0xFF)
            Properties->SetPropValue(u"Mode", uint8_t(1));
        break;
    default:
        break;
    }
    if (New != Value)
        Properties->SetPropValue(u"PFaderSel", New);
}

} // namespace Pxd_ns
