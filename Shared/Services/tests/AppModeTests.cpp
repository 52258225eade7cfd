// Tests of the application's hidden mode from the settings, its lock file and the program version.
#include "Shared/Services/tests/AppTestSupport.h"

#include "Platform/Registry.h"
#include "VAQUtil/VAQVersionData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace appmodetests {

using namespace apptest;
using Platform::TRegAccess;
using Platform::TRegistry;
using Platform::TRegRoot;

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void WriteSetting(TRegRoot root, std::u16string_view name, std::u16string_view value) {
    TRegistry reg(TRegAccess::Full);
    reg.SetRootKey(root);
    ASSERT_TRUE(reg.OpenKey(Vaqapp::kVAQModeKey, true));
    reg.WriteString(name, value);
}

void WriteModeCodes() {
    WriteSetting(TRegRoot::LocalMachine, u"ModeCode1", u"ABCD");
    WriteSetting(TRegRoot::LocalMachine, u"ModeCode2", u"EFGHIJ");
    WriteSetting(TRegRoot::LocalMachine, u"ModeCode3", u"KLMNO");
}

} // namespace

using AppMode = TAppFixture;

TEST_F(AppMode, HiddenModeFromTheSettings) {
    struct TCase {
        bool codes;                // the machine's settings hold the three codes
        const char16_t* valueName; // the user's value, null for none
        const char16_t* value;
        uint32_t mode;
    };
    const TCase cases[] = {
        {true, u"ABCD", u"ABCD", 1}, {true, u"abcd", u"efghij", 2}, {true, u"AbCd", u"KlMnO", 3},
        {true, u"Abcd", u"", 0},     {true, u"Abcd", u"ABCDE", 0},  {true, u"Other", u"ABCD", 0},
        {true, nullptr, nullptr, 0}, {false, u"ABCD", u"ABCD", 0}, // no codes: only mode 0
    };
    int index = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << index);
        const std::string settings = dir / ("settings" + std::to_string(index++));
        setenv("VAQ_SETTINGS_DIR", settings.c_str(), 1);
        if (c.codes)
            WriteModeCodes();
        if (c.valueName)
            WriteSetting(TRegRoot::CurrentUser, c.valueName, c.value);
        {
            TTestApp app(journal);
            app.StartUp();
            EXPECT_EQ(app.GetVAQMode(), c.mode);
            EXPECT_TRUE(log.Contains(Platform::Format(u"TVAQAppBase::InitVAQMode - VAQMode: %u", c.mode)));
            EXPECT_EQ(Exists(app.GetLockFileName().ToUtf8()), c.mode != 0);
            app.ShutDown();
            // Reading the mode creates no key.
            TRegistry user(TRegAccess::Read);
            user.SetRootKey(TRegRoot::CurrentUser);
            EXPECT_EQ(user.KeyExists(Vaqapp::kVAQModeKey), c.valueName != nullptr);
        }
        EXPECT_FALSE(Exists(dir / "Plexor-tester-testhost-001a.lock")); // removed with the object
        log.Clear();
    }
}

TEST_F(AppMode, FailureWhileReadingTheModeLeavesItAsItWas) {
    {
        TRegistry reg(TRegAccess::Full);
        reg.SetRootKey(TRegRoot::LocalMachine);
        ASSERT_TRUE(reg.OpenKey(Vaqapp::kVAQModeKey, true));
        reg.WriteInteger(u"ModeCode1", 5); // not a text
    }
    TTestApp app(journal);
    EXPECT_TRUE(app.SetVAQMode(3));
    app.StartUp();
    EXPECT_EQ(app.GetVAQMode(), 3u);
    EXPECT_TRUE(log.Contains(u"TVAQAppBase::InitVAQMode - Set VAQMode FAILED!"));
    app.ShutDown();
}

