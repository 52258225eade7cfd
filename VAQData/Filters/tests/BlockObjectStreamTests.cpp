// Tests of a block object's own stream operations: stream entry points, copy, compare, debug XML, the init passes and
// the after-load pass.
#include "Platform/Exception.h"
#include "Platform/Streams.h"
#include "Platform/XmlDocument.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/RecordingFilter.h"
#include "VAQData/Containers/BOVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/DataJobsIntf.h"
#include "VAQData/Filters/BinaryFilter.h"
#include "VAQData/Filters/XML/TextForms.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Bo_ns;

namespace {

class TItem : public TBlockObject {
public:
    explicit TItem(IBlockObject* Parent, uint32_t ID = 0) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Number", Number);
        Filter->DoIO(u"Text", Text, nullptr);
        return Filter->GetResult();
    }
    void UpgradeAfterRead(TBlockFilter*) override {
        if (Order != nullptr)
            Order->push_back(GetID());
    }
    uint32_t Number = 0;
    TBVarString<100> Text;
    std::vector<uint32_t>* Order = nullptr;
};

class TItemVector : public TBOVector<TItem, 0, 0> {
public:
    TItemVector(IBlockObject* Parent, uint32_t ID) : TBOVector<TItem, 0, 0>(Parent, ID, u"Item") {}
    IBlockObject* CreateElement() override { return new TItem(this); }
};

// A tree with numbers, a narrow and a wide string, a value vector and a child object vector.
class TTree : public TBlockObject {
public:
    explicit TTree(uint32_t ID = 9) : TBlockObject(nullptr, ID) {
        Values = new TBVVector<unsigned int>(this, 1, u"Value");
        Items = new TItemVector(this, 2);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Count", Count);
        Filter->DoIO(u"Big", Big);
        Filter->DoIO(u"On", On);
        Filter->DoIO(u"Gain", Gain);
        Filter->DoIO(u"Narrow", Narrow, nullptr);
        Filter->DoIO(u"Wide", Wide, nullptr);
        IBlockObject* Child = Values;
        Filter->DoIONamedBO(u"Values", Child, 0);
        Child = Items;
        Filter->DoIONamedBO(u"Items", Child, 0);
        return Filter->GetResult();
    }
    void Fill() {
        Count = 0xBEEF;
        Big = -0x1234567890LL;
        On = true;
        Gain = -3.25;
        Narrow.SetText(u"Fader € Ω"); // Ω is outside code page 1252
        Wide.SetText(u"Kanal 通道 Ω €");
        for (unsigned V : {5u, 0xFFFFFFFFu})
            Values->Insert(InvalidIndex, V);
        for (uint32_t I = 1; I <= 2; ++I) {
            TItem* Item = Items->AddTyped();
            Item->SetID(I, sidNotify);
            Item->Number = 10 * I;
            Item->Text.SetText(u"Ω item");
        }
    }
    uint16_t Count = 0;
    int64_t Big = 0;
    bool On = false;
    double Gain = 0;
    TBVarString<100> Narrow;
    TBVarString2 Wide{UnicodeString(), 200, 0};
    TBVVector<unsigned int>* Values;
    TItemVector* Items;
};

void ExpectSameData(TTree& Copy, TTree& Source) {
    EXPECT_EQ(Copy.GetID(), Source.GetID());
    EXPECT_EQ(Copy.Count, Source.Count);
    EXPECT_EQ(Copy.Big, Source.Big);
    EXPECT_EQ(Copy.On, Source.On);
    EXPECT_EQ(Copy.Gain, Source.Gain);
    EXPECT_EQ(Copy.Narrow.GetStringRef(), Source.Narrow.GetStringRef());
    EXPECT_EQ(Copy.Wide.GetStringRef(), Source.Wide.GetStringRef());
    ASSERT_EQ(Copy.Values->Size(), Source.Values->Size());
    for (uint32_t I = 0; I < Source.Values->Size(); ++I)
        EXPECT_EQ((*Copy.Values)[I], (*Source.Values)[I]);
    ASSERT_EQ(Copy.Items->Size(), Source.Items->Size());
    for (uint32_t ID : {1u, 2u}) {
        ASSERT_NE(Copy.Items->GetByIDTyped(ID), nullptr);
        EXPECT_EQ(Copy.Items->GetByIDTyped(ID)->Number, Source.Items->GetByIDTyped(ID)->Number);
        EXPECT_EQ(Copy.Items->GetByIDTyped(ID)->Text.GetStringRef(), u"Ω item");
    }
}

} // namespace

