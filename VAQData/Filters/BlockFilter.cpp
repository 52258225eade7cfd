// The common base of the block filters: result codes and messages, context, sub-filters, progress and file-version
// queries.
#include "VAQData/Filters/BlockFilter.h"

#include "Platform/DateTime.h"
#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQUtil/VAQFileHelpers.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQProgress.h"

#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <typeinfo>

namespace Bo_ns {

using namespace Vaqinfo_ns;

namespace {

// One next-report time for the whole process; two filters reporting at once only shift each other.
std::atomic<uint64_t> NextProgressTime{0};

std::atomic<TBlockMsg*> EmptyMessage{nullptr};

TBlockMsg* OwnEmptyMessage() {
    // Made on first use and kept to the end of the process.
    static TBlockMsg* const Message = new TBlockMsg(static_cast<int16_t>(0));
    return Message;
}

// Keeps the letters A-Z, a-z and the digits.
UnicodeString KeepNameChars(const UnicodeString& Text) {
    UnicodeString Kept;
    Kept.reserve(Text.size());
    for (char16_t C : Text)
        if ((C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || (C >= u'0' && C <= u'9'))
            Kept.push_back(C);
    return Kept;
}

int64_t VersionValue(int64_t Version) noexcept {
    return static_cast<int64_t>(static_cast<uint64_t>(Version) & ~uint64_t(FileVersionIgnoredBit));
}

} // namespace

const char16_t* GetBlockFilterResultText(int16_t Code) {
    switch (Code) {
    case 99:
        return u"General warning.";
    case 100:
        return u"Block too short or name of value not found.";
    case 101:
        return u"Block too long, not all data read.";
    case 102:
        return u"Value has not the expected type.";
    case 103:
        return u"Data validation reports at least one incorrect item!";
    case 999:
        return u"General Error.";
    case 1000:
        return u"The File was created with a different preview version and cannot be processed";
    case 1001:
        return u"Software version is lower than needed for this file.";
    case 1002:
        return u"File version is lower than needed for this software.";
    case 1003:
        return u"Element to be read overlaps end of block.";
    case 1006:
        return u"XML section contains no text for the value.";
    case 1007:
        return u"Wrong file ID.";
    case 1008:
        return u"CRC check failed.";
    case 1009:
        return u"File shorter than block size.";
    case 1010:
        return u"Internal hardware database is not compatible with the file";
    case 1011:
        return u"Internal hardware database misses description for project data!";
    case 1012:
        return u"A block object instance is required!";
    case 1013:
        return u"The data stream contains an unsupported object.";
    default:
        return u"(No error text.)";
    }
}

TBlockMsg* GetEmptyBlockMsg() {
    TBlockMsg* Message = EmptyMessage.load(std::memory_order_acquire);
    return Message != nullptr ? Message : OwnEmptyMessage();
}

void SetEmptyBlockMsg(TBlockMsg* Message) {
    EmptyMessage.store(Message, std::memory_order_release);
}

// ---------------------------------------------------------------------------------------------
// Construction

TBlockFilterBase::TBlockFilterBase(Platform::TStream* Stream, uint32_t Flags, const TBlockFilterVersion* Version) {
    FVersionRecord = &FVersion;
    FVersion.ClearRead();
    Init(Stream, Flags, const_cast<TBlockFilterVersion*>(Version));
}

TBlockFilterBase::TBlockFilterBase(const UnicodeString& FileName, uint32_t Flags, const TBlockFilterVersion* Version)
    : FFileName(FileName) {
    FVersionRecord = &FVersion;
    FVersion.ClearRead();
    Init(nullptr, Flags, const_cast<TBlockFilterVersion*>(Version));
}

TBlockFilterBase::TBlockFilterBase(TBlockFilterBase* Parent)
    : FVersion(Parent->FVersion),
      FObjectCount(Parent->FObjectCount),
      FObjectCountStart(Parent->FObjectCount),
      FProgressDisplay(Parent->FProgressDisplay),
      FParent(Parent),
      FStream(Parent->FStream),
      FState(Parent->FState),
      FFlags(Parent->FFlags),
      FFirstIO(false),
      FDepth(Parent->FDepth + 1),
      FProgressInterval(Parent->FProgressInterval),
      FProgressCallback(Parent->FProgressCallback),
      FSerialized(Parent->FSerialized) {
    FVersionRecord = &FVersion;
    if (FState == bfsReading && FStream != nullptr)
        FStreamStart = FStream->Position();
}

TBlockFilterBase::TBlockFilterBase(TBlockFilterBase* Parent, Platform::TStream* Stream, uint32_t Flags)
    : TBlockFilterBase(Parent) {
    FStream = Stream;
    FFlags = Flags;
    FStreamStart = 0;
}

TBlockFilterBase::~TBlockFilterBase() {
    if (FParent == nullptr) {
        CloseOwnedStream();
        if (FSerialized != nullptr && !FSerialized->Empty() && InfoFormatter().GetMessageLevel() > VAQ_LVL_INFO)
            VAQLog(VAQ_CAT_PROFILING | VAQ_LVL_INFO, u"TBlockFilter Streamed %u Properties",
                   static_cast<uint32_t>(FSerialized->Size()));
        delete FSerialized;
    }
}

void TBlockFilterBase::Init(Platform::TStream* Stream, uint32_t Flags, TBlockFilterVersion* Version) {
    // The message list is made when the first message comes (a pass that finds nothing makes none).
    FMessages.reset();
    FStream = Stream;
    FParent = nullptr;
    FBlockName.clear();
    FValueName = nullptr;
    FCurrentObject = nullptr;
    FResult = bfrOK;
    FState = bfsIdle;
    FDepth = 0;
    FListMode = false;
    FFirstIO = true;
    FWriteTime.Clear();
    FProgressInterval = 0;
    FProgressCallback = nullptr;
    FFlags = Flags;
    if (Version != nullptr)
        FVersion = *Version;
    delete FSerialized;
    FSerialized = new TSerialized();
}

// ---------------------------------------------------------------------------------------------
// The set of streamed addresses

namespace {

// The largest table of a finished large set on this thread, cleared and taken by the next set on
// the thread that grows as large. Such a table is several MiB: memory fresh from the system costs a
// page fault per 4 KiB on first use, far more than clearing memory that is already mapped.
struct TSpareTable {
    TSpareTable() = default;
    TSpareTable(const TSpareTable&) = delete;
    TSpareTable& operator=(const TSpareTable&) = delete;
    ~TSpareTable() { std::free(Slots); }
    const void** Slots = nullptr;
    size_t Capacity = 0;
};

thread_local TSpareTable SpareTable;

// Tables from this many slots (512 KiB) on are kept and reused; smaller ones come cheaply from the
// heap. At most this many slots (8 MiB) are kept: a larger table is used for long and its clearing
// would cost what the system's fresh memory costs.
constexpr size_t SpareFromSlots = size_t{1} << 16;
constexpr size_t SpareUpToSlots = size_t{1} << 20;

} // namespace

TSerialized::~TSerialized() {
    TSpareTable& Spare = SpareTable;
    if (FCapacity >= SpareFromSlots && FCapacity <= SpareUpToSlots && FCapacity > Spare.Capacity) {
        std::free(Spare.Slots);
        Spare.Slots = FSlots;
        Spare.Capacity = FCapacity;
    } else {
        std::free(FSlots);
    }
    while (FRetired != nullptr) {
        void* Next = *static_cast<void**>(FRetired);
        std::free(FRetired);
        FRetired = Next;
    }
}

void TSerialized::Grow() {
    // A pass over one object streams a few dozen values: its first table is small, as every deleted
    // object's clearing pass makes a set of its own.
    size_t Capacity = FCapacity == 0 ? 64 : FCapacity * 2;
    const void** Slots = nullptr;
    TSpareTable& Spare = SpareTable;
    if (Capacity >= SpareFromSlots && Spare.Capacity >= Capacity && Spare.Capacity / 4 <= Capacity) {
        // A large set grows straight to the kept table once it is at most four times too large (a
        // much larger table would spread the early addresses over more memory than they need).
        Slots = std::exchange(Spare.Slots, nullptr);
        Capacity = std::exchange(Spare.Capacity, 0);
        std::memset(static_cast<void*>(Slots), 0, Capacity * sizeof(const void*));
    } else {
        // Zeroed memory is a table of free slots.
        Slots = static_cast<const void**>(std::calloc(Capacity, sizeof(const void*)));
        if (Slots == nullptr)
            throw std::bad_alloc();
    }
    const void** Old = FSlots;
    const size_t OldCapacity = FCapacity;
    FSlots = Slots;
    FCapacity = Capacity;
    FMask = Capacity - 1;
    FShift = 64 - static_cast<unsigned>(std::countr_zero(Capacity));
    for (size_t I = 0; I < OldCapacity; ++I) {
        const void* Key = Old[I];
        if (Key == nullptr)
            continue;
        size_t Slot = SlotOf(Key);
        while (FSlots[Slot] != nullptr)
            Slot = (Slot + 1) & FMask;
        FSlots[Slot] = Key;
    }
    if (Old != nullptr) {
        // The old table is freed with the set, not now: a large hole freed in the middle of a
        // read is cut up by the objects made after it and left the heap slow for the reads after.
        void* Raw = Old;
        *static_cast<void**>(Raw) = FRetired;
        FRetired = Raw;
    }
}

TBlockFilterBase* TBlockFilterBase::Root() noexcept {
    TBlockFilterBase* Filter = this;
    while (Filter->FParent != nullptr)
        Filter = Filter->FParent;
    return Filter;
}

// ---------------------------------------------------------------------------------------------
// Result codes and messages

void TBlockFilterBase::SetResult(int16_t Code, const char16_t* Details) {
    if (Code > FResult)
        FResult = Code;
    const bool Logged = InfoFormatter().GetMessageLevel() >= VAQ_LVL_DEBUG;
    if (Code < bfrWarning && !Logged)
        return;
    const UnicodeString Context = GetContext();
    if (Code >= bfrWarning) {
        if (TBlockMsgVector* List = GetMessages()) {
            if (TBlockMsg* Message = List->AddTyped()) {
                Message->IOState = Code;
                Message->Context.SetText(Context);
                Message->Details.SetText(Details != nullptr ? UnicodeString(Details) : UnicodeString());
                Message->Text.SetText(GetBlockFilterResultText(Code));
            }
        }
    }
    if (Logged)
        VAQLog(VAQ_CAT_MSGGEN | VAQ_LVL_DEBUG, u"IOState(%d) COntext(%s) Details(%s)", static_cast<int>(FResult),
               Context, Details != nullptr ? Details : u"");
}

void TBlockFilterBase::AddMessage(int16_t Code, const char16_t* Details) {
    if (TBlockMsgVector* List = GetMessages())
        if (TBlockMsg* Message = List->AddTyped()) {
            // The message names the code by its text; its level stays below the errors, so that
            // the run's result (the worst message) is not changed by it.
            Message->IOState = Code < bfrFirstError ? Code : static_cast<int16_t>(bfrWarning);
            Message->Context.SetText(GetContext());
            Message->Details.SetText(Details != nullptr ? UnicodeString(Details) : UnicodeString());
            Message->Text.SetText(GetBlockFilterResultText(Code));
        }
}

TBlockMsgVector* TBlockFilterBase::GetMessages() {
    TBlockFilterBase* Filter = FindMessages();
    if (Filter == nullptr) {
        Filter = Root();
        Filter->FMessages = std::make_unique<TBlockMsgVector>(nullptr, 0, BlockMsgListName);
    }
    return Filter->FMessages.get();
}

TBlockFilterBase* TBlockFilterBase::FindMessages() noexcept {
    TBlockFilterBase* Filter = this;
    while (Filter != nullptr && !Filter->FMessages)
        Filter = Filter->FParent;
    return Filter;
}

TBlockMsg* TBlockFilterBase::GetWorstMessage() {
    TBlockFilterBase* Holder = FindMessages();
    if (Holder == nullptr)
        return GetEmptyBlockMsg();
    return GetMostSeriousBlockMsg(*Holder->FMessages, GetEmptyBlockMsg());
}

void TBlockFilterBase::GetMessagesText(UnicodeString& Text) {
    TBlockMsgVector* List = GetMessages();
    if (List == nullptr) {
        Text += u"\nNO messages from blockfilter.";
        return;
    }
    Text += GetBlockMsgReport(*List);
}

UnicodeString TBlockFilterBase::GetContext() {
    UnicodeString Context;
    if (FParent != nullptr)
        Context = FParent->GetContext();
    Context += KeepNameChars(FBlockName);
    Context += u':';
    if (FValueName != nullptr)
        Context += FValueName;
    return Context;
}

// ---------------------------------------------------------------------------------------------
// Progress

void TBlockFilterBase::SetProgressCallback(TBlockFilterProgress Callback, uint32_t IntervalMs) {
    FProgressCallback = std::move(Callback);
    FProgressInterval = IntervalMs;
}

void TBlockFilterBase::Progress() {
    if (FStream == nullptr)
        return;
    if (FProgressCallback) {
        const uint64_t Now = Platform::GetTickCount64();
        if (Now > NextProgressTime.load(std::memory_order_relaxed)) {
            NextProgressTime.store(Now + FProgressInterval, std::memory_order_relaxed);
            if (FState == bfsWriting)
                FProgressCallback(this, 0, FObjectCount);
            else
                FProgressCallback(this, FStream->Size(), FStream->Position());
        }
        return;
    }
    if (FProgressDisplay && OPMCheckAvailable()) {
        OPMSetStepCount(static_cast<uint32_t>(FStream->Size()));
        OPMSetPosition(static_cast<uint32_t>(FStream->Position()));
    }
}

// ---------------------------------------------------------------------------------------------
// Searching a child block

bool TBlockFilterBase::SeekToChildID(int32_t ID) {
    if (FStream == nullptr)
        return ID == 0;
    const int64_t Start = GetBlockStart();
    if (Start < 0)
        return ID == 0;
    const int64_t End = Start + static_cast<uint32_t>(GetBlockSize());
    FStream->SetPosition(Start);
    if (ID == 0)
        return true;
    for (;;) {
        const int64_t Before = FStream->Position();
        if (Before >= End)
            break;
        const int32_t Peeked = PeekNextBlockID();
        if (Peeked < 0)
            break;
        if (Peeked == ID)
            return true;
        SkipBlock(Peeked, false);
        // A skip that made no progress ends the search.
        if (FStream->Position() <= Before)
            break;
    }
    FStream->SetPosition(Start);
    return false;
}

// ---------------------------------------------------------------------------------------------
// File versions

int64_t TBlockFilterBase::FileVersionRead() const noexcept {
    return VersionValue(FVersion.FileVersionRead.GetValue());
}

bool TBlockFilterBase::IsFileVersionLess(int64_t Version) {
    const int64_t V = FileVersionRead();
    return V != 0 && V < VersionValue(Version);
}

bool TBlockFilterBase::IsFileVersionGreater(int64_t Version) {
    const int64_t V = FileVersionRead();
    return V != 0 && V > VersionValue(Version);
}

bool TBlockFilterBase::IsFileVersionEqual(int64_t Version) {
    const int64_t V = FileVersionRead();
    return V != 0 && V == VersionValue(Version);
}

bool TBlockFilterBase::IsFileVersionAtLeast(int64_t Version) {
    const int64_t V = FileVersionRead();
    return V != 0 && V >= VersionValue(Version);
}

bool TBlockFilterBase::IsFileVersionInRange(int64_t Lower, int64_t Upper) {
    const int64_t V = FileVersionRead();
    return V != 0 && VersionValue(Lower) <= V && V < VersionValue(Upper);
}

// ---------------------------------------------------------------------------------------------
// File header, file ID, files

int16_t TBlockFilterBase::WriteFileHeader(const UnicodeString& FileID) {
    FState = bfsWriting;
    if ((FFlags & bffNoStreamHeader) == 0) {
        GetFileID()->SetText(FileID);
        DoIOFileHeader();
    }
    return GetWorstMessage()->IOState;
}

TBVarString2* TBlockFilterBase::GetFileID() {
    if (!FFileID)
        FFileID = std::make_unique<TBVarString2>(UnicodeString(), 4, vsfFixedSize);
    return FFileID.get();
}

void TBlockFilterBase::OpenForIO() {
    if (!FFirstIO && (FFlags & bffContinued) != 0)
        return;
    if (!FFileName.empty() && FStream == nullptr) {
        FOwnedStream = std::make_unique<Platform::TFileStream>(
            FFileName, FState == bfsWriting ? uint16_t(Platform::fmCreate) : uint16_t(Platform::fmOpenRead));
        FStream = FOwnedStream.get();
    }
    if (FStream != nullptr && (FFlags & bffAtPosition) == 0)
        FStream->SetPosition(0);
}

void TBlockFilterBase::CloseAfterIO() {
    if ((FFlags & bffContinued) == 0)
        CloseOwnedStream();
}

void TBlockFilterBase::CloseOwnedStream() {
    if (FOwnedStream) {
        if (FStream == FOwnedStream.get())
            FStream = nullptr;
        FOwnedStream.reset();
    }
}

void TBlockFilterBase::DumpStream(const UnicodeString& FileName) {
    if (FStream == nullptr) {
        VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_WARN,
               u"TBlockFilterBase::DumpStream : got invalid Stream, could not write to file(%s)", FileName);
        return;
    }
    try {
        const int64_t Size = FStream->Size();
        const int64_t Position = FStream->Position();
        Vaqutil_ns::StreamToFile(FStream, FileName, 0, -1);
        VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_DEBUG, u"TBlockFilterBase::DumpStream to file(%s), size(%i) bytes-writen(%i)",
               FileName, static_cast<int>(Size), static_cast<int>(Size - Position));
    } catch (...) {
        VAQLog(VAQ_CAT_GENERAL | VAQ_LVL_ERROR, u"TBlockFilterBase::DumpStream to file(%s), failed", FileName);
    }
}

