// Tests of the keys controller over real keys: following a master's selected keys, the carrier a master names, the
// key-edit notices, the keys left behind, the function drop, the colour and label actions, delete, default and
// independent keys, the sleep around unit changes and the function label.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"

#include "Platform/DebugOutput.h"
#include "Shared/Services/PX5AppMessages.h"
#include "TestSupport/ItemRegisterFakes.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/IO/UnitItemIdent.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Keys/KFCatalogue.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"
#include "VAQPXLogic/Keys/KeysControllerClasses.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

#include <stdexcept>

namespace keyscontrollertests {

namespace {

using namespace keystest;
using Pxd_ns::TEditControllerKeys;

constexpr uint16_t Plain = 17;
constexpr uint16_t Modes = 19;
constexpr uint16_t Other = 23;

std::string Define(const char* Type, const std::string& Name, int Value) {
    return std::string("<DEFINE type=\"") + Type + "\" Name=\"" + Name + "\" Value=\"" + std::to_string(Value) + "\"/>";
}

// The keys' definitions with four functions in one group, the function classes with colour, label and logic lists;
// key 1 of the fader keys is linked with a function list of two functions, key 3 with a list the definitions lack.
std::string FunctionXML() {
    std::string XML = KeyClasses;
    XML.replace(XML.find("0x0A000000"), 10, "0x0A000400");
    XML.erase(XML.rfind("</HARDWARE>"));
    const std::pair<std::string, std::string> Links[] = {
        {"<KEY ID=\"1\" type=\"5\" name=\"Sel 1\"/>",
         "<KEY ID=\"1\" type=\"5\" name=\"Sel 1\" FctListLink=\"$KeyList\"/>"},
        {"<KEY ID=\"3\" type=\"9\" name=\"Aux\"/>", "<KEY ID=\"3\" type=\"9\" name=\"Aux\" FctListLink=\"Nowhere\"/>"}};
    for (const auto& [From, To] : Links)
        XML.replace(XML.find(From), From.size(), To);
    std::string Defines = "<DEFINES>";
    for (const auto& [Name, Value] :
         {std::pair<const char*, int>{"NoFct", 0}, {"Plain", Plain}, {"Modes", Modes}, {"Other", Other}})
        Defines += Define("KEYFUNCTION", Name, Value) + Define("KeyFctsAll", std::string("KF_") + Name, Value);
    Defines += Define("KEYFUNCTIONGROUP", "Main", 1) + Define("KeyFunctionGroupsAll", "KG_Main", 1) +
               Define("ConfigActionEvent", "Init", 4) + "</DEFINES>";
    std::string Classes;
    for (const char* Name : {"Plain", "Modes", "Other"})
        Classes += std::string("<XMLCLASS classname=\"KeyFunction.") + Name +
                   "\"><SUBBLOCK ID=\"1\" name=\"Values\">"
                   "<PROPERTY name=\"FunctionID\" type=\"UINT\" Value=\"0\"/>"
                   "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/></SUBBLOCK>"
                   "<SUBBLOCK ID=\"3\" name=\"colors\" ElemClass=\"PX5_COLOR\" elemname=\"Color\"/>"
                   "<SUBBLOCK ID=\"5\" name=\"labels\" ElemClass=\"PX_GLABEL_TXT\" elemname=\"Text\"/>"
                   "<SUBBLOCK ID=\"7\" name=\"logic\" ElemClass=\"PX5_LOGICID\" elemname=\"Logic\"/>"
                   "</XMLCLASS>";
    return XML + Defines +
           "<RELATIONS><RELATION key=\"KFTreeRoot\" terms=\"KEYFUNCTIONGROUP.Main\"/>"
           "<RELATION key=\"KeyListFunctions\" terms=\"KEYFUNCTION.Plain, KEYFUNCTION.Modes\"/></RELATIONS>"
           "<CONFIGACTION link=\"$KeyList\" event=\"Init\" condition=\"1\" datasource=\"KeyListFunctions\" "
           "action=\"1\"/>"
           "<XMLCLASS classname=\"KG_Main\"><SUBBLOCK ID=\"0\" name=\"Entry\"><PROPERTY name=\"Functions\" "
           "type=\"VARSTRING255\" Value=\"NoFct, Plain, Modes, Other\"/></SUBBLOCK></XMLCLASS>" +
           Classes + "</HARDWARE>";
}

// A master: the rows a test gives it, its context the carrier, and the carrier it names when asked (when set).
class TKeysMaster : public ectest::TTestController {
public:
    explicit TKeysMaster(uint32_t Kind = 0x01120001) : TTestController(nullptr, nullptr, Kind) {}
    std::vector<Bo_ns::TListObject> Rows;
    Pxd_ns::IKeyCarrier* Answer = nullptr;
    bool Answers = false;
    int Asked = 0;
    std::vector<uint32_t> Kinds; // kinds this controller also answers (a family)
    bool IsControllerKind(uint32_t Kind) override {
        return TTestController::IsControllerKind(Kind) || std::find(Kinds.begin(), Kinds.end(), Kind) != Kinds.end();
    }
    void Show(std::vector<Bo_ns::TListObject> NewRows) {
        Rows = std::move(NewRows);
        UpdateObjectsList();
    }
    void DoHandleECMsg(EC_ns::TECMessage& Message) override {
        if (Message.Msg == Pxd_ns::VAQ_WM_EC_GET_KEY_CARRIER) {
            ++Asked;
            auto* Query = reinterpret_cast<Pxd_ns::TKeyCarrierQuery*>(Message.WParam);
            if (Answers)
                Query->Carrier = Answer;
            Message.Result = Answers ? 1 : 0;
            return;
        }
        TTestController::DoHandleECMsg(Message);
    }

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) override {
        if (Parent == nullptr)
            for (const Bo_ns::TListObject& Row : Rows)
                List.push_back(Row);
    }
};

// The side of a unit with real keys: made on demand, deleted when blank, independent keys recorded.
class TUnitKeys : public TUnitSideCarrier {
public:
    using TUnitSideCarrier::TUnitSideCarrier;
    IKey* GetKeyByID(uint32_t Number) override { return KeyOfElement(Keys.GetByID(Number)); }
    IKey* GetKeyByIndex(uint32_t Index) override { return KeyOfElement(Keys.GetByIndex(Index)); }
    IKey* GetOrInsertKey(uint32_t Number, uint8_t) override {
        if (Number == 0 || Number > 1000)
            return nullptr;
        if (IKey* Found = GetKeyByID(Number))
            return Found;
        return AddKey(Number);
    }
    uint32_t GetCarrierPartID() override { return FaderKeysPart; }
    bool CanDeleteKey(IKey* Key) override { return Key != nullptr && Key->GetFunctionID() == 0 && !Keep; }
    int32_t DeleteKey(IKey*& Key) override {
        auto* Element = Key != nullptr ? dynamic_cast<IBlockObject*>(Key) : nullptr;
        if (Element == nullptr || Keys.GetIndexOf(Element) < 0)
            return 0;
        if (IUndoManager* Undo = GetUndoManager())
            Undo->SaveObject(&Keys, u"Delete UnitKey", u"", u"");
        Keys.Remove(Element);
        Key = nullptr;
        return 1;
    }
    bool IsOwnKey(IKey* Key) override { return Key != nullptr && Independent.count(Key->GetKeyNumber()) != 0; }
    bool InsertIndependentKey(uint32_t Number) override {
        if (GetOrInsertKey(Number, 1) == nullptr)
            return false;
        return Independent.insert(static_cast<int32_t>(Number)).second;
    }
    bool DeleteIndependentKey(uint32_t Number) override {
        ++DefaultCalls;
        return Independent.erase(static_cast<int32_t>(Number)) != 0;
    }
    std::set<int32_t> Independent;
    int DefaultCalls = 0;
    bool Keep = false;
};

class KeysController : public KeysTest {
protected:
    void SetUp() override {
        KeysTest::SetUp();
        ASSERT_TRUE(Hardware->Import({{"master.xml", FunctionXML()}}));
        Root->UpdateGlobalIDProviders();
        Catalogue = std::make_unique<Keyfunctions_ns::TKFCatalogue>(nullptr, Root->AsIR());
        SetKeyFunctionCatalogue(Catalogue.get());
        App = std::make_unique<ectest::TAppDouble>();
        Unit = AddUnit(5, 0, 1);
        Unit->Mixer = 0;
        Unit->Side = std::make_unique<TUnitKeys>(Unit.get(), Unit.get());
        Unit->Carrier = Unit->Side.get();
        Keys = static_cast<TUnitKeys*>(Unit->Side.get());
        Master = std::make_unique<TKeysMaster>();
        Master->Initialize();
        Master->SetEditMode(EC_ns::cmEdit);
        Master->SetContext(static_cast<TPXObject*>(Keys));
        Ctl = std::make_unique<TEditControllerKeys>(nullptr, nullptr);
        Ctl->Initialize();
        Ctl->SetUndoManager(Undo);
        Ctl->SetEditMode(EC_ns::cmEdit);
    }
    void TearDown() override {
        Ctl.reset();
        Master.reset();
        RemoveUnits();
        Unit.reset();
        App.reset();
        SetKeyFunctionCatalogue(nullptr);
        Catalogue.reset();
        KeysTest::TearDown();
    }
    // A row of a unit's key: the identifier of item kind 2.
    Bo_ns::TListObject KeyIdent(uint16_t Number, uint8_t DeviceNumber = 0, uint16_t UnitID = 5) {
        Idents.push_back(std::make_unique<TBUnitItemIdent>(UnitID, Number, uint16_t{2}, nullptr, DeviceNumber, false));
        return Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Idents.back().get()), Number);
    }
    void Select(std::vector<Bo_ns::TListObject> Rows, std::vector<int32_t> Order) {
        Master->Show(std::move(Rows));
        Reselect(Order);
    }
    // Selects the master's rows one by one in the order given.
    void Reselect(std::vector<int32_t> Order) {
        Master->ClearSelection(false);
        Master->SetSelectionIndices(Order, {}, true);
    }
    std::vector<uint32_t> ListedIDs() {
        std::vector<uint32_t> IDs;
        for (const Bo_ns::TListObject& Entry : Ctl->GetKeyList())
            IDs.push_back(Entry.id);
        return IDs;
    }
    IVAQEditObject* Row(int32_t Index) { return Ctl->GetObjectAt(Index); }
    IKey* RowKey(int32_t Index) { return Row(Index) != nullptr ? dynamic_cast<IKey*>(Row(Index)) : nullptr; }
    size_t Steps() {
        std::vector<TUndoHistoryLine> Lines;
        dynamic_cast<TUndoManager*>(Undo)->ListHistory(Lines, 0);
        return Lines.size();
    }
    // The provider of the function's id in the project's item register.
    IItemIDProvider* FunctionItem(uint16_t Function) {
        const unsigned Value = Function;
        return Root->AsIR()->FindProviderIDByType(u"PX5_KEY_FUNCTION", &Value);
    }
    // A drop of one source on the hits.
    std::unique_ptr<EC_ns::TVAQEditCtrlDragObject> Drop(IItemIDProvider* Source, std::vector<Bo_ns::TListObject> Hits) {
        auto Made = std::make_unique<EC_ns::TVAQEditCtrlDragObject>(nullptr, nullptr);
        if (Source != nullptr)
            Made->GetDragSrcObjs().push_back(Bo_ns::TListObject(Source));
        for (auto& Hit : Hits)
            Made->GetDragHitObjs().push_back(Hit);
        return Made;
    }
    std::unique_ptr<EC_ns::TVAQEditCtrlDragObject> OnRows(std::initializer_list<int32_t> Indexes) {
        auto Made = std::make_unique<EC_ns::TVAQEditCtrlDragObject>(nullptr, Ctl.get());
        for (int32_t Index : Indexes)
            if (Ctl->GetRow(Index) != nullptr)
                Made->GetDragSrcObjs().push_back(Bo_ns::TListObject(Row(Index), Ctl->GetRow(Index)->Entry.id));
        return Made;
    }

    std::unique_ptr<Keyfunctions_ns::TKFCatalogue> Catalogue;
    std::unique_ptr<ectest::TAppDouble> App;
    std::unique_ptr<TKeyUnit> Unit;
    TUnitKeys* Keys = nullptr;
    std::unique_ptr<TKeysMaster> Master;
    std::unique_ptr<TEditControllerKeys> Ctl;
    std::vector<std::unique_ptr<TBUnitItemIdent>> Idents;
};

