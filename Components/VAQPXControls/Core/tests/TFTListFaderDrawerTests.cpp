// Tests of the drawers of list buttons, display buttons, button lists, faders, sliders and pictures against the
// recording scene: kinds, texts, colours, the type parts' calls, the picture's placeholder, and bad control values.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLControlParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLListParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTListFaderDrawers.h"
#include "Components/VAQPXControls/Core/tests/TFTDrawerTestSupport.h"
#include "Platform/Encoding.h"
#include "TestSupport/PictureSamples.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tftlistfadertests {

using namespace tftdrawertest;

// Element ids of control 5: (5 * 16) + sub-element.
constexpr uint32_t kMain = 80;
constexpr uint32_t kPlaceholder = 87;
constexpr uint32_t kPreview = 65632; // the insert preview's main element
constexpr uint32_t kGrey = 0xFF808080;

// Palette index n is the colour 0xFF0000nn.
uint32_t Pal(uint32_t index) {
    return 0xFF000000u + index;
}

// A project object with a label.
class TLabelled : public TObject {
public:
    explicit TLabelled(UnicodeString label) : Label(std::move(label)) {}
    UnicodeString GetLabelText() override { return Label; }
    UnicodeString Label;
};

// A pot: its object is the one whose label the slider shows.
class TPot : public Pxd_ns::IEncoder {
public:
    Pxd_ns::IPXObject* GetEncoderObject() override { return Object; }
    Pxd_ns::IPXObject* Object = nullptr;
};

// A pot id value object; it names the pot until the pot is deleted.
class TPotIDValue : public Bo_ns::IVAQClass, public Pxd_ns::IPotID {
public:
    TPotIDValue() : IVAQClass(&TObject::ClassID) {}
    bool Equals(Pxd_ns::IPotID*) override { return false; }
    Pxd_ns::IBaseDevice* GetDevice() override { return nullptr; }
    Pxd_ns::IVirtualMixer* GetMixer() override { return nullptr; }
    bool IsSet() override { return Pot != nullptr; }
    uint8_t GetDeviceID() const override { return 0; }
    bool SetDeviceID(uint8_t) override { return false; }
    Pxd_ns::IBaseDevice* GetOwnerDevice() override { return nullptr; }
    uint16_t GetAddress() const override { return 0; }
    bool SetAddress(uint16_t) override { return false; }
    unsigned int GetValue() const override { return 0; }
    UnicodeString GetText(bool, bool) override { return {}; }
    UnicodeString GetUnitText() override { return {}; }
    UnicodeString GetSourceText() override { return {}; }
    UnicodeString GetKindText(bool) override { return {}; }
    UnicodeString GetOwnerName() override { return {}; }
    bool HasProvider() override { return false; }
    Pxd_ns::IPotProviderID* GetProvider() override { return nullptr; }
    Pxd_ns::IPXObject* GetProviderObject() override { return nullptr; }
    int32_t GetKind() override { return 0; }
    bool IsAcceptedPotID(Pxd_ns::IPotID*) override { return false; }
    bool IsAccepted(Pxd_ns::IPotID*, Pxd_ns::IBaseDevice*, Pxd_ns::IVirtualMixer*) override { return false; }
    Pxd_ns::IEncoder* GetEncoder() override { return Pot; }
    bool IsHardwarePot() override { return false; }
    Pxd_ns::IEncoder* Pot = nullptr;
};

// A slider control whose "PotID" property (also found as "POTID") holds a value object when one is given.
class TSlider : public TControl {
public:
    TSlider(uint32_t id, Bo_ns::IVAQClass* value) : TControl(id, 26), Value(value) {}
    bool HasProperty(std::u16string_view name, bool inherit = true) override {
        return Platform::SameTextInvariant(name, u"PotID") ? WithPotID : TControl::HasProperty(name, inherit);
    }
    Bo_ns::TVAQPropertyData ReadPropValue(std::u16string_view name, bool fixed) override {
        if (Platform::SameTextInvariant(name, u"PotID"))
            return WithPotID ? Bo_ns::TVAQPropertyData(Value) : Bo_ns::TVAQPropertyData();
        return TControl::ReadPropValue(name, fixed);
    }
    Bo_ns::IVAQClass* Value;
    bool WithPotID = true;
};

