// The bit-field edit on Qt: the drawn control over the toolkit-free data.
#include "Components/Controls/Qt/VAQBitFieldEdit/VAQBitFieldEdit.h"

#include "Shared/Services/VAQApp.h"

#include <QEvent>
#include <QFontMetrics>

namespace Basecontrol {

// Measures labels in the control's font on the GUI thread.
class TVAQBitFieldEdit::TMeasure : public Vaqinfo_ns::IVAQTextMeasure {
public:
    explicit TMeasure(QWidget& control) : FControl(control) {}
    int TextWidth(std::u16string_view line) override {
        return QFontMetrics(FControl.font())
            .horizontalAdvance(QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size())));
    }
    int LineHeight() override { return QFontMetrics(FControl.font()).height(); }

private:
    QWidget& FControl;
};

TVAQBitFieldEdit::TVAQBitFieldEdit(QWidget* parent)
    : TVAQBaseControl(parent),
      FMeasure(std::make_unique<TMeasure>(*this)),
      FData(std::make_unique<TVAQBitFieldEditData>(static_cast<IVAQBitFieldHost&>(*this))) {
    CopyState();
}

TVAQBitFieldEdit::~TVAQBitFieldEdit() {
    // The render thread must no longer read the data.
    IVAQBaseControlRender* renderer = GetRenderer();
    if (renderer)
        FreeRenderer(renderer);
}

UnicodeString TVAQBitFieldEdit::GetName() {
    const QString name = objectName();
    if (name.isEmpty())
        return u"VAQBITFLDEDT";
    return UnicodeString(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size()));
}

void TVAQBitFieldEdit::SetOnChange(TChangeEvent handler) {
    if (!handler) {
        FData->SetOnChange({});
        return;
    }
    FData->SetOnChange([this, handler = std::move(handler)](int32_t bit) { handler(this, bit); });
}

void TVAQBitFieldEdit::CopyState() {
    const QFont f = font();
    const QString family = f.family();
    FData->SetControlState(
        width(), height(), isEnabled(),
        UnicodeString(reinterpret_cast<const char16_t*>(family.utf16()), static_cast<size_t>(family.size())),
        f.pointSize() > 0 ? f.pointSize() : 8);
}

void TVAQBitFieldEdit::DoRender(IVAQBaseControlRender* renderer) {
    if (Vaqpaint_ns::IVAQCanvas* canvas = renderer ? renderer->GetCanvas() : nullptr)
        FData->Render(*canvas);
}

void TVAQBitFieldEdit::DoHandleResize() {
    FData->HandleResize(width(), height());
    TVAQBaseControl::DoHandleResize();
}

void TVAQBitFieldEdit::DoHandleMouseDown(TMouseButton, TShiftState, int32_t, int32_t) {
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
}

void TVAQBitFieldEdit::DoHandleMouseUp(TMouseButton, TShiftState, int32_t x, int32_t y) {
    FData->MouseUp(x, y);
}

void TVAQBitFieldEdit::changeEvent(QEvent* e) {
    TVAQBaseControl::changeEvent(e);
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) {
        CopyState();
        if (e->type() == QEvent::FontChange)
            FData->CalcSize();
        RequestFrame();
    }
}

void TVAQBitFieldEdit::RequestFrame() {
    ++FFrames;
    DoRepaint();
}

void TVAQBitFieldEdit::SetControlSize(int32_t width, int32_t height) {
    if (width != this->width() || height != this->height())
        resize(width, height);
}

Vaqinfo_ns::IVAQTextMeasure& TVAQBitFieldEdit::LabelMeasure() {
    return *FMeasure;
}

double TVAQBitFieldEdit::ScaleFactor() {
    Vaqapp::IVAQApp* app = Vaqapp::GetHostVAQApp();
    return app ? static_cast<double>(app->GetDisplayScale()) : 1.0;
}

} // namespace Basecontrol
