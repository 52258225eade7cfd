// Tests of the data-fix and validation passes, the validation's jobs on the program's job queue included.
#include "VAQData/Passes/DataFixPass.h"
#include "VAQData/Passes/ValidationPass.h"

#include "Shared/Services/VAQDataJobsAdapter.h"
#include "Shared/Services/VAQJobManager.h"
#include "Shared/Services/VAQJobQueue.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PropertyManagerSupport.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/DataJobsIntf.h"
#include "VAQData/Filters/BlockMsg.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Passes/tests/PassTestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using namespace Bo_ns;
using namespace passtest;

class CheckPasses : public proptest::PropertyTest {
protected:
    void SetUp() override {
        proptest::PropertyTest::SetUp();
        RegisterResultInfoClass(*GetClassBroker());
    }
};

// A node that also carries an object-valued property holding a checked value, and one holding a
// plain number whose property is of another kind.
class TPropertyNode : public TNode {
public:
    explicit TPropertyNode(IBlockObject* Parent = nullptr, uint32_t ID = 0, uint16_t Flags = 0)
        : TNode(Parent, ID, Flags), Held(this, u"held") {
        HasProperties = true;
        TVAQPropertyInfoTypesEx Props[] = {PropObject(u"HeldValue", &Held), proptest::PropHeld(u"Level", ttypInt32)};
        AddProperties(Props);
    }
    TCheckedText Held;
};

std::u16string PathText(IBlockObject* Object) {
    TUID Path;
    Object->GetUID(&Path);
    return Path.ToString();
}

// ---- data fix

TEST_F(CheckPasses, DataFixRecordsEachCorrectionInWalkOrder) {
    TNode Root(nullptr, 1);
    TNode* Child = Root.AddNode(2);
    TNode* Grandchild = Child->AddNode(3);
    {
        TBlockFilterDataFix Pass;
        EXPECT_EQ(Pass.Write(u"Project", &Root), bfrOK);
        EXPECT_EQ(Pass.GetResultList().Size(), 0u);
    }
    Grandchild->Checked.Valid = -3;
    Grandchild->Checked.FixText = u"second";
    Child->Checked.Valid = 0;
    Child->Checked.Severity = 4;
    Child->Checked.FixText = u"first";
    Root.Checked.Valid = -2;
    Root.Checked.FixAnswer = 2; // a plain value fixed with 2 leaves no message
    TBlockFilterDataFix Pass;
    EXPECT_EQ(Pass.Write(u"Project", &Root), bfrOK);
    TVAQResultInfos& List = Pass.GetResultList();
    ASSERT_EQ(List.Size(), 2u);
    IVAQResultInfo* First = List.GetMessage(0);
    EXPECT_EQ(First->GetDataOpType(), 0);
    EXPECT_EQ(First->GetSeverity(), 4);
    EXPECT_EQ(First->GetText(nullptr), u"first");
    EXPECT_EQ(First->GetPropertyName(), u"Checked");
    EXPECT_EQ(First->GetUIDAuto()->GetIDPath()->ToString(), PathText(Child));
    EXPECT_EQ(List.GetMessage(1)->GetText(nullptr), u"second");
    EXPECT_EQ(List.GetMessage(1)->GetUIDAuto()->GetIDPath()->ToString(), PathText(Grandchild));
    EXPECT_EQ(Root.Checked.Fixes, 1);
    // Each message knows the class of the object whose walk met the value.
    ASSERT_NE(Pass.GetMessageClass(0), nullptr);
    EXPECT_TRUE(IsSameClassID(*Pass.GetMessageClass(0), TNode::ClassID));
    ASSERT_NE(Pass.GetMessageClass(1), nullptr);
    EXPECT_EQ(Pass.GetMessageClass(2), nullptr);

    // Nothing is examined outside the write state.
    TBlockFilterDataFix Idle(bfsReading);
    Idle.Write(u"Project", &Root);
    EXPECT_EQ(Idle.GetResultList().Size(), 0u);
}

TEST_F(CheckPasses, DataFixThroughAnObjectPropertyAlsoRecordsAnswerTwo) {
    TPropertyNode Root(nullptr, 1);
    Root.Held.Valid = 0;
    Root.Held.FixAnswer = 2;
    Root.Held.Fill = false;
    TBlockFilterDataFix Pass;
    Pass.Write(u"Project", &Root);
    ASSERT_EQ(Pass.GetResultList().Size(), 1u);
    IVAQResultInfo* Message = Pass.GetResultList().GetMessage(0);
    EXPECT_EQ(Message->GetPropertyName(), u"HeldValue");
    EXPECT_EQ(Message->GetSeverity(), 0);
    EXPECT_EQ(Message->GetText(nullptr), u"EmptyResultMessage1024");
}

// ---- validation

TEST_F(CheckPasses, ValidationReportsOneMessagePerFailureAndGoesOnPastProperties) {
    vaqtest::TLogCapture Log(0x1FFFF6);
    TPropertyNode Root(nullptr, 1);
    TPropertyNode* Child = new TPropertyNode(&Root, 2);
    Root.Children.push_back(Child);
    {
        TBlockFilterDataValidator Pass;
        EXPECT_EQ(Pass.Write(u"Project", &Root), bfrOK);
        EXPECT_EQ(Pass.GetMessages()->Size(), 0u);
    }
    EXPECT_FALSE(Log.With(u"Validated 0 objects").empty());
    Root.Checked.Valid = 0; // before any child: "(unknown)"
    Root.Held.Valid = -5;   // through a property: the walk goes on
    Child->Held.Valid = 0;
    TBlockFilterDataValidator Pass;
    EXPECT_EQ(Pass.Write(u"Project", &Root), bfrInvalidItem);
    EXPECT_EQ(Pass.GetMessages()->Size(), 3u);
    EXPECT_EQ(Pass.GetFailureCount(), 3u);
    // Each line names the object's class and the value.
    EXPECT_EQ(Pass.GetFailureText(), u"Validation failed: (unknown).Checked\nValidation failed: (unknown).HeldValue\n"
                                     u"Validation failed: TPropertyNode.HeldValue\n");
    EXPECT_EQ(Child->Held.Validations.load(), 2); // once per pass, also after the failures above it
    EXPECT_EQ(Log.With(u"Validation failed: (unknown)").size(), 2u);
    EXPECT_FALSE(Log.With(u"Validation failed: TPropertyNode.HeldValue").empty());

    TBlockFilterDataValidator Idle(bfsReading);
    EXPECT_EQ(Idle.Write(u"Project", &Root), bfrOK);
}

