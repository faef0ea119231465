#include "dialogs/file/file_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "imagecore/streams/file_names.h"
#include "imageview/view/view_events.h"

namespace qm {
namespace {

constexpr QSize kLeastSize{860, 460};
constexpr int kTypeListCharacters = 20;

// Qt wants the patterns in parentheses, between blanks, and takes "*.*" to ask for a dot.
QString ToNameFilter(const FilterEntry& entry) {
    QStringList patterns = entry.Patterns.split(';', Qt::SkipEmptyParts);
    std::ranges::replace(patterns, QStringLiteral("*.*"), QStringLiteral("*"));
    return entry.Description + " (" + patterns.join(' ') + ')';
}

}  // namespace

FileChooser::FileChooser(QWidget* parent, ChooserRequest request) : QFileDialog(parent), request_(std::move(request)) {
    setOptions(DontUseNativeDialog | HideNameFilterDetails);  // the first creates the widgets
    grid_ = static_cast<QGridLayout*>(layout());
    nameField_ = findChild<QLineEdit*>("fileNameEdit");
    typeList_ = findChild<QComboBox*>("fileTypeCombo");

    setAcceptMode(IsSaving() ? AcceptSave : AcceptOpen);
    if (!request_.Title.isEmpty()) setWindowTitle(request_.Title);
    ApplyOptions();
    OfferFileTypes();
    ShowFirstName();
    WatchSelection();
    ownCells_ = {grid_->columnCount(), grid_->rowCount()};
    resize(kLeastSize);
}

void FileChooser::ApplyOptions() {
    const TOpenOptions options = request_.Options;
    setFileMode(options.Has(ofAllowMultiSelect) && !IsSaving() ? ExistingFiles : AnyFile);
    setOption(DontResolveSymlinks, options.Has(ofNoDereferenceLinks));
    if (options.Has(ofForceShowHidden)) setFilter(filter() | QDir::Hidden);
    if (!request_.ShowPlacesBar || options.Has(ofOldStyleDialog)) findChild<QWidget*>("sidebar")->hide();

    if (!options.Has(ofHideReadOnly) && !IsSaving()) {
        readOnlyBox_ = new QCheckBox("Open as &read-only");
        readOnlyBox_->setChecked(options.Has(ofReadOnly));
        grid_->addWidget(readOnlyBox_, grid_->rowCount(), 1);
    }
    if (options.Has(ofShowHelp)) {
        auto* buttons = findChild<QDialogButtonBox*>("buttonBox");
        buttons->addButton(QDialogButtonBox::Help);
        connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { Fire(OnHelp); });
    }
}

void FileChooser::OfferFileTypes() {
    QStringList filters;
    for (const FilterEntry& entry : SplitFilter(request_.Filter)) filters << ToNameFilter(entry);
    if (filters.isEmpty()) return;
    // A description may list dozens of patterns, and must not widen the window.
    typeList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    typeList_->setMinimumContentsLength(kTypeListCharacters);
    setNameFilters(filters);

    // By position, because two entries may read alike.
    const bool isListed = request_.FilterIndex >= 1 && request_.FilterIndex <= filters.size();
    typeList_->setCurrentIndex(isListed ? request_.FilterIndex - 1 : 0);
    Q_EMIT typeList_->activated(typeList_->currentIndex());

    connect(typeList_, &QComboBox::activated, this, [this] {
        if (std::exchange(request_.FilterIndex, GetFilterIndex()) == GetFilterIndex()) return;
        request_.DefaultExt.clear();
        Fire(OnTypeChange);
        selectionSettled_.start();
    });
}

void FileChooser::ShowFirstName() {
    const QString folder = IEExtractFilePathW(request_.FileName);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        setDirectory(QDir(folder).absolutePath());
    } else if (!request_.InitialDir.isEmpty() && QFileInfo(request_.InitialDir).isDir()) {
        setDirectory(QDir(request_.InitialDir).absolutePath());
    }
    nameField_->setText(IEExtractFileNameW(request_.FileName));
    nameField_->selectAll();
}

// One click changes the list's selection and the name field several times, so only the outcome is announced.
void FileChooser::WatchSelection() {
    selectionSettled_.setSingleShot(true);
    selectionSettled_.callOnTimeout(this, [this] {
        const QString file = GetFiles().value(0);
        if (std::exchange(announcedFile_, file) != file) Fire(OnSelectionChange);
    });
    const auto settle = [this] { selectionSettled_.start(); };
    const QItemSelectionModel* selection = findChild<QListView*>("listView")->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, &selectionSettled_, settle);
    connect(nameField_, &QLineEdit::textChanged, &selectionSettled_, settle);
    connect(this, &QFileDialog::directoryEntered, &selectionSettled_, [this] {
        selectionSettled_.start();
        Fire(OnFolderChange);
    });
    settle();
}

