// Tests of colour codes, colour references and colour schemes in a project: the built-in table, the default schemes,
// master forwarding and export ids, identity hashes, the swatch, user codes in every scheme, the stream form, the
// upgrades of older data, the imports and the listing.
#include "PXRootTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQPXData/Base/NamedTypeDefs.h"
#include "VAQPXData/Global/ColorCode.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQUtil/VAQColors.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace colorschemetests {

namespace {

using namespace pxtest;

class ColorSchemes : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
        Root->SetPropValue(u"ProjectID", UnicodeString(u"P7"));
        List = dynamic_cast<TColorPalettes*>(Root->GetGlobalDataObject()->GetColorPalettes());
        ASSERT_NE(List, nullptr);
    }
    void TearDown() override {
        Root.reset();
        PXRootTest::TearDown();
    }
    TColorPalette& Scheme(uint32_t Index) { return *List->GetPaletteAt(Index); }
    TColorCode* Code(uint32_t Index, uint32_t ID) { return Scheme(Index).FindCode(ID); }

    std::unique_ptr<TPXProject> Root;
    TColorPalettes* List = nullptr;
};

// ---- the built-in table

TEST_F(ColorSchemes, KeyColoursOfTheTableAreTheConsoleColourTable) {
    const std::map<uint32_t, uint32_t> Expected = {
        {1, 0xFFFFD900}, {2, 0xFFFF3F3F}, {3, 0xFFFF8000}, {4, 0xFF00FF00},  {5, 0xFF3080FF},  {6, 0xFFC0C8D0},
        {7, 0xFF809191}, {8, 0xFF000000}, {9, 0xFF00FFFF}, {10, 0xFFFF0080}, {15, 0xFFFFFFFF},
    };
    for (const auto& [ID, Colour] : Expected) {
        const TBuiltInColor* Row = FindBuiltInColor(ID);
        ASSERT_NE(Row, nullptr) << ID;
        EXPECT_EQ(Row->Bright, Colour) << ID;
        EXPECT_EQ(Row->Dark, Colour) << ID;
        EXPECT_EQ(Vaqpaint_ns::GetPaletteColor(ID, 0), Colour) << ID;
    }
    EXPECT_EQ(BuiltInColors().size(), 32u);
    EXPECT_EQ(FindBuiltInColor(11), nullptr);
    EXPECT_EQ(FindBuiltInColor(37), nullptr);
}

// ---- default schemes

TEST_F(ColorSchemes, ANewProjectHasTheBrightAndTheDarkScheme) {
    ASSERT_EQ(List->Size(), 2u);
    EXPECT_EQ(Scheme(0).GetID(), 0u);
    EXPECT_NE(Scheme(1).GetID(), 0u);
    EXPECT_EQ(Scheme(0).GetOwnLabel().GetText(), u"VAQ Bright");
    EXPECT_EQ(Scheme(1).GetOwnLabel().GetText(), u"VAQ Dark");
    EXPECT_EQ(Scheme(0).GetPropText(u"ExportID", nullptr, u""), u"Color_Scheme_1");
    EXPECT_EQ(Scheme(1).GetPropText(u"ExportID", nullptr, u""), u"Color_Scheme_2");
    for (uint32_t Index : {0u, 1u}) {
        ASSERT_EQ(Scheme(Index).GetColors()->Size(), 32u);
        for (const TBuiltInColor& Row : BuiltInColors())
            EXPECT_EQ(Scheme(Index).GetColor(Row.ID), Index == 0 ? Row.Bright : Row.Dark) << Row.ID;
    }
    EXPECT_EQ(Code(0, 24)->GetPropValue<uint32_t>(u"Preferred"), 1u);
    EXPECT_EQ(Code(0, 16)->GetPropText(u"ExportID", nullptr, u""), u"TFTBackground");
    EXPECT_EQ(Code(1, 16)->GetPropText(u"FunctionTag", nullptr, u""), u"TFTBackground");
    EXPECT_EQ(Scheme(0).GetPaletteHash(), 0xFD7A2C2Bu);
    EXPECT_EQ(Scheme(1).GetPaletteHash(), 0xD6577FE8u);

    List->CreateDefaults();
    EXPECT_EQ(List->Size(), 2u);
    EXPECT_EQ(Scheme(1).GetColor(16), 0xFF1C212Du);
}

