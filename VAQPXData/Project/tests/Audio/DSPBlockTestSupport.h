// The setting of the DSP block and DSP tests: a function table of the tests' own, a console double with its fitting
// processor double (constants, DSP generation, DSP list, rating), the processing objects the blocks name, and test
// hardware with the plug-in group "DelayPlugins".
#pragma once

#include "VAQPXData/Project/tests/PXRootTestSupport.h"

#include "HWDB/DataSet/HWRecordClasses.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/RecordingFilter.h"
#include "VAQDSPData/DSPFunctions.h"
#include "VAQPXData/Audio/DSP.h"
#include "VAQPXData/Audio/DSPProcessBlock.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Project/PXHWDBPort.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dspblocktest {

using namespace pxtest;
using Dspfunctions_ns::TDSPChannelResource;
using Dspfunctions_ns::TDSPFunctionsInfo;
using Dspfunctions_ns::TDSPResource;

// Rows of the tests' own table. First generation (mask 4) unless named otherwise; the reads and writes
// cost data memory 2 and ticks 3 and count nothing.
inline const char* const BlockTestIni =
    "[ReadNet]\r\nFunctionID=0x2201\r\nDSPMask=4\r\nLabel=Read\r\n"
    "MemData=2\r\nTicks=3\r\nCount=0\r\n"
    "[WriteNet]\r\nFunctionID=0x2202\r\nDSPMask=4\r\nLabel=Write\r\n"
    "MemData=2\r\nTicks=3\r\nCount=0\r\n"
    "[EQNet]\r\nFunctionID=10\r\nDSPMask=4\r\nLabel=EQ\r\nMemData=10\r\nTicks=12\r\n"
    "[Delay1sNet]\r\nFunctionID=22\r\nDSPMask=4\r\nLabel=Delay 1s\r\n"
    "MemData=8\r\nTicks=20\r\nMemPlugIn=1000\r\nPluginGroup=DelayPlugins\r\n"
    "[Delay10sNet]\r\nFunctionID=23\r\nDSPMask=4\r\nLabel=Delay 10s\r\n"
    "MemData=16\r\nTicks=28\r\nMemPlugIn=960002\r\nPluginGroup=DelayPlugins\r\n"
    "MaxPerDSP=2\r\n"
    "[FixedProcNet]\r\nFunctionID=0x1200\r\nDSPMask=4\r\nLabel=Fixed Processing\r\n"
    "Count=0\r\nDefaultProc0=ReadNet\r\nDefaultProc1=WriteNet\r\n"
    "[FaderProcNet]\r\nFunctionID=0x1201\r\nDSPMask=4\r\nLabel=Fader Processing\r\n"
    "[OutputFctBlockNet]\r\nFunctionID=0x1205\r\nDSPMask=4\r\nLabel=OF Block\r\n"
    "[OutputFctLineNet]\r\nFunctionID=0x1206\r\nDSPMask=4\r\nLabel=OF Line\r\n"
    "MemData=1\r\nTicks=2\r\n"
    "[SuperOutputFctBlockNet]\r\nFunctionID=0x1207\r\nDSPMask=4\r\nLabel=SOF Block\r\n"
    "[SuperOutputFctLineNet]\r\nFunctionID=0x1208\r\nDSPMask=4\r\nLabel=SOF Line\r\n"
    "[CFLineNet]\r\nFunctionID=0x1210\r\nDSPMask=4\r\nLabel=Clean Feed\r\n"
    "[SumBlockMChNet]\r\nFunctionID=0x1214\r\nDSPMask=4\r\nLabel=Sum Block MCh\r\n"
    "MemData=8\r\nTicks=24\r\nCacheMissTicks=6\r\nChIn=2\r\nChOut=2\r\n"
    "[SumLineMChNet]\r\nFunctionID=0x1215\r\nDSPMask=4\r\nLabel=Sum Line MCh\r\n"
    "MemData=4\r\nTicks=10\r\nChIn=2\r\nChOut=2\r\nCount=0\r\n"
    "[AutomixNet]\r\nFunctionID=61\r\nDSPMask=4\r\nLabel=Automix\r\n"
    "MemData=3\r\nTicks=5\r\n"
    "[DelayProfanity2Net]\r\nFunctionID=66\r\nDSPMask=4\r\nLabel=Profanity Delay 2\r\n"
    "MemPlugIn=7\r\n"
    "[Delay10sOld]\r\nFunctionID=23\r\nDSPMask=1\r\nLabel=Delay 10s\r\n"
    "Ticks=28\r\nMemPlugIn=100\r\nCacheMissTicks=5\r\n"
    "[Delay10sGen21]\r\nFunctionID=23\r\nDSPMask=8\r\nLabel=Delay 10s\r\n"
    "Ticks=28\r\nMemPlugIn=100\r\nCacheMissTicks=5\r\n"
    "[OutputFctBlockGen21]\r\nFunctionID=0x1305\r\nDSPMask=8\r\nLabel=OF Block\r\n"
    "[OutputFctLineGen21]\r\nFunctionID=0x1306\r\nDSPMask=8\r\nLabel=OF Line\r\n"
    "[SumLineMChGen21]\r\nFunctionID=0x1315\r\nDSPMask=8\r\nLabel=Sum Line MCh\r\n"
    "[SumBlockMChGen21]\r\nFunctionID=0x1314\r\nDSPMask=8\r\nLabel=Sum Block MCh\r\n"
    "; end\r\n";

