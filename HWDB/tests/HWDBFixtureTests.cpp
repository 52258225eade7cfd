// The sandboxed database of the model tests: inline definitions become the active data set, an unclean import fails
// with its messages, and the earlier database, data folder and hooks come back afterwards.
#include "HWDBTestSupport.h"

#include "HWDB/Core/HWDefineInfo.h"

#include <cstdlib>
#include <string>

// This file's own names, apart from those of the other test files built with it.
namespace hwdbfixturetests {

namespace {

using namespace hwdbtest;

class HWDBSandboxTest : public THWDBTest {};

const vaqtest::THWDefinitions CleanSet = {
    {"master.xml", "<HARDWARE><INFO Version=\"0x08010000\"> Sandbox set </INFO>"
                   "<include>defs/more.xml</include></HARDWARE>"},
    {"defs/more.xml", "<defines><DEFINE type=\"PartType\" Name=\"Fader\" Value=\"20\"/></defines>"},
};

TEST_F(HWDBSandboxTest, InlineDefinitionsBecomeTheActiveDataSetAndEverythingComesBack) {
    IHWInfoDB* outer = GetHWInfoDBPtr();
    ASSERT_EQ(outer, db);
    const std::string outerFolder = std::getenv("VAQ_DATA_DIR");
    bool factoryCalled = false;
    SetHWXMLImporterFactory([&] {
        factoryCalled = true;
        return std::unique_ptr<IHWXMLImporter>();
    });
    const uint8_t image[] = {1, 2, 3};
    SetCompiledInHWImageForTesting(image, sizeof image);
    {
        vaqtest::THWDBSandbox inner;
        ASSERT_NE(inner.Database(), nullptr);
        EXPECT_NE(inner.Database(), db);
        EXPECT_EQ(GetHWInfoDBPtr(), inner.Database());
        EXPECT_EQ(std::getenv("VAQ_DATA_DIR"), inner.Folder());
        EXPECT_FALSE(GetHWXMLImporterFactory());
        ASSERT_TRUE(inner.Import(CleanSet));
        ASSERT_NE(inner.DataSet(), nullptr);
        EXPECT_EQ(GetHWInfoDBPtr()->GetActiveDataSet(), inner.DataSet());
        EXPECT_EQ(GetHWInfoDBPtr()->GetDefineByName(u"PARTTYPE.FADER").Value, 20);
        EXPECT_EQ(inner.DataSet()->GetRootInfo()->Comment.GetText(), u"Sandbox set");
    }
    EXPECT_EQ(GetHWInfoDBPtr(), outer);
    EXPECT_EQ(std::getenv("VAQ_DATA_DIR"), outerFolder);
    EXPECT_EQ(GetCompiledInHWImage().Data, image);
    ASSERT_TRUE(GetHWXMLImporterFactory());
    GetHWXMLImporterFactory()();
    EXPECT_TRUE(factoryCalled);
    // The outer database still finds its record classes and works.
    THWInfoRoot* set = AddSet(0x08020000);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(db->SelectDataSet(0x08020000));
}

TEST_F(HWDBSandboxTest, AnUncleanImportFailsWithItsStateAndMessages) {
    // No version record: the import stops; a set with a warning is not clean either.
    const ::testing::AssertionResult noVersion = hw->Import({{"master.xml", "<HARDWARE></HARDWARE>"}});
    EXPECT_FALSE(noVersion);
    EXPECT_NE(std::string(noVersion.message()).find("the import ended in state"), std::string::npos)
        << noVersion.message();

    const ::testing::AssertionResult warned =
        hw->Import({{"master.xml", "<HARDWARE><INFO Version=\"0x08030000\"/><NONSENSE/></HARDWARE>"}});
    EXPECT_FALSE(warned);
    EXPECT_NE(std::string(warned.message()).find("NONSENSE"), std::string::npos) << warned.message();

    const ::testing::AssertionResult missing = hw->ImportFolder(PathOf("nowhere/"));
    EXPECT_FALSE(missing);
}

} // namespace

} // namespace hwdbfixturetests
