// Tests of what a console does when its units are inserted, switch their mode, change their part and are deleted:
// default labels with their ordinal, the console nets and part units that follow, the ids let go, and undo.
#include "VAQPXData/Project/tests/Devices/ConsoleNetTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Filters/Binary32Filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace deviceunitlifecycletests {

namespace {

using namespace consnettest;

constexpr uint32_t CardType = 6401;
constexpr uint32_t DeskType = 6402;
constexpr uint32_t OtherCardType = 6403;

// A card of class 3 whose second function block (mode 3) makes it the ROUTER, a console part (class 5) and a
// second card. The mode ids equal their mode bits: the database port reads a unit's mode bits as a mode id.
inline vaqtest::THWDefinitions LifecycleHardware(const char* Version = "0x0A020000") {
    auto Part = [](uint32_t Type, const char* Name, int Class) {
        return "<PART typeid=\"" + std::to_string(Type) + "\" name=\"" + Name + "\" class=\"" + std::to_string(Class) +
               "\"><DEFAULTMODE> 1 </DEFAULTMODE><PARTMODE ID=\"1\" NAME=\"A\" ACTIVEFCTBLOCKS=\"0\"/>"
               "<PARTMODE ID=\"3\" NAME=\"B\" ACTIVEFCTBLOCKS=\"0,1\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"Base\"/>"
               "<FUNCTIONBLOCK ID=\"1\" NAME=\"Route\"><DEFINES><RESOURCE Name=\"ROUTER_PRIORITY\" Value=\"1\"/>"
               "</DEFINES></FUNCTIONBLOCK></PART>";
    };
    const std::string Set = R"(<HARDWARE><DEFINES>
    <DEFINE type="resource" Name="ROUTER_PRIORITY" Value="102"/>
    <DEFINE type="PartType" Name="Card" Value="6401"/>
    <DEFINE type="PartType" Name="Desk" Value="6402"/>
    <DEFINE type="PartType" Name="OtherCard" Value="6403"/>
    <DEFINE type="UnitClassType" Name="LCClass3" Value="3"/>
    <DEFINE type="UnitClassType" Name="LCClass5" Value="5"/>
  </DEFINES><PARTLIST>)" + Part(CardType, "Card", 3) +
                            Part(DeskType, "Desk", 5) + Part(OtherCardType, "Other", 3) + "</PARTLIST></HARDWARE>";
    return {{"master.xml",
             std::string("<HARDWARE><INFO Version=\"") + Version + "\"/><include>parts.xml</include></HARDWARE>"},
            {"parts.xml", Set}};
}

class DeviceUnitLifecycle : public ConsoleNetTest {
protected:
    void SetUp() override {
        ConsoleNetTest::SetUp();
        Load(LifecycleHardware());
    }
    void TearDown() override {
        TIOUnit::SetStepHook(nullptr);
        ConsoleNetTest::TearDown();
    }
    TIOUnit* Insert(uint32_t Type, uint32_t ID, int32_t ModeID = 0) {
        return TIOUnit::AsIOUnit(Device->InsertIOUnit(Type, ID, ModeID, 0, nullptr, nullptr, nullptr));
    }
    // As the project deletes a unit: the unit's preparation, then the device's deletion.
    void Delete(uint32_t ID) {
        TIOUnit* Unit = TIOUnit::AsIOUnit(Device->GetIOUnit(ID));
        ASSERT_NE(Unit, nullptr);
        Unit->BeforeDelete();
        ASSERT_TRUE(Device->DeleteIOUnit(ID));
    }
    // The device's units and console nets as they are stored.
    std::vector<uint8_t> Bytes() {
        std::vector<uint8_t> Stored = WriteObject<TBinaryFilter32>(*Device->GetIOUnits());
        const std::vector<uint8_t> Nets = WriteObject<TBinaryFilter32>(*Device->GetConsoleNetVector());
        Stored.insert(Stored.end(), Nets.begin(), Nets.end());
        return Stored;
    }
    IUndoManager& Undo() { return *Root->GetUndoManager(); }
};

