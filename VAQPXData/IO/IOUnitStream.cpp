// The stream operation of the I/O unit and its after-load procedures.
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/IO/IOUnit.h"

#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/IO/IOPartTypes.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Keys/KeyCarrierUnit.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <exception>
#include <mutex>
#include <set>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The units alive now: an after-load procedure of a unit that went before the run does nothing.
std::mutex LiveUnitsMutex;
std::set<const void*>& LiveUnits() {
    static std::set<const void*> Units;
    return Units;
}

bool IsLiveUnit(const void* Unit) {
    std::lock_guard Lock(LiveUnitsMutex);
    return LiveUnits().count(Unit) != 0;
}

// The log code of a default mode-bit number that cannot be shifted.
constexpr uint32_t LogModeBit = 0x2003;

} // namespace

void AddLiveUnit(const void* Unit) {
    std::lock_guard Lock(LiveUnitsMutex);
    LiveUnits().insert(Unit);
}

void ForgetLiveUnit(const void* Unit) {
    std::lock_guard Lock(LiveUnitsMutex);
    LiveUnits().erase(Unit);
}

int16_t TIOUnit::DoIOObject(TBlockFilter* Filter) {
    const bool Reading = Filter->GetState() == bfsReading;
    const uint32_t Flags = Filter->GetFlags();
    const bool WithStripCounts = !Reading && (Flags & (NoStripCountsFlag | NoChildrenFlag)) == 0;
    StreamValuesBlock(Filter, [&](TBlockFilter* Sub) { StreamValues(Sub, Reading, WithStripCounts); });
    if (Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    StreamKeyCarrier(Filter, Reading);
    if (Reading) {
        if (GetPartInfo() == nullptr) {
            // The values read so far stay; no child is read.
            Filter->SetResult(UnknownPartResult, u"");
            return Filter->GetResult();
        }
        if (FModeBits == 0) {
            const int32_t Bit = GetDefaultModeBit();
            if (Bit >= 0 && Bit <= 31)
                FModeBits = 1u << Bit;
            else
                VAQLog(LogModeBit, u"TIOUnit %u: default mode bit %d cannot be used, ModeBits stays 0", GetID(), Bit);
        }
    }
    StreamChildren(Filter);
    if (Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    if (Reading)
        ResetValidity();
    if (GetXMLClassDef() != nullptr)
        TVAQXMLDefined::DoIOObject(Filter, static_cast<IBlockObject*>(this));
    if (Reading) {
        UpdateProperties();
        if (Filter->IsFileVersionInRange(AfterLoadFromVersion, AfterLoadToVersion))
            RegisterAfterLoadProcs();
    }
    return Filter->GetResult();
}

void TIOUnit::StreamValues(TBlockFilter* Sub, bool Reading, bool WithStripCounts) {
    IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO();
    auto Property = [&](std::u16string_view Name) {
        TVAQPropertyRef Ref = FindProperty(Name, false);
        if (Ref.IsValid() && PropertyIO != nullptr)
            PropertyIO->DoIOProperty(Ref.Get());
    };
    uint16_t KeysPerStrip = 0;
    uint16_t DisplaysPerStrip = 0;
    uint16_t EncodersPerStrip = 0;
    if (WithStripCounts)
        if (Hwinfo_ns::IHWPartInfo* Part = Hwinfo_ns::AsPartInfo(GetPartInfo())) {
            KeysPerStrip = static_cast<uint16_t>(Part->GetMetaKeyCount());
            DisplaysPerStrip = static_cast<uint16_t>(Part->GetMetaDisplayCount());
            EncodersPerStrip = static_cast<uint16_t>(Part->GetMetaEncCount());
        }
    // The base of the carrier's keys provider, 16 bits; a read one is placed without moving references.
    TLogicProviderID* KeysProvider = FKeyCarrier != nullptr ? FKeyCarrier->GetKeysProvider() : nullptr;
    uint16_t KeysProviderID = KeysProvider != nullptr ? KeysProvider->GetLogicBase() : 0;

    Sub->DoIO(u"TypeID", FTypeID);
    Sub->DoIO(u"ModeBits", FModeBits);
    Sub->DoIO(u"ChildId", FChildId);
    Property(u"Description");
    Sub->DoIO(u"Location", FLocation, nullptr);
    Property(u"MixerID");
    Sub->DoIO(u"DefaultUnitId", FDefaultUnitId);
    Sub->DoIO(u"PFaderOffset", FPFaderOffset);
    Property(u"AccessGroup");
    Sub->DoIO(u"MetaUnitId", FMetaUnitId);
    Sub->DoIO(u"KeysProviderID", KeysProviderID);
    if (Reading && KeysProvider != nullptr && KeysProvider->GetLogicBase() != KeysProviderID)
        KeysProvider->SetBase(KeysProviderID, false, false);
    // The base of the encoders' block; a read one is placed (with the read offset of the device).
    uint16_t EncodersBase = FEncodersProvider.GetPotBase();
    Sub->DoIO(u"EncodersProviderID", EncodersBase);
    if (Reading)
        FEncodersProvider.ReadBase(EncodersBase);
    // Read values are discarded: the part gives them.
    Sub->DoIO(u"KeysPerStrip", KeysPerStrip);
    Sub->DoIO(u"DisplaysPerStrip", DisplaysPerStrip);
    Sub->DoIO(u"EncodersPerStrip", EncodersPerStrip);
    Sub->DoIO(u"MetaKeyOffset", FMetaKeyOffset);
    Sub->DoIO(u"MetaDisplayOffset", FMetaDisplayOffset);
    Sub->DoIO(u"MetaEncoderOffset", FMetaEncoderOffset);
    Property(u"FEBInternal");
    Sub->DoIO(u"FMaxLevels", FMaxLevels);
    Sub->DoIO(u"ComponentID", FComponentID);
    Sub->DoIO(u"PackageID", FPackageID);
    Sub->DoIO(u"Options", FOptions);
    Property(u"TFTGroup");
    Property(u"AccessView");
    Property(u"DefaultView");
    Property(u"LocationID");
    Property(u"ModeBits");
    Property(u"KeyCarrierMode");
    Sub->DoIO(u"FMaxLevels_3_4", FMaxLevels_3_4);
    if (Reading)
        UpdateProperties();
}

void TIOUnit::StreamKeyCarrier(TBlockFilter* Filter, bool Reading) {
    if ((Filter->GetFlags() & NoChildrenFlag) != 0)
        return;
    if (!Reading) {
        if (FKeyCarrier != nullptr) {
            IBlockObject* Carrier = FKeyCarrier;
            Filter->DoIONamedBO(u"FKeyCarrier", Carrier, TKeyCarrierUnit::BlockID);
        }
        return;
    }
    // Older data stored the carrier under block id 17.
    const int32_t Next = Filter->PeekNextBlockID();
    if (Next != static_cast<int32_t>(TKeyCarrierUnit::BlockID) &&
        Next != static_cast<int32_t>(TKeyCarrierUnit::OldBlockID))
        return;
    // The carrier read is of the kind the mode read before it names: a stored or recorded assistant comes back as
    // one.
    MatchKeyCarrierToMode();
    if (FKeyCarrier == nullptr)
        FKeyCarrier = new TKeyCarrierUnit(this);
    IBlockObject* Carrier = FKeyCarrier;
    Filter->DoIONamedBO(u"FKeyCarrier", Carrier, Next);
    if (FKeyCarrier->GetID() != TKeyCarrierUnit::BlockID)
        FKeyCarrier->SetID(TKeyCarrierUnit::BlockID, 0);
}

void TIOUnit::StreamChildren(TBlockFilter* Filter) {
    if ((Filter->GetFlags() & NoChildrenFlag) != 0)
        return;
    // The channels read below look their hardware records up through one shared listing.
    const TChannelRecordScope Records(this);
    auto Child = [Filter](const char16_t* Name, IBlockObject* Object) {
        IBlockObject* Target = Object;
        if (Object == nullptr || Filter->GetResult() >= bfrFirstError)
            return;
        try {
            Filter->DoIONamedBO(Name, Target, 0);
        } catch (const std::exception& Error) {
            // A child vector whose elements cannot be made (a class the program does not know) ends
            // the read with a code instead of leaving it through an exception.
            Filter->SetResult(bfrNoInstance, UnicodeString::FromUtf8(Error.what()).c_str());
        }
    };
    Child(u"&APIDs", &FAudioProviders);
    Child(u"&Channels", &FChannels);
    Child(u"&SubUnits", &FSubUnits);
    Child(u"&Connects", &FConnections);
    Child(u"Keys", FKeyCarrier != nullptr ? FKeyCarrier->GetKeys() : nullptr);
    Child(u"&Routings", &FRoutings);
    Child(u"&RoutingAddrs", &FRoutingAddrs);
    Child(u"&Displays", &FDisplays);
    Child(u"&FaderEncoders", &FFaderEncoders);
    Child(u"&GPIs", &FGPIs);
    Child(u"&GPOs", &FGPOs);
    Child(u"&InterfaceNames", &FInterfaceNames);
    Child(u"&PropertyData", &FPropertyData);
    Child(u"&Components", &FComponents);
}

void TIOUnit::RegisterAfterLoadProcs() {
    IPXProject* Project = GetProject();
    if (Project == nullptr)
        return;
    Project->AddObjectAfterLoadProc(static_cast<uint32_t>(AfterLoadToVersion), &TIOUnit::AfterLoadEncoders, this);
    Project->AddObjectAfterLoadProc(static_cast<uint32_t>(AfterLoadToVersion), &TIOUnit::AfterLoadDisplays, this);
}

void TIOUnit::AfterLoadEncoders(void* Object, TPXProject*) {
    if (!IsLiveUnit(Object))
        return;
    auto* Unit = static_cast<TIOUnit*>(Object);
    const uint32_t Type = Unit->GetTypeID();
    if (Type == IOPartType::FaderModuleA || Type == IOPartType::FaderModuleB)
        Unit->UpdateEncoders(Type, 0);
}

void TIOUnit::AfterLoadDisplays(void* Object, TPXProject*) {
    if (!IsLiveUnit(Object))
        return;
    static_cast<TIOUnit*>(Object)->InitDisplays();
}

} // namespace Pxd_ns
