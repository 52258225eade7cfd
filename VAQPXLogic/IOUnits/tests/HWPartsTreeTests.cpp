// Tests of the hardware parts tree controller over a small imported catalogue: rows a level at a time, row heights and
// drawing, the picture queue on a stepped message clock, the compatible-parts filter, the browse view, the drags and
// bad catalogues.
#include "VAQPXLogic/IOUnits/tests/OUnitTestSupport.h"

#include "HWDB/Core/HWPartInfoIntf.h"
#include "Platform/CustomAction.h"
#include "Platform/Graphics.h"
#include "Platform/Messages.h"
#include "TestSupport/LogCapture.h"
#include "VAQPXLogic/IOUnits/CtrlHWPartsTree.h"
#include "VAQPXLogic/IOUnits/IOUnitsControllerClasses.h"
#include "VAQPXLogic/IOUnits/PartPictureMaker.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"
#include "VAQPXLogic/Nodes/CtrlHWPartData.h"
#include "VAQPXLogic/PX/PXCtrlFactory.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <string>

namespace hwpartstreetests {

namespace {

using namespace ounittest;
using Px_ctrls::TCtrlHWPartData;

// The root holds a group of two parts (the first with a description and item status 2), a part and an entry that
// names no function block; LOOP lists itself.
const char* const TreeParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="PA" Value="7501"/>
    <DEFINE type="PartType" Name="PB" Value="7502"/>
    <DEFINE type="PartType" Name="PC" Value="7503"/>
    <DEFINE type="resource" Name="ITEMSTATUS"/>
    <DEFINE type="resource" Name="ARTIKELNUMMER"/>
  </DEFINES>
  <RELATIONS>
    <RELATION key="PARTSROOT" terms="GROUP_A, PART_C, NOFB"/>
    <RELATION key="GROUP_A" terms="PART_A, PART_B"/>
    <RELATION key="LOOP" terms="LOOP"/>
  </RELATIONS>
  <PARTLIST>
    <PART typeid="$PA" name="Part A" defaultlabel="A"><description>Desk of A</description>
      <PARTMODE ID="0" NAME="A" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="PART_A"><DEFINES><RESOURCE Name="ITEMSTATUS" Value="2"/>
        <RESOURCE Name="ARTIKELNUMMER" Value="4711"/></DEFINES></FUNCTIONBLOCK>
    </PART>
    <PART typeid="$PB" name="Part B" defaultlabel="B">
      <PARTMODE ID="0" NAME="B" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="PART_B"/>
    </PART>
    <PART typeid="$PC" name="Part C" defaultlabel="C">
      <PARTMODE ID="0" NAME="C" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="PART_C"/>
    </PART>
  </PARTLIST>
</HARDWARE>)";
constexpr uint32_t PartA = 7501, PartB = 7502, PartC = 7503;

// Draws one colour per part id; refuses or throws for the parts it is told.
class TFakePictureMaker : public IVAQPartPictureMaker {
public:
    TFakePictureMaker() { ++Made; }
    static IVAQPartPictureMaker* Make() { return new TFakePictureMaker(); }
    void SetDataBase(Hwinfo_ns::IHWInfoDB* To) override { Database = To; }
    std::unique_ptr<Platform::TBitmap> MakePicture(Hwinfo_ns::IHWInfo* Part) override {
        auto* Info = Hwinfo_ns::AsPartInfo(Part);
        const uint32_t ID = Info != nullptr ? uint32_t(Part->GetBlockObjectIntf()->GetID()) : 0;
        Drawn.push_back(ID);
        if (ID == Throwing)
            throw std::runtime_error("view broken");
        if (Info == nullptr || ID == Refused)
            return nullptr;
        auto Picture = std::make_unique<Platform::TBitmap>();
        Picture->SetSize(PictureWidth, PictureHeight);
        for (int32_t Y = 0; Y < PictureHeight; ++Y)
            for (int32_t X = 0; X < PictureWidth; ++X)
                Picture->ScanLine(Y)[X] = ColourOf(ID);
        return Picture;
    }
    static Platform::ARGB ColourOf(uint32_t ID) { return 0xFF000000u | (ID * 2654435761u & 0xFFFFFF); }

