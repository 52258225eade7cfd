// TVAQEdit_KeyColors: the prioritised lists of a programmable key, edited through the key's controller: in colour
// mode its lamp colours (a colour cell per offered colour, a drop-down cell, a flash cell), in label mode its
// conditional labels (a label edit under the list); each row with its logic source. Rows are added, removed,
// reordered (buttons or dragging a row onto another) and get logic sources ("Source...", the pop-up menu or a logic
// source dropped on them); every change is an action of the controller with its undo entry.
#pragma once

#include "Components/Controls/Core/BaseControl/VAQDragTracker.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQColorImages.h"

#include <QPointer>

#include <memory>
#include <vector>

class QLineEdit;
class QMenu;
class QPushButton;

namespace Bo_ns {
class IVAQPropertyManager;
}

namespace EC_ns {
class TVAQEditCtrlDragObject;
}

namespace Pxd_ns {
class IKey;
class IPXObject;
class TLogicID;
} // namespace Pxd_ns

namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVTNode;
} // namespace Vaqtree_ns

namespace Vaqobjecteditor_ns {

// The actions of the key's controller the editor runs.
enum : int32_t {
    kcaAddColor = 101,
    kcaDeleteColor = 102,
    kcaAddLabel = 103,
    kcaDeleteLabel = 104,
    kcaColorPrio = 105,
    kcaLabelPrio = 106,
    kcaKeyColorLogic = 107,
};

class TVAQEdit_KeyColors : public TVAQEditorBase {
public:
    TVAQEdit_KeyColors(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                       const UnicodeString& Property, bool LabelMode = false);
    ~TVAQEdit_KeyColors() override;

    bool IsPropertyAccepted(const UnicodeString&, const std::vector<UnicodeString>&) override { return true; }
    bool IsActivationAllowed(const std::vector<UnicodeString>& PropertyNames) override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void CalcSize() override;

    // ---- what the user does
    void Add();
    void Remove();
    // Up (-1) or down (+1) in priority.
    void Move(int32_t Direction);
    // "Source...": the logic source picker follows the selected row's logic source and shows.
    void SelectSource();
    // "Set lamp source = (Self)": the selected row's logic source becomes the key itself.
    void SetSelfSource();
    // "Set lamp source = %s": the selected row's logic source becomes a copy of the lamp source the key's device
    // offers.
    void SetDeviceSource();
    // The value of the lamp source the key's device offers, 0 for none.
    uint32_t GetDeviceLampSource() const { return FDeviceLamp; }
    // Sets the row's logic source (action 107 with the row's logic index).
    bool SetLogicSource(int32_t Row, Pxd_ns::TLogicID* ID);
    // A press on a cell (colour mode): a colour cell writes its colour, the flash cell toggles flashing, the
    // drop-down cell opens the combo box.
    void CellPressed(int32_t Row, int32_t Column);
    // A drag over or a drop on the row at the point of the tree's viewport ((-1, -1): the selected row).
    bool AcceptsDrag(const Basecontrol::TVAQDragData& Data, QPoint Point);
    void Drop(const Basecontrol::TVAQDragData& Data, QPoint Point);
    // The pop-up menu as it would open now (rebuilt on every call; owned by the tree).
    QMenu* BuildPopupMenu();
    // The drag data a row drag of this list carries.
    Basecontrol::TVAQDragData RowDragData() const;

    // ---- state
    Vaqtree_ns::TVTFilterableStringTree* GetTree() const { return FTree; }
    QPushButton* GetAddButton() const { return FAdd; }
    QPushButton* GetRemoveButton() const { return FRemove; }
    QPushButton* GetUpButton() const { return FUp; }
    QPushButton* GetDownButton() const { return FDown; }
    QPushButton* GetSourceButton() const { return FSource; }
    QWidget* GetButtonPanel() const { return FButtonPanel; }
    QWidget* GetLabelPanel() const { return FLabelPanel; }
    QLineEdit* GetLabelEdit() const { return FLabelEdit; }
    QWidget* GetLabelCaption() const { return FLabelCaption; }
    bool IsLabelMode() const { return FLabelMode; }
    bool GetAllowUserdefColors() const { return FAllowUserdef; }
    uint32_t GetLogicIndexOffset() const { return FLogicOffset; }
    int32_t GetFlashColumn() const { return FFlashColumn; }
    int32_t GetSourceColumn() const { return FSourceColumn; }
    int32_t GetComboColumn() const { return FComboColumn; }
    int32_t GetLastDirectColumn() const { return FLastDirectColumn; }
    const std::vector<TOfferedColor>& GetDirectColors() const { return FOffer.Direct; }
    const std::vector<TOfferedColor>& GetDropDownColors() const { return FOffer.DropDown; }
    const TColorImageList& GetImages() const { return FImages; }
    size_t GetRowCount() const { return FRows.size(); }
    int32_t SelectedRow() const;
    void SelectRow(int32_t Row);
    UnicodeString RowProperty(int32_t Row) const;

protected:
    bool eventFilterHook(QObject* Watched, QEvent* Event);

private:
    struct TColorNodeData {
        UnicodeString Number;
        UnicodeString Property;
        UnicodeString Source;
        UnicodeString Label;
        uint16_t LabelMax = 255;
        Bo_ns::IVAQPropertyManager* Item = nullptr;
        bool HasColor = false;
        uint32_t ColorID = 0;
        bool Flash = false;
    };

