// The TFT scene painted in software: the surface's image and its reading, fonts through Qt's font database, and
// the painting of the element tree with the looks of rectangles, texts, labels, buttons and pictures.
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneSurface.h"

#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTControlLooks.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTGraphLooks.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTMeterLooks.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTSceneListLooks.h"

#include "Platform/Graphics.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace Vaqpxgl {

namespace {

// Page units to the target's pixels.
struct TViewMap {
    double Tx = 0, Ty = 0, Sx = 1, Sy = 1, X0 = 0, Y0 = 0;
    double X(double x) const { return Tx + (x - X0) * Sx; }
    double Y(double y) const { return Ty + (y - Y0) * Sy; }
};

// Device coordinates further out than this are cut to it, so that huge values reach no painter arithmetic.
constexpr double kFar = 1e6;

bool Placeable(const TGLSceneElem& elem) {
    const float values[] = {elem.GetLeft(), elem.GetTop(), elem.GetWidth(), elem.GetHeight()};
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return elem.GetWidth() >= 0 && elem.GetHeight() >= 0;
}

double Cut(double v) {
    return std::clamp(v, -kFar, kFar);
}

QRectF DeviceRect(const TViewMap& map, double x, double y, double w, double h) {
    const double left = Cut(map.X(x)), top = Cut(map.Y(y));
    const double right = Cut(map.X(x + w)), bottom = Cut(map.Y(y + h));
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

QColor Color(uint32_t argb) {
    return QColor::fromRgba(argb);
}

uint32_t Darker(uint32_t argb) {
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= static_cast<uint32_t>(((argb >> shift) & 0xFF) * 7 / 10) << shift;
    return out;
}

float SortZ(const TGLSceneElem& elem) {
    const float z = elem.GetZ();
    return std::isnan(z) ? 0.0f : z;
}

// Font sizes in page units are kept between 1 and 1,000.
double FontUnits(int32_t points) {
    return std::clamp(points * 4.0 / 3.0, 1.0, 1000.0);
}

class TScenePainter {
public:
    TScenePainter(QPainter& painter, const TViewMap& map, const QRectF& target, QString family)
        : painter_(painter), map_(map), target_(target), family_(std::move(family)) {}

    // Without recursion: a task either expands an element into its ordered children and itself, or paints it.
    void Paint(TGLSceneElem& root) {
        struct TTask {
            TGLSceneElem* Elem;
            double X, Y;
            bool Expand;
        };
        std::vector<TTask> tasks{{&root, 0, 0, true}};
        std::vector<TGLSceneElem*> children;
        while (!tasks.empty()) {
            const TTask task = tasks.back();
            tasks.pop_back();
            TGLSceneElem& elem = *task.Elem;
            if (!task.Expand) {
                PaintSelf(elem, task.X, task.Y);
                continue;
            }
            if (!elem.IsVisible() || !Placeable(elem))
                continue;
            const double x = task.X + elem.GetLeft(), y = task.Y + elem.GetTop();
            children.clear();
            for (const auto& child : elem.GetChildren())
                children.push_back(child.get());
            // By Z, then in the order they were made.
            std::stable_sort(children.begin(), children.end(),
                             [](const TGLSceneElem* a, const TGLSceneElem* b) { return SortZ(*a) < SortZ(*b); });
            const auto firstAbove =
                std::find_if(children.begin(), children.end(), [](const TGLSceneElem* c) { return SortZ(*c) >= 0; });
            // Pushed in reverse: the children below first, then the element, then those above.
            for (auto at = children.end(); at != firstAbove;)
                tasks.push_back({*--at, x, y, true});
            if (&elem != &root)
                tasks.push_back({&elem, x, y, false});
            for (auto at = firstAbove; at != children.begin();)
                tasks.push_back({*--at, x, y, true});
        }
    }

private:
    void PaintSelf(TGLSceneElem& elem, double x, double y) {
        const double w = elem.GetWidth(), h = elem.GetHeight();
        const QRectF box = DeviceRect(map_, x, y, w, h);
        switch (elem.GetKind()) {
        case kGLElemRectangle:
            if (const auto main = elem.GetColors().Get(kGLColorMain))
                painter_.fillRect(box, Color(*main));
            return;
        case kGLElemText:
            PaintText(elem, x, y, box, elem.GetColors().Get(kGLColorSecond));
            return;
        case kGLElemPicture:
            if (const TGLScenePicture* picture = elem.GetPicture(); picture && picture->HasPicture()) {
                const Platform::TBitmap& bitmap = *picture->GetBitmap();
                const QImage image(reinterpret_cast<const uchar*>(bitmap.ScanLine(0)), bitmap.Width(), bitmap.Height(),
                                   static_cast<qsizetype>(bitmap.Width()) * 4, QImage::Format_ARGB32);
                painter_.drawImage(box, image);
            }
            return;
        default:
            if (IsMeterKind(elem.GetKind())) {
                PaintMeterLook(painter_, elem, box, map_.Sx, map_.Sy, family_);
                return;
            }
            if (PaintListLook(painter_, elem, box, map_.Sx, map_.Sy, family_))
                return;
            if (PaintControlLook(painter_, elem, box, {map_.Sx, map_.Sy, family_}))
                return;
            if (PaintGraphLook(painter_, elem, box, std::min(std::abs(map_.Sx), std::abs(map_.Sy))))
                return;
            PaintLabel(elem, x, y, box);
            return;
        }
    }

    // Labels, buttons and every type without a look of its own.
    void PaintLabel(TGLSceneElem& elem, double x, double y, const QRectF& box) {
        const bool target = elem.GetColorTarget() && elem.GetColorTarget()->Get();
        const bool enabled = elem.GetColorEnabled() && elem.GetColorEnabled()->Get();
        const auto main = elem.GetColors().Get(kGLColorMain);
        const double radius = std::isfinite(elem.GetShape().Get()) ? std::max(0.0f, elem.GetShape().Get()) : 0.0;
        const double rx = std::min(radius * std::abs(map_.Sx), box.width() / 2);
        const double ry = std::min(radius * std::abs(map_.Sy), box.height() / 2);
        if (enabled && !target && main) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(Color(*main));
            painter_.drawRoundedRect(box, rx, ry, Qt::AbsoluteSize);
            painter_.setBrush(Qt::NoBrush);
        }
        if (elem.GetKind() == kGLElemButton && main) {
            // A one-unit frame of the button's colour, darkened.
            const double fx = std::abs(map_.Sx), fy = std::abs(map_.Sy);
            QPainterPath frame;
            frame.addRoundedRect(box, rx, ry, Qt::AbsoluteSize);
            QPainterPath inner;
            inner.addRoundedRect(box.adjusted(fx, fy, -fx, -fy), std::max(0.0, rx - fx), std::max(0.0, ry - fy),
                                 Qt::AbsoluteSize);
            painter_.fillPath(frame.subtracted(inner), Color(Darker(*main)));
        }
        PaintText(elem, x, y, box, target ? main : elem.GetColors().Get(kGLColorSecond));
    }

    void PaintText(TGLSceneElem& elem, double x, double y, const QRectF& box, std::optional<uint32_t> color) {
        const std::string& bytes = elem.GetText().GetText();
        if (bytes.empty() || !color)
            return;
        QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        text.replace(QLatin1Char('\\'), QLatin1Char('\n'));
        QFont font(family_);
        font.setStyleHint(QFont::SansSerif);
        const double pixels = FontUnits(elem.GetFontSize()) * std::abs(map_.Sy);
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(pixels, kFar)))));
        painter_.setFont(font);
        painter_.setPen(Color(*color));
        painter_.save();
        if (elem.GetAlignment() == 4) {
            // Centred on the element's position.
            const QPointF at(Cut(map_.X(x)), Cut(map_.Y(y)));
            const double reach = std::min(kFar, 4 * (target_.width() + target_.height()) + 1);
            painter_.drawText(QRectF(at.x() - reach, at.y() - reach, 2 * reach, 2 * reach), Qt::AlignCenter, text);
        } else {
            painter_.setClipRect(box, Qt::IntersectClip);
            painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
        }
        painter_.restore();
    }

    QPainter& painter_;
    const TViewMap map_;
    const QRectF target_;
    const QString family_;
};

