// TTFTExportData: the TFT pages of a device with the files, colour palettes, fonts and hardware-database record they
// use, as a ".vv10" file or as a copy between devices: export, file write and read, the analysis of an import
// against the target's limits, the import, and the renumbering of references inside the imported pages.
#pragma once

#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Global/PXDataHWInfo.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/TFT/TFTImportControl.h"
#include "VAQPXData/TFT/TFTScheme.h"

#include <cstdint>
#include <functional>

namespace Pxd_ns {

class IBaseDevice;

// Results of Analyse: 0 the import can go ahead; otherwise the limit that would be exceeded.
enum TTFTImportResult : int32_t {
    tftiOK = 0,
    tftiNoLogic = 1,
    tftiViews = 2,
    tftiButtons = 3,
    tftiEncoders = 4,
    tftiColors = 5,
    tftiFiles = 6,
    tftiPictureData = 7,
    tftiFonts = 8,
    tftiPalettes = 9,
    tftiViewTypes = 10,
};
// The message of a result (0xA102002C, the logic-address text, for 1 and unknown ones).
uint32_t GetImportResultMessageID(int32_t Kind);

// As the project manager's importer (`RunImport`) the source is the transfer's `ITFTImportExportControl`: the check is
// the analysis (its kind and excess), the import the import pass.
class TTFTExportData : public TPXObject, public ITFTExportData, public IPXImporter {
public:
    static constexpr const char* ClassName = "Pxd_ns::TTFTExportData";
    // A ".vv10" file above this size is refused before it is read.
    static constexpr uint64_t MaxFileSize = 256ull * 1024 * 1024;
    static constexpr uint32_t MaxViewTypes = 200;
    static constexpr uint32_t MaxFiles = 70;
    static constexpr uint32_t MaxPictureData = 70u * 1024 * 1024;
    // Told a read result of 999 and above with the file name when the project has no manager to show it.
    using TLoadErrorReport = std::function<void(int16_t Result, const UnicodeString& FileName)>;
    static void SetLoadErrorReport(TLoadErrorReport Report);

    explicit TTFTExportData(IBaseDevice* Device);
    ~TTFTExportData() override;
    TTFTExportData(const TTFTExportData&) = delete;
    TTFTExportData& operator=(const TTFTExportData&) = delete;

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

    // ---- ITFTExportData
    IPXObject* GetPXObject() override { return this; }
    void InitControl(uint32_t Mode, ITFTImportExportControl* Control) override;
    // Writes the file through a temporary one renamed over it; true only when the filter had no remark.
    bool SaveToFile(const UnicodeString& FileName) override;
    bool LoadFromFile(const UnicodeString& FileName) override;
    bool Export(ITFTImportExportControl* Control) override;
    int32_t Analyse(ITFTImportExportControl* Control, int32_t* Excess) override;
    int32_t Import(ITFTImportExportControl* Control) override;
    void FixReferences(ITFTImportExportControl* Control);
    void FixContainerProviders(ITFTImportExportControl* Control);
    void FixButtonLogics(ITFTImportExportControl* Control);

    IBaseDevice* GetExportDevice() const noexcept { return FDevice; }
    TPXDataHWInfo& GetHWInfo() noexcept { return FHWInfo; }
    TPXFileManager& GetFiles() noexcept { return FFiles; }
    TTFTScheme& GetScheme() noexcept { return FScheme; }
    TColorPalettes& GetPalettes() noexcept { return FPalettes; }
    TPXObjectVec& GetFonts() noexcept { return FFonts; }
    // Takes over the whole tree of another export data (a copy between devices).
    int16_t CopyFromExport(TTFTExportData& Source);
    // Takes over the tree the source would hold after its Export, written straight from its device's project: the
    // source itself stays empty.
    int16_t CopyFromExportOf(TTFTExportData& Source);

    int32_t Check(void* Source, int32_t& Count) override;
    int32_t Import(void* Source, IPXManagedProject* Project) override;

private:
    // Says a refused or unreadable file through the project's manager, else through the process's report.
    void ReportRefused(int16_t Result, uint32_t FileVersion, uint32_t LowestSoftware, const UnicodeString& FileName);
    static void AfterLoadHWDBUpdate(void* Object, TPXProject* Project);
    // The reference pass of the import over the target device (root name "Project"); a failure is logged.
    static void ResolveReferencesOf(IPXObject* Device);
    void ResetChildIDs();
    // The files, colours, fonts and pages, in this order, each importer in the control's pass; a step after each.
    void RunImporters(TTFTScheme& Scheme, ITFTImportExportControl* Control, const std::function<void()>& Step);
    void StreamChildren(Bo_ns::TBlockFilter* Filter);
    TTFTScheme* TargetScheme();

    // The project's data a write streams in place of the members (each null: the member itself), while set.
    struct TWriteSources {
        Bo_ns::IBlockObject* HWInfo = nullptr;
        Bo_ns::IBlockObject* Files = nullptr;
        Bo_ns::IBlockObject* Palettes = nullptr;
        Bo_ns::IBlockObject* Scheme = nullptr;
        Bo_ns::IBlockObject* Fonts = nullptr;
    };

    IBaseDevice* FDevice;
    const TWriteSources* FWriteFrom = nullptr;
    TPXDataHWInfo FHWInfo;
    TPXFileManager FFiles;
    TTFTScheme FScheme;
    TColorPalettes FPalettes;
    TPXObjectVec FFonts;
};

// The carrier of TFT view data between devices as the project manager uses it (device replacement, base
// configurations): export data on the source, copied onto the target, analysed and imported there.
class TTFTDeviceTransfer final : public ITFTDeviceTransfer {
public:
    TTFTDeviceTransfer();
    ~TTFTDeviceTransfer() override;
    void ExportViews(IBaseDevice* Source) override;
    void CopyVersion(IBaseDevice* Target, const Bo_ns::TBlockFilterVersion& Version) override;
    void CopyViews(IBaseDevice* Source, IBaseDevice* Target, const Bo_ns::TBlockFilterVersion& Version) override;
    int32_t Check(IBaseDevice* Target, int32_t Mode, int32_t& Count) override;
    void ImportViews(IBaseDevice* Target) override;
    bool FindPalette(int32_t Value, uint32_t& PaletteID) override;

private:
    TTFTImportExportControl FControl;
    std::unique_ptr<TTFTExportData> FSource;
    std::unique_ptr<TTFTExportData> FTarget;
};

// A new carrier (the maker the program hands the project managers).
std::unique_ptr<ITFTDeviceTransfer> MakeTFTDeviceTransfer();

} // namespace Pxd_ns
