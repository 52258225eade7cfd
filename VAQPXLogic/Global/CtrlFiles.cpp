// The stored-files controller: its context (the project's store), its rows, the three file actions and the strict
// reader of the file-info text.
#include "VAQPXLogic/Global/CtrlFiles.h"

#include "Platform/FileIO.h"
#include "Platform/Streams.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Global/PXFileRessource.h"
#include "VAQPXData/Global/PXFileRessourceInfo.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <filesystem>

namespace Pxd_ns {

using namespace EC_ns;

namespace {

constexpr uint32_t LogFileRefused = 0x2004;

// Reads one literal; false when the text does not go on with it.
bool Take(std::u16string_view& Text, std::u16string_view Literal) {
    if (Text.substr(0, Literal.size()) != Literal)
        return false;
    Text.remove_prefix(Literal.size());
    return true;
}

// A quoted text up to the next quote; it must pass IsFileInfoSafe.
bool TakeQuoted(std::u16string_view& Text, UnicodeString& Out) {
    if (!Take(Text, u"'"))
        return false;
    const size_t End = Text.find(u'\'');
    if (End == std::u16string_view::npos || !IsFileInfoSafe(Text.substr(0, End)))
        return false;
    Out = UnicodeString(Text.substr(0, End));
    Text.remove_prefix(End + 1);
    return true;
}

// Digits of the base (16 or 10) within 32 bits; at least one.
bool TakeNumber(std::u16string_view& Text, uint32_t Base, uint32_t& Out) {
    uint64_t Value = 0;
    size_t Count = 0;
    for (; Count < Text.size(); ++Count) {
        const char16_t C = Text[Count];
        int Digit = -1;
        if (C >= u'0' && C <= u'9')
            Digit = C - u'0';
        else if (Base == 16 && C >= u'a' && C <= u'f')
            Digit = C - u'a' + 10;
        else if (Base == 16 && C >= u'A' && C <= u'F')
            Digit = C - u'A' + 10;
        if (Digit < 0)
            break;
        Value = Value * Base + static_cast<uint64_t>(Digit);
        if (Value > UINT32_MAX)
            return false;
    }
    if (Count == 0)
        return false;
    Out = static_cast<uint32_t>(Value);
    Text.remove_prefix(Count);
    return true;
}

// The store of the project that holds the object, or the object when it is a store.
TPXFileManager* StoreOf(Bo_ns::IBlockObject* Object) {
    if (Object == nullptr)
        return nullptr;
    if (auto* Store = dynamic_cast<TPXFileManager*>(Object))
        return Store;
    auto* Owner = dynamic_cast<IPXObject*>(Object);
    IPXProject* Project = Owner != nullptr ? Owner->GetProject() : nullptr;
    IExtraData* Extra = Project != nullptr ? Project->GetProjectExtraData() : nullptr;
    return Extra != nullptr ? dynamic_cast<TPXFileManager*>(Extra->GetResourceFileStore()) : nullptr;
}

// The stored file of that ID, or null.
IPXFileRessourceInfo* FileWithID(TPXFileManager& Store, uint32_t ID) {
    Bo_ns::IBOBaseVector* Files = Store.GetFileDB() != nullptr ? Store.GetFileDB()->GetFiles() : nullptr;
    Bo_ns::IBlockObject* Found = Files != nullptr ? Files->GetByID(ID) : nullptr;
    return Found != nullptr ? dynamic_cast<IPXFileRessourceInfo*>(Found) : nullptr;
}

// The stored size of a file's content; 0 without one.
uint64_t StoredSize(IPXFileRessourceInfo* Entry) {
    auto* Info = dynamic_cast<TPXFileRessourceInfo*>(Entry);
    TPXFileRessourceStream* Content = Info != nullptr ? Info->FindContent() : nullptr;
    return Content != nullptr ? static_cast<uint64_t>(Content->GetContentSize()) : 0;
}

} // namespace

bool IsFileInfoSafe(std::u16string_view Text) {
    return std::none_of(Text.begin(), Text.end(), [](char16_t C) {
        return C == u'\'' || C == u';' || C == u'$' || C == u',' || C < 0x20 || C == 0x7F || (C >= 0x80 && C < 0xA0);
    });
}

bool ParseFileInfoText(std::u16string_view Text, TFileInfoText& Info) {
    TFileInfoText Read;
    if (!Take(Text, u"$Name:") || !TakeQuoted(Text, Read.Name) || !Take(Text, u"; $URL:") ||
        !TakeQuoted(Text, Read.URL) || !Take(Text, u", $Version:0x") || !TakeNumber(Text, 16, Read.Version) ||
        !Take(Text, u", $Filesize:") || !TakeNumber(Text, 10, Read.Filesize) || !Text.empty())
        return false;
    Info = std::move(Read);
    return true;
}

TEditControllerFiles::TEditControllerFiles(IVAQEC_Container* Container, TVAQEditCtrlBaseInit* Init)
    : TEditControllerPXBOBase(Container, Init) {
    SetActionSet(EnabledActions(), {ecaSelectFont, ecaSelectChangeFile, ecaClearFont});
    SetActionSet(UndoActions(), {ecaSelectFont, ecaSelectChangeFile, ecaClearFont});
}

void TEditControllerFiles::RegisterActions() {
    TEditControllerPXBOBase::RegisterActions();
    AddAction(ecaSelectFont, u"ECA_SELECT_FONT", u"Select ...");
    AddAction(ecaSelectChangeFile, u"ECA_SELECT_CHANGE_FILE", u"Select ...");
    AddAction(ecaClearFont, u"ECA_CLEAR_FONT", u"Clear");
}

bool TEditControllerFiles::CheckContext(Bo_ns::IBlockObject*& Context) {
    if (!TEditControllerPXBOBase::CheckContext(Context))
        return false;
    TPXFileManager* Store = StoreOf(Context);
    FManager = Store;
    if (Store == nullptr)
        return false;
    Context = Store;
    return true;
}

void TEditControllerFiles::FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject*, uint16_t Level) {
    if (Level != 0 || FManager == nullptr || FManager->GetFileDB() == nullptr)
        return;
    Bo_ns::IBOBaseVector* Files = FManager->GetFileDB()->GetFiles();
    for (uint32_t Index = 0, Count = Files != nullptr ? Files->Size() : 0; Index < Count; ++Index)
        if (Bo_ns::IBlockObject* Row = Files->GetByIndex(Index))
            List.push_back(Bo_ns::TListObject(Row, Row->GetID()));
}