    static inline int Made = 0;
    static inline Hwinfo_ns::IHWInfoDB* Database = nullptr;
    static inline std::vector<uint32_t> Drawn;
    static inline uint32_t Refused = 0;
    static inline uint32_t Throwing = 0;
};

// Takes the actions its master leaves unhandled and notes whether the master's GUI was locked.
class TForwardSlave : public EC_ns::TVAQEditControllerBase {
public:
    explicit TForwardSlave(EC_ns::TVAQEditControllerBase* Master)
        : TVAQEditControllerBase(nullptr, nullptr), FMaster(Master) {
        SetOwnSlaveFlags(EC_ns::surExecActions);
    }
    std::vector<int32_t> Actions;
    std::vector<bool> Locked;

protected:
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject*, bool& Handled, bool&) override {
        Actions.push_back(ActionID);
        Locked.push_back(FMaster->IsGUILocked());
        Handled = true;
        return true;
    }

private:
    EC_ns::TVAQEditControllerBase* FMaster;
};

class HWPartsTreeTest : public devicetest::DeviceTest {
protected:
    void SetUp() override {
        Bo_ns::InitVAQData();
        DeviceTest::SetUp();
        Px_ctrls::RegisterControllerNodeClasses();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", OUnitMaster}, {"parts.xml", TreeParts}}));
        SetHWDBPort(GetProcessHWDBPort());
        App = std::make_unique<ectest::TAppDouble>();
        Platform::SetMessageClock([this] { return Now.load(); });
        PreviousMaker = GetPartPictureMaker();
        SetPartPictureMaker(&TFakePictureMaker::Make);
        TFakePictureMaker::Drawn.clear();
        TFakePictureMaker::Refused = TFakePictureMaker::Throwing = 0;
        Device = AddDevice(13, 64);
        Tree = MakeTree(u"PARTSROOT");
    }
    void TearDown() override {
        Tree.reset();
        SetPartPictureMaker(PreviousMaker);
        Platform::SetMessageClock(nullptr);
        App.reset();
        Root.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    std::unique_ptr<TCtrlHWPartsTree> MakeTree(const UnicodeString& RootKey) {
        TCtrlHWPartsTreeInit Init(nullptr, RootKey);
        auto Made = std::make_unique<TCtrlHWPartsTree>(nullptr, &Init);
        Made->Initialize();
        Made->SetEditMode(EC_ns::cmEdit);
        Made->SetContext(Device);
        return Made;
    }
    TCtrlHWPartData* Node(int32_t Row) { return dynamic_cast<TCtrlHWPartData*>(Tree->GetObjectAt(Row)); }
    int32_t RowOf(std::u16string_view Caption) {
        for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row)
            if (Node(Row) != nullptr && Node(Row)->Caption == Caption)
                return Row;
        return -1;
    }
    std::vector<std::u16string> Captions() {
        std::vector<std::u16string> Out;
        for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row)
            Out.push_back(Node(Row) != nullptr ? std::u16string(Node(Row)->Caption) : u"<none>");
        return Out;
    }
    // One turn of the picture timer: the clock stepped past its period, the messages handled.
    void Tick() {
        Now += TCtrlHWPartsTree::PictureTimerMs;
        Platform::ProcessMessages();
    }
    Hwinfo_ns::IHWInfo* Record(uint32_t ID) { return Hardware->Database()->GetQueries()->GetPartInfo(int32_t(ID)); }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<ectest::TAppDouble> App;
    std::atomic<int64_t> Now{1000};
    TPartPictureMakerFn PreviousMaker = nullptr;
    TBaseDevice* Device = nullptr;
    std::unique_ptr<TCtrlHWPartsTree> Tree;
};

