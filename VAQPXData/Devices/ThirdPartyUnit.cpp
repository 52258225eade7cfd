// TThirdPartyUnit: a unit of a device of another maker with its channels and its two ranges of audio ids.
#include "VAQPXData/Devices/ThirdPartyUnit.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/Ids/AudioIDProvider.h"
#include "VAQPXData/Ids/AudioIDProviders.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// A direction byte names an input (0) or an output (1); any other value names neither.
bool ThirdPartyDirectionValid(uint8_t Direction) noexcept {
    return Direction <= 1;
}

bool ThirdPartyChannelIsOutput(TIOChannel& Channel) {
    return Channel.IsOutputChannel();
}

} // namespace

TThirdPartyUnit::TThirdPartyUnit(IBlockObject* Parent)
    : TPXXMLObject(Parent, 0, u"TThirdPartyUnit", false, 0),
      TSignalProvidingObject(this, nullptr, 0),
      FChannels(new TPXObjectVec(FindPXClassID("TIOChannel"), this, ChannelsID, u"Channel", 0)),
      FAssignedUnit(this, AssignedUnitMaxLength, UnicodeString(), 0, nullptr) {
    // The list creates units under this class; the unit then answers as a selector.
    SetClassInfo(FindPXClassID("TThirdPartyUnit"));
    SetClassInfo(FindPXClassID("TSelector"));
    SetElemName(u"ThirdPartyUnit");
    MakeAudioObjectItemID(FItemID, *this, u"ThirdPartyUnit");
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropObject(u"AssignedUnit", &FAssignedUnit),
    };
    AddProperties(Props);
}

TThirdPartyUnit::~TThirdPartyUnit() {
    delete FChannels;
    FChannels = nullptr;
    FItemID.reset();
}

IVAQClass* TThirdPartyUnit::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TThirdPartyUnit(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TThirdPartyUnit::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        if (Values->GetPropertyIO() != nullptr)
            Values->DoIOPropertyManager(this);
    });
    if ((Filter->GetFlags() & bffValuesOnly) != 0 || Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    IBlockObject* Child = GetProviderList();
    Filter->DoIONamedBO(u"&APIDs", Child, static_cast<int32_t>(ProvidersID));
    if (Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    Child = FChannels;
    Filter->DoIONamedBO(u"&Channels", Child, static_cast<int32_t>(ChannelsID));
    return Filter->GetResult();
}

UnicodeString TThirdPartyUnit::GetName(bool Long) {
    const UnicodeString Own = GetLabel();
    if (!Long)
        return Own;
    IBaseDevice* Device = GetDevice();
    auto* DeviceObject = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    const UnicodeString DeviceName = DeviceObject != nullptr ? DeviceObject->GetName() : UnicodeString();
    return Platform::Format(u"%s.%s", DeviceName, Own);
}

IVAQClass* TThirdPartyUnit::Clone(uint8_t) {
    auto* Copy = new TThirdPartyUnit(GetParent());
    Copy->CopyFromObject(this, nullptr);
    return static_cast<TPXObject*>(Copy);
}

IItemIDProvider* TThirdPartyUnit::GetItemIDProvider() {
    return FItemID ? &*FItemID : nullptr;
}

void TThirdPartyUnit::ResetIDs() {
    GetProviderList()->ClearAll();
    if (FItemID)
        FItemID->ResetToSpecial();
}

void TThirdPartyUnit::CreateAudioIDRanges(uint32_t Inputs, uint32_t Outputs) {
    TAudioIDCreationInfo Infos[2] = {TAudioIDCreationInfo(UnitIOType, BaseAddrRangeFormat, Inputs, false),
                                     TAudioIDCreationInfo(UnitIOType, BaseAddrRangeFormat, Outputs, true)};
    GetProviderList()->CreateProviders(Infos, 2, GetDevice());
}

bool TThirdPartyUnit::SetAssignedUnit(const UnicodeString& Text) {
    return FAssignedUnit.SetText(Text);
}

IAudioIDProvider* TThirdPartyUnit::RangeOf(bool Output) {
    TAudioIDProviders* List = GetProviderList();
    for (uint32_t Index = 0, Count = List->GetProviderCount(); Index < Count; ++Index) {
        TAudioIDProvider* Provider = List->GetProviderAt(Index);
        if (Provider != nullptr && Provider->IsOutput() == Output)
            return Provider;
    }
    return nullptr;
}

TIOChannel* TThirdPartyUnit::ChannelAt(uint32_t Index, uint8_t Direction) {
    if (!ThirdPartyDirectionValid(Direction))
        return nullptr;
    const bool Output = Direction == 1;
    uint32_t Seen = 0;
    for (uint32_t Position = 0, Count = FChannels->Size(); Position < Count; ++Position) {
        auto* Channel = dynamic_cast<TIOChannel*>(FChannels->GetByIndex(Position));
        if (Channel == nullptr || ThirdPartyChannelIsOutput(*Channel) != Output)
            continue;
        if (Seen++ == Index)
            return Channel;
    }
    return nullptr;
}

IPXChannel* TThirdPartyUnit::GetChannel(uint32_t Index, uint8_t Direction) {
    return ChannelAt(Index, Direction);
}

uint32_t TThirdPartyUnit::CountChannels(uint8_t Direction) {
    if (!ThirdPartyDirectionValid(Direction))
        return 0;
    const bool Output = Direction == 1;
    uint32_t Count = 0;
    for (uint32_t Position = 0, Size = FChannels->Size(); Position < Size; ++Position) {
        auto* Channel = dynamic_cast<TIOChannel*>(FChannels->GetByIndex(Position));
        if (Channel != nullptr && ThirdPartyChannelIsOutput(*Channel) == Output)
            ++Count;
    }
    return Count;
}

IPXChannel* TThirdPartyUnit::AddChannel(uint32_t Index, uint8_t Direction, const UnicodeString& Name) {
    if (!ThirdPartyDirectionValid(Direction))
        return nullptr;
    const bool Output = Direction == 1;
    IAudioIDProvider* Range = RangeOf(Output);
    // An index outside the range would make an id among the addresses of another provider.
    if (Range == nullptr || Index >= Range->GetSize())
        return nullptr;
    TIOChannel* Channel = ChannelAt(Index, Direction);
    if (Channel == nullptr) {
        const uint32_t Position = std::min<uint32_t>(Index, FChannels->Size());
        Channel = dynamic_cast<TIOChannel*>(FChannels->InsertElem(Position, new TIOChannel(FChannels), false));
        if (Channel == nullptr)
            return nullptr;
    }
    const uint32_t Base = Range->GetAddr();
    TAudioIDCreationInfo Info(UnitIOType, 0, 1, Output, Base + Index, Index, 1);
    const uint32_t ProviderID =
        Range->GetProviderBlockObject() != nullptr ? Range->GetProviderBlockObject()->GetID() : 0;
    Channel->SetID(((Base + Index) & 0x7FFF) | (Output ? 0x8000u : 0u), 0);
    Channel->InitChannelProvider(Range, Info, ProviderID);
    Channel->GetOwnLabel().SetText(Name);
    return Channel;
}

bool TThirdPartyUnit::DeleteChannel(uint32_t Index, uint8_t Direction) {
    TIOChannel* Channel = ChannelAt(Index, Direction);
    if (Channel == nullptr)
        return false;
    FChannels->Delete(FChannels->GetIndexOf(Channel));
    return true;
}

} // namespace Pxd_ns
