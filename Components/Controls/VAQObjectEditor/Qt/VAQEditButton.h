// TVAQEdit_Button ("Button"): a push button that sends a message to the data source's window or writes a fixed
// number; TVAQEdit_ColorDialog ("ColorDialog"): a six-digit hexadecimal colour field with a swatch button that opens
// the colour dialog.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"

#include <QColor>
#include <QPixmap>

#include <functional>

class QLineEdit;
class QPushButton;

namespace Vaqobjecteditor_ns {

inline constexpr Bo_ns::TVAQClassID ClassID_Button{
    0x61BC5305, 0x238C, 0x40BE, {0xBF, 0x19, 0x7F, 0xA6, 0x6A, 0x58, 0xA0, 0x9A}};
inline constexpr Bo_ns::TVAQClassID ClassID_ColorDialog{
    0x259505E8, 0x5408, 0x42CD, {0xA1, 0x8C, 0xCC, 0xAF, 0xB0, 0x58, 0x6F, 0xC9}};

// Whether a button may send the message number: the user range 0x400 to 0x7FFF without the drawn controls' own
// 0x5800 to 0x59FF.
bool IsButtonMessageAllowed(uint32_t Message);

class TVAQEdit_Button : public TVAQEditorBase {
public:
    TVAQEdit_Button(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                    const UnicodeString& Property);

    void DoBeginUpdate() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void CalcSize() override;

    QPushButton* GetButton() const { return FButton; }
    // The button's click: the options are read now.
    void OnClick();

private:
    QPushButton* FButton = nullptr;
};

// Asks the user for a colour starting at Initial; true with the choice in Chosen when the user confirmed.
using TColorDialogProvider = std::function<bool(QWidget* Parent, const QColor& Initial, QColor& Chosen)>;
// Replaces the colour dialog (none: the platform's dialog, fully open, any colour).
void SetColorDialogProvider(TColorDialogProvider Provider);
// Asks the user for a colour through the installed dialog (the platform's without one); true with a valid choice.
bool RunColorDialog(QWidget* Parent, const QColor& Initial, QColor& Chosen);

class TVAQEdit_ColorDialog : public TVAQEditorBase {
public:
    TVAQEdit_ColorDialog(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                         const UnicodeString& Property);
    ~TVAQEdit_ColorDialog() override;

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;

    QLineEdit* GetEdit() const { return FEdit; }
    QPushButton* GetButton() const { return FButton; }
    const QPixmap& GetSwatch() const { return FSwatch; }
    bool IsModified() const { return FModified; }
    uint32_t GetRGBValue() const { return FRGBValue; }
    // Writes the field's text as a colour with alpha FF (fewer than six digits are padded with zeros in front).
    void WriteText(const QString& Text);
    // Writes the colour into "RGBValue" through the set-property action.
    void WriteColor(uint32_t Value);
    void OnSelectClick();

private:
    class TKeyFilter;
    friend class TKeyFilter;
    void DrawSwatch();

    QPushButton* FButton = nullptr;
    QLineEdit* FEdit = nullptr;
    bool FModified = false;
    QPixmap FSwatch;
    uint32_t FRGBValue = 0;
    TKeyFilter* FKeyFilter = nullptr;
};

TVAQEditorBase* CreateEditButton(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                 const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditButtonDocInfo();
TVAQEditorBase* CreateEditColorDialog(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                      EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditColorDialogDocInfo();

} // namespace Vaqobjecteditor_ns
