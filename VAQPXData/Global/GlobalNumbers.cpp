// The global data node of a global object and the report of a number outside its range.
#include "VAQPXData/Global/GlobalNumbers.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

namespace {
constexpr uint32_t GlobalNumberWarning = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;
}

IGlobalData* FindGlobalData(Bo_ns::IBlockObject* Object) {
    for (Bo_ns::IBlockObject* Up = Object; Up != nullptr; Up = Up->GetParent())
        if (auto* Global = dynamic_cast<IGlobalData*>(Up))
            return Global;
    auto* PXObject = dynamic_cast<IPXObject*>(Object);
    IPXProject* Project = PXObject != nullptr ? PXObject->GetProject() : nullptr;
    IPXObject* Node = Project != nullptr ? Project->GetGlobalData() : nullptr;
    return Node != nullptr ? dynamic_cast<IGlobalData*>(Node) : nullptr;
}

void ReportGlobalNumberOutOfRange(IPXObject* Object, const char16_t* What, uint32_t Number, uint32_t Max) {
    const UnicodeString Text =
        Platform::Format(u"%s %u lies outside 1-%u: its address is not placed", What, Number, Max);
    VAQLog(GlobalNumberWarning, u"%s", Text);
    IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr;
    Bo_ns::TVAQResultInfos* Results = Project != nullptr ? Project->GetResultInfoList() : nullptr;
    if (Results == nullptr)
        return;
    // The project keeps its messages in its file: a message read back with it is not added a second
    // time, else every save and load of the same file would add one more.
    for (uint32_t Index = 0; Index < Results->Size(); ++Index)
        if (Bo_ns::IVAQResultInfo* Stored = Results->GetMessage(Index);
            Stored != nullptr && Stored->GetText(nullptr) == Text)
            return;
    if (Bo_ns::IVAQResultInfo* Message = Results->AppendMessage())
        Message->SetMessage(Bo_ns::risWarning, Text);
}

} // namespace Pxd_ns
