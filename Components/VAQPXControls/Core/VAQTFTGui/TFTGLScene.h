// The TFT scene without a toolkit: TGLScene (the renderer and its factory), TGLSceneElem and the recording
// parts. Painting it is the renderer's on the window side; this model keeps what the drawers set.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLIntf.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vaqpxgl {

class TGLScene;
class TGLSceneElem;
class TGLSceneEncoder;
class TGLSceneDisplay;
class TGLSceneButtonList;
class TGLSceneParamDisplay;
class TGLSceneAux;
class TGLSceneCompressor;
class TGLSceneFilterGraph;
class TGLSceneAnalogClock;

// One call made on a part: the operation's number within its part, its numeric values and its text.
struct TGLCall {
    uint32_t Op = 0;
    std::array<double, 4> Values{};
    std::string Text;
};

// Operation numbers of the parts, in the order of their interfaces.
enum : uint32_t {
    kGLOpColorsSet = 1,
    kGLOpTextSetText = 1,
    kGLOpTextSetLayout = 2,
    kGLOpShapeSet = 1,
    kGLOpFlagSet = 1,
    kGLOpPictureSetImage = 1, // value: the byte count (0 for none)
    kGLOpPictureSetImagePosition = 2,
};

// The calls a part received, oldest first. Only the latest kMaxCalls are kept: drawers set every value on
// every frame, and a scene lives as long as its page is shown.
class TGLCallRecord {
public:
    static constexpr size_t kMaxCalls = 64;

    const std::vector<TGLCall>& Calls() const;
    void ClearCalls();

protected:
    explicit TGLCallRecord(TGLScene& scene) : scene_(scene) {}
    // Appends the call and raises the scene's change counter.
    void Record(TGLCall call);
    TGLScene& Scene() const { return scene_; }

private:
    TGLScene& scene_;
    // The latest calls in a ring (a part may get many thousand calls a frame); the list in order is made when
    // asked for.
    std::vector<TGLCall> ring_;
    size_t head_ = 0;
    mutable std::vector<TGLCall> calls_;
    mutable bool ordered_ = true;
};

class TGLSceneColors final : public IGLColors, public TGLCallRecord {
public:
    explicit TGLSceneColors(TGLScene& scene) : TGLCallRecord(scene) {}
    void Set(uint32_t argb, uint32_t role) override;
    // The colour of the role: set for it, else set for every role, else none.
    std::optional<uint32_t> Get(uint32_t role) const;

private:
    std::map<uint32_t, uint32_t> roles_;
    std::optional<uint32_t> all_;
};

class TGLSceneText final : public IGLText, public TGLCallRecord {
public:
    explicit TGLSceneText(TGLScene& scene) : TGLCallRecord(scene) {}
    // The bytes are kept as given; whoever shows them decodes them leniently.
    void SetText(std::string_view utf8) override;
    void SetLayout(int32_t code) override;
    const std::string& GetText() const { return text_; }
    int32_t GetLayout() const { return layout_; }

private:
    std::string text_;
    int32_t layout_ = 0;
};

class TGLSceneShape final : public IGLShape, public TGLCallRecord {
public:
    explicit TGLSceneShape(TGLScene& scene) : TGLCallRecord(scene) {}
    void Set(float value) override;
    float Get() const { return value_; }

private:
    float value_ = 0;
};

class TGLSceneFlag final : public IGLFlag, public TGLCallRecord {
public:
    explicit TGLSceneFlag(TGLScene& scene) : TGLCallRecord(scene) {}
    void Set(bool value) override;
    bool Get() const { return value_; }

private:
    bool value_ = false;
};

// The picture part: the bytes are decoded once per content through the scene's cache.
class TGLScenePicture final : public IGLPicture, public TGLCallRecord {
public:
    explicit TGLScenePicture(TGLScene& scene) : TGLCallRecord(scene) {}
    void SetImage(TGLImageData data) override;
    void SetImagePosition(uint16_t code) override;
    bool HasPicture() const override { return bitmap_ != nullptr; }
    // The decoded picture, or null.
    const std::shared_ptr<const Platform::TBitmap>& GetBitmap() const { return bitmap_; }
    const TGLImageData& GetImage() const { return image_; }
    uint16_t GetImagePosition() const { return position_; }

private:
    TGLImageData image_;
    std::shared_ptr<const Platform::TBitmap> bitmap_;
    uint16_t position_ = 0;
};

