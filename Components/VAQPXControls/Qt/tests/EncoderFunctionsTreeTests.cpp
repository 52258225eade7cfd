// The encoder function-set controller on the tree the encoder-functions editor shows: the header it lays out.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VAQTreeVisualizer.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQPXLogic/Keys/EditControllerFEFunctionSet.h"

#include <QApplication>
#include <QHeaderView>
#include <gtest/gtest.h>

namespace {

TEST(EncoderFunctionsTree, TheControllerLaysOutItsThreeColumnsOnTheTree) {
    vaqtest::TWatchdog Watchdog;
    // The tree visualizer as the program's start registers it.
    Vaqtree_ns::RegisterTreeVisualizer(true);
    Vaqtree_ns::TVTFilterableStringTree Tree;
    Vaqtree_ns::TVAQTreeViewControl Control{&Tree};
    Tree.resize(400, 200);
    Tree.show();
    Pxd_ns::TEditControllerFEFunctionSet Controller(nullptr, nullptr);
    Controller.SetViewControl(&Control);
    QApplication::processEvents();
    QHeaderView* Header = Tree.header();
    ASSERT_EQ(Header->count(), 3);
    const std::pair<const char*, int> Columns[] = {{"Encoder", 120}, {"Function", 120}, {"Parameter", 100}};
    for (int Column = 0; Column < 3; ++Column) {
        EXPECT_EQ(Tree.model()->headerData(Column, Qt::Horizontal).toString().toStdString(), Columns[Column].first);
        EXPECT_EQ(Header->sectionSize(Column), Columns[Column].second);
        EXPECT_FALSE(Header->isSectionHidden(Column));
    }
    EXPECT_FALSE(Tree.isHeaderHidden());
    Controller.SetViewControl(nullptr);
    Vaqtree_ns::RegisterTreeVisualizer(false);
}

} // namespace
