// TBlockFilterBase: the common base of every block filter (state, flags, result codes and messages, sub-filters,
// progress, file versions).
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace Platform {
class TStream;
}

namespace Bo_ns {

// The addresses of every member or value already streamed in one read or write, so that a storage
// place that several properties share is streamed once. A whole project puts millions of addresses
// in it, nearly all of them new, so it is an open-addressing table of the addresses themselves (no
// node per address): addresses within one 4 KiB run of memory land in neighbouring slots, so the
// properties of one object share a few cache lines of the table, while the runs are spread by a
// multiplicative hash.
class TSerialized {
public:
    TSerialized() = default;
    ~TSerialized();
    TSerialized(const TSerialized&) = delete;
    TSerialized& operator=(const TSerialized&) = delete;

    // True when the address was not yet in the set (it is now).
    bool Insert(const void* Key) {
        if (Key == nullptr)
            return !std::exchange(FHasNull, true);
        if ((FSize + 1) * 4 > FCapacity * 3)
            Grow();
        size_t Slot = SlotOf(Key);
        while (FSlots[Slot] != nullptr) {
            if (FSlots[Slot] == Key)
                return false;
            Slot = (Slot + 1) & FMask;
        }
        FSlots[Slot] = Key;
        ++FSize;
        return true;
    }
    bool Contains(const void* Key) const {
        if (Key == nullptr)
            return FHasNull;
        if (FSize == 0)
            return false;
        for (size_t Slot = SlotOf(Key);; Slot = (Slot + 1) & FMask) {
            if (FSlots[Slot] == Key)
                return true;
            if (FSlots[Slot] == nullptr)
                return false;
        }
    }
    size_t Size() const noexcept { return FSize + (FHasNull ? 1 : 0); }
    bool Empty() const noexcept { return Size() == 0; }

private:
    // The first slot to look at: a hash of the 4 KiB run of the address plus its 8-byte word
    // within the run.
    size_t SlotOf(const void* Key) const noexcept {
        const uint64_t Word = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(Key)) >> 3;
        const uint64_t Run = (Word >> 9) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>((Run >> FShift) + (Word & 511)) & FMask;
    }
    // Doubles the table (the first one has 64 slots) and puts every address in again.
    void Grow();

    const void** FSlots = nullptr; // null marks a free slot
    size_t FCapacity = 0;          // a power of two, or 0 before the first address
    size_t FMask = 0;
    unsigned FShift = 63;     // 64 - log2(capacity)
    size_t FSize = 0;         // addresses in the table
    bool FHasNull = false;    // the null address is kept beside the table
    void* FRetired = nullptr; // outgrown tables, each holding the next in its first word
};

// The stream side of a property's data type: a type object (ttyp) that also implements this
// chooses how wide the property's number is streamed through a filter and converts its value
// around the stream. Owner is the filter's current object.
class IPropertyStreamConverter {
public:
    // 1 to 3: the 8-, 16- or 32-bit form; 4: the value is left out of this stream; 0 (and any
    // other): the form of the value kind.
    virtual int32_t GetStreamWidth(TBlockFilter* Filter, IVAQClass* Owner) = 0;
    // The 32-bit value that replaces Value before writing or after reading.
    virtual uint32_t ConvertForStream(TBlockFilter* Filter, IVAQClass* Owner, uint32_t Value) = 0;

protected:
    ~IPropertyStreamConverter() = default;
};

// Progress callback: (sender filter, total, done).
using TBlockFilterProgress = std::function<void(TBlockFilter* Sender, int64_t Total, int64_t Done)>;

// The standard text of a result code ("(No error text.)" for codes without one of their own).
const char16_t* GetBlockFilterResultText(int16_t Code);

// The message that a filter answers as its worst when it holds none (IOState 0). The core's
// start-up may put its own in place; null puts the filter library's own back.
TBlockMsg* GetEmptyBlockMsg();
void SetEmptyBlockMsg(TBlockMsg* Message);

// The common base of the block filters. A root filter (made over a stream or a file name) owns
// the message list and the serialized set; every nested block is handled by a sub-filter that
// shares them. One tree and one thread at a time.
class TBlockFilterBase : public TBlockFilter, public IPropertyIOFilter {
public:
    // A root filter over a stream the caller owns. Version may be null.
    TBlockFilterBase(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version);
    // A root filter that opens the named file itself on the first Read or Write.
    TBlockFilterBase(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version);
    // A sub-filter over the parent's stream.
    explicit TBlockFilterBase(TBlockFilterBase* Parent);
    // A sub-filter over another stream with other flags (compressed content); stream start 0.
    TBlockFilterBase(TBlockFilterBase* Parent, Platform::TStream* Stream, uint32_t Flags);
    ~TBlockFilterBase() override;

