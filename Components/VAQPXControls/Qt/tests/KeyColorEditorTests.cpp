// The key colour and conditional label editors on a key of the hardware definitions: columns, rows, the writes of
// colour and flash cells, the controller's actions (add, remove, priority, logic source), the picker messages, the
// pop-up menu, the label edit, the reselection after a clear and the release of the list.
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"

#include "Components/Controls/Qt/BaseControl/VAQDragManager.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQTree/VTFilterableStringTree.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQColorImages.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditKeyColors.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQProductEditors.h"
#include "Shared/Services/PX5AppMessages.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/VAQDataInit.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/ValueFilters.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Logic/Logic.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/Keys/EditControllerKeys.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <set>

namespace keycoloreditortests {

using namespace keystest;
using namespace Vaqobjecteditor_ns;

namespace {

// The keys' definitions with the colour, label and logic lists on every key, the key colours a virtual key may use
// (by default no colour and three colours) and their names, and the virtual key's type record.
std::string ColorKeyXML(const char* Supported = "Off, Yellow, Red, Orange") {
    std::string XML = KeyClasses;
    XML.replace(XML.find("0x0A000000"), 10, "0x0A000300");
    const std::string NoFct = "<XMLCLASS classname=\"KeyFunction.NoFct\"><SUBBLOCK ID=\"1\" name=\"Values\">";
    const size_t At = XML.find(NoFct);
    const size_t End = XML.find("</XMLCLASS>", At);
    XML.insert(End, "<SUBBLOCK ID=\"3\" name=\"colors\" ElemClass=\"PX5_COLOR\" elemname=\"Color\"/>"
                    "<SUBBLOCK ID=\"5\" name=\"labels\" ElemClass=\"PX_GLABEL_TXT\" elemname=\"Text\"/>"
                    "<SUBBLOCK ID=\"7\" name=\"logic\" ElemClass=\"PX5_LOGICID\" elemname=\"Logic\"/>");
    XML.insert(XML.find("</DEFINES>"), "<DEFINE type=\"KeyColorCode\" Name=\"Off\" Value=\"0\"/>"
                                       "<DEFINE type=\"KeyColorCode\" Name=\"Yellow\" Value=\"1\"/>"
                                       "<DEFINE type=\"KeyColorCode\" Name=\"Red\" Value=\"2\"/>"
                                       "<DEFINE type=\"KeyColorCode\" Name=\"Orange\" Value=\"3\"/>"
                                       "<DEFINE type=\"KeyColorCode\" Name=\"Green\" Value=\"4\"/>"
                                       "<DEFINE type=\"KeyTypes\" Name=\"KT_VIRTUAL\" Value=\"11\"/>");
    XML.insert(XML.rfind("</HARDWARE>"), std::string("<XMLCLASS classname=\"KT_VIRTUAL\"><SUBBLOCK ID=\"0\" "
                                                     "name=\"KeyType\"><PROPERTY name=\"AllowUserdefColors\" "
                                                     "type=\"UINT\" Value=\"0\"/></SUBBLOCK></XMLCLASS>"
                                                     "<RELATIONS><RELATION key=\"pktVirtual.SupportedColors\" "
                                                     "namespace=\"KeyColorCode\" terms=\"") +
                                             Supported + "\"/></RELATIONS>");
    return XML;
}

class TKeyProvider : public IVAQEditorContainerProvider {
public:
    EC_ns::IVAQEditControllerFactory* GetControllerFactory() override { return nullptr; }
    IBlockObject* CreateTempObject(const UnicodeString&) override { return nullptr; }
    void ReleaseTempObject(IBlockObject*) override {}
    Bo_ns::IVAQXMLDefinitionProvider* GetGUIDefinitions() override { return nullptr; }
    Bo_ns::IItemRegister* GetItemRegister() override { return Items; }
    UnicodeString GetCaption(const UnicodeString&, const UnicodeString& Default) override { return Default; }
    EC_ns::IVAQEC_Container* CreateECContainer(void*) override { return nullptr; }
    void ReleaseECContainer(EC_ns::IVAQEC_Container*) override {}
    int32_t EvaluateCondition(IVAQClass*, const UnicodeString&) override { return 1; }
    Bo_ns::IItemRegister* Items = nullptr;
};

// The application double whose window reads the release record while it is alive.
class TKeyRecordingApp : public ectest::TAppDouble {
public:
    struct TSeen {
        UINT Message;
        WPARAM W;
        LPARAM L;
        void* Target = reinterpret_cast<void*>(1);
        void* Field = nullptr;
    };
    TKeyRecordingApp() {
        FWindow = AllocateHWnd([this](HWND, UINT Message, WPARAM W, LPARAM L) -> LRESULT {
            TSeen Entry{Message, W, L};
            if (Message == Vaqapp::VAQ_WM_UNLINK_PICKER && W != 0) {
                const auto* Record = reinterpret_cast<const Vaqapp::TPX5UnlinkRecord*>(W);
                Entry.Target = Record->Target;
                Entry.Field = Record->LinkField;
            }
            Seen.push_back(Entry);
            return 1;
        });
    }
    ~TKeyRecordingApp() { DeallocateHWnd(FWindow); }
    HWND GetHandle() override { return FWindow; }
    std::vector<TSeen> Seen;

private:
    HWND FWindow = 0;
};

struct TKeyAction {
    int32_t ID = 0;
    int32_t Index = -1;
    int32_t Offset = 0;
    UnicodeString Property;
    bool HasLogic = false;
};

using Pxd_ns::KeysControllerKind;

class KeyColorsTest : public KeysTest {
protected:
    void SetUp() override {
        // The data layer as the painter tests of this program start it: its classes stay for every later test.
        Bo_ns::InitVAQData();
        TagsBefore = Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TObjectTag);
        StringBefore = Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TBVarString2);
        KeysTest::SetUp();
        ASSERT_TRUE(Hardware->Import({{"master.xml", ColorKeyXML(SupportedColors)}}));
        // The colour filter keeps the lists of the definitions it read last.
        Pxd_ns::ColorCodeFilter().Reset();
        Root->UpdateGlobalIDProviders();
        Bo_ns::TObjectsList OnOff;
        OnOff.push_back(Bo_ns::TListObject(0, u"Off", 0));
        OnOff.push_back(Bo_ns::TListObject(1, u"On", 0));
        Root->GetGlobalIDProvider()->LoadProviders(u"ONOFF", u"ONOFF", &OnOff);
        App = std::make_unique<TKeyRecordingApp>();
        RegisterProductEditors();
        Carrier = AddCarrier(3, 0);
        Key = KeyOf(Carrier);
        ASSERT_NE(Key, nullptr);
        Provider.Items = Root->AsIR();
        Frame.SetProvider(&Provider);
        Host = std::make_unique<QWidget>();
        Host->resize(700, 400);
        Frame.SetHostControl(Host.get());
        Host->show();
        // The keys controller as the key issues give it: the actions on the selected key, the project's change
        // counter moved by each.
        Controller = std::make_unique<ectest::TTestController>(nullptr, nullptr, KeysControllerKind);
        Controller->Handler = [this](int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled) {
            return Apply(ActionID, Parameters, Handled);
        };
        Controller->Initialize();
        Controller->SetUndoManager(Undo);
        Controller->SetEditMode(EC_ns::cmEdit);
        Controller->SetContext(dynamic_cast<IBlockObject*>(Carrier->GetKeyList()));
        Controller->SetSelectionIndices({0}, {}, false);
    }
    void TearDown() override {
        Editor.reset();
        Host.reset();
        Controller.reset();
        App.reset();
        KeysTest::TearDown();
        // The object-tag and string classes this test's project registered go again: other tests register them.
        if (!TagsBefore) {
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TObjectTag);
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TObjectGroup);
        }
        if (!StringBefore && Bo_ns::GetClassBroker()->IsRegistered(&Bo_ns::ClassID_TBVarString2))
            Bo_ns::GetClassBroker()->Unregister(&Bo_ns::ClassID_TBVarString2);
    }
    bool Apply(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled) {
        TKeyAction Action;
        Action.ID = ActionID;
        if (Parameters != nullptr) {
            if (Parameters->HasProperty(u"Index"))
                Action.Index = Parameters->GetParameter<int32_t>(u"Index");
            Action.Offset = Parameters->GetParameter<int32_t>(u"NewPrioOffset");
            Action.Property = Parameters->GetParameter<UnicodeString>(u"PropertyName");
            Action.HasLogic = Parameters->GetParameter<IVAQClass*>(u"NewLogicIDRef") != nullptr;
        }
        Actions.push_back(Action);
        Root->SetPropValue(u"LastChange", ++Change);
        Handled = ActionID >= kcaAddColor && ActionID <= kcaKeyColorLogic;
        bool Done = false;
        switch (ActionID) {
        case kcaAddColor:
            Done = Key->AddColor();
            break;
        case kcaDeleteColor:
            Done = Key->DeleteColor(static_cast<uint32_t>(Action.Index));
            break;
        case kcaAddLabel:
            Done = Key->AddLabel();
            break;
        case kcaDeleteLabel:
            Done = Key->DeleteLabel(static_cast<uint32_t>(Action.Index));
            break;
        case kcaColorPrio:
            Done = Key->MoveColor(static_cast<uint32_t>(Action.Index), Action.Offset);
            break;
        case kcaLabelPrio:
            Done = Key->MoveLabel(static_cast<uint32_t>(Action.Index), Action.Offset);
            break;
        case kcaKeyColorLogic: {
            auto* Logic = dynamic_cast<Pxd_ns::TLogicID*>(Parameters->GetParameter<IVAQClass*>(u"NewLogicIDRef"));
            uint32_t Value = Logic != nullptr ? Logic->GetValue() : 0;
            Done = Logic != nullptr && Key->SwapLogicEntry(static_cast<uint32_t>(Action.Index), Value);
            break;
        }
        default:
            return false;
        }
        return Done;
    }
    std::vector<TKeyAction> ActionsOf(int32_t ID) const {
        std::vector<TKeyAction> Found;
        for (const TKeyAction& Action : Actions)
            if (Action.ID == ID)
                Found.push_back(Action);
        return Found;
    }
    UnicodeString EntryName(uint32_t Entry, uint16_t Group) {
        TVAQPropertyRef Ref = Key->GetDynaPropByOrder(Entry, Group);
        return Ref.IsValid() ? UnicodeString(Ref->GetDescription().GetName()) : UnicodeString(u"Missing");
    }
    // The names of the key's colour (or label) entries, comma-separated, with a name the key lacks.
    UnicodeString RowNames(uint32_t Count, uint16_t Group) {
        UnicodeString Names;
        for (uint32_t Entry = 0; Entry < Count; ++Entry)
            Names += (Entry ? u"," : u"") + EntryName(Entry, Group);
        return Names;
    }
    TVAQEdit_KeyColors* Make(const UnicodeString& Property, bool LabelMode, bool AddRemove = true, bool Logic = true) {
        if (LabelMode)
            Editor = std::make_unique<TVAQEdit_KeyLabels>(&Frame, Host.get(), Controller.get(), Property);
        else
            Editor = std::make_unique<TVAQEdit_KeyColors>(&Frame, Host.get(), Controller.get(), Property);
        Editor->DeclareOptions();
        Editor->GetControlOptions()->SetPropValue(u"EnableAddRemove", int32_t(AddRemove ? 1 : 0));
        Editor->GetControlOptions()->SetPropValue(u"EnableLogic", int32_t(Logic ? 1 : 0));
        Editor->SetActive(true);
        Editor->Update();
        // The frame's layout run places the panel; here it takes the host.
        Editor->GetPanel()->setGeometry(0, 0, Host->width(), Host->height());
        return Editor.get();
    }
    void Colours(uint32_t Count) {
        while (Key->GetColorCount() < Count)
            ASSERT_TRUE(Key->AddColor());
    }
    void Labels(uint32_t Count) {
        while (Key->GetLabelCount() < Count)
            ASSERT_TRUE(Key->AddLabel());
    }
    // A key-level drag of one logic id, as the logic source picker starts it.
    struct TLogicDrag {
        explicit TLogicDrag(Pxd_ns::TLogicID& ID) : Drag(nullptr, nullptr) { Drag.AddDragSrcObj(&ID); }
        EC_ns::TVAQEditCtrlDragObject Drag;
        Basecontrol::TVAQDragData Data() { return {Basecontrol::dkEditCtrlDragObject, &Drag}; }
    };
    // The project previews with its second palette, from which the colour code is taken out.
    bool PreviewWithout(uint32_t ID) {
        Pxd_ns::TColorPalettes* Palettes = ProjectPalettes(*Root);
        if (Palettes == nullptr)
            return false;
        Palettes->CreateDefaults();
        Pxd_ns::TColorPalette* Preview = Palettes->GetPaletteAt(1);
        if (Preview == nullptr || Preview->FindCode(ID) == nullptr)
            return false;
        Preview->GetColors()->Delete(Preview->FindCode(ID));
        Root->GetGlobalData()->AsPropertyManager()->SetPropValue(u"TFTPreviewPalette",
                                                                 Preview->GetItemIDProvider()->GetID());
        return Preview->FindCode(ID) == nullptr;
    }
    QPoint RowPoint(int32_t Row) {
        Vaqtree_ns::TVTFilterableStringTree* Tree = Editor->GetTree();
        return Tree->visualRect(Tree->model()->index(Row, 0)).center();
    }

    std::unique_ptr<TKeyRecordingApp> App;
    TVirtualKeysCarrier* Carrier = nullptr;
    TKey* Key = nullptr;
    TKeyProvider Provider;
    Vaqobjecteditor_ns::TVAQEditorGUIFrame Frame;
    std::unique_ptr<QWidget> Host;
    std::unique_ptr<ectest::TTestController> Controller;
    std::unique_ptr<TVAQEdit_KeyColors> Editor;
    std::vector<TKeyAction> Actions;
    const char* SupportedColors = "Off, Yellow, Red, Orange";
    uint32_t Change = 100;
    bool TagsBefore = false;
    bool StringBefore = false;
};