Vaqsvc_ogl::ITFTOffscreenSurface* SceneCreate(uint32_t, uint32_t, uint32_t) {
    return new TTFTSceneSurface();
}

int32_t SceneDestroy(Vaqsvc_ogl::ITFTOffscreenSurface* surface) {
    delete static_cast<TTFTSceneSurface*>(surface);
    return 1;
}

void SceneSetCompilerPath(const char16_t*) {}

const Vaqsvc_ogl::TTFTRendererProvider kSceneProvider{&SceneSetCompilerPath, &SceneCreate, &SceneDestroy};

} // namespace

TTFTSceneSurface::TTFTSceneSurface() = default;

TTFTSceneSurface::~TTFTSceneSurface() {
    for (const auto& [handle, font] : qtFonts_)
        QFontDatabase::removeApplicationFont(font.Id);
}

void TTFTSceneSurface::SetSize(int32_t width, int32_t height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide || int64_t(width) * height > kMaxPixels)
        return;
    std::lock_guard<std::mutex> guard(pixelsLock_);
    if (width == image_.width() && height == image_.height())
        return;
    if (width == 0 || height == 0) {
        image_ = QImage();
        painted_ = false;
        return;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.fill(0);
    image_ = std::move(image);
    painted_ = false;
}

uint32_t TTFTSceneSurface::ReadPixels(void* pixels, uint32_t* value) {
    return CopyRows(pixels, value, true);
}