// What the meter parts share: every call recorded with its operation number and values, and the latest values of
// each operation kept for the painter.
class TGLSceneMeterPart : public TGLCallRecord {
public:
    // The latest values of the operation; none while it was never called.
    std::optional<std::array<double, 2>> Get(uint32_t op) const;

protected:
    explicit TGLSceneMeterPart(TGLScene& scene) : TGLCallRecord(scene) {}
    void Put(uint32_t op, double first, double second = 0);

private:
    std::map<uint32_t, std::array<double, 2>> last_;
};

class TGLScenePPMMeter final : public IGLPPMMeter, public TGLSceneMeterPart {
public:
    explicit TGLScenePPMMeter(TGLScene& scene) : TGLSceneMeterPart(scene) {}
    void SetStyle(int32_t style) override { Put(0, style); }
    void SetDisplayFlags(uint32_t flags) override { Put(1, flags); }
    void SetLevels(int32_t first, int32_t second) override { Put(2, first, second); }
    void SetHold(int32_t level) override { Put(3, level); }
    void SetTopRange(int32_t range) override { Put(4, range); }
    void SetZeroOffset(int32_t offset) override { Put(5, offset); }
    void SetScale(int32_t scale) override { Put(6, scale); }
};

class TGLScenePPM51Meter final : public IGLPPM51Meter, public TGLSceneMeterPart {
public:
    static constexpr int32_t kChannels = 6;

    explicit TGLScenePPM51Meter(TGLScene& scene) : TGLSceneMeterPart(scene) {}
    void SetStyle(int32_t style) override { Put(0, style); }
    // A channel outside 0 to 5 is recorded, not kept.
    void SetChannelLevel(int32_t channel, int32_t level) override;
    void SetTopRange(int32_t range) override { Put(2, range); }
    void SetZeroOffset(int32_t offset) override { Put(3, offset); }
    void SetScale(int32_t scale) override { Put(4, scale); }
    // The level of each channel; none while it was never set.
    const std::array<std::optional<int32_t>, kChannels>& GetChannelLevels() const { return channels_; }

private:
    std::array<std::optional<int32_t>, kChannels> channels_{};
};

class TGLSceneLoudnessMeter final : public IGLLoudnessMeter, public TGLSceneMeterPart {
public:
    explicit TGLSceneLoudnessMeter(TGLScene& scene) : TGLSceneMeterPart(scene) {}
    void SetLevel(int32_t level) override { Put(0, level); }
    void SetFloor(int32_t level) override { Put(1, level); }
    void SetScale(int32_t scale) override { Put(2, scale); }
    void SetMark(int32_t level) override { Put(3, level); }
    void SetMainFunction(int32_t function) override { Put(4, function); }
    void SetMarkFunction(int32_t function) override { Put(5, function); }
};

// An element of the scene. Values are recorded as given (also NaN, infinite or negative ones); whoever
// paints the scene decides what to skip.
class TGLSceneElem final : public IGLElem {
public:
    TGLSceneElem(const TGLSceneElem&) = delete;
    TGLSceneElem& operator=(const TGLSceneElem&) = delete;
    ~TGLSceneElem();

    void SetPosition(float x, float y) override;
    void SetSize(float width, float height) override;
    void SetZ(float z) override;
    float GetLeft() const override { return left_; }
    float GetTop() const override { return top_; }
    float GetWidth() const override { return width_; }
    float GetHeight() const override { return height_; }
    void SetFontSize(int32_t points) override;
    void SetAlignment(int32_t code) override;
    void SetVisible(bool visible) override;
    void SetExtra(int32_t value) override;
    Vaq::Signalslot::ISignal* GetDestroySignal() override { return &destroySignal_; }
    void Release() override;
    uint64_t GetSerial() const override { return serial_; }

