// The talkback matrix: its stream and repair after reading, the entry operations, the keys' connections and the
// import of another project's members.
#include "VAQPXData/Global/TalkbackMatrix.h"

#include "Platform/Format.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Global/TalkbackMember.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <set>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t MatrixRangeLog = 0x2001;
constexpr uint32_t MaxMemberNumber = 254;
constexpr const char16_t* TalkbackFunction = u"TB";
constexpr const char16_t* KeySourceName = u"TBSrc";
constexpr const char16_t* KeyDestName = u"TBDest";
constexpr const char16_t* MixerMemberName = u"TalkbackMemberID";

// The number a property holds; 0 when it has none.
uint32_t PropertyNumber(IPXObject& Object, std::u16string_view Name) {
    IVAQPropertyManager* Manager = Object.AsPropertyManager();
    TVAQPropertyData Value;
    return Manager != nullptr && Manager->GetPropData(Name, Value) ? TalkbackValueNumber(Value) : 0;
}

// Sets the property to no member.
void ClearMemberProperty(IPXObject& Object, std::u16string_view Name) {
    if (IVAQPropertyManager* Manager = Object.AsPropertyManager())
        Manager->SetPropValue<uint32_t>(Name, 0u);
}

uint8_t StateOf(uint8_t Entry) {
    return Entry & TTalkbackMatrix::StateMask;
}

uint8_t WithState(uint8_t Entry, uint8_t State) {
    return static_cast<uint8_t>((Entry & ~TTalkbackMatrix::StateMask) | State);
}

} // namespace

uint32_t TalkbackValueNumber(const TVAQPropertyData& Value) {
    if (auto* Class = Value.AsObject())
        if (auto* Reference = dynamic_cast<IItemIDRefBase*>(Class))
            return Reference->GetValue();
    return Value.AsUInt32();
}

uint32_t TalkbackKeyMember(IKey& Key, std::u16string_view Property) {
    IPXObject* Object = Key.AsPXObject();
    return Object != nullptr ? PropertyNumber(*Object, Property) : 0;
}

TTalkbackMatrix::TTalkbackMatrix(IBlockObject* Parent, uint32_t ID)
    : TPXObject(Parent, ID, false, 0),
      FMembers(FindPXClassID("TTalkbackMember") != nullptr ? FindPXClassID("TTalkbackMember") : &ClassID_TPXObject,
               this, MembersID, u"Member", 0),
      FEntries(this, EntriesID) {
    SetClassInfo(&ClassID_TTalkbackMatrix);
    SetElemName(u"TB_MATRIX");
}

TTalkbackMatrix::~TTalkbackMatrix() {
    // The members go while the matrix they ask for their device is whole.
    FMembers.ClearWithoutNotify();
}

int16_t TTalkbackMatrix::DoIOObject(TBlockFilter* Filter) {
    if ((Filter->GetFlags() & bffValuesOnly) != 0)
        return Filter->GetResult();
    IBlockObject* Members = &FMembers;
    Filter->DoIONamedBO(u"&Members", Members, static_cast<int32_t>(MembersID));
    if (Filter->GetResult() < bfrFirstError) {
        IBlockObject* Entries = &FEntries;
        Filter->DoIONamedBO(u"&Entries", Entries, static_cast<int32_t>(EntriesID));
    }
    if (Filter->GetState() == bfsReading) {
        RepairMemberNumbers();
        MakeSquare();
    }
    return Filter->GetResult();
}

TTalkbackMember* TTalkbackMatrix::GetMember(uint32_t Index) {
    if (Index >= FMembers.Size())
        return nullptr;
    IBlockObject* Element = FMembers.GetByIndex(Index);
    return Element != nullptr ? dynamic_cast<TTalkbackMember*>(Element) : nullptr;
}

TTalkbackMember* TTalkbackMatrix::FindMember(uint32_t Number) {
    if (Number == 0)
        return nullptr;
    IBlockObject* Element = FMembers.GetByID(Number);
    return Element != nullptr ? dynamic_cast<TTalkbackMember*>(Element) : nullptr;
}

IBaseDevice* TTalkbackMatrix::GetMatrixDevice() {
    IBlockObject* Parent = GetParent();
    auto* System = Parent != nullptr ? dynamic_cast<ITalkbackSystem*>(Parent) : nullptr;
    return System != nullptr ? System->GetMatrixDevice() : nullptr;
}

// ---- the table

