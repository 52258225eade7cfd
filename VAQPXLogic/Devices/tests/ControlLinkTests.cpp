// The control link controller: its limit, the clipboard's class, its actions and texts.
#include "VAQPXLogic/Devices/tests/DevicesTestSupport.h"

#include "VAQPXData/Devices/ControlLink.h"
#include "VAQPXLogic/Devices/EditControllerControlLink.h"
#include "VAQPXLogic/Framework/EditClipboard.h"

namespace devicestest {

using namespace EC_ns;

class ControlLinks : public DevicesTest {
protected:
    void SetUp() override {
        DevicesTest::SetUp();
        ASSERT_NE(ConsoleLogic(), nullptr);
        List = ConsoleLogic()->GetControlLinks();
        ASSERT_NE(List, nullptr);
    }
    void TearDown() override {
        if (TVAQEditClipboard* Clipboard = GetEditClipboard(false))
            Clipboard->Clear();
        Ctl.reset();
        DevicesTest::TearDown();
    }
    void Start(int32_t Limit) {
        if (Limit > 0)
            Constants.Values[u"RESOURCE.MAX_CONTROL_LINKS"] = Limit;
        Ctl = std::make_unique<TEditControllerControlLink>(nullptr, nullptr);
        Ctl->Initialize();
        Ctl->SetEditMode(cmEdit);
        Ctl->SetContext(dynamic_cast<IBlockObject*>(List));
    }
    // Runs Add as the user does: through its action.
    void ClickAdd() { Ctl->FindAction(ecaAdd)->OnExecute(Ctl->FindAction(ecaAdd)); }
    // The clipboard with the objects, copied from the controller.
    void CopyToClipboard(const std::vector<IVAQEditObject*>& Objects) {
        TVAQEditClipboard* Clipboard = GetEditClipboard(true);
        Clipboard->Clear();
        for (IVAQEditObject* Object : Objects)
            Clipboard->Add(Ctl.get(), Object, ecmCopy);
    }
    Bo_ns::IBOBaseVector* List = nullptr;
    std::unique_ptr<TEditControllerControlLink> Ctl;
};

TEST_F(ControlLinks, WithoutALimitAddAndPasteAreOffAndAddRunAnywayOnlyTellsTheUser) {
    Start(0);
    EXPECT_EQ(Ctl->GetMaxLinks(), 0u);
    EXPECT_FALSE(Ctl->IsActionEnabled(ecaAdd));
    EXPECT_FALSE(Ctl->IsActionEnabled(ecaPaste));
    ClickAdd();
    EXPECT_EQ(Host.Shown, 1);
    EXPECT_EQ(UnicodeString(Vaqinfo_ns::InfoFormatter().FindMessage(0xA0020069)),
              u"Maximum of Control Link definitions reached.");
    EXPECT_EQ(List->Size(), 0u);
}

TEST_F(ControlLinks, BelowTheLimitAddAddsOneInOneUndoStepAndAtTheLimitPasteIsOff) {
    Start(2);
    auto* Undo = static_cast<TCaptionUndo*>(Proj->GetProjectUndoManager());
    ClickAdd();
    ASSERT_EQ(List->Size(), 1u);
    EXPECT_EQ(Ctl->GetObjectCount(), 1);
    EXPECT_EQ(Host.Shown, 0);
    ASSERT_TRUE(Undo->Undo());
    EXPECT_EQ(List->Size(), 0u);
    ClickAdd();
    ClickAdd();
    ASSERT_EQ(List->Size(), 2u);
    EXPECT_FALSE(Ctl->IsActionEnabled(ecaAdd));
    CopyToClipboard({Ctl->GetObjectAt(0)});
    EXPECT_FALSE(Ctl->IsActionEnabled(ecaPaste));
    ClickAdd();
    EXPECT_EQ(List->Size(), 2u);
    EXPECT_EQ(Host.Shown, 1);
}

TEST_F(ControlLinks, OnlyControlLinksArePastedAndNeverBeyondTheLimit) {
    Start(3);
    ClickAdd();
    CopyToClipboard({Ctl->GetObjectAt(0)});
    EXPECT_TRUE(Ctl->IsActionEnabled(ecaPaste));
    ASSERT_TRUE(Ctl->ExecuteAction(ecaPaste, nullptr));
    EXPECT_EQ(List->Size(), 2u);
    // Another class in the clipboard.
    TDeviceLink* Other = PrepareLink(MadiOut, MadiIn, TDeviceLink::MADILink);
    CopyToClipboard({Other});
    EXPECT_FALSE(Ctl->IsActionEnabled(ecaPaste));
    // A thousand links where one more fits: nothing is pasted.
    std::vector<std::unique_ptr<TControlLink>> Many;
    std::vector<IVAQEditObject*> Objects;
    for (int32_t Index = 0; Index < 1000; ++Index) {
        Many.push_back(std::make_unique<TControlLink>(nullptr));
        Objects.push_back(Many.back().get());
    }
    CopyToClipboard(Objects);
    EXPECT_FALSE(Ctl->IsActionEnabled(ecaPaste));
    EXPECT_FALSE(Ctl->ExecuteAction(ecaPaste, nullptr));
    EXPECT_EQ(List->Size(), 2u);
    GetEditClipboard(true)->Clear();
}

TEST_F(ControlLinks, ActionsTextsAndCaption) {
    Start(4);
    struct TCase {
        int32_t ID;
        const char16_t* Name;
        const char16_t* Caption;
        uint32_t ShortCut;
    } Cases[] = {
        {ecaAdd, u"ECA_ADD", u"Add", 0},
        {ecaDelete, u"ECA_DEL", u"Remove", 0},
        {0, u"ECA_DUMMMY", u"-", 0},
        {ecaCut, u"ECA_CUT", u"Cut", 0x4000 | 'X'},
        {ecaCopy, u"ECA_COPY", u"Copy", 0x4000 | 'C'},
        {ecaPaste, u"ECA_PASTE", u"Paste", 0x4000 | 'V'},
    };
    for (const TCase& Case : Cases) {
        Platform::TCustomAction* Action = Ctl->FindAction(Case.ID);
        ASSERT_NE(Action, nullptr) << Case.ID;
        EXPECT_EQ(Action->Name, Case.Name);
        EXPECT_EQ(Action->Caption, Case.Caption);
        EXPECT_EQ(Action->ShortCut, Case.ShortCut);
    }
    for (int32_t ID : {50, 52, 54})
        EXPECT_TRUE(Ctl->IsActionEnabled(ID)) << ID;
    for (int32_t ID : {53, int32_t(ecaDelete), int32_t(ecaCut), int32_t(ecaCopy)})
        EXPECT_FALSE(Ctl->IsActionEnabled(ID)) << ID;
    ClickAdd();
    ClickAdd();
    ASSERT_TRUE(Ctl->SelectIndex(1));
    for (int32_t ID : {53, int32_t(ecaDelete), int32_t(ecaCut), int32_t(ecaCopy)})
        EXPECT_TRUE(Ctl->IsActionEnabled(ID)) << ID;
    IVAQEditObject* Second = Ctl->GetObjectAt(1);
    Second->SetLabel(u"Remote");
    EXPECT_EQ(Ctl->GetCellText(Second, 0), u"2");
    EXPECT_EQ(Ctl->GetCellText(Second, 1), u"Remote");
    EXPECT_EQ(Ctl->GetCellText(Second, 2), u"");
    EXPECT_EQ(Ctl->GetCellText(Console->AsEditObject(), 1), u"");
    EXPECT_EQ(Ctl->GetTypeCaption(),
              Console->GetTypeName() + u" \"" + Console->GetDisplayName() + u"\", Control Links");
    Ctl->FindAction(ecaDelete)->OnExecute(Ctl->FindAction(ecaDelete));
    EXPECT_EQ(List->Size(), 1u);
}

} // namespace devicestest
