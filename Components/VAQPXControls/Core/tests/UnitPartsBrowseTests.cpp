// Tests of the unit edit controller's parts-browser side over a real device whose units come from parts imported from
// XML: the compatible-parts filter (item status, connectability, mount resource, cancel), placing a part with its
// refusals and its one undo step, whether a part may be placed, and the selectable modes of the selected unit.
#include "Components/VAQPXControls/Core/tests/UnitPartsTestSupport.h"
#include "Platform/Format.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/IO/IOChannel.h"
#include "VAQPXData/Intf/AudioIntf.h"

#include <gtest/gtest.h>

namespace unitpartsbrowsetests {

namespace {

using namespace Pxd_ns;
using namespace partstest;

// A filter task whose cancel flag goes up after the given number of questions.
class TCancelAfter : public TUECFilterCompat {
public:
    TCancelAfter(TVAQUnitEditController* Owner, int Questions) : TUECFilterCompat(Owner), FLeft(Questions) {}
    bool IsCancelled() override { return FLeft-- <= 0; }

private:
    int FLeft;
};

class PartsBrowseTest : public TPartsBrowseTest {
protected:
    TPartIDModeIDs Filter(const TPartIDModeIDs& In) {
        TPartIDModeIDs Out{{1, 1, nullptr}};
        Controller.FilterCompatibleParts(In, Out);
        return Out;
    }
    static std::vector<std::pair<uint32_t, uint32_t>> Keys(const TPartIDModeIDs& Parts) {
        std::vector<std::pair<uint32_t, uint32_t>> Result;
        for (const TPartIDModeID& Part : Parts)
            Result.emplace_back(Part.TypeID, Part.PFBs);
        return Result;
    }
    Bo_ns::IUndoManager* Undo() { return Root->GetUndoManager(); }
    UnicodeString DeviceName() { return dynamic_cast<IPXObject*>(static_cast<IBaseDevice*>(Device))->GetName(); }
};

using TKeys = std::vector<std::pair<uint32_t, uint32_t>>;

} // namespace

TEST_F(PartsBrowseTest, WithASelectedUnitThePartsThatFitItAndTheMaskPass) {
    // An unknown part, a repeated part, one of status 2, one of status 33 (bit 1), one that fits no port.
    const TPartIDModeIDs In = {{CardType, Plain, nullptr}, {CardType, Rated, nullptr}, {StatType, 1, nullptr},
                               {OddType, 1, nullptr},      {9999, 1, nullptr},         {CardType, Plain, nullptr}};
    Select(1);
    struct TCase {
        uint32_t Mask;
        TKeys Expected;
    };
    const TCase Cases[] = {
        {0, {{CardType, Plain}}},
        {1u << 2, {{CardType, Plain}, {CardType, Rated}}},
        {1u << 1, {{CardType, Plain}, {StatType, 1}}},
        {0xFFFFFFFF, {{CardType, Plain}, {CardType, Rated}, {StatType, 1}}},
    };
    for (const TCase& Case : Cases) {
        Controller.SetItemStatusMask(Case.Mask);
        EXPECT_EQ(Keys(Filter(In)), Case.Expected) << Case.Mask;
    }
    // The card on the hub has no free port: nothing fits it.
    Select(2);
    EXPECT_TRUE(Filter(In).empty());
}

TEST_F(PartsBrowseTest, WithoutASelectedUnitThePartsWithTheMountResourcePass) {
    const TPartIDModeIDs In = {{CardType, Plain, nullptr}, {CardType, Mounted, nullptr}, {OddType, 1, nullptr},
                               {9999, 1, nullptr},         {OddType, 1, nullptr},        {HubType, 1, nullptr}};
    Controller.SetItemStatusMask(0);
    EXPECT_EQ(Keys(Filter(In)), (TKeys{{CardType, Mounted}, {OddType, 1}}));
    // A long list of repeated parts gives each part once.
    TPartIDModeIDs Long;
    for (uint32_t I = 0; I < 100000; ++I)
        Long.push_back(In[I % In.size()]);
    EXPECT_EQ(Keys(Filter(Long)), (TKeys{{CardType, Mounted}, {OddType, 1}}));
    // A thousand modes of the mounted card (bits of blocks the card lacks), listed twice over: each once, in the
    // order of their first coming.
    TPartIDModeIDs Modes;
    TKeys Expected;
    for (uint32_t Round = 0; Round < 2; ++Round)
        for (uint32_t I = 0; I < 1000; ++I) {
            Modes.push_back({CardType, Mounted | (I * 7919u % 1000u) << 8, nullptr});
            if (Round == 0)
                Expected.emplace_back(CardType, Mounted | (I * 7919u % 1000u) << 8);
        }
    EXPECT_EQ(Keys(Filter(Modes)), Expected);
}

TEST_F(PartsBrowseTest, TheLoopLogsItsCancelAndItsCount) {
    vaqtest::TLogCapture Log(0x0404);
    Select(1);
    const TPartIDModeIDs In = {{CardType, Plain, nullptr}, {StatType, 1, nullptr}, {CardType, Rated, nullptr}};
    TPartIDModeIDs Out;
    TCancelAfter BeforeStart(&Controller, 0);
    BeforeStart.RunOn(In, Out);
    EXPECT_TRUE(Out.empty());
    EXPECT_EQ(Log.With(u"UECFltrCmpt::Loop canceled before start.").size(), 1u);
    TCancelAfter AfterOne(&Controller, 1);
    AfterOne.RunOn(In, Out);
    EXPECT_EQ(Keys(Out), (TKeys{{CardType, Plain}})) << "the part at hand is finished";
    EXPECT_EQ(Log.With(u"UECFltrCmpt::Loop canceled.").size(), 1u);
    Controller.SetItemStatusMask(0xFFFFFFFF);
    Filter(In);
    const auto Count = Platform::Format(u"UECFltrCmpt::Loop device(%u) unit(1) part/mode-filter count(3)",
                                        static_cast<uint32_t>(Device->GetDeviceID()));
    EXPECT_EQ(Log.With(Count).size(), 1u);
}

TEST_F(PartsBrowseTest, PlacePartRefusesWithItsTextsAndChangesNothing) {
    TRecordingBrowser Browser;
    const uint32_t Units = Device->GetIOUnitCount();
    Bo_ns::IUndoStep* const Last = Undo()->GetLastStep();
    // No device: nothing, and an empty text.
    TVAQUnitEditController Lone(u"Lone");
    EXPECT_FALSE(Lone.PlacePart(&Browser, CardType, Mounted));
    ASSERT_EQ(Browser.Errors.size(), 1u);
    EXPECT_TRUE(Browser.Errors[0].IsEmpty());

    const uint32_t ID = Device->GetDeviceID();
    struct TCase {
        uint16_t Unit, Port;
        uint32_t Type, Mode;
        UnicodeString Text;
    };
    const TCase Cases[] = {
        // Nothing selected: only a mountable part.
        {0, 0, CardType, Plain,
         Platform::Format(u"The given hw-part type,mode(%u,%u) is not compatibel to the current device(%s) id(%u).",
                          CardType, Plain, DeviceName(), ID)},
        {0, 0, 0, 0,
         Platform::Format(u"The given hw-part type,mode(0,0) is not compatibel to the current device(%s) id(%u).",
                          DeviceName(), ID)},
        // The hub has no port for the odd part.
        {1, 0, OddType, 1, u"The selected iounit(1) is not connectable to the given hw-part type,mode(7404,1)."},
        // The hub's free port 2 makes the card connectable, but the selected port 1 is taken.
        {1, 1, CardType, 0x10003,
         u"The given hw-part type,mode(7402,3) could not be connected to the current selected unit,port(1,1)."},
    };
    for (const TCase& Case : Cases) {
        Select(Case.Unit, Case.Port);
        EXPECT_FALSE(Controller.PlacePart(&Browser, Case.Type, Case.Mode)) << Case.Type;
        EXPECT_EQ(Browser.Errors.back(), Case.Text);
        EXPECT_EQ(Controller.GetPlacePartError(), Case.Text);
        EXPECT_EQ(Device->GetIOUnitCount(), Units) << "no unit left behind: " << Case.Type;
    }
    EXPECT_EQ(U(1)->GetConnectedUnit(2), nullptr);
    EXPECT_EQ(Undo()->GetLastStep(), Last) << "a refused placement leaves no undo step";
}

TEST_F(PartsBrowseTest, PlacePartAddsAndConnectsInOneUndoStep) {
    TRecordingBrowser Browser;
    int Changes = 0;
    Controller.OnChanged = [&Changes](void* Sender) {
        EXPECT_EQ(Sender, nullptr);
        ++Changes;
    };
    // Selected hub, no port: the card goes to the hub's free port 2 and becomes the selection.
    Select(1);
    Bo_ns::IUndoStep* const Last = Undo()->GetLastStep();
    ASSERT_TRUE(Controller.PlacePart(&Browser, CardType, Plain));
    const TUECSelectedIdent Placed = Controller.GetSelectedUnitIdent();
    TIOUnit* Card = U(Placed.Addr.UnitID);
    ASSERT_NE(Card, nullptr);
    EXPECT_EQ(Card->GetModeBits(), Plain);
    EXPECT_EQ(U(1)->GetConnectedUnit(2), Card);
    EXPECT_EQ(Placed.Addr.PortOrItem, 1) << "the new unit's port toward the hub";
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Browser.Errors.empty());
    ASSERT_TRUE(Undo()->Undo());
    EXPECT_EQ(Device->GetIOUnit(Placed.Addr.UnitID), nullptr) << "one undo takes unit and wire away";
    EXPECT_EQ(U(1)->GetConnectedUnit(2), nullptr);
    EXPECT_EQ(Undo()->GetLastStep(), Last);

