// TSelSourceList and TSelSource: construction, the streams, the entry's first-source rule, the searches, the copies
// and the list's number.
#include "VAQPXData/Mixer/SelSourceList.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"

#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint16_t SelObjectBlockFlags = 2;
constexpr uint8_t SelNoPreferredSubChannel = 255;
constexpr uint8_t SelRightSubChannel = 1;
constexpr uint32_t SelStereoFormat = 1;
constexpr uint32_t SelMonoFormat = 0;

} // namespace

uint32_t SelRightChannelValue(IAudioID& ID) {
    const uint32_t Value = ID.GetAudioIDValue();
    if (Value == 0 || ID.GetFormat() != SelStereoFormat)
        return Value;
    const uint32_t Base = ID.GetAddr() - ID.GetSubChannel();
    return (Value & ~AudioIDBits::AddrMask) | ((Base + SelRightSubChannel) & AudioIDBits::AddrMask);
}

// ---- TSelSource

TSelSource::TSelSource(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, XMLClassKey, false, SelObjectBlockFlags),
      FLeft(this, AudioObjectIDRegisterOf(*this), u"Source Left", 1, SelNoPreferredSubChannel),
      FRight(this, AudioObjectIDRegisterOf(*this), u"Source Right", 1, SelRightSubChannel) {
    SetClassInfo(FindPXClassID("TSelSource"));
    SetElemName(u"SELSOURCE");
    const tacc LeftAccess(PropEvent<&TSelSource::BeforeSourceLeftChange>(this),
                          PropEvent<&TSelSource::OnSourceLeftChanged>(this));
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropObject(u"SourceLeft", &FLeft, LeftAccess, PresAudioID()),
        PropObject(u"SourceRight", &FRight, taccReadWrite, PresAudioID()),
        PropBits<0, 1>(u"Pagebreak", FOptions, AudioObjectTypeOf(*this, u"ONOFF", *ttypUInt8)),
    };
    AddProperties(Props);
    FOptions = 0;
}

TSelSource::~TSelSource() = default;

IVAQClass* TSelSource::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSelSource(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TSelSource::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        for (const char16_t* Name : {u"Label", u"SourceLeft", u"SourceRight", u"Pagebreak"})
            StreamAudioObjectProperty(*this, Values, Name);
    });
}

UnicodeString TSelSource::GetDisplayName() {
    IBlockObject* Parent = GetParent();
    IBlockObject* Above = Parent != nullptr ? Parent->GetParent() : nullptr;
    auto* List = Above != nullptr ? dynamic_cast<TSelSourceList*>(Above) : nullptr;
    const UnicodeString Label = GetOwnLabel().GetText();
    if (List == nullptr)
        return Label;
    return List->GetDisplayName() + u"." + Label;
}

int32_t TSelSource::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TSelSource*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    GetOwnLabel().SetText(Other->GetOwnLabel().GetText());
    FLeft.AssignValue(Other->FLeft);
    FRight.AssignValue(Other->FRight);
    return 1;
}

void TSelSource::SetSelSourceValues(uint32_t Left, uint32_t Right) {
    FLeft.SetValue(Left);
    FRight.SetValue(Right);
}

void TSelSource::BeforeSourceLeftChange(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&,
                                        int32_t Event) {
    if (Event == tevBeforeChange)
        FLeftWasEmpty = FLeft.GetAudioIDValue() == 0;
}

void TSelSource::OnSourceLeftChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t Event) {
    if (Event != tevAfterChange)
        return;
    const bool WasEmpty = FLeftWasEmpty;
    FLeftWasEmpty = FLeft.GetAudioIDValue() == 0;
    // Only the first source of an empty entry fills in the rest.
    if (!WasEmpty || FLeft.GetAudioIDValue() == 0)
        return;
    bool FromStereo = false;
    if (FLeft.GetFormat() == SelStereoFormat && FLeft.GetSubChannel() == 0) {
        FRight.SetValue(SelRightChannelValue(FLeft));
        FromStereo = true;
    } else if (FLeft.GetFormat() == SelMonoFormat) {
        FRight.AssignValue(FLeft);
    }
    if (GetOwnLabel().GetText().empty())
        SetLabel(FLeft.GetText(false, !FromStereo, false, false));
}

