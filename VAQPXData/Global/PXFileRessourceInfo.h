// TPXFileRessourceInfo: one resource file kept in the project as the user sees it (label, type, hash, item id), with
// its content in the manager's container and its export file.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Global/FileDB.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQUtil/VAQSync.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Pxd_ns {

inline constexpr Bo_ns::TVAQClassID ClassID_TPXFileRessourceInfo{
    0xA8625A3C, 0x8456, 0x491D, {0xAB, 0xEE, 0xAC, 0x4E, 0x9C, 0x48, 0x6E, 0x02}};

class TPXFileRessourceStream;

// The properties "FileType" and "Hash" come from the XML class of the file type
// ("FILEITEM_TYPE.GENERIC" until a type is known); "Label" is the object's own label. The entry's block ID in the file
// database is the block ID of its content stream in file set 0 of the manager's container.
class TPXFileRessourceInfo : public TPXXMLObject,
                             public IPXFileRessourceInfo,
                             public Bo_ns::IItemIDProviding,
                             public Filedb::IVAQFileDBItem {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXFileRessourceInfo";
    static constexpr const char16_t* GenericClassKey = u"FILEITEM_TYPE.GENERIC";

    explicit TPXFileRessourceInfo(Bo_ns::IBlockObject* Parent);
    ~TPXFileRessourceInfo() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- project object
    UnicodeString GetDefaultLabel() override;
    // The class's properties, then the label ("ObjectLabel").
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"File"; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }
    // Before a write with the manager's "WithContent" set, exported content is pulled back in.
    void BeforeIO(Bo_ns::TBlockFilter* Filter) override;
    // Added to the database: a fresh item id.
    void AfterAdd() override;
    // Before it is deleted: the item id goes, and the content with it.
    void Clear() override;

    // ---- item id
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // ---- IPXFileRessourceInfo
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    IPXFileManager* GetFileManager() override;
    UnicodeString GetExportFilePath() override;
    bool LoadContentFromFile(const UnicodeString& Path) override;
    bool LoadContentFromStream(Platform::TStream* Stream) override;
    bool UpdateTypeAndHash() override;
    bool LoadFromFile(const UnicodeString& Path) override;
    bool LoadFromStream(Platform::TStream* Stream) override;
    bool ReloadFromExportFile() override;
    bool ExportToFile(bool CheckHash) override;
    Bo_ns::TBlockStream* GetContentStream() override;
    std::shared_ptr<Platform::TStream> GetStreamAdapter() override;
    UnicodeString GetFileLabel() override;
    uint32_t GetFileType() override;
    uint32_t GetHash() override;

    // The content stream of the entry in file set 0, or null.
    TPXFileRessourceStream* FindContent();
    // Takes over the other entry's content (its block ID's content moves to this entry's).
    bool TakeContentOf(TPXFileRessourceInfo& Other);

    // The class selection: "FileType" selects the class; its key is the hardware database's name of the type in the
    // enumeration "FILEITEM_TYPE" (empty when the database names none), the generic class without "FileType".
    static constexpr const char16_t* ClassSelectorName = u"FileType";
    UnicodeString GetFileTypeClassKey();
    // Switches to the class of the file type, keeping the values of the properties both classes have; a type whose
    // class the hardware definitions lack keeps the class the entry has. True when the class changed.
    bool UpdateFileTypeClass();

private:
    TPXFileRessourceStream* GetOrAddContent();
    std::optional<std::string> ExportPathUtf8();

    std::unique_ptr<Bo_ns::TItemIDProvider> FProvider;
    Vaqutil_ns::TSRWLock FAdapterLock;
    std::shared_ptr<Platform::TStream> FAdapter;
};

} // namespace Pxd_ns
