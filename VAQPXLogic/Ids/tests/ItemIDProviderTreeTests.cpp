// The item-id provider tree: which project its hooks lead it to, and its rows in the columns "Key" and "Value".
#include "TestSupport/PXTestDoubles.h"
#include "VAQPXData/Base/IDSchemes.h"
#include "VAQPXLogic/Ids/CtrlItemIDProviderTree.h"

#include <gtest/gtest.h>

namespace itemidprovidertreetests {

using Pxd_ns::TCtrlItemIDProviderTree;

struct ItemIDProviderTree : pxtest::PXTest {};

TEST_F(ItemIDProviderTree, TheHooksLeadToTheContextsProjectElseTheActiveOne) {
    pxtest::TTestProject active, other;
    TCtrlItemIDProviderTree tree(nullptr, nullptr);
    tree.Initialize();
    EXPECT_EQ(tree.GetControllerKind(), 0x011200A0u);
    EXPECT_EQ(tree.GetProject(), nullptr);
    int asked = 0;
    tree.SetHooks([&]() -> Pxd_ns::IPXProject* { return ++asked, &active; },
                  [](Bo_ns::IBlockObject* Object) { return dynamic_cast<Pxd_ns::IPXProject*>(Object); });
    EXPECT_EQ(tree.GetProject(), &active);
    tree.SetContext(&other);
    EXPECT_EQ(tree.GetProject(), &other);

    // In edit mode the rows list each definition, its provider (none in this project) and no properties.
    tree.SetContext(nullptr);
    tree.SetEditMode(EC_ns::cmEdit);
    const size_t schemes = Pxd_ns::GetNamedIDSchemes().size();
    ASSERT_EQ(size_t(tree.GetObjectCount()), schemes * 2);
    for (int32_t row = 0; row < tree.GetObjectCount(); row += 2) {
        EXPECT_FALSE(tree.GetCellText(tree.GetObjectAt(row), 0).empty());
        EXPECT_EQ(tree.GetCellText(tree.GetObjectAt(row + 1), 0), u"  Provider");
        EXPECT_EQ(tree.GetCellText(tree.GetObjectAt(row + 1), 1), u"(none)");
        EXPECT_EQ(tree.GetCellText(tree.GetObjectAt(row + 1), 2), u"");
    }
    EXPECT_GT(asked, 0);
    tree.SetEditMode(EC_ns::cmOff);
}

} // namespace itemidprovidertreetests
