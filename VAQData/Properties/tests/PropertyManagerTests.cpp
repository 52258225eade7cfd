// Tests of the property manager: lookup by name, path and parent, groups, adding and deleting, values by name,
// listings, copies, texts and hashes.
#include "TestSupport/PropertyManagerSupport.h"

#include "TestSupport/TestWatchdog.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQUtil/VAQChecksum.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace propertymanagertests {

namespace {

using namespace proptest;

uint32_t Crc(std::string_view text) {
    return Vaqutil_ns::Crc32Buffer(text.data(), text.size());
}

class PropertyManager : public PropertyTest {};

// ---- lookup ----

TEST_F(PropertyManager, FindsNamesWithoutRegardToCaseInSmallAndLargeManagers) {
    for (int extra : {0, 40}) { // 40 more properties put the lookups on the name index
        TNode node;
        for (int i = 0; i < extra; ++i)
            AddHeld(node, Platform::Format(u"Extra%d", i), pgFixed);
        const TVAQPropertyRef level = node.FindProperty(u"Level", false);
        ASSERT_TRUE(level.IsValid());
        for (const char16_t* name : {u"level", u"LEVEL", u"lEvEl"})
            EXPECT_EQ(node.FindProperty(name, false).Get(), level.Get()) << extra;
        EXPECT_FALSE(node.FindProperty(u"Levels", false).IsValid());
        EXPECT_FALSE(node.HasProperty(u"Leve", false));
        if (extra) {
            EXPECT_EQ(node.FindProperty(u"EXTRA39", false)->GetDescription().GetName(), u"Extra39");
        }
    }
}

TEST_F(PropertyManager, TheFirstOfTwoEqualNamesAnswersUntilItIsDeleted) {
    for (int extra : {0, 40}) {
        TPlainManager manager;
        for (int i = 0; i < extra; ++i)
            AddHeld(manager, Platform::Format(u"E%d", i), pgFixed);
        TVAQPropertyInfoTypesEx one = PropHeld(u"Twin", ttypInt32);
        TVAQPropertyInfoTypesEx two = PropHeld(u"Twin", ttypUInt8);
        TVAQPropertyRef first = manager.AddDynaProp(one, pgFixed, false);
        TVAQPropertyRef second = manager.AddDynaProp(two, pgFixed, false); // without the reuse check
        ASSERT_TRUE(first.IsValid());
        ASSERT_TRUE(second.IsValid());
        EXPECT_EQ(manager.FindProperty(u"twin").Get(), first.Get());
        EXPECT_TRUE(manager.DeleteDynaProp(first));
        EXPECT_FALSE(first.IsValid()) << "a deleted property's handle is emptied";
        EXPECT_EQ(manager.FindProperty(u"TWIN").Get(), second.Get()) << extra;
        second.Detach(); // a handle is let go before its property is deleted by name
        EXPECT_TRUE(manager.DeleteDynaProp(u"twin"));
        EXPECT_FALSE(manager.HasProperty(u"Twin"));
    }
}

TEST_F(PropertyManager, EachNameAnswersItsFirstListedPropertyThroughRandomAddsAndDeletes) {
    // Few names with many twins, past the size that puts the lookups on the name index: a deletion hands its name
    // to the next twin listed and leaves every other name answering what it did.
    constexpr int Names = 48;
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        TPlainManager manager;
        std::vector<TVAQPropertyRef> model; // in list order
        for (int step = 0; step < 600; ++step) {
            if (model.size() < 20 || random() % 3 != 0) {
                TVAQPropertyInfoTypesEx info =
                    PropHeld(Platform::Format(u"N%d", static_cast<int>(random() % Names)), ttypInt32);
                model.push_back(manager.AddDynaProp(info, pgFixed, false));
                ASSERT_TRUE(model.back().IsValid());
            } else {
                const auto index = static_cast<std::ptrdiff_t>(random() % model.size());
                TVAQPropertyRef gone = model[static_cast<size_t>(index)];
                model.erase(model.begin() + index);
                ASSERT_TRUE(manager.DeleteDynaProp(gone));
            }
            for (int n = 0; n < Names; ++n) {
                const UnicodeString name = Platform::Format(u"N%d", n);
                auto first = std::find_if(model.begin(), model.end(), [&](const TVAQPropertyRef& ref) {
                    return ref->GetDescription().GetName() == name;
                });
                ASSERT_EQ(manager.FindProperty(Platform::Format(u"n%d", n), false).Get(),
                          first == model.end() ? nullptr : first->Get())
                    << "seed " << seed << " step " << step << " name " << n;
            }
        }
    }
}

