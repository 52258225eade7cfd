// Tests of the XML block form: value texts, names, lists, look-ahead, round trips through binary32 and bad input.
#include "TestSupport/LogCapture.h"
#include "TestSupport/TextFormatTree.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/XML/XMLFilter.h"

#include <gtest/gtest.h>

#include <regex>

// This file's own names, apart from those of the other test files built with it.
namespace xmlformattests {

using namespace Bo_ns;
using namespace texttree;
using blocktree::TProbe;

namespace {

// A probe written without header; the document as UTF-8 text.
std::string WriteProbe(const std::function<int16_t(TBlockFilter*)>& Step, int16_t* Code = nullptr) {
    TProbe Probe(nullptr, 5);
    Probe.Step = Step;
    return Utf16LEToUtf8(Write<TXMLFilter>(Probe, bffNoStreamHeader, Code));
}

// Reads a document (UTF-8 text) without header into a probe.
TRead ReadProbe(const std::string& Document, const std::function<int16_t(TBlockFilter*)>& Step) {
    TProbe Probe(nullptr, 0);
    Probe.Step = Step;
    return Read<TXMLFilter>(Bytes(Document), Probe, bffNoStreamHeader);
}

std::string Doc(const std::string& RootContent) {
    return "<VAQ><TST><BlockInfo><ID>0x00000005</ID><BlockOption>0x00000000</BlockOption></BlockInfo>" + RootContent +
           "</TST></VAQ>";
}

std::string Block(const std::string& Name, uint32_t ID, const std::string& Content = "") {
    char IDText[16];
    std::snprintf(IDText, sizeof IDText, "0x%08x", ID);
    return "<" + Name + "><BlockInfo><ID>" + IDText + "</ID><BlockOption>0x00000000</BlockOption></BlockInfo>" +
           Content + "</" + Name + ">";
}

} // namespace

TEST(XMLFormat, BinaryXmlBinaryGivesTheFirstBytes) {
    for (uint32_t Flags : {uint32_t(bffCRC), uint32_t(bffCRC | bffWideStrings), uint32_t(bffNoStreamHeader)}) {
        SCOPED_TRACE(Flags);
        ExpectBinaryTextBinary<TBinaryFilter32, TXMLFilter>(Flags);
    }
}

TEST(XMLFormat, DocumentLayoutAndHeader) {
    TTextTree Source;
    Source.Fill();
    int16_t Code = -1;
    const std::vector<uint8_t> Raw = Write<TXMLFilter>(Source, 0, &Code);
    ASSERT_EQ(Code, 0);
    ASSERT_GE(Raw.size(), 2u);
    EXPECT_EQ(Raw[0], 0xFF);
    EXPECT_EQ(Raw[1], 0xFE);
    const std::string Text = Utf16LEToUtf8(Raw);
    EXPECT_EQ(Text.rfind("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<VAQ>\n    <FileID>TST</FileID>\n", 0), 0u)
        << Text;
    size_t At = 0;
    for (const char* Name :
         {"<FileID>", "<FileVersion>", "<WriteTime>", "<LowestSoftwareVersion>", "<LowestFirmwareVersion>", "<TST>"}) {
        const size_t Found = Text.find(Name);
        ASSERT_NE(Found, std::string::npos) << Name;
        EXPECT_GT(Found, At) << Name;
        At = Found;
    }
    EXPECT_NE(Text.find("\n    <TST>\n        <BlockInfo>\n            <ID>0x00000077</ID>"), std::string::npos);
    EXPECT_NE(Text.find("<I8>0xff</I8>"), std::string::npos);
    EXPECT_NE(Text.find("<I64>0x0000000000000001</I64>"), std::string::npos);
    EXPECT_NE(Text.find("<Tenth>0.1</Tenth>"), std::string::npos);
    EXPECT_NE(Text.find("<NegZero>-0</NegZero>"), std::string::npos);
    EXPECT_NE(Text.find("<Huge>1e+308</Huge>"), std::string::npos);
}

TEST(XMLFormat, NumberTextsWrittenAndRead) {
    const std::string Text = WriteProbe([](TBlockFilter* F) {
        uint32_t A = 255;
        uint16_t B = 255;
        F->DoIO(u"A", A);
        return F->DoIO(u"B", B);
    });
    EXPECT_NE(Text.find("<A>0x000000ff</A>"), std::string::npos);
    EXPECT_NE(Text.find("<B>0x00ff</B>"), std::string::npos);

    struct TCase {
        const char* Text;
        int16_t Code;
        uint32_t U32;
        int8_t I8;
    };
    // The value starts as 7 (and -7): what a refused text leaves.
    const TCase Cases[] = {
        {"255", 102, 255, -7},
        {"0xff", 0, 255, -1},
        {"0XFF", 0, 255, -1},
        {"$ff", 0, 255, -1},
        {"-1", 102, 7, -1},
        {"300", 102, 300, -7},
        {"abc", 102, 7, -7},
        {"0x", 102, 7, -7},
        {"-0x5", 102, 7, -7},
        {"12345678901234567890", 102, 7, -7},
        {"0x00000000000000ff", 0, 255, -1},
        {"0x1ff", 102, 0x1ff, -7},
        {"", 102, 7, -7},
        {"+12", 0, 12, 12},
        {"-128", 102, 7, -128},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        uint32_t U32 = 7;
        int8_t I8 = -7;
        const std::string Value = std::string("<V>") + Case.Text + "</V>";
        const TRead R1 = ReadProbe(Doc(Value), [&](TBlockFilter* F) { return F->DoIO(u"V", U32); });
        const TRead R2 = ReadProbe(Doc(Value), [&](TBlockFilter* F) { return F->DoIO(u"V", I8); });
        EXPECT_EQ(U32, Case.U32);
        EXPECT_EQ(I8, Case.I8);
        EXPECT_EQ(std::max(R1.Code, R2.Code), Case.Code);
    }
}

// A value element that holds elements is malformed: 102, and the value stays as it was.
TEST(XMLFormat, ValuesThatHoldElementsAreRefused) {
    for (const char* Content : {"<b>x</b>", "a<b/>c", "<b/>", "<b>5</b>"}) {
        SCOPED_TRACE(Content);
        TBVarString<50> Text;
        Text.SetText(u"kept");
        uint32_t Number = 7;
        const std::string Value = std::string("<V>") + Content + "</V>";
        const TRead R1 = ReadProbe(Doc(Value), [&](TBlockFilter* F) { return F->DoIO(u"V", Text, nullptr); });
        const TRead R2 = ReadProbe(Doc(Value), [&](TBlockFilter* F) { return F->DoIO(u"V", Number); });
        EXPECT_EQ(R1.Code, bfrWrongType);
        EXPECT_EQ(R2.Code, bfrWrongType);
        EXPECT_EQ(Text.GetStringRef(), u"kept");
        EXPECT_EQ(Number, 7u);
    }
}

TEST(XMLFormat, NamesTextsAndStreams) {
    Platform::TMemoryStream Data;
    std::vector<uint8_t> Raw(300);
    for (size_t I = 0; I < Raw.size(); ++I)
        Raw[I] = static_cast<uint8_t>(I);
    Data.Write(Raw.data(), 300);
    TProbe Child(nullptr, 9);
    Child.Step = [](TBlockFilter* F) {
        uint8_t V = 1;
        return F->DoIO(u"V", V);
    };
    TBVarString<50> Control;
    Control.SetText(u"a\x01z");
    const std::string Text = WriteProbe([&](TBlockFilter* F) {
        IBlockObject* Object = &Child;
        F->DoIONamedBO(u"In-put 1", Object, 0);
        F->DoIO(u"Control", Control, nullptr);
        return F->DoIO(u"Data1", &Data);
    });
    EXPECT_NE(Text.find("<Input1>"), std::string::npos);
    EXPECT_NE(Text.find("<Control>a\\u0001z</Control>"), std::string::npos);
    EXPECT_NE(Text.find("<Data1Size>0x0000012c</Data1Size>"), std::string::npos);
    const std::smatch Match = [&] {
        std::smatch M;
        std::regex_search(Text, M, std::regex("<Data1>([0-9A-F]*)</Data1>"));
        return M;
    }();
    ASSERT_EQ(Match.size(), 2u);
    EXPECT_EQ(Match[1].length(), 600);

    // Read back: the child found by its reduced name, the whole stream, the escape kept as text.
    TProbe Back(nullptr, 0);
    uint8_t ChildValue = 0;
    Back.Step = [](TBlockFilter* F) {
        uint8_t V = 0;
        return F->DoIO(u"V", V);
    };
    Platform::TMemoryStream Copy;
    TBVarString<50> ControlCopy;
    uint8_t Seen = 0;
    const TRead R = ReadProbe(Text, [&](TBlockFilter* F) {
        TProbe Inner(nullptr, 0);
        Inner.Step = [&](TBlockFilter* G) { return G->DoIO(u"V", Seen); };
        IBlockObject* Object = &Inner;
        F->DoIONamedBO(u"In-put 1", Object, 0);
        F->DoIO(u"Control", ControlCopy, nullptr);
        return F->DoIO(u"Data1", &Copy);
    });
    (void)ChildValue;
    EXPECT_EQ(R.Code, 0) << Platform::Utf16ToUtf8(R.Report);
    EXPECT_EQ(Seen, 1);
    EXPECT_EQ(ControlCopy.GetStringRef(), u"a\\u0001z");
    EXPECT_EQ(formattest::BytesOf(Copy), Raw);
}

TEST(XMLFormat, MissingValuesListsAndCheckedBlocks) {
    // A missing value: 100, value unchanged; the later child block is read all the same.
    uint32_t Kept = 42;
    uint32_t ChildSeen = 0;
    TRead R = ReadProbe(Doc("<Other>0x1</Other>" + Block("Child", 3, "<V>0x00000009</V>")), [&](TBlockFilter* F) {
        F->DoIO(u"Missing", Kept);
        TProbe Child(nullptr, 0);
        Child.Step = [&](TBlockFilter* G) { return G->DoIO(u"V", ChildSeen); };
        IBlockObject* Object = &Child;
        return F->DoIONamedBO(u"Child", Object, 0);
    });
    EXPECT_EQ(R.Code, bfrMissing);
    EXPECT_NE(R.Report.find(u"Block too short or name of value not found."), UnicodeString::npos);
    EXPECT_EQ(Kept, 42u);
    EXPECT_EQ(ChildSeen, 9u);

    // Five elements of one name: in document order, then 3.
    std::vector<uint32_t> Seen;
    std::vector<int16_t> Codes;
    R = ReadProbe(Doc("<E>1</E><E>2</E><E>3</E><E>4</E><E>5</E>"), [&](TBlockFilter* F) {
        F->AllowBlockEnd();
        for (int I = 0; I < 7; ++I) {
            uint32_t V = 0;
            const int16_t Code = F->DoIO(u"E", V);
            Codes.push_back(Code);
            if (Code != bfrListEnd)
                Seen.push_back(V);
            else
                break;
        }
        return F->GetResult();
    });
    EXPECT_EQ(Seen, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Codes.back(), bfrListEnd);
    EXPECT_EQ(R.Code, 0);

    // A missing block read with check-id: 2, reset to 0 at the block's end.
    int16_t Answer = -1;
    int16_t After = -1;
    R = ReadProbe(Doc("<V>1</V>"), [&](TBlockFilter* F) {
        TProbe Child(nullptr, 0);
        IBlockObject* Object = &Child;
        Answer = F->DoIONamedBO(u"Absent", Object, 44);
        After = F->GetResult();
        return After;
    });
    EXPECT_EQ(Answer, bfrOtherID);
    EXPECT_EQ(After, 0);
    EXPECT_EQ(R.Code, 0);
}

TEST(XMLFormat, RepeatedNamesReadBackInOrder) {
    ExpectRepeatedNamesReadBack<TXMLFilter>();
}

TEST(XMLFormat, LookAheadTable) {
    const std::string Document = Doc("<V>1</V>" + Block("A", 13) + Block("B", 7));
    std::vector<int32_t> Peeks;
    const TRead R = ReadProbe(Document, [&](TBlockFilter* F) {
        Peeks.push_back(F->PeekNextBlockID()); // a value comes next
        uint32_t V = 0;
        F->DoIO(u"V", V);
        Peeks.push_back(F->PeekNextBlockID()); // block 13
        Peeks.push_back(F->PeekNextBlockID()); // nothing moved
        F->SkipBlock(12, false);               // another id: nothing happens
        Peeks.push_back(F->PeekNextBlockID());
        F->SkipBlock(13, false);
        Peeks.push_back(F->PeekNextBlockID()); // the following block
        F->SkipBlock(7, false);
        Peeks.push_back(F->PeekNextBlockID()); // end of block
        return F->GetResult();
    });
    EXPECT_EQ(R.Code, 0);
    EXPECT_EQ(Peeks, (std::vector<int32_t>{0, 13, 13, 13, 7, 0}));

    // Without "BlockInfo" the look-ahead answers 0 everywhere, and the blocks still read.
    std::vector<int32_t> Plain;
    uint32_t Inner = 0;
    TProbe Root(nullptr, 0);
    Root.Step = [&](TBlockFilter* F) {
        Plain.push_back(F->PeekNextBlockID());
        TProbe Child(nullptr, 3);
        Child.Step = [&](TBlockFilter* G) { return G->DoIO(u"V", Inner); };
        IBlockObject* Object = &Child;
        F->DoIONamedBO(u"A", Object, 0);
        Plain.push_back(F->PeekNextBlockID());
        EXPECT_EQ(Child.GetID(), 3u);
        return F->GetResult();
    };
    const TRead Bare = Read<TXMLFilter>(Bytes("<Doc><TST><A><V>5</V></A></TST></Doc>"), Root, bffNoStreamHeader);
    EXPECT_EQ(Bare.Code, 0);
    EXPECT_EQ(Plain, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(Inner, 5u);
}

TEST(XMLFormat, BadInputGivesAnErrorAndAMessage) {
    TTextTree Source;
    Source.Fill();
    const std::vector<uint8_t> Good = Write<TXMLFilter>(Source, 0);
    // Every truncation of a small document and a sample of a large one.
    TProbe Small(nullptr, 5);
    Small.Step = [](TBlockFilter* F) {
        uint32_t V = 1;
        return F->DoIO(u"V", V);
    };
    const std::vector<uint8_t> SmallBytes = Write<TXMLFilter>(Small, 0);
    for (size_t Cut = 0; Cut + 2 < SmallBytes.size(); ++Cut) {
        TProbe Target(nullptr, 0);
        const TRead R = Read<TXMLFilter>(std::vector<uint8_t>(SmallBytes.begin(), SmallBytes.begin() + Cut), Target, 0);
        ASSERT_GE(R.Code, bfrFirstError) << Cut;
        ASSERT_EQ(R.Report.find(u"NO messages"), UnicodeString::npos);
    }
    for (size_t Cut = 0; Cut < Good.size(); Cut += 97) {
        TTextTree Target(nullptr, 0);
        ASSERT_GE(Read<TXMLFilter>(std::vector<uint8_t>(Good.begin(), Good.begin() + Cut), Target, 0).Code,
                  bfrFirstError);
    }
    for (const char* Bad : {"<VAQ><TST></VAQ>", "<VAQ/><VAQ/>", "<VAQ>&nope;</VAQ>",
                            "<!DOCTYPE VAQ [<!ENTITY e \"x\">]><VAQ>&e;</VAQ>", "", "not xml"}) {
        SCOPED_TRACE(Bad);
        TProbe Target(nullptr, 0);
        const TRead R = Read<TXMLFilter>(Bytes(Bad), Target, bffNoStreamHeader);
        EXPECT_GE(R.Code, bfrFirstError);
        EXPECT_NE(R.Report.find(u"line("), UnicodeString::npos) << Platform::Utf16ToUtf8(R.Report);
    }
    // A document without file header, read with one.
    {
        TProbe Target(nullptr, 0);
        const TRead R = Read<TXMLFilter>(Bytes(Doc("")), Target, 0);
        EXPECT_GE(R.Code, bfrFirstError);
        EXPECT_NE(R.Report.find(u"no file header"), UnicodeString::npos);
    }
    // Streams of odd length or with a non-hex digit: unchanged, 102.
    for (const char* Data : {"ABC", "0G"}) {
        Platform::TMemoryStream Stream;
        Stream.Write("xy", 2);
        const TRead R =
            ReadProbe(Doc(std::string("<S>") + Data + "</S>"), [&](TBlockFilter* F) { return F->DoIO(u"S", &Stream); });
        EXPECT_EQ(R.Code, bfrWrongType);
        EXPECT_EQ(Stream.Size(), 2);
    }
    // Other encodings: UTF-16 without byte-order mark and a declared 8-bit encoding read.
    {
        std::vector<uint8_t> NoBom = Utf8ToUtf16LE(Doc("<V>0x00000003</V>"));
        NoBom.erase(NoBom.begin(), NoBom.begin() + 2);
        uint32_t V = 0;
        EXPECT_EQ(
            ReadProbe(std::string(NoBom.begin(), NoBom.end()), [&](TBlockFilter* F) { return F->DoIO(u"V", V); }).Code,
            0);
        EXPECT_EQ(V, 3u);
        EXPECT_GE(ReadProbe("<VAQ>\xC3\x28</VAQ>", [](TBlockFilter* F) { return F->GetResult(); }).Code, bfrFirstError);
    }
}

TEST(XMLFormat, DeepTreesAreRefused) {
    // A chain that makes a child for every level it finds.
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
    std::string Deep;
    for (int I = 0; I < 10000; ++I)
        Deep += "<C>";
    for (int I = 0; I < 10000; ++I)
        Deep += "</C>";
    TChain Root(nullptr);
    const TRead R = Read<TXMLFilter>(Bytes("<VAQ><TST>" + Deep + "</TST></VAQ>"), Root, bffNoStreamHeader);
    EXPECT_GE(R.Code, bfrFirstError);

    TChain Tall(nullptr);
    TChain* Last = &Tall;
    for (int I = 0; I < 1200; ++I)
        Last = Last->Next = new TChain(Last);
    int16_t Code = 0;
    Write<TXMLFilter>(Tall, 0, &Code);
    EXPECT_GE(Code, bfrFirstError);
}

TEST(XMLFormat, UnpairedSurrogatesAreRefusedAndDebugTextReplacesThem) {
    TBVarString2 Broken{UnicodeString(u"a\xD800"
                                      u"b"),
                        100, vsfBigSize};
    int16_t Code = 0;
    WriteProbe([&](TBlockFilter* F) { return F->DoIO(u"T", Broken, nullptr); }, &Code);
    EXPECT_GE(Code, bfrFirstError);

    TProbe Probe(nullptr, 5);
    Probe.Step = [&](TBlockFilter* F) { return F->DoIO(u"T", Broken, nullptr); };
    const UnicodeString Debug = DebugXMLText(&Probe, nullptr);
    EXPECT_NE(Debug.find(u"<DebugObject>"), UnicodeString::npos);
    EXPECT_NE(Debug.find(u"<T>a\xFFFD"
                         u"b</T>"),
              UnicodeString::npos)
        << Platform::Utf16ToUtf8(Debug);
}

TEST(XMLFormat, SpaceOnlyTextsAndNamesThatAreNoXmlNames) {
    TBVarString<20> Space, Digit, Empty;
    Space.SetText(u"   ");
    Digit.SetText(u"d");
    Empty.SetText(u"e");
    const std::string Text = WriteProbe([&](TBlockFilter* F) {
        F->DoIO(u"Blank", Space, nullptr);
        F->DoIO(u"1st", Digit, nullptr);
        return F->DoIO(u"-", Empty, nullptr);
    });
    EXPECT_NE(Text.find("<Blank>   </Blank>"), std::string::npos) << Text;
    EXPECT_NE(Text.find("<_1st>d</_1st>"), std::string::npos);
    EXPECT_NE(Text.find("<_>e</_>"), std::string::npos);
    TBVarString<20> A, B, C;
    const TRead R = ReadProbe(Text, [&](TBlockFilter* F) {
        F->DoIO(u"Blank", A, nullptr);
        F->DoIO(u"1st", B, nullptr);
        return F->DoIO(u"-", C, nullptr);
    });
    EXPECT_EQ(R.Code, 0);
    EXPECT_EQ(A.GetStringRef(), u"   ");
    EXPECT_EQ(B.GetStringRef(), u"d");
    EXPECT_EQ(C.GetStringRef(), u"e");
}

// One UTF-8 byte-order mark in front of the document is skipped; anywhere else it is an error.
TEST(XMLFormat, LeadingByteOrderMark) {
    const std::string Bom = "\xEF\xBB\xBF";
    const std::string Plain = Doc("<V>0x00000003</V>");
    texttree::ExpectDocumentCases(
        {
            {Plain, true},
            {Bom + Plain, true},
            {Bom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Plain, true},
            {Bom + Bom + Plain, false},
            {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Bom + Plain, false},
            {Plain + Bom, false},
        },
        [](const std::string& Document, const auto& Step) { return ReadProbe(Document, Step); });
    // A whole file with its header, saved again as UTF-8 with a mark in front.
    TTextTree Source;
    Source.Fill();
    const std::string Text = Utf16LEToUtf8(Write<TXMLFilter>(Source, 0));
    TTextTree Target(nullptr, 0);
    const TRead R = Read<TXMLFilter>(
        Bytes(Bom + std::regex_replace(Text, std::regex("encoding=\"[^\"]*\""), "encoding=\"UTF-8\"")), Target, 0);
    EXPECT_EQ(R.Code, 0) << Platform::Utf16ToUtf8(R.Report);
    EXPECT_EQ(Write<TBinaryFilter32>(Target, bffNoStreamHeader), Write<TBinaryFilter32>(Source, bffNoStreamHeader));
}

TEST(XMLFormat, LineBreaksAndTabsInTextsReadBackUnchanged) {
    TBVarString2 Lines{UnicodeString(u"one\r\ntwo\rthree\n\tfour "), 100, vsfBigSize};
    const std::string Text = WriteProbe([&](TBlockFilter* F) { return F->DoIO(u"Lines", Lines, nullptr); });
    TBVarString2 Back{UnicodeString(), 100, vsfBigSize};
    EXPECT_EQ(ReadProbe(Text, [&](TBlockFilter* F) { return F->DoIO(u"Lines", Back, nullptr); }).Code, 0);
    EXPECT_EQ(Back.GetStringRef(), Lines.GetStringRef());
}

} // namespace xmlformattests