// A stored file with its bytes.
class TStoredFile : public TObject, public Pxd_ns::IPXFileRessourceInfo {
public:
    explicit TStoredFile(const std::vector<uint8_t>& bytes, bool stream = true) : TObject(900), Content(nullptr) {
        WithStream = stream;
        if (!bytes.empty())
            Content.GetStream()->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    Pxd_ns::IPXObject* AsPXObject() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return nullptr; }
    Pxd_ns::IPXFileManager* GetFileManager() override { return nullptr; }
    UnicodeString GetExportFilePath() override { return {}; }
    bool LoadContentFromFile(const UnicodeString&) override { return false; }
    bool LoadContentFromStream(Platform::TStream*) override { return false; }
    bool UpdateTypeAndHash() override { return false; }
    bool LoadFromFile(const UnicodeString&) override { return false; }
    bool LoadFromStream(Platform::TStream*) override { return false; }
    bool ReloadFromExportFile() override { return false; }
    bool ExportToFile(bool) override { return false; }
    Bo_ns::TBlockStream* GetContentStream() override { return WithStream ? &Content : nullptr; }
    std::shared_ptr<Platform::TStream> GetStreamAdapter() override { return nullptr; }
    UnicodeString GetFileLabel() override { return u"picture"; }
    uint32_t GetFileType() override { return 0; }
    uint32_t GetHash() override { return 0; }
    Bo_ns::TBlockStream Content;
    bool WithStream = true;
};

// A picture control whose "Image" names a stored file (or nothing).
class TPicture : public TControl {
public:
    explicit TPicture(uint32_t id) : TControl(id, 27) {}
    Pxd_ns::IPXObject* GetReferencedObject(std::u16string_view name) override {
        return name == u"Image" ? Image : TControl::GetReferencedObject(name);
    }
    Pxd_ns::IPXObject* Image = nullptr;
};

struct TListTest : TDrawerTest {
    TListTest() { Drawer->EnterPaletteCodes(Codes(64, 0xFF000000)); }
    // Draws the control (or the type's insert preview) at (10, 10)-(50, 30) and answers its main element.
    TGLSceneElem* Draw(TControl* control, uint32_t type = 0) {
        Drawer->DrawControl({10, 10, 50, 30}, type, control, 0);
        return Elem(control != nullptr ? TFTElemID(GetID(*control), 0, 0) : kPreview);
    }
    static uint32_t GetID(TControl& control) { return control.GetID(); }
    static std::vector<std::pair<uint32_t, std::vector<double>>> Ops(const std::vector<TGLCall>& calls, size_t n) {
        std::vector<std::pair<uint32_t, std::vector<double>>> out;
        for (const TGLCall& call : calls)
            out.push_back({call.Op, std::vector<double>(call.Values.begin(), call.Values.begin() + n)});
        return out;
    }
};

TEST_F(TListTest, FaderIsKind25InItsColourWithoutText) {
    TGLSceneElem* preview = Draw(nullptr, 25);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetKind(), kGLElemFader);
    EXPECT_EQ(Main(preview), Pal(6));
    TControl fader(5, 25);
    fader.Name = u"Master";
    fader.Colors[u"__color"] = 9;
    TGLSceneElem* elem = Draw(&fader);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(Main(elem), Pal(9));
    EXPECT_TRUE(elem->GetText().Calls().empty());
}

