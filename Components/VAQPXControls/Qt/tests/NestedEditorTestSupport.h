// Test support of the nested and preview editors: XML-class channels under a project root, GUI definitions of one
// frame per class, a controller factory that makes recording controllers of the kinds it is told, and an
// application whose editor-container provider answers them.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorContainer.h"
#include "Components/VAQPXControls/Qt/tests/ProjectObjectFace.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQData/VAQDataInit.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXLogic/Framework/ECFactory.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace nestedtest {

using namespace ectest;

inline constexpr TVAQClassID ClassID_TestHeld{0x5E1D0153, 0x0001, 0x4153, {1, 5, 3, 0, 0, 0, 0, 1}};

// A channel of an XML class ("A" gets the property "PA"); it is a class object, so that properties can hold it, and
// stands for a project object, as the held objects of the product are.
class TXChannel : public IVAQClass,
                  public TChannel,
                  public Pxd_ns::IPXXMLDefined,
                  public Pxd_ns::TTestProjectObjectFace<TXChannel> {
public:
    explicit TXChannel(IBlockObject* Parent) : IVAQClass(&ClassID_TestHeld), TChannel(Parent) {}
    bool SetXMLClass(const UnicodeString& Name) override {
        ClassName = Name;
        TVAQPropertyInfoTypesEx info = PropHeld(u"P" + Name, ttypInt32);
        AddDynaProp(info, AddDynaPropGroup(u"X", 20), true);
        return true;
    }
    bool ReloadXMLClass(bool) override { return false; }
    void InitXMLProperties(bool) override {}
    UnicodeString GetXMLClassName(bool) override { return ClassName; }
    // A property holding the object (or, for tests of bad values, any class object).
    void Hold(const char16_t* Name, IVAQClass* Object) {
        TVAQPropertyInfoTypesEx info = PropObject(UnicodeString(Name), Object);
        AddDynaProp(info, AddDynaPropGroup(u"H", 21), true);
    }
    UnicodeString ClassName;
};

class TXChannelVector : public TChannelVector {
public:
    using TChannelVector::TChannelVector;
    IBlockObject* CreateElement() override { return new TXChannel(this); }
};

// A root with the edited channels (list 2) and the held ones (list 3).
class TXRoot : public TBlockObject {
public:
    TXRoot() : TBlockObject(nullptr, 0x4153) {
        Vector = new TXChannelVector(this, 2);
        Held = new TXChannelVector(this, 3);
        Undo = std::make_unique<TUndoManager>(this);
    }
    ~TXRoot() override { Undo.reset(); }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* child = Vector;
        Filter->DoIONamedBO(u"Channels", child, 0);
        IBlockObject* held = Held;
        Filter->DoIONamedBO(u"Held", held, 0);
        return Filter->GetResult();
    }
    // Edited channels are numbered from 1, held ones from 11.
    static TXChannel* AddTo(TChannelVector* Vector, const char16_t* Class, uint32_t ID) {
        auto* channel = static_cast<TXChannel*>(Vector->Add(InvalidIndex));
        channel->SetID(ID, 0);
        channel->SetXMLClass(Class);
        return channel;
    }
    TXChannel* Add(const char16_t* Class) { return AddTo(Vector, Class, ++FEdited); }
    TXChannel* AddHeld(const char16_t* Class) { return AddTo(Held, Class, ++FHeld); }
    TChannelVector* Vector;
    TChannelVector* Held;
    std::unique_ptr<TUndoManager> Undo;

private:
    uint32_t FEdited = 0;
    uint32_t FHeld = 10;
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

// GUI definitions: per (class, frame) one read-only text editor of the property given.
class TRegistry : public IVAQXMLDefinitionProvider {
public:
    TGlobalDefBuffer* GetClassDefBuffer() override { return nullptr; }
    int32_t ListGUIFrameControls(const UnicodeString& Class, const UnicodeString& Frame, TObjectsList* List) override {
        const auto found = Frames.find(Key(Class, Frame));
        if (found != Frames.end())
            List->push_back(TListObject(static_cast<IBlockObject*>(found->second.Def.get()), 1, UnicodeString()));
        return static_cast<int32_t>(List->size());
    }
    uint32_t GetGUIFrame(const UnicodeString& Class, const UnicodeString& Frame) override {
        const auto found = Frames.find(Key(Class, Frame));
        return found == Frames.end() ? 0 : found->second.ID;
    }
    void Add(const char16_t* Class, const char16_t* Frame, const char16_t* Property) {
        TFrame& frame = Frames[Key(Class, Frame)];
        frame.ID = static_cast<uint32_t>(Frames.size()) * 100;
        frame.Def = std::make_unique<TDef>();
        frame.Def->Text(u"Control", u"StringRO");
        frame.Def->Text(u"Property", Property);
        frame.Def->Text(u"Label", u"");
        frame.Def->Number(u"EDHash", 7);
        frame.Def->Number(u"Parent", 0x7FFFFFFF);
        frame.Def->Number(u"ChildID", 1);
        frame.Def->Number(u"UniqueID", frame.ID + 1);
        frame.Def->Number(u"Align", 1);
    }
    static std::string Key(const UnicodeString& Class, const UnicodeString& Frame) {
        return Class.UpperCase().ToUtf8() + "/" + Frame.UpperCase().ToUtf8();
    }
    struct TFrame {
        uint32_t ID = 0;
        std::unique_ptr<TDef> Def;
    };
    std::map<std::string, TFrame> Frames;
};

