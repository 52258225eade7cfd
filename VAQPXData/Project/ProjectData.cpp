// The least project-wide data objects of the project root.
#include "VAQPXData/Project/ProjectData.h"

#include "VAQData/Edit/ObjectTags.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Project/PXProjectClassIDs.h"

namespace Pxd_ns {

using namespace Bo_ns;

// ---- hardware-database record

TPXDataHWInfo::TPXDataHWInfo(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {
    SetClassInfo(&ClassID_TPXDataHWInfo);
    TVAQPropertyInfoTypesEx Props[] = {
        PropMember(u"HWInfoVersion", FVersion, ttypUInt32),
        PropMember(u"DeclinedHWInfoVersion", FDeclinedVersion, ttypUInt32),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
}

IVAQClass* TPXDataHWInfo::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Object = new TPXDataHWInfo(Parent);
    ClassInfo = Object->GetClassInfo();
    return static_cast<TPXObject*>(Object);
}

int16_t TPXDataHWInfo::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Sub) { IOProperties(Sub, -1, true); });
}

// ---- global data

TGlobalData::TGlobalData(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {
    TVAQPropertyInfoTypesEx Props[] = {
        PropMember(u"multicast_enable", FMulticastEnable, ttypUInt8),
        PropMember(u"multicast_addr", FMulticastAddr, ttypUInt32),
        PropMember(u"cloud_enable", FCloudEnable, ttypUInt8),
        PropHeld(u"cloud_addr", ttypText127),
        PropMember(u"cloud_interval", FCloudInterval, ttypUInt32),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
    FHWInfo = new TPXDataHWInfo(this, 1);
}

TGlobalData::~TGlobalData() {
    delete FHWInfo;
}

int16_t TGlobalData::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) { IOProperties(Sub, -1, true); });
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Child = FHWInfo;
        Filter->DoIONamedBO(u"HWInfo", Child, 0);
    }
    return Filter->GetResult();
}

uint32_t TGlobalData::GetHWInfoVersion() {
    return FHWInfo->FVersion;
}

void TGlobalData::SetHWInfoVersion(uint32_t Version) {
    FHWInfo->FVersion = Version;
    FHWInfo->UpdateProperties();
}

uint32_t TGlobalData::GetDeclinedHWInfoVersion() {
    return FHWInfo->FDeclinedVersion;
}

void TGlobalData::SetDefaults() {
    FMulticastEnable = 0;
    FMulticastAddr = 0;
    FCloudEnable = 0;
    FCloudInterval = 0;
    UpdateProperties();
}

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