// ---- following a master

TEST_F(KeysController, FollowsTheMastersSelectedKeysInSelectionOrder) {
    Keys->AddKey(2);
    Keys->AddKey(7);
    Select({KeyIdent(2), KeyIdent(7), KeyIdent(4)}, {2, 0, 1});
    const size_t StepsBefore = Steps();
    Ctl->SetRmtEC(Master.get());
    EXPECT_EQ(Ctl->GetKeyCarrier(), static_cast<IKeyCarrier*>(Keys));
    EXPECT_EQ(ListedIDs(), (std::vector<uint32_t>{4, 2, 7}));
    // The missing key 4 was made while the rows were filled, without an undo step.
    ASSERT_EQ(Ctl->GetObjectCount(), 3);
    EXPECT_EQ(RowKey(0), Keys->GetKeyByID(4));
    EXPECT_EQ(RowKey(1), Keys->GetKeyByID(2));
    EXPECT_EQ(Steps(), StepsBefore);
    EXPECT_EQ(Ctl->GetSelectedCount(), 3) << "every row is selected after the change";

    // The same keys again: no context change; another order: rebuilt.
    int Changes = 0;
    Ctl->OnSelectionChanged = [&](EC_ns::TVAQEditControllerBase*) { ++Changes; };
    IVAQEditObject* First = Row(0);
    Reselect({2, 0, 1});
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Row(0), First);
    Reselect({0, 1, 2});
    EXPECT_EQ(ListedIDs(), (std::vector<uint32_t>{2, 7, 4}));
    EXPECT_EQ(RowKey(0), Keys->GetKeyByID(2));
}

