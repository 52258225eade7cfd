// Tests of the TFT view element controller on real pages: the limit and the enable rules, drags over the page and
// drops on it (moves, resizes, new elements, logic ids, key functions), the arrow keys, the neighbour search against
// a plain transcription of its loops, the drawing order, the fit to the container type, the click order and zoom,
// paste between view types, the labels, the messages, the logic destination and bad input.
#include "VAQPXData/Project/tests/TFT/TFTControlTestSupport.h"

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

using namespace tfttest;
using EC_ns::TVAQEditCtrlDragObject;
using EC_ns::TVAQTFTCtrlDragObject;
using Platform::TPoint;
using Platform::TRect;
using Pxd_ns::TEditControllerTFTViewElems;

// The element types of the test definitions, labels with a logic id, and a type 30 whose geometry does not
// rebuild the page's hit map on every change (for pages built in bulk).
constexpr uint16_t BulkType = 30;
vaqtest::THWDefinitions ElemsHardware() {
    vaqtest::THWDefinitions Files = TFTControlHardware(true);
    std::string& Classes = Files["classes.xml"];
    const std::string Label = "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/>";
    Classes.replace(Classes.find(Label), Label.size(), Label + "<PROPERTY name=\"logic1\" type=\"UINT\" Value=\"0\"/>");
    std::string Bulk = "<XMLCLASS classname=\"TFT_ELEMENT_TYPE.Bulk\"><SUBBLOCK ID=\"1\" name=\"Values\">"
                       "<PROPERTY name=\"ElemType\" type=\"PX5_TFT_CONTROLTYPE\" Value=\"30\"/>";
    for (const char* Name : {"Left", "Top", "Width", "Height"})
        Bulk += std::string("<PROPERTY name=\"") + Name + "\" type=\"UINT\" Value=\"0\"/>";
    Classes.insert(Classes.rfind("</HARDWARE>"), Bulk + "</SUBBLOCK></XMLCLASS>");
    std::string& Lists = Files["lists.xml"];
    Lists.insert(Lists.rfind("</defines>"), "<DEFINE type=\"TFT_ELEMENT_TYPE\" Name=\"Bulk\" Value=\"30\"/>"
                                            "<DEFINE type=\"TFT_ELEMENT_TYPES\" Name=\"TFT_ELEMENT_TYPE.Bulk\" "
                                            "Value=\"30\"/>");
    return Files;
}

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