    IGLColors* Colors() override { return &colors_; }
    IGLText* Text() override { return &text_; }
    IGLShape* Shape() override { return &shape_; }
    // The parts of some types only; each is made when first asked for.
    IGLFlag* ColorTarget() override;
    IGLFlag* ColorEnabled() override;
    IGLFlag* BackgroundFlag() override;
    IGLPicture* Picture() override;
    // The PPM part of PPM and VU elements, the 5.1 part of 5.1 PPM elements, the loudness part of loudness elements.
    IGLPPMMeter* PPMMeter() override;
    IGLPPM51Meter* PPM51Meter() override;
    IGLLoudnessMeter* LoudnessMeter() override;
    IGLEncoder* Encoder() override;
    IGLDisplay* Display() override;
    IGLButtonList* ButtonList() override;
    // Parameter displays (kind 10); encoders and aux elements (kinds 2000 and 2001); compressors (kind 13).
    IGLParamDisplay* ParamDisplay() override;
    IGLAux* Aux() override;
    IGLCompressor* Compressor() override;
    // Filter graphs (kind 8) and analogue clocks (kind 3).
    IGLFilterGraph* FilterGraph() override;
    IGLAnalogClock* AnalogClock() override;

    // What was set, for the painter and the tests.
    int32_t GetKind() const { return kind_; }
    TGLScene& GetScene() const { return scene_; }
    TGLSceneElem* GetParent() const { return parent_; }
    const std::vector<std::unique_ptr<TGLSceneElem>>& GetChildren() const { return children_; }
    float GetZ() const { return z_; }
    int32_t GetFontSize() const { return fontSize_; }
    int32_t GetAlignment() const { return alignment_; }
    bool IsVisible() const { return visible_; }
    std::optional<int32_t> GetExtra() const { return extra_; }
    // True from the moment the element is given up until it is gone.
    bool IsReleased() const { return released_; }
    const TGLSceneColors& GetColors() const { return colors_; }
    const TGLSceneText& GetText() const { return text_; }
    const TGLSceneShape& GetShape() const { return shape_; }
    // Null also while nothing has asked for the part.
    const TGLSceneFlag* GetColorTarget() const { return colorTarget_.get(); }
    const TGLSceneFlag* GetColorEnabled() const { return colorEnabled_.get(); }
    const TGLSceneFlag* GetBackgroundFlag() const { return backgroundFlag_.get(); }
    const TGLScenePicture* GetPicture() const { return picture_.get(); }
    const TGLScenePPMMeter* GetPPMMeter() const { return ppmMeter_.get(); }
    const TGLScenePPM51Meter* GetPPM51Meter() const { return ppm51Meter_.get(); }
    const TGLSceneLoudnessMeter* GetLoudnessMeter() const { return loudnessMeter_.get(); }
    const TGLSceneEncoder* GetEncoder() const { return encoder_.get(); }
    const TGLSceneDisplay* GetDisplay() const { return display_.get(); }
    const TGLSceneButtonList* GetButtonList() const { return buttonList_.get(); }
    const TGLSceneParamDisplay* GetParamDisplay() const { return paramDisplay_.get(); }
    const TGLSceneAux* GetAux() const { return aux_.get(); }
    const TGLSceneCompressor* GetCompressor() const { return compressor_.get(); }
    const TGLSceneFilterGraph* GetFilterGraph() const { return filterGraph_.get(); }
    const TGLSceneAnalogClock* GetAnalogClock() const { return analogClock_.get(); }

private:
    friend class TGLScene;
    TGLSceneElem(TGLScene& scene, TGLSceneElem* parent, int32_t kind, uint64_t serial);

