// Tests of the file header, the version checks, the CRC-32 trailer and the stand-alone header readers and writer.
#include "Platform/Streams.h"
#include "TestSupport/FormatTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Filters/BinaryFilter.h"
#include "VAQData/Filters/StreamHeader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace streamheadertests {

using namespace Bo_ns;

namespace {

class TOneValue : public TBlockObject {
public:
    explicit TOneValue(uint32_t ID = 1) : TBlockObject(nullptr, ID) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->DoIO(u"Value", Value); }
    uint32_t Value = 0x01020304;
};

using formattest::BytesOf;
using formattest::Load;

std::vector<uint8_t> Write(const char16_t* Tag, const TBlockFilterVersion& Version, uint32_t Flags = bffKeepWriteTime) {
    Platform::TMemoryStream Stream;
    TOneValue Object;
    TBinaryFilter Filter(&Stream, Flags, &Version);
    EXPECT_EQ(Filter.Write(Tag, &Object), 0);
    return BytesOf(Stream);
}

int16_t Read(const std::vector<uint8_t>& Bytes, const char16_t* Tag, const TBlockFilterVersion& Version,
             uint32_t Flags = 0, uint32_t* Value = nullptr) {
    Platform::TMemoryStream Stream;
    Load(Stream, Bytes);
    TOneValue Object;
    Object.Value = 0;
    TBinaryFilter Filter(&Stream, Flags, &Version);
    const int16_t Code = Filter.Read(Tag, &Object, true);
    if (Value != nullptr)
        *Value = Object.Value;
    return Code;
}

void PutWord(std::vector<uint8_t>& Bytes, size_t At, uint32_t Word) {
    for (int I = 0; I < 4; ++I)
        Bytes[At + I] = static_cast<uint8_t>(Word >> (24 - 8 * I));
}

} // namespace

TEST(StreamHeader, InstallerLayoutWithTrailer) {
    const TBlockFilterVersion Installer(0x01000000, 0x01000000, 0, 0x01000000);
    Platform::TMemoryStream Stream;
    TOneValue Object;
    {
        TBinaryFilter Filter(&Stream, bffCRC, &Installer);
        ASSERT_EQ(Filter.Write(u"IST", &Object), 0);
        EXPECT_NE(Filter.GetWriteTime().GetValue(), 0u);
    }
    const std::vector<uint8_t> Bytes = BytesOf(Stream);
    ASSERT_EQ(Bytes.size(), 20u + 8 + 4);
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + 8),
              (std::vector<uint8_t>{'I', 'S', 'T', 0, 0x01, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin() + 12, Bytes.begin() + 20),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    const uint32_t Crc = crc32(0, Bytes.data(), static_cast<uInt>(Bytes.size() - 4));
    EXPECT_EQ(uint32_t{Bytes[28]} << 24 | uint32_t{Bytes[29]} << 16 | uint32_t{Bytes[30]} << 8 | Bytes[31], Crc);

    TBinStreamHeader Header(&Stream, true);
    EXPECT_TRUE(Header.Valid);
    EXPECT_EQ(Header.FileVersion, 0x01000000u);
    EXPECT_EQ(Header.LowestSoftwareVersion, 0x01000000u);
    EXPECT_EQ(std::memcmp(Header.Tag, "IST", 4), 0);
    uint32_t Value = 0;
    EXPECT_EQ(Read(Bytes, u"IST", Installer, bffCRC, &Value), 0);
    EXPECT_EQ(Value, 0x01020304u);
}

TEST(StreamHeader, VersionChecksGiveTheirCodes) {
    const TBlockFilterVersion Program(0x08630000, 0x08630000, 0, 0x02000000);
    struct TCase {
        const char* What;
        uint32_t FileVersion;
        uint32_t LowestSoftware;
        uint32_t Flags;
        int16_t Code;
    };
    const TCase Cases[] = {
        {"same version", 0x08630000, 0x08630000, 0, 0},
        {"bit 0x40 takes no part", 0x08630040, 0x08630040, 0, 0},
        {"software too old although the file is readable", 0x08000000, 0x08640000, 0, bfrSoftwareTooOld},
        {"file too old", 0x01000000, 0x01000000, 0, bfrFileTooOld},
        {"another preview version", 0x08016500, 0x01000000, 0, bfrOtherPreview},
        {"another preview version accepted", 0x08016500, 0x01000000, bffOtherPreview, 0},
        {"release file version", 0x08620000, 0x01000000, 0, 0},
    };
    std::vector<uint8_t> Good = Write(u"HWI", Program);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        std::vector<uint8_t> Bytes = Good;
        PutWord(Bytes, 4, C.FileVersion);
        PutWord(Bytes, 12, C.LowestSoftware);
        uint32_t Value = 0;
        EXPECT_EQ(Read(Bytes, u"HWI", Program, C.Flags, &Value), C.Code);
        // The root object is read only when the header passed.
        EXPECT_EQ(Value, C.Code == 0 ? 0x01020304u : 0u);
    }
}

