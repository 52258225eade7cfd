// The group editor: root, plain panel or group box, with an optional folding header.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditGroup.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace Vaqobjecteditor_ns {

namespace {

// The header strip: a click folds or unfolds its group.
class THeaderPanel : public QWidget {
public:
    THeaderPanel(QWidget* Parent, TVAQEdit_EDGroup* Group) : QWidget(Parent), FGroup(Group) {}

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override {
        if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
            FGroup->ToggleContent();
    }

private:
    TVAQEdit_EDGroup* FGroup;
};

const TVAQClassDocInfo GroupDocInfo{u"EDGroup", u"...", 0, nullptr};

// The top of a group box's content area.
int32_t GroupBoxClientTop(QGroupBox* Box) {
    QStyleOptionGroupBox option;
    option.initFrom(Box);
    option.text = Box->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    return Box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, Box).top();
}

} // namespace

TVAQEdit_EDGroup::TVAQEdit_EDGroup(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                   EC_ns::TVAQEditControllerBase* DataSource, int32_t Kind)
    : TVAQEditorBase(Frame, ParentControl, DataSource), FKind(Kind) {
    if (FKind != egkRoot && FGUIFrame) {
        FGroupIndex = static_cast<int32_t>(FGUIFrame->Groups().size());
        FGUIFrame->Groups().push_back(this);
    }
    InitFactoryInfo();
}

TVAQEdit_EDGroup::~TVAQEdit_EDGroup() {
    if (FGUIFrame) {
        auto& panels = FGUIFrame->GroupPanels();
        panels.erase(std::remove(panels.begin(), panels.end(), FContentPanel), panels.end());
        auto& groups = FGUIFrame->Groups();
        groups.erase(std::remove(groups.begin(), groups.end(), this), groups.end());
    }
    DeleteChildren();
    // The base deletes the panel and with it the header, the content, the box and the client area.
}

bool TVAQEdit_EDGroup::IsActivationAllowed(const std::vector<UnicodeString>& PropertyNames) {
    return !FChildren.empty() && TVAQEditorBase::IsActivationAllowed(PropertyNames);
}

void TVAQEdit_EDGroup::DoBeginUpdate() {
    if (!IsRoot())
        GetPanel();
}

void TVAQEdit_EDGroup::DoEndUpdate() {
    if (IsRoot())
        return;
    if (FClientArea) {
        int32_t left = FBounds.Left + FMargins[0];
        int32_t top = FBounds.Top + FMargins[1];
        if (FLevel == 1 && FGUIFrame) {
            left -= FGUIFrame->GetHorzOffset();
            top -= FGUIFrame->GetVertOffset();
        }
        int32_t width = FBounds.Width();
        if (FAlign == edaTop && FLevel == 1 && FGUIFrame)
            width = FGUIFrame->GetHostClientWidth() - FMargins[0] - FMargins[2];
        width = std::max(0, width);
        const int32_t height = std::max(0, FBounds.Height());
        GetPanel()->setGeometry(left, top, width, height);
        if (FHeaderPanel) {
            FHeaderPanel->setGeometry(0, 0, width, GroupHeaderHeight);
            FContentPanel->setGeometry(0, GroupHeaderHeight, width, std::max(0, height - GroupHeaderHeight));
        }
        if (FGroupBox) {
            const int32_t boxWidth = std::max(0, FContentPanel->width() - 3);
            const int32_t boxHeight = std::max(0, FContentPanel->height() - 3);
            FGroupBox->setGeometry(0, 0, boxWidth, boxHeight);
            const int32_t clientTop = FClientArea->y();
            FClientArea->setGeometry(0, clientTop, boxWidth, std::max(0, boxHeight - clientTop - 3));
        }
    } else
        TVAQEditorBase::DoEndUpdate();
    GetPanel()->setVisible(FActive);
}

bool TVAQEdit_EDGroup::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_EDGroup));
    return true;
}

