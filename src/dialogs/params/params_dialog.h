// The dialog of the save options: a page for each format, and the picture before and after it is saved with them.
#pragma once

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "dialogs/controls/io_form.h"
#include "dialogs/params/params_page.h"
#include "imageio/registry/format_registry.h"

namespace qm {

class TLumivexView;

// OK and Apply write the visible page's options into the component's Params; a change of page discards the edits.
class TfIOPreviews : public IOForm, private ParamsPageHost {
public:
    explicit TfIOPreviews(TLumivexIO& io);
    ~TfIOPreviews() override;

    // False when there is no page among them to show.
    bool SetPages(DialogPages pages);
    bool HasWrittenParams() const { return paramsWritten_; }

private:
    QLayout* Views();
    QLayout* Buttons();
    ParamsPage& CurrentPage() const;

    void FormActivate() override;
    void OptionChanged(EditEffect effect) override;
    std::optional<TColor> PickColor(ColorSource source, TColor current) override;

    void PageChanged();
    void LockChanged(bool locked);
    void WriteParams();
    void FollowSourceView();

    void RunPreview();
    std::int64_t EncodeAndDecode(TIEFileFormatId format);
    std::int64_t EncodeAndReduce(TIEFileFormatId format);
    void ReduceResult(TIEFileFormatId format);
    void ShowProgress(int percent);

    TLumivexView* const source_;
    TLumivexView* const result_;
    QTabWidget* const pages_;
    QProgressBar* const progress_;
    QCheckBox* const lockPreview_;
    QPushButton* const preview_;
    QPushButton* const apply_;

    // Encoding and decoding take half of the bar each.
    int progressOffset_ = 0;
    int progressDivisor_ = 1;
    bool activated_ = false;
    bool paramsWritten_ = false;
};

}  // namespace qm
