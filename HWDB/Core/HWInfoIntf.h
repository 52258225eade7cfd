// The interfaces of the hardware database: records (IHWInfo), data sets, defines, the database itself, its clients and
// its language and fitting sides.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Values/BVarString2.h"

#include <cstdint>
#include <functional>
#include <iostream>
#include <set>
#include <string_view>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IBaseObjectVector;
class IVAQClass;
class IVAQPropertyManager;
class TGlobalDefBuffer;
class TItemRegister;
class TObjectsList;
} // namespace Bo_ns

namespace Platform {
class TMemoryStream;
class TStream;
class TXmlNode;
} // namespace Platform

namespace Hwinfo_ns {

// A hardware name without its leading '$' characters ("$Name" names the same as "Name").
inline std::u16string_view StripDollars(std::u16string_view Name) noexcept {
    size_t Start = 0;
    while (Start < Name.size() && Name[Start] == u'$')
        ++Start;
    return Name.substr(Start);
}

using Bo_ns::IBlockObject;
using Bo_ns::IVAQClass;
using Bo_ns::IVAQPropertyManager;
using Bo_ns::TObjectsList;

// Marker values of the hardware data.
constexpr int32_t HWUndefined = 0x7FFFFFFF;  // undefined define, property or lookup value
constexpr int32_t HWAttrAbsent = 0x7FFFFFFA; // an integer attribute given as "/", the usual default
constexpr int32_t HWAttrAny = 0x7FFFFFFE;    // an integer attribute given as "*"

// Kinds of a looked-up value.
enum : int32_t {
    hkvNone = 0,   // nothing found
    hkvSummed = 1, // a value that adds up along a path
    hkvFixed = 4,  // a fixed value found in the data set
};

// The answer of define, constant and resource lookups.
struct TKindedValue {
    int32_t Value = HWUndefined;
    int32_t Kind = hkvNone;

    bool IsValid() const noexcept { return (Kind == hkvSummed || Kind == hkvFixed) && Value != HWUndefined; }
    bool operator==(const TKindedValue&) const = default;
};

// Where a data set came from.
enum : uint32_t {
    hdsCompiledIn = 1,
    hdsExternalFile = 2,
    hdsXMLImport = 3,
    hdsProject = 4,
};

class IHWDBQueries;
class IHWInfoDB;
class IHWInfoRoot;
class IHWDefines;
// The data set's containers, as the records, views and classes above reach them.
class THWDBObjectVector;
class THWMetafiles;
class THWRelations;

// Every record of the hardware database, as the rest of the system reaches it.
class IHWInfo {
public:
    virtual UnicodeString GetDisplayName() = 0;
    virtual IBlockObject* GetBlockObjectIntf() = 0;
    virtual IBlockObject* GetBlockObjectIntf2() = 0;
    virtual IVAQPropertyManager* GetPropertyManagerIntf() = 0;
    virtual IVAQPropertyManager* GetPropertyManagerIntf2() = 0;
    virtual IVAQClass* GetSelf() = 0;
    // The key's text in the database's current language (the key upper-cased when unknown).
    virtual UnicodeString GetLangString(const UnicodeString& Key) = 0;
    virtual TKindedValue GetDefineByHash(const uint32_t& Hash) = 0;
    virtual TKindedValue GetDefineByName(const UnicodeString& Name) = 0;
    // The value of GetDefineByName whatever its kind (0x7FFFFFFF when nothing was found).
    virtual int32_t GetDefineValue(const char16_t* Name) = 0;
    virtual TKindedValue GetDefineByHash2(const uint32_t& Hash) = 0;
    virtual bool IsDefined(const UnicodeString& Name) = 0;
    // The name of the value in the namespace, or "ID_UNDEFINED".
    virtual UnicodeString GetValueName(const UnicodeString& Namespace, uint32_t Value) = 0;
    // The process-wide database, or null while there is none.
    virtual IHWInfoDB* GetHWInfoDB() = 0;
    // The record's data set, or null.
    virtual IHWInfoRoot* GetDSRoot() = 0;

protected:
    ~IHWInfo() = default;
};

// Hands out change messages between two versions: those whose id lies above From and not above
// To (unsigned). With a list, one entry per message. Answers the count.
class IHWDBMessageProvider {
public:
    virtual int32_t ListChangeMessages(uint32_t To, uint32_t From, uint32_t Action, TObjectsList* List) = 0;

protected:
    ~IHWDBMessageProvider() = default;
};

// The identity of a data set. Version is the first field: the importer's record is written
// through a pointer to it.
struct THWInfoRootInfo {
    THWInfoRootInfo() : Comment(nullptr) {}
    uint32_t Version = 0;
    uint32_t Timestamp = 0;
    uint32_t DataSource = 0;
    Bo_ns::TBVarString2 Comment;
};

// A function block as the article-data import updates it: its constants and its resource entries.
class IHWArticleBlock {
public:
    // Sets the constant of that name (created when missing).
    virtual void SetConstValue(const UnicodeString& Name, int32_t Value) = 0;
    // Sets the resource entry of that name (appended when there is none).
    virtual void SetResourceEntry(const UnicodeString& Name, int32_t Value) = 0;

protected:
    ~IHWArticleBlock() = default;
};

// One data set of the database.
class IHWInfoRoot : public IHWDBMessageProvider {
public:
    virtual IHWInfo* GetHWInfo() = 0;
    virtual IHWDefines* GetDefines() = 0;
    // The info record (the version refreshed from the block id first).
    virtual THWInfoRootInfo* GetRootInfo() = 0;
    virtual TKindedValue GetConstByHash(const uint32_t& Hash) = 0;
    virtual TKindedValue GetConst(const UnicodeString& Name) = 0;
    virtual bool HasConst(const UnicodeString& Name) = 0;
    // The first function block whose constant "RESOURCE.ARTIKELNUMMER" equals the number, or null.
    virtual IHWArticleBlock* FindFctBlockByArticle(uint32_t Article) = 0;
    // The change messages of the data set.
    virtual Bo_ns::IBOBaseVector* GetChangeMessages() = 0;

