// THWResource: one named value of a function block or an interface (resource, rule or constant) with its cached name
// hash.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Core/HWResourceIntf.h"

#include <atomic>
#include <mutex>
#include <string_view>

namespace Hwinfo_ns {

// Values, in stream order: "Name", "Value", "Units", "Condition" (up to 4096 characters),
// "Description" and "Hash" (0 until computed).
class THWResource : public THWInfo, public IHWResource {
public:
    static constexpr TVAQClassID ClassID{0xB129C0CE, 0x57D3, 0x4B7A, {0xA0, 0x53, 0xFB, 0xAD, 0x1B, 0x5F, 0x29, 0xF7}};

    explicit THWResource(IBlockObject* Parent);

    // The "Name" text.
    UnicodeString GetDisplayName() override;
    int16_t DoIOObject(TBlockFilter* Filter) override;
    // A writing filter fills "Hash" before the values are written.
    void BeforeIO(TBlockFilter* Filter) override;

    IHWInfo* GetHWInfo() override { return this; }
    // A stored non-zero "Hash" is answered as it is; otherwise the name is hashed and stored. Safe
    // from several threads: they all store the same value.
    uint32_t GetHash() override;
    // Whether the "Name" text equals the name, read from the held text without making a copy.
    bool HasName(std::u16string_view Name);

private:
    std::atomic<uint32_t> FHash{0};
    std::mutex FHashLock;
};

} // namespace Hwinfo_ns