TEST_F(ColorSchemes, DumpListsEveryPosition) {
    const std::vector<UnicodeString> Lines = List->DumpPaletteLines();
    ASSERT_EQ(Lines.size(), 32u);
    EXPECT_EQ(Lines[0], u"#01 - Yellow - ID(1) - ID(1) - ");
    EXPECT_EQ(Lines[10], u"#11 - White - ID(15) - ID(15) - ");
    EXPECT_EQ(Lines[31], u"#32 - TFTR128Top - ID(36) - ID(36) - ");
}

// ---- codes

TEST_F(ColorSchemes, NonMasterCodesForwardNameTagAndPreferredToTheMaster) {
    TColorCode* Added = List->AddColorCode(0xFF123456);
    ASSERT_NE(Added, nullptr);
    ASSERT_EQ(Added->GetID(), 37u);
    TColorCode* Other = Code(1, 37);
    ASSERT_NE(Other, nullptr);
    EXPECT_EQ(Other->GetMasterColorCode(), Added);
    EXPECT_EQ(Other->GetRGB(), 0xFF123456u);

    Other->SetPropValue(u"Label", UnicodeString(u"Studio"));
    Other->SetPropValue(u"Preferred", uint32_t{5});
    Other->SetPropValue(u"FunctionTag", UnicodeString(u"Tag40"));
    EXPECT_EQ(Added->GetLabelObject()->GetText(), u"Studio");
    EXPECT_EQ(Added->GetPropValue<uint32_t>(u"options"), 1u);
    EXPECT_EQ(Added->GetPropText(u"ExportID", nullptr, u""), u"Tag40");
    EXPECT_EQ(Other->GetPropText(u"Label", nullptr, u""), u"Studio");
    EXPECT_EQ(Other->GetPropValue<uint32_t>(u"Preferred"), 1u);
    Other->SetPropValue(u"Preferred", uint32_t{0});
    EXPECT_EQ(Added->GetPropValue<uint32_t>(u"options"), 0u);

    // Without the master's code the forwarding answers false and the code's own label serves.
    Scheme(0).GetColors()->Delete(static_cast<IBlockObject*>(Added));
    EXPECT_EQ(Other->GetMasterColorCode(), nullptr);
    TVAQPropertyData Value;
    EXPECT_EQ(Other->SetPropValue(u"FunctionTag", UnicodeString(u"X")), Other->SetPropValue(u"Preferred", 1u));
    Other->SetPropValue(u"Label", UnicodeString(u"Own"));
    EXPECT_EQ(Other->GetOwnLabel().GetText(), u"Own");
}

TEST_F(ColorSchemes, FixedNamesAndColours) {
    ASSERT_NE(List->AddColorCode(0xFF000001), nullptr);
    ASSERT_NE(List->AddColorCode(0xFF000002), nullptr);
    ASSERT_NE(List->AddColorCode(0xFF000003), nullptr);
    ASSERT_NE(List->AddColorCode(0xFF000004), nullptr);
    struct TCase {
        uint32_t ID;
        bool FixColorMaster, FixColorOther, FixName;
    };
    for (const TCase& Case : {TCase{5, true, true, true}, TCase{20, true, false, true}, TCase{22, false, false, false},
                              TCase{40, false, false, false}, TCase{36, true, false, true}}) {
        EXPECT_EQ(Code(0, Case.ID)->GetPropValue<bool>(u"IsFixColor"), Case.FixColorMaster) << Case.ID;
        EXPECT_EQ(Code(1, Case.ID)->GetPropValue<bool>(u"IsFixColor"), Case.FixColorOther) << Case.ID;
        EXPECT_EQ(Code(1, Case.ID)->GetPropValue<bool>(u"IsFixName"), Case.FixName) << Case.ID;
    }
}

