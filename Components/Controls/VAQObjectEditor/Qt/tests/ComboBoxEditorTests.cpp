// The combo-box editor and the item fill: items and captions from the item register and the text source, the
// unknown current value on top, the picture column, writes only on the user's choice, the label's width.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditComboBox.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/Controls/VAQObjectEditor/Qt/tests/ChoiceEditorSupport.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace {

using namespace choicetest;

// The owner of a provider with a picture name.
class TPictureOwner : public TBlockObject, public TVAQPropertyManager {
public:
    explicit TPictureOwner(const UnicodeString& Picture) : TBlockObject(nullptr, 0), TVAQPropertyManager(nullptr) {
        TVAQPropertyInfoTypesEx info = PropHeld(UnicodeString(u"RESOURCE_BITMAP"), ttypText4096);
        AddDynaProp(info, AddDynaPropGroup(u"P", 20), true);
        SetPropValue(u"RESOURCE_BITMAP", Picture);
    }
    int16_t DoIOObject(TBlockFilter*) override { return 0; }
};

// A provider of a bare number whose owner names a picture.
class TPictureProvider : public TItemIDProvider {
public:
    TPictureProvider(uint32_t Number, IItemRegister* Items, const TObjectIDSchema* Scheme, const UnicodeString& Picture)
        : TItemIDProvider(Number, Items, Scheme), FOwner(Picture) {}
    IVAQPropertyManager* GetOwnerPropertyManager() const override { return const_cast<TPictureOwner*>(&FOwner); }

private:
    TPictureOwner FOwner;
};

QByteArray RedPng() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ComboBoxEditorTest : public ChoiceEditorTest {
protected:
    void TearDown() override {
        SetBitmapResourceSource({});
        ChoiceEditorTest::TearDown();
    }
    // The item as the list draws it, on a 200 x 20 canvas.
    static QImage DrawItem(QComboBox* Combo, int Row) {
        QImage canvas(200, 20, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 20);
        option.palette = Combo->palette();
        option.state = QStyle::State_Enabled;
        Combo->itemDelegate()->paint(&painter, option, Combo->model()->index(Row, 0));
        return canvas;
    }
    static std::vector<QString> Texts(QComboBox* Combo) {
        std::vector<QString> texts;
        for (int index = 0; index < Combo->count(); ++index)
            texts.push_back(Combo->itemText(index));
        return texts;
    }
};