TEST_F(HWPartsTreeTest, TheRootAndAnOpenedGroupListTheirEntries) {
    ASSERT_EQ(Captions(), (std::vector<std::u16string>{u"GROUP_A", u"Part C", u"NOFB"}));
    EXPECT_EQ(Tree->GetRow(1)->Entry.tag, PartC);
    EXPECT_EQ(Tree->GetRow(1)->Entry.name, u"PART_C");
    EXPECT_EQ(Node(1)->PartInfo, Hwinfo_ns::AsPartInfo(Record(PartC)));
    // The entry that names no function block is a group, as the group is.
    EXPECT_EQ(Node(2)->PartInfo, nullptr);
    EXPECT_TRUE(Tree->CanExpandRow(2));
    EXPECT_FALSE(Tree->CanExpandRow(1));
    ASSERT_EQ(Tree->GetParts().size(), 1u);

    ASSERT_TRUE(Tree->ExpandRow(0));
    EXPECT_FALSE(Tree->ExpandRow(0)) << "a group's entries are listed once";
    ASSERT_EQ(Captions(), (std::vector<std::u16string>{u"GROUP_A", u"Part C", u"NOFB", u"Part A", u"Part B"}));
    EXPECT_EQ(Tree->GetRow(3)->Parent, 0);
    EXPECT_EQ(Node(3)->PathKey, Tree->GetRowPathKey(0));
    EXPECT_NE(Node(3)->PathKey, 0u);
    EXPECT_EQ(Node(3)->StatusIcon, 2u);
    EXPECT_EQ(Node(4)->StatusIcon, 0u);
    std::vector<uint32_t> Shown;
    for (const TPartIDModeID& Part : Tree->GetParts())
        Shown.push_back(Part.TypeID);
    EXPECT_EQ(Shown, (std::vector<uint32_t>{PartC, PartA, PartB}));
    // Every listing adds its parts again.
    Tree->UpdateObjectsList();
    EXPECT_EQ(Tree->GetParts().size(), 4u);

    Tree->SetContext(nullptr);
    EXPECT_EQ(Tree->GetObjectCount(), 0) << "without a database nothing is listed";
}

TEST_F(HWPartsTreeTest, AnEntryListingItsOwnKeyOpensOneLevelPerAsk) {
    Tree = MakeTree(u"LOOP");
    ASSERT_EQ(Tree->GetObjectCount(), 1);
    for (int32_t Row = 0; Row < 5; ++Row) {
        ASSERT_TRUE(Tree->ExpandRow(Row));
        EXPECT_EQ(Tree->GetObjectCount(), Row + 2);
    }
}

TEST_F(HWPartsTreeTest, RowHeightsAndTheRowsDrawnWithDescriptions) {
    Tree->ExpandRow(0);
    const int32_t A = RowOf(u"Part A"), C = RowOf(u"Part C");
    EXPECT_EQ(Tree->GetRowHeight(0, 17), 18);
    EXPECT_EQ(Tree->GetRowHeight(A, 17), 36);

    EC_ns::TECRowPaint Paint;
    ASSERT_TRUE(Tree->GetRowPaint(A, false, Paint));
    ASSERT_EQ(Paint.Lines.size(), 2u);
    EXPECT_EQ(Paint.Lines[0].Text, u"Part A");
    EXPECT_EQ(Paint.Lines[0].Color, Platform::clWindowText);
    EXPECT_FALSE(Paint.Lines[0].Italic);
    EXPECT_EQ(Paint.Lines[1].Text, u"Desk of A");
    EXPECT_TRUE(Paint.Lines[1].Italic);
    EXPECT_EQ(Paint.Lines[1].Color, 0x808080);
    EXPECT_EQ(Paint.IconIndex, 2);
    EXPECT_EQ(Paint.IconLine, 2);
    ASSERT_TRUE(Tree->GetRowPaint(A, true, Paint));
    EXPECT_EQ(Paint.Lines[0].Color, 0xFFFFFF);
    EXPECT_EQ(Paint.Lines[1].Color, 0xC0C0C0);
    ASSERT_TRUE(Tree->GetRowPaint(RowOf(u"Part B"), false, Paint));
    EXPECT_EQ(Paint.IconIndex, -1) << "no icon for status 0";
    EXPECT_FALSE(Tree->GetRowPaint(0, false, Paint)) << "groups are drawn as usual";

    // Descriptions off: 18 unless the picture is queued or drawn.
    Platform::TCustomAction Menu;
    Menu.Checked = false;
    EC_ns::TVAQEditCtrlDragObject* Parameters = Tree->GetDragObject(102);
    Parameters->SenderAction = &Menu;
    ASSERT_TRUE(Tree->ExecuteAction(102, Parameters));
    EXPECT_FALSE(Tree->GetRowPaint(A, false, Paint));
    EXPECT_EQ(Tree->GetRowHeight(A, 17), 18);
    EXPECT_EQ(Tree->GetIndexHook(Tree->GetObjectAt(C), 0), -1);
    EXPECT_EQ(Tree->GetRowHeight(C, 17), 120) << "queued";
    Tick();
    EXPECT_EQ(Tree->GetRowHeight(C, 17), 120) << "drawn";
}