class TFTElems : public TFTControlTest {
protected:
    void SetUp() override {
        WithRoles = true;
        PreviousFactory = SetXMLDefinedFactory(&MakeVAQXMLDefined);
        DeviceTest::SetUp();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        Table.Values[u"RESOURCE.MAX_TFT_ELEMS"] = 10;
        GetClassBroker()->Unregister(FindPXClassID("TTFTControl"));
        GetClassBroker()->Register(FindPXClassID("TTFTControl"), &TTFTControl::Create, "Pxd_ns::TTFTControl");
        Hwinfo_ns::RegisterHWInfoTypes();
        if (!GetClassBroker()->IsRegistered(&ClassID_TBVarString2)) {
            GetClassBroker()->Register(&ClassID_TBVarString2, &TBVarString2::Create, "Bo_ns::TBVarString2",
                                       &TBVarString2::TypeHook);
            OwnStrings = true;
        }
        if (!GetClassBroker()->IsRegistered(&ClassID_TItemIDProvider)) {
            RegisterItemIDProviderClass(*GetClassBroker());
            OwnProviderClass = true;
        }
        ASSERT_TRUE(Hardware->Import(ElemsHardware()));
        SetHWDBPort(GetProcessHWDBPort());
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Root->UpdateGlobalIDProviders();
        Console = AddDevice(13, 5);
        if (Console->GetTFTSchemeObject() == nullptr)
            Console->CreateConsoleChildren();
        Scheme = dynamic_cast<TTFTScheme*>(Console->GetTFTSchemeObject());
        ASSERT_NE(Scheme, nullptr);
        App = std::make_unique<ectest::TAppDouble>();
        Page = &AddView(u"P1");
        Ctl = MakeController(*Page);
    }
    void TearDown() override {
        if (auto* Clipboard = EC_ns::GetEditClipboard(false))
            Clipboard->Clear();
        Others.clear();
        Ctl.reset();
        App.reset();
        EC_ns::UnregisterVisualizerCreator(typeid(TPageControl));
        TFTControlTest::TearDown();
        SetXMLDefinedFactory(PreviousFactory);
        if (OwnProviderClass)
            GetClassBroker()->Unregister(&ClassID_TItemIDProvider);
    }
    std::unique_ptr<TEditControllerTFTViewElems> MakeController(TTFTView& View) {
        auto Made = std::make_unique<TEditControllerTFTViewElems>(nullptr, nullptr);
        Made->Initialize();
        Made->SetEditMode(EC_ns::cmEdit);
        Made->SetContext(View.GetObject()->AsBlockObject());
        return Made;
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
    TTFTControl& Add(uint16_t Type, TRect Rect, TTFTView* View = nullptr) {
        TTFTView& On = View != nullptr ? *View : *Page;
        TTFTControl& Made = AddControl(On, Type, Rect, On.GetControls()->Size() + 1);
        (View != nullptr ? *View : *Page).RebuildHitMap();
        Ctl->UpdateObjectsList();
        return Made;
    }
    static Bo_ns::IVAQEditObject* Edit(TTFTControl& Control) { return Control.AsEditObject(); }
    void SelectOnly(std::initializer_list<TTFTControl*> Controls) {
        Ctl->ClearSelection(false);
        std::vector<int32_t> Rows;
        for (TTFTControl* Control : Controls)
            Rows.push_back(Ctl->IndexOfObject(Edit(*Control)));
        Ctl->SetSelectionIndices(Rows, {}, true);
    }
    std::vector<TTFTControl*> Selected() {
        std::vector<TTFTControl*> Out;
        for (const Bo_ns::TListObject& Entry : Ctl->GetSelectedList())
            Out.push_back(dynamic_cast<TTFTControl*>(EC_ns::TVAQEditControllerBase::ToBlockObject(&Entry)));
        return Out;
    }
    // A drag of the page's own controls, grabbed on the first at the offset.
    std::unique_ptr<TVAQTFTCtrlDragObject> PageDrag(int32_t Kind, std::initializer_list<TTFTControl*> Controls,
                                                    TPoint Grab = {}) {
        auto Drag = std::make_unique<TVAQTFTCtrlDragObject>(nullptr, nullptr);
        Drag->DragKind = Kind;
        Drag->DragControl = *Controls.begin();
        Drag->DragOffset = Grab;
        for (TTFTControl* Control : Controls)
            Drag->GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(Control)));
        return Drag;
    }
    static void DragTo(TVAQEditCtrlDragObject& Drag, int32_t X, int32_t Y) {
        Drag.DropX = X;
        Drag.DropY = Y;
    }
    size_t Steps() {
        std::vector<Bo_ns::TUndoHistoryLine> Lines;
        Root->GetUndoManager()->ListHistory(Lines, 0);
        return Lines.size();
    }
    UnicodeString LastStep() {
        auto* Step = static_cast<Bo_ns::TUndoStep*>(Root->GetUndoManager()->GetLastStep());
        return Step != nullptr ? Step->Name : UnicodeString(u"(none)");
    }
    Bo_ns::IItemIDProvider* ElemType(uint32_t Value) {
        const unsigned Wanted = Value;
        return Root->AsIR()->FindProviderIDByType(u"PX5_TFT_CONTROLTYPE", &Wanted);
    }
    uint32_t Elements() { return Page->GetControls()->Size(); }

    TPXXMLDefinedFactory PreviousFactory = nullptr;
    bool OwnProviderClass = false;
    std::unique_ptr<ectest::TAppDouble> App;
    TTFTView* Page = nullptr;
    std::unique_ptr<TEditControllerTFTViewElems> Ctl;
    std::vector<std::unique_ptr<TEditControllerTFTViewElems>> Others;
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
    auto Drag = PageDrag(EC_ns::tdkMove, {&B, &A}, {5, 5});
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

} // namespace

} // namespace tftviewelemstests