// ---------------------------------------------------------------------------------------------
// Properties

namespace {

bool IsIntegerKind(int32_t Kind) noexcept {
    switch (Kind) {
    case pdkInt16:
    case pdkInt32:
    case pdkInt8:
    case pdkUInt8:
    case pdkUInt16:
    case pdkUInt32:
        return true;
    default:
        return false;
    }
}

// The value kinds whose value a converter touches for bits of an 8-, 16- or 32-bit member.
bool IsConvertedForBits(uint8_t Storage, int32_t Kind) noexcept {
    switch (Storage) {
    case tskBits8:
        return Kind == pdkInt8 || Kind == pdkUInt16;
    case tskBits16:
        return Kind == pdkInt16 || Kind == pdkInt8 || Kind == pdkUInt8 || Kind == pdkUInt16;
    case tskBits32:
        return IsIntegerKind(Kind);
    default:
        return false;
    }
}

// The low 32 bits of a number's value field.
uint32_t LowBits(const TVAQPropertyData& Value) noexcept {
    return Value.AsUInt32();
}

// Puts the low 32 bits back as a number of the kind, keeping the value's flags.
void PutLowBits(TVAQPropertyData& Value, int32_t Kind, uint32_t Bits) {
    TVAQPropertyData Number;
    switch (Kind) {
    case pdkInt16:
        Number = TVAQPropertyData(static_cast<short>(static_cast<uint16_t>(Bits)));
        break;
    case pdkInt32:
        Number = TVAQPropertyData(static_cast<int>(Bits));
        break;
    case pdkInt8:
        Number = TVAQPropertyData(static_cast<signed char>(static_cast<uint8_t>(Bits)));
        break;
    case pdkUInt8:
        Number = TVAQPropertyData(static_cast<unsigned char>(Bits));
        break;
    case pdkUInt16:
        Number = TVAQPropertyData(static_cast<unsigned short>(Bits));
        break;
    case pdkUInt32:
        Number = TVAQPropertyData(static_cast<unsigned int>(Bits));
        break;
    default:
        return;
    }
    const uint16_t Flags = Value.GetFlags();
    Value.Assign(Number);
    Value.SetFlags(Flags, true);
}

// Streams the first sizeof(T) bytes of a number's value field in the form of T; a narrower form
// keeps the other bytes of the low 32 bits.
template <class T>
int16_t StreamLowBytes(TBlockFilter* Filter, const char16_t* Name, TVAQPropertyData& Value, int32_t Kind) {
    static_assert(sizeof(T) <= sizeof(uint32_t));
    uint32_t Bits = LowBits(Value);
    T Field;
    std::memcpy(&Field, &Bits, sizeof(T));
    const int16_t Result = Filter->DoIO(Name, Field);
    if (Filter->GetState() == bfsReading) {
        std::memcpy(&Bits, &Field, sizeof(T));
        PutLowBits(Value, Kind, Bits);
    }
    return Result;
}

} // namespace

