// Tests of the resource-file types as the program's own hardware definitions give them: the project's global id
// provider makes the file types with their classes, so that detection, limits and the entries' classes follow them.
#include "HWDB/DataSet/HWRecordClasses.h"
#include "Platform/Streams.h"
#include "TestSupport/HWDBFixture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Global/PXFileRessourceInfo.h"
#include "VAQPXData/Ids/GlobalIDProvider.h"
#include "VAQPXData/Project/PXClassCreators.h"
#include "VAQPXData/Project/PXHWDBPort.h"
#include "VAQUtil/VAQChecksum.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#ifndef VAQ_HWDB_SAMPLE_DIR
#error "VAQ_HWDB_SAMPLE_DIR must name the folder of the program's hardware definitions"
#endif

namespace resfiletypedefinitiontests {

namespace {

using namespace pxtest;

std::vector<uint8_t> DefinedPng(uint32_t Width, uint32_t Height) {
    std::vector<uint8_t> Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t Value : {Width, Height})
        for (int Shift = 24; Shift >= 0; Shift -= 8)
            Bytes.push_back(static_cast<uint8_t>(Value >> Shift));
    Bytes.insert(Bytes.end(), {8, 6, 0, 0, 0, 0x11, 0x22, 0x33, 0x44});
    return Bytes;
}

struct TDefinedBytes : Platform::TMemoryStream {
    explicit TDefinedBytes(const std::vector<uint8_t>& Bytes) {
        Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        SetPosition(0);
    }
};

class ResFileTypeDefinitions : public PXTest {
protected:
    void SetUp() override {
        PXTest::SetUp();
        GetClassBroker()->Unregister(&ClassID_TPXObject);
        RegisterProjectClasses();
        Hwinfo_ns::RegisterHWInfoTypes();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->ImportUnchangedFolder(VAQ_HWDB_SAMPLE_DIR));
        SetHWDBPort(GetProcessHWDBPort());
        // The program's start gives every XML-defined object its part.
        PreviousFactory = SetXMLDefinedFactory(&MakeVAQXMLDefined);
        Root = std::make_unique<TTestProject>();
        Global = std::make_unique<TGlobalIDProvider>(Root.get());
        Manager = std::make_unique<TPXFileManager>(Root.get(), 7);
    }
    void TearDown() override {
        Manager.reset();
        Global.reset();
        Root.reset();
        SetXMLDefinedFactory(PreviousFactory);
        SetHWDBPort(&HWDB);
        Hardware.reset();
        UnregisterProjectClasses();
        if (!GetClassBroker()->IsRegistered(&ClassID_TPXObject))
            GetClassBroker()->Register(&ClassID_TPXObject, &TPXObject::Create, TPXObject::ClassName);
        PXTest::TearDown();
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TPXXMLDefinedFactory PreviousFactory = nullptr;
    std::unique_ptr<TTestProject> Root;
    std::unique_ptr<TGlobalIDProvider> Global;
    std::unique_ptr<TPXFileManager> Manager;
};

TEST_F(ResFileTypeDefinitions, TheDefinedPngTypeIsDetectedWithItsExtensionAndLimits) {
    TDefinedBytes Picture(DefinedPng(1920, 1080));
    Picture.SetPosition(5);
    EXPECT_EQ(Manager->DetectFileType(&Picture), 1u);
    EXPECT_EQ(Picture.Position(), 5);
    EXPECT_EQ(Manager->CheckStream(&Picture, 1), 1);
    TDefinedBytes Wide(DefinedPng(1921, 8));
    EXPECT_EQ(Manager->CheckStream(&Wide, Manager->DetectFileType(&Wide)), -995);
    TDefinedBytes High(DefinedPng(8, 1081));
    EXPECT_EQ(Manager->CheckStream(&High, 1), -995);
    TDefinedBytes Other(std::vector<uint8_t>(32, 'x'));
    EXPECT_EQ(Manager->DetectFileType(&Other), 0u);
    EXPECT_EQ(Manager->GetFileExtension(1), u".png");
}

TEST_F(ResFileTypeDefinitions, AnAddedPictureTakesTheDefinedPngClassWithItsValues) {
    const std::vector<uint8_t> Bytes = DefinedPng(16, 16);
    TDefinedBytes Picture(Bytes);
    IPXFileRessourceInfo* Entry = nullptr;
    ASSERT_TRUE(Manager->AddFileFromStream(&Picture, u"logo", Entry, std::nullopt)) << Manager->GetLastRefusal();
    auto* Object = dynamic_cast<TPXFileRessourceInfo*>(Entry);
    ASSERT_NE(Object, nullptr);
    EXPECT_EQ(Object->GetXMLClassLabel(), u"FILEITEM_TYPE.PNG");
    EXPECT_EQ(Entry->GetFileType(), 1u);
    EXPECT_EQ(Entry->GetHash(), Vaqutil_ns::Crc32Buffer(Bytes.data(), Bytes.size()));
    EXPECT_EQ(Entry->GetFileLabel(), u"logo");
}

} // namespace

} // namespace resfiletypedefinitiontests