QStringList FileChooser::GetFiles() const {
    QStringList files = selectedFiles();
    for (QString& file : files) file = Completed(file);
    return files;
}

QString FileChooser::Completed(const QString& path) const {
    const QFileInfo file(path);
    const bool isComplete = !IEExtractFileExt(path).isEmpty() || file.isDir() || (!IsSaving() && file.exists());
    return isComplete ? path : path + GetDefaultExtension();
}

QString FileChooser::GetDefaultExtension() const {
    QString extension = request_.DefaultExt;
    if (!extension.isEmpty() && !extension.startsWith('.')) extension.prepend('.');
    const QString ofType = FirstPatternExtension(GetPattern());
    const bool suitsType = ofType.isEmpty() || GetPattern().split(';').contains('*' + extension, Qt::CaseInsensitive);
    return suitsType ? extension : ofType;
}

QString FileChooser::GetFileSpec() const {
    return nameField_->text();
}

void FileChooser::SetFileSpec(const QString& text) {
    findChild<QListView*>("listView")->clearSelection();  // a selected file would count before the name
    nameField_->setText(text);
}

int FileChooser::GetFilterIndex() const {
    return typeList_->currentIndex() + 1;
}

bool FileChooser::IsReadOnlyTicked() const {
    return readOnlyBox_ && readOnlyBox_->isChecked();
}

void FileChooser::AddSidePanel(QWidget& panel) {
    grid_->addWidget(&panel, 0, ownCells_.width(), ownCells_.height(), 1);
    panel.show();
}

void FileChooser::AddBottomPanel(QWidget& panel) {
    grid_->addWidget(&panel, ownCells_.height(), 0, 1, -1);
    panel.show();
}

TRect FileChooser::GetStaticRect() const {
    grid_->activate();
    return TRect::From(grid_->cellRect(0, 0) | grid_->cellRect(ownCells_.height() - 1, ownCells_.width() - 1));
}

// Qt would ask about overwriting the name as it was typed, so it is left only the entering of folders.
void FileChooser::accept() {
    const QStringList typed = selectedFiles();
    if (std::ranges::any_of(typed, [](const QString& path) { return QFileInfo(path).isDir(); })) {
        const bool nameWasTheFolder = QFileInfo(directory(), GetFileSpec()).isDir();
        QFileDialog::accept();
        if (nameWasTheFolder) nameField_->clear();
        return;
    }
    const QStringList files = GetFiles();
    if (files.isEmpty() || !std::ranges::all_of(files, [this](const QString& path) { return Approve(path); })) return;
    if (OnFileOk && !OnFileOk(files)) return;
    chosenFiles_ = files;
    QDialog::accept();  // NOLINT(bugprone-parent-virtual-call): the files are already chosen and approved
}

QString FileChooser::ObjectionTo(const QFileInfo& file) const {
    const TOpenOptions options = request_.Options;
    const QFileInfo folder(file.absolutePath());
    const bool mustExist = !IsSaving() && options.Has(ofFileMustExist) && !options.Has(ofCreatePrompt);
    if (file.isDir()) return "This is the name of a folder.";
    if (file.exists())
        return options.Has(ofNoReadOnlyReturn) && !file.isWritable() ? "This file is write-protected." : "";
    if (!folder.isDir() && (IsSaving() || mustExist || options.Has(ofPathMustExist)))
        return "The folder does not exist.";
    if (mustExist) return "The file does not exist.";
    if (IsSaving() && !options.Has(ofNoTestFileCreate) && !folder.isWritable()) return "The folder is write-protected.";
    return {};
}

QString FileChooser::QuestionAbout(const QFileInfo& file) const {
    if (IsSaving() && file.exists() && request_.Options.Has(ofOverwritePrompt)) {
        return file.fileName() + " already exists.\nDo you want to replace it?";
    }
    if (!IsSaving() && !file.exists() && request_.Options.Has(ofCreatePrompt)) {
        return file.fileName() + " does not exist.\nDo you want to create it?";
    }
    return {};
}

bool FileChooser::Approve(const QString& path) {
    const QFileInfo file(path);
    const auto show = [this](const QString& text, QMessageBox::StandardButtons buttons) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), text, buttons, this);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        return box.exec();
    };
    if (const QString objection = ObjectionTo(file); !objection.isEmpty()) {
        show(file.fileName() + '\n' + objection, QMessageBox::Ok);
        return false;
    }
    const QString question = QuestionAbout(file);
    return question.isEmpty() || show(question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace qm
