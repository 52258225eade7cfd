// Tests of the TFT view visualizer offscreen on a real page: the program's start registers it for the configuration
// control, a drag of the selection moves it as one undo step (the controller called with the control unlocked, action
// 54 asked with the selection first), a drag off the page is refused, and the keys reach the controller.
#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/VAQPXControls/Qt/VAQPXControlsStart.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTViewControl.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTViewVisualizer.h"
#include "Components/VAQPXControls/Qt/tests/TFTConfigTestSupport.h"
#include "VAQPXLogic/TFT/tests/TFTViewElemsTestSupport.h"

#include <QApplication>
#include <QTest>

#include <thread>

namespace tftviewvisualizertests {

namespace {

using namespace tftelemstest;
using Pxd_ns::TTFTConfigCtrl;

// The controller as the page drives it: the drag-over runs with another thread asking the control (which would wait
// for ever under the control's view lock), and the asks of action 54 are counted with their objects.
class TWatchedElems : public TEditControllerTFTViewElems {
public:
    using TEditControllerTFTViewElems::TEditControllerTFTViewElems;
    void OnDragOverTFT(TVAQEditCtrlDragObject* Drag) override {
        if (Control != nullptr) {
            std::thread Other([this] { Control->IsSelected(nullptr); });
            Other.join();
        }
        ++Overs;
        TEditControllerTFTViewElems::OnDragOverTFT(Drag);
    }
    bool IsActionEnabled(int32_t ActionID, TVAQEditCtrlDragObject* Parameters = nullptr) override {
        if (ActionID == 54)
            Asked54.push_back(Parameters != nullptr ? Parameters->GetDragSrcObjs().size() : 0);
        return TEditControllerTFTViewElems::IsActionEnabled(ActionID, Parameters);
    }
    TTFTConfigCtrl* Control = nullptr;
    int Overs = 0;
    std::vector<size_t> Asked54;
};

class TFTViewVisualizerTest : public TFTElemsTest {
protected:
    void SetUp() override {
        TFTElemsTest::SetUp();
        Pxd_ns::StartPXControls();
        A = &Add(1, {10, 10, 50, 30});
        B = &Add(1, {100, 10, 140, 30});
        Ctl.reset();
        Watched = new TWatchedElems(nullptr, nullptr);
        Ctl.reset(Watched);
        Ctl->Initialize();
        Ctl->SetEditMode(EC_ns::cmEdit);
        Ctl->SetContext(Page->GetObject()->AsBlockObject());
        Control = std::make_unique<TTFTConfigCtrl>();
        Control->SetZoom(Zoom); // two pixels a cell: a smaller picture to render
        Watched->Control = Control.get();
        Wrapper = std::make_unique<Pxd_ns::TTFTViewControl>(Control.get());
        Ctl->SetViewControl(Wrapper.get());
        Visualizer = dynamic_cast<Pxd_ns::TTFTViewVisualizer*>(Ctl->GetVisualizer());
        ASSERT_NE(Visualizer, nullptr) << "the library's start registers the visualizer";
        Control->show();
        QApplication::setActiveWindow(Control.get());
        Control->setFocus();
        tftconfigtest::Settle();
    }
    void TearDown() override {
        Basecontrol::TVAQDragManager::Instance().CancelDrag();
        Ctl->SetViewControl(nullptr);
        Control.reset();
        Pxd_ns::StopPXControls();
        TFTElemsTest::TearDown();
    }
    static constexpr double Zoom = 0.5;
    static QPoint At(int32_t X, int32_t Y) { return QPoint(X * 2, Y * 2); }
    bool Focused() { return Control->hasFocus(); }