TEST(BlockObjectStream, CopyFromKeepsEveryCharacterAndClearsTheCopyingFlag) {
    TTree Source;
    Source.Fill();
    TTree Copy(0);
    Copy.CopyFrom(&Source, nullptr);
    ExpectSameData(Copy, Source);
    EXPECT_EQ(Source.GetBlockFlags() & bofCopying, 0);
    EXPECT_EQ(Copy.GetBlockFlags() & bofCopying, 0);
    EXPECT_TRUE(Copy.IsEqualData(&Source, nullptr));

    // Copying over existing data replaces it, vector elements included.
    Copy.Items->GetByIDTyped(1)->Number = 99;
    Copy.Values->Insert(InvalidIndex, 7u);
    IBlockObject::CopyFrom(&Copy, &Source, nullptr);
    ExpectSameData(Copy, Source);
}

TEST(BlockObjectStream, CopyFromWithANullObjectLogsAndChangesNothing) {
    vaqtest::TLogCapture Log;
    TTree Destination;
    Destination.Fill();
    Destination.CopyFrom(nullptr, nullptr);
    IBlockObject::CopyFrom(nullptr, &Destination, nullptr);
    EXPECT_EQ(Log.With(u"IBlockObject::CopyFrom - got INVALID Source, Dest: TTree").size(), 1u);
    EXPECT_EQ(Log.With(u"IBlockObject::CopyFrom - got INVALID Source, Dest: INVALID").size(), 1u);
    EXPECT_EQ(Destination.Count, 0xBEEF);
    EXPECT_EQ(Destination.Items->Size(), 2u);
    EXPECT_EQ(Destination.GetBlockFlags() & bofCopying, 0);
}

TEST(BlockObjectStream, IsEqualDataComparesEveryStreamedByte) {
    TTree A;
    A.Fill();
    TTree B;
    B.Fill();
    EXPECT_TRUE(A.IsEqualData(&A, nullptr));
    EXPECT_TRUE(A.IsEqualData(&B, nullptr));
    EXPECT_FALSE(A.IsEqualData(nullptr, nullptr));

    // Each change of one streamed item tells the two apart: a number, a value deep in a child, the
    // ID, and two wide characters that the narrow form would both turn into "?".
    const std::vector<std::function<void(TTree&)>> Changes = {
        [](TTree& T) { T.Count = 1; },
        [](TTree& T) { T.Items->GetByIDTyped(2)->Number = 21; },
        [](TTree& T) { T.SetID(10, sidQuiet); },
        [](TTree& T) { T.Narrow.SetText(u"Fader € Ж"); },
        [](TTree& T) { T.Values->Insert(InvalidIndex, 0u); },
    };
    for (size_t I = 0; I < Changes.size(); ++I) {
        SCOPED_TRACE(I);
        TTree C;
        C.Fill();
        Changes[I](C);
        EXPECT_FALSE(A.IsEqualData(&C, nullptr));
        EXPECT_FALSE(C.IsEqualData(&A, nullptr));
    }
}

