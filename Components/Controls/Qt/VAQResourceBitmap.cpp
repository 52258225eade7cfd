// The program's bitmaps from the Qt resources, by upper-cased name, magenta made transparent; unknown names logged
// once.
#include "Components/Controls/Qt/VAQResourceBitmap.h"

#include "Components/Controls/Qt/Forms/VAQQtText.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <QBitmap>
#include <QImage>

#include <set>

// The resource's initialiser lives in this static library: named here, the linker keeps it.
static void InitBitmaps() {
    Q_INIT_RESOURCE(bitmaps);
}

namespace Vaqforms_ns {

// Main thread only.
QPixmap VAQResourceBitmap(const UnicodeString& Name) {
    static const bool Initialised = (InitBitmaps(), true);
    (void)Initialised;
    const UnicodeString Key = Name.UpperCase();
    QImage Image;
    // Only plain names are looked up: a name never reaches outside the bitmaps' folder.
    bool Plain = !Key.empty();
    for (char16_t C : Key)
        Plain = Plain && ((C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9') || C == u'_' || C == u'-');
    if (Plain)
        Image.load(QStringLiteral(":/bitmaps/") + ToQString(Key) + QStringLiteral(".png"), "PNG");
    if (Image.isNull()) {
        static std::set<UnicodeString> Logged;
        if (Logged.insert(Key).second)
            VAQLog(Vaqinfo_ns::VAQ_CAT_GENERAL | Vaqinfo_ns::VAQ_LVL_WARN,
                   u"The bitmap resource \"%s\" does not exist.", Name);
        return {};
    }
    QPixmap Pixmap = QPixmap::fromImage(Image);
    Pixmap.setMask(QBitmap::fromImage(Image.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
    return Pixmap;
}

} // namespace Vaqforms_ns
