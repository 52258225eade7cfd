// Test fixture of the choice editors (check box, bit field, combo box, button, colour, radio): channels with number,
// item-id and bit-set properties under a recording controller, a real item register with providers, and a provider
// double whose text source marks what it translated.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemID.h"
#include "VAQData/Identifiers/ItemIDBits.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemRegister.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQUtil/VAQMsgForm.h"

#include <QWidget>

#include <map>
#include <memory>
#include <vector>

namespace choicetest {

using namespace ectest;
using namespace Vaqobjecteditor_ns;

// What a channel's item-id values are made with (set by the fixture before the channels are made).
struct TItemParts {
    IItemRegister* Items = nullptr;
    IVAQItemIDDef* RefDef = nullptr;
    IVAQItemIDBitsDef* BitsDef = nullptr;
};
inline TItemParts& ItemParts() {
    static TItemParts parts;
    return parts;
}

// A channel with an item-id reference "Ref", a bit set "Groups", a colour "RGBValue" and a number kind the check
// box cannot write ("Ratio").
class TIdChannel : public TChannel {
public:
    explicit TIdChannel(IBlockObject* Parent) : TChannel(Parent) {
        Ref = std::make_unique<TItemID>(this, ItemParts().Items, nullptr, ItemParts().RefDef);
        const TVAQPropertyData params[2] = {
            TVAQPropertyData(static_cast<void*>(ItemParts().Items)),
            TVAQPropertyData(static_cast<void*>(static_cast<IVAQItemIDDef*>(ItemParts().BitsDef)))};
        Groups = std::make_unique<TItemIDBits>(this, new TVAQClassInfo(&ClassID_TItemIDBits, TVAQVarParam(params, 2)));
        TVAQPropertyInfoTypesEx props[] = {PropObject(u"Ref", Ref.get()), PropObject(u"Groups", Groups.get()),
                                           PropMember(u"RGBValue", RGB, ttypInt32), PropHeld(u"Ratio", ttypDouble)};
        AddProperties(props);
    }
    std::unique_ptr<TItemID> Ref;
    std::unique_ptr<TItemIDBits> Groups;
    int32_t RGB = 0;
};

class TIdChannelVector : public TChannelVector {
public:
    using TChannelVector::TChannelVector;
    IBlockObject* CreateElement() override { return new TIdChannel(this); }
};

class TIdRoot : public TBlockObject {
public:
    TIdRoot() : TBlockObject(nullptr, 0x1234) {
        Vector = new TIdChannelVector(this, 2);
        for (uint32_t index = 0; index < 3; ++index)
            static_cast<TChannel*>(Vector->Add(InvalidIndex))->SetID(index + 1, 0);
        Undo = std::make_unique<TUndoManager>(this);
    }
    ~TIdRoot() override { Undo.reset(); }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* child = Vector;
        Filter->DoIONamedBO(u"Channels", child, 0);
        return Filter->GetResult();
    }
    TIdChannel* At(uint32_t Index) { return static_cast<TIdChannel*>(Vector->GetByIndex(Index)); }
    TChannelVector* Vector;
    std::unique_ptr<TUndoManager> Undo;
};

// A controller that records the messages its window receives and the actions it ran.
class TRecordingController : public TTestController {
public:
    struct TMsg {
        UINT Msg;
        WPARAM WParam;
        LPARAM LParam;
    };
    TRecordingController() {
        Handler = [this](int32_t ActionID, TVAQEditCtrlDragObject*, bool& Handled) {
            Actions.push_back(ActionID);
            Handled = ActionID >= 100 && ActionID < 200;
            return Handled;
        };
    }
    std::vector<TMsg> Messages;
    std::vector<int32_t> Actions;

protected:
    void DoHandleECMsg(TECMessage& Message) override {
        Messages.push_back({Message.Msg, Message.WParam, Message.LParam});
        TTestController::DoHandleECMsg(Message);
    }
};

// The provider: the fixture's item register; captions "<name>" for the names in Captions, else the default.
class TChoiceProvider : public IVAQEditorContainerProvider {
public:
    IVAQEditControllerFactory* GetControllerFactory() override { return nullptr; }
    IBlockObject* CreateTempObject(const UnicodeString&) override { return nullptr; }
    void ReleaseTempObject(IBlockObject*) override {}
    IVAQXMLDefinitionProvider* GetGUIDefinitions() override { return nullptr; }
    IItemRegister* GetItemRegister() override { return Items; }
    UnicodeString GetCaption(const UnicodeString& Name, const UnicodeString& Default) override {
        const auto found = Captions.find(Name);
        return found == Captions.end() ? Default : found->second;
    }
    IVAQEC_Container* CreateECContainer(void*) override { return nullptr; }
    void ReleaseECContainer(IVAQEC_Container*) override {}
    int32_t EvaluateCondition(IVAQClass*, const UnicodeString&) override { return 1; }
    IItemRegister* Items = nullptr;
    std::map<UnicodeString, UnicodeString> Captions;
};

