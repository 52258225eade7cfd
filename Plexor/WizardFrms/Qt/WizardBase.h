// TPXWizardBase, the base of the console wizard's pages: the wizard controller the host hands over, the page's
// property editors, and the binding of the page's controls to the wizard data by their names (check boxes, logic and
// audio link fields and their "..." buttons), each change written at once through the controller.
//
// A page is added by deriving from TPXWizardBase, naming its controls after their wizard-data keys (without the
// prefix), answering GetKeyPrefix (and, as needed, InitEditors with its editor definition, GetEditorParent and
// GetLinkOfButton), calling LoadBoundControls from its DoEnable, and registering its class under its class name in
// FrameClasses() through CreatePage<T> (the host's tab list names it, WizardTabs()).
#pragma once

#include "Plexor/Windows/BaseFrame.h"

#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;

namespace Pxd_ns {
class IBaseDevice;
class IWizardData;
class TEditControllerWizard;
} // namespace Pxd_ns

namespace Vaqobjecteditor_ns {
class TVAQAudioLink;
class TVAQEditorContainer;
class TVAQLogicLink;
} // namespace Vaqobjecteditor_ns

namespace Wizardfrms_ns {

// What a wizard page answers to the host: it takes the host's wizard controller (none: detached) and loads its
// property editors.
class IPXWizardFrame {
public:
    static constexpr const char* InterfaceID = "{1FEEF9DC-70A3-4CD4-9BBE-3F7491439E3C}";
    virtual void SetWizardController(Pxd_ns::TEditControllerWizard* Controller) = 0;
    virtual bool InitEditors(Vaqobjecteditor_ns::TVAQEditorContainer* Container) = 0;

protected:
    ~IPXWizardFrame() = default;
};

class TPXWizardBase : public Plexor_ns::TBaseFrame, public IPXWizardFrame {
public:
    TPXWizardBase(QWidget* Owner, UnicodeString ClassName);
    ~TPXWizardBase() override;

    // Makes a page of the class: constructed, its editor container made, AfterConstruction.
    template <class T>
    static T* CreatePage(QWidget* Owner) {
        auto* Page = new T(Owner);
        Page->MakeEditorContainer();
        Page->AfterConstruction();
        return Page;
    }

    // ---- IPXWizardFrame
    // Stores the controller (the wizard device fetched again with one, none without); with a controller and editors
    // the editor container follows it and is enabled, otherwise it is disabled. The page's callbacks on an earlier
    // controller are removed.
    void SetWizardController(Pxd_ns::TEditControllerWizard* Controller) override;
    // The base has no editors.
    bool InitEditors(Vaqobjecteditor_ns::TVAQEditorContainer*) override { return false; }

    // ---- what a page answers
    // The control the editor container places its editors in; the page itself.
    virtual QWidget* GetEditorParent() { return this; }
    // The link field a "..." button picks a source for; none.
    virtual QWidget* GetLinkOfButton(QAbstractButton*) { return nullptr; }
    // The prefix of the page's wizard-data keys; "".
    virtual UnicodeString GetKeyPrefix() { return {}; }

    // ---- the binding
    // Every push button of the page picks a source for its link field when clicked.
    void BindSourceButtons();
    // Every logic (audio) link field of the page shows the wizard data's condition (source) of its key and writes a
    // new one.
    void LoadLogicLinks();
    // Every logic link field keeps its value in an id of its own that no project object owns: an undo may free the
    // device the field's id belongs to.
    void ReleaseLogicLinks();
    void LoadAudioLinks();
    // Every check box shows the wizard data's flag of its key and writes its changes.
    void LoadCheckBoxes();
    void LoadCheckBox(QCheckBox* Box);
    // The binding in its order: buttons, logic links, audio links, check boxes, AfterLoadControls.
    void LoadBoundControls();

    // ---- the handlers
    void LogicLinkChange(Vaqobjecteditor_ns::TVAQLogicLink* Field);
    void AudioLinkChange(Vaqobjecteditor_ns::TVAQAudioLink* Field);
    void SourceButtonClick(QAbstractButton* Button);
    void StoreCheckBox(QCheckBox* Box);
    void CheckBoxClick(QCheckBox* Box);

    // ---- state
    Pxd_ns::TEditControllerWizard* WizardController() const noexcept { return FController; }
    Pxd_ns::IBaseDevice* WizardDevice() const noexcept { return FDevice; }
    // The wizard device's wizard data, which the bound controls show; null without.
    virtual Pxd_ns::IWizardData* WizardData() const;
    Vaqobjecteditor_ns::TVAQEditorContainer* EditorContainer() const noexcept { return FEditors.get(); }
    bool IsUpdating() const noexcept { return FUpdating; }

    // The background a link field shows: the button face with a source, the tool-tip background without.
    static QColor LinkColour(bool HasSource);

protected:
    virtual void AfterLoadControls() {}
    virtual void AfterLogicLinkChange(Vaqobjecteditor_ns::TVAQLogicLink*) {}
    virtual void AfterAudioLinkChange(Vaqobjecteditor_ns::TVAQAudioLink*) {}
    // A page's callbacks on the controller are taken off it (the controller is left or the page goes); the base has
    // none.
    virtual void ReleaseControllerHooks(Pxd_ns::TEditControllerWizard*) {}
    // The wizard device from the application again.
    void FetchWizardDevice();
    // Runs an element command of the controller with the key of the control and the value; nothing without
    // controller.
    template <class T>
    bool ExecuteElement(int32_t Command, const UnicodeString& Name, T Value);
    UnicodeString KeyOf(const QObject& Control);

private:
    void MakeEditorContainer();

    Pxd_ns::TEditControllerWizard* FController = nullptr; // the host's
    Pxd_ns::IBaseDevice* FDevice = nullptr;
    std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorContainer> FEditors;
    bool FUpdating = false;
    // Heard before every undo of the project while the logic links show the device's ids.
    std::shared_ptr<std::function<void()>> FBeforeUndo;
};

// The wizard device of the application's project (device 64), or null.
Pxd_ns::IBaseDevice* ApplicationWizardDevice();

} // namespace Wizardfrms_ns
