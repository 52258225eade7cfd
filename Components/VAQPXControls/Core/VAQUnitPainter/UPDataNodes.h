// Linked data nodes of the unit painter (TVaqUPDataNode) and the painter's commands client (TUPCmdsClient), which
// offers each stored command of a selectable type to its owner as a node and releases the node when the command goes.
#pragma once

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdStorage.h"

#include <deque>
#include <functional>

namespace Pxd_ns {

struct TPaintCmdListContext;

// Bits of a node's Flags.
enum : uint32_t {
    udnLinked = 0x1,
    udnOffered = 0x2,
    udnSelected = 0x4,
};

// A copy of a stored command with the link its owner attached. The base's Source is the hardware record; the node's
// own Source is the stored command it was made from, cleared when that command goes.
struct TVaqUPDataNode : TPaintCmd {
    TVaqUPDataNode(int32_t AIndex, uint32_t AFlags, const TPaintCmd& Cmd, TPaintCmd* ASource)
        : TPaintCmd(Cmd), Source(ASource), Index(AIndex), Flags(AFlags) {}
    TVaqUPDataNode(const TVaqUPDataNode&) = default;

    TPaintCmd* Source;
    void* LinkData = nullptr; // attached by the OnLinkedNodeInit handler, not owned
    int32_t Index;
    uint32_t Flags;
};

using TUPDataNodesQueu = std::deque<TVaqUPDataNode>;
// A node handler: (painter, node) -> accepted.
using TUPLinkedNodeEvent = std::function<bool(TVAQUnitPainter*, TVaqUPDataNode&)>;

// The painter's own commands client: its linked nodes, their events and the selection that a removed command
// leaves. The painter runs it under its lock.
class TUPCmdsClient : public IVAQUnitPainterCmdsClient {
public:
    explicit TUPCmdsClient(TVAQUnitPainter* Painter = nullptr) : FPainter(Painter) {}
    virtual ~TUPCmdsClient() = default;

    void ClientAttached(TVAQUnitPainter*) override {}
    void ClientDetached(TVAQUnitPainter*) override {}
    void BeginLinkedNodes(TVAQUnitPainter*) override { FCollectingNodes = true; }
    void ClearLinkedNodes(TVAQUnitPainter*) override { FLinkedNodes.clear(); }
    void EndLinkedNodes(TVAQUnitPainter*) override;
    int32_t CmdAdded(TPaintCmd* Cmd) override;
    void CmdRemoved(int32_t Index, TPaintCmd* Cmd) override;

    TUPLinkedNodeEvent OnLinkedNodeInit;
    TUPLinkedNodeEvent OnLinkedNodeFree;

    // 1 while a part view is shown.
    int32_t FViewState = 0;
    bool FCollectingNodes = false;
    uint32_t FSelectableTypes = 0;
    TUPDataNodesQueu FLinkedNodes;
    TPaintCmdPtrSet FSelection;
    // The list context in use, whose selection a removed command also leaves; may be null.
    TPaintCmdListContext* FContext = nullptr;

private:
    TVAQUnitPainter* FPainter;
};

} // namespace Pxd_ns
