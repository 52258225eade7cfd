// TBaseFrame, the base of the editing frames the main window shows: its controller container, the switching of its
// controllers, the look and stored layouts of its splitters, the object panels, the coalesced modification notice,
// the hooks of the main window and the binding to configuration control actions; the frame classes by name.
#pragma once

#include "Components/Controls/Qt/PopupFrm.h"
#include "HWDB/Core/HWConfigControlActionIntf.h"
#include "Platform/Messages.h"
#include "Platform/PublishedProps.h"
#include "Plexor/ECContainerPX5.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QSplitter;

namespace Bo_ns {
class IBlockObject;
class TObjectsList;
} // namespace Bo_ns

namespace Plexor_ns {

class TBaseFrame;

// Messages between the main window and its frames (WM_USER and above).
inline constexpr UINT VAQ_WM_TOOLTAB_ACTIVATE = WM_USER + 6;
inline constexpr UINT VAQ_WM_TOOLTAB_DEACTIVATE = WM_USER + 7;
// wParam: a TPXToolTabQuery to fill; a non-zero answer when the frame filled it.
inline constexpr UINT VAQ_WM_TOOLTAB_QUERY = WM_USER + 8;

// What a frame on a tool-window page reports: the count it shows (none: nothing to show) and its hint.
struct TPXToolTabQuery {
    std::optional<uint32_t> Count;
    UnicodeString Hint;
};

// The container of a frame's controllers; its log name names the owner frame.
class TVAQECContainerPX5BF : public TVAQECContainerPX5 {
public:
    explicit TVAQECContainerPX5BF(TBaseFrame* Frame);
    TBaseFrame* GetFrame() const noexcept { return FFrame; }
    // "NO BaseFrame ECC" without an owner frame, else "<class name>(0x<container address>)".
    UnicodeString GetLogName() const;

private:
    TBaseFrame* FFrame;
};

// What a frame that hosts sub-frames answers for them: they are enabled and disabled with it.
class IPXSubFrameManager {
public:
    virtual void Enable() = 0;
    virtual void Disable() = 0;

protected:
    ~IPXSubFrameManager() = default;
};

// The base of every editing frame. Made by its class's create function, which calls AfterConstruction once the
// derived frame is built; freed through FreeFrame (BeforeDestruction runs first, while the frame is whole). A frame
// that owns its controllers and may be deleted otherwise calls BeforeDestruction first in its own destructor.
class TBaseFrame : public Vaqpopup_ns::TPopupBaseFrame, public Platform::TComponent, public IVAQConfigurableControl {
public:
    // The class name is the settings section of the frame's layouts.
    explicit TBaseFrame(QWidget* Owner = nullptr, UnicodeString ClassName = u"TBaseFrame");
    ~TBaseFrame() override;
    TBaseFrame(const TBaseFrame&) = delete;
    TBaseFrame& operator=(const TBaseFrame&) = delete;

    // After construction: the controllers registered with the application, the look applied (splitters laid out
    // and their stored positions restored).
    void AfterConstruction();
    // Before destruction, in this order: the layout stored, DisableFrame, ReleaseActionBehavior, the controllers
    // unregistered and removed, DoDisable. Runs once.
    void BeforeDestruction();
    // BeforeDestruction, then the frame deleted.
    static void FreeFrame(TBaseFrame* Frame);

    const UnicodeString& GetClassName() const noexcept { return FClassName; }
    TVAQECContainerPX5BF& Container() noexcept { return FContainer; }
    // The frame's message window: the messages of the main window, the modification timer.
    HWND GetMessageWindow() const noexcept { return FWindow; }
    bool IsInitialized() const noexcept { return FInitialized; }

