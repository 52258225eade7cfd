// The project root's identity and diary: the project id and what follows when it changes, the last-edit stamps, the
// save entry of the diary and the forwarding of change-control codes to the application window.
#include "VAQPXData/Project/PXProject.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"
#include "Shared/Services/VAQApp.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "VAQData/Filters/BlockFilter.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Intf/PXChangeCtrl.h"
#include "VAQPXData/Intf/PXIdentityIntf.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <array>
#include <ctime>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// Filter option bits under which the last-edit stamps stay as they are.
constexpr uint32_t NoLastEditFlags = 0x400 | 0x800 | 0x1000;
// Filter option bits under which a write adds no save entry.
constexpr uint32_t NoSaveEntryFlags = 0x400 | 0x1000;
constexpr size_t LastEditorLength = 30;
constexpr uint32_t AskChangeProjectID = 0x6102004A;
constexpr int AnswerYes = 6;

// The first four characters of the id as code page 1252 bytes; missing ones are 0.
std::array<uint8_t, 4> ProjectIDBytes(const UnicodeString& ID) {
    std::array<uint8_t, 4> Bytes{};
    const std::u16string_view Head(ID.data(), std::min<size_t>(ID.size(), Bytes.size()));
    const std::string Converted = Platform::Utf16ToCp1252(Head);
    for (size_t Index = 0; Index < Bytes.size() && Index < Converted.size(); ++Index)
        Bytes[Index] = static_cast<uint8_t>(Converted[Index]);
    return Bytes;
}

// The text of a string-object property of an entry.
UnicodeString ItemText(IVAQPropertyManager* Item, std::u16string_view Name) {
    IVAQClass* Value = Item->GetPropValue<IVAQClass*>(Name);
    auto* Text = Value != nullptr ? dynamic_cast<TBBaseStringIntf*>(Value) : nullptr;
    return Text != nullptr ? Text->GetText() : UnicodeString();
}

// The four segments of a stream name "3@2.1.0"; false when the name holds no "@".
bool SplitStreamName(const UnicodeString& Name, std::array<UnicodeString, 4>& Segments) {
    const size_t At = Name.find(u'@');
    if (At == UnicodeString::npos)
        return false;
    Segments = {};
    Segments[3] = Name.substr(0, At);
    size_t Start = At + 1;
    for (int Segment = 2; Segment >= 1; --Segment) {
        const size_t Dot = Name.find(u'.', Start);
        if (Dot == UnicodeString::npos) {
            Segments[Segment] = Name.substr(Start);
            return true;
        }
        Segments[Segment] = Name.substr(Start, Dot - Start);
        Start = Dot + 1;
    }
    Segments[0] = Name.substr(Start);
    return true;
}

UnicodeString JoinStreamName(const std::array<UnicodeString, 4>& Segments) {
    return Segments[3] + u"@" + Segments[2] + u"." + Segments[1] + u"." + Segments[0];
}

// Collects the stream names of a register, so that they are renamed outside its lock.
class TStreamNameCollector : public IValueLister {
public:
    bool ListValue(IRegisteredValue* Value) override {
        if (auto* Name = dynamic_cast<IStreamNameID*>(Value))
            Names.push_back(Name);
        return true;
    }
    std::vector<IStreamNameID*> Names;
};

} // namespace

// ---- id numbers

uint32_t TPXProject::GetProjectIDRaw() {
    const auto Bytes = ProjectIDBytes(GetPropText(u"ProjectID", nullptr, u""));
    return uint32_t{Bytes[0]} | (uint32_t{Bytes[1]} << 8) | (uint32_t{Bytes[2]} << 16) | (uint32_t{Bytes[3]} << 24);
}

uint32_t TPXProject::GetProjectIDNumber() {
    const auto Bytes = ProjectIDBytes(GetPropText(u"ProjectID", nullptr, u""));
    return (uint32_t{Bytes[0]} << 24) | (uint32_t{Bytes[1]} << 16) | (uint32_t{Bytes[2]} << 8) | uint32_t{Bytes[3]};
}

// ---- changing the id

void TPXProject::ProjectIDBeforeChange(IVAQProperty*, const TVAQPropertyData& OldValue,
                                       const TVAQPropertyData& NewValue, int32_t Event) {
    if (Event != tevBeforeChange)
        return;
    const UnicodeString OldID = OldValue.AsString();
    const UnicodeString NewID = NewValue.AsString();
    if (OldID.empty() || NewID == OldID)
        return;
    bool HasStreams = false;
    for (uint32_t Index = 0; Index < FAllDevices.Size() && !HasStreams; ++Index) {
        IBlockObject* Element = FAllDevices.GetByIndex(Index);
        auto* Device = dynamic_cast<IBaseDevice*>(Element);
        auto* Lists = dynamic_cast<IDeviceObjectLists*>(Element);
        if (Device == nullptr || Lists == nullptr || Device->GetDeviceKind() != 7)
            continue;
        std::vector<IPXObject*> Streams;
        Lists->ListObjects(SelAES67Streams, Streams);
        HasStreams = !Streams.empty();
    }
    if (!HasStreams)
        return;
    if (Vaqinfo_ns::InfoFormatter().ShowMessageID(AskChangeProjectID, u"YN") == AnswerYes)
        return;
    // Refused: the value to be written becomes the one the property holds, so it keeps it. The
    // property hands its own working copy of the new value to this handler.
    const_cast<TVAQPropertyData&>(NewValue).Assign(OldValue, true);
}

