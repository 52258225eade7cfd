// Test support of the key face tests: a project key of a real unit whose key type has a "VAQ_HW_KEYTYPE" record
// (hardware imported from XML), the key's font and label, and a key carrier of no unit.
#pragma once

#include "VAQData/VAQDataInit.h"
#include "VAQPXData/IO/IOUnit.h"
#include "VAQPXData/Project/tests/Keys/KeysTestSupport.h"

#include <memory>
#include <vector>

namespace keyfacetest {

// Key types 40 ("Flags"), 41 (spelled "FLags") and 42 (no record) on the keys 1 to 3 of part 7101; the key's
// function class with a label and a font reference; the project's font class.
inline const char* const FaceClasses =
    "<HARDWARE><INFO Version=\"0x0A010000\"/><DEFINES>"
    "<DEFINE type=\"PartType\" Name=\"FaceKeys\" Value=\"7101\"/>"
    "<DEFINE type=\"UnitClassType\" Name=\"FaceClass\" Value=\"1\"/>"
    "<DEFINE type=\"PanelKeyType\" Name=\"Wide\" Value=\"40\"/>"
    "<DEFINE type=\"PanelKeyType\" Name=\"WideToo\" Value=\"41\"/>"
    "<DEFINE type=\"PanelKeyType\" Name=\"Bare\" Value=\"42\"/>"
    "<DEFINE type=\"KeyTypes\" Name=\"KT_WIDE\" Value=\"40\"/>"
    "<DEFINE type=\"KeyTypes\" Name=\"KT_WIDE_TOO\" Value=\"41\"/>"
    "</DEFINES>"
    "<XMLCLASS classname=\"KT_WIDE\"><SUBBLOCK ID=\"0\" name=\"KeyType\">"
    "<PROPERTY name=\"PKWidth\" type=\"INT\" Value=\"190\"/><PROPERTY name=\"PKHeight\" type=\"INT\" Value=\"100\"/>"
    "<PROPERTY name=\"PKInnerWidth\" type=\"INT\" Value=\"161\"/>"
    "<PROPERTY name=\"PKInnerHeight\" type=\"INT\" Value=\"80\"/>"
    "<PROPERTY name=\"Flags\" type=\"UINT\" Value=\"4\"/></SUBBLOCK></XMLCLASS>"
    "<XMLCLASS classname=\"KT_WIDE_TOO\"><SUBBLOCK ID=\"0\" name=\"KeyType\">"
    "<PROPERTY name=\"PKWidth\" type=\"INT\" Value=\"190\"/><PROPERTY name=\"PKHeight\" type=\"INT\" Value=\"100\"/>"
    "<PROPERTY name=\"PKInnerWidth\" type=\"INT\" Value=\"161\"/>"
    "<PROPERTY name=\"PKInnerHeight\" type=\"INT\" Value=\"80\"/>"
    "<PROPERTY name=\"FLags\" type=\"UINT\" Value=\"4\"/></SUBBLOCK></XMLCLASS>"
    "<PARTLIST>"
    "<PART typeid=\"7101\" name=\"Face Keys\" class=\"1\"><PARTMODE ID=\"0\" NAME=\"F\" ACTIVEFCTBLOCKS=\"0\"/>"
    "<FUNCTIONBLOCK ID=\"0\" NAME=\"Keys\">"
    "<KEY ID=\"1\" type=\"40\"/><KEY ID=\"2\" type=\"41\"/><KEY ID=\"3\" type=\"42\"/>"
    "</FUNCTIONBLOCK></PART>"
    "</PARTLIST>"
    "<XMLCLASS classname=\"KeyFunction.NoFct\"><SUBBLOCK ID=\"1\" name=\"Values\">"
    "<PROPERTY name=\"FunctionID\" type=\"UINT\" Value=\"0\"/>"
    "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/>"
    "<PROPERTY name=\"FontOptions\" type=\"PX5_FONT\" Value=\"0\"/>"
    "</SUBBLOCK></XMLCLASS>"
    "<XMLCLASS classname=\"CLASS_PX5_FONT\"><SUBBLOCK ID=\"1\" name=\"Font\">"
    "<PROPERTY name=\"Points\" type=\"UINT\" Value=\"10\"/><PROPERTY name=\"Flags\" type=\"UINT\" Value=\"1\"/>"
    "<PROPERTY name=\"Intention\" type=\"UINT\" Value=\"0\"/></SUBBLOCK>"
    "<SUBBLOCK ID=\"2\" name=\"__fontoptions\"><PROPERTY name=\"fontbold\" type=\"UINT\" Value=\"0\"/>"
    "<PROPERTY name=\"fontitalic\" type=\"UINT\" Value=\"0\"/></SUBBLOCK></XMLCLASS>"
    "</HARDWARE>";

class TKeyFaceTest : public keystest::KeysTest {
protected:
    void SetUp() override {
        // The data core first: the project classes the device tests register join its class broker.
        Bo_ns::InitVAQData();
        KeysTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Hardware->Import({{"master.xml", FaceClasses}}));
        Root->UpdateGlobalIDProviders();
        Unit = AddUnit(5, 0, 2);
        Unit->PartType = 7101;
    }
    void TearDown() override {
        RemoveUnits();
        Unit.reset();
        Units.clear();
        KeysTest::TearDown();
    }
    // A key module of part 7101 as the program makes it, with its own key carrier; entered in the device's unit
    // list, which does not own it.
    Pxd_ns::TIOUnit* RealUnit(uint32_t ID) {
        Units.push_back(std::make_unique<Pxd_ns::TIOUnit>(Device->GetIOUnits()));
        Pxd_ns::TIOUnit* Made = Units.back().get();
        Device->GetIOUnits()->InsertElem(Bo_ns::InvalidIndex, Made, false);
        Made->SetID(ID, Bo_ns::sidQuiet);
        Made->SetTypeIDRaw(7101);
        Made->SetModeBitsRaw(1);
        Made->SetMixerIDRaw(0);
        Made->SetPropData(u"PFADER", Bo_ns::TVAQPropertyData(Pxd_ns::TIOUnit::NoPFader));
        return Made;
    }
    // The test's unit double with its key side (keys made by number).
    std::unique_ptr<keystest::TKeyUnit> Unit;
    std::vector<std::unique_ptr<Pxd_ns::TIOUnit>> Units;
};

} // namespace keyfacetest
