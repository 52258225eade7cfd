// The block-filter interface: what a block object calls to stream its named values and child blocks.
#pragma once

#include <cstdint>

namespace Platform {
class TStream;
}

namespace Bo_ns {

class IBlockObject;
class IBlockValue;
class TBlockFilterVersion;

// Flag bits of the 32-bit filter word that the block-object core hands to filters or tests itself.
// The filters interpret them; all other bits travel unchanged for the objects.
enum : uint32_t {
    bffNoStreamHeader = 0x00000001,  // the stream holds only the root object's block
    bffAtPosition = 0x00000020,      // start at the stream's current position instead of rewinding
    bffWideStrings = 0x00000040,     // strings are streamed in UTF-16
    bffValuesOnly = 0x00000800,      // objects with named sub-objects stream only their values
    bffNoJobs = 0x00010000,          // single-threaded: no reader jobs, after-load steps on the caller
};

// Filter states as GetState answers them.
enum : int32_t {
    bfsIdle = 0,
    bfsReading = 1,
    bfsWriting = 2,
    bfsInitDefaults = 3,  // the pass that sets every streamed value to zero or empty
    bfsInitValues = 4,    // the pass that clears every named sub-object for deletion
};

// Result codes of the value and block operations. Below bfrFirstError the data was handled,
// possibly with corrections; bfrFirstError and above are errors.
enum : int16_t {
    bfrOK = 0,
    bfrBlockEnd = 1,        // this read ended exactly at the end of the block
    bfrOtherID = 2,         // the next block has another ID; nothing read, position restored
    bfrListEnd = 3,         // the enclosing block ended after AllowBlockEnd; nothing read
    bfrMissing = 100,       // the block ended before the value; nothing read
    bfrFirstError = 999,
    bfrOverlap = 1003,      // the value would overlap the end of the block
    bfrFileTooShort = 1009, // the file is shorter than the block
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
};

} // namespace Bo_ns