void TPXProject::ProjectIDAfterChange(IVAQProperty*, const TVAQPropertyData& OldValue, const TVAQPropertyData& NewValue,
                                      int32_t Event) {
    if (Event != tevAfterChange)
        return;
    const UnicodeString OldID = OldValue.AsString();
    const UnicodeString NewID = NewValue.AsString();
    for (uint32_t Index = 0; Index < FAllDevices.Size(); ++Index) {
        auto* Properties = dynamic_cast<IVAQPropertyManager*>(FAllDevices.GetByIndex(Index));
        if (Properties != nullptr && Properties->HasProperty(u"ProjectID", false))
            Properties->SetPropValue(u"ProjectID", NewID);
    }
    ReplaceInStreamNames(OldID, NewID, 0);
}

bool TPXProject::ReplaceInStreamNames(const UnicodeString& OldText, const UnicodeString& NewText, int32_t Segment) {
    if (Segment < 0 || Segment > 3)
        return false;
    TStreamNameCollector Collector;
    FStreamNames.List(Collector);
    bool Result = false;
    for (IStreamNameID* Name : Collector.Names) {
        const UnicodeString Text = Name->GetStreamText();
        std::array<UnicodeString, 4> Segments;
        if (!SplitStreamName(Text, Segments))
            continue;
        Segments[Segment] = OldText;
        const UnicodeString OldForm = JoinStreamName(Segments);
        if (Text != OldForm)
            continue;
        Segments[Segment] = NewText;
        Result = Name->SetStreamText(JoinStreamName(Segments)) != 0;
    }
    return Result;
}

// ---- last edit

void TPXProject::UpdateLastEdit() {
    Vaqapp::IVAQProgramFacts& Facts = Vaqapp::ProgramFacts();
    UnicodeString Editor = Facts.DisplayName();
    if (const size_t Comma = Editor.find(u','); Comma != UnicodeString::npos)
        Editor.resize(Comma);
    if (Editor.empty())
        Editor = Facts.UserName();
    if (Editor.empty())
        Editor = u"(unknown)";
    if (Editor.size() > LastEditorLength)
        Editor.resize(LastEditorLength);
    SetPropValue(u"LastEditor", Editor);
    SetPropValue(u"LastChange", static_cast<uint32_t>(PXModelNow()));
}

// ---- diary

void TPXProject::RecordSaveInHistory() {
    const uint32_t Version = PXProgramVersion();
    THistoryItem* Last = nullptr;
    if (const uint32_t Count = FHistory->Size(); Count > 0)
        Last = dynamic_cast<THistoryItem*>(FHistory->GetByIndex(Count - 1));

    UnicodeString Text;
    FUndo.GetHistoryText(Text, static_cast<time_t>(FLastSaveTime));
    if (!Text.empty())
        Text = u"Recorded edit operations:\r\n\r\n" + Text + u"\n\n";
    FLastSaveTime = static_cast<uint32_t>(PXModelNow());
    const UnicodeString FileName = FOwner != nullptr ? FOwner->GetProjectFileName() : UnicodeString();
    Text += Platform::Format(u"Saved with Plexor V%d.%d.%d.%d as '%s'", static_cast<int>(Version >> 24),
                             static_cast<int>((Version >> 16) & 0xFF), static_cast<int>((Version >> 8) & 0xFF),
                             static_cast<int>(Version & 0xFF), FileName);

    THistoryItem* Item = Last;
    if (Item == nullptr || ItemText(Item, u"Message") != Text)
        Item = FHistory->AddEntry();
    if (Item == nullptr)
        return;
    Item->SetPropValue(u"Hidden", uint8_t{1});
    Item->SetPropValue(u"PXVersion", Version);
    Item->SetPropValue(u"Message", Text);
}

void TPXProject::BeforeIO(TBlockFilter* Filter) {
    TPXObject::BeforeIO(Filter);
    if (Filter == nullptr || Filter->GetState() != bfsWriting)
        return;
    const uint32_t Options = Filter->GetFlags();
    // Only a project file (a stream with its header) is a save: undo images and copies of the
    // root stream it without one, and stamping them would record the stamp's own undo image.
    if ((Options & bffNoStreamHeader) != 0)
        return;
    if ((FFlags & FlagRecordSave) != 0 && (Options & NoSaveEntryFlags) == 0)
        RecordSaveInHistory();
    if ((Options & NoLastEditFlags) == 0)
        UpdateLastEdit();
}

void TPXProject::AfterReadHook(TBlockFilter* Filter) {
    TPXObject::AfterReadHook(Filter);
    if (Filter == nullptr)
        return;
    const int32_t State = Filter->GetState();
    const uint32_t Options = Filter->GetFlags();
    if ((State == bfsReading || State == bfsWriting) && (Options & (NoLastEditFlags | bffNoStreamHeader)) == 0)
        UpdateLastEdit();
}

// ---- change notification

void TPXProject::NotifyChangeCtrl(int32_t Code, intptr_t Param) {
    // The extra data keeps no file manager yet, so the refresh codes need nothing more here.
    Vaqapp::IVAQApp* App = GetProcessVAQApp();
    if (App == nullptr || FOwner == nullptr || FOwner->IsOpenInProgress())
        return;
    SendMessage(App->GetHandle(), WM_PXCHANGECTRL, static_cast<WPARAM>(Code), static_cast<LPARAM>(Param));
}

void TPXProject::NotifyIDChange(int32_t Code, void* Object) {
    if (FTearingDown || !Platform::IsMainThread())
        return;
    NotifyChangeCtrl(Code, reinterpret_cast<intptr_t>(Object));
}

} // namespace Pxd_ns
