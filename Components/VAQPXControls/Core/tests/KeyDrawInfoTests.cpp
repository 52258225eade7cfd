// Tests of the key face record: label lines, copies of its picture and the shape's defaults without a key-type record.
#include "Components/VAQPXControls/Core/VAQTFTGui/KeyDrawInfo.h"
#include "Platform/Graphics.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQData/Properties/VAQPropertyDecl.h"

#include <gtest/gtest.h>

#include <string>

namespace keydrawinfotests {

using namespace Pxd_ns;

TEST(KeyDrawInfo, LabelLinesAreSplitCutAndCopied) {
    struct TCase {
        std::u16string Text;
        std::vector<std::u16string> Lines;
    };
    const std::u16string long70(70, u'a');
    // The 63rd unit would be the first half of a surrogate pair: the cut comes before the pair.
    const std::u16string pairAtCut = std::u16string(62, u'a') + u"\U0001F600" + u"b";
    for (const TCase& c :
         {TCase{u"", {}}, TCase{u"ONE", {u"ONE"}}, TCase{u"A\\B\\C", {u"A", u"B", u"C"}},
          TCase{u"1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11", {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9\\10\\11"}},
          TCase{long70, {std::u16string(63, u'a')}}, TCase{pairAtCut, {std::u16string(62, u'a')}},
          TCase{u"\\", {u"", u""}}}) {
        TKeyDrawInfo info;
        info.Text.Assign(c.Text, u'\\');
        const TKeyDrawInfo copy = info;
        for (const TKeyText* text : {static_cast<const TKeyText*>(&info.Text), &copy.Text}) {
            ASSERT_EQ(text->Count(), c.Lines.size()) << std::string(c.Text.begin(), c.Text.end());
            for (uint32_t i = 0; i < c.Lines.size(); ++i)
                EXPECT_EQ(text->Line(i), c.Lines[i]);
        }
        EXPECT_EQ(info.Text.Length(), c.Text.size() + 1);
        EXPECT_EQ(info.Text.Line(99), u"");
    }
}

TEST(KeyDrawInfo, OwnedPicturesAreClonedSharedOnesCounted) {
    struct TProvider : IKeyBitmapProvider {
        void AddPictureRef(const UnicodeString&) override { ++Refs; }
        void ReleasePictureRef(const UnicodeString&) override { --Refs; }
        int Refs = 0;
    } provider;
    auto picture = std::make_shared<Platform::TBitmap>();
    picture->SetSize(2, 2);
    picture->ScanLine(1)[1] = 0xFF123456;
    {
        TKeyDrawInfo owner;
        owner.Bitmaps.SetPicture(picture, true);
        TKeyDrawInfo copy = owner;
        ASSERT_NE(copy.Bitmaps.Picture(), nullptr);
        EXPECT_NE(copy.Bitmaps.Picture(), picture);
        EXPECT_TRUE(copy.Bitmaps.Owned());
        owner.Bitmaps.SetPicture(nullptr, false);
        EXPECT_EQ(copy.Bitmaps.Picture()->Pixel(1, 1), 0xFF123456u);
    }
    {
        TKeyDrawInfo shared;
        shared.Bitmaps.Source = {1, u"face.png", &provider};
        shared.Bitmaps.SetPicture(picture, false);
        TKeyDrawInfo copy = shared;
        EXPECT_EQ(copy.Bitmaps.Picture(), picture);
        EXPECT_EQ(provider.Refs, 1);
    }
    // Each holder released its reference.
    EXPECT_EQ(provider.Refs, -1);
}

namespace {

// A key-type record: face and inner size, with "Flags" or without.
class TKeyType : public Bo_ns::TVAQPropertyManager {
public:
    explicit TKeyType(bool withFlags) : TVAQPropertyManager(nullptr) {
        Bo_ns::TVAQPropertyInfoTypesEx props[] = {
            Bo_ns::PropHeld(u"PKWidth", Bo_ns::ttypInt32), Bo_ns::PropHeld(u"PKHeight", Bo_ns::ttypInt32),
            Bo_ns::PropHeld(u"PKInnerWidth", Bo_ns::ttypInt32), Bo_ns::PropHeld(u"PKInnerHeight", Bo_ns::ttypInt32)};
        AddProperties(props);
        if (withFlags) {
            Bo_ns::TVAQPropertyInfoTypesEx flags[] = {Bo_ns::PropHeld(u"Flags", Bo_ns::ttypUInt32)};
            AddProperties(flags);
            SetPropValue(u"Flags", uint32_t{kdf});
        }
        SetPropValue(u"PKWidth", int32_t{380});
        SetPropValue(u"PKHeight", int32_t{190});
        SetPropValue(u"PKInnerWidth", int32_t{350});
        SetPropValue(u"PKInnerHeight", int32_t{161});
    }
    static constexpr uint32_t kdf = TKeyDrawInfo::kdfRoundCorners | TKeyDrawInfo::kdfDisplayKey;
};

// The data core started, as for the database's records.
class KeyTypeShape : public vaqtest::THWDataCoreTest {};

} // namespace

TEST_F(KeyTypeShape, SizesAndFlagsComeFromTheRecord) {
    for (bool withFlags : {true, false}) {
        TKeyType record(withFlags);
        TKeyDrawInfo info;
        info.BorderSize = 1;
        info.Flags = 0x80;
        ASSERT_TRUE(ReadKeyTypeShape(&record, info));
        EXPECT_EQ(info.Width, 380.0f);
        EXPECT_EQ(info.Height, 190.0f);
        EXPECT_EQ(info.InnerWidth, 350.0f);
        EXPECT_EQ(info.InnerHeight, 161.0f);
        EXPECT_EQ(info.BorderSize, 8.0f);
        EXPECT_EQ(info.Flags, withFlags ? TKeyType::kdf : 0u);
    }
}

TEST(KeyDrawInfo, DefaultsStayWithoutAKeyTypeRecord) {
    TKeyDrawInfo info;
    info.Width = 5;
    EXPECT_FALSE(ReadKeyTypeShape(static_cast<Bo_ns::IVAQPropertyManager*>(nullptr), info));
    EXPECT_FALSE(ReadKeyTypeShape(static_cast<Hwinfo_ns::IHWInfo*>(nullptr), info));
    EXPECT_EQ(info.Width, 5.0f);
    const TKeyDrawInfo fresh;
    EXPECT_EQ(fresh.InnerWidth, 161.0f);
    EXPECT_EQ(fresh.BorderSize, 8.0f);
    EXPECT_EQ(fresh.FontSize, 8u);
    EXPECT_EQ(fresh.FrameColor, 0xFFA0A0A0u);
    EXPECT_EQ(FindKeyTypeRecord(nullptr, 1), nullptr);
}

} // namespace keydrawinfotests