IPropertyStreamConverter* TBlockFilterBase::ConverterOf(const TVAQPropertyInfoTypesEx& Info) {
    const ttyp* Type = Info.GetType();
    if (Type == nullptr)
        return nullptr;
    // Nearly every property has one of the plain types, which convert nothing; asked several
    // times per streamed value, so those are told apart without a cross cast.
    const std::type_info& Kind = typeid(*Type);
    if (Kind == typeid(ttyp) || Kind == typeid(ttyp_u))
        return nullptr;
    return dynamic_cast<IPropertyStreamConverter*>(Info.GetType());
}

IVAQClass* TBlockFilterBase::ConverterOwner() {
    return dynamic_cast<IVAQClass*>(FCurrentObject);
}

int16_t TBlockFilterBase::DoIOProperty(IVAQPropertyIntern* Property) {
    FValueName = Property->GetDescription().GetName().c_str();
    int16_t Result;
    try {
        Result = DoIOPropertyByStorage(Property, FSerialized);
    } catch (...) {
        FValueName = nullptr;
        throw;
    }
    FValueName = nullptr;
    return Result;
}

int16_t TBlockFilterBase::DoIODeclaredProperty(IVAQPropertyManager* Owner, const TVAQPropertyInfoTypesEx& Info) {
    // Such a property keeps its value object in a member and has no after-change callback: the
    // object value is all there is to stream.
    FValueName = Info.GetName().c_str();
    int16_t Result;
    try {
        TVAQPropertyData Unused;
        Result = DoIOPropertyObject(Info, Info.GetStorage()->Resolve(Owner), Unused);
    } catch (...) {
        FValueName = nullptr;
        throw;
    }
    FValueName = nullptr;
    return Result;
}

