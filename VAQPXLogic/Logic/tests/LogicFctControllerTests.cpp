// Tests of the logic-function list controller: the factory's kind, context and texts, the limit and free logic
// addresses, moves by drag and the destination it offers the logic-sources window.
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXLogic/Logic/tests/LogicFctTestSupport.h"

namespace logicfctcontrollertests {

using namespace logicfcttest;

namespace {

// Opens the context check to the tests.
class TOpenLogicFct : public TEditControllerLogicFct {
public:
    TOpenLogicFct() : TEditControllerLogicFct(nullptr, nullptr) {}
    using TEditControllerLogicFct::CheckContext;
};

} // namespace

// Both kinds come from the program's factory; the list offers the standard edit actions in their order.
TEST_F(LogicFctTest, TheFactoryMakesBothKindsAndTheListOffersTheStandardActions) {
    TPXCtrlFactory& Factory = TPXCtrlFactory::Instance();
    for (uint32_t Kind : {0x0112001Au, 0x0112001Bu}) {
        std::unique_ptr<EC_ns::IVAQEditController> Made(Factory.Create(nullptr, Kind, nullptr));
        ASSERT_NE(Made, nullptr) << Kind;
        EXPECT_EQ(Made->GetKind(), Kind);
    }
    const std::pair<int32_t, const char16_t*> Rows[] = {{1, u"ECA_ADD"}, {7, u"ECA_DEL"},  {0, u"ECA_DUMMMY"},
                                                        {5, u"ECA_CUT"}, {3, u"ECA_COPY"}, {4, u"ECA_PASTE"}};
    Platform::TActionList& Actions = List->GetActionList();
    ASSERT_EQ(Actions.Count(), std::size(Rows));
    for (size_t I = 0; I < std::size(Rows); ++I) {
        EXPECT_EQ(Actions.At(I)->Tag, Rows[I].first) << I;
        EXPECT_EQ(Actions.At(I)->Name, Rows[I].second) << I;
    }
    EXPECT_EQ(List->GetElementName(), u"Logic Function");
}

// A function stands for its vector; an output function, null and a vector that no logic container holds are
// refused, and the old context stays.
TEST_F(LogicFctTest, OnlyAFunctionVectorUnderALogicContainerIsTaken) {
    ListFunctions(2);
    TOpenLogicFct Open;
    Open.SetEditMode(EC_ns::cmEdit);
    ASSERT_NE(Console->GetDeviceAudio(), nullptr);
    IBOBaseVector* Outputs = Console->GetDeviceAudio()->GetOutputFcts();
    ASSERT_NE(Outputs, nullptr);
    Fill(*Outputs, 1, u"Out");
    ectest::TProjectRoot Foreign;
    struct TCase {
        IBlockObject* Offered;
        bool Taken;
        IBlockObject* Becomes;
    };
    IBlockObject* Vector = dynamic_cast<IBlockObject*>(Functions);
    const TCase Cases[] = {{&Fct(1), true, Vector},
                           {Vector, true, Vector},
                           {Outputs->GetByIndex(0), false, nullptr},
                           {dynamic_cast<IBlockObject*>(Outputs), false, nullptr},
                           {nullptr, false, nullptr},
                           {Foreign.Vector, false, nullptr}};
    for (const TCase& Case : Cases) {
        IBlockObject* Offered = Case.Offered;
        EXPECT_EQ(Open.CheckContext(Offered), Case.Taken) << &Case - Cases;
        if (Case.Taken) {
            EXPECT_EQ(Offered, Case.Becomes) << &Case - Cases;
        }
    }
    List->SetContext(&Fct(0));
    List->SetContext(Outputs->GetByIndex(0));
    List->SetContext(Foreign.Vector);
    EXPECT_EQ(List->GetContext(), Vector);
    EXPECT_EQ(List->GetObjectCount(), 2);
}

// Columns and captions: the combination, the interlock bus only while interlocked (its low 8 bits, also of the
// out-of-range and missing-property values), the console in the caption, a fixed text without logic container.
TEST_F(LogicFctTest, ColumnsShowTheCombinationAndTheInterlockBus) {
    ListFunctions(3);
    struct TRow {
        bool And;
        bool InterlockOn;
        uint8_t Bus;
        const char16_t* Combination;
        const char16_t* Interlock;
    };
    const TRow Rows[] = {{true, false, 3, u"AND", u""}, {false, true, 5, u"OR", u"5"}, {true, true, 0, u"AND", u"0"}};
    for (uint32_t I = 0; I < std::size(Rows); ++I) {
        Fct(I).SetPropValue(u"And", Rows[I].And);
        Fct(I).SetPropValue(u"InterlockOn", Rows[I].InterlockOn);
        Fct(I).SetPropValue(u"InterlockBus", Rows[I].Bus);
    }
    List->UpdateObjectsList();
    for (int32_t I = 0; I < int32_t(std::size(Rows)); ++I) {
        IVAQEditObject* Row = List->GetObjectAt(I);
        EXPECT_EQ(List->GetCellText(Row, 0), UnicodeString::FromUtf8(std::to_string(I + 1)));
        EXPECT_EQ(List->GetCellText(Row, 1), u"Fct " + UnicodeString::FromUtf8(std::to_string(I + 1)));
        EXPECT_EQ(List->GetCellText(Row, 2), Rows[I].Combination) << I;
        EXPECT_EQ(List->GetCellText(Row, 3), Rows[I].Interlock) << I;
        EXPECT_EQ(List->GetCellText(Row, 4), u"");
    }
    const std::tuple<uint32_t, uint32_t, const char16_t*> Values[] = {
        {0, 3, u""}, {1, 0x1A05, u"5"}, {1, 0xFFFFFFFF, u"255"}, {1, 0x7FFFFFFF, u"255"}, {0, 0x7FFFFFFF, u""}};
    for (const auto& [On, Bus, Text] : Values)
        EXPECT_EQ(TEditControllerLogicFct::InterlockText(On, Bus), Text) << Bus;

    EXPECT_EQ(List->GetTypeCaption(), u"74/NA2 \"" + Console->GetDisplayName() + u"\", Logic Functions");
    auto Fresh = Make<TEditControllerLogicFct>(TEditControllerLogicFct::Kind);
    EXPECT_EQ(Fresh->GetTypeCaption(), u"<NO Logic Context!>");
}

// Add: without a free logic address the warning; at the limit the limit's error; below it one step "Add".
TEST_F(LogicFctTest, AddIsRefusedAtTheLimitAndWithoutLogicAddresses) {
    ListFunctions(1, 2);
    List->GetActionList();
    {
        TFilledLogicSpace Filled(*Console);
        RunAction(*List, ecaAdd);
    }
    RunAction(*List, ecaAdd);
    EXPECT_EQ(Functions->Size(), 2u);
    EXPECT_EQ(LastUndoCaption(), u"Add");
    EXPECT_FALSE(ActionEnabled(*List, ecaAdd));
    RunAction(*List, ecaAdd);
    ASSERT_EQ(Host.Shown.size(), 2u);
    EXPECT_EQ(Host.Shown[0].ID, 0x21020025u);
    EXPECT_EQ(Host.Shown[1].ID, 0xa0020018u);
    EXPECT_EQ(Host.Shown[1].Text, u"Maximum of Logic Functions count reached.");
    EXPECT_EQ(Functions->Size(), 2u);
}

// Row 4 dragged onto row 1 moves and renumbers the functions from 1; another controller's drag object is refused.
TEST_F(LogicFctTest, OwnDragsMoveAndRenumberForeignDragsAreRefused) {
    ListFunctions(4);
    ASSERT_TRUE(DragRows(*List, {3}, 0));
    std::vector<UnicodeString> Labels;
    std::vector<uint32_t> IDs;
    for (uint32_t I = 0; I < Functions->Size(); ++I) {
        Labels.push_back(Fct(I).GetLabel());
        IDs.push_back(Fct(I).GetID());
    }
    EXPECT_EQ(Labels, (std::vector<UnicodeString>{u"Fct 4", u"Fct 1", u"Fct 2", u"Fct 3"}));
    EXPECT_EQ(IDs, (std::vector<uint32_t>{1, 2, 3, 4}));

    TVAQEditCtrlDragObject* Foreign = Other->GetDragObject(54);
    Foreign->AddDragSrcObj(&Fct(0));
    Foreign->DropRow = 2;
    List->InitDragObject(Foreign);
    EXPECT_FALSE(Foreign->Accepted);
}

// The destination: a placeholder owned by the vector with flag word 4, kept until the context changes, none
// without vector; a context that goes away takes it along.
TEST_F(LogicFctTest, TheDestinationIsAPlaceholderOfTheListedVector) {
    auto Fresh = Make<TEditControllerLogicFct>(TEditControllerLogicFct::Kind);
    auto* FreshDest =
        static_cast<EC_ns::IVAQLogicTreeDest*>(Fresh->GetInterface(EC_ns::IVAQLogicTreeDest::InterfaceID));
    ASSERT_EQ(FreshDest, static_cast<EC_ns::IVAQLogicTreeDest*>(Fresh.get()));
    EXPECT_EQ(FreshDest->GetLogicIDDest(), nullptr);
    EXPECT_EQ(Fresh->GetInterface(EC_ns::IVAQEC_Text::InterfaceID), nullptr);

    ListFunctions(2);
    auto* First = dynamic_cast<TLogicID*>(List->GetLogicIDDest());
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->GetParent(), dynamic_cast<IBlockObject*>(Functions));
    EXPECT_EQ(First->GetFlags(), 4u);
    EXPECT_EQ(First->GetValue(), 0u);
    EXPECT_EQ(List->GetLogicIDDest(), First);

    auto* Second = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
    ASSERT_NE(Second, nullptr);
    auto* Elsewhere = dynamic_cast<IBlockObject*>(dynamic_cast<ILogic*>(Second->GetLogic())->GetLogicFcts());
    List->SetContext(Elsewhere);
    auto* Next = dynamic_cast<TLogicID*>(List->GetLogicIDDest());
    ASSERT_NE(Next, nullptr);
    EXPECT_EQ(Next->GetParent(), Elsewhere);

    List->DropReferencesBelow(Console);
    List->DropReferencesBelow(Second);
    EXPECT_EQ(List->GetContext(), nullptr);
    EXPECT_EQ(List->GetLogicIDDest(), nullptr);
}

} // namespace logicfctcontrollertests