    Pxd_ns::IKey* Key() const;
    Bo_ns::IVAQPropertyManager* KeyProperties() const;
    void InitColumns(Pxd_ns::IKey* Key);
    void InitRows(Pxd_ns::IKey* Key);
    void UpdateLayout();
    void SelectionChanged();
    bool IsDirectColumn(int32_t Column) const;
    void WriteColor(int32_t Row, Bo_ns::IItemIDProvider* Provider);
    void WriteFlash(int32_t Row, bool On);
    void PaintCell(QPainter& Painter, Vaqtree_ns::TVTNode* Node, int32_t Column, const QRect& Cell);
    // The logic-id value of the key's logic entry with the index, or null.
    Pxd_ns::TLogicID* LogicEntry(uint32_t Index, UnicodeString* Name = nullptr) const;
    // The device's lamp source as a temporary logic id of the key (it finds the key's project for its text).
    void FillDeviceLamp(Pxd_ns::TLogicID& ID) const;
    // Runs the controller's action; rows and offsets outside the parameters' ranges are refused.
    bool RunKeyAction(int32_t ActionID, int32_t Index, int32_t Offset, Pxd_ns::TLogicID* Logic);
    int32_t RowAt(QPoint Point) const;
    void CommitLabel();

    bool FOwnLamp = false;
    uint32_t FDeviceLamp = 0;
    Pxd_ns::IPXObject* FLastObject = nullptr;
    uint32_t FLastChange = 0;
    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    std::vector<UnicodeString> FColorItems;
    std::vector<TColorNodeData> FRows;
    TColorImageList FImages;
    TColorOffer FOffer;
    QWidget* FButtonPanel = nullptr;
    QWidget* FLabelPanel = nullptr;
    QWidget* FUpDownPanel = nullptr;
    QPushButton* FSource = nullptr;
    QPushButton* FAdd = nullptr;
    QPushButton* FRemove = nullptr;
    QPushButton* FDown = nullptr;
    QPushButton* FUp = nullptr;
    QLineEdit* FLabelEdit = nullptr;
    QWidget* FLabelCaption = nullptr;
    QPointer<QMenu> FPopup;
    int32_t FMinHeight = 0;
    int32_t FFlashColumn = -1;
    int32_t FSourceColumn = -1;
    int32_t FComboColumn = -1;
    int32_t FLastDirectColumn = -1;
    int32_t FNoSelImage = -1;
    int32_t FSelImage = -1;
    bool FEnableAddRemove = false;
    bool FEnableLogic = false;
    bool FLabelMode = false;
    bool FAllowUserdef = false;
    uint32_t FLogicOffset = 0;
    double FScale = 1.0;
    bool FLabelEdited = false;
    int32_t FRowToReselect = -1;
    std::unique_ptr<EC_ns::TVAQEditCtrlDragObject> FRowDrag;
    std::unique_ptr<QObject> FFilter;
};

// The conditional labels of a key: the key colour editor in label mode.
class TVAQEdit_KeyLabels : public TVAQEdit_KeyColors {
public:
    TVAQEdit_KeyLabels(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                       const UnicodeString& Property)
        : TVAQEdit_KeyColors(Frame, ParentControl, DataSource, Property, true) {}
};

TVAQEditorBase* CreateEditKeyColors(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                    EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
TVAQEditorBase* CreateEditKeyLabels(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                    EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditKeyColorsDocInfo();
const TVAQClassDocInfo* EditKeyLabelsDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_KeyColorList{
    0x4277DC81, 0x9654, 0x494A, {0x84, 0xB5, 0x15, 0x7C, 0x05, 0x9D, 0xDC, 0x45}};
inline constexpr Bo_ns::TVAQClassID ClassID_KeyLabelList{
    0x4B0197D3, 0x0FF3, 0x4831, {0x98, 0x59, 0x4E, 0x04, 0x8C, 0x9D, 0xB9, 0x26}};

} // namespace Vaqobjecteditor_ns
