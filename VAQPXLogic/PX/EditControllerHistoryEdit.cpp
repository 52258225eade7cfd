// The diary controller: its rows newest first, the cell texts, the open note, the added entry and the copied text.
#include "VAQPXLogic/PX/EditControllerHistoryEdit.h"

#include "Platform/Clipboard.h"
#include "Platform/Format.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

namespace Pxd_ns {

namespace {

constexpr const char16_t* NoteStepCaption = u"Set User Note Text";
constexpr const char16_t* AddEntryCaption = u"Add history message";
constexpr const char16_t* HiddenMark = u" (hidden entry)";

bool IsBlankOrControl(char16_t C) {
    return C <= 0x20 || (C >= 0x7F && C <= 0x9F);
}

THistoryItem* EntryOf(Bo_ns::IVAQEditObject* Row) {
    return dynamic_cast<THistoryItem*>(Row);
}

} // namespace

UnicodeString TrimNoteText(const UnicodeString& Text) {
    size_t First = 0;
    size_t Last = Text.size();
    while (First < Last && IsBlankOrControl(Text[First]))
        ++First;
    while (Last > First && IsBlankOrControl(Text[Last - 1]))
        --Last;
    return Text.substr(First, Last - First);
}

TEditControllerHistoryEdit::TEditControllerHistoryEdit(EC_ns::IVAQEC_Container* Container,
                                                       EC_ns::TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetName(u"TEditControllerHistoryEdit");
    SetCaption(u"History");
    SetActionSet(UndoActions(), {ecaHistoryAddEntry});
}

const std::vector<std::pair<UnicodeString, int32_t>>& TEditControllerHistoryEdit::Columns() {
    static const std::vector<std::pair<UnicodeString, int32_t>> List = {
        {u"Time", 130}, {u"User", 100}, {u"Version", 80}, {u"Message", 400}};
    return List;
}

void TEditControllerHistoryEdit::RegisterActions() {
    AddAction(ecaHistoryAddEntry, u"ECA_HISTORY_ADD", AddEntryCaption);
    SetActionSet(OfferedActions(), {ecaHistoryAddEntry});
}

UnicodeString TEditControllerHistoryEdit::GetActionTypeName(int32_t ActionID) {
    if (ActionID == ecaHistoryAddEntry)
        return AddEntryCaption;
    return TEditControllerPXBOBase::GetActionTypeName(ActionID);
}

bool TEditControllerHistoryEdit::IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject) {
    if (ActionID != ecaHistoryAddEntry)
        return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
    bool Enabled = History() != nullptr;
    if (OnIsActionEnabled)
        Enabled = OnIsActionEnabled(this, ActionID, Enabled);
    return Enabled;
}

IPXHistory* TEditControllerHistoryEdit::History() {
    return dynamic_cast<IPXHistory*>(GetContext());
}

void TEditControllerHistoryEdit::SetListHidden(bool On) {
    if (FListHidden == On)
        return;
    FListHidden = On;
    if (GetContext() != nullptr)
        UpdateObjectsList();
}

void TEditControllerHistoryEdit::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject*, uint16_t Level) {
    auto* Diary = dynamic_cast<TPXHistory*>(GetContext());
    if (Diary == nullptr || Level != 0)
        return;
    // Newest first: the entries are appended, so the list is walked from its end.
    for (uint32_t I = Diary->Size(); I-- > 0;) {
        auto* Entry = dynamic_cast<THistoryItem*>(Diary->GetByIndex(I));
        if (Entry == nullptr)
            continue;
        if (!FListHidden && (Entry->GetFlags() & THistoryItem::FlagHidden) != 0)
            continue;
        List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Entry), Entry->GetID()));
    }
}