TEST_F(PropertyManager, DottedNamesDescendOneManagerPerComponent) {
    TNode node;
    struct Case {
        const char16_t* name;
        IVAQPropertyManager* owner; // null: not found
    } cases[] = {
        {u"Inner.Gain", &node.inner}, {u"inner.MUTE", &node.inner}, {u"Inner.Leaf.Depth", &node.inner.leaf},
        {u"Inner.Missing", nullptr},  {u"Level.Gain", nullptr}, // a number holds no manager
        {u"Label.Gain", nullptr},                               // nor does a string value
        {u"Missing.Gain", nullptr},
    };
    for (const Case& c : cases) {
        const TVAQPropertyRef ref = node.FindProperty(c.name);
        EXPECT_EQ(ref.IsValid(), c.owner != nullptr) << Platform::Utf16ToUtf8(c.name);
        if (ref.IsValid()) {
            EXPECT_EQ(ref->GetOwner(), c.owner);
        }
    }
    EXPECT_EQ(node.SetPropValue(u"Inner.Gain", 7), prTaken);
    EXPECT_EQ(node.inner.GetPropValue<int32_t>(u"Gain"), 7);
}

TEST_F(PropertyManager, InheritedLookupsClimbToTheNearestAncestorWithTheName) {
    TNode root;
    TPlainBlock middle(&root); // has no manager of its own
    TChild child(&middle);
    EXPECT_EQ(child.GetParentManager(), static_cast<IVAQPropertyManager*>(&root));
    EXPECT_EQ(root.GetParentManager(), nullptr);

    EXPECT_EQ(child.FindProperty(u"level", true)->GetOwner(), &root);
    EXPECT_FALSE(child.FindProperty(u"level", false).IsValid());
    EXPECT_TRUE(child.FindProperty(u"Inner.Gain", true).IsValid()) << "a path climbs as a whole";

    // Writing by name reaches the ancestor; the typed writers stay with the object.
    EXPECT_EQ(child.SetPropData(u"Level", TVAQPropertyData(int32_t(33))), prTaken);
    EXPECT_EQ(root.GetPropValue<int32_t>(u"Level"), 33);
    EXPECT_EQ(child.GetPropValue<int32_t>(u"Level"), 33) << "the typed readers inherit";
    EXPECT_EQ(child.SetPropValue(u"Level", 1), prNoProperty);
    EXPECT_EQ(child.SetPropData(u"Nowhere", TVAQPropertyData(1)), prNoProperty);
    EXPECT_EQ(root.GetRefName(), u"proptest::TNode") << "without a parent: its own type";
    EXPECT_EQ(child.GetRefName(), root.GetClassName()) << "named after the parent manager's object";
}

TEST_F(PropertyManager, MissingPropertiesReadAsTheUndefinedNumber) {
    TNode node;
    EXPECT_EQ(node.GetPropValue<uint8_t>(u"Missing"), 255);
    EXPECT_EQ(node.GetPropValue<int8_t>(u"Missing"), -1);
    EXPECT_EQ(node.GetPropValue<uint16_t>(u"Missing"), 65535);
    EXPECT_EQ(node.GetPropValue<int16_t>(u"Missing"), -1);
    EXPECT_EQ(node.GetPropValue<int32_t>(u"Missing"), 0x7FFFFFFF);
    EXPECT_EQ(node.GetPropValue<uint32_t>(u"Missing"), 0x7FFFFFFFu);
    EXPECT_TRUE(node.GetPropValue<bool>(u"Missing"));
    EXPECT_EQ(node.GetPropValue<IVAQClass*>(u"Missing"), nullptr);
    EXPECT_EQ(IVAQPropertyManager::GetPropValue(TVAQPropertyRef()), 0x7FFFFFFF);

    EXPECT_EQ(node.GetPropValue<int32_t>(u"Level"), 20);
    EXPECT_EQ(node.SetPropValue<uint8_t>(u"Mode", 3), prTaken);
    EXPECT_EQ(node.flags, 0x18);
    EXPECT_EQ(node.GetPropValue<uint8_t>(u"mode"), 3);
    EXPECT_EQ(node.SetPropValue(u"Ratio", 0.5), prTaken);
    EXPECT_EQ(node.GetPropValue<double>(u"Ratio"), 0.5);
    EXPECT_EQ(node.SetPropValue(u"Label", UnicodeString(u"Main")), prTaken);
    EXPECT_EQ(node.GetPropText(u"label", nullptr, u"-"), u"Main");
    EXPECT_EQ(node.GetPropValue<IVAQClass*>(u"Inner"), static_cast<IVAQClass*>(&node.inner));
    EXPECT_EQ(IVAQPropertyManager::GetPropValue(node.FindProperty(u"Count")), 0);
    EXPECT_EQ(node.GetPropText(u"Missing", nullptr, u"none"), u"none");
    const TVAQPropertyData forty(int32_t(40));
    EXPECT_EQ(node.GetPropText(node.FindProperty(u"Level"), &forty, u""), u"40");
}