TEST_F(TListTest, SliderKindNameAndLines) {
    TLabelled gain(u"Gain");
    TPot pot;
    pot.Object = &gain;
    TPotIDValue potID;
    potID.Pot = &pot;
    TObject other; // a value object of another class

    // Without a control: new style, "(none)", the value and unit lines and the palette's colour 28.
    TGLSceneElem* preview = Draw(nullptr, 26);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetKind(), kGLElemAuxNewStyle);
    EXPECT_EQ(preview->GetText().GetText(), "(none)");
    EXPECT_EQ(Main(preview), Pal(28));
    ASSERT_NE(preview->GetEncoder(), nullptr);
    EXPECT_EQ(preview->GetEncoder()->GetFunctionLine().GetText(), "(none)");
    EXPECT_EQ(preview->GetEncoder()->GetValuePosition(), (std::array<float, 3>{0.7f, 0.5f, 0}));
    EXPECT_EQ(Ops(preview->GetEncoder()->Calls(), 3),
              (std::vector<std::pair<uint32_t, std::vector<double>>>{
                  {0, {0, 0, 0}}, {1, {0, 0, 0}}, {7, {0, 0, 0}}, {8, {0.7f, 0.5f, 0}}}));

    struct TCase {
        const char* Name;
        Bo_ns::IVAQClass* Value;
        bool WithPotID;
        std::optional<int32_t> NewStyle, HideLabel, HideValue;
        int32_t Kind;
        const char* Label;
        const char* Function;
        const char* ValueLine;
        const char* Unit;
    } cases[] = {
        {"pot", &potID, true, {}, {}, {}, kGLElemAuxNewStyle, "Gain", "Gain", "5", "dB"},
        {"old style", &potID, true, 0, {}, {}, kGLElemAuxOldStyle, "Gain", "Gain", "5", "dB"},
        {"new style", &potID, true, 1, {}, {}, kGLElemAuxNewStyle, "Gain", "Gain", "5", "dB"},
        {"no POTID", &potID, false, {}, {}, {}, kGLElemAuxNewStyle, "(none)", "(none)", "5", "dB"},
        {"no pot id", nullptr, true, {}, {}, {}, kGLElemAuxNewStyle, "(none)", "(none)", "5", "dB"},
        {"other class", &other, true, {}, {}, {}, kGLElemAuxNewStyle, "(none)", "(none)", "5", "dB"},
        {"hide label", &potID, true, {}, 1, 0, kGLElemAuxNewStyle, "Gain", "", "5", "dB"},
        {"hide value", &potID, true, {}, 0, 1, kGLElemAuxNewStyle, "Gain", "Gain", "", ""},
    };
    uint32_t id = 5;
    for (const TCase& c : cases) {
        TSlider slider(id++, c.Value);
        slider.WithPotID = c.WithPotID;
        slider.Colors[u"__color"] = 3;
        if (c.NewStyle)
            slider.Add(u"newstyle", *c.NewStyle);
        if (c.HideLabel)
            slider.Add(u"hidelabel", *c.HideLabel);
        if (c.HideValue)
            slider.Add(u"hidevalue", *c.HideValue);
        TGLSceneElem* elem = Draw(&slider);
        ASSERT_NE(elem, nullptr) << c.Name;
        EXPECT_EQ(elem->GetKind(), c.Kind) << c.Name;
        EXPECT_EQ(elem->GetText().GetText(), c.Label) << c.Name;
        EXPECT_EQ(Main(elem), Pal(3)) << c.Name;
        ASSERT_NE(elem->GetEncoder(), nullptr) << c.Name;
        EXPECT_EQ(elem->GetEncoder()->GetFunctionLine().GetText(), c.Function) << c.Name;
        EXPECT_EQ(elem->GetEncoder()->GetValueLine().GetText(), c.ValueLine) << c.Name;
        EXPECT_EQ(elem->GetEncoder()->GetUnitLine().GetText(), c.Unit) << c.Name;
    }

    // The pot deleted while the slider is shown: "(none)" at the next frame.
    TSlider slider(50, &potID);
    EXPECT_EQ(Draw(&slider)->GetText().GetText(), "Gain");
    potID.Pot = nullptr;
    EXPECT_EQ(Draw(&slider)->GetText().GetText(), "(none)");
}