    TBlockFilterBase(const TBlockFilterBase&) = delete;
    TBlockFilterBase& operator=(const TBlockFilterBase&) = delete;

    // ---- TBlockFilter
    void Release() override { delete this; }
    UnicodeString GetFilterName() override { return u"TBlockFilterBase"; }
    int32_t GetFilterType() override { return FFilterType; }
    // Resets the filter for a new run (see the source file).
    void Init(Platform::TStream* Stream, uint32_t Flags, TBlockFilterVersion* Version) override;
    int32_t GetState() override { return FState; }
    uint32_t GetFlags() override { return FFlags; }
    TBlockFilter* AllowBlockEnd() override {
        if (FState != bfsWriting)
            FListMode = true;
        return this;
    }
    Platform::TStream* GetStream() override { return FStream; }
    int16_t GetResult() override { return FResult; }
    void SetResult(int16_t Code, const char16_t* Details) override;
    void AddMessage(int16_t Code, const char16_t* Details) override;
    TBlockFilter* GetParentFilter() override { return FParent; }
    void SetWideStrings(bool On) override {
        FFlags = On ? (FFlags | bffWideStrings) : (FFlags & ~uint32_t(bffWideStrings));
    }
    bool SeekToChildID(int32_t ID) override;
    UnicodeString GetContext() override;
    UnicodeString GetValueName() override {
        return FValueName != nullptr ? UnicodeString(FValueName) : UnicodeString();
    }
    int32_t GetDepth() override { return FDepth; }
    TBlockFilterVersion* GetVersion() override { return &FVersion; }
    IBlockObject* GetCurrentObject() override { return FCurrentObject; }
    void SetCurrentObject(IBlockObject* Object) override { FCurrentObject = Object; }
    TBlockMsg* GetWorstMessage() override;
    void GetMessagesText(UnicodeString& Text) override;
    void Progress() override;
    bool IsFileVersionLess(int64_t Version) override;
    bool IsFileVersionGreater(int64_t Version) override;
    bool IsFileVersionEqual(int64_t Version) override;
    bool IsFileVersionAtLeast(int64_t Version) override;
    bool IsFileVersionInRange(int64_t Lower, int64_t Upper) override;
    IPropertyIOFilter* GetPropertyIO() override { return this; }
    int16_t DoIOPropertyManager(IVAQPropertyManager* Manager) override {
        return static_cast<int16_t>(Manager->IOProperties(this, -1, true));
    }

    // ---- properties
    // Streams one property under its name by its storage kind; each storage place goes at most
    // once per run. After a read that succeeded (0 or 1) the after-change callback hears event 8.
    int16_t DoIOProperty(IVAQPropertyIntern* Property) override;
    // A declared property not made yet (its value kept in a member of the owner) streams as
    // DoIOProperty streams it. Only the stream filters take such properties
    // (TakesDeclaredProperties); a pass sees every property object.
    int16_t DoIODeclaredProperty(IVAQPropertyManager* Owner, const TVAQPropertyInfoTypesEx& Info) override;
    // Writing, with a converter: the low 32 bits of the value become the converted value.
    virtual void BeforePropertyWrite(const TVAQPropertyInfoTypesEx& Info, TVAQPropertyData& Value);
    // Reading: the converted value, or a bit-field value object's after-read hook.
    virtual void AfterPropertyRead(const TVAQPropertyInfoTypesEx& Info, TVAQPropertyData& Value);
    // A value object (held or referred to) as a value or as a named block.
    virtual int16_t DoIOPropertyObject(const TVAQPropertyInfoTypesEx& Info, TVAQPropertyData& Value);
    // The same with the storage's places resolved (ResolveStorage).
    int16_t DoIOPropertyObject(const TVAQPropertyInfoTypesEx& Info, const tstor& Resolved, TVAQPropertyData& Value);
    // A number held by the property, in the width its data type chooses for this filter.
    virtual int16_t DoIOPropertyValue(const TVAQPropertyInfoTypesEx& Info, TVAQPropertyData& Value);
    // A held text whose object the property has not made yet (TVAQMProperty::IsValuePending),
    // read and written without making it when the text is the type's default.
    static bool IsPendingText(IVAQPropertyIntern* Property) noexcept;
    int16_t DoIOPendingText(const TVAQPropertyInfoTypesEx& Info, IVAQPropertyIntern* Property);

