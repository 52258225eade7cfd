// Tests of the authorisation group controller: the contexts that give the project's groups, the name column and the
// item ids its rows provide.
#include "TestSupport/ControllerFixture.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXLogic/Global/CtrlAuthGroup.h"
#include "VAQPXLogic/Global/GlobalControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace authgrouptests {

using namespace ctrltest;

namespace {

class AuthGroupTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterGlobalControllerClasses();
        auto* Global = dynamic_cast<IGlobalData*>(Root()->GetGlobalData());
        ASSERT_NE(Global, nullptr);
        Administration = Global->GetAdministration();
        ASSERT_NE(Administration, nullptr);
        Groups = Administration->GetAuthGroups();
        ASSERT_NE(Groups, nullptr);
        ASSERT_GE(Groups->Size(), 2u);
        dynamic_cast<IVAQEditObject*>(Groups->GetByIndex(1))->SetLabel(u"Technicians");
        Controller = Make<TEditControllerAuthGroup>(TEditControllerAuthGroup::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Controller.reset();
        ControllerTest::TearDown();
    }
    IAdministration* Administration = nullptr;
    IBOBaseVector* Groups = nullptr;
    std::unique_ptr<TEditControllerAuthGroup> Controller;
};

} // namespace

// A device, the administration, the group list and a group all give the group list; other objects are refused.
TEST_F(AuthGroupTest, ADeviceOrTheAdministrationGivesTheGroups) {
    EXPECT_EQ(Controller->GetKind(), 0x01120039u);
    EXPECT_TRUE(Controller->IsActionEnabled(EC_ns::ecaMultiSelect));
    auto* List = dynamic_cast<IBlockObject*>(Groups);
    IBlockObject* Offered[] = {Console, dynamic_cast<IBlockObject*>(Administration), List, Groups->GetByIndex(1)};
    for (IBlockObject* Object : Offered) {
        Controller->SetContext(nullptr);
        Controller->SetContext(Object);
        EXPECT_EQ(Controller->GetContext(), List);
    }
    Controller->SetContext(nullptr);
    Controller->SetContext(Console->GetVirtualMixerAt(0)->AsMixerBlockObject());
    EXPECT_EQ(Controller->GetContext(), nullptr);
    Controller->SetContext(List);
    ASSERT_EQ(Controller->GetObjectCount(), static_cast<int32_t>(Groups->Size()));
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 0), u"Technicians");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(1), 1), u"");
}

// Each row provides the item id of its group: the user group the restrictions read from the selection.
TEST_F(AuthGroupTest, EachRowProvidesItsGroupsItemID) {
    Controller->SetContext(Console);
    for (int32_t Row = 0; Row < Controller->GetObjectCount(); ++Row) {
        auto* Providing = dynamic_cast<Bo_ns::IItemIDProviding*>(
            TVAQEditControllerBase::ToBlockObject(&Controller->GetRow(Row)->Entry));
        ASSERT_NE(Providing, nullptr);
        ASSERT_NE(Providing->GetItemIDProvider(), nullptr);
        EXPECT_EQ(Providing->GetItemIDProvider()->GetID(), static_cast<uint32_t>(Row));
    }
}

} // namespace authgrouptests
