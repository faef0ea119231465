#include "dialogs/print/print_form.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QToolButton>

#include "dialogs/controls/wait_cursor.h"
#include "dialogs/print/annotated_picture.h"
#include "dialogs/print/printer.h"
#include "dialogs/print/printer_setup_dialog.h"
#include "imageview/view/lumivex_view.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr double kLengthStep = 0.01;
constexpr double kGammaStep = 0.1;
constexpr double kLeastLength = 0.001;

constexpr const char* kPlacementGlyphs[] = {"top_left",     "top_center",  "top_right",     "center_left", "center",
                                            "center_right", "bottom_left", "bottom_center", "bottom_right"};

// How many of the unit make an inch.
double UnitFactor(TIEDialogsMeasureUnit unit) {
    return unit == ieduCm || unit == ieduSelectableDefCm ? 2.54 : 1.0;
}

}  // namespace

QIcon PrintGlyph(const QString& name) {
    return QIcon(":/dialogs/print/" + name + ".svg");
}

PrintForm::PrintForm(TLumivexIO& io, const PrintDialogRequest& request)
    : IOForm(io),
      topMargin_(NewEdit("Edit1", kLengthStep)),
      leftMargin_(NewEdit("Edit2", kLengthStep)),
      rightMargin_(NewEdit("Edit3", kLengthStep)),
      bottomMargin_(NewEdit("Edit4", kLengthStep)),
      specifiedWidth_(NewEdit("Edit5", kLengthStep)),
      specifiedHeight_(NewEdit("Edit6", kLengthStep)),
      gamma_(NewEdit("Edit7", kGammaStep)),
      sizeMode_(Named("ComboBox1", new QComboBox)),
      page_(Named("LumivexView1", new TLumivexView)),
      jobTitle_(request.PrintJobTitle),
      drawAnnotations_(request.PrintAnnotations),
      measureUnit_(io.DialogsMeasureUnit) {
    setWindowTitle(request.DialogCaption.isEmpty() ? Text(msg::Print) : request.DialogCaption);
    AddPlacementButtons();
    page_->SetBackgroundStyle(iebsSoftShadow);
    page_->SetZoomFilter(rfFastLinear);  // fitting would otherwise drop lines of the margin frame
    page_->SetCursor(crArrow);
    page_->setFocusPolicy(Qt::NoFocus);
    page_->Blank();
    connect(sizeMode_, &QComboBox::activated, this, &PrintForm::SizeModeChanged);
}

NumberEdit* PrintForm::NewEdit(const QString& name, double step) {
    auto* edit = Named(name, new NumberEdit(step));
    connect(&edit->GetEdit(), &QLineEdit::textChanged, this, [this] { PrintPreview(); });
    return edit;
}

void PrintForm::AddPlacementButtons() {
    for (int place = 0; place < std::ssize(kPlacementGlyphs); ++place) {
        auto* button = Named(QString("SpeedButton%1").arg(place + 1), new QToolButton);
        button->setCheckable(true);
        button->setIcon(PrintGlyph(kPlacementGlyphs[place]));
        button->setIconSize({24, 24});
        button->setToolTip(Text(static_cast<msg::Number>(msg::TopLeft + place)));
        placements_.addButton(button, place);
    }
    placements_.button(static_cast<int>(TIEPagePlacement::Center))->setChecked(true);
    connect(&placements_, &QButtonGroup::idToggled, this, [this](int, bool down) {
        if (down) PrintPreview();
    });
}

bool PrintForm::ShowModal() {
    const bool accepted = IOForm::ShowModal();
    if (failure_) std::rethrow_exception(failure_);
    return accepted;
}

void PrintForm::FormActivate() {
    ShowLayout();
    loading_ = false;
    SizeModeChanged();
}

void PrintForm::ShowLayout() {
    const TIOPrintPreviewParams& params = SourceIO.PrintLayoutParams;
    topMargin_->SetValue(params.TopMargin);
    leftMargin_->SetValue(params.LeftMargin);
    rightMargin_->SetValue(params.RightMargin);
    bottomMargin_->SetValue(params.BottomMargin);
    if (QAbstractButton* button = placements_.button(static_cast<int>(params.PagePlacement))) button->setChecked(true);
    sizeMode_->setCurrentIndex(static_cast<int>(params.SizeMode));
    if (sizeMode_->currentIndex() < 0) sizeMode_->setCurrentIndex(static_cast<int>(TIEPrintSizeMode::FitToPage));
    gamma_->SetValue(params.GammaValue);

    const QSizeF naturalSize =
        PlacePicture(SourceIO.GetIEBitmap()->GetSize(), {SourceIO.Params.GetDpiX(), SourceIO.Params.GetDpiY()},
                     PrintPage::Of(Printer().GetDevice()), {.SizeMode = TIEPrintSizeMode::Normal})
            .size() *
        UnitFactor(measureUnit_);
    specifiedWidth_->SetValue(params.SpecifiedWidth > 0 ? params.SpecifiedWidth : naturalSize.width());
    specifiedHeight_->SetValue(params.SpecifiedHeight > 0 ? params.SpecifiedHeight : naturalSize.height());
}

