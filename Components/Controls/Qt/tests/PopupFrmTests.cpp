// Tests of the pop-up window on Qt (off-screen): buttons from the letter code, the results the frame allows, Esc and
// the frame's return, and KeepFormOnScreen.
#include "Components/Controls/Qt/PopupFrm.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace popupfrmtests {

namespace {

using namespace Vaqpopup_ns;

class TOkFrame : public TPopupBaseFrame {
public:
    void GetPopupResults(std::set<int32_t>& results) override { results.insert(mrOk); }
    void GetPopupCaption(QString& caption) override { caption = QStringLiteral("Settings"); }
    void PopupShown() override { ++shown; }
    int shown = 0;
};

TEST(PopupFrm, ButtonsFollowCodeAndFrameResults) {
    TOkFrame frame;
    frame.resize(300, 200);
    TPopupFrm form(nullptr, false, QStringLiteral("!OC"), &frame);
    form.UpdateCaption();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(frame.parentWidget(), form.Panel2());
    ASSERT_EQ(form.Buttons().size(), 2u);
    QPushButton* ok = form.Buttons()[0];
    QPushButton* cancel = form.Buttons()[1];
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->x(), form.Panel1()->width() - 180);
    EXPECT_EQ(cancel->x(), form.Panel1()->width() - 90);
    EXPECT_EQ(ok->y(), 41 / 2 - 12);
    form.UpdateActions();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
}

TEST(PopupFrm, TheTabShowsTheFramesCaption) {
    TOkFrame frame;
    frame.resize(300, 200);
    TPopupFrm form(nullptr, true, QStringLiteral("!OC"), &frame);
    form.UpdateCaption();
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("TabControl1"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Settings"));
    qttest::SaveScreenshot(form, QStringLiteral("PopupFrmWithTab"));
}

TEST(PopupFrm, EscapeEndsWithCancelAndFrameLeaves) {
    TOkFrame frame;
    frame.resize(200, 100);
    TPopupFrm form(nullptr, true, QStringLiteral("!O"), &frame);
    form.show();
    EXPECT_EQ(frame.shown, 1);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &esc);
    EXPECT_EQ(form.result(), mrCancel);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(frame.parentWidget(), nullptr);
    EXPECT_TRUE(form.Buttons().empty());
}

TEST(PopupFrm, CloseButtonTakesEscape) {
    TOkFrame frame;
    TPopupFrm form(nullptr, false, QStringLiteral("!L"), &frame);
    ASSERT_EQ(form.Buttons().size(), 1u);
    EXPECT_EQ(form.Buttons()[0]->text(), QStringLiteral("&Close"));
    EXPECT_FALSE(form.Buttons()[0]->isDefault());
    form.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &esc);
    EXPECT_EQ(form.result(), mrOk);
}

TEST(PopupFrm, FormOffEveryMonitorComesBack) {
    QWidget form;
    form.resize(400, 300);
    form.move(5000, 5000);
    KeepFormOnScreen(&form, {{0, 0, 1920, 1080}});
    EXPECT_EQ(form.pos(), QPoint(1920 - 200, 1080 - 150));
    form.move(1800, 1000); // the 50-pixel inset part still shows
    KeepFormOnScreen(&form, {{0, 0, 1920, 1080}});
    EXPECT_EQ(form.pos(), QPoint(1800, 1000));
    form.move(5000, 5000);
    KeepFormOnScreen(&form, {});
    EXPECT_EQ(form.pos(), QPoint(5000, 5000));
}

} // namespace

} // namespace popupfrmtests
