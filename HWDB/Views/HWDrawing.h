// The drawings of hardware parts: part views (THWPartView) with their paint commands (THWPaintCmd), and the data set's
// store of shared paint commands.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Views/HWMetafiles.h"
#include "Platform/Graphics.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Values/BVVector.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace Platform {
class TXmlNode;
}

namespace Vaqutil_ns {
class IVAQSyncObject;
}

namespace Hwinfo_ns {

inline constexpr TVAQClassID THWPaintCmdClassID{
    0x0AB3A465, 0xC585, 0x4B4C, {0xA2, 0x59, 0x9A, 0x2D, 0x22, 0x82, 0x2E, 0xCF}};

class THWPartView;

// Paint-command kinds that the import and the hashes treat on their own.
enum : uint32_t {
    hpcNoCmd = 0,
    hpcImage = 23,
    hpcView = 24,
    hpcMetafile = 100,
};

// The name of a paint-command kind ("Rect", "Metafile", "_NO_" for 29 to 99); "UNKNOWN" above 100.
const char16_t* PaintCmdKindName(uint32_t Kind) noexcept;

// A coordinate outside this range is reported by the import (and kept).
constexpr int32_t MaxPaintCoordinate = 100000;

// The screen resolution the cached pictures of paint commands are rendered for: the setting
// "PixelsPerInch" of the program's key "Screen", 96 when it is missing or unreasonable.
int32_t GetScreenPixelsPerInch();

class IHWPaintCmd {
public:
    virtual IHWInfo* GetHWInfo() = 0;
    // The picture of a kind-100 or kind-23 command, sized to the target rectangle (or, cached
    // without one, to the screen), or null. Cache asks for the shared bitmap and counts one use of it
    // (also for other kinds); the caller gives it back with ReleaseImageRef.
    virtual THWPictureRef GetImage(Platform::TCanvas* Graphics, bool Cache, const Platform::TRect* Target) = 0;
    // The picture record as a lock to hold while the cached bitmap is drawn; null without a record.
    virtual Vaqutil_ns::IVAQSyncObject* GetImageLock() = 0;
    virtual int32_t ReleaseImageRef() = 0;
    virtual int32_t AddImageRef() = 0;
    // Lets the cached picture go when nobody uses it; false while it is used.
    virtual bool ReleaseImage() = 0;
    virtual uint32_t GetContentHash() = 0;

protected:
    ~IHWPaintCmd() = default;
};

// One paint command: 22 fixed properties ("Command", "X1", "Y1", "X2", "Y2", "UnitID", "LinkID",
// "PortInfo", "Style", "LEDID", "Facing", "Embed", "OptionsAll", "Text", "PColor", "BColor",
// "MFName", "Porttype", "RemoteElemtype", "Condition", "MapType", "Hash"); "UnitID" and "LinkID" are
// the low and high halves of the port word "PortInfo"; "Style", "LEDID", "Facing" (bits 29-30) and
// "Embed" (bit 31) lie in the option word "OptionsAll".
class THWPaintCmd : public THWInfo, public IHWPaintCmd {
public:
    static constexpr TVAQClassID ClassID = THWPaintCmdClassID;

    explicit THWPaintCmd(IBlockObject* Parent);
    ~THWPaintCmd() override;

    // "PaintCmd".
    UnicodeString GetDisplayName() override { return u"PaintCmd"; }
    // "Values" with the fixed properties in declaration order.
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // IHWPaintCmd
    IHWInfo* GetHWInfo() override { return this; }
    THWPictureRef GetImage(Platform::TCanvas* Graphics, bool Cache, const Platform::TRect* Target) override;
    Vaqutil_ns::IVAQSyncObject* GetImageLock() override;
    int32_t ReleaseImageRef() override { return FImageRefs.fetch_sub(1) - 1; }
    int32_t AddImageRef() override { return FImageRefs.fetch_add(1) + 1; }
    bool ReleaseImage() override;
    // The CRC-32 of the upper-cased text of every field.
    uint32_t GetContentHash() override;

    // The identity hash the import stores in "Hash": kind and rectangle (kind 0 also its port and
    // embed bit); 0, logged, for a kind outside 0-19, 23 and 100.
    uint32_t CreateHash();

    uint32_t GetCommand() { return GetPropValue<uint32_t>(u"Command"); }
    uint32_t GetPortWord() const noexcept { return FPortWord; }
    uint32_t GetOptionWord() const noexcept { return FOptionWord; }
    int32_t GetImageRefs() const noexcept { return FImageRefs.load(); }

private:
    THWMetafiles* GetStore();