// A virtual key that may use a fourth colour.
class KeyColorsFourTest : public KeyColorsTest {
protected:
    void SetUp() override {
        SupportedColors = "Off, Yellow, Red, Orange, Green";
        KeyColorsTest::SetUp();
    }
};

// A virtual key that may use no colour and green.
class KeyColorsGreenTest : public KeyColorsTest {
protected:
    void SetUp() override {
        SupportedColors = "Off, Green";
        KeyColorsTest::SetUp();
    }
};

// A console that provides no lamp source.
class TNoLampConsole : public TBaseDevice {
public:
    using TBaseDevice::TBaseDevice;
    uint32_t GetProvidedLogicID(uint32_t, uint32_t) override { return 0; }
};

QStringList MenuTexts(QMenu* Menu) {
    QStringList Texts;
    for (QAction* Entry : Menu->actions())
        Texts << (Entry->isSeparator() ? QStringLiteral("-") : Entry->text());
    return Texts;
}

QAction* MenuEntry(QMenu* Menu, const QString& Text) {
    for (QAction* Entry : Menu->actions())
        if (Entry->text() == Text)
            return Entry;
    return nullptr;
}

} // namespace

TEST_F(KeyColorsTest, ColumnsRowsAndTheLampPictureOfAVirtualKey) {
    Colours(2);
    // A name the key lacks between the two entries gives no row.
    const UnicodeString Names = EntryName(0, TKey::ColorGroup) + u",Nowhere," + EntryName(1, TKey::ColorGroup);
    TVAQEdit_KeyColors* Editor = Make(Names, false);
    Vaqtree_ns::TVTFilterableStringTree* Tree = Editor->GetTree();
    ASSERT_EQ(Editor->GetRowCount(), 2u);
    EXPECT_EQ(Tree->CellText(Tree->Nodes().Child(Tree->Nodes().Root(), 1), 0), u"2");
    EXPECT_EQ(Editor->RowProperty(1), EntryName(1, TKey::ColorGroup));
    // "Prio.", no colour, three colours, flash, "Lamp Source": four direct columns, no drop-down.
    ASSERT_EQ(Tree->ColumnCount(), 7);
    EXPECT_FALSE(Tree->isHeaderHidden());
    EXPECT_EQ(Tree->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Prio."));
    EXPECT_EQ(Tree->columnWidth(0), 35);
    EXPECT_EQ(Editor->GetLastDirectColumn(), 4);
    EXPECT_EQ(Editor->GetComboColumn(), -1);
    EXPECT_EQ(Editor->GetFlashColumn(), 5);
    EXPECT_EQ(Editor->GetSourceColumn(), 6);
    EXPECT_EQ(Tree->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Lamp Source"));
    ASSERT_EQ(Editor->GetDirectColors().size(), 4u);
    EXPECT_EQ(Editor->GetDirectColors()[0].ID, 0u);
    // A key of a virtual key carrier shows the lamp picture for colour 1.
    const auto ImageOf = [](const QPixmap& Picture) {
        return Picture.toImage().convertToFormat(QImage::Format_ARGB32);
    };
    bool Lamp = false;
    for (const TOfferedColor& Color : Editor->GetDirectColors())
        if (Color.ID == 1)
            Lamp = ImageOf(Editor->GetImages()[static_cast<size_t>(Color.Image)]) ==
                   ImageOf(ColorResourceImage(u"COLORICON_COLORON"));
    EXPECT_TRUE(Lamp);
}

TEST_F(KeyColorsTest, ColourCellsWriteFlashOffFirstAndFlashNeedsAColour) {
    Colours(1);
    TVAQEdit_KeyColors* Editor = Make(EntryName(0, TKey::ColorGroup), false);
    const UnicodeString Row = EntryName(0, TKey::ColorGroup);
    // A flashing row set to no colour: flash off first, then the colour.
    uint32_t Color = 2;
    bool Flash = true;
    ASSERT_TRUE(Key->SwapColorEntry(0, Color, Flash));
    Editor->DoClear();
    Editor->Update();
    Actions.clear();
    Editor->CellPressed(0, 1);
    const auto Writes = ActionsOf(EC_ns::ecaSetProperty);
    ASSERT_EQ(Writes.size(), 2u);
    EXPECT_EQ(Writes[0].Property, Row + u".flash");
    EXPECT_EQ(Writes[1].Property, Row + u".__color_idx");
    EXPECT_EQ(Key->GetColor(0), 0u);
    // A flash click on a row without colour does nothing.
    Editor->Update();
    Actions.clear();
    Editor->CellPressed(0, Editor->GetFlashColumn());
    EXPECT_TRUE(Actions.empty());
}

TEST_F(KeyColorsTest, ButtonsRunTheKeysActionsAndKeepTheSelection) {
    // The names of four entries, of which the key holds three.
    Colours(4);
    const UnicodeString Names = RowNames(4, TKey::ColorGroup);
    ASSERT_TRUE(Key->DeleteColor(3));
    TVAQEdit_KeyColors* Editor = Make(Names, false);
    ASSERT_EQ(Editor->GetRowCount(), 3u);
    // Without a selected row Remove, Up and Down are disabled and do nothing.
    Editor->SelectRow(-1);
    for (QPushButton* Button : {Editor->GetRemoveButton(), Editor->GetUpButton(), Editor->GetDownButton()})
        EXPECT_FALSE(Button->isEnabled());
    Editor->Remove();
    Editor->Move(-1);
    EXPECT_TRUE(Actions.empty());
    // Up on row 0: the controller decides, row 0 stays selected.
    Editor->SelectRow(0);
    EXPECT_TRUE(Editor->GetRemoveButton()->isEnabled());
    Editor->GetUpButton()->click();
    auto Moves = ActionsOf(kcaColorPrio);
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0].Index, 0);
    EXPECT_EQ(Moves[0].Offset, -1);
    EXPECT_EQ(Editor->SelectedRow(), 0);
    // Down moves the selection with the row.
    Editor->GetDownButton()->click();
    EXPECT_EQ(Editor->SelectedRow(), 1);
    // Add: the new last row selected.
    Editor->GetAddButton()->click();
    ASSERT_EQ(ActionsOf(kcaAddColor).size(), 1u);
    EXPECT_EQ(Editor->GetRowCount(), 4u);
    EXPECT_EQ(Editor->SelectedRow(), 3);
    // Remove of the selected row.
    Editor->SelectRow(1);
    Editor->GetRemoveButton()->click();
    const auto Removes = ActionsOf(kcaDeleteColor);
    ASSERT_EQ(Removes.size(), 1u);
    EXPECT_EQ(Removes[0].Index, 1);
    EXPECT_EQ(Key->GetColorCount(), 3u);
}