// ---- declaring, groups, adding and deleting ----

TEST_F(PropertyManager, StaticPropertiesTakeTheirArrayPositionsAsOrder) {
    TNode node;
    EXPECT_EQ(node.GetDynaPropGroup(FixedPropGroup), pgFixed);
    EXPECT_EQ(node.GetDynaPropGroup(u"__fixed_prop__"), pgNone) << "group names are case-sensitive";
    uint16_t expected = 0;
    for (IVAQPropertyIntern* property : node.GetPropertyList()) {
        EXPECT_EQ(property->GetOrder(), expected++);
        EXPECT_EQ(property->GetGroupID(), pgFixed);
    }

    TPlainManager manager;
    TVAQPropertyInfoTypesEx props[] = {PropHeld(u"A", ttypInt32), PropHeld(u"B", ttypInt32)};
    manager.AddProperties(props, std::size(props), u"NoSuchGroup");
    EXPECT_EQ(manager.GetDynaPropCount(pgAll), 0);
}

TEST_F(PropertyManager, SharedDescriptionsDeclareWhatTheirArrayDeclares) {
    TPlainManager fromArray;
    TVAQPropertyInfoTypesEx props[] = {PropHeld(u"Gain", ttypInt32), PropHeld(u"Label", ttypText127),
                                       PropHeld(u"gain", ttypInt32)};
    fromArray.AddProperties(props);
    TVAQPropertyInfoTypesEx again[] = {PropHeld(u"Gain", ttypInt32), PropHeld(u"Label", ttypText127),
                                       PropHeld(u"gain", ttypInt32)};
    const TVAQPropertyInfoTypesEx* shared[] = {TVAQPropertyInfoTypesEx::Share(again[0]),
                                               TVAQPropertyInfoTypesEx::Share(again[1]),
                                               TVAQPropertyInfoTypesEx::Share(again[2])};
    TPlainManager fromShared;
    fromShared.AddSharedProperties(shared, std::size(shared));
    ASSERT_EQ(fromShared.GetPropertyList().size(), fromArray.GetPropertyList().size());
    for (size_t i = 0; i < fromArray.GetPropertyList().size(); ++i) {
        IVAQPropertyIntern* a = fromArray.GetPropertyList()[i];
        IVAQPropertyIntern* b = fromShared.GetPropertyList()[i];
        EXPECT_EQ(&b->GetDescription(), &a->GetDescription()) << i;
        EXPECT_EQ(b->GetOrder(), a->GetOrder()) << i;
        EXPECT_EQ(b->GetOwnerIntern(), &fromShared);
    }
    ASSERT_EQ(fromShared.SetPropValue(u"Gain", 7), prTaken);
    EXPECT_EQ(fromShared.GetPropValue<int32_t>(u"GAIN"), 7);
    EXPECT_EQ(fromArray.GetPropValue<int32_t>(u"Gain"), 0);
    EXPECT_TRUE(shared[0]->IsSharedCopy());

    // A description of its own is refused before anything is declared.
    TVAQPropertyInfoTypesEx own = PropHeld(u"Other", ttypInt32);
    const TVAQPropertyInfoTypesEx* mixed[] = {shared[0], &own};
    TPlainManager refused;
    EXPECT_THROW(refused.AddSharedProperties(mixed, std::size(mixed)), Platform::Exception);
    EXPECT_EQ(refused.GetDynaPropCount(pgAll), 0);
}

TEST_F(PropertyManager, ReuseReturnsAnEqualPropertyAndRefusesAnotherKind) {
    TPlainManager manager;
    manager.AddDynaPropGroup(u"Dyn", 5);
    const TVAQPropertyRef first = AddHeld(manager, u"Gain", 5);
    ASSERT_TRUE(first.IsValid());
    TVAQPropertyInfoTypesEx same = PropHeld(u"gain", ttypInt32);
    EXPECT_EQ(manager.AddDynaProp(same, u"Dyn").Get(), first.Get());
    TVAQPropertyInfoTypesEx other = PropHeld(u"Gain", ttypUInt8);
    EXPECT_FALSE(manager.AddDynaProp(other, u"Dyn").IsValid());
    EXPECT_FALSE(manager.AddDynaProp(other, u"Unknown").IsValid());
    EXPECT_EQ(manager.GetDynaPropCount(pgAll), 1);

    // In a declaration array the conflicting description is skipped and numbers no property.
    TVAQPropertyInfoTypesEx props[] = {PropHeld(u"X", ttypInt32), PropHeld(u"GAIN", ttypUInt8),
                                       PropHeld(u"Y", ttypInt32)};
    manager.AddProperties(props);
    EXPECT_EQ(manager.GetDynaPropCount(pgAll), 3);
    EXPECT_EQ(manager.FindProperty(u"Y")->GetOrder(), 2);
    EXPECT_EQ(first->GetOrder(), NoPropertyOrder);
}

