// The setting of the keys' tests: a console of the project with three mixers, the key and virtual-keys classes of a
// small hardware definition, the virtual-keys limit, and doubles of a TFT control and view (TFT comes later).
#pragma once

#include "VAQPXData/Project/tests/Devices/DeviceTestSupport.h"

#include "VAQData/Edit/UndoManager.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Keys/Key.h"
#include "VAQPXData/Keys/KeyCarrierCollector.h"
#include "VAQPXData/Keys/VirtualKeysCarrier.h"
#include "VAQPXData/Mixer/VirtualMixer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace keystest {

using namespace devicetest;

inline constexpr uint32_t FaderKeysPart = 7001;

// The key's function class with a function id, a label and a font, the virtual-keys carrier's class with a value
// that never travels, and the lists the mixers declare their properties with; the hardware key types 5 and 20 with
// their default colour and font; a fader unit with three keys (one with the flag bit 0) and the two units of hardware
// number 8807 and 8607 with one key each.
inline const char* const KeyClasses =
    "<HARDWARE><INFO Version=\"0x0A000000\"/><DEFINES>"
    "<DEFINE type=\"ALL_LUMI_LEVELS\" Name=\"Dark\" Value=\"0\"/>"
    "<DEFINE type=\"DIM_LUMI_LEVELS\" Name=\"Low\" Value=\"0\"/>"
    "<DEFINE type=\"DIM_START_TIMES\" Name=\"Soon\" Value=\"0\"/>"
    "<DEFINE type=\"DIM_LEVEL_TIMES\" Name=\"Fast\" Value=\"0\"/>"
    "<DEFINE type=\"MXTIMER_MODES\" Name=\"Up\" Value=\"0\"/>"
    "<DEFINE type=\"PartType\" Name=\"FaderKeys\" Value=\"7001\"/>"
    "<DEFINE type=\"PartType\" Name=\"Tft8807\" Value=\"8807\"/>"
    "<DEFINE type=\"PartType\" Name=\"Tft8607\" Value=\"8607\"/>"
    "<DEFINE type=\"UnitClassType\" Name=\"FaderClass\" Value=\"1\"/>"
    "<DEFINE type=\"PanelKeyType\" Name=\"Lcd\" Value=\"5\"/>"
    "<DEFINE type=\"PanelKeyType\" Name=\"Small\" Value=\"9\"/>"
    "<DEFINE type=\"PanelKeyType\" Name=\"Key8807\" Value=\"20\"/>"
    "<DEFINE type=\"PanelKeyType\" Name=\"Key8607\" Value=\"29\"/>"
    "<DEFINE type=\"KeyTypes\" Name=\"KT_LCD\" Value=\"5\"/>"
    "<DEFINE type=\"KeyTypes\" Name=\"KT_8807\" Value=\"20\"/>"
    "</DEFINES>"
    "<XMLCLASS classname=\"KT_LCD\"><SUBBLOCK ID=\"0\" name=\"KeyType\">"
    "<PROPERTY name=\"DefaultOnColor\" type=\"UINT\" Value=\"6\"/>"
    "<PROPERTY name=\"DefaultFont\" type=\"UINT\" Value=\"3\"/>"
    "</SUBBLOCK></XMLCLASS>"
    "<XMLCLASS classname=\"KT_8807\"><SUBBLOCK ID=\"0\" name=\"KeyType\">"
    "<PROPERTY name=\"DefaultOnColor\" type=\"UINT\" Value=\"9\"/>"
    "</SUBBLOCK></XMLCLASS>"
    "<PARTLIST>"
    "<PART typeid=\"7001\" name=\"Fader Keys\" class=\"1\"><PARTMODE ID=\"0\" NAME=\"F\" ACTIVEFCTBLOCKS=\"0\"/>"
    "<FUNCTIONBLOCK ID=\"0\" NAME=\"Keys\">"
    "<KEY ID=\"1\" type=\"5\" name=\"Sel 1\"/>"
    "<KEY ID=\"2\" type=\"20\" Flags=\"1\"/>"
    "<KEY ID=\"3\" type=\"9\" name=\"Aux\"/>"
    "</FUNCTIONBLOCK></PART>"
    "<PART typeid=\"8807\" name=\"TFT Keys\" class=\"1\"><PARTMODE ID=\"0\" NAME=\"T\" ACTIVEFCTBLOCKS=\"0\"/>"
    "<FUNCTIONBLOCK ID=\"0\" NAME=\"Keys\"><KEY ID=\"1\" type=\"20\" name=\"T1\"/></FUNCTIONBLOCK></PART>"
    "<PART typeid=\"8607\" name=\"TFT Keys Small\" class=\"1\"><PARTMODE ID=\"0\" NAME=\"T\" ACTIVEFCTBLOCKS=\"0\"/>"
    "<FUNCTIONBLOCK ID=\"0\" NAME=\"Keys\"><KEY ID=\"1\" type=\"29\" name=\"S1\"/></FUNCTIONBLOCK></PART>"
    "</PARTLIST>"
    "<XMLCLASS classname=\"KeyFunction.NoFct\"><SUBBLOCK ID=\"1\" name=\"Values\">"
    "<PROPERTY name=\"FunctionID\" type=\"UINT\" Value=\"0\"/>"
    "<PROPERTY name=\"Label\" type=\"PX5_OBJECT_LABEL\" Value=\"\"/>"
    "<PROPERTY name=\"AuthGroups\" type=\"UINT\" Value=\"0\"/>"
    "<PROPERTY name=\"FontOptions\" type=\"UINT\" Value=\"0\"/>"
    "</SUBBLOCK></XMLCLASS>"
    "<XMLCLASS classname=\"TVirtualKeysCarrier\"><SUBBLOCK ID=\"1\" name=\"Values\">"
    "<PROPERTY name=\"CarrierExtra\" type=\"UINT\" Value=\"7\"/></SUBBLOCK></XMLCLASS>"
    "</HARDWARE>";

