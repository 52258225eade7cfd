// Test support of the fitter: a sandboxed database with the fitter's class registered, configured parts that are units,
// and fit parts whose passes and results the test scripts.
#pragma once

#include "Shared/Services/VAQServiceThreadsCount.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQPXData/Fitter/HWFitter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fittertest {

using namespace Hwinfo_ns;
using Pxd_ns::IHWConfigPart;
using Pxd_ns::IIOUnit;
using Pxd_ns::TIOUnitFitResult;

// A configured part that is also a unit, as the device hands its units to the fitter; with a part type it has a
// port manager that names its part definition (function block 0 selected).
class TFakePart : public IIOUnit, public IHWConfigPart, public IUnitPortManager {
public:
    TFakePart(uint32_t ID, const UnicodeString& Name, uint32_t Distance = 0, int32_t Type = 0)
        : FID(ID), FName(Name), FDistance(Distance), FType(Type) {}
    virtual ~TFakePart() = default;
    uint32_t GetUnitBlockID() override { return FID; }
    uint32_t GetPartNumber() override { return 0; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    IUnitPortManager* GetUnitPortManager() override { return FType != 0 ? this : nullptr; }
    int32_t GetConst(std::u16string_view, Bo_ns::IVAQClass*, int32_t Default, uint32_t) override { return Default; }
    UnicodeString GetName() override { return FName; }
    uint32_t GetHWNumber() override { return HWNumber; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return GetHWInfoDBPtr(); }
    uint32_t GetHWConfigValueA() override { return FDistance; }
    int32_t GetHWConfigValueB(bool Output) override { return Output ? DAout : DAin; }
    uint32_t GetBlockID() override { return FID; }
    UnicodeString GetInterfaceText() override { return {}; }
    // IUnitPortManager
    UnicodeString GetPortIFType(uint32_t) override { return {}; }
    UnicodeString GetConnectedIFType(uint32_t) override { return {}; }
    bool HasGaps() override { return false; }
    int32_t GetConstValue(const UnicodeString&, uint32_t) override { return 0; }
    int32_t GetUnitTypeID() override { return FType; }
    uint32_t GetUnitModeBits() override { return Mask; }
    int32_t GetModeID() override { return 0; }
    IBlockObject* GetBlockObjectPart() override { return nullptr; }
    IHWInterface* MapInterface(IHWInterface* Interface) override { return Interface; }
    IUnitPortManager* GetSubUnitPortManager(int32_t) override { return nullptr; }
    int64_t ListInterfacesOfType(const UnicodeString&, int32_t, int32_t) override { return 0; }
    const void* GetDeviceUnit() override { return nullptr; }
    bool CheckSpecialRule(const UnicodeString&, IUnitPortManager*, uint32_t) override { return true; }

    uint32_t HWNumber = 0;
    uint32_t Mask = 1;
    int32_t DAin = 0;
    int32_t DAout = 0;

private:
    uint32_t FID;
    UnicodeString FName;
    uint32_t FDistance;
    int32_t FType;
};

// A fit part whose passes and results the test gives.
class TScriptPart : public THWFitPart {
public:
    TScriptPart() : THWFitPart(nullptr) {}
    int32_t Evaluate() override { return OnEvaluate ? OnEvaluate() : THWFitPart::Evaluate(); }
    int32_t CollectFitResults(bool NoCount, THWFitResults& Results) override {
        ++Collected;
        if (!OnCollect)
            return THWFitPart::CollectFitResults(NoCount, Results);
        OnCollect(Results);
        return 1;
    }
    std::function<int32_t()> OnEvaluate;
    std::function<void(THWFitResults&)> OnCollect;
    int Collected = 0;
};

// A record of a result with the fields a test sets.
inline TIOUnitFitResult Result(int32_t Kind, uint32_t Reference, uint32_t Distance, const UnicodeString& Text = {}) {
    TIOUnitFitResult Record;
    Record.Kind = Kind;
    Record.Reference = Reference;
    Record.CoreDistance = Distance;
    Record.Text = Text;
    return Record;
}

// Part types of the fit hardware below.
enum TFitType : int32_t {
    ftCore = 7101,      // power inputs 1, 2 "KelvoPowerIn" (group 1); 3 "FaderBus" (X 16, "*"); X +64
    ftModule = 7102,    // 1 "FaderBus" (X 16); X -8
    ftSupply = 7103,    // 1 "PowerOut" (DAin 100)
    ftProbeA = 7104,    // X capacities: 2 (8), 3 (8), 4 (unlimited), 5 (-2); FLAG 0; 6 (X 16 while FLAG GT 0)
    ftProbeB = 7105,    // X capacities: 1 (4), 3 (5), 4 (5), 5 (-2); FLAG 1; 6 (X 16 while FLAG GT 0)
    ftSmallCore = 7106, // as the core, X +4
    ftTriple = 7107,    // power inputs 11-16, "KelvoPowerIn" in pairs of groups 1, 2, 3 (DAin 100)
    ftHub = 7108,       // power inputs 21-24 "KelvoPowerIn" in group 1, 25 in group 0xFFFF; 26 without resources
    ftRules = 7109,     // rules: "0", then "3" (value 5), then "7"; a resource that needs VCC 3
    ftBadRule = 7110,   // a rule that names a resource nobody has
};

// The fit hardware: the parts above and the texts of RESOURCE.VCC, a supply of -10 (shortage texts).
inline vaqtest::THWDefinitions FitHardware(const std::string& VccStrings = {}) {
    const auto Part = [](int32_t Type, const std::string& Name, const std::string& Body) {
        return "<PART typeid=\"" + std::to_string(Type) + "\" name=\"" + Name +
               "\">"
               "<PARTMODE ID=\"0\" NAME=\"M\" ACTIVEFCTBLOCKS=\"0\"/><FUNCTIONBLOCK ID=\"0\" NAME=\"Main\">" +
               Body + "</FUNCTIONBLOCK></PART>";
    };
    const auto Port = [](int Port, const std::string& Name, const std::string& Resources, int Group = 0) {
        return "<INTERFACE PortID=\"" + std::to_string(Port) + "\" Name=\"" + Name + "\" Type=\"T\" Group=\"" +
               std::to_string(Group) + "\">" + Resources + "</INTERFACE>";
    };
    const auto Res = [](const std::string& Name, const std::string& Value, const std::string& Condition = {}) {
        return "<RESOURCE Name=\"" + Name + "\" Value=\"" + Value + "\"" +
               (Condition.empty() ? std::string() : " Condition=\"" + Condition + "\"") + "/>";
    };
    const auto Core = [&](int32_t Type, const std::string& X) {
        return Part(Type, "Core",
                    Port(1, "KelvoPowerIn", Res("VCC", "100"), 1) + Port(2, "KelvoPowerIn", Res("VCC", "100"), 1) +
                        Port(3, "FaderBus", Res("X", "16") + Res("*", "*")) + "<PROVIDES>" + Res("X", X) +
                        "</PROVIDES>");
    };
    std::string Triple;
    for (int Each = 0; Each < 6; ++Each)
        Triple += Port(11 + Each, "KelvoPowerIn", Res("DAin", "100"), 1 + Each / 2);
    std::string Hub;
    for (int Each = 0; Each < 4; ++Each)
        Hub += Port(21 + Each, "KelvoPowerIn", Res("DAin", "100"), 1);
    Hub += Port(25, "KelvoPowerIn", Res("DAin", "100"), 0xFFFF) + Port(26, "Bare", "");
    const std::string Parts =
        Core(ftCore, "64") + Core(ftSmallCore, "4") +
        Part(ftModule, "Module", Port(1, "FaderBus", Res("X", "16")) + "<REQUIRES>" + Res("X", "8") + "</REQUIRES>") +
        Part(ftSupply, "Supply", Port(1, "PowerOut", Res("DAin", "100"))) +
        Part(ftProbeA, "ProbeA",
             Port(2, "A2", Res("X", "8")) + Port(3, "A3", Res("X", "8")) + Port(4, "A4", Res("X", "*")) +
                 Port(5, "A5", Res("X", "-2")) + Port(6, "A6", Res("X", "16", "$FLAG GT 0")) + "<DEFINES>" +
                 Res("FLAG", "0") + "</DEFINES>") +
        Part(ftProbeB, "ProbeB",
             Port(1, "B1", Res("X", "4")) + Port(3, "B3", Res("X", "5")) + Port(4, "B4", Res("X", "5")) +
                 Port(5, "B5", Res("X", "-2")) + Port(6, "B6", Res("X", "16", "$FLAG GT 0")) + "<DEFINES>" +
                 Res("FLAG", "1") + "</DEFINES>") +
        Part(ftTriple, "Triple", Triple) + Part(ftHub, "Hub", Hub) +
        Part(ftRules, "Rules",
             "<CONFLICTS>" + Res("R0", "1", "0") + Res("R3", "5", "3") + Res("R7", "6", "7") +
                 "</CONFLICTS><REQUIRES>" + Res("VCC", "3") + "</REQUIRES>") +
        Part(ftBadRule, "BadRule", "<CONFLICTS>" + Res("RB", "1", "$NOPE GT 1") + "</CONFLICTS>");
    std::string Defines;
    for (const char* Name : {"VCC", "X", "*", "DAin", "FLAG", "R0", "R3", "R7", "RB"})
        Defines += "<DEFINE type=\"resource\" Name=\"" + std::string(Name) + "\"/>";
    for (int32_t Type = ftCore; Type <= ftBadRule; ++Type)
        Defines += "<DEFINE type=\"PartType\" Name=\"Fit" + std::to_string(Type) + "\" Value=\"" +
                   std::to_string(Type) + "\"/>";
    return {{"master.xml", "<HARDWARE><INFO Version=\"0x0A020000\"/><include>fit.xml</include></HARDWARE>"},
            {"fit.xml", "<HARDWARE><DEFINES>" + Defines + "</DEFINES><STRINGLIST NAME=\"English\">" + VccStrings +
                            "</STRINGLIST><PARTLIST>" + Parts + "</PARTLIST></HARDWARE>"}};
}

// A sandboxed database in which the fitter's class is registered; the fitter log is captured at level 6.
class FitterTest : public vaqtest::THWDataCoreTest {
protected:
    void SetUp() override {
        THWDataCoreTest::SetUp();
        Vaqsvc_threads::SetServiceCommandLine(std::vector<UnicodeString>{});
        Log = std::make_unique<vaqtest::TLogCapture>(0x08000006);
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        DB = Hardware->Database();
        ASSERT_NE(DB, nullptr);
        // A graph that a fit writes (animation) goes below the sandbox, never to the user's cache.
        if (const char* Cache = std::getenv("XDG_CACHE_HOME"))
            OldCache = Cache;
        ::setenv("XDG_CACHE_HOME", Hardware->PathOf("cache").c_str(), 1);
        Bo_ns::GetClassBroker()->Register(&THWFitter::ClassID, &CreateHWRecord<THWFitter>, "Hwinfo_ns::THWFitter");
    }
    void TearDown() override {
        if (OldCache)
            ::setenv("XDG_CACHE_HOME", OldCache->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
        Hardware.reset();
        Parts.clear();
        Bo_ns::GetClassBroker()->Unregister(&THWFitter::ClassID);
        Log.reset();
        Vaqsvc_threads::SetServiceCommandLine(std::nullopt);
        THWDataCoreTest::TearDown();
    }
    // A new fitter of the database, labelled as a device's.
    THWFitter* NewFitter(const UnicodeString& Label = u"HWFtr_Desk") {
        const uint32_t ID = DB->CreateFitter(Label);
        return ID != 0 ? dynamic_cast<THWFitter*>(DB->GetFitter(ID)) : nullptr;
    }
    TFakePart* Part(uint32_t ID, const UnicodeString& Name, uint32_t Distance = 0, int32_t Type = 0) {
        Parts.push_back(std::make_unique<TFakePart>(ID, Name, Distance, Type));
        return Parts.back().get();
    }
    // A scripted fit part in the fitter, standing for a new configured part.
    TScriptPart* ScriptPart(THWFitter* Fitter, uint32_t ID, const UnicodeString& Name) {
        auto* Script = new TScriptPart;
        Fitter->InsertFitPart(Script);
        Script->AssignConfigPart(Part(ID, Name));
        return Script;
    }

    std::unique_ptr<vaqtest::TLogCapture> Log;
    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    THWInfoDBImpl* DB = nullptr;
    std::vector<std::unique_ptr<TFakePart>> Parts;
    std::optional<std::string> OldCache;
};

} // namespace fittertest
