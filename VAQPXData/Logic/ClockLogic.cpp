// TClockLogic: construction with its own logic source, the stream and copies.
#include "VAQPXData/Logic/ClockLogic.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Ids/LogicProviderID.h"

namespace Pxd_ns {

using namespace Bo_ns;

TClockLogic::TClockLogic(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 2),
      FProvider(std::make_unique<TLogicProviderID>(this, ClockLogicKind, 1, 1, nullptr)) {
    SetClassInfo(FindPXClassID("TClockLogic"));
    SetElemName(u"CL");
    const ttyp Word(dtkUInt32, uint32_t{0}, uint32_t{0}, uint32_t{0xFFFFFFFF});
    const tacc Field(PropEvent<&TClockLogic::FieldBeforeChange>(this), TVAQPropEvent{});
    TVAQPropertyInfoTypesEx Props[] = {
        PropObject(u"ClockProviderID", FProvider.get(), tacc(1, 0)),
        PropBits<0, 17>(u"StartTime", FStart, Word, Field),
        PropBits<17, 7>(u"StartDays", FStart, Word, Field),
        PropBits<0, 17>(u"StopTime", FStop, Word, Field),
        PropBits<17, 7>(u"StopDays", FStop, Word, Field),
        PropObject(u"Label", &GetOwnLabel()),
    };
    AddProperties(Props);
}

TClockLogic::~TClockLogic() {
    FProvider.reset();
}

IVAQClass* TClockLogic::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TClockLogic(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

ILogicProviderID* TClockLogic::GetLogicProvider(uint32_t, uint32_t) {
    return FProvider.get();
}

void TClockLogic::FieldBeforeChange(IVAQProperty* Property, const TVAQPropertyData&, const TVAQPropertyData& NewValue,
                                    int32_t Event) {
    if (Event != tevBeforeChange || Property == nullptr || Property->GetDescription().GetStorage() == nullptr)
        return;
    const uint32_t Count = Property->GetDescription().GetStorage()->GetCount();
    if (Count == 0 || Count >= 32 || NewValue.GetKind() == pdkObject)
        return;
    const uint32_t Low = NewValue.AsUInt32() & ((1u << Count) - 1);
    const_cast<TVAQPropertyData&>(NewValue).Assign(TVAQPropertyData(Low), true);
}

int16_t TClockLogic::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        if (Sub->GetPropertyIO() != nullptr)
            Sub->DoIOPropertyManager(this);
    });
}

int32_t TClockLogic::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TClockLogic*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    GetOwnLabel().SetText(Other->GetOwnLabel().GetText());
    FStart = Other->FStart;
    FStop = Other->FStop;
    UpdateProperties();
    return 1;
}

bool TClockLogic::ListSearchProps(TObjectsList& List) {
    List.Clear();
    List.FromCommaText(u"Label, StartTime, StartDays, StopTime, StopDays");
    return true;
}

void TClockLogic::ClearProvidedReferences() {
    FProvider->ClearReferences();
}

} // namespace Pxd_ns
