// The link messages reach the application window by a blocking send, with the field and the id, and the release
// record carries both words while the window handles it.
#include "Components/Controls/Qt/TestSupport/QtTestSupport.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditLinkMulti.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditPotLink.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkMessages.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQProductEditors.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace linkmessagetests {

using namespace Vaqobjecteditor_ns;

namespace {

struct TRecorded {
    UINT Message;
    WPARAM W;
    LPARAM L;
    void* Target = nullptr;
    void* Field = nullptr;
};

// The application double, its messages going to a window that reads the release record while it is alive.
class TRecordingApp : public ectest::TAppDouble {
public:
    TRecordingApp() {
        FWindow = AllocateHWnd([this](HWND, UINT Message, WPARAM W, LPARAM L) -> LRESULT {
            TRecorded entry{Message, W, L};
            if (Message == Vaqapp::VAQ_WM_UNLINK_PICKER && W != 0) {
                const auto* record = reinterpret_cast<const Vaqapp::TPX5UnlinkRecord*>(W);
                entry.Target = record->Target;
                entry.Field = record->LinkField;
            }
            Recorded.push_back(entry);
            return 1;
        });
    }
    ~TRecordingApp() { DeallocateHWnd(FWindow); }
    HWND GetHandle() override { return FWindow; }
    std::vector<TRecorded> Recorded;

private:
    HWND FWindow = 0;
};

} // namespace

TEST(LinkMessages, ReachTheApplicationWindowWithFieldAndID) {
    TRecordingApp app;
    std::vector<TRecorded>& recorded = app.Recorded;
    QWidget host;
    TVAQPotLink field(&host);
    int id = 0;
    const UINT messages[] = {Vaqapp::VAQ_WM_RESET_LOGIC_PICKER, Vaqapp::VAQ_WM_LINK_LOGIC_PICKER,
                             Vaqapp::VAQ_WM_RESET_AUDIO_PICKER, Vaqapp::VAQ_WM_LINK_AUDIO_PICKER,
                             Vaqapp::VAQ_WM_RESET_POT_PICKER,   Vaqapp::VAQ_WM_LINK_POT_PICKER};
    for (UINT message : messages)
        EXPECT_EQ(SendLinkMessage(message, &field, &id), 1);
    int object = 0;
    SendLinkReleased(TLinkPicker::Pot, &object, &field);

    ASSERT_EQ(recorded.size(), 7u);
    for (size_t index = 0; index < 6; ++index) {
        EXPECT_EQ(recorded[index].Message, messages[index]);
        EXPECT_EQ(recorded[index].W, reinterpret_cast<WPARAM>(&field));
        EXPECT_EQ(recorded[index].L, reinterpret_cast<LPARAM>(&id));
    }
    EXPECT_EQ(recorded[6].Message, Vaqapp::VAQ_WM_UNLINK_PICKER);
    EXPECT_EQ(recorded[6].L, 3);
    EXPECT_EQ(recorded[6].Target, &object);
    EXPECT_EQ(recorded[6].Field, &field);
}

TEST(LinkMessages, WithoutApplicationNothingIsSent) {
    EC_ns::SetECApplication(nullptr);
    QWidget host;
    TVAQAudioLink field(&host);
    EXPECT_EQ(SendLinkMessage(Vaqapp::VAQ_WM_LINK_AUDIO_PICKER, &field, nullptr), 0);
    SendLinkReleased(TLinkPicker::Audio, nullptr, &field);
}

TEST(ProductEditors, GroupKindIsRegisteredOnce) {
    RegisterProductEditors();
    const Bo_ns::TVAQClassID* id = FindEditorClassID(u"edgroup");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(std::memcmp(id, &ClassID_EDGroup, sizeof(*id)), 0);
    EXPECT_EQ(GetEditorFactoryInfo(ClassID_EDGroup).KindName, u"ED_Group");
    // The link kinds come with their create function and their documentation record.
    const std::pair<const char16_t*, const Bo_ns::TVAQClassID*> kinds[] = {
        {u"AudioLinkMulti", &ClassID_AudioLinkMulti},
        {u"LogicLinkMulti", &ClassID_LogicLinkMulti},
        {u"PotLink", &ClassID_PotLink},
    };
    for (const auto& [alias, classID] : kinds) {
        const Bo_ns::TVAQClassID* found = FindEditorClassID(alias);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(std::memcmp(found, classID, sizeof(*found)), 0);
        const TFactoryInfo& info = GetEditorFactoryInfo(*classID);
        EXPECT_TRUE(info.Create);
        ASSERT_TRUE(info.Doc);
        EXPECT_EQ(info.Doc()->Name, alias);
    }
    EXPECT_EQ(RegisterProductEditors(), 0u);
}

} // namespace linkmessagetests
