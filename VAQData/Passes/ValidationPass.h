// TBlockFilterDataValidator: the pass that asks every value of a tree that can validate itself whether it is valid,
// with large sub-trees validated in jobs on the one job queue.
#pragma once

#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQData/Passes/PassFilter.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Bo_ns {

class IDataJobQueue;
class IValidateData;
class TDataJobBundle;

// Walks a tree in the write state and changes nothing. A value (IValidateData, directly or held by
// an object-valued property) whose Validate answers anything but 1 is logged ("Validation failed:
// %s" with the current object's class name or "(unknown)") and raises the result code to 103 with
// one message per failure; the walk goes on, every property included.
//
// On the main thread, with the program's job queue and without bffNoJobs, an object whose block
// flags carry bofMultiThreadedPass is validated by a job of this pass's own bundle, with a pass of
// its own that makes no further jobs. Write waits for its bundle (helping to run its jobs) and then
// takes over the jobs' findings: 103 once when any job found an invalid value, or the worst error
// code a job met.
class TBlockFilterDataValidator : public TPassFilter {
public:
    explicit TBlockFilterDataValidator(int32_t State = bfsWriting, uint32_t Flags = 0);
    ~TBlockFilterDataValidator() override;

    UnicodeString GetFilterName() override { return u"DataValidationFilter"; }
    // Unused by the pass itself; kept for callers that read a pass's messages by list.
    IVAQResultInfos* GetResultInfos() { return &FResults; }

    int16_t Read(const char16_t*, IBlockObject*, bool) override { return GetResult(); }
    int16_t Write(const char16_t* RootName, IBlockObject* Root) override;
    int16_t DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t ID) override;
    int16_t DoIO(const char16_t* Name, IBlockValue& Value, const void* Key) override;
    int16_t DoIOProperty(IVAQPropertyIntern* Property) override;

    // Validator jobs that exist in the process now.
    static int32_t GetJobCount() noexcept;

    // The values found invalid by this pass and its jobs, and the text of their reports, one line
    // each ("Validation failed: " and the class name of the object met), the first
    // MaxReportedFailures of them and then a line with the count of the others.
    uint32_t GetFailureCount() const noexcept { return FFailures.load(); }
    UnicodeString GetFailureText() const;
    static constexpr uint32_t MaxReportedFailures = 20;

private:
    friend class TValidatorJob;
    // A value that does not validate is a finding named by its object's class and its own name (empty: none).
    void Check(IValidateData* Value, const char16_t* Name);
    // Counts failures and keeps their lines while there is room.
    void AddFailures(uint32_t Count, const std::vector<UnicodeString>& Lines);
    // Queues the object's validation; false when it was not queued.
    bool PushJob(const char16_t* Name, IBlockObject* Object);

    TVAQResultInfos FResults;
    IDataJobQueue* FQueue;
    std::unique_ptr<TDataJobBundle> FBundle;  // open during a Write on the main thread
    std::atomic<int32_t> FPending{0};         // jobs of this pass not yet finished
    std::atomic<int16_t> FJobResult{0};       // the worst code the jobs reached
    std::atomic<uint32_t> FFailures{0};       // invalid values met, jobs included
    mutable std::mutex FFailureLock;          // guards FFailureLines against the jobs
    std::vector<UnicodeString> FFailureLines; // the first failures' lines
};

} // namespace Bo_ns
