// The reference system over the project's location names: a location whose item-id provider left the project's
// register is announced again by the pass.
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Passes/RefSystemPass.h"
#include "VAQPXData/Project/LocationName.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// This file's own names, apart from those of the other test files built with it.
namespace locationnametests {

namespace {

using namespace pxtest;

// A project root that streams its children as named blocks.
struct TLocationRoot : TTestProject {
    int16_t DoIOObject(TBlockFilter* Filter) override {
        for (IBlockObject* Child : Children)
            Filter->DoIONamedBO(u"Child", Child, 0);
        return Filter->GetResult();
    }
    std::vector<IBlockObject*> Children;
};

class LocationNameRefs : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        Owned = std::make_unique<TLocationRoot>();
    }
    void TearDown() override {
        Owned.reset();
        PXTest::TearDown();
    }
    TLocationRoot& Project() { return *Owned; }
    std::unique_ptr<TLocationRoot> Owned;
};

TEST_F(LocationNameRefs, TheReferenceSystemReannouncesAProjectObjectsProvider) {
    auto* Location = new TLocationName(&Project());
    Project().Children.push_back(Location);
    IItemIDProvider* Provider = Location->GetItemIDProvider();
    ASSERT_NE(Provider, nullptr);
    Provider->Unregister();
    ASSERT_FALSE(Provider->GetStateFlags()[ipsRegistered]);
    TBlockFilterRefSystem Pass(bffPass, true);
    EXPECT_EQ(Pass.Write(u"Project", &Project()), bfrOK);
    EXPECT_TRUE(Provider->GetStateFlags()[ipsRegistered]);
    // The location leaves while the project's register still exists.
    Project().Children.pop_back();
    delete Location;
}

} // namespace

} // namespace locationnametests