TEST_F(ColorSchemes, UserCodesGetTheProjectsExportID) {
    TColorCode* Added = List->AddColorCode(0xFF00FF00);
    ASSERT_NE(Added, nullptr);
    EXPECT_EQ(Added->GetPropText(u"ExportID", nullptr, u""), u"P7_Color_37");
    EXPECT_EQ(Code(0, 36)->GetPropText(u"ExportID", nullptr, u""), u"TFTR128Top");
    Added->SetPropValue(u"ExportID", UnicodeString());
    Code(0, 36)->SetPropValue(u"ExportID", UnicodeString());
    // Writing generates it again; a built-in code stays without.
    TBlockFilterVersion Version;
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, bffNoJobs, &Version);
    EXPECT_LT(Filter.Write(u"S", &Scheme(0)), bfrFirstError);
    EXPECT_EQ(Added->GetPropText(u"ExportID", nullptr, u""), u"P7_Color_37");
    EXPECT_EQ(Code(0, 36)->GetPropText(u"ExportID", nullptr, u""), u"");
}

TEST_F(ColorSchemes, IdentityHashes) {
    struct TCase {
        const char16_t* Text;
        uint32_t Hash;
    };
    for (const TCase& Case :
         {TCase{u"P7_Color_40", 0xD1567FA2}, TCase{u"Yellow", 0x16801B77}, TCase{u"White", 0x6860B8F2},
          TCase{u"Red", 0xFDEDA1CD}, TCase{u"TFTBackground", 0x40F0B39A}, TCase{u"Channel Color", 0x8EB81026}})
        EXPECT_EQ(TextIdentityHash(Case.Text), Case.Hash);
    EXPECT_EQ(Code(1, 1)->GetColorHash(), 0x16801B77u);

    TColorCode* Added = List->AddColorCode(0xFF000000);
    ASSERT_NE(Added, nullptr);
    Added->SetPropValue(u"ExportID", UnicodeString());
    EXPECT_EQ(Code(1, 37)->GetColorHash(), 0x295982B1u);
    Code(1, 37)->SetPropValue(u"RGBValue", 0xFFFFFFFFu);
    EXPECT_EQ(Code(1, 37)->GetColorHash(), 0x56EFF376u);
}

TEST_F(ColorSchemes, SwatchIsDrawnOnceAndOnEveryColourChange) {
    TColorCode* Red = Code(0, 2);
    Red->SetPropValue(u"RGBValue", 0xFF806040u);
    const uint32_t Draws = Red->GetSwatchDraws();
    Platform::TBitmap* Swatch = Red->GetColorBitmap();
    ASSERT_NE(Swatch, nullptr);
    EXPECT_EQ(Red->GetSwatchDraws(), Draws);
    EXPECT_EQ(Swatch->Width(), 16);
    EXPECT_EQ(Swatch->Height(), 16);
    const Platform::TColor Colour = Vaqpaint_ns::ARGBToColor(0xFF806040);
    auto Scaled = [Colour](float Percent) { return uint32_t(Vaqpaint_ns::ScaleColor(Colour, Percent)); };
    for (int I = 0; I < 16; ++I) {
        EXPECT_EQ(Swatch->Pixel(I, 0), 0xFF00FFu);
        EXPECT_EQ(Swatch->Pixel(0, I), 0xFF00FFu);
    }
    EXPECT_EQ(Swatch->Pixel(8, 8), Scaled(-10));
    for (auto [X, Y] : {std::pair{15, 8}, {8, 15}, {15, 15}})
        EXPECT_EQ(Swatch->Pixel(X, Y), Scaled(-30)) << X << "," << Y;
    for (auto [X, Y] : {std::pair{8, 1}, {1, 8}, {15, 1}, {1, 15}})
        EXPECT_EQ(Swatch->Pixel(X, Y), Scaled(20)) << X << "," << Y;

    Red->SetPropValue(u"Label", UnicodeString(u"Other"));
    EXPECT_EQ(Red->GetSwatchDraws(), Draws);
    Red->SetPropValue(u"RGBValue", 0xFF000000u);
    EXPECT_EQ(Red->GetSwatchDraws(), Draws + 1);
    EXPECT_EQ(Swatch->Pixel(8, 8), uint32_t(Vaqpaint_ns::ScaleColor(0, -10)));
}

