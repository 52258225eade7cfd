// The texts of the about window and the splash screen.
#include "Components/Controls/Core/AboutTexts.h"

#include "Platform/Format.h"
#include "VAQUtil/VAQVersionData.h"

#include <atomic>

namespace Vaqdialogs_ns {

namespace {

std::atomic<TVersionDataGetter> dialogVersionGetter{nullptr};

int32_t AboutVersionPart(uint32_t packed, int shift) {
    return static_cast<int32_t>((packed >> shift) & 0xFF);
}

} // namespace

TProgramVersionFacts ReadProgramVersionFacts(std::span<const uint8_t> versionData) {
    TProgramVersionFacts facts;
    Vaqutil_ns::TFixedFileInfo info{};
    if (Vaqutil_ns::QueryFixedFileInfo(versionData, info))
        facts.Packed = Vaqutil_ns::PackFileVersion(info);
    for (const auto& [key, strings] : Vaqutil_ns::ParseVersionStringTables(versionData)) {
        const auto found = strings.find(u"ProductName");
        if (found != strings.end()) {
            facts.ProductName = found->second;
            break;
        }
    }
    return facts;
}

TVersionDataGetter SetDialogVersionData(TVersionDataGetter getter) {
    return dialogVersionGetter.exchange(getter);
}

std::span<const uint8_t> DialogVersionData() {
    const TVersionDataGetter getter = dialogVersionGetter.load();
    return getter ? getter() : Vaqutil_ns::ProgramVersionData();
}

UnicodeString AboutVersionLine(uint32_t packed, uint32_t dataSpec) {
    UnicodeString line = Platform::Format(u"Version: %d.%d.%d ", AboutVersionPart(packed, 24),
                                          AboutVersionPart(packed, 16), AboutVersionPart(packed, 8));
    if (dataSpec > 0)
        line += Platform::Format(u"  (data spec. %d.%d.%d)", AboutVersionPart(dataSpec, 24),
                                 AboutVersionPart(dataSpec, 16), AboutVersionPart(dataSpec, 8));
    return line;
}

UnicodeString AboutRevisionText(uint32_t packed) {
    const int32_t build = AboutVersionPart(packed, 0);
    if (build < 1 || build > 25)
        return {};
    UnicodeString text = u"Rev. ";
    text += static_cast<char16_t>(u'A' + build);
    return text;
}

UnicodeString SplashVersionLine(uint32_t packed) {
    return Platform::Format(u"Version: %d.%d.%d", AboutVersionPart(packed, 24), AboutVersionPart(packed, 16),
                            AboutVersionPart(packed, 8));
}

} // namespace Vaqdialogs_ns
