// Tests of the Wizard folder's registration: the creator rows it hands to the class factory's start.
#include "TestSupport/PXClassRows.h"
#include "VAQPXData/Wizard/WizardClasses.h"

#include <gtest/gtest.h>

namespace wizardclassestests {

namespace {

using namespace pxtest;

TEST(WizardClasses, HandsItsRowsInOneCall) {
    TRowCollector Registrar;
    RegisterWizardClasses(Registrar);
    EXPECT_EQ(Registrar.Calls, 1);
    ExpectRowsInClassTable(Registrar.Rows);
    EXPECT_EQ(Registrar.Built(), (std::set<std::string>{}));
    EXPECT_EQ(Registrar.ToCome(), (std::set<std::string>{}));
}

} // namespace

} // namespace wizardclassestests