// ---- user codes in every scheme

TEST_F(ColorSchemes, AddAndDeleteTouchEverySchemeAndStopAt26) {
    TColorCode* First = List->AddColorCode(0xFF010101);
    TColorCode* Second = List->AddColorCode(0xFF020202);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(First->GetID(), 37u);
    EXPECT_EQ(Second->GetID(), 38u);
    EXPECT_EQ(Scheme(1).GetColor(38), 0xFF020202u);
    EXPECT_EQ(Scheme(1).FindCode(38)->GetPropText(u"FunctionTag", nullptr, u""), u"P7_Color_38");

    List->DeleteColorCode(37);
    EXPECT_EQ(Code(0, 37), nullptr);
    EXPECT_EQ(Code(1, 37), nullptr);
    EXPECT_NE(Code(1, 38), nullptr);

    while (Scheme(0).FreeUserCodes() > 0)
        ASSERT_NE(List->AddColorCode(0xFF111111), nullptr);
    EXPECT_EQ(Scheme(0).CountUserCodes(), 26u);
    EXPECT_EQ(Scheme(1).CountUserCodes(), 26u);
    // A 27th code is refused everywhere: nothing is added, no scheme holds an element without ID.
    const uint32_t Sizes[] = {Scheme(0).GetColors()->Size(), Scheme(1).GetColors()->Size()};
    EXPECT_EQ(List->AddColorCode(0xFF222222), nullptr);
    EXPECT_EQ(Scheme(0).GetColors()->Size(), Sizes[0]);
    EXPECT_EQ(Scheme(1).GetColors()->Size(), Sizes[1]);
    EXPECT_EQ(Code(0, 0), nullptr);
}

TEST_F(ColorSchemes, SetAndGetColour) {
    vaqtest::TLogCapture Log(0x2005);
    EXPECT_FALSE(Scheme(1).SetColor(40, 0xFF000000));
    EXPECT_EQ(Scheme(1).GetColor(40), 0u);
    EXPECT_TRUE(Scheme(1).SetColor(24, 0xFF101010));
    EXPECT_EQ(Scheme(1).GetColor(24), 0xFF101010u);
    EXPECT_EQ(Scheme(0).GetColor(24), 0xFFB52423u);
    EXPECT_EQ(Log.With(u"SetColor Pal(").size(), 1u);
}

TEST_F(ColorSchemes, PaletteHashWithoutExportIDReadsCodesByID) {
    Scheme(0).SetPropValue(u"ExportID", UnicodeString());
    EXPECT_EQ(Scheme(0).GetPaletteHash(), 0x77DEFB01u);

    TColorPalette& Dark = Scheme(1);
    Dark.GetColors()->DeleteAll();
    ASSERT_NE(List->AddColorCode(0xFF0000FF), nullptr);
    ASSERT_NE(List->AddColorCode(0xFF00FF00), nullptr);
    Dark.SetPropValue(u"ExportID", UnicodeString());
    ASSERT_EQ(Dark.GetColors()->Size(), 2u);
    EXPECT_EQ(Dark.GetPaletteHash(), TextIdentityHash(u"RGB0(0)RGB1(0)"));
    EXPECT_EQ(Dark.GetPaletteHash(), 0x070FCB6Cu);
}

// ---- stream

std::vector<uint8_t> WriteObject(IBlockObject* Object, uint32_t Flags = 0) {
    TBlockFilterVersion Version;
    Platform::TMemoryStream Stream;
    TBinaryFilter32 Filter(&Stream, Flags | bffNoJobs, &Version);
    EXPECT_LT(Filter.Write(u"S", Object), bfrFirstError);
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    return std::vector<uint8_t>(Data, Data + Stream.Size());
}

