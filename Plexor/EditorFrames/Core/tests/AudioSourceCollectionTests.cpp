// What the audio source tree reads of the project: id counts per provider, sources by type and mixer, the units'
// inputs, the device collection, and the node records' life in the tree's node store.
#include "Plexor/EditorFrames/Core/ASNodeData.h"
#include "Plexor/EditorFrames/Core/AudioSourceCollection.h"
#include "Plexor/EditorFrames/Core/VSTNodeDataHlpr.h"
#include "TestSupport/AudioSourceWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

namespace audiosourcecollectiontests {

using namespace Editorframes_ns;
using astest::TDevice;
using astest::TProject;

namespace {

std::vector<uint32_t> Values(const std::vector<std::unique_ptr<Pxd_ns::TAudioID>>& Sources) {
    std::vector<uint32_t> Result;
    for (const auto& Source : Sources)
        Result.push_back(Source->GetValue());
    return Result;
}

struct AudioSourceCollection : pxtest::PXTest {};

} // namespace

TEST_F(AudioSourceCollection, AProviderHandsOutIdsByItsFormatAndARangeStaysInTheAddressSpace) {
    TProject project;
    TDevice& device = project.AddDevice(1, u"Console");
    struct TCase {
        uint32_t Format, Size, Addr, Count;
    };
    const TCase cases[] = {
        {0, 1, 0x10, 1}, {1, 1, 0x10, 2},       {2, 1, 0x10, 6},         {3, 4, 0x10, 4},
        {3, 0, 0x10, 0}, {3, 65535, 0, 0x8000}, {3, 300, 0x7F00, 0x100},
    };
    for (const TCase& test : cases) {
        astest::TProvider provider(device, nullptr, 16, test.Format, test.Addr, test.Size, false);
        EXPECT_EQ(ASProviderIDCount(provider), test.Count) << test.Format << " " << test.Size;
    }
}

TEST_F(AudioSourceCollection, SourcesAreCollectedByTypeAndMixerWithoutHiddenRanges) {
    TProject project;
    TDevice& device = project.AddDevice(3, u"Console");
    device.AddMixer(1, u"A");
    device.AddMixer(2, u"B");
    astest::TSource& busA = device.AddSource(1);
    astest::TSource& busB = device.AddSource(2);
    device.AddProvider(2, 1, 1, &busA);                      // stereo: two ids
    device.AddProvider(2, 0, 1, &busB);                      // another mixer's
    device.AddProvider(2, 0).Hidden = true;                  // hidden
    device.AddProvider(3, 0, 1, &busA);                      // another type
    astest::TProvider& short_ = device.AddProvider(2, 3, 5); // a range that gives only two
    short_.Gives = 2;
    std::vector<std::unique_ptr<Pxd_ns::TAudioID>> any, mixerA, mixer254;
    EXPECT_EQ(CollectSources(device, 2, ASAnyMixer, any), 5u);
    EXPECT_EQ(CollectSources(device, 2, 1, mixerA), 4u);
    EXPECT_EQ(CollectSources(device, 2, 254, mixer254), 2u); // only the range of no mixer
    EXPECT_EQ(Values(mixerA), (std::vector<uint32_t>{0x03000010, 0x03000011, 0x03000015, 0x03000016}));
    // The copies are silent and carry their provider's type.
    EXPECT_TRUE(any.front()->HasFlags(Pxd_ns::AudioIDBits::FlagSilent));
    EXPECT_EQ(any.front()->GetType(), 2);
    std::vector<std::unique_ptr<Pxd_ns::TAudioID>> none;
    EXPECT_EQ(CollectSources(device, 13, ASAnyMixer, none), 0u);
}

// A mixer's object whose mixer side lies elsewhere in the object than a plain source's.
struct TPaddedSource : std::array<uint64_t, 3>, astest::TSource {
    TPaddedSource(Bo_ns::IBlockObject* Parent, uint8_t Mixer)
        : std::array<uint64_t, 3>{}, astest::TSource(Parent, Mixer) {}
};

TEST_F(AudioSourceCollection, TheMixerSidesOfObjectsAreFoundOncePerClassAndAnsweredAsTheCastDoes) {
    TProject project;
    TDevice& device = project.AddDevice(2, u"Console");
    auto* deviceObject = dynamic_cast<Bo_ns::IBlockObject*>(&device);
    astest::TSource plainA(deviceObject, 1), plainB(deviceObject, 2);
    TPaddedSource paddedA(deviceObject, 3), paddedB(deviceObject, 4);
    pxtest::TCat noSide(deviceObject);
    astest::TSource below(&noSide, 5);
    TASMixerSides sides;
    // Each object twice, in turn: the second answer of a class comes from what its first cast found.
    for (int round = 0; round < 2; ++round)
        for (Bo_ns::IBlockObject* object :
             std::initializer_list<Bo_ns::IBlockObject*>{&plainA, &paddedA, &noSide, &plainB, &paddedB, &below}) {
            EXPECT_EQ(sides.Of(*object), dynamic_cast<Pxd_ns::IVirtualMixerVirtualChild*>(object)) << round;
            EXPECT_EQ(ASMixerNumberOf(object, deviceObject, &sides), ASMixerNumberOf(object, deviceObject)) << round;
        }
    EXPECT_EQ(ASMixerNumberOf(&paddedB, deviceObject, &sides), 4);
    EXPECT_EQ(ASMixerNumberOf(&noSide, deviceObject, &sides), ASAnyMixer);
}

TEST_F(AudioSourceCollection, UnitsGiveTheirInputChannelsAndTheCollectionFindsDevicesByNumber) {
    TProject project;
    TDevice& console = astest::AddOneMixerConsole(project, 5, u"Studio");
    project.AddDevice(9, u"Router", 6);
    const auto units = ASUnits(console);
    ASSERT_EQ(units.size(), 1u);
    std::vector<std::unique_ptr<Pxd_ns::TAudioID>> inputs;
    EXPECT_EQ(CollectUnitInputs(console, *units.front(), inputs), 3u); // mono + stereo pair
    EXPECT_EQ(ASMixers(console).size(), 1u);

    TASDeviceCollection devices;
    EXPECT_FALSE(devices.IsFetched());
    devices.Fetch(&project);
    ASSERT_EQ(devices.Devices().size(), 2u);
    EXPECT_EQ(devices.Find(9), project.Devices[1].get());
    EXPECT_EQ(devices.Find(254), nullptr);
    EXPECT_EQ(ASDeviceName(devices.Find(5)), u"Studio");
    devices.Drop();
    EXPECT_TRUE(devices.Devices().empty());
    EXPECT_FALSE(devices.IsFetched());
    devices.Fetch(nullptr);
    EXPECT_TRUE(devices.IsFetched());
    EXPECT_TRUE(devices.Devices().empty());
    EXPECT_EQ(ASTalkbackDevice(&project), nullptr);
    project.Global.Matrix = &console;
    EXPECT_EQ(ASTalkbackDevice(&project), &console);
}

TEST(ASNodeDataKeeper, RecordsLiveAndGoWithTheirNodes) {
    static int Live = 0;
    struct TRecord {
        TRecord() { ++Live; }
        ~TRecord() { --Live; }
        TRecord& operator=(TRecord&& Other) noexcept {
            Payload = std::move(Other.Payload);
            Value = Other.Value;
            return *this;
        }
        std::vector<int> Payload = std::vector<int>(8, 1);
        int Value = 0;
    };
    Vaqtree_ns::TVTNodeStore store;
    {
        TVSTNodeDataHlpr<TRecord> keeper(store);
        EXPECT_EQ(store.DataSize(), sizeof(TRecord) + 1);
        store.OnInitNode = [&](Vaqtree_ns::TVTNode*, Vaqtree_ns::TVTNode* Node, uint16_t& States) {
            keeper.Init(Node, true).Value = static_cast<int>(Node->Index());
            States |= Vaqtree_ns::nsHasChildren;
        };
        store.OnInitChildren = [](Vaqtree_ns::TVTNode*, uint32_t& Count) { Count = 3; };
        store.SetChildCount(store.Root(), 4);
        Vaqtree_ns::TVTNode* first = store.Child(store.Root(), 0);
        store.Child(first, 2);
        EXPECT_EQ(Live, 2);
        EXPECT_EQ(keeper.Get(first)->Value, 0);
        // Initialised again: the same record, reset.
        keeper.Get(first)->Value = 7;
        EXPECT_EQ(keeper.Init(first, true).Value, 0);
        EXPECT_EQ(keeper.Get(store.ChildRecord(store.Root(), 3)), nullptr);
        store.DeleteNode(first);
        EXPECT_EQ(Live, 0);
        store.Child(store.Root(), 1);
        store.Child(store.Root(), 2);
        EXPECT_EQ(Live, 2);
        EXPECT_FALSE(store.SetDataSize(4)); // not while nodes are there
    }
    // The keeper frees what is left.
    EXPECT_EQ(Live, 0);
    EXPECT_EQ(store.ChildCount(store.Root()), 0u);
}

} // namespace audiosourcecollectiontests
