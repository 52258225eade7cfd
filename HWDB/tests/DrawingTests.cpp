// Tests of part views and paint commands: hashes, the import of DRAW elements, the move into the data set's store,
// streaming and the pictures of commands.
#include "HWDB/tests/HWDBTestSupport.h"
#include "TestSupport/PictureSamples.h"

#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Views/HWDrawing.h"
#include "Platform/XmlDocument.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/ObjectList.h"

#include <fstream>
#include <thread>

// This file's own names, apart from those of the other test files built with it.
namespace drawingtests {

using namespace hwdbtest;

namespace {

class TDrawingTest : public THWDBTest {
protected:
    void SetUp() override {
        THWDBTest::SetUp();
        root = AddSet(1);
        ASSERT_TRUE(db->SelectDataSet(1));
        part = AddPart(7, u"Desk");
        view = AddView(part, u"Front");
    }
    THWPartInfo* AddPart(int32_t type, const UnicodeString& name) {
        auto* p = dynamic_cast<THWPartInfo*>(root->GetParts()->Add(Bo_ns::InvalidIndex));
        p->SetID(uint32_t(type), Bo_ns::sidNotify);
        p->SetName(name);
        return p;
    }
    THWPartView* AddView(THWPartInfo* p, const UnicodeString& name) {
        auto* v = dynamic_cast<THWPartView*>(p->GetViews()->Add(Bo_ns::InvalidIndex));
        v->SetID(p->GetViews()->Size(), Bo_ns::sidNotify);
        v->SetPropValue(u"Name", name);
        return v;
    }
    // A command of the view read from the attributes of one DRAW element.
    THWPaintCmd* Draw(std::u16string_view attributes, THWPartView* into = nullptr) {
        Platform::TXmlDocument doc;
        EXPECT_TRUE(doc.LoadXml(UnicodeString(u"<DRAW ") + UnicodeString(attributes) + u"/>"));
        return (into != nullptr ? into : view)->ImportPaintCmd(doc.DocumentElement());
    }
    // The import messages that contain the text.
    size_t Messages(std::u16string_view text) {
        Bo_ns::TObjectsList list(nullptr, u"messages");
        db->GetMessages(&list);
        size_t n = 0;
        for (const auto& entry : list)
            if (UnicodeString(entry.name).find(text) != UnicodeString::npos)
                ++n;
        return n;
    }
    THWPaintCmd* Command(uint32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        auto* c = dynamic_cast<THWPaintCmd*>(view->GetOwnPaintCmds()->Add(Bo_ns::InvalidIndex));
        c->SetPropValue(u"Command", kind);
        c->SetPropValue(u"X1", x1);
        c->SetPropValue(u"Y1", y1);
        c->SetPropValue(u"X2", x2);
        c->SetPropValue(u"Y2", y2);
        return c;
    }
    std::vector<uint32_t> CmdList(THWPartView* v) {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < v->GetCmdList()->Size(); ++i)
            out.push_back((*v->GetCmdList())[i]);
        return out;
    }

    THWInfoRoot* root = nullptr;
    THWPartInfo* part = nullptr;
    THWPartView* view = nullptr;
};

} // namespace

TEST_F(TDrawingTest, IdentityHashesFollowTheKindsTexts) {
    struct {
        uint32_t kind;
        int32_t x1, y1, x2, y2;
        uint16_t unit, link;
        uint32_t expected;
    } cases[] = {
        {2, 0, 0, 100, 50, 0, 0, 0x17420066},
        {0, -5, 0, 10, 20, 3, 17, 0x688BB305},
        // Kind 1 prints the coordinates unsigned and leaves out the port: "C(1)_X1(4294967291)_...".
        {1, -5, 0, 10, 20, 3, 17, 0x35CF16A7},
    };
    for (const auto& c : cases) {
        THWPaintCmd* cmd = Command(c.kind, c.x1, c.y1, c.x2, c.y2);
        cmd->SetPropValue(u"UnitID", c.unit);
        cmd->SetPropValue(u"LinkID", c.link);
        EXPECT_EQ(cmd->CreateHash(), c.expected) << c.kind;
    }
    EXPECT_EQ(Command(20, 0, 0, 1, 1)->CreateHash(), 0u);
    EXPECT_EQ(LogCount(u"Failed to create hash for hw-paintcommand, type(ToolLine) is UNKNOWN!"), 1u);
    EXPECT_EQ(Command(150, 0, 0, 1, 1)->CreateHash(), 0u);
    EXPECT_EQ(LogCount(u"Failed to create hash for hw-paintcommand, type(UNKNOWN) is UNKNOWN!"), 1u);
    EXPECT_EQ(PaintCmdKindName(50), std::u16string_view(u"_NO_"));
    EXPECT_EQ(PaintCmdKindName(100), std::u16string_view(u"Metafile"));
}

