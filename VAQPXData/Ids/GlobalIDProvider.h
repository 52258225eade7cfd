// TGlobalIDProvider: the project's providers of the item ids that belong to no object: the "none" and special ids
// of the id schemes, and one provider per entry of the value lists of the hardware database.
#pragma once

#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQPXData/Ids/IDProviderCollection.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Pxd_ns {

class TGlobalIDProvider : public TIDProviderCollection {
public:
    // A fixed provider: the scheme by name and number, the id (UseDefaultID: the scheme's default
    // id), and whether GetGlobalProvider answers it for the scheme's number.
    static constexpr uint32_t UseDefaultID = 0xFFFFFFFFu;
    struct TFixedRow {
        const char16_t* SchemaName;
        uint32_t SchemaNumber;
        uint32_t ID;
        bool Answers;
    };
    // A value list loaded under a data type.
    struct TValueListRow {
        const char16_t* ListName;
        const char16_t* TypeName;
    };
    static std::span<const TFixedRow> GetFixedRows() noexcept;
    static std::span<const TValueListRow> GetValueListRows() noexcept;

    // A member of the project root: the parent is the project, the id 0. Makes the fixed providers,
    // then loads the value lists.
    explicit TGlobalIDProvider(IPXProject* Project);
    ~TGlobalIDProvider() override;

    // Loads every value list again; true whatever the versions.
    bool BeforeHWInfoUpdate(int32_t OldVersion, int32_t NewVersion) override;
    bool ListSearchProps(Bo_ns::TObjectsList&) override { return false; }

    Bo_ns::IItemIDProvider* GetGlobalProvider(uint32_t SchemaNumber) override;
    void UpdateProviders() override { RegisterValueLists(); }

    // The fixed provider of the table row (0-based), or null.
    Bo_ns::TItemIDProvider* GetFixedProvider(size_t Row) const noexcept {
        return Row < FFixed.size() ? FFixed[Row].get() : nullptr;
    }

private:
    void RegisterValueLists();

    std::vector<std::unique_ptr<Bo_ns::TItemIDProvider>> FFixed;
};

} // namespace Pxd_ns