TEST_F(TListTest, PictureShowsAPlaceholderUntilAStoredPictureIsChosen) {
    TPicture picture(5);
    TGLSceneElem* elem = Draw(&picture);
    ASSERT_NE(elem, nullptr);
    EXPECT_EQ(elem->GetKind(), kGLElemPicture);
    ASSERT_NE(elem->GetPicture(), nullptr);
    EXPECT_FALSE(elem->GetPicture()->HasPicture());
    EXPECT_EQ(elem->GetPicture()->GetImagePosition(), 0);
    ASSERT_FALSE(elem->GetPicture()->Calls().empty());
    EXPECT_EQ(elem->GetPicture()->Calls().back().Op, kGLOpPictureSetImage);
    EXPECT_EQ(elem->GetPicture()->Calls().back().Values[0], 0.0);
    TGLSceneElem* text = Elem(kPlaceholder);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetKind(), kGLElemLabel);
    EXPECT_EQ(text->GetParent(), elem);
    EXPECT_EQ(text->GetLeft(), 1.0f);
    EXPECT_EQ(text->GetTop(), 1.0f);
    EXPECT_EQ(text->GetWidth(), 38.0f);
    EXPECT_EQ(text->GetHeight(), 18.0f);
    EXPECT_EQ(text->GetText().GetText(), "(No image selected)");
    EXPECT_EQ(Main(text), 0xFFFFFFFFu);
    EXPECT_EQ(Second(text), 0xFF000000u);

    // A stored PNG: its bytes in a block of the element's own, the placeholder gone.
    const std::vector<uint8_t> png = picturesamples::EncodePng(2, 2);
    {
        TStoredFile file(png);
        picture.Image = &file;
        Draw(&picture);
        EXPECT_TRUE(elem->GetPicture()->HasPicture());
        EXPECT_EQ(Elem(kPlaceholder), nullptr);
        picture.Image = nullptr;
    }
    // The stored file is gone; the shown bytes are not.
    ASSERT_NE(elem->GetPicture()->GetImage(), nullptr);
    EXPECT_EQ(*elem->GetPicture()->GetImage(), png);

    // Choosing none again brings the placeholder back.
    Draw(&picture);
    EXPECT_FALSE(elem->GetPicture()->HasPicture());
    EXPECT_NE(Elem(kPlaceholder), nullptr);
}

TEST_F(TListTest, StoredFilesThatGiveNoPictureKeepThePlaceholder) {
    const std::vector<uint8_t> png = picturesamples::EncodePng(2, 2);
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    TStoredFile good(png);
    TStoredFile note(std::vector<uint8_t>{'n', 'o', 't', 'e'});
    TStoredFile empty(std::vector<uint8_t>{});
    TStoredFile cut(truncated);
    TStoredFile huge(picturesamples::PngClaiming(png, 100000, 100000));
    for (TStoredFile* file : {&note, &empty, &cut, &huge, static_cast<TStoredFile*>(nullptr)}) {
        TPicture picture(5);
        picture.Image = &good;
        Draw(&picture);
        ASSERT_EQ(Elem(kPlaceholder), nullptr);
        picture.Image = file;
        TGLSceneElem* elem = Draw(&picture);
        EXPECT_FALSE(elem->GetPicture()->HasPicture());
        ASSERT_NE(Elem(kPlaceholder), nullptr);
        EXPECT_EQ(Elem(kPlaceholder)->GetText().GetText(), "(No image selected)");
    }
    // A file that offers no content changes nothing.
    TStoredFile closed(png, false);
    TPicture picture(6);
    picture.Image = &good;
    TGLSceneElem* elem = Draw(&picture);
    picture.Image = &closed;
    Draw(&picture);
    EXPECT_TRUE(elem->GetPicture()->HasPicture());
    EXPECT_EQ(Elem(TFTElemID(6, 0, 7)), nullptr);
}

TEST_F(TListTest, PicturePositionAndSubViewIds) {
    struct TCase {
        std::optional<int32_t> Position;
        uint16_t Expected;
    } cases[] = {{{}, 0}, {3, 3}, {0xFFFF, 0xFFFF}};
    uint32_t id = 5;
    for (const TCase& c : cases) {
        TPicture picture(id++);
        if (c.Position)
            picture.Add(u"position", *c.Position);
        EXPECT_EQ(Draw(&picture)->GetPicture()->GetImagePosition(), c.Expected);
    }

    // Inside container 9's sub-view 2 the placeholder has the sub-view's id and goes when a picture is chosen.
    TGLElemInfo* area = Drawer->GetViewArea(nullptr);
    TControl container(9, 28);
    Drawer->SetSubViewContext({&container, area, 0, 2});
    TStoredFile file(picturesamples::EncodePng(2, 2));
    TPicture picture(20);
    Drawer->DrawControl({0, 0, 40, 40}, 0, &picture, 0);
    const uint32_t main = TFTElemID(20, 2, 0);
    const uint32_t placeholder = TFTElemID(20, 2, 7);
    ASSERT_NE(Elem(main), nullptr);
    ASSERT_NE(Elem(placeholder), nullptr);
    EXPECT_EQ(Elem(placeholder)->GetParent(), Elem(main));
    picture.Image = &file;
    Drawer->DrawControl({0, 0, 40, 40}, 0, &picture, 0);
    EXPECT_EQ(Elem(placeholder), nullptr);
    EXPECT_TRUE(Elem(main)->GetPicture()->HasPicture());
}