int16_t TBlockFilterBase::DoIOPropertyByStorage(IVAQPropertyIntern* Property, TSerialized* Serialized) {
    const TVAQPropertyInfoTypesEx& Info = Property->GetDescription();
    if (Info.GetStorage() == nullptr)
        return bfrOK;
    tstor Resolved;
    const tstor* Storage = &ResolveStorage(*Property, Resolved);
    // A text not made yet is read or written without making it (see DoIOPendingText); a pass
    // reaches the value object itself.
    const bool Pending =
        Storage->GetKind() == tskHeld && (FState == bfsReading || FState == bfsWriting) && IsPendingText(Property);
    TVAQPropertyData Unused;
    TVAQPropertyData& Value = Pending ? Unused : Property->GetHeldValue();
    const int32_t Kind = Info.GetType() != nullptr ? Info.GetType()->GetKind() : Value.GetKind();
    const char16_t* Name = Info.GetName().c_str();
    int16_t Result = bfrOK;
    auto Member = [&](auto* Place) {
        BeforePropertyWrite(Info, Value);
        if (Place != nullptr && (Serialized == nullptr || !Serialized->Contains(Place))) {
            Result = DoIO(Name, *Place);
            if (Serialized != nullptr)
                Serialized->Insert(Place);
        }
        Property->Update();
        AfterPropertyRead(Info, Value);
    };
    switch (Storage->GetKind()) {
    case tskHeld:
        if (Pending && Kind == pdkObject)
            Result = DoIOPendingText(Info, Property);
        else if ((Kind >= pdkInt16 && Kind <= pdkDouble) || (Kind >= pdkInt8 && Kind <= pdkUInt32))
            Result = DoIOPropertyValue(Info, Value);
        else if (Kind == pdkObject)
            Result = DoIOPropertyObject(Info, Value);
        break;
    case tskBits8:
        Member(static_cast<uint8_t*>(Storage->GetAddress()));
        break;
    case tskBits16:
        Member(static_cast<uint16_t*>(Storage->GetAddress()));
        break;
    case tskBits32:
        Member(static_cast<uint32_t*>(Storage->GetAddress()));
        break;
    case tskObject:
        Result = DoIOPropertyObject(Info, *Storage, Value);
        break;
    case tskCache:
        BeforePropertyWrite(Info, Value);
        Property->Update();
        AfterPropertyRead(Info, Value);
        break;
    default:
        break; // storage in another object
    }
    if (FState == bfsReading && (Result == bfrOK || Result == bfrBlockEnd)) {
        const tacc* Access = Info.GetAccess();
        const TVAQPropEvent After = Access ? Access->GetAfterChange() : TVAQPropEvent{};
        if (After)
            After.Function(After.Object, Property, TVAQPropertyData(), Property->GetHeldValue(), 8);
    }
    return Result;
}

