// The hardware-database port of the project model: defines, part constants and properties, key terms, value lists,
// texts, evaluation, versions and change notes from the process's database.
#include "VAQPXData/Project/PXHWDBPort.h"

#include "HWDB/Core/HWChannelQuery.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "HWDB/Expr/StringParser.h"
#include "Platform/Streams.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace Pxd_ns {

namespace {

using Hwinfo_ns::IHWDBQueries;
using Hwinfo_ns::IHWInfoDB;
using Hwinfo_ns::IHWPartInfo;

TKindedValue ToModel(const Hwinfo_ns::TKindedValue& Value) {
    TKindedValue Result;
    if (Value.IsValid()) {
        Result.Value = Value.Value;
        Result.Kind = Value.Kind;
    }
    return Result;
}

// The questions of the database when it has an active data set; else null.
IHWDBQueries* QueriesOf(IHWInfoDB* DB) {
    IHWDBQueries* Queries = DB != nullptr ? DB->GetQueries() : nullptr;
    return Queries != nullptr && Queries->GetActiveSet() != nullptr ? Queries : nullptr;
}

// Hands each term of the key-term list to Take; false without an active data set or terms.
template <class TTake>
bool ForEachKeyTerm(std::u16string_view ListName, TTake&& Take) {
    IHWDBQueries* Queries = QueriesOf(Hwinfo_ns::GetHWInfoDBPtr());
    if (Queries == nullptr)
        return false;
    Bo_ns::TObjectsList Terms;
    Queries->KeyTerms(UnicodeString(ListName), &Terms);
    if (Terms.empty())
        return false;
    for (const Bo_ns::TListObject& Term : Terms)
        Take(Term);
    return true;
}

// Turns the database's two notices of a change into the model's: (old, new) before the switch,
// (new, new) after it.
class TClientLink final : public Hwinfo_ns::IHWDBClient {
public:
    explicit TClientLink(Pxd_ns::IHWDBClient* Client) : FClient(Client) {}
    void HWDBChanged(uint32_t OldVersion, uint32_t NewVersion) override {
        if (OldVersion != NewVersion)
            FClient->HWDBChanging();
        else
            FClient->HWDBChanged();
    }
    void HWDBNotify2(uint32_t, uint32_t) override {}

private:
    Pxd_ns::IHWDBClient* FClient;
};

class TProcessHWDBPort final : public IPXHWDBPort {
public:
    uint32_t StrToHash(std::u16string_view Name) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr ? DB->StrToHash(UnicodeString(Name)) : Hwinfo_ns::HWStringHash(Name);
    }

