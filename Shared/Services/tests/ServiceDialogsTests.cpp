// Tests of the dialogs service: no window layer, a provider that confirms or cancels, the default extension; the frame
// record and PlexorConstants.
#include "Shared/Services/VAQServiceDialogs.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the other test files built with it.
namespace servicedialogstests {

namespace {

using namespace Vaqsvc_dialogs;

TOpenDialogRequest seen;
bool confirm = true;

bool Provider(TOpenDialogRequest& request) {
    seen = request;
    if (confirm)
        request.fileName = u"/chosen/file.vp10";
    return confirm;
}

struct TProviderSwitch {
    TOpenDialogProvider before;
    explicit TProviderSwitch(TOpenDialogProvider p) : before(SetOpenDialogProvider(p)) {}
    ~TProviderSwitch() { SetOpenDialogProvider(before); }
};

TEST(ServiceDialogsTest, WithoutWindowLayerNothingIsChosen) {
    TProviderSwitch none(nullptr);
    TVAQServiceDialogs service(nullptr);
    EXPECT_EQ(service.GetServiceFlags() & Vaqapp::VAQ_SVC_FLAG_ONDEMAND, 0u);
    EXPECT_TRUE(service.Init(nullptr, IVAQServiceDialogs::GetServiceID()));
    EXPECT_TRUE(service.SupportsServiceID(IVAQServiceDialogs::GetServiceID()));
    UnicodeString name = u"a.vp10";
    EXPECT_FALSE(service.OpenFileDialog(name, u"*.vp10", 0, u"Open", 1));
    EXPECT_EQ(name, u"a.vp10");
    EXPECT_TRUE(service.Shutdown(nullptr, IVAQServiceDialogs::GetServiceID()));
}

TEST(ServiceDialogsTest, ProviderGetsTheRequestAndItsAnswerIsTaken) {
    TProviderSwitch installed(&Provider);
    TVAQServiceDialogs service(nullptr);
    struct TCase {
        const char16_t* name;
        const char16_t* extension;
    };
    for (const TCase& c :
         {TCase{u"a.vp10", u".vp10"}, TCase{u"a", u""}, TCase{u"dir.x/a", u""}, TCase{u"a.b.c", u".c"}}) {
        confirm = true;
        UnicodeString name = c.name;
        EXPECT_TRUE(service.OpenFileDialog(name, u"Projects|*.vp10", 0x24, u"Title", 2));
        EXPECT_EQ(seen.defaultExtension, c.extension);
        EXPECT_EQ(seen.fileName, c.name);
        EXPECT_EQ(seen.filter, u"Projects|*.vp10");
        EXPECT_EQ(seen.options, 0x24u);
        EXPECT_EQ(seen.title, u"Title");
        EXPECT_EQ(seen.filterIndex, 2);
        EXPECT_EQ(name, u"/chosen/file.vp10");
    }
    confirm = false;
    UnicodeString name = u"keep.vp10";
    EXPECT_FALSE(service.OpenFileDialog(name, u"", 0, u"", 0));
    EXPECT_EQ(name, u"keep.vp10");
}

TEST(ServiceDialogsTest, CreatorDeleterFrameInfoAndConstants) {
    IVAQAppService* service = IVAQServiceDialogs::Create(nullptr);
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(IVAQServiceDialogs::Delete(service));
    EXPECT_TRUE(IVAQServiceDialogs::Delete(nullptr));

    const TPXFrameInfo empty;
    EXPECT_EQ(empty.frameClass, nullptr);
    EXPECT_EQ(empty.name, u"");
    int frame = 0;
    const TPXFrameInfo info(&frame, u"Frame");
    const TPXFrameInfo copy(info);
    EXPECT_EQ(copy.frameClass, &frame);
    EXPECT_EQ(copy.name, u"Frame");
    EXPECT_FALSE(PlexorConstants::PlexorConstants());
}

} // namespace

} // namespace servicedialogstests
