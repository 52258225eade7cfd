// Tests of the TFT scene model: element types and their parts, the release order of a tree, recorded calls and
// the change counter, palette and fonts, pictures through the decode cache, and values from projects that are
// out of range.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"
#include "Platform/Graphics.h"
#include "TestSupport/PictureSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace tftscenetests {

using namespace Vaqpxgl;
using Vaq::Signalslot::TSlot;

// Watches one element's destroy signal and writes the element's serial into a shared list when it fires.
struct TWatch {
    TWatch(IGLElem* elem, std::vector<uint64_t>* fired) : Serial(elem->GetSerial()), Fired(fired) {
        Slot = std::make_unique<TSlot<TWatch>>(this, &TWatch::OnDestroy, 0, 0, u"Watch");
        Slot->Connect(elem->GetDestroySignal());
    }
    void OnDestroy(uint32_t, uint32_t) {
        Fired->push_back(Serial);
        if (Action)
            Action();
    }
    uint64_t Serial;
    std::vector<uint64_t>* Fired;
    std::function<void()> Action;
    std::unique_ptr<TSlot<TWatch>> Slot;
};

TGLImageData Bytes(std::vector<uint8_t> bytes) {
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

TEST(TFTScene, EachTypeHasItsParts) {
    TGLScene scene;
    struct TCase {
        std::function<IGLElem*(IGLElem*)> Create;
        int32_t Kind;
        bool Flags, Background, Picture;
    } cases[] = {
        {[&](IGLElem* p) { return scene.CreateLabel(p); }, 1, true, false, false},
        {[&](IGLElem* p) { return scene.CreateButton(p); }, 2, true, true, false},
        {[&](IGLElem* p) { return scene.CreateUpDown(p); }, 14, false, true, false},
        {[&](IGLElem* p) { return scene.CreateDisplayButton(p); }, 21, false, true, false},
        {[&](IGLElem* p) { return scene.CreateButtonList(p); }, 24, false, true, false},
        {[&](IGLElem* p) { return scene.CreatePicture(p); }, 27, false, false, true},
        {[&](IGLElem* p) { return scene.CreateRectangle(p); }, 1000, false, false, false},
        {[&](IGLElem* p) { return scene.CreateText(p); }, 0x3E9, false, false, false},
        {[&](IGLElem* p) { return scene.CreateAuxOldStyle(p); }, 2001, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        IGLElem* elem = c.Create(nullptr);
        ASSERT_NE(elem, nullptr);
        TGLSceneElem* sceneElem = scene.AsSceneElem(elem);
        EXPECT_EQ(sceneElem->GetKind(), c.Kind);
        EXPECT_EQ(sceneElem->GetParent(), &scene.GetRoot());
        EXPECT_NE(elem->Colors(), nullptr);
        EXPECT_NE(elem->Text(), nullptr);
        EXPECT_NE(elem->Shape(), nullptr);
        EXPECT_EQ(elem->ColorTarget() != nullptr, c.Flags);
        EXPECT_EQ(elem->ColorEnabled() != nullptr, c.Flags);
        EXPECT_EQ(elem->BackgroundFlag() != nullptr, c.Background);
        EXPECT_EQ(elem->Picture() != nullptr, c.Picture);
    }
    // A child is in its parent's list, after its earlier siblings, with a later serial.
    IGLElem* parent = scene.CreateRectangle(nullptr);
    IGLElem* first = scene.CreateLabel(parent);
    IGLElem* second = scene.CreateText(parent);
    const auto& children = scene.AsSceneElem(parent)->GetChildren();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].get(), first);
    EXPECT_EQ(children[1].get(), second);
    EXPECT_LT(first->GetSerial(), second->GetSerial());
    EXPECT_EQ(scene.GetElemCount(), std::size(cases) + 3);

    // An element of another scene is no parent here.
    TGLScene other;
    EXPECT_EQ(scene.CreateLabel(other.GetRootElem()), nullptr);
}

