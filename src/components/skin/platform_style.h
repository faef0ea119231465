// The platform's look, as every style of the program starts from it.
#pragma once

#include <QProxyStyle>

namespace qm::skin {

// Stands in front of the style that the application runs with, and changes one thing: the arrows of the buttons
// that menu and tool bars show when their items do not fit are read when one is first shown. Every such bar asks
// for them when it is made, and the first picture that Qt reads loads all of its image format plug-ins.
class PlatformStyle : public QProxyStyle {
public:
    PlatformStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
};

}  // namespace qm::skin