int16_t ReadObject(IBlockObject* Object, const std::vector<uint8_t>& Bytes, uint32_t Flags = 0) {
    TBlockFilterVersion Version;
    Platform::TMemoryStream Stream;
    Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Stream.SetPosition(0);
    TBinaryFilter32 Filter(&Stream, Flags | bffNoJobs, &Version);
    return Filter.Read(u"S", Object, false);
}

TEST_F(ColorSchemes, ASchemeRoundTripsWithLabelsAndColours) {
    ASSERT_NE(List->AddColorCode(0xFF445566), nullptr);
    Code(0, 37)->SetPropValue(u"Label", UnicodeString(u"Mine"));
    Scheme(1).SetColor(37, 0xFF665544);
    const std::vector<uint8_t> Bytes = WriteObject(List);

    TPXProject Other(nullptr, 2, nullptr);
    auto* Copy = dynamic_cast<TColorPalettes*>(Other.GetGlobalDataObject()->GetColorPalettes());
    ASSERT_NE(Copy, nullptr);
    ASSERT_LT(ReadObject(Copy, Bytes), bfrFirstError);
    ASSERT_EQ(Copy->Size(), 2u);
    EXPECT_EQ(Copy->GetPaletteAt(1)->GetOwnLabel().GetText(), u"VAQ Dark");
    EXPECT_EQ(Copy->GetPaletteAt(0)->FindCode(37)->GetLabelObject()->GetText(), u"Mine");
    EXPECT_EQ(Copy->GetPaletteAt(1)->FindCode(37)->GetLabelObject()->GetText(), u"Mine");
    EXPECT_EQ(Copy->GetPaletteAt(1)->GetColor(37), 0xFF665544u);
    EXPECT_EQ(Copy->GetPaletteAt(0)->GetColor(37), 0xFF445566u);
    EXPECT_EQ(Copy->GetPaletteAt(0)->FindCode(37)->GetPropText(u"ExportID", nullptr, u""), u"P7_Color_37");

    // Values only: no colours.
    const std::vector<uint8_t> ValuesOnly = WriteObject(&Scheme(1), bffValuesOnly);
    EXPECT_LT(ValuesOnly.size(), WriteObject(&Scheme(1)).size() / 4);
}

// ---- references

class TRefHolder : public TPXObject {
public:
    explicit TRefHolder(IBlockObject* Parent) : TPXObject(Parent, 1, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Other", ttypUInt32)};
        AddProperties(Props, std::size(Props), FixedPropGroup);
    }
};

std::unique_ptr<TColorRef> MakeRef(IBlockObject* Parent, const char16_t* Value) {
    TVAQClassInfo Info(
        &ClassID_TColorRef,
        TVAQVarParam(TVAQPropertyData(static_cast<void*>(nullptr)), TVAQPropertyData(Value), TVAQPropertyData(u"")), 0);
    return std::make_unique<TColorRef>(Parent, Value != nullptr ? &Info : nullptr);
}

TEST_F(ColorSchemes, ReferenceDefaults) {
    TRefHolder Holder(nullptr);
    struct TCase {
        const char16_t* Value;
        uint8_t Byte;
    };
    for (const TCase& Case : {TCase{nullptr, 15}, TCase{u"", 15}, TCase{u"__color_idx:24", 24}, TCase{u"0x8F", 0x8F},
                              TCase{u"0x123", 0x23}, TCase{u"3+4", 7}}) {
        auto Ref = MakeRef(&Holder, Case.Value);
        EXPECT_EQ(Ref->GetByte(), Case.Byte) << int(Case.Byte);
    }
    auto Flash = MakeRef(&Holder, u"0x8F");
    EXPECT_EQ(Flash->GetColorID(), 15u);
    EXPECT_TRUE(Flash->GetFlash());
    EXPECT_EQ(Flash->GetPropValue<uint32_t>(u"__color_idx"), 15u);
    EXPECT_TRUE(Flash->GetPropValue<bool>(u"flash"));
    EXPECT_EQ(Flash->GetColorParent(), &Holder);
}

