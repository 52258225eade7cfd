// TPXConfig: the program's settings: named values through a property manager, the recent files, window placements
// and layouts, kept in the settings store.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Properties/VAQPropertyManager.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Plexor_ns {

// The settings key of the program in the current user's settings.
inline constexpr std::u16string_view kPXConfigKey = u"Software\\VAQ\\Plexor";
// The most recent files the list keeps ("LRUFilesMax").
inline constexpr int32_t PXConfigMaxRecentFiles = 20;

// A window's placement: its edges and its state (0 normal, 1 minimised, 2 maximised).
struct TPXFormPlacement {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t State = 0;
    bool operator==(const TPXFormPlacement&) const = default;
};

// What the settings need of a window to keep its placement.
class IPXPlacedForm {
public:
    virtual UnicodeString GetFormName() = 0;
    virtual TPXFormPlacement GetPlacement() = 0;
    virtual void SetPlacement(const TPXFormPlacement& Placement) = 0;

protected:
    ~IPXPlacedForm() = default;
};

// A control's position (a splitter): left, width, top, height.
struct TPXControlLayout {
    int32_t L = 0;
    int32_t W = 0;
    int32_t T = 0;
    int32_t H = 0;
    bool operator==(const TPXControlLayout&) const = default;
};

// The settings. Numbers and flags are properties of its manager, read and written by name:
// "BackupLevels", "AutoSave" (0 off, 1 project file, 2 recovery file), "AutoSaveInterval" (minutes),
// "LRUFileList", "LRUFileCount", "HideUnlabeled", "AutoSelectNext", "FollowNavigator",
// "RenderSoftware", "ItemFilter" (bit 0 always set), "ResetViews", "PrintScaleOffset" (per mille, -999 to 1000;
// a write saves at once) and "LRUFilesMax" (read only). The texts "PrintAddress1" … "PrintAddress6" (the maker's
// address in the printouts' title block) are read by Load and never written. Values read from the store are clamped to
// their ranges; a value of the wrong type reads as the default.
class TPXConfig : public Bo_ns::TVAQPropertyManager {
public:
    TPXConfig();
    ~TPXConfig() override;

    // Reads the settings and the recent files; false when the store could not be read (the
    // defaults stay).
    bool Load();
    // Writes every setting and the recent files; false when the store could not be written.
    bool Save();

    // The setting's value, or the default when there is no such setting.
    int32_t GetSettings(std::u16string_view Name, int32_t Default);
    // False for an unknown or read-only setting.
    bool SetSettings(std::u16string_view Name, int32_t Value);
    UnicodeString GetBackupDir() const { return FBackupDir; }
    // The address line 1 to 6 of the printouts' title block; empty when unset or of another line number.
    UnicodeString GetPrintAddress(int32_t Line) const;
    void SetBackupDir(const UnicodeString& Folder);
    // "CatalogueServer": the base address of the character-set catalogue; empty when unset.
    UnicodeString GetCatalogueServer() const { return FCatalogueServer; }
    // "CataloguePinnedCertificate": the PEM the catalogue server's certificate must match; empty when unset.
    UnicodeString GetCataloguePinnedCertificate() const { return FCataloguePinnedCertificate; }

    // Newest first.
    const std::vector<UnicodeString>& GetRecentFiles() const noexcept { return FRecentFiles; }
    // Moves or inserts the file at the top, keeps "LRUFileCount" entries and saves.
    void AddRecentFile(const UnicodeString& FileName);

    // Applies the stored placement of the form, or the defaults (right = left + width, bottom =
    // top + height) when none is stored.
    void RestoreFormPlacement(IPXPlacedForm& Form, int32_t Width, int32_t Height, int32_t Left, int32_t Top);
    void SaveFormPlacement(IPXPlacedForm& Form);
    // Layouts under a section name; an empty section does nothing (a restore answers false).
    void SaveControlLayout(std::u16string_view Section, const TPXControlLayout& Layout);
    bool RestoreControlLayout(std::u16string_view Section, TPXControlLayout& Layout);
    void SaveHeaderLayout(std::u16string_view Section, const UnicodeString& Layout);
    bool RestoreHeaderLayout(std::u16string_view Section, UnicodeString& Layout);
    // Removes every stored window placement, header layout and control layout and clears "ResetViews" (in the
    // store too); the other settings and the recent files stay. False when the store could not be changed.
    bool ClearViewSettings();

private:
    void AfterItemFilter(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                         const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void AfterPrintScaleOffset(Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                               const Bo_ns::TVAQPropertyData& New, int32_t Event);
    void Clamp();

    int32_t FBackupLevels = 0;
    int32_t FAutoSave = 0;
    int32_t FAutoSaveInterval = 5;
    uint8_t FLRUFileList = 1;
    int32_t FLRUFileCount = 0;
    uint8_t FHideUnlabeled = 0;
    int32_t FAutoSelectNext = 1;
    uint8_t FFollowNavigator = 0;
    uint8_t FRenderSoftware = 0;
    int32_t FItemFilter = 1;
    uint8_t FResetViews = 0;
    uint8_t FLRUFilesMax = PXConfigMaxRecentFiles;
    int32_t FPrintScaleOffset = 1;
    UnicodeString FBackupDir;
    std::array<UnicodeString, 6> FPrintAddress;
    UnicodeString FCatalogueServer;
    UnicodeString FCataloguePinnedCertificate;
    std::vector<UnicodeString> FRecentFiles;
};

} // namespace Plexor_ns
