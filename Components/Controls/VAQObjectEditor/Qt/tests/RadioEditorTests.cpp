// The radio group and radio button editors: the group's items, height, width and columns, the chosen item written,
// and the button's value taken again when its property text changes.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditRadio.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/Controls/VAQObjectEditor/Qt/tests/ChoiceEditorSupport.h"

#include <QRadioButton>
#include <QStyle>

namespace {

using namespace choicetest;

using RadioEditorTest = ChoiceEditorTest;

// A group whose update ends with a click on its second button, as a rebuild that selects an item may raise one.
class TClickingGroup : public TVAQEdit_RadioGroup {
public:
    using TVAQEdit_RadioGroup::TVAQEdit_RadioGroup;
    void DoUpdate() override {
        TVAQEdit_RadioGroup::DoUpdate();
        if (GetRadioGroup()->Count() > 1)
            GetRadioGroup()->Button(1)->click();
    }
};

TEST_F(RadioEditorTest, GroupHeightFollowsItemsAndColumns) {
    for (uint32_t id : {7u, 9u})
        Providers.push_back(std::make_unique<TItemIDProvider>(id, &Items, &Scheme));
    auto* editor = Make<TVAQEdit_RadioGroup>(u"Ref", u"Mode");
    editor->SetActive(true);
    TVAQRadioGroup* group = editor->GetRadioGroup();
    // Five items and the unknown current value on top.
    ASSERT_EQ(group->Count(), 6);
    EXPECT_EQ(group->ItemText(0), QString("(unknown_ref)"));
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(group->title(), QString(" Mode "));
    EXPECT_EQ(group->height(), 120);

    Providers.pop_back();
    SetOptions(editor, {{u"Columns", 2}});
    editor->Update();
    EXPECT_EQ(group->height(), 60);
    EXPECT_EQ(group->Columns(), 2);
    SetOptions(editor, {{u"Columns", 0}});
    EXPECT_EQ(editor->GetColumns(), 2u) << "0 keeps the count before";

    // Width: the caption or the longest item in each column; a fixed width; 0 keeps the automatic one.
    const int32_t check = ButtonMarkWidth(group->Button(0));
    const int32_t items = 7 * 17 * 2 + 2 * check + 8; // "Group.0 (generic)" in two columns
    EXPECT_EQ(group->width(), std::max(7 * 6 + 25, items));
    SetOptions(editor, {{u"Width", 300}});
    editor->Update();
    EXPECT_EQ(group->width(), 300);
    SetOptions(editor, {{u"Width", 0}});
    EXPECT_EQ(editor->GetGroupWidth(), 300u);

    auto* unnamed = Make<TVAQEdit_RadioGroup>(u"Ref");
    unnamed->SetActive(true);
    EXPECT_EQ(unnamed->GetRadioGroup()->title(), QString(" No name "));
}

TEST_F(RadioEditorTest, GroupWritesTheChosenItemIntoTheFirstPart) {
    RegisterGroupsDefinition();
    Root->At(0)->Ref->SetValue(2, true);
    auto* editor = Make<TVAQEdit_RadioGroup>(u"Ref,TEST_ED_GROUPS", u"Mode");
    editor->SetActive(true);
    TVAQRadioGroup* group = editor->GetRadioGroup();
    ASSERT_EQ(group->Count(), 3);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(Steps(), 0u);
    group->Button(2)->click();
    EXPECT_EQ(Root->At(0)->Ref->GetValue(), 5u);
    EXPECT_EQ(Steps(), 1u);
    EXPECT_TRUE(editor->IsPropertyAccepted(u"REF,X", {u"REF"}));
    EXPECT_FALSE(editor->IsPropertyAccepted(u"X,REF", {u"REF"}));

    // A click raised while the editor updates writes nothing.
    auto* clicking = Make<TClickingGroup>(u"Ref,TEST_ED_GROUPS");
    clicking->SetActive(true);
    EXPECT_EQ(clicking->GetRadioGroup()->ItemIndex(), 1);
    EXPECT_EQ(Root->At(0)->Ref->GetValue(), 5u);
    EXPECT_EQ(Steps(), 1u);

    // Bad definitions and column counts: nothing built, nothing broken.
    for (const char16_t* property : {u"Ref,NoSuchClass", u"Gain", u"Nope,TEST_ED_GROUPS"}) {
        auto* bad = Make<TVAQEdit_RadioGroup>(property);
        SetOptions(bad, {{u"Columns", -1}});
        bad->SetActive(true);
        EXPECT_LE(bad->GetRadioGroup()->Count(), 3);
    }
}

TEST_F(RadioEditorTest, ButtonChecksOnItsValueAndTakesANewValueWithANewProperty) {
    auto* zero = Make<TVAQEdit_RadioButton>(u"Mask", u"Off");
    zero->SetActive(true);
    EXPECT_TRUE(zero->GetRadioButton()->isChecked()) << "no value part: 0";

    auto* editor = Make<TVAQEdit_RadioButton>(u"Mask,3", u"Three");
    editor->SetActive(true);
    QRadioButton* button = editor->GetRadioButton();
    EXPECT_FALSE(button->isChecked());
    button->click();
    EXPECT_EQ(Root->At(0)->Mask, 3u);
    EXPECT_EQ(Steps(), 1u);
    editor->Update();
    EXPECT_TRUE(button->isChecked());

    editor->SetProperty(u"Gain,4");
    EXPECT_EQ(editor->GetButtonValue(), 4);
    EXPECT_FALSE(button->isChecked());
    Root->At(0)->Gain = 4;
    editor->Update();
    EXPECT_TRUE(button->isChecked());
    Root->At(0)->Gain = 0;
    editor->Update();
    button->click();
    EXPECT_EQ(Root->At(0)->Gain, 4);

    // An item-id reference: the item of the number; a number without item writes nothing.
    editor->SetProperty(u"Ref,5");
    button->click();
    EXPECT_EQ(Root->At(0)->Ref->GetValue(), 5u);
    const size_t steps = Steps();
    editor->SetProperty(u"Ref,6");
    button->click();
    EXPECT_EQ(Root->At(0)->Ref->GetValue(), 5u);
    EXPECT_EQ(Steps(), steps);
    EXPECT_FALSE(Controller->IsGUILocked());

    // The width: caption, check mark and 4, or a larger "LabelSize".
    const int32_t check = ButtonMarkWidth(button);
    EXPECT_GE(check, button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth));
    EXPECT_EQ(button->width(), 7 * 5 + check + 4);
    SetOptions(editor, {{u"LabelSize", 200}});
    editor->AdjustWidth();
    EXPECT_EQ(button->width(), 200);
    // Measured in its own font, the caption is never cut off.
    Frame.SetTextMeasure(nullptr);
    auto* real = Make<TVAQEdit_RadioButton>(u"Mask,2", u"Second choice");
    real->SetActive(true);
    EXPECT_GE(real->GetRadioButton()->width(), real->GetRadioButton()->sizeHint().width());
    Frame.SetTextMeasure(&Measure);
}

} // namespace