TEST_F(ColorSchemes, ReferenceStreamCloneAndSearch) {
    TRefHolder Holder(nullptr);
    auto Ref = MakeRef(&Holder, u"0x98");
    const std::vector<uint8_t> Bytes = WriteObject(Ref.get());
    auto Back = MakeRef(&Holder, nullptr);
    ASSERT_LT(ReadObject(Back.get(), Bytes), bfrFirstError);
    EXPECT_EQ(Back->GetByte(), 0x98);
    EXPECT_EQ(Back->GetPropValue<uint32_t>(u"__color_idx"), 0x18u);

    std::unique_ptr<IVAQClass> Clone(Ref->Clone());
    auto* Copy = dynamic_cast<TColorRef*>(Clone.get());
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->GetByte(), 0x98);

    TObjectsList Names;
    Ref->ListSearchProps(Names);
    ASSERT_EQ(Names.size(), 2u);
    EXPECT_EQ(Names[0].GetName(), u"__Color_idx");
}

TEST_F(ColorSchemes, BadReferenceTexts) {
    TRefHolder Holder(nullptr);
    const std::u16string Big(1 << 20, u'9');
    for (const char16_t* Text : {u":", u"a:b:c", u"__color_idx:999", u"$CONTEXT.Other:5", Big.c_str()}) {
        auto Ref = MakeRef(&Holder, Text);
        EXPECT_LE(Ref->GetColorID(), 127u);
    }
    EXPECT_EQ(Holder.GetPropValue<uint32_t>(u"Other"), 0u);
}

// ---- upgrades

TEST_F(ColorSchemes, OldUserCodesMoveAboveTheTFTCodes) {
    for (uint32_t Index : {0u, 1u}) {
        TPXObjectVec* Colors = Scheme(Index).GetColors();
        for (uint32_t ID = 32; ID <= 36; ++ID)
            Colors->Delete(static_cast<IBlockObject*>(Scheme(Index).FindCode(ID)));
        for (uint32_t ID : {32u, 33u}) {
            auto* Old = new TColorCode(Colors);
            Colors->InsertElem(InvalidIndex, Old, false);
            Old->SetID(ID, sidQuiet);
            Old->SetPropValue(u"RGBValue", 0xFF000000u + ID);
        }
    }
    for (uint32_t Index : {0u, 1u})
        Scheme(Index).UpgradeUserColorIDs();
    for (uint32_t Index : {0u, 1u}) {
        EXPECT_EQ(Scheme(Index).GetColor(38), 0xFF000020u) << Index;
        EXPECT_EQ(Scheme(Index).GetColor(39), 0xFF000021u) << Index;
    }
    for (uint32_t ID = 32; ID <= 36; ++ID)
        EXPECT_EQ(Code(0, ID)->GetPropText(u"ExportID", nullptr, u""), FindBuiltInColor(ID)->ExportID);
    EXPECT_EQ(Code(0, 38)->GetPropText(u"ExportID", nullptr, u""), u"P7_Color_38");
}

// A scheme read from older data registers its upgrades with the project; deleted before they run, it
// takes them back, so the after-load pass never reaches it. Going with the project, it asks nothing.
TEST_F(ColorSchemes, ASchemeThatGoesBeforeItsUpgradesTakesThemBack) {
    Platform::TMemoryStream Stream;
    {
        TBlockFilterVersion Old(0x08000000, 0, 0, 0);
        TBinaryFilter32 Filter(&Stream, bffNoJobs, &Old);
        ASSERT_LT(Filter.Write(u"S", &Scheme(1)), bfrFirstError);
    }
    const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
    const std::vector<uint8_t> Bytes(Data, Data + Stream.Size());
    const size_t Before = Root->CountAfterLoadProcs();
    for (bool DeleteFirst : {true, false}) {
        IBlockObject* Added = List->Add(InvalidIndex);
        ASSERT_NE(Added, nullptr);
        ASSERT_LT(ReadObject(Added, Bytes), bfrFirstError);
        ASSERT_EQ(Root->CountAfterLoadProcs(), Before + 2);
        if (DeleteFirst) {
            List->Delete(Added);
            EXPECT_EQ(Root->CountAfterLoadProcs(), Before);
            Root->RunAfterLoadProcs(0xFFFFFFFF);
        }
    }
    // The last scheme's upgrades are still pending: the project goes with them.
    Root.reset();
}