TEST_F(TDrawingTest, ContentAndViewHashes) {
    THWPaintCmd* cmd = Command(2, 0, 0, 100, 50);
    EXPECT_EQ(cmd->GetContentHash(), 0x24C739B7u);
    cmd->SetID(1, Bo_ns::sidNotify);
    cmd->SetPropValue(u"Hash", cmd->CreateHash());
    view->SetPropValue(u"BBoxWidth", 100u);
    view->SetPropValue(u"BBoxHeight", 50u);
    EXPECT_EQ(view->UpdateHash(), 0xBCADE384u);
    EXPECT_EQ(view->GetPropValue<uint32_t>(u"Hash"), 0xBCADE384u);
    // Every field counts in the content hash, texts too.
    cmd->SetPropValue(u"Text", UnicodeString(u"x"));
    EXPECT_NE(cmd->GetContentHash(), 0x24C739B7u);
}

TEST_F(TDrawingTest, PortIDsAndOptionBitsShareTheirWords) {
    EXPECT_EQ(Draw(u"Type=\"2\" PortID=\"3.17\"")->GetPropValue<uint32_t>(u"PortInfo"), 0x00110003u);
    THWPaintCmd* single = Draw(u"Type=\"2\" PortID=\"5\"");
    EXPECT_EQ(single->GetPropValue<uint32_t>(u"PortInfo"), 5u);
    EXPECT_EQ(single->GetPropValue<uint32_t>(u"LinkID"), 0u);
    EXPECT_EQ(Draw(u"Type=\"2\" ViewID=\"2.1\"")->GetPropValue<uint32_t>(u"PortInfo"), 0x00010002u);
    EXPECT_EQ(Draw(u"Type=\"2\" PortID=\"1.2.3\"")->GetPropValue<uint32_t>(u"PortInfo"), 0u);
    THWPaintCmd* options = Draw(u"Type=\"2\" style=\"7\" LEDID=\"9\" facing=\"2\" embed=\"1\"");
    EXPECT_EQ(options->GetPropValue<uint32_t>(u"OptionsAll"), 0x80000000u | (2u << 29) | (9u << 8) | 7u);
    EXPECT_EQ(options->GetPropValue<uint32_t>(u"Facing"), 2u);
    // "PortType" and "RemoteElemType" name the same properties as declared.
    THWPaintCmd* texts = Draw(u"Type=\"2\" porttype=\"mic\" condition=\"a&gt;1\" text=\"Keep\"");
    EXPECT_EQ(texts->GetPropText(u"PortType", nullptr, u""), u"MIC");
    EXPECT_EQ(texts->GetPropText(u"Condition", nullptr, u""), u"A>1");
    EXPECT_EQ(texts->GetPropText(u"Text", nullptr, u""), u"Keep");
}

