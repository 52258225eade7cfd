// TLogicProviderIDs: the duplicate-address report, the compression of a logic address space and the text exports of
// its logic ids.
#include "VAQPXData/Ids/ProviderIDTables.h"

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <set>
#include <string>

namespace Pxd_ns {

namespace {

constexpr uint32_t LogicReportLog = 0x2004; // moves of logic blocks and refused files

// A line break in a name would split a line of a report or an export: it is written as a blank.
UnicodeString SingleLine(UnicodeString Text) {
    for (char16_t& C : Text)
        if (C == u'\r' || C == u'\n')
            C = u' ';
    return Text;
}

// A logic id with the provider's value, sitting where the provider's owner sits, for its texts.
class TProviderIDView {
public:
    explicit TProviderIDView(ILogicProviderID* Provider)
        : FProvider(Provider),
          FID(Provider->GetOwner() != nullptr ? Provider->GetOwner()->AsBlockObject() : nullptr, nullptr,
              UnicodeString(), TLogicID::FlagTemporary) {
        static_cast<Bo_ns::THexNum<unsigned int>&>(FID).SetValue(Provider->GetLogicID());
    }
    UnicodeString Text() { return SingleLine(FID.GetText(false, true, FProvider)); }
    UnicodeString UnitText() { return SingleLine(FID.GetIOUnitText()); }
    uint32_t Value() const { return FID.GetValue(); }

private:
    ILogicProviderID* FProvider;
    TLogicID FID;
};

UnicodeString LabelOfDevice(IBaseDevice* Device) {
    auto* Object = Device != nullptr ? dynamic_cast<IPXObject*>(Device) : nullptr;
    if (Object == nullptr)
        return u"global";
    Bo_ns::IVAQEditObject* Edit = Object->AsEditObject();
    return Edit != nullptr ? Edit->GetLabel() : Object->GetName();
}

UnicodeString ProjectIDText(IPXProject* Project) {
    auto* Object = Project != nullptr ? dynamic_cast<IPXObject*>(Project) : nullptr;
    Bo_ns::IVAQPropertyManager* Properties = Object != nullptr ? Object->AsPropertyManager() : nullptr;
    Bo_ns::TVAQPropertyData Data;
    if (Properties == nullptr || !Properties->GetPropData(u"ProjectID", Data))
        return {};
    return SingleLine(Data.AsString());
}

// The section header of an export: a device's own, or the project's.
void AddExportHeader(std::vector<UnicodeString>& Lines, IPXObject* Owner, IPXProject* Project) {
    if (Owner != nullptr && dynamic_cast<IBaseDevice*>(Owner) != nullptr) {
        Lines.push_back(u"[Logic." + SingleLine(Owner->GetName()) + u"]");
        return;
    }
    Lines.push_back(u"[Project]");
    Lines.push_back(u"ID=" + ProjectIDText(Project));
    Lines.push_back(u"\n\n[GlobalLogics]");
}

// Writes the lines, each ended by LF, as UTF-8 with a byte-order mark, atomically; the reason of a
// failure is logged.
bool WriteReportLines(const std::vector<UnicodeString>& Lines, const UnicodeString& FileName) {
    std::string Bytes = "\xEF\xBB\xBF";
    for (const UnicodeString& Line : Lines) {
        Bytes += Line.ToUtf8();
        Bytes += '\n';
    }
    try {
        Platform::TMemoryStream Stream;
        Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        Stream.SaveToFile(FileName);
        return true;
    } catch (const std::exception& Error) {
        VAQLog(LogicReportLog, u"Could not write the report of duplicate logic addresses: %S", Error.what());
        return false;
    }
}

} // namespace

std::vector<TLogicProviderIDs::TWalkEntry> TLogicProviderIDs::Snapshot(const char* Operation) {
    std::vector<TWalkEntry> Entries;
    {
        Vaqutil_ns::TBAutoLock Lock(&FTableLock, 0, Operation);
        Vaqutil_ns::TBAutoLock Items(this, 0, Operation);
        const std::deque<ILogicProviderID*>& List = ItemsUnlocked();
        Entries.reserve(List.size());
        for (ILogicProviderID* Provider : List) {
            const uint32_t Address = static_cast<uint16_t>(Provider->GetLogicBase() + Provider->GetLogicOffset());
            const uint32_t Key = (Provider->GetLogicID() & 0xFF000000) | Address;
            Entries.push_back({Provider, Key, Provider->GetLogicBase(), Provider->GetLogicCount()});
        }
    }
    // The list is kept in order as providers enter; one whose address changed behind the registry's
    // back is put in its place here (a stable sort keeps the order among equal addresses).
    const auto ByAddress = [](const TWalkEntry& A, const TWalkEntry& B) { return (A.Key & 0xFFFF) < (B.Key & 0xFFFF); };
    if (!std::is_sorted(Entries.begin(), Entries.end(), ByAddress))
        std::stable_sort(Entries.begin(), Entries.end(), ByAddress);
    return Entries;
}

int32_t TLogicProviderIDs::ListDoubleLogics(bool Fix, const UnicodeString& FileName) {
    std::vector<UnicodeString> Lines;
    {
        // No other thread enters, leaves, moves or frees a provider while the walk reads its snapshot;
        // the report is written after the walk.
        TLogicWalkGate::TWalk Gate;
        // A provider whose fix restarted the walk once does not restart it again: one that keeps
        // colliding cannot hold the walk.
        std::set<ILogicProviderID*> Restarted;
        bool Restart = true;
        while (Restart) {
            Restart = false;
            const std::vector<TWalkEntry> Entries = Snapshot("TLogicProviderIDs::ListDoubleLogics");
            // The snapshot is in address order: a key seen before lies in the run of its address, so the
            // keys seen are those of the current run.
            std::vector<uint32_t> Seen;
            for (const TWalkEntry& Entry : Entries) {
                if (!Seen.empty() && (Seen.front() & 0xFFFF) != (Entry.Key & 0xFFFF))
                    Seen.clear();
                if (std::find(Seen.begin(), Seen.end(), Entry.Key) == Seen.end()) {
                    Seen.push_back(Entry.Key);
                    continue;
                }
                ILogicProviderID* Provider = Entry.Provider;
                if (!Holds(Provider))
                    continue; // left the registry meanwhile
                Lines.push_back(u"------------------------------------");
                Lines.push_back(Platform::Format(u"LogicID %s - Address %08x is not Unique",
                                                 SingleLine(Provider->GetText(true)), Entry.Key));
                std::vector<ILogicID*> References;
                Provider->ListReferences(References);
                const bool Fixed = Fix && Provider->Deduplicate();
                for (ILogicID* ID : References)
                    Lines.push_back(Platform::Format(u"used in:%s.%s", SingleLine(LabelOfDevice(ID->GetOwnerDevice())),
                                                     SingleLine(ID->GetOwnerText())));
                if (Fix && !Fixed)
                    Lines.push_back(u"Could not fix automatically");
                if (Fixed && Restarted.insert(Provider).second) {
                    Restart = true;
                    break;
                }
            }
        }
    }
    if (Lines.empty())
        return 0;
    return WriteReportLines(Lines, FileName) ? 1 : 0;
}

int32_t TLogicProviderIDs::CompressLogicIDs(uint32_t Limit, int32_t Mode) {
    TLogicWalkGate::TWalk Gate;
    static constexpr const char16_t* General = u"General LogicID compression";
    static constexpr const char16_t* BaseAbove =
        u"Logic Address range BaseAddr is above MAX_LOGIC_PROVIDER_IDS_PER_DEVICE";
    static constexpr const char16_t* EndAbove = u"Associated Logic is above MAX_LOGIC_PROVIDER_IDS_PER_DEVICE";
    std::set<ILogicProviderID*> FailedOnce;
    int32_t Attempts = 0;
    // The walk reads a snapshot and changes the providers through their own operations, which take
    // this registry's and the registration registry's locks one after the other; after a move it
    // reads a new snapshot.
    std::vector<TWalkEntry> Entries = Snapshot("TLogicProviderIDs::CompressLogicIDs");
    size_t Index = 0;
    while (Index < Entries.size()) {
        const TWalkEntry& Entry = Entries[Index];
        ILogicProviderID* Provider = Entry.Provider;
        const uint32_t OldBase = Entry.Base;
        const uint32_t Count = Entry.Count;
        const char16_t* Reason = nullptr;
        if (Mode == 1)
            Reason = General;
        else if (OldBase > Limit)
            Reason = BaseAbove;
        else if (OldBase + Count > Limit)
            Reason = EndAbove;
        if (Reason == nullptr || !Holds(Provider)) {
            ++Index;
            continue;
        }
        if (Mode != 0) {
            if (Index > 0) {
                const uint32_t PreviousEnd = uint32_t{Entries[Index - 1].Base} + Entries[Index - 1].Count;
                if (OldBase <= PreviousEnd) {
                    ++Index;
                    continue;
                }
                Provider->SetBase(static_cast<uint16_t>(PreviousEnd), false, true);
            }
        } else {
            Provider->SetCount(static_cast<uint16_t>(Count), true, true);
        }
        const uint32_t NewBase = Provider->GetLogicBase();
        const bool Moved = NewBase != OldBase;
        VAQLog(LogicReportLog, u"%s %d LogicIDs OldBase = %u NewBase = %u(Move Reason: %s)",
               Moved ? u"Relocated" : u"failed to relocate on first try.", static_cast<int32_t>(Count), OldBase,
               NewBase, Reason);
        ++Attempts;
        if (Moved) {
            Entries = Snapshot("TLogicProviderIDs::CompressLogicIDs");
            Index = 0;
            continue;
        }
        if (Mode == 0 && !FailedOnce.insert(Provider).second) {
            VAQLog(
                LogicReportLog, u"Abort move of %d LogicIDs OldBase = %u(Abort Reason: %s)",
                static_cast<int32_t>(Count), OldBase,
                u"The LogicAddr could not be moved in second try. Maybe there is no space left in the Address space.");
            return -1;
        }
        ++Index;
    }
    return Attempts;
}

void TLogicProviderIDs::ExportIDs(std::vector<UnicodeString>& Lines, IPXObject* Owner) {
    TLogicWalkGate::TWalk Gate;
    if (FProject != nullptr) {
        AddExportHeader(Lines, Owner, FProject);
        if (Owner == nullptr || dynamic_cast<IBaseDevice*>(Owner) == nullptr)
            Lines.push_back(u";ID = Name");
    }
    for (const TWalkEntry& Entry : Snapshot("TLogicProviderIDs::ExportIDs")) {
        TProviderIDView ID(Entry.Provider);
        Lines.push_back(Platform::Format(u"0x%08x=%s", ID.Value(), ID.Text()));
    }
}

void TLogicProviderIDs::ExportIDs2(std::vector<UnicodeString>& Lines, IPXObject* Owner) {
    TLogicWalkGate::TWalk Gate;
    if (FProject == nullptr)
        return;
    AddExportHeader(Lines, Owner, FProject);
    const std::vector<TWalkEntry> Entries = Snapshot("TLogicProviderIDs::ExportIDs2");
    Lines.push_back(u";ID = Name;Type;IOUnit");
    for (const TWalkEntry& Entry : Entries) {
        TProviderIDView ID(Entry.Provider);
        const char16_t* Kind = GetLogicProviderKindShortName(Entry.Provider->GetLogicKind(), Entry.Provider);
        Lines.push_back(Platform::Format(u"0x%08x=%s;%s;%s", ID.Value(), ID.Text(), Kind, ID.UnitText()));
    }
}

} // namespace Pxd_ns
