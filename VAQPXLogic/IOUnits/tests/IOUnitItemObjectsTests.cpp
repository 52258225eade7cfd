// Tests of the I/O unit controller over units that hold real keys, displays and encoders: the objects of the item
// rows per key carrier type, the located keys and their children, and rows and connections from oversized or stale
// input.
#include "VAQPXLogic/IOUnits/tests/IOUnitCtrlTestSupport.h"

#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXLogic/IOUnits/EditControllerPXIOUnit.h"
#include "VAQPXLogic/IOUnits/EditCtrlOUnitConnect.h"

namespace iounititemobjectstests {

namespace {

using namespace iounitctrltest;

inline constexpr uint32_t KeyModuleType = 7401, StripsType = 7402, ComboType = 7403, FromZeroType = 7405;

inline const char* const ItemsMaster =
    "<HARDWARE><INFO Version=\"0x0A020000\"/><include>parts.xml</include><include>items.xml</include>"
    "<include>big.xml</include></HARDWARE>";
// A key module (class 2), a fader strip unit of two strips (class 1) and a combined unit (class 14), each with four
// keys, three displays and three encoders, their records numbered from 1; a key module whose two displays and
// encoders are numbered from 0.
inline const char* const ItemsParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="ItKeys" Value="7401"/>
    <DEFINE type="PartType" Name="ItStrips" Value="7402"/>
    <DEFINE type="PartType" Name="ItCombo" Value="7403"/>
    <DEFINE type="PartType" Name="ItFromZero" Value="7405"/>
    <DEFINE type="UnitClassType" Name="ItFaderClass" Value="1"/>
    <DEFINE type="UnitClassType" Name="ItKeyClass" Value="2"/>
    <DEFINE type="UnitClassType" Name="ItComboClass" Value="14"/>
  </DEFINES>
  <PARTLIST>
    <PART typeid="$ItKeys" name="Item Keys" defaultlabel="IK" class="$ItKeyClass">
      <CONFIG strips="1" stripwidth="40"/>
      <PARTMODE ID="0" NAME="K" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Items">
        <KEY ID="1"/><KEY ID="2"/><KEY ID="3"/><KEY ID="4"/>
        <DISPLAY DisplayID="1" Cols="8"/><DISPLAY DisplayID="2" Cols="8"/><DISPLAY DisplayID="3" Cols="8"/>
        <ENCODER EncoderID="1"/><ENCODER EncoderID="2"/><ENCODER EncoderID="3"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$ItStrips" name="Item Strips" defaultlabel="IS" class="$ItFaderClass">
      <CONFIG strips="2" stripwidth="40"/>
      <PARTMODE ID="0" NAME="S" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Items">
        <KEY ID="1"/><KEY ID="2"/><KEY ID="3"/><KEY ID="4"/>
        <DISPLAY DisplayID="1" Cols="8"/><DISPLAY DisplayID="2" Cols="8"/><DISPLAY DisplayID="3" Cols="8"/>
        <ENCODER EncoderID="1"/><ENCODER EncoderID="2"/><ENCODER EncoderID="3"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$ItCombo" name="Item Combo" defaultlabel="IC" class="$ItComboClass">
      <CONFIG strips="1" stripwidth="40"/>
      <PARTMODE ID="0" NAME="C" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Items">
        <KEY ID="1"/><KEY ID="2"/><KEY ID="3"/><KEY ID="4"/>
        <DISPLAY DisplayID="1" Cols="8"/><DISPLAY DisplayID="2" Cols="8"/><DISPLAY DisplayID="3" Cols="8"/>
        <ENCODER EncoderID="1"/><ENCODER EncoderID="2"/><ENCODER EncoderID="3"/>
      </FUNCTIONBLOCK>
    </PART>
    <PART typeid="$ItFromZero" name="Item From Zero" defaultlabel="IZ" class="$ItKeyClass">
      <CONFIG strips="1" stripwidth="40"/>
      <PARTMODE ID="0" NAME="Z" ACTIVEFCTBLOCKS="0"/>
      <FUNCTIONBLOCK ID="0" NAME="Items">
        <DISPLAY DisplayID="0" Cols="8"/><DISPLAY DisplayID="1" Cols="8"/>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

class IOUnitItemObjects : public IOUnitCtrlTest {
protected:
    // The family's setting with these parts beside its own, and a device with a mixer for the keys.
    void SetUp() override {
        Bo_ns::InitVAQData();
        DeviceTest::SetUp();
        Bo_ns::GetClassBroker()->Unregister(UnitClass);
        Bo_ns::GetClassBroker()->Register(UnitClass, &TIOUnit::Create, TIOUnit::ClassName);
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", ItemsMaster},
                                      {"parts.xml", CtrlParts},
                                      {"items.xml", ItemsParts},
                                      {"big.xml", BigParts()}}));
        SetHWDBPort(GetProcessHWDBPort());
        PreviousMaker = GetUnitEditControlMaker();
        SetUnitEditControlMaker(&TScriptedEditControl::Make);
        App = std::make_unique<ectest::TAppDouble>();
        Device = AddRoomyDevice(64);
        ASSERT_NE(Device->AddVirtualMixer(), nullptr);
        Ctrl = std::make_unique<TEditControllerPXIOUnit>(nullptr, nullptr);
        Ctrl->Initialize();
        Ctrl->SetEditMode(EC_ns::cmEdit);
    }
    void TearDown() override {
        Ctrl.reset();
        IOUnitCtrlTest::TearDown();
    }

    // A unit of the part in the mixer, a fader unit or (without PFader) a key module, with its displays and encoders.
    TIOUnit* Placed(uint32_t Type, uint32_t ID, uint8_t PFader) {
        TIOUnit* Made = AddUnit(Type, ID);
        if (Made == nullptr) {
            ADD_FAILURE() << Type;
            return nullptr;
        }
        Made->SetMixerIDRaw(0);
        Made->SetPropData(u"PFADER", Bo_ns::TVAQPropertyData(PFader));
        Made->InitDisplays(Made->GetPartInfo());
        Made->UpdateEncoders(Made->GetPartInfo(), 0);
        return Made;
    }
    Bo_ns::IVAQEditObject* RowOf(uint16_t Kind, uint16_t Item) {
        for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row)
            if (auto* Ident = dynamic_cast<TBUnitItemIdent*>(Ctrl->GetObjectAt(Row));
                Ident != nullptr && Ident->GetKind() == Kind && Ident->GetKey().PortOrItem == Item)
                return Ident;
        return nullptr;
    }
    // More parts of a test's own.
    virtual std::string BigParts() { return "<HARDWARE/>"; }

    std::unique_ptr<TEditControllerPXIOUnit> Ctrl;
};

