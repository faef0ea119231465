#include "dialogs/params/params_dialog.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QGridLayout>

#include "dialogs/controls/wait_cursor.h"
#include "dialogs/params/format_pages.h"
#include "dialogs/params/palette_dialog.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imagecore/streams/simple_streams.h"
#include "imageio/lumivex_io.h"
#include "imageio/registry/built_in_formats.h"
#include "imageview/view/lumivex_view.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr QSize kViewSize(280, 200);
constexpr int kChessboardSquare = 12;
constexpr int kMostPaletteColors = 256;

struct PageKind {
    ParamsDialogPage Page;
    const char* Tab;
    std::unique_ptr<ParamsPage> (*Create)(const ParamsPageContext&);
};

// In the order of their tabs, which is that of ParamsDialogPage.
constexpr PageKind kPageKinds[] = {
    {ParamsDialogPage::Jpeg, "JPEG", NewJpegPage}, {ParamsDialogPage::Tiff, "TIFF", NewTiffPage},
    {ParamsDialogPage::Gif, "GIF", NewGifPage},    {ParamsDialogPage::Bmp, "BMP", NewBmpPage},
    {ParamsDialogPage::Pcx, "PCX", NewPcxPage},    {ParamsDialogPage::Png, "PNG", NewPngPage},
    {ParamsDialogPage::Tga, "TGA", NewTgaPage},    {ParamsDialogPage::Jpeg2000, "JPEG2000", NewJpeg2000Page},
};

constexpr std::size_t kFirstFormatPage = static_cast<std::size_t>(ParamsDialogPage::Jpeg);

static_assert(std::size(kPageKinds) == static_cast<std::size_t>(ParamsDialogPage::Count) - kFirstFormatPage,
              "every page of ParamsDialogPage has its row in kPageKinds");
static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(kPageKinds); ++i) {
            if (static_cast<std::size_t>(kPageKinds[i].Page) != kFirstFormatPage + i) return false;
        }
        return true;
    }(),
    "the rows of kPageKinds are in the order of ParamsDialogPage");

TLumivexView* NewView(const QString& name) {
    auto* view = Named(name, new TLumivexView);
    view->setMinimumSize(kViewSize);
    view->setFocusPolicy(Qt::NoFocus);
    view->SetBackground(clWhite);
    view->SetBackgroundStyle(iebsChessboard);
    view->SetChessboardStyle(kChessboardSquare, bsSolid);
    view->GetProc().AutoUndo = false;
    view->Blank();
    return view;
}

}  // namespace

TfIOPreviews::TfIOPreviews(TLumivexIO& io)
    : IOForm(io),
      source_(NewView("Lumivex1")),
      result_(NewView("Lumivex2")),
      pages_(Named("PageControl1", new QTabWidget)),
      progress_(Named("ProgressBar1", new QProgressBar)),
      lockPreview_(Named("chkLockPreview", new QCheckBox(Text(msg::LockPreview)))),
      preview_(Named("Button3", new QPushButton(Text(msg::Preview)))),
      apply_(Named("Button4", new QPushButton(Text(msg::Apply)))) {
    setWindowTitle(Text(msg::ParametersPreview));
    auto* column = new QVBoxLayout(this);
    column->addLayout(Views());
    column->addWidget(pages_);
    column->addLayout(Buttons());
    column->setSizeConstraint(QLayout::SetFixedSize);

    lockPreview_->setChecked(io.PreviewsParams.Has(ioppDefaultLockPreview));
    apply_->setVisible(io.PreviewsParams.Has(ioppApplyButton));
    source_->SetExternalBitmap(io.GetIEBitmap());
    source_->Update();
}

TfIOPreviews::~TfIOPreviews() {
    // The tabs announce a change of page while they are taken down.
    pages_->disconnect(this);
    source_->OnViewChange = nullptr;
    source_->SetExternalBitmap(nullptr);
}

