// Tests of a console's fitting with the hardware database's own fitter: the run, the fitter record it keeps and
// replaces, and the queries the device asks it afterwards.
#include "VAQPXData/Project/tests/Devices/FittingTestSupport.h"

namespace realfittertest {

namespace {

using namespace fittingtest;

// The console fits through the process's port, whose database makes the registered fitter.
class RealFitter : public FittingTest {
protected:
    void SetUp() override {
        FittingTest::SetUp();
        SetHWDBPort(GetProcessHWDBPort());
    }
};

TEST_F(RealFitter, AConsoleFromDefinitionsFitsAndKeepsOneFitter) {
    TFittingUnit* Router = Add(1, RouterPart);
    TFittingUnit* Ports = Add(2, PortPart);
    TFittingUnit* Plain = Add(3);
    ASSERT_TRUE(Router && Ports && Plain);
    Wire(Router, 1, Ports, 2);
    Wire(Ports, 3, Plain, 1);

    EXPECT_EQ(Device->DoUpdateHWFitting(0), 4u);
    EXPECT_EQ(Device->GetFittingState(), 4);
    IPXHWDBPort* Real = GetProcessHWDBPort();
    EXPECT_EQ(Real->ListFitterNames(), (std::vector<UnicodeString>{u"HWFtr_Desk"}));
    const uint32_t First = Device->GetFitterRecordID();
    IHWFitter* Fitter = Device->GetCurrentFitter();
    ASSERT_NE(Fitter, nullptr);
    EXPECT_EQ(Fitter->GetLabel(), UnicodeString(u"HWFtr_Desk"));
    // The device's ignore list is the database's "IGNORE_RESOURCES", by the names as listed.
    EXPECT_TRUE(Fitter->IsResourceIgnored(Real->StrToHash(u"DAin")));
    EXPECT_TRUE(Fitter->IsResourceIgnored(Real->StrToHash(u"DAout")));
    // The queries of the constants and the route search reach the fit parts by the units' ids.
    EXPECT_EQ(Fitter->GetPartValue(2, u"OBJECTID", 0).Value, 2);
    EXPECT_EQ(Fitter->GetPartValue(2, u"OBJECTID", 0).Kind, 4);
    EXPECT_TRUE(Fitter->GetPartValue(9, u"OBJECTID", 0).IsUnset());
    EXPECT_TRUE(Fitter->GetConnectionCapacity(2, 9, u"RESOURCE.DAin").IsUnset());
    TObjectsList Messages;
    Device->ListFitterMessages(&Messages);
    EXPECT_TRUE(Messages.empty());

    // A new run makes a new fitter and deletes the one before.
    Device->ResetFittingState();
    EXPECT_EQ(Device->DoUpdateHWFitting(1), 4u);
    EXPECT_NE(Device->GetFitterRecordID(), First);
    EXPECT_FALSE(Real->HasFitter(First));
    EXPECT_EQ(Real->ListFitterNames().size(), 1u);
}

} // namespace

} // namespace realfittertest
