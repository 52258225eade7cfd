// The TFT scene model: recording parts, elements with their release order, the scene's palette, fonts and
// picture cache.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLScene.h"

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLControlParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLGraphParts.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLListParts.h"

#include "HWDB/Views/HWPictureDecoder.h"
#include "Platform/Graphics.h"
#include "VAQUtil/VAQChecksum.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace Vaqpxgl {

// ---- parts ----

void TGLCallRecord::Record(TGLCall call) {
    if (ring_.size() < kMaxCalls) {
        ring_.push_back(std::move(call));
    } else {
        ring_[head_] = std::move(call);
        head_ = (head_ + 1) % kMaxCalls;
    }
    ordered_ = false;
    scene_.Changed();
}

const std::vector<TGLCall>& TGLCallRecord::Calls() const {
    if (!ordered_) {
        calls_.assign(ring_.begin() + static_cast<std::ptrdiff_t>(head_), ring_.end());
        calls_.insert(calls_.end(), ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(head_));
        ordered_ = true;
    }
    return calls_;
}

void TGLCallRecord::ClearCalls() {
    ring_.clear();
    head_ = 0;
    calls_.clear();
    ordered_ = true;
}

void TGLSceneColors::Set(uint32_t argb, uint32_t role) {
    if (role == kGLColorAll) {
        roles_.clear();
        all_ = argb;
    } else {
        roles_[role] = argb;
    }
    Record({kGLOpColorsSet, {double(argb), double(role)}, {}});
}

std::optional<uint32_t> TGLSceneColors::Get(uint32_t role) const {
    const auto at = roles_.find(role);
    if (at != roles_.end())
        return at->second;
    return all_;
}

void TGLSceneText::SetText(std::string_view utf8) {
    text_.assign(utf8);
    Record({kGLOpTextSetText, {}, std::string(utf8)});
}

void TGLSceneText::SetLayout(int32_t code) {
    layout_ = code;
    Record({kGLOpTextSetLayout, {double(code)}, {}});
}

void TGLSceneShape::Set(float value) {
    value_ = value;
    Record({kGLOpShapeSet, {double(value)}, {}});
}

void TGLSceneFlag::Set(bool value) {
    value_ = value;
    Record({kGLOpFlagSet, {value ? 1.0 : 0.0}, {}});
}

void TGLScenePicture::SetImage(TGLImageData data) {
    const size_t size = data ? data->size() : 0;
    if (size == 0)
        data.reset();
    if (data != image_) {
        bitmap_ = Scene().DecodeImage(data);
        image_ = std::move(data);
    }
    Record({kGLOpPictureSetImage, {double(size)}, {}});
}

void TGLScenePicture::SetImagePosition(uint16_t code) {
    position_ = code;
    Record({kGLOpPictureSetImagePosition, {double(code)}, {}});
}

std::optional<std::array<double, 2>> TGLSceneMeterPart::Get(uint32_t op) const {
    const auto at = last_.find(op);
    if (at == last_.end())
        return std::nullopt;
    return at->second;
}

void TGLSceneMeterPart::Put(uint32_t op, double first, double second) {
    last_[op] = {first, second};
    Record({op, {first, second}, {}});
}

void TGLScenePPM51Meter::SetChannelLevel(int32_t channel, int32_t level) {
    if (channel >= 0 && channel < kChannels)
        channels_[size_t(channel)] = level;
    Put(1, channel, level);
}

// ---- elements ----

TGLSceneElem::TGLSceneElem(TGLScene& scene, TGLSceneElem* parent, int32_t kind, uint64_t serial)
    : scene_(scene), parent_(parent), kind_(kind), serial_(serial), colors_(scene), text_(scene), shape_(scene) {}

TGLSceneElem::~TGLSceneElem() {
    if (parent_)
        --scene_.elemCount_;
}

IGLFlag* TGLSceneElem::ColorTarget() {
    if (!colorTarget_ && (kind_ == kGLElemLabel || kind_ == kGLElemButton))
        colorTarget_ = std::make_unique<TGLSceneFlag>(scene_);
    return colorTarget_.get();
}

