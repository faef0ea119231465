#include "imagecore/library/load_budget.h"

#include <cmath>
#include <numeric>
#include <utility>

#include "imagecore/library/settings.h"

namespace qm {
namespace {

thread_local LoadBudget* runningLoad = nullptr;

}  // namespace

QString NameOf(LoadPart part) {
    static constexpr std::array<const char*, kLoadPartCount> kNames = {
        "The picture",
        "The picture's alpha channel",
        "The copy of the file's samples",
        "The decoding",
        "The codec",
        "The progressive decoding",
        "The layer stack",
        "The composition of frames",
        "The drawing",
        "The object layer",
        "The objects' text",
        "The metadata",
        "The expanded data",
    };
    return kNames[static_cast<std::size_t>(part)];
}

LoadBudget::Share::Share(Share&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), part_(other.part_), bytes_(other.bytes_) {}

LoadBudget::Share& LoadBudget::Share::operator=(Share&& other) noexcept {
    if (this != &other) {
        Release();
        budget_ = std::exchange(other.budget_, nullptr);
        part_ = other.part_;
        bytes_ = other.bytes_;
    }
    return *this;
}

LoadBudget::Share::~Share() {
    Release();
}

void LoadBudget::Share::Release() {
    if (budget_) budget_->held_[Index(part_)] -= bytes_;
    budget_ = nullptr;
}

LoadBudget& LoadBudget::Current() {
    thread_local LoadBudget idle{QDeadlineTimer(QDeadlineTimer::Forever)};
    return runningLoad ? *runningLoad : idle;
}

double LoadBudget::HeldBytes() const {
    return std::accumulate(held_.begin(), held_.end(), 0.0);
}

bool LoadBudget::Fits(double bytes) const {
    return HeldBytes() + bytes <= static_cast<double>(IEMaxLoadBytes);
}

void LoadBudget::Check(LoadPart part, double bytes, const QString& what) const {
    if (Fits(bytes)) return;
    constexpr double kMegabyte = 1e6;
    throw EPictureTooLarge(QString("%1 takes %2 MB to load, more than the budget of %3 bytes (IEMaxLoadBytes)")
                               .arg(what.isEmpty() ? NameOf(part) : what)
                               .arg(std::ceil((HeldBytes() + bytes) / kMegabyte), 0, 'f', 0)
                               .arg(IEMaxLoadBytes));
}

LoadBudget::Share LoadBudget::Take(LoadPart part, double bytes, const QString& what) {
    Check(part, bytes, what);
    held_[Index(part)] += bytes;
    return Share(this, part, bytes);
}

void LoadBudget::Hold(LoadPart part, double bytes, const QString& what) {
    const double before = held_[Index(part)];
    Check(part, bytes - before, what);
    if (inLoad_) held_[Index(part)] = bytes;
}

void LoadBudget::Keep(LoadPart part, double bytes, const QString& what) {
    Check(part, bytes, what);
    if (inLoad_) held_[Index(part)] += bytes;
}

void LoadBudget::RequireTime(const QString& what) const {
    if (!deadline_.hasExpired()) return;
    throw EPictureTooLarge(QString("%1 takes longer than the %2 seconds that a load may run")
                               .arg(what)
                               .arg(std::chrono::seconds(kLongestLoad).count()));
}

LoadScope::LoadScope() : budget_(QDeadlineTimer(LoadBudget::kLongestLoad)), outer_(runningLoad) {
    if (outer_) return;
    budget_.inLoad_ = true;
    runningLoad = &budget_;
}

LoadScope::~LoadScope() {
    if (!outer_) runningLoad = nullptr;
}

}  // namespace qm
