// Tests of paint commands: construction from hardware records, the per-kind initialisation, geometry, pen width,
// state bits, copying and the release of pictures.
#include "Components/VAQPXControls/Core/tests/PainterTestSupport.h"
#include "TestSupport/PictureSamples.h"

#include "Components/VAQPXControls/Core/VAQUnitPainter/UPCmdFormatters.h"
#include "Components/VAQPXControls/Core/VAQUnitPainter/UPPaintCmd.h"

#include <gtest/gtest.h>

namespace paintcmdtests {

using namespace Pxd_ns;
using paintertest::TPainterHWTest;

namespace {

const char16_t* const KnobImage = uR"(<DRAW Type="23" X1="0" Y1="0" X2="40" Y2="20" text="knob.png"/>)";

class TPaintCmdRecordTest : public TPainterHWTest {
protected:
    void SetUp() override {
        TPainterHWTest::SetUp();
        const auto png = picturesamples::EncodePng(40, 20);
        ASSERT_TRUE(ImportPart(R"(<KEY ID="7" type="1" text="GO" Pos="30,40"/><KEY ID="65535" type="1" Pos="1,1"/>
                                  <DISPLAY DisplayID="2" type="3" Pos="11,12"/>
                                  <ENCODER EncoderID="4" type="1" Style="6" Pos="13,14"/>)",
                               paintertest::FrontView, {{"knob.png", std::string(png.begin(), png.end())}}));
    }
};

} // namespace

TEST_F(TPaintCmdRecordTest, KeyDisplayAndEncoderRecordsBuildTheirKinds) {
    TPaintCmd key(Key(), 100);
    EXPECT_EQ(key.CmdType, 11u);
    EXPECT_EQ(key.IAType, uint32_t{ipaKey});
    EXPECT_EQ(key.PaintOrder, 1000u);
    EXPECT_EQ(key.PColor, 0u);
    EXPECT_EQ(key.BColor, 0xFF656565u);
    EXPECT_EQ(key.PortInfo, TUnitItemAddr(0, 0, 107));
    EXPECT_EQ(key.X1, 30.0f);
    EXPECT_EQ(key.Y1, 40.0f);
    EXPECT_EQ(key.OptionsAll, 1u);
    EXPECT_EQ(key.Text, u"GO");
    ASSERT_NE(key.GetKeyDrawInfo(), nullptr);
    // The database has no key-type record: the face keeps its defaults.
    EXPECT_EQ(key.GetKeyDrawInfo()->Width, 190.0f);
    EXPECT_EQ(key.PenColor, 0xFF000000u);
    EXPECT_EQ(key.BrushColor, 0xFF000000u);
    EXPECT_EQ(key.Source, nullptr);

    TPaintCmd display(static_cast<Hwinfo_ns::IHWDisplay*>(Display()), 9);
    EXPECT_EQ(display.CmdType, 12u);
    EXPECT_EQ(display.IAType, uint32_t{ipaDisplay});
    EXPECT_EQ(display.PColor, 0xFF00FF00u);
    EXPECT_EQ(display.BColor, 0xFF000000u);
    EXPECT_EQ(display.Text, u"Display");
    EXPECT_EQ(display.PortInfo.UnitAndPort(), 11u);
    EXPECT_EQ(display.X1, 11.0f);
    EXPECT_EQ(display.OptionsAll, 3u);
    EXPECT_EQ(display.GetKeyDrawInfo(), nullptr);

    TPaintCmd encoder(static_cast<Hwinfo_ns::IHWEncoder*>(Encoder()), 0);
    EXPECT_EQ(encoder.CmdType, 15u);
    EXPECT_EQ(encoder.IAType, uint32_t{ipaEncoder});
    EXPECT_EQ(encoder.PColor, 0xFFFFFFFFu);
    EXPECT_EQ(encoder.BColor, 0xFF101010u);
    EXPECT_EQ(encoder.Text, u"");
    EXPECT_EQ(encoder.PortInfo.UnitAndPort(), 4u);
    EXPECT_EQ(encoder.OptionsAll & 0xFF, 6u);
    EXPECT_EQ(encoder.OptionsAll >> 8 & 0xFF, Encoder()->GetPropValue<uint32_t>(u"IDOfType") & 0xFF);
    EXPECT_EQ(encoder.PaintOrder, 1000u);
}

