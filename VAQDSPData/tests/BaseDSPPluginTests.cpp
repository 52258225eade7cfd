// Tests of TBaseDSPPlugin: types and defaults, parameter reads and writes, texts, the word view and the stream forms.
#include "VAQDSPData/BaseDSPPlugin.h"

#include "Platform/Streams.h"
#include "TestSupport/BlockTree.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace basedspplugintests {

using namespace Bo_ns;
using Vaqdspinfo_ns::TBaseDSPPlugin;

const TBlockFilterVersion Version(0x01020300, 0x01000000, 0, 0x01000000);

// A parent that streams a plug-in as its named child, so that a read gives the plug-in its ID.
class THolder : public TBlockObject {
public:
    explicit THolder(uint32_t Flags = 0) : TBlockObject(nullptr, 1), Plugin(new TBaseDSPPlugin(this)) {}
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* Child = Plugin;
        Filter->DoIONamedBO(u"Plugin", Child, 0);
        return Filter->GetResult();
    }
    TBaseDSPPlugin* Plugin;
};

enum class TForm { Binary32, XML, JSON };

std::unique_ptr<TBlockFilter> MakeFilter(TForm Form, Platform::TStream* Stream, uint32_t Flags) {
    switch (Form) {
    case TForm::Binary32:
        return std::make_unique<TBinaryFilter32>(Stream, Flags | bffCRC | bffKeepWriteTime, &Version);
    case TForm::XML:
        return std::make_unique<TXMLFilter>(Stream, Flags | bffNoJobs, &Version);
    default:
        return std::make_unique<TJSONFilter>(Stream, Flags | bffNoJobs, &Version);
    }
}

