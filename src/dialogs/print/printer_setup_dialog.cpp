#include "dialogs/print/printer_setup_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPrinterInfo>
#include <algorithm>

#include "dialogs/controls/io_form.h"
#include "dialogs/print/printer.h"

namespace qm {
namespace {

QList<QPageSize> PapersOf(const QString& printerName) {
    QList<QPageSize> papers = QPrinterInfo::printerInfo(printerName).supportedPageSizes();
    if (!papers.isEmpty()) return papers;
    for (const auto id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::A6, QPageSize::B4, QPageSize::B5,
                          QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid}) {
        papers.append(QPageSize(id));
    }
    return papers;
}

class PrinterSetupDialog : public QDialog {
public:
    PrinterSetupDialog(TPrinter& printer, QWidget* owner) : QDialog(owner), printer_(printer) {
        setWindowTitle("Printer Setup");
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        auto* form = new QFormLayout(this);
        form->addRow("&Printer:", name_);
        form->addRow("Paper &size:", paper_);
        form->addRow("O&rientation:", orientation_);
        form->addRow(buttons);
        form->setSizeConstraint(QLayout::SetFixedSize);
        name_->setMinimumContentsLength(24);

        ShowPrinter();
        connect(name_, &QComboBox::currentIndexChanged, this, [this] { ListPapers(SelectedPaper()); });
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

    void Apply() const {
        printer_.SelectPrinter(name_->currentData().toString());
        printer_.SetPaper(SelectedPaper(), static_cast<QPageLayout::Orientation>(orientation_->currentIndex()));
    }

private:
    void ShowPrinter() {
        for (const QString& name : QPrinterInfo::availablePrinterNames()) name_->addItem(name, name);
        name_->addItem("PDF file", QString());
        const QString current = printer_.PrintsToFile() ? QString() : printer_.GetDevice().printerName();
        name_->setCurrentIndex(std::max(0, name_->findData(current)));

        const QPageLayout layout = printer_.GetDevice().pageLayout();
        ListPapers(layout.pageSize());
        orientation_->addItems({"Portrait", "Landscape"});
        orientation_->setCurrentIndex(layout.orientation());
    }

    void ListPapers(const QPageSize& wanted) {
        papers_ = PapersOf(name_->currentData().toString());
        paper_->clear();
        for (const QPageSize& paper : papers_) {
            paper_->addItem(paper.name());
            if (paper.isEquivalentTo(wanted)) paper_->setCurrentIndex(paper_->count() - 1);
        }
    }

    QPageSize SelectedPaper() const { return papers_.value(paper_->currentIndex()); }

    TPrinter& printer_;
    QList<QPageSize> papers_;
    QComboBox* name_ = Named("Printer", new QComboBox);
    QComboBox* paper_ = Named("Paper", new QComboBox);
    QComboBox* orientation_ = Named("Orientation", new QComboBox);
};

}  // namespace

bool ShowPrinterSetup(QWidget* owner) {
    PrinterSetupDialog dialog(Printer(), owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.Apply();
    return true;
}

}  // namespace qm
