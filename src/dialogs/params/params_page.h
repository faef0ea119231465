// One format's page of the parameters dialog: controls that are bound to a working copy of the parameters.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <optional>
#include <vector>

#include "dialogs/messages/message_table.h"
#include "metadata/io_params.h"

namespace qm {

// What an edit changes: the encoded picture, or only what is stored along with it.
enum class EditEffect : std::uint8_t { Picture, Description };

// Where a colour is picked: in the result's palette, or freely where the result has none.
enum class ColorSource : std::uint8_t { Palette, PaletteIfAny };

// What a page needs of the dialog.
class ParamsPageHost {
public:
    virtual void OptionChanged(EditEffect effect) = 0;
    virtual std::optional<TColor> PickColor(ColorSource source, TColor current) = 0;

protected:
    ~ParamsPageHost() = default;
};

struct ParamsPageContext {
    ParamsPageHost& Host;
    Messages Text;
    bool Simplified;  // leave out the options that are rarely used
};

struct SampleLayout {
    int SamplesPerPixel;
    int BitsPerSample;

    friend bool operator==(SampleLayout, SampleLayout) = default;
};

inline constexpr SampleLayout kBilevelLayout{1, 1};
inline constexpr SampleLayout k16ColorLayout{1, 4};
inline constexpr SampleLayout k256ColorLayout{1, 8};
inline constexpr SampleLayout kTrueColorLayout{3, 8};

class ParamsPage : public QWidget {
public:
    // Discards the edits.
    void LoadWorkingCopy(const TIOParamsVals& params);
    // Gives `params` the edited options, and the page's format as their FileType.
    virtual void WriteTo(TIOParamsVals& params) const;

    void ShowUncompressedSize(std::int64_t bytes);
    // None while it is not known, or when the writer refuses the options.
    void ShowCompressedSize(std::optional<std::int64_t> bytes);

    const TIEFileFormatId Format;

protected:
    ParamsPage(const ParamsPageContext& context, TIEFileFormatId format);

    // Fills the controls, which are silent meanwhile.
    virtual void ShowWorkingCopy();
    virtual void Edited(EditEffect effect) { host_.OptionChanged(effect); }

    SampleLayout GetLayout() const { return {working_.SamplesPerPixel, working_.BitsPerSample}; }
    void SetLayout(SampleLayout layout);

    // Controls go into the page's left column, and after this call into a group on its right.
    void BeginGroup(const QString& name, msg::Number title);
    // Answers the label; an empty one is left out.
    QWidget* AddRow(const QString& label, QWidget* control);
    void AddRow(const QString& label, std::initializer_list<QWidget*> controls);

    // Each of these makes a control for one field of the working copy.
    template <typename Option>
    QComboBox* NewList(const QString& name, const QStringList& items, Option& field);
    QCheckBox* NewCheckBox(const QString& name, const QString& caption, bool& field, EditEffect effect);
    QLineEdit* NewTextEdit(const QString& name, QString& field);
    QLineEdit* NewNumberEdit(const QString& name, int& field);
    QWidget* NewSpinEdit(const QString& name, int maximum, int& field, EditEffect effect);
    QWidget* NewColorPanel(const QString& name, TRGB& field, ColorSource source);

    // An edit and a track bar for one number from 0 to `Maximum`.
    struct Scale {
        QString EditName;
        QString BarName;
        int Maximum;
        int TickInterval;
        int Fallback;  // for a text that is no number
        std::function<int()> Get;
        std::function<void(int)> Set;
    };
    void AddScale(const QString& label, const Scale& scale);

    // A list whose item the page sets itself. `chosen` runs when the user takes another.
    QComboBox* NewChoice(const QString& name, const QStringList& items, std::function<void(int)> chosen);
    void AddShowStep(std::function<void()> step) { showSteps_.push_back(std::move(step)); }

    const Messages Text;
    ParamValues working_;

private:
    template <typename Value>
    void Edit(Value& field, const Value& value, EditEffect effect);
    void BindNumber(QLineEdit& edit, int& field, EditEffect effect);

    ParamsPageHost& host_;
    std::vector<std::function<void()>> showSteps_;
    bool controlsLive_ = false;
    QHBoxLayout* columns_;
    QFormLayout* form_;
    QLabel* uncompressedSize_;
    QLabel* compressedSize_;
};

// The option's values are the items' indexes.
template <typename Option>
QComboBox* ParamsPage::NewList(const QString& name, const QStringList& items, Option& field) {
    QComboBox* list = NewChoice(name, items, [this, &field](int index) {
        field = static_cast<Option>(index);
        Edited(EditEffect::Picture);
    });
    AddShowStep([list, &field] { list->setCurrentIndex(static_cast<int>(field)); });
    return list;
}

}  // namespace qm
