// Tests of the Fitter folder's registration: the creator rows it hands to the class factory's start.
#include "TestSupport/PXClassRows.h"
#include "VAQPXData/Fitter/FitterClasses.h"

#include <gtest/gtest.h>

namespace fitterclassestests {

namespace {

using namespace pxtest;

TEST(FitterClasses, HandsItsRowsInOneCall) {
    TRowCollector Registrar;
    RegisterFitterClasses(Registrar);
    EXPECT_EQ(Registrar.Calls, 1);
    ExpectRowsInClassTable(Registrar.Rows);
    EXPECT_EQ(Registrar.Built(),
              (std::set<std::string>{"THWFitter", "THWFitPart", "THWFitConnect", "THWFitCondition"}));
    EXPECT_EQ(Registrar.ToCome(), (std::set<std::string>{}));
}

} // namespace

} // namespace fitterclassestests
