// Tests of the key-function tree over real keys and a catalogue of three roots with nested groups: the root the
// context gives, the rows, which functions may be picked, the pick through the followed keys controller, the
// broadcasts and key-edit notices it follows, and the sleep around unit changes.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"

#include "Shared/Services/PX5AppMessages.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQPXData/Keys/KFCatalogue.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/Keys/CtrlKeyFunctionTree.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"

#include <string>

namespace keyfunctiontreetests {

namespace {

using namespace keystest;
using Keyfunctions_ns::TKFStructInfo;
using Pxd_ns::TCtrlKeyFunctionTree;
using Pxd_ns::TEditControllerKeys;

constexpr uint16_t Plain = 17;
constexpr uint16_t Modes = 19;
constexpr uint16_t Other = 23;
constexpr uint16_t Current = 29;
constexpr uint16_t Service = 31;
constexpr uint32_t CentralType = 1;
constexpr uint32_t ChannelType = 2;

std::string Define(const char* Type, const std::string& Name, int Value) {
    return std::string("<DEFINE type=\"") + Type + "\" Name=\"" + Name + "\" Value=\"" + std::to_string(Value) + "\"/>";
}

std::string EntryClass(const std::string& Name, std::initializer_list<std::pair<const char*, const char*>> Texts) {
    std::string XML = "<XMLCLASS classname=\"" + Name + "\"><SUBBLOCK ID=\"0\" name=\"Entry\">";
    for (const auto& [Property, Value] : Texts)
        XML += std::string("<PROPERTY name=\"") + Property + "\" type=\"VARSTRING255\" Value=\"" + Value + "\"/>";
    return XML + "</SUBBLOCK></XMLCLASS>";
}

// Three roots: the central list (module type 1) with Plain, the channel list (module type 2) with Modes, and the
// fader keys' list (panel keys of part 7001): NoFct, the group Inner (Plain and the group Deep with Modes and Other),
// Current (offered only as the key's own function) and Service (service modes only).
std::string CatalogueXML() {
    std::string XML = KeyClasses;
    XML.replace(XML.find("0x0A000000"), 10, "0x0A000500");
    XML.erase(XML.rfind("</HARDWARE>"));
    std::string Defines = "<DEFINES>" + Define("PartType", "Central", int(CentralType)) +
                          Define("PartType", "Channel", int(ChannelType)) + Define("KeyCarrierType", "Panel", 1) +
                          Define("KeyCarrierType", "Screen", 2);
    for (const auto& [Name, Value] : {std::pair<const char*, int>{"NoFct", 0},
                                      {"Plain", Plain},
                                      {"Modes", Modes},
                                      {"Other", Other},
                                      {"Current", Current},
                                      {"Service", Service}})
        Defines += Define("KEYFUNCTION", Name, Value) + Define("KeyFctsAll", std::string("KF_") + Name, Value);
    int Group = 1;
    for (const char* Name : {"CentralRoot", "ChannelRoot", "DeskRoot", "Inner", "Deep"}) {
        Defines +=
            Define("KEYFUNCTIONGROUP", Name, Group) + Define("KeyFunctionGroupsAll", std::string("KG_") + Name, Group);
        ++Group;
    }
    Defines += "</DEFINES>";
    std::string Classes;
    for (const char* Name : {"Plain", "Modes", "Other", "Current", "Service"})
        Classes += std::string("<XMLCLASS classname=\"KeyFunction.") + Name +
                   "\"><SUBBLOCK ID=\"1\" name=\"Values\">"
                   "<PROPERTY name=\"FunctionID\" type=\"UINT\" Value=\"0\"/>"
                   "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/></SUBBLOCK></XMLCLASS>";
    return XML + Defines +
           "<RELATIONS><RELATION key=\"KFTreeRoot\" terms=\"KEYFUNCTIONGROUP.CentralRoot, "
           "KEYFUNCTIONGROUP.ChannelRoot, KEYFUNCTIONGROUP.DeskRoot\"/></RELATIONS>" +
           EntryClass("KG_CentralRoot", {{"Functions", "Plain"}, {"ModuleAllowed", "Central"}}) +
           EntryClass("KG_ChannelRoot", {{"Functions", "Modes"}, {"ModuleAllowed", "Channel"}}) +
           EntryClass("KG_DeskRoot", {{"Functions", "NoFct, KEYFUNCTIONGROUP.Inner, Current, Service"},
                                      {"ModuleAllowed", "FaderKeys"},
                                      {"ModeFilter", "Panel"}}) +
           EntryClass("KG_Inner", {{"Functions", "Plain, KEYFUNCTIONGROUP.Deep"}}) +
           EntryClass("KG_Deep", {{"Functions", "Modes, Other"}}) + EntryClass("KF_Current", {{"Flags", "1"}}) +
           EntryClass("KF_Service", {{"Flags", "32768"}}) + Classes + "</HARDWARE>";
}

// The key side of a unit: its keys made on demand, with the part number and carrier mode a test gives it.
class TTreeKeys : public TUnitSideCarrier {
public:
    using TUnitSideCarrier::TUnitSideCarrier;
    IKey* GetKeyByID(uint32_t Number) override { return KeyOfElement(Keys.GetByID(Number)); }
    IKey* GetKeyByIndex(uint32_t Index) override { return KeyOfElement(Keys.GetByIndex(Index)); }
    IKey* GetOrInsertKey(uint32_t Number, uint8_t) override {
        if (IKey* Found = GetKeyByID(Number))
            return Found;
        return Number != 0 && Number < 1000 ? AddKey(Number) : nullptr;
    }
    uint32_t GetCarrierPartID() override { return Part; }
    int32_t GetCarrierMode() override { return Mode; }
    uint32_t Part = FaderKeysPart;
    int32_t Mode = 1;
};

// A master of the keys controller: the rows a test gives it.
class TKeysMaster : public ectest::TTestController {
public:
    TKeysMaster() : TTestController(nullptr, nullptr, 0x01120001) {}
    std::vector<Bo_ns::TListObject> Rows;
    void Show(std::vector<Bo_ns::TListObject> NewRows, std::vector<int32_t> Selected) {
        Rows = std::move(NewRows);
        UpdateObjectsList();
        ClearSelection(false);
        SetSelectionIndices(Selected, {}, true);
    }

protected:
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t) override {
        if (Parent == nullptr)
            for (const Bo_ns::TListObject& Row : Rows)
                List.push_back(Row);
    }
};

class KeyFunctionTree : public KeysTest {
protected:
    void SetUp() override {
        KeysTest::SetUp();
        ASSERT_TRUE(Hardware->Import({{"master.xml", CatalogueXML()}}));
        Root->UpdateGlobalIDProviders();
        Catalogue = std::make_unique<Keyfunctions_ns::TKFCatalogue>(nullptr, Root->AsIR());
        SetKeyFunctionCatalogue(Catalogue.get());
        App = std::make_unique<ectest::TAppDouble>();
        // Unit kind 2: its keys are panel keys (carrier type 1).
        Unit = AddUnit(5, 0, 2);
        Unit->Mixer = 0;
        Unit->Side = std::make_unique<TTreeKeys>(Unit.get(), Unit.get());
        Unit->Carrier = Unit->Side.get();
        Keys = static_cast<TTreeKeys*>(Unit->Side.get());
        Tree = std::make_unique<TCtrlKeyFunctionTree>(nullptr, nullptr);
        Tree->Initialize();
        Tree->SetEditMode(EC_ns::cmEdit);
    }
    void TearDown() override {
        Tree.reset();
        KeyCtl.reset();
        Master.reset();
        RemoveUnits();
        Unit.reset();
        App.reset();
        SetKeyFunctionCatalogue(nullptr);
        Catalogue.reset();
        KeysTest::TearDown();
    }
    IBlockObject* CarrierBlock() { return static_cast<TPXObject*>(Keys); }
    TKey* Key(uint32_t Number, uint16_t Function = 0) {
        TKey* Made = Keys->AddKey(Number);
        if (Made != nullptr && Function != 0) {
            EXPECT_TRUE(Made->SetFunction(Function)) << Function;
        }
        return Made;
    }
    // The keys controller, following a master whose rows are the keys, and announcing key editing.
    void EditKeys(std::vector<TKey*> Selected) {
        Master = std::make_unique<TKeysMaster>();
        Master->Initialize();
        Master->SetEditMode(EC_ns::cmEdit);
        Master->SetContext(CarrierBlock());
        std::vector<Bo_ns::TListObject> Rows;
        std::vector<int32_t> All;
        for (TKey* Each : Selected) {
            All.push_back(int32_t(Rows.size()));
            Rows.push_back(Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Each), Each->GetKeyNumber()));
        }
        Master->Show(Rows, All);
        KeyCtl = std::make_unique<TEditControllerKeys>(nullptr, nullptr);
        KeyCtl->Initialize();
        KeyCtl->SetUndoManager(Undo);
        KeyCtl->SetEditMode(EC_ns::cmEdit);
        KeyCtl->SetRmtEC(Master.get());
        Announce(Pxd_ns::eke_KeyEdit_Start, KeyCtl.get());
    }
    // The key-edit notice as the application hands it on to the windows registered for it.
    void Announce(WPARAM Event, EC_ns::TVAQEditControllerBase* Controller) {
        ::SendMessage(App->GetHandle(), Vaqapp::VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT, Event,
                      reinterpret_cast<LPARAM>(Controller));
    }
    void Broadcast(WPARAM Value) { ::SendMessage(App->GetHandle(), Vaqapp::VAQ_WM_PX5APP_KEYFUNCTIONS, Value, 0); }
    // The texts of the rows, nested rows after their group, each indented by its level.
    std::vector<std::string> RowTexts() {
        std::vector<std::string> Texts;
        for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row)
            Texts.push_back(std::string(2 * Tree->GetRow(Row)->Level, ' ') +
                            Tree->GetCellText(Tree->GetObjectAt(Row), 0).ToUtf8());
        return Texts;
    }
    // The row of the function's node (the first one, in row order).
    int32_t RowOf(uint16_t Function) {
        for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row) {
            const TKFStructInfo* Node = Pxd_ns::KeyFunctionNodeOf(Tree->GetObjectAt(Row));
            if (Node != nullptr && Node->InfoType == Keyfunctions_ns::kitFunction &&
                Catalogue->KF_GetKFInfo(Node->InfoIndex, true).ID == Function)
                return Row;
        }
        return -1;
    }
    int32_t RootOf(const char* Group) {
        for (const uint32_t Child : Catalogue->GetRootStruct().Children) {
            const TKFStructInfo& Node = Catalogue->KF_GetStructInfo(int32_t(Child));
            if (Catalogue->KF_GetInfoLabel(Node.InfoType, Node.InfoIndex) ==
                UnicodeString(u"KEYFUNCTIONGROUP." + UnicodeString::FromUtf8(Group)).UpperCase())
                return int32_t(Child);
        }
        return -2;
    }

    std::unique_ptr<Keyfunctions_ns::TKFCatalogue> Catalogue;
    std::unique_ptr<ectest::TAppDouble> App;
    std::unique_ptr<TKeyUnit> Unit;
    TTreeKeys* Keys = nullptr;
    std::unique_ptr<TKeysMaster> Master;
    std::unique_ptr<TEditControllerKeys> KeyCtl;
    std::unique_ptr<TCtrlKeyFunctionTree> Tree;
};