    // ---- virtual operations, in their order (the popup ones are TPopupBaseFrame's)
    virtual QWidget* GetPopupForm();
    virtual void BeforeDisable() {}
    virtual bool CanLeaveFrame() { return true; }
    virtual void DevicesChanged() {}
    virtual void HandleDeviceMessage(uint32_t MessageID, void* Message) {}
    virtual void SelectObject(Bo_ns::IBlockObject* Object) {}
    virtual UnicodeString GetTopicText() { return FTopicText; }
    // Stores a new topic and tells the main window (true); the same text changes nothing (false).
    virtual bool SetTopicText(const UnicodeString& Text);
    virtual UnicodeString GetSettingsSection() { return FClassName; }
    virtual void DoDisable() {}
    virtual void DoEnable() {}
    virtual void PanelShown(QWidget* Panel) {}
    virtual void PanelVisibilityChanged(QWidget* Panel, bool Visible) {}
    // The sub-frames a sub-frame manager shows for the frame: per entry the tab caption (name), the value handed to
    // the sub-frame (id) and its class (a TPXFrameClass).
    virtual void ListSubFrames(Bo_ns::TObjectsList& List) {}
    // The control whose text shows the hints of the frame's controls (a label or an edit field); null: none.
    virtual QWidget* GetHintControl() { return nullptr; }
    virtual void ShowControlHint(QObject* Sender);
    virtual void ClearControlHint(QObject* Sender);
    virtual void SetActionBehavior(IHWConfigControlAction* Behavior) { FBehavior = Behavior; }
    // Unlinks a linked behaviour from the frame and answers it; null when none was linked.
    virtual IHWConfigControlAction* ReleaseActionBehavior();
    virtual QWidget* GetControlPtr() { return this; }
    virtual IHWConfigControlAction* GetActionBehavior() { return FBehavior; }
    virtual void ActionBehaviorParam(int32_t Value) { DoActionBehaviorParam(Value); }
    virtual void ApplyActionBehavior() { DoApplyActionBehavior(); }
    virtual IPXSubFrameManager* GetSubFrameContainer() { return nullptr; }
    virtual void DoActionBehaviorParam(int32_t Value) {}
    // Lets the linked behaviour update the frame; nothing without one.
    virtual void DoApplyActionBehavior();
    void SetActionLinkName(const UnicodeString& Name) override { FActionLinkName = Name; }
    UnicodeString GetActionLinkName() override { return FActionLinkName; }
    void SetActionProperty(const UnicodeString&) override {}
    UnicodeString GetActionProperty() override { return {}; }
    virtual int32_t GetValue() { return 0; }
    virtual void SetValue(int32_t) {}

    // ---- IVAQConfigurableControl (the value is always 0, whatever a derived frame answers)
    void SetConfigAction(IHWConfigControlAction* Action) override { SetActionBehavior(Action); }
    void ReleaseConfigAction() override { ReleaseActionBehavior(); }
    void RefreshFromAction() override { ApplyActionBehavior(); }
    void SetActionItems(Bo_ns::TObjectsList*) override {}
    Platform::TComponent* GetControlObject() override { return this; }
    int32_t GetControlValue() final { return 0; }
    void SetControlValue(int32_t) final {}

    // ---- Platform::TComponent: "IsInitialized", "ActionLinkName", "ControlPtr", "ActionProperty", "Value"
    const Platform::TPublishedClass& GetPublishedClass() const override;

    // The frame-bound controllers (option 10, not cmSleep) to cmEdit (one already there takes its context again),
    // DoEnable, the sub-frame manager enabled; initialised.
    void EnableFrame();
    // BeforeDisable, the layout stored, the frame-bound controllers to cmOff, the sub-frame manager disabled or else
    // DoDisable; not initialised.
    void DisableFrame();

    // Adds a panel shown only for the objects it is named after; it is hidden.
    void RegisterSwitchPanel(QWidget* Panel);
    // Shows, stacked in the entries' order, the registered panels named after the entries (the name up to the first
    // '.', compared upper-cased, one panel per entry), hides the others.
    void ShowPanelsFor(const Bo_ns::TObjectsList& Objects);
    bool IsArrangingPanels() const noexcept { return FArranging; }

    // Option panels: a panel per option, shown only when a list of option names names it. Registering hides it.
    void RegisterOptionPanel(QWidget* Panel);
    // From each name everything up to and including its first '.' is cut (a name without '.' stays whole); the rest
    // names a registered panel, compared without regard to case. The named panels are shown in the names' order,
    // stacked from the top of their parent (which grows to hold them), InitOptionPanel called for each; then
    // OptionPanelShown for every registered panel with its new state; the panels not named are hidden.
    void ShowOptionPanels(const std::vector<UnicodeString>& Names);
    const std::vector<QWidget*>& OptionPanels() const noexcept { return FOptionPanels; }
    // The panels the last showing showed, in its order.
    const std::vector<QWidget*>& ShownOptionPanels() const noexcept { return FShownOptionPanels; }
    // Places the shown panels again one under the other (after a panel changed its height).
    void RestackOptionPanels();
    // The key an option name compares by: the text after the first '.', upper-cased.
    static UnicodeString OptionPanelKey(const UnicodeString& Name);
    virtual void InitOptionPanel(QWidget* Panel) {}
    virtual void OptionPanelShown(QWidget* Panel, bool Shown) {}