QLayout* TfIOPreviews::Views() {
    source_->SetMouseInteract({miZoom, miScroll});
    source_->OnViewChange = [this](ViewChangeKind) { FollowSourceView(); };
    for (TLumivexView* view : {source_, result_}) view->SetOnProgress([this](int percent) { ShowProgress(percent); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Text.WithColon(msg::Original)), 0, 0);
    grid->addWidget(new QLabel(Text.WithColon(msg::Result)), 0, 1);
    grid->addWidget(source_, 1, 0);
    grid->addWidget(result_, 1, 1);
    return grid;
}

QLayout* TfIOPreviews::Buttons() {
    auto* ok = Named("Button1", new QPushButton(Text(msg::Ok), this));
    auto* cancel = Named("Button2", new QPushButton(Text(msg::Cancel), this));
    ok->setDefault(true);
    apply_->setEnabled(false);
    lockPreview_->setToolTip(Text(msg::LockPreviewHint));
    progress_->setTextVisible(false);

    connect(lockPreview_, &QCheckBox::toggled, this, &TfIOPreviews::LockChanged);
    connect(preview_, &QPushButton::clicked, this, &TfIOPreviews::RunPreview);
    connect(apply_, &QPushButton::clicked, this, &TfIOPreviews::WriteParams);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] {
        WriteParams();
        accept();
    });

    auto* row = new QHBoxLayout;
    row->addWidget(lockPreview_);
    row->addWidget(preview_);
    row->addWidget(progress_, 1);
    for (QWidget* button : {ok, cancel, apply_}) row->addWidget(button);
    return row;
}

bool TfIOPreviews::SetPages(DialogPages pages) {
    const TIEFileFormatId fileType = SourceIO.Params.FileType;
    const TIEFileFormatInfo* format = FindFormatById(fileType);
    const BuiltInFormat* builtIn = FindBuiltInFormat(fileType);
    const DialogPages ofFileType = builtIn ? builtIn->DialogPage : DialogPages();
    for (const PageKind& kind : kPageKinds) {
        const bool wanted = pages.Has(ParamsDialogPage::All) || pages.Has(kind.Page) ||
                            (pages.Has(ParamsDialogPage::OfFileType) && ofFileType.Has(kind.Page));
        if (!wanted) continue;
        auto page = kind.Create({*this, Text, SourceIO.SimplifiedParamsDialogs});
        const int tab = pages_->addTab(page.release(), kind.Tab);
        if (format && format->DialogPage.Has(kind.Page)) pages_->setCurrentIndex(tab);
    }
    return pages_->count() > 0;
}

ParamsPage& TfIOPreviews::CurrentPage() const {
    return *static_cast<ParamsPage*>(pages_->currentWidget());
}

void TfIOPreviews::FormActivate() {
    connect(pages_, &QTabWidget::currentChanged, this, &TfIOPreviews::PageChanged);
    source_->Fit();
    PageChanged();
    activated_ = true;
    RunPreview();
}

void TfIOPreviews::PageChanged() {
    const TIEBitmap& picture = *source_->GetIEBitmap();
    CurrentPage().LoadWorkingCopy(SourceIO.Params);
    CurrentPage().ShowUncompressedSize(std::int64_t{picture.GetRowLen()} * picture.GetHeight());
    apply_->setEnabled(false);
    if (lockPreview_->isChecked()) RunPreview();
}

void TfIOPreviews::OptionChanged(EditEffect effect) {
    apply_->setEnabled(true);
    if (effect == EditEffect::Picture && lockPreview_->isChecked()) RunPreview();
}

void TfIOPreviews::LockChanged(bool locked) {
    preview_->setEnabled(!locked);
    if (locked) RunPreview();
}

void TfIOPreviews::WriteParams() {
    CurrentPage().WriteTo(SourceIO.Params);
    paramsWritten_ = true;
    apply_->setEnabled(false);
}

