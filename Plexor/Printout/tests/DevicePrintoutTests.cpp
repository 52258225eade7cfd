// Tests of the device printouts on the recording printer at 600 dpi with the scale offset 1: the key labels' walk
// (rows, types, wraps, pages, left-out units and types, the title line), the consoles and modules layouts and the
// pinouts through a painter double (area, bitmap size, fit, notices, failures), and the talkback matrix's grid.
#include "Components/Controls/Core/Printers/VAQRecordingPrinter.h"
#include "HWDB/Core/HWUnitPortManager.h"
#include "Platform/Messages.h"
#include "Plexor/Printout/DevicePrintouts.h"
#include "Plexor/Printout/Printout.h"
#include "Plexor/Printout/PrintoutDefs.h"
#include "Plexor/Printout/tests/PrintTestSupport.h"
#include "Shared/Services/PX5AppMessages.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Project/PXHWDBPort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace deviceprintouttests {

namespace {

using namespace pxtest;
using Plexor_ns::TPrintout;
using Plexor_ns::TPrintoutDef;
using printtest::CallsOf;
using Vaqprint_ns::TPrintCall;
using Vaqprint_ns::TPrintCallKind;
using Vaqprint_ns::TRecordedJob;
using Vaqprint_ns::TVAQRecordingPrinter;

// Part types 21 wide (view 300 x 200), 22 tall (200 x 300), 23 square, 24 without view, 25 left out of the key
// labels; key type 9 is not printed; the pinouts list 21-23 in the order 23, 21, 22.
std::string Definitions() {
    auto Part = [](int Type, const std::string& View) {
        return "<PART typeid=\"" + std::to_string(Type) + "\" name=\"P" + std::to_string(Type) +
               "\"><PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"F\"/>" +
               (View.empty() ? "" : "<VIEW ID=\"1\" NAME=\"Front\" boundingbox=\"" + View + "\"/>") + "</PART>";
    };
    return "<HARDWARE><DEFINES>"
           "<DEFINE type=\"PartType\" Name=\"TW\" Value=\"21\"/><DEFINE type=\"PartType\" Name=\"TT\" Value=\"22\"/>"
           "<DEFINE type=\"PartType\" Name=\"TS\" Value=\"23\"/><DEFINE type=\"PartType\" Name=\"TN\" Value=\"24\"/>"
           "<DEFINE type=\"PartType\" Name=\"TL\" Value=\"25\"/><DEFINE type=\"KeyType\" Name=\"KX\" Value=\"9\"/>"
           "</DEFINES><RELATIONS>"
           "<RELATION key=\"PRINT_KEYLABEL_MODES_BL\" namespace=\"PartType\" terms=\"TL\"/>"
           "<RELATION key=\"PRINT_KEYTYPE_BLACKLIST\" namespace=\"KeyType\" terms=\"KX\"/>"
           "<RELATION key=\"PRINT_UNITS_PINS\" namespace=\"PartType\" terms=\"TW, TT, TS\"/>"
           "<RELATION key=\"SortIOPrint\" namespace=\"PartType\" terms=\"TS, TW, TT\"/>"
           "</RELATIONS><PARTLIST>" +
           Part(21, "300;200") + Part(22, "200;300") + Part(23, "200;200") + Part(24, "") + Part(25, "100;100") +
           "</PARTLIST></HARDWARE>";
}

// A key type's record: its face size in units.
class TKeyType : public TPXObject {
public:
    TKeyType(int32_t Width, int32_t Height) : TPXObject(nullptr, 0, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {Bo_ns::PropHeld(u"PKWidth", ttypInt32),
                                           Bo_ns::PropHeld(u"PKHeight", ttypInt32)};
        AddProperties(Props);
        SetPropValue(u"PKWidth", Width);
        SetPropValue(u"PKHeight", Height);
    }
};

class TKey : public TPXObject, public IKey {
public:
    TKey(uint32_t Type, TKeyType* Record, const UnicodeString& Label)
        : TPXObject(nullptr, 0, false, 0), Type(Type), Record(Record) {
        TVAQPropertyInfoTypesEx Props[] = {PropObject(u"Label", &GetOwnLabel())};
        AddProperties(Props);
        SetLabel(Label);
    }
    IPXObject* AsPXObject() override { return this; }
    uint16_t GetFunctionID() override { return 0; }
    uint32_t GetKeyType() override { return Type; }
    UnicodeString GetPanelKeyTypeName() override { return {}; }
    Bo_ns::IBlockObject* GetKeyTypeRecord() override { return Record; }
    int32_t GetUnitType() override { return 0; }
    uint32_t Type;
    TKeyType* Record;
};

// A unit with its part type, kind, keys, parent, default unit and the console it heads.
class TUnit : public TPXObject, public IIOUnit, public IKeyCarrier, public printtest::TPortManagerStub {
public:
    TUnit(uint32_t ID, int32_t PartType, int32_t Kind, const UnicodeString& Name)
        : TPXObject(nullptr, ID, false, 0), TPortManagerStub(PartType), Kind(Kind) {
        SetLabel(Name);
    }
    UnicodeString GetName() override { return GetLabel(); }
    uint32_t GetUnitBlockID() override { return BlockID != 0 ? BlockID : GetID(); }
    uint32_t GetPartNumber() override { return uint32_t(Type); }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    IPXObject* GetUnitPXObject() override { return this; }
    Hwinfo_ns::IUnitPortManager* GetUnitPortManager() override { return this; }
    IIOUnit* GetParentUnit() override { return Parent; }
    int32_t GetUnitKind() override { return Kind; }
    IIOUnit* GetUnitDefaultUnit() override { return Default; }
    IKeyCarrier* GetUnitKeyCarrier() override { return this; }
    // IKeyCarrier
    uint32_t GetKeyCount() override { return uint32_t(Keys.size()); }
    IKey* GetKeyByIndex(uint32_t Index) override { return Index < Keys.size() ? Keys[Index].get() : nullptr; }
    IBlockObject* GetBlockObjectPart() override { return static_cast<TPXObject*>(this); }

