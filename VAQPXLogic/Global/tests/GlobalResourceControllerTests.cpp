// Tests of the global-resource and subscriber controllers: the project's list whatever is offered, the project's
// limits (the subscriber count taken anew at each ask), the ids of new resources and the project-wide subscriber ids.
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Global/CtrlGlobalRes.h"
#include "VAQPXLogic/Global/GlobalControllerClasses.h"
#include "VAQPXLogic/Global/tests/GlobalTestSupport.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace globalrestests {

using namespace globaltest;
using namespace EC_ns;

namespace {

constexpr char16_t ResourceLimit[] = u"RESOURCE.MAX_GLOBAL_RESOURCES";
constexpr char16_t SubscriberLimit[] = u"RESOURCE.MAX_GLOBAL_RESOURCE_SUBSCRIBERS";

std::vector<UnicodeString> ActionNames(TVAQEditControllerBase& Controller) {
    std::vector<UnicodeString> Names;
    Platform::TActionList& List = Controller.GetActionList();
    for (size_t Index = 0; Index < List.Count(); ++Index)
        Names.push_back(List.At(Index)->Name);
    return Names;
}

class GlobalResTest : public GlobalListTest {
protected:
    void SetUp() override {
        GlobalListTest::SetUp();
        RegisterPXControllerClasses();
        RegisterGlobalControllerClasses();
        auto* Global = dynamic_cast<IGlobalData*>(Root()->GetGlobalData());
        ASSERT_NE(Global, nullptr);
        Resources = Global->GetGlobalResources();
        ASSERT_NE(Resources, nullptr);
        Limits.Values[ResourceLimit] = 8;
        Limits.Values[SubscriberLimit] = 1000;
        Controller = Make<TEditControllerGlobalRes>(TEditControllerGlobalRes::Kind);
        ASSERT_NE(Controller, nullptr);
    }
    void TearDown() override {
        Subscribers.reset();
        Controller.reset();
        GlobalListTest::TearDown();
    }
    IGlobalResource* Resource(uint32_t Index) { return dynamic_cast<IGlobalResource*>(Resources->GetByIndex(Index)); }
    // Adds a resource with the id, its master the console (0: none).
    IGlobalResource* AddResource(uint32_t ID, uint32_t Master = 64) {
        IBlockObject* Element = Resources->Add(Bo_ns::InvalidIndex);
        EXPECT_NE(Element, nullptr);
        Element->SetID(ID, 0);
        SetMaster(dynamic_cast<IGlobalResource*>(Element), Master);
        return dynamic_cast<IGlobalResource*>(Element);
    }
    static void SetMaster(IGlobalResource* Resource, uint32_t Master) {
        auto* Object = dynamic_cast<TPXObject*>(Resource->AsPXObject());
        ASSERT_NE(Object, nullptr);
        Object->SetPropValue(u"Master", Master);
    }
    static void AddSubscribers(IGlobalResource* Resource, std::initializer_list<uint32_t> IDs) {
        for (uint32_t ID : IDs) {
            IBlockObject* Element = Resource->GetSubscribers()->Add(Bo_ns::InvalidIndex);
            ASSERT_NE(Element, nullptr);
            Element->SetID(ID, 0);
        }
    }
    // A subscriber list following the resource list.
    void FollowList() {
        Subscribers = Make<TEditControllerGlobalResSub>(TEditControllerGlobalResSub::Kind);
        ASSERT_NE(Subscribers, nullptr);
        Controller->SetContext(Console);
        Subscribers->SetRmtEC(Controller.get());
    }
    IBOBaseVector* Resources = nullptr;
    std::unique_ptr<TEditControllerGlobalRes> Controller;
    std::unique_ptr<TEditControllerGlobalResSub> Subscribers;
};

} // namespace

// Any offered object gives the current project's resources; without a project nothing is taken.
TEST_F(GlobalResTest, AnyObjectGivesTheProjectsResources) {
    EXPECT_EQ(Controller->GetKind(), 0x01120037u);
    EXPECT_EQ(Controller->GetElementName(), u"Global Resource");
    EXPECT_EQ(ActionNames(*Controller),
              (std::vector<UnicodeString>{u"ECA_ADD", u"ECA_DEL", u"ECA_CUT", u"ECA_COPY", u"ECA_PASTE"}));
    AddResource(1);
    dynamic_cast<IVAQEditObject*>(Resource(0))->SetLabel(u"Studio Lines");
    auto* List = dynamic_cast<IBlockObject*>(Resources);
    for (IBlockObject* Offered :
         {static_cast<IBlockObject*>(Console), Console->GetVirtualMixerAt(0)->AsMixerBlockObject(), List}) {
        Controller->SetContext(Offered);
        EXPECT_EQ(Controller->GetContext(), List);
    }
    ASSERT_EQ(Controller->GetObjectCount(), 1);
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(0), 0), u"1");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(0), 1), u"Studio Lines");
    EXPECT_EQ(Controller->GetCellText(Controller->GetObjectAt(0), 2), u"");

    auto Lone = Make<TEditControllerGlobalRes>(TEditControllerGlobalRes::Kind);
    ProjectApp->Project = nullptr;
    Lone->SetContext(Console);
    EXPECT_EQ(Lone->GetContext(), nullptr);
    EXPECT_FALSE(Lone->IsActionEnabled(ecaAdd));
    EXPECT_FALSE(Lone->IsActionEnabled(ecaPaste));
}

