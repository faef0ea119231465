// An edit with spin buttons that takes any text: who reads it says what a text that is no number counts as.
#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <limits>

namespace qm {

class NumberEdit : public QAbstractSpinBox {
public:
    // The buttons step between 0 and `maximum`.
    explicit NumberEdit(double step, double maximum = std::numeric_limits<double>::max());

    QLineEdit& GetEdit() const { return *lineEdit(); }
    double GetValue(double fallback) const;
    // With four significant digits.
    void SetValue(double value);

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    double step_;
    double maximum_;
};

}  // namespace qm
