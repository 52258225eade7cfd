// The stack register: stacks with hit counts, reserved on first use, and their dump to the log.
#include "VAQUtil/VAQStackRegister.h"

#include "Platform/Format.h"
#include "Platform/StackTrace.h"
#include "VAQUtil/VAQDbgHelp.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cstring>

namespace Vaqutil_ns {

namespace {
constexpr uint32_t kDumpCode = 0x400004;
constexpr size_t kMaxEntryText = 32768;
} // namespace

TStackRegister::TStackRegister(const char16_t* name, uint32_t capacity)
    : acquired_(Vaqinfo_ns::DbgHelp().Acquire()), name_(name), capacity_(capacity) {}

TStackRegister::~TStackRegister() {
    if (acquired_)
        Vaqinfo_ns::DbgHelp().Release();
}

uint32_t TStackRegister::Used() const {
    std::lock_guard<std::mutex> g(lock_);
    return used_;
}

bool TStackRegister::Reserved() const {
    std::lock_guard<std::mutex> g(lock_);
    return entries_ != nullptr;
}

void TStackRegister::Add(const char* action, const void* const* frames, uint32_t frameCount, int32_t min, int32_t max) {
    TStackRegisterEntry e{};
    if (action)
        std::strncpy(e.action, action, sizeof e.action - 1);
    e.frameCount = std::min<uint32_t>(frameCount, 32);
    for (uint32_t i = 0; i < e.frameCount; ++i)
        e.frames[i] = frames ? frames[i] : nullptr;
    e.active = 1;
    e.hits = 1;
    e.min = min;
    e.max = max;

    std::lock_guard<std::mutex> g(lock_);
    if (capacity_ == 0)
        return;
    if (!entries_)
        entries_ = std::make_unique<TStackRegisterEntry[]>(capacity_); // zeroed
    for (uint32_t i = 0; i < used_; ++i) {
        TStackRegisterEntry& stored = entries_[i];
        if (stored.frameCount == e.frameCount && std::strcmp(stored.action, e.action) == 0 &&
            std::equal(e.frames, e.frames + e.frameCount, stored.frames)) {
            ++stored.hits;
            return;
        }
    }
    if (used_ < capacity_)
        entries_[used_++] = e;
}

void TStackRegister::Dump(uint32_t maxCount) {
    auto& log = Vaqinfo_ns::InfoFormatter();
    std::lock_guard<std::mutex> g(lock_);
    // Entries past used_ are all zero, so sorting the stored ones orders the whole table.
    if (entries_)
        std::stable_sort(entries_.get(), entries_.get() + used_,
                         [](const TStackRegisterEntry& a, const TStackRegisterEntry& b) { return a.hits > b.hits; });
    const uint32_t n = std::min(maxCount, used_);
    log.Print(kDumpCode, u"Dump %s (%u of %u entries):", name_, n, used_);
    Vaqinfo_ns::TVAQDbgHlpFcts fcts;
    for (uint32_t i = 0; i < n; ++i) {
        const TStackRegisterEntry& e = entries_[i];
        if (!e.active)
            continue;
        AnsiString text;
        if (e.min != 0 || e.max != 0)
            text += Platform::Format("\tAction: %s Min(%d) Max(%d)\n", e.action, e.min, e.max);
        for (uint32_t f = 2; f < e.frameCount && e.frames[f]; ++f) {
            Platform::TStackSymbol symbol;
            if (fcts.Symbol(e.frames[f], symbol))
                text += Platform::Format("\t%p: %s  + %llu \n", e.frames[f], symbol.name,
                                         static_cast<unsigned long long>(symbol.offset));
            else
                text += Platform::Format("\t%p\n", e.frames[f]);
        }
        if (text.size() > kMaxEntryText - 1)
            text.resize(kMaxEntryText - 1);
        log.Print(kDumpCode, u"\nHitCount :%u\n%S \n", e.hits, text);
    }
}

TStackRegister& ThreadLockConflictRegister() {
    static TStackRegister* reg = new TStackRegister(u"ThreadLock Conflict", 32786);
    return *reg;
}

} // namespace Vaqutil_ns
