// Tests of the Keys folder's registration: the creator rows it hands to the class factory's start.
#include "TestSupport/PXClassRows.h"
#include "VAQPXData/Keys/KeysClasses.h"

#include <gtest/gtest.h>

namespace keysclassestests {

namespace {

using namespace pxtest;

TEST(KeysClasses, HandsItsRowsInOneCall) {
    TRowCollector Registrar;
    RegisterKeysClasses(Registrar);
    EXPECT_EQ(Registrar.Calls, 1);
    ExpectRowsInClassTable(Registrar.Rows);
    EXPECT_EQ(Registrar.Built(),
              (std::set<std::string>{"TKey", "TVirtualKeysCarrier", "TDisplay", "TDisplayLine", "TFaderEncoder",
                                     "TKeyCarrier", "TKeyCarrierAssistantPage", "TKeyCarrierAssistant"}));
    EXPECT_TRUE(Registrar.ToCome().empty());
}

} // namespace

} // namespace keysclassestests