TEST_F(TPaintCmdRecordTest, DrawingRecordsBuildCommandsOfTheirKind) {
    const auto records = Drawing();
    ASSERT_EQ(records.size(), 4u);
    TPaintCmd rect(static_cast<Hwinfo_ns::IHWPaintCmd*>(records[0]));
    EXPECT_EQ(rect.CmdType, 2u);
    EXPECT_EQ(rect.Source, records[0]);
    EXPECT_EQ(rect.IAType, uint32_t{ipaLink});
    EXPECT_EQ(rect.PColor, 0xFF112233u);
    EXPECT_EQ(rect.BColor, 0xFF445566u);
    EXPECT_EQ(rect.X1, 10.0f);
    EXPECT_EQ(rect.Y2, 40.0f);
    EXPECT_EQ(rect.PortInfo.UnitAndPort(), 3u);
    EXPECT_EQ(rect.Text, u"Box");
    EXPECT_EQ(rect.Hash, records[0]->GetPropValue<uint32_t>(u"Hash"));
    EXPECT_EQ(rect.PaintOrder, 0xFFFFFFFFu);
    // A Key read from a drawing record cannot be picked and has no face description.
    TPaintCmd key(static_cast<Hwinfo_ns::IHWPaintCmd*>(records[1]));
    EXPECT_EQ(key.CmdType, 11u);
    EXPECT_EQ(key.IAType, 0u);
    EXPECT_EQ(key.PaintOrder, 1000u);
    EXPECT_EQ(key.GetKeyDrawInfo(), nullptr);
    TPaintCmd connector(static_cast<Hwinfo_ns::IHWPaintCmd*>(records[3]));
    EXPECT_EQ(connector.IAType, uint32_t{ipaConnector});
    EXPECT_EQ(connector.ConnPoints.size(), 1u);
}

TEST(PaintCmdKinds, PerKindInitialisation) {
    vaqtest::TLogCapture log(0x406);
    const std::vector<uint32_t> linkKinds = {1, 2, 4, 5, 8, 9, 10, 13, 16, 17, 19, 23, 100};
    const std::vector<uint32_t> zeroOrder = {3, 6, 7, 14, 20, 21, 24, 25, 26, 27, 28};
    std::vector<uint32_t> kinds;
    for (uint32_t kind = 0; kind <= 28; ++kind)
        kinds.push_back(kind);
    kinds.insert(kinds.end(), {100, 29, 101});
    for (uint32_t kind : kinds) {
        SCOPED_TRACE(kind);
        TPaintCmd cmd;
        cmd.SetCmdType(kind);
        const bool link = std::find(linkKinds.begin(), linkKinds.end(), kind) != linkKinds.end();
        const uint32_t iaType = link ? ipaLink : kind == 18 ? ipaConnector : kind == 22 ? ipaConnection : 0u;
        EXPECT_EQ(cmd.IAType, iaType);
        const bool zero = std::find(zeroOrder.begin(), zeroOrder.end(), kind) != zeroOrder.end();
        const bool thousand = kind == 11 || kind == 12 || kind == 15;
        EXPECT_EQ(cmd.PaintOrder, zero ? 0u : thousand ? 1000u : 0xFFFFFFFFu);
        EXPECT_EQ(cmd.ConnPoints.size(), kind == 18 ? 1u : 0u);
        EXPECT_EQ((cmd.Flags & upfNetConnection) != 0, kind == 22);
    }
    EXPECT_EQ(log.With(u"TPaintCmd - cmd-type(_NO_) not handled with this constructor!").size(), 1u);
    EXPECT_EQ(log.With(u"TPaintCmd - cmd-type(UNKNOWN) not handled with this constructor!").size(), 1u);
    EXPECT_EQ(log.With(u"not handled with this constructor").size(), 2u);

    // The store's copy: two points for a NetConnection, the Connector's one kept, kind 0 logged.
    TPaintCmd net;
    net.SetCmdType(22);
    net.InitPaintData();
    EXPECT_EQ(net.ConnPoints.size(), 2u);
    TPaintCmd connector;
    connector.SetCmdType(18);
    connector.InitPaintData();
    EXPECT_EQ(connector.ConnPoints.size(), 1u);
    TPaintCmd none;
    none.InitPaintData();
    EXPECT_EQ(log.With(u"TPaintCmd - cmd-type(NoCmd) not handled for paintdata init!").size(), 1u);
}

