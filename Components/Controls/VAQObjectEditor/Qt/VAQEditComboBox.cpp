// The combo-box editor: the items of a property in a drop-down list, pictures of the providers, the write-back.
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditComboBox.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "HWDB/Views/HWPictureDecoder.h"
#include "Platform/Graphics.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>

namespace Vaqobjecteditor_ns {

namespace {

constexpr int32_t PictureSide = 16;
constexpr int32_t PictureGap = 3;
constexpr qint64 MaxResourceBytes = qint64{16} * 1024 * 1024;

TBitmapResourceSource& ResourceSource() {
    static TBitmapResourceSource source;
    return source;
}

QByteArray ReadProgramResource(const UnicodeString& Name) {
    QFile file(QStringLiteral(":/bitmaps/") + QString::fromStdU16String(Name));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxResourceBytes)
        return {};
    return file.read(MaxResourceBytes);
}

// The named picture at 16 x 16, or a null pixmap when there is none or it does not decode.
QPixmap LoadPicture(const UnicodeString& Name) {
    const TBitmapResourceSource& source = ResourceSource();
    const QByteArray bytes = source ? source(Name) : ReadProgramResource(Name);
    if (bytes.isEmpty())
        return {};
    std::unique_ptr<Platform::TBitmap> bitmap =
        Hwinfo_ns::RenderPicture(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                                 PictureSide, PictureSide);
    if (!bitmap)
        return {};
    QImage image(PictureSide, PictureSide, QImage::Format_ARGB32);
    for (int32_t y = 0; y < PictureSide; ++y)
        for (int32_t x = 0; x < PictureSide; ++x)
            image.setPixel(x, y, bitmap->Pixel(x, y));
    return QPixmap::fromImage(image);
}

} // namespace

void SetBitmapResourceSource(TBitmapResourceSource Source) {
    ResourceSource() = std::move(Source);
}

// Draws an item with its picture in a 16-pixel column and the text 3 pixels behind it.
class TVAQEdit_ComboBox::TPictureDelegate : public QStyledItemDelegate {
public:
    TPictureDelegate(TVAQEdit_ComboBox& Editor, QObject* Parent) : QStyledItemDelegate(Parent), FEditor(Editor) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        const bool selected = Option.state & QStyle::State_Selected;
        Painter->save();
        Painter->fillRect(Option.rect, Option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        const size_t row = static_cast<size_t>(Index.row());
        if (row < FEditor.FImages.size())
            Painter->drawPixmap(Option.rect.topLeft(), FEditor.FImages[row]);
        const QRect text = Option.rect.adjusted(PictureSide + PictureGap + 1, 1, 0, 0);
        Painter->setPen(Option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        Painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, Index.data(Qt::DisplayRole).toString());
        Painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        const QSize size = QStyledItemDelegate::sizeHint(Option, Index);
        return {size.width() + PictureSide + PictureGap, std::max(size.height(), PictureSide)};
    }

private:
    TVAQEdit_ComboBox& FEditor;
};

// A click on the caption is the pick gesture.
class TVAQEdit_ComboBox::TLabelClick : public QObject {
public:
    explicit TLabelClick(TVAQEdit_ComboBox& Editor) : FEditor(Editor) {}
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::MouseButtonRelease)
            FEditor.OnControlClick(Watched);
        return false;
    }

private:
    TVAQEdit_ComboBox& FEditor;
};

