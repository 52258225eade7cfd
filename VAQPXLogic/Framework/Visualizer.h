// TVisualizerBase: the base of the visualizers that bind a controller to its view, with the nested view update,
// the Delete, Escape and Enter keys, and the registry of visualizer creators per view-control type.
#pragma once

#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXLogic/Framework/EditControllerIntf.h"

#include <functional>
#include <typeinfo>
#include <vector>

namespace EC_ns {

class TVAQEditControllerBase;

// Key codes the base handles.
inline constexpr uint16_t VK_RETURN_KEY = 13;
inline constexpr uint16_t VK_ESCAPE_KEY = 27;
inline constexpr uint16_t VK_DELETE_KEY = 46;

// View options of a visualizer.
enum : uint32_t {
    evoDrawCellText = 0x4, // the view hands each cell's text to the controller's DrawCellText
    evoRowHeights = 0x8,   // the view asks the controller for each row's height
};

class TVisualizerBase : public Bo_ns::TVAQEditObject, public IVisualizer {
public:
    TVisualizerBase(TVAQEditControllerBase* Controller, TVAQViewControl* Control);
    ~TVisualizerBase() override;
    TVisualizerBase(const TVisualizerBase&) = delete;
    TVisualizerBase& operator=(const TVisualizerBase&) = delete;

    UnicodeString GetLabel() override { return u"Visualizer"; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

    // Raises the update counter; DoBeginUpdateView when it was 0.
    void BeginUpdateView() override;
    // DoEndUpdateView when the counter is 1, then lowers it; nothing at 0.
    void EndUpdateView() override;
    // Begin and end when no update is open.
    void UpdateView() override;
    void DetachController() override { FController = nullptr; }
    TVAQViewControl* GetViewControl() override { return FControl; }
    // Shows the rows' objects again; the whole view by default.
    virtual void UpdateRows(const std::vector<int32_t>& Rows) { UpdateView(); }
    // An interface of the view by id (its layout, its painter, its page), or null: controllers reach their view
    // only so, never by casting to a widget.
    virtual void* GetViewInterface(const Bo_ns::TVAQClassID& InterfaceID) { return nullptr; }

    // Delete runs action 7 when 50 and 7 are enabled, then sends the navigation message; Escape
    // clears a selection when 51 is enabled. Whether the key was handled.
    bool HandleKeyDown(void* Sender, uint16_t Key, uint16_t Shift);
    // With a selection sends the application the navigation message (controller, first selected).
    void HandleEnter(void* Sender);

    TVAQEditControllerBase* GetController() const noexcept { return FController; }
    int32_t GetUpdateCount() const noexcept { return FUpdateCount; }
    uint32_t State = 1;
    // The view options (evo…) the controller set for its view.
    uint32_t ViewOptions = 0;

protected:
    virtual void DoBeginUpdateView() {}
    virtual void DoEndUpdateView() {}

private:
    TVAQEditControllerBase* FController; // not owned
    TVAQViewControl* FControl;           // not owned
    int32_t FUpdateCount = 0;
};

// A creator of the visualizer for a kind of view control.
using TVisualizerCreator =
    std::function<TVisualizerBase*(TVAQEditControllerBase* Controller, TVAQViewControl* Control)>;

// The window layer registers one creator per view-control type (a later one replaces it).
void RegisterVisualizerCreator(const std::type_info& ControlType, TVisualizerCreator Creator);
void UnregisterVisualizerCreator(const std::type_info& ControlType);
// A new visualizer for the control, or null for no control or a type without creator.
TVisualizerBase* CreateVisualizer(TVAQEditControllerBase* Controller, TVAQViewControl* Control);

} // namespace EC_ns
