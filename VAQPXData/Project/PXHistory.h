// The project diary: TPXHistory, the project's list "History" (block ID 11) of THistoryItem entries, each with its time
// stamp, user, message, program version and flags.
#pragma once

#include "VAQPXData/Base/PXObjectVec.h"

#include <cstdint>

namespace Pxd_ns {

class IHistoryItem {
public:
    virtual IPXObject* AsPXObject() = 0;

protected:
    ~IHistoryItem() = default;
};

class IPXHistory {
public:
    // The project's "UserNote", or an empty text without a project.
    virtual UnicodeString GetUserNote() = 0;
    // True when the note was set.
    virtual bool SetUserNote(const UnicodeString& Note) = 0;
    // Writes a pending note as a visible entry and empties it; false when there is none.
    virtual bool CommitUserNote() = 0;
    virtual IPXObjectVec* AsPXObjectVec() = 0;

protected:
    ~IPXHistory() = default;
};

// One diary entry. A new entry (added to its list) stamps itself with the model's local time and
// the user's display name.
class THistoryItem : public TPXObject, public IHistoryItem {
public:
    static constexpr const char* ClassName = "Pxd_ns::THistoryItem";
    // Flag bits of the entry.
    static constexpr uint8_t FlagHidden = 0x01;
    static constexpr uint8_t FlagOpen = 0x02;

    explicit THistoryItem(Bo_ns::IBlockObject* Parent);
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"ProjectDiary"; }
    // Hidden entries are not searched.
    bool ListSearchProps(Bo_ns::TObjectsList& List) override;
    // The new-element hook: stamps time and user.
    void AfterAdd() override;
    IPXObject* AsPXObject() override { return this; }

    void Stamp();
    // The stored "TimeStamp", the 14 digits "yyyymmddhhnnss" (its text shows them as a date and time).
    UnicodeString GetTimeStamp();
    uint8_t GetFlags() const noexcept { return FFlags; }
    uint32_t GetVersion() const noexcept { return FVersion; }

private:
    uint8_t FFlags = 0;
    uint32_t FVersion = 0;
};

class TPXHistory : public TPXObjectVec, public IPXHistory {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXHistory";
    TPXHistory(Bo_ns::IBlockObject* Parent, uint32_t ID = 11);

    UnicodeString GetUserNote() override;
    bool SetUserNote(const UnicodeString& Note) override;
    bool CommitUserNote() override;
    IPXObjectVec* AsPXObjectVec() override { return this; }

    // Appends an entry with a free ID (one above the highest) and answers it.
    THistoryItem* AddEntry();
};

// The user name of a new entry: the display name of the signed-in user, else the environment's
// "USERNAME", else "NO User".
UnicodeString HistoryUserName();
// The program version as one number, a byte per part, the most significant first.
uint32_t PXProgramVersion();

} // namespace Pxd_ns