    // Nothing selected: a mountable part is added unconnected, by the synchronous filter.
    Select(0);
    ASSERT_TRUE(Controller.PlacePart(&Browser, OddType, 1));
    TIOUnit* Odd = U(Controller.GetSelectedUnitIdent().Addr.UnitID);
    ASSERT_NE(Odd, nullptr);
    EXPECT_EQ(Odd->GetPartNumber(), OddType);
}

TEST_F(PartsBrowseTest, WhetherAPartMayBePlaced) {
    struct TCase {
        uint32_t Type, Mode;
        bool Placeable;
    };
    // A core part while the device has no controller; a part with an interface never insert-connected; a part
    // that fits the hub's free port; none of these.
    const TCase Cases[] = {{CoreType, 1, true}, {EmberType, 1, true}, {CardType, Plain, true}, {OddType, 1, false}};
    for (const TCase& Case : Cases)
        EXPECT_EQ(Controller.IsPartPlaceable(PartOf(Case.Type), Case.Mode), Case.Placeable) << Case.Type;
    EXPECT_FALSE(Controller.IsPartPlaceable(nullptr, 1));
    // With a controller the core part needs a place like any other.
    Device->InsertIOUnit(CtrlType, 9, 0, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(Device->GetUnitOfClass(u"CONTROLLER"), nullptr);
    EXPECT_FALSE(Controller.IsPartPlaceable(PartOf(CoreType), 1));
    // The hub's last free port taken: the card fits nothing either.
    ASSERT_TRUE(AddUnit(CardType, 3) && U(1)->ConnectPort(2, U(3), 1, false));
    EXPECT_FALSE(Controller.IsPartPlaceable(PartOf(CardType), Plain));
}

TEST_F(PartsBrowseTest, APlacementQuestionSeesTheUnitsModeAsItIsNow) {
    // The units' interfaces are kept from one question to the next: a unit in another mode has others.
    EXPECT_TRUE(Controller.IsPartPlaceable(PartOf(CardType), Plain)) << "the hub's free port";
    U(1)->SetModeBits(2, 0xFFFFFFFF);
    EXPECT_FALSE(Controller.IsPartPlaceable(PartOf(CardType), Plain)) << "a hub mode without its ports";
    U(1)->SetModeBits(1, 0xFFFFFFFF);
    EXPECT_TRUE(Controller.IsPartPlaceable(PartOf(CardType), Plain));
}

TEST_F(PartsBrowseTest, TheSelectedUnitsModesByFilterAndCondition) {
    Bo_ns::TObjectsList Modes;
    EXPECT_EQ(Controller.FilterUnitModes(&Modes), 3) << "no selection";
    EXPECT_TRUE(Modes.empty());
    Select(2);
    EXPECT_EQ(Controller.FilterUnitModes(nullptr), 3);
    EXPECT_EQ(Controller.FilterUnitModes(&Modes), 3);
    // The unit's own mode, a mode without a condition and one whose condition holds; the one whose condition is
    // false goes. No channel is in use, so no mode is marked.
    std::vector<uint32_t> IDs;
    for (const Bo_ns::TListObject& Entry : Modes) {
        IDs.push_back(Entry.id);
        EXPECT_EQ(Entry.tag, 0u);
    }
    EXPECT_EQ(IDs, (std::vector<uint32_t>{0, 1, 3}));
}

TEST_F(PartsBrowseTest, TheBrowserLinkAndTheMask) {
    TRecordingBrowser First, Second;
    Controller.SetPartsBrowseView(&First);
    EXPECT_EQ(First.Callback, &Controller);
    Controller.SetPartsBrowseView(&Second);
    EXPECT_EQ(First.Callback, nullptr);
    EXPECT_EQ(Second.Callback, &Controller);
    // Without a service the request empties the answer; a new mask hands the browser an empty set until a run
    // delivers.
    TPartIDModeIDs Out{{CardType, Plain, nullptr}};
    Controller.RequestCompatibleParts({}, Out);
    EXPECT_TRUE(Out.empty());
    Controller.SetItemStatusMask(4);
    EXPECT_EQ(Second.Deliveries.load(), 1);
    Controller.SetItemStatusMask(4);
    EXPECT_EQ(Second.Deliveries.load(), 1) << "the same mask changes nothing";
    Controller.OnPartsBrowseViewShutdown(&First);
    EXPECT_EQ(Controller.GetPartsBrowseView(), &Second) << "another browser's end changes nothing";
    Controller.OnPartsBrowseViewShutdown(&Second);
    EXPECT_EQ(Controller.GetPartsBrowseView(), nullptr);
    EXPECT_TRUE(Controller.QueryTopLevelUnit(1));
    EXPECT_FALSE(Controller.QueryTopLevelUnit(77));
    TVAQPartsBrowseViewCBInterf& Callback = Controller;
    EXPECT_FALSE(Callback.DeleteUnitByID(77));
    EXPECT_TRUE(Callback.DeleteUnitByID(2));
    EXPECT_EQ(Device->GetIOUnit(2), nullptr);
}

namespace {

// A part whose mode may be switched. Its own mode has one output signal of seven channels of I/O types 1, 2, 1, 1, 1,
// 3, 2; the other modes have one signal of 0, 1, 2 or 3 channels, or two signals.
const char* const ModeSwitchParts = R"(<HARDWARE>
  <DEFINES>
    <DEFINE type="PartType" Name="PSwitch" Value="7431"/>
    <DEFINE type="AudioType" Name="SAnalog" Value="1"/>
    <DEFINE type="IOFlag" Name="SOutput" Value="1"/>
    <DEFINE type="AudioFormat" Name="SMono" Value="0"/>
    <DEFINE type="IOType" Name="SKind1" Value="1"/>
    <DEFINE type="IOType" Name="SKind2" Value="2"/>
    <DEFINE type="IOType" Name="SKind3" Value="3"/>
  </DEFINES>
  <RELATIONS><RELATION key="DEVICELINK_PARTTYPES_MODESWITCH" terms="7431"/></RELATIONS>
  <PARTLIST>
    <PART typeid="$PSwitch" name="Switch Card" defaultlabel="Switch">
      <PARTMODE ID="0" NAME="Seven" ACTIVEFCTBLOCKS="1"/>
      <PARTMODE ID="1" NAME="None" ACTIVEFCTBLOCKS="2"/>
      <PARTMODE ID="2" NAME="One" ACTIVEFCTBLOCKS="3"/>
      <PARTMODE ID="3" NAME="Two" ACTIVEFCTBLOCKS="4"/>
      <PARTMODE ID="4" NAME="Three" ACTIVEFCTBLOCKS="5"/>
      <PARTMODE ID="5" NAME="Pairs" ACTIVEFCTBLOCKS="6"/>
      <FUNCTIONBLOCK ID="1" NAME="Seven">
        <SIGNAL SignalID="1" Type="$SAnalog" Output="$SOutput">
          <CHANNEL Name="S1" Offset="0" Range="1" Type="$SKind1" Format="$SMono"/>
          <CHANNEL Name="S2" Offset="1" Range="1" Type="$SKind2" Format="$SMono"/>
          <CHANNEL Name="S3" Offset="2" Range="1" Type="$SKind1" Format="$SMono"/>
          <CHANNEL Name="S4" Offset="3" Range="1" Type="$SKind1" Format="$SMono"/>
          <CHANNEL Name="S5" Offset="4" Range="1" Type="$SKind1" Format="$SMono"/>
          <CHANNEL Name="S6" Offset="5" Range="1" Type="$SKind3" Format="$SMono"/>
          <CHANNEL Name="S7" Offset="6" Range="1" Type="$SKind2" Format="$SMono"/>
        </SIGNAL>
      </FUNCTIONBLOCK>
      <FUNCTIONBLOCK ID="2" NAME="None"><SIGNAL SignalID="2" Type="$SAnalog" Output="$SOutput"/></FUNCTIONBLOCK>
      <FUNCTIONBLOCK ID="3" NAME="One">
        <SIGNAL SignalID="3" Type="$SAnalog" Output="$SOutput">
          <CHANNEL Name="O1" Offset="0" Range="1" Type="$SKind1" Format="$SMono"/>
        </SIGNAL>
      </FUNCTIONBLOCK>
      <FUNCTIONBLOCK ID="4" NAME="Two">
        <SIGNAL SignalID="4" Type="$SAnalog" Output="$SOutput">
          <CHANNEL Name="T1" Offset="0" Range="1" Type="$SKind1" Format="$SMono"/>
          <CHANNEL Name="T2" Offset="1" Range="1" Type="$SKind1" Format="$SMono"/>
        </SIGNAL>
      </FUNCTIONBLOCK>
      <FUNCTIONBLOCK ID="5" NAME="Three">
        <SIGNAL SignalID="5" Type="$SAnalog" Output="$SOutput">
          <CHANNEL Name="H1" Offset="0" Range="1" Type="$SKind1" Format="$SMono"/>
          <CHANNEL Name="H2" Offset="1" Range="1" Type="$SKind1" Format="$SMono"/>
          <CHANNEL Name="H3" Offset="2" Range="1" Type="$SKind1" Format="$SMono"/>
        </SIGNAL>
      </FUNCTIONBLOCK>
      <FUNCTIONBLOCK ID="6" NAME="Pairs">
        <SIGNAL SignalID="6" Type="$SAnalog" Output="$SOutput">
          <CHANNEL Name="P1" Offset="0" Range="1" Type="$SKind1" Format="$SMono"/>
        </SIGNAL>
        <SIGNAL SignalID="7" Type="$SAnalog" Output="$SOutput">
          <CHANNEL Name="P2" Offset="0" Range="1" Type="$SKind1" Format="$SMono"/>
        </SIGNAL>
      </FUNCTIONBLOCK>
    </PART>
  </PARTLIST>
</HARDWARE>)";

class ModeSwitchTest : public paintertest::TUnitDeviceTest {
protected:
    ModeSwitchTest() : TUnitDeviceTest(ModeSwitchParts) {}
    void SetUp() override {
        TUnitDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(AddUnit(7431, 1), nullptr);
        Controller.SetDevice(Device);
        Pxd_ns::TUECSelectedIdent Ident;
        Ident.Addr = TUnitItemAddr(1, 0);
        Ident.Addr.DeviceID = Device->GetDeviceID();
        Ident.Kind = 1;
        Controller.SetSelectedUnit(Ident);
    }
    void TearDown() override {
        Controller.Shutdown();
        TUnitDeviceTest::TearDown();
    }
    TVAQUnitEditController Controller;
};

} // namespace

