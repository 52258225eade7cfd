// Tests of the controller hooks: context from the master, sleeping during linked actions, membership and the
// refresh after other controllers' actions, slave removal, per-object writes, clipboard lists, sorting, the
// empty-view texts, navigation on double click and reselection of rows made anew at every fill.
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

namespace echookstests {

using namespace ectest;

namespace {

// Rows that are made anew at every fill: the list owns a copy of each, as node rows are held.
class TNodeRowController : public TVAQEditControllerBase {
public:
    TNodeRowController() : TVAQEditControllerBase(nullptr, nullptr) {
        if (!GetClassBroker()->IsRegistered(&ClassID_TVAQEditObjectDummy))
            GetClassBroker()->Register(&ClassID_TVAQEditObjectDummy, &TVAQEditObjectDummy::Create,
                                       TVAQEditObjectDummy::ClassName, nullptr);
    }
    std::vector<int32_t> Numbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

protected:
    void FillObjectList(TObjectsList& List, const TListObject*, uint16_t Level) override {
        if (Level != 0)
            return;
        for (int32_t N : Numbers) {
            TVAQEditObjectDummy Node(u"Node", N, 0);
            List.push_back(TListObject(static_cast<IVAQEditObject*>(&Node), nullptr, true));
        }
    }
};

} // namespace

TEST_F(ControllerTest, ARowMadeAnewAtEveryFillKeepsItsSelection) {
    TNodeRowController C;
    C.Initialize();
    C.SetEditMode(cmEdit);
    C.UpdateObjectsList();
    ASSERT_EQ(C.GetObjectCount(), 10);
    ASSERT_TRUE(C.SelectIndex(7));
    IVAQEditObject* Old = C.GetObjectAt(7);
    C.UpdateObjectsList();
    EXPECT_NE(C.GetObjectAt(7), Old) << "the fill made new row objects";
    EXPECT_TRUE(C.IsSelected(7));
    EXPECT_EQ(C.GetSelectedCount(), 1);
    // A row that moved is found where it went; one that went is not replaced by its neighbour.
    C.Numbers.insert(C.Numbers.begin(), 42);
    C.UpdateObjectsList();
    EXPECT_TRUE(C.IsSelected(8));
    EXPECT_EQ(C.GetSelectedCount(), 1);
    C.Numbers.erase(C.Numbers.begin() + 8);
    C.UpdateObjectsList();
    EXPECT_EQ(C.GetSelectedCount(), 0);
    // The last unlock of the GUI lock reselects the same way.
    ASSERT_TRUE(C.SelectIndex(3));
    C.LockGUI();
    C.UpdateObjectsList();
    C.UnlockGUI();
    EXPECT_TRUE(C.IsSelected(3));
    EXPECT_EQ(C.GetSelectedCount(), 1);
}

} // namespace echookstests