uint32_t TTFTSceneSurface::ReadPixelsTopDown(void* pixels, uint32_t* value) {
    return CopyRows(pixels, value, false);
}

uint32_t TTFTSceneSurface::CopyRows(void* pixels, uint32_t* value, bool bottomUp) {
    if (value)
        *value = 0;
    if (!pixels)
        return 0;
    std::lock_guard<std::mutex> guard(pixelsLock_);
    const int32_t w = image_.width(), h = image_.height();
    auto* out = static_cast<uint8_t*>(pixels);
    for (int32_t row = 0; row < h; ++row)
        std::memcpy(out + static_cast<size_t>(row) * w * 4, image_.constScanLine(bottomUp ? h - 1 - row : row),
                    static_cast<size_t>(w) * 4);
    return 0;
}

int32_t TTFTSceneSurface::GetWidth() {
    std::lock_guard<std::mutex> guard(pixelsLock_);
    return image_.width();
}

int32_t TTFTSceneSurface::GetHeight() {
    std::lock_guard<std::mutex> guard(pixelsLock_);
    return image_.height();
}

uint32_t TTFTSceneSurface::AddFont(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > size_t(std::numeric_limits<int>::max()))
        return 0;
    const int id = QFontDatabase::addApplicationFontFromData(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (id < 0)
        return 0;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        QFontDatabase::removeApplicationFont(id);
        return 0;
    }
    const uint32_t handle = TGLScene::AddFont(data, size);
    if (handle == 0) {
        QFontDatabase::removeApplicationFont(id);
        return 0;
    }
    qtFonts_[handle] = {id, families.front()};
    return handle;
}

void TTFTSceneSurface::RemoveFont(uint32_t handle) {
    const auto at = qtFonts_.find(handle);
    if (at == qtFonts_.end())
        return;
    QFontDatabase::removeApplicationFont(at->second.Id);
    qtFonts_.erase(at);
    TGLScene::RemoveFont(handle);
}

void TTFTSceneSurface::SetViewScale(float x, float y) {
    TGLScene::SetViewScale(x, y);
    VAQLog(0x406, u"TFT scene: view scale %f x %f", double(x), double(y));
}

QString TTFTSceneSurface::FontFamily() const {
    // The font added last that the surface still holds.
    return qtFonts_.empty() ? QStringLiteral("Sans Serif") : qtFonts_.rbegin()->second.Family;
}

bool TTFTSceneSurface::RenderScene() {
    std::lock_guard<std::mutex> guard(pixelsLock_);
    if (image_.isNull() || (painted_ && paintedChanges_ == GetChangeCount()))
        return false;
    image_.fill(0);
    {
        QPainter painter(&image_);
        RenderSceneTo(painter, QRectF(0, 0, image_.width(), image_.height()));
    }
    paintedChanges_ = GetChangeCount();
    painted_ = true;
    ++paints_;
    return true;
}

void TTFTSceneSurface::RenderSceneTo(QPainter& painter, const QRectF& target) {
    const std::array<float, 4> range = GetViewRange();
    TViewMap map;
    map.Tx = target.x();
    map.Ty = target.y();
    double xSpan = double(range[1]) - range[0], ySpan = double(range[3]) - range[2];
    if (!std::isfinite(xSpan) || !std::isfinite(ySpan) || xSpan == 0 || ySpan == 0) {
        // No range given: a page unit is a pixel.
        map.X0 = map.Y0 = 0;
        xSpan = target.width();
        ySpan = target.height();
    } else {
        map.X0 = range[0];
        map.Y0 = range[2];
    }
    map.Sx = xSpan != 0 ? target.width() / xSpan : 1;
    map.Sy = ySpan != 0 ? target.height() / ySpan : 1;
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Pictures keep their pixels' colours when stretched.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    TScenePainter(painter, map, target, FontFamily()).Paint(GetRoot());
    painter.restore();
}

QImage TTFTSceneSurface::GrabImage() {
    std::lock_guard<std::mutex> guard(pixelsLock_);
    return image_.copy();
}

const Vaqsvc_ogl::TTFTRendererProvider& SceneTFTRendererProvider() {
    return kSceneProvider;
}

} // namespace Vaqpxgl
