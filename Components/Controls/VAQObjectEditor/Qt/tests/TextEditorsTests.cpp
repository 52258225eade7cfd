// The text editor and the drop label on value channels: limits and filter while typing, the "(Not unique!)"
// marker, when a field stores, cutting and refusing, the field colours, and the drop label's drag handling.
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/BaseControl/VAQQtCanvas.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditLabel.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditTimeStr.h"
#include "Components/Controls/VAQObjectEditor/Qt/tests/ValueEditorFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

namespace valueeditortest {
namespace {

QColor FieldColor(QLineEdit* Edit) {
    return Edit->palette().color(QPalette::Base);
}

class TextEditorTest : public ValueEditorTest {
protected:
    // A text editor of the first channel's property with the field entered.
    TVAQEdit_Label* Field(const char16_t* Property,
                          std::vector<std::pair<UnicodeString, Bo_ns::TVAQPropertyData>> Options = {}) {
        Select({0});
        auto* editor = Make<TVAQEdit_Label>(Property, Options);
        editor->GetEdit()->setFocus();
        return editor;
    }
};

TEST_F(TextEditorTest, TypingKeepsTheLimitsAndTheFilter) {
    Root->At(0)->Name.SetText(u"abcde");
    QLineEdit* edit = Field(u"Name")->GetEdit();
    EXPECT_EQ(edit->text(), QString("abcde"));
    QTest::keyClick(edit, Qt::Key_F);
    EXPECT_EQ(edit->text(), QString("abcde")); // a sixth character is refused
    edit->setSelection(0, 2);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(edit->text(), QString("xcde")); // 5 minus 2 selected leaves room
    EXPECT_EQ(FieldColor(edit), Vaqpaint_ns::QtColor(FieldColorConvertible));

    QLineEdit* digits = Field(u"Digits")->GetEdit();
    QTest::keyClicks(digits, "1a2");
    EXPECT_EQ(digits->text(), QString("12"));
    EXPECT_EQ(FieldColor(digits), Vaqpaint_ns::QtColor(FieldColorConvertible));
    // A text the filter refuses shows red; a paste into it starts from an empty field (also by Shift+Insert).
    digits->setText("12b");
    EXPECT_EQ(FieldColor(digits), Vaqpaint_ns::QtColor(FieldColorRefused));
    QGuiApplication::clipboard()->setText("34");
    QTest::keyClick(digits, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(digits->text(), QString("34"));
    digits->setText("5c");
    digits->end(false);
    QTest::keyClick(digits, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(digits->text(), QString("34"));

    // A text that the presentation does not convert shows salmon.
    QLineEdit* code = Field(u"Code")->GetEdit();
    QTest::keyClicks(code, "x");
    EXPECT_EQ(FieldColor(code), Vaqpaint_ns::QtColor(FieldColorNotConvertible));
    QTest::keyClick(code, Qt::Key_Backspace);
    QTest::keyClicks(code, "7");
    EXPECT_EQ(FieldColor(code), Vaqpaint_ns::QtColor(FieldColorConvertible));
}

TEST_F(TextEditorTest, EnterStoresOnceAndOnlyAModifiedField) {
    QLineEdit* edit = Field(u"Name")->GetEdit();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Controller->Writes, 0);
    QTest::keyClicks(edit, "ab");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Controller->Writes, 1);
    EXPECT_EQ(Root->At(0)->Name.GetText(), u"ab");
    EXPECT_EQ(FieldColor(edit), QApplication::palette(edit).color(QPalette::Base));
    edit->clearFocus();
    Host->setFocus();
    EXPECT_EQ(Controller->Writes, 1);
    // Leaving a modified field stores it.
    edit->setFocus();
    QTest::keyClicks(edit, "c");
    Host->setFocus();
    EXPECT_EQ(Root->At(0)->Name.GetText(), u"abc");
    EXPECT_EQ(Controller->Writes, 2);
}

TEST_F(TextEditorTest, DifferingTextsShowTheMarkerUntilTheFieldIsEntered) {
    Root->At(0)->Name.SetText(u"A");
    Root->At(1)->Name.SetText(u"B");
    Select({0, 1});
    auto* editor = Make<TVAQEdit_Label>(u"Name");
    QLineEdit* edit = editor->GetEdit();
    EXPECT_EQ(edit->text(), QString("A(Not unique!)"));
    edit->setFocus();
    EXPECT_EQ(edit->text(), QString("A"));
    QTest::keyClicks(edit, "x");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Root->At(0)->Name.GetText(), u"Ax");
    EXPECT_EQ(Root->At(1)->Name.GetText(), u"Ax");
    Host->setFocus();
    Root->At(1)->Name.SetText(u"B");
    editor->Update();
    EXPECT_EQ(edit->text(), QString("Ax(Not unique!)"));
}

TEST_F(TextEditorTest, CutRefusedAndBlockedStores) {
    QLineEdit* edit = Field(u"Long")->GetEdit();
    QTest::keyClicks(edit, "a");
    edit->setText(QString(300, QChar('y')));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Root->At(0)->Long.GetText(), UnicodeString(255, u'y'));
    EXPECT_EQ(Messages.Shown, std::vector<std::string>{"Info|4|Text was cut due to data layer specifications"});