    // ---- the containers of the data set, for the records, views and classes that live in it
    // The part whose block id is the type id, or null.
    virtual IHWInfo* GetPartInfo(int32_t PartType) = 0;
    virtual THWRelations* GetRelations() noexcept = 0;
    virtual THWMetafiles* GetMetafiles() noexcept = 0;
    virtual THWDBObjectVector* GetXMLClasses() noexcept = 0;
    // The class definitions compiled from the XML classes, by upper-case class name.
    virtual Bo_ns::TGlobalDefBuffer* GetXMLClassDefs() noexcept = 0;
    virtual THWDBObjectVector* GetPaintCmds() noexcept = 0;
    virtual THWDBObjectVector* GetViewAssistants() noexcept = 0;
    // The bytes the data set was read from, or null when it keeps none.
    virtual Platform::TMemoryStream* GetCachedStream() noexcept = 0;

protected:
    ~IHWInfoRoot() = default;
};

// The defines of a data set.
class IHWDefines {
public:
    virtual Bo_ns::IBaseObjectVector* GetBaseObjectVector() = 0;
    virtual Bo_ns::IBaseObjectVector* GetBaseObjectVector2() = 0;
    virtual bool IsValueInNamespace(const UnicodeString& Namespace, uint32_t Value) = 0;
    // Prints the namespace index (debugging aid), to standard output unless told otherwise.
    virtual void DumpNamespaces(std::ostream& Out) = 0;
    void DumpNamespaces() { DumpNamespaces(std::cout); }
    virtual bool HasDefine(const UnicodeString& Name) = 0;
    virtual bool IsDefined(const UnicodeString& Name) = 0;
    virtual int32_t GetConstValue(const UnicodeString& Name) = 0;
    virtual UnicodeString GetValueName(const UnicodeString& Namespace, uint32_t Value) = 0;

protected:
    ~IHWDefines() = default;
};

// One define.
class IHWDefine {
public:
    virtual IHWInfo* GetHWInfo() = 0;
    virtual bool IsInNamespace(const UnicodeString& Namespace) = 0;

protected:
    ~IHWDefine() = default;
};

// Hears when the active data set changes.
class IHWDBClient {
public:
    // Called twice per change: (old, new), then (new, new).
    virtual void HWDBChanged(uint32_t OldVersion, uint32_t NewVersion) = 0;
    virtual void HWDBNotify2(uint32_t A, uint32_t B) = 0;
    virtual ~IHWDBClient() = default;
};

// Translation of texts with a variable part.
class IVAQLanguageProvider {
public:
    virtual UnicodeString TranslateText(const UnicodeString& Text, const UnicodeString& VariablePart) = 0;

protected:
    ~IVAQLanguageProvider() = default;
};

// The progress handler of the fitting: (sender, event, value).
using THWProgressHandler = std::function<void(void* Sender, int32_t Event, int32_t Value)>;

class IHWFittingProvider {
public:
    // The handler hears (none, 2, -1) when it is replaced, (none, 1, -1) when it is attached and
    // (none, 5, -1) when the database goes.
    virtual void SetProgressHandler(const THWProgressHandler& Handler, const void* Key) = 0;
    virtual void GetProgressHandler(THWProgressHandler& Handler, const void*& Key) = 0;

protected:
    ~IHWFittingProvider() = default;
};

// The XML import of one data set, as the database runs it. Codes below 100 are failures, 101
// says the version is already in the database, other codes of 100 and above are success.
class IHWXMLImporter {
public:
    virtual ~IHWXMLImporter() = default;
    virtual int32_t Import(IHWInfoRoot* DataSet) = 0;
    virtual UnicodeString GetResultText(int32_t Code) = 0;
};

// The init sources of the database.
enum : int32_t {
    hisCompiledIn = 1,
    hisExternalFile = 2,
    hisXML = 3,
};

// The one hardware database of the process.
class IHWInfoDB : public IHWDBMessageProvider {
public:
    // ---- data sets
    // Loads from the sources in the set (3 XML, 2 file, 1 compiled-in image) in that order of
    // preference and selects the newest data set. True when a source succeeded.
    virtual bool Init(const std::set<int32_t>& Sources) = 0;
    virtual IHWInfoRoot* AddDataSet() = 0;
    virtual int16_t ReadDataSet(Platform::TStream* Stream, IHWInfoRoot* Destination) = 0;
    virtual bool DeleteDataSet(uint32_t Version) = 0;
    virtual IHWInfoRoot* GetDataSet(const uint32_t* Version) = 0;
    virtual IHWInfoRoot* GetNewestDataSetOfSource(uint32_t DataSource) = 0;
    virtual bool HasDataSet(uint32_t Version, THWInfoRootInfo* Info) = 0;
    virtual int32_t ListDataSets(TObjectsList* List) = 0;
    virtual bool SelectDataSet(uint32_t Version) = 0;
    virtual uint32_t GetActiveVersion() = 0;
    virtual uint32_t GetNewestDataSet() = 0;
    virtual IHWInfoRoot* GetActiveDataSet() = 0;
    virtual uint32_t CountDataSetsOfSource(uint32_t DataSource) = 0;
    // Imports the XML sources into a new data set; the active data set stays as it was and the clients hear
    // nothing until AfterImport. False (the database as it was, the import's messages kept) on failure.
    virtual bool ReImportXML() = 0;
    // The step after a successful re-import: the imported data set becomes the active one and the clients are told
    // once. False when no imported data set waits.
    virtual bool AfterImport() = 0;
    virtual bool PurgeXMLDataSets() = 0;
    // Adds the data set of the version from its bytes (one data set's binary32 stream), taken only when it reads
    // cleanly, is of that version and the database lacks it and is not full; the data set then carries the data
    // source. The result code of the read: bfrNoInstance (1012) when the database is full, bfrFirstError (999) or
    // more for a set that was not taken, the database then as it was, also when the read throws.
    virtual int16_t AddDataSetFromStream(Platform::TStream& Bytes, uint32_t Version, uint32_t DataSource) = 0;
    // Lets the part pictures' cache of every data set go (pictures still held live on with their holders); true.
    virtual bool ClearImageCache() = 0;