TEST_F(HWPartsTreeTest, PicturesAreQueuedOnceAndDrawnOnePerTick) {
    Tree->ExpandRow(0);
    const int32_t A = RowOf(u"Part A"), B = RowOf(u"Part B"), C = RowOf(u"Part C");
    EXPECT_FALSE(Tree->IsPictureTimerOn());
    EXPECT_EQ(Tree->GetIndexHook(Tree->GetObjectAt(C), 0), -1);
    EXPECT_EQ(Tree->GetIndexHook(Tree->GetObjectAt(C), 0), -1);
    EXPECT_EQ(Tree->GetIndexHook(Tree->GetObjectAt(B), 0), -1);
    EXPECT_EQ(Tree->GetIndexHook(Tree->GetObjectAt(0), 0), -1) << "groups have no picture";
    EXPECT_EQ(Tree->GetIndexHook(Tree->GetObjectAt(A), 1), -1) << "only column 0";
    EXPECT_EQ(Tree->GetPictureCache().Pending, (std::set<uint32_t>{PartB, PartC}));
    EXPECT_TRUE(Tree->IsPictureTimerOn());

    const int32_t Refreshes = Tree->GetRefreshCount();
    Now += TCtrlHWPartsTree::PictureTimerMs - 1;
    Platform::ProcessMessages();
    EXPECT_TRUE(TFakePictureMaker::Drawn.empty()) << "not before the period";
    Tick();
    EXPECT_EQ(TFakePictureMaker::Drawn, (std::vector<uint32_t>{PartB})) << "the smallest id first";
    EXPECT_EQ(Tree->GetIndexHook(Tree->GetObjectAt(B), 0), 0);
    EXPECT_GT(Tree->GetRefreshCount(), Refreshes) << "the view is told";
    const Platform::TBitmap* Picture = Tree->Pictures().GetImage(0);
    ASSERT_NE(Picture, nullptr);
    EXPECT_EQ(Picture->Pixel(30, 60), TFakePictureMaker::ColourOf(PartB));
    EXPECT_EQ(Tree->Pictures().GetTransparentColor(), 0xEFEFEF);
    Tick();
    EXPECT_EQ(Tree->GetIndexHook(Tree->GetObjectAt(C), 0), 1);
    EXPECT_FALSE(Tree->IsPictureTimerOn()) << "nothing pending";

    // A part that cannot be drawn keeps no picture and is not queued again by the repaint that follows, only by the
    // rows of a new listing; so is one whose view throws.
    for (uint32_t* Bad : {&TFakePictureMaker::Refused, &TFakePictureMaker::Throwing}) {
        TFakePictureMaker::Refused = TFakePictureMaker::Throwing = 0;
        *Bad = PartA;
        TFakePictureMaker::Drawn.clear();
        Tree->UpdateObjectsList();
        Tree->ExpandRow(0);
        const int32_t Again = RowOf(u"Part A");
        EXPECT_EQ(Tree->GetIndexHook(Tree->GetObjectAt(Again), 0), -1);
        Tick();
        EXPECT_EQ(Tree->GetIndexHook(Tree->GetObjectAt(Again), 0), -1);
        EXPECT_EQ(Tree->GetRowHeight(Again, 17), 36);
        Tick();
        EXPECT_EQ(TFakePictureMaker::Drawn, (std::vector<uint32_t>{PartA}));
        EXPECT_EQ(Tree->GetPictureCache().Pictures.count(PartA), 0u);
        EXPECT_FALSE(Tree->IsPictureTimerOn());
    }

    // Without a database nothing is drawn and the timer stops.
    TFakePictureMaker::Throwing = 0;
    Tree->UpdateObjectsList();
    Tree->ExpandRow(0);
    Tree->GetIndexHook(Tree->GetObjectAt(RowOf(u"Part A")), 0);
    ASSERT_TRUE(Tree->IsPictureTimerOn());
    Tree->SetContext(nullptr);
    Tree->DrawNextPicture();
    EXPECT_FALSE(Tree->IsPictureTimerOn());
}

TEST_F(HWPartsTreeTest, NoTurnReachesATreeThatIsGone) {
    Tree->GetIndexHook(Tree->GetObjectAt(1), 0);
    ASSERT_TRUE(Tree->IsPictureTimerOn());
    Tree.reset();
    Tick();
    EXPECT_TRUE(TFakePictureMaker::Drawn.empty());
}

