// The version record of block filters, the version records of the file kinds, the stream header records and the CRC-32
// trailer.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Values/HexNum.h"

#include <cstdint>

namespace Platform {
class TStream;
}

namespace Bo_ns {

// Versions are 32-bit numbers compared as unsigned integers with this bit cleared.
constexpr uint32_t FileVersionIgnoredBit = 0x40;

// The versions a filter writes and the versions it read from a stream's file header. A new record
// holds zeros.
class TBlockFilterVersion {
public:
    TBlockFilterVersion() = default;
    TBlockFilterVersion(uint32_t CurrentFile, uint32_t LowestSoftware, uint32_t LowestFirmware, uint32_t LowestReadable)
        : CurrentFileVersion(CurrentFile),
          LowestSoftwareVersion(LowestSoftware),
          LowestFirmwareVersion(LowestFirmware),
          LowestReadableFileVersion(LowestReadable) {}

    // Sets the three values read to 0.
    void ClearRead() noexcept {
        FileVersionRead.Clear();
        LowestSoftwareVersionRead.Clear();
        LowestFirmwareVersionRead.Clear();
    }

    THexNum<unsigned int> CurrentFileVersion;        // "FileVersion" this program writes
    THexNum<unsigned int> LowestSoftwareVersion;     // "LowestSoftwareVersion" this program writes
    THexNum<unsigned int> LowestFirmwareVersion;     // "LowestFirmwareVersion" this program writes
    THexNum<unsigned int> LowestReadableFileVersion; // the oldest "FileVersion" this program reads
    THexNum<unsigned int> FileVersionRead;           // found in the stream, 0 when none was read
    THexNum<unsigned int> LowestSoftwareVersionRead;
    THexNum<unsigned int> LowestFirmwareVersionRead;
    // When set, the object library's stream operations switch the filter's progress display on.
    bool ProgressFlag = false;
};

// The version records of the kinds of stream; zero until their owners fill them when they start.
extern TBlockFilterVersion ProjectFileVersion;
extern TBlockFilterVersion HWInfoFileVersion;
extern TBlockFilterVersion InstallerFileVersion;
extern TBlockFilterVersion DeviceDataVersion;

// Size of the file header of the binary forms: tag, FileVersion, WriteTime, LowestSoftwareVersion,
// LowestFirmwareVersion.
constexpr int32_t BinStreamHeaderSize = 20;
// The same followed by the binary32 root block header (ID, BlockOption, size).
constexpr int32_t BigBinStreamHeaderSize = 32;

// The file header of a binary stream. After reading, the words are in host order and the tag
// bytes as stored.
struct TBinStreamHeader {
    TBinStreamHeader() = default;
    // Reads the header at once when a stream is given (ReadStreamHeader with the check flag).
    TBinStreamHeader(Platform::TStream* Stream, bool CheckCRC);

    uint8_t Tag[4] = {};
    uint32_t FileVersion = 0;
    uint32_t WriteTime = 0;
    uint32_t LowestSoftwareVersion = 0;
    uint32_t LowestFirmwareVersion = 0;
    // True when the constructor read the header successfully.
    bool Valid = false;
};

// The file header followed by the root block header of a binary32 stream: its first 32 bytes.
struct TBigBinStreamHeader {
    uint8_t Tag[4] = {};
    uint32_t FileVersion = 0;
    uint32_t WriteTime = 0;
    uint32_t LowestSoftwareVersion = 0;
    uint32_t LowestFirmwareVersion = 0;
    uint32_t RootID = 0;
    uint32_t RootOption = 0;
    uint32_t RootSize = 0;
};

// Reverses the byte order of the header's words in place.
void SwapHeaderWords(TBinStreamHeader& Header) noexcept;
void SwapHeaderWords(TBigBinStreamHeader& Header) noexcept;

// Reads the header from offset 0; with CheckCRC the answer is the result of the trailer check. A
// missing stream or one shorter than the header is logged and answers false. The position is kept.
bool ReadStreamHeader(TBinStreamHeader& Header, Platform::TStream* Stream, bool CheckCRC);
// The same for the 32-byte header; the trailer is checked unless CheckCRC is false.
bool ReadStreamHeader(TBigBinStreamHeader& Header, Platform::TStream* Stream, bool CheckCRC = true);
// Writes the header over the first 32 bytes and renews the trailer, then reads the header back.
// The stream must already hold a header and a valid trailer; otherwise nothing is written and the
// answer is false. The position is kept.
bool WriteStreamHeader(TBigBinStreamHeader& Header, Platform::TStream* Stream);
// Loads the file into memory and reads its header; false when it cannot be loaded or read.
bool ReadStreamHeaderFromFile(TBigBinStreamHeader& Header, const UnicodeString& FileName);

// True when the last 4 bytes of the stream hold, big-endian, the CRC-32 of the bytes from Start up
// to them. A stream with fewer than 4 bytes after Start fails. The position is kept.
bool CheckStreamCRC(Platform::TStream& Stream, int64_t Start);
// Appends the CRC-32 of all bytes from 0 to the end, big-endian; the position ends at the end.
void AppendStreamCRC(Platform::TStream& Stream);

} // namespace Bo_ns
