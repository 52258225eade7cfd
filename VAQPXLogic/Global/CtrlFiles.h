// TEditControllerFiles: the project's stored files: the user font file (a TrueType font) chosen from the catalogue
// (101), a picture loaded from disk into the selected stored file (102) and the cleared font file (103), each one undo
// step; and the file-info text that carries a downloaded file's name, URL, version and size.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Pxd_ns {

class IPXFileManager;
class TPXFileManager;

// One element of a files action's list: a file path, or a file-info text with the downloaded content.
struct TFilesActionElement {
    UnicodeString Name;
    std::shared_ptr<const std::vector<uint8_t>> Content;
};

// What a file-info text says of a downloaded file.
struct TFileInfoText {
    UnicodeString Name;
    UnicodeString URL;
    uint32_t Version = 0;
    uint32_t Filesize = 0;
};

// Whether a text may go between the quotes of a file-info text: none of ' ; $ , and no control character.
bool IsFileInfoSafe(std::u16string_view Text);
// Reads exactly "$Name:'<name>'; $URL:'<url>', $Version:0x<hex>, $Filesize:<decimal>" (numbers within 32 bits, texts
// that pass IsFileInfoSafe); false for anything else.
bool ParseFileInfoText(std::u16string_view Text, TFileInfoText& Info);

class TEditControllerFiles : public TEditControllerPXBOBase {
public:
    static constexpr uint32_t Kind = 0x011200A9;
    enum : int32_t { ecaSelectFont = 101, ecaSelectChangeFile = 102, ecaClearFont = 103 };
    // The label of the stored file that holds the user font.
    static constexpr const char16_t* UserFontLabel = u"User Font File";
    // Its ID: the stored file that the TFT views take their font from.
    static constexpr uint32_t UserFontFileID = 1000;

    TEditControllerFiles(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // The list that the begin hook (OnBeginAction) fills for 101 and 102 and the action then takes; emptied before
    // the hook is asked.
    std::vector<TFilesActionElement>& ActionFiles() noexcept { return FFiles; }
    // The outcome of the last action: 1 done or nothing to do, else the lowest refusal code of its files.
    int32_t GetLastResult() const noexcept { return FLastResult; }
    // The store of the context, or null.
    TPXFileManager* GetFileManager() const noexcept { return FManager; }

    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    UnicodeString GetElementName() override { return u"File"; }

protected:
    uint32_t GetOwnKind() override { return Kind; }
    void RegisterActions() override;
    // The store itself, or the store of the project that holds the object.
    bool CheckContext(Bo_ns::IBlockObject*& Context) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;

private:
    bool SelectFont();
    bool ChangeFile();
    bool ClearFont();
    // Notes a refusal: the lowest code wins.
    void Refuse(int32_t Code);

    TPXFileManager* FManager = nullptr;
    std::vector<TFilesActionElement> FFiles;
    int32_t FLastResult = 1;
};

} // namespace Pxd_ns
