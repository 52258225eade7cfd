// Tests of the wizard controller: its one row and its context, the status commands on the main views' label
// elements, the element, bus and source commands handed to the wizard configuration, the fader keys mirrored from the
// keys controller, and the wizard-object query.
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Records/HWRelations.h"
#include "TestSupport/ControllerFixture.h"
#include "TestSupport/CurrentObjectAnswer.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Intf/WizardIntf.h"
#include "VAQPXData/Wizard/WizardData.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"
#include "VAQPXLogic/Wizard/CtrlWizard.h"
#include "VAQPXLogic/Wizard/WizardControllerClasses.h"

#include <string>

namespace wizardcontrollertests {

using namespace ctrltest;

namespace {

// A wizard configuration that records what the commands hand it and answers the views and modules from the device's
// own.
class TRecordingWizardData : public IWizardData {
public:
    struct TCall {
        std::u16string What;
        std::u16string Name;
        uint32_t Number = 0;
        const void* Object = nullptr;
        bool operator==(const TCall&) const = default;
        friend std::ostream& operator<<(std::ostream& Out, const TCall& Call) {
            return Out << UnicodeString(Call.What).ToUtf8() << "(" << UnicodeString(Call.Name).ToUtf8() << ", "
                       << Call.Number << ", " << Call.Object << ")";
        }
    };
    explicit TRecordingWizardData(IWizardData& Real) : FReal(Real) {}
    uint8_t GetWizMode() override { return FReal.GetWizMode(); }
    void ListMainViewIDs(std::vector<uint32_t>& IDs) override { FReal.ListMainViewIDs(IDs); }
    bool AssignConditions(const UnicodeString& Key, bool On) override { return Add(u"Switch", Key, On); }
    bool SetConditionSource(const UnicodeString& Key, uint32_t Audio) override { return Add(u"Audio", Key, Audio); }
    bool SetConditionLogicID(const UnicodeString& Key, uint32_t Logic) override { return Add(u"Logic", Key, Logic); }
    bool SetSelSourceStereo(ISumBus* Bus, uint8_t Mode) override { return Add(u"Stereo", u"", Mode, Bus); }
    bool SetBusLogic(ISumBus* Bus, const UnicodeString& Name, uint32_t Logic) override {
        Add(u"BusLogic", Name, Logic, Bus);
        return BusLogicChanges;
    }
    bool SetObjectPropertyUInt(IPXObject* Object, const UnicodeString& Name, uint32_t Value) override {
        return Add(u"BusValue", Name, Value, Object);
    }
    bool SetObjectPropertyObject(IPXObject* Object, const UnicodeString& Name, IPXObject* Value) override {
        Calls.push_back({u"BusObject", std::u16string(Name), 0, Value});
        return true;
    }
    bool SetSelectorSourceMember(uint32_t Audio, uint32_t List, bool Add) override {
        Calls.push_back(
            {Add ? u"SourceAdd" : u"SourceRemove", u"", Audio, reinterpret_cast<const void*>(uintptr_t(List))});
        return true;
    }
    bool IsPartTypeInUse(uint32_t) override { return false; }
    int32_t GetMultiIOModuleCount() override { return 0; }
    uint32_t GetMultiIOModulePart(int32_t) override { return 0; }