TEST_F(DeviceUnitLifecycle, InsertedUnitsTakeTheirPartNameWithTheirOrdinal) {
    TIOUnit* First = Insert(CardType, 3);
    TIOUnit* Other = Insert(OtherCardType, 4);
    TIOUnit* Second = Insert(CardType, 7);
    // A template unit is no member of the part's units: its label has no ordinal.
    TIOUnit* Template = Insert(CardType, 0xFF01);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    ASSERT_NE(Template, nullptr);
    EXPECT_EQ(First->GetLabel(), u"Card-1");
    EXPECT_EQ(Other->GetLabel(), u"Other-1");
    EXPECT_EQ(Second->GetLabel(), u"Card-2");
    EXPECT_EQ(Template->GetLabel(), u"Card");
    // A unit inserted below a labelled one counts its position; the label that was set is kept.
    TIOUnit* Third = Insert(CardType, 5);
    EXPECT_EQ(Third->GetLabel(), u"Card-2");
    EXPECT_EQ(Second->GetLabel(), u"Card-2");
    // The insertion ran the unit's own initialisation: the mode id chose the mode bits, and the bracket is closed.
    TIOUnit* Routing = Insert(CardType, 9, 3);
    EXPECT_EQ(Routing->GetModeBits(), 3u);
    EXPECT_EQ(Device->GetUnitUpdateDepth(), 0u);
}

TEST_F(DeviceUnitLifecycle, InsertingAUnitOfAMissingPartOrModeLeavesTheContainerAsBefore) {
    Insert(CardType, 3);
    const std::vector<uint8_t> Before = Bytes();
    EXPECT_EQ(Insert(9999, 4), nullptr);
    EXPECT_EQ(Insert(CardType, 5, 7), nullptr);
    EXPECT_EQ(Device->GetIOUnitCount(), 1u);
    EXPECT_EQ(Bytes(), Before);
}

TEST_F(DeviceUnitLifecycle, ThePartUnitsFollowAModeSwitchAnExchangeAndADeletion) {
    TIOUnit* Card = Insert(CardType, 3, 3);
    ASSERT_EQ(Device->GetPartUnit(u"ROUTER"), Card);
    // The second function block carried the role.
    EXPECT_TRUE(Card->SetModeBits(1, 0xFFFFFFFF));
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), nullptr);
    EXPECT_TRUE(Card->SetModeBits(3, 0xFFFFFFFF));
    ASSERT_EQ(Device->GetPartUnit(u"ROUTER"), Card);
    // Another part: the role goes with the old one.
    EXPECT_TRUE(Card->SetType(OtherCardType));
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), nullptr);
    EXPECT_TRUE(Card->SetType(CardType, 3));
    ASSERT_EQ(Device->GetPartUnit(u"ROUTER"), Card);
    // A unit that takes the id of a deleted one does not answer for its role.
    Delete(3);
    EXPECT_EQ(Device->FindRegisteredUnit(3), nullptr);
    TIOUnit* Successor = Insert(OtherCardType, 3);
    ASSERT_NE(Successor, nullptr);
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), nullptr);
    EXPECT_EQ(Device->FindRegisteredUnit(3), Successor);
}

// A data set from before the role priorities: the unit numbered 1 plays a role no unit claims.
class DeviceUnitLifecycleOldSet : public DeviceUnitLifecycle {
protected:
    void SetUp() override {
        ConsoleNetTest::SetUp();
        Load(LifecycleHardware("0x09000000"));
    }
};

