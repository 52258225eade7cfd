// Tests of property streaming through the binary filters: every storage kind round-trips byte for byte, shared places
// go once, and stream converters choose widths and convert values.
#include "TestSupport/PropertyManagerSupport.h"

#include "Platform/Streams.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/BinaryFilter.h"

#include <cstring>
#include <functional>

// This file's own names, apart from those of the other test files built with it.
namespace propertyfiltertests {

namespace {

using namespace proptest;

const TBlockFilterVersion TestVersion(0x01020300, 0x01000000, 0, 0x01000000);

std::vector<uint8_t> BytesOf(Platform::TMemoryStream& Stream) {
    std::vector<uint8_t> Bytes(static_cast<size_t>(Stream.Size()));
    if (!Bytes.empty())
        std::memcpy(Bytes.data(), Stream.Memory(), Bytes.size());
    return Bytes;
}

template <class F>
std::vector<uint8_t> WriteWith(IBlockObject& Root, uint32_t Flags, int16_t* Code) {
    Platform::TMemoryStream Stream;
    F Filter(&Stream, Flags | bffKeepWriteTime, &TestVersion);
    *Code = Filter.Write(u"TST", &Root);
    return BytesOf(Stream);
}

template <class F>
int16_t ReadWith(const std::vector<uint8_t>& Bytes, IBlockObject& Root, uint32_t Flags) {
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    F Filter(&Stream, Flags | bffNoJobs, &TestVersion);
    return Filter.Read(u"TST", &Root, true);
}

struct TForm {
    const char* Name;
    std::function<std::vector<uint8_t>(IBlockObject&, uint32_t, int16_t*)> Write;
    std::function<int16_t(const std::vector<uint8_t>&, IBlockObject&, uint32_t)> Read;
};

const TForm Forms[] = {
    {"binary", WriteWith<TBinaryFilter>, ReadWith<TBinaryFilter>},
    {"binary32", WriteWith<TBinaryFilter32>, ReadWith<TBinaryFilter32>},
};

// A data type of 32-bit numbers whose stream width and conversion the test chooses.
class TConvertedType : public ttyp, public IPropertyStreamConverter {
public:
    explicit TConvertedType(int32_t Kind) : ttyp(Kind) {}
    int32_t GetStreamWidth(TBlockFilter*, IVAQClass* Owner) override {
        owner = Owner;
        return width;
    }
    uint32_t ConvertForStream(TBlockFilter*, IVAQClass*, uint32_t Value) override { return Value ^ mask; }
    int32_t width = 0;
    uint32_t mask = 0;
    IVAQClass* owner = nullptr;
};

// The common node plus two bit fields of one 32-bit member, a held number of each integer kind,
// a second property on the node's text value object and a number whose type converts.
class TWideNode : public TNode, public IVAQClass {
public:
    static constexpr TVAQClassID ClassID{0x5A1E0101, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 4}};
    TWideNode(TConvertedType* converted, bool both = true) : IVAQClass(&ClassID) {
        std::vector<TVAQPropertyInfoTypesEx> Props;
        Props.push_back(PropBits<0, 12>(u"Low", wide, ttypUInt16));
        Props.push_back(PropHeld(u"I8", ttypInt8));
        Props.push_back(PropHeld(u"U8", ttypUInt8));
        Props.push_back(PropHeld(u"I16", ttypInt16));
        Props.push_back(PropHeld(u"U16", ttypUInt16));
        Props.push_back(PropHeld(u"U32", ttypUInt32));
        Props.push_back(PropHeld(u"F", ttypFloat));
        if (converted != nullptr)
            Props.push_back(PropHeld(u"Conv", converted));
        if (both) { // places that earlier properties reach already
            Props.push_back(PropBits<20, 12>(u"High", wide, ttypUInt16));
            Props.push_back(PropObject(u"LabelAgain", LabelObject()));
        }
        AddProperties(Props.data(), Props.size(), FixedPropGroup);
    }
    IVAQClass* LabelObject() { return GetPropValue<IVAQClass*>(u"Label"); }
    TBVarString2* Label() { return dynamic_cast<TBVarString2*>(LabelObject()); }
    void Fill() {
        SetPropValue<int32_t>(u"Level", -42);
        SetPropValue<uint8_t>(u"Mode", 2);
        SetPropValue<bool>(u"Enabled", true);
        SetPropValue<uint16_t>(u"Count", 0xBEEF);
        SetPropValue<double>(u"Ratio", 0.125);
        Label()->SetText(u"Kanal \u00E9");
        wide = 0xABC00DEF;
        SetPropValue<int8_t>(u"I8", -5);
        SetPropValue<uint8_t>(u"U8", 250);
        SetPropValue<int16_t>(u"I16", -30000);
        SetPropValue<uint16_t>(u"U16", 65000);
        SetPropValue<uint32_t>(u"U32", 0xFEDCBA98u);
        SetPropValue<double>(u"F", 1.5);
    }
    uint32_t wide = 0;
};

class PropertyFilter : public PropertyTest {
protected:
    TConvertedType* Converted(int32_t Kind) {
        types_.push_back(std::make_unique<TConvertedType>(Kind));
        return types_.back().get();
    }
    std::vector<std::unique_ptr<TConvertedType>> types_;
};

TEST_F(PropertyFilter, ATextReadWaitsForItsObjectAndStreamsUnchanged) {
    for (const TForm& Form : Forms) {
        SCOPED_TRACE(Form.Name);
        TNode Source;
        ASSERT_EQ(Source.SetPropValue(u"Label", UnicodeString(u"Kanal 7")), prTaken);
        int16_t Code = -1;
        const std::vector<uint8_t> Bytes = Form.Write(Source, 0, &Code);
        ASSERT_EQ(Code, bfrOK);
        TNode Empty;
        const std::vector<uint8_t> EmptyBytes = Form.Write(Empty, 0, &Code);

        // The text read is kept without its object, written back as read, and handed to the
        // object once the property is used.
        TNode Copy;
        ASSERT_EQ(Form.Read(Bytes, Copy, 0), bfrOK);
        auto* Label = static_cast<TVAQPropertyBase*>(Copy.FindPropertyIntern(u"Label", false));
        EXPECT_TRUE(Label->IsValuePending());
        EXPECT_EQ(Form.Write(Copy, 0, &Code), Bytes);
        EXPECT_EQ(Copy.GetPropText(u"Label", nullptr, u"?"), u"Kanal 7");
        EXPECT_FALSE(Label->IsValuePending());
        EXPECT_EQ(Form.Write(Copy, 0, &Code), Bytes);

        // A default text read over a kept one replaces it.
        TNode Again;
        ASSERT_EQ(Form.Read(Bytes, Again, 0), bfrOK);
        ASSERT_EQ(Form.Read(EmptyBytes, Again, 0), bfrOK);
        EXPECT_EQ(Form.Write(Again, 0, &Code), EmptyBytes);
        EXPECT_EQ(Again.GetPropText(u"Label", nullptr, u"?"), u"");
    }
}

// The common node plus a held text of the given type; a type given by pointer is shared, so the
// text waits for its object as the standard text types do.
class TDefaultTextNode : public TNode {
public:
    explicit TDefaultTextNode(ttyp* Named) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Named", Named)};
        AddProperties(Props);
    }
};