TEST_F(CheckPasses, ValidationKeepsTheFirstReportLinesAndCountsTheRest) {
    TNode Root(nullptr, 1);
    for (uint32_t I = 0; I < TBlockFilterDataValidator::MaxReportedFailures + 5; ++I)
        Root.AddNode(I + 2)->Checked.Valid = 0;
    TBlockFilterDataValidator Pass(bfsWriting, bffNoJobs);
    EXPECT_EQ(Pass.Write(u"Project", &Root), bfrInvalidItem);
    EXPECT_EQ(Pass.GetFailureCount(), TBlockFilterDataValidator::MaxReportedFailures + 5);
    const UnicodeString Text = Pass.GetFailureText();
    EXPECT_EQ(std::count(Text.begin(), Text.end(), u'\n'), TBlockFilterDataValidator::MaxReportedFailures + 1);
    EXPECT_NE(Text.find(u"... and 5 more\n"), UnicodeString::npos);
}

TEST_F(CheckPasses, ValidationWithoutTheQueueRunsInLineAndSaysSo) {
    vaqtest::TLogCapture Log(0x1FFFF6);
    SetDataJobQueue(nullptr);
    TNode Root(nullptr, 1);
    TNode* Marked = Root.AddNode(2, bofMultiThreadedPass);
    Marked->Checked.Valid = 0;
    TBlockFilterDataValidator Pass;
    EXPECT_EQ(Pass.Write(u"Project", &Root), bfrInvalidItem);
    EXPECT_EQ(Log.With(u"Validate: multithreading not available!").size(), 1u);
}

// The program's job manager with a queue and the data library's adapter on it, set for the test.
struct TJobPool {
    explicit TJobPool(uint32_t Workers)
        : Manager(new Vaqsvc_threads::TJobManager(Workers)),
          Queue(new Vaqsvc_threads::TJobQueue(Manager)),
          Adapter(Queue) {
        SetDataJobQueue(&Adapter);
    }
    ~TJobPool() {
        SetDataJobQueue(nullptr);
        Queue->Free();
        Manager->Free();
    }
    Vaqsvc_threads::TJobManager* Manager;
    Vaqsvc_threads::TJobQueue* Queue;
    Vaqsvc_threads::TDataJobsAdapter Adapter;
};

TEST_F(CheckPasses, ValidationJobsReportTheirFailuresToTheCallingPass) {
    vaqtest::TWatchdog Watchdog;
    for (const uint32_t Workers : {1u, 2u}) {
        SCOPED_TRACE(Workers);
        TJobPool Pool(Workers);
        TNode Root(nullptr, 1);
        std::vector<TNode*> Marked;
        for (uint32_t I = 0; I < 6; ++I) {
            TNode* Child = Root.AddNode(10 + I, bofMultiThreadedPass);
            for (uint32_t J = 0; J < 20; ++J)
                Child->AddNode(J + 1);
            Marked.push_back(Child);
        }
        {
            TBlockFilterDataValidator Pass;
            EXPECT_EQ(Pass.Write(u"Project", &Root), bfrOK);
        }
        for (TNode* Child : Marked)
            EXPECT_EQ(Child->Children.back()->Checked.Validations.load(), 1);
        Marked[3]->Children[7]->Checked.Valid = 0;
        Marked[5]->Checked.Valid = -1;
        TBlockFilterDataValidator Pass;
        EXPECT_EQ(Pass.Write(u"Project", &Root), bfrInvalidItem);
        EXPECT_EQ(Pass.GetMessages()->Size(), 1u); // taken over once
        // Every failure a job found is counted and reported.
        EXPECT_EQ(Pass.GetFailureCount(), 2u);
        const UnicodeString Text = Pass.GetFailureText();
        EXPECT_EQ(std::count(Text.begin(), Text.end(), u'\n'), 2);
        EXPECT_EQ(Text.rfind(u"Validation failed: ", 0), 0u); // the jobs' lines, in the order they finished

        // With bffNoJobs, or off the main thread, the object is validated in line.
        TBlockFilterDataValidator InLine(bfsWriting, bffNoJobs);
        EXPECT_EQ(InLine.Write(u"Project", &Root), bfrInvalidItem);
        EXPECT_EQ(InLine.GetMessages()->Size(), 2u);
        int16_t Worker = 0;
        std::thread Thread([&] {
            TBlockFilterDataValidator Off;
            Worker = Off.Write(u"Project", &Root);
        });
        Thread.join();
        EXPECT_EQ(Worker, bfrInvalidItem);
    }
}

TEST_F(CheckPasses, AJobThatThrowsIsAnError) {
    vaqtest::TWatchdog Watchdog;
    TJobPool Pool(2);
    TNode Root(nullptr, 1);
    Root.AddNode(2, bofMultiThreadedPass)->Throws = true;
    TBlockFilterDataValidator Pass;
    EXPECT_GE(Pass.Write(u"Project", &Root), bfrFirstError);
}

} // namespace
