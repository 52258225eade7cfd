// TBVarString2: limits, cutting at character boundaries, change announcement, the three stored forms and the string
// type's hook.
#include "VAQData/Values/BVarString2.h"

#include "Platform/Encoding.h"
#include "Platform/Exception.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstring>
#include <mutex>

namespace Bo_ns {

namespace {

std::atomic<TVarStringNotifyWindow> NotifyWindow{nullptr};
std::atomic<TVarStringEvaluator> Evaluator{nullptr};

// Log codes: message generation, levels 2 and 4.
constexpr uint32_t LogConversionError = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_ERROR;
constexpr uint32_t LogFilterApplied = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_INFO;
// A text longer than the value or its stored field holds is cut, never silently (the text itself is not logged:
// it may be a secret).
constexpr uint32_t LogTextCut = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;

void LogCut(const char16_t* Where, size_t Before, size_t After, uint32_t Limit) {
    VAQLog(LogTextCut, u"TBVarString2::%s - text cut from %u to %u (limit %u)", Where, static_cast<uint32_t>(Before),
           static_cast<uint32_t>(After), Limit);
}
// The system's code for bytes that are no valid UTF-8.
constexpr uint32_t ErrorNoUnicodeTranslation = 1113;

// Field layouts.
constexpr uint32_t ByteLengthData = 255;   // a one-byte length counts up to 255 bytes
constexpr uint32_t WordLengthData = 65535; // a two-byte length up to 65535 bytes
constexpr uint32_t ByteLengthWideUnits = 127;
constexpr uint32_t WordLengthWideUnits = 32767;
constexpr uint32_t FixedWideUnits = 128;

// Units of the character that starts at I (2 for a surrogate pair, else 1).
size_t CharUnits(std::u16string_view Text, size_t I) noexcept {
    return Platform::IsHighSurrogate(Text[I]) && I + 1 < Text.size() && Platform::IsLowSurrogate(Text[I + 1]) ? 2 : 1;
}

// UTF-8 bytes of the character of Units units that starts with C (a lone surrogate is written as
// U+FFFD, three bytes).
uint32_t CharUtf8Bytes(char16_t C, size_t Units) noexcept {
    if (Units == 2)
        return 4;
    if (C < 0x80)
        return 1;
    if (C < 0x800)
        return 2;
    return 3;
}

// The number of units of the longest prefix of whole characters that keeps at most MaxUnits
// units and, when CountBytes, at most MaxBytes UTF-8 bytes.
size_t PrefixWithin(std::u16string_view Text, size_t MaxUnits, bool CountBytes, size_t MaxBytes) noexcept {
    size_t I = 0;
    size_t Bytes = 0;
    while (I < Text.size()) {
        const size_t Units = CharUnits(Text, I);
        if (I + Units > MaxUnits)
            break;
        if (CountBytes) {
            const uint32_t B = CharUtf8Bytes(Text[I], Units);
            if (Bytes + B > MaxBytes)
                break;
            Bytes += B;
        }
        I += Units;
    }
    return I;
}

// The length of the longest prefix of the UTF-8 bytes that ends at a character boundary and holds
// at most Max bytes.
size_t Utf8PrefixWithin(std::string_view Utf8, size_t Max) noexcept {
    if (Utf8.size() <= Max)
        return Utf8.size();
    size_t N = Max;
    // Step back over continuation bytes to the start of the character that does not fit.
    while (N > 0 && (static_cast<unsigned char>(Utf8[N]) & 0xC0) == 0x80)
        --N;
    return N;
}

// Strict decimal: an optional sign and digits within the signed 32-bit range, nothing else.
bool ParseDecimal(std::u16string_view Text, int32_t& Value) noexcept {
    size_t I = 0;
    bool Negative = false;
    if (I < Text.size() && (Text[I] == u'+' || Text[I] == u'-')) {
        Negative = Text[I] == u'-';
        ++I;
    }
    if (I == Text.size())
        return false;
    int64_t Result = 0;
    for (; I < Text.size(); ++I) {
        const char16_t C = Text[I];
        if (C < u'0' || C > u'9')
            return false;
        Result = Result * 10 + (C - u'0');
        if (Result > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (Negative)
        Result = -Result;
    if (Result > INT32_MAX || Result < INT32_MIN)
        return false;
    Value = static_cast<int32_t>(Result);
    return true;
}

// Every unit below 0x80.
bool IsAsciiText(std::u16string_view Text) noexcept {
    char16_t Seen = 0;
    for (char16_t C : Text)
        Seen |= C;
    return Seen < 0x80;
}

// Every byte below 0x80; eight bytes at a time.
bool IsAscii(std::string_view Bytes) noexcept {
    uint64_t Seen = 0;
    size_t I = 0;
    for (; I + 8 <= Bytes.size(); I += 8) {
        uint64_t Word;
        std::memcpy(&Word, Bytes.data() + I, 8);
        Seen |= Word;
    }
    for (; I < Bytes.size(); ++I)
        Seen |= static_cast<unsigned char>(Bytes[I]);
    return (Seen & 0x8080808080808080ull) == 0;
}

uint16_t ClampLength(int32_t Value) noexcept {
    return static_cast<uint16_t>(std::clamp<int32_t>(Value, 0, 65535));
}

} // namespace

void SetVarStringNotifyWindow(TVarStringNotifyWindow Window) noexcept {
    NotifyWindow.store(Window);
}

void SetVarStringEvaluator(TVarStringEvaluator Function) noexcept {
    Evaluator.store(Function);
}

TVarStringEvaluator GetVarStringEvaluator() noexcept {
    return Evaluator.load();
}

const char16_t* const VarStringFlagNames[6] = {u"IsObjectLabel",  u"FixedSize", u"BigSize",
                                               u"NotifyOnChange", u"UTF8",      u"UTF8ByteLimit"};
const uint16_t VarStringFlagValues[6] = {vsfIsObjectLabel,  vsfFixedSize, vsfBigSize,
                                         vsfNotifyOnChange, vsfUTF8,      vsfUTF8ByteLimit};

// ---- construction ----

TBVarString2::TBVarString2(IBlockObject* Owner, TVAQClassInfo** ClassInfo)
    : IVAQClass(ClassInfo != nullptr && *ClassInfo != nullptr ? *ClassInfo
                                                              : GetConstantClassInfo(&ClassID_TBVarString2)),
      FOwner(Owner) {
    InitFromParams(GetClassInfo()->GetParams());
}

TBVarString2::TBVarString2(IBlockObject* Owner) : IVAQClass(&ClassID_TBVarString2), FOwner(Owner) {}

TBVarString2::TBVarString2(IBlockObject* Owner, uint16_t MaxLength, const UnicodeString& Text, uint16_t Flags,
                           ICharFilter* Filter)
    : IVAQClass(&ClassID_TBVarString2),
      FFilter(Filter),
      FMaxLength(MaxLength),
      FFlags(Flags),
      FOwner(Owner),
      FText(Text) {}

TBVarString2::TBVarString2(const UnicodeString& Text, uint16_t MaxLength, uint16_t Flags)
    : IVAQClass(&ClassID_TBVarString2), FMaxLength(MaxLength), FFlags(Flags), FText(Text) {}

TBVarString2::TBVarString2(const TBVarString2& Other)
    : IVAQClass(&ClassID_TBVarString2),
      IBlockValue(),
      TBBaseStringIntf(),
      FFilter(Other.FFilter),
      FMaxLength(Other.FMaxLength),
      FFlags(Other.FFlags),
      FOwner(Other.FOwner),
      FText(Other.FText) {}

TBVarString2::~TBVarString2() {
    EndIO();
}

void TBVarString2::EndIO() noexcept {
    if (FIOSize & IOOwned)
        delete[] FIOBuffer;
    FIOBuffer = nullptr;
    FIOSize = 0;
}

void TBVarString2::InitFromParams(const TVAQVarParam& Params) {
    const TVAQPropertyData& Text = Params[0];
    const TVAQPropertyData& MaxLength = Params[1];
    const TVAQPropertyData& Flags = Params[2];
    const TVAQPropertyData& Filter = Params[3];
    FText = Text.GetKind() != pdkEmpty ? Text.AsString() : UnicodeString();
    FMaxLength = MaxLength.GetKind() != pdkEmpty ? ClampLength(MaxLength.AsInt32()) : DefaultMaxLength;
    FFlags = Flags.GetKind() != pdkEmpty ? static_cast<uint16_t>(Flags.AsUInt32()) : 0;
    FFilter = Filter.GetKind() == pdkPointer ? static_cast<ICharFilter*>(Filter.AsPointer()) : nullptr;
}

IVAQClass* TBVarString2::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    return new TBVarString2(Parent, &ClassInfo);
}

bool TBVarString2::TypeHook(const TBaseVAQDataTypeDef* Definition, IBlockObject*, IVAQPropertyManager*,
                            TVAQClassInfo* ClassInfo) {
    if (ClassInfo == nullptr)
        return true;
    UnicodeString Text;
    int32_t MaxLength = DefaultMaxLength;
    int32_t Flags = 0;
    ICharFilter* Filter = nullptr;
    if (const auto* Def = dynamic_cast<const TVAQVarStringDef*>(Definition)) {
        // A declaring source (the record of an XML-declared property) adds nothing to the limits: they
        // are the definition's.
        Text = ClassInfo->Count() > 0 ? ClassInfo->Get(0).AsString() : UnicodeString();
        MaxLength = Def->GetMaxLength();
        Flags = Def->GetOptionFlags();
        Filter = Def->GetCharFilter();
    }
    ClassInfo->SetParams(TVAQVarParam(TVAQPropertyData(Text), TVAQPropertyData(MaxLength), TVAQPropertyData(Flags),
                                      TVAQPropertyData(static_cast<void*>(Filter))));
    return true;
}

// ---- IVAQClass ----

bool TBVarString2::Assign(IVAQClass* Source) {
    auto* Other = dynamic_cast<TBVarString2*>(Source);
    return Other != nullptr && AssignFrom(Other);
}

IVAQClass* TBVarString2::Clone(uint8_t) {
    TVAQClassBroker* Broker = GetClassBroker();
    const TVAQClassID* ClassID = GetClassInfo()->GetClassID();
    if (!Broker->IsRegistered(ClassID)) {
        TVAQClassInfo* None = nullptr;
        return Broker->Create(ClassID, nullptr, None, 0); // throws: the class is not registered
    }
    auto Info = std::make_unique<TVAQClassInfo>(*GetClassInfo());
    Info->SetParams(TVAQVarParam(TVAQPropertyData(FText), TVAQPropertyData(int32_t(FMaxLength)),
                                 TVAQPropertyData(int32_t(FFlags)), TVAQPropertyData(static_cast<void*>(FFilter))));
    // The new value's class identity takes the class info over.
    TVAQClassInfo* Given = Info.release();
    return Broker->Create(ClassID, nullptr, Given, 0);
}

// ---- text ----

UnicodeString TBVarString2::GetTypeName() const {
    return Platform::Format(u"TBVarString2[%d]", int(FMaxLength));
}

void TBVarString2::Clear() {
    {
        Vaqutil_ns::TStripedLockGuard Guard(this, "TBVarString2::Clear");
        FText.clear();
    }
    AnnounceChange();
}

bool TBVarString2::IsEqual(const IBlockValue& Other) const {
    const auto* Text = dynamic_cast<const TBBaseStringIntf*>(&Other);
    return Text != nullptr && Text->GetStringRef() == FText;
}

uint32_t TBVarString2::GetByteLimit(bool Wide) const noexcept {
    const uint32_t Cap = IsBigSize() ? WordLengthData : ByteLengthData;
    const uint32_t CharSize = Wide ? 2 : ((FFlags & vsfUTF8) && !(FFlags & vsfUTF8ByteLimit)) ? 4 : 1;
    const uint32_t Limit = CharSize * FMaxLength;
    return Limit > Cap ? Cap : Limit;
}

int32_t TBVarString2::GetFixedIOSize(bool Wide) const noexcept {
    if (!(FFlags & vsfFixedSize))
        return -1;
    return Wide ? 2 * int32_t(FMaxLength) : int32_t(FMaxLength);
}

bool TBVarString2::Reduce(uint32_t MaxChars) {
    const size_t Before = FText.size();
    if (FFlags & vsfUTF8) {
        // A unit gives at most three bytes (a pair four): a text that fits that way keeps every character.
        const uint32_t ByteLimit = GetByteLimit(false);
        if (Before > MaxChars || Before * 3 > ByteLimit)
            FText.resize(PrefixWithin(FText, MaxChars, true, ByteLimit));
    } else {
        const size_t Nul = FText.find(u'\0');
        if (Nul != UnicodeString::npos)
            FText.resize(Nul);
        if (FText.size() > MaxChars)
            FText.resize(PrefixWithin(FText, MaxChars, false, 0));
    }
    return FText.size() != Before;
}

bool TBVarString2::SetText(const UnicodeString& Text) {
    if (Text == FText)
        return false;
    bool Changed;
    {
        Vaqutil_ns::TStripedLockGuard Guard(this, "TBVarString2::ReduceLength_VarString2");
        UnicodeString Before = std::move(FText);
        FText = Text;
        const bool Dropped = Reduce(FMaxLength);
        if (Dropped)
            LogCut(u"SetText", Text.size(), FText.size(), FMaxLength);
        Changed = FText != Before || ((FFlags & vsfUTF8) && Dropped);
    }
    if (Changed)
        AnnounceChange();
    return Changed;
}

bool TBVarString2::Holds(const UnicodeString& Text) const {
    TBVarString2 Probe(Text, FMaxLength, FFlags);
    return !Probe.Reduce(FMaxLength);
}

bool TBVarString2::SetTextInOut(UnicodeString& Text) {
    if (Text == FText)
        return false;
    SetText(Text);
    Text = FText;
    return true;
}

bool TBVarString2::Cut() {
    Vaqutil_ns::TStripedLockGuard Guard(this, "TBVarString2::Cut");
    const size_t Before = FText.size();
    const bool Dropped = Reduce(FMaxLength);
    if (Dropped)
        LogCut(u"Cut", Before, FText.size(), FMaxLength);
    return Dropped;
}

bool TBVarString2::AssignFrom(const TBVarString2* Other) {
    return Other != nullptr && SetText(Other->FText);
}

UnicodeString TBVarString2::SetTextAndGet(const UnicodeString& Text) {
    SetText(Text);
    return FText;
}

void TBVarString2::SetTextBuffer(const char16_t* Chars, uint32_t Count) {
    if (Chars == nullptr && Count > 0)
        throw Platform::Exception(u"TBVarString2::SetTextBuffer: no characters");
    SetText(UnicodeString(Chars != nullptr ? Chars : u"", Count));
}

void TBVarString2::SetTextBuffer8(const char* Chars, uint32_t Count) {
    if (Chars == nullptr && Count > 0)
        throw Platform::Exception(u"TBVarString2::SetTextBuffer8: no characters");
    SetText(UnicodeString(Platform::Cp1252ToUtf16(std::string_view(Chars != nullptr ? Chars : "", Count))));
}

AnsiString TBVarString2::GetText1252() const {
    return AnsiString(Platform::Utf16ToCp1252(FText));
}

int32_t TBVarString2::GetAsInt() const {
    int32_t Value = 0;
    return ParseDecimal(FText, Value) ? Value : INT32_MIN;
}

bool TBVarString2::GetInt(int32_t& Value) const {
    return ParseDecimal(FText, Value);
}

int32_t TBVarString2::GetAsNumber() const {
    if (TVarStringEvaluator Evaluate = Evaluator.load()) {
        // An engine that fails or throws leaves the text without a number.
        try {
            TVAQPropertyData Result;
            if (!Evaluate(dynamic_cast<IVAQClass*>(FOwner), FText, Result) || Result.GetKind() == pdkEmpty)
                return 0;
            return Result.AsInt32();
        } catch (const std::exception&) {
            return 0;
        }
    }
    int Value = 0;
    return TryStrToInt(FText, Value) ? Value : 0;
}

void TBVarString2::AnnounceChange() {
    if (!(FFlags & vsfNotifyOnChange))
        return;
    TVarStringNotifyWindow Window = NotifyWindow.load();
    const HWND Target = Window != nullptr ? Window() : 0;
    if (Target == 0)
        return;
    IVAQClass* Owner = dynamic_cast<IVAQClass*>(FOwner);
    SendMessage(Target, WM_VAQ_STRINGCHANGED, 0, reinterpret_cast<LPARAM>(Owner));
}

// ---- stored forms ----
//
// FixedSize (wins over BigSize): the field is the maximum length in bytes (doubled for the wide
// form) without length; the wide form carries at most 128 characters, the 8-bit form at most the
// maximum length in bytes; the rest of the field is zero. Reading takes the units or bytes up to
// the first zero.
// BigSize: two bytes length, high byte first, then the data. Wide: at most 32767 characters, the
// length counting bytes. 8-bit: the length counts the UTF-8 or code page 1252 bytes.
// Otherwise: one byte length, then the data. Wide: at most 127 characters, the length byte twice
// their count. 8-bit: the length byte counts the bytes.
// Wide data is UTF-16, low byte first. The 8-bit data goes through the character filter first;
// a cut of UTF-8 data ends at a character boundary. A cut never splits a surrogate pair.

uint32_t TBVarString2::FieldSize(bool Wide) const {
    if (FFlags & vsfFixedSize)
        return static_cast<uint32_t>(GetFixedIOSize(Wide));
    if (IsBigSize())
        return 2 + WordLengthData;
    return 1 + ByteLengthData;
}

void TBVarString2::EncodeField(bool Wide, uint8_t* Field, uint32_t Size) {
    const bool Fixed = (FFlags & vsfFixedSize) != 0;
    const uint32_t Header = Fixed ? 0 : IsBigSize() ? 2 : 1;
    const uint32_t DataCapacity = Size - Header;
    uint8_t* Data = Field + Header;
    uint32_t DataBytes = 0;
    if (Wide) {
        const uint32_t MaxUnits = std::min<uint32_t>(Fixed         ? FixedWideUnits
                                                     : IsBigSize() ? WordLengthWideUnits
                                                                   : ByteLengthWideUnits,
                                                     DataCapacity / 2);
        const size_t Units = PrefixWithin(FText, MaxUnits, false, 0);
        if (Units < FText.size())
            LogCut(u"Write", FText.size(), Units, MaxUnits);
        for (size_t I = 0; I < Units; ++I) {
            Data[2 * I] = static_cast<uint8_t>(FText[I] & 0xFF);
            Data[2 * I + 1] = static_cast<uint8_t>(FText[I] >> 8);
        }
        DataBytes = static_cast<uint32_t>(2 * Units);
    } else {
        // The text goes through the filter; a copy is cleaned only when the filter refuses a character.
        std::u16string_view Source = FText;
        std::u16string Clean;
        ICharFilter* Filter = FFilter;
        if (Filter != nullptr) {
            const bool Refused = std::any_of(FText.begin(), FText.end(),
                                             [Filter](char16_t C) { return !Filter->IsValidChar(C, cfmAll); });
            if (Refused) {
                Clean = FText;
                Filter->ReplaceInvalid(Clean, u'_');
                VAQLog(LogFilterApplied, u"Character Filter '%s' applied to String(%s), Original(%s)",
                       Filter->GetName(), Clean, FText);
                Source = Clean;
            }
        }
        if (!(FFlags & vsfUTF8)) {
            // One byte per character, in order: the field takes the first ones that fit.
            DataBytes =
                static_cast<uint32_t>(Platform::Utf16ToCp1252(Source, reinterpret_cast<char*>(Data), DataCapacity));
            if (DataBytes < Source.size())
                LogCut(u"Write", Source.size(), DataBytes, DataCapacity);
        } else if (IsAsciiText(Source)) {
            // Plain ASCII is its own UTF-8, a byte per unit.
            const size_t Count = std::min<size_t>(Source.size(), DataCapacity);
            if (Count < Source.size())
                LogCut(u"Write", Source.size(), Count, DataCapacity);
            for (size_t I = 0; I < Count; ++I)
                Data[I] = static_cast<uint8_t>(Source[I]);
            DataBytes = static_cast<uint32_t>(Count);
        } else {
            const std::string Bytes = Platform::Utf16ToUtf8(Source);
            const size_t Count = Utf8PrefixWithin(Bytes, DataCapacity);
            if (Count < Bytes.size())
                LogCut(u"Write", Bytes.size(), Count, DataCapacity);
            std::memcpy(Data, Bytes.data(), Count);
            DataBytes = static_cast<uint32_t>(Count);
        }
    }
    if (Fixed)
        return;
    if (IsBigSize()) {
        Field[0] = static_cast<uint8_t>(DataBytes >> 8);
        Field[1] = static_cast<uint8_t>(DataBytes & 0xFF);
    } else {
        Field[0] = static_cast<uint8_t>(DataBytes);
    }
}

uint8_t* TBVarString2::LockIOBuffer(TBlockFilter* Filter, bool Wide, uint8_t* Status, uint8_t* Scratch,
                                    uint32_t ScratchSize) {
    EndIO();
    const bool Writing = Filter != nullptr && Filter->GetState() == bfsWriting;
    if (Writing)
        Cut();
    const uint32_t Size = FieldSize(Wide);
    uint8_t* Buffer = Scratch;
    const bool Own = Scratch == nullptr || ScratchSize < Size;
    if (Own)
        Buffer = new uint8_t[Size > 0 ? Size : 1];
    if (Status != nullptr)
        *Status = Own ? 1 : 0;
    // A fixed field is zero after the text; a counted field is read only as far as its count.
    const uint32_t Zeroed = (FFlags & vsfFixedSize) ? Size : IsBigSize() ? 2 : 1;
    if (Size > 0)
        std::memset(Buffer, 0, std::min(Size, Zeroed));
    if (Writing && Size > 0)
        EncodeField(Wide, Buffer, Size);
    FIOBuffer = Buffer;
    FIOSize = Size | (Own ? IOOwned : 0);
    return Buffer;
}

void TBVarString2::DecodeField(bool Wide, const uint8_t* Field, uint32_t Size, UnicodeString& Text) const {
    Text.clear();
    const bool Fixed = (FFlags & vsfFixedSize) != 0;
    const uint8_t* Data = Field;
    uint32_t Bytes = 0;
    if (Fixed) {
        Bytes = Size;
    } else if (IsBigSize()) {
        if (Size < 2)
            return;
        Data = Field + 2;
        Bytes = std::min<uint32_t>(uint32_t(Field[0]) << 8 | Field[1], Size - 2);
    } else {
        if (Size < 1)
            return;
        Data = Field + 1;
        Bytes = std::min<uint32_t>(Field[0], Size - 1);
        if (Wide)
            Bytes = std::min<uint32_t>(Bytes, 2 * ByteLengthWideUnits);
    }
    if (Wide) {
        uint32_t Units = Bytes / 2;
        if (Fixed)
            for (uint32_t I = 0; I < Units; ++I)
                if (Data[2 * I] == 0 && Data[2 * I + 1] == 0) {
                    Units = I;
                    break;
                }
        Text.resize(Units);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(Text.data(), Data, 2 * size_t{Units});
        } else {
            for (uint32_t I = 0; I < Units; ++I)
                Text[I] = static_cast<char16_t>(Data[2 * I] | (Data[2 * I + 1] << 8));
        }
        return;
    }
    std::string_view Raw(reinterpret_cast<const char*>(Data), Bytes);
    if (Fixed)
        Raw = Raw.substr(0, std::min(Raw.find('\0'), Raw.size()));
    if (IsAscii(Raw)) {
        // The same characters in both 8-bit forms.
        Text.resize(Raw.size());
        for (size_t I = 0; I < Raw.size(); ++I)
            Text[I] = static_cast<char16_t>(static_cast<unsigned char>(Raw[I]));
        return;
    }
    if (!(FFlags & vsfUTF8)) {
        Text.resize(Raw.size());
        for (size_t I = 0; I < Raw.size(); ++I)
            Text[I] = Platform::Cp1252ToChar(static_cast<unsigned char>(Raw[I]));
        return;
    }
    if (!Platform::Utf8ToUtf16(Raw, Text)) {
        Text.clear();
        Vaqinfo_ns::InfoFormatter().PrintWin32Error(
            LogConversionError, u"TBVarString2::UnlockIOBuffer - MultiByteToWideChar", ErrorNoUnicodeTranslation);
    }
}

void TBVarString2::UnlockIOBuffer(TBlockFilter*, bool Wide, uint8_t, bool Reading, uint8_t* Buffer) {
    if (FIOBuffer == nullptr)
        throw Platform::Exception(u"TBVarString2::UnlockIOBuffer without LockIOBuffer");
    if (Buffer != FIOBuffer) {
        EndIO();
        throw Platform::Exception(u"TBVarString2::UnlockIOBuffer: not the buffer that LockIOBuffer answered");
    }
    if (Reading) {
        // Stored as decoded, unannounced; whole characters beyond the limits are dropped.
        DecodeField(Wide, FIOBuffer, FIOSize & ~IOOwned, FText);
        const bool Utf8 = (FFlags & vsfUTF8) != 0;
        // A unit gives at most three UTF-8 bytes (a surrogate pair four for two units): a text within
        // the unit limit and three times within the byte limit keeps both, the usual case.
        const size_t Units = FText.size();
        if (Units > FMaxLength || (Utf8 && 3 * Units > GetByteLimit(false)))
            FText.resize(PrefixWithin(FText, FMaxLength, Utf8, GetByteLimit(false)));
    }
    EndIO();
}

// ---- the process-wide default string ----

namespace {

std::mutex DefaultLock;
int DefaultStarted = 0;
TBVarString2* DefaultString = nullptr;

} // namespace

TBBaseStringIntf* GetDefaultVarString() noexcept {
    std::lock_guard Guard(DefaultLock);
    return DefaultString;
}

void InitVarStrings() {
    std::lock_guard Guard(DefaultLock);
    if (DefaultStarted++ == 0)
        DefaultString = new TBVarString2(nullptr);
}

void DeinitVarStrings() {
    std::lock_guard Guard(DefaultLock);
    if (DefaultStarted == 0 || --DefaultStarted > 0)
        return;
    delete DefaultString;
    DefaultString = nullptr;
}

} // namespace Bo_ns
