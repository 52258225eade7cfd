// Tests of the property frame off-screen: group boxes and their heights, the bit fields the check boxes and lists
// read and write (masked, within the word, the vector grown only for fields that fit), the notices of a change.
#include "Plexor/Windows/PXPropertyFrame.h"

#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/Qt/VAQConfigControls.h"
#include "HWDB/Records/HWPatchRouting.h"
#include "HWDB/Records/HWProperty.h"
#include "Platform/Messages.h"
#include "Plexor/PX5App.h"
#include "Plexor/PlexorStart.h"
#include "Plexor/Windows/PXMainForm.h"
#include "Shared/Services/tests/AppTestSupport.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Intf/PXProjectManagerIntf.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace propertyframetests {

namespace {

using namespace Plexor_ns;
using Hwinfo_ns::THWProperty;
using TWords = Bo_ns::TBVVector<unsigned int>;

struct TRecordSpec {
    const char16_t* Group;
    uint32_t Type;
    uint32_t Index;
    uint32_t Offset;
    uint32_t Width;
    const char16_t* Text = u"";
    const char16_t* GroupText = u"";
};

// A record whose word index and offset read as the test says (what the property word cannot hold).
class TOddRecord final : public THWProperty {
public:
    TOddRecord(int32_t Index, int32_t Offset) : THWProperty(nullptr), FIndex(Index), FOffset(Offset) {}
    Bo_ns::TVAQPropertyData ReadPropValue(std::u16string_view Name, bool FixedKind) override {
        if (Name == u"DWIndex")
            return Bo_ns::TVAQPropertyData(FIndex);
        if (Name == u"BitOfs")
            return Bo_ns::TVAQPropertyData(FOffset);
        return THWProperty::ReadPropValue(Name, FixedKind);
    }

private:
    int32_t FIndex, FOffset;
};

struct TRecords {
    std::vector<std::unique_ptr<THWProperty>> Owned;
    Bo_ns::TObjectsList List;

    THWProperty* Add(const TRecordSpec& Spec) {
        auto Record = std::make_unique<THWProperty>(nullptr);
        Record->SetPropValue(u"GroupName", UnicodeString(Spec.Group));
        Record->SetPropValue(u"GroupText", UnicodeString(Spec.GroupText));
        Record->SetPropValue(u"PropText", UnicodeString(Spec.Text));
        Record->SetPropValue(u"Type", Spec.Type);
        Record->SetPropValue(u"DWIndex", Spec.Index);
        Record->SetPropValue(u"BitOfs", Spec.Offset);
        Record->SetBitSize(Spec.Width);
        return Take(std::move(Record));
    }
    THWProperty* Take(std::unique_ptr<THWProperty> Record) {
        List.push_back(Bo_ns::TListObject(static_cast<Hwinfo_ns::IHWInfo*>(Record.get())));
        Owned.push_back(std::move(Record));
        return Owned.back().get();
    }
};

QCheckBox* CheckBoxOf(TPropertyFrm& Frame, const UnicodeString& Group) {
    for (QWidget* Control : Frame.Groups().at(Group).Props.front().Controls)
        if (auto* Box = qobject_cast<QCheckBox*>(Control))
            return Box;
    return nullptr;
}

std::vector<unsigned int> WordsOf(TWords& Words) {
    std::vector<unsigned int> Result;
    for (uint32_t I = 0; I < Words.Size(); ++I)
        Result.push_back(Words[I]);
    return Result;
}

// The main window's notices, with a message clock the test steps.
struct TNotices {
    std::atomic<int64_t> Now{1000};
    std::vector<UINT> Messages;
    HWND Handle;
    TNotices() {
        Platform::SetMessageClock([this] { return Now.load(); });
        Handle = ::AllocateHWnd([this](HWND, UINT Msg, WPARAM, LPARAM) {
            Messages.push_back(Msg);
            return LRESULT(0);
        });
        SetFramesMainWindow(Handle, nullptr);
    }
    ~TNotices() {
        SetFramesMainWindow(0, nullptr);
        ::DeallocateHWnd(Handle);
        Platform::SetMessageClock(nullptr);
    }
    void Pass(int64_t Ms) {
        for (int64_t I = 0; I < Ms; ++I) {
            ++Now;
            Platform::ProcessMessages();
        }
    }
};

// The records need the data core's property parts: each test runs in a started application.
struct PropertyFrame : apptest::TAppFixture {
    apptest::TWatchdog Watchdog;
    TWords Words;
    TRecords Records;

