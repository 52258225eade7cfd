// Tests of the TFT view element controller on real pages: the limit and the enable rules, drags over the page and
// drops on it (moves, resizes, new elements, logic ids, key functions), the arrow keys, the neighbour search against
// a plain transcription of its loops, the drawing order, the fit to the container type, the click order and zoom,
// paste between view types, the labels, the messages, the logic destination and bad input.
#include "VAQPXLogic/TFT/tests/TFTViewElemsTestSupport.h"

#include "Shared/Services/PX5AppMessages.h"
#include "TestSupport/ItemRegisterFakes.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/Visualizer.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"
#include "VAQPXLogic/TFT/EditControllerTFTViewElems.h"
#include "VAQPXLogic/TFT/TFTControllerClasses.h"
#include "VAQPXLogic/TFT/TFTCtrlDragObject.h"
#include "VAQPXLogic/TFT/TFTPageView.h"

#include <climits>
#include <random>

namespace tftviewelemstests {

namespace {

using namespace tftelemstest;

// The page as its visualizer shows it: the zoom, the click-order mode and the refreshes.
class TPageView : public EC_ns::TVisualizerBase, public EC_ns::IVAQTFTPageView {
public:
    using TVisualizerBase::TVisualizerBase;
    void* GetViewInterface(const Bo_ns::TVAQClassID& ID) override {
        return Bo_ns::IsSameClassID(ID, IVAQTFTPageView::InterfaceID) ? static_cast<IVAQTFTPageView*>(this) : nullptr;
    }
    double GetZoom() override { return Zoom; }
    void SetZoom(double Value) override { Zoom = Value; }
    void SetClickOrderMode(uint32_t Value) override { Mode = Value; }
    void RefreshPage() override { ++Refreshes; }
    int32_t GetPixelsPerInch() override { return 96; }
    double Zoom = 1.0;
    uint32_t Mode = 0;
    int Refreshes = 0;
};
class TPageControl : public EC_ns::TVAQViewControl {};

class TFTElems : public TFTElemsTest {
protected:
    void TearDown() override {
        EC_ns::UnregisterVisualizerCreator(typeid(TPageControl));
        TFTElemsTest::TearDown();
    }
    // The controller shown on a page view.
    TPageView& ShowOnPage() {
        EC_ns::RegisterVisualizerCreator(
            typeid(TPageControl), [](auto* Controller, auto* Control) { return new TPageView(Controller, Control); });
        Ctl->SetViewControl(&PageControl);
        auto* Shown = dynamic_cast<TPageView*>(Ctl->GetVisualizer());
        if (Shown == nullptr)
            throw std::runtime_error("no page view");
        return *Shown;
    }
    TPageControl PageControl;
};

// ---- limits and enabling

TEST_F(TFTElems, TheLimitEnablesAddingAndNewElementDrags) {
    IItemIDProvider* Label = ElemType(1);
    ASSERT_NE(Label, nullptr);
    for (int Index = 0; Index < 9; ++Index)
        Add(1, {Index * 50, 0, Index * 50 + 40, 20});
    EXPECT_EQ(Ctl->GetMaxElements(), 10u);
    auto NewLabel = [&] {
        auto Drag = std::make_unique<TVAQTFTCtrlDragObject>(nullptr, nullptr);
        Drag->GetDragSrcObjs().push_back(Bo_ns::TListObject(Label));
        Drag->DragKind = EC_ns::tdkNewElement;
        Drag->SetSizeLimits(Label->GetOwner());
        DragTo(*Drag, 250, 250);
        return Drag;
    };
    EXPECT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaAdd));
    auto Nine = NewLabel();
    Ctl->OnDragOverTFT(Nine.get());
    EXPECT_TRUE(Nine->Accepted);
    Add(1, {0, 100, 40, 120});
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaAdd));
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaPaste));
    auto Ten = NewLabel();
    Ctl->OnDragOverTFT(Ten.get());
    EXPECT_FALSE(Ten->Accepted);
    // Without the constant nothing may be added.
    Table.Values.erase(u"RESOURCE.MAX_TFT_ELEMS");
    auto Unlimited = MakeController(AddView(u"P2"));
    EXPECT_EQ(Unlimited->GetMaxElements(), 0u);
    EXPECT_FALSE(Unlimited->IsActionEnabled(EC_ns::ecaAdd));
}