TEST(BlockObjectStream, StreamEntryPointsRoundTripThroughTheBinaryForm) {
    TTree Source;
    Source.Fill();
    Platform::TMemoryStream Stream;
    ASSERT_TRUE(Source.ToBinaryStream(&Stream, false, nullptr));

    // ToBinaryStream writes the narrow form: the character outside code page 1252 becomes "?".
    TTree Read(0);
    ASSERT_TRUE(Read.DoStreamIO(&Stream, false, nullptr, 0));
    EXPECT_EQ(Read.GetID(), 9u);
    EXPECT_EQ(Read.Narrow.GetStringRef(), u"Fader € ?");
    EXPECT_EQ(Read.Items->GetByIDTyped(2)->Number, 20u);

    // At a position: the block starts behind what the stream held before.
    Platform::TMemoryStream Tail;
    const uint8_t Prefix[3] = {1, 2, 3};
    Tail.Write(Prefix, 3);
    ASSERT_TRUE(Source.ToBinaryStream(&Tail, true, nullptr));
    EXPECT_EQ(Tail.Size(), Stream.Size() + 3);
    Tail.SetPosition(3);
    TTree AtPosition(0);
    ASSERT_TRUE(AtPosition.DoStreamIO(&Tail, true, nullptr, 0));
    EXPECT_EQ(AtPosition.Count, 0xBEEF);

    // FromBinaryBuffer answers the filter's code.
    TTree FromBuffer(0);
    EXPECT_EQ(FromBuffer.FromBinaryBuffer(Stream.Memory(), static_cast<uint32_t>(Stream.Size()), nullptr), bfrOK);
    EXPECT_EQ(FromBuffer.Values->Size(), 2u);
}

TEST(BlockObjectStream, FailedReadsAnswerFalseOrTheCodeAndLogTheWorstMessage) {
    vaqtest::TLogCapture Log;
    // The object's own "Error: %s" lines, not the filter's.
    const auto OwnErrors = [&Log] {
        size_t Count = 0;
        for (const std::u16string& Line : Log.With(u"Error: "))
            Count += Line.find(u"TBinaryFilter") == std::u16string::npos;
        return Count;
    };
    TTree Source;
    Source.Fill();
    Platform::TMemoryStream Stream;
    ASSERT_TRUE(Source.ToBinaryStream(&Stream, false, nullptr));
    std::vector<uint8_t> Bytes(static_cast<const uint8_t*>(Stream.Memory()),
                               static_cast<const uint8_t*>(Stream.Memory()) + Stream.Size());
    Bytes[2] = 0xFF; // the root block claims more bytes than the stream holds
    Bytes[3] = 0xFF;

    Platform::TMemoryStream Broken;
    Broken.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    TTree Target(0);
    EXPECT_FALSE(Target.DoStreamIO(&Broken, false, nullptr, 0));
    EXPECT_EQ(OwnErrors(), 1u);
    EXPECT_GE(Target.FromBinaryBuffer(Bytes.data(), static_cast<uint32_t>(Bytes.size()), nullptr), bfrFirstError);
    EXPECT_GE(Target.FromBinaryBuffer(nullptr, 0, nullptr), bfrFirstError);
    EXPECT_EQ(OwnErrors(), 1u); // FromBinaryBuffer logs nothing itself
}

TEST(BlockObjectStream, EachHeaderTypeRoundTripsThroughItsFilter) {
    for (const uint8_t Type : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
        SCOPED_TRACE(int(Type));
        TTree Source;
        Source.Fill();
        Source.SetBlockHeaderType(Type);
        Platform::TMemoryStream Stream;
        ASSERT_TRUE(Source.ToBinaryStream(&Stream, false, nullptr));
        TTree Read(0);
        Read.SetBlockHeaderType(Type);
        ASSERT_TRUE(Read.DoStreamIO(&Stream, false, nullptr, 0));
        EXPECT_EQ(Read.Items->GetByIDTyped(2)->Number, 20u);
        EXPECT_EQ(Read.Wide.GetStringRef(), Type == 2 ? Source.Wide.GetStringRef() : u"Kanal ?? ? €");
        TTree FromBuffer(0);
        FromBuffer.SetBlockHeaderType(Type);
        EXPECT_LT(FromBuffer.FromBinaryBuffer(Stream.Memory(), static_cast<uint32_t>(Stream.Size()), nullptr),
                  bfrFirstError);
        EXPECT_EQ(FromBuffer.Count, 0xBEEF);
    }
    // A header type without a filter.
    TTree Tree;
    Platform::TMemoryStream Stream;
    Tree.SetBlockHeaderType(7);
    EXPECT_FALSE(Tree.ToBinaryStream(&Stream, false, nullptr));
    EXPECT_THROW(Tree.DoStreamIO(&Stream, false, nullptr, 0), Platform::Exception);
}