    std::vector<TCall> Calls;
    bool BusLogicChanges = true;

private:
    bool Add(const char16_t* What, const UnicodeString& Name, uint32_t Number, const void* Object = nullptr) {
        Calls.push_back({What, std::u16string(Name), Number, Object});
        return true;
    }
    IWizardData& FReal;
};

// The controller with its configuration and its layout rebuilds in the test's hands.
class TWizardUnderTest : public TEditControllerWizard {
public:
    TWizardUnderTest() : TEditControllerWizard(nullptr, nullptr) { SetEditMode(EC_ns::cmEdit); }
    void Notify(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State, TVAQEditCtrlDragObject* Parameters) {
        DoOnNotifyActionState(Sender, ActionID, State, Parameters);
    }
    IWizardData* GetWizardData() override {
        return Data != nullptr && GetDevice() != nullptr ? Data : TEditControllerWizard::GetWizardData();
    }
    void RebuildLayout(ITFTView* View) override {
        Rebuilt.push_back(View);
        TEditControllerWizard::RebuildLayout(View);
    }
    IWizardData* Data = nullptr;
    std::vector<ITFTView*> Rebuilt;
};

class WizardTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterWizardControllerClasses();
        Data = dynamic_cast<TWizardData*>(Console->GetWizardData());
        ASSERT_NE(Data, nullptr);
        ASSERT_EQ(Data->GetWizMode(), 1);
        // Paths are looked up from the project, as the application's data objects do.
        Roots.Root = dynamic_cast<IBlockObject*>(Root());
        // The carried console's main views 1 and 2 each hold a label (element 1) and a meter (element 2); the
        // carried definitions list "1, 2" as view 1's status elements and "1" as view 2's.
        Controller = std::make_unique<TWizardUnderTest>();
        Controller->SetContext(Console);
        ASSERT_EQ(Controller->GetDevice(), static_cast<IBaseDevice*>(Console));
    }
    void TearDown() override {
        Controller.reset();
        Roots.Root = nullptr;
        ControllerTest::TearDown();
    }
    void AddTerms(const UnicodeString& Key, const UnicodeString& Terms) {
        Hardware->DataSet()->GetRelations()->AddTerms(Key, UnicodeString(), Terms);
    }
    ITFTView* View(uint32_t ID) { return dynamic_cast<ITFTView*>(Console->GetTFTView(ID)); }
    IPXObject* Element(uint32_t ViewID, uint32_t ElementID) {
        ITFTControl* Control = View(ViewID)->GetControlByID(ElementID);
        return Control != nullptr ? Control->AsPXObject() : nullptr;
    }
    // Runs the command with the parameters the setter writes.
    template <class TSetter>
    bool Run(int32_t Command, TSetter&& Set) {
        TVAQEditCtrlDragObject* Parameters = Controller->GetDragObject(Command);
        Set(*Parameters);
        const bool Result = Controller->ExecuteAction(Command, Parameters);
        Parameters->Reset();
        return Result;
    }
    LRESULT Query(WPARAM Which) {
        return ::SendMessage(Controller->GetMessageWindow(), TEditControllerWizard::MsgWizardObject, Which, 0);
    }
    static UnicodeString PathOf(IBlockObject* Object) { return Bo_ns::TUID(nullptr, 0, Object).ToString(); }
    ISumBus* FirstBus() {
        std::vector<ISumBus*> Buses;
        Console->GetVirtualMixerAt(0)->ListMixerSumBuses(Buses);
        return Buses.empty() ? nullptr : Buses[0];
    }

    TWizardData* Data = nullptr;
    std::unique_ptr<TWizardUnderTest> Controller;
};

} // namespace

// One row, the device's wizard configuration; an offered device stays, any other object gives the application's
// current one, and only a device is taken.
TEST_F(WizardTest, ListsTheWizardConfigurationOfTheOfferedOrCurrentDevice) {
    auto Made = Make<TEditControllerWizard>(TEditControllerWizard::Kind);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->GetKind(), 0x01120078u);
    EXPECT_EQ(Made->GetElementName(), u"Wizard");
    EXPECT_EQ(Made->GetActionList().Count(), 0u);
    for (int32_t ID : {1, 3, 4, 5, 7, 50, 52, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110})
        EXPECT_TRUE(Made->IsActionEnabled(ID)) << ID;
    for (int32_t ID : {2, 51, 53, 99, 111})
        EXPECT_FALSE(Made->IsActionEnabled(ID)) << ID;

    ASSERT_EQ(Controller->GetObjectCount(), 1);
    EXPECT_EQ(Controller->GetObjectAt(0), Data->AsEditObject());
    EXPECT_EQ(Controller->GetRow(0)->Entry.id, Data->GetID());

    TCurrentObjectAnswer Current(*App);
    IBlockObject* Mixer = Console->GetVirtualMixerAt(0)->AsMixerBlockObject();
    Made->SetContext(Mixer);
    EXPECT_EQ(Made->GetContext(), nullptr); // the main window names nothing
    Current.Slots[0] = Console;
    Made->SetContext(Mixer);
    EXPECT_EQ(Made->GetContext(), static_cast<IBlockObject*>(Console));
    EXPECT_EQ(Made->GetObjectCount(), 1);
    Current.Slots[0] = Mixer; // no device: refused, the device stays
    Made->SetContext(Data);
    EXPECT_EQ(Made->GetContext(), static_cast<IBlockObject*>(Console));
    const int Asked = Current.Asked;
    Made->SetContext(Console);
    EXPECT_EQ(Current.Asked, Asked);
}

