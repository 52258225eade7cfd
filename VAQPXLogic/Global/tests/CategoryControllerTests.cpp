// Tests of the category controller: the current project's categories whatever is offered, the block id column, the
// limit "MAX_CATEGORIES" and the paste of copied (not cut) categories.
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXLogic/Global/CtrlCategory.h"
#include "VAQPXLogic/Global/GlobalControllerClasses.h"
#include "VAQPXLogic/Global/tests/GlobalTestSupport.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace categorytests {

using namespace globaltest;
using namespace EC_ns;

namespace {

class CategoryTest : public GlobalListTest {
protected:
    void SetUp() override {
        GlobalListTest::SetUp();
        RegisterPXControllerClasses();
        RegisterGlobalControllerClasses();
        auto* Global = dynamic_cast<IGlobalData*>(Root()->GetGlobalData());
        ASSERT_NE(Global, nullptr);
        Categories = Global->GetCategories();
        ASSERT_NE(Categories, nullptr);
        Categories->Clear();
        Limits.Values[u"MAX_CATEGORIES"] = 10;
        Controller = Make<TEditControllerCategory>(TEditControllerCategory::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Controller.reset();
        GlobalListTest::TearDown();
    }
    IBOBaseVector* Categories = nullptr;
    std::unique_ptr<TEditControllerCategory> Controller;
};

} // namespace

// Any offered object gives the categories; column 0 is the block id, so a removal leaves a gap.
TEST_F(CategoryTest, TheProjectsCategoriesByBlockID) {
    EXPECT_EQ(Controller->GetKind(), 0x0112007Eu);
    EXPECT_EQ(Controller->GetElementName(), u"Category");
    Platform::TActionList& Actions = Controller->GetActionList();
    std::vector<UnicodeString> Names;
    for (size_t Index = 0; Index < Actions.Count(); ++Index)
        Names.push_back(Actions.At(Index)->Name);
    EXPECT_EQ(Names, (std::vector<UnicodeString>{u"ECA_ADD", u"ECA_DEL", u"ECA_CUT", u"ECA_COPY", u"ECA_PASTE"}));
    Fill(*Categories, 3, u"Sport");
    auto* List = dynamic_cast<IBlockObject*>(Categories);
    for (IBlockObject* Offered : {static_cast<IBlockObject*>(Console),
                                  Console->GetVirtualMixerAt(0)->AsMixerBlockObject(), Categories->GetByIndex(0)}) {
        Controller->SetContext(nullptr);
        Controller->SetContext(Offered);
        EXPECT_EQ(Controller->GetContext(), List);
    }
    SelectRows(*Controller, {1});
    RunAction(*Controller, ecaDelete);
    ASSERT_EQ(Controller->GetObjectCount(), 2);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(0), 0), u"1");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 0), u"3");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 1), u"Sport 3");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 2), u"");
}

// The limit: missing or without value never allows an Add; reached it stops Add and Paste.
TEST_F(CategoryTest, TheLimitStopsAddAndPaste) {
    struct TCase {
        int32_t Limit;
        uint32_t Present;
        bool Add;
    };
    const TCase Cases[] = {{0, 0, false}, {0x7FFFFFFA, 0, false}, {3, 2, true}, {3, 3, false}};
    for (const TCase& Case : Cases) {
        Categories->Clear();
        Fill(*Categories, Case.Present, u"");
        Limits.Values[u"MAX_CATEGORIES"] = Case.Limit;
        Controller->SetContext(nullptr);
        Controller->SetContext(Console);
        EXPECT_EQ(ActionEnabled(*Controller, ecaAdd), Case.Add) << Case.Limit << " " << Case.Present;
        RunAction(*Controller, ecaAdd);
        EXPECT_EQ(Categories->Size(), Case.Present + (Case.Add ? 1u : 0u)) << Case.Limit;
    }
}

// A cut is not pasted back into its own list; a copy is, while the count stays below the limit.
TEST_F(CategoryTest, CopyPastesBackCutDoesNot) {
    Fill(*Categories, 2, u"News");
    Controller->SetContext(Console);
    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaCut);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
    SelectRows(*Controller, {1});
    RunAction(*Controller, ecaCopy);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaPaste));
    RunAction(*Controller, ecaPaste);
    EXPECT_EQ(Categories->Size(), 3u);
    Limits.Values[u"MAX_CATEGORIES"] = 3;
    Controller->SetContext(nullptr);
    Controller->SetContext(Console);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
}

} // namespace categorytests