bool TBlockFilterBase::IsPendingText(IVAQPropertyIntern* Property) noexcept {
    // Only the property class itself defers its texts; asked for every streamed text.
    return typeid(*Property) == typeid(TVAQMProperty) && static_cast<TVAQMProperty*>(Property)->IsValuePending();
}

// A text property whose object is not made yet streams a text of its type made on the stack: a
// write gives the type's default text, as the object would; a read makes the object only when
// the stored text is not that default, and then hands it the text read.
int16_t TBlockFilterBase::DoIOPendingText(const TVAQPropertyInfoTypesEx& Info, IVAQPropertyIntern* Property) {
    auto* Pending = static_cast<TVAQMProperty*>(Property); // IsPendingText: of that class
    TVAQClassInfo* ClassInfo = Info.GetType()->GetClassInfo();
    TBVarString2 Text(nullptr, &ClassInfo);
    // A text made of the type holds the type's default text until it is read.
    UnicodeString Default;
    if (FState == bfsReading)
        Default = Text.GetStringRef();
    // A text read before is kept by the property as plain text until the object is made.
    if (FState == bfsWriting && !Pending->GetPendingText(Text.GetStringRef()))
        if (auto* Held = dynamic_cast<TBVarString2*>(Property->GetHeldValue().AsObject()))
            Text.GetStringRef() = Held->GetStringRef();
    const int16_t Result = DoIO(Info.GetName().c_str(), Text, nullptr);
    if (FState != bfsReading)
        return Result;
    if (Text.GetStringRef() == Default) {
        // Back to the default: a text kept from an earlier read is dropped.
        Pending->DropPendingText();
        return Result;
    }
    if (Pending->KeepPendingText(Text.GetStringRef()))
        return Result;
    if (auto* Held = dynamic_cast<TBVarString2*>(Property->GetHeldValue().AsObject()))
        Held->GetStringRef() = std::move(Text.GetStringRef());
    return Result;
}

