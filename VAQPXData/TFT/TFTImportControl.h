// TTFTImportExportControl: the decisions of one TFT view transfer, one entry per exported element keyed by reference
// type and id, answered to the scheme, the palettes, the fonts and the file manager through their own decision
// interfaces, each a view of the same table.
#pragma once

#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Pxd_ns {

// Reference types of the elements of a transfer.
enum TTFTRefType : uint32_t {
    tftrView = 0,
    tftrColor = 1,
    tftrFile = 2,
    tftrLogic = 3,
    tftrEncoder = 4,
    tftrFont = 5,
    tftrPalette = 6,
    tftrViewType = 7,
};

// Dispositions of an element.
enum TTFTProcessed : uint32_t {
    tftpNone = 0,
    tftpExport = 1,
    tftpImport = 2,
    tftpMerge = 3,
    tftpKeep = 4,
};

// The key of an element: (reference type << 16) | (id & 0xFFFF).
constexpr uint32_t TFTElemKey(uint32_t RefType, uint32_t ID) noexcept {
    return ((RefType & 0xFFFF) << 16) | (ID & 0xFFFF);
}
// The log names of reference types and dispositions ("None" past the tables).
const char16_t* TFTRefTypeName(uint32_t RefType) noexcept;
const char16_t* TFTProcessedName(uint32_t State) noexcept;

// The control's table: one entry per registered element, by its key.
struct TTFTImportExportControlData {
    struct TCfg {
        uint32_t Processed = tftpNone;
        IPXObject* NewObject = nullptr;
    };
    std::map<uint32_t, TCfg> Entries;
};

class TTFTImportExportControl final : public ITFTImportExportControl {
public:
    using TCfg = TTFTImportExportControlData::TCfg;

    TTFTImportExportControl();
    TTFTImportExportControl(const TTFTImportExportControl&) = delete;
    TTFTImportExportControl& operator=(const TTFTImportExportControl&) = delete;

    // ---- ITFTImportExportControl
    void SetMode(uint32_t Mode) override { FMode = Mode; }
    uint32_t GetMode() override { return FMode; }
    bool SetElem(uint32_t RefType, uint32_t ID, uint32_t State) override;
    bool GetElem(uint32_t RefType, uint32_t ID, uint32_t& State) override;
    bool SetResult(uint32_t RefType, uint32_t ID, uint32_t State, IPXObject* NewObject) override;
    bool GetResult(uint32_t RefType, uint32_t ID, uint32_t& State, IPXObject*& NewObject) override;
    uint32_t CountElems(uint32_t RefType, uint32_t State) override;

    // The decisions as the palettes, the fonts and the file manager ask them: views of this table.
    ITFTImportControl& AsPaletteDecisions() noexcept { return FPalettes; }
    IImportMapping& AsFontDecisions() noexcept { return FFonts; }
    IPXFileImportDecision& AsFileDecisions() noexcept { return FFiles; }
    const std::map<uint32_t, TCfg>& GetEntries() const noexcept { return FData->Entries; }

    // The disposition of a registered element as an importer's resolution (the same numbers); false for None,
    // Export and unregistered elements, which the importer leaves out.
    bool Decide(uint32_t RefType, uint32_t ID, int32_t& Resolution);

private:
    class TPaletteView final : public ITFTImportControl {
    public:
        explicit TPaletteView(TTFTImportExportControl& Table) : FTable(Table) {}
        int32_t GetMode() override { return FTable.FMode == 0 ? 0 : 1; }
        void SetElem(int32_t Kind, IPXObject* Element) override;
        bool GetResolution(int32_t Kind, IPXObject* Element, int32_t& Resolution) override;
        void SetResult(int32_t Kind, IPXObject* Element, int32_t Resolution, IPXObject* Target) override;

    private:
        TTFTImportExportControl& FTable;
    };
    class TFontView final : public IImportMapping {
    public:
        explicit TFontView(TTFTImportExportControl& Table) : FTable(Table) {}
        bool Query(int32_t Kind, uint32_t Key, int32_t& Action) override;
        int32_t Mode() override { return FTable.FMode == 0 ? 0 : 1; }
        void Result(int32_t Kind, uint32_t Key, int32_t Action, IPXObject* Target) override;

    private:
        TTFTImportExportControl& FTable;
    };
    class TFileView final : public IPXFileImportDecision {
    public:
        explicit TFileView(TTFTImportExportControl& Table) : FTable(Table) {}
        bool Ask(int32_t What, IPXFileRessourceInfo* Entry, int32_t& Decision) override;
        int32_t GetMode() override { return FTable.FMode == 0 ? 0 : 1; }
        void Report(int32_t What, IPXFileRessourceInfo* Entry, int32_t Decision, IPXObject* Result) override;

    private:
        TTFTImportExportControl& FTable;
    };

    const char16_t* ModeName() const noexcept { return FMode == 0 ? u"ANALYSE" : u"IMPORT"; }

    std::unique_ptr<TTFTImportExportControlData> FData;
    uint32_t FMode = 0;
    TPaletteView FPalettes;
    TFontView FFonts;
    TFileView FFiles;
};

} // namespace Pxd_ns
