// Tests of the hardware database from several threads: the hash register, the namespace index, the cached data-set
// root, messages and clients.
#include "HWDB/tests/HWDBTestSupport.h"

#include "HWDB/Records/HWChangeMessage.h"
#include "HWDB/Records/HWRelations.h"
#include "TestSupport/TestWatchdog.h"

#include <atomic>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace concurrencytests {

using namespace hwdbtest;

namespace {

class TCountingClient : public IHWDBClient {
public:
    void HWDBChanged(uint32_t, uint32_t) override { calls.fetch_add(1); }
    void HWDBNotify2(uint32_t, uint32_t) override {}
    std::atomic<int> calls{0};
};

constexpr int Threads = 4;
constexpr int Rounds = 200;

} // namespace

TEST_F(THWDBTest, ThreadsShareTheRegisterTheIndexAndTheRoot) {
    vaqtest::TWatchdog watchdog;
    THWInfoRoot* root = AddSet(1);
    ASSERT_TRUE(db->SelectDataSet(1));
    root->AddDefine(u"Mode", u"Fast", 2);
    root->GetConsts()->RebuildNamespaces();
    THWChangeMessage loose(nullptr);
    TCountingClient clients[Threads];
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < Rounds; ++i) {
                const UnicodeString name = UnicodeString::FromUtf8("Name_" + std::to_string(i % 50));
                if (db->StrToHash(name) != HWStringHash(name))
                    wrong.fetch_add(1);
                db->HashToStr(HWStringHash(name));
                // Lookups of unknown namespaces enter them into the index.
                root->GetConsts()->GetValueName(UnicodeString::FromUtf8("NS" + std::to_string(i % 7)), 1);
                if (root->GetConsts()->GetValueName(u"mode", 2) != u"MODE.FAST")
                    wrong.fetch_add(1);
                if (loose.GetDSRoot() != root)
                    wrong.fetch_add(1);
                db->ReportImportWarning(u"warning", nullptr);
                if (i == 0)
                    db->RegisterClient(&clients[t]);
                db->NotifyClients(1, 1);
            }
        });
    }
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(wrong.load(), 0);
    Bo_ns::TObjectsList messages;
    db->GetMessages(&messages);
    EXPECT_EQ(messages.size(), static_cast<size_t>(Threads * Rounds));
    for (auto& c : clients) {
        EXPECT_GT(c.calls.load(), 0);
        db->UnregisterClient(&c);
    }
}

TEST_F(THWDBTest, ThreadsLookUpRelationsWhileTheIndexCopyIsMade) {
    vaqtest::TWatchdog watchdog;
    THWInfoRoot* root = AddSet(1);
    THWRelations* table = root->GetRelations();
    for (int k = 0; k < 100; ++k)
        table->AddTerms(UnicodeString::FromUtf8("TYPE" + std::to_string(k)), u"", u"PEER");
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                const int k = (i * 7 + t) % 150;
                const bool known = k < 100;
                if (table->HasKeyTerm(UnicodeString::FromUtf8("type" + std::to_string(k)), u"peer") != known)
                    wrong.fetch_add(1);
            }
        });
    }
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace concurrencytests
