// Tests of the TFT configuration control's input: clicks with and without keys, the control list popup, the rubber
// band, the resize grip, the edit modes, drags started on the page and drags coming in, and input out of range.
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/VAQPXControls/Qt/tests/TFTConfigTestSupport.h"
#include "TestSupport/ItemRegisterFakes.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <climits>
#include <memory>
#include <thread>

namespace tftconfiginputtests {

using namespace tftconfigtest;
using Pxd_ns::TTFTConfigCtrl;

// Three labels in a row and a meter, at zoom 1 (4 pixels a cell); the control shown with the focus.
struct TFTInputTest : TFTPageTest {
    TFTInputTest() {
        for (TControl* control : {&A, &B, &C, &M})
            View.Add(*control);
        Control = std::make_unique<TTFTConfigCtrl>();
        Control->SetTFTView(&View);
        Control->OnChange = [this](TTFTConfigCtrl*) { ++Changes; };
        Control->show();
        QApplication::setActiveWindow(Control.get());
        Control->setFocus();
        Settle();
    }
    void TearDown() override {
        Basecontrol::TVAQDragManager::Instance().CancelDrag();
        Control->SetTFTView(nullptr);
        Control.reset();
        App.reset();
        TFTPageTest::TearDown();
    }
    bool Focused() { return Control->hasFocus(); }
    // The pixel at the centre of a cell.
    static QPoint At(int32_t cellX, int32_t cellY) { return QPoint(cellX * 4 + 1, cellY * 4 + 1); }
    void Click(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Control.get(), button, keys, at);
    }
    void AllowDrags() {
        Control->OnDragAllowed = [this](TTFTConfigCtrl*, bool& allow) {
            // The owner may use the control from another thread meanwhile: no view lock is held.
            std::thread other([this] { Control->IsSelected(&A); });
            other.join();
            allow = true;
        };
    }
    std::set<uint32_t> Selected() {
        std::set<uint32_t> ids;
        for (TControl* control : {&A, &B, &C, &M})
            if (Control->IsSelected(control))
                ids.insert(control->GetID());
        return ids;
    }

    std::unique_ptr<TGLProcessApp> App = std::make_unique<TGLProcessApp>();
    // The controls outlive the page.
    TControl A{5, 1, {0, 0, 100, 50}}, B{6, 1, {120, 0, 220, 50}}, C{7, 1, {240, 0, 340, 50}};
    TControl M{8, 4, {0, 100, 100, 200}, false};
    TView View;
    std::unique_ptr<TTFTConfigCtrl> Control;
    int Changes = 0;
};

#define REQUIRE_FOCUS()                                                                                                \
    if (!Focused())                                                                                                    \
    GTEST_SKIP() << "the platform keeps the window inactive"

TEST_F(TFTInputTest, ClicksSelectWithTheirKeys) {
    REQUIRE_FOCUS();
    Click(At(10, 10));
    EXPECT_EQ(Selected(), (std::set<uint32_t>{5}));
    Click(At(130, 10), Qt::ControlModifier);
    Click(At(250, 10), Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::set<uint32_t>{5, 6, 7}));
    // A plain click on one of them keeps them all.
    Changes = 0;
    Click(At(130, 10));
    EXPECT_EQ(Selected(), (std::set<uint32_t>{5, 6, 7}));
    EXPECT_EQ(Changes, 0);
    // Ctrl on a selected one removes it; Shift adds the controls of its type.
    Click(At(130, 10), Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::set<uint32_t>{5, 7}));
    Click(At(10, 150));
    EXPECT_EQ(Selected(), (std::set<uint32_t>{8}));
    Click(At(10, 10), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::set<uint32_t>{5, 6, 7}));
    // Free space clears and starts a band, which the release ends with a change.
    Changes = 0;
    QTest::mousePress(Control.get(), Qt::LeftButton, Qt::NoModifier, At(400, 400));
    Platform::TRect band;
    EXPECT_TRUE(Control->GetRubberBand(band));
    EXPECT_TRUE(Selected().empty());
    QTest::mouseRelease(Control.get(), Qt::LeftButton, Qt::NoModifier, At(400, 400));
    EXPECT_FALSE(Control->GetRubberBand(band));
    EXPECT_EQ(Changes, 2);
}

TEST_F(TFTInputTest, TheFirstClickIntoAnUnfocusedControlOnlyFocuses) {
    REQUIRE_FOCUS();
    Control->clearFocus();
    Settle();
    Click(At(10, 10));
    EXPECT_TRUE(Control->hasFocus());
    EXPECT_TRUE(Selected().empty());
    Click(At(10, 10));
    EXPECT_EQ(Selected(), (std::set<uint32_t>{5}));
}

