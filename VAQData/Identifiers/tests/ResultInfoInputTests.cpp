// Tests of result messages read from hostile binary32 streams: over-long texts, a wide severity word, a missing or huge
// path, and a list of very many empty messages.
#include "VAQData/Identifiers/ResultInfo.h"

#include "Platform/Streams.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Filters/Binary32Filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace resultinfoinputtests {

namespace {

using namespace Bo_ns;

// Streams the layout of a message with texts of any length, any severity word and any path.
class TForgedMessage : public TBlockObject {
public:
    TForgedMessage(uint16_t MessageLength, uint16_t NameLength)
        : TBlockObject(nullptr),
          Message(this, MessageLength, UnicodeString(MessageLength, u'm'), vsfBigSize, nullptr),
          Name(this, NameLength, UnicodeString(NameLength, u'n'), 0, nullptr),
          Path(this, 2) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        AttachIOJob(Filter, GetValuesName(), 1, 0, 0, false);
        Filter->DoIO(u"DataOpType", Op);
        Filter->DoIO(u"Message", Message, nullptr);
        Filter->DoIO(u"PropertyName", Name, nullptr);
        Filter->DoIO(u"TimeStamp", Time);
        Filter->DoIO(u"Severity", Severity);
        FinishIOJob(Filter);
        if (WithPath) {
            IBlockObject* Object = &Path;
            Filter->DoIONamedBO(u"&UID", Object, 0);
        }
        return Filter->GetResult();
    }
    int32_t Op = 1;
    TBVarString2 Message;
    TBVarString2 Name;
    uint32_t Time = 77;
    int32_t Severity = 3;
    bool WithPath = true;
    TUIDAuto Path;
};

// Narrow strings: their one-byte length field carries up to 255 characters, the most a property
// name can come with.
std::vector<uint8_t> Write(IBlockObject* Object) {
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, 0x01, nullptr);
    EXPECT_LT(Filter.Write(u"BO", Object), bfrFirstError);
    const auto* Bytes = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Bytes, Bytes + Stream.Size());
}

int16_t Read(IBlockObject* Object, const std::vector<uint8_t>& Bytes) {
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    TBinaryFilter32 Filter(&Stream, 0x01, nullptr);
    return Filter.Read(u"BO", Object, true);
}

TEST(ResultInfoInput, HostileFieldsAreCutOrNarrowed) {
    struct Case {
        const char* What;
        std::function<void(TForgedMessage&)> Forge;
        std::function<void(TVAQResultInfo&, int16_t)> Check;
    };
    const Case Cases[] = {
        {"a message text of 5,000 characters is cut to 1,024", [](TForgedMessage&) {},
         [](TVAQResultInfo& M, int16_t Code) {
             EXPECT_LT(Code, bfrFirstError);
             EXPECT_EQ(M.GetText(nullptr), UnicodeString(1024, u'm'));
             EXPECT_EQ(M.GetTimeStamp(), 77u);
         }},
        {"a property name of 300 characters (255 in the stream) is cut to 127", [](TForgedMessage&) {},
         [](TVAQResultInfo& M, int16_t) { EXPECT_EQ(M.GetPropertyName(), UnicodeString(127, u'n')); }},
        {"a severity word 0xFFFFFF05 reads 5", [](TForgedMessage& F) { F.Severity = int32_t(0xFFFFFF05u); },
         [](TVAQResultInfo& M, int16_t) { EXPECT_EQ(M.GetSeverity(), 5); }},
        {"a missing path leaves the path empty", [](TForgedMessage& F) { F.WithPath = false; },
         [](TVAQResultInfo& M, int16_t Code) {
             EXPECT_LT(Code, bfrFirstError);
             EXPECT_EQ(M.GetUIDAuto()->GetIDPath()->AsIDVector()->Size(), 0u);
             EXPECT_EQ(M.GetDataOpType(), 1);
         }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        TForgedMessage Forged(5000, 300);
        C.Forge(Forged);
        TVAQResultInfo Message;
        const int16_t Code = Read(&Message, Write(&Forged));
        C.Check(Message, Code);
    }
}

TEST(ResultInfoInput, APathOfTooManyIdsIsRefusedWhole) {
    TForgedMessage Forged(10, 10);
    TUID Huge;
    for (uint32_t I = 0; I < 70000; ++I) {
        const uint32_t ID = 1 + I % 1000;
        Huge.Append(-1, &ID);
    }
    Forged.Path.SetIDPath(&Huge);
    TVAQResultInfo Message;
    TUID Kept;
    const uint32_t One = 1;
    Kept.Append(-1, &One);
    Message.GetUIDAuto()->SetIDPath(&Kept);
    EXPECT_GE(Read(&Message, Write(&Forged)), bfrFirstError);
    EXPECT_EQ(Message.GetUIDAuto()->GetIDPath()->ToString(), Kept.ToString());
}

TEST(ResultInfoInput, AListOfManyEmptyMessagesIsRead) {
    vaqtest::TWatchdog Watchdog;
    RegisterResultInfoClass(*GetClassBroker());
    struct TEmpty : TBlockObject {
        TEmpty() : TBlockObject(nullptr) {}
        int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    };
    struct TManyEmpty : TBlockObject {
        TManyEmpty() : TBlockObject(nullptr) {}
        int16_t DoIOObject(TBlockFilter* Filter) override {
            TEmpty Element;
            for (int I = 0; I < 100000; ++I) {
                IBlockObject* Object = &Element;
                Filter->DoIONamedBO(u"Vector", Object, 0);
            }
            return Filter->GetResult();
        }
    } Forged;
    TVAQResultInfos List;
    EXPECT_LT(Read(&List, Write(&Forged)), bfrFirstError);
    EXPECT_EQ(List.Size(), 100000u);
}

} // namespace

} // namespace resultinfoinputtests
