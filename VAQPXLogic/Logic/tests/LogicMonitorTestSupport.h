// The fixture of the logic monitor tests: the application with the manager's active project, the project's monitor
// sets listed by the monitor controller and, following it, by the monitor-set controller, and helpers for sets, their
// logic ids and drags.
#pragma once

#include "TestSupport/ControllerFixture.h"
#include "VAQData/Values/BVVector.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Logic/LogicMonitorSet.h"
#include "VAQPXData/Project/PXAppBase.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitor.h"
#include "VAQPXLogic/Logic/CtrlLogicMonitorSet.h"
#include "VAQPXLogic/Logic/LogicControllerClasses.h"
#include "VAQPXLogic/Logic/LogicMonitorStates.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

namespace logicmonitortest {

using namespace ctrltest;
using EC_ns::ecaAdd;
using EC_ns::ecaDelete;
using EC_ns::ecaPaste;

// The application with an active project, as the program's application object answers it.
class TProjectApp : public ectest::TAppDouble, public IVAQPXAppBase {
public:
    explicit TProjectApp(IPXProject* Project) : Project(Project) {}
    Vaqapp::IVAQApp* AsAppAPI() override { return this; }
    IPXAppProjectManager* GetProjManager() override { return nullptr; }
    IPXProject* GetActiveProject() override { return Project; }
    uint32_t GetProjectVersion() override { return 0; }
    Bo_ns::IItemRegister* GetActiveItemRegister() override { return nullptr; }
    Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return nullptr; }
    void* GetConfig() override { return nullptr; }
    void SetHWDBStartOption(uint32_t, bool) override {}
    IPXProject* Project;
};

class LogicMonitorTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // The discovery object keeps its user-added devices in the settings folder.
        ::setenv("VAQ_SETTINGS_DIR", Dir.c_str(), 1);
        RegisterPXControllerClasses();
        RegisterLogicControllerClasses();
        // The fixture's application goes first: it lets go of the controllers' application when it is destroyed.
        App.reset();
        App = std::make_unique<TProjectApp>(Root());
        Sets = Root()->GetLogicMonitor()->GetMonitorSets();
        ASSERT_NE(Sets, nullptr);
        Monitor = Make<TEditControllerLogicMonitor>(TEditControllerLogicMonitor::Kind);
        ASSERT_NE(Monitor, nullptr);
        MonitorSet = Make<TEditControllerLogicMonitorSet>(TEditControllerLogicMonitorSet::Kind);
        ASSERT_NE(MonitorSet, nullptr);
        Other = std::make_unique<TRecordingController>(0x01120099);
    }
    void TearDown() override {
        MonitorSet.reset();
        Monitor.reset();
        Other.reset();
        ::unsetenv("VAQ_SETTINGS_DIR");
        ControllerTest::TearDown();
    }
    TPXLogicMonitorSet& Set(uint32_t Index) { return *dynamic_cast<TPXLogicMonitorSet*>(Sets->GetByIndex(Index)); }
    // Appends a logic id holding the raw value (no acceptance test, no undo record).
    static TLogicID& AddID(TPXLogicMonitorSet& To, uint32_t Value) {
        auto& Vector = To.IDs();
        Vector.AddNew(Vector.Size());
        TLogicID& Made = Vector[Vector.Size() - 1];
        static_cast<Bo_ns::THexNum<unsigned int>&>(Made).SetValue(Value);
        return Made;
    }
    static std::vector<uint32_t> Values(TPXLogicMonitorSet& Of) {
        std::vector<uint32_t> Out;
        for (uint32_t I = 0; I < Of.IDs().Size(); ++I)
            Out.push_back(Of.IDs()[I].GetValue());
        return Out;
    }
    // One set "Set 1" holding the values, listed and selected: the monitor-set controller shows it.
    TPXLogicMonitorSet& ShowSet(std::initializer_list<uint32_t> IDs) {
        Sets->Clear();
        Fill(*Sets, 1, u"Set");
        TPXLogicMonitorSet& Shown = Set(0);
        for (uint32_t Value : IDs)
            AddID(Shown, Value);
        Monitor->UpdateContext();
        MonitorSet->SetRmtEC(Monitor.get());
        SelectRows(*Monitor, {0});
        return Shown;
    }
    // A drag object of another controller carrying the objects, dropped on the row.
    TVAQEditCtrlDragObject* DragOf(std::initializer_list<IVAQEditObject*> Carried, int32_t Row) {
        TVAQEditCtrlDragObject* Drag = Other->GetDragObject(ecaAdd);
        for (IVAQEditObject* Each : Carried)
            Drag->AddDragSrcObj(Each);
        Drag->DropRow = Row;
        return Drag;
    }
    bool Drop(TVAQEditCtrlDragObject* Drag) {
        MonitorSet->InitDragObject(Drag);
        return Drag->Accepted && MonitorSet->DoDrop(Drag);
    }

    IBOBaseVector* Sets = nullptr;
    std::unique_ptr<TEditControllerLogicMonitor> Monitor;
    std::unique_ptr<TEditControllerLogicMonitorSet> MonitorSet;
    std::unique_ptr<TRecordingController> Other;
};

} // namespace logicmonitortest
