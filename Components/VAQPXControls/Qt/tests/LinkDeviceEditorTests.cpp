// The link editors on a project of two consoles made from the program's hardware definitions: which logic sources a
// logic field takes, whether the audio field names the source's device, and "Options" texts run by the logic system's
// expression engine.
#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/VAQObjectEditor/Core/ControlOptions.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditAudioLink.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditLogicLink.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/PotID.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Logic/VAQParserSeams.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQPXData/Project/PXManagedRoot.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXData/Project/tests/PXRootTestSupport.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <QCheckBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace linkdeviceeditortests {

using namespace pxtest;
using namespace Vaqobjecteditor_ns;

namespace {

// An object of the first console with an audio and a logic link.
class TDeviceLinkRow : public TPXObject {
public:
    explicit TDeviceLinkRow(IBlockObject* Parent)
        : TPXObject(Parent, 0, false, 0), Source(this, static_cast<TVAQClassInfo*>(nullptr)), Logic(this) {
        TVAQPropertyInfoTypesEx props[] = {PropObject(u"Source", &Source), PropObject(u"Logic", &Logic)};
        AddProperties(props);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    TAudioID Source;
    TLogicID Logic;
};

class TDeviceLinkRows : public TBOVector<TDeviceLinkRow, 0, 0> {
public:
    TDeviceLinkRows(IBlockObject* Parent, uint32_t ID) : TBOVector<TDeviceLinkRow, 0, 0>(Parent, ID, u"Row") {}
    IBlockObject* CreateElement() override { return new TDeviceLinkRow(this); }
};

class LinkDeviceEditorTest : public PXRootTest {
protected:
    void SetUp() override {
        // The data layer as the painter tests of this program start it: its classes stay for every later test.
        Bo_ns::InitVAQData();
        StringClassBefore = GetClassBroker()->IsRegistered(&ClassID_TBVarString2);
        PXRootTest::SetUp();
        App = std::make_unique<ectest::TAppDouble>();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        Table.Values[u"RESOURCE.MAX_FADER_CHS"] = 16;
        Table.Values[u"RESOURCE.MAX_DEVICE_GLOBAL_LOGICS_VAV"] = 8;
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR "/"));
        SetHWDBPort(GetProcessHWDBPort());
        Manager = std::make_unique<TPXProjectManager>(
            TPXManagedRoot::Factory([](TPXProject* Root, uint32_t Stage) { Root->RunAfterLoadProcs(Stage); }));
        Manager->SetMessageHandler([](uint32_t, const UnicodeString&, std::u16string_view) { return 6; });
        ASSERT_TRUE(Manager->NewProject(0));
        First = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
        Second = dynamic_cast<TBaseDevice*>(Manager->NewDevice(7));
        ASSERT_NE(First, nullptr);
        ASSERT_NE(Second, nullptr);
        ASSERT_NE(First->GetDeviceID(), Second->GetDeviceID());

        Rows = std::make_unique<TDeviceLinkRows>(static_cast<IBlockObject*>(First), 0x7F01);
        Rows->Add(InvalidIndex);
        Undo = std::make_unique<TUndoManager>(Rows.get());
        Controller = std::make_unique<ectest::TTestController>();
        Controller->Initialize();
        Controller->SetUndoManager(Undo.get());
        Controller->SetEditMode(EC_ns::cmEdit);
        Controller->SetContext(Rows.get());
        Controller->SetSelectionIndices({0}, {}, false);
        Host = std::make_unique<QWidget>();
        Host->resize(600, 200);
        Frame.SetHostControl(Host.get());
        Host->show();
    }
    void TearDown() override {
        SetXMLExpressionEngine(nullptr);
        Editor.reset();
        Host.reset();
        Controller.reset();
        Undo.reset();
        Rows.reset();
        Manager.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        App.reset();
        PXRootTest::TearDown();
        if (!StringClassBefore)
            GetClassBroker()->Unregister(&ClassID_TBVarString2);
    }
    TDeviceLinkRow* Row() { return static_cast<TDeviceLinkRow*>(Rows->GetByIndex(0)); }
    // The value of a system function of the device's logic.
    static uint32_t SystemLogic(TBaseDevice* Device, uint32_t Number) {
        const uint16_t address = Device->GetSystemLogicAddress(Number);
        EXPECT_NE(address, 0u) << "system function " << Number;
        return uint32_t{Device->GetDeviceID()} << 24 | address;
    }
    // A logic source of the device as the source trees offer it.
    static std::unique_ptr<TLogicID> SourceOf(TBaseDevice* Device, uint32_t Number) {
        auto id = std::make_unique<TLogicID>(static_cast<IBlockObject*>(Device));
        *id = TLogicID(SystemLogic(Device, Number), TLogicID::FlagTemporary);
        return id;
    }
    template <class E>
    E* Make(const UnicodeString& Property) {
        Editor = std::make_unique<E>(&Frame, Host.get(), Controller.get(), Property);
        Editor->DeclareOptions();
        Editor->SetActive(true);
        Editor->Update();
        return static_cast<E*>(Editor.get());
    }