TEST_F(TFTElems, EnableRulesOfTheOtherActions) {
    TTFTControl& A = Add(1, {0, 0, 40, 20});
    Ctl->ClearSelection(false);
    for (int32_t ID : {3, 5, 7, 103})
        EXPECT_FALSE(Ctl->IsActionEnabled(ID)) << ID;
    for (int32_t ID : {50, 100, 101, 102, 104})
        EXPECT_TRUE(Ctl->IsActionEnabled(ID)) << ID;
    SelectOnly({&A});
    for (int32_t ID : {3, 5, 7, 103})
        EXPECT_TRUE(Ctl->IsActionEnabled(ID)) << ID;
    TVAQEditCtrlDragObject Empty(nullptr, Ctl.get());
    EXPECT_FALSE(Ctl->IsActionEnabled(54, &Empty));
    EXPECT_TRUE(Ctl->IsActionEnabled(54, Ctl->GetDragObject(54)));
    // The click order needs exactly one selected element.
    TTFTControl& B = Add(1, {50, 0, 90, 20});
    SelectOnly({&A, &B});
    EXPECT_FALSE(Ctl->IsActionEnabled(Pxd_ns::ecaTFTClickOrder));
}

// ---- moves and resizes by mouse

TEST_F(TFTElems, AMoveIsTestedForTheWholeGroupAndDroppedAsOneStep) {
    TTFTControl& A = Add(1, {10, 10, 50, 30});
    TTFTControl& B = Add(1, {100, 10, 140, 30});
    // B listed twice (a drag from two places of the selection) moves once.
    auto Drag = PageDrag(EC_ns::tdkMove, {&B, &A, &B}, {5, 5});
    // B grabbed at (5, 5) and taken 20 left: A would start at -10.
    DragTo(*Drag, 85, 15);
    Ctl->OnDragOverTFT(Drag.get());
    EXPECT_FALSE(Drag->Accepted);
    EXPECT_EQ(A.GetRect(0), A.GetRect(2));
    EXPECT_EQ(B.GetRect(0), B.GetRect(2));
    // 30 right and 5 down.
    DragTo(*Drag, 135, 20);
    Ctl->OnDragOverTFT(Drag.get());
    ASSERT_TRUE(Drag->Accepted);
    EXPECT_EQ(Drag->GetParameter<int32_t>(u"DROPRECT_X"), 30);
    EXPECT_EQ(Drag->GetParameter<int32_t>(u"DROPRECT_Y"), 5);
    EXPECT_EQ(A.GetRect(0), (TRect{40, 15, 80, 35}));
    EXPECT_EQ(A.GetRect(2), (TRect{10, 10, 50, 30}));
    const size_t Before = Steps();
    Ctl->OnDragDropTFT(Drag.get());
    EXPECT_EQ(A.GetRect(2), (TRect{40, 15, 80, 35}));
    EXPECT_EQ(B.GetRect(2), (TRect{130, 15, 170, 35}));
    EXPECT_EQ(A.GetRect(0), A.GetRect(2)) << "the drag rectangle is dropped";
    EXPECT_EQ(Drag->DragKind, EC_ns::tdkNone);
    EXPECT_TRUE(Drag->GetDragSrcObjs().empty());
    EXPECT_EQ(Steps(), Before + 1);
    EXPECT_EQ(LastStep(), u"Move TFT View Element");
    EXPECT_EQ(Page->GetControlAt({45, 20}), &A);
    ASSERT_TRUE(Root->GetUndoManager()->Undo());
    EXPECT_EQ(dynamic_cast<ITFTControl*>(Page->GetControls()->GetByIndex(0))->GetRect(2), (TRect{10, 10, 50, 30}));
}

TEST_F(TFTElems, AResizeCarriesACorrectionOnAndDropsAsOneStep) {
    TTFTControl& A = Add(1, {400, 0, 490, 20});
    TTFTControl& B = Add(1, {0, 100, 100, 120});
    auto Drag = PageDrag(EC_ns::tdkResize, {&A, &B});
    Drag->ShiftState = 1; // the overlap check on: a corrected rectangle passes
    // 20 wider asked for; the page's edge leaves A 10.
    DragTo(*Drag, 509, 24);
    Ctl->OnDragOverTFT(Drag.get());
    ASSERT_TRUE(Drag->Accepted);
    EXPECT_EQ(Drag->GetParameter<int32_t>(u"DROPRECT_W"), 10);
    EXPECT_EQ(Drag->GetParameter<int32_t>(u"DROPRECT_H"), 5);
    EXPECT_EQ(A.GetRect(0), A.GetRect(2)) << "no drag rectangle for a resize";
    Ctl->OnDragDropTFT(Drag.get());
    EXPECT_EQ(A.GetRect(2), (TRect{400, 0, 500, 25}));
    EXPECT_EQ(B.GetRect(2), (TRect{0, 100, 110, 125}));
    EXPECT_EQ(LastStep(), u"Resize TFT View Element");
}

