// Test objects for the property manager: a node of every storage kind, value objects with managers of their own, and a
// counting property.
#pragma once

#include "Platform/Format.h"
#include "TestSupport/PropertyTestSupport.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Properties/VAQProperty.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace proptest {

using namespace Bo_ns;

// Registers the string class and holds the static description parts for each test; every
// property object made in a test is gone again at its end.
class PropertyTest : public TPropertyPartsTest {
protected:
    PropertyTest() : TPropertyPartsTest(&GetPropertyObjectCount, "a property object leaked or was destroyed twice") {}
};

// A manager of its own, not part of a block object.
class TPlainManager : public TVAQPropertyManager {
public:
    TPlainManager() : TVAQPropertyManager(nullptr) {}
};

// A value object at the end of a dotted path.
class TLeaf : public IVAQClass, public TVAQPropertyManager {
public:
    static constexpr TVAQClassID ClassID{0x5A1E0001, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
    TLeaf() : IVAQClass(&ClassID), TVAQPropertyManager(nullptr) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Depth", ttypUInt8)};
        AddProperties(Props);
    }
};

// A value object with properties of its own, one of them a further value object.
class TInner : public IVAQClass, public TVAQPropertyManager {
public:
    static constexpr TVAQClassID ClassID{0x5A1E0002, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};
    TInner() : IVAQClass(&ClassID), TVAQPropertyManager(nullptr) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Gain", ttypInt32), PropHeld(u"Mute", ttypBool),
                                           PropObject(u"Leaf", &leaf)};
        AddProperties(Props);
    }
    TLeaf leaf;
};

// A value object whose property holds the object itself.
class TLoop : public IVAQClass, public TVAQPropertyManager {
public:
    static constexpr TVAQClassID ClassID{0x5A1E0003, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 3}};
    TLoop() : IVAQClass(&ClassID), TVAQPropertyManager(nullptr) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Value", ttypInt32), PropObject(u"Self", this)};
        AddProperties(Props);
    }
};

// A block object that is also an edit object, as every project object is.
class TEditBase : public TBlockObject, public TVAQEditObject {
public:
    explicit TEditBase(IBlockObject* parent) : TBlockObject(parent) {}
    UnicodeString GetLabel() override { return u"node"; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(IVAQEditObject*) override { return 0; }
};

// A project-like object that declares a property of each common storage kind in its
// constructor: a held number, two bit fields sharing an 8-bit member, a whole 16-bit member, a
// value object of its own, a held double and a string value object made by the class broker.
class TNode : public TEditBase, public TVAQPropertyManager {
public:
    explicit TNode(IBlockObject* parent = nullptr) : TEditBase(parent), TVAQPropertyManager(parent) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropHeld(u"Level", ttyp(pdkInt32, int32_t(20), int32_t(-100), int32_t(100))),
            PropBits<3, 2>(u"Mode", flags, ttypBits2),
            PropBits<5, 1>(u"Enabled", flags, ttypBits1),
            PropMember(u"Count", count, ttypUInt16),
            PropObject(u"Inner", &inner),
            PropHeld(u"Ratio", ttypDouble),
            PropHeld(u"Label", ttypText127),
        };
        AddProperties(Props);
    }
    int16_t DoIOObject(TBlockFilter* filter) override { return filter->DoIOPropertyManager(this); }

    uint8_t flags = 0;
    uint16_t count = 0;
    TInner inner;
};

// A child object that declares only a property of its own.
class TChild : public TEditBase, public TVAQPropertyManager {
public:
    explicit TChild(IBlockObject* parent) : TEditBase(parent), TVAQPropertyManager(parent) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"Own", ttypInt32)};
        AddProperties(Props);
    }
    int16_t DoIOObject(TBlockFilter*) override { return bfrOK; }
};

// A block object without properties between a child and its ancestor.
class TPlainBlock : public TBlockObject {
public:
    explicit TPlainBlock(IBlockObject* parent) : TBlockObject(parent) {}
    int16_t DoIOObject(TBlockFilter*) override { return bfrOK; }
};

// Adds a held property of the type under the group and returns it.
inline TVAQPropertyRef AddHeld(TVAQPropertyManager& manager, const UnicodeString& name, uint16_t group,
                               ttyp* type = ttypInt32) {
    TVAQPropertyInfoTypesEx info = PropHeld(name, type);
    return manager.AddDynaProp(info, group);
}

// The names of a listing in its order.
inline std::vector<UnicodeString> NamesOf(const TObjectsList& list) {
    std::vector<UnicodeString> names;
    for (const TListObject& entry : list)
        names.push_back(entry.GetName());
    return names;
}

} // namespace proptest
