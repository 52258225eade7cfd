// TBVarString2: the variable-length string value whose limits, stored form and character filter come from its class
// info.
#pragma once

#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Platform/UnicodeString.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQUtil/VAQSync.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Bo_ns {

class IBlockObject;
class TVAQPropertyData;

// Flags of a variable-length string: the stored form.
enum : uint16_t {
    vsfIsObjectLabel = 0x0004,  // the value is its object's label
    vsfFixedSize = 0x0008,      // stored as a fixed-size field (wins over vsfBigSize)
    vsfBigSize = 0x0010,        // stored with a two-byte length; limits up to 65535 bytes
    vsfNotifyOnChange = 0x0020, // a change is announced to the application window
    vsfUTF8 = 0x0040,           // the 8-bit form is UTF-8 (else code page 1252)
    vsfUTF8ByteLimit = 0x0080,  // the maximum length counts UTF-8 bytes, not characters
};

// The window message that announces a changed string value (wParam 0, lParam the owner as IVAQClass*).
constexpr UINT WM_VAQ_STRINGCHANGED = WM_USER + 0x34;

// Where change announcements go: answers the application window, or 0 while there is no
// application. The application layer sets it when it starts and clears it when it stops.
using TVarStringNotifyWindow = HWND (*)();
void SetVarStringNotifyWindow(TVarStringNotifyWindow Window) noexcept;

// The expression engine that GetAsNumber uses: evaluates the text against the context object and
// stores the result; false when the text does not evaluate. The scripting layer sets it.
using TVarStringEvaluator = bool (*)(IVAQClass* Context, const UnicodeString& Text, TVAQPropertyData& Result);
void SetVarStringEvaluator(TVarStringEvaluator Evaluator) noexcept;
// The evaluator set, or null.
TVarStringEvaluator GetVarStringEvaluator() noexcept;

// A text with a maximum length (UTF-16 units, or UTF-8 bytes with vsfUTF8ByteLimit), an optional
// character filter applied to the 8-bit stored form, and one of three stored forms: a fixed-size
// field, a two-byte length, or a one-byte length; the 8-bit form is UTF-8 or code page 1252.
// Cutting never splits a character: a surrogate pair is kept or dropped whole.
//
// Class-info parameters: 0 default text, 1 maximum length, 2 flags, 3 character filter (a pointer
// to an ICharFilter); missing ones take empty text, 255, 0 and no filter (every character valid).
//
// Locking: SetText (storing and cutting), Clear, Cut and printf hold the value's word of the striped
// lock table (Vaqutil_ns::TStripedLockGuard) while they change the text, and take no other lock then;
// the readers take none, so the owner keeps readers and writers apart. One filter streams a value at
// a time.
class TBVarString2 : public IVAQClass, public IBlockValue, public TBBaseStringIntf {
public:
    static constexpr const TVAQClassID& ClassID = ClassID_TBVarString2;
    static constexpr const char* ClassName = "Bo_ns::TBVarString2";
    static constexpr uint16_t DefaultMaxLength = 255;

    // Limits from the class info's parameters; a null class info gives the defaults.
    TBVarString2(IBlockObject* Owner, TVAQClassInfo** ClassInfo);
    // The string class id, no parameters, the defaults.
    explicit TBVarString2(IBlockObject* Owner);
    TBVarString2(IBlockObject* Owner, uint16_t MaxLength, const UnicodeString& Text, uint16_t Flags,
                 ICharFilter* Filter);
    TBVarString2(const UnicodeString& Text, uint16_t MaxLength, uint16_t Flags);
    // Filter, limits, flags, owner and text; a class identity of its own with the string class id.
    TBVarString2(const TBVarString2& Other);
    TBVarString2& operator=(const TBVarString2&) = delete;
    ~TBVarString2() override;