TEST(BlockObjectStream, CopyFromAndCompareHandleTreesBeyondSixtyFourKilobytes) {
    TTree Source;
    Source.Fill();
    for (uint32_t I = 3; I <= 1200; ++I) {
        TItem* Item = Source.Items->AddTyped();
        Item->SetID(I, sidQuiet);
        Item->Number = I;
        Item->Text.SetText(UnicodeString(100, u'Ω'));
    }
    TTree Copy(0);
    Copy.CopyFrom(&Source, nullptr);
    ASSERT_EQ(Copy.Items->Size(), 1200u);
    EXPECT_EQ(Copy.Items->GetByIDTyped(1200)->Text.GetStringRef(), UnicodeString(100, u'Ω'));
    EXPECT_TRUE(Copy.IsEqualData(&Source, nullptr));
    Copy.Items->GetByIDTyped(777)->Text.SetText(UnicodeString(100, u'Ж'));
    EXPECT_FALSE(Copy.IsEqualData(&Source, nullptr));
}

TEST(BlockObjectStream, DebugTextIsTheXmlDocumentOfTheTree) {
    TTree Tree;
    Tree.Fill();
    const UnicodeString Text = Tree.GetDebugText(nullptr);
    ASSERT_FALSE(Text.empty());
    EXPECT_NE(Text.back(), u'\0');
    EXPECT_NE(Text[0], u'\xFEFF');

    Platform::TXmlDocument Document;
    ASSERT_TRUE(Document.LoadXml(Text)) << Document.ParseError().Reason.ToUtf8();
    Platform::TXmlNode Root = Document.DocumentElement();
    EXPECT_EQ(Root.NodeName(), u"VAQ");
    EXPECT_TRUE(Root.FindChild(u"FileID").IsNull()); // no file header in the debug text
    Platform::TXmlNode Object = Root.FindChild(u"DebugObject");
    ASSERT_FALSE(Object.IsNull());
    EXPECT_EQ(Object.FindChild(u"BlockInfo").FindChild(u"ID").Text(), u"0x00000009");
    EXPECT_EQ(Object.FindChild(u"Count").Text(), u"0xbeef");
    EXPECT_EQ(Object.FindChild(u"Big").Text(), u"0xffffffedcba98770");
    EXPECT_EQ(Object.FindChild(u"On").Text(), u"true");
    EXPECT_EQ(Object.FindChild(u"Gain").Text(), u"-3.25");
    EXPECT_EQ(Object.FindChild(u"Wide").Text(), u"Kanal 通道 Ω €");
    Platform::TXmlNode Items = Object.FindChild(u"Items");
    ASSERT_FALSE(Items.IsNull());
    int ItemCount = 0;
    for (Platform::TXmlNode Child : Items.ChildNodes())
        ItemCount += Child.NodeName() != u"BlockInfo";
    EXPECT_EQ(ItemCount, 2);
}

