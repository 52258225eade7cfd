// The container of the resource files' bytes: TPXFileRessourceContainer with its one file set (TPXFileSet) of content
// streams (TPXFileRessourceStream), written and read as a block stream of the file kind "VRC8".
#pragma once

#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/ResFileIntf.h"

#include <cstdint>

namespace Pxd_ns {

inline constexpr Bo_ns::TVAQClassID ClassID_TPXFileSet{
    0x77E1C227, 0x02E2, 0x489D, {0x8E, 0x78, 0xCB, 0x64, 0xAB, 0x27, 0xCE, 0xE1}};
inline constexpr Bo_ns::TVAQClassID ClassID_TPXFileRessourceStream{
    0x72730525, 0xF46A, 0x4E75, {0xB2, 0x38, 0xA6, 0x2B, 0x83, 0xD0, 0x65, 0xBB}};

// The largest file a content stream takes: the whole container's limit.
inline constexpr int64_t ResFileMaxContentSize = 73400320;

// The bytes of one stored file in a block stream child (block ID 2, "FileStream"). Not a project
// object. The CRC of the bytes is computed once per load.
class TPXFileRessourceStream : public Bo_ns::IVAQClass, public Bo_ns::TBlockObject, public IPXFileRessourceStream {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXFileRessourceStream";
    explicit TPXFileRessourceStream(Bo_ns::IBlockObject* Parent, uint32_t ID = 0);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    Bo_ns::TBlockObject* GetBlockObject() override { return this; }

    Bo_ns::TBlockStream* GetBlockStream() override { return FBytes; }
    Bo_ns::IBlockObject* AsBlockObject() override { return this; }
    uint32_t GetContentCRC() override;
    // A regular file of at most ResFileMaxContentSize bytes; false empties the stream.
    bool LoadFromFile(const UnicodeString& Path) override;
    // The whole source from its start; false empties the stream.
    bool LoadFromStream(Platform::TStream* Source) override;
    // The stored bytes in a stream of their own.
    int64_t GetContentSize();

private:
    void Empty() noexcept;

    Bo_ns::TBlockStream* FBytes; // owned as a child
    uint32_t FCRC = 0;           // 0: not computed
};

// A set of stored contents: the content vector "&Content" (block ID 2, container name "Fileset").
class TPXFileSet : public TPXObject, public IPXFileSet {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXFileSet";
    explicit TPXFileSet(Bo_ns::IBlockObject* Parent, uint32_t ID = 0);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }
    UnicodeString GetTypeTag() override { return u"FileSet"; }

    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBOBaseVector* GetContent() override { return FContent; }
    int32_t ComputeContentCRCs() override;
    // The content stream with the block ID, or null.
    TPXFileRessourceStream* FindContent(uint32_t ID);
    // The content stream with the block ID, made when there is none.
    TPXFileRessourceStream* GetOrAddContent(uint32_t ID);
    // Deletes the content stream with the block ID; false when there was none.
    bool RemoveContent(uint32_t ID);

private:
    Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject>* FContent; // owned as a child
};

// The container of the stored bytes. It makes exactly one file set, ID 0.
class TPXFileRessourceContainer : public TPXObject, public IPXFileRessourceContainer {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXFileRessourceContainer";
    // Filter flags of the container stream: the header's write time as given, CRC and wide texts.
    static constexpr uint32_t StreamFlags = 0x2006;

    explicit TPXFileRessourceContainer(Bo_ns::IBlockObject* Parent, uint32_t ID = 3);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // Before it is written the container id is computed afresh.
    void BeforeIO(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"FileContainer"; }

    IPXObject* AsPXObject() override { return this; }
    bool WriteToStream(Platform::TStream* Stream, uint32_t WriteTime) override;
    // A stream that does not read leaves the container as it was.
    bool ReadFromStream(Platform::TStream* Stream) override;
    uint32_t ComputeContainerID() override;
    uint32_t ListFileSets(Bo_ns::TObjectsList* List) override;
    IPXFileSet* GetFileSet(uint32_t ID) override;

    uint32_t GetContainerID() const noexcept { return FContainerID; }
    TPXFileSet* GetFileSet0();
    const Bo_ns::TBlockFilterVersion& GetVersion() const noexcept { return FVersion; }

private:
    bool ReadOnce(Platform::TStream* Stream);

    TPXObjectVec* FSets; // owned as a child
    uint32_t FContainerID = 0;
    Bo_ns::TBlockFilterVersion FVersion;
};

} // namespace Pxd_ns
