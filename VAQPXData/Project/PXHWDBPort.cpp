// The hardware-database port of the project model: defines, part constants and properties, key terms, value lists,
// texts, evaluation, versions and change notes from the process's database.
#include "VAQPXData/Project/PXHWDBPort.h"

#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Database/HWInfoDB.h"
#include "HWDB/Database/HWInfoDBQueries.h"
#include "HWDB/Expr/StringParser.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "Platform/Streams.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQPXData/Base/PXObject.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace Pxd_ns {

namespace {

using Hwinfo_ns::IHWInfoDB;
using Hwinfo_ns::THWInfoDBQueries;
using Hwinfo_ns::THWPartInfo;

// The data source of a data set that came from a project file.
constexpr uint32_t DataSourceProject = 4;
// The flags of the binary32 read of one data set.
constexpr uint32_t DataSetReadFlags = Bo_ns::bffOtherPreview;

TKindedValue ToModel(const Hwinfo_ns::TKindedValue& Value) {
    TKindedValue Result;
    if (Value.IsValid()) {
        Result.Value = Value.Value;
        Result.Kind = Value.Kind;
    }
    return Result;
}

// Hands each term of the key-term list to Take; false without an active data set or terms.
template <class TTake>
bool ForEachKeyTerm(std::u16string_view ListName, TTake&& Take) {
    THWInfoDBQueries Queries;
    if (Queries.GetActiveSet() == nullptr)
        return false;
    Bo_ns::TObjectsList Terms;
    Queries.KeyTerms(UnicodeString(ListName), &Terms);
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
        THWInfoDBQueries Queries;
        THWPartInfo* Part = PartOf(Queries, PartNumber);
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

    void* GetXMLClassRegistry() override {
        if (Hwinfo_ns::GetHWInfoDBPtr() == nullptr)
            return nullptr;
        // The model reads the registry as the provider of the class definitions.
        return static_cast<Bo_ns::IVAQXMLDefinitionProvider*>(&FRegistry);
    }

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

    void* GetInfoDB() override { return Hwinfo_ns::GetHWInfoDBPtr(); }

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
        THWInfoDBQueries Queries;
        if (Queries.GetActiveSet() == nullptr)
            return false;
        Bo_ns::TObjectsList List;
        if (PartNumber == 0) {
            Queries.FindDefines(UnicodeString(ListName), &List);
        } else {
            THWPartInfo* Part = PartOf(Queries, PartNumber);
            if (Part == nullptr)
                return false;
            Queries.PartOptions(Part, ModeBits(Part, PartMode), UnicodeString(ListName), &List);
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
        THWInfoDBQueries Queries;
        THWPartInfo* Part = PartOf(Queries, PartNumber);
        if (Part == nullptr || Name.empty())
            return false;
        if (Part->HasProperty(Name, false)) {
            Value = Part->GetPropValue<int32_t>(Name) != 0;
            return true;
        }
        const Hwinfo_ns::TKindedValue Const = Part->GetFctBlockConst(ModeBits(Part, PartMode), UnicodeString(Name));
        if (!Const.IsValid())
            return false;
        Value = Const.Value != 0;
        return true;
    }

    bool HasPart(uint32_t PartNumber) override {
        THWInfoDBQueries Queries;
        return PartOf(Queries, PartNumber) != nullptr;
    }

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

    // The set is read into a list of its own first and joins the database only once it is known
    // to be whole and of the version asked for, so that a broken or forged set never replaces,
    // shadows or half-enters the database, also when the read throws.
    int16_t AddDataSetFromBytes(Platform::TStream& Bytes, uint32_t Version) override {
        auto* DB = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(Hwinfo_ns::GetHWInfoDBPtr());
        if (DB == nullptr || DB->GetDataSets()->Size() >= Hwinfo_ns::MaxDataSets)
            return Bo_ns::bfrNoInstance;
        if (Version == 0 || DB->HasDataSet(Version, nullptr))
            return Bo_ns::bfrFirstError;
        Hwinfo_ns::THWDBObjectVector Staging(&Hwinfo_ns::THWInfoRoot::ClassID, nullptr, 2, u"DataSet", 0);
        auto* DataSet = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(Staging.Add(Bo_ns::InvalidIndex));
        if (DataSet == nullptr)
            return Bo_ns::bfrNoInstance;
        Bytes.SetPosition(0);
        Bo_ns::TBinaryFilter32 Filter(&Bytes, DataSetReadFlags, &Bo_ns::HWInfoFileVersion);
        const int16_t Result = Filter.Read(u"BO", DataSet, true);
        if (Result >= Bo_ns::bfrFirstError)
            return Result;
        if (DataSet->GetID() != Version || DB->HasDataSet(Version, nullptr) ||
            DB->GetDataSets()->Size() >= Hwinfo_ns::MaxDataSets)
            return Bo_ns::bfrFirstError;
        DataSet->SetDataSource(DataSourceProject);
        Staging.Remove(0u);
        DB->GetDataSets()->InsertElem(Bo_ns::InvalidIndex, DataSet, true);
        DataSet->DoAfterLoading(&Filter);
        return Result;
    }

    bool DeleteDataSet(uint32_t Version) override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr && Version != 0 && DB->HasDataSet(Version, nullptr) && DB->DeleteDataSet(Version);
    }

