// TConstants: the process-wide table of named constants per logic-controller type, read from "Consts.ini" in the
// program's folder or from the built-in text, and the start and stop that make and release the one table.
#pragma once

#include "VAQPXData/Intf/DeviceIntf.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vaqutil_ns {
class TStringIniFile;
}

namespace Pxd_ns {

class IPXObject;

// Sections are named as the text names them (case kept, compared exactly); keys are stored upper-cased.
// An entry of the section "Default" is stored in every section of the text, so a section after
// "Default" overrides the defaults and a section before it is overwritten by them. The table is
// filled before any other thread uses it and only read afterwards: lookups take no lock.
class TConstants : public IConstantsTable {
public:
    // The file that replaces the built-in text, looked for in the program's folder.
    static constexpr const char* FileName = "Consts.ini";

    // Loads "Consts.ini" of the program's folder when it exists, else the built-in text. A file
    // that exists but cannot be read gives the built-in text and one ERROR line.
    TConstants();
    // Loads the INI data given (the seam through which tests and tools fill the table).
    explicit TConstants(const Vaqutil_ns::TStringIniFile& Ini);
    ~TConstants();
    TConstants(const TConstants&) = delete;
    TConstants& operator=(const TConstants&) = delete;

    // The value of the key (everything up to the first "." dropped) in the section of the
    // controller type of the object's device when that section holds the key, else in "Default";
    // 0 when neither holds it.
    uint32_t GetConst(std::u16string_view Key, IPXObject* Object) const;
    int32_t Lookup(std::u16string_view Key, IPXObject* Context) override {
        return static_cast<int32_t>(GetConst(Key, Context));
    }

    // What the table holds, for diagnosis and tests: the section names in text order (a name the
    // text repeats is listed once), the number of entries the text gives a section itself, and the
    // value a section holds for a key (its own or the default one).
    std::vector<std::u16string> GetSectionNames() const;
    size_t GetKeyCount(std::u16string_view Section) const;
    std::optional<uint32_t> Find(std::u16string_view Section, std::u16string_view Key) const;

    // The built-in text (code page 1252).
    static std::string_view GetBuiltInText() noexcept;
    // A value of the text: unsigned 32-bit, decimal or "0x"/"0X" hexadecimal; anything else (text
    // after the number, a sign, more than 32 bits, no digits) reads as 0.
    static uint32_t ParseValue(std::u16string_view Text) noexcept;

private:
    struct TKeyHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view Key) const noexcept { return std::hash<std::u16string_view>{}(Key); }
    };
    // The values of one key. Seq is the place of the section occurrence in the text that wrote the
    // value: of a section's own value and the "Default" value, the one written later holds.
    struct TOwnValue {
        uint32_t Section;
        uint32_t Value;
        uint32_t Seq;
    };
    struct TKeyValues {
        bool HasDefault = false;
        uint32_t Default = 0;
        uint32_t DefaultSeq = 0;
        std::vector<TOwnValue> Own; // sorted by section index
        const TOwnValue* OwnIn(uint32_t Section) const noexcept;
        void SetOwn(uint32_t Section, uint32_t Value, uint32_t Seq);
        // The value the section holds, or null.
        const uint32_t* In(uint32_t Section) const noexcept;
    };
    struct TSection {
        std::u16string Name;
        // The number of entries the text gives the section itself.
        size_t KeyCount = 0;
    };

    void Load(const Vaqutil_ns::TStringIniFile& Ini);
    uint32_t SectionIndex(const std::u16string& Name);

    std::vector<TSection> FSections;
    std::unordered_map<std::u16string, uint32_t> FSectionIndex;
    // The sections whose names spell a controller type in canonical decimal.
    std::unordered_map<uint32_t, uint32_t> FControllerSections;
    std::unordered_map<std::u16string, TKeyValues, TKeyHash, std::equal_to<>> FKeys;
    // Index of the section "Default", or none.
    std::optional<uint32_t> FDefault;
};

// Makes the one table and sets it as the process's constants table unless another one is set (a
// second call changes nothing); the project model's start calls it before any project exists.
void StartConstantsTable();
// Clears the process's constants table and destroys the table; lookups then answer 0.
void StopConstantsTable();

} // namespace Pxd_ns
