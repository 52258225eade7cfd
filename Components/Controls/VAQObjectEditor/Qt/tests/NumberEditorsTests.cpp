// The pot and up-down editors on value channels: ranges, reads and writes of every number kind, the number
// field's input and clamping, the pot's options and geometry, and the pot's item-id positions.
#include "Components/Controls/Qt/VAQPotCtrl/VAQPotCtrl.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditNumber.h"
#include "Components/Controls/VAQObjectEditor/Qt/tests/ValueEditorFixture.h"
#include "Shared/Services/VAQEditorContainerProvider.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemID.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemIDRef.h"
#include "VAQData/Identifiers/ItemRegister.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <climits>

namespace valueeditortest {
namespace {

using TOptions = std::vector<std::pair<UnicodeString, Bo_ns::TVAQPropertyData>>;

class NumberEditorTest : public ValueEditorTest {
protected:
    TVAQEdit_UpDown* UpDown(const char16_t* Property, const TOptions& Options = {}) {
        Select({0});
        auto* editor = Make<TVAQEdit_UpDown>(Property, Options);
        editor->GetEdit()->setFocus();
        return editor;
    }
    void Type(TVAQEdit_UpDown* Editor, const char* Text) {
        Editor->GetEdit()->selectAll();
        QTest::keyClicks(Editor->GetEdit(), Text);
        QTest::keyClick(Editor->GetEdit(), Qt::Key_Return);
    }
    // The first channel's value of the property, widened.
    int64_t Stored(const char16_t* Property) {
        TValueChannel* c = Root->At(0);
        const std::u16string_view name(Property);
        return name == u"Sign"    ? c->Sign
               : name == u"Level" ? c->Level
               : name == u"Short" ? c->Short
               : name == u"Word"  ? c->Word
               : name == u"Gain"  ? c->Gain
                                  : int64_t(c->Mask);
    }
};

TEST_F(NumberEditorTest, EveryKindIsReadWrittenAndClamped) {
    const struct {
        const char16_t* Property;
        int64_t Min, Max;
        const char* Above;
    } cases[] = {
        {u"Sign", -128, 127, "128"},
        {u"Level", 0, 255, "256"},
        {u"Short", -32768, 32767, "40000"},
        {u"Word", 0, 65535, "65536"},
        {u"Gain", INT32_MIN, INT32_MAX, "2147483648"},
        {u"Mask", 0, UINT32_MAX, "4294967296"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UnicodeString(c.Property).ToUtf8());
        TVAQEdit_UpDown* editor = UpDown(c.Property);
        EXPECT_EQ(editor->GetUpDown()->Min(), c.Min);
        EXPECT_EQ(editor->GetUpDown()->Max(), c.Max);
        Type(editor, "-1");
        EXPECT_EQ(Stored(c.Property), std::max<int64_t>(-1, c.Min));
        Type(editor, "100");
        EXPECT_EQ(Stored(c.Property), 100);
        editor->Update();
        EXPECT_EQ(editor->GetEdit()->text(), QString("100"));
        Type(editor, c.Above);
        EXPECT_EQ(Stored(c.Property), c.Max);
        EXPECT_EQ(editor->GetEdit()->text(), QString::number(qlonglong(c.Max)));
        // The button moves by one within the range and stores.
        editor->Update();
        QTest::mouseClick(editor->GetUpDown()->DownButton(), Qt::LeftButton);
        EXPECT_EQ(Stored(c.Property), c.Max - 1);
    }
}

TEST_F(NumberEditorTest, NumberFieldInput) {
    EXPECT_EQ(std::u16string_view(TVAQEdit_UpDown::ValidChars), u"0123456789,.-");
    TVAQEdit_UpDown* editor = UpDown(u"Gain", {{u"UDMax", Bo_ns::TVAQPropertyData(int32_t(100))}});
    QLineEdit* edit = editor->GetEdit();
    edit->selectAll();
    QTest::keyClicks(edit, "1a");
    EXPECT_EQ(edit->text(), QString("1"));
    // Typed, not stored: no integer, the marker value, texts of signs and separators only, too many digits.
    for (const char* text : {"1.5", "2147483642", "-", ",", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        Type(editor, text);
        EXPECT_EQ(edit->text(), QString(text));
        EXPECT_TRUE(editor->IsModified());
    }
    EXPECT_EQ(Controller->Writes, 0);
    Type(editor, "500");
    EXPECT_EQ(Root->At(0)->Gain, 100);
    EXPECT_EQ(edit->text(), QString("100"));
    EXPECT_FALSE(editor->IsModified());

    // An unsigned 32-bit property reads the option as unsigned; a locked GUI stores nothing.
    TVAQEdit_UpDown* mask = UpDown(u"Mask", {{u"UDMin", Bo_ns::TVAQPropertyData(int32_t(-2))}});
    EXPECT_EQ(mask->GetUpDown()->Min(), int64_t(UINT32_MAX) - 1);
    Controller->LockGUI();
    Type(mask, "5");
    Controller->UnlockGUI();
    EXPECT_EQ(Root->At(0)->Mask, 0u);
}

TEST_F(NumberEditorTest, PotRangeOptionsAndGeometry) {
    Root->At(0)->Short = -7;
    Select({0});
    const struct {
        const char* Name;
        TOptions Options;
        int32_t Min, Max;
    } ranges[] = {
        {"type range", {}, -32768, 32767},
        {"options",
         {{u"PotMin", Bo_ns::TVAQPropertyData(int32_t(0))}, {u"PotMax", Bo_ns::TVAQPropertyData(int32_t(10))}},
         0,
         10},
        {"a minimum above the maximum is ignored",
         {{u"PotMin", Bo_ns::TVAQPropertyData(int32_t(10))}, {u"PotMax", Bo_ns::TVAQPropertyData(int32_t(0))}},
         -32768,
         32767},
    };
    for (const auto& c : ranges) {
        SCOPED_TRACE(c.Name);
        auto* pot = Make<TVAQEdit_Pot>(u"Short", c.Options)->GetPot();
        EXPECT_EQ(pot->Min(), c.Min);
        EXPECT_EQ(pot->Max(), c.Max);
    }
    const struct {
        TOptions Options;
        int32_t Size, Scale, Y, Height;
    } sizes[] = {
        {{}, 20, 24, 26, 50},
        {{{u"Size", Bo_ns::TVAQPropertyData(int32_t(0))}}, 20, 24, 26, 50},
        {{{u"Size", Bo_ns::TVAQPropertyData(int32_t(40))}}, 40, 48, 52, 100},
        {{{u"Size", Bo_ns::TVAQPropertyData(int32_t(10000))}}, 400, 480, 520, 1000},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.Size);
        auto* pot = Make<TVAQEdit_Pot>(u"Short", c.Options)->GetPot();
        EXPECT_EQ(pot->PotSize(), c.Size);
        EXPECT_EQ(pot->ScalaSize(), c.Scale);
        EXPECT_EQ(pot->PotX(), 100);
        EXPECT_EQ(pot->PotY(), c.Y);
        EXPECT_EQ(pot->height(), c.Height);
        EXPECT_EQ(pot->Position(), -7);
    }
    EXPECT_EQ(Controller->Writes, 0); // showing the value writes nothing
    auto* editor = Make<TVAQEdit_Pot>(u"Short");
    editor->GetPot()->SetPosition(12);
    editor->PotChange();
    EXPECT_EQ(Root->At(0)->Short, 12);
    EXPECT_EQ(Controller->Writes, 1);
}

TEST(ItemIDPositions, ThePositionPicksItsIdOrTheNearestLower) {
    const std::vector<uint32_t> ids{3, 5, 9};
    const struct {
        int64_t Position;
        std::optional<uint32_t> ID;
    } cases[] = {{3, 3}, {4, 3}, {5, 5}, {8, 5}, {9, 9}, {10, 9}, {2, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Position);
        EXPECT_EQ(ItemIDForPosition(ids, c.Position), c.ID);
    }
    EXPECT_EQ(ItemIDForPosition({}, 4), std::nullopt);
}

// A channel whose "Source" refers to an item of one scheme.
class TItemChannel : public TChannel {
public:
    TItemChannel(IBlockObject* Parent, Bo_ns::IItemRegister* Items, Bo_ns::IVAQItemIDDef* Definition)
        : TChannel(Parent), Source(this, Items, nullptr, Definition) {
        TVAQPropertyInfoTypesEx props[] = {PropObject(u"Source", &Source)};
        AddProperties(props);
    }
    Bo_ns::TItemID Source;
};

class TItemChannelVector : public TChannelVector {
public:
    TItemChannelVector(IBlockObject* Parent, Bo_ns::IItemRegister* Items, Bo_ns::IVAQItemIDDef* Definition)
        : TChannelVector(Parent, 2), FItems(Items), FDefinition(Definition) {}
    IBlockObject* CreateElement() override { return new TItemChannel(this, FItems, FDefinition); }

private:
    Bo_ns::IItemRegister* FItems;
    Bo_ns::IVAQItemIDDef* FDefinition;
};

class TItemRoot : public TBlockObject {
public:
    TItemRoot(Bo_ns::IItemRegister* Items, Bo_ns::IVAQItemIDDef* Definition) : TBlockObject(nullptr, 0x4321) {
        Vector = new TItemChannelVector(this, Items, Definition);
        static_cast<TChannel*>(Vector->Add(InvalidIndex))->SetID(1, 0);
        Undo = std::make_unique<TUndoManager>(this);
    }
    ~TItemRoot() override { Undo.reset(); }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* child = Vector;
        Filter->DoIONamedBO(u"Channels", child, 0);
        return Filter->GetResult();
    }
    TItemChannel* First() { return static_cast<TItemChannel*>(Vector->GetByIndex(0)); }
    TItemChannelVector* Vector;
    std::unique_ptr<TUndoManager> Undo;
};

// The container provider as far as the number editors use it: the item register.
class TItemsProvider : public IVAQEditorContainerProvider {
public:
    explicit TItemsProvider(Bo_ns::IItemRegister* Items) : FItems(Items) {}
    EC_ns::IVAQEditControllerFactory* GetControllerFactory() override { return nullptr; }
    Bo_ns::IBlockObject* CreateTempObject(const UnicodeString&) override { return nullptr; }
    void ReleaseTempObject(Bo_ns::IBlockObject*) override {}
    Bo_ns::IVAQXMLDefinitionProvider* GetGUIDefinitions() override { return nullptr; }
    Bo_ns::IItemRegister* GetItemRegister() override { return FItems; }
    UnicodeString GetCaption(const UnicodeString&, const UnicodeString& Default) override { return Default; }
    EC_ns::IVAQEC_Container* CreateECContainer(void*) override { return nullptr; }
    void ReleaseECContainer(EC_ns::IVAQEC_Container*) override {}
    int32_t EvaluateCondition(Bo_ns::IVAQClass*, const UnicodeString&) override { return 1; }

private:
    Bo_ns::IItemRegister* FItems;
};

// Items 3, 5 and 9 of a scheme of ids 1 to 250; the pot and the up-down over a reference to one of them write the
// item through the set-property action, one undo step each.
TEST_F(NumberEditorTest, ItemIDReferencesWriteTheirItemThroughTheAction) {
    Bo_ns::TVAQClassBroker* broker = Bo_ns::GetClassBroker();
    if (!broker->IsRegistered(&Bo_ns::ClassID_TItemID))
        broker->Register(&Bo_ns::ClassID_TItemID, &Bo_ns::TItemID::Create, "Bo_ns::TItemID");
    Bo_ns::TObjectIDSchema scheme{u"Dev", 7, 1, 250, 0, u"(None)", 0xFFFF, Bo_ns::iamKeep, &Bo_ns::ByteIDConverter(),
                                  nullptr};
    Bo_ns::TNoFilter anyFilter;
    Bo_ns::TVAQItemIDDef definition{&scheme, &anyFilter, 0, nullptr};
    Bo_ns::TItemRegister items{nullptr, 2};
    Bo_ns::TItemIDProvider three(3, &items, &scheme), five(5, &items, &scheme), nine(9, &items, &scheme);
    TItemsProvider provider(&items);
    Frame.SetProvider(&provider);
    {
        TItemRoot root(&items, &definition);
        root.First()->Source.SetValueNotify(5);
        TValueController controller;
        controller.Initialize();
        controller.SetUndoManager(root.Undo.get());
        controller.SetEditMode(cmEdit);
        controller.SetContext(root.Vector);
        controller.SetSelectionIndices({0}, {}, false);

        auto pot = std::make_unique<TVAQEdit_Pot>(&Frame, Host.get(), &controller, u"Source");
        pot->DeclareOptions();
        pot->SetActive(true);
        pot->Update();
        EXPECT_EQ(pot->GetPotItems(), (std::vector<uint32_t>{3, 5, 9}));
        EXPECT_EQ(pot->GetPot()->Min(), 3);
        EXPECT_EQ(pot->GetPot()->Max(), 9);
        EXPECT_EQ(pot->GetPot()->Position(), 5);
        for (const auto& [position, id] : std::vector<std::pair<int32_t, uint32_t>>{{9, 9}, {4, 3}, {5, 5}}) {
            SCOPED_TRACE(position);
            pot->GetPot()->SetPosition(position);
            pot->PotChange();
            EXPECT_EQ(root.First()->Source.GetValue(), id);
        }
        EXPECT_EQ(controller.Writes, 3);

        auto upDown = std::make_unique<TVAQEdit_UpDown>(&Frame, Host.get(), &controller, u"Source");
        upDown->DeclareOptions();
        upDown->SetActive(true);
        upDown->Update();
        EXPECT_EQ(upDown->GetUpDown()->Min(), 1);
        EXPECT_EQ(upDown->GetUpDown()->Max(), 250);
        EXPECT_EQ(upDown->GetEdit()->text(), QString("5"));
        upDown->StoreText(u"9");
        EXPECT_EQ(root.First()->Source.GetValue(), 9u);
        EXPECT_EQ(controller.Writes, 4);
        upDown->StoreText(u"7"); // no item has the id: nothing written
        EXPECT_EQ(root.First()->Source.GetValue(), 9u);
        EXPECT_EQ(controller.Writes, 4);
        std::vector<Bo_ns::TUndoHistoryLine> steps;
        root.Undo->ListHistory(steps, 0);
        EXPECT_EQ(steps.size(), 4u);
        upDown.reset();
        pot.reset();
    }
    Frame.SetProvider(nullptr);
}

} // namespace
} // namespace valueeditortest
