// The setting of the device controller tests: a project of three devices (two with MADI and Interlink link units,
// one console with its logic), the project's global data with its device links, an application whose active project
// it is, and the constant "RESOURCE.MAX_CONTROL_LINKS".
#pragma once

#include "VAQPXData/Project/tests/Devices/DeviceLinkTestSupport.h"

#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Logic/Logic.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXLogic/Framework/tests/ECTestSupport.h"
#include "VAQPXLogic/Nodes/ControllerNodeClasses.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace devicestest {

using namespace devicelinktest;

// The link project with its global data and the list of all its devices (not owning them).
class TDevicesProject : public TLinkProject {
public:
    TDevicesProject() : AllDevices(nullptr, nullptr, 0, u"Devices", 0) {}
    IPXObject* GetGlobalData() override { return Global.get(); }
    Bo_ns::IBOBaseVector* GetAllDeviceList() override { return &AllDevices; }
    std::unique_ptr<TGlobalData> Global;
    TPXObjectVec AllDevices;
};

// The application with the active project.
class TProjectApp : public ectest::TAppDouble, public IVAQPXAppBase {
public:
    Vaqapp::IVAQApp* AsAppAPI() override { return this; }
    IPXAppProjectManager* GetProjManager() override { return nullptr; }
    IPXProject* GetActiveProject() override { return Project; }
    uint32_t GetProjectVersion() override { return 0; }
    Bo_ns::IItemRegister* GetActiveItemRegister() override { return nullptr; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return nullptr; }
    void* GetConfig() override { return nullptr; }
    void SetHWDBStartOption(uint32_t, bool) override {}
    IVAQEditorContainerProvider* GetEditorContainerProvider() override { return Provider; }
    IPXProject* Project = nullptr;
    // The editors' services a window of the test asks for; none by default.
    IVAQEditorContainerProvider* Provider = nullptr;
};

// The constants the project reads by name; 0 for the others.
class TConstants : public IConstantsTable {
public:
    int32_t Lookup(std::u16string_view Key, IPXObject*) override {
        auto Found = Values.find(std::u16string(Key));
        return Found != Values.end() ? Found->second : 0;
    }
    std::map<std::u16string, int32_t> Values;
};

class DevicesTest : public DeviceLinkTest {
protected:
    // The link test's setting, built over the project with global data.
    void SetUp() override {
        IOUnitAudioTest::SetUp();
        delete Device;
        Device = nullptr;
        Project.reset();
        Hardware.reset();
        Hardware = std::make_unique<vaqtest::THWDBSandbox>();
        ASSERT_TRUE(Hardware->Import(LinkDefinitions()));
        SetHWDBPort(GetProcessHWDBPort());
        Previous = GetConstantsTable();
        SetConstantsTable(&Constants);
        Px_ctrls::RegisterControllerNodeClasses();
        Platform::SetMainThread();
        auto Own = std::make_unique<TDevicesProject>();
        Proj = Own.get();
        Project = std::move(Own);
        auto* Near = new TLinkDevice(Proj, 1);
        Near->Name = u"Truck";
        Device = Near;
        Far = new TLinkDevice(Proj, 2);
        Far->Name = u"Studio";
        Proj->Devices = {{1, Near}, {2, Far}};
        Proj->Global = std::make_unique<TGlobalData>(Proj, 2);
        Console = new TBaseDevice(Proj);
        Console->SetID(3, 0);
        Console->GetNameValue().SetText(u"Desk");
        ConsoleLogicObject = std::make_unique<TLogic>(Console);
        // The console entered itself in the project's list when it was made.
        Proj->AllDevices.Remove(uint32_t(0));
        for (IBlockObject* Each :
             {static_cast<IBlockObject*>(Near), static_cast<IBlockObject*>(Far), static_cast<IBlockObject*>(Console)})
            Proj->AllDevices.InsertElem(Bo_ns::InvalidIndex, Each, false);
        MadiOut = AddLinkUnit(*Near, 10, LinkMadiType, 0);
        IlkOut = AddLinkUnit(*Near, 11, LinkInterlinkType, 0);
        MadiIn = AddLinkUnit(*Far, 20, LinkMadiType, 0);
        IlkIn = AddLinkUnit(*Far, 21, LinkInterlinkType, 0);
        App.Project = Proj;
    }
    void TearDown() override {
        while (Proj->AllDevices.Size() > 0)
            Proj->AllDevices.Remove(uint32_t(0));
        Prepared.clear();
        ConsoleLogicObject.reset();
        delete Console;
        Console = nullptr;
        Proj->Global.reset();
        App.Project = nullptr;
        SetConstantsTable(Previous);
        DeviceLinkTest::TearDown();
    }
    // The project's list of device links.
    TDeviceLinks* ProjectLinks() { return dynamic_cast<TDeviceLinks*>(Proj->Global->GetDeviceLinks()); }
    // A link prepared outside the list, from the unit's output port to the other's input port.
    TDeviceLink* PrepareLink(TIOUnit* From, TIOUnit* To, int32_t Type) {
        auto* Link = new TDeviceLink(ProjectLinks());
        Prepared.emplace_back(Link);
        if (From != nullptr)
            Link->GetSource().SetValue(FirstID(Nth(From, 0, true))->GetValue());
        if (To != nullptr)
            Link->GetTarget().SetValue(FirstID(Nth(To, 0, false))->GetValue());
        Link->SetLinkType(Type);
        return Link;
    }
    // The console's logic container, which holds its control links.
    ILogic* ConsoleLogic() { return ConsoleLogicObject.get(); }

    TProjectApp App;
    TConstants Constants;
    IConstantsTable* Previous = nullptr;
    TDevicesProject* Proj = nullptr;
    TBaseDevice* Console = nullptr;
    std::unique_ptr<TLogic> ConsoleLogicObject;
    TIOUnit* MadiOut = nullptr;
    TIOUnit* IlkOut = nullptr;
    TIOUnit* MadiIn = nullptr;
    TIOUnit* IlkIn = nullptr;
};

} // namespace devicestest
