// Tests of the id-provider collection and of the project's global id provider: the providers of value lists, the
// fixed providers of the id schemes and their answers by schema number.
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Ids/GlobalIDProvider.h"
#include "VAQPXData/Ids/PXIDProvider.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace globalidprovidertests {

using namespace pxtest;

// A database whose value lists the test fills; it records the lists asked for.
class TListDB : public TFakeHWDB {
public:
    bool GetListItems(std::u16string_view ListName, uint32_t PartNumber, uint32_t,
                      std::vector<TPXListItem>& Items) override {
        Asked.emplace_back(ListName);
        const auto Found = Lists.find(std::u16string(ListName));
        if (PartNumber != 0 || Found == Lists.end() || Found->second.empty())
            return false;
        Items = Found->second;
        return true;
    }
    // An entry's name is the key of its text.
    UnicodeString GetDisplayText(const UnicodeString& Text) override { return u"text of " + Text; }
    void Set(const std::u16string& Name, std::vector<int32_t> IDs) {
        std::vector<TPXListItem>& Items = Lists[Name];
        Items.clear();
        for (int32_t ID : IDs)
            Items.push_back({ID, UnicodeString(Name) + Platform::Format(u" %d", ID)});
    }
    std::map<std::u16string, std::vector<TPXListItem>> Lists;
    std::vector<std::u16string> Asked;
};

class GlobalIDs : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        GetClassBroker()->Unregister(&ClassID_TPXObject);
        RegisterProjectClasses();
        SetHWDBPort(&DB);
        Root = std::make_unique<TTestProject>();
    }
    void TearDown() override {
        Root.reset();
        SetHWDBPort(&HWDB);
        UnregisterProjectClasses();
        if (!GetClassBroker()->IsRegistered(&ClassID_TPXObject))
            GetClassBroker()->Register(&ClassID_TPXObject, &TPXObject::Create, TPXObject::ClassName);
        PXTest::TearDown();
    }
    std::vector<uint32_t> IDsIn(TPXObjectVec* Vector) {
        std::vector<uint32_t> IDs;
        for (uint32_t Index = 0; Vector != nullptr && Index < Vector->Size(); ++Index)
            IDs.push_back(Vector->GetByIndex(Index)->GetID());
        return IDs;
    }
    std::set<uint32_t> Registered(const TObjectIDSchema* Schema) {
        TObjectsList List;
        Root->Register.ListProviderIDs(Schema, &List);
        std::set<uint32_t> IDs;
        for (const TListObject& Entry : List)
            IDs.insert(Entry.id);
        return IDs;
    }
    IItemIDProvider* Find(const TObjectIDSchema* Schema, uint32_t ID) {
        return Root->Register.FindProviderID(Schema, nullptr, &ID);
    }
    TListDB DB;
    std::unique_ptr<TTestProject> Root;
};

// The collection on its own, with no fixed providers.
class TCollection : public TIDProviderCollection {
public:
    using TIDProviderCollection::TIDProviderCollection;
    IItemIDProvider* GetGlobalProvider(uint32_t) override { return nullptr; }
    void UpdateProviders() override {}
};

const TObjectIDSchema* BusNumbers() {
    return FindNamedIDScheme(u"Bus Number");
}

