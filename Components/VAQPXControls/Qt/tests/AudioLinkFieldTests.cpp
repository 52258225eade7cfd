// The audio link field: its two looks, drops of audio ids, the picker it hands itself back to, and the editing of a
// stream name (apply, refused characters, paste, leaving, switching back to an audio id).
#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Platform/Graphics.h"
#include "VAQData/Values/CharFilters.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/StreamNameID.h"
#include "VAQPXLogic/Framework/ECDragObject.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace audiolinkfieldtests {

using namespace Pxd_ns;
using namespace Vaqobjecteditor_ns;

namespace {

QColor Background(const QLineEdit& Field) {
    return Field.palette().color(QPalette::Base);
}

QColor FromTColor(int32_t Color) {
    const uint32_t rgb = Platform::ColorToRGB(Color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Focus moves as the window system would send them (an offscreen window need not be active).
void Focus(QWidget& Widget, bool In) {
    QFocusEvent event(In ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(&Widget, &event);
}

Basecontrol::TVAQDragData DragOf(EC_ns::TVAQEditCtrlDragObject& Drag) {
    return {Basecontrol::dkEditCtrlDragObject, &Drag};
}

// A picker that records the fields handed back to it.
struct TPickerProbe : EC_ns::IVAQAudioPickerFrame {
    std::vector<EC_ns::IVAQAudioLinkField*> Fields;
    void SetLinkTarget(uint32_t, EC_ns::IVAQAudioLinkField*, bool, IAudioID*) override {}
    void ShowHostForm() override {}
    void SetLinkField(EC_ns::IVAQAudioLinkField* Field) override { Fields.push_back(Field); }
};

// Letters, digits and a blank.
const Bo_ns::TCharFilter NameFilter(u"name", Bo_ns::cfmAll,
                                    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ");

struct AudioLinkField : ::testing::Test {
    QWidget Host;
    TVAQAudioLink Field{&Host};
    TStreamNameID Stream{nullptr, 64, 0, const_cast<Bo_ns::TCharFilter*>(&NameFilter)};
    int TextChanges = 0;
    void SetUp() override {
        Host.resize(300, 40);
        Field.resize(200, 24);
        Host.show();
        Field.OnTextChange = [this](TVAQAudioLink*) { ++TextChanges; };
    }
    void TearDown() override { EC_ns::SetAudioPickerFrame(nullptr); }
};

} // namespace

TEST_F(AudioLinkField, ANewFieldIsReadOnlyInTheButtonFaceAndAnAudioIDKeepsItSo) {
    EXPECT_EQ(Field.text(), QStringLiteral("(not assigned)"));
    EXPECT_TRUE(Field.isReadOnly());
    EXPECT_FALSE(Field.hasFrame());
    EXPECT_EQ(Background(Field), FromTColor(Platform::clBtnFace));
    TAudioID shown(0x03000001u, 0u);
    Field.SetLink(&shown);
    EXPECT_TRUE(Field.isReadOnly());
    EXPECT_EQ(Field.GetLink()->GetValue(), 0x03000001u);
    EXPECT_NE(Field.GetLink(), &shown);
    Field.SetLink(nullptr);
    EXPECT_EQ(Field.GetLink()->GetValue(), 0u);
    EXPECT_EQ(Field.text(), QStringLiteral("(not assigned)"));
}

TEST_F(AudioLinkField, ADropRaisesOnIDChangeEvenForTheShownIDAndHandsTheFieldBackToThePicker) {
    TPickerProbe picker, stale;
    EC_ns::SetAudioPickerFrame(&picker);
    Field.SetPicker(&picker);
    TAudioID shown(0x03000001u, 0u);
    Field.SetLink(&shown);
    std::vector<uint32_t> seen;
    Field.OnIDChange = [&](TVAQAudioLink* Sender) { seen.push_back(Sender->GetReceivedID()->GetValue()); };
    std::vector<uint32_t> chosen;
    Field.SetAudioIDChange([&](EC_ns::IVAQAudioLinkField* Sender, IAudioID* ID) {
        EXPECT_EQ(Sender, &Field);
        chosen.push_back(ID->GetAudioIDValue());
    });
    for (uint32_t value : {0x03000002u, 0x03000001u}) {
        TAudioID dragged(value, 0u);
        EC_ns::TVAQEditCtrlDragObject drag(nullptr, nullptr);
        drag.AddDragSrcObj(&dragged);
        bool accept = false;
        Field.DragOver(DragOf(drag), accept);
        EXPECT_TRUE(accept);
        Field.DragDrop(DragOf(drag));
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{0x03000002u, 0x03000001u}));
    EXPECT_EQ(chosen, seen);
    EXPECT_EQ(picker.Fields, (std::vector<EC_ns::IVAQAudioLinkField*>{&Field, &Field}));
    // The dropped source is shown until the owner sets the link again; then it is forgotten.
    EXPECT_EQ(Field.GetReceivedID()->GetValue(), 0x03000001u);
    Field.SetLink(&shown);
    EXPECT_EQ(Field.GetReceivedID()->GetValue(), 0u);

    // A source that is not dropped raises nothing but the text change, and only for another value.
    const int before = TextChanges;
    TAudioID same(0x03000001u, 0u);
    Field.SetSource(&same, false);
    EXPECT_EQ(TextChanges, before);
    EXPECT_EQ(seen.size(), 2u);
    // A picker that is no longer the process's is not called.
    Field.SetPicker(&stale);
    TAudioID other(0x03000003u, 0u);
    Field.SetSource(&other, false);
    EXPECT_TRUE(stale.Fields.empty());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(AudioLinkField, DragsOfNoneTwoOrAnOutputAreRefused) {
    TAudioID first(0x03000001u, 0u), second(0x03000002u, 0u), output(0x03008001u, 0u);
    const std::vector<std::vector<Bo_ns::IVAQEditObject*>> refused = {{}, {&first, &second}, {&output}};
    for (const auto& sources : refused) {
        EC_ns::TVAQEditCtrlDragObject drag(nullptr, nullptr);
        for (Bo_ns::IVAQEditObject* source : sources)
            drag.AddDragSrcObj(source);
        bool accept = true;
        Field.DragOver(DragOf(drag), accept);
        EXPECT_FALSE(accept) << sources.size() << " sources";
    }
}

TEST_F(AudioLinkField, AStreamNameIsEditedAndAppliedAndAnAudioIDMakesTheFieldReadOnlyAgain) {
    ASSERT_TRUE(Stream.SetText(u"Studio"));
    Field.SetLink(&Stream);
    EXPECT_FALSE(Field.isReadOnly());
    EXPECT_TRUE(Field.IsStreamName());
    EXPECT_EQ(Field.text(), QStringLiteral("Studio"));
    EXPECT_EQ(Background(Field), FromTColor(Platform::clWindow));
    Field.setFocus();
    Field.end(false);
    const int before = TextChanges;
    // A refused character is dropped; accepted ones mark the text modified in the modified colour.
    QTest::keyClicks(&Field, QStringLiteral("-A"));
    EXPECT_EQ(Field.text(), QStringLiteral("StudioA"));
    EXPECT_TRUE(Field.IsModified());
    EXPECT_EQ(Background(Field), FromTColor(TVAQAudioLink::ModifiedColor));
    EXPECT_EQ(TextChanges, before);
    QTest::keyClick(&Field, Qt::Key_Return);
    EXPECT_EQ(TextChanges, before + 1);
    EXPECT_FALSE(Field.IsModified());
    EXPECT_EQ(Background(Field), FromTColor(Platform::clWindow));

    // A paste that the filter refuses as a whole empties the field.
    QApplication::clipboard()->setText(QStringLiteral("bad;name"));
    QTest::keyClick(&Field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Field.text().isEmpty());
    EXPECT_TRUE(Field.IsModified());
    // Leaving applies the modified text; the apply lock keeps it from the owner.
    Field.SetApplyLock(true);
    Focus(Field, false);
    EXPECT_EQ(TextChanges, before + 1);
    Field.SetApplyLock(false);
    Focus(Field, true);
    EXPECT_FALSE(Field.IsModified());
    QTest::keyClick(&Field, Qt::Key_B);
    Focus(Field, false);
    EXPECT_EQ(TextChanges, before + 2);

    // Back to an audio id: read only, and keys no longer apply anything.
    TAudioID id(0x03000001u, 0u);
    Field.SetLink(&id);
    EXPECT_TRUE(Field.isReadOnly());
    EXPECT_FALSE(Field.IsStreamName());
    EXPECT_EQ(Background(Field), FromTColor(Platform::clBtnFace));
    const int shown = TextChanges;
    Field.setFocus();
    QTest::keyClick(&Field, Qt::Key_Return);
    QTest::keyClicks(&Field, QStringLiteral("xy"));
    Focus(Field, false);
    EXPECT_EQ(TextChanges, shown);
    EXPECT_FALSE(Field.IsModified());
}

TEST_F(AudioLinkField, LongStreamNamesAndControlCharactersGoThroughTheFilter) {
    Field.SetLink(&Stream);
    Field.setFocus();
    // Control characters are refused by the filter; a long paste the filter refuses empties the field.
    for (char16_t control : {u'\x01', u'\x1B', u'\x7F'}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(control)));
        QApplication::sendEvent(&Field, &press);
    }
    EXPECT_TRUE(Field.text().isEmpty());
    QApplication::clipboard()->setText(QChar(u'\x01') + QString(65536, QChar(u'a')));
    QTest::keyClick(&Field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Field.text().isEmpty());
}

} // namespace audiolinkfieldtests