    // The class broker's create function and the string type's hook.
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);
    // Replaces the class info's parameters by text, maximum length, flags and filter from a
    // variable-string definition (see the source file); answers true. A declaring property source
    // (an XML-declared property's record) is not consulted.
    static bool TypeHook(const TBaseVAQDataTypeDef* Definition, IBlockObject* Owner, IVAQPropertyManager* Source,
                         TVAQClassInfo* ClassInfo);

    // IVAQClass
    // Takes the text of another string value (SetText); false for any other object.
    bool Assign(IVAQClass* Source) override;
    // A new value of the same limits and text, made through the class broker.
    IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }
    IBlockValue* GetBlockValue() noexcept { return this; }

    // IBlockValue
    // "TBVarString2[<maximum length>]".
    UnicodeString GetTypeName() const override;
    // Both empty the text and announce the change.
    void Clear() override;
    void Reset() override { SetDefault(); }
    void SetDefault() { Clear(); }
    void GetAsText(UnicodeString& Text, bool) override { Text = FText; }
    bool SetAsText(const UnicodeString& Text) override { return SetText(Text); }
    // Texts equal, case-sensitively; the other must be a string value.
    bool IsEqual(const IBlockValue& Other) const override;
    bool GetObjectNumber(int64_t& Number) const override {
        Number = GetAsNumber();
        return true;
    }
    const char16_t* GetObjectText() const override { return c_str(); }
    // See the source file for the field layouts.
    uint8_t* LockIOBuffer(TBlockFilter* Filter, bool Wide, uint8_t* Status, uint8_t* Scratch,
                          uint32_t ScratchSize) override;
    void UnlockIOBuffer(TBlockFilter* Filter, bool Wide, uint8_t Status, bool Reading, uint8_t* Buffer) override;
    void ExtraHook() override {}
    // The fixed field size (maximum length, doubled for the wide form), or -1 for a stored length.
    int32_t GetIOSize(TBlockFilter* Filter, bool Wide) const override { return GetFixedIOSize(Wide); }
    bool HasWordLength() const override { return IsBigSize(); }

    // TBBaseStringIntf
    UnicodeString GetText() override { return FText; }
    // The text as a decimal integer; -2147483648 when it is none.
    int32_t AsInteger() override { return GetAsInt(); }
    // Stores a text that differs from the stored one and cuts it (see the source file); true when
    // the stored text changed or characters had to be dropped. Announces a change.
    bool SetText(const UnicodeString& Text) override;
    bool SetTextInOut(UnicodeString& Text) override;
    // Whether SetText would keep the text whole: no character beyond the maximum length or the stored field, no NUL.
    bool Holds(const UnicodeString& Text) const;
    UnicodeString SetAndGetText(const UnicodeString& Text) override { return SetTextAndGet(Text); }
    void SetFromWide(const char16_t* Chars, uint32_t Count) override { SetTextBuffer(Chars, Count); }
    void SetFromAnsi(const char* Chars, uint32_t Count) override { SetTextBuffer8(Chars, Count); }
    UnicodeString GetString() const override { return FText; }
    const char16_t* c_str() const override { return FText.c_str(); }
    AnsiString GetAnsiText() const override { return GetText1252(); }
    int32_t Length() const override { return static_cast<int32_t>(FText.size()); }
    UnicodeString& GetStringRef() override { return FText; }
    const UnicodeString& GetStringRef() const override { return FText; }
    bool GetStringOption() const override { return false; }
    uint16_t GetMaxLength() const override { return FMaxLength; }

    // Own operations.
    // The number the text evaluates to in the expression engine (a plain integer text without
    // one); 0 when it does not evaluate.
    int32_t GetAsNumber() const;
    int32_t GetAsInt() const;
    // Strict decimal conversion; false and Value unchanged when the text is no integer.
    bool GetInt(int32_t& Value) const;
    bool AssignFrom(const TBVarString2* Other);
    int32_t SetTextInt(const UnicodeString& Text) { return SetText(Text) ? 1 : 0; }
    UnicodeString SetTextAndGet(const UnicodeString& Text);
    // A null pointer with a count above 0 throws.
    void SetTextBuffer(const char16_t* Chars, uint32_t Count);
    void SetTextBuffer8(const char* Chars, uint32_t Count);
    AnsiString GetText1252() const;
    TBVarString2* SetTextSelf(const UnicodeString& Text) {
        SetText(Text);
        return this;
    }
    // The text becomes the formatted text, uncut and unannounced. The format is the caller's own
    // text, never outside input.
    template <class... A>
    TBVarString2& printf(std::u16string_view Format, const A&... Args) {
        UnicodeString Result = Platform::Format(Format, Args...);
        Vaqutil_ns::TStripedLockGuard Guard(this, "TBVarString2::printf");
        FText = std::move(Result);
        return *this;
    }
    // Drops whole characters from the end until the text keeps the limits (without UTF-8: cuts at
    // the maximum length and before an embedded zero). True when it changed; never announces.
    bool Cut();
    // The byte limit of the stored form: 65535 with vsfBigSize, else 255, or less when the
    // maximum length times the size of a character (2 wide, 4 UTF-8 counted in characters, else
    // 1) stays below.
    uint32_t GetByteLimit(bool Wide) const noexcept;
    int32_t GetFixedIOSize(bool Wide) const noexcept;

    bool IsBigSize() const noexcept { return (FFlags & vsfBigSize) != 0; }
    bool IsObjectLabel() const noexcept { return (FFlags & vsfIsObjectLabel) != 0; }
    uint16_t GetFlags() const noexcept { return FFlags; }
    ICharFilter* GetFilter() const noexcept { return FFilter; }
    IBlockObject* GetOwner() const noexcept { return FOwner; }
    void SetOwner(IBlockObject* Owner) noexcept { FOwner = Owner; }
    UnicodeString& GetTextRef() noexcept { return FText; }

