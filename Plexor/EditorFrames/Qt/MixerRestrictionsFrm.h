// TMixerRestrictionsFrm ("DSP Control Restrictions"): per authorisation group of the console's users, the DSP control
// functions the group may use at the console. The groups are listed on the left; the restrictable functions, each
// with a check box, on the right follow the group chosen there. The owner answers the object whose restrictions are
// edited (the restriction controller's context hook) and names the key whose terms are the functions offered.
#pragma once

#include "Plexor/Windows/BaseFrame.h"
#include "VAQPXLogic/Framework/ECInit.h"

#include <memory>

class QGroupBox;
class QLabel;

namespace Pxd_ns {
class TEditControllerAuthGroup;
class TEditControllerMixerRestriction;
} // namespace Pxd_ns

namespace Vaqtree_ns {
class TVAQTreeViewControl;
class TVTFilterableStringTree;
} // namespace Vaqtree_ns

namespace Plexor_ns {

class TMixerRestrictionsFrm : public TBaseFrame {
public:
    explicit TMixerRestrictionsFrm(QWidget* Owner = nullptr);
    ~TMixerRestrictionsFrm() override;
    static TMixerRestrictionsFrm* Create(QWidget* Owner);

    // The hardware-description key whose terms are the functions offered; the list is built again at once unless
    // the restriction controller is editing (then at its next rebuild).
    void SetRestrictionKey(const UnicodeString& Key);

    // The function side is usable only while the first selected entry of the group list is a project object.
    void GroupSelected();

    Pxd_ns::TEditControllerMixerRestriction* GetRestrictionController() const noexcept { return FRestrictions.get(); }
    Pxd_ns::TEditControllerAuthGroup* GetGroupController() const noexcept { return FGroups.get(); }
    Vaqtree_ns::TVTFilterableStringTree* UsersTree() const noexcept { return FUsersTree; }
    Vaqtree_ns::TVTFilterableStringTree* RestrictTree() const noexcept { return FRestrictTree; }
    QWidget* FunctionsPanel() const noexcept { return FPanel3; }

private:
    void BuildPanels();
    // The group list of the project that holds the object the owner has the functions edited for; null without one.
    Bo_ns::IBlockObject* GroupsOfEditedObject();

    QWidget* FPanel3 = nullptr;
    Vaqtree_ns::TVTFilterableStringTree* FUsersTree = nullptr;
    Vaqtree_ns::TVTFilterableStringTree* FRestrictTree = nullptr;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FUsersView;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FRestrictView;
    EC_ns::TVAQEditCtrlBaseInit FUsersInit{nullptr};
    EC_ns::TVAQEditCtrlBaseInit FRestrictInit{nullptr};
    std::unique_ptr<Pxd_ns::TEditControllerMixerRestriction> FRestrictions;
    std::unique_ptr<Pxd_ns::TEditControllerAuthGroup> FGroups;
};

} // namespace Plexor_ns
