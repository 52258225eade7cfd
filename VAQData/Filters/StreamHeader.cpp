// The file header of the stream forms, the version records of the file kinds, the stand-alone header readers and the
// CRC-32 trailer.
#include "VAQData/Filters/StreamHeader.h"

#include "Platform/DateTime.h"
#include "Platform/Streams.h"
#include "VAQData/Filters/BlockFilter.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQUtil/VAQByteOrder.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstring>

namespace Bo_ns {

using namespace Vaqinfo_ns;

TBlockFilterVersion ProjectFileVersion;
TBlockFilterVersion HWInfoFileVersion;
TBlockFilterVersion InstallerFileVersion;
TBlockFilterVersion DeviceDataVersion;

namespace {

uint32_t VersionBits(uint32_t Version) noexcept {
    return Version & ~FileVersionIgnoredBit;
}

uint32_t BigEndianWord(const uint8_t* Bytes) noexcept {
    return uint32_t{Bytes[0]} << 24 | uint32_t{Bytes[1]} << 16 | uint32_t{Bytes[2]} << 8 | Bytes[3];
}

// Reads Count header bytes from offset 0 into Bytes; false (and logged) for a missing or short
// stream. The position is kept.
bool ReadHeaderBytes(Platform::TStream* Stream, uint8_t* Bytes, int64_t Count, const char16_t* Who) {
    const int64_t Length = Stream != nullptr ? Stream->Size() : -1;
    if (Stream == nullptr || Length < Count) {
        VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_ERROR,
               u"%s::ReadStreamHeader -> got invalid stream-pointer(0x%08x) or stream-len(%i)!", Who,
               static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Stream)), static_cast<int>(Length));
        return false;
    }
    const int64_t Position = Stream->Position();
    Stream->SetPosition(0);
    const int64_t Got = Stream->Read(Bytes, Count);
    Stream->SetPosition(Position);
    return Got == Count;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CRC trailer

bool CheckStreamCRC(Platform::TStream& Stream, int64_t Start) {
    const int64_t Size = Stream.Size();
    if (Start < 0 || Size - Start < 4)
        return false;
    const int64_t Position = Stream.Position();
    const int64_t Length = Size - Start - 4;
    uint32_t Crc = 0;
    uint8_t Trailer[4] = {};
    bool Read = true;
    try {
        Stream.SetPosition(Start);
        // A length of 0 would mean "to the end" to the stream CRC; no bytes have the CRC 0.
        if (Length > 0)
            Crc = Vaqutil_ns::Crc32Stream(Stream, Length);
        Stream.SetPosition(Size - 4);
        Read = Stream.Read(Trailer, 4) == 4;
    } catch (const Platform::EStreamError&) {
        Read = false;
    }
    Stream.SetPosition(Position);
    return Read && BigEndianWord(Trailer) == Crc;
}

void AppendStreamCRC(Platform::TStream& Stream) {
    const int64_t Size = Stream.Size();
    Stream.SetPosition(0);
    const uint32_t Crc = Size > 0 ? Vaqutil_ns::Crc32Stream(Stream, Size) : 0;
    const uint32_t Stored = Vaqutil_ns::SwapBytes32(Crc);
    Stream.SetPosition(Size);
    Stream.WriteBuffer(&Stored, 4);
}

// ---------------------------------------------------------------------------------------------
// Stand-alone header records

TBinStreamHeader::TBinStreamHeader(Platform::TStream* Stream, bool CheckCRC) {
    if (Stream != nullptr)
        Valid = ReadStreamHeader(*this, Stream, CheckCRC);
}

void SwapHeaderWords(TBinStreamHeader& Header) noexcept {
    for (uint32_t* Word :
         {&Header.FileVersion, &Header.WriteTime, &Header.LowestSoftwareVersion, &Header.LowestFirmwareVersion})
        Vaqutil_ns::ReverseBytes(Word, 4);
}

void SwapHeaderWords(TBigBinStreamHeader& Header) noexcept {
    for (uint32_t* Word : {&Header.FileVersion, &Header.WriteTime, &Header.LowestSoftwareVersion,
                           &Header.LowestFirmwareVersion, &Header.RootID, &Header.RootOption, &Header.RootSize})
        Vaqutil_ns::ReverseBytes(Word, 4);
}

bool ReadStreamHeader(TBinStreamHeader& Header, Platform::TStream* Stream, bool CheckCRC) {
    uint8_t Bytes[BinStreamHeaderSize];
    if (!ReadHeaderBytes(Stream, Bytes, BinStreamHeaderSize, u"BF-Bin"))
        return false;
    std::memcpy(Header.Tag, Bytes, 4);
    Header.FileVersion = BigEndianWord(Bytes + 4);
    Header.WriteTime = BigEndianWord(Bytes + 8);
    Header.LowestSoftwareVersion = BigEndianWord(Bytes + 12);
    Header.LowestFirmwareVersion = BigEndianWord(Bytes + 16);
    if (!CheckCRC)
        return true;
    if (!CheckStreamCRC(*Stream, 0)) {
        VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_ERROR, u"BF-Bin::ReadStreamHeader -> CRC failed!");
        return false;
    }
    return true;
}

