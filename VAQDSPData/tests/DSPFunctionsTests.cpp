// Tests of the DSP function table: the built-in text, the lookups, the override file and malformed override texts.
#include "VAQDSPData/DSPFunctions.h"
#include "VAQDSPData/DSPParamInfo.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TestWatchdog.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace dspfunctionstests {

using namespace Dspfunctions_ns;

// A folder of its own for "DSPResource.ini", set as the INI folder while the fixture lives.
class DSPFunctionTable : public ::testing::Test {
protected:
    DSPFunctionTable() {
        const char* Base = std::getenv("TMPDIR");
        std::string Pattern = std::string(Base && *Base ? Base : "/tmp") + "/vaqdsp-XXXXXX";
        if (mkdtemp(Pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        FFolder = Pattern;
        Vaqutil_ns::SetIniFileFolder(FFolder);
    }
    ~DSPFunctionTable() override {
        Vaqutil_ns::SetIniFileFolder("");
        TDSPFunctionsInfo::Clear();
        std::error_code Error;
        std::filesystem::remove_all(FFolder, Error);
    }
    std::string IniPath() const { return FFolder + "/" + TDSPFunctionsInfo::IniFileName; }
    void WriteIni(const std::string& Text) {
        std::ofstream Out(IniPath(), std::ios::binary);
        Out << Text;
    }
    static TDSPFunction Get(int32_t ID, int32_t Mask) {
        TDSPFunction F;
        EXPECT_TRUE(TDSPFunctionsInfo::GetFunction(ID, Mask, F)) << ID << "/" << Mask;
        return F;
    }

    std::string FFolder;
};

TEST_F(DSPFunctionTable, BuiltInTable) {
    TDSPFunctionsInfo::ReadIniFile();
    EXPECT_EQ(TDSPFunctionsInfo::GetCount(), 111u);
    const TDSPFunction EQ = Get(10, 0x04);
    EXPECT_EQ(EQ.GetLabelText(), u"EQ");
    EXPECT_EQ(EQ.Name, u"EQNet");
    EXPECT_EQ(EQ.MaxPerProc, 4);
    EXPECT_EQ(EQ.GetParamWord(0, 0), 0x100500FAu);
    EXPECT_EQ(EQ.GetParamWord(1, 0), 0x100501F4u);
    EXPECT_EQ(EQ.GetParamWord(2, 0), 0x100503E8u);
    EXPECT_EQ(EQ.GetParamWord(3, 0), 0x100509C4u);
    EXPECT_EQ(EQ.GetParamWord(4, 0), 0u);

    TDSPFunction Unchanged;
    Unchanged.FunctionID = 77;
    EXPECT_FALSE(TDSPFunctionsInfo::GetFunction(0x1211, 0x04, Unchanged));
    EXPECT_EQ(Unchanged.FunctionID, 77);
    EXPECT_EQ(TDSPFunctionsInfo::FindFunction(0x1211, 0x04), nullptr);
    EXPECT_EQ(TDSPFunctionsInfo::GetFunctionLabel(0x1211, 0x04), u"(root)");
    EXPECT_EQ(TDSPFunctionsInfo::GetFunctionLabel(0x1213, 0x04), u"(unknown)");
    EXPECT_EQ(TDSPFunctionsInfo::GetFunctionLabel(0x1213, 0x01), u"Talkback Line");
    EXPECT_EQ(TDSPFunctionsInfo::FindFunctionID(u"eqnet", 0x04), 10);
    EXPECT_EQ(TDSPFunctionsInfo::FindFunctionID(u"EQNet", 0x08), 0);

    const TDSPFunction Downmix = Get(58, 0x08);
    EXPECT_EQ(Downmix.Resource.GetMemData(), 0);
    EXPECT_EQ(Downmix.Resource.GetTicks(), 44);
    EXPECT_EQ(Downmix.PluginGroup, u"EBUMeters");
    EXPECT_EQ(Get(68, 0x08).GetParamWord(0, 0), 0x10000087u);
    const TDSPFunction Fixed = Get(0x1200, 0x04);
    ASSERT_EQ(Fixed.DefaultProcCount, 2);
    EXPECT_EQ(Fixed.DefaultProcs[0], 0x2201);
    EXPECT_EQ(Fixed.DefaultProcs[1], 0x2202);
    const TDSPFunction FaderMC = Get(0x1319, 0x08);
    EXPECT_EQ(FaderMC.DefaultProcCount, 6);
    EXPECT_EQ(Get(0x1214, 0x04).DefaultProcCount, 0); // "DefaultProc" without a number
    const TDSPFunction MADI = Get(0x1209, 0x04);
    EXPECT_EQ(MADI.Resource.Dump(), u"#  1 MCPI:  192 MDPI:   10 MPlug:  241 Ticks:  154(7) CIn: 64 COut: 64");
    const TDSPFunction Profanity = Get(44, 0x04);
    EXPECT_EQ(Profanity.Resource.GetMemPlugIn(), 2880002);
    EXPECT_EQ(Profanity.MaxPerDevice, 1);
    EXPECT_EQ(Profanity.PluginGroup, u"ProfanityDelayPlugins");
    EXPECT_EQ(TDSPFunctionsInfo::GetFunctionLabel(40, 0x04), u"90° Filter");
    EXPECT_EQ(Get(0x1211, 0x0F).GetLabelText(), u"(root)");

    // Every record sits under its own key, and every plug-in row costs something on a DSP.
    for (const TDSPFunctionPtr& F : TDSPFunctionsInfo::GetFunctions()) {
        SCOPED_TRACE(F->Name.ToUtf8());
        EXPECT_EQ(TDSPFunctionsInfo::FindFunction(F->FunctionID, F->DSPMask), F);
        if (F->FunctionID < 0x1200 && F->FunctionID != 58) {
            EXPECT_GT(F->Resource.GetMemData() + F->Resource.GetTicks(), 0);
        }
    }
}

TEST_F(DSPFunctionTable, RecordsOutliveTheTable) {
    TDSPFunctionsInfo::ReadIniFile();
    const TDSPFunctionPtr EQ = TDSPFunctionsInfo::FindFunction(10, 0x04);
    ASSERT_NE(EQ, nullptr);
    TDSPFunctionsInfo::Clear();
    EXPECT_EQ(TDSPFunctionsInfo::GetCount(), 0u);
    EXPECT_EQ(TDSPFunctionsInfo::FindFunction(10, 0x04), nullptr);
    EXPECT_EQ(EQ->GetLabelText(), u"EQ");
    TDSPFunction Copy;
    Copy = *EQ;
    EXPECT_EQ(Copy.GetParamWord(3, 0), 0x100509C4u);
    EXPECT_EQ(TDSPFunctionsInfo::GetFunctionLabel(10, 0x04), u"(unknown)");
    EXPECT_EQ(TDSPFunctionsInfo::FindFunctionID(u"EQNet", 0x04), 0);
}

TEST_F(DSPFunctionTable, OverrideFileReplacesTheBuiltInText) {
    WriteIni(
        "[MyEQ]\r\nLabel=My EQ\r\nFunctionID=10\r\nDSPMask=4\r\nMemCode=1\r\nHeapJ=7\r\nMemData=2\r\nHeapK=0x10\r\n"
        "MemPlugIn=3\r\nSDRAM=9\r\nMaxPerProc=2\r\nParamWords=1\r\nParamWord0=5\r\n");
    vaqtest::TLogCapture Log(0x2004);
    TDSPFunctionsInfo::ReadIniFile();
    ASSERT_EQ(TDSPFunctionsInfo::GetCount(), 1u);
    const TDSPFunction F = Get(10, 4);
    EXPECT_EQ(F.GetLabelText(), u"My EQ");
    EXPECT_EQ(F.Resource.GetMemCode(), 7);
    EXPECT_EQ(F.Resource.GetMemData(), 16);
    EXPECT_EQ(F.Resource.GetMemPlugIn(), 9);
    EXPECT_EQ(F.Resource.GetCount(), 1); // no "Count"
    EXPECT_EQ(F.GetParamWord(0, 0), 5u);
    EXPECT_EQ(F.GetParamWord(1, 0), 0u); // the word key sets instance 0 only
    EXPECT_EQ(Log.With(u"DSPFct:ReadIni source(" + UnicodeString::FromUtf8(IniPath()) + u") sections(1)").size(), 1u);
}

struct TSectionCase {
    const char* Name;
    const char* Keys;
    uint32_t Instance;
    uint32_t Word;
    uint32_t Expected;
};

// Parameter words: keys present, absent or without an integer, counts from the file and out of range.
TEST_F(DSPFunctionTable, ParameterWords) {
    const TSectionCase Cases[] = {
        // A word key that holds no integer takes the catalogue default of the plug-in (EQ: 0x100483E8).
        {"no integer", "MaxPerProc=1\r\nParamWords=1\r\nParamWord0=abc", 0, 0, 0x100483E8},
        {"empty value", "MaxPerProc=1\r\nParamWords=1\r\nParamWord0=", 0, 0, 0x100483E8},
        {"hex", "MaxPerProc=1\r\nParamWords=1\r\nParamWord0=0xFFFFFFFF", 0, 0, 0xFFFFFFFF},
        {"0x only", "MaxPerProc=1\r\nParamWords=1\r\nParamWord0=0x", 0, 0, 0x100483E8},
        {"33 bits", "MaxPerProc=1\r\nParamWords=1\r\nParamWord0=0x1FFFFFFFF", 0, 0, 0x100483E8},
        {"signed hex", "MaxPerProc=1\r\nParamWords=1\r\nParamWord0=-0x10", 0, 0, 0x100483E8},
        {"too big", "MaxPerProc=1\r\nParamWords=1\r\nParamWord0=99999999999", 0, 0, 0x100483E8},
        {"negative", "MaxPerProc=1\r\nParamWords=1\r\nParamWord0=-2", 0, 0, 0xFFFFFFFE},
        {"absent key", "MaxPerProc=1\r\nParamWords=1", 0, 0, 0},
        {"one instance: own key last", "MaxPerProc=1\r\nParamWords=1\r\nParamWord0=5\r\nParamWord0ID0=6", 0, 0, 6},
        {"two instances: word key last", "MaxPerProc=2\r\nParamWords=1\r\nParamWord0=5\r\nParamWord0ID0=6", 0, 0, 5},
        {"instance key", "MaxPerProc=2\r\nParamWords=1\r\nParamWord0ID1=6", 1, 0, 6},
        {"instance beyond MaxPerProc", "MaxPerProc=2\r\nParamWords=1\r\nParamWord0ID2=6", 2, 0, 0},
        {"instance 999", "MaxPerProc=2147483647\r\nParamWords=1\r\nParamWord0ID999=6", 255, 0, 0},
        {"huge counts", "MaxPerProc=2147483647\r\nParamWords=1000\r\nParamWord9ID255=6", 255, 9, 6},
        {"negative counts", "MaxPerProc=-5\r\nParamWords=-1\r\nParamWord0=6", 0, 0, 0},
        {"no words", "MaxPerProc=0\r\nParamWords=1\r\nParamWord0=6", 0, 0, 0},
        {"leading zero", "MaxPerProc=1\r\nParamWords=1\r\nParamWord00=6", 0, 0, 0},
        {"key case", "MaxPerProc=1\r\nParamWords=1\r\nPARAMWORD0=6", 0, 0, 6},
    };
    for (const TSectionCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDSPFunctionsInfo::ReadIniText(std::string("[EQX]\r\nFunctionID=10\r\nDSPMask=4\r\n") + C.Keys + "\r\n");
        ASSERT_EQ(TDSPFunctionsInfo::GetCount(), 1u);
        EXPECT_EQ(TDSPFunctionsInfo::FindFunction(10, 4)->GetParamWord(C.Instance, C.Word), C.Expected);
    }
}

TEST_F(DSPFunctionTable, DefaultProcessingsAndDuplicateKeys) {
    TDSPFunctionsInfo::ReadIniText("[A]\r\nFunctionID=1\r\nDSPMask=4\r\n"
                                   "[B]\r\nFunctionID=2\r\nDSPMask=8\r\n"
                                   "[C]\r\nFunctionID=3\r\nDSPMask=4\r\nDefaultProc0=a\r\nDefaultProc1=b\r\n"
                                   "DefaultProc=A\r\nDefaultProc07=A\r\nDefaultProc32=A\r\nDefaultProc2=D\r\n"
                                   "DefaultProc3=Nowhere\r\nDefaultProc4=C\r\n"
                                   "[D]\r\nFunctionID=4\r\nDSPMask=4\r\n"
                                   "[E]\r\nLabel=Later\r\nFunctionID=1\r\nDSPMask=4\r\n"
                                   "[F]\r\nFunctionID=5\r\nDSPMask=4\r\nDefaultProc0=A\r\nDefaultProc1=E\r\n");
    EXPECT_EQ(TDSPFunctionsInfo::GetCount(), 5u);
    const TDSPFunction C = Get(3, 4);
    ASSERT_EQ(C.DefaultProcCount, 2);
    EXPECT_EQ(C.DefaultProcs[0], 1);
    EXPECT_EQ(C.DefaultProcs[1], 2);
    // E replaced A under the same key: A's name is gone.
    EXPECT_EQ(Get(1, 4).GetLabelText(), u"Later");
    EXPECT_EQ(TDSPFunctionsInfo::FindFunctionID(u"A", 4), 0);
    EXPECT_EQ(TDSPFunctionsInfo::FindFunctionID(u"E", 4), 1);
    const TDSPFunction F = Get(5, 4);
    ASSERT_EQ(F.DefaultProcCount, 1);
    EXPECT_EQ(F.DefaultProcs[0], 1);
}

TEST_F(DSPFunctionTable, SameNamedSectionsAndAllDefaultProcessings) {
    // Forty sections of one name read as the first of them (the INI lookup finds the first), so they give one
    // record; 32 keys naming it give 32 entries.
    std::string Text;
    for (int I = 0; I < 40; ++I)
        Text += "[Same]\r\nFunctionID=" + std::to_string(I + 1) + "\r\nDSPMask=4\r\n";
    Text += "[Many]\r\nFunctionID=100\r\nDSPMask=4\r\n";
    for (int I = 0; I < 32; ++I)
        Text += "DefaultProc" + std::to_string(I) + "=same\r\n";
    vaqtest::TLogCapture Log(0x2003);
    TDSPFunctionsInfo::ReadIniText(Text);
    EXPECT_EQ(TDSPFunctionsInfo::GetCount(), 2u);
    const TDSPFunction Many = Get(100, 4);
    ASSERT_EQ(Many.DefaultProcCount, 32);
    EXPECT_EQ(Many.DefaultProcs[31], 1);
    EXPECT_TRUE(Log.With(u"default processings").empty());
}

TEST_F(DSPFunctionTable, LogsEachSectionOnlyAtLevelSix) {
    const std::string Text = "[X]\r\nFunctionID=0x20\r\nDSPMask=8\r\nGroupID=0x0A\r\n";
    {
        vaqtest::TLogCapture Log(0x2005);
        TDSPFunctionsInfo::ReadIniText(Text);
        EXPECT_TRUE(Log.With(u"DSPFct:ReadIni index(").empty());
    }
    vaqtest::TLogCapture Log(0x2006);
    TDSPFunctionsInfo::ReadIniText(Text);
    EXPECT_EQ(Log.With(u"DSPFct:ReadIni index(0) name(X) id(32) dspmask(0x00000008) groupmask(0x0000000A)").size(), 1u);
}

// Override files that are no readable regular file: the built-in table and an error line naming the file.
TEST_F(DSPFunctionTable, UnreadableOverrideFallsBackToTheBuiltInText) {
    vaqtest::TWatchdog Watchdog;
    for (const char* Kind : {"folder", "fifo", "unreadable"}) {
        SCOPED_TRACE(Kind);
        std::filesystem::remove_all(IniPath());
        if (std::string(Kind) == "folder")
            std::filesystem::create_directory(IniPath());
        else if (std::string(Kind) == "fifo")
            ASSERT_EQ(mkfifo(IniPath().c_str(), 0600), 0);
        else {
            WriteIni("\xEF\xBB\xBF[Bad]\r\nLabel=\xFF\r\n"); // malformed UTF-8 after a byte-order mark
        }
        vaqtest::TLogCapture Log(0x2004);
        TDSPFunctionsInfo::ReadIniFile();
        EXPECT_EQ(TDSPFunctionsInfo::GetCount(), 111u);
        EXPECT_EQ(Log.With(u"DSPFct:ReadIni cannot read " + UnicodeString::FromUtf8(IniPath())).size(), 1u);
        EXPECT_EQ(Log.With(u"DSPFct:ReadIni source(built-in) sections(111)").size(), 1u);
    }
}

// Malformed override texts give a table, never a crash or a hang.
TEST_F(DSPFunctionTable, MalformedTexts) {
    vaqtest::TWatchdog Watchdog;
    struct TCase {
        const char* Name;
        std::string Text;
        uint32_t Records;
    };
    std::string Many;
    for (int I = 0; I < 100000; ++I)
        Many += "[S" + std::to_string(I) + "]\nFunctionID=" + std::to_string(I) + "\n";
    std::string Binary = "[Bin\x80\xFF]\r\nFunctionID=1\r\nLabel=";
    Binary += std::string("\x00\x81\xFE", 3);
    const TCase Cases[] = {
        {"empty", "", 0},
        {"comments only", "; one\r\n;[Two]\r\n", 0},
        {"unclosed bracket", "[Open\r\nFunctionID=1\r\n", 0},
        {"key without equals", "[K]\r\nFunctionID\r\nMaxPerProc\r\nParamWords\r\nParamWord0\r\nDefaultProc0\r\n", 1},
        {"binary bytes", Binary, 1},
        {"1 MB line", "[L]\r\nLabel=" + std::string(1 << 20, 'x') + "\r\n", 1},
        {"100000 sections", Many, 100000},
        {"section naming itself", "[Self]\r\nFunctionID=1\r\nDefaultProc0=Self\r\n", 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDSPFunctionsInfo::ReadIniText(C.Text);
        EXPECT_EQ(TDSPFunctionsInfo::GetCount(), C.Records);
        for (const TDSPFunctionPtr& F : TDSPFunctionsInfo::GetFunctions()) {
            ASSERT_EQ(F->GetKey(), (static_cast<uint32_t>(F->DSPMask) << 16) + static_cast<uint32_t>(F->FunctionID));
            ASSERT_LE(F->DefaultProcCount, 32);
        }
    }
    TDSPFunctionsInfo::ReadIniText("[Self]\r\nFunctionID=1\r\nDefaultProc0=Self\r\n");
    EXPECT_EQ(Get(1, 0).DefaultProcCount, 0);
    TDSPFunctionsInfo::ReadIniText("[L]\r\nLabel=" + std::string(1000, 'x') + "\r\n");
    EXPECT_EQ(Get(0, 0).GetLabelText().size(), static_cast<size_t>(Bo_ns::TBVarString2::DefaultMaxLength));
}

TEST_F(DSPFunctionTable, EmptyFileGivesAnEmptyTableAndAWarning) {
    WriteIni("");
    vaqtest::TLogCapture Log(0x2003);
    TDSPFunctionsInfo::ReadIniFile();
    EXPECT_EQ(TDSPFunctionsInfo::GetCount(), 0u);
    EXPECT_EQ(Log.With(u"holds no sections").size(), 1u);
}

// Readers on other threads see the old table or the new one, and the records they hold stay whole.
TEST_F(DSPFunctionTable, ThreadedReadersDuringRebuilds) {
    vaqtest::TWatchdog Watchdog;
    TDSPFunctionsInfo::ReadIniFile();
    std::atomic<bool> Stop{false};
    std::vector<std::thread> Readers;
    for (int R = 0; R < 2; ++R) {
        Readers.emplace_back([&Stop] {
            while (!Stop.load()) {
                if (const TDSPFunctionPtr EQ = TDSPFunctionsInfo::FindFunction(10, 4)) {
                    EXPECT_EQ(EQ->GetParamWord(3, 0), EQ->Name == u"EQNet" ? 0x100509C4u : 7u);
                }
                const UnicodeString Label = TDSPFunctionsInfo::GetFunctionLabel(10, 4);
                EXPECT_TRUE(Label == u"EQ" || Label == u"Other") << Label.ToUtf8();
            }
        });
    }
    for (int I = 0; I < 20; ++I) {
        if (I % 2 == 0)
            TDSPFunctionsInfo::ReadIniText("[Other]\r\nLabel=Other\r\nFunctionID=10\r\nDSPMask=4\r\nMaxPerProc=4\r\n"
                                           "ParamWords=1\r\nParamWord0ID3=7\r\n");
        else
            TDSPFunctionsInfo::ReadIniFile();
    }
    Stop = true;
    for (std::thread& Reader : Readers)
        Reader.join();
}

TEST(DSPFunctionRecord, ResetCopyAndWordLimits) {
    TDSPFunction F;
    F.FunctionID = 5;
    F.Label.SetText(u"Five");
    F.Resource.SetTicks(3);
    F.DefaultProcCount = 1;
    F.DefaultProcs[0] = 9;
    F.SetParamWord(255, 9, 7);
    F.SetParamWord(256, 0, 1);
    F.SetParamWord(0, 10, 1);
    EXPECT_EQ(F.GetParamWord(255, 9), 7u);
    EXPECT_EQ(F.GetParamWord(256, 0), 0u);
    EXPECT_EQ(F.GetParamWordRows(), 256u);
    const TDSPFunction Copy(F);
    EXPECT_EQ(Copy.GetLabelText(), u"Five");
    EXPECT_EQ(Copy.GetParamWord(255, 9), 7u);
    EXPECT_EQ(Copy.DefaultProcs[0], 9);
    F.Reset();
    EXPECT_EQ(F.FunctionID, 0);
    EXPECT_EQ(F.GetLabelText(), u"");
    EXPECT_EQ(F.Resource, TDSPResource());
    EXPECT_EQ(F.DefaultProcCount, 0);
    EXPECT_EQ(F.DefaultProcs[0], 0);
    EXPECT_EQ(F.GetParamWord(255, 9), 0u);
    EXPECT_EQ(Copy.Resource.GetTicks(), 3);
}

} // namespace dspfunctionstests
