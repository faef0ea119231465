// The controls and the logic that the two print dialogs share. Each of them lays the controls out in its own way.
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <exception>
#include <memory>

#include "dialogs/controls/io_form.h"
#include "dialogs/controls/number_edit.h"
#include "imageio/lumivex_io.h"

namespace qm {

class TLumivexView;

class PrintForm : public IOForm {
public:
    // A print job that fails closes the dialog, and its exception leaves through here.
    bool ShowModal() override;

protected:
    PrintForm(TLumivexIO& io, const PrintDialogRequest& request);

    void FormActivate() override;

    // From the controls to the component's PrintLayoutParams, in the unit in which the next dialog will read them.
    void StoreLayout() const;
    // Converts the lengths in the edits.
    void SetMeasureUnit(TIEDialogsMeasureUnit unit);
    bool UsesCentimetres() const;

    // The controls that are there only for a specified size.
    virtual void ShowSpecifiedSize(bool shown) = 0;
    virtual void PrintPreview();
    // Asks for a name when the printer is a PDF file; false when the user backs out.
    bool ChooseDestination();
    // False when the job has failed.
    bool Print();
    void SetUpPrinter();

    NumberEdit* const topMargin_;
    NumberEdit* const leftMargin_;
    NumberEdit* const rightMargin_;
    NumberEdit* const bottomMargin_;
    NumberEdit* const specifiedWidth_;
    NumberEdit* const specifiedHeight_;
    NumberEdit* const gamma_;
    QComboBox* const sizeMode_;
    QButtonGroup placements_;  // a button's id is its TIEPagePlacement
    TLumivexView* const page_;

private:
    NumberEdit* NewEdit(const QString& name, double step);
    void AddPlacementButtons();
    void ShowLayout();
    PageLayout ReadLayout() const;
    TIEPrintSizeMode GetSizeMode() const;
    void SizeModeChanged();
    TLumivexIO& PrintedPicture();

    const QString jobTitle_;
    const bool drawAnnotations_;
    TIEDialogsMeasureUnit measureUnit_;
    bool loading_ = true;  // the controls are not yet filled, or are being changed together
    std::unique_ptr<TLumivexIO> annotated_;
    std::exception_ptr failure_;
};

// One of the pictures in resources/dialogs/print/.
QIcon PrintGlyph(const QString& name);

}  // namespace qm