TEST(TFTScene, ReleaseFiresEveryElementOnceChildrenFirst) {
    TGLScene scene;
    IGLElem* a = scene.CreateRectangle(nullptr);
    IGLElem* b = scene.CreateRectangle(a);
    IGLElem* c = scene.CreateRectangle(a);
    IGLElem* d = scene.CreateLabel(b);
    IGLElem* e = scene.CreateLabel(b);
    IGLElem* f = scene.CreateLabel(c);
    IGLElem* stays = scene.CreateLabel(nullptr);
    std::vector<uint64_t> fired;
    std::vector<std::unique_ptr<TWatch>> watches;
    for (IGLElem* elem : {a, b, c, d, e, f, stays})
        watches.push_back(std::make_unique<TWatch>(elem, &fired));
    const uint64_t changes = scene.GetChangeCount();

    a->Release();

    // d, e, b, f, c, a: the elements are gone, so the serials are those the watches read before.
    EXPECT_EQ(fired, (std::vector<uint64_t>{watches[3]->Serial, watches[4]->Serial, watches[1]->Serial,
                                            watches[5]->Serial, watches[2]->Serial, watches[0]->Serial}));
    EXPECT_EQ(scene.GetElemCount(), 1u);
    EXPECT_EQ(scene.GetRoot().GetChildren().size(), 1u);
    EXPECT_GT(scene.GetChangeCount(), changes);
    EXPECT_EQ(scene.GetReleaseCount(), 1u);
    // The watches' slots were disconnected as their signals ended.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(watches[i]->Slot->GetSignals().empty());

    // The root is never released.
    scene.GetRootElem()->Release();
    EXPECT_EQ(scene.GetElemCount(), 1u);
}

TEST(TFTScene, RecordsCallsInOrderAndCountsEveryChange) {
    TGLScene scene;
    IGLElem* elem = scene.CreateButton(nullptr);
    TGLSceneElem& rec = *scene.AsSceneElem(elem);
    const std::vector<std::function<void()>> sets = {
        [&] { elem->SetPosition(10.5f, 20); },
        [&] { elem->SetSize(30, 40); },
        [&] { elem->SetZ(-1); },
        [&] { elem->SetFontSize(13); },
        [&] { elem->SetAlignment(4); },
        [&] { elem->SetVisible(false); },
        [&] { elem->SetExtra(1); },
        [&] { elem->Colors()->Set(0xFF112233, 2); },
        [&] { elem->Colors()->Set(0xFF445566, 4); },
        [&] { elem->Text()->SetText("A\\B"); },
        [&] { elem->Text()->SetLayout(3); },
        [&] { elem->Shape()->Set(1.2f); },
        [&] { elem->ColorTarget()->Set(true); },
        [&] { elem->ColorEnabled()->Set(true); },
        [&] { elem->BackgroundFlag()->Set(true); },
        [&] { elem->Text()->SetText("A\\B"); }, // the same value again is a set too
    };
    for (size_t i = 0; i < sets.size(); ++i) {
        const uint64_t before = scene.GetChangeCount();
        sets[i]();
        EXPECT_GT(scene.GetChangeCount(), before) << i;
    }
    EXPECT_EQ(elem->GetLeft(), 10.5f);
    EXPECT_EQ(elem->GetTop(), 20.0f);
    EXPECT_EQ(elem->GetWidth(), 30.0f);
    EXPECT_EQ(elem->GetHeight(), 40.0f);
    EXPECT_EQ(rec.GetZ(), -1.0f);
    EXPECT_EQ(rec.GetFontSize(), 13);
    EXPECT_EQ(rec.GetAlignment(), 4);
    EXPECT_FALSE(rec.IsVisible());
    EXPECT_EQ(rec.GetExtra(), 1);
    EXPECT_EQ(rec.GetColors().Get(2), 0xFF112233u);
    EXPECT_EQ(rec.GetColors().Get(4), 0xFF445566u);
    EXPECT_EQ(rec.GetColors().Get(7), std::nullopt);
    EXPECT_EQ(rec.GetText().GetText(), "A\\B");
    EXPECT_EQ(rec.GetText().GetLayout(), 3);
    EXPECT_EQ(rec.GetShape().Get(), 1.2f);
    EXPECT_TRUE(rec.GetColorTarget()->Get());
    EXPECT_TRUE(rec.GetBackgroundFlag()->Get());

    // Role 0xFFFF sets every role.
    elem->Colors()->Set(0xFF000000, kGLColorAll);
    EXPECT_EQ(rec.GetColors().Get(2), 0xFF000000u);
    EXPECT_EQ(rec.GetColors().Get(7), 0xFF000000u);

    const auto& colorCalls = rec.GetColors().Calls();
    ASSERT_EQ(colorCalls.size(), 3u);
    EXPECT_EQ(colorCalls[0].Op, kGLOpColorsSet);
    EXPECT_EQ(colorCalls[0].Values[0], double(0xFF112233u));
    EXPECT_EQ(colorCalls[0].Values[1], 2.0);
    EXPECT_EQ(colorCalls[2].Values[1], double(kGLColorAll));
    const auto& textCalls = rec.GetText().Calls();
    ASSERT_EQ(textCalls.size(), 3u);
    EXPECT_EQ(textCalls[0].Op, kGLOpTextSetText);
    EXPECT_EQ(textCalls[0].Text, "A\\B");
    EXPECT_EQ(textCalls[1].Op, kGLOpTextSetLayout);
    EXPECT_EQ(textCalls[1].Values[0], 3.0);
    EXPECT_EQ(textCalls[2].Op, kGLOpTextSetText);

    // A part keeps only its latest calls.
    for (int i = 0; i < 1000; ++i)
        elem->Shape()->Set(float(i));
    EXPECT_EQ(rec.GetShape().Calls().size(), TGLCallRecord::kMaxCalls);
    EXPECT_EQ(rec.GetShape().Calls().back().Values[0], 999.0);
}