// The status commands write the element ElemIndex of every main view that is a label; the previews of the views whose
// label or colour changed are drawn again, not those of a logic change.
TEST_F(WizardTest, StatusCommandsWriteTheLabelElementsOfTheMainViews) {
    for (uint32_t ID : {1u, 2u})
        View(ID)->GetPreviewBitmap();
    EXPECT_TRUE(Run(100, [](TVAQEditCtrlDragObject& P) {
        P.SetParameter(u"ElemIndex", 0u);
        P.SetParameter(u"Value", UnicodeString(u"On Air"));
    }));
    for (uint32_t ID : {1u, 2u}) {
        EXPECT_EQ(Element(ID, 1)->AsEditObject()->GetLabel(), u"On Air") << ID;
        EXPECT_FALSE(View(ID)->HasPreviewBitmap()) << ID;
    }
    // A colour code the project lacks (the low byte 255) is refused: nothing is written and the previews stay.
    for (uint32_t ID : {1u, 2u})
        View(ID)->GetPreviewBitmap();
    const std::vector<uint8_t> Labelled = Bytes(*Element(1, 1));
    Run(101, [](TVAQEditCtrlDragObject& P) {
        P.SetParameter(u"ElemIndex", 0u);
        P.SetParameter(u"Value", 0x1FFu);
    });
    EXPECT_EQ(Bytes(*Element(1, 1)), Labelled);
    for (uint32_t ID : {1u, 2u})
        EXPECT_TRUE(View(ID)->HasPreviewBitmap()) << ID;
    TLogicID Logic(Console->GetID() << 24 | 9, 0);
    Run(102, [&](TVAQEditCtrlDragObject& P) {
        P.SetParameter(u"ElemIndex", 0u);
        P.SetParameter(u"Value", static_cast<Bo_ns::IVAQClass*>(&Logic));
    });
    for (uint32_t ID : {1u, 2u}) {
        EXPECT_EQ(Element(ID, 1)->AsPropertyManager()->GetPropValue<uint32_t>(u"logic1"), Logic.GetValue()) << ID;
        EXPECT_TRUE(View(ID)->HasPreviewBitmap()) << ID;
    }

    // Element 2 of view 1 is a meter; index 1 is past view 2's terms; 0xFFFFFFFF past both: nothing changes.
    const std::vector<uint8_t> Before[] = {Bytes(*Element(1, 2)), Bytes(*Element(1, 1)), Bytes(*Element(2, 1))};
    for (uint32_t Index : {1u, 2u, 0xFFFFFFFFu})
        Run(100, [&](TVAQEditCtrlDragObject& P) {
            P.SetParameter(u"ElemIndex", Index);
            P.SetParameter(u"Value", UnicodeString(u"Off Air"));
        });
    EXPECT_EQ(Bytes(*Element(1, 2)), Before[0]);
    EXPECT_EQ(Bytes(*Element(1, 1)), Before[1]);
    EXPECT_EQ(Bytes(*Element(2, 1)), Before[2]);
}

