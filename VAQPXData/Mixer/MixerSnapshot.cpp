// TMixerSnapshot and TMixerSnapshotChannel: their properties, streams and the channel-id operations.
#include "VAQPXData/Mixer/MixerSnapshot.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t SnapshotLogCode = 0x2003;
constexpr const char16_t* SnapshotProps[] = {u"AuthGroup", u"LoadableTo"};
// Mixer numbers are one byte; channel ids are stored in 16 bits.
constexpr uint32_t MaxMixerIndex = 255;
constexpr uint32_t MaxChannelID = 0xFFFF;
constexpr int32_t MaxMixersLimit = 256;

// The bit-set data type bound to the owner when it is registered, else a plain word.
TVAQPropertyInfoTypesEx BitsProp(TPXObject* Owner, const char16_t* Name, const char16_t* TypeName) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) != nullptr)
        return PropHeld(Name, ttyp(UnicodeString(TypeName), Owner, static_cast<IVAQPropertyManager*>(Owner)));
    return PropHeld(Name, ttypUInt32);
}

} // namespace

// ---- TMixerSnapshot

TMixerSnapshot::TMixerSnapshot(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
    if (const TVAQClassID* ID = FindPXClassID("TMixerSnapshot"))
        SetClassInfo(ID);
    SetElemName(u"MXSnap");
    TVAQPropertyInfoTypesEx Props[] = {
        BitsProp(this, u"AuthGroup", u"PX5_AUTHBITS"),
        BitsProp(this, u"LoadableTo", u"PX5_MIXERBITS"),
    };
    AddProperties(Props);
}

TMixerSnapshot::~TMixerSnapshot() = default;

IVAQClass* TMixerSnapshot::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TMixerSnapshot(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TMixerSnapshot::DoIOObject(TBlockFilter* Filter) {
    GetOwnLabel().SetText(u"");
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr);
        IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO();
        if (PropertyIO == nullptr)
            return;
        for (const char16_t* Name : SnapshotProps) {
            TVAQPropertyRef Ref = FindProperty(Name, false);
            if (Ref.IsValid())
                PropertyIO->DoIOProperty(Ref.Get());
        }
    });
    GetOwnLabel().SetText(u"");
    return Filter->GetResult();
}

// ---- TMixerSnapshotChannel

TMixerSnapshotChannel::TMixerSnapshotChannel(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 0), FChannelIDs(this, ChannelIDsID, u"MixerSnapshotChannel") {
    if (const TVAQClassID* ID = FindPXClassID("TMixerSnapshotChannel"))
        SetClassInfo(ID);
    SetElemName(u"SnapshotChannel");
}

TMixerSnapshotChannel::~TMixerSnapshotChannel() = default;

IVAQClass* TMixerSnapshotChannel::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TMixerSnapshotChannel(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TMixerSnapshotChannel::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) { Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr); });
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = &FChannelIDs;
        Filter->DoIONamedBO(u"&MixersChannelID", Child, static_cast<int32_t>(ChannelIDsID));
    }
    return Filter->GetResult();
}

void TMixerSnapshotChannel::SaveUndo() {
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(&FChannelIDs, u"Update SnapshotChannels", u"", u"");
}

void TMixerSnapshotChannel::ResizeChannelIDs(uint32_t Count) {
    FChannelIDs.Resize(Count, static_cast<unsigned short>(0));
}

void TMixerSnapshotChannel::ClearChannelID(uint32_t ChannelID) {
    SaveUndo();
    for (uint32_t Index = 0, Count = FChannelIDs.Size(); Index < Count; ++Index)
        if (FChannelIDs[Index] == ChannelID)
            FChannelIDs.Update(Index, 0);
}

bool TMixerSnapshotChannel::HasOtherChannelID(uint32_t ChannelID) {
    for (uint32_t Index = 0, Count = FChannelIDs.Size(); Index < Count; ++Index) {
        const unsigned short Entry = FChannelIDs[Index];
        if (Entry != 0 && Entry != ChannelID)
            return true;
    }
    return false;
}

void TMixerSnapshotChannel::SetChannelID(uint32_t Mixer, uint32_t ChannelID) {
    if (Mixer > MaxMixerIndex || ChannelID > MaxChannelID) {
        VAQLog(SnapshotLogCode, u"TMixerSnapshotChannel %s: channel %u of mixer %u cannot be stored", GetLabel(),
               ChannelID, Mixer);
        return;
    }
    SaveUndo();
    for (uint32_t Index = 0, Count = FChannelIDs.Size(); Index < Count; ++Index)
        FChannelIDs.Update(Index, 0);
    if (FChannelIDs.Size() < Mixer + 1)
        FChannelIDs.Resize(Mixer + 1, static_cast<unsigned short>(0));
    FChannelIDs.Update(Mixer, static_cast<unsigned short>(ChannelID));
}

bool TMixerSnapshotChannel::IsOfFaderChannel(uint32_t ChannelID) {
    if (ChannelID == 0)
        return false;
    for (uint32_t Index = 0, Count = FChannelIDs.Size(); Index < Count; ++Index)
        if (FChannelIDs[Index] == ChannelID)
            return true;
    return false;
}

void TMixerSnapshotChannel::SizeToDevice() {
    int32_t Mixers = GetConst(u"RESOURCE.MAX_MIXERS", nullptr, 0, 0);
    if (Mixers < 0 || Mixers == UndefinedConstValue)
        Mixers = 0;
    if (Mixers > MaxMixersLimit) {
        VAQLog(SnapshotLogCode, u"TMixerSnapshotChannel %s: RESOURCE.MAX_MIXERS %d taken as %d", GetLabel(), Mixers,
               MaxMixersLimit);
        Mixers = MaxMixersLimit;
    }
    ResizeChannelIDs(static_cast<uint32_t>(Mixers));
}

uint16_t TMixerSnapshotChannel::GetChannelIDAt(uint32_t Mixer) {
    const unsigned short None = 0;
    return FChannelIDs.Get(Mixer, None);
}

} // namespace Pxd_ns