TEST_F(TListTest, ListButtonIsAButtonInTheOnColour) {
    TGLSceneElem* preview = Draw(nullptr, 20);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetKind(), kGLElemButton);
    EXPECT_EQ(preview->GetText().GetText(), "(ListCtrl)");
    EXPECT_EQ(Main(preview), Pal(17));
    EXPECT_EQ(preview->GetFontSize(), 9);
    EXPECT_EQ(preview->GetShape().Get(), 1.2f);
    ASSERT_NE(preview->GetBackgroundFlag(), nullptr);
    EXPECT_FALSE(preview->GetBackgroundFlag()->Get());

    struct TCase {
        std::optional<int32_t> Background;
        bool Expected;
    } cases[] = {{{}, false}, {0, false}, {1, true}, {7, true}};
    uint32_t id = 5;
    for (const TCase& c : cases) {
        TControl button(id++, 20);
        button.Name = u"Mic 1";
        button.Colors[u"coloron"] = 4;
        if (c.Background)
            button.Add(u"colorforbackground", *c.Background);
        TGLSceneElem* elem = Draw(&button);
        ASSERT_NE(elem, nullptr);
        EXPECT_EQ(elem->GetKind(), kGLElemButton);
        EXPECT_EQ(elem->GetText().GetText(), "Mic 1");
        EXPECT_EQ(Main(elem), Pal(4));
        EXPECT_EQ(elem->GetBackgroundFlag()->Get(), c.Expected) << id;
    }
}

TEST_F(TListTest, DisplayButtonWithItsDisplayCalls) {
    TGLSceneElem* preview = Draw(nullptr, 21);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetKind(), kGLElemDisplayButton);
    EXPECT_EQ(preview->GetText().GetText(), "Meter");
    EXPECT_EQ(Main(preview), Pal(26));
    ASSERT_NE(preview->GetDisplay(), nullptr);
    EXPECT_EQ(Ops(preview->GetDisplay()->Calls(), 2), (std::vector<std::pair<uint32_t, std::vector<double>>>{
                                                          {1, {0, 1}}, {1, {1, 1}}, {1, {2, 1}}, {2, {-2300, 600}}}));
    EXPECT_TRUE(preview->GetBackgroundFlag()->Get());

    // The property is read without a test: a control lacking it reads the 8-bit missing marker.
    struct TCase {
        std::optional<int32_t> Background;
        bool Expected;
    } cases[] = {{{}, true}, {0, false}, {1, true}};
    uint32_t id = 5;
    for (const TCase& c : cases) {
        TControl button(id++, 21);
        button.Colors[u"__color"] = 2;
        if (c.Background)
            button.Add(u"colorforbackground", *c.Background);
        TGLSceneElem* elem = Draw(&button);
        ASSERT_NE(elem, nullptr);
        EXPECT_EQ(elem->GetText().GetText(), "Ctl");
        EXPECT_EQ(Main(elem), Pal(2));
        EXPECT_EQ(elem->GetBackgroundFlag()->Get(), c.Expected) << id;
    }

    // A label of 64 KiB is handed over whole.
    TControl big(40, 21);
    big.Name = UnicodeString(std::u16string(65536, u'x'));
    EXPECT_EQ(Draw(&big)->GetText().GetText().size(), 65536u);
}

