// Tests of the provider-id tables, the logic and pot tables of an address space, and the allocation provider with its
// reference export.
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Passes/RefExport.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/PXProviderIDs.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace provideridtablestests {

using namespace pxtest;

// A block of logic addresses.
class TLogicBlock : public ILogicProviderID {
public:
    TLogicBlock(uint16_t Base, uint16_t Count, bool Registers = true, uint8_t Kind = 1, const char16_t* Text = u"")
        : Base(Base), Count(Count), Registers(Registers), Kind(Kind), Text(Text) {}
    IPXObject* GetOwner() override { return nullptr; }
    UnicodeString GetProviderText() override { return Text; }
    uint8_t GetLogicKind() override { return Kind; }
    uint16_t GetLogicBase() override { return Base; }
    uint16_t GetLogicCount() override { return Count; }
    bool GetLogicRegisterFlag() override { return Registers; }
    bool IsAllocated() override { return true; }
    uint16_t Base;
    uint16_t Count;
    bool Registers;
    uint8_t Kind;
    UnicodeString Text;
};

class TPotBlock : public IPotProviderID {
public:
    TPotBlock(uint16_t Base, uint16_t Count, int32_t Kind = 0, const char16_t* Name = u"")
        : Base(Base), Count(Count), Kind(Kind), Name(Name) {}
    UnicodeString GetText(bool, bool) override { return Name; }
    bool GetPotKind(int32_t& Out) override {
        Out = Kind;
        return true;
    }
    uint32_t GetPotID() override { return 0x01000000u | Base; }
    bool IsAllocated() override { return true; }
    uint16_t GetPotBase() override { return Base; }
    uint16_t GetPotCount() override { return Count; }
    uint16_t Base;
    uint16_t Count;
    int32_t Kind;
    UnicodeString Name;
};

using TTable = TPXProviderIDs<ILogicProviderID*>;

class TRecordingFilter : public TTable::IListFilter {
public:
    explicit TRecordingFilter(size_t StopAt = 0) : StopAt(StopAt) {}
    bool Test(ILogicProviderID* Element) override {
        Shown.push_back(Element);
        return Shown.size() == StopAt;
    }
    size_t StopAt;
    std::vector<ILogicProviderID*> Shown;
};

std::vector<ILogicProviderID*> Contents(TTable& Table) {
    std::vector<ILogicProviderID*> Items;
    for (uint32_t Index = 0; Index < Table.size(); ++Index)
        if (ILogicProviderID* Item = Table.at(Index))
            Items.push_back(Item);
    return Items;
}

// ---- the table template

TEST(ProviderIDTable, FilterShowsElementsUntilTestAnswersTrue) {
    TTable Table;
    TRecordingFilter Empty(1);
    EXPECT_FALSE(Table.Filter(Empty));
    EXPECT_TRUE(Empty.Shown.empty());

    TLogicBlock A(1, 1), B(2, 1), C(3, 1);
    for (ILogicProviderID* Item :
         {static_cast<ILogicProviderID*>(&A), static_cast<ILogicProviderID*>(&B), static_cast<ILogicProviderID*>(&C)})
        Table.push_back(Item);
    TRecordingFilter StopAtSecond(2);
    EXPECT_TRUE(Table.Filter(StopAtSecond));
    EXPECT_EQ(StopAtSecond.Shown, (std::vector<ILogicProviderID*>{&A, &B}));
    TRecordingFilter All;
    EXPECT_FALSE(Table.Filter(All));
    EXPECT_EQ(All.Shown.size(), 3u);
}

TEST(ProviderIDTable, DuplicatesClearSortAndAppend) {
    TTable Table;
    TLogicBlock Low(5, 1), High(30, 1), Mid(10, 1), Later(1, 1);
    Table.push_back(&High);
    Table.push_back(&High);
    EXPECT_EQ(Table.size(), 2u);
    Table.clear();
    EXPECT_EQ(Table.size(), 0u);
    EXPECT_EQ(High.GetLogicBase(), 30); // the providers are not the table's
    Table.push_back(&High);
    Table.push_back(&Low);
    Table.push_back(&Mid);
    Table.DoSort(&TLogicProviderIDs::Before);
    Table.push_back(&Later);
    EXPECT_EQ(Contents(Table), (std::vector<ILogicProviderID*>{&Low, &Mid, &High, &Later}));
}

TEST(ProviderIDTable, PositionsOutsideTheTableAreHarmless) {
    TTable Table;
    TLogicBlock A(1, 1), B(2, 1);
    Table.push_back(&A);
    Table.push_back(&B);
    vaqtest::TLogCapture Log(0x2003);
    EXPECT_EQ(Table.at(2), nullptr);
    EXPECT_EQ(Log.With(u"TPXProviderIDs<T>::at").size(), 1u);
    EXPECT_EQ(Table.erase(7), 2u); // the end, nothing removed
    EXPECT_EQ(Table.size(), 2u);
    EXPECT_EQ(Table.erase(0), 0u); // the position of the element that followed
    EXPECT_EQ(Contents(Table), (std::vector<ILogicProviderID*>{&B}));
}

TEST(ProviderIDTable, OperationsNameThemselvesInTheLock) {
    TTable Table;
    TLogicBlock A(1, 1);
    Table.push_back(&A);
    class TOwnerText : public TTable::IListFilter {
    public:
        explicit TOwnerText(TTable& Table) : Table(Table) {}
        bool Test(ILogicProviderID*) override {
            Seen = Table.GetOwnerText() != nullptr ? Table.GetOwnerText() : "";
            return false;
        }
        TTable& Table;
        std::string Seen;
    } Filter(Table);
    Table.Filter(Filter);
    EXPECT_EQ(Filter.Seen, "TPXProviderIDs<T>::Filter");
    std::string InSort;
    Table.push_back(&A);
    Table.DoSort([&](ILogicProviderID*, ILogicProviderID*) {
        InSort = Table.GetOwnerText();
        return false;
    });
    EXPECT_EQ(InSort, "TPXProviderIDs<T>::DoSort<T1>");
    EXPECT_EQ(Table.GetOwnerText(), nullptr);
}

#ifdef VAQ_LOCK_CHECKS
TEST(ProviderIDTable, ATestThatCallsItsOwnTableThrows) {
    TTable Table;
    TLogicBlock A(1, 1);
    Table.push_back(&A);
    class TCallsBack : public TTable::IListFilter {
    public:
        explicit TCallsBack(TTable& Table) : Table(Table) {}
        bool Test(ILogicProviderID* Element) override {
            Table.push_back(Element);
            return false;
        }
        TTable& Table;
    } Filter(Table);
    EXPECT_THROW(Table.Filter(Filter), Vaqutil_ns::ELockRecursion);
    EXPECT_EQ(Table.size(), 1u); // the lock was given back
}
#endif

// Eight readers walk the table with counted loops, without pause, for as long as one writer adds and removes: a
// waiting writer holds new readers back, so the readers never keep it out.
TEST(ProviderIDTable, ReadersAndAWriterShareTheTable) {
    vaqtest::TWatchdog Watchdog;
    TTable Table;
    std::vector<std::unique_ptr<TLogicBlock>> Blocks;
    for (uint16_t Index = 0; Index < 32; ++Index)
        Blocks.push_back(std::make_unique<TLogicBlock>(Index, 1));
    std::atomic<uint64_t> Seen{0};
    std::atomic<bool> WriterDone{false};
    std::vector<std::thread> Readers;
    for (int Reader = 0; Reader < 8; ++Reader)
        Readers.emplace_back([&] {
            while (!WriterDone.load()) {
                for (uint32_t Index = 0; Index < Table.size(); ++Index)
                    if (ILogicProviderID* Item = Table.at(Index))
                        Seen += Item->GetLogicBase() < 32 ? 1 : 0;
                TRecordingFilter All;
                Table.Filter(All);
            }
        });
    for (int Round = 0; Round < 20; ++Round) {
        for (auto& Block : Blocks)
            Table.push_back(Block.get());
        Table.DoSort(&TLogicProviderIDs::Before);
        while (Table.size() > 0)
            Table.erase(0);
    }
    WriterDone = true;
    for (std::thread& Reader : Readers)
        Reader.join();
    EXPECT_EQ(Table.size(), 0u);
}

// ---- the tables of an address space

TEST(LogicTables, FirstFitAroundBlocksAndExcludedAddresses) {
    TLogicProviderIDs Table(nullptr);
    TLogicBlock First(1, 3), Second(10, 2), Shifted(0x2010, 100);
    Table.RegisterAlloc(&Second);
    Table.RegisterAlloc(&First);
    Table.RegisterAlloc(&Shifted);
    struct TCase {
        uint32_t Start;
        uint16_t Count;
        uint32_t Limit;
        bool Found;
        uint32_t At;
    };
    const TCase Cases[] = {
        {1, 5, 4096, true, 4},
        {1, 7, 4096, true, 12},
        {4091, 5, 4096, false, 4091},
        {4090, 5, 4096, true, 4090},
        {0x2000, 16, 0x3000, true, 0x2000}, // the walk ignores the shifted block; the run ends before it
        {0x2008, 16, 0x3000, true, 0x2074}, // a run that would overlap it steps past it
    };
    for (const TCase& Case : Cases) {
        uint32_t Start = Case.Start;
        EXPECT_EQ(Table.FindFreeAddr(Start, Case.Count, Case.Limit, nullptr), Case.Found) << Case.Start;
        if (Case.Found) {
            EXPECT_EQ(Start, Case.At) << Case.Start;
        }
    }
    TLogicBlock Other(10, 1), Outside(20, 1);
    EXPECT_TRUE(Table.IsAllocated(&Other));
    EXPECT_FALSE(Table.IsAllocated(&Outside));

    // Excluded addresses: the gap's first address is taken, so the candidate moves past the block
    // and then over the excluded ones.
    TLogicProviderIDs Single(nullptr);
    Single.RegisterAlloc(&First);
    TAddressSet Excluded;
    Excluded.Insert(4);
    Excluded.Insert(5);
    uint32_t Start = 1;
    EXPECT_TRUE(Single.FindFreeAddr(Start, 2, 4096, &Excluded));
    EXPECT_EQ(Start, 6u);

    // Registration: once each, the first in table order for an address.
    TLogicProviderIDs Registered(nullptr);
    Registered.Register(&Second);
    Registered.Register(&Second);
    Registered.Register(&Other);
    EXPECT_EQ(Registered.size(), 2u);
    EXPECT_EQ(Registered.GetLPIDByAddr(10), &Second);
    EXPECT_EQ(Registered.GetLPIDByAddr(11), nullptr);
    Registered.Unregister(&Second);
    EXPECT_EQ(Registered.GetLPIDByAddr(10), &Other);
    Table.UnregisterAlloc(&First);
    EXPECT_EQ(Table.size(), 2u);
    // The blocks go before the registries: none may be left in them.
    Table.clear();
    Single.clear();
    Registered.clear();
}

TEST(PotTables, BlocksHoldTheirAddresses) {
    TPotProviderIDs Table(nullptr);
    TPotBlock A(1, 2), B(5, 3);
    Table.RegisterAlloc(&B);
    Table.RegisterAlloc(&A);
    // A lookup names a provider by its pot address; a block holds the addresses after it.
    EXPECT_EQ(Table.GetPPIDByAddr(1), &A);
    EXPECT_EQ(Table.GetPPIDByAddr(5), &B);
    EXPECT_EQ(Table.GetPPIDByAddr(2), nullptr);
    EXPECT_TRUE(Table.IsAllocated(&B));
    uint32_t Start = 1;
    EXPECT_TRUE(Table.FindFreeAddr(Start, 2, 512, nullptr));
    EXPECT_EQ(Start, 3u);
    Start = 1;
    EXPECT_TRUE(Table.FindFreeAddr(Start, 3, 512, nullptr));
    EXPECT_EQ(Start, 8u);
    // The blocks go before the registry: none may be left in it.
    Table.clear();
}

// ---- searches that repeat

// A table of blocks from 1 without a gap up to 7, then free runs of 2 and 5 addresses and a block based at 0x2000:
// every first-fit search from 1 answers as it does in a table that saw no search before, whichever searches ran
// before it, while a block inside the run without gaps covers the first free run, and after that block left again.
template <class TTableOf, class TBlock>
void ExpectFirstFitRepeats(const char* Space) {
    SCOPED_TRACE(Space);
    const std::pair<uint16_t, uint16_t> Layout[] = {{1, 3}, {4, 2}, {6, 1}, {9, 2}, {16, 4}, {0x2000, 8}};
    const uint16_t Counts[] = {1, 2, 3, 5, 6, 0, 40};
    const auto Fill = [&Layout](TTableOf& Table, std::vector<std::unique_ptr<TBlock>>& Blocks) {
        for (const auto& [Base, Count] : Layout) {
            Blocks.push_back(std::make_unique<TBlock>(Base, Count));
            Table.RegisterAlloc(Blocks.back().get());
        }
    };
    const auto Search = [](TTableOf& Table, uint16_t Count) {
        uint32_t Start = 1;
        const bool Found = Table.FindFreeAddr(Start, Count, 4096, nullptr);
        return std::make_pair(Found, Start);
    };
    std::vector<std::pair<bool, uint32_t>> Fresh;
    for (uint16_t Count : Counts) {
        std::vector<std::unique_ptr<TBlock>> Blocks;
        TTableOf Table(nullptr);
        Fill(Table, Blocks);
        Fresh.push_back(Search(Table, Count));
        Table.clear();
    }
    EXPECT_EQ(Fresh[0], std::make_pair(true, 7u));
    EXPECT_EQ(Fresh[2], std::make_pair(true, 11u));
    EXPECT_EQ(Fresh[4], std::make_pair(true, 20u));

    std::vector<std::unique_ptr<TBlock>> Blocks;
    TTableOf Table(nullptr);
    Fill(Table, Blocks);
    const size_t Size = std::size(Counts);
    for (int Round = 0; Round < 4; ++Round) {
        if (Round == 2) {
            TBlock Inside(2, 8); // enters inside the run without gaps and covers the first free run
            Table.RegisterAlloc(&Inside);
            EXPECT_EQ(Search(Table, 1), std::make_pair(true, 11u));
            Table.UnregisterAlloc(&Inside);
        }
        for (size_t Step = 0; Step < Size; ++Step) {
            const size_t Index = Round % 2 == 0 ? Step : Size - 1 - Step;
            EXPECT_EQ(Search(Table, Counts[Index]), Fresh[Index]) << "round " << Round << ", count " << Counts[Index];
        }
    }
    Table.clear();
}

TEST(AddressTables, FirstFitAnswersDoNotDependOnEarlierSearches) {
    ExpectFirstFitRepeats<TLogicProviderIDs, TLogicBlock>("logic");
    ExpectFirstFitRepeats<TPotProviderIDs, TPotBlock>("pot");
}

// ---- the allocation provider

class AllocProvider : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        const std::string_view Text = TConstants::GetBuiltInText();
        Consts =
            std::make_unique<TConstants>(Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
        SetConstantsTable(Consts.get());
        Root = std::make_unique<TTestProject>();
    }
    void TearDown() override {
        Root.reset();
        SetConstantsTable(nullptr);
        Consts.reset();
        PXTest::TearDown();
    }
    std::unique_ptr<TConstants> Consts;
    std::unique_ptr<TTestProject> Root;
};