TEST_F(TDrawingTest, ImportReportsSizesAndKindsAndKeepsTheCommand) {
    THWPaintCmd* fine = Draw(u"Type=\"2\" X1=\"100000\" X2=\"-100000\"");
    EXPECT_EQ(Messages(u"Specified size is invalid"), 0u);
    EXPECT_EQ(fine->GetPropValue<uint32_t>(u"Hash"), fine->CreateHash());
    THWPaintCmd* wide = Draw(u"Type=\"2\" X1=\"100001\" Y2=\"-100001\"");
    EXPECT_EQ(wide->GetPropValue<int32_t>(u"X1"), 100001);
    EXPECT_EQ(wide->GetPropValue<int32_t>(u"Y2"), -100001);
    EXPECT_EQ(Messages(u"Specified size is invalid: Part: Desk view Front cmd 2 Value X1!"), 1u);
    EXPECT_EQ(Messages(u"Specified size is invalid: Part: Desk view Front cmd 2 Value Y2!"), 1u);
    Draw(u"Type=\"/\"");
    EXPECT_EQ(Messages(u"Unrecognized paint command: Part: Desk view Front cmd 3!"), 1u);
    THWPaintCmd* metafile = Draw(u"Type=\"100\" X2=\"10\" Y2=\"10\"");
    EXPECT_EQ(Messages(u"Paint command METAFILE requires file name in 'Text' attribute"), 1u);
    EXPECT_EQ(metafile->GetPropValue<uint32_t>(u"Hash"), 0u);
    EXPECT_EQ(view->GetOwnPaintCmds()->Size(), 4u);
    EXPECT_EQ(view->GetPaintCmd(4), metafile);
}

TEST_F(TDrawingTest, TheCommandAfter255TakesTheLowestFreeID) {
    for (uint32_t i = 1; i <= 255; ++i)
        ASSERT_EQ(Draw(u"Type=\"2\"")->GetID(), i);
    EXPECT_EQ(Draw(u"Type=\"2\"")->GetID(), 256u);
    view->GetOwnPaintCmds()->DeleteByID(7);
    view->GetOwnPaintCmds()->DeleteByID(256);
    EXPECT_EQ(Draw(u"Type=\"2\"")->GetID(), 7u);
}

TEST_F(TDrawingTest, EqualCommandsOfTwoViewsAreStoredOnce) {
    THWPartView* back = AddView(part, u"Back");
    for (THWPartView* v : {view, back}) {
        Draw(u"Type=\"2\" X2=\"100\" Y2=\"50\"", v);
        Draw(u"Type=\"3\" X2=\"10\" Y2=\"5\"", v);
    }
    Draw(u"Type=\"4\"", back);
    const uint32_t rect = dynamic_cast<THWPaintCmd*>(view->GetOwnPaintCmds()->GetByIndex(0))->GetContentHash();
    EXPECT_EQ(view->MovePaintCmdsToDataSet(), 2u);
    EXPECT_EQ(back->MovePaintCmdsToDataSet(), 3u);
    THWDBObjectVector* store = root->GetPaintCmds();
    EXPECT_EQ(store->Size(), 3u);
    EXPECT_EQ(CmdList(view)[0], rect);
    EXPECT_EQ(CmdList(back)[0], rect);
    EXPECT_EQ(CmdList(view)[1], CmdList(back)[1]);
    EXPECT_EQ(CmdList(back).size(), 3u);
    EXPECT_NE(store->GetByIDFast(rect), nullptr);
    EXPECT_EQ(store->GetByIndex(0)->GetID(), rect);
    // The views hold no commands of their own any more; a second move does nothing.
    EXPECT_EQ(view->GetOwnPaintCmds()->Size(), 0u);
    EXPECT_EQ(view->GetPaintCmd(1), nullptr);
    EXPECT_EQ(view->MovePaintCmdsToDataSet(), 0u);
    EXPECT_EQ(CmdList(view).size(), 2u);
}

// Views moved on several threads at once store an equal command once.
TEST_F(TDrawingTest, ParallelMovesStoreAnEqualCommandOnce) {
    vaqtest::TWatchdog watchdog;
    std::vector<THWPartView*> views{view};
    for (int i = 0; i < 15; ++i)
        views.push_back(AddView(part, u"V"));
    for (int round = 0; round < 20; ++round) {
        for (THWPartView* v : views)
            Draw(Platform::Format(u"Type=\"2\" X2=\"%d\"", round + 1), v);
        std::vector<std::thread> movers;
        for (THWPartView* v : views)
            movers.emplace_back([v] { v->MovePaintCmdsToDataSet(); });
        for (auto& t : movers)
            t.join();
        ASSERT_EQ(root->GetPaintCmds()->Size(), uint32_t(round + 1));
    }
}