TEST_F(HWPartsTreeTest, AnotherDatabaseForgetsThePartsOfTheOldOne) {
    Tree->ExpandRow(0);
    Tree->SetCompatibleParts({{PartC, 1, Hwinfo_ns::AsPartInfo(Record(PartC))}});
    Tree->GetIndexHook(Tree->GetObjectAt(1), 0);
    Tick();
    Tree->GetIndexHook(Tree->GetObjectAt(3), 0);
    ASSERT_FALSE(Tree->GetPictureCache().Pictures.empty());
    ASSERT_FALSE(Tree->GetPictureCache().Pending.empty());
    const Hwinfo_ns::IHWInfoDB* Before = TFakePictureMaker::Database;
    EXPECT_EQ(Before, Hardware->Database());

    Tree->SetContext(nullptr);
    EXPECT_TRUE(Tree->GetPictureCache().Pictures.empty());
    EXPECT_TRUE(Tree->GetPictureCache().Pending.empty());
    EXPECT_EQ(Tree->Pictures().GetImageCount(), 0);
    EXPECT_TRUE(Tree->GetParts().empty());
    EXPECT_FALSE(Tree->IsPictureTimerOn());
    EXPECT_EQ(TFakePictureMaker::Database, nullptr);
    Tree->SetContext(Device);
    EXPECT_EQ(Tree->GetParts().size(), 1u) << "listed again from the database now";
}

TEST_F(HWPartsTreeTest, AnArticleFileChangesTheStatusesListedAfterIt) {
    // Each line sets the item state of the part with that article number in place; the next listing shows it.
    for (const auto& [State, Icon] : {std::pair{"lieferzeit", 1u}, {"standard", 0u}, {"discontinued", 3u}}) {
        std::ofstream(Hardware->PathOf("articles.txt")) << "4711|Part A|x|1|y|" << State << "|1\n";
        ASSERT_TRUE(Hardware->Database()->ImportArticleData(u"articles.txt"));
        Tree->UpdateObjectsList();
        ASSERT_TRUE(Tree->ExpandRow(0));
        const int32_t A = RowOf(u"Part A");
        ASSERT_GE(A, 0);
        EXPECT_EQ(Node(A)->StatusIcon, Icon) << State;
        EXPECT_EQ(Node(A)->ModeID, 1u);
    }
}

TEST_F(HWPartsTreeTest, CompatibleOnlyAndTheFilterActions) {
    Tree->ExpandRow(0);
    const int32_t A = RowOf(u"Part A"), C = RowOf(u"Part C");
    {
        vaqtest::TLogCapture Log(0x20005);
        for (int32_t Row = 0; Row < Tree->GetObjectCount(); ++Row)
            EXPECT_FALSE(Tree->IsObjectSelectable(Row)) << Row;
        EXPECT_EQ(Log.With(u"TCtrlHWPartsTree -> NO Compat parts.").size(), size_t(Tree->GetObjectCount()));
    }
    Tree->SetCompatibleParts({{PartC, Node(C)->ModeID, Node(C)->PartInfo}});
    EXPECT_TRUE(Tree->IsObjectSelectable(C));
    EXPECT_FALSE(Tree->IsObjectSelectable(A));
    EXPECT_TRUE(Tree->IsObjectSelectable(0)) << "groups always";
    Tree->SetCompatibleParts({{PartC, Node(C)->ModeID + 1, Node(C)->PartInfo}});
    EXPECT_FALSE(Tree->IsObjectSelectable(C)) << "another mode is another part";
    Tree->SetCompatibleParts({{PartC, Node(C)->ModeID, Node(A)->PartInfo}});
    EXPECT_FALSE(Tree->IsObjectSelectable(C)) << "another record is another part";
    // A part listed twice, beside an entry without part or record.
    Tree->SetCompatibleParts(
        {{0, 0, nullptr}, {PartC, Node(C)->ModeID, Node(C)->PartInfo}, {PartC, Node(C)->ModeID, Node(C)->PartInfo}});
    EXPECT_TRUE(Tree->IsObjectSelectable(C));
    EXPECT_FALSE(Tree->IsObjectSelectable(A));

    struct TCase {
        int32_t Action;
        bool Checked;
        bool CompatibleOnly;
    };
    Platform::TCustomAction Menu;
    for (const TCase& Case :
         {TCase{100, true, false}, TCase{101, true, true}, TCase{100, false, true}, TCase{101, false, false}}) {
        Menu.Checked = Case.Checked;
        EC_ns::TVAQEditCtrlDragObject* Parameters = Tree->GetDragObject(Case.Action);
        Parameters->SenderAction = &Menu;
        EXPECT_TRUE(Tree->ExecuteAction(Case.Action, Parameters));
        EXPECT_EQ(Tree->GetCompatibleOnly(), Case.CompatibleOnly) << Case.Action << " " << Case.Checked;
        EXPECT_EQ(Tree->IsObjectSelectable(A), !Case.CompatibleOnly);
    }
    // Without a menu action the check actions are not this controller's: they go on to a slave.
    TForwardSlave Slave(Tree.get());
    Tree->AddSlave(&Slave);
    for (int32_t Action : {100, 101, 102})
        Tree->ExecuteAction(Action, Tree->GetDragObject(Action));
    EXPECT_EQ(Slave.Actions, (std::vector<int32_t>{100, 101, 102}));
    EXPECT_FALSE(Tree->GetCompatibleOnly());
    EXPECT_TRUE(Tree->GetShowDescriptions());
    Tree->RemoveSlave(&Slave);
}

