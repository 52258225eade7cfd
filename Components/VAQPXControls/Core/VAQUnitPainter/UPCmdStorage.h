// The unit painter's store of paint commands (TPaintCmdStorage): the commands, owned and never moved, indexed in
// groups (TPaintCmdsGroup) by the key, unit, item, reference and embedding they belong to; the commands client
// interface (IVAQUnitPainterCmdsClient) that hears every added and removed command; the dump of a group map.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPaintCmd.h"
#include "Platform/Graphics.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>

namespace Pxd_ns {

class TVAQUnitPainter;

using TPaintCmds = std::deque<TPaintCmd>;
using TPaintCmdPtrs = std::vector<TPaintCmd*>;
using TPaintCmdPtrSet = std::set<TPaintCmd*>;

// Kinds of a group.
enum : uint32_t {
    ugkUnit = 1,
    ugkTool = 2,
    ugkPlain = 4,
    ugkRef = 8,
    ugkFixed16 = 16,
    ugkFormatted = 32,
    ugkItem = 64,
    ugkMarked = 128,
    ugkBlink = 256,
};

// Commands that belong together, by pointer into the store (not owned), in the order added.
struct TPaintCmdsGroup {
    explicit TPaintCmdsGroup(uint32_t AKind = ugkPlain) : Kind(AKind) {}

    bool Sorted = false;
    UnicodeString Name;
    uint32_t Kind;
    TPaintCmdPtrs Cmds;
    TUnitItemAddr ElemID;
    IIOUnit* Unit = nullptr; // the drawn I/O unit of a unit group, not owned
    Platform::TRect Rect;
    std::set<uint32_t> Items; // a key group's item keys that are not the group key
    double Factor = 1.0;
    uint32_t Index = 0;
};

using TPaintCmdGroupMap = std::map<uint32_t, TPaintCmdsGroup>;

// Hears every command the store adds and removes (the painter turns them into linked data nodes).
class IVAQUnitPainterCmdsClient {
public:
    virtual void ClientAttached(TVAQUnitPainter* Painter) = 0;
    virtual void ClientDetached(TVAQUnitPainter* Painter) = 0;
    virtual void BeginLinkedNodes(TVAQUnitPainter* Painter) = 0;
    virtual void ClearLinkedNodes(TVAQUnitPainter* Painter) = 0;
    virtual void EndLinkedNodes(TVAQUnitPainter* Painter) = 0;
    // The index of the node linked to the stored command, or -1.
    virtual int32_t CmdAdded(TPaintCmd* Cmd) = 0;
    // The command is about to go; Index is its LinkedNode.
    virtual void CmdRemoved(int32_t Index, TPaintCmd* Cmd) = 0;

protected:
    ~IVAQUnitPainterCmdsClient() = default;
};

// The store. Not locked itself: every operation runs under the painter's lock, taken by the caller.
class TPaintCmdStorage {
public:
    TPaintCmdStorage();
    ~TPaintCmdStorage() = default;
    TPaintCmdStorage(const TPaintCmdStorage&) = delete;
    TPaintCmdStorage& operator=(const TPaintCmdStorage&) = delete;

    // Stores a copy of the command under the key (with the item, reference and embedding groups when indexed)
    // and answers the stored copy, which stays where it is until Clear.
    TPaintCmd* StorePaintCmd(uint32_t Key, const TPaintCmd& Cmd, bool Indexed);
    // Stores a copy as a tool command, drawn over the view for one render pass.
    TPaintCmd* StoreToolCmd(const TPaintCmd& Cmd);

    TPaintCmdsGroup& GetOrAddGroup(TPaintCmdGroupMap& Map, uint32_t Key);
    TPaintCmdsGroup& SetUnitGroup(uint32_t Key, IIOUnit* Unit);
    TPaintCmdsGroup* FindUnitGroup(uint32_t Key);
    TPaintCmdsGroup* FindItemGroup(uint32_t Key);
    TPaintCmdsGroup& GetItemGroup(uint32_t Key);
    TPaintCmdsGroup* FindRefGroup(uint32_t Key);
    TPaintCmdsGroup& GetBlinkList() noexcept { return FBlinkList; }
    TPaintCmdsGroup& GetToolGroup() noexcept { return FToolGroup; }
    TPaintCmdsGroup& GetFormattedGroup() noexcept { return FFormattedGroup; }
    TPaintCmdsGroup& GetMarkedGroup() noexcept { return FMarkedGroup; }
    TPaintCmdGroupMap& GetUnitGroups() noexcept { return FUnitGroups; }
    TPaintCmdGroupMap& GetKeyGroups() noexcept { return FKeyGroups; }
    TPaintCmdGroupMap& GetEmbedGroups() noexcept { return FEmbedGroups; }
    TPaintCmdGroupMap& GetRefGroups() noexcept { return FRefGroups; }
    TPaintCmdGroupMap& GetItemGroups() noexcept { return FItemGroups; }

    // The first command of the item group with that type, reference and embedding; the shared empty command
    // (EmptyPaintCmd) when there is none.
    const TPaintCmd* FindCmd(uint32_t Key, uint32_t IAType, const TUnitItemAddr& RefAddr,
                             const TUnitItemAddr& EmbedAddr);

    // Announces every command to the client (last first), then empties every group and the commands.
    void Clear();
    void ClearToolCmds();

    void SetClient(IVAQUnitPainterCmdsClient* Client) noexcept { FClient = Client; }
    IVAQUnitPainterCmdsClient* GetClient() const noexcept { return FClient; }
    const TPaintCmds& GetCommands() const noexcept { return FCommands; }
    const TPaintCmds& GetToolCommands() const noexcept { return FToolCommands; }

private:
    TPaintCmds FCommands;
    TPaintCmds FToolCommands;
    TPaintCmdGroupMap FKeyGroups;
    TPaintCmdGroupMap FUnitGroups;
    TPaintCmdGroupMap FItemGroups;
    TPaintCmdGroupMap FRefGroups;
    TPaintCmdGroupMap FEmbedGroups;
    TPaintCmdsGroup FToolGroup{ugkTool};
    TPaintCmdsGroup FGroup16{ugkFixed16};
    TPaintCmdsGroup FFormattedGroup{ugkFormatted};
    TPaintCmdsGroup FMarkedGroup{ugkMarked};
    TPaintCmdsGroup FBlinkList{ugkBlink};
    IVAQUnitPainterCmdsClient* FClient = nullptr;
};

// Two commands of the same item and type: the other exists, this one's item key is not 0, equal items and types.
bool SameItemAndType(const TPaintCmd& Cmd, const TPaintCmd* Other) noexcept;
// Two commands of the same identity: equal item, type, reference and embedding.
bool SameIdentity(const TPaintCmd& Cmd, const TPaintCmd* Other) noexcept;

// The text that DumpPaintCmdsMap logs: the groups of the map in key order as "<unit>.<item>:<count>; ".
UnicodeString PaintCmdsMapText(const TPaintCmdGroupMap& Map);
// Logs the text at DEBUGHEAVY of the paint category (0x406).
void DumpPaintCmdsMap(const TPaintCmdGroupMap& Map);

} // namespace Pxd_ns
