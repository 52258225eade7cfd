// The fuzz target of the catalogue index: loads any bytes as an index, with and without a type filter, and takes every
// row.
#include "Platform/Encoding.h"
#include "Shared/Web/VAQCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void TakeEveryRow(const UnicodeString& index, const UnicodeString& filter) {
    Vaqsvc_web::TCatalogueModel model(nullptr);
    model.LoadCatalogue(index);
    model.SetTypeFilter(filter);
    for (size_t i = 0; i < model.GetRowCount(); ++i) {
        model.GetRowTitle(i);
        model.GetRowDescription(i);
        model.GetRowLicense(i);
        Vaqsvc_web::TCatalogueItem item;
        model.FillCatalogueItem(*model.GetRow(i), item);
        model.SelectRow(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    std::u16string text;
    if (!Platform::Utf8ToUtf16(bytes, text))
        text = UnicodeString::FromAnsi(bytes);
    TakeEveryRow(text, u"");
    TakeEveryRow(text, u"tftfont");
    return 0;
}
