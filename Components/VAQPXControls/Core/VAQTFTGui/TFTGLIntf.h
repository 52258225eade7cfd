// The TFT graphics library's operations as the drawers and the element manager use them: the renderer
// (IGLRenderer), its element factory (IGLElemFactory), the element (IGLElem) and the element's parts.
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/VaqSignalSlot.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform {
class TBitmap;
}

namespace Vaqpxgl {

// Element types of the library. Each is the first element kind of the manager's kind table that creates it.
enum : int32_t {
    kGLElemRoot = 0, // the renderer's own top element
    kGLElemLabel = 1,
    kGLElemButton = 2,
    kGLElemAnalogClock = 3,
    kGLElemPPM = 4,
    kGLElemFilterGraph = 8,
    kGLElemDynGraph = 9,
    kGLElemParamDisplay = 10,
    kGLElemAux = 12,
    kGLElemCompressor = 13,
    kGLElemUpDown = 14,
    kGLElemEncoderTouch = 17,
    kGLElemDisplayButton = 21,
    kGLElemPPMLU = 22,
    kGLElemPPM51 = 23,
    kGLElemButtonList = 24,
    kGLElemFader = 25,
    kGLElemSlider = 26,
    kGLElemPicture = 27,
    kGLElemVUMeter = 29,
    kGLElemRectangle = 1000,
    kGLElemText = 0x3E9,
    kGLElemAuxNewStyle = 2000,
    kGLElemAuxOldStyle = 2001,
};

// Colour roles of the colours part; a meter's two range or needle colours are its low and high colours.
enum : uint32_t {
    kGLColorMain = 2,
    kGLColorTopRange = 3, // the compressor's top band
    kGLColorSecond = 4,
    kGLColorMeterLow = 0x65,
    kGLColorMeterHigh = 0x66,
    kGLColorAll = 0xFFFF,
};

// The colours of an element by role (0xAARRGGBB); role 0xFFFF sets every role.
class IGLColors {
public:
    virtual void Set(uint32_t argb, uint32_t role) = 0;

protected:
    ~IGLColors() = default;
};

// The text of an element: UTF-8, a backslash separating lines, and its layout code.
class IGLText {
public:
    virtual void SetText(std::string_view utf8) = 0;
    virtual void SetLayout(int32_t code) = 0;

protected:
    ~IGLText() = default;
};

// The shape value of an element (such as a corner radius).
class IGLShape {
public:
    virtual void Set(float value) = 0;

protected:
    ~IGLShape() = default;
};

// A part of one flag: the colour target and colour enabled parts of labels and buttons, the background flag
// of buttons, display buttons, button lists and up/down elements.
class IGLFlag {
public:
    virtual void Set(bool value) = 0;

protected:
    ~IGLFlag() = default;
};

// The picture of a picture element, given as the file's bytes: a shared block that nobody changes any more,
// kept by the element as long as it shows it.
using TGLImageData = std::shared_ptr<const std::vector<uint8_t>>;

class IGLPicture {
public:
    // Null or empty bytes: no picture.
    virtual void SetImage(TGLImageData data) = 0;
    virtual void SetImagePosition(uint16_t code) = 0;
    // Whether the bytes given decoded to a picture.
    virtual bool HasPicture() const = 0;

protected:
    ~IGLPicture() = default;
};

// The meter part of PPM and VU elements. Levels are hundredths of a dB; the operations are numbered 0 to 6 in
// this order.
class IGLPPMMeter {
public:
    virtual void SetStyle(int32_t style) = 0;
    // 0x1 always, 0x2 two channels, 0x4 the correlation, 0x8 the scale, 0x10 always.
    virtual void SetDisplayFlags(uint32_t flags) = 0;
    virtual void SetLevels(int32_t first, int32_t second) = 0;
    virtual void SetHold(int32_t level) = 0;
    virtual void SetTopRange(int32_t range) = 0;
    virtual void SetZeroOffset(int32_t offset) = 0;
    virtual void SetScale(int32_t scale) = 0;

protected:
    ~IGLPPMMeter() = default;
};

// The meter part of 5.1 PPM elements, operations 0 to 4; channels 0 to 5.
class IGLPPM51Meter {
public:
    virtual void SetStyle(int32_t style) = 0;
    virtual void SetChannelLevel(int32_t channel, int32_t level) = 0;
    virtual void SetTopRange(int32_t range) = 0;
    virtual void SetZeroOffset(int32_t offset) = 0;
    virtual void SetScale(int32_t scale) = 0;

protected:
    ~IGLPPM51Meter() = default;
};

// The meter part of loudness elements, operations 0 to 5; the bar and the mark in thousandths of the scale.
class IGLLoudnessMeter {
public:
    virtual void SetLevel(int32_t level) = 0;
    virtual void SetFloor(int32_t level) = 0;
    virtual void SetScale(int32_t scale) = 0;
    virtual void SetMark(int32_t level) = 0;
    virtual void SetMainFunction(int32_t function) = 0;
    virtual void SetMarkFunction(int32_t function) = 0;

protected:
    ~IGLLoudnessMeter() = default;
};

// The parameter part of parameter displays: whether the display is the touch variant, and the function it shows
// (function number, index, text).
class IGLParamDisplay {
public:
    virtual void SetTouch(bool touch) = 0;
    virtual void SetFunction(uint32_t function, uint32_t index, std::string_view utf8) = 0;

protected:
    ~IGLParamDisplay() = default;
};

// The encoder part of encoder and aux elements: the function, value and unit lines and the value's position.
class IGLEncoder {
public:
    virtual IGLText* FunctionLine() = 0;
    virtual IGLText* ValueLine() = 0;
    virtual IGLText* UnitLine() = 0;
    virtual void SetValuePosition(float a, float b, float c) = 0;

protected:
    ~IGLEncoder() = default;
};

// The display of a display button: two settings of two integers each, whose meaning is the library's.
class IGLDisplay {
public:
    virtual void SetFirst(int32_t a, int32_t b) = 0;
    virtual void SetSecond(int32_t a, int32_t b) = 0;

protected:
    ~IGLDisplay() = default;
};

// The buttons of a button list: the grid, the size and spacing of its buttons, the page numbers, and per button
// (numbered from 1) text, colour, background flag, enabled state and font size.
class IGLButtonList {
public:
    virtual void SetGrid(int32_t columns, int32_t rows) = 0;
    virtual void SetButtonSize(float width, float height) = 0;
    virtual void SetSpacing(float x, float y) = 0;
    virtual void SetPageNumbers(int32_t a, int32_t b) = 0;
    virtual void SetButtonText(int32_t button, std::string_view utf8) = 0;
    virtual void SetButtonColor(int32_t button, uint32_t argb) = 0;
    virtual void SetButtonBackground(int32_t button, bool value) = 0;
    virtual void SetButtonEnabled(int32_t button, bool value) = 0;
    virtual void SetButtonFontSize(int32_t button, int32_t points) = 0;

protected:
    ~IGLButtonList() = default;
};

// The aux part of aux elements: four integer settings, numbered 1 to 4.
class IGLAux {
public:
    virtual void SetSetting(uint32_t number, int64_t value) = 0;

protected:
    ~IGLAux() = default;
};

// The compressor part: its value and its option flag.
class IGLCompressor {
public:
    virtual void SetValue(int32_t value) = 0;
    virtual void SetOptionFlag(bool on) = 0;

protected:
    ~IGLCompressor() = default;
};

// The filter part of filter graphs: seven bands (0 to 6), each with a colour (0: no colour) and a value the library
// reads as it defines, and whether the graph only shows. Operation numbers as recorded: 0 SetBand, 3 SetBandColor,
// 6 SetDisplayOnly.
class IGLFilterGraph {
public:
    virtual void SetBand(uint32_t band, uint32_t value) = 0;
    virtual void SetBandColor(uint32_t band, uint32_t argb) = 0;
    virtual void SetDisplayOnly(bool on) = 0;

protected:
    ~IGLFilterGraph() = default;
};

// The clock part of analogue clocks, operations 0 to 5 in this order: the name of a weekday (0 Sunday to 6
// Saturday, UTF-8), the date (weekday 0 = Sunday), the time, and the clock format, date format and options, which
// are the scheme's and the control's own values passed on.
class IGLAnalogClock {
public:
    virtual void SetWeekdayName(uint32_t index, std::string_view utf8) = 0;
    virtual void SetDate(uint16_t year, uint8_t month, uint8_t day, uint8_t weekday) = 0;
    virtual void SetTime(uint8_t hour, uint8_t minute, uint8_t second) = 0;
    virtual void SetClockFormat(uint32_t value) = 0;
    virtual void SetDateFormat(uint32_t value) = 0;
    virtual void SetOptions(uint32_t value) = 0;

protected:
    ~IGLAnalogClock() = default;
};

// A node of the element tree. A child is placed relative to its parent and is destroyed with it. Parts an
// element's type lacks answer null.
class IGLElem {
public:
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetSize(float width, float height) = 0;
    virtual void SetZ(float z) = 0;
    virtual float GetLeft() const = 0;
    virtual float GetTop() const = 0;
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    virtual void SetFontSize(int32_t points) = 0;
    virtual void SetAlignment(int32_t code) = 0;
    virtual void SetVisible(bool visible) = 0;
    // A further setting the library defines (the selection rectangle gets 1).
    virtual void SetExtra(int32_t value) = 0;
    // Fires when the element is destroyed, also as part of its parent.
    virtual Vaq::Signalslot::ISignal* GetDestroySignal() = 0;
    // The owner gives the element up: it is destroyed with its children.
    virtual void Release() = 0;
    // A number unique within its renderer, printed in logs in place of the element's address.
    virtual uint64_t GetSerial() const = 0;