// At the limit Add and Paste are off while Copy stays on; below it a copied resource may be pasted.
TEST_F(GlobalResTest, TheLimitStopsAddAndPaste) {
    Limits.Values[ResourceLimit] = 4;
    for (uint32_t ID = 1; ID <= 3; ++ID)
        AddResource(ID);
    Controller->SetContext(Console);
    SelectRows(*Controller, {0});
    RunAction(*Controller, ecaCopy);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaAdd));
    EXPECT_TRUE(ActionEnabled(*Controller, ecaPaste));
    RunAction(*Controller, ecaPaste);
    ASSERT_EQ(Resources->Size(), 4u);
    SelectRows(*Controller, {0});
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    EXPECT_FALSE(ActionEnabled(*Controller, ecaPaste));
    EXPECT_TRUE(ActionEnabled(*Controller, ecaCopy));
    RunAction(*Controller, ecaAdd);
    EXPECT_EQ(Resources->Size(), 4u);
}

// A project without devices offers no Add, and a stale Add makes nothing; with a device again Add is back.
TEST_F(GlobalResTest, AProjectWithoutDevicesOffersNoAdd) {
    Controller->SetContext(Console);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaAdd));
    // The list of all devices only refers to them: they leave it and come back unharmed.
    IBOBaseVector* Devices = Root()->GetAllDeviceList();
    ASSERT_NE(Devices, nullptr);
    std::vector<IBlockObject*> Taken;
    while (Devices->Size() > 0) {
        Taken.push_back(Devices->GetByIndex(0));
        Devices->Remove(0u);
    }
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    RunAction(*Controller, ecaAdd);
    EXPECT_EQ(Resources->Size(), 0u);
    for (IBlockObject* Device : Taken)
        Devices->InsertElem(Bo_ns::InvalidIndex, Device, false);
    EXPECT_TRUE(ActionEnabled(*Controller, ecaAdd));
    RunAction(*Controller, ecaAdd);
    EXPECT_EQ(Resources->Size(), 1u);
}

// A new resource takes the highest id plus one below 20, else the lowest free id.
TEST_F(GlobalResTest, NewResourceIDs) {
    Limits.Values[ResourceLimit] = 128;
    for (uint32_t ID : {1u, 2u, 7u})
        AddResource(ID);
    Controller->SetContext(Console);
    RunAction(*Controller, ecaAdd);
    ASSERT_EQ(Resources->Size(), 4u);
    EXPECT_EQ(Resources->GetByIndex(3)->GetID(), 8u);

    Resources->Clear();
    for (uint32_t ID = 1; ID <= 20; ++ID)
        if (ID != 5)
            AddResource(ID);
    Controller->SetContext(nullptr);
    Controller->SetContext(Console);
    EXPECT_EQ(Controller->GetNewElementID(), 5u);
}

// The subscriber list follows the selected resource; Cut, Copy and Paste are never offered.
TEST_F(GlobalResTest, SubscribersFollowTheSelectedResource) {
    AddResource(1);
    AddResource(2);
    AddSubscribers(Resource(1), {4, 5});
    FollowList();
    EXPECT_EQ(Subscribers->GetKind(), 0x01120038u);
    EXPECT_EQ(Subscribers->GetElementName(), u"Resource Subscriber");
    SelectRows(*Controller, {1});
    EXPECT_EQ(Subscribers->GetContext(), dynamic_cast<IBlockObject*>(Resource(1)->GetSubscribers()));
    ASSERT_EQ(Subscribers->GetObjectCount(), 2);
    EXPECT_EQ(Subscribers->GetCellText(Subscribers->GetObjectAt(1), 0), u"2");
    SelectRows(*Subscribers, {0});
    for (int32_t ID : {ecaCut, ecaCopy, ecaPaste})
        EXPECT_FALSE(ActionEnabled(*Subscribers, ID)) << ID;
    EXPECT_TRUE(ActionEnabled(*Subscribers, ecaAdd));
    EXPECT_TRUE(ActionEnabled(*Subscribers, ecaDelete));
}

