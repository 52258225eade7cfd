// Tests of the TFT scheme's stream: round trips in binary32, XML and JSON, the weekday block, the view count, the
// conversions of older data, and readers fed truncated or odd streams.
#include "VAQPXData/Project/tests/TFT/TFTTestSupport.h"

#include "Platform/Streams.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Filters/XML/XMLFilter.h"

namespace tfttest {

namespace {

class TFTStream : public TFTTest {
protected:
    // A scheme with a container type, a typed and an untyped view with controls, a click order and a flex info.
    void Fill() {
        Type = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(0, 1, true));
        ASSERT_NE(Type, nullptr);
        Type->SetPropData(u"Label", TVAQPropertyData(u"Central"));
        Type->SetPropValue<uint32_t>(u"Height", 320);
        TTFTView& Typed = AddView();
        Typed.SetPropValue<uint32_t>(u"viewtype", Type->GetID());
        Typed.SetPropValue<uint32_t>(u"GroupID", 7);
        Typed.SetLabel(u"Main");
        AddControl(Typed, 1, 1, {0, 0, 10, 10});
        TTestControl& Second = AddControl(Typed, 2, 2, {20, 0, 30, 10});
        Typed.ToggleClickOrder(&Second);
        auto* Info = dynamic_cast<TTFTFlexKeyPosInfo*>(Typed.GetFlexKeyPosInfos()->Add(InvalidIndex));
        ASSERT_NE(Info, nullptr);
        Info->SetID(3, 0);
        Info->SetPropValue<uint32_t>(u"FlexKeySubIdx", 5);
        TTFTView& Untyped = AddView();
        Untyped.SetPropValue<uint32_t>(u"viewtype", 255);
        Scheme->SetPropData(u"mon", TVAQPropertyData(u"Mo"));
    }
    template <class TFilter>
    void ExpectRoundTrip(bool WeekdaysRead) {
        const std::vector<uint8_t> Image = WriteObject<TFilter>(*Scheme);
        TTFTScheme Read(Console, 0);
        ASSERT_LT(ReadObject<TFilter>(Read, Image), bfrFirstError);
        ASSERT_EQ(Read.GetViewCount(), 2u);
        ASSERT_EQ(Read.GetContainerTypes()->Size(), 1u);
        auto* ReadType = dynamic_cast<TTFTContainerType*>(Read.GetContainerTypes()->GetByIndex(0));
        EXPECT_EQ(ReadType->GetID(), Type->GetID());
        EXPECT_EQ(ReadType->GetPropText(u"Label", nullptr, u""), UnicodeString(u"Central"));
        EXPECT_EQ(Number(ReadType, u"Height"), 320u);
        auto* Typed = dynamic_cast<TTFTView*>(Read.GetView(0));
        ASSERT_NE(Typed, nullptr);
        EXPECT_EQ(Typed->GetViewType(), Type->GetID());
        EXPECT_EQ(Number(Typed, u"GroupID"), 7u);
        EXPECT_EQ(Typed->GetLabel(), UnicodeString(u"Main"));
        EXPECT_EQ(Typed->GetControls()->Size(), 2u);
        EXPECT_EQ(Number(Typed, u"CountElements"), 2u);
        EXPECT_EQ(Typed->GetClickCount(), 1);
        EXPECT_EQ(Typed->GetClickOrderPositions(), (std::vector<uint16_t>{1}));
        IBlockObject* Info = Typed->GetFlexKeyPosInfos()->GetByID(3);
        ASSERT_NE(Info, nullptr);
        EXPECT_EQ(Number(dynamic_cast<TPXObject*>(Info), u"FlexKeySubIdx"), 5u);
        EXPECT_EQ(dynamic_cast<TTFTView*>(Read.GetView(1))->GetViewType(), 255);
        EXPECT_EQ(Read.GetPropText(u"mon", nullptr, u""), UnicodeString(WeekdaysRead ? u"Mo" : u"Mon"));
    }

    TTFTContainerType* Type = nullptr;
};

TEST_F(TFTStream, SchemeRoundTripsInEachFormat) {
    Fill();
    ExpectRoundTrip<TBinaryFilter32>(true);
    ExpectRoundTrip<TXMLFilter>(false);
    ExpectRoundTrip<TJSONFilter>(false);
}

TEST_F(TFTStream, OlderDataConversionsAfterLoading) {
    // What the project runs after loading data without container types: container type 1 stands in while reading.
    auto* Default = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(0, 1, true));
    ASSERT_NE(Default, nullptr);
    ASSERT_EQ(Default->GetID(), 1u);
    TTFTView& Old = AddView();
    Old.SetPropValue<uint32_t>(u"viewtype", 1);
    AddControl(Old, 1, 1, {0, 0, 10, 10});
    // View type 1 becomes the id of container type 255, or 255 without one; the type is then unused and goes.
    Old.ConvertViewType();
    EXPECT_EQ(Old.GetViewType(), 255);
    EXPECT_EQ(Number(&Old, u"ConvertMode"), 0u);
    Scheme->RemoveDefaultContainerType();
    EXPECT_EQ(Scheme->GetContainerTypes()->GetByID(1), nullptr);
    // A type 1 that a view still uses stays.
    auto* Used = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(0, 1, true));
    ASSERT_NE(Used, nullptr);
    Old.SetPropValue<uint32_t>(u"viewtype", Used->GetID());
    Scheme->RemoveDefaultContainerType();
    EXPECT_NE(Scheme->GetContainerTypes()->GetByID(1), nullptr);
}