IGLFlag* TGLSceneElem::ColorEnabled() {
    if (!colorEnabled_ && (kind_ == kGLElemLabel || kind_ == kGLElemButton))
        colorEnabled_ = std::make_unique<TGLSceneFlag>(scene_);
    return colorEnabled_.get();
}

IGLFlag* TGLSceneElem::BackgroundFlag() {
    if (!backgroundFlag_ && (kind_ == kGLElemButton || kind_ == kGLElemUpDown || kind_ == kGLElemDisplayButton ||
                             kind_ == kGLElemButtonList))
        backgroundFlag_ = std::make_unique<TGLSceneFlag>(scene_);
    return backgroundFlag_.get();
}

IGLPicture* TGLSceneElem::Picture() {
    if (!picture_ && kind_ == kGLElemPicture)
        picture_ = std::make_unique<TGLScenePicture>(scene_);
    return picture_.get();
}

IGLPPMMeter* TGLSceneElem::PPMMeter() {
    if (!ppmMeter_ && (kind_ == kGLElemPPM || kind_ == kGLElemVUMeter))
        ppmMeter_ = std::make_unique<TGLScenePPMMeter>(scene_);
    return ppmMeter_.get();
}

IGLPPM51Meter* TGLSceneElem::PPM51Meter() {
    if (!ppm51Meter_ && kind_ == kGLElemPPM51)
        ppm51Meter_ = std::make_unique<TGLScenePPM51Meter>(scene_);
    return ppm51Meter_.get();
}

IGLLoudnessMeter* TGLSceneElem::LoudnessMeter() {
    if (!loudnessMeter_ && kind_ == kGLElemPPMLU)
        loudnessMeter_ = std::make_unique<TGLSceneLoudnessMeter>(scene_);
    return loudnessMeter_.get();
}

IGLParamDisplay* TGLSceneElem::ParamDisplay() {
    if (!paramDisplay_ && kind_ == kGLElemParamDisplay)
        paramDisplay_ = std::make_unique<TGLSceneParamDisplay>(scene_);
    return paramDisplay_.get();
}

IGLEncoder* TGLSceneElem::Encoder() {
    if (!encoder_ && (kind_ == kGLElemAuxNewStyle || kind_ == kGLElemAuxOldStyle))
        encoder_ = std::make_unique<TGLSceneEncoder>(scene_);
    return encoder_.get();
}

IGLDisplay* TGLSceneElem::Display() {
    if (!display_ && kind_ == kGLElemDisplayButton)
        display_ = std::make_unique<TGLSceneDisplay>(scene_);
    return display_.get();
}

IGLButtonList* TGLSceneElem::ButtonList() {
    if (!buttonList_ && kind_ == kGLElemButtonList)
        buttonList_ = std::make_unique<TGLSceneButtonList>(scene_);
    return buttonList_.get();
}

IGLAux* TGLSceneElem::Aux() {
    if (!aux_ && (kind_ == kGLElemAuxNewStyle || kind_ == kGLElemAuxOldStyle))
        aux_ = std::make_unique<TGLSceneAux>(scene_);
    return aux_.get();
}

IGLCompressor* TGLSceneElem::Compressor() {
    if (!compressor_ && kind_ == kGLElemCompressor)
        compressor_ = std::make_unique<TGLSceneCompressor>(scene_);
    return compressor_.get();
}

IGLFilterGraph* TGLSceneElem::FilterGraph() {
    if (!filterGraph_ && kind_ == kGLElemFilterGraph)
        filterGraph_ = std::make_unique<TGLSceneFilterGraph>(scene_);
    return filterGraph_.get();
}

IGLAnalogClock* TGLSceneElem::AnalogClock() {
    if (!analogClock_ && kind_ == kGLElemAnalogClock)
        analogClock_ = std::make_unique<TGLSceneAnalogClock>(scene_);
    return analogClock_.get();
}

