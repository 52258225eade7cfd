// The editor container and its GUI frames on a test registry of GUI definitions: the frame chosen for the selection,
// the generic build of the common definitions, the information texts, the master's notifications, the layout
// propagation of nested containers and the pick highlight.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditGroup.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditPageControl.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Platform/Messages.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ectest;
using namespace Vaqobjecteditor_ns;

// A channel of an XML class; class A adds the property "PA", class B "PB".
class TXChannel : public TChannel, public Pxd_ns::IPXXMLDefined {
public:
    explicit TXChannel(IBlockObject* Parent) : TChannel(Parent) {}
    bool SetXMLClass(const UnicodeString& Name) override {
        ClassName = Name;
        TVAQPropertyInfoTypesEx info = PropHeld(Name == u"A" ? UnicodeString(u"PA") : UnicodeString(u"PB"), ttypInt32);
        AddDynaProp(info, AddDynaPropGroup(u"X", 20), true);
        return true;
    }
    bool ReloadXMLClass(bool) override { return false; }
    void InitXMLProperties(bool) override {}
    UnicodeString GetXMLClassName(bool) override { return ClassName; }
    UnicodeString ClassName;
};

class TXChannelVector : public TChannelVector {
public:
    using TChannelVector::TChannelVector;
    IBlockObject* CreateElement() override { return new TXChannel(this); }
};

class TXRoot : public TBlockObject {
public:
    TXRoot() : TBlockObject(nullptr, 0x4321) {
        Vector = new TXChannelVector(this, 2);
        Undo = std::make_unique<TUndoManager>(this);
    }
    ~TXRoot() override { Undo.reset(); }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* child = Vector;
        Filter->DoIONamedBO(u"Channels", child, 0);
        return Filter->GetResult();
    }
    TXChannel* Add(const char16_t* Class) {
        auto* channel = static_cast<TXChannel*>(Vector->Add(InvalidIndex));
        channel->SetID(static_cast<uint32_t>(Vector->Count(0, false)), 0);
        channel->SetXMLClass(Class);
        return channel;
    }
    TChannelVector* Vector;
    std::unique_ptr<TUndoManager> Undo;
};

// A definition element of a GUI frame.
class TDef : public TBlockObject, public TVAQPropertyManager {
public:
    TDef() : TBlockObject(nullptr, 0), TVAQPropertyManager(nullptr) {}
    int16_t DoIOObject(TBlockFilter*) override { return 0; }
    void Text(const char16_t* Name, const UnicodeString& Value) {
        TVAQPropertyInfoTypesEx info = PropHeld(UnicodeString(Name), ttypText4096);
        AddDynaProp(info, AddDynaPropGroup(u"D", 20), true);
        SetPropValue(Name, Value);
    }
    void Number(const char16_t* Name, uint32_t Value) {
        TVAQPropertyInfoTypesEx info = PropHeld(UnicodeString(Name), ttypUInt32);
        AddDynaProp(info, AddDynaPropGroup(u"D", 20), true);
        SetPropValue(Name, Value);
    }
};