    void InApp(const std::function<void(TPX5App&)>& Body) {
        const int Code = Plexor_ns::WithApplication(
            UnicodeString(),
            [&](TPX5App& App) {
                Body(App);
                Records.List.Clear();
                Records.Owned.clear();
                return 0;
            },
            false);
        EXPECT_EQ(Code, 0);
    }
};

} // namespace

TEST_F(PropertyFrame, GroupsStackInFirstUseOrderWithFixedHeights) {
    InApp([&](TPX5App&) {
        Records.Add({u"Grp", 1, 0, 0, 1, u"First", u"Options"});
        Records.Add({u"Grp", 2, 0, 1, 2, u"Second"});
        Records.Add({u"Grp", 3, 0, 3, 1, u"None"});
        Records.Add({u"grp", 1, 5, 0, 1, u"Other", u"More & less"});
        Records.Add({u"A", 1, 1, 0, 1});
        TPropertyFrm Frame;
        Frame.resize(300, 400);
        Frame.SetData(&Words, &Records.List);

        ASSERT_EQ(Frame.Groups().size(), 3u);
        const TGUIPropGroup& Grp = Frame.Groups().at(u"Grp");
        // Two controls of kinds 1 and 2, one of kind 3 without a control.
        EXPECT_EQ(Grp.GroupBox->height(), 90);
        ASSERT_EQ(Grp.Props.size(), 3u);
        EXPECT_EQ(Grp.Props[0].Controls.size(), 2u);
        EXPECT_EQ(Grp.Props[2].Controls.size(), 0u);
        EXPECT_EQ(Grp.GroupBox->title(), QStringLiteral("Options"));
        EXPECT_EQ(Frame.Groups().at(u"grp").GroupBox->title(), QStringLiteral("More & less"));
        EXPECT_EQ(Frame.RequiredHeight(), 10 + 90 + 55 + 55);
        // "DWIndex" 5 grew the empty vector to six words of 0.
        EXPECT_EQ(WordsOf(Words), std::vector<unsigned int>(6, 0u));

        // Boxes top to bottom as their groups first appeared, not by name.
        Frame.show();
        QApplication::processEvents();
        EXPECT_LT(Grp.GroupBox->y(), Frame.Groups().at(u"grp").GroupBox->y());
        EXPECT_LT(Frame.Groups().at(u"grp").GroupBox->y(), Frame.Groups().at(u"A").GroupBox->y());
        QCheckBox* Box = CheckBoxOf(Frame, u"Grp");
        ASSERT_NE(Box, nullptr);
        EXPECT_EQ(Box->geometry(), QRect(10, 10, Box->parentWidget()->contentsRect().width() - 20, Box->height()));
        // Anchored: a wider frame widens the panel and the box on it.
        const int Narrow = Box->width();
        Frame.resize(500, 400);
        QApplication::processEvents();
        EXPECT_EQ(Box->width(), Narrow + 200);
        EXPECT_EQ(Box->parentWidget()->width(), Grp.GroupBox->contentsRect().width());
        qttest::SaveScreenshot(Frame, QStringLiteral("property-frame"));

        // A null list empties the frame and keeps the height.
        Frame.SetData(&Words, nullptr);
        EXPECT_TRUE(Frame.Groups().empty());
        EXPECT_EQ(Frame.RequiredHeight(), 10 + 90 + 55 + 55);
    });
}

TEST_F(PropertyFrame, FieldsAreReadAndWrittenMaskedWithinTheirWord) {
    InApp([&](TPX5App&) {
        Words.Resize(2, 0u);
        Words[0] = 0xF0;
        Words[1] = 0xA5A5A5A5;
        THWProperty* Three = Records.Add({u"G", 1, 0, 4, 3});
        THWProperty* Whole = Records.Add({u"H", 1, 1, 0, 32});
        THWProperty* Two = Records.Add({u"I", 2, 0, 8, 2});
        TPropertyFrm Frame;
        Frame.SetData(&Words, &Records.List);

        // BitSize 3 at BitOfs 4 on 0xF0: checked (7); unchecked: 0x80 remains.
        QCheckBox* Box = CheckBoxOf(Frame, u"G");
        ASSERT_NE(Box, nullptr);
        EXPECT_TRUE(Box->isChecked());
        EXPECT_EQ(Frame.GetBits(Three), 7u);
        Box->click();
        EXPECT_EQ(Words[0], 0x80u);
        // A value wider than the field keeps its neighbours: 5 on two bits writes 1.
        EXPECT_TRUE(Frame.SetBits(Two, 5));
        EXPECT_EQ(Words[0], 0x180u);
        EXPECT_TRUE(Frame.SetBits(Three, 0xFFFFFFFF));
        EXPECT_EQ(Words[0], 0x1F0u);
        // A width of 32 reads and clears the whole word.
        EXPECT_EQ(Frame.GetBits(Whole), 0xA5A5A5A5u);
        QCheckBox* WholeBox = CheckBoxOf(Frame, u"H");
        ASSERT_NE(WholeBox, nullptr);
        EXPECT_TRUE(WholeBox->isChecked());
        WholeBox->click();
        EXPECT_EQ(Words[1], 0u);
        WholeBox->click();
        EXPECT_EQ(Words[1], 1u);
    });
}

