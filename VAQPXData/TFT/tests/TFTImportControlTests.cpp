// Tests of the decision table of a TFT view transfer: keys, registration and erasure, results, counts, the log lines,
// and the palettes', fonts' and file manager's views of the same entries.
#include "TestSupport/LogCapture.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/TFT/TFTImportControl.h"

#include <gtest/gtest.h>

namespace tftimportcontroltests {

namespace {

using namespace Pxd_ns;

TEST(TFTImportControl, KeysCutIdsAndTypesToSixteenBits) {
    EXPECT_EQ(TFTElemKey(3, 0x2005 & ~0x2000u), 0x00030005u);
    EXPECT_EQ(TFTElemKey(0x10007, 0x12345), 0x00072345u);
    TTFTImportExportControl Control;
    EXPECT_TRUE(Control.SetElem(tftrFile, 0x10005, tftpMerge));
    uint32_t State = 0;
    ASSERT_TRUE(Control.GetElem(tftrFile, 0x5, State)); // the same entry
    EXPECT_EQ(State, tftpMerge);
    EXPECT_FALSE(Control.GetElem(tftrColor, 0x5, State));
}

TEST(TFTImportControl, SetElemInsertsErasesAndOverwritesOnlyTheState) {
    vaqtest::TLogCapture Log(0x2005);
    TTFTImportExportControl Control;
    TPXObject Made(nullptr, 9, false, 0);
    // State 0 on an unknown key still inserts a None entry.
    EXPECT_TRUE(Control.SetElem(tftrView, 1, tftpNone));
    EXPECT_EQ(Control.CountElems(tftrView, tftpNone), 1u);
    EXPECT_TRUE(Control.SetElem(tftrView, 2, tftpImport));
    ASSERT_TRUE(Control.SetResult(tftrView, 2, tftpImport, &Made));
    // Another state on a known key: only the state changes, the object stays, nothing is logged.
    EXPECT_FALSE(Control.SetElem(tftrView, 2, tftpKeep));
    uint32_t State = 0;
    IPXObject* Object = nullptr;
    ASSERT_TRUE(Control.GetResult(tftrView, 2, State, Object));
    EXPECT_EQ(State, tftpKeep);
    EXPECT_EQ(Object, &Made);
    // State 0 on a known key erases it.
    EXPECT_TRUE(Control.SetElem(tftrView, 2, tftpNone));
    EXPECT_FALSE(Control.GetResult(tftrView, 2, State, Object));
    // Results of unknown keys are refused and register nothing.
    EXPECT_FALSE(Control.SetResult(tftrFont, 4, tftpImport, nullptr));
    EXPECT_FALSE(Control.GetElem(tftrFont, 4, State));

    EXPECT_EQ(Log.With(u"TFTImport::SetElem/Insert ANALYSE Elem RefType(TFTView) RefID(1) processed(None)").size(), 1u);
    EXPECT_EQ(Log.With(u"TFTImport::SetElem/Insert ANALYSE Elem RefType(TFTView) RefID(2) processed(Import)").size(),
              1u);
    EXPECT_EQ(Log.With(u"TFTImport::SetElem/Erase ANALYSE Elem RefType(TFTView) RefID(2) processed(None)").size(), 1u);
    EXPECT_EQ(Log.With(u"processed(Keep)").size(), 0u);
    EXPECT_EQ(
        Log.With(u"TFTImport::SetResult ANALYSE Elem RefType(TFTView) RefID(2) processed(Import) NewRefID(9)").size(),
        1u);
    EXPECT_EQ(
        Log.With(u"TFTImport::SetResult ANALYSE Elem RefType(Font) RefID(4) processed(Import) NewRefID(none)").size(),
        1u);
}

TEST(TFTImportControl, CountsOnlyTheStateOfTheType) {
    TTFTImportExportControl Control;
    Control.SetElem(tftrView, 1, tftpImport);
    Control.SetElem(tftrView, 2, tftpImport);
    Control.SetElem(tftrView, 3, tftpKeep);
    Control.SetElem(tftrViewType, 1, tftpImport);
    Control.SetElem(tftrViewType, 255, tftpKeep);
    EXPECT_EQ(Control.CountElems(tftrView, tftpImport), 2u);
    EXPECT_EQ(Control.CountElems(tftrView, tftpMerge), 0u);
    EXPECT_EQ(Control.CountElems(tftrViewType, tftpImport), 1u);
    EXPECT_EQ(Control.CountElems(tftrViewType, tftpKeep), 1u);
}

TEST(TFTImportControl, ImportersViewsReadAndWriteTheSameEntries) {
    TTFTImportExportControl Control;
    TPXObject Code(nullptr, 7, false, 0), Palette(nullptr, 3, false, 0), Target(nullptr, 12, false, 0);
    ITFTImportControl& Palettes = Control.AsPaletteDecisions();
    IImportMapping& Fonts = Control.AsFontDecisions();
    // The palettes register the colour codes they meet as merged, keeping a state given before.
    Palettes.SetElem(tftrColor, &Code);
    Control.SetElem(tftrPalette, 3, tftpKeep);
    Palettes.SetElem(tftrPalette, &Palette);
    int32_t Resolution = -1;
    ASSERT_TRUE(Palettes.GetResolution(tftrColor, &Code, Resolution));
    EXPECT_EQ(Resolution, static_cast<int32_t>(tftpMerge));
    ASSERT_TRUE(Palettes.GetResolution(tftrPalette, &Palette, Resolution));
    EXPECT_EQ(Resolution, static_cast<int32_t>(tftpKeep));
    Palettes.SetResult(tftrColor, &Code, tftpMerge, &Target);
    uint32_t State = 0;
    IPXObject* Object = nullptr;
    ASSERT_TRUE(Control.GetResult(tftrColor, 7, State, Object));
    EXPECT_EQ(Object, &Target);

    // None and Export are left out; unregistered fonts too.
    Control.SetElem(tftrFont, 4, tftpMerge);
    Control.SetElem(tftrFont, 5, tftpExport);
    EXPECT_TRUE(Fonts.Query(tftrFont, 4, Resolution));
    EXPECT_FALSE(Fonts.Query(tftrFont, 5, Resolution));
    EXPECT_FALSE(Fonts.Query(tftrFont, 6, Resolution));
    Fonts.Result(tftrFont, 4, tftpMerge, &Target);
    ASSERT_TRUE(Control.GetResult(tftrFont, 4, State, Object));
    EXPECT_EQ(Object, &Target);

    // All views tell the passes apart by the table's mode.
    EXPECT_EQ(Palettes.GetMode(), 0);
    EXPECT_EQ(Fonts.Mode(), 0);
    Control.SetMode(1);
    EXPECT_EQ(Palettes.GetMode(), 1);
    EXPECT_EQ(Fonts.Mode(), 1);
    EXPECT_EQ(Control.AsFileDecisions().GetMode(), 1);
}

} // namespace

} // namespace tftimportcontroltests