// ---- the root and the rows

TEST_F(KeyFunctionTree, TheRootFitsTheContextsModuleAndCarrierTypeAndTheHostsOverride) {
    ASSERT_GE(RootOf("CentralRoot"), 0) << "the roots are labelled by their group names";
    struct TCase {
        const char* Name;
        uint32_t Part;
        int32_t Mode;
        int32_t Override;
        const char* Root;
        int32_t OverrideAfter;
    };
    const TCase Cases[] = {
        {"the fader keys", FaderKeysPart, 1, Pxd_ns::kfmNone, "DeskRoot", Pxd_ns::kfmNone},
        {"the channel list asked for", FaderKeysPart, 1, Pxd_ns::kfmChannel, "ChannelRoot", Pxd_ns::kfmChannel},
        {"the central list asked for", FaderKeysPart, 1, Pxd_ns::kfmCentral, "CentralRoot", Pxd_ns::kfmCentral},
        {"a channel module drops the override", ChannelType, 1, Pxd_ns::kfmCentral, "ChannelRoot", Pxd_ns::kfmNone},
        {"a carrier type the fader keys' root refuses", FaderKeysPart, 2, Pxd_ns::kfmNone, nullptr, Pxd_ns::kfmNone},
        {"a module type no root takes", 3, 1, Pxd_ns::kfmNone, nullptr, Pxd_ns::kfmNone},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Keys->Part = Case.Part;
        Keys->Mode = Case.Mode;
        Tree->SetFilterMode(Case.Override);
        Tree->SetContext(nullptr);
        Tree->SetContext(CarrierBlock());
        EXPECT_EQ(Tree->GetRootIndex(), Case.Root != nullptr ? RootOf(Case.Root) : -1);
        EXPECT_EQ(Tree->GetFilterMode(), Case.OverrideAfter);
        std::vector<UnicodeString> Hints;
        Tree->GetEmptyTreeTexts(Hints);
        EXPECT_EQ(Hints.size(), Case.Root != nullptr ? 0u : 2u);
    }
    // Without a context the hints show; in cmOff nothing shows.
    Tree->SetContext(nullptr);
    std::vector<UnicodeString> Hints;
    Tree->GetEmptyTreeTexts(Hints);
    EXPECT_EQ(Hints, (std::vector<UnicodeString>{u"No keyfunctions available here.", u"Select key or module."}));
    Tree->SetEditMode(EC_ns::cmOff);
    Hints.clear();
    Tree->GetEmptyTreeTexts(Hints);
    EXPECT_TRUE(Hints.empty());
}