    // ---- the base's own operations
    // State 2; unless bffNoStreamHeader the file ID becomes the argument and the file header is
    // written. Answers the IOState of the worst message.
    int16_t WriteFileHeader(const UnicodeString& FileID);
    // Streams and checks the file header (reading or writing according to the state).
    void DoIOFileHeader();
    // The message list: the root's, made on first use.
    TBlockMsgVector* GetMessages();
    TSerialized* GetSerialized() { return FSerialized; }
    void SetProgressCallback(TBlockFilterProgress Callback, uint32_t IntervalMs);
    const TBlockFilterProgress& GetProgressCallback() const { return FProgressCallback; }
    uint32_t GetProgressInterval() const noexcept { return FProgressInterval; }
    void SetProgressDisplay(bool On) noexcept { FProgressDisplay = On; }
    bool GetProgressDisplay() const noexcept { return FProgressDisplay; }
    void AddObjectCount(uint32_t N) noexcept { FObjectCount += N; }
    uint32_t GetObjectCount() const noexcept { return FObjectCount; }
    uint32_t GetObjectCountStart() const noexcept { return FObjectCountStart; }
    uint32_t GetObjectCountDelta() const noexcept {
        return FObjectCount > FObjectCountStart ? FObjectCount - FObjectCountStart : 0;
    }
    void ResetObjectCount() noexcept { FObjectCount = 0; }
    void SetUserData(void* Data) noexcept { FUserData = Data; }
    void* GetUserData() const noexcept { return FUserData; }
    // The file-ID value, made on first use (at most 4 characters, fixed size, empty).
    TBVarString2* GetFileID();
    THexNum<unsigned int>& GetWriteTime() noexcept { return FWriteTime; }
    // Copies the whole stream into the named file; failures are logged, never thrown.
    void DumpStream(const UnicodeString& FileName);
    // Name of the block being handled (empty at the root).
    const UnicodeString& GetBlockName() const noexcept { return FBlockName; }

protected:
    // Opens the named file when there is one and no stream yet; then rewinds unless bffAtPosition.
    // Only at the first I/O, or at every one without bffContinued.
    void OpenForIO();
    // Closes a file the filter opened, unless bffContinued.
    void CloseAfterIO();
    void CloseOwnedStream();
    // The root filter of this one.
    TBlockFilterBase* Root() noexcept;
    // The nearest filter upwards (this one included) that holds a message list, or null.
    TBlockFilterBase* FindMessages() noexcept;
    // The file version read with bit 0x40 cleared, as a signed 64-bit number (0: none read).
    int64_t FileVersionRead() const noexcept;
    int16_t DoIOPropertyByStorage(IVAQPropertyIntern* Property, TSerialized* Serialized);
    // The converter of the property's data type, or null.
    static IPropertyStreamConverter* ConverterOf(const TVAQPropertyInfoTypesEx& Info);
    // The current object as its class identity, for converters.
    IVAQClass* ConverterOwner();

    std::unique_ptr<TBlockMsgVector> FMessages; // only a root filter has one
    TBlockFilterVersion FVersion;
    THexNum<unsigned int> FWriteTime;
    std::unique_ptr<TBVarString2> FFileID;
    uint32_t FObjectCount = 0;
    uint32_t FObjectCountStart = 0;
    bool FProgressDisplay = false;
    void* FUserData = nullptr;
    TBlockFilterBase* FParent = nullptr;
    UnicodeString FBlockName;
    const char16_t* FValueName = nullptr;
    UnicodeString FFileName;
    IBlockObject* FCurrentObject = nullptr;
    Platform::TStream* FStream = nullptr;
    std::unique_ptr<Platform::TStream> FOwnedStream; // opened from the file name
    int64_t FStreamStart = 0;
    int16_t FResult = bfrOK;
    int32_t FState = bfsIdle;
    uint32_t FFlags = 0;
    bool FFirstIO = true;
    int32_t FDepth = 0;
    bool FListMode = false;
    uint32_t FProgressInterval = 0;
    TBlockFilterProgress FProgressCallback;
    int32_t FFilterType = 1;
    TSerialized* FSerialized = nullptr; // owned by the root
};

} // namespace Bo_ns
