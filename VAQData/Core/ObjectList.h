// Object lists: TListObject entries that refer to or own one object, TObjectsList, TListObjectC and the entry
// predicates.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>

namespace Bo_ns {

class IBlockObject;
class IItemIDProvider;
class IVAQEditObject;
class IVAQItemIDDef;
class IVAQPropertyManager;
class IVAQTaggableObject;
class TBlockStream;
class TObjectsList;
class TVAQPropertyRef;

// The type of an entry that holds no object.
struct NO_TYPE {};

// Types of which an entry keeps a private copy made by the type's copy constructor (and deleted by
// its own destructor) instead of referring to the given object: the property references.
template <class T>
struct TListObjectCopiesValue : std::false_type {};
template <>
struct TListObjectCopiesValue<TVAQPropertyRef> : std::true_type {};

// What an entry knows of the interface type its object was stored as: the run-time type, whether
// it is the edit-object interface, the casts to and from the class identity (null: none, so such an
// object is never copied), and for value-copied types the copy and delete of a private copy.
struct TListObjectType {
    const std::type_info& info;
    bool editObject;
    IVAQClass* (*toClass)(void* object);
    void* (*fromClass)(IVAQClass* object);
    void* (*copyValue)(const void* value);
    void (*deleteValue)(void* value);
};

namespace ListObjectDetail {

template <class... L>
struct TTypeList {};

// The interface types that entries are filled with. A pointer to a class derived from one of them
// is stored as that interface, as a call with the interface's parameter type would convert it.
using TInterfaces = TTypeList<IBlockObject, IVAQEditObject, IVAQClass, TVAQPropertyRef, IVAQItemIDDef,
                              IVAQTaggableObject, IItemIDProvider, TObjectsList, TBlockStream>;

template <class C, class P>
struct TIsStrictBase : std::bool_constant<!std::is_same_v<C, P> && std::is_base_of_v<C, P>> {};

// C is a base of P and no other listed base of P derives from C.
template <class C, class P, class... L>
struct TIsNearest
    : std::conjunction<TIsStrictBase<C, P>,
                       std::negation<std::disjunction<std::conjunction<TIsStrictBase<L, P>, TIsStrictBase<C, L>>...>>> {
};

template <class P, bool exact, class List>
struct TStoredAsImpl {
    using type = P;
};

template <class P, class... L>
struct TStoredAsImpl<P, false, TTypeList<L...>> {
    static constexpr bool nearest[sizeof...(L)] = {TIsNearest<L, P, L...>::value...}; // bound given for clang 14
    static constexpr size_t count = (size_t(TIsNearest<L, P, L...>::value) + ...);
    static_assert(count <= 1, "the object derives from several list interfaces: cast it to the one it is stored as");
    static constexpr size_t Index() {
        for (size_t i = 0; i < sizeof...(L); ++i)
            if (nearest[i])
                return i;
        return 0;
    }
    using type = std::conditional_t<count == 0, P, std::tuple_element_t<Index(), std::tuple<L...>>>;
};

template <class P, class List>
struct TStoredAs;
template <class P, class... L>
struct TStoredAs<P, TTypeList<L...>> : TStoredAsImpl<P, (std::is_same_v<P, L> || ...), TTypeList<L...>> {};

} // namespace ListObjectDetail

// The interface type under which an entry stores a P: P itself when it is one of the list
// interfaces or derives from none of them, else the nearest list interface it derives from.
template <class P>
using TListStoredType = typename ListObjectDetail::TStoredAs<std::remove_cv_t<P>, ListObjectDetail::TInterfaces>::type;

// The type record of entries filled with a T.
template <class T>
const TListObjectType& ListObjectTypeOf() {
    static constexpr TListObjectType type{
        typeid(T),
        std::is_same_v<T, IVAQEditObject>,
        []() -> IVAQClass* (*)(void*) {
            if constexpr (std::is_same_v<T, IVAQClass> || std::is_base_of_v<IVAQClass, T>)
                return [](void* p) -> IVAQClass* { return static_cast<T*>(p); };
            else if constexpr (std::is_polymorphic_v<T>)
                return [](void* p) -> IVAQClass* { return dynamic_cast<IVAQClass*>(static_cast<T*>(p)); };
            else
                return nullptr;
        }(),
        []() -> void* (*)(IVAQClass*) {
            if constexpr (std::is_same_v<T, IVAQClass>)
                return [](IVAQClass* c) -> void* { return c; };
            else if constexpr (std::is_polymorphic_v<T>)
                return [](IVAQClass* c) -> void* { return dynamic_cast<T*>(c); };
            else
                return nullptr;
        }(),
        []() -> void* (*)(const void*) {
            if constexpr (TListObjectCopiesValue<T>::value)
                return [](const void* v) -> void* { return new T(*static_cast<const T*>(v)); };
            else
                return nullptr;
        }(),
        []() -> void (*)(void*) {
            if constexpr (TListObjectCopiesValue<T>::value)
                return [](void* v) { delete static_cast<T*>(v); };
            else
                return nullptr;
        }(),
    };
    return type;
}

// Flag bits of an entry.
enum : uint8_t {
    lofClassCopy = 0x01, // the object is a private copy made through its class identity
    lofValueCopy = 0x02, // the object is a private copy of a value-copied type (property reference)
};

// Logs that an entry stored as one interface was read as another.
void ReportListObjectTypeMismatch(const std::type_info& stored, const std::type_info& requested);

// One entry of an object list: id, tag, name and at most one object, which the entry either refers
// to or owns as a private copy. Copying an entry that owns its object copies the object.
class TListObject {
public:
    uint32_t id = 0;
    uint32_t tag = 0;
    UnicodeString name;

