// The preview controls: TTFTConfigCtrl shows one TFT view, TVAQKeyDrawCtrl one key face with its text. Both draw
// through the installed drawers (the placeholders until real ones are installed).
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/KeyDrawInfo.h"
#include "Platform/UnicodeString.h"

#include <QWidget>

#include <cstdint>

namespace Hwinfo_ns {
class IHWInfo;
}

namespace Pxd_ns {

class ITFTView;

// A TFT view drawn into the control's client area (300 x 200 when made). The view is not owned: its user sets it
// again, or none, before the view goes.
class TTFTConfigCtrl : public QWidget {
public:
    explicit TTFTConfigCtrl(QWidget* Parent = nullptr);

    // Shows the view (none clears the control) and repaints.
    void SetTFTView(ITFTView* View);
    ITFTView* GetTFTView() const { return FView; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    ITFTView* FView = nullptr;
};

// One key face, centred in the control (84 x 84 when made), inside a one-pixel border of KeyBorderColor. The face
// comes from the key record of the part source at the key index (the default face without one).
class TVAQKeyDrawCtrl : public QWidget {
public:
    explicit TVAQKeyDrawCtrl(QWidget* Parent = nullptr);

    // Another part: taken, the key index back to 0 and the default face.
    void SetPartSource(Hwinfo_ns::IHWInfo* Part);
    Hwinfo_ns::IHWInfo* GetPartSource() const { return FPart; }
    // Another index: the face of the part's key record with that number, else the default face.
    void SetKeyIndex(int32_t Index);
    int32_t GetKeyIndex() const { return FKeyIndex; }
    // Stores the label text and repaints.
    void SetKeyText(const UnicodeString& Text);
    const UnicodeString& GetKeyText() const { return FKeyText; }
    // ARGB; 0 is black.
    void SetKeyBorderColor(uint32_t Color);
    uint32_t GetKeyBorderColor() const { return FKeyBorderColor; }
    // The face as it is drawn (shape and label lines).
    const TKeyDrawInfo& GetDrawInfo() const { return FInfo; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void ReadFace();

    Hwinfo_ns::IHWInfo* FPart = nullptr;
    int32_t FKeyIndex = 0;
    UnicodeString FKeyText;
    uint32_t FKeyBorderColor = 0;
    TKeyDrawInfo FInfo;
};

} // namespace Pxd_ns
