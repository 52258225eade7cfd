// The tab visualizer: a controller's rows as tabs, selection both ways without an echo, the owner's changing step
// before a switch the controller asks for, and refills that keep the chosen object.
#include "Components/Controls/Qt/VAQTabs/VAQTabVisualizer.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Vaqtabs_ns;
using EC_ns::TVAQEditControllerBase;

// Rows "A", "B", "C" (with "New" first when asked); the rows' objects are labelled dummies the test owns.
class TTabRowsController : public TVAQEditControllerBase {
public:
    TTabRowsController() : TVAQEditControllerBase(nullptr, nullptr) {
        for (const char16_t* Name : {u"A", u"B", u"C", u"New"})
            Objects.push_back(std::make_unique<Bo_ns::TVAQEditObjectDummy>(Name, 0, 0));
    }
    std::vector<std::unique_ptr<Bo_ns::TVAQEditObjectDummy>> Objects;
    bool WithNewRow = false;
    UnicodeString Suffix;

    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override {
        return Row != nullptr && Column == 0 ? Row->GetLabel() + Suffix : u"?";
    }

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) override {
        if (Parent != nullptr)
            return;
        if (WithNewRow)
            List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Objects[3].get())));
        for (size_t I = 0; I < 3; ++I)
            List.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Objects[I].get())));
    }
};

class TTabVisualizerFixture : public ::testing::Test {
protected:
    vaqtest::TWatchdog Watchdog;
    QTabBar Bar;
    TVAQTabViewControl Control{&Bar};
    TTabRowsController Controller;
    int Notices = 0;
    int Changings = 0;

    void SetUp() override {
        RegisterTabVisualizer(true);
        Bar.resize(300, 30);
        Bar.show();
        Control.OnChanging = [this] { ++Changings; };
        Controller.OnSelectionChanged = [this](TVAQEditControllerBase*) { ++Notices; };
        Controller.SetEditMode(EC_ns::cmEdit);
        Controller.SetViewControl(&Control);
        Controller.UpdateObjectsList();
    }
    void TearDown() override { Controller.SetViewControl(nullptr); }
    std::vector<QString> Texts() const {
        std::vector<QString> Out;
        for (int I = 0; I < Bar.count(); ++I)
            Out.push_back(Bar.tabText(I));
        return Out;
    }
    std::vector<int32_t> Selected() const {
        std::vector<int32_t> Out;
        Controller.GetSelectionIndices(Out);
        return Out;
    }
};

TEST_F(TTabVisualizerFixture, TabsShowTheRowsAndSelectionGoesBothWaysWithoutAnEcho) {
    ASSERT_NE(Controller.GetVisualizer(), nullptr);
    EXPECT_EQ(Texts(), (std::vector<QString>{"A", "B", "C"}));

    // A click on a tab selects its row, once.
    QTest::mouseClick(&Bar, Qt::LeftButton, Qt::NoModifier, Bar.tabRect(2).center());
    EXPECT_EQ(Bar.currentIndex(), 2);
    EXPECT_EQ(Selected(), std::vector<int32_t>{2});
    EXPECT_EQ(Notices, 1);
    EXPECT_EQ(Changings, 0);

    // The controller's selection chooses the tab after the owner's changing step; the tab does not answer back.
    Notices = 0;
    Controller.SetSelectionIndices({1}, Selected(), true);
    EXPECT_EQ(Bar.currentIndex(), 1);
    EXPECT_EQ(Notices, 1);
    EXPECT_EQ(Changings, 1);
    EXPECT_EQ(Selected(), std::vector<int32_t>{1});

    // The same selection again switches nothing.
    Controller.RefreshGUI();
    EXPECT_EQ(Changings, 1);
}

TEST_F(TTabVisualizerFixture, ARefillKeepsTheChosenObjectAndRenewsTheTexts) {
    Controller.SetSelectionIndices({1}, Selected(), true);
    ASSERT_EQ(Bar.currentIndex(), 1);

    // A row comes in front: the tab of "B" moves along with it, the texts follow the rows.
    Controller.WithNewRow = true;
    Controller.Suffix = u"*";
    Controller.UpdateObjectsList();
    EXPECT_EQ(Texts(), (std::vector<QString>{"New*", "A*", "B*", "C*"}));
    EXPECT_EQ(Bar.currentIndex(), 2);
    EXPECT_EQ(Selected(), std::vector<int32_t>{2});

    // Without a selection the tab keeps its object too, and the controller is not told.
    Controller.ClearSelection(false);
    Notices = 0;
    Controller.WithNewRow = false;
    Controller.UpdateObjectsList();
    EXPECT_EQ(Bar.count(), 3);
    EXPECT_EQ(Bar.currentIndex(), 1);
    EXPECT_EQ(Notices, 0);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(TTabVisualizerFixture, ADetachedOrUnregisteredVisualizerLeavesTheTabsAlone) {
    Controller.SetViewControl(nullptr);
    QTest::mouseClick(&Bar, Qt::LeftButton, Qt::NoModifier, Bar.tabRect(2).center());
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Notices, 0);

    // Without a creator a controller gets no visualizer; a tab bar that goes first leaves a harmless one.
    RegisterTabVisualizer(false);
    Controller.SetViewControl(&Control);
    EXPECT_EQ(Controller.GetVisualizer(), nullptr);
    RegisterTabVisualizer(true);
    auto Short = std::make_unique<QTabBar>();
    TVAQTabViewControl ShortControl(Short.get());
    Controller.SetViewControl(&ShortControl);
    EXPECT_EQ(Short->count(), 3);
    Short.reset();
    Controller.UpdateObjectsList();
    Controller.SelectIndex(0, true);
    Controller.SetViewControl(nullptr);
}

} // namespace
