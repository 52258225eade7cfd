// TPXWindowRegistry: the named factories of the tool windows that other parts of the program give the main window,
// and IPXToolWindow, what the main window asks of such a window.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace Bo_ns {
class IBlockObject;
}

namespace Pxd_ns {
class IPXProject;
}

namespace Plexor_ns {

// Class names of the tool windows, as the registry keys them.
inline constexpr const char16_t* OptionsWindowName = u"TConfigDlg";
inline constexpr const char16_t* LogicSourcesWindowName = u"TVAQLogicSources";
inline constexpr const char16_t* PortsWindowName = u"TVAQPorts";
inline constexpr const char16_t* FittingWindowName = u"TFittingForm";
inline constexpr const char16_t* IDsViewWindowName = u"TLogicIDsViewFrm";
inline constexpr const char16_t* KeyFunctionsWindowName = u"TVAQFctForm";
inline constexpr const char16_t* PotSourcesWindowName = u"TVAQPotSourceFrm";
inline constexpr const char16_t* HistoryWindowName = u"THistoryFrm";
inline constexpr const char16_t* AudioSourcesWindowName = u"TVAQAudioSources";
inline constexpr const char16_t* UnitPrintViewWindowName = u"TUnitPrintViewFrm";
inline constexpr const char16_t* StatisticsWindowName = u"TTickStatsFrm";
inline constexpr const char16_t* TreeFrameName = u"TTreeFrm";
inline constexpr const char16_t* LogicFormName = u"TLogicFrm";
inline constexpr const char16_t* ValidationWindowName = u"TValidationForm";

// The tool windows the start creates after the application started, in this order.
const std::vector<UnicodeString>& StartToolWindows();
// The windows the clean-up frees first, in this order; the others follow, the last made first.
const std::vector<UnicodeString>& CleanUpFirstWindows();

// A tool window as the main window drives it. A picker's window (audio, logic or pot sources) answers the picker's
// calls; other windows keep the defaults, which do nothing.
class IPXToolWindow {
public:
    virtual ~IPXToolWindow() = default;
    // The window itself (owned by this object); never null.
    virtual QWidget* Window() = 0;
    // A picker: the link whose source is picked and the editor that asked (the window resolves the link's target
    // object: the link's object, the owner of a value vector, for audio the link object's parent).
    virtual void SetLinkTarget(void* /*Link*/, void* /*Requester*/) {}
    // A picker: the target goes away; the picker lets go of it (null: of anything).
    virtual void ResetTarget(void* /*Target*/) {}
    // A picker: the object (an editor or a form) lets go of its link field; a picker whose target is the object or
    // the field forgets it. The default lets go of the object.
    virtual void ReleaseLinkTarget(void* Target, void* /*LinkField*/) { ResetTarget(Target); }
    // A picker: drops what it shows of the project (before a delete).
    virtual void DropContents() {}
    // A picker's switches from the settings ("AutoSelectNext", "HideUnlabeled") and its refresh.
    virtual void SetAutoSelectNext(int32_t /*Value*/) {}
    virtual void SetHideUnlabeled(bool /*Hide*/) {}
    virtual void Refresh() {}
    // A window that follows the selected device (the fitting window): pointed at it, or at nothing.
    virtual void PointAt(Bo_ns::IBlockObject* /*Device*/) {}
    // A window that shows the project (IDs view, statistics, history, validation, logic form): takes it, or lets
    // go of it (null).
    virtual void SetProject(Pxd_ns::IPXProject* /*Project*/) {}
    // The project tree: the project is about to change (true) or has changed (false). The logic picker hears the
    // begin of every controller action so (its background build stops).
    virtual void ProjectChange(bool /*Begins*/) {}
};

// Makes the window with the main window as owner.
using TPXToolWindowFactory = std::function<std::unique_ptr<IPXToolWindow>(QWidget* Owner)>;

// The named factories. The part of the program that owns a window registers it before the main window starts;
// what the main window does "when the window exists" it skips for a name without an entry. Main thread only.
class TPXWindowRegistry {
public:
    // Replaces an entry of the same name; an empty factory removes it.
    void Register(const UnicodeString& ClassName, TPXToolWindowFactory Factory);
    void Unregister(const UnicodeString& ClassName);
    bool Has(const UnicodeString& ClassName) const;
    // The new window; null without an entry or when the factory made none.
    std::unique_ptr<IPXToolWindow> Create(const UnicodeString& ClassName, QWidget* Owner) const;

private:
    std::map<UnicodeString, TPXToolWindowFactory> FFactories;
};

// The program's one registry.
TPXWindowRegistry& WindowRegistry();

} // namespace Plexor_ns