    TKey& AddKey(uint32_t KeyType, TKeyType* Record, const UnicodeString& Label) {
        Keys.push_back(std::make_unique<TKey>(KeyType, Record, Label));
        return *Keys.back();
    }
    int32_t Kind;
    uint32_t BlockID = 0;
    IIOUnit* Parent = nullptr;
    IIOUnit* Default = nullptr;
    std::vector<std::unique_ptr<TKey>> Keys;
};

class TConsole : public TPXObject, public IConsoleNet {
public:
    TConsole(TUnit* Unit, const UnicodeString& Name) : TPXObject(nullptr, 0, false, 0), Unit(Unit) { SetLabel(Name); }
    UnicodeString GetName() override { return GetLabel(); }
    IIOUnit* GetConsoleUnit() override { return Unit; }
    uint32_t CollectMountedUnits(IIOUnit*, Bo_ns::TObjectsList& List, bool) override {
        for (TUnit* Module : Modules)
            List.push_back(Bo_ns::TListObject(static_cast<IPXObject*>(Module), Module->GetID()));
        return uint32_t(Modules.size());
    }
    IPXObject* AsProjectObject() override { return this; }
    TUnit* Unit;
    std::vector<TUnit*> Modules;
};

class TDevice : public TFakeDevice, public IConsoleNets {
public:
    explicit TDevice(IBlockObject* Parent)
        : TFakeDevice(Parent, 1), Nets(&TCat::ClassID, static_cast<TPXObject*>(this), 9, u"N", 0) {}
    uint32_t GetIOUnitCount() override { return uint32_t(Units.size()); }
    IIOUnit* GetIOUnitAt(uint32_t Index) override { return Index < Units.size() ? Units[Index] : nullptr; }
    IConsoleNets* GetConsoleNetList() override { return this; }
    Bo_ns::IBOBaseVector* AsObjectVector() override { return &Nets; }
    IConsoleNet* FindNetOfUnit(IIOUnit*) override { return nullptr; }
    void BuildNets(IIOUnit*) override {}
    void RemoveNetWithMountedUnits(IIOUnit*) override {}
    void RemoveNetOfUnit(IIOUnit*) override {}
    void UnitCategoryChanged(IIOUnit*, int32_t, int32_t) override {}
    void SetUnitMixer(IIOUnit*, uint8_t) override {}
    bool ChangeNetID(uint32_t, uint32_t) override { return false; }
    std::vector<IIOUnit*> Units;
    TPXObjectVec Nets;
};

// The project's talkback system with its matrix: members, entries and the dimension.
class TGlobal : public printtest::TGlobalDataStub, public ITalkbackSystem, public ITalkbackMatrix {
public:
    explicit TGlobal(IBlockObject* Parent)
        : TGlobalDataStub(Parent), Members(&TCat::ClassID, static_cast<TPXObject*>(this), 8, u"M", 0) {}
    IPXObject* AsPXObject() override { return this; }
    ITalkbackSystem* GetTalkbackSystem() override { return this; }
    IBaseDevice* GetMatrixDevice() override { return Device; }
    ITalkbackMatrix* GetMatrix() override { return this; }
    uint32_t GetMaxTalkbackSize() override { return N; }
    Bo_ns::IBOBaseVector* GetMembers() override { return &Members; }
    uint8_t GetEntry(uint32_t Row, uint32_t Column) override {
        const size_t Index = size_t(Row) * Members.Size() + Column;
        return Index < Entries.size() ? Entries[Index] : 0;
    }
    void SyncKeyConnections() override {}
    void ToggleConnection(uint32_t, uint32_t) override {}
    void TogglePriority(uint32_t, uint32_t) override {}
    void ToggleListEntry(uint32_t, uint32_t) override {}
    void ClearListRow(uint32_t) override {}
    void SetListRow(uint32_t) override {}
    void ListKeyConnectionsRow(uint32_t) override {}
    void ImportMatrix(ITalkbackMatrix*, UnicodeString&) override {}