    std::unique_ptr<ectest::TAppDouble> App;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<TPXProjectManager> Manager;
    TBaseDevice* First = nullptr;
    TBaseDevice* Second = nullptr;
    std::unique_ptr<TDeviceLinkRows> Rows;
    std::unique_ptr<TUndoManager> Undo;
    std::unique_ptr<ectest::TTestController> Controller;
    std::unique_ptr<QWidget> Host;
    TVAQEditorGUIFrame Frame;
    std::unique_ptr<TVAQEditorBase> Editor;
    bool StringClassBefore = false;
};

} // namespace

TEST_F(LinkDeviceEditorTest, LogicFieldTakesOnlyOneLogicSource) {
    Row()->Logic.SetValue(SystemLogic(First, 3));
    auto* editor = Make<TVAQEdit_LogicLink>(u"Logic");
    TVAQLogicLink* field = editor->GetLink();
    ASSERT_EQ(field->GetLogicID()->GetValue(), Row()->Logic.GetValue());

    std::unique_ptr<TLogicID> running = SourceOf(First, 3);
    std::unique_ptr<TLogicID> other = SourceOf(First, 4);
    std::unique_ptr<TLogicID> remote = SourceOf(Second, 3);
    TPotID pot(0x02000005u);
    struct TCase {
        const char* Name;
        std::vector<IVAQEditObject*> Sources;
        bool Accepted;
    };
    const TCase cases[] = {
        {"one logic source of the console", {running.get()}, true},
        {"one logic source of the other console", {remote.get()}, false},
        {"two logic sources", {running.get(), other.get()}, false},
        {"a pot id", {&pot}, false},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        EC_ns::TVAQEditCtrlDragObject drag(nullptr, nullptr);
        for (IVAQEditObject* source : test.Sources)
            drag.AddDragSrcObj(source);
        bool accept = !test.Accepted;
        field->DragOver({Basecontrol::dkEditCtrlDragObject, &drag}, accept);
        EXPECT_EQ(accept, test.Accepted);
    }
}

TEST_F(LinkDeviceEditorTest, AudioFieldNamesTheDeviceOfASourceOnAnotherConsole) {
    const uint32_t address = 0x000101;
    struct TCase {
        const char* Name;
        TBaseDevice* Device;
        bool Shown;
    };
    const TCase cases[] = {{"another console", Second, true}, {"the same console", First, false}};
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        Row()->Source.SetValue(uint32_t{test.Device->GetDeviceID()} << 24 | address);
        ASSERT_EQ(Row()->Source.GetSourceDevice(), static_cast<IBaseDevice*>(test.Device));
        auto* editor = Make<TVAQEdit_AudioLink>(u"Source");
        EXPECT_EQ(editor->GetLink()->GetShowDevice(), test.Shown);
    }
    // No source: no device.
    Row()->Source.SetValue(0);
    auto* editor = Make<TVAQEdit_AudioLink>(u"Source");
    EXPECT_FALSE(editor->GetLink()->GetShowDevice());
}

TEST_F(LinkDeviceEditorTest, PhaseOptionsRunThroughTheEngine) {
    SetXMLExpressionEngine(Vaqparser::GetProcessExpressionEngine());
    Row()->Source.SetValue(uint32_t{First->GetDeviceID()} << 24 | 0x000101);
    struct TCase {
        const char16_t* Options;
        bool Phase;
        bool Stereo;
        int32_t Value; // of the assigned option
    };
    // Any assignment shows the phase box, whatever it assigns; a value that is no number assigns 0.
    const TCase cases[] = {{u"$EnablePhase:1", true, false, 1},
                           {u"$EnablePhase:0", true, false, 0},
                           {u"$EnablePhase:x", true, false, 0},
                           {u"$ShowStereo:1", false, true, 1},
                           {u"$ShowStereo:x", false, false, 0}};
    for (const TCase& test : cases) {
        SCOPED_TRACE(QString::fromStdU16String(test.Options).toStdString());
        auto definition = std::make_unique<Vaq_ctrls::TControlOptions>();
        definition->DeclareText(u"Options", test.Options);
        auto* editor = Make<TVAQEdit_AudioLink>(u"Source");
        editor->SetDefinition(definition.get());
        editor->Update();
        EXPECT_EQ(editor->GetEnablePhase(), test.Phase);
        EXPECT_EQ(editor->GetPhaseCheckBox()->isVisibleTo(editor->GetPanel()), test.Phase);
        // The source is assigned, so a shown box can be used.
        EXPECT_EQ(editor->GetPhaseCheckBox()->isEnabled(), test.Phase);
        EXPECT_EQ(editor->GetLink()->GetShowStereo(), test.Stereo);
        EXPECT_EQ(editor->GetControlOptions()->GetPropValue<int32_t>(test.Phase ? u"EnablePhase" : u"ShowStereo"),
                  test.Value);
        editor->SetDefinition(nullptr);
    }
}

} // namespace linkdeviceeditortests
