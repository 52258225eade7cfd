// Short, checked property declarations for class constructors: bound getters, setters and callbacks, and one maker per
// storage kind.
#pragma once

#include "Platform/Exception.h"
#include "VAQData/Properties/VAQPropertyInfo.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

// A class declares its properties in its constructor as one array handed to its manager:
//
//   TMixer::TMixer(IBlockObject* Parent) : TBlockObject(Parent), TVAQPropertyManager(Parent) {
//       TVAQPropertyInfoTypesEx Props[] = {
//           PropBits<3, 2>(u"Mode", FFlags, ttypBits2),              // bits 3 and 4 of a member
//           PropMember(u"Level", FLevel, ttypUInt16),                // a whole member
//           PropHeld(u"Gain", ttypInt32),                            // held by the property
//           PropHeld(u"Label", ttypText127),                         // a string object, made by the broker
//           PropObject(u"Name", &FName),                             // a value object of the class
//           PropFunc<&TMixer::GetLoad, &TMixer::SetLoad>(u"Load", this, ttypInt32),
//           PropVectorBits<0, 8>(u"Slot2", ChildIDSlots, 2, ttypUInt8), // byte 0 of element 2
//       };
//       AddProperties(Props, std::size(Props), u"__FIXED_PROP__");
//   }
//
// Types, access and presentation given as static parts (pointers) are shared; parts built in
// place (ttyp(...), tacc(...)) become the description's own. Bit layouts are checked when the
// class is compiled; a type that cannot be read from the member's width throws when the
// description is made.

