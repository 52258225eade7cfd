// Test doubles of the controller tests: an application double whose window records what reaches it, channels that
// are block objects with properties, a project root with an undo manager, and a recording controller.
#pragma once

#include "Shared/Services/VAQApp.h"
#include "TestSupport/PropertyTestSupport.h"
#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Edit/UndoManager.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/ECAppLink.h"
#include "VAQPXLogic/Framework/EditClipboard.h"
#include "VAQPXLogic/Framework/EditControllerBranches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ectest {

using namespace Bo_ns;
using namespace EC_ns;

// The application as the controllers see it: a window that records every message.
class TAppDouble : public Vaqapp::IVAQApp {
public:
    struct TMsg {
        UINT Msg;
        WPARAM WParam;
        LPARAM LParam;
    };
    TAppDouble() {
        FWnd = ::AllocateHWnd([this](HWND, UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
            Messages.push_back({Msg, W, L});
            // Dispatched on to the windows registered for the message, as the application does.
            const std::vector<HWND> To = Dispatched[Msg];
            for (HWND Window : To)
                ::SendMessage(Window, Msg, W, L);
            return 0;
        });
        SetECApplication(this);
    }
    // Virtual: a fixture may hold a double of its own kind through this class.
    virtual ~TAppDouble() {
        SetECApplication(nullptr);
        ::DeallocateHWnd(FWnd);
    }
    size_t Count(UINT Msg) const {
        size_t N = 0;
        for (const TMsg& M : Messages)
            N += M.Msg == Msg;
        return N;
    }
    const TMsg* Last(UINT Msg) const {
        for (auto It = Messages.rbegin(); It != Messages.rend(); ++It)
            if (It->Msg == Msg)
                return &*It;
        return nullptr;
    }

    bool StartUp() override { return true; }
    bool StartUpComponent(const UnicodeString&) override { return true; }
    void ShutDown() override {}
    bool IsStopped() override { return false; }
    bool AddService(const Vaqapp::TVAQAppServiceInfo&) override { return false; }
    Vaqapp::IVAQAppService* QueryService(const TVAQClassID*, bool) override { return nullptr; }
    bool ReleaseService(Vaqapp::IVAQAppService*, const TVAQClassID*) override { return false; }
    HWND GetHandle() override { return FWnd; }
    LRESULT ProcessMessage() override { return 0; }
    bool SetMessageDispatching(uint32_t Msg, HWND Window, bool On, bool) override {
        std::vector<HWND>& To = Dispatched[Msg];
        To.erase(std::remove(To.begin(), To.end(), Window), To.end());
        if (On)
            To.push_back(Window);
        return true;
    }
    IVAQEditorContainerProvider* GetEditorContainerProvider() override { return nullptr; }
    Bo_ns::TObjectTagManager* GetObjectTagManager() override { return nullptr; }
    long double GetDisplayScale() override { return 1; }
    uint32_t GetVersion() override { return 0; }
    UnicodeString GetLockFileName() override { return {}; }
    bool SetVAQMode(uint32_t Mode) override {
        HiddenMode = Mode;
        return true;
    }
    uint32_t GetVAQMode() override { return HiddenMode; }
    bool SetVersionProvider(Vaqapp::TVAQVersionProvider) override { return false; }
    int32_t GetCreateParam() override { return 0; }

    std::vector<TMsg> Messages;
    std::map<UINT, std::vector<HWND>> Dispatched;
    uint32_t HiddenMode = 0;

private:
    HWND FWnd = 0;
};

// A channel: a block object with properties, labelled for the editors.
class TChannel : public TBlockObject, public TVAQEditObject, public TVAQPropertyManager {
public:
    explicit TChannel(IBlockObject* Parent, uint32_t ID = 0) : TBlockObject(Parent, ID), TVAQPropertyManager(nullptr) {
        TVAQPropertyInfoTypesEx Props[] = {PropMember(u"Gain", Gain, ttypInt32), PropMember(u"Level", Level, ttypUInt8),
                                           PropMember(u"Word", Word, ttypUInt16), PropMember(u"Mask", Mask, ttypUInt32),
                                           PropMember(u"Sign", Sign, ttypInt8)};
        AddProperties(Props);
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIO(u"Gain", Gain);
        Filter->DoIO(u"Level", Level);
        Filter->DoIO(u"Word", Word);
        Filter->DoIO(u"Mask", Mask);
        Filter->DoIO(u"Sign", Sign);
        return Filter->GetResult();
    }
    UnicodeString GetLabel() override { return Label; }
    bool SetLabel(const UnicodeString& Text) override {
        if (Text == Label)
            return false;
        Label = Text;
        return true;
    }
    int32_t CopyPropertiesFrom(IVAQEditObject*) override { return 0; }

    int32_t Gain = 0;
    uint8_t Level = 0;
    uint16_t Word = 0;
    uint32_t Mask = 0;
    int8_t Sign = 0;
    UnicodeString Label = u"Channel";
};

class TChannelVector : public TBOVector<TChannel, 0, 0> {
public:
    TChannelVector(IBlockObject* Parent, uint32_t ID) : TBOVector<TChannel, 0, 0>(Parent, ID, u"Channel") {}
    IBlockObject* CreateElement() override { return new TChannel(this); }
};