TEST_F(AllocProvider, EmptySpacesAndTheirLimits) {
    TAllocProvider Provider(Root.get(), 0, 0);
    EXPECT_EQ(Provider.GetMaxLogicProviderIDs(), 4000u);
    EXPECT_EQ(Provider.GetMaxPotProviderIDs(), 512u);
    EXPECT_TRUE(Provider.CanAllocLogicProviderIDs(30, 1));
    EXPECT_TRUE(Provider.CanAllocLogicProviderIDs(30, 133));
    EXPECT_FALSE(Provider.CanAllocLogicProviderIDs(30, 134));
    EXPECT_TRUE(Provider.CanAllocLogicProviderIDs(30, 0));
    EXPECT_TRUE(Provider.CanAllocLogicProviderIDs(0, 0xFFFFFFFF)); // answered at once
    EXPECT_TRUE(Provider.CanAllocPotProviderIDs(2, 255));
    EXPECT_FALSE(Provider.CanAllocPotProviderIDs(2, 256));
    EXPECT_EQ(Provider.GetProject(), static_cast<IPXProject*>(Root.get()));
    EXPECT_EQ(Provider.GetLogicAllocIDs()->GetProject(), static_cast<IPXProject*>(Root.get()));

    // Blocks taken leave less room; a shifted block takes none.
    TLogicBlock Taken(1, 30), Shifted(0x2010, 30);
    Provider.GetLogicAllocIDs()->RegisterAlloc(&Taken);
    Provider.GetLogicAllocIDs()->RegisterAlloc(&Shifted);
    EXPECT_TRUE(Provider.CanAllocLogicProviderIDs(30, 132));
    EXPECT_FALSE(Provider.CanAllocLogicProviderIDs(30, 133));
    Provider.GetLogicAllocIDs()->UnregisterAlloc(&Taken);
    Provider.GetLogicAllocIDs()->UnregisterAlloc(&Shifted);
}