TEST(PaintCmdKinds, SetCmdTypeRunsTheInitialisationOnlyForAnotherKind) {
    TPaintCmd cmd;
    cmd.SetCmdType(18);
    cmd.ConnPoints.resize(3);
    cmd.SetCmdType(18);
    EXPECT_EQ(cmd.ConnPoints.size(), 3u);
    cmd.SetCmdType(2);
    cmd.SetCmdType(18);
    EXPECT_EQ(cmd.ConnPoints.size(), 1u);
    EXPECT_EQ(cmd.IAType, uint32_t{ipaConnector});
    cmd.SetCmdType(22);
    EXPECT_EQ(cmd.Flags & upfNetConnection, uint32_t{upfNetConnection});
    // Another kind drops the caches.
    cmd.SetCaches(std::make_unique<TUPPen>(), std::make_unique<TUPBrush>());
    cmd.SetCmdType(2);
    EXPECT_EQ(cmd.Pen, nullptr);
    EXPECT_EQ(cmd.Brush, nullptr);
}

TEST(PaintCmdGeometry, ScaleAndOffsetByKind) {
    struct TCase {
        uint32_t Kind;
        float X1, Y1, X2, Y2;
    };
    // Scale(2, 3) of (1, 1, 1, 1).
    for (const TCase& c : {TCase{2, 2, 3, 2, 3}, TCase{18, 2, 3, 1, 1}, TCase{11, 1, 1, 1, 1}, TCase{22, 1, 1, 1, 1},
                           TCase{100, 2, 3, 2, 3}, TCase{0xFFFFFFFF, 2, 3, 2, 3}}) {
        SCOPED_TRACE(c.Kind);
        TPaintCmd cmd;
        cmd.CmdType = c.Kind;
        cmd.X1 = cmd.Y1 = cmd.X2 = cmd.Y2 = 1;
        cmd.Scale(2, 3);
        EXPECT_EQ(cmd.X1, c.X1);
        EXPECT_EQ(cmd.Y1, c.Y1);
        EXPECT_EQ(cmd.X2, c.X2);
        EXPECT_EQ(cmd.Y2, c.Y2);
        EXPECT_TRUE(cmd.Scaled);
    }
    TPaintCmd line;
    line.SetCmdType(3);
    line.Offset(5, 7);
    EXPECT_EQ(line.X1, 5.0f);
    EXPECT_EQ(line.Y1, 7.0f);
    EXPECT_EQ(line.X2, 5.0f);
    EXPECT_EQ(line.Y2, 7.0f);
    TPaintCmd rect;
    rect.SetCmdType(2);
    rect.X2 = 10;
    rect.Offset(5, 7);
    EXPECT_EQ(rect.X1, 5.0f);
    EXPECT_EQ(rect.Y1, 7.0f);
    EXPECT_EQ(rect.X2, 10.0f);
    EXPECT_EQ(rect.Y2, 0.0f);
}

