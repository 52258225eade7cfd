// The flexible key position's button-info node: its texts with and without property, id reference and provider,
// Assign and Clone, the identity by property, and the node whose property owner is deleted in the live tree.
#include "TestSupport/ItemRegisterFakes.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Edit/DataObjectsProvider.h"
#include "VAQPXLogic/Nodes/FlexKeyPosButtonInfoNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace flexnodetests {

using namespace Px_ctrls;
using namespace pxtest;

namespace {

inline constexpr TVAQClassID ClassID_TestIDRef{0xF1E70187, 0x0001, 0x4187, {1, 8, 7, 0, 0, 0, 0, 1}};
inline constexpr TVAQClassID ClassID_TestOwner{0xF1E70187, 0x0002, 0x4187, {1, 8, 7, 0, 0, 0, 0, 2}};

// An item-id reference whose provider is the one it is given.
class TTestIDRef : public IVAQClass, public IItemIDRefBase {
public:
    TTestIDRef() : IVAQClass(&ClassID_TestIDRef) {}
    IBlockValue* AsBlockValue() override { return nullptr; }
    const IBlockValue* AsBlockValue() const override { return nullptr; }
    IRegisteredValue* AsRegisteredValue() override { return nullptr; }
    const IRegisteredValue* AsRegisteredValue() const override { return nullptr; }
    INamedDataSink* AsNamedDataSink() override { return nullptr; }
    const INamedDataSink* AsNamedDataSink() const override { return nullptr; }
    bool SetValue(uint32_t, bool) override { return false; }
    uint32_t GetValue() const override { return 0; }
    IVAQClass* AsClass() override { return this; }
    const IVAQClass* AsClass() const override { return this; }
    bool IsSet() const override { return Provider != nullptr; }
    IVAQItemIDDef* GetItemIDDef() const override { return nullptr; }
    IVAQClass* GetScope() const override { return nullptr; }
    bool SetScope(IVAQClass*) override { return false; }
    IItemIDProvider* GetProvider(uint32_t) override { return Provider; }
    IItemRegister* GetItemRegister() const override { return nullptr; }
    void Notify(int32_t) override {}
    void Destroy() override {}
    IItemIDProvider* Provider = nullptr;
};

// A flexible key position with two button-info properties (one with a provider, one without) and a plain number.
class TKeyPos : public TPXObject {
public:
    explicit TKeyPos(IBlockObject* Parent) : TPXObject(Parent, 0, false, 0) {
        SetClassInfo(&ClassID_TestOwner);
        TVAQPropertyInfoTypesEx Props[] = {
            PropObject(u"BtnInfo", &WithProvider),
            PropObject(u"BtnSpare", &WithoutProvider),
            PropMember(u"Plain", Plain, ttypInt32),
        };
        AddProperties(Props);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIOPropertyManager(this);
        return Filter->GetResult();
    }
    TTestIDRef WithProvider;
    TTestIDRef WithoutProvider;
    int32_t Plain = 0;
};

class TKeyPosVector : public TBOVector<TKeyPos, 0, 0> {
public:
    TKeyPosVector(IBlockObject* Parent, uint32_t ID) : TBOVector<TKeyPos, 0, 0>(Parent, ID, u"KeyPos") {}
    IBlockObject* CreateElement() override { return new TKeyPos(this); }
};

// The root of the live tree with its key positions (list 2).
class TKeyRoot : public TBlockObject {
public:
    TKeyRoot() : TBlockObject(nullptr, 0x4187) { Positions = new TKeyPosVector(this, 2); }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* Child = Positions;
        Filter->DoIONamedBO(u"Positions", Child, 0);
        return Filter->GetResult();
    }
    TKeyPos* Add(uint32_t ID) {
        auto* Position = static_cast<TKeyPos*>(Positions->Add(InvalidIndex));
        Position->SetID(ID, 0);
        return Position;
    }
    TKeyPosVector* Positions;
};