bool TEditControllerFiles::IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* DragObject) {
    if (ActionID == ecaSelectFont || ActionID == ecaSelectChangeFile || ActionID == ecaClearFont)
        return FManager != nullptr && (OnIsActionEnabled ? OnIsActionEnabled(this, ActionID, true) : true);
    return TEditControllerPXBOBase::IsActionEnabled(ActionID, DragObject);
}

UnicodeString TEditControllerFiles::GetActionTypeName(int32_t ActionID) {
    switch (ActionID) {
    case ecaSelectFont:
        return u"Select Font File";
    case ecaSelectChangeFile:
        return u"Change File";
    case ecaClearFont:
        return u"Clear Font File";
    default:
        return TEditControllerPXBOBase::GetActionTypeName(ActionID);
    }
}

UnicodeString TEditControllerFiles::GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) {
    auto* Entry = dynamic_cast<IPXFileRessourceInfo*>(Row);
    return Column == 0 && Entry != nullptr ? Entry->GetFileLabel() : UnicodeString();
}

void TEditControllerFiles::Refuse(int32_t Code) {
    FLastResult = FLastResult == 1 ? Code : std::min(FLastResult, Code);
}

bool TEditControllerFiles::DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled,
                                      bool& UpdateView) {
    if (ActionID != ecaSelectFont && ActionID != ecaSelectChangeFile && ActionID != ecaClearFont)
        return TEditControllerPXBOBase::DoOnAction(ActionID, Parameters, Handled, UpdateView);
    Handled = true;
    UpdateView = true;
    FLastResult = 1;
    if (FManager == nullptr)
        return false;
    if (Bo_ns::IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(FManager, GetActionTypeName(ActionID), u"", u"");
    bool Done = false;
    if (ActionID == ecaSelectFont)
        Done = SelectFont();
    else if (ActionID == ecaSelectChangeFile)
        Done = ChangeFile();
    else
        Done = ClearFont();
    FFiles.clear();
    return Done;
}

bool TEditControllerFiles::SelectFont() {
    if (FFiles.empty())
        return true;
    const TFilesActionElement& First = FFiles.front();
    TFileInfoText Info;
    if (!ParseFileInfoText(First.Name, Info) || First.Content == nullptr ||
        (Info.Filesize != 0 && First.Content->size() != Info.Filesize)) {
        VAQLog(LogFileRefused, u"File %s not accepted as resource. Reason: %d", First.Name,
               static_cast<int32_t>(rfsCannotAnalyze));
        Refuse(rfsCannotAnalyze);
        return false;
    }
    Platform::TMemoryStream Stream;
    Stream.Write(First.Content->data(), static_cast<int64_t>(First.Content->size()));
    Stream.SetPosition(0);
    IPXFileRessourceInfo* Existing = FileWithID(*FManager, UserFontFileID);
    // The user font file holds a font and nothing else.
    const uint32_t Type = FManager->DetectFileType(&Stream);
    int32_t Code = Type == ResFileTypeTrueType ? FManager->CheckStream(&Stream, Type) : rfsUnsupportedFile;
    if (Code == rfsOK) {
        const uint64_t Old = StoredSize(Existing);
        const uint64_t Size = First.Content->size();
        Code = FManager->CheckLimits(Size > Old ? Size - Old : 0, Existing == nullptr);
    }
    if (Code != rfsOK) {
        VAQLog(LogFileRefused, u"File %s not accepted as resource. Reason: %d", Info.Name, Code);
        Refuse(Code);
        return false;
    }
    IPXFileRessourceInfo* Entry = Existing;
    Stream.SetPosition(0);
    const bool Stored = Existing != nullptr
                            ? Existing->LoadContentFromStream(&Stream) && Existing->UpdateTypeAndHash()
                            : FManager->AddFileFromStream(&Stream, UserFontLabel, Entry, UserFontFileID);
    if (!Stored || Entry == nullptr) {
        Refuse(Existing != nullptr ? rfsCannotAnalyze : FManager->GetLastRefusal());
        return false;
    }
    auto* Font = dynamic_cast<Bo_ns::IVAQPropertyManager*>(FManager->GetFontInfo());
    if (Font != nullptr) {
        Font->SetPropValue(u"FontFileName", Info.Name);
        Font->SetPropValue(u"URL", Info.URL);
        Font->SetPropValue(u"Version", Info.Version);
        Font->SetPropValue(u"Filesize", Info.Filesize);
        Font->SetPropValue(u"FontFileHash", Entry->GetHash());
    }
    return true;
}

bool TEditControllerFiles::ChangeFile() {
    if (FFiles.empty())
        return true;
    const UnicodeString Path = FFiles.front().Name;
    auto* Selected = dynamic_cast<IPXFileRessourceInfo*>(GetFirstSelected());
    int32_t Code = FManager->CheckFile(Path);
    if (Code == rfsOK) {
        std::error_code Error;
        const uint64_t Size = std::filesystem::file_size(std::filesystem::path(Path.ToUtf8()), Error);
        const uint64_t Old = StoredSize(Selected);
        Code = Error ? rfsCannotAnalyze : FManager->CheckLimits(Size > Old ? Size - Old : 0, Selected == nullptr);
    }
    if (Code != rfsOK) {
        VAQLog(LogFileRefused, u"File %s not accepted as resource. Reason: %d", Path, Code);
        Refuse(Code);
        return false;
    }
    if (Selected != nullptr) {
        if (Selected->LoadContentFromFile(Path) && Selected->UpdateTypeAndHash())
            return true;
        Refuse(rfsCannotAnalyze);
        return false;
    }
    IPXFileRessourceInfo* Entry = nullptr;
    if (FManager->AddFile(Path, Entry))
        return true;
    Refuse(FManager->GetLastRefusal());
    return false;
}

bool TEditControllerFiles::ClearFont() {
    auto* Font = dynamic_cast<Bo_ns::IVAQPropertyManager*>(FManager->GetFontInfo());
    if (Font == nullptr)
        return false;
    Font->SetPropValue(u"FontFileName", UnicodeString(u"(None)"));
    Font->SetPropValue(u"Version", uint32_t{0});
    Font->SetPropValue(u"Filesize", uint32_t{0});
    return true;
}

} // namespace Pxd_ns