    uint32_t FPortWord = 0;
    uint32_t FOptionWord = 0;
    std::mutex FImageLock;
    THWPictureRef FCachedImage;
    std::atomic<IHWMetafile*> FMetafile{nullptr};
    std::atomic<int32_t> FImageRefs{0};
};

// The data set's store of paint commands: each distinct command once, its content hash as its id.
class THWPaintCmdStore : public THWDBObjectVector {
public:
    THWPaintCmdStore(IBlockObject* Parent, uint32_t ID, const char16_t* Name, uint16_t BlockFlags = 0)
        : THWDBObjectVector(&THWPaintCmdClassID, Parent, ID, Name, BlockFlags) {}

    // Takes the command in under the id, unless a command with that id is stored already (then
    // false, and the command stays where it is). The test and the insertion are one step, so moves
    // of several views at once store an equal command once.
    bool InsertUnique(uint32_t Hash, IBlockObject* Command);
    // Lets the cached pictures of the commands go, in store order; stops at the first command whose
    // picture is still used and answers false then.
    bool ReleaseImages();

private:
    std::mutex FInsertLock;
};

class IHWPartView {
public:
    virtual IHWInfo* GetHWInfo() = 0;
    virtual IHWInfo* GetHWInfo2() = 0;
    // True when the relation "HIDDEN_SUBPARTS" lists the number.
    virtual bool IsSubpartHidden(int32_t Number) = 0;
    virtual THWPartInfo* GetPartInfo() = 0;
    // The command with that id in the view's own vector (empty after the move), or null.
    virtual IHWPaintCmd* GetPaintCmd(uint32_t ID) = 0;

protected:
    ~IHWPartView() = default;
};

// One drawing of a part: its own paint commands while it is imported ("&PaintCmds", id 2), its
// relations ("&KeyValues", id 3) and the list of the content hashes of its commands in the data
// set's store ("&CmdList", id 4); values "Name", "Options", "BBoxWidth", "BBoxHeight", "Scale",
// "RemoteElemType", "ShowControls" (bit 31 of "Options") and "Hash".
class THWPartView : public THWInfo, public IHWPartView {
public:
    static constexpr TVAQClassID ClassID = THWPartViewClassID;

    explicit THWPartView(IBlockObject* Parent);
    ~THWPartView() override;

    // The "Name" text.
    UnicodeString GetDisplayName() override { return GetPropText(u"Name", nullptr, u""); }
    int16_t DoIOObject(TBlockFilter* Filter) override;
    // After loading, and before the view's block is handled by a filter, its commands move to the store.
    void UpgradeAfterRead(TBlockFilter*) override { MovePaintCmdsToDataSet(); }
    void BeforeIO(TBlockFilter*) override { MovePaintCmdsToDataSet(); }

    // IHWPartView
    IHWInfo* GetHWInfo() override { return this; }
    IHWInfo* GetHWInfo2() override { return this; }
    bool IsSubpartHidden(int32_t Number) override;
    THWPartInfo* GetPartInfo() override;
    IHWPaintCmd* GetPaintCmd(uint32_t ID) override;

    // A <DRAW> element: a new command at the end of the own vector, read from the element; problems
    // go to the database's import messages. The command is returned in every case.
    THWPaintCmd* ImportPaintCmd(const Platform::TXmlNode& Node);
    // A <RELATION> element of the view into its relations.
    void AddKeyValue(const Platform::TXmlNode& Node);
    // "O(%u)_BBW(%u)_BBH(%u)" and "_Cmd%u(%u)" per own command, upper-cased, CRC-32; kept in "Hash".
    uint32_t UpdateHash();
    // Moves the own commands into the data set's store (equal ones once) and fills the command list
    // with their content hashes; 0 when the own vector is empty.
    uint32_t MovePaintCmdsToDataSet();

    THWDBObjectVector* GetOwnPaintCmds() noexcept { return FPaintCmds; }
    Bo_ns::TBVVector<uint32_t>* GetCmdList() noexcept { return FCmdList; }
    THWRelations* GetKeyValues() noexcept { return FKeyValues; }
    uint32_t GetOptions() const noexcept { return FOptions; }

private:
    void Report(const UnicodeString& Text, const Platform::TXmlNode& Node);
    void FillPortColours(THWPaintCmd* Command);

    THWDBObjectVector* FPaintCmds;
    Bo_ns::TBVVector<uint32_t>* FCmdList;
    THWRelations* FKeyValues;
    uint32_t FOptions = 0;
};

} // namespace Hwinfo_ns
