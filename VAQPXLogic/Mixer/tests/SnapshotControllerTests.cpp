// Tests of the channel snapshot type and mixer snapshot controllers: contexts, the global limit on adds and pastes,
// the protected first type, new ids, the columns of the user-group and mixer sets and their undo steps.
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXLogic/Mixer/CtrlChSnap.h"
#include "VAQPXLogic/Mixer/CtrlMxSnap.h"
#include "VAQPXLogic/Mixer/MixerControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

#include <map>

namespace snapshotcontrollertests {

using namespace ctrltest;
using Bo_ns::IVAQClass;

namespace {

// The constants table with some keys answered by the test; the rest by the table it replaces.
class TConstantsOverride : public IConstantsTable {
public:
    TConstantsOverride() : FPrevious(GetConstantsTable()) { SetConstantsTable(this); }
    ~TConstantsOverride() { SetConstantsTable(FPrevious); }
    int32_t Lookup(std::u16string_view Key, IPXObject* Context) override {
        auto Found = Values.find(std::u16string(Key));
        if (Found != Values.end())
            return Found->second;
        return FPrevious != nullptr ? FPrevious->Lookup(Key, Context) : 0;
    }
    std::map<std::u16string, int32_t> Values;

private:
    IConstantsTable* FPrevious;
};

class SnapshotTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterMixerControllerClasses();
        Global = dynamic_cast<IGlobalData*>(Root()->GetGlobalData());
        ASSERT_NE(Global, nullptr);
        Types = Global->GetSnapshotTypes();
        ASSERT_NE(Types, nullptr);
        ASSERT_NE(Types->GetByID(1), nullptr);
        Snapshots = Console->GetMixerSnapshotVector();
        ASSERT_NE(Snapshots, nullptr);
        Constants = std::make_unique<TConstantsOverride>();
    }
    void TearDown() override {
        Constants.reset();
        Types = nullptr;
        ControllerTest::TearDown();
    }
    // Leaves the first type and adds types up to Count, labelled "Type <n>".
    void TypesUpTo(uint32_t Count) {
        while (Types->Size() > 1)
            Types->Delete(Types->GetByIndex(Types->Size() - 1));
        for (uint32_t ID = 2; Types->Size() < Count; ++ID) {
            IBlockObject* Type = Types->Add(Bo_ns::InvalidIndex);
            ASSERT_NE(Type, nullptr);
            Type->SetID(ID, 0);
            dynamic_cast<IVAQEditObject*>(Type)->SetLabel(u"Type " + UnicodeString::FromUtf8(std::to_string(ID)));
        }
    }
    // The provider of the project's user group at the index.
    IVAQClass* GroupProvider(uint32_t Index) {
        IBOBaseVector* Groups = Global->GetAdministration()->GetAuthGroups();
        auto* Providing = dynamic_cast<Bo_ns::IItemIDProviding*>(Groups->GetByIndex(Index));
        return Providing != nullptr ? dynamic_cast<IVAQClass*>(Providing->GetItemIDProvider()) : nullptr;
    }
    IVAQClass* MixerProvider(IVirtualMixer* Mixer) {
        auto* Providing = dynamic_cast<Bo_ns::IItemIDProviding*>(Mixer->AsMixerBlockObject());
        return Providing != nullptr ? dynamic_cast<IVAQClass*>(Providing->GetItemIDProvider()) : nullptr;
    }
    TVAQEditCtrlDragObject* Parameters(TVAQEditControllerBase& Controller, int32_t Action, IVAQClass* Provider) {
        TVAQEditCtrlDragObject* Made = Controller.GetDragObject(Action);
        Made->SetParameter(u"Provider", Provider);
        return Made;
    }

    std::unique_ptr<TConstantsOverride> Constants;
    IGlobalData* Global = nullptr;
    IBOBaseVector* Types = nullptr;
    IBOBaseVector* Snapshots = nullptr;
};

std::vector<UnicodeString> ActionNames(TVAQEditControllerBase& Controller) {
    std::vector<UnicodeString> Names;
    Platform::TActionList& List = Controller.GetActionList();
    for (uint32_t I = 0; I < List.Count(); ++I)
        Names.push_back(List.At(I)->Name);
    return Names;
}

} // namespace

