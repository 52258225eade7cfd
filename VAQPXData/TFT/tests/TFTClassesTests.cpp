// Tests of the TFT folder's registration: the creator rows it hands to the class factory's start.
#include "TestSupport/PXClassRows.h"
#include "VAQPXData/TFT/TFTClasses.h"

#include <gtest/gtest.h>

namespace tftclassestests {

namespace {

using namespace pxtest;

TEST(TFTClasses, HandsItsRowsInOneCall) {
    TRowCollector Registrar;
    RegisterTFTClasses(Registrar);
    EXPECT_EQ(Registrar.Calls, 1);
    ExpectRowsInClassTable(Registrar.Rows);
    EXPECT_EQ(Registrar.Built(), (std::set<std::string>{"TTFTScheme", "TTFTView", "TTFTControl", "TTFTContainerType",
                                                        "TTFTFlexKeyPosInfo"}));
    EXPECT_TRUE(Registrar.ToCome().empty());
}

} // namespace

} // namespace tftclassestests