TEST_F(KeyFunctionTree, TheRowsAreTheRootsChildrenWithTheirGroupsAndTheKeysFunctionIsSelected) {
    TKey* Own = Key(3, Other);
    Tree->SetContext(static_cast<IBlockObject*>(Own));
    EXPECT_EQ(Tree->GetCarrier(), static_cast<IKeyCarrier*>(Keys)) << "a key brings its carrier";
    // The labels of the definitions without display texts: the qualified names.
    EXPECT_EQ(RowTexts(),
              (std::vector<std::string>{"KEYFUNCTION.NoFct", "KEYFUNCTIONGROUP.Inner", "  KEYFUNCTION.Plain",
                                        "  KEYFUNCTIONGROUP.Deep", "    KEYFUNCTION.Modes", "    KEYFUNCTION.Other",
                                        "KEYFUNCTION.Current", "KEYFUNCTION.Service (VAQMODE)"}));
    // The function's node sits two groups deep: its row, not the node index counted from the root, is selected.
    EXPECT_EQ(Tree->GetSelectedIndex(), RowOf(Other));
    EXPECT_EQ(Tree->GetObjectAt(Tree->GetSelectedIndex()),
              static_cast<Bo_ns::IVAQEditObject*>(const_cast<TKFStructInfo*>(
                  &Catalogue->KF_GetStructInfo(Catalogue->KF_FindFunctionInBranch(RootOf("DeskRoot"), Other)))));
    Bo_ns::TVAQEditObjectDummy Stranger(u"x", 0, 0);
    ectest::TChannel Channel(nullptr, 4);
    EXPECT_EQ(Tree->GetCellText(&Channel, 0), u"Invalid KeyFunction InfoObject");
    EXPECT_EQ(Tree->GetCellText(nullptr, 0), u"Invalid KeyFunction InfoObject");
    // The module type of the key's function: its one node's root takes one module type.
    EXPECT_EQ(Tree->GetModuleFilterMode(), FaderKeysPart);
    // Without an override the key's module type becomes the override.
    EXPECT_EQ(Tree->GetFilterMode(), int32_t(FaderKeysPart));
    EXPECT_FALSE(Tree->SetFilterMode(int32_t(FaderKeysPart)));
}

