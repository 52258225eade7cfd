// Tests of result messages and their list: stream form, field rules, copies and comparison, display texts, counting and
// deletion by path, and hostile streams.
#include "VAQData/Identifiers/ResultInfo.h"

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "TestSupport/BlockObjectFakes.h"
#include "TestSupport/PropertyManagerSupport.h"
#include "TestSupport/RecordingFilter.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/DataObjectsIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/Binary32Filter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace resultinfotests {

namespace {

using namespace Bo_ns;
using vaqtest::TRecordingFilter;

// Lists make their messages through the class broker, which other tests of this program may
// have replaced: each test that needs the class registers it.
void Register() {
    RegisterResultInfoClass(*GetClassBroker());
}

void SetPath(TUID& Path, std::initializer_list<uint32_t> IDs) {
    Path.Clear();
    for (uint32_t ID : IDs)
        Path.Append(-1, &ID);
}

uint32_t Now() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

std::vector<uint8_t> WriteBinary32(IBlockObject* Object, uint32_t Flags = 0x41) {
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, Flags, nullptr);
    EXPECT_LT(Filter.Write(u"BO", Object), bfrFirstError);
    const auto* Bytes = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Bytes, Bytes + Stream.Size());
}

int16_t ReadBinary32(IBlockObject* Object, const std::vector<uint8_t>& Bytes, uint32_t Flags = 0x41) {
    Platform::TMemoryStream Stream;
    if (!Bytes.empty())
        Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    TBinaryFilter32 Filter(&Stream, Flags, nullptr);
    return Filter.Read(u"BO", Object, true);
}

TEST(ResultInfo, AFreshMessageStreamsItsValuesThenItsEmptyPath) {
    const uint32_t Before = Now();
    TVAQResultInfo Message;
    const uint32_t After = Now();
    EXPECT_GE(Message.GetTimeStamp(), Before);
    EXPECT_LE(Message.GetTimeStamp(), After);

    TRecordingFilter Writer(bfsWriting);
    Writer.Write(u"BO", &Message);
    const std::vector<std::u16string> Expected = {
        u"Root BO",
        u"Begin Values id=1 option=0 large=0",
        u"  i32 DataOpType=-1",
        u"  value Message",
        u"  value PropertyName",
        Platform::Format(u"  u32 TimeStamp=%u", Message.GetTimeStamp()),
        u"  i32 Severity=0",
        u"End option=0",
        u"BO &UID id=0 {",
        u"AllowBlockEnd",
        u"}",
    };
    EXPECT_EQ(Writer.calls, Expected);
    EXPECT_EQ(Message.GetText(nullptr), u"EmptyResultMessage1024");
    EXPECT_EQ(Message.GetPropertyName(), u"<NO ResultPropName255>");

    TRecordingFilter ValuesOnly(bfsWriting, bffValuesOnly);
    ValuesOnly.Write(u"BO", &Message);
    for (const auto& Call : ValuesOnly.calls)
        EXPECT_EQ(Call.find(u"&UID"), std::u16string::npos);
}

TEST(ResultInfo, RoundTripKeepsFieldsAndTheWideSeverityAndIsStable) {
    TVAQResultInfo Source;
    Source.SetDataOpType(4);
    Source.SetMessage(200, u"Kanal 通道 zu laut");
    Source.SetPropertyName(u"Gain");
    Source.GetTimeStamp() = 123456;
    TUID Path;
    SetPath(Path, {1, 2, 3});
    Source.SetUID(&Path);

    const std::vector<uint8_t> First = WriteBinary32(&Source);
    EXPECT_EQ(WriteBinary32(&Source), First); // byte-identical on a second write

    TVAQResultInfo Copy;
    ASSERT_LT(ReadBinary32(&Copy, First), bfrFirstError);
    EXPECT_EQ(Copy.GetSeverity(), 200);
    EXPECT_EQ(Copy.GetDataOpType(), 4);
    EXPECT_EQ(Copy.GetText(nullptr), u"Kanal 通道 zu laut");
    EXPECT_EQ(Copy.GetPropertyName(), u"Gain");
    EXPECT_EQ(Copy.GetTimeStamp(), 123456u);
    EXPECT_EQ(Copy.GetUIDAuto()->GetIDPath()->ToString(), Path.ToString());

    // Without "&UID" on both sides the path stays empty.
    const std::vector<uint8_t> NoPath = WriteBinary32(&Source, 0x41 | bffValuesOnly);
    TVAQResultInfo Bare;
    ASSERT_LT(ReadBinary32(&Bare, NoPath, 0x41 | bffValuesOnly), bfrFirstError);
    EXPECT_EQ(Bare.GetUIDAuto()->GetIDPath()->AsIDVector()->Size(), 0u);
    EXPECT_EQ(Bare.GetText(nullptr), u"Kanal 通道 zu laut");
}