    auto* digits = Field(u"Digits");
    QTest::keyClicks(digits->GetEdit(), "1");
    digits->GetEdit()->setText("12a");
    QTest::keyClick(digits->GetEdit(), Qt::Key_Return);
    EXPECT_EQ(Messages.Shown.back(), "Info|4|Text not valid! Could not use. Please change to valid format.");
    EXPECT_TRUE(digits->IsModified());
    EXPECT_EQ(Controller->Writes, 1);

    // A locked GUI or a set-property action under way: nothing is written, the field stays modified.
    digits->GetEdit()->setText("99");
    Controller->LockGUI();
    QTest::keyClick(digits->GetEdit(), Qt::Key_Return);
    Controller->UnlockGUI();
    EXPECT_TRUE(digits->IsModified());
    EXPECT_EQ(Controller->Writes, 1);
    Controller->DuringWrite = [digits] { digits->StoreText(u"77"); };
    EC_ns::TVAQEditControllerBase::SetProperty<UnicodeString>(Controller.get(), UnicodeString(u"5"), u"Digits");
    Controller->DuringWrite = nullptr;
    EXPECT_EQ(Root->At(0)->Digits.GetText(), u"5");
    EXPECT_EQ(Controller->Writes, 2);
    EXPECT_TRUE(digits->IsModified());
}