// A project root with a channel vector and its undo manager.
class TProjectRoot : public TBlockObject {
public:
    explicit TProjectRoot(uint32_t Channels = 3) : TBlockObject(nullptr, 0x1234) {
        Vector = new TChannelVector(this, 2);
        for (uint32_t I = 0; I < Channels; ++I) {
            auto* C = static_cast<TChannel*>(Vector->Add(InvalidIndex));
            C->SetID(I + 1, 0);
            C->Label = u"Ch" + UnicodeString(std::u16string(1, char16_t(u'1' + I)));
        }
        Undo = std::make_unique<TUndoManager>(this);
    }
    ~TProjectRoot() override { Undo.reset(); }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        IBlockObject* Child = Vector;
        Filter->DoIONamedBO(u"Channels", Child, 0);
        return Filter->GetResult();
    }
    TChannel* At(uint32_t Index) { return static_cast<TChannel*>(Vector->GetByIndex(Index)); }
    TChannelVector* Vector;
    std::unique_ptr<TUndoManager> Undo;
};

// The name of the newest undo step and the number of steps.
inline UnicodeString LastStepName(TProjectRoot& Root) {
    auto* Step = static_cast<TUndoStep*>(Root.Undo->GetLastStep());
    return Step ? Step->Name : UnicodeString(u"<none>");
}
inline size_t StepCount(TProjectRoot& Root) {
    std::vector<TUndoHistoryLine> Lines;
    Root.Undo->ListHistory(Lines, 0);
    return Lines.size();
}

// One action-state notice as a controller saw it.
struct TStateNotice {
    TVAQEditControllerBase* Sender;
    int32_t ActionID;
    uint8_t State;
};

// A block-object controller that records what it hears and lets a test supply its action handler.
class TTestController : public TVAQEditControllerBlockObject {
public:
    using THandler = std::function<bool(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled)>;

    explicit TTestController(IVAQEC_Container* Container = nullptr, TVAQEditCtrlBaseInit* Init = nullptr,
                             uint32_t Kind = 0x01120001)
        : TVAQEditControllerBlockObject(Container, Init), FKind(Kind) {
        SetName(u"TestCtrl");
        SetActionSet(EnabledActions(), {ecaAdd, ecaDelete, ecaDelKey, ecaEscKey});
        SetActionSet(UndoActions(), {ecaAdd, ecaDelete, ecaRename, ecaSetProperty, 100, 101});
    }
    ~TTestController() override {
        if (OnDestroyed)
            OnDestroyed();
    }
    uint32_t GetControllerKind() override { return FKind; }

    std::vector<TStateNotice> Notices;
    std::vector<std::pair<int8_t, int8_t>> ModeSteps;
    std::vector<int32_t> AfterUndoSteps;
    THandler Handler;
    std::function<void()> OnDestroyed;
    std::function<void(int32_t, uint8_t)> OnState;
    bool Pastable = false;
    int CanPasteCalls = 0;

    std::vector<uint8_t> States(int32_t ActionID, TVAQEditControllerBase* Sender = nullptr) const {
        std::vector<uint8_t> Out;
        for (const TStateNotice& N : Notices)
            if (N.ActionID == ActionID && (!Sender || N.Sender == Sender))
                Out.push_back(N.State);
        return Out;
    }
    using TVAQEditControllerBase::GetStatesIntern;

protected:
    bool DoOnAction(int32_t ActionID, TVAQEditCtrlDragObject* Parameters, bool& Handled, bool&) override {
        Handled = false;
        return Handler ? Handler(ActionID, Parameters, Handled) : false;
    }
    void DoOnNotifyActionState(TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               TVAQEditCtrlDragObject*) override {
        Notices.push_back({Sender, ActionID, State});
        if (OnState && Sender == this)
            OnState(ActionID, State);
    }
    void OnEditModeChange(int8_t NewMode, int8_t OldMode) override { ModeSteps.emplace_back(NewMode, OldMode); }
    void DoAfterUndoStep(int32_t ActionID, TVAQEditCtrlDragObject*) override { AfterUndoSteps.push_back(ActionID); }
    bool CanPaste() override {
        ++CanPasteCalls;
        return Pastable;
    }

private:
    uint32_t FKind;
};

// The property parts, the string class and an application double for every test.
class ControllerTest : public proptest::TPropertyPartsTest {
protected:
    ControllerTest() : TPropertyPartsTest(&GetPropertyObjectCount, "a property object leaked or was destroyed twice") {}
    void SetUp() override {
        TPropertyPartsTest::SetUp();
        App = std::make_unique<TAppDouble>();
    }
    void TearDown() override {
        // The process's clipboard must not keep objects of this test's gone trees for the next test.
        if (TVAQEditClipboard* Clipboard = GetEditClipboard(false))
            Clipboard->Clear();
        App.reset();
        TPropertyPartsTest::TearDown();
    }
    // A controller in cmEdit on the root's channels.
    std::unique_ptr<TTestController> MakeController(TProjectRoot& Root) {
        auto C = std::make_unique<TTestController>();
        C->Initialize();
        C->SetUndoManager(Root.Undo.get());
        C->SetEditMode(cmEdit);
        C->SetContext(Root.Vector);
        return C;
    }
    std::unique_ptr<TAppDouble> App;
};

} // namespace ectest
