// The resource files kept in a project as the model calls them: the file manager, its container of stored bytes, the
// container's file sets and content streams, and the file entries.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {
class TStream;
}

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IItemIDProviding;
class TBlockStream;
class TObjectsList;
} // namespace Bo_ns

namespace Filedb {
class IVAQFileDBManager;
}

namespace Pxd_ns {

class IPXObject;
class IPXFileManager;

// One set of stored contents inside the container.
class IPXFileSet {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The vector of content streams.
    virtual Bo_ns::IBOBaseVector* GetContent() = 0;
    // Makes every content stream compute its cached CRC; 0.
    virtual int32_t ComputeContentCRCs() = 0;

protected:
    ~IPXFileSet() = default;
};

// The stored bytes of one file.
class IPXFileRessourceStream {
public:
    virtual Bo_ns::TBlockStream* GetBlockStream() = 0;
    virtual Bo_ns::IBlockObject* AsBlockObject() = 0;
    // CRC-32 of the bytes, computed once per load.
    virtual uint32_t GetContentCRC() = 0;
    // Replace the bytes; never throw: false leaves the stream empty.
    virtual bool LoadFromFile(const UnicodeString& Path) = 0;
    virtual bool LoadFromStream(Platform::TStream* Source) = 0;

protected:
    ~IPXFileRessourceStream() = default;
};

// The container of the stored bytes, written and read as a block stream of its own.
class IPXFileRessourceContainer {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual bool WriteToStream(Platform::TStream* Stream, uint32_t WriteTime) = 0;
    virtual bool ReadFromStream(Platform::TStream* Stream) = 0;
    virtual uint32_t ComputeContainerID() = 0;
    // Fills the list (when given) with the file sets; their number.
    virtual uint32_t ListFileSets(Bo_ns::TObjectsList* List) = 0;
    virtual IPXFileSet* GetFileSet(uint32_t ID) = 0;

protected:
    ~IPXFileRessourceContainer() = default;
};

// One stored file as the user sees it.
class IPXFileRessourceInfo {
public:
    virtual IPXObject* AsPXObject() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    virtual IPXFileManager* GetFileManager() = 0;
    // Empty when no safe export path can be made.
    virtual UnicodeString GetExportFilePath() = 0;
    virtual bool LoadContentFromFile(const UnicodeString& Path) = 0;
    virtual bool LoadContentFromStream(Platform::TStream* Stream) = 0;
    virtual bool UpdateTypeAndHash() = 0;
    virtual bool LoadFromFile(const UnicodeString& Path) = 0;
    virtual bool LoadFromStream(Platform::TStream* Stream) = 0;
    virtual bool ReloadFromExportFile() = 0;
    virtual bool ExportToFile(bool CheckHash) = 0;
    virtual Bo_ns::TBlockStream* GetContentStream() = 0;
    // A stream over the stored bytes for viewers, made once and shared.
    virtual std::shared_ptr<Platform::TStream> GetStreamAdapter() = 0;
    // "Label", "FileType" and "Hash".
    virtual UnicodeString GetFileLabel() = 0;
    virtual uint32_t GetFileType() = 0;
    virtual uint32_t GetHash() = 0;

protected:
    ~IPXFileRessourceInfo() = default;
};

// What ImportFiles asks its caller about each file of the other manager.
class IPXFileImportDecision {
public:
    // Asked with the constant 2, the other manager's entry and the decision (3: use a stored file
    // of the same hash, 2: add it); false refuses the file.
    virtual bool Ask(int32_t What, IPXFileRessourceInfo* Entry, int32_t& Decision) = 0;
    // 1: files may be added.
    virtual int32_t GetMode() = 0;
    // The final decision and the entry that resulted (null: none).
    virtual void Report(int32_t What, IPXFileRessourceInfo* Entry, int32_t Decision, IPXObject* Result) = 0;

protected:
    ~IPXFileImportDecision() = default;
};

// The store of the resource files of a project.
class IPXFileManager {
public:
    virtual ~IPXFileManager() = default;
    virtual Filedb::IVAQFileDBManager* GetFileDB() = 0;
    virtual IPXObject* AsPXObject() = 0;
    virtual uint32_t EstimateContainerSize() = 0;
    virtual bool AddFile(const UnicodeString& Path, IPXFileRessourceInfo*& Entry) = 0;
    virtual bool AddFileFromStream(Platform::TStream* Stream, const UnicodeString& Label, IPXFileRessourceInfo*& Entry,
                                   std::optional<uint32_t> ID = std::nullopt) = 0;
    virtual bool DeleteFile(uint32_t ID) = 0;
    virtual void TouchContainerVersion() = 0;
    virtual uint32_t ListFileSets(Bo_ns::TObjectsList* List) = 0;
    virtual IPXFileSet* GetFileSet(uint32_t ID) = 0;
    virtual int32_t CheckFile(const UnicodeString& Path) = 0;
    virtual uint32_t DetectFileTypeOfFile(const UnicodeString& Path) = 0;
    virtual uint32_t DetectFileType(Platform::TStream* Stream) = 0;
    virtual UnicodeString GetFileExtension(uint32_t FileType) = 0;
    virtual bool WriteContainer(IPXFileRessourceContainer* Container, Platform::TStream* Stream) = 0;
    virtual bool ReadContainer(IPXFileRessourceContainer* Container, Platform::TStream* Stream) = 0;
    virtual int32_t ImportFiles(IPXFileManager* Other, IPXFileImportDecision* Decision) = 0;
    virtual IPXObject* GetFontInfo() = 0;
    // "WithContent": entries pull their exported content back in before they are written.
    virtual bool GetWithContent() = 0;
    // The folder of the export files when it was set in this run of the program; else empty.
    virtual UnicodeString GetTrustedRessourcePath() = 0;
    // ---- what the console wizard asks of the store
    // The stored files whose "Hash" is the value, in the store's order.
    virtual std::vector<IPXFileRessourceInfo*> FindFilesByHash(uint32_t Hash) { return {}; }
};

} // namespace Pxd_ns