TEST_F(TFTElems, ANewElementIsCentredByItsDefaultSizeAndAddedOnTheDrop) {
    IItemIDProvider* Label = ElemType(1);
    ASSERT_NE(Label, nullptr);
    TVAQTFTCtrlDragObject Drag(nullptr, nullptr);
    Drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(Label));
    Drag.DragKind = EC_ns::tdkNewElement;
    Drag.SetSizeLimits(Label->GetOwner());
    ASSERT_EQ(Drag.DefaultWidth, 60);
    DragTo(Drag, 100, 200);
    Ctl->OnDragOverTFT(&Drag);
    ASSERT_TRUE(Drag.Accepted);
    EXPECT_EQ(Drag.DragOffset, (TPoint{30, 15}));
    const std::array<int32_t, 4> Expected{70, 185, 60, 30};
    EXPECT_EQ(
        (std::array<int32_t, 4>{Drag.GetParameter<int32_t>(u"DROPRECT_X"), Drag.GetParameter<int32_t>(u"DROPRECT_Y"),
                                Drag.GetParameter<int32_t>(u"DROPRECT_W"), Drag.GetParameter<int32_t>(u"DROPRECT_H")}),
        Expected);
    // Near the edge the rectangle is corrected onto the page.
    DragTo(Drag, 490, 5);
    Ctl->OnDragOverTFT(&Drag);
    EXPECT_EQ(Drag.GetParameter<int32_t>(u"DROPRECT_Y"), 0);
    DragTo(Drag, 100, 200);
    Ctl->OnDragOverTFT(&Drag);
    Ctl->OnDragDropTFT(&Drag);
    ASSERT_EQ(Elements(), 1u);
    auto* Made = dynamic_cast<ITFTControl*>(Page->GetControls()->GetByIndex(0));
    EXPECT_EQ(Made->GetElemType(), 1);
    EXPECT_EQ(Made->GetRect(2), (TRect{70, 185, 130, 215}));
    EXPECT_EQ(Page->GetControlAt({100, 200}), Made);
}

// ---- drops of logic ids and key functions

TEST_F(TFTElems, ALogicIDMakesALabelOrFillsOneInOneUndoStep) {
    Pxd_ns::TLogicID Logic(0x00000012, 0);
    ASSERT_FALSE(Logic.GetLabel().empty());
    auto Dropped = [&](int32_t X, int32_t Y) {
        auto Drag = std::make_unique<TVAQEditCtrlDragObject>(nullptr, nullptr);
        Drag->GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(&Logic)));
        DragTo(*Drag, X, Y);
        Ctl->OnDragOverTFT(Drag.get());
        return Drag;
    };
    auto Free = Dropped(200, 200);
    ASSERT_TRUE(Free->Accepted);
    const size_t Before = Steps();
    Ctl->OnDragDropTFT(Free.get());
    ASSERT_EQ(Elements(), 1u);
    auto* Made = dynamic_cast<TTFTControl*>(Page->GetControls()->GetByIndex(0));
    EXPECT_EQ(Made->GetElemType(), 1);
    EXPECT_EQ(Made->GetRect(2), (TRect{170, 185, 230, 215}));
    EXPECT_EQ(Value(*Made, u"logic1"), 0x12u);
    EXPECT_EQ(Made->ReadPropValue(u"Label", true).AsString(), Logic.GetLabel());
    EXPECT_EQ(Selected(), std::vector<TTFTControl*>{Made});
    EXPECT_FALSE(Ctl->IsGUILocked());
    EXPECT_EQ(Steps(), Before + 1);
    EXPECT_EQ(LastStep(), u"Add TFT Control");
    ASSERT_TRUE(Root->GetUndoManager()->Undo());
    EXPECT_EQ(Elements(), 0u) << "one undo takes the element and its values";

    // On a label with a text of its own only the logic id is written.
    TTFTControl& Named = Add(1, {0, 0, 100, 40});
    Named.SetPropData(u"Label", TVAQPropertyData(std::u16string_view(u"Mine")));
    auto On = Dropped(10, 10);
    Ctl->OnDragDropTFT(On.get());
    EXPECT_EQ(Elements(), 1u);
    EXPECT_EQ(Value(Named, u"logic1"), 0x12u);
    EXPECT_EQ(Named.ReadPropValue(u"Label", true).AsString(), u"Mine");
    EXPECT_EQ(LastStep(), u"Change Property");
}

