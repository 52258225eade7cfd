// The message form's Qt dialog, its keys and countdown, and the rule that one message shows at a time.
#include "Components/Controls/Qt/Forms/VAQQtMsgFormHost.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "Platform/Messages.h"
#include "Platform/Threads.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace Vaqforms_ns {

using Vaqinfo_ns::TVAQMsgForm;

namespace {

// The panel of the countdown line and the buttons, at the bottom of the form.
constexpr int kPanelHeight = 60;

QPointer<QDialog> g_shown;          // main thread only
std::vector<QEventLoop*> g_waiting; // the loops of the messages that wait for the shown one to close

void WakeWaiting() {
    for (QEventLoop* Loop : g_waiting)
        Loop->quit();
}

QStyle::StandardPixmap IconOf(uint32_t Kind, bool& Has) {
    Has = true;
    switch (Kind) {
    case 1:
        return QStyle::SP_MessageBoxWarning;
    case 3:
        return QStyle::SP_MessageBoxQuestion;
    case 4:
        return QStyle::SP_MessageBoxInformation;
    case 5:
        return QStyle::SP_MessageBoxCritical;
    default:
        Has = false;
        return QStyle::SP_MessageBoxInformation;
    }
}

QRect BoxOf(int Left, int Top, int Width, int Height) {
    return QRect(Left, Top, std::max(Width, 0), std::max(Height, 0));
}

// The dialog of one form: shows the form's state and hands clicks and keys to it.
class TMsgDialog final : public QDialog {
public:
    TMsgDialog(TVAQMsgForm& Form, int CountdownMs) : FForm(Form) {
        setObjectName(QStringLiteral("VAQMsgForm"));
        setWindowTitle(ToQString(Form.Caption()));
        setFixedSize(Form.ClientWidth(), Form.ClientHeight());
        move(Form.Left(), Form.Top());

        bool HasIcon = false;
        const QStyle::StandardPixmap Pixmap = IconOf(Form.IconKind(), HasIcon);
        auto* Image = new QLabel(this);
        Image->setObjectName(QStringLiteral("Image"));
        const Vaqinfo_ns::TVAQControlBox& ImageBox = Form.Image();
        Image->setGeometry(BoxOf(ImageBox.left, ImageBox.top, ImageBox.width, ImageBox.height));
        Image->setAlignment(Qt::AlignCenter);
        if (HasIcon)
            Image->setPixmap(style()->standardIcon(Pixmap, nullptr, this).pixmap(32, 32));

        auto* Label = new QLabel(this);
        Label->setObjectName(QStringLiteral("Label"));
        Label->setTextFormat(Qt::PlainText);
        Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Label->setText(ToQString(Form.LabelText()));
        const Vaqinfo_ns::TVAQControlBox& LabelBox = Form.Label();
        Label->setGeometry(BoxOf(LabelBox.left, LabelBox.top, LabelBox.width, LabelBox.height));

        if (Form.IDLabel().visible) {
            auto* IDLabel = new QLabel(this);
            IDLabel->setObjectName(QStringLiteral("IDLabel"));
            IDLabel->setTextFormat(Qt::PlainText);
            IDLabel->setText(ToQString(Form.IDLabelCaption()));
            IDLabel->setToolTip(ToQString(Form.Hint()));
            const Vaqinfo_ns::TVAQControlBox& Box = Form.IDLabel();
            IDLabel->setGeometry(BoxOf(Box.left, Box.top, Box.width, Box.height));
        }

        FPanel = new QWidget(this);
        FPanel->setObjectName(QStringLiteral("Panel"));
        FPanel->setGeometry(0, Form.ClientHeight() - kPanelHeight, Form.ClientWidth(), kPanelHeight);
        FLabel1 = new QLabel(FPanel);
        FLabel1->setObjectName(QStringLiteral("Label1"));
        FLabel1->setTextFormat(Qt::PlainText);
        FLabel1->setAlignment(Qt::AlignCenter);
        FLabel1->setGeometry(0, 2, Form.ClientWidth(), fontMetrics().lineSpacing());
        const auto& Buttons = Form.Buttons();
        for (size_t I = 0; I < Buttons.size(); ++I) {
            const Vaqinfo_ns::TVAQMsgButton& B = Buttons[I];
            auto* Button = new QPushButton(ToQString(B.caption), FPanel);
            Button->setObjectName(QStringLiteral("Button") + QChar(static_cast<char16_t>(B.letter)));
            Button->setGeometry(BoxOf(B.left, B.top, B.width, B.height));
            Button->setAutoDefault(false);
            Button->setDefault(B.isDefault);
            if (B.isDefault)
                Button->setFocus();
            connect(Button, &QPushButton::clicked, this, [this, I] {
                FForm.ButtonClick(I);
                CloseWhenDone();
            });
        }
        // Without a default button the first one has the focus, as in every dialog: Enter presses it.
        const QList<QPushButton*> Made = FPanel->findChildren<QPushButton*>();
        if (!Made.isEmpty() && std::none_of(Buttons.begin(), Buttons.end(),
                                            [](const Vaqinfo_ns::TVAQMsgButton& B) { return B.isDefault; }))
            Made.front()->setFocus();
        FTimer.setObjectName(QStringLiteral("Countdown"));
        FTimer.setInterval(CountdownMs);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            FForm.OnTimer();
            ShowState();
        });
        ShowState();
    }

    // Closes the dialog once the form has its answer.
    void CloseWhenDone() {
        if (!FForm.Visible())
            done(FForm.ModalResult());
    }

    void reject() override {
        // The window's close button and Escape: the form's Escape rule.
        FForm.FormKeyDown(Vaqinfo_ns::VAQ_VK_ESCAPE, false);
        CloseWhenDone();
    }

