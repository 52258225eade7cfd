// TPXFileManager: the store of a project's resource files: its file database of entries, the container of their
// bytes, the user font-file information; adding, checking, deleting, importing and the container stream.
#pragma once

#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Global/FileDB.h"
#include "VAQPXData/Global/ResFileCheck.h"
#include "VAQPXData/Intf/ResFileIntf.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Pxd_ns {

inline constexpr Bo_ns::TVAQClassID ClassID_TPXFileManager{
    0x669DA156, 0xDA27, 0x4814, {0x88, 0x38, 0xAC, 0x6D, 0xCE, 0xD1, 0x63, 0xC7}};

class TPXFileRessourceContainer;
class TPXFileRessourceInfo;

class TPXFileManager : public TPXXMLObject, public IPXFileManager, public Bo_ns::IItemIDProviding {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXFileManager";
    static constexpr uint32_t MaxContainerSize = ResFileMaxContainerSize;
    static constexpr uint32_t MaxContainerItems = ResFileMaxContainerItems;

    explicit TPXFileManager(Bo_ns::IBlockObject* Parent, uint32_t ID = 0);
    ~TPXFileManager() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }
    UnicodeString GetTypeTag() override { return u"FileManager"; }

    // ---- IItemIDProviding: the ids of the project's file items are those of the file database's provider.
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // ---- IPXFileManager
    Filedb::IVAQFileDBManager* GetFileDB() override;
    IPXObject* AsPXObject() override { return this; }
    uint32_t EstimateContainerSize() override;
    // Refused (false, no entry left) when the file cannot be read, fails CheckStream or would pass
    // the limits; GetLastRefusal tells the code.
    bool AddFile(const UnicodeString& Path, IPXFileRessourceInfo*& Entry) override;
    bool AddFileFromStream(Platform::TStream* Stream, const UnicodeString& Label, IPXFileRessourceInfo*& Entry,
                           std::optional<uint32_t> ID = std::nullopt) override;
    bool DeleteFile(uint32_t ID) override;
    void TouchContainerVersion() override;
    uint32_t ListFileSets(Bo_ns::TObjectsList* List) override;
    IPXFileSet* GetFileSet(uint32_t ID) override;
    // -998 for a file above MaxContainerSize (nothing read), -999 for one that cannot be read.
    int32_t CheckFile(const UnicodeString& Path) override;
    uint32_t DetectFileTypeOfFile(const UnicodeString& Path) override;
    uint32_t DetectFileType(Platform::TStream* Stream) override;
    UnicodeString GetFileExtension(uint32_t FileType) override;
    bool WriteContainer(IPXFileRessourceContainer* Container, Platform::TStream* Stream) override;
    bool ReadContainer(IPXFileRessourceContainer* Container, Platform::TStream* Stream) override;
    int32_t ImportFiles(IPXFileManager* Other, IPXFileImportDecision* Decision) override;
    IPXObject* GetFontInfo() override;
    bool GetWithContent() override { return (FFlags & 1) != 0; }
    UnicodeString GetTrustedRessourcePath() override;
    std::vector<IPXFileRessourceInfo*> FindFilesByHash(uint32_t Hash) override;

    virtual int32_t CheckStream(Platform::TStream* Stream, uint32_t FileType);

    // The file types of the scheme "RessourceFileType" in the project's item register, in its order.
    virtual std::vector<TResFileType> ListFileTypes();
    // "RessourcePath", set by the program; the path is then acted on.
    void SetRessourcePath(const UnicodeString& Path);
    UnicodeString GetRessourcePath();
    uint32_t GetContainerVersion() const noexcept { return FContainerVersion; }
    void SetWithContent(bool On) noexcept { FFlags = On ? (FFlags | 1) : (FFlags & ~1u); }
    UnicodeString GetRessourceInfoText();
    TPXFileRessourceContainer* GetContainer() noexcept { return FContainer; }
    // The code that refused the last add (1 after one that succeeded).
    int32_t GetLastRefusal() const noexcept { return FLastRefusal; }
    // The number of stored files.
    uint32_t CountFiles();
    // The result messages of the last read or refused reload that the caller shows the user; each also goes to the
    // project's list of result messages as a warning.
    const std::vector<UnicodeString>& GetResultMessages() const noexcept { return FMessages; }
    void AddResultMessage(const UnicodeString& Text);
    // Whether count and estimated size after adding Bytes in one more file stay within the limits;
    // otherwise the refusal code (-996 or -997).
    int32_t CheckLimits(uint64_t Bytes, bool NewEntry);

private:
    bool GetRessourceInfo(Bo_ns::TVAQPropertyData& Value);
    // Loads into a new entry; with an ID given, the entry takes over that ID once it loaded.
    bool AddLoaded(TPXFileRessourceInfo* Entry, const std::optional<uint32_t>& ID, IPXFileRessourceInfo*& Result);
    TPXFileRessourceInfo* NewEntry();
    void DeleteEntry(TPXFileRessourceInfo* Entry);
    // Checks what a read brought in against the limits and notes what exceeds them.
    void NoteLimitsAfterRead();

    Filedb::TVAQFileDBManager* FFileDB;    // owned as a child
    TPXFileRessourceContainer* FContainer; // owned as a child
    TPXXMLObject* FFontInfo;               // owned as a child
    Bo_ns::TBVarString2 FPath;
    UnicodeString FPathAsRead;
    bool FPathSet = false;
    uint32_t FFlags = 0;
    uint8_t FOverwriteExisting = 0;
    uint32_t FContainerVersion = 0;
    int32_t FLastRefusal = 1;
    std::vector<UnicodeString> FMessages;
};

// True when the entry's "Hash" equals the value: the list filter by which a stored picture is found
// by its CRC.
bool HasHash(IPXFileRessourceInfo* Entry, uint32_t Value);
// CRC-32 of the whole file; 0 when it cannot be read.
uint32_t Crc32OfFile(const UnicodeString& Path);
// CRC-32 of the whole stream, rewound first; 0 for none.
uint32_t Crc32OfStream(Platform::TStream* Stream);

} // namespace Pxd_ns