// A child object of a key, as its function's values are.
class TKeyChild : public TPXObject {
public:
    explicit TKeyChild(Bo_ns::IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {}
};

TEST_F(IOUnitItemObjects, RowsNumberDisplaysAndEncodersAsDrawnAndGiveTheObjectAtTheirRecordsPlace) {
    TIOUnit* Keys = Placed(KeyModuleType, 30, TIOUnit::NoPFader);
    TIOUnit* Strips = Placed(StripsType, 31, 1);
    TIOUnit* Combo = Placed(ComboType, 32, 1);
    TIOUnit* FromZero = Placed(FromZeroType, 33, TIOUnit::NoPFader);
    ASSERT_NE(FromZero, nullptr);
    ASSERT_EQ(Keys->GetKeyCarrierType(), 1u);
    ASSERT_EQ(Strips->GetKeyCarrierType(), 2u);
    ASSERT_EQ(Combo->GetKeyCarrierType(), 3u);
    ASSERT_TRUE(Strips->InsertFaderEncoder(2));
    ASSERT_TRUE(Strips->InsertFaderEncoder(3));
    ASSERT_NE(Keys->GetDisplay(0), Keys->GetDisplay(2));
    ASSERT_NE(Strips->GetFaderEncoder(2), Strips->GetFaderEncoder(3));
    auto KeyOf = [](TIOUnit* Unit, uint32_t Number) {
        IKey* Key = Unit->GetUnitKeyCarrier()->GetKeyByID(Number);
        return Key != nullptr ? Key->AsPXObject() : nullptr;
    };
    auto ItemsOf = [&](uint16_t Kind) {
        std::vector<uint16_t> Out;
        for (int32_t Row = 0; Row < Ctrl->GetObjectCount(); ++Row)
            if (auto* Ident = dynamic_cast<TBUnitItemIdent*>(Ctrl->GetObjectAt(Row)); Ident->GetKind() == Kind)
                Out.push_back(Ident->GetKey().PortOrItem);
        return Out;
    };
    // A key goes by its record's number; a display or an encoder by 1 plus its record's number, as the painter draws
    // it, whatever number the part's first record has, and it stands for the unit's object at its record's place. The
    // row's id is the id the unit keeps that object under (a key's number, a display's or an encoder's place), which a
    // controller following the row asks the unit by.
    struct TCase {
        TIOUnit* Unit;
        uint16_t Kind;
        std::vector<uint16_t> Items;
        uint16_t Item;
        IPXObject* Expected;
        uint32_t RowID;
    } Cases[] = {
        {Keys, IOUnitItemKeys, {1, 2, 3, 4}, 3, KeyOf(Keys, 3), 3},
        {Keys, IOUnitItemDisplays, {2, 3, 4}, 2, Keys->GetDisplay(0), 0},
        {Keys, IOUnitItemDisplays, {2, 3, 4}, 4, Keys->GetDisplay(2), 2},
        {Strips, IOUnitItemEncoders, {2, 3, 4}, 4, Strips->GetFaderEncoder(2), 2},
        {Combo, IOUnitItemKeys, {1, 2, 3, 4}, 4, KeyOf(Combo, 4), 4},
        {FromZero, IOUnitItemDisplays, {1, 2}, 1, FromZero->GetDisplay(0), 0},
        {FromZero, IOUnitItemDisplays, {1, 2}, 2, FromZero->GetDisplay(1), 1},
    };
    Ctrl->SetItemTypes(IOUnitItemKeys | IOUnitItemDisplays | IOUnitItemEncoders);
    for (const TCase& Case : Cases) {
        const auto Unit = static_cast<uint16_t>(Case.Unit->GetUnitBlockID());
        ASSERT_NE(Case.Expected, nullptr) << Unit << "/" << Case.Kind;
        Ctrl->SetContext(Block(Case.Unit));
        EXPECT_EQ(ItemsOf(Case.Kind), Case.Items) << Unit << "/" << Case.Kind;
        Bo_ns::IVAQEditObject* Row = RowOf(Case.Kind, Case.Item);
        ASSERT_NE(Row, nullptr) << Unit << "/" << Case.Kind << "/" << Case.Item;
        EXPECT_EQ(Ctrl->EditObjectToPXObject(Row), Case.Expected) << Unit << "/" << Case.Kind << "/" << Case.Item;
        Ctrl->ClearSelection(false);
        ASSERT_TRUE(Ctrl->Select(Row, false));
        Bo_ns::TListObject* Selected = Ctrl->GetFirstSelectedEntry();
        ASSERT_NE(Selected, nullptr);
        EXPECT_EQ(Selected->id, Case.RowID) << Unit << "/" << Case.Kind << "/" << Case.Item;
        EXPECT_EQ(Ctrl->ListEntryToPXObject(Selected), Case.Expected) << Unit << "/" << Case.Kind << "/" << Case.Item;
    }
    // A display number that no record gives (below the first, past the last) stands for nothing.
    for (uint16_t Item : {1, 5}) {
        TBUnitItemIdent Beside(TUnitItemKey{64, 0, static_cast<uint16_t>(IOUnitItemDisplays), 30, Item});
        EXPECT_EQ(Ctrl->EditObjectToPXObject(&Beside), nullptr) << Item;
    }
    // An item of a unit that is gone: nothing, never found in the rows.
    TBUnitItemIdent Gone(TUnitItemKey{64, 0, static_cast<uint16_t>(IOUnitItemKeys), 999, 3});
    EXPECT_EQ(Ctrl->EditObjectToPXObject(&Gone), nullptr);
    int32_t Index = 0;
    EXPECT_EQ(Ctrl->FindListObject(Gone, Index, nullptr), nullptr);
    EXPECT_EQ(Index, -1);
    Bo_ns::IVAQEditObject* Object = &Gone;
    EXPECT_FALSE(Ctrl->LocateObject(Object));
}

TEST_F(IOUnitItemObjects, LocateTakesAKeyAndTheKeyAboveItsChild) {
    TIOUnit* Keys = Placed(KeyModuleType, 30, TIOUnit::NoPFader);
    IKey* Key = Keys->GetUnitKeyCarrier()->GetKeyByID(2);
    ASSERT_NE(Key, nullptr);
    auto* KeyObject = dynamic_cast<Bo_ns::IVAQEditObject*>(Key);
    ASSERT_NE(KeyObject, nullptr);
    Bo_ns::IVAQEditObject* Object = KeyObject;
    EXPECT_TRUE(Ctrl->LocateObject(Object));
    EXPECT_EQ(Object, KeyObject);
    // The key is nearer than its unit.
    TKeyChild Child(Key->AsPXObject()->AsBlockObject());
    Object = static_cast<Bo_ns::IVAQEditObject*>(&Child);
    EXPECT_TRUE(Ctrl->LocateObject(Object));
    EXPECT_EQ(Object, KeyObject);
}

// A key module of 2,000 keys (the largest that keeps the test under a second in a debug build).
class IOUnitBigPart : public IOUnitItemObjects {
protected:
    std::string BigParts() override {
        std::string Keys;
        for (int Key = 1; Key <= 2000; ++Key)
            Keys += "<KEY ID=\"" + std::to_string(Key) + "\"/>";
        return R"(<HARDWARE><DEFINES><DEFINE type="PartType" Name="ItBig" Value="7404"/></DEFINES><PARTLIST>
          <PART typeid="$ItBig" name="Item Big" defaultlabel="IB" class="$ItKeyClass"><CONFIG strips="1" stripwidth="40"/>
          <PARTMODE ID="0" NAME="B" ACTIVEFCTBLOCKS="0"/><FUNCTIONBLOCK ID="0" NAME="Items">)" +
               Keys + "</FUNCTIONBLOCK></PART></PARTLIST></HARDWARE>";
    }
};

