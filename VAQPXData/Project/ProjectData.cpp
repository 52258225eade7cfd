// The project-wide data objects of the project root: documentation data, general data node and logic monitor with its
// sets.
#include "VAQPXData/Project/ProjectData.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t DocuTagManagerID = 3;

} // namespace

// ---- documentation data

TDocuData::TDocuData(IBlockObject* Parent, IUndoManager* Undo, uint32_t ID) : TPXObject(Parent, ID, false, 0) {
    FTags = new TObjectTagManager(this, DocuTagManagerID, Undo);
}

TDocuData::~TDocuData() {
    delete FTags;
}

IObjectTagManager* TDocuData::GetTagManager() {
    return FTags;
}

bool TDocuData::ListSearchProps(TObjectsList&) {
    return false;
}

int16_t TDocuData::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [](TBlockFilter*) {});
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = FTags;
        Filter->DoIONamedBO(u"TagManager", Child, 0);
    }
    if (Filter->GetState() == bfsReading) {
        // Tags kept for the id path 3 belong to no object of a project.
        TUID Path;
        const uint32_t Three = 3;
        Path.Append(-1, &Three);
        FTags->DeleteTagsByUID(Path);
    }
    return Filter->GetResult();
}

// ---- logic monitor

TPXLogicMonitor::TPXLogicMonitor(IBlockObject* Parent, uint32_t ID)
    : TPXObject(Parent, ID, false, 0),
      FMonitorSets(FindPXClassID("TPXLogicMonitorSet"), this, MonitorSetsID, u"LMS", 0x80) {}

int16_t TPXLogicMonitor::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [](TBlockFilter*) {});
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->GetResult() < bfrFirstError) {
        IBlockObject* Child = &FMonitorSets;
        Filter->DoIONamedBO(u"&MonitorSets", Child, static_cast<int32_t>(MonitorSetsID));
    }
    return Filter->GetResult();
}

bool TPXLogicMonitor::ListSearchProps(TObjectsList& List) {
    List.Clear();
    return false;
}

// ---- general data

TGeneralData::TGeneralData(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 2) {
    SetClassInfo(&ClassID_TGeneralData);
    SetElemName(u"General");
}

int16_t TGeneralData::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [](TBlockFilter*) {});
}

IBlockObject* TGeneralData::GetTreeChild(uint32_t Kind) {
    IPXProject* Project = GetProject();
    auto* Root = Project != nullptr ? dynamic_cast<TPXProject*>(Project) : nullptr;
    if (Root == nullptr)
        return nullptr;
    switch (Kind) {
    case 0: {
        IDocuData* Docu = Root->GetDocuData();
        return Docu != nullptr ? Docu->AsPXObject()->AsBlockObject() : nullptr;
    }
    case 1: {
        IGlobalData* Global = Root->GetGlobalDataIntf();
        IBOBaseVector* Fonts = Global != nullptr ? Global->GetFonts() : nullptr;
        return Fonts != nullptr ? Fonts->GetBlockObjectIntf2() : nullptr;
    }
    case 2: {
        IGlobalData* Global = Root->GetGlobalDataIntf();
        IColorPalettes* Palettes = Global != nullptr ? Global->GetColorPalettes() : nullptr;
        return Palettes != nullptr ? dynamic_cast<IBlockObject*>(Palettes) : nullptr;
    }
    default:
        return nullptr;
    }
}

} // namespace Pxd_ns