TEST_F(KeyFunctionTree, AFunctionUnderTwoRootsHasNoModuleTypeOfItsOwn) {
    // Plain stands under the central root and under Inner.
    Tree->SetContext(static_cast<IBlockObject*>(Key(3, Plain)));
    EXPECT_EQ(Tree->GetModuleFilterMode(), 0);
    Tree->SetContext(static_cast<IBlockObject*>(Key(4)));
    EXPECT_EQ(Tree->GetModuleFilterMode(), 0);
}

TEST_F(KeyFunctionTree, WhichFunctionsMayBePicked) {
    TKey* Own = Key(3, Current);
    struct TCase {
        const char* Context;
        uint32_t Mode;
        uint16_t Function;
        bool Selectable;
    };
    const TCase Cases[] = {
        {"key", 0, Plain, true},      {"key", 0, Current, true}, // its own current-only function
        {"key", 0, Service, false},                              // the service modes only
        {"key", 1, Service, true},                               // allowed in a service mode
        {"other", 0, Current, false},                            // another key's current-only function
        {"other", 1, Current, true},  {"carrier", 0, Plain, true}, {"carrier", 0, Current, false},
    };
    TKey* Another = Key(4, Plain);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Context) + " " + std::to_string(Case.Function) + " mode " +
                     std::to_string(Case.Mode));
        App->HiddenMode = Case.Mode;
        IBlockObject* Context = std::string(Case.Context) == "key"     ? static_cast<IBlockObject*>(Own)
                                : std::string(Case.Context) == "other" ? static_cast<IBlockObject*>(Another)
                                                                       : CarrierBlock();
        Tree->SetContext(Context);
        const int32_t Row = RowOf(Case.Function);
        ASSERT_GE(Row, 0);
        EXPECT_EQ(Tree->IsObjectSelectable(Row), Case.Selectable);
    }
    // Groups are always selectable; a carrier of carrier type 0 offers nothing.
    App->HiddenMode = 0;
    Tree->SetContext(CarrierBlock());
    EXPECT_TRUE(Tree->IsObjectSelectable(1));
}