protected:
    void showEvent(QShowEvent* Event) override {
        QDialog::showEvent(Event);
        // In front and active, so that the keys reach it (also where no window manager activates new windows).
        raise();
        activateWindow();
    }

    void keyPressEvent(QKeyEvent* Event) override {
        const int Key = Event->key();
        const bool Ctrl = Event->modifiers() & Qt::ControlModifier;
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            FForm.FormKeyDown(Vaqinfo_ns::VAQ_VK_RETURN, Ctrl);
            // Without a default button Enter presses the button that has the focus, the one the user sees ready.
            if (FForm.Visible())
                if (auto* Focused = qobject_cast<QPushButton*>(focusWidget());
                    Focused != nullptr && Focused->isEnabled() && FPanel->isAncestorOf(Focused))
                    Focused->click();
        } else if (Key == Qt::Key_Escape) {
            FForm.FormKeyDown(Vaqinfo_ns::VAQ_VK_ESCAPE, Ctrl);
        } else if (Key == Qt::Key_C && Ctrl) {
            FForm.FormKeyDown(Vaqinfo_ns::VAQ_VK_C, true);
        } else {
            QDialog::keyPressEvent(Event);
            return;
        }
        Event->accept();
        CloseWhenDone();
    }

private:
    void ShowState() {
        FPanel->setEnabled(FForm.PanelEnabled());
        FLabel1->setVisible(FForm.Label1Visible());
        FLabel1->setText(ToQString(FForm.Label1Caption()));
        if (FForm.TimerEnabled() && !FTimer.isActive())
            FTimer.start();
        else if (!FForm.TimerEnabled())
            FTimer.stop();
    }

    TVAQMsgForm& FForm;
    QWidget* FPanel = nullptr;
    QLabel* FLabel1 = nullptr;
    QTimer FTimer;
};

} // namespace

// Texts as the dialog's label draws them.
class TVAQQtMsgFormHost::TMeasure final : public Vaqinfo_ns::IVAQTextMeasure {
public:
    int TextWidth(std::u16string_view Line) override { return Metrics().horizontalAdvance(ToQString(Line)); }
    int LineHeight() override { return Metrics().lineSpacing(); }

private:
    static QFontMetrics Metrics() { return QFontMetrics(QApplication::font("QDialog")); }
};

TVAQQtMsgFormHost::TVAQQtMsgFormHost() : FMeasure(std::make_unique<TMeasure>()) {}

TVAQQtMsgFormHost::~TVAQQtMsgFormHost() = default;

Vaqinfo_ns::IVAQTextMeasure& TVAQQtMsgFormHost::Measure() {
    return *FMeasure;
}

Vaqinfo_ns::TVAQScreenMetrics TVAQQtMsgFormHost::Screen() {
    Vaqinfo_ns::TVAQScreenMetrics Metrics;
    if (const QScreen* Primary = QGuiApplication::primaryScreen()) {
        Metrics.width = Primary->geometry().width();
        Metrics.height = Primary->geometry().height();
        Metrics.pixelsPerInch = qRound(Primary->logicalDotsPerInch());
    }
    return Metrics;
}

QDialog* TVAQQtMsgFormHost::ShownDialog() {
    return g_shown;
}

int TVAQQtMsgFormHost::ShowModal(TVAQMsgForm& Form) {
    if (!Platform::IsMainThread()) {
        int Result = 0;
        Platform::Synchronize([&] { Result = ShowModal(Form); });
        return Result;
    }
    // One message at a time: wait, handling events, until the one that shows is closed. The wait may start inside
    // the delivery of a posted event (a posted call asking a message) while more events wait behind it, the answer
    // to the shown message among them. Under GLib's event dispatcher the loop delivers posted events only after a
    // wake-up that came after the running delivery began, and this wait posts nothing of its own (a dialog does, by
    // showing itself): without the wake-up the events behind it would stay queued and both messages wait for ever.
    while (g_shown) {
        QEventLoop Wait;
        g_waiting.push_back(&Wait);
        if (QAbstractEventDispatcher* Dispatcher = QAbstractEventDispatcher::instance())
            Dispatcher->wakeUp();
        Wait.exec();
        std::erase(g_waiting, &Wait);
    }
    TMsgDialog Dialog(Form, CountdownIntervalMs);
    g_shown = &Dialog;
    QObject::connect(&Dialog, &QDialog::finished, [] {
        g_shown = nullptr;
        WakeWaiting();
    });
    if (OnShown) {
        const std::function<void(QDialog&)> Hook = OnShown;
        QTimer::singleShot(0, &Dialog, [Hook, &Dialog] { Hook(Dialog); });
    }
    const int Result = Dialog.exec();
    if (g_shown == &Dialog) {
        g_shown = nullptr;
        WakeWaiting();
    }
    Form.SetVisible(false);
    return Result;
}

} // namespace Vaqforms_ns
