// The download catalogue without its window: the chosen item TCatalogueItem and the model TCatalogueModel that reads
// the index and takes a row.
#pragma once

#include "Platform/UnicodeString.h"

#include <json/value.h>

#include <cstdint>
#include <vector>

namespace Vaqsvc_web {

class IVAQServiceWeb;

// One entry of a download catalogue as the caller receives it.
struct TCatalogueItem {
    uint32_t CatalogVersion = 0; // "meta" / "catalogVersion", four bytes from the high one down
    UnicodeString Type;
    UnicodeString Name;
    UnicodeString URL;       // the base URL followed directly by "url"
    UnicodeString Reserved1; // travels with the item, never filled
    UnicodeString Reserved2;
    uint32_t FileSize = 0;
    uint32_t Version = 0; // "date" read as a hexadecimal number
    UnicodeString Reserved3;
};

// One list row: a copy of its entry, whether the type filter shows it, its picture's URL and
// bytes (fetched once, when the row is first asked for) and whether it may be chosen.
struct TCatalogueRow {
    Json::Value Entry;
    bool Visible = false;
    bool Choosable = false;
    UnicodeString ImageURL;
    std::vector<uint8_t> Picture;
};

// The catalogue window's data, without any GUI. Every read of the index checks the kind of the
// value first, so documents of any shape load without failing.
//
// Rows are initialised when first asked for. A row may be chosen only in state 2 (loaded), when it
// is shown, and when the URL of its file is https on the host of "baseURL"; pictures are fetched
// only from such URLs, at most 4 MiB each.
class TCatalogueModel {
public:
    enum : int32_t { csNothing = 0, csFailed = 1, csLoaded = 2 };
    static constexpr uint32_t kMaxPictureBytes = 4 * 1024 * 1024;

    explicit TCatalogueModel(IVAQServiceWeb* web);
    TCatalogueModel(const TCatalogueModel&) = delete;
    TCatalogueModel& operator=(const TCatalogueModel&) = delete;

    void LoadCatalogue(const UnicodeString& index);
    void SetTypeFilter(const UnicodeString& filter) { filter_ = filter; }

    int32_t GetState() const noexcept { return state_; }
    const UnicodeString& GetCaption() const noexcept { return caption_; }
    const UnicodeString& GetBaseURL() const noexcept { return baseURL_; }
    const Json::Value& GetDocument() const noexcept { return document_; }
    size_t GetRowCount() const noexcept { return rows_.size(); }
    // The row, initialised on the first ask; null past the end.
    const TCatalogueRow* GetRow(size_t index);
    // The row's lines: "name" (or the base URL followed by "url"), "description", "license".
    UnicodeString GetRowTitle(size_t index);
    UnicodeString GetRowDescription(size_t index);
    UnicodeString GetRowLicense(size_t index);

    bool CanSelect(size_t index);
    // Takes the row as the chosen item; false (nothing changed) when it may not be chosen.
    bool SelectRow(size_t index);
    bool HasSelection() const noexcept { return selected_; }
    TCatalogueItem GetSelectedItem() const { return chosen_; }

    // Fills the item from a row's entry and the document.
    void FillCatalogueItem(const TCatalogueRow& row, TCatalogueItem& item) const;

    // "a.b.c.d" as four bytes (low 8 bits each, first number in the top byte); reading stops at
    // the first part that is not a number.
    static uint32_t ParseCatalogVersion(std::u16string_view text);
    // The hexadecimal digits at the end of the text, read backwards up to the first other character.
    static uint32_t ParseHexVersion(std::u16string_view text);

private:
    struct TRowSlot {
        bool Initialised = false;
        TCatalogueRow Row;
    };
    void SetCatalogueError(const char* message);
    void InitRow(size_t index, TCatalogueRow& row);

    IVAQServiceWeb* web_;
    int32_t state_ = csNothing;
    Json::Value document_;
    UnicodeString baseURL_;
    UnicodeString caption_ = u"VAQ Web Catalogue";
    UnicodeString filter_;
    std::vector<TRowSlot> rows_;
    bool selected_ = false;
    TCatalogueItem chosen_;
};

} // namespace Vaqsvc_web