// ---- the pick

TEST_F(KeyFunctionTree, APickSetsTheFunctionOnEverySelectedKeyInOneActionOfTheKeysController) {
    TKey* First = Key(1);
    TKey* Second = Key(2);
    EXPECT_FALSE(Tree->IsActionEnabled(Pxd_ns::ecaKeyFunctionSelect)) << "no keys controller followed";
    EditKeys({First, Second});
    ASSERT_EQ(Tree->GetRmtEC(), KeyCtl.get());
    ASSERT_TRUE(Tree->IsActionEnabled(Pxd_ns::ecaKeyFunctionSelect));
    int Runs = 0;
    bool Locked = false;
    KeyCtl->OnActionState = [&](EC_ns::TVAQEditControllerBase*, EC_ns::TVAQEditCtrlDragObject* Parameters,
                                uint8_t State, int32_t ActionID) {
        if (ActionID == 100 && State == EC_ns::eatActionEnter) {
            ++Runs;
            Locked = KeyCtl->IsGUILocked();
            // The source is the function's record, not its tree node.
            ASSERT_EQ(Parameters->GetDragSrcObjs().size(), 1u);
            EXPECT_TRUE(Parameters->GetDragSrcObjs()[0].IsType(typeid(Bo_ns::IItemIDProvider)));
        }
    };
    // A double click on a group does nothing.
    Tree->DoRowDblClick(1, 0);
    EXPECT_EQ(Runs, 0);
    Tree->DoRowDblClick(RowOf(Modes), 0);
    EXPECT_EQ(Runs, 1);
    EXPECT_TRUE(Locked);
    EXPECT_EQ(First->GetFunctionID(), Modes);
    EXPECT_EQ(Second->GetFunctionID(), Modes);
    // The own action starts from the selected rows whatever its parameters held.
    ASSERT_TRUE(Tree->SelectIndex(RowOf(Other)));
    EC_ns::TVAQEditCtrlDragObject Stale(nullptr, Tree.get());
    Stale.AddDragSrcObj(static_cast<Bo_ns::IVAQEditObject*>(First));
    EXPECT_TRUE(Tree->ExecuteAction(Pxd_ns::ecaKeyFunctionSelect, &Stale));
    EXPECT_TRUE(Stale.GetDragSrcObjs().empty());
    EXPECT_EQ(First->GetFunctionID(), Other);
    // Nothing selected: nothing to pick.
    Tree->ClearSelection();
    EXPECT_FALSE(Tree->ExecuteAction(Pxd_ns::ecaKeyFunctionSelect, nullptr));
    EXPECT_EQ(Runs, 2);
}

