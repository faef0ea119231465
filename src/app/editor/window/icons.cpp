#include "app/editor/window/icons.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPixmapCache>
#include <QResource>
#include <QStyle>
#include <QStyleOption>

#include "app/editor/window/icon_drawing.h"

namespace qm {
namespace {

// Qt's own engine for SVG files reads each file once to see that it is valid when the icon is made, and again for
// every size it is drawn in. The editor makes some eighty icons before its window shows, most of them for menus
// that nobody has opened yet, so this one finds a picture only for a size that is asked for, and keeps it.
class SvgFileIconEngine final : public QIconEngine {
public:
    explicit SvgFileIconEngine(QString name) : name_(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        QSize size = rect.size();
        if (painter->device() != nullptr) size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap drawn = pixmap(size, mode, state);
        return drawn.isNull() ? QSize() : drawn.size();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QString key =
            QStringLiteral("qm-icon:%1:%2x%3:%4").arg(name_).arg(size.width()).arg(size.height()).arg(mode);
        QPixmap drawn;
        if (QPixmapCache::find(key, &drawn)) return drawn;
        // One drawing serves both states; the other modes are derived from the normal one, as the style derives them.
        drawn = mode == QIcon::Normal ? Draw(size) : Derive(mode, pixmap(size, QIcon::Normal, state));
        if (!drawn.isNull()) QPixmapCache::insert(key, drawn);
        return drawn;
    }

    QIconEngine* clone() const override { return new SvgFileIconEngine(name_); }

    bool isNull() override { return !QFile::exists(FileName()); }

private:
    // What the build drew for this size, else a drawing of the file.
    QPixmap Draw(const QSize& size) const {
        QImage picture = DecodeDrawnIcon(QResource(DrawnIconPath(name_, size)).uncompressedData());
        if (picture.isNull()) {
            QSvgRenderer drawing(FileName());
            picture = DrawIcon(drawing, size);
        }
        return QPixmap::fromImage(std::move(picture));
    }

    static QPixmap Derive(QIcon::Mode mode, const QPixmap& normal) {
        if (normal.isNull()) return {};
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap derived = QApplication::style()->generatedIconPixmap(mode, normal, &option);
        return derived.isNull() ? normal : derived;
    }

    QString FileName() const { return ":/app/icons/" + name_ + ".svg"; }

    QString name_;
};

}  // namespace

QIcon IconNamed(const QString& name) {
    return QIcon(new SvgFileIconEngine(name));
}

QIcon AppIcon() {
    const QIcon drawing = IconNamed("quillomark");
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128}) icon.addPixmap(drawing.pixmap(QSize(side, side), 1.0));
    return icon;
}

}  // namespace qm