TEST(BlockObjectStream, SaveDebugXmlWritesTheFileWithItsHeader) {
    const std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("bostream-" + std::to_string(::getpid()) + ".xml");
    TTree Tree;
    Tree.Fill();
    TBlockFilterVersion Version(0x01020300, 0x01000000, 0, 0);
    Tree.SaveDebugXML(UnicodeString::FromUtf8(Path.string()), &Version);
    Platform::TXmlDocument Document;
    ASSERT_TRUE(Document.LoadFromFile(Path.string()));
    std::filesystem::remove(Path);
    Platform::TXmlNode Root = Document.DocumentElement();
    EXPECT_EQ(Root.FindChild(u"FileID").Text(), u"Debu");
    EXPECT_FALSE(Root.FindChild(u"FileVersion").IsNull());
    EXPECT_EQ(Root.FindChild(u"DebugObject").FindChild(u"Narrow").Text(), u"Fader € Ω");

    EXPECT_ANY_THROW(Tree.SaveDebugXML(u"/nonexistent-folder/x.xml", nullptr));
}

TEST(BlockObjectStream, InitDefaultsEmptiesValuesAndLeavesChildren) {
    TTree Tree;
    Tree.Fill();
    Tree.InitDefaults();
    EXPECT_EQ(Tree.Count, 0);
    EXPECT_EQ(Tree.Big, 0);
    EXPECT_FALSE(Tree.On);
    EXPECT_EQ(Tree.Gain, 0.0);
    EXPECT_TRUE(Tree.Narrow.GetStringRef().empty());
    EXPECT_TRUE(Tree.Wide.GetStringRef().empty());
    // Children streamed without an ID of their own in the call stay as they are.
    ASSERT_NE(Tree.Items, nullptr);
    EXPECT_EQ(Tree.Items->Size(), 2u);
    EXPECT_EQ(Tree.Items->GetByIDTyped(1)->Number, 10u);
}

TEST(BlockObjectStream, AfterLoadRunsEveryChildInOrderAlsoWhenJobsAreAskedFor) {
    for (const bool Threaded : {false, true}) {
        SCOPED_TRACE(Threaded);
        std::vector<uint32_t> Order;
        TItem Root(nullptr, 1);
        auto* A = new TItem(&Root, 2);
        auto* A1 = new TItem(A, 3);
        auto* B = new TItem(&Root, 4);
        for (TItem* Item : {&Root, A, A1, B})
            Item->Order = &Order;
        if (Threaded)
            Root.SetBlockFlags(bofThreadedAfterLoad);
        vaqtest::TRecordingFilter Filter(bfsReading, 0); // jobs allowed, but no job queue here
        Root.DoAfterLoading(&Filter);
        EXPECT_EQ(Order, (std::vector<uint32_t>{1, 2, 3, 4}));
    }
}

TEST(BlockObjectStream, ReadingRunsTheAfterLoadPassOnceAndCopyingToo) {
    struct TCounted : TTree {
        using TTree::TTree;
        void UpgradeAfterRead(TBlockFilter*) override { ++Steps; }
        int Steps = 0;
    };
    TTree Source;
    Source.Fill();
    Platform::TMemoryStream Stream;
    ASSERT_TRUE(Source.ToBinaryStream(&Stream, false, nullptr));
    TCounted Target(0);
    ASSERT_TRUE(Target.DoStreamIO(&Stream, false, nullptr, 0));
    EXPECT_EQ(Target.Steps, 1);
    Target.CopyFrom(&Source, nullptr);
    EXPECT_EQ(Target.Steps, 2);
}

TEST(BlockObjectStream, DebugXmlNamesAndStreamValues) {
    const std::vector<std::pair<std::u16string, std::u16string>> Names = {
        {u"&FIDs", u"FIDs"}, {u"Block-Name 2", u"BlockName2"}, {u"1st", u"_1st"}, {u"", u"_"}, {u"Ω", u"_"}};
    for (const auto& [Name, Reduced] : Names)
        EXPECT_EQ(UnicodeString::FromUtf8(TextForms::ReducedName(Name.c_str())), Reduced);

    struct TStreamer : TBlockObject {
        TStreamer() : TBlockObject(nullptr, 1) {}
        int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->DoIO(u"Data", &Data); }
        Platform::TMemoryStream Data;
    } Object;
    std::vector<uint8_t> Bytes(300, 0xAB);
    Object.Data.Write(Bytes.data(), 300);
    Platform::TXmlDocument Document;
    ASSERT_TRUE(Document.LoadXml(Object.GetDebugText(nullptr)));
    Platform::TXmlNode Element = Document.DocumentElement().FindChild(u"DebugObject");
    EXPECT_EQ(Element.FindChild(u"DataSize").Text(), u"0x0000012c");
    // The whole stream, not only its first 256 bytes.
    UnicodeString AllBytes;
    for (int I = 0; I < 300; ++I)
        AllBytes += u"AB";
    EXPECT_EQ(Element.FindChild(u"Data").Text(), AllBytes);
    EXPECT_EQ(Object.Data.Position(), 300); // the stream's position is kept
}