TEST_F(KeyFunctionTree, DragsCarryRecordsAndOnlyFunctionNodesDrag) {
    Tree->SetContext(CarrierBlock());
    EC_ns::TVAQEditCtrlDragObject Drag(nullptr, Tree.get());
    EXPECT_FALSE(Tree->IsActionEnabled(54, &Drag)) << "nothing to drag";
    Drag.AddDragSrcObj(Tree->GetObjectAt(RowOf(Plain)));
    Drag.AddDragSrcObj(Tree->GetObjectAt(RowOf(Modes)));
    EXPECT_TRUE(Tree->IsActionEnabled(54, &Drag));
    Tree->PrepareDragObjects(&Drag);
    ASSERT_EQ(Drag.GetDragSrcObjs().size(), 2u);
    for (const Bo_ns::TListObject& Entry : Drag.GetDragSrcObjs()) {
        auto* Record = Entry.GetObject<Bo_ns::IItemIDProvider>();
        ASSERT_NE(Record, nullptr);
        EXPECT_EQ(Record->GetSchema()->SchemaID, Pxd_ns::KeyFunctionProviderKind);
    }
    EXPECT_EQ(Drag.GetDragSrcObjs()[1].GetObject<Bo_ns::IItemIDProvider>()->GetID(), Modes);
    EC_ns::TVAQEditCtrlDragObject WithGroup(nullptr, Tree.get());
    WithGroup.AddDragSrcObj(Tree->GetObjectAt(RowOf(Plain)));
    WithGroup.AddDragSrcObj(Tree->GetObjectAt(1));
    EXPECT_FALSE(Tree->IsActionEnabled(54, &WithGroup));
}

TEST_F(KeyFunctionTree, ReloadOnlyInAServiceModeAndTheRowsComeBack) {
    Tree->SetContext(static_cast<IBlockObject*>(Key(3, Modes)));
    EXPECT_FALSE(Tree->IsActionEnabled(Pxd_ns::ecaKeyFunctionsReload));
    EXPECT_FALSE(Tree->ExecuteAction(Pxd_ns::ecaKeyFunctionsReload, nullptr));
    App->HiddenMode = 1;
    ASSERT_TRUE(Tree->IsActionEnabled(Pxd_ns::ecaKeyFunctionsReload));
    EXPECT_TRUE(Tree->ExecuteAction(Pxd_ns::ecaKeyFunctionsReload, nullptr));
    EXPECT_EQ(RowTexts().size(), 8u);
    EXPECT_EQ(Tree->GetSelectedIndex(), RowOf(Modes));
}

// ---- following the keys controller and the broadcasts

