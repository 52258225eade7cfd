// Tests of the potentiometer controller over a real console: the pots listed by kind and the soft pots among them,
// soft pots added and removed with undo, the limits of add, and the label written through the rename path.
#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Devices/AudioSection.h"
#include "VAQPXData/Ids/PotProviderID.h"
#include "VAQPXData/Mixer/Pot.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/Pots/EditControllerPotentiometer.h"

#include <memory>
#include <string>
#include <vector>

namespace potentiometercontrollertests {

namespace {

using namespace devicetest;
using Pxd_ns::TEditControllerPotentiometer;

// The classes of the pots' encoder types: their label and range.
const char* const PotClasses =
    "<HARDWARE><INFO Version=\"0x0A000000\"/><DEFINES>"
    "<DEFINE type=\"EncoderType\" Name=\"etNone\" Value=\"0\"/>"
    "<DEFINE type=\"EncoderType\" Name=\"etSoftwareProvider\" Value=\"6\"/></DEFINES>"
    "<XMLCLASS classname=\"EncoderType.etNone\"><SUBBLOCK ID=\"1\" name=\"Values\">"
    "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/>"
    "<PROPERTY name=\"Min\" type=\"INT\" Value=\"-50\"/><PROPERTY name=\"Max\" type=\"INT\" Value=\"5\"/>"
    "</SUBBLOCK></XMLCLASS>"
    "<XMLCLASS classname=\"EncoderType.etSoftwareProvider\"><SUBBLOCK ID=\"1\" name=\"Values\">"
    "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/></SUBBLOCK></XMLCLASS></HARDWARE>";

class Potentiometers : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        GetClassBroker()->Unregister(FindPXClassID("TPot"));
        GetClassBroker()->Register(FindPXClassID("TPot"), &TPot::Create, "Pxd_ns::TPot");
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", PotClasses}}));
        SetHWDBPort(GetProcessHWDBPort());
        Root.reset();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Device = AddDevice(13, 5);
        if (Device->GetAudio() == nullptr)
            Device->CreateConsoleChildren();
        Audio = dynamic_cast<TAudio*>(Device->GetAudio());
        ASSERT_NE(Audio, nullptr);
        dynamic_cast<IVAQEditObject*>(Device)->SetLabel(u"Studio A");
        App = std::make_unique<ectest::TAppDouble>();
    }
    void TearDown() override {
        Ctl.reset();
        App.reset();
        Root.reset();
        Providers.clear();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        GetClassBroker()->Unregister(FindPXClassID("TPot"));
        DeviceTest::TearDown();
    }
    // A device pot of the kind with its provider (owned here), labelled.
    IEncoder* AddPot(uint8_t Kind, const UnicodeString& Label) {
        Providers.push_back(
            std::make_unique<TPotProviderID>(Device, Kind, 1, true, dynamic_cast<IAllocProvider*>(Device)));
        return Providers.back()->GetOrInsertEncoder(Label, false);
    }
    TSoftPot* AddSoftPot() {
        const uint32_t Before = Audio->GetSoftPots()->Size();
        Audio->AddSoftPot();
        if (Audio->GetSoftPots()->Size() != Before + 1)
            return nullptr;
        auto* Soft = dynamic_cast<TSoftPot*>(Audio->GetSoftPots()->GetByIndex(Before));
        if (Soft != nullptr)
            Soft->Attach();
        return Soft;
    }
    void Start() {
        Ctl = std::make_unique<TEditControllerPotentiometer>(nullptr, nullptr);
        Ctl->Initialize();
        Ctl->SetUndoManager(Root->GetProjectUndoManager());
        Ctl->SetEditMode(EC_ns::cmEdit);
        Ctl->SetContext(Audio);
    }
    std::string Cell(int32_t Row, int32_t Column) { return Ctl->GetCellText(Ctl->GetObjectAt(Row), Column).ToUtf8(); }
    IEncoder* RowPot(int32_t Row) { return dynamic_cast<IEncoder*>(Ctl->GetObjectAt(Row)); }
    TUndoManager* Undo() { return dynamic_cast<TUndoManager*>(Root->GetProjectUndoManager()); }
    UnicodeString LastStep() {
        auto* Step = Undo() != nullptr ? static_cast<TUndoStep*>(Undo()->GetLastStep()) : nullptr;
        return Step != nullptr ? Step->Name : UnicodeString(u"<none>");
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TBaseDevice* Device = nullptr;
    TAudio* Audio = nullptr;
    std::unique_ptr<ectest::TAppDouble> App;
    std::unique_ptr<TEditControllerPotentiometer> Ctl;
    std::vector<std::unique_ptr<TPotProviderID>> Providers;
};

// ---- rows

TEST_F(Potentiometers, ListsThePotsOfTheListedKindsWithTheirSoftPots) {
    IEncoder* Plain = AddPot(0, u"Plain");
    IEncoder* System = AddPot(16, u"Sys");
    // A pot of kind 5 (a global pot's kind) on the device's list is no row.
    Providers.push_back(std::make_unique<TPotProviderID>(Device, 5, 1, true, dynamic_cast<IAllocProvider*>(Device)));
    IBlockObject* Global = Audio->GetPots()->Add(InvalidIndex);
    ASSERT_NE(Global, nullptr);
    Global->SetID(Providers.back()->GetPotAddr(), sidQuiet);
    ASSERT_EQ(dynamic_cast<IEncoder*>(Global)->GetEncoderKind(), 5);
    ASSERT_NE(AddPot(24, u"Other"), nullptr);
    TSoftPot* Soft = AddSoftPot();
    ASSERT_TRUE(Plain != nullptr && System != nullptr && Soft != nullptr);
    Soft->SetLabel(u"Mine");
    // A soft pot's device pot whose soft pot is gone is no row.
    TSoftPot* Gone = AddSoftPot();
    ASSERT_NE(Gone, nullptr);
    Audio->GetSoftPots()->Remove(static_cast<uint32_t>(Audio->GetSoftPots()->GetIndexOf(Gone)));
    Start();
    ASSERT_EQ(Ctl->GetObjectCount(), 4);
    EXPECT_EQ(RowPot(0), Plain);
    EXPECT_EQ(RowPot(1), System);
    EXPECT_EQ(RowPot(2)->GetEncoderKind(), 24);
    EXPECT_EQ(Ctl->GetObjectAt(3), static_cast<IVAQEditObject*>(Soft));
    IPotProviderID* Provider = System->GetEncoderPotProvider();
    ASSERT_NE(Provider, nullptr);
    EXPECT_EQ(Cell(1, 0), "2");
    EXPECT_EQ(Cell(1, 1), Provider->GetKindName().ToUtf8());
    EXPECT_FALSE(Cell(1, 1).empty());
    EXPECT_EQ(Cell(1, 2), Provider->GetSourceText().ToUtf8());
    EXPECT_EQ(Cell(1, 3), Provider->GetText(false, false).ToUtf8());
    EXPECT_EQ(Cell(1, 4), "Sys");
    EXPECT_EQ(Cell(3, 4), "Mine");
    EXPECT_EQ(Cell(3, 5), "");
    EXPECT_EQ(Ctl->GetTypeCaption().ToUtf8(), "Series 74 \"Studio A\", Potentiometers");
    EXPECT_EQ(Ctl->GetControllerKind(), 0x01120049u);
    delete Gone;
}

// ---- add and remove

TEST_F(Potentiometers, AddMakesASoftPotThatUndoTakesBack) {
    AddPot(16, u"Sys");
    Start();
    const size_t PotsBefore = Audio->GetPots()->Size();
    ASSERT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaAdd));
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaAdd, nullptr));
    ASSERT_EQ(Audio->GetSoftPots()->Size(), 1u);
    ASSERT_EQ(Ctl->GetObjectCount(), 2);
    EXPECT_EQ(RowPot(1)->GetEncoderKind(), 6);
    EXPECT_EQ(Ctl->GetFirstSelected(), Ctl->GetObjectAt(1));
    EXPECT_EQ(LastStep(), u"Add SoftPot");
    Undo()->Undo();
    EXPECT_EQ(Audio->GetSoftPots()->Size(), 0u);
    EXPECT_EQ(Audio->GetPots()->Size(), PotsBefore);
    Ctl->UpdateObjectsList();
    EXPECT_EQ(Ctl->GetObjectCount(), 1);
}