    void AddMember(const UnicodeString& Label) {
        auto* Member = new TCat(nullptr);
        Member->SetLabel(Label);
        Members.InsertElem(Bo_ns::InvalidIndex, static_cast<TPXObject*>(Member), true);
    }
    IBaseDevice* Device = nullptr;
    uint32_t N = 0;
    std::vector<uint8_t> Entries;
    TPXObjectVec Members;
};

class TProject : public TTestProject {
public:
    IPXObject* GetGlobalData() override { return &Global; }
    TGlobal Global{this};
};

// What the printouts asked of their painters, in order, for all painters made.
struct TPainterLog {
    std::vector<std::string> Calls;
    int32_t Made = 0;
    int32_t Freed = 0;
    Platform::TRect View{0, 0, 3330, 1889};
    bool ThrowOnView = false;
    bool ThrowOnRender = false;
};

class TPainterDouble : public Plexor_ns::IPrintUnitPainter {
public:
    explicit TPainterDouble(TPainterLog& Log) : FLog(Log) { ++FLog.Made; }
    ~TPainterDouble() override { ++FLog.Freed; }
    void Prepare(bool PrintFlag) override { FLog.Calls.push_back(PrintFlag ? "prepare print" : "prepare"); }
    void SetBounds(int32_t Width, int32_t Height) override {
        FLog.Calls.push_back("bounds " + std::to_string(Width) + "x" + std::to_string(Height));
    }
    void SetPartView(IIOUnit* Unit, int32_t View) override {
        auto* Object = Unit != nullptr ? Unit->GetUnitPXObject() : nullptr;
        FLog.Calls.push_back("view " + std::to_string(View) + " " +
                             (Object != nullptr ? Object->GetName().ToUtf8() : std::string("-")));
        if (FLog.ThrowOnView)
            throw std::runtime_error("no view");
    }
    Platform::TRect GetViewPaintRect() override { return FLog.View; }
    bool RenderView(Platform::TBitmap& Picture) override {
        if (FLog.ThrowOnRender)
            throw std::runtime_error("page fails");
        Picture.SetSize(FLog.View.Width(), FLog.View.Height());
        return !Picture.Empty();
    }
    void PaintTo(void*) override { FLog.Calls.push_back("paint"); }

private:
    TPainterLog& FLog;
};

// The texts written on a page.
std::vector<std::u16string> Texts(const std::vector<TPrintCall>& Page) {
    std::vector<std::u16string> Found;
    for (const TPrintCall& Call : CallsOf(Page, TPrintCallKind::TextOut))
        Found.push_back(Call.Text);
    return Found;
}

class DevicePrintouts : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        Hwinfo_ns::RegisterHWInfoTypes();
        Plexor_ns::RegisterDevicePrintouts();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(
            {{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"/><include>d.xml</include></HARDWARE>"},
             {"d.xml", Definitions()}}));
        SetHWDBPort(GetProcessHWDBPort());
        Project = std::make_unique<TProject>();
        Project->SetLabel(u"Studio");
        Device = new TDevice(Project.get());
        Device->SetLabel(u"Core");
        Plexor_ns::SetPrintUnitPainterFactory([this] { return std::make_unique<TPainterDouble>(Painters); });
        Notices = ::AllocateHWnd([this](HWND, UINT Msg, WPARAM W, LPARAM) -> LRESULT {
            if (Msg != Vaqapp::VAQ_WM_PX5MAIN_PRINTOUT)
                return 0;
            Painters.Calls.push_back("notice " + std::to_string(W));
            return W == 2 ? FlagAnswer : 0;
        });
        Plexor_ns::SetPrintoutNoticeWindow(Notices);
    }
    void TearDown() override {
        Plexor_ns::SetPrintoutNoticeWindow(0);
        ::DeallocateHWnd(Notices);
        Plexor_ns::SetPrintUnitPainterFactory(nullptr);
        SetHWDBPort(&HWDB);
        delete Device;
        Project.reset();
        Units.clear();
        Hardware.reset();
        for (int32_t Kind : {6, 7, 8, 9, 12})
            Plexor_ns::SetPrintoutRoutine(Kind, nullptr);
        PXTest::TearDown();
    }
    TUnit& AddUnit(int32_t PartType, int32_t Kind, const UnicodeString& Name, bool Listed = true) {
        Units.push_back(std::make_unique<TUnit>(uint32_t(Units.size() + 10), PartType, Kind, Name));
        if (Listed)
            Device->Units.push_back(Units.back().get());
        return *Units.back();
    }
    TConsole& AddConsole(const UnicodeString& Name) {
        auto* Console = new TConsole(&AddUnit(21, 5, Name + u" unit"), Name);
        Device->Nets.InsertElem(Bo_ns::InvalidIndex, static_cast<TPXObject*>(Console), true);
        return *Console;
    }
    TPrintoutDef Entry(int32_t Kind) {
        return {u"Printout",
                Kind,
                true,
                nullptr,
                Kind == 6 || Kind == 12,
                nullptr,
                0,
                Kind == 9 ? u"PRINT_UNITS_PINS" : u""};
    }
    const std::vector<TRecordedJob>& Print(int32_t Kind) {
        std::vector<IBlockObject*> Devices{static_cast<TPXObject*>(Device)};
        TPrintout Job(Printer, Project.get(), &Devices, {Entry(Kind)});
        Job.SetScaleOffset(1);
        Job.Print();
        return Printer.Jobs();
    }
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<TProject> Project;
    TDevice* Device = nullptr;
    std::vector<std::unique_ptr<TUnit>> Units;
    TVAQRecordingPrinter Printer;
    TPainterLog Painters;
    HWND Notices = 0;
    LRESULT FlagAnswer = 100;
};

