// THWInfoDBImpl: construction, loading (XML import, database file, compiled-in image), data sets, writing, messages,
// clients and fitters.
#include "HWDB/Database/HWInfoDB.h"

#include "HWDB/Core/HWLogCodes.h"
#include "VAQData/Filters/XML/XMLFilter.h"

#include "HWDB/Core/HWFiles.h"
#include "HWDB/DataSet/HWRecordClasses.h"
#include "HWDB/Expr/HWXMLAttr.h"
#include "HWDB/Records/HWInterfaceRules.h"
#include "HWDB/Views/HWMetafiles.h"
#include "HWDB/XMLParser/HWArticleData.h"
#include "HWDB/XMLParser/HWXMLImport.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQFunctionProf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <unistd.h>
#include <utility>

namespace Hwinfo_ns {

using namespace Bo_ns;
using Vaqutil_ns::TBAutoLock;

namespace {

std::mutex FactoryLock;
THWXMLImporterFactory ImporterFactory;
THWXMLFilterFactory XMLFilterFactory;

std::atomic<const uint8_t*> TestImageData{nullptr};
std::atomic<size_t> TestImageSize{0};
std::atomic<bool> TestImageSet{false};

// Streams the tree of the database file: "Values" with the active version, then the data sets
// and the string lists. The database and the holder of a staged read share it.
int16_t StreamDatabaseTree(TBlockObject& Self, TBlockFilter* Filter, uint32_t& ActiveVersion, IBlockObject* DataSets,
                           IBlockObject* StringLists) {
    Self.AttachIOJob(Filter, Self.GetValuesName(), 1, 0, 0, false);
    Filter->DoIO(u"FActiveRoot", ActiveVersion);
    Self.FinishIOJob(Filter);
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        Filter->DoIONamedBO(u"&DBRoots", DataSets, 2);
        Filter->DoIONamedBO(u"&StringList", StringLists, 5);
    }
    return Filter->GetResult();
}

// The plain holder into which a database file is read before the database takes it over. It
// is no database: it touches neither the process-wide pointer nor anything else shared.
class THWDBHolder : public TBlockObject {
public:
    THWDBHolder() : TBlockObject(nullptr) {
        DataSets = new THWDBObjectVector(&THWInfoRoot::ClassID, this, 2, u"DataSet", 0);
        StringLists = new THWDBObjectVector(&THWStringList::ClassID, this, 5, u"StringList", 0);
    }
    ~THWDBHolder() override {
        delete StringLists;
        delete DataSets;
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        return StreamDatabaseTree(*this, Filter, ActiveVersion, DataSets, StringLists);
    }

    THWDBObjectVector* DataSets;
    THWDBObjectVector* StringLists;
    uint32_t ActiveVersion = 0;
};

// Moves every element of one vector to the end of another.
void MoveElements(THWDBObjectVector& From, THWDBObjectVector& To) {
    while (From.Size() != 0) {
        IBlockObject* Element = From.GetByIndex(0);
        From.Remove(0u);
        To.InsertElem(InvalidIndex, Element, true);
    }
}

UnicodeString FileNameOnly(const UnicodeString& Path) {
    return UnicodeString::FromUtf8(std::filesystem::path(Path.ToUtf8()).filename().string());
}

} // namespace

void SetHWXMLImporterFactory(THWXMLImporterFactory Factory) {
    std::lock_guard<std::mutex> Guard(FactoryLock);
    ImporterFactory = std::move(Factory);
}

THWXMLImporterFactory GetHWXMLImporterFactory() {
    std::lock_guard<std::mutex> Guard(FactoryLock);
    return ImporterFactory;
}

void SetHWXMLFilterFactory(THWXMLFilterFactory Factory) {
    std::lock_guard<std::mutex> Guard(FactoryLock);
    XMLFilterFactory = std::move(Factory);
}

THWXMLFilterFactory GetHWXMLFilterFactory() {
    std::lock_guard<std::mutex> Guard(FactoryLock);
    return XMLFilterFactory;
}

extern const uint8_t CompiledInHWImage[];
extern const size_t CompiledInHWImageSize;

THWImage GetCompiledInHWImage() {
    if (TestImageSet.load())
        return {TestImageData.load(), TestImageSize.load()};
    return {CompiledInHWImage, CompiledInHWImageSize};
}

void SetCompiledInHWImageForTesting(const uint8_t* Data, size_t Size) {
    TestImageData.store(Data);
    TestImageSize.store(Size);
    TestImageSet.store(Data != nullptr);
}