// The GUI definitions by (class, frame): the elements with their ids and the frame's id.
class TRegistry : public IVAQXMLDefinitionProvider {
public:
    TGlobalDefBuffer* GetClassDefBuffer() override { return nullptr; }
    int32_t ListGUIFrameControls(const UnicodeString& Class, const UnicodeString& Frame, TObjectsList* List) override {
        ++Listed[Class.ToUtf8()];
        for (auto& [id, def] : Frames[Key(Class, Frame)].Elements)
            List->push_back(TListObject(static_cast<IBlockObject*>(def.get()), id, UnicodeString()));
        return static_cast<int32_t>(List->size());
    }
    uint32_t GetGUIFrame(const UnicodeString& Class, const UnicodeString& Frame) override {
        const auto found = Frames.find(Key(Class, Frame));
        return found == Frames.end() ? 0 : found->second.ID;
    }
    // An element of the class's frame; Parent names an element id, 0x7FFFFFFF none.
    TDef* Add(const char16_t* Class, const char16_t* Frame, const char16_t* Control, uint32_t EDHash,
              const char16_t* Property = u"", uint32_t Parent = 0x7FFFFFFF, const char16_t* Label = u"") {
        TFrame& frame = Frames[Key(Class, Frame)];
        if (frame.ID == 0)
            frame.ID = static_cast<uint32_t>(Frames.size()) * 100;
        auto def = std::make_unique<TDef>();
        const uint32_t id = static_cast<uint32_t>(frame.Elements.size() + 1);
        def->Text(u"Control", Control);
        def->Text(u"Property", Property);
        def->Text(u"Label", Label);
        def->Number(u"EDHash", EDHash);
        def->Number(u"Parent", Parent);
        def->Number(u"ChildID", id);
        def->Number(u"UniqueID", frame.ID + id);
        def->Number(u"Align", 1);
        TDef* result = def.get();
        frame.Elements.emplace_back(id, std::move(def));
        return result;
    }
    UnicodeString GetGUIFrameLabel(const UnicodeString& Class, const UnicodeString& Frame) override {
        const auto found = Labels.find(Key(Class, Frame));
        return found == Labels.end() ? Frame : found->second;
    }
    std::map<std::string, UnicodeString> Labels;
    static std::string Key(const UnicodeString& Class, const UnicodeString& Frame) {
        return Class.UpperCase().ToUtf8() + "/" + Frame.UpperCase().ToUtf8();
    }
    struct TFrame {
        uint32_t ID = 0;
        std::vector<std::pair<uint32_t, std::unique_ptr<TDef>>> Elements;
    };
    std::map<std::string, TFrame> Frames;
    std::map<std::string, int> Listed;
};

// The information object: a property manager outside any project.
class TInfoObject : public TBlockObject, public TVAQPropertyManager {
public:
    TInfoObject() : TBlockObject(nullptr, 0), TVAQPropertyManager(nullptr) {}
    int16_t DoIOObject(TBlockFilter*) override { return 0; }
};

class TFactory : public IVAQEditControllerFactory {
public:
    IVAQEditController* Create(IVAQEC_Container*, uint32_t Kind, TVAQEditCtrlBaseInit*) override {
        auto* controller = new TTestController(nullptr, nullptr, Kind);
        controller->Initialize();
        Kinds.push_back(Kind);
        return controller;
    }
    bool Destroy(IVAQEC_Container*, IVAQEditController* Controller) override {
        delete dynamic_cast<TTestController*>(Controller);
        return true;
    }
    IVAQEC_Container* CreateECContainer(TVAQViewControl*) override { return nullptr; }
    void DestroyECContainer(IVAQEC_Container*) override {}
    std::vector<uint32_t> Kinds;
};

class TProvider : public IVAQEditorContainerProvider {
public:
    IVAQEditControllerFactory* GetControllerFactory() override { return &Factory; }
    IBlockObject* CreateTempObject(const UnicodeString& Class) override {
        Created.push_back(Class);
        return new TInfoObject;
    }
    void ReleaseTempObject(IBlockObject* Object) override { delete Object; }
    IVAQXMLDefinitionProvider* GetGUIDefinitions() override { return &Registry; }
    IItemRegister* GetItemRegister() override { return nullptr; }
    UnicodeString GetCaption(const UnicodeString&, const UnicodeString& Default) override { return Default; }
    IVAQEC_Container* CreateECContainer(void*) override { return nullptr; }
    void ReleaseECContainer(IVAQEC_Container*) override {}
    int32_t EvaluateCondition(IVAQClass*, const UnicodeString&) override { return 1; }
    TFactory Factory;
    TRegistry Registry;
    std::vector<UnicodeString> Created;
};

class EditorContainerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        RegisterStandardEditors();
        RegisterEditGroup();
        Host = std::make_unique<QWidget>();
        Host->resize(500, 400);
        Host->show();
        Root = std::make_unique<TXRoot>();
        Master = std::make_unique<TTestController>();
        Master->Initialize();
        Master->SetUndoManager(Root->Undo.get());
        Master->SetEditMode(cmEdit);
        Master->SetContext(Root->Vector);
    }
    void TearDown() override {
        Container.reset();
        Master.reset();
        Root.reset();
        Host.reset();
        Provider.reset();
        ControllerTest::TearDown();
    }
    TVAQEditorContainer* MakeContainer(const char16_t* FrameName = u"EditorPage") {
        Container = std::make_unique<TVAQEditorContainer>(EditorContainerControllerKind, Host.get(), Master.get(),
                                                          Provider.get());
        Container->GetFrameControl()->resize(400, 300);
        Container->SetGUIFrameName(FrameName);
        return Container.get();
    }
    void Select(const std::vector<int32_t>& Indices) {
        Master->UpdateObjectsList();
        Master->ClearSelection(false);
        Master->SetSelectionIndices(Indices, {}, false);
        Container->OnUpdate(Master.get(), surSelection);
    }
    // The property names of the active editors below the root, in tree order.
    std::vector<std::string> ActiveProperties(TVAQEditorBase* Editor) {
        std::vector<std::string> out;
        for (TVAQEditorBase* child : Editor->GetChildren()) {
            if (child->IsActive() && !child->GetProperty().empty())
                out.push_back(child->GetProperty().ToUtf8());
            for (const std::string& name : ActiveProperties(child))
                out.push_back(name);
        }
        return out;
    }
    UnicodeString InfoText(const char16_t* Name) {
        auto* info = dynamic_cast<IVAQPropertyManager*>(Container->GetInfoObject());
        return info ? info->GetPropText(Name, nullptr, u"?") : UnicodeString(u"<none>");
    }

    std::unique_ptr<QWidget> Host;
    std::unique_ptr<TXRoot> Root;
    std::unique_ptr<TTestController> Master;
    std::unique_ptr<TProvider> Provider = std::make_unique<TProvider>();
    std::unique_ptr<TVAQEditorContainer> Container;
};

TEST_F(EditorContainerTest, FrameNameSlaveFlagsAndOwnController) {
    MakeContainer(u"short_frame");
    EXPECT_EQ(Container->GetGUIFrameName(), u"SHORT_FRAME");
    EXPECT_EQ(Container->GetSlaveFlags(), 0x427u);
    EXPECT_EQ(Provider->Factory.Kinds, std::vector<uint32_t>{EditorContainerControllerKind});
    EXPECT_EQ(Provider->Created, std::vector<UnicodeString>{u"TEditorContainerInfo"});
    // The seven texts of the information object; "LabelNoMultiSel" has no value.
    EXPECT_EQ(InfoText(u"LabelNoSel"), u"Please select an element");
    EXPECT_EQ(InfoText(u"LabelNoProps"), u"This element has no options");
    EXPECT_EQ(InfoText(u"LabelNoPropsEd"), u"No element property to show");
    EXPECT_EQ(InfoText(u"LabelNoDefType"), u"Element does not support property editor GUI");
    EXPECT_EQ(InfoText(u"LabelNoMultiSel"), u"");
    EXPECT_EQ(InfoText(u"LabelNoGUIDef"), u"Got no GUI definition for property edit.");
    EXPECT_EQ(InfoText(u"STR_INFO_001"), u"");
    EXPECT_EQ(Container->GetOwnController()->GetContext(), Container->GetInfoObject());

    Root->Add(u"A");
    Provider->Registry.Add(u"A", u"short_frame", u"StringRO", 5, u"Gain");
    ASSERT_TRUE(Container->SetActive(true));
    int updates = 0;
    Container->OnBeforeUpdate = [&](TVAQEditorContainer*) { ++updates; };
    Container->SetGUIFrameName(u"Short_Frame"); // the same name: no new set-up
    EXPECT_EQ(updates, 0);
    // The own controller lets go of the information object before it is released.
    Container->Deactivate();
    EXPECT_EQ(Container->GetInfoObject(), nullptr);
    EXPECT_EQ(Container->GetOwnController()->GetContext(), nullptr);
    EXPECT_EQ(Container->GetOwnController()->GetEditMode(), cmOff);
}