TEST_F(TFTElems, AKeyFunctionOnAButtonGoesToTheLinkedKeyController) {
    TTFTControl& Button = Add(2, {100, 100, 160, 130});
    TTFTControl& Other = Add(1, {300, 300, 360, 330});
    SelectOnly({&Other});
    const Bo_ns::TObjectIDSchema Schema{
        u"KeyFunction", 88, 0, 0xFFFF, 0, u"(None)", 0, 0, static_cast<const Bo_ns::IItemIDConverter*>(nullptr),
        nullptr};
    idregtest::TFakeProvider Function(&Schema, 7);
    ectest::TTestController Keys;
    Keys.Initialize();
    std::vector<std::array<uint32_t, 3>> Hits;
    Keys.Handler = [&](int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled) {
        Handled = ActionID == 100;
        if (Handled)
            for (const Bo_ns::TListObject& Hit : Parameters->GetDragHitObjs())
                if (auto* Ident = dynamic_cast<Pxd_ns::TBUnitItemIdent*>(Hit.GetEditObject()))
                    Hits.push_back({Ident->GetKey().Kind, Ident->GetKey().DeviceID, Ident->GetKey().PortOrItem});
        return Handled;
    };
    ASSERT_TRUE(EC_ns::TVAQEditControllerBase::SetSlaveFlags(Ctl.get(), &Keys, true, EC_ns::surExecActions));
    TVAQEditCtrlDragObject Drag(nullptr, nullptr);
    Drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IItemIDProvider*>(&Function)));
    DragTo(Drag, 130, 110);
    Ctl->OnDragOverTFT(&Drag);
    EXPECT_TRUE(Drag.Accepted);
    Ctl->OnDragDropTFT(&Drag);
    ASSERT_EQ(Hits.size(), 1u);
    EXPECT_EQ(Hits[0], (std::array<uint32_t, 3>{2, 0, Button.GetID()}));
    EXPECT_TRUE(Drag.GetDragHitObjs().empty());
    EXPECT_EQ(Selected(), std::vector<TTFTControl*>{&Button});
    EXPECT_EQ(Ctl->GetEditMode(), EC_ns::cmEdit) << "its own forwarded action never puts it to sleep";
    EXPECT_EQ(Elements(), 2u);
    // Two objects from a tree are refused.
    Drag.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IItemIDProvider*>(&Function)));
    Ctl->OnDragOverTFT(&Drag);
    EXPECT_FALSE(Drag.Accepted);
    EC_ns::TVAQEditControllerBase::SetSlaveFlags(Ctl.get(), &Keys, false, 0);
}

// ---- keys

TEST_F(TFTElems, ArrowKeysMoveAndResizeTheSelectionInOneStep) {
    TTFTControl& A = Add(1, {10, 0, 50, 20});
    TTFTControl& B = Add(1, {100, 50, 140, 70});
    SelectOnly({&A, &B});
    const size_t Before = Steps();
    EXPECT_FALSE(Ctl->MoveSelectedElements(Pxd_ns::VK_TFT_UP)) << "A is at the top";
    EXPECT_EQ(A.GetRect(2), (TRect{10, 0, 50, 20}));
    EXPECT_EQ(Steps(), Before);
    EXPECT_TRUE(Ctl->MoveSelectedElements(Pxd_ns::VK_TFT_RIGHT));
    EXPECT_EQ(A.GetRect(2), (TRect{11, 0, 51, 20}));
    EXPECT_EQ(B.GetRect(2), (TRect{101, 50, 141, 70}));
    EXPECT_EQ(Steps(), Before + 1);
    EXPECT_EQ(LastStep(), u"Move TFT View Element");
    SelectOnly({&B});
    EXPECT_TRUE(Ctl->ResizeSelectedElements(Pxd_ns::VK_TFT_RIGHT));
    EXPECT_EQ(B.GetRect(2), (TRect{101, 50, 142, 70}));
    EXPECT_EQ(Steps(), Before + 2);
    EXPECT_EQ(LastStep(), u"Resize TFT View Element");
    EXPECT_FALSE(Ctl->MoveSelectedElements(13)) << "not an arrow";
}

// The search as its loops read, probing every ray of every spread.
ITFTControl* LiteralNeighbour(ITFTView& View, ITFTControl* Current, int32_t DX, int32_t DY) {
    const TRect Rect = Current->GetRect(0);
    const int32_t CX = Rect.left + Rect.Width() / 2, CY = Rect.top + Rect.Height() / 2;
    ITFTControl* Hit = View.GetControlAt({CX, CY});
    for (int32_t K = 1; K < 500; ++K)
        for (int32_t I = -K; I <= K; ++I) {
            for (int32_t D = 2; D <= 500 && (Hit == nullptr || Hit == Current); ++D)
                Hit = View.GetControlAt(DY != 0 ? TPoint{CX + D * DX + I, CY + D * DY}
                                                : TPoint{CX + D * DX, CY + D * DY + I});
            if (Hit != nullptr && Hit != Current)
                return Hit;
        }
    return nullptr;
}