TVAQEdit_ComboBox::TVAQEdit_ComboBox(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                     EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQEditorBase(Frame, ParentControl, DataSource, Property) {
    InitFactoryInfo();
}

TVAQEdit_ComboBox::~TVAQEdit_ComboBox() {
    if (FLabel)
        FLabel->removeEventFilter(FLabelClick);
    delete FLabelClick;
}

void TVAQEdit_ComboBox::DoBeginUpdate() {
    TStaticText* label = GetLabel();
    FLabelClick = new TLabelClick(*this);
    label->installEventFilter(FLabelClick);
    FCBox = new QComboBox(GetPanel());
    FCBox->setEditable(false);
    FCBox->setGeometry(label->width(), 5, 150, FCBox->sizeHint().height());
    FCBox->show();
    // Only the user's choice writes: a refill or a programmatic selection raises no "activated".
    QObject::connect(FCBox, &QComboBox::activated, FCBox, [this](int Index) { OnSelect(Index); });
    FDelegate = new TPictureDelegate(*this, FCBox);
    FPlainDelegate = new QStyledItemDelegate(FCBox);
    FCBox->setItemDelegate(FPlainDelegate);
    label->move(label->x(), 8);
}

void TVAQEdit_ComboBox::DoUpdate() {
    if (!FEnabled || !FDataSource || !FCBox)
        return;
    Bo_ns::IVAQPropertyManager* object = FirstSelectedManager(FDataSource);
    if (!object)
        return;
    FillGUIControl(FCBox, object, FGUIFrame ? FGUIFrame->GetProvider() : nullptr, FProperty,
                   FGUIFrame ? FGUIFrame->GetTextMeasure() : nullptr);
    InitImages();
}

void TVAQEdit_ComboBox::InitImages() {
    FImages.clear();
    FImages.reserve(static_cast<size_t>(FCBox->count()));
    QPixmap current(PictureSide, PictureSide);
    current.fill(Qt::transparent);
    int32_t loaded = 0;
    const QColor listColour = FCBox->palette().color(QPalette::Base);
    for (int index = 0; index < FCBox->count(); ++index) {
        // An item that stands for no provider keeps the picture before it.
        if (auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(ComboItemObject(FCBox, index))) {
            Bo_ns::IVAQPropertyManager* owner = provider->GetOwnerPropertyManager();
            const UnicodeString name = owner && owner->HasProperty(u"RESOURCE_BITMAP", false)
                                           ? owner->GetPropText(u"RESOURCE_BITMAP", nullptr, u"")
                                           : UnicodeString();
            QPixmap picture = name.empty() ? QPixmap() : LoadPicture(name);
            if (!picture.isNull()) {
                current = picture;
                ++loaded;
            } else {
                // No picture, or one that cannot be read: a plain square in the list's colour.
                current = QPixmap(PictureSide, PictureSide);
                current.fill(listColour);
            }
        }
        FImages.push_back(current);
    }
    FOwnerDrawn = loaded > 0;
    QAbstractItemDelegate* wanted = FOwnerDrawn ? static_cast<QAbstractItemDelegate*>(FDelegate) : FPlainDelegate;
    if (FCBox->itemDelegate() != wanted)
        FCBox->setItemDelegate(wanted);
}

void TVAQEdit_ComboBox::DoClear() {
    if (FLabel)
        FLabel->setText(QStringLiteral("<empty>"));
    if (FCBox)
        FCBox->clear();
    FImages.clear();
}

UnicodeString TVAQEdit_ComboBox::GetDescription() {
    return TVAQEditorBase::GetDescription() + ControlStateText(*this, FCBox, FPanel);
}

bool TVAQEdit_ComboBox::InitFactoryInfo() {
    SetFactoryInfo(GetEditorFactoryInfo(ClassID_ComboBox));
    return true;
}

void TVAQEdit_ComboBox::CalcSize() {
    if (!FCBox)
        return;
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    const int32_t labelSize = options->GetPropValue<int32_t>(Vaq_ctrls::OptLabelSize);
    if (options->HasProperty(Vaq_ctrls::OptLabelSize, false) && labelSize >= 0) {
        TStaticText* label = GetLabel();
        label->resize(labelSize, label->height());
        FCBox->move(label->width(), FCBox->y());
    }
    SetSizeFromControl(FCBox, 0, 4);
}

void TVAQEdit_ComboBox::OnSelect(int32_t Index) {
    if (!FDataSource || FDataSource->IsExecutingAction(EC_ns::ecaSetProperty))
        return;
    Bo_ns::IVAQClass* object = ComboItemObject(FCBox, Index);
    // The stand-in of a value without object has nothing to write.
    if (!object)
        return;
    TGUILockScope lock(FDataSource);
    EC_ns::TVAQEditControllerBase::SetProperty<Bo_ns::IVAQClass*>(FDataSource, object, FProperty);
}

TVAQEditorBase* CreateEditComboBox(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                   EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_ComboBox(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditComboBoxDocInfo() {
    static const TVAQClassDocInfo data[] = {
        {u"ItemID",
         u"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet "
         u"werden.",
         0, nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"PickProperty", u"Siehe ...", 0, nullptr},
        {u"LabelSize", u"Definiert die Größe in Pixeln des Textes vor dem ComboBox control.", 0, nullptr},
    };
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, data},
        {u"options", u"Unterstüte Options", 2, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{
        u"ComboBox",
        u"Ist eine ComboBox mit dem der Inhalt einer Property (Variable) dargestellt oder verändert werden kann.", 6,
        children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
