// The validation pass: every value that can validate itself is asked; objects marked for it are validated in jobs of
// the pass's own bundle.
#include "VAQData/Passes/ValidationPass.h"

#include "Platform/Threads.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/BlockValue.h"
#include "VAQData/Core/DataJobsIntf.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <exception>

namespace Bo_ns {

namespace {

constexpr uint32_t LogValidation = 0x10004;
constexpr uint32_t LogNoThreads = 0x2005;
constexpr uint32_t LogJobError = 0x2001;

// Validator jobs that exist in the process; only for the count in the log.
std::atomic<int32_t> gJobCount{0};

void RaiseTo(std::atomic<int16_t>& Worst, int16_t Code) {
    int16_t Seen = Worst.load();
    while (Code > Seen && !Worst.compare_exchange_weak(Seen, Code)) {
    }
}

} // namespace

int32_t TBlockFilterDataValidator::GetJobCount() noexcept {
    return gJobCount.load();
}

TBlockFilterDataValidator::TBlockFilterDataValidator(int32_t State, uint32_t Flags)
    : TPassFilter(State, Flags | bffPass, 9), FQueue(GetDataJobQueue()) {
    if (FQueue == nullptr)
        Vaqinfo_ns::InfoFormatter().Print(LogNoThreads, u"Validate: multithreading not available!");
}

TBlockFilterDataValidator::~TBlockFilterDataValidator() {
    FBundle.reset();
    Vaqinfo_ns::InfoFormatter().Print(LogValidation, u"Validated %d objects", static_cast<int>(gJobCount.load()));
}

int16_t TBlockFilterDataValidator::Write(const char16_t*, IBlockObject* Root) {
    if (Root == nullptr)
        return GetResult();
    const bool Opens = FBundle == nullptr && FQueue != nullptr && (FFlags & bffNoJobs) == 0 && Platform::IsMainThread();
    if (Opens) {
        FJobResult.store(bfrOK);
        FBundle = std::make_unique<TDataJobBundle>(FQueue, &FPending);
    }
    try {
        GuardedIO(Root, "TBlockFilterDataValidator::Write", __LINE__);
    } catch (...) {
        if (Opens)
            FBundle.reset();
        throw;
    }
    if (Opens) {
        // Waits for this pass's jobs only, running waiting ones on this thread.
        FBundle.reset();
        const int16_t Found = FJobResult.load();
        if (Found >= bfrInvalidItem)
            SetResult(Found, u"");
    }
    return GetResult();
}

// The job that validates one sub-tree on a worker with a pass of its own, which makes no further jobs,
// and hands that pass's findings to the pass that queued it. The queuing pass raises its pending
// counter for the job; the job lowers it when it ends, also when the validation throws.
class TValidatorJob {
public:
    TValidatorJob(TBlockFilterDataValidator* Filter, int32_t State, const UnicodeString& Name, IBlockObject* Object)
        : FFilter(Filter), FState(State), FName(Name), FObject(Object), FCounted(std::make_shared<TCounted>()) {}

    void operator()() const { DoTheWork(); }

    void DoTheWork() const {
        struct TDone {
            std::atomic<int32_t>& Pending;
            ~TDone() { Pending.fetch_sub(1); }
        } Done{FFilter->FPending};
        try {
            TBlockFilterDataValidator Local(FState, bffNoJobs);
            Local.Write(FName.c_str(), FObject);
            RaiseTo(FFilter->FJobResult, Local.GetResult());
            if (const uint32_t Found = Local.GetFailureCount(); Found != 0) {
                std::vector<UnicodeString> Lines;
                {
                    std::lock_guard Lock(Local.FFailureLock);
                    Lines.swap(Local.FFailureLines);
                }
                FFilter->AddFailures(Found, Lines);
            }
        } catch (...) {
            const UnicodeString Text = Vaqinfo_ns::GetExceptionText(std::current_exception());
            Vaqinfo_ns::InfoFormatter().Print(LogJobError, u"Validate BO(%s) Error: %s", FObject->GetClassName(), Text);
            RaiseTo(FFilter->FJobResult, bfrFirstError);
        }
    }

private:
    struct TCounted {
        TCounted() { gJobCount.fetch_add(1); }
        ~TCounted() { gJobCount.fetch_sub(1); }
    };

