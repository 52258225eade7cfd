// TCatalogFrm: the modal catalogue window over the catalogue model (rows with picture, title, description and
// licence, a type-filtered list, Select and Cancel), and the host through which the web service shows it.
#pragma once

#include "Shared/Web/VAQServiceWeb.h"

#include "Platform/Messages.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPainter;
class QPixmap;
class QPushButton;
class QRect;

namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVTNode;
} // namespace Vaqtree_ns

namespace Plexor_ns {

class TCatalogFrm : public QDialog {
public:
    // Pictures larger than this once decoded are not drawn.
    static constexpr int PictureAllocationLimitMB = 64;
    // The delay between a selection change and the Select button following it.
    static constexpr UINT ChangeDelayMs = 50;

    TCatalogFrm(QWidget* Owner, Vaqsvc_web::TCatalogueModel& Model);
    ~TCatalogFrm() override;
    TCatalogFrm(const TCatalogFrm&) = delete;
    TCatalogFrm& operator=(const TCatalogFrm&) = delete;

    QLabel* Label1;
    QWidget* Panel1;
    QWidget* Panel2;
    Vaqtree_ns::TVTFilterableStringTree* VSTItems;
    QPushButton* btnSelect;
    QPushButton* btnCancel;

    // The catalogue row of a list node.
    static size_t RowOf(Vaqtree_ns::TVTNode* Node);
    // The decoded picture of a row that was made, else null.
    const QPixmap* PictureOf(Vaqtree_ns::TVTNode* Node) const;
    // The number of row pictures alive.
    size_t LivePictures() const noexcept { return FLivePictures; }
    // Paints one row into the rectangle as the list does (after the list painted the cell).
    void PaintRow(QPainter& Painter, Vaqtree_ns::TVTNode* Node, const QRect& Cell);

    // Called once the window shows, inside its modal loop (tests script the window from here).
    static void SetShownHook(std::function<void(TCatalogFrm& Form)> Hook);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    struct TTreeNodeData;
    TTreeNodeData* NodeData(Vaqtree_ns::TVTNode* Node) const;
    void VSTItemsInitNode(Vaqtree_ns::TVTNode* Node, uint16_t& States);
    void VSTItemsFreeNode(Vaqtree_ns::TVTNode* Node);
    void VSTItemsChange();
    void VSTItemsNodeDblClick(Vaqtree_ns::TVTNode* Node);
    void btnSelectClick();
    void UpdateSelectButton();
    LRESULT WndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

    Vaqsvc_web::TCatalogueModel& FModel;
    HWND FWindow = 0;
    size_t FLivePictures = 0;
    bool FSyncQueued = false;
    bool FShownOnce = false;
};

// Decodes PNG or JPEG bytes under the allocation limit; a null image for anything else.
QImage DecodeCataloguePicture(const std::vector<uint8_t>& Bytes);

// Installs the host that shows the catalogue window for the web service; RemoveCatalogueWindowHost takes it away.
void InstallCatalogueWindowHost();
void RemoveCatalogueWindowHost();

} // namespace Plexor_ns
