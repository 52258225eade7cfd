// The catalogue model: reading the index with checked value kinds, rows with filter and pictures, the select rule and
// the item rules.
#include "Shared/Web/VAQCatalogue.h"

#include "Platform/Encoding.h"
#include "Shared/Web/VAQServiceWeb.h"

#include <json/reader.h>

#include <cstring>
#include <exception>
#include <memory>
#include <string>

namespace Vaqsvc_web {

namespace {

const Json::Value* Member(const Json::Value& value, const char* key) {
    if (!value.isObject())
        return nullptr;
    return value.find(key, key + std::strlen(key));
}

UnicodeString FromUtf8Lenient(const std::string& text) {
    std::u16string out;
    if (Platform::Utf8ToUtf16(text, out))
        return UnicodeString(std::move(out));
    return UnicodeString::FromAnsi(text);
}

// A text member; anything else (missing, null, another kind) reads as an empty text.
UnicodeString TextOf(const Json::Value& value, const char* key) {
    const Json::Value* member = Member(value, key);
    if (member == nullptr || !member->isString())
        return {};
    return FromUtf8Lenient(member->asString());
}

// An unsigned 32-bit member; anything else reads as 0.
uint32_t UInt32Of(const Json::Value& value, const char* key) {
    const Json::Value* member = Member(value, key);
    if (member == nullptr || !member->isUInt())
        return 0;
    return member->asUInt();
}

bool StartsWithHttps(std::u16string_view url) {
    constexpr std::u16string_view prefix = u"https://";
    if (url.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = url[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// A picture caller: certificate checks on, the picture cap and the request time-outs.
class TPictureCaller : public http_ns::TVAQHttpRequestCallerBase {
public:
    TPictureCaller() {
        TVAQHttpLimits limits;
        limits.MaxResponseBytes = TCatalogueModel::kMaxPictureBytes;
        SetLimits(limits);
    }
};

} // namespace

TCatalogueModel::TCatalogueModel(IVAQServiceWeb* web) : web_(web) {}

void TCatalogueModel::LoadCatalogue(const UnicodeString& index) {
    state_ = csLoaded;
    selected_ = false;
    const std::string utf8 = Platform::Utf16ToUtf8(index);
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    Json::Value document;
    std::string errors;
    bool parsed = false;
    try {
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        parsed = reader->parse(utf8.data(), utf8.data() + utf8.size(), &document, &errors);
    } catch (const std::exception&) {
        parsed = false;
    }
    if (!parsed) {
        SetCatalogueError("Data Error. Could not parse catalogue.");
    } else {
        document_ = std::move(document);
        // Only an object with members holds a catalogue.
        if (!document_.isObject() || document_.empty())
            SetCatalogueError("Catalogue contains no data.");
    }
    const Json::Value* meta = Member(document_, "meta");
    baseURL_ = meta ? TextOf(*meta, "baseURL") : UnicodeString();
    caption_ = meta ? TextOf(*meta, "catalogName") : UnicodeString();
    if (caption_.empty())
        caption_ = u"VAQ CDN File Catalog";
    const Json::Value* items = Member(document_, "items");
    const size_t count = items && items->isArray() ? items->size() : 0;
    rows_.clear();
    rows_.resize(count);
}

void TCatalogueModel::SetCatalogueError(const char* message) {
    Json::Value entry(Json::objectValue);
    entry["type"] = "ErrorMessage";
    entry["name"] = "Catalogue Error";
    entry["description"] = message;
    Json::Value items(Json::arrayValue);
    items.append(std::move(entry));
    Json::Value document(Json::objectValue);
    document["items"] = std::move(items);
    document_ = std::move(document);
    state_ = csFailed;
}

const TCatalogueRow* TCatalogueModel::GetRow(size_t index) {
    if (index >= rows_.size())
        return nullptr;
    TRowSlot& slot = rows_[index];
    if (!slot.Initialised) {
        slot.Initialised = true;
        InitRow(index, slot.Row);
    }
    return &slot.Row;
}

void TCatalogueModel::InitRow(size_t index, TCatalogueRow& row) {
    row = TCatalogueRow();
    const Json::Value* items = Member(document_, "items");
    if (items && items->isArray() && index < items->size())
        row.Entry = (*items)[static_cast<Json::ArrayIndex>(index)];
    if (filter_.empty()) {
        row.Visible = true;
    } else {
        const UnicodeString type = TextOf(row.Entry, "type");
        row.Visible = !type.empty() && filter_.find(type) != UnicodeString::npos;
    }
    UnicodeString image = TextOf(row.Entry, "image");
    if (!image.empty() && image.front() == u'/')
        image = baseURL_ + image;
    row.ImageURL = image;

    // Only files and pictures on the catalogue's own https host are offered.
    const std::u16string baseHost = HttpUrlHost(baseURL_);
    auto onBaseHost = [&](std::u16string_view url) {
        return !baseHost.empty() && StartsWithHttps(baseURL_) && StartsWithHttps(url) && HttpUrlHost(url) == baseHost;
    };
    row.Choosable = state_ == csLoaded && onBaseHost(baseURL_ + TextOf(row.Entry, "url"));
    if (web_ == nullptr || image.empty() || !onBaseHost(image))
        return;
    try {
        Bo_ns::TVAQMemoryStream stream;
        TPictureCaller caller;
        web_->GetStream(image, &stream, &caller);
        if (stream.Size() > 0 && stream.Size() <= kMaxPictureBytes) {
            const auto* bytes = static_cast<const uint8_t*>(stream.Memory());
            row.Picture.assign(bytes, bytes + stream.Size());
        }
    } catch (...) {
        // A picture that cannot be fetched leaves the row without one.
        row.Picture.clear();
    }
}

UnicodeString TCatalogueModel::GetRowTitle(size_t index) {
    const TCatalogueRow* row = GetRow(index);
    if (row == nullptr)
        return {};
    UnicodeString title = TextOf(row->Entry, "name");
    if (title.empty())
        title = baseURL_ + TextOf(row->Entry, "url");
    return title;
}

UnicodeString TCatalogueModel::GetRowDescription(size_t index) {
    const TCatalogueRow* row = GetRow(index);
    return row ? TextOf(row->Entry, "description") : UnicodeString();
}

UnicodeString TCatalogueModel::GetRowLicense(size_t index) {
    const TCatalogueRow* row = GetRow(index);
    return row ? TextOf(row->Entry, "license") : UnicodeString();
}

bool TCatalogueModel::CanSelect(size_t index) {
    if (state_ != csLoaded)
        return false;
    const TCatalogueRow* row = GetRow(index);
    return row != nullptr && row->Visible && row->Choosable;
}

bool TCatalogueModel::SelectRow(size_t index) {
    if (!CanSelect(index))
        return false;
    FillCatalogueItem(*GetRow(index), chosen_);
    selected_ = true;
    return true;
}

void TCatalogueModel::FillCatalogueItem(const TCatalogueRow& row, TCatalogueItem& item) const {
    const Json::Value* meta = Member(document_, "meta");
    item.CatalogVersion = ParseCatalogVersion(meta ? TextOf(*meta, "catalogVersion") : UnicodeString());
    item.Type = TextOf(row.Entry, "type");
    item.Name = TextOf(row.Entry, "name");
    item.FileSize = UInt32Of(row.Entry, "filesize");
    item.URL = baseURL_ + TextOf(row.Entry, "url");
    item.Version = ParseHexVersion(TextOf(row.Entry, "date"));
}

uint32_t TCatalogueModel::ParseCatalogVersion(std::u16string_view text) {
    uint32_t version = 0;
    size_t start = 0;
    for (int part = 0; part < 4 && start <= text.size(); ++part) {
        size_t end = text.find(u'.', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        const std::u16string_view number = text.substr(start, end - start);
        if (number.empty())
            break;
        uint32_t value = 0;
        bool digits = true;
        for (char16_t c : number) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            value = (value * 10 + static_cast<uint32_t>(c - u'0')) & 0xFF;
        }
        if (!digits)
            break;
        version |= value << (8 * (3 - part));
        start = end + 1;
    }
    return version;
}

uint32_t TCatalogueModel::ParseHexVersion(std::u16string_view text) {
    uint32_t version = 0;
    uint32_t weight = 1;
    for (size_t i = text.size(); i > 0; --i) {
        const int digit = Platform::HexDigitValue(text[i - 1]);
        if (digit < 0)
            break;
        version += static_cast<uint32_t>(digit) * weight;
        weight *= 16; // past eight digits the weight wraps to 0: the lowest eight digits count
    }
    return version;
}

} // namespace Vaqsvc_web