TEST_F(GlobalIDs, ListLoadsKeepAddAndDeleteProviders) {
    TCollection Collection(Root.get(), 0);
    DB.Set(u"BUS_NUMBERS", {1, 2, 3});
    Collection.LoadProviders(u"BUS_NUMBERS", u"PX5_BUS_NUMBER", nullptr);
    TPXObjectVec* Vector = Collection.GetProviderVector(BusNumbers()->SchemaID);
    ASSERT_NE(Vector, nullptr);
    EXPECT_EQ(IDsIn(Vector), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(Registered(BusNumbers()), (std::set<uint32_t>{1, 2, 3}));
    IBlockObject* Two = Vector->GetByIndex(1);
    IBlockObject* Three = Vector->GetByIndex(2);
    // A provider is labelled with the database's text of its entry, which the choice lists show.
    auto* TwoProvider = dynamic_cast<TPXIDProvider*>(Two);
    ASSERT_NE(TwoProvider, nullptr);
    EXPECT_EQ(TwoProvider->GetLabel(), u"text of BUS_NUMBERS 2");
    EXPECT_EQ(TwoProvider->GetItemIDProvider()->GetName(nullptr), u"text of BUS_NUMBERS 2");

    DB.Set(u"BUS_NUMBERS", {2, 3, 4});
    Collection.LoadProviders(u"BUS_NUMBERS", u"PX5_BUS_NUMBER", nullptr);
    EXPECT_EQ(IDsIn(Vector), (std::vector<uint32_t>{2, 3, 4}));
    EXPECT_EQ(Vector->GetByIndex(0), Two);
    EXPECT_EQ(Vector->GetByIndex(1), Three);
    EXPECT_EQ(Registered(BusNumbers()), (std::set<uint32_t>{2, 3, 4}));

    // The second data type of the scheme shares the vector.
    DB.Set(u"PGM_BUSES", {3, 4, 5});
    Collection.LoadProviders(u"PGM_BUSES", u"PX5_PGM_BUS_NUMBER", nullptr);
    EXPECT_EQ(Collection.GetProviderVector(BusNumbers()->SchemaID), Vector);
    EXPECT_EQ(IDsIn(Vector), (std::vector<uint32_t>{3, 4, 5}));

    // A list the database lacks empties the vector; the vector stays.
    DB.Lists.clear();
    Collection.LoadProviders(u"BUS_NUMBERS", u"PX5_BUS_NUMBER", nullptr);
    EXPECT_EQ(Collection.GetProviderVector(BusNumbers()->SchemaID), Vector);
    EXPECT_TRUE(IDsIn(Vector).empty());
    EXPECT_TRUE(Registered(BusNumbers()).empty());
}

TEST_F(GlobalIDs, EntriesThatGetNoProvider) {
    TCollection Collection(Root.get(), 0);
    // An id a provider outside the vector holds.
    TItemIDProvider Outside(7, &Root->Register, BusNumbers());
    vaqtest::TLogCapture Log(0x2003);
    DB.Set(u"BUS_NUMBERS", {7, 1, 1, 300, 2});
    Collection.LoadProviders(u"BUS_NUMBERS", u"PX5_BUS_NUMBER", nullptr);
    EXPECT_EQ(IDsIn(Collection.GetProviderVector(BusNumbers()->SchemaID)), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Find(BusNumbers(), 7), &Outside);
    EXPECT_EQ(Log.With(u"list BUS_NUMBERS holds id 1 more than once").size(), 1u);
    EXPECT_EQ(Log.With(u"list BUS_NUMBERS holds id 300 outside the range").size(), 1u);

    // Unknown and non-item-id types: nothing.
    const size_t Asked = DB.Asked.size();
    Collection.LoadProviders(u"BUS_NUMBERS", u"NO_SUCH_TYPE", nullptr);
    Collection.LoadProviders(u"BUS_NUMBERS", u"PX5_LOGICID", nullptr);
    EXPECT_EQ(DB.Asked.size(), Asked);

    // Scheme 0: the list key is the hash of the list name; given entries stand in for the database.
    TObjectsList Entries;
    Entries.push_back(TListObject(1u, u"One", 0u));
    Collection.LoadProviders(u"SomeList", u"INVALID", &Entries);
    TPXObjectVec* Hashed = Collection.GetProviderVector(DB.StrToHash(u"SomeList"));
    ASSERT_NE(Hashed, nullptr);
    EXPECT_EQ(IDsIn(Hashed), (std::vector<uint32_t>{1}));
}

TEST_F(GlobalIDs, LargeAndBadListsLoadWithoutHanging) {
    TCollection Collection(Root.get(), 0);
    std::vector<int32_t> IDs;
    for (int32_t ID = 1; ID <= 100000; ++ID)
        IDs.push_back(ID);
    IDs.push_back(5);
    IDs.push_back(-1);
    DB.Set(u"ELEMENTS", IDs);
    DB.Lists[u"ELEMENTS"].push_back({9, UnicodeString(4096, u'x')});
    DB.Lists[u"ELEMENTS"].push_back({10, UnicodeString()});
    Collection.LoadProviders(u"ELEMENTS", u"PX5_TFT_CONTROL", nullptr);
    const TObjectIDSchema* Elements = FindNamedIDScheme(u"TFT Elements");
    EXPECT_EQ(Collection.GetProviderVector(Elements->SchemaID)->Size(), 65535u);
}

TEST_F(GlobalIDs, FixedProvidersAndTheirAnswers) {
    std::vector<TItemIDProvider*> Fixed;
    {
        TGlobalIDProvider Global(Root.get());
        ASSERT_EQ(TGlobalIDProvider::GetFixedRows().size(), 37u);
        const TObjectIDSchema* Mixer = FindNamedIDScheme(u"Mixer");
        const TObjectIDSchema* PFader = FindNamedIDScheme(u"PFader");
        const TObjectIDSchema* Device = FindNamedIDScheme(u"Device");
        const TObjectIDSchema* Container = FindNamedIDScheme(u"Device TFT Container");
        struct TCase {
            const TObjectIDSchema* Schema;
            uint32_t ID;
        };
        for (const TCase& Case :
             {TCase{Mixer, 255}, TCase{Mixer, 250}, TCase{PFader, 254}, TCase{PFader, 252}, TCase{PFader, 255},
              TCase{Device, 0}, TCase{Device, 254}, TCase{Container, 0}, TCase{Container, 0xFFFEFFFE}})
            EXPECT_NE(Find(Case.Schema, Case.ID), nullptr) << UnicodeString(Case.Schema->Name).ToUtf8() << Case.ID;
        for (size_t Row = 0; Row < 37; ++Row) {
            TItemIDProvider* Provider = Global.GetFixedProvider(Row);
            ASSERT_NE(Provider, nullptr);
            Fixed.push_back(Provider);
            EXPECT_EQ(Provider->GetSortKey(), Row == 11 || Row == 32 ? -2 : -1) << Row;
        }
        // The first row of a name that has two (PFader 100) gives its scheme.
        EXPECT_EQ(Global.GetFixedProvider(16)->GetSchema(), FindNamedIDScheme(u"PFader", 100));
        EXPECT_EQ(Global.GetFixedProvider(29)->GetSchema()->SchemaID, 142u);

        EXPECT_EQ(Global.GetGlobalProvider(15), Global.GetGlobalProvider(25));
        EXPECT_EQ(UnicodeString(Global.GetGlobalProvider(25)->GetSchema()->Name), u"Talk Member");
        EXPECT_EQ(Global.GetGlobalProvider(100)->GetID(), 252u);
        EXPECT_EQ(Global.GetGlobalProvider(93)->GetID(), 255u);
        EXPECT_EQ(Global.GetGlobalProvider(93)->GetSchema(), Mixer);
        for (uint32_t Number : {124u, 36u, 38u, 112u, 113u, 4711u})
            EXPECT_EQ(UnicodeString(Global.GetGlobalProvider(Number)->GetSchema()->Name), u"NONE") << Number;
        TObjectsList Search;
        EXPECT_FALSE(Global.ListSearchProps(Search));
        EXPECT_TRUE(Search.empty());
    }
    // Gone with the provider.
    EXPECT_TRUE(Registered(FindNamedIDScheme(u"Mixer")).empty());
    EXPECT_TRUE(Registered(FindNamedIDScheme(u"Device TFT Container")).empty());
}

TEST_F(GlobalIDs, ValueListsLoadInOrderAtEveryUpdate) {
    const auto Rows = TGlobalIDProvider::GetValueListRows();
    ASSERT_EQ(Rows.size(), 119u);
    std::set<std::pair<std::u16string, std::u16string>> Distinct;
    std::vector<std::u16string> Names;
    for (const auto& Row : Rows) {
        Distinct.emplace(Row.ListName, Row.TypeName);
        Names.emplace_back(Row.ListName);
    }
    EXPECT_EQ(Distinct.size(), 117u);

    DB.Set(u"AutoLockTimes", {0, 1, 2, 3, 4, 5, 6});
    DB.Set(u"ONOFF", {0, 1});
    DB.Set(u"TFT_VIEW_GROUPS_PREVIEW", {1, 2, 255});
    TGlobalIDProvider Global(Root.get());
    EXPECT_EQ(DB.Asked, Names);
    const TObjectIDSchema* AutoLock = FindNamedIDScheme(u"AutoLockTime");
    EXPECT_EQ(IDsIn(Global.GetProviderVector(AutoLock->SchemaID)), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6}));
    const TObjectIDSchema* Preview = FindNamedIDScheme(u"TFT View Group Preview");
    ASSERT_NE(Find(Preview, 255), nullptr);
    EXPECT_EQ(Find(Preview, 255)->GetSortKey(), -1);

    DB.Asked.clear();
    DB.Set(u"AutoLockTimes", {0, 1});
    Global.UpdateProviders();
    EXPECT_EQ(DB.Asked, Names);
    EXPECT_EQ(IDsIn(Global.GetProviderVector(AutoLock->SchemaID)), (std::vector<uint32_t>{0, 1}));
    DB.Asked.clear();
    EXPECT_TRUE(Global.BeforeHWInfoUpdate(1, 2));
    EXPECT_EQ(DB.Asked, Names);
}

