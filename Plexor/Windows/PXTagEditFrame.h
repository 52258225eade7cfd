// TTagEditFrm: the tagging of the selected objects with object groups: one object-group controller in a tree with a
// check box per group, a caption that names what is tagged, and a panel for a single element. The frame follows a
// source controller: each update hands the controller that source's selection.
#pragma once

#include "Platform/UnicodeString.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace EC_ns {
class TVAQEditControllerBase;
}

namespace Pxd_ns {
class TEditControllerObjGroups;
}

namespace Vaqtree_ns {
class TVTFilterableStringTree;
class TVAQTreeViewControl;
} // namespace Vaqtree_ns

namespace Plexor_ns {

inline constexpr const char16_t* TagEditWindowName = u"TTagEditFrm";

class TTagEditFrm : public QWidget {
public:
    explicit TTagEditFrm(QWidget* Parent = nullptr);
    // The controller leaves edit mode, lets go of its objects and goes.
    ~TTagEditFrm() override;

    // The controller whose selection is tagged (not owned; null: none). The frame updates at once.
    void SetSourceController(EC_ns::TVAQEditControllerBase* Source);
    // Hands the controller the source's selection (none without a source or while the source is not editing), then
    // shows the caption and the enabled states.
    void UpdateObjects();

    Pxd_ns::TEditControllerObjGroups& Controller() const noexcept { return *FController; }
    Vaqtree_ns::TVTFilterableStringTree* Tree() const noexcept { return FTree; }
    QLabel* Caption() const noexcept { return FCaption; }
    QWidget* SinglePanel() const noexcept { return FSinglePanel; }
    // "Tag %d elements", "Tag the element '%s':" or "Tagging not supported".
    UnicodeString CaptionText() const;

private:
    // The groups of the application's current project as the controller's context.
    void TakeGroups();
    void ShowState();

    QLabel* FCaption = nullptr;
    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    QWidget* FSinglePanel = nullptr;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FViewControl;
    std::unique_ptr<Pxd_ns::TEditControllerObjGroups> FController;
    EC_ns::TVAQEditControllerBase* FSource = nullptr; // not owned
};

// Registers the frame with the window registry under "TTagEditFrm", and the colour dialog of the property editors as
// the controllers' colour choice.
void InstallTagEditWindow();

} // namespace Plexor_ns