// On the real keys controller the editor's Add gives the selected key a colour.
TEST_F(KeyColorsTest, OnTheKeysControllerAddGivesTheKeyAColour) {
    Colours(2);
    const UnicodeString Names = RowNames(2, TKey::ColorGroup);
    ASSERT_TRUE(Key->DeleteColor(1));
    Pxd_ns::TEditControllerKeys Keys(nullptr, nullptr);
    Keys.Initialize();
    Keys.SetEditMode(EC_ns::cmEdit);
    Keys.SetContext(Carrier->AsPXObject()->AsBlockObject());
    ASSERT_EQ(Keys.GetObjectCount(), 1);
    ASSERT_EQ(Keys.GetSelectedCount(), 1);
    Editor = std::make_unique<TVAQEdit_KeyColors>(&Frame, Host.get(), &Keys, Names);
    Editor->DeclareOptions();
    Editor->GetControlOptions()->SetPropValue(u"EnableAddRemove", int32_t{1});
    Editor->SetActive(true);
    Editor->Update();
    Editor->GetPanel()->setGeometry(0, 0, Host->width(), Host->height());
    ASSERT_EQ(Editor->GetRowCount(), 1u);
    Editor->GetAddButton()->click();
    EXPECT_EQ(Key->GetColorCount(), 2u);
    Editor.reset();
}