// ---- key labels

// The faces of a page: the outline rectangles in whole pixels (left, top, right, bottom).
std::vector<Platform::TRect> Faces(const std::vector<TPrintCall>& Page) {
    std::vector<Platform::TRect> Found;
    for (const TPrintCall& Call : CallsOf(Page, TPrintCallKind::FrameRectF))
        Found.push_back({Call.A / 1000, Call.B / 1000, Call.C / 1000, Call.D / 1000});
    return Found;
}

TEST_F(DevicePrintouts, KeyFacesStartBelowTheTitleInUnitsAndNewTypesStartRows) {
    TKeyType A(190, 190), B(190, 150), C(400, 190);
    TUnit& Fader = AddUnit(21, 1, u"Fader");
    // Carrier order mixes the types; equal types keep it.
    Fader.AddKey(3, &C, u"c1");
    Fader.AddKey(1, &A, u"a1");
    Fader.AddKey(2, &B, u"b1");
    Fader.AddKey(1, &A, u"a2");
    Fader.AddKey(1, &A, u"a3");
    const auto& Jobs = Print(8);
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_TRUE(Jobs[0].Title.ends_with(u" - Core"));
    EXPECT_EQ(Jobs[0].Orientation, Vaqprint_ns::TPrintOrientation::Portrait);
    const auto& Page = Jobs[0].Pages.at(0);
    const double S = 4960 / 2100.0 * 1.001;
    // The title line at (100, 30) units, 35 units high; no page frame.
    const auto Titles = CallsOf(Page, TPrintCallKind::TextOut);
    ASSERT_EQ(Titles.size(), 1u);
    EXPECT_EQ(Titles[0].A, 236);
    EXPECT_EQ(Titles[0].B, 70);
    EXPECT_EQ(Titles[0].Font.Height, 82);
    EXPECT_TRUE(CallsOf(Page, TPrintCallKind::Rectangle).empty());
    const auto F = Faces(Page);
    ASSERT_EQ(F.size(), 5u);
    auto Px = [&](double Units) { return int32_t(std::trunc(Units * S)); };
    // Row 1: a1 a2 a3; row 2: b1; row 3: c1.
    EXPECT_EQ(F[0].left, 236);
    EXPECT_EQ(F[0].top, 472);
    EXPECT_EQ(F[0].right, int32_t(std::trunc(236 + 190 * S)));
    EXPECT_EQ(F[1].left, Px(290));
    EXPECT_EQ(F[2].left, Px(480));
    EXPECT_EQ(F[3].left, 236);
    EXPECT_EQ(F[3].top, Px(390));
    EXPECT_EQ(F[4].top, Px(540));
    const auto Labels = CallsOf(Page, TPrintCallKind::HandOff);
    ASSERT_EQ(Labels.size(), 5u);
    EXPECT_EQ(Labels[1].Text, u"DrawLabel 8\na2");
    EXPECT_EQ(Labels[4].Text, u"DrawLabel 8\nc1");
}