void TBlockFilterBase::BeforePropertyWrite(const TVAQPropertyInfoTypesEx& Info, TVAQPropertyData& Value) {
    if (FState != bfsWriting || Info.GetStorage() == nullptr || Info.GetType() == nullptr)
        return;
    IPropertyStreamConverter* Converter = ConverterOf(Info);
    if (Converter == nullptr)
        return;
    const uint8_t Storage = Info.GetStorage()->GetKind();
    const int32_t Kind = Info.GetType()->GetKind();
    // Only the integer kinds have low 32 bits of their own in the value field.
    if ((Storage == tskHeld && IsIntegerKind(Kind)) || IsConvertedForBits(Storage, Kind))
        PutLowBits(Value, Kind, Converter->ConvertForStream(this, ConverterOwner(), LowBits(Value)));
}

void TBlockFilterBase::AfterPropertyRead(const TVAQPropertyInfoTypesEx& Info, TVAQPropertyData& Value) {
    if (FState != bfsReading || Info.GetStorage() == nullptr || Info.GetType() == nullptr)
        return;
    const uint8_t Storage = Info.GetStorage()->GetKind();
    const int32_t Kind = Info.GetType()->GetKind();
    if (Kind == pdkObject && (Storage == tskBits8 || Storage == tskBits16 || Storage == tskBits32)) {
        if (auto* Held = dynamic_cast<IBlockValue*>(Value.AsObject()))
            Held->ExtraHook();
        return;
    }
    IPropertyStreamConverter* Converter = ConverterOf(Info);
    if (Converter == nullptr)
        return;
    if ((Storage == tskHeld && IsIntegerKind(Kind)) || IsConvertedForBits(Storage, Kind))
        PutLowBits(Value, Kind, Converter->ConvertForStream(this, ConverterOwner(), LowBits(Value)));
}

