// Tests of the container-view filters: the wizard mode's excluded views and view type, the "ContainerTypeID"
// fallback, concurrent first use and the reset by the hardware database.
#include "TestSupport/PXTestDoubles.h"

#include "TestSupport/ItemRegisterFakes.h"
#include "TestSupport/LogCapture.h"
#include "VAQPXData/TFT/TFTViewFilters.h"
#include "VAQPXData/Wizard/WizardFilters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace tftviewfiltertests {

namespace {

using namespace pxtest;

class TCandidate : public idregtest::TFakeProvider {
public:
    TCandidate(const TObjectIDSchema* Schema, uint32_t ID, IBlockObject* Owner = nullptr)
        : TFakeProvider(Schema, ID), Owner(Owner) {}
    IBlockObject* GetOwner() const override { return Owner; }
    IBlockObject* Owner;
};

// An object with one numeric property of the given name.
class TNumbered : public TPXObject {
public:
    TNumbered(IBlockObject* Parent, uint32_t ID, const char16_t* Name, int32_t Value)
        : TPXObject(Parent, ID, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(Name, Number, ttypInt32)};
        AddProperties(Props);
        Number = Value;
    }
    int32_t Number = 0;
};

class TViewDevice : public TFakeDevice {
public:
    using TFakeDevice::TFakeDevice;
    IPXObject* GetWizardData() override { return Wizard; }
    IPXObject* GetTFTView(uint32_t ID) override {
        auto It = Views.find(ID);
        return It != Views.end() ? It->second : nullptr;
    }
    IPXObject* Wizard = nullptr;
    std::map<uint32_t, IPXObject*> Views;
};

class TViewHWDB : public TFakeHWDB {
public:
    bool GetKeyTerms(std::u16string_view Name, std::vector<uint32_t>& IDs) override {
        ++Calls;
        auto It = Terms.find(std::u16string(Name));
        if (It == Terms.end())
            return false;
        IDs = It->second;
        return true;
    }
    std::map<std::u16string, std::vector<uint32_t>> Terms;
    std::atomic<int> Calls{0};
};

class ContainerViews : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        SetHWDBPort(&DB);
        ResetContainerViewFilters();
        Project = std::make_unique<TTestProject>();
        Device = std::make_unique<TViewDevice>(Project.get(), 3);
        Wizard = std::make_unique<TNumbered>(Device.get(), 40, u"WizMode", 1);
        Device->Wizard = Wizard.get();
        Owner = std::make_unique<TNumbered>(Device.get(), 41, u"Other", 0);
        for (uint32_t ID = 1; ID <= 4; ++ID) {
            Views.push_back(std::make_unique<TNumbered>(Device.get(), 50 + ID, u"ViewType", ID <= 2 ? 7 : 8));
            Device->Views[ID] = Views.back().get();
        }
        DB.Defines[u"WIZARDTYPE.WizMode1_VIEWTYPE_UPPERCONAINER_CENTRALMOD"] = TKindedValue{7, 3};
        DB.Terms[u"WizMode1_MASTERVIEWS_CENTRAL_BL"] = {2};
    }
    void TearDown() override {
        Views.clear();
        Owner.reset();
        Wizard.reset();
        Device.reset();
        Project.reset();
        ResetContainerViewFilters();
        PXTest::TearDown();
    }
    bool Accepts(const TObjectIDFilter& F, IBlockObject* O, uint32_t ID) {
        TCandidate C(&Schema, ID, ID == 0 ? nullptr : Views[0].get());
        return F.Accept(O, &C, &Schema, nullptr);
    }
    TObjectIDSchema Schema{u"TFT View", 720, 0, 0xFFFF, 0, u"(None)", 0, 0, &WordIDConverter(), nullptr};
    TViewHWDB DB;
    std::unique_ptr<TTestProject> Project;
    std::unique_ptr<TViewDevice> Device;
    std::unique_ptr<TNumbered> Wizard, Owner;
    std::vector<std::unique_ptr<TNumbered>> Views;
};

