// The least that reading or importing a tree of records does: make each record through the class
// broker and drop it again, with no byte read. A benchmark prints it beside its own figure, as a
// ratio to the same baseline, so that what is left above it can be told from what every record
// costs to exist at all.
#pragma once

#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQClassInfo.h"

#include <ctime>
#include <memory>
#include <unordered_set>
#include <vector>

namespace BenchMakeOnly {

// The classes of the records below Root, one entry per record, in tree order; containers are left
// out, because their owners make them, and so are the parts of a record that no broker makes.
inline std::vector<const Bo_ns::TVAQClassID*> RecordClasses(Bo_ns::IBlockObject& Root) {
    static thread_local std::vector<Bo_ns::IBlockObject*>* Found = nullptr;
    std::vector<Bo_ns::IBlockObject*> Children;
    Found = &Children;
    Root.ListChilds(nullptr, true, [](Bo_ns::IBlockObject* Child, bool*) {
        Found->push_back(Child);
        return false;
    });
    Found = nullptr;
    std::vector<const Bo_ns::TVAQClassID*> Classes;
    Classes.reserve(Children.size());
    std::unordered_set<Bo_ns::IBlockObject*> Seen;
    for (Bo_ns::IBlockObject* Child : Children) {
        // A vector's element is listed as its child and as its element.
        if (!Seen.insert(Child).second || dynamic_cast<Bo_ns::IBOBaseVector*>(Child) != nullptr)
            continue;
        // A part that its owner makes itself has no class of the broker's.
        auto* Class = dynamic_cast<Bo_ns::IVAQClass*>(Child);
        if (Class != nullptr && Bo_ns::GetClassBroker()->IsRegistered(Class->GetClassInfo()->GetClassID()))
            Classes.push_back(Class->GetClassInfo()->GetClassID());
    }
    return Classes;
}

// The calling thread's CPU time in seconds.
inline double ThreadSeconds() {
    timespec Now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

// Seconds of the thread's CPU clock to make one object of each class through the broker, keep them all, and drop
// them.
inline double MakeAndDropSeconds(const std::vector<const Bo_ns::TVAQClassID*>& Classes) {
    std::vector<std::unique_ptr<Bo_ns::IVAQClass>> Made;
    Made.reserve(Classes.size());
    const double Start = ThreadSeconds();
    for (const Bo_ns::TVAQClassID* Class : Classes) {
        Bo_ns::TVAQClassInfo* Info = nullptr;
        Made.emplace_back(Bo_ns::GetClassBroker()->Create(Class, nullptr, Info, 0));
    }
    Made.clear();
    return ThreadSeconds() - Start;
}

} // namespace BenchMakeOnly