TBVVector<unsigned char>* TTalkbackMatrix::EntryRow(uint32_t Row, uint32_t Column) {
    TBVVector<unsigned char>* Found = FEntries.Row(Row);
    if (Found == nullptr || Column >= Found->Size()) {
        VAQLog(MatrixRangeLog, u"Index out of range while accessing %s (Class: %s)",
               FEntries.GetFullUniqueName(nullptr, nullptr), FEntries.GetClassName());
        return nullptr;
    }
    return Found;
}

uint8_t TTalkbackMatrix::GetEntry(uint32_t Row, uint32_t Column) {
    TBVVector<unsigned char>* Found = EntryRow(Row, Column);
    return Found != nullptr ? (*Found)[Column] : 0;
}

void TTalkbackMatrix::ChangeEntry(TBVVector<unsigned char>& Row, uint32_t Column, uint8_t Value, const char16_t* Action,
                                  const char16_t* Text) {
    if (IUndoManager* Undo = GetUndoManager())
        Undo->SaveObject(&FEntries, Action, Text, UnicodeString());
    Row.Update(Column, Value);
}

void TTalkbackMatrix::ToggleConnection(uint32_t Row, uint32_t Column) {
    TBVVector<unsigned char>* Found = EntryRow(Row, Column);
    if (Found == nullptr)
        return;
    const uint8_t Entry = (*Found)[Column];
    switch (StateOf(Entry)) {
    case 0:
        ChangeEntry(*Found, Column, 1, u"Make", u"Talkback Connection");
        break;
    case 1:
        ChangeEntry(*Found, Column, 0, u"Remove", u"Talkback Connection");
        break;
    case 2:
    case 3: {
        ChangeEntry(*Found, Column, 0, u"Remove", u"Talkback Connection");
        TTalkbackMember* Source = GetMember(Row);
        TTalkbackMember* Dest = GetMember(Column);
        if (Source == nullptr || Dest == nullptr)
            break;
        const uint32_t SourceNumber = Source->GetNumber();
        const uint32_t DestNumber = Dest->GetNumber();
        ForTalkbackKeys([&](IKey& Key, IPXObject& Object, uint32_t From, uint32_t To) {
            if (From != SourceNumber || To != DestNumber)
                return;
            ClearMemberProperty(Object, KeySourceName);
            ClearMemberProperty(Object, KeyDestName);
        });
        break;
    }
    default:
        break;
    }
}

void TTalkbackMatrix::TogglePriority(uint32_t Row, uint32_t Column) {
    TBVVector<unsigned char>* Found = EntryRow(Row, Column);
    if (Found == nullptr)
        return;
    const uint8_t Entry = (*Found)[Column];
    if ((Entry & PriorityBit) != 0)
        ChangeEntry(*Found, Column, Entry & ~PriorityBit, u"Unset", u"Talkback Connection Priority");
    else
        ChangeEntry(*Found, Column, Entry | PriorityBit, u"Set", u"Talkback Connection Priority");
}

void TTalkbackMatrix::ToggleListEntry(uint32_t Row, uint32_t Column) {
    TBVVector<unsigned char>* Found = EntryRow(Row, Column);
    if (Found == nullptr)
        return;
    const uint8_t Entry = (*Found)[Column];
    if ((Entry & ListBit) != 0)
        ChangeEntry(*Found, Column, Entry & ~ListBit, u"Remove", u"Talkback List entry");
    else
        ChangeEntry(*Found, Column, Entry | ListBit, u"Add", u"Talkback List entry");
}

void TTalkbackMatrix::ClearListRow(uint32_t Row) {
    TBVVector<unsigned char>* Found = EntryRow(Row, 0);
    if (Found == nullptr)
        return;
    for (uint32_t Column = 0, Count = Found->Size(); Column < Count; ++Column) {
        const uint8_t Entry = (*Found)[Column];
        if (StateOf(Entry) != 0 && (Entry & ListBit) != 0)
            Found->Update(Column, Entry & ~ListBit);
    }
}

void TTalkbackMatrix::SetListRow(uint32_t Row) {
    TBVVector<unsigned char>* Found = EntryRow(Row, 0);
    if (Found == nullptr)
        return;
    for (uint32_t Column = 0, Count = Found->Size(); Column < Count; ++Column)
        Found->Update(Column, (*Found)[Column] | ListBit);
}

void TTalkbackMatrix::ListKeyConnectionsRow(uint32_t Row) {
    TBVVector<unsigned char>* Found = EntryRow(Row, 0);
    if (Found == nullptr)
        return;
    for (uint32_t Column = 0, Count = Found->Size(); Column < Count; ++Column) {
        const uint8_t Entry = (*Found)[Column];
        switch (StateOf(Entry)) {
        case 1:
            Found->Update(Column, Entry & ~ListBit);
            break;
        case 2:
        case 3:
            Found->Update(Column, Entry | ListBit);
            break;
        default:
            break;
        }
    }
}