TEST(PaintCmdState, PenWidthByKindAndState) {
    struct TCase {
        uint32_t Kind, Flags;
        float Width;
    };
    for (const TCase& c : {TCase{18, upfHighlighted, 5}, TCase{18, upfCallerState1, 3}, TCase{18, upfCallerState2, 3},
                           TCase{18, upfMarked, 1}, TCase{22, upfHighlighted, 2}, TCase{22, upfCallerState2, 2},
                           TCase{22, 0, 1}, TCase{2, upfCallerState1, 10}, TCase{2, upfBlink, 1}}) {
        TPaintCmd cmd;
        cmd.CmdType = c.Kind;
        cmd.Flags = c.Flags;
        EXPECT_EQ(cmd.GetPenWidth(), c.Width) << c.Kind << " " << std::hex << c.Flags;
    }
}

TEST(PaintCmdState, SettersChangeTheirBitsAndRecordTheChange) {
    TPaintCmd cmd;
    cmd.Flags = 0x4;
    cmd.SetHighlighted(true);
    EXPECT_EQ(cmd.Flags, 0x4u | upfHighlighted);
    cmd.SetHighlighted(false);
    EXPECT_EQ(cmd.Flags, 0x4u);
    EXPECT_EQ(cmd.ChangeFlags, upcfSwitchedOn | upcfSwitchedOff);
    // Marking off when it is off still records the switch.
    TPaintCmd mark;
    mark.SetMarked(false);
    EXPECT_EQ(mark.ChangeFlags, uint32_t{upcfSwitchedOff});

    TPaintCmd blink;
    blink.SetBlink(false);
    EXPECT_EQ(blink.ChangeFlags, 0u);
    blink.SetBlink(true);
    EXPECT_EQ(blink.Flags, uint32_t{upfBlink});
    EXPECT_EQ(blink.ChangeFlags, uint32_t{upcfBlink});
    blink.ToggleBlink();
    EXPECT_EQ(blink.Flags, 0u);

    TPaintCmd own;
    own.SetFormatterIndex(-2);
    EXPECT_EQ(own.ChangeFlags, 0u);
    own.SetFormatterIndex(7);
    EXPECT_EQ(own.Flags, uint32_t{upfOwnFormatter});
    EXPECT_EQ(own.ChangeFlags, uint32_t{upcfFormatter});
    own.ChangeFlags = 0;
    own.ClearFormatterIndex();
    EXPECT_EQ(own.FormatterIndex, -2);
    EXPECT_EQ(own.Flags, 0u);
    EXPECT_EQ(own.ChangeFlags, uint32_t{upcfFormatter});
    own.ChangeFlags = 0;
    own.ClearFormatterIndex();
    EXPECT_EQ(own.ChangeFlags, 0u);
}