int16_t TBlockFilterBase::DoIOPropertyObject(const TVAQPropertyInfoTypesEx& Info, TVAQPropertyData& Value) {
    if (Info.GetStorage() == nullptr)
        return bfrOK;
    return DoIOPropertyObject(Info, *Info.GetStorage(), Value);
}

int16_t TBlockFilterBase::DoIOPropertyObject(const TVAQPropertyInfoTypesEx& Info, const tstor& Resolved,
                                             TVAQPropertyData& Value) {
    const tstor* Storage = &Resolved;
    IVAQClass* Object;
    IBlockValue* Held = nullptr;
    if (Storage->GetKind() == tskHeld) {
        Object = Value.AsObject();
    } else if (Storage->GetKind() == tskObject) {
        Object = Storage->GetObject();
        Held = Storage->GetBlockValue();
    } else {
        return bfrOK;
    }
    const char16_t* Name = Info.GetName().c_str();
    // Asked for every object value of every object streamed.
    if (Held == nullptr && Object != nullptr)
        Held = MemoCast<IBlockValue>(Object);
    if (Held != nullptr) {
        if (FSerialized != nullptr && FSerialized->Contains(Held))
            return bfrOK;
        const int16_t Result = DoIO(Name, *Held, Held);
        if (FSerialized != nullptr)
            FSerialized->Insert(Held);
        return Result;
    }
    IBlockObject* Block = Object != nullptr ? MemoCast<IBlockObject>(Object) : nullptr;
    if (Block == nullptr || (FSerialized != nullptr && FSerialized->Contains(Block)))
        return bfrOK;
    const int32_t ID = Storage->GetKind() == tskObject ? static_cast<int32_t>(Block->GetID()) : 0;
    const int16_t Result = DoIONamedBO(Name, Block, ID);
    if (FSerialized != nullptr)
        FSerialized->Insert(Block);
    return Result;
}