TEST_F(PropertyFrame, ListItemsWriteTheirNumberAndTextWritesZero) {
    InApp([&](TPX5App&) {
        Words.Resize(1, 0u);
        Records.Add({u"G", 2, 0, 2, 2, u"Mode"});
        TPropertyFrm Frame;
        Frame.SetData(&Words, &Records.List);
        Vaqconfig_ns::TVAQComboBox* Combo = nullptr;
        for (QWidget* Control : Frame.Groups().at(u"G").Props.front().Controls)
            if (auto* Each = dynamic_cast<Vaqconfig_ns::TVAQComboBox*>(Control))
                Combo = Each;
        ASSERT_NE(Combo, nullptr);
        EXPECT_FALSE(Combo->isEditable());
        EXPECT_EQ(Combo->GetActionProperty(), u"Mode");
        Combo->addItems({QStringLiteral("5"), QStringLiteral("two"), QStringLiteral("2")});
        const struct {
            int Item;
            unsigned int Word;
        } Cases[] = {{0, 0x4}, {2, 0x8}, {1, 0x0}};
        for (const auto& Case : Cases) {
            Combo->setCurrentIndex(Case.Item);
            Frame.ComboBoxSelect(Combo);
            EXPECT_EQ(Words[0], Case.Word) << Case.Item;
        }
    });
}

// Records of an imported part: a list whose action name the database does not know stays empty and says so.
TEST_F(PropertyFrame, ImportedRecordsLinkTheirListsThroughTheDatabase) {
    InApp([&](TPX5App&) {
        vaqtest::THWDBSandbox Hardware;
        ASSERT_TRUE(Hardware.Import(
            {{"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"/><include>defs.xml</include>"
                            "<include>parts.xml</include></HARDWARE>"},
             {"defs.xml", "<defines><DEFINE type=\"PartType\" Name=\"Panel\" Value=\"5\"/>"
                          "<DEFINE type=\"PropertyControlType\" Name=\"CheckBox\" Value=\"1\"/>"
                          "<DEFINE type=\"PropertyControlType\" Name=\"List\" Value=\"2\"/></defines>"},
             {"parts.xml",
              "<PART typeid=\"5\" name=\"P\"><FUNCTIONBLOCK ID=\"0\" NAME=\"Main\"/>"
              "<PROPERTY name=\"Bright\" type=\"1\" Group=\"G\" Groupname=\"Look\" BitOfs=\"3\" BitSize=\"1\"/>"
              "<PROPERTY name=\"Mode\" type=\"2\" Group=\"G\" linkca=\"Nowhere\" BitSize=\"2\"/>"
              "</PART>"}}));
        Hwinfo_ns::IHWInfo* Part = Hardware.DataSet()->GetPartInfo(5);
        ASSERT_NE(Part, nullptr);
        Bo_ns::TObjectsList Properties;
        Hardware.Database()->GetQueries()->ListPartProperties(Part, &Properties);
        ASSERT_EQ(Properties.size(), 2u);
        Words.Resize(1, 0x8u);
        TPropertyFrm Frame;
        Frame.SetData(&Words, &Properties);
        const TGUIPropGroup& Group = Frame.Groups().at(u"G");
        EXPECT_EQ(Group.GroupBox->title(), QStringLiteral("Look"));
        EXPECT_EQ(Group.GroupBox->height(), 90);
        QCheckBox* Box = CheckBoxOf(Frame, u"G");
        ASSERT_NE(Box, nullptr);
        EXPECT_EQ(Box->text(), QStringLiteral("Bright"));
        EXPECT_TRUE(Box->isChecked());
        Vaqconfig_ns::TVAQComboBox* Combo = nullptr;
        for (QWidget* Control : Group.Props.back().Controls)
            if (auto* Each = dynamic_cast<Vaqconfig_ns::TVAQComboBox*>(Control))
                Combo = Each;
        ASSERT_NE(Combo, nullptr);
        EXPECT_EQ(Combo->GetActionLinkName(), u"Nowhere");
        EXPECT_EQ(Combo->count(), 0);
        EXPECT_EQ(log.Count(u"Can't link, because no config control found!)"), 1u);
        Frame.SetData(&Words, nullptr);
    });
}