TEST(PaintCmdState, FormatterPrecedenceAndConnectorsKeepingTheirColours) {
    TUPCmdFormatters table;
    const uint16_t ownIndex = table.Register(0xFF010203, 0xFF040506);
    struct TCase {
        uint32_t Flags;
        uint32_t Pen, Brush;
    };
    const uint32_t all = upfCallerState2 | upfHighlighted | upfMarked | upfCallerState1 | upfBlink | upfOwnFormatter;
    // Blinking turns every state's formatter into 0.
    for (const TCase& c :
         {TCase{all, 0xFF000000, 0xFFFFFFFF}, TCase{upfCallerState2 | upfHighlighted, 0xFFFFCEFF, 0xFF819FFF},
          TCase{upfHighlighted | upfMarked, 0xFFCECEFF, 0xFF0081FF},
          TCase{upfMarked | upfCallerState1, 0xFFCECEFF, 0xFF009FFF},
          TCase{upfCallerState1 | upfOwnFormatter, 0xFF0067FF, 0xFF003FFF},
          TCase{upfBlink | upfOwnFormatter, 0xFF000000, 0xFFFFFFFF}, TCase{upfOwnFormatter, 0xFF010203, 0xFF040506},
          TCase{0, 0xFF111111, 0xFF222222}}) {
        TPaintCmd cmd;
        cmd.SetCmdType(2);
        cmd.PColor = 0xFF111111;
        cmd.BColor = 0xFF222222;
        cmd.FormatterIndex = static_cast<int16_t>(ownIndex);
        cmd.Flags = c.Flags;
        cmd.ApplyStateFormatter(&table);
        EXPECT_EQ(cmd.PenColor, c.Pen) << std::hex << c.Flags;
        EXPECT_EQ(cmd.BrushColor, c.Brush) << std::hex << c.Flags;
    }
    // A blinking, marked Connector keeps its colours; in the caller's second state it takes 4, or 0 while blinking.
    TPaintCmd connector;
    connector.SetCmdType(18);
    connector.PenColor = 0xFF0A0A0A;
    connector.BrushColor = 0xFF0B0B0B;
    connector.Flags |= upfBlink | upfMarked;
    connector.ApplyStateFormatter(&table);
    EXPECT_EQ(connector.PenColor, 0xFF0A0A0Au);
    EXPECT_EQ(connector.BrushColor, 0xFF0B0B0Bu);
    connector.Flags = upfCallerState2;
    connector.ApplyStateFormatter(&table);
    EXPECT_EQ(connector.PenColor, 0xFFFFCEFFu);
    connector.Flags |= upfBlink;
    connector.ApplyStateFormatter(&table);
    EXPECT_EQ(connector.PenColor, 0xFF000000u);
    // No table: nothing changes; an own index outside the table selects nothing.
    connector.ApplyFormatter(4, nullptr);
    EXPECT_EQ(connector.PenColor, 0xFF000000u);
    TPaintCmd stale;
    stale.SetFormatterIndex(32767);
    stale.PenColor = 0x12345678;
    stale.ApplyOwnFormatter(&table);
    EXPECT_EQ(stale.PenColor, 0x12345678u);
}

TEST_F(TPaintCmdRecordTest, CopiesCarryNoCachesAndPicturesGoBackToTheirSource) {
    auto* image = ImportImage(KnobImage);
    ASSERT_NE(image, nullptr);
    Platform::TBitmap target;
    target.SetSize(1, 1);
    {
        TPaintCmd key(Key(), 0);
        TPaintCmd cmd(static_cast<Hwinfo_ns::IHWPaintCmd*>(image));
        cmd.SetCaches(std::make_unique<TUPPen>(), std::make_unique<TUPBrush>());
        cmd.Bitmap = std::make_shared<Platform::TBitmap>();
        cmd.SetOwnsBitmap(true);
        TPaintCmd copy(cmd);
        EXPECT_EQ(copy.Pen, nullptr);
        EXPECT_EQ(copy.Brush, nullptr);
        EXPECT_EQ(copy.Bitmap, nullptr);
        EXPECT_FALSE(copy.OwnsBitmap);
        EXPECT_EQ(copy.CacheBuilds, 0u);
        EXPECT_NE(cmd.Pen, nullptr);
        EXPECT_TRUE(cmd.OwnsBitmap);
        EXPECT_EQ(copy.Source, cmd.Source);
        // Assignment drops the target's own caches and copies the key draw info.
        TPaintCmd target2;
        target2.SetCaches(std::make_unique<TUPPen>(), nullptr);
        key.GetKeyDrawInfo()->Width = 123;
        target2 = key;
        EXPECT_EQ(target2.Pen, nullptr);
        ASSERT_NE(target2.GetKeyDrawInfo(), nullptr);
        EXPECT_NE(target2.GetKeyDrawInfo(), key.GetKeyDrawInfo());
        EXPECT_EQ(target2.GetKeyDrawInfo()->Width, 123.0f);
        // A source without key draw info leaves the target's.
        target2 = cmd;
        EXPECT_NE(target2.GetKeyDrawInfo(), nullptr);

        // The source's cached picture is held, counted at the source, and handed back at the end.
        TPaintCmd cached(static_cast<Hwinfo_ns::IHWPaintCmd*>(image));
        cached.Bitmap = image->GetImage(&target.Canvas(), true, nullptr);
        ASSERT_NE(cached.Bitmap, nullptr);
        EXPECT_EQ(image->GetImageRefs(), 1);
    }
    EXPECT_EQ(image->GetImageRefs(), 0);
    // The source's picture lives on.
    {
        auto again = image->GetImage(&target.Canvas(), true, nullptr);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Width(), 40);
        image->ReleaseImageRef();
    }
    const auto serialLines = log->With(u"UPCmd: Delete Bitmap(0x");
    ASSERT_EQ(serialLines.size(), 1u);
    EXPECT_NE(serialLines[0].find(u"(not cached) from WMF knob.png:"), std::u16string::npos);
}

