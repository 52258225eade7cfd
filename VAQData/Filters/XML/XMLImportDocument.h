// TVAQXMLImportDocumentBase: one XML file of an import set, with its include elements resolved into further documents
// of the set.
#pragma once

#include "Platform/UnicodeString.h"
#include "Platform/XmlDocument.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Bo_ns {

// What an importer gives its documents: where the files are and where error texts go.
class IVAQXMLImportDocBaseCB {
public:
    // Receives each error text of a load.
    virtual void ReportError(const UnicodeString& Text) = 0;
    // The folder of the set's files, with a trailing delimiter ("\" or "/").
    virtual UnicodeString GetBaseFolder() = 0;

protected:
    ~IVAQXMLImportDocBaseCB() = default;
};

// One XML file of an import set. The first document of a set is its root: it keeps the map of
// every document of the set by lower-case name and owns them. An importer derives its own
// document class (CreateDocument, AfterLoad) and implements the callback.
//
// Every document name is a file name relative to the base folder of the set: "\" separates
// folders like "/"; an absolute name, a ".." step or a name whose real path (links followed)
// leaves the folder is not found. When the exact name is missing, the only file of the folder whose
// name matches without regard to case is taken. Only regular files of at most 64 MiB are read, and
// includes nest at most 64 levels deep. No DTD is processed and no external entity is fetched.
class TVAQXMLImportDocumentBase {
public:
    // States of a document and answers of LoadDocument, PreloadDocument and OpenDocument.
    enum : int32_t {
        xdsNew = -1,
        xdsInitialised = 1,
        xdsNotFound = 2,
        xdsLoaded = 3,
        xdsIncludeWithoutValue = 4,
        xdsLoadFailed = 5,
        xdsPreloaded = 6,
    };
    static constexpr int32_t MaxIncludeDepth = 64;
    static constexpr int64_t MaxDocumentBytes = int64_t{64} * 1024 * 1024;

    TVAQXMLImportDocumentBase();
    virtual ~TVAQXMLImportDocumentBase();
    TVAQXMLImportDocumentBase(const TVAQXMLImportDocumentBase&) = delete;
    TVAQXMLImportDocumentBase& operator=(const TVAQXMLImportDocumentBase&) = delete;

    // Makes a document of the importer's class and registers it at the root under the name.
    virtual TVAQXMLImportDocumentBase* CreateDocument(const UnicodeString& Name);
    // Runs after a successful load.
    virtual void AfterLoad() {}
    // The deepest nesting of elements a document may have (its document element is at depth 1): far
    // above what any importer reads, far below what would strain the stack of a walk. A deeper one
    // fails to load before anything walks it; an importer's own, lower limit reports what lies between.
    virtual int32_t MaxElementDepth() const { return 10000; }
    // Drops the parsed document; a loaded document returns to state 1.
    virtual void Unload();

    // Name and callback; with a parent the document joins the parent's set, without one it becomes
    // the root of a new set and registers itself. State 1.
    void Init(const UnicodeString& Name, TVAQXMLImportDocumentBase* Parent, IVAQXMLImportDocBaseCB* Callback);
    // The document of the set registered under the name (any case), or null.
    TVAQXMLImportDocumentBase* FindDocument(const UnicodeString& Name);
    // At the root: enters the document under the lower-case name when the name is new.
    bool RegisterDocument(const UnicodeString& Name, TVAQXMLImportDocumentBase* Document);
    // Loads the file once; answers the state.
    int32_t LoadDocument();
    // Loads the document and, once, every document its "include" elements (any letter case) name;
    // 6 on success, else the code of what failed.
    int32_t PreloadDocument();
    // At the root: the document of the name preloaded and its root element; 3 on success, 2 when
    // the set has no such document, 5 without a parsed root element, else the preload's code.
    int32_t OpenDocument(const UnicodeString& Name, Platform::TXmlNode& RootElement);
    // The document element of a loaded document, else a null node.
    Platform::TXmlNode GetRootElement();
    // At the root: the documents of the set; elsewhere 1 + CountIncludes.
    int32_t CountDocuments();
    // The documents reached through this one's includes.
    int32_t CountIncludes();
    // The XML text of a node.
    static UnicodeString NodeXMLText(const Platform::TXmlNode& Node);
    // At the root: deletes every other document of the set; then every document returns to new.
    void Reset();

    const UnicodeString& GetName() const noexcept { return FName; }
    int32_t GetState() const noexcept { return FState; }
    int32_t GetIncludeCount() const noexcept { return FIncludeCount; }
    TVAQXMLImportDocumentBase* GetRoot() const noexcept { return FRoot; }
    IVAQXMLImportDocBaseCB* GetCallback() const noexcept { return FCallback; }
    Platform::TXmlDocument* GetDocument() const noexcept { return FDocument.get(); }

protected:
    // Registers a document made by CreateDocument at the root (which then owns it).
    TVAQXMLImportDocumentBase* Adopt(const UnicodeString& Name, TVAQXMLImportDocumentBase* Document);

private:
    int32_t Preload(int32_t Depth);
    // The file's path (the folder text and the name joined), resolved; false when it is not found.
    // A regular file named directly in the folder comes back open for reading in Opened (the
    // descriptor the caller reads and closes), so that its path is walked once; otherwise -1.
    bool ResolvePath(std::string& Path, UnicodeString& Shown, int& Opened) const;
    void Report(uint32_t LogCode, const UnicodeString& Text);

    UnicodeString FName;
    int32_t FState = xdsNew;
    bool FPreloaded = false;
    int32_t FIncludeCount = 0;
    IVAQXMLImportDocBaseCB* FCallback = nullptr;
    std::map<TVAQXMLImportDocumentBase*, int32_t> FIncludedBy;
    std::map<TVAQXMLImportDocumentBase*, int32_t> FIncludes;
    TVAQXMLImportDocumentBase* FRoot = nullptr;
    UnicodeString FFolder;
    std::unique_ptr<std::map<UnicodeString, TVAQXMLImportDocumentBase*>> FNames; // root only
    // Root only: the last folder text resolved and its real path, for the documents of one set.
    mutable std::string FResolvedFolder, FResolvedFolderReal;
    std::unique_ptr<Platform::TXmlDocument> FDocument;
    Platform::TXmlNode FRootElement;
};

} // namespace Bo_ns