    TListObject() = default;
    explicit TListObject(const UnicodeString& name) : name(name) {}
    explicit TListObject(const char16_t* name) : name(name ? name : u"") {}
    TListObject(uint32_t id, const UnicodeString& name, uint32_t tag) : id(id), tag(tag), name(name) {}
    // Refers to the object (value-copied types: keeps a private copy); does not touch the object.
    template <class P>
    requires std::is_class_v<P>
    explicit TListObject(P* object, uint32_t id = 0, const UnicodeString& name = {}, uint32_t tag = 0)
        : id(id), tag(tag), name(name) {
        using T = TListStoredType<P>;
        if (!object)
            return;
        type_ = &ListObjectTypeOf<T>();
        if constexpr (TListObjectCopiesValue<T>::value) {
            object_ = type_->copyValue(static_cast<const T*>(object));
            flags_ = lofValueCopy;
        } else {
            object_ = const_cast<T*>(static_cast<const T*>(object));
        }
    }
    // Takes id, tag and name from the prototype (none: 0, 0, empty) and sets the edit object,
    // referred to or copied as owned says, unless the prototype is this very entry.
    template <class E = IVAQEditObject>
    TListObject(std::type_identity_t<E>* object, const TListObject* prototype, bool owned) {
        if (prototype) {
            id = prototype->id;
            tag = prototype->tag;
            name = prototype->name;
        }
        type_ = &ListObjectTypeOf<E>();
        if (prototype != this)
            SetObject<E>(object, owned);
    }
    TListObject(const TListObject& other) { *this = other; }
    TListObject(TListObject&& other) noexcept { *this = std::move(other); }
    ~TListObject() { Release(); }

    TListObject& operator=(const TListObject& other);
    // Takes over the other's object and ownership; the other is left empty.
    TListObject& operator=(TListObject&& other) noexcept;
    TListObject& Assign(const TListObject& other) { return *this = other; }

    // Releases the current object, then stores the new one: as a private copy made through its
    // class identity when owned (an object that cannot be copied leaves the entry empty), else as
    // a reference. A class whose copy is the object itself is held as a reference.
    template <class P>
    requires(std::is_class_v<P> && !TListObjectCopiesValue<TListStoredType<P>>::value) void SetObject(P* object,
                                                                                                      bool owned) {
        using T = TListStoredType<P>;
        Fill(object ? const_cast<T*>(static_cast<const T*>(object)) : nullptr, ListObjectTypeOf<T>(), owned);
    }
    // Releases the current object, then takes the object over as the entry's private copy stored as the interface E,
    // as an owned SetObject would have stored a copy of it, without making one. Null leaves the entry empty.
    template <class E, class P>
    requires(std::is_base_of_v<E, P>&& std::is_base_of_v<IVAQClass, P>&& std::is_same_v<TListStoredType<E>, E> &&
             !TListObjectCopiesValue<E>::value) void TakeObject(std::unique_ptr<P> object) {
        Release();
        if (!object)
            return;
        type_ = &ListObjectTypeOf<E>();
        object_ = static_cast<E*>(object.release());
        flags_ = lofClassCopy;
    }
    // Releases the current object, then keeps a private copy of the given value.
    template <class P>
    requires(std::is_class_v<P>&& TListObjectCopiesValue<TListStoredType<P>>::value) void SetObject(P* value) {
        using T = TListStoredType<P>;
        FillValue(static_cast<const T*>(value), ListObjectTypeOf<T>());
    }