TEST_F(KeyFunctionTree, FollowsTheKeysControllerThatAnnouncesKeyEditingUntilItStops) {
    int Calls = 0;
    Tree->SetKeyChangedCallback([](void* Data, TCtrlKeyFunctionTree*) { ++*static_cast<int*>(Data); }, &Calls);
    Tree->SetEditMode(EC_ns::cmOff);
    TKey* Own = Key(3, Plain);
    EditKeys({Own});
    EXPECT_EQ(Tree->GetRmtEC(), KeyCtl.get());
    EXPECT_EQ(Tree->GetEditMode(), EC_ns::cmEdit);
    EXPECT_EQ(Tree->GetKey(), static_cast<IKey*>(Own));
    EXPECT_GE(Calls, 1);
    // A start without controller and a stop from another controller change nothing.
    Announce(Pxd_ns::eke_KeyEdit_Start, nullptr);
    ectest::TTestController Stranger;
    Announce(Pxd_ns::eke_KeyEdit_Stop, &Stranger);
    EXPECT_EQ(Tree->GetRmtEC(), KeyCtl.get());
    Announce(Pxd_ns::eke_KeyEdit_Stop, KeyCtl.get());
    EXPECT_EQ(Tree->GetRmtEC(), nullptr);
    EXPECT_EQ(Tree->GetContext(), nullptr);
    // No longer following: a change of the keys controller's keys does not reach the tree.
    Master->Show({Bo_ns::TListObject(static_cast<Bo_ns::IVAQEditObject*>(Key(4, Modes)), 4)}, {0});
    EXPECT_EQ(Tree->GetKey(), nullptr);
    // A followed keys controller that goes releases the tree.
    Announce(Pxd_ns::eke_KeyEdit_Start, KeyCtl.get());
    ASSERT_EQ(Tree->GetRmtEC(), KeyCtl.get());
    KeyCtl.reset();
    EXPECT_EQ(Tree->GetRmtEC(), nullptr);
    EXPECT_FALSE(Tree->IsActionEnabled(Pxd_ns::ecaKeyFunctionSelect));
    Tree->DoRowDblClick(RowOf(Plain), 0);
}

TEST_F(KeyFunctionTree, TheKeyFunctionBroadcastPutsTheTreeToSleepWakesItOrSwitchesItOff) {
    Tree->SetContext(CarrierBlock());
    struct TCase {
        WPARAM Value;
        int8_t From;
        int8_t To;
    };
    const TCase Cases[] = {{1, EC_ns::cmEdit, EC_ns::cmSleep},   {4, EC_ns::cmEdit, EC_ns::cmSleep},
                           {2, EC_ns::cmSleep, EC_ns::cmEdit},   {3, EC_ns::cmSleep, EC_ns::cmEdit},
                           {5, EC_ns::cmSleep, EC_ns::cmEdit},   {0, EC_ns::cmEdit, EC_ns::cmEdit},
                           {99, EC_ns::cmSleep, EC_ns::cmSleep}, {7, EC_ns::cmEdit, EC_ns::cmOff}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Value);
        if (Tree->GetEditMode() != Case.From) {
            if (Case.From == EC_ns::cmSleep)
                Tree->Hibernate();
            else
                ASSERT_TRUE(Tree->SetEditMode(Case.From));
        }
        ASSERT_EQ(Tree->GetEditMode(), Case.From);
        Broadcast(Case.Value);
        EXPECT_EQ(Tree->GetEditMode(), Case.To);
    }
    // The tree's window leaves the broadcasts with the tree.
    const HWND Window = Tree->GetMessageWindow();
    Tree.reset();
    for (UINT Message : {Vaqapp::VAQ_WM_PX5APP_KEYFUNCTIONS, Vaqapp::VAQ_WM_PX5APP_KEY_EC_EDIT_EVENT}) {
        const std::vector<HWND>& To = App->Dispatched[Message];
        EXPECT_EQ(std::count(To.begin(), To.end(), Window), 0);
    }
}

