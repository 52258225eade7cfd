// TVAQEdit_EDGroup: the editor that holds other editors: the root of a frame's tree (on the host control, no panel),
// a plain panel, or a group box with its caption; optionally with a header strip that folds the content away.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"

class QGroupBox;

namespace Vaqobjecteditor_ns {

// Looks of a group.
enum : int32_t {
    egkFactory = 0,  // plain panel, made by the editor factory
    egkRoot = 1,     // the root of a frame: no panel of its own, children on the parent control
    egkGroupBox = 2, // a group box with the caption, content on a panel inside the box
    egkPanel = 3,    // plain panel
};

inline constexpr char16_t OptShowHeader[] = u"ShowHeader"; // uint8 flag, 0
inline constexpr int32_t GroupHeaderHeight = 15;
// What a group box adds to the width and height of its content.
inline constexpr int32_t GroupBoxExtent = 25;

class TVAQEdit_EDGroup : public TVAQEditorBase {
public:
    TVAQEdit_EDGroup(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                     int32_t Kind);
    ~TVAQEdit_EDGroup() override;

    bool IsPropertyAccepted(const UnicodeString&, const std::vector<UnicodeString>&) override { return true; }
    bool IsActivationAllowed(const std::vector<UnicodeString>& PropertyNames) override;
    bool HasContent() override { return !FChildren.empty(); }
    void DoBeginUpdate() override;
    void DoEndUpdate() override;
    bool InitFactoryInfo() override;
    TVAQPanel* GetPanel() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    int32_t GetHeight() override;
    int32_t GetWidth() override;
    int32_t GetClientWidth() override;
    void CalcSize() override;
    QWidget* GetClientControl() override;
    void Activate() override;
    void ApplyEnabled() override;
    bool IsRoot() const override { return FKind == egkRoot; }

    int32_t GetKind() const { return FKind; }
    int32_t GetGroupIndex() const { return FGroupIndex; }
    bool GetShowHeader() const { return FShowHeader; }
    QWidget* GetClientArea() const { return FClientArea; }
    QWidget* GetHeaderPanel() const { return FHeaderPanel; }
    // The panel of the content (inside the outer panel when there is a header).
    QWidget* GetContentPanel() const { return FContentPanel; }
    QGroupBox* GetGroupBox() const { return FGroupBox; }
    // The header's click: folds or unfolds the content and lays out the whole frame again.
    void ToggleContent();

private:
    QWidget* FClientArea = nullptr;
    QWidget* FHeaderPanel = nullptr;
    QWidget* FContentPanel = nullptr;
    QGroupBox* FGroupBox = nullptr;
    int32_t FKind;
    int32_t FGroupIndex = -1;
    bool FShowHeader = false;
};

// Registers the group kind ("ED_Group", alias "EDGroup") with the editor factory; false when it was registered.
bool RegisterEditGroup();

} // namespace Vaqobjecteditor_ns
