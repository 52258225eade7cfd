// TVAQEdit_Colors: the colours of several colour items of one object (TFT controls, fader channels): one row per
// item, one small cell per offered colour, a drop-down cell with the colours beyond the direct cells and, with
// "EnableFlash", a flash cell.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQColorImages.h"

#include <QComboBox>
#include <QPointer>

#include <memory>
#include <vector>

namespace Bo_ns {
class IItemRegister;
class IVAQPropertyManager;
} // namespace Bo_ns

namespace Pxd_ns {
class IPXObject;
}

namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVTNode;
class IVTEditLink;
} // namespace Vaqtree_ns

namespace Vaqobjecteditor_ns {

// The hidden list of the colours beyond the direct columns and the in-place combo box a drop-down cell opens:
// one entry per colour with its caption, picture and id.
void FillColorCombo(QComboBox* Combo, const std::vector<TOfferedColor>& Colors, const TColorImageList& Images);
// The in-place editor of a drop-down cell: a combo box with the colours, the one with the id selected (else the
// first); Pick runs with the chosen id after the edit ended. The tree frees the combo box when the edit ends.
std::shared_ptr<Vaqtree_ns::IVTEditLink> MakeColorComboLink(const std::vector<TOfferedColor>& Colors,
                                                            const TColorImageList& Images, uint32_t CurrentID,
                                                            std::function<void(uint32_t ID)> Pick);
// The item register the editors look colours up in: the container provider's, else the object's project's.
Bo_ns::IItemRegister* ColorItemRegister(TVAQEditorGUIFrame* Frame, Pxd_ns::IPXObject* Object);
// Writes the provider's id object of the named type's value to the property (nothing when the register has none).
bool WriteTypedValue(EC_ns::TVAQEditControllerBase* DataSource, Bo_ns::IItemRegister* Register,
                     const UnicodeString& TypeName, uint32_t Value, const UnicodeString& Property);

class TVAQEdit_Colors : public TVAQEditorBase {
public:
    TVAQEdit_Colors(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                    const UnicodeString& Property);
    ~TVAQEdit_Colors() override;

    bool IsPropertyAccepted(const UnicodeString& Name, const std::vector<UnicodeString>& PropertyNames) override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;

    // What a mouse press on a cell does: a direct colour cell writes its colour, the flash cell toggles flashing,
    // the drop-down cell opens the combo box.
    void CellPressed(int32_t Row, int32_t Column);

    Vaqtree_ns::TVTFilterableStringTree* GetTree() const { return FTree; }
    QComboBox* GetComboBox() const { return FCBox; }
    const TColorImageList& GetImages() const { return FImages; }
    bool GetEnableFlash() const { return FEnableFlash; }
    int32_t GetFirstColorColumn() const { return FFirstColorColumn; }
    int32_t GetFlashColumn() const { return FFlashColumn; }
    int32_t GetComboColumn() const { return FComboColumn; }
    int32_t GetLastDirectColumn() const { return FLastDirectColumn; }
    int32_t GetNoSelectionImage() const { return FNoSelImage; }
    int32_t GetSelectedImage() const { return FSelImage; }
    size_t GetRowCount() const { return FRows.size(); }
    // The colours of the direct columns, in column order.
    const std::vector<TOfferedColor>& GetDirectColors() const { return FOffer.Direct; }
    // The number of refills so far.
    uint32_t GetFillCount() const { return FFillCount; }

private:
    struct TColorNodeData {
        UnicodeString Caption;
        UnicodeString Property;
        Bo_ns::IVAQPropertyManager* Item = nullptr;
    };

    void InitColumns(Pxd_ns::IPXObject* Object);
    void InitRows(Pxd_ns::IPXObject* Object);
    void UpdateControlHeight();
    bool IsDirectColumn(int32_t Column) const;
    // The row's current colour id; false when the item has no colour.
    bool RowColor(int32_t Row, uint32_t& ID) const;
    bool RowFlash(int32_t Row) const;
    void WriteColor(int32_t Row, Bo_ns::IItemIDProvider* Provider);
    void PaintCell(QPainter& Painter, Vaqtree_ns::TVTNode* Node, int32_t Column, const QRect& Cell);
    void OpenComboEditor(int32_t Row, int32_t Column);

    Pxd_ns::IPXObject* FLastObject = nullptr;
    uint32_t FLastChange = 0;
    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    bool FEnableFlash = false;
    int32_t FFirstColorColumn = 0;
    int32_t FFlashColumn = -2;
    int32_t FComboColumn = -1;
    int32_t FLastDirectColumn = -1;
    int32_t FNoSelImage = -1;
    int32_t FSelImage = -1;
    TColorOffer FOffer;
    std::vector<UnicodeString> FColorItems;
    std::vector<TColorNodeData> FRows;
    TColorImageList FImages;
    QPointer<QComboBox> FCBox;
    bool FAllColors = false;
    uint32_t FFillCount = 0;
};

TVAQEditorBase* CreateEditColors(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                 const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditColorsDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_ColorList{
    0x032C9C5E, 0x356A, 0x4A4C, {0x88, 0xEA, 0xAD, 0x43, 0xE3, 0xAF, 0xD7, 0x4E}};

} // namespace Vaqobjecteditor_ns
