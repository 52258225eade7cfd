// TFixedProcFct: construction with "Type" and the parameter words, the stream with the conversion of older EQ data,
// the refill from the function table and the loudness level.
#include "VAQPXData/Audio/FixedProcFct.h"

#include "VAQDSPData/DSPFunctions.h"
#include "VAQDSPData/DSPParamInfo.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/DeviceIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr int32_t FixedProcFctConsoleKind = 7;
constexpr uint32_t FixedProcFctEQShift = 15;
constexpr uint32_t FixedProcFctEQMask = 0x1Fu << FixedProcFctEQShift;
constexpr uint32_t FixedProcFctLoudnessShift = 16;
constexpr uint32_t FixedProcFctLoudnessMask = 0x3Fu << FixedProcFctLoudnessShift;

// The label of the function of that id for the device's DSP generation; "(unknown)" outside a device or
// for a function the table does not hold.
UnicodeString ShowFixedProcFctType(IVAQPropertyManager* Owner, int32_t Value, const TVAQVarParam&) {
    auto* Function = Owner != nullptr ? dynamic_cast<TFixedProcFct*>(Owner) : nullptr;
    if (Function == nullptr || Function->GetDevice() == nullptr)
        return u"(unknown)";
    return Dspfunctions_ns::TDSPFunctionsInfo::GetFunctionLabel(Value, Function->GetDSPPluginMask());
}

tpres* FixedProcFctTypePresentation() {
    static tpres Presentation(2, TVAQVarParam(tpres::FormatterParam(&ShowFixedProcFctType)));
    return &Presentation;
}

// Whether the filter reads a stream of a data version below the one given; a stream without a data
// version (an object copy) is never old.
bool FixedProcFctReadsDataBefore(TBlockFilter* Filter, int64_t Version) {
    const TBlockFilterVersion* Record = Filter->GetVersion();
    return Filter->GetState() == bfsReading && Record != nullptr && Record->FileVersionRead.GetValue() != 0 &&
           Filter->IsFileVersionLess(Version);
}

} // namespace

TFixedProcFct::TFixedProcFct(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 0), FParams(new TBVVector<unsigned int>(this, ParamsID, u"Param", 0)) {
    SetClassInfo(FindPXClassID("TFixedProcFct"));
    const tacc TypeAccess(TVAQPropEvent{}, PropEvent<&TFixedProcFct::OnTypeChanged>(this));
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Type", ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{255}), TypeAccess,
                 FixedProcFctTypePresentation()),
    };
    AddProperties(Props);
}

TFixedProcFct::~TFixedProcFct() {
    delete FParams;
}

IVAQClass* TFixedProcFct::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TFixedProcFct(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TFixedProcFct::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) { StreamAudioObjectProperty(*this, Values, u"Type"); });
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = FParams;
        Filter->DoIONamedBO(u"&Params", Child, static_cast<int32_t>(ParamsID));
    }
    // A function stored without words has no quality field to convert.
    if (GetType() == EQType && FParams->Size() > 0 && FixedProcFctReadsDataBefore(Filter, EQQualityVersion))
        (*FParams)[0] = ConvertOldEQWord((*FParams)[0]);
    return Filter->GetResult();
}

uint32_t TFixedProcFct::ConvertOldEQWord(uint32_t Word) noexcept {
    const auto Old = static_cast<uint8_t>((Word & FixedProcFctEQMask) >> FixedProcFctEQShift);
    const uint32_t New = Vaqdspinfo_ns::UpgradeEQQuality(Old) & 0x1Fu;
    return (Word & ~FixedProcFctEQMask) | New << FixedProcFctEQShift;
}

bool TFixedProcFct::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(u"Type");
    return true;
}

uint8_t TFixedProcFct::GetType() {
    return static_cast<uint8_t>(AudioObjectNumberOf(ReadPropValue(u"Type", false)));
}

void TFixedProcFct::ResetType() {
    SetPropValue(u"Type", uint8_t{0});
}

uint32_t TFixedProcFct::GetInstanceNumber() {
    IBlockObject* Parent = GetParent();
    auto* Chain = Parent != nullptr ? dynamic_cast<IBOBaseVector*>(Parent) : nullptr;
    if (Chain == nullptr)
        return 0;
    const uint8_t Type = GetType();
    uint32_t Count = 0;
    for (uint32_t Index = 0; Index < Chain->Size(); ++Index) {
        IBlockObject* Element = Chain->GetByIndex(Index);
        if (Element == static_cast<IBlockObject*>(this))
            break;
        auto* Sibling = Element != nullptr ? dynamic_cast<TFixedProcFct*>(Element) : nullptr;
        if (Sibling != nullptr && Sibling->GetType() == Type)
            ++Count;
    }
    return Count;
}

int32_t TFixedProcFct::GetDSPPluginMask() {
    IBaseDevice* Device = GetDevice();
    IFittingProcessor* Fitter = Device != nullptr ? Device->GetDSPFitter() : nullptr;
    return Fitter != nullptr ? Fitter->GetDSPPluginMask() : 0;
}

IBVBaseVector* TFixedProcFct::GetParams() {
    return FParams;
}

void TFixedProcFct::OnTypeChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t Event) {
    if (Event != tevAfterChange || GetDevice() == nullptr)
        return;
    RefillParams();
    ApplyLoudnessLevel();
}

void TFixedProcFct::RefillParams() {
    const uint8_t Type = GetType();
    Dspfunctions_ns::TDSPFunctionPtr Function =
        Dspfunctions_ns::TDSPFunctionsInfo::FindFunction(Type, GetDSPPluginMask());
    FParams->Clear();
    if (!Function)
        return;
    // The table answers 0 for a set above 255 and an index above 9.
    const uint32_t Set = GetInstanceNumber();
    const int32_t Count = Function->ParamWords;
    for (int32_t Index = 0; Index < Count; ++Index)
        FParams->Insert(InvalidIndex, Function->GetParamWord(Set, static_cast<uint32_t>(Index)));
}

void TFixedProcFct::ApplyLoudnessLevel() {
    IBaseDevice* Device = GetDevice();
    if (GetType() != LoudnessType || Device == nullptr || Device->GetDeviceKind() != FixedProcFctConsoleKind ||
        FParams->Size() == 0)
        return;
    auto* DeviceObject = dynamic_cast<IPXObject*>(Device);
    TVAQPropertyData Level;
    if (DeviceObject == nullptr || !DeviceObject->AsPropertyManager()->GetPropData(u"LevelR128", Level))
        return;
    const uint32_t Bits = (static_cast<uint32_t>(static_cast<uint8_t>(Level.AsInt32())) & 0x3Fu)
                          << FixedProcFctLoudnessShift;
    (*FParams)[0] = ((*FParams)[0] & ~FixedProcFctLoudnessMask) | Bits;
}

} // namespace Pxd_ns