TEST_F(DevicePrintouts, KeyRowsWrapAtTheRightLimitAndPagesBreakWithTheirTitle) {
    TKeyType Wide(190, 600);
    TUnit& Fader = AddUnit(21, 2, u"Fader");
    // The right limit lies near 1948 units: nine keys of 190 fit from 100 on, the tenth wraps.
    for (int I = 0; I < 60; ++I)
        Fader.AddKey(1, &Wide, u"k");
    const auto& Jobs = Print(8);
    ASSERT_EQ(Jobs.size(), 1u);
    const auto First = Faces(Jobs[0].Pages.at(0));
    const double S = 4960 / 2100.0 * 1.001;
    ASSERT_EQ(First.size(), 36u);
    EXPECT_EQ(First[8].top, First[0].top);
    EXPECT_EQ(First[9].left, 236);
    EXPECT_EQ(First[9].top, int32_t(std::trunc(800 * S)));
    // Rows at 200, 800, 1400 and 2000 units; one at 2600 would start below H − 500 (about 2467) units.
    ASSERT_EQ(Jobs[0].Pages.size(), 2u);
    for (const auto& Page : Jobs[0].Pages) {
        const auto Titles = CallsOf(Page, TPrintCallKind::TextOut);
        ASSERT_EQ(Titles.size(), 1u);
        EXPECT_EQ(Titles[0].B, 70);
        const auto P = Faces(Page);
        ASSERT_FALSE(P.empty());
        EXPECT_EQ(P[0].top, 472);
        for (const auto& Face : P)
            EXPECT_LE(Face.top, int32_t(7016 - 500 * S));
    }
    size_t Total = 0;
    for (const auto& Page : Jobs[0].Pages)
        Total += Faces(Page).size();
    EXPECT_EQ(Total, 60u);
}

TEST_F(DevicePrintouts, LeftOutUnitsTypesAndKeysWithoutPart) {
    TKeyType A(190, 190), B(300, 100);
    AddUnit(25, 1, u"Listed out").AddKey(1, &A, u"x");
    AddUnit(21, 1, u"Reserved").BlockID = 0xFF00;
    Units.back()->AddKey(1, &A, u"x");
    AddUnit(21, 0, u"Kind 0").AddKey(1, &A, u"x");
    AddUnit(21, 14, u"Kind 14").AddKey(1, &A, u"x");
    TUnit& Keys = AddUnit(22, 1, u"Keys");
    Keys.AddKey(9, &B, u"blacklisted");
    Keys.AddKey(2, &B, u"b");
    // Without a hardware part the key keeps the previous face size and stays in the row.
    Keys.AddKey(4, nullptr, u"bare");
    Keys.AddKey(5, &A, u"a\\b");
    const auto& Jobs = Print(8);
    ASSERT_EQ(Jobs.size(), 1u);
    const auto& Page = Jobs[0].Pages.at(0);
    const auto F = Faces(Page);
    ASSERT_EQ(F.size(), 3u);
    EXPECT_EQ(F[1].top, F[0].top);
    EXPECT_EQ(F[1].right - F[1].left, F[0].right - F[0].left);
    EXPECT_GT(F[2].top, F[0].top);
    const auto Labels = CallsOf(Page, TPrintCallKind::HandOff);
    ASSERT_EQ(Labels.size(), 3u);
    EXPECT_EQ(Labels[0].Text, u"DrawLabel 8\nb");
    EXPECT_EQ(Labels[2].Text, u"DrawLabel 8\na\nb");
}

TEST_F(DevicePrintouts, NoPrintableKeyOpensNoJob) {
    TKeyType A(190, 190);
    AddUnit(21, 1, u"Empty");
    AddUnit(21, 1, u"Blacklisted only").AddKey(9, &A, u"x");
    EXPECT_TRUE(Print(8).empty());
}

TEST_F(DevicePrintouts, OutsizedKeysAndLabelsEndAndAdvance) {
    TKeyType Zero(0, 0), Huge(100000, 100000), Flat(100000, 0);
    TUnit& Unit = AddUnit(21, 1, u"Big");
    const UnicodeString Long(65536, u'x');
    Unit.AddKey(1, &Zero, Long);
    Unit.AddKey(2, &Huge, UnicodeString(100, u'\\'));
    Unit.AddKey(3, &Huge, u"h");
    Unit.AddKey(4, &Flat, u"f");
    Unit.AddKey(4, &Flat, u"g");
    const auto& Jobs = Print(8);
    ASSERT_EQ(Jobs.size(), 1u);
    size_t Total = 0;
    for (const auto& Page : Jobs[0].Pages)
        Total += Faces(Page).size();
    EXPECT_EQ(Total, 5u);
    EXPECT_GE(Jobs[0].Pages.size(), 3u);
}

// ---- unit views