TEST(StreamHeader, FileIdMustMatchExactly) {
    const TBlockFilterVersion Version(1, 1, 0, 1);
    const std::vector<uint8_t> Bytes = Write(u"VP9", Version);
    EXPECT_EQ(Read(Bytes, u"VP9", Version), 0);
    EXPECT_EQ(Read(Bytes, u"vp9", Version), bfrWrongFileID);
    EXPECT_EQ(Read(Bytes, u"IST", Version), bfrWrongFileID);
    // Without a header the tag is neither written nor checked.
    const std::vector<uint8_t> Bare = Write(u"VP9", Version, bffNoStreamHeader);
    EXPECT_EQ(Bare.size(), 8u);
    EXPECT_EQ(Read(Bare, u"ANY", Version, bffNoStreamHeader), 0);
}

TEST(StreamHeader, KeptWriteTimeGivesIdenticalBytesAndReadingStoresIt) {
    const TBlockFilterVersion Version(1, 1, 0, 1);
    std::vector<uint8_t> Bytes = Write(u"TST", Version);
    EXPECT_EQ(Write(u"TST", Version), Bytes);
    EXPECT_EQ(std::vector<uint8_t>(Bytes.begin() + 8, Bytes.begin() + 12), (std::vector<uint8_t>{0, 0, 0, 0}));
    PutWord(Bytes, 8, 0x5F000000);
    Platform::TMemoryStream Stream;
    Load(Stream, Bytes);
    TOneValue Object;
    TBinaryFilter Filter(&Stream, 0, &Version);
    EXPECT_EQ(Filter.Read(u"TST", &Object, true), 0);
    EXPECT_EQ(Filter.GetWriteTime().GetValue(), 0x5F000000u);
    EXPECT_EQ(Filter.GetVersion()->FileVersionRead.GetValue(), 1u);
}

TEST(StreamHeader, CutHeaderKeepsFileTooShort) {
    const TBlockFilterVersion Version(1, 1, 0, 1);
    const std::vector<uint8_t> Bytes = Write(u"TST", Version);
    for (size_t Length : {0, 3, 4, 6, 8, 19, 20, 23}) {
        SCOPED_TRACE(Length);
        EXPECT_EQ(Read(std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + Length), u"TST", Version), bfrFileTooShort);
    }
}

TEST(StreamHeader, StandAloneReadersNeedWholeHeaders) {
    vaqtest::TLogCapture Log(0x0106);
    Platform::TMemoryStream Stream;
    std::vector<uint8_t> Bytes(19, 0);
    Load(Stream, Bytes);
    TBinStreamHeader Small;
    EXPECT_FALSE(ReadStreamHeader(Small, &Stream, false));
    EXPECT_FALSE(ReadStreamHeader(Small, nullptr, false));
    Bytes.push_back(0);
    Load(Stream, Bytes);
    EXPECT_TRUE(ReadStreamHeader(Small, &Stream, false));
    EXPECT_FALSE(ReadStreamHeader(Small, &Stream, true)); // no valid trailer
    Bytes.resize(31);
    Load(Stream, Bytes);
    TBigBinStreamHeader Big;
    EXPECT_FALSE(ReadStreamHeader(Big, &Stream));
    EXPECT_EQ(Log.With(u"got invalid stream-pointer").size(), 3u);
}

TEST(StreamHeader, WriteStreamHeaderRenewsTheTrailerOnlyOnAStreamThatHasOne) {
    std::vector<uint8_t> Bytes(40, 0);
    std::memcpy(Bytes.data(), "HWI", 3);
    PutWord(Bytes, 20, 1);
    const uint32_t Crc = crc32(0, Bytes.data(), 36);
    PutWord(Bytes, 36, Crc);
    Platform::TMemoryStream Stream;
    Load(Stream, Bytes);
    TBigBinStreamHeader Header;
    ASSERT_TRUE(ReadStreamHeader(Header, &Stream));
    EXPECT_EQ(Header.RootID, 1u);
    Header.RootID = 0x0A0B0C0D;
    Stream.SetPosition(7);
    ASSERT_TRUE(WriteStreamHeader(Header, &Stream));
    EXPECT_EQ(Stream.Position(), 7);
    EXPECT_EQ(Header.RootID, 0x0A0B0C0Du);
    EXPECT_TRUE(CheckStreamCRC(Stream, 0));
    TBigBinStreamHeader Again;
    ASSERT_TRUE(ReadStreamHeader(Again, &Stream));
    EXPECT_EQ(Again.RootID, 0x0A0B0C0Du);

    // A stream without a valid trailer is left alone.
    vaqtest::TLogCapture Log(0x0106);
    Bytes[39] ^= 0xFF;
    Load(Stream, Bytes);
    EXPECT_FALSE(WriteStreamHeader(Header, &Stream));
    EXPECT_EQ(BytesOf(Stream), Bytes);
    EXPECT_FALSE(WriteStreamHeader(Header, nullptr));
}

