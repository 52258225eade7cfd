// TVAQEdit_ComboBox ("ComboBox"): a drop-down list of the selectable items of a property, with a picture in front
// of each item when the items' providers carry one; the chosen item's object is written back.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"

#include <QByteArray>
#include <QPixmap>

#include <functional>
#include <vector>

class QAbstractItemDelegate;
class QComboBox;

namespace Vaqobjecteditor_ns {

inline constexpr Bo_ns::TVAQClassID ClassID_ComboBox{
    0xF5E0CD1A, 0x6CD8, 0x4D5B, {0xB3, 0x74, 0x64, 0x91, 0x77, 0xD5, 0x7B, 0x44}};

// The bytes of the program's bitmap resource of a name (empty when there is none).
using TBitmapResourceSource = std::function<QByteArray(const UnicodeString& Name)>;
// Replaces the resource lookup (none: the program's Qt resources under ":/bitmaps/", at most 16 MiB each).
void SetBitmapResourceSource(TBitmapResourceSource Source);

class TVAQEdit_ComboBox : public TVAQEditorBase {
public:
    TVAQEdit_ComboBox(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                      const UnicodeString& Property);
    ~TVAQEdit_ComboBox() override;

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    UnicodeString GetDescription() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;

    QComboBox* GetComboBox() const { return FCBox; }
    // The pictures by item index; empty until a fill.
    const std::vector<QPixmap>& GetImages() const { return FImages; }
    // Whether the items are drawn with their pictures.
    bool IsOwnerDrawn() const { return FOwnerDrawn; }
    // The user chose the item.
    void OnSelect(int32_t Index);

private:
    class TPictureDelegate;
    class TLabelClick;
    void InitImages();

    QComboBox* FCBox = nullptr;
    std::vector<QPixmap> FImages;
    bool FOwnerDrawn = false;
    TPictureDelegate* FDelegate = nullptr;
    QAbstractItemDelegate* FPlainDelegate = nullptr;
    TLabelClick* FLabelClick = nullptr;
};

TVAQEditorBase* CreateEditComboBox(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                   EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditComboBoxDocInfo();

} // namespace Vaqobjecteditor_ns
