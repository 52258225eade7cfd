// The store of paint commands: adding, grouping, finding, clearing, and the dump of a group map.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdStorage.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

TPaintCmdStorage::TPaintCmdStorage() = default;

TPaintCmd* TPaintCmdStorage::StorePaintCmd(uint32_t Key, const TPaintCmd& Cmd, bool Indexed) {
    TPaintCmd* Stored = &FCommands.emplace_back(Cmd);
    Stored->InitPaintData();
    const uint32_t ItemKey = UnitItemKey(Stored->PortInfo);
    TPaintCmdsGroup& KeyGroup = GetOrAddGroup(FKeyGroups, Key);
    KeyGroup.Cmds.push_back(Stored);
    TPaintCmdsGroup& UnitGroup = GetOrAddGroup(FUnitGroups, UnitItemKey(Stored->UnitAddr));
    UnitGroup.Cmds.push_back(Stored);
    UnitGroup.Sorted = false; // a render pass sorts it by paint order again
    if (Key != ItemKey)
        KeyGroup.Items.insert(ItemKey);
    if (Indexed) {
        if (UnitItemKey(Stored->RefAddr) != 0)
            GetOrAddGroup(FRefGroups, ItemKey).Cmds.push_back(Stored);
        if (UnitItemKey(Stored->EmbedAddr) != 0)
            GetOrAddGroup(FEmbedGroups, ItemKey).Cmds.push_back(Stored);
        GetItemGroup(ItemKey).Cmds.push_back(Stored);
    }
    if (FClient != nullptr)
        Stored->LinkedNode = FClient->CmdAdded(Stored);
    return Stored;
}

TPaintCmd* TPaintCmdStorage::StoreToolCmd(const TPaintCmd& Cmd) {
    TPaintCmd* Stored = &FToolCommands.emplace_back(Cmd);
    FToolGroup.Cmds.push_back(Stored);
    return Stored;
}

namespace {
// Room for the commands of a typical item in one allocation: an item's group rarely lists more.
constexpr size_t GroupStartRoom = 8;
} // namespace

TPaintCmdsGroup& TPaintCmdStorage::GetOrAddGroup(TPaintCmdGroupMap& Map, uint32_t Key) {
    auto [It, Added] = Map.try_emplace(Key, ugkPlain);
    if (Added)
        It->second.Cmds.reserve(GroupStartRoom);
    return It->second;
}

TPaintCmdsGroup& TPaintCmdStorage::SetUnitGroup(uint32_t Key, IIOUnit* Unit) {
    TPaintCmdsGroup& Group = GetOrAddGroup(FUnitGroups, Key);
    Group.Kind = ugkUnit;
    Group.ElemID = TUnitItemAddr(static_cast<uint16_t>(Key >> 16), static_cast<uint16_t>(Key & 0xFFFF));
    Group.Unit = Unit;
    Group.Index = static_cast<uint32_t>(FUnitGroups.size());
    return Group;
}

TPaintCmdsGroup* TPaintCmdStorage::FindUnitGroup(uint32_t Key) {
    auto It = FUnitGroups.find(Key);
    return It != FUnitGroups.end() ? &It->second : nullptr;
}

TPaintCmdsGroup* TPaintCmdStorage::FindItemGroup(uint32_t Key) {
    auto It = FItemGroups.find(Key);
    return It != FItemGroups.end() ? &It->second : nullptr;
}

TPaintCmdsGroup& TPaintCmdStorage::GetItemGroup(uint32_t Key) {
    auto [It, Added] = FItemGroups.try_emplace(Key, ugkItem);
    if (Added) {
        It->second.Cmds.reserve(GroupStartRoom);
        It->second.Index = static_cast<uint32_t>(FItemGroups.size());
        It->second.ElemID = TUnitItemAddr(static_cast<uint16_t>(Key >> 16), static_cast<uint16_t>(Key & 0xFFFF));
    }
    return It->second;
}

TPaintCmdsGroup* TPaintCmdStorage::FindRefGroup(uint32_t Key) {
    auto It = FRefGroups.find(Key);
    if (It == FRefGroups.end())
        return nullptr;
    It->second.ElemID = TUnitItemAddr(static_cast<uint16_t>(Key >> 16), static_cast<uint16_t>(Key & 0xFFFF));
    It->second.Kind = ugkRef;
    return &It->second;
}

const TPaintCmd* TPaintCmdStorage::FindCmd(uint32_t Key, uint32_t IAType, const TUnitItemAddr& RefAddr,
                                           const TUnitItemAddr& EmbedAddr) {
    if (TPaintCmdsGroup* Group = FindItemGroup(Key))
        for (const TPaintCmd* Cmd : Group->Cmds)
            if (Cmd->IAType == IAType && Cmd->RefAddr == RefAddr && Cmd->EmbedAddr == EmbedAddr)
                return Cmd;
    return EmptyPaintCmd();
}

void TPaintCmdStorage::Clear() {
    if (FClient != nullptr)
        for (auto It = FCommands.rbegin(); It != FCommands.rend(); ++It)
            FClient->CmdRemoved(It->LinkedNode, &*It);
    FKeyGroups.clear();
    FItemGroups.clear();
    FUnitGroups.clear();
    FRefGroups.clear();
    FEmbedGroups.clear();
    FGroup16.Cmds.clear();
    FFormattedGroup.Cmds.clear();
    FBlinkList.Cmds.clear();
    FMarkedGroup.Cmds.clear();
    ClearToolCmds();
    FCommands.clear();
}

void TPaintCmdStorage::ClearToolCmds() {
    FToolGroup.Cmds.clear();
    FToolCommands.clear();
}

bool SameItemAndType(const TPaintCmd& Cmd, const TPaintCmd* Other) noexcept {
    return Other != nullptr && UnitItemKey(Cmd.PortInfo) != 0 && Cmd.PortInfo == Other->PortInfo &&
           Cmd.IAType == Other->IAType;
}

bool SameIdentity(const TPaintCmd& Cmd, const TPaintCmd* Other) noexcept {
    return Other != nullptr && Cmd.PortInfo == Other->PortInfo && Cmd.IAType == Other->IAType &&
           Cmd.RefAddr == Other->RefAddr && Cmd.EmbedAddr == Other->EmbedAddr;
}

UnicodeString PaintCmdsMapText(const TPaintCmdGroupMap& Map) {
    UnicodeString Text = u"DumpPaintCmdsMap - BEGIN, format: <unitd>.<itmid>:<len> ....\n";
    uint32_t Entry = 0;
    for (const auto& [Key, Group] : Map) {
        ++Entry;
        if (Entry % 20 == 0)
            Text += u"\n";
        Text += Platform::Format(u"%hu.%hu:%u; ", static_cast<uint16_t>(Key >> 16), static_cast<uint16_t>(Key & 0xFFFF),
                                 static_cast<uint32_t>(Group.Cmds.size()));
    }
    Text += u"\nDumpPaintCmdsMap - END";
    return Text;
}

void DumpPaintCmdsMap(const TPaintCmdGroupMap& Map) {
    VAQLog(0x406, u"%s", PaintCmdsMapText(Map));
}

} // namespace Pxd_ns