UnicodeString TEditControllerHistoryEdit::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    THistoryItem* Entry = EntryOf(Row);
    if (Entry == nullptr)
        return {};
    switch (Column) {
    case 0: {
        // A stamp that is not the 14 digits is shown as it is.
        const UnicodeString Stamp = Entry->GetTimeStamp();
        bool Digits = Stamp.size() == 14;
        for (char16_t C : Stamp)
            Digits = Digits && C >= u'0' && C <= u'9';
        return Digits ? Entry->GetPropText(u"TimeStamp", nullptr, u"") : Stamp;
    }
    case 1:
        return Entry->GetPropText(u"UserName", nullptr, u"");
    case 2: {
        const uint32_t V = Entry->GetVersion();
        return Platform::Format(u"%d.%d.%d.%d", static_cast<int>(V >> 24), static_cast<int>((V >> 16) & 0xFF),
                                static_cast<int>((V >> 8) & 0xFF), static_cast<int>(V & 0xFF));
    }
    case 3: {
        UnicodeString Message = Entry->GetPropText(u"Message", nullptr, u"");
        if ((Entry->GetFlags() & THistoryItem::FlagHidden) != 0)
            Message += HiddenMark;
        return Message;
    }
    default:
        return {};
    }
}

UnicodeString TEditControllerHistoryEdit::GetOpenNoteText() {
    IPXHistory* Diary = History();
    return Diary != nullptr ? Diary->GetUserNote() : UnicodeString();
}

bool TEditControllerHistoryEdit::SetOpenNoteText(const UnicodeString& Text) {
    IPXHistory* Diary = History();
    if (Diary == nullptr)
        return false;
    const UnicodeString Old = Diary->GetUserNote();
    if (Old == Text)
        return false;
    auto* Project = dynamic_cast<TPXProject*>(dynamic_cast<TPXHistory*>(Diary)->GetProject());
    Bo_ns::IUndoManager* Undo = GetUndoManager();
    if (Undo != nullptr && Project != nullptr) {
        Undo->BeginEdit();
        TPXUndoRecorder(Undo).RecordChange(Project, NoteStepCaption, u"UserNote", Old);
    }
    const bool Written = Diary->SetUserNote(Text);
    if (Undo != nullptr && Project != nullptr) {
        if (Written)
            Undo->EndEdit(NoteStepCaption);
        else
            Undo->UndoCurrent(NoteStepCaption);
    }
    return Written;
}

bool TEditControllerHistoryEdit::AddEntry(EC_ns::TVAQEditCtrlDragObject* Parameters) {
    auto* Diary = dynamic_cast<TPXHistory*>(GetContext());
    if (Diary == nullptr)
        return false;
    if (Bo_ns::IUndoManager* Undo = GetUndoManager())
        TPXUndoRecorder(Undo).RecordChange(Diary, AddEntryCaption, UnicodeString(), UnicodeString());
    THistoryItem* Entry = Diary->AddEntry();
    if (Entry == nullptr)
        return false;
    Entry->SetPropValue(u"PXVersion", PXProgramVersion());
    Entry->SetPropValue(u"Open", static_cast<uint8_t>(0));
    Entry->SetPropValue(u"Message", UnicodeString());
    if (Parameters != nullptr) {
        const UnicodeString Message = Parameters->GetParameter<UnicodeString>(u"MessageTxt");
        if (!Message.empty())
            Entry->SetPropValue(u"Message", TrimNoteText(Message));
        if (Parameters->GetParameter<int32_t>(u"ClearUserNode") != 0)
            Diary->SetUserNote(UnicodeString());
    }
    UpdateObjectsList();
    return true;
}

bool TEditControllerHistoryEdit::DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                            bool& UpdateView) {
    if (ActionID != ecaHistoryAddEntry)
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    Handled = true;
    UpdateView = true;
    return AddEntry(Parameters);
}

UnicodeString TEditControllerHistoryEdit::GetSelectedText() {
    UnicodeString Text;
    for (int32_t Row = 0; Row < GetObjectCount(); ++Row) {
        Bo_ns::IVAQEditObject* Object = GetObjectAt(Row);
        if (Object == nullptr || !IsSelected(Object))
            continue;
        for (int32_t Column = 0; Column < 4; ++Column) {
            if (Column > 0)
                Text += u'\t';
            Text += GetCellText(Object, Column);
        }
        Text += u'\n';
    }
    return Text;
}

bool TEditControllerHistoryEdit::CopySelectedToClipboard() {
    const UnicodeString Text = GetSelectedText();
    if (Text.empty())
        return false;
    Platform::SetClipboardText(Text);
    return true;
}

} // namespace Pxd_ns
