// TVAQEdit_PageControl ("PageControl"): one tab per GUI frame named in its property text; the active tab shows that
// frame's editors through a nested editor container.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"

#include <memory>

class QTabWidget;

namespace Vaqobjecteditor_ns {

class TVAQEditorContainer;

class TVAQEdit_PageControl : public TVAQEditorBase {
public:
    TVAQEdit_PageControl(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                         const UnicodeString& Property);
    ~TVAQEdit_PageControl() override;

    // Any property text is taken: it names the frames.
    bool IsPropertyAccepted(const UnicodeString&, const std::vector<UnicodeString>&) override { return true; }
    void DoBeginUpdate() override;
    // The tabs' captions: the frame labels of the first selected object's XML class.
    void DoUpdate() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;
    void Activate() override;

    // The nested container, made on first use: a slave of the data source, inside the container of this editor's
    // frame, without a frame name until a tab gives it one.
    TVAQEditorContainer* GetContainer();
    // One tab sheet per comma-separated frame name (the sheet's object name), with a label on it.
    void BuildTabs();
    // Shows the active tab's frame in the nested container and lays the outer frame out again.
    void OnPageChange();

    QTabWidget* PageControl() const { return FPageControl; }

private:
    QTabWidget* FPageControl = nullptr;
    std::unique_ptr<TVAQEditorContainer> FContainer;
    bool FChanging = false;
};

TVAQEditorBase* CreateEditPageControl(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                      EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditPageControlDocInfo();

} // namespace Vaqobjecteditor_ns