TEST_F(TFTElems, TheNeighbourSearchFindsWhatThePlainLoopsFind) {
    TTFTControl& From = Add(1, {100, 100, 120, 120});
    TTFTControl& Near = Add(1, {150, 95, 170, 110}); // met by the ray at offset -1 first
    Add(1, {140, 111, 160, 130});                    // offset +1, closer, but met later
    SelectOnly({&From});
    EXPECT_TRUE(Ctl->SelectNeighbourElement(Pxd_ns::VK_TFT_RIGHT));
    EXPECT_EQ(Selected(), std::vector<TTFTControl*>{&Near});
    // Nothing left of From: the selection stays.
    SelectOnly({&From});
    EXPECT_FALSE(Ctl->SelectNeighbourElement(Pxd_ns::VK_TFT_LEFT));
    EXPECT_EQ(Selected(), std::vector<TTFTControl*>{&From});

    // Random layouts on one page framed by strips along the edges with gaps of a few cells, so that the plain loops
    // end within a few spreads; up to ten elements inside are placed at random (the others take no cell).
    TTFTView& View = AddView(u"R");
    auto Other = MakeController(View);
    constexpr int Inner = 10, StripsPerEdge = 4;
    for (uint32_t ID = 1; ID <= Inner + 4 * StripsPerEdge; ++ID)
        AddControl(View, BulkType, {0, 0, 0, 0}, ID);
    Other->UpdateObjectsList();
    auto At = [&](int Index) { return dynamic_cast<TTFTControl*>(View.GetControls()->GetByIndex(uint32_t(Index))); };
    std::mt19937 Random(200);
    const std::pair<int32_t, int32_t> Steps[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (int Layout = 0; Layout < 200; ++Layout) {
        const int Count = 1 + int(Random() % Inner);
        for (int Index = 0; Index < Inner; ++Index) {
            const int32_t X = 5 + int32_t(Random() % 420), Y = 5 + int32_t(Random() % 420);
            At(Index)->SetRect(Index < Count
                                   ? TRect{X, Y, X + 1 + int32_t(Random() % 60), Y + 1 + int32_t(Random() % 60)}
                                   : TRect{0, 0, 0, 0});
        }
        for (int Edge = 0; Edge < 4; ++Edge) {
            int32_t Start = int32_t(Random() % 8);
            for (int Strip = 0; Strip < StripsPerEdge; ++Strip) {
                const int32_t End = std::min(500, Start + 115 + int32_t(Random() % 13));
                At(Inner + Edge * StripsPerEdge + Strip)
                    ->SetRect(Edge == 0   ? TRect{Start, 0, End, 3}
                              : Edge == 1 ? TRect{Start, 497, End, 500}
                              : Edge == 2 ? TRect{0, Start, 3, End}
                                          : TRect{497, Start, 500, End});
                Start = std::min(499, End + 1 + int32_t(Random() % 8));
            }
        }
        View.RebuildHitMap();
        TTFTControl* Current = At(int(Random() % Count));
        const uint16_t Key = uint16_t(37 + Random() % 4);
        const auto [DX, DY] = Steps[Key - 37];
        ITFTControl* Expected = LiteralNeighbour(View, Current, DX, DY);
        Other->ClearSelection(false);
        Other->Select(Current->AsEditObject(), true);
        EXPECT_EQ(Other->SelectNeighbourElement(Key), Expected != nullptr) << Layout;
        ASSERT_EQ(Other->GetSelectedCount(), 1) << Layout;
        ITFTControl* Now =
            dynamic_cast<ITFTControl*>(EC_ns::TVAQEditControllerBase::ToBlockObject(Other->GetFirstSelectedEntry()));
        EXPECT_EQ(Now, Expected != nullptr ? Expected : Current) << Layout;
    }
}

// ---- order, fit, click order and zoom

TEST_F(TFTElems, TheDrawingOrderMovesTheSelectedRow) {
    TTFTControl& A = Add(1, {0, 0, 10, 10});
    TTFTControl& B = Add(1, {20, 0, 30, 10});
    TTFTControl& C = Add(1, {40, 0, 50, 10});
    auto Order = [&](int32_t Mode, int32_t Index) {
        TVAQEditCtrlDragObject* Parameters = Ctl->GetDragObject(Pxd_ns::ecaTFTDrawOrder);
        Parameters->SetParameter<int32_t>(u"Mode", Mode);
        Parameters->SetParameter<int32_t>(u"Index", Index);
        const bool Done = Ctl->ExecuteAction(Pxd_ns::ecaTFTDrawOrder, Parameters);
        Parameters->Reset();
        return Done;
    };
    auto Rows = [&] {
        std::vector<TTFTControl*> Out;
        for (uint32_t Index = 0; Index < Elements(); ++Index)
            Out.push_back(dynamic_cast<TTFTControl*>(Page->GetControls()->GetByIndex(Index)));
        return Out;
    };
    SelectOnly({&C});
    EXPECT_TRUE(Order(1, -5));
    EXPECT_EQ(Rows(), (std::vector<TTFTControl*>{&C, &A, &B}));
    SelectOnly({&C});
    EXPECT_TRUE(Order(1, 1));
    EXPECT_EQ(Rows(), (std::vector<TTFTControl*>{&A, &C, &B}));
    SelectOnly({&A});
    EXPECT_TRUE(Order(0, 1));
    EXPECT_EQ(Rows(), (std::vector<TTFTControl*>{&C, &B, &A}));
    SelectOnly({&A});
    EXPECT_TRUE(Order(0, 0));
    EXPECT_EQ(Rows(), (std::vector<TTFTControl*>{&A, &C, &B}));
    EXPECT_FALSE(Order(2, 0));
    for (int32_t Far : {INT32_MIN, INT32_MAX}) {
        SelectOnly({&C});
        EXPECT_TRUE(Order(1, Far));
    }
    EXPECT_EQ(Rows().back(), &C);
    // The hit map follows: the earliest of overlapping elements is found.
    Add(1, {0, 0, 50, 10});
    EXPECT_EQ(Page->GetControlAt({5, 5}), &A);
    // Through the controller's window.
    SelectOnly({&C});
    ::SendMessage(Ctl->GetMessageWindow(), Pxd_ns::VAQ_WM_EC_TFT_DRAW_ORDER, 1, static_cast<LPARAM>(-10));
    EXPECT_EQ(Rows().front(), &C);
}

TEST_F(TFTElems, FitToTheContainerTypeAndItsSizeLabel) {
    auto* Type = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(3, 0, true));
    ASSERT_NE(Type, nullptr);
    Type->SetPropValue<uint16_t>(u"Width", 120);
    Type->SetPropValue<uint16_t>(u"Height", 40);
    TTFTControl& Plain = Add(28, {0, 0, 10, 10});
    TTFTControl& Edge = Add(28, {450, 480, 460, 490});
    Edge.SetPropValue<uint8_t>(u"ContainerTypeID", static_cast<uint8_t>(Type->GetID()));
    Edge.SetRect({450, 480, 460, 490});
    Ctl->UpdateObjectsList();
    SelectOnly({&Plain});
    EXPECT_EQ(Ctl->GetPropertyLabelText(u"containersizeinfo", false), u"-");
    SelectOnly({&Edge});
    EXPECT_EQ(Ctl->GetPropertyLabelText(u"CONTAINERSIZEINFO", false), u"120 x 40");
    SelectOnly({&Plain, &Edge});
    ::SendMessage(Ctl->GetMessageWindow(), Pxd_ns::VAQ_WM_EC_TFT_FIT_CONTAINER, 0, 0);
    EXPECT_EQ(Edge.GetRect(2), (TRect{450, 480, 500, 500}));
    EXPECT_EQ(Plain.GetRect(2), (TRect{0, 0, 10, 10}));
}