TEST(StreamHeader, CrcCheckOnShortStreams) {
    Platform::TMemoryStream Stream;
    for (size_t Length : {0, 1, 3}) {
        Load(Stream, std::vector<uint8_t>(Length, 0));
        EXPECT_FALSE(CheckStreamCRC(Stream, 0));
    }
    // Four zero bytes: the CRC of no bytes is 0.
    Load(Stream, std::vector<uint8_t>(4, 0));
    EXPECT_TRUE(CheckStreamCRC(Stream, 0));
    Load(Stream, {9, 9, 9, 9, 9});
    EXPECT_FALSE(CheckStreamCRC(Stream, 0));
    const TBlockFilterVersion Version(1, 1, 0, 1);
    EXPECT_EQ(Read({1, 2}, u"TST", Version, bffCRC), bfrCRCFailed);
}

TEST(StreamHeader, ContinuedWriterAppendsTheTrailerWhenDestroyed) {
    const TBlockFilterVersion Version(1, 1, 0, 1);
    Platform::TMemoryStream Stream;
    TOneValue First(1);
    TOneValue Second(2);
    {
        TBinaryFilter Filter(&Stream, bffContinued | bffNoStreamHeader, &Version);
        EXPECT_EQ(Filter.Write(u"A", &First), 0);
        EXPECT_EQ(Filter.Write(u"B", &Second), 0);
        EXPECT_EQ(Stream.Size(), 16);
    }
    EXPECT_EQ(Stream.Size(), 20);
    EXPECT_TRUE(CheckStreamCRC(Stream, 0));
}

namespace {

// Reads the file header alone, bounded like a 20-byte block over a shorter stream.
class THeaderOnly : public TBinaryFilter {
public:
    using TBinaryFilter::TBinaryFilter;
    void ReadHeader() {
        FState = bfsReading;
        FReadableEnd = FStream->Size();
        FBlockStart = 0;
        FBlockSize = BinStreamHeaderSize;
        GetFileID()->SetText(u"TST");
        DoIOFileHeader();
    }
};

} // namespace

TEST(StreamHeader, HeaderCutAfterTheFileIdKeepsItsError) {
    const TBlockFilterVersion Version(1, 1, 0, 1);
    const std::vector<uint8_t> Bytes = Write(u"TST", Version);
    Platform::TMemoryStream Stream;
    Load(Stream, std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + 6));
    THeaderOnly Filter(&Stream, 0, &Version);
    Filter.ReadHeader();
    EXPECT_EQ(Filter.GetResult(), bfrFileTooShort);
    EXPECT_EQ(Filter.GetWorstMessage()->IOState, bfrFileTooShort);
}

TEST(StreamHeader, FilterOpensAndClosesItsNamedFile) {
    const TBlockFilterVersion Version(1, 1, 0, 1);
    char Folder[] = "/tmp/vaq-streamheader-XXXXXX";
    ASSERT_NE(mkdtemp(Folder), nullptr);
    const UnicodeString Path = UnicodeString::FromUtf8(std::string(Folder) + "/tree.bin");
    TOneValue Object;
    Object.Value = 0x0A0B0C0D;
    {
        TBinaryFilter Writer(Path, bffCRC | bffKeepWriteTime, &Version);
        EXPECT_EQ(Writer.Write(u"TST", &Object), 0);
        EXPECT_EQ(Writer.GetStream(), nullptr); // closed after the write
    }
    TOneValue Back;
    Back.Value = 0;
    TBinaryFilter Reader(Path, bffCRC, &Version);
    EXPECT_EQ(Reader.Read(u"TST", &Back, true), 0);
    EXPECT_EQ(Back.Value, 0x0A0B0C0Du);
    TBigBinStreamHeader Header;
    EXPECT_TRUE(ReadStreamHeaderFromFile(Header, Path));
    EXPECT_EQ(Header.FileVersion, 1u);
    std::remove((std::string(Folder) + "/tree.bin").c_str());
    rmdir(Folder);
}

} // namespace streamheadertests