TEST_F(KeysController, TheFilterTakesKeysControlsAndCarriersAndSkipsTheRest) {
    TKey* Own = Keys->AddKey(3);
    TVirtualKeysCarrier* Virtual = AddCarrier(9, 0);
    TTestControl Control(nullptr, 12);
    ectest::TChannel Other(nullptr, 44);
    Select({Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Own), 3),
            Bo_ns::TListObject(static_cast<IBlockObject*>(Virtual), 0), KeyIdent(8, 0),
            Bo_ns::TListObject(static_cast<IBlockObject*>(&Other), 44),
            Bo_ns::TListObject(static_cast<IBlockObject*>(&Control), 0)},
           {0, 1, 2, 3, 4});
    Bo_ns::TObjectsList Found;
    Pxd_ns::ECKeys_FilterKeys(Master.get(), Found);
    std::vector<uint32_t> IDs;
    for (const auto& Entry : Found)
        IDs.push_back(Entry.id);
    // The control's "ElemType" is no soft button (the double has none): it adds nothing.
    EXPECT_EQ(IDs, (std::vector<uint32_t>{3, 9, 8}));
    Bo_ns::TObjectsList None;
    Pxd_ns::ECKeys_FilterKeys(nullptr, None);
    EXPECT_TRUE(None.empty());
}

// ---- the carrier

TEST_F(KeysController, ACarrierOfTypeZeroIsAskedForAndWithoutAnAnswerThereIsNone) {
    Unit->CarrierType = 0;
    TVirtualKeysCarrier* Named = AddCarrier(9, 0);
    Master->Answers = true;
    Master->Answer = Named;
    Select({KeyIdent(1)}, {0});
    Ctl->SetRmtEC(Master.get());
    EXPECT_GE(Master->Asked, 1);
    EXPECT_EQ(Ctl->GetKeyCarrier(), static_cast<IKeyCarrier*>(Named));
    EXPECT_TRUE(Ctl->IsActionEnabled(Pxd_ns::ecaKeyAddColor));

    Master->Answers = false;
    Ctl->UpdateContext();
    EXPECT_EQ(Ctl->GetKeyCarrier(), nullptr);
    EXPECT_EQ(Ctl->GetObjectCount(), 0);
    for (int32_t ID : {54, 100, 101, 104, 107, 109})
        EXPECT_FALSE(Ctl->IsActionEnabled(ID)) << ID;
}

