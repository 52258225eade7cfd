// The block-filter interface: what a block object calls to stream its named values and child blocks.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Platform {
class TStream;
}

namespace Bo_ns {

class IBlockObject;
class IBlockValue;
class IPropertyIOFilter;
class IVAQPropertyManager;
class TBlockFilterVersion;
class TBlockMsg;

// Flag bits of the 32-bit filter word that the block-object core hands to filters or tests itself.
// The filters interpret them; all other bits travel unchanged for the objects.
enum : uint32_t {
    bffNoStreamHeader = 0x00000001,    // the stream holds only the root object's block
    bffCRC = 0x00000002,               // the stream ends with a CRC-32 trailer (checked / appended)
    bffContinued = 0x00000004,         // continued stream: only the first Read or Write rewinds
    bffPass = 0x00000010,              // a pass over the tree without a stream
    bffAtPosition = 0x00000020,        // start at the stream's current position instead of rewinding
    bffWideStrings = 0x00000040,       // strings are streamed in UTF-16
    bffCompressedContent = 0x00000080, // the filter streams the content of a compressed sub-object
    bffValuesOnly = 0x00000800,        // objects with named sub-objects stream only their values
    bffKeepWriteTime = 0x00002000,     // write the write time the filter holds instead of the clock
    bffNoJobs = 0x00010000,            // single-threaded: no reader jobs, after-load steps on the caller
    bffOtherPreview = 0x00020000,      // accept a file of another preview version
};

// Filter states as GetState answers them.
enum : int32_t {
    bfsIdle = 0,
    bfsReading = 1,
    bfsWriting = 2,
    bfsInitDefaults = 3, // the pass that sets every streamed value to zero or empty
    bfsInitValues = 4,   // the pass that clears every named sub-object for deletion
};

// Result codes of the value and block operations. Below bfrFirstError the data was handled,
// possibly with corrections; bfrFirstError and above are errors.
enum : int16_t {
    bfrOK = 0,
    bfrBlockEnd = 1,          // this read ended exactly at the end of the block
    bfrOtherID = 2,           // the next block has another ID; nothing read, position restored
    bfrListEnd = 3,           // the enclosing block ended after AllowBlockEnd; nothing read
    bfrWarning = 99,          // general warning; from here on every code adds a message
    bfrMissing = 100,         // the block ended before the value; nothing read
    bfrTooLong = 101,         // a block was left before all its bytes were read; the rest was skipped
    bfrWrongType = 102,       // a value had the wrong type
    bfrInvalidItem = 103,     // the validation pass found an incorrect item
    bfrFirstError = 999,      // general error
    bfrOtherPreview = 1000,   // the file was written by another preview version
    bfrSoftwareTooOld = 1001, // the program is older than the file's lowest software version
    bfrFileTooOld = 1002,     // the file is older than the lowest version this program reads
    bfrOverlap = 1003,        // the value would overlap the end of the block
    bfrBlockTooLarge = 1004,  // a written block is longer than its size field can hold
    bfrBadHeader = 1005,      // a block header was not read completely
    bfrNoXMLText = 1006,      // an XML element holds no text for a value
    bfrWrongFileID = 1007,    // the file ID is not the one expected
    bfrCRCFailed = 1008,      // the CRC-32 trailer does not match
    bfrFileTooShort = 1009,   // the file is shorter than the block
    bfrHWDBIncompatible = 1010,
    bfrHWDBMissesDescription = 1011,
    bfrNoInstance = 1012, // no object instance for a block
    bfrUnsupportedObject = 1013,
};

// A visitor that walks a tree of block objects to read or write it, or to run a pass over it.
// Every persistent object hands its values and children to the filter in its DoIOObject; the same
// code path serves reading, writing and the passes. Filters are released through Release.
class TBlockFilter {
public:
    virtual ~TBlockFilter() = default;

    // Destroys a filter made on the heap.
    virtual void Release() = 0;
    // Starts over on a stream with new flags and version record (null allowed).
    virtual void Init(Platform::TStream* Stream, uint32_t Flags, TBlockFilterVersion* Version) = 0;
    // Streams one object tree under the root element name; codes below 999 mean success.
    virtual int16_t Read(const char16_t* RootName, IBlockObject* Root, bool SkipAfterLoading) = 0;
    virtual int16_t Write(const char16_t* RootName, IBlockObject* Root) = 0;

    // One of the bfs* states.
    virtual int32_t GetState() = 0;
    // The flag word (bff* bits and the filters' own).
    virtual uint32_t GetFlags() = 0;
    // When not writing: the next read may meet the end of the current block and then answers
    // bfrListEnd instead of bfrMissing; the mark is cleared by that read. Returns the filter.
    virtual TBlockFilter* AllowBlockEnd() = 0;

    // Reads or writes one named value according to the state and answers the filter's result code
    // so far. Reading stores the value only when it was read. A non-null Key makes the binary
    // formats stream the value only the first time that key is met.
    virtual int16_t DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) = 0;
    virtual int16_t DoIO(const char16_t* Name, uint8_t& Value) = 0;
    virtual int16_t DoIO(const char16_t* Name, uint16_t& Value) = 0;
    virtual int16_t DoIO(const char16_t* Name, uint32_t& Value) = 0;
    virtual int16_t DoIO(const char16_t* Name, int8_t& Value) = 0;
    virtual int16_t DoIO(const char16_t* Name, char16_t& Value) = 0;
    virtual int16_t DoIO(const char16_t* Name, int16_t& Value) = 0;
    virtual int16_t DoIO(const char16_t* Name, int32_t& Value) = 0;
    virtual int16_t DoIO(const char16_t* Name, int64_t& Value) = 0;
    virtual int16_t DoIO(const char16_t* Name, double& Value) = 0;
    virtual int16_t DoIO(const char16_t* Name, bool& Value) = 0;
    // All bytes of the stream from position 0 as one value; reading replaces the stream's content.
    virtual int16_t DoIO(const char16_t* Name, Platform::TStream* Stream) = 0;