TEST_F(TListTest, ButtonListPreviewShowsTheSixStates) {
    TGLSceneElem* preview = Draw(nullptr, 24);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetKind(), kGLElemButtonList);
    EXPECT_EQ(preview->GetText().GetText(), "ButtonList");
    EXPECT_EQ(preview->GetFontSize(), 9);
    EXPECT_EQ(Second(preview), Pal(17));
    EXPECT_EQ(preview->GetColors().Get(0), kGrey);
    ASSERT_NE(preview->GetButtonList(), nullptr);

    // Every call in order: size, spacing, grid, then per button its flag, font size and enabled state, and for
    // the first six their state colour, enabled state and text.
    using TCall = std::tuple<uint32_t, double, double, std::string>;
    std::vector<TCall> expected = {
        {kGLOpListButtonSize, 20, 10, ""}, {kGLOpListSpacing, 1, 1, ""}, {kGLOpListGrid, 3, 2, ""}};
    for (int n = 1; n <= 6; ++n) {
        expected.push_back({kGLOpListButtonBackground, n, 0, ""});
        expected.push_back({kGLOpListButtonFontSize, n, 9, ""});
        expected.push_back({kGLOpListButtonEnabled, n, 1, ""});
        expected.push_back({kGLOpListButtonColor, n, kGrey, ""});
        expected.push_back({kGLOpListButtonEnabled, n, n <= 3 ? 1 : 0, ""});
        expected.push_back({kGLOpListButtonText, n, 0, kButtonListStateTexts[size_t(n - 1)]});
    }
    std::vector<TCall> actual;
    for (const TGLCall& call : preview->GetButtonList()->Calls())
        actual.push_back({call.Op, call.Values[0], call.Op == kGLOpListButtonText ? 0 : call.Values[1], call.Text});
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(preview->GetButtonList()->GetButton(4).Text, "   ON   disabled");
    EXPECT_EQ(preview->GetButtonList()->GetButton(6).Text, " IN USE disabled");
    EXPECT_FALSE(preview->GetButtonList()->GetPageNumbers().has_value());
}

TEST_F(TListTest, ButtonListOfAControl) {
    struct TCase {
        const char* Name;
        int32_t Columns, Rows;
        bool PageNumbers;
        int32_t Texts; // buttons with a text of their own
    } cases[] = {
        {"4 x 3", 4, 3, false, 6}, {"0 x 2", 0, 2, false, 0}, {"2 x 1", 2, 1, true, 2}, {"3 x 0", 3, 0, false, 0}};
    uint32_t id = 5;
    for (const TCase& c : cases) {
        TControl list(id++, 24);
        list.Name = u"List";
        list.Add(u"buttoncount_x", c.Columns);
        list.Add(u"buttoncount_Y", c.Rows);
        list.Add(u"coloron", 0);
        list.Colors[u"coloron"] = 12;
        if (c.PageNumbers)
            list.Add(u"ShowPageNr", 1);
        TGLSceneElem* elem = Draw(&list);
        ASSERT_NE(elem, nullptr) << c.Name;
        EXPECT_EQ(elem->GetText().GetText(), "List");
        const TGLSceneButtonList* part = elem->GetButtonList();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetColumns(), c.Columns) << c.Name;
        EXPECT_EQ(part->GetRows(), c.Rows) << c.Name;
        EXPECT_EQ(part->GetPageNumbers(), c.PageNumbers ? std::optional(std::array<int32_t, 2>{1, 2}) : std::nullopt)
            << c.Name;
        int32_t texts = 0;
        size_t perButton = 0;
        for (const TGLCall& call : part->Calls()) {
            texts += call.Op == kGLOpListButtonText;
            perButton += call.Op >= kGLOpListButtonText;
        }
        EXPECT_EQ(texts, c.Texts) << c.Name;
        if (c.Columns * c.Rows == 0) {
            EXPECT_EQ(perButton, 0u) << c.Name;
        }
        const int32_t count = c.Columns * c.Rows;
        for (int32_t n = 1; n <= count; ++n) {
            const TGLSceneButtonList::TButton button = part->GetButton(n);
            EXPECT_EQ(button.Enabled, n <= 3 || n > 6) << c.Name << " " << n;
            EXPECT_EQ(button.Text.empty(), n > 6) << c.Name << " " << n;
            EXPECT_EQ(button.Color.has_value(), n <= 6) << c.Name << " " << n;
            if (n <= 6) {
                EXPECT_EQ(*button.Color, (n - 1) % 3 == 0 ? Pal(12) : kGrey) << c.Name << " " << n;
            }
        }
    }
}