class FlexNode : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        RegisterFlexKeyPosButtonInfoNode();
        // The live tree's provider in place of the fixture's plain lookup: it tells references of deletions.
        SetVAQDataObjects(nullptr);
        ASSERT_TRUE(CreateDataObjects());
        Root = std::make_unique<TKeyRoot>();
        TVAQDataObjectsProvider::InstancePtr()->RegisterRoot(Root.get(), true);
        First = Root->Add(1);
        Second = Root->Add(2);
        First->WithProvider.Provider = &Provider;
    }
    void TearDown() override {
        TVAQDataObjectsProvider::InstancePtr()->RegisterRoot(Root.get(), false);
        Root.reset();
        EXPECT_TRUE(ReleaseDataObjects());
        PXTest::TearDown();
    }
    static IVAQProperty* Property(TKeyPos* Owner, const char16_t* Name) {
        return Owner->FindProperty(Name, false).GetProperty();
    }
    idregtest::TFakeProvider Provider{nullptr, 7};
    std::unique_ptr<TKeyRoot> Root;
    TKeyPos* First = nullptr;
    TKeyPos* Second = nullptr;
};

} // namespace

TEST_F(FlexNode, TheTextNamesThePropertyAndTheProviderOrWhatIsMissing) {
    struct TCase {
        const char16_t* Property;
        const char16_t* Text;
        bool HasRef;
    };
    for (const TCase& c :
         {TCase{u"BtnInfo", u"Node BtnInfo(P7)", true}, TCase{u"BtnSpare", u"Node BtnSpare(<NO IDProvider>)", true},
          TCase{u"Plain", u"Node Plain(<NO IDRef.Data>)", false}}) {
        TFlexKeyPosButtonInfoNode Node(Property(First, c.Property));
        EXPECT_EQ(Node.GetLabel(), UnicodeString(c.Text));
        EXPECT_EQ(Node.GetIDRef() != nullptr, c.HasRef) << UnicodeString(c.Property).ToUtf8();
        EXPECT_EQ(Node.GetPropertyData().GetProperty(), Property(First, c.Property));
        EXPECT_FALSE(Node.SetLabel(u"x"));
        EXPECT_EQ(Node.GetLabel(), UnicodeString(c.Text));
    }
    EXPECT_EQ(TFlexKeyPosButtonInfoNode(Property(First, u"BtnInfo")).GetIDRef(),
              static_cast<IItemIDRefBase*>(&First->WithProvider));
    // Made by the broker with a null parent: no property.
    TVAQClassInfo* Info = nullptr;
    std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(&ClassID_FlexKeyPosButtonInfoNode, nullptr, Info, 0));
    auto* Empty = dynamic_cast<TFlexKeyPosButtonInfoNode*>(Made.get());
    ASSERT_NE(Empty, nullptr);
    EXPECT_EQ(Empty->GetLabel(), u"<NO Prop.Data>");
    EXPECT_EQ(Empty->GetIDRef(), nullptr);
    EXPECT_FALSE(Empty->GetPropertyData().IsValid());
    EXPECT_TRUE(IsSameClassID(*Empty->GetClassInfo()->GetClassID(), ClassID_FlexKeyPosButtonInfoNode));
    // Null and a property whose owner is outside the live tree give no property either.
    EXPECT_EQ(TFlexKeyPosButtonInfoNode(static_cast<IVAQProperty*>(nullptr)).GetLabel(), u"<NO Prop.Data>");
    TKeyPos Loose(nullptr);
    EXPECT_EQ(TFlexKeyPosButtonInfoNode(Property(&Loose, u"BtnInfo")).GetLabel(), u"<NO Prop.Data>");
}