    TKindedValue GetDefine(std::u16string_view Name) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        if (DB == nullptr || DB->GetActiveDataSet() == nullptr)
            return {};
        return ToModel(DB->GetDefineByName(UnicodeString(Name)));
    }

    TKindedValue GetPartDefine(uint32_t PartNumber, uint32_t PartMode, std::u16string_view Name) override {
        IHWPartInfo* Part = PartOf(PartNumber);
        if (Part == nullptr)
            return {};
        return ToModel(Part->GetFctBlockConst(ModeBits(Part, PartMode), UnicodeString(Name)));
    }

    // The text of the key in the current language; empty when the language has no such entry.
    UnicodeString GetTextSetting(std::u16string_view Name) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        if (DB == nullptr || Name.empty() || !DB->HasString(Hwinfo_ns::HWStringHash(Name)))
            return {};
        return DB->GetLangString(UnicodeString(Name));
    }

    // The database's questions are also the registry of the XML classes of its active data set.
    Bo_ns::IVAQXMLDefinitionProvider* GetXMLClassRegistry() override { return GetQueries(); }

    void AddClient(Pxd_ns::IHWDBClient* Client) override {
        if (Client == nullptr)
            return;
        std::lock_guard<std::mutex> Guard(FClientsLock);
        auto& Link = FLinks[Client];
        if (!Link)
            Link = std::make_unique<TClientLink>(Client);
        if (IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr())
            DB->RegisterClient(Link.get());
    }

    void RemoveClient(Pxd_ns::IHWDBClient* Client) override {
        std::lock_guard<std::mutex> Guard(FClientsLock);
        const auto Found = FLinks.find(Client);
        if (Found == FLinks.end())
            return;
        if (IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr())
            DB->UnregisterClient(Found->second.get());
        FLinks.erase(Found);
    }

    void RemoveAllClients() {
        std::lock_guard<std::mutex> Guard(FClientsLock);
        if (IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr())
            for (auto& [Client, Link] : FLinks)
                DB->UnregisterClient(Link.get());
        FLinks.clear();
    }

    IHWInfoDB* GetInfoDB() override { return Hwinfo_ns::GetHWInfoDBPtr(); }

    IHWDBQueries* GetQueries() override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr ? DB->GetQueries() : nullptr;
    }

    UnicodeString HashToStr(uint32_t Hash) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr ? DB->HashToStr(Hash) : UnicodeString();
    }

    Bo_ns::IItemRegister* GetItemRegister() override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr ? DB->GetItemRegister() : nullptr;
    }

    bool GetKeyTerms(std::u16string_view ListName, std::vector<uint32_t>& IDs) override {
        return ForEachKeyTerm(ListName, [&](const Bo_ns::TListObject& Term) { IDs.push_back(Term.id); });
    }

    bool GetKeyTermNames(std::u16string_view ListName, std::vector<UnicodeString>& Names) override {
        return ForEachKeyTerm(ListName, [&](const Bo_ns::TListObject& Term) { Names.push_back(Term.name); });
    }

    // The name of the value in the namespace of the list.
    bool GetListText(std::u16string_view ListName, int32_t Value, UnicodeString& Text) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        if (DB == nullptr || DB->GetActiveDataSet() == nullptr)
            return false;
        const UnicodeString Name = DB->GetValueName(UnicodeString(ListName), static_cast<uint32_t>(Value));
        if (Name.empty() || Name == u"ID_UNDEFINED")
            return false;
        Text = Name;
        return true;
    }

    // Without a part the defines of the namespace; with one the part's options of that name in the
    // function blocks of its mode.
    bool GetListItems(std::u16string_view ListName, uint32_t PartNumber, uint32_t PartMode,
                      std::vector<TPXListItem>& Items) override {
        IHWDBQueries* Queries = QueriesOf(Hwinfo_ns::GetHWInfoDBPtr());
        if (Queries == nullptr)
            return false;
        Bo_ns::TObjectsList List;
        if (PartNumber == 0) {
            Queries->FindDefines(UnicodeString(ListName), &List);
        } else {
            IHWPartInfo* Part = PartOf(PartNumber);
            if (Part == nullptr)
                return false;
            Queries->PartOptions(Part->GetPartRecord(), ModeBits(Part, PartMode), UnicodeString(ListName), &List);
        }
        if (List.empty())
            return false;
        for (const Bo_ns::TListObject& Entry : List)
            Items.push_back({static_cast<int32_t>(Entry.id), Entry.name});
        return true;
    }

    UnicodeString GetDisplayText(const UnicodeString& Text) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr ? DB->GetLangString(Text) : Text;
    }

    // A property of the part record, else a constant of the function blocks of the mode.
    bool GetPartProperty(uint32_t PartNumber, uint32_t PartMode, std::u16string_view Name, bool& Value) override {
        IHWPartInfo* Part = PartOf(PartNumber);
        if (Part == nullptr || Name.empty())
            return false;
        Bo_ns::IVAQPropertyManager* Properties = Part->GetPartRecord()->GetPropertyManagerIntf();
        if (Properties != nullptr && Properties->HasProperty(Name, false)) {
            Value = Properties->GetPropValue<int32_t>(Name) != 0;
            return true;
        }
        const Hwinfo_ns::TKindedValue Const = Part->GetFctBlockConst(ModeBits(Part, PartMode), UnicodeString(Name));
        if (!Const.IsValid())
            return false;
        Value = Const.Value != 0;
        return true;
    }

    bool HasPart(uint32_t PartNumber) override { return PartOf(PartNumber) != nullptr; }

    // Evaluated without assignments: the model's conditions and defaults only read. Without an
    // object the names are those of the database (the defines of the selected data set).
    bool Evaluate(std::u16string_view Expression, IPXObject* Context, int32_t& Value) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        if (DB == nullptr || Expression.empty())
            return false;
        Bo_ns::IVAQClass* Class =
            Context != nullptr ? dynamic_cast<Bo_ns::IVAQClass*>(Context) : DB->AsHWInfo()->GetSelf();
        const int32_t Result = Hwinfo_ns::TStringParser::Evaluate(Class, UnicodeString(Expression), UnicodeString(),
                                                                  Hwinfo_ns::spfNoAssign);
        if (Result == Hwinfo_ns::HWUndefined)
            return false;
        Value = Result;
        return true;
    }

    uint32_t GetNewestVersion() override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr ? DB->GetNewestDataSet() : 0;
    }

    uint32_t GetSelectedVersion() override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr && DB->GetActiveDataSet() != nullptr ? DB->GetActiveVersion() : 0;
    }

    bool SelectVersion(uint32_t Version) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        if (DB == nullptr || Version == 0 || !DB->HasDataSet(Version, nullptr))
            return false;
        DB->SelectDataSet(Version);
        return DB->GetActiveVersion() == Version;
    }

    // The messages of the selected data set above FromVersion and up to ToVersion, by version.
    std::vector<UnicodeString> GetChangeNotes(uint32_t FromVersion, uint32_t ToVersion) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        if (DB == nullptr)
            return {};
        Bo_ns::TObjectsList List;
        DB->ListChangeMessages(ToVersion, FromVersion, 0, &List);
        std::vector<std::pair<uint32_t, UnicodeString>> Notes;
        for (const Bo_ns::TListObject& Entry : List)
            Notes.emplace_back(Entry.id, Entry.name);
        std::stable_sort(Notes.begin(), Notes.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
        std::vector<UnicodeString> Result;
        Result.reserve(Notes.size());
        for (auto& Note : Notes)
            Result.push_back(std::move(Note.second));
        return Result;
    }

    bool HasVersion(uint32_t Version) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr && Version != 0 && DB->HasDataSet(Version, nullptr);
    }

    // The database takes the set only when it reads whole and is of the version, and marks it as taken from a project.
    int16_t AddDataSetFromBytes(Platform::TStream& Bytes, uint32_t Version) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr ? DB->AddDataSetFromStream(Bytes, Version, Hwinfo_ns::hdsProject)
                             : static_cast<int16_t>(Bo_ns::bfrNoInstance);
    }

    bool DeleteDataSet(uint32_t Version) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr && Version != 0 && DB->HasDataSet(Version, nullptr) && DB->DeleteDataSet(Version);
    }

    bool GetDataSetBytes(uint32_t Version, Platform::TStream& Target) override {
        Hwinfo_ns::IHWInfoRoot* DataSet = DataSetOf(Version);
        Platform::TMemoryStream* Source = DataSet != nullptr ? DataSet->GetCachedStream() : nullptr;
        if (Source == nullptr || Source->Size() == 0)
            return false;
        Target.SetSize(0);
        Target.SetPosition(0);
        Source->SetPosition(0);
        Target.CopyFrom(*Source, Source->Size());
        Source->SetPosition(0);
        return true;
    }

    Bo_ns::IBlockObject* GetDataSetObject(uint32_t Version) override {
        Hwinfo_ns::IHWInfoRoot* DataSet = DataSetOf(Version);
        return DataSet != nullptr ? DataSet->GetHWInfo()->GetBlockObjectIntf() : nullptr;
    }

    // Over the function blocks of the part's mode, in the order the part lists its items.
    bool ListPartItemNames(uint32_t PartNumber, uint32_t PartMode, int32_t Kind,
                           std::vector<UnicodeString>& Names) override {
        IHWDBQueries* Queries = nullptr;
        IHWPartInfo* Part = PartOf(PartNumber, Queries);
        if (Part == nullptr || Kind < 0)
            return false;
        Bo_ns::TObjectsList Items;
        Queries->ListItemsOfKind(Part->GetPartRecord(), static_cast<uint32_t>(Kind), ModeBits(Part, PartMode), &Items);
        for (const Bo_ns::TListObject& Item : Items)
            Names.push_back(Item.name);
        return true;
    }

    uint32_t CreateFitter(const UnicodeString& Name) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr ? DB->CreateFitter(Name) : 0;
    }

    bool DeleteFitter(uint32_t ID) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr && ID != 0 && DB->DeleteFitter(ID);
    }

    bool HasFitter(uint32_t ID) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr && DB->GetFitter(ID) != nullptr;
    }

    // The record is a fitter only when its class is one; a plain named record answers null.
    Pxd_ns::IHWFitter* ResolveFitter(uint32_t ID) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        Hwinfo_ns::IHWInfo* Record = DB != nullptr ? DB->GetFitter(ID) : nullptr;
        return Record != nullptr ? Bo_ns::MemoCast<Pxd_ns::IHWFitter>(Record->GetSelf()) : nullptr;
    }

    std::vector<UnicodeString> ListFitterNames() override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr ? DB->ListFitterNames() : std::vector<UnicodeString>{};
    }

    bool ListPartInterfaces(uint32_t PartNumber, uint32_t PartMode, std::u16string_view Resource,
                            std::vector<uint16_t>& Ports) override {
        IHWDBQueries* Queries = nullptr;
        IHWPartInfo* Part = PartOf(PartNumber, Queries);
        if (Part == nullptr)
            return false;
        Bo_ns::TObjectsList List;
        if (Resource.empty())
            Queries->ListInterfaces(Part->GetPartRecord(), ModeBits(Part, PartMode), &List, nullptr);
        else
            Queries->ListInterfaces(Part->GetPartRecord(), ModeBits(Part, PartMode), UnicodeString(Resource), &List,
                                    nullptr);
        for (const Bo_ns::TListObject& Entry : List) {
            Hwinfo_ns::IHWInfo* Record = Entry.GetObject<Hwinfo_ns::IHWInfo>();
            Bo_ns::IBlockObject* Block = Record != nullptr ? Record->GetBlockObjectIntf() : nullptr;
            if (Block != nullptr)
                Ports.push_back(static_cast<uint16_t>(Block->GetID()));
        }
        return true;
    }

    int32_t CountPartChannels(uint32_t PartNumber, uint32_t FctBlockBits, const std::vector<uint32_t>& AudioTypes,
                              const std::vector<uint8_t>& IOTypes) override {
        IHWDBQueries* Queries = nullptr;
        IHWPartInfo* Part = PartOf(PartNumber, Queries);
        if (Part == nullptr)
            return -1;
        Hwinfo_ns::THWQChannels Query;
        Query.SetIncludedAudioTypes(&AudioTypes);
        Query.SetIncludedIOTypes(&IOTypes);
        Bo_ns::TObjectsList Channels;
        return Queries->ListPartChannels(Part->GetPartRecord(), FctBlockBits, &Channels, &Query);
    }

    bool ListPartModes(uint32_t PartNumber, std::vector<TPXPartMode>& Modes) override {
        IHWDBQueries* Queries = nullptr;
        IHWPartInfo* Part = PartOf(PartNumber, Queries);
        if (Part == nullptr)
            return false;
        Bo_ns::TObjectsList Listed;
        Queries->ListPartModes(Part->GetPartRecord(), &Listed);
        for (const Bo_ns::TListObject& Entry : Listed) {
            Hwinfo_ns::IHWPartMode* Mode = Hwinfo_ns::AsPartMode(Entry.GetObject<Hwinfo_ns::IHWInfo>());
            if (Mode == nullptr)
                continue;
            Modes.push_back({static_cast<uint32_t>(Entry.id), Mode->GetActiveFctBlockBits(), Mode->GetBitFilter()});
        }
        return true;
    }

    bool LinkConfigControl(::IVAQConfigurableControl* Control, Bo_ns::IVAQClass* Context) override {
        IHWDBQueries* Queries = QueriesOf(Hwinfo_ns::GetHWInfoDBPtr());
        return Queries != nullptr && Queries->LinkConfigControl(Control, Context);
    }

