// Object lists: entry ownership and copies, list searches, removals, text forms and ordering.
#include "VAQData/Core/ObjectList.h"

#include "Platform/Encoding.h"
#include "Platform/Format.h"
#include "VAQUtil/VAQInfoFormatter.h"
#include "VAQUtil/VAQStringHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <memory>
#include <string>

namespace Bo_ns {

namespace {

// The program's marker of an undefined number.
constexpr int32_t kUndefinedNumber = 2147483642;

// Log codes of category 0x2000.
constexpr uint32_t kLogError = 0x2002;
constexpr uint32_t kLogDebugHeavy = 0x2006;

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return result;
}

} // namespace

void ReportListObjectTypeMismatch(const std::type_info& stored, const std::type_info& requested) {
    Vaqinfo_ns::InfoFormatter().Print(kLogError, u"TObjectsList element was added as interface '%S' but read as '%S'",
                                      TypeName(stored), TypeName(requested));
}

// --- TListObject ---

TListObject& TListObject::operator=(const TListObject& other) {
    if (this == &other)
        return *this;
    Release();
    id = other.id;
    tag = other.tag;
    type_ = other.type_;
    flags_ = other.flags_;
    if (flags_ & lofClassCopy) {
        SetObjectCopy(other.object_);
    } else if (flags_ & lofValueCopy) {
        if (other.object_ && type_ && type_->copyValue)
            object_ = type_->copyValue(other.object_);
        else
            flags_ &= uint8_t(~lofValueCopy);
    } else {
        object_ = other.object_;
    }
    name = other.name;
    return *this;
}

TListObject& TListObject::operator=(TListObject&& other) noexcept {
    if (this == &other)
        return *this;
    Release();
    id = other.id;
    tag = other.tag;
    name = std::move(other.name);
    object_ = other.object_;
    type_ = other.type_;
    flags_ = other.flags_;
    other.object_ = nullptr;
    other.type_ = nullptr;
    other.flags_ = 0;
    return *this;
}

void TListObject::FillValue(const void* value, const TListObjectType& type) {
    Release();
    if (!value)
        return;
    type_ = &type;
    object_ = type.copyValue(value);
    flags_ = lofValueCopy;
}

// Makes a private copy through the object's class identity: a clone of its class that takes the
// object's content. An object without class identity or copy leaves the entry without object; a
// class whose clone is the object itself leaves the entry referring to the object.
void TListObject::SetObjectCopy(void* object) {
    flags_ &= uint8_t(~lofClassCopy);
    if (!object || !type_ || !type_->toClass || !type_->fromClass)
        return;
    IVAQClass* source = type_->toClass(object);
    if (!source)
        return;
    IVAQClass* clone = source->Clone(0);
    if (!clone)
        return;
    if (clone == source) {
        object_ = object;
        return;
    }
    std::unique_ptr<IVAQClass> copy(clone);
    copy->Assign(source);
    void* stored = type_->fromClass(copy.get());
    if (!stored)
        return;
    object_ = stored;
    copy.release();
    flags_ |= lofClassCopy;
}

void TListObject::ReleaseCopy() noexcept {
    void* object = object_;
    const TListObjectType* type = type_;
    const uint8_t flags = flags_;
    object_ = nullptr;
    type_ = nullptr;
    flags_ &= uint8_t(~(lofClassCopy | lofValueCopy));
    if (!object || !type)
        return;
    if (flags & lofClassCopy) {
        if (IVAQClass* c = type->toClass ? type->toClass(object) : nullptr)
            delete c;
    } else if ((flags & lofValueCopy) && type->deleteValue) {
        type->deleteValue(object);
    }
}

bool TListObject::operator<(const TListObject& other) const noexcept {
    if (id != other.id)
        return id > other.id;
    if (const int c = Platform::CompareTextInvariant(name, other.name))
        return c > 0;
    if (tag != other.tag)
        return tag > other.tag;
    if (object_ != other.object_)
        return std::greater<const void*>()(object_, other.object_);
    return std::greater<const TListObject*>()(this, &other);
}

// --- TObjectsList ---

TObjectsList::TObjectsList(const TObjectsList& other)
    : entries_(other.entries_), text_(other.text_), name_(other.name_), data_(other.data_) {}

TObjectsList::~TObjectsList() {
    if (entries_.size() > 6)
        Vaqinfo_ns::InfoFormatter().Print(kLogDebugHeavy, u"~TObjectsList(%s) size(%u).", name_,
                                          static_cast<uint32_t>(entries_.size()));
    for (TListObject& entry : entries_)
        entry.Release();
}

