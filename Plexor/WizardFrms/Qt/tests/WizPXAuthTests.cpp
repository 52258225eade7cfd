// The "Authorisation" page in the wizard host on the carried wizard console: the restrictions of the console's first
// mixer per user group through the embedded restrictions frame, the context asked anew at each turn, and the page on a
// console without mixer and on project data far beyond the sample's.
#include "Plexor/WizardFrms/Qt/tests/WizardTestSupport.h"

#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Plexor/EditorFrames/Qt/MixerRestrictionsFrm.h"
#include "Plexor/WizardFrms/Qt/WizPXAuth.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXLogic/Global/CtrlAuthGroup.h"
#include "VAQPXLogic/Mixer/CtrlMixerRestriction.h"

#include <QCoreApplication>
#include <QHeaderView>

namespace wizauthtests {

using namespace wizardtest;

namespace {

constexpr int AuthTab = 8;

TWizPXAuthFrm* AuthPage(THost& Host) {
    Host->Pages().SwitchFrame(AuthTab);
    return dynamic_cast<TWizPXAuthFrm*>(Host->Pages().Current());
}

Pxd_ns::TBaseDevice* Device(Plexor_ns::TPX5App& App) {
    return dynamic_cast<Pxd_ns::TBaseDevice*>(App.GetWizardDevice());
}

Bo_ns::IBlockObject* FirstMixer(Plexor_ns::TPX5App& App) {
    Pxd_ns::IVirtualMixer* Mixer = Device(App) != nullptr ? Device(App)->GetVirtualMixerAt(0) : nullptr;
    return Mixer != nullptr ? dynamic_cast<Bo_ns::IBlockObject*>(Mixer) : nullptr;
}

Bo_ns::IBOBaseVector* Groups(Plexor_ns::TPX5App& App) {
    auto* Object = dynamic_cast<Pxd_ns::IPXObject*>(Device(App));
    Pxd_ns::IPXProject* Project = Object != nullptr ? Object->GetProject() : nullptr;
    auto* Global = Project != nullptr ? dynamic_cast<Pxd_ns::IGlobalData*>(Project->GetGlobalData()) : nullptr;
    return Global != nullptr && Global->GetAdministration() != nullptr ? Global->GetAdministration()->GetAuthGroups()
                                                                       : nullptr;
}

uint32_t GroupID(Bo_ns::IBlockObject* Group) {
    auto* Providing = dynamic_cast<Bo_ns::IItemIDProviding*>(Group);
    return Providing != nullptr ? Providing->GetItemIDProvider()->GetID() : 0xFFFFFFFF;
}

size_t History(Bo_ns::IUndoManager& Undo) {
    std::vector<Bo_ns::TUndoHistoryLine> Lines;
    Undo.ListHistory(Lines, 0);
    return Lines.size();
}

void SelectGroup(Plexor_ns::TMixerRestrictionsFrm& Frame, int32_t Row) {
    Frame.GetGroupController()->SelectIndex(Row, true);
}

} // namespace

using WizardAuth = TWizardFixture;

// The sample definitions' functions, per group: none selected leaves the function side disabled; a group chosen
// shows its own ticks on the same rows, a tick makes the function available to that group alone in one undo step.
TEST_F(WizardAuth, EachGroupShowsItsOwnTicksOnTheFirstMixersFunctions) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        ASSERT_NE(FirstMixer(App), nullptr);
        Bo_ns::IBOBaseVector* AllGroups = Groups(App);
        ASSERT_NE(AllGroups, nullptr);
        ASSERT_GE(AllGroups->Size(), 2u);
        THost Host;
        TWizPXAuthFrm* Page = AuthPage(Host);
        ASSERT_NE(Page, nullptr);
        Plexor_ns::TMixerRestrictionsFrm* Frame = Page->RestrictionsFrame();
        Pxd_ns::TEditControllerMixerRestriction* Functions = Frame->GetRestrictionController();
        Pxd_ns::TEditControllerAuthGroup* Users = Frame->GetGroupController();
        EXPECT_EQ(Functions->GetRestrictionKey(), u"NARestrictions");
        EXPECT_EQ(Functions->GetContext(), FirstMixer(App));
        EXPECT_EQ(Functions->GetRmtEC(), Users);
        EXPECT_TRUE(Users->NavigateOnSelect);
        EXPECT_EQ(Users->GetObjectCount(), static_cast<int32_t>(AllGroups->Size()));
        ASSERT_EQ(Functions->GetObjectCount(), 6);
        EXPECT_EQ(Functions->GetCellText(Functions->GetObjectAt(0), 0), u"Input gain");

        Vaqtree_ns::TVTFilterableStringTree* Tree = Frame->RestrictTree();
        ASSERT_EQ(Tree->header()->count(), 2);
        EXPECT_EQ(Tree->model()->headerData(0, Qt::Horizontal).toString(), "Function");
        EXPECT_EQ(Tree->model()->headerData(1, Qt::Horizontal).toString(), "Available for");
        EXPECT_GE(Tree->header()->sectionSize(0), 150);
        EXPECT_GE(Tree->header()->sectionSize(1), 300);
        EXPECT_FALSE(Frame->UsersTree()->header()->isVisible());

