// Tests of the Mixer folder's registration: the creator rows it hands to the class factory's start.
#include "TestSupport/PXClassRows.h"
#include "VAQPXData/Mixer/MixerClasses.h"

#include <gtest/gtest.h>

namespace mixerclassestests {

namespace {

using namespace pxtest;

TEST(MixerClasses, HandsItsRowsInOneCall) {
    TRowCollector Registrar;
    RegisterMixerClasses(Registrar);
    EXPECT_EQ(Registrar.Calls, 1);
    ExpectRowsInClassTable(Registrar.Rows);
    EXPECT_EQ(Registrar.Built(),
              (std::set<std::string>{"TMixerTimer",     "TAutomixGroup",         "TVirtualMixer",  "TSelector",
                                     "TSelSource",      "TSelSourceList",        "TSumBus",        "TCleanFeedBus",
                                     "TPGMRoutingRule", "TMixerSnapshotChannel", "TMixerSnapshot", "TOFCondition",
                                     "TOutputFct",      "TSuperOutputFct",       "TSOFSource",     "TSOFSources",
                                     "TSOFInputs",      "TOutputRouting",        "TPot",           "TSoftPot",
                                     "TExtPotInfo"}));
    EXPECT_TRUE(Registrar.ToCome().empty());
}

} // namespace

} // namespace mixerclassestests