TEST_F(EditorContainerTest, InformationTextsWithoutSelection) {
    Provider->Registry.Add(u"TEditorContainerInfo", u"GENERIC_GUI_FRAME", u"StringRO", 1, u"STR_INFO_001");
    MakeContainer();
    ASSERT_TRUE(Container->SetActive(true));
    EXPECT_EQ(InfoText(u"STR_INFO_001"), u"Please add an element");
    EXPECT_NE(Container->GetCurrentFrameID(), 0u);
    Root->Add(u"A");
    Master->UpdateObjectsList();
    Container->OnUpdate(Master.get(), surSelection);
    EXPECT_EQ(InfoText(u"STR_INFO_001"), u"Please select an element");
    // Both hints off: nothing is shown.
    EXPECT_TRUE(Container->SetInfoFlags(eciSelectHint | eciAddHint, false));
    Container->OnUpdate(Master.get(), surSelection);
    EXPECT_EQ(Container->GetCurrentFrameID(), 0u);
    // An empty frame name asks for a GUI definition.
    Container->SetGUIFrameName(u"");
    EXPECT_EQ(InfoText(u"STR_INFO_001"), u"Got no GUI definition for property edit.");
}

TEST_F(EditorContainerTest, MasterModesAndLockedGUI) {
    Root->Add(u"A");
    Provider->Registry.Add(u"A", u"EditorPage", u"StringRO", 5, u"Gain");
    MakeContainer();
    Master->LockGUI();
    EXPECT_FALSE(Container->SetActive(true));
    EXPECT_FALSE(Container->IsActive());
    Master->UnlockGUI();
    Container->GetFrameControl()->show();
    Container->OnUpdate(Master.get(), surGUIUpdateBE);
    EXPECT_TRUE(Container->IsActive());

    // A master out of cmEdit is ignored.
    Master->SetEditMode(cmOff);
    Master->UpdateObjectsList();
    Master->SetSelectionIndices({0}, {}, false);
    Container->OnUpdate(Master.get(), surSelection);
    EXPECT_EQ(Container->GetCurrentFrameID(), 0u);
    Master->SetEditMode(cmEdit);
    Select({0});
    EXPECT_TRUE(Container->IsActive());
    EXPECT_EQ(Container->GetCurrentFrameID(), Provider->Registry.GetGUIFrame(u"A", u"EditorPage"));
}

TEST_F(EditorContainerTest, XMLFramesReusedPerClass) {
    Root->Add(u"A");
    Root->Add(u"B");
    Root->Add(u"A");
    Provider->Registry.Add(u"A", u"EditorPage", u"StringRO", 5, u"Gain");
    Provider->Registry.Add(u"B", u"EditorPage", u"StringRO", 6, u"Level");
    MakeContainer();
    ASSERT_TRUE(Container->SetActive(true));
    Select({0});
    TVAQEditorGUIFrame* frameA = Container->GetCurrentFrame();
    ASSERT_NE(frameA, nullptr);
    EXPECT_EQ(ActiveProperties(frameA->GetRootEditor()), std::vector<std::string>{"Gain"});
    Select({1});
    TVAQEditorGUIFrame* frameB = Container->GetCurrentFrame();
    EXPECT_NE(frameB, frameA);
    EXPECT_FALSE(frameA->IsActivated());
    EXPECT_EQ(ActiveProperties(frameB->GetRootEditor()), std::vector<std::string>{"Level"});
    Select({2});
    EXPECT_EQ(Container->GetCurrentFrame(), frameA);
    EXPECT_EQ(Provider->Registry.Listed["A"], 1); // built once
    EXPECT_EQ(ActiveProperties(frameA->GetRootEditor()), std::vector<std::string>{"Gain"});

    // A class without the frame: no frame current, the old one deactivated.
    Root->Add(u"C");
    Select({3});
    EXPECT_EQ(Container->GetCurrentFrame(), nullptr);
    EXPECT_FALSE(frameA->IsActivated());
}