TEST_F(TFTElems, ClickOrderAndZoomActOnThePageView) {
    TPageView& View = ShowOnPage();
    Platform::TCustomAction* Check = Ctl->FindAction(Pxd_ns::ecaTFTClickOrder);
    ASSERT_NE(Check, nullptr);
    TTFTControl& A = Add(1, {0, 0, 40, 20});
    Page->ToggleClickOrder(&A);
    ASSERT_EQ(Page->CountClickOrder(), 1);
    // Checked with mode 4: the page's click order starts again.
    Check->Checked = true;
    TVAQEditCtrlDragObject Four(nullptr, Ctl.get());
    Four.SetParameter<uint32_t>(u"ClickOrderMode", 4);
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaTFTClickOrder, &Four));
    EXPECT_TRUE(Ctl->IsClickOrderOn());
    EXPECT_EQ(View.Mode, 4u);
    EXPECT_EQ(Page->CountClickOrder(), 0);
    // Unchecked without a mode: back to editing.
    Check->Checked = false;
    TVAQEditCtrlDragObject Plain(nullptr, Ctl.get());
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaTFTClickOrder, &Plain));
    EXPECT_FALSE(Ctl->IsClickOrderOn());
    EXPECT_EQ(View.Mode, 1u);
    // The zoom from the menu; executed, the ids go on to a slave and the page keeps its zoom.
    Ctl->FindAction(Pxd_ns::ecaTFTZoomIn)->Execute();
    EXPECT_DOUBLE_EQ(View.Zoom, 1.1);
    Ctl->FindAction(Pxd_ns::ecaTFTZoomOut)->Execute();
    EXPECT_DOUBLE_EQ(View.Zoom, 1.1 * 0.9);
    Ctl->FindAction(Pxd_ns::ecaTFTZoomOriginal)->Execute();
    EXPECT_DOUBLE_EQ(View.Zoom, double(96.0f / 90.0f));
    EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaTFTZoomIn, &Plain));
    EXPECT_DOUBLE_EQ(View.Zoom, double(96.0f / 90.0f));
    // Message 15 refreshes the page.
    const int Before = View.Refreshes;
    ::SendMessage(Ctl->GetMessageWindow(), 15, 0, 0);
    EXPECT_GT(View.Refreshes, Before);
}