TEST_F(KeyColorsTest, DropsOfRowsAndLogicSources) {
    Colours(3);
    TVAQEdit_KeyColors* Editor = Make(RowNames(3, TKey::ColorGroup), false);
    // A row dropped on itself: the priority action with offset 0.
    Editor->SelectRow(1);
    EXPECT_TRUE(Editor->AcceptsDrag(Editor->RowDragData(), RowPoint(1)));
    Editor->Drop(Editor->RowDragData(), RowPoint(1));
    auto Moves = ActionsOf(kcaColorPrio);
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0].Index, 1);
    EXPECT_EQ(Moves[0].Offset, 0);
    // One logic id dropped on row 1: its logic index with the id.
    Pxd_ns::TLogicID Source(0x01000012u, 0u);
    TLogicDrag Drag(Source);
    Editor->Drop(Drag.Data(), RowPoint(1));
    auto Logic = ActionsOf(kcaKeyColorLogic);
    ASSERT_EQ(Logic.size(), 1u);
    EXPECT_EQ(Logic[0].Index, 1);
    EXPECT_TRUE(Logic[0].HasLogic);
    // Two logic ids, a pot id or another kind of drag: refused, nothing runs.
    Pxd_ns::TLogicID Second(0x01000013u, 0u);
    TLogicDrag Two(Source);
    Two.Drag.AddDragSrcObj(&Second);
    Actions.clear();
    EXPECT_FALSE(Editor->AcceptsDrag(Two.Data(), RowPoint(0)));
    Editor->Drop(Two.Data(), RowPoint(0));
    EXPECT_FALSE(Editor->AcceptsDrag({Basecontrol::dkUnitPainter, &Source}, RowPoint(0)));
    Editor->Drop({Basecontrol::dkUnitPainter, &Source}, RowPoint(0));
    EXPECT_TRUE(Actions.empty());
}

