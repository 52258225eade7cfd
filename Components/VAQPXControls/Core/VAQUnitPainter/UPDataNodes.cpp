// The painter's commands client: nodes offered for added commands and released for removed ones.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDataNodes.h"

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPListContext.h"

namespace Pxd_ns {

void TUPCmdsClient::EndLinkedNodes(TVAQUnitPainter*) {
    for (TVaqUPDataNode& Node : FLinkedNodes)
        Node.Flags &= ~udnOffered;
    FCollectingNodes = false;
}

int32_t TUPCmdsClient::CmdAdded(TPaintCmd* Cmd) {
    if (Cmd == nullptr || (FViewState != 1 && !FCollectingNodes))
        return -1;
    if ((Cmd->IAType & FSelectableTypes) == 0)
        return -1;
    // A command offered again keeps the node it is linked to.
    const int32_t Linked = Cmd->LinkedNode;
    if (Linked >= 0 && static_cast<size_t>(Linked) < FLinkedNodes.size() && FLinkedNodes[Linked].Source == Cmd &&
        (FLinkedNodes[Linked].Flags & udnLinked) != 0)
        return Linked;
    TVaqUPDataNode Node(static_cast<int32_t>(FLinkedNodes.size()), udnLinked | udnOffered, *Cmd, Cmd);
    if (!OnLinkedNodeInit || !OnLinkedNodeInit(FPainter, Node))
        return -1;
    TVaqUPDataNode& Added = FLinkedNodes.emplace_back(Node);
    Added.LinkedNode = Added.Index;
    return Added.Index;
}

void TUPCmdsClient::CmdRemoved(int32_t Index, TPaintCmd* Cmd) {
    if (FViewState != 1 && !FCollectingNodes)
        return;
    if (Index >= 0 && static_cast<size_t>(Index) < FLinkedNodes.size()) {
        TVaqUPDataNode& Node = FLinkedNodes[Index];
        if (OnLinkedNodeFree)
            OnLinkedNodeFree(FPainter, Node);
        Node.Flags &= ~udnLinked;
        Node.LinkData = nullptr;
        // The command is about to go: a node never points at a destroyed command.
        if (Node.Source == Cmd)
            Node.Source = nullptr;
    }
    if (FContext != nullptr)
        FContext->Selection.erase(Cmd);
    FSelection.erase(Cmd);
}

} // namespace Pxd_ns