TEST_F(TextEditorTest, PasswordWidthAndANumberProperty) {
    Root->At(0)->Gain = 7;
    Root->At(1)->Gain = 8;
    auto* secret =
        Field(u"Name", {{u"PwdChar", Bo_ns::TVAQPropertyData(u"x")}, {u"Width", Bo_ns::TVAQPropertyData(int32_t(90))}});
    EXPECT_EQ(secret->GetEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(secret->GetEdit()->width(), 90);
    EXPECT_EQ(Field(u"Name")->GetEdit()->echoMode(), QLineEdit::Normal);

    // A number shows the first object's value, unmarked; limits and filter of a string bound before are gone.
    Select({0, 1});
    auto* editor = Make<TVAQEdit_Label>(u"Digits");
    EXPECT_NE(editor->GetFilter(), nullptr);
    EXPECT_EQ(editor->GetMaxChars(), 20);
    editor->SetProperty(u"Gain");
    editor->Update();
    EXPECT_EQ(editor->GetEdit()->text(), QString("7"));
    EXPECT_EQ(editor->GetFilter(), nullptr);
    EXPECT_EQ(editor->GetMaxChars(), 0x7FFFFFFF);
    editor->GetEdit()->setFocus();
    QTest::keyClicks(editor->GetEdit(), "1a");
    EXPECT_EQ(editor->GetEdit()->text(), QString("71a"));
}

TEST_F(TextEditorTest, BadInputLosesNothing) {
    // A string of at most 0 characters takes none.
    QLineEdit* zero = Field(u"Zero")->GetEdit();
    QTest::keyClicks(zero, "ab");
    EXPECT_EQ(zero->text(), QString());
    QTest::keyClick(zero, Qt::Key_Return);
    EXPECT_EQ(Root->At(0)->Zero.GetText(), u"");
    // A 64 KiB paste is cut to the limits; lone surrogates are stored without harm.
    QLineEdit* edit = Field(u"Long")->GetEdit();
    QGuiApplication::clipboard()->setText(QString(65536, QChar('z')));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Root->At(0)->Long.GetText(), UnicodeString(255, u'z'));
    edit->setText(QString::fromStdU16String(u"a\xD800"
                                            u"b\xDC00"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Root->At(0)->Long.GetText().substr(0, 1), u"a");
}

TEST_F(TextEditorTest, DropLabelPlacesItselfAndHandsDragObjectsToItsController) {
    Root->At(0)->Name.SetText(u"abc");
    Select({0, 2});
    auto* plain = Make<TVAQEdit_LabelDrop>(u"Name");
    plain->CalcSize();
    EXPECT_EQ(plain->GetDropLabel()->x(), 0);
    EXPECT_GE(plain->GetDropLabel()->width(), 150);
    EXPECT_EQ(plain->GetDropLabel()->text(), QString("abc(Not unique!)"));
    auto drop = std::make_unique<TVAQEdit_LabelDrop>(&Frame, Host.get(), Controller.get(), u"Name");
    drop->SetLabelText(u"Target");
    drop->SetActive(true);
    drop->Update();
    drop->CalcSize();
    EXPECT_EQ(drop->GetDropLabel()->x(), 150);
    EXPECT_EQ(drop->GetLabel()->text(), QString("Target"));
    drop->SetLabelText(u"");
    EXPECT_EQ(drop->GetLabel()->text(), QString("No name"));

    EC_ns::TVAQEditCtrlDragObject dragObject(nullptr, nullptr);
    const Basecontrol::TVAQDragData data{Basecontrol::dkEditCtrlDragObject, &dragObject};
    for (const bool withChildren : {false, true}) {
        SCOPED_TRACE(withChildren);
        Controller->SetStatesIntern(1u << 5, withChildren);
        Controller->AcceptDrops = withChildren;
        bool accept = !withChildren;
        drop->OnDragOver(data, Basecontrol::TDragState::dsDragEnter, accept);
        EXPECT_EQ(accept, withChildren);
        EXPECT_EQ((dragObject.GetFlags() & 0x2) != 0, withChildren);
        EXPECT_EQ(dragObject.GetDragHitObjs().size(), 2u);
        accept = !withChildren;
        drop->OnDragOver(data, Basecontrol::TDragState::dsDragMove, accept);
        EXPECT_EQ(accept, withChildren);
    }
    drop->OnDragDrop(data);
    EXPECT_EQ(Controller->Dropped, std::vector<EC_ns::TVAQEditCtrlDragObject*>{&dragObject});
    // Drag data of another kind is refused and dropped nowhere.
    bool accept = false;
    const Basecontrol::TVAQDragData painter{Basecontrol::dkUnitPainter, &dragObject};
    drop->OnDragOver(painter, Basecontrol::TDragState::dsDragEnter, accept);
    drop->OnDragDrop(painter);
    EXPECT_FALSE(accept);
    EXPECT_EQ(Controller->Dropped.size(), 1u);
    dragObject.ClearDragHitObjs();
}

TEST_F(TextEditorTest, AnEditorDeletedWhileItsFieldHasTheFocusStoresNothing) {
    QLineEdit* edit = Field(u"Name")->GetEdit();
    QTest::keyClicks(edit, "ab");
    ASSERT_TRUE(edit->hasFocus());
    Editors.clear();
    EXPECT_EQ(Controller->Writes, 0);
    EXPECT_EQ(Root->At(0)->Name.GetText(), u"");
}

TEST_F(TextEditorTest, ADragDroppedOnTheDropLabelReachesItsController) {
    Select({0, 1});
    auto* drop = Make<TVAQEdit_LabelDrop>(u"Name");
    auto* source = new QWidget(Host.get());
    source->setGeometry(500, 150, 40, 40);
    source->show();
    EC_ns::TVAQEditCtrlDragObject dragObject(nullptr, nullptr);
    Basecontrol::TVAQDragManager& manager = Basecontrol::TVAQDragManager::Instance();
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(manager.BeginDragAt(source, {Basecontrol::dkEditCtrlDragObject, &dragObject}, false, 5,
                                    source->mapToGlobal(QPoint(5, 5))));
    const QPoint over = source->mapFromGlobal(drop->GetDropLabel()->mapToGlobal(QPoint(10, 5)));
    QTest::mouseMove(source, over);
    EXPECT_EQ(manager.GetTarget(), drop->GetDropLabel());
    EXPECT_TRUE(manager.IsAccepted());
    EXPECT_EQ(dragObject.GetDragHitObjs().size(), 2u);
    QTest::mouseRelease(source, Qt::LeftButton, {}, over);
    EXPECT_EQ(Controller->Dropped, std::vector<EC_ns::TVAQEditCtrlDragObject*>{&dragObject});
    dragObject.ClearDragHitObjs();
}

using TOptions = std::vector<std::pair<UnicodeString, Bo_ns::TVAQPropertyData>>;

TEST_F(TextEditorTest, TimeTextStoresByFormatSignAndBounds) {
    const struct {
        const char* Name;
        TOptions Options;
        const char* Typed;
        int32_t Stored;
        int Writes;
    } cases[] = {
        {"a single field counts hours", {{u"Format", Bo_ns::TVAQPropertyData(uint32_t(1))}}, "5", 18000, 1},
        {"the last field counts milliseconds",
         {{u"Format", Bo_ns::TVAQPropertyData(uint32_t(2))}},
         "00:00:01.5",
         1005,
         1},
        {"format 7 is 3", {{u"Format", Bo_ns::TVAQPropertyData(uint32_t(7))}}, "5", 42, 0},
        {"the lower bound wins",
         {{u"Format", Bo_ns::TVAQPropertyData(uint32_t(1))},
          {u"MinValue", Bo_ns::TVAQPropertyData(int32_t(10))},
          {u"MaxValue", Bo_ns::TVAQPropertyData(int32_t(5))}},
         "1:00:00",
         10,
         1},
        {"letters give no field", {{u"Format", Bo_ns::TVAQPropertyData(uint32_t(1))}}, "abc", 42, 0},
        {"'-' has no effect", {}, "-12", 12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Root->At(0)->Gain = 42;
        Controller->Writes = 0;
        Select({0});
        auto* editor = Make<TVAQEdit_TimeStr>(u"Gain", c.Options);
        QLineEdit* edit = editor->GetEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, c.Typed);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(Root->At(0)->Gain, c.Stored);
        EXPECT_EQ(Controller->Writes, c.Writes);
        EXPECT_FALSE(editor->IsModified());
        EXPECT_EQ(FieldColor(edit), QApplication::palette(edit).color(QPalette::Base));
        if (editor->GetFormat() == 3) {
            EXPECT_EQ(edit->text(), QString(c.Typed)); // nothing stored, nothing shown anew
            Host->setFocus();
        }
    }
}

TEST_F(TextEditorTest, TimeTextCountdownAndShownTexts) {
    Root->At(0)->Gain = -65;
    Select({0});
    auto* editor = Make<TVAQEdit_TimeStr>(u"Gain", {{u"Format", Bo_ns::TVAQPropertyData(uint32_t(1))}});
    EXPECT_EQ(editor->GetEdit()->text(), QString("0:01:05"));
    EXPECT_TRUE(editor->GetCountdown()->isChecked());
    EXPECT_EQ(editor->GetSignLabel()->text(), QString("[minus]"));
    QTest::mouseClick(editor->GetCountdown(), Qt::LeftButton, {}, QPoint(5, editor->GetCountdown()->height() / 2));
    EXPECT_EQ(Root->At(0)->Gain, 65);
    EXPECT_EQ(editor->GetSignLabel()->text(), QString());

    Root->At(0)->Gain = 7;
    auto* plain = Make<TVAQEdit_TimeStr>(u"Gain");
    EXPECT_EQ(plain->GetEdit()->text(), QString("000007"));
    auto* empty = Make<TVAQEdit_TimeStr>(u"Gain", {{u"Format", Bo_ns::TVAQPropertyData(uint32_t(7))}});
    EXPECT_EQ(empty->GetEdit()->text(), QString());
    // A property that is no signed 32-bit value shows 0.
    Root->At(0)->Short = 9;
    EXPECT_EQ(Make<TVAQEdit_TimeStr>(u"Short", {{u"Format", Bo_ns::TVAQPropertyData(uint32_t(1))}})->GetEdit()->text(),
              QString("0:00:00"));
}

} // namespace
} // namespace valueeditortest