    // The object as a T; null when there is none. An entry stored as another type logs the
    // mismatch and gives null.
    template <class T>
    T* GetObject() const {
        if (!object_)
            return nullptr;
        if (GetTypeInfo() == typeid(T))
            return static_cast<T*>(object_);
        ReportListObjectTypeMismatch(GetTypeInfo(), typeid(T));
        return nullptr;
    }
    // The object when the entry was filled with an edit object, else null.
    IVAQEditObject* GetEditObject() const {
        return type_ && type_->editObject ? static_cast<IVAQEditObject*>(object_) : nullptr;
    }

    const UnicodeString& GetName() const noexcept { return name; }
    const std::type_info& GetTypeInfo() const noexcept { return type_ ? type_->info : typeid(NO_TYPE); }
    bool IsType(const std::type_info& type) const noexcept { return GetTypeInfo() == type; }
    uint8_t GetFlags() const noexcept { return flags_; }
    void SetFlags(uint8_t bits, bool on) noexcept { flags_ = uint8_t(on ? flags_ | bits : flags_ & ~bits); }

    // Deletes a private copy; the entry holds no object afterwards.
    void Release() noexcept {
        if ((flags_ & (lofClassCopy | lofValueCopy)) != 0)
            return ReleaseCopy();
        object_ = nullptr;
        type_ = nullptr;
    }
    // Equal id, equal tag and the same object.
    bool IsSame(const TListObject& other) const noexcept {
        return id == other.id && tag == other.tag && object_ == other.object_;
    }
    // Descending on id, then name (case-insensitive), tag, object address and entry address, so
    // that two distinct entries are never equivalent.
    bool operator<(const TListObject& other) const noexcept;

private:
    friend class TObjectsList;

    // The address that the object has as the type an entry would store it as.
    template <class P>
    static const void* AddressOf(P* object) noexcept {
        if constexpr (std::is_class_v<P>) {
            using T = TListStoredType<P>;
            return static_cast<const void*>(static_cast<const T*>(object));
        } else {
            return object;
        }
    }
    const void* ObjectAddress() const noexcept { return object_; }

    void Fill(void* object, const TListObjectType& type, bool owned) {
        Release();
        if (!object)
            return;
        type_ = &type;
        if (owned)
            return SetObjectCopy(object);
        object_ = object;
        flags_ = 0;
    }
    void ReleaseCopy() noexcept;
    void FillValue(const void* value, const TListObjectType& type);
    void SetObjectCopy(void* object);

    void* object_ = nullptr;
    const TListObjectType* type_ = nullptr;
    uint8_t flags_ = 0;
};

// An ordered list of entries through which objects are handed from one part of the program to
// another. It has no lock: one thread fills it, then hands it on.
class TObjectsList {
public:
    using container = std::deque<TListObject>;
    using iterator = container::iterator;
    using const_iterator = container::const_iterator;
    using reverse_iterator = container::reverse_iterator;
    using const_reverse_iterator = container::const_reverse_iterator;

    TObjectsList() = default;
    TObjectsList(void* data, const UnicodeString& name) : name_(name), data_(data) {}
    // Copies every entry (owned objects are copied), the name, the data and the text; mode 5.
    TObjectsList(const TObjectsList& other);
    TObjectsList& operator=(const TObjectsList&) = delete; // use Assign
    ~TObjectsList();

    size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    iterator begin() noexcept { return entries_.begin(); }
    iterator end() noexcept { return entries_.end(); }
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }
    reverse_iterator rbegin() noexcept { return entries_.rbegin(); }
    reverse_iterator rend() noexcept { return entries_.rend(); }
    const_reverse_iterator rbegin() const noexcept { return entries_.rbegin(); }
    const_reverse_iterator rend() const noexcept { return entries_.rend(); }
    // Element access throws std::out_of_range for a position past the end (also on an empty list).
    TListObject& operator[](size_t index) { return entries_.at(index); }
    const TListObject& operator[](size_t index) const { return entries_.at(index); }
    TListObject& back() { return entries_.at(entries_.size() - 1); }
    const TListObject& back() const { return entries_.at(entries_.size() - 1); }
    void push_back(const TListObject& entry) { entries_.push_back(entry); }
    void push_back(TListObject&& entry) { entries_.push_back(std::move(entry)); }
    iterator insert(const_iterator position, const TListObject& entry) { return entries_.insert(position, entry); }
    template <class It>
    iterator insert(const_iterator position, It first, It last) {
        return entries_.insert(position, first, last);
    }
    // Grows with default entries or erases the entries from position n on.
    void Resize(size_t n) { entries_.resize(n); }
    // Releases the entry's object, removes the entry and returns the position after it.
    iterator Erase(iterator position);
    void Clear() noexcept { entries_.clear(); }
    // Clears, then copies the other's entries and text; takes its name only while this list has
    // none. Data and mode stay.
    void Assign(const TObjectsList& other);

