// TScriptLUA: the Lua script object of a console's logic, holding the script text.
#pragma once

#include "VAQPXData/Base/PXObject.h"

#include <cstdint>

namespace Pxd_ns {

// Its one property is the text "Script", streamed in its "Values" block.
class TScriptLUA : public TPXObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TScriptLUA";

    TScriptLUA(Bo_ns::IBlockObject* Parent, uint32_t ID);
    ~TScriptLUA() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool IsTaggableClass() override { return false; }

    UnicodeString GetScript();
    void SetScript(const UnicodeString& Text);
};

} // namespace Pxd_ns