TEST_F(KeyColorsTest, ARowDraggedWithTheMouseOntoAnotherMovesItsPriority) {
    Colours(3);
    TVAQEdit_KeyColors* Editor = Make(RowNames(3, TKey::ColorGroup), false);
    QWidget* Viewport = Editor->GetTree()->viewport();
    Actions.clear();
    // The press on row 0's number starts a pending drag; past the threshold it runs, and the release on row 2 drops.
    QTest::mousePress(Viewport, Qt::LeftButton, {}, RowPoint(0));
    QTest::mouseMove(Viewport, RowPoint(0) + QPoint(0, 8));
    QTest::mouseMove(Viewport, RowPoint(2));
    QTest::mouseRelease(Viewport, Qt::LeftButton, {}, RowPoint(2));
    Basecontrol::TVAQDragManager::Instance().CancelDrag();
    const auto Moves = ActionsOf(kcaColorPrio);
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0].Index, 0);
    EXPECT_EQ(Moves[0].Offset, 2);
}

TEST_F(KeyColorsTest, SourcePopupAndRelease) {
    Colours(2);
    auto* Editor = Make(RowNames(2, TKey::ColorGroup), false);
    Vaqtree_ns::TVTFilterableStringTree* Tree = Editor->GetTree();
    Editor->SelectRow(1);
    App->Seen.clear();
    Editor->GetSourceButton()->click();
    ASSERT_EQ(App->Seen.size(), 1u);
    EXPECT_EQ(App->Seen[0].Message, Vaqapp::VAQ_WM_LINK_LOGIC_PICKER);
    EXPECT_EQ(App->Seen[0].W, reinterpret_cast<WPARAM>(Tree));
    TVAQPropertyData Value;
    TVAQPropertyRef Ref = Key->GetDynaPropByOrder(1, TKey::LogicGroup);
    ASSERT_TRUE(Ref.IsValid() && Ref->GetValue(Value));
    EXPECT_EQ(App->Seen[0].L, reinterpret_cast<LPARAM>(dynamic_cast<Pxd_ns::TLogicID*>(Value.AsObject())));
    // The pop-up entries in their order.
    QMenu* Menu = Editor->BuildPopupMenu();
    QStringList Texts;
    for (QAction* Entry : Menu->actions())
        Texts << (Entry->isSeparator() ? QStringLiteral("-") : Entry->text());
    QStringList Expected{QStringLiteral("Source...")};
    if (Texts.contains(QStringLiteral("Set lamp source = (Self)")))
        Expected << QStringLiteral("Set lamp source = (Self)");
    // The console's own lamp source follows.
    Expected << QStringLiteral("Set lamp source = Device Running") << QStringLiteral("-") << QStringLiteral("Add")
             << QStringLiteral("Remove");
    EXPECT_EQ(Texts, Expected);
    // Destroying the editor releases the list from the picker: {0, the tree}, the logic picker.
    App->Seen.clear();
    this->Editor.reset();
    ASSERT_EQ(App->Seen.size(), 1u);
    EXPECT_EQ(App->Seen[0].Message, Vaqapp::VAQ_WM_UNLINK_PICKER);
    EXPECT_EQ(App->Seen[0].Target, nullptr);
    EXPECT_EQ(App->Seen[0].Field, static_cast<void*>(Tree));
    EXPECT_EQ(App->Seen[0].L, 2);
}