TEST_F(PropertyFilter, ATextReadIsKeptUnlessItIsItsTypesDefault) {
    // The default of this type is "x", so an empty text read is a text of its own.
    ttyp_u Named(&ClassID_TBVarString2, TVAQVarParam(TVAQPropertyData(u"x"), TVAQPropertyData(8)));
    for (const TForm& Form : Forms) {
        for (const char16_t* Stored : {u"", u"x", u"y"}) {
            SCOPED_TRACE(testing::Message() << Form.Name << " '" << UnicodeString(Stored).ToUtf8() << "'");
            TDefaultTextNode Source(&Named);
            ASSERT_EQ(Source.GetPropText(u"Named", nullptr, u"?"), u"x");
            Source.SetPropValue(u"Named", UnicodeString(Stored));
            int16_t Code = -1;
            const std::vector<uint8_t> Bytes = Form.Write(Source, 0, &Code);
            ASSERT_EQ(Code, bfrOK);
            TDefaultTextNode Copy(&Named);
            ASSERT_EQ(Form.Read(Bytes, Copy, 0), bfrOK);
            EXPECT_TRUE(static_cast<TVAQPropertyBase*>(Copy.FindPropertyIntern(u"Named", false))->IsValuePending());
            EXPECT_EQ(Form.Write(Copy, 0, &Code), Bytes);
            EXPECT_EQ(Copy.GetPropText(u"Named", nullptr, u"?"), UnicodeString(Stored));
        }
    }
}

