// TPXLogicMonitorSet: construction, the stream and the names of its ids.
#include "VAQPXData/Logic/LogicMonitorSet.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"

#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The project's register of logic ids.
constexpr uint32_t MonitorSetIDRegister = 1;

TValueRegister* MonitorSetRegisterOf(TPXObject& Object) {
    return ProjectValueRegister(Object.GetProject(), MonitorSetIDRegister);
}

} // namespace

TPXLogicMonitorSet::TPXLogicMonitorSet(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 0),
      FIDs(new TBVIVector<TLogicID>(this, MonitorSetRegisterOf(*this), IDsChildID, u"MonitoredLogicID", 0)) {
    SetClassInfo(FindPXClassID("TPXLogicMonitorSet"));
    SetElemName(u"LMS");
}

TPXLogicMonitorSet::~TPXLogicMonitorSet() {
    delete FIDs;
}

IVAQClass* TPXLogicMonitorSet::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Made = new TPXLogicMonitorSet(Parent);
    ClassInfo = Made->GetClassInfo();
    return static_cast<TPXObject*>(Made);
}

int16_t TPXLogicMonitorSet::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) { Sub->DoIO(u"ObjectLabel", GetOwnLabel(), nullptr); });
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = FIDs;
        Filter->DoIONamedBO(u"&LogicIDs", Child, static_cast<int32_t>(IDsChildID));
    }
    std::vector<TLogicID*> IDs;
    const uint32_t Count = FIDs->Size();
    IDs.reserve(Count);
    for (uint32_t Index = 0; Index < Count; ++Index)
        IDs.push_back(&(*FIDs)[Index]);
    TLogicID::NameLogicIDs(IDs, IDName, {});
    return Filter->GetResult();
}

bool TPXLogicMonitorSet::ListSearchProps(TObjectsList& List) {
    List.Clear();
    return false;
}

} // namespace Pxd_ns