TEST(ResultInfo, SettersAnswerWhetherTheyChangedSomething) {
    TVAQResultInfo Message;
    EXPECT_FALSE(Message.SetDataOpType(-1));
    EXPECT_TRUE(Message.SetDataOpType(0));
    EXPECT_TRUE(Message.SetPropertyName(u"Mix Level"));
    EXPECT_FALSE(Message.SetPropertyName(u"Mix Level"));
    EXPECT_FALSE(Message.SetPropertyName(u"MIX level"));
    EXPECT_EQ(Message.GetPropertyName(), u"Mix Level");
    EXPECT_TRUE(Message.IsPropertyName(u"mix LEVEL"));
    EXPECT_FALSE(Message.IsPropertyName(u"Mix"));
    EXPECT_TRUE(Message.SetPropertyName(u"Übergang"));
    EXPECT_FALSE(Message.SetPropertyName(u"übergang")); // the fixed case table knows the umlauts

    // Over-long texts are cut by their string values.
    EXPECT_TRUE(Message.SetMessage(3, UnicodeString(5000, u'x')));
    EXPECT_EQ(Message.GetText(nullptr).size(), 1024u);
    Message.SetPropertyName(UnicodeString(300, u'p'));
    EXPECT_EQ(Message.GetPropertyName().size(), 127u);

    EXPECT_FALSE(Message.SetLabel(u"other"));
    const UnicodeString Label = Message.GetLabel();
    EXPECT_EQ(Label.rfind(u"ResultInfo(0x", 0), 0u);
    EXPECT_EQ(Label.size(), std::u16string(u"ResultInfo(0x12345678) ").size() + 1024);
}

TEST(ResultInfo, GetTextComputesTheDescriptionOnceUnlessItCameBackEmpty) {
    TVAQResultInfo Message;
    Message.SetMessage(4, u"plain");
    int Calls = 0;
    UnicodeString Answer;
    const TResultTextCallback Callback = [&](IVAQResultInfo*) {
        ++Calls;
        return Answer;
    };
    EXPECT_EQ(Message.GetText(&Callback), u"");
    EXPECT_EQ(Message.GetText(&Callback), u"");
    EXPECT_EQ(Calls, 2);
    Answer = u"described";
    EXPECT_EQ(Message.GetText(&Callback), u"described");
    Answer = u"again";
    EXPECT_EQ(Message.GetText(&Callback), u"described");
    EXPECT_EQ(Calls, 3);
    EXPECT_EQ(Message.GetText(nullptr), u"plain");
}

class ResultInfoCopies : public proptest::PropertyTest {};

TEST_F(ResultInfoCopies, AssignAndCloneCopyEveryFieldAndTheDynamicProperties) {
    Register();
    TVAQResultInfo Source;
    Source.SetDataOpType(2);
    Source.SetMessage(4, u"moved");
    Source.SetPropertyName(u"Route");
    Source.GetTimeStamp() = 99;
    TUID Path;
    SetPath(Path, {5, 6});
    Source.SetUID(&Path);
    TVAQPropertyInfoTypesEx Extra = proptest::PropHeld(u"Extra", ttypInt32);
    ASSERT_TRUE(Source.AddDynaProp(Extra, u"Dyn").IsValid() || Source.AddDynaProp(Extra, pgFixed, false).IsValid());
    TVAQPropertyData Number;
    ASSERT_TRUE(Source.GetPropData(u"Extra", Number));
    const TResultTextCallback Describe = [](IVAQResultInfo*) { return UnicodeString(u"shown"); };
    Source.GetText(&Describe);

    TVAQResultInfo Target;
    EXPECT_FALSE(Target.Assign(nullptr));
    ASSERT_TRUE(Target.Assign(&Source));
    EXPECT_TRUE(Target.IsSame(&Source));
    EXPECT_EQ(Target.GetText(nullptr), u"moved");
    EXPECT_TRUE(Target.HasProperty(u"Extra"));

    std::unique_ptr<IVAQClass> Clone(Source.Clone());
    auto* Copy = dynamic_cast<TVAQResultInfo*>(Clone.get());
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->GetDataOpType(), 2);
    EXPECT_EQ(Copy->GetSeverity(), 4);
    EXPECT_EQ(Copy->GetTimeStamp(), 99u);
    EXPECT_EQ(Copy->GetPropertyName(), u"Route");
    EXPECT_EQ(Copy->GetUIDAuto()->GetIDPath()->ToString(), Path.ToString());
    EXPECT_EQ(Copy->GetText(&Describe), u"shown");
    EXPECT_TRUE(Copy->HasProperty(u"Extra"));
    EXPECT_TRUE(Copy->IsSame(&Source));
}

TEST(ResultInfo, IsSameIgnoresOnlyTheMessageText) {
    TVAQResultInfo A, B;
    A.GetTimeStamp() = B.GetTimeStamp() = 7;
    A.SetMessage(3, u"one text");
    B.SetMessage(3, u"another text");
    EXPECT_TRUE(A.IsSame(&B));
    B.SetPropertyName(u"X");
    EXPECT_FALSE(A.IsSame(&B));
    TVAQEditObjectDummy Other;
    EXPECT_FALSE(A.IsSame(&Other));
}

