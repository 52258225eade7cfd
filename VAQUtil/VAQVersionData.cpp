// Version data of files in the layout of a version resource: its queries, its raw walk and its sources.
#include "VAQUtil/VAQVersionData.h"

#include "Platform/ProgramInfo.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

namespace Vaqutil_ns {

namespace {

constexpr size_t kHeaderBytes = 6;
constexpr size_t kFixedFileInfoBytes = 13 * 4;

constexpr size_t Align4(size_t n) {
    return (n + 3) & ~size_t{3};
}

uint16_t Word(std::span<const uint8_t> data, size_t at) {
    return static_cast<uint16_t>(data[at] | data[at + 1] << 8);
}

uint32_t DWord(std::span<const uint8_t> data, size_t at) {
    return static_cast<uint32_t>(Word(data, at)) | static_cast<uint32_t>(Word(data, at + 2)) << 16;
}

char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

bool SameKey(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// Up to units UTF-16 characters from offset, not past end, cut at the first zero.
UnicodeString TextAt(std::span<const uint8_t> data, size_t offset, size_t units, size_t end) {
    UnicodeString text;
    for (size_t i = 0; i < units && offset + 2 * i + 2 <= end; ++i) {
        const char16_t c = Word(data, offset + 2 * i);
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

// The child of parent whose key is key, if any.
std::optional<TVersionBlock> FindChild(std::span<const uint8_t> data, const TVersionBlock& parent,
                                       std::u16string_view key) {
    for (size_t at = parent.childrenOffset; at < parent.end;) {
        auto child = ReadVersionBlock(data, at, parent.end);
        if (!child)
            return std::nullopt;
        if (SameKey(child->key, key))
            return child;
        at = Align4(child->end);
    }
    return std::nullopt;
}

// The resolved form of a path; empty when it cannot be resolved.
std::string ResolvedPath(const char* path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path, nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// Reads the version data of the program's own file and of no other.
class TBuiltInSource : public IVersionDataSource {
public:
    std::vector<uint8_t> Load(const UnicodeString& fileName) override {
        const std::string resolved = ResolvedPath(fileName.ToUtf8().c_str());
        if (resolved.empty() || resolved != ResolvedPath(Platform::GetProgramPath().c_str()))
            return {};
        const auto data = ProgramVersionData();
        return std::vector<uint8_t>(data.begin(), data.end());
    }
};

TBuiltInSource gBuiltInSource;
std::atomic<IVersionDataSource*> gSource{&gBuiltInSource};

} // namespace

std::optional<TVersionBlock> ReadVersionBlock(std::span<const uint8_t> data, size_t offset, size_t limit) {
    limit = std::min(limit, data.size());
    if (offset > limit || limit - offset < kHeaderBytes)
        return std::nullopt;
    TVersionBlock block;
    const size_t length = Word(data, offset);
    if (length < kHeaderBytes || length > limit - offset)
        return std::nullopt;
    block.offset = offset;
    block.end = offset + length;
    block.valueLength = Word(data, offset + 2);
    block.type = Word(data, offset + 4);
    size_t at = offset + kHeaderBytes;
    for (;;) {
        if (at + 2 > block.end)
            return std::nullopt; // key without its terminating zero
        const char16_t c = Word(data, at);
        at += 2;
        if (c == 0)
            break;
        block.key.push_back(c);
    }
    block.valueOffset = std::min(Align4(at), block.end);
    const size_t valueBytes = block.type == 1 ? 2 * size_t{block.valueLength} : block.valueLength;
    block.childrenOffset = std::min(Align4(block.valueOffset + valueBytes), block.end);
    return block;
}

std::optional<TVersionBlock> QueryVersionBlock(std::span<const uint8_t> data, std::u16string_view path) {
    auto block = ReadVersionBlock(data, 0, data.size());
    size_t i = 0;
    while (block && i < path.size()) {
        if (path[i] == u'\\') {
            ++i;
            continue;
        }
        const size_t next = std::min(path.find(u'\\', i), path.size());
        block = FindChild(data, *block, path.substr(i, next - i));
        i = next;
    }
    return block;
}

bool QueryFixedFileInfo(std::span<const uint8_t> data, TFixedFileInfo& info) {
    const auto root = ReadVersionBlock(data, 0, data.size());
    if (!root || root->valueLength < kFixedFileInfoBytes || root->end - root->valueOffset < kFixedFileInfoBytes) {
        return false;
    }
    for (size_t i = 0; i < info.size(); ++i)
        info[i] = DWord(data, root->valueOffset + 4 * i);
    return true;
}

bool QueryTranslations(std::span<const uint8_t> data, std::vector<TVersionTranslation>& translations) {
    const auto var = QueryVersionBlock(data, u"\\VarFileInfo\\Translation");
    if (!var)
        return false;
    translations.clear();
    const size_t bytes = std::min<size_t>(var->valueLength, var->end - var->valueOffset);
    for (size_t at = var->valueOffset; at + 4 <= var->valueOffset + bytes; at += 4) {
        translations.push_back({Word(data, at), Word(data, at + 2)});
    }
    return true;
}

bool QueryVersionText(std::span<const uint8_t> data, std::u16string_view path, UnicodeString& text) {
    const auto block = QueryVersionBlock(data, path);
    if (!block || block->valueLength == 0)
        return false;
    text = TextAt(data, block->valueOffset, block->valueLength, block->end);
    return true;
}

TVersionStringTables ParseVersionStringTables(std::span<const uint8_t> data) {
    TVersionStringTables tables;
    const auto root = ReadVersionBlock(data, 0, data.size());
    if (!root)
        return tables;
    // The root's fixed part is skipped whatever its type says.
    const size_t first = std::min(Align4(root->valueOffset + root->valueLength), root->end);
    for (size_t at = first; at < root->end;) {
        const auto child = ReadVersionBlock(data, at, root->end);
        if (!child)
            break;
        if (child->key == u"StringFileInfo") {
            for (size_t t = child->childrenOffset; t < child->end;) {
                const auto table = ReadVersionBlock(data, t, child->end);
                if (!table)
                    break;
                auto& strings = tables[UnicodeString(table->key)];
                for (size_t s = table->childrenOffset; s < table->end;) {
                    const auto str = ReadVersionBlock(data, s, table->end);
                    if (!str)
                        break;
                    strings[UnicodeString(str->key)] = TextAt(data, str->valueOffset, str->valueLength, str->end);
                    s = Align4(str->end);
                }
                t = Align4(table->end);
            }
        }
        at = Align4(child->end);
    }
    return tables;
}

uint32_t PackFileVersion(const TFixedFileInfo& info) noexcept {
    const uint32_t ms = info[2];
    const uint32_t ls = info[3];
    return ((ms >> 16) & 0xFF) << 24 | (ms & 0xFF) << 16 | ((ls >> 16) & 0xFF) << 8 | (ls & 0xFF);
}

IVersionDataSource* SetVersionDataSource(IVersionDataSource* source) noexcept {
    IVersionDataSource* previous = gSource.exchange(source ? source : &gBuiltInSource);
    return previous == &gBuiltInSource ? nullptr : previous;
}

std::vector<uint8_t> LoadVersionData(const UnicodeString& fileName) {
    return gSource.load()->Load(fileName);
}

UnicodeString ProgramFilePath() {
    const std::string resolved = ResolvedPath(Platform::GetProgramPath().c_str());
    try {
        return UnicodeString::FromUtf8(resolved);
    } catch (...) {
        // A path that is no UTF-8 keeps its bytes readable, though it names no file any more.
        return UnicodeString::FromAnsi(resolved);
    }
}

} // namespace Vaqutil_ns