TEST_F(IOUnitBigPart, AModuleOfThousandsOfKeysListsEachKeyOnceAndFindsItsObject) {
    TIOUnit* Big = AddUnit(7404, 40);
    ASSERT_NE(Big, nullptr);
    Big->SetMixerIDRaw(0);
    Big->SetPropData(u"PFADER", Bo_ns::TVAQPropertyData(TIOUnit::NoPFader));
    Ctrl->SetItemTypes(IOUnitItemKeys);
    Ctrl->SetContext(Block(Big));
    ASSERT_EQ(Ctrl->GetObjectCount(), 2000);
    auto* Last = dynamic_cast<TBUnitItemIdent*>(Ctrl->GetObjectAt(1999));
    ASSERT_NE(Last, nullptr);
    EXPECT_EQ(Last->ToUnitAddr(), TUnitItemAddr(64, 40, 2000));
    int32_t Index = -1, Count = 0;
    EXPECT_EQ(Ctrl->FindListObject(*Last, Index, &Count), Last);
    EXPECT_EQ(Index, 1999);
    EXPECT_EQ(Count, 1);
    IKey* Key = Big->GetUnitKeyCarrier()->GetKeyByID(2000);
    ASSERT_NE(Key, nullptr);
    EXPECT_EQ(Ctrl->EditObjectToPXObject(Last), Key->AsPXObject());
}