// ---- the keys

IBOBaseVector* TTalkbackMatrix::ProjectKeys() {
    IPXProject* Project = GetProject();
    return Project != nullptr ? Project->GetProjectKeys() : nullptr;
}

template <class F>
void TTalkbackMatrix::ForTalkbackKeys(F&& Visit) {
    IBOBaseVector* Keys = ProjectKeys();
    if (Keys == nullptr)
        return;
    for (uint32_t Index = 0, Count = Keys->Size(); Index < Count; ++Index) {
        IBlockObject* Element = Keys->GetByIndex(Index);
        auto* Key = Element != nullptr ? dynamic_cast<IKey*>(Element) : nullptr;
        IPXObject* Object = Key != nullptr ? Key->AsPXObject() : nullptr;
        if (Object == nullptr || !Key->HasFunction(TalkbackFunction))
            continue;
        Visit(*Key, *Object, PropertyNumber(*Object, KeySourceName), PropertyNumber(*Object, KeyDestName));
    }
}

void TTalkbackMatrix::SyncKeyConnections() {
    for (uint32_t Row = 0, Rows = FEntries.Size(); Row < Rows; ++Row) {
        TBVVector<unsigned char>* Found = FEntries.Row(Row);
        for (uint32_t Column = 0, Count = Found != nullptr ? Found->Size() : 0; Column < Count; ++Column) {
            const uint8_t Entry = (*Found)[Column];
            if (StateOf(Entry) == 2)
                Found->Update(Column, WithState(Entry, 1));
            else if (StateOf(Entry) == 3)
                Found->Update(Column, WithState(Entry, 0));
        }
    }
    // Members by number, found once for all keys.
    std::unordered_map<uint32_t, uint32_t> IndexOf;
    for (uint32_t Index = 0, Count = FMembers.Size(); Index < Count; ++Index)
        if (TTalkbackMember* Member = GetMember(Index))
            IndexOf.emplace(Member->GetNumber(), Index);
    ForTalkbackKeys([&](IKey&, IPXObject&, uint32_t From, uint32_t To) {
        const auto Source = IndexOf.find(From);
        const auto Dest = IndexOf.find(To);
        if (From == 0 || To == 0 || Source == IndexOf.end() || Dest == IndexOf.end())
            return;
        TBVVector<unsigned char>* Found = FEntries.Row(Source->second);
        if (Found == nullptr || Dest->second >= Found->Size())
            return;
        const uint8_t Entry = (*Found)[Dest->second];
        if (StateOf(Entry) == 1)
            Found->Update(Dest->second, WithState(Entry, 2));
        else if (StateOf(Entry) == 0)
            Found->Update(Dest->second, WithState(Entry, 3));
    });
}

void TTalkbackMatrix::ClearKeysNaming(uint32_t Number) {
    if (Number == 0)
        return;
    ForTalkbackKeys([Number](IKey&, IPXObject& Object, uint32_t From, uint32_t To) {
        if (From == Number)
            ClearMemberProperty(Object, KeySourceName);
        if (To == Number)
            ClearMemberProperty(Object, KeyDestName);
    });
}

void TTalkbackMatrix::ClearMixersNaming(uint32_t Number) {
    IPXProject* Project = GetProject();
    IBOBaseVector* Devices = Project != nullptr ? Project->GetAllDeviceList() : nullptr;
    if (Devices == nullptr || Number == 0)
        return;
    for (uint32_t At = 0, DeviceCount = Devices->Size(); At < DeviceCount; ++At) {
        IBlockObject* Element = Devices->GetByIndex(At);
        auto* Device = Element != nullptr ? dynamic_cast<IBaseDevice*>(Element) : nullptr;
        for (uint32_t Index = 0, Count = Device != nullptr ? Device->GetVirtualMixerCount() : 0; Index < Count;
             ++Index) {
            IVirtualMixer* Mixer = Device->GetVirtualMixerAt(Index);
            IBlockObject* Block = Mixer != nullptr ? Mixer->AsMixerBlockObject() : nullptr;
            auto* Object = Block != nullptr ? dynamic_cast<IPXObject*>(Block) : nullptr;
            if (Object != nullptr && PropertyNumber(*Object, MixerMemberName) == Number)
                ClearMemberProperty(*Object, MixerMemberName);
        }
    }
}

// ---- the members' rows and columns