TEST_F(PropertyManager, ADeclarationOnAnEmptyManagerAddsEachNameOnce) {
    // Names equal without regard to case within one declaration: an equal description takes the
    // later position, another kind is skipped. Twenty names put the later lookups on the index.
    for (int extra : {0, 20}) {
        TPlainManager manager;
        std::vector<TVAQPropertyInfoTypesEx> props;
        props.push_back(PropHeld(u"Gain", ttypInt32));
        for (int i = 0; i < extra; ++i)
            props.push_back(PropHeld(Platform::Format(u"P%d", i), ttypInt32));
        props.push_back(PropHeld(u"gain", ttypInt32));
        props.push_back(PropHeld(u"GAIN", ttypUInt8));
        props.push_back(PropHeld(u"Gain", ttypInt32)); // the same text as the first
        props.push_back(PropHeld(u"Mode.Sub", ttypInt32));
        props.push_back(PropHeld(u"p1", ttypInt32));
        manager.AddProperties(props.data(), props.size(), FixedPropGroup);
        // A dotted name is a path, never found as a name of this manager, so it adds a property.
        EXPECT_EQ(manager.GetDynaPropCount(pgAll), extra + (extra == 0 ? 3 : 2)) << extra;
        const TVAQPropertyRef gain = manager.FindProperty(u"gain", false);
        ASSERT_TRUE(gain.IsValid());
        EXPECT_EQ(gain->GetOrder(), extra + 3) << "the last equal description's position";
        EXPECT_EQ(gain->GetDescription().GetType(), ttypInt32);
        EXPECT_EQ(manager.GetPropertyList()[extra + 1]->GetDescription().GetName(), u"Mode.Sub");
        EXPECT_EQ(manager.GetPropertyList()[extra + 1]->GetOrder(), extra + 4);
        const TVAQPropertyRef p1 = manager.FindProperty(u"P1", false);
        ASSERT_TRUE(p1.IsValid());
        EXPECT_EQ(p1->GetOrder(), extra + 5) << extra;
    }
}

TEST_F(PropertyManager, ADeclaredListKeepsItsOrderThroughDeletionsAndLaterAdditions) {
    // The list of a first declaration names its block's slots; each row deletes names in turn,
    // from the front, the back and the middle, then adds one; the rest keep their order.
    struct Case {
        std::vector<std::u16string> Deleted;
        std::vector<std::u16string> Left;
    };
    const Case cases[] = {
        {{}, {u"A", u"B", u"C", u"D", u"New"}}, {{u"A"}, {u"B", u"C", u"D", u"New"}},
        {{u"A", u"B", u"C", u"D"}, {u"New"}},   {{u"D"}, {u"A", u"B", u"C", u"New"}},
        {{u"B"}, {u"A", u"C", u"D", u"New"}},   {{u"A", u"D", u"C"}, {u"B", u"New"}},
    };
    for (const Case& c : cases) {
        TPlainManager manager;
        TVAQPropertyInfoTypesEx props[] = {PropHeld(u"A", ttypInt32), PropHeld(u"B", ttypInt32),
                                           PropHeld(u"C", ttypInt32), PropHeld(u"D", ttypInt32)};
        manager.AddProperties(props, std::size(props), FixedPropGroup);
        for (const std::u16string& name : c.Deleted)
            EXPECT_TRUE(manager.DeleteDynaProp(name));
        AddHeld(manager, u"New", pgFixed);
        std::vector<std::u16string> names;
        for (IVAQPropertyIntern* property : manager.GetPropertyList())
            names.emplace_back(property->GetDescription().GetName());
        EXPECT_EQ(names, c.Left) << c.Deleted.size();
        for (const std::u16string& name : c.Left)
            EXPECT_TRUE(manager.FindProperty(name).IsValid());
        EXPECT_EQ(manager.GetDynaPropCount(pgAll), static_cast<int32_t>(c.Left.size()));
    }
}

