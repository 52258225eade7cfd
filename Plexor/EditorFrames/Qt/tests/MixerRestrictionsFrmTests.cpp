// The DSP control restrictions frame on the carried wizard console of a new project, its owner answering the
// console's first mixer: the form, the function side disabled until a project object is the first selected group,
// a key never set offering nothing, and key lists and group lists far beyond the sample's.
#include "Plexor/EditorFrames/Qt/MixerRestrictionsFrm.h"
#include "TestSupport/ControllerFixture.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Records/HWRelations.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXLogic/Global/CtrlAuthGroup.h"
#include "VAQPXLogic/Mixer/CtrlMixerRestriction.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>

#include <gtest/gtest.h>

namespace restrictions_frm_tests {

using namespace Plexor_ns;

namespace {

struct MixerRestrictionsFrmTest : ctrltest::ControllerTest {
    void SetUp() override {
        ControllerTest::SetUp();
        Mixer = Console->GetVirtualMixerAt(0);
        ASSERT_NE(Mixer, nullptr);
        Frame = TMixerRestrictionsFrm::Create(nullptr);
        Frame->resize(778, 480);
        // The owner's answer: the console's first mixer.
        Frame->GetRestrictionController()->OnGetContext = [this](EC_ns::TVAQEditControllerBase*, Bo_ns::IBlockObject*,
                                                                 Bo_ns::IBlockObject*& Out) {
            Out = dynamic_cast<Bo_ns::IBlockObject*>(Mixer);
            return true;
        };
    }
    void TearDown() override {
        if (Frame != nullptr)
            TBaseFrame::FreeFrame(Frame);
        ControllerTest::TearDown();
    }
    void AddTerms(const char16_t* Key, const UnicodeString& Terms) {
        Hardware->DataSet()->GetRelations()->AddTerms(Key, UnicodeString(), Terms);
    }
    Bo_ns::IBOBaseVector* Groups() {
        auto* Global = dynamic_cast<Pxd_ns::IGlobalData*>(Root()->GetGlobalData());
        return Global != nullptr ? Global->GetAdministration()->GetAuthGroups() : nullptr;
    }

    Pxd_ns::IVirtualMixer* Mixer = nullptr;
    TMixerRestrictionsFrm* Frame = nullptr;
};

} // namespace

TEST_F(MixerRestrictionsFrmTest, TheFunctionSideWaitsForAGroupAndAKeyNeverSetOffersNothing) {
    Frame->show();
    EXPECT_EQ(Frame->findChild<QGroupBox*>("GroupBox1")->title(), "DSP Control Restrictions");
    EXPECT_EQ(Frame->findChild<QLabel*>("Label1")->text(), "Select Authorisation Group");
    EXPECT_EQ(Frame->findChild<QLabel*>("Label2")->text(), "Choose available functions");
    EXPECT_EQ(Frame->findChild<QWidget*>("Panel2")->width(), 263);
    EXPECT_TRUE(Frame->GetGroupController()->NavigateOnSelect);
    EXPECT_EQ(Frame->GetRestrictionController()->GetRmtEC(), Frame->GetGroupController());

    Frame->EnableFrame();
    // The groups of the mixer's project; a key never set: no functions.
    ASSERT_GE(Frame->GetGroupController()->GetObjectCount(), 2);
    EXPECT_EQ(Frame->GetRestrictionController()->GetContext(), dynamic_cast<Bo_ns::IBlockObject*>(Mixer));
    EXPECT_EQ(Frame->GetRestrictionController()->GetObjectCount(), 0);
    EXPECT_FALSE(Frame->FunctionsPanel()->isEnabled());
    EXPECT_FALSE(Frame->RestrictTree()->isEnabled());

    Frame->GetGroupController()->SelectIndex(0, true);
    EXPECT_TRUE(Frame->RestrictTree()->isEnabled());
    // The key set while editing shows at the next rebuild.
    Frame->SetRestrictionKey(u"NARestrictions");
    Frame->GetRestrictionController()->UpdateObjectsList();
    EXPECT_EQ(Frame->GetRestrictionController()->GetObjectCount(), 6);
    qttest::SaveScreenshot(*Frame, "mixer-restrictions");

    // A selection whose first entry is no project object disables the side again.
    Bo_ns::TObjectsList& Selected = Frame->GetGroupController()->GetSelectedList();
    Selected.Clear();
    Selected.push_back(Bo_ns::TListObject(UnicodeString(u"no group")));
    Frame->GroupSelected();
    EXPECT_FALSE(Frame->FunctionsPanel()->isEnabled());
    Selected.Clear();
    Frame->GroupSelected();
    EXPECT_FALSE(Frame->FunctionsPanel()->isEnabled());
}

// A key of 1,000 functions, one of names of 64 KiB, and 200 user groups list without a crash; a group beyond the
// sixteen a mixer knows gets no tick and changes nothing.
TEST_F(MixerRestrictionsFrmTest, HugeKeyListsAndManyGroupsListSafely) {
    std::u16string Many;
    for (int Index = 0; Index < 1000; ++Index)
        Many += (Index == 0 ? u"" : u", ") + std::u16string(UnicodeString::FromUtf8(std::to_string(Index % 6)));
    AddTerms(u"THOUSANDRESTRICTIONS", UnicodeString(Many));
    const std::u16string Long(65536, u'G');
    AddTerms(u"LONGNAMERESTRICTIONS", UnicodeString(Long + u", " + Long));
    Groups()->Resize(200);
    ASSERT_EQ(Groups()->Size(), 200u);
    Frame->show();
    Frame->EnableFrame();
    EXPECT_EQ(Frame->GetGroupController()->GetObjectCount(), 200);
    struct TCase {
        const char16_t* Key;
        int32_t Rows;
    };
    for (const TCase& Case : {TCase{u"ThousandRestrictions", 1000}, TCase{u"LongNameRestrictions", 2}}) {
        SCOPED_TRACE(UnicodeString(Case.Key).ToUtf8());
        Frame->DisableFrame();
        Frame->SetRestrictionKey(Case.Key);
        Frame->EnableFrame();
        Pxd_ns::TEditControllerMixerRestriction* Functions = Frame->GetRestrictionController();
        ASSERT_EQ(Functions->GetObjectCount(), Case.Rows);
        for (int32_t Group : {0, 199}) {
            Frame->GetGroupController()->SelectIndex(Group, true);
            EXPECT_TRUE(Frame->FunctionsPanel()->isEnabled());
            Functions->SelectIndex(0, true);
            Functions->OnCheckStateChanged(0, 2);
            Functions->GetCellText(Functions->GetObjectAt(0), 0);
            Functions->GetCellText(Functions->GetObjectAt(Case.Rows - 1), 1);
        }
        Frame->repaint();
        EXPECT_EQ(Functions->GetCheckState(0), 0) << "group 200 is beyond the mixer's";
    }
}

} // namespace restrictions_frm_tests
