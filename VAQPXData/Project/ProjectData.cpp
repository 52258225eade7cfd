// The least project-wide data objects of the project root: extra data, documentation data, logic monitor, general data.
#include "VAQPXData/Project/ProjectData.h"

#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"

namespace Pxd_ns {

using namespace Bo_ns;

// ---- extra data, documentation data, logic monitor, general data

TExtraData::TExtraData(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {}

int16_t TExtraData::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [](TBlockFilter*) {});
}

TDocuData::TDocuData(IBlockObject* Parent, IUndoManager* Undo, uint32_t ID) : TPXObject(Parent, ID, false, 0) {
    FTags = new TObjectTagManager(this, 1, Undo);
}

TDocuData::~TDocuData() {
    delete FTags;
}

IObjectTagManager* TDocuData::GetTagManager() {
    return FTags;
}

int16_t TDocuData::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [](TBlockFilter*) {});
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Child = FTags;
        Filter->DoIONamedBO(u"Tags", Child, 0);
    }
    return Filter->GetResult();
}

TPXLogicMonitor::TPXLogicMonitor(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {}

int16_t TPXLogicMonitor::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [](TBlockFilter*) {});
}

TGeneralData::TGeneralData(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {}

int16_t TGeneralData::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [](TBlockFilter*) {});
}

} // namespace Pxd_ns