TEST_F(PropertyManager, GroupsCountAndDeleteTheirMembers) {
    TPlainManager owner; // lends a property to the manager under test
    const TVAQPropertyRef lent = AddHeld(owner, u"Lent", pgFixed);
    {
        TPlainManager manager;
        EXPECT_EQ(manager.AddDynaPropGroup(u"Bus", 7), 7);
        EXPECT_EQ(manager.AddDynaPropGroup(u"bus", 8), 8);
        EXPECT_EQ(manager.AddDynaPropGroup(u"Alias", 7), 7); // shares the number
        for (const char16_t* name : {u"B1", u"B2"})
            AddHeld(manager, name, 7);
        AddHeld(manager, u"L1", 8);
        AddHeld(manager, u"Fixed", pgFixed);
        EXPECT_TRUE(manager.InsertProperty(7, lent));
        EXPECT_EQ(manager.GetDynaPropCount(uint16_t(7)), 3);
        EXPECT_EQ(manager.GetDynaPropCount(u"Alias"), 3);
        EXPECT_EQ(manager.GetDynaPropCount(u"bus"), 1);
        EXPECT_EQ(manager.GetDynaPropCount(uint16_t(pgAll)), 5);
        EXPECT_EQ(manager.GetDynaPropCount(u""), 5);
        EXPECT_EQ(manager.GetDynaPropCount(u"Unknown"), 0) << "counts the members of group 0xFFFF";

        const int32_t alive = GetPropertyObjectCount();
        EXPECT_FALSE(manager.DeleteDynaPropGroup(u"Unknown"));
        EXPECT_TRUE(manager.RemoveDynaPropGroup(u"Bus"));
        EXPECT_EQ(GetPropertyObjectCount(), alive - 2) << "owned members destroyed, the lent one kept";
        EXPECT_EQ(manager.GetDynaPropGroup(u"Bus"), pgNone);
        EXPECT_EQ(manager.GetDynaPropGroup(u"Alias"), 7);
        EXPECT_EQ(manager.GetDynaPropCount(u""), 2);
        EXPECT_EQ(owner.GetDynaPropCount(u""), 1);
        EXPECT_TRUE(manager.InsertProperty(9, lent));
    }
    EXPECT_EQ(owner.FindProperty(u"Lent").Get(), lent.Get()) << "destroying a manager spares what it only lists";
    EXPECT_EQ(lent->GetOwnerIntern(), static_cast<IVAQPropertyManagerIntern*>(&owner));
}

TEST_F(PropertyManager, TheFixedGroupIsRegisteredRenumberedAndDeletedLikeAnyOther) {
    TPlainManager manager;
    EXPECT_EQ(manager.GetDynaPropGroup(FixedPropGroup), pgNone);
    EXPECT_FALSE(manager.DeleteDynaPropGroup(FixedPropGroup));
    TVAQPropertyInfoTypesEx infos[] = {PropHeld(u"A", ttypInt32), PropHeld(u"B", ttypInt32)};
    manager.AddProperties(infos);
    EXPECT_EQ(manager.GetDynaPropGroup(FixedPropGroup), pgFixed);
    EXPECT_EQ(manager.GetDynaPropGroup(u"__fixed_prop__"), pgNone) << "group names keep their case";
    EXPECT_EQ(manager.AddDynaPropGroup(FixedPropGroup, 5), 5);
    EXPECT_EQ(manager.GetDynaPropGroup(FixedPropGroup), 5);
    AddHeld(manager, u"C", 5);
    EXPECT_TRUE(manager.DeleteDynaPropGroup(FixedPropGroup)) << "deletes the members of number 5";
    EXPECT_EQ(manager.GetDynaPropCount(u""), 2);
    EXPECT_EQ(manager.GetDynaPropGroup(FixedPropGroup), pgNone);
    EXPECT_EQ(manager.AddDynaPropGroup(FixedPropGroup, pgNone), pgNone);
    EXPECT_TRUE(manager.DeleteDynaPropGroup(FixedPropGroup)) << "registered, though under the number of no group";
    EXPECT_EQ(manager.GetDynaPropCount(u"__FIXED_PROP__"), 0);
}

TEST_F(PropertyManager, ThePropertyListFollowsRandomAddsAndDeletes) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        TPlainManager manager;
        {
            TVAQPropertyInfoTypesEx infos[] = {PropHeld(u"Nowhere", ttypInt32)};
            manager.AddProperties(infos, 1, u"Extra");
            EXPECT_EQ(manager.GetDynaPropCount(u""), 0) << "an unknown group adds nothing";
        }
        manager.AddDynaPropGroup(u"Extra", 3);
        std::vector<UnicodeString> model;
        int next = 0;
        for (int step = 0; step < 400; ++step) {
            const unsigned pick = random() % 10;
            if (pick < 6 || model.empty()) {
                const UnicodeString name = Platform::Format(u"P%d", next++);
                if (pick == 0) {
                    // A declaration array reserves its room at once.
                    TVAQPropertyInfoTypesEx infos[] = {PropHeld(name, ttypInt32)};
                    manager.AddProperties(infos, 1, u"Extra");
                    model.push_back(name);
                } else {
                    AddHeld(manager, name, pgFixed);
                    model.push_back(name);
                }
            } else {
                const size_t index = random() % model.size();
                ASSERT_TRUE(manager.DeleteDynaProp(model[index]));
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
            }
            std::vector<UnicodeString> listed;
            for (IVAQPropertyIntern* property : manager.GetPropertyList())
                listed.push_back(property->GetDescription().GetName());
            ASSERT_EQ(listed, model) << "seed " << seed << " step " << step;
            ASSERT_EQ(manager.GetDynaPropCount(u""), static_cast<int32_t>(model.size()));
        }
        for (const UnicodeString& name : model)
            EXPECT_TRUE(manager.HasProperty(name, false)) << name.ToUtf8();
    }
}