    TGLScene& scene_;
    TGLSceneElem* parent_;
    std::vector<std::unique_ptr<TGLSceneElem>> children_;
    int32_t kind_;
    uint64_t serial_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0, z_ = 0;
    int32_t fontSize_ = 0;
    int32_t alignment_ = 0;
    bool visible_ = true;
    bool released_ = false; // given up (itself or an ancestor); no children are made under it
    bool fired_ = false;    // its destroy signal has fired
    std::optional<int32_t> extra_;
    TGLSceneColors colors_;
    TGLSceneText text_;
    TGLSceneShape shape_;
    std::unique_ptr<TGLSceneFlag> colorTarget_;
    std::unique_ptr<TGLSceneFlag> colorEnabled_;
    std::unique_ptr<TGLSceneFlag> backgroundFlag_;
    std::unique_ptr<TGLScenePicture> picture_;
    std::unique_ptr<TGLScenePPMMeter> ppmMeter_;
    std::unique_ptr<TGLScenePPM51Meter> ppm51Meter_;
    std::unique_ptr<TGLSceneLoudnessMeter> loudnessMeter_;
    std::unique_ptr<TGLSceneEncoder> encoder_;
    std::unique_ptr<TGLSceneDisplay> display_;
    std::unique_ptr<TGLSceneButtonList> buttonList_;
    std::unique_ptr<TGLSceneParamDisplay> paramDisplay_;
    std::unique_ptr<TGLSceneAux> aux_;
    std::unique_ptr<TGLSceneCompressor> compressor_;
    std::unique_ptr<TGLSceneFilterGraph> filterGraph_;
    std::unique_ptr<TGLSceneAnalogClock> analogClock_;
    Vaq::Signalslot::TSignal destroySignal_;
};

// The scene: a root element, the factory, palette, fonts and view mapping, and a change counter that every
// change raises (a painter skips a frame whose counter it has painted). One thread uses a scene.
//
// Releasing an element destroys its children depth first, each firing its destroy signal, then fires the
// element's own; the memory is freed only when the outermost release returns, so a destroy handler may
// release or touch any element, also one being destroyed. Destroying the scene destroys every element the
// same way.
class TGLScene : public IGLRenderer, public IGLElemFactory {
public:
    // Decoded pictures kept per scene.
    static constexpr size_t kPictureCacheSize = 16;

    TGLScene();
    virtual ~TGLScene();
    TGLScene(const TGLScene&) = delete;
    TGLScene& operator=(const TGLScene&) = delete;

    IGLElem* GetRootElem() override { return root_.get(); }
    IGLElemFactory* GetElemFactory() override { return this; }
    // Stored until ApplyPalette makes them the palette.
    void SetPaletteColor(uint32_t argb, uint32_t index) override;
    void ApplyPalette() override;
    // Non-empty bytes get a new handle (1, 2, ...); empty bytes 0. The bytes are copied.
    uint32_t AddFont(const uint8_t* data, size_t size) override;
    // An unknown handle does nothing.
    void RemoveFont(uint32_t handle) override;
    void SetViewScale(float x, float y) override;
    void SetViewRange(float xFrom, float xTo, float yFrom, float yTo) override;