private:
    static Hwinfo_ns::IHWInfoRoot* DataSetOf(uint32_t Version) {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        if (DB == nullptr || Version == 0)
            return nullptr;
        return DB->GetDataSet(&Version);
    }

    // The part of the number in the active data set, and the questions it was found by; null without one.
    static IHWPartInfo* PartOf(uint32_t PartNumber, IHWDBQueries*& Queries) {
        Queries = QueriesOf(Hwinfo_ns::GetHWInfoDBPtr());
        return Queries != nullptr ? Hwinfo_ns::AsPartInfo(Queries->GetPartInfo(static_cast<int32_t>(PartNumber)))
                                  : nullptr;
    }
    static IHWPartInfo* PartOf(uint32_t PartNumber) {
        IHWDBQueries* Queries = nullptr;
        return PartOf(PartNumber, Queries);
    }

    // The function blocks the mode makes active; the default mode's for a mode the part lacks.
    // The function blocks of the part's mode that a unit's mode word selects, as the unit finds its
    // mode record; a word of 0 (no unit) and a word no mode matches take the part's default mode.
    static uint32_t ModeBits(IHWPartInfo* Part, uint32_t PartMode) {
        Hwinfo_ns::IHWPartMode* Mode = PartMode != 0 ? Hwinfo_ns::AsPartMode(Part->FindModeRecord(PartMode)) : nullptr;
        if (Mode != nullptr)
            return Mode->GetActiveFctBlockBits();
        return Part->GetDefaultModeFctBlockBits();
    }

    std::mutex FClientsLock;
    std::map<Pxd_ns::IHWDBClient*, std::unique_ptr<TClientLink>> FLinks;
};

TProcessHWDBPort& ProcessPort() {
    static TProcessHWDBPort Port;
    return Port;
}

} // namespace

IPXHWDBPort* GetProcessHWDBPort() {
    return &ProcessPort();
}

bool InstallProcessHWDBPort() {
    if (GetHWDBPort() != nullptr)
        return false;
    SetHWDBPort(&ProcessPort());
    return true;
}

bool RemoveProcessHWDBPort() {
    if (GetHWDBPort() != &ProcessPort())
        return false;
    ProcessPort().RemoveAllClients();
    SetHWDBPort(nullptr);
    return true;
}

} // namespace Pxd_ns
