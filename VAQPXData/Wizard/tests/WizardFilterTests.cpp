// Tests of the wizard part filters, the fader count filter and the view-group and container-type filters.
#include "TestSupport/PXTestDoubles.h"

#include "TestSupport/ItemRegisterFakes.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXData/Wizard/WizardFilters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace wizardfiltertests {

namespace {

using namespace pxtest;

class TCandidate : public idregtest::TFakeProvider {
public:
    TCandidate(const TObjectIDSchema* Schema, uint32_t ID, IBlockObject* Owner = nullptr)
        : TFakeProvider(Schema, ID), Owner(Owner) {}
    IBlockObject* GetOwner() const override { return Owner; }
    IBlockObject* Owner;
};

class TWizard : public TPXObject, public IWizardData {
public:
    explicit TWizard(IBlockObject* Parent) : TPXObject(Parent, 40, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"WizMode", WizMode, ttypUInt8)};
        AddProperties(Props);
    }
    bool IsPartTypeInUse(uint32_t Part) override { return Used.count(Part) != 0; }
    int32_t GetMultiIOModuleCount() override { return int32_t(Modules.size()); }
    uint32_t GetMultiIOModulePart(int32_t Module) override {
        return Module >= 1 && size_t(Module) <= Modules.size() ? Modules[size_t(Module) - 1] : 0;
    }
    uint8_t WizMode = 0;
    std::set<uint32_t> Used;
    std::vector<uint32_t> Modules;
};

class TTyped : public TPXObject {
public:
    TTyped(IBlockObject* Parent, uint32_t ID, int32_t Value) : TPXObject(Parent, ID, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"Intention", Intention, ttypInt32)};
        AddProperties(Props);
        Intention = Value;
    }
    int32_t Intention = 0;
};
class TKeyObject : public TPXObject, public IKey {
public:
    explicit TKeyObject(IBlockObject* Parent) : TPXObject(Parent, 41, false, 0) {}
    uint32_t GetKeyType() override { return 0; }
    uint16_t GetFunctionID() override { return 0; }
    int32_t GetUnitType() override { return 0; }
    UnicodeString GetPanelKeyTypeName() override { return UnicodeString(); }
};

class TWizardHWDB : public TFakeHWDB {
public:
    bool GetKeyTerms(std::u16string_view Name, std::vector<uint32_t>& IDs) override {
        ++Calls;
        auto It = Terms.find(std::u16string(Name));
        if (It == Terms.end())
            return false;
        IDs = It->second;
        return true;
    }
    bool HasPart(uint32_t Part) override { return Status.count(Part) != 0; }
    TKindedValue GetPartDefine(uint32_t Part, uint32_t, std::u16string_view Name) override {
        if (Name != u"RESOURCE.ITEMSTATUS" || !Status.count(Part) || Status[Part] == UndefinedConstValue)
            return TKindedValue{};
        return TKindedValue{Status[Part], 3};
    }
    std::map<std::u16string, std::vector<uint32_t>> Terms;
    std::map<uint32_t, int32_t> Status;
    std::atomic<int> Calls{0};
};

class WizardFilters : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        SetHWDBPort(&DB);
        SetItemFilterReader([this](int32_t& Mask) {
            if (!HaveMask)
                return false;
            Mask = ItemMask;
            return true;
        });
        WizardFilterClients().ResetViewFilters();
        Project = std::make_unique<TTestProject>();
        Device = std::make_unique<TFakeDevice>(Project.get(), 3);
        Wizard = std::make_unique<TWizard>(Device.get());
    }
    void TearDown() override {
        Wizard.reset();
        Device.reset();
        Project.reset();
        WizardFilterClients().ResetViewFilters();
        SetItemFilterReader(nullptr);
        PXTest::TearDown();
    }
    bool Accepts(const TObjectIDFilter& F, IBlockObject* Owner, uint32_t ID, IBlockObject* Provider = nullptr) {
        TCandidate C(&Schema, ID, Provider);
        return F.Accept(Owner, &C, &Schema, nullptr);
    }
    TObjectIDSchema Schema{u"Part", 710, 0, 0xFFFF, 0, u"(None)", 0, 0, &WordIDConverter(), nullptr};
    TWizardHWDB DB;
    bool HaveMask = true;
    int32_t ItemMask = 0;
    std::unique_ptr<TTestProject> Project;
    std::unique_ptr<TFakeDevice> Device;
    std::unique_ptr<TWizard> Wizard;
};