TEST_F(KeysController, WithoutAMasterTheContextCarriersKeysAndTheEditNotices) {
    Keys->AddKey(6);
    Keys->AddKey(2);
    const UINT Event = Vaqapp::VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT;
    Ctl->SetContext(static_cast<TPXObject*>(Keys));
    EXPECT_EQ(ListedIDs(), (std::vector<uint32_t>{6, 2}));
    ASSERT_NE(App->Last(Event), nullptr);
    EXPECT_EQ(App->Last(Event)->WParam, WPARAM{Pxd_ns::eke_KeyEdit_Start});
    EXPECT_EQ(App->Last(Event)->LParam,
              reinterpret_cast<LPARAM>(static_cast<EC_ns::TVAQEditControllerBase*>(Ctl.get())));
    Ctl->SetContext(nullptr);
    EXPECT_EQ(App->Last(Event)->WParam, WPARAM{Pxd_ns::eke_KeyEdit_Stop});
    // Asked on its own window, the controller announces editing again.
    const size_t Before = App->Count(Event);
    ::SendMessage(Ctl->GetMessageWindow(), Pxd_ns::VAQ_WM_EC_KEY_EDIT_START, 0, 0);
    EXPECT_EQ(App->Count(Event), Before + 1);
    EXPECT_EQ(App->Last(Event)->WParam, WPARAM{Pxd_ns::eke_KeyEdit_Start});
}

// ---- keys left behind

TEST_F(KeysController, KeysNoLongerShownAreDeletedInEditModeOneStepEach) {
    Select({KeyIdent(1), KeyIdent(2), KeyIdent(3)}, {0, 1, 2});
    Ctl->SetRmtEC(Master.get());
    ASSERT_EQ(Keys->GetKeyCount(), 3u);
    // Key 2 has a function: it cannot be deleted.
    ASSERT_TRUE(RowKey(1)->SetFunction(Plain));
    const size_t StepsBefore = Steps();
    Reselect({2});
    EXPECT_EQ(ListedIDs(), (std::vector<uint32_t>{3}));
    EXPECT_EQ(Keys->GetKeyByID(1), nullptr);
    EXPECT_NE(Keys->GetKeyByID(2), nullptr);
    EXPECT_NE(Keys->GetKeyByID(3), nullptr) << "still shown: kept";
    EXPECT_EQ(Steps(), StepsBefore + 1);
    // Undo brings the deleted key back.
    ASSERT_TRUE(Undo->Undo());
    EXPECT_NE(Keys->GetKeyByID(1), nullptr);

    // Outside the edit mode the left-behind keys are only forgotten.
    Ctl->SetEditMode(EC_ns::cmOff);
    Ctl->SetRmtEC(nullptr);
    Ctl->SetContext(static_cast<TPXObject*>(Keys));
    ASSERT_EQ(Ctl->GetObjectCount(), static_cast<int32_t>(Keys->GetKeyCount()));
    Ctl->SetContext(AddCarrier(9, 0));
    EXPECT_NE(Keys->GetKeyByID(1), nullptr);
    EXPECT_NE(Keys->GetKeyByID(3), nullptr);
}

// ---- the function drop

TEST_F(KeysController, ADropAssignsTheFunctionToEveryHitKey) {
    Keys->AddKey(1);
    Keys->AddKey(2);
    Select({KeyIdent(1), KeyIdent(2)}, {0, 1});
    Ctl->SetRmtEC(Master.get());
    IItemIDProvider* Function = FunctionItem(Plain);
    ASSERT_NE(Function, nullptr);
    ASSERT_EQ(Function->GetSchema()->SchemaID, Pxd_ns::KeyFunctionProviderKind);

    // Refused: no source, two sources, a provider of another kind.
    auto NoSource = Drop(nullptr, {Bo_ns::TListObject(Row(0))});
    EXPECT_FALSE(Ctl->DoSetKeyFunction(NoSource.get(), false));
    auto Two = Drop(Function, {Bo_ns::TListObject(Row(0))});
    Two->GetDragSrcObjs().push_back(Bo_ns::TListObject(Function));
    EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaKeySetFunction, Two.get()));
    EXPECT_EQ(RowKey(0)->GetFunctionID(), 0);

    // Accepted: the drag object gets action 100; the drop runs it on both keys.
    auto Good = Drop(Function, {Bo_ns::TListObject(Row(0)), Bo_ns::TListObject(Row(1))});
    Ctl->AcceptDrop(Good.get());
    EXPECT_TRUE(Good->Accepted);
    EXPECT_EQ(Good->ActionID, Pxd_ns::ecaKeySetFunction);
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeySetFunction, Good.get()));
    EXPECT_EQ(RowKey(0)->GetFunctionID(), Plain);
    EXPECT_EQ(RowKey(1)->GetFunctionID(), Plain);

    // An identifier of device 0 names a key of the own carrier, made when missing.
    auto ByIdent = Drop(FunctionItem(Modes), {KeyIdent(9, 0)});
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeySetFunction, ByIdent.get()));
    ASSERT_NE(Keys->GetKeyByID(9), nullptr);
    EXPECT_EQ(Keys->GetKeyByID(9)->GetFunctionID(), Modes);
    // An identifier of a device names a key of its unit's carrier.
    const auto DeviceNumber = static_cast<uint8_t>(Device->GetID());
    ASSERT_NE(DeviceNumber, 0);
    auto OnDevice = Drop(FunctionItem(Plain), {KeyIdent(11, DeviceNumber, 5)});
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeySetFunction, OnDevice.get()));
    ASSERT_NE(Keys->GetKeyByID(11), nullptr);
    EXPECT_EQ(Keys->GetKeyByID(11)->GetFunctionID(), Plain);
    // A device or unit that does not exist, or a key number no carrier can make: nothing.
    for (auto [Device, UnitID, Number] : {std::tuple{255, 5, 1}, std::tuple{1, 0xFFFF, 1}, std::tuple{0, 5, 5000}}) {
        auto Bad = Drop(FunctionItem(Modes), {KeyIdent(static_cast<uint16_t>(Number), static_cast<uint8_t>(Device),
                                                       static_cast<uint16_t>(UnitID))});
        EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaKeySetFunction, Bad.get())) << Device << " " << UnitID;
    }
}

