// The pop-up base frame, the pop-up window and KeepFormOnScreen.
#include "Components/Controls/Qt/PopupFrm.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace Vaqpopup_ns {

namespace {
// The system's border width.
constexpr int kBorderWidth = 1;
constexpr int kPanelHeight = 41;
} // namespace

// ---- Frame ----

TPopupBaseFrame::TPopupBaseFrame(QWidget* parent) : QFrame(parent) {}

void TPopupBaseFrame::UpdatePopupCaption() {
    QWidget* p = parentWidget();
    QWidget* pp = p ? p->parentWidget() : nullptr;
    // Inside the tab control the frame sits one level deeper.
    for (QWidget* w = pp; w; w = w->parentWidget())
        if (auto* form = dynamic_cast<TPopupFrm*>(w)) {
            form->UpdateCaption();
            return;
        }
}

void TPopupBaseFrame::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
}

int32_t TPopupBaseFrame::ShowPopup(const QString& buttons, bool withTabs) {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    TPopupFrm form(owner, withTabs, buttons, this);
    form.UpdateCaption();
    return form.exec();
}

// ---- Window ----

TPopupFrm::TPopupFrm(QWidget* owner, bool withTabs, const QString& buttons, TPopupBaseFrame* frame)
    : QDialog(owner, Qt::Tool), FFrame(frame) {
    setObjectName(QStringLiteral("PopupFrm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FPanel2 = new QWidget(this);
    FPanel2->setObjectName(QStringLiteral("Panel2"));
    auto* inner = new QVBoxLayout(FPanel2);
    inner->setContentsMargins(0, 0, 0, 0);
    FTabControl = new QTabWidget(FPanel2);
    FTabControl->setObjectName(QStringLiteral("TabControl1"));
    inner->addWidget(FTabControl);
    FPanel1 = new QWidget(this);
    FPanel1->setObjectName(QStringLiteral("Panel1"));
    FPanel1->setFixedHeight(kPanelHeight);
    layout->addWidget(FPanel2, 1);
    layout->addWidget(FPanel1);

    const QSize frameSize = frame->size();
    if (withTabs) {
        FTabControl->addTab(frame, QString());
    } else {
        FTabControl->hide();
        inner->addWidget(frame);
    }
    const QMargins m = layout->contentsMargins();
    resize(2 * kBorderWidth + m.left() + frameSize.width() + m.right(), kPanelHeight + frameSize.height());
    frame->show();
    FPanel1->resize(width(), kPanelHeight);
    CreateButtons(buttons);
    UpdateActions();
}

TPopupFrm::~TPopupFrm() {
    FormClose();
}

void TPopupFrm::UpdateCaption() {
    QString caption;
    FFrame->GetPopupCaption(caption);
    setWindowTitle(caption);
    // With tabs, the frame's tab shows the frame's caption too.
    if (const int tab = FTabControl->indexOf(FFrame); tab >= 0)
        FTabControl->setTabText(tab, caption);
}

void TPopupFrm::CreateButtons(const QString& code) {
    const std::u16string text(reinterpret_cast<const char16_t*>(code.utf16()), static_cast<size_t>(code.size()));
    for (const TPopupButtonPlace& place : PopupButtonLayout(text, FPanel1->width(), kPanelHeight)) {
        auto* button = new QPushButton(
            QString::fromUtf16(place.Caption.data(), static_cast<qsizetype>(place.Caption.size())), FPanel1);
        button->setGeometry(place.Bounds.left, place.Bounds.top, place.Bounds.Width(),
                            place.Bounds.bottom - place.Bounds.top);
        button->setProperty("ModalResult", place.ModalResult);
        button->setProperty("CancelButton", place.Cancel);
        button->setDefault(place.Default);
        button->setAutoDefault(place.Default);
        button->show();
        const int32_t result = place.ModalResult;
        connect(button, &QPushButton::clicked, this, [this, result] {
            if (result != mrNone)
                done(result);
        });
        FButtons.push_back(button);
    }
}

void TPopupFrm::UpdateActions() {
    std::set<int32_t> results;
    FFrame->GetPopupResults(results);
    for (QPushButton* b : FButtons)
        b->setEnabled(results.count(b->property("ModalResult").toInt()) != 0);
}

bool TPopupFrm::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    // Keeps the buttons in step with the frame as the application's idle action update does.
    if (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Show || e->type() == QEvent::WindowActivate ||
        e->type() == QEvent::KeyRelease || e->type() == QEvent::MouseButtonRelease)
        UpdateActions();
    return handled;
}

void TPopupFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FFrame->PopupShown();
}

void TPopupFrm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // A Close button marked as cancel button takes Esc with its own result.
        for (QPushButton* b : FButtons)
            if (b->property("CancelButton").toBool()) {
                done(b->property("ModalResult").toInt());
                return;
            }
        done(mrCancel);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TPopupFrm::done(int result) {
    QDialog::done(result);
    FormClose();
}

void TPopupFrm::FormClose() {
    if (FClosed)
        return;
    FClosed = true;
    // The frame leaves the window; its owner keeps it.
    if (FFrame && FFrame->parentWidget()) {
        FFrame->hide();
        FFrame->setParent(nullptr);
    }
    // A button may be the sender of the click that ends the window: freed once its handler returned.
    for (QPushButton* b : FButtons)
        b->deleteLater();
    FButtons.clear();
}

void KeepFormOnScreen(QWidget* form, const std::vector<Platform::TRect>& monitors) {
    if (!form)
        return;
    const QPoint topLeft = form->mapToGlobal(QPoint(50, 50));
    const QPoint bottomRight = form->mapToGlobal(QPoint(form->width() - 50, form->height() - 50));
    const auto moved = KeepOnScreenPosition({topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()}, form->width(),
                                            form->height(), monitors, form->isMaximized());
    if (moved)
        form->move(moved->x, moved->y);
}

void KeepFormOnScreen(QWidget* form) {
    std::vector<Platform::TRect> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    auto add = [&](const QScreen* s) {
        const QRect r = s->geometry();
        monitors.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    };
    if (primary)
        add(primary);
    for (const QScreen* s : QGuiApplication::screens())
        if (s != primary)
            add(s);
    KeepFormOnScreen(form, monitors);
}

} // namespace Vaqpopup_ns