TEST_F(ComboBoxEditorTest, ListsTheItemsWithCaptionsAndWritesOnlyTheUsersChoice) {
    Provider.Captions[u"Group.2 (generic)"] = u"Two";
    Root->At(0)->Ref->SetValue(2, true);
    auto* editor = Make<TVAQEdit_ComboBox>(u"Ref", u"Source");
    editor->SetActive(true);
    QComboBox* combo = editor->GetComboBox();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(Texts(combo), (std::vector<QString>{"Group.0 (generic)", "Two", "Group.5 (generic)"}));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(ComboItemObject(combo, 1), static_cast<IVAQClass*>(Providers[1].get()));
    EXPECT_FALSE(editor->IsOwnerDrawn()) << "no provider has a picture";
    EXPECT_GE(combo->view()->minimumWidth(), combo->width());

    const size_t steps = Steps();
    emit combo->activated(2);
    EXPECT_EQ(Root->At(0)->Ref->GetValue(), 5u);
    EXPECT_EQ(Steps(), steps + 1);
    // A refill writes nothing; the value now listed third is selected.
    Controller->Actions.clear();
    editor->Update();
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_TRUE(Controller->Actions.empty());
    // Picking the current item again still asks the data source.
    emit combo->activated(2);
    EXPECT_EQ(Controller->Actions, std::vector<int32_t>{EC_ns::ecaSetProperty});

    // A value not listed goes on top; fewer items afterwards leave no surplus behind.
    Root->At(0)->Ref->SetValue(0xFF, true);
    Providers.pop_back();
    editor->Update();
    EXPECT_EQ(Texts(combo), (std::vector<QString>{"(unknown_ref)", "Group.0 (generic)", "Two"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    Controller->Actions.clear();
    emit combo->activated(0);
    EXPECT_TRUE(Controller->Actions.empty()) << "the stand-in has no object to write";

    // A property the object lacks: only the stand-in.
    editor->SetProperty(u"Nope");
    EXPECT_EQ(Texts(combo), (std::vector<QString>{"(unknown_ref)"}));
    editor->DoClear();
    EXPECT_EQ(editor->GetLabel()->text(), QString("<empty>"));
    EXPECT_EQ(combo->count(), 0);
}

TEST_F(ComboBoxEditorTest, OnePictureDrawsThePictureColumn) {
    int asked = 0;
    SetBitmapResourceSource([&](const UnicodeString& Name) {
        ++asked;
        return Name == u"RED" ? RedPng() : QByteArray();
    });
    Providers.push_back(std::make_unique<TPictureProvider>(7, &Items, &Scheme, u"RED"));
    Providers.push_back(std::make_unique<TPictureProvider>(9, &Items, &Scheme, u"MISSING"));
    Root->At(0)->Ref->SetValue(7, true);
    auto* editor = Make<TVAQEdit_ComboBox>(u"Ref");
    editor->SetActive(true);
    QComboBox* combo = editor->GetComboBox();
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(editor->IsOwnerDrawn());
    ASSERT_EQ(editor->GetImages().size(), 5u);

    const QColor base = combo->palette().color(QPalette::Base);
    const QImage picture = DrawItem(combo, 3);
    EXPECT_EQ(picture.pixelColor(8, 8), QColor(255, 0, 0)) << "the picture in the 16-pixel column";
    EXPECT_EQ(picture.pixelColor(17, 10), base) << "3 pixels between picture and text";
    const QImage plain = DrawItem(combo, 0);
    EXPECT_EQ(plain.pixelColor(8, 8), base) << "no picture: a square in the list's colour";
    EXPECT_EQ(DrawItem(combo, 4).pixelColor(8, 8), base) << "a missing picture is a plain one";
    bool text = false;
    for (int x = 20; x < 120 && !text; ++x)
        for (int y = 1; y < 16 && !text; ++y)
            text = plain.pixelColor(x, y) != base;
    EXPECT_TRUE(text) << "the text behind the column";

    // Pictures that cannot be read: empty, damaged and 1 MiB of nothing (the program reads at most 16 MiB).
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x89PNG\r\n\x1a\n junk"), QByteArray(1 << 20, 0)}) {
        SetBitmapResourceSource([&](const UnicodeString&) { return bytes; });
        editor->Update();
        EXPECT_FALSE(editor->IsOwnerDrawn());
    }
}

// An object with a reference into a scheme of 16-bit ids.
class TWideHolder : public TBlockObject, public TVAQPropertyManager {
public:
    TWideHolder(IItemRegister* Items, IVAQItemIDDef* Definition)
        : TBlockObject(nullptr, 0), TVAQPropertyManager(nullptr), Ref(this, Items, nullptr, Definition) {
        TVAQPropertyInfoTypesEx props[] = {PropObject(u"Ref", &Ref)};
        AddProperties(props);
    }
    int16_t DoIOObject(TBlockFilter*) override { return 0; }
    TItemID Ref;
};

TEST_F(ComboBoxEditorTest, TenThousandItemsFillInPlace) {
    TObjectIDSchema wide{u"Wide", 12, 0, 20000, 0xFFFF, u"(None)", 0xFFFE, iamKeep, &WordIDConverter(), nullptr};
    TVAQItemIDDef definition{&wide, &AnyFilter, 0, nullptr};
    std::vector<std::unique_ptr<TItemIDProvider>> many;
    for (uint32_t id = 0; id < 10000; ++id)
        many.push_back(std::make_unique<TItemIDProvider>(id, &Items, &wide));
    TWideHolder holder(&Items, &definition);
    holder.Ref.SetValue(9999, true);
    QComboBox combo;
    FillGUIControl(&combo, &holder, &Provider, u"Ref", &Measure);
    ASSERT_EQ(combo.count(), 10000);
    EXPECT_EQ(combo.currentIndex(), 9999);
    EXPECT_GE(combo.view()->minimumWidth(), 7 * combo.itemText(9999).size());
    // A second fill overwrites in place; fewer items leave none behind.
    many.resize(10);
    FillGUIControl(&combo, &holder, &Provider, u"Ref", &Measure);
    EXPECT_EQ(combo.count(), 11);
    EXPECT_EQ(combo.itemText(0), QString("(unknown_ref)"));
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(ComboBoxEditorTest, LabelSizeMovesTheList) {
    auto* sized = Make<TVAQEdit_ComboBox>(u"Ref", u"Source");
    SetOptions(sized, {{u"LabelSize", 200}});
    sized->SetActive(true);
    sized->CalcSize();
    EXPECT_EQ(sized->GetLabel()->width(), 200);
    EXPECT_EQ(sized->GetComboBox()->x(), 200);
    EXPECT_EQ(sized->GetLabel()->y(), 8);
    EXPECT_EQ(sized->GetComboBox()->y(), 5);
    auto* negative = Make<TVAQEdit_ComboBox>(u"Ref", u"Source");
    SetOptions(negative, {{u"LabelSize", -5}});
    negative->SetActive(true);
    negative->CalcSize();
    EXPECT_EQ(negative->GetLabel()->width(), 150);
    EXPECT_EQ(negative->GetComboBox()->x(), 150);
}

} // namespace