inline const char* const DelayGroupMaster = "<HARDWARE><INFO Version=\"0x0A020000\"/>"
                                            "<RELATIONS><RELATION key=\"DelayPlugins\" terms=\"22,23\"/></RELATIONS>"
                                            "</HARDWARE>";

// The fitting processor of the console double: its constants, generation and rating are set by the
// test; it owns a DSP list ("DSP", child 2) and a block list ("UnassignedProc", child 3).
class TFitterDouble : public TPXObject, public IFittingProcessor {
public:
    explicit TFitterDouble(IBlockObject* Parent) : TPXObject(Parent, 16, false, 0) {
        DSPs = new TPXObjectVec(FindPXClassID("TDSP"), this, 2, u"DSP", 0);
        Blocks = new TPXObjectVec(FindPXClassID("TDSPProcessBlock"), this, 3, u"UnassignedProc", 0);
        Consts.SumBlockType = 0x1214;
        Consts.SumLineType = 0x1215;
        Consts.CFLineType = 0x1210;
        Consts.OFBlockType = 0x1205;
        Consts.OFLineType = 0x1206;
        Consts.SOFBlockType = 0x1207;
        Consts.SOFLineType = 0x1208;
        Consts.TalkbackBlockType = 0x1216;
        Consts.TalkbackLineType = 0x1217;
        Consts.SumInputsDivider = 4;
        Consts.SOFInputsDivider = 2;
    }
    ~TFitterDouble() override {
        delete Blocks;
        delete DSPs;
    }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    bool UpdateFitting() override { return true; }
    bool GetFittingConsts(TDSPFittingConsts& Given) override {
        Given = Consts;
        return true;
    }
    int32_t GetDSPPluginMask() override { return Mask; }
    double RateProcOnDSP(IDSP* DSP, IDSPProcessBlock* Block) override {
        Rated.push_back({DSP, Block});
        return Rating;
    }

    TDSPFittingConsts Consts;
    int32_t Mask = 4;
    double Rating = 0.5;
    std::vector<std::pair<IDSP*, IDSPProcessBlock*>> Rated;
    TPXObjectVec* DSPs = nullptr;
    TPXObjectVec* Blocks = nullptr;
};

class TMixerDouble : public IVirtualMixer {
public:
    uint8_t GetMixerNumber() override { return 1; }
    IBlockObject* GetContainerNode(IBlockObject*) override { return nullptr; }
    IBlockObject* GetUnitNode() override { return nullptr; }
    IBlockObject* AsMixerBlockObject() override { return nullptr; }
    UnicodeString GetMixerName() override { return Name; }
    int32_t GetMultiChCount() override { return MultiCh; }
    bool IsAutomixOn() override { return Automix; }
    UnicodeString Name = u"Main";
    int32_t MultiCh = 0;
    bool Automix = false;
};

class TBusDouble : public ISumBus {
public:
    TBusDouble(const char16_t* Name, int32_t Format) : Name(Name), Format(Format) {}
    int32_t GetBusType() override { return 0; }
    UnicodeString GetBusName() override { return Name; }
    int32_t GetBusFormat() override { return Format; }
    UnicodeString Name;
    int32_t Format;
};

class TFixedProcDouble : public IFixedProc {
public:
    int32_t GetFixedProcFunction() override { return 0; }
    UnicodeString GetFixedProcName() override { return u"FP Mic 1"; }
};

// Only the name is asked of it here.
class TLevelDetectDouble : public ILevelDetect {
public:
    UnicodeString GetLevelDetectName() override { return u"LV Main"; }
    IPXObject* AsPXObject() override { return nullptr; }
    ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
    Bo_ns::IBVBaseVector* GetMCSources() override { return nullptr; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return nullptr; }
};

class TFaderChDouble : public IFaderCh {
public:
    uint8_t GetFaderMixerNumber() override { return 1; }
    UnicodeString GetFaderChName() override { return u"MC Cam"; }
};

// A project object that answers a fixed name (output functions, talkback members, the downmix).
class TNamedDouble : public TPXObject, public IDownmix {
public:
    explicit TNamedDouble(const char16_t* Name) : TPXObject(nullptr, 0, false, 0), Name(Name) {}
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    UnicodeString GetName() override { return Name; }
    ISignalProvidingObject* AsSignalProvidingObject() override { return nullptr; }
    IPXObject* AsPXObject() override { return this; }
    IBOBaseVector* GetPlugins() override { return nullptr; }
    IBVBaseVector* GetMCSources() override { return nullptr; }
    UnicodeString Name;
};