// The element, bus and source commands hand their parameters to the wizard configuration; a bus is a sum bus of the
// device named by its path, any other text names none; without device nothing is handed on.
TEST_F(WizardTest, ElementBusAndSourceCommandsReachTheWizardConfiguration) {
    TRecordingWizardData Recorder(*Data);
    Controller->Data = &Recorder;
    TLogicID Logic(Console->GetID() << 24 | 7, 0);
    TAudioID Audio(Console->GetID() << 24 | 3, 0);
    ISumBus* Bus = FirstBus();
    ASSERT_NE(Bus, nullptr);
    const UnicodeString BusPath = PathOf(dynamic_cast<IBlockObject*>(Bus));
    using TCall = TRecordingWizardData::TCall;

    Run(103, [](auto& P) {
        P.SetParameter(u"ElementID", UnicodeString(u"WIZ_ONAIR"));
        P.SetParameter(u"Value", true);
    });
    Run(104, [&](auto& P) {
        P.SetParameter(u"ElementID", UnicodeString(u"WIZ_SOURCE"));
        P.SetParameter(u"Value", static_cast<Bo_ns::IVAQClass*>(&Audio));
    });
    Run(105, [&](auto& P) {
        P.SetParameter(u"ElementID", UnicodeString(u"WIZ_LOGIC"));
        P.SetParameter(u"Value", static_cast<Bo_ns::IVAQClass*>(&Logic));
    });
    Run(106, [&](auto& P) {
        P.SetParameter(u"StrBusUID", BusPath);
        P.SetParameter(u"Value", 1u);
    });
    Run(107, [&](auto& P) {
        P.SetParameter(u"StrBusUID", BusPath);
        P.SetParameter(u"LogicID", static_cast<Bo_ns::IVAQClass*>(&Logic));
        P.SetParameter(u"PName", UnicodeString(u"Mute"));
        P.SetParameter(u"PTagID", 4u);
    });
    Run(108, [&](auto& P) {
        P.SetParameter(u"StrBusUID", BusPath);
        P.SetParameter(u"Value", 12u);
        P.SetParameter(u"PName", UnicodeString(u"Threshold"));
    });
    Run(110, [&](auto& P) {
        P.SetParameter(u"Add", true);
        P.SetParameter(u"AudioID", static_cast<Bo_ns::IVAQClass*>(&Audio));
        P.SetParameter(u"IdxSrcList", 2u);
    });
    IPXObject* BusObject = Bus->GetBusPXObject();
    const std::vector<TCall> Expected = {
        {u"Switch", u"WIZ_ONAIR", 1, nullptr},
        {u"Audio", u"WIZ_SOURCE", Audio.GetAudioIDValue(), nullptr},
        {u"Logic", u"WIZ_LOGIC", Logic.GetValue(), nullptr},
        {u"Stereo", u"", 1, Bus},
        {u"BusLogic", u"Mute", Logic.GetValue(), Bus},
        {u"Logic", u"WIZARD_BUSES_Mute_BUS4_LF", Logic.GetValue(), nullptr},
        {u"BusValue", u"Threshold", 12, BusObject},
        {u"SourceAdd", u"", Audio.GetAudioIDValue(), reinterpret_cast<const void*>(uintptr_t(2))},
    };
    EXPECT_EQ(Recorder.Calls, Expected);

    // A bus logic that changes nothing sets no element; texts that name no bus of the device give none.
    Recorder.Calls.clear();
    Recorder.BusLogicChanges = false;
    const UnicodeString NoBus[] = {u"garbage",
                                   UnicodeString(std::u16string(65536, u'7')),
                                   PathOf(Console->GetVirtualMixerAt(0)->AsMixerBlockObject()),
                                   PathOf(dynamic_cast<IBlockObject*>(Root()->GetGlobalData())),
                                   u"<99999 >",
                                   u""};
    for (const UnicodeString& Text : NoBus)
        Run(107, [&](auto& P) {
            P.SetParameter(u"StrBusUID", Text);
            P.SetParameter(u"LogicID", static_cast<Bo_ns::IVAQClass*>(&Logic));
            P.SetParameter(u"PName", UnicodeString(u"Mute"));
        });
    ASSERT_EQ(Recorder.Calls.size(), std::size(NoBus));
    for (const TCall& Call : Recorder.Calls)
        EXPECT_EQ(Call.Object, nullptr);
    // A long property name is formatted whole into the element id.
    Recorder.Calls.clear();
    Recorder.BusLogicChanges = true;
    const UnicodeString Long(std::u16string(4096, u'P'));
    Run(107, [&](auto& P) {
        P.SetParameter(u"StrBusUID", BusPath);
        P.SetParameter(u"PName", Long);
        P.SetParameter(u"PTagID", 0xFFFFFFFFu);
    });
    ASSERT_EQ(Recorder.Calls.size(), 2u);
    EXPECT_EQ(Recorder.Calls[1].Name, std::u16string(u"WIZARD_BUSES_") + std::u16string(Long) + u"_BUS4294967295_LF");

    // Without device nothing reaches the configuration, and each command still counts as run.
    Recorder.Calls.clear();
    Controller->SetContext(nullptr);
    for (int32_t Command = 100; Command <= 110; ++Command)
        EXPECT_TRUE(Run(Command, [&](auto& P) { P.SetParameter(u"StrBusUID", BusPath); })) << Command;
    EXPECT_TRUE(Recorder.Calls.empty());
}