TEST_F(ContainerViews, ModeViewTypeAndExcludedViews) {
    TFilterContainerTFTViews& F = ContainerTFTViewsCentral();
    EXPECT_EQ(F.GetResolvedViewType(1), -2);
    EXPECT_TRUE(Accepts(F, Owner.get(), 1));  // view type 7
    EXPECT_FALSE(Accepts(F, Owner.get(), 2)); // excluded
    EXPECT_FALSE(Accepts(F, Owner.get(), 3)); // view type 8
    EXPECT_FALSE(Accepts(F, Owner.get(), 9)); // no such view
    EXPECT_TRUE(Accepts(F, Owner.get(), 0));  // default entry
    EXPECT_EQ(F.GetResolvedViewType(1), 7);
    // Mode 3: the define is missing, so the view type is -1 and the same-device result stands.
    Wizard->Number = 3;
    EXPECT_TRUE(Accepts(F, Owner.get(), 3));
    EXPECT_EQ(F.GetResolvedViewType(3), -1);
    // An unknown mode gets an empty entry.
    Wizard->Number = 9;
    EXPECT_TRUE(Accepts(F, Owner.get(), 2));
    // The "ContainerTypeID" of the owner stands in for an unresolved type.
    TNumbered Element(Device.get(), 60, u"ContainerTypeID", 8);
    EXPECT_FALSE(Accepts(F, &Element, 1));
    EXPECT_TRUE(Accepts(F, &Element, 3));
    EXPECT_FALSE(Accepts(F, nullptr, 1));
    EXPECT_EQ(F.Describe(), u"Filtering tft views for the container type of a TFT container element.");
}

TEST_F(ContainerViews, FirstUseFromManyThreadsSeesTheFullList) {
    DB.Terms[u"WizMode1_MASTERVIEWS_CENTRAL_BL"] = {2, 3, 4};
    std::atomic<int> Wrong{0};
    std::vector<std::thread> Threads;
    for (int T = 0; T < 8; ++T)
        Threads.emplace_back([&] {
            for (uint32_t ID : {2u, 3u, 4u})
                if (Accepts(ContainerTFTViewsCentral(), Owner.get(), ID))
                    ++Wrong;
        });
    for (auto& T : Threads)
        T.join();
    EXPECT_EQ(Wrong.load(), 0);
    EXPECT_EQ(DB.Calls.load(), 1);
}

TEST_F(ContainerViews, TheDatabaseChangeResetsTheLists) {
    EXPECT_FALSE(Accepts(ContainerTFTViewsCentral(), Owner.get(), 2));
    DB.Terms[u"WizMode1_MASTERVIEWS_CENTRAL_BL"] = {1};
    DB.Defines[u"WIZARDTYPE.WizMode1_VIEWTYPE_UPPERCONAINER_CENTRALMOD"] = TKindedValue{8, 3};
    EXPECT_FALSE(Accepts(ContainerTFTViewsCentral(), Owner.get(), 2));
    ViewListsClient().HWDBChanged();
    EXPECT_EQ(ContainerTFTViewsCentral().GetResolvedViewType(1), -2);
    EXPECT_FALSE(Accepts(ContainerTFTViewsCentral(), Owner.get(), 2));
    EXPECT_TRUE(Accepts(ContainerTFTViewsCentral(), Owner.get(), 3));
    EXPECT_EQ(WizardFilterClients().ViewLists, &ViewListsClient());
}

TEST_F(ContainerViews, LogsEachDecisionAtDebugLevel) {
    vaqtest::TLogCapture Log(0x2005);
    Accepts(ContainerTFTViewsCentral(), Owner.get(), 1);
    EXPECT_FALSE(Log.With(u"TFilterContainerTFTViews::Include View 1").empty());
}

} // namespace

} // namespace tftviewfiltertests
