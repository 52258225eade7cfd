// TFaderEncoder: its computed property, fixed texts, property copy and the encoder interface.
#include "VAQPXData/Keys/FaderEncoder.h"

#include "Platform/Format.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Intf/IOIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

TFaderEncoder::TFaderEncoder(IBlockObject* Parent) : TPXXMLObject(Parent, 0, EncoderClassKey, false, 2) {
    SetClassInfo(&ClassID_TFaderEncoder);
    SetElemName(u"ENCODER");
    TVAQPropertyInfoTypesEx Props[] = {PropFunc<&TFaderEncoder::GetIsIndep>(u"IsIndep", this, ttypBool)};
    AddProperties(Props);
}

IVAQClass* TFaderEncoder::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TFaderEncoder(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

bool TFaderEncoder::GetIsIndep(TVAQPropertyData& Value) {
    IBlockObject* List = GetParent();
    IBlockObject* Owner = List != nullptr ? List->GetParent() : nullptr;
    Value = TVAQPropertyData(Owner != nullptr && dynamic_cast<IIOUnit*>(Owner) != nullptr);
    return true;
}

UnicodeString TFaderEncoder::GetLabel() {
    return Platform::Format(u"FaderEncoder%d", static_cast<int32_t>(GetID()));
}

int32_t TFaderEncoder::CopyPropertiesFrom(IVAQEditObject* Source) {
    auto* Other = Source != nullptr ? dynamic_cast<TFaderEncoder*>(Source) : nullptr;
    if (Other == nullptr || Other == this)
        return 0;
    TObjectsList Names(nullptr, u"FENC_COPY_L");
    ListProperties(Names, false);
    CopyListedProperties(Other->AsPropertyManager(), Names, false, false);
    return 1;
}

uint16_t TFaderEncoder::NumberOf(std::u16string_view Name) {
    return HasProperty(Name, false) ? GetPropValue<uint16_t>(Name) : uint16_t{0};
}

uint32_t TFaderEncoder::GetFunction() {
    IItemIDProvider* Function = GetItemIDRef(u"Function");
    return Function != nullptr ? Function->GetID() : 0;
}

uint16_t TFaderEncoder::GetHiddenLayer() {
    return NumberOf(u"HiddenLayer");
}

uint16_t TFaderEncoder::GetNumber() {
    return NumberOf(u"Number");
}

} // namespace Pxd_ns