void TGLSceneElem::SetPosition(float x, float y) {
    left_ = x;
    top_ = y;
    scene_.Changed();
}

void TGLSceneElem::SetSize(float width, float height) {
    width_ = width;
    height_ = height;
    scene_.Changed();
}

void TGLSceneElem::SetZ(float z) {
    z_ = z;
    scene_.Changed();
}

void TGLSceneElem::SetFontSize(int32_t points) {
    fontSize_ = points;
    scene_.Changed();
}

void TGLSceneElem::SetAlignment(int32_t code) {
    alignment_ = code;
    scene_.Changed();
}

void TGLSceneElem::SetVisible(bool visible) {
    visible_ = visible;
    scene_.Changed();
}

void TGLSceneElem::SetExtra(int32_t value) {
    extra_ = value;
    scene_.Changed();
}

void TGLSceneElem::Release() {
    scene_.ReleaseElem(*this);
}

// ---- the scene ----

TGLScene::TGLScene() : root_(new TGLSceneElem(*this, nullptr, kGLElemRoot, 0)) {}

TGLScene::~TGLScene() {
    // Every element fires its destroy signal, so that whoever holds one learns it is gone.
    ++releaseDepth_;
    MarkTree(*root_);
    FireTree(*root_);
    --releaseDepth_;
    if (releaseDepth_ == 0)
        FreeGraveyard();
    std::vector<std::unique_ptr<TGLSceneElem>> dead;
    dead.push_back(std::move(root_));
    FreeTrees(dead);
}

void TGLScene::MarkTree(TGLSceneElem& top) {
    // Without recursion, so that a deep chain cannot exhaust the stack; leaves are not stacked.
    top.released_ = true;
    std::vector<TGLSceneElem*> stack{&top};
    while (!stack.empty()) {
        TGLSceneElem* elem = stack.back();
        stack.pop_back();
        for (const auto& child : elem->children_) {
            child->released_ = true;
            if (!child->children_.empty())
                stack.push_back(child.get());
        }
    }
}

void TGLScene::FreeTrees(std::vector<std::unique_ptr<TGLSceneElem>>& dead) {
    // Without recursion: an element's children leave it before it is freed; leaves are freed at once.
    while (!dead.empty()) {
        std::unique_ptr<TGLSceneElem> elem = std::move(dead.back());
        dead.pop_back();
        for (auto& child : elem->children_) {
            if (!child->children_.empty())
                dead.push_back(std::move(child));
            else if (child)
                child.reset();
        }
        elem->children_.clear();
    }
}

TGLSceneElem* TGLScene::AsSceneElem(IGLElem* elem) const {
    // The element class is final: comparing the type is exact and cheaper than a cast's search.
    if (!elem || typeid(*elem) != typeid(TGLSceneElem))
        return nullptr;
    auto* sceneElem = static_cast<TGLSceneElem*>(elem);
    return &sceneElem->scene_ == this ? sceneElem : nullptr;
}

TGLSceneElem* TGLScene::Create(IGLElem* parent, int32_t kind) {
    TGLSceneElem* owner = parent ? AsSceneElem(parent) : root_.get();
    if (!owner || owner->released_)
        return nullptr;
    owner->children_.emplace_back(new TGLSceneElem(*this, owner, kind, nextSerial_++));
    ++elemCount_;
    Changed();
    return owner->children_.back().get();
}

void TGLScene::ReleaseElem(TGLSceneElem& elem) {
    ++releaseCalls_;
    if (&elem == root_.get() || elem.released_)
        return;
    ++releaseDepth_;
    // Marks the whole tree first: nothing is made below it and a second release of any of it does nothing.
    MarkTree(elem);
    FireTree(elem);
    graveyard_.push_back(&elem);
    Changed();
    if (--releaseDepth_ == 0)
        FreeGraveyard();
}