TEST_F(EditorContainerTest, GenericFrameShowsTheCommonDefinitions) {
    Root->Add(u"A");
    Root->Add(u"B");
    Root->Add(u"A");
    for (uint32_t hash : {5u, 7u, 12u})
        Provider->Registry.Add(u"A", u"EditorPage", u"StringRO", hash, hash == 12 ? u"Level" : u"Gain", 0x7FFFFFFF,
                               u"from A");
    for (uint32_t hash : {5u, 12u, 20u})
        Provider->Registry.Add(u"B", u"EditorPage", u"StringRO", hash, u"Sign", 0x7FFFFFFF, u"from B");
    // A group box only A has, and one both have (same EDHash, parent hash and ChildID).
    Provider->Registry.Add(u"A", u"EditorPage", u"GroupBox", 90);
    Provider->Registry.Add(u"A", u"EditorPage", u"GroupBox", 91)->SetPropValue(u"ChildID", 50u);
    Provider->Registry.Add(u"B", u"EditorPage", u"StringRO", 92, u"Sign");
    Provider->Registry.Add(u"B", u"EditorPage", u"StringRO", 93, u"Sign");
    Provider->Registry.Add(u"B", u"EditorPage", u"GroupBox", 91)->SetPropValue(u"ChildID", 50u);
    MakeContainer();
    ASSERT_TRUE(Container->SetActive(true));
    Select({0, 1});
    TVAQEditorGUIFrame* generic = Container->GetCurrentFrame();
    ASSERT_EQ(generic, Container->GetGenericFrame());
    const std::vector<TEdISInfo>& infos = generic->GetEditorInfos();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].EDHash, 5u);
    EXPECT_EQ(infos[1].EDHash, 12u);
    EXPECT_EQ(infos[0].ClassName, u"A");
    // CRC-32 of "_5__12_" in UTF-16LE.
    EXPECT_EQ(generic->GetDefinitionsCRC(), 0x4090DEAEu);
    EXPECT_EQ(ActiveProperties(generic->GetRootEditor()), (std::vector<std::string>{"Gain", "Level"}));
    // The generic frame keeps its group boxes; the one of both classes is built once.
    EXPECT_EQ(generic->Groups().size(), 2u);

    TVAQEditorBase* root = generic->GetRootEditor();
    Select({0, 1, 2});
    EXPECT_EQ(generic->GetRootEditor(), root); // same key: no rebuild
}

TEST_F(EditorContainerTest, MessagesUnknownAliasAndBadParents) {
    Root->Add(u"A");
    Root->Add(u"B");
    Provider->Registry.Add(u"A", u"EditorPage", u"Nope", 5, u"Gain");
    // A panel whose element names itself, an editor naming a later element: both at the top.
    Provider->Registry.Add(u"A", u"EditorPage", u"Panel", 6, u"", 2);
    Provider->Registry.Add(u"A", u"EditorPage", u"StringRO", 7, u"Level", 4);
    Provider->Registry.Add(u"A", u"EditorPage", u"StringRO", 8, u"Word", 0x7FFFFFFF);
    Provider->Registry.Add(u"B", u"EditorPage", u"StringRO", 9, u"PB");
    MakeContainer();
    ASSERT_TRUE(Container->SetActive(true));
    Select({0});
    TVAQEditorGUIFrame* frame = Container->GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    TVAQEditorBase* root = frame->GetRootEditor();
    // The message editor first, then the stand-in, then the two editors at the top; the panel had no child.
    ASSERT_EQ(root->GetChildren().size(), 4u);
    EXPECT_EQ(root->GetChildren()[1]->GetLabelText(),
              u"EditorType-\"Nope\" NOT found  for Type-\"A\" property-\"Gain\"");
    EXPECT_EQ(root->GetChildren()[2]->GetProperty(), u"Level");
    EXPECT_TRUE(frame->Groups().empty());

    // No common definition and no activatable editor: the messages.
    Select({0, 1});
    TVAQEditorBase* message = Container->GetMessageEditor();
    EXPECT_TRUE(message->IsActive());
    EXPECT_EQ(message->GetProperty(), u"LabelNoPropsEd");
}