// ---------------------------------------------------------------------------------------------
// Construction and destruction

THWInfoDBImpl::THWInfoDBImpl(const UnicodeString& ExternalFile) : THWInfo(nullptr), FExternalFile(ExternalFile) {
    FStringLists = new THWDBObjectVector(&THWStringList::ClassID, this, 5, u"StringList", 0);
    FDataSets = new THWDBObjectVector(&THWInfoRoot::ClassID, this, 2, u"DataSet", 0);
    FFitters = new THWDBObjectVector(&FitterClassID, this, 6, u"Fitter", 0);
    HWInfoFileVersion.CurrentFileVersion.Set(0x08630000);
    HWInfoFileVersion.LowestSoftwareVersion.Set(0x08630000);
    HWInfoFileVersion.LowestFirmwareVersion.Set(0);
    HWInfoFileVersion.LowestReadableFileVersion.Set(0x02000000);
    RegisterHWInterfaceRules();
    VAQLog(LogInfo, u"Created HWInfoDB Object");
    // Published last, so a failed construction never leaves the pointer behind.
    SetHWInfoDBPtr(this);
}

THWInfoDBImpl::~THWInfoDBImpl() {
    THWProgressHandler Handler;
    {
        std::lock_guard<std::mutex> Guard(FProgressLock);
        Handler = FProgressHandler;
    }
    if (Handler)
        Handler(nullptr, 5, -1);
    FCurrentStringList = nullptr;
    FActiveRoot.store(0);
    FDataSets->DeleteAll();
    {
        std::lock_guard<std::mutex> Guard(FFitterLock);
        FFitters->DeleteAll();
    }
    FStringLists->DeleteAll();
    UnregisterHWInterfaceRules();
    VAQLog(LogInfo, u"Destroyed HWInfoDB Object");
    IHWInfoDB* Self = this;
    if (GetHWInfoDBPtr() == Self)
        SetHWInfoDBPtr(nullptr);
    delete FFitters;
    delete FDataSets;
    delete FStringLists;
}

IHWInfoDB* CreateHWDB(const UnicodeString& ExternalFile) {
    // The guard reports a failure with its texts and lets it pass on.
    Vaqinfo_ns::TVAQExceptionStruct Guard(__FILE__, "CreateHWDB", __LINE__, "new THWInfoDBImpl(DbExtnlFile)");
    Guard.Call([&] {
        RegisterHWInfoTypes();
        new THWInfoDBImpl(ExternalFile);
    });
    return GetHWInfoDBPtr();
}