TEST_F(KeyColorsTest, ReselectsTheRowOfBeforeAClearWhenItStillExists) {
    Colours(3);
    TVAQEdit_KeyColors* Editor = Make(RowNames(3, TKey::ColorGroup), false);
    Editor->SelectRow(2);
    Editor->DoClear();
    Editor->Update();
    EXPECT_EQ(Editor->SelectedRow(), 2);
    Editor->SelectRow(2);
    Editor->DoClear();
    ASSERT_TRUE(Key->DeleteColor(0));
    Root->SetPropValue(u"LastChange", ++Change);
    Editor->Update();
    EXPECT_EQ(Editor->GetRowCount(), 2u);
    EXPECT_EQ(Editor->SelectedRow(), -1);
}

TEST_F(KeyColorsTest, LabelModeOffsetsTheLogicIndexAndEditsTheLabel) {
    Colours(1);
    Labels(2);
    TVAQEdit_KeyColors* Editor = Make(RowNames(2, TKey::LabelGroup), true);
    EXPECT_EQ(Editor->GetFactoryInfo().KindName, u"ED_KeyColors");
    EXPECT_EQ(Editor->GetLogicIndexOffset(), 1u);
    Vaqtree_ns::TVTFilterableStringTree* Tree = Editor->GetTree();
    ASSERT_EQ(Tree->ColumnCount(), 3);
    EXPECT_EQ(Tree->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Condition Source"));
    EXPECT_EQ(static_cast<QLabel*>(Editor->GetLabelCaption())->text(), QStringLiteral("Conditional Label"));
    // A logic drop on row 0 addresses logic index 1; Remove of row 0 the label entry 0.
    Pxd_ns::TLogicID Source(0x01000012u, 0u);
    TLogicDrag Drag(Source);
    Editor->Drop(Drag.Data(), RowPoint(0));
    ASSERT_EQ(ActionsOf(kcaKeyColorLogic).size(), 1u);
    EXPECT_EQ(ActionsOf(kcaKeyColorLogic)[0].Index, 1);
    Editor->SelectRow(0);
    Editor->Remove();
    ASSERT_EQ(ActionsOf(kcaDeleteLabel).size(), 1u);
    EXPECT_EQ(ActionsOf(kcaDeleteLabel)[0].Index, 0);

    // Typing colours the edit; leaving writes once; entering and leaving without typing writes nothing.
    Editor->SelectRow(0);
    QLineEdit* Edit = Editor->GetLabelEdit();
    Edit->setFocus();
    Actions.clear();
    QTest::keyClicks(Edit, "Go");
    EXPECT_EQ(Edit->palette().color(QPalette::Base), QColor(0xC2, 0xFF, 0xDD));
    QFocusEvent Out(QEvent::FocusOut);
    QCoreApplication::sendEvent(Edit, &Out);
    auto Writes = ActionsOf(EC_ns::ecaSetProperty);
    ASSERT_EQ(Writes.size(), 1u);
    EXPECT_EQ(Writes[0].Property, EntryName(0, TKey::LabelGroup));
    Actions.clear();
    QFocusEvent In(QEvent::FocusIn);
    QCoreApplication::sendEvent(Edit, &In);
    QCoreApplication::sendEvent(Edit, &Out);
    EXPECT_TRUE(ActionsOf(EC_ns::ecaSetProperty).empty());
    // Enter commits and goes no further.
    QCoreApplication::sendEvent(Edit, &In);
    QTest::keyClicks(Edit, "X");
    QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(Edit, &Enter);
    EXPECT_EQ(ActionsOf(EC_ns::ecaSetProperty).size(), 1u);
}

TEST_F(KeyColorsTest, RowsBeyondTheKeysByteParametersAreRefused) {
    // Three hundred rows (one property named again and again): rows past 255 would reach another entry.
    UnicodeString Names;
    for (int Row = 0; Row < 300; ++Row)
        Names += Row == 0 ? u"Label" : u",Label";
    TVAQEdit_KeyColors* Editor = Make(Names, false);
    ASSERT_EQ(Editor->GetRowCount(), 300u);
    Editor->SelectRow(299);
    Editor->Remove();
    Editor->Move(-1);
    Editor->Drop(Editor->RowDragData(), QPoint(-1, -1));
    EXPECT_TRUE(Actions.empty());
    // Row 255 is still an entry the key can be asked for.
    Editor->SelectRow(255);
    Editor->Remove();
    ASSERT_EQ(ActionsOf(kcaDeleteColor).size(), 1u);
    EXPECT_EQ(ActionsOf(kcaDeleteColor)[0].Index, 255);
}

TEST_F(KeyColorsTest, BadLabelsColoursAndDragsWriteNothingWrong) {
    Colours(1);
    Labels(1);
    // A colour index that names no colour code: no cell shows it as selected, nothing is written by painting.
    TVAQPropertyData Entry;
    TVAQPropertyRef Ref = Key->GetDynaPropByOrder(0, TKey::ColorGroup);
    ASSERT_TRUE(Ref.IsValid() && Ref->ReadValue(Entry, false));
    auto* Reference = dynamic_cast<IVAQPropertyManager*>(Entry.AsObject());
    ASSERT_NE(Reference, nullptr);
    ASSERT_EQ(Reference->SetPropValue(u"__color_idx", static_cast<uint8_t>(120)), 1);
    TVAQEdit_KeyColors* Colors = Make(EntryName(0, TKey::ColorGroup), false);
    Colors->GetTree()->viewport()->grab();
    EXPECT_TRUE(Actions.empty());
    // A label far beyond the entry's length is cut to it before it is written.
    TVAQEdit_KeyColors* Editor = Make(EntryName(0, TKey::LabelGroup), true);
    Editor->SelectRow(0);
    QLineEdit* Edit = Editor->GetLabelEdit();
    const int Limit = Edit->maxLength();
    QFocusEvent In(QEvent::FocusIn);
    QCoreApplication::sendEvent(Edit, &In);
    QTest::keyClicks(Edit, "A");
    Edit->setText(QString(64 * 1024, QLatin1Char('x')));
    QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(Edit, &Enter);
    UnicodeString Text;
    ASSERT_TRUE(Key->GetLabelEntryText(0, Text));
    EXPECT_LE(static_cast<int>(Text.size()), Limit);
}

TEST_F(KeyColorsFourTest, AFourthPaletteColourGoesToTheComboColumn) {
    Colours(1);
    TVAQEdit_KeyColors* Editor = Make(EntryName(0, TKey::ColorGroup), false);
    // "Prio.", four direct columns (no colour first), the combo column with the fourth colour, flash, source.
    ASSERT_EQ(Editor->GetDirectColors().size(), 4u);
    EXPECT_EQ(Editor->GetDirectColors()[0].ID, 0u);
    ASSERT_EQ(Editor->GetDropDownColors().size(), 1u);
    EXPECT_EQ(Editor->GetLastDirectColumn(), 4);
    EXPECT_EQ(Editor->GetComboColumn(), 5);
    EXPECT_EQ(Editor->GetFlashColumn(), 6);
    EXPECT_EQ(Editor->GetSourceColumn(), 7);
    EXPECT_EQ(Editor->GetTree()->columnWidth(5), 60);
    std::set<uint32_t> Offered{Editor->GetDropDownColors()[0].ID};
    for (const TOfferedColor& Color : Editor->GetDirectColors())
        Offered.insert(Color.ID);
    EXPECT_EQ(Offered, (std::set<uint32_t>{0, 1, 2, 3, 4}));
    // Only the colour with id 1 shows the lamp picture.
    const auto ImageOf = [&](int32_t Image) {
        return Editor->GetImages()[static_cast<size_t>(Image)].toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage Lamp = ColorResourceImage(u"COLORICON_COLORON").toImage().convertToFormat(QImage::Format_ARGB32);
    for (const TOfferedColor& Color : Editor->GetDirectColors())
        EXPECT_EQ(ImageOf(Color.Image) == Lamp, Color.ID == 1) << Color.ID;
    EXPECT_NE(ImageOf(Editor->GetDropDownColors()[0].Image), Lamp);
    // Picking it in the combo writes it to the row.
    Actions.clear();
    Editor->CellPressed(0, Editor->GetComboColumn());
    auto* Combo = Editor->GetTree()->findChild<QComboBox*>();
    ASSERT_NE(Combo, nullptr);
    ASSERT_EQ(Combo->count(), 1);
    Q_EMIT Combo->activated(0);
    const auto Writes = ActionsOf(EC_ns::ecaSetProperty);
    ASSERT_FALSE(Writes.empty());
    EXPECT_EQ(Writes.back().Property, EntryName(0, TKey::ColorGroup) + u".__color_idx");
    EXPECT_EQ(Key->GetColor(0), Editor->GetDropDownColors()[0].ID);
}

TEST_F(KeyColorsTest, ColoursOutsideThePreviewPaletteOnlyWithUserColours) {
    Colours(1);
    // The preview palette lacks one colour code the key may not use otherwise.
    constexpr uint32_t Outside = 6;
    ASSERT_TRUE(PreviewWithout(Outside));
    auto* TypeRecord = dynamic_cast<IVAQPropertyManager*>(Key->GetKeyTypeRecord());
    ASSERT_NE(TypeRecord, nullptr);
    struct TCase {
        uint8_t AllowUserdef;
        std::vector<uint32_t> DropDown;
    };
    // The key's four colours take the direct columns; a colour outside the palette comes only with user colours.
    for (const TCase& Case : {TCase{0, {}}, TCase{1, {Outside}}}) {
        TypeRecord->SetPropValue(u"AllowUserdefColors", Case.AllowUserdef);
        ASSERT_EQ(TypeRecord->GetPropValue<uint8_t>(u"AllowUserdefColors"), Case.AllowUserdef);
        TVAQEdit_KeyColors* Editor = Make(EntryName(0, TKey::ColorGroup), false);
        EXPECT_EQ(Editor->GetAllowUserdefColors(), Case.AllowUserdef != 0);
        std::vector<uint32_t> Direct;
        for (const TOfferedColor& Color : Editor->GetDirectColors())
            Direct.push_back(Color.ID);
        EXPECT_EQ(Direct, (std::vector<uint32_t>{0, 1, 2, 3})) << int(Case.AllowUserdef);
        std::vector<uint32_t> DropDown;
        for (const TOfferedColor& Color : Editor->GetDropDownColors())
            DropDown.push_back(Color.ID);
        EXPECT_EQ(DropDown, Case.DropDown) << int(Case.AllowUserdef);
        EXPECT_EQ(Editor->GetComboColumn(), Case.DropDown.empty() ? -1 : 5);
    }
}

TEST_F(KeyColorsTest, ADeviceWithoutLampSourceGetsNoEntry) {
    TPXObjectVec* Consoles = ListOf(13);
    auto* Silent = new TNoLampConsole(Consoles);
    Consoles->InsertElem(InvalidIndex, Silent, false);
    Silent->SetID(65, sidNotify);
    Root->GetAllDevices()->InsertElem(InvalidIndex, Silent, false);
    if (Silent->GetLogic() == nullptr)
        Silent->CreateConsoleChildren();
    ASSERT_NE(Silent->AddVirtualMixer(), nullptr);
    Device = Silent;
    Carrier = AddCarrier(3, 0);
    Key = KeyOf(Carrier);
    ASSERT_NE(Key, nullptr);
    Controller->SetContext(dynamic_cast<IBlockObject*>(Carrier->GetKeyList()));
    Colours(1);
    TVAQEdit_KeyColors* Editor = Make(EntryName(0, TKey::ColorGroup), false);
    EXPECT_EQ(Editor->GetDeviceLampSource(), 0u);
    for (const QString& Text : MenuTexts(Editor->BuildPopupMenu()))
        EXPECT_FALSE(Text.startsWith(QStringLiteral("Set lamp source = ")) &&
                     Text != QStringLiteral("Set lamp source = (Self)"))
            << Text.toStdString();
}

TEST_F(KeyColorsTest, TheDevicesLampSourceIsOfferedAndSetOnTheSelectedRow) {
    // The key's console offers its "Device Running" source.
    Controller->SetSelectionIndices({0}, {}, false);
    auto* Console = dynamic_cast<TBaseDevice*>(Device);
    ASSERT_NE(Console, nullptr);
    auto* Logic = dynamic_cast<TLogic*>(Console->GetLogic());
    ASSERT_NE(Logic, nullptr);
    const uint32_t Running = Logic->GetSystemFctProvider(3)->GetLogicID();
    ASSERT_NE(Running & 0xFFFF, 0u);
    Colours(2);
    Labels(1);
    // In both modes the entry names the source and sets a copy of it on the selected row's logic index.
    struct TCase {
        bool LabelMode;
        UnicodeString Rows;
        int32_t Row;
        int32_t Index;
    };
    for (const TCase& Case :
         {TCase{false, RowNames(2, TKey::ColorGroup), 1, 1}, TCase{true, RowNames(1, TKey::LabelGroup), 0, 2}}) {
        TVAQEdit_KeyColors* Editor = Make(Case.Rows, Case.LabelMode);
        EXPECT_EQ(Editor->GetDeviceLampSource(), Running);
        Editor->SelectRow(Case.Row);
        QMenu* Menu = Editor->BuildPopupMenu();
        const QStringList Texts = MenuTexts(Menu);
        const int At = static_cast<int>(Texts.indexOf(QStringLiteral("Set lamp source = Device Running")));
        ASSERT_GE(At, 1) << Texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Texts.at(At + 1), QStringLiteral("-"));
        Actions.clear();
        MenuEntry(Menu, QStringLiteral("Set lamp source = Device Running"))->trigger();
        const auto Set = ActionsOf(kcaKeyColorLogic);
        ASSERT_EQ(Set.size(), 1u);
        EXPECT_EQ(Set[0].Index, Case.Index);
        EXPECT_TRUE(Set[0].HasLogic);
        TVAQPropertyData Value;
        TVAQPropertyRef Ref = Key->GetDynaPropByOrder(static_cast<uint32_t>(Case.Index), TKey::LogicGroup);
        ASSERT_TRUE(Ref.IsValid() && Ref->GetValue(Value));
        auto* Entry = dynamic_cast<Pxd_ns::TLogicID*>(Value.AsObject());
        ASSERT_NE(Entry, nullptr);
        EXPECT_EQ(Entry->GetValue(), Running);
    }
}

TEST_F(KeyColorsGreenTest, TheRegistersFilterAloneDecidesTheActivation) {
    Colours(1);
    // Green is outside the preview palette: the list offers only the no-colour column, yet the key may use two
    // colours, so the editor may be activated.
    ASSERT_TRUE(PreviewWithout(4));
    TVAQEdit_KeyColors* Editor = Make(EntryName(0, TKey::ColorGroup), false);
    ASSERT_EQ(Editor->GetDirectColors().size(), 1u);
    EXPECT_TRUE(Editor->GetDropDownColors().empty());
    std::set<uint32_t> Supported;
    ASSERT_TRUE(FilterSupportedColors(Key, Root->AsIR(), Supported));
    EXPECT_EQ(Supported, (std::set<uint32_t>{0, 4}));
    EXPECT_TRUE(Editor->IsActivationAllowed({}));
}

} // namespace keycoloreditortests
