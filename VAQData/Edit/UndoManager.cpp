// The undo manager: edit operations, saved-object records with images, rollback, history texts.
#include "VAQData/Edit/UndoManager.h"

#include "Platform/Exception.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <cstdio>

namespace Bo_ns {

namespace {

constexpr uint32_t LogUndoError = 0x10000001;
constexpr uint32_t LogUndoInfo = 0x10000004;
constexpr uint32_t LogUndoDebug = 0x10000005;

// The block ID that every record's id path carries.
constexpr uint32_t RecordUIDBlockID = 0xBEEF;
// Characters of the buffer through which a record reads the object's full name.
constexpr int FullNameChars = 8192;

// Images are written and read on the calling thread, strings in their wide form so that no
// character is lost, without stream header.
constexpr uint32_t ImageFlags = bffNoStreamHeader | bffWideStrings | bffNoJobs;

const char16_t NoUndoErrorText[] = u"no undo error";

// The object's data as a binary32 block: its values, its named children and the elements of its
// vectors, so that a read brings back inserted and deleted elements too.
class TUndoImage : public TUndoData {
public:
    explicit TUndoImage(IBlockObject* Object) {
        TBinaryFilter32 Filter(&FStream, ImageFlags, nullptr);
        if (Filter.Write(u"BO", Object) >= bfrFirstError)
            throw Platform::Exception(Platform::Format(u"The undo image of object %s could not be written: %s",
                                                       Object->GetClassName(), WorstMessage(Filter)));
    }
    uint32_t GetSize() const override { return static_cast<uint32_t>(FStream.Size()); }

    // Writes the image back into the object; throws when the image cannot be read.
    void Restore(IBlockObject* Object) {
        TBinaryFilter32 Filter(&FStream, ImageFlags, nullptr);
        if (Filter.Read(u"BO", Object, false) >= bfrFirstError)
            throw Platform::Exception(Platform::Format(u"The undo image of object %s could not be read back: %s",
                                                       Object->GetClassName(), WorstMessage(Filter)));
    }

private:
    static UnicodeString WorstMessage(TBlockFilter& Filter) {
        TBlockMsg* Message = Filter.GetWorstMessage();
        return Message != nullptr ? Message->GetMessageText() : UnicodeString();
    }