    // Notes a modified object; restart starts the 100 ms timer again, whose end sends VAQ_WM_FRAME_MODIFIED to
    // the main window with the last object noted.
    void NotifyModified(Bo_ns::IBlockObject* Object, bool Restart);
    Bo_ns::IBlockObject* PendingModified() const noexcept { return FPending; }
    bool ModifiedTimerRunning() const noexcept { return FTimerRunning; }
    // Forgets the pending object when it is the object or below it (the object goes away).
    void ForgetObject(Bo_ns::IBlockObject* Object);
    // Every frame of the process forgets its pending object (a project change begins: the objects go).
    static void ForgetPendingObjects();

    // Enables or disables the control and its children; enabling also enables its parents.
    static void SetControlsEnabled(QWidget* Control, bool Enable);
    static void SetEnabledWithParents(QWidget* Control, bool Enable);

    // The frame's layouts written to the settings: every visible splitter's position.
    void StoreLayout();

    // While a scope lives the frame runs one of its handlers: freeing it waits until the last scope ends.
    class THandlerScope {
    public:
        explicit THandlerScope(TBaseFrame& Frame) noexcept : FFrame(Frame) { ++FFrame.FHandlers; }
        ~THandlerScope() { --FFrame.FHandlers; }
        THandlerScope(const THandlerScope&) = delete;
        THandlerScope& operator=(const THandlerScope&) = delete;

    private:
        TBaseFrame& FFrame;
    };
    bool RunsHandler() const noexcept { return FHandlers > 0; }

protected:
    // The frame's message window: VAQ_WM_EC_REPORT_CHANGES goes to the frame-bound controllers (answer 1), the
    // timer, the release of an object; others answer 0.
    virtual LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam);

private:
    void ApplyLook();
    void ApplySplitterLook(QSplitter& Splitter);
    UnicodeString SplitterSection(const QSplitter& Splitter);
    std::vector<EC_ns::TVAQEditControllerBase*> FrameBoundControllers();

    UnicodeString FClassName;
    TVAQECContainerPX5BF FContainer;
    HWND FWindow = 0;
    std::set<QWidget*> FPanels;          // by address
    std::vector<QWidget*> FOptionPanels; // in their order of registration
    std::vector<QWidget*> FShownOptionPanels;
    bool FInitialized = false;
    bool FArranging = false;
    bool FTimerRunning = false;
    bool FBeforeDestructionDone = false;
    int FHandlers = 0;
    Bo_ns::IBlockObject* FPending = nullptr;
    UnicodeString FTopicText;
    UnicodeString FActionLinkName;
    IHWConfigControlAction* FBehavior = nullptr;
};

// The main window: the window frames send their notices to (0: none), and the widget whose font new frames take
// (null: the application's).
void SetFramesMainWindow(HWND Window, QWidget* Widget) noexcept;
HWND FramesMainWindow() noexcept;

// A frame class: its name and what makes a frame of it (owner: the application's main window or null).
struct TPXFrameClass {
    UnicodeString ClassName;
    std::function<TBaseFrame*(QWidget* Owner)> Create;
};

// The frame classes by name. A class stays at one address for the process (the frame host keys its cache by it);
// unregistering a name only stops it being found.
class TPXFrameClasses {
public:
    const TPXFrameClass* Register(const UnicodeString& ClassName, std::function<TBaseFrame*(QWidget*)> Create);
    void Unregister(const UnicodeString& ClassName);
    const TPXFrameClass* Find(const UnicodeString& ClassName) const;

private:
    std::vector<std::unique_ptr<TPXFrameClass>> FClasses;
    std::vector<const TPXFrameClass*> FFound;
};

TPXFrameClasses& FrameClasses();

} // namespace Plexor_ns