TEST_F(Potentiometers, RemoveTakesOnlySoftPots) {
    AddPot(16, u"Sys");
    TSoftPot* Soft = AddSoftPot();
    ASSERT_NE(Soft, nullptr);
    Start();
    ASSERT_EQ(Ctl->GetObjectCount(), 2);
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaDelete)) << "nothing selected";
    Ctl->SelectIndex(0);
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaDelete)) << "a hardware pot";
    EXPECT_FALSE(Ctl->ExecuteAction(EC_ns::ecaDelete, nullptr));
    Ctl->ClearSelection();
    Ctl->SelectIndex(1);
    ASSERT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaDelete));
    ASSERT_TRUE(Ctl->ExecuteAction(EC_ns::ecaDelete, nullptr));
    EXPECT_EQ(Audio->GetSoftPots()->Size(), 0u);
    EXPECT_EQ(Audio->GetPots()->Size(), 1u) << "the soft pot's device pot went with it";
    EXPECT_EQ(Ctl->GetObjectCount(), 1);
    EXPECT_EQ(LastStep(), u"Remove SoftPot");
    Undo()->Undo();
    EXPECT_EQ(Audio->GetSoftPots()->Size(), 1u);
    Ctl->UpdateObjectsList();
    EXPECT_EQ(Ctl->GetObjectCount(), 2) << "the soft pot and its device pot are back";
}