// A device or the global data gives the project's types; the limit of the global data holds Add and Paste; a
// missing limit never allows Add.
TEST_F(SnapshotTest, TypesFollowTheGlobalLimit) {
    Constants->Values[u"RESOURCE.MAX_CHANNEL_SETUP_TYPES"] = 4;
    auto Types_ = Make<TEditControllerChSnap>(TEditControllerChSnap::Kind);
    ASSERT_NE(Types_, nullptr);
    TEditControllerChSnap& C = *Types_;
    EXPECT_EQ(C.GetKind(), 0x0112003Cu);
    EXPECT_EQ(C.GetElementName(), u"Ch Snapshot Type");
    EXPECT_EQ(ActionNames(C),
              (std::vector<UnicodeString>{u"ECA_ADD", u"ECA_DEL", u"ECA_CUT", u"ECA_COPY", u"ECA_PASTE"}));
    auto* List = dynamic_cast<IBlockObject*>(Types);
    C.SetContext(Console);
    EXPECT_EQ(C.GetContext(), List);
    EXPECT_EQ(C.GetGlobalData(), Global);
    EXPECT_EQ(C.GetLimit(), 4u);
    C.SetContext(nullptr);
    C.SetContext(Global->AsPXObject()->AsBlockObject());
    EXPECT_EQ(C.GetContext(), List);
    // A mixer is neither: refused, the list stays.
    C.SetContext(Console->GetVirtualMixerAt(0)->AsMixerBlockObject());
    EXPECT_EQ(C.GetContext(), List);

    TypesUpTo(3);
    C.UpdateObjectsList();
    ASSERT_EQ(C.GetObjectCount(), 3);
    EXPECT_EQ(C.GetCellText(C.GetObjectAt(2), 0), u"3");
    EXPECT_EQ(C.GetCellText(C.GetObjectAt(2), 1), u"Type 3");
    EXPECT_EQ(C.GetCellText(C.GetObjectAt(2), 2), u"");
    SelectRows(C, {1});
    RunAction(C, EC_ns::ecaCopy);
    EXPECT_TRUE(ActionEnabled(C, EC_ns::ecaAdd));
    EXPECT_TRUE(ActionEnabled(C, EC_ns::ecaPaste));
    // Cut is listed, never offered.
    EXPECT_FALSE(ActionEnabled(C, EC_ns::ecaCut));

    RunAction(C, EC_ns::ecaPaste);
    ASSERT_EQ(Types->Size(), 4u);
    EXPECT_FALSE(ActionEnabled(C, EC_ns::ecaAdd));
    EXPECT_FALSE(ActionEnabled(C, EC_ns::ecaPaste));

    // Without the constant the limit is 0.
    Constants->Values[u"RESOURCE.MAX_CHANNEL_SETUP_TYPES"] = 0;
    TypesUpTo(1);
    C.SetContext(nullptr);
    C.SetContext(Console);
    EXPECT_EQ(C.GetLimit(), 0u);
    EXPECT_FALSE(ActionEnabled(C, EC_ns::ecaAdd));
}

// The first type cannot be removed; new types take the lowest free id from 2; moving by drag only in edit mode 0;
// the user-group action is one undo step.
TEST_F(SnapshotTest, TheFirstTypeStaysAndNewOnesTakeTheLowestFreeID) {
    Constants->Values[u"RESOURCE.MAX_CHANNEL_SETUP_TYPES"] = 10;
    auto Made = Make<TEditControllerChSnap>(TEditControllerChSnap::Kind);
    TEditControllerChSnap& C = *Made;
    TypesUpTo(4); // ids 1, 2, 3, 4
    Types->Delete(Types->GetByID(3));
    C.SetContext(Console);
    ASSERT_EQ(C.GetObjectCount(), 3);

    SelectRows(C, {0, 2});
    EXPECT_FALSE(ActionEnabled(C, EC_ns::ecaDelete));
    SelectRows(C, {1, 2});
    EXPECT_TRUE(ActionEnabled(C, EC_ns::ecaDelete));
    EXPECT_TRUE(C.IsActionEnabled(EC_ns::ecaDelKey));
    EXPECT_TRUE(C.IsActionEnabled(EC_ns::ecaMultiSelect));
    EXPECT_FALSE(C.IsActionEnabled(EC_ns::ecaDragOut));
    // Moving by drag only in edit mode 0 (cmEdit).
    EXPECT_TRUE(C.IsActionEnabled(EC_ns::ecaMoveByDrag));
    C.SetEditMode(EC_ns::cmOff);
    EXPECT_FALSE(C.IsActionEnabled(EC_ns::ecaMoveByDrag));
    C.SetEditMode(EC_ns::cmEdit);
    C.SetContext(Console);

    ASSERT_TRUE(C.ExecuteAction(EC_ns::ecaAdd, nullptr));
    EXPECT_NE(Types->GetByID(3), nullptr);
    ASSERT_TRUE(C.ExecuteAction(EC_ns::ecaAdd, nullptr));
    EXPECT_NE(Types->GetByID(5), nullptr);
    EXPECT_EQ(Types->Size(), 5u);

    const size_t Before = UndoSteps();
    SelectRows(C, {0, 1});
    ASSERT_NE(GroupProvider(2), nullptr);
    EXPECT_TRUE(C.ExecuteAction(EC_ns::ecaSetAuthGroup, Parameters(C, EC_ns::ecaSetAuthGroup, GroupProvider(2))));
    // The action is one undo step for every type it changed.
    EXPECT_EQ(UndoSteps(), Before + 1);
    EXPECT_EQ(LastUndoCaption(), u"Set Auth group");
}

