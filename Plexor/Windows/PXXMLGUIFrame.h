// TXMLGUIFrm: a frame whose content is one editor container, the editors a GUI frame definition of the hardware
// database describes for the objects of an edit controller.
#pragma once

#include "Plexor/Windows/BaseFrame.h"

#include <memory>

namespace EC_ns {
class TVAQEditControllerBase;
} // namespace EC_ns

namespace Vaqobjecteditor_ns {
class TVAQEditorContainer;
} // namespace Vaqobjecteditor_ns

namespace Plexor_ns {

class TXMLGUIFrm : public TBaseFrame {
public:
    // The container (of the property controller kind) on Panel6, fed by the data source (may be null) through the
    // application's provider. The name is not kept.
    TXMLGUIFrm(QWidget* Owner, const UnicodeString& Name, EC_ns::TVAQEditControllerBase* DataSource);
    ~TXMLGUIFrm() override;

    // The definition to show; the container rebuilds only for a name that differs but for letter case.
    void SetGUIFrameName(const UnicodeString& Name);
    EC_ns::TVAQEditControllerBase* GetDataSource() const;
    Vaqobjecteditor_ns::TVAQEditorContainer* GetEditorContainer() const noexcept { return FContainer.get(); }
    QWidget* Panel6() const noexcept { return FPanel6; }

    // Active only with a data source in edit mode; inactive otherwise.
    void DoEnable() override;
    void DoDisable() override;
    void GetPopupCaption(QString& Caption) override { Caption.clear(); }

private:
    QWidget* FPanel6 = nullptr;
    std::unique_ptr<Vaqobjecteditor_ns::TVAQEditorContainer> FContainer;
};

} // namespace Plexor_ns