TEST_F(TFTInputTest, AClickOnASelectedControlMovesTheWholeSelection) {
    REQUIRE_FOCUS();
    for (TControl* control : {&A, &B, &C})
        Control->Select(control, true, true);
    AllowDrags();
    EC_ns::TVAQTFTCtrlDragObject& drag = Control->GetDragObject();
    drag.SetParameter<int32_t>(u"DROPRECT_X", 7);
    QTest::mousePress(Control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(530, 40)); // cell (133, 10) in B
    EXPECT_EQ(Selected(), (std::set<uint32_t>{5, 6, 7}));
    ASSERT_TRUE(Basecontrol::TVAQDragManager::Instance().IsActive());
    EXPECT_EQ(drag.DragKind, EC_ns::tdkMove);
    EXPECT_EQ(drag.DragControl, static_cast<Pxd_ns::ITFTControl*>(&B));
    EXPECT_EQ(drag.GetDragSrcObjs().size(), 3u);
    EXPECT_EQ(drag.DragOffset.x, 13);
    EXPECT_EQ(drag.DragOffset.y, 10);
    EXPECT_EQ(drag.GetParameter<int32_t>(u"DROPRECT_X"), 0);
    EXPECT_EQ(drag.GetParameter<int32_t>(u"DROPRECT_Y"), 0);
    EXPECT_EQ(drag.DropX, 120);
    // A release before the mouse went 5 pixels: no drag, and the object lets the controls go.
    QTest::mouseRelease(Control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(530, 40));
    EXPECT_FALSE(Basecontrol::TVAQDragManager::Instance().IsActive());
    EXPECT_EQ(drag.DragKind, EC_ns::tdkNone);
    EXPECT_TRUE(drag.GetDragSrcObjs().empty());
    // Refused by the owner: no drag.
    Control->OnDragAllowed = [](TTFTConfigCtrl*, bool&) {};
    QTest::mousePress(Control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(530, 40));
    EXPECT_FALSE(Basecontrol::TVAQDragManager::Instance().IsActive());
    QTest::mouseRelease(Control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(530, 40));
}

TEST_F(TFTInputTest, AMoveDraggedOverThePageAndDropped) {
    REQUIRE_FOCUS();
    AllowDrags();
    std::vector<std::pair<Platform::TPoint, int32_t>> overs;
    std::vector<Platform::TPoint> drops;
    int ends = 0;
    Control->OnDragOver = [&](TTFTConfigCtrl* sender, EC_ns::TVAQEditCtrlDragObject* object, Platform::TPoint cell,
                              Basecontrol::TDragState, bool& accept) {
        auto* tft = dynamic_cast<EC_ns::TVAQTFTCtrlDragObject*>(object);
        overs.push_back({cell, tft != nullptr ? tft->DragKind : -1});
        EXPECT_EQ(sender->GetCurrentDragObject(), &sender->GetDragObject());
        accept = true;
    };
    Control->OnDragDrop = [&](TTFTConfigCtrl*, EC_ns::TVAQEditCtrlDragObject*, Platform::TPoint cell) {
        drops.push_back(cell);
    };
    Control->OnEndDrag = [&](TTFTConfigCtrl*, QWidget* target, int32_t, int32_t) {
        ++ends;
        EXPECT_EQ(target, Control.get());
    };
    QTest::mousePress(Control.get(), Qt::LeftButton, Qt::NoModifier, At(10, 10));
    QTest::mouseMove(Control.get(), At(11, 11)); // 4 pixels: not yet
    EXPECT_TRUE(overs.empty());
    QTest::mouseMove(Control.get(), At(30, 20));
    ASSERT_FALSE(overs.empty());
    EXPECT_EQ(overs.back().first.x, 30);
    EXPECT_EQ(overs.back().first.y, 20);
    EXPECT_EQ(overs.back().second, EC_ns::tdkMove);
    QTest::mouseRelease(Control.get(), Qt::LeftButton, Qt::NoModifier, At(30, 20));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].x, 30);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Control->GetCurrentDragObject(), nullptr);
    EXPECT_EQ(Control->GetDragObject().DragKind, EC_ns::tdkNone);
}