    // One child object in a block of its own under the name; the ID goes into the block header
    // (0: the object's own ID). Reading reads the next block of the current block into the object.
    virtual int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) = 0;

    // Begins a sub-block and stores the filter that works inside it into SubFilter. ID and Option
    // are in/out so that a reading filter can hand back what it read; AnnouncedSize is -1 when the
    // size is not known yet.
    virtual void BeginSubBlock(TBlockFilter*& SubFilter, const char16_t* Name, int32_t* ID, uint32_t* Option,
                               bool CheckID, int32_t AnnouncedSize, bool Large) = 0;
    // Ends the sub-block that SubFilter works in; Option is the object's I/O parameter word.
    // Answers the sub-block's size.
    virtual int32_t EndSubBlock(TBlockFilter*& SubFilter, uint32_t Option) = 0;

    // Reports the progress of a read or write.
    virtual void Progress() = 0;

    // The operations below have neutral answers here, so that a pass or a test filter needs to
    // answer only what it uses; the stream filters answer all of them.

    // The class name and the filter kind (1 the common base, 2 binary, 3 big binary, 4 binary32 ...).
    virtual UnicodeString GetFilterName() { return u"TBlockFilter"; }
    virtual int32_t GetFilterType() { return 0; }
    virtual Platform::TStream* GetStream() { return nullptr; }
    // The highest result code set on this level so far.
    virtual int16_t GetResult() { return bfrOK; }
    // Raises the result code of this level; from bfrWarning on a message is added.
    virtual void SetResult(int16_t Code, const char16_t* Details) {}
    // Adds a message with the code's text to the message list of the run, leaving the result as it
    // is: the code of an error is noted at warning level.
    virtual void AddMessage(int16_t Code, const char16_t* Details) {}
    virtual TBlockFilter* GetParentFilter() { return nullptr; }
    // Sets or clears bffWideStrings.
    virtual void SetWideStrings(bool On) {}
    // Size and first content byte of the current block (-1 without a stream).
    virtual int32_t GetBlockSize() { return -1; }
    virtual int32_t GetBlockStart() { return -1; }
    // Bytes of a block header for the announced size (-1 without a stream).
    virtual int32_t GetBlockHeaderSize(int32_t AnnouncedSize) { return -1; }
    // The ID of the next block, the position unchanged; -1 when there is none.
    virtual int32_t PeekNextBlockID() { return 0; }
    // Skips the next block when it has the ID (0: any).
    virtual void SkipBlock(int32_t ID, bool Large) {}
    // Moves to the child block with the ID within the current block; false (and the position at
    // the block's first content byte) when there is none. ID 0 is found at once.
    virtual bool SeekToChildID(int32_t ID) { return ID == 0; }
    // ":" separated block names down to this level and the value being handled.
    virtual UnicodeString GetContext() { return u":"; }
    virtual UnicodeString GetValueName() { return UnicodeString(); }
    virtual int32_t GetDepth() { return 0; }
    virtual TBlockFilterVersion* GetVersion() { return nullptr; }
    // The same record without a virtual call, for checks made once per value.
    const TBlockFilterVersion* GetVersionRecord() const noexcept { return FVersionRecord; }
    virtual IBlockObject* GetCurrentObject() { return nullptr; }
    virtual void SetCurrentObject(IBlockObject* Object) {}
    // The first message with the highest result code, or the shared empty message.
    virtual TBlockMsg* GetWorstMessage() { return nullptr; }
    // Appends the report of the messages to the text.
    virtual void GetMessagesText(UnicodeString& Text) {}
    // The file version read, compared with bit 0x40 cleared; false when none was read.
    virtual bool IsFileVersionLess(int64_t Version) { return false; }
    virtual bool IsFileVersionGreater(int64_t Version) { return false; }
    virtual bool IsFileVersionEqual(int64_t Version) { return false; }
    virtual bool IsFileVersionAtLeast(int64_t Version) { return false; }
    // Lower <= version < Upper.
    virtual bool IsFileVersionInRange(int64_t Lower, int64_t Upper) { return false; }
    virtual UnicodeString GetPositionText() { return u"NONE"; }
    // Copies the raw bytes of the block being handled (with WithHeader its header first) into
    // Target when FilterKind names this filter's kind; false from every filter that cannot.
    virtual bool GetCurrentBOStream(Platform::TStream* Target, int32_t FilterKind, bool WithHeader) { return false; }
    // The filter's property path, through which every property of an object is streamed; null for
    // a filter without one (the filter base and so every stream filter and pass has it).
    virtual IPropertyIOFilter* GetPropertyIO() { return nullptr; }
    // Streams every property of the manager, all groups, in the manager's sorted order, through the
    // property path; answers the manager's code (it stops at the first property that answers
    // another code than 0).
    virtual int16_t DoIOPropertyManager(IVAQPropertyManager* Manager) = 0;

protected:
    // What GetVersion answers; set by the filters that keep a record.
    const TBlockFilterVersion* FVersionRecord = nullptr;
};

} // namespace Bo_ns