TEST_F(FlexNode, AssignAndCloneTakeThePropertyNodesOnOnePropertyAreTheSame) {
    TFlexKeyPosButtonInfoNode Node(Property(First, u"BtnInfo"));
    TVAQClassInfo* Info = nullptr;
    std::unique_ptr<IVAQClass> Made(GetClassBroker()->Create(&ClassID_FlexKeyPosButtonInfoNode, nullptr, Info, 0));
    auto* Other = dynamic_cast<TFlexKeyPosButtonInfoNode*>(Made.get());
    ASSERT_NE(Other, nullptr);
    EXPECT_FALSE(Node.IsSame(Other));
    ASSERT_TRUE(Other->Assign(&Node));
    EXPECT_EQ(Other->GetLabel(), u"Node BtnInfo(P7)");
    EXPECT_TRUE(Node.IsSame(Other));
    // The same property whatever the texts: the provider changed since the first node was made.
    First->WithProvider.Provider = nullptr;
    TFlexKeyPosButtonInfoNode Later(Property(First, u"BtnInfo"));
    EXPECT_EQ(Later.GetLabel(), u"Node BtnInfo(<NO IDProvider>)");
    EXPECT_TRUE(Node.IsSame(&Later));
    TFlexKeyPosButtonInfoNode OnSecond(Property(Second, u"BtnInfo"));
    EXPECT_FALSE(Node.IsSame(&OnSecond));

    // Another class changes nothing.
    TVAQEditObjectDummy Dummy(u"Node BtnInfo(P7)", 0, 0);
    EXPECT_FALSE(Node.Assign(&Dummy));
    EXPECT_FALSE(Node.Assign(nullptr));
    EXPECT_EQ(Node.GetLabel(), u"Node BtnInfo(P7)");
    EXPECT_FALSE(Node.IsSame(&Dummy));
    EXPECT_FALSE(Node.IsSame(nullptr));

    std::unique_ptr<IVAQClass> Copy(Node.Clone());
    auto* Clone = dynamic_cast<TFlexKeyPosButtonInfoNode*>(Copy.get());
    ASSERT_NE(Clone, nullptr);
    EXPECT_TRUE(Node.IsSame(Clone));
    EXPECT_EQ(Clone->GetLabel(), u"Node BtnInfo(<NO IDProvider>)");
    EXPECT_TRUE(IsSameClassID(*Clone->GetClassInfo()->GetClassID(), ClassID_FlexKeyPosButtonInfoNode));
}

TEST_F(FlexNode, AnOwnerDeletedBetweenTwoReadsLeavesANodeWithoutProperty) {
    auto Node = std::make_unique<TFlexKeyPosButtonInfoNode>(Property(First, u"BtnInfo"));
    TFlexKeyPosButtonInfoNode Sibling(Property(Second, u"BtnSpare"));
    EXPECT_EQ(Node->GetLabel(), u"Node BtnInfo(P7)");
    // An undo or another editor deletes the key position while the node is shown.
    Root->Positions->Delete(First);
    First = nullptr;
    EXPECT_EQ(Node->GetLabel(), u"<NO Prop.Data>");
    EXPECT_EQ(Node->GetIDRef(), nullptr);
    EXPECT_FALSE(Node->GetPropertyData().IsValid());
    Node->Init();
    EXPECT_EQ(Node->GetLabel(), u"<NO Prop.Data>");
    std::unique_ptr<IVAQClass> Copy(Node->Clone());
    EXPECT_EQ(dynamic_cast<IVAQEditObject*>(Copy.get())->GetLabel(), u"<NO Prop.Data>");
    EXPECT_FALSE(Node->IsSame(&Sibling));
    // The node on the other key position is untouched.
    EXPECT_EQ(Sibling.GetLabel(), u"Node BtnSpare(<NO IDProvider>)");
    Node.reset();
    // The key position is deleted with the root while its node still exists, and the node goes after.
    auto Last = std::make_unique<TFlexKeyPosButtonInfoNode>(Property(Second, u"BtnInfo"));
    TVAQDataObjectsProvider::InstancePtr()->RegisterRoot(Root.get(), false);
    Root.reset();
    EXPECT_EQ(Last->GetLabel(), u"<NO Prop.Data>");
    EXPECT_EQ(Sibling.GetLabel(), u"<NO Prop.Data>");
    Last.reset();
    Root = std::make_unique<TKeyRoot>();
    TVAQDataObjectsProvider::InstancePtr()->RegisterRoot(Root.get(), true);
}

} // namespace flexnodetests