    // The factory. A parent that is null means the root; a parent of another scene or one being destroyed
    // gets no child (null).
    IGLElem* CreateLabel(IGLElem* parent) override { return Create(parent, kGLElemLabel); }
    IGLElem* CreateButton(IGLElem* parent) override { return Create(parent, kGLElemButton); }
    IGLElem* CreateAnalogClock(IGLElem* parent) override { return Create(parent, kGLElemAnalogClock); }
    IGLElem* CreatePPM(IGLElem* parent) override { return Create(parent, kGLElemPPM); }
    IGLElem* CreateFilterGraph(IGLElem* parent) override { return Create(parent, kGLElemFilterGraph); }
    IGLElem* CreateDynGraph(IGLElem* parent) override { return Create(parent, kGLElemDynGraph); }
    IGLElem* CreateParamDisplay(IGLElem* parent) override { return Create(parent, kGLElemParamDisplay); }
    IGLElem* CreateAux(IGLElem* parent) override { return Create(parent, kGLElemAux); }
    IGLElem* CreateCompressor(IGLElem* parent) override { return Create(parent, kGLElemCompressor); }
    IGLElem* CreateUpDown(IGLElem* parent) override { return Create(parent, kGLElemUpDown); }
    IGLElem* CreateEncoderTouch(IGLElem* parent) override { return Create(parent, kGLElemEncoderTouch); }
    IGLElem* CreateDisplayButton(IGLElem* parent) override { return Create(parent, kGLElemDisplayButton); }
    IGLElem* CreatePPMLU(IGLElem* parent) override { return Create(parent, kGLElemPPMLU); }
    IGLElem* CreatePPM51(IGLElem* parent) override { return Create(parent, kGLElemPPM51); }
    IGLElem* CreateButtonList(IGLElem* parent) override { return Create(parent, kGLElemButtonList); }
    IGLElem* CreateFader(IGLElem* parent) override { return Create(parent, kGLElemFader); }
    IGLElem* CreateSlider(IGLElem* parent) override { return Create(parent, kGLElemSlider); }
    IGLElem* CreatePicture(IGLElem* parent) override { return Create(parent, kGLElemPicture); }
    IGLElem* CreateVUMeter(IGLElem* parent) override { return Create(parent, kGLElemVUMeter); }
    IGLElem* CreateRectangle(IGLElem* parent) override { return Create(parent, kGLElemRectangle); }
    IGLElem* CreateText(IGLElem* parent) override { return Create(parent, kGLElemText); }
    IGLElem* CreateAuxNewStyle(IGLElem* parent) override { return Create(parent, kGLElemAuxNewStyle); }
    IGLElem* CreateAuxOldStyle(IGLElem* parent) override { return Create(parent, kGLElemAuxOldStyle); }

    // The scene element behind an element of this scene, or null.
    TGLSceneElem* AsSceneElem(IGLElem* elem) const;
    TGLSceneElem& GetRoot() const { return *root_; }

    uint64_t GetChangeCount() const { return changes_; }
    void Changed() { ++changes_; }
    // Release calls made on elements (also those that did nothing).
    uint64_t GetReleaseCount() const { return releaseCalls_; }
    // Elements alive below the root.
    size_t GetElemCount() const { return elemCount_; }

    const std::map<uint32_t, uint32_t>& GetPalette() const { return palette_; }
    const std::map<uint32_t, TGLImageData>& GetFonts() const { return fonts_; }
    std::array<float, 2> GetViewScale() const { return viewScale_; }
    std::array<float, 4> GetViewRange() const { return viewRange_; }

    // The decoded picture of the bytes, or null when they do not decode as PNG or JPEG within the size
    // limits. Each content is decoded once while it stays among the last kPictureCacheSize contents.
    std::shared_ptr<const Platform::TBitmap> DecodeImage(const TGLImageData& data);
    // Decodes made so far.
    uint64_t GetDecodeCount() const { return decodes_; }

protected:
    TGLSceneElem* Create(IGLElem* parent, int32_t kind);

private:
    friend class TGLSceneElem;
    void ReleaseElem(TGLSceneElem& elem);
    void MarkTree(TGLSceneElem& top);
    void FireTree(TGLSceneElem& top);
    void FreeGraveyard();
    void FreeTrees(std::vector<std::unique_ptr<TGLSceneElem>>& dead);

    struct TPicture {
        uint32_t Crc = 0;
        TGLImageData Bytes;
        std::shared_ptr<const Platform::TBitmap> Bitmap;
    };

    std::unique_ptr<TGLSceneElem> root_;
    uint64_t changes_ = 0;
    uint64_t nextSerial_ = 1;
    uint64_t releaseCalls_ = 0;
    size_t elemCount_ = 0;
    uint32_t releaseDepth_ = 0;
    std::vector<TGLSceneElem*> graveyard_;
    std::map<uint32_t, uint32_t> pendingPalette_;
    std::map<uint32_t, uint32_t> palette_;
    std::map<uint32_t, TGLImageData> fonts_;
    uint32_t nextFont_ = 1;
    std::array<float, 2> viewScale_{1.0f, 1.0f};
    std::array<float, 4> viewRange_{};
    std::vector<TPicture> pictures_; // most recently used first
    uint64_t decodes_ = 0;
};

} // namespace Vaqpxgl
