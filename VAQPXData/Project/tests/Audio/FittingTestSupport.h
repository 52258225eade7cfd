// The setting of the DSP fitting tests: the tests' function table and hardware with a console double of the first DSP
// generation (the doubles themselves are in TestSupport/FitConsoleDoubles.h).
#pragma once

#include "VAQPXData/Project/tests/Audio/DSPBlockTestSupport.h"

#include "TestSupport/FitConsoleDoubles.h"

#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQPXData/Audio/FittingProcessor.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <deque>
#include <memory>
#include <vector>

namespace fittingtest {

using namespace pxtest;
using dspblocktest::Account;
using Dspfunctions_ns::TDSPFunctionsInfo;
using Dspfunctions_ns::TDSPResource;

// The tests' function table and hardware (DSPBlockTest) with a fitting console of the first DSP
// generation whose macro types are the table's 0x12nn rows.
class FittingTest : public dspblocktest::DSPBlockTest {
protected:
    void SetUp() override {
        DSPBlockTest::SetUp();
        Fit = std::make_unique<TFitConsole>();
        Fit->Const(u"RESOURCE.DSP_PLUGIN_MASK", 4);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_FIXED_PROC", 0x1200);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_FADER_PROC", 0x1201);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_LEVELDETECT", 0x1202);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_LEVELDETECT_TP", 0x1203);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_LEVELDETECT_VU", 0x1204);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_LOUDNESS", 0x120A);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_MC_FADER_PROC", 0x120B);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_DOWNMIX", 0x120C);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_OFBLOCK", 0x1205);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_OFLINE", 0x1206);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_SOFBLOCK", 0x1207);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_SOFLINE", 0x1208);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_CFLINE", 0x1210);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_SUMBLOCK", 0x1214);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_SUMLINE", 0x1215);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_TALKBACKBLOCK", 0x1216);
        Fit->Const(u"RESOURCE.FIT_MACRO_PROC_TALKBACKLINE", 0x1217);
        Fit->Const(u"RESOURCE.SUM_INPUTS_DIVIDER", 1);
        Fit->Const(u"RESOURCE.SOF_INPUTS_DIVIDER", 1);
        Fit->Const(u"RESOURCE.MAX_SUM_LINES", 1000);
    }
    void TearDown() override {
        Fit.reset();
        DSPBlockTest::TearDown();
    }
    TFittingProcessor& Proc() { return *Fit->Processor; }
    // The types of the unplaced blocks in their order.
    std::vector<int32_t> UnplacedTypes() {
        std::vector<int32_t> Types;
        for (uint32_t I = 0; I < Proc().GetUnassignedCount(); ++I)
            Types.push_back(Proc().GetUnassignedAt(I)->GetProcessTypeID());
        return Types;
    }
    std::vector<uint32_t> UnplacedIDs() {
        std::vector<uint32_t> IDs;
        for (uint32_t I = 0; I < Proc().GetUnassignedCount(); ++I)
            IDs.push_back(Proc().GetUnassignedAt(I)->GetID());
        return IDs;
    }

    std::unique_ptr<TFitConsole> Fit;
};

} // namespace fittingtest