namespace {

// A job queue whose jobs run on one worker thread of its own, started by WaitForBundle.
class TThreadQueue final : public IDataJobQueue {
public:
    uint32_t NewBundle() override { return ++FBundles; }
    bool Push(uint32_t, std::function<void()> Job) override {
        if (Refuse)
            return false;
        FJobs.push_back(std::move(Job));
        return true;
    }
    void WaitForBundle(uint32_t, std::atomic<int32_t>* Counter) override {
        std::thread Worker([this] {
            for (auto& Job : FJobs)
                Job();
        });
        Worker.join();
        FJobs.clear();
        Remaining = Counter->load();
    }
    bool Refuse = false;
    int32_t Remaining = -1;

private:
    uint32_t FBundles = 0;
    std::vector<std::function<void()>> FJobs;
};

struct TQueueInstalled {
    explicit TQueueInstalled(IDataJobQueue* Queue) { SetDataJobQueue(Queue); }
    ~TQueueInstalled() { SetDataJobQueue(nullptr); }
};

class TThreadProbe : public TBlockObject {
public:
    TThreadProbe(IBlockObject* Parent, uint32_t ID) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    void UpgradeAfterRead(TBlockFilter*) override {
        Thread = std::this_thread::get_id();
        ++Steps;
        if (Throws > 0) {
            --Throws;
            throw Platform::Exception(u"step failed");
        }
    }
    std::thread::id Thread;
    int Steps = 0;
    int Throws = 0;
};

} // namespace

TEST(BlockObjectStream, ThreadedAfterLoadRunsChildrenAsJobsAndWaitsForThem) {
    vaqtest::TLogCapture Log(0x10006);
    TThreadQueue Queue;
    TQueueInstalled Installed(&Queue);
    TThreadProbe Root(nullptr, 1);
    Root.SetBlockFlags(bofThreadedAfterLoad);
    auto* A = new TThreadProbe(&Root, 2);
    auto* A1 = new TThreadProbe(A, 3);
    auto* B = new TThreadProbe(&Root, 4);
    B->Throws = 1;

    vaqtest::TRecordingFilter Filter(bfsReading, 0);
    Root.DoAfterLoading(&Filter);
    EXPECT_EQ(Queue.Remaining, 0); // every job had ended when the wait returned
    EXPECT_EQ(Root.Thread, std::this_thread::get_id());
    EXPECT_NE(A->Thread, std::this_thread::get_id());
    EXPECT_EQ(A1->Thread, A->Thread); // a child's own children follow on its worker
    EXPECT_EQ(A->Steps, 1);
    EXPECT_EQ(B->Steps, 2); // failed once, logged, stepped again
    EXPECT_EQ(Log.With(u"Exception: step failed").size(), 1u);

    // A filter without jobs, and a queue that refuses the jobs, keep the steps on the caller.
    vaqtest::TRecordingFilter Single(bfsReading, bffNoJobs);
    Root.DoAfterLoading(&Single);
    EXPECT_EQ(A->Thread, std::this_thread::get_id());
    A->Thread = {};
    Queue.Refuse = true;
    Root.DoAfterLoading(&Filter);
    EXPECT_EQ(A->Thread, std::this_thread::get_id());
    EXPECT_EQ(Queue.Remaining, 0);
}
