// The rows of the IDs view: range rows with their gap rows, the texts of every list, the audio trees' children, the
// audio filter's direction and its refusal to feed the register it walks, and the relocation's checks.
#include "Plexor/EditorFrames/Core/IDsViewRows.h"
#include "TestSupport/AudioSourceWorld.h"
#include "VAQPXData/Ids/ProviderIDTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace idsviewrowstests {

using namespace Editorframes_ns;
using astest::TProject;

namespace {

class TLogicProvider : public Bo_ns::IVAQClass, public Pxd_ns::ILogicProviderID {
public:
    TLogicProvider(Pxd_ns::IBaseDevice* Device, uint16_t Base, uint16_t Count)
        : IVAQClass(&ClassID), Device(Device), Base(Base), Count(Count) {}
    static inline const Bo_ns::TVAQClassID ClassID{};
    Pxd_ns::IPXObject* GetOwner() override { return nullptr; }
    UnicodeString GetProviderText() override { return u"Logic"; }
    uint16_t GetLogicBase() override { return Base; }
    uint16_t GetLogicOffset() override { return Offset; }
    uint16_t GetLogicCount() override { return Count; }
    uint32_t GetLogicID() override { return 0xAB000000u | GetAddress(); }
    Pxd_ns::IBaseDevice* GetDevice() override { return Device; }
    void SetBase(uint16_t NewBase, bool, bool) override {
        Base = NewBase;
        ++Moves;
    }
    Pxd_ns::IBaseDevice* Device;
    uint16_t Base, Count, Offset = 0;
    int Moves = 0;
};

class TPotProvider : public Pxd_ns::IPotProviderID {
public:
    TPotProvider(uint16_t Base, uint16_t Count) : Base(Base), Count(Count) {}
    uint16_t GetPotBase() override { return Base; }
    uint16_t GetPotCount() override { return Count; }
    uint16_t GetOffset() override { return 2; }
    uint32_t GetPotID() override { return 0x0100002Au; }
    uint16_t Base, Count;
};

// A device whose own allocation provider holds the logic blocks.
class TLogicDevice : public astest::TDevice {
public:
    TLogicDevice(Pxd_ns::IPXProject* Project, uint32_t Limit)
        : TDevice(Project, 3, u"Desk"), Limit(Limit), Blocks(nullptr) {}
    ~TLogicDevice() override { Blocks.clear(); }
    Pxd_ns::IAllocProvider* GetAllocProvider() override { return this; }
    Pxd_ns::TLogicProviderIDs* GetLogicAllocIDs() override { return &Blocks; }
    uint32_t GetMaxLogicProviderIDs() override { return Limit; }
    uint32_t Limit;
    Pxd_ns::TLogicProviderIDs Blocks;
};

std::vector<std::vector<UnicodeString>> Texts(const TTreeRows& Rows, size_t Columns) {
    std::vector<std::vector<UnicodeString>> Result;
    for (const TTreeText& Row : Rows)
        Result.emplace_back(Row.Text.begin(), Row.Text.begin() + static_cast<std::ptrdiff_t>(Columns));
    return Result;
}

struct IDsViewRows : pxtest::PXTest {};

} // namespace

TEST_F(IDsViewRows, RangeRowsGetAGapRowOnlyBeforeAHoleOfMoreThanOneId) {
    struct TRange {
        uint16_t Base, Count;
    };
    struct TCase {
        std::vector<TRange> Ranges;
        std::vector<std::vector<UnicodeString>> Rows;
    };
    const UnicodeString Gap = u"-- not used --";
    const TCase cases[] = {
        {{{1, 3}, {10, 1}}, {{u"1", u"3"}, {u"4", u"6"}, {u"10", u"1"}}},
        {{{1, 3}, {5, 1}}, {{u"1", u"3"}, {u"5", u"1"}}},
        {{{3, 1}}, {{u"1", u"2"}, {u"3", u"1"}}},
        {{{2, 1}}, {{u"2", u"1"}}},
        // Overlaps are not marked: the expected base falls back behind the inner range.
        {{{1, 10}, {5, 2}, {9, 1}}, {{u"1", u"10"}, {u"5", u"2"}, {u"7", u"2"}, {u"9", u"1"}}},
        {{{0xFFFF, 0xFFFF}}, {{u"1", u"65534"}, {u"65535", u"65535"}}},
    };
    for (const TCase& test : cases) {
        TProject project;
        astest::TDevice& device = project.AddDevice(1, u"Desk");
        std::vector<std::unique_ptr<TLogicProvider>> providers;
        TLogicList list;
        for (const TRange& range : test.Ranges) {
            providers.push_back(std::make_unique<TLogicProvider>(&device, range.Base, range.Count));
            list.push_back(providers.back().get());
        }
        TTreeRows rows;
        TFilterDevLIDRanges filter(rows);
        EXPECT_FALSE(list.Filter(filter));
        std::vector<std::vector<UnicodeString>> got;
        for (const TTreeText& row : rows) {
            got.push_back({row.Text[2], row.Text[3]});
            EXPECT_EQ(row.Text[0], u"Desk");
            // Only a range's own row points at its provider.
            EXPECT_EQ(row.Text[1] == Gap, row.Provider == nullptr);
        }
        EXPECT_EQ(got, test.Rows) << test.Ranges.size();
    }
}

