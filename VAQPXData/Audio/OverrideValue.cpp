// TOverrideValue: construction, the key that follows the label, the stream and the base value.
#include "VAQPXData/Audio/OverrideValue.h"

#include "Platform/Encoding.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Audio/AudioObjectIDs.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"

#include <string>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// GetConst's flag that skips the device's overrides.
constexpr uint32_t OverrideValueNoOverride = 2;

} // namespace

TOverrideValue::TOverrideValue(IBlockObject* Parent) : TPXXMLObject(Parent, 0, u"TOverrideValue", false, 0) {
    SetClassInfo(FindPXClassID("TOverrideValue"));
    const tacc LabelAccess(TVAQPropEvent{}, PropEvent<&TOverrideValue::OnLabelChanged>(this));
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Label", ttypText127, LabelAccess),
        PropMember(u"Value", FValue, ttypInt32),
        PropFunc<&TOverrideValue::ReadBaseValue>(u"BaseValue", this, ttypInt32),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

TOverrideValue::~TOverrideValue() = default;

IVAQClass* TOverrideValue::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TOverrideValue(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

uint32_t TOverrideValue::KeyOf(std::u16string_view Name) {
    std::u16string Upper(Name);
    Platform::ToUpperInPlace(Upper);
    return OverrideKeyOf(Upper);
}

int16_t TOverrideValue::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        StreamAudioObjectProperty(*this, Values, u"Label");
        StreamAudioObjectProperty(*this, Values, u"Value");
    });
    // The key follows the label read, whatever id the stream gave the block.
    if (Filter->GetState() == bfsReading)
        TakeKey();
    return Filter->GetResult();
}

UnicodeString TOverrideValue::GetLabelText() {
    return GetPropText(u"Label", nullptr, u"");
}

int32_t TOverrideValue::GetValue() {
    return FValue;
}

int32_t TOverrideValue::GetBaseValue() {
    return GetConst(GetLabelText(), this, UnknownBaseValue, OverrideValueNoOverride);
}

bool TOverrideValue::ReadBaseValue(TVAQPropertyData& Value) {
    Value = TVAQPropertyData(GetBaseValue());
    return true;
}

void TOverrideValue::OnLabelChanged(IVAQProperty*, const TVAQPropertyData&, const TVAQPropertyData&, int32_t Event) {
    if (Event == tevAfterChange)
        TakeKey();
}

void TOverrideValue::TakeKey() {
    const uint32_t Key = KeyOf(GetLabelText());
    SetID(Key, 0);
    FSharesKey = false;
    IBlockObject* Parent = GetParent();
    auto* List = Parent != nullptr ? dynamic_cast<IBOBaseVector*>(Parent) : nullptr;
    if (List == nullptr)
        return;
    for (uint32_t Index = 0; Index < List->Size(); ++Index) {
        IBlockObject* Element = List->GetByIndex(Index);
        auto* Other = Element != nullptr && Element != static_cast<IBlockObject*>(this)
                          ? dynamic_cast<TOverrideValue*>(Element)
                          : nullptr;
        if (Other != nullptr && Other->GetID() == Key) {
            Other->FSharesKey = true;
            FSharesKey = true;
        }
    }
}

} // namespace Pxd_ns