// Without a master Add is off and a stale Add does nothing; a master without a free logic address gives the warning.
TEST_F(GlobalResTest, SubscribersNeedAMasterWithAFreeLogicAddress) {
    AddResource(1, 0);
    FollowList();
    SelectRows(*Controller, {0});
    EXPECT_FALSE(ActionEnabled(*Subscribers, ecaAdd));
    RunAction(*Subscribers, ecaAdd);
    EXPECT_EQ(Resource(0)->GetSubscribers()->Size(), 0u);

    // A master that names no device of the project: Add is offered, but adds nothing.
    SetMaster(Resource(0), 200);
    EXPECT_TRUE(ActionEnabled(*Subscribers, ecaAdd));
    RunAction(*Subscribers, ecaAdd);
    EXPECT_EQ(Resource(0)->GetSubscribers()->Size(), 0u);
    EXPECT_TRUE(Host.Shown.empty());

    SetMaster(Resource(0), 64);
    {
        TFilledLogicSpace Filled(*Console);
        RunAction(*Subscribers, ecaAdd);
    }
    EXPECT_EQ(Resource(0)->GetSubscribers()->Size(), 0u);
    ASSERT_EQ(Host.Shown.size(), 1u);
    EXPECT_EQ(Host.Shown[0].ID, 0x21020025u);
    EXPECT_EQ(Host.Shown[0].Letters, u"O");
    RunAction(*Subscribers, ecaAdd);
    EXPECT_EQ(Resource(0)->GetSubscribers()->Size(), 1u);
}

// The limit counts every subscriber of the project, counted again at each ask: no list passes it.
TEST_F(GlobalResTest, TheSubscriberLimitIsProjectWide) {
    Limits.Values[SubscriberLimit] = 10;
    AddResource(1);
    AddResource(2);
    AddResource(3);
    AddSubscribers(Resource(0), {1, 2, 3});
    AddSubscribers(Resource(1), {4, 5, 6});
    AddSubscribers(Resource(2), {7, 8});
    FollowList();
    SelectRows(*Controller, {0});
    // Two adds in one list: the second meets the limit that the first reached.
    RunAction(*Subscribers, ecaAdd);
    EXPECT_EQ(Subscribers->CountProjectSubscribers(), 9u);
    RunAction(*Subscribers, ecaAdd);
    EXPECT_EQ(Subscribers->CountProjectSubscribers(), 10u);
    RunAction(*Subscribers, ecaAdd);
    EXPECT_EQ(Subscribers->CountProjectSubscribers(), 10u);
    for (int32_t Row : {0, 1, 2}) {
        SelectRows(*Controller, {Row});
        EXPECT_FALSE(ActionEnabled(*Subscribers, ecaAdd)) << Row;
    }
}

// Subscriber ids are unique in the project; when all 150 are used nothing is created.
TEST_F(GlobalResTest, SubscriberIDsAreProjectWide) {
    AddResource(1);
    AddResource(2);
    AddSubscribers(Resource(0), {3});
    AddSubscribers(Resource(1), {9});
    FollowList();
    for (int32_t Row : {0, 1}) {
        SelectRows(*Controller, {Row});
        EXPECT_EQ(Subscribers->GetNewElementID(), 10u) << Row;
    }
    RunAction(*Subscribers, ecaAdd);
    EXPECT_NE(Resource(1)->GetSubscribers()->GetByID(10), nullptr);

    Resource(0)->GetSubscribers()->Clear();
    Resource(1)->GetSubscribers()->Clear();
    for (uint32_t ID = 1; ID <= 150; ++ID)
        AddSubscribers(Resource(ID <= 75 ? 0 : 1), {ID});
    SelectRows(*Controller, {0});
    EXPECT_EQ(Subscribers->GetNewElementID(), 0xFFFFFFFFu);
    RunAction(*Subscribers, ecaAdd);
    EXPECT_EQ(Subscribers->CountProjectSubscribers(), 150u);
    EXPECT_EQ(Resource(0)->GetSubscribers()->GetByID(0xFFFFFFFF), nullptr);
}

// Bad data of a loaded project: resources at their capacity, a master naming a deleted device, subscriber ids 0 and
// 0xFFFFFFFF. Each leaves the lists in a defined state.
TEST_F(GlobalResTest, BadProjectDataLeavesADefinedState) {
    Limits.Values[ResourceLimit] = 0x7FFFFFFA;
    Controller->SetContext(Console);
    EXPECT_FALSE(ActionEnabled(*Controller, ecaAdd));
    Limits.Values[ResourceLimit] = 1000;
    for (uint32_t ID = 1; ID <= 128; ++ID)
        AddResource(ID, 250);
    Controller->SetContext(nullptr);
    Controller->SetContext(Console);
    EXPECT_EQ(Controller->GetObjectCount(), static_cast<int32_t>(Resources->Size()));
    AddSubscribers(Resource(0), {0, 0xFFFFFFFF});
    FollowList();
    SelectRows(*Controller, {0});
    EXPECT_EQ(Subscribers->GetObjectCount(), 2);
    RunAction(*Subscribers, ecaAdd);
    EXPECT_EQ(Resource(0)->GetSubscribers()->Size(), 2u);
}

} // namespace globalrestests
