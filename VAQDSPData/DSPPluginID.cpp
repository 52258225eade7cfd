// TDSPPluginID: construction, copies, the catalogue text and the edit-object label of a DSP plug-in id.
#include "VAQDSPData/DSPPluginID.h"

#include "Platform/Format.h"
#include "VAQDSPData/DSPParamInfo.h"

namespace Vaqdspinfo_ns {

TDSPPluginID::TDSPPluginID() : TDSPPluginID(0) {}

TDSPPluginID::TDSPPluginID(unsigned char Number) : THexNum<unsigned char>(Number), IVAQClass(&ClassID_TDSPPluginID) {}

TDSPPluginID::TDSPPluginID(const TDSPPluginID& Other)
    : THexNum<unsigned char>(Other), IVAQClass(Other), TVAQEditObject(Other) {}

TDSPPluginID& TDSPPluginID::operator=(const TDSPPluginID& Other) {
    THexNum<unsigned char>::operator=(Other);
    IVAQClass::operator=(Other);
    return *this;
}

TDSPPluginID::~TDSPPluginID() = default;

Bo_ns::IVAQClass* TDSPPluginID::Create(Bo_ns::IBlockObject*, Bo_ns::TVAQClassInfo*& ClassInfo) {
    auto* Value = new TDSPPluginID();
    ClassInfo = Value->GetClassInfo();
    return static_cast<Bo_ns::IVAQClass*>(Value);
}

UnicodeString TDSPPluginID::GetText() {
    if (const TDSPPluginInfo* Row = GetDSPPluginInfo(GetValue()))
        return Row->Name;
    return Platform::Format(u"(Unknown DSP Plugin: ID=%d", static_cast<int>(GetValue()));
}

UnicodeString TDSPPluginID::GetLabel() {
    UnicodeString Text;
    GetAsText(Text, false);
    return Text;
}

} // namespace Vaqdspinfo_ns