std::string Write(TForm Form, TBlockObject& Root, uint32_t Flags = 0) {
    Platform::TMemoryStream Stream;
    // A fixed write time: two writes of the same object give the same bytes in any second.
    auto Filter = MakeFilter(Form, &Stream, Flags | bffKeepWriteTime);
    dynamic_cast<TBlockFilterBase&>(*Filter).GetWriteTime().SetValue(0x5F000000);
    EXPECT_LT(Filter->Write(u"DSP", &Root), bfrFirstError);
    return std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

int16_t Read(TForm Form, const std::string& Bytes, TBlockObject& Root) {
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    return MakeFilter(Form, &Stream, 0)->Read(u"DSP", &Root, false);
}

TEST(BaseDSPPlugin, NewPluginTakesTypeAndDefaults) {
    TBaseDSPPlugin EQ(nullptr);
    EXPECT_EQ(EQ.GetID(), 0u);
    EXPECT_EQ(EQ.GetParmWords()->Size(), 0u);
    EXPECT_EQ(EQ.GetText(), u"(Unknown)");
    EXPECT_TRUE(EQ.SetPluginType(10, 1));
    EXPECT_EQ(EQ.GetID(), 0x0A01u);
    EXPECT_EQ(EQ.GetPluginType(), 10);
    EXPECT_EQ(EQ.GetIndex(), 1);
    ASSERT_EQ(EQ.GetParmWords()->Size(), 1u);
    EXPECT_EQ(*EQ.GetParmWord(0), 0x100483E8u);
    EXPECT_EQ(EQ.GetText(), u"EQ 1");
    EXPECT_FALSE(EQ.SetPluginType(10, 1));
    EXPECT_EQ(EQ.GetParmsText(), u"State: ON, Type: Bell, Frequency: 1000 Hz, Quality: 0.9, Gain: 0.0 dB");

    struct TDefault {
        uint16_t Type;
        uint32_t Word;
    };
    for (const TDefault& D : {TDefault{58, 0x07BEA780}, TDefault{3, 0xFFFFFFFF}, TDefault{44, 0x10001388},
                              TDefault{61, 0x07990D10}, TDefault{68, 0x10000087}}) {
        TBaseDSPPlugin Plugin(nullptr);
        Plugin.SetPluginType(D.Type, 0);
        EXPECT_EQ(*Plugin.GetParmWord(0), D.Word) << D.Type;
    }
    // A type without a row changes only the ID.
    EXPECT_TRUE(EQ.SetPluginType(5, 1));
    EXPECT_EQ(EQ.GetID(), 0x0501u);
    EXPECT_EQ(*EQ.GetParmWord(0), 0x100483E8u);
    EXPECT_EQ(EQ.GetText(), u"(Unknown)");
    EXPECT_EQ(EQ.GetPluginInfo(), nullptr);
    EXPECT_EQ(EQ.GetParamCount(), 0u);
    EXPECT_EQ(EQ.GetParm(0), 0);
    EXPECT_FALSE(EQ.SetParm(0, 1));
    EXPECT_EQ(EQ.GetParmsText(), u"");
    Vaqdspinfo_ns::TDSPParamInfo Info{};
    EXPECT_FALSE(EQ.GetParmInfo(0, Info));
}

TEST(BaseDSPPlugin, SetsAndReadsParameters) {
    TBaseDSPPlugin EQ(nullptr);
    EQ.SetPluginType(10, 1);
    EXPECT_TRUE(EQ.SetParm(4, -2));
    EXPECT_EQ((*EQ.GetParmWord(0) >> 20) & 0xFF, 0xFEu);
    EXPECT_EQ(*EQ.GetParmWord(0), 0x1FE483E8u);
    EXPECT_EQ(EQ.GetParm(4), -2);
    const uint32_t Before = *EQ.GetParmWord(0);
    EXPECT_FALSE(EQ.SetParm(4, -2));
    EXPECT_EQ(*EQ.GetParmWord(0), Before);
    EXPECT_TRUE(EQ.SetParm(2, 70)); // limited, then the table's last entry
    EXPECT_EQ(EQ.GetParm(2), 20000);
    EXPECT_EQ(EQ.GetParmText(2, false), u"20000 Hz");
    EXPECT_FALSE(EQ.SetParm(5, 1)); // beyond the parameters
    EXPECT_EQ(EQ.GetParm(5), 0);

    TBaseDSPPlugin Downmix(nullptr);
    Downmix.SetPluginType(58, 0);
    EXPECT_TRUE(Downmix.SetParm(1, 40));
    EXPECT_EQ(*Downmix.GetParmWord(0), 0x0A3EA780u); // only bits 22-29 changed

    TBaseDSPPlugin Bus(nullptr);
    Bus.SetPluginType(3, 1);
    EXPECT_TRUE(Bus.SetParm(0, 5));
    EXPECT_EQ(*Bus.GetParmWord(0), 5u);
    EXPECT_EQ(Bus.GetParmsText(), u"Bus 1 - 8: 10100000 Bus 9 - 16: 00000000 Bus 17 - 24: 00000000 "
                                  u"Bus 25 - 32: 00000000 ");
    Bus.SetPluginType(3, 2);
    Bus.SetParm(0, 5);
    EXPECT_EQ(Bus.GetBusMaskText(0), u"Bus 33 - 40: 10100000 Bus 41 - 48: 00000000 ");

    TBaseDSPPlugin Steel(nullptr);
    Steel.SetPluginType(35, 0);
    ASSERT_EQ(Steel.GetParmWords()->Size(), 4u);
    for (uint32_t W = 0; W < 4; ++W)
        EXPECT_EQ(*Steel.GetParmWord(W), W << 24) << W; // "Channel" default w
    EXPECT_TRUE(Steel.SetParm(2, -10, true));
    for (uint32_t W = 0; W < 4; ++W)
        EXPECT_EQ(*Steel.GetParmWord(W), (W << 24) | 0xF600u) << W;
    EXPECT_FALSE(Steel.SetParm(2, -10, true));

    TBaseDSPPlugin Gain(nullptr);
    Gain.SetPluginType(30, 0);
    Gain.SetParm(2, 1); // "Mic. Avail." is not formatted
    EXPECT_EQ(Gain.GetParmText(2, true), u"1");
    EXPECT_EQ(Gain.GetParmText(1, true), u"Phase: OFF");
}

// The words of a plug-in as a stream left them: any count and any values.
TEST(BaseDSPPlugin, WordsFromOutsideAreReadOnlyInside) {
    for (uint32_t Count : {0u, 7u, 1000u}) {
        SCOPED_TRACE(Count);
        TBaseDSPPlugin EQ(nullptr);
        EQ.SetPluginType(10, 255);
        EQ.GetParmWords()->Resize(Count, 0xFFFFFFFF);
        for (uint32_t W = 0; W < Count; ++W)
            EQ.SetParmWord(W, 0xFFFFFFFF);
        EXPECT_EQ(*EQ.GetParmWord(Count), 0u); // the constant zero beyond the words
        EXPECT_EQ(*EQ.GetParmWord(0xFFFFFFFF), 0u);
        EXPECT_FALSE(EQ.SetParmWord(Count, 1));
        EXPECT_EQ(EQ.GetParm(2), Count > 0 ? 0x7FFF : 0);
        EXPECT_EQ(EQ.GetParm(4), Count > 0 ? -1 : 0);
        EXPECT_EQ(EQ.GetText(), u"EQ 255");
        EXPECT_FALSE(EQ.GetParmsText().empty());
        EXPECT_EQ(EQ.SetParm(3, 9), Count > 0);
    }
    const std::vector<uint32_t> Words = {0, 0xFFFFFFFF, 0x80000000, 0x7FFFFFFF, 0x12345678};
    for (uint32_t Row = 0; Row < Vaqdspinfo_ns::DSPPluginInfoCount; ++Row) {
        const auto& Info = Vaqdspinfo_ns::GetDSPPluginInfoRow(Row);
        for (const uint32_t Word : Words) {
            TBaseDSPPlugin Plugin(nullptr);
            Plugin.SetPluginType(static_cast<uint16_t>(Info.PluginType), 1);
            Plugin.GetParmWords()->Resize(Info.WordCount, Word);
            for (uint32_t W = 0; W < Info.WordCount; ++W)
                Plugin.SetParmWord(W, Word);
            EXPECT_NO_THROW(Plugin.GetParmsText());
        }
    }
}

// A reader of parameters beside a writer of other parameters of the same word: each read sees a whole field.
TEST(BaseDSPPlugin, ThreadedParameterReadsAndWrites) {
    TBaseDSPPlugin EQ(nullptr);
    EQ.SetPluginType(10, 1);
    std::thread Reader([&EQ] {
        for (int I = 0; I < 2000; ++I) {
            const int32_t Gain = EQ.GetParm(4);
            EXPECT_TRUE(Gain == 0 || Gain == -5) << Gain;
            EXPECT_EQ(EQ.GetParm(2), 1000);
        }
    });
    for (int I = 0; I < 2000; ++I)
        EQ.SetParm(4, I % 2 == 0 ? -5 : 0);
    Reader.join();
}

TEST(BaseDSPPlugin, StreamsItsWordsExactly) {
    THolder Source;
    Source.Plugin->SetPluginType(10, 2);
    Source.Plugin->SetParm(4, -7);
    Source.Plugin->SetParmWord(0, *Source.Plugin->GetParmWord(0) | 0x00008000u); // a bit no parameter uses alone
    // The XML form is UTF-16: its ASCII characters with the zero bytes dropped.
    const auto Ascii = [](std::string Text) {
        std::erase(Text, '\0');
        return Text;
    };
    const std::string Xml = Ascii(Write(TForm::XML, Source));
    EXPECT_NE(Xml.find("PARAMETERWORD"), std::string::npos);
    EXPECT_NE(Xml.find("Parameters"), std::string::npos);
    EXPECT_EQ(Ascii(Write(TForm::XML, Source, bffValuesOnly)).find("PARAMETERWORD"), std::string::npos);
    for (TForm Form : {TForm::Binary32, TForm::XML, TForm::JSON}) {
        SCOPED_TRACE(static_cast<int>(Form));
        const std::string Bytes = Write(Form, Source);
        THolder Copy;
        ASSERT_LT(Read(Form, Bytes, Copy), bfrFirstError);
        EXPECT_EQ(Copy.Plugin->GetID(), 0x0A02u);
        EXPECT_EQ(Copy.Plugin->GetText(), u"EQ 2"); // the row follows the ID the stream set
        EXPECT_EQ(*Copy.Plugin->GetParmWord(0), *Source.Plugin->GetParmWord(0));
        EXPECT_EQ(Copy.Plugin->GetParm(4), -7);
        EXPECT_EQ(Write(Form, Copy), Bytes);
    }
}

} // namespace basedspplugintests