TEST_F(TFTInputTest, RightClicksClearOrListTheControlsUnderThePoint) {
    REQUIRE_FOCUS();
    TControl over(9, 2, {50, 20, 150, 40});
    over.Name = u"Over";
    over.Add(u"ZLevel", 2);
    View.Add(over);
    QMenu menu;
    Control->SetPopupMenu(&menu);
    Control->Select(&A, false, true);
    Changes = 0;
    Click(At(60, 30), Qt::NoModifier, Qt::RightButton);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(menu.isVisible());
    Click(At(60, 30), Qt::NoModifier, Qt::RightButton);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Z0 Label Ctl"));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Z2 Label Over"));
    menu.actions()[1]->trigger();
    EXPECT_TRUE(Control->IsSelected(&over));
    EXPECT_TRUE(Selected().empty());
    menu.close();
    // A key removes the items.
    QTest::keyClick(Control.get(), Qt::Key_A);
    EXPECT_TRUE(menu.actions().isEmpty());
    Control->SetPopupMenu(nullptr);
    View.Take(over);
}

TEST_F(TFTInputTest, TheRubberBandSelectsWhatItHoldsOrTouches) {
    REQUIRE_FOCUS();
    QTest::mousePress(Control.get(), Qt::LeftButton, Qt::NoModifier, At(90, 210));
    // Up to (230, 0) the band holds B wholly and touches A and M.
    QTest::mouseMove(Control.get(), At(50, 60));
    EXPECT_TRUE(Selected().empty());
    QTest::mouseMove(Control.get(), At(230, 40));
    EXPECT_EQ(Selected(), (std::set<uint32_t>{}));
    QTest::mouseMove(Control.get(), At(230, 0));
    EXPECT_EQ(Selected(), (std::set<uint32_t>{6}));
    // Shift, pressed and released, counts at once.
    QTest::keyPress(Control.get(), Qt::Key_Shift);
    EXPECT_EQ(Selected(), (std::set<uint32_t>{5, 6, 8}));
    QTest::keyRelease(Control.get(), Qt::Key_Shift);
    EXPECT_EQ(Selected(), (std::set<uint32_t>{6}));
    Changes = 0;
    QTest::mouseRelease(Control.get(), Qt::LeftButton, Qt::NoModifier, At(230, 0));
    EXPECT_EQ(Changes, 1);
    Platform::TRect band;
    EXPECT_FALSE(Control->GetRubberBand(band));
    EXPECT_EQ(Selected(), (std::set<uint32_t>{6}));
}

TEST_F(TFTInputTest, TheGripOfAResizableControl) {
    struct TCase {
        QPoint At;
        bool Grip;
    };
    // A: (0, 0)-(100, 50); the grip band 592 < x + y < 600. M cannot be resized.
    for (const TCase& t : {TCase{{397, 197}, true}, TCase{{396, 196}, false}, TCase{{397, 196}, true},
                           TCase{{300, 100}, false}, TCase{{397, 797}, false}}) {
        QTest::mouseMove(Control.get(), t.At);
        EXPECT_EQ(Control->testAttribute(Qt::WA_SetCursor) && Control->cursor().shape() == Qt::SizeFDiagCursor, t.Grip)
            << t.At.x() << "," << t.At.y();
    }
    EXPECT_FALSE(Control->IsOnGrip(&M, 397, 797));
    REQUIRE_FOCUS();
    AllowDrags();
    QTest::mousePress(Control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(397, 197));
    EC_ns::TVAQTFTCtrlDragObject& drag = Control->GetDragObject();
    EXPECT_EQ(drag.DragKind, EC_ns::tdkResize);
    EXPECT_EQ(drag.DragOffset.x, 0);
    EXPECT_EQ(drag.DragOffset.y, 0);
    EXPECT_EQ(drag.GetParameter<uint32_t>(u"DROPRECT_W"), 100u);
    EXPECT_EQ(drag.GetParameter<uint32_t>(u"DROPRECT_H"), 50u);
    QTest::mouseRelease(Control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(397, 197));
}

TEST_F(TFTInputTest, ClickOrderModes) {
    REQUIRE_FOCUS();
    TObject allowed(90);
    allowed.Add(u"ClickOrderAllowed", 1);
    A.Record = &allowed;
    AllowDrags();
    EXPECT_TRUE(Control->SetEditMode(2));
    Click(At(10, 10));
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(Basecontrol::TVAQDragManager::Instance().IsActive());
    Control->GetRenderer()->ClearFlags();
    EXPECT_TRUE(Control->SetEditMode(4));
    EXPECT_EQ(View.Counts, 1);
    EXPECT_TRUE(Control->GetRenderer()->HasFlags(TTFTConfigCtrl::kRenderFlagRebuild));
    EXPECT_FALSE(Control->SetEditMode(4));
    EXPECT_EQ(View.Counts, 1);
    Click(At(10, 10));
    Click(At(130, 10)); // B's type does not allow a click order
    ASSERT_EQ(View.Toggled.size(), 1u);
    EXPECT_EQ(View.Toggled[0], static_cast<Pxd_ns::ITFTControl*>(&A));
    EXPECT_TRUE(Selected().empty());
}