// Value lists and the global constant from hardware definitions read by the import, through the process's port.
std::string ListXML(const char* Name, std::initializer_list<int> IDs) {
    std::string XML;
    for (const int ID : IDs)
        XML += std::string("<DEFINE type=\"") + Name + "\" Name=\"E" + std::to_string(ID) + "\" Value=\"" +
               std::to_string(ID) + "\"/>";
    return XML;
}

vaqtest::THWDefinitions Definitions(const std::string& Version, const std::string& Lists) {
    return {{"master.xml", "<HARDWARE><INFO Version=\"" + Version +
                               "\"> Lists </INFO>"
                               "<include>lists.xml</include></HARDWARE>"},
            {"lists.xml", "<defines>" + Lists + "</defines>"}};
}

TEST_F(GlobalIDs, ListsAndConstantFromImportedDefinitions) {
    Hwinfo_ns::RegisterHWInfoTypes();
    SetHWDBPort(GetProcessHWDBPort());
    const std::string Common = ListXML("ONOFF", {0, 1}) + ListXML("AutoLockTimes", {0, 1, 2, 3, 4, 5, 6}) +
                               ListXML("MENU_SUBS_ITEMS", {1, 2}) + ListXML("AudioFormats", {0, 1, 2}) +
                               ListXML("TFT_VIEW_GROUPS_PREVIEW", {1, 255});
    const TObjectIDSchema* BusNumber = BusNumbers();
    const TObjectIDSchema* AutoLock = FindNamedIDScheme(u"AutoLockTime");
    {
        vaqtest::THWDBSandbox Hardware;
        ASSERT_TRUE(Hardware.Import(Definitions("0x08010000", Common + ListXML("BUS_NUMBERS", {1, 2, 3}))));
        TGlobalIDProvider Global(Root.get());
        EXPECT_EQ(IDsIn(Global.GetProviderVector(AutoLock->SchemaID)), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6}));
        TPXObjectVec* Buses = Global.GetProviderVector(BusNumber->SchemaID);
        EXPECT_EQ(IDsIn(Buses), (std::vector<uint32_t>{1, 2, 3}));
        const TObjectIDSchema* Preview = FindNamedIDScheme(u"TFT View Group Preview");
        ASSERT_NE(Find(Preview, 255), nullptr);
        EXPECT_EQ(Find(Preview, 255)->GetSortKey(), -1);
        IBlockObject* Two = Buses->GetByIndex(1);

        // The second version: 1, 2, 3 become 2, 3, 4.
        ASSERT_TRUE(Hardware.Import(Definitions("0x08020000", Common + ListXML("BUS_NUMBERS", {2, 3, 4}))));
        EXPECT_TRUE(Global.BeforeHWInfoUpdate(0x08010000, 0x08020000));
        EXPECT_EQ(IDsIn(Buses), (std::vector<uint32_t>{2, 3, 4}));
        EXPECT_EQ(Buses->GetByIndex(0), Two);

        // Without the global constant the logic space is the table's.
        const std::string_view Text = TConstants::GetBuiltInText();
        const TConstants Consts(Vaqutil_ns::TStringIniFile(Text.data(), static_cast<int>(Text.size()), false));
        SetConstantsTable(const_cast<TConstants*>(&Consts));
        TAllocProvider Plain(Root.get(), 0, 0);
        EXPECT_EQ(Plain.GetMaxLogicProviderIDs(), 4000u);
        SetConstantsTable(&Table);
    }
    {
        vaqtest::THWDBSandbox Hardware;
        ASSERT_TRUE(Hardware.Import(Definitions(
            "0x08010000", "<DEFINE type=\"RESOURCE\" Name=\"MAX_LOGIC_PROVIDER_IDS_PER_DEVICE\" Value=\"5000\"/>")));
        TAllocProvider Provider(Root.get(), 0, 0);
        EXPECT_EQ(Provider.GetMaxLogicProviderIDs(), 5000u);
    }
    RemoveProcessHWDBPort();
}

} // namespace globalidprovidertests
