// Tests of the container base, the container's edit object, the block stream and the stepwise-growing memory stream.
#include "VAQData/Core/BBaseContainer.h"

#include "Platform/Exception.h"
#include "TestSupport/BlockObjectFakes.h"
#include "TestSupport/RecordingFilter.h"
#include "VAQData/Core/VAQClassBroker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Bo_ns;

namespace {

// The smallest container that can be made.
class TBagContainer : public TBBaseContainer {
public:
    using TBBaseContainer::TBBaseContainer;
    int16_t DoIOObject(TBlockFilter*) override { return bfrOK; }
};

std::string Bytes(TVAQMemoryStream& stream) {
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

void Put(TVAQMemoryStream& stream, const std::string& bytes) {
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// Records the capacity changes reported to it.
class TCapacityLog : public IVAQMemoryStreamCB {
public:
    std::vector<std::pair<int64_t, int64_t>> changes;
    void CapacityChanged(int64_t newCapacity, int64_t oldCapacity) override {
        changes.emplace_back(newCapacity, oldCapacity);
    }
};

// A block object that is told of its block streams' reallocations.
class TStreamOwner : public BoTest::TProbe, public TCapacityLog {
public:
    explicit TStreamOwner(uint16_t blockFlags) : TProbe(nullptr, 0, blockFlags) {}
};

// A filter that writes the bytes of a stream value into `stored`, or reads `stored` back into it,
// as the block filters do; every other call is recorded.
class TStreamFilter : public vaqtest::TRecordingFilter {
public:
    explicit TStreamFilter(int32_t state) : TRecordingFilter(state) {}
    std::string stored;
    int64_t positionSeen = -1;

    int16_t DoIO(const char16_t* name, Platform::TStream* stream) override {
        TRecordingFilter::DoIO(name, stream);
        positionSeen = stream->Position();
        if (GetState() == bfsWriting) {
            stored.assign(static_cast<size_t>(stream->Size()), '\0');
            stream->SetPosition(0);
            stream->ReadBuffer(stored.data(), static_cast<int64_t>(stored.size()));
        } else {
            stream->SetSize(static_cast<int64_t>(stored.size()));
            stream->SetPosition(0);
            stream->WriteBuffer(stored.data(), static_cast<int64_t>(stored.size()));
        }
        return bfrOK;
    }
    using TRecordingFilter::DoIO;
};

TEST(Container, ClassNameCarriesTheContainerName) {
    TBagContainer named(nullptr, 0, u"AuthGroup", 0);
    TBagContainer unnamed(nullptr, 0, nullptr, 0);
    EXPECT_EQ(named.GetClassName(), u"TBagContainer<AuthGroup>");
    EXPECT_EQ(unnamed.GetClassName(), u"TBagContainer<>");
    EXPECT_EQ(named.GetContainerName(), std::u16string_view(u"AuthGroup"));
    EXPECT_TRUE(IsSameClassID(*named.GetClassInfo()->GetClassID(), TBBaseContainer::ClassID));
}

TEST(Container, JoinsItsParentAndTakesItsID) {
    BoTest::TProbe parent(nullptr);
    TBagContainer joined(&parent, 7, u"Items", 0);
    TBagContainer loose(&parent, 0, u"Loose", bofNoAutoAdd);
    EXPECT_EQ(joined.GetID(), 7u);
    EXPECT_TRUE(joined.HasID());
    EXPECT_FALSE(loose.HasID());
    ASSERT_NE(parent.GetChildList(), nullptr);
    EXPECT_EQ(parent.GetChildList()->size(), 1u);
    EXPECT_EQ(parent.GetChildList()->front(), &joined);
}

TEST(Container, MadeFromAClassInfo) {
    static const char16_t name[] = u"Channels";
    // A new class info is taken over by the container.
    TVAQClassInfo* given = new TVAQClassInfo(
        &TBBaseContainer::ClassID, TVAQVarParam(TVAQPropertyData(12u), TVAQPropertyData(static_cast<unsigned short>(1)),
                                                TVAQPropertyData(static_cast<void*>(const_cast<char16_t*>(name)))));
    BoTest::TProbe parent(nullptr);
    TBagContainer container(&parent, given);
    EXPECT_EQ(container.GetID(), 12u);
    EXPECT_TRUE(container.GetStateBit2());
    EXPECT_EQ(container.GetContainerName(), name);
    EXPECT_EQ(container.GetClassName(), u"TBagContainer<Channels>");

    // A text parameter is held by the container's own class info.
    given = new TVAQClassInfo(&TBBaseContainer::ClassID,
                              TVAQVarParam(TVAQPropertyData(0u), TVAQPropertyData(0u), TVAQPropertyData(u"Faders")));
    TBagContainer fromText(nullptr, given);
    EXPECT_EQ(std::u16string_view(fromText.GetContainerName()), u"Faders");
    EXPECT_FALSE(fromText.GetStateBit2());

    TVAQClassInfo* none = nullptr;
    TBagContainer bare(nullptr, none);
    EXPECT_EQ(bare.GetID(), 0u);
    EXPECT_EQ(bare.GetContainerName(), nullptr);
    EXPECT_EQ(bare.GetClassName(), u"TBagContainer<>");
}

// A container interface that only names itself.
class TNamedOnly : public IBBaseContainer {
public:
    explicit TNamedOnly(const char16_t* name) : name_(name) {}
    IBlockObject* GetBlockObjectIntf3() override { return nullptr; }
    bool Move(uint32_t, uint32_t, uint32_t) override { return false; }
    void Sort(uint32_t) override {}
    IBlockObject* GetBlockObjectIntf() override { return nullptr; }
    TBlockObject* GetBlockObject() override { return nullptr; }
    const char16_t* GetContainerName() override { return name_; }
    uint32_t Size() override { return 0; }
    void Clear() override {}
    void DeleteAll() override {}
    void RecalcIDs(uint32_t) override {}
    void Delete(uint32_t) override {}
    IBBaseContainer* GetContainerIntf() override { return this; }
    void ChildIDChanged(IBlockObject*, uint32_t) override {}

private:
    const char16_t* name_;
};

TEST(Container, EditObjectLabelsWithTheContainerName) {
    TNamedOnly named(u"DeviceUser");
    TNamedOnly unnamed(nullptr);
    TVAQEditObjectIBBC edit(&named);
    TVAQEditObjectIBBC editUnnamed(&unnamed);
    EXPECT_EQ(edit.GetLabel(), u"DeviceUser");
    EXPECT_EQ(edit.GetDefaultLabel(), u"DeviceUser");
    EXPECT_EQ(editUnnamed.GetLabel(), u"");
    EXPECT_FALSE(edit.SetLabel(u"Other"));
    EXPECT_EQ(edit.GetLabel(), u"DeviceUser");
    EXPECT_EQ(edit.CopyPropertiesFrom(&editUnnamed), 0);
    EXPECT_TRUE(edit.IsSame(&edit));
    EXPECT_FALSE(edit.IsSame(&editUnnamed));
}

// ---- the memory stream

TEST(MemoryStream, CapacityGrowsInWholeSteps) {
    TCapacityLog log;
    TVAQMemoryStream stream(256, &log);
    EXPECT_EQ(stream.GetCapacity(), 0);
    Put(stream, "x");
    EXPECT_EQ(stream.GetCapacity(), 256);
    EXPECT_TRUE(log.changes.empty()); // the first allocation is no reallocation
    stream.SetPosition(255);
    Put(stream, "y");
    EXPECT_EQ(stream.GetCapacity(), 256);
    Put(stream, std::string(44, 'z')); // the 300th byte
    EXPECT_EQ(stream.Size(), 300);
    EXPECT_EQ(stream.GetCapacity(), 512);
    EXPECT_EQ(log.changes, (std::vector<std::pair<int64_t, int64_t>>{{512, 256}}));

    // The capacity set to exactly the size is not rounded.
    stream.SetCapacity(300);
    EXPECT_EQ(stream.GetCapacity(), 300);
    stream.SetCapacity(301);
    EXPECT_EQ(stream.GetCapacity(), 512);
    EXPECT_THROW(stream.SetCapacity(299), Platform::EStreamError);
    EXPECT_EQ(stream.Size(), 300);

    // Many small writes reallocate once per step.
    TCapacityLog manyLog;
    TVAQMemoryStream many(1024, &manyLog);
    for (int i = 0; i < 4096; ++i)
        Put(many, "a");
    EXPECT_EQ(many.GetCapacity(), 4096);
    EXPECT_EQ(manyLog.changes.size(), 3u);
}

TEST(MemoryStream, SizePositionAndZeroFill) {
    TVAQMemoryStream stream(16);
    Put(stream, "abc");
    stream.SetPosition(6);
    Put(stream, "d");
    EXPECT_EQ(Bytes(stream), std::string("abc\0\0\0d", 7));
    stream.SetSize(10);
    EXPECT_EQ(stream.Position(), 7);
    EXPECT_EQ(Bytes(stream), std::string("abc\0\0\0d\0\0\0", 10));
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2);
    EXPECT_EQ(stream.GetCapacity(), 16);
    EXPECT_EQ(Bytes(stream), "ab");
    char buffer[4] = {};
    stream.SetPosition(0);
    EXPECT_EQ(stream.Read(buffer, 4), 2);
    EXPECT_EQ(stream.Read(buffer, 4), 0);
    EXPECT_THROW(stream.Seek(-1, Platform::soBeginning), Platform::EStreamError);
    EXPECT_EQ(stream.Seek(-1, Platform::soEnd), 1);

    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.GetCapacity(), 0);
    EXPECT_EQ(stream.Memory(), nullptr);
}

// A size for overwriting keeps the bytes before the old end, the position rules and the capacity
// steps of SetSize; a large one (advised for large pages) holds what is written across it.
TEST(MemoryStream, SizeForOverwriteKeepsBytesAndPosition) {
    TVAQMemoryStream stream(16);
    Put(stream, "abc");
    stream.SetSizeForOverwrite(40);
    EXPECT_EQ(stream.Size(), 40);
    EXPECT_EQ(stream.GetCapacity(), 48);
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(Bytes(stream).substr(0, 3), "abc");
    stream.SetPosition(30);
    stream.SetSizeForOverwrite(2);
    EXPECT_EQ(stream.Position(), 2);
    EXPECT_EQ(Bytes(stream), "ab");
    EXPECT_THROW(stream.SetSizeForOverwrite(-1), Platform::EStreamError);
    EXPECT_EQ(stream.Size(), 2);

    TVAQMemoryStream large(4096);
    const int64_t size = int64_t{12} << 20;
    large.SetSizeForOverwrite(size);
    ASSERT_NE(large.Memory(), nullptr);
    auto* bytes = static_cast<uint8_t*>(large.Memory());
    for (int64_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    uint8_t tail[3] = {};
    large.SetPosition(size - 3);
    EXPECT_EQ(large.Read(tail, 3), 3);
    for (int64_t i = 0; i < 3; ++i)
        EXPECT_EQ(tail[i], static_cast<uint8_t>((size - 3 + i) * 7));
}

TEST(MemoryStream, GrowthStepMustBeAPowerOfTwo) {
    for (int32_t step : {0, -256, 3, 300})
        EXPECT_THROW(TVAQMemoryStream stream(step), Platform::EStreamError) << step;
    EXPECT_NO_THROW(TVAQMemoryStream stream(1));
    EXPECT_NO_THROW(TVAQMemoryStream stream(8 << 20));
}

TEST(MemoryStream, FailedAllocationKeepsTheStream) {
    std::vector<int64_t> sizes{std::numeric_limits<int64_t>::max()}; // no multiple of the step fits
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    sizes.push_back(std::numeric_limits<int64_t>::max() / 2); // the allocator refuses it (sanitizers abort)
#endif
    for (int64_t size : sizes) {
        TVAQMemoryStream stream(256);
        Put(stream, "keep");
        try {
            stream.SetCapacity(size);
            ADD_FAILURE() << "no exception for " << size;
        } catch (const Platform::EStreamError& e) {
            EXPECT_STREQ(e.what(), "SMemoryStreamError");
        }
        EXPECT_EQ(stream.GetCapacity(), 256);
        EXPECT_EQ(Bytes(stream), "keep");
        EXPECT_EQ(stream.Position(), 4);
    }
}

TEST(MemoryStream, LoadAndSave) {
    TVAQMemoryStream source(256), target(256), copy(256);
    Put(source, "hello");
    Put(target, "old bytes");
    target.LoadFromStream(source);
    EXPECT_EQ(Bytes(target), "hello");
    EXPECT_EQ(target.Position(), 0);
    target.SaveToStream(copy);
    EXPECT_EQ(Bytes(copy), "hello");
}

// ---- the block stream

TEST(BlockStream, ConstructionFlagsAndCallback) {
    TStreamOwner owner(0x0400);
    TBlockStream stream(&owner, 3, 0x0002);
    EXPECT_EQ(stream.GetBlockFlags(), 0x0402);
    EXPECT_TRUE(stream.GetStateBit3());
    EXPECT_EQ(stream.GetID(), 3u);
    EXPECT_EQ(stream.GetParent(), &owner);
    EXPECT_TRUE(IsSameClassID(*stream.GetClassInfo()->GetClassID(), TBlockStream::ClassID));
    ASSERT_NE(stream.GetStream(), nullptr);
    EXPECT_EQ(stream.GetStream()->GetGrowthStep(), 256);
    EXPECT_EQ(stream.GetStream()->GetCallback(), &owner);
    Put(*stream.GetStream(), "q");
    Put(*stream.GetStream(), std::string(299, 'q'));
    EXPECT_EQ(owner.changes, (std::vector<std::pair<int64_t, int64_t>>{{512, 256}}));

    TBlockStream alone(nullptr);
    EXPECT_EQ(alone.GetBlockFlags(), 0);
    EXPECT_EQ(alone.GetStream()->GetCallback(), nullptr);
    BoTest::TProbe plainParent(nullptr);
    TBlockStream underPlain(&plainParent);
    EXPECT_EQ(underPlain.GetStream()->GetCallback(), nullptr);
}

TEST(BlockStream, WritingStreamsAllBytesFromTheFirst) {
    TBlockStream stream(nullptr);
    Put(*stream.GetStream(), "abcdef");
    stream.GetStream()->SetPosition(3);
    TStreamFilter writer(bfsWriting);
    EXPECT_EQ(stream.DoIOObject(&writer), bfrOK);
    EXPECT_EQ(writer.positionSeen, 0);
    EXPECT_EQ(writer.stored, "abcdef");
    EXPECT_EQ(writer.calls, (std::vector<std::u16string>{u"stream *Stream"}));
    EXPECT_EQ(Bytes(*stream.GetStream()), "abcdef"); // writing leaves the bytes in place
}

TEST(BlockStream, ReadingReplacesTheBytes) {
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {{"bytes", std::string("x\0y", 3)}, {"an empty value", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBlockStream stream(nullptr);
        Put(*stream.GetStream(), "previous content");
        TStreamFilter reader(bfsReading);
        reader.stored = c.stored;
        EXPECT_EQ(stream.DoIOObject(&reader), bfrOK);
        EXPECT_EQ(reader.positionSeen, 0);
        EXPECT_EQ(Bytes(*stream.GetStream()), c.stored);
    }

    // Other states leave the stream alone.
    TBlockStream stream(nullptr);
    Put(*stream.GetStream(), "kept");
    vaqtest::TRecordingFilter pass(bfsInitValues);
    stream.DoIOObject(&pass);
    EXPECT_EQ(Bytes(*stream.GetStream()), "kept");
    EXPECT_EQ(stream.GetStream()->Position(), 4);

    stream.ClearWithoutNotify();
    EXPECT_EQ(stream.GetStream()->Size(), 0);
}

TEST(BlockStream, AssignAndClone) {
    TBlockStream source(nullptr), target(nullptr), empty(nullptr);
    Put(*source.GetStream(), "payload");
    source.GetStream()->SetPosition(2);
    Put(*target.GetStream(), "a longer old content");
    EXPECT_TRUE(target.Assign(&source));
    EXPECT_EQ(Bytes(*target.GetStream()), "payload");
    EXPECT_EQ(target.GetStream()->Position(), 7);
    EXPECT_EQ(source.GetStream()->Position(), 7);

    EXPECT_TRUE(target.Assign(&target));
    EXPECT_EQ(Bytes(*target.GetStream()), "payload");

    // Another class answers false and changes nothing.
    TBagContainer other(nullptr, 0, u"Other", 0);
    EXPECT_FALSE(target.Assign(&other));
    EXPECT_EQ(Bytes(*target.GetStream()), "payload");

    EXPECT_TRUE(target.Assign(&empty));
    EXPECT_EQ(target.GetStream()->Size(), 0);

    TVAQClassBroker* broker = GetClassBroker();
    if (!broker->IsRegistered(&TBlockStream::ClassID))
        broker->Register(&TBlockStream::ClassID, &TBlockStream::Create, TBlockStream::ClassName);
    std::unique_ptr<IVAQClass> clone(source.Clone());
    auto* copy = dynamic_cast<TBlockStream*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source);
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(Bytes(*copy->GetStream()), "payload");
    EXPECT_TRUE(IsSameClassID(*copy->GetClassInfo()->GetClassID(), TBlockStream::ClassID));
}

} // namespace
