// The setting of the console wizard's tests: a wizard console built from the wizard's test definitions (core,
// desk, central module, fader modules and power supply), the device whose unit insert can fail or throw, and the
// wizard data and helper made from the project.
#pragma once

#include "VAQPXData/Project/tests/Devices/ConsoleNetTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/PXTestDoubles.h"
#include "VAQData/Core/UniqueNames.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/TFTIntf.h"
#include "VAQPXData/Mixer/VirtualMixer.h"
#include "VAQPXData/Wizard/WizardData.h"
#include "VAQPXData/Wizard/WizardsConfigHelper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace wizardconsoletests {

using namespace consnettest;

constexpr uint32_t CoreType = 7401;
constexpr uint32_t BigCoreType = 7402;
constexpr uint32_t Desk4Type = 7410;
constexpr uint32_t Desk10Type = 7411;
constexpr uint32_t Desk16Type = 7412;
constexpr uint32_t CentralType = 7420;
constexpr uint32_t FaderType = 7430;
constexpr uint32_t EmptyFaderType = 7431;
constexpr uint32_t PowerType = 7440;
constexpr uint32_t MultiIOType = 7460;
constexpr uint32_t InterlinkType = 7461;

inline std::string ReadFixture(const char* Name) {
    std::ifstream File(std::string(VAQ_WIZARD_TEST_DATA) + "/" + Name);
    std::stringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

// A device whose unit insert is the program's (or fails, or throws, when told).
class TWizardDevice : public TBaseDevice {
public:
    using TBaseDevice::TBaseDevice;
    IIOUnit* CreateIOUnit(uint32_t PartType, uint16_t Number, uint16_t OwnerID, bool AsComponent,
                          uint16_t BlockID) override {
        if (Throw)
            throw Platform::Exception(u"no unit");
        if (Fail)
            return nullptr;
        return TBaseDevice::CreateIOUnit(PartType, Number, OwnerID, AsComponent, BlockID);
    }
    bool Throw = false;
    bool Fail = false;
};

// An output-function condition and a logic function of the device, found by their names.
class TTestCondition : public TPXObject, public IOFCondition {
public:
    explicit TTestCondition(IBlockObject* Parent) : TPXObject(Parent, 0, false, bofNoAutoAdd) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"Condition", Condition, ttypUInt32),
                                           PropMember(u"Source1", Source, ttypUInt32)};
        AddProperties(Props);
    }
    uint32_t Condition = 0;
    uint32_t Source = 0;
};
class TTestLogicFct : public TPXObject, public ILogicFct {
public:
    explicit TTestLogicFct(IBlockObject* Parent) : TPXObject(Parent, 0, false, bofNoAutoAdd) {}
    IPXObject* AsPXObject() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
    IBVBaseVector* GetSources() override { return nullptr; }
    bool SetSource(uint32_t Index, uint32_t Address) override {
        if (Index >= 4)
            return false;
        Sources[Index] = Address;
        return true;
    }
    uint32_t Sources[4] = {};
};

// Keeps the texts of the messages shown.
class TWizardMessages : public TDeviceMessageHost {
public:
    int ShowModal(Vaqinfo_ns::TVAQMsgForm& Form) override {
        Texts.push_back(Form.LabelText());
        return TDeviceMessageHost::ShowModal(Form);
    }
    std::vector<UnicodeString> Texts;
};

