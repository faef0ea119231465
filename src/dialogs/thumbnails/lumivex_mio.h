// TLumivexMIO, the companion of the thumbnail view that keeps a parameter set for each of its images.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "imageio/lumivex_io.h"

namespace qm {

class TLumivexMView;

class TLumivexMIO : public QObject {
public:
    static constexpr int kAllImages = -1;

    explicit TLumivexMIO(QObject* owner = nullptr);
    ~TLumivexMIO() override;

    // A picture with unequal resolutions is resampled to equal ones, with a filter or without.
    bool AutoAdjustDPI = false;
    bool FilteredAdjustDPI = false;
    bool Aborting = false;  // stops an acquisition

    TMsgLanguage MsgLanguage = msSystem;
    TFont PreviewFont;
    TIOPreviewsParams PreviewsParams;
    bool SimplifiedParamsDialogs = true;
    TIEBWConversion BWConversionMethod = iebwThreshold;
    TIEDialogsMeasureUnit DialogsMeasureUnit = ieduInches;
    TIOPrintPreviewParams PrintLayoutParams;
    TIETWainParams TWainParams{true};

    TIEProgressEvent OnProgress;
    std::function<void()> OnFinishWork;
    std::function<void(TIEBitmap& bitmap, bool& handled)> OnAcquireBitmap;  // to keep it out of the view
    std::function<void(int index)> OnAfterAcquireBitmap;
    std::function<void(bool& handled)> OnDoPreviews;  // to replace the parameters dialog

    TLumivexMView* GetAttachedMView() const { return view_; }
    // Adds the sets that the view's images lack, and from then on follows its list.
    void SetAttachedMView(TLumivexMView* view);
    void Update();

    int ParamsCount() const { return static_cast<int>(params_.size()); }
    // Null when there is no such set.
    TIOParamsVals* Params(int index) const;
    // The new set has the save options of the one that it pushes on, or of the last.
    void InsertParams(int index);
    void DeleteParams(int index);
    void MoveParams(int index, int newIndex);
    void SwapParams(int index, int other);
    // Gives every set the save options of the first.
    void DuplicateFirstParams();

    // Shows the parameters dialog for one image or kAllImages, with the selected picture as its sample.
    // True when it was closed with OK.
    bool DoPreviews(int index, DialogPages pages);

    // Makes the bitmap the view's next image. `params` is pointed at its set, for the source to fill in.
    virtual void ReceiveAcquiredBitmap(TIEBitmap& bitmap, TIOParamsVals*& params);
    bool IsAcquiring() const { return acquiring_; }
    virtual void ResetAcquireState() { acquiring_ = false; }
    // Made at first use.
    virtual TIEWia& GetWia();
    // False when the device is to stop.
    bool WiaProgress(int percent);
    // Reports 100 percent, then the end of the work.
    virtual void DoFinishWork();

private:
    // A film has a hundred thousand frames, few of which are ever looked at, so a set is made when it is asked for.
    struct LazyParams {
        std::shared_ptr<const TIOParamsVals> SaveOptions;  // that it will begin with; null: the defaults
        mutable std::unique_ptr<TIOParamsVals> Made;
    };

    std::shared_ptr<const TIOParamsVals> SaveOptionsOf(int index) const;
    bool IsIndex(int index) const { return index >= 0 && index < ParamsCount(); }
    void ViewChanged(bool destroying);

    TLumivexMView* view_ = nullptr;
    BitmapChangeEntry viewWatch_ = BitmapChangeEntry::None;
    std::vector<LazyParams> params_;
    std::unique_ptr<TIEWia> wia_;
    int acquireIndex_ = 0;
    bool acquiring_ = false;
};

}  // namespace qm