class TInfoObject : public TBlockObject, public TVAQPropertyManager {
public:
    TInfoObject() : TBlockObject(nullptr, 0), TVAQPropertyManager(nullptr) {}
    int16_t DoIOObject(TBlockFilter*) override { return 0; }
};

// Makes recording controllers of the kinds in Kinds (registered with the container given) and records the kinds
// it destroys, theirs apart; the containers' own controllers (0x01120003) are always made.
class TFactory : public IVAQEditControllerFactory {
public:
    IVAQEditController* Create(IVAQEC_Container* Container, uint32_t Kind, TVAQEditCtrlBaseInit* Init) override {
        if (Kind != 0x01120003 && !Kinds.count(Kind))
            return nullptr;
        TTestController* controller = Maker ? Maker(Container, Init, Kind) : new TTestController(Container, Init, Kind);
        controller->Initialize();
        if (Container)
            Container->RegisterController(controller);
        Created.push_back(Kind);
        return controller;
    }
    bool Destroy(IVAQEC_Container* Container, IVAQEditController* Controller) override {
        auto* controller = dynamic_cast<TTestController*>(Controller);
        if (!controller)
            return false;
        if (Container)
            Container->ForgetController(controller);
        if (controller->GetKind() != 0x01120003)
            Destroyed.push_back(controller->GetKind());
        delete controller;
        return true;
    }
    IVAQEC_Container* CreateECContainer(TVAQViewControl*) override { return nullptr; }
    void DestroyECContainer(IVAQEC_Container*) override {}
    std::set<uint32_t> Kinds;
    // Makes the controllers of the kinds instead of plain recording ones, when set.
    std::function<TTestController*(IVAQEC_Container*, TVAQEditCtrlBaseInit*, uint32_t)> Maker;
    std::vector<uint32_t> Created;
    std::vector<uint32_t> Destroyed;
};

class TProvider : public IVAQEditorContainerProvider {
public:
    IVAQEditControllerFactory* GetControllerFactory() override { return &Factory; }
    IBlockObject* CreateTempObject(const UnicodeString&) override { return new TInfoObject; }
    void ReleaseTempObject(IBlockObject* Object) override { delete Object; }
    IVAQXMLDefinitionProvider* GetGUIDefinitions() override { return &Registry; }
    IItemRegister* GetItemRegister() override { return nullptr; }
    UnicodeString GetCaption(const UnicodeString&, const UnicodeString& Default) override { return Default; }
    IVAQEC_Container* CreateECContainer(void*) override { return nullptr; }
    void ReleaseECContainer(IVAQEC_Container*) override {}
    int32_t EvaluateCondition(IVAQClass*, const UnicodeString&) override { return 1; }
    TFactory Factory;
    TRegistry Registry;
};

// The application double with the provider.
class TProviderApp : public TAppDouble {
public:
    IVAQEditorContainerProvider* GetEditorContainerProvider() override { return &Provider; }
    TProvider Provider;
};

// A root of channels, a data source on them in cmEdit with the first selected, an outer container with an active
// frame on a shown host, and the application with its provider.
class NestedEditorTest : public ControllerTest {
protected:
    void SetUp() override {
        // The data core's classes first, as the painter tests of this program have them.
        Bo_ns::InitVAQData();
        StringClassBefore = Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TBVarString2);
        ControllerTest::SetUp();
        // The application double is replaced by one with the provider (destroyed as what it is).
        App.reset();
        ProviderApp = std::make_unique<TProviderApp>();
        Provider = &ProviderApp->Provider;
        Vaqobjecteditor_ns::RegisterStandardEditors();
        Root = std::make_unique<TXRoot>();
        Host = std::make_unique<QWidget>();
        Host->resize(600, 900);
        Host->show();
        Outer = std::make_unique<Vaqobjecteditor_ns::TVAQEditorContainer>(
            Vaqobjecteditor_ns::EditorContainerControllerKind, Host.get(), nullptr, Provider);
        Frame = std::make_unique<Vaqobjecteditor_ns::TVAQEditorGUIFrame>(Outer.get());
        Frame->SetHostControl(Host.get());
    }
    void TearDown() override {
        Frame.reset();
        Outer.reset();
        Host.reset();
        Source.reset();
        Root.reset();
        ProviderApp.reset();
        ControllerTest::TearDown();
        // The painter tests of this program register the string class themselves.
        if (!StringClassBefore)
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TBVarString2);
    }
    // The data source of the kind, on the root's channels with the first selected.
    TTestController* MakeSource(uint32_t Kind = 0x01120001) {
        Source = std::make_unique<TTestController>(&ECContainer, nullptr, Kind);
        ECContainer.RegisterController(Source.get());
        Source->Initialize();
        Source->SetUndoManager(Root->Undo.get());
        Source->SetEditMode(cmEdit);
        Source->SetContext(Root->Vector);
        Source->SetSelectionIndices({0}, {}, false);
        return Source.get();
    }
    // Activates and updates the editor as its frame does.
    template <class T>
    T* Show(T* Editor) {
        Editor->SetActive(true);
        Editor->Update();
        Editor->EndUpdate();
        return Editor;
    }

    bool StringClassBefore = false;
    std::unique_ptr<TProviderApp> ProviderApp;
    TProvider* Provider = nullptr;
    std::unique_ptr<TXRoot> Root;
    TVAQECContainerBase ECContainer;
    std::unique_ptr<TTestController> Source;
    std::unique_ptr<QWidget> Host;
    std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorContainer> Outer;
    std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorGUIFrame> Frame;
};

} // namespace nestedtest