TEST_F(PropertyFilter, EveryStorageKindRoundTripsByteForByte) {
    for (const TForm& Form : Forms) {
        for (uint32_t Flags : {0u, uint32_t(bffWideStrings)}) {
            SCOPED_TRACE(testing::Message() << Form.Name << " flags " << Flags);
            TWideNode Source(Converted(pdkInt32));
            Source.Fill();
            Source.SetPropValue<int32_t>(u"Conv", 77);
            int16_t Code = -1;
            const std::vector<uint8_t> Bytes = Form.Write(Source, Flags, &Code);
            ASSERT_EQ(Code, bfrOK);

            TWideNode Copy(Converted(pdkInt32));
            ASSERT_EQ(Form.Read(Bytes, Copy, Flags), bfrOK);
            EXPECT_EQ(Copy.GetPropValue<int32_t>(u"Level"), -42);
            EXPECT_EQ(Copy.GetPropValue<uint8_t>(u"Mode"), 2);
            EXPECT_TRUE(Copy.GetPropValue<bool>(u"Enabled"));
            EXPECT_EQ(Copy.count, 0xBEEF);
            EXPECT_EQ(Copy.GetPropValue<double>(u"Ratio"), 0.125);
            EXPECT_EQ(Copy.Label()->GetText(), u"Kanal \u00E9");
            EXPECT_EQ(Copy.wide, 0xABC00DEFu);
            EXPECT_EQ(Copy.GetPropValue<uint16_t>(u"Low"), 0xDEF);
            EXPECT_EQ(Copy.GetPropValue<uint16_t>(u"High"), 0xABC);
            EXPECT_EQ(Copy.GetPropValue<int8_t>(u"I8"), -5);
            EXPECT_EQ(Copy.GetPropValue<uint8_t>(u"U8"), 250);
            EXPECT_EQ(Copy.GetPropValue<int16_t>(u"I16"), -30000);
            EXPECT_EQ(Copy.GetPropValue<uint16_t>(u"U16"), 65000);
            EXPECT_EQ(Copy.GetPropValue<uint32_t>(u"U32"), 0xFEDCBA98u);
            EXPECT_EQ(Copy.GetPropValue<double>(u"F"), 1.5);
            EXPECT_EQ(Copy.GetPropValue<int32_t>(u"Conv"), 77);

            int16_t Again = -1;
            EXPECT_EQ(Form.Write(Copy, Flags, &Again), Bytes) << "writing the copy gives the same bytes";
            EXPECT_EQ(Again, bfrOK);
        }
    }
}

TEST_F(PropertyFilter, ASharedMemberOrValueObjectIsStreamedOnce) {
    // The second bit field and the second property on the label add no bytes.
    for (const TForm& Form : Forms) {
        SCOPED_TRACE(Form.Name);
        TWideNode Both(nullptr, true), One(nullptr, false);
        Both.Fill();
        One.Fill();
        int16_t Code = -1;
        EXPECT_EQ(Form.Write(Both, 0, &Code), Form.Write(One, 0, &Code));
    }
}

TEST_F(PropertyFilter, TheConverterChoosesTheWidthAndConvertsAroundTheStream) {
    struct TCase {
        int32_t Kind;
        int32_t Width;
        size_t Bytes; // stream bytes of the value
    };
    const TCase Cases[] = {
        {pdkInt32, 0, 4}, {pdkInt32, 1, 1}, {pdkInt32, 2, 2},  {pdkInt32, 3, 4},  {pdkInt32, 4, 0},
        {pdkUInt8, 3, 4}, {pdkInt16, 3, 4}, {pdkUInt32, 1, 1}, {pdkUInt32, 2, 2}, {pdkUInt16, 1, 1},
    };
    for (const TForm& Form : Forms) {
        int16_t Code = -1;
        TWideNode Plain(nullptr);
        Plain.Fill();
        const size_t PlainSize = Form.Write(Plain, 0, &Code).size();
        for (const TCase& C : Cases) {
            SCOPED_TRACE(testing::Message() << Form.Name << " kind " << C.Kind << " width " << C.Width);
            TConvertedType* Type = Converted(C.Kind);
            Type->width = C.Width;
            TWideNode Source(Type);
            Source.Fill();
            Source.SetPropValue<uint8_t>(u"Conv", 0x21);
            const std::vector<uint8_t> Bytes = Form.Write(Source, 0, &Code);
            ASSERT_EQ(Code, bfrOK);
            EXPECT_EQ(Bytes.size(), PlainSize + C.Bytes);
            EXPECT_EQ(Type->owner, static_cast<IVAQClass*>(&Source)) << "the owner is the current object";

            TConvertedType* ReadType = Converted(C.Kind);
            ReadType->width = C.Width;
            TWideNode Copy(ReadType);
            Copy.SetPropValue<uint8_t>(u"Conv", 0x09);
            ASSERT_EQ(Form.Read(Bytes, Copy, 0), bfrOK);
            EXPECT_EQ(Copy.GetPropValue<uint32_t>(u"Conv"), C.Width == 4 ? 0x09u : 0x21u);
        }
        // A converter that changes the value: written converted, read converted back.
        TConvertedType* Type = Converted(pdkInt32);
        Type->mask = 0x5A;
        TWideNode Source(Type);
        Source.Fill();
        Source.SetPropValue<int32_t>(u"Conv", 0x100);
        const std::vector<uint8_t> Bytes = Form.Write(Source, 0, &Code);
        TWideNode Copy(Type);
        ASSERT_EQ(Form.Read(Bytes, Copy, 0), bfrOK);
        EXPECT_EQ(Copy.GetPropValue<int32_t>(u"Conv"), 0x100);
        TVAQPropertyData NoConverter(0x100 ^ 0x5A);
        EXPECT_EQ(Source.GetPropValue<int32_t>(u"Conv"), NoConverter.AsInt32())
            << "the written value is the converted one";
    }
}

} // namespace

} // namespace propertyfiltertests