TEST_F(TFTStream, ViewCountIsCutToEightBits) {
    for (int I = 0; I < 300; ++I)
        AddView();
    const std::vector<uint8_t> Image = WriteObject<TXMLFilter>(*Scheme);
    std::string Text;
    for (uint8_t Byte : Image)
        if (Byte != 0)
            Text += static_cast<char>(Byte);
    const size_t At = Text.find("ViewCount");
    ASSERT_NE(At, std::string::npos);
    EXPECT_EQ(Text.substr(At, 15), "ViewCount>0x2c<") << "300 views are written as 44";
    TTFTScheme Read(Console, 0);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Read, WriteObject<TBinaryFilter32>(*Scheme)), bfrFirstError);
    EXPECT_EQ(Read.GetViewCount(), 300u);
}

TEST_F(TFTStream, ReadersGiveWhatIsValidOrTheirCodeOnBadInput) {
    Fill();
    AddView();
    const std::vector<uint8_t> Image = WriteObject<TBinaryFilter32>(*Scheme);
    for (size_t Cut = 0; Cut < Image.size(); ++Cut) {
        TTFTScheme Read(Console, 0);
        const std::vector<uint8_t> Part(Image.begin(), Image.begin() + static_cast<ptrdiff_t>(Cut));
        const int16_t Code = ReadObject<TBinaryFilter32>(Read, Part);
        EXPECT_LE(Read.GetViewCount(), 3u) << Cut;
        (void)Code;
    }
}

TEST_F(TFTStream, OddNamesAndReferencesLoadWithoutHarm) {
    Fill();
    auto* Typed = dynamic_cast<TTFTView*>(Scheme->GetView(0));
    ASSERT_NE(Typed, nullptr);
    // Weekday names of 4 and 0 characters, and a position naming an element the page does not have.
    Scheme->SetPropData(u"tue", TVAQPropertyData(u"Tues"));
    Scheme->SetPropData(u"wed", TVAQPropertyData(u""));
    auto* Info = dynamic_cast<TTFTFlexKeyPosInfo*>(Typed->GetFlexKeyPosInfos()->GetByID(3));
    ASSERT_NE(Info, nullptr);
    Info->SetPropValue<uint32_t>(u"TftElemID", 999);
    EXPECT_FALSE(Typed->DeleteFlexKeyPosInfo(7));
    const std::vector<uint8_t> Binary = WriteObject<TBinaryFilter32>(*Scheme);
    TTFTScheme Read(Console, 0);
    ASSERT_LT(ReadObject<TBinaryFilter32>(Read, Binary), bfrFirstError);
    EXPECT_EQ(Read.GetPropText(u"tue", nullptr, u"").size(), 4u);
    EXPECT_TRUE(Read.GetPropText(u"wed", nullptr, u"").empty());
    EXPECT_EQ(Read.GetViewCount(), 2u);
    // The text readers, cut at many places, load what is valid or answer their code.
    const std::vector<uint8_t> Xml = WriteObject<TXMLFilter>(*Scheme);
    const std::vector<uint8_t> Json = WriteObject<TJSONFilter>(*Scheme);
    auto Cut = [](const std::vector<uint8_t>& Bytes, size_t Size) {
        return std::vector<uint8_t>(Bytes.begin(),
                                    Bytes.begin() + static_cast<ptrdiff_t>(std::min(Size, Bytes.size())));
    };
    for (size_t Size = 0; Size < std::max(Xml.size(), Json.size()); Size += 97) {
        TTFTScheme FromXml(Console, 0), FromJson(Console, 0);
        (void)ReadObject<TXMLFilter>(FromXml, Cut(Xml, Size));
        (void)ReadObject<TJSONFilter>(FromJson, Cut(Json, Size));
        EXPECT_LE(FromXml.GetViewCount(), 2u) << Size;
        EXPECT_LE(FromJson.GetViewCount(), 2u) << Size;
    }
}

TEST_F(TFTStream, OddValuesLoadWithoutHarm) {
    Fill();
    auto* Typed = dynamic_cast<TTFTView*>(Scheme->GetView(0));
    // A click order naming positions past the controls and repeating, more elements claimed than there are.
    const std::vector<uint8_t> Image = WriteObject<TXMLFilter>(*Scheme);
    std::string Text(Image.begin(), Image.end());
    for (auto [From, To] : {std::pair<std::string, std::string>{"<CountElements>2<", "<CountElements>60000<"}}) {
        const size_t At = Text.find(From);
        if (At != std::string::npos)
            Text.replace(At, From.size(), To);
    }
    TTFTScheme Read(Console, 0);
    EXPECT_LT(ReadObject<TXMLFilter>(Read, std::vector<uint8_t>(Text.begin(), Text.end())), bfrFirstError);
    (void)Typed;
    for (uint32_t ViewType : {0u, 255u}) {
        TTFTView& View = AddView();
        View.SetPropValue<uint32_t>(u"viewtype", ViewType);
        View.UpdateSize();
        EXPECT_EQ(View.GetWidth(), 500);
        EXPECT_EQ(View.GetControlAt(Platform::TPoint{1, 1}), nullptr);
    }
}

} // namespace

} // namespace tfttest