// The device's own configuration: 106 sets the bus's audio format and leaves it in the console's mixer, 107 writes the
// bus's property.
TEST_F(WizardTest, BusCommandsChangeTheDevicesBus) {
    ISumBus* Bus = FirstBus();
    ASSERT_NE(Bus, nullptr);
    const UnicodeString BusPath = PathOf(dynamic_cast<IBlockObject*>(Bus));
    Bo_ns::TUID Probe;
    ASSERT_TRUE(Probe.FromString(BusPath)) << BusPath.ToUtf8();
    ASSERT_EQ(IBlockObject::GetObjectByUID(&Probe), dynamic_cast<IBlockObject*>(Bus)) << BusPath.ToUtf8();
    ASSERT_EQ(Bus->GetBusPXObject()->GetDevice(), static_cast<IBaseDevice*>(Console));
    ASSERT_EQ(Bus->GetBusMixerNumber(), 0);
    for (const uint32_t Stereo : {0u, 1u, 0u}) {
        Run(106, [&](auto& P) {
            P.SetParameter(u"StrBusUID", BusPath);
            P.SetParameter(u"Value", Stereo);
        });
        EXPECT_EQ(Bus->GetBusFormat(), static_cast<int32_t>(Stereo));
        EXPECT_EQ(Bus->GetBusMixerNumber(), 0) << Stereo;
    }
    TLogicID Logic(5, 0);
    EXPECT_TRUE(Data->SetBusLogic(Bus, u"Threshold", 5));
    EXPECT_FALSE(Data->SetBusLogic(Bus, u"Threshold", 5));
    EXPECT_FALSE(Data->SetBusLogic(Bus, u"NoSuchProperty", 5));
    EXPECT_FALSE(Data->SetBusLogic(nullptr, u"Threshold", 5));
}

// A succeeded change of the keys controller copies the mapped properties of a fader key to the keys the definitions
// map to it; the fader-strip views and the views of type 255 rebuild.
TEST_F(WizardTest, FaderKeyChangesOfTheKeysControllerAreMirrored) {
    AddTerms(u"WIZARD_FADER_KEY_MAP_PROPS", u"Label");
    ITFTControl* SourceControl = View(3)->GetControlByID(2);
    ASSERT_NE(SourceControl, nullptr);
    IKey* Source = SourceControl->GetKey();
    ASSERT_NE(Source, nullptr);
    auto* SourceBlock = dynamic_cast<IBlockObject*>(Source);
    ASSERT_NE(SourceBlock, nullptr);
    AddTerms(UnicodeString(u"WIZMODE1_WIZARD_FADER_KEY_") +
                 UnicodeString::FromUtf8(std::to_string(SourceBlock->GetID())),
             // Tails from the definitions that name no key: none, a non-key element, "..", 4 KiB, a unit.
             u"TFTCONTROL44.KEYFUNCTION.NOFCT0, NOSUCH.KEY, TFTCONTROL46, .., " +
                 UnicodeString(std::u16string(4096, u'K')) + u", IOCONFIG29, , TFTCONTROL45.KEYFUNCTION.NOFCT0");
    IKey* Targets[] = {View(10)->GetControlByID(44)->GetKey(), View(10)->GetControlByID(45)->GetKey()};
    ASSERT_NE(Targets[0], nullptr);
    ASSERT_NE(Targets[1], nullptr);
    auto LabelOf = [](IKey* Key) {
        return Key->AsPXObject()->AsPropertyManager()->GetPropText(u"Label", nullptr, u"");
    };
    ASSERT_NE(Source->AsPXObject(), nullptr);
    Source->AsPXObject()->AsPropertyManager()->SetPropData(u"Label",
                                                           Bo_ns::TVAQPropertyData(std::u16string_view(u"Fader 1")));
    ASSERT_EQ(LabelOf(Source), u"Fader 1");

    TRecordingController Keys(TEditControllerWizard::KeysKind);
    TRecordingController Other(0x01120021);
    TVAQEditCtrlDragObject Parameters(nullptr, &Keys);
    Parameters.GetDragSrcObjs().push_back(Bo_ns::TListObject(SourceBlock));
    // Not succeeded, or another controller: nothing.
    Controller->Notify(&Keys, EC_ns::ecaRename, EC_ns::eatActionDone, &Parameters);
    Controller->Notify(&Other, EC_ns::ecaRename, EC_ns::eatActionSucceded, &Parameters);
    Controller->Notify(&Keys, 100, EC_ns::eatActionSucceded, &Parameters);
    EXPECT_NE(LabelOf(Targets[0]), u"Fader 1");
    EXPECT_TRUE(Controller->Rebuilt.empty());

    Controller->Notify(&Keys, EC_ns::ecaRename, EC_ns::eatActionSucceded, &Parameters);
    EXPECT_EQ(LabelOf(Targets[0]), u"Fader 1");
    EXPECT_EQ(LabelOf(Targets[1]), u"Fader 1");
    // The views of the fader-strip type (type 3 in the carried definitions: the console has none), then the master
    // views of type 255: the modules' views 10 to 12.
    ASSERT_EQ(View(12)->GetViewType(), 255);
    EXPECT_EQ(Controller->Rebuilt, (std::vector<ITFTView*>{View(10), View(11), View(12)}));

    // A set property whose name ends in a mapped one mirrors too; another does not.
    Source->AsPXObject()->AsPropertyManager()->SetPropData(u"Label",
                                                           Bo_ns::TVAQPropertyData(std::u16string_view(u"Fader 2")));
    Parameters.SetParameter(u"PropertyName", UnicodeString(u"Face.Colour"));
    Controller->Notify(&Keys, EC_ns::ecaSetProperty, EC_ns::eatActionSucceded, &Parameters);
    EXPECT_EQ(LabelOf(Targets[0]), u"Fader 1");
    Parameters.SetParameter(u"PropertyName", UnicodeString(u"X.Label"));
    Controller->Notify(&Keys, EC_ns::ecaSetProperty, EC_ns::eatActionSucceded, &Parameters);
    EXPECT_EQ(LabelOf(Targets[0]), u"Fader 2");
    EXPECT_EQ(LabelOf(Targets[1]), u"Fader 2");
}

