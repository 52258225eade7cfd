// Combo boxes filled with the items of an item-id property (FillGC_Items), and an edit box as the label editor of a
// controller (TECLabelEditGUIProvider).
#pragma once

#include "Components/Controls/Core/Forms/ECLabelEdit.h"
#include "Platform/UnicodeString.h"

#include <QObject>
#include <QPointer>

class IVAQEditorContainerProvider;
class QComboBox;
class QLineEdit;

namespace Bo_ns {
class IVAQClass;
class IVAQPropertyManager;
class TBaseVAQDataTypeDef;
} // namespace Bo_ns

namespace Vaqforms_ns {

// The three forms replace the box's items (each carrying its object) and select the present value; a present value
// the list lacks is inserted first. None touches a missing box, and none raises the box's activation signals.
// A reference property (such as "LocationID"): the providers its definition accepts, "INVALID" standing in for a
// broken reference whose value shows as "(unknown_ref)".
void FillGC_Items(QComboBox* Combo, Bo_ns::IVAQPropertyManager* Object, IVAQEditorContainerProvider* Provider,
                  const UnicodeString& PropertyName);
// A property's value list (its item-id data type), each value's text through the value-text provider.
void FillGC_Items(QComboBox* Combo, Bo_ns::IVAQPropertyManager* Object, IVAQEditorContainerProvider* ValueTexts,
                  const Bo_ns::TBaseVAQDataTypeDef* Type, const UnicodeString& PropertyName);
// A named data type of the application (the type's name is the property's): found through the application's types.
void FillGC_Items(QComboBox* Combo, Bo_ns::IVAQPropertyManager* Object, const UnicodeString& TypeName);
// The object the item carries; null for none or an index out of range.
Bo_ns::IVAQClass* GC_ItemObject(const QComboBox* Combo, int32_t Index);

// An edit box as the label editor of a controller: when the user finishes an edit that changed the text (Return or
// leaving the box), the controller's selected object is renamed (action 8), the hook called with the parameters
// first. Setting the text from the program commits nothing.
class TECLabelEditGUIProvider : public QObject {
public:
    TECLabelEditGUIProvider(QLineEdit* Edit, EC_ns::TVAQEditControllerBase* Controller,
                            TECLabelEditRule::THook Hook = {});
    // Shows the text as the present label (not an edit of the user).
    void ShowLabel(const UnicodeString& Text);
    QLineEdit* GetEdit() const { return FEdit; }
    EC_ns::TVAQEditControllerBase* GetController() const noexcept { return FRule.GetController(); }

private:
    void EditingFinished();

    QPointer<QLineEdit> FEdit;
    TECLabelEditRule FRule;
};

} // namespace Vaqforms_ns
