// Test support of the unit painter's tests: a sandboxed hardware database with one part (a key, a display, an encoder
// and a front view of drawing records) imported from XML, the paint log captured, and access to its records.
#pragma once

#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"

#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWDisplay.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Views/HWDrawing.h"
#include "Platform/XmlDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace paintertest {

// The part's drawing records, in the order of the view.
inline const char* const FrontView = R"(
    <DRAW Type="2" X1="10" Y1="20" X2="30" Y2="40" pcolor="0xFF112233" bcolor="0xFF445566" PortID="3" text="Box"/>
    <DRAW Type="11" X1="5" Y1="6"/>
    <DRAW Type="3" X1="1" Y1="2" X2="3" Y2="4"/>
    <DRAW Type="18" X1="7" Y1="8" X2="50" Y2="90"/>
)";

// The data core started, the paint category's log captured (with the database's), and a database of its own.
class TPainterHWTest : public vaqtest::THWDataCoreTest {
protected:
    void SetUp() override {
        THWDataCoreTest::SetUp();
        log = std::make_unique<vaqtest::TLogCapture>(0x3506);
        hw = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_NE(hw->Database(), nullptr);
    }
    void TearDown() override {
        hw.reset();
        log.reset();
        THWDataCoreTest::TearDown();
    }

    // Imports part 5 with the records given (the function block's and the view's), plus further files.
    ::testing::AssertionResult ImportPart(const std::string& blockRecords, const std::string& viewRecords,
                                          vaqtest::THWDefinitions more = {}) {
        more["master.xml"] = "<HARDWARE><INFO Version=\"0x08010000\"/><include>defines.xml</include>"
                             "<include>parts.xml</include></HARDWARE>";
        more["defines.xml"] = Defines();
        more["parts.xml"] = "<PARTLIST><PART typeid=\"5\" name=\"P\"><PARTMODE ID=\"0\" NAME=\"M\" "
                            "ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"F\">" +
                            blockRecords + "</FUNCTIONBLOCK><VIEW ID=\"1\" NAME=\"Front\" boundingbox=\"240;300\">" +
                            viewRecords + "</VIEW></PART></PARTLIST>";
        definitions = hw->WriteDefinitions(more);
        return hw->ImportFolder(definitions);
    }

    // An Image record of the view read from its DRAW element, its picture file taken from the definitions folder
    // (the import takes none from there); it joins the data set's store of drawing records.
    Hwinfo_ns::THWPaintCmd* ImportImage(const UnicodeString& element) {
        hw->DataSet()->GetMetafiles()->SetSourceFolder(UnicodeString::FromUtf8(definitions));
        auto* view = dynamic_cast<Hwinfo_ns::THWPartView*>(Part()->GetViews()->GetByIndex(0));
        Platform::TXmlDocument doc;
        if (view == nullptr || !doc.LoadXml(element))
            return nullptr;
        const uint32_t id = view->ImportPaintCmd(doc.DocumentElement())->GetContentHash();
        view->MovePaintCmdsToDataSet();
        return dynamic_cast<Hwinfo_ns::THWPaintCmd*>(hw->DataSet()->GetPaintCmds()->GetByIDFast(id));
    }

    // The values the records use, in their namespaces.
    static std::string Defines() {
        std::string text = "<DEFINES>";
        auto add = [&text](const char* space, const std::string& name, long long value) {
            text += "<DEFINE type=\"" + std::string(space) + "\" Name=\"" + name + "\" Value=\"" +
                    std::to_string(value) + "\"/>";
        };
        add("PartType", "Pt5", 5);
        add("PanelKeyType", "Kt1", 1);
        add("PanelDisplayType", "Dt3", 3);
        add("EncoderType", "Et1", 1);
        add("EncoderStyle", "Es6", 6);
        for (int kind = 0; kind <= 100; ++kind)
            add("PaintCmd", "Pc" + std::to_string(kind), kind);
        for (uint32_t colour : {0xFF112233u, 0xFF445566u})
            add("ColorCode", "Cc" + std::to_string(colour), static_cast<int32_t>(colour));
        return text + "</DEFINES>";
    }

    Hwinfo_ns::THWPartInfo* Part() { return dynamic_cast<Hwinfo_ns::THWPartInfo*>(hw->DataSet()->GetPartInfo(5)); }
    Hwinfo_ns::THWDBObjectVector* Container(uint32_t id) {
        auto* block = dynamic_cast<Hwinfo_ns::THWFctBlock*>(Part()->GetFctBlocks()->GetByIndex(0));
        return block != nullptr ? block->FindContainer(id) : nullptr;
    }
    template <class T>
    T* Record(uint32_t container, uint32_t index = 0) {
        Hwinfo_ns::THWDBObjectVector* records = Container(container);
        return records != nullptr ? dynamic_cast<T*>(records->GetByIndex(index)) : nullptr;
    }
    Hwinfo_ns::THWKeyInfo* Key(uint32_t index = 0) {
        return Record<Hwinfo_ns::THWKeyInfo>(Hwinfo_ns::hfcKeyInfo, index);
    }
    Hwinfo_ns::THWDisplay* Display() { return Record<Hwinfo_ns::THWDisplay>(Hwinfo_ns::hfcDisplayInfo); }
    Hwinfo_ns::THWEncoder* Encoder() { return Record<Hwinfo_ns::THWEncoder>(Hwinfo_ns::hfcEncoderInfo); }
    // The view's drawing records from the data set's store, in the view's order.
    std::vector<Hwinfo_ns::THWPaintCmd*> Drawing() {
        std::vector<Hwinfo_ns::THWPaintCmd*> out;
        auto* view = dynamic_cast<Hwinfo_ns::THWPartView*>(Part()->GetViews()->GetByIndex(0));
        if (view == nullptr)
            return out;
        auto* store = hw->DataSet()->GetPaintCmds();
        for (uint32_t i = 0; i < view->GetCmdList()->Size(); ++i)
            out.push_back(dynamic_cast<Hwinfo_ns::THWPaintCmd*>(store->GetByIDFast((*view->GetCmdList())[i])));
        return out;
    }

    std::unique_ptr<vaqtest::TLogCapture> log;
    std::unique_ptr<vaqtest::THWDBSandbox> hw;
    std::string definitions;
};

} // namespace paintertest
