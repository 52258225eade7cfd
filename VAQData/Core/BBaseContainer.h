// The container base of every vector and set in the data model, the edit object that labels a container, and the block
// stream.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Core/VAQMemoryStream.h"

#include <cstdint>
#include <memory>

namespace Bo_ns {

// A container is a block object in the tree with a class identity and a container name: a constant
// text that is at once the block name of each element in the files, the type argument of the
// container's class name and the label of its edit object. The name is not owned: callers pass
// texts that outlive the container (literals, or the default-name constants of the container
// classes). Only derived containers are instantiated; they answer the container interfaces.
class TBBaseContainer : public IVAQClass, public TBlockObject {
public:
    static constexpr TVAQClassID ClassID{0x776A23A8, 0xA2C0, 0x4DD2, {0xCA, 0xB0, 0x74, 0x4A, 0x19, 0x2A, 0xF4, 0x00}};

    // The block object joins the parent's child list unless block flag bit 0 is set and takes the
    // ID when it is nonzero.
    TBBaseContainer(IBlockObject* Parent, uint32_t ID, const char16_t* ContainerName, uint16_t BlockFlags);
    // For containers made by the class broker: the class identity from the class info (null
    // allowed), the ID from its parameter 0, state bit 2 when the 16-bit value of parameter 1 is
    // nonzero, the container name from parameter 2 (a pointer to a wide text, or a text the class
    // info holds).
    TBBaseContainer(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);
    ~TBBaseContainer() override;

    TBBaseContainer(const TBBaseContainer&) = delete;
    TBBaseContainer& operator=(const TBBaseContainer&) = delete;

    // The block object's class name with the container name as type argument: "TPXObjectVec<AuthGroup>";
    // a container without a name ends in "<>".
    UnicodeString GetClassName() override;
    // The container name, or null.
    const char16_t* GetContainerName() const noexcept { return FContainerName; }

private:
    const char16_t* FContainerName;
};

// The edit object that a container-like value embeds so that editors label it with the container
// name. The container is not owned.
class TVAQEditObjectIBBC : public TVAQEditObject {
public:
    explicit TVAQEditObjectIBBC(IBBaseContainer* Container) : FContainer(Container) {}
    ~TVAQEditObjectIBBC() override = default;

    // The container name (empty without a container or name).
    UnicodeString GetLabel() override;
    // A container keeps its name: the text is ignored.
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(IVAQEditObject*) override { return 0; }

    IBBaseContainer* GetContainer() const noexcept { return FContainer; }

private:
    IBBaseContainer* FContainer;
};

// A block object that carries an arbitrary byte sequence and streams it as the one value "*Stream"
// of its block. It sets state bit 3, so the binary formats give it a large block (more than 65535
// bytes). The stream is owned, never null, and lives as long as the block stream.
class TBlockStream : public IVAQClass, public TBlockObject {
public:
    static constexpr TVAQClassID ClassID{0xF8C51269, 0x02CF, 0x4A9D, {0xBB, 0x87, 0x06, 0xA0, 0xBD, 0xC1, 0x4B, 0x02}};
    // The name under which the block-object core registers the class with the class broker.
    static constexpr const char* ClassName = "Bo_ns::TBlockStream";

    // The parent's block flags are added to the given ones. The stream grows in steps of 256 bytes
    // and reports reallocations to the parent when the parent offers IVAQMemoryStreamCB.
    explicit TBlockStream(IBlockObject* Parent, uint32_t ID = 0, uint16_t BlockFlags = 0);
    ~TBlockStream() override;

    TBlockStream(const TBlockStream&) = delete;
    TBlockStream& operator=(const TBlockStream&) = delete;

    // The create function for the class broker: a block stream under the parent (the class info
    // is not used).
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);

    // The stream; the caller may read, write, resize and reposition it, the block stream keeps it.
    TVAQMemoryStream* GetStream() const noexcept { return FStream.get(); }

    // Writing streams all bytes from the first one; reading replaces the bytes with the stored ones.
    int16_t DoIOObject(TBlockFilter* Filter) override;
    // Empties the stream (the binary filters call it on a block that failed to read).
    void ClearWithoutNotify() override;
    // Copies the bytes of another block stream (both positions end at the end of the data); false
    // for a source of another class, which leaves the stream unchanged.
    bool Assign(IVAQClass* Source) override;
    // A new block stream with the same bytes, made through the class broker; owned by the caller.
    IVAQClass* Clone(uint8_t DeepCopy = 0) override;

private:
    std::unique_ptr<TVAQMemoryStream> FStream;
};

} // namespace Bo_ns