// ---- TSelSourceList

TSelSourceList::TSelSourceList(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, SelObjectBlockFlags),
      FEntries(new TPXObjectVec(FindPXClassID("TSelSource"), this, EntriesID, u"SelSource", 0)) {
    SetClassInfo(FindPXClassID("TSelSourceList"));
    SetElemName(u"SELLIST");
    MakeAudioObjectItemID(FItemID, *this, u"Selector Source List");
}

TSelSourceList::~TSelSourceList() {
    if (FItemID)
        FItemID->Withdraw();
    FItemID.reset();
    delete FEntries;
}

IVAQClass* TSelSourceList::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TSelSourceList(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TSelSourceList::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) { Values->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr); });
    if ((Filter->GetFlags() & bffValuesOnly) != 0 || Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    IBlockObject* Child = FEntries;
    Filter->DoIONamedBO(u"&SelSources", Child, static_cast<int32_t>(EntriesID));
    return Filter->GetResult();
}

TSelSource* TSelSourceList::EntryAt(uint32_t Index) {
    IBlockObject* Element = FEntries->GetByIndex(Index);
    return Element != nullptr ? dynamic_cast<TSelSource*>(Element) : nullptr;
}

int32_t TSelSourceList::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TSelSourceList*>(Source) : nullptr;
    if (Other == nullptr)
        return 0;
    if (Other != this)
        GetOwnLabel().AssignFrom(&Other->GetOwnLabel());
    // The entries as they are now: copies appended to the list itself are not walked again.
    std::vector<TSelSource*> Originals;
    for (uint32_t Index = 0; Index < Other->FEntries->Size(); ++Index)
        if (TSelSource* Entry = Other->EntryAt(Index))
            Originals.push_back(Entry);
    for (TSelSource* Original : Originals) {
        IBlockObject* Made = FEntries->Add(InvalidIndex);
        if (auto* Copy = Made != nullptr ? dynamic_cast<TSelSource*>(Made) : nullptr)
            Copy->CopyPropertiesFrom(Original);
    }
    return 1;
}

void TSelSourceList::InitProvidedIDs() {
    AssignAudioObjectItemID(FItemID ? &*FItemID : nullptr, *this);
}

void TSelSourceList::ReleaseProvidedIDs() {
    ReleaseAudioObjectItemID(FItemID ? &*FItemID : nullptr);
}

IItemIDProvider* TSelSourceList::GetItemIDProvider() {
    return FItemID ? &*FItemID : nullptr;
}

IPXObject* TSelSourceList::FindEntryForSource(IAudioID* ID) {
    // No entry carries "no source".
    if (ID == nullptr || ID->GetAudioIDValue() == 0)
        return nullptr;
    const uint32_t Left = ID->GetAudioIDValue();
    const uint32_t Right = SelRightChannelValue(*ID);
    for (uint32_t Index = 0; Index < FEntries->Size(); ++Index) {
        TSelSource* Entry = EntryAt(Index);
        if (Entry != nullptr && Entry->GetSourceLeftValue() == Left && Entry->GetSourceRightValue() == Right)
            return Entry;
    }
    return nullptr;
}

IPXObject* TSelSourceList::FindEntryForPair(IAudioID* Left, IAudioID* Right) {
    if (Left == nullptr || Right == nullptr)
        return nullptr;
    for (uint32_t Index = 0; Index < FEntries->Size(); ++Index) {
        TSelSource* Entry = EntryAt(Index);
        if (Entry != nullptr && Entry->GetSourceLeftValue() == Left->GetAudioIDValue() &&
            Entry->GetSourceRightValue() == Right->GetAudioIDValue())
            return Entry;
    }
    return nullptr;
}

IBlockObject* TSelSourceList::FindSourceOf(IAudioID* ID) {
    IPXObject* Entry = FindEntryForSource(ID);
    return Entry != nullptr ? Entry->AsBlockObject() : nullptr;
}

} // namespace Pxd_ns
