// The TFT configuration control over a page of a real project: the preview palette the project's global data names
// colours the page.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTDrawerProject.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTConfigCtrl.h"
#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQColors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ctrltest;

class TFTConfigProjectTest : public ControllerTest {};

// The code numbers whose colours differ between the two palettes.
std::vector<uint32_t> DifferingCodes(const std::vector<Vaqpxgl::TTFTPaletteCode>& A,
                                     const std::vector<Vaqpxgl::TTFTPaletteCode>& B) {
    std::vector<uint32_t> Numbers;
    for (const auto& Each : A)
        for (const auto& Other : B)
            if (Each.Number == Other.Number && Each.RGB != Other.RGB &&
                Each.Number < Vaqpxgl::TTFTControlColors::kPaletteSize)
                Numbers.push_back(Each.Number);
    return Numbers;
}

TEST_F(TFTConfigProjectTest, TheNamedPreviewPaletteColoursThePage) {
    auto* Scheme = dynamic_cast<ITFTScheme*>(Console->GetTFTSchemeObject());
    ASSERT_NE(Scheme, nullptr);
    Bo_ns::IBOBaseVector* Views = Scheme->GetViews();
    ASSERT_TRUE(Views != nullptr && Views->Size() > 0);
    auto* View = dynamic_cast<ITFTView*>(Views->GetByIndex(0));
    ASSERT_NE(View, nullptr);

    IPXObject* Global = Root()->GetGlobalData();
    auto* Palettes = dynamic_cast<Bo_ns::IBOBaseVector*>(dynamic_cast<IGlobalData*>(Global)->GetColorPalettes());
    ASSERT_TRUE(Palettes != nullptr && Palettes->Size() == 2);
    IPXObject* Named = Global->GetReferencedObject(u"TFTPreviewPalette");
    ASSERT_EQ(Named, dynamic_cast<IPXObject*>(Palettes->GetByIndex(1))) << "the new project names its second palette";
    const auto First = Vaqpxgl::ReadPaletteCodes(dynamic_cast<IPXObject*>(Palettes->GetByIndex(0)));
    const auto Second = Vaqpxgl::ReadPaletteCodes(Named);
    const std::vector<uint32_t> Differing = DifferingCodes(First, Second);
    ASSERT_FALSE(Differing.empty()) << "the two palettes must differ somewhere for this test to tell them apart";

    auto ColourOf = [](const std::vector<Vaqpxgl::TTFTPaletteCode>& Codes, uint32_t Number) {
        for (const auto& Each : Codes)
            if (Each.Number == Number)
                return Vaqpaint_ns::ARGBToColor(Each.RGB);
        return Platform::TColor{};
    };
    Pxd_ns::TTFTConfigCtrl Control;
    Control.SetTFTView(View);
    for (uint32_t Number : Differing)
        EXPECT_EQ(Control.GetDrawSettings().Palette[Number], ColourOf(Second, Number)) << "code " << Number;

    // The reference set to 0 (the first palette, or none): the first palette's colours.
    Global->AsPropertyManager()->SetPropValue(u"TFTPreviewPalette", 0u);
    IPXObject* Now = Global->GetReferencedObject(u"TFTPreviewPalette");
    ASSERT_TRUE(Now == nullptr || Now == dynamic_cast<IPXObject*>(Palettes->GetByIndex(0)));
    Control.SetTFTView(nullptr);
    Control.SetTFTView(View);
    for (uint32_t Number : Differing)
        EXPECT_EQ(Control.GetDrawSettings().Palette[Number], ColourOf(First, Number)) << "code " << Number;
    Control.SetTFTView(nullptr);
}

} // namespace