TEST_F(ColorSchemes, ChannelColourFollowsTheSchemePosition) {
    IBlockObject* Third = List->Add(InvalidIndex);
    ASSERT_NE(Third, nullptr);
    for (uint32_t Index = 0; Index < 3; ++Index) {
        Code(Index, 22)->SetPropValue(u"RGBValue", 0xFF123123u);
        Scheme(Index).UpgradeChannelColor();
    }
    EXPECT_EQ(Scheme(0).GetColor(22), 0xFFFFFFFFu);
    EXPECT_EQ(Scheme(1).GetColor(22), 0xFF808080u);
    EXPECT_EQ(Scheme(2).GetColor(22), 0xFFFFFFFFu);
    EXPECT_EQ(Code(0, 22)->GetPropText(u"ExportID", nullptr, u""), u"Channel Color");
}

// ---- imports

// An import control that answers resolutions from a table and records the results.
class TRecordingControl : public ITFTImportControl {
public:
    int32_t GetMode() override { return Mode; }
    void SetElem(int32_t, IPXObject*) override {}
    bool GetResolution(int32_t Kind, IPXObject*, int32_t& Resolution) override {
        auto It = Answers.find(Kind);
        if (It != Answers.end())
            Resolution = It->second;
        return true;
    }
    void SetResult(int32_t Kind, IPXObject* Element, int32_t Resolution, IPXObject* Target) override {
        Results.push_back({Kind, Element, Resolution, Target});
    }
    struct TResult {
        int32_t Kind;
        IPXObject* Element;
        int32_t Resolution;
        IPXObject* Target;
    };
    int32_t Mode = 1;
    std::map<int32_t, int32_t> Answers;
    std::vector<TResult> Results;
};

TEST_F(ColorSchemes, ImportMatchesCodesByIdentityAndAddsTheRest) {
    TPXProject Source(nullptr, 2, nullptr);
    auto* From = dynamic_cast<TColorPalettes*>(Source.GetGlobalDataObject()->GetColorPalettes());
    ASSERT_NE(From, nullptr);
    TColorCode* Extra = From->AddColorCode(0xFF0A0B0C);
    ASSERT_NE(Extra, nullptr);
    Extra->SetPropValue(u"Label", UnicodeString(u"Extra"));
    Extra->SetPropValue(u"FunctionTag", UnicodeString(u"EXTRA_TAG"));
    From->GetPaletteAt(0)->SetColor(24, 0xFF0000AA);

    for (int32_t Mode : {0, 1}) {
        TRecordingControl Control;
        Control.Mode = Mode;
        Control.Answers = {{ImportKindColorScheme, ImportByHash}};
        Passes.Calls.clear();
        EXPECT_EQ(List->ImportPalettes(From, &Control), 1);
        ASSERT_EQ(Control.Results.size(), 2u * 33u + 2u);
        const auto& Code24 = Control.Results[19];
        EXPECT_EQ(Code24.Resolution, ImportByHash);
        EXPECT_EQ(Code24.Target, static_cast<IPXObject*>(Code(0, 24)));
        const auto& Added = Control.Results[32];
        EXPECT_EQ(Added.Element, static_cast<IPXObject*>(Extra));
        EXPECT_EQ(Added.Resolution, ImportAdd);
        EXPECT_EQ(Added.Target == nullptr, Mode == 0);
        EXPECT_EQ(Control.Results[33].Kind, ImportKindColorScheme);
        auto* Matched = dynamic_cast<TColorPalette*>(Control.Results[33].Target);
        ASSERT_NE(Matched, nullptr);
        EXPECT_EQ(Matched->GetOwnLabel().GetText(), u"VAQ Bright");
        EXPECT_EQ(Matched, &Scheme(0));
        EXPECT_EQ(Passes.Calls.back(), u"references Palettes");
    }
    EXPECT_EQ(Scheme(0).GetColor(24), 0xFF0000AAu);
    TColorCode* Taken = nullptr;
    for (uint32_t ID = 37; ID <= 40 && Taken == nullptr; ++ID)
        if (TColorCode* Candidate = Code(0, ID);
            Candidate != nullptr && Candidate->GetPropText(u"ExportID", nullptr, u"") == u"EXTRA_TAG")
            Taken = Candidate;
    ASSERT_NE(Taken, nullptr);
    EXPECT_EQ(Taken->GetLabelObject()->GetText(), u"Extra");
    EXPECT_EQ(Taken->GetRGB(), 0xFF0A0B0Cu);
}