TEST_F(KeysController, TheHardwareKeysFunctionListDecidesADropOnAUnitKey) {
    Unit->PartType = FaderKeysPart;
    Select({KeyIdent(1)}, {0});
    Ctl->SetRmtEC(Master.get());
    const auto DeviceNumber = static_cast<uint8_t>(Device->GetID());
    struct TCase {
        uint16_t Number;
        uint16_t Function;
        bool Takes;
    };
    // Key 1's list holds Plain and Modes; key 3 names a list the definitions lack; key 2 and key 9 (no hardware
    // record) name none, and the catalogue alone decides.
    for (const TCase& Case : {TCase{1, Other, false}, TCase{3, Plain, false}, TCase{1, Plain, true},
                              TCase{2, Other, true}, TCase{9, Modes, true}}) {
        auto Check = Drop(FunctionItem(Case.Function), {KeyIdent(Case.Number, DeviceNumber, 5)});
        Ctl->AcceptDrop(Check.get());
        EXPECT_EQ(Check->Accepted, Case.Takes) << Case.Number << " " << Case.Function;
        auto Assign = Drop(FunctionItem(Case.Function), {KeyIdent(Case.Number, DeviceNumber, 5)});
        EXPECT_EQ(Ctl->ExecuteAction(Pxd_ns::ecaKeySetFunction, Assign.get()), Case.Takes) << Case.Number;
        IKey* Key = Keys->GetKeyByID(Case.Number);
        EXPECT_EQ(Key != nullptr ? Key->GetFunctionID() : 0, Case.Takes ? Case.Function : 0) << Case.Number;
    }
    EXPECT_EQ(Keys->GetKeyByID(3), nullptr) << "a refused key is not made";
}

TEST_F(KeysController, ADropThatOnlySomeKeysTakeSucceedsAndIsKept) {
    Keys->AddKey(1);
    Keys->AddKey(2);
    Select({KeyIdent(1), KeyIdent(2)}, {0, 1});
    Ctl->SetRmtEC(Master.get());
    // The first key takes the function, the last (a key of no carrier and no project) refuses it.
    TKey Loose(nullptr);
    IItemIDProvider* Function = FunctionItem(Plain);
    auto Mixed = Drop(Function, {Bo_ns::TListObject(Row(0)), Bo_ns::TListObject(static_cast<IVAQEditObject*>(&Loose))});
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeySetFunction, Mixed.get()));
    EXPECT_EQ(RowKey(0)->GetFunctionID(), Plain) << "the earlier key's assignment is not rolled back";
    EXPECT_EQ(Loose.GetFunctionID(), 0);
    // The drop check keeps the last hit's answer.
    auto Check = Drop(FunctionItem(Modes),
                      {Bo_ns::TListObject(Row(1)), Bo_ns::TListObject(static_cast<IVAQEditObject*>(&Loose))});
    EXPECT_FALSE(Ctl->DoSetKeyFunction(Check.get(), true));
    auto CheckLastGood = Drop(FunctionItem(Modes),
                              {Bo_ns::TListObject(static_cast<IVAQEditObject*>(&Loose)), Bo_ns::TListObject(Row(1))});
    EXPECT_TRUE(Ctl->DoSetKeyFunction(CheckLastGood.get(), true));
}

// ---- colours and labels