TEST_F(PropertyManager, TakeOverMovesAPropertyAndItsOwnership) {
    TPlainManager target;
    TVAQPropertyRef moved;
    {
        TPlainManager source;
        source.AddDynaPropGroup(u"G", 3);
        moved = AddHeld(source, u"Moved", 3);
        target.TakeOverProperty(moved, u"G");
        EXPECT_EQ(source.GetDynaPropCount(u""), 0);
        target.TakeOverProperty(moved, u"G"); // already here: nothing
        EXPECT_EQ(target.GetDynaPropCount(u""), 1);
    }
    EXPECT_EQ(target.FindProperty(u"moved").Get(), moved.Get());
    EXPECT_EQ(moved->GetGroupID(), 3);
    EXPECT_EQ(moved->GetOwnerIntern(), static_cast<IVAQPropertyManagerIntern*>(&target));
    moved.Detach();
}

// ---- hashes ----

TEST_F(PropertyManager, HashesFollowTheReferenceFigures) {
    EXPECT_EQ(Crc("X_3"), 0x1F1D8697u);
    EXPECT_EQ(Crc("Level_3_20"), 0x49EB7DC2u);
    TPlainManager manager;
    EXPECT_EQ(manager.GetPropertiesHash(phfKind), 0u) << "an empty manager";
    const TVAQPropertyRef x = AddHeld(manager, u"X", pgFixed);
    EXPECT_EQ(x->GetHash(phfKind), 0x1F1D8697u);
    EXPECT_EQ(manager.GetPropertiesHash(phfKind), Crc("_1F1D8697")) << "computed again after an addition";
    EXPECT_EQ(manager.GetPropertiesHash(phfKind | phfText), Crc("_1F1D8697")) << "cached whatever the flags";

    TNode node;
    EXPECT_EQ(node.FindProperty(u"Level")->GetHash(phfKind | phfText), 0x49EB7DC2u);
    TVAQPropertyRef y = AddHeld(manager, u"Y", pgFixed);
    const uint32_t two = manager.GetPropertiesHash(phfKind);
    EXPECT_EQ(two, Crc(Platform::Format("_1F1D8697_%X", y->GetHash(phfKind))));
    manager.DeleteDynaProp(y);
    EXPECT_EQ(manager.GetPropertiesHash(phfKind), Crc("_1F1D8697")) << "and after a removal";
}

// ---- listings ----

TEST_F(PropertyManager, ListPropertiesIntoTextAppendsAndUpperCases) {
    TPlainManager manager;
    for (const char16_t* name : {u"Gain", u"mute", u"Pan"})
        AddHeld(manager, name, pgFixed);
    UnicodeString text = u"old:";
    manager.ListProperties(text);
    EXPECT_EQ(text, u"OLD:GAIN, MUTE, PAN");
}

TEST_F(PropertyManager, RecursiveListingsNestObjectPropertiesAfterTheirOwner) {
    TNode node;
    TObjectsList list;
    list.push_back(TListObject(u"stale"));
    node.ListProperties(list, true);
    EXPECT_EQ(NamesOf(list),
              (std::vector<UnicodeString>{u"Level", u"Mode", u"Enabled", u"Count", u"Inner", u"Inner.Gain",
                                          u"Inner.Mute", u"Inner.Leaf", u"Inner.Leaf.Depth", u"Ratio", u"Label"}));
    EXPECT_EQ(list[4].id, 4u) << "the order number";
    EXPECT_EQ(list[5].id, 0u);
    ASSERT_NE(list[5].GetObject<TVAQPropertyRef>(), nullptr);
    EXPECT_EQ((*list[5].GetObject<TVAQPropertyRef>())->GetOwner(), &node.inner);

    node.ListProperties(list, false);
    EXPECT_EQ(list.size(), 7u);

    TPropertyRefVector vector;
    node.ListProperties(vector, true);
    EXPECT_EQ(vector.Count(), 11u);
    EXPECT_EQ(std::find_if(vector.begin(), vector.end(), TPred_NameOfProperty(u"depth")) - vector.begin(), 8);
}