bool DestroyHWDB() {
    IHWInfoDB* Database = GetHWInfoDBPtr();
    if (Database == nullptr)
        return false;
    delete dynamic_cast<THWInfo*>(Database->AsHWInfo());
    SetHWInfoDBPtr(nullptr);
    UnregisterHWInfoTypes();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Stream operation

int16_t THWInfoDBImpl::DoIOObject(TBlockFilter* Filter) {
    uint32_t Active = GetActiveVersion();
    const int16_t Result = StreamDatabaseTree(*this, Filter, Active, FDataSets, FStringLists);
    if (Filter->GetState() == bfsReading)
        FActiveRoot.store(Active);
    return Result;
}

// ---------------------------------------------------------------------------------------------
// Loading

bool THWInfoDBImpl::Init(const std::set<int32_t>& Sources) {
    Vaqinfo_ns::TFunctionProf Profile(u"THWInfoDBImpl::Init");
    bool Success = false;
    if (Sources.count(hisXML) != 0) {
        Success = InitXML();
        Profile.AddMark(u"Success |= InitXML()");
    }
    if (!Success && Sources.count(hisExternalFile) != 0) {
        Success = InitExternal();
        Profile.AddMark(u"Success |= InitExternal()");
    }
    if (!Success && Sources.count(hisCompiledIn) != 0) {
        Success = InitInternal();
        Profile.AddMark(u"Success = InitInternal()");
    }
    SelectDataSet(GetNewestDataSet());
    return Success;
}

bool THWInfoDBImpl::LoadStaged(Platform::TStream& Stream, uint32_t DataSource, UnicodeString& Error,
                               UnicodeString* Short) {
    THWDBHolder Holder;
    TBinaryFilter32 Filter(&Stream, bffCRC | bffOtherPreview, &HWInfoFileVersion);
    const int16_t Result = Filter.Read(u"HWI", &Holder, true);
    if (Result > 0) {
        Filter.GetMessagesText(Error);
        if (Error.empty())
            Error = GetBlockFilterResultText(Result);
        if (Short != nullptr)
            *Short = GetBlockFilterResultText(Result);
        return false;
    }
    if (Holder.DataSets->Size() > MaxDataSets) {
        Error = Platform::Format(u"%d data sets, at most %d are allowed", static_cast<int32_t>(Holder.DataSets->Size()),
                                 static_cast<int32_t>(MaxDataSets));
        if (Short != nullptr)
            *Short = Error;
        return false;
    }
    ClearFitters();
    FCurrentStringList = nullptr;
    FActiveRoot.store(0);
    FDataSets->DeleteAll();
    FStringLists->DeleteAll();
    MoveElements(*Holder.DataSets, *FDataSets);
    MoveElements(*Holder.StringLists, *FStringLists);
    FActiveRoot.store(Holder.ActiveVersion);
    for (THWInfoRoot* DataSet : DataSetsInOrder())
        DataSet->SetDataSource(DataSource);
    // The after-load steps run once the data sets are the database's, so that a data set that
    // borrows from the others finds them there.
    FDataSets->DoAfterLoading(&Filter);
    FStringLists->DoAfterLoading(&Filter);
    NoteHWDefinitionsChanged();
    return true;
}

bool THWInfoDBImpl::InitInternal() {
    Vaqinfo_ns::TVAQFI Trace(u"THWInfoDBImpl::InitInternal");
    const THWImage Image = GetCompiledInHWImage();
    UnicodeString Error;
    if (Image.Size == 0) {
        Error = u"the program carries no database image";
    } else {
        Platform::TMemoryStream Stream;
        Stream.Write(Image.Data, static_cast<int64_t>(Image.Size));
        Stream.SetPosition(0);
        if (LoadStaged(Stream, hdsCompiledIn, Error))
            return true;
    }
    VAQLog(LogError, u"Failed InitDB to compiled-in data: %s", Error);
    return false;
}

bool THWInfoDBImpl::ImportArticleData(const UnicodeString& FileName) {
    const bool Result = ImportArticleDataFile(*this, FileName);
    // The file sets item states, powers and weights in the blocks of the set in place.
    NoteHWDefinitionsChanged();
    return Result;
}

bool THWInfoDBImpl::LoadExternal(const UnicodeString& FileName) {
    const std::string Path = ResolveHWDataFile(FileName);
    std::vector<uint8_t> Bytes;
    UnicodeString Error;
    const THWFileRead Outcome = ReadRegularFile(Path, MaxHWIFileBytes, Bytes, Error);
    auto Remember = [this](const UnicodeString& Text) {
        std::lock_guard<std::mutex> Guard(FMessagesLock);
        FLastExternalError = Text;
    };
    if (Outcome == THWFileRead::Missing) {
        VAQLog(LogError, u"Error locating external HWDB: File not found: %s", UnicodeString::FromUtf8(Path));
        Remember(UnicodeString::FromUtf8(Path) + u": file not found");
        return false;
    }
    UnicodeString Short;
    if (Outcome == THWFileRead::OK) {
        Platform::TMemoryStream Stream;
        if (!Bytes.empty())
            Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        Stream.SetPosition(0);
        if (LoadStaged(Stream, hdsExternalFile, Error, &Short)) {
            SwitchLanguage(UnicodeString());
            Remember(UnicodeString());
            return true;
        }
    }
    Error = UnicodeString::FromUtf8(Path) + u": " + Error;
    VAQLog(LogError, u"Error reading external HWDB: %s", Error);
    Remember(Short.empty() ? Error : UnicodeString::FromUtf8(Path) + u": " + Short);
    return false;
}

bool THWInfoDBImpl::InitXML() {
    uint32_t Version = 0;
    return ImportXMLSet(Version);
}

bool THWInfoDBImpl::ImportXMLSet(uint32_t& Version) {
    Vaqinfo_ns::TVAQFI Trace(u"THWInfoDBImpl::InitXML");
    IHWInfoRoot* DataSet = AddDataSet();
    if (DataSet == nullptr) {
        VAQLog(LogError, u"InitXML error: Could not create new data set");
        if (FReImport)
            ReportImportWarning(Platform::Format(u"InitXML error: Could not create new data set: the database holds "
                                                 u"%d data sets, as many as it can",
                                                 static_cast<int32_t>(MaxDataSets)),
                                nullptr);
        return false;
    }
    IBlockObject* Element = DataSet->GetHWInfo()->GetBlockObjectIntf();
    std::unique_ptr<IHWXMLImporter> Importer;
    {
        std::lock_guard<std::mutex> Guard(FactoryLock);
        if (ImporterFactory)
            Importer = ImporterFactory();
    }
    // Without a factory the definitions are read from "xml" below the working directory.
    if (!Importer)
        Importer = std::make_unique<TXMLImport>();
    int32_t Code = 0;
    try {
        Code = Importer ? Importer->Import(DataSet) : 0;
    } catch (...) {
        // A half-read set never stays in the database.
        FDataSets->Delete(Element);
        throw;
    }
    // Whatever was asked of the set's records while they were being read is old now.
    NoteHWDefinitionsChanged();
    if (Code < 100 || Code == 101) {
        UnicodeString Text;
        if (Code == 101) {
            THWInfoRootInfo* Info = DataSet->GetRootInfo();
            Text = Platform::Format(u"HWDB: InitXML - HWInfoDB(%s), version(0x%08X) hisAlreadyImported!",
                                    Info->Comment.GetText(), Info->Version);
            VAQLog(LogInfo, u"%s", Text);
        } else {
            Text = Platform::Format(u"InitXML error: failed to import. Error: %s",
                                    Importer ? Importer->GetResultText(Code) : UnicodeString(u"no XML importer"));
            VAQLog(LogError, u"%s", Text);
        }
        if (FReImport)
            ReportImportWarning(Text, nullptr);
        FDataSets->Delete(Element);
        return false;
    }
    Version = Element->GetID();
    return true;
}

bool THWInfoDBImpl::ReImportXML() {
    if (FReImport)
        return false;
    {
        std::lock_guard<std::mutex> Guard(FMessagesLock);
        FMessages.Clear();
    }
    FImported = 0;
    // The import reads its definitions with its new set as the active one (SelectDataSet keeps quiet while it
    // runs); afterwards, whatever the outcome, the set active before is active again.
    const uint32_t Before = GetActiveVersion();
    FReImport = true;
    struct TRestore {
        THWInfoDBImpl& DB;
        uint32_t Active;
        ~TRestore() {
            DB.FReImport = false;
            DB.FActiveRoot.store(Active, std::memory_order_release);
        }
    } Restore{*this, Before};
    uint32_t Version = 0;
    if (!ImportXMLSet(Version))
        return false;
    FImported = Version;
    return true;
}

bool THWInfoDBImpl::AfterImport() {
    const uint32_t Imported = std::exchange(FImported, 0u);
    if (Imported == 0 || DataSetByVersion(Imported) == nullptr)
        return false;
    if (Imported != GetActiveVersion())
        SelectDataSet(Imported);
    return GetActiveVersion() == Imported;
}

bool THWInfoDBImpl::PurgeXMLDataSets() {
    ClearFitters();
    const uint32_t Active = GetActiveVersion();
    bool Deleted = false;
    for (THWInfoRoot* DataSet : DataSetsInOrder()) {
        if (DataSet->GetDataSource() == hdsXMLImport && DataSet->GetID() != Active) {
            FDataSets->Delete(static_cast<IBlockObject*>(DataSet));
            Deleted = true;
        }
    }
    return Deleted;
}

// The set is read into a list of its own first and joins the database only once it is known to be whole and of the
// version asked for, so that a broken or forged set never replaces, shadows or half-enters the database, also when
// the read throws.
int16_t THWInfoDBImpl::AddDataSetFromStream(Platform::TStream& Bytes, uint32_t Version, uint32_t DataSource) {
    if (FDataSets->Size() >= MaxDataSets)
        return bfrNoInstance;
    if (Version == 0 || HasDataSet(Version, nullptr))
        return bfrFirstError;
    THWDBObjectVector Staging(&THWInfoRoot::ClassID, nullptr, 2, u"DataSet", 0);
    auto* DataSet = dynamic_cast<THWInfoRoot*>(Staging.Add(Bo_ns::InvalidIndex));
    if (DataSet == nullptr)
        return bfrNoInstance;
    Bytes.SetPosition(0);
    TBinaryFilter32 Filter(&Bytes, bffOtherPreview, &HWInfoFileVersion);
    const int16_t Result = Filter.Read(u"BO", DataSet, true);
    if (Result >= bfrFirstError)
        return Result;
    if (DataSet->GetID() != Version || HasDataSet(Version, nullptr) || FDataSets->Size() >= MaxDataSets)
        return bfrFirstError;
    DataSet->SetDataSource(DataSource);
    Staging.Remove(0u);
    FDataSets->InsertElem(Bo_ns::InvalidIndex, DataSet, true);
    DataSet->DoAfterLoading(&Filter);
    return Result;
}

int16_t THWInfoDBImpl::ReadDataSet(Platform::TStream* Stream, IHWInfoRoot* Destination) {
    if (Stream == nullptr || Destination == nullptr)
        return bfrNoInstance;
    TBinaryFilter32 Filter(Stream, bffOtherPreview, &HWInfoFileVersion);
    const int16_t Result = Filter.Read(u"BO", Destination->GetHWInfo()->GetBlockObjectIntf(), false);
    NoteHWDefinitionsChanged();
    return Result;
}

// ---------------------------------------------------------------------------------------------
// Data sets

std::vector<THWInfoRoot*> THWInfoDBImpl::DataSetsInOrder() {
    std::vector<THWInfoRoot*> Sets;
    TBAutoLock Lock(FDataSets, 0, "THWInfoDBImpl::DataSetsInOrder");
    for (auto It = FDataSets->GetCBegin(); It != FDataSets->GetCEnd(); ++It)
        if (auto* DataSet = dynamic_cast<THWInfoRoot*>(*It))
            Sets.push_back(DataSet);
    return Sets;
}

THWInfoRoot* THWInfoDBImpl::DataSetByVersion(uint32_t Version) {
    if (Version == 0)
        return nullptr;
    IBlockObject* Found = FDataSets->GetByIDFast(Version);
    return Found != nullptr ? dynamic_cast<THWInfoRoot*>(Found) : nullptr;
}

IHWInfoRoot* THWInfoDBImpl::AddDataSet() {
    Vaqinfo_ns::TVAQFI Trace(u"THWInfoDBImpl::AddDataSet");
    if (FDataSets->Size() >= MaxDataSets)
        return nullptr;
    IBlockObject* Element = FDataSets->Add(InvalidIndex);
    return Element != nullptr ? dynamic_cast<IHWInfoRoot*>(Element) : nullptr;
}

bool THWInfoDBImpl::DeleteDataSet(uint32_t Version) {
    Vaqinfo_ns::TVAQFI Trace(u"THWInfoDBImpl::DeleteDataSet");
    THWInfoRoot* DataSet = DataSetByVersion(Version);
    if (DataSet == nullptr)
        return true;
    ClearFitters();
    if (Version == GetActiveVersion()) {
        SelectDataSet(0);
        FDataSets->Delete(static_cast<IBlockObject*>(DataSet));
        SelectDataSet(GetNewestDataSet());
    } else {
        FDataSets->Delete(static_cast<IBlockObject*>(DataSet));
    }
    return true;
}

IHWInfoRoot* THWInfoDBImpl::GetDataSet(const uint32_t* Version) {
    return Version != nullptr ? DataSetByVersion(*Version) : nullptr;
}

IHWInfoRoot* THWInfoDBImpl::GetActiveDataSet() {
    const uint32_t Active = GetActiveVersion();
    return GetDataSet(&Active);
}

uint32_t THWInfoDBImpl::GetNewestDataSet() {
    THWInfoRoot* Newest = nullptr;
    for (THWInfoRoot* DataSet : DataSetsInOrder())
        if (Newest == nullptr || DataSet->GetID() > Newest->GetID())
            Newest = DataSet;
    if (Newest == nullptr)
        return 0;
    VAQLog(LogInfo, u"HWDB: GetNewestDataSet - HWInfoDB(%s), version(0x%08X)!", Newest->GetDisplayName(),
           Newest->GetID());
    return Newest->GetID();
}

IHWInfoRoot* THWInfoDBImpl::GetNewestDataSetOfSource(uint32_t DataSource) {
    THWInfoRoot* Newest = nullptr;
    for (THWInfoRoot* DataSet : DataSetsInOrder())
        if ((DataSource == 0 || DataSet->GetDataSource() == DataSource) &&
            (Newest == nullptr || DataSet->GetID() > Newest->GetID()))
            Newest = DataSet;
    return Newest;
}

uint32_t THWInfoDBImpl::CountDataSetsOfSource(uint32_t DataSource) {
    uint32_t Count = 0;
    for (THWInfoRoot* DataSet : DataSetsInOrder())
        if (DataSet->GetDataSource() == DataSource)
            ++Count;
    return Count;
}

bool THWInfoDBImpl::HasDataSet(uint32_t Version, THWInfoRootInfo* Info) {
    if (!FReImport || Info == nullptr)
        return DataSetByVersion(Version) != nullptr;
    uint32_t Newest = 0;
    bool Any = false;
    for (THWInfoRoot* DataSet : DataSetsInOrder()) {
        if (DataSet->GetID() == 0)
            continue; // the data set being imported
        Any = true;
        Newest = std::max(Newest, DataSet->GetID());
    }
    if (Any)
        Info->Version = Newest + 1;
    return false;
}

int32_t THWInfoDBImpl::ListDataSets(TObjectsList* List) {
    if (List == nullptr)
        return 0;
    for (THWInfoRoot* DataSet : DataSetsInOrder())
        List->push_back(TListObject(static_cast<IBlockObject*>(DataSet), DataSet->GetID(), DataSet->GetDisplayName()));
    return static_cast<int32_t>(List->size());
}

bool THWInfoDBImpl::SelectDataSet(uint32_t Version) {
    const uint32_t Old = GetActiveVersion();
    if (Version == Old)
        return false;
    // A re-import works on its own set: the clients hear of it when AfterImport makes it the active one.
    if (FReImport) {
        FActiveRoot.store(Version, std::memory_order_release);
        return true;
    }
    VAQLog(LogInfo, u"HWDB: Selecting HWDB V%08x (was: V%08x)", Version, Old);
    NotifyClients(Old, Version);
    FActiveRoot.store(Version, std::memory_order_release);
    NotifyClients(Version, Version);
    return true;
}

bool THWInfoDBImpl::ClearImageCache() {
    for (THWInfoRoot* DataSet : DataSetsInOrder())
        if (THWMetafiles* Pictures = DataSet->GetMetafiles())
            Pictures->DropCachedImages();
    return true;
}

int32_t THWInfoDBImpl::ListChangeMessages(uint32_t To, uint32_t From, uint32_t Action, TObjectsList* List) {
    IHWInfoRoot* Active = GetActiveDataSet();
    return Active != nullptr ? Active->ListChangeMessages(To, From, Action, List) : 0;
}

// ---------------------------------------------------------------------------------------------
// Writing

bool THWInfoDBImpl::WriteHWI(const UnicodeString& FileName, bool Compress) {
    Platform::TMemoryStream Stream;
    uint16_t IOParam = static_cast<uint16_t>(*GetIOParamPtr());
    IOParam = Compress ? static_cast<uint16_t>(IOParam | 0x2) : static_cast<uint16_t>(IOParam & ~0x2);
    SetIOParam(&IOParam);
    UnicodeString Error;
    {
        TBinaryFilter32 Filter(&Stream, bffCRC, &HWInfoFileVersion);
        const int16_t Result = Filter.Write(u"HWI", this);
        if (Result > 0) {
            Filter.GetMessagesText(Error);
            if (Error.empty())
                Error = GetBlockFilterResultText(Result);
        }
    }
    if (Error.empty() &&
        SaveHWFile(ResolveHWDataFile(FileName), Stream.Memory(), static_cast<size_t>(Stream.Size()), Error))
        return true;
    VAQLog(LogError, u"Error writing HWDB: %s", Error);
    return false;
}

bool THWInfoDBImpl::WriteXML(const UnicodeString& FileName) {
    THWXMLFilterFactory Factory;
    {
        std::lock_guard<std::mutex> Guard(FactoryLock);
        Factory = XMLFilterFactory;
    }
    if (!Factory)
        Factory = [](const UnicodeString& Name, uint32_t Flags, const TBlockFilterVersion* Version) -> TBlockFilter* {
            return new TXMLFilter(Name, Flags, Version);
        };
    UnicodeString Error = u"no XML filter";
    if (Factory) {
        // The filter writes a temporary file beside the target, which replaces the target once it
        // is complete and on disk.
        const std::string Path = ResolveHWDataFile(FileName);
        const std::string Temp = Path + ".~" + std::to_string(::getpid()) + ".tmp";
        std::error_code Ignored;
        std::filesystem::create_directories(std::filesystem::path(Path).parent_path(), Ignored);
        std::filesystem::remove(Temp, Ignored);
        int16_t Result = bfrFirstError;
        {
            std::unique_ptr<TBlockFilter, void (*)(TBlockFilter*)> Filter(
                Factory(UnicodeString::FromUtf8(Temp), bffCRC, &HWInfoFileVersion), [](TBlockFilter* F) {
                    if (F != nullptr)
                        F->Release();
                });
            if (Filter) {
                Result = Filter->Write(u"HWI", this);
                Error.clear();
                if (Result > 0)
                    Filter->GetMessagesText(Error);
            }
        }
        if (Result <= 0) {
            const int Fd = ::open(Temp.c_str(), O_RDONLY | O_CLOEXEC);
            const bool Flushed = Fd >= 0 && ::fsync(Fd) == 0;
            if (Fd >= 0)
                ::close(Fd);
            if (Flushed && ::rename(Temp.c_str(), Path.c_str()) == 0)
                return true;
            Error = UnicodeString::FromUtf8(std::strerror(errno));
        }
        std::filesystem::remove(Temp, Ignored);
    }
    VAQLog(LogError, u"Error writing HWDB to xml: %s", Error);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Messages

void THWInfoDBImpl::ReportImportWarning(const UnicodeString& Text, const Platform::TXmlNode* Node,
                                        const UnicodeString& DocumentFile) {
    UnicodeString Message = Text;
    if (Node != nullptr && *Node) {
        // The file is named with the node's line when the node has one ("parts.xml:12").
        UnicodeString File = FileNameOnly(DocumentFile.empty() ? CurrentImportDocument() : DocumentFile);
        if (const int32_t Line = Node->Line(); Line > 0)
            File += Platform::Format(u":%d", Line);
        // One line: the text, then the start of the element.
        std::u16string_view Line(Text);
        while (!Line.empty() && (Line.back() == u'\n' || Line.back() == u'\r'))
            Line.remove_suffix(1);
        Message = Platform::Format(u"File %s %s, XML: %s", File, Line, Node->StartTag(XMLShownChars));
    }
    std::lock_guard<std::mutex> Guard(FMessagesLock);
    FMessages.push_back(TListObject(Message + u"\r\n"));
}

bool THWInfoDBImpl::GetMessages(TObjectsList* List) {
    if (List == nullptr)
        return false;
    List->Clear();
    std::lock_guard<std::mutex> Guard(FMessagesLock);
    for (const TListObject& Entry : FMessages)
        List->push_back(Entry);
    return !FMessages.empty();
}

bool THWInfoDBImpl::SaveMessages(const UnicodeString& FileName) {
    std::lock_guard<std::mutex> Guard(FMessagesLock);
    if (FMessages.empty())
        return false;
    std::string Text;
    for (const TListObject& Entry : FMessages)
        Text += UnicodeString(Entry.GetName() + u"\n").ToUtf8();
    UnicodeString Error;
    if (!SaveHWFile(ResolveHWDataFile(FileName), Text.data(), Text.size(), Error)) {
        VAQLog(LogError, u"Error writing HWDB messages: %s", Error);
        return false;
    }
    FMessages.Clear();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Clients, fitters, progress

void THWInfoDBImpl::RegisterClient(IHWDBClient* Client) {
    if (Client == nullptr)
        return;
    std::lock_guard<std::mutex> Guard(FClientsLock);
    if (std::find(FClients.begin(), FClients.end(), Client) == FClients.end())
        FClients.push_back(Client);
}

int32_t THWInfoDBImpl::UnregisterClient(IHWDBClient* Client) {
    std::lock_guard<std::mutex> Guard(FClientsLock);
    const auto Found = std::find(FClients.begin(), FClients.end(), Client);
    if (Found == FClients.end())
        return 0;
    FClients.erase(Found);
    return 1;
}

void THWInfoDBImpl::NotifyClients(uint32_t A, uint32_t B) {
    std::vector<IHWDBClient*> Clients;
    {
        std::lock_guard<std::mutex> Guard(FClientsLock);
        Clients = FClients;
    }
    for (IHWDBClient* Client : Clients)
        Client->HWDBChanged(A, B);
}

void THWInfoDBImpl::NotifyClientsSecond(uint32_t A, uint32_t B) {
    std::vector<IHWDBClient*> Clients;
    {
        std::lock_guard<std::mutex> Guard(FClientsLock);
        Clients = FClients;
    }
    for (IHWDBClient* Client : Clients)
        Client->HWDBNotify2(A, B);
}

void THWInfoDBImpl::ClearFitters() {
    std::lock_guard<std::mutex> Guard(FFitterLock);
    FFitters->DeleteAll();
}

namespace {

// A fitter record that only carries its name: what a device's fitter is while no fitter class is
// registered with the class broker.
class THWNamedFitterRecord : public THWInfo {
public:
    THWNamedFitterRecord(IBlockObject* Parent, const UnicodeString& Name) : THWInfo(Parent), FName(Name) {}
    const UnicodeString& GetFitterName() const noexcept { return FName; }

private:
    UnicodeString FName;
};

} // namespace

uint32_t THWInfoDBImpl::CreateFitter(const UnicodeString& Name) {
    std::lock_guard<std::mutex> Guard(FFitterLock);
    const uint32_t ID = FFitters->GetLowestUniqueID(1);
    if (ID == 0)
        return 0;
    IBlockObject* Record = nullptr;
    if (GetClassBroker()->IsRegistered(&FitterClassID)) {
        Record = FFitters->Add(InvalidIndex);
        if (auto* Properties = Record != nullptr ? dynamic_cast<IVAQPropertyManager*>(Record) : nullptr)
            if (Properties->HasProperty(u"Name", false))
                Properties->SetPropValue(u"Name", Name);
    } else {
        Record = FFitters->InsertElem(InvalidIndex, new THWNamedFitterRecord(FFitters, Name), true);
    }
    if (Record == nullptr)
        return 0;
    Record->SetID(ID, sidNotify);
    return Record->GetID();
}

IHWInfo* THWInfoDBImpl::GetFitter(uint32_t FitterID) {
    std::lock_guard<std::mutex> Guard(FFitterLock);
    return FitterID != 0 ? FFitters->GetRecord(FitterID) : nullptr;
}

std::vector<UnicodeString> THWInfoDBImpl::ListFitterNames() {
    std::lock_guard<std::mutex> Guard(FFitterLock);
    std::vector<UnicodeString> Names;
    for (uint32_t Index = 0, Count = FFitters->Size(); Index < Count; ++Index) {
        IBlockObject* Record = FFitters->GetByIndex(Index);
        if (auto* Named = Record != nullptr ? dynamic_cast<THWNamedFitterRecord*>(Record) : nullptr)
            Names.push_back(Named->GetFitterName());
        else if (auto* Properties = Record != nullptr ? dynamic_cast<IVAQPropertyManager*>(Record) : nullptr)
            Names.push_back(Properties->GetPropText(u"Name", nullptr, u""));
    }
    return Names;
}

bool THWInfoDBImpl::DeleteFitter(uint32_t FitterID) {
    std::lock_guard<std::mutex> Guard(FFitterLock);
    IBlockObject* Fitter = FFitters->GetByIDFast(FitterID);
    if (Fitter == nullptr)
        return false;
    FFitters->Delete(Fitter);
    return true;
}

void THWInfoDBImpl::SetProgressHandler(const THWProgressHandler& Handler, const void* Key) {
    THWProgressHandler Old;
    {
        std::lock_guard<std::mutex> Guard(FProgressLock);
        if (Key == FProgressKey && static_cast<bool>(Handler) == static_cast<bool>(FProgressHandler))
            return;
        Old = FProgressHandler;
        FProgressHandler = Handler;
        FProgressKey = Key;
    }
    // The handlers hear of the change outside the lock, so they may ask for the handler again.
    if (Old)
        Old(nullptr, 2, -1);
    if (Handler)
        Handler(nullptr, 1, -1);
}

void THWInfoDBImpl::GetProgressHandler(THWProgressHandler& Handler, const void*& Key) {
    std::lock_guard<std::mutex> Guard(FProgressLock);
    Handler = FProgressHandler;
    Key = FProgressKey;
}

// ---------------------------------------------------------------------------------------------
// Defines of the active data set

bool THWInfoDBImpl::IsDefined(const UnicodeString& Name) {
    IHWInfoRoot* Active = GetActiveDataSet();
    return Active != nullptr && Active->HasConst(Name);
}

void THWInfoDBImpl::DumpNamespaces(std::ostream& Out) {
    IHWInfoRoot* Active = GetActiveDataSet();
    if (IHWDefines* Defines = Active != nullptr ? Active->GetDefines() : nullptr)
        Defines->DumpNamespaces(Out);
}

} // namespace Hwinfo_ns
