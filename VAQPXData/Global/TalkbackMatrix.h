// TTalkbackMatrix: the talkback members and the square table of their connection entries.
#pragma once

#include "VAQData/Containers/ContainerInstances.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/GlobalIntf.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace Pxd_ns {

class IKey;
class TTalkbackMember;

inline constexpr Bo_ns::TVAQClassID ClassID_TTalkbackMatrix{
    0x8E62B967, 0xD0E0, 0x4751, {0xAF, 0x8A, 0xB3, 0x6D, 0x35, 0x12, 0x22, 0x38}};

// The talkback system's child 3. Members (child 2, "&Members") in matrix order and one row of entry bytes per member
// (child 3, "&Entries"): row r, column c is the connection from member r to member c. With n members the table is
// n rows of n entries after every operation and after every read (a table read otherwise is padded with 0 or cut,
// and logged). Keys are the project's keys with the function "TB"; they name members by number in "TBSrc" and
// "TBDest".
class TTalkbackMatrix : public TPXObject, public ITalkbackMatrix {
public:
    static constexpr const char* ClassName = "Pxd_ns::TTalkbackMatrix";
    static constexpr uint32_t MembersID = 2;
    static constexpr uint32_t EntriesID = 3;
    static constexpr uint8_t StateMask = 0x3F;
    static constexpr uint8_t ListBit = 0x40;
    static constexpr uint8_t PriorityBit = 0x80;

    // The rows: byte vectors, one per member.
    class TEntries : public Bo_ns::TBOVector<Bo_ns::TBVVector<unsigned char>, 0, 0> {
    public:
        TEntries(Bo_ns::IBlockObject* Parent, uint32_t ID) : TBOVector(Parent, ID, u"Row") {}
        Bo_ns::TBVVector<unsigned char>* Row(uint32_t Index) { return Index < Size() ? (*this)[Index] : nullptr; }
    };

    explicit TTalkbackMatrix(Bo_ns::IBlockObject* Parent, uint32_t ID = 3);
    ~TTalkbackMatrix() override;

    // No "Values"; "&Members" then "&Entries" unless the filter streams values only.
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Talkback"; }
    UnicodeString GetDisplayName() override { return u"Talkback"; }

    // ---- ITalkbackMatrix
    IPXObject* AsPXObject() override { return this; }
    Bo_ns::IBOBaseVector* GetMembers() override { return &FMembers; }
    void SyncKeyConnections() override;
    uint8_t GetEntry(uint32_t Row, uint32_t Column) override;
    void ToggleConnection(uint32_t Row, uint32_t Column) override;
    void TogglePriority(uint32_t Row, uint32_t Column) override;
    void ToggleListEntry(uint32_t Row, uint32_t Column) override;
    void ClearListRow(uint32_t Row) override;
    void SetListRow(uint32_t Row) override;
    void ListKeyConnectionsRow(uint32_t Row) override;
    void ImportMatrix(ITalkbackMatrix* Other, UnicodeString& Report) override;

    TPXObjectVec& GetMemberList() noexcept { return FMembers; }
    TEntries& GetEntries() noexcept { return FEntries; }
    TTalkbackMember* GetMember(uint32_t Index);
    // The member with the number, or null.
    TTalkbackMember* FindMember(uint32_t Number);
    // The talkback system's matrix device, or null.
    IBaseDevice* GetMatrixDevice();

    // ---- the members' bookkeeping
    // A row and a column of 0 at the index (the new member's place).
    void InsertMemberEntries(uint32_t Index);
    // The row and the column of the index go.
    void RemoveMemberEntries(uint32_t Index);
    // Every talkback key whose "TBSrc" (or "TBDest") is the number names no member there.
    void ClearKeysNaming(uint32_t Number);
    // Every mixer of the project whose "TalkbackMemberID" is the number names no member.
    void ClearMixersNaming(uint32_t Number);
    // n rows of n entries for n members: rows padded with 0 or cut, missing rows added, extra rows dropped. Logs once
    // when anything changed; answers whether it did.
    bool MakeSquare();

private:
    // The entry's row, or null with the range logged (no step, nothing changed).
    Bo_ns::TBVVector<unsigned char>* EntryRow(uint32_t Row, uint32_t Column);
    // Records one undo step on the entries and sets the entry.
    void ChangeEntry(Bo_ns::TBVVector<unsigned char>& Row, uint32_t Column, uint8_t Value, const char16_t* Action,
                     const char16_t* Text);
    // Calls Visit(key, source number, destination number) for every project key with the function "TB".
    template <class F>
    void ForTalkbackKeys(F&& Visit);
    // The project's keys, or null.
    Bo_ns::IBOBaseVector* ProjectKeys();
    // Repairs member numbers read twice or outside 1-254: such a member takes the lowest free number (logged).
    void RepairMemberNumbers();

    TPXObjectVec FMembers;
    TEntries FEntries;
};

// The number a value holds: that of an item-id reference, else the plain number.
uint32_t TalkbackValueNumber(const Bo_ns::TVAQPropertyData& Value);
// The number a talkback key names in the property ("TBSrc", "TBDest"); 0 when none.
uint32_t TalkbackKeyMember(IKey& Key, std::u16string_view Property);

} // namespace Pxd_ns
