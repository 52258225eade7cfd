// TEditControllerHistoryEdit: the controller of the project's diary: its entries newest first in four columns, the
// project's open note (written only when it changes, as one undo step), the note saved as a new entry, and the
// selected entries copied as text.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

namespace Pxd_ns {

class IPXHistory;

inline constexpr uint32_t EditControllerHistoryEditKind = 0x01120073;

// Appends an entry to the diary ("MessageTxt": its text; "ClearUserNode" not 0: the open note emptied).
inline constexpr int32_t ecaHistoryAddEntry = 100;

class TEditControllerHistoryEdit : public TEditControllerPXBOBase {
public:
    TEditControllerHistoryEdit(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // The four column captions and widths the view shows.
    static const std::vector<std::pair<UnicodeString, int32_t>>& Columns();

    // Hidden entries listed too (marked " (hidden entry)"); the rows are filled again.
    void SetListHidden(bool On);
    bool GetListHidden() const noexcept { return FListHidden; }

    // The project's open note; empty without a diary.
    UnicodeString GetOpenNoteText();
    // Stores the note as the undo step "Set User Note Text" when it differs from the stored one; whether it wrote.
    bool SetOpenNoteText(const UnicodeString& Text);

    // The selected entries in row order, one line each, the columns joined by a tab; lines end with LF.
    UnicodeString GetSelectedText();
    // Puts GetSelectedText on the clipboard; false when nothing is selected.
    bool CopySelectedToClipboard();

    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;

protected:
    uint32_t GetOwnKind() override { return EditControllerHistoryEditKind; }
    void RegisterActions() override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;

private:
    IPXHistory* History();
    bool AddEntry(EC_ns::TVAQEditCtrlDragObject* Parameters);

    bool FListHidden = false;
};

// The text with leading and trailing blanks and control characters removed.
UnicodeString TrimNoteText(const UnicodeString& Text);

} // namespace Pxd_ns
