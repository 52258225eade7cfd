// The preview controls: TTFTConfigCtrl (TFTConfigCtrl.h) shows one TFT view, TVAQKeyDrawCtrl one key face with its
// label through the installed key face drawer (the placeholder until a real one is installed).
#pragma once

#include "Components/VAQPXControls/Core/VAQTFTGui/KeyDrawInfo.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/TFTConfigCtrl.h"
#include "Components/VAQPXControls/Qt/VAQTFTGui/VAQDrawers.h"
#include "Platform/UnicodeString.h"

#include <QWidget>

#include <cstdint>

namespace Hwinfo_ns {
class IHWInfo;
}

namespace Vaqforms_ns {
class IVAQScreens;
}

namespace Pxd_ns {

class ITFTView;
class IKey;
class IKeyCarrier;

// One key as it looks on the panel, fitted to the control's width (the height follows the key's aspect). Two
// sources, setting one drops the other: a hardware part with the key index naming its key record (the face of that
// record's key type), or a key carrier whose key at the index is drawn from the project key itself (only a carrier of
// an I/O unit is drawn; another leaves the control blank). Without a key the placeholder is drawn: the current shape
// with the label text's lines. Every setter repaints only when its value changes.
class TVAQKeyDrawCtrl : public QWidget {
public:
    explicit TVAQKeyDrawCtrl(QWidget* Parent = nullptr);

    // Another part: taken, the key index back to 0 and the default face; the carrier dropped.
    void SetPartSource(Hwinfo_ns::IHWInfo* Part);
    Hwinfo_ns::IHWInfo* GetPartSource() const { return FPart; }
    // Another carrier (not owned; null for none): taken with its key at index 0, the part dropped.
    void SetKeyCarrier(IKeyCarrier* Carrier);
    IKeyCarrier* GetKeyCarrier() const { return FCarrier; }
    // The carrier's key at the index (none beyond its keys), or the part's key record with that number; then the
    // shape of its key type, else the default shape, and the control fitted to it.
    void SetKeyIndex(int32_t Index);
    int32_t GetKeyIndex() const { return FKeyIndex; }
    // The carrier's key shown, or null.
    IKey* GetKey() const { return FKey; }
    // The placeholder's label, split at backslashes.
    void SetKeyText(const UnicodeString& Text);
    const UnicodeString& GetKeyText() const { return FKeyText; }

    // Kept for the owner, not drawn: "No Key" and a colour.
    void SetDefaultText(const UnicodeString& Text);
    const UnicodeString& GetDefaultText() const { return FDefaultText; }
    void SetDefaultTextColor(uint32_t Color);
    uint32_t GetDefaultTextColor() const { return FDefaultTextColor; }
    // The placeholder's border size (drawing units) and its border and face colours (platform colours, as
    // properties hold them). A face colour set here is drawn instead of the scheme's face colour.
    void SetKeyBorderSize(float Size);
    float GetKeyBorderSize() const { return FKeyBorderSize; }
    void SetKeyBorderColor(uint32_t Color);
    uint32_t GetKeyBorderColor() const { return FKeyBorderColor; }
    void SetKeyFaceColor(uint32_t Color);
    uint32_t GetKeyFaceColor() const { return FKeyFaceColor; }

    // The screens whose dots per inch turn font points into drawing units (null: the desktop's). Not owned.
    void SetScreens(const Vaqforms_ns::IVAQScreens* Screens);

    // The placeholder's face and the current key's shape.
    const TKeyDrawInfo& GetDrawInfo() const { return FInfo; }
    // Pixels per drawing unit.
    float GetFitScale() const { return FFitScale; }
    // The options of the next paint: the screen's dots per inch, scale 254 / dpi, the default flags.
    TKeyFaceOptions DrawOptions() const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // The shape of the current key (or record), the defaults without one; then the size fitted.
    void ReadShape();
    void FitSize();

    Hwinfo_ns::IHWInfo* FPart = nullptr;
    IKeyCarrier* FCarrier = nullptr;
    IKey* FKey = nullptr;
    int32_t FKeyIndex = 0;
    UnicodeString FKeyText;
    UnicodeString FDefaultText = u"No Key";
    uint32_t FDefaultTextColor = 0;
    float FKeyBorderSize = 8.0f;
    uint32_t FKeyBorderColor = 0;
    uint32_t FKeyFaceColor = 0;
    bool FKeyFaceColorSet = false;
    const Vaqforms_ns::IVAQScreens* FScreens = nullptr;
    float FFitScale = 1.0f;
    bool FFitting = false;
    TKeyDrawInfo FInfo;
};

} // namespace Pxd_ns
