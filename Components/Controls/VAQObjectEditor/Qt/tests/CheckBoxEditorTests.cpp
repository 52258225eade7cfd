// The check-box and bit-field editors on channels: values shown and written as one undo step each, actions run on
// click, item-id references and bit sets, the caption's width and the bit field's layout.
#include "Components/Controls/Qt/VAQBitFieldEdit/VAQBitFieldEdit.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditCheckBox.h"
#include "Components/Controls/VAQObjectEditor/Qt/tests/ChoiceEditorSupport.h"
#include "Shared/Services/VAQAppBase.h"
#include "TestSupport/LogCapture.h"

#include <QCheckBox>
#include <QStyle>
#include <QTest>

namespace {

using namespace choicetest;

// An application object with a display scale of 1.25.
class TCheckBoxScaledApp : public Vaqapp::TVAQAppBase {
public:
    TCheckBoxScaledApp() : TVAQAppBase(0) {}
    long double GetDisplayScale() override { return 1.25L; }
};

using CheckBoxEditorTest = ChoiceEditorTest;

TEST_F(CheckBoxEditorTest, FactoryMakesTheChoiceKindsByAlias) {
    RegisterStandardEditors();
    const std::pair<const char16_t*, const char*> kinds[] = {
        {u"checkbox", "ED_CheckBox"},      {u"CheckBoxMulti", "ED_CheckBoxMulti"}, {u"COMBOBOX", "ED_ComboBox"},
        {u"Button", "ED_Button"},          {u"ColorDialog", "ED_ColorDialog"},     {u"RadioGroup", "ED_RadioGroup"},
        {u"RadioButton", "ED_RadioButton"}};
    for (const auto& [alias, kind] : kinds) {
        std::unique_ptr<TVAQEditorBase> editor(CreateEditor(alias, &Frame, &Host, Controller.get(), u"Gain"));
        ASSERT_NE(editor, nullptr) << kind;
        EXPECT_EQ(editor->GetFactoryInfo().KindName.ToUtf8(), kind);
        const TVAQClassDocInfo* doc = editor->GetFactoryInfo().Doc();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(u"ED_" + doc->Name, editor->GetFactoryInfo().KindName);
    }
}

TEST_F(CheckBoxEditorTest, ShowsAndWritesTheTwoValuesOneStepEach) {
    auto* editor = Make<TVAQEdit_CheckBox>(u"Gain", u"Mute");
    SetOptions(editor, {{u"ValueOn", 5}, {u"ValueOff", 2}});
    editor->SetActive(true);
    QCheckBox* box = editor->GetCheckBox();
    ASSERT_NE(box, nullptr);
    for (const auto& [value, checked] : std::vector<std::pair<int32_t, bool>>{{5, true}, {2, false}, {7, false}}) {
        Root->At(0)->Gain = value;
        editor->Update();
        EXPECT_EQ(box->isChecked(), checked) << value;
    }
    const size_t steps = Steps();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    EXPECT_EQ(Root->At(0)->Gain, 5);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    EXPECT_EQ(Root->At(0)->Gain, 2);
    EXPECT_EQ(Steps(), steps + 2);

    // A click while the data source sets a property writes nothing.
    Controller->Actions.clear();
    Controller->Handler = [&](int32_t ActionID, TVAQEditCtrlDragObject*, bool& Handled) {
        Controller->Actions.push_back(ActionID);
        editor->OnCheck();
        Handled = false;
        return false;
    };
    box->click();
    EXPECT_EQ(Root->At(0)->Gain, 5);
    EXPECT_EQ(Controller->Actions, std::vector<int32_t>{EC_ns::ecaSetProperty}) << "no nested write";
}

TEST_F(CheckBoxEditorTest, ActionIDRunsTheActionAndWritesNothing) {
    auto* editor = Make<TVAQEdit_CheckBox>(u"Gain");
    SetOptions(editor, {{u"ACTID", 120}});
    editor->SetActive(true);
    const size_t steps = Steps();
    QTest::mouseClick(editor->GetCheckBox(), Qt::LeftButton, {}, QPoint(4, 8));
    EXPECT_EQ(Controller->Actions, std::vector<int32_t>{120});
    EXPECT_EQ(Root->At(0)->Gain, 0);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(CheckBoxEditorTest, ItemReferenceAndKindsWithoutWriteSupport) {
    auto* editor = Make<TVAQEdit_CheckBox>(u"Ref");
    SetOptions(editor, {{u"ValueOn", 5}, {u"ValueOff", 0}});
    editor->SetActive(true);
    QCheckBox* box = editor->GetCheckBox();
    EXPECT_FALSE(box->isChecked()) << "the default id is not set";
    Root->At(0)->Ref->SetValue(2, true);
    editor->Update();
    EXPECT_TRUE(box->isChecked());
    // Checking writes the item of number 5, unchecking the item of number 0, found through the item register.
    Root->At(0)->Ref->SetValue(0xFF, true);
    editor->Update();
    Controller->Actions.clear();
    box->click();
    EXPECT_EQ(Controller->Actions, std::vector<int32_t>{58});
    EXPECT_EQ(Root->At(0)->Ref->GetValue(), 5u);
    box->click();
    EXPECT_EQ(Root->At(0)->Ref->GetValue(), 0u);

    auto* ratio = Make<TVAQEdit_CheckBox>(u"Ratio");
    ratio->SetActive(true);
    vaqtest::TLogCapture log;
    const size_t steps = Steps();
    ratio->GetCheckBox()->click();
    EXPECT_EQ(
        log.With(u"TVAQEdit_CheckBox::OnCheck - does not provide write support for property data type Double!").size(),
        1u);
    EXPECT_EQ(Root->At(0)->GetPropValue<double>(u"Ratio"), 0.0);
    EXPECT_FALSE(ratio->GetCheckBox()->isChecked()) << "the stored value is shown again";
    EXPECT_EQ(Steps(), steps);
}

TEST_F(CheckBoxEditorTest, WidthFollowsCaptionIndicatorAndScale) {
    auto* plain = Make<TVAQEdit_CheckBox>(u"Gain", u"Mute");
    plain->SetActive(true);
    const QRect box = plain->GetCheckBox()->geometry();
    EXPECT_EQ(box.topLeft(), QPoint(15, 5));
    EXPECT_EQ(box.height(), 22);
    // Caption 4 x 7 px, then the mark with its room and 4.
    const int32_t mark = box.width() - 7 * 4;
    EXPECT_GE(mark, QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4);
    SetOptions(plain, {{u"LabelSize", 40}});
    plain->DoUpdateEdLabel();
    EXPECT_EQ(plain->GetCheckBox()->width(), 40 + mark);

    // Measured in its own font, the caption is never cut off.
    Frame.SetTextMeasure(nullptr);
    auto* real = Make<TVAQEdit_CheckBox>(u"Gain", u"Phase reversed");
    real->SetActive(true);
    EXPECT_GE(real->GetCheckBox()->width(), real->GetCheckBox()->sizeHint().width());
    Frame.SetTextMeasure(&Measure);

    TCheckBoxScaledApp app;
    auto* scaled = Make<TVAQEdit_CheckBox>(u"Gain", u"Mute");
    scaled->SetActive(true);
    const QRect big = scaled->GetCheckBox()->geometry();
    EXPECT_EQ(big.left(), 18);   // trunc(15 x 1.25)
    EXPECT_EQ(big.height(), 27); // trunc(22 x 1.25)
    EXPECT_EQ(big.width(), static_cast<int>((7 * 4 + mark) * 1.25));
    scaled->CalcSize();
    EXPECT_EQ(scaled->GetWidth(), big.right() + 1);
}

// ---- Bit field ----

using BitfieldEditorTest = ChoiceEditorTest;

TEST_F(BitfieldEditorTest, NamesBitsAfterProvidersAndWritesTheWord) {
    RegisterGroupsDefinition();
    Root->At(0)->Level = 0x01;
    auto* editor = Make<TVAQEdit_Bitfield>(u"Level,test_ed_groups,ignored", u"Bits");
    editor->SetActive(true);
    EXPECT_EQ(editor->GetValueProperty(), u"Level");
    EXPECT_EQ(editor->GetItemDefName(), u"test_ed_groups");
    Basecontrol::TVAQBitFieldEditData& data = editor->GetBitField()->Data();
    EXPECT_EQ(data.GetUsedBits(), 6);
    EXPECT_EQ(data.GetLabel(0), u"Group.0 (generic)");
    EXPECT_EQ(data.GetLabel(2), u"Group.2 (generic)");
    EXPECT_EQ(data.GetLabel(5), u"Group.5 (generic)");
    EXPECT_EQ(data.GetLabel(1), u"");
    EXPECT_EQ(data.GetDataBits(), 0x01u);
    EXPECT_TRUE(editor->IsPropertyAccepted(u"LEVEL,X", {u"LEVEL"}));

    const size_t steps = Steps();
    data.ToggleBit(3);
    EXPECT_EQ(Root->At(0)->Level, 0x09);
    EXPECT_EQ(Steps(), steps + 1);
    data.ToggleBit(2);
    EXPECT_EQ(Root->At(0)->Level, 0x0D);
    std::vector<TUndoHistoryLine> lines;
    Root->Undo->ListHistory(lines, 0);
    ASSERT_FALSE(lines.empty());

    // Each width: int32 sign-extends, 16 and 32 bits as they are.
    Root->At(0)->Gain = -2;
    editor->SetProperty(u"Gain");
    EXPECT_EQ(data.GetDataBits(), 0xFFFFFFFFFFFFFFFEull);
    data.ToggleBit(0);
    EXPECT_EQ(Root->At(0)->Gain, -1);
    editor->SetProperty(u"Word");
    data.ToggleBit(15);
    EXPECT_EQ(Root->At(0)->Word, 0x8000);
}

TEST_F(BitfieldEditorTest, ItemBitSetRunsThePropertyActionForTheClickedProvider) {
    Root->At(0)->Groups->SetBit(0);
    Select({0, 1});
    auto* editor = Make<TVAQEdit_Bitfield>(u"Groups");
    editor->SetActive(true);
    Basecontrol::TVAQBitFieldEditData& data = editor->GetBitField()->Data();
    EXPECT_EQ(data.GetDataBits(), 0x1u);
    EXPECT_TRUE(editor->GetBitField()->isEnabled()) << "each object's own set changes";
    data.ToggleBit(2);
    EXPECT_EQ(Root->At(0)->Groups->GetValue(), 0x5u);
    EXPECT_EQ(Root->At(1)->Groups->GetValue(), 0x4u) << "the second object keeps its own bits";
    EXPECT_NE(std::find(Controller->Actions.begin(), Controller->Actions.end(), EC_ns::ecaPropertyAction),
              Controller->Actions.end());
}

TEST_F(BitfieldEditorTest, DifferingNumbersOfSeveralObjectsAreShownDisabledAndNotWritten) {
    Root->At(0)->Level = 0x01;
    Root->At(1)->Level = 0x02;
    Select({0, 1});
    auto* editor = Make<TVAQEdit_Bitfield>(u"Level");
    editor->SetActive(true);
    Basecontrol::TVAQBitFieldEdit* field = editor->GetBitField();
    EXPECT_EQ(field->Data().GetDataBits(), 0x01u);
    EXPECT_FALSE(field->isEnabled());
    const size_t steps = Steps();
    field->Data().ToggleBit(3);
    EXPECT_EQ(Root->At(0)->Level, 0x01);
    EXPECT_EQ(Root->At(1)->Level, 0x02);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(field->Data().GetDataBits(), 0x01u) << "the first object's bits again";
    // Equal numbers: enabled, one write for both.
    Root->At(1)->Level = 0x01;
    editor->Update();
    EXPECT_TRUE(field->isEnabled());
    field->Data().ToggleBit(3);
    EXPECT_EQ(Root->At(0)->Level, 0x09);
    EXPECT_EQ(Root->At(1)->Level, 0x09);
}

TEST_F(BitfieldEditorTest, LabelDecidesWhereTheGridStarts) {
    auto* bare = Make<TVAQEdit_Bitfield>(u"Level");
    bare->SetActive(true);
    EXPECT_FALSE(bare->GetLabel()->isVisibleTo(bare->GetPanel()));
    EXPECT_EQ(bare->GetBitField()->x(), 0);
    auto* labelled = Make<TVAQEdit_Bitfield>(u"Level", u"Bits");
    labelled->SetActive(true);
    EXPECT_TRUE(labelled->GetLabel()->isVisibleTo(labelled->GetPanel()));
    EXPECT_EQ(labelled->GetBitField()->x(), 15 + 150);
    auto* shown = Make<TVAQEdit_Bitfield>(u"Level");
    SetOptions(shown, {{u"ShowLabel", 1}, {u"LabelSize", 80}});
    shown->SetActive(true);
    EXPECT_TRUE(shown->GetLabel()->isVisibleTo(shown->GetPanel()));
    EXPECT_EQ(shown->GetBitField()->x(), 15 + 80);
    auto* negative = Make<TVAQEdit_Bitfield>(u"Level", u"Bits");
    SetOptions(negative, {{u"LabelSize", -4}});
    negative->SetActive(true);
    EXPECT_EQ(negative->GetBitField()->x(), 15 + 150);
}

TEST_F(BitfieldEditorTest, BadOptionsAndNumbersStayInBounds) {
    // Columns 0, 100 and -1 (as 255), provider numbers past the grid.
    RegisterGroupsDefinition();
    for (int32_t columns : {0, 100, -1}) {
        auto* editor = Make<TVAQEdit_Bitfield>(u"Mask", u"Bits");
        SetOptions(editor, {{u"Columns", columns}, {u"InnerMargin", 200}});
        editor->SetActive(true);
        EXPECT_GE(editor->GetBitField()->Data().ColumnWidth(0), 0);
    }
    for (uint32_t id : {63u, 64u})
        Providers.push_back(std::make_unique<TItemIDProvider>(id, &Items, &Scheme));
    auto* editor = Make<TVAQEdit_Bitfield>(u"Mask,test_ed_groups");
    editor->SetActive(true);
    Basecontrol::TVAQBitFieldEditData& data = editor->GetBitField()->Data();
    EXPECT_EQ(data.GetUsedBits(), 64);
    EXPECT_EQ(data.GetLabel(63), u"Group.63 (generic)");
    auto* unknown = Make<TVAQEdit_Bitfield>(u"Mask,NoSuchClass");
    unknown->SetActive(true);
    EXPECT_EQ(unknown->GetBitField()->Data().GetLabel(0), u"");
}

} // namespace