    // ---- files
    virtual bool WriteHWI(const UnicodeString& FileName, bool Compress) = 0;
    virtual bool WriteXML(const UnicodeString& FileName) = 0;
    virtual bool LoadExternal(const UnicodeString& FileName) = 0;
    virtual bool ImportArticleData(const UnicodeString& FileName) = 0;

    // ---- defines of the active data set
    virtual bool IsDefined(const UnicodeString& Name) = 0;
    virtual TKindedValue GetDefineByName(const UnicodeString& Name) = 0;
    virtual UnicodeString GetValueName(const UnicodeString& Namespace, uint32_t Value) = 0;
    virtual void DumpNamespaces(std::ostream& Out) = 0;
    void DumpNamespaces() { DumpNamespaces(std::cout); }
    // The text of the entry with the value in the named string list: the list is the namespace of defines of that
    // name, an entry's text its name after the namespace. Empty when the list has no entry of the value.
    UnicodeString GetStringListText(const UnicodeString& ListName, uint32_t Value) {
        const UnicodeString Name = GetValueName(ListName, Value);
        if (Name.empty() || Name == u"ID_UNDEFINED")
            return UnicodeString();
        const size_t Dot = Name.find(u'.');
        return Dot == UnicodeString::npos ? Name : UnicodeString(Name.substr(Dot + 1));
    }