TEST_F(HWPartsTreeTest, ARowAsksAgainOnceItHoldsAnotherPart) {
    // Rows keep their answers between the view's asks; a row that takes over another row's fields answers for the
    // part it holds now.
    Tree->ExpandRow(0);
    const int32_t A = RowOf(u"Part A"), C = RowOf(u"Part C");
    Tree->SetCompatibleParts({{PartC, Node(C)->ModeID, Node(C)->PartInfo}});
    ASSERT_TRUE(Tree->IsObjectSelectable(C));
    ASSERT_FALSE(Tree->IsObjectSelectable(A));
    TCtrlHWPartData PartAFields;
    ASSERT_EQ(PartAFields.CopyPropertiesFrom(Node(A)), 1);
    ASSERT_EQ(Node(A)->CopyPropertiesFrom(Node(C)), 1);
    EXPECT_TRUE(Tree->IsObjectSelectable(A));
    ASSERT_EQ(Node(C)->CopyPropertiesFrom(&PartAFields), 1);
    EXPECT_FALSE(Tree->IsObjectSelectable(C));
}

TEST_F(HWPartsTreeTest, ANewSetKeepsNothingOfTheLastOne) {
    // A set of the same size goes into the table of the last one, also with an empty set between them (as the host's
    // filter sends before each result): the parts of the last set are gone from it.
    Tree->ExpandRow(0);
    const int32_t A = RowOf(u"Part A"), C = RowOf(u"Part C");
    const TPartIDModeID PartAKey{PartA, Node(A)->ModeID, Node(A)->PartInfo};
    const TPartIDModeID PartCKey{PartC, Node(C)->ModeID, Node(C)->PartInfo};
    for (const bool EmptyBetween : {false, true}) {
        Tree->SetCompatibleParts({PartCKey});
        ASSERT_TRUE(Tree->IsObjectSelectable(C));
        if (EmptyBetween) {
            Tree->SetCompatibleParts({});
            EXPECT_FALSE(Tree->IsObjectSelectable(C));
        }
        Tree->SetCompatibleParts({PartAKey});
        EXPECT_FALSE(Tree->IsObjectSelectable(C)) << EmptyBetween;
        EXPECT_TRUE(Tree->IsObjectSelectable(A)) << EmptyBetween;
    }
}

TEST_F(HWPartsTreeTest, BrowseViewCopiesThePartsAndKeepsTheRootKey) {
    TPartIDModeIDs Parts{{PartA, 1, nullptr}, {PartB, 1, nullptr}};
    int32_t Refreshes = Tree->GetRefreshCount();
    Tree->SetCompatibleParts(Parts);
    Parts.clear();
    EXPECT_GT(Tree->GetRefreshCount(), Refreshes);
    Tree->SetEditMode(EC_ns::cmOff);
    Refreshes = Tree->GetRefreshCount();
    Tree->SetCompatibleParts({{PartC, 1, nullptr}});
    EXPECT_EQ(Tree->GetRefreshCount(), Refreshes) << "no refresh while off";
    Tree->SetEditMode(EC_ns::cmEdit);
    Tree->SetContext(Device);

    Tree->SetCompatibleParts(Tree->GetParts());
    EXPECT_EQ(Tree->GetRootKey(), u"PARTSROOT");
    const size_t Listed = Tree->GetParts().size();
    EXPECT_TRUE(Tree->SetRootKey(u"GROUP_A"));
    EXPECT_FALSE(Tree->SetRootKey(u"GROUP_A"));
    EXPECT_EQ(Tree->GetParts().size(), Listed + 2) << "one refill";
    EXPECT_EQ(Tree->GetRootKey(), u"GROUP_A");
    EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"Part A", u"Part B"}));
}

