// The lists of selectable items of an item-id property in window controls (a drop-down list, a group of radio
// buttons), the drop-down's width, and the small steps the choice editors share.
#pragma once

#include "Platform/UnicodeString.h"

#include <QGroupBox>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class IVAQEditorContainerProvider;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QRadioButton;

namespace Bo_ns {
class IVAQClass;
class IVAQPropertyManager;
class TVAQPropertyRef;
} // namespace Bo_ns

namespace EC_ns {
class TVAQEditControllerBase;
}

namespace Vaqinfo_ns {
class IVAQTextMeasure;
}

namespace Vaqobjecteditor_ns {

// The property manager of the data source's first selected entry (its block object, else its edit object); null
// without one.
Bo_ns::IVAQPropertyManager* FirstSelectedManager(EC_ns::TVAQEditControllerBase* DataSource);

// The name of a value kind for log lines.
UnicodeString ValueKindName(int32_t Kind);

class TVAQEditorBase;
class TVAQEditorGUIFrame;

// Whether the "Options" text assigned the option (names compare without regard to case).
bool IsOptionAssigned(const std::vector<UnicodeString>& Assigned, const char16_t* Name);
// The application's display scale, 1.0 without application.
double EditorDisplayScale();
// The value kind of the property's type (0 without type).
int32_t PropertyValueKind(const Bo_ns::TVAQPropertyRef& Ref);
// ", GUI-Init(..) Visible(..) Enabled(../Panel(..))" of an editor's control, for its description.
UnicodeString ControlStateText(TVAQEditorBase& Editor, QWidget* Control, QWidget* Panel);
// The room a check box's or radio button's mark takes with what the style puts around it and before the caption (the
// mark's width alone cuts the caption off).
int32_t ButtonMarkWidth(const QAbstractButton* Button);
// The caption a control shows for an editor's label text: the text source's, else the text itself.
QString EditorCaption(TVAQEditorGUIFrame* Frame, const UnicodeString& LabelText);

// Holds the data source's GUI lock for the scope (released also after an exception).
class TGUILockScope {
public:
    explicit TGUILockScope(EC_ns::TVAQEditControllerBase* DataSource);
    ~TGUILockScope();
    TGUILockScope(const TGUILockScope&) = delete;
    TGUILockScope& operator=(const TGUILockScope&) = delete;

private:
    EC_ns::TVAQEditControllerBase* FDataSource;
};

// One entry of a choice: its text and the object it stands for (null for the stand-in of a value without object).
struct TChoiceItem {
    QString Text;
    Bo_ns::IVAQClass* Object = nullptr;
};

// The text of the stand-in entry of a current value that has no object.
inline constexpr char16_t UnknownRefText[] = u"(unknown_ref)";

// The selectable items of the object's property: the items the provider's item register lists for the object and
// the property's item-id definition (the class "INVALID" when the object lacks the property or its value is no
// item-id reference), each text being the provider's caption of the item's name. Current is the index of the
// property's current value; a value that is not listed is inserted first (its text, or "(unknown_ref)" without an
// object).
void ListItemChoices(Bo_ns::IVAQPropertyManager* Object, IVAQEditorContainerProvider* Provider,
                     const UnicodeString& PropertyName, std::vector<TChoiceItem>& Items, int32_t& Current);

// The item of the number in the scheme of the property's item-id reference, found through the provider's item
// register; null when the value is no reference or no item has the number.
Bo_ns::IVAQClass* FindReferenceItem(IVAQEditorContainerProvider* Provider, const Bo_ns::TVAQPropertyRef& Ref,
                                    uint32_t Number);

// A group of radio buttons, one per item, laid out in a grid of columns (row by row); the item index is the id of
// the checked button, -1 for none. Setting items or the index raises no click.
class TVAQRadioGroup : public QGroupBox {
public:
    explicit TVAQRadioGroup(QWidget* Parent);

    // Overwrites the buttons in place and removes surplus ones; no button is checked afterwards.
    void SetItems(const std::vector<TChoiceItem>& Items);
    int32_t Count() const { return static_cast<int32_t>(FButtons.size()); }
    QString ItemText(int32_t Index) const;
    Bo_ns::IVAQClass* ItemObject(int32_t Index) const;
    QRadioButton* Button(int32_t Index) const;
    void SetItemIndex(int32_t Index);
    int32_t ItemIndex() const;
    // At least 1; smaller counts are ignored.
    void SetColumns(int32_t Columns);
    int32_t Columns() const { return FColumns; }
    // Called when the user checks a button.
    void SetOnClick(std::function<void()> Handler) { FOnClick = std::move(Handler); }

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Arrange();

    QButtonGroup* FGroup;
    std::vector<QRadioButton*> FButtons;
    std::vector<Bo_ns::IVAQClass*> FObjects;
    int32_t FColumns = 1;
    std::function<void()> FOnClick;
};

// Fills the combo box with the items of ListItemChoices: items are overwritten in place, surplus ones removed, the
// current value's item selected; then the drop-down is widened to its widest text. Each item carries its object.
void FillGUIControl(QComboBox* Combo, Bo_ns::IVAQPropertyManager* Object, IVAQEditorContainerProvider* Provider,
                    const UnicodeString& PropertyName, Vaqinfo_ns::IVAQTextMeasure* Measure = nullptr);
// The same fill (the framework's name for the combo-box form).
void FillItemIDCombo(QComboBox* Combo, Bo_ns::IVAQPropertyManager* Object, IVAQEditorContainerProvider* Provider,
                     const UnicodeString& PropertyName);
// The same items as radio buttons; the current value's item becomes the group's item index.
void FillItemIDRadioGroup(TVAQRadioGroup* Group, Bo_ns::IVAQPropertyManager* Object,
                          IVAQEditorContainerProvider* Provider, const UnicodeString& PropertyName);
// Widens the drop-down list to its widest item text (never narrower than the combo box).
void AdjustDropDownWidth(QComboBox* Combo, Vaqinfo_ns::IVAQTextMeasure* Measure = nullptr);
// The object an item of a filled combo box carries; null for none.
Bo_ns::IVAQClass* ComboItemObject(const QComboBox* Combo, int32_t Index);

} // namespace Vaqobjecteditor_ns
