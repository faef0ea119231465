#include "app/settings/settings_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTreeWidget>

#include "app/hotkeys/hot_key_edit.h"
#include "app/windows/message_boxes.h"
#include "components/panels/gradient_panel.h"

namespace qm {
namespace {

constexpr int kPageRole = Qt::UserRole;
constexpr int kTreeWidth = 145;
constexpr int kOptionIndent = 20;

template <typename Widget, typename... Arguments>
Widget* Named(const char* name, Arguments&&... arguments) {
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(name);
    return widget;
}

QFormLayout* FormPage() {
    auto* form = new QFormLayout(new QWidget);
    form->setContentsMargins(6, 4, 0, 0);
    form->setVerticalSpacing(4);
    return form;
}

}  // namespace

TSettingsForm::TSettingsForm(QWidget* parent)
    : QDialog(parent),
      tree_(Named<QTreeWidget>("TreeView")),
      pnlTitle_(Named<TZNRGradientPanel>("pnlTitle")),
      pages_(new QStackedWidget) {
    setWindowTitle("Settings");

    tree_->setHeaderHidden(true);
    tree_->setItemsExpandable(false);
    tree_->setRootIsDecorated(false);
    tree_->setIndentation(kOptionIndent / 2);
    tree_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    QTreeWidgetItem* general = AddPage(*tree_->invisibleRootItem(), "General", MakeGeneralPage());
    AddPage(*general, "Editor Settings", MakeEditorPage());
    AddPage(*general, "Keyboard", MakeKeyboardPage());
    AddPage(*general, "Capture Settings", MakeCapturePage());
    uploadNode_ = AddPage(*new QTreeWidgetItem(tree_, {"Upload"}), "PhotoBucket", MakeUploadPage());
    tree_->expandAll();
    tree_->setFixedWidth(std::max(kTreeWidth, fontMetrics().horizontalAdvance("Capture Settings") + 2 * kOptionIndent));
    connect(tree_, &QTreeWidget::currentItemChanged, this, &TSettingsForm::TreeViewChange);
    tree_->setCurrentItem(general);

    QFont titleFont = font();
    titleFont.setBold(true);
    pnlTitle_->setFont(titleFont);
    pnlTitle_->setFixedHeight(fontMetrics().height() + 10);
    pnlTitle_->SetStartColor(clBackground);
    pnlTitle_->SetEndColor(clGradientActiveCaption);
    pnlTitle_->SetShadowColor(clWindowFrame);
    pnlTitle_->SetFontColor(clHighlightText);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    // A click on a button leaves the focus where it is, so a refused file name cannot keep the dialog from closing.
    for (QAbstractButton* button : buttons->buttons()) button->setFocusPolicy(Qt::TabFocus);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        CheckDefaultFileName();
        if (Save()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] {
        if (Save() && OnApply) OnApply();
    });

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(tree_, 0, 0, 2, 1);
    grid->addWidget(pnlTitle_, 0, 1);
    grid->addWidget(pages_, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
}

void TSettingsForm::SetValues(const Settings& settings) {
    shown_ = settings;
    for (const auto& [box, value] : checkBoxes_) box->setChecked(settings.*value);
    for (int id = 0; id < kCaptureHotKeyCount; ++id) hotKeyEdits_[id]->setText(settings.HotKeys[id]);
    edPBUserName_->setText(settings.Upload.UserName);
    edPBPassword_->setText(settings.Upload.Password);
    edPBDefaultFileName_->setText(settings.Upload.DefaultFileName);
    comboPBFileType_->setCurrentIndex(settings.Upload.FileType);
}

Settings TSettingsForm::GetValues() const {
    Settings settings = shown_;
    for (const auto& [box, value] : checkBoxes_) settings.*value = box->isChecked();
    for (int id = 0; id < kCaptureHotKeyCount; ++id) settings.HotKeys[id] = hotKeyEdits_[id]->text();
    settings.Upload.UserName = edPBUserName_->text();
    settings.Upload.Password = edPBPassword_->text();
    settings.Upload.DefaultFileName = edPBDefaultFileName_->text();
    settings.Upload.FileType = comboPBFileType_->currentIndex();
    return settings;
}

void TSettingsForm::SelectUploadPage() {
    tree_->setCurrentItem(uploadNode_);
}

QWidget* TSettingsForm::MakeGeneralPage() {
    QWidget* page = MakeOptionsPage({
        {"cbStartAutomatically", &Settings::StartAutomatically, "Start automatically",
         "Autoamtically start the application upon system startup"},
        {"cbSaveAntialiasedImages", &Settings::SaveAntialiasedImages, "Save images antialiased",
         "Save images with smoother object and text edges"},
        {"cbShowTrayIcon", &Settings::ShowTrayIcon, "Show tray icon",
         "Hides the application in the tray whn minimized"},
        {"cbStartMinimized", &Settings::StartMinimized, "Start minimized to tray",
         "Starts the application minimized to the system tray"},
        {"cbFitBeforeSave", &Settings::FitBeforeSave, "Resize canvas to fit all objects before saving as image",
         "Cnavas will be resized in order to fit all objects before saving as image"},
    });
    auto* startMinimized = page->findChild<QCheckBox*>("cbStartMinimized");
    startMinimized->setEnabled(false);
    connect(page->findChild<QCheckBox*>("cbShowTrayIcon"), &QCheckBox::toggled, startMinimized, &QWidget::setEnabled);
    return page;
}

QWidget* TSettingsForm::MakeEditorPage() {
    return MakeOptionsPage({
        {"cbZoomFilter", &Settings::ZoomFilter, "Layers zoom filtering", "Better zoom image quality"},
        {"cbObjectAntialiasing", &Settings::ObjectAntialiasing, "Object antialiasing", "Smoother object edges"},
        {"cbSelectionModeAfterNewObject", &Settings::SelectionModeAfterNewObject,
         "Switch to selection mode after adding an object",
         "Using this option will automatically switch to selection mode after an object is created."},
    });
}

QWidget* TSettingsForm::MakeKeyboardPage() {
    QFormLayout* form = FormPage();
    for (const TCaptureMode mode : kHotKeySettingsOrder) {
        hotKeyEdits_[mode] = Named<HotKeyEdit>(kCaptureModes[mode].EditName);
        form->addRow(kCaptureModes[mode].EditLabel, hotKeyEdits_[mode]);
    }
    return form->parentWidget();
}

QWidget* TSettingsForm::MakeCapturePage() {
    return MakeOptionsPage({
        {"cbDrawZoomAreaRectangle", &Settings::DrawZoomAreaRectangle, "Draw zoom area rectangle"},
        {"cbDrawGuideLines", &Settings::DrawGuideLines, "Draw guide lines"},
        {"cbDisplayZoomPanel", &Settings::DisplayZoomPanel, "Display zoom/info panel"},
        {"cbCaptureMouseCursor", &Settings::CaptureMouseCursor, "Capture mouse cursor"},
        {"cbPlayShuuterSound", &Settings::ShutterSound, "Play shutter sound"},
    });
}

QWidget* TSettingsForm::MakeUploadPage() {
    auto* signUp = Named<QPushButton>("btnPBSignup", "Sign up for a free PhotoBucket account");
    signUp->setAutoDefault(false);
    connect(signUp, &QPushButton::clicked, this, [this] {
        if (OnSignUp) OnSignUp();
    });

    edPBUserName_ = Named<QLineEdit>("edPBUserName");
    edPBPassword_ = Named<QLineEdit>("edPBPassword");
    edPBPassword_->setEchoMode(QLineEdit::Password);
    edPBDefaultFileName_ = Named<QLineEdit>("edPBDefaultFileName");
    edPBDefaultFileName_->installEventFilter(this);
    comboPBFileType_ = Named<QComboBox>("comboPBFileType");
    for (const char* type : UploadSettings::kFileTypes) comboPBFileType_->addItem(type);

    QFormLayout* form = FormPage();
    form->addRow(signUp);
    form->addRow("User Name", edPBUserName_);
    form->addRow("Password", edPBPassword_);
    form->addRow("File Name (No extension)", edPBDefaultFileName_);
    form->addRow("File Type", comboPBFileType_);
    return form->parentWidget();
}

QWidget* TSettingsForm::MakeOptionsPage(std::initializer_list<Option> options) {
    QFormLayout* form = FormPage();
    for (const Option& option : options) {
        auto* box = Named<QCheckBox>(option.Name, option.Caption);
        box->setToolTip(option.Hint);
        auto* row = new QHBoxLayout;
        row->addSpacing(option.Value == &Settings::StartMinimized ? kOptionIndent : 0);
        row->addWidget(box);
        form->addRow(row);
        checkBoxes_.emplace_back(box, option.Value);
    }
    return form->parentWidget();
}

QTreeWidgetItem* TSettingsForm::AddPage(QTreeWidgetItem& parent, const QString& caption, QWidget* page) {
    auto* node = new QTreeWidgetItem(&parent, {caption});
    node->setData(0, kPageRole, pages_->addWidget(page));
    return node;
}

void TSettingsForm::TreeViewChange(QTreeWidgetItem* node, QTreeWidgetItem* previous) {
    if (node == nullptr) return;
    const QVariant page = node->data(0, kPageRole);
    if (page.isValid()) {
        pages_->setCurrentIndex(page.toInt());
        pnlTitle_->SetCaption(node->text(0));
        return;
    }
    // A node without a page passes the selection on to its child, unless the Up key is just leaving that child.
    const bool leavingChild = previous == node->child(0) && QGuiApplication::mouseButtons() == Qt::NoButton;
    QTreeWidgetItem* next = leavingChild ? tree_->itemAbove(node) : node->child(0);
    // The tree is still selecting this node, and would undo a change made from here.
    QMetaObject::invokeMethod(
        this, [this, next] { tree_->setCurrentItem(next); }, Qt::QueuedConnection);
}

bool TSettingsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edPBDefaultFileName_ && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            QMetaObject::invokeMethod(this, &TSettingsForm::CheckDefaultFileName, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSettingsForm::CheckDefaultFileName() {
    static const QRegularExpression kForbidden("[^ 0-9A-Za-z_-]");
    if (!isVisible() || !edPBDefaultFileName_->text().contains(kForbidden)) return;
    ShowMessage(this, "Allowed symbols are A..z, 0..9,_,- and space!");
    SelectUploadPage();
    edPBDefaultFileName_->setFocus();
}

}  // namespace qm
