// The fixture of the logic-function tests: the console's logic functions listed by the function list and, following
// it, by the sources controller, with helpers for functions, their sources and drags of logic ids.
#pragma once

#include "TestSupport/ControllerFixture.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Logic/LogicFct.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Logic/CtrlLogicFct.h"
#include "VAQPXLogic/Logic/CtrlLogicFctSrc.h"
#include "VAQPXLogic/Logic/LogicControllerClasses.h"
#include "VAQPXLogic/PX/PXControllerClasses.h"

namespace logicfcttest {

using namespace ctrltest;
using EC_ns::ecaAdd;
using EC_ns::ecaCopy;
using EC_ns::ecaCut;
using EC_ns::ecaDelete;
using EC_ns::ecaPaste;

class LogicFctTest : public ControllerTest {
protected:
    static constexpr int32_t SourceSelect = TEditControllerLogicFctSrc::ecaSourceSelect;

    void SetUp() override {
        ControllerTest::SetUp();
        RegisterPXControllerClasses();
        RegisterLogicControllerClasses();
        ASSERT_NE(Logic(), nullptr);
        Functions = Logic()->GetLogicFcts();
        ASSERT_NE(Functions, nullptr);
        List = Make<TEditControllerLogicFct>(TEditControllerLogicFct::Kind);
        ASSERT_NE(List, nullptr);
        Sources = Make<TEditControllerLogicFctSrc>(TEditControllerLogicFctSrc::Kind);
        ASSERT_NE(Sources, nullptr);
        Other = std::make_unique<TRecordingController>(0x01120099);
    }
    void TearDown() override {
        Sources.reset();
        List.reset();
        Other.reset();
        ControllerTest::TearDown();
    }
    // n functions labelled "Fct 1" ... listed under the limit; the sources follow the list's selection.
    void ListFunctions(uint32_t Count, int32_t Limit = 20) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_LOGIC_FUNCTIONS_ENH", Limit);
        Functions->Clear();
        Fill(*Functions, Count, u"Fct");
        List->SetContext(nullptr);
        List->SetContext(dynamic_cast<IBlockObject*>(Functions));
        Sources->SetRmtEC(List.get());
    }
    TLogicFct& Fct(uint32_t Index) { return *dynamic_cast<TLogicFct*>(Functions->GetByIndex(Index)); }
    // The function's own logic id: a source any function of the console takes.
    uint32_t LogicOf(uint32_t Index) { return Fct(Index).GetProvider().GetLogicID(); }
    // Appends a source holding the raw value (no acceptance test, no undo record).
    static TLogicID& AddSource(TLogicFct& Function, uint32_t Value) {
        auto& Vector = Function.Sources();
        Vector.AddNew(Vector.Size());
        TLogicID& Made = Vector[Vector.Size() - 1];
        static_cast<Bo_ns::THexNum<unsigned int>&>(Made).SetValue(Value);
        return Made;
    }
    std::vector<uint32_t> SourceValues(TLogicFct& Function) {
        std::vector<uint32_t> Out;
        for (uint32_t I = 0; I < Function.Sources().Size(); ++I)
            Out.push_back(Function.Sources()[I].GetValue());
        return Out;
    }
    // Shows the sources of the function (the one selected row of the list).
    void ShowSources(uint32_t Index) { SelectRows(*List, {int32_t(Index)}); }
    // A drag object of another controller carrying the logic ids, dropped on the row.
    TVAQEditCtrlDragObject* DragOf(std::initializer_list<IVAQEditObject*> Carried, int32_t Row) {
        TVAQEditCtrlDragObject* Drag = Other->GetDragObject(ecaAdd);
        for (IVAQEditObject* Each : Carried)
            Drag->AddDragSrcObj(Each);
        Drag->DropRow = Row;
        return Drag;
    }
    // Offers the drag to the sources' view and drops it when accepted.
    bool Drop(TVAQEditCtrlDragObject* Drag) {
        Sources->InitDragObject(Drag);
        return Drag->Accepted && Sources->DoDrop(Drag);
    }
    void SetSourceLimit(int32_t Limit) {
        SetDeviceLimit(*Console, u"RESOURCE.MAX_LOGIC_FUNCTION_SOURCES", Limit);
        // The limit is read at each context change.
        Sources->UpdateContext();
    }

    IBOBaseVector* Functions = nullptr;
    std::unique_ptr<TEditControllerLogicFct> List;
    std::unique_ptr<TEditControllerLogicFctSrc> Sources;
    std::unique_ptr<TRecordingController> Other;
};

} // namespace logicfcttest
