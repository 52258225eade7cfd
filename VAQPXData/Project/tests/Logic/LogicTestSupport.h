// The setting of the logic tests: a project root with the project classes, console devices in its device list (each
// makes its logic container), logic functions and level detectors added to a container, and stream helpers.
#pragma once

#include "VAQPXData/Project/tests/PXRootTestSupport.h"

#include "Platform/Threads.h"
#include "Shared/Services/VAQAppBase.h"
#include "TestSupport/HWDBFixture.h"
#include "VAQData/Filters/Binary32Filter.h"
#include "VAQData/Filters/JSON/JSONFilter.h"
#include "VAQData/Filters/XML/XMLFilter.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Logic/LevelDetect.h"
#include "VAQPXData/Logic/Logic.h"
#include "VAQPXData/Logic/LogicFct.h"
#include "VAQPXData/Logic/ScriptLUA.h"
#include "VAQPXData/Project/PXHWDBPort.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace logictest {

using namespace pxtest;

// An application object whose service mode is set by the test (it writes no lock file).
class TModeApp : public Vaqapp::TVAQAppBase {
public:
    TModeApp() : TVAQAppBase(0) {}
    uint32_t GetVAQMode() override { return Mode; }
    uint32_t Mode = 0;
};

// The object's image written with the version record (its file version as the stream's data version).
template <class TFilter>
std::vector<uint8_t> WriteWithVersion(Bo_ns::IBlockObject& Object, uint32_t FileVersion) {
    InitProjectFileVersion();
    Bo_ns::TBlockFilterVersion Version = Bo_ns::ProjectFileVersion;
    Version.CurrentFileVersion.SetValue(FileVersion);
    Platform::TMemoryStream Stream;
    {
        TFilter Filter(&Stream, Bo_ns::bffNoJobs | Bo_ns::bffKeepWriteTime, &Version);
        Filter.GetWriteTime().SetValue(0x5F000000);
        EXPECT_LT(Filter.Write(u"TST", &Object), Bo_ns::bfrFirstError);
    }
    return formattest::BytesOf(Stream);
}

inline TLogic& LogicOf(TBaseDevice& Device) {
    auto* Logic = dynamic_cast<TLogic*>(Device.GetLogic());
    if (Logic == nullptr)
        throw std::runtime_error("the console has no logic container");
    return *Logic;
}
inline TLogicFct& AddFunction(TLogic& Logic) {
    auto* Made = dynamic_cast<TLogicFct*>(Logic.GetLogicFcts()->Add(InvalidIndex));
    if (Made == nullptr)
        throw std::runtime_error("no logic function made");
    return *Made;
}
inline TLevelDetect& AddDetector(TLogic& Logic) {
    auto* Made = dynamic_cast<TLevelDetect*>(Logic.GetLevelDetects()->Add(InvalidIndex));
    if (Made == nullptr)
        throw std::runtime_error("no level detector made");
    return *Made;
}
// The registered provider of the device's logic space at the address, or null.
inline ILogicProviderID* RegisteredAt(TBaseDevice& Device, uint16_t Address) {
    return Device.GetLogicProviderIDs()->GetLPIDByAddr(Address);
}
// The UTF-16 text of an XML image.
inline std::u16string XMLTextOf(const std::vector<uint8_t>& Bytes) {
    return std::u16string(reinterpret_cast<const char16_t*>(Bytes.data()), Bytes.size() / 2);
}

// The read's code; a throw out of the reader counts as a failure of the test.
template <class TFilter>
int16_t ReadCaught(Bo_ns::IBlockObject& Object, const std::vector<uint8_t>& Bytes) {
    try {
        return ReadObject<TFilter>(Object, Bytes);
    } catch (const std::exception& Error) {
        ADD_FAILURE() << "the read threw: " << Error.what();
        return -1;
    }
}
// Reads every Step-th cut of the object's image into the target, then the whole image, which must read.
template <class TFilter>
void CutEverywhere(Bo_ns::IBlockObject& From, Bo_ns::IBlockObject& Target, size_t Step) {
    const std::vector<uint8_t> Image = WriteObject<TFilter>(From);
    for (size_t Length = 0; Length < Image.size(); Length += Step)
        ReadCaught<TFilter>(Target, std::vector<uint8_t>(Image.begin(), Image.begin() + Length));
    EXPECT_LT(ReadCaught<TFilter>(Target, Image), Bo_ns::bfrFirstError);
}

class LogicTest : public PXRootTest {
protected:
    void SetUp() override {
        PXRootTest::SetUp();
        Platform::SetMainThread();
        // The size of a device's logic space, as the built-in constants give it.
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        Root = std::make_unique<TPXProject>(nullptr, 2, nullptr);
    }
    void TearDown() override {
        Root.reset();
        PXRootTest::TearDown();
    }

    // A device in the project's list with the block id (13: consoles, 8: another kind), entered in
    // "AllDevices".
    TBaseDevice* AddDevice(uint32_t ListID = 13, uint32_t ID = 64) {
        TPXObjectVec* List = ListID == 8 ? Root->GetKHDevices() : Root->GetNetDevices();
        auto* Device = new TBaseDevice(List);
        List->InsertElem(InvalidIndex, Device, false);
        Device->SetID(ID, sidNotify);
        Root->GetAllDevices()->InsertElem(InvalidIndex, Device, false);
        return Device;
    }

    std::unique_ptr<TPXProject> Root;
};

} // namespace logictest