void PrintForm::StoreLayout() const {
    const auto length = [this](const NumberEdit* edit, double fallback) {
        return edit->GetValue(fallback) / (UnitFactor(measureUnit_) / UnitFactor(SourceIO.DialogsMeasureUnit));
    };
    const bool specified = GetSizeMode() == TIEPrintSizeMode::SpecifiedSize;
    SourceIO.PrintLayoutParams = {
        .TopMargin = length(topMargin_, 1),
        .LeftMargin = length(leftMargin_, 1),
        .RightMargin = length(rightMargin_, 1),
        .BottomMargin = length(bottomMargin_, 1),
        .PagePlacement = static_cast<TIEPagePlacement>(placements_.checkedId()),
        .SizeMode = GetSizeMode(),
        .SpecifiedWidth = specified ? length(specifiedWidth_, 6) : -1,
        .SpecifiedHeight = specified ? length(specifiedHeight_, 4) : -1,
        .GammaValue = gamma_->GetValue(1),
    };
}

PageLayout PrintForm::ReadLayout() const {
    const auto margin = [this](const NumberEdit* edit) { return edit->GetValue(0) / UnitFactor(measureUnit_); };
    const auto length = [this](const NumberEdit* edit) {
        const double inches = edit->GetValue(1) / UnitFactor(measureUnit_);
        return inches == 0 ? kLeastLength : inches;
    };
    return {
        .Margins = {margin(leftMargin_), margin(topMargin_), margin(rightMargin_), margin(bottomMargin_)},
        .VerticalPlace = static_cast<PagePlace>(placements_.checkedId() / 3),
        .HorizontalPlace = static_cast<PagePlace>(placements_.checkedId() % 3),
        .SizeMode = GetSizeMode(),
        .SpecifiedSize = {length(specifiedWidth_), length(specifiedHeight_)},
        .GammaValue = gamma_->GetValue(1),
    };
}

TIEPrintSizeMode PrintForm::GetSizeMode() const {
    return static_cast<TIEPrintSizeMode>(sizeMode_->currentIndex());
}

void PrintForm::SizeModeChanged() {
    ShowSpecifiedSize(GetSizeMode() == TIEPrintSizeMode::SpecifiedSize);
    PrintPreview();
}

bool PrintForm::UsesCentimetres() const {
    return UnitFactor(measureUnit_) != 1;
}

void PrintForm::SetMeasureUnit(TIEDialogsMeasureUnit unit) {
    if (unit == measureUnit_) return;
    const double factor = UnitFactor(unit) / UnitFactor(std::exchange(measureUnit_, unit));
    {
        const ScopedValue loading(loading_, true);
        for (auto* edit : {topMargin_, leftMargin_, rightMargin_, bottomMargin_, specifiedWidth_, specifiedHeight_}) {
            edit->SetValue(edit->GetValue(0) * factor);
        }
    }
    PrintPreview();
}

TLumivexIO& PrintForm::PrintedPicture() {
    if (!drawAnnotations_) return SourceIO;
    if (!annotated_) annotated_ = CopyWithAnnotations(SourceIO);
    return *annotated_;
}

void PrintForm::PrintPreview() {
    if (loading_) return;
    const WaitCursor waitCursor;
    TBitmap page;
    PrintedPicture().DrawPrintPreview(page, {page_->GetViewClientWidth(), page_->GetViewClientHeight()},
                                      &Printer().GetDevice(), ReadLayout());
    page_->Assign(page);
    page_->Fit();
}

bool PrintForm::ChooseDestination() {
    if (!Printer().PrintsToFile()) return true;
    QFileDialog dialog(this, "Print to PDF File", {}, "PDF files (*.pdf)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("pdf");
    if (const QString name = QFileInfo(jobTitle_).completeBaseName(); !name.isEmpty()) dialog.selectFile(name + ".pdf");
    if (dialog.exec() != Accepted) return false;
    Printer().PdfFileName = dialog.selectedFiles().value(0);
    return true;
}

bool PrintForm::Print() {
    TPrinter& printer = Printer();
    try {
        const WaitCursor waitCursor;
        printer.Title = jobTitle_;
        printer.BeginDoc();
        PrintedPicture().PrintImage(&printer.GetCanvas(), ReadLayout());
        printer.EndDoc();
        return true;
    } catch (const std::exception&) {
        failure_ = std::current_exception();
        printer.Abort();
        reject();
        return false;
    }
}

void PrintForm::SetUpPrinter() {
    ShowPrinterSetup(this);
    PrintPreview();
}

}  // namespace qm
