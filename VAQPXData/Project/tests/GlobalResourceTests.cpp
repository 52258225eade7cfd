// Tests of global resources and their subscribers: names, flags, ids, the subscribers' logic addresses in the master
// device, the state texts and their stream forms.
#include "PXRootTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/GlobalResource.h"
#include "VAQPXData/Ids/AllocProvider.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace globalresourcetests {

namespace {

using namespace pxtest;

// A console with a logic address space of its own.
class TResourceTestDevice : public TAllocProvider, public IBaseDevice {
public:
    TResourceTestDevice(IBlockObject* Parent, uint32_t ID) : TAllocProvider(Parent, ID, 0) {}
    int32_t GetDeviceKind() override { return 7; }
    uint8_t GetDeviceID() override { return static_cast<uint8_t>(GetID()); }
    bool LookupOverride(uint32_t, int32_t&) override { return false; }
    IIOUnit* GetUnitForResource(std::u16string_view) override { return nullptr; }
    int32_t GetFittingState() override { return 4; }
    IHWFitter* GetCurrentFitter() override { return nullptr; }
    bool AllowsLogicExchange(bool) override { return true; }
    bool HasFaderListEntry(int32_t, uint32_t) override { return false; }
    IAudioIDProvider* GetDeviceAudioIDProvider(int32_t) override { return nullptr; }
    IVirtualMixer* GetVirtualMixer(uint8_t) override { return nullptr; }
};

class GlobalResources : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4096;
    }
    static TGlobalResource* AddResource(TPXProject& Root) {
        return dynamic_cast<TGlobalResource*>(Root.GetGlobalDataObject()->GetGlobalResources()->Add(InvalidIndex));
    }
    static TSubscriber* AddSubscriber(TGlobalResource& Resource) {
        return dynamic_cast<TSubscriber*>(Resource.GetSubscriberList().Add(InvalidIndex));
    }
    template <class D>
    static D* AddDevice(TPXProject& Root, uint32_t ID) {
        auto* Device = new D(Root.GetAllDevices(), ID);
        Root.GetAllDevices()->InsertElem(InvalidIndex, Device, true);
        return Device;
    }
};

TEST_F(GlobalResources, NamesOfResourcesAndSubscribers) {
    TPXProject Root(nullptr, 2, nullptr);
    TGlobalResource* Resource = AddResource(Root);
    ASSERT_NE(Resource, nullptr);
    Resource->SetID(3, 0);
    EXPECT_EQ(Resource->GetName(), u"Global Res. 3");
    TSubscriber* Subscriber = AddSubscriber(*Resource);
    ASSERT_NE(Subscriber, nullptr);
    Subscriber->SetLabel(u"S");
    EXPECT_EQ(Subscriber->GetName(false), u"S");
    EXPECT_EQ(Subscriber->GetName(true), u"Global Res. 3.SubscriberS");
    EXPECT_EQ(Subscriber->GetGlobalResource(), static_cast<IGlobalResource*>(Resource));
    EXPECT_EQ(Resource->GetSubscriber(Subscriber->GetID()), static_cast<ISubscriber*>(Subscriber));
    Resource->SetLabel(u"Studio");
    EXPECT_EQ(Resource->GetName(), u"Studio");
}

TEST_F(GlobalResources, FlagPropertiesShareOneByte) {
    TPXProject Root(nullptr, 2, nullptr);
    struct TCase {
        uint8_t TakeOver, NoDefault, UseOffer, DirectAccess, Byte;
    };
    for (const TCase& Case : {TCase{2, 0, 1, 0, 0x0A}, TCase{0, 0, 0, 1, 0x10}, TCase{3, 1, 1, 1, 0x1F}}) {
        TGlobalResource* Resource = AddResource(Root);
        Resource->SetPropValue(u"TakeOver", Case.TakeOver);
        Resource->SetPropValue(u"NoDefault", Case.NoDefault);
        Resource->SetPropValue(u"UseOffer", Case.UseOffer);
        Resource->SetPropValue(u"DirectAccess", Case.DirectAccess);
        EXPECT_EQ(Resource->GetFlagByte(), Case.Byte);
    }
}

TEST_F(GlobalResources, NewSubscribersTakeTheNextFreeId) {
    TPXProject Root(nullptr, 2, nullptr);
    TGlobalResource* First = AddResource(Root);
    TGlobalResource* Second = AddResource(Root);
    AddSubscriber(*First)->SetID(4, 0);
    AddSubscriber(*Second)->SetID(9, 0);
    EXPECT_EQ(AddSubscriber(*First)->GetID(), 10u);
    AddSubscriber(*First)->SetID(250, 0);
    const uint32_t Next = AddSubscriber(*Second)->GetID();
    EXPECT_EQ(Next, 1u);
}