TEST_F(TDrawingTest, AViewReadAfterTheMoveKeepsItsListAndHasNothingToMove) {
    Draw(u"Type=\"2\" X2=\"100\" Y2=\"50\"");
    Draw(u"Type=\"3\"");
    view->SetPropValue(u"ShowControls", 1u);
    view->SetPropValue(u"Scale", 1.5);
    view->UpdateHash();
    // Writing moves first (the filter's hook), so the stream holds the list only.
    THWPartView copy(nullptr);
    EXPECT_LT(RoundTrip(*view, copy), Bo_ns::bfrFirstError);
    EXPECT_EQ(copy.GetOwnPaintCmds()->Size(), 0u);
    EXPECT_EQ(CmdList(&copy), CmdList(view));
    EXPECT_EQ(CmdList(&copy).size(), 2u);
    EXPECT_EQ(copy.MovePaintCmdsToDataSet(), 0u);
    EXPECT_EQ(CmdList(&copy).size(), 2u);
    EXPECT_EQ(copy.GetPropValue<uint32_t>(u"Options"), 0x80000000u);
    EXPECT_EQ(copy.GetPropValue<double>(u"Scale"), 1.5);
    EXPECT_EQ(copy.GetPropValue<uint32_t>(u"Hash"), view->GetPropValue<uint32_t>(u"Hash"));
    EXPECT_EQ(copy.GetDisplayName(), u"Front");
    // A command streams its fixed properties.
    auto* stored = dynamic_cast<THWPaintCmd*>(root->GetPaintCmds()->GetByIndex(0));
    THWPaintCmd cmdCopy(nullptr);
    EXPECT_LT(RoundTrip(*stored, cmdCopy), Bo_ns::bfrFirstError);
    EXPECT_EQ(cmdCopy.GetContentHash(), stored->GetContentHash());
    EXPECT_EQ(cmdCopy.GetDisplayName(), u"PaintCmd");
}

TEST_F(TDrawingTest, ImageCommandsLoadTheirFileFromTheDefinitionsFolderOnly) {
    const std::string defs = folder + "/defs";
    std::filesystem::create_directories(defs + "/folder.png");
    root->GetMetafiles()->SetSourceFolder(UnicodeString::FromUtf8(defs));
    const auto png = picturesamples::EncodePng(40, 20);
    for (const std::string& path : {defs + "/knob.png", folder + "/outside.png"}) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    std::filesystem::create_symlink(folder + "/outside.png", defs + "/link.png");
    {
        std::ofstream big(defs + "/big.png", std::ios::binary);
        big.seekp(20 * 1024 * 1024);
        big.put(0);
    }
    THWPaintCmd* knob = Draw(u"Type=\"23\" X2=\"100\" Y2=\"50\" text=\"knob.png\"");
    EXPECT_EQ(knob->GetPropText(u"MFName", nullptr, u""), u"knob.png");
    EXPECT_NE(knob->GetPropValue<uint32_t>(u"Hash"), 0u);
    const UnicodeString absolute = UnicodeString::FromUtf8(folder + "/outside.png");
    for (const UnicodeString& name : {UnicodeString(u"../outside.png"), absolute, UnicodeString(u"link.png"),
                                      UnicodeString(u"folder.png"), UnicodeString(u"big.png")}) {
        THWPaintCmd* refused = Draw(UnicodeString(u"Type=\"100\" text=\"") + name + u"\"");
        EXPECT_EQ(Messages(Platform::Format(u"METAFILE not loaded: %s", name)), 1u) << name.ToUtf8();
        EXPECT_EQ(refused->GetPropValue<uint32_t>(u"Hash"), 0u);
        EXPECT_EQ(refused->GetPropText(u"MFName", nullptr, u""), u"");
    }
    Draw(u"Type=\"23\" text=\"missing.png\"");
    EXPECT_EQ(Messages(u"IMAGE not found: missing.png"), 1u);
    EXPECT_EQ(root->GetMetafiles()->Size(), 1u);

    // The picture of the command, shared and counted when cached.
    Platform::TBitmap target;
    target.SetSize(1, 1);
    THWPictureRef cached = knob->GetImage(&target.Canvas(), true, nullptr);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->Width(), 100);
    EXPECT_EQ(knob->GetImage(&target.Canvas(), true, nullptr), cached);
    EXPECT_EQ(knob->GetImageRefs(), 2);
    const Platform::TRect zoomed{0, 0, 50, 25};
    THWPictureRef own = knob->GetImage(&target.Canvas(), false, &zoomed);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, cached);
    EXPECT_NE(knob->GetImageLock(), nullptr);
    EXPECT_FALSE(knob->ReleaseImage());
    knob->ReleaseImageRef();
    EXPECT_FALSE(knob->ReleaseImage());
    knob->ReleaseImageRef();
    // The data set's store releases in its order and stops at a picture still in use.
    view->MovePaintCmdsToDataSet();
    auto* store = dynamic_cast<THWPaintCmdStore*>(root->GetPaintCmds());
    ASSERT_NE(store, nullptr);
    knob->AddImageRef();
    EXPECT_FALSE(store->ReleaseImages());
    knob->ReleaseImageRef();
    EXPECT_TRUE(store->ReleaseImages());
    EXPECT_TRUE(knob->ReleaseImage());
    EXPECT_TRUE(root->GetMetafiles()->ClearCachedImages());
}

