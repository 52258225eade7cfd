// Tests of the project object base with a running application object: the data-fix notice to the windows registered
// for it.
#include "TestSupport/PXTestDoubles.h"

#include "Shared/Services/tests/AppTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace pxobjectapptests {

namespace {

using namespace pxtest;
using namespace apptest;

constexpr UINT kDataFixed = WM_USER + 0x35;

struct PXObjectApp : TAppFixture {
    std::unique_ptr<TTestApp> app;
    TFakePasses passes;
    TOneRoot roots;
    IVAQDataObjects* previous = nullptr;
    void SetUp() override {
        TAppFixture::SetUp();
        app = std::make_unique<TTestApp>(journal);
        app->StartUp();
        TVAQClassBroker& broker = *GetClassBroker();
        if (!broker.IsRegistered(&ClassID_TBVarString2))
            broker.Register(&ClassID_TBVarString2, &TBVarString2::Create, "Bo_ns::TBVarString2",
                            &TBVarString2::TypeHook);
        InitPropertyInfo();
        if (!broker.IsRegistered(&ClassID_TObjectTag))
            RegisterObjectTagClasses(broker);
        previous = GetVAQDataObjects();
        SetVAQDataObjects(&roots);
        SetModelPasses(&passes);
    }
    void TearDown() override {
        SetModelPasses(nullptr);
        SetVAQDataObjects(previous);
        DeinitPropertyInfo();
        app->ShutDown();
        app.reset();
        TAppFixture::TearDown();
    }
};

struct TSeen {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    int32_t noIDChecks;
};

TEST_F(PXObjectApp, FixDataSendsItsNoticeOnceAfterTheIDChecksAreBack) {
    TTestProject project;
    auto* cat = new TCat(&project, 5);
    std::vector<TSeen> seen;
    TWindow window([&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        seen.push_back({msg, wParam, lParam, project.Register.GetNoIDCheckCount()});
        return 0;
    });
    ASSERT_TRUE(app->SetMessageDispatching(kDataFixed, window.handle, true, true));
    const int32_t before = project.Register.GetNoIDCheckCount();

    passes.Messages = {{&TCat::ClassID, u"Level", u"fixed"}};
    EXPECT_TRUE(cat->FixData(nullptr));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].msg, kDataFixed);
    EXPECT_EQ(seen[0].wParam, 0u);
    EXPECT_EQ(seen[0].lParam, 0);
    EXPECT_EQ(seen[0].noIDChecks, before);

    // Also when nothing was fixed; the other passes send nothing.
    passes.Messages.clear();
    EXPECT_FALSE(cat->FixData(nullptr));
    EXPECT_TRUE(cat->ValidData());
    cat->LocalizeIDs(false);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(app->SetMessageDispatching(kDataFixed, window.handle, false, false));
}

} // namespace

} // namespace pxobjectapptests
