// The decisions of one TFT view transfer and their views for the palettes, fonts and file manager.
#include "VAQPXData/TFT/TFTImportControl.h"

#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <string>

namespace Pxd_ns {

namespace {

constexpr uint32_t TransferLogCode = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_DEBUG;

bool Logging() {
    return Vaqinfo_ns::InfoFormatter().GetMessageLevel() >= Vaqinfo_ns::VAQ_LVL_DEBUG;
}

uint32_t BlockIDOf(IPXObject* Object) {
    Bo_ns::IBlockObject* Block = Object != nullptr ? Object->AsBlockObject() : nullptr;
    return Block != nullptr ? Block->GetID() : 0;
}

} // namespace

const char16_t* TFTRefTypeName(uint32_t RefType) noexcept {
    static constexpr const char16_t* Names[] = {u"TFTView", u"Color", u"File",   u"Logic",
                                                u"Encoder", u"Font",  u"Palette"};
    return RefType < std::size(Names) ? Names[RefType] : u"None";
}

const char16_t* TFTProcessedName(uint32_t State) noexcept {
    static constexpr const char16_t* Names[] = {u"None", u"Export", u"Import", u"Merge", u"Keep"};
    return State < std::size(Names) ? Names[State] : u"None";
}

TTFTImportExportControl::TTFTImportExportControl()
    : FData(std::make_unique<TTFTImportExportControlData>()), FPalettes(*this), FFonts(*this), FFiles(*this) {}

bool TTFTImportExportControl::SetElem(uint32_t RefType, uint32_t ID, uint32_t State) {
    const auto Found = FData->Entries.find(TFTElemKey(RefType, ID));
    if (Found == FData->Entries.end()) {
        FData->Entries.emplace(TFTElemKey(RefType, ID), TCfg{State, nullptr});
        if (Logging())
            VAQLog(TransferLogCode, u"TFTImport::SetElem/Insert %s Elem RefType(%s) RefID(%u) processed(%s)",
                   ModeName(), TFTRefTypeName(RefType), ID, TFTProcessedName(State));
        return true;
    }
    if (State == tftpNone) {
        FData->Entries.erase(Found);
        if (Logging())
            VAQLog(TransferLogCode, u"TFTImport::SetElem/Erase %s Elem RefType(%s) RefID(%u) processed(%s)", ModeName(),
                   TFTRefTypeName(RefType), ID, TFTProcessedName(State));
        return true;
    }
    Found->second.Processed = State;
    return false;
}

bool TTFTImportExportControl::GetElem(uint32_t RefType, uint32_t ID, uint32_t& State) {
    const auto Found = FData->Entries.find(TFTElemKey(RefType, ID));
    if (Found == FData->Entries.end())
        return false;
    State = Found->second.Processed;
    return true;
}

bool TTFTImportExportControl::SetResult(uint32_t RefType, uint32_t ID, uint32_t State, IPXObject* NewObject) {
    const auto Found = FData->Entries.find(TFTElemKey(RefType, ID));
    if (Found != FData->Entries.end())
        Found->second = TCfg{State, NewObject};
    if (Logging()) {
        const std::u16string NewID = NewObject != nullptr
                                         ? std::u16string(Platform::Format(u"%u", BlockIDOf(NewObject)))
                                         : std::u16string(u"none");
        VAQLog(TransferLogCode, u"TFTImport::SetResult %s Elem RefType(%s) RefID(%u) processed(%s) NewRefID(%s)",
               ModeName(), TFTRefTypeName(RefType), ID, TFTProcessedName(State), NewID);
    }
    return Found != FData->Entries.end();
}

bool TTFTImportExportControl::GetResult(uint32_t RefType, uint32_t ID, uint32_t& State, IPXObject*& NewObject) {
    const auto Found = FData->Entries.find(TFTElemKey(RefType, ID));
    if (Found == FData->Entries.end())
        return false;
    State = Found->second.Processed;
    NewObject = Found->second.NewObject;
    return true;
}

uint32_t TTFTImportExportControl::CountElems(uint32_t RefType, uint32_t State) {
    uint32_t Count = 0;
    for (const auto& [Key, Entry] : FData->Entries)
        if ((Key >> 16) == (RefType & 0xFFFF) && Entry.Processed == State)
            ++Count;
    return Count;
}

bool TTFTImportExportControl::Decide(uint32_t RefType, uint32_t ID, int32_t& Resolution) {
    uint32_t State = tftpNone;
    if (!GetElem(RefType, ID, State) || State == tftpNone || State == tftpExport)
        return false;
    Resolution = static_cast<int32_t>(State);
    return true;
}

// ---- the palettes' view: colour codes (kind 1) are registered as merged when the palettes meet them

void TTFTImportExportControl::TPaletteView::SetElem(int32_t Kind, IPXObject* Element) {
    uint32_t State = tftpNone;
    const uint32_t ID = BlockIDOf(Element);
    if (!FTable.GetElem(static_cast<uint32_t>(Kind), ID, State))
        FTable.SetElem(static_cast<uint32_t>(Kind), ID, tftpMerge);
}

bool TTFTImportExportControl::TPaletteView::GetResolution(int32_t Kind, IPXObject* Element, int32_t& Resolution) {
    return FTable.Decide(static_cast<uint32_t>(Kind), BlockIDOf(Element), Resolution);
}

void TTFTImportExportControl::TPaletteView::SetResult(int32_t Kind, IPXObject* Element, int32_t Resolution,
                                                      IPXObject* Target) {
    FTable.SetResult(static_cast<uint32_t>(Kind), BlockIDOf(Element), static_cast<uint32_t>(Resolution), Target);
}

// ---- the fonts' view

bool TTFTImportExportControl::TFontView::Query(int32_t Kind, uint32_t Key, int32_t& Action) {
    return FTable.Decide(static_cast<uint32_t>(Kind), Key, Action);
}

void TTFTImportExportControl::TFontView::Result(int32_t Kind, uint32_t Key, int32_t Action, IPXObject* Target) {
    FTable.SetResult(static_cast<uint32_t>(Kind), Key, static_cast<uint32_t>(Action), Target);
}

// ---- the file manager's view

bool TTFTImportExportControl::TFileView::Ask(int32_t, IPXFileRessourceInfo* Entry, int32_t& Decision) {
    return Entry != nullptr && FTable.Decide(tftrFile, BlockIDOf(Entry->AsPXObject()), Decision);
}

void TTFTImportExportControl::TFileView::Report(int32_t, IPXFileRessourceInfo* Entry, int32_t Decision,
                                                IPXObject* Result) {
    if (Entry != nullptr)
        FTable.SetResult(tftrFile, BlockIDOf(Entry->AsPXObject()), static_cast<uint32_t>(Decision), Result);
}

} // namespace Pxd_ns