TEST_F(EditorContainerTest, NestedResizeLaysOutTheOuterFrameOnce) {
    Root->Add(u"A");
    Provider->Registry.Add(u"A", u"EditorPage", u"StringRO", 5, u"Gain");
    MakeContainer();
    ASSERT_TRUE(Container->SetActive(true));
    Select({0});
    TVAQEditorContainer inner(EditorContainerControllerKind, Host.get(), Master.get(), Provider.get());
    inner.SetOuterContainer(Container.get());
    TVAQEditorGUIFrame* frame = Container->GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    inner.GetFrameControl()->show();
    frame->GetRootEditor()->ResetLayout();
    ASSERT_FALSE(frame->GetRootEditor()->GetFlags() & edfBasePos);
    // The inner frame control's size change reaches the outer container, whose current frame lays out again.
    inner.GetFrameControl()->resize(123, 45);
    EXPECT_TRUE(frame->GetRootEditor()->GetFlags() & edfBasePos);
    inner.SetMaster(nullptr);
}

TEST_F(EditorContainerTest, CtrlHeldHighlightsAfterAHundredMilliseconds) {
    int64_t now = 1000;
    Platform::SetMessageClock([&] { return now; });
    bool ctrl = false;
    SetCtrlKeyQuery([&] { return ctrl; });
    Root->Add(u"A");
    TDef* def = Provider->Registry.Add(u"A", u"EditorPage", u"StringRO", 5, u"Gain");
    def->Text(u"Options", u"");
    MakeContainer();
    ASSERT_TRUE(Container->SetActive(true));
    Select({0});
    TVAQEditorGUIFrame* frame = Container->GetCurrentFrame();
    TVAQEditorBase* editor = frame->GetRootEditor()->GetChildren()[1];
    ctrl = true;
    frame->OnPickTimer();
    now += 90;
    frame->OnPickTimer();
    EXPECT_FALSE(editor->GetPickMode());
    now += 20;
    frame->OnPickTimer();
    EXPECT_TRUE(editor->GetPickMode());
    ctrl = false;
    frame->OnPickTimer();
    EXPECT_FALSE(editor->GetPickMode());
    SetCtrlKeyQuery({});
    Platform::SetMessageClock({});
}

TEST_F(EditorContainerTest, ContainerDestroyedInsideItsMastersNotification) {
    Root->Add(u"A");
    Provider->Registry.Add(u"A", u"EditorPage", u"StringRO", 5, u"Gain");
    // A slave told before the container closes the container's host frame on the selection change.
    struct TCloser : IVAQEditControllerSlave {
        std::unique_ptr<TVAQEditorContainer>* Target;
        uint32_t GetSlaveFlags() override { return 0x2; }
        void OnUpdate(IVAQEditController*, uint32_t) override { Target->reset(); }
        void ReleaseMaster(IVAQEditController*) override {}
    } closer;
    closer.Target = &Container;
    Master->AddSlave(&closer);
    MakeContainer();
    ASSERT_TRUE(Container->SetActive(true));
    Master->UpdateObjectsList();
    Master->SetSelectionIndices({0}, {}, true);
    EXPECT_EQ(Container, nullptr);
    Master->RemoveSlave(&closer);
}

} // namespace

