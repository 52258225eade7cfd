// Test support of the fitter: a sandboxed database with the fitter's class registered, configured parts that are units,
// and fit parts whose passes and results the test scripts.
#pragma once

#include "Shared/Services/VAQServiceThreadsCount.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/LogCapture.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQPXData/Fitter/HWFitter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace fittertest {

using namespace Hwinfo_ns;
using Pxd_ns::IHWConfigPart;
using Pxd_ns::IIOUnit;
using Pxd_ns::TIOUnitFitResult;

// A configured part that is also a unit, as the device hands its units to the fitter.
class TFakePart : public IIOUnit, public IHWConfigPart {
public:
    TFakePart(uint32_t ID, const UnicodeString& Name, uint32_t Distance = 0)
        : FID(ID), FName(Name), FDistance(Distance) {}
    virtual ~TFakePart() = default;
    uint32_t GetUnitBlockID() override { return FID; }
    uint32_t GetPartNumber() override { return 0; }
    uint32_t GetPartMode() override { return 0; }
    bool IsInitialising() override { return false; }
    int32_t GetConst(std::u16string_view, Bo_ns::IVAQClass*, int32_t Default, uint32_t) override { return Default; }
    UnicodeString GetName() override { return FName; }
    uint32_t GetHWNumber() override { return 0; }
    void* GetHWInfoDB() override { return GetHWInfoDBPtr(); }
    uint32_t GetHWConfigValueA() override { return FDistance; }
    uint32_t GetHWConfigValueB() override { return 0; }
    uint32_t GetBlockID() override { return FID; }
    UnicodeString GetInterfaceText() override { return {}; }

private:
    uint32_t FID;
    UnicodeString FName;
    uint32_t FDistance;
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
        Bo_ns::GetClassBroker()->Register(&THWFitter::ClassID, &CreateHWRecord<THWFitter>, "Hwinfo_ns::THWFitter");
    }
    void TearDown() override {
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
    TFakePart* Part(uint32_t ID, const UnicodeString& Name, uint32_t Distance = 0) {
        Parts.push_back(std::make_unique<TFakePart>(ID, Name, Distance));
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
};

} // namespace fittertest
