// Tests of the service base (further service ids, flags, creator and deleter of the service pattern) and of the program
// facts.
#include "Shared/Services/tests/AppTestSupport.h"

#include "Platform/ProgramInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

// This file's own names, apart from those of the other test files built with it.
namespace appservicetests {

using namespace apptest;
using Vaqapp::CreateAppService;
using Vaqapp::DeleteAppService;

namespace {

// A service whose construction fails as the test asks and that counts its destructions.
class TProbeService : public TVAQAppServiceBase {
public:
    static inline int destroyed = 0;
    explicit TProbeService(int fail = 0) {
        if (fail == 1)
            throw Platform::Exception(u"no resources");
        if (fail == 2)
            throw std::runtime_error("not a platform exception");
    }
    ~TProbeService() override { ++destroyed; }
};

class TOtherService : public TVAQAppServiceBase {};

} // namespace

TEST(AppServiceBase, ServiceIdsCompareInAllSixteenBytes) {
    TVAQAppServiceBase service;
    const TVAQClassID first = ClassIDFromText("{2E974EC1-59A3-4A8E-9907-803F1D419646}");
    const TVAQClassID sameFirstWord = ClassIDFromText("{2E974EC1-0000-0000-0000-000000000000}");
    const TVAQClassID lastByte = ClassIDFromText("{2E974EC1-59A3-4A8E-9907-803F1D419647}");

    EXPECT_FALSE(service.SupportsServiceID(&first));
    EXPECT_TRUE(service.AddServiceID(&first));
    EXPECT_FALSE(service.AddServiceID(&first));
    EXPECT_TRUE(service.SupportsServiceID(&first));
    // Ids that share the first word, or differ only in the last byte, are other ids.
    EXPECT_FALSE(service.SupportsServiceID(&sameFirstWord));
    EXPECT_FALSE(service.SupportsServiceID(&lastByte));
    EXPECT_TRUE(service.AddServiceID(&sameFirstWord));
    EXPECT_TRUE(service.RemoveServiceID(&first));
    EXPECT_FALSE(service.RemoveServiceID(&first));
    EXPECT_TRUE(service.SupportsServiceID(&sameFirstWord));
    EXPECT_FALSE(service.AddServiceID(nullptr));
    EXPECT_FALSE(service.SupportsServiceID(nullptr));
    EXPECT_FALSE(service.RemoveServiceID(nullptr));

    // The defaults of the base.
    EXPECT_FALSE(service.Init(nullptr, &first));
    EXPECT_FALSE(service.Shutdown(nullptr, &first));
    EXPECT_EQ(service.AsService(), &service);
}

TEST(AppServiceBase, FlagsAreSetAndCleared) {
    TVAQAppServiceBase service;
    EXPECT_EQ(service.GetServiceFlags(), 0u);
    service.SetServiceFlags(Vaqapp::VAQ_SVC_FLAG_ONDEMAND, true);
    service.SetServiceFlags(Vaqapp::VAQ_SVC_FLAG_ONDEMAND, true);
    EXPECT_EQ(service.GetServiceFlags(), 1u);
    service.SetServiceFlags(0x6, true);
    EXPECT_EQ(service.GetServiceFlags(), 7u);
    service.SetServiceFlags(Vaqapp::VAQ_SVC_FLAG_ONDEMAND, false);
    EXPECT_EQ(service.GetServiceFlags(), 6u);
}

TEST(AppServiceBase, ClassIdTexts) {
    constexpr TVAQClassID id = ClassIDFromText("{3BC3AC52-3C7F-40AC-94EC-A3EB756D1D7B}");
    EXPECT_EQ(id.Data1, 0x3BC3AC52u);
    EXPECT_EQ(id.Data2, 0x3C7Fu);
    EXPECT_EQ(id.Data3, 0x40ACu);
    const uint8_t tail[8] = {0x94, 0xEC, 0xA3, 0xEB, 0x75, 0x6D, 0x1D, 0x7B};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(id.Data4[i], tail[i]);
    EXPECT_TRUE(Bo_ns::IsSameClassID(ClassIDFromText("3bc3ac52-3c7f-40ac-94ec-a3eb756d1d7b"), id));
    EXPECT_TRUE(Bo_ns::IsSameClassID(Bo_ns::TVAQClassID{}, Bo_ns::EmptyClassID));
    for (const char* bad : {"", "{3BC3AC52-3C7F-40AC-94EC-A3EB756D1D7B", "{3BC3AC52-3C7F-40AC-94EC-A3EB756D1D7G}",
                            "3BC3AC52+3C7F-40AC-94EC-A3EB756D1D7B"})
        EXPECT_THROW(ClassIDFromText(bad), std::invalid_argument) << bad;
}

TEST(AppServiceBase, CreatorAndDeleterOfTheServicePattern) {
    TLogCapture log;
    IVAQAppService* made = CreateAppService<TProbeService>(u"Could not create TProbeService: %s");
    ASSERT_NE(made, nullptr);
    // A platform exception on the way is logged and answered with null; others pass on.
    EXPECT_EQ(CreateAppService<TProbeService>(u"Could not create TProbeService: %s", 1), nullptr);
    EXPECT_TRUE(log.Contains(u"ERROR  Could not create TProbeService: no resources"));
    EXPECT_THROW(CreateAppService<TProbeService>(u"Could not create TProbeService: %s", 2), std::runtime_error);

    TProbeService::destroyed = 0;
    EXPECT_TRUE(DeleteAppService<TProbeService>(nullptr));
    TOtherService other;
    EXPECT_TRUE(DeleteAppService<TProbeService>(&other)); // another class: not deleted
    EXPECT_EQ(TProbeService::destroyed, 0);
    EXPECT_TRUE(DeleteAppService<TProbeService>(made));
    EXPECT_EQ(TProbeService::destroyed, 1);
}

TEST(ProgramFacts, SystemAnswersComeFromTheSystemNotTheEnvironment) {
    Vaqapp::IVAQProgramFacts& facts = Vaqapp::ProgramFacts();
    const UnicodeString user = facts.UserName();
    const char* oldUser = std::getenv("USER");
    const std::string saved = oldUser ? oldUser : "";
    setenv("USER", "somebody-else", 1);
    EXPECT_EQ(facts.UserName(), user);
    EXPECT_FALSE(user.empty());
    if (oldUser)
        setenv("USER", saved.c_str(), 1);
    else
        unsetenv("USER");
    EXPECT_EQ(facts.ProcessId(), static_cast<uint32_t>(::getpid()));
    EXPECT_GE(facts.ProcessorCount(), 1u);
    EXPECT_EQ(facts.ProgramPath(), Platform::GetProgramPath());
    EXPECT_FALSE(facts.HostName().empty());

    // Installed facts replace them until they are taken away again.
    TFakeFacts fake;
    EXPECT_EQ(Vaqapp::SetProgramFacts(&fake), nullptr);
    EXPECT_EQ(&Vaqapp::ProgramFacts(), &fake);
    EXPECT_EQ(Vaqapp::SetProgramFacts(nullptr), &fake);
    EXPECT_EQ(&Vaqapp::ProgramFacts(), &facts);
}

} // namespace appservicetests
