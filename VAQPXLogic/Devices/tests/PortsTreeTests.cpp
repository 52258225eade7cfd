// The device-link ports tree: its rows, which of them may be selected, and the messages it hears.
#include "VAQPXLogic/Devices/tests/DevicesTestSupport.h"

#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXLogic/Devices/EditControllerDeviceLinkPortsTree.h"
#include "VAQPXLogic/Nodes/CtrlPortNodeData.h"

namespace devicestest {

using Px_ctrls::TCtrlPortNodeData;

class PortsTree : public DevicesTest {
protected:
    void SetUp() override {
        DevicesTest::SetUp();
        Ctl = std::make_unique<TEditControllerDeviceLinkPortsTree>(nullptr, nullptr);
        Ctl->Initialize();
        Ctl->SetEditMode(EC_ns::cmEdit);
        Ctl->UpdateContext();
    }
    void TearDown() override {
        Ctl.reset();
        DevicesTest::TearDown();
    }
    TCtrlPortNodeData* Node(int32_t Row) { return dynamic_cast<TCtrlPortNodeData*>(Ctl->GetObjectAt(Row)); }
    // The row with the label under the parent row (-1: the top), or -1.
    int32_t RowOf(const UnicodeString& Label, int32_t Parent = -1) {
        for (int32_t Row = 0; Row < Ctl->GetObjectCount(); ++Row)
            if (Ctl->GetRow(Row)->Parent == Parent && Node(Row) != nullptr && Node(Row)->Name == Label)
                return Row;
        return -1;
    }
    int32_t Children(int32_t Parent) {
        int32_t Count = 0;
        for (int32_t Row = 0; Row < Ctl->GetObjectCount(); ++Row)
            Count += Ctl->GetRow(Row)->Parent == Parent;
        return Count;
    }
    bool Selectable(int32_t Row) { return Row >= 0 && Ctl->IsObjectSelectable(Row); }
    std::unique_ptr<TEditControllerDeviceLinkPortsTree> Ctl;
};

TEST_F(PortsTree, DevicesThenTheirLinkUnitsThenTheUnitsLinkPorts) {
    EXPECT_EQ(Ctl->GetContext(), static_cast<IBlockObject*>(Proj));
    EXPECT_TRUE(Ctl->GetOption(4));
    EXPECT_TRUE(Ctl->GetOption(5));
    ASSERT_EQ(Children(-1), 3);
    const char16_t* Names[] = {u"Truck", u"Studio", u"Desk"};
    for (uint32_t Index = 0; Index < 3; ++Index) {
        const int32_t Row = RowOf(Names[Index]);
        ASSERT_GE(Row, 0) << Index;
        EXPECT_EQ(Node(Row)->NodeKind, PortsTreeDeviceRow);
        EXPECT_EQ(Node(Row)->AudioID.GetDeviceID(), Index + 1);
        EXPECT_EQ(Ctl->GetRow(Row)->Entry.GetName(), Names[Index]);
    }
    // The console has no link unit; an Interlink unit is an audio network unit, which a device that allows no audio
    // network does not list.
    EXPECT_EQ(Children(RowOf(u"Desk")), 0);
    const int32_t Truck = RowOf(u"Truck");
    ASSERT_EQ(Children(Truck), 1);
    const int32_t Unit = RowOf(dynamic_cast<IPXObject*>(MadiOut)->GetName(), Truck);
    ASSERT_GE(Unit, 0);
    EXPECT_EQ(Node(Unit)->NodeKind, PortsTreeUnitRow);
    ASSERT_EQ(Children(Unit), 2);
    const int32_t In = RowOf(u"MADIsub in", Unit);
    const int32_t Out = RowOf(u"MADIsub out", Unit);
    ASSERT_GE(In, 0);
    ASSERT_GE(Out, 0);
    EXPECT_EQ(Node(In)->NodeKind, 2);
    EXPECT_EQ(Node(In)->AudioID.GetValue(), FirstID(Nth(MadiOut, 0, false))->GetValue());
    EXPECT_EQ(Node(Out)->AudioID.GetValue(), FirstID(Nth(MadiOut, 0, true))->GetValue());
    EXPECT_EQ(Ctl->GetCellText(Node(Out), 3), u"MADIsub out");
    EXPECT_EQ(Ctl->GetCellText(nullptr, 0), u"<NO Link Data>");
    // Filled again, the rows are new but the same.
    Ctl->SelectIndex(Out);
    Ctl->UpdateObjectsList();
    EXPECT_EQ(Ctl->GetSelectedCount(), 0); // the initial settings let no port be selected
    // Without a project the tree is empty.
    App.Project = nullptr;
    auto Bare = std::make_unique<TEditControllerDeviceLinkPortsTree>(nullptr, nullptr);
    Bare->Initialize();
    Bare->SetEditMode(EC_ns::cmEdit);
    Bare->UpdateContext();
    EXPECT_EQ(Bare->GetObjectCount(), 0);
}

TEST_F(PortsTree, TheSettingsDecideWhichRowsMayBeSelected) {
    const int32_t Truck = RowOf(u"Truck");
    const int32_t Studio = RowOf(u"Studio");
    const int32_t TruckUnit = RowOf(dynamic_cast<IPXObject*>(MadiOut)->GetName(), Truck);
    const int32_t StudioUnit = RowOf(dynamic_cast<IPXObject*>(MadiIn)->GetName(), Studio);
    const int32_t TruckOut = RowOf(u"MADIsub out", TruckUnit);
    const int32_t StudioIn = RowOf(u"MADIsub in", StudioUnit);
    const int32_t StudioOut = RowOf(u"MADIsub out", StudioUnit);
    // A partner without channel pairs with every input of its kind; one with the same direction never.
    TAudioID OutPartner(0x05008003u, 0u);
    TAudioID InPartner(0x05000003u, 0u);
    TAudioID Empty(0u, 0u);
    struct TCase {
        const char* Name;
        uint8_t Options;
        uint32_t Excluded;
        int32_t Kind;
        TAudioID* Partner;
        std::vector<bool> Expected; // Truck, Studio, TruckUnit, TruckOut, StudioIn, StudioOut
    } Cases[] = {
        {"start values", 0, 0, 98, nullptr, {true, true, true, false, false, false}},
        {"outputs", 2, 0, 98, nullptr, {true, true, true, true, false, true}},
        {"outputs, Truck excluded", 2, 1, 98, nullptr, {false, true, true, false, false, true}},
        {"pairing inputs", 4, 0, 2, &OutPartner, {true, true, true, false, true, false}},
        {"pairing inputs of another kind", 4, 0, 3, &OutPartner, {true, true, true, false, false, false}},
        {"partner of the same direction", 4, 0, 2, &InPartner, {true, true, true, false, false, false}},
        {"empty partner", 4, 0, 2, &Empty, {true, true, true, false, false, false}},
        {"pairing inputs, Studio excluded", 4, 2, 2, &OutPartner, {true, false, true, false, false, false}},
        {"every bit, no device excluded", 0xFF, 0xFFFFFFFF, 2, &OutPartner, {true, true, true, true, true, true}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Ctl->SetSettings(Case.Options, Case.Excluded, Case.Kind, Case.Partner);
        const std::vector<bool> Got = {Selectable(Truck),    Selectable(Studio),   Selectable(TruckUnit),
                                       Selectable(TruckOut), Selectable(StudioIn), Selectable(StudioOut)};
        EXPECT_EQ(Got, Case.Expected);
    }
    // A port already at a link's end is not offered for that end again.
    ASSERT_TRUE(ProjectLinks()->AddLink(PrepareLink(MadiOut, MadiIn, TDeviceLink::MADILink)));
    Ctl->SetSettings(0xFF, 0, 2, &OutPartner);
    EXPECT_FALSE(Selectable(TruckOut));
    EXPECT_FALSE(Selectable(StudioIn));
    EXPECT_TRUE(Selectable(StudioOut));
}

TEST_F(PortsTree, TheReleaseOfThePartnerEmptiesItAndOtherMessagesReachTheBase) {
    TAudioID Partner(0x05008003u, 0u);
    TAudioID Other(0x05008004u, 0u);
    Ctl->SetSettings(4, 0, 2, &Partner);
    ::SendMessage(Ctl->GetMessageWindow(), EC_ns::VAQ_WM_EC_OBJECT_RELEASE, 5, reinterpret_cast<LPARAM>(&Other));
    EXPECT_EQ(Ctl->GetSettings().PartnerID, &Partner);
    ::SendMessage(Ctl->GetMessageWindow(), EC_ns::VAQ_WM_EC_OBJECT_RELEASE, 4, reinterpret_cast<LPARAM>(&Partner));
    EXPECT_EQ(Ctl->GetSettings().PartnerID, &Partner);
    ::SendMessage(Ctl->GetMessageWindow(), EC_ns::VAQ_WM_EC_OBJECT_RELEASE, 5, reinterpret_cast<LPARAM>(&Partner));
    EXPECT_EQ(Ctl->GetSettings().PartnerID, GetEmptyAudioID());
    const int32_t Refreshes = Ctl->GetRefreshCount();
    ::SendMessage(Ctl->GetMessageWindow(), WM_USER + 200, 0, 0);
    EXPECT_GT(Ctl->GetRefreshCount(), Refreshes);
}

} // namespace devicestest