TVAQPanel* TVAQEdit_EDGroup::GetPanel() {
    if (IsRoot())
        return nullptr;
    if (!FPanel) {
        FPanel = new TVAQPanel(FParentControl);
        FPanel->hide();
        FContentPanel = FPanel;
        if (FShowHeader) {
            FHeaderPanel = new THeaderPanel(FPanel, this);
            FHeaderPanel->setGeometry(0, 0, FPanel->width(), GroupHeaderHeight);
            FHeaderPanel->setAutoFillBackground(true);
            QPalette palette = FHeaderPanel->palette();
            palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
            FHeaderPanel->setPalette(palette);
            FHeaderPanel->hide();
            FContentPanel = new TVAQPanel(FPanel);
            FContentPanel->move(0, GroupHeaderHeight);
            FContentPanel->hide();
        }
        FClientArea = FContentPanel;
        if (FKind == egkGroupBox) {
            FGroupBox = new QGroupBox(FContentPanel);
            FGroupBox->setTitle(QStringLiteral(" ") + QString::fromStdU16String(FLabelText) + QStringLiteral(" "));
            const size_t listed = FGUIFrame ? FGUIFrame->GroupPanels().size() : 0;
            FGroupBox->setObjectName(QStringLiteral("ED_GrpBox_%1").arg(listed));
            FClientArea = new TVAQPanel(FGroupBox);
            FClientArea->move(0, GroupBoxClientTop(FGroupBox));
            FClientArea->hide();
        }
        FClientArea->setProperty("Tag", FTag);
        if (FGUIFrame)
            FGUIFrame->GroupPanels().push_back(FContentPanel);
    }
    return FPanel;
}

void TVAQEdit_EDGroup::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    if (FDefinition)
        GetControlOptions()->DeclareUInt8(OptShowHeader, 0);
    FShowHeader = false;
}

void TVAQEdit_EDGroup::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    if (std::find(AssignedNames.begin(), AssignedNames.end(), UnicodeString(OptShowHeader)) != AssignedNames.end())
        FShowHeader = GetControlOptions()->GetPropValue<uint8_t>(OptShowHeader) != 0;
}

int32_t TVAQEdit_EDGroup::GetHeight() {
    if (IsRoot()) {
        int32_t height = 0;
        for (TVAQEditorBase* child : FChildren)
            if (child->IsActive())
                height += child->GetHeight();
        return height;
    }
    int32_t height = 0;
    if (FContentPanel && !FContentPanel->isHidden()) {
        height = TVAQEditorBase::GetHeight();
        if (FKind == egkGroupBox)
            height += GroupBoxExtent;
    }
    if (FHeaderPanel)
        height += GroupHeaderHeight;
    return height;
}

int32_t TVAQEdit_EDGroup::GetWidth() {
    int32_t width = TVAQEditorBase::GetWidth();
    if (FKind == egkGroupBox && FClientArea)
        width += GroupBoxExtent;
    return width;
}

int32_t TVAQEdit_EDGroup::GetClientWidth() {
    int32_t width = GetWidth() - FMargins[0] - FMargins[2];
    if (FKind == egkGroupBox)
        width += GroupBoxExtent;
    return width;
}

void TVAQEdit_EDGroup::CalcSize() {
    SetSizeFromControl(nullptr, GetWidth(), GetHeight());
}

QWidget* TVAQEdit_EDGroup::GetClientControl() {
    if (IsRoot())
        return FParentControl;
    GetPanel();
    return FClientArea;
}

void TVAQEdit_EDGroup::Activate() {
    if (FActive)
        GetPanel();
    if (!FPanel)
        return;
    for (QWidget* control : {FPanel, FContentPanel, FClientArea, FHeaderPanel})
        if (control)
            control->setVisible(FActive);
}

void TVAQEdit_EDGroup::ApplyEnabled() {
    for (TVAQEditorBase* child : FChildren)
        if (child->IsActive())
            child->ApplyEnabled();
    QWidget* control = IsRoot() ? FParentControl : GetPanel();
    if (control)
        control->setEnabled(FEnabled);
}

void TVAQEdit_EDGroup::ToggleContent() {
    if (!FContentPanel)
        return;
    FContentPanel->setVisible(FContentPanel->isHidden());
    if (FGUIFrame)
        FGUIFrame->UpdateBounds();
}

bool RegisterEditGroup() {
    TFactoryInfo info{[](TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                         const UnicodeString&) -> TVAQEditorBase* {
                          return new TVAQEdit_EDGroup(Frame, Parent, DataSource, egkFactory);
                      },
                      [] { return &GroupDocInfo; }, u"ED_Group"};
    const bool registered = RegisterEditor(ClassID_EDGroup, std::move(info));
    RegisterEditorAlias(u"EDGroup", ClassID_EDGroup);
    return registered;
}

} // namespace Vaqobjecteditor_ns