TEST_F(WizardFilters, ModesAndLists) {
    DB.Terms[u"WizMode_1_2_ModFaderList"] = {10, 11};
    DB.Terms[u"WizMode_3_ModFaderList"] = {30};
    DB.Terms[u"WizMode_3_ModNBList"] = {31};
    TWizardModePartsFilter& Fader = WizardFaderPartFilter();
    TWizardModePartsFilter& Console = WizardConsoleTypeFilter();
    struct TCase {
        uint8_t Mode;
        const TObjectIDFilter& F;
        uint32_t ID;
        bool Included;
    } Cases[] = {
        {0, Fader, 10, false},   {1, Fader, 10, true},   {2, Fader, 11, true},    {2, Fader, 30, false},
        {3, Fader, 30, true},    {3, Fader, 10, false},  {4, Fader, 10, false},   {1, Console, 31, false},
        {2, Console, 31, false}, {3, Console, 31, true}, {0, Console, 31, false},
    };
    for (const TCase& C : Cases) {
        Wizard->WizMode = C.Mode;
        EXPECT_EQ(Accepts(C.F, Wizard.get(), C.ID), C.Included) << int(C.Mode) << " " << C.ID;
    }
    // Only wizard data owners.
    TTyped Other(Device.get(), 50, 0);
    EXPECT_FALSE(Accepts(Fader, &Other, 10));
    EXPECT_FALSE(Accepts(TWizardProxyObjFilter(), &Other, 10));
    EXPECT_TRUE(Accepts(TWizardProxyObjFilter(), Wizard.get(), 10));
    EXPECT_EQ(Fader.Describe(), u"Filter wizard parts by xml defined partlist, related to a wizard mode.");
    EXPECT_EQ(Console.GetListCount(), 3u);
}

TEST_F(WizardFilters, ItemStatusAndSettings) {
    DB.Terms[u"WizMode_1_2_ModFaderList"] = {10, 11, 12, 13, 14, 15};
    Wizard->WizMode = 1;
    DB.Status = {{10, 3}, {11, 4}, {12, 35}, {13, -29}, {14, UndefinedConstValue}};
    ItemMask = 1 << 3;
    TWizardModePartsFilter& F = WizardFaderPartFilter();
    EXPECT_TRUE(Accepts(F, Wizard.get(), 10));  // bit 3 set
    EXPECT_FALSE(Accepts(F, Wizard.get(), 11)); // bit 4 not set
    EXPECT_TRUE(Accepts(F, Wizard.get(), 12));  // 35 mod 32 = 3
    EXPECT_TRUE(Accepts(F, Wizard.get(), 13));  // -29 mod 32 = 3
    EXPECT_TRUE(Accepts(F, Wizard.get(), 14));  // undefined status
    EXPECT_TRUE(Accepts(F, Wizard.get(), 15));  // unknown part
    Wizard->Used.insert(11);
    EXPECT_TRUE(Accepts(F, Wizard.get(), 11)); // already used
    Wizard->Used.clear();
    HaveMask = false;
    EXPECT_TRUE(Accepts(F, Wizard.get(), 11)); // settings cannot be reached
}

TEST_F(WizardFilters, ListsLoadOnceUntilReset) {
    DB.Terms[u"WizMode_1_2_DSPCtrlList"] = {5};
    Wizard->WizMode = 1;
    std::vector<std::thread> Threads;
    std::atomic<int> Wrong{0};
    for (int T = 0; T < 8; ++T)
        Threads.emplace_back([&] {
            for (int I = 0; I < 200; ++I)
                if (!Accepts(WizardDSPControllerFilter(), Wizard.get(), 5))
                    ++Wrong;
        });
    for (auto& T : Threads)
        T.join();
    EXPECT_EQ(Wrong.load(), 0);
    EXPECT_EQ(DB.Calls.load(), 1);
    DB.Terms[u"WizMode_1_2_DSPCtrlList"] = {6};
    WizardDSPControllerFilter().HWDBChanged();
    EXPECT_FALSE(Accepts(WizardDSPControllerFilter(), Wizard.get(), 5));
    EXPECT_TRUE(Accepts(WizardDSPControllerFilter(), Wizard.get(), 6));
    EXPECT_EQ(DB.Calls.load(), 2);
}