TEST_F(GlobalResources, SubscribersFollowTheMasterWithTheIdsNamingThem) {
    TPXProject Root(nullptr, 2, nullptr);
    AddDevice<TResourceTestDevice>(Root, 1);
    AddDevice<TResourceTestDevice>(Root, 2);
    AddDevice<TFakeDevice>(Root, 3); // a device without a logic space
    TGlobalResource* Resource = AddResource(Root);
    Resource->SetPropValue(u"Master", uint32_t{1});
    ASSERT_NE(Resource->GetMaster(), nullptr);
    TSubscriber* Subscriber = AddSubscriber(*Resource);
    TLogicProviderID& Provider = Subscriber->GetProvider();
    ASSERT_TRUE(Provider.IsAllocated());
    EXPECT_EQ(Provider.GetLogicKind(), 22);
    EXPECT_EQ(Provider.GetLogicID() >> 24, 1u);

    TLogicID Using(Root.GetGlobalDataObject(), Root.GetValueRegister(1), u"Using");
    static_cast<THexNum<unsigned int>&>(Using).SetValue(Provider.GetLogicID());
    Resource->SetPropValue(u"Master", uint32_t{2});
    EXPECT_EQ(Provider.GetLogicID() >> 24, 2u);
    EXPECT_EQ(Using.GetValue(), Provider.GetLogicID());
    EXPECT_EQ(Using.GetProvider(), static_cast<ILogicProviderID*>(&Provider));

    Resource->SetPropValue(u"Master", uint32_t{3});
    EXPECT_FALSE(Provider.IsAllocated());
    Resource->SetPropValue(u"Master", uint32_t{0});
    EXPECT_FALSE(Provider.IsAllocated());
    // A subscriber made under no master stays unregistered.
    EXPECT_FALSE(AddSubscriber(*Resource)->GetProvider().IsAllocated());
}

TEST_F(GlobalResources, AfterAProjectReadEverySubscriberResolvesAgain) {
    TPXProject Root(nullptr, 2, nullptr);
    AddDevice<TResourceTestDevice>(Root, 1);
    TGlobalResource* Resource = AddResource(Root);
    Resource->SetPropValue(u"Master", uint32_t{1});
    TSubscriber* Subscriber = AddSubscriber(*Resource);
    Subscriber->SetLabel(u"Cam");
    const uint32_t Address = Subscriber->GetProvider().GetLogicID();
    const std::vector<uint8_t> Bytes = WriteRoot(Root);

    TPXProject Copy(nullptr, 2, nullptr);
    auto* Device = AddDevice<TResourceTestDevice>(Copy, 1);
    ASSERT_LT(ReadRoot(Copy, Bytes), bfrFirstError);
    auto* Read = dynamic_cast<TGlobalResource*>(Copy.GetGlobalDataObject()->GetGlobalResources()->GetByIndex(0));
    ASSERT_NE(Read, nullptr);
    auto* ReadSubscriber = dynamic_cast<TSubscriber*>(Read->GetSubscriberList().GetByIndex(0));
    ASSERT_NE(ReadSubscriber, nullptr);
    EXPECT_EQ(ReadSubscriber->GetOwnLabel().GetText(), u"Cam");
    Copy.GetGlobalDataObject()->ReregisterSubscriberProviders();
    EXPECT_EQ(Device->GetLPIDByAddr(static_cast<uint16_t>(Address)),
              static_cast<ILogicProviderID*>(&ReadSubscriber->GetProvider()));
}

TEST_F(GlobalResources, StateTextsAreCutWhenSetAndComparedExactly) {
    TPXProject Root(nullptr, 2, nullptr);
    TGlobalResource* Resource = AddResource(Root);
    const UnicodeString Twenty = u"ABCDEFGHIJKLMNOPQRST";
    EXPECT_EQ(Resource->SetStateText(0, Twenty), 1);
    EXPECT_EQ(Resource->GetStateText(0), u"ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Resource->SetStateText(0, Twenty), 1);
    EXPECT_EQ(Resource->GetStateText(0), u"ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Resource->SetStateText(0, u"ABCDEFGHIJKLMNOP"), 0);
    EXPECT_EQ(Resource->SetStateText(1, UnicodeString(u"ABCDE\0GH", 8)), 1);
    EXPECT_EQ(Resource->GetStateText(1), u"ABCDE");
    IUndoManager* Undo = Root.GetUndoManager();
    Undo->BeginEdit();
    EXPECT_EQ(Resource->SetStateText(6, u"x"), 0);
    EXPECT_EQ(Undo->CountSavedInCurrent(Resource), 0u);
    EXPECT_EQ(Resource->SetStateText(5, u"x"), 1);
    EXPECT_EQ(Undo->CountSavedInCurrent(Resource), 1u);
    Undo->EndEdit(u"texts");
    EXPECT_EQ(Resource->GetStateText(6), u"");
}

TEST_F(GlobalResources, StateTextsInTheTwoStreamForms) {
    TPXProject Root(nullptr, 2, nullptr);
    TGlobalResource* Resource = AddResource(Root);
    Resource->SetStateText(2, u"Busy");
    const std::vector<uint8_t> Wide = WriteRoot(Root, bffWideStrings);

    TPXProject Copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadRoot(Copy, Wide, bffWideStrings), bfrFirstError);
    auto* Read = dynamic_cast<TGlobalResource*>(Copy.GetGlobalDataObject()->GetGlobalResources()->GetByIndex(0));
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->GetStateText(2), u"Busy");
    for (uint32_t Index : {0u, 1u, 3u, 4u, 5u})
        EXPECT_EQ(Read->GetStateText(Index), u"") << Index;
}

} // namespace

} // namespace globalresourcetests
