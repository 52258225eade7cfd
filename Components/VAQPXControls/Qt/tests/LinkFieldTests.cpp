// The link fields: their look, assignments with and without notice, and which drags they take.
#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace linkfieldtests {

using namespace Pxd_ns;
using namespace Vaqobjecteditor_ns;

namespace {

struct TFrameProbe : IVAQLogicLinkFrame {
    int Told = 0;
    void LinkFieldAssigned(TVAQLogicLink*) override { ++Told; }
};

Basecontrol::TVAQDragData ControllerDrag(EC_ns::TVAQEditCtrlDragObject& Drag) {
    return {Basecontrol::dkEditCtrlDragObject, &Drag};
}

} // namespace

TEST(LinkFields, NewFieldsAreFlatReadOnlyAndSkippedByTab) {
    QWidget host;
    TVAQLogicLink logic(&host);
    TVAQPotLink pot(&host);
    TVAQAudioLink audio(&host);
    for (QLineEdit* field :
         {static_cast<QLineEdit*>(&logic), static_cast<QLineEdit*>(&pot), static_cast<QLineEdit*>(&audio)}) {
        EXPECT_EQ(field->text(), QStringLiteral("(not assigned)"));
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_FALSE(field->focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(field->hasFrame());
        EXPECT_TRUE(field->isEnabled());
    }
}

TEST(LinkFields, LogicAssignmentNotifiesOnlyForAShownIDAndAlwaysTellsTheFrame) {
    QWidget host;
    TVAQLogicLink field(&host);
    TFrameProbe frame;
    field.SetLogicFrame(&frame);
    int raised = 0;
    uint32_t seen = 0;
    field.OnIDChange = [&](TVAQLogicLink* Sender) {
        ++raised;
        seen = Sender->GetReceivedID()->GetValue();
    };
    TLogicID source(0x01000012u, 0u);
    // The field shows the empty id: the received id is kept, nobody is told but the frame.
    field.AssignLogicID(&source, true);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(field.GetReceivedID()->GetValue(), 0x01000012u);
    EXPECT_EQ(frame.Told, 1);

    TLogicID shown(0x01000034u, 0u);
    field.SetLogicID(&shown);
    field.AssignLogicID(&source, true);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seen, 0x01000012u);
    // Only valid while the owner hears of it; the shown id is the field's own copy.
    EXPECT_EQ(field.GetReceivedID()->GetValue(), 0u);
    EXPECT_NE(field.GetLogicID(), &shown);

    // Without notice and the same value nothing changes, but the frame hears of it.
    TLogicID same(0x01000034u, 0u);
    field.AssignLogicID(&same, false);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(field.GetReceivedID()->GetValue(), 0u);
    EXPECT_EQ(frame.Told, 3);
}

TEST(LinkFields, PotAssignmentRaisesEvenOnTheEmptyID) {
    QWidget host;
    TVAQPotLink field(&host);
    int raised = 0;
    uint32_t seen = 0;
    field.OnIDChange = [&](TVAQPotLink* Sender) {
        ++raised;
        seen = Sender->GetReceivedID()->GetValue();
    };
    TPotID source(0x02000005u);
    field.AssignPotID(&source, true);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seen, 0x02000005u);
    EXPECT_EQ(field.GetReceivedID()->GetValue(), 0u);

    // Without notice and the same value: nothing.
    TPotID empty(0u);
    field.AssignPotID(&empty, false);
    EXPECT_EQ(raised, 1);
}

TEST(LinkFields, PotFieldShowsAPotWithoutProviderAsUnassigned) {
    QWidget host;
    TVAQPotLink field(&host);
    TPotID orphan(0x07001234u); // no project, so no provider answers for it
    field.SetPotID(&orphan);
    EXPECT_EQ(field.GetPotID()->GetValue(), 0u);
    EXPECT_EQ(field.text(), QStringLiteral("(not assigned)"));
    EXPECT_EQ(orphan.GetValue(), 0x07001234u);
}