TEST_F(IDsViewRows, AFullSpaceOfOneIdRangesAndAnUnknownKindListWithoutGaps) {
    TProject project;
    astest::TDevice& device = project.AddDevice(1, u"Desk");
    std::vector<std::unique_ptr<TLogicProvider>> providers;
    TLogicList list;
    for (uint32_t base = 1; base <= 0xFFFF; ++base) {
        providers.push_back(std::make_unique<TLogicProvider>(&device, static_cast<uint16_t>(base), 1));
        list.push_back(providers.back().get());
    }
    TTreeRows ranges;
    TFilterDevLIDRanges rangeFilter(ranges);
    WalkReleased(list, rangeFilter);
    EXPECT_EQ(ranges.size(), 0xFFFFu);
    EXPECT_EQ(ranges.back().Text[2], u"65535");

    struct TOddKind : TLogicProvider {
        using TLogicProvider::TLogicProvider;
        uint8_t GetLogicKind() override { return 255; }
    } odd(&device, 3, 1);
    TLogicList single;
    single.push_back(&odd);
    TTreeRows oddRows;
    TFilterDevLIDs oddFilter(oddRows);
    WalkReleased(single, oddFilter);
    ASSERT_EQ(oddRows.size(), 1u);
    EXPECT_EQ(oddRows[0].Text[4], u"3");
}

TEST_F(IDsViewRows, AFilterThatAsksTheWalkedListSeesEveryElementOutsideItsLock) {
    // A provider's texts look the provider up in the registry that is being walked.
    struct TAsking : TLogicList::IListFilter {
        TLogicList* List = nullptr;
        std::vector<uint32_t> Sizes;
        bool Test(Pxd_ns::ILogicProviderID*) override {
            Sizes.push_back(List->size());
            return false;
        }
    } asking;
    TLogicProvider first(nullptr, 1, 1), second(nullptr, 5, 1);
    TLogicList list;
    list.push_back(&first);
    list.push_back(&second);
    asking.List = &list;
    WalkReleased(list, asking);
    EXPECT_EQ(asking.Sizes, (std::vector<uint32_t>{2, 2}));
}

TEST_F(IDsViewRows, GlobalAndPotRangesAndEveryIdRowHaveTheirTexts) {
    TProject project;
    astest::TDevice& device = project.AddDevice(1, u"Desk");
    TLogicProvider logic(&device, 0x20, 4);
    logic.Offset = 1;
    TLogicList logics;
    logics.push_back(&logic);

    TTreeRows globalRanges, globalIDs, deviceIDs;
    TFilterGLobalLPIDRanges globalRangeFilter(globalRanges);
    TFilterGLobalLIDs globalIDFilter(globalIDs);
    TFilterDevLIDs deviceIDFilter(deviceIDs);
    logics.Filter(globalRangeFilter);
    logics.Filter(globalIDFilter);
    logics.Filter(deviceIDFilter);
    ASSERT_EQ(globalRanges.size(), 2u);
    EXPECT_EQ(globalRanges[0].Text[0], u"(global)");
    EXPECT_EQ(globalRanges[0].Text[1], u"-- not used --");
    EXPECT_EQ(globalRanges[1].Provider, nullptr);
    ASSERT_EQ(globalIDs.size(), 1u);
    EXPECT_EQ(Texts(globalIDs, 6)[0],
              (std::vector<UnicodeString>{u"(global)", globalIDs[0].Text[1], u"32", u"1", u"33", u"33"}));
    ASSERT_EQ(deviceIDs.size(), 1u);
    EXPECT_EQ(deviceIDs[0].Text[0], u"Desk");
    EXPECT_EQ(deviceIDs[0].Text[5], u"AB000021");
    EXPECT_EQ(deviceIDs[0].Text[6], u"Logic");
    EXPECT_EQ(deviceIDs[0].Provider, nullptr);

    TPotProvider first(1, 2), second(8, 3);
    TPotList pots;
    pots.push_back(&first);
    pots.push_back(&second);
    TTreeRows potRanges, potIDs;
    TFilterDevPPIDRanges potRangeFilter(potRanges);
    TFilterDevPIDs potIDFilter(potIDs);
    pots.Filter(potRangeFilter);
    pots.Filter(potIDFilter);
    ASSERT_EQ(potRanges.size(), 3u);
    EXPECT_EQ(Texts(potRanges, 4)[1], (std::vector<UnicodeString>{u"", u"---", u"3", u"5"}));
    ASSERT_EQ(potIDs.size(), 2u);
    EXPECT_EQ(potIDs[1].Text[2], u"8");
    EXPECT_EQ(potIDs[1].Text[3], u"2");
    EXPECT_EQ(potIDs[1].Text[4], u"10");
    EXPECT_EQ(potIDs[1].Text[5], u"0x0100002a");
}