// The query answers the unit the wizard found for the module number, or the hosting page's answer for it; 0 for any
// other number and without device.
TEST_F(WizardTest, TheWizardObjectQueryAnswersTheModules) {
    // The carried definitions name the central module the internal Multi-IO module 1 (17): a view that shows a unit
    // finds the number to ask by the unit's id.
    IIOUnit* Central = Data->GetCentralModulUnit();
    ASSERT_NE(Central, nullptr);
    const auto IDOf = [](IIOUnit* Unit) { return static_cast<uint16_t>(Unit->GetUnitBlockID() & 0xFFFF); };
    EXPECT_EQ(Controller->WizardObjectNumberOf(IDOf(Central)), 17u);
    EXPECT_EQ(Controller->WizardObjectNumberOf(IDOf(Data->GetKACoreUnit())), 0u);
    EXPECT_EQ(Controller->WizardObjectNumberOf(0), 0u);

    // Stand-ins the query only hands out.
    std::vector<std::unique_ptr<char>> Marks;
    auto Mark = [&] {
        Marks.push_back(std::make_unique<char>());
        return reinterpret_cast<IIOUnit*>(Marks.back().get());
    };
    Data->MADISubModUnit() = Mark();
    Data->GigabitAudioUnit() = Mark();
    Data->DanteAudioUnit() = Mark();
    Data->USB16ChsAudioUnit() = Mark();
    Data->AES67AudioUnit() = Mark();
    std::vector<IIOUnit*> Saved = Data->GetMultiIOUnits();
    Data->GetMultiIOUnits().clear();
    for (int Module = 0; Module < 6; ++Module)
        Data->GetMultiIOUnits().push_back(Mark());
    const std::pair<WPARAM, IIOUnit*> Cases[] = {{1, Data->GetMADISubModUnit()},
                                                 {2, Data->GetGigabitAudioUnit()},
                                                 {3, Data->GetMultiIOUnit(1)},
                                                 {4, Data->GetMultiIOUnit(2)},
                                                 {5, Data->GetMultiIOUnit(3)},
                                                 {14, Data->GetDanteAudioUnit()},
                                                 {15, Data->GetMultiIOUnit(4)},
                                                 {18, Data->GetUSB16ChsAudioUnit()},
                                                 {20, Data->GetAES67AudioUnit()},
                                                 {24, Data->GetMultiIOUnit(5)},
                                                 {25, Data->GetMultiIOUnit(6)},
                                                 {6, nullptr},
                                                 {0, nullptr},
                                                 {WPARAM(-1), nullptr}};
    for (const auto& [Which, Unit] : Cases)
        EXPECT_EQ(Query(Which), reinterpret_cast<LRESULT>(Unit)) << Which;
    // 17: the unit whose part the definitions name the internal Multi-IO module 1 of the mode (the stand-ins out of
    // the way, which have no part to ask).
    Data->GetMultiIOUnits().clear();
    EXPECT_EQ(Query(17), reinterpret_cast<LRESULT>(Central));
    std::vector<IIOUnit*> Asked;
    Controller->SetObjectQueryHandler([&](IIOUnit* Found) {
        Asked.push_back(Found);
        return LRESULT(77);
    });
    EXPECT_EQ(Query(2), 77);
    EXPECT_EQ(Query(6), 0);
    EXPECT_EQ(Asked, (std::vector<IIOUnit*>{Data->GetGigabitAudioUnit()}));
    Controller->SetObjectQueryHandler({});
    EXPECT_EQ(Query(2), reinterpret_cast<LRESULT>(Data->GetGigabitAudioUnit()));
    Controller->SetContext(nullptr);
    EXPECT_EQ(Query(2), 0);

    Data->MADISubModUnit() = Data->GigabitAudioUnit() = Data->DanteAudioUnit() = nullptr;
    Data->USB16ChsAudioUnit() = Data->AES67AudioUnit() = nullptr;
    Data->GetMultiIOUnits() = Saved;
}

