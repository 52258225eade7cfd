// TLogicDelay: construction with its own logic source, the range of the times, the stream and copies.
#include "VAQPXData/Logic/LogicDelay.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The project's register of logic ids; a source of a delay asks its device about logic exchange.
constexpr int32_t LogicDelayIDRegister = 1;
constexpr uint32_t LogicDelaySourceFlags = 0x02;

uint32_t LogicDelayNumberOf(const TVAQPropertyData& Value) {
    return Value.AsUInt32();
}

} // namespace

TLogicDelay::TLogicDelay(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 2),
      FProvider(std::make_unique<TLogicProviderID>(this, LogicDelayKind, 1, 1, nullptr)) {
    SetClassInfo(FindPXClassID("TLogicDelay"));
    SetElemName(u"LD");
    const tacc TimeAccess(PropEvent<&TLogicDelay::TimeBeforeChange>(this), TVAQPropEvent{});
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"Label", &GetOwnLabel()),
        PropObject(u"DelayProviderID", FProvider.get(), tacc(1, 0)),
        PropHeld(u"TriggerDelay", ttyp(dtkUInt16, uint16_t{10}, uint16_t{0}, MaxTenths), TimeAccess,
                 PresTenthSeconds()),
        PropHeld(u"ImpulseLength", ttyp(dtkUInt16, uint16_t{10}, uint16_t{1}, MaxTenths), TimeAccess,
                 PresTenthSeconds()),
        PropHeld(u"Source",
                 ttyp(UnicodeString(u"PX5_LOGICID"), this,
                      TVAQVarParam(TVAQPropertyData(LogicDelayIDRegister), TVAQPropertyData(UnicodeString(u"Source")),
                                   TVAQPropertyData(LogicDelaySourceFlags))),
                 taccReadWrite, PresLogicID()),
        PropBits<0, 1>(u"AndWithSource", FFlags, ttyp(dtkUInt8, uint8_t{0}, uint8_t{0}, uint8_t{255})),
    };
    AddProperties(Props);
    if (TLogicID* Source = GetSource())
        Source->SetName(u"Source");
}

TLogicDelay::~TLogicDelay() {
    FProvider.reset();
}

IVAQClass* TLogicDelay::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TLogicDelay(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

ILogicProviderID* TLogicDelay::GetLogicProvider(uint32_t, uint32_t) {
    return FProvider.get();
}

TLogicID* TLogicDelay::GetSource() {
    return TLogicID::GetLogicIDProperty(this, u"Source");
}

// A time outside its range keeps the value it had.
void TLogicDelay::TimeBeforeChange(IVAQProperty* Property, const TVAQPropertyData& OldValue,
                                   const TVAQPropertyData& NewValue, int32_t Event) {
    if (Event != tevBeforeChange || Property == nullptr)
        return;
    const uint32_t Lowest = Property->GetDescription().GetName() == u"ImpulseLength" ? 1 : 0;
    const uint32_t Value = LogicDelayNumberOf(NewValue);
    if (Value < Lowest || Value > MaxTenths)
        const_cast<TVAQPropertyData&>(NewValue).Assign(OldValue, true);
}

int16_t TLogicDelay::DoIOObject(TBlockFilter* Filter) {
    if (Filter->GetPropertyIO() != nullptr)
        Filter->DoIOPropertyManager(this);
    return Filter->GetResult();
}

int32_t TLogicDelay::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TLogicDelay*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    TLogicID* Mine = GetSource();
    TLogicID* Theirs = Other->GetSource();
    if (Mine != nullptr && Theirs != nullptr)
        Mine->SetValue(Theirs->GetValue());
    GetOwnLabel().SetText(Other->GetOwnLabel().GetText());
    FFlags = Other->FFlags;
    for (const char16_t* Name : {u"TriggerDelay", u"ImpulseLength"})
        SetPropValue(Name, Other->GetPropValue<uint16_t>(Name));
    UpdateProperties();
    return 1;
}

bool TLogicDelay::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(u"Label, TriggerDelay, ImpulseLength, Source, AndWithSource");
    return true;
}

void TLogicDelay::ClearProvidedReferences() {
    FProvider->ClearReferences();
}

} // namespace Pxd_ns
