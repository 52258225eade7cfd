// TPopupBaseFrame, the base of frames that can also be shown alone, and TPopupFrm, the modal window that borrows
// such a frame above a row of letter-coded buttons; KeepFormOnScreen.
#pragma once

#include "Components/Controls/Core/PopupLayout.h"

#include <QDialog>
#include <QFrame>

#include <set>
#include <vector>

class QPushButton;
class QTabWidget;

namespace Vaqpopup_ns {

class TPopupFrm;

class TPopupBaseFrame : public QFrame {
public:
    explicit TPopupBaseFrame(QWidget* parent = nullptr);

    // Adds the modal results whose buttons are enabled; the base adds none.
    virtual void GetPopupResults(std::set<int32_t>& results) {}
    // The caption of the pop-up window; the base gives the empty text.
    virtual void GetPopupCaption(QString& caption) { caption.clear(); }
    // Asks a hosting pop-up window to refresh its caption.
    virtual void UpdatePopupCaption();
    // The pop-up window was shown.
    virtual void PopupShown() {}

    // Shows the frame modally in a pop-up window with the buttons of the code; answers the modal result.
    int32_t ShowPopup(const QString& buttons, bool withTabs);

protected:
    // No context menu opens from the frame itself.
    void contextMenuEvent(QContextMenuEvent* e) override;
};

class TPopupFrm : public QDialog {
public:
    TPopupFrm(QWidget* owner, bool withTabs, const QString& buttons, TPopupBaseFrame* frame);
    ~TPopupFrm() override;

    virtual void UpdateCaption();
    // Enables exactly the buttons whose result the frame allows (runs whenever the window is idle).
    void UpdateActions();
    const std::vector<QPushButton*>& Buttons() const { return FButtons; }
    QWidget* Panel1() const { return FPanel1; }
    QWidget* Panel2() const { return FPanel2; }
    TPopupBaseFrame* Frame() const { return FFrame; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int result) override;
    bool event(QEvent* e) override;

private:
    void CreateButtons(const QString& code);
    void FormClose();

    QWidget* FPanel1;
    QWidget* FPanel2;
    QTabWidget* FTabControl;
    TPopupBaseFrame* FFrame;
    std::vector<QPushButton*> FButtons;
    bool FClosed = false;
};

// Moves the form back when the part of it 50 pixels inside its edges lies outside every monitor (monitors: their
// bounds, the first the primary; by default the screens of the desktop).
void KeepFormOnScreen(QWidget* form);
void KeepFormOnScreen(QWidget* form, const std::vector<Platform::TRect>& monitors);

} // namespace Vaqpopup_ns