// A device whose compatible-ports listing is the test's.
class TListingDevice : public TBaseDevice {
public:
    using TBaseDevice::TBaseDevice;
    int32_t ListCompatibleUnitsOfPort(uint32_t, Bo_ns::TObjectsList& List, bool, bool) override {
        for (const Bo_ns::TListObject& Entry : Listing)
            List.push_back(Entry);
        return static_cast<int32_t>(Listing.size());
    }
    std::vector<Bo_ns::TListObject> Listing;
};

class UnitConnectListing : public IOUnitCtrlTest {
protected:
    void SetUp() override {
        IOUnitCtrlTest::SetUp();
        if (HasFatalFailure())
            return;
        TPXObjectVec* List = ListOf(13);
        Listing = new TListingDevice(List);
        List->InsertElem(Bo_ns::InvalidIndex, Listing, false);
        Listing->SetID(65, Bo_ns::sidNotify);
        Root->GetAllDevices()->InsertElem(Bo_ns::InvalidIndex, Listing, false);
        Port = TIOUnit::AsIOUnit(Listing->InsertIOUnit(CardType, 3, 0, 0, nullptr, nullptr, nullptr));
        Far = TIOUnit::AsIOUnit(Listing->InsertIOUnit(HubType, 1, 0, 0, nullptr, nullptr, nullptr));
        ASSERT_NE(Port, nullptr);
        ASSERT_NE(Far, nullptr);
        Ctrl = std::make_unique<TVAQEditCtrlOUnitConnect>(nullptr, nullptr);
        Ctrl->Initialize();
        Ctrl->SetEditMode(EC_ns::cmEdit);
        Ctrl->GetUnitEditCtrl(true);
    }
    void TearDown() override {
        Ctrl.reset();
        IOUnitCtrlTest::TearDown();
    }
    TScriptedEditControl& Fake() { return *TScriptedEditControl::Current(); }