private:
    void InitFromParams(const TVAQVarParam& Params);
    // Without vsfUTF8: cut to the maximum length and before an embedded zero. With it: drop whole
    // characters while more than MaxChars units or more than the byte limit remain. Under the lock.
    bool Reduce(uint32_t MaxChars);
    void AnnounceChange();
    // The size of the chosen form's field: the fixed size, or the length field and as many bytes as
    // it can count (a reader may place any stored field into it).
    uint32_t FieldSize(bool Wide) const;
    void EncodeField(bool Wide, uint8_t* Field, uint32_t Size);
    // Decodes the field into Text (its storage is reused); a refused UTF-8 field gives no text.
    void DecodeField(bool Wide, const uint8_t* Field, uint32_t Size, UnicodeString& Text) const;

    // Frees the buffer of a stream pass when the value made it itself, and forgets the pass.
    void EndIO() noexcept;

    // Every project object holds a label value, so the pass state takes no more room than a
    // pointer and the size word, which fills the gap after the flags.
    static constexpr uint32_t IOOwned = 0x80000000u; // FIOSize: FIOBuffer is the value's own heap block

    ICharFilter* FFilter = nullptr;
    uint16_t FMaxLength = DefaultMaxLength;
    uint16_t FFlags = 0;
    // Between LockIOBuffer and UnlockIOBuffer: the size of the buffer answered, with IOOwned when
    // the filter's scratch buffer was too small and the value took a buffer of its own.
    uint32_t FIOSize = 0;
    IBlockObject* FOwner = nullptr;
    UnicodeString FText;
    // Between LockIOBuffer and UnlockIOBuffer: the buffer answered.
    uint8_t* FIOBuffer = nullptr;
};

// The names under which a property source gives the flags, the maximum length and the text.
extern const char16_t* const VarStringFlagNames[6];
extern const uint16_t VarStringFlagValues[6];
constexpr const char16_t* VarStringMaxLengthName = u"MaxLength";
constexpr const char16_t* VarStringValueName = u"Value";

// The process-wide string value without owner and with the default limits, which edit objects
// without a label of their own hand out as their label object. Built by the first
// InitVarStrings, destroyed by the matching last DeinitVarStrings; null outside.
TBBaseStringIntf* GetDefaultVarString() noexcept;
void InitVarStrings();
void DeinitVarStrings();

} // namespace Bo_ns