    bool GetDataSetBytes(uint32_t Version, Platform::TStream& Target) override {
        Hwinfo_ns::THWInfoRoot* DataSet = DataSetOf(Version);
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
        Hwinfo_ns::THWInfoRoot* DataSet = DataSetOf(Version);
        return DataSet != nullptr ? static_cast<Bo_ns::IBlockObject*>(DataSet) : nullptr;
    }

    // Over the function blocks of the part's mode, in the order the part lists its items.
    bool ListPartItemNames(uint32_t PartNumber, uint32_t PartMode, int32_t Kind,
                           std::vector<UnicodeString>& Names) override {
        THWInfoDBQueries Queries;
        THWPartInfo* Part = PartOf(Queries, PartNumber);
        if (Part == nullptr || Kind < 0)
            return false;
        Bo_ns::TObjectsList Items;
        Queries.ListItemsOfKind(Part, static_cast<uint32_t>(Kind), ModeBits(Part, PartMode), &Items);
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
        return Record != nullptr ? dynamic_cast<Pxd_ns::IHWFitter*>(Record->GetSelf()) : nullptr;
    }

    std::vector<UnicodeString> ListFitterNames() override {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        return DB != nullptr ? DB->ListFitterNames() : std::vector<UnicodeString>{};
    }

    bool ListPartInterfaces(uint32_t PartNumber, uint32_t PartMode, std::u16string_view Resource,
                            std::vector<uint16_t>& Ports) override {
        THWInfoDBQueries Queries;
        THWPartInfo* Part = PartOf(Queries, PartNumber);
        if (Part == nullptr)
            return false;
        Bo_ns::TObjectsList List;
        if (Resource.empty())
            Queries.ListInterfaces(Part, ModeBits(Part, PartMode), &List, nullptr);
        else
            Queries.ListInterfaces(Part, ModeBits(Part, PartMode), UnicodeString(Resource), &List, nullptr);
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
        THWInfoDBQueries Queries;
        THWPartInfo* Part = PartOf(Queries, PartNumber);
        if (Part == nullptr)
            return -1;
        Hwinfo_ns::THWQChannels Query;
        Query.SetIncludedAudioTypes(&AudioTypes);
        Query.SetIncludedIOTypes(&IOTypes);
        Bo_ns::TObjectsList Channels;
        return Queries.ListPartChannels(Part, FctBlockBits, &Channels, &Query);
    }

    bool ListPartModes(uint32_t PartNumber, std::vector<TPXPartMode>& Modes) override {
        THWInfoDBQueries Queries;
        THWPartInfo* Part = PartOf(Queries, PartNumber);
        if (Part == nullptr)
            return false;
        Bo_ns::TObjectsList Listed;
        Queries.ListPartModes(Part, &Listed);
        for (const Bo_ns::TListObject& Entry : Listed) {
            auto* Mode = dynamic_cast<Hwinfo_ns::THWPartMode*>(Entry.GetObject<Hwinfo_ns::IHWInfo>());
            if (Mode == nullptr)
                continue;
            Modes.push_back({static_cast<uint32_t>(Entry.id), Mode->GetActiveFctBlockBits(), Mode->GetBitFilter()});
        }
        return true;
    }

private:
    static Hwinfo_ns::THWInfoRoot* DataSetOf(uint32_t Version) {
        IHWInfoDB* DB = Hwinfo_ns::GetHWInfoDBPtr();
        if (DB == nullptr || Version == 0)
            return nullptr;
        Hwinfo_ns::IHWInfoRoot* Root = DB->GetDataSet(&Version);
        return Root != nullptr ? dynamic_cast<Hwinfo_ns::THWInfoRoot*>(Root) : nullptr;
    }

    static THWPartInfo* PartOf(THWInfoDBQueries& Queries, uint32_t PartNumber) {
        if (Queries.GetActiveSet() == nullptr)
            return nullptr;
        Hwinfo_ns::IHWInfo* Info = Queries.GetPartInfo(static_cast<int32_t>(PartNumber));
        return Info != nullptr ? dynamic_cast<THWPartInfo*>(Info) : nullptr;
    }

    // The function blocks the mode makes active; the default mode's for a mode the part lacks.
    // The function blocks of the part's mode that a unit's mode word selects, as the unit finds its
    // mode record; a word of 0 (no unit) and a word no mode matches take the part's default mode.
    static uint32_t ModeBits(THWPartInfo* Part, uint32_t PartMode) {
        Hwinfo_ns::THWPartMode* Mode = PartMode != 0 ? Part->FindModeByFctBlockBits(PartMode) : nullptr;
        if (Mode != nullptr)
            return Mode->GetActiveFctBlockBits();
        return Part->GetDefaultModeFctBlockBits();
    }

    // The registry of the XML classes over the process's database.
    THWInfoDBQueries FRegistry;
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