TEST_F(DevicePrintouts, ConsolesLayoutOnePagePerConsoleInTheLayoutArea) {
    AddConsole(u"Desk A");
    AddConsole(u"Desk B");
    const auto& Jobs = Print(6);
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_EQ(Jobs[0].Orientation, Vaqprint_ns::TPrintOrientation::Landscape);
    ASSERT_EQ(Jobs[0].Pages.size(), 2u);
    for (size_t Index = 0; Index < 2; ++Index) {
        const auto& Page = Jobs[0].Pages[Index];
        const auto T = Texts(Page);
        EXPECT_NE(std::find(T.begin(), T.end(), Index == 0 ? u"Layout Desk A" : u"Layout Desk B"), T.end());
        // A view of the bitmap's own aspect fills the area (177, 591)-(6839, 4369), centred.
        const auto Images = CallsOf(Page, TPrintCallKind::StretchImage);
        ASSERT_EQ(Images.size(), 1u);
        EXPECT_GE(Images[0].A, 177);
        EXPECT_LE(Images[0].C, 6839);
        EXPECT_GE(Images[0].B, 591);
        EXPECT_LE(Images[0].D, 4369);
        EXPECT_EQ(Images[0].A - 177, 6839 - Images[0].C);
        EXPECT_LE(std::abs((Images[0].B - 591) - (4369 - Images[0].D)), 1);
        EXPECT_TRUE(Images[0].C - Images[0].A == 6662 || Images[0].D - Images[0].B == 3778);
    }
    const std::vector<std::string> Expected{"notice 1",         "notice 2",           "prepare print",
                                            "bounds 3330x1889", "view 1 Desk A unit", "prepare print",
                                            "bounds 3330x1889", "view 1 Desk B unit", "notice 3"};
    EXPECT_EQ(Painters.Calls, Expected);
    EXPECT_EQ(Painters.Made, 1);
    EXPECT_EQ(Painters.Freed, 1);
}

TEST_F(DevicePrintouts, ConsolesLayoutNoticesWithoutConsoleAndWhenAPageThrows) {
    FlagAnswer = 101;
    EXPECT_TRUE(Print(6).empty());
    EXPECT_EQ(Painters.Calls, (std::vector<std::string>{"notice 1", "notice 2", "notice 3"}));
    Painters.Calls.clear();
    AddConsole(u"Desk");
    Painters.ThrowOnView = true;
    vaqtest::TLogCapture Log(0x405);
    Print(6);
    // A failing SetPartView is logged once and the page still printed, without print flag.
    EXPECT_EQ(Printer.Jobs().size(), 1u);
    EXPECT_EQ(Log.With(u"Painter->SetPartView(Unit, NULL, 1)").size(), 1u);
    EXPECT_EQ(Painters.Calls.front(), "notice 1");
    EXPECT_EQ(Painters.Calls[2], "prepare");
    EXPECT_EQ(Painters.Calls.back(), "notice 3");
    // A page that throws out of the routine still closes the bracket and frees the painter.
    Painters.Calls.clear();
    Painters.ThrowOnView = false;
    Plexor_ns::SetPrintUnitPainterFactory(
        [this]() -> std::unique_ptr<Plexor_ns::IPrintUnitPainter> { throw std::runtime_error("no painter"); });
    EXPECT_THROW(Print(6), std::runtime_error);
    EXPECT_EQ(Painters.Calls, (std::vector<std::string>{"notice 1", "notice 2", "notice 3"}));
    EXPECT_EQ(Painters.Made, Painters.Freed);
}

TEST_F(DevicePrintouts, AFailedStretchIsLoggedAndTheNextConsolePrints) {
    AddConsole(u"Empty");
    AddConsole(u"Full");
    Painters.View = {0, 0, 0, 0};
    vaqtest::TLogCapture Log(0x405);
    const auto& Jobs = Print(6);
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_EQ(Jobs[0].Pages.size(), 2u);
    EXPECT_EQ(Log.With(u"TPrintout::PrintPainterPartViewAsDIB copy+stretch image to printer failed!").size(), 2u);
}

TEST_F(DevicePrintouts, ModulesLayoutSortsByOrientationAndPrintsADefaultTypeOnce) {
    TConsole& Desk = AddConsole(u"Desk");
    TUnit& Default = AddUnit(21, 1, u"Default wide", false);
    for (int I = 0; I < 3; ++I) {
        TUnit& Module = AddUnit(21, 1, u"Wide " + UnicodeString(1, char16_t(u'1' + I)), false);
        Module.Default = &Default;
        Desk.Modules.push_back(&Module);
    }
    Desk.Modules.push_back(&AddUnit(22, 2, u"Tall", false));
    Desk.Modules.push_back(&AddUnit(23, 14, u"Square", false));
    Desk.Modules.push_back(&AddUnit(24, 1, u"No view", false));
    Desk.Modules.push_back(&AddUnit(22, 10, u"Kind 10", false));
    TUnit& Child = AddUnit(22, 1, u"Child", false);
    Child.Parent = Desk.Unit;
    Desk.Modules.push_back(&Child);
    const auto& Jobs = Print(7);
    ASSERT_EQ(Jobs.size(), 2u);
    EXPECT_TRUE(Jobs[0].Title.ends_with(u" - Modules Layout 1"));
    EXPECT_EQ(Jobs[0].Orientation, Vaqprint_ns::TPrintOrientation::Portrait);
    ASSERT_EQ(Jobs[0].Pages.size(), 2u);
    const auto T0 = Texts(Jobs[0].Pages[0]);
    EXPECT_NE(std::find(T0.begin(), T0.end(), u"Modul Tall"), T0.end());
    const auto T1 = Texts(Jobs[0].Pages[1]);
    EXPECT_NE(std::find(T1.begin(), T1.end(), u"Modul Square"), T1.end());
    EXPECT_TRUE(Jobs[1].Title.ends_with(u" - Modules Layout 2"));
    EXPECT_EQ(Jobs[1].Orientation, Vaqprint_ns::TPrintOrientation::Landscape);
    ASSERT_EQ(Jobs[1].Pages.size(), 1u);
    const auto T2 = Texts(Jobs[1].Pages[0]);
    EXPECT_NE(std::find(T2.begin(), T2.end(), u"Modul Default wide"), T2.end());
}

