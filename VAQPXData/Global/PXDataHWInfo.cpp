// The project's hardware-database record: its two versions, and the carried data set taken into the database on
// reading and refreshed from it on saving.
#include "VAQPXData/Global/PXDataHWInfo.h"

#include "Platform/Format.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The analysis mode of the block filters: the database's data set is written as it stands.
constexpr uint32_t AnalysisFlag = 0x400;
constexpr int32_t DataSetBlockID = 2;
// The stream purpose of a project save (file, JSON, wizard project).
constexpr uint16_t SavePurpose = 2;
constexpr uint32_t LogCarriedDataSet = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;

IPXProject* RootOf(IPXObject* Object) {
    return Object->GetProject();
}

} // namespace

TPXDataHWInfo::TPXDataHWInfo(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {
    SetClassInfo(&ClassID_TPXDataHWInfo);
    TVAQPropertyInfoTypesEx Props[] = {
        PropMember(u"ProjectHWInfoVersion", FVersion, ttypUInt32),
        PropMember(u"DeclinedHWInfoVersion", FDeclinedVersion, ttypUInt32),
    };
    AddProperties(Props, std::size(Props), FixedPropGroup);
    FDataSet = new TBlockStream(this, DataSetBlockID);
}

TPXDataHWInfo::~TPXDataHWInfo() {
    delete FDataSet;
}

IVAQClass* TPXDataHWInfo::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Object = new TPXDataHWInfo(Parent);
    ClassInfo = Object->GetClassInfo();
    return static_cast<TPXObject*>(Object);
}

bool TPXDataHWInfo::SetProjectHWInfoVersion(uint32_t Version) {
    if (Version == FVersion)
        return false;
    FDeclinedVersion = FVersion;
    FVersion = Version;
    FChanged = true;
    return true;
}

int16_t TPXDataHWInfo::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [this](TBlockFilter* Sub) {
        Sub->DoIO(u"ProjectHWInfoVersion", FVersion);
        Sub->DoIO(u"DeclinedHWInfoVersion", FDeclinedVersion);
    });
    if (Filter->GetResult() >= bfrFirstError)
        return Filter->GetResult();
    if (Filter->GetState() == bfsReading)
        ReadDataSet(Filter);
    else if (Filter->GetState() == bfsWriting)
        WriteDataSet(Filter);
    return Filter->GetResult();
}

void TPXDataHWInfo::SelectProjectVersion() {
    IPXHWDBPort* Port = GetHWDBPort();
    const uint32_t Before = Port->GetSelectedVersion();
    Port->SelectVersion(FVersion);
    if (Before == FVersion || Port->GetSelectedVersion() != FVersion)
        return;
    if (IPXProject* Root = RootOf(this))
        Root->UpdateGlobalIDProviders();
}

void TPXDataHWInfo::ReadDataSet(TBlockFilter* Filter) {
    FChanged = false;
    FDataSet->ClearWithoutNotify();
    if ((Filter->GetFlags() & bffValuesOnly) == 0 && Filter->PeekNextBlockID() == DataSetBlockID) {
        IBlockObject* Child = FDataSet;
        Filter->DoIONamedBO(u"&DataSet", Child, DataSetBlockID);
        if (Filter->GetResult() >= bfrFirstError)
            return;
    }
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr)
        return;
    const bool Held = Port->HasVersion(FVersion);
    if (Held) {
        SelectProjectVersion();
    } else if (FDataSet->GetStream()->Size() != 0) {
        // Outside input: the port takes it only whole and of the record's version, and never in
        // place of a version it holds.
        const int16_t Result = Port->AddDataSetFromBytes(*FDataSet->GetStream(), FVersion);
        if (Result < bfrFirstError) {
            IPXProject* Root = RootOf(this);
            auto* RootObject = Root != nullptr ? dynamic_cast<TPXObject*>(Root->AsPXO()) : nullptr;
            VAQLog(LogCarriedDataSet, u"HWDB: took HWDB V%08x from the project \"%s\" into the database", FVersion,
                   RootObject != nullptr ? RootObject->GetLabel() : UnicodeString());
            SelectProjectVersion();
        } else {
            Vaqinfo_ns::InfoFormatter().DisplayMessage(
                CarriedDataSetMessageID,
                Platform::Format(u"HWINFO-DB V%08x from project config could not be loaded!", FVersion), u"O");
        }
    }
    if (Port->GetNewestVersion() < FVersion)
        Filter->SetResult(bfrHWDBIncompatible, u"");
}

void TPXDataHWInfo::WriteDataSet(TBlockFilter* Filter) {
    IPXHWDBPort* Port = GetHWDBPort();
    if (Port == nullptr || !Port->HasVersion(FVersion))
        return;
    IPXProject* Root = RootOf(this);
    if (Root == nullptr || Root->GetProjectStreamPurpose() != SavePurpose)
        return;
    const uint32_t Flags = Filter->GetFlags();
    if ((Flags & AnalysisFlag) != 0) {
        if (IBlockObject* DataSet = Port->GetDataSetObject(FVersion))
            Filter->DoIONamedBO(u"HWDB Project, analyzed", DataSet, 0);
        return;
    }
    // A changed version carries the database's set from now on; a record that carries nothing yet
    // (read from a file without one) takes it too, so that the file opens where the version is missing.
    if (FChanged || FDataSet->GetStream()->Size() == 0)
        Port->GetDataSetBytes(FVersion, *FDataSet->GetStream());
    if ((Flags & bffValuesOnly) == 0) {
        IBlockObject* Child = FDataSet;
        Filter->DoIONamedBO(u"&DataSet", Child, DataSetBlockID);
    }
}

} // namespace Pxd_ns