// Measures every character 7 pixels wide.
class TSevenMeasure : public Vaqinfo_ns::IVAQTextMeasure {
public:
    int TextWidth(std::u16string_view Line) override { return 7 * static_cast<int>(Line.size()); }
    int LineHeight() override { return 13; }
};

// The item-id definition "TEST_ED_GROUPS" in the class broker: the scheme of the fixture's providers.
inline void RegisterGroupsDefinition() {
    static bool registered = false;
    if (registered)
        return;
    static TObjectIDSchema scheme{u"Group", 11, 0, 0xFD, 0xFF, u"(None)", 0xFE, iamKeep, &ByteIDConverter(), nullptr};
    static TNoFilter filter;
    GetClassBroker()->RegisterDataType(u"TEST_ED_GROUPS", new TVAQItemIDDef(&scheme, &filter, 0, nullptr));
    registered = true;
}

// Providers of the ids 0, 2 and 5 in the scheme "Group" (ids 0..253), the channels' references and bit sets on it.
class ChoiceEditorTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // A property write of a reference goes through a value of its class.
        if (!GetClassBroker()->IsRegistered(&ClassID_TItemID))
            GetClassBroker()->Register(&ClassID_TItemID, &TItemID::Create, "Bo_ns::TItemID");
        Items.SetNoIDCheck(false);
        ItemParts() = {&Items, &RefDef, &BitsDef};
        Provider.Items = &Items;
        for (uint32_t id : {0u, 2u, 5u})
            Providers.push_back(std::make_unique<TItemIDProvider>(id, &Items, &Scheme));
        Root = std::make_unique<TIdRoot>();
        Controller = std::make_unique<TRecordingController>();
        Controller->Initialize();
        Controller->SetUndoManager(Root->Undo.get());
        Controller->SetEditMode(cmEdit);
        Controller->SetContext(Root->Vector);
        Host.resize(600, 400);
        Frame.SetHostControl(&Host);
        Frame.SetProvider(&Provider);
        Frame.SetTextMeasure(&Measure);
        Select({0});
    }
    void TearDown() override {
        Editors.clear();
        Controller.reset();
        Root.reset();
        Providers.clear();
        ItemParts() = {};
        ControllerTest::TearDown();
    }
    void Select(const std::vector<int32_t>& Indices) {
        Controller->ClearSelection(false);
        Controller->SetSelectionIndices(Indices, {}, false);
    }
    // An editor of the kind on the host, with a definition whose options the test writes through Options().
    template <class E>
    E* Make(const char16_t* Property, const char16_t* Label = u"") {
        auto editor = std::make_unique<E>(&Frame, &Host, Controller.get(), Property);
        Definitions.push_back(std::make_unique<Vaq_ctrls::TControlOptions>());
        editor->SetDefinition(Definitions.back().get());
        editor->SetLabelText(Label);
        E* raw = editor.get();
        Editors.push_back(std::move(editor));
        return raw;
    }
    // Writes the options as a definition's "Options" text does and lets the editor read them.
    static void SetOptions(TVAQEditorBase* Editor, const std::vector<std::pair<const char16_t*, int32_t>>& Values) {
        std::vector<UnicodeString> names;
        for (const auto& [name, value] : Values) {
            Editor->GetControlOptions()->SetPropValue(name, value);
            names.push_back(name);
        }
        Editor->ReadOptions(names);
    }
    size_t Steps() {
        std::vector<TUndoHistoryLine> lines;
        Root->Undo->ListHistory(lines, 0);
        return lines.size();
    }

    TItemRegister Items{nullptr, 2};
    TNoFilter AnyFilter;
    TObjectIDSchema Scheme{u"Group", 11, 0, 0xFD, 0xFF, u"(None)", 0xFE, iamKeep, &ByteIDConverter(), nullptr};
    TVAQItemIDDef RefDef{&Scheme, &AnyFilter, 0, nullptr};
    TVAQItemIDBitsDef BitsDef{&Scheme, &AnyFilter, 0, 0};
    std::vector<std::unique_ptr<TItemIDProvider>> Providers;
    std::unique_ptr<TIdRoot> Root;
    std::unique_ptr<TRecordingController> Controller;
    TChoiceProvider Provider;
    TSevenMeasure Measure;
    QWidget Host;
    TVAQEditorGUIFrame Frame;
    std::vector<std::unique_ptr<Vaq_ctrls::TControlOptions>> Definitions;
    std::vector<std::unique_ptr<TVAQEditorBase>> Editors;
};

} // namespace choicetest