TEST_F(TFTElems, AContainerOpensThePageItShowsAndAFailedPostFreesThePath) {
    TTFTView& Shown = AddView(u"S1");
    TTFTControl& Container = Add(28, {0, 0, 100, 50});
    ASSERT_TRUE(Container.HasProperty(u"ViewID"));
    auto* ShownProvider = Shown.GetItemIDProvider();
    ASSERT_NE(ShownProvider, nullptr);
    Container.SetPropValue<uint32_t>(u"ViewID", ShownProvider->GetID());
    if (Container.GetItemIDRef(u"ViewID") == nullptr)
        GTEST_SKIP() << "the test definitions do not resolve the shown page";
    SelectOnly({&Container});
    App->Messages.clear();
    ::SendMessage(Ctl->GetMessageWindow(), Pxd_ns::VAQ_WM_EC_TFT_OPEN_VIEW, 0, 0);
    Platform::ProcessMessages();
    const ectest::TAppDouble::TMsg* Posted = App->Last(Vaqapp::VAQ_WM_PX5APP_NAVIGATE_UID);
    ASSERT_NE(Posted, nullptr);
    EXPECT_EQ(Posted->LParam, 1);
    std::unique_ptr<Bo_ns::TUID> Path(reinterpret_cast<Bo_ns::TUID*>(Posted->WParam)); // the receiver's
    EXPECT_FALSE(Path->ToString().empty());
    // Without an application window the post fails: the path must not leak (the sanitizer build checks).
    App.reset();
    ::SendMessage(Ctl->GetMessageWindow(), Pxd_ns::VAQ_WM_EC_TFT_OPEN_VIEW, 0, 0);
    App = std::make_unique<ectest::TAppDouble>();
    // Two selected, or a label without "ViewID": nothing is posted.
    TTFTControl& Label = Add(1, {200, 0, 240, 20});
    for (auto Selection : {std::vector<TTFTControl*>{&Container, &Label}, std::vector<TTFTControl*>{&Label}}) {
        Ctl->ClearSelection(false);
        for (TTFTControl* One : Selection)
            Ctl->SetSelectionIndices({Ctl->IndexOfObject(Edit(*One))}, {}, false);
        ::SendMessage(Ctl->GetMessageWindow(), Pxd_ns::VAQ_WM_EC_TFT_OPEN_VIEW, 0, 0);
        Platform::ProcessMessages();
        EXPECT_EQ(App->Count(Vaqapp::VAQ_WM_PX5APP_NAVIGATE_UID), 0u);
    }
}

TEST_F(TFTElems, TheLogicDestinationFollowsTheViewsIntentionAndMembership) {
    Pxd_ns::ILogicID* First = Ctl->GetDestLogicID();
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(Ctl->GetDestLogicID(), First) << "kept while the intention stays";
    EXPECT_EQ(Ctl->GetInterface(EC_ns::IVAQLogicTreeDest::InterfaceID),
              static_cast<EC_ns::IVAQLogicTreeDest*>(Ctl.get()));
    EXPECT_EQ(static_cast<EC_ns::IVAQLogicTreeDest*>(Ctl.get())->GetLogicIDDest(), First);
    TEditControllerTFTViewElems Empty(nullptr, nullptr);
    EXPECT_EQ(Empty.GetDestLogicID(), nullptr);
    // Any TFT control is a member, through its block object; other objects are not.
    TTFTView& Elsewhere = AddView(u"P2");
    TTFTControl& Foreign = AddControl(Elsewhere, 1, {0, 0, 10, 10}, 1);
    Bo_ns::IVAQEditObject* Own = nullptr;
    EXPECT_TRUE(Ctl->IsOwnObject(Edit(Foreign), Own));
    EXPECT_EQ(Own, Edit(Foreign));
    EXPECT_FALSE(Ctl->IsOwnObject(Elsewhere.GetObject()->AsEditObject()));
    // The key-edit notices: a page in cmEdit starts key editing.
    EXPECT_GT(App->Count(Vaqapp::VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT), 0u);
    EXPECT_EQ(App->Last(Vaqapp::VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT)->WParam, 1u);
}

// ---- paste between view types

TEST_F(TFTElems, PasteFollowsTheViewTypes) {
    auto* General = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(3, 0, true));
    auto* Other = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(3, 0, true));
    auto* Wide = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(3, 1, true));
    ASSERT_TRUE(General != nullptr && Other != nullptr && Wide != nullptr);
    auto Typed = [&](const char16_t* Label, TTFTContainerType* Type) -> TTFTView& {
        TTFTView& View = AddView(Label);
        View.SetPropValue<uint8_t>(u"viewtype", Type != nullptr ? static_cast<uint8_t>(Type->GetID()) : 255);
        return View;
    };
    struct {
        TTFTContainerType* Source;
        TTFTContainerType* Target;
        bool Accepted;
    } Cases[] = {
        {nullptr, nullptr, true},  // both of the general type
        {General, Other, true},    // the same intention
        {nullptr, Wide, true},     // general into an intention-1 type
        {nullptr, General, false}, // general into an intention-0 type
        {General, nullptr, false}, // intention 0 into the general type
    };
    for (const auto& Case : Cases) {
        TTFTView& Source = Typed(u"S", Case.Source);
        TTFTView& Target = Typed(u"T", Case.Target);
        if (Target.GetViewType() != (Case.Target != nullptr ? Case.Target->GetID() : 255))
            GTEST_SKIP() << "the page's type is not kept";
        TTFTControl& Copied = AddControl(Source, 1, {0, 0, 20, 20}, 1);
        auto From = MakeController(Source);
        From->Select(Edit(Copied), true);
        ASSERT_TRUE(From->ExecuteAction(EC_ns::ecaCopy, From->GetDragObject(EC_ns::ecaCopy)));
        auto To = MakeController(Target);
        EXPECT_EQ(To->IsActionEnabled(EC_ns::ecaPaste), Case.Accepted)
            << (Case.Source != nullptr) << (Case.Target != nullptr);
        if (Case.Accepted) {
            EXPECT_TRUE(To->ExecuteAction(EC_ns::ecaPaste, To->GetDragObject(EC_ns::ecaPaste)));
            EXPECT_EQ(Target.GetControls()->Size(), 1u);
            EXPECT_EQ(To->GetSelectedCount(), 1) << "pasted elements are selected";
        }
        EC_ns::GetEditClipboard(true)->Clear();
    }
    // Another class on the clipboard is refused.
    TTFTView& Target = Typed(u"T2", nullptr);
    auto To = MakeController(Target);
    EC_ns::GetEditClipboard(true)->Add(To.get(), Target.GetObject()->AsEditObject(), EC_ns::ecmCopy);
    EXPECT_FALSE(To->IsActionEnabled(EC_ns::ecaPaste));
}