TEST_F(IDsViewRows, AudioTreesShowProvidersByDirectionAndChildrenByFormat) {
    TProject project;
    astest::TDevice& device = project.AddDevice(2, u"Desk");
    astest::TProvider& stereo = device.AddProvider(16, 1);
    astest::TProvider& mono = device.AddProvider(16, 0);
    astest::TProvider& range = device.AddProvider(16, 3, 5);
    astest::TProvider& sink = device.AddProvider(16, 0, 1, nullptr, true);
    EXPECT_EQ(AudioIDChildCount(&stereo), 2u);
    EXPECT_EQ(AudioIDChildCount(&mono), 0u);
    EXPECT_EQ(AudioIDChildCount(&range), 5u);

    TAudioList sources, sinks;
    TFilterDevAPIDRanges sourceFilter(sources, 0), sinkFilter(sinks, 1);
    sourceFilter.Walk(device.Register);
    sinkFilter.Walk(device.Register);
    EXPECT_EQ(sources.size(), 3u);
    ASSERT_EQ(sinks.size(), 1u);
    EXPECT_EQ(sinks.at(0), &sink);
    // Feeding the walked register would wait on its own lock: refused.
    TFilterDevAPIDRanges self(device.Register, 0);
    EXPECT_THROW(self.Walk(device.Register), Platform::Exception);
    EXPECT_EQ(device.Register.size(), 4u);

    const TTreeText root = AudioIDRow(&project, &stereo, -1);
    EXPECT_EQ(root.Text[0], u"Desk");
    EXPECT_EQ(root.Text[2].size(), 8u);
    EXPECT_EQ(AudioIDRow(&project, nullptr, -1).Text[1], u"---");
    EXPECT_EQ(AudioIDRow(&project, &stereo, 1).Text[2], root.Text[2].substr(0, 7) + u"1");

    Pxd_ns::TAPIDRangeNodeData unknown{nullptr, 0, 0x10, 7, {}};
    EXPECT_EQ(Texts(TTreeRows{AudioRangeRow(unknown)}, 4)[0],
              (std::vector<UnicodeString>{u"(unknown)", u"---", u"00000010", u"7"}));
}

TEST_F(IDsViewRows, RelocationChecksTheAnswerAndTheFreeSpace) {
    TProject project;
    TLogicDevice device(&project, 0x100);
    TLogicProvider moved(&device, 0x10, 4), other(&device, 0x40, 0x10);
    device.Blocks.RegisterAlloc(&moved);
    device.Blocks.RegisterAlloc(&other);
    struct TCase {
        const char16_t* Answer;
        TRelocateResult Result;
        uint16_t Base;
    };
    const TCase cases[] = {
        {u"0", TRelocateResult::OutOfRange, 0x10},   {u"256", TRelocateResult::OutOfRange, 0x10},
        {u"abc", TRelocateResult::OutOfRange, 0x10}, {u"-1", TRelocateResult::OutOfRange, 0x10},
        {u"", TRelocateResult::OutOfRange, 0x10},    {u"99999999999", TRelocateResult::OutOfRange, 0x10},
        {u"253", TRelocateResult::InUse, 0x10},      {u"0x10", TRelocateResult::Moved, 0x14},
        {u"65", TRelocateResult::Moved, 0x50},
    };
    for (const TCase& test : cases) {
        moved.Base = 0x10;
        UnicodeString prompt;
        const TRelocateResult result = RelocateLogicProvider(
            &moved, [&](const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value) {
                EXPECT_EQ(Caption, u"Change LogicProvider Address");
                EXPECT_EQ(Value, u"16");
                prompt = Prompt;
                Value = test.Answer;
                return true;
            });
        EXPECT_EQ(result, test.Result) << int(test.Result);
        EXPECT_EQ(moved.Base, test.Base) << int(test.Result);
        EXPECT_NE(prompt.find(u"Range = 4 Current Base = 16 dec (10 hex)"), UnicodeString::npos);
    }
    EXPECT_EQ(RelocateMessage(TRelocateResult::OutOfRange), u"Address is out of Range!");
    EXPECT_EQ(RelocateMessage(TRelocateResult::InUse), u"Address already in use!");
    EXPECT_EQ(RelocateAnswerValue(std::u16string(65536, u'7')), -1);

    // Cancelled, and a provider without a device: nothing asked or moved.
    const int moves = moved.Moves;
    EXPECT_EQ(
        RelocateLogicProvider(&moved, [](const UnicodeString&, const UnicodeString&, UnicodeString&) { return false; }),
        TRelocateResult::Cancelled);
    TLogicProvider global(nullptr, 5, 1);
    EXPECT_EQ(RelocateLogicProvider(&global, {}), TRelocateResult::NotDevice);
    EXPECT_EQ(RelocateMessage(TRelocateResult::NotDevice), u"This is not a device logic!");
    EXPECT_EQ(moved.Moves, moves);
    device.Blocks.UnregisterAlloc(&moved);
    device.Blocks.UnregisterAlloc(&other);
}

} // namespace idsviewrowstests