    TListingDevice* Listing = nullptr;
    TIOUnit* Port = nullptr;
    TIOUnit* Far = nullptr;
    std::unique_ptr<TVAQEditCtrlOUnitConnect> Ctrl;
};

TEST_F(UnitConnectListing, FiveThousandCandidatesWithVanishedUnitsAndPortFFFFAreListedAndConnectAsGiven) {
    // Every third entry names the hub, the others units that are gone; every other port is 0xFFFF.
    constexpr uint32_t Count = 5000;
    for (uint32_t Index = 0; Index < Count; ++Index) {
        const bool Real = Index % 3 == 0;
        const uint32_t Unit = Real ? 1 : 900 + Index % 7;
        const uint32_t PortNumber = Index % 2 == 0 ? 0xFFFF : Index + 1;
        const uint32_t Key = Unit << 16 | PortNumber;
        Listing->Listing.push_back(Bo_ns::TListObject(Real ? static_cast<Bo_ns::IVAQEditObject*>(Far) : nullptr, Key,
                                                      Platform::Format(u"U%u.P%u", Unit, PortNumber), Key));
    }
    Fake().PortSelected = false;
    Ctrl->SetContext(Block(Port));
    Ctrl->SetContextPort(1, false);
    Ctrl->UpdateContextRemoteIdent();
    Ctrl->SetListCandidates(true);
    ASSERT_EQ(Ctrl->GetObjectCount(), static_cast<int32_t>(Count));
    for (const uint32_t Row : {0u, 1u, 2u, Count - 1}) {
        auto* Ident = dynamic_cast<TBUnitItemIdent*>(Ctrl->GetObjectAt(static_cast<int32_t>(Row)));
        ASSERT_NE(Ident, nullptr) << Row;
        EXPECT_EQ(Ident->ToUnitAddr().UnitAndPort(), Listing->Listing[Row].id) << Row;
        EXPECT_EQ(Ctrl->GetCellText(Ident, 0), Listing->Listing[Row].name) << Row;
    }
    // A double click on a vanished unit's port 0xFFFF asks the edit control about exactly that address.
    Fake().Answers = {{EC_ns::uet_ConnectUnitAccept, EC_ns::uer_Accepted},
                      {EC_ns::uet_ConnectUnit, EC_ns::uer_Success}};
    Ctrl->DoRowDblClick(2, 0);
    EXPECT_EQ(Fake().Kinds, (std::vector<int32_t>{EC_ns::uet_ConnectUnitAccept, EC_ns::uet_ConnectUnit}));
    EXPECT_EQ(Fake().Targets.back(), TUnitItemAddr(65, 902, 0xFFFF));
    EXPECT_EQ(Ctrl->GetObjectCount(), static_cast<int32_t>(Count));
}

} // namespace

} // namespace iounititemobjectstests