// A console with its fitting processor and the processing objects by object ID.
class TConsoleDouble : public TFakeDevice {
public:
    TConsoleDouble() : TFakeDevice(nullptr, 1) { Fitter = new TFitterDouble(this); }
    ~TConsoleDouble() override { delete Fitter; }
    int16_t DoIOObject(TBlockFilter* Filter) override { return Filter->GetResult(); }
    IFittingProcessor* GetDSPFitter() override { return Fitter; }
    IFixedProc* FindFixedProc(uint32_t ID) override { return ID == 7 ? &FixedProc : nullptr; }
    ILevelDetect* FindLevelDetect(uint32_t ID) override { return ID == 7 ? &Detect : nullptr; }
    IPXObject* FindOutputFct(uint32_t ID) override { return ID == 7 ? &OutputFct : nullptr; }
    IPXObject* FindSuperOutputFct(uint32_t ID) override { return ID == 7 ? &SuperOutputFct : nullptr; }
    ISumBus* FindCleanFeedBus(uint32_t ID) override { return ID == 7 ? &CleanFeed : nullptr; }
    ISumBus* FindSumBus(uint32_t ID) override {
        auto It = Buses.find(ID);
        return It != Buses.end() ? &It->second : nullptr;
    }
    IPXObject* FindTalkbackMember(uint32_t ID) override { return ID == 7 ? &Member : nullptr; }
    IFaderCh* FindMultiChFaderCh(uint32_t ID) override { return ID == 7 ? &MultiCh : nullptr; }
    IDownmix* FindDownmix(uint32_t ID) override { return ID == 7 ? &Downmix : nullptr; }

    TFitterDouble* Fitter = nullptr;
    TMixerDouble Mixer;
    std::map<uint32_t, TBusDouble> Buses;
    TFixedProcDouble FixedProc;
    TLevelDetectDouble Detect;
    TFaderChDouble MultiCh;
    TBusDouble CleanFeed{u"CF Studio", 1};
    TNamedDouble OutputFct{u"OF Lamp"};
    TNamedDouble SuperOutputFct{u"SOF Tally"};
    TNamedDouble Member{u"TB Host"};
    TNamedDouble Downmix{u"DMX Main"};
};

// An account of the counters in their order (the rest 0).
inline TDSPResource Account(std::initializer_list<int32_t> Values) {
    TDSPResource Resource;
    int32_t Index = 0;
    for (int32_t Value : Values)
        Resource.SetValue(Index++, Value);
    return Resource;
}

// The project classes, the tests' table, the hardware with the plug-in group and a console double.
class DSPBlockTest : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        HadTable = TDSPFunctionsInfo::GetCount() != 0;
        TDSPFunctionsInfo::ReadIniText(BlockTestIni);
        Hwinfo_ns::RegisterHWInfoTypes();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", DelayGroupMaster}}));
        SetHWDBPort(GetProcessHWDBPort());
        Console = std::make_unique<TConsoleDouble>();
        Console->Mixers[1] = &Console->Mixer;
    }
    void TearDown() override {
        Console.reset();
        SetHWDBPort(&HWDB);
        Hardware.reset();
        if (HadTable)
            TDSPFunctionsInfo::ReadIniText(TDSPFunctionsInfo::GetBuiltInText());
        else
            TDSPFunctionsInfo::Clear();
        PXRootTest::TearDown();
    }

    TFitterDouble& Fitter() { return *Console->Fitter; }
    // A block of the fitting processor's list with the object ID and the type.
    TDSPProcessBlock* NewBlock(int32_t Type, uint32_t ObjectID = 0) {
        auto* Block = dynamic_cast<TDSPProcessBlock*>(Fitter().Blocks->Add(InvalidIndex));
        Block->SetID(ObjectID, 0);
        Block->SetProcessType(Type);
        return Block;
    }
    // A DSP of the fitting processor's list with the object ID and the capacity.
    TDSP* NewDSP(uint32_t ObjectID, const TDSPResource& Capacity) {
        auto* DSP = dynamic_cast<TDSP*>(Fitter().DSPs->Add(InvalidIndex));
        DSP->SetID(ObjectID, 0);
        DSP->SetCapacity(Capacity);
        return DSP;
    }
    static TDSPProcessBlock* AsBlock(IDSPProcessBlock* Block) {
        return Block != nullptr ? dynamic_cast<TDSPProcessBlock*>(Block->AsPXObject()) : nullptr;
    }
    static std::u16string Dump(IDSPProcessBlock& Block) { return Block.GetUsedResources().Dump(); }
    static std::vector<std::u16string> Tree(IDSPProcessBlock& Block) {
        std::vector<UnicodeString> Lines;
        Block.DumpTree(Lines, 0);
        return std::vector<std::u16string>(Lines.begin(), Lines.end());
    }

    bool HadTable = false;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    std::unique_ptr<TConsoleDouble> Console;
};

} // namespace dspblocktest