namespace {

// GUI definitions from hardware definition files that the frames must survive: nothing crashes or hangs, a frame is
// still chosen and nothing is written to the objects.
TEST_F(EditorContainerTest, BadDefinitionsBuildWithoutHarm) {
    struct TCase {
        const char* Name;
        std::function<void(TRegistry&)> Fill;
    };
    const std::vector<TCase> cases = {
        {"parent names itself and 0x7FFFFFFF",
         [](TRegistry& R) {
             R.Add(u"A", u"EditorPage", u"GroupBox", 1, u"", 1);
             R.Add(u"A", u"EditorPage", u"StringRO", 2, u"Gain", 0x7FFFFFFF);
         }},
        // Many definitions of one frame (the layout's cost of 1,000 is measured in bench_editors).
        {"500 definitions",
         [](TRegistry& R) {
             for (uint32_t index = 0; index < 500; ++index)
                 R.Add(u"A", u"EditorPage", u"StringRO", index + 1, u"Gain");
         }},
        {"EDHash 0 everywhere",
         [](TRegistry& R) {
             for (int index = 0; index < 5; ++index)
                 R.Add(u"A", u"EditorPage", index == 0 ? u"GroupBox" : u"StringRO", 0, u"Gain",
                       index == 0 ? 0x7FFFFFFF : 1);
         }},
        {"control of 64 KiB",
         [](TRegistry& R) {
             const std::u16string control(65536, u'x');
             R.Add(u"A", u"EditorPage", control.c_str(), 1, u"Gain");
         }},
        {"only group boxes",
         [](TRegistry& R) {
             R.Add(u"A", u"EditorPage", u"GroupBox", 1);
             R.Add(u"A", u"EditorPage", u"Panel", 2, u"", 1);
         }},
    };
    Root->Add(u"A");
    const int32_t gain = Root->Vector->GetByIndex(0) ? static_cast<TXChannel*>(Root->Vector->GetByIndex(0))->Gain : 0;
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        Container.reset();
        Provider = std::make_unique<TProvider>();
        test.Fill(Provider->Registry);
        MakeContainer();
        ASSERT_TRUE(Container->SetActive(true));
        Select({0});
        TVAQEditorGUIFrame* frame = Container->GetCurrentFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->GetRootEditor(), nullptr);
        // An XML frame keeps no group without editors.
        for (TVAQEditorBase* group : frame->Groups())
            EXPECT_TRUE(group->HasContent());
        EXPECT_EQ(static_cast<TXChannel*>(Root->Vector->GetByIndex(0))->Gain, gain);
    }
}

// Classes of 300 common definitions, names of 0 and 1,000 characters, a selected object without property manager.
TEST_F(EditorContainerTest, BadClassesAndObjects) {
    const std::u16string longName(1000, u'L');
    Root->Add(u"A");
    Root->Add(u"B");
    Root->Add(u"")->ClassName = u"";
    Root->Add(u"A")->ClassName = longName;
    for (uint32_t hash = 1; hash <= 300; ++hash) {
        Provider->Registry.Add(u"A", u"EditorPage", u"StringRO", hash, u"Gain");
        Provider->Registry.Add(u"B", u"EditorPage", u"StringRO", hash, u"Gain");
        if (hash <= 10)
            Provider->Registry.Add(longName.c_str(), u"EditorPage", u"StringRO", hash, u"Gain");
    }
    MakeContainer();
    ASSERT_TRUE(Container->SetActive(true));
    Select({0, 1});
    ASSERT_NE(Container->GetCurrentFrame(), nullptr);
    EXPECT_EQ(Container->GetCurrentFrame()->GetEditorInfos().size(), 300u);
    Select({2});
    EXPECT_EQ(Container->GetCurrentFrame(), nullptr); // no frame for the empty name
    Select({3});
    ASSERT_NE(Container->GetCurrentFrame(), nullptr);
    Select({0, 1, 2, 3});
    // The object of no class adds none; the long-named class has 10 of the others' 300.
    EXPECT_EQ(Container->GetCurrentFrame()->GetEditorInfos().size(), 10u);
}

} // namespace

namespace {

TEST_F(EditorContainerTest, ScrollPositionReentryAndFixedXMLName) {
    Root->Add(u"A");
    for (uint32_t hash = 1; hash <= 40; ++hash)
        Provider->Registry.Add(u"A", u"EditorPage", u"StringRO", hash, u"Gain");
    MakeContainer();
    Container->GetFrameControl()->show();
    ASSERT_TRUE(Container->SetActive(true));
    Select({0});
    TVAQEditorGUIFrame* frame = Container->GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    auto* area = dynamic_cast<QScrollArea*>(Container->GetFrameControl());
    ASSERT_NE(area, nullptr);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 240);
    area->verticalScrollBar()->setValue(240);
    // Another property signature re-activates the editors; the position is kept.
    frame->Reset();
    EXPECT_TRUE(frame->Update(true));
    EXPECT_EQ(area->verticalScrollBar()->value(), 240);
    EXPECT_EQ(frame->GetScrollLeft(), 0);