void TTalkbackMatrix::InsertMemberEntries(uint32_t Index) {
    const uint32_t Count = FEntries.Size() + 1;
    if (Index > FEntries.Size())
        Index = FEntries.Size();
    for (uint32_t Row = 0; Row < FEntries.Size(); ++Row)
        if (TBVVector<unsigned char>* Found = FEntries.Row(Row))
            Found->Insert(std::min(Index, Found->Size()), static_cast<unsigned char>(0));
    IBlockObject* Added = FEntries.Add(Index);
    if (auto* Row = Added != nullptr ? dynamic_cast<TBVVector<unsigned char>*>(Added) : nullptr)
        Row->Resize(Count, static_cast<unsigned char>(0));
}

void TTalkbackMatrix::RemoveMemberEntries(uint32_t Index) {
    if (Index >= FEntries.Size())
        return;
    FEntries.Delete(Index);
    for (uint32_t Row = 0; Row < FEntries.Size(); ++Row)
        if (TBVVector<unsigned char>* Found = FEntries.Row(Row); Found != nullptr && Index < Found->Size())
            Found->Delete(Index);
}

bool TTalkbackMatrix::MakeSquare() {
    const uint32_t Count = FMembers.Size();
    bool Changed = false;
    while (FEntries.Size() > Count) {
        FEntries.Delete(FEntries.Size() - 1);
        Changed = true;
    }
    while (FEntries.Size() < Count) {
        if (FEntries.Add(InvalidIndex) == nullptr)
            break;
        Changed = true;
    }
    for (uint32_t Row = 0; Row < FEntries.Size(); ++Row) {
        TBVVector<unsigned char>* Found = FEntries.Row(Row);
        if (Found != nullptr && Found->Size() != Count) {
            Found->Resize(Count, static_cast<unsigned char>(0));
            Changed = true;
        }
    }
    if (Changed)
        VAQLog(MatrixRangeLog, u"Talkback matrix: the connection table did not fit %u members and was repaired", Count);
    return Changed;
}

void TTalkbackMatrix::RepairMemberNumbers() {
    std::set<uint32_t> Seen;
    std::vector<TTalkbackMember*> Renumber;
    for (uint32_t Index = 0, Count = FMembers.Size(); Index < Count; ++Index) {
        TTalkbackMember* Member = GetMember(Index);
        if (Member == nullptr)
            continue;
        const uint32_t Number = Member->GetNumber();
        if (Number == 0 || Number > MaxMemberNumber || !Seen.insert(Number).second)
            Renumber.push_back(Member);
    }
    for (TTalkbackMember* Member : Renumber) {
        const uint32_t Old = Member->GetNumber();
        uint32_t Number = 1;
        while (Seen.count(Number) != 0)
            ++Number;
        Seen.insert(Number);
        Member->SetID(Number, 0);
        VAQLog(MatrixRangeLog, u"Talkback member number %u read twice or out of range: the member takes %u", Old,
               Number);
    }
}

// ---- import

void TTalkbackMatrix::ImportMatrix(ITalkbackMatrix* Other, UnicodeString& Report) {
    IBOBaseVector* Theirs = Other != nullptr ? Other->GetMembers() : nullptr;
    if (Theirs == nullptr || Other == this)
        return;
    for (uint32_t Index = 0, Count = Theirs->Size(); Index < Count; ++Index) {
        IBlockObject* Element = Theirs->GetByIndex(Index);
        auto* Their = Element != nullptr ? dynamic_cast<TTalkbackMember*>(Element) : nullptr;
        if (Their == nullptr)
            continue;
        if (TTalkbackMember* Ours = FindMember(Their->GetNumber())) {
            if (Ours->GetOwnLabel().GetText() != Their->GetOwnLabel().GetText() ||
                Ours->GetSourceValue() != Their->GetSourceValue())
                Report += Platform::Format(u"Talkback Member \"%s\": Existent and imported data don't match.\n",
                                           Ours->GetOwnLabel().GetText());
            continue;
        }
        IBlockObject* Added = FMembers.Add(InvalidIndex);
        auto* Member = Added != nullptr ? dynamic_cast<TTalkbackMember*>(Added) : nullptr;
        if (Member == nullptr)
            continue;
        Member->SetID(Their->GetNumber(), 0);
        TVAQPropertyData Source;
        if (Their->GetPropData(u"Source", Source))
            Member->SetPropData(u"Source", Source);
        Member->GetOwnLabel().SetText(Their->GetOwnLabel().GetText());
    }
}

} // namespace Pxd_ns