int16_t TBlockFilterBase::DoIOPropertyValue(const TVAQPropertyInfoTypesEx& Info, TVAQPropertyData& Value) {
    BeforePropertyWrite(Info, Value);
    int16_t Result = bfrOK;
    if (FSerialized == nullptr || !FSerialized->Contains(&Value)) {
        const int32_t Kind = Info.GetType() != nullptr ? Info.GetType()->GetKind() : Value.GetKind();
        IPropertyStreamConverter* Converter = ConverterOf(Info);
        const int32_t Width = Converter != nullptr ? Converter->GetStreamWidth(this, ConverterOwner()) : 0;
        const char16_t* Name = Info.GetName().c_str();
        if (Kind == pdkFloat || Kind == pdkDouble) {
            double Number = Value.AsDouble();
            Result = DoIO(Name, Number);
            if (FState == bfsReading) {
                const uint16_t Flags = Value.GetFlags();
                Value.Assign(Kind == pdkFloat ? TVAQPropertyData(static_cast<float>(Number))
                                              : TVAQPropertyData(Number));
                Value.SetFlags(Flags, true);
            }
        } else if (Width != 4) {
            const bool Unsigned = Kind == pdkUInt8 || Kind == pdkUInt16;
            switch (Width) {
            case 1:
                Result = Unsigned ? StreamLowBytes<uint8_t>(this, Name, Value, Kind)
                                  : StreamLowBytes<int8_t>(this, Name, Value, Kind);
                break;
            case 2:
                Result = Unsigned ? StreamLowBytes<uint16_t>(this, Name, Value, Kind)
                                  : StreamLowBytes<int16_t>(this, Name, Value, Kind);
                break;
            case 3:
                Result = (Unsigned || Kind == pdkUInt32) ? StreamLowBytes<uint32_t>(this, Name, Value, Kind)
                                                         : StreamLowBytes<int32_t>(this, Name, Value, Kind);
                break;
            default:
                switch (Kind) {
                case pdkInt16:
                    Result = StreamLowBytes<int16_t>(this, Name, Value, Kind);
                    break;
                case pdkInt32:
                    Result = StreamLowBytes<int32_t>(this, Name, Value, Kind);
                    break;
                case pdkInt8:
                    Result = StreamLowBytes<int8_t>(this, Name, Value, Kind);
                    break;
                case pdkUInt8:
                    Result = StreamLowBytes<uint8_t>(this, Name, Value, Kind);
                    break;
                case pdkUInt16:
                    Result = StreamLowBytes<uint16_t>(this, Name, Value, Kind);
                    break;
                case pdkUInt32:
                    Result = StreamLowBytes<uint32_t>(this, Name, Value, Kind);
                    break;
                default:
                    break;
                }
            }
        }
        if (FSerialized != nullptr)
            FSerialized->Insert(&Value);
    }
    AfterPropertyRead(Info, Value);
    return Result;
}

} // namespace Bo_ns