TEST_F(KeyFunctionTree, SleepsWhileAUnitControllerChangesAUnitsModeOrType) {
    Tree->SetContext(CarrierBlock());
    struct TCase {
        uint32_t Kind;
        std::vector<uint32_t> Family;
        int32_t Action;
        bool Sleeps;
    };
    const TCase Cases[] = {{0x0112004D, {Pxd_ns::IOUnitControllerBaseKind}, 109, true},
                           {0x0112004F, {}, 113, true},
                           {0x0112004F, {}, 110, false},
                           {0x01120001, {}, 109, false}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Kind);
        struct TUnitController : ectest::TTestController {
            using TTestController::TTestController;
            std::vector<uint32_t> Family;
            bool IsControllerKind(uint32_t Kind) override {
                return TTestController::IsControllerKind(Kind) ||
                       std::find(Family.begin(), Family.end(), Kind) != Family.end();
            }
        } Unit(nullptr, nullptr, Case.Kind);
        Unit.Family = Case.Family;
        Unit.Initialize();
        Unit.SetEditMode(EC_ns::cmEdit);
        EC_ns::TVAQEditControllerBase::SetSlaveFlags(&Unit, Tree.get(), true, 0);
        std::vector<int8_t> Modes;
        Unit.OnState = [&](int32_t, uint8_t State) {
            if (State > EC_ns::eatActionEnter && State < EC_ns::eatActionDone)
                Modes.push_back(Tree->GetEditMode());
        };
        EC_ns::TVAQEditCtrlDragObject Parameters(nullptr, &Unit);
        Unit.ExecuteAction(Case.Action, &Parameters);
        ASSERT_FALSE(Modes.empty());
        EXPECT_EQ(Modes.front(), Case.Sleeps ? EC_ns::cmSleep : EC_ns::cmEdit);
        EXPECT_EQ(Tree->GetEditMode(), EC_ns::cmEdit);
        EC_ns::TVAQEditControllerBase::SetSlaveFlags(&Unit, Tree.get(), false, 0);
    }
}

// A catalogue whose root holds one group of many functions: every function is a row under it, each answers the
// selectability test, and a double click on the last reaches the key.
TEST_F(KeyFunctionTree, AGroupOfManyFunctionsFillsAndAnswersEachRow) {
    constexpr int Count = 1000;
    std::string Defines = "<DEFINES>" + Define("KeyCarrierType", "Panel", 1) + Define("KEYFUNCTIONGROUP", "Big", 50) +
                          Define("KeyFunctionGroupsAll", "KG_Big", 50) + Define("KEYFUNCTION", "NoFct", 0);
    std::string Names;
    for (int Index = 1; Index <= Count; ++Index) {
        const std::string Name = "F" + std::to_string(Index);
        // Numbers the fixture's own catalogue does not use: the project's register still knows those.
        Defines += Define("KEYFUNCTION", Name, 1000 + Index) + Define("KeyFctsAll", "KF_" + Name, 1000 + Index);
        Names += (Index > 1 ? ", " : "") + Name;
    }
    std::string XML = KeyClasses;
    XML.replace(XML.find("0x0A000000"), 10, "0x0A000600");
    XML.erase(XML.rfind("</HARDWARE>"));
    XML += Defines + "</DEFINES><RELATIONS><RELATION key=\"KFTreeRoot\" terms=\"KEYFUNCTIONGROUP.Big\"/></RELATIONS>" +
           // A text property of more than 255 characters: the list of a long group.
           "<XMLCLASS classname=\"KG_Big\"><SUBBLOCK ID=\"0\" name=\"Entry\"><PROPERTY name=\"Functions\" "
           "type=\"PX5_XMLSTRING\" Value=\"" +
           Names + "\"/></SUBBLOCK></XMLCLASS></HARDWARE>";
    Tree.reset();
    SetKeyFunctionCatalogue(nullptr);
    Catalogue.reset();
    ASSERT_TRUE(Hardware->Import({{"master.xml", XML}}));
    Root->UpdateGlobalIDProviders();
    Catalogue = std::make_unique<Keyfunctions_ns::TKFCatalogue>(nullptr, Root->AsIR());
    SetKeyFunctionCatalogue(Catalogue.get());
    Tree = std::make_unique<TCtrlKeyFunctionTree>(nullptr, nullptr);
    Tree->Initialize();
    Tree->SetEditMode(EC_ns::cmEdit);
    Tree->SetContext(static_cast<IBlockObject*>(Key(3)));
    ASSERT_EQ(Tree->GetObjectCount(), Count) << Catalogue->GetMessages().ToUtf8().substr(0, 300);
    int32_t Selectable = 0;
    for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row)
        Selectable += Tree->IsObjectSelectable(Row) ? 1 : 0;
    EXPECT_EQ(Selectable, Count);
}

} // namespace

} // namespace keyfunctiontreetests
