// The setting of the project-root tests: the project classes registered, a fixed model clock in UTC, fixed program
// facts, and byte helpers for binary32 images of a root.
#pragma once

#include "TestSupport/PXTestDoubles.h"

#include "Platform/Streams.h"
#include "Shared/Services/VAQProgramFacts.h"
#include "TestSupport/FormatTestSupport.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQPXData/Global/PXModelClock.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHistory.h"
#include "VAQPXData/Project/PXProject.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace pxtest {

class TRootFacts : public Vaqapp::IVAQProgramFacts {
public:
    std::string ProgramPath() override { return "/opt/test/plexor"; }
    UnicodeString UserName() override { return u"tester"; }
    UnicodeString HostName() override { return u"testhost"; }
    uint32_t ProcessId() override { return 42; }
    uint32_t ProcessorCount() override { return 2; }
    UnicodeString DisplayName() override { return Display; }
    // The look-up's outcome: found when the display name is not empty, else the outcome set here.
    TDisplayNameLookup LookupDisplayName() override {
        TDisplayNameLookup Answer;
        Answer.Name = Display;
        Answer.Outcome = Display.empty() ? Failure : TLookup::Found;
        Answer.Error = Display.empty() ? Error : 0;
        return Answer;
    }
    UnicodeString Display = u"Test User";
    TLookup Failure = TLookup::NoEntry;
    int Error = 0;
};

// The object written through the filter under the root name "TST" (stream header with a kept write time);
// the text forms as UTF-8 or UTF-16 bytes, as the filter writes them.
template <class TFilter>
std::vector<uint8_t> WriteObject(Bo_ns::IBlockObject& Object, uint32_t Flags = 0) {
    Pxd_ns::InitProjectFileVersion();
    Bo_ns::TBlockFilterVersion Version = Bo_ns::ProjectFileVersion;
    Platform::TMemoryStream Stream;
    {
        TFilter Filter(&Stream, Flags | Bo_ns::bffNoJobs | Bo_ns::bffKeepWriteTime, &Version);
        Filter.GetWriteTime().SetValue(0x5F000000);
        EXPECT_LT(Filter.Write(u"TST", &Object), Bo_ns::bfrFirstError);
    }
    return formattest::BytesOf(Stream);
}

// Reads bytes written by WriteObject into the object; the read's code.
template <class TFilter>
int16_t ReadObject(Bo_ns::IBlockObject& Object, const std::vector<uint8_t>& Bytes, uint32_t Flags = 0) {
    Pxd_ns::InitProjectFileVersion();
    Bo_ns::TBlockFilterVersion Version = Bo_ns::ProjectFileVersion;
    Platform::TMemoryStream Stream;
    formattest::Load(Stream, Bytes);
    TFilter Filter(&Stream, Flags | Bo_ns::bffNoJobs, &Version);
    return Filter.Read(u"TST", &Object, false);
}

inline int64_t RootTestNow = 86400;
inline int64_t RootTestClock() {
    return RootTestNow;
}

class PXRootTest : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        const char* TZ = std::getenv("TZ");
        if (TZ != nullptr)
            SavedTZ = TZ;
        setenv("TZ", "UTC", 1);
        tzset();
        RootTestNow = 86400;
        PreviousClock = SetPXModelClock(&RootTestClock);
        PreviousFacts = Vaqapp::SetProgramFacts(&Facts);
        // The project classes come with their own creators, also that of TPXObject.
        GetClassBroker()->Unregister(&ClassID_TPXObject);
        RegisterProjectClasses();
    }
    void TearDown() override {
        UnregisterProjectClasses();
        if (!GetClassBroker()->IsRegistered(&ClassID_TPXObject))
            GetClassBroker()->Register(&ClassID_TPXObject, &TPXObject::Create, TPXObject::ClassName);
        Vaqapp::SetProgramFacts(PreviousFacts);
        SetPXModelClock(PreviousClock);
        if (SavedTZ)
            setenv("TZ", SavedTZ->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        PXTest::TearDown();
    }

    // The root's binary32 image with stream header, written with the flags (and a kept write time).
    static std::vector<uint8_t> WriteRoot(TPXProject& Root, uint32_t Flags = 0) {
        InitProjectFileVersion();
        TBlockFilterVersion Version = ProjectFileVersion;
        Platform::TMemoryStream Stream;
        TBinaryFilter32 Filter(&Stream, Flags | bffKeepWriteTime | bffNoJobs, &Version);
        Filter.GetWriteTime().SetValue(0x5F000000);
        const int16_t Code = Filter.Write(u"PROJECT", &Root);
        EXPECT_LT(Code, bfrFirstError);
        const auto* Data = static_cast<const uint8_t*>(Stream.Memory());
        return std::vector<uint8_t>(Data, Data + Stream.Size());
    }

    // Reads an image into the root; the read's code.
    static int16_t ReadRoot(TPXProject& Root, const std::vector<uint8_t>& Bytes, uint32_t Flags = 0) {
        InitProjectFileVersion();
        TBlockFilterVersion Version = ProjectFileVersion;
        Platform::TMemoryStream Stream;
        if (!Bytes.empty())
            Stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        Stream.SetPosition(0);
        TBinaryFilter32 Filter(&Stream, Flags | bffNoJobs, &Version);
        try {
            return Filter.Read(u"PROJECT", &Root, false);
        } catch (const std::exception&) {
            return -1; // a throw out of the reader is a failure of the test, never a read result
        }
    }

    TRootFacts Facts;
    Vaqapp::IVAQProgramFacts* PreviousFacts = nullptr;
    TPXClock PreviousClock = nullptr;
    std::optional<std::string> SavedTZ;
};

} // namespace pxtest
