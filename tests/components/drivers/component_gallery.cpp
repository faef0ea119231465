// Every component in one window, to look at and to drive. It prints a line for each event, and once it is on the
// screen "at NAME X Y", the centre of each named widget in device pixels, followed by "ready".
#include <QtWidgets>
#include <iostream>

#include "components/buttons/timed_drop_button.h"
#include "components/buttons/tool_speed_button.h"
#include "components/controls/click_splitter.h"
#include "components/controls/scroller.h"
#include "components/fonts/font_combo_box.h"
#include "components/fonts/font_size_combo_box.h"
#include "components/help/help_viewer.h"
#include "components/panels/gradient_panel.h"
#include "components/panels/status_bar.h"
#include "components/sidemenu/side_bar_popup_menu.h"
#include "components/skin/skin_menu.h"
#include "components/tray/tray_icon.h"

namespace qm {
namespace {

void Report(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

auto Reporter(const QString& line) {
    return [line] { Report(line); };
}

QIcon Icon(QStyle::StandardPixmap picture) {
    return QApplication::style()->standardIcon(picture);
}

template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName("gallery " + name);
    return widget;
}

void FillMenu(QMenu& menu) {
    menu.addAction(Icon(QStyle::SP_FileIcon), "&New", QKeySequence::New, Reporter("new"));
    menu.addAction(Icon(QStyle::SP_DirOpenIcon), "&Open Project...", QKeySequence::Open);
    menu.addAction(Icon(QStyle::SP_DialogSaveButton), "&Save Project", QKeySequence::Save)->setEnabled(false);
    menu.addMenu("&Reopen")->addAction("Holiday.qmk");
    menu.addSeparator();
    auto* modes = new QActionGroup(&menu);
    for (const char* caption : {"Full Screen", "Rectangle", "Include Mouse Cursor"}) {
        QAction* item = menu.addAction(caption);
        item->setCheckable(true);
        if (modes->actions().size() < 2) modes->addAction(item);
        item->setChecked(true);
    }
    menu.addSeparator();
    menu.addAction("E&xit");
}

void AddToolBars(QMainWindow& window) {
    QToolBar* file = window.addToolBar("File");
    file->setIconSize({16, 16});
    file->addAction(Icon(QStyle::SP_FileIcon), "New");
    auto* recent = new QMenu("Open", &window);
    recent->setIcon(Icon(QStyle::SP_DirOpenIcon));
    recent->addAction("Holiday.qmk");
    file->addAction(recent->menuAction());
    file->addAction(Icon(QStyle::SP_DialogSaveButton), "Save")->setEnabled(false);
    SetTag(file->addSeparator(), 1);
    QAction* toggle = file->addAction(Icon(QStyle::SP_FileDialogDetailedView), "Details");
    toggle->setCheckable(true);
    toggle->setChecked(true);

    QToolBar* font = window.addToolBar("Font");
    SetHelpContext(font, 1012);
    auto* name = Named(new TZNRFontComboBox, "font");
    auto* size = new TZNRFontSizeComboBox;
    size->setEditText("12");
    name->SetFontName(name->itemText(0));
    name->OnChange = [=] {
        size->SetFontName(name->GetFontName());
        Report("font " + name->GetFontName());
    };
    name->OnDropDown = Reporter("fonts open");
    font->addWidget(name);
    font->addWidget(size);

    QToolBar* effects = window.addToolBar("Effects");
    SetHelpContext(effects, 1013);
    auto* opacity = Named(new TKrevScroller, "opacity");
    opacity->SetMax(255);
    opacity->SetPosition(128);
    opacity->OnChange = [](int position) { Report(QString("opacity %1").arg(position)); };
    effects->addWidget(opacity);
    effects->addWidget(new QCheckBox("Shadow"));
}

void ShowDropDown(TToolSpeedButtonTimedDrop& button) {
    QWidget dropDown(&button, Qt::Popup);
    dropDown.setGeometry({button.mapToGlobal(QPoint(button.width(), 0)), QSize(60, 30)});
    dropDown.show();
    Report("drop-down open");
    while (dropDown.isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QTimer::singleShot(0, &button,
                       [&button] { Report(button.GetDown() ? "drop-down closed, stuck" : "drop-down closed"); });
}

QWidget* MakeToolPanel() {
    auto* panel = new QWidget;
    panel->setFixedWidth(62);
    SetHelpContext(panel, 1002);
    int index = 0;
    for (const auto picture :
         {QStyle::SP_ArrowForward, QStyle::SP_DesktopIcon, QStyle::SP_DirIcon, QStyle::SP_TrashIcon}) {
        auto* button = Named(new TToolSpeedButtonTimedDrop(panel), QString("tool%1").arg(index));
        button->setGeometry(1 + index % 2 * 30, 1 + index / 2 * 30, 30, 30);
        button->SetGlyph(Icon(picture));
        button->SetLayout(blGlyphTop);
        button->SetAlignment(taCenter);
        button->SetColorStyle(lcsUltraFlat1);
        button->SetGroupIndex(index == 0 ? 0 : 1);
        button->SetDown(index == 1);
        button->setEnabled(index != 3);
        button->OnClick = Reporter(QString("click tool%1").arg(index));
        if (index++ > 0) continue;
        button->SetTimeOut(300);
        button->SetDropIconStyle(disCorner);
        button->OnTimeOutElapsed = [button] { ShowDropDown(*button); };
    }
    return panel;
}

QWidget* MakeStandardControls() {
    auto* group = new QGroupBox("Standard controls");
    auto* form = new QFormLayout(group);
    form->addRow("Edit", Named(new QLineEdit("Image"), "edit"));
    form->addRow("Number", new QSpinBox);
    for (const bool enabled : {true, false}) {
        auto* combo = new QComboBox;
        combo->addItems({".jpg", ".png", ".gif"});
        auto* check = new QCheckBox("Play shutter sound");
        auto* radio = new QRadioButton("Portrait");
        check->setChecked(true);
        radio->setChecked(enabled);
        for (QWidget* control : std::initializer_list<QWidget*>{combo, check, radio}) control->setEnabled(enabled);
        form->addRow("Type", combo);
        form->addRow(check, radio);
    }
    auto* progress = new QProgressBar;
    progress->setValue(40);
    form->addRow(progress);
    auto* list = new QListWidget;
    list->addItems({"General", "Keyboard"});
    form->addRow(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
    form->addRow(buttons);
    return group;
}

QWidget* MakeSchemeButtons() {
    auto* panel = new TZNRGradientPanel;
    panel->SetGradientStyle(gsDiagonalRightLeft);
    auto* column = new QVBoxLayout(panel);
    auto* title = new TZNRGradientPanel;
    title->SetStartColor(clBackground);
    title->SetEndColor(clGradientActiveCaption);
    title->SetShadowColor(clWindowFrame);
    title->SetCaption("Colour schemes");
    column->addWidget(title);
    for (const auto scheme : {lcsGold, lcsChrome, lcsBlue, lcsRed, lcsUltraFlat1, lcsAqua}) {
        auto* button = new TToolSpeedButton;
        button->SetCaption("&Side bar");
        button->SetGlyph(Icon(QStyle::SP_DirIcon), 16);
        button->SetColorStyle(scheme);
        column->addWidget(button);
        if (scheme != lcsChrome) continue;
        auto* menu = new TSideBarPopupMenu(Named(button, "sidebar"));
        menu->Bar.BarCaption.Caption = "Quillomark";
        FillMenu(*menu);
        menu->addSection("More");
        menu->addAction("About");
        button->PopupMenu = menu;
    }
    column->addStretch();
    return panel;
}

void AddContent(QMainWindow& window) {
    auto* row = new QHBoxLayout(new QWidget);
    row->setContentsMargins({});
    row->setSpacing(0);
    for (QWidget* part :
         {MakeToolPanel(), static_cast<QWidget*>(new TClickSplitter), MakeStandardControls(), MakeSchemeButtons()}) {
        row->addWidget(part);
    }
    window.setCentralWidget(row->parentWidget());
    SetHelpContext(&window, 1000);

    auto* status = new TStyledStatusBar;
    for (const char* text : {"Ready", "100:100", "100%", "800x600"}) status->Panels.Add().SetText(text);
    status->Panels[0].SetSpring(true);
    for (int i = 1; i < status->Panels.Count(); ++i) status->Panels[i].SetFitToContent(true);
    window.setStatusBar(status);
}

void AddTrayIcon(QMainWindow& window) {
    auto* menu = new TSideBarPopupMenu(&window);
    menu->Bar.Visible = false;
    FillMenu(*menu);
    QObject::connect(menu, &QMenu::aboutToShow, Reporter("tray menu"));

    auto* tray = new TShellTrayIcon(&window);
    QPixmap square(64, 64);
    square.fill(Qt::magenta);
    tray->SetIcon(square);
    tray->SetPopupMenu(menu);
    tray->MinimizeToTray = true;
    tray->OnClick = [tray] {
        Report("tray click");
        tray->ShowMainForm();
    };
    tray->OnDblClick = [tray] { tray->ShowBalloonHint("Uploaded", "https://example.org/1.png", bitInfo, 60); };
    tray->OnBalloonHintShow = Reporter("balloon");
    tray->OnBalloonHintClick = Reporter("balloon click");
    tray->SetIconVisible(true);
}

void ReportPlaces(const QWidget& window) {
    for (const QWidget* widget : window.findChildren<QWidget*>(QRegularExpression("^gallery "))) {
        const QPoint center = widget->mapToGlobal(widget->rect().center()) * window.devicePixelRatio();
        Report(QString("at %1 %2 %3").arg(widget->objectName().section(' ', 1)).arg(center.x()).arg(center.y()));
    }
    Report("ready");
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    qm::THtmlHelpViewer help;
    QMainWindow window;
    window.setWindowTitle("Component gallery");
    for (const char* title : {"&File", "&Edit", "&Capture"}) qm::FillMenu(*window.menuBar()->addMenu(title));
    qm::AddToolBars(window);
    qm::AddContent(window);
    qm::AddTrayIcon(window);
    (new qm::TSkinMenu(&window))->SetActive(true);
    window.resize(720, 440);
    window.show();
    QObject::connect(&application, &QApplication::focusChanged, [](QWidget*, const QWidget* focused) {
        if (focused && focused->objectName() == "gallery edit") qm::Report("edit focused");
    });
    const auto activation = std::make_shared<QMetaObject::Connection>();
    *activation = QObject::connect(&application, &QGuiApplication::focusWindowChanged, [&] {
        QObject::disconnect(*activation);
        qm::ReportPlaces(window);
    });
    return QApplication::exec();
}