TEST_F(KeysController, ColourAndLabelActionsWorkOnEachKeyAndSkipOtherEntries) {
    Keys->AddKey(1);
    Keys->AddKey(2);
    Select({KeyIdent(1), KeyIdent(2)}, {0, 1});
    Ctl->SetRmtEC(Master.get());
    ASSERT_TRUE(RowKey(0)->SetFunction(Plain));
    ASSERT_TRUE(RowKey(1)->SetFunction(Plain));
    ectest::TChannel Other(nullptr, 1);

    auto Add = OnRows({0, 1});
    Add->GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<IBlockObject*>(&Other)));
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeyAddColor, Add.get()));
    EXPECT_EQ(RowKey(0)->GetColorCount(), 1u);
    EXPECT_EQ(RowKey(1)->GetColorCount(), 1u);
    auto AddAgain = OnRows({0});
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeyAddColor, AddAgain.get()));
    ASSERT_EQ(RowKey(0)->GetColorCount(), 2u);

    // Priority: index 255 and offset 255 change nothing; a valid move does.
    auto Far = OnRows({0});
    Far->SetParameter(u"Index", uint8_t{255});
    Far->SetParameter(u"NewPrioOffset", uint8_t{1});
    EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaKeyColorPrio, Far.get()));
    auto Offset255 = OnRows({0});
    Offset255->SetParameter(u"Index", uint8_t{0});
    Offset255->SetParameter(u"NewPrioOffset", uint8_t{255});
    EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaKeyColorPrio, Offset255.get()));
    auto Up = OnRows({0});
    Up->SetParameter(u"Index", uint8_t{1});
    Up->SetParameter(u"NewPrioOffset", int8_t{-1});
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeyColorPrio, Up.get())) << "a signed offset moves up";
    auto Delete = OnRows({0, 1});
    Delete->SetParameter(u"Index", uint8_t{255});
    EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaKeyDeleteColor, Delete.get()));
    EXPECT_EQ(RowKey(0)->GetColorCount(), 2u);
    Delete->SetParameter(u"Index", uint8_t{0});
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeyDeleteColor, Delete.get()));
    EXPECT_EQ(RowKey(0)->GetColorCount(), 1u);
    EXPECT_EQ(RowKey(1)->GetColorCount(), 0u);

    auto Label = OnRows({0, 1});
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeyAddLabel, Label.get()));
    EXPECT_EQ(RowKey(1)->GetLabelCount(), 1u);
    auto DropLabel = OnRows({1});
    DropLabel->SetParameter(u"Index", uint8_t{0});
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeyDeleteLabel, DropLabel.get()));
    EXPECT_EQ(RowKey(1)->GetLabelCount(), 0u);

    // The colour logic: a reference to a logic id only.
    auto Logic = OnRows({0});
    Logic->SetParameter(u"Index", uint8_t{0});
    EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaKeyColorLogic, Logic.get())) << "no reference";
    Bo_ns::TListObjectC NotLogic(static_cast<IVAQEditObject*>(&Other));
    Logic->SetParameter(u"NewLogicIDRef", static_cast<Bo_ns::IVAQClass*>(&NotLogic));
    EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaKeyColorLogic, Logic.get())) << "no logic id";
    // A logic id, directly or through a reference, is set on each key.
    Pxd_ns::TLogicID Source(0x01000012u, 0u);
    Logic->SetParameter(u"NewLogicIDRef", static_cast<Bo_ns::IVAQClass*>(&Source));
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeyColorLogic, Logic.get()));
    uint32_t Set = 0;
    EXPECT_TRUE(RowKey(0)->GetLogicEntry(0, Set));
    EXPECT_EQ(Set, 0x01000012u);
    Pxd_ns::TLogicID Second(0x01000013u, 0u);
    Bo_ns::TListObjectC Reference(static_cast<IVAQEditObject*>(&Second));
    Logic->SetParameter(u"NewLogicIDRef", static_cast<Bo_ns::IVAQClass*>(&Reference));
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeyColorLogic, Logic.get()));
    EXPECT_TRUE(RowKey(0)->GetLogicEntry(0, Set));
    EXPECT_EQ(Set, 0x01000013u);

    const std::pair<int32_t, const char16_t*> Captions[] = {{101, u"Add new color"},
                                                            {102, u"Delete selected color"},
                                                            {103, u"Add new conditional label"},
                                                            {104, u"Delete selected conditional label"},
                                                            {105, u"Change color priority"},
                                                            {106, u"Change label priority"},
                                                            {107, u"Change key color logic"},
                                                            {108, u"Make selected key independent"}};
    for (const auto& [ID, Caption] : Captions)
        EXPECT_EQ(Ctl->GetActionTypeName(ID), UnicodeString(Caption)) << ID;
}

// What the colour and label actions change on a key: the counts, the label texts and the logic values in order.
std::u16string EntriesOf(TKey& Key) {
    std::u16string Text = u"colours " + std::u16string(1, static_cast<char16_t>(u'0' + Key.GetColorCount())) + u":";
    for (uint32_t Entry = 0; Entry < Key.GetLabelCount(); ++Entry) {
        UnicodeString Label;
        Key.GetLabelEntryText(Entry, Label);
        Text += u" '" + std::u16string(Label) + u"'";
    }
    for (uint32_t Entry = 0; Entry < Key.GetLogicEntryCount(); ++Entry) {
        uint32_t Value = 0;
        Key.GetLogicEntry(Entry, Value);
        Text += u" " + std::u16string(UnicodeString::FromUtf8(std::to_string(Value)));
    }
    return Text;
}

TEST_F(KeysController, EachColourAndLabelActionIsOneUndoStepThatUndoRestores) {
    Keys->AddKey(1);
    Select({KeyIdent(1)}, {0});
    Ctl->SetRmtEC(Master.get());
    auto* Key = dynamic_cast<TKey*>(RowKey(0));
    ASSERT_NE(Key, nullptr);
    ASSERT_TRUE(Key->SetFunction(Plain));
    for (int Each = 0; Each < 2; ++Each) {
        ASSERT_TRUE(Key->AddColor());
        ASSERT_TRUE(Key->AddLabel());
    }
    for (uint32_t Entry = 0; Entry < 2; ++Entry) {
        UnicodeString Text(Entry == 0 ? u"A" : u"B");
        ASSERT_TRUE(Key->SwapLabelEntry(Entry, Text));
    }
    for (uint32_t Entry = 0; Entry < Key->GetLogicEntryCount(); ++Entry) {
        uint32_t Value = 0x01000020u + Entry;
        ASSERT_TRUE(Key->SwapLogicEntry(Entry, Value));
    }
    Pxd_ns::TLogicID Logic(0x01000030u, 0u);
    struct TCase {
        int32_t Action;
        int32_t Index;
        int32_t Offset;
    };
    for (const TCase& Case : {TCase{Pxd_ns::ecaKeyAddColor, 0, 0}, TCase{Pxd_ns::ecaKeyDeleteColor, 0, 0},
                              TCase{Pxd_ns::ecaKeyAddLabel, 0, 0}, TCase{Pxd_ns::ecaKeyDeleteLabel, 0, 0},
                              TCase{Pxd_ns::ecaKeyColorPrio, 1, -1}, TCase{Pxd_ns::ecaKeyLabelPrio, 0, 1},
                              TCase{Pxd_ns::ecaKeyColorLogic, 3, 0}}) {
        const std::u16string Before = EntriesOf(*Key);
        const size_t StepsBefore = Steps();
        auto Run = OnRows({0});
        Run->SetParameter(u"Index", static_cast<uint8_t>(Case.Index));
        Run->SetParameter(u"NewPrioOffset", static_cast<int8_t>(Case.Offset));
        Run->SetParameter(u"NewLogicIDRef", static_cast<Bo_ns::IVAQClass*>(&Logic));
        EXPECT_TRUE(Ctl->ExecuteAction(Case.Action, Run.get())) << Case.Action;
        EXPECT_NE(EntriesOf(*Key), Before) << Case.Action;
        EXPECT_EQ(Steps(), StepsBefore + 1) << Case.Action;
        ASSERT_TRUE(Undo->Undo()) << Case.Action;
        EXPECT_EQ(EntriesOf(*Key), Before) << Case.Action;
        EXPECT_EQ(RowKey(0), static_cast<IKey*>(Key)) << "the row keeps its key";
    }
}