TEST_F(HWPartsTreeTest, PartDragsCarryThePartAndAreHandedOn) {
    Tree->ExpandRow(0);
    const int32_t A = RowOf(u"Part A"), C = RowOf(u"Part C");
    Tree->SetCompatibleParts(Tree->GetParts());
    Tree->GetIndexHook(Tree->GetObjectAt(C), 0);
    Tick();
    ASSERT_TRUE(Tree->SelectIndex(C));
    auto* Drag = dynamic_cast<EC_ns::TVAQUnitDragCtrlObj*>(Tree->GetDragObject(EC_ns::ecaDragOut));
    ASSERT_NE(Drag, nullptr);
    Drag->DropX = Drag->DropY = 7;
    Drag->SrcKind = 3;
    Drag->Index = 4;
    Drag->DropRow = 5;
    Tree->PrepareDragObjects(Drag);
    EXPECT_EQ(Drag->Part, Node(C)->PartInfo);
    EXPECT_EQ(Drag->PartMode, Node(C)->ModeID);
    EXPECT_EQ(Drag->DropX + Drag->DropY + Drag->SrcKind, 0);
    EXPECT_EQ(Drag->Index, 0);
    EXPECT_EQ(Drag->DropRow, -1);
    EXPECT_EQ(Tree->GetDragPicture(), Tree->Pictures().GetImage(0));
    EXPECT_NE(Drag->DragImages, nullptr);

    // 54 only for a part first.
    EXPECT_TRUE(Tree->IsActionEnabled(EC_ns::ecaDragOut, Drag));
    Tree->SelectIndex(0);
    EXPECT_FALSE(Tree->IsActionEnabled(EC_ns::ecaDragOut, Tree->GetDragObject(EC_ns::ecaDragOut)));
    Tree->ClearSelection();
    Tree->SelectIndex(A);
    Drag = dynamic_cast<EC_ns::TVAQUnitDragCtrlObj*>(Tree->GetDragObject(EC_ns::ecaDragOut));
    Tree->PrepareDragObjects(Drag);
    EXPECT_EQ(Drag->DragImages, nullptr) << "no picture drawn yet";

    // Its own drag with 54: action 100 under the GUI lock, handed to the slave.
    TForwardSlave Slave(Tree.get());
    Tree->AddSlave(&Slave);
    Tree->AcceptDrop(Drag);
    EXPECT_EQ(Drag->ActionID, 100);
    EXPECT_EQ(Slave.Actions, (std::vector<int32_t>{100}));
    EXPECT_EQ(Slave.Locked, (std::vector<bool>{true}));
    EXPECT_FALSE(Tree->IsGUILocked());

    // The end: with the end flag 101 when dropped, else 102; else one object runs its own action.
    struct TCase {
        uint8_t EndFlag;
        bool Dropped;
        int32_t Expected;
    };
    for (const TCase& Case : {TCase{1, true, 101}, TCase{1, false, 102}, TCase{0, true, 100}}) {
        Slave.Actions.clear();
        Drag = dynamic_cast<EC_ns::TVAQUnitDragCtrlObj*>(Tree->GetDragObject(EC_ns::ecaDragOut));
        Drag->ActionID = 100;
        Drag->TagFlag = Case.EndFlag;
        Tree->DoEndDrag(Drag, Case.Dropped);
        EXPECT_EQ(Slave.Actions, (std::vector<int32_t>{Case.Expected})) << int(Case.EndFlag) << Case.Dropped;
        EXPECT_TRUE(Drag->GetDragSrcObjs().empty()) << "finished";
    }
    Tree->RemoveSlave(&Slave);

    // A unit dragged in from another control: 103 with the unit's identity.
    EC_ns::TVAQUnitDragCtrlObj Foreign(nullptr, nullptr);
    TBUnitItemIdent Unit(9, 0, TBUnitItemIdent::KindPort, nullptr, 3, false);
    Foreign.AddDragSrcObj(&Unit);
    Tree->AcceptDrop(&Foreign);
    EXPECT_EQ(Foreign.ActionID, 103);
    EXPECT_EQ(Foreign.DstAddr, TUnitItemAddr(3, 9, 0));
}