TEST(TFTScene, PaletteWaitsForApplyAndFontsGetHandles) {
    TGLScene scene;
    scene.SetPaletteColor(0xFF102030, 16);
    EXPECT_TRUE(scene.GetPalette().empty());
    scene.ApplyPalette();
    EXPECT_EQ(scene.GetPalette().at(16), 0xFF102030u);

    const uint8_t font[] = {1, 2, 3};
    EXPECT_EQ(scene.AddFont(font, sizeof font), 1u);
    EXPECT_EQ(scene.AddFont(font, sizeof font), 2u);
    EXPECT_EQ(scene.AddFont(font, 0), 0u);
    EXPECT_EQ(scene.AddFont(nullptr, 5), 0u);
    const uint64_t changes = scene.GetChangeCount();
    scene.RemoveFont(77);
    scene.RemoveFont(0);
    EXPECT_EQ(scene.GetChangeCount(), changes);
    scene.RemoveFont(1);
    EXPECT_EQ(scene.GetFonts().size(), 1u);
    EXPECT_EQ(*scene.GetFonts().at(2), std::vector<uint8_t>(font, font + 3));

    scene.SetViewScale(2, 3);
    scene.SetViewRange(0, 500, 0, 400);
    EXPECT_EQ(scene.GetViewScale(), (std::array<float, 2>{2, 3}));
    EXPECT_EQ(scene.GetViewRange(), (std::array<float, 4>{0, 500, 0, 400}));
}