std::optional<TColor> TfIOPreviews::PickColor(ColorSource source, TColor current) {
    const std::vector<TRGB>& colorMap = result_->GetIO().Params.ColorMap;
    // The result may still be that of another page, or of another number of colours.
    if (source == ColorSource::Palette) RunPreview();
    if (colorMap.empty()) {
        const QColor color = QColorDialog::getColor(ToQColor(current), this);
        return color.isValid() ? std::optional(ToColor(color)) : std::nullopt;
    }
    TLumivexPaletteDialog dialog(this);
    dialog.SetPalette(colorMap);
    dialog.ButtonCancel->setText('&' + Text(msg::Cancel));
    return dialog.Execute() ? std::optional(dialog.SelectedColor) : std::nullopt;
}

void TfIOPreviews::FollowSourceView() {
    result_->LockPaint();
    result_->SetZoom(source_->GetZoom());
    result_->SetViewXY(source_->GetViewX(), source_->GetViewY());
    result_->UnlockPaint();
}

void TfIOPreviews::ShowProgress(int percent) {
    progress_->setValue(percent / progressDivisor_ + progressOffset_);
}

void TfIOPreviews::RunPreview() {
    if (!activated_) return;
    const WaitCursor waitCursor;
    const ScopeExit clearProgress([this] { progress_->setValue(0); });

    // With all of the component's parameters, metadata included, the size is the one that saving will give.
    ParamsPage& page = CurrentPage();
    TLumivexIO& trial = source_->GetIO();
    trial.SetBWConversionMethod(SourceIO.GetBWConversionMethod());
    trial.Params.Assign(SourceIO.Params);
    page.WriteTo(trial.Params);

    const bool lossy = page.Format == kFormatJpeg || page.Format == kFormatJ2k;
    progressOffset_ = 0;
    progressDivisor_ = lossy ? 2 : 1;
    const std::int64_t size = lossy ? EncodeAndDecode(page.Format) : EncodeAndReduce(page.Format);
    page.ShowCompressedSize(trial.Aborting ? std::nullopt : std::optional(size));
    FollowSourceView();
}

std::int64_t TfIOPreviews::EncodeAndDecode(TIEFileFormatId format) {
    TMemoryStream encoded;
    source_->GetIO().SaveToStream(encoded, format);
    encoded.SetPosition(0);
    progressOffset_ = 50;
    // Read options that an earlier result took over, such as a reduced scale, must not shape this one.
    result_->GetIO().Params.ResetDefaults();
    result_->GetIO().LoadFromStreamFormat(encoded, format);
    return encoded.GetSize();
}

std::int64_t TfIOPreviews::EncodeAndReduce(TIEFileFormatId format) {
    TNulStream encoded;
    source_->GetIO().SaveToStream(encoded, format);
    try {
        result_->GetIEBitmap()->Assign(*source_->GetIEBitmap());
        result_->Update();
    } catch (const std::exception&) {
        setWindowTitle("Result can not be shown but parameters may be entered");
        return encoded.GetSize();
    }
    result_->GetIO().Params.Assign(source_->GetIO().Params);
    ReduceResult(format);
    return encoded.GetSize();
}

// The parameters are as the writer left them, so they describe what it wrote.
void TfIOPreviews::ReduceResult(TIEFileFormatId format) {
    TIOParamsVals& params = result_->GetIO().Params;
    TLumivexProc& proc = result_->GetProc();
    params.FreeColorMap();
    const int colors = IEColorsFromBits(params.BitsPerSample, format == kFormatGif ? 1 : params.SamplesPerPixel);
    if (format == kFormatTiff) {
        if (params.TIFFPhotometric >= TIETiffPhotometric::CMYK) return;
        if (params.TIFFPhotometric <= TIETiffPhotometric::BlackIsZero && colors == kMostPaletteColors) {
            return proc.ConvertToGray();
        }
    }
    if (colors == 0 || colors > kMostPaletteColors) return;

    const bool threshold = SourceIO.GetBWConversionMethod() == iebwThreshold;
    if (format == kFormatBmp || format == kFormatPcx) return proc.ConvertTo(colors, threshold);
    params.ColorMap.resize(colors);
    proc.ConvertToPalette(colors, params.ColorMap, threshold);
}

}  // namespace qm