    TBlockFilterDataValidator* FFilter;
    int32_t FState;
    UnicodeString FName;
    IBlockObject* FObject;
    // Counts the job among the living validator jobs while a copy of it exists.
    std::shared_ptr<TCounted> FCounted;
};

bool TBlockFilterDataValidator::PushJob(const char16_t* Name, IBlockObject* Object) {
    const TValidatorJob Job(this, FState, Name != nullptr ? UnicodeString(Name) : UnicodeString(), Object);
    FPending.fetch_add(1);
    bool Queued = false;
    try {
        Queued = FBundle->Push(Job);
    } catch (...) {
        FPending.fetch_sub(1);
        throw;
    }
    if (!Queued)
        FPending.fetch_sub(1);
    return Queued;
}

int16_t TBlockFilterDataValidator::DoIONamedBO(const char16_t* Name, IBlockObject*& Object, int32_t) {
    if (FState != bfsWriting || Object == nullptr)
        return GetResult();
    if (FBundle != nullptr && (Object->GetBlockFlags() & bofMultiThreadedPass) != 0 && Platform::IsMainThread() &&
        PushJob(Name, Object))
        return GetResult();
    SetCurrentObject(Object);
    return GuardedIO(Object, "TBlockFilterDataValidator::DoIONamedBO", __LINE__);
}

int16_t TBlockFilterDataValidator::DoIO(const char16_t* Name, IBlockValue& Value, const void*) {
    if (FState == bfsWriting)
        Check(dynamic_cast<IValidateData*>(&Value), Name);
    return GetResult();
}

int16_t TBlockFilterDataValidator::DoIOProperty(IVAQPropertyIntern* Property) {
    if (FState != bfsWriting)
        return bfrOK;
    IVAQClass* Value = PropertyObject(Property);
    if (auto* Block = dynamic_cast<IBlockObject*>(Value))
        DoIONamedBO(Property->GetDescription().GetName().c_str(), Block, 0);
    else
        Check(dynamic_cast<IValidateData*>(Value), Property->GetDescription().GetName().c_str());
    // The manager's walk goes on whatever was found: the pass keeps its own code.
    return bfrOK;
}

void TBlockFilterDataValidator::Check(IValidateData* Value, const char16_t* Name) {
    if (Value == nullptr || Value->Validate() == 1)
        return;
    IBlockObject* Current = GetCurrentObject();
    // The object's class and the value's name, so that the line says what was found.
    UnicodeString What = Current != nullptr ? Current->GetClassName() : UnicodeString(u"(unknown)");
    if (Name != nullptr && *Name != u'\0')
        What += u"." + UnicodeString(Name);
    Vaqinfo_ns::InfoFormatter().Print(LogValidation, u"Validation failed: %s", What);
    AddFailures(1, {u"Validation failed: " + What});
    SetResult(bfrInvalidItem, u"");
}

void TBlockFilterDataValidator::AddFailures(uint32_t Count, const std::vector<UnicodeString>& Lines) {
    std::lock_guard Lock(FFailureLock);
    for (const UnicodeString& Line : Lines)
        if (FFailureLines.size() < MaxReportedFailures)
            FFailureLines.push_back(Line);
    FFailures.fetch_add(Count);
}

UnicodeString TBlockFilterDataValidator::GetFailureText() const {
    std::lock_guard Lock(FFailureLock);
    UnicodeString Text;
    for (const UnicodeString& Line : FFailureLines)
        Text += Line + u"\n";
    if (const uint32_t Count = FFailures.load(); Count > MaxReportedFailures)
        Text += u"... and " + UnicodeString::FromUtf8(std::to_string(Count - MaxReportedFailures)) + u" more\n";
    return Text;
}

} // namespace Bo_ns