TEST_F(WizardFilters, MultiIOEmptyChoice) {
    DB.Terms[u"WizMode_IOModulesList"] = {0, 20};
    Wizard->WizMode = 1;
    for (int32_t N = 1; N <= 6; ++N) {
        SCOPED_TRACE(N);
        TWizardMultiIOModFilter& F = WizardMultiIOFilter(N);
        EXPECT_TRUE(Accepts(F, Wizard.get(), 20));
        Wizard->Modules.assign(6, 0);
        Wizard->Modules[size_t(N) - 1] = 20;
        // Module n holds a part and n+1 is empty (or there is no n+1): the empty choice stays.
        EXPECT_TRUE(Accepts(F, Wizard.get(), 0));
        if (N < 6) {
            Wizard->Modules[size_t(N)] = 20;
            EXPECT_FALSE(Accepts(F, Wizard.get(), 0));
        }
        Wizard->Modules.resize(size_t(N));
        EXPECT_TRUE(Accepts(F, Wizard.get(), 0));
    }
    EXPECT_THROW(WizardMultiIOFilter(7), Platform::Exception);
}

TEST_F(WizardFilters, FaderCountsGroupsAndContainerTypes) {
    for (uint32_t ID : {0u, 1u, 64u})
        EXPECT_EQ(Accepts(WizardFaderNumberFilter(), nullptr, ID), ID != 0);
    TKeyObject Key(Device.get());
    TTyped Fader(Device.get(), 51, 0), Central(Device.get(), 52, 1);
    TFilterTFTViewGroups Groups;
    TFilterTFTViewGroupsPreview Preview;
    TFilterTFTViewGroupBits Bits;
    EXPECT_TRUE(Accepts(Groups, &Key, 254));
    EXPECT_FALSE(Accepts(Groups, &Key, 255));
    EXPECT_FALSE(Accepts(Groups, &Fader, 254));
    EXPECT_TRUE(Accepts(Groups, &Fader, 255));
    EXPECT_TRUE(Accepts(Groups, nullptr, 255));
    EXPECT_TRUE(Accepts(Groups, &Key, 7));
    for (uint32_t ID : {0u, 29u, 30u, 31u, 254u, 255u}) {
        EXPECT_EQ(Accepts(Preview, nullptr, ID), ID <= 30 || ID == 255) << ID;
        EXPECT_EQ(Accepts(Bits, nullptr, ID), ID <= 29) << ID;
    }
    TFilterFaderTFTViewTypes FaderTypes;
    TFilterCentralTFTViewTypes CentralTypes;
    TFilterContainerTFTViewTypes ContainerTypes;
    EXPECT_TRUE(Accepts(FaderTypes, &Key, 3, &Fader));
    EXPECT_FALSE(Accepts(FaderTypes, &Key, 4, &Central));
    EXPECT_TRUE(Accepts(CentralTypes, &Key, 4, &Central));
    EXPECT_FALSE(Accepts(CentralTypes, &Key, 4, &Key)); // no "Intention"
    EXPECT_TRUE(Accepts(ContainerTypes, &Key, 4, &Central));
    EXPECT_FALSE(Accepts(ContainerTypes, &Key, 255, &Central));
    EXPECT_TRUE(Accepts(ContainerTypes, &Key, 0)); // default entry
    EXPECT_TRUE(Groups.Describe().IsEmpty());
    EXPECT_EQ(FaderTypes.Describe(), u"Filtering tft container types, include fader intended types only.");
    EXPECT_EQ(WizardFaderNumberFilter().Describe(), u"Filter wizard fader numbers.");
}

} // namespace

} // namespace wizardfiltertests
