// The compact print dialog: the page layout on the left, a small preview on the right. OK prints.
#pragma once

#include <QGroupBox>
#include <QLabel>

#include "dialogs/print/print_form.h"

namespace qm {

class TfiePrnForm2 : public PrintForm {
public:
    TfiePrnForm2(TLumivexIO& io, const PrintDialogRequest& request);

private:
    QWidget* MarginsGroup();
    QWidget* PositionGroup();
    QWidget* SizeGroup();
    QWidget* GammaGroup();
    QWidget* UnitsGroup();
    QWidget* PreviewGroup();
    QLayout* Buttons();

    void ShowSpecifiedSize(bool shown) override;
    void UpdateUnitCaptions();
    void PrintAndClose();

    QGroupBox* margins_ = Named("GroupBox1", new QGroupBox);
    QWidget* specifiedSize_ = new QWidget;
    QLabel* widthUnit_ = Named("Label7", new QLabel);
    QLabel* heightUnit_ = Named("Label8", new QLabel);
};

}  // namespace qm