// ---- drags coming in

// An element type offered by a provider, as the element list drags it.
class TTypeProvider : public idregtest::TFakeProvider {
public:
    explicit TTypeProvider(Bo_ns::IBlockObject* type) : TFakeProvider(nullptr, 1), Type(type) {}
    Bo_ns::IBlockObject* GetOwner() const override { return Type; }
    Bo_ns::IBlockObject* Type;
};

TEST_F(TFTInputTest, DragsComingIn) {
    TObject type(90);
    type.Add(u"DefaultWidth", 30);
    type.Add(u"MaxHeight", 40);
    TTypeProvider provider(&type);
    EC_ns::TVAQTFTCtrlDragObject drag(nullptr, nullptr);
    drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IItemIDProvider*>(&provider)));
    drag.SetParameter<uint32_t>(u"IDSchemaType", 31);
    drag.DragOffset = {3, 3};
    struct TOver {
        Platform::TPoint Cell;
        Basecontrol::TDragState State;
        EC_ns::TVAQTFTCtrlDragObject* Current;
    };
    std::vector<TOver> overs;
    std::vector<Platform::TPoint> drops;
    Control->OnDragOver = [&](TTFTConfigCtrl* sender, EC_ns::TVAQEditCtrlDragObject*, Platform::TPoint cell,
                              Basecontrol::TDragState state, bool& accept) {
        overs.push_back({cell, state, sender->GetCurrentDragObject()});
        accept = true;
    };
    Control->OnDragDrop = [&](TTFTConfigCtrl*, EC_ns::TVAQEditCtrlDragObject*, Platform::TPoint cell) {
        drops.push_back(cell);
    };
    Basecontrol::TVAQDragData data{Basecontrol::dkEditCtrlDragObject, &drag};
    bool accept = false;
    Control->ManagerDragOver(&data, 400, 200, Basecontrol::TDragState::dsDragEnter, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(drag.DragKind, EC_ns::tdkNewElement);
    EXPECT_EQ(drag.NewElementType, &type);
    EXPECT_EQ(drag.DefaultWidth, 30);
    EXPECT_EQ(drag.DefaultHeight, 2);
    EXPECT_EQ(drag.MaxHeight, 40);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].Cell.x, 100); // the offset is the receiver's to subtract
    EXPECT_EQ(overs[0].Cell.y, 50);
    EXPECT_EQ(overs[0].Current, &drag);
    Control->ManagerDragDrop(&data, 404, 208);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].x, 101);
    EXPECT_EQ(drops[0].y, 52);
    EXPECT_EQ(Control->GetCurrentDragObject(), nullptr);
    // A leave and a cancelled drag clear the current object.
    Control->ManagerDragOver(&data, 40, 20, Basecontrol::TDragState::dsDragMove, accept);
    EXPECT_EQ(Control->GetCurrentDragObject(), &drag);
    Control->ManagerDragOver(&data, 40, 20, Basecontrol::TDragState::dsDragLeave, accept);
    EXPECT_EQ(Control->GetCurrentDragObject(), nullptr);
    Control->ManagerDragOver(&data, 40, 20, Basecontrol::TDragState::dsDragMove, accept);
    Control->DragCanceled();
    EXPECT_EQ(Control->GetCurrentDragObject(), nullptr);
    // Data of another kind is refused unseen.
    overs.clear();
    Basecontrol::TVAQDragData unit{Basecontrol::dkUnitPainter, &drag};
    accept = true;
    Control->ManagerDragOver(&unit, 40, 20, Basecontrol::TDragState::dsDragEnter, accept);
    EXPECT_FALSE(accept);
    EXPECT_TRUE(overs.empty());
    EXPECT_EQ(Control->GetCurrentDragObject(), nullptr);
}

