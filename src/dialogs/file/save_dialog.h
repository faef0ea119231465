// TSaveLumivexDialog: the dialog that chooses where to save a picture, and leads to the options of the file's format.
#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "dialogs/file/open_dialog.h"
#include "imageio/registry/format_registry.h"

namespace qm {

class TLumivexIO;
class TLumivexMIO;
class TLumivexMView;
class TLumivexView;

enum TIEExOption : std::uint8_t { sdShowPreview, sdShowAdvanced };
using TIEExOptions = EnumSet<TIEExOption>;

// The options that the user sets stay in the attached component when the dialog is confirmed, and only then.
class TSaveLumivexDialog : public TOpenLumivexDialog {
public:
    using Attachment = std::variant<std::monostate, TLumivexIO*, TLumivexView*, TLumivexMIO*, TLumivexMView*>;

    explicit TSaveLumivexDialog(QWidget* owner = nullptr);

    // The types that the dialog offers unless AutoSetFilter has it ask the registry: the common raster formats, GIF
    // only where a writer is registered for it.
    static QString FixedFilter();

    TIEExOptions ExOptions{sdShowPreview, sdShowAdvanced};

    // Null changes nothing: a component stays attached until it dies or another takes its place.
    // The two I/O components also hand over their language.
    void SetAttachedLumivexIO(TLumivexIO* io);
    void SetAttachedLumivexIO(TLumivexMIO* io);
    void SetAttachedLumivexIO(TLumivexView* view);
    void SetAttachedLumivexIO(TLumivexMView* view);
    Attachment GetAttachedLumivexIO() const;

    // Throws EInOutError without an attached component; false at once when that has no images.
    bool Execute() override;

protected:
    bool HasPreview() const override { return ExOptions.Has(sdShowPreview); }
    void DoShow() override;
    void DoSelectionChange() override;
    void DoTypeChange() override;
    virtual void SyncFileNameExtension();

private:
    struct SaveFormat {
        TIEFileFormatId Id = kFormatUnknown;
        DialogPages Pages;
    };

    void Attach(Attachment component, const QObject& lifetime);
    TLumivexIO* SingleImageIO() const;
    TLumivexMIO* MultiImageIO() const;
    std::vector<TIOParamsVals*> AttachedParams() const;

    bool RunUndoingOnCancel();
    SaveFormat FormatForSave() const;
    void UpdateOptionsButton();
    void OptionsClick();

    Attachment attached_;
    std::function<bool()> attachedIsAlive_;
};

}  // namespace qm
