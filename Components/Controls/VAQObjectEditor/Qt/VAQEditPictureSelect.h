// TVAQEdit_PictureSelect ("PictureSelect"): the value of an item-id property chosen from a drop-down list that shows
// each item's stored picture under its text, on a background the user can switch.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Platform/Graphics.h"

#include <QRect>

#include <vector>

class QComboBox;
class QPainter;
class QPushButton;

namespace Bo_ns {
class IItemIDProvider;
}

namespace Vaqobjecteditor_ns {

class TVAQEdit_PictureSelect : public TVAQEditorBase {
public:
    TVAQEdit_PictureSelect(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                           const UnicodeString& Property);

    void RestoreFocus() override {}
    void DoBeginUpdate() override;
    // Fills the list with the items the property may take, the current one chosen.
    void DoUpdate() override;
    void DoClear() override;
    UnicodeString GetDescription() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;

    // Draws one entry: background (highlight when selected), its text, and the picture of the stored file its item
    // provides, FPreviewWidth x aspect ratio wide and FPreviewHeight high. Answers where the picture went (empty
    // without one).
    QRect OnDrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Selected);
    // Writes the chosen entry's item to the property (not while the controller is setting a property).
    void OnComboChange(int Index);
    void OnBackgroundClick(QPushButton* Button);
    // Appends an entry with its item.
    void AddItem(const UnicodeString& Text, Bo_ns::IItemIDProvider* Item);

    QComboBox* Combo() const { return FCombo; }
    QPushButton* BackgroundButton(int Index) const { return Index >= 0 && Index < 3 ? FButtons[Index] : nullptr; }
    int32_t ItemHeight() const;
    Platform::TColor ImageBackground() const { return FImageBackground; }
    QColor ItemTextColor() const;
    bool FreeBackground() const { return FFreeBackground; }

private:
    QComboBox* FCombo = nullptr;
    QPushButton* FButtons[3] = {nullptr, nullptr, nullptr};
    uint32_t FPreviewWidth = 16;
    uint32_t FPreviewHeight = 16;
    int32_t FItemMargin = 2;
    int32_t FLabelSize = -1;
    bool FShowText = true;
    bool FFreeBackground = false;
    int32_t FTextHeight = 0;
    Platform::TColor FImageBackground = Platform::clWindow;
    std::vector<Bo_ns::IItemIDProvider*> FItems;
    bool FFilling = false;
};

TVAQEditorBase* CreateEditPictureSelect(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                        EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditPictureSelectDocInfo();

} // namespace Vaqobjecteditor_ns
