// IBlockValue, the interface of every single streamable value, and TBBaseStringIntf, the interface of every string
// value.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Bo_ns {

class TBlockFilter;

// Value kinds that GetValueKind answers.
enum : int32_t {
    bvkNone = 0,         // the interface's default
    bvkHexNum = 1,       // a hexadecimal number (THexNum)
    bvkString = 2,       // a fixed-capacity string without a stream form of its own (TBBaseString)
    bvkStreamString = 5, // a fixed-capacity string with its stream form (TBVarString)
};

// A single value that the block filters read and write: as raw bytes in the binary formats and as
// text in the XML and JSON formats. Numbers, fixed and variable strings, ids and the password value
// implement it. Values are held by value or by their owners; nobody destroys one through this
// interface.
//
// How a binary filter streams a value:
//   1. Buffer = LockIOBuffer(Filter, Wide, &Status, Scratch, ScratchSize). The filter offers a
//      scratch buffer; the value answers it or a buffer of its own, which stays valid until
//      UnlockIOBuffer. Status is the value's own note; the filter hands it back unchanged and
//      never frees the buffer.
//   2. GetIOSize(Filter, Wide) >= 0: exactly that many bytes from Buffer are written or read.
//      GetIOSize == -1: the buffer starts with a length field, one byte (or two bytes, high byte
//      first, when HasWordLength), followed by that many bytes; the filter writes or reads the
//      length field and the bytes it counts. The buffer answered always holds the whole length
//      field plus as many bytes as that field can count (1 + 255 bytes, or 2 + 65535 bytes), so a
//      reader can place any stored field into it. When reading, the filter leaves in the length
//      field the number of bytes that it actually placed behind it.
//   3. UnlockIOBuffer(Filter, Wide, Status, Reading, Buffer): when reading, the value takes itself
//      from the bytes; then it releases what LockIOBuffer prepared.
// Wide is the filter's wide-text flag (bffWideStrings): strings stream as UTF-16 code units, low
// byte first. Multi-byte numbers are stored most significant byte first.
class IBlockValue {
public:
    // Name of the value's type ("uint", "TBVarString<100>", ...).
    virtual UnicodeString GetTypeName() const = 0;
    // Sets the value to its empty state directly.
    virtual void Clear() = 0;
    // Sets the value to its empty state through the value's own setter.
    virtual void Reset() = 0;
    // The text form written by the XML and JSON formats. Flag is passed by the XML filter; the
    // numbers and fixed strings ignore it.
    virtual void GetAsText(UnicodeString& Text, bool Flag) = 0;
    // Takes the value from a text; true when the value changed.
    virtual bool SetAsText(const UnicodeString& Text) = 0;
    // One of the bvk* kinds.
    virtual int32_t GetValueKind() const { return bvkNone; }
    // 1 for a number, the character count for a string.
    virtual int32_t GetLength() const { return -1; }
    // Equal values. A value of another type is never equal.
    virtual bool IsEqual(const IBlockValue& Other) const = 0;
    // Prepares the bytes that the binary formats write or fill (see above). Scratch may be null
    // when ScratchSize is 0.
    virtual uint8_t* LockIOBuffer(TBlockFilter* Filter, bool Wide, uint8_t* Status, uint8_t* Scratch,
                                  uint32_t ScratchSize) = 0;
    // When Reading, takes the value from the bytes; then releases what LockIOBuffer prepared.
    virtual void UnlockIOBuffer(TBlockFilter* Filter, bool Wide, uint8_t Status, bool Reading, uint8_t* Buffer) = 0;
    // What a property value reads of the value object it holds: the number of an unsigned number
    // value of 8, 16 or 32 bits, or of a variable-length string's text; false for other values.
    virtual bool GetObjectNumber(int64_t& Number) const { return false; }
    // The text of a variable-length string; null for other values.
    virtual const char16_t* GetObjectText() const { return nullptr; }
    // A hook of the filters; no effect in the numbers and fixed strings.
    virtual void ExtraHook() = 0;
    // Byte count of the stream form, or -1 for a value whose length is stored in front of it.
    virtual int32_t GetIOSize(TBlockFilter* Filter, bool Wide) const = 0;
    // For a value with a stored length: true when the length field has two bytes, false for one.
    virtual bool HasWordLength() const = 0;

protected:
    IBlockValue() = default;
    IBlockValue(const IBlockValue&) = default;
    IBlockValue& operator=(const IBlockValue&) = default;
    ~IBlockValue() = default;
};

// The text operations that every string value answers: the fixed-capacity strings and the
// variable-length string. Setters store only a text that differs from the stored one.
class TBBaseStringIntf {
public:
    // The text becomes empty.
    virtual void Clear() = 0;
    // A copy of the text (the fixed-capacity strings apply their capacity first).
    virtual UnicodeString GetText() = 0;
    // The text read as a 32-bit integer; -2147483648 (0x80000000) when it is no number.
    virtual int32_t AsInteger() = 0;
    // Stores the text within the limits; true when the stored text changed.
    virtual bool SetText(const UnicodeString& Text) = 0;
    // Stores the text and writes the stored (possibly cut) text back; true when it was stored.
    virtual bool SetTextInOut(UnicodeString& Text) = 0;
    // Stores the text when it differs and answers the stored text.
    virtual UnicodeString SetAndGetText(const UnicodeString& Text) = 0;
    // Stores Count UTF-16 units.
    virtual void SetFromWide(const char16_t* Chars, uint32_t Count) = 0;
    // Stores Count bytes of code page 1252 text.
    virtual void SetFromAnsi(const char* Chars, uint32_t Count) = 0;
    // A copy of the stored text as it is.
    virtual UnicodeString GetString() const = 0;
    // The stored text's units, NUL-terminated; valid until the text changes.
    virtual const char16_t* c_str() const = 0;
    // The text in code page 1252 (characters the code page lacks become "?").
    virtual AnsiString GetAnsiText() const = 0;
    // Character count (UTF-16 units).
    virtual int32_t Length() const = 0;
    virtual UnicodeString& GetStringRef() = 0;
    virtual const UnicodeString& GetStringRef() const = 0;
    // A yes/no property of some string classes; false for the fixed-capacity strings.
    virtual bool GetStringOption() const = 0;
    // The capacity in characters.
    virtual uint16_t GetMaxLength() const = 0;
    virtual ~TBBaseStringIntf() = default;

protected:
    TBBaseStringIntf() = default;
    TBBaseStringIntf(const TBBaseStringIntf&) = default;
    TBBaseStringIntf& operator=(const TBBaseStringIntf&) = default;
};

} // namespace Bo_ns