TEST_F(ModeSwitchTest, AChannelInUseMarksTheModesWithTooFewChannels) {
    TIOUnit* Unit = TIOUnit::AsIOUnit(Device->GetIOUnit(1));
    ASSERT_NE(Unit, nullptr);
    std::vector<TIOChannel*> Channels;
    std::vector<uint32_t> Types;
    for (uint32_t Index = 0; Index < Unit->GetChannels()->Size(); ++Index) {
        Channels.push_back(dynamic_cast<TIOChannel*>(Unit->GetChannels()->GetByIndex(Index)));
        ASSERT_NE(Channels.back(), nullptr);
        Types.push_back(Channels.back()->GetIOType());
    }
    ASSERT_EQ(Types, (std::vector<uint32_t>{1, 2, 1, 1, 1, 3, 2}));
    IAudio* Audio = Device->GetDeviceAudio();
    ASSERT_NE(Audio, nullptr);

    // The channels (by position in the unit) that feed a fader channel; the modes marked as not fitting. Among the
    // channels of types 1 and 3, channels 0, 2, 3 and 5 stand at positions 0, 1, 2 and 4; 1 and 6 are of another
    // type and count for nothing. A mode of one signal with n channels fits while n >= 1 and 2n - 1 is not below the
    // highest position in use; the mode of two signals is never marked.
    struct TCase {
        std::vector<size_t> Used;
        std::vector<uint32_t> Marked;
    };
    const TCase Cases[] = {
        {{}, {}},   {{6}, {}},     {{1, 6}, {}},     {{0}, {1}},
        {{2}, {1}}, {{3}, {1, 2}}, {{5}, {1, 2, 3}}, {{5, 0, 6}, {1, 2, 3}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::PrintToString(Case.Used));
        Audio->GetFaderChs()->Clear();
        uint32_t ID = 1;
        for (size_t Used : Case.Used) {
            Bo_ns::IBlockObject* Made = Audio->GetFaderChs()->Add(Bo_ns::InvalidIndex);
            ASSERT_NE(Made, nullptr);
            Made->SetID(ID++, Bo_ns::sidNotify);
            const uint32_t Source = Channels[Used]->GetChannelSignals()->GetAudioID(0, 0)->GetAudioIDValue();
            dynamic_cast<Bo_ns::IVAQPropertyManager*>(Made)->SetPropData(u"Source", Bo_ns::TVAQPropertyData(Source));
        }
        Bo_ns::TObjectsList Modes;
        EXPECT_EQ(Controller.FilterUnitModes(&Modes), 3);
        std::vector<uint32_t> IDs, Marked;
        for (const Bo_ns::TListObject& Entry : Modes) {
            IDs.push_back(Entry.id);
            if (Entry.tag == 1)
                Marked.push_back(Entry.id);
        }
        EXPECT_EQ(IDs, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5})) << "every mode stays selectable";
        EXPECT_EQ(Marked, Case.Marked);
    }
}

} // namespace unitpartsbrowsetests