    void SetData(void* data) noexcept { data_ = data; }
    void* GetData() const noexcept { return data_; }
    void SetName(const UnicodeString& name) { name_ = name; }
    const UnicodeString& GetName() const noexcept { return name_; }
    void SetMode(int32_t mode) noexcept { mode_ = mode; }
    int32_t GetMode() const noexcept { return mode_; }

    // Searches: linear from the front, the first match wins; positions are -1 when none matches.
    bool HasID(uint32_t id) const noexcept { return IndexOfID(id) >= 0; }
    uint32_t CountID(uint32_t id) const noexcept;
    template <class P>
    bool FindObject(P* object) const noexcept {
        return IndexOfAddress(TListObject::AddressOf(object)) >= 0;
    }
    template <class P>
    int32_t IndexOfObject(P* object) const noexcept {
        return IndexOfAddress(TListObject::AddressOf(object));
    }
    bool FindByID(uint32_t id, TListObject& entry) const;
    bool FindByTag(uint32_t tag, TListObject& entry) const;
    bool FindByName(std::u16string_view name) const noexcept;
    int32_t IndexOfID(uint32_t id) const noexcept;
    int32_t IndexOfIDAndTag(uint32_t id, uint32_t tag) const noexcept;
    bool ContainsEntry(const TListObject& entry) const noexcept;
    // False for an empty list and when the first entry holds no edit object; else whether some
    // entry's edit object is the object or the same as it.
    template <class E = IVAQEditObject>
    bool ContainsEditObject(std::type_identity_t<E>* object) const {
        if (entries_.empty() || !entries_.front().IsType(typeid(E)))
            return false;
        for (const TListObject& entry : entries_) {
            E* edit = EditObjectOf<E>(entry);
            if (edit && (edit == object || edit->IsSame(object)))
                return true;
        }
        return false;
    }

    // Erases the first entry holding the object; true when there was one.
    template <class P>
    bool RemoveObject(P* object) {
        const int32_t index = IndexOfAddress(TListObject::AddressOf(object));
        if (index < 0)
            return false;
        Erase(entries_.begin() + index);
        return true;
    }
    // Erases the first edit-object entry whose object is the same as the given one; its object is
    // released in any case.
    template <class E = IVAQEditObject>
    bool RemoveEditObject(std::type_identity_t<E>* object, bool release) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            E* edit = EditObjectOf<E>(*it);
            if (edit && edit->IsSame(object)) {
                Erase(it);
                return true;
            }
        }
        return false;
    }
    // Erases every entry whose id and tag pair occurs in the other list.
    void RemoveIDAndTagOf(const TObjectsList& other);
    // Erases every entry of which the other list contains one that is the same.
    void RemoveEntriesOf(const TObjectsList& other);
    // Appends a copy of each entry of the other list that this list does not contain yet.
    void AddMissing(const TObjectsList& other);

    // "id:name" and the separator for each entry, the last one included. The characters stay
    // valid until the list's text changes.
    const char16_t* ToText(std::u16string_view separator);
    // Rebuilds the list from comma-separated tokens: a number becomes an entry with that id, any
    // other token an entry with the undefined number as id and the token as name.
    void FromCommaText(std::u16string_view text);
    // Ascending by id; the order of equal ids is not kept.
    void Sort();
    // Releases the edit objects, then clears.
    void FreeObjects();

private:
    template <class E>
    static E* EditObjectOf(const TListObject& entry) {
        if constexpr (std::is_same_v<E, IVAQEditObject>)
            return entry.GetEditObject();
        else
            return entry.IsType(typeid(E)) ? static_cast<E*>(const_cast<void*>(entry.ObjectAddress())) : nullptr;
    }
    int32_t IndexOfAddress(const void* object) const noexcept;

    container entries_;
    UnicodeString text_;
    UnicodeString name_;
    void* data_ = nullptr;
    int32_t mode_ = 5;
};