TEST_F(DevicePrintouts, ModulesLayoutAllLandscapeOpensNoPortraitJob) {
    TConsole& Desk = AddConsole(u"Desk");
    Desk.Modules.push_back(&AddUnit(21, 1, u"Wide", false));
    const auto& Jobs = Print(7);
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_TRUE(Jobs[0].Title.ends_with(u" - Modules Layout 2"));
}

TEST_F(DevicePrintouts, AConsoleOfFiveHundredModulesPrintsAPageEach) {
    TConsole& Desk = AddConsole(u"Desk");
    Painters.View = {0, 0, 333, 189};
    for (int I = 0; I < 500; ++I)
        Desk.Modules.push_back(&AddUnit(I % 2 == 0 ? 21 : 22, 1, u"M", false));
    const auto& Jobs = Print(7);
    ASSERT_EQ(Jobs.size(), 2u);
    EXPECT_EQ(Jobs[0].Pages.size(), 250u);
    EXPECT_EQ(Jobs[1].Pages.size(), 250u);
    EXPECT_EQ(Painters.Made, Painters.Freed);
}

TEST_F(DevicePrintouts, PinoutsOneJobInSortOrderWithViewOneFiftyOverThePage) {
    AddUnit(22, 0, u"Tall");
    AddUnit(21, 0, u"Wide");
    AddUnit(24, 0, u"Not listed");
    AddUnit(23, 0, u"Square");
    const auto& Jobs = Print(9);
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_EQ(Jobs[0].Orientation, Vaqprint_ns::TPrintOrientation::Portrait);
    ASSERT_EQ(Jobs[0].Pages.size(), 3u);
    const char16_t* Names[] = {u"Pinout Square", u"Pinout Wide", u"Pinout Tall"};
    for (size_t Index = 0; Index < 3; ++Index) {
        const auto& Page = Jobs[0].Pages[Index];
        const auto T = Texts(Page);
        EXPECT_NE(std::find(T.begin(), T.end(), Names[Index]), T.end());
        // The view is handed off after the frame.
        ASSERT_FALSE(Page.empty());
        EXPECT_EQ(Page.back().Kind, TPrintCallKind::HandOff);
        EXPECT_EQ(Page.back().Text, u"PaintViewTo");
    }
    EXPECT_EQ(Painters.Calls,
              (std::vector<std::string>{"prepare", "bounds 4960x7016", "view 150 Square", "prepare", "bounds 4960x7016",
                                        "view 150 Wide", "prepare", "bounds 4960x7016", "view 150 Tall"}));
}

TEST(FitViewRect, KeepsTheAspectCentredAndInside) {
    struct TCase {
        Platform::TRect View, Dest, Expected;
    };
    const TCase Cases[] = {
        {{0, 0, 300, 200}, {10, 10, 310, 210}, {10, 10, 310, 210}},
        {{0, 0, 600, 200}, {0, 0, 300, 200}, {0, 50, 300, 150}},
        {{0, 0, 100, 400}, {0, 0, 300, 200}, {125, 0, 175, 200}},
        {{0, 0, 0, 0}, {0, 0, 300, 200}, {0, 0, 0, 0}},
        {{0, 0, 2147483647, 1}, {0, 0, 300, 200}, {0, 100, 300, 100}},
    };
    for (const TCase& Case : Cases) {
        const Platform::TRect R = Plexor_ns::FitViewRect(Case.View, Case.Dest);
        EXPECT_EQ(R.left, Case.Expected.left);
        EXPECT_EQ(R.top, Case.Expected.top);
        EXPECT_EQ(R.right, Case.Expected.right);
        EXPECT_EQ(R.bottom, Case.Expected.bottom);
    }
}

// ---- talkback matrix