TEST_F(PropertyFrame, FieldsOutsideTheWordsGetNoControlAndChangeNothing) {
    InApp([&](TPX5App&) {
        Words.Resize(1, 0x12345678u);
        const struct {
            int32_t Index, Offset;
            uint32_t Width;
        } Cases[] = {{0x7FFFFFFF, 0, 1}, {-1, 0, 1}, {256, 0, 1}, {0, 31, 2},
                     {0, 0x7FFFFFFF, 1}, {0, -3, 4}, {0, 32, 1}};
        for (const auto& Case : Cases) {
            auto Odd = std::make_unique<TOddRecord>(Case.Index, Case.Offset);
            Odd->SetPropValue(u"GroupName", UnicodeString(u"Odd"));
            Odd->SetPropValue(u"Type", 1u);
            Odd->SetBitSize(Case.Width);
            Records.Take(std::move(Odd));
        }
        // Entries that are no property record are skipped.
        Records.List.push_back(Bo_ns::TListObject(static_cast<Hwinfo_ns::IHWInfo*>(nullptr)));
        Hwinfo_ns::THWRouting Routing(nullptr);
        Records.List.push_back(Bo_ns::TListObject(static_cast<Hwinfo_ns::IHWInfo*>(&Routing)));
        TPropertyFrm Frame;
        Frame.SetData(&Words, &Records.List);

        const TGUIPropGroup& Odd = Frame.Groups().at(u"Odd");
        ASSERT_EQ(Odd.Props.size(), std::size(Cases));
        for (const TGUIProp& Prop : Odd.Props)
            EXPECT_TRUE(Prop.Controls.empty());
        EXPECT_EQ(Odd.GroupBox->height(), 20);
        for (size_t I = 0; I < std::size(Cases); ++I) {
            auto* Record = static_cast<THWProperty*>(Records.Owned[I].get());
            EXPECT_FALSE(Frame.SetBits(Record, 1)) << I;
            EXPECT_EQ(Frame.GetBits(Record), 0u) << I;
        }
        EXPECT_EQ(WordsOf(Words), std::vector<unsigned int>{0x12345678u});
        EXPECT_EQ(log.Count(u"has no usable bit field"), std::size(Cases));
        EXPECT_EQ(log.Count(u"is no hardware property"), 2u);
    });
}

TEST_F(PropertyFrame, AChangeNotesTheObjectOnceAndMarksTheProjectModified) {
    InApp([&](TPX5App& App) {
        auto* Manager = dynamic_cast<Pxd_ns::IPXProjectManager*>(App.GetProjectManager());
        EXPECT_NE(Manager, nullptr);
        TNotices Notices;
        Words.Resize(1, 0u);
        Records.Add({u"G", 1, 0, 0, 1});
        auto* Frame = new TPropertyFrm();
        Frame->AfterConstruction();
        Frame->SetData(&Words, &Records.List);
        const bool ModifiedBefore = Manager != nullptr && Manager->IsModified();
        CheckBoxOf(*Frame, u"G")->click();
        Notices.Pass(101);
        EXPECT_EQ(Words[0], 1u);
        EXPECT_EQ(std::count(Notices.Messages.begin(), Notices.Messages.end(), VAQ_WM_FRAME_MODIFIED), 1);
        EXPECT_FALSE(ModifiedBefore);
        EXPECT_TRUE(Manager != nullptr && Manager->IsModified());
        TBaseFrame::FreeFrame(Frame);
    });
}

TEST_F(PropertyFrame, TenThousandRecordsAndHugeTextsBuild) {
    InApp([&](TPX5App&) {
        const std::u16string Huge(64 * 1024, u'x');
        Records.Add({Huge.c_str(), 1, 0, 0, 1, Huge.c_str(), u"&&&"});
        for (uint32_t I = 0; I < 10000; ++I)
            Records.Add({u"Many", 3, I % 300, I % 32, 1});
        TPropertyFrm Frame;
        Frame.SetData(&Words, &Records.List);
        EXPECT_EQ(Frame.Groups().at(u"Many").Props.size(), 10000u);
        // The record's word holds indexes up to 31.
        EXPECT_EQ(Words.Size(), 32u);
    });
}

} // namespace propertyframetests
