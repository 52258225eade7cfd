// Pictures of the property editors: the guarded decoder of stored files and stream properties with its cache, and
// TVAQEdit_PictureView ("PictureView"), a picture held in a byte-stream property, with its size and pixel format.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

class QPushButton;

namespace Bo_ns {
class TBlockStream;
}

namespace Vaqobjecteditor_ns {

// Limits of a decode: the decoder's allocation limit and the largest side.
inline constexpr int kPictureAllocationLimitMB = 64;
inline constexpr int kPictureMaxSide = 8192;

// A decoded picture and the bits per pixel of its source (0 when unknown).
struct TEditorPicture {
    QImage Image;
    int32_t SourceDepth = 0;
};

// Decodes the bytes with the Qt image plugins under the limits above; metafiles and vector formats are not drawn.
// False (Out empty, Error saying why when given) for anything that is no picture, too large or damaged.
bool DecodeEditorPicture(const void* Data, size_t Size, TEditorPicture& Out, UnicodeString* Error = nullptr);
// The picture of a block stream's bytes, from a cache by stream and contents: decoded once, not on every paint.
// Null when the bytes are no picture.
const TEditorPicture* CachedEditorPicture(const Bo_ns::TBlockStream* Stream);
// Empties the cache (it keeps at most a few dozen pictures anyway).
void ClearEditorPictureCache();
// "Monochrome", "4 bit Depth", ... "32 bit Depth" by the source's bits per pixel, else "(custom pixel format)".
UnicodeString PixelFormatName(int32_t SourceDepth);

class TVAQEdit_PictureView : public TVAQEditorBase {
public:
    TVAQEdit_PictureView(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                         const UnicodeString& Property);

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;
    void OnBackgroundClick(QPushButton* Button);

    QLabel* ImageControl() const { return FImage; }
    QLabel* InfoLabel() const { return FInfoLabel; }
    QWidget* PreviewPanel() const { return FPreviewPanel; }
    QPushButton* BackgroundButton(int Index) const { return Index >= 0 && Index < 3 ? FButtons[Index] : nullptr; }
    bool Stretched() const { return FStretched; }
    bool Centred() const { return FCentred; }

private:
    QLabel* FImage = nullptr;
    QLabel* FInfoLabel = nullptr;
    QWidget* FPreviewPanel = nullptr;
    // White, black and grey.
    QPushButton* FButtons[3] = {nullptr, nullptr, nullptr};
    bool FStretched = false;
    bool FCentred = false;
};

// Three 25 x 25 buttons of the colours white (Left 120), grey (95) and black (70) at Top, each with its colour as
// its "Tag" property, calling Click with itself; into Buttons (white, black, grey).
void MakeBackgroundButtons(QWidget* Panel, int Top, QPushButton* Buttons[3],
                           const std::function<void(QPushButton*)>& Click);

TVAQEditorBase* CreateEditPictureView(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                      EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditPictureViewDocInfo();

} // namespace Vaqobjecteditor_ns