TEST(TFTScene, PicturesDecodeOncePerContent) {
    TGLScene scene;
    const TGLImageData png = Bytes(picturesamples::EncodePng(2, 2));
    IGLElem* first = scene.CreatePicture(nullptr);
    IGLElem* second = scene.CreatePicture(nullptr);
    first->Picture()->SetImage(png);
    first->Picture()->SetImagePosition(5);
    second->Picture()->SetImage(png);
    // The same content in another block is found by its checksum and compared.
    first->Picture()->SetImage(Bytes(*png));
    EXPECT_EQ(scene.GetDecodeCount(), 1u);

    const TGLScenePicture& picture = *scene.AsSceneElem(first)->GetPicture();
    ASSERT_TRUE(picture.HasPicture());
    EXPECT_EQ(picture.GetImagePosition(), 5);
    const Platform::TBitmap& bitmap = *picture.GetBitmap();
    ASSERT_EQ(bitmap.Width(), 2);
    ASSERT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(bitmap.Pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(bitmap.Pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(bitmap.Pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_TRUE(second->Picture()->HasPicture());
    EXPECT_EQ(picture.Calls().back().Values[0], double(png->size()));

    // A different content with the same checksum would be another picture: equal bytes only count.
    std::vector<uint8_t> corrupt = *png;
    corrupt[corrupt.size() / 2] ^= 0xFF;
    for (const TGLImageData& bad : {Bytes({}), TGLImageData(), Bytes(corrupt), Bytes({1, 2, 3})}) {
        first->Picture()->SetImage(bad);
        EXPECT_FALSE(first->Picture()->HasPicture());
    }
    // Undecodable bytes are remembered too.
    const uint64_t decodes = scene.GetDecodeCount();
    second->Picture()->SetImage(Bytes(corrupt));
    EXPECT_FALSE(second->Picture()->HasPicture());
    EXPECT_EQ(scene.GetDecodeCount(), decodes);
}

TEST(TFTScene, ReleaseInsideADestroyHandler) {
    // A handler releases an element outside the dying tree, the dying element's ancestor, and the dying tree
    // itself; every element fires once and everything is freed.
    TGLScene scene;
    IGLElem* top = scene.CreateRectangle(nullptr);
    IGLElem* middle = scene.CreateRectangle(top);
    IGLElem* leaf = scene.CreateLabel(middle);
    IGLElem* other = scene.CreateRectangle(nullptr);
    IGLElem* otherChild = scene.CreateLabel(other);
    std::vector<uint64_t> fired;
    TWatch leafWatch(leaf, &fired), middleWatch(middle, &fired), topWatch(top, &fired), otherWatch(other, &fired),
        childWatch(otherChild, &fired);
    leafWatch.Action = [&] {
        other->Release();
        top->Release();
        middle->Release();
        leaf->Release();
        // Nothing is made below a dying element.
        EXPECT_EQ(scene.CreateLabel(middle), nullptr);
    };

    middle->Release();

    EXPECT_EQ(fired, (std::vector<uint64_t>{leafWatch.Serial, childWatch.Serial, otherWatch.Serial, middleWatch.Serial,
                                            topWatch.Serial}));
    EXPECT_EQ(scene.GetElemCount(), 0u);
    EXPECT_TRUE(scene.GetRoot().GetChildren().empty());
}

TEST(TFTScene, DestroyingTheSceneFiresEveryElement) {
    std::vector<uint64_t> fired;
    std::vector<std::unique_ptr<TWatch>> watches;
    {
        TGLScene scene;
        IGLElem* parent = scene.CreateRectangle(nullptr);
        watches.push_back(std::make_unique<TWatch>(scene.CreateLabel(parent), &fired));
        watches.push_back(std::make_unique<TWatch>(parent, &fired));
    }
    EXPECT_EQ(fired, (std::vector<uint64_t>{watches[0]->Serial, watches[1]->Serial}));
    for (const auto& watch : watches)
        EXPECT_TRUE(watch->Slot->GetSignals().empty());
}

TEST(TFTSceneBadInput, OutOfRangeValuesAreRecordedAsGiven) {
    TGLScene scene;
    IGLElem* elem = scene.CreateLabel(nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {nan, inf, -inf, 1e30f, -1e30f, -5.0f}) {
        elem->SetPosition(v, v);
        elem->SetSize(v, v);
        elem->SetZ(v);
        elem->Shape()->Set(v);
        if (std::isnan(v)) {
            EXPECT_TRUE(std::isnan(elem->GetLeft()) && std::isnan(elem->GetHeight()));
        } else {
            EXPECT_EQ(elem->GetLeft(), v);
            EXPECT_EQ(elem->GetHeight(), v);
        }
    }
    const std::string big(64 * 1024, 'x');
    elem->Text()->SetText(big);
    EXPECT_EQ(scene.AsSceneElem(elem)->GetText().GetText().size(), big.size());
    const std::string invalid = "\xFF\xC3(\xE2\x82";
    elem->Text()->SetText(invalid);
    EXPECT_EQ(scene.AsSceneElem(elem)->GetText().GetText(), invalid);
    elem->SetFontSize(-3);
    elem->SetFontSize(std::numeric_limits<int32_t>::max());
}

TEST(TFTSceneBadInput, CutAndOversizedPicturesGiveNone) {
    TGLScene scene;
    IGLElem* elem = scene.CreatePicture(nullptr);
    for (const auto& whole : {picturesamples::EncodePng(4, 4), picturesamples::EncodeJpeg(16, 16)}) {
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            elem->Picture()->SetImage(Bytes(std::vector<uint8_t>(whole.begin(), whole.begin() + cut)));
            EXPECT_FALSE(elem->Picture()->HasPicture()) << cut;
        }
        elem->Picture()->SetImage(Bytes(whole));
        EXPECT_TRUE(elem->Picture()->HasPicture());
    }
    elem->Picture()->SetImage(Bytes(picturesamples::PngClaiming(picturesamples::EncodePng(2, 2), 100000, 100000)));
    EXPECT_FALSE(elem->Picture()->HasPicture());
}

TEST(TFTSceneBadInput, DeepChainReleasesWithoutRecursion) {
    TGLScene scene;
    IGLElem* top = scene.CreateRectangle(nullptr);
    IGLElem* at = top;
    for (int i = 0; i < 200000; ++i)
        at = scene.CreateRectangle(at);
    std::vector<uint64_t> fired;
    TWatch deepest(at, &fired), first(top, &fired);
    top->Release();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired.front(), deepest.Serial);
    EXPECT_EQ(scene.GetElemCount(), 0u);
    // And a deep chain left to the scene's end.
    at = scene.GetRootElem();
    for (int i = 0; i < 100000; ++i)
        at = scene.CreateLabel(at);
}

} // namespace tftscenetests