// A TFT control: a project object with keys directly below it, its carrier and its assistant link as set here.
class TTestControl : public TPXObject, public ITFTControl {
public:
    explicit TTestControl(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {}
    uint16_t GetElemType() override { return static_cast<uint16_t>(0); }
    IKeyCarrier* GetControlKeyCarrier() override { return Carrier; }
    int32_t GetLinkedViewIntention() override { return Intention; }
    IKeyCarrier* Carrier = nullptr;
    int32_t Intention = -1;
};

// A key carrier that adds an offset to its keys' numbers (what a TFT control's carrier does).
class TOffsetCarrier : public IKeyCarrier {
public:
    uint32_t GetKeyCount() override { return 0; }
    int32_t GetKeyAddressOffset() override { return Offset; }
    ILogicProviderID* GetKeysProviderID() override { return nullptr; }
    int32_t Offset = 16;
};

// A TFT view: a collector over its own list of controls, with its label and "ViewTypeIntention".
class TTestView : public TKeyCarrierCollector, public ITFTView {
public:
    TTestView(IBlockObject* Parent, IBOBaseVector* Controls, bool Intention)
        : TKeyCarrierCollector(Parent, Controls, 0) {
        TVAQPropertyInfoTypesEx Props[] = {PropHeld(u"ViewTypeIntention", ttypBool)};
        AddProperties(Props);
        SetPropValue(u"ViewTypeIntention", Intention);
    }
};

// The side of a unit that carries its keys: the carrier with its key list (the unit key carrier comes later).
class TUnitSideCarrier : public TPXObject, public IKeyCarrier, public IKeyCarrierImpl {
public:
    TUnitSideCarrier(IBlockObject* Parent, IIOUnit* Unit)
        : TPXObject(Parent, 18, false, 0), Keys(FindPXClassID("TKey"), this, 2, u"Key", 0x80), Unit(Unit) {}
    uint32_t GetKeyCount() override { return Keys.Size(); }
    int32_t GetKeyAddressOffset() override { return 100; }
    uint32_t GetKeyConfigLockState(uint32_t Number) override { return Number == LockedKey ? 2 : 0; }
    IKeyCarrier* AsKeyCarrier() override { return this; }
    IIOUnit* GetIOUnit() override { return Unit; }
    TKey* AddKey(uint32_t ID) {
        auto* Made = dynamic_cast<TKey*>(Keys.Add(InvalidIndex));
        if (Made != nullptr)
            Made->SetID(ID, sidQuiet);
        return Made;
    }
    TPXObjectVec Keys;
    IIOUnit* Unit;
    uint32_t LockedKey = 0;
};

// A unit of the device with its key side, the unit it names as its default unit, its TFT group and its sub-units.
class TKeyUnit : public TTestUnit {
public:
    TKeyUnit(IBlockObject* Parent, uint32_t ID, uint32_t DefaultUnit, uint32_t Type) : TTestUnit(Parent) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"DefaultUnitID", this->DefaultUnit, ttypUInt32),
                                           PropMember(u"TFTGroup", TFTGroup, ttypUInt32)};
        AddProperties(Props);
        this->DefaultUnit = DefaultUnit;
        CarrierType = Type;
        SetID(ID, sidQuiet);
        // The mode of function block 0, where the test parts keep their keys.
        PartMode = 1;
        Side = std::make_unique<TUnitSideCarrier>(this, this);
        Carrier = Side.get();
    }
    // The unit kind (the type given) is what keys read; the device's carrier walk reads the carrier type.
    int32_t GetUnitKind() override { return static_cast<int32_t>(CarrierType); }
    IIOUnit* GetSubUnit(uint32_t Number) override {
        const auto Found = SubUnits.find(Number);
        return Found != SubUnits.end() ? Found->second : nullptr;
    }
    uint32_t DefaultUnit = 0;
    uint32_t TFTGroup = 0;
    std::map<uint32_t, IIOUnit*> SubUnits;
    std::unique_ptr<TUnitSideCarrier> Side;
};

class KeysTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Table.Values[u"RESOURCE.MAX_VIRTUAL_KEYS"] = 4;
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", KeyClasses}}));
        SetHWDBPort(GetProcessHWDBPort());
        // The project's items of the database's value lists (the hardware key types among them), with the
        // properties of their classes as the program gives them.
        PreviousFactory = SetXMLDefinedFactory(&MakeVAQXMLDefined);
        Root->UpdateGlobalIDProviders();
        Device = AddDevice();
        for (int Index = 0; Index < 3; ++Index)
            ASSERT_NE(Device->AddVirtualMixer(), nullptr);
        Undo = Root->GetProjectUndoManager();
        ASSERT_NE(Undo, nullptr);
    }
    void TearDown() override {
        Root.reset();
        SetXMLDefinedFactory(PreviousFactory);
        SetHWDBPort(&HWDB);
        Hardware.reset();
        DeviceTest::TearDown();
    }
    TVirtualMixer* Mixer(uint8_t Number) { return dynamic_cast<TVirtualMixer*>(Device->GetVirtualMixer(Number)); }
    TPXObjectVec* VirtualKeys() { return Device->GetVirtualKeys(); }
    // A unit entered in the device's unit list; the list does not own it.
    std::unique_ptr<TKeyUnit> AddUnit(uint32_t ID, uint32_t DefaultUnit, uint32_t Type) {
        auto Made = std::make_unique<TKeyUnit>(Device->GetIOUnits(), ID, DefaultUnit, Type);
        Device->GetIOUnits()->InsertElem(InvalidIndex, Made.get(), false);
        return Made;
    }
    // Takes the units out of the device's list again.
    void RemoveUnits() {
        while (Device->GetIOUnits()->Size() > 0)
            Device->GetIOUnits()->Remove(0u);
    }
    // A carrier appended to the device's list with the ID and the mixer, with its key when asked for.
    TVirtualKeysCarrier* AddCarrier(uint32_t ID, uint8_t MixerNumber, bool WithKey = true) {
        auto* Made = dynamic_cast<TVirtualKeysCarrier*>(VirtualKeys()->Add(InvalidIndex));
        if (Made == nullptr)
            return nullptr;
        Made->SetID(ID, sidQuiet);
        EXPECT_TRUE(Made->SetMixerID(MixerNumber) || MixerNumber == Made->GetMixerID());
        if (WithKey) {
            EXPECT_NE(Made->InsertVKey(), nullptr);
        }
        return Made;
    }
    static TKey* KeyOf(TVirtualKeysCarrier* Carrier) {
        IKey* Key = Carrier != nullptr ? Carrier->GetKeyByID(1) : nullptr;
        return Key != nullptr ? dynamic_cast<TKey*>(Key) : nullptr;
    }
    // The number of saved objects of the edit step run by the action.
    template <class F>
    uint32_t SavedBy(IBlockObject* Object, F&& Action) {
        Undo->BeginEdit();
        Action();
        const uint32_t Saved = Undo->CountSavedInCurrent(Object);
        Undo->EndEdit(u"Keys");
        return Saved;
    }

    std::unique_ptr<vaqtest::THWDBSandbox> Hardware;
    TPXXMLDefinedFactory PreviousFactory = nullptr;
    TBaseDevice* Device = nullptr;
    IUndoManager* Undo = nullptr;
};

} // namespace keystest