TObjectsList::iterator TObjectsList::Erase(iterator position) {
    position->Release();
    return entries_.erase(position);
}

void TObjectsList::Assign(const TObjectsList& other) {
    if (this == &other)
        return;
    Clear();
    entries_ = other.entries_;
    if (name_.empty())
        name_ = other.name_;
    text_ = other.text_;
}

uint32_t TObjectsList::CountID(uint32_t id) const noexcept {
    return static_cast<uint32_t>(
        std::count_if(entries_.begin(), entries_.end(), [id](const TListObject& e) { return e.id == id; }));
}

int32_t TObjectsList::IndexOfAddress(const void* object) const noexcept {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].object_ == object)
            return static_cast<int32_t>(i);
    return -1;
}

bool TObjectsList::FindByID(uint32_t id, TListObject& entry) const {
    const int32_t index = IndexOfID(id);
    if (index < 0)
        return false;
    entry = entries_[size_t(index)];
    return true;
}

bool TObjectsList::FindByTag(uint32_t tag, TListObject& entry) const {
    for (const TListObject& e : entries_) {
        if (e.tag == tag) {
            entry = e;
            return true;
        }
    }
    return false;
}

bool TObjectsList::FindByName(std::u16string_view name) const noexcept {
    for (const TListObject& e : entries_)
        if (Platform::SameTextInvariant(e.name, name))
            return true;
    return false;
}

int32_t TObjectsList::IndexOfID(uint32_t id) const noexcept {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == id)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t TObjectsList::IndexOfIDAndTag(uint32_t id, uint32_t tag) const noexcept {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == id && entries_[i].tag == tag)
            return static_cast<int32_t>(i);
    return -1;
}

bool TObjectsList::ContainsEntry(const TListObject& entry) const noexcept {
    for (const TListObject& e : entries_)
        if (e.IsSame(entry))
            return true;
    return false;
}

void TObjectsList::RemoveIDAndTagOf(const TObjectsList& other) {
    if (this == &other) {
        Clear();
        return;
    }
    for (auto it = entries_.begin(); it != entries_.end();)
        it = other.IndexOfIDAndTag(it->id, it->tag) >= 0 ? Erase(it) : std::next(it);
}

void TObjectsList::RemoveEntriesOf(const TObjectsList& other) {
    if (this == &other) {
        Clear();
        return;
    }
    for (auto it = entries_.begin(); it != entries_.end();)
        it = other.ContainsEntry(*it) ? Erase(it) : std::next(it);
}

void TObjectsList::AddMissing(const TObjectsList& other) {
    if (this == &other)
        return;
    for (const TListObject& e : other.entries_)
        if (!ContainsEntry(e))
            entries_.push_back(e);
}

const char16_t* TObjectsList::ToText(std::u16string_view separator) {
    text_.clear();
    for (const TListObject& e : entries_)
        text_ += Platform::Format(u"%d:%s%s", static_cast<int32_t>(e.id), e.name, separator);
    return text_.c_str();
}

void TObjectsList::FromCommaText(std::u16string_view text) {
    Clear();
    if (text.empty())
        return;
    // One walk over the text: each token trimmed, a number an id, any other token (also an empty one) a name.
    for (size_t start = 0; start <= text.size();) {
        const size_t comma = std::min(text.find(u',', start), text.size());
        const UnicodeString token = Trim(text.substr(start, comma - start));
        const int32_t value = StrToIntDef(token, kUndefinedNumber);
        if (value == kUndefinedNumber)
            entries_.emplace_back(uint32_t(kUndefinedNumber), token, 0);
        else
            entries_.emplace_back(uint32_t(value), UnicodeString(), 0);
        start = comma + 1;
    }
}

void TObjectsList::Sort() {
    std::sort(entries_.begin(), entries_.end(), ListObject_Less_ID());
}

void TObjectsList::FreeObjects() {
    for (TListObject& entry : entries_)
        if (entry.GetEditObject())
            entry.Release();
    Clear();
}

// --- TListObjectC ---

bool TListObjectC::Assign(IVAQClass* source) {
    auto* other = dynamic_cast<TListObjectC*>(source);
    if (!other)
        return false;
    if (other != this) {
        TListObject::operator=(*other);
        IVAQClass::operator=(*other);
    }
    return true;
}

IVAQClass* TListObjectC::Clone(uint8_t) {
    return new TListObjectC(static_cast<const TListObject&>(*this));
}

// --- Predicates ---

bool ListObject_FindIF_Caption::operator()(const TListObject& entry) const noexcept {
    return ignoreCase ? Platform::SameTextInvariant(entry.name, caption) : entry.name == caption;
}

} // namespace Bo_ns
