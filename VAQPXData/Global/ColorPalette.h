// TColorPalette, one colour scheme with its colour codes, and TColorPalettes, the project's list of schemes with the
// operations that touch every scheme at once.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Base/PXXMLObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Pxd_ns {

class TColorCode;
class TColorPalettes;
class ITFTImportControl;

// Element kinds and resolutions of the import control.
inline constexpr int32_t ImportKindColorCode = 1;
inline constexpr int32_t ImportKindColorScheme = 6;
inline constexpr int32_t ImportSkip = 0;
inline constexpr int32_t ImportAdd = 2;
inline constexpr int32_t ImportByHash = 3;
inline constexpr int32_t ImportByID = 4;

// Data versions below which the after-load upgrades of a scheme run.
inline constexpr uint32_t PaletteUserIDsVersion = 0x08630000;
inline constexpr uint32_t PaletteChannelColorVersion = 0x09000700;

// One colour scheme. The scheme with ID 0 is the master: its codes hold the names, export ids and preferred flags.
class TColorPalette : public TPXXMLObject, public IItemIDProviding, public IColorPalette {
public:
    static constexpr const char* ClassName = "Pxd_ns::TColorPalette";
    explicit TColorPalette(Bo_ns::IBlockObject* Parent);
    ~TColorPalette() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- project object
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // The export id default, then the codes in ID order.
    void AfterReadHook(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Color Scheme"; }
    bool SetID(uint32_t ID, int Mode) override;
    // A new scheme: the master's codes (the built-in ones for the master), a new ID, the export id default.
    void AfterAdd() override;
    void Clear() override;
    void BeforeIO(Bo_ns::TBlockFilter* Filter) override;

    Bo_ns::IItemIDProvider* GetItemIDProvider() override;
    // The ID after the highest in use (counted as at least Lowest - 1) while that is below Highest, else the lowest
    // free ID from Lowest; Valid false when every ID up to Highest is used.
    uint32_t GetNextFreeColorCode(uint32_t Lowest, uint32_t Highest, bool& Valid) override;

    TPXObjectVec* GetColors() noexcept { return FColors.get(); }
    TColorCode* FindCode(uint32_t ID);
    static bool IsBuiltInID(uint32_t ID) noexcept;
    bool HasUserCodes();
    uint32_t CountUserCodes();
    // 26 minus the user codes, never below 0.
    uint32_t FreeUserCodes();
    uint32_t GetPaletteHash();
    // False, with nothing changed, for an ID the scheme lacks.
    bool SetColor(uint32_t ID, uint32_t Colour);
    // 0 for an ID the scheme lacks.
    uint32_t GetColor(uint32_t ID);
    // Column 0 bright, 1 dark, -1 the master's colours.
    void FillDefaultColors(int32_t Column, bool Overwrite);
    TColorPalettes* GetPalettes();
    // Takes the source scheme's codes by the control's decisions; 1.
    int32_t ImportColors(TColorPalette* Source, ITFTImportControl* Control);
    // The after-load upgrades of older data.
    void UpgradeUserColorIDs();
    void UpgradeChannelColor();

private:
    void ExportIDDefault();
    // A new code at the end of the vector with the ID.
    TColorCode* InsertCode(uint32_t ID);

    std::optional<Bo_ns::TItemIDProvider> FProvider;
    std::unique_ptr<TPXObjectVec> FColors;
    // The upgrades registered with the project that have not run yet (bit 0 the user ids, bit 1 the
    // channel colour): a scheme that goes first takes them back.
    uint8_t FPendingUpgrades = 0;
};

// The project's colour schemes (the global data's child 16, elements "ColorPalette").
class TColorPalettes : public TPXObjectVec, public IColorPalettes {
public:
    static constexpr const char* ClassName = "Pxd_ns::TColorPalettes";
    TColorPalettes(Bo_ns::IBlockObject* Parent, uint32_t ID = 16, const char16_t* ElementName = u"ColorPalette");
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- IColorPalettes
    void CreateDefaults() override;
    void RelinkColorRefs(Bo_ns::IItemIDProvider* Palette) override;

    // A code with the colour in every scheme; the master's new code, or null (nothing added) when the master has
    // no free user code or no ID is left.
    TColorCode* AddColorCode(uint32_t Colour);
    // Removes the code of the ID from every scheme; 1.
    int32_t DeleteColorCode(uint32_t ID);
    TColorPalette* GetMasterPaletteObject();
    TColorPalette* GetPaletteAt(uint32_t Index);
    // Takes the source list's schemes by the control's decisions; 1.
    int32_t ImportPalettes(TColorPalettes* Source, ITFTImportControl* Control);
    // The listing of DumpPalettes, one text per line.
    std::vector<UnicodeString> DumpPaletteLines();
    // Writes the listing to the debugger output.
    void DumpPalettes();
    // The palette provider the colour references were last attached to.
    Bo_ns::IItemIDProvider* GetLinkedPalette() const noexcept { return FLinked; }

private:
    Bo_ns::IItemIDProvider* FLinked = nullptr;
};

} // namespace Pxd_ns