// Resolves paths by a table, as the application's provider would.
class TPathProvider : public BoTest::TRecordingProvider {
public:
    std::map<std::u16string, IBlockObject*> Objects;
    IBlockObject* FindByUID(TUID* UID) override {
        auto Found = Objects.find(UID->ToString());
        return Found != Objects.end() ? Found->second : nullptr;
    }
};

class TLabelled : public TBlockObject, public TVAQEditObject {
public:
    explicit TLabelled(IBlockObject* Parent, uint32_t ID) : TBlockObject(Parent, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    UnicodeString GetLabel() override { return u"Fader 1"; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(IVAQEditObject*) override { return 0; }
};

TEST(ResultInfoList, TextsCountsAndDescriptions) {
    Register();
    TVAQResultInfos List;
    EXPECT_EQ(List.GetAllText(), u"");
    TUID Path;
    SetPath(Path, {1, 2});
    for (int I = 0; I < 2; ++I) {
        IVAQResultInfo* Message = List.AppendMessage();
        ASSERT_NE(Message, nullptr);
        Message->SetUID(&Path);
        Message->SetPropertyName(u"Prop");
        Message->SetMessage(static_cast<uint8_t>(2 + I), u"Text");
    }
    EXPECT_EQ(List.GetAllText(), u"\n<    1     2 >/Prop - Text\n<    1     2 >/Prop - Text");
    List.AppendMessage()->SetMessage(4, u"note");
    List.AppendMessage()->SetMessage(1, u"crit");
    EXPECT_EQ(List.CountSeverity(2, 3), 2u);
    EXPECT_EQ(List.CountSeverity(3, 2), 0u);
    EXPECT_EQ(List.CountSeverity(0, 255), 4u);

    // Unresolved, resolved to an edit object, resolved to a vector (named by its holder).
    EXPECT_EQ(DescribeResultInfo(List.GetMessage(0)), u"<NO DataObject>.Prop - Text");
    TPathProvider Provider;
    TLabelled Holder(nullptr, 1);
    TVAQResultInfos Vector(&Holder, 2);
    Provider.Objects[u"<    1 >"] = &Holder;
    Provider.Objects[u"<    1     2 >"] = &Vector;
    IVAQResultInfo* AboutVector = List.GetMessage(1);
    AboutVector->SetUID(&Path);
    EXPECT_EQ(AboutVector->GetUIDAuto()->GetObject(), &Vector);
    EXPECT_EQ(DescribeResultInfo(AboutVector), u"Fader 1.Prop - Text");
    TUID HolderPath;
    SetPath(HolderPath, {1});
    AboutVector->SetUID(&HolderPath);
    EXPECT_EQ(DescribeResultInfo(AboutVector), u"Fader 1.Prop - Text");
    AboutVector->GetUIDAuto()->Unresolve();
}

TEST(ResultInfoList, DeleteByUIDRemovesThePathItsPrefixesAndPathless) {
    Register();
    TVAQResultInfos List;
    const std::vector<std::vector<uint32_t>> Paths = {{1, 2, 3}, {1, 2}, {}, {1, 2, 3, 4}, {1, 4}};
    for (const auto& IDs : Paths) {
        TUID Path;
        for (uint32_t ID : IDs)
            Path.Append(-1, &ID);
        IVAQResultInfo* Message = List.AppendMessage();
        Message->SetUID(&Path);
        Message->SetMessage(3, Path.ToString());
    }
    TUID Given;
    SetPath(Given, {1, 2, 3});
    EXPECT_EQ(List.DeleteByUID(&Given), 3u);
    ASSERT_EQ(List.Size(), 2u);
    EXPECT_EQ(List.GetMessage(0)->GetText(nullptr), u"<    1     2     3     4 >");
    EXPECT_EQ(List.GetMessage(1)->GetText(nullptr), u"<    1     4 >");
}

TEST(ResultInfoList, StreamsAndMovesMessages) {
    Register();
    TVAQResultInfos Source;
    for (int I = 0; I < 3; ++I)
        Source.AppendMessage()->SetMessage(static_cast<uint8_t>(I), Platform::Format(u"m%d", I));
    TVAQResultInfos Read;
    ASSERT_LT(ReadBinary32(&Read, WriteBinary32(&Source)), bfrFirstError);
    ASSERT_EQ(Read.Size(), 3u);
    EXPECT_EQ(Read.GetMessage(2)->GetText(nullptr), u"m2");
    Read.TakeOver(Source);
    EXPECT_EQ(Source.Size(), 0u);
    ASSERT_EQ(Read.Size(), 6u);
    EXPECT_EQ(Read.GetMessage(5)->GetText(nullptr), u"m2");
    EXPECT_EQ(Read.GetMessage(5)->GetBlockObject()->GetParent(), &Read);
}

} // namespace

} // namespace resultinfotests