// Mixer snapshots: a device or a snapshot gives the device's list; the set columns show the named types' texts;
// 226 with a mixer's provider changes every snapshot of the parameters, one step each.
TEST_F(SnapshotTest, MixerSnapshotsShowAndSetTheirSets) {
    auto Made = Make<TEditControllerMxSnap>(TEditControllerMxSnap::Kind);
    ASSERT_NE(Made, nullptr);
    TEditControllerMxSnap& C = *Made;
    EXPECT_EQ(C.GetKind(), 0x0112003Fu);
    EXPECT_EQ(C.GetElementName(), u"Mx Snapshot");
    EXPECT_EQ(C.GetActionList().Count(), 0u);
    while (Snapshots->Size() < 2)
        ASSERT_NE(Snapshots->Add(Bo_ns::InvalidIndex), nullptr);
    auto* List = dynamic_cast<IBlockObject*>(Snapshots);
    C.SetContext(Snapshots->GetByIndex(1));
    EXPECT_EQ(C.GetContext(), List);
    C.SetContext(nullptr);
    C.SetContext(Console);
    EXPECT_EQ(C.GetContext(), List);
    C.SetContext(Global->AsPXObject()->AsBlockObject());
    EXPECT_EQ(C.GetContext(), List);
    ASSERT_GE(C.GetObjectCount(), 2);

    IVAQEditObject* First = C.GetObjectAt(0);
    auto* Props = dynamic_cast<Bo_ns::IVAQPropertyManager*>(First);
    ASSERT_NE(Props, nullptr);
    EXPECT_EQ(C.GetCellText(First, 0), u"1");
    EXPECT_EQ(C.GetCellText(First, 1), First->GetLabel());
    EXPECT_EQ(C.GetCellText(First, 2), Props->GetPropText(u"AuthGroup", nullptr, u""));
    EXPECT_EQ(C.GetCellText(First, 3), Props->GetPropText(u"LoadableTo", nullptr, u""));
    EXPECT_EQ(C.GetCellText(First, 4), u"");

    // An empty set shows the named type's text for none, and the text changes once the set holds a mixer.
    IVirtualMixer* Mixer = Console->GetVirtualMixerAt(0);
    ASSERT_NE(MixerProvider(Mixer), nullptr);
    TVAQEditCtrlDragObject* Clear = Parameters(C, EC_ns::ecaSetLoadable, MixerProvider(Mixer));
    Clear->ClearDragSrcObjs();
    Clear->AddDragSrcObj(First);
    Clear->AddDragSrcObj(C.GetObjectAt(1));
    Clear->SetParameter(u"Value", false);
    C.ExecuteAction(EC_ns::ecaSetLoadable, Clear);
    const UnicodeString None = C.GetCellText(First, 3);
    EXPECT_FALSE(None.empty());

    const size_t Before = UndoSteps();
    TVAQEditCtrlDragObject* Set = Parameters(C, EC_ns::ecaSetLoadable, MixerProvider(Mixer));
    Set->ClearDragSrcObjs();
    Set->AddDragSrcObj(First);
    Set->AddDragSrcObj(C.GetObjectAt(1));
    Set->SetParameter(u"Value", true);
    EXPECT_TRUE(C.ExecuteAction(EC_ns::ecaSetLoadable, Set));
    EXPECT_EQ(UndoSteps(), Before + 2);
    EXPECT_EQ(LastUndoCaption(), u"Set Loadable to");
    EXPECT_NE(C.GetCellText(First, 3), None);
    EXPECT_EQ(C.GetCellText(C.GetObjectAt(1), 3), C.GetCellText(First, 3));

    SelectRows(C, {0});
    ASSERT_NE(GroupProvider(1), nullptr);
    EXPECT_TRUE(C.ExecuteAction(EC_ns::ecaSetAuthGroup, Parameters(C, EC_ns::ecaSetAuthGroup, GroupProvider(1))));
    EXPECT_EQ(LastUndoCaption(), u"Set Auth group");
}

} // namespace snapshotcontrollertests