TEST(PaintCmdRelease, AnOwnedPictureWithoutSourceIsLoggedAsSuch) {
    vaqtest::TLogCapture log(0x406);
    {
        TPaintCmd cmd;
        cmd.Bitmap = std::make_shared<Platform::TBitmap>();
        cmd.SetOwnsBitmap(true);
    }
    EXPECT_EQ(log.With(u"(not cached) from WMF NO CMDSOURCE:").size(), 1u);
}

TEST_F(TPaintCmdRecordTest, AHeldPictureOutlivesTheRecordsDataSet) {
    auto* image = ImportImage(KnobImage);
    ASSERT_NE(image, nullptr);
    Platform::TBitmap target;
    target.SetSize(1, 1);
    TPaintCmd cmd(static_cast<Hwinfo_ns::IHWPaintCmd*>(image));
    cmd.Bitmap = image->GetImage(&target.Canvas(), true, nullptr);
    ASSERT_NE(cmd.Bitmap, nullptr);
    const uint32_t pixel = cmd.Bitmap->Pixel(0, 0);
    // The record and its cache go with the data set; the command's picture stays readable.
    ASSERT_TRUE(hw->Database()->DeleteDataSet(hw->DataSet()->GetRootInfo()->Version));
    EXPECT_EQ(cmd.Bitmap->Pixel(0, 0), pixel);
    EXPECT_EQ(cmd.Bitmap.use_count(), 1);
    // Its record is gone, so nothing is handed back to it.
    cmd.Source = nullptr;
}

TEST_F(TPaintCmdRecordTest, AnItemNumberBeyondSixteenBitsWrapsAndIsLogged) {
    ASSERT_NE(Key(1), nullptr);
    TPaintCmd cmd(Key(1), 0x7FFFFFFF);
    EXPECT_EQ(cmd.PortInfo, TUnitItemAddr(0, 0, static_cast<uint16_t>((0x7FFFFFFFll + 0xFFFF) & 0xFFFF)));
    EXPECT_EQ(log->With(u"TPaintCmd - item number").size(), 1u);
}

TEST(PaintCmdBadInput, OutOfRangeValuesStayHarmless) {
    vaqtest::TLogCapture log(0x406);
    for (uint32_t kind : {29u, 99u, 101u, 0xFFFFFFFFu}) {
        TPaintCmd cmd;
        cmd.SetCmdType(kind);
        for (float v : {100000.0f, -100000.0f, 2147483648.0f, -2147483648.0f}) {
            cmd.X1 = cmd.Y1 = cmd.X2 = cmd.Y2 = v;
            cmd.Scale(2, 2);
            cmd.Offset(INT32_MAX, INT32_MIN);
        }
        cmd.PortInfo = TUnitItemAddr(0, 0xFFFF, 0xFFFF);
        cmd.OptionsAll = 0xFFFFFFFF;
        cmd.Text = UnicodeString(std::u16string(32768, u'x'));
        cmd.InitPaintData();
        TPaintCmd copy(cmd);
        EXPECT_EQ(copy.Text.Length(), 32768);
        EXPECT_EQ(copy.GetPenWidth(), 1.0f);
    }
    EXPECT_EQ(log.With(u"not handled for paintdata init").size(), 4u);
}

} // namespace paintcmdtests
