// Tests of the paint-command store: grouping, lookups, clearing with a commands client, the painter's linked data
// nodes, the dump of a group map, the list context, and reading under the painter's lock while commands are added.
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdStorage.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPDataNodes.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPListContext.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQUtil/VAQSync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace cmdstoragetests {

using namespace Pxd_ns;

namespace {

TPaintCmd Cmd(uint32_t kind, TUnitItemAddr port, uint32_t iaType = ipaNone) {
    TPaintCmd cmd;
    cmd.SetCmdType(kind);
    cmd.PortInfo = port;
    if (iaType != ipaNone)
        cmd.IAType = iaType;
    return cmd;
}

size_t CountIn(const TPaintCmdsGroup* group, const TPaintCmd* cmd) {
    return group == nullptr ? 0 : std::count(group->Cmds.begin(), group->Cmds.end(), cmd);
}

// Records every removal with the sizes of the groups at that moment.
class TRecordingClient : public TUPCmdsClient {
public:
    explicit TRecordingClient(TPaintCmdStorage& store) : FStore(store) {}
    void CmdRemoved(int32_t Index, TPaintCmd* C) override {
        Removed.push_back({Index, C, FStore.GetKeyGroups().size(), FStore.GetCommands().size()});
        TUPCmdsClient::CmdRemoved(Index, C);
    }
    struct TRemoval {
        int32_t Index;
        TPaintCmd* Cmd;
        size_t KeyGroups, Commands;
    };
    std::vector<TRemoval> Removed;

private:
    TPaintCmdStorage& FStore;
};

} // namespace

TEST(CmdStorage, GroupsByKeyUnitItemReferenceAndEmbedding) {
    TPaintCmdStorage store;
    TPaintCmd rect = Cmd(2, TUnitItemAddr(1, 3));
    rect.UnitAddr = TUnitItemAddr(1, 0);
    // Under another key its item goes into the key group's items; under its own it does not.
    TPaintCmd* a = store.StorePaintCmd(0x00010000, rect, true);
    EXPECT_EQ(store.GetKeyGroups().at(0x00010000).Items, std::set<uint32_t>{0x00010003});
    TPaintCmd* b = store.StorePaintCmd(0x00010003, rect, true);
    EXPECT_TRUE(store.GetKeyGroups().at(0x00010003).Items.empty());
    EXPECT_NE(a, b);
    // Zero reference and embedding: key, unit and item groups only; without indexing key and unit only.
    EXPECT_TRUE(store.GetRefGroups().empty());
    EXPECT_TRUE(store.GetEmbedGroups().empty());
    EXPECT_EQ(CountIn(store.FindUnitGroup(0x00010000), a), 1u);
    EXPECT_EQ(CountIn(store.FindItemGroup(0x00010003), b), 1u);
    TPaintCmd plain = Cmd(2, TUnitItemAddr(2, 1));
    store.StorePaintCmd(0x00020001, plain, false);
    EXPECT_EQ(store.FindItemGroup(0x00020001), nullptr);
    EXPECT_NE(store.FindUnitGroup(0), nullptr);

    // The same command twice: two copies, both in every group concerned.
    TPaintCmd linked = Cmd(18, TUnitItemAddr(3, 2));
    linked.RefAddr = TUnitItemAddr(4, 1);
    linked.EmbedAddr = TUnitItemAddr(5, 0);
    TPaintCmd* c1 = store.StorePaintCmd(0x00030002, linked, true);
    TPaintCmd* c2 = store.StorePaintCmd(0x00030002, linked, true);
    EXPECT_NE(c1, c2);
    for (TPaintCmdGroupMap* map :
         {&store.GetKeyGroups(), &store.GetItemGroups(), &store.GetRefGroups(), &store.GetEmbedGroups()}) {
        const TPaintCmdsGroup& group = map->at(0x00030002);
        EXPECT_EQ(CountIn(&group, c1) + CountIn(&group, c2), 2u);
    }
    EXPECT_EQ(store.GetItemGroups().at(0x00030002).Kind, uint32_t{ugkItem});
    EXPECT_EQ(store.GetItemGroups().at(0x00030002).Index, 2u);
    EXPECT_EQ(store.GetKeyGroups().at(0x00030002).Kind, uint32_t{ugkPlain});

    // FindRefGroup turns the group into kind 8; a missing key answers null.
    EXPECT_EQ(store.FindRefGroup(0x00030002)->Kind, uint32_t{ugkRef});
    EXPECT_EQ(store.FindRefGroup(0x00030002)->ElemID, TUnitItemAddr(3, 2));
    EXPECT_EQ(store.FindRefGroup(0x00090009), nullptr);

    // FindCmd: the first of the item group with type, reference and embedding; else the shared empty command.
    EXPECT_EQ(store.FindCmd(0x00030002, ipaConnector, linked.RefAddr, linked.EmbedAddr), c1);
    EXPECT_EQ(store.FindCmd(0x00030002, ipaConnector, TUnitItemAddr(), linked.EmbedAddr), EmptyPaintCmd());
    EXPECT_EQ(store.FindCmd(0x00030002, ipaLink, linked.RefAddr, linked.EmbedAddr), EmptyPaintCmd());
    EXPECT_EQ(store.FindCmd(0x12345678, ipaConnector, linked.RefAddr, linked.EmbedAddr), EmptyPaintCmd());
    EXPECT_EQ(EmptyPaintCmd()->IAType, uint32_t{ipaEmptyArea});
    EXPECT_EQ(EmptyPaintCmd(), EmptyPaintCmd());

    // The store's copy ran its paint-data initialisation.
    TPaintCmd net = Cmd(22, TUnitItemAddr(6, 1));
    EXPECT_EQ(store.StorePaintCmd(0x00060001, net, true)->ConnPoints.size(), 2u);
}

TEST(CmdStorage, UnitGroupsAreRenewedInPlace) {
    TPaintCmdStorage store;
    TPaintCmd cmd = Cmd(2, TUnitItemAddr(7, 1));
    cmd.UnitAddr = TUnitItemAddr(7, 0);
    TPaintCmd* stored = store.StorePaintCmd(0x00070001, cmd, false);
    store.GetOrAddGroup(store.GetUnitGroups(), 0x00050000);
    TPaintCmdsGroup& group = store.SetUnitGroup(0x00070000, nullptr);
    group.Rect = {0, 0, 240, 300};
    auto* unit = reinterpret_cast<IIOUnit*>(uintptr_t{0x1000});
    TPaintCmdsGroup& again = store.SetUnitGroup(0x00070000, unit);
    EXPECT_EQ(&again, &group);
    EXPECT_EQ(again.Kind, uint32_t{ugkUnit});
    EXPECT_EQ(again.ElemID, TUnitItemAddr(7, 0));
    EXPECT_EQ(again.Unit, unit);
    EXPECT_EQ(again.Index, 2u);
    EXPECT_EQ(again.Rect, (Platform::TRect{0, 0, 240, 300}));
    EXPECT_EQ(CountIn(&again, stored), 1u);
    EXPECT_EQ(again.Factor, 1.0);
}

TEST(CmdStorage, StoredCommandsNeverMove) {
    TPaintCmdStorage store;
    std::vector<TPaintCmd*> first;
    for (uint16_t i = 0; i < 100; ++i)
        first.push_back(store.StorePaintCmd(i, Cmd(2, TUnitItemAddr(0, i)), true));
    const TPaintCmd more = Cmd(2, TUnitItemAddr(1, 1));
    for (uint32_t i = 0; i < 100000; ++i)
        store.StorePaintCmd(0x00010001, more, false);
    for (uint16_t i = 0; i < 100; ++i) {
        EXPECT_EQ(&store.GetCommands()[i], first[i]);
        EXPECT_EQ(uint16_t{first[i]->PortInfo.PortOrItem}, i);
    }
    store.Clear();
    EXPECT_TRUE(store.GetCommands().empty());
    EXPECT_TRUE(store.GetItemGroups().empty());
}

TEST(CmdStorage, ClearAnnouncesEveryCommandLastFirstBeforeAnyGroupEmpties) {
    TPaintCmdStorage store;
    TRecordingClient client(store);
    client.FViewState = 1;
    client.FSelectableTypes = 0xFF;
    client.OnLinkedNodeInit = [](TVAQUnitPainter*, TVaqUPDataNode&) { return true; };
    store.SetClient(&client);
    std::vector<TPaintCmd*> stored;
    for (uint16_t i = 1; i <= 3; ++i)
        stored.push_back(store.StorePaintCmd(i, Cmd(2, TUnitItemAddr(0, i)), true));
    stored.push_back(store.StorePaintCmd(9, Cmd(3, TUnitItemAddr(0, 9)), true)); // not selectable: node -1
    EXPECT_EQ(stored[3]->LinkedNode, -1);
    store.StoreToolCmd(Cmd(14, TUnitItemAddr()));
    store.GetBlinkList().Cmds.push_back(stored[0]);
    client.FSelection.insert(stored[1]);
    store.Clear();
    ASSERT_EQ(client.Removed.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(client.Removed[i].Cmd, stored[3 - i]);
        EXPECT_EQ(client.Removed[i].KeyGroups, 4u);
        EXPECT_EQ(client.Removed[i].Commands, 4u);
    }
    EXPECT_EQ(client.Removed[0].Index, -1);
    EXPECT_EQ(client.Removed[3].Index, 0);
    EXPECT_TRUE(client.FSelection.empty());
    EXPECT_TRUE(store.GetBlinkList().Cmds.empty());
    EXPECT_TRUE(store.GetToolGroup().Cmds.empty());
    EXPECT_TRUE(store.GetToolCommands().empty());
    EXPECT_EQ(store.GetBlinkList().Kind, uint32_t{ugkBlink});
}

TEST(CmdStorage, LinkedNodesAreOfferedReleasedAndNeverPointAtGoneCommands) {
    TPaintCmdStorage store;
    TUPCmdsClient client;
    store.SetClient(&client);
    TPaintCmdListContext context(nullptr, nullptr, &store, nullptr);
    client.FContext = &context;
    std::vector<TVaqUPDataNode*> kept;
    int offered = 0;
    client.OnLinkedNodeInit = [&](TVAQUnitPainter*, TVaqUPDataNode& node) {
        ++offered;
        return node.IAType != ipaLink || node.PortInfo.PortOrItem != 99;
    };
    int freed = 0;
    client.OnLinkedNodeFree = [&](TVAQUnitPainter*, TVaqUPDataNode& node) {
        // The command still exists while its node is released.
        EXPECT_EQ(node.Source->PortInfo, node.PortInfo);
        ++freed;
        return true;
    };
    // Not collecting and no view: declined without asking.
    EXPECT_EQ(store.StorePaintCmd(1, Cmd(2, TUnitItemAddr(0, 1)), true)->LinkedNode, -1);
    EXPECT_EQ(offered, 0);

    client.BeginLinkedNodes(nullptr);
    client.FSelectableTypes = 127;
    EXPECT_EQ(store.StorePaintCmd(2, Cmd(22, TUnitItemAddr(0, 2)), true)->LinkedNode, -1);
    EXPECT_EQ(offered, 0);
    client.FSelectableTypes = 0xFF;
    TPaintCmd* first = store.StorePaintCmd(3, Cmd(2, TUnitItemAddr(0, 3)), true);
    EXPECT_EQ(first->LinkedNode, 0);
    EXPECT_EQ(store.StorePaintCmd(4, Cmd(2, TUnitItemAddr(0, 99)), true)->LinkedNode, -1);
    TPaintCmd* second = store.StorePaintCmd(5, Cmd(18, TUnitItemAddr(0, 5)), true);
    EXPECT_EQ(second->LinkedNode, 1);
    // Offered twice, linked once.
    EXPECT_EQ(client.CmdAdded(second), 1);
    ASSERT_EQ(client.FLinkedNodes.size(), 2u);
    const TVaqUPDataNode& node = client.FLinkedNodes[1];
    EXPECT_EQ(node.Source, second);
    EXPECT_EQ(node.Index, 1);
    EXPECT_EQ(node.LinkedNode, 1);
    EXPECT_EQ(node.Flags, udnLinked | udnOffered);
    client.EndLinkedNodes(nullptr);
    EXPECT_EQ(node.Flags, uint32_t{udnLinked});
    EXPECT_FALSE(client.FCollectingNodes);

    // A removal with an index beyond the nodes releases none but leaves both selections.
    client.FViewState = 1;
    context.Selection.insert(first);
    client.FSelection.insert(first);
    client.CmdRemoved(7, first);
    EXPECT_TRUE(context.Selection.empty());
    EXPECT_TRUE(client.FSelection.empty());
    EXPECT_EQ(freed, 0);

    client.FLinkedNodes[0].LinkData = &freed;
    store.Clear();
    EXPECT_EQ(freed, 2);
    // A handler that kept the nodes reads through them after the commands went: nothing to read (ASan sees any).
    uint32_t kinds = 0;
    for (const TVaqUPDataNode& n : client.FLinkedNodes) {
        if (n.Source != nullptr)
            kinds += n.Source->CmdType;
        EXPECT_EQ(n.Source, nullptr);
        EXPECT_EQ(n.LinkData, nullptr);
        EXPECT_EQ(n.Flags & udnLinked, 0u);
    }
    EXPECT_EQ(kinds, 0u);
    // Nodes stay until the painter clears them.
    EXPECT_EQ(client.FLinkedNodes.size(), 2u);
    client.ClearLinkedNodes(nullptr);
    EXPECT_TRUE(client.FLinkedNodes.empty());
}

TEST(CmdStorage, DumpListsGroupsInKeyOrderWithLineBreaks) {
    TPaintCmdStorage store;
    for (int i = 0; i < 12; ++i)
        store.StorePaintCmd(0x00010000, Cmd(2, TUnitItemAddr(1, 0)), false);
    for (int i = 0; i < 2; ++i)
        store.StorePaintCmd(0x00010003, Cmd(2, TUnitItemAddr(1, 3)), false);
    EXPECT_EQ(PaintCmdsMapText(store.GetKeyGroups()),
              u"DumpPaintCmdsMap - BEGIN, format: <unitd>.<itmid>:<len> ....\n1.0:12; 1.3:2; \nDumpPaintCmdsMap - END");
    vaqtest::TLogCapture log(0x406);
    DumpPaintCmdsMap(store.GetKeyGroups());
    EXPECT_EQ(log.With(u"1.0:12; 1.3:2; ").size(), 1u);

    TPaintCmdGroupMap many;
    for (uint32_t key = 1; key <= 25; ++key)
        many.try_emplace(key, ugkPlain);
    const UnicodeString text = PaintCmdsMapText(many);
    EXPECT_NE(text.find(u"0.18:0; 0.19:0; \n0.20:0; "), std::u16string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 3);
}

TEST(CmdListContext, MatrixAndOwnFormatters) {
    TPaintCmdStorage store;
    TUPCmdFormatters painterTable;
    TPaintCmdListContext context(nullptr, nullptr, &store, nullptr);
    EXPECT_EQ(context.Matrix, nullptr);
    context.CreateMatrix();
    ASSERT_NE(context.Matrix, nullptr);
    EXPECT_TRUE(context.Matrix->IsIdentity());
    context.Matrix->Scale(2, 2);
    context.CreateMatrix();
    EXPECT_TRUE(context.Matrix->IsIdentity());
    context.FreeMatrix();
    EXPECT_EQ(context.Matrix, nullptr);
    // The context's formatters are a copy, not the painter's table.
    context.Formatters.Assign(painterTable);
    painterTable.SetFlagPenColor(0x00800000, 0x1);
    EXPECT_EQ(context.Formatters.GetPen(0), 0xFF000000u);
    EXPECT_EQ(uint32_t{ulcBlinkRestart} | ulcCompatibleIdents | ulcRebuilt | ulcDiagramRect | ulcViewArea | ulcViewPos |
                  ulcZoom,
              0xFE000000u);
}

TEST(CmdListContext, MatrixOperations) {
    TUPMatrix m;
    m.Translate(10, 20);
    m.Scale(2, 3);
    // Scale acts first, then the move.
    EXPECT_EQ(m.Map(1, 1), (Platform::TPointF{12, 23}));
    TUPMatrix r;
    r.RotateAt(90, 5, 5);
    const Platform::TPointF p = r.Map(10, 5);
    EXPECT_NEAR(p.X, 5, 1e-5);
    EXPECT_NEAR(p.Y, 10, 1e-5);
    TUPMatrix inverse = m;
    ASSERT_TRUE(inverse.Invert());
    const Platform::TPointF back = inverse.Map(12, 23);
    EXPECT_NEAR(back.X, 1, 1e-6);
    EXPECT_NEAR(back.Y, 1, 1e-6);
    TUPMatrix flat;
    flat.Scale(0, 1);
    EXPECT_FALSE(flat.Invert());
    EXPECT_EQ(flat.M11, 0);
}

// The render thread reads the store under the painter's lock while the main thread adds commands under it.
TEST(CmdStorageLock, ReadersUnderThePaintersLockSeeWholeGroups) {
    vaqtest::TWatchdog watchdog;
    Vaqutil_ns::TVAQSyncObject lock(nullptr, 0);
    TPaintCmdStorage store;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) {
            Vaqutil_ns::TBAutoLock guard(&lock, 0, "reader");
            size_t count = 0;
            for (const auto& [key, group] : store.GetUnitGroups())
                for (const TPaintCmd* cmd : group.Cmds)
                    count += cmd->CmdType == 2 ? 1 : 0;
            EXPECT_EQ(count, store.GetCommands().size());
        }
    });
    for (uint16_t i = 0; i < 2000; ++i) {
        Vaqutil_ns::TBAutoLock guard(&lock, 1, "writer");
        // The painter's lock is re-entrant on its thread.
        Vaqutil_ns::TBAutoLock nested(&lock, 1, "writer nested");
        store.StorePaintCmd(i, Cmd(2, TUnitItemAddr(0, i)), true);
        if (i % 500 == 499)
            store.Clear();
    }
    done = true;
    reader.join();
}

} // namespace cmdstoragetests
