// Tests of the edit-object defaults, the stand-alone label object and the search of edit objects in object lists.
#include "VAQData/Core/VAQEditObject.h"

#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Values/BVarString2.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the other test files built with it.
namespace editobjecttests {

using namespace Bo_ns;

namespace {

// An object that supplies only its label, as most data objects do.
class TLabelled : public TVAQEditObject {
public:
    explicit TLabelled(const UnicodeString& label) : label_(label) {}
    UnicodeString GetLabel() override { return label_; }
    bool SetLabel(const UnicodeString& label) override {
        label_ = label;
        return true;
    }
    int32_t CopyPropertiesFrom(IVAQEditObject*) override { return 0; }

private:
    UnicodeString label_;
};

TEST(EditObject, DefaultsOfTheBase) {
    TLabelled object(u"Fader 1");
    EXPECT_EQ(object.GetDefaultLabel(), u"Fader 1");
    EXPECT_EQ(object.GetLabelObject(), nullptr);
    EXPECT_TRUE(object.IsSame(&object));
    TLabelled twin(u"Fader 1");
    EXPECT_FALSE(object.IsSame(&twin)); // identity, not equal labels
    EXPECT_FALSE(object.IsSame(nullptr));
    EXPECT_EQ(object.GetEditFlags(), 0u);
    EXPECT_FALSE(object.EditHook(&object));
    EXPECT_EQ(object.EditHookValue(&object), 0u);
    EXPECT_EQ(object.EditQuery(), 0u);
    EXPECT_EQ(object.EditQuery2(), 0u);
    object.EditNotify();
    object.EditRelink();
}

TEST(EditObject, DummiesCompareByLabelAndNumbers) {
    TVAQEditObjectDummy a(u"Drop here", 1, 2);
    TVAQEditObjectDummy b(u"Drop here", 1, 2);
    EXPECT_TRUE(a.IsSame(&b));
    EXPECT_TRUE(b.IsSame(&a));
    TVAQEditObjectDummy otherNumber(u"Drop here", 1, 3);
    TVAQEditObjectDummy otherCase(u"drop here", 1, 2);
    EXPECT_FALSE(a.IsSame(&otherNumber));
    EXPECT_FALSE(a.IsSame(&otherCase));
    TLabelled project(u"Drop here");
    EXPECT_FALSE(a.IsSame(&project));
    EXPECT_FALSE(a.IsSame(nullptr));

    EXPECT_EQ(a.GetLabel(), u"Drop here");
    EXPECT_EQ(a.GetDefaultLabel(), u"Drop here");
    EXPECT_FALSE(a.SetLabel(u"Drop here"));
    EXPECT_TRUE(a.SetLabel(u"Row"));
    EXPECT_EQ(a.GetLabel(), u"Row");

    TVAQEditObjectDummy empty;
    EXPECT_EQ(empty.GetLabel(), u"");
    EXPECT_EQ(empty.GetNumber1(), 0);
    EXPECT_EQ(empty.GetNumber2(), 0);
    EXPECT_TRUE(IsSameClassID(*empty.GetClassInfo()->GetClassID(), ClassID_TVAQEditObjectDummy));
}

TEST(EditObject, DummyCopiesAssignsAndClones) {
    TVAQEditObjectDummy source(u"Label", 7, 8);
    TVAQEditObjectDummy target;
    EXPECT_NE(target.CopyPropertiesFrom(&source), 0);
    EXPECT_TRUE(target.IsSame(&source));
    TLabelled project(u"Project");
    EXPECT_EQ(target.CopyPropertiesFrom(&project), 0);
    EXPECT_EQ(target.GetLabel(), u"Label"); // unchanged
    EXPECT_EQ(target.CopyPropertiesFrom(nullptr), 0);

    TVAQEditObjectDummy assigned;
    EXPECT_TRUE(assigned.Assign(&source));
    EXPECT_TRUE(assigned.IsSame(&source));
    TBVarString2 notAnEditObject(u"x", 255, 0);
    EXPECT_FALSE(assigned.Assign(&notAnEditObject));

    TVAQClassBroker* broker = GetClassBroker();
    if (!broker->IsRegistered(&ClassID_TVAQEditObjectDummy))
        broker->Register(&ClassID_TVAQEditObjectDummy, &TVAQEditObjectDummy::Create, "Bo_ns::TVAQEditObjectDummy");
    std::unique_ptr<IVAQClass> clone(source.Clone(0));
    auto* copy = dynamic_cast<TVAQEditObjectDummy*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source);
    EXPECT_TRUE(copy->IsSame(&source));
    EXPECT_EQ(copy->GetNumber1(), 7);
    EXPECT_TRUE(source.IsCloneable());
}

TEST(EditObject, DummiesShareOneClassInfoWhileTheModuleRuns) {
    InitEditObjects();
    {
        TVAQEditObjectDummy a, b;
        EXPECT_EQ(a.GetClassInfo(), b.GetClassInfo());
        EXPECT_TRUE(a.GetClassInfo()->TestFlag(cifShared));
        EXPECT_TRUE(IsSameClassID(*a.GetClassInfo()->GetClassID(), ClassID_TVAQEditObjectDummy));
    }
    DeinitEditObjects();
    TVAQEditObjectDummy own1, own2;
    EXPECT_NE(own1.GetClassInfo(), own2.GetClassInfo());
}

TEST(EditObject, ListContainsEditObject) {
    TVAQEditObjectDummy inList(u"A", 1, 1);
    TVAQEditObjectDummy twin(u"A", 1, 1);
    TVAQEditObjectDummy stranger(u"B", 2, 2);
    TObjectsList list;
    EXPECT_FALSE(ListContainsEditObject(&list, &twin));
    list.push_back(TListObject(static_cast<IVAQClass*>(&twin))); // not stored as an edit object: skipped
    EXPECT_FALSE(ListContainsEditObject(&list, &inList));
    list.push_back(TListObject(static_cast<IVAQEditObject*>(&inList)));
    EXPECT_TRUE(ListContainsEditObject(&list, &twin));
    EXPECT_TRUE(ListContainsEditObject(&list, &inList));
    EXPECT_FALSE(ListContainsEditObject(&list, &stranger));
    EXPECT_FALSE(ListContainsEditObject(nullptr, &twin));
    EXPECT_FALSE(ListContainsEditObject(&list, nullptr));
}

} // namespace

} // namespace editobjecttests