TEST_F(TDrawingTest, OtherKindsHaveNoPictureButCountTheUse) {
    THWPaintCmd* rect = Draw(u"Type=\"2\"");
    EXPECT_EQ(rect->GetImage(nullptr, true, nullptr), nullptr);
    EXPECT_EQ(rect->GetImageRefs(), 1);
    EXPECT_TRUE(rect->ReleaseImage());
    EXPECT_EQ(rect->GetImageLock(), nullptr);
    // A metafile command without a size asks for no picture.
    THWPaintCmd* metafile = Command(100, 0, 0, 0, 0);
    EXPECT_EQ(metafile->GetImage(nullptr, false, nullptr), nullptr);
    EXPECT_EQ(view->GetPartInfo(), part);
    EXPECT_FALSE(view->IsSubpartHidden(1));
}

TEST_F(TDrawingTest, HiddenSubpartsComeFromTheViewsRelations) {
    Platform::TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(u"<RELATION key=\"Hidden_Subparts\" terms=\"2, 14\"/>"));
    view->AddKeyValue(doc.DocumentElement());
    EXPECT_TRUE(view->IsSubpartHidden(2));
    EXPECT_TRUE(view->IsSubpartHidden(14));
    EXPECT_FALSE(view->IsSubpartHidden(1));
    THWPartView copy(nullptr);
    EXPECT_LT(RoundTrip(*view, copy), Bo_ns::bfrFirstError);
    EXPECT_TRUE(copy.IsSubpartHidden(14));
}

// A data set written before the move stores each command once in its store; read back, the views
// find their commands through their lists.
TEST_F(TDrawingTest, ADataSetStoresItsCommandsOnceAndTheViewsTheirLists) {
    THWPartView* back = AddView(part, u"Back");
    for (THWPartView* v : {view, back}) {
        Draw(u"Type=\"2\" X2=\"100\" Y2=\"50\"", v);
        Draw(u"Type=\"11\" X1=\"4\" PortID=\"1.2\"", v);
    }
    THWInfoRoot copy(nullptr);
    EXPECT_LT(RoundTrip(*root, copy), Bo_ns::bfrFirstError);
    EXPECT_EQ(root->GetPaintCmds()->Size(), 2u);
    ASSERT_EQ(copy.GetPaintCmds()->Size(), 2u);
    auto* copiedPart = dynamic_cast<THWPartInfo*>(copy.GetPartInfo(7));
    ASSERT_NE(copiedPart, nullptr);
    ASSERT_EQ(copiedPart->GetViews()->Size(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        auto* v = dynamic_cast<THWPartView*>(copiedPart->GetViews()->GetByIndex(i));
        ASSERT_EQ(CmdList(v).size(), 2u);
        EXPECT_EQ(v->GetOwnPaintCmds()->Size(), 0u);
        for (uint32_t hash : CmdList(v)) {
            auto* cmd = dynamic_cast<THWPaintCmd*>(copy.GetPaintCmds()->GetByIDFast(hash));
            ASSERT_NE(cmd, nullptr);
            EXPECT_EQ(cmd->GetContentHash(), hash);
        }
    }
}

} // namespace drawingtests