TEST_F(Potentiometers, AddStopsAtTheLimitsAndWithoutAudio) {
    // 512 pots.
    for (uint32_t Index = 0; Index < Pxd_ns::PotentiometerLimit; ++Index)
        Audio->GetPots()->Add(InvalidIndex);
    Start();
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaAdd));
    EXPECT_FALSE(Ctl->ExecuteAction(EC_ns::ecaAdd, nullptr));
    EXPECT_EQ(Audio->GetSoftPots()->Size(), 0u);
    Audio->GetPots()->Delete(0u);
    Ctl->SetContext(nullptr);
    Ctl->SetContext(Audio);
    EXPECT_TRUE(Ctl->IsActionEnabled(EC_ns::ecaAdd)) << "511 pots";
    // Every pot address taken: the allocation refuses one more.
    auto* Allocation = dynamic_cast<IAllocProvider*>(Device);
    for (int Guard = 0; Guard < 600 && Allocation->CanAllocPotProviderIDs(1, 1); ++Guard)
        Providers.push_back(std::make_unique<TPotProviderID>(Device, 1, 1, true, Allocation));
    ASSERT_FALSE(Allocation->CanAllocPotProviderIDs(1, 1));
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaAdd));
    EXPECT_FALSE(Ctl->ExecuteAction(EC_ns::ecaAdd, nullptr));
    EXPECT_EQ(Audio->GetSoftPots()->Size(), 0u);
    Ctl->SetContext(nullptr);
    EXPECT_FALSE(Ctl->IsActionEnabled(EC_ns::ecaAdd));
    EXPECT_EQ(Ctl->GetObjectCount(), 0);
    EXPECT_EQ(Ctl->GetTypeCaption().ToUtf8(), "Potentiometers");
}

// ---- labels

TEST_F(Potentiometers, TheLabelGoesThroughTheRenamePath) {
    IEncoder* System = AddPot(16, u"Sys");
    TSoftPot* Soft = AddSoftPot();
    ASSERT_TRUE(System != nullptr && Soft != nullptr);
    Start();
    Ctl->SelectIndex(1);
    EXPECT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty(Ctl.get(), UnicodeString(u"Fader A"), u"Label"));
    EXPECT_EQ(Cell(1, 4), "Fader A");
    EXPECT_EQ(Soft->GetLabel(), u"Fader A");
    EXPECT_EQ(Ctl->GetPropertyLabelText(u"label", false), u"Fader A");
    Undo()->Undo();
    EXPECT_NE(Cell(1, 4), "Fader A");
    Ctl->ClearSelection();
    Ctl->SelectIndex(0);
    EXPECT_TRUE(EC_ns::TVAQEditControllerBase::SetProperty(Ctl.get(), UnicodeString(u"Main"), u"LABEL"));
    EXPECT_EQ(Cell(0, 4), "Main");
    EXPECT_EQ(Ctl->GetPropertyLabelText(u"Label", false), u"Main");
}

// Bad input: pots of kinds outside the enumeration, soft pots sharing an id.
TEST_F(Potentiometers, StrangePotsAndSoftPotsListSafely) {
    // A device pot whose kind no provider gives is kind 0; one of a kind outside the enumeration is never listed.
    TPXObject* Loose = dynamic_cast<TPXObject*>(Audio->GetPots()->Add(InvalidIndex));
    ASSERT_NE(Loose, nullptr);
    Loose->SetID(4000, sidQuiet);
    for (uint8_t Kind : {uint8_t{26}, uint8_t{200}, uint8_t{255}}) {
        Providers.push_back(
            std::make_unique<TPotProviderID>(Device, Kind, 1, true, dynamic_cast<IAllocProvider*>(Device)));
        IBlockObject* Strange = Audio->GetPots()->Add(InvalidIndex);
        ASSERT_NE(Strange, nullptr);
        Strange->SetID(Providers.back()->GetPotAddr(), sidQuiet);
        ASSERT_EQ(dynamic_cast<IEncoder*>(Strange)->GetEncoderKind(), Kind);
    }
    TSoftPot* Soft = AddSoftPot();
    TSoftPot* Twin = AddSoftPot();
    ASSERT_TRUE(Soft != nullptr && Twin != nullptr);
    Twin->SetID(Soft->GetID(), sidQuiet);
    Start();
    ASSERT_EQ(Ctl->GetObjectCount(), 2) << "the kind-0 pot and one row for the shared soft-pot address";
    EXPECT_EQ(Ctl->GetObjectAt(0), dynamic_cast<IVAQEditObject*>(static_cast<IBlockObject*>(Loose)));
    for (int32_t Row = 0; Row < Ctl->GetObjectCount(); ++Row)
        for (int32_t Column = 0; Column < 6; ++Column)
            Cell(Row, Column);
    Ctl->SelectAll();
    Ctl->ExecuteAction(EC_ns::ecaDelete, nullptr);
    Ctl->UpdateObjectsList();
    EXPECT_LE(Audio->GetSoftPots()->Size(), 2u);
}

} // namespace

} // namespace potentiometercontrollertests
