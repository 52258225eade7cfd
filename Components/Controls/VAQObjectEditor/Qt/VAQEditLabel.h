// TVAQEdit_Label ("LabelEdit"), the text editor: a field that shows a property of the first selected object and
// stores the edited text through the data source; TVAQEdit_LabelDrop ("LabelDrop"), a label that takes drag objects
// dropped on it. Also the pieces of the field cycle the time editor shares.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/Core/BaseControl/VAQInputState.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Platform/Graphics.h"

#include <QObject>

#include <functional>

class QLineEdit;
class QEvent;

namespace Bo_ns {
class ICharFilter;
class IVAQPropertyManager;
} // namespace Bo_ns

namespace Vaqobjecteditor_ns {

// Colours of a field being edited: the text converts, does not convert, is refused by the character filter.
inline constexpr Platform::TColor FieldColorConvertible = 0xDDFFC2;
inline constexpr Platform::TColor FieldColorNotConvertible = 0x8080FF;
inline constexpr Platform::TColor FieldColorRefused = 0x0000FF;
// The marker a text field appends when the selected objects hold different texts.
inline constexpr char16_t NotUniqueMarker[] = u"(Not unique!)";

// The field's Base colour (null: the window colour of the style).
void SetFieldColor(QWidget* Field, const Platform::TColor* Color);
// Colours the field by whether its text converts through the presentation of the first selected object's
// property and, with a filter, whether the filter takes it; nothing without object or property.
void ColorByConversion(QLineEdit* Field, EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property,
                       Bo_ns::ICharFilter* Filter);
// Shows a message with the information icon and the caption "Info".
void ShowInfoMessage(const UnicodeString& Text);

// Hands a widget's events to a function before the widget sees them; true from the function eats the event.
class TEventHook : public QObject {
public:
    TEventHook(QObject* Watched, std::function<bool(QEvent*)> Handler);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::function<bool(QEvent*)> FHandler;
};

class TVAQEdit_Label : public TVAQEditorBase {
public:
    TVAQEdit_Label(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                   const UnicodeString& Property);
    // The field hears nothing more of this editor: the focus leaving it while the panel goes stores nothing.
    ~TVAQEdit_Label() override;

    void RestoreFocus() override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;

    // Colours the field by whether its text converts through the property's presentation and, with a filter,
    // whether the filter takes it.
    void UpdateConversionState();
    // Stores the text when the data source allows a write and the filter takes it (cut to the limits first).
    void StoreText(const UnicodeString& Text);

    QLineEdit* GetEdit() const { return FEdit; }
    bool IsModified() const { return FModified; }
    int32_t GetMaxChars() const { return FMaxChars; }
    Bo_ns::ICharFilter* GetFilter() const { return FFilter; }

private:
    // The field's key press; true eats the key.
    bool OnKeyPress(QEvent* Event);
    void OnEditEnter();
    void OnEditExit();
    void OnEditChange();
    void MarkModified();

    QLineEdit* FEdit = nullptr;
    TEventHook* FEditHook = nullptr;
    bool FStoring = false;
    bool FModified = false;
    bool FWidthGiven = false;
    bool FPasswordGiven = false;
    bool FSettingText = false;
    int32_t FMaxBytes = 0x7FFFFFFF;
    int32_t FMaxChars = 0x7FFFFFFF;
    Bo_ns::ICharFilter* FFilter = nullptr;
    // The field shows the marker of differing texts; the first object's text without it.
    bool FShowsNotUnique = false;
    UnicodeString FFirstText;
};

class TVAQEdit_LabelDrop : public TVAQEditorBase {
public:
    TVAQEdit_LabelDrop(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                       const UnicodeString& Property);
    ~TVAQEdit_LabelDrop() override;

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    void DoUpdateEdLabel() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;

    QLabel* GetDropLabel() const { return FDropLabel; }
    // The drag hooks of the drop label: only drag objects of the controllers (kind 1) with a data source.
    void OnDragOver(const Basecontrol::TVAQDragData& Data, Basecontrol::TDragState State, bool& Accept);
    void OnDragDrop(const Basecontrol::TVAQDragData& Data);

private:
    QLabel* FDropLabel = nullptr;
};

TVAQEditorBase* CreateEditLabel(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditLabelDocInfo();
TVAQEditorBase* CreateEditLabelDrop(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                    EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditLabelDropDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_LabelEdit{
    0x090FC501, 0x0B98, 0x4715, {0xA2, 0x67, 0xF5, 0x75, 0x7D, 0x28, 0xA4, 0x5B}};
inline constexpr Bo_ns::TVAQClassID ClassID_LabelDrop{
    0x8470A7E3, 0xEB45, 0x4670, {0x84, 0x57, 0x80, 0x1B, 0x77, 0x0F, 0xBC, 0x1A}};

} // namespace Vaqobjecteditor_ns