TEST_F(HWPartsTreeTest, TheFactoryMakesTheTreeByItsKind) {
    RegisterIOUnitsControllerClasses();
    std::unique_ptr<EC_ns::IVAQEditController> Made(
        TPXCtrlFactory::Instance().Create(nullptr, CtrlHWPartsTreeKind, nullptr));
    ASSERT_NE(dynamic_cast<TCtrlHWPartsTree*>(Made.get()), nullptr);
    EXPECT_EQ(Made->GetKind(), 0x01120050u);
}

TEST_F(HWPartsTreeTest, LargeAndOddCatalogues) {
    // 10,000 entries under one key, every one a part.
    std::string Terms;
    for (int I = 0; I < 10000; ++I)
        Terms += (I > 0 ? ", " : "") + std::string(I % 2 ? "PART_A" : "PART_B");
    vaqtest::THWDBSandbox Big;
    std::string Parts(TreeParts);
    Parts.replace(Parts.find("<RELATION key=\"LOOP\""), 0, "<RELATION key=\"BIG\" terms=\"" + Terms + "\"/>");
    ASSERT_TRUE(Big.Import({{"master.xml", OUnitMaster}, {"parts.xml", Parts}}));
    Tree = MakeTree(u"BIG");
    EXPECT_EQ(Tree->GetObjectCount(), 10000);
    TPartIDModeIDs Many;
    for (uint32_t I = 0; I < 100000; ++I)
        Many.push_back({I, 1, nullptr});
    Many.push_back({PartA, Node(1)->ModeID, Node(1)->PartInfo});
    Tree->SetCompatibleParts(Many);
    EXPECT_TRUE(Tree->IsObjectSelectable(1));
    EXPECT_FALSE(Tree->IsObjectSelectable(0));
    // An empty root key and one of 64 KiB list nothing.
    for (const UnicodeString& Key : {UnicodeString(), UnicodeString(std::u16string(65536, u'K'))}) {
        Tree->SetRootKey(Key);
        EXPECT_EQ(Tree->GetObjectCount(), 0);
    }
    Tree.reset();
}

// Sets the compatible parts from inside its own fill, once the listed rows are made and before they are placed: the
// first part of the listing becomes the only compatible one.
class TCompatibleInFill : public TCtrlHWPartsTree {
public:
    using TCtrlHWPartsTree::TCtrlHWPartsTree;
    int Calls = 0;

protected:
    void Sort(Bo_ns::TObjectsList& Rows) override {
        for (const Bo_ns::TListObject& Row : Rows)
            if (auto* Part = dynamic_cast<TCtrlHWPartData*>(Row.GetEditObject()); Part && Part->PartInfo) {
                ++Calls;
                SetCompatibleParts({{Part->PartID, Part->ModeID, Part->PartInfo}});
                return;
            }
    }
};

TEST_F(HWPartsTreeTest, CompatiblePartsSetDuringAFill) {
    TCtrlHWPartsTreeInit Init(nullptr, u"PARTSROOT");
    auto Own = std::make_unique<TCompatibleInFill>(nullptr, &Init);
    Own->Initialize();
    Own->SetEditMode(EC_ns::cmEdit);
    Own->SetContext(Device);
    ASSERT_TRUE(Own->ExpandRow(0));
    EXPECT_EQ(Own->Calls, 2) << "the root's listing and the group's";
    // The rows are those of a plain fill, and the set made during the group's fill decides.
    std::vector<std::u16string> Rows;
    for (int32_t Row = 0; Row < Own->GetObjectCount(); ++Row)
        Rows.push_back(std::u16string(Own->GetObjectAt(Row)->GetLabel()));
    EXPECT_EQ(Rows, (std::vector<std::u16string>{u"GROUP_A", u"Part C", u"NOFB", u"Part A", u"Part B"}));
    EXPECT_TRUE(Own->IsObjectSelectable(3));
    EXPECT_FALSE(Own->IsObjectSelectable(4));
    EXPECT_FALSE(Own->IsObjectSelectable(1));
    EXPECT_TRUE(Own->IsObjectSelectable(0));
}

} // namespace

} // namespace hwpartstreetests
