#include "Components/VAQPXControls/Core/VAQUnitPainter/UPSelection.h"

#include "Platform/UnicodeString.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>
#include <set>

namespace Pxd_ns {

namespace {

constexpr uint32_t kUPSelDebugHeavy = 0x406;
constexpr uint32_t kUPSelEmbedPlace = 0x80000000u;

struct TUPEnableRun {
    std::vector<TUPCellAction>& Actions;
    TPaintCmdStorage& Store;
    int32_t Type;
    bool WithRelated;
    bool Enable;
    uint32_t Count = 0;
    std::set<uint32_t> Visited;

    // Sets the actions of the type whose command names the key; true when any changed.
    bool SetActionsOf(uint32_t Key, const char16_t* Format, const TUnitItemAddr& Ident) {
        bool Changed = false;
        for (TUPCellAction& Action : Actions) {
            if (Action.ActionType != Type || Action.Cmd == nullptr || UnitItemKey(Action.Cmd->PortInfo) != Key ||
                (Action.Enabled != 0) == Enable)
                continue;
            Action.Enabled = Enable ? 1 : 0;
            Changed = true;
            ++Count;
            VAQLog(kUPSelDebugHeavy, Format, UnicodeString(Enable ? u"TRUE" : u"FALSE"), Count,
                   UnicodeString::FromUtf8(CellActionTypeName(Type)), static_cast<uint16_t>(Ident.UnitID),
                   static_cast<uint16_t>(Ident.PortOrItem));
        }
        return Changed;
    }

    bool Run(const TUnitItemAddr& Ident) {
        const uint32_t Key = UnitItemKey(Ident);
        if (!Visited.insert(Key).second)
            return false;
        bool Changed =
            SetActionsOf(Key, u"Set CellAction::IsEnabled(%s) cnt(%u) actiontype(%s) unit,port(%hu,%hu) ", Ident);
        if (WithRelated) {
            auto Group = Store.GetKeyGroups().find(Key);
            if (Group != Store.GetKeyGroups().end()) {
                const std::set<uint32_t> Items = Group->second.Items;
                for (uint32_t Item : Items) {
                    const TUnitItemAddr Sub(uint16_t(Item >> 16), uint16_t(Item & 0xFFFF));
                    if (!SetActionsOf(Item,
                                      u"Set CellAction::IsEnabled(%s) cnt(%u) actiontype(%s) sub - unit,port(%hu,%hu) ",
                                      Sub))
                        continue;
                    Changed = true;
                    if (TPaintCmdsGroup* Refs = Store.FindRefGroup(Item)) {
                        const TPaintCmdPtrs Cmds = Refs->Cmds;
                        for (TPaintCmd* Cmd : Cmds)
                            Changed = Run(Cmd->PortInfo) || Changed;
                    }
                }
            }
        }
        if (TPaintCmdsGroup* Refs = Store.FindRefGroup(Key)) {
            const TPaintCmdPtrs Cmds = Refs->Cmds;
            for (TPaintCmd* Cmd : Cmds)
                Changed = Run(Cmd->RefAddr) || Changed;
        }
        return Changed;
    }
};

} // namespace

UnicodeString UPCmdMoveModeText(int32_t Mode) {
    static const char16_t* const Names[] = {u"Unknown",         u"SingleCmdMove",  u"ViewCmdMove",
                                            u"ViewEmbdCmdMove", u"BaseGrpCmdMove", u"UserGrpCmdMove"};
    if (Mode < 0 || Mode >= static_cast<int32_t>(std::size(Names)))
        return u"INVALID";
    return Names[Mode];
}

bool UPSelectInSet(TPaintCmdPtrSet& Selection, TPaintCmd* Cmd, bool Empty, bool MultiSelect) {
    const bool Found = Selection.count(Cmd) != 0;
    if (Empty) {
        const bool Changed = Found || !Selection.empty();
        Selection.clear();
        return Changed;
    }
    if (Found) {
        if (MultiSelect)
            Selection.erase(Cmd);
        return true;
    }
    if (!MultiSelect)
        Selection.clear();
    Selection.insert(Cmd);
    return true;
}

TUnitItemAddr UPSrcDraggedUnitID(const TPaintCmd& Selected, bool UseStart) {
    const TUnitItemAddr& P = Selected.PortInfo;
    const TUnitItemAddr& U = Selected.UnitAddr;
    const TUnitItemAddr& R = Selected.RefAddr;
    const bool EmbedSet = UnitItemKey(Selected.EmbedAddr) != 0;
    auto Use = [](const TUnitItemAddr& Addr, const char16_t* Format) {
        VAQLog(kUPSelDebugHeavy, Format, static_cast<uint16_t>(Addr.UnitID), static_cast<uint16_t>(Addr.PortOrItem));
        return Addr;
    };
    if ((Selected.OptionsAll & kUPSelEmbedPlace) == 0 || P.PortOrItem == 0) {
        if (P.PortOrItem == 0)
            return Use(P,
                       u"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use ident from current selected paintcommand.");
        if (!EmbedSet && UseStart)
            return Use(U, u"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use startident of current selected "
                          u"none-embed-port-paintcommand.");
        return P;
    }
    if (R.PortOrItem == 0 && !EmbedSet)
        return Use(U, u"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use startident of current selected "
                      u"embed-port-paintcommand.");
    if (R.PortOrItem != 0 && EmbedSet)
        return Use(R, u"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use ident from embed-child of current selected "
                      u"embed-port-paintcommand.");
    if (R.PortOrItem == 0 && EmbedSet) {
        const TUnitItemAddr Parent(P.DeviceID, P.UnitID, uint16_t(Selected.EmbedItem));
        VAQLog(
            kUPSelDebugHeavy,
            u"UP:GetSrcDraggedUnitID - unit(%hu) port(%hu) use ParentPort of current selected embed-port-paintcommand "
            u"insteadof ElemID.ItemID(%hu).",
            Parent.UnitID, Parent.PortOrItem, uint16_t(Selected.EmbedItem));
        return Parent;
    }
    return P;
}

bool UPSetCellActionsEnabled(std::vector<TUPCellAction>& Actions, TPaintCmdStorage& Store, int32_t Type,
                             bool WithRelated, bool Enable, const TUnitItemAddr& Ident) {
    TUPEnableRun Run{Actions, Store, Type, WithRelated, Enable, 0, {}};
    return Run.Run(Ident);
}

} // namespace Pxd_ns
