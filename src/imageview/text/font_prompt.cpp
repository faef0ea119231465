#include "imageview/text/font_prompt.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QPushButton>

#include "platform/arithmetic.h"

namespace qm {

// Qt's font dialog knows no colour, so it gets a button for one.
std::optional<TFont> AskForFont(const TFont& current, QWidget* parent) {
    QFont preset = current.ToQFont();
    preset.setFamily(QFontInfo(preset).family());  // the dialog lists installed faces only
    preset.setPointSize(std::max(1, MulDiv(preset.pixelSize(), 72, TFont::kPixelsPerInch)));
    QFontDialog dialog(parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(preset);

    TColor color = current.Color;
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QObject::connect(buttons->addButton("&Color...", QDialogButtonBox::ResetRole), &QPushButton::clicked, [&] {
            const QColor chosen = QColorDialog::getColor(ToQColor(color), &dialog);
            if (chosen.isValid()) color = ToColor(chosen);
        });
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    TFont font = TFont::From(dialog.selectedFont(), color);
    font.SetSize(dialog.selectedFont().pointSize());
    return font;
}

}  // namespace qm