TEST(LinkFields, DragsOfAnythingButOneMatchingIDAreRefused) {
    QWidget host;
    TVAQLogicLink logic(&host);
    TVAQPotLink pot(&host);
    TVAQAudioLink audio(&host);
    TLogicID logicA(0x01000012u, 0u);
    TLogicID logicB(0x01000013u, 0u);
    TPotID potID(0x02000005u);
    TAudioID audioID(0x03000001u, 0u);

    struct TCase {
        const char* Name;
        std::vector<Bo_ns::IVAQEditObject*> Sources;
        bool Logic, Pot, Audio;
    };
    const TCase cases[] = {
        {"none", {}, false, false, false},
        {"two logic ids", {&logicA, &logicB}, false, false, false},
        {"a pot id", {&potID}, false, false, false},
        {"an audio id", {&audioID}, false, false, true},
        {"one thousand audio ids", std::vector<Bo_ns::IVAQEditObject*>(1000, &audioID), false, false, false},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        EC_ns::TVAQEditCtrlDragObject drag(nullptr, nullptr);
        for (Bo_ns::IVAQEditObject* source : test.Sources)
            drag.AddDragSrcObj(source);
        bool accept = true;
        logic.DragOver(ControllerDrag(drag), accept);
        EXPECT_EQ(accept, test.Logic);
        accept = true;
        audio.DragOver(ControllerDrag(drag), accept);
        EXPECT_EQ(accept, test.Audio);
    }
    // Drag data of another kind or of no kind is never cast.
    int foreign = 0;
    for (int32_t kind : {int32_t(Basecontrol::dkUnitPainter), 0, 77}) {
        bool accept = true;
        logic.DragOver({kind, &foreign}, accept);
        EXPECT_FALSE(accept);
        accept = true;
        pot.DragOver({kind, &foreign}, accept);
        EXPECT_FALSE(accept);
        audio.DragDrop({kind, &foreign});
        pot.DragDrop({kind, &foreign});
        logic.DragDrop({kind, &foreign});
    }
}

TEST(LinkFields, DropsHandTheDraggedIDToTheOwner) {
    QWidget host;
    TVAQLogicLink logic(&host);
    TVAQPotLink pot(&host);
    TVAQAudioLink audio(&host);
    TLogicID shown(0x01000001u, 0u);
    logic.SetLogicID(&shown);
    uint32_t logicSeen = 0, potSeen = 0, audioSeen = 0;
    logic.OnIDChange = [&](TVAQLogicLink* Sender) { logicSeen = Sender->GetReceivedID()->GetValue(); };
    pot.OnIDChange = [&](TVAQPotLink* Sender) { potSeen = Sender->GetReceivedID()->GetValue(); };
    audio.OnIDChange = [&](TVAQAudioLink* Sender) { audioSeen = Sender->GetReceivedID()->GetValue(); };

    TLogicID logicID(0x01000012u, 0u);
    auto potID = std::make_unique<TPotID>(0x02000005u);
    TAudioID audioID(0x03000001u, 0u);
    {
        EC_ns::TVAQEditCtrlDragObject drag(nullptr, nullptr);
        drag.AddDragSrcObj(&logicID);
        logic.DragDrop(ControllerDrag(drag));
    }
    {
        // The pot drop clears the drag object's lists; the field's copy outlives the dragged id.
        EC_ns::TVAQEditCtrlDragObject drag(nullptr, nullptr);
        drag.AddDragSrcObj(potID.get());
        pot.OnIDChange = [&](TVAQPotLink* Sender) {
            potID.reset();
            potSeen = Sender->GetReceivedID()->GetValue();
        };
        pot.DragDrop(ControllerDrag(drag));
        EXPECT_EQ(drag.GetDragSrcObjs().size(), 0u);
    }
    {
        EC_ns::TVAQEditCtrlDragObject drag(nullptr, nullptr);
        drag.AddDragSrcObj(&audioID);
        audio.DragDrop(ControllerDrag(drag));
    }
    EXPECT_EQ(logicSeen, 0x01000012u);
    EXPECT_EQ(potSeen, 0x02000005u);
    EXPECT_EQ(audioSeen, 0x03000001u);
}

} // namespace linkfieldtests