TEST_F(DevicePrintouts, TalkbackGridLabelsAndMarks) {
    TGlobal& G = Project->Global;
    G.Device = Device;
    G.N = 3;
    for (const char16_t* Name : {u"Studio 1", u"Studio 2", u""})
        G.AddMember(Name);
    G.Entries = {0x41, 0x02, 0x83, 0xC0, 0, 0, 0, 0, 0};
    const auto& Jobs = Print(12);
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_TRUE(Jobs[0].Title.ends_with(u" - Talkback Matrix"));
    EXPECT_EQ(Jobs[0].Orientation, Vaqprint_ns::TPrintOrientation::Landscape);
    ASSERT_EQ(Jobs[0].Pages.size(), 1u);
    const auto& Page = Jobs[0].Pages[0];
    const double S = 4960 / 2100.0 * 1.001;
    const double CW = (7016 - 100 * S) / 4;
    const double RH = 30 * S;
    EXPECT_NEAR(CW, 1694.89, 0.01);
    EXPECT_NEAR(RH, 70.93, 0.01);
    // The text call at that place, searched in the page itself (the calls of one kind are a copy).
    auto At = [&](const std::u16string& Text, double X, double Y) {
        for (const TPrintCall& Call : Page)
            if (Call.Kind == TPrintCallKind::TextOut && Call.Text == Text && Call.A == int32_t(std::trunc(X)) &&
                Call.B == int32_t(std::trunc(Y)))
                return &Call;
        return static_cast<const TPrintCall*>(nullptr);
    };
    const double X0 = 50 * S, Y0 = 200 * S, In = 2 * S;
    // Labels in row and column 0; a member without a label prints its default label.
    EXPECT_NE(At(u"Studio 1", X0 + In, Y0 + RH + In), nullptr);
    EXPECT_NE(At(u"Studio 2", X0 + CW * 2 + In, 202 * S), nullptr);
    // Cell (1, 1) 0x41: "ALLOW (!)" bold, no marks.
    const TPrintCall* Allow = At(u"ALLOW (!)", X0 + CW + In, Y0 + RH + In);
    ASSERT_NE(Allow, nullptr);
    EXPECT_TRUE(Allow->Font.Bold);
    EXPECT_EQ(Allow->Font.Height, 33);
    // Cell (1, 2) 0x02: "ALLOW" with "LIST" in the right half a font height below; cell (1, 3) 0x83 with "PRIO".
    EXPECT_NE(At(u"ALLOW", X0 + 2 * CW + In, Y0 + RH + In), nullptr);
    const TPrintCall* List = At(u"LIST", X0 + 2 * CW + In + CW / 2, Y0 + RH + In + 33);
    ASSERT_NE(List, nullptr);
    EXPECT_FALSE(List->Font.Bold);
    EXPECT_NE(At(u"PRIO", X0 + 3 * CW + In, Y0 + RH + In + 33), nullptr);
    EXPECT_NE(At(u"LIST", X0 + 3 * CW + In + CW / 2, Y0 + RH + In + 33), nullptr);
    size_t Allows = 0, Lists = 0, Prios = 0;
    for (const auto& T : Texts(Page)) {
        Allows += T.rfind(u"ALLOW", 0) == 0;
        Lists += T == u"LIST";
        Prios += T == u"PRIO";
    }
    // 0xC0 (row 2, column 1) prints nothing.
    EXPECT_EQ(Allows, 3u);
    EXPECT_EQ(Lists, 2u);
    EXPECT_EQ(Prios, 1u);
}

TEST_F(DevicePrintouts, TalkbackLinesThickEveryFifthAndNoClosingLines) {
    TGlobal& G = Project->Global;
    G.Device = Device;
    G.N = 6;
    G.AddMember(u"One");
    Print(12);
    ASSERT_EQ(Printer.Jobs().size(), 1u);
    const auto& Page = Printer.Jobs()[0].Pages[0];
    const double S = 4960 / 2100.0 * 1.001;
    const int32_t Top = int32_t(200 * S);
    // The pen width in force at each line of the grid.
    std::vector<int32_t> Horizontal, Vertical;
    int32_t Pen = 0;
    for (size_t I = 0; I + 1 < Page.size(); ++I) {
        if (Page[I].Kind == TPrintCallKind::Pen)
            Pen = Page[I].B;
        if (Page[I].Kind != TPrintCallKind::MoveTo || Page[I + 1].Kind != TPrintCallKind::LineTo || Page[I].B < Top - 1)
            continue;
        if (Page[I].B == Page[I + 1].B && Page[I].A == int32_t(50 * S))
            Horizontal.push_back(Pen);
        else if (Page[I].A == Page[I + 1].A && Page[I].B == Top)
            Vertical.push_back(Pen);
    }
    EXPECT_EQ(Horizontal, (std::vector<int32_t>{3, 1, 1, 1, 1, 3, 1}));
    EXPECT_EQ(Vertical, (std::vector<int32_t>{3, 1, 1, 1, 1, 3, 1}));
}

TEST_F(DevicePrintouts, TalkbackWithoutMembersOrOutsizedStaysBounded) {
    TGlobal& G = Project->Global;
    G.Device = Device;
    G.N = 3;
    EXPECT_TRUE(Print(12).empty());
    G.AddMember(u"A");
    G.N = 0;
    EXPECT_EQ(Print(12).size(), 1u);
    G.N = 1000;
    G.Entries.assign(1, 0x01);
    EXPECT_EQ(Print(12).size(), 2u);
}

} // namespace

} // namespace deviceprintouttests