void TGLScene::FireTree(TGLSceneElem& top) {
    // Depth first, children in creation order, each element after its children. A handler may release
    // further elements (their trees fire at once, inside the handler) but never frees one while this runs,
    // and no child is added below a released element, so the positions stay valid.
    struct TFrame {
        TGLSceneElem* Elem;
        size_t Next;
    };
    std::vector<TFrame> stack{{&top, 0}};
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        if (frame.Next < frame.Elem->children_.size()) {
            TGLSceneElem* child = frame.Elem->children_[frame.Next++].get();
            if (!child->fired_)
                stack.push_back({child, 0});
            continue;
        }
        TGLSceneElem* elem = frame.Elem;
        stack.pop_back();
        if (!elem->fired_) {
            elem->fired_ = true;
            elem->destroySignal_.Fire(0, 0);
        }
    }
}

void TGLScene::FreeGraveyard() {
    // Detaches every released tree from its parent first (all parents are still alive), then frees them.
    std::vector<std::unique_ptr<TGLSceneElem>> dead;
    for (TGLSceneElem* elem : graveyard_) {
        auto& siblings = elem->parent_->children_;
        const auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == elem; });
        if (at == siblings.end())
            continue;
        dead.push_back(std::move(*at));
        siblings.erase(at);
    }
    graveyard_.clear();
    FreeTrees(dead);
}

void TGLScene::SetPaletteColor(uint32_t argb, uint32_t index) {
    pendingPalette_[index] = argb;
    Changed();
}

void TGLScene::ApplyPalette() {
    palette_ = pendingPalette_;
    Changed();
}

uint32_t TGLScene::AddFont(const uint8_t* data, size_t size) {
    if (!data || size == 0)
        return 0;
    uint32_t handle = nextFont_++;
    if (handle == 0)
        handle = nextFont_++;
    fonts_[handle] = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    Changed();
    return handle;
}

void TGLScene::RemoveFont(uint32_t handle) {
    if (fonts_.erase(handle))
        Changed();
}

void TGLScene::SetViewScale(float x, float y) {
    viewScale_ = {x, y};
    Changed();
}

void TGLScene::SetViewRange(float xFrom, float xTo, float yFrom, float yTo) {
    viewRange_ = {xFrom, xTo, yFrom, yTo};
    Changed();
}

std::shared_ptr<const Platform::TBitmap> TGLScene::DecodeImage(const TGLImageData& data) {
    if (!data || data->empty())
        return nullptr;
    auto hit = std::find_if(pictures_.begin(), pictures_.end(), [&](const TPicture& p) { return p.Bytes == data; });
    uint32_t crc = 0;
    if (hit == pictures_.end()) {
        crc = Vaqutil_ns::Crc32Buffer(data->data(), data->size());
        // The checksum finds the candidates; only equal bytes count as the same content.
        hit = std::find_if(pictures_.begin(), pictures_.end(), [&](const TPicture& p) {
            return p.Crc == crc && p.Bytes->size() == data->size() &&
                   std::memcmp(p.Bytes->data(), data->data(), data->size()) == 0;
        });
    }
    if (hit != pictures_.end()) {
        std::rotate(pictures_.begin(), hit, hit + 1);
        return pictures_.front().Bitmap;
    }
    ++decodes_;
    auto bitmap = std::make_shared<Platform::TBitmap>();
    UnicodeString error;
    if (!Hwinfo_ns::DecodePicture(data->data(), data->size(), *bitmap, &error) ||
        int64_t(bitmap->Width()) * bitmap->Height() > Platform::TBitmap::kMaxPixels) {
        // Once per content while it stays in the cache: the page is drawn without it.
        VAQLog(0x402, u"TFT picture of %u bytes not shown: %s",
               static_cast<uint32_t>(std::min<size_t>(data->size(), UINT32_MAX)), error);
        bitmap.reset();
    }
    if (pictures_.size() >= kPictureCacheSize)
        pictures_.pop_back();
    pictures_.insert(pictures_.begin(), TPicture{crc, data, bitmap});
    return bitmap;
}

} // namespace Vaqpxgl
