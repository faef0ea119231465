// The preview panel's controls: how they are built, and what they do.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

#include "dialogs/controls/io_form.h"
#include "dialogs/file/preview_panel.h"
#include "dialogs/file/preview_window.h"
#include "dialogs/thumbnails/lumivex_mview.h"
#include "imageio/lumivex_io.h"
#include "imageview/vector/lumivex_vect.h"

namespace qm {
namespace {

constexpr QSize kViewerSize{233, 217};
constexpr QSize kStripThumbSize{175, 189};
constexpr int kStripBorder = 4;
constexpr int kZoomToFit = 0;
constexpr std::array kZooms{25, 50, 75, 100, 125, 150, 175, 200, 300, 400};

// A long text is cut off rather than allowed to widen the window.
QLabel* NewLabel(const QString& name, QWidget* parent) {
    auto* label = Named(name, new QLabel(parent));
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

QToolButton* NewGlyphButton(const QString& name, const QString& glyph, const QString& hint, QWidget* parent) {
    auto* button = Named(name, new QToolButton(parent));
    button->setIcon(QIcon(":/dialogs/icons/" + glyph));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setAutoRaise(true);
    return button;
}

template <typename View>
View* NewViewer(const QString& name, QWidget* parent) {
    auto* view = Named(name, new View(parent));
    view->setFixedSize(kViewerSize);
    GivePreviewBackground(*view);
    return view;
}

}  // namespace

PreviewPanel::PreviewPanel(QWidget& window, const PreviewSettings& settings, Messages text)
    : settings_(settings),
      text_(text),
      picturePanel_(Named("PicturePanel", new QWidget(&window))),
      infoPanel_(Named("InfoPanel", new QWidget(&window))) {
    picturePanel_->hide();
    infoPanel_->hide();
    BuildPicturePanel();
    BuildInfoPanel();
    Clear();
}

// The viewers' handlers call this object, so the viewers may not outlive it.
PreviewPanel::~PreviewPanel() {
    QToolTip::hideText();
    delete picturePanel_;
    delete infoPanel_;
}

void PreviewPanel::CreatePreview() {
    preview_ = NewViewer<TLumivexVect>("LumivexView", picturePanel_);
    preview_->SetMouseInteract({miScroll});
    preview_->SetZoomFilter(settings_.ZoomFilter);
    preview_->OnDblClick = [this] {
        // Not from within the press, whose release would go to the other window.
        if (previewButton_->isEnabled()) QTimer::singleShot(0, this, &PreviewPanel::ShowPreviewWindow);
    };
    preview_->SetOnProgress([this](int percent) { ShowProgress(percent); });
    preview_->GetIO().Params.GetOutputICCProfile().Clear();
    if (settings_.PreviewBorderStyle) ApplyBorderStyle();
}

void PreviewPanel::ApplyBorderStyle() {
    constexpr std::array kBackgrounds{iebsSolid, iebsCropped, iebsCropShadow, iebsSoftShadow};
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): called only when a style is set.
    preview_->SetBackgroundStyle(kBackgrounds.at(*settings_.PreviewBorderStyle));
    preview_->SetBorderStyle(settings_.PreviewBorderStyle == iepsDefault ? bsSingle : bsNone);
}

void PreviewPanel::CreateStrip() {
    strip_ = NewViewer<TLumivexMView>("LumivexMView", picturePanel_);
    strip_->hide();
    strip_->Style = iemsFlat;
    strip_->SoftShadow.Enabled = true;
    strip_->SetFillThumbnail(false);
    strip_->SetMouseInteract({mmiScroll, mmiSelect});
    strip_->SetScrollBars(ssHorizontal);
    strip_->OnImageSelect = [this](int index) { ShowFrameInfo(index); };
    strip_->OnAllDisplayed = [this] { ShowSelectedFrameInfo(); };
    strip_->SetOnProgress([this](int percent) { ShowProgress(percent); });
}

void PreviewPanel::BuildPicturePanel() {
    zoomCombo_ = Named("ZoomCombo", new QComboBox(picturePanel_));
    zoomCombo_->setToolTip("Zoom");
    zoomCombo_->addItem(text_(msg::Fit), kZoomToFit);
    for (const int zoom : kZooms) zoomCombo_->addItem(QString::number(zoom) + '%', zoom);
    connect(zoomCombo_, &QComboBox::currentIndexChanged, this, &PreviewPanel::ApplyZoomChoice);

    playButton_ = NewGlyphButton("PlayButton", "play.svg", text_(msg::Animate), picturePanel_);
    playButton_->setCheckable(true);
    playButton_->setVisible(!settings_.GetAlwaysAnimate());
    connect(playButton_, &QToolButton::toggled, this, &PreviewPanel::PlayClick);
    previewButton_ = NewGlyphButton("PreviewButton", "preview.svg", text_(msg::Preview), picturePanel_);
    connect(previewButton_, &QToolButton::clicked, this, &PreviewPanel::ShowPreviewWindow);

    CreatePreview();
    CreateStrip();
    progressBar_ = Named("ProgressBar", new QProgressBar(picturePanel_));
    progressBar_->hide();

    auto* tools = new QHBoxLayout;
    for (QWidget* tool : std::initializer_list<QWidget*>{zoomCombo_, playButton_, previewButton_})
        tools->addWidget(tool);
    tools->addStretch();

    auto* viewers = new QGridLayout;
    viewers->addWidget(preview_, 0, 0);
    viewers->addWidget(strip_, 0, 0);
    viewers->addWidget(progressBar_, 0, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout(picturePanel_);
    column->setContentsMargins(6, 0, 0, 0);
    column->addLayout(tools);
    column->addLayout(viewers);
    for (int number = 1; QLabel * &label : picLabels_) {
        label = NewLabel("PicLabel" + QString::number(number++), picturePanel_);
        column->addWidget(label);
    }
    column->addStretch();
    picturePanel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void PreviewPanel::BuildInfoPanel() {
    infoLabels_ = {NewLabel("InfoLabel1", infoPanel_), NewLabel("InfoLabel2", infoPanel_)};

    previewCheck_ = Named("PreviewCheck", new QCheckBox(infoPanel_));
    previewCheck_->setText(text_(msg::Preview));
    previewCheck_->setChecked(true);
    connect(previewCheck_, &QCheckBox::clicked, this, &PreviewPanel::TogglePreview);

    advancedButton_ = Named("AdvancedButton", new QPushButton(infoPanel_));
    advancedButton_->setText(text_(msg::Advanced) + "...");
    advancedButton_->setAutoDefault(false);
    advancedButton_->hide();

    auto* grid = new QGridLayout(infoPanel_);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setColumnStretch(0, 1);
    grid->addWidget(infoLabels_[0], 0, 0);
    grid->addWidget(infoLabels_[1], 1, 0);
    grid->addWidget(previewCheck_, 0, 1, 2, 1);
    grid->addWidget(advancedButton_, 0, 2, 2, 1);
}

void PreviewPanel::HideDetails() {
    zoomCombo_->hide();
    for (QLabel* label : picLabels_) label->hide();
}

void PreviewPanel::ApplyZoomChoice() {
    const int zoom = zoomCombo_->currentData().toInt();
    preview_->AutoFit = zoom == kZoomToFit;
    zoom == kZoomToFit ? preview_->Update() : preview_->SetZoom(zoom);
}

void PreviewPanel::TogglePreview() {
    previewCheck_->isChecked() ? Fire(OnPreviewWanted) : Clear();
}

// While it plays, the one frame that shows has the whole strip.
void PreviewPanel::FitThumbnailsToStrip() {
    const double scale = strip_->devicePixelRatioF();
    const QSize size = strip_->GetPlaying() ? kViewerSize * scale - 2 * kEdgeSize : kStripThumbSize * scale;
    const int border = strip_->GetPlaying() ? 0 : kStripBorder;
    strip_->SetThumbWidth(size.width());
    strip_->SetThumbHeight(size.height());
    strip_->SetHorizBorder(border);
    strip_->SetVertBorder(border);
}

void PreviewPanel::PlayClick() {
    strip_->SetPlaying(playButton_->isChecked());
    previewButton_->setEnabled(!playButton_->isChecked());
    FitThumbnailsToStrip();
}

void PreviewPanel::ShowPreviewWindow() {
    const TIEBitmap* picture = strip_->isHidden() ? preview_->GetIEBitmap() : strip_->GetIEBitmap();
    if (picture) RunPreviewWindow(picturePanel_, fileName_, *picture);
}

}  // namespace qm