        // No group chosen: the function side is disabled and no box is ticked.
        EXPECT_FALSE(Frame->FunctionsPanel()->isEnabled());
        EXPECT_FALSE(Tree->isEnabled());
        EXPECT_EQ(Functions->GetCheckState(0), 0);

        SelectGroup(*Frame, 0);
        EXPECT_TRUE(Frame->FunctionsPanel()->isEnabled());
        EXPECT_TRUE(Tree->isEnabled());
        Pxd_ns::IVirtualMixer* Mixer = dynamic_cast<Pxd_ns::IVirtualMixer*>(FirstMixer(App));
        const uint32_t First =
            GroupID(Users->GetFirstSelectedEntry() != nullptr
                        ? EC_ns::TVAQEditControllerBase::ToBlockObject(Users->GetFirstSelectedEntry())
                        : nullptr);
        ASSERT_LE(First, 7u);
        // A tick through the view, as the user gives it.
        Bo_ns::IUndoManager* Undo = App.GetCurrentProject()->GetProjectUndoManager();
        ASSERT_NE(Undo, nullptr);
        const size_t Steps = History(*Undo);
        Functions->SelectIndex(1, true);
        const QModelIndex Cell = Tree->model()->index(1, 0);
        ASSERT_TRUE(Tree->model()->setData(Cell, Qt::Checked, Qt::CheckStateRole));
        EXPECT_TRUE(Mixer->GetRestriction(1, First));
        EXPECT_EQ(History(*Undo), Steps + 1);
        EXPECT_EQ(Functions->GetCheckState(1), 2);
        EXPECT_EQ(Tree->model()->data(Cell, Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_EQ(Functions->GetCellText(Functions->GetObjectAt(1), 1),
                  dynamic_cast<Bo_ns::IVAQEditObject*>(AllGroups->GetByIndex(0))->GetLabel());

        // Another group: its own (clear) tick on the same six rows.
        SelectGroup(*Frame, 1);
        ASSERT_EQ(Functions->GetObjectCount(), 6);
        EXPECT_EQ(Functions->GetCheckState(1), 0);
        EXPECT_EQ(Tree->model()->data(Tree->model()->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
        SelectGroup(*Frame, 0);
        EXPECT_EQ(Functions->GetCheckState(1), 2);

        ASSERT_TRUE(Undo->Undo());
        EXPECT_FALSE(Mixer->GetRestriction(1, First));
    });
}

// The context is asked anew at each turn: the first mixer of the wizard device as it is now. With the device's
// mixers gone the page answers none, lists nothing and offers no group.
TEST_F(WizardAuth, TheContextIsTheWizardDevicesFirstMixerAskedAnew) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        TWizPXAuthFrm* Page = TWizPXAuthFrm::Create(nullptr);
        Bo_ns::IBlockObject* Object = nullptr;
        EXPECT_TRUE(Page->AuthContext(Object));
        EXPECT_EQ(Object, FirstMixer(App));
        Page->EnableFrame();
        EXPECT_EQ(Page->RestrictionsFrame()->GetRestrictionController()->GetObjectCount(), 6);
        Page->DisableFrame();

        Device(App)->GetVirtualMixers()->Resize(0);
        EXPECT_TRUE(Page->AuthContext(Object));
        EXPECT_EQ(Object, nullptr);
        Page->EnableFrame();
        Plexor_ns::TMixerRestrictionsFrm* Frame = Page->RestrictionsFrame();
        EXPECT_EQ(Frame->GetRestrictionController()->GetContext(), nullptr);
        EXPECT_EQ(Frame->GetRestrictionController()->GetObjectCount(), 0);
        EXPECT_EQ(Frame->GetGroupController()->GetObjectCount(), 0);
        EXPECT_FALSE(Frame->FunctionsPanel()->isEnabled());
        Plexor_ns::TBaseFrame::FreeFrame(Page);
    });
}

// An undo that takes the console away while the page shows its mixer's functions: the page shown again lists
// nothing and paints, and is freed safely.
TEST_F(WizardAuth, AnUndoThatFreesTheConsoleLeavesThePageEmpty) {
    Started([&](Plexor_ns::TPX5App& App, Plexor_ns::TPXMainForm&) {
        THost Host;
        TWizPXAuthFrm* Page = AuthPage(Host);
        ASSERT_NE(Page, nullptr);
        Plexor_ns::TMixerRestrictionsFrm* Frame = Page->RestrictionsFrame();
        SelectGroup(*Frame, 0);
        ASSERT_EQ(Frame->GetRestrictionController()->GetObjectCount(), 6);
        Bo_ns::IUndoManager* Undo = App.GetCurrentProject()->GetProjectUndoManager();
        while (App.GetWizardDevice() != nullptr && Undo->Undo()) {
        }
        ASSERT_EQ(App.GetWizardDevice(), nullptr);
        Frame->RestrictTree()->repaint();
        QCoreApplication::processEvents();
        EXPECT_EQ(Frame->GetRestrictionController()->GetContext(), nullptr);
        EXPECT_EQ(Frame->GetRestrictionController()->GetObjectCount(), 0);
        EXPECT_EQ(Frame->GetGroupController()->GetObjectCount(), 0);
        Host->Pages().SwitchFrame(0);
    });
}

} // namespace wizauthtests