// With the wizard host's refresh of the wizard data after each undo: a talk condition (107) and a limiter (108) on a
// bus are taken back by one undo each, and the history shrinks by the two steps. The refresh itself, run alone,
// records nothing; neither does an update that finds nothing to change.
TEST_F(WizardTest, UndoOfBusCommandsGetsPastTheRefreshOfTheWizardData) {
    Bo_ns::IUndoManager* UndoManager = Root()->GetUndoManager();
    UndoManager->SetOnRestore(
        [this](Bo_ns::IUndoManager*, const UnicodeString&, uint16_t) { Console->UpdateWizardData(); });
    const size_t Before = UndoSteps();
    Console->UpdateWizardData();
    EXPECT_EQ(Console->GetWizardsHelper()->Update(0), 1);
    EXPECT_EQ(UndoSteps(), Before) << LastUndoCaption().ToUtf8();

    ISumBus* Bus = FirstBus();
    ASSERT_NE(Bus, nullptr);
    IPXObject* BusObject = Bus->GetBusPXObject();
    const UnicodeString BusPath = PathOf(dynamic_cast<IBlockObject*>(Bus));
    const std::vector<uint8_t> Was = Bytes(*BusObject);
    TLogicID Logic(Console->GetID() << 24 | 7, 0);
    Run(107, [&](auto& P) {
        P.SetParameter(u"StrBusUID", BusPath);
        P.SetParameter(u"LogicID", static_cast<Bo_ns::IVAQClass*>(&Logic));
        P.SetParameter(u"PName", UnicodeString(u"Talk1"));
        P.SetParameter(u"PTagID", 0u);
    });
    Run(108, [&](auto& P) {
        P.SetParameter(u"StrBusUID", BusPath);
        P.SetParameter(u"Value", 1u);
        P.SetParameter(u"PName", UnicodeString(u"LimiterOn"));
    });
    ASSERT_EQ(BusObject->AsPropertyManager()->GetPropValue<uint32_t>(u"LimiterOn"), 1u);
    ASSERT_EQ(BusObject->AsPropertyManager()->GetPropValue<uint32_t>(u"Talk1"), Logic.GetValue());
    ASSERT_EQ(UndoSteps(), Before + 2);

    // The undo may give the bus anew: it is looked up again each time.
    const auto BusNow = [&] { return FirstBus()->GetBusPXObject(); };
    EXPECT_TRUE(Undo());
    EXPECT_EQ(UndoSteps(), Before + 1);
    EXPECT_EQ(BusNow()->AsPropertyManager()->GetPropValue<uint32_t>(u"LimiterOn"), 0u);
    EXPECT_TRUE(Undo());
    EXPECT_EQ(UndoSteps(), Before);
    EXPECT_EQ(Bytes(*BusNow()), Was);
    UndoManager->SetOnRestore({});
}

} // namespace wizardcontrollertests
