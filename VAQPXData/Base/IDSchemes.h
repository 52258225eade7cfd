// The id schemes of the project model's named data types: their table, the texts of their special ids and the
// generators of new subscriber and colour-code ids.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Identifiers/IDScheme.h"

#include <cstdint>
#include <span>

namespace Pxd_ns {

// A colour palette: hands out free colour codes from its code register.
class IColorPalette {
public:
    // The next free code within Lowest and Highest; Valid says whether one was found.
    virtual uint32_t GetNextFreeColorCode(uint32_t Lowest, uint32_t Highest, bool& Valid) = 0;

protected:
    ~IColorPalette() = default;
};

// Texts of special ids. Each answers its own texts first, else the fixed text it was built with.
class TGetDeviceText : public Bo_ns::TGetObjectIDText {
public:
    TGetDeviceText() noexcept : TGetObjectIDText(u"(None)") {}
    UnicodeString GetText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
    bool HasText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
};

class TGetMixerText : public Bo_ns::TGetObjectIDText {
public:
    TGetMixerText() noexcept : TGetObjectIDText(u"(None)") {}
    UnicodeString GetText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
    bool HasText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
};

// Every fader id above 251 is special.
class TGetPFaderText : public Bo_ns::TGetObjectIDText {
public:
    TGetPFaderText() noexcept : TGetObjectIDText(u"(Control)") {}
    UnicodeString GetText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
    bool HasText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
};

class TGetTFTViewTypeText : public Bo_ns::TGetObjectIDText {
public:
    TGetTFTViewTypeText() noexcept : TGetObjectIDText(u"(Unknown View Type)") {}
    UnicodeString GetText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
    bool HasText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
};

class TGetTFTIntentionText : public Bo_ns::TGetObjectIDText {
public:
    TGetTFTIntentionText() noexcept : TGetObjectIDText(u"(Unknown View Intention)") {}
    UnicodeString GetText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
    bool HasText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
};

class TGetTFTContainerText : public Bo_ns::TGetObjectIDText {
public:
    TGetTFTContainerText() noexcept : TGetObjectIDText(u"(None)") {}
    UnicodeString GetText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
    bool HasText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
};

// A TFT element id reads "<label of the providing edit object>.<id>"; special in a flexible key position.
class TGetTFTControlText : public Bo_ns::TGetObjectIDText {
public:
    TGetTFTControlText() noexcept : TGetObjectIDText(u"(None)") {}
    UnicodeString GetText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
    bool HasText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
};

// View id 0 reads "(Default)" for keys of the view functions and for fader channels.
class TGetViewText : public Bo_ns::TGetObjectIDText {
public:
    TGetViewText() noexcept : TGetObjectIDText(u"(None)") {}
    UnicodeString GetText(uint32_t ID, Bo_ns::IItemIDProvider* Item, Bo_ns::IBlockObject* Context) const override;
};

// New subscriber ids: above the highest of the project, else the lowest free one.
class TSubscriberIDGen : public Bo_ns::ICustomIDGenerator {
public:
    uint32_t GenerateID(Bo_ns::IBlockObject* Owner, uint8_t& Valid) override;
    // The choice over the sorted ids in use; Valid is 1 when the answer lies in Min..Max. When every
    // id is used the answer is Default and Valid 0.
    static uint32_t Choose(std::span<const uint32_t> UsedSorted, uint32_t Min, uint32_t Max, uint32_t Default,
                           uint8_t& Valid) noexcept;
};

// New colour codes from the owner's palette, within the user codes.
class TIDGenColors : public Bo_ns::ICustomIDGenerator {
public:
    TIDGenColors(uint32_t Lowest, uint32_t Highest) noexcept : FLowest(Lowest), FHighest(Highest) {}
    uint32_t GenerateID(Bo_ns::IBlockObject* Owner, uint8_t& Valid) override;
    uint32_t GetLowest() const noexcept { return FLowest; }
    uint32_t GetHighest() const noexcept { return FHighest; }

private:
    uint32_t FLowest;
    uint32_t FHighest;
};

// Font choices by size: two fonts whose owners both have properties go by their "Points"
// (unsigned); otherwise by the base order when neither holds the scheme's default id, else the
// default first.
class TObjectIDSortFont : public Bo_ns::TObjectIDSortBase {
public:
    int32_t Compare(Bo_ns::IItemIDProvider* A, Bo_ns::IItemIDProvider* B, Bo_ns::IBlockObject* Context) const override;
};

// Every scheme of the model, in the order of their creation at program start; they live until the
// program ends.
std::span<const Bo_ns::TObjectIDSchema* const> GetNamedIDSchemes();
// The scheme of the name (compared exactly); with No >= 0 only that scheme number, with MaxID >= 0
// only that range end. Null when there is none.
const Bo_ns::TObjectIDSchema* FindNamedIDScheme(std::u16string_view Name, int32_t No = -1, int64_t MaxID = -1) noexcept;

// The scheme "FileDB" (129, ids 2 to 4, "(None)", swap id 0xFFFE, mode 0) of the file databases'
// provider numbers, with the converter of the file items' scheme "FileItem". It is not one of the
// named schemes above; it lives until the program ends.
const Bo_ns::TObjectIDSchema* GetFileDBIDScheme() noexcept;

} // namespace Pxd_ns