TEST_F(AllocProvider, SwitchesAndLogLines) {
    vaqtest::TLogCapture Log(0x2005);
    {
        TAllocProvider Provider(Root.get(), 0, 0);
        EXPECT_FALSE(Provider.IsShiftLogicIDsOnRead());
        EXPECT_FALSE(Provider.IsShiftPotIDsOnRead());
        Provider.SetShiftLogicIDsOnRead(true);
        EXPECT_TRUE(Provider.IsShiftLogicIDsOnRead());
        EXPECT_FALSE(Provider.IsShiftPotIDsOnRead());
        Provider.SetShiftPotIDsOnRead(true);
        Provider.SetShiftLogicIDsOnRead(false);
        EXPECT_FALSE(Provider.IsShiftLogicIDsOnRead());
        EXPECT_TRUE(Provider.IsShiftPotIDsOnRead());
        const UnicodeString Address =
            Platform::Format(u"%p", static_cast<const void*>(static_cast<IAllocProvider*>(&Provider)));
        EXPECT_EQ(Log.With(u"IAllocProvider(" + Address + u")").size(), 1u);
    }
    EXPECT_EQ(Log.With(u"~IAllocProvider(").size(), 1u);
}

TEST_F(AllocProvider, DatabaseConstantSetsTheLogicSpaceOnce) {
    HWDB.Defines[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = TKindedValue{5000, 4};
    TAllocProvider Provider(Root.get(), 0, 0);
    HWDB.Defines.clear();
    EXPECT_EQ(Provider.GetMaxLogicProviderIDs(), 5000u);
    EXPECT_TRUE(Provider.CanAllocLogicProviderIDs(30, 166));
}

TEST_F(AllocProvider, ExportListsProvidersInAddressOrder) {
    TAllocProvider Provider(Root.get(), 0, 0);
    // The export writes its file when it goes: keep it out of the working folder.
    const UnicodeString FileName = UnicodeString::FromUtf8(::testing::TempDir() + "provider-refs-export.txt");
    {
        TBlockFilterRefExport Export(FileName);
        Provider.ExportProviderRefs(u"Global", Export);
        EXPECT_EQ(Export.GetItemCount(), 0u);
    }
    TLogicBlock High(0x20, 1, true, 1, u"Second"), Low(0x10, 1, true, 2, u"First");
    TPotBlock Pot(3, 1, 3, u"Pot");
    Provider.GetLogicProviderIDs()->Register(&High);
    Provider.GetLogicProviderIDs()->Register(&Low);
    Provider.GetPotProviderIDs()->Register(&Pot);
    TBlockFilterRefExport Export(FileName);
    Provider.ExportProviderRefs(u"Global", Export);
    const std::string Text = Export.MakeListing().ToUtf8();
    const size_t LogicSection = Text.find("[Global.LogicProviders]");
    const size_t PotSection = Text.find("[Global.PotProviders]");
    ASSERT_NE(LogicSection, std::string::npos) << Text;
    ASSERT_NE(PotSection, std::string::npos) << Text;
    EXPECT_LT(LogicSection, PotSection);
    // The export writes entry names in upper case.
    const size_t First = Text.find("0X000F");
    const size_t Second = Text.find("0X001F");
    ASSERT_NE(First, std::string::npos) << Text;
    ASSERT_NE(Second, std::string::npos) << Text;
    EXPECT_LT(First, Second);
    EXPECT_NE(Text.find("Name:First"), std::string::npos) << Text;
    EXPECT_NE(Text.find("0X00000003"), std::string::npos) << Text;
    EXPECT_NE(Text.find("Type: Channel Name:Pot"), std::string::npos) << Text;
    Provider.GetLogicProviderIDs()->clear();
    Provider.GetPotProviderIDs()->clear();
}

} // namespace provideridtablestests