TEST_F(TListTest, ButtonListLayoutAndColoursOfAControl) {
    // A control that lacks the layout properties gets the preview's layout, not the missing marker 255.
    TControl bare(5, 24);
    const TGLSceneButtonList* part = Draw(&bare)->GetButtonList();
    EXPECT_EQ(part->GetColumns(), 3);
    EXPECT_EQ(part->GetRows(), 2);
    EXPECT_EQ(part->GetButtonSize(), (std::array<float, 2>{20, 10}));
    EXPECT_EQ(part->GetSpacing(), (std::array<float, 2>{1, 1}));
    EXPECT_FALSE(part->GetButton(1).Background);

    TControl list(6, 24);
    list.Add(u"buttonwidth", 30);
    list.Add(u"buttonheight", 12);
    list.Add(u"SpaceX", 2);
    list.Add(u"SpaceY", 3);
    list.Add(u"colorforbackground", 1);
    for (const char16_t* name : {u"colorbg", u"coloroff", u"colorinuse"})
        list.Add(name, 0);
    list.Colors = {{u"__color", 5}, {u"colorbg", 6}, {u"coloroff", 7}, {u"colorinuse", 8}};
    TGLSceneElem* elem = Draw(&list);
    part = elem->GetButtonList();
    EXPECT_EQ(part->GetButtonSize(), (std::array<float, 2>{30, 12}));
    EXPECT_EQ(part->GetSpacing(), (std::array<float, 2>{2, 3}));
    EXPECT_TRUE(part->GetButton(6).Background);
    EXPECT_EQ(Second(elem), Pal(5));
    EXPECT_EQ(elem->GetColors().Get(0), Pal(6));
    EXPECT_EQ(part->GetButton(1).Color, kGrey);
    EXPECT_EQ(part->GetButton(2).Color, Pal(7));
    EXPECT_EQ(part->GetButton(3).Color, Pal(8));

    // In click-order mode without "ClickOrderAllowed" every colour is greyed.
    Drawer->SetClickOrderView(true);
    elem = Draw(&list);
    EXPECT_EQ(Second(elem), ToGrey(Pal(5)));
    EXPECT_EQ(elem->GetColors().Get(0), ToGrey(Pal(6)));
    EXPECT_EQ(part->GetButton(1).Color, ToGrey(kGrey));
    EXPECT_EQ(part->GetButton(3).Color, ToGrey(Pal(8)));
}

TEST_F(TListTest, BadListValuesNeitherCrashNorHang) {
    // 255 x 255 buttons with every property present, and buttons of width 0.
    TControl big(5, 24);
    for (const char16_t* name : {u"buttonwidth", u"buttonheight", u"SpaceX", u"SpaceY", u"buttoncount_x",
                                 u"buttoncount_Y", u"colorforbackground", u"ShowPageNr"})
        big.Add(name, 255);
    const TGLSceneButtonList* part = Draw(&big)->GetButtonList();
    EXPECT_EQ(part->GetColumns() * part->GetRows(), 65025);
    EXPECT_TRUE(part->GetButton(65025).Enabled);
    EXPECT_TRUE(part->GetButton(65025).Background);
    TControl thin(6, 24);
    thin.Add(u"buttonwidth", 0);
    EXPECT_EQ(Draw(&thin)->GetButtonList()->GetButtonSize()[0], 0.0f);
}

TEST(TFTButtonListPart, ValuesOutsideTheGridOrTheRangeAreOnlyRecorded) {
    TGLScene scene;
    IGLElem* elem = scene.CreateButtonList(nullptr);
    IGLButtonList* list = elem->ButtonList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(scene.CreateLabel(nullptr)->ButtonList(), nullptr);
    list->SetGrid(4, 3);
    list->SetButtonText(12, "last");
    list->SetButtonText(0, "zero");
    list->SetButtonText(-1, "negative");
    list->SetButtonText(TGLSceneButtonList::kMaxButtons + 1, "far");
    auto* part = static_cast<const TGLSceneButtonList*>(scene.AsSceneElem(elem)->GetButtonList());
    EXPECT_EQ(part->GetButton(12).Text, "last");
    EXPECT_EQ(part->GetButton(0).Text, "");
    EXPECT_EQ(part->Calls().size(), 5u);
    // A smaller grid drops the values of the buttons it no longer holds.
    list->SetGrid(2, 2);
    list->SetGrid(4, 3);
    EXPECT_EQ(part->GetButton(12).Text, "");
    list->SetGrid(0x7FFFFFFF, 0x7FFFFFFF);
    EXPECT_EQ(part->GetColumns(), 0x7FFFFFFF);
}

} // namespace tftlistfadertests