    Platform::TMemoryStream FStream;
};

UnicodeString FullNameOf(IBlockObject* Object) {
    std::vector<char16_t> Buffer(FullNameChars, u'\0');
    char16_t* Text = Buffer.data();
    int Count = FullNameChars;
    Object->GetFullUniqueName(&Text, &Count);
    return UnicodeString(Buffer.data(), static_cast<size_t>(Text - Buffer.data()));
}

// The calendar time as the C library's wide ctime text: "Www Mmm dd hh:mm:ss yyyy" and a line
// break, in local time, with English names whatever the locale.
UnicodeString CTimeText(time_t Time) {
    static const char* const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    struct tm Parts {};
    if (localtime_r(&Time, &Parts) == nullptr)
        return UnicodeString(u"\n");
    char Text[64];
    std::snprintf(Text, sizeof Text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", Days[Parts.tm_wday % 7],
                  Months[Parts.tm_mon % 12], Parts.tm_mday, Parts.tm_hour, Parts.tm_min, Parts.tm_sec,
                  1900 + Parts.tm_year);
    return UnicodeString::FromAnsi(Text);
}

void FillPath(IBlockObject* Object, TUID& Path) {
    Object->FillUID(&Path);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TUndoObject and TUndoStep

TUndoObject::TUndoObject(const UnicodeString& FullName, const UnicodeString& Description, int32_t Depth)
    : FullName(FullName), Description(Description), UID(nullptr, RecordUIDBlockID), Depth(Depth) {}

TUndoStep::TUndoStep() : Time(time(nullptr)) {}

TUndoStep::~TUndoStep() {
    for (TUndoObject* Record : SavedObjects)
        delete Record;
}

uint32_t TUndoStep::CountSaved(IBlockObject* Object) {
    if (Object == nullptr)
        return 0;
    TUID Path;
    FillPath(Object, Path);
    uint32_t Count = 0;
    for (TUndoObject* Record : SavedObjects)
        if (Record->UID == Path)
            ++Count;
    return Count;
}

uint32_t TUndoStep::CountRelated(IBlockObject* Object) {
    if (Object == nullptr)
        return 0;
    TUID Path;
    FillPath(Object, Path);
    uint32_t Count = 0;
    for (TUndoObject* Record : SavedObjects)
        if (Record->UID.IsPrefixOf(&Path) || Path.IsPrefixOf(&Record->UID))
            ++Count;
    return Count;
}

// ---------------------------------------------------------------------------------------------
// TUndoManager

TUndoManager::TUndoManager(IBlockObject* Owner) : FOwner(Owner) {}

TUndoManager::~TUndoManager() {
    try {
        DeleteHistory();
    } catch (...) {
        // A notify handler that throws must not end the process in a destructor.
    }
    for (TUndoStep* Step : FHistory)
        delete Step;
}

void TUndoManager::Notify(const UnicodeString& Text, uint16_t Code) {
    if (FOnNotify)
        FOnNotify(this, Text, Code);
}

void TUndoManager::BeginEdit() {
    if (FCurrent == nullptr) {
        FClock = Vaqinfo_ns::InfoFormatter().GetTimeStamp();
        auto Step = std::make_unique<TUndoStep>();
        FHistory.push_back(Step.get());
        FCurrent = Step.release();
    }
    ++FCurrent->Nesting;
    Vaqinfo_ns::InfoFormatter().Print(LogUndoInfo, u"Starting new edit operation (Recursion: %d)", FCurrent->Nesting);
}

void TUndoManager::DescribeCurrent(const UnicodeString& Description) {
    if (FCurrent != nullptr && FCurrent->Description.empty())
        FCurrent->Description = Description;
}

void TUndoManager::SaveObject(IBlockObject* Object, const UnicodeString& Action, const UnicodeString& PropertyName,
                              const UnicodeString& PropertyValue) {
    if (Object == nullptr || FCurrent == nullptr)
        return;
    UnicodeString Description = Action;
    if (auto* Edit = dynamic_cast<IVAQEditObject*>(Object))
        Description += u" '" + Edit->GetLabel() + u"'";
    if (!PropertyName.empty() && !PropertyValue.empty())
        Description += Platform::Format(u".'%s'='%s'", PropertyName, PropertyValue);
    const UnicodeString FullName = FullNameOf(Object);
    Vaqinfo_ns::InfoFormatter().Print(LogUndoDebug, u"Saving object %s (%s)", FullName, Description);

    auto Record = std::make_unique<TUndoObject>(FullName, Description, FCurrent->Nesting);
    FillPath(Object, Record->UID);
    // Only the first registration of an object in a step takes an image; an image of an ancestor
    // taken earlier in the step already holds the object's state.
    bool Imaged = false;
    for (TUndoObject* Saved : FCurrent->SavedObjects) {
        if (Saved->Data && Saved->UID.IsPrefixOf(&Record->UID)) {
            Imaged = true;
            break;
        }
    }
    if (!Imaged) {
        Record->Data = std::make_unique<TUndoImage>(Object);
        FCurrent->Bytes += static_cast<int32_t>(Record->Data->GetSize());
    }
    FCurrent->SavedObjects.push_back(Record.get());
    Record.release();
}

void TUndoManager::DiscardLastObject() {
    if (FCurrent == nullptr || FCurrent->SavedObjects.empty())
        return;
    TUndoObject* Record = FCurrent->SavedObjects.back();
    if (Record->Depth != FCurrent->Nesting)
        return;
    Vaqinfo_ns::InfoFormatter().Print(LogUndoDebug, u"Discarded Saved object %s", Record->FullName);
    FCurrent->SavedObjects.pop_back();
    if (Record->Data)
        FCurrent->Bytes -= static_cast<int32_t>(Record->Data->GetSize());
    delete Record;
}

void TUndoManager::EndEdit(const UnicodeString& Name) {
    if (FCurrent == nullptr)
        return;
    TUndoStep* Step = FCurrent;
    --Step->Nesting;
    Vaqinfo_ns::InfoFormatter().Print(LogUndoInfo, u"Finished edit operation \"%s\" (recursion: %d)", Name,
                                      Step->Nesting);
    if (Step->Nesting > 0)
        return;
    Step->Name = Name;
    FClock = Vaqinfo_ns::InfoFormatter().GetTimeStamp() - FClock;
    FTotalBytes += Step->Bytes;
    Vaqinfo_ns::InfoFormatter().Print(LogUndoInfo,
                                      u"Finished edit operation \"%s\" (recursion: %d), (saved %d Objects in %d ms, "
                                      u"consuming %d bytes of memory), Undo Total Memory: %d bytes",
                                      Name, 0, static_cast<int32_t>(Step->SavedObjects.size()),
                                      static_cast<int32_t>(FClock), Step->Bytes, FTotalBytes);
    const bool Discarded = Step->SavedObjects.empty();
    if (Discarded) {
        FTotalBytes -= Step->Bytes;
        Vaqinfo_ns::InfoFormatter().Print(LogUndoInfo, u"Undo did nothing record. discarding last step");
        if (!FHistory.empty() && FHistory.back() == Step)
            FHistory.pop_back();
        delete Step;
    }
    FCurrent = nullptr;
    Notify(u"Undo Step completed", Discarded ? uncStepDiscarded : uncStepCompleted);
}

void TUndoManager::AddBeforeUndoListener(std::weak_ptr<std::function<void()>> Listener) {
    std::erase_if(FBeforeUndo, [](const std::weak_ptr<std::function<void()>>& Entry) { return Entry.expired(); });
    const std::shared_ptr<std::function<void()>> Added = Listener.lock();
    if (Added == nullptr)
        return;
    for (const std::weak_ptr<std::function<void()>>& Entry : FBeforeUndo)
        if (Entry.lock() == Added)
            return;
    FBeforeUndo.push_back(std::move(Listener));
}

bool TUndoManager::Undo() {
    // Whoever reads the project in the background stops first (a copy: a listener may add another).
    const auto Listeners = FBeforeUndo;
    for (const std::weak_ptr<std::function<void()>>& Entry : Listeners)
        if (const std::shared_ptr<std::function<void()>> Listener = Entry.lock(); Listener != nullptr && *Listener)
            (*Listener)();
    TUndoStep* Step = FHistory.empty() ? nullptr : FHistory.back();
    const UnicodeString Name = Step != nullptr ? Step->Name : UnicodeString(u"No UndoStep found");
    if (FCurrent != nullptr) {
        // The newest step is still being recorded: rolling it back here would leave the open
        // operation with a deleted step.
        FLastError = NoUndoErrorText;
        Notify(Name, uncUndoStarts);
        FLastError = u"Undo is not possible while an edit operation is open";
        Notify(FLastError + u"/" + Name, uncUndoFailed);
        return false;
    }
    return UndoStep(Step, Name, uncUndoStarts, true);
}

bool TUndoManager::UndoCurrent(const UnicodeString& Name) {
    TUndoStep* Step = FCurrent;
    FCurrent = nullptr;
    return UndoStep(Step, Name, uncUndoCurrentStarts, false);
}

bool TUndoManager::UndoStep(TUndoStep* Step, const UnicodeString& Name, uint16_t Code, bool Counted) {
    const int64_t Started = Vaqinfo_ns::InfoFormatter().GetTimeStamp();
    bool Success = false;
    FLastError = NoUndoErrorText;
    try {
        Notify(Name, Code);
        if (Step == nullptr) {
            FLastError = u"Invalid UndoStep";
        } else {
            const int32_t StepBytes = Step->Bytes;
            const int32_t Records = static_cast<int32_t>(Step->SavedObjects.size());
            // The step leaves the history before anything can fail, so that no path keeps it
            // after it is deleted.
            if (!FHistory.empty() && FHistory.back() == Step)
                FHistory.pop_back();
            if (Counted)
                FTotalBytes -= Step->Bytes;
            std::unique_ptr<TUndoStep> Owned(Step);
            UnicodeString Failure;
            Rollback(Step, Failure);
            const int32_t Restored = Records - static_cast<int32_t>(Step->SavedObjects.size());
            Vaqinfo_ns::InfoFormatter().Print(
                LogUndoInfo,
                u"Finished UNDO operation \"%s\", (restored %d Objects in %d ms, freed %d bytes of memory), Undo Total "
                u"Memory: %d bytes",
                Step->Name, Restored, static_cast<int32_t>(Vaqinfo_ns::InfoFormatter().GetTimeStamp() - Started),
                StepBytes, FTotalBytes);
            Owned.reset();
            if (Failure.empty()) {
                if (FOnRestore)
                    FOnRestore(this, UnicodeString(), 0);
                Success = true;
            } else {
                FLastError = Failure;
            }
        }
    } catch (const Platform::Exception& E) {
        FLastError = E.Message();
        Success = false;
    } catch (...) {
        FLastError = u"Unknown Undo Exception";
        Success = false;
    }
    if (Success)
        Notify(Name, uncUndoSucceeded);
    else
        Notify(FLastError + u"/" + Name, uncUndoFailed);
    return Success;
}

IBlockObject* TUndoManager::FindSavedObject(TUndoObject& Record) {
    const std::deque<unsigned int> IDs = Record.UID.Snapshot();
    if (IDs.empty())
        return nullptr;
    if (FOwner != nullptr && FOwner->GetID() == IDs.front()) {
        if (IBlockObject* Found = FOwner->GetByUID(&Record.UID))
            return Found;
    }
    return IBlockObject::GetObjectByUID(&Record.UID);
}

void TUndoManager::Rollback(TUndoStep* Step, UnicodeString& Failure) {
    Vaqinfo_ns::InfoFormatter().Print(LogUndoDebug, u"Starting rollback of edit operation\"%s\"", Step->Name);
    while (!Step->SavedObjects.empty()) {
        TUndoObject* Record = Step->SavedObjects.back();
        if (auto* Image = dynamic_cast<TUndoImage*>(Record->Data.get())) {
            try {
                IBlockObject* Object = FindSavedObject(*Record);
                if (Object == nullptr)
                    throw Platform::Exception(
                        Platform::Format(u"Object %s with UID %s not found", Record->FullName, Record->UID.ToString()));
                Image->Restore(Object);
            } catch (const Platform::Exception& E) {
                Failure = u"UNDO: Restore FAILED! " + E.Message();
            } catch (...) {
                Failure = u"UNDO: Restore FAILED! Unknown Undo Exception";
            }
            if (!Failure.empty()) {
                Vaqinfo_ns::InfoFormatter().Print(LogUndoError, u"UNDO: Restore FAILED!");
                break;
            }
        }
        Step->SavedObjects.pop_back();
        if (Record->Data)
            Step->Bytes -= static_cast<int32_t>(Record->Data->GetSize());
        delete Record;
    }
    Vaqinfo_ns::InfoFormatter().Print(LogUndoDebug, u"Finished rollback of edit operation\"%s\"", Step->Name);
}

void TUndoManager::DeleteHistory() {
    if (FHistory.empty())
        return;
    Notify(u"Delete Undo History", uncDeleteStarts);
    // Every level of an open operation is closed, so that no operation keeps a deleted step.
    while (FCurrent != nullptr)
        EndEdit(UnicodeString());
    while (!FHistory.empty()) {
        TUndoStep* Step = FHistory.front();
        FHistory.pop_front();
        delete Step;
    }
    FTotalBytes = 0;
    Notify(u"Delete Undo History", uncDeleteFinished);
}

void TUndoManager::ListHistory(std::vector<TUndoHistoryLine>& List, time_t Since) {
    List.clear();
    for (TUndoStep* Step : FHistory) {
        if (Step->Time < Since)
            continue;
        List.push_back({Platform::Format(u"%s %s (%d Objects, %d bytes)", CTimeText(Step->Time), Step->Name,
                                         static_cast<int32_t>(Step->SavedObjects.size()), Step->Bytes),
                        Step});
    }
}

void TUndoManager::GetHistoryText(UnicodeString& Text, time_t Since) {
    for (TUndoStep* Step : FHistory) {
        if (Step->Time < Since)
            continue;
        Text += Platform::Format(u"%s %s: (%d Objects, %d bytes)\r\n", CTimeText(Step->Time), Step->Name,
                                 static_cast<int32_t>(Step->SavedObjects.size()), Step->Bytes);
    }
}

IUndoStep* TUndoManager::GetLastStep() {
    return FHistory.empty() ? nullptr : FHistory.back();
}

UnicodeString TUndoManager::GetStatusText() {
    return Platform::Format(u"Undo: %d Steps, %dK memory used", static_cast<int32_t>(FHistory.size()),
                            static_cast<int32_t>(static_cast<uint32_t>(FTotalBytes) >> 10));
}

void TUndoManager::SetOnNotify(TUndoNotifyEvent Handler) {
    FOnNotify = std::move(Handler);
}

void TUndoManager::SetOnRestore(TUndoNotifyEvent Handler) {
    FOnRestore = std::move(Handler);
}

uint32_t TUndoManager::CountSavedInCurrent(IBlockObject* Object) {
    return FCurrent != nullptr ? FCurrent->CountSaved(Object) : 0;
}

uint32_t TUndoManager::CountSavedObjects(bool All) {
    if (!All)
        return FCurrent != nullptr ? static_cast<uint32_t>(FCurrent->SavedObjects.size()) : 0;
    uint32_t Count = 0;
    for (TUndoStep* Step : FHistory)
        Count += static_cast<uint32_t>(Step->SavedObjects.size());
    return Count;
}

} // namespace Bo_ns
