// TScriptLUA: the script text and its stream.
#include "VAQPXData/Logic/ScriptLUA.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"

namespace Pxd_ns {

using namespace Bo_ns;

TScriptLUA::TScriptLUA(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {
    SetClassInfo(FindPXClassID("TScriptLUA"));
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(u"Script", ttypText32767),
    };
    AddProperties(Props);
}

TScriptLUA::~TScriptLUA() = default;

IVAQClass* TScriptLUA::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TScriptLUA(Parent, 0);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TScriptLUA::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        TVAQPropertyRef Ref = FindProperty(u"Script", false);
        if (IPropertyIOFilter* PropertyIO = Sub->GetPropertyIO(); Ref.IsValid() && PropertyIO != nullptr)
            PropertyIO->DoIOProperty(Ref.Get());
    });
}

UnicodeString TScriptLUA::GetScript() {
    return GetPropText(u"Script", nullptr, UnicodeString());
}

void TScriptLUA::SetScript(const UnicodeString& Text) {
    SetPropValue(u"Script", Text);
}

} // namespace Pxd_ns