    // ---- languages and string hashes
    virtual bool SwitchLanguage(const UnicodeString& Language) = 0;
    virtual bool HasString(uint32_t Hash) = 0;
    virtual UnicodeString GetLangString(const UnicodeString& Text) = 0;
    virtual UnicodeString GetStringByID(uint32_t Hash) = 0;
    virtual uint32_t StrToHash(const UnicodeString& Name) = 0;
    virtual UnicodeString HashToStr(uint32_t Hash) = 0;
    virtual void HashStrRegister(uint32_t Hash, const UnicodeString& Name) = 0;

    // ---- fitters, messages
    virtual bool DeleteFitter(uint32_t FitterID) = 0;
    // Appends a fitter record of the name; its id (0 when none could be made). The record with the
    // id, or null; the names of the records in their order.
    virtual uint32_t CreateFitter(const UnicodeString& Name) { return 0; }
    virtual IHWInfo* GetFitter(uint32_t FitterID) { return nullptr; }
    virtual std::vector<UnicodeString> ListFitterNames() { return {}; }
    virtual bool GetMessages(TObjectsList* List) = 0;
    virtual bool SaveMessages(const UnicodeString& FileName) = 0;
    // Appends a message of the import: "File %s %s, XML: %s" with the node's document file, the
    // text and the node's XML when a node is given, else the text.
    virtual void ReportImportWarning(const UnicodeString& Text, const Platform::TXmlNode* Node,
                                     const UnicodeString& DocumentFile = {}) = 0;

    // ---- sides and clients
    virtual IVAQLanguageProvider* AsLanguageProvider() = 0;
    virtual Bo_ns::TItemRegister* GetItemRegister() = 0;
    virtual IHWInfo* AsHWInfo() = 0;
    virtual IHWFittingProvider* AsFittingProvider() = 0;
    // The questions about the database's active data set, answered by the database itself.
    virtual IHWDBQueries* GetQueries() = 0;
    virtual void RegisterClient(IHWDBClient* Client) = 0;
    virtual int32_t UnregisterClient(IHWDBClient* Client) = 0;
    virtual void NotifyClients(uint32_t A, uint32_t B) = 0;
    virtual void NotifyClientsSecond(uint32_t A, uint32_t B) = 0;

protected:
    ~IHWInfoDB() = default;
};

// The process-wide database (null while none exists). Set by the database's constructor, cleared
// by its destruction; safe to read from any thread.
IHWInfoDB* GetHWInfoDBPtr() noexcept;
void SetHWInfoDBPtr(IHWInfoDB* Database) noexcept;

} // namespace Hwinfo_ns