// A key whose colour move fails inside.
class TThrowingKey : public TKey {
public:
    using TKey::TKey;
    bool MoveColor(uint32_t, int32_t) override { throw std::runtime_error("moved off the list"); }
};

TEST_F(KeysController, AFailingColourMoveIsLoggedAndHandled) {
    Keys->AddKey(1);
    Select({KeyIdent(1)}, {0});
    Ctl->SetRmtEC(Master.get());
    TThrowingKey Thrower(nullptr);
    std::vector<std::u16string> Lines;
    Platform::SetDebugOutputCapture([&](std::u16string_view Line) { Lines.emplace_back(Line); });
    auto Move = OnRows({0});
    Move->GetDragSrcObjs().push_back(Bo_ns::TListObject(static_cast<IVAQEditObject*>(&Thrower)));
    Move->SetParameter(u"Index", uint8_t{0});
    Move->SetParameter(u"NewPrioOffset", uint8_t{1});
    EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaKeyColorPrio, Move.get()));
    Platform::SetDebugOutputCapture(nullptr);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_NE(Lines[0].find(u"moved off the list"), std::u16string::npos);
}

// ---- delete, default, independent

TEST_F(KeysController, DeleteDefaultAndIndependentKeys) {
    Keys->AddKey(1);
    Keys->AddKey(2);
    Select({KeyIdent(1), KeyIdent(2)}, {0, 1});
    Ctl->SetRmtEC(Master.get());

    // 108 makes key 2 independent and takes the context again.
    auto Independent = OnRows({1});
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeyMakeIndependent, Independent.get()));
    EXPECT_EQ(Keys->Independent, (std::set<int32_t>{2}));
    EXPECT_EQ(Ctl->GetObjectCount(), 2);
    // 109 on key 1 (not independent): nothing; on key 2: back to the default through one delete.
    auto NotOwn = OnRows({0});
    EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaKeyMakeDefault, NotOwn.get()));
    EXPECT_EQ(Keys->DefaultCalls, 0);
    EXPECT_EQ(Ctl->GetObjectCount(), 0) << "the rows are cleared, and taken again only on success";
    Ctl->UpdateContext();
    ASSERT_EQ(Ctl->GetObjectCount(), 2);
    auto Own = OnRows({1});
    EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeyMakeDefault, Own.get()));
    EXPECT_EQ(Keys->DefaultCalls, 1);
    EXPECT_TRUE(Keys->Independent.empty());

    // 7 with "Makedefault" returns to the default; without, deletes.
    auto ToDefault = OnRows({0});
    ToDefault->SetParameter(u"Makedefault", true);
    EXPECT_TRUE(Ctl->ExecuteAction(EC_ns::ecaDelete, ToDefault.get()));
    EXPECT_EQ(Keys->DefaultCalls, 2);
    EXPECT_NE(Keys->GetKeyByID(1), nullptr);
    auto Plainly = OnRows({0});
    EXPECT_TRUE(Ctl->ExecuteAction(EC_ns::ecaDelete, Plainly.get()));
    EXPECT_EQ(Keys->GetKeyByID(1), nullptr);

    // A carrier that is no unit: 108 answers false and clears the selection and rows.
    TVirtualKeysCarrier* Virtual = AddCarrier(9, 0);
    Ctl->SetRmtEC(nullptr);
    Ctl->SetContext(Virtual);
    ASSERT_EQ(Ctl->GetObjectCount(), 1);
    Ctl->SelectAll();
    auto OnVirtual = OnRows({0});
    EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaKeyMakeIndependent, OnVirtual.get()));
    EXPECT_EQ(Ctl->GetObjectCount(), 0);
    EXPECT_EQ(Ctl->GetSelectedCount(), 0);
}

// ---- sleep around unit changes

TEST_F(KeysController, SleepsWhileAUnitControllerChangesModeOrType) {
    TKeysMaster Derived(0x01120061);
    Derived.Kinds = {Pxd_ns::IOUnitControllerBaseKind};
    TKeysMaster Console(Pxd_ns::ConsoleUnitControllerKind);
    TKeysMaster Other(0x01120077);
    EC_ns::TVAQEditCtrlDragObject Parameters(nullptr, nullptr);
    struct TCase {
        EC_ns::TVAQEditControllerBase* Source;
        int32_t Action;
        bool Sleeps;
    };
    for (const TCase& Case : {TCase{&Derived, 109, true}, TCase{&Console, 113, true}, TCase{&Derived, 110, false},
                              TCase{&Other, 109, false}, TCase{nullptr, 109, false}}) {
        Parameters.SourceController = Case.Source;
        EXPECT_EQ(Ctl->SleepsDuringAction(Case.Action, EC_ns::eatActionEnter, &Parameters), Case.Sleeps) << Case.Action;
        EXPECT_FALSE(Ctl->SleepsDuringAction(Case.Action, EC_ns::eatActionDone, &Parameters)) << "awake already";
    }
    // Put to sleep by a derived unit controller's action, and awake after it.
    Derived.Initialize();
    Derived.SetEditMode(EC_ns::cmEdit);
    Derived.Handler = [&](int32_t, EC_ns::TVAQEditCtrlDragObject*, bool& Handled) {
        EXPECT_EQ(Ctl->GetEditMode(), EC_ns::cmSleep);
        Handled = true;
        return true;
    };
    Ctl->SetRmtEC(&Derived);
    auto* Run = Derived.GetDragObject(109);
    EXPECT_TRUE(Derived.ExecuteAction(109, Run));
    EXPECT_EQ(Ctl->GetEditMode(), EC_ns::cmEdit);
    Ctl->SetRmtEC(nullptr);
}