    // An update from inside an update returns false at once.
    struct TReenter : TVAQEditorBase {
        using TVAQEditorBase::TVAQEditorBase;
        void DoUpdate() override { Result = GetGUIFrame()->Update(true) ? 1 : 0; }
        int Result = -1;
    };
    auto* reenter = new TReenter(frame, frame->GetHostControl(), Master.get(), u"Gain");
    frame->GetRootEditor()->AddChild(reenter);
    frame->Reset();
    frame->Update(true);
    EXPECT_EQ(reenter->Result, 0);

    // The XML frame's name is fixed.
    EXPECT_FALSE(frame->SetName(u"OTHER"));
    EXPECT_EQ(frame->GetName(), u"EDITORPAGE");
}

// A page control in a class's frame: one tab per frame of its property text, the first one's editors built in the
// nested container on its sheet, the other's when its tab is chosen.
TEST_F(EditorContainerTest, PageControlShowsTheActiveTabsFrameInANestedContainer) {
    Root->Add(u"A");
    Provider->Registry.Add(u"A", u"EditorPage", u"PageControl", 7, u"PageA, PageB");
    Provider->Registry.Add(u"A", u"PageA", u"StringRO", 5, u"Gain");
    Provider->Registry.Add(u"A", u"PageB", u"StringRO", 6, u"Level");
    Provider->Registry.Labels[TRegistry::Key(u"A", u"PageB")] = u"Second page";
    MakeContainer();
    Container->GetFrameControl()->show();
    Container->SetActive(true);
    Select({0});
    ASSERT_TRUE(Container->IsActive());
    TVAQEdit_PageControl* Page = nullptr;
    for (TVAQEditorBase* Child : Container->GetCurrentFrame()->GetRootEditor()->GetChildren())
        if (auto* Found = dynamic_cast<TVAQEdit_PageControl*>(Child))
            Page = Found;
    ASSERT_NE(Page, nullptr);
    ASSERT_TRUE(Page->IsActive());
    QTabWidget* Tabs = Page->PageControl();
    ASSERT_EQ(Tabs->count(), 2);
    EXPECT_EQ(Tabs->currentIndex(), 0);
    EXPECT_EQ(Tabs->tabText(0).toStdString(), "PageA");
    EXPECT_EQ(Tabs->tabText(1).toStdString(), "Second page");
    EXPECT_EQ(Tabs->widget(1)->objectName().toStdString(), "PageB");

    TVAQEditorContainer* Nested = Page->GetContainer();
    EXPECT_EQ(Nested->GetOuterContainer(), Container.get());
    EXPECT_EQ(Nested->GetGUIFrameName(), u"PAGEA");
    EXPECT_EQ(Nested->GetFrameControl()->parentWidget(), Tabs->widget(0));
    EXPECT_EQ(ActiveProperties(Nested->GetCurrentFrame()->GetRootEditor()), std::vector<std::string>{"Gain"});

    Container->GetCurrentFrame()->SetCurrentEditor(5);
    Tabs->setCurrentIndex(1);
    EXPECT_EQ(Nested->GetGUIFrameName(), u"PAGEB");
    EXPECT_EQ(Nested->GetFrameControl()->parentWidget(), Tabs->widget(1));
    EXPECT_EQ(ActiveProperties(Nested->GetCurrentFrame()->GetRootEditor()), std::vector<std::string>{"Level"});
    EXPECT_EQ(Container->GetCurrentFrame()->GetCurrentEditor(), 0u);
    Page->CalcSize();
    EXPECT_EQ(Page->GetWidth(), Nested->GetContentWidth() + 20);
    EXPECT_EQ(Page->GetHeight(), Nested->GetContentHeight() + 35);
    EXPECT_GT(Nested->GetContentHeight(), 0);
}

} // namespace