TEST_F(AppMode, SetVAQModeAcceptsZeroToThree) {
    TTestApp app(journal);
    const std::string lock = dir / "Plexor-tester-testhost-001a.lock";
    EXPECT_EQ(app.GetLockFileName().ToUtf8(), lock);
    EXPECT_FALSE(app.SetVAQMode(4));
    EXPECT_EQ(app.GetVAQMode(), 0u);
    EXPECT_TRUE(log.Contains(u"TVAQAppBase::SetVAQMode - Invalid mode 4 refused"));
    EXPECT_FALSE(Exists(lock));

    EXPECT_TRUE(app.SetVAQMode(2));
    EXPECT_TRUE(log.Contains(u"TVAQAppBase::SetVAQMode - Changed from Old: 0 to New: 2"));
    EXPECT_TRUE(Exists(lock));
    ASSERT_EQ(::unlink(lock.c_str()), 0);
    EXPECT_FALSE(app.SetVAQMode(2)); // unchanged, but the lock file is made again
    EXPECT_TRUE(Exists(lock));
    EXPECT_TRUE(app.SetVAQMode(0));
    EXPECT_EQ(app.GetVAQMode(), 0u);
}

TEST_F(AppMode, LockFileNameKeepsOnlySafeCharacters) {
    facts.user = u"a b/c:verylongusername123";
    facts.host = u"h\u00f6st.example-1";
    facts.pid = 0x12345;
    TTestApp app(journal);
    EXPECT_EQ(app.GetLockFileName().ToUtf8(), dir / "Plexor-a_b_c_verylongus-h_st.example-1-12345.lock");
}

TEST_F(AppMode, LockFileGoesToTheStateFolderWhenTheProgramFolderIsReadOnly) {
    facts.path = "/proc/self/Plexor"; // a folder nobody can create files in
    TTestApp app(journal);
    EXPECT_EQ(app.GetLockFileName().ToUtf8(), "/proc/self/Plexor-tester-testhost-001a.lock");
    const std::string state = dir / "state";
    std::filesystem::create_directory(state);
    app.SetStateFolder(state);
    const std::string lock = state + "/Plexor-tester-testhost-001a.lock";
    EXPECT_EQ(app.GetLockFileName().ToUtf8(), lock);
    EXPECT_TRUE(app.SetVAQMode(1));
    EXPECT_TRUE(Exists(lock));
}

TEST_F(AppMode, LockFileIsNeitherTruncatedNorFollowedThroughALink) {
    const std::string lock = dir / "Plexor-tester-testhost-001a.lock";
    {
        TTestApp app(journal);
        vaqtest::WriteFile(lock, "keep");
        EXPECT_TRUE(app.SetVAQMode(1));
        EXPECT_EQ(vaqtest::ReadFile(lock), "keep");
    }
    const std::string target = dir / "target";
    ASSERT_EQ(::symlink(target.c_str(), lock.c_str()), 0);
    {
        TTestApp app(journal);
        EXPECT_TRUE(app.SetVAQMode(1));
        EXPECT_FALSE(Exists(target));
        EXPECT_TRUE(log.Contains(u"TVAQAppBase::SetVAQMode - Could not create lock file "));
    }
    EXPECT_TRUE(Exists(lock)); // not ours: left alone
}

TEST_F(AppMode, VersionFromTheBuildOrFromTheProvider) {
    const std::array<uint16_t, 4> parts = Vaqutil_ns::ParseVersionNumbers(Vaqutil_ns::ProgramVersionText());
    const uint32_t built = static_cast<uint32_t>(parts[0] & 0xFF) << 24 | static_cast<uint32_t>(parts[1] & 0xFF) << 16 |
                           static_cast<uint32_t>(parts[2] & 0xFF) << 8 | static_cast<uint32_t>(parts[3] & 0xFF);
    ASSERT_NE(built, 0u);
    TTestApp app(journal);
    EXPECT_EQ(app.GetVersion(), 0u); // nothing read yet
    app.StartUp();
    EXPECT_EQ(app.GetVersion(), built);

    static constexpr auto provider = [] { return uint32_t{0x01020304}; };
    EXPECT_TRUE(app.SetVersionProvider(provider));
    EXPECT_FALSE(app.SetVersionProvider(provider));
    EXPECT_EQ(app.GetVersion(), 0x01020304u);
    EXPECT_TRUE(app.SetVersionProvider(nullptr));
    EXPECT_EQ(app.GetVersion(), built);
    app.ShutDown();
}

} // namespace appmodetests
