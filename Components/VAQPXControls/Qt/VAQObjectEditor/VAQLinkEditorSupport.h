// What the link editors share: the edited property's value object, the "Select..." button beside the field, and the
// outline of the editors of one id property with a link field.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkMessages.h"
#include "Platform/UnicodeString.h"

#include <cstdint>
#include <functional>

class QPushButton;
class QWidget;

namespace Bo_ns {
class IVAQClass;
}
namespace EC_ns {
class TVAQEditControllerBase;
}

namespace Vaqobjecteditor_ns {

// The value object of the property of the first edited object (null when it holds none); HasProperty tells whether
// that object has the property at all.
Bo_ns::IVAQClass* LinkEditedValue(EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property,
                                  bool& HasProperty);
// The "Select..." button 10 pixels right of the field, 3 from the top, 25 high.
QPushButton* MakeLinkSelectButton(QWidget* Panel, QWidget* Field, std::function<void()> OnClick);

// The editor of one id property of the first edited object: the id in a link field with "Select..." beside it.
// "Select..." points the kind's picker at the field with the property's id and shows it; an open picker follows the
// editor when the frame gives it the focus back. The kinds add the field, how it shows the id and what they show
// besides.
class TVAQLinkEditor : public TVAQEditorBase {
public:
    ~TVAQLinkEditor() override;

    void DoBeginUpdate() override;
    // The field shows the property's id when the first edited object has the property.
    void DoUpdate() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;
    // The frame's call on the focused editor after its updates: an open picker follows this editor.
    void RestoreFocus() override { EditorHook(); }
    void EditorHook();
    // "Select...": the picker is pointed at the link field and shown.
    void Select();

    QWidget* GetLinkControl() const { return FLinkControl; }
    QPushButton* GetSelectButton() const { return FSelectButton; }

protected:
    // PickMessage points the picker at the field and shows it, ResetMessage points an open picker at it.
    TVAQLinkEditor(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                   const UnicodeString& Property, const Bo_ns::TVAQClassID& ClassID, TLinkPicker Picker,
                   uint32_t PickMessage, uint32_t ResetMessage);

    // The field, its source changes written into the property.
    virtual QWidget* CreateLink(QWidget* Panel) = 0;
    // The controls a kind shows besides the field and the button, made once after them.
    virtual void AddLinkControls() {}
    // Shows the property's id (null: the property holds none).
    virtual void ShowValue(Bo_ns::IVAQClass* Value) = 0;
    // The id as the picker takes it, null for none.
    virtual const void* PickerID(Bo_ns::IVAQClass* Value) const = 0;
    // Writes an id the field received into the property, handed on as the class object it is; a write the
    // property refuses leaves the field showing the property's id again.
    void WriteReceived(Bo_ns::IVAQClass* Received);

private:
    void SendPicker(uint32_t Message);

    const Bo_ns::TVAQClassID* FClassID;
    TLinkPicker FPicker;
    uint32_t FPickMessage;
    uint32_t FResetMessage;
    QWidget* FLinkControl = nullptr;
    QPushButton* FSelectButton = nullptr;
};

} // namespace Vaqobjecteditor_ns