TEST_F(TFTInputTest, DragsOfUnknownOrBrokenDataChangeNothing) {
    Control->OnDragOver = [](TTFTConfigCtrl*, EC_ns::TVAQEditCtrlDragObject*, Platform::TPoint, Basecontrol::TDragState,
                             bool& accept) { accept = true; };
    // "IDSchemaType" 31 on an object that is no provider; sizes out of range in a type.
    TObject notProvider(91);
    EC_ns::TVAQTFTCtrlDragObject drag(nullptr, nullptr);
    drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(&notProvider)));
    drag.SetParameter<uint32_t>(u"IDSchemaType", 31);
    Basecontrol::TVAQDragData data{Basecontrol::dkEditCtrlDragObject, &drag};
    bool accept = false;
    Control->ManagerDragOver(&data, 40, 20, Basecontrol::TDragState::dsDragEnter, accept);
    EXPECT_EQ(drag.DragKind, EC_ns::tdkNone);
    for (int32_t width : {0, -1, INT_MAX}) {
        TObject type(92);
        type.Add(u"DefaultWidth", width);
        TTypeProvider provider(&type);
        EC_ns::TVAQTFTCtrlDragObject sized(nullptr, nullptr);
        sized.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IItemIDProvider*>(&provider)));
        sized.SetParameter<uint32_t>(u"IDSchemaType", 31);
        sized.SetParameter<int32_t>(u"DROPRECT_X", 490);
        sized.SetParameter<uint32_t>(u"DROPRECT_W", static_cast<uint32_t>(width));
        Basecontrol::TVAQDragData in{Basecontrol::dkEditCtrlDragObject, &sized};
        Control->ManagerDragOver(&in, 40, 20, Basecontrol::TDragState::dsDragEnter, accept);
        EXPECT_EQ(sized.DefaultWidth, width);
        Settle();
        Control->DragCanceled();
    }
    Basecontrol::TVAQDragData none{Basecontrol::dkEditCtrlDragObject, nullptr};
    Control->ManagerDragOver(&none, 40, 20, Basecontrol::TDragState::dsDragEnter, accept);
    Control->ManagerDragOver(nullptr, 40, 20, Basecontrol::TDragState::dsDragEnter, accept);
    EXPECT_FALSE(accept);
}

TEST_F(TFTInputTest, InputFarOutsideThePageFindsNothingAndStartsNoBand) {
    REQUIRE_FOCUS();
    for (QPoint at : {QPoint(-5000, -5000), QPoint(1000000, 1000000)}) {
        Control->Select(&A, false, true);
        QTest::mouseMove(Control.get(), at);
        QTest::mousePress(Control.get(), Qt::LeftButton, Qt::NoModifier, at);
        Platform::TRect band;
        EXPECT_FALSE(Control->GetRubberBand(band)) << at.x();
        EXPECT_TRUE(Selected().empty());
        QTest::mouseMove(Control.get(), at + QPoint(10, 10));
        QTest::mouseRelease(Control.get(), Qt::LeftButton, Qt::NoModifier, at);
        Click(at, Qt::NoModifier, Qt::RightButton);
    }
    // A band dragged out of the page ends at its edge.
    QTest::mousePress(Control.get(), Qt::LeftButton, Qt::NoModifier, At(450, 450));
    QTest::mouseMove(Control.get(), QPoint(1000000, 1000000));
    Platform::TRect band;
    ASSERT_TRUE(Control->GetRubberBand(band));
    EXPECT_EQ(band.right, 500);
    EXPECT_EQ(band.bottom, 500);
    QTest::mouseRelease(Control.get(), Qt::LeftButton, Qt::NoModifier, At(450, 450));
}

TEST_F(TFTInputTest, AnotherViewDuringADragEndsIt) {
    REQUIRE_FOCUS();
    AllowDrags();
    QTest::mousePress(Control.get(), Qt::LeftButton, Qt::NoModifier, At(10, 10));
    ASSERT_TRUE(Basecontrol::TVAQDragManager::Instance().IsActive());
    EC_ns::TVAQTFTCtrlDragObject& drag = Control->GetDragObject();
    EXPECT_EQ(drag.GetDragSrcObjs().size(), 1u);
    Control->SetTFTView(nullptr);
    EXPECT_FALSE(Basecontrol::TVAQDragManager::Instance().IsActive());
    EXPECT_EQ(drag.DragKind, EC_ns::tdkNone);
    EXPECT_TRUE(drag.GetDragSrcObjs().empty());
    EXPECT_EQ(Control->GetCurrentDragObject(), nullptr);
    QTest::mouseRelease(Control.get(), Qt::LeftButton, Qt::NoModifier, At(10, 10));
}

} // namespace tftconfiginputtests