    std::unique_ptr<tftconfigtest::TGLProcessApp> GLApp = std::make_unique<tftconfigtest::TGLProcessApp>();
    TTFTControl* A = nullptr;
    TTFTControl* B = nullptr;
    TWatchedElems* Watched = nullptr;
    std::unique_ptr<TTFTConfigCtrl> Control;
    std::unique_ptr<Pxd_ns::TTFTViewControl> Wrapper;
    Pxd_ns::TTFTViewVisualizer* Visualizer = nullptr;
};

#define REQUIRE_FOCUS()                                                                                                \
    if (!Focused())                                                                                                    \
    GTEST_SKIP() << "the platform keeps the window inactive"

TEST_F(TFTViewVisualizerTest, TheControlShowsThePageAndOffersItToTheController) {
    EXPECT_EQ(Control->GetTFTView(), static_cast<Pxd_ns::ITFTView*>(Page));
    EXPECT_EQ(Visualizer->GetViewInterface(EC_ns::IVAQTFTPageView::InterfaceID),
              static_cast<EC_ns::IVAQTFTPageView*>(Visualizer));
    // The controller's selection shows in the control, and the control's comes back.
    SelectOnly({B});
    EXPECT_TRUE(Control->IsSelected(B));
    EXPECT_FALSE(Control->IsSelected(A));
    Control->Select(A, false, false);
    EXPECT_EQ(Selected(), std::vector<TTFTControl*>{A});
    // The zoom menu acts on the control.
    Ctl->FindAction(Pxd_ns::ecaTFTZoomIn)->Execute();
    EXPECT_DOUBLE_EQ(Control->GetZoom(), Zoom * 1.1);
}

TEST_F(TFTViewVisualizerTest, ADragMovesTheSelectionAsOneStep) {
    REQUIRE_FOCUS();
    SelectOnly({A});
    const size_t Before = Steps();
    QTest::mousePress(Control.get(), Qt::LeftButton, Qt::NoModifier, At(20, 20));
    ASSERT_EQ(Watched->Asked54, std::vector<size_t>{1}) << "asked with the selection before the drag";
    QTest::mouseMove(Control.get(), At(25, 22));
    QTest::mouseMove(Control.get(), At(40, 25));
    ASSERT_GT(Watched->Overs, 0);
    EXPECT_TRUE(Basecontrol::TVAQDragManager::Instance().IsAccepted());
    EXPECT_EQ(A->GetRect(0), (TRect{30, 15, 70, 35})) << "the drag rectangle";
    Control->Select(B, true, true);
    tftconfigtest::Settle();
    EXPECT_FALSE(qttest::SaveScreenshot(*Control, "tft-view-elements").isEmpty());
    Control->Deselect(B);
    QTest::mouseRelease(Control.get(), Qt::LeftButton, Qt::NoModifier, At(40, 25));
    EXPECT_EQ(A->GetRect(2), (TRect{30, 15, 70, 35}));
    EXPECT_EQ(B->GetRect(2), (TRect{100, 10, 140, 30}));
    EXPECT_EQ(Steps(), Before + 1);
    EXPECT_EQ(LastStep(), u"Move TFT View Element");
}

TEST_F(TFTViewVisualizerTest, ADragOffThePageIsRefused) {
    REQUIRE_FOCUS();
    SelectOnly({A});
    const size_t Before = Steps();
    QTest::mousePress(Control.get(), Qt::LeftButton, Qt::NoModifier, At(20, 20));
    QTest::mouseMove(Control.get(), At(15, 22));
    QTest::mouseMove(Control.get(), At(5, 20)); // A would start 5 cells left of the page
    ASSERT_GT(Watched->Overs, 0);
    EXPECT_FALSE(Basecontrol::TVAQDragManager::Instance().IsAccepted());
    QTest::mouseRelease(Control.get(), Qt::LeftButton, Qt::NoModifier, At(5, 20));
    EXPECT_EQ(A->GetRect(2), (TRect{10, 10, 50, 30}));
    EXPECT_EQ(A->GetRect(0), A->GetRect(2));
    EXPECT_EQ(Steps(), Before);
}

TEST_F(TFTViewVisualizerTest, KeysReachTheController) {
    REQUIRE_FOCUS();
    QTest::keyClick(Control.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<TTFTControl*>{A, B}));
    SelectOnly({A});
    QTest::keyClick(Control.get(), Qt::Key_Right);
    EXPECT_EQ(Selected(), std::vector<TTFTControl*>{B}) << "the neighbour to the right";
    EXPECT_TRUE(Control->IsSelected(B));
    QTest::keyClick(Control.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(B->GetRect(2), (TRect{101, 10, 141, 30}));
    QTest::keyClick(Control.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(B->GetRect(2), (TRect{101, 10, 142, 30}));
    EXPECT_EQ(LastStep(), u"Resize TFT View Element");
}

} // namespace

} // namespace tftviewvisualizertests