TEST_F(ColorSchemes, ImportFallbacks) {
    TPXProject Source(nullptr, 2, nullptr);
    auto* From = dynamic_cast<TColorPalettes*>(Source.GetGlobalDataObject()->GetColorPalettes());
    ASSERT_NE(From, nullptr);
    ASSERT_NE(From->AddColorCode(0xFF0A0B0C), nullptr);
    // By ID: code 37 is missing here; scheme 1 exists.
    TRecordingControl ByID;
    ByID.Answers = {{ImportKindColorScheme, ImportByID}, {ImportKindColorCode, ImportByID}};
    List->ImportPalettes(From, &ByID);
    ASSERT_EQ(ByID.Results.size(), 2u);
    EXPECT_EQ(ByID.Results[1].Target, static_cast<IPXObject*>(&Scheme(1)));

    TRecordingControl Codes;
    Codes.Answers = {{ImportKindColorCode, ImportByID}};
    Scheme(1).ImportColors(From->GetPaletteAt(1), &Codes);
    ASSERT_EQ(Codes.Results.size(), 33u);
    EXPECT_EQ(Codes.Results[0].Resolution, ImportByID);
    EXPECT_EQ(Codes.Results[32].Resolution, ImportAdd);
    EXPECT_EQ(Codes.Results[32].Target, nullptr);

    // A full scheme: matched codes give 0, additions give 0.
    while (Scheme(0).FreeUserCodes() > 0)
        ASSERT_NE(List->AddColorCode(0xFF111111), nullptr);
    TRecordingControl Full;
    Scheme(0).ImportColors(From->GetPaletteAt(0), &Full);
    ASSERT_EQ(Full.Results.size(), 33u);
    for (const auto& Result : Full.Results)
        EXPECT_EQ(Result.Resolution, ImportSkip);
}

// ---- bad input

TEST_F(ColorSchemes, ReadingOddSchemesKeepsIDsInRange) {
    TColorPalette& Dark = Scheme(1);
    TPXObjectVec* Colors = Dark.GetColors();
    for (uint32_t ID : {0u, 11u, 64u, 127u, 64u, 5u}) {
        auto* Odd = new TColorCode(Colors);
        Colors->InsertElem(InvalidIndex, Odd, false);
        Odd->SetID(ID, sidQuiet);
    }
    const std::vector<uint8_t> Bytes = WriteObject(&Dark);
    ASSERT_LT(ReadObject(&Dark, Bytes), bfrFirstError);
    EXPECT_FALSE(Dark.GetNextFreeColorCode(FirstUserColorID, LastUserColorID, *std::make_unique<bool>().get()) > 63);
    bool Valid = true;
    EXPECT_LE(Dark.GetNextFreeColorCode(FirstUserColorID, LastUserColorID, Valid), 63u);
    EXPECT_NE(List->AddColorCode(0xFF000000), nullptr);
    EXPECT_NO_THROW(List->DumpPaletteLines());
    EXPECT_NO_THROW(Dark.FillDefaultColors(-1, true));
}

} // namespace

} // namespace colorschemetests