    virtual IGLColors* Colors() = 0;
    virtual IGLText* Text() = 0;
    virtual IGLShape* Shape() = 0;
    virtual IGLFlag* ColorTarget() = 0;
    virtual IGLFlag* ColorEnabled() = 0;
    virtual IGLFlag* BackgroundFlag() = 0;
    virtual IGLPicture* Picture() = 0;
    virtual IGLPPMMeter* PPMMeter() = 0;
    virtual IGLPPM51Meter* PPM51Meter() = 0;
    virtual IGLLoudnessMeter* LoudnessMeter() = 0;
    virtual IGLEncoder* Encoder() = 0;
    virtual IGLDisplay* Display() = 0;
    virtual IGLButtonList* ButtonList() = 0;
    virtual IGLParamDisplay* ParamDisplay() = 0;
    virtual IGLAux* Aux() = 0;
    virtual IGLCompressor* Compressor() = 0;
    virtual IGLFilterGraph* FilterGraph() = 0;
    virtual IGLAnalogClock* AnalogClock() = 0;

protected:
    ~IGLElem() = default;
};

// Creates elements, one operation per element type; each answers a new element that is already a child of
// the parent, or null.
class IGLElemFactory {
public:
    virtual IGLElem* CreateLabel(IGLElem* parent) = 0;
    virtual IGLElem* CreateButton(IGLElem* parent) = 0;
    virtual IGLElem* CreateAnalogClock(IGLElem* parent) = 0;
    virtual IGLElem* CreatePPM(IGLElem* parent) = 0;
    virtual IGLElem* CreateFilterGraph(IGLElem* parent) = 0;
    virtual IGLElem* CreateDynGraph(IGLElem* parent) = 0;
    virtual IGLElem* CreateParamDisplay(IGLElem* parent) = 0;
    virtual IGLElem* CreateAux(IGLElem* parent) = 0;
    virtual IGLElem* CreateCompressor(IGLElem* parent) = 0;
    virtual IGLElem* CreateUpDown(IGLElem* parent) = 0;
    virtual IGLElem* CreateEncoderTouch(IGLElem* parent) = 0;
    virtual IGLElem* CreateDisplayButton(IGLElem* parent) = 0;
    virtual IGLElem* CreatePPMLU(IGLElem* parent) = 0;
    virtual IGLElem* CreatePPM51(IGLElem* parent) = 0;
    virtual IGLElem* CreateButtonList(IGLElem* parent) = 0;
    virtual IGLElem* CreateFader(IGLElem* parent) = 0;
    virtual IGLElem* CreateSlider(IGLElem* parent) = 0;
    virtual IGLElem* CreatePicture(IGLElem* parent) = 0;
    virtual IGLElem* CreateVUMeter(IGLElem* parent) = 0;
    virtual IGLElem* CreateRectangle(IGLElem* parent) = 0;
    virtual IGLElem* CreateText(IGLElem* parent) = 0;
    virtual IGLElem* CreateAuxNewStyle(IGLElem* parent) = 0;
    virtual IGLElem* CreateAuxOldStyle(IGLElem* parent) = 0;

protected:
    ~IGLElemFactory() = default;
};

// The TFT renderer: the scene's root and factory, the palette, fonts and the view's mapping.
class IGLRenderer {
public:
    virtual IGLElem* GetRootElem() = 0;
    virtual IGLElemFactory* GetElemFactory() = 0;
    virtual void SetPaletteColor(uint32_t argb, uint32_t index) = 0;
    virtual void ApplyPalette() = 0;
    // The font's handle, 0 when the bytes are refused. A handle belongs to this renderer.
    virtual uint32_t AddFont(const uint8_t* data, size_t size) = 0;
    virtual void RemoveFont(uint32_t handle) = 0;
    virtual void SetViewScale(float x, float y) = 0;
    virtual void SetViewRange(float xFrom, float xTo, float yFrom, float yTo) = 0;

protected:
    ~IGLRenderer() = default;
};

} // namespace Vaqpxgl
