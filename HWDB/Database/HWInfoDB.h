// THWInfoDBImpl: the one hardware database of the process, with its data sets, string lists, string hashes, messages
// and clients; CreateHWDB and DestroyHWDB.
#pragma once

#include "HWDB/Core/HWDefineInfo.h"
#include "HWDB/Core/HWImportTargetIntf.h"
#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Core/HWNameRegister.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Database/HWInfoDBQueries.h"
#include "HWDB/Records/HWStringList.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {
class TMemoryStream;
}

namespace Hwinfo_ns {

// The XML import of the hardware definitions is made by this factory (none until it is set).
using THWXMLImporterFactory = std::function<std::unique_ptr<IHWXMLImporter>()>;
void SetHWXMLImporterFactory(THWXMLImporterFactory Factory);
// The factory set (empty when none), so that a test can put it back.
THWXMLImporterFactory GetHWXMLImporterFactory();

// The XML form of the database is written by a filter made by this factory over the file name
// with the flags and version record; without one set, by the XML block filter.
using THWXMLFilterFactory = std::function<Bo_ns::TBlockFilter*(const UnicodeString& FileName, uint32_t Flags,
                                                               const Bo_ns::TBlockFilterVersion*)>;
void SetHWXMLFilterFactory(THWXMLFilterFactory Factory);
THWXMLFilterFactory GetHWXMLFilterFactory();

// The compiled-in database image. A test may put another image in place (null restores the
// program's own); the bytes must outlive their use.
struct THWImage {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};
THWImage GetCompiledInHWImage();
void SetCompiledInHWImageForTesting(const uint8_t* Data, size_t Size);

// Largest external database file that is read.
constexpr uint64_t MaxHWIFileBytes = 512ull << 20;
// At most this many data sets.
constexpr uint32_t MaxDataSets = 32;

class THWInfoDBImpl : public THWInfo,
                      public IHWInfoDB,
                      public IHWFittingProvider,
                      public IVAQLanguageProvider,
                      public IHWImportTarget {
public:
    static constexpr TVAQClassID FitterClassID{
        0x078C821E, 0x23A2, 0x434A, {0x86, 0x32, 0xCA, 0x85, 0x8C, 0xF3, 0x72, 0x01}};

    explicit THWInfoDBImpl(const UnicodeString& ExternalFile);
    ~THWInfoDBImpl() override;

    // ---- record operations the database answers itself
    UnicodeString GetDisplayName() override { return u"HW Info database"; }
    UnicodeString GetLangString(const UnicodeString& Text) override;
    TKindedValue GetDefineByName(const UnicodeString& Name) override { return THWInfo::GetDefineByName(Name); }
    bool IsDefined(const UnicodeString& Name) override;
    UnicodeString GetValueName(const UnicodeString& Namespace, uint32_t Value) override {
        return THWInfo::GetValueName(Namespace, Value);
    }
    IHWInfoRoot* GetDSRoot() override { return GetActiveDataSet(); }
    // "Values" with "FActiveRoot", then (unless 0x800) "&DBRoots" (2) and "&StringList" (5).
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // ---- IHWInfoDB
    int32_t ListChangeMessages(uint32_t To, uint32_t From, uint32_t Action, TObjectsList* List) override;
    bool Init(const std::set<int32_t>& Sources) override;
    IHWInfoRoot* AddDataSet() override;
    int16_t ReadDataSet(Platform::TStream* Stream, IHWInfoRoot* Destination) override;
    bool DeleteDataSet(uint32_t Version) override;
    IHWInfoRoot* GetDataSet(const uint32_t* Version) override;
    IHWInfoRoot* GetNewestDataSetOfSource(uint32_t DataSource) override;
    bool HasDataSet(uint32_t Version, THWInfoRootInfo* Info) override;
    int32_t ListDataSets(TObjectsList* List) override;
    bool SelectDataSet(uint32_t Version) override;
    uint32_t GetActiveVersion() override { return FActiveRoot.load(std::memory_order_acquire); }
    uint32_t GetNewestDataSet() override;
    IHWInfoRoot* GetActiveDataSet() override;
    uint32_t CountDataSetsOfSource(uint32_t DataSource) override;
    bool ReImportXML() override;
    bool AfterImport() override;
    bool PurgeXMLDataSets() override;
    int16_t AddDataSetFromStream(Platform::TStream& Bytes, uint32_t Version, uint32_t DataSource) override;
    bool ClearImageCache() override;
    bool WriteHWI(const UnicodeString& FileName, bool Compress) override;
    bool WriteXML(const UnicodeString& FileName) override;
    bool LoadExternal(const UnicodeString& FileName) override;
    bool ImportArticleData(const UnicodeString& FileName) override;
    void DumpNamespaces(std::ostream& Out) override;
    bool SwitchLanguage(const UnicodeString& Language) override;
    bool HasString(uint32_t Hash) override;
    UnicodeString GetStringByID(uint32_t Hash) override;
    uint32_t StrToHash(const UnicodeString& Name) override;
    UnicodeString HashToStr(uint32_t Hash) override;
    void HashStrRegister(uint32_t Hash, const UnicodeString& Name) override;
    bool DeleteFitter(uint32_t FitterID) override;
    // Made through the class broker when the fitter class is registered, else a plain named record.
    uint32_t CreateFitter(const UnicodeString& Name) override;
    IHWInfo* GetFitter(uint32_t FitterID) override;
    std::vector<UnicodeString> ListFitterNames() override;
    bool GetMessages(TObjectsList* List) override;
    bool SaveMessages(const UnicodeString& FileName) override;
    void ReportImportWarning(const UnicodeString& Text, const Platform::TXmlNode* Node,
                             const UnicodeString& DocumentFile = {}) override;
    IVAQLanguageProvider* AsLanguageProvider() override { return this; }
    Bo_ns::TItemRegister* GetItemRegister() override { return &FItemRegister; }
    IHWInfo* AsHWInfo() override { return this; }
    IHWFittingProvider* AsFittingProvider() override { return this; }
    IHWDBQueries* GetQueries() override { return &FQueries; }
    void RegisterClient(IHWDBClient* Client) override;
    int32_t UnregisterClient(IHWDBClient* Client) override;
    void NotifyClients(uint32_t A, uint32_t B) override;
    void NotifyClientsSecond(uint32_t A, uint32_t B) override;

    // ---- IHWFittingProvider, IVAQLanguageProvider
    void SetProgressHandler(const THWProgressHandler& Handler, const void* Key) override;
    void GetProgressHandler(THWProgressHandler& Handler, const void*& Key) override;
    UnicodeString TranslateText(const UnicodeString& Text, const UnicodeString& VariablePart) override;

    // ---- the object's own operations
    bool InitInternal();
    bool InitExternal() { return LoadExternal(FExternalFile); }
    bool InitXML();
    // The string list of the "NAME" attribute, created (id 1 to 255) when missing; null when 255
    // lists exist.
    THWStringList* AddStringList(const Platform::TXmlNode& Node) override;
    THWStringList* AddStringList(const UnicodeString& Language);
    THWStringList* FindStringList(const UnicodeString& Language);
    THWStringList* GetCurrentStringList() const noexcept { return FCurrentStringList; }
    THWDBObjectVector* GetDataSets() noexcept { return FDataSets; }
    THWDBObjectVector* GetStringLists() noexcept { return FStringLists; }
    THWDBObjectVector* GetFitters() noexcept { return FFitters; }
    const UnicodeString& GetExternalFile() const noexcept { return FExternalFile; }
    // Why the last load of an external file failed ("" after a success): the file's path and the reason.
    UnicodeString GetLastExternalError() const {
        std::lock_guard<std::mutex> Guard(FMessagesLock);
        return FLastExternalError;
    }

private:
    // Reads a whole HWI stream into a holder and, only when that succeeds, takes its data sets
    // and string lists over, marks every data set with the source and runs their after-load
    // steps. On failure the database is unchanged and Error holds the filter's text.
    // Short, when given, receives the reason in a few words.
    bool LoadStaged(Platform::TStream& Stream, uint32_t DataSource, UnicodeString& Error,
                    UnicodeString* Short = nullptr);
    // Imports the XML sources into a new data set; its version on success. A set that fails (or throws) is removed.
    bool ImportXMLSet(uint32_t& Version);
    void ClearFitters();
    THWInfoRoot* DataSetByVersion(uint32_t Version);
    std::vector<THWInfoRoot*> DataSetsInOrder();
    // Lists the current string list, switching to the default language first when there is none.
    THWStringList* CurrentList();
    // StrToHash of a name not found without the lock: looks again under it and registers it.
    [[gnu::noinline]] uint32_t RegisterName(const UnicodeString& Name);

    Vaqutil_ns::TSRWLock FDBLock; // guards the hash-to-name map and serialises writers of the register
    // Normalised name -> hash, read by StrToHash without a lock.
    THWNameRegister FTextToHash;
    THWDefines::TNamespace FHashToText;
    bool FReImport = false;
    // The data set of the last successful import, waiting for AfterImport (0: none).
    uint32_t FImported = 0;
    std::mutex FProgressLock;
    THWProgressHandler FProgressHandler;
    const void* FProgressKey = nullptr;
    THWStringList* FCurrentStringList = nullptr;
    THWDBObjectVector* FStringLists;
    THWDBObjectVector* FDataSets;
    THWDBObjectVector* FFitters;
    std::mutex FFitterLock;
    mutable std::mutex FMessagesLock;
    TObjectsList FMessages;
    UnicodeString FExternalFile;
    UnicodeString FLastExternalError; // guarded by FMessagesLock
    std::atomic<uint32_t> FActiveRoot{0};
    Bo_ns::TItemRegister FItemRegister;
    std::mutex FClientsLock;
    std::vector<IHWDBClient*> FClients; // registration order
    THWInfoDBQueries FQueries{this};
};

// Creates the one database (registering the record classes first) and answers the process-wide
// pointer. A construction failure is logged and passes on to the caller.
IHWInfoDB* CreateHWDB(const UnicodeString& ExternalFile);
// Destroys the database when there is one (and unregisters the record classes); false otherwise.
bool DestroyHWDB();

} // namespace Hwinfo_ns