TEST_F(PropertyManager, RecursiveListingsEnterEachManagerOnce) {
    TLoop loop;
    TObjectsList list;
    loop.ListProperties(list, true);
    EXPECT_EQ(NamesOf(list), (std::vector<UnicodeString>{u"Value", u"Self"}));
    TPropertyRefVector vector;
    loop.ListProperties(vector, true);
    EXPECT_EQ(vector.Count(), 2u);
}

TEST_F(PropertyManager, ReferenceListingKeepsTheFirst1024) {
    TPlainManager manager;
    for (int i = 0; i < 1030; ++i)
        AddHeld(manager, Platform::Format(u"P%d", i), pgFixed);
    TPropertyRefVector vector;
    manager.ListProperties(vector, false);
    ASSERT_EQ(vector.Count(), 1024u);
    EXPECT_EQ(vector[1023]->GetDescription().GetName(), u"P1023");
}

TEST_F(PropertyManager, ListDynaPropsAppendsWithIdAndTagSwapped) {
    TPlainManager manager;
    manager.AddDynaPropGroup(u"Dyn", 4);
    TVAQPropertyRef a = AddHeld(manager, u"A", 4);
    AddHeld(manager, u"Other", pgFixed);
    TVAQPropertyRef b = AddHeld(manager, u"B", 4);
    a->SetTag(0x55);
    b->SetOrder(9);
    TObjectsList list;
    list.push_back(TListObject(u"kept"));
    manager.ListDynaProps(list, u"Dyn");
    EXPECT_EQ(NamesOf(list), (std::vector<UnicodeString>{u"kept", u"A", u"B"}));
    EXPECT_EQ(list[1].id, 0x55u);
    EXPECT_EQ(list[2].tag, 9u);
    TPropertyRefVector vector;
    manager.ListDynaProps(vector, u"Dyn");
    ASSERT_EQ(vector.Count(), 2u);
    EXPECT_EQ(std::find_if(vector.begin(), vector.end(), TPred_PropertyTag(0x55))->Get(), a.Get());
}

// ---- copies ----

TEST_F(PropertyManager, CopyPropertiesKeepsWhatTheSourceLacks) {
    TNode source;
    source.SetPropValue(u"Level", 42);
    source.SetPropValue<uint8_t>(u"Mode", 2);
    source.SetPropValue(u"Label", UnicodeString(u"Copied"));
    TPlainManager target; // an unlike object: one name in common, one of its own
    AddHeld(target, u"level", pgFixed);
    AddHeld(target, u"OwnOnly", pgFixed);
    target.SetPropValue(u"OwnOnly", 77);
    EXPECT_EQ(target.CopyProperties(&source), 1);
    EXPECT_EQ(target.GetPropValue<int32_t>(u"Level"), 42);
    EXPECT_EQ(target.GetPropValue<int32_t>(u"OwnOnly"), 77);

    TNode copy;
    EXPECT_EQ(copy.CopyProperties(&source), 7);
    EXPECT_EQ(copy.flags, source.flags);
    EXPECT_EQ(copy.GetPropText(u"Label", nullptr, u""), u"Copied");
    EXPECT_EQ(copy.CopyProperties(&copy), 7) << "copying from itself takes no lock twice";
}

TEST_F(PropertyManager, CopyPropertiesReadsTheSourcesAncestors) {
    TNode root;
    root.SetPropValue(u"Level", 9);
    TChild child(&root);
    TNode target;
    EXPECT_EQ(target.CopyProperties(&child), 7) << "all but the nested paths come from the root";
    EXPECT_EQ(target.GetPropValue<int32_t>(u"Level"), 9);
    TChild back(&target); // copying from an object whose ancestor is the target
    EXPECT_NO_THROW(target.CopyProperties(&back));
}