bool ReadStreamHeader(TBigBinStreamHeader& Header, Platform::TStream* Stream, bool CheckCRC) {
    uint8_t Bytes[BigBinStreamHeaderSize];
    if (!ReadHeaderBytes(Stream, Bytes, BigBinStreamHeaderSize, u"BF-BigBin"))
        return false;
    std::memcpy(Header.Tag, Bytes, 4);
    uint32_t* Words[] = {&Header.FileVersion,
                         &Header.WriteTime,
                         &Header.LowestSoftwareVersion,
                         &Header.LowestFirmwareVersion,
                         &Header.RootID,
                         &Header.RootOption,
                         &Header.RootSize};
    for (int I = 0; I < 7; ++I)
        *Words[I] = BigEndianWord(Bytes + 4 + 4 * I);
    if (!CheckCRC)
        return true;
    if (!CheckStreamCRC(*Stream, 0)) {
        VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_ERROR, u"BF-BigBin::ReadStreamHeader -> CRC failed!");
        return false;
    }
    return true;
}

bool WriteStreamHeader(TBigBinStreamHeader& Header, Platform::TStream* Stream) {
    if (Stream == nullptr)
        return false;
    // Only a stream that holds a header and a valid trailer is rewritten: the last 4 bytes of any
    // other stream are data.
    if (Stream->Size() < BigBinStreamHeaderSize + 4 || !CheckStreamCRC(*Stream, 0)) {
        VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_ERROR,
               u"BF-BigBin::WriteStreamHeader -> the stream holds no header with a valid CRC trailer, size(%i)",
               static_cast<int>(Stream->Size()));
        return false;
    }
    const int64_t Position = Stream->Position();
    TBigBinStreamHeader Stored = Header;
    SwapHeaderWords(Stored);
    Stream->SetPosition(0);
    Stream->WriteBuffer(Stored.Tag, 4);
    Stream->WriteBuffer(&Stored.FileVersion, 4);
    Stream->WriteBuffer(&Stored.WriteTime, 4);
    Stream->WriteBuffer(&Stored.LowestSoftwareVersion, 4);
    Stream->WriteBuffer(&Stored.LowestFirmwareVersion, 4);
    Stream->WriteBuffer(&Stored.RootID, 4);
    Stream->WriteBuffer(&Stored.RootOption, 4);
    Stream->WriteBuffer(&Stored.RootSize, 4);
    const int64_t Size = Stream->Size();
    Stream->SetPosition(0);
    const uint32_t Crc = Vaqutil_ns::Crc32Stream(*Stream, Size - 4);
    const uint32_t Trailer = Vaqutil_ns::SwapBytes32(Crc);
    Stream->SetPosition(Size - 4);
    Stream->WriteBuffer(&Trailer, 4);
    Stream->SetPosition(Position);
    return ReadStreamHeader(Header, Stream);
}

bool ReadStreamHeaderFromFile(TBigBinStreamHeader& Header, const UnicodeString& FileName) {
    Platform::TMemoryStream Memory;
    try {
        Memory.LoadFromFile(FileName);
    } catch (const Platform::EStreamError& Error) {
        VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_ERROR, u"BF-BigBin::ReadStreamHeaderFromFile -> %s",
               UnicodeString::FromUtf8(Error.what()));
        return false;
    }
    return ReadStreamHeader(Header, &Memory);
}

// ---------------------------------------------------------------------------------------------
// The file header through a filter

void TBlockFilterBase::DoIOFileHeader() {
    TBlockFilterVersion& V = FVersion;
    if ((FFlags & bffNoStreamHeader) != 0) {
        V.ClearRead();
        return;
    }
    const bool Wide = (FFlags & bffWideStrings) != 0;
    FFlags &= ~uint32_t(bffWideStrings);
    const bool Reading = FState != bfsWriting;
    TBVarString2* Own = GetFileID();
    TBVarString2 Copy(*Own);
    DoIO(u"FileID", Copy, nullptr);
    if (FResult >= bfrFirstError) {
        // The header is cut short; the error is set already.
    } else if (Copy.GetStringRef() != Own->GetStringRef()) {
        SetResult(bfrWrongFileID, u"");
    } else {
        DoIO(u"FileVersion", Reading ? V.FileVersionRead : V.CurrentFileVersion, nullptr);
        // A header that ended exactly at its bound is no finding; an error stays.
        if (FResult < bfrFirstError)
            FResult = bfrOK;
        if ((FFlags & bffKeepWriteTime) == 0)
            FWriteTime.SetValue(static_cast<unsigned int>(Platform::WallClockMicroseconds() / 1000000));
        DoIO(u"WriteTime", FWriteTime, nullptr);
        DoIO(u"LowestSoftwareVersion", Reading ? V.LowestSoftwareVersionRead : V.LowestSoftwareVersion, nullptr);
        DoIO(u"LowestFirmwareVersion", Reading ? V.LowestFirmwareVersionRead : V.LowestFirmwareVersion, nullptr);
        if (Reading && FResult < bfrFirstError) {
            const uint32_t Read = V.FileVersionRead.GetValue();
            const uint32_t Current = V.CurrentFileVersion.GetValue();
            if (((Read >> 8) & 0xFF) >= 0x63 && (Current >> 8) != (Read >> 8) && (FFlags & bffOtherPreview) == 0)
                SetResult(bfrOtherPreview, u"");
            if (VersionBits(Current) < VersionBits(V.LowestSoftwareVersionRead.GetValue()))
                SetResult(bfrSoftwareTooOld, u"");
            else if (VersionBits(Read) < VersionBits(V.LowestReadableFileVersion.GetValue()))
                SetResult(bfrFileTooOld, u"");
        }
    }
    if (FResult == bfrBlockEnd)
        FResult = bfrOK;
    if (Wide)
        FFlags |= bffWideStrings;
}

} // namespace Bo_ns
