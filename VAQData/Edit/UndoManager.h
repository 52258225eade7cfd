// The undo manager of a project: edit operations grouped into undo steps that hold images of the objects they change.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Identifiers/UID.h"

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Bo_ns {

class IBlockObject;
class IUndoManager;

// What an undo record carries besides the object's identity; deleted with the record.
class TUndoData {
public:
    virtual ~TUndoData() = default;
    // Bytes that the data keeps in memory.
    virtual uint32_t GetSize() const = 0;
};

// One registration of an object with an edit operation. The first registration of an object in a
// step carries an image of the object's data (its block through the binary32 filter with wide
// strings, children and vector elements included); later ones carry none.
class TUndoObject {
public:
    TUndoObject(const UnicodeString& FullName, const UnicodeString& Description, int32_t Depth);
    TUndoObject(const TUndoObject&) = delete;
    TUndoObject& operator=(const TUndoObject&) = delete;

    UnicodeString FullName;
    UnicodeString Description;
    TUID UID;                        // its own block ID is 0xBEEF
    std::unique_ptr<TUndoData> Data; // the image, or null
    int32_t Depth;                   // nesting level of the operation when the record was made
};

// The records of one step in save order.
using TUnDoObjPts = std::deque<TUndoObject*>;

// What the editors ask of an undo step. Steps stay owned by their manager.
class IUndoStep {
public:
    // The number of records whose object has the same id path as the object (0 for null).
    virtual uint32_t CountSaved(IBlockObject* Object) = 0;
    // The number of records of the object, its ancestors and its descendants (0 for null).
    virtual uint32_t CountRelated(IBlockObject* Object) = 0;

protected:
    ~IUndoStep() = default;
};

// One edit operation: its records, name, bytes held, creation time and open nesting levels.
class TUndoStep final : public IUndoStep {
public:
    TUndoStep();
    ~TUndoStep();
    TUndoStep(const TUndoStep&) = delete;
    TUndoStep& operator=(const TUndoStep&) = delete;

    uint32_t CountSaved(IBlockObject* Object) override;
    uint32_t CountRelated(IBlockObject* Object) override;

    TUnDoObjPts SavedObjects; // owned
    UnicodeString Name;       // set when the operation ends
    int32_t Bytes = 0;        // bytes of the images the records hold
    time_t Time;              // calendar seconds of creation
    int32_t Nesting = 0;      // BeginEdit calls not yet matched by EndEdit

    // What the operation did, in the words of the one that opened it (may be empty).
    UnicodeString Description;
};

// The steps of the history, oldest first; owned by the manager.
using TUndoSteps = std::deque<TUndoStep*>;

// Receives (sender, text, code). The notify handler hears the codes below; the restore handler is
// called with an empty text and code 0 after every successful undo.
using TUndoNotifyEvent = std::function<void(IUndoManager* Sender, const UnicodeString& Text, uint16_t Code)>;

// Notification codes.
enum : uint16_t {
    uncStepCompleted = 1,     // an operation ended and its step was kept
    uncStepDiscarded = 2,     // an operation ended without records; its step was dropped
    uncUndoStarts = 3,        // Undo starts
    uncUndoCurrentStarts = 4, // UndoCurrent starts
    uncUndoSucceeded = 5,
    uncUndoFailed = 6,
    uncDeleteStarts = 7,
    uncDeleteFinished = 8,
};

// One line of ListHistory: the text and the step it stands for.
struct TUndoHistoryLine {
    UnicodeString Text;
    IUndoStep* Step = nullptr;
};

class IUndoManager {
public:
    // Closes an open operation first (every level), then deletes every step.
    virtual void DeleteHistory() = 0;
    // Opens an edit operation or one more nesting level of the open one.
    virtual void BeginEdit() = 0;
    // Registers an object with the open operation before it changes; nothing for a null object or
    // without an open operation.
    virtual void SaveObject(IBlockObject* Object, const UnicodeString& Action, const UnicodeString& PropertyName,
                            const UnicodeString& PropertyValue) = 0;
    // Forgets the newest record of the open operation when it was made at the present level.
    virtual void DiscardLastObject() = 0;
    // Takes the open operation's step and rolls it back; whether it succeeded.
    virtual bool UndoCurrent(const UnicodeString& Name) = 0;
    // Closes one nesting level; closing the outermost ends the operation under the name.
    virtual void EndEdit(const UnicodeString& Name) = 0;
    // Describes the open operation unless it already has a description; nothing without an open operation.
    virtual void DescribeCurrent(const UnicodeString& Description) {}
    // Rolls the newest step back; whether it succeeded. Fails while an operation is open.
    virtual bool Undo() = 0;
    // The steps created at or after Since, oldest first, one line each (the list is replaced).
    virtual void ListHistory(std::vector<TUndoHistoryLine>& List, time_t Since) = 0;
    // Appends one line per step created at or after Since, oldest first.
    virtual void GetHistoryText(UnicodeString& Text, time_t Since) = 0;
    // The newest step, or null.
    virtual IUndoStep* GetLastStep() = 0;
    virtual UnicodeString GetStatusText() = 0;
    virtual void SetOnNotify(TUndoNotifyEvent Handler) = 0;
    virtual void SetOnRestore(TUndoNotifyEvent Handler) = 0;
    // The open step's CountSaved for the object; 0 without an open operation.
    virtual uint32_t CountSavedInCurrent(IBlockObject* Object) = 0;
    // The records of the open step, or with All those of every step of the history.
    virtual uint32_t CountSavedObjects(bool All) = 0;
    virtual bool IsIdle() = 0;
    virtual UnicodeString GetLastError() = 0;
    // Called on the editing thread before an undo changes anything, in the order added; a listener that is gone is
    // skipped and forgotten, one added twice is called once.
    virtual void AddBeforeUndoListener(std::weak_ptr<std::function<void()>> Listener) {}
    virtual ~IUndoManager() = default;
};

// The undo manager of one project, made with the project's root object. Used from the thread that
// edits the project; it takes no lock.
class TUndoManager : public IUndoManager {
public:
    explicit TUndoManager(IBlockObject* Owner);
    // Runs DeleteHistory, so a still-set notify handler hears codes 7 and 8.
    ~TUndoManager() override;
    TUndoManager(const TUndoManager&) = delete;
    TUndoManager& operator=(const TUndoManager&) = delete;

    void DeleteHistory() override;
    void BeginEdit() override;
    void SaveObject(IBlockObject* Object, const UnicodeString& Action, const UnicodeString& PropertyName,
                    const UnicodeString& PropertyValue) override;
    void DiscardLastObject() override;
    bool UndoCurrent(const UnicodeString& Name) override;
    void EndEdit(const UnicodeString& Name) override;
    void DescribeCurrent(const UnicodeString& Description) override;
    bool Undo() override;
    void ListHistory(std::vector<TUndoHistoryLine>& List, time_t Since) override;
    void GetHistoryText(UnicodeString& Text, time_t Since) override;
    IUndoStep* GetLastStep() override;
    // "Undo: %d Steps, %dK memory used" (whole kilobytes, rounded down).
    UnicodeString GetStatusText() override;
    void SetOnNotify(TUndoNotifyEvent Handler) override;
    void SetOnRestore(TUndoNotifyEvent Handler) override;
    uint32_t CountSavedInCurrent(IBlockObject* Object) override;
    uint32_t CountSavedObjects(bool All) override;
    bool IsIdle() override { return FCurrent == nullptr; }
    UnicodeString GetLastError() override { return FLastError; }
    void AddBeforeUndoListener(std::weak_ptr<std::function<void()>> Listener) override;

    // Sum of the bytes of the steps in the history.
    int32_t GetTotalBytes() const noexcept { return FTotalBytes; }
    IBlockObject* GetOwner() const noexcept { return FOwner; }

private:
    bool UndoStep(TUndoStep* Step, const UnicodeString& Name, uint16_t Code, bool Counted);
    // Restores the records newest first; a record that fails ends the walk and sets Failure.
    void Rollback(TUndoStep* Step, UnicodeString& Failure);
    IBlockObject* FindSavedObject(TUndoObject& Record);
    void Notify(const UnicodeString& Text, uint16_t Code);

    IBlockObject* FOwner; // not owned
    TUndoSteps FHistory;  // owned, oldest first
    TUndoStep* FCurrent = nullptr;
    int64_t FClock = 0; // start of the open operation, then its duration (ms)
    int32_t FTotalBytes = 0;
    UnicodeString FLastError;
    TUndoNotifyEvent FOnNotify;
    TUndoNotifyEvent FOnRestore;
    std::vector<std::weak_ptr<std::function<void()>>> FBeforeUndo;
};

} // namespace Bo_ns