TEST_F(PropertyManager, OppositeCopiesOnTwoThreadsDoNotWaitForEachOther) {
    vaqtest::TWatchdog watchdog(std::chrono::seconds(60));
    TNode a, b;
    a.SetPropValue(u"Label", UnicodeString(u"from a"));
    b.SetPropValue(u"Label", UnicodeString(u"from b"));
    b.SetPropValue(u"Level", 3);
    std::atomic<int> failures{0};
    auto copyMany = [&failures](TNode* to, TNode* from) {
        for (int i = 0; i < 2000; ++i) {
            try {
                to->CopyProperties(from);
            } catch (...) {
                ++failures;
            }
        }
    };
    std::thread one(copyMany, &a, &b);
    std::thread two(copyMany, &b, &a);
    one.join();
    two.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(PropertyManager, CopyListedPropertiesStopsOnlyWhenAsked) {
    TNode source;
    source.SetPropValue(u"Level", 5);
    struct Case {
        bool stop;
        bool result;
        int32_t level;
    } cases[] = {{false, true, 5}, {true, false, 20}};
    for (const Case& c : cases) {
        TNode target;
        TObjectsList list;
        list.push_back(TListObject(u"Missing"));
        list.push_back(TListObject(u"Level"));
        EXPECT_EQ(target.CopyListedProperties(&source, list, false, c.stop), c.result);
        EXPECT_EQ(target.GetPropValue<int32_t>(u"Level"), c.level);
    }
    TNode target;
    TObjectsList empty;
    EXPECT_TRUE(target.CopyListedProperties(&source, empty, true, true));
}

// ---- texts ----

TEST_F(PropertyManager, DebugAndDumpReadTheTextsUnderTheirOwnLock) {
    TPlainManager manager;
    AddHeld(manager, u"Level", pgFixed);
    manager.SetPropValue(u"Level", 20);
    EXPECT_EQ(manager.Debug(), u"VT_I4 Level = 20\n;");
    AddHeld(manager, u"Gain", pgFixed, ttypUInt8);
    EXPECT_EQ(manager.Dump(), u"Level(20)Gain(0)");
    EXPECT_EQ(DumpProperties(nullptr, false), u"!!! INVALID property manager!!!");
    EXPECT_EQ(DumpProperties(&manager, false), manager.Dump());
}

TEST_F(PropertyManager, HashOrderedDumpListsByPropertyHash) {
    TPlainManager manager;
    const TVAQPropertyRef x = AddHeld(manager, u"X", pgFixed);
    manager.SetPropValue(u"X", 3);
    EXPECT_EQ(DumpProperties(&manager, true),
              Platform::Format(u"HashOrderd properties(1) all-hash(0x%08x): X(0x1f1d8697/3), ", Crc("_1F1D8697")));
    EXPECT_EQ(MakeQualifiedName(nullptr, u"Name"), u"Name");
    TNode node;
    EXPECT_EQ(MakeQualifiedName(&node, u"Name"), node.GetClassName() + u"::Name");
}

// ---- selections ----

TEST_F(PropertyManager, CommonPropertiesOfASelection) {
    TNode first, second;
    TPlainManager noEdit;
    TChild other(nullptr); // shares no name with the nodes
    auto select = [](std::initializer_list<IVAQEditObject*> objects) {
        TObjectsList list;
        for (IVAQEditObject* object : objects)
            list.push_back(TListObject(object, nullptr, false));
        return list;
    };

    TObjectsList out;
    out.push_back(TListObject(u"untouched"));
    EXPECT_EQ(ListCommonProperties(TObjectsList(), out), 0u);
    EXPECT_EQ(ListCommonProperties(select({&first, &other}), out), 0u);
    EXPECT_EQ(NamesOf(out), std::vector<UnicodeString>{u"untouched"});

    EXPECT_EQ(ListCommonProperties(select({&first}), out), first.GetPropertiesHash(phfKind));
    EXPECT_EQ(out.size(), 11u);

    // A property spelled with other letter case is not common.
    TVAQPropertyInfoTypesEx upper = PropHeld(u"EXTRA", ttypInt32);
    TVAQPropertyInfoTypesEx lower = PropHeld(u"extra", ttypInt32);
    first.AddDynaProp(upper, pgFixed);
    second.AddDynaProp(lower, pgFixed);
    const uint32_t hash = ListCommonProperties(select({&first, &second}), out);
    EXPECT_EQ(out.size(), 11u);
    EXPECT_FALSE(out.FindByName(u"EXTRA"));
    UnicodeString text;
    for (const TListObject& entry : out) {
        IVAQPropertyIntern* property = entry.GetObject<TVAQPropertyRef>()->Get();
        EXPECT_TRUE(property->GetOwner() == &first || property->GetOwner() == &first.inner ||
                    property->GetOwner() == &first.inner.leaf)
            << "the entries belong to the first object";
        text += Platform::Format(u"_%u", property->GetHash(phfKind));
    }
    EXPECT_EQ(hash, Vaqutil_ns::Crc32Buffer(text.data(), text.size() * 2));
}

TEST_F(PropertyManager, ObjectPropertiesOfOneClass) {
    TNode node;
    TObjectsList out;
    EXPECT_EQ(ListObjectPropertiesOfClass(&node, out, &TInner::ClassID), 1);
    EXPECT_EQ(NamesOf(out), std::vector<UnicodeString>{u"Inner"});
    EXPECT_EQ(ListObjectPropertiesOfClass(&node, out, &TLeaf::ClassID), 1);
    EXPECT_EQ(NamesOf(out), std::vector<UnicodeString>{u"Inner.Leaf"});
    EXPECT_EQ(ListObjectPropertiesOfClass(&node, out, nullptr), 11);
    EXPECT_EQ(ListObjectPropertiesOfClass(nullptr, out, &TInner::ClassID), 0);
}

} // namespace

} // namespace propertymanagertests