// ---- the function label and the factory

TEST_F(KeysController, TheFunctionLabelIsTheCataloguesNameAndTheFactoryMakesTheController) {
    Keys->AddKey(1);
    Select({KeyIdent(1)}, {0});
    Ctl->SetRmtEC(Master.get());
    ASSERT_TRUE(RowKey(0)->SetFunction(Plain));
    const UnicodeString Name = Catalogue->KF_GetFunctionText(Plain, Keys, true);
    EXPECT_FALSE(Name.empty());
    EXPECT_EQ(Ctl->GetPropertyLabelText(u"FunctionID", false), Name);
    EXPECT_EQ(Ctl->GetPropertyLabelText(u"functionid", false), Name);

    Pxd_ns::RegisterKeysControllerClasses();
    std::unique_ptr<EC_ns::IVAQEditController> Made(
        Pxd_ns::TPXCtrlFactory::Instance().Create(nullptr, Pxd_ns::KeysControllerKind, nullptr));
    ASSERT_NE(Made, nullptr);
    EXPECT_NE(dynamic_cast<TEditControllerKeys*>(Made.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TEditControllerKeys*>(Made.get())->GetTypeCaption(), u"KeyFunctions");
}

} // namespace

} // namespace keyscontrollertests

namespace keyscontrollertests {
namespace {

// ---- bad input

TEST_F(KeysController, ManySelectedKeysAndKeysTheCarrierCannotMake) {
    // 10,000 selected identifiers; the carrier makes keys up to number 1,000 and skips the others.
    // The rows share twenty identifiers (making one costs more than the controller spends on a row).
    std::vector<Bo_ns::TListObject> Twenty;
    for (uint16_t Number = 990; Number < 1010; ++Number)
        Twenty.push_back(KeyIdent(Number));
    std::vector<Bo_ns::TListObject> Rows;
    std::vector<int32_t> Order;
    for (int32_t Index = 0; Index < 10000; ++Index) {
        Rows.push_back(Twenty[static_cast<size_t>(Index % 20)]);
        Order.push_back(Index);
    }
    Select(std::move(Rows), Order);
    Ctl->SetRmtEC(Master.get());
    EXPECT_EQ(Ctl->GetKeyList().size(), 10000u);
    EXPECT_EQ(Keys->GetKeyCount(), 11u) << "990 to 1,000";
    EXPECT_EQ(Ctl->GetObjectCount(), 5500);
    EXPECT_EQ(Ctl->GetSelectedCount(), 5500);
}

TEST_F(KeysController, AFunctionIdNoCatalogueKnowsAndKeysWithoutHardwareRecords) {
    Unit->PartType = FaderKeysPart;
    Keys->AddKey(1);
    Keys->AddKey(9);
    Select({KeyIdent(1)}, {0});
    Ctl->SetRmtEC(Master.get());
    const auto DeviceNumber = static_cast<uint8_t>(Device->GetID());
    // A key-function entry of id 0xFFFF (no function has it) on a key row and on a unit key: refused, no step.
    idregtest::TFakeProvider Unknown(FunctionItem(Plain)->GetSchema(), 0xFFFF);
    const size_t StepsBefore = Steps();
    for (bool OnRow : {true, false}) {
        auto Check = Drop(&Unknown, {OnRow ? Bo_ns::TListObject(Row(0)) : KeyIdent(9, DeviceNumber, 5)});
        Ctl->AcceptDrop(Check.get());
        EXPECT_FALSE(Check->Accepted) << OnRow;
        auto Assign = Drop(&Unknown, {OnRow ? Bo_ns::TListObject(Row(0)) : KeyIdent(9, DeviceNumber, 5)});
        EXPECT_FALSE(Ctl->ExecuteAction(Pxd_ns::ecaKeySetFunction, Assign.get())) << OnRow;
    }
    EXPECT_EQ(Keys->GetKeyByID(1)->GetFunctionID(), 0);
    EXPECT_EQ(Keys->GetKeyByID(9)->GetFunctionID(), 0);
    EXPECT_EQ(Steps(), StepsBefore);
    // Key 9 has no hardware record, on a unit of class 14 too (its carrier type then reads no "Flags"): the
    // catalogue alone decides.
    for (uint32_t Class : {1u, 14u}) {
        Unit->CarrierType = Class;
        auto Check = Drop(FunctionItem(Modes), {KeyIdent(9, DeviceNumber, 5)});
        Ctl->AcceptDrop(Check.get());
        EXPECT_TRUE(Check->Accepted) << Class;
        auto Assign = Drop(FunctionItem(Class == 1 ? Modes : Plain), {KeyIdent(9, DeviceNumber, 5)});
        EXPECT_TRUE(Ctl->ExecuteAction(Pxd_ns::ecaKeySetFunction, Assign.get())) << Class;
        EXPECT_EQ(Keys->GetKeyByID(9)->GetFunctionID(), Class == 1 ? Modes : Plain);
    }
}

} // namespace
} // namespace keyscontrollertests