class WizardConsole : public ConsoleNetTest {
protected:
    void SetUp() override {
        ConsoleNetTest::SetUp();
        Vaqinfo_ns::SetMsgFormHost(&Messages);
        // The core's input logics take logic ids of the device.
        Table.Values[u"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE"] = 4000;
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import({{"master.xml", ReadFixture("wizard_master.xml")},
                                      {"wizard_console.xml", ReadFixture("wizard_console.xml")}}));
        SetHWDBPort(GetProcessHWDBPort());
        TPXObjectVec* List = ListOf(13);
        Wizard = new TWizardDevice(List);
        List->InsertElem(InvalidIndex, Wizard, false);
        Wizard->SetID(64, sidNotify);
        Root->GetAllDevices()->InsertElem(InvalidIndex, Wizard, false);
        Device = Wizard;
        ASSERT_EQ(Device->SetPropData(u"WizMode", TVAQPropertyData(uint8_t{1})), prTaken);
        // Each test sees the first miss of a constant logged, whatever ran before it in the process.
        TWizardData::ForgetLoggedMissingConstants();
    }
    void TearDown() override {
        for (TBlockObject* Object : Named)
            TUniqueNameRegistry::Instance().Unregister(Object);
        TWizardsConfigHelper::SetInstalledVersionReader(nullptr);
        Helper.reset();
        Data.reset();
        Vaqinfo_ns::SetMsgFormHost(&Host);
        ConsoleNetTest::TearDown();
    }
    // Core 1, desk 3, central module 4 at core port 10, the fader modules 5 and 6 at ports 11 and 12, power 7 at
    // port 30.
    void BuildConsole(uint32_t FaderModules, uint32_t DeskType = Desk16Type, uint32_t ModuleType = FaderType) {
        if (Device->GetVirtualMixerCount() == 0) {
            ASSERT_NE(Device->AddVirtualMixer(), nullptr);
        }
        Core = Add(CoreType, 1);
        Desk = Add(DeskType, 3);
        Central = Add(CentralType, 4);
        ASSERT_TRUE(Core && Desk && Central);
        ASSERT_TRUE(Central->ConnectPort(1, Core, 10, false));
        for (uint32_t Index = 0; Index < FaderModules; ++Index) {
            TIOUnit* Module = Add(ModuleType, 5 + Index);
            ASSERT_TRUE(Module->ConnectPort(1, Core, static_cast<uint16_t>(11 + Index), false));
        }
        TIOUnit* Power = Add(PowerType, 7);
        ASSERT_TRUE(Power->ConnectPort(1, Core, 30, false));
    }
    // The wizard data and helper of the device, filled from the project.
    void StartWizard() {
        Data.reset(new TWizardData(Device));
        Data->Reset();
        Helper.reset(CreateWizardsConfigHelper(Data.get(), Device));
        ASSERT_NE(Helper, nullptr);
        EXPECT_EQ(Helper->InitWizardGlobalConfig(), 1);
    }
    uint32_t Prop(const char16_t* Name) { return Data->GetPropValue<uint32_t>(Name); }
    UnicodeString Text(const char16_t* Name) {
        TVAQPropertyData Value;
        return Data->GetPropData(Name, Value) ? Value.AsString() : UnicodeString(u"<none>");
    }
    static UnicodeString LabelOf(IIOUnit* Unit) {
        TVAQPropertyData Value;
        return Unit->GetUnitPXObject()->AsPropertyManager()->GetPropData(u"Label", Value) ? Value.AsString()
                                                                                          : UnicodeString();
    }
    uint32_t TypeOfUnit(uint32_t ID) {
        IIOUnit* Unit = Device->GetIOUnit(ID);
        return Unit != nullptr ? Unit->GetPartNumber() : 0;
    }
    std::vector<uint8_t> DeviceBytes() { return pxtest::BytesOf(*static_cast<IPXObject*>(Device)); }
    // The program's virtual mixer instead of the console tests' double (before the console is built).
    void UseProgramMixer() {
        GetClassBroker()->Unregister(FindPXClassID("TVirtualMixer"));
        GetClassBroker()->Register(FindPXClassID("TVirtualMixer"), &TVirtualMixer::Create, TVirtualMixer::ClassName);
    }
    // Registers the object under the device's full unique name, a full stop and the name.
    // The names go again when the test ends (the registry outlives the objects).
    void NameObject(const char16_t* Name, TBlockObject* Object) {
        TUniqueNameRegistry::Instance().Register(Device->GetFullUniqueName(nullptr, nullptr) + u"." + Name, Object);
        Named.push_back(Object);
    }
    IAudio* Audio() { return Device->GetDeviceAudio(); }
    template <class T>
    static T* Element(IBOBaseVector* List, uint32_t Index) {
        IBlockObject* Object = List != nullptr ? List->GetByIndex(Index) : nullptr;
        return Object != nullptr ? dynamic_cast<T*>(Object) : nullptr;
    }
    IFaderCh* FaderCh(uint32_t Index) { return Element<IFaderCh>(Audio()->GetFaderChs(), Index); }
    IFader* Fader(uint32_t Index) { return Element<IFader>(Audio()->GetFaders(), Index); }
    static uint32_t SourceOf(IFaderCh* Channel) {
        IAudioID* Source = Channel != nullptr ? Channel->GetFaderChSource() : nullptr;
        return Source != nullptr ? Source->GetAudioIDValue() : 0;
    }

    struct TDataDeleter {
        void operator()(TWizardData* D) const { D->Release(); }
    };
    struct THelperDeleter {
        void operator()(TWizardsConfigHelper* H) const { H->Release(); }
    };
    TWizardDevice* Wizard = nullptr;
    TIOUnit* Core = nullptr;
    TIOUnit* Desk = nullptr;
    TIOUnit* Central = nullptr;
    std::unique_ptr<TWizardData, TDataDeleter> Data;
    std::unique_ptr<TWizardsConfigHelper, THelperDeleter> Helper;
    TWizardMessages Messages;
    std::vector<TBlockObject*> Named;
};

} // namespace wizardconsoletests
