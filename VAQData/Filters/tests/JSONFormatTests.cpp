// Tests of the JSON block form: member order and layout, value forms and types, lists, look-ahead, round trips through
// binary32 and bad input.
#include "TestSupport/LogCapture.h"
#include "TestSupport/TextFormatTree.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other test files built with it.
namespace jsonformattests {

using namespace Bo_ns;
using namespace texttree;
using blocktree::TProbe;

namespace {

std::string WriteProbe(const std::function<int16_t(TBlockFilter*)>& Step, uint32_t Flags = bffNoStreamHeader,
                       int16_t* Code = nullptr) {
    TProbe Probe(nullptr, 5);
    Probe.Step = Step;
    return Text(Write<TJSONFilter>(Probe, Flags, Code));
}

TRead ReadProbe(const std::string& Document, const std::function<int16_t(TBlockFilter*)>& Step,
                TProbe* Into = nullptr) {
    TProbe Probe(nullptr, 0);
    TProbe& Target = Into != nullptr ? *Into : Probe;
    Target.Step = Step;
    return Read<TJSONFilter>(Bytes(Document), Target, bffNoStreamHeader);
}

std::string Doc(const std::string& Members) {
    return "{ \"TST\" : { \"BlockInfo\" : { \"ID\" : 5, \"BlockOption\" : 0 }" +
           (Members.empty() ? "" : ", " + Members) + " } }";
}

} // namespace

TEST(JSONFormat, BinaryJsonBinaryGivesTheFirstBytes) {
    for (uint32_t Flags : {uint32_t(bffCRC), uint32_t(bffCRC | bffWideStrings), uint32_t(bffNoStreamHeader)}) {
        SCOPED_TRACE(Flags);
        ExpectBinaryTextBinary<TBinaryFilter32, TJSONFilter>(Flags);
    }
}

TEST(JSONFormat, MemberOrderAndStyledLayout) {
    TProbe Input(nullptr, 2);
    Input.Step = [](TBlockFilter* F) {
        F->AllowBlockEnd();
        for (uint32_t V : {1u, 2u, 3u})
            F->DoIO(u"Value", V);
        return F->GetResult();
    };
    const std::string Text = WriteProbe(
        [&](TBlockFilter* F) {
            uint32_t Gain = 7;
            bool Mode = true;
            F->DoIO(u"Gain", Gain);
            F->DoIO(u"Mode", Mode);
            IBlockObject* Object = &Input;
            return F->DoIONamedBO(u"Input", Object, 0);
        },
        0);
    const size_t Header = Text.find("\"FileHeader\" : {");
    ASSERT_NE(Header, std::string::npos) << Text;
    const std::string Expected = "   \"TST\" : {\n"
                                 "      \"BlockInfo\" : {\n"
                                 "         \"ID\" : 5,\n"
                                 "         \"BlockOption\" : 0\n"
                                 "      },\n"
                                 "      \"Gain\" : 7,\n"
                                 "      \"Mode\" : true,\n"
                                 "      \"Input\" : {\n"
                                 "         \"BlockInfo\" : {\n"
                                 "            \"ID\" : 2,\n"
                                 "            \"BlockOption\" : 0\n"
                                 "         },\n"
                                 "         \"Value\" : [ 1, 2, 3 ]\n"
                                 "      }\n"
                                 "   }\n"
                                 "}\n";
    ASSERT_GE(Text.size(), Expected.size());
    EXPECT_EQ(Text.substr(Text.size() - Expected.size()), Expected) << Text;
    EXPECT_LT(Header, Text.find("\"TST\""));
    EXPECT_EQ(Text.rfind("{\n   \"FileHeader\" : {\n      \"FileID\" : \"TST\",\n", 0), 0u) << Text;
}

TEST(JSONFormat, HexStringNumbersAndDoublesRoundTrip) {
    int64_t I64 = 1;
    int8_t I8 = -1;
    char16_t Char = 0xE9;
    double Nan = std::nan(""), Inf = -INFINITY, One = 1.0;
    const std::string Text = WriteProbe([&](TBlockFilter* F) {
        F->DoIO(u"I64", I64);
        F->DoIO(u"I8", I8);
        F->DoIO(u"Char", Char);
        F->DoIO(u"Nan", Nan);
        F->DoIO(u"Inf", Inf);
        return F->DoIO(u"One", One);
    });
    EXPECT_NE(Text.find("\"I64\" : \"0x0000000000000001\""), std::string::npos) << Text;
    EXPECT_NE(Text.find("\"I8\" : \"0xFFFFFFFFFFFFFFFF\""), std::string::npos);
    EXPECT_NE(Text.find("\"Char\" : \"0x00000000000000E9\""), std::string::npos);
    EXPECT_NE(Text.find("\"Nan\" : \"NaN\""), std::string::npos);
    EXPECT_NE(Text.find("\"Inf\" : \"-Infinity\""), std::string::npos);
    EXPECT_NE(Text.find("\"One\" : 1.0"), std::string::npos);
    int64_t I64b = 0;
    int8_t I8b = 0;
    char16_t Charb = 0;
    double Nanb = 0, Infb = 0, Oneb = 0;
    const TRead R = ReadProbe(Text, [&](TBlockFilter* F) {
        F->DoIO(u"I64", I64b);
        F->DoIO(u"I8", I8b);
        F->DoIO(u"Char", Charb);
        F->DoIO(u"Nan", Nanb);
        F->DoIO(u"Inf", Infb);
        return F->DoIO(u"One", Oneb);
    });
    EXPECT_EQ(R.Code, 0) << Platform::Utf16ToUtf8(R.Report);
    EXPECT_EQ(I64b, 1);
    EXPECT_EQ(I8b, -1);
    EXPECT_EQ(Charb, 0xE9);
    EXPECT_TRUE(std::isnan(Nanb));
    EXPECT_EQ(Infb, -INFINITY);
    EXPECT_EQ(Oneb, 1.0);
}

TEST(JSONFormat, WrongTypesAndRangesLeaveTheValueAndGive102) {
    struct TCase {
        const char* Json;
        int Kind; // 0: u8, 1: i16, 2: i64 string, 3: bool, 4: double, 5: text
    };
    const TCase Cases[] = {
        {"\"5\"", 0},  {"256", 0},      {"-1", 0},
        {"1.5", 0},    {"40000", 1},    {"\"abc\"", 2},
        {"\"0x\"", 2}, {"\"-0x5\"", 2}, {"\"123456789012345678901\"", 2},
        {"7", 2},      {"1", 3},        {"\"x\"", 4},
        {"null", 4},   {"5", 5},        {"[]", 0},
        {"{}", 1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Json);
        uint8_t U8 = 9;
        int16_t I16 = 9;
        int64_t I64 = 9;
        bool B = false;
        double D = 9;
        TBVarString<20> S;
        S.SetText(u"keep");
        const TRead R = ReadProbe(Doc(std::string("\"V\" : ") + Case.Json), [&](TBlockFilter* F) {
            switch (Case.Kind) {
            case 0:
                return F->DoIO(u"V", U8);
            case 1:
                return F->DoIO(u"V", I16);
            case 2:
                return F->DoIO(u"V", I64);
            case 3:
                return F->DoIO(u"V", B);
            case 4:
                return F->DoIO(u"V", D);
            default:
                return F->DoIO(u"V", S, nullptr);
            }
        });
        EXPECT_EQ(R.Code, bfrWrongType) << Platform::Utf16ToUtf8(R.Report);
        EXPECT_EQ(U8, 9);
        EXPECT_EQ(I16, 9);
        EXPECT_EQ(I64, 9);
        EXPECT_FALSE(B);
        EXPECT_EQ(D, 9);
        EXPECT_EQ(S.GetStringRef(), u"keep");
    }
    // Invalid UTF-8 inside a string.
    TBVarString<20> S;
    const TRead R = ReadProbe(Doc("\"V\" : \"a\xC3\x28\""), [&](TBlockFilter* F) { return F->DoIO(u"V", S, nullptr); });
    EXPECT_GE(R.Code, bfrWrongType);
    // A missing value: 102, unchanged; the child block after it is read all the same.
    uint32_t Kept = 42, Inner = 0;
    const TRead Missing = ReadProbe(Doc("\"Child\" : { \"V\" : 3 }"), [&](TBlockFilter* F) {
        F->DoIO(u"Missing", Kept);
        TProbe Child(nullptr, 0);
        Child.Step = [&](TBlockFilter* G) { return G->DoIO(u"V", Inner); };
        IBlockObject* Object = &Child;
        return F->DoIONamedBO(u"Child", Object, 0);
    });
    EXPECT_EQ(Missing.Code, bfrWrongType);
    EXPECT_EQ(Kept, 42u);
    EXPECT_EQ(Inner, 3u);
}

TEST(JSONFormat, ListsOfObjectsAndMissingLists) {
    TProbe Root(nullptr, 5);
    std::vector<std::unique_ptr<TProbe>> Items;
    for (uint32_t I = 1; I <= 3; ++I) {
        Items.push_back(std::make_unique<TProbe>(nullptr, I * 10));
        Items.back()->Step = [I](TBlockFilter* F) {
            uint32_t V = I;
            return F->DoIO(u"N", V);
        };
    }
    Root.Step = [&](TBlockFilter* F) {
        F->AllowBlockEnd();
        for (auto& Item : Items) {
            IBlockObject* Object = Item.get();
            F->DoIONamedBO(u"Item", Object, 0);
        }
        return F->GetResult();
    };
    const std::string Text = texttree::Text(Write<TJSONFilter>(Root, bffNoStreamHeader));
    EXPECT_NE(Text.find("\"Item\" : [\n         {\n"), std::string::npos) << Text;

    std::vector<std::pair<uint32_t, uint32_t>> Seen; // id, number
    int16_t Last = 0;
    const TRead R = ReadProbe(Text, [&](TBlockFilter* F) {
        F->AllowBlockEnd();
        for (int I = 0; I < 5; ++I) {
            TProbe Element(nullptr, 0);
            uint32_t N = 0;
            Element.Step = [&](TBlockFilter* G) { return G->DoIO(u"N", N); };
            IBlockObject* Object = &Element;
            Last = F->DoIONamedBO(u"Item", Object, 0);
            if (Last == bfrListEnd)
                break;
            Seen.emplace_back(Element.GetID(), N);
        }
        return F->GetResult();
    });
    EXPECT_EQ(R.Code, 0);
    EXPECT_EQ(Seen, (std::vector<std::pair<uint32_t, uint32_t>>{{10, 1}, {20, 2}, {30, 3}}));
    EXPECT_EQ(Last, bfrListEnd);

    int16_t First = 0;
    ReadProbe(Doc(""), [&](TBlockFilter* F) {
        F->AllowBlockEnd();
        TProbe Element(nullptr, 0);
        IBlockObject* Object = &Element;
        First = F->DoIONamedBO(u"Item", Object, 0);
        return F->GetResult();
    });
    EXPECT_EQ(First, bfrListEnd);
}

TEST(JSONFormat, LookAheadTableAndIds) {
    const std::string Document = Doc("\"V\" : 1, \"A\" : { \"BlockInfo\" : { \"ID\" : 13, \"BlockOption\" : 0 } }, "
                                     "\"B\" : { \"BlockInfo\" : { \"ID\" : 7 } }");
    std::vector<int32_t> Peeks;
    const TRead R = ReadProbe(Document, [&](TBlockFilter* F) {
        Peeks.push_back(F->PeekNextBlockID());
        uint32_t V = 0;
        F->DoIO(u"V", V);
        Peeks.push_back(F->PeekNextBlockID());
        Peeks.push_back(F->PeekNextBlockID());
        F->SkipBlock(12, false);
        Peeks.push_back(F->PeekNextBlockID());
        F->SkipBlock(13, false);
        Peeks.push_back(F->PeekNextBlockID());
        F->SkipBlock(7, false);
        Peeks.push_back(F->PeekNextBlockID());
        return F->GetResult();
    });
    EXPECT_EQ(R.Code, 0);
    EXPECT_EQ(Peeks, (std::vector<int32_t>{0, 13, 13, 13, 7, 0}));

    // Without "BlockInfo": look-ahead 0, ids from the caller when given, else the object's own.
    std::vector<int32_t> Plain;
    TProbe Root(nullptr, 0x99);
    TProbe Kept(nullptr, 3), Given(nullptr, 3);
    Root.Step = [&](TBlockFilter* F) {
        Plain.push_back(F->PeekNextBlockID());
        IBlockObject* Object = &Kept;
        F->DoIONamedBO(u"A", Object, 0);
        Object = &Given;
        F->DoIONamedBO(u"B", Object, 8);
        Plain.push_back(F->PeekNextBlockID());
        return F->GetResult();
    };
    const TRead Bare = Read<TJSONFilter>(Bytes("{ \"TST\" : { \"A\" : {}, \"B\" : {} } }"), Root, bffNoStreamHeader);
    EXPECT_EQ(Bare.Code, 0);
    EXPECT_EQ(Plain, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(Root.GetID(), 0x99u);
    EXPECT_EQ(Kept.GetID(), 3u);
    EXPECT_EQ(Given.GetID(), 8u);
}

TEST(JSONFormat, BadInputGivesAnErrorAndAMessage) {
    vaqtest::TLogCapture Log(0x102);
    {
        TProbe Target(nullptr, 0);
        const TRead R = Read<TJSONFilter>(Bytes("this is not json"), Target, 0);
        EXPECT_GE(R.Code, bfrFirstError);
        EXPECT_FALSE(Log.With(u"JSONFilter.Read parse error, streamlen(16), err-msg(").empty());
    }
    TTextTree Source;
    Source.Fill();
    const std::vector<uint8_t> Good = Write<TJSONFilter>(Source, 0);
    for (size_t Cut = 0; Cut + 1 < Good.size(); Cut += Cut < 200 ? 1 : 61) {
        TTextTree Target(nullptr, 0);
        const TRead R = Read<TJSONFilter>(std::vector<uint8_t>(Good.begin(), Good.begin() + Cut), Target, 0);
        ASSERT_GE(R.Code, bfrFirstError) << Cut;
        ASSERT_EQ(R.Report.find(u"NO messages"), UnicodeString::npos);
    }
    for (const char* Bad : {"", "{} x", "[1]", "{ \"TST\" : {} } {}", "{ \"a\" : 1e999999999 ",
                            "{ \"TST\" : { \"V\" : \"\\ud800\" } }"}) {
        SCOPED_TRACE(Bad);
        TProbe Target(nullptr, 0);
        EXPECT_GE(Read<TJSONFilter>(Bytes(Bad), Target, bffNoStreamHeader).Code, bfrFirstError);
    }
    {
        TProbe Target(nullptr, 0);
        const TRead R = Read<TJSONFilter>(Bytes(Doc("")), Target, 0);
        EXPECT_GE(R.Code, bfrFirstError);
        EXPECT_NE(R.Report.find(u"no file header"), UnicodeString::npos);
    }
    // Duplicate members are all kept, in document order.
    uint32_t V1 = 0, V2 = 0;
    EXPECT_EQ(ReadProbe(Doc("\"V\" : 1, \"V\" : 2"),
                        [&](TBlockFilter* F) {
                            F->DoIO(u"V", V1);
                            return F->DoIO(u"V", V2);
                        })
                  .Code,
              0);
    EXPECT_EQ(V1, 1u);
    EXPECT_EQ(V2, 2u);
    // Streams of odd length or with a non-hex digit: unchanged, 102.
    for (const char* Data : {"\"ABC\"", "\"0G\"", "12"}) {
        Platform::TMemoryStream Stream;
        Stream.Write("xy", 2);
        const TRead R =
            ReadProbe(Doc(std::string("\"S\" : ") + Data), [&](TBlockFilter* F) { return F->DoIO(u"S", &Stream); });
        EXPECT_EQ(R.Code, bfrWrongType);
        EXPECT_EQ(Stream.Size(), 2);
    }
    // 10,000 nested blocks: the reader stops at its depth limit.
    struct TChain : TBlockObject {
        explicit TChain(IBlockObject* Parent) : TBlockObject(Parent, 1) {}
        ~TChain() override { delete Next; }
        int16_t DoIOObject(TBlockFilter* Filter) override {
            if (Filter->GetState() == bfsReading || Next != nullptr) {
                if (Next == nullptr)
                    Next = new TChain(this);
                IBlockObject* Child = Next;
                return Filter->DoIONamedBO(u"C", Child, 0);
            }
            return Filter->GetResult();
        }
        TChain* Next = nullptr;
    };
    std::string Deep = "{ \"TST\" : ";
    for (int I = 0; I < 10000; ++I)
        Deep += "{ \"C\" : ";
    Deep += "{}";
    for (int I = 0; I < 10001; ++I)
        Deep += "}";
    Deep += "}";
    TChain Root(nullptr);
    EXPECT_GE(Read<TJSONFilter>(Bytes(Deep), Root, bffNoStreamHeader).Code, bfrFirstError);
    std::string Nested = "{ \"TST\" : ";
    for (int I = 0; I < 1100; ++I)
        Nested += "{ \"C\" : ";
    Nested += "{}";
    for (int I = 0; I < 1101; ++I)
        Nested += "}";
    Nested += "}";
    TChain Second(nullptr);
    EXPECT_GE(Read<TJSONFilter>(Bytes(Nested), Second, bffNoStreamHeader).Code, bfrFirstError);

    TChain Tall(nullptr);
    TChain* Last = &Tall;
    for (int I = 0; I < 1200; ++I)
        Last = Last->Next = new TChain(Last);
    int16_t Code = 0;
    Write<TJSONFilter>(Tall, 0, &Code);
    EXPECT_GE(Code, bfrFirstError);
}

TEST(JSONFormat, RepeatedNamesReadBackInOrder) {
    ExpectRepeatedNamesReadBack<TJSONFilter>();
}

// A member name may begin with a digit in JSON, and a name with no letter or digit is "" (it stays
// a name of its own); files that carry the "_" of the XML element names read into the same tree.
TEST(JSONFormat, NamesThatBeginWithADigitOrAreEmpty) {
    const auto Writer = [](uint32_t Value, uint32_t ChildValue) {
        return [=](TBlockFilter* F) {
            uint32_t V = Value, E = Value + 1;
            F->DoIO(u"2nd", V);
            F->DoIO(u"\u00a7", E);
            TProbe Child(nullptr, 9);
            Child.Step = [=](TBlockFilter* G) {
                uint32_t C = ChildValue;
                return G->DoIO(u"V", C);
            };
            IBlockObject* Object = &Child;
            return F->DoIONamedBO(u"3rd", Object, 0);
        };
    };
    const std::string Text = WriteProbe(Writer(7, 11));
    EXPECT_NE(Text.find("\"2nd\" : 7"), std::string::npos) << Text;
    EXPECT_NE(Text.find("\"\" : 8"), std::string::npos) << Text;
    EXPECT_NE(Text.find("\"3rd\" : {"), std::string::npos) << Text;
    EXPECT_EQ(Text.find('_'), std::string::npos) << Text;

    std::string Earlier = Text;
    for (const char* Name : {"\"2nd\"", "\"3rd\"", "\"\" :"})
        Earlier.replace(Earlier.find(Name), 1, "\"_");
    for (const std::string& Document : {Text, Earlier}) {
        SCOPED_TRACE(Document);
        uint32_t V = 0, E = 0, C = 0;
        const TRead R = ReadProbe(Document, [&](TBlockFilter* F) {
            F->DoIO(u"2nd", V);
            F->DoIO(u"\u00a7", E);
            TProbe Child(nullptr, 0);
            Child.Step = [&](TBlockFilter* G) { return G->DoIO(u"V", C); };
            IBlockObject* Object = &Child;
            return F->DoIONamedBO(u"3rd", Object, 0);
        });
        EXPECT_EQ(R.Code, 0) << Platform::Utf16ToUtf8(R.Report);
        EXPECT_EQ(V, 7u);
        EXPECT_EQ(E, 8u);
        EXPECT_EQ(C, 11u);
        // What was read writes the same bytes again.
        EXPECT_EQ(WriteProbe(Writer(V, C)), Text);
    }
}

// One UTF-8 byte-order mark in front of the document is skipped; anywhere else it is an error.
TEST(JSONFormat, LeadingByteOrderMark) {
    const std::string Bom = "\xEF\xBB\xBF";
    texttree::ExpectDocumentCases(
        {
            {Doc("\"V\" : 3"), true},
            {Bom + Doc("\"V\" : 3"), true},
            {Bom + Bom + Doc("\"V\" : 3"), false},
            {"{ " + Bom + Doc("\"V\" : 3").substr(1), false},
            {Doc("\"V\" : 3") + Bom, false},
        },
        [](const std::string& Document, const auto& Step) { return ReadProbe(Document, Step); });
    // A whole file with its header.
    TTextTree Source;
    Source.Fill();
    std::vector<uint8_t> File = Write<TJSONFilter>(Source, 0);
    File.insert(File.begin(), Bom.begin(), Bom.end());
    TTextTree Target(nullptr, 0);
    const TRead R = Read<TJSONFilter>(File, Target, 0);
    EXPECT_EQ(R.Code, 0) << Platform::Utf16ToUtf8(R.Report);
    EXPECT_EQ(Write<TBinaryFilter32>(Target, bffNoStreamHeader), Write<TBinaryFilter32>(Source, bffNoStreamHeader));
}

TEST(JSONFormat, UnpairedSurrogatesAreRefused) {
    TBVarString2 Broken{UnicodeString(u"a\xDC01"), 100, vsfBigSize};
    int16_t Code = 0;
    WriteProbe([&](TBlockFilter* F) { return F->DoIO(u"T", Broken, nullptr); }, bffNoStreamHeader, &Code);
    EXPECT_GE(Code, bfrFirstError);
}

TEST(JSONFormat, WarningsStillPrintAndErrorsPrintNothing) {
    for (int16_t Raised : {int16_t(101), int16_t(bfrFirstError)}) {
        SCOPED_TRACE(Raised);
        int16_t Code = 0;
        const std::string Text = WriteProbe(
            [&](TBlockFilter* F) {
                uint32_t V = 1;
                F->DoIO(u"V", V);
                F->SetResult(Raised, u"raised by the object");
                return F->GetResult();
            },
            0, &Code);
        EXPECT_EQ(Code, Raised);
        EXPECT_EQ(Text.empty(), Raised >= bfrFirstError) << Text;
    }
}

TEST(JSONFormat, LongPlainArraysTakeALinePerElement) {
    const std::string Text = WriteProbe([](TBlockFilter* F) {
        F->AllowBlockEnd();
        for (uint32_t V = 0; V < 25; ++V)
            F->DoIO(u"V", V);
        return F->GetResult();
    });
    EXPECT_NE(Text.find("\"V\" : [\n         0,\n         1,\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("         24\n      ]\n   }\n}\n"), std::string::npos) << Text;
    std::vector<uint32_t> Seen;
    ReadProbe(Text, [&](TBlockFilter* F) {
        F->AllowBlockEnd();
        uint32_t V = 0;
        while (F->DoIO(u"V", V) == bfrOK)
            Seen.push_back(V);
        return F->GetResult();
    });
    EXPECT_EQ(Seen.size(), 25u);
}

} // namespace jsonformattests