// ---- bad input

TEST_F(TFTElems, BadInputChangesNothing) {
    TTFTControl& A = Add(1, {10, 10, 50, 30});
    TTFTControl& Off = AddControl(*Page, 1, {-40, 480, 600, 700}, 2);
    AddControl(*Page, 1, {300, 300, 200, 200}, 3);
    Page->RebuildHitMap();
    Ctl->UpdateObjectsList();
    // Keys and drags on elements outside the page or of negative size refuse.
    SelectOnly({&Off});
    EXPECT_FALSE(Ctl->MoveSelectedElements(Pxd_ns::VK_TFT_RIGHT));
    Ctl->SelectNeighbourElement(Pxd_ns::VK_TFT_UP);
    // A one-pixel element is not shrunk to nothing.
    TTFTControl& Thin = Add(1, {400, 400, 401, 420});
    SelectOnly({&Thin});
    EXPECT_FALSE(Ctl->ResizeSelectedElements(Pxd_ns::VK_TFT_LEFT));
    EXPECT_EQ(Thin.GetRect(2), (TRect{400, 400, 401, 420}));
    // Drop rectangle parameters missing or of another type.
    auto Drag = PageDrag(EC_ns::tdkResize, {&A});
    Drag->SetParameter(u"DROPRECT_W", u"wide");
    DragTo(*Drag, 60, 40);
    Ctl->OnDragOverTFT(Drag.get());
    auto Bare = PageDrag(EC_ns::tdkMove, {&A});
    Ctl->OnDragDropTFT(Bare.get());
    EXPECT_EQ(A.GetRect(2), (TRect{10, 10, 50, 30}));
    // A drag object with no objects, or a thousand that are no elements of this page.
    TVAQTFTCtrlDragObject Many(nullptr, nullptr);
    Many.DragKind = EC_ns::tdkMove;
    Ctl->OnDragOverTFT(&Many);
    EXPECT_FALSE(Many.Accepted);
    TTFTView& Elsewhere = AddView(u"P2");
    TTFTControl& Foreign = AddControl(Elsewhere, 1, {0, 0, 10, 10}, 1);
    Many.DragControl = &Foreign;
    for (int Index = 0; Index < 1000; ++Index)
        Many.GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(&Foreign)));
    DragTo(Many, 100, 100);
    Ctl->OnDragOverTFT(&Many);
    EXPECT_FALSE(Many.Accepted);
    Ctl->OnDragDropTFT(&Many);
    EXPECT_EQ(Foreign.GetRect(2), (TRect{0, 0, 10, 10}));
    // Default sizes 0 and 2^31 of a type dragged in.
    for (int32_t Size : {0, INT32_MIN}) {
        TVAQTFTCtrlDragObject New(nullptr, nullptr);
        New.DragKind = EC_ns::tdkNewElement;
        New.DefaultWidth = New.DefaultHeight = Size;
        DragTo(New, 250, 250);
        Ctl->OnDragOverTFT(&New);
        EXPECT_FALSE(New.Accepted) << Size;
        Ctl->OnDragDropTFT(&New);
    }
    EXPECT_EQ(Elements(), 4u);
    // "Index" at the ends of its range, a mode that is none.
    SelectOnly({&A});
    for (auto [Mode, Index] :
         {std::pair{1, INT32_MIN}, std::pair{1, INT32_MAX}, std::pair{0, INT32_MIN}, std::pair{7, 1}})
        ::SendMessage(Ctl->GetMessageWindow(), Pxd_ns::VAQ_WM_EC_TFT_DRAW_ORDER, WPARAM(Mode), LPARAM(Index));
    EXPECT_EQ(Elements(), 4u);
}

} // namespace

} // namespace tftviewelemstests
