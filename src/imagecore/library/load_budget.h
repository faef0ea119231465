// What one load may take: the bytes that it holds at once and the time that it runs. Every buffer of a load is taken
// through its budget, under the name of what it holds, so that one sum counts them all and a refusal comes before
// the memory is taken, with a message that names what would not fit.
#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>

#include "platform/errors.h"

namespace qm {

// A picture with more pixels than IEMaxImagePixels allows, a load over IEMaxLoadBytes, or one that runs past its
// time. The file need not be damaged, so this is no abort: it travels on to the caller, with a message that names
// the limit.
struct EPictureTooLarge : EStreamError {
    using EStreamError::EStreamError;
};

// What a load holds memory for, each counted apart so that a refusal can name it.
enum class LoadPart : std::uint8_t {
    Picture,       // the picture in memory
    Alpha,         // its alpha channel
    Samples,       // samples kept beside the picture for a carry
    Decoding,      // samples, rows, strips, tiles or passes of a decoding
    Components,    // a codec's planes of samples and its code blocks
    Coefficients,  // the coefficients of a progressive JPEG
    Layers,        // the layers of a stack
    Frames,        // frames and the screen that they are composed on
    Canvas,        // a surface that a metafile or a project is drawn on
    Objects,       // annotation objects and their points
    Text,          // the texts of objects
    Metadata,      // comments, profiles, XMP, IPTC and other blocks
    Expansion,     // what a compression expands to before it is used
};
inline constexpr std::size_t kLoadPartCount = static_cast<std::size_t>(LoadPart::Expansion) + 1;

// "The picture", "The picture's alpha channel": the subject of a refusal that names nothing more.
QString NameOf(LoadPart part);

// One load's bytes and time. A load runs on one thread, and the budget of the load that runs there is Current().
class LoadBudget {
public:
    // How long a load may run, drawing included: a small file can ask for hours of drawing.
    static constexpr std::chrono::seconds kLongestLoad{20};

    // Bytes taken for a part of the load, given back when the share ends.
    class Share {
    public:
        Share() = default;
        Share(Share&& other) noexcept;
        Share& operator=(Share&& other) noexcept;
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;
        ~Share();

        void Release();

    private:
        friend class LoadBudget;
        Share(LoadBudget* budget, LoadPart part, double bytes) : budget_(budget), part_(part), bytes_(bytes) {}

        LoadBudget* budget_ = nullptr;
        LoadPart part_ = LoadPart::Picture;
        double bytes_ = 0;
    };

    // The budget of the load on this thread; outside a load, one that holds nothing for longer than a share.
    static LoadBudget& Current();

    // Takes `bytes` for `part` while the share lasts. Throws EPictureTooLarge, before the memory is taken, when the
    // load would then hold more than its budget; `what` names it in the message ("The picture of 400 x 300 pixels"),
    // and is the part's name when empty.
    [[nodiscard]] Share Take(LoadPart part, double bytes, const QString& what = {});
    // Takes them until the load ends, in place of what the part held before: the picture and its alpha channel, which
    // outlive the reader that made them. Outside a load it only checks.
    void Hold(LoadPart part, double bytes, const QString& what = {});
    // Adds them until the load ends: blocks that the load hands over beside the picture, as its comments and profiles.
    // Outside a load it only checks.
    void Keep(LoadPart part, double bytes, const QString& what = {});
    // Throws as Take does, without taking: for a reader whose decoder takes the memory itself.
    void Check(LoadPart part, double bytes, const QString& what = {}) const;
    // Whether `bytes` more would fit beside what the load holds.
    bool Fits(double bytes) const;
    // Throws EPictureTooLarge once the load has run out of time; `what` names what was being done.
    void RequireTime(const QString& what) const;

    double HeldBytes() const;
    double HeldBytes(LoadPart part) const { return held_[Index(part)]; }
    QDeadlineTimer Deadline() const { return deadline_; }

private:
    friend class LoadScope;
    explicit LoadBudget(QDeadlineTimer deadline) : deadline_(deadline) {}

    static std::size_t Index(LoadPart part) { return static_cast<std::size_t>(part); }

    std::array<double, kLoadPartCount> held_{};
    QDeadlineTimer deadline_;
    bool inLoad_ = false;
};

// A load on this thread: from here to its end, everything that it takes is counted against one budget and one
// deadline. A load inside another, as a project's pictures or an icon's PNG, is part of the outer one.
class LoadScope {
public:
    LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
    ~LoadScope();

private:
    LoadBudget budget_;
    LoadBudget* outer_;
};

}  // namespace qm
