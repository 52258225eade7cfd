// The "Fitting" window's reorder keys on the carried wizard console of a new project: a move is one undo step "Move
// processing" that marks the project modified and one undo puts the order back; at the ends of a DSP's list nothing
// happens.
#include "Plexor/EditorFrames/Qt/FittingTreeFrm.h"
#include "TestSupport/ControllerFixture.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Editorframes_ns;

class FittingProject : public ctrltest::ControllerTest {
protected:
    // The order ids of the DSP's processings, read afresh from the processor.
    static std::vector<int32_t> Order(TFittingTreeFrm& Frame, uint32_t DSPIndex) {
        std::vector<int32_t> Ids;
        IFitSource* Source = Frame.Source();
        TFitBlock DSP = Source != nullptr ? Source->DSP(static_cast<int32_t>(DSPIndex)) : nullptr;
        for (int32_t K = 0, Count = DSP != nullptr ? Source->SubCount(DSP) : 0; K < Count; ++K)
            Ids.push_back(Source->OrderID(Source->Sub(DSP, K)));
        return Ids;
    }
    // Presses the key on the list's row of the DSP's processing at the position.
    static void Press(TFittingTreeFrm& Frame, uint32_t DSPIndex, uint32_t Position, Qt::Key Key) {
        const std::vector<TProcDrawInfo>& Records = Frame.DrawRecords();
        for (size_t K = 0; K < Records.size(); ++K)
            if (Records[K].DSPIndex == DSPIndex && Records[K].ProcIndex == Position) {
                Frame.ProcList()->setCurrentRow(static_cast<int>(K), QItemSelectionModel::NoUpdate);
                QTest::keyClick(Frame.ProcList(), Key);
                return;
            }
        ADD_FAILURE() << "no row for processing " << Position << " of DSP " << DSPIndex;
    }
};

TEST_F(FittingProject, ReorderKeysAreOneUndoStepThatMarksTheProjectModified) {
    TFittingForm Form(nullptr, 1);
    Form.show();
    TFittingTreeFrm& Frame = *Form.Frame();
    Frame.SetDevice(Console);
    // The first DSP that holds two processings or more.
    uint32_t DSPIndex = 0;
    size_t Count = 0;
    for (const TProcDrawInfo& Record : Frame.DrawRecords())
        if (Record.ProcIndex == 1) {
            DSPIndex = Record.DSPIndex;
            Count = Order(Frame, DSPIndex).size();
            break;
        }
    ASSERT_GE(Count, 2u) << "the console's processing fills no DSP with two";
    const std::vector<int32_t> Before = Order(Frame, DSPIndex);
    const size_t Steps = UndoSteps();
    ASSERT_FALSE(Manager->IsModified());

    // At the ends of the list: no move, no step, no modified mark.
    Press(Frame, DSPIndex, 0, Qt::Key_E);
    Press(Frame, DSPIndex, static_cast<uint32_t>(Count - 1), Qt::Key_D);
    EXPECT_EQ(Order(Frame, DSPIndex), Before);
    EXPECT_EQ(UndoSteps(), Steps);
    EXPECT_FALSE(Manager->IsModified());

    struct TCase {
        uint32_t Position;
        Qt::Key Key;
        size_t Upper; // the position of the pair that swaps
    } Cases[] = {{1, Qt::Key_E, 0}, {0, Qt::Key_D, 0}, {static_cast<uint32_t>(Count - 1), Qt::Key_E, Count - 2}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "position " << Case.Position << (Case.Key == Qt::Key_E ? " e" : " d"));
        Press(Frame, DSPIndex, Case.Position, Case.Key);
        std::vector<int32_t> Moved = Before;
        std::swap(Moved[Case.Upper], Moved[Case.Upper + 1]);
        EXPECT_EQ(Order(Frame, DSPIndex), Moved);
        EXPECT_EQ(UndoSteps(), Steps + 1);
        EXPECT_EQ(LastUndoCaption(), u"Move processing");
        EXPECT_TRUE(Manager->IsModified());
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Order(Frame, DSPIndex), Before);
        EXPECT_EQ(UndoSteps(), Steps);
        Frame.UpdateView();
    }
}

} // namespace