TEST_F(DeviceUnitLifecycleOldSet, TheFirstUnitTakesAndLosesTheUnclaimedRoleAsUnitsComeAndGo) {
    ASSERT_NE(Insert(DeskType, 2), nullptr);
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), nullptr);
    // The unit numbered 1 comes: the remembered "none" gives way.
    TIOUnit* First = Insert(DeskType, 1);
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), First);
    // A unit that claims the role by priority takes it over and gives it back when its mode drops the claim.
    TIOUnit* Card = Insert(CardType, 3, 3);
    ASSERT_EQ(Device->GetPartUnit(u"ROUTER"), Card);
    EXPECT_TRUE(Card->SetModeBits(1, 0xFFFFFFFF));
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), First);
    // Other units coming do not change the answer; the unit numbered 1 going leaves none.
    ASSERT_NE(Insert(DeskType, 4), nullptr);
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), First);
    Delete(1);
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), nullptr);
    EXPECT_TRUE(Card->SetModeBits(3, 0xFFFFFFFF));
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), Card);
}

TEST_F(DeviceUnitLifecycle, ConsoleNetsFollowTheClassOfTheUnits) {
    TIOUnit* Card = Insert(CardType, 3);
    Nets().EnsureBuilt();
    // Inserted after the nets were built, a console unit gets its net at once.
    TIOUnit* Desk = Insert(DeskType, 4);
    ASSERT_NE(Desk, nullptr);
    EXPECT_EQ(NetIDs(), (std::vector<uint32_t>{4}));
    ASSERT_NE(Nets().FindNetOfUnit(Desk), nullptr);
    EXPECT_EQ(Nets().FindNetOfUnit(Desk)->GetConsoleUnit(), Desk);
    EXPECT_TRUE(Card->SetType(DeskType));
    EXPECT_EQ(NetIDs(), (std::vector<uint32_t>{4, 3}));
    EXPECT_TRUE(Desk->SetType(OtherCardType));
    EXPECT_EQ(NetIDs(), (std::vector<uint32_t>{3}));
    // Deleting a console unit takes its net along.
    Delete(3);
    EXPECT_TRUE(NetIDs().empty());
}

TEST_F(DeviceUnitLifecycle, AFailingRebuildStillClosesTheBracketAndRefreshes) {
    TIOUnit* Card = Insert(CardType, 3, 3);
    ASSERT_EQ(Device->GetPartUnit(u"ROUTER"), Card);
    TIOUnit::SetStepHook([](TIOUnit&, std::u16string_view Step) {
        if (Step == u"InitAudio")
            throw std::runtime_error("step failed");
    });
    EXPECT_THROW(Card->SetModeBits(1, 0xFFFFFFFF), std::runtime_error);
    TIOUnit::SetStepHook(nullptr);
    EXPECT_EQ(Device->GetUnitUpdateDepth(), 0u);
    EXPECT_EQ(Device->GetPartUnit(u"ROUTER"), nullptr);
}

TEST_F(DeviceUnitLifecycle, UndoGivesTheDeviceBackAfterEachTransition) {
    struct {
        const char* Name;
        std::function<void()> Act;
    } Cases[] = {
        {"insertion of a console", [this] { ASSERT_NE(Insert(DeskType, 5), nullptr); }},
        {"mode", [this] { ASSERT_TRUE(Device->GetIOUnit(3)->SetUnitType(CardType, 3, 0)); }},
        {"exchange to a console", [this] { ASSERT_TRUE(TIOUnit::AsIOUnit(Device->GetIOUnit(3))->SetType(DeskType)); }},
        {"deletion of a console", [this] { Delete(4); }},
    };
    Insert(CardType, 3);
    Insert(DeskType, 4);
    Nets().EnsureBuilt();
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::vector<uint8_t> Before = Bytes();
        Undo().BeginEdit();
        Case.Act();
        Undo().EndEdit(u"step");
        ASSERT_NE(Bytes(), Before);
        ASSERT_TRUE(Undo().Undo());
        EXPECT_EQ(Bytes(), Before);
        // The nets brought back find their units again.
        Nets().BuildNets(nullptr);
        EXPECT_EQ(NetIDs(), (std::vector<uint32_t>{4}));
        EXPECT_NE(Nets().FindNetOfUnit(Device->GetIOUnit(4)), nullptr);
    }
}

} // namespace

} // namespace deviceunitlifecycletests