// An object reference that an action parameter can carry.
class IDataObjRef {
public:
    virtual IVAQEditObject* GetEditObject() const = 0;

protected:
    ~IDataObjRef() = default;
};

// One entry as a class object, so that an entry can travel as an object value.
class TListObjectC : public TListObject, public IVAQClass, public IDataObjRef {
public:
    static constexpr TVAQClassID ClassID{0xB543A71C, 0x54A8, 0x490F, {0x87, 0x91, 0xE7, 0x68, 0xC0, 0xB0, 0x42, 0x6B}};

    // Refers to the edit object; id 0, tag 0, empty name.
    template <class E = IVAQEditObject>
    explicit TListObjectC(std::type_identity_t<E>* object) : TListObject(object), IVAQClass(&ClassID) {}
    explicit TListObjectC(const TListObject& entry) : TListObject(entry), IVAQClass(&ClassID) {}
    ~TListObjectC() override = default;

    using TListObject::Assign;
    // Copies entry and class info of another TListObjectC; false for any other source.
    bool Assign(IVAQClass* source) override;
    // A new TListObjectC with a copy of this entry.
    IVAQClass* Clone(uint8_t deepCopy = 0) override;
    bool IsCloneable() const override { return true; }
    IVAQEditObject* GetEditObject() const override { return TListObject::GetEditObject(); }
};

// Finds an entry by name: case-insensitive when ignoreCase is set, else exact.
struct ListObject_FindIF_Caption {
    UnicodeString caption;
    bool ignoreCase = false;
    ListObject_FindIF_Caption(const UnicodeString& caption, bool ignoreCase)
        : caption(caption), ignoreCase(ignoreCase) {}
    bool operator()(const TListObject& entry) const noexcept;
};

// Finds an entry with both the id and the tag.
struct ListObject_FindIF_IDTag {
    uint32_t id;
    uint32_t tag;
    ListObject_FindIF_IDTag(uint32_t id, uint32_t tag) : id(id), tag(tag) {}
    bool operator()(const TListObject& entry) const noexcept { return entry.id == id && entry.tag == tag; }
};

// Ascending by id.
struct ListObject_Less_ID {
    bool operator()(const TListObject& a, const TListObject& b) const noexcept { return a.id < b.id; }
};

// Ascending by id, then by tag.
struct ListObject_Less_IDTag {
    bool operator()(const TListObject& a, const TListObject& b) const noexcept {
        return a.id != b.id ? a.id < b.id : a.tag < b.tag;
    }
};

// By the position of each entry's id in a reference list; ids it lacks come last.
struct ListObject_Less_IDOrder {
    const TObjectsList* reference;
    explicit ListObject_Less_IDOrder(const TObjectsList& reference) : reference(&reference) {}
    bool operator()(const TListObject& a, const TListObject& b) const noexcept {
        return uint32_t(reference->IndexOfID(a.id)) < uint32_t(reference->IndexOfID(b.id));
    }
};

// Reads the text of the named property of an entry's edit object through its property manager;
// empty when the entry holds no edit object or the object has no manager.
template <class E = IVAQEditObject, class M = IVAQPropertyManager>
struct TListObjectPropText {
    static UnicodeString Read(const TListObject& entry, const UnicodeString& property) {
        E* edit = static_cast<E*>(entry.GetEditObject());
        M* manager = edit ? dynamic_cast<M*>(edit) : nullptr;
        return manager ? UnicodeString(manager->GetPropText(property.c_str(), nullptr, u"")) : UnicodeString();
    }
};

// By the text of a named property, case-sensitively: ascending, or descending when the flag is set.
template <class TReader = TListObjectPropText<>>
struct ListObject_Less_PropTextT {
    UnicodeString property;
    bool descending = false;
    ListObject_Less_PropTextT(const UnicodeString& property, bool descending)
        : property(property), descending(descending) {}
    bool operator()(const TListObject& a, const TListObject& b) const {
        const UnicodeString ta = TReader::Read(a, property);
        const UnicodeString tb = TReader::Read(b, property);
        return descending ? tb < ta : ta < tb;
    }
};
using ListObject_Less_PropText = ListObject_Less_PropTextT<>;

} // namespace Bo_ns
