// The standard controls bound to configuration control actions (check box, combo box, edit, integer carrier) and
// SetControlsEnabled, which enables or disables a control tree.
#pragma once

#include "HWDB/Core/HWConfigControlActionIntf.h"
#include "Platform/PublishedProps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <cstdint>

namespace Platform {
class TCustomAction;
} // namespace Platform

namespace Vaqconfig_ns {

// The binding every wrapper shares: link name, bound property and the linked action.
class TVAQConfigLink : public IVAQConfigurableControl, public Platform::TComponent {
public:
    TVAQConfigLink() = default;
    TVAQConfigLink(const TVAQConfigLink&) = delete;
    TVAQConfigLink& operator=(const TVAQConfigLink&) = delete;

    void SetConfigAction(IHWConfigControlAction* Action) override { FAction = Action; }
    // Forgets the action first, then lets it go (its release finds the control unlinked).
    void ReleaseConfigAction() override;
    void RefreshFromAction() override;
    void SetActionItems(Bo_ns::TObjectsList*) override {}
    Platform::TComponent* GetControlObject() override { return this; }
    void SetActionLinkName(const UnicodeString& Name) override { FActionLinkName = Name; }
    UnicodeString GetActionLinkName() override { return FActionLinkName; }
    void SetActionProperty(const UnicodeString& Name) override { FActionProperty = Name; }
    UnicodeString GetActionProperty() override { return FActionProperty; }

    IHWConfigControlAction* GetConfigAction() const { return FAction; }

protected:
    // Destructors of the wrappers call it first.
    void Unlink() { ReleaseConfigAction(); }
    void Fire(uint8_t Event);

    IHWConfigControlAction* FAction = nullptr;
    UnicodeString FActionLinkName;
    UnicodeString FActionProperty;
};

class TVAQCheckBox : public QCheckBox, public TVAQConfigLink {
public:
    explicit TVAQCheckBox(QWidget* parent = nullptr);
    ~TVAQCheckBox() override;
    int32_t GetControlValue() override { return isChecked() ? 1 : 0; }
    void SetControlValue(int32_t Value) override { setChecked(Value != 0); }
    const Platform::TPublishedClass& GetPublishedClass() const override;
};

class TVAQComboBox : public QComboBox, public TVAQConfigLink {
public:
    explicit TVAQComboBox(QWidget* parent = nullptr);
    ~TVAQComboBox() override;
    // The selected entry's id; 0 when nothing is selected.
    int32_t GetControlValue() override;
    // Selects the first entry of that id, none when there is none.
    void SetControlValue(int32_t Value) override;
    // Entries (name, id); then the bound property of the action's object selects one.
    void SetActionItems(Bo_ns::TObjectsList* Items) override;
    const Platform::TPublishedClass& GetPublishedClass() const override;

private:
    void Changed();
    bool FFilling = false;
};

class TVAQEdit : public QLineEdit, public TVAQConfigLink {
public:
    explicit TVAQEdit(QWidget* parent = nullptr);
    ~TVAQEdit() override;
    int32_t GetControlValue() override;
    void SetControlValue(int32_t Value) override;
    const Platform::TPublishedClass& GetPublishedClass() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// An invisible carrier of one integer bound to an action.
class TVAQIntCtrl : public TVAQConfigLink {
public:
    TVAQIntCtrl() = default;
    ~TVAQIntCtrl();
    int32_t GetControlValue() override { return FValue; }
    void SetControlValue(int32_t Value) override { FValue = Value; }
    bool Enabled = true;
    bool Visible = false;
    const Platform::TPublishedClass& GetPublishedClass() const override;

private:
    int32_t FValue = 0;
};

// Binds a widget to an action as the platform binds controls to actions (null: unbound).
void SetControlAction(QWidget* Control, Platform::TCustomAction* Action);
Platform::TCustomAction* GetControlAction(QWidget* Control);
// Enables or disables the control and every control inside it, except those bound to an action whose list has an
// update handler (such an action manages its controls).
void SetControlsEnabled(QWidget* Control, bool Enabled);

} // namespace Vaqconfig_ns