namespace Bo_ns {

class IVAQClass;
class IBlockValue;

namespace PropDecl_detail {

// The member types a bit storage can cover: unsigned or signed integers of 8, 16 or 32 bits.
template <class M>
constexpr bool IsBitMember =
    std::is_integral_v<M> && !std::is_same_v<M, bool> && (sizeof(M) == 1 || sizeof(M) == 2 || sizeof(M) == 4);

// Throws when a type of that kind cannot be read from a member of that width. Object types (the
// item ids kept in bits) are allowed in members, not in vector elements.
void CheckBitsType(const UnicodeString& Name, const ttyp* Type, uint32_t Width, bool AllowObject);
const ttyp* TypeOf(const TPropPart<ttyp>& Type) noexcept;

template <class M>
auto* StorageAddress(M& Member) noexcept {
    using U = std::conditional_t<sizeof(M) == 1, uint8_t, std::conditional_t<sizeof(M) == 2, uint16_t, uint32_t>>;
    return reinterpret_cast<U*>(&Member);
}

} // namespace PropDecl_detail

// ---- Bound methods from member functions ----

// Getter members: bool (C::*)(TVAQPropertyData& Out, const TVAQVarParam& Params) or without Params.
template <auto Method, class C>
TVAQPropGetter PropGetter(C* Object) noexcept {
    TVAQGetterFunc F = [](void* O, TVAQPropertyData& Value, const TVAQVarParam& Params) -> bool {
        C* Self = static_cast<C*>(O);
        if constexpr (std::is_invocable_v<decltype(Method), C*, TVAQPropertyData&, const TVAQVarParam&>)
            return std::invoke(Method, Self, Value, Params);
        else
            return std::invoke(Method, Self, Value);
    };
    return {F, Object};
}

// Setter members: bool (C::*)(const TVAQPropertyData& In, const TVAQVarParam& Params) or without Params.
template <auto Method, class C>
TVAQPropSetter PropSetter(C* Object) noexcept {
    TVAQSetterFunc F = [](void* O, const TVAQPropertyData& Value, const TVAQVarParam& Params) -> bool {
        C* Self = static_cast<C*>(O);
        if constexpr (std::is_invocable_v<decltype(Method), C*, const TVAQPropertyData&, const TVAQVarParam&>)
            return std::invoke(Method, Self, Value, Params);
        else
            return std::invoke(Method, Self, Value);
    };
    return {F, Object};
}

// Change callbacks: bool or void (C::*)(IVAQProperty*, const TVAQPropertyData& Old,
// const TVAQPropertyData& New, int32_t Event); a void callback answers true.
template <auto Method, class C>
TVAQPropEvent PropEvent(C* Object) noexcept {
    TVAQEventFunc F = [](void* O, IVAQProperty* Property, const TVAQPropertyData& Old, const TVAQPropertyData& New,
                         int32_t Event) -> bool {
        C* Self = static_cast<C*>(O);
        if constexpr (std::is_void_v<std::invoke_result_t<decltype(Method), C*, IVAQProperty*, const TVAQPropertyData&,
                                                          const TVAQPropertyData&, int32_t>>) {
            std::invoke(Method, Self, Property, Old, New, Event);
            return true;
        } else {
            return std::invoke(Method, Self, Property, Old, New, Event);
        }
    };
    return {F, Object};
}

// Write hooks: int32_t (C::*)(IVAQProperty*, const TVAQPropertyData& Value), answering a result
// code of the property writes (pr*).
template <auto Method, class C>
TVAQPropWriteHook PropWriteHook(C* Object) noexcept {
    TVAQWriteHookFunc F = [](void* O, IVAQProperty* Property, const TVAQPropertyData& Value) -> int32_t {
        return std::invoke(Method, static_cast<C*>(O), Property, Value);
    };
    return {F, Object};
}

// ---- Declarations, one per storage kind ----

// A value held by the property (storage kind 1). An object type makes its value object through
// the class broker when the property is made.
inline TVAQPropertyInfoTypesEx PropHeld(TPropName Name, TPropPart<ttyp> Type, TPropPart<tacc> Access = taccReadWrite,
                                        TPropPart<tpres> Presentation = tpresDefault) {
    return TVAQPropertyInfoTypesEx(std::move(Name), Type, tstorHeld, Access, Presentation);
}

// Count bits at Offset of an 8-, 16- or 32-bit member of the declaring object (storage kinds 2
// to 4). The layout is checked at compile time.
template <uint16_t Offset, uint16_t Count, class M>
TVAQPropertyInfoTypesEx PropBits(TPropName Name, M& Member, TPropPart<ttyp> Type,
                                 TPropPart<tacc> Access = taccReadWrite, TPropPart<tpres> Presentation = tpresDefault) {
    static_assert(PropDecl_detail::IsBitMember<M>, "a bit property lives in an 8-, 16- or 32-bit integer member");
    static_assert(Count > 0, "a bit property has at least one bit");
    static_assert(uint32_t{Offset} + Count <= 8 * sizeof(M), "the bits lie outside the member");
    PropDecl_detail::CheckBitsType(Name.Get(), PropDecl_detail::TypeOf(Type), 8 * sizeof(M), true);
    return TVAQPropertyInfoTypesEx(std::move(Name), Type, tstor(PropDecl_detail::StorageAddress(Member), Offset, Count),
                                   Access, Presentation);
}

// A whole 8-, 16- or 32-bit member.
template <class M>
TVAQPropertyInfoTypesEx PropMember(TPropName Name, M& Member, TPropPart<ttyp> Type,
                                   TPropPart<tacc> Access = taccReadWrite,
                                   TPropPart<tpres> Presentation = tpresDefault) {
    return PropBits<0, 8 * sizeof(M)>(std::move(Name), Member, Type, Access, Presentation);
}

// A value object that the declaring object holds as a member (storage kind 5); the type is an
// object type of the object's class.
TVAQPropertyInfoTypesEx PropObject(TPropName Name, IVAQClass* Object, TPropPart<tacc> Access = taccReadWrite,
                                   TPropPart<tpres> Presentation = tpresDefault);
template <class V>
requires(std::derived_from<V, IVAQClass>) TVAQPropertyInfoTypesEx
    PropObject(TPropName Name, V* Object, TPropPart<tacc> Access = taccReadWrite,
               TPropPart<tpres> Presentation = tpresDefault) {
    return PropObject(std::move(Name), static_cast<IVAQClass*>(Object), Access, Presentation);
}

// A value read through a getter and written through a setter of the declaring object; without a
// setter the property is read-only. The last value read is kept by the property (storage kind 0).
template <auto Getter, auto Setter = nullptr, class C>
TVAQPropertyInfoTypesEx PropFunc(TPropName Name, C* Object, TPropPart<ttyp> Type, TVAQPropEvent BeforeChange = {},
                                 TVAQPropEvent AfterChange = {}, const TVAQVarParam& Params = TVAQVarParam(),
                                 TPropPart<tpres> Presentation = tpresDefault) {
    static_assert(!std::is_null_pointer_v<decltype(Getter)>, "a function property needs a getter");
    TVAQPropSetter SetterMethod;
    if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
        SetterMethod = PropSetter<Setter>(Object);
    return TVAQPropertyInfoTypesEx(
        std::move(Name), Type, tstorCache,
        tacc(PropGetter<Getter>(Object), Params, SetterMethod, Params, BeforeChange, AfterChange), Presentation);
}

// Count bits at Offset of element Index of the declaring object's child vector of 32-bit numbers
// with the child id (storage kind 6); the vector grows when an element past its end is written.
template <uint16_t Offset, uint16_t Count>
TVAQPropertyInfoTypesEx PropVectorBits(TPropName Name, uint32_t ChildID, uint16_t Index, TPropPart<ttyp> Type,
                                       TPropPart<tacc> Access = taccReadWrite,
                                       TPropPart<tpres> Presentation = tpresDefault) {
    static_assert(Count > 0, "a bit property has at least one bit");
    static_assert(uint32_t{Offset} + Count <= 32, "the bits lie outside the 32-bit element");
    PropDecl_detail::CheckBitsType(Name.Get(), PropDecl_detail::TypeOf(Type), 32, false);
    return TVAQPropertyInfoTypesEx(std::move(Name), Type, tstor(ChildID, Index, Offset, Count), Access, Presentation);
}

} // namespace Bo_ns
