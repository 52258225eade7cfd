// Tests of the TFT controls' key, encoder and id roles with the providers of the hardware definitions: a container's
// type change (its size, the page it shows, the keys that show it), and buttons and up/down controls in the analysis
// and import of pages (their logic and pot numbers counted against the target's limits and renumbered).
#include "VAQPXData/Project/tests/TFT/TFTControlTestSupport.h"

#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/TFT/TFTExportData.h"

namespace tftroletests {

namespace {

using namespace tfttest;

class TFTRoles : public TFTControlTest {
protected:
    void SetUp() override {
        WithRoles = true;
        TFTControlTest::SetUp();
        // A container's id provider is made through the broker's item-id provider class.
        if (!GetClassBroker()->IsRegistered(&ClassID_TItemIDProvider)) {
            RegisterItemIDProviderClass(*GetClassBroker());
            OwnProviderClass = true;
        }
    }
    void TearDown() override {
        TFTControlTest::TearDown();
        if (OwnProviderClass)
            GetClassBroker()->Unregister(&ClassID_TItemIDProvider);
    }
    static IVAQPropertyManager* KeyOf(TTFTControl& Button) {
        IKey* Key = Button.GetKey();
        IPXObject* Object = Key != nullptr ? Key->AsPXObject() : nullptr;
        return Object != nullptr ? Object->AsPropertyManager() : nullptr;
    }
    bool OwnProviderClass = false;
};

TEST_F(TFTRoles, AContainerTypeChangeSizesTheContainerPicksItsPageAndResetsTheKeysShowingIt) {
    TTFTView& Page = AddView(u"P1");
    auto* Type = dynamic_cast<TTFTContainerType*>(Scheme->FindOrAddContainerType(3, 0, true));
    ASSERT_NE(Type, nullptr);
    Type->SetPropValue<uint16_t>(u"Width", 120);
    Type->SetPropValue<uint16_t>(u"Height", 80);
    const auto TypeID = static_cast<uint8_t>(Type->GetID());
    TTFTView& Shown = AddView(u"S1");
    Shown.SetPropValue<uint8_t>(u"viewtype", TypeID);
    AddView(u"S2").SetPropValue<uint8_t>(u"viewtype", TypeID);

    TTFTControl& Container = AddControl(Page, 28, {400, 10, 450, 60}, 3);
    auto* Range = dynamic_cast<IItemIDProvider*>(Container.GetPropValue<IVAQClass*>(u"ContainerIDProvider"));
    ASSERT_NE(Range, nullptr);
    const uint32_t ContainerKey = (Page.GetID() << 16) | 3;
    Range->SetIDEx(ContainerKey, true);
    // Two buttons whose keys show the container: one with the function that steps through its pages.
    IVAQPropertyManager* Stepping = KeyOf(AddControl(Page, 2, {0, 0, 40, 40}, 4));
    IVAQPropertyManager* Other = KeyOf(AddControl(Page, 2, {50, 0, 90, 40}, 5));
    ASSERT_NE(Stepping, nullptr);
    ASSERT_NE(Other, nullptr);
    for (auto [Key, Function] : {std::pair{Stepping, 0xA001u}, std::pair{Other, 0x0007u}}) {
        Key->SetPropValue<uint32_t>(u"FunctionID", Function);
        Key->SetPropValue<uint32_t>(u"ViewContainer", ContainerKey);
    }

    Container.SetPropValue<uint8_t>(u"ContainerTypeID", TypeID);
    EXPECT_EQ(Container.GetPropText(u"ContainerSizeInfo", nullptr, u""), u"120 x 80");
    EXPECT_EQ(Value(Container, u"Width"), 100u); // 500 - 400 left of the page's edge
    EXPECT_EQ(Value(Container, u"Height"), 80u);
    EXPECT_EQ(Value(Container, u"ViewID"), Shown.GetID());
    // The key that steps through the container's pages lets go of it; the other key keeps it.
    EXPECT_EQ(Number(Stepping, u"ViewContainer"), 0u);
    EXPECT_EQ(Number(Other, u"ViewContainer"), ContainerKey);

    // Without a type the container has no size to show.
    Container.SetPropValue<uint8_t>(u"ContainerTypeID", 0);
    EXPECT_EQ(Container.GetPropText(u"ContainerSizeInfo", nullptr, u""), u"Not available");
}

} // namespace

} // namespace tftroletests
