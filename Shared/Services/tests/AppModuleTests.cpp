// Tests of the program's exports as a module loaded into the process uses them, and of the rule that accepts only the
// program's own.
#include "Shared/Services/tests/AppTestSupport.h"

#include "VAQUtil/VaqInfoFmtrShared.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

// This file's own names, apart from those of the other test files built with it.
namespace appmoduletests {

using namespace apptest;

namespace {

// The test module, loaded with its symbols made global for the length of a test.
struct TModule {
    void* handle = dlopen(VAQ_TEST_APPMODULE, RTLD_NOW | RTLD_GLOBAL);
    ~TModule() {
        if (handle)
            dlclose(handle);
    }
    template <class F>
    F Get(const char* name) {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
};

} // namespace

using AppModule = TAppFixture;

TEST_F(AppModule, ModuleReachesTheHostApplicationAndLog) {
    TModule module;
    ASSERT_NE(module.handle, nullptr) << dlerror();
    auto hostApp = module.Get<IVAQApp* (*)()>("AppModuleHostApp");
    auto hostVersion = module.Get<uint32_t (*)()>("AppModuleHostVersion");
    auto hostFilter = module.Get<uint32_t (*)()>("AppModuleHostFilter");
    auto write = module.Get<void (*)(uint32_t, const char16_t*)>("AppModuleLog");
    auto ownCalled = module.Get<bool (*)()>("AppModuleOwnExportCalled");
    ASSERT_TRUE(hostApp && hostVersion && hostFilter && write && ownCalled);

    EXPECT_EQ(hostApp(), nullptr); // no application yet
    {
        TTestApp app(journal);
        app.SetVersionProvider([] { return uint32_t{0x0A0B0C0D}; });
        EXPECT_EQ(hostApp(), static_cast<IVAQApp*>(&app));
        EXPECT_EQ(hostVersion(), 0x0A0B0C0Du);
    }
    EXPECT_EQ(hostApp(), nullptr);

    EXPECT_EQ(hostFilter(), Vaqinfo_ns::InfoFormatter().GetMessageFilter());
    write(Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_WARN, u"from the module");
    EXPECT_TRUE(log.Contains(u"WARN   AppModule from the module"));
    write(Vaqinfo_ns::VAQ_CAT_THREADS | Vaqinfo_ns::VAQ_LVL_WARN, u"filtered by the host");
    EXPECT_FALSE(log.Contains(u"filtered by the host"));
    EXPECT_FALSE(ownCalled());
}

TEST_F(AppModule, OnlySymbolsOfTheProgramAreAccepted) {
    TModule module;
    ASSERT_NE(module.handle, nullptr) << dlerror();
    // Visible to a global look-up, but in the module, not in the program.
    ASSERT_NE(dlsym(RTLD_DEFAULT, "AppModuleLog"), nullptr);
    EXPECT_EQ(Vaqinfo_ns::FindMainProgramExport("AppModuleLog"), nullptr);
    EXPECT_FALSE(Vaqinfo_ns::IsInMainProgram(dlsym(module.handle, "GetProcessVAQApp")));
    // The program's own exports.
    EXPECT_EQ(Vaqinfo_ns::FindMainProgramExport("GetProcessVAQApp"), reinterpret_cast<void*>(&GetProcessVAQApp));
    EXPECT_EQ(Vaqinfo_ns::FindMainProgramExport("VIFF_Log"), reinterpret_cast<void*>(&VIFF_Log));
    EXPECT_TRUE(Vaqinfo_ns::IsInMainProgram(reinterpret_cast<void*>(&VIFF_GetMsgFilter)));
    EXPECT_EQ(Vaqinfo_ns::FindMainProgramExport("NoSuchExport"), nullptr);
    EXPECT_EQ(Vaqinfo_ns::FindMainProgramExport(nullptr), nullptr);
    EXPECT_FALSE(Vaqinfo_ns::IsInMainProgram(nullptr));
}

TEST_F(AppModule, LogSinkTakesNullTextsAsEmpty) {
    VIFF_Log(nullptr, Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_ERROR, u"no source");
    VIFF_Log(u"SRC", Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_ERROR, nullptr);
    VIFF_Log(nullptr, Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_ERROR, nullptr);
    EXPECT_TRUE(log.Contains(u"ERROR   no source\n"));
    EXPECT_TRUE(log.Contains(u"ERROR  SRC \n"));
    EXPECT_FALSE(log.Contains(u"(null)"));
    EXPECT_EQ(log.Count(u"ERROR  "), 3u);
}

} // namespace appmoduletests
